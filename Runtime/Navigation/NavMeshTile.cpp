/*
 * Computes how many bytes a tile's header and sections occupy, or -1 if a count is negative.
 */
#include "Runtime/Navigation/NavMeshTile.h"

int64_t NavMeshTileDataSize(const NavMeshTileHeader& h) {
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0) {
        return -1;
    }
    // Multiplying in 64 bits keeps large counts from wrapping to a small size: 400,000,000
    // vertices need 4.8 billion bytes.
    return static_cast<int64_t>(sizeof(NavMeshTileHeader)) + 12 * int64_t(h.vertCount) +
           int64_t(sizeof(NavMeshPolygon)) * h.polyCount + int64_t(sizeof(NavMeshPolygonLink)) * h.maxLinkCount +
           int64_t(sizeof(NavMeshDetailMesh)) * h.detailMeshCount + 12 * int64_t(h.detailVertCount) +
           int64_t(sizeof(NavMeshDetailTriangle)) * h.detailTriCount +
           int64_t(sizeof(NavMeshBoundsNode)) * h.bvNodeCount +
           int64_t(sizeof(NavMeshOffMeshLink)) * h.offMeshConCount;
}
