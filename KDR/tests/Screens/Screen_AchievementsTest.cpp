/*
 * Runs the achievements screen on a written layout, known fonts, a small texture and a real player
 * database. In each test records() fills the table and reloads the achievement manager before
 * openScreen() pushes id 17, whose loader builds a probe that exposes the widgets. Tests then read
 * those widgets or send events straight to the screen, while the flow recorder collects the
 * screens opened and the messages sent. The achievement and font managers are shared with other
 * tests, so TearDown reloads the one and empties the other.
 */
#include "Screens/Screen_Achievements.h"

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_Achievements;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

// Makes the screen's inner widget lookups public. The fixture's loader creates this type for id
// 17, which is what makes the cast in openScreen() valid.
class AchievementsProbe : public Screen_Achievements {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
};

// For a 768 x 432 screen: the back button, the template cell (picture 1, string 101, frame
// 201, name 301), the alternate pose (100 to 400, turned 10 to 40 degrees, the string 200
// standing (10, 5) from 100), the strip, easter eggs and decoration, the platform view button,
// the scrolled group and its top edge. `%s` takes more widgets.
std::string achievementsLayout(const std::string& more) {
    // The argument goes in just before the closing tag, so a caller can add widgets or, by passing
    // none, leave out the one that kTop holds.
    return "<Widgets texturePath=\"/Textures/\">"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 50 30\" size=\"0 0 60 40\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 150 120\" size=\"0 0 100 100\" texNormalName=\"null.png\"/>"
           "<Widget type=\"WT_LABEL\" id=\"101\" pos=\"0 0 150 50\" size=\"0 0 10 60\"/>"
           "<Widget type=\"WT_LABEL\" id=\"201\" pos=\"0 0 150 120\" size=\"0 0 110 110\"/>"
           "<Widget type=\"WT_LABEL\" id=\"301\" pos=\"0 0 150 190\" size=\"0 0 160 40\" textColorRGB=\"1 2 3\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"100\" pos=\"0 0 600 50\" size=\"0 0 10 10\" angleDegrees=\"10\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"200\" pos=\"0 0 610 55\" size=\"0 0 10 10\" angleDegrees=\"20\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"300\" pos=\"0 0 620 60\" size=\"0 0 10 10\" angleDegrees=\"30\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"400\" pos=\"0 0 630 65\" size=\"0 0 10 10\" angleDegrees=\"40\"/>"
           "<Widget type=\"WT_LABEL\" id=\"800\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"801\" pos=\"0 0 700 300\" size=\"0 0 20 20\"/>"
           "<Widget type=\"WT_LABEL\" id=\"802\" pos=\"0 0 384 300\" size=\"0 0 100 40\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"803\" pos=\"0 0 384 300\" size=\"0 0 20 20\"/>"
           "<Widget type=\"WT_PUSH_BUTTON\" id=\"900\" pos=\"0 0 700 30\" size=\"0 0 40 40\"/>"
           "<Widget type=\"WT_GROUP\" id=\"1000\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
           "<Widget type=\"WT_LABEL\" id=\"1003\" pos=\"0 0 384 30\" size=\"0 0 100 20\"/>" +
           more + "</Widgets>";
}

// Kept apart from the layout because the grid depends on it: the test that leaves widget 1002 out
// expects no grid at all.
const char* const kTop = "<Widget type=\"WT_LABEL\" id=\"1002\" pos=\"0 0 384 10\" size=\"0 0 100 20\"/>";

class AchievementsTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // The GL context is shared by the whole process, so the recorded state is put back to its
        // defaults and nothing from an earlier test is taken as still set.
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        KDRTest::registerKnownFonts(dir);
        VorlaneTest::makeTestTexture(dir, "Textures/won", VorlaneTest::filledImage(4, 4, 0, 255, 0, 255));
        dir.write("Data/SN_Achievements.xml", achievementsLayout(kTop));
        // Only the first two achievements have texts, and the second has no text for its earned
        // description because no test unlocks it. Tests with more records look at counts, places
        // and pictures.
        loadTexts("ACH_1\tFirst\tF\t\nPRE_1\tDo the first\tP\t\nDONE_1\tDid the first\tD\t\n"
                  "ACH_2\tSecond\tS\t\nPRE_2\tDo the second\tP\t\n");
        // The callback is kept in a member because TearDown must hand the same one back to
        // unregister it.
        mLoader = makeMemberCallback(this, &AchievementsTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        flow.place(3);
    }

    void TearDown() override {
        // Screens go first, while the loader, fonts and database they were built with still exist.
        // The loader must go before the fixture does, since its callback points at this object.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        open("");
        // Loading again from the newly opened database replaces this test's records in the shared
        // manager, which would otherwise carry them into the next test.
        AchievementManager::getInstancePtr()->loadAchievements("Achievements");
        FontManager::getInstancePtr()->removeAllFonts();
        PlayerDatabaseTest::TearDown();
    }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName == 17 ? new AchievementsProbe() : nullptr;
    }

    // Records ACH_1 ... ACH_n in that order, each at the percent given (the rest at 0).
    void records(int count, const std::vector<float>& percents = {}) {
        std::string rows;
        for (int k = 1; k <= count; ++k) {
            // Achievement k reads entry k - 1, and those past the end of the list get 0:
            // records(2, {100}) makes the first 100 percent and leaves the second at 0.
            const float percent = k <= static_cast<int>(percents.size()) ? percents[k - 1] : 0.0f;
            rows += "INSERT INTO Achievements (ID, PreEarnedDescription, EarnedDescription, Image, PercentComplete, "
                    "SortingGroup) VALUES ('ACH_" +
                    std::to_string(k) + "', 'PRE_" + std::to_string(k) + "', 'DONE_" + std::to_string(k) +
                    "', '/Textures/won.png', " + std::to_string(percent) + ", " + std::to_string(k) + ");";
        }
        open(rows);
        // The manager reads the table when told to, so this has to follow open(); a screen opened
        // before it would show the former records.
        AchievementManager::getInstancePtr()->loadAchievements("Achievements");
    }

    AchievementsProbe& openScreen() {
        ScreenManager::pushScreen(17);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        // Whatever was recorded during the opening is dropped, so a test compares only what its
        // own events open.
        flow.opened.clear();
        return *static_cast<AchievementsProbe*>(ScreenManager::peekTop());
    }

    // Widget 100 belongs to the alternate pose, so no more than 99 are counted.
    static int cellCount(const AchievementsProbe& screen) {
        int count = 0;
        // The count stops at the first id without a button, so a gap in the grid would show up as
        // a lower number.
        while (count < 99 && screen.button(count + 1)) {
            ++count;
        }
        return count;
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

// The layout's cell is the first; the others stand three to a row, the columns 234 apart
// ((768 - 2 x 150) / 2) and the rows 196 ((190 - 50) x 1.4), each with its string, frame and
// name at the template's offsets.
TEST_F(AchievementsTest, TheGridHoldsACellPerAchievement) {
    // With no records one cell is still counted, because widget 1 belongs to the layout. Seven
    // records fill two rows and put one cell in the third.
    const struct {
        int records;
        int cells;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.records);
        records(item.records);
        AchievementsProbe& screen = openScreen();
        EXPECT_EQ(cellCount(screen), item.cells);
        const Vector2 first = screen.widget(1)->getWorldPosition();
        for (int k = 2; k <= item.cells; ++k) {
            // The zero-based index gives column and row: cell 5 has index 4, so column 1 and row
            // 1, which is (234, 196) from the first.
            const int i = k - 1;
            const Vector2 expected = first + Vector2(static_cast<float>(i % 3) * 234.0f, static_cast<float>(i / 3) * 196.0f);
            const Vector2 cell = screen.widget(k)->getWorldPosition();
            EXPECT_NEAR(cell.x, expected.x, 1e-3) << "cell " << k;
            EXPECT_NEAR(cell.y, expected.y, 1e-3) << "cell " << k;
            EXPECT_NEAR(screen.widget(k + 200)->getWorldPosition().y, cell.y, 1e-3);
            // The template's name stands at 190 and its picture at 120, and each copy has to keep
            // that distance of 70. The frame shares the picture's height.
            EXPECT_NEAR(screen.widget(k + 300)->getWorldPosition().y, cell.y + 70.0f, 1e-3);
            EXPECT_EQ(screen.label(k + 300)->getTextDisplayColor(), Color(1, 2, 3, 255));
            EXPECT_EQ(screen.widget(k)->getLayer(), screen.widget(1)->getLayer());
        }
        if (item.records == 0) {
            EXPECT_EQ(screen.label(301)->getText(), "");
        }
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        // Popping everything emptied the stack, so the screen underneath is put back for the next
        // case.
        flow.place(3);
    }
}

// 100 percent or more unlocks; the name is wrapped at 21 x 0.7 / 20, twice on this screen.
TEST_F(AchievementsTest, UnlockedAchievementsShowTheirPicture) {
    // 99.9 sits just below the limit and 150 well above it, so rounding up or testing for exactly
    // 100 would both be caught.
    records(3, {100.0f, 99.9f, 150.0f});
    AchievementsProbe& screen = openScreen();
    const bool unlocked[] = {true, false, true};
    for (int k = 1; k <= 3; ++k) {
        const std::string face = screen.button(k)->getTexture()->getFileName();
        EXPECT_EQ(face.find("won.png") != std::string::npos, unlocked[k - 1]) << "achievement " << k << ": " << face;
    }
    EXPECT_EQ(screen.label(301)->getText(), "First");
    // 21 x 0.7 / 20 is 0.735, and applying it twice gives 1.47.
    EXPECT_NEAR(screen.label(301)->getTextScale(), 1.47f, 1e-4);
}

// A press opens one dialogue until the screen is on top again; presses past the list, such as
// on the alternate pose's widget 100, do nothing.
TEST_F(AchievementsTest, APictureOpensOneDialogueAtATime) {
    records(2, {100.0f});
    AchievementsProbe& screen = openScreen();
    const Widget::WidgetActionRet pressed;
    // Only two records exist, so ids 100 and 3 must be ignored without using up the one dialogue
    // allowed. Id 1 then opens it, and id 2 comes too late.
    screen.handleEvent(100, pressed, screen.widget(100));
    screen.handleEvent(3, pressed, nullptr);
    screen.handleEvent(1, pressed, screen.widget(1));
    screen.handleEvent(2, pressed, screen.widget(2));
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    // An unlocked achievement shows its earned description and its picture. The locked one further
    // down shows the other description and passes no image.
    const OpenedScreen unlockedDetail = {
        12, {"Body=s:Did the first", "DialogueType=i:0", "Header=s:First", "Image=s:/Textures/won.png"}};
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{unlockedDetail}));
    screen.regainedTop();
    screen.handleEvent(2, pressed, screen.widget(2));
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ASSERT_EQ(flow.opened.size(), 2u);
    EXPECT_EQ(flow.opened[1], (OpenedScreen{12, {"Body=s:Do the second", "DialogueType=i:0", "Header=s:Second"}}));
}

TEST_F(AchievementsTest, AtMost99AchievementsAreShown) {
    VorlaneTest::LogCapture log;
    // Two more than the grid can hold, so the limit itself is tested and not just the last id that
    // fits.
    records(101);
    AchievementsProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("the grid shows the first 99"));
    EXPECT_EQ(cellCount(screen), 99);
    // A hundredth cell would have brought a second name label 400 and string 200.
    EXPECT_EQ(screen.widget(400)->getWidgetType(), WT_PUSH_BUTTON);
    EXPECT_EQ(screen.widget(200)->getWidgetType(), WT_PUSH_BUTTON);
}

TEST_F(AchievementsTest, ALayoutWithoutItsTemplatesBuildsNoGrid) {
    // The layout is read when the screen opens, so the replacement must be written before
    // openScreen().
    dir.write("Data/SN_Achievements.xml", achievementsLayout(""));
    records(4);
    VorlaneTest::LogCapture log;
    flow.messages.clear();
    AchievementsProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("no grid is built"));
    EXPECT_EQ(cellCount(screen), 1);
    EXPECT_EQ(screen.widget(1001), nullptr);
    EXPECT_FALSE(screen.widget(900)->isVisible());
    // Message 115 still goes out, so giving up on the grid must not cut short the rest of the
    // screen's setup.
    EXPECT_EQ(flow.messages.back(), (SentMessage{115, {}}));
}

// The grid's content scrolls vertically, from its top.
TEST_F(AchievementsTest, TheContentScrollsInAGroupFittedToIt) {
    records(7);
    AchievementsProbe& screen = openScreen();
    // No layout here has a widget 1001, so finding it shows that the screen made the scroller
    // itself.
    Widget* scroller = screen.widget(1001);
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->getWidgetType(), WT_SCROLLABLE_GROUP);
    // Row 2 ends at 512 + 50 (the pictures) and the names at 582 + 20; 5% of the screen below.
    EXPECT_NEAR(screen.widget(1000)->getBaseSize().y, 602.0f + 0.05f * 432.0f - 10.0f, 1e-3);
}

TEST_F(AchievementsTest, ThePlatformViewButtonShowsOnlyWhenThePlatformHasOne) {
    records(1);
    AchievementsProbe& screen = openScreen();
    EXPECT_FALSE(screen.widget(900)->isVisible());
    // Both answers go to the same screen, so the button must follow the latest one. A return of 1
    // marks the message as handled, and 115 below gets 0.
    for (int has : {0, 1}) {
        Message answer(MC_GAME, 116);
        answer.mProperties.setValueForKey("hasAchievementsUI", Property(has));
        EXPECT_EQ(screen.messageRx(answer), 1);
        EXPECT_EQ(screen.widget(900)->isVisible(), has == 1);
    }
    EXPECT_EQ(screen.messageRx(Message(MC_GAME, 115)), 0);
}

// Back always goes to the world selection, with the stack cleared behind the fade.
TEST_F(AchievementsTest, BackLeavesForTheWorldSelection) {
    records(1);
    AchievementsProbe& screen = openScreen();
    screen.backKeyPressed();
    // The second press comes while the first is still under way and must not start another change
    // of screen.
    screen.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{4}));
}

}  // namespace
