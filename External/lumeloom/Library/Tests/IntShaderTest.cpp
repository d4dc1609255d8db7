/*
 * Builds whole shaders from source text and checks what the runtime shader makes of them: render
 * queue, sub-shader choice by level of detail and render path, fallbacks, tags, default properties
 * and UsePass errors. BuiltShader keeps the resulting shader together with its error list, while
 * ReportRecorder and CapturedOutput catch messages that go elsewhere. Device capabilities and the
 * maximum level of detail live outside the shader, so tests that change them put them back
 * themselves.
 */
#include "External/lumeloom/Library/IntShader.h"

#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "External/lumeloom/Library/Tests/LibraryTestSupport.h"
#include "External/lumeloom/Library/Tests/ShaderBuildSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <TestSupport/CapturedOutput.h>
#include <gtest/gtest.h>

using namespace Lumeloom;

namespace {

class IntShaderTest : public LibraryTest {};

// The offset is added to the named queue: Transparent is 3000, so "+1" gives 3001, and Geometry is
// 2000, so "-10" gives 1990. Names ignore case. An unknown name or an offset that is not a number
// gives 2000 and a report, while an offset too large for an int ends at INT32_MAX without one.
TEST_F(IntShaderTest, QueueTagValuesNameTheirQueueWithAnOffset) {
    const struct {
        const char* value;
        int queue;
        bool reported;
    } cases[] = {
        {"Transparent+1", 3001, false}, {"Geometry-10", 1990, false}, {"Overlay", 4000, false},
        {"alphatest", 2450, false},     {"Background+0", 1000, false}, {"Transparent+x", 2000, true},
        {"Foreground", 2000, true},     {"Overlay+99999999999", INT32_MAX, false},
    };
    for (const auto& c : cases) {
        // Created before the shader, since the report is made while it is being built.
        ReportRecorder reports;
        BuiltShader built("Shader \"q\" { SubShader { Tags { \"Queue\" = \"" + std::string(c.value) +
                          "\" } Pass { } } }");
        ASSERT_TRUE(built.shader) << c.value;
        EXPECT_EQ(c.queue, built.shader->GetRenderQueue()) << c.value;
        // Comparing the whole list also proves that the good values report nothing and the bad
        // ones report once.
        std::vector<std::string> expected;
        if (c.reported) expected.push_back("Undefined Queue: '" + std::string(c.value) + "'");
        EXPECT_EQ(expected, reports.messages()) << c.value;
    }
}

// Sub-shader 0 has level 300 and serves forward; sub-shader 1 has level 100 and serves vertex-lit.
// A maximum of 200 rules out the first, so forward has no choice (-1), and 400 admits both.
// Deferred stays at -1 because neither has a prepass.
TEST_F(IntShaderTest, LevelOfDetailChoosesTheFirstSubShaderPerRenderPath) {
    BuiltShader built("Shader \"lod\" { " + SubShaderWithLightMode("ForwardBase", 300) +
                      SubShaderWithLightMode("Vertex", 100) + "}");
    ASSERT_TRUE(built.shader);
    built.shader->SetMaximumLOD(200);
    EXPECT_EQ(-1, built.shader->GetSubShaderForPath(kPathForward));
    EXPECT_EQ(1, built.shader->GetSubShaderForPath(kPathVertexLit));
    built.shader->SetMaximumLOD(400);
    EXPECT_EQ(0, built.shader->GetSubShaderForPath(kPathForward));
    EXPECT_EQ(1, built.shader->GetSubShaderForPath(kPathVertexLit));
    EXPECT_EQ(-1, built.shader->GetSubShaderForPath(kPathDeferred));
}

// A level equal to the maximum still qualifies: 300 is refused at 250 and accepted at 300.
TEST_F(IntShaderTest, GlobalMaximumLODCountsWhileTheShaderHasNoneOfItsOwn) {
    BuiltShader built("Shader \"lod\" { " + SubShaderWithLightMode("ForwardBase", 300) + "}");
    ASSERT_TRUE(built.shader);
    SetMaximumShaderLOD(250);
    // The test asks for a new selection after changing the global value, whereas SetMaximumLOD on
    // the shader above needed no such call.
    built.shader->ComputeSelection();
    EXPECT_EQ(-1, built.shader->GetSubShaderForPath(kPathForward));
    SetMaximumShaderLOD(300);
    built.shader->ComputeSelection();
    EXPECT_EQ(0, built.shader->GetSubShaderForPath(kPathForward));
    // Lifts the limit again, as the value is global and would otherwise carry over into later
    // tests.
    SetMaximumShaderLOD(INT32_MAX);
}

// Vertex-lit picks sub-shader 0 and forward could only pick sub-shader 1, which comes later, so
// forward gives up its choice. In the level-of-detail test the forward sub-shader comes first and
// both choices stand.
TEST_F(IntShaderTest, ALaterPathChoiceGivesWayToAnEarlierPreferredSubShader) {
    BuiltShader built("Shader \"paths\" { " + SubShaderWithLightMode("Vertex", 0) +
                      SubShaderWithLightMode("ForwardBase", 0) + SubShaderWithLightMode("VertexLM", 0) + "}");
    ASSERT_TRUE(built.shader);
    EXPECT_EQ(0, built.shader->GetSubShaderForPath(kPathVertexLit));
    EXPECT_EQ(-1, built.shader->GetSubShaderForPath(kPathForward));
    // The lightmapped category keeps its own choice.
    EXPECT_EQ(2, built.shader->GetSubShaderForPath(kPathVertexLitLightmapped));
}

// Masks are sums of 1 << category: vertex-lit 1, lightmapped 2, forward 4, deferred 8. Plain
// passes have the Always mode and give 1 + 4 = 5. ForwardAdd sets its flag but no bit, so the mask
// stays 4, and a shadow caster alone gives 0.
TEST_F(IntShaderTest, PathMasksFollowTheLightModesOfThePasses) {
    const struct {
        const char* passes;
        uint32_t mask;
        bool forwardAdd;
    } cases[] = {
        {"Pass { } Pass { }", 5u, false},
        {"Pass { Lighting On }", 1u, false},
        {"Pass { Tags { \"LightMode\" = \"PrepassBase\" } } Pass { Tags { \"LightMode\" = \"PrepassFinal\" } }",
         8u, false},
        {"Pass { Tags { \"LightMode\" = \"VertexLMRGBM\" } }", 2u, false},
        {"Pass { Tags { \"LightMode\" = \"ForwardBase\" } } Pass { Tags { \"LightMode\" = \"ForwardAdd\" } }", 4u,
         true},
        {"Pass { Tags { \"LightMode\" = \"ShadowCaster\" } }", 0u, false},
    };
    for (const auto& c : cases) {
        BuiltShader built("Shader \"m\" { SubShader { " + std::string(c.passes) + " } }");
        ASSERT_TRUE(built.shader) << c.passes;
        const SubShader& subShader = built.shader->GetSubShader(0);
        EXPECT_EQ(c.mask, subShader.GetPathMask()) << c.passes;
        EXPECT_EQ(c.forwardAdd, subShader.HasForwardAddPass()) << c.passes;
    }
}

// The name is blanked as well as warned about, so nothing later looks up the shader as its own
// fallback.
TEST_F(IntShaderTest, AFallbackToItsOwnNameIsWarnedAboutAndDropped) {
    BuiltShader built("Shader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }");
    ASSERT_TRUE(built.shader);
    EXPECT_TRUE(built.HasMessage("can't fallback to the same shader name 'Self'"));
    const ShaderError& warning = *built.errors.GetErrors().begin();
    EXPECT_TRUE(warning.warning);
    EXPECT_EQ(0, warning.line);
    EXPECT_EQ("", built.shader->GetFallbackName());
    EXPECT_EQ(1, built.shader->GetSubShaderCount());
}

TEST_F(IntShaderTest, AMissingFallbackIsPrintedAndTheShaderStillBuilds) {
    // Must exist before the shader is built, because the message is printed during the build.
    TestSupport::CapturedOutput output;
    BuiltShader built("Shader \"Lonely\" { SubShader { Pass { } } Fallback \"Nowhere\" }");
    ASSERT_TRUE(built.shader);
    EXPECT_NE(std::string::npos, output.text().find("Shader 'Lonely': fallback shader 'Nowhere' not found\n"));
    // Unlike a fallback to itself, a missing one keeps its name.
    EXPECT_EQ("Nowhere", built.shader->GetFallbackName());
}

// "Fallback Off" gives no shader either, but silences the message. An unsupported sub-shader next
// to a runnable one is just dropped, leaving a count of 1.
TEST_F(IntShaderTest, ShadersWithoutARunnableSubShaderGiveNone) {
    // The device cannot blend with the destination colour.
    const std::string unsupported = "SubShader { Pass { Blend One DstColor } }";
    BuiltShader warned("Shader \"u\" { " + unsupported + "}");
    EXPECT_FALSE(warned.shader);
    EXPECT_TRUE(warned.HasMessage("No subshaders can run on this graphics card"));
    BuiltShader quiet("Shader \"u\" { " + unsupported + " Fallback Off }");
    EXPECT_FALSE(quiet.shader);
    EXPECT_FALSE(quiet.HasMessage("No subshaders can run on this graphics card"));
    BuiltShader kept("Shader \"u\" { " + unsupported + " SubShader { Pass { } } }");
    ASSERT_TRUE(kept.shader);
    EXPECT_EQ(1, kept.shader->GetSubShaderCount());
}

// Without fixed function, none of these program-less passes can run. The plain pass is removed and
// the two shadow passes stay uncounted, so the valid count falls from 3 to 0 while two passes
// remain.
TEST_F(IntShaderTest, ShadowPassesTheDeviceCannotRunStayButAreNotCounted) {
    GetDeviceCaps().hasFixedFunction = false;
    BuiltShader built("Shader \"s\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } "
                      "Pass { Tags { \"LightMode\" = \"ShadowCollector\" } } Pass { } } }");
    // Restored before the assertion, which would leave the test on failure and let the changed
    // value reach later tests.
    GetDeviceCaps().hasFixedFunction = true;
    ASSERT_TRUE(built.shader);
    const SubShader& subShader = built.shader->GetSubShader(0);
    EXPECT_EQ(2, subShader.GetPassCount());
    EXPECT_EQ(0, subShader.GetValidPassCount());
    EXPECT_TRUE(subShader.HasOnlyShadowPasses());
}

TEST_F(IntShaderTest, IgnoreProjectorAndTagsOfTheFirstSubShader) {
    BuiltShader built("Shader \"t\" { SubShader { Tags { \"IgnoreProjector\" = \"TRUE\" } Pass { } } "
                      "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } }");
    ASSERT_TRUE(built.shader);
    EXPECT_TRUE(built.shader->GetIgnoreProjector());
    const int renderType = GetShaderTagID("RenderType");
    // RenderType is set only on the second sub-shader, so passing true finds nothing and passing
    // false finds it. "opaque" and "Opaque" share one id.
    EXPECT_EQ(-1, built.shader->GetTag(renderType, true));
    EXPECT_EQ(GetShaderTagID("opaque"), built.shader->GetTag(renderType, false));
}

TEST_F(IntShaderTest, DefaultPropertiesComeFromTheDeclarations) {
    BuiltShader built("Shader \"p\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) "
                      "_Cutoff (\"a\", Range (0, 1)) = 0.25 _MainTex (\"t\", 2D) = \"white\" {} } "
                      "SubShader { Pass { } } }");
    ASSERT_TRUE(built.shader);
    const PropertySheet& sheet = *built.shader->GetDefaultProperties();
    const int color = ShaderPropertyName::Create("_Color");
    EXPECT_TRUE(sheet.IsColorProperty(color));
    EXPECT_FLOAT_EQ(0.5f, sheet.GetVector(color)[1]);
    EXPECT_FLOAT_EQ(0.25f, sheet.GetFloat(ShaderPropertyName::Create("_Cutoff")));
    EXPECT_NE(nullptr, sheet.FindTexEnv(ShaderPropertyName::Create("_MainTex")));
    // This name is not declared above; it comes along with the texture property _MainTex.
    EXPECT_TRUE(sheet.HasProperty(ShaderPropertyName::Create("_MainTex_ST")));
    // The sheet is given back through Release, so the pointer needs its own deleter instead of the
    // default delete.
    std::unique_ptr<PropertySheet, void (*)(PropertySheet*)> copy(built.shader->CreatePropertySheetCopy(),
                                                                  [](PropertySheet* s) { s->Release(); });
    EXPECT_FLOAT_EQ(0.25f, copy->GetFloat(ShaderPropertyName::Create("_Cutoff")));
}

// Without a slash, ResolveUsePass adds the error and no pass, so CreateFromParsed returns null and
// only the second sub-shader is left.
TEST_F(IntShaderTest, ABadUsePassNameIsAnErrorAndDropsItsSubShader) {
    BuiltShader built("Shader \"u\" { SubShader { UsePass \"NoSlash\" } SubShader { Pass { } } }");
    ASSERT_TRUE(built.shader);
    EXPECT_EQ(1, built.shader->GetSubShaderCount());
    EXPECT_TRUE(built.HasMessage("UsePass: unable to separate shader/passname part in 'NoSlash'"));
}

// Needs no fixture, since the tag map builds itself on first use. Ids count up from 0, so 1 << 30
// is far above any in use here.
TEST(ShaderTagTest, AnIdWithoutAStringHasTheUnknownName) {
    EXPECT_EQ("<unknown tag>", GetShaderTagName(1 << 30));
}

}  // namespace
