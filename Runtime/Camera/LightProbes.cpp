/*
 * Blends the baked SH coefficients of the probes around a position into 27 floats. A lookup checks
 * that the arrays agree in length, walks from a hinted or cached cell towards the position, then
 * sums the found cell's corner coefficients by their weights. Inner cells take their weights from
 * the stored matrix, outer cells from the hull face slid along its rays until it reaches the
 * position. The walk crosses the face with the smallest weight, so both weight functions must make
 * that component point the right way. Index checks run per visited cell, not when the data is set.
 */
#include "Runtime/Camera/LightProbes.h"

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

namespace {

// The position's coordinates in the coordinate plane that drops the axis.
void Project(const Vector3f& v, int droppedAxis, float& u, float& w) {
    if (droppedAxis == 0) {
        u = v.y;
        w = v.z;
    } else if (droppedAxis == 1) {
        u = v.x;
        w = v.z;
    } else {
        u = v.x;
        w = v.y;
    }
}

// Half the 2D cross product of two edges, so swapping two corners flips the sign. Projected
// corners (0,0), (2,0), (0,2) give 0.5 * (2 * 2 - 0 * 0) = 2.
float SignedArea(const Vector3f& a, const Vector3f& b, const Vector3f& c, int droppedAxis) {
    float au, aw, bu, bw, cu, cw;
    Project(a, droppedAxis, au, aw);
    Project(b, droppedAxis, bu, bw);
    Project(c, droppedAxis, cu, cw);
    return 0.5f * ((bu - au) * (cw - aw) - (cu - au) * (bw - aw));
}

// The ray parameter at which the hull face moved along its rays passes the position.
float SolveRayParameter(const Tetrahedron& cell, const Vector3f& position) {
    // The matrix's three rows, translation column included, turn the position into the
    // polynomial's coefficients a, b and c. GetBarycentric reads the same matrix without that
    // column.
    float coefficients[3];
    for (int row = 0; row < 3; ++row) {
        const Matrix3x4f& m = cell.matrix;
        coefficients[row] = m.Get(row, 0) * position.x + m.Get(row, 1) * position.y + m.Get(row, 2) * position.z +
                            m.Get(row, 3);
    }
    const double a = coefficients[0], b = coefficients[1], c = coefficients[2];
    // Exactly -1 selects the cubic t^3 + a t^2 + b t + c; other negative values select the
    // quadratic a t^2 + b t + c. Substituting t = u - a / 3 removes the square term and leaves u^3
    // + 3A u + 2C = 0, whose discriminant is D.
    if (cell.indices[3] == -1) {
        const double w = a / 3.0;
        const double A = b / 3.0 - w * w;
        const double C = w * w * w - w * b / 2.0 + c / 2.0;
        const double D = A * A * A + C * C;
        if (D >= 0.0) {
            const double G = std::cbrt(std::sqrt(D) - C);
            return static_cast<float>(G - A / G - w);
        }
        // With D negative there are three real roots, and the cosine form yields the largest. For
        // a = 0, b = -3, c = 0: A = -1, C = 0, theta = pi / 2, F = 1, so t = 2 * cos(pi / 6),
        // about 1.732.
        const double theta = std::acos(-C / std::sqrt(-A * A * A));
        const double F = std::cbrt(std::sqrt(-A * A * A));
        return static_cast<float>((F - A / F) * std::cos(theta / 3.0) - w);
    }
    // A vanishing square term would divide by zero below, so the equation is solved as linear.
    // Without a usable root t is 0, which leaves the hull face where it is.
    if (std::fabs(a) < 0.00001) return std::fabs(b) > 0.00001 ? static_cast<float>(-c / b) : 0.0f;
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) return 0.0f;
    return static_cast<float>((std::sqrt(discriminant) - b) / (2.0 * a));
}

bool AllFinite(const Vector4f& w) {
    return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z) && std::isfinite(w.w);
}

// The walk's last cell blended anyway: negative weights clamped and the rest renormalised.
bool ClampWeights(Vector4f& weights) {
    // This must come before the clamping: std::max(0.0f, NaN) yields 0, which would hide a broken
    // weight, and an infinite one would turn into NaN in the division.
    if (!AllFinite(weights)) return false;
    Vector4f clamped(std::max(0.0f, weights.x), std::max(0.0f, weights.y), std::max(0.0f, weights.z),
                     std::max(0.0f, weights.w));
    const float sum = clamped.x + clamped.y + clamped.z + clamped.w;
    // Nothing positive is left to scale, as with the (0, 0, 0, -1) of a position behind a hull
    // face. Otherwise (-0.1, 0.5, 0.6, 0) has the sum 1.1 and becomes about (0, 0.455, 0.545, 0).
    if (!(sum > 0.0f)) return false;
    weights = Vector4f(clamped.x / sum, clamped.y / sum, clamped.z / sum, clamped.w / sum);
    return true;
}

}  // namespace

void LightProbes::RegisterClass() {
    RegisterClassOf<LightProbes>(NamedObject::GetClassIDStatic(), "LightProbes", false);
}

// Takes the four arrays as they are, without comparing their lengths; GetInterpolatedLightProbe
// does that on each lookup. Owned() detaches an array from a loaded image, so the assignment never
// writes into the image.
void LightProbes::SetData(const std::vector<Vector3f>& positions, const std::vector<ProbeCoefficients>& coefficients,
                          const std::vector<Tetrahedron>& tetrahedra, const std::vector<Vector3f>& hullRays) {
    m_BakedPositions.Owned() = positions;
    m_BakedCoefficients.Owned() = coefficients;
    m_Tetrahedra.Owned() = tetrahedra;
    m_HullRays.Owned() = hullRays;
}

// Replaces the coefficients of the current probes, 27 consecutive floats per probe in position
// order. A refused call leaves the old coefficients in place.
void LightProbes::SetCoefficients(const float* data, int count) {
    const int probeCount = GetPositionsSize();
    if (data == nullptr || count != probeCount * 27) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Number of coefficient sets (%i) has to be equal to current light probe count (%i).", count / 27,
                      probeCount);
        ErrorStringObject(message, this);
        return;
    }
    std::vector<ProbeCoefficients>& coefficients = m_BakedCoefficients.Owned();
    coefficients.resize(static_cast<size_t>(probeCount));
    for (int i = 0; i < probeCount; ++i) std::copy(data + i * 27, data + i * 27 + 27, coefficients[i].sh);
}

// Stored probe indices are checked like neighbours: a malformed set must not read past
// the arrays. Neighbours are checked by the walk before it moves.
bool LightProbes::IsCellValid(const Tetrahedron& cell) const {
    const int probes = GetPositionsSize();
    // A negative fourth index marks an outer cell, which has three probes. The limit is the
    // position count, so hull rays and coefficients need the same length before these indices are
    // used on them.
    const int probeIndices = cell.indices[3] >= 0 ? 4 : 3;
    for (int k = 0; k < probeIndices; ++k) {
        if (cell.indices[k] < 0 || cell.indices[k] >= probes) return false;
    }
    return true;
}

Vector4f LightProbes::GetBarycentric(const Tetrahedron& cell, const Vector3f& position) const {
    // The matrix maps the offset from the fourth probe to the first three weights, and the last
    // one completes the sum to 1. At the fourth probe itself d is zero and the weights are (0, 0,
    // 0, 1).
    const Vector3f d = position - m_BakedPositions[static_cast<size_t>(cell.indices[3])];
    const Matrix3x4f& m = cell.matrix;
    const float w0 = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    const float w1 = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    const float w2 = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
    return Vector4f(w0, w1, w2, 1.0f - w0 - w1 - w2);
}

Vector4f LightProbes::GetBarycentricOuterCell(const Tetrahedron& cell, const Vector3f& position) const {
    const Vector3f& p0 = m_BakedPositions[static_cast<size_t>(cell.indices[0])];
    const Vector3f& p1 = m_BakedPositions[static_cast<size_t>(cell.indices[1])];
    const Vector3f& p2 = m_BakedPositions[static_cast<size_t>(cell.indices[2])];
    const Vector3f n = Cross(p2 - p0, p1 - p0);
    // On the inner side of the hull face the fourth weight is made the smallest, which sends the
    // walk through neighbour 3, back across the face.
    if (Dot(position - p0, n) < 0.0f) return Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
    const float t = SolveRayParameter(cell, position);
    const Vector3f x0 = p0 + m_HullRays[static_cast<size_t>(cell.indices[0])] * t;
    const Vector3f x1 = p1 + m_HullRays[static_cast<size_t>(cell.indices[1])] * t;
    const Vector3f x2 = p2 + m_HullRays[static_cast<size_t>(cell.indices[2])] * t;
    const Vector3f normal = Cross(x1 - x0, x2 - x0);
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Dropping the axis of the largest normal component keeps the projected triangle as large as
    // possible, which keeps the division by its area stable. The signs of the areas cancel, so the
    // winding doesn't matter.
    const int dropped = (ax >= ay && ax >= az) ? 0 : (ay >= ax && ay >= az) ? 1 : 2;
    const float area = SignedArea(x0, x1, x2, dropped);
    const float w0 = SignedArea(x1, x2, position, dropped) / area;
    const float w1 = SignedArea(x2, x0, position, dropped) / area;
    // The fourth weight is 0 because an outer cell has no fourth probe; it also keeps the
    // acceptance test in FindTetrahedron down to the three real weights.
    return Vector4f(w0, w1, 1.0f - w0 - w1, 0.0f);
}

bool LightProbes::FindTetrahedron(const Vector3f& position, int& cellIndex, Vector4f& weights) const {
    const int count = GetTetrahedraSize();
    if (count == 0) return false;
    // A stale or unset start, such as the -1 used without a renderer, begins at cell 0.
    if (cellIndex < 0 || cellIndex >= count) cellIndex = 0;
    const Tetrahedron* cells = m_Tetrahedra.data();
    int lastTested = -1;
    Vector4f lastWeights;
    // One test per cell at most bounds the walk, so neighbours that lead round in a circle cannot
    // loop forever.
    for (int step = 0; step < count; ++step) {
        const Tetrahedron& cell = cells[cellIndex];
        if (!IsCellValid(cell)) return false;
        weights = cell.indices[3] >= 0 ? GetBarycentric(cell, position) : GetBarycentricOuterCell(cell, position);
        if (weights.x >= 0.0f && weights.y >= 0.0f && weights.z >= 0.0f && weights.w >= 0.0f) return true;
        int next;
        // Strict comparisons let the later component win a tie: (0.5, -0.2, 0.9, -0.2) leaves
        // through neighbour 3, not 1.
        if (weights.x < weights.y && weights.x < weights.z && weights.x < weights.w) next = cell.neighbors[0];
        else if (weights.y < weights.z && weights.y < weights.w) next = cell.neighbors[1];
        else if (weights.z < weights.w) next = cell.neighbors[2];
        else next = cell.neighbors[3];
        if (next < 0 || next >= count) return false;
        // Remembered because cellIndex moves on to a neighbour that is still untested when the
        // steps run out.
        lastTested = cellIndex;
        lastWeights = weights;
        cellIndex = next;
    }
    // Out of steps: the last cell tested, as near a result as the walk got.
    cellIndex = lastTested;
    weights = lastWeights;
    return ClampWeights(weights);
}

bool LightProbes::GetInterpolatedLightProbe(const Vector3f& position, int& cellIndex, float out[27], int hint) const {
    std::fill(out, out + 27, 0.0f);
    const int cells = GetTetrahedraSize();
    const size_t probes = m_BakedPositions.size();
    // Equal lengths let the probe indices that IsCellValid checked against the positions also
    // index the rays and coefficients.
    if (cells == 0 || m_BakedCoefficients.size() != probes || m_HullRays.size() != probes) return false;
    int index = (hint >= 0 && hint < cells) ? hint : cellIndex;
    Vector4f weights;
    // The walk changes index even when it fails, so it works on a copy and the caller's cell is
    // updated after success.
    if (!FindTetrahedron(position, index, weights)) return false;
    cellIndex = index;
    const Tetrahedron& cell = m_Tetrahedra[static_cast<size_t>(index)];
    const float w[4] = {weights.x, weights.y, weights.z, weights.w};
    const int corners = cell.indices[3] >= 0 ? 4 : 3;
    for (int k = 0; k < corners; ++k) {
        const float* sh = m_BakedCoefficients[static_cast<size_t>(cell.indices[k])].sh;
        for (int i = 0; i < 27; ++i) out[i] += w[k] * sh[i];
    }
    return true;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float out[27]) {
    // The renderer's cell is written back after a successful lookup alone, so a failed one keeps
    // the earlier starting point.
    int cellIndex = renderer != nullptr ? renderer->GetLastLightProbeTetIndex() : -1;
    if (GetInterpolatedLightProbe(position, cellIndex, out) && renderer != nullptr) {
        renderer->SetLastLightProbeTetIndex(cellIndex);
    }
}
