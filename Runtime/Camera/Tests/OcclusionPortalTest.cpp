/*
 * Checks that an occlusion portal and its gate in the scene stay in step through opening,
 * deactivation and late binding, and what a reset gives an occlusion area. The fixture's portal
 * starts without a gate; Bind loads data with one gate and begins a camera, after which the portal
 * has gate 0. Tests change the portal before or after Bind.
 */
#include "Runtime/Camera/Occlusion/TestOcclusionKit.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/PVSVolume.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

class OcclusionPortalTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SetOcclusionKit(&kit);
        GameObject* gameObject = CreateFlaggedGameObject("Door", true, 0, "Transform", "OcclusionPortal", nullptr);
        gameObjects.push_back(gameObject);
        portal = static_cast<OcclusionPortal*>(gameObject->FindComponentDerivedFrom(OcclusionPortal::GetClassIDStatic()));
    }
    void TearDown() override {
        // The base goes first, so the scene is taken down while the kit is still installed.
        SceneFixture::TearDown();
        SetOcclusionKit(nullptr);
    }
    void Bind() {
        scene->GetPVSPortalsArray() = {PPtr<OcclusionPortal>(portal)};
        TestOcclusionKit::Gate gate;
        // User ids count the objects first and then the portals; with no objects here, 0 is the
        // first portal.
        gate.userID = 0;
        const std::string bytes = TestOcclusionKit::Write(0, {}, {gate});
        ASSERT_TRUE(scene->LoadOcclusionData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        scene->BeginCameraRender();
        ASSERT_EQ(0, portal->GetGateIndex());
    }

    TestOcclusionKit kit;
    OcclusionPortal* portal = nullptr;
};

}  // namespace

TEST_F(OcclusionPortalTest, DeactivatingAClosedPortalOpensItsGateAndActivatingClosesIt) {
    Bind();
    portal->SetOpen(false);
    EXPECT_FALSE(scene->IsPortalOpen(0));
    portal->GetGameObjectPtr()->Deactivate(0);
    EXPECT_TRUE(scene->IsPortalOpen(0));
    // Deactivation overrides the stored closed state without erasing it, so Activate closes the
    // gate with no new SetOpen.
    EXPECT_TRUE(portal->GetOpenState());
    portal->GetGameObjectPtr()->Activate();
    EXPECT_FALSE(scene->IsPortalOpen(0));
}

TEST_F(OcclusionPortalTest, AnUnboundPortalOnlyStoresAndTheGateFollowsWhenBound) {
    portal->SetOpen(false);
    EXPECT_FALSE(portal->GetOpen());
    EXPECT_EQ(-1, portal->GetGateIndex());
    Bind();
    EXPECT_FALSE(scene->IsPortalOpen(0));
}

TEST(OcclusionAreaTest, ResetGivesAUnitViewAndTargetBox) {
    // There is no fixture here, so the test starts the object model itself.
    StartObjectModel();
    OcclusionArea* area = CreateObjectAtRuntime<OcclusionArea>();
    area->m_Size = Vector3f(3, 3, 3);
    area->Reset();
    EXPECT_EQ(Vector3f(1, 1, 1), area->m_Size);
    EXPECT_TRUE(area->m_IsViewVolume);
    EXPECT_TRUE(area->m_IsTargetVolume);
    EXPECT_EQ(0, area->m_TargetResolution);
    DestroyObjectFromInstanceID(area->GetInstanceID());
}
