/*
 * Renders halos, flares and a projector into a 64 x 64 back buffer and reads single pixels back to
 * judge the picture. Each test makes a camera over black, puts its own draw into a shared slot or
 * installs the flare step, runs the render manager and then compares the centre with points
 * further out. Uniform white textures allow exact colour checks, while soft textures are checked
 * by ranges and against a control frame taken without the effect. Global state such as managers,
 * flare slots and the player flag outlives a test, so the tests put it back themselves.
 */
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/Tests/FakeRenderer.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The position is ignored, so sampling anywhere gives full white and an effect's own colour
// arrives unchanged in the pixel checks.
void FillWhite(uint8_t* pixel, int, int, int, int) { pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255; }

// A soft round glow: white in the middle, fading to black well inside the border.
void FillSoftDisc(uint8_t* pixel, int x, int y, int width, int height) {
    // Maps the texel centre to -1..1. With a width of 32, x = 0 gives 0.5 / 16 - 1 = -0.97 and x =
    // 15 gives -0.03.
    const float dx = (x + 0.5f) / (width * 0.5f) - 1.0f;
    const float dy = (y + 0.5f) / (height * 0.5f) - 1.0f;
    // Reaches zero where the squared distance is 1 / 1.2 = 0.83, a radius of about 0.91; the clamp
    // keeps the corners, where the sum nears 2, from going negative.
    const float v = std::max(0.0f, 1.0f - (dx * dx + dy * dy) * 1.2f);
    pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    pixel[3] = 255;
}

// A quad over the whole view at depth 5, drawn from the dynamic buffer with positions only.
class QuadRenderer : public FakeRenderer {
public:
    // The box is set by hand to fit the corners drawn in Render. Both dirty flags are cleared so
    // that these bounds count as up to date.
    QuadRenderer() : FakeRenderer("quad") {
        m_TransformInfo.worldAABB = m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 5), Vector3f(3, 3, 0.1f));
        m_TransformDirty = m_BoundsDirty = false;
    }
    // Channel mask 1 means positions only, which is why the vertex memory can be written as plain
    // Vector3f. The corners must be written between GetChunk and ReleaseChunk, and the draw
    // follows the release. Without a buffer or a chunk nothing is drawn.
    void Render(int, const Lumeloom::VertexChannelBinding& channels) override {
        DynamicVBO* vbo = CurrentGraphicsDevice()->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        if (vbo == nullptr || !vbo->GetChunk(1, 4, 0, DynamicVBO::kQuads, &vertices, &indices)) return;
        Vector3f* corners = static_cast<Vector3f*>(vertices);
        corners[0] = Vector3f(-3, -3, 5);
        corners[1] = Vector3f(3, -3, 5);
        corners[2] = Vector3f(3, 3, 5);
        corners[3] = Vector3f(-3, 3, 5);
        vbo->ReleaseChunk(4, 0);
        vbo->DrawChunk(channels, 2);
    }
};

// The step installed by BlackCamera captures nothing and looks the draw up here at each render. A
// test can therefore set the draw after the camera is made.
std::function<void(Camera&)>& LoopDraw() {
    static std::function<void(Camera&)> draw;
    return draw;
}

}  // namespace

// Halos, flares and projectors drawn by one camera on the headless GLES 2.0 context.
class EffectPictureTest : public RenderTestFixture {
protected:
    void SetUp() override {
        // A failed start ends SetUp here and the test body is not run, so no test goes on without
        // a device.
        ASSERT_NO_FATAL_FAILURE(StartRendering(true, 64, 64));
        white = Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillWhite, false));
    }
    // The slot for the draw is static, but the draw in it captures objects of the finished test,
    // so it is emptied before the base fixture takes things down. The halo and flare materials are
    // likewise released first.
    void TearDown() override {
        HaloManager::ReleaseHaloMaterial();
        FlareManager::Get().ReleaseFlareMaterial();
        LoopDraw() = nullptr;
        RenderTestFixture::TearDown();
    }
    // The camera at the origin looks along +z over black.
    Camera& BlackCamera() {
        Camera& camera = MakeCamera("Eye");
        camera.SetClearFlags(Camera::kSolidColor);
        // Alpha 1 in the clear colour is why an untouched pixel reads back as 0, 0, 0, 255 in the
        // checks.
        camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
        GetCameraRenderSteps().renderLoop = [](Camera& rendered, Shader*, const std::string&) {
            if (LoopDraw()) LoopDraw()(rendered);
        };
        return camera;
    }
    // Reads from the current device's back buffer, so it shows the last frame rendered; a control
    // has to be copied out before the next RenderCameras.
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }

    Texture2D* white = nullptr;
};

TEST_F(EffectPictureTest, AHaloGlowsAtItsPosition) {
    HaloManager* halos = Keep(CreateObjectAtRuntime<HaloManager>(0));
    SetManagerInContext(kHaloManager, halos);
    // A white falloff makes the halo flat, so the centre can be compared with exact green instead
    // of a range.
    Lumeloom::g_GlobalProperties->SetTexture(Lumeloom::ShaderPropertyName::Create("_HaloFalloff"), white);
    const int handle = halos->AddHalo();
    halos->UpdateHalo(handle, Vector3f(0, 0, 10), ColorRGBAByte(0, 255, 0, 255), 2.0f, 1);
    BlackCamera();
    // The halo draws from the render loop's walk at queue 3000.
    LoopDraw() = [halos](Camera&) { halos->RenderRenderable(HaloManager::kRenderQueue); };
    manager->RenderCameras();
    SetManagerInContext(kHaloManager, nullptr);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(32, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(2, 2));
}

// The halo's disc is the render settings' built-in falloff, which the global sheet holds: bright
// in the middle, half way out dimmer, black at its rim and past it, as the frame without the
// halo is.
TEST_F(EffectPictureTest, AHaloFadesOutByTheBuiltInFalloff) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    const int falloff = Lumeloom::ShaderPropertyName::Create("_HaloFalloff");
    Lumeloom::g_GlobalProperties->SetTexture(falloff, GetAttenuationTexture());
    HaloManager* halos = Keep(CreateObjectAtRuntime<HaloManager>(0));
    SetManagerInContext(kHaloManager, halos);
    BlackCamera();
    LoopDraw() = [halos](Camera&) { halos->RenderRenderable(HaloManager::kRenderQueue); };
    // No halo exists yet, so this frame is the control: the same draw runs and the three pixels
    // must stay black.
    manager->RenderCameras();
    const std::vector<uint8_t> control[] = {Pixel(32, 32), Pixel(39, 32), Pixel(48, 32)};
    // Radius 2 at depth 10: about 11 pixels.
    halos->UpdateHalo(halos->AddHalo(), Vector3f(0, 0, 10), ColorRGBAByte(0, 255, 0, 255), 2.0f, 1);
    manager->RenderCameras();
    // Column 39 is about 7 pixels right of the centre, inside the radius of 11, and column 48 is
    // about 16 away, outside it.
    const std::vector<uint8_t> middle = Pixel(32, 32), halfWay = Pixel(39, 32), past = Pixel(48, 32);
    SetManagerInContext(kHaloManager, nullptr);
    // The global sheet outlives the test, so its entry is cleared before the built-in textures are
    // reset.
    Lumeloom::g_GlobalProperties->SetTexture(falloff, nullptr);
    ResetBuiltinTexturesForTests();
    for (const std::vector<uint8_t>& pixel : control) EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), pixel);
    EXPECT_GT(middle[1], 220);
    EXPECT_GT(halfWay[1], 40);
    // Together with the line above this brackets the slope: with a middle of 230, half way out
    // must lie between 41 and 189. A flat disc or a hard edge would fail.
    EXPECT_LT(halfWay[1], middle[1] - 40);
    EXPECT_EQ(control[2], past);
}

// A flare's texture, set in the global sheet for its draw, is sampled across the element: a soft
// glow is bright at the element's middle and black at its corners, as the frame without the
// flare is there.
TEST_F(EffectPictureTest, AFlareShowsItsSoftTextureAcrossTheElement) {
    Camera& camera = BlackCamera();
    ::AddComponent(*camera.GetGameObjectPtr(), FlareLayer::GetClassIDStatic(), nullptr, nullptr);
    GetCameraRenderSteps().flares = RenderCameraFlares;
    // Outside play a flare's visibility jumps instead of fading, so one frame is enough to show it
    // at full strength.
    SetPlayerRunning(false);
    manager->RenderCameras();
    const std::vector<uint8_t> control[] = {Pixel(32, 32), Pixel(38, 32), Pixel(41, 41)};
    Flare* flare = Keep(CreateObjectAtRuntime<Flare>());
    flare->m_FlareTexture = Keep(CreateBuiltinTexture2D(32, 32, kTexFormatRGBA32, FillSoftDisc, false));
    // One image over the whole sheet.
    flare->m_TextureLayout = 2;
    flare->m_UseFog = false;
    FlareElement element;
    element.m_Size = 20.0f;
    element.m_Color = ColorRGBAFloat(1, 0, 0, 1);
    element.m_UseLightColor = false;
    element.m_Zoom = false;
    flare->m_Elements = {element};
    FlareManager& flares = FlareManager::Get();
    const int handle = flares.AddFlare();
    flares.UpdateFlare(handle, flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAFloat(1, 1, 1, 1), 1, 0);
    manager->RenderCameras();
    // The player flag and the flare manager are shared by later tests, so both are put back before
    // the checks.
    SetPlayerRunning(true);
    flares.DeleteFlare(handle);
    const std::vector<uint8_t> middle = Pixel(32, 32), aside = Pixel(38, 32), corner = Pixel(41, 41);
    for (const std::vector<uint8_t>& pixel : control) EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), pixel);
    // Half size 2 units at depth 10: the element is about 22 pixels across.
    EXPECT_GT(middle[0], 220);
    // Column 38 is about 6.5 of 11 pixels out, so the disc formula gives 1 - 0.35 x 1.2 = 0.58. At
    // (41, 41) both axes are about 0.86 out and the formula clamps to zero, although the point is
    // still inside the element's square.
    EXPECT_GT(aside[0], 40);
    EXPECT_LT(aside[0], middle[0] - 20);
    EXPECT_EQ(control[2], corner);
}

TEST_F(EffectPictureTest, AFlareShowsOnACameraWithAFlareLayer) {
    Camera& camera = BlackCamera();
    GameObject& eye = *camera.GetGameObjectPtr();
    ::AddComponent(eye, FlareLayer::GetClassIDStatic(), nullptr, nullptr);
    GetCameraRenderSteps().flares = RenderCameraFlares;
    Flare* flare = Keep(CreateObjectAtRuntime<Flare>());
    // With a uniform texture the element's red reaches the pixel undimmed, so an exact match is
    // possible.
    flare->m_FlareTexture = white;
    flare->m_UseFog = false;
    FlareElement element;
    element.m_Size = 20.0f;
    element.m_Color = ColorRGBAFloat(1, 0, 0, 1);
    element.m_UseLightColor = false;
    element.m_Zoom = false;
    flare->m_Elements = {element};
    FlareManager& flares = FlareManager::Get();
    const int handle = flares.AddFlare();
    flares.UpdateFlare(handle, flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAFloat(1, 1, 1, 1), 1, 0);
    SetPlayerRunning(false);
    manager->RenderCameras();
    SetPlayerRunning(true);
    flares.DeleteFlare(handle);
    // Half size 10 x 20 % = 2 units at depth 10: about 11 pixels around the centre.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(32, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(2, 2));
}

TEST_F(EffectPictureTest, AProjectorLightsOnlyItsFrustum) {
    Orvex::Scene* scene = Keep(CreateObjectAtRuntime<Orvex::Scene>());
    SetManagerInContext(kScene, scene);
    Material* surface = MakeMaterial("Shader \"Test/Surface\" { SubShader { Pass { Color (0,0,0,1) } } }");
    // The vertex stage carries the position into projector space and the fragment stage divides by
    // w. Where both coordinates lie between 0 and 1 it gives blue, elsewhere zero, which adds
    // nothing under Blend One One. ZTest Always lets it draw over the quad at the same depth.
    Material* projected = MakeMaterial(R"(Shader "Test/Projected" {
SubShader {
	Pass {
		ZWrite Off ZTest Always Cull Off Blend One One
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec4 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Projector;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _Projector * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() {
  highp vec2 t = uv.xy / uv.w;
  gl_FragColor = (t.x > 0.0 && t.x < 1.0 && t.y > 0.0 && t.y < 1.0) ? vec4(0.0, 0.0, 1.0, 1.0) : vec4(0.0);
}
#endif"
}
}
Program "fp" {
SubProgram "gles " {
"!!GLES"
}
}
	}
}
FallBack Off
})");
    ASSERT_NE(nullptr, surface);
    ASSERT_NE(nullptr, projected);
    QuadRenderer quad;
    quad.materials = {surface};
    // The scene holds a pointer to a renderer on the stack, so the node must be removed and the
    // removal applied before this test returns.
    const int node = scene->AddRendererNode(&quad, 0, quad.GetCachedTransform());
    GameObject* gameObject = CreateGameObject("Projector", "Transform", nullptr);
    gameObjects.push_back(gameObject);
    Projector& projector =
        *static_cast<Projector*>(::AddComponent(*gameObject, Projector::GetClassIDStatic(), nullptr, nullptr));
    projector.m_Material = projected;
    projector.m_FieldOfView = 20.0f;
    BlackCamera();
    LoopDraw() = [&projector](Camera& rendered) { projector.Render(rendered); };
    manager->RenderCameras();
    scene->RemoveRenderer(node);
    scene->ApplyPendingRemovals();
    SetManagerInContext(kScene, nullptr);
    // 5 units ahead the projection is 2 x 5 x tan 10 = 1.76 units wide: about 19 pixels.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(32, 32));
    // About 6 pixels off the centre on both axes, inside the half width of about 9.5. Column 50 is
    // about 18 off and must stay black.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(38, 26));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(50, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(5, 5));
}
