/*
 * Runs the challenge list against a small layout and a filled player database, then checks the
 * widgets it builds, the rows it changes and the screens its presses open. Each test fills the
 * database with open() and sets its GameSettings fields before openScreen(), because the list is
 * built from both while it opens. A copied widget's ID is its template's ID plus the set index
 * times the number of such pieces in a set, plus the piece's place in the set. Presses go straight
 * to the event handler, and the flow recorder then tells which level was started.
 */
#include "Screens/Screen_Challenges.h"

#include "GameSettings.h"

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_Challenges;
using KDRTest::OpenedScreen;

namespace {

// Deriving from the screen gives the tests its protected widget lookups. Being a subclass, it runs
// the real building and event code.
class ChallengesProbe : public Screen_Challenges {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
    // Calls the handler directly, so no hit test, visibility check or enabled state stands between
    // the test and the reaction to an ID.
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), widget(id)); }
    // An absent button or texture gives an empty string, so a test looking for a file name fails
    // instead of dereferencing null.
    std::string face(int id) const {
        Widget_PushButton* pressed = button(id);
        return pressed && pressed->getTexture() ? pressed->getTexture()->getFileName() : std::string();
    }
};

// For a 768 x 432 screen: one set's templates, the header at y 60 with height 100, so that
// each set stands 130 below the one before (60 / 2 + 100).
std::string challengesLayout(bool withStatusLine = true) {
    // These templates appear once per set or once per screen. Set 1's header is 100 + 1 = 101 and
    // its bonus button 700 + 1 = 701.
    std::string widgets =
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 40 30\" size=\"0 0 60 40\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"11\" pos=\"0 0 700 30\" size=\"0 0 40 40\"/>"
        "<Widget type=\"WT_LABEL\" id=\"10\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
        "<Widget type=\"WT_GROUP\" id=\"5000\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
        "<Widget type=\"WT_LABEL\" id=\"10000\" pos=\"0 0 384 10\" size=\"0 0 100 20\"/>"
        "<Widget type=\"WT_LABEL\" id=\"10001\" pos=\"0 0 384 20\" size=\"0 0 100 20\"/>"
        "<Widget type=\"WT_LABEL\" id=\"100\" pos=\"0 0 384 60\" size=\"0 0 600 100\" texBGName=\"header.png\"/>"
        "<Widget type=\"WT_LABEL\" id=\"200\" pos=\"0 0 100 60\" size=\"0 0 80 40\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"700\" pos=\"0 0 650 60\" size=\"0 0 60 60\" texNormalName=\"bonus.png\"/>"
        "<Widget type=\"WT_LABEL\" id=\"1200\" pos=\"0 0 650 40\" size=\"0 0 30 30\"/>";
    // Three rows per set, at y 80, 100 and 120. Row m of set n gets 300 + 3n + m for its text, so
    // the last row of set 1 is 305; its button is 605 and its mark 1105.
    for (int m = 0; m < 3; ++m) {
        const std::string y = std::to_string(80 + 20 * m);
        widgets += "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(300 + m) + "\" pos=\"0 0 300 " + y +
                   "\" size=\"0 0 300 20\"/>"
                   "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(600 + m) + "\" pos=\"0 0 500 " + y +
                   "\" size=\"0 0 40 20\" texNormalName=\"play.png\"/>"
                   "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(1100 + m) + "\" pos=\"0 0 560 " + y +
                   "\" size=\"0 0 40 20\" text=\"DONE\" layer=\"2\"/>";
    }
    // Four pieces per set, so set n takes 500 + 4n to 503 + 4n. This kind uses up its ID range
    // fastest and so limits the number of sets.
    for (int n = 0; n < 4; ++n) {
        widgets += "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(500 + n) + "\" pos=\"0 0 " +
                   std::to_string(100 + 50 * n) + " 140\" size=\"0 0 20 20\"/>";
    }
    // Without this label one required template is absent, which is the case
    // ALayoutWithoutATemplateBuildsNoList needs.
    if (withStatusLine) {
        widgets += "<Widget type=\"WT_LABEL\" id=\"400\" pos=\"0 0 384 140\" size=\"0 0 300 20\"/>";
    }
    return "<Widgets texturePath=\"/Textures/\">" + widgets + "</Widgets>";
}

// Challenge i plays /Levels/c<i>, the level at index i of the challenge pack.
std::string challengeRows(int count, const std::vector<int>& completed) {
    // Level c0 belongs to another pack and no challenge row names it, so it must not show up in
    // the list.
    std::string rows =
        "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, Storyline) VALUES (1, 'LP_BARTLE_ONE', 1, 1);"
        "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, Storyline, PackType) VALUES "
        "(-2, 'LP_BONUS_BARTLE', 1, 1, 0);"
        "INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (1000, 'LN_FIRST', '/Levels/c0', 'LP_OTHER');";
    for (int i = 1; i <= count; ++i) {
        const std::string file = "'/Levels/c" + std::to_string(i) + "'";
        rows += "INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (" + std::to_string(i) + ", 'LN_C" +
                std::to_string(i) + "', " + file + ", 'LP_BARTLE_ONE');";
        // The completed numbers count challenges from 1, as i does; they are not row IDs.
        const bool done = std::find(completed.begin(), completed.end(), i) != completed.end();
        // Row IDs are shifted by 40, so that a challenge's ID cannot be mistaken for its place in
        // the list or its level's ID: challenge 3 has ID 43.
        rows += "INSERT INTO BartleChallengeInfo (ID, Completed, LevelName, Desc) VALUES (" + std::to_string(i + 40) +
                ", " + (done ? "1" : "0") + ", " + file + ", 'DESC_" + std::to_string(i) + "');";
    }
    return rows;
}

class ChallengesTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no screen is opened
        // without a GL context.
        ASSERT_TRUE(context.valid()) << context.error();
        // The GL state is shared by the whole process; resetting it keeps an earlier test's values
        // out of this one.
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        KDRTest::registerKnownFonts(dir);
        dir.write("Data/SN_Challenges.xml", challengesLayout());
        // Only challenge 1 has a name and description here, so the text checks look at the row
        // that shows level c1.
        loadTexts("BARTLE_CHALLENGE_NUMBER\tSet %d\tS\t\nCHALLENGE_TITLE\t%L %N\tT\t\nLN_C1\tFirst\tF\t\n"
                  "DESC_1\tDo it\tD\t\nCHALLENGE_COMPLETE\tOpen\tO\t\nBONUS_LEVEL_LOCKED\tShut\tS\t\n");
        // The callback is kept in a member because TearDown must hand the same one back to remove
        // it.
        mLoader = makeMemberCallback(this, &ChallengesTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        GameSettings::currentLevelIsMyst = false;
        GameSettings::lastChallengeAttempt = -1;
        flow.place(4);
    }

    // The loader is bound to this fixture object, which is destroyed after each test, so it must
    // not stay registered. The GameSettings fields are static and would otherwise carry over into
    // the next test.
    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        FontManager::getInstancePtr()->removeAllFonts();
        GameSettings::currentLevelIsMyst = false;
        GameSettings::lastChallengeAttempt = -1;
        PlayerDatabaseTest::TearDown();
    }

    // Only name 23 yields the real list. Other names get null from this loader, so a started level
    // never builds a real screen here.
    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName == 23 ? new ChallengesProbe() : nullptr;
    }

    // Pushes the list, commits the change and runs one frame before taking the top screen.
    // Clearing the record afterwards drops the list's own opening, so whatever is found later
    // comes from presses. The reference must not be used once the list has been popped.
    ChallengesProbe& openScreen() {
        ScreenManager::pushScreen(23);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.opened.clear();
        return *static_cast<ChallengesProbe*>(ScreenManager::peekTop());
    }

    // The level file of the screen that the last press opened; empty when none.
    std::string startedLevel() {
        // A press may take effect some frames later, so the flow settles before the record is
        // searched.
        flow.settle();
        for (const OpenedScreen& screen : flow.opened) {
            for (const std::string& line : screen.properties) {
                // The search from position 0 is a prefix test, and the prefix is 8 characters
                // long: "Level=s:/Levels/c3.png" gives "/Levels/c3.png".
                if (screen.name == 1 && line.rfind("Level=s:", 0) == 0) {
                    return line.substr(8);
                }
            }
        }
        return std::string();
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

// Seven challenges make two sets; the seventh is left out. Set 1 stands 130 below set 0,
// with the poster behind its header.
TEST_F(ChallengesTest, ChallengesAreListedInSetsOfThree) {
    open(challengeRows(7, {1, 2}));
    ChallengesProbe& screen = openScreen();
    // 503 and 507 are the last of the four pieces of sets 0 and 1; 305 and 605 end the three rows
    // of set 1.
    for (int id : {100, 101, 200, 201, 305, 605, 401, 503, 507, 701, 1201}) {
        EXPECT_NE(screen.widget(id), nullptr) << id;
    }
    // These are the IDs a third set would start with, for instance 300 + 3 * 2 = 306.
    for (int id : {102, 202, 306, 606, 402, 702}) {
        EXPECT_EQ(screen.widget(id), nullptr) << id;
    }
    // Both are the middle row's button, in set 1 and set 0, so their distance is exactly the step
    // between sets.
    EXPECT_NEAR(screen.widget(604)->getWorldPosition().y - screen.widget(601)->getWorldPosition().y, 130.0f, 1e-3);
    EXPECT_NE(screen.label(100)->getBGTexture()->getFileName().find("header.png"), std::string::npos);
    EXPECT_NE(screen.label(101)->getBGTexture()->getFileName().find("bartle_challenge_poster_1"), std::string::npos);
    EXPECT_EQ(screen.label(201)->getText(), "Set 2");
    EXPECT_NE(screen.label(300)->getText().find("First\nDo it"), std::string::npos) << screen.label(300)->getText();
    // Two of the first set's three are done: two marks, no bonus level.
    EXPECT_TRUE(screen.label(1100)->isVisible());
    EXPECT_TRUE(screen.label(1101)->isVisible());
    EXPECT_FALSE(screen.label(1102)->isVisible());
    EXPECT_EQ(screen.label(400)->getText(), "Shut");
    EXPECT_EQ(screen.button(700)->getDisplayText(), "");
    EXPECT_NE(screen.face(700).find("bonus.png"), std::string::npos);
    // 5001 is not in the layout: the screen creates this scroller itself. The check is fatal
    // because the next line dereferences it.
    ASSERT_NE(screen.widget(5001), nullptr);
    EXPECT_EQ(screen.widget(5001)->getWidgetType(), WT_SCROLLABLE_GROUP);
}

// Each completed set opens the bonus level at its own position in the bonus pack.
TEST_F(ChallengesTest, ACompletedSetOpensItsBonusLevel) {
    // Sets 1 and 2 are complete, set 0 is not. The bonus pack holds two levels, so set 1 gets b2
    // and set 2 finds none. The differing star counts, 3 and 2, show which level was picked.
    open(challengeRows(9, {4, 5, 6, 7, 8, 9}) +
         "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, Stars) VALUES "
         "(200, 'LN_B1', '/Levels/b1', 'LP_BONUS_BARTLE', 1, 3), (201, 'LN_B2', '/Levels/b2', 'LP_BONUS_BARTLE', 0, 2);");
    ChallengesProbe& screen = openScreen();
    // b1 is already unlocked in its row, yet the button stays blank: the set's own completion
    // decides.
    EXPECT_EQ(screen.button(700)->getDisplayText(), "");
    EXPECT_EQ(screen.button(701)->getDisplayText(), "2");
    EXPECT_NE(screen.face(701).find("Bartle_Level_Icon_2_Ducks"), std::string::npos) << screen.face(701);
    EXPECT_NE(screen.label(1201)->getBGTexture()->getFileName().find("bartle_badge_challenge_open"), std::string::npos);
    EXPECT_EQ(screen.label(401)->getText(), "Open");
    // The row started with 0, so opening the list has written the unlock to the database.
    EXPECT_EQ(KDRTest::firstColumn("SELECT Unlocked FROM LevelInfo WHERE Filename = '/Levels/b2'"),
              std::vector<std::string>{"1"});
    // The third set has no bonus level left.
    EXPECT_FALSE(screen.button(702)->isVisible());
    screen.press(701);
    EXPECT_EQ(startedLevel(), "/Levels/b2.png");
    EXPECT_EQ(GameSettings::lastChallengeAttempt, 701);
}

TEST_F(ChallengesTest, PressesStartChallengesAndRememberTheEntry) {
    open(challengeRows(3, {}));
    {
        ChallengesProbe& screen = openScreen();
        // Set 0 is not complete, so its bonus button starts nothing, but the press is still
        // remembered as the last attempt. Button 11 below leaves that value alone.
        screen.press(700);
        EXPECT_EQ(startedLevel(), "");
        EXPECT_EQ(GameSettings::lastChallengeAttempt, 700);
        screen.press(11);
        EXPECT_EQ(startedLevel(), "");
        EXPECT_EQ(GameSettings::lastChallengeAttempt, 700);
        screen.press(602);
    }
    EXPECT_EQ(startedLevel(), "/Levels/c3.png");
    EXPECT_EQ(GameSettings::lastChallengeAttempt, 602);
    // The row's ID is stored, 3 + 40 = 43, not the position in the list.
    EXPECT_EQ(GameSettings::currentLevelChallengeID, 43);
}

// After a mystery challenge the list reads the mystery table, whose challenges are never
// marked as completed and start their level file as it stands.
TEST_F(ChallengesTest, TheMysteryListStartsItsLevels) {
    // The mystery rows name the levels in reverse, so button 600 starting c3 proves which table
    // was read; the ordinary one would give c1.
    open(challengeRows(3, {}) +
         "INSERT INTO MysteryChallengeInfo (ID, LevelName, Desc) VALUES (1, '/Levels/c3', 'DESC_1'), "
         "(2, '/Levels/c2', 'DESC_1'), (3, '/Levels/c1', 'DESC_1');");
    // Must be set before the list opens, since it selects the table.
    GameSettings::currentLevelIsMyst = true;
    ChallengesProbe& screen = openScreen();
    EXPECT_EQ(GameSettings::currentStoryline, 3);
    EXPECT_FALSE(screen.label(1100)->isVisible());
    EXPECT_EQ(screen.label(400)->getText(), "Shut");
    EXPECT_NE(screen.label(302)->getText().find("First"), std::string::npos);
    screen.press(600);
    EXPECT_EQ(startedLevel(), "/Levels/c3.png");
    EXPECT_EQ(GameSettings::currentLevelChallengeID, -1);
}

// Row texts and the status line are scaled per language from the same base scale.
TEST_F(ChallengesTest, TextScalesFollowTheLanguage) {
    open(challengeRows(3, {}));
    const struct {
        Language language;
        float row;
        float status;
    } cases[] = {{ENGLISH_NTSC, 0.7f, 0.7f}, {RUSSIAN, 0.85f, 1.0f}, {JAPANESE, 0.6f, 0.7f}};
    float base = 0.0f;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.language);
        TextManager::setCurrentLanguage(item.language);
        ChallengesProbe& screen = openScreen();
        const float row = screen.label(300)->getTextScale();
        // The first case fixes the base, so its own row check cannot fail; the later languages are
        // measured against it, and the last check of the test ties it to the font.
        if (base == 0.0f) {
            base = row / item.row;
        }
        EXPECT_NEAR(row, base * item.row, 1e-4);
        EXPECT_NEAR(screen.label(400)->getTextScale(), base * item.status, 1e-4);
        // The scales are set while the list is built, so each language needs a fresh one. Popping
        // everything also removes screen 4, which is then placed again.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.place(4);
    }
    // 21 / line height of "normal", twice that on a 768-pixel screen.
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(base, 21.0f / font->getLineHeight() * 2.0f, 1e-4);
}

// The pieces' ids of a 26th set would run into the next kind's.
TEST_F(ChallengesTest, TheListStopsAt25Sets) {
    // 81 challenges would make 27 full sets, two more than the list can hold.
    open(challengeRows(81, {}));
    VorlaneTest::LogCapture log;
    ChallengesProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("the list shows the first 25"));
    EXPECT_NE(screen.widget(124), nullptr);
    EXPECT_EQ(screen.widget(125), nullptr);
    // 599 = 500 + 4 * 24 + 3 is the last piece of set 24. Another set would start at 600, the
    // first row button's ID.
    EXPECT_EQ(screen.widget(599)->getWidgetType(), WT_LABEL);
    EXPECT_EQ(screen.widget(600)->getWidgetType(), WT_PUSH_BUTTON);
}

// Entries of the first set are on screen already; a later one is scrolled back to.
TEST_F(ChallengesTest, TheListReturnsToTheLastAttempt) {
    open(challengeRows(15, {}));
    // Opens the list with the given attempt and reads the offset before popping, while the
    // scroller still exists. -12345 stands for an absent scroller.
    auto offsetFor = [this](int attempt) {
        GameSettings::lastChallengeAttempt = attempt;
        ChallengesProbe& screen = openScreen();
        auto* scroller = static_cast<Widget_ScrollableGroup*>(screen.widget(5001));
        const float offset = scroller ? scroller->getOffset().y : -12345.0f;
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.place(4);
        return offset;
    };
    const float top = offsetFor(-1);
    // Fatal, because without a scroller every call would return the same marker and the equality
    // checks would pass for nothing.
    ASSERT_NE(top, -12345.0f);
    EXPECT_EQ(offsetFor(601), top);
    EXPECT_EQ(offsetFor(700), top);
    // 613 = 600 + 3 * 4 + 1 lies in set 4, which stands 4 * 130 = 520 below set 0 and so beyond
    // the 432-pixel height.
    EXPECT_NE(offsetFor(613), top);
}

TEST_F(ChallengesTest, ALayoutWithoutATemplateBuildsNoList) {
    // Replaces the layout from SetUp, which works because the list has not been opened yet.
    dir.write("Data/SN_Challenges.xml", challengesLayout(false));
    open(challengeRows(3, {}));
    VorlaneTest::LogCapture log;
    ChallengesProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("the layout lacks the widgets 400"));
    // One absent template stops the whole list, not just the status line.
    EXPECT_EQ(screen.widget(5001), nullptr);
}

// Back pops the list once; alone on the stack, it leaves for the world selection.
TEST_F(ChallengesTest, BackLeavesOnce) {
    open(challengeRows(3, {}));
    // Removes screen 4 that SetUp placed, so the list becomes the only screen.
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ChallengesProbe& screen = openScreen();
    // The back key and button 0 both leave. Using them in the same frame checks that the second
    // does not leave again: the stack ends with a single 4.
    screen.backKeyPressed();
    screen.press(0);
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{4}));
}

// The list is the second character's; back returns to the world selection of the storyline
// the player came from.
TEST_F(ChallengesTest, BackReturnsToTheStorylineThePlayerCameFrom) {
    open(challengeRows(3, {}));
    // Set before opening, because the list replaces it with 1 and has to remember it for the way
    // back.
    GameSettings::currentStoryline = 0;
    ChallengesProbe& screen = openScreen();
    EXPECT_EQ(GameSettings::currentStoryline, 1);
    screen.backKeyPressed();
    flow.settle();
    EXPECT_EQ(GameSettings::currentStoryline, 0);
}

}  // namespace
