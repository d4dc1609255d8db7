/*
 * Tests the hub, which reads rows from the HubInfo table and copies a set of template widgets for
 * each into a scrolled list. A copy's id is the template's id plus the row's ID, and the tests
 * find widgets, press buttons and check positions by that sum. Layout, texts and database rows
 * must be in place before openHub, because the list is built as the screen opens; a changed row
 * shows only in a newly opened hub. Presses and message answers are then checked through the
 * recorded screens, the sent messages and the GameSettings globals. A second fixture draws the hub
 * into a small context to check the order of widgets and particles.
 */
#include "Screens/Screen_Hub.h"

#include "GameSettings.h"
#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Utilities/Message.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_Hub;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

// Opens the hub's protected parts to the tests: widgets by id, the per-row button data, the row
// that holds the gift, and the particles.
class HubProbe : public Screen_Hub {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    Widget_PushButton* button(int id) const { return _getPushButton(id); }
    const std::map<int, ButtonInfo>& buttonInfos() const { return mButtonInfos; }
    int giftRow() const { return mGiftRowID; }
    // Goes straight to the handler without touch input, so position, scrolling and visibility play
    // no part in a press.
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), widget(id)); }
    // A particle at rest that never fades, drawn with the first particle picture.
    void placeParticle(const Vector2& position, float size) {
        int index = -1;
        mParticles->addParticle(0.5f, position, 0.0f, Vector2(size, size), index);
    }
};

// For a 768 x 432 screen: one template row from the title (top 20) to the text button
// (bottom 180), so rows stand 1.05 x 160 = 168 apart; the list's anchor at y 10.
std::string hubLayout(const std::string& leaveOut = "") {
    const char* const widgets[] = {
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 30 30\" size=\"0 0 40 40\"/>",
        "<Widget type=\"WT_LABEL\" id=\"1020\" pos=\"0 0 384 216\" size=\"0 0 768 432\"/>",
        "<Widget type=\"WT_LABEL\" id=\"1021\" pos=\"0 0 384 216\" size=\"0 0 768 432\"/>",
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"3600\" pos=\"0 0 740 30\" size=\"0 0 40 40\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2900\" pos=\"0 0 384 40\" size=\"0 0 200 40\"/>",
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"2000\" pos=\"0 0 200 100\" size=\"0 0 100 80\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2800\" pos=\"0 0 200 100\" size=\"0 0 110 90\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2100\" pos=\"0 0 500 100\" size=\"0 0 300 100\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2200\" pos=\"0 0 500 70\" size=\"0 0 280 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2300\" pos=\"0 0 500 100\" size=\"0 0 280 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2400\" pos=\"0 0 480 130\" size=\"0 0 60 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2500\" pos=\"0 0 440 130\" size=\"0 0 20 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2600\" pos=\"0 0 600 130\" size=\"0 0 60 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"2700\" pos=\"0 0 560 130\" size=\"0 0 20 20\"/>",
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"3000\" pos=\"0 0 384 160\" size=\"0 0 120 40\"/>",
        "<Widget type=\"WT_PUSH_BUTTON\" id=\"3300\" pos=\"0 0 300 160\" size=\"0 0 30 30\"/>",
        "<Widget type=\"WT_LABEL\" id=\"3400\" pos=\"0 0 384 160\" size=\"0 0 30 30\"/>",
        "<Widget type=\"WT_GROUP\" id=\"100\" pos=\"0 0 384 216\" size=\"0 0 768 432\"/>",
        "<Widget type=\"WT_LABEL\" id=\"102\" pos=\"0 0 384 10\" size=\"0 0 10 10\"/>",
        "<Widget type=\"WT_LABEL\" id=\"1030\" pos=\"0 0 384 10\" size=\"0 0 200 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"1031\" pos=\"0 0 384 10\" size=\"0 0 20 20\"/>",
        "<Widget type=\"WT_LABEL\" id=\"1032\" pos=\"0 0 384 10\" size=\"0 0 20 20\"/>",
    };
    std::string text = "<Widgets texturePath=\"/Textures/\">";
    for (const char* widget : widgets) {
        // The search includes the closing quote, so leaving out 102 would drop the anchor but keep
        // 1020 and 1021, which start with the same digits.
        if (leaveOut.empty() || std::string(widget).find("id=\"" + leaveOut + "\"") == std::string::npos) {
            text += widget;
        }
    }
    return text + "</Widgets>";
}

// Column order ID, Storyline, TitleTexture, MainTexture, TextColor, TextLine1, TextLine2,
// DuckCharacter, ItemCharacter, DuckSQL1, DuckSQL2, ItemSQL1, ItemSQL2, TextButton, AlertText.
std::string hubRow(const std::string& values) {
    // The values are pasted in as they are: a caller has to give all fifteen in column order and
    // put the quotes around texts itself. A text must not hold a single quote of its own.
    return "INSERT INTO HubInfo (ID, Storyline, TitleTexture, MainTexture, TextColor, TextLine1, TextLine2, "
           "DuckCharacter, ItemCharacter, DuckSQL1, DuckSQL2, ItemSQL1, ItemSQL2, TextButton, AlertText) VALUES (" +
           values + ");";
}

// Three storylines and the sibling game's row: the first row has everything, the second
// neither title nor item line, the third only its picture and button.
const std::string kFourRows =
    hubRow("1, 0, 'title.png', 'pic1', '10 20 30', 'LINE_A', 'LINE_B', 'D', 'I', '', '', "
           "'SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1', 'SELECT COUNT(*) FROM CollectibleInfo', "
           "'PLAY', 'NEWS_1'") +
    hubRow("2, 1, '', 'pic2', '1 2 3', 'LINE_A', 'LINE_B', 'D', 'I', '', '', "
           "'SELECT COUNT(*) FROM CollectibleInfo WHERE 0', '', 'PLAY', ''") +
    hubRow("3, 3, 'title.png', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''") +
    hubRow("85, -1, 'title.png', 'pic85', '255 255 255', '', 'LINE_B', '', '', '', '', '', '', 'GIFT', ''") +
    "INSERT INTO CollectibleInfo (ID, Unlocked, Basename) VALUES (1, 1, 'a'), (2, 0, 'b'), (3, 1, 'c');"
    "INSERT INTO LevelPackInfo (ID, PackName, HasPlayed, Storyline, FB_AlbumName) VALUES "
    "(1, 'LP_ONE', 1, 0, 'album_one'), (2, 'LP_B', 1, 1, '');";

// One star in the first storyline's pack is what separates a player who has started from a new
// one: added to kFourRows, it changes which screen the first storyline opens.
const char* const kOneStar = "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars) VALUES (1, 'one', "
                             "'/Levels/one', 'LP_ONE', 1);";

class HubTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        KDRTest::registerKnownFonts(dir);
        // Twice as wide as high.
        VorlaneTest::makeTestTexture(dir, "Textures/title", VorlaneTest::filledImage(8, 4, 0, 255, 0, 255));
        // The full layout is the default; a test that needs another one writes over it before it
        // opens the hub.
        dir.write("Data/SN_Hub.xml", hubLayout());
        loadTexts("LINE_A\tFirst line\tA\t\nLINE_B\tSecond line\tB\t\nPLAY\tPlay\tP\t\nNEWS_1\tNews\tN\t\n"
                  "WHATS_NEW\tNew!\tN\t\nGIFT_APP\tGive\tG\t\nARE_YOU_SURE_BASIC\tSure?\tS\t\n");
        mLoader = makeMemberCallback(this, &HubTest::load);
        ScreenManager::addScreenLoader(mLoader, 10);
        flow.place(3);
        // The current storyline is a global that decides where the list opens, so a value left by
        // an earlier test would move it.
        GameSettings::currentStoryline = 0;
    }

    void TearDown() override {
        // The screens are destroyed before their loader, fonts and database go away; the base
        // class comes last.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        FontManager::getInstancePtr()->removeAllFonts();
        GameSettings::currentStoryline = 0;
        PlayerDatabaseTest::TearDown();
    }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        // Supplies the probe for screen 28 and null for other names, so the screens the hub leads
        // to are not built here.
        request->result = request->screenName == 28 ? new HubProbe() : nullptr;
    }

    HubProbe& openHub(const PropertyList& properties = PropertyList()) {
        ScreenManager::pushScreen(28, properties);
        ScreenManager::commitScreenChanges();
        // The update applies the push, and with it the list is built. Clearing the records
        // afterwards leaves a test with only what it causes itself.
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.opened.clear();
        flow.messages.clear();
        return *static_cast<HubProbe*>(ScreenManager::peekTop());
    }

    // The screens opened once the press has played out.
    std::vector<OpenedScreen> afterPress(HubProbe& hub, int id) {
        hub.press(id);
        flow.settle();
        // Holds everything opened since openHub cleared the list, not just the result of this
        // press; two presses on the same hub add up.
        return flow.opened;
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
};

bool inGroup(const Widget_Group& group, const Widget* widget) {
    for (const auto& member : group.getWidgets()) {
        // Compares pointers, so a different widget with the same id would not count as a member.
        if (member.widget == widget) {
            return true;
        }
    }
    return false;
}

TEST_F(HubTest, FourRowsBuildTheirCopiesIntoTheScrolledGroup) {
    open(kFourRows + kOneStar);
    HubProbe& hub = openHub();
    // Each id is a template plus a row: 2385 is the second text line, 2300, for row 85. The
    // entries marked false follow from the columns: row 2 has no title (2902) and no news (3302),
    // row 3 has no text lines (2203, 2303), and row 85 has only its second one (2285).
    const struct {
        int id;
        bool made;
    } copies[] = {
        {2901, true},  {2001, true},  {2801, true},  {2101, true},  {2201, true},  {2301, true},  {2401, true},
        {2501, true},  {2601, true},  {2701, true},  {3001, true},  {3301, true},  {3401, false}, {2902, false},
        {2202, true},  {2402, true},  {2602, false}, {2702, false}, {3302, false}, {2903, true},  {2203, false},
        {2303, false}, {2403, false}, {3003, true},  {2985, true},  {2285, false}, {2385, true},  {3085, true},
    };
    auto* group = dynamic_cast<Widget_Group*>(hub.widget(100));
    ASSERT_NE(group, nullptr);
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.id);
        Widget* widget = hub.widget(copy.id);
        // Checked in both directions: a copy that should not exist fails the test just as an
        // absent one does. The null ones are then skipped, before anything is read from them.
        ASSERT_EQ(widget != nullptr, copy.made);
        if (!widget) {
            continue;
        }
        EXPECT_TRUE(inGroup(*group, widget));
        EXPECT_TRUE(widget->isVisible());
    }
    // Rows by the order the table gives: 1, 2, 3, 85 at 0, 1, 2 and 3 row heights.
    const float templateY = hub.widget(3000)->getWorldPosition().y;
    const int rowIds[] = {1, 2, 3, 85};
    for (int index = 0; index < 4; ++index) {
        // The place comes from the position in the table and not from the ID: row 85 is fourth and
        // stands 3 x 168 = 504 below the template, not 85 rows down.
        EXPECT_NEAR(hub.widget(3000 + rowIds[index])->getWorldPosition().y - templateY, 168.0f * index, 1e-3);
    }
    // The templates serve only as patterns and must not show through beside their copies.
    for (int id : {2900, 2000, 2800, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 3000, 3300, 3400}) {
        EXPECT_FALSE(hub.widget(id)->isVisible()) << id;
    }
    // Title at its texture's proportions: 40 high, so 80 wide.
    EXPECT_NEAR(hub.widget(2901)->getSize().x, 80.0f, 1e-3);
    EXPECT_EQ(hub.label(2201)->getTextDisplayColor(), Color(10, 20, 30, 255));
    // Row 1 gives no duck statements of its own, so this 1/3 is not read from its columns. The
    // item count below is: two of the three collectibles are unlocked.
    EXPECT_EQ(hub.label(2401)->getText(), "1/3");
    EXPECT_EQ(hub.label(2601)->getText(), "2/3");
    EXPECT_EQ(hub.button(3001)->getDisplayText(), "Play");
    // From the anchor (10) to the last button's bottom (180 + 3 x 168) and half the way from
    // the anchor to the picture below that.
    EXPECT_NEAR(group->getBaseSize().y, 684.0f + 45.0f - 10.0f, 1e-3);
    EXPECT_TRUE(inGroup(*group, hub.widget(102)));
    // Widget 101 is not in the layout; the hub makes the scrolling list itself and hands it the
    // layout's group 100.
    auto* list = dynamic_cast<Widget_ScrollableGroup*>(hub.widget(101));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getGroup(), group);
    EXPECT_EQ(hub.giftRow(), 85);
    EXPECT_EQ(hub.buttonInfos().size(), 4u);
    EXPECT_EQ(hub.buttonInfos().at(1).alertTextKey, "NEWS_1");
    // Rows that stand for no storyline carry -1; they are neither locked nor entered like the
    // others.
    EXPECT_EQ(hub.buttonInfos().at(85).storyline, -1);
}

// Row IDs above 100 would put copies past the scrolled range, over the bonus button's id.
TEST_F(HubTest, RowIdsOutsideTheListsRangeAreRefused) {
    // The two refused rows come first and the allowed one last, so the test also shows that a
    // refused row does not stop the ones after it. 100 is the upper limit and still counts as
    // inside.
    open(hubRow("101, 0, '', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''") +
         hubRow("-1, 0, '', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''") +
         hubRow("100, 0, '', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''"));
    VorlaneTest::LogCapture log;
    HubProbe& hub = openHub();
    EXPECT_TRUE(log.contains("row ID 101 lies outside 0 to 100"));
    EXPECT_TRUE(log.contains("row ID -1 lies outside"));
    EXPECT_EQ(hub.widget(3101), nullptr);
    // Row -1 would have put its button at 3000 - 1 = 2999, among the ids of the template before
    // it.
    EXPECT_EQ(hub.widget(2999), nullptr);
    ASSERT_NE(hub.widget(3100), nullptr);
    // The refused rows take up no space: row 100 is the first one built and stands at the
    // template's own height.
    EXPECT_NEAR(hub.widget(3100)->getWorldPosition().y, hub.widget(3000)->getWorldPosition().y, 1e-3);
    EXPECT_EQ(hub.buttonInfos().size(), 1u);
}

TEST_F(HubTest, ALayoutWithoutAListWidgetBuildsNoList) {
    // One template of the rows, the group, one of the list's own labels and the lock: leaving out
    // any one of these four stops the whole list, not just the part that uses it.
    for (const char* missing : {"2700", "100", "1031", "3400"}) {
        SCOPED_TRACE(missing);
        dir.write("Data/SN_Hub.xml", hubLayout(missing));
        open(kFourRows);
        VorlaneTest::LogCapture log;
        HubProbe& hub = openHub();
        EXPECT_TRUE(log.contains("no list is built"));
        EXPECT_EQ(hub.widget(3001), nullptr);
        EXPECT_EQ(hub.widget(101), nullptr);
        // Even without a list the back key has to work. It also returns the stack to 3, where the
        // next round starts.
        hub.backKeyPressed();
        flow.settle();
        EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
        flow.opened.clear();
    }
}

// A new player's other storylines are greyed and locked; their pictures still enter.
TEST_F(HubTest, ANewPlayersOtherStorylinesAreLocked) {
    open(kFourRows);
    HubProbe& hub = openHub();
    Widget_PushButton* locked = hub.button(3002);
    // The picture is dimmed to half grey and the text to half-transparent black. Row 1 keeps the
    // template's colour, as the check further down shows.
    EXPECT_EQ(locked->getTextureColor(), Color(128, 128, 128, 255));
    EXPECT_EQ(locked->getTextDisplayColor(), Color(0, 0, 0, 128));
    // The lock appears on rows 2 and 3, whose storylines are 1 and 3. Row 1 has storyline 0 and
    // row 85 has -1, and neither gets one.
    ASSERT_NE(hub.widget(3402), nullptr);
    ASSERT_NE(hub.widget(3403), nullptr);
    EXPECT_EQ(hub.widget(3401), nullptr);
    EXPECT_EQ(hub.widget(3485), nullptr);
    EXPECT_EQ(hub.button(3001)->getTextureColor(), hub.button(3000)->getTextureColor());

    auto* list = static_cast<Widget_ScrollableGroup*>(hub.widget(101));
    // A press on the locked text button opens nothing and leaves the storyline alone; the list
    // moves instead.
    EXPECT_TRUE(afterPress(hub, 3002).empty());
    EXPECT_TRUE(list->isAnimating());
    EXPECT_EQ(GameSettings::currentStoryline, 0);

    // The same row's picture button, 2002, does enter: it sets storyline 1 and opens screen 4.
    EXPECT_EQ(afterPress(hub, 2002), (std::vector<OpenedScreen>{{4, {}}}));
    EXPECT_EQ(GameSettings::currentStoryline, 1);
}

TEST_F(HubTest, TheFirstStorylineStartsWithItsFirstPackForANewPlayer) {
    const struct {
        const char* stars;
        std::vector<OpenedScreen> opened;
        std::vector<SentMessage> albumMessages;
    } cases[] = {
        {"", {{2, {}}}, {{93, {"LevelPackID=s:album_one"}}}},
        {kOneStar, {{4, {}}}, {}},
    };
    // The database is opened afresh in each round, which also brings back the news that entering
    // the row has cleared.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.stars);
        open(kFourRows + item.stars);
        HubProbe& hub = openHub();
        EXPECT_EQ(afterPress(hub, 3001), item.opened);
        std::vector<SentMessage> album;
        for (const SentMessage& message : flow.messages) {
            // Other messages go out on the same press, so those with id 93 are picked out and
            // compared alone.
            if (message.id == 93) {
                album.push_back(message);
            }
        }
        EXPECT_EQ(album, item.albumMessages);
        EXPECT_EQ(GameSettings::currentLevelPackFacebookName, item.albumMessages.empty() ? "" : "album_one");
        // Entering clears the row's news.
        EXPECT_EQ(KDRTest::firstColumn("SELECT AlertText FROM HubInfo WHERE ID = 1"),
                  std::vector<std::string>{""});
        // The album name is a global. Left as it is, it would make the second case, which expects
        // none, see the first one's.
        GameSettings::currentLevelPackFacebookName = "";
        flow.place(3);
    }
}

// The badge shows the row's news; the next build has no badge once the row was entered.
TEST_F(HubTest, TheBadgeOpensTheNewsDialogue) {
    open(kFourRows + kOneStar);
    HubProbe& hub = openHub();
    // The badge is the copy of 3300 for row 1. Its dialogue has the ID 18, unlike the gift's
    // question, which has 5.
    EXPECT_EQ(afterPress(hub, 3301), (std::vector<OpenedScreen>{
                                         {12, {"Body=s:News", "DialogueType=i:0", "Header=s:New!", "ID=i:18"}}}));
    EXPECT_EQ(flow.messages.front(),
              (SentMessage{11, {"Event=s:MiscEvent", "ScreenName=s:Screen_Hub", "WhatsNewAlertID=i:1"}}));

    flow.place(3);
    // Opening the news does not use it up: the badge is there again on a rebuilt hub. It goes only
    // after the row has been entered through its picture.
    HubProbe& again = openHub();
    ASSERT_NE(again.widget(3301), nullptr);
    afterPress(again, 2001);
    flow.place(3);
    EXPECT_EQ(openHub().widget(3301), nullptr);
}

TEST_F(HubTest, TheGiftAndSiblingGameRowsAskBeforeActing) {
    open(kFourRows);
    HubProbe& hub = openHub();
    // The press only opens the question. The dialogue's ID, 5, is what ties a later answer to this
    // row.
    EXPECT_EQ(afterPress(hub, 3085),
              (std::vector<OpenedScreen>{
                  {12, {"Body=s:Sure?", "DialogueType=i:1", "Header=s:Give", "ID=i:5"}}}));

    Message yes(MC_GAME, 12);
    yes.mProperties.setValueForKey("ID", Property(5));
    flow.messages.clear();
    // The result 1 marks the answer as taken. The gift itself is two messages: the event 11 and
    // then the request 30 with the URL number.
    EXPECT_EQ(hub.messageRx(yes), 1);
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{11, {"Event=s:MiscEvent", "GiftApp=i:1"}},
                                                        {30, {"URLName=i:2"}}}));
    Message otherDialogue(MC_GAME, 13);
    otherDialogue.mProperties.setValueForKey("ID", Property(7));
    // Set to 3 so that a change would show; a handler that touched the storyline before looking at
    // the message's id would alter it.
    GameSettings::currentStoryline = 3;
    // Returning 0 leaves the message to its real receiver: once because the dialogue's ID is 7,
    // once because the hub does not know message 77.
    EXPECT_EQ(hub.messageRx(otherDialogue), 0);
    EXPECT_EQ(hub.messageRx(Message(MC_GAME, 77)), 0);
    // Messages for others leave the storyline as it was.
    EXPECT_EQ(GameSettings::currentStoryline, 3);

    // Without the gift on its button, the sibling game's row asks the platform instead.
    open(hubRow("85, -1, '', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''") +
         hubRow("86, -1, '', '', '255 255 255', '', '', '', '', '', '', '', '', 'PLAY', ''"));
    flow.place(3);
    HubProbe& sibling = openHub();
    // Row 85 asks with message 48 from both its picture and its button. Row 86 has the same values
    // but sends nothing, so the row's ID decides and not the storyline -1.
    for (int id : {2085, 3085, 3086}) {
        SCOPED_TRACE(id);
        flow.messages.clear();
        EXPECT_TRUE(afterPress(sibling, id).empty());
        EXPECT_EQ(flow.messages, (id == 3086 ? std::vector<SentMessage>{} : std::vector<SentMessage>{{48, {}}}));
    }
}

TEST_F(HubTest, TheSiblingGameCheckAnswersLeadToTheTransitionOrTheDemo) {
    // Message 49 leads to the transition only with exists at 1; a 0 or an answer without the key
    // leads to the demo. For 109 only the value 1 counts as passed, so 2 goes to the demo as well.
    const struct {
        unsigned int id;
        const char* key;
        int value;
        OpenedScreen opened;
    } cases[] = {
        {49, "exists", 1, {31, {"UnloadCharacters=i:1"}}},
        {49, "exists", 0, {30, {}}},
        {49, "", 0, {30, {}}},
        {109, "sizeCheckPassed", 1, {31, {"UnloadCharacters=i:1"}}},
        {109, "sizeCheckPassed", 2, {30, {}}},
    };
    open(kFourRows);
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.id << " " << item.key << " " << item.value);
        HubProbe& hub = openHub();
        Message answer(MC_GAME, item.id);
        // The case with the empty key sends the answer with no property at all.
        if (*item.key) {
            answer.mProperties.setValueForKey(item.key, Property(item.value));
        }
        // The answer is handed over without a request before it, and the hub still takes it and
        // acts on it.
        EXPECT_EQ(hub.messageRx(answer), 1);
        flow.settle();
        EXPECT_EQ(flow.opened, std::vector<OpenedScreen>{item.opened});
        // The opened screen replaces the hub and the menu below it, so the stack has to be set up
        // again for the next case.
        EXPECT_EQ(flow.stack(), std::vector<unsigned int>{item.opened.name});
        flow.place(3);
    }
}

// A statement that writes, or a second one after it, is never run: the count shows as a
// statement without a row.
TEST_F(HubTest, CountStatementsThatAreNotOneReadAreRefused) {
    // These are refused for different reasons: the first writes, the second has a write behind a
    // harmless read, the third is two reads, and the last is not a complete statement.
    const char* const refused[] = {
        "UPDATE CollectibleInfo SET Unlocked = 1",
        "SELECT 5; UPDATE CollectibleInfo SET Unlocked = 1",
        "SELECT 5; SELECT 6",
        "SELECT 5 FROM",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        // The refused text goes in as the first statement of both the duck and the item count,
        // with a valid second one each. It is pasted between single quotes, so it may not contain
        // any.
        open(hubRow(std::string("1, 0, '', '', '255 255 255', '', '', 'D', 'I', '") + sql + "', 'SELECT 9', '" +
                    sql + "', 'SELECT 9', 'PLAY', ''") +
             "INSERT INTO CollectibleInfo (ID, Unlocked, Basename) VALUES (1, 0, 'a');");
        VorlaneTest::LogCapture log;
        HubProbe& hub = openHub();
        EXPECT_TRUE(log.contains("row 1")) << "refusal logged";
        ASSERT_NE(hub.label(2401), nullptr);
        // The duck label stays with its first number blank, but the item label is not made at all
        // when its first count gives no row.
        EXPECT_EQ(hub.label(2401)->getText(), "/9");
        EXPECT_EQ(hub.widget(2601), nullptr);
        // Still 0, so neither UPDATE was carried out, the one behind the semicolon included.
        EXPECT_EQ(KDRTest::firstColumn("SELECT Unlocked FROM CollectibleInfo"), std::vector<std::string>{"0"});
        flow.place(3);
    }
    // The counterpart: a trailing space, or a semicolon followed by blanks, still makes one
    // statement, so 4/9 is shown.
    open(hubRow("1, 0, '', '', '255 255 255', '', '', 'D', 'I', 'SELECT 4 ', 'SELECT 9;  ', 'SELECT 2', "
                "'SELECT 3', 'PLAY', ''"));
    HubProbe& hub = openHub();
    EXPECT_EQ(hub.label(2401)->getText(), "4/9");
    EXPECT_EQ(hub.label(2601)->getText(), "2/3");
}

// The list opens at its top, or at the storyline last entered, and glides to a storyline
// it was asked for.
TEST_F(HubTest, TheListOpensAtTheCurrentStorylineAndGlidesToTheOneAskedFor) {
    open(kFourRows + kOneStar);
    // No row has storyline 2, so both as the current and as the requested one it leaves the list
    // at its top. Storyline 3 moves it: at once when it is the current one, with a glide when it
    // is asked for.
    const struct {
        int current;
        int focus;
        bool atTop;
        bool glides;
    } cases[] = {{0, 0, true, false}, {0, 2, true, false}, {3, 0, false, false}, {2, 0, true, false},
                 {0, 3, false, true}};
    Vector2 top;
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.current << " " << item.focus);
        GameSettings::currentStoryline = item.current;
        PropertyList properties;
        properties.setValueForKey("FocusOnStoryLine", Property(item.focus));
        HubProbe& hub = openHub(properties);
        auto* list = static_cast<Widget_ScrollableGroup*>(hub.widget(101));
        EXPECT_EQ(list->isAnimating(), item.glides);
        // The first case sets the mark the others are measured against, so it has to stay the one
        // that opens at the top. The address comparison works because item is a reference into the
        // array.
        if (&item == &cases[0]) {
            top = list->getOffset();
        }
        // Read after a single frame: a glide has already left the top by then, though it is still
        // running.
        EXPECT_EQ(list->getOffset() == top, item.atTop);
        flow.place(3);
    }
}

TEST_F(HubTest, BackGoesToTheMainMenuOnce) {
    open(kFourRows);
    HubProbe& hub = openHub();
    hub.backKeyPressed();
    // The second request arrives before the first has played out. Only one screen 3 may be opened,
    // whether the way out was the back key or button 0.
    hub.press(0);
    flow.settle();
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{{3, {}}}));
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
}

// The particles go between the widget layers up to 2 and those from 3.
class HubDrawTest : public HubTest {
protected:
    void SetUp() override {
        // Comes first, because the base writes the full layout and sets 768 x 432; both are
        // replaced below.
        HubTest::SetUp();
        // Only the layers matter here, so the list's templates are left out.
        dir.write("Data/SN_Hub.xml",
                  "<Widgets texturePath=\"/Textures/\">"
                  "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 32 32\" size=\"0 0 64 64\" "
                  "texBGName=\"red.png\" layer=\"0\"/>"
                  "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 56 32\" size=\"0 0 16 64\" "
                  "texBGName=\"green.png\" layer=\"3\"/>"
                  "</Widgets>");
        // Held while the test draws with them.
        textures = {
            VorlaneTest::makeTestTexture(dir, "Textures/red", VorlaneTest::filledImage(4, 4, 200, 40, 40, 255)),
            VorlaneTest::makeTestTexture(dir, "Textures/green", VorlaneTest::filledImage(4, 4, 40, 200, 40, 255)),
            VorlaneTest::makeTestTexture(dir, "Textures/KDR_UI_particle",
                                         VorlaneTest::filledImage(4, 4, 40, 40, 200, 255))};
        fetchOESEntryPoints();
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDisable(GL_DEPTH_TEST);
        GraphicsGL::getState() = GraphicsGL::State();
        // The hub draws with the blending the screen before it left.
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GraphicsGL::setViewport(0, 0, 64, 64);
        // Matches the viewport, so a widget at position 56 lies at pixel 56. It has to be set
        // before the hub is opened.
        ScreenCoord::setScreenResolution(Vector2(64.0f, 64.0f));
    }

    void TearDown() override {
        // The held pointers are dropped before the cache is cleared, so no texture is kept alive
        // by this test.
        textures.clear();
        // The cache keeps the tinted pictures under names later tests give their own pictures.
        TextureManager::getManager()->clearCache();
        HubTest::TearDown();
    }

    static void clear() {
        // White is in none of the three pictures, so a pixel that is still white was not drawn on.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static TestSupport::HeadlessGLContext::Pixel at(int x, int y) {
        return TestSupport::HeadlessGLContext::forProcess(1, 64, 64).pixel(x, y);
    }

    std::vector<SharedPtr<Texture> > textures;
};

TEST_F(HubDrawTest, ParticlesDrawAboveTheBackgroundAndBelowTheUpperLayers) {
    open("");
    HubProbe& hub = openHub();
    // Covers x from 8 to 24, where only the red background lies. The next one is centred on the
    // green label, which covers 48 to 64, and must disappear behind it.
    hub.placeParticle(Vector2(16.0f, 32.0f), 16.0f);
    hub.placeParticle(Vector2(56.0f, 32.0f), 16.0f);
    const TestSupport::HeadlessGLContext::Pixel white = {255, 255, 255, 255};
    const TestSupport::HeadlessGLContext::Pixel red = {200, 40, 40, 255};
    const TestSupport::HeadlessGLContext::Pixel green = {40, 200, 40, 255};
    const TestSupport::HeadlessGLContext::Pixel blue = {40, 40, 200, 255};
    clear();
    // Pass 0 draws nothing at this spot, neither background nor particle; the layers and the
    // particles belong to pass 1.
    hub.draw(0);
    EXPECT_EQ(at(16, 32), white);
    clear();
    hub.draw(1);
    EXPECT_EQ(at(16, 32), blue);
    EXPECT_EQ(at(56, 32), green);
    // No particle reaches x 32 and the green label starts at 48, so the plain background shows
    // here.
    EXPECT_EQ(at(32, 32), red);
}

}  // namespace
