/*
 * Checks the short list of nearby wall segments kept for an agent, sorted by squared distance. Add
 * and Distances test the ordering with made-up segments, and the other tests let Update collect
 * segments from a real mesh around a position.
 */
#include "Runtime/Navigation/AgentWallCache.h"

#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/Tests/NavTestWorld.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// A segment whose start's x tells it apart.
void Add(AgentWallCache& cache, float distance) {
    const float segment[6] = {distance, 0, 0, distance, 0, 1};
    cache.AddSegment(distance, segment, 1);
}

std::vector<float> Distances(const AgentWallCache& cache) {
    std::vector<float> out;
    for (int i = 0; i < cache.GetSegmentCount(); ++i) {
        // Insertion shifts entries along; this catches a distance that has been parted from its
        // segment.
        EXPECT_EQ(cache.GetSegment(i).distanceSqr, cache.GetSegment(i).start.x);
        out.push_back(cache.GetSegment(i).distanceSqr);
    }
    return out;
}

}  // namespace

TEST(AgentWallCache, OrderedInsertion) {
    struct Case {
        const char* name;
        std::vector<float> added;
        std::vector<float> held;
    };
    // The cache holds eight segments, so a ninth either falls off the end or pushes the farthest
    // out: adding 1 to 2..9 drops the 9.
    const Case cases[] = {
        {"ascending", {1, 2, 3}, {1, 2, 3}},
        {"descending", {3, 2, 1}, {1, 2, 3}},
        {"ties go after the equal ones", {2, 1, 2}, {1, 2, 2}},
        {"a ninth farther one is dropped", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a ninth nearer one pushes out the farthest", {2, 3, 4, 5, 6, 7, 8, 9, 1}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a ninth in the middle", {1, 2, 3, 4, 6, 7, 8, 9, 5}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        AgentWallCache cache;
        for (float d : c.added) Add(cache, d);
        EXPECT_EQ(c.held, Distances(cache)) << c.name;
    }
}

TEST(AgentWallCache, ResetEmptiesAndMovesTheCentreAway) {
    TestWorld world({TestTileSpec()});
    NavQueryFilter filter;
    AgentWallCache cache;
    // No real position is near FLT_MAX, so a new or emptied cache cannot pass for one gathered
    // close to the agent.
    EXPECT_EQ(FLT_MAX, cache.GetCentre().x);
    cache.Update(world.refs[0] | 0, Vector3f(1, 0, 1), 3, *world.query, filter);
    EXPECT_GT(cache.GetSegmentCount(), 0);
    EXPECT_EQ(1.0f, cache.GetCentre().x);
    // A polygon reference of 0 empties the cache, although the position is the same as before.
    cache.Update(0, Vector3f(1, 0, 1), 3, *world.query, filter);
    EXPECT_EQ(0, cache.GetSegmentCount());
    EXPECT_EQ(FLT_MAX, cache.GetCentre().z);
}

TEST(AgentWallCache, RoomWithAPillar) {
    // A 4 x 4 room of 2.5-wide polygons whose polygon 5 (x 2.5..5, z 2.5..5) the filter
    // rejects: a pillar with walkable polygons behind its edges.
    TestTileSpec room;
    room.quads = 4;
    room.flags = {{5, 2}};
    TestWorld world({room});
    NavQueryFilter filter(1);
    const Vector3f position(1.5f, 0, 1.5f);
    const PolygonRef under = world.Nearest(1.5f, 0, 1.5f, filter);
    ASSERT_EQ(world.refs[0] | 0, under);
    const float range = 2.0f;
    AgentWallCache cache;
    cache.Update(under, position, range, *world.query, filter);
    ASSERT_GT(cache.GetSegmentCount(), 0);
    bool pillar = false, outer = false;
    // Below any squared distance, so the first segment passes the order check.
    float previous = -1.0f;
    for (int i = 0; i < cache.GetSegmentCount(); ++i) {
        const AgentWallCache::Segment& s = cache.GetSegment(i);
        float t;
        EXPECT_FLOAT_EQ(DistancePtSegSqr2D(position.GetPtr(), s.start.GetPtr(), s.end.GetPtr(), t), s.distanceSqr);
        // Distances are held squared, so the range of 2 is compared as 4.
        EXPECT_LE(s.distanceSqr, range * range);
        EXPECT_GE(s.distanceSqr, previous);
        previous = s.distanceSqr;
        // Both ends must lie at 2.5 or beyond on both axes. Segments of the room's walls near the
        // agent have x or z at 0, so they fail this.
        const bool onPillar = s.start.x >= 2.5f - 1e-4f && s.end.x >= 2.5f - 1e-4f && s.start.z >= 2.5f - 1e-4f &&
                              s.end.z >= 2.5f - 1e-4f;
        if (onPillar) {
            pillar = true;
            // An edge with a rejected polygon behind it is stored with wall 0, one with nothing
            // behind it with 1.
            EXPECT_EQ(0, s.wall) << i;
        } else {
            outer = true;
            EXPECT_EQ(1, s.wall) << i;
        }
    }
    // Without both kinds in the cache, the loop would have checked only one of the two values.
    EXPECT_TRUE(pillar);
    EXPECT_TRUE(outer);
    // The pillar's corner (squared distance 2) comes before the room walls at 1.5 (2.25).
    EXPECT_FLOAT_EQ(2.0f, cache.GetSegment(0).distanceSqr);
    EXPECT_EQ(0, cache.GetSegment(0).wall);
}
