/*
 * Checks single passes by wrapping pass text in a small shader and taking its first pass: light
 * modes, required options, blend support, vertex channels, property lists and grab passes.
 * FirstPass joins the `properties` text with the given passes and keeps the built shader in the
 * fixture, which keeps the returned pass alive. Tests switch device capabilities freely, because
 * the fixture saves them at the start and puts them back at the end.
 */
#include "External/lumeloom/Library/Pass.h"

#include "External/lumeloom/Library/Tests/LibraryTestSupport.h"
#include "External/lumeloom/Library/Tests/ShaderBuildSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Lumeloom;

namespace {

class PassTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        savedCaps = GetDeviceCaps();
    }
    void TearDown() override {
        GetDeviceCaps() = savedCaps;
        // Destroys the shader while the runtime and device still exist; left to the fixture's
        // destructor, it would go after both had been shut down.
        built.reset();
        LibraryTest::TearDown();
    }
    // The first pass of a shader of one sub-shader with the given passes.
    Pass* FirstPass(const std::string& passes) {
        // Replaces the previous shader, so a pass from an earlier call must not be used
        // afterwards. `properties` has to be set before the call to have an effect.
        built.reset(new BuiltShader("Shader \"p\" { " + properties + " SubShader { " + passes + " } }"));
        // Null also covers shaders that the device cannot run, so callers assert on the result
        // first.
        if (!built->shader || built->shader->GetSubShaderCount() == 0) return nullptr;
        return built->shader->GetSubShader(0).GetPass(0);
    }

    DeviceCapabilities savedCaps;
    std::string properties;
    std::unique_ptr<BuiltShader> built;
};

// The tag wins over lighting: "Always" gives Always even with lighting on. Without a tag, lighting
// on means Vertex and off means Always. An unknown tag value is reported and gives Always, without
// going back to the lighting rule.
TEST_F(PassTest, LightModesComeFromTheTagOrFromLighting) {
    const struct {
        const char* body;
        int lightMode;
        const char* report;
    } cases[] = {
        {"Lighting On", kLightModeVertex, nullptr},
        {"Lighting Off", kLightModeAlways, nullptr},
        {"Tags { \"LightMode\" = \"forwardbase\" }", kLightModeForwardBase, nullptr},
        {"Tags { \"LightMode\" = \"VertexLMRGBM\" }", kLightModeVertexLMRGBM, nullptr},
        {"Tags { \"LightMode\" = \"ShadowCollector\" }", kLightModeShadowCollector, nullptr},
        {"Lighting On Tags { \"LightMode\" = \"Always\" }", kLightModeAlways, nullptr},
        {"Lighting On Tags { \"LightMode\" = \"Sideways\" }", kLightModeAlways, "Invalid lightMode: Sideways"},
    };
    for (const auto& c : cases) {
        ReportRecorder reports;
        Pass* pass = FirstPass("Pass { " + std::string(c.body) + " }");
        ASSERT_NE(nullptr, pass) << c.body;
        EXPECT_EQ(c.lightMode, pass->GetLightMode()) << c.body;
        std::vector<std::string> expected;
        if (c.report != nullptr) expected.push_back(c.report);
        EXPECT_EQ(expected, reports.messages()) << c.body;
    }
}

// The pass is fetched anew for the second text, since building that shader discards the first one.
TEST_F(PassTest, SoftVegetationIsAskedForInAnyCase) {
    Pass* pass = FirstPass("Pass { Tags { \"RequireOptions\" = \"softvegetation\" } }");
    ASSERT_NE(nullptr, pass);
    EXPECT_TRUE(pass->RequiresSoftVegetation());
    pass = FirstPass("Pass { Tags { \"RequireOptions\" = \"Hardware\" } }");
    ASSERT_NE(nullptr, pass);
    EXPECT_FALSE(pass->RequiresSoftVegetation());
}

// DstColor as the destination factor or SrcColor as the source factor needs blend-square support,
// while DstColor as the source factor needs nothing special. A separate alpha pair and an
// operation such as Sub each need their own capability.
TEST_F(PassTest, BlendStatesNeedTheDeviceFeaturesTheyUse) {
    const struct {
        const char* blend;
        bool blendSquare, separateAlpha, blendOps;
        bool supported;
    } cases[] = {
        {"Blend One DstColor", false, false, false, false},
        {"Blend One DstColor", true, false, false, true},
        {"Blend SrcColor Zero", false, false, false, false},
        {"Blend DstColor Zero", false, false, false, true},
        {"Blend SrcAlpha OneMinusSrcAlpha", false, false, false, true},
        {"Blend SrcAlpha OneMinusSrcAlpha, One Zero", false, false, false, false},
        {"Blend SrcAlpha OneMinusSrcAlpha, One Zero", false, true, false, true},
        {"Blend One One BlendOp Sub", false, false, false, false},
        {"Blend One One BlendOp Sub", false, false, true, true},
    };
    for (const auto& c : cases) {
        DeviceCapabilities& caps = GetDeviceCaps();
        // The shader is built with the features on, as a pass the device cannot run would be
        // dropped and leave nothing to test. They are then set to the row's values, which
        // IsStateSupported reads when it is called.
        caps.hasBlendSquare = caps.hasSeparateAlphaBlend = caps.hasBlendMinMax = true;
        Pass* pass = FirstPass("Pass { " + std::string(c.blend) + " }");
        ASSERT_NE(nullptr, pass) << c.blend;
        caps.hasBlendSquare = c.blendSquare;
        caps.hasSeparateAlphaBlend = c.separateAlpha;
        caps.hasBlendMinMax = c.blendOps;
        EXPECT_EQ(c.supported, Pass::IsStateSupported(pass->GetState())) << c.blend;
        // Gives the next row the original capabilities; if an assertion ends the test earlier,
        // TearDown does the same.
        GetDeviceCaps() = savedCaps;
    }
}

TEST_F(PassTest, PassesWithoutProgramsNeedTheFixedFunctionEmulation) {
    GetDeviceCaps().hasFixedFunction = false;
    // The shadow tag matters: an unsupported shadow pass stays in its sub-shader, whereas a plain
    // one would be removed and FirstPass would return null.
    Pass* pass = FirstPass("Pass { Tags { \"LightMode\" = \"ShadowCaster\" } }");
    ASSERT_NE(nullptr, pass);
    EXPECT_FALSE(pass->IsSupported(nullptr));
    GetDeviceCaps().hasFixedFunction = true;
    EXPECT_TRUE(pass->IsSupported(nullptr));
}

// With no BindChannels, the pass asks for what its state uses: lighting adds normals,
// ColorMaterial adds colour and a plain texture stage adds coordinates. Generated coordinates
// replace the mesh's own, so ObjectLinear needs just the position and CubeReflect adds normals. An
// explicit BindChannels is taken as written.
TEST_F(PassTest, DefaultChannelsFollowLightingColourMaterialAndTextureGeneration) {
    properties = "Properties { _MainTex (\"t\", 2D) = \"white\" {} "
                 "_Cube (\"c\", Cube) = \"\" { TexGen CubeReflect } "
                 "_Projected (\"p\", 2D) = \"\" { TexGen ObjectLinear } }";
    const uint32_t vertex = 1u << kShaderChannelVertex, normal = 1u << kShaderChannelNormal,
                   color = 1u << kShaderChannelColor, uv = 1u << kShaderChannelTexCoord0;
    const struct {
        const char* body;
        uint32_t channels;
    } cases[] = {
        {"", vertex},
        {"Lighting On", vertex | normal},
        {"ColorMaterial Emission", vertex | color},
        {"SetTexture [_MainTex] { combine texture }", vertex | uv},
        // The second stage's reflection needs normals even with lighting off.
        {"SetTexture [_MainTex] { combine texture } SetTexture [_Cube] { combine texture * previous }",
         vertex | uv | normal},
        {"SetTexture [_Projected] { combine texture }", vertex},
        {"BindChannels { Bind \"vertex\", vertex Bind \"color\", color }", vertex | color},
    };
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, FirstPass("Pass { " + std::string(c.body) + " }")) << c.body;
        // The sub-shader's channels are the union over its passes; with one pass they are that
        // pass's own.
        EXPECT_EQ(c.channels, built->shader->GetSubShader(0).GetChannels()) << c.body;
    }
}

// The binding to `texcoord` names no stage, so it is split over the two SetTexture stages: targets
// 5 and 6 both read texcoord1 and target 4 ends up unbound.
TEST_F(PassTest, AllStageCoordinatesSpreadOverTheStagesThatGenerateNone) {
    properties = "Properties { _A (\"a\", 2D) = \"white\" {} _B (\"b\", 2D) = \"white\" {} }";
    Pass* pass = FirstPass("Pass { BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord } "
                           "SetTexture [_A] { combine texture } SetTexture [_B] { combine texture * previous } }");
    ASSERT_NE(nullptr, pass);
    const VertexChannelBinding& channels = pass->GetChannels();
    EXPECT_FALSE(channels.IsTargetBound(4));
    EXPECT_EQ(kShaderChannelTexCoord1, channels.GetSource(5));
    EXPECT_EQ(kShaderChannelTexCoord1, channels.GetSource(6));
}

// _Tint is used three times here, as the colour, the diffuse material and a stage constant, yet
// must appear once.
TEST_F(PassTest, StatePropertiesAreListedOnceForTheSubShader) {
    Pass* pass = FirstPass("Pass { Color [_Tint] Material { Diffuse [_Tint] Shininess [_Shine] } "
                           "AlphaTest Greater [_Cutoff] SetTexture [_MainTex] { matrix [_Rot] "
                           "constantColor [_Tint] combine constant } }");
    ASSERT_NE(nullptr, pass);
    const std::vector<int32_t>& ids = built->shader->GetSubShader(0).GetPropertyIDs();
    for (const char* name : {"_Tint", "_Shine", "_Cutoff", "_Rot"}) {
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), ShaderPropertyName::Create(name))) << name;
    }
    // The fog values follow the built-in fog properties.
    EXPECT_EQ(ids.size(), std::set<int32_t>(ids.begin(), ids.end()).size());
    EXPECT_EQ(ShaderPropertyName::Create("_Tint"), pass->GetState().color.id);
}

// A grab pass without a texture name reports -1. The name given by Name comes back in upper case,
// "grab" as "GRAB".
TEST_F(PassTest, GrabPassesKeepTheirTextureNameAndDrawNothingWithoutACamera) {
    // Set before building so that the device supports grab passes; TearDown restores it.
    GetDeviceCaps().hasRenderToTexture = true;
    Pass* unnamed = FirstPass("GrabPass { } Pass { }");
    ASSERT_NE(nullptr, unnamed);
    EXPECT_EQ(Pass::kGrab, unnamed->GetKind());
    EXPECT_EQ(-1, unnamed->GetGrabTextureName());
    EXPECT_EQ(nullptr, unnamed->Apply(nullptr));
    Pass* named = FirstPass("GrabPass { \"_Behind\" Name \"grab\" } Pass { }");
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(ShaderPropertyName::Create("_Behind"), named->GetGrabTextureName());
    EXPECT_EQ("GRAB", named->GetName());
}

}  // namespace
