#include "Screens/Screen_MainMenu.h"

#include "GameSettings.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"

#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"

#include "ContentTools/PngFile.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/ToneWav.h"
#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;
using KDRTest::FlowRecorder;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

const float kFrame = FlowRecorder::kFrame;

// Six packs of the first storyline, so that all six ducks count, each with one level; the
// hidden levels; the facts the menu reads.
const char* const kRows = R"(
INSERT INTO LevelPackInfo (ID, PackName, Unlocked, HasPlayed, PackType, Storyline) VALUES
    (1, 'LP_A', 1, 1, 0, 0), (2, 'LP_B', 1, 1, 0, 0), (3, 'LP_C', 1, 1, 0, 0),
    (4, 'LP_D', 1, 1, 0, 0), (5, 'LP_E', 1, 1, 0, 0), (-1, 'LP_SECRET', 1, 1, 0, 0),
    (11, 'LP_OTHER', 1, 1, 0, 1);
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked) VALUES
    (1, 'LN_A', '/Levels/a', 'LP_A', 3, 1), (2, 'LN_B', '/Levels/b', 'LP_B', 1, 1),
    (3, 'LN_C', '/Levels/c', 'LP_C', 3, 1), (4, 'LN_D', '/Levels/d', 'LP_D', 0, 1),
    (5, 'LN_E', '/Levels/e', 'LP_E', 3, 1),
    (6, 'LN_SUPER_C', '/Levels/super_c', 'LP_SECRET', 0, 1),
    (7, 'LN_FIST', '/Levels/fist_full_of_nothing', 'LP_SECRET', 0, 1);
INSERT INTO Settings (Name, Value) VALUES ('FirstActivation', 1);
INSERT INTO PlayerData (ID, EventName, EventValue, EventStringValue) VALUES
    (7, 'PreferredLanguage', -1, ''), (12, 'GUID', -1, ''),
    (16, 'PromotionSuffix', 0, ''), (17, 'ThemeSuffix', 0, '');
)";

// Enough of the menu's layout for its buttons and animations; the ducks stay hidden.
const char* const kLayout = R"(<Widgets>
  <Widget type="WT_PUSH_BUTTON" id="0" pos="0 0 640 300" size="0 0 200 100"/>
  <Widget type="WT_PUSH_BUTTON" id="1" pos="0 0 60 60" size="0 0 80 80"/>
  <Widget type="WT_PUSH_BUTTON" id="3" pos="0 0 300 60" size="0 0 80 80"/>
  <Widget type="WT_PUSH_BUTTON" id="50" pos="0 0 200 500" size="0 0 120 90"/>
  <Widget type="WT_PUSH_BUTTON" id="52" pos="0 0 1000 200" size="0 0 120 200"/>
  <Widget type="WT_PUSH_BUTTON" id="202" pos="0 0 20 700" size="0 0 20 20"/>
  <Widget type="WT_PUSH_BUTTON" id="1000" pos="0 0 800 650" size="0 0 60 60" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="1001" pos="0 0 860 650" size="0 0 60 60" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="1002" pos="0 0 920 650" size="0 0 60 60" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="1003" pos="0 0 980 650" size="0 0 60 60" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="1004" pos="0 0 1040 650" size="0 0 60 60" visible="false"/>
  <Widget type="WT_PUSH_BUTTON" id="1005" pos="0 0 1100 650" size="0 0 60 60" visible="false"/>
</Widgets>)";

// Two sounds in each group the menu plays, and one music track.
const char* const kSoundList = R"(<SoundList>
  <Group id="10"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/b.wav"/></Group>
  <Group id="120"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/b.wav"/></Group>
  <Group id="190"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/b.wav"/></Group>
  <Music><Group id="0"><Track filename="/Audio/theme.wav"/></Group></Music>
</SoundList>)";

const std::vector<int> kSoundGroups = {10, 120, 190};

class MainMenuTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        char* previous = getcwd(nullptr, 0);
        mPreviousFolder = previous;
        std::free(previous);
        // The version file is read relative to the working folder.
        ASSERT_EQ(0, chdir(dir.path().c_str()));

        dir.write("Data/SN_MainMenu.xml", kLayout);
        dir.write("Audio/sounds.xml", kSoundList);
        dir.write("Audio/a.wav", TestSupport::toneWavOfLength(400));
        dir.write("Audio/b.wav", TestSupport::toneWavOfLength(800));
        dir.write("Audio/theme.wav", TestSupport::toneWavOfLength(1600));
        GameSettings::ContentBasePath = dir.path();
        GameSettings::versionNumberString.clear();
        GameSettings::promotionSuffix.clear();
        GameSettings::themeSuffix.clear();
        open(kRows);
        loadTexts(
            "ARE_YOU_SURE_BASIC\tSure?\tHontou?\t\nQUIT_APP\tQuit?\tOwari?\t\n"
            "ONE_STAR_WIN\tHidden!\tHimitsu!\t\nWANNA_PLAY\tPlay it?\tAsobu?\t\n");

        flow.reset(new FlowRecorder());
        // The game's own factory first, for the menu only: the recorder makes every other
        // screen, so that the screens the menu opens are seen with what they were handed.
        mFactory = makeMemberCallback(this, &MainMenuTest::_menuOnly);
        ScreenManager::addScreenLoader(mFactory, 0);
    }

    void TearDown() override {
        flow.reset();
        ScreenManager::removeScreenLoader(mFactory);
        CharacterManager::destroyInstance();
        delete CurveManager::getManager();
        TextureManager::getManager()->clearCache();
        if (mediaStarted) {
            KORA_MEDIA_Finalize();
        }
        Screen_MainMenu::mCurrentAtlas = 0;
        GameSettings::promotionSuffix.clear();
        GameSettings::themeSuffix.clear();
        GameSettings::versionNumberString.clear();
        GameSettings::ContentBasePath = ".";
        EXPECT_EQ(0, chdir(mPreviousFolder.c_str()));
        PlayerDatabaseTest::TearDown();
    }

    void startMedia() {
        KoraJournal::clearForcedResults();
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        mediaStarted = true;
    }

    // The menu on the stack, as the game flow opens it, after the stack's first frame.
    Screen_MainMenu& openMenu(bool firstLoad) {
        flow->messages.clear();
        GameSettings::goMainMenu(firstLoad);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        return menu();
    }

    static Screen_MainMenu& menu() { return *static_cast<Screen_MainMenu*>(ScreenManager::getScreenAt(0)); }

    // Frames on the loading menu until it has finished; the progress after each.
    static std::vector<int> loadToTheEnd(Screen_MainMenu& menu) {
        std::vector<int> progress;
        while (!menu.finishedLoading() && progress.size() < 100) {
            menu.update(kFrame, true);
            progress.push_back(menu.getLoadProgress());
        }
        return progress;
    }

    // Runs the menu the given number of frames on top.
    static void run(Screen_MainMenu& menu, int frames) {
        for (int i = 0; i < frames; ++i) {
            menu.update(kFrame, true);
        }
    }

    // What the broadcast returned: non-zero once a receiver took it.
    int answer(unsigned int id, int dialogueId) {
        Message message(MC_GAME, id);
        message.mProperties.setValueForKey("ID", Property(dialogueId));
        return BroadcastManager::getInstancePtr()->messageTx(message);
    }

    int countMessages(unsigned int id) const {
        return static_cast<int>(std::count_if(flow->messages.begin(), flow->messages.end(),
                                              [id](const SentMessage& message) { return message.id == id; }));
    }

    int setting(const char* name) {
        DatabaseIterator row("SELECT Value FROM Settings WHERE Name = ?", {Property(name)});
        return row.next() ? row.getIntAtIndex(0) : -99;
    }

    void press(Screen_MainMenu& menu, int widgetId) { menu.handleEvent(widgetId, Widget::WidgetActionRet(), nullptr); }

    // A picture of one colour where the game looks for it.
    void writePicture(const std::string& relative, unsigned char r, unsigned char g, unsigned char b) {
        ContentTools::RgbaImage image(8, 8);
        for (unsigned int y = 0; y < image.height; ++y) {
            for (unsigned int x = 0; x < image.width; ++x) {
                image.set(x, y, r, g, b, 255);
            }
        }
        ASSERT_TRUE(ContentTools::writePng(dir.file(relative), image));
    }

    // The 64 x 64 context shows the whole screen; the pixel at a fraction of it.
    static TestSupport::HeadlessGLContext::Pixel pixelAt(float x, float y) {
        return TestSupport::HeadlessGLContext::forProcess(1, 64, 64)
            .pixel(static_cast<int>(x * 64), 63 - static_cast<int>(y * 64));
    }

    static void drawFrame(Screen_MainMenu& menu) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        menu.draw(0);
        menu.draw(1);
    }

    std::unique_ptr<FlowRecorder> flow;
    bool mediaStarted = false;

private:
    void _menuOnly(void* data) {
        if (static_cast<ScreenLoaderParameters*>(data)->screenName == ST_MainMenu) {
            mLoader.screenFromName(data);
        }
    }

    std::string mPreviousFolder;
    ScreenLoader mLoader;
    CallbackPtr mFactory;
};

// One atlas a frame, then fonts, fluid textures and sounds a frame each; the promotion atlas
// takes one frame more. The last frame builds the menu, removes the bar and says so once.
TEST_F(MainMenuTest, TheFirstVisitLoadsAFramePerStepBehindTheCurtain) {
    const struct {
        const char* promotion;
        int atlasFrames;
    } cases[] = {{"", 22}, {"XMAS", 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.promotion);
        open(std::string(kRows) + "UPDATE PlayerData SET EventStringValue = '" + c.promotion +
             "' WHERE EventName = 'PromotionSuffix';");
        Screen_MainMenu& loading = openMenu(true);
        EXPECT_EQ(c.promotion, GameSettings::promotionSuffix);
        EXPECT_EQ(4u, loading.getLoadStepCount());
        EXPECT_NE(nullptr, loading.getWidgets().getWidget(9998));
        EXPECT_EQ(nullptr, loading.getWidgets().getWidget(0));
        EXPECT_EQ(1.0f, loading.getCurtainProgress());
        // The stack's first frame ran the first step.
        EXPECT_EQ(1, loading.getLoadProgress());

        std::vector<int> progress = loadToTheEnd(loading);
        std::vector<int> expected;
        for (int i = 2; i <= c.atlasFrames + 3; ++i) {
            expected.push_back(i);
        }
        EXPECT_EQ(expected, progress);
        EXPECT_EQ(nullptr, loading.getWidgets().getWidget(9998));
        EXPECT_NE(nullptr, loading.getWidgets().getWidget(0));
        EXPECT_TRUE(loading.curtainIsMoving());
        EXPECT_EQ(1, countMessages(37));
        run(loading, 20);
        EXPECT_FALSE(loading.curtainIsMoving());
        EXPECT_EQ(0.0f, loading.getCurtainProgress());
        EXPECT_EQ(1, countMessages(37));
        // A first visit never announces the menu as shown.
        EXPECT_EQ(0, countMessages(31));
        ScreenManager::shutdown();
        GameSettings::promotionSuffix.clear();
    }
}

TEST_F(MainMenuTest, TheMusicStartsOnTheLoadsLastFrame) {
    startMedia();
    Screen_MainMenu& loading = openMenu(true);
    for (int frame = 1; frame < 24; ++frame) {
        loading.update(kFrame, true);
        ASSERT_FALSE(SoundManager::getInstancePtr()->isMusicPlaying()) << frame;
    }
    loading.update(kFrame, true);
    EXPECT_TRUE(loading.finishedLoading());
    EXPECT_TRUE(SoundManager::getInstancePtr()->isMusicPlaying());
    EXPECT_EQ(0, SoundManager::getInstancePtr()->getCurrentMusicGroup());
}

// A later visit builds the menu at once, leaves the atlas index and the version alone, and
// announces itself once its (open) curtain is still.
TEST_F(MainMenuTest, ALaterVisitBuildsTheMenuAtOnce) {
    dir.write("Data/version.txt", "9.9");
    Screen_MainMenu::mCurrentAtlas = 7;
    Screen_MainMenu& later = openMenu(false);
    EXPECT_TRUE(later.finishedLoading());
    EXPECT_EQ(nullptr, later.getWidgets().getWidget(9998));
    EXPECT_NE(nullptr, later.getWidgets().getWidget(0));
    EXPECT_EQ(0.0f, later.getCurtainProgress());
    EXPECT_EQ(7, Screen_MainMenu::mCurrentAtlas);
    EXPECT_EQ("", GameSettings::versionNumberString);
    EXPECT_EQ(1, countMessages(31));
    EXPECT_EQ(1, countMessages(21));
    EXPECT_EQ(1, countMessages(41));
    run(later, 5);
    EXPECT_EQ(1, countMessages(31));
    EXPECT_EQ(1, countMessages(21));
}

// A pack's duck shows once every level of it holds all its ducks: three, or the one a mystery
// level keeps. Pack 5 (of the story packs in order) is the mystery pack here.
TEST_F(MainMenuTest, APacksDuckShowsOnceThePackHoldsEveryDuck) {
    DatabaseManager::queryDatabase("UPDATE LevelPackInfo SET PackName = 'LP_MYSTERY', Storyline = 3 WHERE ID = 11");
    DatabaseManager::queryDatabase(
        "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, IsBonus) VALUES"
        " (20, 'LN_FIRST_DIG', '/Levels/first_dig__m', 'LP_MYSTERY', 1, 0),"
        " (21, 'LN_DEEP_DIG', '/Levels/deep_dig__m', 'LP_MYSTERY', 1, 0),"
        " (22, 'LN_MYSTERY_BONUS', '/Levels/mystery_bonus', 'LP_MYSTERY', 1, 1)");
    const struct {
        const char* what;
        const char* update;
        std::vector<bool> shown;
    } cases[] = {
        {"every mystery level with its duck", "", {true, false, true, false, true, true}},
        {"a mystery level without it", "UPDATE LevelInfo SET Stars = 0 WHERE Name = 'LN_DEEP_DIG'",
         {true, false, true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.update) {
            DatabaseManager::queryDatabase(c.update);
        }
        Screen_MainMenu& shown = openMenu(false);
        std::vector<bool> ducks;
        for (int id = 1000; id <= 1005; ++id) {
            Widget* duck = shown.getWidgets().getWidget(id);
            ASSERT_NE(nullptr, duck) << id;
            ducks.push_back(duck->isVisible());
        }
        EXPECT_EQ(c.shown, ducks);
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
    }
}

TEST_F(MainMenuTest, TheVersionTextIsTheWholeFileUpToItsFirstNul) {
    const std::string longText = "1.23.456 build 7890 of the release branch, signed";
    const struct {
        const char* name;
        bool exists;
        std::string contents;
        std::string expected;
    } cases[] = {
        {"plain", true, "2.0.1", "2.0.1"},
        {"line end kept", true, "2.0.1\n", "2.0.1\n"},
        {"longer than 32 bytes", true, longText, longText},
        {"stops at a NUL", true, std::string("3.1\0junk", 8), "3.1"},
        {"empty keeps the text", false, "", "before"},
        {"missing keeps the text", false, "", "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("Data/version.txt");
        if (c.exists || std::string(c.name) == "empty keeps the text") {
            dir.write("Data/version.txt", c.contents);
        }
        GameSettings::versionNumberString = "before";
        Screen_MainMenu reader;
        reader.getVersionNumber();
        EXPECT_EQ(c.expected, GameSettings::versionNumberString);
    }
}

// Play leads to the tutorial once, clearing the activation; then, and without the row at
// all, to the world selection.
TEST_F(MainMenuTest, PlayGoesToTheTutorialOnFirstActivationElseToTheWorlds) {
    const struct {
        const char* name;
        const char* settings;
        OpenedScreen expected;
        int activationAfter;
    } cases[] = {
        {"first activation", "", {ST_Tutorial, {"FromMainMenu=i:1"}}, 0},
        {"activated", "UPDATE Settings SET Value = 0 WHERE Name = 'FirstActivation';", {ST_WorldSelect, {}}, 0},
        {"no activation row", "DELETE FROM Settings WHERE Name = 'FirstActivation';", {ST_WorldSelect, {}}, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::string(kRows) + c.settings);
        Screen_MainMenu& running = openMenu(false);
        flow->opened.clear();
        press(running, 0);
        flow->settle();
        EXPECT_EQ(std::vector<OpenedScreen>{c.expected}, flow->opened);
        EXPECT_EQ(std::vector<unsigned int>{c.expected.name}, flow->stack());
        EXPECT_EQ(c.activationAfter, setting("FirstActivation"));
        ScreenManager::shutdown();
    }
}

TEST_F(MainMenuTest, BackAsksWhetherToQuitAndYesQuits) {
    Screen_MainMenu& running = openMenu(false);
    flow->opened.clear();
    running.backKeyPressed();
    ScreenManager::update(kFrame);
    const OpenedScreen question{ST_Dialogue,
                                {"Body=s:Quit?", "DialogueType=i:1", "Header=s:Sure?", "ID=i:7"}};
    ASSERT_EQ(std::vector<OpenedScreen>{question}, flow->opened);

    // Covered by the question, the menu ignores the back key.
    running.backKeyPressed();
    ScreenManager::update(kFrame);
    EXPECT_EQ(1u, flow->opened.size());

    // No: the question goes, and the next back press asks again.
    EXPECT_NE(0, answer(13, 7));
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(kFrame);
    running.backKeyPressed();
    ScreenManager::update(kFrame);
    EXPECT_EQ(2u, flow->opened.size());

    // Yes asks the device to end the loop (the platform's own tests show that it does);
    // the answer is the menu's, and nothing more is asked.
    EXPECT_NE(0, answer(12, 7));
    running.backKeyPressed();
    ScreenManager::update(kFrame);
    EXPECT_EQ(2u, flow->opened.size());
    // Answers to dialogues that are not the menu's go on to their owners.
    Message unowned(MC_GAME, 12);
    EXPECT_EQ(0, BroadcastManager::getInstancePtr()->messageTx(unowned));
}

TEST_F(MainMenuTest, BackDoesNothingWhileLoading) {
    Screen_MainMenu& loading = openMenu(true);
    flow->opened.clear();
    loading.backKeyPressed();
    ScreenManager::update(kFrame);
    EXPECT_TRUE(flow->opened.empty());
}

// Each sequence, pressed on the ducks (and the radio, which counts as note 0), offers its
// hidden level; accepting starts it on the menu's third frame after.
TEST_F(MainMenuTest, TheHiddenSequencesOfferTheirLevels) {
    const struct {
        const char* name;
        std::vector<int> widgets;
        int jumpLevel;
        const char* level;
    } cases[] = {
        {"melody", {1001, 1000, 1004, 1001, 1002, 50}, 1, "/Levels/fist_full_of_nothing"},
        {"cheat", {1003, 1000, 1002, 1005, 1001, 1004, 1003, 1005, 1000, 1002}, 2, "/Levels/super_c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen_MainMenu& running = openMenu(false);
        ASSERT_EQ(6, running.getNumRazavov());
        flow->opened.clear();
        for (int widget : c.widgets) {
            press(running, widget);
        }
        ScreenManager::update(kFrame);
        const OpenedScreen offer{ST_Dialogue,
                                 {"Body=s:Play it?", "DialogueType=i:1", "Header=s:Hidden!", "ID=i:3"}};
        ASSERT_EQ(std::vector<OpenedScreen>{offer}, flow->opened);
        EXPECT_EQ(c.jumpLevel, running.getJumpLevel());
        EXPECT_EQ(0, running.getSequenceMode());

        ScreenManager::popScreen();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        answer(12, 3);
        flow->opened.clear();
        run(running, 2);
        EXPECT_EQ(1, running.getJumpCountdown());
        EXPECT_TRUE(flow->opened.empty());
        ScreenManager::update(kFrame);
        flow->settle();
        ASSERT_FALSE(flow->opened.empty());
        const std::vector<std::string>& properties = flow->opened.back().properties;
        EXPECT_NE(properties.end(),
                  std::find(properties.begin(), properties.end(), std::string("Level=s:") + c.level + ".png"));
        ScreenManager::shutdown();
    }
}

TEST_F(MainMenuTest, DecliningTheOfferForgetsTheLevel) {
    Screen_MainMenu& running = openMenu(false);
    for (int widget : {1001, 1000, 1004, 1001, 1002, 1000}) {
        press(running, widget);
    }
    EXPECT_EQ(1, running.getJumpLevel());
    answer(13, 3);
    EXPECT_EQ(0, running.getJumpLevel());
    EXPECT_EQ(0, running.getJumpCountdown());
}

// A wrong press after two right ones starts nothing; after a single right one it may begin
// a sequence of its own.
TEST_F(MainMenuTest, AWrongPressEndsTheSequence) {
    const struct {
        const char* name;
        std::vector<int> widgets;
        int mode;
    } cases[] = {
        {"melody begins", {1001}, 1},
        {"cheat begins", {1003}, 2},
        {"shower matches nothing", {52}, 0},
        {"two right then a cheat start", {1001, 1000, 1003}, 0},
        {"one right then a cheat start", {1001, 1003}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen_MainMenu& running = openMenu(false);
        for (int widget : c.widgets) {
            press(running, widget);
        }
        EXPECT_EQ(c.mode, running.getSequenceMode());
        ScreenManager::shutdown();
    }
}

TEST_F(MainMenuTest, TheDebugCheckComparesTenPressesOldestFirst) {
    Screen_MainMenu& running = openMenu(false);
    for (int widget : {1000, 1004, 1001, 1003, 1002, 1004, 1000, 1002, 1001}) {
        press(running, widget);
    }
    // Nine presses before it: 202 itself is the tenth, and the whole order matches.
    press(running, 202);
    EXPECT_EQ(1, countMessages(19));
    EXPECT_EQ(0, running.getRecentPresses().size());
    for (int i = 0; i < 8; ++i) {
        press(running, 1000);
    }
    press(running, 202);
    EXPECT_EQ(9, running.getRecentPresses().size());
    EXPECT_EQ(1, countMessages(19));
}

// Under another screen the menu neither animates nor counts its timers.
TEST_F(MainMenuTest, ACoveredMenuIsFrozen) {
    Screen_MainMenu& running = openMenu(false);
    run(running, 3);
    press(running, 50);
    const float clock = running.getMenuClock();
    const unsigned int particles = running.getLiveParticleCount();
    ASSERT_GT(particles, 0u);
    for (int i = 0; i < 60; ++i) {
        running.update(kFrame, false);
    }
    EXPECT_EQ(clock, running.getMenuClock());
    EXPECT_EQ(particles, running.getLiveParticleCount());
    running.update(kFrame, true);
    EXPECT_FLOAT_EQ(clock + kFrame, running.getMenuClock());
}

// Whether start-up listed the sounds already or not, every sound is in its group once.
TEST_F(MainMenuTest, AfterTheFirstVisitEachSoundGroupHoldsItsSoundsOnce) {
    for (bool listedAtStart : {true, false}) {
        SCOPED_TRACE(listedAtStart);
        SoundManager::teardown();
        if (listedAtStart) {
            SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000);
        }
        Screen_MainMenu& loading = openMenu(true);
        loadToTheEnd(loading);
        for (int group : kSoundGroups) {
            EXPECT_EQ(2, SoundManager::getInstancePtr()->soundCountForGroup(group)) << group;
        }
        ScreenManager::shutdown();
    }
}

TEST_F(MainMenuTest, AnOldLanguageIndexMovesToThePlayersFacts) {
    const struct {
        int index;
        const char* stored;
        int value;
        Language current;
    } cases[] = {{2, "ITALIAN", 0, ITALIAN}, {9, "RUSSIAN", 0, RUSSIAN}, {-1, "", -1, ENGLISH_NTSC},
                 {10, "", -1, ENGLISH_NTSC}, {42, "", -1, ENGLISH_NTSC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        open(std::string(kRows) + "INSERT INTO Settings (Name, Value) VALUES ('PreferredLanguage', " +
             std::to_string(c.index) + ");");
        openMenu(false);
        DatabaseIterator fact("SELECT EventStringValue, EventValue FROM PlayerData WHERE EventName = ?",
                              {Property("PreferredLanguage")});
        ASSERT_TRUE(fact.next());
        EXPECT_EQ(c.stored, fact.getStringAtIndex(0));
        EXPECT_EQ(c.value, fact.getIntAtIndex(1));
        EXPECT_EQ(-99, setting("PreferredLanguage"));
        EXPECT_EQ(c.current, TextManager::getCurrentLanguage());
        ScreenManager::shutdown();
        TextManager::setCurrentLanguage(ENGLISH_NTSC);
    }
}

// The update exchange runs only with a partner that tells the number of steps; at its end a
// player without an identifier gets one.
TEST_F(MainMenuTest, TheDatabaseUpdateStepGivesThePlayerAnIdentifier) {
    Screen_MainMenu& running = openMenu(false);
    LoadStepState state = {0, false};
    Screen_MainMenu::_updateDatabase(&state);
    EXPECT_FALSE(state.done);
    EXPECT_EQ(1, countMessages(25));
    Message steps(MC_GAME, 26);
    steps.mProperties.setValueForKey("numSteps", Property(2));
    BroadcastManager::getInstancePtr()->messageTx(steps);
    EXPECT_EQ(2, running.getLoadProgressTotal());
    for (int i = 0; i < 2; ++i) {
        Screen_MainMenu::_updateDatabase(&state);
        EXPECT_FALSE(state.done);
    }
    Screen_MainMenu::_updateDatabase(&state);
    EXPECT_TRUE(state.done);
    EXPECT_EQ(2, state.progress);
    EXPECT_EQ(2, countMessages(27));
    DatabaseIterator guid("SELECT EventValue FROM PlayerData WHERE EventName = 'GUID'");
    ASSERT_TRUE(guid.next());
    EXPECT_EQ(36u, guid.getStringAtIndex(0).size());
}

// While loading, the closed curtain covers the screen and the logo sits on it; once loaded
// the curtain has gone off the right edge.
TEST_F(MainMenuTest, TheLogoShowsOnTheCurtainUntilTheMenuIsLoaded) {
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::getState() = GraphicsGL::State();
    GraphicsGL::setViewport(0, 0, 64, 64);
    dir.write("Textures/.keep", "");
    writePicture("Textures/shower_curtain_01.png", 0, 0, 255);
    writePicture("Textures/halvik_mobile.png", 255, 0, 0);
    Screen_MainMenu& loading = openMenu(true);
    drawFrame(loading);
    // The cloth is a little darker where it folds.
    const TestSupport::HeadlessGLContext::Pixel curtain = pixelAt(0.05f, 0.05f);
    EXPECT_EQ(0, curtain[0]);
    EXPECT_GT(curtain[2], 200);
    EXPECT_EQ((TestSupport::HeadlessGLContext::Pixel{255, 0, 0, 255}), pixelAt(0.5f, 0.48f));

    loadToTheEnd(loading);
    run(loading, 30);
    drawFrame(loading);
    EXPECT_EQ((TestSupport::HeadlessGLContext::Pixel{255, 255, 255, 255}), pixelAt(0.05f, 0.05f));
    EXPECT_EQ((TestSupport::HeadlessGLContext::Pixel{255, 255, 255, 255}), pixelAt(0.5f, 0.48f));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// The holiday lights hang at the top, scaled to 0.55 of the screen's width, one each side.
TEST_F(MainMenuTest, TheHolidayLightsHangAtTheTop) {
    SharedPtr<Texture> texture = TextureManager::getManager()->getTexture("/Textures/none.png", CallbackPtr(),
                                                                          FileManager::PP_TAGGED, false);
    const struct {
        const char* name;
        float width;
        float x;
    } cases[] = {
        {"HolidayLights1", 200.0f, 0.225f * 1280.0f + 12.0f * 3.52f},
        {"HolidayLights2", 200.0f, 0.775f * 1280.0f + 12.0f * 3.52f},
        {"HolidayLights1", 640.0f, 0.225f * 1280.0f + 24.0f * 1.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite lights(c.name, texture, Vector2::Zero, Vector2(c.width, 100.0f), 0.0f, "IDLE", 0);
        lights.setVisible(false);
        Sprite::LoadedCallbackParameters loaded = {&lights};
        Screen_MainMenu::_loadedHolidayLights(&loaded);
        const float scale = 1280.0f * 0.55f / c.width;
        EXPECT_FLOAT_EQ(scale, lights.getLocalScale().x);
        EXPECT_NEAR(c.x, lights.getLocalPosition().x, 0.01f);
        EXPECT_NEAR(0.45f * 100.0f * scale, lights.getLocalPosition().y, 0.01f);
        EXPECT_TRUE(lights.isVisible());
    }
}

}  // namespace
