/*
 * Checks what cameras do when they render: the order of their steps, the shader values they set,
 * cubemap and stereo rendering, and the pixels that result. Most tests run against a recording of
 * device calls and a list of named events, so they compare text such as "SetViewport 0 0 1280
 * 720". The picture tests draw in a 64 by 64 window and read pixels back. The shader warm-up is
 * run once by a global test environment before the tests, and its printed line is kept for a test
 * to examine later.
 */
#include "Runtime/Camera/Camera.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "Shader warmup: <n> shaders <m> combinations <seconds with three decimals>s", n and m above 0.
bool IsWarmupCount(const std::string& printed) {
    // The line may stand anywhere in the captured output, so other text before it does no harm.
    const size_t at = printed.find("Shader warmup: ");
    if (at == std::string::npos) return false;
    int shaders = 0;
    int combinations = 0;
    unsigned seconds = 0;
    char decimals[4] = {};
    char unit = 0;
    // At most three digits are read after the point and the next character must be the unit.
    // "0.1234s" puts 4 in unit, and "0.12s" leaves only two decimals, so both are refused.
    const int read = std::sscanf(printed.c_str() + at, "Shader warmup: %d shaders %d combinations %u.%3[0-9]%c",
                                 &shaders, &combinations, &seconds, decimals, &unit);
    return read == 5 && shaders > 0 && combinations > 0 && std::strlen(decimals) == 3 && unit == 's';
}

// The warm-up applies every live shader's passes, so it runs before any test, from a test
// environment, whatever the link order: the shared default shader then holds the state of
// this device rather than of a device gone.
struct WarmupRun {
    // Stays empty when the warm-up could not run, which the count test then reports.
    std::string printed;
};

// One object shared by the environment that fills it and the test that reads it.
WarmupRun& FirstWarmup() {
    static WarmupRun run;
    return run;
}

// Borrows the fixture's set-up outside a test. GoogleTest doesn't drive this object, so Run calls
// SetUp and TearDown itself, and the empty TestBody is there only because the base class leaves it
// pure virtual.
class ShaderWarmupRunner : public RenderTestFixture {
public:
    void TestBody() override {}
    void Run(WarmupRun& run) {
        SetUp();
        StartRendering(true, 64, 64);
        // Without a context the start has failed the run; the count test then fails on nothing printed.
        if (gles.device != nullptr) {
            // Made before the warm-up so that there is a live shader with a pass to count.
            MakeMaterial("Shader \"Test/Warm\" { SubShader { Pass { Color (1,0,0,1) } } }");
            // Captures only what the warm-up prints, and the text is copied out while the capture
            // still exists.
            TestSupport::CapturedOutput output;
            WarmupAllShaders();
            run.printed = output.text();
        }
        TearDown();
    }
};

// GoogleTest calls this SetUp after static initialisation and before the first test. It also takes
// ownership of the registered environment and deletes it.
class ShaderWarmupEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ShaderWarmupRunner().Run(FirstWarmup()); }
};

::testing::Environment* const kShaderWarmup = ::testing::AddGlobalTestEnvironment(new ShaderWarmupEnvironment);

TEST(ShaderWarmupTest, PrintsItsCounts) {
    const WarmupRun& run = FirstWarmup();
    EXPECT_TRUE(IsWarmupCount(run.printed)) << run.printed;
}

// Adds lookups for events and built-in shader values, and undoes the process-wide state its tests
// change.
class CameraRenderingTest : public RenderTestFixture {
protected:
    void TearDown() override {
        // Stereo settings and the active render texture outlive a test, so they are put back here,
        // before the base class takes its own set-up down.
        ResetStereo3DSettings();
        RenderTexture::SetActive(nullptr);
        RenderTestFixture::TearDown();
    }
    static bool Saw(const std::string& event) {
        const std::vector<std::string>& events = RenderTest::Events();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    static Vector4f BuiltinVector(const char* name) {
        int32_t index = -1;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        return CurrentGraphicsDevice()->GetBuiltinParamValues().GetVectorParam(index);
    }
    // Returns null when the material could not be made; callers must check before rendering with
    // it.
    Shader* MakeShader() {
        Material* material = MakeMaterial("Shader \"Test/Replacement\" { SubShader { Pass { } } }");
        return material != nullptr ? material->GetShader() : nullptr;
    }
};

TEST_F(CameraRenderingTest, OneCameraFrameRunsItsStepsInOrder) {
    MakeCamera("Eye");
    manager->RenderCameras();
    // Compares the whole list, so an extra, missing or repeated step fails as well as a wrong
    // order.
    EXPECT_EQ((std::vector<std::string>{"Eye OnPreCull", "cull Eye", "Eye OnPreRender", "renderLoop Eye",
                                        "Eye OnPostRender", "flares Eye", "imageEffects Eye", "guiLayer Eye"}),
              RenderTest::Events());
}

TEST_F(CameraRenderingTest, SkyboxFlagsWithoutASkyMaterialClearEverything) {
    MakeCamera("Eye").SetClearFlags(Camera::kSkybox);
    manager->RenderCameras();
    ASSERT_EQ(1u, recording.CallsOf("Clear").size());
    // A result of 0 from find means that the record begins with this text; the space after 7 keeps
    // a longer number from matching.
    EXPECT_EQ(0u, recording.CallsOf("Clear")[0].find("Clear 7 "));
}

TEST_F(CameraRenderingTest, RenderWithShaderSendsNoRenderMessagesAndRunsNoExtras) {
    Camera& camera = MakeCamera("Eye");
    Shader* shader = MakeShader();
    ASSERT_NE(nullptr, shader);
    // The same call with a null shader, in the next test, does send these messages and run the
    // extras; the replacement shader is what turns them off.
    camera.RenderOutsideLoop(Camera::kRenderFlagSetRenderTarget, shader, "");
    EXPECT_TRUE(Saw("renderLoop Eye"));
    for (const char* event : {"Eye OnPreRender", "Eye OnPostRender", "imageEffects Eye", "flares Eye", "guiLayer Eye"}) {
        EXPECT_FALSE(Saw(event)) << event;
    }
}

TEST_F(CameraRenderingTest, DisabledCameraRenderedByScriptGetsItsExtras) {
    Camera& camera = MakeCamera("Eye");
    camera.SetEnabled(false);
    manager->RenderCameras();
    // Proves that the render manager skips the disabled camera, so the events seen below can come
    // only from the explicit render.
    EXPECT_TRUE(RenderTest::Events().empty());
    camera.RenderOutsideLoop(Camera::kRenderFlagSetRenderTarget, nullptr, "");
    for (const char* event : {"Eye OnPreRender", "Eye OnPostRender", "imageEffects Eye", "flares Eye", "guiLayer Eye"}) {
        EXPECT_TRUE(Saw(event)) << event;
    }
}

// Checks the values against the default near plane 0.3, far plane 1000 and the 1280x720 window. In
// _ProjectionParams w is 1 / far = 0.001, and in _ScreenParams z and w are 1 plus one over the
// width and height.
TEST_F(CameraRenderingTest, BuiltinCameraValues) {
    Camera& camera = MakeCamera("Eye");
    camera.SetupRender(Camera::kSetupTargetAndViewport);
    const Vector4f time = BuiltinVector("_Time");
    EXPECT_EQ(0.0f, time.y);
    const Vector4f projection = BuiltinVector("_ProjectionParams");
    EXPECT_FLOAT_EQ(1.0f, projection.x);
    EXPECT_FLOAT_EQ(0.3f, projection.y);
    EXPECT_FLOAT_EQ(1000.0f, projection.z);
    EXPECT_FLOAT_EQ(0.001f, projection.w);
    const Vector4f screen = BuiltinVector("_ScreenParams");
    EXPECT_FLOAT_EQ(1280.0f, screen.x);
    EXPECT_FLOAT_EQ(720.0f, screen.y);
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 1280.0f, screen.z);
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 720.0f, screen.w);
    // far / near, about 3333.33. As x + y is 1, the expression 1 / (x * depth + y) gives 1 at
    // depth 1 and near / far = 0.0003 at depth 0; z and w are x and y divided by far.
    const float ratio = 1000.0f / 0.3f;
    const Vector4f zBuffer = BuiltinVector("_ZBufferParams");
    EXPECT_FLOAT_EQ(1.0f - ratio, zBuffer.x);
    EXPECT_FLOAT_EQ(ratio, zBuffer.y);
    EXPECT_FLOAT_EQ((1.0f - ratio) / 1000.0f, zBuffer.z);
    EXPECT_FLOAT_EQ(ratio / 1000.0f, zBuffer.w);
    EXPECT_EQ("SetViewport 0 0 1280 720", recording.CallsOf("SetViewport").back());
}

TEST_F(CameraRenderingTest, CameraMatricesFollowItsTransform) {
    // The global sheet that holds _Reflection.
    Lumeloom::InitializeRuntime();
    Camera& camera = MakeCamera("Eye");
    Transform& transform = TransformOf(camera);
    // A quarter turn about y together with an offset makes the matrix and its inverse differ, so
    // swapping the two would be noticed.
    transform.SetLocalTRS(Vector3f(3.0f, -2.0f, 5.0f), Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f),
                          Vector3f(1.0f, 1.0f, 1.0f));
    camera.SetupRender(Camera::kSetupTargetAndViewport);
    // The shader values are expected to equal the transform's own matrices, without the turned z
    // axis that the camera's view matrix has.
    const Matrix4x4f worldToCamera = transform.GetWorldToLocalMatrix();
    const Matrix4x4f cameraToWorld = transform.GetLocalToWorldMatrix();
    int32_t worldToCameraIndex = -1;
    int32_t cameraToWorldIndex = -1;
    ASSERT_TRUE(FindBuiltinMatrixProperty("_WorldToCamera", &worldToCameraIndex));
    ASSERT_TRUE(FindBuiltinMatrixProperty("_CameraToWorld", &cameraToWorldIndex));
    const BuiltinShaderParamValues& values = CurrentGraphicsDevice()->GetBuiltinParamValues();
    int source = 0;
    const Matrix4x4f* reflection =
        Lumeloom::GetMatrixPropertyValue(nullptr, Lumeloom::ShaderPropertyName::Create("_Reflection"), &source);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(worldToCamera.m_Data[i], values.GetMatrixParam(worldToCameraIndex).m_Data[i], 1e-5f) << i;
        EXPECT_NEAR(cameraToWorld.m_Data[i], values.GetMatrixParam(cameraToWorldIndex).m_Data[i], 1e-5f) << i;
    }
    // The rotation only, its y axis turned over.
    const float expectedReflection[16] = {cameraToWorld.m_Data[0], cameraToWorld.m_Data[1], cameraToWorld.m_Data[2], 0,
                                          -cameraToWorld.m_Data[4], -cameraToWorld.m_Data[5], -cameraToWorld.m_Data[6], 0,
                                          cameraToWorld.m_Data[8], cameraToWorld.m_Data[9], cameraToWorld.m_Data[10], 0,
                                          0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expectedReflection[i], reflection->m_Data[i], 1e-5f) << i;
}

TEST_F(CameraRenderingTest, CubemapWithNoFacesRendersNothingAndRestoresTheCamera) {
    // Capabilities are global, so a copy is kept and written back at the end. The checks in
    // between are EXPECTs, as a failing ASSERT would return early and skip that.
    DeviceCapabilities saved = GetDeviceCaps();
    GetDeviceCaps().hasRenderToTexture = true;
    GetDeviceCaps().hasRenderToCubemap = true;
    Camera& camera = MakeCamera("Eye");
    RenderTexture* cube = Keep(CreateObjectAtRuntime<RenderTexture>());
    cube->SetIsCubemap(true);
    camera.SetFov(45.0f);
    const float aspect = camera.GetAspect();
    // The second argument is a mask of faces. With 0 no face is drawn, yet the call still succeeds
    // and must leave field of view, aspect, target and view matrix as they were.
    EXPECT_TRUE(camera.RenderToCubemap(cube, 0));
    EXPECT_TRUE(RenderTest::Events().empty());
    EXPECT_FLOAT_EQ(45.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(aspect, camera.GetAspect());
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
    EXPECT_TRUE(camera.IsImplicitWorldToCamera());
    GetDeviceCaps() = saved;
}

TEST_F(CameraRenderingTest, CubemapErrorsAreReported) {
    Camera& camera = MakeCamera("Eye");
    RenderTexture* flat = Keep(CreateObjectAtRuntime<RenderTexture>());
    ReportRecorder reports;
    // The cast picks the Cubemap overload; a bare nullptr would fit the RenderTexture one equally
    // well.
    EXPECT_FALSE(camera.RenderToCubemap(static_cast<Cubemap*>(nullptr), 63));
    EXPECT_FALSE(camera.RenderToCubemap(flat, 63));
    EXPECT_EQ((std::vector<std::string>{"Cubemap is null", "Render texture must be a cubemap"}), reports.messages());
}

TEST_F(CameraRenderingTest, SideBySideCameraIsClearedOnceRenderedTwiceAndPutBack) {
    // The start mode is 1, side by side, so enabling is enough.
    SetStereo3DEnabled(true);
    Camera& camera = MakeCamera("Eye");
    camera.SetClearFlags(Camera::kSolidColor);
    TransformOf(camera).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    std::vector<float> eyeX;
    // The position is sampled during the render loop because the camera is back at its own place
    // once the frame is over.
    RenderTest::OnEvent() = [&](const std::string& event) {
        if (event == "renderLoop Eye") eyeX.push_back(TransformOf(camera).GetPosition().x);
    };
    manager->RenderCameras();
    EXPECT_EQ(1u, recording.CallsOf("Clear").size());
    // The one clear covers both eyes' halves.
    EXPECT_EQ(std::vector<std::string>{"SetScissorRect 0 0 1280 720"}, recording.CallsOf("SetScissorRect"));
    ASSERT_EQ(2u, eyeX.size());
    // Eye 1, the left-hand view, is drawn first at x 1 - 0.8783784 = 0.1216216, then eye 0 at
    // 1.8783784.
    EXPECT_FLOAT_EQ(1.0f - 0.8783784f, eyeX[0]);
    EXPECT_FLOAT_EQ(1.0f + 0.8783784f, eyeX[1]);
    std::vector<std::string> halves = recording.CallsOf("SetViewport");
    // Drops the full-window viewports, which are also set during the frame, to leave just the two
    // halves in drawing order.
    halves.erase(std::remove(halves.begin(), halves.end(), "SetViewport 0 0 1280 720"), halves.end());
    EXPECT_EQ((std::vector<std::string>{"SetViewport 0 0 640 720", "SetViewport 640 0 640 720"}), halves);
    EXPECT_FLOAT_EQ(1.0f, TransformOf(camera).GetPosition().x);
}

TEST_F(CameraRenderingTest, PausedFrameGivesZeroVelocity) {
    Camera& camera = MakeCamera("Eye");
    // Moves the camera so that a velocity worked out from the distance alone would not be zero.
    TransformOf(camera).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    manager->RenderCameras();
    EXPECT_EQ(0.0f, camera.GetVelocity().x);
    EXPECT_EQ(0.0f, camera.GetVelocity().y);
    EXPECT_EQ(0.0f, camera.GetVelocity().z);
}

// Pictures on the headless GLES 2.0 context.
class CameraPictureTest : public CameraRenderingTest {
protected:
    // The pixel coordinates in the picture tests rely on this 64 by 64 size.
    void SetUp() override { StartRendering(true, 64, 64); }
    // A camera that only has to clear its viewport to one colour; rect is in fractions of the
    // target, from 0 to 1.
    Camera& SolidCamera(const char* name, const Rectf& rect, const ColorRGBAFloat& color) {
        Camera& camera = MakeCamera(name);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(color);
        camera.SetNormalizedViewportRect(rect);
        return camera;
    }
    // Reads one pixel of the current target as four bytes: red, green, blue, alpha.
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }
};

TEST_F(CameraPictureTest, TwoCamerasOnTheTwoHalves) {
    SolidCamera("Left", Rectf(0, 0, 0.5f, 1), ColorRGBAFloat(1, 0, 0, 1));
    SolidCamera("Right", Rectf(0.5f, 0, 0.5f, 1), ColorRGBAFloat(0, 1, 0, 1));
    manager->RenderCameras();
    // The halves meet at 64 x 0.5 = 32, so columns 31 and 32 are the last of the left camera and
    // the first of the right one.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(5, 32));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(31, 60));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(32, 3));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(63, 32));
}

TEST_F(CameraPictureTest, RenderIntoARenderTexture) {
    RenderTexture* target = Keep(CreateObjectAtRuntime<RenderTexture>());
    target->SetWidth(16);
    target->SetHeight(16);
    target->WakeAfterLoad(4);
    SolidCamera("Off", Rectf(0, 0, 1, 1), ColorRGBAFloat(0, 0, 1, 1)).SetTargetTexture(target);
    manager->RenderOffscreenCameras();
    // Makes the texture the target that Pixel reads from; TearDown sets it back to null.
    RenderTexture::SetActive(target);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(8, 8));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(15, 15));
}

TEST_F(CameraPictureTest, RenderIntoACubemap) {
    Cubemap* cubemap = Keep(CreateCubemap());
    ASSERT_TRUE(cubemap->InitTexture(8, 8, kTexFormatARGB32, 0, 6));
    Camera& camera = SolidCamera("Probe", Rectf(0, 0, 1, 1), ColorRGBAFloat(1, 1, 0, 1));
    // 63 has the lowest six bits set, one for each face.
    ASSERT_TRUE(camera.RenderToCubemap(cubemap, 63));
    for (int face = 0; face < 6; ++face) {
        const ColorRGBAFloat color = cubemap->GetPixel(face, 4, 4);
        EXPECT_FLOAT_EQ(1.0f, color.r) << face;
        EXPECT_FLOAT_EQ(1.0f, color.g) << face;
        EXPECT_FLOAT_EQ(0.0f, color.b) << face;
    }
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
}

}  // namespace
