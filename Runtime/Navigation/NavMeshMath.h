#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Vector and 2-D geometry helpers of the navigation library. Vectors are 3 floats
// (x, y, z) with y up; the 2-D forms work in the x-z plane.

inline void VecAdd(float* dest, const float* a, const float* b) {
    dest[0] = a[0] + b[0];
    dest[1] = a[1] + b[1];
    dest[2] = a[2] + b[2];
}
inline void VecSub(float* dest, const float* a, const float* b) {
    dest[0] = a[0] - b[0];
    dest[1] = a[1] - b[1];
    dest[2] = a[2] - b[2];
}
inline void VecScale(float* dest, const float* v, float s) {
    dest[0] = v[0] * s;
    dest[1] = v[1] * s;
    dest[2] = v[2] * s;
}
inline void VecCopy(float* dest, const float* v) {
    dest[0] = v[0];
    dest[1] = v[1];
    dest[2] = v[2];
}
inline void VecSet(float* dest, float x, float y, float z) {
    dest[0] = x;
    dest[1] = y;
    dest[2] = z;
}
inline float VecDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void VecLerp(float* dest, const float* a, const float* b, float t) {
    dest[0] = a[0] + (b[0] - a[0]) * t;
    dest[1] = a[1] + (b[1] - a[1]) * t;
    dest[2] = a[2] + (b[2] - a[2]) * t;
}
inline void VecMad(float* dest, const float* a, const float* b, float s) {
    dest[0] = a[0] + b[0] * s;
    dest[1] = a[1] + b[1] * s;
    dest[2] = a[2] + b[2] * s;
}
inline void VecMin(float* mn, const float* v) {
    mn[0] = v[0] < mn[0] ? v[0] : mn[0];
    mn[1] = v[1] < mn[1] ? v[1] : mn[1];
    mn[2] = v[2] < mn[2] ? v[2] : mn[2];
}
inline void VecMax(float* mx, const float* v) {
    mx[0] = v[0] > mx[0] ? v[0] : mx[0];
    mx[1] = v[1] > mx[1] ? v[1] : mx[1];
    mx[2] = v[2] > mx[2] ? v[2] : mx[2];
}

inline float NavSqrt(float x) { return std::sqrt(x); }
// The sign bit cleared.
inline float NavAbs(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    bits &= 0x7FFFFFFFu;
    std::memcpy(&x, &bits, 4);
    return x;
}
template <class T>
inline T NavClamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
template <class T>
inline T NavMin(T a, T b) {
    return a < b ? a : b;
}
template <class T>
inline T NavMax(T a, T b) {
    return a > b ? a : b;
}

inline float VecLengthSqr(const float* v) { return VecDot(v, v); }
inline float VecLength(const float* v) { return NavSqrt(VecLengthSqr(v)); }
// Divides by the length and returns it.
inline float VecNormalize(float* v) {
    const float length = VecLength(v);
    const float inverse = 1.0f / length;
    v[0] *= inverse;
    v[1] *= inverse;
    v[2] *= inverse;
    return length;
}
inline float VecDistSqr(const float* a, const float* b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float VecDist(const float* a, const float* b) { return NavSqrt(VecDistSqr(a, b)); }

inline float VecDot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }
inline float VecPerp2D(const float* u, const float* v) { return u[2] * v[0] - u[0] * v[2]; }
inline float VecDist2DSqr(const float* a, const float* b) {
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline float VecDist2D(const float* a, const float* b) { return NavSqrt(VecDist2DSqr(a, b)); }
// Unit direction in the x-z plane with y 0; coinciding points give the zero vector.
void VecDir2D(float* dest, const float* from, const float* to);

// Equal when closer than 2^-14, compared as squared distance below 2^-28.
inline bool VecEqual(const float* a, const float* b) { return VecDistSqr(a, b) < 1.0f / (16384.0f * 16384.0f); }

inline float TriArea2D(const float* a, const float* b, const float* c) {
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

void CalcPolyCentroid(float* dest, const uint16_t* indices, int count, const float* verts);

uint32_t NextPow2(uint32_t v);
uint32_t Log2(uint32_t v);

// Float to integer for quantising: NaN and values out of range land on the limits
// instead of being undefined.
int NavTruncate(float v, int lo, int hi);

// Squared 2-D distance from p to segment a-b, and the clamped parameter of the closest point.
float DistancePtSegSqr2D(const float* p, const float* a, const float* b, float& t);
// Parameter of p projected on a-b in x and z, clamped to [0, 1].
float ProjectPtSeg2D(const float* p, const float* a, const float* b);
void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
// Height of the triangle under p when p lies over it (with a small tolerance).
bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
bool PointInPolygon(const float* p, const float* verts, int count);
// Crossing-number inside test, and per edge j (vertex j to j + 1) the squared distance and t.
bool DistancePtPolyEdgesSqr(const float* p, const float* verts, int count, float* distances, float* ts);
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin,
                            float& tmax, int& enteringEdge, int& leavingEdge);
bool OverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB);
inline bool OverlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax) {
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] ||
             amin[2] > bmax[2] || amax[2] < bmin[2]);
}
inline bool OverlapQuantBounds(const uint16_t* amin, const uint16_t* amax, const uint16_t* bmin,
                               const uint16_t* bmax) {
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] ||
             amin[2] > bmax[2] || amax[2] < bmin[2]);
}
// First time in [0, 1] at which a circle of radius r moving from s to e touches edge a-b.
bool SweepCircleSegment(const float* a, const float* b, const float* s, const float* e, float r, float& t);
