#pragma once

#include <cstdint>

struct NavMeshPolygon;
struct NavMeshTile;

// Which polygons a query may use and what walking over them costs.
class NavQueryFilter {
public:
    enum { kAreaCount = 32 };

    explicit NavQueryFilter(uint32_t includeFlags = 0xFFFFFFFFu);

    // Flags share a bit with the include mask and none with the exclude mask; an off-mesh
    // polygon must also be activated.
    bool PassFilter(const NavMeshPolygon& poly) const;
    // Distance from one point to the other times the cost of the polygon walked over.
    float GetCost(const float* from, const float* to, const NavMeshTile* tile, const NavMeshPolygon* poly) const;
    // An area past the 32 costs costs 1.
    float GetAreaCost(int area) const { return area >= 0 && area < kAreaCount ? m_AreaCost[area] : 1.0f; }
    void SetAreaCost(int area, float cost);

    uint32_t GetIncludeFlags() const { return m_IncludeFlags; }
    void SetIncludeFlags(uint32_t flags) { m_IncludeFlags = flags; }
    uint32_t GetExcludeFlags() const { return m_ExcludeFlags; }
    void SetExcludeFlags(uint32_t flags) { m_ExcludeFlags = flags; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }

private:
    float m_AreaCost[kAreaCount];
    uint32_t m_IncludeFlags;
    uint32_t m_ExcludeFlags;
    float m_Radius;
};

static_assert(sizeof(NavQueryFilter) == 140, "filter record");
