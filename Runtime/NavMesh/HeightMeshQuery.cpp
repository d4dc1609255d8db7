/*
 * Finds the height of the walkable surface at a point by asking two sources and choosing one.
 * GetHeight lifts the point by slightly more than the climb height; MeshHeight then reads the
 * detail triangles of the given polygon, TerrainHeight samples the terrains, and the height nearer
 * to the lifted probe wins. The lift is worked out once, at construction. The list of heightmaps
 * is borrowed, so it must outlive the object.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Terrain/TerrainData.h"

#include <cmath>

namespace {

// Without a query, a mesh or a tile in slot 0 this is 0 and the probe is not lifted. A climb of
// 0.4 gives a lift of 0.42.
float ClimbOfFirstSlot(const NavQuery* query) {
    if (!query || !query->GetMesh() || query->GetMesh()->GetMaxTiles() == 0) return 0.0f;
    const NavMeshTileHeader* header = query->GetMesh()->GetTile(0)->header;
    return header ? header->walkableClimb : 0.0f;
}

const float* Vertex(const NavMeshTile* tile, const NavMeshPolygon* poly, int index) {
    return &tile->verts[poly->verts[index] * 3];
}

float Distance(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

HeightMeshQuery::HeightMeshQuery(const NavQuery* query, const std::vector<HeightmapData>* heightmaps)
    : dtHeightQuery(query), m_Heightmaps(heightmaps), m_ProbeLift(1.05f * ClimbOfFirstSlot(query)) {}

HeightMeshQuery::~HeightMeshQuery() {}

bool HeightMeshQuery::MeshHeight(PolygonRef ref, const float* probe, float* height) const {
    if (!m_Query || !m_Query->GetMesh()) return false;
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Query->GetMesh()->GetTileAndPolyByRef(ref, &tile, &poly))) return false;
    // A connection is treated as a line between two ends, and its height is blended by the probe's
    // distance to each. Ends at heights 0 and 4, with the probe 1 and 3 away, give 0 + 4 * 1 / 4 =
    // 1.
    if (poly->GetType() == kNavPolyTypeOffMeshConnection) {
        const float* a = Vertex(tile, poly, 0);
        const float* b = Vertex(tile, poly, 1);
        const float da = Distance(probe, a), db = Distance(probe, b);
        // Both ends at the probe: the start's height rather than 0 / 0.
        *height = da + db > 0.0f ? a[1] + (b[1] - a[1]) * da / (da + db) : a[1];
        return true;
    }
    const NavMeshDetailMesh& detail = tile->detailMeshes[poly - tile->polys];
    bool found = false;
    float bestDiff = 0.0f;
    for (int j = 0; j < detail.triCount; ++j) {
        const NavMeshDetailTriangle& tri = tile->detailTris[detail.triBase + j];
        const float* v[3];
        for (int k = 0; k < 3; ++k) {
            const int index = tri.verts[k];
            // Indices below vertCount are the polygon's own corners, the others the tile's detail
            // vertices. With vertCount 4 and vertBase 10, index 5 is detail vertex 11, whose
            // floats start at 33.
            v[k] = index < poly->vertCount ? Vertex(tile, poly, index)
                                           : &tile->detailVerts[(detail.vertBase + index - poly->vertCount) * 3];
        }
        float h;
        if (!ClosestHeightOnTriangle(probe, v[0], v[1], v[2], h)) continue;
        const float diff = std::fabs(h - probe[1]);
        if (!found || diff < bestDiff) {
            found = true;
            bestDiff = diff;
            *height = h;
        }
    }
    return found;
}

bool HeightMeshQuery::TerrainHeight(const float* probe, float* height) const {
    if (!m_Heightmaps) return false;
    bool found = false;
    for (const HeightmapData& entry : *m_Heightmaps) {
        const TerrainData* terrain = entry.terrainData.Resolve();
        if (!terrain) continue;
        const Heightmap& map = terrain->GetHeightmap();
        const Vector3f& scale = map.GetScale();
        const float u = (probe[0] - entry.position.x) / (scale.x * float(map.GetWidth() - 1));
        const float v = (probe[2] - entry.position.z) / (float(map.GetHeight() - 1) * scale.z);
        // The negated form also rejects NaN, such as 0 / 0 on a map one sample wide.
        if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) continue;
        const float h = entry.position.y + map.GetInterpolatedHeight(u, v);
        // Terrain at or above the lifted probe is ignored; of several terrains below it the
        // highest counts.
        if (h < probe[1] && (!found || h > *height)) {
            found = true;
            *height = h;
        }
    }
    return found;
}

NavStatus HeightMeshQuery::GetHeight(PolygonRef ref, const float* pos, float* height) const {
    const float probe[3] = {pos[0], pos[1] + m_ProbeLift, pos[2]};
    float meshHeight = 0.0f, terrainHeight = 0.0f;
    const bool onMesh = MeshHeight(ref, probe, &meshHeight);
    const bool onTerrain = TerrainHeight(probe, &terrainHeight);
    float result = pos[1];
    // With the probe at 1.42, a mesh height of 1.0 is 0.42 away and a terrain height of 1.2 only
    // 0.22, so the terrain is taken. A tie goes to the terrain too.
    if (onMesh && onTerrain) {
        result = std::fabs(meshHeight - probe[1]) < std::fabs(terrainHeight - probe[1]) ? meshHeight : terrainHeight;
    } else if (onMesh) {
        result = meshHeight;
    } else if (onTerrain) {
        result = terrainHeight;
    }
    // When neither source has a height, the caller gets its own height back together with the
    // failure.
    if (height) *height = result;
    return onMesh || onTerrain ? kNavSuccess : kNavFailure;
}
