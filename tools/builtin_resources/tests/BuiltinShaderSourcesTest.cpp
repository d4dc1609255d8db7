#include "BuiltinResources/BuiltinShaderSources.h"
#include "SerializedTools/BuiltinShaderMap.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace {

typedef std::array<uint8_t, 4> Pixel;

class BuiltinShaderSourcesTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        assets.reset(new ShaderAssets());
        device->SetViewport(0, 0, 64, 64);
        device->SetWorldMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
        device->SetProjectionMatrix(Matrix4x4f::identity);
    }
    void TearDown() override {
        assets.reset();
        GLES20DeviceTest::TearDown();
    }

    // The pass applied with the sheet, then a quad over the window, facing the viewer, with
    // white vertex colours and uvs over the quad.
    void DrawQuadWithPass(Shader& shader, int pass, const Lumeloom::PropertySheet* sheet) {
        if (shader.ApplyPass(0, pass, sheet) == nullptr) return;
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners) {
            device->ImmediateNormal(0, 0, 1);
            device->ImmediateColor(1, 1, 1, 1);
            device->ImmediateTexCoordAllUnits(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f, 0);
            device->ImmediateVertex(corner[0], corner[1], 0);
        }
        device->ImmediateEnd();
    }
    // With a sheet of the shader's defaults.
    void DrawWithPass(Shader& shader, int pass, bool unsetMainTexture = false) {
        Lumeloom::PropertySheet* sheet = shader.CreatePropertySheetCopy();
        // What a material whose texture slot is empty hands the pass.
        if (unsetMainTexture) sheet->SetTexture(GetMainTexPropertyID(), nullptr);
        DrawQuadWithPass(shader, pass, sheet);
        sheet->Release();
    }
    Pixel ReadWindow() {
        Pixel pixel = {};
        device->ReadBackBufferPixels(32, 32, 1, 1, pixel.data());
        return pixel;
    }

    std::unique_ptr<ShaderAssets> assets;
};

void SetConstant(const char* name, const Vector4f& value) {
    int32_t index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    CurrentGraphicsDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

std::string BuiltinShaderNameOf(int localIdentifier) {
    for (const BuiltinShaderName& entry : GetBuiltinShaderNames()) {
        if (entry.localIdentifier == localIdentifier) return entry.name;
    }
    return std::string();
}

}  // namespace

TEST_F(BuiltinShaderSourcesTest, TheTableHoldsSeventyOneShadersUnderDistinctNames) {
    const std::vector<BuiltinShaderSource> sources = MakeBuiltinShaderSources();
    EXPECT_EQ(71u, sources.size());
    std::set<int> identifiers;
    std::set<std::string> names;
    for (const BuiltinShaderSource& source : sources) {
        EXPECT_TRUE(identifiers.insert(source.localIdentifier).second) << source.fileName;
        EXPECT_TRUE(names.insert(source.fileName).second) << source.fileName;
    }
}

// What each pass of a first sub-shader draws over the window cleared to kBackground, with the
// shader's defaults but for its main colour or tint set to kMain, white textures and vertex
// colours, an ambient of half (the fixed-function passes double it back) or of one (the forward
// passes' harmonics), no lights, and a quad at depth 0 facing the viewer, 2 units from the point
// light of the shadow caster, whose range is 4.
const Pixel kBackground = {51, 76, 102, 255};
const Pixel kMain = {128, 64, 191, 255};
const Pixel kWhite = {255, 255, 255, 255};
// The main colour doubled, as self-lit and tinted particle passes combine it.
const Pixel kMainDoubled = {255, 128, 255, 255};

struct PassResult {
    const char* fileName;
    int pass;
    Pixel drawn;
};

const PassResult kPassResults[] = {
    // Lit surfaces in the ambient light alone: the main colour.
    {"Normal-DiffuseFast.shader", 0, kMain},
    {"Normal-Bumped.shader", 0, kMain},
    {"Normal-Bumped.shader", 1, kBackground},
    {"Normal-Glossy.shader", 0, kMain},
    {"Normal-Glossy.shader", 1, kBackground},
    {"Normal-BumpSpec.shader", 0, kMain},
    {"Normal-BumpSpec.shader", 1, kBackground},
    {"Normal-DiffuseDetail.shader", 0, {127, 63, 190, 255}},  // the grey detail doubled is a shade under one
    {"Normal-DiffuseDetail.shader", 1, kBackground},
    {"Normal-VertexLit.shader", 0, kMain},
    // The caster writes the distance to the light over its range, 2 / 4; the collector finds
    // nothing nearer the light (white) at view depth 0 (alpha).
    {"Normal-VertexLit.shader", 1, {128, 128, 128, 128}},
    {"Normal-VertexLit.shader", 2, {255, 255, 255, 0}},
    {"Normal-Diffuse.shader", 0, kMain},
    {"Normal-Diffuse.shader", 1, kBackground},
    {"Normal-Parallax.shader", 0, kMain},
    {"Normal-Parallax.shader", 1, kBackground},
    {"Normal-ParallaxSpec.shader", 0, kMain},
    {"Normal-ParallaxSpec.shader", 1, kBackground},
    {"Illumin-Diffuse.shader", 0, kMainDoubled},
    {"Illumin-Diffuse.shader", 1, kBackground},
    {"Illumin-Bumped.shader", 0, kMainDoubled},
    {"Illumin-Bumped.shader", 1, kBackground},
    {"Illumin-Glossy.shader", 0, kMainDoubled},
    {"Illumin-Glossy.shader", 1, kBackground},
    {"Illumin-BumpSpec.shader", 0, kMainDoubled},
    {"Illumin-BumpSpec.shader", 1, kBackground},
    {"Illumin-VertexLit.shader", 0, kMainDoubled},
    {"Illumin-Parallax.shader", 0, kMainDoubled},
    {"Illumin-Parallax.shader", 1, kBackground},
    {"Illumin-ParallaxSpec.shader", 0, kMainDoubled},
    {"Illumin-ParallaxSpec.shader", 1, kBackground},
    // The default reflection cube map is black: nothing is added.
    {"Reflect-Diffuse.shader", 0, kMain},
    {"Reflect-Diffuse.shader", 1, kBackground},
    {"Reflect-Bumped.shader", 0, kMain},
    {"Reflect-Bumped.shader", 1, kBackground},
    {"Reflect-Glossy.shader", 0, kMain},
    {"Reflect-Glossy.shader", 1, kBackground},
    {"Reflect-BumpSpec.shader", 0, kMain},
    {"Reflect-BumpSpec.shader", 1, kBackground},
    {"Reflect-VertexLit.shader", 0, kMain},
    {"Reflect-BumpNolight.shader", 0, kMain},
    {"Reflect-BumpVertexLit.shader", 0, kMain},
    {"Reflect-Parallax.shader", 0, kMain},
    {"Reflect-Parallax.shader", 1, kBackground},
    {"Reflect-ParallaxSpec.shader", 0, kMain},
    {"Reflect-ParallaxSpec.shader", 1, kBackground},
    // Opaque main colour: the blend and the alpha test keep it.
    {"Alpha-Diffuse.shader", 0, kMain},
    {"Alpha-Diffuse.shader", 1, kBackground},
    {"Alpha-Bumped.shader", 0, kMain},
    {"Alpha-Bumped.shader", 1, kBackground},
    {"Alpha-Glossy.shader", 0, kMain},
    {"Alpha-Glossy.shader", 1, kBackground},
    {"Alpha-BumpSpec.shader", 0, kMain},
    {"Alpha-BumpSpec.shader", 1, kBackground},
    {"Alpha-VertexLit.shader", 0, kMain},
    {"Alpha-Parallax.shader", 0, kMain},
    {"Alpha-Parallax.shader", 1, kBackground},
    {"Alpha-ParallaxSpec.shader", 0, kMain},
    {"Alpha-ParallaxSpec.shader", 1, kBackground},
    {"AlphaTest-VertexLit.shader", 0, kMain},
    {"AlphaTest-VertexLit.shader", 1, {128, 128, 128, 128}},
    {"AlphaTest-VertexLit.shader", 2, {255, 255, 255, 0}},
    {"AlphaTest-Diffuse.shader", 0, kMain},
    {"AlphaTest-Diffuse.shader", 1, kBackground},
    {"AlphaTest-Bumped.shader", 0, kMain},
    {"AlphaTest-Bumped.shader", 1, kBackground},
    {"AlphaTest-Glossy.shader", 0, kMain},
    {"AlphaTest-Glossy.shader", 1, kBackground},
    {"AlphaTest-BumpSpec.shader", 0, kMain},
    {"AlphaTest-BumpSpec.shader", 1, kBackground},
    // Particles by their blends: the doubled tint added to the background, blended over it, a
    // white source kept, multiplied into it once or twice.
    {"Particle Add.shader", 0, {255, 204, 255, 255}},
    {"Particle AddMultiply.shader", 0, kMainDoubled},
    {"Particle AddSmooth.shader", 0, kWhite},
    {"Particle Alpha Blend.shader", 0, kMainDoubled},
    {"Particle Multiply.shader", 0, kBackground},
    {"Particle MultiplyDouble.shader", 0, {102, 152, 204, 255}},
    {"Particle Premultiply Blend.shader", 0, kWhite},
    {"Particle VertexLit Blended.shader", 0, {179, 179, 179, 255}},  // emission 0.2 over ambient 0.5
    // Blurs and copies of a white texture; depth 0 and a normal facing the viewer (encoded at
    // the middle); the copy without a texture reads black.
    {"Shadow-ScreenBlur.shader", 0, kWhite},
    {"Shadow-ScreenBlurRotated.shader", 0, kWhite},
    {"Camera-DepthTexture.shader", 0, {0, 0, 0, 0}},
    {"Camera-DepthNormalTexture.shader", 0, {128, 128, 0, 0}},
    // The quad's white vertex colours stand in for this pass's constant black: the device's
    // fixed-function emulation takes a mesh's colours over a pass's Color.
    {"Internal-PrePassLighting.shader", 0, kWhite},
    {"Internal-PrePassCollectShadows.shader", 0, kWhite},
    {"Internal-CombineDepthNormals.shader", 0, kWhite},
    {"Internal-BlitCopy.shader", 0, {0, 0, 0, 255}},
    {"Decal.shader", 0, kMain},  // the default decal is transparent black
    // A black flare texture adds nothing.
    {"Flare.shader", 0, kBackground},
    {"Internal-Flare.shader", 0, kBackground},
    // Half tints doubled over white faces.
    {"skybox cubed.shader", 0, kWhite},
    {"skybox.shader", 0, kWhite},
    {"skybox.shader", 1, kWhite},
    {"skybox.shader", 2, kWhite},
    {"skybox.shader", 3, kWhite},
    {"skybox.shader", 4, kWhite},
    {"skybox.shader", 5, kWhite},
    {"Internal-Halo.shader", 0, kWhite},
    {"Internal-GUITextureClip.shader", 0, kWhite},
    {"Internal-GUITextureClipText.shader", 0, kWhite},
    {"Internal-GUITexture.shader", 0, kWhite},
    {"Internal-GUITextureBlit.shader", 0, kWhite},
    {"Font.shader", 0, kWhite},
    // Vertex-coloured terrain details and billboards in the doubled ambient; splats of white
    // layers in full ambient, the add pass adding them to the background.
    {"TerrainShaders/Details/VertexLit.shader", 0, kWhite},
    {"TerrainShaders/Details/WavingGrass.shader", 0, kWhite},
    {"TerrainShaders/Details/WavingGrassBillboard.shader", 0, kWhite},
    {"TerrainShaders/Splats/AddPass.shader", 0, kWhite},
    {"TerrainShaders/Splats/AddPass.shader", 1, kBackground},
    {"TerrainShaders/Splats/FirstPass.shader", 0, kWhite},
    {"TerrainShaders/Splats/FirstPass.shader", 1, kBackground},
    {"TerrainShaders/Trees/BillboardTree.shader", 0, kWhite},
    {"AlphaTest-SoftEdgeUnlit.shader", 0, kMain},
    {"AlphaTest-SoftEdgeUnlit.shader", 1, kBackground},  // the soft edge draws only under the cutoff
};

// Each shader, named in the map by the name the built-in shader map stores, parses silently
// (its fallback found), and every pass of its first sub-shader draws its known result.
TEST_F(BuiltinShaderSourcesTest, EveryPassDrawsItsKnownResult) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    const std::vector<BuiltinShaderSource> sources = MakeBuiltinShaderSources();
    std::map<std::string, Shader*> byFile;
    for (const BuiltinShaderSource& source : sources) {
        byFile[source.fileName] = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
    }
    device->SetAmbient(ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f));
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 1));
    SetConstant("_LightPositionRange", Vector4f(0, 0, -2, 0.25f));
    SetConstant("_ProjectionParams", Vector4f(1, 0.1f, 10, 0.1f));
    const int mainColor = Lumeloom::ShaderPropertyName::Create("_Color");
    const int tintColor = Lumeloom::ShaderPropertyName::Create("_TintColor");
    std::map<std::string, int> checkedPasses;
    for (const PassResult& expected : kPassResults) {
        SCOPED_TRACE(std::string(expected.fileName) + " pass " + std::to_string(expected.pass));
        ASSERT_EQ(1u, byFile.count(expected.fileName));
        Shader* shader = byFile[expected.fileName];
        std::string printed;
        {
            TestSupport::CapturedOutput output;
            if (shader->NeedsParsing()) shader->ParseStoredScript();
            printed = output.text();
        }
        EXPECT_EQ("", printed);
        ASSERT_TRUE(shader->IsSupported());
        ASSERT_LT(expected.pass, shader->GetRuntimeShader()->GetSubShader(0).GetPassCount());
        ++checkedPasses[expected.fileName];

        device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
        Lumeloom::PropertySheet* sheet = shader->CreatePropertySheetCopy();
        sheet->SetVector(mainColor, 0.5f, 0.25f, 0.75f, 1.0f);
        sheet->SetVector(tintColor, 0.5f, 0.25f, 0.75f, 1.0f);
        DrawQuadWithPass(*shader, expected.pass, sheet);
        sheet->Release();
        const Pixel drawn = ReadWindow();
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected.drawn[c], drawn[c], 3) << "channel " << c;
    }
    for (const auto& entry : byFile) {
        const int passes = entry.second->GetRuntimeShader()->GetSubShader(0).GetPassCount();
        EXPECT_EQ(passes, checkedPasses[entry.first]) << entry.first << " has a pass without its known result";
    }
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 0));
    ResetBuiltinTexturesForTests();
}

// The forward passes under the main light alone, which falls straight onto the quad from the
// viewer's side at half strength (doubled back), with the screen-space shadow keyword on: where
// the collected screen shadow is white the surface shows its lit colour, where it is black its
// shadowed one. The glossy surfaces add their half-grey highlight at its peak.
struct ShadowedPassResult {
    const char* fileName;
    Pixel lit;
    Pixel shadowed;
};

const Pixel kBlack = {0, 0, 0, 255};

const ShadowedPassResult kShadowedPassResults[] = {
    {"Normal-Diffuse.shader", kMain, kBlack},
    {"Normal-Bumped.shader", kMain, kBlack},
    {"Normal-Glossy.shader", {255, 192, 255, 255}, kBlack},
    {"Normal-BumpSpec.shader", {255, 192, 255, 255}, kBlack},
    // White layers; the add pass adds them to the background.
    {"TerrainShaders/Splats/FirstPass.shader", kWhite, kBlack},
    {"TerrainShaders/Splats/AddPass.shader", kWhite, kBackground},
};

void FillBlackTexels(uint8_t* pixel, int, int, int, int) { pixel[0] = pixel[1] = pixel[2] = 0, pixel[3] = 255; }

TEST_F(BuiltinShaderSourcesTest, TheForwardLitSurfacesTakeTheScreenShadow) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    Texture2D* black = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillBlackTexels, false);
    std::map<std::string, Shader*> byFile;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        byFile[source.fileName] = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
    }
    SetConstant("_WorldSpaceLightPos0", Vector4f(0, 0, 1, 0));
    SetConstant("_LightColor0", Vector4f(0.5f, 0.5f, 0.5f, 1));
    SetConstant("_WorldSpaceCameraPos", Vector4f(0, 0, 10, 0));
    SetConstant("_ScreenParams", Vector4f(64, 64, 1 + 1 / 64.0f, 1 + 1 / 64.0f));
    EnableGlobalShaderKeyword("SHADOWS_SCREEN");
    const int mainColor = Lumeloom::ShaderPropertyName::Create("_Color");
    const int shadowTexture = Lumeloom::ShaderPropertyName::Create("_ShadowMapTexture");
    for (const ShadowedPassResult& expected : kShadowedPassResults) {
        ASSERT_EQ(1u, byFile.count(expected.fileName));
        Shader* shader = byFile[expected.fileName];
        if (shader->NeedsParsing()) shader->ParseStoredScript();
        ASSERT_TRUE(shader->IsSupported()) << expected.fileName;
        const struct {
            Texture* screenShadow;
            const Pixel& drawn;
        } cases[] = {{GetWhiteTexture(), expected.lit}, {black, expected.shadowed}};
        for (const auto& shading : cases) {
            SCOPED_TRACE(std::string(expected.fileName) + (shading.screenShadow == black ? " shadowed" : " lit"));
            device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
            Lumeloom::PropertySheet* sheet = shader->CreatePropertySheetCopy();
            sheet->SetVector(mainColor, 0.5f, 0.25f, 0.75f, 1.0f);
            sheet->SetTexture(shadowTexture, shading.screenShadow);
            DrawQuadWithPass(*shader, 0, sheet);
            sheet->Release();
            const Pixel drawn = ReadWindow();
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(shading.drawn[c], drawn[c], 3) << "channel " << c;
        }
    }
    DisableGlobalShaderKeyword("SHADOWS_SCREEN");
    for (const char* name : {"_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos", "_ScreenParams"}) {
        SetConstant(name, Vector4f(0, 0, 0, 0));
    }
    DeleteObjectNow(black);
    ResetBuiltinTexturesForTests();
}

// The stored map names each shader as its text does; every fallback is another built-in
// shader, whose sub-shaders follow the shader's own, and no chain of fallbacks comes back
// to where it started.
TEST_F(BuiltinShaderSourcesTest, TheShaderMapNamesEachShaderAndEveryFallbackIsBuiltIn) {
    const std::vector<BuiltinShaderSource> sources = MakeBuiltinShaderSources();
    ASSERT_EQ(sources.size(), GetBuiltinShaderNames().size());
    std::map<std::string, Shader*> byName;
    for (const BuiltinShaderSource& source : sources) {
        byName[BuiltinShaderNameOf(source.localIdentifier)] =
            assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
    }
    std::map<std::string, std::string> fallbacks;
    for (const auto& entry : byName) {
        SCOPED_TRACE(entry.first);
        Shader* shader = entry.second;
        if (shader->NeedsParsing()) shader->ParseStoredScript();
        EXPECT_EQ(entry.first, shader->GetParsedName());
        const std::string& fallback = shader->GetRuntimeShader()->GetFallbackName();
        if (fallback.empty()) continue;
        fallbacks[entry.first] = fallback;
        auto target = byName.find(fallback);
        ASSERT_NE(byName.end(), target) << fallback;
        EXPECT_GT(shader->GetRuntimeShader()->GetSubShaderCount(), 1);
    }
    EXPECT_GT(fallbacks.size(), 30u);
    for (const auto& entry : fallbacks) {
        std::string at = entry.first;
        for (size_t steps = 0; fallbacks.count(at) != 0; ++steps) {
            ASSERT_LT(steps, fallbacks.size()) << entry.first << " falls back in a circle";
            at = fallbacks[at];
        }
    }
}

// The engine looks these up by name: the terrain's splat passes, its details and billboards.
TEST_F(BuiltinShaderSourcesTest, TheShadersTheTerrainAsksForAreInTheShaderMap) {
    std::set<std::string> names;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        names.insert(BuiltinShaderNameOf(source.localIdentifier));
    }
    for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                             "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                             "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                             "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass",
                             "Hidden/TerrainEngine/BillboardTree"}) {
        EXPECT_EQ(1u, names.count(name)) << name;
    }
}

// A material that sets no texture samples the property's default, the device's built-in
// white: the lit diffuse surface under full ambient light (the constant term of the ambient's
// harmonics in its forward pass) is white.
TEST_F(BuiltinShaderSourcesTest, AnUntexturedDiffuseSurfaceSamplesTheBuiltinWhite) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    Shader* shader = nullptr;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        Shader* made = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
        if (source.localIdentifier == 7) shader = made;
    }
    ASSERT_NE(nullptr, shader);
    shader->ParseStoredScript();
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 1));
    device->Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    DrawWithPass(*shader, 0, true);
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 0));
    const Pixel pixel = ReadWindow();
    EXPECT_GT(pixel[0], 200) << int(pixel[0]);
    EXPECT_GT(pixel[1], 200);
    EXPECT_GT(pixel[2], 200);
    ResetBuiltinTexturesForTests();
}

// Billboard grass comes as four vertices on one point with the corner offsets in the tangent;
// the shader opens the quad along the camera's right and up vectors, in the vertex colour.
TEST_F(BuiltinShaderSourcesTest, BillboardGrassOpensItsQuadAlongTheCameraVectors) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    Shader* shader = nullptr;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        Shader* made = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
        if (source.localIdentifier == 10502) shader = made;
    }
    ASSERT_NE(nullptr, shader);
    shader->ParseStoredScript();
    ASSERT_TRUE(shader->IsSupported());

    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f points[4] = {};
    const Vector4f corners[4] = {{-0.5f, -0.5f, 0, 0}, {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}};
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const ColorRGBAByte green(0, 255, 0, 255);
    const ColorRGBAByte colours[4] = {green, green, green, green};
    ASSERT_TRUE(mesh->SetVertices(points, 4));
    ASSERT_TRUE(mesh->SetTangents(corners, 4));
    ASSERT_TRUE(mesh->SetUv(0, uvs, 4));
    ASSERT_TRUE(mesh->SetColors32(colours, 4));
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision));

    // The camera's right is the window's up and its up the window's left: the quad turns with it.
    Lumeloom::PropertySheet* sheet = shader->CreatePropertySheetCopy();
    sheet->SetVector(Lumeloom::ShaderPropertyName::Create("_CameraRight"), 0, 1, 0, 0);
    sheet->SetVector(Lumeloom::ShaderPropertyName::Create("_CameraUp"), -1, 0, 0, 0);
    device->Clear(kGfxClearAll, ColorRGBAFloat(1, 0, 0, 1), 1.0f, 0);
    const Lumeloom::VertexChannelBinding* channels = shader->ApplyPass(0, 0, sheet);
    ASSERT_NE(nullptr, channels);
    MeshDrawing::DrawMesh(*device, *channels, *mesh, 0);
    sheet->Release();

    const Pixel inside = ReadWindow();
    EXPECT_EQ(0, inside[0]);
    EXPECT_EQ(255, inside[1]);
    Pixel corner = {};
    device->ReadBackBufferPixels(4, 4, 1, 1, corner.data());
    EXPECT_EQ(255, corner[0]) << "the quad reaches half way to the window's edges";
    DeleteObjectNow(mesh);
    ResetBuiltinTexturesForTests();
}


// Both splat passes weigh their four layers by the control map: a control map all in its
// second channel shows the second layer alone, which the add pass adds to what is there.
TEST_F(BuiltinShaderSourcesTest, SplatPassesBlendTheirLayersByTheControlMap) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    std::map<int, Shader*> byIdentifier;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        byIdentifier[source.localIdentifier] = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
    }
    Texture2D* secondChannel = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) {
        p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 0;
    }, false);
    Texture2D* red = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) {
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
    }, false);
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 1));
    const struct {
        int identifier;
        Pixel drawn;
    } passes[] = {{10505, {255, 0, 0, 255}}, {10503, {255, 76, 102, 255}}};
    for (const auto& expected : passes) {
        SCOPED_TRACE(expected.identifier);
        Shader* shader = byIdentifier[expected.identifier];
        shader->ParseStoredScript();
        ASSERT_TRUE(shader->IsSupported());
        Lumeloom::PropertySheet* sheet = shader->CreatePropertySheetCopy();
        sheet->SetTexture(Lumeloom::ShaderPropertyName::Create("_Control"), secondChannel);
        sheet->SetTexture(Lumeloom::ShaderPropertyName::Create("_Splat1"), red);
        device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
        DrawQuadWithPass(*shader, 0, sheet);
        sheet->Release();
        const Pixel drawn = ReadWindow();
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(expected.drawn[c], drawn[c], 3) << "channel " << c;
    }
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 0));
    DeleteObjectNow(secondChannel);
    DeleteObjectNow(red);
    ResetBuiltinTexturesForTests();
}

// Both grass shaders fade their blades out towards the detail distance: a blade a unit from
// the camera is drawn when the squared distance is a tenth of the limit, and gone past it. Mesh
// grass is lit by the ambient (a fifth) and the main light facing it (doubled, four fifths):
// by the ambient alone it would not come out white.
TEST_F(BuiltinShaderSourcesTest, GrassFadesOutTowardsTheDetailDistance) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    std::map<int, Shader*> byIdentifier;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        byIdentifier[source.localIdentifier] = assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text);
    }
    device->SetAmbient(ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f));
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 0.2f));
    SetConstant("_WorldSpaceLightPos0", Vector4f(0, 0, 1, 0));
    SetConstant("_LightColor0", Vector4f(0.4f, 0.4f, 0.4f, 1));
    const int cameraPosition = Lumeloom::ShaderPropertyName::Create("_CameraPosition");
    for (int identifier : {10501, 10502}) {
        Shader* shader = byIdentifier[identifier];
        shader->ParseStoredScript();
        ASSERT_TRUE(shader->IsSupported());
        const struct {
            float inverseLimit;
            Pixel drawn;
        } cases[] = {{0.1f, kWhite}, {4.0f, kBackground}};
        for (const auto& expected : cases) {
            SCOPED_TRACE(std::to_string(identifier) + " at " + std::to_string(expected.inverseLimit));
            Lumeloom::PropertySheet* sheet = shader->CreatePropertySheetCopy();
            sheet->SetVector(cameraPosition, 0, 0, -1, expected.inverseLimit);
            device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
            DrawQuadWithPass(*shader, 0, sheet);
            sheet->Release();
            const Pixel drawn = ReadWindow();
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(expected.drawn[c], drawn[c], 3) << "channel " << c;
        }
    }
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb", "_WorldSpaceLightPos0", "_LightColor0"}) {
        SetConstant(name, Vector4f(0, 0, 0, 0));
    }
    ResetBuiltinTexturesForTests();
}

namespace {

int gTestFogMode = 0;
int TestFogMode() { return gTestFogMode; }

int Greenness(const Pixel& p) { return p[1] - (p[0] + p[2]) / 2; }
int Brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }
bool Near(const Pixel& a, const Pixel& b, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    }
    return true;
}

}  // namespace

// Every pass of every sub-shader, fallbacks included, drawn 2 units in front of a perspective
// camera with fog off and then in each fog mode, thick enough that little of the surface is
// left: no program prints a compile error, a pass that turns fog off is unchanged, a pass in
// the scene's green fog turns green, and a pass whose fog is black (the additive ones) adds
// less than it did.
TEST_F(BuiltinShaderSourcesTest, EveryPassTakesTheFogOfEachMode) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    std::vector<std::pair<std::string, Shader*>> shaders;
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        shaders.push_back({source.fileName, assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text)});
    }
    device->SetAmbient(ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f));
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb"}) SetConstant(name, Vector4f(0, 0, 0, 1));
    SetConstant("_LightPositionRange", Vector4f(0, 0, -2, 0.25f));
    SetConstant("_ProjectionParams", Vector4f(1, 0.3f, 100, 0.01f));
    SetConstant("orvex_FogStart", Vector4f(0, 0, 0, 0));
    SetConstant("orvex_FogEnd", Vector4f(2.2f, 0, 0, 0));
    SetConstant("orvex_FogDensity", Vector4f(1.5f, 0, 0, 0));
    SetConstant("orvex_FogColor", Vector4f(0, 1, 0, 1));
    Lumeloom::SetGlobalFogModeFunction(TestFogMode);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    device->SetProjectionMatrix(projection);
    const int mainColor = Lumeloom::ShaderPropertyName::Create("_Color");
    const int tintColor = Lumeloom::ShaderPropertyName::Create("_TintColor");
    const int globalFogColor = Lumeloom::ShaderPropertyName::Create("orvex_FogColor");
    int fogged = 0;
    for (const auto& entry : shaders) {
        Shader& shader = *entry.second;
        if (shader.NeedsParsing()) shader.ParseStoredScript();
        ASSERT_TRUE(shader.IsSupported()) << entry.first;
        Lumeloom::IntShader& runtime = *shader.GetRuntimeShader();
        for (int s = 0; s < runtime.GetSubShaderCount(); ++s) {
            for (int p = 0; p < runtime.GetSubShader(s).GetPassCount(); ++p) {
                SCOPED_TRACE(entry.first + " sub-shader " + std::to_string(s) + " pass " + std::to_string(p));
                const Lumeloom::ShaderState& state = runtime.GetSubShader(s).GetPass(p)->GetState();
                Lumeloom::PropertySheet* sheet = shader.CreatePropertySheetCopy();
                sheet->SetVector(mainColor, 0.5f, 0.25f, 0.75f, 1.0f);
                sheet->SetVector(tintColor, 0.5f, 0.25f, 0.75f, 1.0f);
                Pixel drawn[4];
                std::string printed;
                for (int mode = 0; mode <= 3; ++mode) {
                    gTestFogMode = mode;
                    TestSupport::CapturedOutput output;
                    device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
                    if (shader.ApplyPass(s, p, sheet) != nullptr) {
                        device->ImmediateBegin(kPrimitiveQuads);
                        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                        for (const auto& corner : corners) {
                            device->ImmediateNormal(0, 0, 1);
                            device->ImmediateColor(1, 1, 1, 1);
                            device->ImmediateTexCoordAllUnits(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f, 0);
                            device->ImmediateVertex(corner[0] * 2, corner[1] * 2, -2);
                        }
                        device->ImmediateEnd();
                    }
                    drawn[mode] = ReadWindow();
                    printed += output.text();
                }
                sheet->Release();
                EXPECT_EQ("", printed);
                const Pixel& control = drawn[0];
                for (int mode = 1; mode <= 3; ++mode) {
                    SCOPED_TRACE("fog mode " + std::to_string(mode));
                    const Pixel& foggy = drawn[mode];
                    if (state.fogMode == kFogDisabled) {
                        EXPECT_TRUE(Near(control, foggy, 3)) << "fog is off in this pass";
                    } else if (state.fogColor.id == globalFogColor) {
                        if (Near(control, kBackground, 3)) continue;
                        EXPECT_GT(Greenness(foggy), Greenness(control) + 30);
                        ++fogged;
                    } else {
                        ASSERT_EQ(0.0f, state.fogColor.x.val + state.fogColor.y.val + state.fogColor.z.val)
                            << "a fog colour of its own is black";
                        if (Near(control, kBackground, 3)) continue;
                        EXPECT_LT(Brightness(foggy), Brightness(control) - 20);
                        ++fogged;
                    }
                }
            }
        }
    }
    EXPECT_GT(fogged, 300);
    gTestFogMode = 0;
    Lumeloom::SetGlobalFogModeFunction(nullptr);
    for (const char* name : {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb", "orvex_FogEnd", "orvex_FogDensity",
                             "orvex_FogColor"}) {
        SetConstant(name, Vector4f(0, 0, 0, 0));
    }
    device->SetProjectionMatrix(Matrix4x4f::identity);
    ResetBuiltinTexturesForTests();
}
