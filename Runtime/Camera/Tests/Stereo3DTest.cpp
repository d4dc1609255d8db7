/*
 * Covers the stereo 3D settings: mode, eye, separation, GUI depth and per-camera overrides, and
 * how they change viewports, frustum planes and immediate-mode drawing. The settings are global,
 * so the fixture resets them before and after each test, and a RenderManager supplies the window
 * size and the current camera. Most tests only compare numbers; the last two draw on a GLES 2.0
 * device and read the pixels back.
 */
#include "Runtime/Camera/Stereo3D.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The mode callback in SetUp captures nothing, so it needs a place it can reach without the
// fixture. SetUp clears the list before each test.
std::vector<int>& TVModes() {
    static std::vector<int> modes;
    return modes;
}

class Stereo3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        ResetStereo3DSettings();
        TVModes().clear();
        SetPlatformStereo3DModeFunction([](int mode) { TVModes().push_back(mode); });
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        // The same size as the viewports in the tests below, which makes those viewports full
        // width.
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
    }
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
        SetPlatformStereo3DModeFunction(nullptr);
        ResetStereo3DSettings();
    }
    Camera& MakeCamera() {
        GameObject* gameObject = CreateGameObject("Eye", "Transform", "Camera", nullptr);
        gameObjects.push_back(gameObject);
        return *static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
    }

    RenderManager* manager = nullptr;
    std::vector<GameObject*> gameObjects;
};

TEST_F(Stereo3DTest, SwitchingOnWithModeZeroStaysOffAndSendsZero) {
    SetStereo3DModeSetting(0);
    SetStereo3DEnabled(true);
    EXPECT_FALSE(IsStereo3DEnabled());
    // The platform is still told, with mode 0, although stereo does not count as enabled.
    EXPECT_EQ(std::vector<int>{0}, TVModes());
}

TEST_F(Stereo3DTest, ChangingTheModeWhileOnReappliesIt) {
    SetStereo3DEnabled(true);
    SetStereo3DModeSetting(3);
    // Switching on sends the default mode 1. The change then goes through off, 0, before the new
    // mode 3 is sent.
    EXPECT_EQ((std::vector<int>{1, 0, 3}), TVModes());
    EXPECT_TRUE(IsStereo3DEnabled());
    EXPECT_FALSE(IsStereo3DSideBySide());
}

TEST_F(Stereo3DTest, ModeThreeKeeps2DViewportsButOffsetsTheGUI) {
    SetStereo3DModeSetting(3);
    SetStereo3DEnabled(true);
    int x = 0, y = 0, width = 1280, height = 720;
    AdjustViewportForStereo3D(x, y, width, height);
    EXPECT_EQ(0, x);
    EXPECT_EQ(1280, width);
    EXPECT_NE(0.0f, GetStereo3DEyeOffset(false));
}

TEST_F(Stereo3DTest, GUIDepthIsClampedToPlusMinusOne) {
    SetStereo3DEnabled(true);
    SetStereo3DEye(0);
    // Passing false gives the offset without the GUI depth; passing true multiplies it by the
    // clamped depth, so 5 counts as 1 and -3 as -1.
    const float full = GetStereo3DEyeOffset(false);
    SetStereo3DGUIDepth(5.0f);
    EXPECT_FLOAT_EQ(full, GetStereo3DEyeOffset(true));
    SetStereo3DGUIDepth(-3.0f);
    EXPECT_FLOAT_EQ(-full, GetStereo3DEyeOffset(true));
    SetStereo3DEye(1);
    // The other eye turns the sign round, and the depth is still clamped to -1, so the two
    // negatives give the full offset again.
    EXPECT_FLOAT_EQ(full, GetStereo3DEyeOffset(true));
    EXPECT_FLOAT_EQ(25.0f * 0.8783784f, full);
}

TEST_F(Stereo3DTest, CameraOverrideOfZeroGivesThatCameraNoSeparation) {
    SetStereo3DEnabled(true);
    Camera& still = MakeCamera();
    Camera& other = MakeCamera();
    SetCameraMaxSeparation(&still, 0.0f);
    manager->SetCurrentCamera(&still);
    // Zero is a value of its own and not a sign for no override: the camera gets no separation,
    // while the other one keeps the default.
    EXPECT_EQ(0.0f, GetStereo3DSeparation(false));
    manager->SetCurrentCamera(&other);
    EXPECT_FLOAT_EQ(0.8783784f, GetStereo3DSeparation(false));
    EXPECT_TRUE(IsCameraMaxSeparationOverridden(&still));
    EXPECT_FALSE(IsCameraMaxSeparationOverridden(nullptr));
    // A null camera is allowed and reads as not overridden, with a separation of 0.
    EXPECT_EQ(0.0f, GetCameraMaxSeparation(nullptr));
    ResetAllCameraMaxSeparation();
    EXPECT_FALSE(IsCameraMaxSeparationOverridden(&still));
}

TEST_F(Stereo3DTest, FullWidthViewportBecomesTheEyesHalf) {
    SetStereo3DEnabled(true);
    // Eye 0 gets the right half of the 1280 pixels and eye 1 the left half; the height is not
    // touched.
    const struct {
        int eye, x;
    } cases[] = {{0, 640}, {1, 0}};
    for (const auto& c : cases) {
        SetStereo3DEye(c.eye);
        int x = 0, y = 0, width = 1280, height = 720;
        AdjustViewportForStereo3D(x, y, width, height);
        EXPECT_EQ(c.x, x) << c.eye;
        EXPECT_EQ(640, width) << c.eye;
        EXPECT_EQ(720, height) << c.eye;
    }
}

TEST_F(Stereo3DTest, FrustumWidensByTheSeparationAtTheConvergenceDistance) {
    SetStereo3DEnabled(true);
    Camera& camera = MakeCamera();
    manager->SetCurrentCamera(&camera);
    SetStereo3DTargetOffset(2.0f);
    Plane left(1, 0, 0, 0), right(-1, 0, 0, 0);
    ExpandFrustumForStereo3D(camera, left, right);
    const float d = 0.8783784f * 0.5f * camera.GetNear() / -2.0f;
    EXPECT_FLOAT_EQ(-d, left.distance);
    EXPECT_FLOAT_EQ(d, right.distance);
}

TEST_F(Stereo3DTest, ZeroTargetOffsetLeavesThePlanesAsTheyAre) {
    SetStereo3DEnabled(true);
    Camera& camera = MakeCamera();
    // The shift of the planes is divided by the target offset, as in the test above, so zero needs
    // its own way out: both planes keep their 0.5.
    SetStereo3DTargetOffset(0.0f);
    Plane left(1, 0, 0, 0.5f), right(-1, 0, 0, 0.5f);
    ExpandFrustumForStereo3D(camera, left, right);
    EXPECT_EQ(0.5f, left.distance);
    EXPECT_EQ(0.5f, right.distance);
}

// The first lit column of the middle row of the 64 x 64 back buffer, -1 for none, and how many
// follow it.
std::pair<int, int> LitSpanOfMiddleRow(GfxDevice& device) {
    std::vector<uint8_t> row(64 * 4);
    device.ReadBackBufferPixels(0, 32, 64, 1, row.data());
    int first = -1, count = 0;
    for (int x = 0; x < 64; ++x) {
        // Only the first channel is read, which is enough for a white bar on black. Each lit pixel
        // in the row is counted, so stray ones would raise the count above the bar's width.
        if (row[x * 4] < 128) continue;
        if (first < 0) first = x;
        ++count;
    }
    return {first, count};
}

// Immediate-mode geometry (the GUI's, GL drawing from scripts) moves sideways by the eye's
// offset: with a separation of 1 and a GUI separation of 16, a bar drawn in pixel units moves
// 16 pixels right for eye 0 and left for eye 1; stereo off and mode 3 leave it in place.
TEST_F(Stereo3DTest, ImmediateModeGeometryMovesByTheEyesOffset) {
    GLES20DeviceScope gles;
    ASSERT_TRUE(gles.Start());
    GfxDeviceGLES20& device = *gles.device;
    SetStereo3DMaxSeparation(1.0f);
    SetStereo3DMaxGUISeparation(16.0f);
    // Depth testing and face culling are taken out of play, so the bar is drawn whatever the depth
    // buffer holds and whichever way its corners wind.
    GfxDepthState always;
    always.depthFunc = kFuncAlways;
    always.depthWrite = false;
    device.SetDepthState(device.CreateDepthState(always));
    GfxRasterState bothSides;
    bothSides.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(bothSides));
    device.SetFixedLighting(false, false, 0);
    // The bar starts at column 24, so a shift of 16 puts it at 40 for eye 0 and at 8 for eye 1.
    const struct {
        bool on;
        int mode, eye, firstColumn;
    } cases[] = {{false, 1, 0, 24}, {true, 1, 0, 40}, {true, 1, 1, 8}, {true, 3, 0, 24}};
    for (const auto& c : cases) {
        SetStereo3DModeSetting(c.mode);
        SetStereo3DEnabled(c.on);
        SetStereo3DEye(c.eye);
        device.SetViewport(0, 0, 64, 64);
        device.Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
        Matrix4x4f pixels;
        // 64 units across a viewport of 64 pixels make one unit one pixel, so the shift can be
        // read off directly as columns.
        pixels.SetOrtho(0, 64, 0, 64, -1, 1);
        device.SetProjectionMatrix(pixels);
        device.SetViewMatrix(Matrix4x4f());
        device.SetColor(ColorRGBAFloat(1, 1, 1, 1));
        device.ImmediateBegin(kPrimitiveQuads);
        // The bar is 16 wide and covers y from 16 to 48, so row 32, the one read back, passes
        // through its middle.
        device.ImmediateVertex(24, 16, 0);
        device.ImmediateVertex(40, 16, 0);
        device.ImmediateVertex(40, 48, 0);
        device.ImmediateVertex(24, 48, 0);
        device.ImmediateEnd();
        EXPECT_EQ(std::make_pair(c.firstColumn, 16), LitSpanOfMiddleRow(device)) << c.on << " " << c.mode << " " << c.eye;
        // The shift is the draw's own: the view the caller set is back afterwards.
        EXPECT_TRUE(CompareApproximately(Matrix4x4f(), device.GetViewMatrix())) << c.eye;
        // Stereo goes off before the next row sets its mode, because changing the mode while it is
        // on would reapply it at once.
        SetStereo3DEnabled(false);
    }
    gles.Stop();
}

// The engine's own full-screen passes draw in 0..1, where the eye's shift would move them out
// of the picture: a blit covers the screen for either eye.
TEST_F(Stereo3DTest, ABlitIsNotShiftedByTheEye) {
    GLES20DeviceScope gles;
    ASSERT_TRUE(gles.Start());
    GfxDeviceGLES20& device = *gles.device;
    Material* green = Material::CreateWithShaderText(
        "Shader \"Test/Green\" { SubShader { Pass { ZTest Always Cull Off ZWrite Off Color (0,1,0,1) } } }", 0);
    ASSERT_NE(nullptr, green);
    SetStereo3DEnabled(true);
    for (int eye : {0, 1}) {
        SetStereo3DEye(eye);
        // Without a shift in force the blit would cover the screen anyway and the check below
        // would prove nothing.
        ASSERT_NE(0.0f, device.GetStereoImmediateShift());
        device.SetViewport(0, 0, 64, 64);
        device.Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
        Blit(nullptr, nullptr, green, 0, false);
        uint8_t pixel[4] = {};
        device.ReadBackBufferPixels(32, 32, 1, 1, pixel);
        // The target was cleared to black, so full green at the centre can only come from the
        // blit.
        EXPECT_EQ(255, pixel[1]) << eye;
        // The blit suspends the shift only for itself; geometry drawn afterwards must be moved
        // again.
        EXPECT_NE(0.0f, device.GetStereoImmediateShift()) << eye;
    }
    SetStereo3DEnabled(false);
    // The shader is fetched first, since the material cannot be asked for it once destroyed. Both
    // go before the device is stopped.
    Shader* shader = green->GetShader();
    DestroyObjectFromInstanceID(green->GetInstanceID());
    if (shader != nullptr) DestroyObjectFromInstanceID(shader->GetInstanceID());
    gles.Stop();
}

}  // namespace
