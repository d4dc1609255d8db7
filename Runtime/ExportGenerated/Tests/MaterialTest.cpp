/*
 * Runs managed methods of MaterialScripts against native materials, shaders, property blocks and
 * the global keyword state, and compares what a script gets back with what the native side holds.
 * The fixture installs a recording graphics device, then parses two small shaders under it. Tests
 * reach managed code through Call, which marks the test failed when the script raises. Materials
 * made by Tinted are collected in a list and deleted at teardown, ahead of the shaders they were
 * made for.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const char kTinted[] =
    "Shader \"Tinted\" { Properties { _Shininess (\"S\", Float) = 0.7 } "
    "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }";
const char kPlain[] = "Shader \"Plain\" { SubShader { Pass { } } }";

class MaterialBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // The device has to be in place before the shaders are parsed, or both would be stored
        // without their passes.
        SetGfxDevice(&device);
        assets.reset(new ShaderAssets());
        tinted = assets->Parsed("Tinted", kTinted);
        plain = assets->Parsed("Plain", kPlain);
    }
    // Goes backwards through the setup: materials before shaders, shaders before the device is
    // unset, the base fixture last.
    void TearDown() override {
        for (Object* object : objects) DeleteObjectNow(object);
        if (Material* material = Material::GetDefaultMaterial()) DeleteObjectNow(material);
        if (Shader* shader = Shader::GetDefault()) DeleteObjectNow(shader);
        assets.reset();
        SetGfxDevice(nullptr);
        BindingTest::TearDown();
    }
    // Object arguments are passed as the object pointer itself, value arguments as the address of
    // a variable. The exception check does not stop the test, so the outcome is returned even
    // after a failure.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("MaterialScripts", method), nullptr,
                                               arguments.empty() ? nullptr : arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    // Makes a new material on each call, so one test can hold several with different values at
    // once.
    Material& Tinted(float shininess) {
        Material* material = Material::CreateForShader(tinted, 0);
        objects.push_back(material);
        material->SetFloat(Lumeloom::ShaderPropertyName::Create("_Shininess"), shininess);
        return *material;
    }
    // T must have the exact size of the boxed value, since the memory is read without conversion:
    // a managed bool is read as MonoBoolean, not as int.
    template <class T>
    T Unboxed(MonoObject* boxed) {
        return *static_cast<T*>(mono_object_unbox(boxed));
    }

    RecordingGfxDevice device;
    std::unique_ptr<ShaderAssets> assets;
    Shader* tinted = nullptr;
    Shader* plain = nullptr;
    std::vector<Object*> objects;
};

TEST_F(MaterialBindingTest, LerpClampsItsFactor) {
    // The ends are 2 and 8, so the result is 2 + 6t. Unclamped, 1.5 would give 11 and -1 would
    // give -4; clamped to 1 and 0 they give the ends themselves.
    struct Case {
        float t;
        float expected;
    } cases[] = {{1.5f, 8.0f}, {-1.0f, 2.0f}, {0.5f, 5.0f}};
    for (const Case& c : cases) {
        Material& self = Tinted(0.0f);
        float t = c.t;
        MonoObject* result = Call("LerpShininess", {GetScriptingObject(&self), GetScriptingObject(&Tinted(2.0f)),
                                                    GetScriptingObject(&Tinted(8.0f)), &t})
                                 .result;
        EXPECT_FLOAT_EQ(c.expected, Unboxed<float>(result)) << c.t;
    }
}

TEST_F(MaterialBindingTest, AScriptQueueSurvivesAShaderChange) {
    // The first shader names a queue in its tags and the second names none, yet both numbers in
    // the text are 3000.
    Material& material = Tinted(0.0f);
    EXPECT_EQ("3000 3000",
              ManagedText(Call("QueueAcrossShaderChange", {GetScriptingObject(&material), GetScriptingObject(plain)})
                              .result));
}

// A shader loaded before the device is stored unparsed; a script's find parses it, so that
// what the script makes of it has its passes.
TEST_F(MaterialBindingTest, AShaderLoadedBeforeTheDeviceIsParsedWhenAScriptFindsIt) {
    SetGfxDevice(nullptr);
    Shader* early = assets->Make("Test/Early");
    {
        TestSupport::CapturedOutput loadReport;
        early->SetScript("Shader \"Test/Early\" { SubShader { Pass { } } }");
    }
    SetGfxDevice(&device);
    // Still unparsed with the device back in place, so the parse seen below is the work of Find
    // and not of setting the device.
    ASSERT_TRUE(early->NeedsParsing());
    EXPECT_EQ(early, ScriptingObjectToNative<Shader>(Call("Find", {NewManagedString("Test/Early")}).result));
    EXPECT_FALSE(early->NeedsParsing());
    EXPECT_NE(nullptr, early->GetRuntimeShader());
}

TEST_F(MaterialBindingTest, PropertyIdsAreTheNamesIdsWhateverTheirLength) {
    // A null name is answered with -1 and raises nothing.
    EXPECT_EQ(-1, Unboxed<int>(Call("PropertyToID", {nullptr}).result));
    // The lengths 255, 256 and 300 lie on both sides of a 256 character limit. The last name ends
    // in a two-byte UTF-8 character, so it has 8 bytes for 7 characters.
    const std::string names[] = {"_Color", std::string(255, 'a'), std::string(256, 'a'), std::string(300, 'b'),
                                 "_Farbe\xc3\xa4"};
    for (const std::string& name : names) {
        MonoString* managed = NewManagedString(name);
        EXPECT_EQ(Lumeloom::ShaderPropertyName::Create(name.c_str()),
                  Unboxed<int>(Call("PropertyToID", {managed}).result))
            << name.size();
    }
}

TEST_F(MaterialBindingTest, ABlockKeepsEveryAdditionOfOneName) {
    int id = Lumeloom::ShaderPropertyName::Create("_Twice");
    MonoObject* block = Call("BlockWithTwoFloats", {&id}).result;
    // The native record starts with the property list.
    const MaterialPropertyBlock* properties = static_cast<const MaterialPropertyBlock*>(ScriptingWrapperPointer(block));
    ASSERT_NE(nullptr, properties);
    // The second value does not replace the first: the list holds two entries of the same name, 1
    // before 2.
    ASSERT_EQ(2u, properties->GetProperties().size());
    EXPECT_EQ(1.0f, *properties->GetValue(properties->GetProperties()[0]));
    EXPECT_EQ(2.0f, *properties->GetValue(properties->GetProperties()[1]));
}

TEST_F(MaterialBindingTest, AFullKeywordMapTakesNoNewNameAndChangesNoBit) {
    // Loops on the map's count and not on i, because names registered earlier already take up some
    // of the 64 places.
    for (int i = 0; ShaderKeywordMap::GetKeywordCount() < 64; ++i) {
        ShaderKeywordMap::GetOrAddKeyword("FILL_" + std::to_string(i));
    }
    GetGlobalShaderKeywords().Reset();
    // Bit 63 is the last one a full map can hand out. Setting it gives the comparison a set that
    // is not empty, so a wrongly cleared bit would show too.
    GetGlobalShaderKeywords().Enable(63);
    const ShaderKeywordSet before = GetGlobalShaderKeywords();
    for (const char* method : {"EnableKeyword", "DisableKeyword"}) {
        Call(method, {NewManagedString("ONE_TOO_MANY")});
        EXPECT_EQ(64, ShaderKeywordMap::GetKeywordCount()) << method;
        EXPECT_TRUE(before == GetGlobalShaderKeywords()) << method;
    }
    // Both the enabled set and the name map are global, so a full map would otherwise be left to
    // the tests that follow.
    GetGlobalShaderKeywords().Reset();
    ShaderKeywordMap::Cleanup();
}

TEST_F(MaterialBindingTest, BadPassNumbersAndNullSourcesAreReported) {
    Material& material = Tinted(0.5f);
    material.SetName("tinted");
    TypedReports reports;
    // The shader has one pass, so 0 is the only valid number and these two lie just outside it.
    for (int pass : {-1, 1}) {
        EXPECT_FALSE(Unboxed<MonoBoolean>(Call("SetPass", {GetScriptingObject(&material), &pass}).result)) << pass;
    }
    Call("CopyFromNull", {GetScriptingObject(&material)});
    EXPECT_EQ(std::vector<std::string>(
                  {"0 Trying to access pass -1, but material 'tinted' subshader (0) has only 1 valid passes.",
                   "0 Trying to access pass 1, but material 'tinted' subshader (0) has only 1 valid passes.",
                   "0 Trying to copy properties from null material."}),
              reports.lines());
    // The refused copy leaves the material's own value in place.
    EXPECT_FLOAT_EQ(0.5f, material.GetFloat(Lumeloom::ShaderPropertyName::Create("_Shininess")));
}

}  // namespace
