/*
 * Renders small scenes through the forward and the vertex-lit loop on a real graphics context and
 * compares single pixels read back from the picture. The shaders are short texts with flat colours
 * or simple lighting, chosen so that the expected pixels can be worked out by hand. A test picks
 * the loop through Eye, adds a quad and lights, renders the camera and reads the centre, which the
 * quad covers, and a corner, which it leaves free. Settings and quality level are placed in the
 * manager context by SetUp and have to be there before the camera renders.
 */
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Tests/PictureTestSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"

#include <gtest/gtest.h>

#include <vector>

// The shading loops, the sky and an image effect on the headless GLES 2.0 context, read back.
namespace {

using PictureTest::Pixel;
using PictureTest::ReadPixel;

// The base pass takes the main light head-on; the additive pass adds each point light with a
// linear fall-off over a range of 4.
const char kForwardLit[] = R"(Shader "Test/ForwardLit" {
SubShader {
	Pass {
		Tags { "LightMode"="ForwardBase" }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
varying lowp vec3 lit;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  lit = _LightColor0.rgb * max(0.0, dot(_glesNormal, _WorldSpaceLightPos0.xyz));
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(lit, 1.0); }
#endif"
}
}
Program "fp" {
SubProgram "gles " {
"!!GLES"
}
}
	}
	Pass {
		Tags { "LightMode"="ForwardAdd" }
		Blend One One ZWrite Off ZTest LEqual
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec3 worldPos;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  worldPos = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
void main() {
  highp float atten = clamp(1.0 - length(worldPos - _WorldSpaceLightPos0.xyz) / 4.0, 0.0, 1.0);
  gl_FragColor = vec4(_LightColor0.rgb * atten, 0.0);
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
}
)";

// White diffuse under fixed-function lighting, so the colour on screen is that of the light.
const char kVertexLit[] =
    "Shader \"Test/VertexLit\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" }"
    " Material { Diffuse (1,1,1,1) } Lighting On } } }";
// The unlit red sub-shader comes first. Green on screen therefore proves that the loop picked the
// second one for its VertexLM pass and did not just take the first that runs. That pass reads the
// lightmap with the mesh's second set of texture coordinates.
const char kLightmapped[] =
    "Shader \"Test/Lightmapped\" {"
    " SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } Color (1,0,0,1) } }"
    " SubShader { Pass { Tags { \"LightMode\" = \"VertexLM\" }"
    " BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord0 }"
    " SetTexture [orvex_Lightmap] { combine texture } } } }";
// Writes no depth, so the sky cannot hide objects whatever the order of drawing.
const char kSky[] = "Shader \"Test/Sky\" { SubShader { Pass { ZWrite Off Color (0,0,1,1) } } }";
const char kRed[] = "Shader \"Test/Red\" { SubShader { Pass { Color (1,0,0,1) } } }";
// The first half of the combine inverts the colour and the second keeps the alpha, so opaque red
// (255, 0, 0, 255) becomes (0, 255, 255, 255).
const char kInvert[] =
    "Shader \"Test/Invert\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} } SubShader { Pass {"
    " ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine one - texture, texture } } } }";

// The filter callback has no parameter for a material, so the test hands it over here and must set
// it before the camera renders.
Material* gInvert = nullptr;

void InvertFilter(Behaviour*, RenderTexture* source, RenderTexture* destination) {
    Blit(source, destination, gInvert, -1, true);
}

class LitScenePictureTest : public PictureTestFixture {
protected:
    void SetUp() override {
        // A fatal failure inside a helper returns from that helper alone. The macro carries it on
        // and stops SetUp here as well.
        ASSERT_NO_FATAL_FAILURE(StartPictures());
        settings = Keep(CreateObjectAtRuntime<RenderSettings>());
        SetManagerInContext(kRenderSettings, settings);
        // No ambient light, so a colour channel that no light feeds reads as zero.
        settings->SetAmbientLight(ColorRGBAFloat(0, 0, 0, 1));
        // Lights are culled against the frustum cut at the quality level's shadow distance.
        quality = Keep(CreateObjectAtRuntime<QualitySettings>());
        SetManagerInContext(kQualitySettings, quality);
        // GetCurrent gives out a const reference, so the cast changes the active quality level in
        // place. Lights beyond this distance of 50 would be culled.
        const_cast<QualitySetting&>(quality->GetCurrent()).shadowDistance = 50.0f;
        PictureTest::Visible().reserve(8);
    }
    // GoogleTest runs this even when SetUp stopped early, so settings and quality may still be
    // null and are not dereferenced here. The lights are destroyed while the render settings are
    // still in their slot.
    void TearDown() override {
        StopPictures();
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        gameObjects.clear();
        SetManagerInContext(kRenderSettings, nullptr);
        SetManagerInContext(kQualitySettings, nullptr);
        // No render texture may stay active when the buffers behind them are released in the next
        // step.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().Cleanup();
        CleanupImageFilters();
        RenderTestFixture::TearDown();
    }
    Camera& Eye(int path) {
        Camera& camera = BlackCamera();
        camera.SetRenderingPath(path);
        return camera;
    }
    // Half size 2.
    MeshRenderer& Quad(const char* shaderText) { return PictureTestFixture::Quad(2.0f, shaderText); }
    Light& MakeLight(int type, const Vector3f& position, const ColorRGBAFloat& color) {
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        gameObjects.push_back(gameObject);
        Transform& transform =
            *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
        light.SetType(type);
        light.SetColor(color);
        // Keeps the light fully realtime, so that no lightmapping state decides whether a loop
        // draws it.
        light.SetLightmapping(Light::kRealtimeOnly);
        return light;
    }

    RenderSettings* settings = nullptr;
    QualitySettings* quality = nullptr;
};

TEST_F(LitScenePictureTest, ForwardLoopDrawsTheMainLightThePointFallOffAndTheSky) {
    Camera& camera = Eye(kRenderPathForward);
    camera.SetClearFlags(Camera::kSkybox);
    settings->SetSkyboxMaterial(MakeMaterial(kSky));
    Quad(kForwardLit);
    // Shines along +z, onto the quad's face.
    MakeLight(Light::kDirectional, Vector3f(0, 0, 0), ColorRGBAFloat(0.5f, 0, 0, 1));
    Light& point = MakeLight(Light::kPoint, Vector3f(1.5f, 0, 4.5f), ColorRGBAFloat(0, 1, 0, 1));
    // The same 4 as in the additive pass of the shader, so the fall-off reaches zero just where
    // the light's range ends.
    point.SetRange(4.0f);
    // Marks the light for a pass of its own, the additive one, which computes the fall-off for
    // each pixel.
    point.SetRenderMode(Light::kRenderImportant);
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");

    const Pixel centre = ReadPixel(32, 32);
    // Half red head-on: 0.5 * 255 = 127.5. Blue stays at zero because neither light has any and
    // the blue sky must not show through the quad.
    EXPECT_NEAR(128, centre[0], 3);
    EXPECT_EQ(0, centre[2]);
    // Green falls off away from the point light on the right.
    const Pixel nearLight = ReadPixel(48, 32);
    const Pixel farSide = ReadPixel(14, 32);
    EXPECT_GT(nearLight[1], centre[1]);
    EXPECT_GT(centre[1], farSide[1]);
    EXPECT_GT(nearLight[1], 150);
    // Red is the same here as in the centre: the main light is even across the quad and the green
    // light adds nothing to that channel.
    EXPECT_NEAR(128, farSide[0], 3);
    // The sky fills the rest, behind everything.
    EXPECT_EQ((Pixel{0, 0, 255, 255}), ReadPixel(1, 1));
}

TEST_F(LitScenePictureTest, VertexLitLoopLightsWithTheFixedFunctionLights) {
    Camera& camera = Eye(kRenderPathVertexLit);
    Quad(kVertexLit);
    MakeLight(Light::kDirectional, Vector3f(0, 0, 0), ColorRGBAFloat(1, 0, 0, 1));
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
    const Pixel centre = ReadPixel(32, 32);
    // A loose bound, since the test is about the light reaching the quad in its own colour and not
    // about the exact brightness.
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 10);
    EXPECT_LT(centre[2], 10);
    EXPECT_EQ((Pixel{0, 0, 0, 255}), ReadPixel(1, 1));
}

TEST_F(LitScenePictureTest, VertexLitLoopDrawsALightmappedObjectWithItsLightmap) {
    Texture2D* lightmap = Keep(CreateObjectAtRuntime<Texture2D>());
    ASSERT_TRUE(lightmap->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // 4 * 4 = 16 pixels, all of one colour, so the result does not depend on texture coordinates
    // or filtering.
    std::vector<ColorRGBAByte> green(16, ColorRGBAByte(0, 255, 0, 255));
    lightmap->SetPixels32(green.data(), 0);
    lightmap->Apply(false, false);
    LightmapSettings* lightmaps = Keep(CreateObjectAtRuntime<LightmapSettings>());
    std::vector<LightmapData> data(1);
    data[0].m_Lightmap = PPtr<Texture2D>(lightmap);
    lightmaps->SetLightmaps(data);
    SetManagerInContext(kLightmapSettings, lightmaps);
    Camera& camera = Eye(kRenderPathVertexLit);
    MeshRenderer& renderer = Quad(kLightmapped);
    // The index picks the entry of the lightmap list set above; -1 further down means no lightmap.
    renderer.SetLightmapIndex(0);
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
    EXPECT_EQ((Pixel{0, 255, 0, 255}), ReadPixel(32, 32));
    // Without its lightmap the object takes the unlit sub-shader.
    renderer.SetLightmapIndex(-1);
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
    EXPECT_EQ((Pixel{255, 0, 0, 255}), ReadPixel(32, 32));
    // TearDown does not empty this slot, so the test has to. An ASSERT added after the slot is
    // filled could return early and leave it set.
    SetManagerInContext(kLightmapSettings, nullptr);
}

TEST_F(LitScenePictureTest, AnInvertingImageEffectInvertsTheCameraPicture) {
    ASSERT_TRUE(ImageFilters::RenderTexturesUsable()) << "the headless context renders into no textures";
    Camera& camera = Eye(kRenderPathForward);
    Quad(kRed);
    // Set before the render below, which is when the callback reads it.
    gInvert = MakeMaterial(kInvert);
    ImageFilter filter;
    filter.callback = InvertFilter;
    camera.AddImageFilter(filter);
    camera.RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
    EXPECT_EQ((Pixel{0, 255, 255, 255}), ReadPixel(32, 32));
    // The effect covers the whole picture and not just the quad: the black background turns white.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), ReadPixel(1, 1));
    camera.RemoveImageFilter(filter);
    // The buffers taken for the effect must all have been given back by the end of the render.
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
}

}  // namespace
