/*
 * Runs the play screen against process-wide managers, settings and a database that SetUp puts into
 * a known state and TearDown puts back. A test first calls writeLevel, passes the same name to
 * levelProperties, hands the result to pushPlayScreen and then advances time with frames. The
 * level files and the database copy live in the test's own folder, while other content comes from
 * the staged folder. Screens are built by the flow, which is registered from construction until
 * after TearDown.
 */
#pragma once

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Support/PlayerDatabaseFixture.h"
#include "Support/ScreenFlow.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/PngFile.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace KDRTest {

// The play screen and the screens over it as the game runs them: the staged content, a copy
// of the shipped player database, a 1280 x 720 screen, levels written by the test, and a
// flow in which only the given screen types are real.
class PlayScreenFixture : public ::testing::Test {
protected:
    // A power of two, so adding frames up in floating point is exact: 32 frames make exactly one
    // second.
    static constexpr float kFrame = 1.0f / 32.0f;

    // The makers must include ST_RodurTest for pushPlayScreen to find a real play screen; an id
    // without a maker gets a recorded screen.
    explicit PlayScreenFixture(std::map<unsigned int, ScreenFlow::Maker> makers) : flow(std::move(makers)) {}

    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // Comes before the platform and base paths are set, since those live in the managers
        // deleted here.
        freshManagers();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        // Follows setPlatform, so that the tags are renewed for the platform just chosen.
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        Vorlane::FileManager::getInstancePtr()->addBasePath(buildPath("KDR_STAGED_CONTENT"), 0);
        // The test opens its own copy, so rows written during play never reach the shipped file.
        // This form of copy_file throws if the source is missing or the target already exists.
        std::filesystem::copy_file(buildPath("KDR_PLAYER_DATABASE"), dir.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(dir.file("rodur.db")));
        mResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(1280.0f, 720.0f));
        // Only remembered here, not changed: a test may switch the language, and TearDown puts
        // this one back.
        mLanguage = Vorlane::TextManager::getCurrentLanguage();
        resetGameSettings();
    }

    void TearDown() override {
        // The screens go first, while the database, fonts and managers they may still use exist;
        // the managers go last.
        Vorlane::ScreenManager::shutdown();
        Vorlane::DatabaseManager::closeDatabase();
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        Vorlane::TextManager::setCurrentLanguage(mLanguage);
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        resetGameSettings();
        freshManagers();
    }

    // Deletes the singletons so that the next request for each one starts from a new instance.
    // Pointers to them kept from before this call are invalid afterwards. The texture manager
    // itself stays and only loses its cache.
    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        delete Vorlane::CurveManager::getManager();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    // These are static and would carry over from one test to the next, so they are reset both
    // before and after each. A test that needs other values sets them after SetUp and before it
    // pushes the screen.
    static void resetGameSettings() {
        using Cascadoria::GameSettings;
        GameSettings::currentStoryline = 0;
        GameSettings::currentLevelName = "LN_TEST";
        GameSettings::currentLevelPackName.clear();
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelIndex = 3;
        GameSettings::currentLevelChallengeID = -1;
        GameSettings::currentLevelIsBonus = false;
        GameSettings::currentLevelIsSecret = false;
        GameSettings::currentLevelIsMyst = false;
        GameSettings::duckLockMode = 0;
        GameSettings::promotionSuffix.clear();
        GameSettings::greyscaleMode = false;
        GameSettings::mLevelList.clear();
    }

    // A level of the levelgen map text as "/Levels/<name>.png" with its metafile.
    void writeLevel(const std::string& name, const std::string& map) {
        // Both files are written only once the map has been built and encoded, so a bad map leaves
        // neither. A failed ASSERT leaves just this function: the calling test goes on unless it
        // checks HasFatalFailure().
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        // Built from the iterator range because PNG data contains zero bytes, at which a string
        // made from a char pointer would end.
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    // The whole level in a view 40 tall, so that no pan runs.
    static Vorlane::PropertyList levelProperties(const std::string& level) {
        // The name is the one given to writeLevel: "a" becomes "/Levels/a.png". Whether the file
        // exists isn't checked here.
        Vorlane::PropertyList properties;
        properties.setValueForKey("Level", Vorlane::Property("/Levels/" + level + ".png"));
        properties.setValueForKey("CameraSize", Vorlane::Property(Vorlane::Vector2(16.0f, 40.0f)));
        properties.setValueForKey("CameraPos", Vorlane::Property(Vorlane::Vector2(0.0f, 0.0f)));
        return properties;
    }

    // Pushes the play screen as the game does and runs one frame.
    Cascadoria::Screen_RodurTest* pushPlayScreen(const Vorlane::PropertyList& properties) {
        // The push is only a request until commitScreenChanges applies it; the update then gives
        // the screen its first frame.
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
        auto* screen = dynamic_cast<Cascadoria::Screen_RodurTest*>(
            Vorlane::ScreenManager::getScreenWithName(Cascadoria::ST_RodurTest));
        // EXPECT, as ASSERT can't be used in a function that returns a value. If the screen on the
        // stack is of another type, the cast gives null, and the caller receives that null.
        EXPECT_TRUE(screen);
        return screen;
    }

    // frames(32) advances one second; a count of zero or less does nothing.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Vorlane::ScreenManager::update(kFrame);
        }
    }

    // Declared before the flow and so destroyed after it; both are still there while TearDown
    // runs.
    TestSupport::TempDir dir;
    ScreenFlow flow;

private:
    // The resolution and language found by SetUp, kept for TearDown to restore.
    Vorlane::Vector2 mResolution;
    Vorlane::Language mLanguage = Vorlane::ENGLISH_NTSC;
};

}  // namespace KDRTest
