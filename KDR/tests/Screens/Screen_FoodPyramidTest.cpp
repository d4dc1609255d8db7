/*
 * Runs the food pyramid screen without a window, against a player database and a layout written
 * for the test, and checks the widgets it builds, the rows it marks as viewed and the screens it
 * opens. The fixture writes the layout and texts and registers a loader that answers for screen 27
 * with a probe. A test first fills FoodInfo through open(), then calls openScreen(), since the
 * pyramid is built from those rows while it opens. Food i of the list, counted from 0, belongs to
 * button 400 + i, and three foods share a row.
 */
#include "Screens/Screen_FoodPyramid.h"

#include "GameSettings.h"

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_FoodPyramid;
using KDRTest::OpenedScreen;

namespace {

// Opens the protected widget lookups and the reveal list to the tests. It adds no state, so the
// screen behaves as it would without the probe.
class FoodPyramidProbe : public Screen_FoodPyramid {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
    // Hands the event straight to the handler with no touch or hit test, so a press reaches the
    // screen even when the button is disabled, as with button 403 below.
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), widget(id)); }
    // Gives an empty string when the button or its texture is missing, so a failed lookup shows up
    // as a failed expectation and not as a null dereference.
    std::string face(int id) const {
        Widget_PushButton* shown = button(id);
        return shown && shown->getTexture() ? shown->getTexture()->getFileName() : std::string();
    }
    void run(float seconds) {
        // Steps in whole frames, so the time run can pass the requested seconds by part of a
        // frame.
        for (float t = 0.0f; t < seconds; t += KDRTest::FlowRecorder::kFrame) {
            update(KDRTest::FlowRecorder::kFrame, true);
        }
    }
    std::vector<int> revealed() const { return mUnlockWidgetIDs; }
};

// For a 768 x 432 screen: two rows 80 high (the second at y 179, one pixel over the first),
// the piece below them, a row decoration, name and second label, three foods, three
// decorations, the hidden level, the content group and its top anchor.
std::string foodPyramidLayout(bool withTop = true) {
    // Two rows, one name label, one second label and three food buttons are all the layout offers.
    // Ids beyond them, such as 103, 301, 403 or 502, exist only if the screen made them, which is
    // what the tests look for.
    std::string widgets =
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 40 30\" size=\"0 0 60 40\"/>"
        "<Widget type=\"WT_LABEL\" id=\"10\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
        "<Widget type=\"WT_LABEL\" id=\"101\" pos=\"0 0 384 100\" size=\"0 0 600 80\" texBGName=\"even.png\"/>"
        "<Widget type=\"WT_LABEL\" id=\"102\" pos=\"0 0 384 179\" size=\"0 0 600 80\" texBGName=\"odd.png\"/>"
        "<Widget type=\"WT_LABEL\" id=\"199\" pos=\"0 0 384 260\" size=\"0 0 600 20\"/>"
        "<Widget type=\"WT_LABEL\" id=\"200\" pos=\"0 0 100 100\" size=\"0 0 40 40\"/>"
        "<Widget type=\"WT_LABEL\" id=\"300\" pos=\"0 0 384 70\" size=\"0 0 200 20\" textColorRGB=\"9 8 7\"/>"
        "<Widget type=\"WT_LABEL\" id=\"500\" pos=\"0 0 384 70\" size=\"0 0 200 20\"/>"
        "<Widget type=\"WT_LABEL\" id=\"600\" pos=\"0 0 0 0\" size=\"0 0 10 10\"/>"
        "<Widget type=\"WT_LABEL\" id=\"601\" pos=\"0 0 0 0\" size=\"0 0 10 10\"/>"
        "<Widget type=\"WT_LABEL\" id=\"602\" pos=\"0 0 0 0\" size=\"0 0 10 10\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"299\" pos=\"0 0 700 400\" size=\"0 0 20 20\"/>"
        "<Widget type=\"WT_GROUP\" id=\"2000\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>";
    // Buttons 400, 401 and 402 stand at x 200, 384 and 568, the three columns that later rows must
    // line up with.
    for (int k = 0; k < 3; ++k) {
        widgets += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(400 + k) + "\" pos=\"0 0 " +
                   std::to_string(200 + 184 * k) + " 110\" size=\"0 0 60 60\"/>";
    }
    if (withTop) {
        widgets += "<Widget type=\"WT_LABEL\" id=\"2002\" pos=\"0 0 384 10\" size=\"0 0 100 20\"/>";
    }
    return "<Widgets texturePath=\"/Textures/\">" + widgets + "</Widgets>";
}

// Foods as (Basename, GroupName, Unlocked, HasViewed) rows.
std::string foodRows(const std::vector<std::string>& values) {
    std::string rows;
    for (size_t i = 0; i < values.size(); ++i) {
        rows += "INSERT INTO FoodInfo (ID, Basename, ObjectName, GroupName, Unlocked, HasViewed) VALUES (" +
                std::to_string(i + 1) + ", " + values[i] + ");";
    }
    return rows;
}

// Nine foods, three groups: fruit found and seen; in the grains, a hat found since the last
// visit (its name with a quote); the sweets not found.
const std::vector<std::string> kNineFoods = {
    "'apple', 'O', 'FRUIT', 1, 1",  "'pear', 'O', 'FRUIT', 1, 1",        "'plum', 'O', 'FRUIT', 1, 1",
    "'bread', 'O', 'GRAIN', 0, 0",  "'chef''s hat', 'O', 'GRAIN', 1, 0", "'rice', 'O', 'GRAIN', 0, 0",
    "'cake', 'O', 'SWEET', 0, 0",   "'tart', 'O', 'SWEET', 0, 0",        "'jam', 'O', 'SWEET', 0, 0"};

class FoodPyramidTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // The GL context is shared by the whole process, so the recorded state is put back to its
        // defaults before each test.
        GraphicsGL::getState() = GraphicsGL::State();
        // The positions and sizes in the layout are written for this resolution, and the expected
        // distances depend on it.
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        // A curve an earlier test loaded would stay cached and start the reveal.
        delete CurveManager::getManager();
        KDRTest::registerKnownFonts(dir);
        dir.write("Data/SN_FoodPyramid.xml", foodPyramidLayout());
        loadTexts("FRUIT\tFruit\tF\t\nGRAIN\tGrains\tG\t\nBARTLE_CULINARY\tCooking\tC\t\n"
                  "FOOD_QUOTATION\t\"%s\"\tQ\t\nFOOD_DESCRIPTION_0\tCrisp\tC\t\n");
        // Kept in a member because TearDown must pass the same callback to remove the loader.
        mLoader = makeMemberCallback(this, &FoodPyramidTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        // Puts screen 4 underneath, so that leaving the pyramid has somewhere to return to.
        flow.place(4);
    }

    // Screens are shut down first, while the loader, fonts and database still exist, and the base
    // fixture is torn down last.
    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        FontManager::getInstancePtr()->removeAllFonts();
        delete CurveManager::getManager();
        PlayerDatabaseTest::TearDown();
    }

    // Any id but 27 gets a null result. The new probe is handed over by raw pointer and the tests
    // do not delete it.
    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName == 27 ? new FoodPyramidProbe() : nullptr;
    }

    // A push takes effect only after the commit, and one update then lets the screen run its first
    // frame. The reference is good until the screen is popped.
    FoodPyramidProbe& openScreen() {
        ScreenManager::pushScreen(27);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        // Drops what was recorded so far, so that flow.opened holds only screens opened by the
        // test's own presses.
        flow.opened.clear();
        return *static_cast<FoodPyramidProbe*>(ScreenManager::peekTop());
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

TEST_F(FoodPyramidTest, EachGroupOfThreeFoodsMakesARow) {
    open(foodRows(kNineFoods));
    FoodPyramidProbe& screen = openScreen();
    EXPECT_EQ(GameSettings::currentStoryline, 1);
    for (int id = 400; id <= 402; ++id) {
        EXPECT_TRUE(screen.button(id)->getEnabled()) << id;
    }
    // Pear is at index 1, so it is button 401. Bread, at index 3, is the first food of the second
    // row, 400 + 3 * 1 + 0 = 403, and shows its outline because it is not unlocked.
    EXPECT_NE(screen.face(401).find("pear.png"), std::string::npos) << screen.face(401);
    EXPECT_NE(screen.face(403).find("bread_outline.png"), std::string::npos) << screen.face(403);
    EXPECT_FALSE(screen.button(403)->getEnabled());
    EXPECT_EQ(screen.label(300)->getText(), "Fruit");
    EXPECT_EQ(screen.label(301)->getText(), "Grains");
    // The layout gives this colour to label 300 alone, so finding it on 301 shows that the new
    // label took over its template's look.
    EXPECT_EQ(screen.label(301)->getTextDisplayColor(), Color(9, 8, 7, 255));
    ASSERT_NE(screen.label(502), nullptr);
    // The third row is new: the even template's picture, one row (less a pixel) below the
    // second, and the piece below the rows pushed down as far.
    Widget_Label* third = screen.label(103);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->getBGTexture()->getFileName().find("even.png"), std::string::npos);
    // The second row is at y 179 and the first at 100, so the step is 79 and the third row lands
    // at 258.
    EXPECT_NEAR(third->getWorldPosition().y - screen.widget(102)->getWorldPosition().y, 79.0f, 1e-3);
    // Widget 199 starts at y 260, 81 below the second row. Moved down by the same 79 it reaches
    // 339, again 81 below the last row.
    EXPECT_NEAR(screen.widget(199)->getWorldPosition().y - third->getWorldPosition().y, 81.0f, 1e-3);
    // Button 408 is the third food of the third row, 400 + 3 * 2 + 2, and must share its column
    // with 402.
    EXPECT_NEAR(screen.widget(408)->getWorldPosition().x - screen.widget(402)->getWorldPosition().x, 0.0f, 1e-3);
    EXPECT_EQ(screen.widget(408)->getBaseSize(), Vector2(60.0f, 60.0f));
    ASSERT_NE(screen.widget(2001), nullptr);
    EXPECT_EQ(screen.widget(2001)->getWidgetType(), WT_SCROLLABLE_GROUP);
}

// The hat was found since the last visit: dark and held back for the reveal, and written as
// viewed under its own name, quote and all.
TEST_F(FoodPyramidTest, ANewFoodIsRecordedAsViewed) {
    open(foodRows(kNineFoods));
    FoodPyramidProbe& screen = openScreen();
    EXPECT_FALSE(screen.button(404)->getEnabled());
    EXPECT_EQ(screen.button(404)->getDisabledColor(), Color(25, 25, 25, 255));
    EXPECT_EQ(screen.revealed(), std::vector<int>{404});
    // Read straight after opening, so the food is recorded before any reveal has run. Bread and
    // rice are not unlocked and must not appear.
    EXPECT_EQ(KDRTest::firstColumn("SELECT Basename FROM FoodInfo WHERE HasViewed = 1 AND Unlocked = 1 "
                                   "AND GroupName = 'GRAIN'"),
              std::vector<std::string>{"chef's hat"});
    // Without the curve the reveal never starts: the hat stays held back for this visit.
    screen.run(2.0f);
    EXPECT_TRUE(screen.revealed().empty());
    EXPECT_FALSE(screen.button(404)->getEnabled());
}

// New foods in the first rows are on screen already; one at button 407 or beyond is
// scrolled to.
TEST_F(FoodPyramidTest, TheContentScrollsToANewFoodFurtherDown) {
    // The limit falls inside the third row: index 6 is its first place, button 406, and index 7
    // its second, button 407.
    const struct {
        size_t newFood;
        bool scrolls;
    } cases[] = {{6, false}, {7, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.newFood);
        std::vector<std::string> foods(12, "'apple', 'O', 'FRUIT', 1, 1");
        foods[item.newFood] = "'pear', 'O', 'FRUIT', 1, 0";
        open(foodRows(foods));
        FoodPyramidProbe& screen = openScreen();
        auto* scroller = static_cast<Widget_ScrollableGroup*>(screen.widget(2001));
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->isAnimating(), item.scrolls);
        EXPECT_EQ(screen.revealed(), std::vector<int>{400 + static_cast<int>(item.newFood)});
        // Both cases run in one fixture, so the stack is emptied and screen 4 put back before the
        // next screen opens.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.place(4);
    }
}

TEST_F(FoodPyramidTest, AFoundFoodOpensOneDialogue) {
    open(foodRows(kNineFoods));
    FoodPyramidProbe& screen = openScreen();
    // Two presses come before the next update. Only the first may count, so the one dialogue shows
    // the apple and not the pear.
    screen.press(400);
    screen.press(401);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    // The properties are listed in key order, which puts Image at index 4. The quotes around Crisp
    // come from the FOOD_QUOTATION text.
    const OpenedScreen dialogue = {12,
                                   {"Body=s:\"Crisp\"", "DialogueType=i:0", "Header=s:Cooking", "ID=i:9",
                                    "Image=s:/Textures/apple.png", "TextScale=f:1.4"}};
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{dialogue}));
    // Called directly in place of closing the dialogue; after it the screen accepts a press again.
    screen.regainedTop();
    // Bread is not unlocked, yet its press still opens a dialogue, with an empty picture.
    screen.press(403);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    ASSERT_EQ(flow.opened.size(), 2u);
    EXPECT_EQ(flow.opened[1].properties[4], "Image=s:");
}

// A last group of fewer than three foods shows only those it has.
TEST_F(FoodPyramidTest, AShortLastGroupHidesItsEmptyPlaces) {
    open(foodRows({"'apple', 'O', 'FRUIT', 1, 1", "'pear', 'O', 'FRUIT', 1, 1"}));
    FoodPyramidProbe& screen = openScreen();
    EXPECT_TRUE(screen.button(401)->isVisible());
    // Button 402 comes from the layout, so it is hidden, while 403 would have to be made and is
    // absent.
    EXPECT_FALSE(screen.button(402)->isVisible());
    EXPECT_EQ(screen.widget(403), nullptr);
    EXPECT_EQ(screen.widget(102)->getWidgetType(), WT_LABEL);
    EXPECT_EQ(screen.label(301), nullptr);
}

// Food buttons 400 + 3n + k of a 34th group would take the second labels' ids.
TEST_F(FoodPyramidTest, ThePyramidStopsAt33Groups) {
    // 102 foods make 34 groups of three. They all share one group name, so rows are cut by
    // position in the list and not by name.
    std::vector<std::string> foods(102, "'apple', 'O', 'FRUIT', 0, 0");
    open(foodRows(foods));
    // Must exist before the screen opens, because the message is logged during opening.
    VorlaneTest::LogCapture log;
    FoodPyramidProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("the pyramid shows the first 33"));
    EXPECT_NE(screen.widget(133), nullptr);
    EXPECT_EQ(screen.widget(134), nullptr);
    // The last button of the 33rd group is 400 + 3 * 32 + 2 = 498. A 34th would need 499 to 501,
    // and 500 is already the second label of the first row.
    EXPECT_EQ(screen.widget(498)->getWidgetType(), WT_PUSH_BUTTON);
    EXPECT_EQ(screen.widget(500)->getWidgetType(), WT_LABEL);
}

TEST_F(FoodPyramidTest, ALayoutWithoutItsTopBuildsNoRows) {
    // Replaces the file from SetUp, which works because the layout is not read until the screen
    // opens.
    dir.write("Data/SN_FoodPyramid.xml", foodPyramidLayout(false));
    open(foodRows(kNineFoods));
    VorlaneTest::LogCapture log;
    FoodPyramidProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("the layout lacks the widgets 2002"));
    EXPECT_EQ(screen.widget(103), nullptr);
    // These are the three fruits that were viewed from the start. The hat stays unviewed because
    // no row was built to show it.
    EXPECT_EQ(KDRTest::firstColumn("SELECT COUNT(*) FROM FoodInfo WHERE HasViewed = 1"),
              std::vector<std::string>{"3"});
}

// Leaving keeps the second character's storyline.
TEST_F(FoodPyramidTest, BackLeavesOnce) {
    open(foodRows(kNineFoods));
    FoodPyramidProbe& screen = openScreen();
    // Both ways out are used before the screen can leave. If each popped a screen, screen 4 would
    // go as well.
    screen.backKeyPressed();
    screen.press(0);
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{4}));
    EXPECT_EQ(GameSettings::currentStoryline, 1);
}

}  // namespace
