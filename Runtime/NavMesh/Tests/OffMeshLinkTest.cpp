/*
 * Tests how a link object binds itself to a link polygon in the mesh and passes its activation and
 * cost on to it. Setup builds one tile with one link, gives the mesh to the settings and looks up
 * the polygon's reference. The tests then choose when to hand that reference to the link object
 * and when to wake it, and watch the polygon's state bits, the change counter or the occupied
 * flag.
 */
#include "Runtime/NavMesh/OffMeshLink.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <gtest/gtest.h>

namespace {

class OffMeshLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The classes' start makes the crowd manager that the player keeps for its whole run.
        StartSceneModel();
        const TiledNavMeshParams params = TestMeshParams(1);
        TestTileSpec spec;
        spec.links.push_back(TestLink(2, 2, 8, 8, false));
        const std::vector<unsigned char> blob = PackTileSet(params, {{TestTileRef(params, 0), BuildTestTile(spec)}});
        navMesh = CreateObjectAtRuntime<NavMesh>();
        navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
        navMesh->WakeAfterLoad(3);
        settings->SetNavMesh(navMesh);
        // The polygon answers to user id 0 until a link object binds its own id, so the lookup has
        // to come before that.
        ASSERT_FALSE(NavStatusFailed(navMesh->GetNavMesh()->FindOffMeshLinkByUserId(0, &ref)));
        link = CreateObjectAtRuntime<OffMeshLink>();
    }
    void TearDown() override {
        // The link goes first, while the mesh it may be bound to still exists.
        DeleteObjectNow(link);
        DeleteObjectNow(navMesh);
    }
    TiledNavMesh& Mesh() { return *navMesh->GetNavMesh(); }
    uint16_t State() {
        uint16_t state = 0;
        Mesh().GetOffMeshLinkState(ref, &state);
        return state;
    }

    // As a fixture member it outlives TearDown, so the settings are still there while the link and
    // the mesh are deleted.
    ScopedGlobalManager<NavMeshSettings> settings{kNavMeshSettings};
    NavMesh* navMesh = nullptr;
    OffMeshLink* link = nullptr;
    PolygonRef ref = 0;
};

}  // namespace

TEST_F(OffMeshLinkTest, AnUnbakedLinkLeavesTheMeshAloneAndStillStores) {
    const uint32_t counter = Mesh().GetChangeCounter();
    // No polygon reference was set, so waking has nothing to bind and the setters only store their
    // values.
    link->WakeAfterLoad(3);
    link->SetActivated(false);
    link->SetCostOverride(4.0f);
    EXPECT_FALSE(link->GetActivated());
    EXPECT_FLOAT_EQ(4.0f, link->GetCostOverride());
    EXPECT_EQ(counter, Mesh().GetChangeCounter());
    EXPECT_EQ(kLinkStateActive, State());
}

TEST_F(OffMeshLinkTest, AwakeBindsThePolygonAndGivesItTheStoredState) {
    link->SetActivated(false);
    link->SetCostOverride(3.0f);
    link->SetPolygonRef(ref);
    // Set beforehand to show that waking the link clears it.
    Mesh().SetOffMeshLinkOccupied(ref, true);
    link->WakeAfterLoad(3);
    PolygonRef found = 0;
    ASSERT_FALSE(NavStatusFailed(Mesh().FindOffMeshLinkByUserId(uint32_t(link->GetInstanceID()), &found)));
    EXPECT_EQ(ref, found);
    EXPECT_EQ(link, OffMeshLinkData::GetOffMeshLink(link->GetInstanceID()));
    EXPECT_EQ(nullptr, OffMeshLinkData::GetOffMeshLink(navMesh->GetInstanceID()));
    // An exact match, so it also proves which bits are absent: active, because the stored flag is
    // false, and occupied, because waking reset it.
    EXPECT_EQ(kLinkStateUserIdSet | kLinkStateCostOverrideSet, State());
    EXPECT_FALSE(link->GetOccupied());
}

TEST_F(OffMeshLinkTest, SettersReachTheMeshOnlyOnAChange) {
    link->SetPolygonRef(ref);
    link->WakeAfterLoad(3);
    const uint32_t counter = Mesh().GetChangeCounter();
    // A new link already has these two values, so neither call is a change and the counter stays
    // put.
    link->SetCostOverride(-1.0f);
    link->SetActivated(true);
    EXPECT_EQ(counter, Mesh().GetChangeCounter());
    link->SetCostOverride(5.0f);
    EXPECT_LT(counter, Mesh().GetChangeCounter());

    link->SetActivated(false);
    NavQueryFilter filter;
    EXPECT_FALSE(navMesh->GetNavMeshQuery()->PolygonPassesFilter(ref, &filter));
    link->SetActivated(true);
    EXPECT_TRUE(navMesh->GetNavMeshQuery()->PolygonPassesFilter(ref, &filter));
}

TEST_F(OffMeshLinkTest, OccupiedIsReadFromTheCrowdsMesh) {
    link->SetPolygonRef(ref);
    link->WakeAfterLoad(3);
    settings->SetOffMeshLinkOccupied(ref, true);
    EXPECT_FALSE(link->GetOccupied());  // no crowd runs on the mesh yet
    settings->WakeAfterLoad(3);
    // Waking the link again clears the occupied flag set before the crowd existed, which is why
    // the next check is still false.
    link->WakeAfterLoad(3);
    EXPECT_FALSE(link->GetOccupied());
    settings->SetOffMeshLinkOccupied(ref, true);
    EXPECT_TRUE(link->GetOccupied());
    settings->SetNavMesh(nullptr);
    // The settings have to wake again for the crowd to lose its mesh; the link then reads as free,
    // although the test never cleared the flag.
    settings->WakeAfterLoad(3);
    EXPECT_FALSE(link->GetOccupied());
}
