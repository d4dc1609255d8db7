/*
 * Checks the quality, render, lightmap and light probe settings as scripts see them. The fixture
 * starts a GLES 2.0 device, redirects stored preferences into a map in memory and registers fresh
 * managers, so a test begins from default settings. Tests call methods of SettingsScripts by name
 * and compare the answer with the native manager, the device or the preference map. Teardown
 * unregisters the managers before deleting them and stops the device only after all objects of the
 * fixture are gone.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace {

// Held outside the fixture so that the preference lambda can reach it without capturing anything.
// The map outlives a single test, which is why SetUp clears it.
std::map<std::string, int>& StoredPreferences() {
    static std::map<std::string, int> preferences;
    return preferences;
}

class GraphicsSettingsBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // A failure here leaves SetUp early with the three manager pointers still null. TearDown
        // runs all the same, hence its null check.
        ASSERT_TRUE(gles.Start());
        StoredPreferences().clear();
        QualitySettingsServices services;
        services.setIntPreference = [](const char* key, int value) { StoredPreferences()[key] = value; };
        // Installed before the QualitySettings object exists, so that any preference written from
        // its creation on lands in the map.
        QualitySettings::SetServices(services);
        quality = CreateObjectAtRuntime<QualitySettings>();
        SetManagerInContext(kQualitySettings, quality);
        render = CreateObjectAtRuntime<RenderSettings>();
        SetManagerInContext(kRenderSettings, render);
        lightmaps = CreateObjectAtRuntime<LightmapSettings>();
        SetManagerInContext(kLightmapSettings, lightmaps);
    }
    void TearDown() override {
        // Unregistering comes first, so that no lookup through the context can return a manager
        // that is already deleted.
        SetManagerInContext(kLightmapSettings, nullptr);
        SetManagerInContext(kRenderSettings, nullptr);
        SetManagerInContext(kQualitySettings, nullptr);
        for (Object* object : std::vector<Object*>{lightmaps, render, quality}) {
            if (object != nullptr) DeleteObjectNow(object);
        }
        for (InstanceID id : assets) {
            if (Object* live = Object::LookupObjectById(id)) DeleteObjectNow(live);
        }
        // Puts default services back, so that later tests do not write into this map.
        QualitySettings::SetServices(QualitySettingsServices());
        gles.Stop();
        BindingTest::TearDown();
    }
    // A method without parameters gets a null argument array. An exception counts as a failure
    // here, so tests that expect one call InvokeManaged themselves.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("SettingsScripts", method), nullptr,
                                               arguments.empty() ? nullptr : arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    // T must match the boxed managed type exactly, because the unboxed memory is read as a T
    // without a check. A null result gives T(), which is 0 for numbers.
    template <class T>
    T CallFor(const char* method, std::vector<void*> arguments = {}) {
        MonoObject* result = Call(method, arguments).result;
        return result != nullptr ? *static_cast<T*>(mono_object_unbox(result)) : T();
    }
    // Recording the ID and not the pointer lets a test delete an asset itself, as the one for
    // destroyed probes does.
    template <class T>
    T& Asset(const char* name) {
        T* asset = CreateObjectAtRuntime<T>();
        asset->SetName(name);
        assets.push_back(asset->GetInstanceID());
        return *asset;
    }
    // Marks only the last of a probe's 27 coefficients: 3 for the first probe, 4 for the second. A
    // copy that stops short or uses a wrong step per probe would miss the mark. A count of 0 gives
    // an asset without probes.
    LightProbes& Probes(int count) {
        LightProbes& probes = Asset<LightProbes>("probes");
        std::vector<ProbeCoefficients> coefficients(count);
        for (int i = 0; i < count; ++i) coefficients[i].sh[26] = 3.0f + i;
        probes.SetData(std::vector<Vector3f>(count, Vector3f(0, 0, 0)), coefficients, {}, {});
        return probes;
    }
    static std::vector<float> Floats(MonoObject* array) {
        MonoArray* floats = reinterpret_cast<MonoArray*>(array);
        const float* data = static_cast<const float*>(ScriptingArrayData(floats, sizeof(float)));
        return std::vector<float>(data, data + ManagedArrayLengthOrZero(floats));
    }

    GLES20DeviceScope gles;
    QualitySettings* quality = nullptr;
    RenderSettings* render = nullptr;
    LightmapSettings* lightmaps = nullptr;
    std::vector<InstanceID> assets;
};

// Pins the size of both binding tables, so adding or removing an entry means changing the number
// here too.
TEST_F(GraphicsSettingsBindingTest, TheRunsHoldTheirEntries) {
    EXPECT_EQ(68, BindingUnitEntryCount(GraphicsSettingsBindings()));
    EXPECT_EQ(59, BindingUnitEntryCount(GraphicsComponentBindings()));
}

TEST_F(GraphicsSettingsBindingTest, ShadowSettingsOfTheCurrentLevelAreClamped) {
    // Only 1, 2 and 4 cascades are kept. 3 falls back to 2, 9 is cut to 4, and 0 and -2 are raised
    // to 1.
    struct Case {
        int cascades;
        int expected;
    } cascades[] = {{3, 2}, {0, 1}, {9, 4}, {-2, 1}, {2, 2}, {4, 4}};
    for (const Case& c : cascades) {
        int value = c.cascades;
        EXPECT_EQ(c.expected, CallFor<int>("ShadowCascadesAfter", {&value})) << c.cascades;
        // The native level is read as well, so a clamp applied only to the returned value would
        // not pass.
        EXPECT_EQ(c.expected, quality->GetCurrent().shadowCascades) << c.cascades;
    }
    // Distances have a lower bound only in these cases: -5 becomes 0, while 12.5 passes unchanged.
    struct Distance {
        float distance;
        float expected;
    } distances[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {12.5f, 12.5f}};
    for (const Distance& d : distances) {
        float value = d.distance;
        EXPECT_EQ(d.expected, CallFor<float>("ShadowDistanceAfter", {&value})) << d.distance;
    }
}

TEST_F(GraphicsSettingsBindingTest, QueuedFramesAreKeptBetweenMinusOneAndTenOnTheDevice) {
    // Values are clamped to the range from -1 to 10: -7 becomes -1 and 12 becomes 10. Both -1 and
    // 0 are accepted and stay distinct.
    struct Case {
        int frames;
        int stored;
    } cases[] = {{-7, -1}, {12, 10}, {-1, -1}, {0, 0}, {3, 3}, {10, 10}};
    for (const Case& c : cases) {
        int value = c.frames;
        EXPECT_EQ(c.stored, CallFor<int>("MaxQueuedFramesAfter", {&value})) << c.frames;
        EXPECT_EQ(c.stored, gles.device->GetMaxBufferedFrames()) << c.frames;
    }
}

TEST_F(GraphicsSettingsBindingTest, StepsPastTheEndsKeepTheLevelAndStoreItAgain) {
    const int top = quality->GetLevelCount() - 1;
    // The six names below are levels 0 to 5, so 5 is the last valid index.
    ASSERT_EQ(5, top);
    EXPECT_EQ("Fastest,Fast,Simple,Good,Beautiful,Fantastic", ManagedText(Call("Names").result));
    quality->SetQualityLevel(top, false);
    // Cleared after the level is set up, so that an entry found later can come only from the
    // script call.
    StoredPreferences().clear();
    EXPECT_EQ(top, CallFor<int>("LevelAfterIncrease"));
    // Comparing the whole map shows two things: the unchanged level was written again, and no
    // other key was touched.
    EXPECT_EQ((std::map<std::string, int>{{"OrvexGraphicsQuality", top}}), StoredPreferences());

    quality->SetQualityLevel(0, false);
    StoredPreferences().clear();
    EXPECT_EQ(0, CallFor<int>("LevelAfterDecrease"));
    EXPECT_EQ((std::map<std::string, int>{{"OrvexGraphicsQuality", 0}}), StoredPreferences());
}

TEST_F(GraphicsSettingsBindingTest, FogOffTurnsTheDevicesFogModeOffAndKeepsTheStoredMode) {
    int mode = 2;
    // The script sets mode 2 and ends with fog off. The component still holds 2, while the global
    // mode that rendering uses is 0.
    EXPECT_EQ("False 2", ManagedText(Call("FogOffKeepsMode", {&mode}).result));
    EXPECT_EQ(0, RenderSettings::GetGlobalFogMode());
    EXPECT_EQ(2, render->GetFogMode());
    // Turning fog on again brings mode 2 back without setting it anew, which is why the stored
    // mode must survive.
    render->SetFog(true);
    EXPECT_EQ(2, RenderSettings::GetGlobalFogMode());
}

TEST_F(GraphicsSettingsBindingTest, FogColourAndAmbientLightCrossAsFourFloats) {
    // The first four floats are the fog color and the last four the ambient light, each in RGBA
    // order: blue of the fog is index 2 (0.75), alpha of the ambient light is index 7 (0.5).
    EXPECT_EQ(std::vector<float>({0.25f, 0.5f, 0.75f, 1.0f, 0.125f, 0.25f, 0.5f, 0.5f}), Floats(Call("Colors").result));
    EXPECT_EQ(0.75f, render->GetFogColor().b);
    EXPECT_EQ(0.5f, render->GetAmbientLight().a);
}

TEST_F(GraphicsSettingsBindingTest, BeforeALevelLoadedItsManagersTheEntriesAnswerNeutralValues) {
    // The managers are only unregistered, not deleted. The fixture's pointers stay valid for the
    // checks below and for TearDown.
    SetManagerInContext(kLightmapSettings, nullptr);
    SetManagerInContext(kRenderSettings, nullptr);
    SetManagerInContext(kQualitySettings, nullptr);
    EXPECT_EQ("0 0 1 False True 0 0 True", ManagedText(Call("WithoutManagers").result));
    // The detached object keeps its cascades and no preference is written, so the calls had no
    // side effect on it.
    EXPECT_EQ(2, quality->GetCurrent().shadowCascades);
    EXPECT_TRUE(StoredPreferences().empty());
}

TEST_F(GraphicsSettingsBindingTest, TheSkyboxTakesMaterialsOnly) {
    Material& sky = Asset<Material>("sky");
    EXPECT_EQ("sky", ManagedText(Call("SkyboxAfter", {GetScriptingObject(&sky)}).result));
    // The wrong class does not leave "sky" in place; the stored skybox becomes null.
    EXPECT_EQ("null", ManagedText(Call("SkyboxAfter", {GetScriptingObject(&Asset<Texture2D>("not a material"))}).result));
    EXPECT_EQ(nullptr, render->GetSkyboxMaterial());
}

TEST_F(GraphicsSettingsBindingTest, TheBakedColorSpaceCannotBeSetFromScripts) {
    int space = 1;
    // The script passes 1 but reads 0 back, and the native value stays 0 too: the assignment is
    // ignored without an exception.
    EXPECT_EQ(0, CallFor<int>("BakedColorSpaceAfter", {&space}));
    EXPECT_EQ(0, lightmaps->GetBakedColorSpace());
}

// Native code fills the managed object's fields by position: their offsets must be the record's.
TEST_F(GraphicsSettingsBindingTest, LightmapDataLiesAsTheNativeRecordSays) {
    MonoClass* klass = EngineClass("LightmapData");
    ASSERT_NE(nullptr, klass);
    // Field offsets count from the start of the managed object, header included, while the native
    // record holds only the fields. The header size is therefore added before comparing.
    EXPECT_EQ(static_cast<int>(sizeof(MonoObject) + offsetof(ScriptingLightmapData, lightmap)),
              GetFieldOffsetByName(klass, "m_Lightmap"));
    EXPECT_EQ(static_cast<int>(sizeof(MonoObject) + offsetof(ScriptingLightmapData, indirectLightmap)),
              GetFieldOffsetByName(klass, "m_IndirectLightmap"));
}

TEST_F(GraphicsSettingsBindingTest, EveryLightmapSlotBecomesOneObjectWithItsTwoTextures) {
    LightmapData first;
    first.m_Lightmap = &Asset<Texture2D>("far0");
    first.m_IndirectLightmap = &Asset<Texture2D>("near0");
    // Its indirect texture is left unset on purpose, to show that a missing texture arrives as
    // null inside an object that still exists.
    LightmapData second;
    second.m_Lightmap = &Asset<Texture2D>("far1");
    lightmaps->SetLightmaps({first, second});
    EXPECT_EQ("far0/near0;far1/null;", ManagedText(Call("Lightmaps").result));
    // An empty list must give an array without elements, not one with an empty slot.
    lightmaps->SetLightmaps({});
    EXPECT_EQ("", ManagedText(Call("Lightmaps").result));
}

TEST_F(GraphicsSettingsBindingTest, TheLevelsProbesAreSetByWrapper) {
    LightProbes& probes = Probes(1);
    EXPECT_EQ("probes", ManagedText(Call("ProbesAfterSetting", {GetScriptingObject(&probes)}).result));
    EXPECT_EQ(&probes, lightmaps->GetLightProbes());
    // A texture's wrapper is not ignored: it replaces the probes set above with null.
    EXPECT_EQ("null", ManagedText(Call("ProbesAfterSetting", {GetScriptingObject(&Asset<Texture2D>("texture"))}).result));
    EXPECT_EQ(nullptr, lightmaps->GetLightProbes());
}

TEST_F(GraphicsSettingsBindingTest, InterpolationRefusesAnArrayNotOfTwentySevenBeforeTouchingIt) {
    LightProbes& probes = Probes(0);
    for (int length : {26, 28, 0}) {
        std::vector<float> coefficients = Floats(Call("Interpolate", {GetScriptingObject(&probes), &length}).result);
        // The script's array holds 7 everywhere, so unchanged sevens prove that the refusal came
        // before any write. For length 0 there is nothing to compare, and the message alone shows
        // the refusal.
        EXPECT_EQ(std::vector<float>(length, 7.0f), coefficients) << length;
        EXPECT_EQ("Coefficients array must have 9*3 elements", ManagedText(Call("LastMessage").result)) << length;
    }
    // Without probes around the position the interpolation gives zeros.
    int length = 27;
    EXPECT_EQ(std::vector<float>(27, 0.0f), Floats(Call("Interpolate", {GetScriptingObject(&probes), &length}).result));
    // The loop above ended with an error message, so "none" also shows that an old message does
    // not linger after a valid call.
    EXPECT_EQ("none", ManagedText(Call("LastMessage").result));
}

TEST_F(GraphicsSettingsBindingTest, CoefficientsGoInWithTwentySevenPerProbeOnly) {
    LightProbes& probes = Probes(2);
    // Two probes with 27 floats each make the 54 in this answer; the closing 3 is the mark that
    // Probes put into the first one.
    EXPECT_EQ("2 0 2 54 3", ManagedText(Call("Probes", {GetScriptingObject(&probes)}).result));
    std::vector<float> values(27, 1.0f);
    MonoArray* tooShort = CreateScriptingArray(values.data(), 27, sizeof(float), mono_get_single_class());
    // 27 floats would fit a single probe but not two, so an ArgumentException is expected, and
    // Call would treat it as a failure.
    ManagedOutcome outcome =
        InvokeManaged(GameMethod("SettingsScripts", "SetCoefficients"), nullptr,
                      std::vector<void*>{GetScriptingObject(&probes), tooShort}.data());
    EXPECT_EQ("System.ArgumentException: Coefficients array must have probeCount*9*3 elements", outcome.Exception());
    // The old mark is still there, so the length is checked before anything is copied.
    EXPECT_EQ(3.0f, probes.GetCoefficients()[0].sh[26]);

    values.assign(54, 9.0f);
    Call("SetCoefficients", {GetScriptingObject(&probes),
                             CreateScriptingArray(values.data(), 54, sizeof(float), mono_get_single_class())});
    EXPECT_EQ("2 0 2 54 9", ManagedText(Call("Probes", {GetScriptingObject(&probes)}).result));
}

// Loaded data can hold fewer coefficient sets than probes; the copy must not read past them.
TEST_F(GraphicsSettingsBindingTest, MissingCoefficientSetsReadAsZeros) {
    LightProbes& probes = Asset<LightProbes>("short");
    std::vector<ProbeCoefficients> one(1);
    one[0].sh[26] = 5.0f;
    // Two positions but one coefficient set. The array's length follows the positions, 2 * 27 =
    // 54: index 26 holds the 5 of the first probe, and indices 27 to 53 stay zero.
    probes.SetData(std::vector<Vector3f>(2, Vector3f(0, 0, 0)), one, {}, {});
    std::vector<float> expected(54, 0.0f);
    expected[26] = 5.0f;
    EXPECT_EQ(expected, Floats(Call("Coefficients", {GetScriptingObject(&probes)}).result));
}

TEST_F(GraphicsSettingsBindingTest, DestroyedProbesRaiseNullReference) {
    LightProbes& probes = Probes(1);
    MonoObject* wrapper = GetScriptingObject(&probes);
    // The ID remains in the asset list, but TearDown's lookup finds nothing for it and skips it.
    DeleteObjectNow(&probes);
    for (const char* script : {"Probes", "Coefficients"}) {
        ManagedOutcome outcome =
            InvokeManaged(GameMethod("SettingsScripts", script), nullptr, std::vector<void*>{wrapper}.data());
        EXPECT_EQ("System.NullReferenceException", outcome.nameSpace + "." + outcome.className) << script;
    }
}

}  // namespace
