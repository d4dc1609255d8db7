/*
 * Runs the play screen on small levels, a copy of the player database and a headless GL context,
 * and checks its loading, camera, HUD, saving, replays, wins and losses. Levels are drawn as text
 * maps, which writeLevel turns into an image and a metafile for the file manager to find. push
 * opens the screen through the screen manager; the tests then run frames, send touches or call the
 * screen directly. They compare its state, read through PlayScreenTestAccess, and the messages and
 * screens recorded by flow. Settings and managers are shared by the process, so the fixture resets
 * them around each test.
 */
#include "Screens/Screen_RodurTest.h"

#include "GameSettings.h"
#include "GameState.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"
#include "Support/WorldTestAccess.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/PngFile.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Graphics/Textures/TextureSettings.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Cascadoria {

// What the play screen's tests read and set of its state.
struct PlayScreenTestAccess {
    // The accessors only forward to the screen's members. Those that return a value or a const
    // reference are for checking; those that return a plain reference let a test write the member,
    // as setPending does to fake the results of a play.
    static World* world(Screen_RodurTest& s) { return s.mWorld; }
    static Vorlane::Camera& camera(Screen_RodurTest& s) { return *s.mCamera; }
    static Vorlane::CameraController& controller(Screen_RodurTest& s) { return *s.mCameraController; }
    static Vorlane::WidgetManager& widgets(Screen_RodurTest& s) { return *s.mWidgetManager; }
    static Vorlane::Widget_Slider* slider(Screen_RodurTest& s) { return s.mZoomSlider; }
    static Vorlane::Sprite* tiltPrompt(Screen_RodurTest& s) { return s.mTiltPromptSprite; }
    static const Vorlane::Vector2& homeSize(Screen_RodurTest& s) { return s.mCameraHomeSize; }
    static const Vorlane::Vector2& homePos(Screen_RodurTest& s) { return s.mCameraHomePos; }
    static const std::string& levelFile(Screen_RodurTest& s) { return s.mLevelFile; }
    static int playMode(Screen_RodurTest& s) { return s.mPlayMode; }
    static bool platinumRun(Screen_RodurTest& s) { return s.mPlatinumRun; }
    static bool cameFromEditor(Screen_RodurTest& s) { return s.mCameFromEditor; }
    static bool skipIntro(Screen_RodurTest& s) { return s.mSkipIntro; }
    static bool performanceTest(Screen_RodurTest& s) { return s.mPerformanceTest; }
    static const std::string& requirements(Screen_RodurTest& s) { return s.mLevelRequirements; }
    static int challenge(Screen_RodurTest& s) { return s.mChallengeAvailable; }
    static int mysteryChallenge(Screen_RodurTest& s) { return s.mMysteryChallengeAvailable; }
    static bool levelPartLoaded(Screen_RodurTest& s) { return s.mLevelPartLoaded; }
    static bool widgetsLoaded(Screen_RodurTest& s) { return s.mWidgetsLoaded; }
    static bool levelReady(Screen_RodurTest& s) { return s.mLevelReady; }
    static bool sliderActive(Screen_RodurTest& s) { return s.mSliderActive; }
    static bool bonusLevel(Screen_RodurTest& s) { return s.mIsBonusLevel; }
    static bool mysteryLevel(Screen_RodurTest& s) { return s.mIsMysteryLevel; }
    static bool countdown(Screen_RodurTest& s) { return s.mBonusCountdownActive; }
    static int bonusTime(Screen_RodurTest& s) { return s.mBonusTimeLimit; }
    static bool showTopEdge(Screen_RodurTest& s) { return s.mShowTopEdge; }
    static bool showBottomEdge(Screen_RodurTest& s) { return s.mShowBottomEdge; }
    static bool heavyIntro(Screen_RodurTest& s) { return s.mHeavyIntro; }
    static float heavyIntroSpeed(Screen_RodurTest& s) { return s.mHeavyIntroGameSpeed; }
    static float& hintTimer(Screen_RodurTest& s) { return s.mHintTimer; }
    static bool zoomHintDone(Screen_RodurTest& s) { return s.mZoomHintDone; }
    static float zoomHintWait(Screen_RodurTest& s) { return s.mZoomHintWait; }
    static float titleTimer(Screen_RodurTest& s) { return s.mTitleTimer; }
    static float collectibleFlyTimer(Screen_RodurTest& s) { return s.mCollectibleFlyTimer; }
    static float musicFadeTime(Screen_RodurTest& s) { return s.mMusicFadeTime; }
    static float collectibleBounceTimer(Screen_RodurTest& s) { return s.mCollectibleBounceTimer; }
    static int& attempts(Screen_RodurTest& s) { return s.mAttemptNumber; }
    static bool& longTitle(Screen_RodurTest& s) { return s.mLongTitle; }
    // The same member as platinumRun reads, but by reference so that a test can set it. It holds
    // the flag given to the screen; isPlatinumRun also looks at the storyline and can be true
    // while the flag is false.
    static bool& platinumFlag(Screen_RodurTest& s) { return s.mPlatinumRun; }
    static int& playModeValue(Screen_RodurTest& s) { return s.mPlayMode; }
    static int& finished(Screen_RodurTest& s) { return s.mSessionTimesFinished; }
    static int& retried(Screen_RodurTest& s) { return s.mSessionTimesRetried; }
    static int& maxDucks(Screen_RodurTest& s) { return s.mMaxDucksSaved; }
    static int& ducksSaved(Screen_RodurTest& s) { return s.mDucksSaved; }
    static int& duckType(Screen_RodurTest& s) { return s.mCurrentDuckType; }
    static int& bestScore(Screen_RodurTest& s) { return s.mBestScore; }
    static float& totalPlayTime(Screen_RodurTest& s) { return s.mTotalPlayTime; }
    static int& foundCollectible(Screen_RodurTest& s) { return s.mFoundCollectibleId; }
    static void buildUI(Screen_RodurTest& s) { s._buildUI(); }
    static float& accumulator(Screen_RodurTest& s) { return s.mPhysicsAccumulator; }
    static float& gameSpeed(Screen_RodurTest& s) { return s.mGameSpeed; }
    static bool transition(Screen_RodurTest& s) { return s.mTransition != nullptr; }
    static bool packEndPending(Screen_RodurTest& s) { return s.mPackEndPending; }
    static float bonusClock(Screen_RodurTest& s) { return s.mBonusClock; }
    static bool paused(Screen_RodurTest& s) { return s.mPaused; }
    static void setSliderActive(Screen_RodurTest& s, bool active) { s.mSliderActive = active; }
    // The view as the frame update measures it, then kept inside the level.
    static void clip(Screen_RodurTest& s) {
        // The bounds are measured anew at each call because the tests move the camera directly.
        // Without this the clip would judge the view by where the camera was before.
        const Vorlane::Vector2 half = s.mCamera->getSize() / 2.0f;
        s.mViewBounds = Vorlane::AABB(s.mCamera->getPosition() - half, s.mCamera->getPosition() + half);
        s._clipCameraToWorld();
    }
    static int relaunchFrames(Screen_RodurTest& s) { return s.mRelaunchFrames; }
    static bool bonusExitRequested(Screen_RodurTest& s) { return s.mBonusExitRequested; }
    static bool collectibleIsNew(Screen_RodurTest& s) { return s.mCollectibleIsNew; }
    static bool collectibleSighted(Screen_RodurTest& s) { return s.mCollectibleSighted; }
    // The callback takes an untyped pointer, so the argument must be exactly this parameter
    // struct.
    static void collectibleFound(Screen_RodurTest& s, Cascadoria::World::CollectibleCallbackParameters& p) {
        s._collectibleCallback(&p);
    }
    // The callback receives the address of the parameter itself, a bool that exists only until
    // this call returns.
    static void bomb(Screen_RodurTest& s, bool large) { s._bombCallback(&large); }
    static const std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& emptyDucks(Screen_RodurTest& s) {
        return s.mHudDuckEmptyTextures;
    }
    static const std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& filledDucks(Screen_RodurTest& s) {
        return s.mHudDuckFilledTextures;
    }
    static const std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& deadDucks(Screen_RodurTest& s) {
        return s.mHudDuckDeadTextures;
    }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::GameSettings;
using Cascadoria::PlayScreenTestAccess;
using Cascadoria::Screen_RodurTest;
using Vorlane::PropertyList;
using Vorlane::Vector2;

typedef PlayScreenTestAccess RodurTestAccess;

// A power of two, so the time of several frames adds up without rounding.
const float kRodurTestFrame = 1.0f / 32.0f;
// The log text in front of a texture path; missingTextures takes what follows it as the path.
const char* const kMissingTexture = "FAILED TO FIND TEXTURE: ";

// Holds back every read under a folder until released, as a loader that answers later would;
// notes every name asked for.
class HeldReads : public Vorlane::FileManager::FileHandler {
public:
    // The folder is compared as a plain prefix. With "/Levels/", a read of "/Levels/tall.png" is
    // held while "/Data/SN_Game.xml" is passed on at once.
    explicit HeldReads(std::string folder) : mFolder(std::move(folder)) {}
    // Existence questions are answered with a failure straight away and are neither held nor
    // noted, so requested lists reads only.
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& data) override {
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, data);
    }
    // The name is noted before it is decided whether to hold the read, so requested shows held and
    // passed reads in the order they were asked for.
    void readFile(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& data) override {
        requested.push_back(name);
        // This handler owns no files. Reporting a failure with itself as the handler lets the
        // manager carry on with its other sources, which is how a released level still loads.
        if (!hold || name.compare(0, mFolder.size(), mFolder) != 0) {
            Vorlane::FileManager::getInstancePtr()->_readFail(name, this, callback, data);
            return;
        }
        mHeld.push_back({name, callback, data});
    }
    std::string getName() override { return "HELD"; }
    // Answering a read can make the loader ask for more. Clearing hold first lets those reads
    // through, and swapping the list out keeps the loop from walking a vector that might grow
    // under it.
    void releaseAll() {
        hold = false;
        std::vector<Held> held;
        held.swap(mHeld);
        for (Held& read : held) {
            Vorlane::FileManager::getInstancePtr()->_readFail(read.name, this, read.callback, read.data);
        }
    }
    bool asked(const std::string& prefix) const {
        return std::any_of(requested.begin(), requested.end(),
                           [&](const std::string& name) { return name.compare(0, prefix.size(), prefix) == 0; });
    }

    bool hold = true;
    std::vector<std::string> requested;

private:
    struct Held {
        std::string name;
        Vorlane::CallbackPtr callback;
        PropertyList data;
    };
    std::string mFolder;
    std::vector<Held> mHeld;
};

// These settings are static and outlive a test. The values describe a level that belongs to no
// pack and is no challenge: the pack name is empty, and pack index and challenge are -1. Tests
// that need a pack call playLevel afterwards.
void resetRodurTestSettings() {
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

// With a view 24 tall: a short level (it fits the view: no pan, no slider; without a goal it
// counts as won at once) and a tall one (the slider drives the camera), each 16 wide with a
// pool over dirt; the tall one has the character's room and its goal.
std::string rodurTestShortMap() {
    std::string map = "map\n";
    // Twenty rows of twenty cells: rows 0, 1, 18 and 19 are rock, rows 2 to 5 water and rows 6 to
    // 17 dirt, the last two kinds between rock walls two cells thick. Each row takes 21 characters
    // with its line break, a length the duck slot test uses to cut off the last row.
    for (int row = 0; row < 20; ++row) {
        map += row < 2 || row > 17 ? std::string(20, 'r') : "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr";
        map += "\n";
    }
    return map;
}

std::string tallMap() {
    // The goal pipe D feeds the character, so the level is neither won nor lost by itself.
    std::string map = "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT\nmap\n";
    // Ninety rows of twenty cells. The room fills rows 40 to 43, columns 6 to 13, and the goal
    // pipe sits in row 60, column 9. Rows of any other length would put the pipe or the walls out
    // of line.
    for (int row = 0; row < 90; ++row) {
        if (row < 2 || row > 87) {
            map += std::string(20, 'r') + "\n";
        } else if (row >= 40 && row < 44) {
            map += "rr####@@@@@@@@####rr\n";
        } else if (row == 60) {
            map += "rr#######D########rr\n";
        } else {
            map += "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr\n";
        }
    }
    return map;
}

// Gives a test its own folder for levels and database next to the staged game content, with the
// play screen as the only screen that is really built. The two levels most tests need, short and
// tall, are written for each test.
class Screen_RodurTestTest : public ::testing::Test {
protected:
    // The order matters. The GL context comes before anything that may load a texture, the
    // managers are replaced before platform and base paths are set on them, and the platform is
    // chosen before the file manager updates its tags from it. The database is opened on a copy,
    // so saving in a test never changes the one it was copied from.
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        freshManagers();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        content = KDRTest::buildPath("KDR_STAGED_CONTENT");
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
        const std::string database = KDRTest::buildPath("KDR_PLAYER_DATABASE");
        std::filesystem::copy_file(database, dir.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(dir.file("rodur.db")));
        mResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        resetRodurTestSettings();
        mFactory = Vorlane::makeMemberCallback(this, &Screen_RodurTestTest::_playScreenOnly);
        Vorlane::ScreenManager::addScreenLoader(mFactory, 10);
        writeLevel("short", rodurTestShortMap());
        writeLevel("tall", tallMap());
    }

    // The screens are shut down first, while the loader, the database and the managers they may
    // use still exist. The loader callback is bound to this fixture, so it has to be removed
    // before the fixture is destroyed.
    void TearDown() override {
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mFactory);
        Vorlane::DatabaseManager::closeDatabase();
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        resetRodurTestSettings();
        freshManagers();
    }

    // Singletons keep base paths, platform and loaded characters from one test to the next. After
    // the deletes, the next getInstancePtr starts a new instance; the cleared cache makes textures
    // load again.
    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    // Image and metafile share the level's name, so "tall" becomes Levels/tall.png and
    // Levels/tall.xml. Lines in front of "map" in the text describe objects and level properties.
    // A failed assertion returns from this function only; the test fails but its next statement
    // still runs.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    // Of the camera size only the height is kept by the screen, which works the width out from the
    // screen's aspect: 24 * 1280 / 720 gives a view 42.67 wide, not 16.
    static PropertyList levelProperties(const std::string& level) {
        PropertyList properties;
        properties.setValueForKey("Level", Vorlane::Property("/Levels/" + level + ".png"));
        properties.setValueForKey("CameraSize", Vorlane::Property(Vector2(16.0f, 24.0f)));
        properties.setValueForKey("CameraPos", Vorlane::Property(Vector2(0.0f, 0.0f)));
        return properties;
    }

    // Pushes the play screen as the game does and runs one frame.
    Screen_RodurTest& push(const PropertyList& properties) {
        // The commit applies the push and the update runs the first frame, in which timers such as
        // the title card already advance by 1/32 s. The reference stays usable through replays and
        // next levels, which reload inside the same screen object, but not after the screen
        // manager is shut down.
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kRodurTestFrame);
        auto* screen = static_cast<Screen_RodurTest*>(Vorlane::ScreenManager::getScreenWithName(1));
        EXPECT_TRUE(screen);
        return *screen;
    }

    // Counts the messages with id 39, of which the screen sends one for each finished load: one
    // after a push, two after a replay.
    int readyMessages() const {
        return static_cast<int>(std::count_if(flow.messages.begin(), flow.messages.end(),
                                              [](const KDRTest::SentMessage& m) { return m.id == 39; }));
    }

    // A set, so a texture that is asked for many times is listed once. The log is read from the
    // start, or from the last clear, so a test that looks at one level clears it first.
    std::set<std::string> missingTextures() const {
        std::set<std::string> paths;
        for (const auto& entry : log.entries()) {
            const size_t at = entry.message.find(kMissingTexture);
            if (at != std::string::npos) {
                std::string path = entry.message.substr(at + std::string(kMissingTexture).size());
                // Cuts the line break off the end. If nothing but line breaks is left, npos + 1
                // wraps to 0 and the path becomes empty.
                path.erase(path.find_last_not_of("\r\n") + 1);
                paths.insert(path);
            }
        }
        return paths;
    }

    TestSupport::TempDir dir;
    std::string content;
    KDRTest::FlowRecorder flow;
    VorlaneTest::LogCapture log;

private:
    // Only the play screen from the factory: the screens it opens stay recorded.
    void _playScreenOnly(void* data) {
        // Requests for another screen return without building one, which leaves them to the
        // recorder in flow.
        if (static_cast<Vorlane::ScreenLoaderParameters*>(data)->screenName == Cascadoria::ST_RodurTest) {
            mLoader.screenFromName(data);
        }
    }

    Cascadoria::ScreenLoader mLoader;
    Vorlane::CallbackPtr mFactory;
    Vector2 mResolution;
};

TEST_F(Screen_RodurTestTest, ALevelFinishesLoadingInEitherOrderWithTheFinalStepRunOnce) {
    // Level first: the file system answers at once, before the layout is asked for.
    Screen_RodurTest& first = push(levelProperties("tall"));
    EXPECT_TRUE(first.finishedLoading());
    EXPECT_EQ(readyMessages(), 1);
    // The results are copied here because first is gone after the shutdown below; they are the
    // yardstick for the second load.
    const Vector2 homeFirst = RodurTestAccess::homePos(first);
    const Vector2 sizeFirst = RodurTestAccess::homeSize(first);
    const bool sliderFirst = RodurTestAccess::sliderActive(first);
    Vorlane::ScreenManager::shutdown();
    flow.messages.clear();

    // Layout first: the level's reads wait until the layout has been built.
    HeldReads levels("/Levels/");
    // The handler is in place before the push, so the level's very first read is already caught.
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &levels);
    Screen_RodurTest& second = push(levelProperties("tall"));
    EXPECT_TRUE(RodurTestAccess::widgetsLoaded(second));
    EXPECT_FALSE(RodurTestAccess::levelPartLoaded(second));
    EXPECT_FALSE(second.finishedLoading());
    EXPECT_EQ(readyMessages(), 0);
    // The held reads are answered within this call, and the level finishes loading without another
    // frame.
    levels.releaseAll();
    EXPECT_TRUE(second.finishedLoading());
    EXPECT_EQ(readyMessages(), 1);
    EXPECT_EQ(RodurTestAccess::homePos(second), homeFirst);
    EXPECT_EQ(RodurTestAccess::homeSize(second), sizeFirst);
    EXPECT_EQ(RodurTestAccess::sliderActive(second), sliderFirst);
    // Guards the comparison above: two screens that both left the slider inactive would be equal
    // too.
    EXPECT_TRUE(sliderFirst);
    // One more frame shows that the final step does not run again once both parts are there.
    Vorlane::ScreenManager::update(kRodurTestFrame);
    EXPECT_EQ(readyMessages(), 1);
    // The handler lives on this function's stack, so the manager must let go of it before the
    // function returns.
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&levels);
}

// Without a challenge, -1, the storyline decides: 0 and 2 take the plain layout, 1 the Bartle one
// and 3 the mystery one. With a challenge its kind decides instead: the mystery layout in
// storyline 0 if the level is marked as mystery, the Bartle layout if it is not, even in storyline
// 3. Storyline 1 keeps the Bartle layout for a mystery challenge as well.
TEST_F(Screen_RodurTestTest, TheLayoutFollowsTheStorylineAndTheChallengeKind) {
    const struct {
        int storyline;
        int challenge;
        bool mystery;
        const char* layout;
    } cases[] = {
        {0, -1, false, "/Data/SN_Game.xml"},        {2, -1, false, "/Data/SN_Game.xml"},
        {1, -1, false, "/Data/SN_Game_Bartle.xml"}, {1, 3, true, "/Data/SN_Game_Bartle.xml"},
        {0, 0, false, "/Data/SN_Game_Bartle.xml"},  {0, 0, true, "/Data/SN_Game_Mystery.xml"},
        {3, -1, false, "/Data/SN_Game_Mystery.xml"}, {3, 2, false, "/Data/SN_Game_Bartle.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout + std::string(" storyline ") + std::to_string(c.storyline));
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelChallengeID = c.challenge;
        GameSettings::currentLevelIsMyst = c.mystery;
        // No file asked for here starts with this folder, so nothing is held and the handler
        // serves only to note the names.
        HeldReads reads("/nothing/");
        Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &reads);
        {
            Screen_RodurTest screen;
            RodurTestAccess::buildUI(screen);
            EXPECT_TRUE(RodurTestAccess::widgetsLoaded(screen));
        }
        Vorlane::FileManager::getInstancePtr()->removeFileHandler(&reads);
        std::vector<std::string> layouts;
        // The file manager may try variants of a name, marked with a hyphen. Leaving them out
        // makes the first entry the name the screen itself asked for; the nine characters compared
        // are the length of "/Data/SN_".
        for (const std::string& name : reads.requested) {
            if (name.compare(0, 9, "/Data/SN_") == 0 && name.find("-") == std::string::npos) {
                layouts.push_back(name);
            }
        }
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(layouts.front(), c.layout);
    }
}

// The screens here are built without the screen manager and get their properties directly. That is
// enough for the level part to load, since its files are answered at once.
TEST_F(Screen_RodurTestTest, ThePropertiesSetUpTheScreenAsTheyAreGiven) {
    // Starts from the properties of the short level and lets the entries replace or extend them,
    // as the camera size further down does.
    const auto with = [](std::initializer_list<std::pair<const char*, Vorlane::Property>> entries) {
        PropertyList properties = levelProperties("short");
        for (const auto& entry : entries) {
            properties.setValueForKey(entry.first, entry.second);
        }
        return properties;
    };
    struct Case {
        const char* name;
        PropertyList properties;
        int playMode;
        bool platinum;
        bool editor;
    };
    // The keys are not read alike. JustWatching stops the play only when it is 1, since 2 leaves
    // the mode at 1. PlatinumRun counts when it is not 0, so -1 turns it on. For CameFromEditor
    // being there is enough: even the value 0 sets the flag.
    const Case cases[] = {
        {"defaults", with({}), 1, false, false},
        {"watching 1", with({{"JustWatching", Vorlane::Property(1)}}), 0, false, false},
        {"watching 2", with({{"JustWatching", Vorlane::Property(2)}}), 1, false, false},
        {"platinum -1", with({{"PlatinumRun", Vorlane::Property(-1)}}), 1, true, false},
        {"platinum 0", with({{"PlatinumRun", Vorlane::Property(0)}}), 1, false, false},
        {"editor 0", with({{"CameFromEditor", Vorlane::Property(0)}}), 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen_RodurTest screen;
        screen.loadPropertyList(c.properties);
        EXPECT_EQ(RodurTestAccess::playMode(screen), c.playMode);
        EXPECT_EQ(RodurTestAccess::platinumRun(screen), c.platinum);
        EXPECT_EQ(RodurTestAccess::cameFromEditor(screen), c.editor);
        EXPECT_EQ(RodurTestAccess::levelFile(screen), "/Levels/short.png");
        EXPECT_TRUE(RodurTestAccess::levelPartLoaded(screen));
        EXPECT_EQ(RodurTestAccess::attempts(screen), 1);
    }

    // The given width is replaced by the screen's aspect times the height.
    PropertyList sized = with({{"CameraSize", Vorlane::Property(Vector2(10.0f, 30.0f))},
                               {"CameraPos", Vorlane::Property(Vector2(5.0f, 7.0f))},
                               {"SkipIntro", Vorlane::Property(1)},
                               {"PerformanceTest", Vorlane::Property(1)},
                               {"LevelRequirements", Vorlane::Property("nodig")},
                               {"ChallengeAvailable", Vorlane::Property(4)},
                               {"ChallengeMsytAvailable", Vorlane::Property(6)}});
    Screen_RodurTest screen;
    screen.loadPropertyList(sized);
    // 30 * 1280 / 720 = 53.333; the 10 that was given as the width plays no part.
    EXPECT_NEAR(RodurTestAccess::homeSize(screen).x, 53.333f, 1e-3f);
    EXPECT_FLOAT_EQ(RodurTestAccess::homeSize(screen).y, 30.0f);
    EXPECT_EQ(RodurTestAccess::camera(screen).getSize(), RodurTestAccess::homeSize(screen));
    EXPECT_EQ(RodurTestAccess::homePos(screen), Vector2(5.0f, 7.0f));
    EXPECT_TRUE(RodurTestAccess::skipIntro(screen));
    EXPECT_TRUE(RodurTestAccess::performanceTest(screen));
    EXPECT_EQ(RodurTestAccess::requirements(screen), "nodig");
    EXPECT_EQ(RodurTestAccess::challenge(screen), 4);
    EXPECT_EQ(RodurTestAccess::mysteryChallenge(screen), 6);

    // Without a level the screen plays the test level.
    Screen_RodurTest fallback;
    PropertyList none;
    fallback.loadPropertyList(none);
    EXPECT_EQ(RodurTestAccess::levelFile(fallback), "/Levels/test.png");
}

// The plain level gives no property and shows the defaults: no bonus, a time of 10, only the
// bottom edge, no heavy intro and a speed of 1. The bonus level leaves its timer out and still
// gets 10, and the timed one replaces that by 25. For these three levels the countdown is on
// exactly when the level is a bonus level.
TEST_F(Screen_RodurTestTest, TheLevelPropertiesTakeTheirDefaultsWhenAbsent) {
    writeLevel("plain", rodurTestShortMap());
    writeLevel("bonus", "level BonusLevel 1\nlevel ShowTopEdge 1\nlevel ShowBottomEdge 0\nlevel HeavyIntro 1\n"
                        "level HeavyIntroGameSpeed 0.25\n" + rodurTestShortMap());
    writeLevel("timed", "level BonusLevel 1\nlevel BonusTimer 25\n" + rodurTestShortMap());
    const struct {
        const char* level;
        bool bonus;
        int bonusTime;
        bool top;
        bool bottom;
        bool heavy;
        float heavySpeed;
    } cases[] = {
        {"plain", false, 10, false, true, false, 1.0f},
        {"bonus", true, 10, true, false, true, 0.25f},
        {"timed", true, 25, false, true, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Screen_RodurTest& screen = push(levelProperties(c.level));
        EXPECT_EQ(RodurTestAccess::bonusLevel(screen), c.bonus);
        EXPECT_EQ(RodurTestAccess::bonusTime(screen), c.bonusTime);
        EXPECT_EQ(RodurTestAccess::showTopEdge(screen), c.top);
        EXPECT_EQ(RodurTestAccess::showBottomEdge(screen), c.bottom);
        EXPECT_EQ(RodurTestAccess::heavyIntro(screen), c.heavy);
        EXPECT_FLOAT_EQ(RodurTestAccess::heavyIntroSpeed(screen), c.heavySpeed);
        EXPECT_EQ(RodurTestAccess::countdown(screen), c.bonus);
        Vorlane::ScreenManager::shutdown();
    }
}

// The level is marked as bonus and mystery at once. Both flags are kept, but the mystery mark wins
// where the countdown is concerned.
TEST_F(Screen_RodurTestTest, AMysteryLevelHasNoCountdownAndItsTouchesDig) {
    writeLevel("mystery", "level BonusLevel 1\nlevel MysteryLevel 1\n" + rodurTestShortMap());
    Screen_RodurTest& screen = push(levelProperties("mystery"));
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_TRUE(RodurTestAccess::mysteryLevel(screen));
    EXPECT_TRUE(RodurTestAccess::bonusLevel(screen));
    EXPECT_FALSE(RodurTestAccess::countdown(screen));
    EXPECT_FALSE(RodurTestAccess::tiltPrompt(screen));

    // A dirt cell under the pointer is dug on the next frames.
    Cascadoria::World& world = *RodurTestAccess::world(screen);
    const Vorlane::AABB bounds = world.getBounds();
    // The middle of the width and two fifths of the height from the bottom, which falls among the
    // dirt rows of the short map. The material is asserted before the touch, since digging where
    // there is already air would prove nothing.
    const Vector2 target(bounds.min.x + bounds.getSize().x * 0.5f, bounds.min.y + bounds.getSize().y * 0.4f);
    const Vector2 pixel = screen._worldToScreen(target);
    ASSERT_EQ(world.getMaterialForPosition(target), CascadoriaConstants::MT_Dirt);
    // Touches are given to the screen manager as fractions of the screen, hence the division of
    // the pixel by the resolution. Going through the manager tests the same path a real touch
    // takes.
    Vorlane::ScreenManager::touchDown(0, Vector2(pixel.x / 1280.0f, pixel.y / 720.0f));
    for (int frame = 0; frame < 3; ++frame) {
        Vorlane::ScreenManager::update(kRodurTestFrame);
    }
    Vorlane::ScreenManager::touchUp(0, Vector2(pixel.x / 1280.0f, pixel.y / 720.0f));
    Vorlane::ScreenManager::update(kRodurTestFrame);
    Vorlane::ScreenManager::update(kRodurTestFrame);
    EXPECT_EQ(world.getMaterialForPosition(target), CascadoriaConstants::MT_Empty);
}

TEST_F(Screen_RodurTestTest, ScreenAndWorldCoordinatesAreInverses) {
    Screen_RodurTest screen;
    Vorlane::Camera& camera = RodurTestAccess::camera(screen);
    // The start view: (32, 48) wide 16 and tall 24.
    EXPECT_EQ(screen._worldToScreen(Vector2(24.0f, 60.0f)), Vector2(0.0f, 0.0f));
    // World y grows upwards and screen y downwards. The view reaches from 32 - 8 to 32 + 8 in x
    // and from 48 - 12 to 48 + 12 in y, so its lower right corner (40, 36) lands on the last pixel
    // (1280, 720).
    EXPECT_EQ(screen._worldToScreen(Vector2(40.0f, 36.0f)), Vector2(1280.0f, 720.0f));
    // A size is only scaled, not shifted or flipped: 8 / 16 * 1280 = 640 and 6 / 24 * 720 = 180.
    EXPECT_EQ(screen._worldSizeToScreenSize(Vector2(8.0f, 6.0f)), Vector2(640.0f, 180.0f));
    const struct {
        Vector2 position;
        Vector2 size;
    } cameras[] = {{{32.0f, 48.0f}, {16.0f, 24.0f}}, {{-5.5f, 120.25f}, {42.0f, 23.625f}}, {{0.0f, 0.0f}, {3.0f, 9.0f}}};
    const Vector2 points[] = {{0.0f, 0.0f}, {17.25f, -3.5f}, {-40.0f, 200.0f}};
    // Negative, fractional and distorted views are tried, with points that lie outside some of
    // them: the conversion may not clamp to the screen. The small tolerance covers float rounding.
    for (const auto& view : cameras) {
        camera.setPosition(view.position);
        camera.setSize(view.size);
        for (const Vector2& p : points) {
            const Vector2 back = screen._screenToWorld(screen._worldToScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
}

TEST_F(Screen_RodurTestTest, TheWheelStepsTheSliderWithinItsEndsAndMovesTheCameraAlong) {
    Screen_RodurTest& screen = push(levelProperties("tall"));
    ASSERT_TRUE(RodurTestAccess::sliderActive(screen));
    Vorlane::Widget_Slider* slider = RodurTestAccess::slider(screen);
    ASSERT_TRUE(slider);
    // The pan of a freshly opened tall level would otherwise still own the camera.
    RodurTestAccess::controller(screen).clearQueue();
    const Vorlane::AABB bounds = RodurTestAccess::world(screen)->getBounds();
    // The dig hint may be animating: the wheel leaves its timer alone, the zoom hint not armed.
    RodurTestAccess::hintTimer(screen) = 1.25f;
    // One step of the wheel is 0.025. From 0.99 and 0.01 a whole step would leave the range, so
    // the value stops at 1 and at 0.
    const struct {
        float start;
        bool up;
        float expected;
    } cases[] = {{0.99f, true, 1.0f}, {0.5f, true, 0.525f}, {0.01f, false, 0.0f}, {0.5f, false, 0.475f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        slider->setValue(c.start);
        c.up ? screen.scrollWheelUp() : screen.scrollWheelDown();
        // The handle moves in whole track pixels.
        EXPECT_NEAR(slider->getValue(), c.expected, 0.0025f);
        EXPECT_GE(slider->getValue(), 0.0f);
        EXPECT_LE(slider->getValue(), 1.0f);
        // The slider maps linearly to the level's height, 0 at the bottom and 1 at the top. No
        // frame runs between the wheel and this check, so the camera has to move within the wheel
        // call itself.
        const float y = bounds.min.y + (bounds.max.y - bounds.min.y) * slider->getValue();
        EXPECT_NEAR(RodurTestAccess::camera(screen).getPosition().y, y, 1e-3f);
        EXPECT_FLOAT_EQ(RodurTestAccess::camera(screen).getPosition().x, RodurTestAccess::homePos(screen).x);
    }
    EXPECT_TRUE(RodurTestAccess::zoomHintDone(screen));
    EXPECT_FLOAT_EQ(RodurTestAccess::hintTimer(screen), 1.25f);
    EXPECT_FLOAT_EQ(RodurTestAccess::zoomHintWait(screen), 0.0f);
}

// The title stays 4 s on the first play of a challenge or when a long title is asked for,
// otherwise 2 s; a second play of challenge 4 is back at 2 s. The win timer is 3.25 s and gets one
// second more in storyline 1, unless the level is a bonus level. Storyline 3 counts as a platinum
// run even with the flag off.
TEST_F(Screen_RodurTestTest, TheTimingQueriesFollowTheRunAndTheStoryline) {
    Screen_RodurTest screen;
    const struct {
        int storyline;
        int challenge;
        bool bonus;
        int plays;
        bool longTitle;
        bool platinum;
        float title;
        float win;
        bool platinumRun;
    } cases[] = {
        {0, -1, false, 1, false, false, 2.0f, 3.25f, false}, {0, 4, false, 1, false, false, 4.0f, 3.25f, false},
        {0, 4, false, 2, false, false, 2.0f, 3.25f, false},  {0, -1, false, 3, true, false, 4.0f, 3.25f, false},
        {1, -1, false, 1, false, false, 2.0f, 4.25f, false}, {1, -1, true, 1, false, false, 2.0f, 3.25f, false},
        {3, -1, false, 1, false, false, 2.0f, 3.25f, true},  {2, -1, false, 1, false, true, 2.0f, 3.25f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storyline * 1000 + c.challenge * 10 + c.plays);
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelChallengeID = c.challenge;
        GameSettings::currentLevelIsBonus = c.bonus;
        RodurTestAccess::attempts(screen) = c.plays;
        RodurTestAccess::longTitle(screen) = c.longTitle;
        RodurTestAccess::platinumFlag(screen) = c.platinum;
        EXPECT_FLOAT_EQ(screen._getTitleDuration(), c.title);
        EXPECT_FLOAT_EQ(Screen_RodurTest::_getWinTimer(), c.win);
        EXPECT_EQ(screen.isPlatinumRun(), c.platinumRun);
    }
    EXPECT_TRUE(screen._playing());
    RodurTestAccess::playModeValue(screen) = 0;
    EXPECT_FALSE(screen._playing());
    // Watching is chosen by the input.
    PropertyList watching = levelProperties("short");
    watching.setValueForKey("JustWatching", Vorlane::Property(1));
    EXPECT_FALSE(push(watching)._playing());
}

// For four of the timers -1 means not running, because 0 is a time they can really reach. The
// title timer and the wait before the zoom hint rest at 0, and the hint counts as done until a
// level arms it.
TEST_F(Screen_RodurTestTest, EveryTimerStartsIdle) {
    Screen_RodurTest screen;
    EXPECT_FLOAT_EQ(RodurTestAccess::hintTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(RodurTestAccess::collectibleFlyTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(RodurTestAccess::collectibleBounceTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(RodurTestAccess::musicFadeTime(screen), -1.0f);
    EXPECT_FLOAT_EQ(RodurTestAccess::titleTimer(screen), 0.0f);
    EXPECT_FLOAT_EQ(RodurTestAccess::zoomHintWait(screen), 0.0f);
    EXPECT_TRUE(RodurTestAccess::zoomHintDone(screen));
}

// Each storyline's shipped level, as the game pushes it, finds every picture it asks for.
TEST_F(Screen_RodurTestTest, AShippedLevelOfEachStorylineFindsEveryTextureItAsksFor) {
    // The test finds missing textures by reading the log, so messages from DEBUG upwards must get
    // through. The old level is kept here and restored at the end.
    const Vorlane::Logger::Severity severity = Vorlane::Logger::getMinimalSeverityToLog();
    Vorlane::Logger::setMinimalSeverityToLog(Vorlane::Logger::DEBUG);
    const char* const levels[] = {"/Levels/side_step", "/Levels/bartle_snack_time", "/Levels/lost_spring",
                                  "/Levels/going_down__m"};
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        std::string album;
        int storyline = 0;
        ASSERT_TRUE(GameSettings::packAndLevelInfoFromLevelFilename(
            level, GameSettings::currentLevelPackName, GameSettings::currentLevelPackIndex, album,
            GameSettings::currentLevelName, GameSettings::currentLevelIndex, storyline,
            GameSettings::currentLevelIsBonus, GameSettings::currentLevelIsSecret, {}));
        GameSettings::currentStoryline = storyline;
        log.clear();
        // A picture still cached from the level before would not be looked up again, and its
        // absence from the files would go unnoticed.
        Vorlane::TextureManager::getManager()->clearCache();
        // substr(8) drops "/Levels/", which levelProperties puts in front again.
        Screen_RodurTest& screen = push(levelProperties(std::string(level).substr(8)));
        EXPECT_TRUE(screen.finishedLoading());
        for (int frame = 0; frame < 4; ++frame) {
            Vorlane::ScreenManager::update(kRodurTestFrame);
        }
        const std::set<std::string> missing = missingTextures();
        std::string listed;
        for (const std::string& path : missing) {
            listed += "\n  " + path;
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " textures not found:" << listed;
        Vorlane::ScreenManager::shutdown();
    }
    Vorlane::Logger::setMinimalSeverityToLog(severity);
}

// The statistics columns of a LevelInfo row: TimesPlayed, TimesFinished, Stars, BestScore,
// PlayTime, TimesRetried, Unlocked.
std::vector<int> levelRow(const std::string& pack, const std::string& name) {
    // The values come in the order of the columns, so index 1 is TimesFinished and index 6 is
    // Unlocked. When no row matches, the vector is empty, and callers check its size before they
    // rely on an index from a level they do not expect to exist.
    Vorlane::DatabaseIterator row("TimesPlayed, TimesFinished, Stars, BestScore, PlayTime, TimesRetried, Unlocked",
                                  "LevelInfo", "PackName = ? AND Name = ?",
                                  {Vorlane::Property(pack), Vorlane::Property(name)});
    std::vector<int> values;
    if (row.next()) {
        for (int i = 0; i < 7; ++i) {
            values.push_back(row.getIntAtIndex(i));
        }
    }
    return values;
}

// Writes the first six columns of levelRow and leaves Unlocked alone. A shorter list is filled up
// with zeros. This is an update, so the row has to be in the database already.
void storeLevelRow(const std::string& pack, const std::string& name, std::vector<int> values) {
    values.resize(6);
    ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry(
        "LevelInfo", "TimesPlayed = ?, TimesFinished = ?, Stars = ?, BestScore = ?, PlayTime = ?, TimesRetried = ?",
        "PackName = ? AND Name = ?",
        {Vorlane::Property(values[0]), Vorlane::Property(values[1]), Vorlane::Property(values[2]),
         Vorlane::Property(values[3]), Vorlane::Property(values[4]), Vorlane::Property(values[5]),
         Vorlane::Property(pack), Vorlane::Property(name)}));
}

// Sets only what names the level in the settings. Screens read these when they save, so a test
// calls this before preloadLevel, replayLevel or nextLevel.
void playLevel(const char* pack, int packIndex, const char* name, int index) {
    GameSettings::currentLevelPackName = pack;
    GameSettings::currentLevelPackIndex = packIndex;
    GameSettings::currentLevelName = name;
    GameSettings::currentLevelIndex = index;
}

// The results a screen gathers over a session and keeps until the next save; the tests fill them
// in directly and do not have to play a level.
struct Pending {
    int attempts;
    int finished;
    int retried;
    int maxDucks;
    int best;
    float playTime;
};

// The collectible is set to 7 as well, so that expectPendingCleared has something to see cleared
// when it asks for -1.
void setPending(Screen_RodurTest& screen, const Pending& p) {
    RodurTestAccess::attempts(screen) = p.attempts;
    RodurTestAccess::finished(screen) = p.finished;
    RodurTestAccess::retried(screen) = p.retried;
    RodurTestAccess::maxDucks(screen) = p.maxDucks;
    RodurTestAccess::bestScore(screen) = p.best;
    RodurTestAccess::totalPlayTime(screen) = p.playTime;
    RodurTestAccess::foundCollectible(screen) = 7;
}

// After a save the attempt count is 1 and not 0, since the play that is about to start is counted
// already. The other counts go back to 0, and -1 stands for no collectible found.
void expectPendingCleared(Screen_RodurTest& screen) {
    EXPECT_EQ(RodurTestAccess::attempts(screen), 1);
    EXPECT_EQ(RodurTestAccess::finished(screen), 0);
    EXPECT_EQ(RodurTestAccess::maxDucks(screen), 0);
    EXPECT_EQ(RodurTestAccess::bestScore(screen), 0);
    EXPECT_EQ(RodurTestAccess::foundCollectible(screen), -1);
}

// preloadLevel(true) is the call that saves. It merges the pending results into the level's row,
// opens the next level after a finish and then clears what was pending.
TEST_F(Screen_RodurTestTest, ALevelCommitAddsThePlaysAndKeepsTheBetterResults) {
    const struct {
        const char* name;
        std::vector<int> stored;
        Pending pending;
        std::vector<int> expected;
    } cases[] = {
        // Nothing won: plays added, retries replaced, stars and score kept, 59.9 s adds 59.
        {"nothing won", {4, 1, 2, 500, 100, 7}, {3, 0, 2, 1, 300, 59.9f}, {7, 1, 2, 500, 159, 2, 0}},
        // A completion with better stars and score; the next level opens.
        {"better", {1, 0, 1, 100, 10, 0}, {2, 1, 0, 3, 900, 20.5f}, {3, 1, 3, 900, 30, 0, 0}},
        // Counts from a damaged file, and a session beyond any clock, stay within an int.
        {"huge", {2147483647, 0, 0, 0, 2147483647, 0}, {1, 0, 0, 0, 0, 3.0e9f},
         {1000000001, 0, 0, 0, 2000000000, 0, 0}},
    };
    // In the first case the stored 4 plays and 3 new ones make 7, the 7 retries give way to 2, and
    // stars and score stay at the higher stored values. In the last case stored counts and session
    // time are each cut to 1000000000 before they are added, so the plays come to 1000000001 and
    // the time to 2000000000, below the largest int of 2147483647.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playLevel("LP_ONE", 0, "LN_GOING_DOWN", 1);
        storeLevelRow("LP_ONE", "LN_GOING_DOWN", c.stored);
        ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
            "UPDATE LevelInfo SET Unlocked = 0 WHERE PackName = 'LP_ONE' AND Name = 'LN_DEEP_DIG'"));
        Screen_RodurTest screen;
        setPending(screen, c.pending);
        screen.preloadLevel(true);
        std::vector<int> row = levelRow("LP_ONE", "LN_GOING_DOWN");
        ASSERT_EQ(row.size(), 7u);
        // Whether the played level itself is unlocked depends on the shipped data, so that column
        // is taken out of the comparison. The unlock that matters is that of the next level,
        // checked below.
        row[6] = 0;
        EXPECT_EQ(row, c.expected);
        EXPECT_EQ(levelRow("LP_ONE", "LN_DEEP_DIG")[6], c.pending.finished > 0 ? 1 : 0);
        expectPendingCleared(screen);
        EXPECT_FLOAT_EQ(RodurTestAccess::totalPlayTime(screen), 0.0f);
    }
}

// Counts the rows the save writes; the program dies at the chosen one, before it is kept.
int gWritesBeforeKill = 0;

// SQLite calls this for each row that is inserted, updated or deleted, before the transaction is
// committed. SIGKILL cannot be caught, so no destructor or rollback code gets to run, just as when
// a device loses power to the program.
void killAtChosenWrite(void*, int, const char*, const char*, sqlite3_int64) {
    if (--gWritesBeforeKill == 0) {
        std::raise(SIGKILL);
    }
}

// A level save killed at any of its writes leaves the old progress or the new, never the
// level finished with the next one still locked.
TEST_F(Screen_RodurTestTest, ALevelSaveKilledAtAnyWriteLeavesTheOldOrTheNewProgress) {
    const std::string path = dir.file("killed.db");
    bool finishedWithoutKill = false;
    int killPoint = 1;
    for (; killPoint <= 20 && !finishedWithoutKill; ++killPoint) {
        SCOPED_TRACE("killed at write " + std::to_string(killPoint));
        // An open SQLite connection must not be carried across a fork, so the parent has none
        // while it forks; the child opens its own.
        Vorlane::DatabaseManager::closeDatabase();
        // A journal left by the last killed child belongs to the old copy of the file. SQLite
        // would play it back into the new copy and spoil the starting state.
        std::filesystem::remove(path + "-journal");
        std::filesystem::copy_file(KDRTest::buildPath("KDR_PLAYER_DATABASE"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        playLevel("LP_ONE", 0, "LN_GOING_DOWN", 1);
        Screen_RodurTest screen;
        setPending(screen, {1, 1, 0, 2, 400, 10.0f});
        // The child gets a copy of the screen with its pending results. What it saves reaches the
        // parent only through the database file.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!Vorlane::DatabaseManager::openDatabase(path)) {
                _exit(2);
            }
            // The counter is set and the hook installed after the database is open, so only writes
            // made from here on are counted. With killPoint 1 the very first row written ends the
            // child.
            gWritesBeforeKill = killPoint;
            sqlite3_update_hook(Vorlane::DatabaseManager::getDatabase(), killAtChosenWrite, nullptr);
            screen.preloadLevel(true);
            Vorlane::DatabaseManager::closeDatabase();
            // _exit leaves without running destructors or the test framework's own shutdown, which
            // belong to the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A normal exit means that the save made fewer writes than killPoint, so the kill never
        // came. That run is the last one and must show the complete save; a child ended by
        // anything but SIGKILL fails the test.
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            finishedWithoutKill = true;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        // Opening the file after a kill is part of the test: SQLite finds the journal of the
        // unfinished transaction and rolls the rows back to their old values.
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(path));
        const std::vector<int> played = levelRow("LP_ONE", "LN_GOING_DOWN");
        const std::vector<int> next = levelRow("LP_ONE", "LN_DEEP_DIG");
        ASSERT_EQ(played.size(), 7u);
        ASSERT_EQ(next.size(), 7u);
        const std::vector<int> old = {0, 0, 0, 0, 0, 0};
        const std::vector<int> saved = {1, 1, 2, 400, 10, 0};
        const std::vector<int> stats(played.begin(), played.begin() + 6);
        // Statistics and unlock are checked together, since a save split into two transactions
        // could keep the first and lose the second.
        if (finishedWithoutKill) {
            EXPECT_EQ(stats, saved);
            EXPECT_EQ(next[6], 1);
        } else {
            EXPECT_EQ(stats, old);
            EXPECT_EQ(next[6], 0);
        }
    }
    EXPECT_TRUE(finishedWithoutKill);
    // The save writes the statistics and the unlock: at least two places to be killed at.
    EXPECT_GE(killPoint, 3);
}

TEST_F(Screen_RodurTestTest, APlayWithoutALevelRowWritesNothingButStillUnlocksAndResets) {
    // A level of no pack, neither bonus nor secret: nothing at all changes but the first play.
    {
        Screen_RodurTest screen;
        setPending(screen, {0, 1, 1, 2, 50, 3.0f});
        screen.preloadLevel(true);
        EXPECT_EQ(RodurTestAccess::attempts(screen), 1);
        EXPECT_EQ(RodurTestAccess::finished(screen), 1);
        EXPECT_EQ(RodurTestAccess::bestScore(screen), 50);
        EXPECT_EQ(RodurTestAccess::foundCollectible(screen), 7);
    }
    // A pack level whose row is missing: no row is written, yet the finish opens the next
    // level and the pending counts are cleared.
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
        "UPDATE LevelInfo SET Unlocked = 0 WHERE PackName = 'LP_ONE' AND Name = 'LN_DEEP_DIG'"));
    const std::vector<int> before = levelRow("LP_ONE", "LN_GOING_DOWN");
    // The name has no row, but pack and index are those of LN_GOING_DOWN. The next level can
    // therefore still be found by its place in the pack and is opened.
    playLevel("LP_ONE", 0, "LN_NOT_SHIPPED", 1);
    Screen_RodurTest screen;
    setPending(screen, {2, 1, 0, 3, 700, 12.0f});
    screen.preloadLevel(true);
    EXPECT_EQ(levelRow("LP_ONE", "LN_GOING_DOWN"), before);
    EXPECT_EQ(levelRow("LP_ONE", "LN_DEEP_DIG")[6], 1);
    expectPendingCleared(screen);
    // Without a database the reads fail: they count as nothing and the reset still runs.
    Vorlane::DatabaseManager::closeDatabase();
    setPending(screen, {2, 1, 0, 3, 700, 12.0f});
    screen.preloadLevel(true);
    expectPendingCleared(screen);
}

// A level with a challenge id saves to the challenge's own table and needs no pack or level name.
TEST_F(Screen_RodurTestTest, AChallengeCommitCountsEachPlayOnce) {
    GameSettings::currentLevelChallengeID = 1;
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
        "UPDATE BartleChallengeInfo SET TimesPlayed = 4, TimesCompleted = 0, Completed = 0 WHERE ID = 1"));
    Screen_RodurTest screen;
    setPending(screen, {2, 1, 0, 0, 0, 0.0f});
    // The first call adds the 2 pending plays to the stored 4 and leaves the count at 1 for the
    // play now running. The second call adds that 1 and reaches 7. The completion was cleared by
    // the first call, so it is counted once.
    screen.preloadLevel(true);
    screen.preloadLevel(true);
    const std::vector<std::string> row = KDRTest::firstColumn(
        "SELECT TimesPlayed || ' ' || TimesCompleted || ' ' || Completed FROM BartleChallengeInfo WHERE ID = 1");
    // 4 stored + 2 pending, then the play in progress once more.
    EXPECT_EQ(row, std::vector<std::string>{"7 1 1"});
    EXPECT_EQ(RodurTestAccess::attempts(screen), 1);
    EXPECT_EQ(RodurTestAccess::finished(screen), 0);
}

// Finishing is not enough in storyline 3. With duck type 2, saving 3 ducks leaves the next level
// locked and 10 open it; with type 1, none saved leaves it locked and 2 are enough.
TEST_F(Screen_RodurTestTest, AMysteryStorylineFinishUnlocksOnlyWithItsDucks) {
    GameSettings::currentStoryline = 3;
    const struct {
        int duckType;
        int ducksSaved;
        int unlocked;
    } cases[] = {{2, 3, 0}, {2, 10, 1}, {1, 0, 0}, {1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duckType) + " " + std::to_string(c.ducksSaved));
        playLevel("LP_MYSTERY", 3, "LN_GOING_DOWN", 1);
        // Locks the next level again before each case, since an earlier case may have opened it.
        ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
            "UPDATE LevelInfo SET Unlocked = 0 WHERE PackName = 'LP_MYSTERY' AND Name = 'LN_DEEP_DIG'"));
        Screen_RodurTest screen;
        setPending(screen, {1, 1, 0, 1, 0, 0.0f});
        RodurTestAccess::duckType(screen) = c.duckType;
        RodurTestAccess::ducksSaved(screen) = c.ducksSaved;
        screen.preloadLevel(true);
        EXPECT_EQ(levelRow("LP_MYSTERY", "LN_DEEP_DIG")[6], c.unlocked);
    }
}

// ---- The frame, the HUD and the outcome ---------------------------------------------------

const float kRodurTestStep = 0.025f;

// Dirt throughout; a pool of water in a rock box whose floor has a plug of dirt; below, the
// goal pipe D handing what reaches it to the character's shower beside the room. Without the
// water nothing can reach the goal.
std::string goalPipeMap(bool water) {
    // The map is 48 cells wide and 40 high. Rows 4 to 17 hold the rock box, with the pool in
    // columns 8 to 23 of rows 6 to 15.
    std::string map =
        "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT\n"
        "map\n"
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
        "rr############################################rr\n"
        "rr############################################rr\n"
        "rr####rrrrrrrrrrrrrrrrrrrr####################rr\n"
        "rr####rrrrrrrrrrrrrrrrrrrr####################rr\n";
    // The ten pool rows. The first two have dirt to the right of the box; from the third on, the
    // open space around the character's room begins there. Without water the pool is left as air,
    // so the dry map differs in nothing else.
    for (int row = 0; row < 10; ++row) {
        map += std::string("rr####rr") + std::string(16, water ? 'w' : '.') +
               (row < 2 ? "rr####################rr\n" : "rr####..............##rr\n");
    }
    // The box floor is two rows thick, 16 and 17, and columns 13 to 18 are its dirt plug. Digging
    // through them lets the water out.
    map +=
        "rr####rrrrrrr######rrrrrrr####..............##rr\n"
        "rr####rrrrrrr######rrrrrrr####..............##rr\n"
        "rr############################..............##rr\n"
        "rr############################..............##rr\n";
    for (int row = 0; row < 8; ++row) {
        map += "rr############################....@@@@@@@@..##rr\n";
    }
    // The pipe D is in row 32, column 16, below the plug but with dirt in between, so the water
    // stays away from it until a path is dug. The win test aims its finger at exactly these cells.
    map +=
        "rr############################..............##rr\n"
        "rr############################..............##rr\n"
        "rr############################################rr\n"
        "rr############################################rr\n"
        "rr##############D.############################rr\n"
        "rr##############..############################rr\n"
        "rr############################################rr\n"
        "rr############################################rr\n"
        "rr############################################rr\n"
        "rr############################################rr\n"
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n";
    return map;
}

// Adds the two pipe levels and the helpers that run frames, drag a finger and read events. It
// builds on the whole setup of the base fixture, which must run first because writeLevel needs the
// folder.
class PlayScreenFrameTest : public Screen_RodurTestTest {
protected:
    void SetUp() override {
        Screen_RodurTestTest::SetUp();
        writeLevel("goal_pipe", goalPipeMap(true));
        writeLevel("dry_pipe", goalPipeMap(false));
    }

    // The whole goal-pipe level in view, so that no pan runs.
    static PropertyList wholeLevel(const std::string& level) {
        // A height of 40 becomes a view 40 * 1280 / 720 = 71.1 wide. The width given here is
        // replaced, as in levelProperties.
        PropertyList properties = levelProperties(level);
        properties.setValueForKey("CameraSize", Vorlane::Property(Vector2(16.0f, 40.0f)));
        return properties;
    }

    // At the usual 0.025 s, 40 frames are one second. The frames go through the screen manager, so
    // screen changes asked for in between are carried out too.
    static void frames(int count, float dt = kRodurTestStep) {
        for (int i = 0; i < count; ++i) {
            Vorlane::ScreenManager::update(dt);
        }
    }

    // The level events sent so far, by their event type.
    std::vector<std::string> levelEvents() const {
        std::vector<std::string> types;
        for (const KDRTest::SentMessage& message : flow.messages) {
            for (const std::string& line : message.properties) {
                // The first 12 characters are the key and type "EventType=s:", so
                // "EventType=s:Win" yields "Win". Messages with other ids and events without a
                // type are left out.
                if (message.id == 11 && line.compare(0, 12, "EventType=s:") == 0) {
                    types.push_back(line.substr(12));
                }
            }
        }
        return types;
    }

    int sent(unsigned int id) const {
        return static_cast<int>(std::count_if(flow.messages.begin(), flow.messages.end(),
                                              [id](const KDRTest::SentMessage& m) { return m.id == id; }));
    }

    // The cast is not checked, so the id must be that of a label in the layout. Tests assert the
    // pointer before they use a label that might be absent.
    static Vorlane::Widget_Label* label(Screen_RodurTest& screen, int id) {
        return static_cast<Vorlane::Widget_Label*>(RodurTestAccess::widgets(screen).getWidget(id));
    }

    // A finger dragged through the stack from one world point to another, a frame per step.
    static void dig(Screen_RodurTest& screen, const Vector2& from, const Vector2& to, int steps) {
        // The conversion is done again at each step with the camera as it is then, so the finger
        // stays on the wanted world points even if the view moves.
        const auto fraction = [&](const Vector2& world) {
            const Vector2 pixel = screen._worldToScreen(world);
            return Vector2(pixel.x / 1280.0f, pixel.y / 720.0f);
        };
        Vorlane::ScreenManager::touchDown(0, fraction(from));
        Vorlane::ScreenManager::update(kRodurTestStep);
        Vector2 previous = fraction(from);
        // With 20 steps each move covers a twentieth of the way, and a frame runs after it so that
        // the dig is applied before the next. Steps that are too large would leave gaps in the
        // tunnel.
        for (int i = 1; i <= steps; ++i) {
            const Vector2 at = fraction(from + (to - from) * (static_cast<float>(i) / steps));
            Vorlane::ScreenManager::touchMoved(0, at, previous);
            previous = at;
            Vorlane::ScreenManager::update(kRodurTestStep);
        }
        Vorlane::ScreenManager::touchUp(0, previous);
        Vorlane::ScreenManager::update(kRodurTestStep);
    }

    // The centre of a map cell (column, row from the top) in world units.
    static Vector2 cell(Screen_RodurTest& screen, int column, int row) {
        // Rows count downwards from the top of the map while world y grows upwards, so the row is
        // taken off the upper bound. The half cell leads to the centre: for cells of size 1, cell
        // (15, 16) is 15.5 from the left and 16.5 below the top. Cells are taken to be square.
        const Vorlane::AABB bounds = RodurTestAccess::world(screen)->getBounds();
        const float size = RodurTestAccess::world(screen)->getMaterialCellSize().x;
        return Vector2(bounds.min.x + (column + 0.5f) * size, bounds.max.y - (row + 0.5f) * size);
    }
};

TEST_F(PlayScreenFrameTest, EachFrameStepsTheWorldBySixtiethsOfOneAndAHalfTimesItsTime) {
    Screen_RodurTest& screen = push(levelProperties("short"));
    RodurTestAccess::accumulator(screen) = 0.0f;
    const struct {
        float dt;
        float speed;
        float remainder;
    } frames[] = {
        // 0.0375 s of world time: two steps, 0.0042 carried.
        {0.025f, 1.0f, 0.0375f - 2.0f / 60.0f},
        // Slower steps, the same count of them.
        {0.025f, 0.5f, 0.075f - 4.0f / 60.0f},
        {1.0f / 28.0f, 1.0f, 0.075f + 1.5f / 28.0f - 7.0f / 60.0f},
    };
    // What is left over carries on from case to case. The second frame adds 0.0375 to the 0.0042
    // and takes two more steps, leaving 0.0083; the third adds 0.0536, takes three and leaves
    // 0.0119. Half the game speed does not change the number of steps. The remainder must stay
    // below one step, or the world would fall behind.
    for (const auto& f : frames) {
        RodurTestAccess::gameSpeed(screen) = f.speed;
        screen.update(f.dt, true);
        EXPECT_NEAR(RodurTestAccess::accumulator(screen), f.remainder, 1e-5f);
        EXPECT_LT(RodurTestAccess::accumulator(screen), 1.0f / 60.0f);
    }
}

TEST_F(PlayScreenFrameTest, TheTitleCardFadesInHoldsAndFadesOut) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    // The push ran the card's first frame: 2 s of card, at 1/32 s a frame.
    ASSERT_NEAR(RodurTestAccess::titleTimer(screen), 2.0f - kRodurTestFrame, 1e-5f);
    Vorlane::Widget_Label* title = label(screen, 7);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisible());
    // Alpha of the title's text after each run of frames of 0.025 s, timer in brackets.
    const struct {
        int frames;
        int alpha;
        bool visible;
    } steps[] = {
        {1, 96, true},    // (1.94375) fading in: 0.625 of the way to clear
        {4, 255, true},   // (1.84375) white
        {60, 255, true},  // (0.34375)
        {10, 159, true},  // (0.09375) fading out: 0.625 of the way to white
        {4, 0, false},    // (-0.00625) over and hidden
    };
    // The fades last 0.15 s. At 1.94375 the card has been up for 0.05625 s, which is 0.375 of the
    // fade, and 0.375 * 255 is about 96. At 0.09375 the remaining time is 0.625 of the fade out,
    // which gives 159.
    for (const auto& step : steps) {
        for (int i = 0; i < step.frames; ++i) {
            screen.update(kRodurTestStep, true);
        }
        SCOPED_TRACE(RodurTestAccess::titleTimer(screen));
        EXPECT_NEAR(title->getTextDisplayColor().a, step.alpha, 2);
        EXPECT_EQ(title->isVisible(), step.visible);
    }
}

TEST_F(PlayScreenFrameTest, ABonusLevelCountsDownThreeTwoOneGoBeforeItsClock) {
    // A duck in the dirt, out of the water's way: the level is neither won nor lost meanwhile.
    std::string map = goalPipeMap(true);
    // The last match of "rr####" is the start of the lowest dirt row, and the fourth character of
    // it becomes the duck that the "object 1" line below defines.
    map[map.rfind("rr####") + 3] = '1';
    writeLevel("timed", "level BonusLevel 1\nlevel BonusTimer 25\nobject 1 duck1 star star\n" + map);
    Screen_RodurTest& bonus = push(wholeLevel("timed"));
    // The countdown waits for the title card to end, so the card is played out first.
    while (RodurTestAccess::titleTimer(bonus) > 0.0f) {
        bonus.update(kRodurTestStep, true);
    }
    ASSERT_TRUE(RodurTestAccess::countdown(bonus));
    Vorlane::Widget_Label* title = label(bonus, 7);
    ASSERT_TRUE(title);
    const struct {
        float until;
        const char* text;
        bool visible;
    } steps[] = {{0.45f, "3", true}, {0.95f, "2", true}, {1.45f, "1", true}, {1.95f, "GO", true}, {2.05f, "", false}};
    for (const auto& step : steps) {
        // Each text stays for half a second: 3 until 0.5, 2 until 1, 1 until 1.5 and GO until 2.
        // The loop also stops when the countdown ends, because its clock need not reach the last
        // value of 2.05 after that.
        while (RodurTestAccess::countdown(bonus) && RodurTestAccess::bonusClock(bonus) < step.until) {
            bonus.update(kRodurTestStep, true);
        }
        SCOPED_TRACE(step.until);
        EXPECT_EQ(title->isVisible(), step.visible);
        if (step.visible) {
            // The digits are written as they are, while GO comes from the text tables and depends
            // on the language.
            const std::string expected = std::string(step.text) == "GO" ? Vorlane::TextManager::getString("GO") : step.text;
            EXPECT_EQ(title->getText(), expected);
        }
    }
    EXPECT_FALSE(RodurTestAccess::countdown(bonus));
    // The clock then runs from the level's 25 seconds.
    for (int i = 0; i < 41; ++i) {
        bonus.update(kRodurTestStep, true);
    }
    ASSERT_TRUE(label(bonus, 11));
    // 41 frames are 1.025 s, so a little under 24 of the 25 seconds are left and the label still
    // reads 0:24.
    EXPECT_EQ(label(bonus, 11)->getText(), "0:24");
}

TEST_F(PlayScreenFrameTest, TheDuckSlotsShowOnePerDuckFromTheLeft) {
    // The last row of the short map, 21 characters with its line break, is cut off and replaced by
    // one that holds the three ducks.
    writeLevel("ducks", "object 1 duck1 star star\nobject 2 duck2 star star\nobject 3 duck3 star star\n" +
                            rodurTestShortMap().substr(0, rodurTestShortMap().size() - 21) + "rr123.............rr\n");
    Screen_RodurTest& screen = push(levelProperties("ducks"));
    ASSERT_EQ(RodurTestAccess::world(screen)->getNumStars(-1), 3);
    // Ten slots have the ids 600 to 609. Three ducks leave 600 to 602 visible and hide the rest.
    for (int id = 600; id < 610; ++id) {
        SCOPED_TRACE(id);
        Vorlane::Widget* slot = RodurTestAccess::widgets(screen).getWidget(id);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->isVisible(), id < 603);
    }
    int category = 0;
    // Looks for the kind under which the world counts all three ducks, as the textures are listed
    // by that number. The assertion inside the loop ends the search if none of the kinds 0 to 7
    // fits.
    while (RodurTestAccess::world(screen)->getNumStars(category) != 3) {
        ASSERT_LT(++category, 8);
    }
    // The three pictures have to differ, otherwise the comparisons of the slots below could not
    // tell a saved duck from a lost one.
    ASSERT_NE(RodurTestAccess::filledDucks(screen)[category].get(),
              RodurTestAccess::emptyDucks(screen)[category].get());
    ASSERT_NE(RodurTestAccess::deadDucks(screen)[category].get(), RodurTestAccess::emptyDucks(screen)[category].get());
    // Filled ducks take the slots from the left, lost ones from the right.
    Cascadoria::GameState& state = *Cascadoria::WorldTestAccess::gameState(*RodurTestAccess::world(screen));
    // The first duck is marked as saved and the second as lost, without playing. The lost one
    // appears in the third slot and the middle slot stays empty, so a slot does not stand for a
    // certain duck.
    Cascadoria::GameStateTestAccess::duckGoals(state)[0].succeeded = true;
    Cascadoria::GameStateTestAccess::duckGoals(state)[1].failed = true;
    Vorlane::ScreenManager::update(kRodurTestFrame);
    EXPECT_EQ(label(screen, 600)->getBGTexture().get(), RodurTestAccess::filledDucks(screen)[category].get());
    EXPECT_EQ(label(screen, 601)->getBGTexture().get(), RodurTestAccess::emptyDucks(screen)[category].get());
    EXPECT_EQ(label(screen, 602)->getBGTexture().get(), RodurTestAccess::deadDucks(screen)[category].get());
}

TEST_F(PlayScreenFrameTest, ATallLevelPansUpOnItsFirstPlayAndStartsAtTheTopOnAReplay) {
    // A pan of 2 s after a wait of 0.5 s is over within the 3 s this case runs; the tall level
    // keeps the default times and gets 6.5 s.
    writeLevel("reverse", "level ReversePan 1\nlevel PanDuration 2\nlevel PanPreWait 0.5\n" + tallMap());
    const struct {
        const char* level;
        bool reverse;
        float seconds;
    } cases[] = {{"tall", false, 6.5f}, {"reverse", true, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Screen_RodurTest& screen = push(levelProperties(c.level));
        const Vorlane::AABB b = RodurTestAccess::world(screen)->getBounds();
        const Vector2 size = RodurTestAccess::homeSize(screen);
        // View A touches the bottom of the level and view B the top. Half the view size is the
        // smallest distance of the camera from an edge at which nothing outside the level shows.
        const Vector2 viewA(b.min.x + size.x / 2.0f, b.min.y + size.y / 2.0f);
        const Vector2 viewB(b.min.x + size.x / 2.0f, b.max.y - size.y / 2.0f);
        const Vector2 start = c.reverse ? viewB : viewA;
        const Vector2 end = c.reverse ? viewA : viewB;
        EXPECT_NEAR(RodurTestAccess::camera(screen).getPosition().y, start.y, 0.05f);
        // The pan upwards keeps the home x that the properties gave; the reversed one ends on view A.
        EXPECT_EQ(RodurTestAccess::homePos(screen), c.reverse ? viewA : Vector2(0.0f, viewB.y));
        EXPECT_TRUE(RodurTestAccess::controller(screen).isAnimating());
        frames(static_cast<int>(c.seconds / kRodurTestStep));
        EXPECT_FALSE(RodurTestAccess::controller(screen).isAnimating());
        EXPECT_NEAR(RodurTestAccess::camera(screen).getPosition().y, end.y, 0.05f);

        // The replay jumps straight to the end of the pan.
        screen.replayLevel(true);
        // Half a second is enough for the fade and the reload. The pan would need longer, so a
        // camera already at its end shows that the pan was skipped.
        frames(20);
        ASSERT_TRUE(screen.finishedLoading());
        EXPECT_EQ(RodurTestAccess::attempts(screen), 2);
        EXPECT_FALSE(RodurTestAccess::controller(screen).isAnimating());
        EXPECT_NEAR(RodurTestAccess::camera(screen).getPosition().y, (c.reverse ? viewA : viewB).y, 0.05f);
        Vorlane::ScreenManager::shutdown();
    }
}

TEST_F(PlayScreenFrameTest, ALossSendsItsEventAndTheLevelReplaysItself) {
    // With no water in the level nothing can reach the goal, so the loss comes by itself within
    // the first frames.
    Screen_RodurTest& screen = push(wholeLevel("dry_pipe"));
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_EQ(sent(94), 1);
    frames(4);
    EXPECT_EQ(levelEvents(), std::vector<std::string>{"Loss-NoRodur"});
    EXPECT_FALSE(RodurTestAccess::sliderActive(screen));
    // 2.5 s after the loss the level restarts behind the screen's own fade, as a new attempt.
    frames(static_cast<int>(2.5f / kRodurTestStep) + 2);
    EXPECT_EQ(levelEvents(), (std::vector<std::string>{"Loss-NoRodur", "Retry"}));
    EXPECT_TRUE(RodurTestAccess::transition(screen));
    EXPECT_FALSE(screen.finishedLoading());
    // The restart takes place behind the fade: the screen stays the same object but counts as not
    // loaded until the level is back, which these 0.75 s allow for.
    frames(30);
    EXPECT_TRUE(screen.finishedLoading());
    EXPECT_FALSE(RodurTestAccess::transition(screen));
    EXPECT_EQ(RodurTestAccess::attempts(screen), 2);
    // Message 94 goes out for the first start only, while message 39 is sent again for the reload,
    // hence one of the former and two of the latter.
    EXPECT_EQ(sent(94), 1);
    EXPECT_EQ(readyMessages(), 2);
}

TEST_F(PlayScreenFrameTest, AReplayAskedForWhileOneRunsIsIgnored) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    screen.replayLevel(true);
    screen.replayLevel(false);
    // The third request comes from the button with id 1. Like the second it arrives before a frame
    // has run, so it meets a reload that has only just been asked for.
    Vorlane::Widget::WidgetActionRet pressed;
    pressed.valBool = true;
    screen.handleEvent(1, pressed, RodurTestAccess::widgets(screen).getWidget(1));
    // One event, one new attempt and no counted retry: the ignored requests leave no trace in the
    // statistics either.
    EXPECT_EQ(levelEvents(), std::vector<std::string>{"Retry"});
    EXPECT_EQ(RodurTestAccess::retried(screen), 0);
    frames(30);
    EXPECT_TRUE(screen.finishedLoading());
    EXPECT_EQ(RodurTestAccess::attempts(screen), 2);
}

TEST_F(PlayScreenFrameTest, ADugPathWinsAndTheResultsFollowThenTheNextLevelLoadsInTheScreen) {
    playLevel("LP_ONE", 0, "LN_GOING_DOWN", 1);
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    ASSERT_TRUE(screen.finishedLoading());
    frames(40);
    // From the plug down to the pipe, through the stack in screen fractions.
    dig(screen, cell(screen, 15, 16), cell(screen, 16, 32), 20);
    Cascadoria::World& world = *RodurTestAccess::world(screen);
    // Column 15, row 24 lies halfway between plug and pipe. Checking it first tells a failed dig
    // from water that did not find its way.
    EXPECT_EQ(world.getMaterialForPosition(cell(screen, 15, 24)), CascadoriaConstants::MT_Empty);
    // Gives the water up to 1600 frames, 40 s of play, to reach the goal, and stops as soon as the
    // results screen opens.
    for (int frame = 0; frame < 1600 && flow.opened.empty(); ++frame) {
        Vorlane::ScreenManager::update(kRodurTestStep);
    }
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.opened[0].name, 7u);
    const std::vector<std::string>& results = flow.opened[0].properties;
    // Only key and type are compared, since times and drops depend on how the water ran.
    for (const char* key : {"Stars=i:", "PlayTime=f:", "ParTime=f:", "Drops=i:", "SoundIndex=i:"}) {
        EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                                [&](const std::string& line) { return line.compare(0, strlen(key), key) == 0; }))
            << key;
    }
    EXPECT_EQ(levelEvents(), std::vector<std::string>{"Win"});
    EXPECT_TRUE(RodurTestAccess::paused(screen));

    // The popup's next: the statistics are written and the pack's next level loads here.
    screen.nextLevel(false, false);
    // Index 1 is TimesFinished. The row is written by the time nextLevel returns, before the next
    // level has loaded.
    EXPECT_EQ(levelRow("LP_ONE", "LN_GOING_DOWN")[1], 1);
    frames(10);
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_EQ(RodurTestAccess::levelFile(screen), "/Levels/deep_dig.png");
    EXPECT_EQ(GameSettings::currentLevelName, "LN_DEEP_DIG");
    EXPECT_EQ(GameSettings::currentLevelIndex, 2);
    // A new level starts again with its first attempt; only a replay of the same level raises the
    // count.
    EXPECT_EQ(RodurTestAccess::attempts(screen), 1);
    // And its retry reloads the same file as a second attempt.
    screen.replayLevel(false);
    frames(10);
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_EQ(RodurTestAccess::levelFile(screen), "/Levels/deep_dig.png");
    EXPECT_EQ(RodurTestAccess::attempts(screen), 2);
}

TEST_F(PlayScreenFrameTest, TheLastLevelOfAPackGoesBackToTheWorldSelection) {
    // The pack has no bonus level, so its last level may be followed: the pack ends.
    playLevel("LP_TOBBLE_PICKS", 2, "LN_FIST_FULL_OF_NOTHING", 1);
    // Makes sure that the level really counts as one that may be followed; otherwise going back to
    // the selection would not prove that the pack has ended.
    ASSERT_TRUE(GameSettings::nextLevelUnlockable());
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    screen.nextLevel(false, false);
    // The end of the pack is only noted here and carried out in a later frame. No fade is started,
    // because no level will be loaded behind it.
    EXPECT_TRUE(RodurTestAccess::packEndPending(screen));
    EXPECT_FALSE(RodurTestAccess::transition(screen));
    frames(3);
    flow.settle();
    // The pack has its closing show: it plays first and names world selection as the next.
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{14});
    ASSERT_FALSE(flow.opened.empty());
    EXPECT_EQ(flow.opened.back(),
              (KDRTest::OpenedScreen{14, {"MoveToPack=i:3", "NextScreen=i:4",
                                          "PuppetShowFile=s:/PuppetShows/intro_pack_3_end.ps", "SoundtrackID=i:2003"}}));
}

TEST_F(PlayScreenFrameTest, APackWithoutANextRowEndsInsteadOfStayingCovered) {
    // The bonus level is last in its pack but not counted as its last level.
    playLevel("LP_ONE", 0, "LN_ONE_BONUS", 6);
    // playLevel does not touch this flag, so it is set separately. It has to be there before
    // nextLevel looks for the row that follows.
    GameSettings::currentLevelIsBonus = true;
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    screen.nextLevel(false, false);
    // A fade started here would wait for a level that never comes and leave the screen covered.
    EXPECT_FALSE(RodurTestAccess::transition(screen));
    frames(3);
    flow.settle();
    // Here screen 4 follows directly, without the closing show that the pack in the test above
    // plays first.
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{4});
}

// ---- Answers, pickups and the back key -------------------------------------------------

TEST_F(PlayScreenFrameTest, TheScreenActsOnTheAnswersOfItsOwnDialogues) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    const struct {
        unsigned int id;
        int dialogue;  // -1: no "ID"
        int result;
        bool retry;
        int relaunch;
        bool exit;
    } cases[] = {
        {12, 12, 1, false, 5, false}, {13, 6, 1, false, 5, true},  {12, -1, 0, false, 5, true},
        {13, 12, 0, false, 5, true},  {14, 6, 0, false, 5, true},  {12, 6, 1, true, 5, true},
        // A second bonus retry while the first reload runs is answered but does nothing.
        {12, 6, 1, false, 5, true},
    };
    // The cases share one screen and no frame runs between them, so the relaunch counter stays at
    // 5 and the exit request stays set once they have been made. Message 12 answers dialogue 12
    // with the relaunch and dialogue 6 with a retry, and message 13 answers dialogue 6 with the
    // exit; the other pairs return 0 and change nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.dialogue));
        const size_t eventsBefore = levelEvents().size();
        Vorlane::Message answer(Vorlane::MC_GAME, c.id);
        // The case with -1 sends an answer without an id, which must not be taken for one of the
        // screen's own dialogues.
        if (c.dialogue >= 0) {
            answer.mProperties.setValueForKey("ID", Vorlane::Property(c.dialogue));
        }
        EXPECT_EQ(screen.messageRx(answer), c.result);
        EXPECT_EQ(levelEvents().size() - eventsBefore, c.retry ? 1u : 0u);
        EXPECT_EQ(RodurTestAccess::relaunchFrames(screen), c.relaunch);
        EXPECT_EQ(RodurTestAccess::bonusExitRequested(screen), c.exit);
    }
    // Two retry answers were accepted, but only the one that started a reload is counted.
    EXPECT_EQ(RodurTestAccess::retried(screen), 1);
}

TEST_F(PlayScreenFrameTest, APickedUpItemFliesFromWhereItWasAndFoodMarksTheFirstFind) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    const struct {
        bool ghost;
        bool food;
        int blendAlpha;
        const char* message;
        int sightedAfter;
    } cases[] = {
        // The first-sighting row is 0: an ordinary item sends nothing and leaves it.
        {false, false, 255, nullptr, 0},
        // Food marks it and says so.
        {false, true, 255, "FirstCollectibleCollected=i:1", 1},
        // From then on every find is reported; a ghost shows half bright.
        {true, false, 127, "NewCollectible=i:0", 1},
    };
    // The order of the cases matters, because the first sighting is stored in the database and in
    // the screen. Food sets it in the second case, and only after that does the ordinary report in
    // the third appear.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ghost) + std::to_string(c.food));
        flow.messages.clear();
        Cascadoria::World::CollectibleCallbackParameters found;
        found.collectibleId = 1;
        found.ghost = c.ghost;
        found.position = cell(screen, 10, 10);
        found.spriteSize = Vector2(2.0f, 2.0f);
        found.bartleMode = c.food;
        RodurTestAccess::collectibleFound(screen, found);
        Vorlane::Widget_Label* icon = label(screen, 12);
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->isVisible());
        // The icon is a widget, so the place of the item in the world has to be converted to
        // screen pixels for the flight to start where the item was.
        EXPECT_EQ(icon->getLocalPosition(), screen._worldToScreen(found.position));
        EXPECT_EQ(icon->getBGColorBlend().a, c.blendAlpha);
        EXPECT_EQ(RodurTestAccess::foundCollectible(screen), 1);
        EXPECT_EQ(RodurTestAccess::collectibleIsNew(screen), !c.ghost);
        std::vector<std::string> lines;
        for (const KDRTest::SentMessage& m : flow.messages) {
            lines.insert(lines.end(), m.properties.begin(), m.properties.end());
        }
        if (c.message) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end());
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // Reads the stored value back, as the mark must last beyond this screen. It is 0 until
        // food is found and stays 1 afterwards.
        EXPECT_EQ(KDRTest::firstColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'FirstCollectibleSighted'"),
                  std::vector<std::string>{std::to_string(c.sightedAfter)});
    }
    EXPECT_TRUE(RodurTestAccess::collectibleSighted(screen));
}

TEST_F(PlayScreenFrameTest, AnExplosionShakesTheCameraUnlessAMoveIsScripted) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    // Removes any movement left from the start of the level, which would suppress the shake in the
    // first half.
    RodurTestAccess::controller(screen).clearQueue();
    const auto shakes = [&]() { return RodurTestAccess::camera(screen).numAnimationType(Vorlane::Camera::CM_SHAKE); };
    ASSERT_EQ(shakes(), 0);
    RodurTestAccess::bomb(screen, true);
    EXPECT_EQ(shakes(), 1);
    RodurTestAccess::camera(screen).clearAnimations();
    // A queued movement is enough; no frame has to run for it to block the shake. The animations
    // were cleared above, so a count of 0 means that the second explosion added none.
    RodurTestAccess::controller(screen).queueMovement(Vector2(1.0f, 1.0f), Vector2(16.0f, 9.0f), 1.0f, 0.0f, 0.0f,
                                                      false);
    RodurTestAccess::bomb(screen, false);
    EXPECT_EQ(shakes(), 0);
}

TEST_F(PlayScreenFrameTest, TheBackKeyOpensOnePauseOverlayOrLeavesForTheEditor) {
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    screen.backKeyPressed();
    // The second press comes before the overlay is on the stack, so the screen itself has to
    // remember that it has already asked for one.
    screen.backKeyPressed();
    frames(2);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{1, 5}));
    // Covered, the level stops; uncovered, it goes on and the key works again.
    EXPECT_TRUE(RodurTestAccess::paused(screen));
    Vorlane::ScreenManager::popScreen();
    Vorlane::ScreenManager::commitScreenChanges();
    frames(1);
    EXPECT_FALSE(RodurTestAccess::paused(screen));
    screen.backKeyPressed();
    frames(1);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{1, 5}));
    Vorlane::ScreenManager::shutdown();

    PropertyList editor = wholeLevel("goal_pipe");
    // The mere presence of the key marks the editor, whatever its value.
    editor.setValueForKey("CameFromEditor", Vorlane::Property(0));
    // Screen 9 is only pushed here; the commit inside push puts both screens on the stack, with 9
    // below. Going back removes the play screen and leaves 9, with no pause overlay in between.
    Vorlane::ScreenManager::pushScreen(9);
    Screen_RodurTest& edited = push(editor);
    edited.backKeyPressed();
    frames(1);
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{9});
}

TEST_F(PlayScreenFrameTest, TheGameplayPicturesTakeThePacksLook) {
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase("UPDATE LevelPackInfo SET GrayType = 1 WHERE PackName = 'LP_ONE'"));
    // The look is applied while the screen is constructed, so the row and the pack name have to be
    // set before that.
    GameSettings::currentLevelPackName = "LP_ONE";
    Screen_RodurTest screen;
    EXPECT_TRUE(GameSettings::greyscaleMode);
    for (int row = 0; row < CascadoriaConstants::GameplayTexturesCount; ++row) {
        // Each row of the table starts with the texture's name. The settings are checked against
        // two of its columns, the green part of the filter at 2 and the brightness at 5, both
        // stored as text.
        const char* const* values = CascadoriaConstants::GameplayTextures[row];
        SCOPED_TRACE(values[0]);
        const Vorlane::TextureSettings settings = Vorlane::TextureManager::getManager()->getTextureSettings(values[0]);
        EXPECT_TRUE(settings.getApplyColorFilter());
        EXPECT_FLOAT_EQ(settings.getBrightness(), std::stof(values[5]));
        EXPECT_FLOAT_EQ(settings.getColorFilterG(), std::stof(values[2]));
    }
}

TEST_F(PlayScreenFrameTest, AReplayOutsideTheLevelListReloadsTheLevelPlayed) {
    // A plain-list level whose index is past the list: the file played is reloaded.
    GameSettings::currentLevelIndex = 5;
    GameSettings::currentLevelName = "NULL";
    Screen_RodurTest& screen = push(wholeLevel("goal_pipe"));
    // With no usable level name the title falls back to the file's name without folder and ending.
    EXPECT_EQ(label(screen, 7)->getText(), "goal_pipe");
    screen.replayLevel(true);
    frames(20);
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_EQ(RodurTestAccess::levelFile(screen), "/Levels/goal_pipe.png");
    EXPECT_EQ(RodurTestAccess::attempts(screen), 2);
}

TEST_F(PlayScreenFrameTest, EachStartOfTheDeepDigReusesTheHintHand) {
    GameSettings::currentLevelName = "LN_DEEP_DIG";
    // Widget 500 is the hint hand. This level name arms the zoom hint, which is why it is not done
    // right after the push, unlike in a freshly built screen.
    Screen_RodurTest& screen = push(levelProperties("tall"));
    ASSERT_TRUE(RodurTestAccess::widgets(screen).getWidget(500));
    EXPECT_FALSE(RodurTestAccess::zoomHintDone(screen));
    for (int replay = 0; replay < 2; ++replay) {
        screen.replayLevel(true);
        frames(20);
        ASSERT_TRUE(screen.finishedLoading());
        // The pan and its zoom hint run again on every start of this level.
        EXPECT_FALSE(RodurTestAccess::zoomHintDone(screen));
    }
    int hands = 0;
    // getWidget finds one widget at a time, so each hand found is taken out and deleted until none
    // is left. After three starts, the push and two replays, a count of 1 shows that the hand was
    // reused and not added again.
    while (Vorlane::Widget* hand = RodurTestAccess::widgets(screen).getWidget(500)) {
        RodurTestAccess::widgets(screen).removeWidget(hand);
        delete hand;
        ++hands;
    }
    EXPECT_EQ(hands, 1);
}

TEST_F(Screen_RodurTestTest, AViewBelowTheLevelEasesBackByHalfAndSnapsTheLastBit) {
    Screen_RodurTest& screen = push(levelProperties("tall"));
    RodurTestAccess::controller(screen).clearQueue();
    // With the slider inactive the camera is not pulled back to the slider's place.
    RodurTestAccess::setSliderActive(screen, false);
    Vorlane::Camera& camera = RodurTestAccess::camera(screen);
    // The lowest place of the camera at which the view still ends at the bottom of the level: half
    // a view above the lower bound.
    const float bottom = RodurTestAccess::world(screen)->getBounds().min.y + camera.getSize().y / 2.0f;
    const struct {
        float below;
        std::vector<float> moves;
    } cases[] = {{0.2f, {0.2f}}, {2.0f, {1.0f, 0.5f, 0.25f, 0.25f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        camera.setPosition(Vector2(camera.getPosition().x, bottom - c.below));
        // From 2 below, each clip takes away half of what is left, 1, then 0.5, then 0.25. The
        // last 0.25 is covered in one move, as is the 0.2 of the first case, so the view arrives
        // exactly and does not creep towards the edge without end.
        for (float move : c.moves) {
            const float before = camera.getPosition().y;
            RodurTestAccess::clip(screen);
            EXPECT_NEAR(camera.getPosition().y - before, move, 1e-4f);
        }
        EXPECT_NEAR(camera.getPosition().y, bottom, 1e-4f);
    }
}

}  // namespace
