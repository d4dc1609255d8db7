/*
 * Implements containment, growth, plane tests, closest points and transforms for axis-aligned
 * boxes in two forms: centre with half size, and minimum with maximum corner. Growing is simple on
 * corners, so the centre form converts to them and back. The fast transforms move the centre and
 * let RotateBox work out the new half size, while TransformAABBSlow collects all eight moved
 * corners in a box that starts empty.
 */
#include "Runtime/Geometry/AABB.h"

#include <cmath>
#include <limits>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

bool AABB::Contains(const Vector3f& point) const {
    for (int i = 0; i < 3; ++i) {
        if (point[i] < m_Center[i] - m_Extent[i] || point[i] > m_Center[i] + m_Extent[i]) return false;
    }
    return true;
}

void AABB::Encapsulate(const Vector3f& point) {
    // Growing one side moves the centre as well: centre 0 and extent 1 on an axis with a point at
    // 3 give corners -1 and 3, so centre 1 and extent 2.
    MinMaxAABB box(*this);
    box.Encapsulate(point);
    *this = AABB(box);
}

// The order differs from MinMaxAABB::GetCorners: corner 2 is high only on y here, but high on x
// and y there.
void AABB::GetCorners(Vector3f outCorners[8]) const {
    for (int k = 0; k < 8; ++k) {
        Vector3f offset((k & 1) ? m_Extent.x : -m_Extent.x, (k & 2) ? m_Extent.y : -m_Extent.y,
                        (k & 4) ? m_Extent.z : -m_Extent.z);
        outCorners[k] = m_Center + offset;
    }
}

bool AABB::IsInside(const AABB& other) const {
    Vector3f min = GetMin(), max = GetMax();
    Vector3f otherMin = other.GetMin(), otherMax = other.GetMax();
    for (int i = 0; i < 3; ++i) {
        if (min[i] < otherMin[i] || max[i] > otherMax[i]) return false;
    }
    return true;
}

bool AABB::IntersectsPlanes(const Plane* planes, int count) const {
    for (int i = 0; i < count; ++i) {
        const Plane& plane = planes[i];
        float signedDistance = Dot(plane.normal, m_Center) + plane.distance;
        // How far the box reaches from its centre along the normal. With normal (1, 0, 0),
        // distance 0 and extent 1, a centre at x = -3 gives -3 + 1 < 0 and is rejected, while x =
        // -0.5 still reaches across the plane.
        float projectedExtent = Dot(Abs(plane.normal), m_Extent);
        if (signedDistance + projectedExtent < 0.0f) return false;
    }
    return true;
}

void MinMaxAABB::Init() {
    const float infinity = std::numeric_limits<float>::infinity();
    m_Min = Vector3f(infinity, infinity, infinity);
    m_Max = Vector3f(-infinity, -infinity, -infinity);
}

void MinMaxAABB::Encapsulate(const Vector3f& point) {
    for (int i = 0; i < 3; ++i) {
        // Two separate tests, not an else-if, because the first point in an empty box must set
        // both corners.
        if (point[i] < m_Min[i]) m_Min[i] = point[i];
        if (point[i] > m_Max[i]) m_Max[i] = point[i];
    }
}

void MinMaxAABB::EncapsulateAABB(const AABB& box) {
    // Two opposite corners span the range on every axis, so the other six add nothing.
    Encapsulate(box.GetCenter() + box.GetExtent());
    Encapsulate(box.GetCenter() - box.GetExtent());
}

bool MinMaxAABB::IsValid() const {
    const float infinity = std::numeric_limits<float>::infinity();
    // Only the infinities of an empty box are looked for; a box whose minimum exceeds its maximum
    // still counts as valid.
    return !(m_Min == Vector3f(infinity, infinity, infinity) || m_Max == Vector3f(-infinity, -infinity, -infinity));
}

bool MinMaxAABB::Contains(const Vector3f& point) const {
    for (int i = 0; i < 3; ++i) {
        // The negated form puts a NaN coordinate outside, since comparisons with NaN are false. An
        // empty box contains no point.
        if (!(m_Min[i] <= point[i] && point[i] <= m_Max[i])) return false;
    }
    return true;
}

void MinMaxAABB::GetCorners(Vector3f outCorners[8]) const {
    const Vector3f& a = m_Min;
    const Vector3f& b = m_Max;
    outCorners[0] = Vector3f(a.x, a.y, a.z);
    outCorners[1] = Vector3f(b.x, a.y, a.z);
    outCorners[2] = Vector3f(b.x, b.y, a.z);
    outCorners[3] = Vector3f(a.x, b.y, a.z);
    outCorners[4] = Vector3f(a.x, a.y, b.z);
    outCorners[5] = Vector3f(b.x, a.y, b.z);
    outCorners[6] = Vector3f(b.x, b.y, b.z);
    outCorners[7] = Vector3f(a.x, b.y, b.z);
}

MinMaxAABB MinMaxAABB::Union(const MinMaxAABB& a, const MinMaxAABB& b) {
    MinMaxAABB result;
    if (a.IsValid()) result = a;
    // An empty b must be skipped: its infinite corners, taken as points, would stretch the result
    // over all space. Two empty boxes give an empty one.
    if (b.IsValid()) {
        result.Encapsulate(b.GetMax());
        result.Encapsulate(b.GetMin());
    }
    return result;
}

namespace {

// Sum of squared excesses beyond the box; offset ends up clamped into the box.
float SqrExcess(const Vector3f& point, const AABB& box, Vector3f& offset) {
    offset = point - box.GetCenter();
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float extent = box.GetExtent()[i];
        // With extent 1 on each axis, an offset of (3, -2, 0.5) exceeds by 2 and 1, so the sum is
        // 4 + 1 = 5 and the offset becomes (1, -1, 0.5).
        if (offset[i] < -extent) {
            float excess = offset[i] + extent;
            sum += excess * excess;
            offset[i] = -extent;
        } else if (offset[i] > extent) {
            float excess = offset[i] - extent;
            sum += excess * excess;
            offset[i] = extent;
        }
    }
    return sum;
}

AABB RotateBox(const AABB& box, const Matrix3x3f& rotation, const Vector3f& center) {
    Vector3f extent;
    for (int row = 0; row < 3; ++row) {
        // The absolute values pick, for each axis, the corner that reaches farthest. A turn of 45
        // degrees about z takes extents of 1 and 1 to about 0.707 + 0.707 = 1.414 on x. Scale in
        // the matrix is carried along.
        extent[row] = std::fabs(rotation.Get(row, 0) * box.m_Extent.x) +
                      std::fabs(rotation.Get(row, 1) * box.m_Extent.y) +
                      std::fabs(rotation.Get(row, 2) * box.m_Extent.z);
    }
    return AABB(center, extent);
}

}  // namespace

float CalculateSqrDistancePointAABB(const Vector3f& point, const AABB& box) {
    Vector3f offset;
    return SqrExcess(point, box, offset);
}

void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance) {
    Vector3f offset;
    float sum = SqrExcess(point, box, offset);
    if (sum == 0.0f) {
        // A point inside is returned as it is, free of the rounding that centre plus offset could
        // bring.
        outPoint = point;
        outSqrDistance = 0.0f;
        return;
    }
    outPoint = box.GetCenter() + offset;
    outSqrDistance = sum;
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result) {
    // The new box is complete before it is assigned, so result may be the same object as box.
    result = RotateBox(box, Matrix3x3f(matrix), matrix.MultiplyPoint3(box.m_Center));
}

void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result) {
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    result = RotateBox(box, m, m.MultiplyVector3(box.m_Center) + position);
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result) {
    Matrix3x3f m;
    // The conjugate is the inverse only for a unit quaternion, so rotation must be normalized. The
    // position is subtracted before turning, the reverse of the forward transform's order.
    QuaternionToMatrix(Conjugate(rotation), m);
    result = RotateBox(box, m, m.MultiplyVector3(box.m_Center - position));
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& result) {
    Vector3f corners[8];
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners) bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    result = AABB(bounds);
}
