// A fuzzed tile set loaded as the NavMesh asset loads it, then asked every question of the
// query: nearest polygons, path search and corners, heights, slides, rays, sweeps and wall
// searches, with points taken from the tiles' bounds and from the input's last bytes, and
// references found on the mesh or read from the input.

#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Loads the input as a tile set and, for up to four occupied tiles, puts two rounds of questions
// to one query object: first between two points derived from the tile's bounds, then from a raw
// input point with a raw reference. The same bytes serve as the tile set and as the source of the
// numbers Input hands out. Within a round statuses are dropped, and later calls build on the
// references and the path found earlier.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at;

    // Reads wrap round the input, so words never run out and the offset stays within 0 to size -
    // 4. With 10 bytes and at = 8, the word starts at 8 % 7 = 1. Below 4 bytes the result is 0.
    uint32_t Word() {
        uint32_t value = 0;
        if (size >= 4) {
            std::memcpy(&value, data + (at % (size - 3)), 4);
            at += 4;
        }
        return value;
    }
    // The bits are taken as they stand, so NaN and infinities can reach the query.
    float Float() {
        const uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
};

void Ask(NavQuery& query, const float* a, const float* b, PolygonRef extraRef, Input& input) {
    NavQueryFilter filter;
    filter.SetRadius(input.Float());
    filter.SetAreaCost(static_cast<int>(input.Word() % 40), input.Float());
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    PolygonRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    query.FindNearestPoly(a, extents, &filter, &startRef, startPoint);
    query.FindNearestPoly(b, extents, &filter, &endRef, endPoint);
    // Where no polygon lies near a point the extra reference stands in. It may name no polygon, so
    // the calls below meet such references too.
    if (!startRef) startRef = extraRef;
    if (!endRef) endRef = extraRef;

    PolygonRef path[64];
    int pathCount = 0;
    query.BeginPathSearch(startRef, endRef, a, b, &filter);
    query.ContinuePathSearch(256, nullptr);
    query.FinishPathSearch(path, &pathCount, 64);
    float corners[16 * 3];
    uint8_t flags[16];
    PolygonRef cornerRefs[16];
    int cornerCount = 0;
    if (pathCount > 0) query.FindCornerPath(a, b, path, pathCount, 0, corners, flags, cornerRefs, &cornerCount, 16);
    // This search passes 3 where the first passed 256, and it is finished as a partial one, with
    // the first search's path as both input and output array.
    query.BeginPathSearch(startRef, endRef, a, b, &filter);
    query.ContinuePathSearch(3, nullptr);
    query.FinishPartialPathSearch(path, pathCount, path, &pathCount, 64);

    float h, point[3], t, hit[3], normal[3], distance, cost;
    uint32_t hitFlags;
    query.GetPolyHeight(startRef, a, &h);
    query.ClosestPointOnPoly(startRef, b, point);
    query.ClosestPointOnPolyBoundary(startRef, b, point);
    query.GetEdgeMidPoint(startRef, endRef, point);
    query.GetPolygonFlags(extraRef);
    query.SlideAlongSurface(startRef, a, b, &filter, point, path, &pathCount, 64);
    query.CastRay(startRef, a, b, &filter, &t, hit, normal, path, &pathCount, 64);
    query.CastWideRay(startRef, a, b, &filter, input.Float(), &t, hit, normal, path, &pathCount, 64);
    query.CastRayWithCost(startRef, a, b, &filter, &t, normal, &hitFlags, &cost);
    query.SweepCircle(startRef, a, b, input.Float(), &filter, &hitFlags, normal, &t);
    query.NearestEdge(startRef, a, &filter, &hitFlags, normal, hit);
    query.DistanceToWall(startRef, a, input.Float(), &filter, &distance, hit, normal);
    PolygonRef moved;
    query.MoveAwayFromWalls(a, startRef, &filter, b, &moved, point);
    query.FindNearestPolyAwayFromWalls(b, extents, &filter, &moved, point);
    PolygonRef refs[32], parents[32];
    float costs[32];
    int count;
    query.CollectLocalNeighbourhood(startRef, a, input.Float(), &filter, refs, parents, &count, 32);
    query.CollectPolysInCircle(startRef, a, input.Float(), &filter, refs, parents, costs, &count, 32);
    // A rectangle in x and z between a and b: a = (2, 5, 3) and b = (17, 5, 8) give the x, z
    // corners (2, 3), (2, 8), (17, 8), (17, 3).
    const float shape[12] = {a[0], a[1], a[2], a[0], a[1], b[2], b[0], b[1], b[2], b[0], b[1], a[2]};
    query.CollectPolysInShape(startRef, shape, 4, &filter, refs, parents, costs, &count, 32);
    float segments[16 * 6];
    query.GetWallSegments(startRef, &filter, segments, refs, &count, 16);
    query.GetWallSegments(extraRef, &filter, segments, nullptr, &count, 16);
    query.IsVisited(startRef);
    float radius, height;
    query.GetAgentSize(&radius, &height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiledNavMesh* mesh = TiledNavMesh::Create();
    NavQuery* query = NavQuery::Create();
    if (!NavStatusFailed(mesh->InitFromTileSet(data, size)) && !NavStatusFailed(query->Init(mesh, 128))) {
        // Above 64 bytes, the first 16 words are the input's last 64 bytes; the 17th wraps to
        // offset 3.
        Input input = {data, size, size > 64 ? size - 64 : 0};
        int asked = 0;
        for (int i = 0; i < mesh->GetMaxTiles() && asked < 4; ++i) {
            const NavMeshTile* tile = mesh->GetTile(i);
            if (!tile->header) continue;
            asked++;
            const float* lo = tile->header->bmin;
            const float* hi = tile->header->bmax;
            const float a[3] = {lo[0] + (hi[0] - lo[0]) * 0.2f, (lo[1] + hi[1]) * 0.5f, lo[2] + (hi[2] - lo[2]) * 0.3f};
            // The factor 1.7 puts b outside the tile in x: for 0 to 10, a is at 2 and b at 17, so
            // the questions lead across the tile's border.
            const float b[3] = {lo[0] + (hi[0] - lo[0]) * 1.7f, (lo[1] + hi[1]) * 0.5f, lo[2] + (hi[2] - lo[2]) * 0.8f};
            const float c[3] = {input.Float(), input.Float(), input.Float()};
            const PolygonRef extraRef = mesh->GetTileRef(tile) | (input.Word() & 0xFF);
            Ask(*query, a, b, extraRef, input);
            Ask(*query, c, a, input.Word(), input);
        }
    }
    // The query was initialised with the mesh, so it goes first.
    NavQuery::Destroy(query);
    TiledNavMesh::Destroy(mesh);
    return 0;
}
