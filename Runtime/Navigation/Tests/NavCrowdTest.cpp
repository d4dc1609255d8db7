/*
 * Steps a NavCrowd over small synthetic meshes and checks how its agents join, steer, slow down,
 * share off-mesh links and survive growth of the agent pool. The fixture's Build has to run first,
 * because it creates the mesh that the crowd is initialised with and that the other helpers read.
 * A test then adds agents by position, gives them targets found through the crowd's own query,
 * calls Update with a fixed time step and reads the agents back by slot index. Agents live in the
 * crowd and change with every Update, so values needed for comparison are taken beforehand.
 */
#include "Runtime/Navigation/NavCrowd.h"

#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavAllocationCounter.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/Tests/NavTestWorld.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const float kStep = 1.0f / 30.0f;
const uint8_t kEngineFlags = kCrowdObstacleAvoidance | kCrowdSeparation | kCrowdOptimizeVisibility |
                             kCrowdOptimizeTopology | kCrowdAutoTraverseOffMeshLinks;

// Radius and top speed keep the struct's defaults, which the tests below take to be 0.5 and 3.5. A
// test that narrows the mask here passes the same mask to MoveTo, so that the target lands on a
// polygon the agent may walk.
NavCrowdAgentParams Params(uint8_t flags = kEngineFlags, uint32_t mask = 0xFFFFFFFFu) {
    NavCrowdAgentParams params;
    params.updateFlags = flags;
    params.avoidanceType = 0;
    params.walkableMask = mask;
    return params;
}

TestTileSpec Tile(int x, int y) {
    TestTileSpec spec;
    spec.x = x;
    spec.y = y;
    return spec;
}

// A tile whose polygons 1 and 2 walkable mask 1 refuses: from polygon 0 to polygon 3 only
// the link from (2, 2) to (7, 7) leads.
TestTileSpec LinkedTile() {
    TestTileSpec spec;
    // Each pair is a polygon index and its flags. Flags 2 share no bit with mask 1, which closes
    // both ground routes round the tile.
    spec.flags = {{1, 2}, {2, 2}};
    spec.links.push_back(TestLink(2, 2, 7, 7, false));
    return spec;
}

class NavCrowdTest : public ::testing::Test {
protected:
    // The crowd gets room for four agents. Tests depend on that number: a fifth agent forces
    // growth, and index 4 is the first one out of range.
    void Build(const std::vector<TestTileSpec>& specs, float maxRadius = 0.5f) {
        world.reset(new TestWorld(specs));
        ASSERT_TRUE(crowd.Init(4, maxRadius, world->mesh.get(), 100));
    }
    // Returns the agent's slot index, or a negative number when the position is too far from the
    // mesh.
    int Add(float x, float z, const NavCrowdAgentParams& params = Params()) {
        return crowd.AddAgent(Vector3f(x, 0.0f, z), params);
    }
    // Snaps the target to the mesh before asking for the move. If no polygon lies within the
    // extents, ref stays 0 and the crowd refuses the request, so one false result covers both
    // failures.
    bool MoveTo(int index, const Vector3f& target, uint32_t mask = 0xFFFFFFFFu) {
        NavQueryFilter filter(mask);
        PolygonRef ref = 0;
        Vector3f nearest;
        crowd.GetQuery()->FindNearestPoly(target.GetPtr(), crowd.GetQueryExtents().GetPtr(), &filter, &ref,
                                          nearest.GetPtr());
        return crowd.RequestMoveTarget(index, ref, nearest);
    }
    // The index must lie within the capacity, but the slot need not be in use; an unused one reads
    // as inactive.
    const NavCrowdAgent& Agent(int index) { return *crowd.GetAgent(index); }
    uint16_t LinkState(PolygonRef ref) {
        uint16_t state = 0;
        world->mesh->GetOffMeshLinkState(ref, &state);
        return state;
    }

    // Declared before crowd so that it is destroyed after it: the crowd was given a raw pointer to
    // this world's mesh.
    std::unique_ptr<TestWorld> world;
    NavCrowd crowd;
};

// Height is left out; only x and z count.
float Distance2D(const Vector3f& a, const Vector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(NavCrowdTest, AFifthAgentDoublesTheCapacityAndKeepsTheFirstFour) {
    Build({Tile(0, 0)});
    // Slots are handed out in order from 0, at x = 1, 3, 5 and 7.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(i, Add(1.0f + 2.0f * i, 1.0f));
    ASSERT_TRUE(MoveTo(0, Vector3f(9, 0, 9)));
    crowd.Update(kStep, nullptr, nullptr);
    const Vector3f before = Agent(0).position;
    const int pathCount = Agent(0).corridor.GetPathCount();
    // The path must span several polygons, otherwise the later comparison of path counts would say
    // little about whether growth kept the corridor.
    ASSERT_GT(pathCount, 1);

    EXPECT_EQ(4, Add(5, 5));
    EXPECT_EQ(8, crowd.GetAgentCapacity());
    EXPECT_EQ(before, Agent(0).position);
    EXPECT_EQ(pathCount, Agent(0).corridor.GetPathCount());
    EXPECT_EQ(kCrowdAgentMoving, Agent(0).state);
    // These three have no target, so the update before the growth must not have moved them from x
    // = 3, 5 and 7.
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(1.0f + 2.0f * i, Agent(i).position.x);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Agent(i).active);
    // Slot 5 exists only since the capacity went from 4 to 8, and must start out unused.
    EXPECT_FALSE(Agent(5).active);
    // Growing moved the corridors; stepping the old agents on must still work.
    crowd.Update(kStep, nullptr, nullptr);
    EXPECT_NE(before, Agent(0).position);
}

TEST_F(NavCrowdTest, OnlyAgentsWithinTheQueryExtentsJoin) {
    Build({Tile(0, 0)});
    // Extents (2 r, 1.5 r, 2 r) for r = 0.5; the tile is flat at height 0 from 0 to 10.
    EXPECT_EQ(Vector3f(1.0f, 0.75f, 1.0f), crowd.GetQueryExtents());
    struct Case {
        Vector3f position;
        bool added;
    };
    // The horizontal reach is 1.0, so 0.9 outside the edge at 0 or at 10 still joins and 1.1
    // outside does not.
    const Case cases[] = {
        {Vector3f(-0.9f, 0, 5), true}, {Vector3f(-1.1f, 0, 5), false},
        {Vector3f(5, 0, 10.9f), true}, {Vector3f(5, 0, 11.1f), false},
    };
    for (const Case& c : cases) {
        const int index = crowd.AddAgent(c.position, Params());
        EXPECT_EQ(c.added, index >= 0) << c.position.x << " " << c.position.y;
        // Emptying the slot lets the next case start with no other agent nearby.
        if (index >= 0) crowd.RemoveAgent(index);
    }
}

TEST_F(NavCrowdTest, AgentsOnOnePointArePushedToOppositeSides) {
    Build({Tile(0, 0), Tile(1, 0)});
    // The order of these two calls matters: a takes the lower slot and b the higher, and the slot
    // decides the side.
    const int a = Add(3, 5);
    const int b = Add(3, 5);
    ASSERT_TRUE(MoveTo(a, Vector3f(18, 0, 5)));
    ASSERT_TRUE(MoveTo(b, Vector3f(18, 0, 5)));
    crowd.Update(kStep, nullptr, nullptr);
    // Heading +x, the higher slot goes toward +z and the other toward -z.
    EXPECT_GT(Agent(b).position.z, 5.0f);
    EXPECT_LT(Agent(a).position.z, 5.0f);
    // Both start 5 units from either long side of the strip, so the push has to be symmetric.
    EXPECT_NEAR(Agent(b).position.z - 5.0f, 5.0f - Agent(a).position.z, 1e-4f);
}

// Checks the speed rule 3.5 * min(1, 3 * goal / slow) with slow = 1.0. Full speed lasts until a
// third of a unit is left; at goal = 0.2 the agent wants 3.5 * 0.6 = 2.1. Once the remaining
// distance is less than one step at the current velocity, it is placed on the target and stopped.
TEST_F(NavCrowdTest, SlowsWithinTwoRadiiAndStopsOnTheTarget) {
    Build({Tile(0, 0)});
    const int index = Add(2, 2);
    const Vector3f target(4, 0, 2);
    ASSERT_TRUE(MoveTo(index, target));
    // The first update takes up the move request; only after it does the corridor hold the target
    // that the loop measures against.
    crowd.Update(kStep, nullptr, nullptr);
    const float slow = 2.0f * 0.5f;
    bool slowed = false, arrived = false;
    for (int i = 0; i < 200 && !arrived; ++i) {
        const NavCrowdAgent& agent = Agent(index);
        // Both numbers are read before Update because agent and after refer to the same live slot.
        // Capping at slow makes goal == slow mean that the agent is still outside the braking
        // zone.
        const float goal = std::min(Distance2D(agent.position, agent.corridor.GetTarget()), slow);
        const float step = Magnitude(agent.velocity) * kStep;
        crowd.Update(kStep, nullptr, nullptr);
        const NavCrowdAgent& after = Agent(index);
        if (goal < step + 0.0001f && goal < slow) {
            EXPECT_EQ(0.0f, after.desiredSpeed);
            EXPECT_NEAR(target.x, after.position.x, 1e-4f);
            EXPECT_NEAR(target.z, after.position.z, 1e-4f);
            EXPECT_EQ(Vector3f(0, 0, 0), after.velocity);
            arrived = true;
        } else if (goal < slow) {
            EXPECT_NEAR(3.5f * std::min(1.0f, 3.0f * goal / slow), after.desiredSpeed, 1e-4f);
            EXPECT_TRUE(after.braking);
            // Between 1.0 and 0.33 units the agent brakes at an unchanged 3.5, so being in the
            // zone does not yet prove that it slowed.
            slowed = slowed || after.desiredSpeed < 3.5f;
        } else {
            EXPECT_FLOAT_EQ(3.5f, after.desiredSpeed);
        }
    }
    EXPECT_TRUE(slowed);
    EXPECT_TRUE(arrived);
}

TEST_F(NavCrowdTest, AZeroTimeStepChangesNothing) {
    Build({Tile(0, 0)});
    const int index = Add(2, 2);
    ASSERT_TRUE(MoveTo(index, Vector3f(8, 0, 8)));
    // Two steps set the agent moving, so that the zero step has real velocities and a path it
    // could disturb.
    crowd.Update(kStep, nullptr, nullptr);
    crowd.Update(kStep, nullptr, nullptr);
    const NavCrowdAgent& agent = Agent(index);
    // Copies the corridor's polygons out, since the buffer behind GetPath belongs to the live
    // agent.
    auto path = [&agent] {
        return std::vector<PolygonRef>(agent.corridor.GetPath(), agent.corridor.GetPath() + agent.corridor.GetPathCount());
    };
    const Vector3f vectors[] = {agent.position, agent.velocity, agent.measuredVelocity, agent.desiredVelocity,
                                agent.plannedVelocity};
    const uint8_t state = agent.state;
    const std::vector<PolygonRef> corridor = path();
    crowd.Update(0.0f, nullptr, nullptr);
    const Vector3f after[] = {agent.position, agent.velocity, agent.measuredVelocity, agent.desiredVelocity,
                              agent.plannedVelocity};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vectors[i], after[i]) << i;
    EXPECT_EQ(state, agent.state);
    EXPECT_EQ(corridor, path());
}

// Both agents can reach the target only over the link, so they compete for it for 300 steps, which
// is ten seconds. At no step may both be on it, and at some step one must have been seen waiting
// while the other crossed.
TEST_F(NavCrowdTest, OneAgentAtATimeCrossesALinkWhileTheOtherWaits) {
    Build({LinkedTile()});
    const NavCrowdAgentParams params = Params(kEngineFlags, 1);
    const int a = Add(1, 1, params);
    const int b = Add(1, 3, params);
    const Vector3f target(8, 0, 8);
    ASSERT_TRUE(MoveTo(a, target, 1));
    ASSERT_TRUE(MoveTo(b, target, 1));
    bool waited = false;
    for (int i = 0; i < 300; ++i) {
        crowd.Update(kStep, nullptr, nullptr);
        const int onLink = (Agent(a).state == kCrowdAgentOffMesh) + (Agent(b).state == kCrowdAgentOffMesh);
        ASSERT_LE(onLink, 1);
        for (int index : {a, b}) {
            if (Agent(index).state != kCrowdAgentWaitingOffMesh) continue;
            // A waiting agent must hold still and not press toward the link.
            EXPECT_EQ(0.0f, Agent(index).desiredSpeed);
            // The other may have left the link in this same update, after the wait was decided.
            waited = waited || onLink == 1;
        }
    }
    EXPECT_TRUE(waited);
    for (int index : {a, b}) {
        EXPECT_NE(kCrowdAgentOffMesh, Agent(index).state);
        // Two agents of radius 0.5 cannot both stand on the target. Their centres stay about 1.0
        // apart, so the bound is slightly more than that.
        EXPECT_LT(Distance2D(Agent(index).position, target), 1.1f) << index;
    }
}

TEST_F(NavCrowdTest, WithoutAutoTraverseTheAgentStaysOnTheLinkUntilCompleted) {
    Build({LinkedTile()});
    // Clears just the auto-traverse bit; the agent still walks to the link and enters it by
    // itself.
    const int index = Add(1, 1, Params(kEngineFlags & ~kCrowdAutoTraverseOffMeshLinks, 1));
    ASSERT_TRUE(MoveTo(index, Vector3f(8, 0, 8), 1));
    for (int i = 0; i < 120; ++i) crowd.Update(kStep, nullptr, nullptr);
    ASSERT_EQ(kCrowdAgentOffMesh, Agent(index).state);
    const OffMeshTraversal& traversal = *crowd.GetOffMeshTraversal(index);
    EXPECT_TRUE(traversal.active);
    // The agent enters the link within 2.25 radii of its start, here 1.125 units, and must not
    // have advanced from there.
    EXPECT_LT(Distance2D(Agent(index).position, traversal.linkStart), 2.25f * 0.5f);
    EXPECT_EQ(kLinkStateActive | kLinkStateOccupied, LinkState(traversal.linkRef));

    // Completing has to release the link for others, put the agent back to moving and clear the
    // active mark. linkRef is read again afterwards, so it has to outlast the completion.
    crowd.CompleteOffMeshTraversal(index);
    EXPECT_EQ(kCrowdAgentMoving, Agent(index).state);
    EXPECT_EQ(kLinkStateActive, LinkState(traversal.linkRef));
    EXPECT_FALSE(traversal.active);
}

TEST_F(NavCrowdTest, ALinkWithoutHorizontalLengthLandsOnItsEnd) {
    // Two floors over the same cell, joined by a link straight up from (2, 0, 2) to (2, 3, 2).
    TestTileSpec ground = Tile(0, 0);
    TestOffMeshLink up = TestLink(2, 2, 2, 2, false);
    up.end[1] = 3.0f;
    ground.links.push_back(up);
    TestTileSpec upper = Tile(0, 0);
    // Both tiles sit in cell (0, 0); the layer number keeps them apart.
    upper.layer = 1;
    upper.height = 3.0f;
    Build({ground, upper});
    NavCrowdAgentParams params = Params();
    params.maxSpeed = 0.0f;  // the traversal never advances: elapsed and length both stay 0
    // With a top speed of 0 the agent cannot walk to the link, so it starts within its trigger
    // distance: (2.5, 2.5) is 0.71 from (2, 2), less than 1.125.
    const int index = Add(2.5f, 2.5f, params);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(MoveTo(index, Vector3f(8, 3, 8)));
    for (int i = 0; i < 3 && Agent(index).state != kCrowdAgentOffMesh; ++i) crowd.Update(kStep, nullptr, nullptr);
    ASSERT_EQ(kCrowdAgentOffMesh, Agent(index).state);
    const Vector3f& p = Agent(index).position;
    // Progress taken as elapsed over length would be 0 / 0 here, so the position is checked to be
    // finite before its height is compared with the upper floor.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(3.0f, p.y, 1e-4f);
}

TEST_F(NavCrowdTest, AnAgentSteeredAlongAWallStaysOffIt) {
    // The tiles' outer edges are walls; the target lies 0.05 from the wall at z = 0.
    Build({Tile(0, 0), Tile(1, 0)});
    const int index = Add(2, 5);
    const Vector3f target(18, 0, 0.05f);
    ASSERT_TRUE(MoveTo(index, target));
    bool arrived = false;
    // The way is about 16.8 units, some 144 steps at full speed, so 300 steps leave room for
    // steering.
    for (int i = 0; i < 300 && !arrived; ++i) {
        crowd.Update(kStep, nullptr, nullptr);
        const NavCrowdAgent& agent = Agent(index);
        ASSERT_GE(agent.position.z, 0.0f) << i;
        // No planned velocity carries the agent through the wall within a step.
        EXPECT_GE(agent.position.z + agent.plannedVelocity.z * kStep, -1e-3f) << i;
        arrived = Distance2D(agent.position, target) < 0.01f;
    }
    EXPECT_TRUE(arrived);
}

TEST_F(NavCrowdTest, UpdatesAllocateNothingAfterWarmUp) {
    Build({Tile(0, 0), Tile(1, 0), Tile(0, 1), Tile(1, 1)});
    // Six agents exceed the initial four slots, so the pool grows here and not while allocations
    // are counted.
    for (int i = 0; i < 6; ++i) {
        const int index = Add(1.0f + i, 1.0f);
        ASSERT_TRUE(MoveTo(index, Vector3f(18.0f - i, 0, 18.0f)));
    }
    for (int i = 0; i < 10; ++i) crowd.Update(kStep, nullptr, nullptr);
    // Created only after the warm-up, so that the count covers just the 60 updates that follow.
    NavAllocationCounter counter;
    for (int i = 0; i < 60; ++i) crowd.Update(kStep, nullptr, nullptr);
    EXPECT_EQ(0, NavAllocationCounter::Blocks());
}

TEST_F(NavCrowdTest, RequestsFailForBadAgentsAndPolygons) {
    Build({Tile(0, 0)});
    const int index = Add(2, 2);
    const PolygonRef ref = world->Nearest(5, 0, 5);
    EXPECT_FALSE(crowd.RequestMoveTarget(-1, ref, Vector3f(5, 0, 5)));
    EXPECT_FALSE(crowd.RequestMoveTarget(4, ref, Vector3f(5, 0, 5)));
    EXPECT_FALSE(crowd.RequestMoveTarget(index, 0, Vector3f(5, 0, 5)));
    EXPECT_FALSE(crowd.AdjustMoveTarget(index, 0, Vector3f(5, 0, 5)));
    // A refused request must leave nothing queued.
    EXPECT_EQ(0, crowd.GetMoveRequestCount());
    // Adjusting the target of an agent that never had one counts as a new request: the path is
    // pending until the next Update resolves it.
    EXPECT_TRUE(crowd.AdjustMoveTarget(index, ref, Vector3f(5, 0, 5)));
    EXPECT_TRUE(Agent(index).pathPending);
    crowd.Update(kStep, nullptr, nullptr);
    EXPECT_FALSE(Agent(index).pathPending);
    EXPECT_EQ(0, crowd.GetMoveRequestCount());
}
