/*
 * Renders a cube above a plane with real shadow maps on a 64 x 64 headless context and judges the
 * result by pixels read back. The fixture registers the managers the renderer looks up, builds
 * camera, plane and cube, and takes everything down in reverse dependency order. A test then makes
 * a light, edits the current quality level, fills the receiver lists, refreshes the cull data and
 * calls RenderLightShadows or RenderShadowMap, in that order. Textures returned by those calls are
 * temporaries that the test has to release. The last test leaves all this to a whole camera frame
 * instead.
 */
#include "Runtime/Camera/Shadows.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Tests/PictureTestSupport.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PictureTest::Pixel;
using PictureTest::ReadPixel;

// A caster pass that writes the distance to a point light (for cube maps) and a collector
// pass that picks the cascade by split spheres when they are set, else by view depth.
const char kShadowPasses[] = R"(	Pass {
		Tags { "LightMode"="ShadowCaster" }
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec3 world;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * _glesVertex).xyz; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
void main() { gl_FragColor = vec4(length(world - _LightPositionRange.xyz) * _LightPositionRange.w); }
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
	Pass {
		Tags { "LightMode"="ShadowCollector" }
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec4 world;
varying highp float viewDepth;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 _Object2World;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  world = _Object2World * _glesVertex;
  viewDepth = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 orvex_ShadowSplitSpheres0;
uniform highp vec4 orvex_ShadowSplitSpheres1;
uniform highp vec4 orvex_ShadowSplitSpheres2;
uniform highp vec4 orvex_ShadowSplitSpheres3;
uniform highp vec4 orvex_ShadowSplitSqRadii;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main() {
  highp vec4 weights;
  if (orvex_ShadowSplitSqRadii.x > 0.0) {
    highp vec3 p = world.xyz;
    highp vec4 d = vec4(dot(p - orvex_ShadowSplitSpheres0.xyz, p - orvex_ShadowSplitSpheres0.xyz),
                        dot(p - orvex_ShadowSplitSpheres1.xyz, p - orvex_ShadowSplitSpheres1.xyz),
                        dot(p - orvex_ShadowSplitSpheres2.xyz, p - orvex_ShadowSplitSpheres2.xyz),
                        dot(p - orvex_ShadowSplitSpheres3.xyz, p - orvex_ShadowSplitSpheres3.xyz));
    weights = vec4(lessThan(d, orvex_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
  } else {
    weights = vec4(greaterThanEqual(vec4(viewDepth), _LightSplitsNear)) * vec4(lessThan(vec4(viewDepth), _LightSplitsFar));
  }
  highp vec4 coord = (_World2Shadow * world) * weights.x + (_World2Shadow1 * world) * weights.y +
                     (_World2Shadow2 * world) * weights.z + (_World2Shadow3 * world) * weights.w;
  highp float stored = texture2D(_ShadowMapTexture, coord.xy).r;
  highp float shadow = stored < coord.z - 0.01 ? _LightShadowData.x : 1.0;
  gl_FragColor = vec4(shadow, shadow, shadow, 1.0);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
)";

// White where the forward loop's collected screen shadow is lit, a quarter where it is dark.
const char kForwardBaseShadowedPass[] = R"(	Pass {
		Tags { "LightMode"="ForwardBase" }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _ScreenParams;
uniform highp sampler2D _ShadowMapTexture;
void main() {
  highp float shadow = texture2D(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
  gl_FragColor = vec4(vec3(0.25 + 0.75 * shadow), 1.0);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
)";

// Puts the caller's draw pass in front of the shared caster and collector passes, so that pass 0
// is the visible one. FallBack Off keeps passes of another shader from standing in for a missing
// one.
std::string ShadowedShader(const char* name, const char* drawPass) {
    return std::string("Shader \"") + name + "\" {\nSubShader {\n" + drawPass + kShadowPasses + "}\nFallBack Off\n}";
}

// Draws a receiver with a spot light's map (projective) or a point light's cube map.
const char kSpotReceiverShader[] = R"(Shader "Test/SpotReceiver" {
SubShader {
	Pass {
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec4 world;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = _Object2World * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp mat4 _World2Shadow;
uniform highp sampler2D _ShadowMapTexture;
void main() {
  highp vec4 coord = _World2Shadow * world;
  highp vec3 p = coord.xyz / coord.w;
  highp float shadow = texture2D(_ShadowMapTexture, p.xy).r < p.z - 0.002 ? 0.0 : 1.0;
  gl_FragColor = vec4(shadow, shadow, shadow, 1.0);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
}
FallBack Off
})";

// Compares distances rather than projected depths: the caster pass wrote the distance to the light
// times _LightPositionRange.w, and the same product is formed here, so no shadow matrix is needed.
// The bias of 0.03 is in those scaled units and keeps the lit plane from shadowing itself.
const char kPointReceiverShader[] = R"(Shader "Test/PointReceiver" {
SubShader {
	Pass {
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
varying highp vec3 world;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * _glesVertex).xyz; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
void main() {
  highp vec3 towards = world - _LightPositionRange.xyz;
  highp float stored = textureCube(_ShadowMapTexture, towards).r;
  highp float shadow = stored < length(towards) * _LightPositionRange.w - 0.03 ? 0.0 : 1.0;
  gl_FragColor = vec4(shadow, shadow, shadow, 1.0);
}
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
}
FallBack Off
})";

// Copies _MainTex's red channel over the target, texel for texel.
const char kCopyShader[] = R"(Shader "Test/CopyRed" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader {
	Pass {
		ZTest Always Cull Off ZWrite Off
		Fog { Mode Off }
Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
varying highp vec2 uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _MainTex;
void main() { gl_FragColor = vec4(texture2D(_MainTex, uv).r); }
#endif"
}
}
Program "fp" { SubProgram "gles " { "!!GLES" } }
	}
}
FallBack Off
})";

// Casts away const so that a test can edit the current level in place. SetUp creates a new
// QualitySettings for each test, so these edits end with the test.
QualitySetting& Level(QualitySettings& quality) { return const_cast<QualitySetting&>(quality.GetCurrent()); }

// ReadPixel takes no texture and reads whichever target is active, so the texture is made active
// for the read. The previous target is put back, which lets a test read in the middle of its own
// rendering.
Pixel ReadTexture(RenderTexture* texture, int x, int y) {
    RenderTexture* active = RenderTexture::GetActive();
    RenderTexture::SetActive(texture);
    Pixel pixel = ReadPixel(x, y);
    RenderTexture::SetActive(active);
    return pixel;
}

// The projection maps 0..1 to the whole target, so one pair of numbers serves as position and
// texture coordinate. The caller must have set the target and the material's pass before; the
// device's three matrices are overwritten and not restored.
void DrawFullQuad() {
    GfxDevice& device = *CurrentGraphicsDevice();
    Matrix4x4f ortho;
    ortho.SetOrtho(0, 1, 0, 1, -1, 100);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        device.ImmediateTexCoordAllUnits(corner[0], corner[1], 0);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

}  // namespace

// A cube hovering over a plane, seen from above at an angle, on the headless context.
class ShadowPictureTest : public RenderTestFixture {
protected:
    void SetUp() override {
        // Without its context or its shadow maps no test of this fixture can make its check.
        skip = true;
        // A fatal failure here returns from SetUp while skip is still true. gtest calls TearDown
        // even then, and the flag keeps it away from the mapper and scene pointers, which are
        // still null.
        ASSERT_NO_FATAL_FAILURE(StartRendering(true, 64, 64));
        skip = !ShadowsSupported();
        ASSERT_TRUE(ShadowsSupported()) << "the headless context renders no shadow maps";
        quality = Keep(CreateObjectAtRuntime<QualitySettings>());
        SetManagerInContext(kQualitySettings, quality);
        Level(*quality).shadowDistance = 30.0f;
        Level(*quality).shadowResolution = 1;
        settings = Keep(CreateObjectAtRuntime<RenderSettings>());
        SetManagerInContext(kRenderSettings, settings);
        // Unlike the managers around it, the scene is not passed to Keep: TearDown destroys it
        // itself, after the renderers in it are gone.
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        SetRendererScene(scene);
        mapper = Keep(CreateObjectAtRuntime<ScriptMapper>());
        SetManagerInContext(kScriptMapper, mapper);

        // Seen from (0, 8, -8) with a pitch of 45 degrees, the view axis runs along (0, -0.71,
        // 0.71) and meets the plane at the origin, about 11.3 units away. That is well between the
        // near plane at 1 and the far plane at 40.
        camera = &MakeCamera("Eye");
        camera->SetNear(1.0f);
        camera->SetFar(40.0f);
        camera->SetFov(60.0f);
        TransformOf(*camera).SetPosition(Vector3f(0, 8, -8));
        TransformOf(*camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 4.0f));
        material = MakeMaterial(ShadowedShader("Test/Shadowed", "\tPass { Color (1,1,1,1) }\n").c_str());
        ASSERT_NE(nullptr, material);
        // The plane spans 20 x 20 units at height 0, and the cube runs from y = 0.5 to 2.5. Both
        // placements are in the mesh vertices; the transforms are not moved.
        plane = &Renderer("Plane", Box(Vector3f(0, 0, 0), Vector3f(10, 0, 10)), material);
        cube = &Renderer("Cube", Box(Vector3f(0, 1.5f, 0), Vector3f(1, 1, 1)), material);
        // Renderers join the scene when the changed ones are refreshed before rendering.
        Renderer::RefreshChangedRenderers();
    }
    void TearDown() override {
        if (!skip) {
            for (Mesh* mesh : meshes) objects.push_back(mesh);
            // The blur materials and shaders belong to this test's device.
            if (mapper->LookupShader("Hidden/Shadow-ScreenBlur") != nullptr) {
                // Reached only if the plain blur shader can be found, so a test that never loaded
                // it does not ask for its material here. Either variant may still be null and is
                // then passed over.
                for (bool rotated : {false, true}) {
                    if (Material* blur = GetScreenShadowBlurMaterial(rotated)) objects.push_back(blur);
                }
            }
            for (const char* name : {"Hidden/Shadow-ScreenBlur", "Hidden/Shadow-ScreenBlurRotated"}) {
                if (Shader* shader = mapper->LookupShader(name)) objects.push_back(shader);
            }
            // Unbinds the active target before Cleanup runs below, so that no pooled texture is
            // dropped while it is being rendered to.
            RenderTexture::SetActive(nullptr);
            SetManagerInContext(kScriptMapper, nullptr);
            SetManagerInContext(kRenderSettings, nullptr);
            SetManagerInContext(kQualitySettings, nullptr);
            // The renderers have joined the scene, so they are destroyed while it is still
            // registered. Only then is the scene taken out of its two slots and destroyed.
            for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
            gameObjects.clear();
            SetRendererScene(nullptr);
            SetManagerInContext(kScene, nullptr);
            DestroyObjectFromInstanceID(scene->GetInstanceID());
            GetRenderBufferManager().Cleanup();
        }
        // Runs in the skipped case too, since the base fixture has its own state to take down. It
        // comes last because the lists filled above belong to it.
        RenderTestFixture::TearDown();
    }

    // A box mesh: 8 corners around centre with the half extents (a flat one for the plane).
    Mesh* Box(const Vector3f& centre, const Vector3f& half) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
        meshes.push_back(mesh);
        Vector3f positions[8];
        // The three bits of the index choose the side on x, y and z. Corner 5, binary 101, lies at
        // +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            positions[i] = centre + Vector3f((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                             (i & 4) ? half.z : -half.z);
        }
        // Six faces of two triangles, in the order -z, +z, -y, +y, -x, +x. With a half height of 0
        // the four side faces collapse to nothing, while bottom and top coincide with opposite
        // windings, so one of them survives back-face culling from either side.
        const uint16_t indices[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        mesh->SetVertices(positions, 8);
        mesh->SetSubMeshIndices(indices, 36, 0, kIndices16Bit);
        return mesh;
    }
    // The game object is recorded in gameObjects for TearDown; mesh and material are only
    // referenced. Although this method has the name of an engine class, Renderer:: in SetUp still
    // finds the class, because name lookup in front of :: ignores functions.
    MeshRenderer& Renderer(const char* name, Mesh* mesh, Material* with) {
        GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        // 33 and 23 are the class IDs of the mesh filter and the mesh renderer. The static casts
        // check nothing, so each number has to agree with the type it is cast to.
        static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
        renderer.SetMaterial(with, 0);
        return renderer;
    }
    // Every light starts with shadow type 1, the hard one. A test that wants soft shadows sets
    // type 2 afterwards.
    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation) {
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        gameObjects.push_back(gameObject);
        Transform& transform = *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
        light.SetType(type);
        light.SetShadows(1);
        return light;
    }
    // Shining down and 30 degrees towards +x, so that the shadow falls where the camera sees it.
    Light& Sun() {
        // The right-hand rotation applies first and turns forward to straight down; the left one
        // then tilts it to (0.5, -0.87, 0). A point at height h thus casts its shadow 0.58 h
        // further along x, and the cube's shadow on the plane covers x from about -0.7 to 2.4 and
        // z from -1 to 1.
        return MakeLight(Light::kDirectional, Vector3f(0, 20, 0),
                         AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f / 6.0f) *
                             AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f));
    }
    // On the plane in the cube's shadow and in sight of the camera; and a lit place.
    const Vector3f kShadowed = Vector3f(2, 0, 0);
    // At x = -3.5 this is outside the sun's shadow, and it is also clear of the shadow cast from
    // the spot and point lights at (-3, 6, 0).
    const Vector3f kLit = Vector3f(-3.5f, 0, 2);

    // Call this after changing the quality level or the camera, so that the data reflects them.
    // The result is a reference into the camera's own render context, not a copy: rendering
    // updates fields such as cascadeCount in it, and the next call sets it up again.
    ShadowCullData& CullData() {
        RenderLoopContext& context = camera->GetRenderLoopContext();
        context.worldToCamera = camera->GetWorldToCameraMatrix();
        SetupShadowCullData(*camera, camera->GetPosition(), context.shadowCullData);
        return context.shadowCullData;
    }
    // The union of both world boxes: -10 to 10 on x and z, and 0 to 2.5 on y. The cube has to be
    // included, because its top receives light as well.
    MinMaxAABB ReceiverBounds() {
        MinMaxAABB bounds;
        bounds.EncapsulateAABB(plane->GetCullData().worldAABB);
        bounds.EncapsulateAABB(cube->GetCullData().worldAABB);
        return bounds;
    }
    // The plane and the cube as the forward loop's opaque objects, all of them receivers.
    void FillReceivers(Material* planeMaterial) {
        // The lists are members that a test refills for each render, so entries of the previous
        // round must go first; otherwise both objects would appear twice.
        visible.clear();
        renderObjects.clear();
        records.clear();
        indexes.clear();
        MeshRenderer* renderers[] = {plane, cube};
        for (MeshRenderer* renderer : renderers) {
            VisibleRenderer entry;
            entry.renderer = renderer;
            entry.transformInfo = renderer->GetCullData();
            entry.lodFade = 0.999f;
            visible.push_back(entry);
        }
        // A separate loop, because each object keeps a pointer into visible. Taking those pointers
        // while the array was still growing could leave them dangling after a reallocation.
        for (size_t i = 0; i < visible.size(); ++i) {
            RenderObject object;
            // Only index 0, the plane, gets the replacement material. A null argument leaves both
            // objects with the shared one.
            object.material = i == 0 && planeMaterial != nullptr ? planeMaterial : material;
            object.shader = object.material->GetShader();
            object.visible = &visible[i];
            object.sortDistance = -static_cast<float>(i);
            renderObjects.push_back(object);
            records.push_back(ForwardObjectRecord());
            records.back().fadeValue = 0.999f;
            indexes.push_back(static_cast<uint32_t>(i));
        }
        // Only pointers to the members are stored, so the receivers stay valid just as long as the
        // lists are not refilled or destroyed.
        receivers.objects = &renderObjects;
        receivers.records = &records;
        receivers.receivers = &indexes;
    }
    // Truncates the camera's pixel position to a texel, which is right only for a texture of the
    // same size as the camera's target. A shadow map itself cannot be read this way.
    Pixel ScreenPixel(RenderTexture* texture, const Vector3f& world) {
        const Vector3f screen = camera->WorldToScreenPoint(world);
        return ReadTexture(texture, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    bool skip = false;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
    Orvex::Scene* scene = nullptr;
    ScriptMapper* mapper = nullptr;
    Camera* camera = nullptr;
    Material* material = nullptr;
    MeshRenderer* plane = nullptr;
    MeshRenderer* cube = nullptr;
    // Meshes collect here as Box makes them and move to the base fixture's objects in TearDown.
    std::vector<Mesh*> meshes;
    dynamic_array<VisibleRenderer> visible;
    dynamic_array<RenderObject> renderObjects;
    dynamic_array<ForwardObjectRecord> records;
    dynamic_array<uint32_t> indexes;
    ShadowReceivers receivers;
};

TEST_F(ShadowPictureTest, DirectionalShadowIsCollectedUnderTheCube) {
    Light& sun = Sun();
    // Cascades wide enough that the shadowed place lies well inside one of them.
    Level(*quality).shadowDistance = 100.0f;
    Level(*quality).shadowResolution = 3;
    // SetUp's far plane at 40 would cut the view off long before the shadow distance of 100, so it
    // moves out past it.
    camera->SetFar(120.0f);
    struct Case {
        int cascades, projection;
    } cases[] = {{1, 0}, {2, 0}, {4, 0}, {1, 1}, {2, 1}, {4, 1}};
    // Runs each cascade count with both projections, so the collector picks its cascade in every
    // combination. All six must give the same three pixels, since the choice of cascade may change
    // a shadow's sharpness but not its place.
    for (const Case& c : cases) {
        Level(*quality).shadowCascades = c.cascades;
        Level(*quality).shadowProjection = c.projection;
        FillReceivers(nullptr);
        ShadowCullData& data = CullData();
        Matrix4x4f matrix;
        // The first false forbids soft shadows, so the texture that comes back is the collected
        // one, without blur.
        RenderTexture* screen = RenderLightShadows(receivers, data, sun, matrix, ReceiverBounds(), false, false);
        ASSERT_NE(nullptr, screen) << c.cascades << " cascades, projection " << c.projection;
        EXPECT_EQ(c.cascades, data.cascadeCount);
        // The collected shadow is as wide as the camera's 64 pixel target, whatever size the
        // shadow map has.
        EXPECT_EQ(64, screen->GetDataWidth());
        // In the cube's shadow, beside it, and the cube's lit top.
        EXPECT_EQ((Pixel{0, 0, 0, 255}), ScreenPixel(screen, kShadowed))
            << c.cascades << " cascades, projection " << c.projection;
        EXPECT_EQ((Pixel{255, 255, 255, 255}), ScreenPixel(screen, kLit))
            << c.cascades << " cascades, projection " << c.projection;
        EXPECT_EQ((Pixel{255, 255, 255, 255}), ScreenPixel(screen, Vector3f(0, 2.5f, 0)))
            << c.cascades << " cascades, projection " << c.projection;
        GetRenderBufferManager().ReleaseTemporary(screen);
    }
}

TEST_F(ShadowPictureTest, ThreeStoredCascadesRenderOne) {
    Light& sun = Sun();
    // Three is not a cascade count the renderer draws: it falls back to one, and the map is then
    // square like any single-cascade map.
    Level(*quality).shadowCascades = 3;
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1, camera->GetRenderLoopContext().shadowCullData.cascadeCount);
    EXPECT_EQ(map->GetDataWidth(), map->GetDataHeight());
    // Matrices past the cascade count stay zero.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(0.0f, matrices[k].Get(3, 3)) << k;
    // Element (3, 3) serves as the mark of a written matrix: it is nonzero in the one cascade that
    // was rendered and keeps its initial zero in the others.
    EXPECT_NE(0.0f, matrices[0].Get(3, 3));
    GetRenderBufferManager().ReleaseTemporary(map);
}

TEST_F(ShadowPictureTest, TwoCascadesShareOneMapOfTwoTiles) {
    Light& sun = Sun();
    Level(*quality).shadowCascades = 2;
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices);
    ASSERT_NE(nullptr, map);
    // The two square tiles lie side by side, which makes the map twice as wide as high.
    EXPECT_EQ(map->GetDataWidth(), 2 * map->GetDataHeight());
    // The second cascade maps into the right half.
    const Vector3f probe = matrices[1].MultiplyPoint3(Vector3f(0, 0, 0));
    // The origin is sent through the second cascade's matrix directly, whichever cascade would
    // cover it in a picture. Map coordinates run from 0 to 1 over both tiles, so the seam is at
    // 0.5, and a matrix lacking the tile offset would typically land left of it.
    EXPECT_GE(probe.x, 0.5f);
    EXPECT_EQ(0.0f, matrices[2].Get(3, 3));
    GetRenderBufferManager().ReleaseTemporary(map);
}

TEST_F(ShadowPictureTest, OneCascadeLeavesTheBorderRingUnwritten) {
    // Straight down, so that the plane covers the whole fitted region.
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 20, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f));
    // With a single cascade the outermost ring of the whole map is the border under test; more
    // tiles would add seams inside it.
    Level(*quality).shadowCascades = 1;
    Level(*quality).shadowProjection = 0;
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices);
    ASSERT_NE(nullptr, map);
    const int size = map->GetDataWidth();
    // The plane covers the whole fitted region: every texel inside the ring holds its depth.
    RenderTexture* copy = GetRenderBufferManager().GetTemporary(size, size, 0, kRTFormatARGB32, false, false, 0);
    ASSERT_NE(nullptr, copy);
    Material* copyMaterial = MakeMaterial(kCopyShader);
    ASSERT_NE(nullptr, copyMaterial);
    // The depth map is drawn into a colour texture of the same size, so that each texel lands on
    // exactly one pixel and can be read back as a byte.
    copyMaterial->SetTexture(Lumeloom::ShaderPropertyName::CreateFromString("_MainTex"), map);
    RenderTexture::SetActive(copy);
    // The pass has to be set after the map is assigned and before the quad is drawn, since
    // DrawFullQuad uses whatever pass is current.
    ASSERT_NE(nullptr, copyMaterial->SetPass(0));
    DrawFullQuad();
    // Four bytes per pixel. The cast comes first so that the product is computed in size_t rather
    // than int.
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    ASSERT_TRUE(CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, size, size, pixels.data()));
    const auto red = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * size + x) * 4]; };
    // A cleared texel has depth 1 and reads 255, so anything below 255 was written by a caster.
    int ringWritten = 0;
    int innerWritten[4] = {0, 0, 0, 0};
    for (int i = 0; i < size; ++i) {
        // Walks the first and last row and column in one go. The corners are counted twice, which
        // does no harm because the expected sum is 0.
        for (int edge : {0, size - 1}) ringWritten += (red(i, edge) < 255) + (red(edge, i) < 255);
        if (i > 0 && i < size - 1) {
            // The lines just inside the ring: column 1, column size - 2, row 1 and row size - 2.
            // Their end texels belong to the ring and are left out by the condition above.
            innerWritten[0] += red(1, i) < 255;
            innerWritten[1] += red(size - 2, i) < 255;
            innerWritten[2] += red(i, 1) < 255;
            innerWritten[3] += red(i, size - 2) < 255;
        }
    }
    EXPECT_EQ(0, ringWritten);
    // The plane reaches the ring on every side: only the inset keeps it off.
    for (int side = 0; side < 4; ++side) EXPECT_GT(innerWritten[side], 0) << side;
    // Detaches the map from the material before it goes back to the pool, where it may be handed
    // out again for something else.
    copyMaterial->SetTexture(Lumeloom::ShaderPropertyName::CreateFromString("_MainTex"), nullptr);
    GetRenderBufferManager().ReleaseTemporary(copy);
    GetRenderBufferManager().ReleaseTemporary(map);
}

TEST_F(ShadowPictureTest, SpotAndPointMapsShadowTheirReceiver) {
    Material* spotReceiver = MakeMaterial(kSpotReceiverShader);
    Material* pointReceiver = MakeMaterial(kPointReceiverShader);
    ASSERT_NE(nullptr, spotReceiver);
    ASSERT_NE(nullptr, pointReceiver);
    // Placed so that one position works for both lights. The ray from (-3, 6, 0) to the dark place
    // (2, 0, 0) enters the cube's top at x of about -0.1. That place is 5 units aside at a depth
    // of 6, about 40 degrees off the axis, and so inside the 45 degree half angle of the spot.
    Light& spot = MakeLight(Light::kSpot, Vector3f(-3, 6, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f));
    spot.SetRange(20.0f);
    spot.SetSpotAngle(90.0f);
    Light& point = MakeLight(Light::kPoint, Vector3f(-3, 6, 0), Quaternionf::identity());
    point.SetRange(20.0f);
    struct Case {
        Light* light;
        Material* receiver;
        bool cube;
    } cases[] = {{&spot, spotReceiver, false}, {&point, pointReceiver, true}};
    for (const Case& c : cases) {
        FillReceivers(nullptr);
        ShadowCullData& data = CullData();
        Matrix4x4f matrix;
        // For these lights the result is the shadow map itself, not a collected screen texture,
        // and matrix receives the transform with which the receiver looks it up.
        RenderTexture* map = RenderLightShadows(receivers, data, *c.light, matrix, ReceiverBounds(), false, false);
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.cube, map->GetIsCubemap());
        // Draw the plane with the map into the camera's view.
        camera->SetupRender(Camera::kSetupTargetAndViewport);
        // Grey matches neither expected value, so a place the plane failed to cover cannot pass as
        // lit or as shadowed.
        CurrentGraphicsDevice()->Clear(Camera::kClearColor | Camera::kClearDepth, ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1), 1.0f, 0);
        // The receiver shaders read the map, its matrix and the light's position from these
        // parameters, so they are set before the pass is.
        SetupShadowReceiverParams(*camera, map, matrix, false, 1.0f);
        ASSERT_NE(nullptr, c.receiver->SetPass(0));
        CurrentGraphicsDevice()->SetWorldMatrixAndType(plane->GetCullData().worldMatrix, 0);
        // Only the plane is drawn. The cube is present just in the map, so a black pixel can come
        // from the lookup alone and not from the cube covering the spot.
        plane->Render(0, *c.receiver->SetPass(0));
        const Vector3f under = camera->WorldToScreenPoint(kShadowed);
        const Vector3f beside = camera->WorldToScreenPoint(kLit);
        EXPECT_EQ((Pixel{0, 0, 0, 255}), ReadPixel(static_cast<int>(under.x), static_cast<int>(under.y)))
            << (c.cube ? "point" : "spot");
        EXPECT_EQ((Pixel{255, 255, 255, 255}), ReadPixel(static_cast<int>(beside.x), static_cast<int>(beside.y)))
            << (c.cube ? "point" : "spot");
        GetRenderBufferManager().ReleaseTemporary(map);
    }
}

TEST_F(ShadowPictureTest, SoftShadowsAreBlurredHardOnesNever) {
    Light& sun = Sun();
    Level(*quality).shadowCascades = 1;
    Level(*quality).shadowProjection = 0;
    // Soft shadows are allowed in both rounds, so only the light's own type decides. The depth
    // format of the result tells whether the blur replaced the collected texture.
    for (int type : {1, 2}) {
        sun.SetShadows(type);
        FillReceivers(nullptr);
        Matrix4x4f matrix;
        RenderTexture* screen = RenderLightShadows(receivers, CullData(), sun, matrix, ReceiverBounds(), true, false);
        ASSERT_NE(nullptr, screen) << type;
        // The collected texture has a depth buffer of its own; the blurred one has none.
        EXPECT_EQ(type == 1 ? kDepthFormat24 : kDepthFormatNone, screen->GetDepthFormat()) << type;
        // The blur softens the shadow's inside only a little and leaves lit places lit.
        EXPECT_LT(ScreenPixel(screen, kShadowed)[0], type == 1 ? 1 : 100) << type;
        EXPECT_EQ(255, ScreenPixel(screen, kLit)[0]) << type;
        GetRenderBufferManager().ReleaseTemporary(screen);
    }
    // Not blurred when the loop does not allow soft shadows.
    FillReceivers(nullptr);
    // The sun still has the soft type from the loop's last round, so it is the false argument
    // alone that keeps the blur away.
    Matrix4x4f matrix;
    RenderTexture* screen = RenderLightShadows(receivers, CullData(), sun, matrix, ReceiverBounds(), false, false);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(kDepthFormat24, screen->GetDepthFormat());
    GetRenderBufferManager().ReleaseTemporary(screen);
}

TEST_F(ShadowPictureTest, BlurOffsetsScaleWithTheWindow) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    // llvmpipe's fill rate is unknown, so the rotated blur is taken.
    ASSERT_EQ(-1, GetGraphicsPixelFillrate(caps.vendorID, caps.rendererID));
    struct Case {
        float width, height, scale;
    } cases[] = {{1280, 720, 2.0f}, {640, 480, 1.0f}};
    for (const Case& c : cases) {
        manager->SetWindowRect(Rectf(0, 0, c.width, c.height));
        // Width and height differ on purpose in effect: an offset divided by the wrong side would
        // miss the expected value by a factor of two.
        RenderTexture* source = GetRenderBufferManager().GetTemporary(64, 32, 0, kRTFormatARGB32, false, false, 0);
        ASSERT_NE(nullptr, source);
        RenderTexture* blurred = BlurScreenSpaceShadows(source, 40.0f, 4.0f, 1.0f);
        // The blur must return another texture than its source. The test releases only the
        // returned one and leaves the source to the blur.
        ASSERT_NE(source, blurred);
        Material* rotated = GetScreenShadowBlurMaterial(true);
        ASSERT_NE(nullptr, rotated);
        const float* offset = rotated->GetPropertySheet()->GetVector(
            Lumeloom::ShaderPropertyName::CreateFromString("_BlurOffsets0"));
        ASSERT_NE(nullptr, offset);
        // The factors are the blur width of 4 passed above, 0.8 for the rotated variant and the
        // window's scale. For 1280 x 720 this gives 6.4 texels, so the offsets are -0.957152 x 6.4
        // / 64 = -0.0957 and -0.387798 x 6.4 / 32 = -0.0776; for 640 x 480 they are half as large.
        const float scale = 4.0f * 0.8f * c.scale;
        EXPECT_NEAR(-0.957152f * scale / 64.0f, offset[0], 1e-5f) << c.width;
        EXPECT_NEAR(-0.387798f * scale / 32.0f, offset[1], 1e-5f) << c.width;
        GetRenderBufferManager().ReleaseTemporary(blurred);
    }
    // Returns the window to the 64 x 64 that SetUp started with.
    manager->SetWindowRect(Rectf(0, 0, 64, 64));
    EXPECT_NE(nullptr, GetScreenShadowBlurMaterial(false));
}

TEST_F(ShadowPictureTest, ReceiverWithoutCollectorStaysUnshadowed) {
    // The first pass is an ordinary one and the second a caster, so the plane can still cast a
    // shadow but has no pass for collecting one.
    Material* casterOnly = MakeMaterial(
        "Shader \"Test/CasterOnly\" { SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } }");
    ASSERT_NE(nullptr, casterOnly);
    Light& sun = Sun();
    Level(*quality).shadowCascades = 1;
    FillReceivers(casterOnly);
    Matrix4x4f matrix;
    RenderTexture* screen = RenderLightShadows(receivers, CullData(), sun, matrix, ReceiverBounds(), false, false);
    ASSERT_NE(nullptr, screen);
    // The same place is black in the tests where the plane has a collector pass. Here nothing is
    // drawn over it, and it keeps the white of an unshadowed pixel.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), ScreenPixel(screen, kShadowed));
    GetRenderBufferManager().ReleaseTemporary(screen);
}

TEST_F(ShadowPictureTest, CollectorTestsAgainstTheCameraTargetsDepth) {
    RenderTexture* target = Keep(CreateObjectAtRuntime<RenderTexture>());
    target->SetWidth(64);
    target->SetHeight(64);
    target->SetDepthFormat(kDepthFormat24);
    ASSERT_TRUE(target->Create());
    // From here on the camera renders into a texture with a depth buffer, which the collector can
    // test against instead of making its own.
    camera->SetTargetTexture(target);
    Light& sun = Sun();
    Level(*quality).shadowCascades = 1;
    // A depth buffer nearer than everything hides every receiver; a cleared one shows them.
    for (float depth : {0.0f, 1.0f}) {
        RenderTexture::SetActive(target);
        // Clears depth only and stands in for a depth prepass: 0 is the near plane, so each
        // receiver fragment fails the test, while 1 is the far plane and lets them through.
        CurrentGraphicsDevice()->Clear(Camera::kClearDepth, ColorRGBAFloat(0, 0, 0, 1), depth, 0);
        FillReceivers(nullptr);
        Matrix4x4f matrix;
        RenderTexture* screen = RenderLightShadows(receivers, CullData(), sun, matrix, ReceiverBounds(), false, false);
        ASSERT_NE(nullptr, screen);
        // No depth buffer of its own, in contrast to the 24 bit one it has when the camera has no
        // target texture.
        EXPECT_EQ(kDepthFormatNone, screen->GetDepthFormat());
        const Pixel expected = depth == 0.0f ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
        EXPECT_EQ(expected, ScreenPixel(screen, kShadowed)) << depth;
        GetRenderBufferManager().ReleaseTemporary(screen);
    }
    // The camera lets go of the target before the fixture destroys it.
    camera->SetTargetTexture(nullptr);
    RenderTexture::SetActive(nullptr);
}

TEST_F(ShadowPictureTest, StoredResolutionBeyondThreeRendersAsThree) {
    Light& sun = Sun();
    Level(*quality).shadowCascades = 1;
    int widths[2] = {0, 0};
    const int stored[2] = {3, 7};
    for (int i = 0; i < 2; ++i) {
        // Sets the light's own resolution while the quality level keeps SetUp's value, so any
        // difference between the rounds comes from the light.
        sun.SetShadowResolution(stored[i]);
        Matrix4x4f matrices[4];
        RenderTexture* map = RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices);
        ASSERT_NE(nullptr, map) << stored[i];
        widths[i] = map->GetDataWidth();
        // A shift of 0 means the size was not halved, so memory limits play no part in comparing
        // the two widths.
        EXPECT_EQ(0, camera->GetRenderLoopContext().shadowCullData.resolutionShift) << stored[i];
        GetRenderBufferManager().ReleaseTemporary(map);
    }
    // int(3.8 x 64) = 243 rounds up to 256, unshifted.
    EXPECT_EQ(256, widths[0]);
    EXPECT_EQ(widths[0], widths[1]);
}

TEST_F(ShadowPictureTest, SmallVideoMemoryShrinksOrRefusesTheMap) {
    Light& sun = Sun();
    Level(*quality).shadowCascades = 1;
    Level(*quality).shadowResolution = 3;
    // A reference to the live capabilities, so the changed memory size takes effect in the next
    // render call.
    DeviceCapabilities& caps = GetDeviceCaps();
    const float savedMemory = caps.videoMemoryMB;
    // The limit set below lies 300 KB above what render textures already use. A 256 map would need
    // only 128 KB of that and is still expected to shrink, so a map may not claim all of the
    // memory that is left.
    const int64_t used = CurrentGraphicsDevice()->GetFrameStats().renderTextureBytes;
    // Room for a 128 x 128 16-bit depth map (32 KB) but not for 256 x 256 (128 KB).
    caps.videoMemoryMB = (static_cast<float>(used) / 1024.0f + 300.0f) / 1024.0f;
    Matrix4x4f matrices[4];
    RenderTexture* map = RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(128, map->GetDataWidth());
    GetRenderBufferManager().ReleaseTemporary(map);
    // With no memory at all even the smallest size is refused. The result is null, so there is
    // nothing to release.
    caps.videoMemoryMB = 0.0f;
    EXPECT_EQ(nullptr, RenderShadowMap(CullData(), ReceiverBounds(), true, sun, matrices));
    // The capabilities are shared beyond this test, so the real value is put back.
    caps.videoMemoryMB = savedMemory;
}

// A whole frame: the camera culls the scene's renderers and draws them with the forward loop,
// which renders the sun's shadow and collects it for the receivers' base pass.
TEST_F(ShadowPictureTest, ForwardFrameDrawsTheCubesShadowOnThePlane) {
    UseEngineFrameSteps();
    Material* shadowed = MakeMaterial(ShadowedShader("Test/ForwardShadowed", kForwardBaseShadowedPass).c_str());
    ASSERT_NE(nullptr, shadowed);
    // SetUp's material draws plain white without looking at any shadow. This one reads the
    // collected texture in its ForwardBase pass, so the shadow shows in the frame itself.
    plane->SetMaterial(shadowed, 0);
    cube->SetMaterial(shadowed, 0);
    // The returned light is not needed: the frame has to find it by itself.
    Sun();
    camera->SetRenderingPath(kRenderPathForward);
    camera->SetClearFlags(Camera::kSolidColor);
    // Red has unequal red and green channels while the shader writes only greys, so comparing the
    // first two channels reveals a place the plane did not cover.
    camera->SetBackgroundColor(ColorRGBAFloat(1, 0, 0, 1));
    for (int shadows : {0, 1}) {
        Level(*quality).shadows = shadows;
        camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
        const Vector3f shadedAt = camera->WorldToScreenPoint(kShadowed);
        const Vector3f litAt = camera->WorldToScreenPoint(kLit);
        const Pixel shade = ReadPixel(static_cast<int>(shadedAt.x), static_cast<int>(shadedAt.y));
        const Pixel lit = ReadPixel(static_cast<int>(litAt.x), static_cast<int>(litAt.y));
        // Both places are the plane's, not the red background.
        EXPECT_EQ(lit[0], lit[1]) << "shadows " << shadows;
        EXPECT_EQ(shade[0], shade[1]) << "shadows " << shadows;
        if (shadows == 0) {
            // Without shadows the loop collects nothing, and both places look alike.
            EXPECT_EQ(lit, shade);
        } else {
            EXPECT_EQ((Pixel{255, 255, 255, 255}), lit);
            // A fully dark texel gives 0.25 + 0.75 x 0 = 0.25, which is 63.75 of 255 and rounds to
            // 64. A lit one gives 1 and reads 255.
            EXPECT_NEAR(64, shade[0], 2);
        }
    }
    // Both frames must have returned every temporary they took, including shadow maps and
    // collected textures.
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
}
