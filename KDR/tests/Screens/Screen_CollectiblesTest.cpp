#include "Screens/Screen_Collectibles.h"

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
using Cascadoria::Screen_Collectibles;
using KDRTest::OpenedScreen;

namespace {

class CollectiblesProbe : public Screen_Collectibles {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), widget(id)); }
    std::string face(int id) const {
        Widget_PushButton* shown = button(id);
        return shown && shown->getTexture() ? shown->getTexture()->getFileName() : std::string();
    }
    // Runs the screen for that many seconds in frames of 1/32 s.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += KDRTest::FlowRecorder::kFrame) {
            update(KDRTest::FlowRecorder::kFrame, true);
        }
    }
    std::vector<int> revealed() const { return mUnlockWidgetIDs; }
    void unlockShelves(size_t count) { mShelfUnlocked.assign(count, true); }
};

// For a 768 x 432 screen: eight item buttons, marker
// 502 of item 2, shelves 100 to 102, pack titles 300 to 303, the footers, the hidden
// buttons, the background, the content group, the star count and the top anchor.
std::string collectiblesLayout(bool withContentGroup = true, int items = 8) {
    std::string widgets =
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 40 30\" size=\"0 0 60 40\"/>"
        "<Widget type=\"WT_LABEL\" id=\"502\" pos=\"0 0 300 100\" size=\"0 0 10 10\"/>"
        "<Widget type=\"WT_LABEL\" id=\"281\" pos=\"0 0 384 300\" size=\"0 0 300 30\"/>"
        "<Widget type=\"WT_LABEL\" id=\"282\" pos=\"0 0 384 320\" size=\"0 0 300 30\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"296\" pos=\"0 0 700 380\" size=\"0 0 20 20\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"297\" pos=\"0 0 700 10\" size=\"0 0 20 20\"/>"
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"298\" pos=\"0 0 700 400\" size=\"0 0 20 20\"/>"
        "<Widget type=\"WT_LABEL\" id=\"299\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>"
        "<Widget type=\"WT_LABEL\" id=\"600\" pos=\"0 0 700 30\" size=\"0 0 60 30\"/>"
        "<Widget type=\"WT_LABEL\" id=\"2003\" pos=\"0 0 384 10\" size=\"0 0 100 20\"/>";
    if (withContentGroup) {
        widgets += "<Widget type=\"WT_GROUP\" id=\"400\" pos=\"0 0 384 216\" size=\"0 0 700 400\"/>";
    }
    for (int k = 1; k <= items; ++k) {
        widgets += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(k) + "\" pos=\"0 0 " +
                   std::to_string(100 + 100 * ((k - 1) % 3)) + " " + std::to_string(100 + 60 * ((k - 1) / 3)) +
                   "\" size=\"0 0 40 40\" layer=\"3\"/>";
    }
    for (int n = 0; n < 3; ++n) {
        widgets += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(100 + n) + "\" pos=\"0 0 500 " +
                   std::to_string(110 + 60 * n) + "\" size=\"0 0 50 50\"/>";
    }
    for (int t = 0; t < 4; ++t) {
        widgets += "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(300 + t) + "\" pos=\"0 0 600 " +
                   std::to_string(110 + 60 * t) + "\" size=\"0 0 100 20\"/>";
    }
    return "<Widgets texturePath=\"/Textures/\">" + widgets + "</Widgets>";
}

// Items of IDs 0 to 5 but 3 (and one, 70, that no button shows): 0 found long ago, 1 found
// since the last visit, 2 not found, 4 to 6 found. Shelf 0 needs items 0 to 2, shelf 1
// the next three positions (IDs 4 to 6), so shelf 1 opens on this visit.
const char* const kRows =
    "INSERT INTO CollectibleInfo (ID, Unlocked, Basename, HasViewed) VALUES (0, 1, 'comb', 1), (1, 1, 'cup', 0), "
    "(2, 0, 'key', 0), (4, 1, 'hat', 1), (5, 1, 'pin', 1), (6, 1, 'pan', 1), (70, 1, 'far', 0);"
    "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, Storyline, PackType) VALUES (1, 'LP_ONE', 1, 0, 0), "
    "(2, 'LP_TWO', 1, 0, 0), (-1, 'LP_ONE_MYSTERY', 1, 3, 0);"
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, Stars) VALUES "
    "(500, 'LN_GROW', '/Levels/itll_grow_on_you', 'LP_ONE_MYSTERY', 0, 0), "
    "(501, 'Rodur''s drain', '/Levels/drain_it_first', 'LP_ONE_MYSTERY', 0, 0);";

class CollectiblesTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        // A curve an earlier test loaded would stay cached and make the jiggle real.
        delete CurveManager::getManager();
        KDRTest::registerKnownFonts(dir);
        dir.write("Data/SN_Collectibles.xml", collectiblesLayout());
        loadTexts("ITEM_NAME_4\tHat\tH\t\nITEM_DESCRIPTION_4\tA hat\tA\t\nLP_ONE\tOne\tO\t\nLP_TWO\tTwo\tT\t\n"
                  "THIS_LEVEL_LOCKED\tLocked\tL\t\nFIND_MORE_COLLECTIBLES\tFind more\tF\t\n");
        mLoader = makeMemberCallback(this, &CollectiblesTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        GameSettings::currentLevelPackName = "";
        flow.place(4);
    }

    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        FontManager::getInstancePtr()->removeAllFonts();
        delete CurveManager::getManager();
        PlayerDatabaseTest::TearDown();
    }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName == 13 ? new CollectiblesProbe() : nullptr;
    }

    CollectiblesProbe& openScreen() {
        ScreenManager::pushScreen(13);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.opened.clear();
        return *static_cast<CollectiblesProbe*>(ScreenManager::peekTop());
    }

    std::vector<std::string> startedLevels() {
        flow.settle();
        std::vector<std::string> levels;
        for (const OpenedScreen& screen : flow.opened) {
            for (const std::string& line : screen.properties) {
                if (screen.name == 1 && line.rfind("Level=s:", 0) == 0) {
                    levels.push_back(line.substr(8));
                }
            }
        }
        return levels;
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

TEST_F(CollectiblesTest, ItemsShowWhetherTheyWereFoundAndWhatIsNew) {
    open(kRows);
    VorlaneTest::LogCapture log;
    CollectiblesProbe& screen = openScreen();
    EXPECT_NE(screen.face(1).find("comb.png"), std::string::npos);
    EXPECT_NE(screen.face(5).find("hat.png"), std::string::npos);
    EXPECT_TRUE(screen.button(1)->getEnabled());
    // Found since the last visit: held back for the reveal, and viewed from now on.
    EXPECT_FALSE(screen.button(2)->getEnabled());
    EXPECT_EQ(KDRTest::firstColumn("SELECT HasViewed FROM CollectibleInfo WHERE ID = 1"),
              std::vector<std::string>{"1"});
    // Not found: disabled, with a question mark over it.
    EXPECT_FALSE(screen.button(3)->getEnabled());
    Widget_Label* mark = screen.label(601);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getText(), "?");
    EXPECT_EQ(mark->getLayer(), 4);
    // Seven rows leave the eighth button without an item; ID 70 has no button.
    EXPECT_TRUE(screen.button(7)->isVisible());
    EXPECT_FALSE(screen.button(8)->isVisible());
    EXPECT_TRUE(log.contains("no button for the item of ID 70"));
    EXPECT_EQ(screen.revealed(), (std::vector<int>{2, 101}));
}

// Shelf 1's three items are found: its bonus level opens, with the row's name (a quote in
// it) bound as it stands. Shelf 0 misses item 2 and stays locked.
TEST_F(CollectiblesTest, AShelfWithAllItsItemsOpensItsBonusLevel) {
    open(kRows);
    CollectiblesProbe& screen = openScreen();
    EXPECT_NE(screen.face(100).find("level_icon_null.png"), std::string::npos) << screen.face(100);
    EXPECT_NE(screen.face(101).find("MD_level_icon_0.png"), std::string::npos) << screen.face(101);
    EXPECT_EQ(screen.button(101)->getDisplayText(), "2");
    EXPECT_EQ(KDRTest::firstColumn("SELECT Name FROM LevelInfo WHERE Unlocked = 1"),
              std::vector<std::string>{"Rodur's drain"});
    EXPECT_FALSE(screen.button(102)->isVisible());
    EXPECT_EQ(screen.label(300)->getText(), "One");
    EXPECT_EQ(screen.label(303)->getText(), "Two");
    EXPECT_EQ(screen.label(600)->getText(), std::to_string(GameSettings::getBonusLevelStarCount()) + "/" +
                                                std::to_string(GameSettings::getBonusLevelCount()));
}

// Presses wait for the reveal; then an item's dialogue shows the picture of its own ID
// (position 3 holds ID 4).
TEST_F(CollectiblesTest, TheRevealHoldsPressesBackThenItemsOpenTheirDialogue) {
    open(kRows);
    CollectiblesProbe& screen = openScreen();
    screen.press(5);
    EXPECT_TRUE(flow.opened.empty());
    screen.run(0.25f);
    EXPECT_FALSE(screen.button(2)->getEnabled());
    screen.run(1.5f);
    EXPECT_TRUE(screen.button(2)->getEnabled());
    EXPECT_TRUE(screen.revealed().empty());
    screen.press(5);
    screen.press(1);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    const OpenedScreen dialogue = {
        12, {"Body=s:A hat", "DialogueType=i:0", "Header=s:Hat", "ID=i:8", "Image=s:/Textures/hat.png"}};
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{dialogue}));
}

// A new item below the first three shelves is scrolled to, and the reveal waits for the
// scrolling to end.
TEST_F(CollectiblesTest, TheGalleryScrollsToANewItemBelowTheFirstScreenful) {
    dir.write("Data/SN_Collectibles.xml", collectiblesLayout(true, 12));
    std::string rows = "INSERT INTO CollectibleInfo (ID, Unlocked, Basename, HasViewed) VALUES ";
    for (int id = 0; id < 10; ++id) {
        rows += std::string(id ? ", " : "") + "(" + std::to_string(id) + ", 1, 'thing', " + (id == 9 ? "0" : "1") + ")";
    }
    open(rows + ";");
    CollectiblesProbe& screen = openScreen();
    auto* scroller = static_cast<Widget_ScrollableGroup*>(screen.widget(401));
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->isAnimating());
    EXPECT_EQ(screen.revealed(), std::vector<int>{10});
    screen.run(1.0f);
    EXPECT_FALSE(screen.button(10)->getEnabled());
    for (int frame = 0; frame < 200 && scroller->isAnimating(); ++frame) {
        screen.run(KDRTest::FlowRecorder::kFrame);
    }
    screen.run(0.25f);
    EXPECT_FALSE(screen.button(10)->getEnabled());
    screen.run(0.25f);
    EXPECT_TRUE(screen.button(10)->getEnabled());
}

// Eight rows of items reach well below the 432-pixel screen: the scroller's top end must show
// them where the layout puts them, not lower by half the excess height.
TEST_F(CollectiblesTest, AGalleryTallerThanTheScreenStartsAtItsTopAsLaidOut) {
    dir.write("Data/SN_Collectibles.xml", collectiblesLayout(true, 24));
    std::string rows = "INSERT INTO CollectibleInfo (ID, Unlocked, Basename, HasViewed) VALUES ";
    for (int id = 0; id < 24; ++id) {
        rows += std::string(id ? ", " : "") + "(" + std::to_string(id) + ", 1, 'thing', 1)";
    }
    open(rows + ";");
    CollectiblesProbe& screen = openScreen();
    screen.run(KDRTest::FlowRecorder::kFrame);
    const struct {
        int id;
        Vector2 laidOut;
    } cases[] = {{1, Vector2(100.0f, 100.0f)}, {5, Vector2(200.0f, 160.0f)}, {24, Vector2(300.0f, 520.0f)}};
    for (const auto& c : cases) {
        EXPECT_NEAR(screen.widget(c.id)->getWorldPosition().x, c.laidOut.x, 0.5f) << "item " << c.id;
        EXPECT_NEAR(screen.widget(c.id)->getWorldPosition().y, c.laidOut.y, 0.5f) << "item " << c.id;
    }
}

// The layout's 24 item slots reach 540 px down, but the database fills six (the rest hidden):
// the content ends below the lowest shown widget, the fourth pack title at 300 px, plus 5
// percent of the screen, so the gallery does not scroll on into empty backdrop.
TEST_F(CollectiblesTest, TheContentIsMeasuredOverTheShownWidgetsOnly) {
    dir.write("Data/SN_Collectibles.xml", collectiblesLayout(true, 24));
    open(kRows);
    CollectiblesProbe& screen = openScreen();
    EXPECT_FALSE(screen.widget(24)->isVisible());
    const float top = 10.0f;
    const float bottom = 300.0f + 0.05f * 432.0f;
    EXPECT_NEAR(screen.widget(400)->getBaseSize().y, bottom - top, 0.5f);
    EXPECT_NEAR(screen.widget(281)->getLocalPosition().y, bottom + 15.0f, 0.5f);
}

// The curve file is not there, so the jiggle leaves the shelf at its size.
TEST_F(CollectiblesTest, ALockedShelfJigglesAndExplainsItself) {
    open(kRows);
    CollectiblesProbe& screen = openScreen();
    screen.run(2.0f);
    const Vector2 size = screen.widget(100)->getBaseSize();
    screen.press(100);
    screen.run(0.25f);
    EXPECT_EQ(screen.widget(100)->getBaseSize(), size);
    screen.press(100);
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    const OpenedScreen dialogue = {12, {"Body=s:Find more", "DialogueType=i:0", "Header=s:Locked"}};
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{dialogue}));
}

// Shelves beyond the eight known bonus levels have nothing to start.
TEST_F(CollectiblesTest, AnOpenShelfStartsItsBonusLevel) {
    open(kRows);
    CollectiblesProbe& screen = openScreen();
    screen.run(2.0f);
    screen.unlockShelves(12);
    screen.press(110);
    EXPECT_TRUE(startedLevels().empty());
    screen.press(100);
    EXPECT_EQ(startedLevels(), std::vector<std::string>{"/Levels/itll_grow_on_you.png"});
    EXPECT_EQ(GameSettings::currentStoryline, 3);
}

TEST_F(CollectiblesTest, ALayoutWithoutItsContentGroupBuildsNothing) {
    dir.write("Data/SN_Collectibles.xml", collectiblesLayout(false));
    open(kRows);
    VorlaneTest::LogCapture log;
    CollectiblesProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("no gallery is built"));
    EXPECT_EQ(screen.widget(401), nullptr);
    EXPECT_EQ(KDRTest::firstColumn("SELECT HasViewed FROM CollectibleInfo WHERE ID = 1"),
              std::vector<std::string>{"0"});
}

TEST_F(CollectiblesTest, BackReturnsToTheMainStorylineOnce) {
    open(kRows);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(KDRTest::FlowRecorder::kFrame);
    CollectiblesProbe& screen = openScreen();
    GameSettings::currentStoryline = 1;
    screen.backKeyPressed();
    screen.backKeyPressed();
    flow.settle();
    EXPECT_EQ(GameSettings::currentStoryline, 0);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{4}));
}

}  // namespace
