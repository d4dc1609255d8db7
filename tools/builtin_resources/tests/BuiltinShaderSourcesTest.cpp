#include "BuiltinResources/BuiltinShaderSources.h"
#include "SerializedTools/BuiltinShaderMap.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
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

    // The pass applied with a sheet of the shader's defaults, then a quad over the window,
    // facing the viewer, with white vertex colours and uvs over the quad.
    void DrawWithPass(Shader& shader, int pass, bool unsetMainTexture = false) {
        Lumeloom::PropertySheet* sheet = shader.CreatePropertySheetCopy();
        // What a material whose texture slot is empty hands the pass.
        if (unsetMainTexture) sheet->SetTexture(GetMainTexPropertyID(), nullptr);
        if (shader.ApplyPass(0, pass, sheet) != nullptr) {
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            device->ImmediateBegin(kPrimitiveQuads);
            for (const auto& corner : corners) {
                device->ImmediateNormal(0, 0, -1);
                device->ImmediateColor(1, 1, 1, 1);
                device->ImmediateTexCoordAllUnits(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f, 0);
                device->ImmediateVertex(corner[0], corner[1], 0);
            }
            device->ImmediateEnd();
        }
        sheet->Release();
    }
    Pixel ReadWindow() {
        Pixel pixel = {};
        device->ReadBackBufferPixels(32, 32, 1, 1, pixel.data());
        return pixel;
    }

    std::unique_ptr<ShaderAssets> assets;
};

const Pixel kMagenta = {255, 0, 255, 255};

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

// Each shader, named in the map by the name the built-in shader map stores, parses silently
// (its fallback found), runs on the device with every pass of its first sub-shader, and none
// draws the error colour.
TEST_F(BuiltinShaderSourcesTest, EveryShaderParsesAndDrawsOnTheDevice) {
    const std::vector<BuiltinShaderSource> sources = MakeBuiltinShaderSources();
    std::vector<Shader*> shaders;
    for (const BuiltinShaderSource& source : sources) {
        shaders.push_back(assets->Unparsed(BuiltinShaderNameOf(source.localIdentifier), source.text));
    }
    for (size_t i = 0; i < shaders.size(); ++i) {
        SCOPED_TRACE(sources[i].fileName);
        Shader* shader = shaders[i];
        TestSupport::CapturedOutput output;
        if (shader->NeedsParsing()) shader->ParseStoredScript();
        EXPECT_EQ("", output.text());
        ASSERT_TRUE(shader->IsSupported());
        ASSERT_NE(nullptr, shader->GetRuntimeShader());
        const Lumeloom::SubShader& subShader = shader->GetRuntimeShader()->GetSubShader(0);
        ASSERT_GT(subShader.GetPassCount(), 0);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass) {
            device->Clear(kGfxClearAll, ColorRGBAFloat(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
            DrawWithPass(*shader, pass);
            EXPECT_NE(kMagenta, ReadWindow()) << "pass " << pass;
        }
    }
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
