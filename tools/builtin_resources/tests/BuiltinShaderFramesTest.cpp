#include "BuiltinResources/BuiltinShaderSources.h"
#include "SerializedTools/BuiltinShaderMap.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Filters/Mesh/LodMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <TestSupport/CapturedOutput.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::array<int, 3> Rgb;

int Brightness(const Rgb& p) { return p[0] + p[1] + p[2]; }
int Greenness(const Rgb& p) { return p[1] - (p[0] + p[2]) / 2; }

std::string BuiltinShaderNameOf(int localIdentifier) {
    for (const BuiltinShaderName& entry : GetBuiltinShaderNames()) {
        if (entry.localIdentifier == localIdentifier) return entry.name;
    }
    return std::string();
}

QualitySetting& Level(QualitySettings& quality) { return const_cast<QualitySetting&>(quality.GetCurrent()); }

// How the forward path may draw a surface: per pixel with every light and the shadows of the
// opaque list, per pixel in the transparent list (no shadows there), or by its vertex-lit
// passes, which take neither add lights per pixel nor shadows.
enum Drawing { kPerPixel, kPerPixelTransparent, kVertexLit };

struct SurfaceCase {
    const char* fileName;
    Drawing drawing;
};

const SurfaceCase kSurfaces[] = {
    {"Normal-DiffuseFast.shader", kVertexLit},
    {"Normal-Bumped.shader", kPerPixel},
    {"Normal-Glossy.shader", kPerPixel},
    {"Normal-BumpSpec.shader", kPerPixel},
    {"Normal-DiffuseDetail.shader", kPerPixel},
    {"Normal-VertexLit.shader", kVertexLit},
    {"Normal-Diffuse.shader", kPerPixel},
    {"Normal-Parallax.shader", kPerPixel},
    {"Normal-ParallaxSpec.shader", kPerPixel},
    {"Illumin-Diffuse.shader", kPerPixel},
    {"Illumin-Bumped.shader", kPerPixel},
    {"Illumin-Glossy.shader", kPerPixel},
    {"Illumin-BumpSpec.shader", kPerPixel},
    {"Illumin-VertexLit.shader", kVertexLit},
    {"Illumin-Parallax.shader", kPerPixel},
    {"Illumin-ParallaxSpec.shader", kPerPixel},
    {"Reflect-Diffuse.shader", kPerPixel},
    {"Reflect-Bumped.shader", kPerPixel},
    {"Reflect-Glossy.shader", kPerPixel},
    {"Reflect-BumpSpec.shader", kPerPixel},
    {"Reflect-VertexLit.shader", kVertexLit},
    {"Reflect-BumpNolight.shader", kVertexLit},
    {"Reflect-BumpVertexLit.shader", kVertexLit},
    {"Reflect-Parallax.shader", kPerPixel},
    {"Reflect-ParallaxSpec.shader", kPerPixel},
    {"Alpha-Diffuse.shader", kPerPixelTransparent},
    {"Alpha-Bumped.shader", kPerPixelTransparent},
    {"Alpha-Glossy.shader", kPerPixelTransparent},
    {"Alpha-BumpSpec.shader", kPerPixelTransparent},
    {"Alpha-VertexLit.shader", kVertexLit},
    {"Alpha-Parallax.shader", kPerPixelTransparent},
    {"Alpha-ParallaxSpec.shader", kPerPixelTransparent},
    {"AlphaTest-VertexLit.shader", kVertexLit},
    {"AlphaTest-Diffuse.shader", kPerPixel},
    {"AlphaTest-Bumped.shader", kPerPixel},
    {"AlphaTest-Glossy.shader", kPerPixel},
    {"AlphaTest-BumpSpec.shader", kPerPixel},
    {"TerrainShaders/Splats/FirstPass.shader", kPerPixel},
};

void FillWhite(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 255; }
void FillClear(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = 255, p[3] = 0; }
// A self-lit part of a quarter, so that the self-lit surfaces stay below white.
void FillQuarterAlpha(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = 255, p[3] = 64; }
// The splats' first layer, as grey as the other surfaces' main colour.
void FillGrey(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = 128, p[3] = 255; }
void FillBlack(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = 0, p[3] = 255; }
void FillBlue(uint8_t* p, int, int, int, int) { p[0] = p[1] = 0, p[2] = p[3] = 255; }
void FillWhiteCube(uint8_t* p, float, float, float) { p[0] = p[1] = p[2] = p[3] = 255; }
void FillClearCube(uint8_t* p, float, float, float) { p[0] = p[1] = p[2] = 255, p[3] = 0; }

// The brightness of every pixel of a frame.
typedef std::vector<int> Shot;

// The pixels a light adds to noticeably (its unshadowed frame over the frame without it) where
// a shadowed frame keeps between a fifth and four fifths of that light: a hard shadow's edge has
// next to none, a soft one's penumbra many.
int PartlyShadowed(const Shot& without, const Shot& unshadowed, const Shot& shadowed) {
    int count = 0;
    for (size_t i = 0; i < without.size(); ++i) {
        const int added = unshadowed[i] - without[i];
        const int kept = shadowed[i] - without[i];
        if (added >= 60 && kept * 5 > added && kept * 5 < added * 4) ++count;
    }
    return count;
}

}  // namespace

// A cube hovering over a plane, seen from above at an angle on the headless context, the whole
// frame drawn by the camera's forward loop with every built-in shader registered by its name.
// The sun is the main light; a spot, a point and a second, dimmer directional light above the
// cube are the add lights, each with and without its shadow.
class BuiltinShaderFramesTest : public RenderTestFixture {
protected:
    void SetUp() override {
        // Without its context or its shadow maps no test of this fixture can make its check.
        skip = true;
        ASSERT_NO_FATAL_FAILURE(StartRendering(true, 64, 64));
        skip = !ShadowsSupported();
        ASSERT_TRUE(ShadowsSupported()) << "the headless context renders no shadow maps";
        ResetBuiltinTexturesForTests();
        InitializeBuiltinTextures();
        UseEngineFrameSteps();
        quality = Keep(CreateObjectAtRuntime<QualitySettings>());
        SetManagerInContext(kQualitySettings, quality);
        Level(*quality).shadows = 1;
        Level(*quality).shadowDistance = 30.0f;
        Level(*quality).shadowResolution = 1;
        Level(*quality).pixelLightCount = 4;
        settings = Keep(CreateObjectAtRuntime<RenderSettings>());
        SetManagerInContext(kRenderSettings, settings);
        settings->SetAmbientLight(ColorRGBAFloat(0.1f, 0.1f, 0.1f, 1));
        settings->SetFogColor(ColorRGBAFloat(0, 1, 0, 1));
        settings->SetFogDensity(0.1f);
        settings->SetFogStartDistance(0.0f);
        settings->SetFogEndDistance(20.0f);
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        SetRendererScene(scene);
        mapper = Keep(CreateObjectAtRuntime<ScriptMapper>());
        SetManagerInContext(kScriptMapper, mapper);
        {
            TestSupport::CapturedOutput quiet;
            for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
                Shader* shader = Keep(CreateObjectAtRuntime<Shader>());
                mapper->AddShader(shader, BuiltinShaderNameOf(source.localIdentifier));
                shader->SetScriptText(source.text, true);
                shader->WakeAfterLoadThreaded();
                byFile[source.fileName] = shader;
            }
        }
        white = Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillWhite, false));
        clear = Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillClear, false));
        quarter = Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillQuarterAlpha, false));
        grey = Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillGrey, false));

        camera = &MakeCamera("Eye");
        camera->SetNear(1.0f);
        camera->SetFar(40.0f);
        camera->SetFov(60.0f);
        camera->SetRenderingPath(kRenderPathForward);
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAFloat(1, 0, 0, 1));
        TransformOf(*camera).SetPosition(Vector3f(0, 8, -8));
        TransformOf(*camera).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 4.0f));

        plane = &Renderer("Plane", Plane(), SurfaceMaterial("Normal-Diffuse.shader"));
        cube = &Renderer("Cube", Cube(), SurfaceMaterial("Normal-Diffuse.shader"));
        Renderer::RefreshChangedRenderers();

        // Down and 30 degrees towards +x, so that the cube's shadow falls where the camera sees it.
        const Quaternionf slanted = AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f / 6.0f) *
                                    AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
        const Quaternionf down = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
        sun = &MakeLight(Light::kDirectional, Vector3f(0, 20, 0), slanted, 0.3f);
        spot = &MakeLight(Light::kSpot, Vector3f(-3, 6, 0), down, 2.0f);
        spot->SetRange(20.0f);
        spot->SetSpotAngle(120.0f);
        point = &MakeLight(Light::kPoint, Vector3f(-3, 6, 0), Quaternionf::identity(), 2.0f);
        point->SetRange(20.0f);
        secondSun = &MakeLight(Light::kDirectional, Vector3f(0, 20, 0), slanted, 0.25f);
        // The cookie variants: opaque cookies light as the lights without them do.
        cookiedPoint = &MakeLight(Light::kPoint, Vector3f(-3, 6, 0), Quaternionf::identity(), 2.0f);
        cookiedPoint->SetRange(20.0f);
        cookiedPoint->SetCookie(Keep(CreateBuiltinCubemap(8, kTexFormatRGBA32, FillWhiteCube)));
        cookiedSun = &MakeLight(Light::kDirectional, Vector3f(0, 20, 0), slanted, 0.25f);
        cookiedSun->SetCookie(white);
        for (Light* light : AddLights()) light->SetEnabled(false);
    }
    std::vector<Light*> AddLights() const { return {spot, point, secondSun, cookiedPoint, cookiedSun}; }
    const char* NameOf(const Light* light) const {
        return light == spot            ? "spot"
               : light == point         ? "point"
               : light == secondSun     ? "second directional"
               : light == cookiedPoint  ? "point with a cube cookie"
               : light == cookiedSun    ? "directional with a cookie"
                                        : "sun";
    }
    void TearDown() override {
        if (!skip) {
            if (mapper->LookupShader("Hidden/Shadow-ScreenBlur") != nullptr) {
                for (bool rotated : {false, true}) {
                    if (Material* blur = GetScreenShadowBlurMaterial(rotated)) objects.push_back(blur);
                }
            }
            RenderTexture::SetActive(nullptr);
            for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
            gameObjects.clear();
            SetManagerInContext(kRenderSettings, nullptr);
            SetManagerInContext(kQualitySettings, nullptr);
            SetRendererScene(nullptr);
            SetManagerInContext(kScene, nullptr);
            DestroyObjectFromInstanceID(scene->GetInstanceID());
            GetRenderBufferManager().Cleanup();
        }
        RenderTestFixture::TearDown();
        if (!skip) {
            SetManagerInContext(kScriptMapper, nullptr);
            ResetBuiltinTexturesForTests();
            // The global sheet points into this test's device for the built-in texel sizes of
            // the textures the render settings set; the next test has a device of its own.
            Lumeloom::g_GlobalProperties->Release();
            Lumeloom::g_GlobalProperties = new Lumeloom::PropertySheet();
        }
    }

    Material* SurfaceMaterial(const char* fileName) {
        Shader* shader = byFile.at(fileName);
        if (shader->NeedsParsing()) shader->ParseStoredScript();
        Material* material = Keep(Material::CreateForShader(shader, 0));
        material->SetColor(Lumeloom::ShaderPropertyName::Create("_Color"), ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1));
        material->SetTexture(Lumeloom::ShaderPropertyName::Create("_Illum"), quarter);
        material->SetTexture(Lumeloom::ShaderPropertyName::Create("_Splat0"), grey);
        return material;
    }
    // A plane of 20 by 20 on the ground, facing up, with both windings so that either faces.
    Mesh* Plane() {
        Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>(4));
        const Vector3f positions[] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        const Vector3f normals[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const Vector2f uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const uint16_t indices[] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetUv(0, uvs, 4);
        mesh->SetSubMeshIndices(indices, 12, 0, kIndices16Bit);
        return mesh;
    }
    // A cube of side 2 hovering half a unit over the ground at the origin.
    Mesh* Cube() {
        Mesh* mesh = Keep(CreateObjectAtRuntime<Mesh>(4));
        Vector3f positions[8];
        Vector3f normals[8];
        Vector2f uvs[8];
        for (int i = 0; i < 8; ++i) {
            const Vector3f corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            positions[i] = Vector3f(0, 1.5f, 0) + corner;
            normals[i] = corner * 0.57735f;
            uvs[i] = Vector2f(0.5f, 0.5f);
        }
        const uint16_t indices[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        mesh->SetVertices(positions, 8);
        mesh->SetNormals(normals, 8);
        mesh->SetUv(0, uvs, 8);
        mesh->SetSubMeshIndices(indices, 36, 0, kIndices16Bit);
        return mesh;
    }
    MeshRenderer& Renderer(const char* name, Mesh* mesh, Material* with) {
        GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(33))->SetSharedMesh(mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(23));
        renderer.SetMaterial(with, 0);
        return renderer;
    }
    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation, float intensity) {
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        gameObjects.push_back(gameObject);
        Transform& transform = *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
        light.SetType(type);
        light.SetIntensity(intensity);
        light.SetShadows(0);
        return light;
    }

    // One frame; the colours at the place the cube shades from every light above it, and at a
    // lit place right under the spot and the point light.
    struct Frame {
        Rgb shaded, lit;
    };
    // What the frame printed (compile errors above all) is kept in printed.
    Frame Draw() {
        {
            TestSupport::CapturedOutput output;
            camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
            printed += output.text();
        }
        return Frame{At(Vector3f(2, 0, 0)), At(Vector3f(-3.5f, 0, 2))};
    }
    // The last frame drawn, whole.
    Shot Whole() {
        std::vector<uint8_t> rgba(64 * 64 * 4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, 64, 64, rgba.data());
        Shot shot(64 * 64);
        for (size_t i = 0; i < shot.size(); ++i) shot[i] = rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2];
        return shot;
    }
    Rgb At(const Vector3f& world) {
        const Vector3f screen = camera->WorldToScreenPoint(world);
        uint8_t rgba[4] = {};
        CurrentGraphicsDevice()->ReadBackBufferPixels(static_cast<int>(screen.x), static_cast<int>(screen.y), 1, 1, rgba);
        return Rgb{rgba[0], rgba[1], rgba[2]};
    }

    bool skip = false;
    std::string printed;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
    Orvex::Scene* scene = nullptr;
    ScriptMapper* mapper = nullptr;
    std::map<std::string, Shader*> byFile;
    Texture2D* white = nullptr;
    Texture2D* clear = nullptr;
    Texture2D* quarter = nullptr;
    Texture2D* grey = nullptr;
    Camera* camera = nullptr;
    MeshRenderer* plane = nullptr;
    MeshRenderer* cube = nullptr;
    Light* sun = nullptr;
    Light* spot = nullptr;
    Light* point = nullptr;
    Light* secondSun = nullptr;
    Light* cookiedPoint = nullptr;
    Light* cookiedSun = nullptr;
};

// Each lit built-in surface on the plane against its control frame (the sun alone, no fog,
// no shadows): fog of each mode turns it towards the fog's green, in the forward and the
// vertex-lit path; each add light brightens it where it shines when the surface is lit per
// pixel; the light's shadow darkens the place the cube shades, and the sun's own shadow too,
// where the surface can receive them.
TEST_F(BuiltinShaderFramesTest, EveryLitSurfaceTakesFogAddLightsAndTheirShadows) {
    for (const SurfaceCase& surface : kSurfaces) {
        SCOPED_TRACE(surface.fileName);
        printed.clear();
        plane->SetMaterial(SurfaceMaterial(surface.fileName), 0);
        const bool receives = surface.drawing == kPerPixel;
        const Frame control = Draw();
        const Shot controlShot = Whole();
        ASSERT_NE((Rgb{255, 0, 0}), control.lit) << "the plane is drawn";

        settings->SetFog(true);
        Frame fogged;
        for (int mode : {kFogLinear, kFogExp, kFogExp2}) {
            settings->SetFogMode(mode);
            fogged = Draw();
            EXPECT_GT(Greenness(fogged.lit), Greenness(control.lit) + 20) << "fog mode " << mode;
        }
        settings->SetFog(false);
        // The vertex-lit path draws the vertex-lit sub-shaders, in fog as well.
        camera->SetRenderingPath(kRenderPathVertexLit);
        const Frame vertexLitControl = Draw();
        ASSERT_NE((Rgb{255, 0, 0}), vertexLitControl.lit) << "the vertex-lit path draws the plane";
        settings->SetFog(true);
        for (int mode : {kFogLinear, kFogExp, kFogExp2}) {
            settings->SetFogMode(mode);
            EXPECT_GT(Greenness(Draw().lit), Greenness(vertexLitControl.lit) + 20) << "vertex-lit path, fog mode " << mode;
        }
        settings->SetFog(false);
        camera->SetRenderingPath(kRenderPathForward);

        for (Light* light : AddLights()) {
            SCOPED_TRACE(NameOf(light));
            light->SetEnabled(true);
            const Frame unshadowed = Draw();
            const Shot unshadowedShot = Whole();
            if (surface.drawing != kVertexLit) {
                EXPECT_GT(Brightness(unshadowed.lit), Brightness(control.lit) + 20) << "the add light shines";
            }
            // The fog takes most of the added light away, as it takes the surface's colour.
            settings->SetFog(true);
            const Frame foggy = Draw();
            settings->SetFog(false);
            EXPECT_GT(Greenness(foggy.lit), Greenness(unshadowed.lit) + 20) << "in fog";
            if (surface.drawing != kVertexLit) {
                EXPECT_LT(Brightness(foggy.lit) - Brightness(fogged.lit),
                          (Brightness(unshadowed.lit) - Brightness(control.lit)) / 2)
                    << "the added light in fog";
            }
            light->SetShadows(1);
            const Frame shadowed = Draw();
            const Shot hard = Whole();
            if (receives) {
                EXPECT_LT(Brightness(shadowed.shaded), Brightness(unshadowed.shaded) - 20) << "the cube shades";
                EXPECT_NEAR(Brightness(unshadowed.lit), Brightness(shadowed.lit), 9) << "beside the shadow";
            } else {
                EXPECT_NEAR(Brightness(unshadowed.shaded), Brightness(shadowed.shaded), 9) << "receives no shadow";
            }
            // Soft shadows, where the quality level allows them, shade the same place with a
            // penumbra where the hard shadow's edge is sharp.
            Level(*quality).shadows = 2;
            light->SetShadows(2);
            const Frame soft = Draw();
            const Shot softShot = Whole();
            Level(*quality).shadows = 1;
            if (receives) {
                EXPECT_LT(Brightness(soft.shaded), Brightness(unshadowed.shaded) - 20) << "the cube shades softly";
                const int hardEdge = PartlyShadowed(controlShot, unshadowedShot, hard);
                EXPECT_LE(hardEdge, 3) << "a hard shadow's edge";
                EXPECT_GE(PartlyShadowed(controlShot, unshadowedShot, softShot), hardEdge + 10)
                    << "a soft shadow's penumbra";
                EXPECT_NEAR(Brightness(unshadowed.lit), Brightness(soft.lit), 9) << "beside the soft shadow";
            }
            light->SetShadows(0);
            light->SetEnabled(false);
        }

        sun->SetEnabled(false);
        Draw();
        const Shot unlit = Whole();
        sun->SetEnabled(true);
        sun->SetShadows(1);
        const Frame sunShadowed = Draw();
        const Shot sunHard = Whole();
        Level(*quality).shadows = 2;
        sun->SetShadows(2);
        const Frame sunSoftly = Draw();
        const Shot sunSoft = Whole();
        Level(*quality).shadows = 1;
        sun->SetShadows(0);
        if (receives) {
            EXPECT_LT(Brightness(sunShadowed.shaded), Brightness(control.shaded) - 20) << "the sun's shadow";
            const int hardEdge = PartlyShadowed(unlit, controlShot, sunHard);
            EXPECT_LE(hardEdge, 3) << "the sun's hard shadow's edge";
            EXPECT_GE(PartlyShadowed(unlit, controlShot, sunSoft), hardEdge + 10) << "the sun's soft penumbra";
            EXPECT_NEAR(Brightness(control.lit), Brightness(sunSoftly.lit), 9) << "beside the sun's soft shadow";
        }

        // A light that is not important is lit per vertex in the base pass (VERTEXLIGHT_ON):
        // it brightens the surface drawn per pixel, under the sun's collected shadow as well.
        if (surface.drawing != kVertexLit) {
            point->SetRenderMode(Light::kRenderNotImportant);
            point->SetEnabled(true);
            const Frame vertexLit = Draw();
            sun->SetShadows(1);
            const Frame vertexLitShadowed = Draw();
            sun->SetShadows(0);
            point->SetEnabled(false);
            point->SetRenderMode(Light::kRenderAuto);
            EXPECT_GT(Brightness(vertexLit.lit), Brightness(control.lit) + 20) << "a vertex light";
            if (receives) {
                EXPECT_LT(Brightness(vertexLitShadowed.shaded), Brightness(vertexLit.shaded) - 20)
                    << "the sun's shadow beside a vertex light";
            }
        }
        EXPECT_EQ("", printed);
    }
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
}

// A cut-out surface casts the shadow of what its texture keeps: an opaque texture shades the
// plane under the sun, a clear one leaves it lit.
TEST_F(BuiltinShaderFramesTest, CutOutSurfacesCastTheShadowOfWhatTheyKeep) {
    sun->SetShadows(1);
    const int mainTexture = Lumeloom::ShaderPropertyName::Create("_MainTex");
    for (const char* fileName : {"AlphaTest-VertexLit.shader", "AlphaTest-Diffuse.shader", "AlphaTest-Bumped.shader",
                                 "AlphaTest-Glossy.shader", "AlphaTest-BumpSpec.shader",
                                 "AlphaTest-SoftEdgeUnlit.shader"}) {
        SCOPED_TRACE(fileName);
        Material* occluder = SurfaceMaterial(fileName);
        cube->SetMaterial(occluder, 0);
        occluder->SetTexture(mainTexture, white);
        const Frame opaque = Draw();
        occluder->SetTexture(mainTexture, clear);
        const Frame holes = Draw();
        EXPECT_LT(Brightness(opaque.shaded), Brightness(holes.shaded) - 20);
        EXPECT_NEAR(Brightness(opaque.lit), Brightness(holes.lit), 9);
    }
}

// A cookie masks its add light: a spot, a second directional or a point light with an opaque
// cookie brightens the diffuse plane as much as without one; with a clear cookie it adds nothing.
TEST_F(BuiltinShaderFramesTest, ACookieMasksItsAddLight) {
    plane->SetMaterial(SurfaceMaterial("Normal-Diffuse.shader"), 0);
    const Frame control = Draw();
    Texture* whiteCube = Keep(CreateBuiltinCubemap(8, kTexFormatRGBA32, FillWhiteCube));
    Texture* clearCube = Keep(CreateBuiltinCubemap(8, kTexFormatRGBA32, FillClearCube));
    for (Light* light : {spot, secondSun, point}) {
        SCOPED_TRACE(NameOf(light));
        const bool cube = light == point;
        light->SetEnabled(true);
        const Frame uncookied = Draw();
        light->SetCookie(cube ? whiteCube : white);
        const Frame opaque = Draw();
        light->SetCookie(cube ? clearCube : clear);
        const Frame masked = Draw();
        light->SetCookie(nullptr);
        light->SetEnabled(false);
        EXPECT_GT(Brightness(opaque.lit), Brightness(control.lit) + 20);
        // A spot without a cookie of its own takes the soft built-in one.
        if (light != spot) {
            EXPECT_NEAR(Brightness(uncookied.lit), Brightness(opaque.lit), 9);
        }
        EXPECT_NEAR(Brightness(control.lit), Brightness(masked.lit), 3);
    }
    EXPECT_EQ("", printed);
}

// The splats' add pass lays a further layer over the first pass, lit as the first pass is: a
// blue layer over a black first one shows blue in the sun, bluer where an add light shines (its
// ForwardAdd pass), darker in that light's shadow and in the sun's, and bluer again by a light
// lit per vertex.
TEST_F(BuiltinShaderFramesTest, TheSplatAddPassLightsItsLayerAsTheFirstPassDoes) {
    const int layer = Lumeloom::ShaderPropertyName::Create("_Splat0");
    Material* first = SurfaceMaterial("TerrainShaders/Splats/FirstPass.shader");
    first->SetTexture(layer, Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillBlack, false)));
    plane->SetMaterial(first, 0);
    const Frame control = Draw();
    Shader* add = byFile.at("TerrainShaders/Splats/AddPass.shader");
    if (add->NeedsParsing()) add->ParseStoredScript();
    Material* blue = Keep(Material::CreateForShader(add, 0));
    blue->SetTexture(layer, Keep(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillBlue, false)));
    Renderer("Added layer", Plane(), blue);
    Renderer::RefreshChangedRenderers();
    const Frame sunlit = Draw();
    EXPECT_GT(sunlit.lit[2], control.lit[2] + 20) << "the added layer in the sun";
    EXPECT_LT(sunlit.lit[0], 20) << "the first pass stays black";
    sun->SetShadows(1);
    EXPECT_LT(Draw().shaded[2], sunlit.shaded[2] - 20) << "the sun's shadow";
    sun->SetShadows(0);
    for (Light* light : AddLights()) {
        SCOPED_TRACE(NameOf(light));
        light->SetEnabled(true);
        const Frame added = Draw();
        light->SetShadows(1);
        const Frame shadowed = Draw();
        light->SetShadows(0);
        light->SetEnabled(false);
        EXPECT_GT(added.lit[2], sunlit.lit[2] + 20) << "the add light";
        EXPECT_LT(shadowed.shaded[2], added.shaded[2] - 20) << "its shadow";
        EXPECT_NEAR(shadowed.lit[2], added.lit[2], 4) << "beside its shadow";
    }
    point->SetRenderMode(Light::kRenderNotImportant);
    point->SetEnabled(true);
    const Frame vertexLit = Draw();
    point->SetEnabled(false);
    point->SetRenderMode(Light::kRenderAuto);
    EXPECT_GT(vertexLit.lit[2], sunlit.lit[2] + 20) << "a vertex light";
    EXPECT_EQ("", printed);
}
