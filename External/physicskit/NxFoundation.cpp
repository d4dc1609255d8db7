/*
 * Converts rotations between quaternion and matrix form and supplies the matrix products,
 * transpose and finiteness test that poses are built on. Vectors are treated as columns, so a
 * product applies its right-hand side first. The conversions and the pose inverse assume pure
 * rotations; nothing here normalises its input.
 */
#include "External/physicskit/NxFoundation.h"

// The quaternion must have unit length, or the result is not a rotation. For z = w = 0.7071,
// m[0][0] is 0 and m[1][0] is 1: a quarter turn that takes x to y.
NxMat33 NxMat33::fromQuat(const NxQuat& q) {
    NxMat33 r;
    const NxReal x = q.x, y = q.y, z = q.z, w = q.w;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

// Each branch divides by s, four times the component it solves for directly, so the branch is
// picked to keep that component away from zero. A half turn about x has diagonal (1, -1, -1) and
// trace -1; the second branch gives s = 4, x = 1 and zero for the rest.
NxQuat NxMat33::toQuat() const {
    NxQuat q;
    const NxReal trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        NxReal s = std::sqrt(trace + 1) * 2;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        NxReal s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        NxReal s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    } else {
        NxReal s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

NxMat33 NxMat33::operator*(const NxMat33& o) const {
    NxMat33 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        }
    }
    return r;
}

NxVec3 NxMat33::operator*(const NxVec3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

NxMat33 NxMat33::transposed() const {
    NxMat33 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

bool NxMat33::isFinite() const {
    for (const auto& row : m) {
        for (NxReal value : row) {
            if (!std::isfinite(value)) return false;
        }
    }
    return true;
}

// The transpose equals the inverse only for a pure rotation, so a scaled M would give a wrong
// result. Undoing p = M * v + t gives v = inverse * p - inverse * t, hence the negated, rotated
// translation.
NxMat34 NxMat34::inverseRT() const {
    NxMat33 inverse = M.transposed();
    return {inverse, -(inverse * t)};
}
