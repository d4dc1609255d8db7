/*
 * Renders managed terrain components into a 64 x 64 frame and judges the result by counting pixels
 * of known colours. The fixture registers flat-coloured shaders under the names that are looked
 * up, so terrain, grass, trees and background can be told apart, and Call, Frame and the counters
 * build on one another. A test builds a terrain, aims the eye, renders, changes one setting and
 * renders again. The last test skips the picture and counts the renderers queued for one camera or
 * for every camera.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/Tests/BillboardGrassTestShader.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A one-pass shader of one colour under the name the terrain code looks up.
std::string ColourShader(const char* name, const char* colour) {
    // The colour goes into the pass as it stands, so "(0,1,0,1)" gives a shader that paints pure
    // green without reading its textures. Cull Off draws both faces, whichever way the geometry is
    // turned.
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} _Control (\"C\", 2D) = \"red\" {} "
           "_Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = \"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} "
           "_Splat3 (\"3\", 2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = \"4\" \"RenderType\" = \"Opaque\" } "
           "Pass { Cull Off Color " + colour + " } } }";
}

// The managed terrain component on a game object, seen from above by a camera that clears
// to red, on the headless GLES 2.0 context; the level's scene culls what the terrain submits.
class TerrainComponentTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Made before the graphics device is tried, because TearDown uses the manager without
        // testing it for null.
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 64, 64));
        // The render steps are shared state that outlives the fixture; this copy is written back
        // in TearDown.
        savedSteps = GetCameraRenderSteps();
        // When the context does not start, the scene, shaders and camera stay null, which is why
        // TearDown tests for the device and the scene.
        if (!gles.Start()) return;
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        Orvex::Scene::InitializeClass();
        shaders = std::make_unique<ShaderAssets>();
        // These are painted white, so each terrain pixel differs from the red background in its
        // green and blue parts.
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"}) {
            shaders->Parsed(name, ColourShader(name, "(1,1,1,1)"));
        }
        shaders->Parsed("Hidden/TerrainEngine/Details/BillboardWavingDoublePass", kBillboardGrass);
        for (const char* name : {"Hidden/TerrainEngine/Details/Vertexlit",
                                 "Hidden/TerrainEngine/Details/WavingDoublePass",
                                 "Hidden/TerrainEngine/BillboardTree"}) {
            shaders->Parsed(name, ColourShader(name, "(0,1,0,1)"));
        }
        // Tree materials name the shader their billboards are drawn with.
        shaders->Parsed("Test/Blue Tree", "Shader \"Test/Blue Tree\" { SubShader { Pass { Cull Off Color (0,0,1,1) } } "
                                          "Dependency \"BillboardShader\" = \"Hidden/TerrainEngine/BillboardTree\" }");
        GameObject* eye = Make("eye");
        camera = static_cast<Camera*>(AddComponent(*eye, Camera::GetClassIDStatic(), nullptr, nullptr));
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAFloat(1, 0, 0, 1));
        camera->SetFar(1000);
        Transform& transform = *static_cast<Transform*>(eye->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(Vector3f(50, 60, 50));
        // The angle is a quarter turn about x in radians, which turns the view from straight ahead
        // to straight down from a height of 60.
        transform.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f));
        eyeTransform = &transform;
    }
    void TearDown() override {
        // The active render texture is let go first, while the device still exists.
        if (gles.device != nullptr) RenderTexture::SetActive(nullptr);
        // The base fixture is torn down while the shaders, scene, render manager and device are
        // all still there; they follow in the lines below, and the context slots are emptied
        // before the objects they pointed to are destroyed.
        BindingTest::TearDown();
        shaders.reset();
        SetManagerInContext(kScene, nullptr);
        if (scene != nullptr) DestroyObjectFromInstanceID(scene->GetInstanceID());
        GetCameraRenderSteps() = savedSteps;
        gles.Stop();
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("TerrainComponentScripts", method), nullptr,
                                               arguments.empty() ? nullptr : arguments.data());
        // A raised exception is reported here with the method's name, but the outcome is still
        // returned, so callers that need a result assert on it themselves.
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    std::vector<uint8_t> Frame() {
        Call("Render", {GetScriptingObject(camera)});
        // Four bytes for each pixel, in the order red, green, blue, alpha as the counters below
        // read them.
        std::vector<uint8_t> pixels(64 * 64 * 4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, 64, 64, pixels.data());
        return pixels;
    }
    // Pixels of the 64 x 64 frame that are not the clear colour.
    int DrawnPixels() {
        const std::vector<uint8_t> pixels = Frame();
        int drawn = 0;
        // Only red and green are compared: 255 and 0 mean background. White terrain has green at
        // 255, while grass and blue trees have red at 0, so all of them count as drawn.
        for (size_t i = 0; i < pixels.size(); i += 4) drawn += pixels[i] == 255 && pixels[i + 1] == 0 ? 0 : 1;
        return drawn;
    }
    // Grass is the only green and trees the only blue: the terrain is white, the clear colour red.
    static int PixelsOf(const std::vector<uint8_t>& pixels, uint8_t r, uint8_t g, uint8_t b) {
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            count += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b ? 1 : 0;
        }
        return count;
    }
    static int GrassPixels(const std::vector<uint8_t>& pixels) { return PixelsOf(pixels, 0, 255, 0); }
    static int TreePixels(const std::vector<uint8_t>& pixels) { return PixelsOf(pixels, 0, 0, 255); }

    RenderManager* manager = nullptr;
    Orvex::Scene* scene = nullptr;
    CameraRenderSteps savedSteps;
    GLES20DeviceScope gles;
    std::unique_ptr<ShaderAssets> shaders;
    Camera* camera = nullptr;
    Transform* eyeTransform = nullptr;
};

TEST_F(TerrainComponentTest, AnEnabledTerrainComponentDrawsItsTerrainThroughTheCameraAndADisabledOneNothing) {
    ManagedOutcome built = Call("Build", {GetScriptingObject(Make("terrain"))});
    ASSERT_FALSE(built.raised);
    MonoObject* terrain = built.result;
    // The test keeps the component only as a raw pointer, which the collector need not see, so a
    // pinned handle holds it until it has been destroyed.
    uint32_t handle = mono_gchandle_new(terrain, true);
    EXPECT_EQ(1, *static_cast<int*>(mono_object_unbox(Call("ActiveCount").result)));

    // All 4096 pixels must differ from the background, so a gap in the terrain or a tilted view
    // would fail.
    EXPECT_EQ(64 * 64, DrawnPixels()) << "the terrain should fill the view from above";

    MonoBoolean off = 0;
    // Disabling must both take the terrain off the active list and leave the frame entirely red;
    // enabling it again must bring the full picture back without a new build.
    Call("SetEnabled", {terrain, &off});
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(Call("ActiveCount").result)));
    EXPECT_EQ(0, DrawnPixels());

    MonoBoolean on = 1;
    Call("SetEnabled", {terrain, &on});
    EXPECT_EQ(64 * 64, DrawnPixels());

    Call("Destroy", {terrain});
    mono_gchandle_free(handle);
}

TEST_F(TerrainComponentTest, TheGrassLayerAndTheTreesStandOnTheTerrainSeenAtAnAngle) {
    ManagedOutcome built = Call("Build", {GetScriptingObject(Make("terrain"))});
    ASSERT_FALSE(built.raised);
    MonoObject* terrain = built.result;
    uint32_t handle = mono_gchandle_new(terrain, true);
    // From 20 m above the hills at the south edge, looking north and 30 degrees down.
    Transform& eye = *eyeTransform;
    eye.SetPosition(Vector3f(50, 25, 5));
    // 0.5235988 radians are 30 degrees.
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5235988f));

    const std::vector<uint8_t> on = Frame();
    EXPECT_GT(GrassPixels(on), 500);
    EXPECT_GT(TreePixels(on), 20) << "the trees ahead stand as meshes";

    // The same view without the terrain shows that the green and blue pixels came from it and from
    // nothing else in the scene.
    MonoBoolean off = 0;
    Call("SetEnabled", {terrain, &off});
    const std::vector<uint8_t> none = Frame();
    EXPECT_EQ(0, GrassPixels(none));
    EXPECT_EQ(0, TreePixels(none));

    Call("Destroy", {terrain});
    mono_gchandle_free(handle);
}

// The terrain hands its trees the directional lights that reach its layer: a tree shader of
// the game's own draws by the first one's colour, intensity and direction, and black once the
// light no longer reaches the layer.
TEST_F(TerrainComponentTest, ATreeShaderOfTheGamesOwnDrawsByTheTreeLights) {
    // The settings are put into the context before the terrain is built, and leave it at the end
    // before they are destroyed.
    RenderSettings* settings = CreateObjectAtRuntime<RenderSettings>();
    SetManagerInContext(kRenderSettings, settings);
    GameObject* lamp = Make("lamp");
    ManagedOutcome built = Call("BuildUnderTreeLights", {GetScriptingObject(Make("terrain")), GetScriptingObject(lamp)});
    ASSERT_FALSE(built.raised);
    MonoObject* terrain = built.result;
    uint32_t handle = mono_gchandle_new(terrain, true);
    Transform& eye = *eyeTransform;
    eye.SetPosition(Vector3f(50, 25, 5));
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5235988f));

    // The sun's (0.5, 0.25, 0.75) at intensity 1.2.
    auto near = [](const std::vector<uint8_t>& pixels, int r, int g, int b) {
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            count += std::abs(pixels[i] - r) <= 2 && std::abs(pixels[i + 1] - g) <= 2 && std::abs(pixels[i + 2] - b) <= 2
                         ? 1
                         : 0;
        }
        return count;
    };
    const std::vector<uint8_t> lit = Frame();
    EXPECT_GT(near(lit, 153, 77, 230), 20) << "the trees ahead in the sun's colour";
    // ~1 clears bit 0 and leaves the other bits set, so the lamp reaches all layers except layer
    // 0.
    int otherLayers = ~1;
    Call("SetLightCullingMask", {GetScriptingObject(lamp), &otherLayers});
    const std::vector<uint8_t> unlit = Frame();
    EXPECT_EQ(0, near(unlit, 153, 77, 230));
    // The trees must still be drawn, only black; without this count, trees that had vanished would
    // also pass the check above.
    EXPECT_GT(PixelsOf(unlit, 0, 0, 0), 20) << "the trees without a tree light";

    Call("Destroy", {terrain});
    mono_gchandle_free(handle);
    SetManagerInContext(kRenderSettings, nullptr);
    DestroyObjectFromInstanceID(settings->GetInstanceID());
}

// Two terrains of one scene on two layers, each under a sun that reaches only its own layer:
// each terrain's trees are drawn in its own sun's colour, though both queue their trees
// before either is drawn.
TEST_F(TerrainComponentTest, TwoTerrainsOfOneSceneLightTheirTreesApart) {
    RenderSettings* settings = CreateObjectAtRuntime<RenderSettings>();
    SetManagerInContext(kRenderSettings, settings);
    const struct {
        int layer;
        float north;
        float colour[3];
        int r, g, b;
    } suns[] = {{0, 0, {0.8f, 0.2f, 0.2f}, 204, 51, 51}, {8, 60, {0.2f, 0.2f, 0.8f}, 51, 51, 204}};
    std::vector<MonoObject*> terrains;
    std::vector<uint32_t> handles;
    for (const auto& sun : suns) {
        // The values are copied to locals because the call takes pointers that are not const, and
        // the table is const.
        int layer = sun.layer;
        float north = sun.north, r = sun.colour[0], g = sun.colour[1], b = sun.colour[2];
        ManagedOutcome built = Call("BuildOnLayerUnderItsOwnSun", {GetScriptingObject(Make("terrain")),
                                                                   GetScriptingObject(Make("lamp")), &layer, &north,
                                                                   &r, &g, &b});
        ASSERT_FALSE(built.raised);
        terrains.push_back(built.result);
        // The first terrain must survive the building of the second, so each one is pinned as soon
        // as it exists.
        handles.push_back(mono_gchandle_new(built.result, true));
    }
    // From above the first terrain's south edge, looking north 30 degrees down: its trees 45 m
    // ahead, the second terrain's 105 m ahead, higher in the view.
    Transform& eye = *eyeTransform;
    eye.SetPosition(Vector3f(50, 25, 5));
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5235988f));
    // One frame holds both terrains, so a light set shared between them would paint both groups of
    // trees alike and leave one of the two counts at zero.
    const std::vector<uint8_t> frame = Frame();
    for (const auto& sun : suns) {
        int count = 0;
        for (size_t i = 0; i < frame.size(); i += 4) {
            count += std::abs(frame[i] - sun.r) <= 2 && std::abs(frame[i + 1] - sun.g) <= 2 &&
                             std::abs(frame[i + 2] - sun.b) <= 2
                         ? 1
                         : 0;
        }
        EXPECT_GT(count, 10) << "the trees of the terrain on layer " << sun.layer << " in its own sun's colour";
    }
    for (size_t i = 0; i < terrains.size(); ++i) {
        Call("Destroy", {terrains[i]});
        mono_gchandle_free(handles[i]);
    }
    SetManagerInContext(kRenderSettings, nullptr);
    DestroyObjectFromInstanceID(settings->GetInstanceID());
}

TEST_F(TerrainComponentTest, AStepThreeWithoutACameraSubmitsThePatchesForEveryCamera) {
    ManagedOutcome made = InvokeManaged(GameMethod("BindingScripts", "NewTerrainData"), nullptr, nullptr);
    ASSERT_FALSE(made.raised) << made.Exception();
    MonoObject* data = made.result;
    uint32_t handle = mono_gchandle_new(data, true);
    // The queued patches draw the renderer's meshes: they go before the renderer does.
    auto frame = [&](Camera* drawing) {
        MonoObject* renderer =
            Call("RenderStepsFor", {data, GetScriptingObject(camera), GetScriptingObject(drawing)}).result;
        // Both counts are taken before the queues are emptied, and the queues are emptied before
        // Dispose, so no queued patch is left with a mesh that has gone.
        const size_t forCamera = camera->GetIntermediateRenderers().size();
        const size_t forEvery = scene->GetFrameIntermediateRenderers().size();
        camera->GetIntermediateRenderers().Delete(0);
        scene->GetFrameIntermediateRenderers().Delete(0);
        Call("Dispose", {renderer});
        return std::make_pair(forCamera, forEvery);
    };
    // With no camera given, the patches go to the scene's queue for the frame and the camera's own
    // queue stays empty; with a camera given it is the other way round.
    const auto everyCamera = frame(nullptr);
    EXPECT_EQ(0u, everyCamera.first);
    EXPECT_LT(0u, everyCamera.second);
    const auto oneCamera = frame(camera);
    EXPECT_LT(0u, oneCamera.first);
    EXPECT_EQ(0u, oneCamera.second);
    // The temporary vector lives until the end of the full statement, so the pointer from data()
    // stays valid throughout the call.
    InvokeManaged(GameMethod("BindingScripts", "TerrainDestroy"), nullptr, std::vector<void*>{data}.data());
    mono_gchandle_free(handle);
}

}  // namespace
