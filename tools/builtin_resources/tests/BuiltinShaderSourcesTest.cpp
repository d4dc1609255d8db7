#include "BuiltinResources/BuiltinShaderSources.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/GfxDevice/Tests/GLES20DeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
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

// Each shader parses silently, runs on the device with every pass of its first sub-shader,
// and none draws the error colour.
TEST_F(BuiltinShaderSourcesTest, EveryShaderParsesAndDrawsOnTheDevice) {
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        SCOPED_TRACE(source.fileName);
        TestSupport::CapturedOutput output;
        Shader* shader = assets->Parsed(source.fileName, source.text);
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

// A material that sets no texture samples the property's default, the device's built-in
// white: the lit diffuse surface under full ambient light and white vertex colour is white.
TEST_F(BuiltinShaderSourcesTest, AnUntexturedDiffuseSurfaceSamplesTheBuiltinWhite) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        if (source.localIdentifier != 7) continue;
        Shader* shader = assets->Parsed(source.fileName, source.text);
        device->SetAmbient(ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1.0f));
        device->Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
        DrawWithPass(*shader, 0, true);
        const Pixel pixel = ReadWindow();
        EXPECT_GT(pixel[0], 200) << int(pixel[0]);
        EXPECT_GT(pixel[1], 200);
        EXPECT_GT(pixel[2], 200);
    }
    ResetBuiltinTexturesForTests();
}
