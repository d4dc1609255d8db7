/*
 * Checks that a change of quality level travels through the installed services into the player's
 * preferences and the level-of-detail manager, that the display's quality follows it, and that the
 * standard folders take their names from the player settings. The fixture installs the services
 * before it creates the quality settings and registers them as the current manager. Services,
 * preferences and managers are shared by the whole process, so TearDown puts each of them back.
 */
#include "PlatformDependent/TALO13Player/EngineServicesTALO.h"

#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/StandardFolders.h"

#include <gtest/gtest.h>

namespace {

class EngineServicesTALOTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        InstallTALOEngineServices();
        quality = CreateObjectAtRuntime<QualitySettings>();
        quality->Reset();
        SetManagerInContext(kQualitySettings, quality);
    }
    void TearDown() override {
        // The manager leaves the context before it is deleted, so the context never points at a
        // dead object.
        SetManagerInContext(kQualitySettings, nullptr);
        DeleteObjectNow(quality);
        // Default-constructed services and folder sources replace the installed ones. The saved
        // level and the two level-of-detail values are reset as well, because later tests in the
        // process would otherwise start from them.
        QualitySettings::SetServices(QualitySettingsServices());
        SetStandardFolderSources(StandardFolderSources());
        PlayerPrefs::Get().DeleteKey(QualitySettings::kPreferenceKey);
        GetLODManager().SetLODBias(1.0f);
        GetLODManager().SetMaximumLOD(0);
    }

    QualitySettings* quality = nullptr;
};

}  // namespace

// Each change is remembered in the player's preferences and reaches the level-of-detail
// manager; the display asks for the new level's samples and swap interval.
TEST_F(EngineServicesTALOTest, AQualityChangeIsRememberedAndReachesTheLevelOfDetailAndTheDisplay) {
    // Indices out of range are clamped: 99 becomes level 5 and -1 becomes level 0. Neighbouring
    // rows lead to different levels, so a value left over from the row before does not match.
    const struct {
        int index;
        int level;
        float lodBias;
        int antiAliasing;
        int vSyncCount;
    } kCases[] = {
        {1, 1, 0.4f, 0, 0},
        {99, 5, 2.0f, 2, 1},
        {-1, 0, 0.3f, 0, 0},
        {3, 3, 1.0f, 0, 1},
    };
    for (const auto& entry : kCases) {
        quality->SetQualityLevel(entry.index, false);
        // The fallback of -100 is no level, so a preference that was never written fails the check
        // instead of passing as level 0.
        EXPECT_EQ(entry.level, PlayerPrefs::Get().GetInt(QualitySettings::kPreferenceKey, -100)) << entry.index;
        EXPECT_FLOAT_EQ(entry.lodBias, GetLODManager().GetLODBias()) << entry.index;
        DisplayQuality display = CurrentDisplayQuality();
        EXPECT_EQ(entry.antiAliasing, display.antiAliasing) << entry.index;
        EXPECT_EQ(entry.vSyncCount, display.vSyncCount) << entry.index;
    }
}

// The level the preferences file remembers replaces the data's once the file is read.
TEST_F(EngineServicesTALOTest, TheRememberedLevelReplacesTheDatasWhenTheFileIsRead) {
    ASSERT_TRUE(PlayerPrefs::Get().TrySetInt(QualitySettings::kPreferenceKey, 4));
    // Writing the preference alone changes nothing; the level moves to 4 when ApplyPreferredLevel
    // reads it.
    EXPECT_EQ(QualitySettings::kGoodLevel, quality->GetQualityLevel());
    quality->ApplyPreferredLevel();
    EXPECT_EQ(4, quality->GetQualityLevel());
    EXPECT_FLOAT_EQ(1.5f, GetLODManager().GetLODBias());
    EXPECT_EQ(2, CurrentDisplayQuality().antiAliasing);
}

// The standard folders take the player settings' names and the TV's save folder.
TEST_F(EngineServicesTALOTest, TheStandardFoldersUseThePlayerSettingsNames) {
    EXPECT_EQ("", GetProductName());
    PlayerSettings* settings = CreateObjectAtRuntime<PlayerSettings>();
    settings->SetCompanyName("Tide Works");
    settings->SetProductName("Run.ner");
    SetManagerInContext(kPlayerSettings, settings);
    EXPECT_EQ("Run.ner", GetProductName());
    // The folder name turns the dot of "Run.ner" into an underscore and keeps the space in the
    // company's name, while GetProductName returns the name unaltered.
    EXPECT_EQ("Tide Works/Run_ner", GetCompanyProductFolder(false));
    SetManagerInContext(kPlayerSettings, nullptr);
    DeleteObjectNow(settings);
}
