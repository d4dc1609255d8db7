/*
 * Runs shader programs built from short description texts against a fake GLES device and checks
 * which variants survive, which one a keyword mask selects, and which channels and parameters a
 * sub-program ends up with. The fixture replaces three pieces of global state, the device, the
 * GLSL factory and the texture unit limit, before a test builds anything. Sub-programs come from
 * SubProgram::Create; a test either hands one to a Program, which then answers the selection and
 * support questions, or deletes it itself.
 */
#include "External/lumeloom/Library/Program.h"

#include "External/lumeloom/Library/Tests/LibraryTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramFactory.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

using Lumeloom::Program;
using Lumeloom::SubProgram;
using Lumeloom::SubProgramDescription;

namespace {

// Stands in for the GLSL program: a text that says "broken" does not build.
class FakeProgram : public GpuProgram {
public:
    explicit FakeProgram(const std::string& text) {
        m_Kind = kKindGLSL;
        // The object is created even for a broken text; only its support flag tells the
        // difference.
        m_NotSupported = text.find("broken") != std::string::npos;
    }
    void ApplyGpuProgram(const Lumeloom::PropertySheet&) override {}
};

class GlesDevice : public RecordingGfxDevice {
public:
    GlesDevice() { m_Renderer = 8; }
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGfxDevice(&device);
        // Must be installed before a test creates a sub-program from GLES text, because this is
        // where its GpuProgram comes from. The sub-program argument is ignored; the text alone
        // decides the outcome.
        SetGlslGpuProgramFactory([](Lumeloom::SubProgram*, const char* text) -> GpuProgram* {
            return new FakeProgram(text);
        });
        // The limit is shared by the whole process, so the old value is kept for TearDown. Two
        // units are few enough for a test to exceed them with a third texture.
        savedTexUnits = GetDeviceCaps().maxTexUnits;
        GetDeviceCaps().maxTexUnits = 2;
    }
    void TearDown() override {
        GetDeviceCaps().maxTexUnits = savedTexUnits;
        SetGlslGpuProgramFactory(nullptr);
        // The device is a member of the fixture, so the global pointer has to be cleared before
        // the fixture is destroyed.
        SetGfxDevice(nullptr);
    }
    static SubProgramDescription Text(const char* text) {
        SubProgramDescription description;
        description.text = text;
        return description;
    }
    // A name is registered on first use, so the bit it gets depends on what ran before. Tests
    // therefore build their masks through this helper and never write bit values out.
    static uint64_t Keywords(std::initializer_list<const char*> names) {
        ShaderKeywordSet set;
        for (const char* name : names) {
            set.Enable(ShaderKeywordMap::GetOrAddKeyword(name));
        }
        return set.GetMask();
    }

    GlesDevice device;
    ShaderErrorList errors;
    int savedTexUnits = 0;
};

}  // namespace

TEST_F(ProgramTest, TheBestScoringVariantWinsAndTiesGoToTheFirst) {
    struct Case {
        std::vector<std::vector<const char*>> variants;
        std::vector<const char*> enabled;
        int expected;
    };
    // With KW_A and KW_B enabled, {KW_A} and {KW_A, KW_C} both match one keyword, but the second
    // also wants one that is off, so index 1 wins the first row. In the second row each variant
    // matches one, and the tie goes to index 0. With nothing enabled, the variant with fewer
    // unwanted keywords is still returned instead of null.
    const Case cases[] = {
        {{{}, {"KW_A"}, {"KW_A", "KW_C"}}, {"KW_A", "KW_B"}, 1},
        {{{"KW_A"}, {"KW_B"}}, {"KW_A", "KW_B"}, 0},
        {{{"KW_C"}, {"KW_A", "KW_C"}}, {}, 0},
        {{{"KW_A"}, {"KW_A", "KW_B"}}, {"KW_A", "KW_B"}, 1},
        {{{}, {"KW_C"}}, {"KW_A"}, 0},
    };
    for (const Case& c : cases) {
        Program program(c.variants.size());
        for (const std::vector<const char*>& variant : c.variants) {
            uint64_t mask = 0;
            for (const char* name : variant) {
                // Keywords takes an initializer list, which cannot be made from a vector, so the
                // mask is gathered one name at a time.
                mask |= Keywords({name});
            }
            program.AddSubProgram(SubProgram::Create(Text("!!GLESok"), errors), mask);
        }
        uint64_t enabled = 0;
        for (const char* name : c.enabled) {
            enabled |= Keywords({name});
        }
        EXPECT_EQ(program.GetSubProgram(c.expected), program.SelectSubProgram(enabled)) << c.expected;
        // Asked a second time with the same mask: the answer must not depend on what the first
        // call left behind.
        EXPECT_EQ(program.GetSubProgram(c.expected), program.SelectSubProgram(enabled));
    }
}

TEST_F(ProgramTest, SelectionFollowsTheGlobalKeywords) {
    std::vector<SubProgramDescription> variants = {Text("!!GLESa"), Text("!!GLESb")};
    Program program(variants, {0, Keywords({"KW_FOG_ON"})}, errors);
    // Global keywords outlive a test, so the keyword is switched off first to start from a known
    // state, and the last step leaves it off again.
    DisableGlobalShaderKeyword("KW_FOG_ON");
    EXPECT_EQ(program.GetSubProgram(0), program.SelectSubProgram());
    EnableGlobalShaderKeyword("KW_FOG_ON");
    EXPECT_EQ(program.GetSubProgram(1), program.SelectSubProgram());
    DisableGlobalShaderKeyword("KW_FOG_ON");
    EXPECT_EQ(program.GetSubProgram(0), program.SelectSubProgram());
}

TEST_F(ProgramTest, UnusableAndUnsupportedVariantsAreLeftOut) {
    struct Case {
        std::vector<const char*> texts;
        size_t kept;
        bool supported;
        size_t errorCount;
    };
    // A GLSL text beside a good one is dropped without harm, and an ARB text alone leaves nothing
    // to run, yet neither counts as an error. A broken GLES text is dropped too, but it makes the
    // whole program unsupported even though its good neighbour is kept. Only text of no known kind
    // adds an error.
    const Case cases[] = {
        {{"!!GLESok", "!!GLSL void main() {}"}, 1, true, 0},
        {{"!!ARBvp1.0"}, 0, false, 0},
        {{"!!GLESok", "!!GLESbroken"}, 1, false, 0},
        {{"garbage text here"}, 0, false, 1},
        {{}, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<SubProgramDescription> variants;
        for (const char* text : c.texts) {
            variants.push_back(Text(text));
        }
        // A list for each case, so that the expected count starts from zero and not from the
        // errors of earlier rows.
        ShaderErrorList caseErrors;
        Program program(variants, std::vector<uint64_t>(variants.size(), 0), caseErrors);
        EXPECT_EQ(c.kept, program.GetSubProgramCount()) << c.texts.size();
        EXPECT_EQ(c.supported, program.IsSupported()) << c.texts.size();
        EXPECT_EQ(c.errorCount, caseErrors.Size());
        // An empty program answers a selection with null, so callers have to check for it.
        if (c.kept == 0) {
            EXPECT_EQ(nullptr, program.SelectSubProgram(0));
        }
    }
}

TEST_F(ProgramTest, MoreTexturesThanUnitsMakeTheProgramUnsupported) {
    SubProgramDescription description = Text("!!GLESok");
    description.textures = {{"_MainTex", 0, kTexDim2D}, {"_Detail", 1, kTexDim2D}};
    SubProgram* fits = SubProgram::Create(description, errors);
    ASSERT_NE(nullptr, fits);
    EXPECT_TRUE(fits->GetGpuProgram()->IsSupported());
    EXPECT_EQ(2u, fits->GetParams(0).GetTextureParams().size());
    // This one was never added to a Program, so the test still owns it.
    delete fits;

    description.textures.push_back({"_Bump", 2, kTexDim2D});
    Program program(1);
    // Three textures against two units. The result of Create goes in unchecked, so AddSubProgram
    // has to accept whatever it returns here, keep nothing and mark the program unsupported.
    program.AddSubProgram(SubProgram::Create(description, errors), 0);
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(0u, program.GetSubProgramCount());
}

TEST_F(ProgramTest, SubProgramTakesTheParsedBindingAndParameters) {
    SubProgramDescription description = Text("!!GLESok");
    description.vectors = {{"_Color", 3, 4}};
    description.matrices = {{"glstate_matrix_mvp", 0, 4}, {"_Decal", 4, 4}};
    SubProgram* plain = SubProgram::Create(description, errors);
    ASSERT_NE(nullptr, plain);
    // No binding was given, so the default applies: target 1 is fed from source 0, which sets only
    // bit 1 of the target map.
    EXPECT_EQ(1u << 1, plain->GetChannels().GetTargetMap());
    EXPECT_EQ(0, plain->GetChannels().GetSource(1));
    GpuProgramParamSet& params = plain->GetParams(0);
    EXPECT_EQ(0, params.GetBuiltinMatrixParam(kShaderInstanceMatMVP).location);
    // The built-in matrix name went to its own slot, at location 0, so only _Color and _Decal
    // remain as value parameters.
    EXPECT_EQ(2u, params.GetValueParams().size());
    delete plain;

    description.binding.Bind(Lumeloom::kShaderChannelNormal, 3);
    description.binding.Bind(Lumeloom::kShaderChannelTangent, 13);
    SubProgram* bound = SubProgram::Create(description, errors);
    EXPECT_EQ((1u << 3) | (1u << 13), bound->GetChannels().GetTargetMap());
    EXPECT_FALSE(bound->GetChannels().IsDefault());

    Program program(1);
    program.AddSubProgram(bound, 0);
    // The sub-program's map above has bits for the targets, 3 and 13; the program's mask has bits
    // for the source channels, normal and tangent.
    EXPECT_EQ((1u << Lumeloom::kShaderChannelNormal) | (1u << Lumeloom::kShaderChannelTangent),
              program.GetChannelsMask());
}

TEST_F(ProgramTest, FogVariantsGetAParameterSetEach) {
    SubProgram sub;
    EXPECT_EQ(1u, sub.GetParameterSetCount());
    // While there is one set, a higher index falls back to it, so callers may index by fog mode
    // without asking for the count.
    EXPECT_EQ(&sub.GetParams(0), &sub.GetParams(3));
    // Grows one set to four and returns the last of them, index 3.
    GpuProgramParamSet& last = sub.SetParameterSetCount(true);
    EXPECT_EQ(4u, sub.GetParameterSetCount());
    EXPECT_EQ(&last, &sub.GetParams(3));
    EXPECT_NE(&sub.GetParams(0), &sub.GetParams(1));
}

TEST_F(ProgramTest, ShadowKeywordsAreNoticed) {
    std::vector<SubProgramDescription> variants = {Text("!!GLESa"), Text("!!GLESb")};
    Program plain(variants, {0, Keywords({"KW_A"})}, errors);
    // The mask is not used; it is asked for first so that the keyword query is checked after that
    // call, in both programs alike.
    plain.GetChannelsMask();
    EXPECT_FALSE(plain.UsesShadowKeywords());
    Program shadowed(variants, {0, Keywords({"SHADOWS_SCREEN"})}, errors);
    shadowed.GetChannelsMask();
    EXPECT_TRUE(shadowed.UsesShadowKeywords());
}
