/*
 * Checks how shaders are found by name, and how parsing one shader reaches others, against a
 * recording graphics device. The fixture brings up the object model and the device, then a
 * ShaderAssets that makes shaders either parsed or stored unparsed; the tests query its mapper. A
 * text with UsePass, Fallback or Dependency goes through the same names while it is parsed. Passes
 * are compared by pointer, so a match means one shared object. The closing tests cover reference
 * remapping and reading stored name pairs.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class ScriptMapperTest : public ::testing::Test {
protected:
    // The device goes in before any shader is made: a text set without one stays unparsed, and the
    // tests that expect parsed shaders would fail.
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&device);
        assets.reset(new ShaderAssets());
    }
    void TearDown() override {
        assets.reset();
        SetGfxDevice(nullptr);
    }
    ScriptMapper& Mapper() { return *assets->mapper; }

    RecordingGfxDevice device;
    std::unique_ptr<ShaderAssets> assets;
};

// UsePass "Diffuse/BASE" takes passes 0 and 2 of the first subshader, written Base and BASE, and
// skips Other; "Diffuse/base" takes none. The second subshader contributes nothing.
const char kDiffuse[] =
    "Shader \"Diffuse\" { SubShader { Pass { Name \"Base\" } Pass { Name \"Other\" } Pass { Name \"BASE\" } } "
    "SubShader { Pass { Name \"Base\" } } }";

TEST_F(ScriptMapperTest, OldNamesFindTheShaderOfTheirCurrentName) {
    Shader* specular = assets->Parsed("Specular", "Shader \"Specular\" { SubShader { Pass { } } }");
    EXPECT_EQ(specular, Mapper().LookupShader("Specular"));
    EXPECT_EQ(specular, Mapper().LookupShader(" Glossy"));
    EXPECT_EQ(nullptr, Mapper().LookupShader("Glossy"));
    EXPECT_EQ(nullptr, Mapper().LookupShader(" Diffuse"));
    // A shader stored under the old spelling itself takes precedence over the one its current name
    // leads to.
    Shader* old = assets->Parsed(" Glossy", "Shader \"Old\" { SubShader { Pass { } } }");
    EXPECT_EQ(old, Mapper().LookupShader(" Glossy"));
}

TEST_F(ScriptMapperTest, OfShadersWithOneNameTheLaterWinsUnlessItIsAHiddenCopy) {
    Shader* a = assets->Parsed("Same", "Shader \"Same\" { SubShader { Pass { } } }");
    Shader* b = assets->Parsed("Same", "Shader \"Same\" { SubShader { Pass { } } }");
    // Later in instance-id order.
    Shader* earlier = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    Shader* later = earlier == a ? b : a;
    EXPECT_EQ(later, Mapper().LookupShader("Same"));
    // Flags of 13 make a shader give way to a namesake without them, even though its id is later.
    later->SetHideFlags(13);
    EXPECT_EQ(earlier, Mapper().LookupShader("Same"));
    // With both at 13 the earlier one stays the answer.
    earlier->SetHideFlags(13);
    EXPECT_EQ(earlier, Mapper().LookupShader("Same"));
    // 5 is 13 without the 8, and that is enough for the later shader to win again.
    later->SetHideFlags(5);
    EXPECT_EQ(later, Mapper().LookupShader("Same"));
}

TEST_F(ScriptMapperTest, UsePassParsesTheNamedShaderOnDemandAndSharesItsPasses) {
    Shader* diffuse = assets->Unparsed("Diffuse", kDiffuse);
    ASSERT_TRUE(diffuse->NeedsParsing());
    Shader* user = assets->Parsed("User", "Shader \"User\" { SubShader { UsePass \"Diffuse/BASE\" Pass { } } }");
    EXPECT_FALSE(diffuse->NeedsParsing());
    EXPECT_TRUE(user->IsSupported());
    EXPECT_EQ("User", user->GetParsedName());
    const Lumeloom::SubShader& used = user->GetRuntimeShader()->GetSubShader(0);
    const Lumeloom::SubShader& source = diffuse->GetRuntimeShader()->GetSubShader(0);
    ASSERT_EQ(3, used.GetPassCount());
    EXPECT_EQ(3, used.GetValidPassCount());
    EXPECT_EQ(source.GetPass(0), used.GetPass(0));
    EXPECT_EQ(source.GetPass(2), used.GetPass(1));
    // One reference from Diffuse's subshader and one from User's, so either shader can go first
    // without freeing the pass under the other.
    EXPECT_EQ(2, source.GetPass(0)->GetRefCount());
    EXPECT_EQ(std::vector<int>{diffuse->GetInstanceID()}, user->GetRuntimeShader()->GetUsedShaders());
}

// The render code's lookups of built-in shaders: a shader stored unparsed is parsed on the
// first, under its own name, and the caller's parse goes on reporting under its name.
TEST_F(ScriptMapperTest, AParsedLookupParsesAStoredShaderOnce) {
    Shader* stored = assets->Unparsed("Hidden/Stored", "Shader \"Hidden/Stored\" { SubShader { Pass { } } }");
    ASSERT_TRUE(stored->NeedsParsing());
    ASSERT_EQ(nullptr, stored->GetRuntimeShader());
    const std::string lastParsed = Lumeloom::LastParsedShaderName;
    // A marker value in the global: the nested parse must put it back after parsing Hidden/Stored.
    // The real value is restored below for the tests that follow.
    Lumeloom::LastParsedShaderName = "Caller";
    EXPECT_EQ(stored, Mapper().LookupParsedShader("Hidden/Stored"));
    EXPECT_EQ("Caller", Lumeloom::LastParsedShaderName);
    Lumeloom::LastParsedShaderName = lastParsed;
    EXPECT_FALSE(stored->NeedsParsing());
    EXPECT_TRUE(stored->IsSupported());
    EXPECT_EQ("Hidden/Stored", stored->GetParsedName());
    // The same runtime object after a second lookup shows that the text was not parsed again.
    Lumeloom::IntShader* runtime = stored->GetRuntimeShader();
    EXPECT_EQ(stored, Mapper().LookupParsedShader("Hidden/Stored"));
    EXPECT_EQ(runtime, stored->GetRuntimeShader());
    EXPECT_EQ(nullptr, Mapper().LookupParsedShader("Hidden/Missing"));
}

// A shader loaded before the device is stored unparsed. Every lookup asks for its parse
// again; until the device exists that is said once, and the device's arrival parses it.
TEST_F(ScriptMapperTest, AShaderLoadedBeforeTheDeviceIsSaidUnparsableOnceAndParsedWithTheDevice) {
    SetGfxDevice(nullptr);
    Shader* early = assets->Make("Hidden/Early");
    early->SetName("Hidden/Early");
    {
        // Takes whatever storing the text prints. The recorder below starts later, so it holds
        // reports from the lookups alone.
        TestSupport::CapturedOutput loadReport;
        early->SetScript("Shader \"Hidden/Early\" { SubShader { Pass { } } }");
    }
    ASSERT_TRUE(early->NeedsParsing());
    {
        ReportRecorder reports;
        // Three rounds of two lookups ask for the parse six times, and one message must come of
        // it.
        for (int lookup = 0; lookup < 3; ++lookup) {
            EXPECT_EQ(nullptr, Mapper().LookupParsedShader("Hidden/Early"));
            EXPECT_EQ(nullptr, ScriptMapper::FindRuntimeShader("Hidden/Early", nullptr));
        }
        EXPECT_EQ(std::vector<std::string>{"Shader 'Hidden/Early' cannot be parsed before the graphics device exists"},
                  reports.messages());
    }
    SetGfxDevice(&device);
    EXPECT_EQ(early, Mapper().LookupParsedShader("Hidden/Early"));
    EXPECT_FALSE(early->NeedsParsing());
    EXPECT_TRUE(early->IsSupported());
}

TEST_F(ScriptMapperTest, AUsePassThatFindsNothingDropsItsSubShader) {
    assets->Parsed("Diffuse", kDiffuse);
    const struct {
        const char* name;
    } cases[] = {{"Diffuse/base"}, {"Diffuse/MISSING"}, {"Nowhere/BASE"}};
    for (const auto& c : cases) {
        TestSupport::CapturedOutput output;
        // User has this one subshader, so dropping it leaves nothing to run and the shader counts
        // as unsupported.
        Shader* user = assets->Parsed("", "Shader \"User\" { SubShader { UsePass \"" + std::string(c.name) +
                                             "\" } }");
        EXPECT_FALSE(user->IsSupported()) << c.name;
        EXPECT_EQ("Unsupported: User\n", output.text()) << c.name;
    }
}

TEST_F(ScriptMapperTest, FallbacksAreFoundThroughTheMapAndShareTheirPasses) {
    Shader* base = assets->Unparsed("Base", "Shader \"Base\" { SubShader { LOD 100 Pass { Name \"P\" } } }");
    // Top's own subshader is not kept on this device: the count of 1 and the LOD of 100 belong to
    // the subshader taken from Base.
    Shader* top =
        assets->Parsed("Top", "Shader \"Top\" { SubShader { Pass { Blend One DstColor } } Fallback \"Base\" }");
    ASSERT_TRUE(top->IsSupported());
    const Lumeloom::IntShader& runtime = *top->GetRuntimeShader();
    ASSERT_EQ(1, runtime.GetSubShaderCount());
    EXPECT_EQ(100, runtime.GetSubShader(0).GetLOD());
    EXPECT_EQ(base->GetRuntimeShader()->GetSubShader(0).GetPass(0), runtime.GetSubShader(0).GetPass(0));
    EXPECT_EQ(std::vector<int>{base->GetInstanceID()}, runtime.GetUsedShaders());
}

TEST_F(ScriptMapperTest, MissingDependenciesArePrintedAndFoundOnesRecorded) {
    Shader* helper = assets->Unparsed("Helper", "Shader \"Helper\" { SubShader { Pass { } } }");
    TestSupport::CapturedOutput output;
    Shader* shader = assets->Parsed("Main", "Shader \"Main\" { SubShader { Pass { } } "
                                            "Dependency \"Extra\" = \"Helper\" Dependency \"Gone\" = \"Missing\" }");
    EXPECT_EQ("Shader 'Main': dependency 'Gone' shader 'Missing' not found\n", output.text());
    EXPECT_EQ(std::vector<int>{helper->GetInstanceID()}, shader->GetRuntimeShader()->GetUsedShaders());
    ASSERT_NE(nullptr, shader->GetRuntimeShader()->GetDependency("Extra"));
    EXPECT_EQ("Helper", *shader->GetRuntimeShader()->GetDependency("Extra"));
}

// A shader that names itself meets no freed runtime shader when it is parsed again.
TEST_F(ScriptMapperTest, AShaderParsedAgainDoesNotFindItsOwnOldRuntimeShader) {
    // The first subshader wants a pass from Me itself. During a parse Me has no runtime shader to
    // offer, so that subshader is dropped and the second remains, giving a count of 1.
    const std::string text = "Shader \"Me\" { SubShader { UsePass \"Me/BASE\" } SubShader { Pass { Name \"BASE\" } } "
                             "Dependency \"Self\" = \"Me\" }";
    Shader* me = assets->Parsed("Me", text);
    for (int parse = 0; parse < 2; ++parse) {
        // Each round starts with an older runtime shader in place; if the lookup still found it,
        // the first subshader would survive and the count would be 2.
        me->SetScript(text);
        ASSERT_TRUE(me->IsSupported());
        EXPECT_EQ(1, me->GetRuntimeShader()->GetSubShaderCount());
    }
}

TEST_F(ScriptMapperTest, ADestroyedShaderLeavesTheMap) {
    Shader* shader = assets->Parsed("Gone", "Shader \"Gone\" { SubShader { Pass { } } }");
    EXPECT_EQ(shader, Mapper().LookupShader("Gone"));
    assets->Destroy(shader);
    EXPECT_EQ(nullptr, Mapper().LookupShader("Gone"));
    EXPECT_TRUE(Mapper().GetShaders().m_ObjectToName.empty());
    // Starts at a value that is not 0, so the check below shows that a failed lookup writes 0.
    int id = -1;
    EXPECT_EQ(nullptr, ScriptMapper::FindRuntimeShader("Gone", &id));
    EXPECT_EQ(0, id);
}

// Records each id the transfer asks about and answers with a different one, so that a result
// written back into the shader would show.
struct CollectIDs : GenerateIDFunctor {
    std::vector<InstanceID> seen;
    InstanceID RemapInstanceID(InstanceID id, int) override {
        seen.push_back(id);
        return id + 1000;
    }
};

TEST_F(ScriptMapperTest, RemappingAShaderVisitsTheShadersItUsesWithoutChangingThem) {
    Shader* diffuse = assets->Unparsed("Diffuse", kDiffuse);
    Shader* base = assets->Unparsed("Base", "Shader \"Base\" { SubShader { Pass { } } }");
    Shader* user = assets->Parsed("User", "Shader \"User\" { SubShader { UsePass \"Diffuse/BASE\" } "
                                          "Fallback \"Base\" }");
    CollectIDs collect;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&collect);
    user->VirtualRedirectTransfer(remap);
    // Base is visited twice although the list of used shaders holds it once, so the visits reach
    // beyond that list. The order counts.
    const std::vector<InstanceID> expected = {diffuse->GetInstanceID(), base->GetInstanceID(), base->GetInstanceID()};
    EXPECT_EQ(expected, collect.seen);
    EXPECT_EQ((std::vector<int>{diffuse->GetInstanceID(), base->GetInstanceID()}),
              user->GetRuntimeShader()->GetUsedShaders());
}

// The stored form: pairs of a shader reference and its name.
struct StoredNames {
    // A vector can hold one reference twice, which the map being tested cannot, so the doubled
    // entry is written through this type.
    std::vector<std::pair<PPtr<Shader>, std::string>> pairs;
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(pairs, "m_ObjectToName");
    }
};

TEST_F(ScriptMapperTest, ReadingTheSameShaderTwiceKeepsItsFirstName) {
    StoredNames stored;
    // Two null references are the same key, so the second pair repeats the first.
    stored.pairs = {{PPtr<Shader>(), "First"}, {PPtr<Shader>(), "Second"}};
    dynamic_array<uint8_t> bytes = WriteToBytes(stored);
    NameToObjectMap map;
    // The dropped pair is still read in full, or the sizes would differ.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(map, bytes));
    ASSERT_EQ(1u, map.m_ObjectToName.size());
    EXPECT_EQ("First", map.m_ObjectToName.begin()->second);
    ASSERT_EQ(1u, map.m_NameToObject.count("First"));
    EXPECT_EQ(0u, map.m_NameToObject.count("Second"));
}

}  // namespace
