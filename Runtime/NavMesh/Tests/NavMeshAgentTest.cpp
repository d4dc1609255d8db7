/*
 * Drives agents on a small flat mesh through the real settings, layer table and crowd manager. The
 * fixture loads the mesh and sets up the crowd, tests place agents and step the crowd by hand at a
 * fixed rate, and results are read both from the crowd's agent and from the transform. Error
 * reports are recorded and compared word for word, so a changed message or an extra one fails a
 * test.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// One frame at 30 frames a second, so 30 steps make a second of crowd time.
const float kStep = 1.0f / 30.0f;

struct SceneModel {
    SceneModel() { StartSceneModel(); }
};

// Four 10 x 10 tiles, x and z from 0 to 20.
std::vector<unsigned char> SquareBlob() {
    const TiledNavMeshParams params = TestMeshParams(4);
    std::vector<TestTileSetEntry> entries;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        // Tiles are numbered row by row: index 3 gives column 1, row 1.
        spec.x = i % 2;
        spec.y = i / 2;
        entries.push_back({TestTileRef(params, uint32_t(i)), BuildTestTile(spec)});
    }
    return PackTileSet(params, entries);
}

// Gives each test a crowd on the square mesh. Game objects made through MakeAgent are remembered
// and destroyed before the mesh asset.
class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<unsigned char> blob = SquareBlob();
        navMesh = CreateObjectAtRuntime<NavMesh>();
        navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
        // The asset has to wake before the settings do, because the settings pass its finished
        // mesh to the crowd manager.
        navMesh->WakeAfterLoad(3);
        settings->SetNavMesh(navMesh);
        // Mode 3 gets past the settings' early return, which applies only to mode 0.
        settings->WakeAfterLoad(3);
        ASSERT_NE(nullptr, Crowd());
    }
    void TearDown() override {
        for (GameObject* gameObject : objects) DestroyObjectWithChecks(gameObject);
        // Null when the test has already deleted the asset itself.
        if (navMesh) DeleteObjectNow(navMesh);
    }
    NavCrowd* Crowd() { return GetNavMeshCrowdManagerPtr()->GetCrowd(); }
    NavMeshAgent* MakeAgent(const Vector3f& position) {
        GameObject* gameObject = MakeGameObject("agent", false);
        objects.push_back(gameObject);
        // The position is set while the object is still inactive. The agent tries to join the
        // crowd on activation and needs to be near the mesh by then.
        TransformOf(*gameObject).SetPosition(position);
        Component* agent = ProduceAndAttachComponent(*gameObject, NavMeshAgent::GetClassIDStatic(), nullptr, nullptr);
        gameObject->Activate();
        return static_cast<NavMeshAgent*>(agent);
    }
    Transform& TransformOfAgent(NavMeshAgent& agent) { return TransformOf(agent.GetGameObject()); }
    // The crowd index is only meaningful while the agent is in the crowd, so callers use this on
    // joined agents.
    const NavCrowdAgent& CrowdAgent(const NavMeshAgent& agent) { return *Crowd()->GetAgent(agent.GetCrowdIndex()); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) GetNavMeshCrowdManagerPtr()->Step(kStep);
    }

    // Members are built in this order and destroyed in reverse, so the scene model is there before
    // the managers and outlasts them.
    SceneModel model;
    ScopedGlobalManager<NavMeshSettings> settings{kNavMeshSettings};
    ScopedGlobalManager<NavMeshLayers> layers{kNavMeshLayers};
    NavMesh* navMesh = nullptr;
    std::vector<GameObject*> objects;
};

// The refusal text differs between operations only in the quoted name.
std::string Refusal(const char* operation) {
    return std::string("\"") + operation + "\" can only be called on an active agent that has been placed on a NavMesh.";
}

// The angle is in radians, like the expected values it is compared with.
float Yaw(Transform& transform) { return QuaternionToEuler(transform.GetRotation()).y; }

}  // namespace

TEST_F(NavMeshAgentTest, JoiningNeedsAMeshAndAPlaceNearIt) {
    ReportRecorder reports;
    // Fifty units above the mesh is too far away to be placed on it.
    NavMeshAgent* far = MakeAgent(Vector3f(5, 50, 5));
    EXPECT_FALSE(far->InCrowd());
    NavMeshAgent* near = MakeAgent(Vector3f(5, 0, 5));
    EXPECT_TRUE(near->InCrowd());
    // The layers' default costs come with it.
    EXPECT_FLOAT_EQ(2.0f, near->GetLayerCost(2));
    // Without a destination set, the agent reports its own position.
    EXPECT_EQ(Vector3f(5, 0, 5), near->GetDestination());
    settings->SetNavMesh(nullptr);
    // Waking the settings without an asset empties the crowd, which takes the joined agent out
    // without a report.
    settings->WakeAfterLoad(3);
    EXPECT_FALSE(near->InCrowd());
    MakeAgent(Vector3f(5, 0, 5));
    // The two reports come from the first and the third agent, in that order; the second one
    // joined.
    const std::vector<std::string> expected = {"Failed to create agent because it is not close enough to the NavMesh",
                                               "Failed to create agent because there is no valid NavMesh"};
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(NavMeshAgentTest, OperationsOutsideTheCrowdRefuseWithTheirMessage) {
    NavMeshAgent* agent = MakeAgent(Vector3f(5, 0, 5));
    // Deactivation takes the agent out of the crowd, while the component itself can still be
    // called.
    agent->GetGameObject().Deactivate(0);
    ASSERT_FALSE(agent->InCrowd());
    NavMeshHit hit;
    NavMeshPath path;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* operation;
        // Runs the operation and tells whether its result was the neutral one. Operations without
        // a result just return true, leaving the message as their only check.
        std::function<bool()> neutral;
    };
    const Case cases[] = {
        {"SetDestination", [&] { return !agent->SetDestination(Vector3f(8, 0, 8)); }},
        {"GetRemainingDistance", [&] { return agent->GetRemainingDistance() == inf; }},
        {"Move", [&] { agent->Move(Vector3f(1, 0, 0)); return true; }},
        {"Stop", [&] { agent->Stop(true); return agent->GetUpdatePosition(); }},
        {"Resume", [&] { agent->Resume(); return true; }},
        {"ResetPath", [&] { agent->ResetPath(); return true; }},
        {"GetLayerCost", [&] { return agent->GetLayerCost(0) == 0.0f; }},
        {"SetLayerCost", [&] { agent->SetLayerCost(0, 3.0f); return true; }},
        {"SamplePathPosition", [&] { return !agent->SamplePathPosition(0xFFFFFFFFu, 5.0f, &hit); }},
        {"Raycast", [&] { return !agent->Raycast(Vector3f(8, 0, 8), &hit); }},
        {"DistanceToEdge", [&] { return !agent->DistanceToEdge(&hit); }},
        {"CalculatePolygonPath", [&] { return agent->CalculatePolygonPath(Vector3f(8, 0, 8), &path) == 0; }},
        {"CompleteOffMeshLink", [&] { agent->CompleteOffMeshLink(); return true; }},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that exactly one message has to come from exactly this
        // operation.
        ReportRecorder reports;
        EXPECT_TRUE(c.neutral()) << c.operation;
        EXPECT_EQ(std::vector<std::string>{Refusal(c.operation)}, reports.messages());
    }
    // These calls have a neutral answer outside the crowd too, but give it without any report.
    ReportRecorder quiet;
    EXPECT_FALSE(agent->SetPath(&path));
    EXPECT_EQ(kPathInvalid, agent->GetPathStatus());
    EXPECT_EQ(Vector3f(0, 0, 0), agent->GetVelocity());
    EXPECT_TRUE(quiet.messages().empty());
}

TEST_F(NavMeshAgentTest, LayerIndicesOutsideTheTableAreOutOfBounds) {
    NavMeshAgent* agent = MakeAgent(Vector3f(5, 0, 5));
    // The table holds 32 layers, so 32 is the first index past its end and -1 the last one before
    // its start.
    for (int layer : {32, -1}) {
        ReportRecorder reports;
        EXPECT_EQ(0.0f, agent->GetLayerCost(layer));
        // The read and the write report separately, which makes two messages for each index.
        agent->SetLayerCost(layer, 4.0f);
        EXPECT_EQ((std::vector<std::string>{"Index out of bounds", "Index out of bounds"}), reports.messages());
    }
}

TEST_F(NavMeshAgentTest, ADefaultCostChangeRewritesAgentsAndMarksOnlyChangedOnesStale) {
    NavMeshAgent* own = MakeAgent(Vector3f(5, 0, 5));
    NavMeshAgent* other = MakeAgent(Vector3f(15, 0, 15));
    // This agent already has cost 5 when the default becomes 5, so nothing changes for it. The
    // other one goes from 1 to 5, and its path turns stale.
    own->SetLayerCost(1, 5.0f);
    ASSERT_FALSE(own->IsPathStale());
    ASSERT_FALSE(other->IsPathStale());
    layers->SetLayerCost(1, 5.0f);
    EXPECT_FLOAT_EQ(5.0f, own->GetLayerCost(1));
    EXPECT_FLOAT_EQ(5.0f, other->GetLayerCost(1));
    EXPECT_FALSE(own->IsPathStale());
    EXPECT_TRUE(other->IsPathStale());
    // A script's own cost is overwritten too.
    own->SetLayerCost(1, 7.0f);
    // From 7 to 2 is a real change, so this agent's path turns stale as well.
    layers->SetLayerCost(1, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, own->GetLayerCost(1));
    EXPECT_TRUE(own->IsPathStale());
}

TEST_F(NavMeshAgentTest, BrakesInsideTheStoppingDistanceThenResetsThePath) {
    NavMeshAgent* agent = MakeAgent(Vector3f(2, 0, 5));
    agent->SetStoppingDistance(1.0f);
    ASSERT_TRUE(agent->SetDestination(Vector3f(12, 0, 5)));
    bool braked = false;
    // At most 200 steps, about 6.7 seconds, to cover the 10 units to the target. The loop ends on
    // the first frame that shows braking or a lost path.
    for (int i = 0; i < 200 && !braked; ++i) {
        Step(1);
        braked = (agent->GetStateBits() & NavMeshAgent::kBraking) != 0 || !agent->HasPath();
    }
    ASSERT_TRUE(braked);
    EXPECT_FALSE(agent->HasPath());
    // Neither bit may outlive the path, or the agent would start its next one while still braking
    // or stopped.
    EXPECT_EQ(0, agent->GetStateBits() & (NavMeshAgent::kBraking | NavMeshAgent::kStopped));
    // The agent should come to rest about one stopping distance before x = 12, so between x = 10.5
    // and x = 11.5.
    const float left = 12.0f - CrowdAgent(*agent).position.x;
    EXPECT_GT(left, 0.5f);
    EXPECT_LT(left, 1.5f);
    EXPECT_EQ(CrowdAgent(*agent).position, TransformOfAgent(*agent).GetPosition());
}

TEST_F(NavMeshAgentTest, StopFreezesTheTransformAndResumeTakesItBack) {
    NavMeshAgent* agent = MakeAgent(Vector3f(2, 0, 5));
    ASSERT_TRUE(agent->SetDestination(Vector3f(18, 0, 5)));
    Step(10);
    // Velocity and both update flags change at once, without waiting for the next step.
    agent->Stop(true);
    EXPECT_EQ(Vector3f(0, 0, 0), CrowdAgent(*agent).velocity);
    EXPECT_FALSE(agent->GetUpdatePosition());
    EXPECT_FALSE(agent->GetUpdateRotation());
    const Vector3f held = TransformOfAgent(*agent).GetPosition();
    Step(10);
    EXPECT_EQ(held, TransformOfAgent(*agent).GetPosition());
    // The crowd agent learns of the stop during the steps, not through a change of the transform.
    EXPECT_TRUE(CrowdAgent(*agent).stop);

    // Turned by hand while stopped, so the later yaw shows where the resumed turn began.
    TransformOfAgent(*agent).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f));
    agent->Resume();
    EXPECT_TRUE(agent->GetUpdatePosition());
    EXPECT_TRUE(agent->GetUpdateRotation());
    EXPECT_EQ(0, agent->GetStateBits() & NavMeshAgent::kStopped);
    Step(3);
    EXPECT_FALSE(CrowdAgent(*agent).stop);
    // The turn starts from the yaw read back from the transform, toward +x (pi / 2).
    const float yaw = Yaw(TransformOfAgent(*agent));
    EXPECT_GT(yaw, 1.0f + 1e-4f);
    // Three steps at just over 120 degrees a second add at most 3 x 2.1 / 30 = 0.21 radians.
    EXPECT_LT(yaw, 1.0f + 3 * 2.1f * kStep);
}

TEST_F(NavMeshAgentTest, AScaleChangeResizesTheCrowdAgent) {
    NavMeshAgent* agent = MakeAgent(Vector3f(5, 0, 5));
    EXPECT_FLOAT_EQ(0.5f, CrowdAgent(*agent).params.radius);
    TransformOfAgent(*agent).SetLocalScale(Vector3f(2, 1, 3));
    // The radius 0.5 is multiplied by 3, the larger of the two horizontal scales. The height stays
    // at 2 because the vertical scale is still 1.
    EXPECT_FLOAT_EQ(1.5f, CrowdAgent(*agent).params.radius);
    EXPECT_FLOAT_EQ(2.0f, CrowdAgent(*agent).params.height);
}

TEST_F(NavMeshAgentTest, TurnsAtMostTheAngularSpeedOrTheDifferenceTimesSpeedPlusOne) {
    struct Case {
        float target;    // yaw of the velocity, radians
        float perSecond;  // min(120 degrees, |diff| x (0.5 + 1))
    };
    const float pi = 3.14159265f;
    // At speed 0.5 the factor is 1.5. A difference of pi / 2 would give 2.36 radians a second and
    // is capped at 2.094; differences of 0.5 and -0.5 stay below the cap and give 0.75 and -0.75.
    const Case cases[] = {{pi / 2, 2.0943951f}, {0.5f, 0.75f}, {-0.5f, -0.75f}};
    for (const Case& c : cases) {
        NavMeshAgent* agent = MakeAgent(Vector3f(5, 0, 5));
        TransformOfAgent(*agent).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.0f));
        // Yaw 0 looks along +z, hence the sine in x and the cosine in z. The length 0.5 is the
        // speed in the formula.
        agent->SetVelocity(Vector3f(std::sin(c.target), 0, std::cos(c.target)) * 0.5f);
        agent->UpdateAfterCrowd(kStep);
        // The remainder folds whole turns away: a yaw of -0.025 may be read back as 6.258, which
        // is the same direction.
        EXPECT_NEAR(0.0f, std::remainder(c.perSecond * kStep - Yaw(TransformOfAgent(*agent)), 2 * pi), 1e-4f)
            << c.target;
    }
}

TEST_F(NavMeshAgentTest, TheAgentsOwnTransformWritesAreNotFedBack) {
    NavMeshAgent* agent = MakeAgent(Vector3f(2, 0, 5));
    // The offset lifts the transform one unit above the agent's feet, so crowd and transform
    // positions differ on purpose.
    agent->SetBaseOffset(1.0f);
    ASSERT_TRUE(agent->SetDestination(Vector3f(18, 0, 5)));
    Step(20);
    const Vector3f feet = CrowdAgent(*agent).position;
    EXPECT_NEAR(feet.x, TransformOfAgent(*agent).GetPosition().x, 1e-5f);
    EXPECT_NEAR(feet.y + 1.0f, TransformOfAgent(*agent).GetPosition().y, 1e-5f);
    // The agent's class must still be listening for transform changes after its own writes.
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(NavMeshAgent::GetClassIDStatic(), kTransformChanged.messageID));
    // A move from outside does reach the crowd.
    TransformOfAgent(*agent).SetPosition(Vector3f(6, 1, 6));
    // The offset is taken off on the way in: a transform at height 1 puts the feet at height 0.
    EXPECT_EQ(Vector3f(6, 0, 6), CrowdAgent(*agent).position);
}

TEST_F(NavMeshAgentTest, DestroyingTheAssetTakesEveryAgentOutFirst) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        agents.push_back(MakeAgent(Vector3f(2.0f + i, 0, 2)));
        // All six are on their way when the asset goes, so paths in use are covered too.
        ASSERT_TRUE(agents.back()->SetDestination(Vector3f(18, 0, 18)));
    }
    Step(5);
    DeleteObjectNow(navMesh);
    // Keeps TearDown from deleting the asset a second time.
    navMesh = nullptr;
    for (NavMeshAgent* agent : agents) EXPECT_FALSE(agent->InCrowd());
    EXPECT_EQ(nullptr, GetNavMeshCrowdManagerPtr()->GetCrowdMesh());
    // The crowd is stepped without a mesh here, as happens when frames go on after the asset is
    // gone.
    Step(5);
    ReportRecorder reports;
    EXPECT_FALSE(agents[0]->SetDestination(Vector3f(8, 0, 8)));
    EXPECT_EQ(std::vector<std::string>{Refusal("SetDestination")}, reports.messages());
}

TEST_F(NavMeshAgentTest, APathSetByHandIsFollowed) {
    NavMeshAgent* agent = MakeAgent(Vector3f(2, 0, 2));
    NavMeshPath path;
    // The way from (2, 2) to (18, 18) crosses tiles, so the path must hold more than one polygon.
    ASSERT_GT(agent->CalculatePolygonPath(Vector3f(18, 0, 18), &path), 1);
    // No destination is ever set here; the agent has only this path to follow.
    ASSERT_TRUE(agent->SetPath(&path));
    EXPECT_EQ(kPathComplete, agent->GetPathStatus());
    NavMeshPath copy;
    agent->CopyPathTo(&copy);
    EXPECT_EQ(path.GetPolygonCount(), copy.GetPolygonCount());
    Step(60);
    // Sixty steps are two seconds, in which the agent has to get from x = 2 past x = 4.
    EXPECT_GT(CrowdAgent(*agent).position.x, 4.0f);
}
