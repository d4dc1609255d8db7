#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/BroadcastManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "Text/FontManager.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_WorldSelect;

namespace Cascadoria {

// The screen's members as the arrival and the tests see them.
struct WorldSelectTestAccess {
    static int moveToPack(const Screen_WorldSelect& s) { return s.mMoveToPack; }
    static int leadingSpecialCount(const Screen_WorldSelect& s) { return s.mLeadingSpecialCount; }
    static int animPackId(const Screen_WorldSelect& s) { return s.mAnimPackID; }
    static bool packJustUnlocked(const Screen_WorldSelect& s) { return s.mPackJustUnlocked; }
    static bool inputBlocked(const Screen_WorldSelect& s) { return s.mInputBlocked; }
    static float animTimer(const Screen_WorldSelect& s) { return s.mAnimTimer; }
    static int animState(const Screen_WorldSelect& s) { return s.mAnimState; }
    static const std::vector<std::string>& packNames(const Screen_WorldSelect& s) { return s.mPackNames; }
    static const std::vector<bool>& packUnlocked(const Screen_WorldSelect& s) { return s.mPackUnlocked; }
    static const std::vector<int>& starsNeeded(const Screen_WorldSelect& s) { return s.mPackStarsNeeded; }
    static size_t rowCount(const Screen_WorldSelect& s) { return s.mRowTypes.size(); }
    static int minPackId(const Screen_WorldSelect& s) { return s.mMinPackID; }
    static int maxPackId(const Screen_WorldSelect& s) { return s.mMaxPackID; }
    static int calendarPackId(const Screen_WorldSelect& s) { return s.mCalendarPackID; }
    static Sprite* calendarSprite(const Screen_WorldSelect& s) { return s.mCalendarSprite.get(); }
    static bool picksRevealed(const Screen_WorldSelect& s) { return s.mPicksRevealed; }
    static bool secondStorylineReveal(const Screen_WorldSelect& s) { return s.mBartleTeaserReveal; }
    static bool calendarPromoOpen(const Screen_WorldSelect& s) { return s.mCalendarPromoOpen; }
    static bool newBadgeShown(const Screen_WorldSelect& s) { return s.mNewBadgeShown; }
    static int storyStarCount(const Screen_WorldSelect& s) { return s.mStoryStarCount; }
    static Color packLockColor(const Screen_WorldSelect& s) { return s.mPackLockColor; }
    static float jiggleTimer(const Screen_WorldSelect& s) { return s.mJiggleTimer; }
    static float musicFadeTimer(const Screen_WorldSelect& s) { return s.mMusicFadeTimer; }
    static std::vector<int> specialIds(const Screen_WorldSelect& s) {
        return {s.mBartleTeaserID, s.mMerchCalloutID, s.mComingSoonID, s.mGiftAppID,
                s.mCalendarPromoID, s.mTobblePackID,  s.mGorbinPackID, s.mBartleTeaserRow};
    }
    static Vector2 packButtonSize(const Screen_WorldSelect& s) { return s.mPackButtonSize; }
    static Vector2 specialButtonSize(const Screen_WorldSelect& s) { return s.mSpecialButtonSize; }
    static Widget* widget(const Screen_WorldSelect& s, int id) { return s._widget(id); }
};

}  // namespace Cascadoria

using Access = Cascadoria::WorldSelectTestAccess;

namespace {

// Templates at known places around the set's centre (640, 360), the set, its slider, the
// star total and the navigation buttons.
const char* const kLayout =
    "<Widgets>\n"
    "  <Widget type=\"WT_SCROLLABLE_SET\" id=\"1005\" pos=\"0 0 640 360\" size=\"0 0 1280 400\" layer=\"0\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 -320 -20\" size=\"0 0 200 200\" layer=\"2\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"101\" pos=\"0 0 -320 120\" size=\"0 0 220 40\" textColorRGB=\"10 20 30\""
    " layer=\"6\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"201\" pos=\"0 0 -350 40\" size=\"0 0 40 40\" texBGName=\"/Textures/star.png\""
    " layer=\"5\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"301\" pos=\"0 0 -300 40\" size=\"0 0 80 40\" textColorRGB=\"200 100 50\""
    " layer=\"7\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"401\" pos=\"0 0 -320 -60\" size=\"0 0 80 60\" layer=\"5\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"501\" pos=\"0 0 -320 -10\" size=\"0 0 100 80\" layer=\"4\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"601\" pos=\"0 0 -320 -20\" size=\"0 0 325 300\""
    " texBGName=\"/Textures/frame.png\" layer=\"3\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"701\" pos=\"0 0 -320 -20\" size=\"0 0 160 120\" layer=\"5\"/>\n"
    "  <Widget type=\"WT_SLIDER\" id=\"1200\" pos=\"0 0 640 600\" size=\"0 0 600 40\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_LABEL\" id=\"1003\" pos=\"0 0 1100 60\" size=\"0 0 200 60\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0 0 80 650\" size=\"0 0 100 80\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1004\" pos=\"0 0 800 650\" size=\"0 0 100 80\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1006\" pos=\"0 0 920 650\" size=\"0 0 100 80\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1100\" pos=\"0 0 1040 650\" size=\"0 0 100 80\" layer=\"6\"/>\n"
    "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1101\" pos=\"0 0 1160 650\" size=\"0 0 100 80\" layer=\"6\"/>\n"
    "</Widgets>\n";

// One LevelPackInfo row of a fixture.
std::string pack(int id, const std::string& name, int unlocked, int starsRequired, int packType, int storyline = 0,
                 const std::string& extra = "") {
    return "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, StarsRequired, PackType, Storyline, PackIcon, "
           "LockColor, FB_AlbumName" +
           std::string(extra.empty() ? "" : ", StartDate") + ") VALUES (" + std::to_string(id) + ", '" + name +
           "', " + std::to_string(unlocked) + ", " + std::to_string(starsRequired) + ", " +
           std::to_string(packType) + ", " + std::to_string(storyline) + ", 'icon_" + name + "', '" +
           std::to_string(id * 10) + " 20 30 255', 'album " + name + "'" + (extra.empty() ? "" : ", '" + extra + "'") +
           ");\n";
}

// Levels of a pack: stars and times played for each.
std::string levels(const std::string& packName, const std::vector<int>& stars, int timesPlayed = 0) {
    std::string sql;
    for (size_t i = 0; i < stars.size(); ++i) {
        sql += "INSERT INTO LevelInfo (Name, Filename, PackName, Stars, TimesPlayed) VALUES ('" + packName + "_" +
               std::to_string(i) + "', '/Levels/" + packName + "_" + std::to_string(i) + "', '" + packName + "', " +
               std::to_string(stars[i]) + ", " + std::to_string(timesPlayed) + ");\n";
    }
    return sql;
}

std::string playerEvent(const std::string& name, int value) {
    return "INSERT INTO PlayerData (EventName, EventValue) VALUES ('" + name + "', " + std::to_string(value) + ");\n";
}

std::string textureName(const SharedPtr<Texture>& texture) { return texture ? texture->getFileName() : ""; }

class WorldSelectTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        resetGameState();
        for (const char* name : {"SN_WorldSelect", "SN_WorldSelect_Bartle", "SN_WorldSelect_Lost",
                                 "SN_WorldSelect_Mystery"}) {
            dir.write(std::string("Data/") + name + ".xml", kLayout);
        }
        dir.write("Curves/one_to_one_bounce_fade.xml",
                  "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                  "<PostLoop>Constant</PostLoop><Keys>0 1 0 0 Linear 0.5 2 0 0 Linear 1 1.2 0 0 Linear</Keys>"
                  "</Asset></XnaContent>");
        // Letters 10 wide, lines 20 high.
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        fontPage = VorlaneTest::makeTestTexture(dir, "Fonts/known_0",
                                                VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        FontManager* fonts = FontManager::getInstancePtr();
        fonts->setImageBasePath(dir.path() + "/Fonts/");
        fonts->addFont("normal", dir.file("Fonts/known.fnt"));
        fonts->addFont("outlined", dir.file("Fonts/known.fnt"));
        ASSERT_NE(fonts->getFont("outlined"), nullptr);
        loadTexts("COMING_SOON\tSoon\tSoon\t\nLP_ONE\tFirst\tFirst\t\nLP_TWO\tThe second pack\tSecond\t\n");
        flow.reset(new KDRTest::FlowRecorder());
    }

    void TearDown() override {
        screen.reset();
        flow.reset();
        FontManager::getInstancePtr()->removeAllFonts();
        fontPage = SharedPtr<Texture>();
        delete CurveManager::getManager();
        resetGameState();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    static void resetGameState() {
        GameSettings::currentStoryline = 0;
        GameSettings::lastStoryline = 0;
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelPackName = "";
        GameSettings::currentLevelIsBonus = false;
        GameSettings::promotionSuffix = "";
        GameSettings::musicOn = false;
    }

    // A screen made and entered as the stack does it.
    Screen_WorldSelect& enter(const PropertyList& inputs = PropertyList()) {
        screen.reset(new Screen_WorldSelect());
        screen->loadPropertyList(inputs);
        screen->enter();
        return *screen;
    }

    Widget* widget(int id) const { return Access::widget(*screen, id); }
    Widget_Label* label(int id) const { return dynamic_cast<Widget_Label*>(widget(id)); }
    Widget_PushButton* button(int id) const { return dynamic_cast<Widget_PushButton*>(widget(id)); }

    int packEvents() const {
        int count = 0;
        for (const KDRTest::SentMessage& message : flow->messages) {
            for (const std::string& property : message.properties) {
                count += message.id == 11 && property == "Event=s:PackEvent";
            }
        }
        return count;
    }

    static int intColumn(const std::string& sql) {
        std::vector<std::string> values = KDRTest::firstColumn(sql);
        return values.empty() ? -100 : std::stoi(values[0]);
    }

    SharedPtr<Texture> fontPage;
    std::unique_ptr<KDRTest::FlowRecorder> flow;
    std::unique_ptr<Screen_WorldSelect> screen;
};

// Storyline 0 with an open pack, a locked one, a coming-soon pack, a hidden one, a row of
// another storyline and a pack whose levels are missing.
TEST_F(WorldSelectTest, EachRowOfTheStorylineGetsATileWithItsLockAndStars) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 9, 0) + pack(3, "LP_SOON", 0, 50, 3) +
         pack(4, "LP_HIDDEN", 1, 0, 0) + "UPDATE LevelPackInfo SET Hidden = 1 WHERE ID = 4;\n" +
         pack(5, "LP_EMPTY", 1, 20, 0) + pack(11, "LP_OTHER", 1, 0, 0, 1) + levels("LP_ONE", {1, 2}) +
         levels("LP_TWO", {0}) + levels("LP_EMPTY", {}) + levels("LP_OTHER", {3}));
    Screen_WorldSelect& s = enter();

    EXPECT_EQ(Access::packNames(s), (std::vector<std::string>{"LP_ONE", "LP_TWO", "LP_SOON", "LP_EMPTY"}));
    EXPECT_EQ(Access::packUnlocked(s), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Access::starsNeeded(s), (std::vector<int>{0, 6, 47, 17}));
    EXPECT_EQ(Access::minPackId(s), 1);
    EXPECT_EQ(Access::maxPackId(s), 5);
    EXPECT_EQ(Access::rowCount(s), 4u);
    EXPECT_EQ(GameSettings::currentLevelPackIndex, 0);

    for (int id : {1, 2, 3, 5}) {
        SCOPED_TRACE(id);
        ASSERT_NE(button(id), nullptr);
        EXPECT_NE(widget(id + 1901), nullptr);
        EXPECT_NE(label(id + 101), nullptr);
        EXPECT_NE(label(id + 601), nullptr);
    }
    EXPECT_EQ(widget(4), nullptr);
    EXPECT_EQ(widget(11), nullptr);

    // The open pack shows its icon and no lock.
    EXPECT_EQ(textureName(button(1)->getTexture()), "/Textures/icon_LP_ONE.png");
    EXPECT_EQ(widget(1 + 401), nullptr);
    // The locked pack: tinted drifting water at 0.96 of the tile, lock pieces and the stars missing.
    EXPECT_EQ(textureName(button(2)->getTexture()), "/Textures/lock_gray_rodur.png");
    EXPECT_EQ(button(2)->getTextureColor(), Color(20, 20, 30, 255));
    EXPECT_FLOAT_EQ(button(2)->getBaseSize().x, 192.0f);
    ASSERT_NE(label(2 + 201), nullptr);
    EXPECT_EQ(label(2 + 201)->getText(), "X 6");
    EXPECT_EQ(label(2 + 201)->getTextDisplayColor(), Color(200, 100, 50, 255));
    EXPECT_EQ(label(2 + 201)->getLayer(), 5);
    EXPECT_EQ(label(2 + 301)->getLayer(), 7);
    EXPECT_EQ(textureName(label(2 + 301)->getBGTexture()), "/Textures/star.png");
    EXPECT_EQ(textureName(label(2 + 501)->getBGTexture()), "/Textures/Lock_button_body.png");
    EXPECT_EQ(textureName(label(2 + 401)->getBGTexture()), "/Textures/Lock_button_top.png");
    EXPECT_EQ(textureName(label(2 + 701)->getBGTexture()), "/Textures/icon_LP_TWO.png");
    EXPECT_FLOAT_EQ(label(2 + 701)->getBaseSize().x, 80.0f);
    EXPECT_EQ(widget(1122), nullptr);
    // A pack marked open without levels is shown locked.
    EXPECT_EQ(textureName(button(5)->getTexture()), "/Textures/lock_gray_rodur.png");
    // The coming-soon pack: the dark vignette with its caption, star pieces hidden, water on top.
    EXPECT_EQ(textureName(button(3)->getTexture()), "/Textures/dialogue_vinette_dark.png");
    EXPECT_FALSE(label(3 + 201)->isVisible());
    EXPECT_FALSE(label(3 + 301)->isVisible());
    ASSERT_NE(label(-1), nullptr);
    EXPECT_EQ(label(-1)->getBGColorBlend(), Color(30, 20, 30, 255));
    EXPECT_EQ(label(-1)->getLayer(), 3);

    // Tiles a quarter of the screen apart from the set's centre.
    EXPECT_FLOAT_EQ(button(1)->getWorldPosition().x, 320.0f);
    EXPECT_FLOAT_EQ(button(2)->getWorldPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(button(5)->getWorldPosition().x, 1280.0f);
    EXPECT_FLOAT_EQ(button(1)->getWorldPosition().y, 340.0f);
    // Templates stay, hidden; four tiles keep the slider hidden; the star total.
    EXPECT_FALSE(widget(101)->isVisible());
    EXPECT_FALSE(widget(601)->isVisible());
    EXPECT_FALSE(widget(1200)->isVisible());
    EXPECT_EQ(label(1003)->getText(), std::to_string(GameSettings::getStarCount(CascadoriaConstants::SL_Tobble, true)) + "/9");
    EXPECT_EQ(Access::animState(s), 0);
    EXPECT_TRUE(button(1004)->getEnabled());
}

TEST_F(WorldSelectTest, TheSliderShowsFromSixTiles) {
    for (int rows : {5, 6}) {
        SCOPED_TRACE(rows);
        std::string sql;
        for (int id = 1; id <= rows; ++id) {
            sql += pack(id, "LP_" + std::to_string(id), 1, 0, 1);
        }
        open(sql);
        enter();
        EXPECT_EQ(widget(1200)->isVisible(), rows == 6);
    }
}

// A pack whose star threshold the player reached since the last visit opens with its lock
// animated: the overlay on the pack's icon and the unlock phase.
TEST_F(WorldSelectTest, APackOpenedByStarsIsTheArrivalWithItsUnlock) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 3, 0) + levels("LP_ONE", {3}, 1) + levels("LP_TWO", {0}));
    Screen_WorldSelect& s = enter();

    EXPECT_TRUE(Access::packJustUnlocked(s));
    EXPECT_EQ(Access::moveToPack(s), 1);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 2"), 1);
    EXPECT_EQ(packEvents(), 1);
    EXPECT_EQ(Access::animPackId(s), 2);
    EXPECT_EQ(Access::animState(s), 1);
    EXPECT_FLOAT_EQ(Access::animTimer(s), 2.25f);
    EXPECT_EQ(Access::packUnlocked(s), (std::vector<bool>{true, true}));
    EXPECT_EQ(Access::packLockColor(s), Color(20, 20, 30, 255));
    ASSERT_NE(label(1122), nullptr);
    EXPECT_EQ(label(1122)->getLayer(), 3);
    EXPECT_EQ(textureName(button(2)->getTexture()), "/Textures/icon_LP_TWO.png");
    EXPECT_NE(label(2 + 401), nullptr);
    for (int id : {0, 1004, 1006, 1100, 1101}) {
        EXPECT_FALSE(widget(id)->getEnabled()) << id;
    }
}

// A star requirement already met shows the pack open before it is written; as the arrival
// target it keeps its stored state.
TEST_F(WorldSelectTest, AMetRequirementShowsOpenExceptAtTheArrivalTarget) {
    const std::string rows = pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 10, 0) + levels("LP_ONE", {3, 3, 3, 3}) +
                             levels("LP_TWO", {0});
    for (int target : {-1, 1}) {
        SCOPED_TRACE(target);
        open(rows);
        PropertyList inputs;
        if (target != -1) {
            inputs.setValueForKey("MoveToPack", Property(target));
        }
        Screen_WorldSelect& s = enter(inputs);
        EXPECT_EQ(Access::starsNeeded(s), (std::vector<int>{0, 0}));
        // The unlock written by this visit opens the target again for the reveal.
        EXPECT_EQ(Access::packUnlocked(s)[1], true);
        EXPECT_TRUE(Access::packJustUnlocked(s));
    }
}

TEST_F(WorldSelectTest, TheMoveToPackInputSkipsTheLeadingSpecialRows) {
    const struct {
        int input;
        int expected;
    } cases[] = {{2, 4}, {0, 2}, {3, -1}, {-1, -1}, {-7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        open(pack(1, "GIFT_APP", 1, 0, 1) + pack(2, "MERCH_CALLOUT", 1, 0, 1) + pack(3, "LP_ONE", 1, 0, 0) +
             pack(4, "LP_TWO", 1, 0, 0) + pack(5, "LP_THREE", 1, 0, 0) + levels("LP_ONE", {1}) +
             levels("LP_TWO", {1}) + levels("LP_THREE", {1}));
        PropertyList inputs;
        inputs.setValueForKey("MoveToPack", Property(c.input));
        Screen_WorldSelect& s = enter(inputs);
        EXPECT_EQ(Access::leadingSpecialCount(s), 2);
        EXPECT_EQ(Access::moveToPack(s), c.expected);
        EXPECT_EQ(Access::animState(s), c.expected == -1 ? 0 : 5);
    }
}

TEST_F(WorldSelectTest, AStorylineWithoutRowsHasNoTiles) {
    open(pack(1, "LP_ONE", 1, 0, 0, 1));
    PropertyList inputs;
    inputs.setValueForKey("MoveToPack", Property(0));
    Screen_WorldSelect& s = enter(inputs);
    EXPECT_TRUE(Access::packNames(s).empty());
    EXPECT_EQ(Access::minPackId(s), 100);
    EXPECT_EQ(Access::maxPackId(s), 0);
    EXPECT_EQ(Access::leadingSpecialCount(s), 0);
    EXPECT_EQ(Access::moveToPack(s), -1);
    EXPECT_EQ(widget(1 + 1901), nullptr);
    EXPECT_FALSE(widget(1200)->isVisible());
}

// The current pack is the last one played in, moved on past a pack of 20 played levels.
TEST_F(WorldSelectTest, TheCurrentPackFollowsThePlayedLevels) {
    const struct {
        int storyline;
        int playedInFirst;
        int lastStoryline;
        int expected;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, -1}, {0, 19, 0, 0}, {0, 20, 0, 1}, {0, 20, 1, 0}, {1, 20, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storyline << " " << c.playedInFirst << " " << c.lastStoryline);
        std::vector<int> played(c.playedInFirst, 1);
        open(pack(1, "LP_ONE", 1, 0, 0, c.storyline) + pack(2, "LP_TWO", 1, 0, 0, c.storyline) +
             levels("LP_ONE", played, 1) + levels("LP_ONE", {0}) + levels("LP_TWO", {0}));
        resetGameState();
        GameSettings::currentStoryline = c.storyline;
        GameSettings::lastStoryline = c.lastStoryline;
        enter();
        EXPECT_EQ(GameSettings::currentLevelPackIndex, c.expected);
        EXPECT_EQ(GameSettings::currentLevelPackName, c.expected < 0 ? "" : c.expected == 0 ? "LP_ONE" : "LP_TWO");
    }
}

// Special rows are known by name wherever they stand; their tiles get their own looks.
TEST_F(WorldSelectTest, SpecialEntriesAppearByTheirRows) {
    open(pack(1, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + pack(2, "LP_ONE", 1, 0, 0) + pack(3, "GIFT_APP", 1, 0, 1) +
         pack(4, "MERCH_CALLOUT", 1, 0, 1) + pack(5, "CALENDAR_PROMO", 0, 0, 1) + pack(6, "MORE_COMING_SOON", 1, 0, 1) +
         pack(7, "LP_GORBIN", 1, 0, 1) + levels("LP_ONE", {1}) + playerEvent("NewBartleContent", 1));
    GameSettings::themeSuffix = "WINTER";
    Screen_WorldSelect& s = enter();
    GameSettings::themeSuffix = "";

    EXPECT_EQ(Access::specialIds(s), (std::vector<int>{1, 4, 6, 3, 5, -1, 7, 0}));
    EXPECT_EQ(Access::leadingSpecialCount(s), 1);
    EXPECT_EQ(Access::minPackId(s), 2);
    EXPECT_EQ(Access::maxPackId(s), 2);

    const Vector2 frame = Access::specialButtonSize(s);
    const struct {
        int id;
        Vector2 factor;
    } sized[] = {{3, Vector2(448.0f / 325.0f, 353.0f / 325.0f)},
                 {1, Vector2(392.0f / 325.0f, 392.0f / 325.0f)},
                 {4, Vector2(419.0f / 325.0f, 354.0f / 325.0f)}};
    for (const auto& entry : sized) {
        SCOPED_TRACE(entry.id);
        EXPECT_NEAR(button(entry.id)->getBaseSize().x, frame.x * entry.factor.x, 1e-3f);
        EXPECT_NEAR(button(entry.id)->getBaseSize().y, frame.y * entry.factor.y, 1e-3f);
        EXPECT_FALSE(label(entry.id + 601)->isVisible());
        EXPECT_EQ(label(entry.id + 101)->getTextDisplayColor(), Color(2, 70, 105, 255));
        EXPECT_EQ(label(entry.id + 101)->getLayer(), 13);
        EXPECT_EQ(widget(entry.id + 401), nullptr);
    }
    EXPECT_EQ(textureName(button(3)->getTexture()), "/Textures/icon_GIFT_APP_WINTER.png");
    // The locked calendar promotion: the frame's size, its icon, no lock and no name.
    EXPECT_FALSE(label(5 + 601)->isVisible());
    EXPECT_EQ(button(5)->getBaseSize(), frame);
    EXPECT_EQ(textureName(button(5)->getTexture()), "/Textures/icon_CALENDAR_PROMO.png");
    EXPECT_EQ(widget(5 + 401), nullptr);
    EXPECT_EQ(label(5 + 101)->getText(), "");
    EXPECT_FALSE(Access::calendarPromoOpen(s));
    // The teaser's new-content badge.
    EXPECT_TRUE(Access::newBadgeShown(s));
    ASSERT_NE(label(1123), nullptr);
    EXPECT_FLOAT_EQ(label(1123)->getLocalAngle(), -20.0f);
}

TEST_F(WorldSelectTest, AnOpenCalendarPromotionShowsItsPicture) {
    open(pack(1, "CALENDAR_PROMO", 1, 0, 1));
    Screen_WorldSelect& s = enter();
    EXPECT_TRUE(Access::calendarPromoOpen(s));
    EXPECT_EQ(textureName(button(1)->getTexture()), "/Textures/world_calendar_promo_3.png");
    EXPECT_NEAR(button(1)->getBaseSize().x, 325.0f * 1.3f, 1e-3f);
    EXPECT_NEAR(button(1)->getBaseSize().y, 300.0f * 337.0f / 300.0f, 1e-3f);
}

TEST_F(WorldSelectTest, OnlyTheSummerPackGetsThePromotionBanner) {
    open(pack(1, "LP_DAYS_OF_SUMMER", 1, 0, 0) + pack(2, "LP_ONE", 1, 0, 0) + levels("LP_DAYS_OF_SUMMER", {1}) +
         levels("LP_ONE", {1}));
    for (const char* suffix : {"", "VIZUVU_2012"}) {
        SCOPED_TRACE(suffix);
        GameSettings::promotionSuffix = suffix;
        Screen_WorldSelect& s = enter();
        Widget_Group* summer = dynamic_cast<Widget_Group*>(widget(1 + 1901));
        Widget_Group* other = dynamic_cast<Widget_Group*>(widget(2 + 1901));
        ASSERT_NE(summer, nullptr);
        ASSERT_NE(other, nullptr);
        const size_t banners = std::string(suffix).empty() ? 0 : 2;
        EXPECT_EQ(summer->getWidgets().size(), 3 + banners);
        EXPECT_EQ(other->getWidgets().size(), 3u);
        (void)s;
    }
}

// A dated pack past its start date opens on this visit, is written open and is presented.
TEST_F(WorldSelectTest, ADatedPackPastItsStartDateOpensAndIsTheArrival) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_DATED", 0, 0, 2, 0, "2012-12-25") +
         pack(3, "LP_FUTURE", 0, 0, 2, 0, "2999-01-01") + pack(4, "LP_UNDATED", 0, 0, 2) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = enter();

    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 2"), 1);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 3"), 0);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 4"), 0);
    EXPECT_EQ(Access::moveToPack(s), 1);
    EXPECT_EQ(Access::calendarPackId(s), 2);
    EXPECT_NE(Access::calendarSprite(s), nullptr);
    EXPECT_FALSE(button(2)->isVisible());
    // Not a level pack: the arrival has no dialogue, and the still locked dated row shows no number.
    EXPECT_EQ(Access::animState(s), 5);
    EXPECT_EQ(label(3 + 201)->getText(), "");
}

TEST_F(WorldSelectTest, OfTwoDatedPacksOpeningTogetherTheLaterPlays) {
    open(pack(1, "LP_DATED_A", 0, 0, 2, 0, "2012-12-25") + pack(2, "LP_DATED_B", 0, 0, 2, 0, "2013-01-01"));
    Screen_WorldSelect& s = enter();
    EXPECT_EQ(Access::calendarPackId(s), 2);
    EXPECT_EQ(Access::moveToPack(s), 1);
    EXPECT_TRUE(button(1)->isVisible());
    EXPECT_FALSE(button(2)->isVisible());
}

// Pieces of a tile take the 100 ids above its row's ID: rows outside 1 to 99 would take the
// back button's or the templates' ids.
TEST_F(WorldSelectTest, RowsOutsideTheTileIdsAreSkippedWithALog) {
    open(pack(0, "LP_ZERO", 1, 0, 0) + pack(1, "LP_ONE", 1, 0, 0) + pack(100, "LP_HUNDRED", 1, 0, 0) +
         levels("LP_ZERO", {1}) + levels("LP_ONE", {1}) + levels("LP_HUNDRED", {1}));
    VorlaneTest::LogCapture log;
    PropertyList inputs;
    inputs.setValueForKey("MoveToPack", Property(1));
    Screen_WorldSelect& s = enter(inputs);
    EXPECT_TRUE(log.contains("LP_ZERO"));
    EXPECT_TRUE(log.contains("LP_HUNDRED"));
    EXPECT_EQ(Access::packNames(s), std::vector<std::string>{"LP_ONE"});
    EXPECT_EQ(Access::moveToPack(s), -1);
    EXPECT_EQ(dynamic_cast<Widget_PushButton*>(widget(0)), button(0));
    EXPECT_EQ(widget(0)->getWidgetType(), WT_PUSH_BUTTON);
    EXPECT_EQ(widget(1901), nullptr);
    EXPECT_EQ(widget(2001), nullptr);
}

TEST_F(WorldSelectTest, MissingTemplatesAreLoggedAndNoTilesBuilt) {
    dir.write("Data/SN_WorldSelect.xml",
              "<Widgets><Widget type=\"WT_LABEL\" id=\"1003\" pos=\"0 0 10 10\" size=\"0 0 10 10\"/></Widgets>");
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {2}));
    VorlaneTest::LogCapture log;
    enter();
    EXPECT_TRUE(log.contains("template 1;"));
    EXPECT_TRUE(log.contains("scrollable set 1005"));
    EXPECT_EQ(widget(1), nullptr);
    EXPECT_EQ(label(1003)->getText(), std::to_string(GameSettings::getStarCount(CascadoriaConstants::SL_Tobble, true)) + "/3");
}

TEST_F(WorldSelectTest, ALayoutThatDoesNotParseBuildsNothing) {
    dir.write("Data/SN_WorldSelect.xml", "<NotWidgets/>");
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {2}));
    enter();
    EXPECT_EQ(widget(1 + 1901), nullptr);
}

TEST_F(WorldSelectTest, EachStorylineReadsItsOwnLayout) {
    const char* const layouts[] = {"SN_WorldSelect", "SN_WorldSelect_Bartle", "SN_WorldSelect_Lost",
                                   "SN_WorldSelect_Mystery", "SN_WorldSelect"};
    for (int storyline = 0; storyline <= 4; ++storyline) {
        SCOPED_TRACE(storyline);
        for (const char* name : layouts) {
            dir.write(std::string("Data/") + name + ".xml", "<Widgets/>");
        }
        dir.write(std::string("Data/") + layouts[storyline] + ".xml", kLayout);
        open("");
        GameSettings::currentStoryline = storyline;
        enter();
        EXPECT_NE(widget(1005), nullptr);
    }
}

// The picks pack appears once every mystery level has its star.
TEST_F(WorldSelectTest, ThePicksPackIsRevealedWhenTheMysteryStarsAreIn) {
    const struct {
        std::vector<int> mysteryStars;
        bool revealed;
    } cases[] = {{{1, 0}, false}, {{1, 1}, true}, {{}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revealed);
        open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TOBBLE_PICKS", 0, 0, 0) +
             "UPDATE LevelPackInfo SET Hidden = 1 WHERE ID = 2;\n" + pack(31, "LP_MYSTERY", 1, 0, 0, 3) +
             levels("LP_ONE", {1}) + levels("LP_TOBBLE_PICKS", {0}) + levels("LP_MYSTERY", c.mysteryStars));
        Screen_WorldSelect& s = enter();
        EXPECT_EQ(Access::picksRevealed(s), c.revealed);
        EXPECT_EQ(Access::inputBlocked(s), c.revealed);
        EXPECT_EQ(intColumn("SELECT Hidden FROM LevelPackInfo WHERE ID = 2"), c.revealed ? 0 : 1);
        EXPECT_EQ(widget(2) != nullptr, c.revealed);
        if (c.revealed) {
            EXPECT_EQ(Access::animPackId(s), 2);
            EXPECT_EQ(Access::moveToPack(s), 1);
            EXPECT_EQ(Access::animState(s), 1);
            EXPECT_FLOAT_EQ(Access::animTimer(s), 2.025f);
            EXPECT_EQ(button(2)->getTextureColor(), Color(0, 0, 0, 0));
            EXPECT_EQ(label(2 + 101)->getTextDisplayColor(), Color(0, 0, 0, 0));
        }
    }
}

TEST_F(WorldSelectTest, TheSecondStorylineIsRevealedOnceAboveThirtyStars) {
    for (int stars : {30, 31}) {
        SCOPED_TRACE(stars);
        std::vector<int> earned(stars / 3, 3);
        earned.push_back(stars % 3);
        open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + levels("LP_ONE", earned) +
             playerEvent("BartlePackShown", 0));
        Screen_WorldSelect& s = enter();
        EXPECT_EQ(Access::secondStorylineReveal(s), stars > 30);
        EXPECT_EQ(Access::moveToPack(s), stars > 30 ? 1 : -1);
        EXPECT_EQ(Access::animState(s), stars > 30 ? 4 : 0);
        EXPECT_EQ(intColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'BartlePackShown'"), 1);
        Screen_WorldSelect& again = enter();
        EXPECT_FALSE(Access::secondStorylineReveal(again));
    }
}

}  // namespace

namespace {

// The sibling game's demo leaves the sound system behind; the stored switches come back.
TEST_F(WorldSelectTest, ReturningFromTheDemoRestoresTheStoredSoundSwitches) {
    open("INSERT INTO Settings (Name, Value) VALUES ('AudioOn', 0), ('MusicOn', 1);\n");
    GameSettings::soundOn = true;
    SoundManager::getInstancePtr()->setSoundVolume(1.0f);
    SoundManager::getInstancePtr()->setMusicVolume(0.0f);
    PropertyList inputs;
    inputs.setValueForKey("ReturningFromGorbinDemo", Property(0));
    enter(inputs);
    EXPECT_FALSE(GameSettings::soundOn);
    EXPECT_TRUE(GameSettings::musicOn);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getMusicVolume(), 1.0f);
    GameSettings::soundOn = true;
}

}  // namespace
