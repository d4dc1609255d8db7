/*
 * Decides which polygons a query may enter and prices the walk across them, from flag masks,
 * per-area factors and the link state of off-mesh polygons.
 */
#include "Runtime/Navigation/NavQueryFilter.h"

#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavMeshTile.h"

NavQueryFilter::NavQueryFilter(uint32_t includeFlags)
    : m_IncludeFlags(includeFlags), m_ExcludeFlags(0), m_Radius(0.0f) {
    for (float& cost : m_AreaCost) cost = 1.0f;
}

bool NavQueryFilter::PassFilter(const NavMeshPolygon& poly) const {
    // A polygon with no flag set fails even against the default all-ones include mask.
    if (!(poly.flags & m_IncludeFlags) || (poly.flags & m_ExcludeFlags)) return false;
    if (poly.GetType() == kNavPolyTypeOffMeshConnection && !(poly.LinkState() & kLinkStateActive)) return false;
    return true;
}

float NavQueryFilter::GetCost(const float* from, const float* to, const NavMeshTile* tile,
                              const NavMeshPolygon* poly) const {
    float factor = GetAreaCost(poly->GetArea());
    if (poly->GetType() == kNavPolyTypeOffMeshConnection && (poly->LinkState() & kLinkStateCostOverrideSet)) {
        // Tiles are checked on load: every off-mesh polygon has its connection record.
        const int index = static_cast<int>(poly - tile->polys) - tile->header->offMeshBase;
        // The override replaces the area factor and is still multiplied by distance. With
        // offMeshBase 40, polygon 42 reads record 2; an override of 3 over 5 units costs 15.
        factor = tile->offMeshCons[index].costOverride;
    }
    return VecDist(from, to) * factor;
}

void NavQueryFilter::SetAreaCost(int area, float cost) {
    if (area >= 0 && area < kAreaCount) m_AreaCost[area] = cost;
}
