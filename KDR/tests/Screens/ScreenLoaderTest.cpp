#include "ScreenLoader.h"
#include "ScreenTypes.h"

#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Cascadoria;
using namespace Vorlane;

namespace {

// Every id the factory knows, and whether its screen has been built yet; a screen that is
// not built leaves the slot empty like an unknown id.
const struct {
    ScreenTypes id;
    bool built;
} kListedScreens[] = {
    {ST_RodurTest, true},
    {ST_LevelSelect, true},
    {ST_MainMenu, true},
    {ST_WorldSelect, true},
    {ST_MenuOverlay, true},
    {ST_Settings, true},
    {ST_Popup, true},
    {ST_Editor, true},
    {ST_EditorObjectSelect, true},
    {ST_EditorObjectEditor, true},
    {ST_ComicStrip, true},
    {ST_Dialogue, true},
    {ST_Collectibles, true},
    {ST_PuppetShow, true},
    {ST_Credits, true},
    {ST_AnimationTest, true},
    {ST_Achievements, true},
    {ST_AchievementsTest, true},
    {ST_PerformanceTest, true},
    {ST_FullScreenAlert, true},
    {ST_Challenges, true},
    {ST_SettingsProfile, true},
    {ST_SettingsReset, true},
    {ST_FoodPyramid, true},
    {ST_Hub, true},
    {ST_MysteryShow, true},
    {ST_GorbinDemo, true},
    {ST_GameTransition, true},
    {ST_Privacy, true},
    {ST_TermsOfService, true},
    {ST_Tutorial, true},
};

const int kUnknownIds[] = {0, 19, 20, 24, 35, 1000, -1};

GameScreen* request(ScreenLoader& loader, unsigned int id) {
    // A stale pointer in the slot must not survive a request the factory cannot serve.
    ScreenLoaderParameters parameters = {id, reinterpret_cast<GameScreen*>(0x1)};
    loader.screenFromName(&parameters);
    return parameters.result;
}

// Without content every curve a screen asks for stays waiting: a screen that goes must take
// its requests along, or the curve's arrival writes into it.
TEST(ScreenLoaderTest, ListedIdsMakeScreensNamedAfterTheirId) {
    ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    delete CurveManager::getManager();
    ScreenLoader loader;
    for (const auto& listed : kListedScreens) {
        SCOPED_TRACE(listed.id);
        std::unique_ptr<GameScreen> first(request(loader, listed.id));
        if (!listed.built) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getName(), static_cast<unsigned int>(listed.id));
        // Every request makes a fresh screen, so a type can be on the stack twice.
        std::unique_ptr<GameScreen> second(request(loader, listed.id));
        EXPECT_NE(first.get(), second.get());
        first.reset();
        second.reset();
        EXPECT_EQ(CurveManager::getManager()->getWaitingCurveRequestCount(), 0u);
    }
    delete CurveManager::getManager();
}

TEST(ScreenLoaderTest, UnknownIdsLeaveTheSlotEmpty) {
    ScreenLoader loader;
    for (int id : kUnknownIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(request(loader, static_cast<unsigned int>(id)), nullptr);
    }
}

// Through the stack, as the game registers it: each id that makes nothing is logged by
// id and dropped, and the rest of the commit still applies.
TEST(ScreenLoaderTest, TheStackLogsEachIdThatMakesNoScreen) {
    ScreenLoader loader;
    CallbackPtr callback = makeMemberCallback(&loader, &ScreenLoader::screenFromName);
    ScreenManager::addScreenLoader(callback, 50);
    VorlaneTest::LogCapture log;
    for (int id : kUnknownIds) {
        ScreenManager::pushScreen(static_cast<unsigned int>(id));
    }
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.03125f);
    for (int id : kUnknownIds) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(log.contains("ERROR loading screen with name [" + std::to_string(id) +
                                 "], loader returned NULL."));
    }
    EXPECT_EQ(ScreenManager::getScreenCount(), 0u);
    ScreenManager::shutdown();
    ScreenManager::removeScreenLoader(callback);
    SoundManager::teardown();
}

}  // namespace
