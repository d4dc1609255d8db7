/*
 * Drives the GameSettings functions that start levels, packs, shows and the main menu against a
 * seeded player database, then checks what they leave behind. A call looks up its rows, fills the
 * static GameSettings fields, sends messages and requests a screen change; the FlowRecorder
 * captures the messages and the opened screens. Screens change only while frames are updated, so
 * tests check fields and messages right after a call but let the recorder settle before reading
 * opened screens or the stack. The GameSettings fields outlive a test, so the fixture resets them
 * on both sides.
 */
#include "GameSettings.h"

#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Screens/ScreenManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

typedef std::vector<std::string> Lines;

// Storyline 0: five played story packs (the fifth at pack index 4), a fresh pack, an empty
// fresh pack and a secret pack. One played pack each for storylines 1, 2 and 3.
const std::string kRows =
    "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, HasPlayed, FB_AlbumName) VALUES"
    " (1, 'LP_ONE', 0, 0, 1, 'First Drops'), (2, 'LP_TWO', 0, 0, 1, 'Down'), (3, 'LP_THREE', 0, 0, 1, ''),"
    " (4, 'LP_FOUR', 0, 0, 1, ''), (5, 'LP_FIVE', 0, 0, 1, 'Fifth'), (6, 'LP_FRESH', 0, 0, 0, 'Fresh'),"
    " (7, 'LP_EMPTY', 0, 0, 0, ''), (-1, 'LP_SECRET', 0, 0, 1, 'Secrets'), (11, 'LP_B1', 1, 0, 0, 'Dinner'),"
    " (21, 'LP_L1', 2, 0, 1, 'Lost'), (31, 'LP_M1', 3, 0, 1, 'Mystery');"
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Type, Unlocked, Available, IsBonus) VALUES"
    " (1, 'LN_A1', '/Levels/a1', 'LP_ONE', 0, 1, 1, 0), (2, 'LN_A2', '/Levels/a2', 'LP_ONE', 0, 0, 1, 0),"
    " (3, 'LN_A3', '/Levels/a3', 'LP_ONE', 2, 0, 1, 0), (4, 'LN_A4', '/Levels/a4', 'LP_ONE', 1, 1, 0, 0),"
    " (5, 'LN_A_BONUS', '/Levels/a_bonus', 'LP_ONE', 0, 1, 1, 1),"
    " (10, 'LN_T1', '/Levels/t1', 'LP_TWO', 0, 1, 1, 0), (11, 'LN_T2', '/Levels/t2', 'LP_TWO', 0, 0, 1, 0),"
    " (20, 'LN_E1', '/Levels/e1', 'LP_FIVE', 0, 1, 1, 0),"
    " (30, 'LN_F1', '/Levels/f1', 'LP_FRESH', 0, 1, 1, 0), (31, 'LN_F2', '/Levels/f2', 'LP_FRESH', 0, 0, 1, 0),"
    " (40, 'LN_S1', '/Levels/s1', 'LP_SECRET', 0, 1, 1, 0),"
    " (50, 'LN_B1', '/Levels/b1', 'LP_B1', 0, 1, 1, 0), (51, 'LN_B2', '/Levels/b2', 'LP_B1', 0, 0, 1, 0),"
    " (60, 'LN_L1', '/Levels/l1', 'LP_L1', 0, 1, 1, 0), (70, 'LN_M1', '/Levels/m1', 'LP_M1', 0, 0, 1, 0);"
    "INSERT INTO BartleChallengeInfo (ID, Available, LevelName, LevelRequirements, Desc) VALUES"
    " (0, 1, '/Levels/b1', 'nodig', 'CHALLENGE_NO_DIG'), (1, 0, '/Levels/b2', 'ducks:3', 'CHALLENGE_ALL_DUCKS');"
    "INSERT INTO MysteryChallengeInfo (ID, LevelName, Desc) VALUES (0, '/Levels/m1', 'MYSTERY_DESC');";

// Tab-separated rows, each with a key followed by its texts; the tests expect the first text.
// LP_TWO has no row here, and its show is expected without a title. The title for pack LP_B1
// stands under LP_BARTLE_ONE, not under the pack's own name.
const std::string kTexts =
    "LOADING\tLoading\tLOADJ\t\n"
    "LP_ONE\tThe First Drops\tONEJ\t\n"
    "LP_FIVE\tThe Fifth\tFIVEJ\t\n"
    "LP_BARTLE_ONE\tDinner Time\tDINNERJ\t\n"
    "CHALLENGE_NO_DIG\tNo digging\t\t\n"
    "CHALLENGE_ALL_DUCKS\tEvery duck\t\t\n"
    "MYSTERY_DESC\tFind the duck\t\t\n"
    "MYSTERY_PREVIEW_LEVEL_RESULTS\tFound %c of %t\t\t\n";

// Takes its argument by value, so the caller's list keeps its order.
Lines sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The keys are sorted after the extra ones are added, since those can belong between the basic
// three. The expected text has to match the recorded list in order as well as in content.
Lines playKeys(const std::string& file, Lines more = Lines()) {
    Lines keys{"CameraPos=v:0 0", "CameraSize=v:64 96", "Level=s:" + file + ".png"};
    keys.insert(keys.end(), more.begin(), more.end());
    return sorted(keys);
}

// One number gives both the file and the soundtrack: show 5 uses intro_pack_5.ps and soundtrack
// 1005. An empty title leaves out both title keys rather than expecting an empty text.
Lines showKeys(int show, const std::string& title) {
    Lines keys{"NextScreen=i:1", "NextScreenFailsafe=i:1",
               "PuppetShowFile=s:/PuppetShows/intro_pack_" + std::to_string(show) + ".ps",
               "SoundtrackID=i:" + std::to_string(show + 1000)};
    if (!title.empty()) {
        keys.push_back("TitleDuration=f:2.5");
        keys.push_back("TitleText=s:" + title);
    }
    return keys;
}

OpenedScreen play(const std::string& file, Lines more = Lines()) {
    return OpenedScreen{ST_RodurTest, playKeys(file, more)};
}

// A show carries the play screen's keys as well as its own, so the camera and level values are
// expected in both kinds of opening.
OpenedScreen show(const std::string& file, int number, const std::string& title) {
    return OpenedScreen{ST_PuppetShow, playKeys(file, showKeys(number, title))};
}

SentMessage levelEvent(const std::string& file) { return SentMessage{11, {"Event=s:LevelEvent", "Level=s:" + file}}; }

// These fields are static and shared by the whole process. A field added to GameSettings that the
// flow changes needs a line here, or its value leaks into the next test.
void resetFlowState() {
    GameSettings::currentLevelName.clear();
    GameSettings::currentLevelPackName.clear();
    GameSettings::currentLevelPackFacebookName.clear();
    GameSettings::currentLevelPackIndex = -1;
    GameSettings::currentLevelIndex = 0;
    GameSettings::currentLevelChallengeID = -1;
    GameSettings::currentStoryline = 0;
    GameSettings::lastStoryline = 0;
    GameSettings::currentLevelIsBonus = false;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelIsMyst = false;
    GameSettings::platinumDuckEngaged = false;
}

class GameFlowTest : public KDRTest::PlayerDatabaseTest {
protected:
    // The base set-up comes first because the texts and rows are loaded on top of it. The recorder
    // is created last, so it starts with the data already in place.
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        resetFlowState();
        loadTexts(kTexts);
        open(kRows);
        flow.reset(new KDRTest::FlowRecorder());
        // Whatever was open goes: every change starts from the main menu.
        flow->place(ST_MainMenu);
    }

    // Reverse order of SetUp: the recorder goes first, while the database from the base class is
    // still there.
    void TearDown() override {
        flow.reset();
        resetFlowState();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    // Returns the first matching row's value, or -99 when there is none. The seeded flags are 0 or
    // 1, so a missing row cannot be mistaken for one of them.
    static int packValue(const char* column, const std::string& pack) {
        DatabaseIterator row(std::string(column), "LevelPackInfo", "PackName = ?", {Property(pack)});
        return row.next() ? row.getIntAtIndex(0) : -99;
    }

    static int levelValue(const char* column, const std::string& file) {
        DatabaseIterator row(std::string(column), "LevelInfo", "Filename = ?", {Property(file)});
        return row.next() ? row.getIntAtIndex(0) : -99;
    }

    std::unique_ptr<KDRTest::FlowRecorder> flow;
};

// The caption is the LOADING text, so this depends on the texts that SetUp loads.
TEST_F(GameFlowTest, TheStandardFadeShowsTheOutlinedLoadingCaption) {
    PropertyList fade;
    GameSettings::setStandardFadeProperties(fade);
    EXPECT_EQ((Lines{"fontColor=c:34 124 158 255", "fontName=s:outlined", "fontPosition=v:0.5 0.9", "fontScale=f:1",
                     "fontText=s:Loading", "pauseLength=f:0.1"}),
              KDRTest::describe(fade));
}

// The shows belong to the first level of a pack: a1 opens show 1, a2 opens the play screen. Pack
// index 0 is show 1 in storyline 0 but show 101 in storyline 1. A challenge skips the show, as b1
// does with challenge 0.
TEST_F(GameFlowTest, StartingALevelOpensItsScreenOrItsPacksShowInPlaceOfEverything) {
    const struct {
        const char* file;
        int challenge;
        std::vector<int> storylines;
        OpenedScreen opened;
    } cases[] = {
        {"/Levels/a1", -1, {}, show("/Levels/a1", 1, "The First Drops")},
        {"/Levels/b1", -1, {}, show("/Levels/b1", 101, "Dinner Time")},
        {"/Levels/e1", -1, {0}, show("/Levels/e1", 5, "The Fifth")},
        // Pack index 1: a show without a title.
        {"/Levels/t1", -1, {}, show("/Levels/t1", 2, "")},
        // Later levels, the lost levels, the mystery storyline, secret levels and challenges
        // open the play screen straight away.
        {"/Levels/a2", -1, {}, play("/Levels/a2")},
        {"/Levels/l1", -1, {}, play("/Levels/l1")},
        {"/Levels/m1", -1, {}, play("/Levels/m1")},
        {"/Levels/s1", -1, {}, play("/Levels/s1")},
        {"/Levels/b1", 0, {1}, play("/Levels/b1", {"LevelRequirements=s:nodig"})},
        {"/Levels/m1", 0, {}, play("/Levels/m1")},
        // A challenge without a row adds nothing.
        {"/Levels/a1", 7, {}, play("/Levels/a1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " challenge " + std::to_string(c.challenge));
        // Only the messages are cleared by hand. Placing the main menu must also drop the openings
        // recorded so far, because each case expects exactly one.
        flow->place(ST_MainMenu);
        flow->messages.clear();
        GameSettings::goPlayLevel(c.file, c.challenge, c.storylines);
        // The message is checked before any frame runs: it is sent during the call, while the
        // screen opens later in the fade.
        EXPECT_EQ((std::vector<SentMessage>{levelEvent(c.file)}), flow->messages);
        EXPECT_TRUE(ScreenManager::isTransitioning());
        flow->settle();
        EXPECT_EQ(std::vector<OpenedScreen>{c.opened}, flow->opened);
        // The new screen is alone on the stack, so the main menu was replaced and not covered.
        EXPECT_EQ(std::vector<unsigned int>{c.opened.name}, flow->stack());
    }
}

TEST_F(GameFlowTest, TheFadeChangesTheScreensOnceCoveredAndHoldsTheCoverForItsPause) {
    GameSettings::goPlayLevel("/Levels/a2", -1, {});
    // Half of the 0.5 s fade covers the display; the change follows on the next frame.
    for (int frame = 0; frame < 9; ++frame) {
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
    EXPECT_EQ(std::vector<unsigned int>{ST_MainMenu}, flow->stack());
    // Nine updates leave the main menu in place and the tenth swaps the screens.
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_EQ(std::vector<unsigned int>{ST_RodurTest}, flow->stack());
    // Without the pause the fade would end at 0.5 s (16 frames); with it at 0.6 s.
    for (int frame = 10; frame < 19; ++frame) {
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    }
    EXPECT_TRUE(ScreenManager::isTransitioning());
    // The loop above brings the total to nineteen updates with the fade still running; this
    // twentieth one ends it.
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

// The fields are filled during the call, so no frames are needed between the starts. Both indices
// count from zero: t2 is the second level of the second pack, which gives 1 and 1.
TEST_F(GameFlowTest, StartingALevelFillsTheCurrentLevel) {
    // Set beforehand to show that starting a level switches it off.
    GameSettings::platinumDuckEngaged = true;
    GameSettings::goPlayLevel("/Levels/t2", -1, {});
    EXPECT_EQ("LN_T2", GameSettings::currentLevelName);
    EXPECT_EQ("LP_TWO", GameSettings::currentLevelPackName);
    EXPECT_EQ("Down", GameSettings::currentLevelPackFacebookName);
    EXPECT_EQ(1, GameSettings::currentLevelPackIndex);
    EXPECT_EQ(1, GameSettings::currentLevelIndex);
    EXPECT_EQ(-1, GameSettings::currentLevelChallengeID);
    EXPECT_FALSE(GameSettings::platinumDuckEngaged);

    // A secret level has no place in the regular order, so both its pack index and its level index
    // become -1.
    GameSettings::goPlayLevel("/Levels/s1", -1, {});
    EXPECT_TRUE(GameSettings::currentLevelIsSecret);
    EXPECT_EQ(-1, GameSettings::currentLevelPackIndex);
    EXPECT_EQ(-1, GameSettings::currentLevelIndex);

    // Challenge 1 is marked as not available in the rows, yet the level starts and the challenge
    // number is stored. The mystery table has no row 1, and the mystery flag stays off.
    GameSettings::goPlayLevel("/Levels/b2", 1, {});
    EXPECT_EQ(1, GameSettings::currentStoryline);
    EXPECT_EQ(1, GameSettings::currentLevelChallengeID);
    EXPECT_FALSE(GameSettings::currentLevelIsMyst);
}

TEST_F(GameFlowTest, AMysteryChallengeUnlocksItsLevel) {
    EXPECT_EQ(0, levelValue("Unlocked", "/Levels/m1"));
    GameSettings::goPlayLevel("/Levels/m1", 0, {});
    EXPECT_TRUE(GameSettings::currentLevelIsMyst);
    EXPECT_EQ(1, levelValue("Unlocked", "/Levels/m1"));
    // Starting the same level without a challenge clears the flag left by the previous start.
    GameSettings::goPlayLevel("/Levels/m1", -1, {});
    EXPECT_FALSE(GameSettings::currentLevelIsMyst);
}

TEST_F(GameFlowTest, AnUnknownLevelFileIsOnlyLogged) {
    VorlaneTest::LogCapture log;
    // A value other than the default shows that a failed lookup returns before it touches the
    // current challenge.
    GameSettings::currentLevelChallengeID = 3;
    GameSettings::goPlayLevel("/Levels/none", -1, {});
    EXPECT_TRUE(log.contains("Level file not found when trying to play: filename /Levels/none"));
    EXPECT_EQ(1u, log.errorCount());
    EXPECT_TRUE(flow->messages.empty());
    EXPECT_FALSE(ScreenManager::isTransitioning());
    flow->settle();
    EXPECT_TRUE(flow->opened.empty());
    EXPECT_EQ(std::vector<unsigned int>{ST_MainMenu}, flow->stack());
    EXPECT_EQ(3, GameSettings::currentLevelChallengeID);

    // A level of another storyline than the ones asked for is unknown too.
    GameSettings::goPlayLevel("/Levels/b1", -1, {0, 2});
    EXPECT_TRUE(log.contains("filename /Levels/b1"));
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

// The first start marks the pack in the database, and that mark alone makes the second, identical
// call open the level select instead. Pack index 5 leads to show 6, which has no title.
TEST_F(GameFlowTest, AFreshPackIsMarkedPlayedAndStartsWithItsFirstLevel) {
    GameSettings::currentStoryline = 0;
    // Starts with the opposite of the expected result, so the check proves that the call wrote it.
    bool openedLevelSelect = true;
    GameSettings::goPlayPack("LP_FRESH", 5, openedLevelSelect);
    EXPECT_FALSE(openedLevelSelect);
    // Read before any frame runs: the mark is written during the call and does not wait for the
    // screen.
    EXPECT_EQ(1, packValue("HasPlayed", "LP_FRESH"));
    flow->settle();
    EXPECT_EQ(std::vector<OpenedScreen>{show("/Levels/f1", 6, "")}, flow->opened);

    // This test does not place a screen between the two calls, so the first opening is removed by
    // hand.
    flow->opened.clear();
    GameSettings::goPlayPack("LP_FRESH", 5, openedLevelSelect);
    EXPECT_TRUE(openedLevelSelect);
    flow->settle();
    EXPECT_EQ((std::vector<OpenedScreen>{{ST_LevelSelect, {}}}), flow->opened);
    EXPECT_EQ(std::vector<unsigned int>{ST_LevelSelect}, flow->stack());
}

// The pack name and index are stored in each of these cases, even for a pack with no row. LP_GONE
// still has no row afterwards, which packValue reports as -99.
TEST_F(GameFlowTest, PacksThatDoNotStartALevelOpenTheLevelSelect) {
    const struct {
        const char* pack;
        int packIndex;
        int hasPlayedAfter;
    } cases[] = {
        {"LP_ONE", 0, 1},
        // Pack index -1 touches no table.
        {"LP_FRESH", -1, 0},
        // An unknown pack counts as played.
        {"LP_GONE", 9, -99},
        // A fresh pack without levels is still marked.
        {"LP_EMPTY", 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        flow->place(ST_MainMenu);
        bool openedLevelSelect = false;
        GameSettings::goPlayPack(c.pack, c.packIndex, openedLevelSelect);
        EXPECT_TRUE(openedLevelSelect);
        EXPECT_EQ(c.hasPlayedAfter, packValue("HasPlayed", c.pack));
        EXPECT_EQ(c.pack, GameSettings::currentLevelPackName);
        EXPECT_EQ(c.packIndex, GameSettings::currentLevelPackIndex);
        EXPECT_TRUE(ScreenManager::isTransitioning());
        flow->settle();
        EXPECT_EQ((std::vector<OpenedScreen>{{ST_LevelSelect, {}}}), flow->opened);
        EXPECT_EQ(std::vector<unsigned int>{ST_LevelSelect}, flow->stack());
    }
}

// Marking the pack does not depend on finding its level: LP_B1 belongs to storyline 1 while the
// current one is 0, so it is marked but nothing opens. A false openedLevelSelect therefore does
// not tell a caller that a level was started.
TEST_F(GameFlowTest, AFreshPackOfAnotherStorylineIsMarkedButItsLevelIsNotFound) {
    VorlaneTest::LogCapture log;
    GameSettings::currentStoryline = 0;
    GameSettings::lastStoryline = 2;
    bool openedLevelSelect = true;
    GameSettings::goPlayPack("LP_B1", 0, openedLevelSelect);
    // The 2 set above is replaced by the storyline that was current when the pack was started.
    EXPECT_EQ(0, GameSettings::lastStoryline);
    EXPECT_FALSE(openedLevelSelect);
    EXPECT_EQ(1, packValue("HasPlayed", "LP_B1"));
    EXPECT_TRUE(log.contains("filename /Levels/b1"));
    flow->settle();
    EXPECT_TRUE(flow->opened.empty());
}

// Walks through LP_ONE in order, changing one database flag at a time. Level a2 is of kind 0 and
// starts although its row is locked, so the lock only holds back a3, which is of kind 2.
TEST_F(GameFlowTest, TheNextLevelStartsWhenItMayBePlayed) {
    GameSettings::goPlayLevel("/Levels/a1", -1, {});
    flow->settle();
    flow->opened.clear();
    EXPECT_TRUE(GameSettings::goNextLevel());
    flow->settle();
    EXPECT_EQ(std::vector<OpenedScreen>{play("/Levels/a2")}, flow->opened);
    EXPECT_EQ(1, GameSettings::currentLevelIndex);

    // A locked level of kind 2 waits until it is unlocked.
    flow->opened.clear();
    EXPECT_FALSE(GameSettings::goNextLevel());
    EXPECT_FALSE(ScreenManager::isTransitioning());
    DatabaseManager::updateEntry("LevelInfo", "Unlocked = ?", "Filename = ?", {Property(1), Property("/Levels/a3")});
    EXPECT_TRUE(GameSettings::goNextLevel());
    flow->settle();
    EXPECT_EQ(std::vector<OpenedScreen>{play("/Levels/a3")}, flow->opened);

    // A level of kind 1 waits while it is not available, unlocked or not.
    flow->opened.clear();
    EXPECT_FALSE(GameSettings::goNextLevel());
    DatabaseManager::updateEntry("LevelInfo", "Available = ?", "Filename = ?", {Property(1), Property("/Levels/a4")});
    EXPECT_TRUE(GameSettings::goNextLevel());
    flow->settle();
    EXPECT_EQ(std::vector<OpenedScreen>{play("/Levels/a4")}, flow->opened);

    // After the last regular level the bonus level does not follow.
    flow->opened.clear();
    flow->messages.clear();
    EXPECT_FALSE(GameSettings::goNextLevel());
    // A refused step leaves the current level alone: the index stays on a4, the fourth level, and
    // no message goes out.
    EXPECT_EQ(3, GameSettings::currentLevelIndex);
    EXPECT_TRUE(flow->messages.empty());
    flow->settle();
    EXPECT_TRUE(flow->opened.empty());
}

// The pack is in storyline 1, so the next level must be looked up there and not in the default
// storyline 0.
TEST_F(GameFlowTest, TheNextLevelKeepsToTheCurrentStoryline) {
    GameSettings::goPlayLevel("/Levels/b1", -1, {});
    EXPECT_TRUE(GameSettings::goNextLevel());
    EXPECT_EQ("LN_B2", GameSettings::currentLevelName);
    EXPECT_EQ(1, GameSettings::currentStoryline);
}

TEST_F(GameFlowTest, AStartedLevelIsAnnouncedWithItsNumberAndAlbum) {
    GameSettings::goPlayLevel("/Levels/t2", -1, {});
    // Starting the level has already sent its own event, which would otherwise come first in the
    // list.
    flow->messages.clear();
    GameSettings::levelStarted();
    // The number sent is 2, one more than the level's index of 1 and unrelated to its database ID
    // of 11. The pack is given by its album name "Down", not as LP_TWO.
    EXPECT_EQ((std::vector<SentMessage>{{94, {"LevelID=i:2", "LevelPackID=s:Down"}}}), flow->messages);
}

TEST_F(GameFlowTest, TheMainMenuOpensAlone) {
    flow->place(ST_LevelSelect);
    GameSettings::goMainMenu(true);
    // goMainMenu leaves the commit to its caller, unlike goPlayLevel, which begins the fade
    // itself.
    ScreenManager::commitScreenChanges();
    flow->settle();
    GameSettings::goMainMenu(false);
    ScreenManager::commitScreenChanges();
    flow->settle();
    // The FirstLoad key is present only for true; with false it is left out rather than sent as 0.
    EXPECT_EQ((std::vector<OpenedScreen>{{ST_MainMenu, {"FirstLoad=i:1"}}, {ST_MainMenu, {}}}), flow->opened);
    EXPECT_EQ(std::vector<unsigned int>{ST_MainMenu}, flow->stack());
}

TEST_F(GameFlowTest, AShowOnlyQueuesAndKeepsTheCallersKeys) {
    PropertyList properties;
    properties.setValueForKey("Level", Property("/Levels/x.png"));
    // The caller's list is extended in place and keeps its Level key. NextScreen is 1 here too, as
    // in the shows opened by a level start, while NextScreenFailsafe is 2 for this call.
    GameSettings::playCinematic(properties, 3, ST_LevelSelect);
    EXPECT_EQ((Lines{"Level=s:/Levels/x.png", "NextScreen=i:1", "NextScreenFailsafe=i:2",
                     "PuppetShowFile=s:/PuppetShows/intro_pack_3.ps", "SoundtrackID=i:1003"}),
              KDRTest::describe(properties));
    EXPECT_FALSE(ScreenManager::isTransitioning());
    ScreenManager::commitScreenChanges();
    flow->settle();
    // The show lies on top of the main menu, whereas starting a level replaces the whole stack.
    EXPECT_EQ((std::vector<unsigned int>{ST_MainMenu, ST_PuppetShow}), flow->stack());
}

TEST_F(GameFlowTest, ChallengeTexts) {
    bool available = false;
    EXPECT_EQ("No digging", GameSettings::getChallengeDescription(0, available));
    EXPECT_TRUE(available);
    EXPECT_EQ("Every duck", GameSettings::getChallengeDescription(1, available));
    EXPECT_FALSE(available);
    // A challenge without a row gives the text "ERR" and sets available to true, overwriting the
    // false from the call before. The flag alone therefore does not show that a challenge exists.
    EXPECT_EQ("ERR", GameSettings::getChallengeDescription(9, available));
    EXPECT_TRUE(available);

    PropertyList values;
    values.setValueForKey("count", Property(2));
    values.setValueForKey("total", Property(5));
    available = false;
    EXPECT_EQ("Every duck", GameSettings::getChallengeResultsDescription(1, available, values));
    EXPECT_FALSE(available);

    // From here the same numbers are looked up among the mystery challenges first: number 0
    // changes from "No digging" to "Find the duck".
    GameSettings::currentLevelIsMyst = true;
    EXPECT_EQ("Find the duck", GameSettings::getChallengeDescription(0, available));
    EXPECT_TRUE(available);
    // Without its mystery row the description is the second character's.
    EXPECT_EQ("Every duck", GameSettings::getChallengeDescription(1, available));
    // The result text is a template: %c takes the count of 2 and %t the total of 5.
    EXPECT_EQ("Found 2 of 5", GameSettings::getChallengeResultsDescription(0, available, values));
    EXPECT_TRUE(available);
}

}  // namespace
