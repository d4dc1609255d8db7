/*
 * Checks how the render manager sorts cameras, tracks the current one and files them as on-screen
 * or off-screen, along with helpers that depend on the current camera or on global shader state.
 * Cameras come from the fixture, whose message listener and step recorders fill one event list in
 * frame order. Tests either filter that list afterwards or set an OnEvent action to look at the
 * manager in the middle of a pass.
 */
#include "Runtime/Camera/RenderManager.h"

#include "Runtime/Camera/CameraGrabPassServices.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RenderManagerTest : public RenderTestFixture {};

// Matches only at the start of an event, so "cull" finds the step "cull B" but not the message "B
// OnPreCull". An event shorter than the prefix simply does not match.
std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& event : RenderTest::Events()) {
        if (event.compare(0, prefix.size(), prefix) == 0) found.push_back(event);
    }
    return found;
}

// The lowest depth renders first: B at -1, then A and C, which tie at 0 and keep the order in
// which they were made, then D at 2.
TEST_F(RenderManagerTest, CamerasRenderInDepthOrderWithEqualDepthsInAdditionOrder) {
    MakeCamera("A", 0.0f);
    MakeCamera("B", -1.0f);
    MakeCamera("C", 0.0f);
    MakeCamera("D", 2.0f);
    manager->RenderCameras();
    EXPECT_EQ((std::vector<std::string>{"cull B", "cull A", "cull C", "cull D"}), EventsStartingWith("cull"));
}

TEST_F(RenderManagerTest, EachCameraIsCurrentWhileItRendersAndNoneAfterwards) {
    MakeCamera("A", 0.0f);
    Camera& b = MakeCamera("B", 1.0f);
    Camera* currentInB = nullptr;
    // The current camera is sampled from inside the callback because it is already reset when
    // RenderCameras returns.
    RenderTest::OnEvent() = [&](const std::string& event) {
        if (event == "B OnPreCull") currentInB = manager->GetCurrentCamera();
    };
    manager->RenderCameras();
    EXPECT_EQ(&b, currentInB);
    EXPECT_EQ(nullptr, manager->GetCurrentCamera());
    // Neither camera is off-screen, yet the off-screen pass still leaves no current camera behind.
    manager->SetCurrentCamera(&b);
    manager->RenderOffscreenCameras();
    EXPECT_EQ(nullptr, manager->GetCurrentCamera());
}

TEST_F(RenderManagerTest, ADepthChangeResortsAtOnce) {
    Camera& a = MakeCamera("A", 0.0f);
    Camera& b = MakeCamera("B", 1.0f);
    // Moves A from before B to after it without a render in between.
    a.SetDepth(5.0f);
    EXPECT_EQ((std::vector<Camera*>{&b, &a}), manager->GetAllCameras());
}

TEST_F(RenderManagerTest, AllCamerasListsOnScreenBeforeOffScreen) {
    // Keep hands the texture to the fixture, which destroys it in TearDown after the game objects.
    RenderTexture* texture = Keep(CreateObjectAtRuntime<RenderTexture>());
    Camera& offScreen = MakeCamera("Off", -5.0f);
    offScreen.SetTargetTexture(texture);
    Camera& onScreen = MakeCamera("On", 3.0f);
    // Having a target texture outweighs depth: the off-screen camera comes last although its -5 is
    // lower than 3.
    EXPECT_EQ((std::vector<Camera*>{&onScreen, &offScreen}), manager->GetAllCameras());
    EXPECT_EQ(1u, manager->GetOffscreenCameras().size());
}

// The first camera redirects the second while the pass is under way. The second still renders in
// this pass and the on-screen list still holds 2 cameras; the move shows only once the pass is
// over, leaving one camera in each list.
TEST_F(RenderManagerTest, TargetSetDuringOnPreCullMovesTheCameraAfterThePass) {
    RenderTexture* texture = Keep(CreateObjectAtRuntime<RenderTexture>());
    MakeCamera("First", 0.0f);
    Camera& second = MakeCamera("Second", 1.0f);
    size_t onScreenDuringPass = 0;
    RenderTest::OnEvent() = [&](const std::string& event) {
        if (event == "First OnPreCull") second.SetTargetTexture(texture);
        if (event == "Second OnPreCull") onScreenDuringPass = manager->GetOnscreenCameras().size();
    };
    manager->RenderCameras();
    EXPECT_EQ(2u, onScreenDuringPass);
    EXPECT_EQ(1u, manager->GetOnscreenCameras().size());
    EXPECT_EQ(1u, manager->GetOffscreenCameras().size());
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraMakesTheFirstOnScreenCurrent) {
    Camera& a = MakeCamera("A", 0.0f);
    Camera& b = MakeCamera("B", 1.0f);
    manager->SetCurrentCamera(&b);
    // Disabling a camera takes it out of the lists, and the role of current camera passes to A
    // instead of becoming null.
    b.SetEnabled(false);
    EXPECT_EQ(&a, manager->GetCurrentCamera());
    EXPECT_EQ((std::vector<Camera*>{&a}), manager->GetAllCameras());
}

TEST_F(RenderManagerTest, RenderablesAreKeptByQueueAndRemovedEverywhere) {
    struct Drawn : Renderable {
        void RenderRenderable(int) override {}
    } first, second;
    manager->AddRenderable(3000, &first);
    manager->AddRenderable(2501, &second);
    manager->AddRenderable(2501, &first);
    // One renderable may be registered under several queues, each giving its own entry. The first
    // entry is the one added earliest at the lowest queue, here second at 2501. Removing first
    // drops its entries at both 2501 and 3000, which leaves 1.
    ASSERT_EQ(3u, manager->GetRenderables().size());
    EXPECT_EQ(&second, manager->GetRenderables().begin()->second);
    manager->RemoveRenderable(&first);
    EXPECT_EQ(1u, manager->GetRenderables().size());
}

TEST_F(RenderManagerTest, MissingLightmapLeavesTheOffKeywordsOn) {
    const int lightmapOff = ShaderKeywordMap::GetOrAddKeyword("LIGHTMAP_OFF");
    const int lightmapOn = ShaderKeywordMap::GetOrAddKeyword("LIGHTMAP_ON");
    const int directionalOff = ShaderKeywordMap::GetOrAddKeyword("DIRLIGHTMAP_OFF");
    // Switched on beforehand so that the last check proves the call turns the keyword off. Index 3
    // has no lightmap here, which is why the call returns false.
    GetGlobalShaderKeywords().Enable(lightmapOn);
    EXPECT_FALSE(SetupLightmaps(3, Vector4f(1, 1, 0, 0), true));
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(lightmapOff));
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(directionalOff));
    EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(lightmapOn));
}

TEST_F(RenderManagerTest, SoftVegetationPassIsRefusedWithoutTheQualityOption) {
    Material* material = MakeMaterial(
        "Shader \"Test/Vegetation\" { SubShader { Pass { Tags { \"REQUIREOPTIONS\" = \"SoftVegetation\" } } "
        "Pass { } } }");
    ASSERT_NE(nullptr, material);
    QualitySettings* quality = Keep(CreateObjectAtRuntime<QualitySettings>());
    SetManagerInContext(kQualitySettings, quality);
    quality->SetSoftVegetation(false);
    // Pass 0 carries the option tag and is refused, while the untagged pass 1 is allowed under the
    // same settings.
    EXPECT_FALSE(IsPassAllowedByQuality(0, material));
    EXPECT_TRUE(IsPassAllowedByQuality(1, material));
    quality->SetSoftVegetation(true);
    // Compares with the value the current quality level reports, not with a plain true, so the
    // check follows whatever the setter produced.
    EXPECT_EQ(quality->GetCurrent().softVegetation, IsPassAllowedByQuality(0, material));
    // The slot is emptied before TearDown destroys the settings object it points to.
    SetManagerInContext(kQualitySettings, nullptr);
}

TEST_F(RenderManagerTest, TemporaryOfSizeMinusOneTakesTheCurrentCamerasSize) {
    Camera& camera = MakeCamera("Eye");
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.25f));
    manager->SetCurrentCamera(&camera);
    // A size of -1 is taken from the camera's part of the 1280 x 720 window: 0.5 * 1280 = 640 wide
    // and 0.25 * 720 = 180 high.
    RenderTexture* texture = GetRenderBufferManager().GetTemporary(-1, -1, 0, 0, false, false, 0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(640, texture->GetDataWidth());
    EXPECT_EQ(180, texture->GetDataHeight());
    GetRenderBufferManager().ReleaseTemporary(texture);
    GetRenderBufferManager().Cleanup();
}

TEST_F(RenderManagerTest, GrabPassSeesTheCurrentCamera) {
    CameraGrabPassServices services;
    float rect[4] = {};
    // Starts as true so that the later false proves that the call wrote to it.
    bool hdr = true;
    Matrix4x4f projection;
    EXPECT_FALSE(services.GetCurrentCamera(rect, &hdr, &projection));
    Camera& camera = MakeCamera("Eye");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    manager->SetCurrentCamera(&camera);
    ASSERT_TRUE(services.GetCurrentCamera(rect, &hdr, &projection));
    // The viewport covers the right half of the window, so its left edge and its width are both
    // 0.5 * 1280 = 640.
    EXPECT_EQ(640.0f, rect[0]);
    EXPECT_EQ(640.0f, rect[2]);
    EXPECT_FALSE(hdr);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), projection));
    int width = 0, height = 0;
    EXPECT_FALSE(services.GetActiveRenderTextureSize(&width, &height));
}

}  // namespace
