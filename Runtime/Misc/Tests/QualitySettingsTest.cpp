/*
 * Checks how quality levels are reset, selected, clamped, stored, read back from older layouts and
 * pushed out to the engine. The services that the settings call are replaced by lambdas that
 * record into the static Pushed, and the screen by a RecordingScreen reached through gScreen. The
 * fixture clears these and resets the settings before each test. Tests of loading write the
 * settings to a tree of StoredNode, or build one by hand, edit it into the case they need and read
 * it back. Load then clamps and applies the result, while a bare Read shows what the transfer
 * alone does.
 */
#include "Runtime/Misc/QualitySettings.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Graphics/ScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

using transfertest::StoredNode;

namespace {

// What the settings pushed out.
struct Pushed {
    // Static, because the service lambdas capture nothing. The -1 values mean that nothing was
    // pushed yet, and no test expects -1 as a pushed value.
    static inline std::map<std::string, int> preferences;
    static inline int anisotropic = -1;
    static inline int mipSkip = -1;
    static inline float lodBias = -1.0f;
    static inline int lodMaximum = -1;

    // Static values outlive a test, so the fixture calls this before each one.
    static void Clear() {
        preferences.clear();
        anisotropic = mipSkip = lodMaximum = -1;
        lodBias = -1.0f;
    }
};

class RecordingScreen : public ScreenManager {
public:
    RecordingScreen() {
        m_Width = 1280;
        m_Height = 720;
        m_IsFullScreen = true;
    }
    // The mode a display request is expected to repeat: 1280 by 720, full screen, at 50.
    Resolution GetCurrentResolution() const override {
        Resolution r;
        r.width = m_Width;
        r.height = m_Height;
        r.refreshRate = 50;
        return r;
    }
    bool RequestResolution(int width, int height, bool fullscreen, int refreshRate) override {
        // Each request becomes a row of width, height, full screen as 1 or 0, and refresh rate.
        // The request is only recorded, so the current resolution stays the same for the next one.
        requests.push_back({width, height, fullscreen ? 1 : 0, refreshRate});
        return true;
    }
    std::vector<std::vector<int> > requests;
};

RecordingScreen* gScreen = nullptr;

QualitySettingsServices RecordingServices() {
    QualitySettingsServices services;
    // A key that was never set yields the caller's default, so a test without a preference sees
    // what the settings choose by themselves.
    services.getIntPreference = [](const char* key, int defaultValue) {
        auto found = Pushed::preferences.find(key);
        return found != Pushed::preferences.end() ? found->second : defaultValue;
    };
    services.setIntPreference = [](const char* key, int value) { Pushed::preferences[key] = value; };
    services.setAnisotropicFiltering = [](int mode) { Pushed::anisotropic = mode; };
    services.setMipSkipCount = [](int count) { Pushed::mipSkip = count; };
    services.setLODBias = [](float bias) { Pushed::lodBias = bias; };
    services.setLODMaximumLevel = [](int level) { Pushed::lodMaximum = level; };
    // Reads gScreen at the time of the call, so the fixture can point it at its own screen.
    services.screenManager = []() -> ScreenManager* { return gScreen; };
    return services;
}

class QualitySettingsTest : public ::testing::Test {
protected:
    QualitySettingsTest() : settings(kQualitySettings) {
        Pushed::Clear();
        gScreen = &screen;
        // Installed before Reset, so that whatever Reset reads or pushes meets the recorders and
        // not services left by another test.
        QualitySettings::SetServices(RecordingServices());
        settings->Reset();
    }
    ~QualitySettingsTest() override {
        // This runs before the members are destroyed, so the settings go away with default
        // services, and nothing reaches the screen through gScreen.
        QualitySettings::SetServices(QualitySettingsServices());
        gScreen = nullptr;
    }

    // The three steps keep their order: the raw values are read, then brought into range, and only
    // then applied by the wake.
    void Load(const StoredNode& stored) {
        transfertest::Read(*settings, stored);
        settings->CheckConsistency();
        settings->WakeAfterLoad(0);
    }
    // The display requests reach the screen at its next update.
    size_t DisplayRequests() {
        screen.Update();
        // The total since the list was last cleared, not the number of new requests: a second call
        // with nothing new returns the same count.
        return screen.requests.size();
    }

    RecordingScreen screen;
    ScopedGlobalManager<QualitySettings> settings;
};

StoredNode StoredLevel(const QualitySetting& level, const char* fieldName = "data") {
    // Transfer takes its object by a reference it may change, hence the copy. The result is the
    // level's own node, without the root of the writer, ready to be put under another root.
    QualitySetting copy = level;
    transfertest::WriteTransfer writer("QualitySetting");
    writer.Transfer(copy, fieldName, QualitySetting::kMetaFlags);
    return writer.root.children[0];
}

}  // namespace

TEST_F(QualitySettingsTest, ResetInstallsTheSixDefaultLevelsAtGood) {
    EXPECT_EQ((std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}),
              settings->GetNames());
    // Index 3 is "Good", the fourth of the six names.
    EXPECT_EQ(3, settings->GetQualityLevel());
    EXPECT_FLOAT_EQ(40.0f, settings->GetCurrentShadowDistance());
    const QualitySetting& fantastic = settings->GetLevels()[5];
    EXPECT_EQ(4, fantastic.pixelLightCount);
    EXPECT_EQ(4, fantastic.shadowCascades);
    EXPECT_EQ(2, fantastic.antiAliasing);
    EXPECT_FLOAT_EQ(2.0f, fantastic.lodBias);
    EXPECT_EQ(1, settings->GetLevels()[0].textureQuality);
}

TEST_F(QualitySettingsTest, SetQualityLevelClampsAndRemembersTheIndex) {
    // The request for level 2 comes last because the pushed values checked after the loop are
    // those of the last level selected.
    const struct {
        int requested, selected;
    } cases[] = {{99, 5}, {-1, 0}, {2, 2}};
    for (const auto& c : cases) {
        settings->SetQualityLevel(c.requested, false);
        EXPECT_EQ(c.selected, settings->GetQualityLevel()) << c.requested;
        // The preference holds the clamped index and not the requested one: 99 is remembered as 5.
        EXPECT_EQ(c.selected, Pushed::preferences["OrvexGraphicsQuality"]) << c.requested;
    }
    // Level 2 ("Simple") pushed out.
    EXPECT_EQ(1, Pushed::anisotropic);
    EXPECT_EQ(0, Pushed::mipSkip);
    EXPECT_FLOAT_EQ(0.7f, Pushed::lodBias);
}

TEST_F(QualitySettingsTest, ConsistencyCheckBringsEveryValueIntoRange) {
    struct Case {
        const char* field;
        double stored;
        double expected;
    };
    // A count between two allowed steps goes down to the lower one: anti-aliasing 3 gives 2, 5
    // gives 4, and 1 gives 0. Values beyond an end take that end, as with shadowCascades, where 0
    // gives 1 and 9 gives 4.
    const Case cases[] = {
        {"antiAliasing", 3, 2},     {"antiAliasing", 5, 4},     {"antiAliasing", 16, 8},   {"antiAliasing", 1, 0},
        {"shadowCascades", 3, 2},   {"shadowCascades", 0, 1},   {"shadowCascades", 9, 4},  {"blendWeights", 3, 2},
        {"blendWeights", -2, 1},    {"pixelLightCount", -4, 0}, {"shadows", 7, 2},         {"shadowResolution", 9, 3},
        {"shadowProjection", 5, 1}, {"shadowDistance", -3, 0},  {"textureQuality", -1, 0}, {"anisotropicTextures", 4, 3},
        {"vSyncCount", 3, 2},       {"lodBias", -1, 0},         {"maximumLODLevel", 8, 7},
    };
    // The bad value is put into the stored tree and read from there, so the table can address a
    // member by its stored name. After Clamp the level is written again and the same field is
    // compared. Each name in the table must therefore match a stored field.
    for (const Case& c : cases) {
        QualitySetting level;
        StoredNode stored = StoredLevel(level);
        stored.Find(c.field)->number = c.stored;
        QualitySetting read;
        StoredNode root("Base", "QualitySettings");
        root.children.push_back(stored);
        transfertest::ReadTransfer levelReader(root);
        levelReader.Transfer(read, "data");
        read.Clamp();
        transfertest::StoredNode back = StoredLevel(read);
        EXPECT_EQ(c.expected, back.Find(c.field)->number) << c.field << " " << c.stored;
    }
    // Every ordered comparison with NaN is false, so a check for "less than zero" alone would let
    // it pass. Clamp has to turn it into 0.
    QualitySetting notANumber;
    notANumber.lodBias = std::numeric_limits<float>::quiet_NaN();
    notANumber.Clamp();
    EXPECT_EQ(0.0f, notANumber.lodBias);
}

TEST_F(QualitySettingsTest, AnEmptyLevelListBecomesOneGoodLevel) {
    // The array holds no level while the stored index is 4. The check supplies the default level
    // at index 3, and the index falls to 0, the only one left.
    StoredNode stored("Base", "QualitySettings");
    stored.version = 5;
    stored.Add("m_QualitySettings", "vector").Add("Array", "Array");
    stored.children.push_back(StoredNode::Number("m_CurrentQuality", "int", 4));
    Load(stored);
    ASSERT_EQ(1, settings->GetLevelCount());
    EXPECT_TRUE(settings->GetLevels()[0] == QualitySettings::GetDefaultLevels()[3]);
    EXPECT_EQ(0, settings->GetQualityLevel());
}

TEST_F(QualitySettingsTest, TheStoredPreferenceChoosesTheLevelAtLoad) {
    Pushed::preferences["OrvexGraphicsQuality"] = 99;
    // The tree is written with "Good" selected, so the 5 expected below can only come from the
    // preference: 99, clamped to the last level.
    StoredNode stored = transfertest::Write(*settings, "QualitySettings");
    Load(stored);
    EXPECT_EQ(5, settings->GetQualityLevel());
    EXPECT_EQ(2, Pushed::anisotropic);
    EXPECT_FLOAT_EQ(2.0f, Pushed::lodBias);
}

TEST_F(QualitySettingsTest, OnlyAntiAliasingOrVSyncChangesReapplyTheDisplayMode) {
    settings->SetQualityLevel(4, true);
    // Good to Beautiful: the anti-aliasing differs.
    EXPECT_EQ(1u, DisplayRequests());
    EXPECT_EQ((std::vector<int>{1280, 720, 1, 50}), screen.requests.back());

    StoredNode stored = transfertest::Write(*settings, "QualitySettings");
    // The vector node has a single Array child, and the levels are the children of that.
    StoredNode& levels = stored.Find("m_QualitySettings")->children[0];
    // Level 0 becomes a copy of level 1 but for its level-of-detail bias.
    levels.children[0] = levels.children[1];
    levels.children[0].Find("lodBias")->number = 3.0;
    Load(stored);
    // Moves to level 1 and clears the requests this may cause, so that the count below belongs to
    // the step from 1 to 0 alone.
    settings->SetQualityLevel(1, true);
    DisplayRequests();
    screen.requests.clear();
    // The two levels differ only in the level-of-detail bias: it is pushed out, but the display
    // mode is not requested again.
    settings->SetQualityLevel(0, true);
    EXPECT_EQ(0u, DisplayRequests());
    EXPECT_FLOAT_EQ(3.0f, Pushed::lodBias);
    // With false as the second argument, even the jump from level 0 to 5 requests no display mode.
    settings->SetQualityLevel(0, false);
    settings->SetQualityLevel(5, false);
    EXPECT_EQ(0u, DisplayRequests());
}

TEST_F(QualitySettingsTest, SettersOfTheCurrentLevel) {
    settings->SetVSyncCount(1);
    EXPECT_EQ(0u, DisplayRequests());
    settings->SetVSyncCount(2);
    EXPECT_EQ(1u, DisplayRequests());
    // 5 goes down to 4, as in the consistency check, and adds the second request. The count is
    // still 2 at the end of the test, so none of the setters in between touches the display mode.
    settings->SetAntiAliasing(5);
    EXPECT_EQ(4, settings->GetCurrent().antiAliasing);
    EXPECT_EQ(2u, DisplayRequests());

    settings->SetLODBias(2.5f);
    EXPECT_FLOAT_EQ(2.5f, Pushed::lodBias);
    settings->SetMaximumLODLevel(12);
    EXPECT_EQ(7, settings->GetCurrent().maximumLODLevel);
    EXPECT_EQ(7, Pushed::lodMaximum);
    settings->SetBlendWeights(3);
    EXPECT_EQ(2, settings->GetCurrent().blendWeights);
    settings->SetShadowCascades(3);
    EXPECT_EQ(2, settings->GetCurrent().shadowCascades);
    settings->SetShadowProjection(-2);
    EXPECT_EQ(0, settings->GetCurrent().shadowProjection);
    settings->SetShadowDistance(-1.0f);
    EXPECT_EQ(0.0f, settings->GetCurrentShadowDistance());
    // This setter keeps a negative count as given, whereas Clamp turns -4 into 0.
    settings->SetPixelLightCount(-3);
    EXPECT_EQ(-3, settings->GetCurrent().pixelLightCount);
    EXPECT_EQ(2u, DisplayRequests());
}

TEST_F(QualitySettingsTest, StrippedLevelsRaiseTheMaximumWhilePlaying) {
    StoredNode stored = transfertest::Write(*settings, "QualitySettings");
    // While the player runs, the pushed maximum rises to the stripped level 2. Once it is set as
    // not running, applying the settings again pushes the level's own 0.
    stored.Find("m_StrippedMaximumLODLevel")->number = 2;
    Load(stored);
    EXPECT_EQ(2, settings->GetStrippedMaximumLODLevel());
    EXPECT_EQ(2, Pushed::lodMaximum);
    SetPlayerRunning(false);
    settings->ApplySettings(-1, false);
    EXPECT_EQ(0, Pushed::lodMaximum);
    // The running state is shared with other tests, so it is put back.
    SetPlayerRunning(true);
}

TEST_F(QualitySettingsTest, TransferRoundTripsWithTheStoredLayout) {
    settings->SetQualityLevel(1, false);
    StoredNode stored = transfertest::Write(*settings, "QualitySettings");
    EXPECT_EQ(5, stored.version);
    EXPECT_EQ((std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}),
              transfertest::FieldNames(stored));
    std::vector<std::string> tree = transfertest::Describe(stored);
    EXPECT_EQ("m_QualitySettings vector 2048", tree[1]);
    // A level carries its own version, 2, apart from the 5 of the settings around it. The
    // old-layout tests below change one or the other.
    EXPECT_EQ("    data QualitySetting 0 v2", tree[3]);
    EXPECT_EQ("      name string 2048", tree[4]);
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "      softVegetation bool 2049"));
    EXPECT_EQ("m_StrippedMaximumLODLevel int 0", tree.back());

    // Selecting level 1 also stored it as the preference. Without this, the copy could get its
    // index from there and the test would not show that m_CurrentQuality was read.
    Pushed::preferences.clear();
    ScopedGlobalManager<QualitySettings> copy(kQualitySettings);
    transfertest::Read(*copy, stored);
    copy->CheckConsistency();
    copy->WakeAfterLoad(0);
    EXPECT_EQ(1, copy->GetQualityLevel());
    ASSERT_EQ(6, copy->GetLevelCount());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(copy->GetLevels()[i] == QualitySettings::GetDefaultLevels()[i]) << i;
    }
}

TEST_F(QualitySettingsTest, VersionOneLevelsTurnSyncToVBLIntoAVSyncCount) {
    for (bool sync : {true, false}) {
        QualitySetting level = QualitySettings::GetDefaultLevels()[3];
        StoredNode stored = StoredLevel(level);
        // This sets the version of the level and not of the settings: the conversion belongs to
        // QualitySetting's own transfer.
        stored.version = 1;
        stored.Remove("vSyncCount");
        stored.children.push_back(StoredNode::Number("syncToVBL", "bool", sync ? 1 : 0));
        StoredNode root("Base", "QualitySettings");
        root.children.push_back(stored);
        transfertest::ReadTransfer reader(root);
        QualitySetting read;
        // Neither expected result is 2, so a read that skipped the conversion would show for both
        // values of sync.
        read.vSyncCount = 2;
        reader.Transfer(read, "data");
        EXPECT_EQ(sync ? 1 : 0, read.vSyncCount);
        EXPECT_EQ("Good", read.name);
    }
}

TEST_F(QualitySettingsTest, VersionFourTakesTheMobileDefaultAndNamesTheSixLevels) {
    StoredNode stored = transfertest::Write(*settings, "QualitySettings");
    stored.version = 4;
    stored.Remove("m_CurrentQuality");
    // The stored names are spoiled on purpose: reading version 4 has to put the six fixed names
    // back.
    for (StoredNode& level : stored.Find("m_QualitySettings")->children[0].children) {
        level.Find("name")->text = "renamed";
    }
    stored.children.push_back(StoredNode::Number("m_EditorQuality", "int", 5));
    stored.children.push_back(StoredNode::Number("m_DefaultMobileQuality", "int", 1));
    // A bare Read, without the wake that looks at the preference, so the index is the one the
    // transfer chose: the mobile default 1 and not the editor's 5.
    transfertest::Read(*settings, stored);
    EXPECT_EQ(1, settings->GetQualityLevel());
    EXPECT_EQ((std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}),
              settings->GetNames());

    // Without the mobile default its default of 2 wins over the editor's choice.
    stored.Remove("m_DefaultMobileQuality");
    transfertest::Read(*settings, stored);
    // The settings were at 1 from the read before, so 2 is neither a leftover nor the editor's 5.
    EXPECT_EQ(2, settings->GetQualityLevel());
}

TEST_F(QualitySettingsTest, VersionThreeAndTwoReadSixNamedLevelsOverTheDefaults) {
    for (int version : {3, 2}) {
        StoredNode stored("Base", "QualitySettings");
        stored.version = version;
        // In these versions a level is a direct child named after itself, not an array element.
        // Only "Beautiful" is stored, and with one field: its light count becomes 7, while its
        // shadow distance of 70 and the other five levels come from the defaults.
        StoredNode beautiful("Beautiful", "QualitySetting", QualitySetting::kMetaFlags);
        beautiful.version = 2;
        beautiful.children.push_back(StoredNode::Number("pixelLightCount", "int", 7));
        stored.children.push_back(beautiful);
        stored.children.push_back(StoredNode::Number("m_DefaultMobileQuality", "int", 4));
        transfertest::Read(*settings, stored);
        ASSERT_EQ(6, settings->GetLevelCount());
        EXPECT_EQ(4, settings->GetQualityLevel());
        EXPECT_EQ(7, settings->GetLevels()[4].pixelLightCount);
        EXPECT_FLOAT_EQ(70.0f, settings->GetLevels()[4].shadowDistance);
        EXPECT_EQ("Beautiful", settings->GetLevels()[4].name);
        // Version 2 ends with a shadow projection of 0 even in level 0, which the tree does not
        // contain, so the change covers levels that were not stored. Version 3 keeps the default
        // 1.
        EXPECT_EQ(version == 2 ? 0 : 1, settings->GetLevels()[0].shadowProjection) << version;
        EXPECT_EQ(version == 2 ? 0 : 1, settings->GetLevels()[4].shadowProjection) << version;
    }
}
