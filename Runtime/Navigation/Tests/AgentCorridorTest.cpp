/*
 * Checks the polygon path that leads an agent from its position to its target, on small meshes
 * built for each test. The merge functions run on plain id lists; the other tests lay a path
 * through Follow, CorridorWalk or direct calls, then move an end or shorten the path and compare
 * the path, end points or corners with values known from the tile layout. Init comes before Reset,
 * and Reset before SetCorridor, throughout.
 */
#include "Runtime/Navigation/AgentCorridor.h"

#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavAllocationCounter.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/Tests/NavTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

typedef std::vector<PolygonRef> Refs;
// Takes the path buffer, its length and capacity, then the visited polygons and their count; edits
// the path in place and returns its new length.
typedef int (*MergeFunction)(PolygonRef*, int, int, const PolygonRef*, int);

struct MergeCase {
    const char* name;
    MergeFunction merge;
    Refs path;
    Refs visited;
    int capacity;
    Refs expected;
};

// Four linked tiles along x: a corridor 40 long and 10 wide, walls on both long sides, the
// detail mesh raising each polygon's centre.
std::vector<TestTileSpec> Corridor(int quads = 2) {
    std::vector<TestTileSpec> specs;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        spec.x = i;
        spec.quads = quads;
        spec.detail = true;
        spec.detailRaise = 0.75f;
        specs.push_back(spec);
    }
    return specs;
}

// One tile whose polygons 1 and 2 the filter of flags 1 rejects, so the only way from
// polygon 0 to polygon 3 is the link (polygon 4) from (2, 2) to (7, 7).
TestTileSpec LinkedTile(bool bidirectional) {
    TestTileSpec spec;
    // Each pair is a polygon and its flags; 2 has no bit in common with a filter of 1.
    spec.flags = {{1, 2}, {2, 2}};
    spec.links.push_back(TestLink(2, 2, 7, 7, bidirectional));
    return spec;
}

Vector3f V(float x, float y, float z) { return Vector3f(x, y, z); }

Refs PathOf(const AgentCorridor& corridor) {
    return Refs(corridor.GetPath(), corridor.GetPath() + corridor.GetPathCount());
}

// A corridor of the given capacity standing at start on path[0], following path to end.
bool Follow(AgentCorridor& corridor, const TestWorld& world, const Refs& path, const Vector3f& start,
            const Vector3f& end, int capacity) {
    // The empty check must come first, because path[0] is read below.
    if (path.empty() || !corridor.Init(world.mesh.get(), capacity)) return false;
    // Reset puts both position and target at start with a path of one polygon; SetCorridor then
    // replaces the target and the path, so the two calls cannot be swapped.
    corridor.Reset(path[0], start);
    corridor.SetCorridor(end, path.data(), static_cast<int>(path.size()), false);
    return true;
}

// An agent at (1, 0, 5) on the corridor tiles, following the path to (39, 0, 5).
struct CorridorWalk {
    // The corridor is given a pointer to this world's mesh, so world is declared before it and
    // destroyed after it.
    TestWorld world;
    NavQueryFilter filter;
    Refs path;
    AgentCorridor corridor;

    explicit CorridorWalk(int quads = 2) : world(Corridor(quads)) {
        const float start[3] = {1, 0, 5}, end[3] = {39, 0, 5};
        path = world.Path(start, end, filter);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(Follow(corridor, world, path, Vector3f(start), Vector3f(end), 256));
    }
};

}  // namespace

TEST(AgentCorridor, Merges) {
    // The visited list runs from the old end polygon to the new one. When the start moves, it is
    // put in front in reverse, back to the polygon it shares with the path: {1, 7, 8} before {1,
    // 2, 3, 4} makes 8, 7, 1, 2, 3, 4, and a capacity of 4 keeps 8, 7, 1, 2. A moved end appends
    // it in order, and a shortcut replaces the path up to the shared polygon. With nothing shared,
    // the path stays as it was.
    const MergeCase cases[] = {
        {"start moved on", MergeCorridorStartMoved, {1, 2, 3, 4}, {1, 2}, 8, {2, 3, 4}},
        {"start moved off the path", MergeCorridorStartMoved, {2, 3, 4}, {2, 9}, 8, {9, 2, 3, 4}},
        {"start moved, nothing shared", MergeCorridorStartMoved, {1, 2, 3}, {7, 8}, 8, {1, 2, 3}},
        {"start moved, cut at capacity", MergeCorridorStartMoved, {1, 2, 3, 4}, {1, 7, 8}, 4, {8, 7, 1, 2}},
        {"end moved on", MergeCorridorEndMoved, {1, 2, 3}, {3, 5, 6}, 8, {1, 2, 3, 5, 6}},
        {"end moved back", MergeCorridorEndMoved, {1, 2, 3}, {3, 2}, 8, {1, 2}},
        {"end moved, nothing shared", MergeCorridorEndMoved, {1, 2, 3}, {7, 8}, 8, {1, 2, 3}},
        {"end moved, cut at capacity", MergeCorridorEndMoved, {1, 2, 3}, {3, 5, 6}, 4, {1, 2, 3, 5}},
        {"shortcut", MergeCorridorStartShortcut, {1, 2, 3, 4, 5}, {1, 9, 4}, 8, {1, 9, 4, 5}},
        {"shortcut at its first polygon", MergeCorridorStartShortcut, {1, 2, 3}, {3, 7}, 8, {1, 2, 3}},
        {"shortcut, nothing shared", MergeCorridorStartShortcut, {1, 2, 3}, {7, 8}, 8, {1, 2, 3}},
        {"shortcut, cut at capacity", MergeCorridorStartShortcut, {1, 2, 3, 4, 5}, {1, 6, 7, 8, 9, 4}, 6,
         {1, 6, 7, 8, 9, 4}},
    };
    for (const MergeCase& c : cases) {
        Refs path = c.path;
        // The merge may write up to the capacity, so the buffer is that long. The filler is in no
        // expected list, so a count that takes in unwritten slots fails the comparison.
        path.resize(c.capacity, 0xDEADu);
        const int count = c.merge(path.data(), static_cast<int>(c.path.size()), c.capacity, c.visited.data(),
                                  static_cast<int>(c.visited.size()));
        // Checked before the resize below, which would turn a negative count into a huge size.
        ASSERT_GE(count, 0) << c.name;
        ASSERT_LE(count, c.capacity) << c.name;
        path.resize(count);
        EXPECT_EQ(c.expected, path) << c.name;
    }
}

TEST(AgentCorridor, InitResetAndJump) {
    TestWorld world({TestTileSpec()});
    AgentCorridor corridor;
    ASSERT_TRUE(corridor.Init(world.mesh.get(), 4));
    EXPECT_EQ(world.mesh->GetChangeCounter(), corridor.GetMeshStamp());
    EXPECT_EQ(0, corridor.GetPathCount());
    // A tile's reference combined with a polygon's index gives that polygon's reference.
    const PolygonRef p0 = world.refs[0] | 0, p3 = world.refs[0] | 3;
    corridor.Reset(p0, V(1, 0, 1));
    EXPECT_EQ(Refs({p0}), PathOf(corridor));
    EXPECT_FLOAT_EQ(1.0f, corridor.GetTarget().x);
    // The last three entries are the same, so the cut from five to four still leaves p3 at the
    // end, where JumpToTarget expects the target to be.
    const PolygonRef path[] = {p0, world.refs[0] | 1, p3, p3, p3};
    corridor.SetCorridor(V(8, 0, 8), path, 5, true);
    EXPECT_EQ(4, corridor.GetPathCount());  // cut at the capacity
    EXPECT_TRUE(corridor.IsValid() && corridor.IsPartial());
    corridor.SetPartial(false);
    corridor.MarkPathStale();
    // A stale path has stamp 0 in place of the mesh's change counter that Init stored.
    EXPECT_EQ(0u, corridor.GetMeshStamp());
    // The path shrinks to its last polygon and the position becomes the target, (8, 0, 8).
    corridor.JumpToTarget();
    EXPECT_EQ(Refs({p3}), PathOf(corridor));
    EXPECT_FLOAT_EQ(8.0f, corridor.GetPosition().z);
    corridor.Free();
    EXPECT_EQ(0, corridor.GetCapacity());
}

TEST(AgentCorridor, NoCornersOnTheTarget) {
    TestWorld world({TestTileSpec()});
    NavQueryFilter filter;
    AgentCorridor corridor;
    ASSERT_TRUE(corridor.Init(world.mesh.get(), 16));
    const PolygonRef p0 = world.refs[0] | 0;
    corridor.Reset(p0, V(2, 0, 2));
    // Position and target coincide, so there is nothing left to steer to.
    corridor.SetCorridor(V(2, 0, 2), &p0, 1, false);
    float points[4 * 3];
    uint8_t flags[4];
    PolygonRef polygons[4];
    EXPECT_EQ(0, corridor.FindCorners(points, flags, polygons, 4, *world.query, filter));
    // Away from it the target is the one corner, flagged as the end.
    corridor.SetCorridor(V(4, 0, 3), &p0, 1, false);
    ASSERT_EQ(1, corridor.FindCorners(points, flags, polygons, 4, *world.query, filter));
    EXPECT_EQ(kNavCornerEnd, flags[0]);
    EXPECT_FLOAT_EQ(4.0f, points[0]);
}

TEST(AgentCorridor, CornersEndAtAnOffMeshEntry) {
    TestWorld world({LinkedTile(false)});
    NavQueryFilter filter(1);
    const float start[3] = {1, 0, 1}, end[3] = {8, 0, 8};
    const Refs path = world.Path(start, end, filter);
    ASSERT_EQ(3u, path.size());
    AgentCorridor corridor;
    ASSERT_TRUE(Follow(corridor, world, path, V(1, 0, 1), V(8, 0, 8), 16));

    float raw[8 * 3];
    uint8_t rawFlags[8];
    PolygonRef rawRefs[8];
    int rawCount = 0;
    // The plain query gets the same end points and polygons, so its corner count is the measure
    // that the corridor's shorter list is held against.
    world.query->FindCornerPath(start, end, path.data(), 3, 0, raw, rawFlags, rawRefs, &rawCount, 8);
    float points[8 * 3];
    uint8_t flags[8];
    PolygonRef polygons[8];
    const int count = corridor.FindCorners(points, flags, polygons, 8, *world.query, filter);
    ASSERT_GT(count, 0);
    EXPECT_LT(count, rawCount);
    EXPECT_EQ(kNavCornerOffMeshConnection, flags[count - 1]);
    // The last corner carries the link's own reference, which is the value MoveOverOffMeshLink
    // takes.
    EXPECT_EQ(path[1], polygons[count - 1]);
    EXPECT_FLOAT_EQ(2.0f, points[(count - 1) * 3]);
}

TEST(AgentCorridor, MoveOverBothDirectionsOfALink) {
    TestWorld world({LinkedTile(true)});
    NavQueryFilter filter(1);
    struct Case {
        float from[3], to[3];
        float expectStart, expectEnd;  // x (and z) of the end points in travel order
    };
    const Case cases[] = {{{1, 0, 1}, {8, 0, 8}, 2, 7}, {{8, 0, 8}, {1, 0, 1}, 7, 2}};
    for (const Case& c : cases) {
        const Refs path = world.Path(c.from, c.to, filter);
        ASSERT_EQ(3u, path.size());
        AgentCorridor corridor;
        ASSERT_TRUE(Follow(corridor, world, path, Vector3f(c.from), Vector3f(c.to), 16));
        PolygonRef refs[2] = {};
        Vector3f start, end;
        // Crossing reports the polygon before the link and the link itself, gives the link's end
        // points in travel order, and leaves the agent at the far end with only the polygon beyond
        // on its path.
        ASSERT_TRUE(corridor.MoveOverOffMeshLink(path[1], refs, start, end, *world.query)) << c.expectStart;
        EXPECT_EQ(path[0], refs[0]);
        EXPECT_EQ(path[1], refs[1]);
        EXPECT_NEAR(c.expectStart, start.x, 1e-4f);
        EXPECT_NEAR(c.expectStart, start.z, 1e-4f);
        EXPECT_NEAR(c.expectEnd, end.x, 1e-4f);
        EXPECT_NEAR(c.expectEnd, end.z, 1e-4f);
        EXPECT_EQ(Refs({path[2]}), PathOf(corridor));
        EXPECT_FLOAT_EQ(end.x, corridor.GetPosition().x);
        // A link that is not on the path is refused.
        EXPECT_FALSE(corridor.MoveOverOffMeshLink(path[1], refs, start, end, *world.query));
    }
}

TEST(AgentCorridor, HeightOnlyMoveKeepsTheCorridor) {
    CorridorWalk walk;
    TestWorld& world = walk.world;
    NavQueryFilter& filter = walk.filter;
    const Refs& path = walk.path;
    AgentCorridor& corridor = walk.corridor;
    corridor.MovePosition(V(1, 3, 5), *world.query, filter);
    EXPECT_EQ(path, PathOf(corridor));
    // The wanted height of 3 is ignored and the surface's is used. Polygons here are 5 wide, so z
    // = 5 runs along a shared edge, where the raised centres do not lift the surface.
    EXPECT_FLOAT_EQ(0.0f, corridor.GetPosition().y);
}

// Tiles for walks: four in a row with detail meshes, a 2 x 2 tile set, and one sloped
// tile with a height mesh.
std::vector<TestTileSpec> TileSquare() {
    std::vector<TestTileSpec> specs;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        // i from 0 to 3 gives the tiles (0, 0), (1, 0), (0, 1) and (1, 1), an area of 20 by 20.
        spec.x = i % 2;
        spec.y = i / 2;
        spec.detail = true;
        spec.detailRaise = 0.5f;
        specs.push_back(spec);
    }
    return specs;
}

std::vector<TestTileSpec> HeightMeshTile() {
    TestTileSpec spec;
    spec.quads = 4;
    spec.detail = true;
    spec.detailRaise = 0.3f;
    spec.heightMesh = true;
    spec.slope = 0.1f;
    return {spec};
}

TEST(AgentCorridor, WalkStaysOnTheSurfaceInsideTheWalls) {
    struct Case {
        const char* name;
        std::vector<TestTileSpec> tiles;
        Vector3f start, end;
        Vector3f forward, side;  // per step, and the swing's direction
        float amplitude;
        float boundsMax;  // the walkable area is [0, boundsMax] in x and [0, 10 or boundsMax] in z
        float zMax;
    };
    const float diagonal = 0.70710678f;
    // The 120 steps stop short of the target: the corridor walk asks for 120 * 0.3 = 36 of the 38
    // units. Its swing of 9 about z = 5 asks for z from -4 to 14, beyond the walls at 0 and 10.
    const Case cases[] = {
        {"corridor", Corridor(), V(1, 0, 5), V(39, 0, 5), V(0.3f, 0, 0), V(0, 0, 1), 9.0f, 40.0f, 10.0f},
        {"2 x 2 tiles", TileSquare(), V(1, 0, 1), V(19, 0, 19), V(0.12f, 0, 0.12f), V(-diagonal, 0, diagonal), 8.0f,
         20.0f, 20.0f},
        {"height mesh", HeightMeshTile(), V(1, 0, 5), V(9, 0, 5), V(0.06f, 0, 0), V(0, 0, 1), 7.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        TestWorld world(c.tiles);
        NavQueryFilter filter;
        const Refs path = world.Path(c.start.GetPtr(), c.end.GetPtr(), filter);
        ASSERT_GE(path.size(), 2u) << c.name;
        AgentCorridor corridor;
        ASSERT_TRUE(Follow(corridor, world, path, c.start, c.end, 256)) << c.name;
        // Forward while swinging sideways well past the walls.
        for (int step = 1; step <= 120; ++step) {
            // Measured from the start and not from where the agent stands, so being held at a wall
            // does not shift the later steps.
            Vector3f wanted = c.start;
            wanted.x += c.forward.x * step + c.side.x * c.amplitude * std::sin(step * 0.2f);
            wanted.z += c.forward.z * step + c.side.z * c.amplitude * std::sin(step * 0.2f);
            corridor.MovePosition(wanted, *world.query, filter);
            const Vector3f& now = corridor.GetPosition();
            ASSERT_TRUE(now.x >= -1e-4f && now.x <= c.boundsMax + 1e-4f) << c.name << " " << step;
            ASSERT_TRUE(now.z >= -1e-4f && now.z <= c.zMax + 1e-4f) << c.name << " " << step;
            float closest[3];
            // The agent must stand over the first polygon of its path: the nearest point on that
            // polygon has to be the position itself, seen from above.
            ASSERT_EQ(kNavSuccess, world.query->ClosestPointOnPoly(corridor.GetPath()[0], now.GetPtr(), closest));
            ASSERT_NEAR(0.0f, VecDist2DSqr(closest, now.GetPtr()), 1e-6f) << c.name << " " << step;
            // Far below any surface here, so a height that was never written fails the comparison.
            float height = -100.0f;
            ASSERT_EQ(kNavSuccess, world.query->GetPolyHeight(corridor.GetPath()[0], now.GetPtr(), &height));
            ASSERT_NEAR(height, now.y, 1e-4f) << c.name << " " << step;
            // Moving the agent may change the front of the path but must leave the target's
            // polygon at its end.
            ASSERT_EQ(path.back(), corridor.GetLastPolygon()) << c.name << " " << step;
        }
        // Walls slide the agent along; they do not hold it back.
        float moved[3];
        VecSub(moved, corridor.GetPosition().GetPtr(), c.start.GetPtr());
        // The dot product divided by the length of forward is the distance covered along the walk.
        // forward has no y, so its full length equals its length on the ground. The corridor case
        // needs more than 19 of the 36 units asked for.
        const float progress = VecDot2D(moved, c.forward.GetPtr()) / VecLength(c.forward.GetPtr());
        EXPECT_GT(progress, 0.5f * VecDist2D(c.start.GetPtr(), c.end.GetPtr())) << c.name;
        // Swinging aside and back must not leave detours piled up at the front of the path.
        EXPECT_LE(corridor.GetPathCount(), static_cast<int>(path.size())) << c.name;
    }
}

TEST(AgentCorridor, TargetMovesAlongTheCorridor) {
    TestWorld world(Corridor());
    NavQueryFilter filter;
    const float start[3] = {1, 0, 5};
    AgentCorridor corridor;
    ASSERT_TRUE(corridor.Init(world.mesh.get(), 256));
    const PolygonRef first = world.Nearest(1, 0, 5);
    corridor.Reset(first, Vector3f(start));
    // x = 14 lies in the second tile, so the path has to grow at its end while its first polygon
    // stays.
    corridor.MoveTargetPosition(V(14, 0, 5), *world.query, filter);
    EXPECT_EQ(world.Nearest(14, 0, 5), corridor.GetLastPolygon());
    EXPECT_EQ(first, corridor.GetFirstPolygon());
    EXPECT_NEAR(14.0f, corridor.GetTarget().x, 1e-4f);
    // Pushed into the wall, the target stops at it.
    corridor.MoveTargetPosition(V(14, 0, 25), *world.query, filter);
    EXPECT_NEAR(10.0f, corridor.GetTarget().z, 1e-4f);
}

TEST(AgentCorridor, VisibilityShortcut) {
    TestWorld world({TestTileSpec()});
    NavQueryFilter filter;
    // Polygons 0 and 2 share an edge, so going round by 1 and 3 is needless and the shortest path
    // is just the two of them.
    const Refs roundabout = {world.refs[0] | 0, world.refs[0] | 1, world.refs[0] | 3, world.refs[0] | 2};
    AgentCorridor corridor;
    ASSERT_TRUE(Follow(corridor, world, roundabout, V(2.5f, 0, 2.5f), V(2.5f, 0, 7.5f), 16));
    corridor.OptimizePathVisibility(V(2.5f, 0, 2.505f), 5, *world.query, filter);  // too close: nothing
    EXPECT_EQ(roundabout, PathOf(corridor));
    corridor.OptimizePathVisibility(V(2.5f, 0, 7.5f), 5, *world.query, filter);
    EXPECT_EQ(Refs({roundabout[0], roundabout[3]}), PathOf(corridor));
}

TEST(AgentCorridor, TopologyShortcutWithinEightIterations) {
    TestWorld world({TestTileSpec()});
    NavQueryFilter filter;
    const Refs roundabout = {world.refs[0] | 0, world.refs[0] | 1, world.refs[0] | 3, world.refs[0] | 2};
    AgentCorridor corridor;
    ASSERT_TRUE(Follow(corridor, world, roundabout, V(2.5f, 0, 2.5f), V(2.5f, 0, 7.5f), 16));
    // This finds the same shortcut by searching the polygon graph, without being given a point to
    // look towards.
    EXPECT_TRUE(corridor.OptimizePathTopology(*world.query, filter));
    EXPECT_EQ(Refs({roundabout[0], roundabout[3]}), PathOf(corridor));
    // Two polygons are too few to shorten.
    EXPECT_FALSE(corridor.OptimizePathTopology(*world.query, filter));
}

TEST(AgentCorridor, TopologySearchOverEightIterationsChangesNothing) {
    // Four polygons across a tile make them 2.5 wide, so the walk from x = 1 to x = 39 crosses
    // sixteen columns, too many for the short search to reach the end.
    CorridorWalk walk(4);
    TestWorld& world = walk.world;
    NavQueryFilter& filter = walk.filter;
    const Refs& path = walk.path;
    AgentCorridor& corridor = walk.corridor;
    ASSERT_GT(path.size(), 8u);
    EXPECT_FALSE(corridor.OptimizePathTopology(*world.query, filter));
    EXPECT_EQ(path, PathOf(corridor));
}

TEST(AgentCorridor, UpdatesAllocateNothingAfterInit) {
    CorridorWalk walk;
    TestWorld& world = walk.world;
    NavQueryFilter& filter = walk.filter;
    AgentCorridor& corridor = walk.corridor;
    // Created after walk so that the blocks from Init are not counted. It is also destroyed first,
    // which brings back the default allocator before walk frees the blocks that came from it.
    NavAllocationCounter counter;
    float points[4 * 3];
    uint8_t flags[4];
    PolygonRef polygons[4];
    // Twenty steps of 0.5 ask for 10 units from x = 1, enough to cross into the second tile, so
    // path merges are exercised too.
    for (int step = 0; step < 20; ++step) {
        const Vector3f& p = corridor.GetPosition();
        corridor.MovePosition(V(p.x + 0.5f, p.y, 5.0f), *world.query, filter);
        const int n = corridor.FindCorners(points, flags, polygons, 4, *world.query, filter);
        // With no corners, points holds nothing to aim at.
        if (n > 0) corridor.OptimizePathVisibility(Vector3f(points), 6.0f, *world.query, filter);
        corridor.OptimizePathTopology(*world.query, filter);
        corridor.MoveTargetPosition(V(39, 0, 4), *world.query, filter);
    }
    EXPECT_EQ(0, NavAllocationCounter::Blocks());
}
