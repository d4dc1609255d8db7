#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
class Plane;
struct Quaternionf;
class MinMaxAABB;

// Axis-aligned box as centre and half size; holds the points p with |p - centre| <= extent
// on every axis. Serialized as "AABB".
class AABB {
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() {}
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box);

    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Closed: a point on a face is inside.
    bool Contains(const Vector3f& point) const;
    void Encapsulate(const Vector3f& point);
    // Corner k has +extent on x, y, z when bit 0, 1, 2 of k is set.
    void GetCorners(Vector3f outCorners[8]) const;
    // This box lies within the other one; faces may touch.
    bool IsInside(const AABB& other) const;

    // False as soon as the box is wholly behind one plane (conservative near corners).
    bool IntersectsPlanes(const Plane* planes, int count) const;
    bool IntersectsFrustum(const Plane planes[6]) const { return IntersectsPlanes(planes, 6); }

    bool operator==(const AABB& other) const { return m_Center == other.m_Center && m_Extent == other.m_Extent; }

    static const AABB zero;
};

// Axis-aligned box as minimum and maximum corner. A default box is empty (+inf minimum,
// -inf maximum) so that the first encapsulated point sets both corners.
class MinMaxAABB {
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init();
    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }

    // A NaN coordinate leaves its corner unchanged.
    void Encapsulate(const Vector3f& point);
    void EncapsulateAABB(const AABB& box);
    // Still empty on either corner (exact comparison with the infinities).
    bool IsValid() const;
    bool Contains(const Vector3f& point) const;
    // Counter-clockwise around the low-z face, then the same around the high-z face.
    void GetCorners(Vector3f outCorners[8]) const;

    static MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b);
};

inline AABB::AABB(const MinMaxAABB& box) : m_Center(box.GetCenter()), m_Extent(box.GetExtent()) {}

// Squared distance from the point to the box; 0 inside.
float CalculateSqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The point of the box closest to the given point, and their squared distance.
void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);

// The box that holds the transformed box (translation without perspective).
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
// The box in the space whose transform is (position, rotation).
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
// The box of the eight transformed corners.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& result);
