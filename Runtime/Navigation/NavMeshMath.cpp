/*
 * Implements the geometry behind the navigation code: point, segment, triangle and polygon tests,
 * mostly in the x-z plane, plus a few integer helpers. The functions keep no state and hand extra
 * results back through reference or pointer parameters. DistancePtSegSqr2D serves both the polygon
 * edge distances and the start test of the circle sweep, while the overlap test projects both
 * polygons on edge normals. PointInPolygon and IntersectSegmentPoly2D need convex polygons of the
 * same winding: an edge running towards +z has the interior on its +x side.
 */
#include "Runtime/Navigation/NavMeshMath.h"

void VecDir2D(float* dest, const float* from, const float* to) {
    const float dx = to[0] - from[0];
    const float dz = to[2] - from[2];
    const float length = NavSqrt(dx * dx + dz * dz);
    if (length > 0.0f) {
        VecSet(dest, dx / length, 0.0f, dz / length);
    } else {
        VecSet(dest, 0.0f, 0.0f, 0.0f);
    }
}

// Averages the vertices rather than weighting by area, so closely spaced vertices pull the result
// towards them. A count of zero gives the origin instead of dividing by zero.
void CalcPolyCentroid(float* dest, const uint16_t* indices, int count, const float* verts) {
    VecSet(dest, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) VecAdd(dest, dest, &verts[indices[i] * 3]);
    if (count > 0) VecScale(dest, dest, 1.0f / static_cast<float>(count));
}

// Smears the highest set bit into all lower ones, then adds one: 5 becomes 4 (100), then 111, then
// 8. The initial decrement keeps exact powers unchanged, so 8 gives 8. Zero wraps around and comes
// back as 0.
uint32_t NextPow2(uint32_t v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Binary search for the highest set bit, halving the range from 16 bits down to 1, so the result
// is rounded down. For 20 only the 0xF test fires: the shift is 4, v becomes 1 and the result is
// 4. Zero gives 0, the same as 1.
uint32_t Log2(uint32_t v) {
    uint32_t r = static_cast<uint32_t>(v > 0xFFFF) << 4;
    v >>= r;
    uint32_t shift = static_cast<uint32_t>(v > 0xFF) << 3;
    v >>= shift;
    r |= shift;
    shift = static_cast<uint32_t>(v > 0xF) << 2;
    v >>= shift;
    r |= shift;
    shift = static_cast<uint32_t>(v > 0x3) << 1;
    v >>= shift;
    r |= shift;
    r |= (v >> 1);
    return r;
}

int NavTruncate(float v, int lo, int hi) {
    // Negated on purpose: a comparison with NaN is false, so NaN lands on lo and never reaches the
    // cast.
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

float DistancePtSegSqr2D(const float* p, const float* a, const float* b, float& t) {
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    const float wx = p[0] - a[0];
    const float wz = p[2] - a[2];
    const float d = dx * dx + dz * dz;
    t = dx * wx + dz * wz;
    // When a and b coincide in x-z, d and t are both zero; skipping the division leaves t at 0 and
    // measures the distance to a.
    if (d > 0.0f) t /= d;
    t = NavClamp(t, 0.0f, 1.0f);
    const float cx = a[0] + t * dx - p[0];
    const float cz = a[2] + t * dz - p[2];
    return cx * cx + cz * cz;
}

float ProjectPtSeg2D(const float* p, const float* a, const float* b) {
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    const float d = dx * dx + dz * dz;
    float t = (p[0] - a[0]) * dx + (p[2] - a[2]) * dz;
    if (d > 0.0f) t /= d;
    return NavClamp(t, 0.0f, 1.0f);
}

// Finds which region of the triangle p projects into, testing corners and edges before the face,
// and works in full 3-D. The dot products d1 to d6 are shared between the tests, so their order
// matters.
void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c) {
    float ab[3], ac[3], ap[3];
    VecSub(ab, b, a);
    VecSub(ac, c, a);
    VecSub(ap, p, a);
    const float d1 = VecDot(ab, ap);
    const float d2 = VecDot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        VecCopy(closest, a);
        return;
    }
    float bp[3];
    VecSub(bp, p, b);
    const float d3 = VecDot(ab, bp);
    const float d4 = VecDot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        VecCopy(closest, b);
        return;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // d1 - d3 equals the squared length of ab, so the quotient is the projection parameter.
        // With a at the origin, b = (4,0,0), c = (0,0,4) and p = (1,0,-1), d1 is 4 and d3 is -12,
        // giving 4 / 16 = 0.25 and the point (1,0,0).
        VecMad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    VecSub(cp, p, c);
    const float d5 = VecDot(ab, cp);
    const float d6 = VecDot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        VecCopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        VecMad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    // The edge from b to c: w runs from 0 at b to 1 at c, and the two differences measure how far
    // p projects from either end.
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        float bc[3];
        VecSub(bc, c, b);
        VecMad(closest, b, bc, w);
        return;
    }
    // p projects inside the face. va, vb and vc are proportional to the weights of a, b and c, and
    // dividing by their sum normalises them.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom;
    const float w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& h) {
    float v0[3], v1[3], v2[3];
    VecSub(v0, c, a);
    VecSub(v1, b, a);
    VecSub(v2, p, a);
    const float d00 = VecDot2D(v0, v0);
    const float d01 = VecDot2D(v0, v1);
    const float d02 = VecDot2D(v0, v2);
    const float d11 = VecDot2D(v1, v1);
    const float d12 = VecDot2D(v1, v2);
    // A triangle with no area in x-z can make this divisor zero; the infinite or NaN weights then
    // fail the range test below and the function returns false.
    const float inverse = 1.0f / (d00 * d11 - d01 * d01);
    const float u = (d11 * d02 - d01 * d12) * inverse;
    const float v = (d00 * d12 - d01 * d02) * inverse;
    const float epsilon = 0.0001f;
    // u weighs c and v weighs b. The tolerance lets a point on an edge shared by two triangles
    // match at least one despite rounding.
    if (u >= -epsilon && v >= -epsilon && (u + v) <= 1.0f + epsilon) {
        h = a[1] + v0[1] * u + v1[1] * v;
        return true;
    }
    return false;
}

bool PointInPolygon(const float* p, const float* verts, int count) {
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // A point exactly on an edge gives zero and counts as inside.
        if ((p[0] - vj[0]) * (vi[2] - vj[2]) - (p[2] - vj[2]) * (vi[0] - vj[0]) < 0.0f) return false;
    }
    return true;
}

bool DistancePtPolyEdgesSqr(const float* p, const float* verts, int count, float* distances, float* ts) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // An edge counts only if its ends lie on different sides of p's z. That also rules out
        // edges of constant z, so the division below cannot be by zero, and a vertex level with p
        // is not counted twice. Unlike PointInPolygon, this works for concave outlines and either
        // winding.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) &&
            (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0])) {
            inside = !inside;
        }
        distances[j] = DistancePtSegSqr2D(p, vj, vi, ts[j]);
    }
    return inside;
}

// Clips the segment against each edge's half-plane, raising tmin where it enters and lowering tmax
// where it leaves; the segment misses once they cross. From x = -1 to 3 through a unit square
// starting at x = 0, tmin is 0.25 and tmax 0.5. An edge index of -1 means that end of the segment
// was not clipped.
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin,
                            float& tmax, int& enteringEdge, int& leavingEdge) {
    const float epsilon = 0.00000001f;
    tmin = 0.0f;
    tmax = 1.0f;
    enteringEdge = -1;
    leavingEdge = -1;
    float dir[3];
    VecSub(dir, p1, p0);
    for (int i = 0, j = count - 1; i < count; j = i++) {
        float edge[3], diff[3];
        VecSub(edge, &verts[i * 3], &verts[j * 3]);
        VecSub(diff, p0, &verts[j * 3]);
        const float n = VecPerp2D(edge, diff);
        const float d = VecPerp2D(dir, edge);
        if (NavAbs(d) < epsilon) {
            // Parallel to this edge: wholly outside it means a miss, otherwise the edge puts no
            // limit on t.
            if (n < 0.0f) return false;
            continue;
        }
        const float t = n / d;
        if (d < 0.0f) {
            if (t > tmin) {
                tmin = t;
                enteringEdge = j;
                if (tmin > tmax) return false;
            }
        } else if (t < tmax) {
            tmax = t;
            leavingEdge = j;
            if (tmax < tmin) return false;
        }
    }
    return true;
}

namespace {

void ProjectPoly(const float* axis, const float* poly, int count, float& rmin, float& rmax) {
    // Seeding from the first vertex means the polygon must have at least one.
    rmin = rmax = VecDot2D(axis, &poly[0]);
    for (int i = 1; i < count; ++i) {
        const float d = VecDot2D(axis, &poly[i * 3]);
        rmin = NavMin(rmin, d);
        rmax = NavMax(rmax, d);
    }
}

bool SeparatedOnEdgesOf(const float* edges, int edgeCount, const float* polyA, int countA, const float* polyB,
                        int countB) {
    const float epsilon = 0.0001f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++) {
        const float* va = &edges[j * 3];
        const float* vb = &edges[i * 3];
        const float axis[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
        float amin, amax, bmin, bmax;
        ProjectPoly(axis, polyA, countA, amin, amax);
        ProjectPoly(axis, polyB, countB, bmin, bmax);
        // Polygons that merely touch or share an edge count as separated. The axis is not
        // normalised, so the epsilon is scaled by the edge's length.
        if (amin + epsilon > bmax || amax - epsilon < bmin) return true;
    }
    return false;
}

}  // namespace

bool OverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB) {
    if (SeparatedOnEdgesOf(polyA, countA, polyA, countA, polyB, countB)) return false;
    // Both polygons' edges must be tried, since the separating axis of two convex shapes may be
    // normal to an edge of either one.
    return !SeparatedOnEdgesOf(polyB, countB, polyA, countA, polyB, countB);
}

namespace {

// Time at which the point moving from s along d (length len) comes within r of the end point.
bool SweepToEndPoint(const float* end, const float* s, const float* d, float r, float& t) {
    const float len = NavSqrt(d[0] * d[0] + d[2] * d[2]);
    const float kx = d[0] / len, kz = d[2] / len;
    const float wx = end[0] - s[0], wz = end[2] - s[2];
    // p is the distance along the motion to the closest approach, and f - p * p the squared miss
    // distance there.
    const float p = kx * wx + kz * wz;
    const float f = wx * wx + wz * wz;
    const float r2 = r * r;
    if ((p < 0.0f && f > r2) || r2 < f - p * p) return false;
    const float q = NavSqrt(r2 - (f - p * p));
    // q is half the chord through the circle. With the end point 5 straight ahead, a motion of
    // length 10 and r = 3, p = 5 and q = 3, so t = (5 - 3) / 10 = 0.2. A start already inside the
    // circle takes the far crossing instead.
    t = f > r2 ? (p - q) / len : (p + q) / len;
    return true;
}

}  // namespace

bool SweepCircleSegment(const float* a, const float* b, const float* s, const float* e, float r, float& t) {
    float edgeT;
    // Already touching at the start, so contact is at time 0 whatever the direction of motion.
    if (DistancePtSegSqr2D(s, a, b, edgeT) < r * r + 0.000001f) {
        t = 0.0f;
        return true;
    }
    float d[3];
    VecSub(d, e, s);
    // Too short a motion has no usable direction, and SweepToEndPoint divides by its length.
    if (d[0] * d[0] + d[2] * d[2] < 0.000001f) return false;
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float edgeLengthSqr = ex * ex + ez * ez;
    const float edgeLength = NavSqrt(edgeLengthSqr);
    if (edgeLength == 0.0f) return false;
    const float nx = (a[2] - b[2]) / edgeLength;
    const float nz = (b[0] - a[0]) / edgeLength;
    const float c = -(nx * a[0] + nz * a[2]);
    // h is the signed distance of the start from the edge's line, and g how much that distance
    // changes over the whole motion.
    const float h = nx * s[0] + nz * s[2] + c;
    const float g = nx * d[0] + nz * d[2];

    float u;
    bool found = false;
    float hit = 0.0f;
    if (NavAbs(h) > r && edgeLengthSqr > 0.000001f) {
        if (NavAbs(g) < 0.000001f) return false;
        // Times at which the signed distance reaches -r and +r; the earlier one is the contact.
        // With h = 3, r = 1 and g = -4, tA is 1 and tB is 0.5, so tB wins.
        const float tA = -(h + r) / g;
        const float tB = -(h - r) / g;
        if (tA > 0.0f && tA <= 1.0f) {
            hit = tA;
            found = true;
        }
        // A touch past the end of the motion is no contact.
        if (tB > 0.0f && tB < tA && tB <= 1.0f) {
            hit = tB;
            found = true;
        }
        if (!found) return false;
        const float px = s[0] + d[0] * hit - a[0];
        const float pz = s[2] + d[2] * hit - a[2];
        u = (px * ex + pz * ez) / edgeLengthSqr;
    } else {
        // The circle already overlaps the edge's infinite line but not the edge itself, so it can
        // first touch only at an end. The values 2 and -1 merely steer the code below to the
        // nearer end, b or a.
        u = VecDist2DSqr(s, a) > VecDist2DSqr(s, b) ? 2.0f : -1.0f;
    }

    // The line was reached between the edge's ends, so the flat side is hit; outside that range
    // only a corner can be.
    if (u >= 0.0f && u <= 1.0f) {
        if (!found) return false;
        t = hit;
        return true;
    }
    return SweepToEndPoint(u > 1.0f ? b : a, s, d, r, t);
}
