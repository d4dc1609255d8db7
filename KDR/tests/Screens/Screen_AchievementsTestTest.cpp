/*
 * Drives the achievements test screen through paging, progress reset, the notification time and
 * layouts that lack widgets. Each test stores its rows with records(), which also reloads the
 * shared manager, and then opens screen 18 as a probe. Button presses go straight to the screen's
 * event handler, and results are read from its labels, from the manager and from the table itself.
 * Leaving the screen changes stored progress, so a test that opens it twice writes its records
 * again in between.
 */
#include "Screens/Screen_AchievementsTest.h"

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Utilities/AchievementManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_AchievementsTest;

namespace {

// Created by the fixture's loader in place of the plain screen, so that openScreen() can cast to
// it and reach the labels and the event handler.
class AchievementsTestProbe : public Screen_AchievementsTest {
public:
    Widget_Label* label(int id) const { return _getLabel(id); }
    // Skips hit testing: the handler gets the id together with the widget the layout made for it.
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), mWidgetManager->getWidget(id)); }
    std::string title() const { return label(4)->getText(); }
};

// For 768 x 432: next, previous, back and report buttons; the name, picture and the two
// descriptions, 140 pixels wide (20 letters at the descriptions' scale).
const char* const kLayout =
    "<Widgets>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 700 400\" size=\"0 0 60 40\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 600 400\" size=\"0 0 60 40\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2\" pos=\"0 0 50 30\" size=\"0 0 60 40\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" pos=\"0 0 384 400\" size=\"0 0 60 40\"/>"
    "<Widget type=\"WT_LABEL\" id=\"4\" pos=\"0 0 384 40\" size=\"0 0 400 40\" font=\"normal\"/>"
    "<Widget type=\"WT_LABEL\" id=\"5\" pos=\"0 0 384 150\" size=\"0 0 100 100\"/>"
    "<Widget type=\"WT_LABEL\" id=\"6\" pos=\"0 0 200 300\" size=\"0 0 140 100\" font=\"normal\"/>"
    "<Widget type=\"WT_LABEL\" id=\"7\" pos=\"0 0 560 300\" size=\"0 0 140 100\" font=\"normal\"/>"
    "</Widgets>";

class AchievementsTestTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        KDRTest::registerKnownFonts(dir);
        VorlaneTest::makeTestTexture(dir, "Textures/a", VorlaneTest::filledImage(4, 4, 0, 255, 0, 255));
        VorlaneTest::makeTestTexture(dir, "Textures/b", VorlaneTest::filledImage(4, 4, 0, 0, 255, 255));
        dir.write("Data/SN_AchievementTest.xml", kLayout);
        // Every achievement shares the same two descriptions, so the name and the picture are what
        // tell the pages apart.
        loadTexts("ACH_A\tApple\tA\t\nACH_B\tBanana\tB\t\nACH_C\tCherry\tC\t\n"
                  "PRE\tPick the fruit from the tree\tP\t\nDONE\tPicked\tD\t\n");
        mLoader = makeMemberCallback(this, &AchievementsTestTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        // A known value different from the screen's own 10 seconds, so a test can tell whether
        // leaving puts the earlier one back.
        AchievementManager::getInstancePtr()->setDisplayDuration(3.0f);
        flow.place(3);
    }

    void TearDown() override {
        // The screens are closed while their loader, fonts and database are still there, since
        // leaving this screen writes to the achievements table.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        open("");
        // Replaces this test's entries in the shared manager, which outlives the fixture.
        AchievementManager::getInstancePtr()->loadAchievements("Achievements");
        FontManager::getInstancePtr()->removeAllFonts();
        PlayerDatabaseTest::TearDown();
    }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName == 18 ? new AchievementsTestProbe() : nullptr;
    }

    // The identifiers given, sorted for display in the order given, each half done.
    void records(const std::vector<std::string>& ids) {
        std::string rows;
        for (size_t k = 0; k < ids.size(); ++k) {
            // The position in the list sets both the display order and the picture: even positions
            // get a.png, odd ones b.png. Every row starts at 50 percent so that a reset to 0 can
            // be seen.
            rows += "INSERT INTO Achievements (ID, PreEarnedDescription, EarnedDescription, Image, PercentComplete, "
                    "SortingGroup) VALUES ('" +
                    ids[k] + "', 'PRE', 'DONE', '/Textures/" + (k % 2 == 0 ? "a" : "b") + ".png', 50, " +
                    std::to_string(k) + ");";
        }
        open(rows);
        // Must follow open(), because the manager takes its entries from the rows just inserted.
        AchievementManager::getInstancePtr()->loadAchievements("Achievements");
    }

    AchievementsTestProbe& openScreen() {
        ScreenManager::pushScreen(18);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        return *static_cast<AchievementsTestProbe*>(ScreenManager::peekTop());
    }

    // Reads the table and not the manager, so a reset made only in memory would not pass. Ordering
    // by identifier keeps the result independent of how rows are stored.
    static std::vector<float> percents() {
        std::vector<float> values;
        DatabaseIterator rows("SELECT PercentComplete FROM Achievements ORDER BY ID");
        while (rows.next()) {
            values.push_back(rows.getFloatAtIndex(0));
        }
        return values;
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

// Identifier order, whatever the display order; past either end the other end.
TEST_F(AchievementsTestTest, PagingWrapsAtBothEnds) {
    const struct {
        std::vector<std::string> ids;
        std::string first;
        std::vector<int> presses;
        std::vector<std::string> titles;
    } cases[] = {
        {{"ACH_C", "ACH_A", "ACH_B"},
         "Apple",
         {0, 0, 0, 1, 1, 1, 1, 0},
         {"Banana", "Cherry", "Apple", "Cherry", "Banana", "Apple", "Cherry", "Apple"}},
        {{"ACH_B"}, "Banana", {0, 1, 1, 0}, {"Banana", "Banana", "Banana", "Banana"}},
        {{"ACH_A", "ACH_B"}, "Apple", {1, 1, 1, 0, 0}, {"Banana", "Apple", "Banana", "Apple", "Banana"}},
    };
    // The first case is stored as C, A, B yet must open on Apple. Three presses of next give
    // Banana, Cherry and Apple again, four of previous give Cherry, Banana, Apple and Cherry, and
    // a last next wraps to Apple.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.ids.front() + " and " + std::to_string(item.ids.size() - 1) + " more");
        records(item.ids);
        AchievementsTestProbe& screen = openScreen();
        EXPECT_EQ(screen.title(), item.first);
        std::vector<std::string> titles;
        for (int button : item.presses) {
            screen.press(button);
            titles.push_back(screen.title());
        }
        EXPECT_EQ(titles, item.titles);
        // The screen has to be gone before the next case replaces the records, as leaving it
        // resets progress.
        screen.backKeyPressed();
        flow.settle();
    }
}

// The picture, and both descriptions wrapped to their labels at scale 0.7.
TEST_F(AchievementsTestTest, TheShownAchievementFillsTheLabels) {
    records({"ACH_A", "ACH_B"});
    AchievementsTestProbe& screen = openScreen();
    const struct {
        const char* picture;
    } pages[] = {{"/Textures/a.png"}, {"/Textures/b.png"}};
    for (const auto& page : pages) {
        ASSERT_TRUE(screen.label(5)->getBGTexture());
        const std::string picture = screen.label(5)->getBGTexture()->getFileName();
        EXPECT_NE(picture.find(page.picture), std::string::npos) << picture;
        // "Pick the fruit from " is exactly 20 characters with its space, so "the" moves to the
        // second line. Wrapping leaves a space after each word, while the short text that needs no
        // break stays as it was.
        EXPECT_EQ(screen.label(6)->getText(), "Pick the fruit from \nthe tree ");
        EXPECT_FLOAT_EQ(screen.label(6)->getTextScale(), 0.7f);
        EXPECT_EQ(screen.label(7)->getText(), "Picked");
        EXPECT_FLOAT_EQ(screen.label(7)->getTextScale(), 0.7f);
        // Moves on to the second achievement, whose odd position gives it b.png.
        screen.press(0);
    }
}

// Notifications stay up longer while the screen is open; leaving resets every achievement,
// in memory and in the table, and the report button does too.
TEST_F(AchievementsTestTest, TheScreenResetsProgressAndTheDisplayTime) {
    AchievementManager* achievements = AchievementManager::getInstancePtr();
    records({"ACH_A", "ACH_B"});
    AchievementsTestProbe& screen = openScreen();
    EXPECT_FLOAT_EQ(achievements->getDisplayDuration(), 10.0f);
    // Opening alone must leave progress untouched; only the report button and leaving clear it.
    EXPECT_EQ(percents(), (std::vector<float>{50.0f, 50.0f}));
    screen.press(3);
    EXPECT_EQ(percents(), (std::vector<float>{0.0f, 0.0f}));
    screen.backKeyPressed();
    flow.settle();

    // The report button already cleared the rows, so they are written again. Otherwise the zeros
    // at the end would say nothing about leaving.
    records({"ACH_A", "ACH_B"});
    AchievementsTestProbe& again = openScreen();
    again.backKeyPressed();
    // Button 2 leaves as well, and together with the back key it must still take away only this
    // screen: screen 3 remains.
    again.press(2);
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
    EXPECT_FLOAT_EQ(achievements->getDisplayDuration(), 3.0f);
    EXPECT_EQ(percents(), (std::vector<float>{0.0f, 0.0f}));
    // The table was checked above; this covers the copies the manager holds.
    for (const auto& entry : achievements->getAchievements()) {
        EXPECT_EQ(entry.second->mPercentComplete, 0.0f) << entry.first;
    }
}

// The game's own layout gives every label the screen fills in.
TEST_F(AchievementsTestTest, TheShippedLayoutHoldsItsLabels) {
    // The fixture's layout has to go, or it would be found before the staged one of the same name.
    std::remove(dir.file("Data/SN_AchievementTest.xml").c_str());
    FileManager::getInstancePtr()->addBasePath(KDRTest::buildPath("KDR_STAGED_CONTENT"), 2);
    records({"ACH_A", "ACH_B"});
    AchievementsTestProbe& screen = openScreen();
    for (int id : {4, 5, 6, 7}) {
        ASSERT_NE(screen.label(id), nullptr) << "label " << id;
    }
    screen.press(0);
    EXPECT_EQ(screen.title(), "Banana");
}

// No achievements, or no labels: nothing is shown and no button fails.
TEST_F(AchievementsTestTest, NothingToShowLeavesTheLabelsEmpty) {
    records({});
    AchievementsTestProbe& screen = openScreen();
    // With an empty list, next and previous have no entry to move to, and the report button has
    // nothing to reset.
    for (int button : {0, 1, 3, 1, 0}) {
        screen.press(button);
    }
    for (int id : {4, 6, 7}) {
        EXPECT_EQ(screen.label(id)->getText(), "") << "label " << id;
    }
    EXPECT_FALSE(screen.label(5)->getBGTexture());
    screen.backKeyPressed();
    flow.settle();

    // The cut-off tag cannot be parsed, so the screen opens without a single widget and has to log
    // that.
    dir.write("Data/SN_AchievementTest.xml", "<Widgets");
    records({"ACH_A", "ACH_B"});
    VorlaneTest::LogCapture log;
    AchievementsTestProbe& bare = openScreen();
    EXPECT_TRUE(log.contains("Achievements test"));
    for (int button : {0, 1, 1, 3}) {
        // No widget exists to be passed along, so the handler gets null and must go by the id
        // alone.
        bare.handleEvent(button, Widget::WidgetActionRet(), nullptr);
    }
    bare.backKeyPressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
}

}  // namespace
