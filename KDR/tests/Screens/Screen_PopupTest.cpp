/*
 * The tests run the results popup against staged content, a private copy of the player database
 * and an offscreen GL context. A test either builds a popup directly and feeds it a property list,
 * or pushes it on the real screen stack, steps it frame by frame and reads its private state
 * through the access struct. The fixture's loader hook builds the popup and the play screen for
 * real, while the flow recorder notes the other screens opened and the messages sent, so that a
 * route can be checked without running its target. Settings, managers and the stack are global, so
 * set-up and tear-down both reset them, and loops over cases shut the stack down between popups.
 * The last tests put the popup over a real play screen, which wins a tiny level and pushes the
 * results itself.
 */
#include "Screens/Screen_Popup.h"

#include "GameSettings.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/PngFile.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Cascadoria {

// What the popup's tests read and drive of its state.
struct PopupTestAccess {
    // 0 when neither character key is given, 1 for IsBartle and 2 for IsMystery; with both present
    // IsBartle wins.
    static int kind(Screen_Popup& p) { return p.mCharacterKind; }
    static float curtainDuration(Screen_Popup& p) { return p.mCurtainDuration; }
    static int stars(Screen_Popup& p) { return p.mStars; }
    static float playTime(Screen_Popup& p) { return p.mPlayTime; }
    static float parTime(Screen_Popup& p) { return p.mParTime; }
    static int drops(Screen_Popup& p) { return p.mDrops; }
    static int challenge(Screen_Popup& p) { return p.mChallengeID; }
    static int collectible(Screen_Popup& p) { return p.mCollectibleID; }
    static bool attemptPackUnlock(Screen_Popup& p) { return p.mAttemptPackUnlock; }
    static bool hasNewStars(Screen_Popup& p) { return p.mHasNewStars; }
    static int musicGroup(Screen_Popup& p) { return p.mMusicGroup; }
    static int musicIndex(Screen_Popup& p) { return p.mMusicIndex; }
    // Without a target the size reads as zero, so a size comparison fails cleanly instead of
    // dereferencing null.
    static Vorlane::Vector2 renderTargetSize(Screen_Popup& p) {
        return p.mRenderTexture ? p.mRenderTexture->getContentSize() : Vorlane::Vector2::Zero;
    }
    static Vorlane::RenderTexture2D* renderTarget(Screen_Popup& p) { return p.mRenderTexture.get(); }
    // Stage 7 is the one in which the popup waits for the player; an exit by replay or next level
    // moves it to 8.
    static int& stage(Screen_Popup& p) { return p.mStage; }
    static float stageTime(Screen_Popup& p) { return p.mStageTime; }
    static int score(Screen_Popup& p) { return p.mScore; }
    // Handed out by reference so that the counter test can set the shown score back to 0 before
    // each target.
    static int& shownScore(Screen_Popup& p) { return p.mShownScore; }
    static void setScore(Screen_Popup& p, int score) { p.mScore = score; }
    // Runs one step of the counter without a screen update, so the steps can be counted exactly.
    static void counter(Screen_Popup& p) { p._updateScoreCounter(); }
    static bool exiting(Screen_Popup& p) { return p.mExiting; }
    static bool replay(Screen_Popup& p) { return p.mReplay; }
    static bool exitLeft(Screen_Popup& p) { return p.mExitLeft; }
    static bool likePending(Screen_Popup& p) { return p.mLikePending; }
    static int likeCount(Screen_Popup& p) { return p.mLikeCount; }
    static const std::vector<std::string>& messages(Screen_Popup& p) { return p.mMessages; }
    static Vorlane::WidgetManager& widgets(Screen_Popup& p) { return *p.mWidgetManager; }
    static unsigned int bursts(Screen_Popup& p) { return p.mBurstParticles->getNumLiveParticles(); }
    // Reads the first entry of the curtain values; the curtain checks below rest on that one
    // entry.
    static Screen_Popup::CurtainValues& curtain(Screen_Popup& p) { return p.mCurtainValues[0]; }
    static void enterCurtain(Screen_Popup& p, float d) { p._transitionEnter(d); }
    static void exitCurtain(Screen_Popup& p, float d) { p._transitionExit(d); }
    static void stepCurtain(Screen_Popup& p, float dt) { p._transitionUpdate(dt); }
    static bool curtainMoving(Screen_Popup& p) { return p._transitionIsMoving(); }
    static unsigned int ambient(Screen_Popup& p) { return p.mAmbientParticles->getNumLiveParticles(); }
    // The position is fixed because the tests look at the number of live particles, not at where
    // they are.
    static void burst(Screen_Popup& p, int count) { p._addMysteryParticles(Vorlane::Vector2(10.0f, 10.0f), count); }
    static bool drawEnabled(Screen_Popup& p) { return p.mDrawEnabled; }
    static bool updateEnabled(Screen_Popup& p) { return p.mUpdateEnabled; }
    // The writable twin of stageTime, for placing the clock in the middle of a stage instead of
    // running frames up to it.
    static float& stageTimeValue(Screen_Popup& p) { return p.mStageTime; }
    static bool& levelReady(Screen_Popup& p) { return p.mLevelReady; }
    // This and the next two return the achievement's key, or an empty string when none is earned.
    // The answer depends on the database, on GameSettings and on the loaded properties, so all
    // three have to be in place before the call.
    static std::string packCompletion(Screen_Popup& p) { return p._levelPackCompletionAchievement(); }
    static std::string threeStars(Screen_Popup& p) { return p._threeStarPackAchievement(); }
    static std::string collectibles(Screen_Popup& p) { return p._collectibleFoundAchievement(); }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::GameSettings;
using Cascadoria::PopupTestAccess;
using Cascadoria::Screen_Popup;
using Vorlane::Property;
using Vorlane::PropertyList;
using Vorlane::Vector2;

typedef PopupTestAccess PopupAccess;

const float kPopupFrame = KDRTest::FlowRecorder::kFrame;

// GameSettings is static and outlives a test, so this runs both before and after each one;
// otherwise a pack name or storyline set by one test would steer the next. An index or challenge
// ID of -1 stands for none, and the music is switched off.
void resetGameSettings() {
    GameSettings::currentStoryline = 0;
    GameSettings::currentLevelName = "LN_TEST";
    GameSettings::currentLevelPackName.clear();
    GameSettings::currentLevelPackFacebookName.clear();
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelIndex = 3;
    GameSettings::currentLevelChallengeID = -1;
    GameSettings::currentLevelIsBonus = false;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelIsMyst = false;
    GameSettings::mLevelList.clear();
    GameSettings::musicOn = false;
}

// The type of each Property counts as much as its value: times are passed as floats, as in
// Property(61.4f), and counts and flags as ints, as in Property(2).
PropertyList props(std::initializer_list<std::pair<const char*, Property>> values) {
    PropertyList list;
    for (const auto& value : values) {
        list.setValueForKey(value.first, value.second);
    }
    return list;
}

// The staged content and a copy of the shipped player database on a 1280 x 720 screen, with
// the play screen and the popup from the game's factory; every other screen is recorded.
class Screen_PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // Has to come before the platform and the base paths are set, since it deletes the
        // managers that hold them.
        freshManagers();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        // Follows setPlatform so that the file manager's tags are taken from the platform just
        // chosen.
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        Vorlane::FileManager::getInstancePtr()->addBasePath(KDRTest::buildPath("KDR_STAGED_CONTENT"), 0);
        // The tests run UPDATE statements, so they work on a copy in the temporary folder and
        // leave the built database as it was for the next test.
        std::filesystem::copy_file(KDRTest::buildPath("KDR_PLAYER_DATABASE"), dir.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(dir.file("rodur.db")));
        // Kept before it is overwritten, because the resolution is global and TearDown puts the
        // earlier value back.
        mResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        Vorlane::TextManager::loadScriptFromTSV("/Script/CD.txt", {});
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
        resetGameSettings();
        // The callback is stored because TearDown must hand the same one back to remove the
        // loader; it points at this fixture, which is gone after the test.
        mFactory = Vorlane::makeMemberCallback(this, &Screen_PopupTest::_gameScreens);
        Vorlane::ScreenManager::addScreenLoader(mFactory, 10);
    }

    // The screens go first, while the loader, the database and the managers they may still use
    // exist. The managers are replaced last, after everything that could refer to them.
    void TearDown() override {
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mFactory);
        Vorlane::DatabaseManager::closeDatabase();
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        resetGameSettings();
        freshManagers();
    }

    // Deletes the singletons so that the next access starts from a new one, without the platform,
    // base paths or curves of the test before. The texture cache is emptied too, as each test has
    // its own temporary folder and the same path may name another picture.
    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        delete Vorlane::CurveManager::getManager();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    // Pushes the popup over whatever the stack holds and runs its first frame.
    Screen_Popup& open(const PropertyList& properties) {
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_Popup, properties);
        // A push takes effect at the commit; without it the update and the lookup below would not
        // find the popup.
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kPopupFrame);
        // The cast holds while recordPopup is false. With the flag set, the screen under this name
        // comes from the recorder and is no Screen_Popup, so such tests do not call open.
        auto* popup = static_cast<Screen_Popup*>(Vorlane::ScreenManager::getScreenWithName(Cascadoria::ST_Popup));
        EXPECT_TRUE(popup);
        return *popup;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Vorlane::ScreenManager::update(kPopupFrame);
        }
    }

    // Frames until the popup waits for the player.
    static void revealAll(Screen_Popup& popup) {
        // The limit of 400 frames turns a reveal that gets stuck into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 400 && PopupAccess::stage(popup) < 7; ++i) {
            Vorlane::ScreenManager::update(kPopupFrame);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // later checks still run.
        ASSERT_EQ(PopupAccess::stage(popup), 7);
    }

    // Hands the event straight to the popup, without a touch or a hit test. Whether the widget is
    // visible or enabled plays no part, so what the tests see is the popup's own decision to act
    // or to ignore the press.
    static void press(Screen_Popup& popup, int id) { popup.handleEvent(id, Vorlane::Widget::WidgetActionRet(), nullptr); }

    // Null both when the id is unknown and when the widget is of another type; the type is checked
    // because the cast itself would not notice.
    Vorlane::Widget_Label* label(Screen_Popup& popup, int id) {
        Vorlane::Widget* widget = PopupAccess::widgets(popup).getWidget(id);
        return widget && widget->getWidgetType() == Vorlane::WT_LABEL ? static_cast<Vorlane::Widget_Label*>(widget)
                                                                      : nullptr;
    }

    // Builds a level from a text map and stores its picture and its metafile side by side under
    // the same name. With the name "short" the play screen can then open it as /Levels/short.png,
    // since the temporary folder is one of the base paths.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    TestSupport::TempDir dir;
    KDRTest::FlowRecorder flow;
    // The results pushed by the play screen, or the play screen itself, are only recorded.
    bool recordPopup = false;
    // Both flags are read at the moment a screen is asked for, so a test sets them before the
    // push.
    bool recordPlayScreen = false;

private:
    // Called for every screen name the manager wants loaded. Returning without loading leaves the
    // name to the recorder, which is how one flag is enough to swap a real screen for a recorded
    // one.
    void _gameScreens(void* data) {
        const unsigned int name = static_cast<Vorlane::ScreenLoaderParameters*>(data)->screenName;
        if ((name == Cascadoria::ST_Popup && !recordPopup) || (name == Cascadoria::ST_RodurTest && !recordPlayScreen)) {
            mLoader.screenFromName(data);
        }
    }

    Cascadoria::ScreenLoader mLoader;
    Vorlane::CallbackPtr mFactory;
    Vector2 mResolution;
};

// Absent keys give -1 for the stars, the play time and the challenge, while AttemptPackUnlock
// counts as on unless a 0 is passed. IsBartle also lengthens the curtain from 0.15 s to 0.35 s;
// IsMystery does not.
TEST_F(Screen_PopupTest, TheInputsChooseTheCharacterAndTakeTheirDefaultsWhenAbsent) {
    const struct {
        PropertyList input;
        int kind;
        float curtain;
        int stars;
        float playTime;
        int challenge;
        bool attemptUnlock;
    } cases[] = {
        {PropertyList(), 0, 0.15f, -1, -1.0f, -1, true},
        // Presence selects the character, whatever the value.
        {props({{"IsBartle", Property(0)}}), 1, 0.35f, -1, -1.0f, -1, true},
        {props({{"IsMystery", Property(0)}}), 2, 0.15f, -1, -1.0f, -1, true},
        {props({{"IsBartle", Property(1)}, {"IsMystery", Property(1)}}), 1, 0.35f, -1, -1.0f, -1, true},
        {props({{"Stars", Property(2)}, {"PlayTime", Property(61.4f)}, {"ChallengeID", Property(4)},
                {"AttemptPackUnlock", Property(0)}}),
         0, 0.15f, 2, 61.4f, 4, false},
    };
    for (const auto& c : cases) {
        // A new popup for each case, so no value loaded by the case before can pass for a default.
        // It is not on the stack, since loading the properties is all that is needed here.
        Screen_Popup popup;
        popup.loadPropertyList(c.input);
        EXPECT_EQ(PopupAccess::kind(popup), c.kind);
        EXPECT_FLOAT_EQ(PopupAccess::curtainDuration(popup), c.curtain);
        EXPECT_EQ(PopupAccess::stars(popup), c.stars);
        EXPECT_FLOAT_EQ(PopupAccess::playTime(popup), c.playTime);
        EXPECT_EQ(PopupAccess::challenge(popup), c.challenge);
        EXPECT_EQ(PopupAccess::attemptPackUnlock(popup), c.attemptUnlock);
    }
}

// Storylines 0 and 2 take their music from group 121, storyline 3 from 295, and storyline 1 gets
// none, shown as -1. Within group 121 a bonus level takes entry 2 whatever the index says; a
// secret level, or an index beyond the group such as 3, gets any of the three entries.
TEST_F(Screen_PopupTest, TheResultsMusicFollowsTheStorylineTheBonusAndTheSoundIndex) {
    Vorlane::SoundManager* sound = Vorlane::SoundManager::getInstancePtr();
    const struct {
        int storyline;
        bool bonus;
        bool secret;
        bool withIndex;
        int index;
        int group;
        int chosen;  // -1: any of the group's three
    } cases[] = {
        {0, false, false, false, 0, 121, 0},  {0, false, false, true, 1, 121, 1}, {2, true, false, true, 0, 121, 2},
        {0, false, false, true, 3, 121, -1},  {0, false, true, true, 1, 121, -1}, {3, false, false, true, 1, 295, 0},
        {1, false, false, true, 1, -1, 0},
    };
    // An empty group gives no music instead of a pick among none.
    GameSettings::currentStoryline = 0;
    {
        // Has to run before the sounds are added below: group 121 is still empty here, so even a
        // valid index leaves the music group at -1.
        Screen_Popup popup;
        popup.loadPropertyList(props({{"SoundIndex", Property(2)}}));
        EXPECT_EQ(PopupAccess::musicGroup(popup), -1);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string file = "Audio/results_" + std::to_string(i) + ".wav";
        // Very short tones are enough, since the choice depends on how many sounds the group holds
        // and not on what they play.
        dir.write(file, TestSupport::toneWavOfSeconds(0.05));
        sound->addSound(121, "/" + file, false, 1.0f, false, false, false);
    }
    for (const auto& c : cases) {
        // The trace number joins storyline and index, so 301 is storyline 3 with index 1. The
        // number 1 stands for two cases, the plain and the secret level with index 1.
        SCOPED_TRACE(c.storyline * 100 + c.index);
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelIsSecret = c.secret;
        PropertyList input;
        // The key is left out instead of being sent with a default, because its absence is itself
        // one of the cases.
        if (c.withIndex) {
            input.setValueForKey("SoundIndex", Property(c.index));
        }
        if (c.bonus) {
            input.setValueForKey("IsBonusLevel", Property(1));
        }
        Screen_Popup popup;
        popup.loadPropertyList(input);
        EXPECT_EQ(PopupAccess::musicGroup(popup), c.group);
        // Where any entry may be picked, only the range 0 to 2 can be checked; a fixed expectation
        // would fail from run to run.
        if (c.chosen >= 0) {
            EXPECT_EQ(PopupAccess::musicIndex(popup), c.chosen);
        } else {
            EXPECT_GE(PopupAccess::musicIndex(popup), 0);
            EXPECT_LT(PopupAccess::musicIndex(popup), 3);
        }
    }
}

TEST_F(Screen_PopupTest, TheRenderTargetIsHalfTheScreenAndIsRebuiltWithTheContext) {
    Screen_Popup popup;
    // Half of 1280 x 720.
    EXPECT_EQ(PopupAccess::renderTargetSize(popup), Vector2(640.0f, 360.0f));
    const Vorlane::RenderTexture2D* before = PopupAccess::renderTarget(popup);
    // Odd sides halve to 640.5 by 360.5; the expected size shows that the fraction is dropped and
    // the target keeps whole pixels.
    Vorlane::ScreenCoord::setScreenResolution(Vector2(1281.0f, 721.0f));
    popup.recreateGraphicsContext();
    // The size is the same before and after, so the pointer is what shows that a new target was
    // made.
    EXPECT_NE(PopupAccess::renderTarget(popup), before);
    EXPECT_EQ(PopupAccess::renderTargetSize(popup), Vector2(640.0f, 360.0f));
}

// The difference is cut to whole seconds: 91.0 - 61.4 = 29.6 gives 0:29, and 200 - 95 = 105 gives
// 1:45. Less than one whole second, as with 50.5 - 50.0, gives an empty text, and so does a time
// over par.
TEST_F(Screen_PopupTest, TheBonusTimeCalloutShowsTheTimeLeftUnderPar) {
    const struct {
        float play;
        float par;
        const char* text;
    } cases[] = {
        {61.4f, 91.0f, "Bonus time: 0:29"}, {10.0f, 15.0f, "Bonus time: 0:05"}, {10.0f, 130.0f, "Bonus time: 2:00"},
        {95.0f, 200.0f, "Bonus time: 1:45"}, {120.0f, 90.0f, ""},                {50.0f, 50.5f, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Screen_Popup::bonusTimeText(c.play, c.par), c.text) << c.play << " under " << c.par;
    }
}

TEST_F(Screen_PopupTest, TheRevealRunsItsStagesForTheirLengths) {
    // The stage lasts 0.15 s for each star, with the number held between 1 and 3: -1 and 0 count
    // as one star, and 7 counts as three.
    EXPECT_FLOAT_EQ(Screen_Popup::starStageDuration(-1), 0.15f);
    EXPECT_FLOAT_EQ(Screen_Popup::starStageDuration(0), 0.15f);
    EXPECT_FLOAT_EQ(Screen_Popup::starStageDuration(2), 0.30f);
    EXPECT_FLOAT_EQ(Screen_Popup::starStageDuration(3), 0.45f);
    EXPECT_FLOAT_EQ(Screen_Popup::starStageDuration(7), 0.45f);

    // Three stars and a collectible: seconds spent in each stage once the curtain has closed.
    Screen_Popup& popup = open(props({{"Stars", Property(3)}, {"PlayTime", Property(20.0f)},
                                      {"ParTime", Property(30.0f)}, {"Drops", Property(2)},
                                      {"CollectibleID", Property(1)}}));
    std::vector<int> order;
    std::vector<float> lengths;
    for (int frame = 0; frame < 400 && PopupAccess::stage(popup) < 7; ++frame) {
        // The stage is read before the update and the frame is credited to it, so the frame that
        // moves on to the next stage still counts for the one it started in.
        const int before = PopupAccess::stage(popup);
        Vorlane::ScreenManager::update(kPopupFrame);
        // An entry is added whenever the stage differs from the last one noted. A stage that came
        // back later would therefore appear twice and fail the order check, instead of being added
        // to its first visit.
        if (order.empty() || order.back() != before) {
            order.push_back(before);
            lengths.push_back(0.0f);
        }
        lengths.back() += kPopupFrame;
    }
    // The curves are read at once, so the reveal starts on the first frame.
    ASSERT_EQ(order, (std::vector<int>{1, 3, 4, 5, 6}));
    // The lengths of stages 3 to 6; the first is the star stage with three stars. The time in
    // stage 1 is not checked, hence the offset of one into lengths.
    const float expected[] = {0.45f, 1.5f, 0.25f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        // A stage can end only on a frame, so its measured length may be off by up to one frame;
        // the small addition allows for float rounding.
        EXPECT_NEAR(lengths[1 + i], expected[i], kPopupFrame + 1e-4f) << "stage " << order[1 + i];
    }
}

// A step adds 13 and stops at the target. For 290 the 22nd step shows 286 and the 23rd shows 290
// instead of 299; for 0 even the first step stays at 0.
TEST_F(Screen_PopupTest, TheCounterEndsExactlyOnItsTarget) {
    Screen_Popup& popup = open(PropertyList());
    for (int target : {0, 100, 13, 290}) {
        PopupAccess::setScore(popup, target);
        PopupAccess::shownScore(popup) = 0;
        std::vector<int> shown;
        // Forty steps could count up to 520, so the largest target is reached with steps to spare
        // and the steps after it show that the counter stays there.
        for (int i = 0; i < 40; ++i) {
            PopupAccess::counter(popup);
            shown.push_back(PopupAccess::shownScore(popup));
        }
        EXPECT_EQ(shown.front(), std::min(13, target));
        EXPECT_EQ(shown.back(), target);
        EXPECT_EQ(label(popup, 15)->getText(), std::to_string(target));
        // Checks each value against the one before it, which catches a skipped step as well as an
        // overshoot that is later corrected.
        for (size_t i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == std::min(shown[i - 1] + 13, target)) << i;
        }
    }
}

// Button 0 replays, 1 goes on, 2 leads to screen 2 and 3 to screen 13. For the button that goes
// on, a challenge ID counts before the bonus flag, and a bonus or secret level leads to a screen
// chosen by its pack.
TEST_F(Screen_PopupTest, ButtonsWaitForTheRevealAndTakeTheirRoutes) {
    const struct {
        const char* pack;
        const char* level;
        int index;
        bool bonus;
        bool secret;
        int challenge;
        int button;
        int screen;  // 0: the next-level exit; -1 the replay exit
    } cases[] = {
        {"LP_ONE", "LN_GOING_DOWN", 1, false, false, -1, 0, -1},
        {"LP_ONE", "LN_GOING_DOWN", 1, false, false, -1, 1, 0},
        {"LP_ONE", "LN_GOING_DOWN", 1, false, false, -1, 2, 2},
        {"LP_ONE", "LN_GOING_DOWN", 1, false, false, -1, 3, 13},
        // The last regular level before a locked bonus level: nothing follows, so level select.
        {"LP_ONE", "LN_SWITCH_BACK", 5, false, false, -1, 1, 2},
        // A pack that ends on a regular level goes on: the play screen ends the pack.
        {"LP_TOBBLE_PICKS", "LN_FIST_FULL_OF_NOTHING", 1, false, false, -1, 1, 0},
        {"LP_ONE", "LN_GOING_DOWN", 1, true, false, 5, 1, 23},
        {"LP_BONUS", "LN_SB3", 0, true, false, -1, 1, 15},
        {"LP_BONUS", "LN_SB1", 0, false, true, -1, 1, 3},
        {"LP_BONUS_BARTLE", "LN_B", 0, true, false, -1, 1, 23},
        {"LP_BONUS_MOON", "LN_M", 0, true, false, -1, 1, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " button " + std::to_string(c.button));
        GameSettings::currentLevelPackName = c.pack;
        GameSettings::currentLevelName = c.level;
        GameSettings::currentLevelIndex = c.index;
        GameSettings::currentLevelIsBonus = c.bonus;
        GameSettings::currentLevelIsSecret = c.secret;
        // Puts screen 3 on the stack as the screen below the popup, so that leaving has something
        // to leave from.
        flow.place(3);
        Screen_Popup& popup = open(props({{"Stars", Property(2)}, {"ChallengeID", Property(c.challenge)}}));
        // Pressed right after opening, while the stages still run; the press must have no effect,
        // not even a delayed one.
        press(popup, c.button);
        EXPECT_FALSE(PopupAccess::exiting(popup)) << "before the reveal";
        revealAll(popup);
        // Dropped so that the last recorded screen can only come from the press that follows.
        flow.opened.clear();
        press(popup, c.button);
        // Replay and next level open no screen at once: the popup marks itself as leaving and
        // enters stage 8, with exitLeft telling the two apart. The other routes are judged by the
        // screen the recorder saw last.
        if (c.screen <= 0) {
            EXPECT_TRUE(PopupAccess::exiting(popup));
            EXPECT_EQ(PopupAccess::replay(popup), c.screen == -1);
            EXPECT_EQ(PopupAccess::exitLeft(popup), c.screen == 0);
            EXPECT_EQ(PopupAccess::stage(popup), 8);
        } else {
            flow.settle();
            ASSERT_FALSE(flow.opened.empty());
            EXPECT_EQ(flow.opened.back().name, static_cast<unsigned int>(c.screen));
        }
        // Each case needs an empty stack, as open looks the popup up by its name and must not meet
        // the one of the case before.
        Vorlane::ScreenManager::shutdown();
    }
}

TEST_F(Screen_PopupTest, TheBackKeyLeavesOnceAlsoDuringTheReveal) {
    GameSettings::currentLevelPackName = "LP_ONE";
    flow.place(3);
    Screen_Popup& popup = open(props({{"Stars", Property(1)}}));
    // Both calls come before any screen change is carried out, so the popup itself has to remember
    // that it is already leaving. A second leave would show up as a second opened screen.
    popup.backKeyPressed();
    popup.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{2});
    EXPECT_EQ(flow.opened.size(), 1u);
}

TEST_F(Screen_PopupTest, ALeaveByButtonRunsOnceToo) {
    GameSettings::currentLevelPackName = "LP_ONE";
    flow.place(3);
    Screen_Popup& popup = open(props({{"Stars", Property(1)}}));
    revealAll(popup);
    flow.opened.clear();
    press(popup, 2);
    press(popup, 2);
    // The back key shares the guard with the buttons: after two presses and one back key, still a
    // single screen is opened.
    popup.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{2});
    EXPECT_EQ(flow.opened.size(), 1u);
}

TEST_F(Screen_PopupTest, TheMysteryStarConvertsAndItsBurstIsReleasedOnce) {
    GameSettings::currentStoryline = 3;
    GameSettings::currentLevelIsMyst = true;
    Screen_Popup& popup = open(props({{"IsMystery", Property(1)}, {"Stars", Property(1)}, {"StarType", Property(1)},
                                      {"MysteryStars", Property(1)}, {"TotalMysteryStars", Property(4)}}));
    revealAll(popup);
    // One more frame, because revealAll stops as soon as stage 7 is entered and the conversion is
    // checked after a frame run in that stage.
    Vorlane::ScreenManager::update(kPopupFrame);
    EXPECT_TRUE(PopupAccess::widgets(popup).getWidget(280)->isVisible());
    // The total before this level plus what it earned: 4 + 1.
    EXPECT_EQ(label(popup, 271)->getText(), "5");
    EXPECT_GE(PopupAccess::bursts(popup), 30u);
    frames(45);
    EXPECT_FALSE(PopupAccess::widgets(popup).getWidget(17)->isVisible());
    EXPECT_FALSE(PopupAccess::widgets(popup).getWidget(20)->isVisible());
    // The label has to have faded too, not just be switched off: its alpha must have fallen below
    // 32 of 255.
    EXPECT_LT(label(popup, 20)->getBGColorBlend().a, 32);
}

// The stars are widgets 250 to 259, and star 250 + k sits on the slot 230 + k. Nothing may be
// created under 260, which would be an eleventh star.
TEST_F(Screen_PopupTest, TenMysteryStarsEachTakeASlot) {
    GameSettings::currentStoryline = 3;
    Screen_Popup& popup = open(props({{"IsMystery", Property(1)}, {"Stars", Property(1)}, {"StarType", Property(2)},
                                      {"MysteryStars", Property(10)}}));
    for (int k = 0; k < 10; ++k) {
        Vorlane::Widget* star = PopupAccess::widgets(popup).getWidget(250 + k);
        ASSERT_TRUE(star) << 250 + k;
        EXPECT_EQ(star->getLocalPosition(), PopupAccess::widgets(popup).getWidget(230 + k)->getLocalPosition());
    }
    EXPECT_FALSE(PopupAccess::widgets(popup).getWidget(260));
}

TEST_F(Screen_PopupTest, TheLikeCountIsShownShortAndTheLikeRunsItsChain) {
    // From a thousand on the count gets a K, from a million an M, with one decimal that is left
    // out when it is zero: 12345 reads 12.3K, but 10000 reads 10K. For 1250000 the expected text
    // is 1.2M.
    const struct {
        int count;
        const char* text;
    } counts[] = {{0, "0"}, {950, "950"}, {12345, "12.3K"}, {10000, "10K"}, {2000000, "2M"}, {1250000, "1.2M"}};
    for (const auto& c : counts) {
        EXPECT_EQ(Screen_Popup::likeCountText(c.count), c.text) << c.count;
    }
    // Texts of the table are filled in, never used as formats.
    EXPECT_EQ(Screen_Popup::fillIn("%n%d likes %s %s", "7", 512), "%n%d likes 7 %s");
    // The limit counts the closing zero of a C string: of the 301 characters the filled text would
    // have, 127 remain at a limit of 128.
    EXPECT_EQ(Screen_Popup::fillIn(std::string(300, 'x') + "%s", "1", 128).size(), 127u);

    // Set before the popup opens, because the request for the like count, message 95, is expected
    // to have gone out by the end of its first frame.
    GameSettings::currentLevelPackFacebookName = "album";
    Screen_Popup& popup = open(PropertyList());
    // Counts over the whole test, as the recorded messages are never cleared here; the expected
    // numbers below therefore add up.
    const auto sent = [&](unsigned int id) {
        int n = 0;
        for (const auto& m : flow.messages) {
            n += m.id == id ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(sent(95), 1);
    // Stands in for the service that answers. The return value is 1 when the popup took the
    // message and 0 when it let it pass.
    const auto answer = [&](unsigned int id, PropertyList properties) {
        Vorlane::Message message(Vorlane::MC_GAME, id);
        message.mProperties = properties;
        return popup.messageRx(message);
    };
    // The user's own like is part of the number: one like that is the user's leaves 0 others, and
    // the like button goes away.
    EXPECT_EQ(answer(96, props({{"NumberLikes", Property(1)}, {"UserLikes", Property(1)}})), 1);
    EXPECT_EQ(label(popup, 501)->getText().find("You and 0 others"), 0u);
    EXPECT_FALSE(PopupAccess::widgets(popup).getWidget(500)->isVisible());
    // A like by the user together with a count of 0 must leave the count at 0 instead of taking it
    // below.
    answer(96, props({{"NumberLikes", Property(0)}, {"UserLikes", Property(1)}}));
    EXPECT_EQ(PopupAccess::likeCount(popup), 0);
    // Without its counts the answer says nothing.
    EXPECT_EQ(answer(96, PropertyList()), 0);

    revealAll(popup);
    // The chain runs over four questions and answers: 31 asks for the network and 32 answers, 68
    // asks for the login and 67 answers, 97 sends the like and 98 brings the result. Each step
    // waits for the answer before it, and likePending stays set throughout.
    press(popup, 500);
    EXPECT_TRUE(PopupAccess::likePending(popup));
    EXPECT_EQ(sent(31), 1);
    press(popup, 500);
    EXPECT_EQ(sent(31), 1) << "a like already runs";
    answer(32, props({{"IsConnected", Property(1)}}));
    EXPECT_EQ(sent(68), 1);
    answer(67, props({{"isLoggedIn", Property(1)}}));
    EXPECT_EQ(sent(97), 1);
    answer(98, PropertyList());
    EXPECT_TRUE(PopupAccess::likePending(popup)) << "a result without its flag is ignored";
    answer(98, props({{"LikeSuccessful", Property(0)}}));
    EXPECT_FALSE(PopupAccess::likePending(popup));
    EXPECT_EQ(sent(95), 2) << "the count was not known, so it is asked again";

    // A network answer or a login answer without its flag fails the like.
    for (unsigned int id : {32u, 67u}) {
        press(popup, 500);
        // The login answer matters only once the network has been confirmed, so the second round
        // has to take that step first.
        if (id == 67) {
            answer(32, props({{"IsConnected", Property(1)}}));
        }
        ASSERT_TRUE(PopupAccess::likePending(popup));
        // Cleared so that screen 12, expected after the failure, cannot be one left from the round
        // before.
        flow.opened.clear();
        answer(id, PropertyList());
        EXPECT_FALSE(PopupAccess::likePending(popup));
        flow.settle();
        ASSERT_FALSE(flow.opened.empty());
        EXPECT_EQ(flow.opened.back().name, 12u);
        // Takes that screen away again so that the popup is back on top before the next like is
        // tried.
        Vorlane::ScreenManager::popScreen();
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    // Message 12 is told apart by its ID property: 20 is the popup's own, while 6 or no ID at all
    // is left to others.
    EXPECT_EQ(answer(12, props({{"ID", Property(6)}})), 0);
    EXPECT_EQ(answer(12, props({{"ID", Property(20)}})), 1);
    EXPECT_EQ(answer(12, PropertyList()), 0);
}

TEST_F(Screen_PopupTest, TheAchievementsFollowThePacksProgress) {
    GameSettings::currentLevelPackName = "LP_ONE";
    GameSettings::currentLevelName = "LN_SIDE_STEP";
    // The whole pack is finished with three stars, then the current level is set back to nothing.
    // What the popup adds from its own result is thus the last piece, and the achievements hang on
    // it alone.
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET TimesFinished = 1, Stars = 3 WHERE PackName = ?",
                                            {Property("LP_ONE")});
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET TimesFinished = 0, Stars = 0 WHERE Name = ?",
                                            {Property("LN_SIDE_STEP")});
    Vorlane::DatabaseManager::queryDatabase("UPDATE CollectibleInfo SET Unlocked = 0");
    // The popup is returned in a unique_ptr and, used as below, lives until the end of the
    // statement that asked for it.
    const auto popupWith = [](int stars, int challenge) {
        auto* popup = new Screen_Popup();
        popup->loadPropertyList(props({{"Stars", Property(stars)}, {"ChallengeID", Property(challenge)}}));
        return std::unique_ptr<Screen_Popup>(popup);
    };
    EXPECT_EQ(PopupAccess::packCompletion(*popupWith(3, -1)), "ACH_LP_ONE");
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(3, -1)), "ACH_THREESTAR_LP_ONE");
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(2, -1)), "");
    // A challenge run counts for neither achievement, even with three stars on the last open
    // level.
    EXPECT_EQ(PopupAccess::packCompletion(*popupWith(3, 2)), "");
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(3, 2)), "");
    // The popup makes up for the current level only; a second unfinished level keeps the pack
    // incomplete.
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET TimesFinished = 0 WHERE Name = ?",
                                            {Property("LN_DEEP_DIG")});
    EXPECT_EQ(PopupAccess::packCompletion(*popupWith(3, -1)), "") << "two levels left";

    // A mystery level keeps one duck at most: its pack is complete on one a level.
    GameSettings::currentLevelPackName = "LP_MYSTERY";
    GameSettings::currentLevelName = "LN_DEEP_DIG";
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET TimesFinished = 1, Stars = 1 WHERE PackName = ?",
                                            {Property("LP_MYSTERY")});
    // Matches the pack as well as the name, since LN_DEEP_DIG is also a level of LP_ONE.
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET Stars = 0 WHERE PackName = ? AND Name = ?",
                                            {Property("LP_MYSTERY"), Property("LN_DEEP_DIG")});
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(1, -1)), "ACH_THREESTAR_LP_MYSTERY");
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(0, -1)), "");
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET Stars = 0 WHERE PackName = ? AND Name = ?",
                                            {Property("LP_MYSTERY"), Property("LN_FIRST_DIG")});
    EXPECT_EQ(PopupAccess::threeStars(*popupWith(1, -1)), "") << "another level without its duck";

    const int total = Vorlane::DatabaseManager::numResults("ID", "CollectibleInfo", "");
    // With ten or fewer collectibles the cases for 10 and for all of them would fall together or
    // could not be set up.
    ASSERT_GT(total, 10);
    const auto found = [](int count) {
        // Unlocks the first count entries by ID and locks the rest in one statement, so each case
        // sets its number outright and does not depend on the order of the cases.
        Vorlane::DatabaseManager::queryDatabase("UPDATE CollectibleInfo SET Unlocked = (ID IN (SELECT ID FROM "
                                                "CollectibleInfo ORDER BY ID LIMIT ?))",
                                                {Property(count)});
    };
    const struct {
        int found;
        const char* achievement;
    } cases[] = {{0, ""}, {1, "ACH_1_COLLECTIBLE"}, {2, ""}, {10, "ACH_10_COLLECTIBLES"}, {total, "ACH_ALL_COLLECTIBLES"}};
    // The achievement comes at exactly 1, exactly 10 and the full number; two found gives nothing,
    // although the first mark has been passed.
    for (const auto& c : cases) {
        found(c.found);
        EXPECT_EQ(PopupAccess::collectibles(*popupWith(1, -1)), c.achievement) << c.found;
    }
    // All collectibles are still unlocked from the last case, so the empty answer is due to the
    // BartleCollectible flag alone.
    auto food = std::unique_ptr<Screen_Popup>(new Screen_Popup());
    food->loadPropertyList(props({{"CollectibleID", Property(1)}, {"BartleCollectible", Property(1)}}));
    EXPECT_EQ(PopupAccess::collectibles(*food), "");
}

// Progress runs from 0, open, to 1, closed. Fifteen steps of 1/30 s make up the 0.5 s of the move,
// and the curtain must count as moving before every one of them.
TEST_F(Screen_PopupTest, ACurtainMoveRunsForItsDurationAndAnExitStartsFromTheEnd) {
    Screen_Popup popup;
    EXPECT_FALSE(PopupAccess::curtainMoving(popup));
    PopupAccess::enterCurtain(popup, 0.5f);
    EXPECT_EQ(PopupAccess::curtain(popup).mProgress, 0.0f);
    for (int step = 1; step <= 15; ++step) {
        EXPECT_TRUE(PopupAccess::curtainMoving(popup)) << step;
        PopupAccess::stepCurtain(popup, 1.0f / 30.0f);
    }
    EXPECT_FALSE(PopupAccess::curtainMoving(popup));
    EXPECT_EQ(PopupAccess::curtain(popup).mProgress, 1.0f);
    // Halfway into an entry, an exit starts from the closed end.
    PopupAccess::enterCurtain(popup, 0.5f);
    PopupAccess::stepCurtain(popup, 0.1f);
    // The entry has come to about 0.1 / 0.5 = 0.2. The exit does not carry on from there but sets
    // the progress to 1 and runs backwards, as direction -1 shows.
    PopupAccess::exitCurtain(popup, 0.5f);
    EXPECT_EQ(PopupAccess::curtain(popup).mProgress, 1.0f);
    EXPECT_EQ(PopupAccess::curtain(popup).mDirection, -1);
    // A move of no length ends on its first step.
    PopupAccess::enterCurtain(popup, 0.0f);
    PopupAccess::stepCurtain(popup, 1.0f / 30.0f);
    EXPECT_FALSE(PopupAccess::curtainMoving(popup));
    EXPECT_EQ(PopupAccess::curtain(popup).mProgress, 1.0f);
}

TEST_F(Screen_PopupTest, TheSecondCharactersPanelsRaiseDustOnlyWhenTheyMeet) {
    Screen_Popup& popup = open(props({{"IsBartle", Property(1)}, {"Stars", Property(1)}}));
    // The check stands before the update, so the frame that closes the curtain may raise the dust
    // while all frames before it may not.
    for (int i = 0; i < 100 && PopupAccess::curtainMoving(popup); ++i) {
        EXPECT_EQ(PopupAccess::ambient(popup), 0u);
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    // Twenty puffs of dust from the seam, and no ambient particles of his own afterwards.
    EXPECT_EQ(PopupAccess::ambient(popup), 20u);
    Vorlane::Widget* left = PopupAccess::widgets(popup).getWidget(70);
    Vorlane::Widget* right = PopupAccess::widgets(popup).getWidget(72);
    // Half of the 1280 wide screen: both panels have arrived at the seam.
    EXPECT_FLOAT_EQ(left->getLocalPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(right->getLocalPosition().x, 640.0f);
    frames(30);
    EXPECT_EQ(PopupAccess::ambient(popup), 0u);
    // The opening move passes the same seam in the other direction, so the dust has to depend on
    // the direction as well as on the position.
    PopupAccess::exitCurtain(popup, 0.35f);
    frames(30);
    EXPECT_EQ(PopupAccess::ambient(popup), 0u) << "opening raises none";
}

TEST_F(Screen_PopupTest, SteamRisesOnceTheStarsShowAndStopsWhenTheResultsLeave) {
    flow.place(3);
    Screen_Popup& popup = open(props({{"Stars", Property(2)}}));
    // Before stage 3, in which the stars appear, not a single particle may be alive.
    for (int i = 0; i < 400 && PopupAccess::stage(popup) < 3; ++i) {
        EXPECT_EQ(PopupAccess::ambient(popup), 0u);
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    ASSERT_GE(PopupAccess::stage(popup), 3);
    revealAll(popup);
    frames(20);
    EXPECT_GT(PopupAccess::ambient(popup), 0u);
    // The replay button makes the popup leave, which has to stop new steam but not remove the
    // particles already there.
    press(popup, 0);
    unsigned int live = PopupAccess::ambient(popup);
    for (int i = 0; i < 10; ++i) {
        Vorlane::ScreenManager::update(kPopupFrame);
        // Compared with the frame before, so even one new particle among the fading ones is caught
        // if the number rises.
        EXPECT_LE(PopupAccess::ambient(popup), live);
        live = PopupAccess::ambient(popup);
    }
    EXPECT_EQ(live, 0u) << "the particles left fade within an eighth of a second";
    // A burst of none adds nothing; a full set refuses the rest.
    PopupAccess::burst(popup, 0);
    EXPECT_EQ(PopupAccess::bursts(popup), 0u);
    PopupAccess::burst(popup, 60);
    // The set holds 50, so ten of the 60 are refused instead of replacing live ones or running
    // past the end.
    EXPECT_EQ(PopupAccess::bursts(popup), 50u);
}

TEST_F(Screen_PopupTest, TheCalloutLinesFollowOneAnotherAndTheLastStays) {
    Screen_Popup& popup = open(props({{"Stars", Property(3)}, {"PlayTime", Property(10.0f)},
                                      {"ParTime", Property(40.0f)}, {"IsHiScore", Property(1)},
                                      {"AttemptPackUnlock", Property(0)}}));
    ASSERT_EQ(PopupAccess::messages(popup), (std::vector<std::string>{"Bonus time: 0:31", "New high score!"}));
    // The callouts begin in stage 4; the single update after this loop lets the first line reach
    // its label.
    for (int i = 0; i < 400 && PopupAccess::stage(popup) < 4; ++i) {
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    ASSERT_GE(PopupAccess::stage(popup), 4);
    Vorlane::ScreenManager::update(kPopupFrame);
    EXPECT_EQ(label(popup, 26)->getText(), "Bonus time: 0:31");
    // Shown for 1.525 s in all.
    frames(46);
    EXPECT_EQ(label(popup, 26)->getText(), "Bonus time: 0:31");
    frames(3);
    EXPECT_EQ(label(popup, 26)->getText(), "New high score!");
    frames(200);
    EXPECT_EQ(label(popup, 26)->getText(), "New high score!");
    // The text alone would stay the same on a label that has faded out, so the alpha shows that
    // the line can still be read.
    EXPECT_GT(label(popup, 26)->getTextDisplayColor().a, 200);
}

TEST_F(Screen_PopupTest, AnUnlockedPackIsAnnouncedTheFirstTimeOnly) {
    // Three stars on every level of the first pack should be enough to open the second, which the
    // next statement locks again and marks as not yet announced.
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET Stars = 3 WHERE PackName = ?", {Property("LP_ONE")});
    Vorlane::DatabaseManager::queryDatabase("UPDATE LevelPackInfo SET Unlocked = 0, HasAlerted = 0 WHERE PackName = ?",
                                            {Property("LP_TWO")});
    const PropertyList input = props({{"Stars", Property(3)}, {"NewStars", Property(1)}});
    for (int visit = 0; visit < 2; ++visit) {
        // Both visits get the same input and a new popup, so the difference has to come from what
        // the first visit left in the database.
        Screen_Popup& popup = open(input);
        const std::vector<std::string>& lines = PopupAccess::messages(popup);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "A new pack is open!"), visit == 0 ? 1 : 0) << visit;
        Vorlane::ScreenManager::shutdown();
    }
}

// The captions belong to the same choices as the routes in the button test: CHALLENGES goes with
// screen 23, CREDITS with 15, MAIN_MENU with 3 and COLLECTION with 13. A bonus level of an unknown
// pack falls back to LEVELS.
TEST_F(Screen_PopupTest, TheContinueButtonNamesWhereItLeads) {
    const struct {
        const char* pack;
        const char* level;
        bool bonus;
        bool secret;
        int challenge;
        const char* key;
    } cases[] = {
        {"LP_ONE", "LN_GOING_DOWN", false, false, -1, "CONTINUE"}, {"LP_ONE", "LN_GOING_DOWN", false, false, 2, "CHALLENGES"},
        {"LP_BONUS", "LN_SB3", true, false, -1, "CREDITS"},        {"LP_BONUS", "LN_X", false, true, -1, "MAIN_MENU"},
        {"LP_BONUS_BARTLE", "LN_X", true, false, -1, "CHALLENGES"}, {"LP_BONUS_MOON", "LN_X", true, false, -1, "COLLECTION"},
        {"LP_OTHER", "LN_X", true, false, -1, "LEVELS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.level);
        GameSettings::currentLevelPackName = c.pack;
        GameSettings::currentLevelName = c.level;
        GameSettings::currentLevelIsBonus = c.bonus;
        GameSettings::currentLevelIsSecret = c.secret;
        // One frame is enough; the caption is set without waiting for the reveal.
        Screen_Popup& popup = open(props({{"ChallengeID", Property(c.challenge)}}));
        auto* next = static_cast<Vorlane::Widget_PushButton*>(PopupAccess::widgets(popup).getWidget(1));
        EXPECT_EQ(next->getDisplayText(), Vorlane::TextManager::getString(c.key));
        Vorlane::ScreenManager::shutdown();
    }
}

TEST_F(Screen_PopupTest, CoveredThePopupRestsUntilItIsOnTopAgain) {
    Screen_Popup& popup = open(props({{"IsBartle", Property(1)}, {"Stars", Property(2)}}));
    revealAll(popup);
    flow.opened.clear();
    // With the second character, button 3 opens a screen over the popup instead of replacing it,
    // so the popup stays on the stack and must be able to go on later.
    press(popup, 3);
    flow.settle();
    ASSERT_FALSE(flow.opened.empty());
    EXPECT_EQ(flow.opened.back().name, 27u) << "the food pyramid, over the popup";
    EXPECT_FALSE(PopupAccess::drawEnabled(popup));
    EXPECT_FALSE(PopupAccess::updateEnabled(popup));
    const float covered = PopupAccess::stageTime(popup);
    frames(10);
    // An exact comparison is right: a popup at rest gets no time at all, so the value is not even
    // recomputed.
    EXPECT_EQ(PopupAccess::stageTime(popup), covered);
    Vorlane::ScreenManager::popScreen();
    Vorlane::ScreenManager::commitScreenChanges();
    frames(3);
    EXPECT_TRUE(PopupAccess::drawEnabled(popup));
    EXPECT_GT(PopupAccess::stageTime(popup), covered);
}

TEST_F(Screen_PopupTest, BackOnTopOfAChallengeThePopupPlaysTheLevelAgain) {
    // The play screen the popup asks for is recorded instead of run, since only its properties and
    // the resulting stack are of interest.
    recordPlayScreen = true;
    GameSettings::currentLevelPackName = "LP_ONE";
    GameSettings::currentLevelName = "LN_GOING_DOWN";
    GameSettings::currentLevelIndex = 1;
    // The challenge is set in the global settings as well as in the popup's own properties.
    GameSettings::currentLevelChallengeID = 4;
    flow.place(3);
    Screen_Popup& popup = open(props({{"IsBartle", Property(1)}, {"Stars", Property(1)}, {"ChallengeID", Property(4)}}));
    revealAll(popup);
    press(popup, 3);
    flow.settle();
    // Screen 27 lies over the popup, 7, which lies over the screen placed at the start. Once 27 is
    // gone, the popup acts on being on top again.
    ASSERT_EQ(flow.stack(), (std::vector<unsigned int>{3, 7, 27}));
    flow.opened.clear();
    Vorlane::ScreenManager::popScreen();
    Vorlane::ScreenManager::commitScreenChanges();
    flow.settle();
    // The pack's second level by ID, through the level flow's own start.
    ASSERT_FALSE(flow.opened.empty());
    EXPECT_EQ(flow.opened.back().name, 1u);
    const std::vector<std::string>& level = flow.opened.back().properties;
    // The recorder writes a property as key=type:value, with s for text.
    EXPECT_NE(std::find(level.begin(), level.end(), "Level=s:/Levels/going_down.png"), level.end());
    // The new play screen replaces the whole stack, the popup and screen 3 included.
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{1});
}

TEST_F(Screen_PopupTest, TheMysteryStageOffsetSinksOnlyOnceTheLevelIsReady) {
    GameSettings::currentStoryline = 3;
    Screen_Popup& popup = open(props({{"IsMystery", Property(1)}, {"Stars", Property(0)}, {"CurtainOnly", Property(1)}}));
    Vorlane::Widget* stage = PopupAccess::widgets(popup).getWidget(200);
    revealAll(popup);
    const Vector2 settled = popup.getStageTranslation();
    // While the level is not ready the offset follows the stage widget one to one, so moving the
    // widget by 30 and 40 moves the offset by the same.
    stage->setLocalPosition(stage->getLocalPosition() + Vector2(30.0f, 40.0f));
    const Vector2 moved = popup.getStageTranslation();
    EXPECT_FLOAT_EQ(moved.x, settled.x + 30.0f);
    EXPECT_FLOAT_EQ(moved.y, settled.y + 40.0f);
    PopupAccess::levelReady(popup) = true;
    PopupAccess::stageTimeValue(popup) = 0.8f;
    const Vector2 sinking = popup.getStageTranslation();
    EXPECT_FLOAT_EQ(sinking.x, moved.x);
    // At 0.8 s the offset is halfway between where it was and one and a half screen heights, 1080.
    // From a y of 40, for example, it would be 40 + (1080 - 40) * 0.5 = 560; x is not touched.
    EXPECT_NEAR(sinking.y, moved.y + (1.5f * 720.0f - moved.y) * 0.5f, 1e-3f);
}

TEST_F(Screen_PopupTest, ACurtainOnlyPopupCoversTheScreenInBlackUntilItLeaves) {
    Screen_Popup& popup = open(props({{"CurtainOnly", Property(1)}}));
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    // Clears to white first, so a white pixel means that the popup drew nothing there. The
    // framebuffer, depth test and viewport are set each time because earlier drawing may have
    // changed them.
    const auto drawn = [&]() {
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDisable(GL_DEPTH_TEST);
        Vorlane::GraphicsGL::setViewport(0, 0, 64, 64);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        popup.draw(1);
        // The left edge, which the curtain, coming from the right, has not reached yet.
        return context.pixel(1, 32);
    };
    const TestSupport::HeadlessGLContext::Pixel white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    EXPECT_EQ(drawn(), black);
    popup.startExiting();
    // A move of ten seconds keeps the curtain close to its start, so the pixel at the left edge is
    // surely not covered by it.
    PopupAccess::enterCurtain(popup, 10.0f);
    EXPECT_EQ(drawn(), white);
    // Leaving does not change the duration by itself; the next update does.
    EXPECT_FLOAT_EQ(PopupAccess::curtainDuration(popup), 0.15f);
    Vorlane::ScreenManager::update(kPopupFrame);
    EXPECT_FLOAT_EQ(PopupAccess::curtainDuration(popup), 0.5f) << "a curtain-only popup opens in half a second";
    EXPECT_GE(PopupAccess::stageTime(popup), 0.25f) << "and skips the fade-out";
}

TEST_F(Screen_PopupTest, EveryCharactersResultsFindEveryPictureTheyAskFor) {
    const struct {
        int storyline;
        const char* pack;
        const char* character;
    } cases[] = {{0, "LP_ONE", nullptr}, {2, "LP_LOST_ONE", nullptr}, {1, "LP_BARTLE_ONE", "IsBartle"},
                 {3, "LP_MYSTERY", "IsMystery"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelPackName = c.pack;
        // Created before the popup opens, so that textures loaded while it is built are in the log
        // as well, and anew for each case, so that a failure is reported under its own pack.
        VorlaneTest::LogCapture log;
        // The collectibles' own pictures belong to the gallery's content and are not asked for here.
        PropertyList input = props({{"Stars", Property(1)}, {"StarType", Property(2)}, {"MysteryStars", Property(10)}});
        if (c.character) {
            input.setValueForKey(c.character, Property(1));
        }
        Screen_Popup& popup = open(input);
        revealAll(popup);
        // Runs on past the reveal so that widgets which appear only afterwards ask for their
        // pictures too.
        frames(40);
        for (int pass = 1; pass <= 2; ++pass) {
            popup.draw(pass);
        }
        for (const auto& entry : log.entries()) {
            EXPECT_EQ(entry.message.find("FAILED TO FIND TEXTURE"), std::string::npos) << entry.message;
        }
        Vorlane::ScreenManager::shutdown();
    }
}

// ---- With the play screen --------------------------------------------------------------

std::string shortMap() {
    // Draws a map of 20 by 20 characters: two rows of r above and below and two columns at each
    // side, with w in rows 2 to 5 and # in rows 6 to 17 between them. It holds no goal, which
    // winLevel depends on.
    std::string map = "map\n";
    for (int row = 0; row < 20; ++row) {
        map += row < 2 || row > 17 ? std::string(20, 'r') : "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr";
        map += "\n";
    }
    return map;
}

class PopupOverPlayScreenTest : public Screen_PopupTest {
protected:
    void SetUp() override {
        // The base comes first, as it adds the temporary folder to the file manager's paths; the
        // level is written there afterwards.
        Screen_PopupTest::SetUp();
        writeLevel("short", shortMap());
    }

    // A level without a goal counts as won at once: the play screen pushes the results.
    Cascadoria::Screen_RodurTest& winLevel() {
        // The settings name the level to the rest of the game, while the properties below say
        // which file to load. They are set before the push because the results are worked out from
        // them, and index 1 leaves a next level in the pack.
        GameSettings::currentLevelPackName = "LP_ONE";
        GameSettings::currentLevelPackIndex = 0;
        GameSettings::currentLevelName = "LN_GOING_DOWN";
        GameSettings::currentLevelIndex = 1;
        PropertyList level;
        level.setValueForKey("Level", Property("/Levels/short.png"));
        level.setValueForKey("CameraSize", Property(Vector2(16.0f, 24.0f)));
        level.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, level);
        Vorlane::ScreenManager::commitScreenChanges();
        // Ends when the popup is on the stack or, with recordPopup set, when the recorder has seen
        // it asked for. The limit keeps a level that is not won from running forever.
        for (int i = 0; i < 2000 && !popup() && flow.opened.empty(); ++i) {
            Vorlane::ScreenManager::update(kPopupFrame);
        }
        return *static_cast<Cascadoria::Screen_RodurTest*>(Vorlane::ScreenManager::getScreenWithName(1));
    }

    // The dynamic_cast gives null when there is no such screen and also when the screen under that
    // name is a recorded one.
    static Screen_Popup* popup() {
        return dynamic_cast<Screen_Popup*>(Vorlane::ScreenManager::getScreenWithName(Cascadoria::ST_Popup));
    }
};

TEST_F(PopupOverPlayScreenTest, AWonLevelShowsItsStarsAndScoreAndReplayOpensTheCurtainOnIt) {
    Cascadoria::Screen_RodurTest& play = winLevel();
    ASSERT_TRUE(popup());
    Screen_Popup& results = *popup();
    // The stars and the play time are -1 when their keys are absent, so zero or more shows that
    // the play screen did pass them.
    EXPECT_GE(PopupAccess::stars(results), 0);
    EXPECT_GE(PopupAccess::playTime(results), 0.0f);
    EXPECT_GT(PopupAccess::parTime(results), 0.0f);
    EXPECT_GE(PopupAccess::drops(results), 0);
    revealAll(results);
    EXPECT_EQ(label(results, 7)->getText(), "Stars: " + std::to_string(PopupAccess::stars(results)));
    // Gives the counter time to reach the score, as it goes on after the reveal has ended.
    frames(60);
    EXPECT_EQ(label(results, 15)->getText(), std::to_string(PopupAccess::score(results)));
    EXPECT_GT(PopupAccess::score(results), 0);

    press(results, 0);
    // The popup stays until the level has been loaded below it and the curtain has opened, then
    // takes itself off the stack.
    for (int i = 0; i < 400 && popup(); ++i) {
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    EXPECT_FALSE(popup()) << "the curtain opened on the replay and the results left";
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{1});
    EXPECT_TRUE(play.finishedLoading());

    EXPECT_EQ(GameSettings::currentLevelName, "LN_GOING_DOWN");
}

TEST_F(PopupOverPlayScreenTest, ContinueOpensTheCurtainOnTheNextLevelOfThePack) {
    Cascadoria::Screen_RodurTest& play = winLevel();
    ASSERT_TRUE(popup());
    revealAll(*popup());
    press(*popup(), 1);
    EXPECT_TRUE(PopupAccess::exitLeft(*popup()));
    for (int i = 0; i < 400 && popup(); ++i) {
        Vorlane::ScreenManager::update(kPopupFrame);
    }
    EXPECT_FALSE(popup());
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{1});
    EXPECT_TRUE(play.finishedLoading());
    // From index 1 the pack goes on to index 2. Name and index are both checked, since the two
    // have to move together.
    EXPECT_EQ(GameSettings::currentLevelName, "LN_DEEP_DIG");
    EXPECT_EQ(GameSettings::currentLevelIndex, 2);
}

TEST_F(PopupOverPlayScreenTest, EveryResultTheLevelWritesIsReadWithItsOwnType) {
    recordPopup = true;
    // The return value is not used: the call is made for the results it leaves with the recorder.
    winLevel();
    ASSERT_FALSE(flow.opened.empty());
    const KDRTest::OpenedScreen& pushed = flow.opened.back();
    ASSERT_EQ(pushed.name, 7u);
    // The type each of the popup's readers takes: text for the name key, floats for the times.
    PropertyList rebuilt;
    for (const std::string& line : pushed.properties) {
        // Takes the line apart by the length of its key. In PlayTime=f:20 the key has 8
        // characters, so the type stands at 9 and the value starts at 11, after the colon.
        const std::string key = line.substr(0, line.find('='));
        const char type = line[key.size() + 1];
        const std::string value = line.substr(key.size() + 3);
        // Keys not named here are expected to be ints, so a new text or float result has to be
        // added to this choice.
        const char wanted = key == "CollectibleName" ? 's' : (key == "PlayTime" || key == "ParTime" ? 'f' : 'i');
        EXPECT_EQ(type, wanted) << line;
        rebuilt.setValueForKey(key, type == 'f' ? Property(std::stof(value))
                                                : (type == 'i' ? Property(std::stoi(value)) : Property(value)));
    }
    // Loads the rebuilt list into a popup of its own, so writer and reader are compared without
    // the screen stack between them.
    Screen_Popup results;
    results.loadPropertyList(rebuilt);
    EXPECT_EQ(PopupAccess::stars(results), rebuilt["Stars"].asInt());
    EXPECT_FLOAT_EQ(PopupAccess::playTime(results), rebuilt["PlayTime"].asFloat());
    EXPECT_FLOAT_EQ(PopupAccess::parTime(results), rebuilt["ParTime"].asFloat());
    EXPECT_EQ(PopupAccess::drops(results), rebuilt["Drops"].asInt());
    EXPECT_GT(PopupAccess::parTime(results), 0.0f);
}

}  // namespace
