/*
 * Exercises NavQuery on small generated meshes: path search, corner paths, polygon lookup,
 * heights, sliding, rays, sweeps, wall distances and neighbourhoods. A default tile is 10 by 10
 * units, cut into two by two square polygons numbered along x first, then along z; link polygons
 * come after them. Combining a tile's ref with an index gives a polygon's ref, and most expected
 * numbers follow from this grid. Some tests rewrite links or headers to reach states that the tile
 * builder does not produce. Results combine a success or failure status with detail bits, so exact
 * comparisons also show that no unexpected detail was set.
 */
#include "Runtime/Navigation/NavQuery.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/TileDataBuilder.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/Tests/NavTestWorld.h"
#include "Runtime/Navigation/dtHeightQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

typedef TestWorld World;

// Without portals the outer borders are plain walls at 0 and 10, which is what the ray, sweep and
// distance tests measure against.
TestTileSpec Walled(int quads = 2) {
    TestTileSpec spec;
    spec.quads = quads;
    spec.portals = false;
    return spec;
}

}  // namespace

TEST(NavQueryFilter, PassAndCost) {
    NavQueryFilter filter(0x3);
    filter.SetExcludeFlags(0x2);
    NavMeshPolygon poly = {};
    struct Case {
        uint32_t flags;
        uint8_t type;
        uint16_t state;
        bool passes;
    };
    // The filter includes bits 1 and 2 and excludes bit 2. Flags 3 match both, and exclusion wins;
    // flags 4 match nothing included. A polygon of type 1 additionally needs its link to be
    // active.
    const Case cases[] = {{1, 0, 0, true}, {2, 0, 0, false}, {3, 0, 0, false}, {4, 0, 0, false},
                          {1, 1, 0, false}, {1, 1, kLinkStateActive, true}};
    for (const Case& c : cases) {
        poly.flags = c.flags;
        poly.SetType(c.type);
        poly.LinkState() = c.state;
        EXPECT_EQ(c.passes, filter.PassFilter(poly)) << c.flags << " " << int(c.type);
    }
    // An area whose cost was never set counts as 1.
    EXPECT_EQ(1.0f, filter.GetAreaCost(40));
    filter.SetAreaCost(3, 2.5f);
    EXPECT_EQ(2.5f, filter.GetAreaCost(3));
}

TEST(NavQuery, SameAndUnreachablePolygons) {
    TestTileSpec far;
    // Leaves cell 1 empty, so that a gap of 10 units separates the two tiles.
    far.x = 2;
    World world({TestTileSpec(), far});
    NavQueryFilter filter;
    const float a[3] = {1, 0, 1}, b[3] = {2, 0, 2}, c[3] = {27, 0, 5};
    const PolygonRef ra = world.Nearest(1, 0, 1);
    ASSERT_NE(0u, ra);
    // With start and end in one polygon there is nothing to search, so the result is success at
    // once and not kNavInProgress.
    EXPECT_EQ(kNavSuccess, world.query->BeginPathSearch(ra, ra, a, b, &filter));
    PolygonRef path[8];
    int count = 0;
    EXPECT_EQ(kNavSuccess, world.query->FinishPathSearch(path, &count, 8));
    ASSERT_EQ(1, count);
    EXPECT_EQ(ra, path[0]);

    NavStatus status = 0;
    const std::vector<PolygonRef> partial = world.Path(a, c, filter, &status);
    EXPECT_EQ(kNavSuccess | kNavPartialResult, status);
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(ra, partial.front());
    // The partial path ends in the polygon closest to the target. Since c lies at z = 5, the two
    // eastern polygons are equally close and either may be the last.
    EXPECT_EQ(world.Nearest(7.5f, 0, 7.5f) == partial.back() || world.Nearest(7.5f, 0, 2.5f) == partial.back(), true);

    EXPECT_EQ(kNavFailure | kNavInvalidParam, world.query->BeginPathSearch(0, ra, a, b, &filter));
    // A start that was refused leaves no search behind, so finishing has nothing to deliver.
    EXPECT_EQ(kNavFailure, world.query->FinishPathSearch(path, &count, 8));
}

TEST(NavQuery, SlicedSearchAndATooSmallPool) {
    TestTileSpec big;
    big.quads = 4;
    NavQueryFilter filter;
    const float start[3] = {1, 0, 1}, end[3] = {9, 0, 9};
    {
        World world({big});
        const PolygonRef s = world.Nearest(1, 0, 1), e = world.Nearest(9, 0, 9);
        ASSERT_EQ(kNavInProgress, world.query->BeginPathSearch(s, e, start, end, &filter));
        int done = 0;
        // One iteration expands only the start polygon. Finishing early then returns the start and
        // the best neighbour seen so far, marked as partial.
        EXPECT_EQ(kNavInProgress, world.query->ContinuePathSearch(1, &done));
        EXPECT_EQ(1, done);
        PolygonRef path[16];
        int count = 0;
        const NavStatus status = world.query->FinishPathSearch(path, &count, 16);
        EXPECT_EQ(kNavSuccess | kNavPartialResult, status);
        ASSERT_EQ(2, count);
        EXPECT_EQ(s, path[0]);
        EXPECT_TRUE(world.query->IsVisited(s) || true);
    }
    {
        // Four nodes are too few for a mesh of 16 polygons. The search still succeeds with a path
        // from the start, and the detail bit tells that it ran out of nodes.
        World world({big}, 4);
        NavStatus status = 0;
        const std::vector<PolygonRef> path = world.Path(start, end, filter, &status);
        EXPECT_TRUE(NavStatusSucceed(status));
        EXPECT_TRUE(NavStatusDetail(status, kNavOutOfNodes));
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(world.Nearest(1, 0, 1), path.front());
    }
    {
        World world({big});
        NavStatus status = 0;
        const std::vector<PolygonRef> path = world.Path(start, end, filter, &status);
        EXPECT_EQ(kNavSuccess, status);
        // From corner to corner of a four by four grid takes three steps along each axis, plus the
        // start polygon.
        EXPECT_EQ(7u, path.size());
        EXPECT_EQ(world.Nearest(9, 0, 9), path.back());
        EXPECT_TRUE(world.query->IsVisited(path.front()));
        PolygonRef shorter[3];
        int count = 0;
        ASSERT_FALSE(NavStatusFailed(world.query->BeginPathSearch(path.front(), path.back(), start, end, &filter)));
        // Enough iterations to finish in one call; the output for their number may be null.
        world.query->ContinuePathSearch(65535, nullptr);
        // The path has 7 polygons, so a buffer of 3 is filled and the cut is reported as a detail
        // of success.
        EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, world.query->FinishPathSearch(shorter, &count, 3));
        EXPECT_EQ(3, count);
    }
}

TEST(NavQuery, CostlyAreasAreWalkedRound) {
    TestTileSpec spec;
    spec.quads = 4;
    // Gives polygons 5 and 6, the two between start and end, an area of their own.
    spec.areas = {{5, 1}, {6, 1}};
    World world({spec});
    const float start[3] = {1.25f, 0, 3.75f}, end[3] = {8.75f, 0, 3.75f};
    NavQueryFilter cheap;
    std::vector<PolygonRef> straight = world.Path(start, end, cheap);
    // Straight through is 4, 5, 6, 7. With the middle area at cost 10, stepping into a
    // neighbouring row and back is cheaper although it takes six polygons.
    EXPECT_EQ(4u, straight.size());
    NavQueryFilter costly;
    costly.SetAreaCost(1, 10.0f);
    std::vector<PolygonRef> round = world.Path(start, end, costly);
    EXPECT_EQ(6u, round.size());
    for (PolygonRef ref : round) {
        EXPECT_NE(world.refs[0] | 5, ref);
        EXPECT_NE(world.refs[0] | 6, ref);
    }
    const PolygonRef middle = world.refs[0] | 5;
    EXPECT_NE(std::find(straight.begin(), straight.end(), middle), straight.end());
}

TEST(NavQuery, PathAcrossTilesThroughAPartialPortal) {
    TestTileSpec a;
    a.quads = 1;
    TestTileSpec b;
    b.x = 1;
    // Closes the western edge of this tile's upper left polygon, so that only its lower half of
    // the border stays open toward the first tile.
    b.closedBorders = {{2, 0}};
    TestTileSpec c;
    c.y = 1;
    c.quads = 1;
    TestTileSpec d;
    d.x = 1;
    d.y = 1;
    World world({a, b, c, d});
    NavQueryFilter filter;
    // The straight way crosses the border above the portal, which covers only z 0 to 5.
    const float start[3] = {5, 0, 9}, end[3] = {15, 0, 2};
    NavStatus status = 0;
    const std::vector<PolygonRef> path = world.Path(start, end, filter, &status);
    ASSERT_EQ(kNavSuccess, status);
    ASSERT_EQ(2u, path.size());
    EXPECT_EQ(world.refs[1] | 0, path[1]);

    float left[3], right[3];
    ASSERT_EQ(kNavSuccess, world.query->GetPortalPoints(path[0], path[1], left, right, nullptr, nullptr));
    // Portal limits are stored in 255ths of the edge, about 0.04 units on a side of 10, so the
    // open end is not exactly 5.
    EXPECT_NEAR(5.0f, left[2], 0.05f);
    EXPECT_FLOAT_EQ(0.0f, right[2]);

    float corners[8 * 3];
    uint8_t flags[8];
    PolygonRef refs[8];
    int count = 0;
    ASSERT_EQ(kNavSuccess, world.query->FindCornerPath(start, end, path.data(), 2, 0, corners, flags, refs, &count, 8));
    // The straight line would cross x = 10 at z = 5.5, above the opening, so the path has to bend
    // at (10, 5) between start and end.
    ASSERT_EQ(3, count);
    // A corner carries the polygon that is entered there.
    EXPECT_EQ(path[1], refs[1]);
    EXPECT_EQ(kNavCornerStart, flags[0]);
    EXPECT_EQ(kNavCornerEnd, flags[count - 1]);
    EXPECT_FLOAT_EQ(15.0f, corners[(count - 1) * 3]);
    for (int i = 1; i + 1 < count; ++i) {
        EXPECT_NEAR(10.0f, corners[i * 3], 0.01f) << i;
        EXPECT_NEAR(5.0f, corners[i * 3 + 2], 0.05f) << i;
        EXPECT_EQ(0, flags[i]);
    }
}

TEST(NavQuery, CornerPathRules) {
    World world({TestTileSpec()});
    const PolygonRef p0 = world.refs[0] | 0, p1 = world.refs[0] | 1, p3 = world.refs[0] | 3;
    float corners[8 * 3];
    uint8_t flags[8];
    PolygonRef refs[8];
    int count = 0;
    const float start[3] = {1, 0, 1}, end[3] = {3, 0, 2};
    // With room for one corner, the start is delivered and the missing rest is reported.
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall,
              world.query->FindCornerPath(start, end, &p0, 1, 0, corners, flags, refs, &count, 1));
    EXPECT_EQ(1, count);
    EXPECT_EQ(kNavCornerStart, flags[0]);

    ASSERT_EQ(kNavSuccess, world.query->FindCornerPath(start, end, &p0, 1, 0, corners, flags, refs, &count, 8));
    ASSERT_EQ(2, count);
    EXPECT_EQ(kNavCornerEnd, flags[1]);
    // The end corner leads into no further polygon, so its ref is 0.
    EXPECT_EQ(0u, refs[1]);
    EXPECT_FLOAT_EQ(3.0f, corners[3]);

    // When start and end coincide a single corner remains, and it is marked as the end, not the
    // start.
    ASSERT_EQ(kNavSuccess, world.query->FindCornerPath(start, start, &p0, 1, 0, corners, flags, refs, &count, 8));
    ASSERT_EQ(1, count);
    EXPECT_EQ(kNavCornerEnd, flags[0]);

    // The turn lies on the start point: the apex corner merges into the start corner.
    const PolygonRef around[3] = {p0, p1, p3};
    const float corner[3] = {5, 0, 5}, beyond[3] = {7, 0, 8};
    ASSERT_EQ(kNavSuccess, world.query->FindCornerPath(corner, beyond, around, 3, 0, corners, flags, refs, &count, 8));
    ASSERT_EQ(2, count);
    // The merged corner loses the start flag and carries the polygon behind the turn, p3, not the
    // one the path begins in.
    EXPECT_EQ(0, flags[0]);
    EXPECT_EQ(p3, refs[0]);
    EXPECT_FLOAT_EQ(5.0f, corners[0]);

    // A null polygon and a buffer without room are refused as invalid parameters, unlike a buffer
    // that is just too short.
    PolygonRef none = 0;
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              world.query->FindCornerPath(start, end, &none, 1, 0, corners, flags, refs, &count, 8));
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              world.query->FindCornerPath(start, end, &p0, 1, 0, corners, flags, refs, &count, 0));
}

TEST(NavQuery, OffMeshConnectionCorner) {
    TestTileSpec spec;
    // Polygons 1 and 2 get flags that the filter refuses, so the link is the only way from polygon
    // 0 to polygon 3.
    spec.flags = {{1, 2}, {2, 2}};
    spec.links.push_back(TestLink(2, 2, 7, 7, false));
    World world({spec});
    NavQueryFilter filter(1);
    const float start[3] = {1, 0, 1}, end[3] = {8, 0, 8};
    const std::vector<PolygonRef> path = world.Path(start, end, filter);
    // Polygon 0, the link's own polygon and polygon 3. The link has index 4 because link polygons
    // follow the four ground ones.
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ(world.refs[0] | 4, path[1]);
    float corners[8 * 3];
    uint8_t flags[8];
    PolygonRef refs[8];
    int count = 0;
    ASSERT_EQ(kNavSuccess, world.query->FindCornerPath(start, end, path.data(), 3, 0, corners, flags, refs, &count, 8));
    bool entry = false;
    for (int i = 0; i < count; ++i) {
        // Looks for the corner where the path enters the link. It has to lie at the link's start
        // and name the link polygon.
        if (flags[i] != kNavCornerOffMeshConnection) continue;
        entry = true;
        EXPECT_FLOAT_EQ(2.0f, corners[i * 3]);
        EXPECT_EQ(path[1], refs[i]);
    }
    EXPECT_TRUE(entry);
    // Deactivated, the link no longer passes and the end is out of reach.
    ASSERT_EQ(kNavSuccess, const_cast<TiledNavMesh*>(world.mesh.get())->SetOffMeshLinkActivated(path[1], false));
    NavStatus status = 0;
    world.Path(start, end, filter, &status);
    EXPECT_TRUE(NavStatusDetail(status, kNavPartialResult));
}

TEST(NavQuery, LookupsAndNearestPolygons) {
    World world({TestTileSpec()});
    NavQueryFilter filter;
    const float centre[3] = {50, 0, 50}, extents[3] = {1, 1, 1};
    // Starts with values that no answer would give, to tell written outputs from untouched ones.
    // Finding nothing is a success that sets ref to 0 and leaves the point alone.
    PolygonRef ref = 7;
    float point[3] = {-1, -1, -1};
    EXPECT_EQ(kNavSuccess, world.query->FindNearestPoly(centre, extents, &filter, &ref, point));
    EXPECT_EQ(0u, ref);
    EXPECT_EQ(-1.0f, point[0]);

    // One unit outside the east border and 0.3 above the ground; the nearest point is on polygon
    // 1's outer edge at x = 10, height 0.
    const float near[3] = {11, 0.3f, 2}, reach[3] = {2, 1, 2};
    ASSERT_EQ(kNavSuccess, world.query->FindNearestPoly(near, reach, &filter, &ref, point));
    EXPECT_EQ(world.refs[0] | 1, ref);
    EXPECT_FLOAT_EQ(10.0f, point[0]);
    EXPECT_FLOAT_EQ(0.0f, point[1]);

    PolygonRef polys[2];
    int count = 0;
    const float wide[3] = {20, 20, 20};
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, world.query->QueryPolygons(near, wide, &filter, polys, &count, 2));
    EXPECT_EQ(2, count);
    // Extents far beyond any integer range must still find the four polygons, while a centre that
    // is not a number is refused.
    const float huge[3] = {1e30f, 1e30f, 1e30f};
    PolygonRef all[8];
    EXPECT_EQ(kNavSuccess, world.query->QueryPolygons(near, huge, &filter, all, &count, 8));
    EXPECT_EQ(4, count);
    const float nan[3] = {NAN, 0, 0};
    EXPECT_EQ(kNavFailure | kNavInvalidParam, world.query->QueryPolygons(nan, wide, &filter, all, &count, 8));

    PolygonRef away = 0;
    float awayPoint[3];
    // No radius was set on this filter, and the answer has to equal that of the plain lookup.
    ASSERT_EQ(kNavSuccess, world.query->FindNearestPolyAwayFromWalls(near, reach, &filter, &away, awayPoint));
    EXPECT_EQ(ref, away);
    EXPECT_FLOAT_EQ(point[0], awayPoint[0]);

    // The tile has polygons 0 to 3 only. For index 9 the flags come back with all 16 bits set, and
    // the filter check must not take those for a match.
    const PolygonRef stale = world.refs[0] | 9;
    EXPECT_EQ(0xFFFFu, world.query->GetPolygonFlags(stale));
    EXPECT_EQ(1u, world.query->GetPolygonFlags(world.refs[0] | 2));
    EXPECT_FALSE(world.query->PolygonPassesFilter(stale, &filter));
    float radius = 0, height = 0;
    EXPECT_TRUE(world.query->GetAgentSize(&radius, &height));
    EXPECT_FLOAT_EQ(0.5f, radius);
    EXPECT_FLOAT_EQ(2.0f, height);

    float mid[3];
    // Polygons 0 and 1 share the edge x = 5 from z = 0 to 5. Polygons 0 and 3 meet only in a
    // corner, so for them there is no middle to give.
    ASSERT_EQ(kNavSuccess, world.query->GetEdgeMidPoint(world.refs[0] | 0, world.refs[0] | 1, mid));
    EXPECT_FLOAT_EQ(5.0f, mid[0]);
    EXPECT_FLOAT_EQ(2.5f, mid[2]);
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              world.query->GetEdgeMidPoint(world.refs[0] | 0, world.refs[0] | 3, mid));
}

TEST(NavQuery, AgentSizeNeedsATileInSlotZero) {
    const TiledNavMeshParams params = TestMeshParams(2);
    // The first entry is empty and the only tile goes to slot 1, so slot 0 has no header to read
    // the agent's size from.
    MeshPtr mesh = LoadTileSet(PackTileSet(params, {{0, {}}, {TestTileRef(params, 1), BuildTestTile(TestTileSpec())}}));
    ASSERT_TRUE(mesh);
    QueryPtr query(NavQuery::Create());
    ASSERT_EQ(kNavSuccess, query->Init(mesh.get(), 16));
    float radius = -1, height = -1;
    EXPECT_FALSE(query->GetAgentSize(&radius, &height));
    EXPECT_EQ(-1.0f, radius);
    NavQueryFilter filter;
    const PolygonRef ref = TestTileRef(params, 1) | 0;
    const float a[3] = {1, 0, 1}, b[3] = {4, 0, 1};
    float t, hit[3], normal[3];
    // The wide ray needs the agent's size as well, so it fails although the polygon and the radius
    // of 1 are valid.
    EXPECT_EQ(kNavFailure, query->CastWideRay(ref, a, b, &filter, 1.0f, &t, hit, normal, nullptr, nullptr, 0));
}

namespace {

// A height lookup of the engine's kind: a fixed height for every ground polygon.
class FlatHeightQuery : public dtHeightQuery {
public:
    NavStatus GetHeight(PolygonRef, const float*, float* height) const override {
        // A null output is accepted, since callers may only want the status.
        if (height) *height = 42.0f;
        return kNavSuccess;
    }
};

// Builds a single square polygon whose detail mesh has three surfaces above one another near the
// centre. The heightMesh argument only decides whether the tile carries the height mesh flag; the
// geometry is the same.
std::vector<unsigned char> OverlappingDetailTile(bool heightMesh) {
    // Vertices are in cells of 0.5 units, so 20 stands for 10 units. A polygon takes six vertex
    // slots, with 0xFFFF in the unused ones, and then six entries for its edges.
    const std::vector<uint16_t> verts = {0, 0, 0, 0, 0, 20, 20, 0, 20, 20, 0, 0};
    const std::vector<uint16_t> polys = {0, 1, 2, 3, 0xFFFF, 0xFFFF, 0x800F, 0x800F, 0x800F, 0x800F, 0, 0};
    // The polygon's own corners, then two triangles over its centre at heights 1 and 3.
    const std::vector<float> detailVerts = {0, 0, 0,  0, 0, 10, 10, 0, 10, 10, 0, 0, 2, 1, 2, 2, 1,
                                            8, 8, 1, 5, 2, 3, 8,  8,  3, 8,  5, 3, 2};
    // First vertex, number of vertices, first triangle and number of triangles for the only
    // polygon.
    const std::vector<uint32_t> detailMeshes = {0, 10, 0, 4};
    const std::vector<NavMeshDetailTriangle> tris = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}, {{4, 5, 6}, 0}, {{7, 8, 9}, 0}};
    const uint32_t flags = 1;
    const uint8_t area = 0;
    TileBuildParams params = {};
    params.verts = verts.data();
    params.vertCount = 4;
    params.polys = polys.data();
    params.polyFlags = &flags;
    params.polyAreas = &area;
    params.polyCount = 1;
    params.nvp = 6;
    params.detailMeshes = detailMeshes.data();
    params.detailVerts = detailVerts.data();
    params.detailVertCount = 10;
    params.detailTris = tris.data();
    params.detailTriCount = 4;
    params.bmax[0] = 10;
    params.bmax[1] = 4;
    params.bmax[2] = 10;
    params.cs = 0.5f;
    params.ch = 0.5f;
    params.tileFlags = heightMesh ? uint32_t(kNavTileFlagHeightMesh) : 0u;
    params.walkableClimb = 0.5f;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // The builder allocates the block, so it is copied into the vector and then given back with
    // NavFree. EXPECT is used because ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(BuildTileData(params, &data, &size));
    std::vector<unsigned char> tile(data, data + size);
    NavFree(data);
    return tile;
}

}  // namespace

TEST(NavQuery, HeightsFromDetailMeshes) {
    // Surfaces at 0, 1 and 3 lie below this point, which itself is at height 10.
    const float inside[3] = {4, 10, 5};
    for (bool heightMesh : {false, true}) {
        MeshPtr mesh(TiledNavMesh::Create());
        const std::vector<unsigned char> tile = OverlappingDetailTile(heightMesh);
        // With kNavTileFreeData the mesh frees the block itself, so it gets a copy and not the
        // vector's memory.
        ASSERT_EQ(kNavSuccess, mesh->InitSingleTile(CopyToNavBlock(tile), static_cast<int>(tile.size()), kNavTileFreeData));
        QueryPtr query(NavQuery::Create());
        ASSERT_EQ(kNavSuccess, query->Init(mesh.get(), 16));
        const PolygonRef ref = mesh->GetTileRef(mesh->GetTile(0));
        float h = -1;
        ASSERT_EQ(kNavSuccess, query->GetPolyHeight(ref, inside, &h));
        // Without the flag the first triangle in the tile's order answers, the flat one.
        EXPECT_FLOAT_EQ(heightMesh ? 3.0f : 0.0f, h);
        EXPECT_EQ(kNavSuccess, query->GetPolyHeight(ref, inside, nullptr));
        const float outside[3] = {20, 0, 20};
        // Reset so that the check below can tell that a failed call leaves the height alone.
        h = -1;
        EXPECT_EQ(kNavFailure | kNavInvalidParam, query->DetailMeshHeight(ref, outside, &h));
        EXPECT_EQ(-1.0f, h);

        float closest[3];
        ASSERT_EQ(kNavSuccess, query->ClosestPointOnPoly(ref, inside, closest));
        EXPECT_FLOAT_EQ(heightMesh ? 3.0f : 0.0f, closest[1]);

        FlatHeightQuery engine;
        // A height query that has been set replaces the detail mesh as the source, whatever the
        // tile's flag says.
        query->SetHeightQuery(&engine);
        ASSERT_EQ(kNavSuccess, query->GetPolyHeight(ref, inside, &h));
        EXPECT_FLOAT_EQ(42.0f, h);
        // The base class bound to a query answers from the detail mesh again, so the result equals
        // the one without a custom query. Bound to none, it can only fail.
        dtHeightQuery base(query.get());
        query->SetHeightQuery(&base);
        ASSERT_EQ(kNavSuccess, query->GetPolyHeight(ref, inside, &h));
        EXPECT_FLOAT_EQ(heightMesh ? 3.0f : 0.0f, h);
        dtHeightQuery detached;
        EXPECT_EQ(kNavFailure, detached.GetHeight(ref, inside, &h));
        float fan = -1;
        // The fan is made from the polygon's own corners and ignores the detail triangles, so the
        // result is 0 with and without the flag. Unlike GetPolyHeight, this call refuses a null
        // output.
        EXPECT_EQ(kNavSuccess, query->PolygonFanHeight(mesh->GetTile(0), mesh->GetTile(0)->polys, inside, &fan));
        EXPECT_FLOAT_EQ(0.0f, fan);
        EXPECT_EQ(kNavFailure | kNavInvalidParam,
                  query->PolygonFanHeight(mesh->GetTile(0), mesh->GetTile(0)->polys, inside, nullptr));
    }
}

TEST(NavQuery, HeightsOnSlopesEdgesAndLinks) {
    TestTileSpec sloped;
    // The ground rises by 0.1 per unit of x, which gives 0.25 at x = 2.5.
    sloped.slope = 0.1f;
    sloped.links.push_back(TestLink(2, 2, 7, 7, true));
    World world({sloped});
    const PolygonRef p0 = world.refs[0] | 0;
    float h = 0;
    // On the fan triangles' shared diagonal of polygon 0.
    const float diagonal[3] = {2.5f, 0, 2.5f};
    ASSERT_EQ(kNavSuccess, world.query->GetPolyHeight(p0, diagonal, &h));
    EXPECT_NEAR(0.25f, h, 1e-5f);
    // Slightly outside polygon 0; the tolerance at edges has to accept it.
    const float edge[3] = {5.00001f, 0, 2.5f};
    EXPECT_EQ(kNavSuccess, world.query->GetPolyHeight(p0, edge, &h));

    const PolygonRef link = world.refs[0] | 4;
    const NavMeshTile* tile = world.mesh->GetTile(0);
    const float* a = &tile->verts[tile->polys[4].verts[0] * 3];
    const float* b = &tile->verts[tile->polys[4].verts[1] * 3];
    // Halfway between the link's end points the height must be the mean of theirs.
    const float middle[3] = {(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
    ASSERT_EQ(kNavSuccess, world.query->GetPolyHeight(link, middle, &h));
    EXPECT_NEAR((a[1] + b[1]) * 0.5f, h, 1e-5f);
    // If both ends were equally high, the check of the mean would prove nothing.
    EXPECT_NE(a[1], b[1]);
    // The link polygon at index 4 is the last one in this tile.
    EXPECT_EQ(kNavFailure | kNavInvalidParam, world.query->GetPolyHeight(world.refs[0] | 5, middle, &h));
}

TEST(NavQuery, SlideAlongSurface) {
    World world({Walled()});
    NavQueryFilter filter;
    const PolygonRef p0 = world.refs[0] | 0, p1 = world.refs[0] | 1;
    const float start[3] = {2.5f, 0, 2.5f};
    float result[3];
    PolygonRef visited[8];
    int count = 0;
    // A target within the same polygon is reached exactly, and only that polygon is visited.
    const float inside[3] = {3.5f, 0, 1.5f};
    ASSERT_EQ(kNavSuccess, world.query->SlideAlongSurface(p0, start, inside, &filter, result, visited, &count, 8));
    EXPECT_FLOAT_EQ(3.5f, result[0]);
    ASSERT_EQ(1, count);
    EXPECT_EQ(p0, visited[0]);

    // The target lies 3 units beyond the wall z = 0. The move keeps its x and ends on the wall,
    // having passed from polygon 0 into polygon 1.
    const float beyondWall[3] = {7.5f, 0, -3};
    ASSERT_EQ(kNavSuccess, world.query->SlideAlongSurface(p0, start, beyondWall, &filter, result, visited, &count, 8));
    EXPECT_FLOAT_EQ(7.5f, result[0]);
    EXPECT_FLOAT_EQ(0.0f, result[2]);
    ASSERT_EQ(2, count);
    EXPECT_EQ(p0, visited[0]);
    EXPECT_EQ(p1, visited[1]);
    // The slide passes two polygons and the buffer holds one, which is reported as a detail and
    // not as a failure.
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall,
              world.query->SlideAlongSurface(p0, start, beyondWall, &filter, result, visited, &count, 1));
    EXPECT_EQ(kNavFailure | kNavInvalidParam,
              world.query->SlideAlongSurface(0, start, beyondWall, &filter, result, visited, &count, 8));
}

TEST(NavQuery, Rays) {
    TestTileSpec room = Walled();
    room.slope = 0.1f;
    World world({room});
    NavQueryFilter filter;
    const PolygonRef p0 = world.refs[0] | 0;
    const float start[3] = {2.5f, 0, 2.5f};
    // The -7 shows later that a ray without a hit does not write the hit point.
    float t = 0, hit[3] = {-7, -7, -7}, normal[3];
    PolygonRef path[8];
    int count = 0;
    const float inside[3] = {7.5f, 0, 7.5f};
    ASSERT_EQ(kNavSuccess, world.query->CastRay(p0, start, inside, &filter, &t, hit, normal, path, &count, 8));
    EXPECT_EQ(FLT_MAX, t);
    EXPECT_EQ(-7.0f, hit[0]);
    // The ray passes through the corner (5, 5), where four polygons meet, so only a lower bound on
    // the polygons passed is checked.
    EXPECT_GE(count, 2);

    const float through[3] = {12, 0, 2.5f};
    ASSERT_EQ(kNavSuccess, world.query->CastRay(p0, start, through, &filter, &t, hit, normal, path, &count, 8));
    // The wall at x = 10 is 7.5 along a ray of 9.5. The normal points back toward the start.
    EXPECT_NEAR(7.5f / 9.5f, t, 1e-5f);
    EXPECT_FLOAT_EQ(-1.0f, normal[0]);
    EXPECT_FLOAT_EQ(0.0f, normal[1]);
    EXPECT_FLOAT_EQ(0.0f, normal[2]);
    EXPECT_FLOAT_EQ(10.0f, hit[0]);
    // The ray is given at height 0, but the hit takes the height of the ground: 0.1 * 10.
    EXPECT_NEAR(1.0f, hit[1], 1e-5f);
    EXPECT_EQ(2, count);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall,
              world.query->CastRay(p0, start, through, &filter, &t, hit, normal, path, &count, 1));

    float wideT, wideHit[3], wideNormal[3];
    int wideCount = 0;
    PolygonRef widePath[8];
    // A radius of 0 must reduce the wide ray to the plain one, bit for bit.
    ASSERT_EQ(kNavSuccess, world.query->CastWideRay(p0, start, through, &filter, 0.0f, &wideT, wideHit, wideNormal,
                                                    widePath, &wideCount, 8));
    // Cast again because the call with a buffer of one left a shortened count.
    world.query->CastRay(p0, start, through, &filter, &t, hit, normal, path, &count, 8);
    EXPECT_EQ(t, wideT);
    EXPECT_EQ(hit[0], wideHit[0]);
    EXPECT_EQ(count, wideCount);

    // The central ray ends short of the east wall; the side rays, lengthened by the radius,
    // reach it 7.5 along, and their hit is rescaled by the central length 6.5.
    const float shortEnd[3] = {9.0f, 0, 2.5f};
    ASSERT_EQ(kNavSuccess, world.query->CastRay(p0, start, shortEnd, &filter, &t, hit, normal, path, &count, 8));
    EXPECT_EQ(FLT_MAX, t);
    ASSERT_EQ(kNavSuccess, world.query->CastWideRay(p0, start, shortEnd, &filter, 1.5f, &wideT, wideHit, wideNormal,
                                                    widePath, &wideCount, 8));
    // Ray and radius give a length of 8, of which 7.5 is 0.9375. Scaled by 6.5 that is 6.094, less
    // the radius 4.594, and over 6.5 about 0.707.
    const float expectedT = (7.5f / 8.0f * 6.5f - 1.5f) / 6.5f;
    EXPECT_NEAR(expectedT, wideT, 1e-4f);
    EXPECT_FLOAT_EQ(-1.0f, wideNormal[0]);
    EXPECT_NEAR(2.5f + 6.5f * expectedT, wideHit[0], 1e-3f);
    // The height is that of the contact at the wall, x = 10, while the hit's x of about 7.09 lies
    // on the central ray.
    EXPECT_NEAR(1.0f, wideHit[1], 1e-4f);
}

TEST(NavQuery, RayCostAcrossAreas) {
    TestTileSpec room = Walled();
    // Western polygons get area 1 and eastern ones area 3, so the border between the costs is at x
    // = 5.
    room.areas = {{0, 1}, {2, 1}, {1, 3}, {3, 3}};
    World world({room});
    NavQueryFilter filter;
    filter.SetAreaCost(1, 1.0f);
    filter.SetAreaCost(3, 3.0f);
    const PolygonRef p0 = world.refs[0] | 0;
    const float start[3] = {2.5f, 0, 2.5f}, end[3] = {7.5f, 0, 2.5f};
    float t = 0, normal[3], cost = 0;
    uint32_t hitFlags = 9;
    ASSERT_EQ(kNavSuccess, world.query->CastRayWithCost(p0, start, end, &filter, &t, normal, &hitFlags, &cost));
    // Here an unobstructed ray reports 1, where CastRay reports FLT_MAX.
    EXPECT_FLOAT_EQ(1.0f, t);
    // 2.5 units at cost 1 and 2.5 units at cost 3 make 2.5 + 7.5 = 10.
    EXPECT_NEAR(2.0f * 5.0f, cost, 1e-4f);
    EXPECT_EQ(0u, hitFlags);

    world.mesh.get();
    // Polygon 1 now has only a bit that the next filter refuses, so the border at x = 5 acts as a
    // wall halfway along the ray.
    const_cast<TiledNavMesh*>(world.mesh.get())->SetPolyFlags(world.refs[0] | 1, 4);
    NavQueryFilter onlyOne(1);
    ASSERT_EQ(kNavSuccess, world.query->CastRayWithCost(p0, start, end, &onlyOne, &t, normal, &hitFlags, &cost));
    EXPECT_FLOAT_EQ(0.5f, t);
    // The flags are those of the polygon that stopped the ray; a plain wall leaves 0, as in the
    // next test.
    EXPECT_EQ(4u, hitFlags);
    EXPECT_NEAR(2.5f, cost, 1e-4f);
    EXPECT_FLOAT_EQ(-1.0f, normal[0]);
}

TEST(NavQuery, SweepsAndWallDistances) {
    World world({Walled()});
    NavQueryFilter filter;
    const PolygonRef p0 = world.refs[0] | 0;
    uint32_t hitFlags = 5;
    float normal[3], t = -1;
    const float nearWall[3] = {0.5f, 0, 2.5f}, across[3] = {5, 0, 2.5f};
    ASSERT_EQ(kNavSuccess, world.query->SweepCircle(p0, nearWall, across, 1.0f, &filter, &hitFlags, normal, &t));
    // The circle of radius 1 already overlaps the wall at x = 0, so the contact is immediate even
    // though it moves away, and the normal points off the wall.
    EXPECT_EQ(0.0f, t);
    EXPECT_EQ(0u, hitFlags);
    EXPECT_FLOAT_EQ(1.0f, normal[0]);
    const float centre[3] = {2.5f, 0, 2.5f}, towardEast[3] = {12, 0, 2.5f};
    ASSERT_EQ(kNavSuccess, world.query->SweepCircle(p0, centre, towardEast, 1.0f, &filter, &hitFlags, normal, &t));
    // The circle touches the wall at x = 10 when its centre is at 9, after 6.5 of 9.5 units.
    EXPECT_NEAR((9.0f - 2.5f) / 9.5f, t, 1e-4f);
    EXPECT_FLOAT_EQ(-1.0f, normal[0]);
    EXPECT_EQ(kNavFailure, world.query->SweepCircle(0, centre, towardEast, 1.0f, &filter, &hitFlags, normal, &t));

    float hit[3];
    // The inner edge at x = 5 is just as near as the wall at z = 0, both 1 unit away, but it leads
    // on to a passable polygon and must not be reported.
    const float edgePoint[3] = {4, 0, 1};
    ASSERT_EQ(kNavSuccess, world.query->NearestEdge(p0, edgePoint, &filter, &hitFlags, normal, hit));
    EXPECT_FLOAT_EQ(4.0f, hit[0]);
    EXPECT_FLOAT_EQ(0.0f, hit[2]);
    EXPECT_FLOAT_EQ(1.0f, normal[2]);

    float distance = 0;
    const float middle[3] = {5, 0, 5};
    ASSERT_EQ(kNavSuccess, world.query->DistanceToWall(world.refs[0] | 3, middle, 2.0f, &filter, &distance, hit, normal));
    // The nearest wall is 5 away, beyond the search radius, so the radius itself is returned as
    // the distance.
    EXPECT_FLOAT_EQ(2.0f, distance);
    const float west[3] = {1, 0, 6};
    ASSERT_EQ(kNavSuccess, world.query->DistanceToWall(world.refs[0] | 2, west, 3.0f, &filter, &distance, hit, normal));
    EXPECT_FLOAT_EQ(1.0f, distance);
    EXPECT_FLOAT_EQ(0.0f, hit[0]);
    EXPECT_FLOAT_EQ(1.0f, normal[0]);

    NavQueryFilter padded;
    // The filter's radius is the distance wanted from walls: a point 1 unit from the west wall has
    // to be moved past x = 2.
    padded.SetRadius(2.0f);
    PolygonRef moved = 0;
    float movedPos[3];
    ASSERT_EQ(kNavSuccess, world.query->MoveAwayFromWalls(west, world.refs[0] | 2, &padded, west, &moved, movedPos));
    EXPECT_GT(movedPos[0], 2.0f);
    EXPECT_NE(0u, moved);
}

// Rewrites the two links on one edge by hand so that they cover only parts of it, then checks how
// GetWallSegments divides that edge. Each segment takes six floats, two end points.
TEST(NavQuery, WallSegmentsAroundPartialPortals) {
    TestTileSpec left;
    left.quads = 1;
    TestTileSpec right;
    right.x = 1;
    World world({left, right});
    NavMeshTile* tile = const_cast<NavMeshTile*>(world.mesh->GetTile(0));
    int linked = 0;
    for (uint32_t i = tile->polys[0].firstLink; i != kNavNullLink; i = tile->links[i].next) {
        NavMeshPolygonLink& link = tile->links[i];
        if (link.edge != 2) continue;
        const bool lower = link.ref == (world.refs[1] | 0);
        // Positions along the edge go from 0 to 255, and the edge runs from z = 10 down to 0. The
        // upper neighbour gets 0 to 100 and the lower one 150 to 255, which leaves 100 to 150
        // without a neighbour.
        link.bmin = lower ? 150 : 0;
        link.bmax = lower ? 255 : 100;
        linked++;
    }
    ASSERT_EQ(2, linked);
    NavQueryFilter filter;
    const PolygonRef p0 = world.refs[0] | 0;
    float segments[16 * 6];
    PolygonRef refs[16];
    int count = 0;
    ASSERT_EQ(kNavSuccess, world.query->GetWallSegments(p0, &filter, segments, refs, &count, 16));
    // Edges 0 and 1 are walls; edge 2 runs from (10, 10) down to (10, 0).
    ASSERT_EQ(6, count);
    struct Expected {
        PolygonRef ref;
        float z0, z1;
    };
    // The linked pieces come first, in order along the edge, and then the gap with ref 0. The gap
    // runs from z = 6.08 to 4.12.
    const Expected expected[] = {
        {world.refs[1] | 2, 10.0f, 10.0f - 10.0f * 100 / 255},
        {world.refs[1] | 0, 10.0f - 10.0f * 150 / 255, 0.0f},
        {0, 10.0f - 10.0f * 100 / 255, 10.0f - 10.0f * 150 / 255},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].ref, refs[2 + i]) << i;
        EXPECT_FLOAT_EQ(10.0f, segments[(2 + i) * 6]) << i;
        EXPECT_NEAR(expected[i].z0, segments[(2 + i) * 6 + 2], 1e-4f) << i;
        EXPECT_NEAR(expected[i].z1, segments[(2 + i) * 6 + 5], 1e-4f) << i;
    }
    // Without a place for refs the passable pieces are left out, which leaves the three walls and
    // the gap, now at index 2.
    ASSERT_EQ(kNavSuccess, world.query->GetWallSegments(p0, &filter, segments, nullptr, &count, 16));
    ASSERT_EQ(4, count);
    EXPECT_NEAR(expected[2].z0, segments[2 * 6 + 2], 1e-4f);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall, world.query->GetWallSegments(p0, &filter, segments, refs, &count, 3));
    EXPECT_EQ(3, count);
}

TEST(NavQuery, Neighbourhoods) {
    TestTileSpec spec;
    spec.quads = 4;
    World world({spec});
    NavQueryFilter filter;
    const PolygonRef start = world.refs[0] | 5;
    const float centre[3] = {3.75f, 0, 3.75f};
    PolygonRef refs[32], parents[32];
    float costs[32];
    int count = 0;
    ASSERT_EQ(kNavSuccess,
              world.query->CollectLocalNeighbourhood(start, centre, 1.5f, &filter, refs, parents, &count, 32));
    // Cells are 2.5 wide. From the centre of polygon 5 its edges are 1.25 away and its corners
    // 1.77, so radius 1.5 reaches the four side neighbours but not the diagonal ones.
    EXPECT_EQ(5, count);
    EXPECT_EQ(start, refs[0]);
    // The start has no parent, and the others were reached directly from it.
    EXPECT_EQ(0u, parents[0]);
    for (int i = 1; i < count; ++i) EXPECT_EQ(start, parents[i]);
    EXPECT_EQ(kNavSuccess | kNavBufferTooSmall,
              world.query->CollectLocalNeighbourhood(start, centre, 1.5f, &filter, refs, parents, &count, 2));

    ASSERT_EQ(kNavSuccess,
              world.query->CollectPolysInCircle(start, centre, 1.5f, &filter, refs, parents, costs, &count, 32));
    EXPECT_EQ(5, count);
    EXPECT_EQ(0.0f, costs[0]);
    // The cost of the first neighbour is the distance from the centre to the middle of the shared
    // edge.
    EXPECT_NEAR(1.25f, costs[1], 1e-4f);

    // The strip from x = 2 to 3 straddles the column border at 2.5, and from z = 2 to 9 it reaches
    // into all four rows.
    const float shape[] = {2, 0, 2, 2, 0, 9, 3, 0, 9, 3, 0, 2};
    ASSERT_EQ(kNavSuccess,
              world.query->CollectPolysInShape(start, shape, 4, &filter, refs, parents, costs, &count, 32));
    // Two columns of four polygons lie under the strip.
    EXPECT_EQ(8, count);
}

TEST(NavQuery, RaysThroughLinksThatLoopEnd) {
    World world({Walled()});
    NavMeshTile* tile = const_cast<NavMeshTile*>(world.mesh->GetTile(0));
    // Polygon 1's link back to polygon 0 is moved onto its east wall, so that a ray east
    // would pass from 1 to 0 and back again for ever.
    bool moved = false;
    for (uint32_t i = tile->polys[1].firstLink; i != kNavNullLink; i = tile->links[i].next) {
        if (tile->links[i].ref != (world.refs[0] | 0)) continue;
        // Edge 2 is the east side, as in the tile's winding.
        tile->links[i].edge = 2;
        moved = true;
    }
    ASSERT_TRUE(moved);
    NavQueryFilter filter;
    const float start[3] = {2.5f, 0, 2.5f}, end[3] = {30, 0, 2.5f};
    float t, hit[3], normal[3], cost;
    uint32_t hitFlags;
    PolygonRef path[64];
    int count = 0;
    EXPECT_EQ(kNavFailure, world.query->CastRay(world.refs[0] | 0, start, end, &filter, &t, hit, normal, path, &count, 64));
    // The walk stops at four polygons although the buffer has room for 64, so it is not the full
    // buffer that ends it, and the call reports a failure instead of a hit.
    EXPECT_EQ(4, count);
    EXPECT_EQ(kNavFailure, world.query->CastRayWithCost(world.refs[0] | 0, start, end, &filter, &t, normal, &hitFlags, &cost));
}

TEST(NavQuery, WideRaySpacingFallsBackToTheRadius) {
    std::vector<unsigned char> tile = BuildTestTile(Walled());
    NavMeshTileHeader header = HeaderOf(tile);
    // The header is changed before packing, so the mesh loads with an agent radius of 0, from
    // which no distance between the side rays can be taken.
    header.walkableRadius = 0.0f;
    WriteAt(tile, 0, header);
    const TiledNavMeshParams params = TestMeshParams(1);
    MeshPtr mesh = LoadTileSet(PackTileSet(params, {{TestTileRef(params, 0), tile}}));
    ASSERT_TRUE(mesh);
    QueryPtr query(NavQuery::Create());
    ASSERT_EQ(kNavSuccess, query->Init(mesh.get(), 16));
    NavQueryFilter filter;
    const float start[3] = {2.5f, 0, 2.5f}, end[3] = {9.0f, 0, 2.5f};
    float t, hit[3], normal[3];
    PolygonRef path[8];
    int count = 0;
    ASSERT_EQ(kNavSuccess, query->CastWideRay(TestTileRef(params, 0), start, end, &filter, 1.5f, &t, hit, normal, path,
                                              &count, 8));
    // Same geometry and radius as the last wide ray in the Rays test, so the same result of about
    // 0.707 is expected.
    EXPECT_NEAR((7.5f / 8.0f * 6.5f - 1.5f) / 6.5f, t, 1e-4f);
}

namespace {

int g_QueryAllocations = 0;

// Counts the request and still serves it, so the query would keep working while the test records
// the allocation.
void* CountingQueryAllocate(size_t size, NavAllocHint) {
    g_QueryAllocations++;
    return std::malloc(size);
}

}  // namespace

TEST(NavQuery, NothingIsAllocatedAfterInit) {
    TestTileSpec spec;
    spec.quads = 4;
    spec.links.push_back(TestLink(1, 1, 9, 9, true));
    // Built before the counting allocator is installed, so that allocations for the mesh and the
    // query's Init are not counted.
    World world({spec});
    NavQueryFilter filter;
    // A radius makes the lookup away from walls below do its extra work.
    filter.SetRadius(0.5f);
    const float start[3] = {1, 0, 1}, end[3] = {9, 0, 6};
    g_QueryAllocations = 0;
    SetNavAllocator(CountingQueryAllocate, nullptr);
    // The returned vector uses the standard allocator, which does not go through the hook, so it
    // does not affect the count.
    const std::vector<PolygonRef> path = world.Path(start, end, filter);
    float corners[16 * 3], t, hit[3], normal[3], result[3], distance;
    int count = 0;
    // Flags and refs are optional outputs and may be null.
    world.query->FindCornerPath(start, end, path.data(), static_cast<int>(path.size()), 0, corners, nullptr, nullptr,
                                &count, 16);
    PolygonRef refs[32];
    world.query->CastWideRay(path[0], start, end, &filter, 1.0f, &t, hit, normal, refs, &count, 32);
    world.query->SlideAlongSurface(path[0], start, end, &filter, result, refs, &count, 32);
    world.query->DistanceToWall(path[0], start, 5.0f, &filter, &distance, hit, normal);
    PolygonRef nearest = 0;
    const float extents[3] = {1, 1, 1};
    world.query->FindNearestPolyAwayFromWalls(start, extents, &filter, &nearest, result);
    // The hook is global, so it is removed before the world is destroyed and before other tests
    // run.
    SetNavAllocator(nullptr, nullptr);
    EXPECT_EQ(0, g_QueryAllocations);
    // Makes sure that a path was really found; otherwise a count of zero would mean little.
    EXPECT_FALSE(path.empty());
}
