/*
 * Drives the script-side drawing calls and checks them at the native end. DrawingBindingTest runs
 * them on a real GLES device and looks at pixels, matrices, the bound target or the reports
 * raised; RecordedDrawingTest swaps in a device that logs its calls, for results that depend on
 * the device's conventions. Script methods are called by name with pointers to native values, so
 * argument records must have the same layout on both sides. The device, the render manager and the
 * shader assets are set up before a test and taken down in an order that keeps the device alive
 * while graphics objects are deleted.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes are in the order red, green, blue, alpha, as Pixel() returns them.
const std::vector<uint8_t> kRed = {255, 0, 0, 255};
const char kFullStack[] = "Matrix stack full depth reached";
const char kStale[] =
    "SetRenderTarget was given a RenderBuffer whose RenderTexture has been released since; take its colorBuffer or "
    "depthBuffer again.";
const char kBadCount[] = "Invalid color buffer count for SetRenderTarget";
const char kDepthFromScreen[] =
    "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from "
    "the screen.";
const char kColorFromScreen[] =
    "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from "
    "the screen.";

// The offsets go into column 3, rows 0 and 1, which is where the tests read them back with Get(0,
// 3) and Get(1, 3).
Matrix4x4f Translation(float x, float y) {
    Matrix4x4f m;
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    return m;
}

// The bindings on the real GLES 2.0 device of the headless 64 x 64 context.
class DrawingBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // The screen as a target is the render manager's window: the whole context.
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 64, 64));
        // If the device does not start, SetUp ends here and the test body is skipped, but TearDown
        // still runs. That is why TearDown checks the device for null before using it.
        ASSERT_TRUE(gles.Start());
        device().SetViewport(0, 0, 64, 64);
        device().SetProjectionMatrix(Matrix4x4f::identity);
        device().SetViewMatrix(Matrix4x4f::identity);
        // Made after the device has started; TearDown drops it again before the device stops.
        shaders.reset(new ShaderAssets());
    }
    void TearDown() override {
        // The screen becomes the target again first, so that no render texture deleted below is
        // still the active one.
        if (gles.device != nullptr) RenderTexture::SetActive(nullptr, -1, 0);
        // Ids are kept instead of pointers, so an object that a test has already destroyed is
        // simply not found and is not deleted twice.
        for (InstanceID id : assets) {
            if (Object* live = Object::LookupObjectById(id)) DeleteObjectNow(live);
        }
        // The default material does not pass through Keep(), so the loop above does not reach it.
        if (Material* material = Material::GetDefaultMaterial()) DeleteObjectNow(material);
        shaders.reset();
        gles.Stop();
        // The manager leaves the context before it is deleted, so the context never holds a
        // dangling pointer.
        SetManagerInContext(kRenderManager, nullptr);
        DeleteObjectNow(manager);
        BindingTest::TearDown();
    }
    GfxDevice& device() { return *gles.device; }

    // Hands back the raw outcome without checking it, for tests that expect an exception or need
    // the boxed result. An empty argument list is passed as null.
    ManagedOutcome Draw(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("DrawingScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    // For calls that should succeed: an exception fails the test, though the test goes on.
    std::string DrawText(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Draw(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
    // Registers an object for deletion in TearDown and returns it unchanged, so it can wrap a
    // creation expression.
    template <class T>
    T* Keep(T* object) {
        assets.push_back(object->GetInstanceID());
        return object;
    }
    // The colour is spliced into the shader source as text, for example "0,1,0,1" for green.
    // Culling is off and the depth test always passes, so neither winding nor old depth values can
    // hide what is drawn.
    Material& ColorMaterial(const char* color) {
        Shader* shader = shaders->Parsed("", std::string("Shader \"Flat\" { SubShader { Pass { Cull Off ZTest Always "
                                                         "Color (") + color + ") } } }");
        return *Keep(Material::CreateForShader(shader, 0));
    }
    RenderTexture& CreatedTexture() {
        RenderTexture* texture = Keep(CreateObjectAtRuntime<RenderTexture>());
        // The size is set before Create(), which makes the surfaces.
        texture->SetWidth(16);
        texture->SetHeight(16);
        EXPECT_TRUE(texture->Create());
        return *texture;
    }
    Texture2D& RedTexture() {
        Texture2D* red = Keep(CreateObjectAtRuntime<Texture2D>());
        EXPECT_TRUE(red->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        // The index runs over the four texels: 0 to 3 give (0,0), (1,0), (0,1) and (1,1). Apply()
        // must follow, since SetPixel alone changes just the texture's data on the CPU side.
        for (int i = 0; i < 4; ++i) red->SetPixel(0, i % 2, i / 2, ColorRGBAFloat(1, 0, 0, 1));
        red->Apply(false, false);
        return *red;
    }
    // Draws its _MainTex as it is.
    Material& SamplingMaterial() {
        Shader* shader = shaders->Parsed("", "Shader \"Sampling\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } "
                                             "SubShader { Pass { Cull Off ZTest Always SetTexture [_MainTex] { combine "
                                             "texture } } } }");
        return *Keep(Material::CreateForShader(shader, 0));
    }
    // Pairs the texture's managed wrapper with the surface handle it has at this moment. The
    // handle is not refreshed later, so a buffer taken before Release() no longer matches the
    // texture.
    static ScriptingRenderBuffer ColorBuffer(RenderTexture& texture) {
        return {GetScriptingObject(&texture), texture.GetColorSurfaceHandle()};
    }
    static ScriptingRenderBuffer DepthBuffer(RenderTexture& texture) {
        return {GetScriptingObject(&texture), texture.GetDepthSurfaceHandle()};
    }
    // Reads one pixel back from the device as four bytes. Small y values are at the bottom of the
    // picture.
    std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        device().ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }
    // The device's target as a line: the active texture (or "screen") and whether the bound
    // colour surface is that texture's.
    std::string Target() {
        RenderTexture* active = device().GetActiveRenderTexture();
        if (active == nullptr) return "screen";
        // The result "texture?" means a texture is active while another colour surface is bound,
        // so comparing with "texture" checks both at once.
        return std::string("texture") + (device().GetBoundColorSurface() == active->GetColorSurfaceHandle() ? "" : "?");
    }

    RenderManager* manager = nullptr;
    GLES20DeviceScope gles;
    std::unique_ptr<ShaderAssets> shaders;
    std::vector<InstanceID> assets;
};

TEST_F(DrawingBindingTest, BeginTrianglesAndThreeVerticesDrawOneTriangle) {
    device().Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    Material& green = ColorMaterial("0,1,0,1");
    DrawText("Triangle", {GetScriptingObject(&green)});
    // The three pixels fit a right-angled triangle over the lower left half of the 64 x 64 screen,
    // where x + y stays below 64: 8 + 8 = 16 and 60 + 1 = 61 are inside, 56 + 56 = 112 is not.
    EXPECT_EQ(std::vector<uint8_t>({0, 255, 0, 255}), Pixel(8, 8)) << "inside, near the right angle";
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 255}), Pixel(56, 56)) << "beyond the hypotenuse";
    EXPECT_EQ(std::vector<uint8_t>({0, 255, 0, 255}), Pixel(60, 1)) << "along the bottom edge";
}

TEST_F(DrawingBindingTest, BeginRaisesForAModeWithoutAPrimitive) {
    for (int mode : {0, 2, 3, 6, 8}) {
        // Draw() is used because DrawText() would count the expected exception as a failure.
        ManagedOutcome outcome = Draw("Begin", {&mode});
        EXPECT_EQ("OrvexEngine.OrvexException: Invalid mode for GL.Begin", outcome.Exception()) << mode;
    }
    for (int mode : {1, 4, 5, 7}) {
        EXPECT_FALSE(Draw("Begin", {&mode}).raised) << mode;
    }
}

TEST_F(DrawingBindingTest, AFullStackKeepsItsEntriesAndPopsGiveBackWhatThePushesStored) {
    ReportRecorder reports;
    // Fifteen pushes fit above the base entry, which makes 16 entries. The sixteenth push is
    // refused without overwriting anything, so the pops return 15 first and 1 last.
    EXPECT_EQ("15 14 13 12 11 10 9 8 7 6 5 4 3 2 1", DrawText("FillAndEmptyTheStacks"));
    // One report for each of the three stacks, all from the sixteenth push.
    EXPECT_EQ(std::vector<std::string>(3, kFullStack), reports.messages());
}

TEST_F(DrawingBindingTest, PopAfterLoadIdentityRestoresTheWorldOfThePush) {
    // View and world are moved along different axes, 2 in y and 5 in x. If the pop restored their
    // product into one matrix, or swapped them, one of the two checks would fail.
    device().SetViewMatrix(Translation(0, 2));
    float worldX = 5;
    DrawText("PushWorldAndPopAfterIdentity", {&worldX});
    EXPECT_FLOAT_EQ(5.0f, device().GetWorldMatrix().Get(0, 3));
    EXPECT_FLOAT_EQ(2.0f, device().GetViewMatrix().Get(1, 3));
}

TEST_F(DrawingBindingTest, PopOnTheBaseEntryReportsAndKeepsTheStacks) {
    ReportRecorder reports;
    DrawText("PopMatrix");
    // One pop touches three stacks, and each reports on its own. Filling them afterwards shows
    // that the refused pop did not change their depth.
    EXPECT_EQ(std::vector<std::string>(3, "Matrix stack empty"), reports.messages());
    EXPECT_EQ("15 14 13 12 11 10 9 8 7 6 5 4 3 2 1", DrawText("FillAndEmptyTheStacks")) << "still 16 entries";
}

TEST_F(DrawingBindingTest, InvalidatingTheStateKeepsTheMatrices) {
    // Three different offsets, 2, 5 and 7, so a matrix that was reset or mixed up with another
    // would show.
    device().SetViewMatrix(Translation(0, 2));
    device().SetWorldMatrix(Translation(5, 0));
    device().SetProjectionMatrix(Translation(7, 7));
    ReportRecorder reports;
    DrawText("InvalidateState");
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_FLOAT_EQ(2.0f, device().GetViewMatrix().Get(1, 3));
    EXPECT_FLOAT_EQ(5.0f, device().GetWorldMatrix().Get(0, 3));
    EXPECT_FLOAT_EQ(7.0f, device().GetProjectionMatrix().Get(0, 3));
}

TEST_F(DrawingBindingTest, TheGPUProjectionOfTheGLESDeviceIsItsInput) {
    // The script prints its values doubled, so an untouched matrix holding 1 to 16 reads 2 to 32.
    // On this device the result is the same for a texture and for the screen.
    const std::string input = "2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 32";
    for (MonoBoolean intoTexture : {MonoBoolean(0), MonoBoolean(1)}) {
        EXPECT_EQ(input, DrawText("GpuProjection", {&intoTexture})) << int(intoTexture);
    }
}

TEST_F(DrawingBindingTest, BuffersOfARenderTextureMakeItTheTargetAndComeBackAsTheActiveOnes) {
    RenderTexture& texture = CreatedTexture();
    ScriptingRenderBuffer color = ColorBuffer(texture), depth = DepthBuffer(texture);
    DrawText("SetTarget", {&color, &depth});
    EXPECT_EQ("texture", Target());
    // Unboxing gives a pointer into the managed object, so the record is copied out at once and
    // does not depend on that object afterwards.
    ScriptingRenderBuffer active =
        *static_cast<ScriptingRenderBuffer*>(mono_object_unbox(Draw("ActiveColorBuffer").result));
    EXPECT_EQ(GetScriptingObject(&texture), active.renderTexture);
    EXPECT_EQ(texture.GetColorSurfaceHandle(), active.surface);
    active = *static_cast<ScriptingRenderBuffer*>(mono_object_unbox(Draw("ActiveDepthBuffer").result));
    EXPECT_EQ(texture.GetDepthSurfaceHandle(), active.surface);

    // A buffer with neither texture nor surface stands for the screen. It is accepted when colour
    // and depth both name the screen, and reading the active buffer then gives the same two nulls.
    ScriptingRenderBuffer screen = {nullptr, nullptr};
    DrawText("SetTarget", {&screen, &screen});
    EXPECT_EQ("screen", Target());
    active = *static_cast<ScriptingRenderBuffer*>(mono_object_unbox(Draw("ActiveColorBuffer").result));
    EXPECT_EQ(nullptr, active.renderTexture);
    EXPECT_EQ(nullptr, active.surface);
}

// Release frees the surfaces the buffers name; binding them would read freed memory.
TEST_F(DrawingBindingTest, ABufferKeptAcrossReleaseIsReportedAndTheTargetStays) {
    RenderTexture& texture = CreatedTexture();
    ScriptingRenderBuffer color = ColorBuffer(texture), depth = DepthBuffer(texture);
    texture.Release();
    ReportRecorder reports;
    DrawText("SetTarget", {&color, &depth});
    int count = 2;
    DrawText("SetTargets", {&color, &count, &depth});
    // Both setters, the one for a single buffer and the one for several, check for released
    // surfaces, so there is one report from each.
    EXPECT_EQ(std::vector<std::string>(2, kStale), reports.messages());
    EXPECT_EQ("screen", Target());

    // Created again, the texture has new surfaces; buffers taken now work.
    ASSERT_TRUE(texture.Create());
    // Buffers have to be taken again after Create(): the old records still hold the handles of the
    // released surfaces.
    ScriptingRenderBuffer fresh = ColorBuffer(texture), freshDepth = DepthBuffer(texture);
    DrawText("SetTarget", {&fresh, &freshDepth});
    EXPECT_EQ("texture", Target());
}

TEST_F(DrawingBindingTest, ABadColourCountOrAMixWithTheScreenIsReportedAndChangesNothing) {
    RenderTexture& texture = CreatedTexture();
    ScriptingRenderBuffer color = ColorBuffer(texture), depth = DepthBuffer(texture), screen = {nullptr, nullptr};
    // One count above the accepted range and one below it; the end of this test shows that 4 is
    // still accepted.
    for (int count : {5, 0}) {
        // A recorder for each round, so the messages compared belong to this count alone.
        ReportRecorder reports;
        DrawText("SetTargets", {&color, &count, &depth});
        EXPECT_EQ(std::vector<std::string>({kBadCount}), reports.messages()) << count;
        EXPECT_EQ("screen", Target()) << count;
    }
    ReportRecorder reports;
    DrawText("SetNoColorTargets", {&depth});
    DrawText("SetTarget", {&color, &screen});
    DrawText("SetTarget", {&screen, &depth});
    // The reports come in call order: an empty colour array counts as a bad count, then texture
    // colour with screen depth names the depth buffer, then screen colour with texture depth names
    // the colour buffer.
    EXPECT_EQ(std::vector<std::string>({kBadCount, kDepthFromScreen, kColorFromScreen}), reports.messages());
    EXPECT_EQ("screen", Target());
    int four = 4;
    DrawText("SetTargets", {&color, &four, &depth});
    EXPECT_EQ("texture", Target());
}

// Scripts blit any texture, not only render textures.
TEST_F(DrawingBindingTest, BlitDrawsATexture2DOverTheScreenWithTheCopyOrAGivenMaterial) {
    Texture2D& red = RedTexture();
    // The cast gives both list elements the type Material*, without which the loop's list would
    // not compile. Null selects the blit that takes no material from the caller.
    for (Material* used : {static_cast<Material*>(nullptr), &SamplingMaterial()}) {
        // Cleared to blue in each round, so red left by the first blit cannot pass for the second.
        device().Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
        DrawText("BlitToScreen", {GetScriptingObject(&red), GetScriptingObject(used)});
        EXPECT_EQ(kRed, Pixel(32, 32)) << (used != nullptr);
    }
}

// The texture's record crosses by reference; its rectangle, texture and material show in
// the picture. The vertex colour is green, so the built-in GUI material would not draw red.
TEST_F(DrawingBindingTest, DrawTextureDrawsItsScreenRectangleWithTheMaterial) {
    device().Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    DrawText("DrawTextureOnTheLeftHalf", {GetScriptingObject(&RedTexture()), GetScriptingObject(&SamplingMaterial())});
    // On the 64 pixel wide screen, x = 8 lies in the left half and must be red, while x = 56 lies
    // in the right half and keeps the blue of the clear.
    EXPECT_EQ(kRed, Pixel(8, 32));
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 255, 255}), Pixel(56, 32));
}

TEST_F(DrawingBindingTest, DrawMeshNowWithoutAPassIsReportedAndBlitWithoutAMaterialToo) {
    Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>());
    // The current pass is global state that an earlier draw may have set. Without this reset
    // DrawMeshNow could find a pass and report nothing.
    CurrentScriptPass() = ScriptPassState();
    ReportRecorder reports;
    DrawText("DrawMeshNow", {GetScriptingObject(mesh)});
    DrawText("BlitWithoutMaterial");
    EXPECT_EQ(
        std::vector<std::string>({"DrawMesh requires material.SetPass before!", "Graphics.Blit: material is null"}),
        reports.messages());
}

// The argument records cross by reference: a field out of place would show in the renderer.
TEST_F(DrawingBindingTest, DrawMeshQueuesARendererForTheCameraWithEveryArgument) {
    GameObject* holder = Make("camera");
    Camera* camera = static_cast<Camera*>(AddComponent(*holder, Camera::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, camera);
    Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>());
    Material& material = ColorMaterial("1,1,1,1");
    MonoObject* managedMesh = GetScriptingObject(mesh);
    MonoObject* managedMaterial = GetScriptingObject(&material);
    MonoObject* managedCamera = GetScriptingObject(camera);
    // Layer 9 is kept as given, while 40 arrives in the queue as layer 0, as the expected values
    // below show.
    int layer = 9, farLayer = 40;
    DrawText("DrawMeshForCamera", {managedMesh, managedMaterial, managedCamera, &layer});
    DrawText("DrawMeshAt", {managedMesh, managedMaterial, managedCamera, &farLayer});
    IntermediateRenderers& queued = camera->GetIntermediateRenderers();
    // Fatal on a wrong count, because the loop indexes two expected entries by the queue's size.
    ASSERT_EQ(2u, queued.size());
    struct Expected {
        int layer;
        // The positions differ between the two calls and nearly all components differ from each
        // other, and the shadow flags are opposite, so swapped fields in the argument record would
        // be noticed.
        float x, y, z;
        bool castShadows, receiveShadows;
    } expected[] = {{9, 3, 4, 0, true, false}, {0, 5, 6, 7, false, true}};
    for (size_t i = 0; i < queued.size(); ++i) {
        IntermediateRenderer& renderer = *queued[i];
        EXPECT_EQ(mesh, renderer.GetMesh()) << i;
        EXPECT_EQ(material.GetInstanceID(), renderer.GetMaterial(0).GetInstanceID()) << i;
        EXPECT_EQ(expected[i].layer, renderer.GetLayer()) << i;
        EXPECT_FLOAT_EQ(expected[i].x, renderer.GetWorldMatrix().Get(0, 3)) << i;
        EXPECT_FLOAT_EQ(expected[i].y, renderer.GetWorldMatrix().Get(1, 3)) << i;
        EXPECT_FLOAT_EQ(expected[i].z, renderer.GetWorldMatrix().Get(2, 3)) << i;
        EXPECT_EQ(expected[i].castShadows, renderer.m_CastShadows) << i;
        EXPECT_EQ(expected[i].receiveShadows, renderer.m_ReceiveShadows) << i;
    }
    // The queue is the camera's own list, so it is dealt with before the holder is destroyed
    // together with its camera.
    queued.Delete(0);
    DestroyObjectWithChecks(holder);
}

// A device without the OpenGL clip conventions, as the recording one is.
class RecordedDrawingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        SetGfxDevice(&device);
    }
    void TearDown() override {
        // The device is a member of the fixture, so it is unset here, before the fixture is
        // destroyed.
        SetGfxDevice(nullptr);
        BindingTest::TearDown();
    }
    // The list must not be empty in practice: both tests pass at least one argument, and there is
    // no switch to null as in DrawingBindingTest::Draw.
    std::string DrawText(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("DrawingScripts", method), nullptr, arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }

    RecordingGfxDevice device;
};

// The script's matrix has the rows (1 5 9 13), (2 6 10 14), (3 7 11 15), (4 8 12 16) and
// shows its columns doubled.
TEST_F(RecordedDrawingTest, TheGPUProjectionOfOtherDevicesFlipsForTexturesAndAveragesTheDepthRow) {
    // Take the first column, 1 2 3 4. The third value becomes (3 + 4) / 2 = 3.5 and prints as 7;
    // the others print as 2, 4 and 8. For a texture the second value changes sign too, so 4
    // becomes -4. Doubling keeps the averages whole in the text.
    const struct {
        MonoBoolean intoTexture;
        const char* expected;
    } cases[] = {{0, "2 4 7 8 10 12 15 16 18 20 23 24 26 28 31 32"},
                 {1, "2 -4 7 8 10 -12 15 16 18 -20 23 24 26 -28 31 32"}};
    for (const auto& c : cases) {
        // A copy that is not const, since the address of a member of a const case does not convert
        // to the void* the call takes.
        MonoBoolean intoTexture = c.intoTexture;
        EXPECT_EQ(c.expected, DrawText("GpuProjection", {&intoTexture})) << int(c.intoTexture);
    }
}

TEST_F(RecordedDrawingTest, ClearTakesColourAndDepthWithStencilAsAsked) {
    // The first number logged holds the flags: colour gives 1, depth gives 6 because stencil goes
    // with it, and both together give 1 + 6 = 7.
    const struct {
        MonoBoolean depth, color;
        const char* call;
    } cases[] = {{0, 1, "Clear 1 0.25 0.5 1 1 1 0"},
                 {1, 0, "Clear 6 0.25 0.5 1 1 1 0"},
                 {1, 1, "Clear 7 0.25 0.5 1 1 1 0"}};
    for (const auto& c : cases) {
        // Drops the calls of the round before, so exactly one Clear is expected.
        device.calls.clear();
        MonoBoolean depth = c.depth, color = c.color;
        DrawText("Clear", {&depth, &color});
        EXPECT_EQ(std::vector<std::string>({c.call}), device.CallsOf("Clear"));
    }
}

// The count has to change together with the run whenever an entry is added or removed.
TEST(DrawingBindings, TheRunHoldsSixtySevenEntries) { EXPECT_EQ(67, BindingUnitEntryCount(GraphicsDrawingBindings())); }

}  // namespace
