#include "Screens/Screen_RodurTest.h"

#include "GameSettings.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/PngFile.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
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

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Cascadoria {

// What the play screen's tests read and set of its state.
struct PlayScreenTestAccess {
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
    static int& finished(Screen_RodurTest& s) { return s.mSessionTimesFinished; }
    static int& retried(Screen_RodurTest& s) { return s.mSessionTimesRetried; }
    static int& maxDucks(Screen_RodurTest& s) { return s.mMaxDucksSaved; }
    static int& ducksSaved(Screen_RodurTest& s) { return s.mDucksSaved; }
    static int& duckType(Screen_RodurTest& s) { return s.mCurrentDuckType; }
    static int& bestScore(Screen_RodurTest& s) { return s.mBestScore; }
    static float& totalPlayTime(Screen_RodurTest& s) { return s.mTotalPlayTime; }
    static int& foundCollectible(Screen_RodurTest& s) { return s.mFoundCollectibleId; }
    static void buildUI(Screen_RodurTest& s) { s._buildUI(); }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::GameSettings;
using Cascadoria::PlayScreenTestAccess;
using Cascadoria::Screen_RodurTest;
using Vorlane::PropertyList;
using Vorlane::Vector2;

typedef PlayScreenTestAccess Access;

const float kFrame = 1.0f / 32.0f;
const char* const kMissingTexture = "FAILED TO FIND TEXTURE: ";

// Holds back every read under a folder until released, as a loader that answers later would;
// notes every name asked for.
class HeldReads : public Vorlane::FileManager::FileHandler {
public:
    explicit HeldReads(std::string folder) : mFolder(std::move(folder)) {}
    void fileExists(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& data) override {
        Vorlane::FileManager::getInstancePtr()->_existFail(name, this, callback, data);
    }
    void readFile(const std::string& name, Vorlane::CallbackPtr callback, const PropertyList& data) override {
        requested.push_back(name);
        if (!hold || name.compare(0, mFolder.size(), mFolder) != 0) {
            Vorlane::FileManager::getInstancePtr()->_readFail(name, this, callback, data);
            return;
        }
        mHeld.push_back({name, callback, data});
    }
    std::string getName() override { return "HELD"; }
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

void resetGameSettings() {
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

// With a view 24 tall: a short level (it fits the view: no pan, no slider) and a tall one
// (the slider drives the camera), each 16 wide with a pool over dirt; the tall one has the
// character's room.
std::string shortMap() {
    std::string map = "map\n";
    for (int row = 0; row < 20; ++row) {
        map += row < 2 || row > 17 ? std::string(20, 'r') : "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr";
        map += "\n";
    }
    return map;
}

std::string tallMap() {
    std::string map = "map\n";
    for (int row = 0; row < 90; ++row) {
        if (row < 2 || row > 87) {
            map += std::string(20, 'r') + "\n";
        } else if (row >= 40 && row < 44) {
            map += "rr####@@@@@@@@####rr\n";
        } else {
            map += "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr\n";
        }
    }
    return map;
}

class Screen_RodurTestTest : public ::testing::Test {
protected:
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
        resetGameSettings();
        mFactory = Vorlane::makeMemberCallback(&mLoader, &Cascadoria::ScreenLoader::screenFromName);
        Vorlane::ScreenManager::addScreenLoader(mFactory, 10);
        writeLevel("short", shortMap());
        writeLevel("tall", tallMap());
    }

    void TearDown() override {
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mFactory);
        Vorlane::DatabaseManager::closeDatabase();
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        resetGameSettings();
        freshManagers();
    }

    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    static PropertyList levelProperties(const std::string& level) {
        PropertyList properties;
        properties.setValueForKey("Level", Vorlane::Property("/Levels/" + level + ".png"));
        properties.setValueForKey("CameraSize", Vorlane::Property(Vector2(16.0f, 24.0f)));
        properties.setValueForKey("CameraPos", Vorlane::Property(Vector2(0.0f, 0.0f)));
        return properties;
    }

    // Pushes the play screen as the game does and runs one frame.
    Screen_RodurTest& push(const PropertyList& properties) {
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
        auto* screen = static_cast<Screen_RodurTest*>(Vorlane::ScreenManager::getScreenWithName(1));
        EXPECT_TRUE(screen);
        return *screen;
    }

    int readyMessages() const {
        return static_cast<int>(std::count_if(flow.messages.begin(), flow.messages.end(),
                                              [](const KDRTest::SentMessage& m) { return m.id == 39; }));
    }

    std::set<std::string> missingTextures() const {
        std::set<std::string> paths;
        for (const auto& entry : log.entries()) {
            const size_t at = entry.message.find(kMissingTexture);
            if (at != std::string::npos) {
                std::string path = entry.message.substr(at + std::string(kMissingTexture).size());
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
    Cascadoria::ScreenLoader mLoader;
    Vorlane::CallbackPtr mFactory;
    Vector2 mResolution;
};

TEST_F(Screen_RodurTestTest, ALevelFinishesLoadingInEitherOrderWithTheFinalStepRunOnce) {
    // Level first: the file system answers at once, before the layout is asked for.
    Screen_RodurTest& first = push(levelProperties("tall"));
    EXPECT_TRUE(first.finishedLoading());
    EXPECT_EQ(readyMessages(), 1);
    const Vector2 homeFirst = Access::homePos(first);
    const Vector2 sizeFirst = Access::homeSize(first);
    const bool sliderFirst = Access::sliderActive(first);
    Vorlane::ScreenManager::shutdown();
    flow.messages.clear();

    // Layout first: the level's reads wait until the layout has been built.
    HeldReads levels("/Levels/");
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &levels);
    Screen_RodurTest& second = push(levelProperties("tall"));
    EXPECT_TRUE(Access::widgetsLoaded(second));
    EXPECT_FALSE(Access::levelPartLoaded(second));
    EXPECT_FALSE(second.finishedLoading());
    EXPECT_EQ(readyMessages(), 0);
    levels.releaseAll();
    EXPECT_TRUE(second.finishedLoading());
    EXPECT_EQ(readyMessages(), 1);
    EXPECT_EQ(Access::homePos(second), homeFirst);
    EXPECT_EQ(Access::homeSize(second), sizeFirst);
    EXPECT_EQ(Access::sliderActive(second), sliderFirst);
    EXPECT_TRUE(sliderFirst);
    Vorlane::ScreenManager::update(kFrame);
    EXPECT_EQ(readyMessages(), 1);
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&levels);
}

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
        HeldReads reads("/nothing/");
        Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &reads);
        {
            Screen_RodurTest screen;
            Access::buildUI(screen);
            EXPECT_TRUE(Access::widgetsLoaded(screen));
        }
        Vorlane::FileManager::getInstancePtr()->removeFileHandler(&reads);
        std::vector<std::string> layouts;
        for (const std::string& name : reads.requested) {
            if (name.compare(0, 9, "/Data/SN_") == 0 && name.find("-") == std::string::npos) {
                layouts.push_back(name);
            }
        }
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(layouts.front(), c.layout);
    }
}

TEST_F(Screen_RodurTestTest, ThePropertiesSetUpTheScreenAsTheyAreGiven) {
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
        EXPECT_EQ(Access::playMode(screen), c.playMode);
        EXPECT_EQ(Access::platinumRun(screen), c.platinum);
        EXPECT_EQ(Access::cameFromEditor(screen), c.editor);
        EXPECT_EQ(Access::levelFile(screen), "/Levels/short.png");
        EXPECT_TRUE(Access::levelPartLoaded(screen));
        EXPECT_EQ(Access::attempts(screen), 1);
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
    EXPECT_NEAR(Access::homeSize(screen).x, 53.333f, 1e-3f);
    EXPECT_FLOAT_EQ(Access::homeSize(screen).y, 30.0f);
    EXPECT_EQ(Access::camera(screen).getSize(), Access::homeSize(screen));
    EXPECT_EQ(Access::homePos(screen), Vector2(5.0f, 7.0f));
    EXPECT_TRUE(Access::skipIntro(screen));
    EXPECT_TRUE(Access::performanceTest(screen));
    EXPECT_EQ(Access::requirements(screen), "nodig");
    EXPECT_EQ(Access::challenge(screen), 4);
    EXPECT_EQ(Access::mysteryChallenge(screen), 6);

    // Without a level the screen plays the test level.
    Screen_RodurTest fallback;
    PropertyList none;
    fallback.loadPropertyList(none);
    EXPECT_EQ(Access::levelFile(fallback), "/Levels/test.png");
}

TEST_F(Screen_RodurTestTest, TheLevelPropertiesTakeTheirDefaultsWhenAbsent) {
    writeLevel("plain", shortMap());
    writeLevel("bonus", "level BonusLevel 1\nlevel ShowTopEdge 1\nlevel ShowBottomEdge 0\nlevel HeavyIntro 1\n"
                        "level HeavyIntroGameSpeed 0.25\n" + shortMap());
    writeLevel("timed", "level BonusLevel 1\nlevel BonusTimer 25\n" + shortMap());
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
        EXPECT_EQ(Access::bonusLevel(screen), c.bonus);
        EXPECT_EQ(Access::bonusTime(screen), c.bonusTime);
        EXPECT_EQ(Access::showTopEdge(screen), c.top);
        EXPECT_EQ(Access::showBottomEdge(screen), c.bottom);
        EXPECT_EQ(Access::heavyIntro(screen), c.heavy);
        EXPECT_FLOAT_EQ(Access::heavyIntroSpeed(screen), c.heavySpeed);
        EXPECT_EQ(Access::countdown(screen), c.bonus);
        Vorlane::ScreenManager::shutdown();
    }
}

TEST_F(Screen_RodurTestTest, AMysteryLevelHasNoCountdownAndItsTouchesDig) {
    writeLevel("mystery", "level BonusLevel 1\nlevel MysteryLevel 1\n" + shortMap());
    Screen_RodurTest& screen = push(levelProperties("mystery"));
    ASSERT_TRUE(screen.finishedLoading());
    EXPECT_TRUE(Access::mysteryLevel(screen));
    EXPECT_TRUE(Access::bonusLevel(screen));
    EXPECT_FALSE(Access::countdown(screen));
    ASSERT_TRUE(Access::tiltPrompt(screen));
    EXPECT_FALSE(Access::tiltPrompt(screen)->isVisible());

    // A dirt cell under the pointer is dug on the next frames.
    Cascadoria::World& world = *Access::world(screen);
    const Vorlane::AABB bounds = world.getBounds();
    const Vector2 target(bounds.min.x + bounds.getSize().x * 0.5f, bounds.min.y + bounds.getSize().y * 0.4f);
    const Vector2 pixel = screen._worldToScreen(target);
    ASSERT_EQ(world.getMaterialForPosition(target), CascadoriaConstants::MT_Dirt);
    Vorlane::ScreenManager::touchDown(0, Vector2(pixel.x / 1280.0f, pixel.y / 720.0f));
    for (int frame = 0; frame < 3; ++frame) {
        Vorlane::ScreenManager::update(kFrame);
    }
    Vorlane::ScreenManager::touchUp(0, Vector2(pixel.x / 1280.0f, pixel.y / 720.0f));
    Vorlane::ScreenManager::update(kFrame);
    Vorlane::ScreenManager::update(kFrame);
    EXPECT_EQ(world.getMaterialForPosition(target), CascadoriaConstants::MT_Empty);
}

TEST_F(Screen_RodurTestTest, ScreenAndWorldCoordinatesAreInverses) {
    Screen_RodurTest screen;
    Vorlane::Camera& camera = Access::camera(screen);
    // The start view: (32, 48) wide 16 and tall 24.
    EXPECT_EQ(screen._worldToScreen(Vector2(24.0f, 60.0f)), Vector2(0.0f, 0.0f));
    EXPECT_EQ(screen._worldToScreen(Vector2(40.0f, 36.0f)), Vector2(1280.0f, 720.0f));
    EXPECT_EQ(screen._worldSizeToScreenSize(Vector2(8.0f, 6.0f)), Vector2(640.0f, 180.0f));
    const struct {
        Vector2 position;
        Vector2 size;
    } cameras[] = {{{32.0f, 48.0f}, {16.0f, 24.0f}}, {{-5.5f, 120.25f}, {42.0f, 23.625f}}, {{0.0f, 0.0f}, {3.0f, 9.0f}}};
    const Vector2 points[] = {{0.0f, 0.0f}, {17.25f, -3.5f}, {-40.0f, 200.0f}};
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
    ASSERT_TRUE(Access::sliderActive(screen));
    Vorlane::Widget_Slider* slider = Access::slider(screen);
    ASSERT_TRUE(slider);
    Access::controller(screen).clearQueue();
    const Vorlane::AABB bounds = Access::world(screen)->getBounds();
    // The dig hint may be animating: the wheel leaves its timer alone, the zoom hint not armed.
    Access::hintTimer(screen) = 1.25f;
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
        const float y = bounds.min.y + (bounds.max.y - bounds.min.y) * slider->getValue();
        EXPECT_NEAR(Access::camera(screen).getPosition().y, y, 1e-3f);
        EXPECT_FLOAT_EQ(Access::camera(screen).getPosition().x, Access::homePos(screen).x);
    }
    EXPECT_TRUE(Access::zoomHintDone(screen));
    EXPECT_FLOAT_EQ(Access::hintTimer(screen), 1.25f);
    EXPECT_FLOAT_EQ(Access::zoomHintWait(screen), 0.0f);
}

TEST_F(Screen_RodurTestTest, EveryTimerStartsIdle) {
    Screen_RodurTest screen;
    EXPECT_FLOAT_EQ(Access::hintTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(Access::collectibleFlyTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(Access::collectibleBounceTimer(screen), -1.0f);
    EXPECT_FLOAT_EQ(Access::musicFadeTime(screen), -1.0f);
    EXPECT_FLOAT_EQ(Access::titleTimer(screen), 0.0f);
    EXPECT_FLOAT_EQ(Access::zoomHintWait(screen), 0.0f);
    EXPECT_TRUE(Access::zoomHintDone(screen));
}

// Each storyline's shipped level, as the game pushes it, finds every picture it asks for.
TEST_F(Screen_RodurTestTest, AShippedLevelOfEachStorylineFindsEveryTextureItAsksFor) {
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
        Vorlane::TextureManager::getManager()->clearCache();
        Screen_RodurTest& screen = push(levelProperties(std::string(level).substr(8)));
        EXPECT_TRUE(screen.finishedLoading());
        for (int frame = 0; frame < 4; ++frame) {
            Vorlane::ScreenManager::update(kFrame);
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

void storeLevelRow(const std::string& pack, const std::string& name, std::vector<int> values) {
    values.resize(6);
    ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry(
        "LevelInfo", "TimesPlayed = ?, TimesFinished = ?, Stars = ?, BestScore = ?, PlayTime = ?, TimesRetried = ?",
        "PackName = ? AND Name = ?",
        {Vorlane::Property(values[0]), Vorlane::Property(values[1]), Vorlane::Property(values[2]),
         Vorlane::Property(values[3]), Vorlane::Property(values[4]), Vorlane::Property(values[5]),
         Vorlane::Property(pack), Vorlane::Property(name)}));
}

void playLevel(const char* pack, int packIndex, const char* name, int index) {
    GameSettings::currentLevelPackName = pack;
    GameSettings::currentLevelPackIndex = packIndex;
    GameSettings::currentLevelName = name;
    GameSettings::currentLevelIndex = index;
}

struct Pending {
    int attempts;
    int finished;
    int retried;
    int maxDucks;
    int best;
    float playTime;
};

void setPending(Screen_RodurTest& screen, const Pending& p) {
    Access::attempts(screen) = p.attempts;
    Access::finished(screen) = p.finished;
    Access::retried(screen) = p.retried;
    Access::maxDucks(screen) = p.maxDucks;
    Access::bestScore(screen) = p.best;
    Access::totalPlayTime(screen) = p.playTime;
    Access::foundCollectible(screen) = 7;
}

void expectPendingCleared(Screen_RodurTest& screen) {
    EXPECT_EQ(Access::attempts(screen), 1);
    EXPECT_EQ(Access::finished(screen), 0);
    EXPECT_EQ(Access::maxDucks(screen), 0);
    EXPECT_EQ(Access::bestScore(screen), 0);
    EXPECT_EQ(Access::foundCollectible(screen), -1);
}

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
    };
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
        row[6] = 0;
        EXPECT_EQ(row, c.expected);
        EXPECT_EQ(levelRow("LP_ONE", "LN_DEEP_DIG")[6], c.pending.finished > 0 ? 1 : 0);
        expectPendingCleared(screen);
        EXPECT_FLOAT_EQ(Access::totalPlayTime(screen), 0.0f);
    }
}

TEST_F(Screen_RodurTestTest, APlayWithoutALevelRowWritesNothingButStillUnlocksAndResets) {
    // A level of no pack, neither bonus nor secret: nothing at all changes but the first play.
    {
        Screen_RodurTest screen;
        setPending(screen, {0, 1, 1, 2, 50, 3.0f});
        screen.preloadLevel(true);
        EXPECT_EQ(Access::attempts(screen), 1);
        EXPECT_EQ(Access::finished(screen), 1);
        EXPECT_EQ(Access::bestScore(screen), 50);
        EXPECT_EQ(Access::foundCollectible(screen), 7);
    }
    // A pack level whose row is missing: no row is written, yet the finish opens the next
    // level and the pending counts are cleared.
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
        "UPDATE LevelInfo SET Unlocked = 0 WHERE PackName = 'LP_ONE' AND Name = 'LN_DEEP_DIG'"));
    const std::vector<int> before = levelRow("LP_ONE", "LN_GOING_DOWN");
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

TEST_F(Screen_RodurTestTest, AChallengeCommitCountsEachPlayOnce) {
    GameSettings::currentLevelChallengeID = 1;
    ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
        "UPDATE BartleChallengeInfo SET TimesPlayed = 4, TimesCompleted = 0, Completed = 0 WHERE ID = 1"));
    Screen_RodurTest screen;
    setPending(screen, {2, 1, 0, 0, 0, 0.0f});
    screen.preloadLevel(true);
    screen.preloadLevel(true);
    const std::vector<std::string> row = KDRTest::firstColumn(
        "SELECT TimesPlayed || ' ' || TimesCompleted || ' ' || Completed FROM BartleChallengeInfo WHERE ID = 1");
    // 4 stored + 2 pending, then the play in progress once more.
    EXPECT_EQ(row, std::vector<std::string>{"7 1 1"});
    EXPECT_EQ(Access::attempts(screen), 1);
    EXPECT_EQ(Access::finished(screen), 0);
}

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
        ASSERT_TRUE(Vorlane::DatabaseManager::queryDatabase(
            "UPDATE LevelInfo SET Unlocked = 0 WHERE PackName = 'LP_MYSTERY' AND Name = 'LN_DEEP_DIG'"));
        Screen_RodurTest screen;
        setPending(screen, {1, 1, 0, 1, 0, 0.0f});
        Access::duckType(screen) = c.duckType;
        Access::ducksSaved(screen) = c.ducksSaved;
        screen.preloadLevel(true);
        EXPECT_EQ(levelRow("LP_MYSTERY", "LN_DEEP_DIG")[6], c.unlocked);
    }
}

}  // namespace
