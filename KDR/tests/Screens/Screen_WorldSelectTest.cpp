/*
 * Runs the world select screen against small player databases and checks its tiles, unlocks,
 * animated arrivals, navigation, music and drawing. A test builds SQL with pack, levels and
 * playerEvent, hands it to open and enters the screen: WorldSelectTest owns the screen and calls
 * enter, while WorldSelectFramesTest puts it on the real stack, steps it in seconds and has other
 * screens recorded in flow. The screen writes unlocks and shown events back to the database and
 * results to static GameSettings fields, so a case that needs a fresh start opens its rows again
 * or resets those fields.
 */
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"
#include "Support/FlowRecorder.h"
#include "Support/PlayerDatabaseFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableSet.h"
#include "Graphics/GUI/Widget_Slider.h"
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

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/ToneWav.h"
#include "koraopenapi/koraopenapi.h"
#include "Text/FontManager.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_WorldSelect;

namespace Cascadoria {

// The screen's members as the arrival and the tests see them.
struct WorldSelectTestAccess {
    // Indices and ids are different things here: mMoveToPack is a zero-based index into the tiles,
    // -1 for none, while mAnimPackID is the ID of a row. When the second of the rows 1 and 2 is
    // the arrival, they read 1 and 2.
    static int moveToPack(const Screen_WorldSelect& s) { return s.mMoveToPack; }
    static int leadingSpecialCount(const Screen_WorldSelect& s) { return s.mLeadingSpecialCount; }
    static int animPackId(const Screen_WorldSelect& s) { return s.mAnimPackID; }
    static bool packJustUnlocked(const Screen_WorldSelect& s) { return s.mPackJustUnlocked; }
    static bool inputBlocked(const Screen_WorldSelect& s) { return s.mInputBlocked; }
    // Seconds left in the current phase; it counts down, and landing exactly on 0 ends the phase
    // too.
    static float animTimer(const Screen_WorldSelect& s) { return s.mAnimTimer; }
    // As the tests show it, 0 is rest, 1 the wait before a reveal, 2 the lock turning, 3 a fade, 4
    // an arrival that can end in a dialogue and 5 an arrival without one.
    static int animState(const Screen_WorldSelect& s) { return s.mAnimState; }
    static const std::vector<std::string>& packNames(const Screen_WorldSelect& s) { return s.mPackNames; }
    static const std::vector<bool>& packUnlocked(const Screen_WorldSelect& s) { return s.mPackUnlocked; }
    static const std::vector<int>& starsNeeded(const Screen_WorldSelect& s) { return s.mPackStarsNeeded; }
    static size_t rowCount(const Screen_WorldSelect& s) { return s.mRowTypes.size(); }
    static int minPackId(const Screen_WorldSelect& s) { return s.mMinPackID; }
    static int maxPackId(const Screen_WorldSelect& s) { return s.mMaxPackID; }
    static int calendarPackId(const Screen_WorldSelect& s) { return s.mCalendarPackID; }
    // A borrowed pointer: the screen owns the sprite and drops it when the opening ends, so do not
    // keep it across frames.
    static Sprite* calendarSprite(const Screen_WorldSelect& s) { return s.mCalendarSprite.get(); }
    static bool picksRevealed(const Screen_WorldSelect& s) { return s.mPicksRevealed; }
    static bool secondStorylineReveal(const Screen_WorldSelect& s) { return s.mBartleTeaserReveal; }
    static bool calendarPromoOpen(const Screen_WorldSelect& s) { return s.mCalendarPromoOpen; }
    static bool newBadgeShown(const Screen_WorldSelect& s) { return s.mNewBadgeShown; }
    static int storyStarCount(const Screen_WorldSelect& s) { return s.mStoryStarCount; }
    static Color packLockColor(const Screen_WorldSelect& s) { return s.mPackLockColor; }
    static float jiggleTimer(const Screen_WorldSelect& s) { return s.mJiggleTimer; }
    static float musicFadeTimer(const Screen_WorldSelect& s) { return s.mMusicFadeTimer; }
    // The special-entries test compares this list position by position. The first seven are row
    // IDs, with -1 for a row that is absent; the last is the zero-based row index of the teaser. A
    // teaser with ID 1 in the first row therefore gives 1 at the front and 0 at the end.
    static std::vector<int> specialIds(const Screen_WorldSelect& s) {
        return {s.mBartleTeaserID,  s.mMerchCalloutID, s.mComingSoonID, s.mGiftAppID,
                s.mCalendarPromoID, s.mTobblePackID,   s.mGorbinPackID, s.mBartleTeaserRow};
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
const char* const kWorldSelectLayout =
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
    // The lock colour is built from the id, so pack 2 has 20 20 30 255 and a test can tell whose
    // colour it sees; the icon and the album come from the name in the same way. A non-empty extra
    // adds the StartDate column and its value together, which keeps both SQL lists equally long.
    // In these tests packType 0 is a level pack, 1 an entry that needs no levels, 2 a dated pack
    // and 3 a coming-soon one.
    return "INSERT INTO LevelPackInfo (ID, PackName, Unlocked, StarsRequired, PackType, Storyline, PackIcon, "
           "LockColor, FB_AlbumName" +
           std::string(extra.empty() ? "" : ", StartDate") + ") VALUES (" + std::to_string(id) + ", '" + name + "', " +
           std::to_string(unlocked) + ", " + std::to_string(starsRequired) + ", " + std::to_string(packType) + ", " +
           std::to_string(storyline) + ", 'icon_" + name + "', '" + std::to_string(id * 10) + " 20 30 255', 'album " +
           name + "'" + (extra.empty() ? "" : ", '" + extra + "'") + ");\n";
}

// Levels of a pack: stars and times played for each.
std::string levels(const std::string& packName, const std::vector<int>& stars, int timesPlayed = 0) {
    // Numbering starts at 0 in each call, so two star values for LP_ONE give LP_ONE_0 and
    // LP_ONE_1. An empty list gives no rows, which is how a test makes a pack without levels.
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

// An empty name for an absent texture makes a null pointer a plain mismatch in the comparison
// instead of a crash.
std::string textureName(const SharedPtr<Texture>& texture) { return texture ? texture->getFileName() : ""; }

class WorldSelectTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        // The context comes first: the extension lookup below and the textures made later need
        // one.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        // At this width the tile spacing, a quarter of the screen, is 1280 / 4 = 320.
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        resetGameState();
        // The screen's bounce curve must come from this test's folder, not from what an
        // earlier test registered under its name.
        delete CurveManager::getManager();
        for (const char* name :
             {"SN_WorldSelect", "SN_WorldSelect_Bartle", "SN_WorldSelect_Lost", "SN_WorldSelect_Mystery"}) {
            dir.write(std::string("Data/") + name + ".xml", kWorldSelectLayout);
        }
        // The curve rises from 1 to 2 at the middle and falls to 1.2 at the end, so a bounce test
        // can tell the middle from the end, and the end from a tile that never bounced.
        dir.write("Curves/one_to_one_bounce_fade.xml",
                  "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                  "<PostLoop>Constant</PostLoop><Keys>0 1 0 0 Linear 0.5 2 0 0 Linear 1 1.2 0 0 Linear</Keys>"
                  "</Asset></XnaContent>");
        // Letters 10 wide, lines 20 high.
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        // Held in a member for as long as the fonts are registered; TearDown releases it after
        // removing them.
        fontPage =
            VorlaneTest::makeTestTexture(dir, "Fonts/known_0", VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        FontManager* fonts = FontManager::getInstancePtr();
        fonts->setImageBasePath(dir.path() + "/Fonts/");
        fonts->addFont("normal", dir.file("Fonts/known.fnt"));
        fonts->addFont("outlined", dir.file("Fonts/known.fnt"));
        ASSERT_NE(fonts->getFont("outlined"), nullptr);
        loadTexts("COMING_SOON\tSoon\tSoon\t\nLP_ONE\tFirst\tFirst\t\nLP_TWO\tThe second pack of many levels\tSecond\t\nTWO_SHOWN\tPack two\tTwo\t\n");
        flow.reset(new KDRTest::FlowRecorder());
    }

    void TearDown() override {
        // The screen goes first, while the recorder, the fonts and the curve manager are still
        // there for it.
        screen.reset();
        flow.reset();
        FontManager::getInstancePtr()->removeAllFonts();
        fontPage = SharedPtr<Texture>();
        delete CurveManager::getManager();
        resetGameState();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    static void resetGameState() {
        // These fields are static and would carry one visit's results into the next test; -1 and
        // the empty name mean that no pack is current.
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
        // The new screen is constructed before reset destroys the old one, but its enter runs
        // after that. References returned by an earlier call are dead from here on.
        screen.reset(new Screen_WorldSelect());
        // Inputs first: enter takes no argument and settles the arrival, so MoveToPack has to be
        // there by then.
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
                // Adds 1 when both conditions hold, since a bool converts to 0 or 1.
                count += message.id == 11 && property == "Event=s:PackEvent";
            }
        }
        return count;
    }

    static int intColumn(const std::string& sql) {
        std::vector<std::string> values = KDRTest::firstColumn(sql);
        // -100 means that there was no row. No test expects it, so an absent row fails the
        // comparison.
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
    // Three stars are earned in this storyline, 1 + 2, so the needs are 9 - 3 = 6, 50 - 3 = 47 and
    // 20 - 3 = 17. The 3 stars of LP_OTHER belong to storyline 1 and do not count.
    EXPECT_EQ(Access::starsNeeded(s), (std::vector<int>{0, 6, 47, 17}));
    EXPECT_EQ(Access::minPackId(s), 1);
    EXPECT_EQ(Access::maxPackId(s), 5);
    EXPECT_EQ(Access::rowCount(s), 4u);
    EXPECT_EQ(GameSettings::currentLevelPackIndex, 0);

    // A tile's widgets take ids at fixed distances above its row ID: the button has the ID itself,
    // the name +101, the stars needed +201, the star beside them +301, the lock's top +401 and
    // body +501, the frame +601, the icon on a locked tile +701 and the group around them +1901.
    // Row 2 thus has its name at 103 and its group at 1903.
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
    // Pack 2's own lock colour, with 2 * 10 = 20 for red. The width checked next is 200 * 0.96 =
    // 192.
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
    // The icon on a lock has half the template's width, 160 / 2 = 80.
    EXPECT_FLOAT_EQ(label(2 + 701)->getBaseSize().x, 80.0f);
    // 1122 is the overlay of an unlock in progress, and nothing was unlocked on this visit.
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
    // The first tile keeps the template's offset from the set's centre, 640 - 320 = 320 across and
    // 360 - 20 = 340 down. The others follow 320 apart, so the fourth, ID 5, stands at 1280: the
    // place depends on the position among the rows, not on the ID.
    EXPECT_FLOAT_EQ(button(2)->getWorldPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(button(5)->getWorldPosition().x, 1280.0f);
    EXPECT_FLOAT_EQ(button(1)->getWorldPosition().y, 340.0f);
    // Templates stay, hidden; four tiles keep the slider hidden; the star total.
    EXPECT_FALSE(widget(101)->isVisible());
    EXPECT_FALSE(widget(601)->isVisible());
    EXPECT_FALSE(widget(1200)->isVisible());
    // Three stars of nine: this storyline has three levels, worth three stars each.
    EXPECT_EQ(label(1003)->getText(), "3/9");
    // Every pack name is drawn at the scale the longest one needed to fit.
    EXPECT_EQ(label(1 + 101)->getText(), "First");
    EXPECT_EQ(label(2 + 101)->getText(), "The second pack of many levels");
    // Below 1 because the long name did not fit its label at full size; the two checks after this
    // one hold the short names to the same scale.
    EXPECT_LT(label(2 + 101)->getTextScale(), 1.0f);
    EXPECT_FLOAT_EQ(label(1 + 101)->getTextScale(), label(2 + 101)->getTextScale());
    EXPECT_FLOAT_EQ(label(5 + 101)->getTextScale(), label(2 + 101)->getTextScale());
    EXPECT_EQ(Access::animState(s), 0);
    EXPECT_TRUE(button(1004)->getEnabled());
}

TEST_F(WorldSelectTest, ADisplayNameTakesThePlaceOfThePackName) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 1, 0, 0) + levels("LP_ONE", {1}) + levels("LP_TWO", {1}) +
         "UPDATE LevelPackInfo SET DisplayPackName = 'TWO_SHOWN' WHERE ID = 2;\n");
    enter();
    EXPECT_EQ(label(1 + 101)->getText(), "First");
    EXPECT_EQ(label(2 + 101)->getText(), "Pack two");
}

TEST_F(WorldSelectTest, TheSliderShowsFromSixTiles) {
    for (int rows : {5, 6}) {
        SCOPED_TRACE(rows);
        std::string sql;
        for (int id = 1; id <= rows; ++id) {
            // Type 1 rows need no levels, which leaves the number of tiles as the one difference
            // between the runs.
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
    // LP_TWO needs 3 stars and LP_ONE has 3, so this visit opens it. The write to the database,
    // the single PackEvent and the animated arrival all follow from that.
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 3, 0) + levels("LP_ONE", {3}, 1) + levels("LP_TWO", {0}));
    Screen_WorldSelect& s = enter();

    EXPECT_TRUE(Access::packJustUnlocked(s));
    EXPECT_EQ(Access::moveToPack(s), 1);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 2"), 1);
    EXPECT_EQ(packEvents(), 1);
    EXPECT_EQ(Access::animPackId(s), 2);
    // The arrival starts in the wait. The button already has the open pack's icon by then, while
    // the lock pieces are still there to be animated away.
    EXPECT_EQ(Access::animState(s), 1);
    EXPECT_FLOAT_EQ(Access::animTimer(s), 2.25f);
    EXPECT_EQ(Access::packUnlocked(s), (std::vector<bool>{true, true}));
    EXPECT_EQ(Access::packLockColor(s), Color(20, 20, 30, 255));
    ASSERT_NE(label(1122), nullptr);
    EXPECT_EQ(label(1122)->getLayer(), 3);
    EXPECT_EQ(textureName(button(2)->getTexture()), "/Textures/icon_LP_TWO.png");
    EXPECT_NE(label(2 + 401), nullptr);
    // The back and navigation buttons stay off until the unlock has played; the frame tests check
    // that they come back.
    for (int id : {0, 1004, 1006, 1100, 1101}) {
        EXPECT_FALSE(widget(id)->getEnabled()) << id;
    }
}

// A star requirement already met shows the pack open before it is written; as the arrival
// target it keeps its stored state.
TEST_F(WorldSelectTest, AMetRequirementShowsOpenExceptAtTheArrivalTarget) {
    const std::string rows = pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 10, 0) + levels("LP_ONE", {3, 3, 3, 3}) +
                             levels("LP_TWO", {0});
    // LP_ONE gives 12 stars against the 10 needed, and the need is held at 0 rather than -2. A
    // visit stores the unlock, so the rows are opened afresh for the second target.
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
    // Two special rows lead, so the input counts from the third tile: 2 becomes 2 + 2 = 4, the
    // last of the five, and 0 becomes 2. Input 3 would be tile 5, past the end, and gives -1, as
    // the negative inputs do. Without a target the screen starts at rest, in state 0.
    const struct {
        int input;
        int expected;
    } cases[] = {{2, 4}, {0, 2}, {3, -1}, {-1, -1}, {-7, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        open(pack(1, "GIFT_APP", 1, 0, 1) + pack(2, "MERCH_CALLOUT", 1, 0, 1) + pack(3, "LP_ONE", 1, 0, 0) +
             pack(4, "LP_TWO", 1, 0, 0) + pack(5, "LP_THREE", 1, 0, 0) + levels("LP_ONE", {1}) + levels("LP_TWO", {1}) +
             levels("LP_THREE", {1}));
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
    // The input would name the first tile, but there is none, so the target falls to -1.
    inputs.setValueForKey("MoveToPack", Property(0));
    Screen_WorldSelect& s = enter(inputs);
    EXPECT_TRUE(Access::packNames(s).empty());
    // With no pack the bounds stay crossed, 100 above 0, so no ID lies between them.
    EXPECT_EQ(Access::minPackId(s), 100);
    EXPECT_EQ(Access::maxPackId(s), 0);
    EXPECT_EQ(Access::leadingSpecialCount(s), 0);
    EXPECT_EQ(Access::moveToPack(s), -1);
    EXPECT_EQ(widget(1 + 1901), nullptr);
    EXPECT_FALSE(widget(1200)->isVisible());
}

// The current pack is the last one played in, moved on past a pack of 20 played levels.
TEST_F(WorldSelectTest, TheCurrentPackFollowsThePlayedLevels) {
    // With nothing played, storyline 0 starts at its first pack and storyline 1 at none, -1.
    // Nineteen played levels keep the first pack and twenty move on to the second, provided
    // lastStoryline is the storyline shown: with 0, 20 and 1 the index stays 0.
    const struct {
        int storyline;
        int playedInFirst;
        int lastStoryline;
        int expected;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, -1}, {0, 19, 0, 0}, {0, 20, 0, 1}, {0, 20, 1, 0}, {1, 20, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storyline << " " << c.playedInFirst << " " << c.lastStoryline);
        std::vector<int> played(c.playedInFirst, 1);
        // The extra level with no plays keeps the number of played ones at exactly playedInFirst.
        open(pack(1, "LP_ONE", 1, 0, 0, c.storyline) + pack(2, "LP_TWO", 1, 0, 0, c.storyline) +
             levels("LP_ONE", played, 1) + levels("LP_ONE", {0}) + levels("LP_TWO", {0}));
        // enter leaves its index and name in the static fields, so the previous case's result has
        // to be cleared first.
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
    // Set back right after enter, because resetGameState does not touch the suffix. With it set,
    // the gift tile takes icon_GIFT_APP_WINTER instead of the plain icon.
    GameSettings::themeSuffix = "WINTER";
    Screen_WorldSelect& s = enter();
    GameSettings::themeSuffix = "";

    // The -1 belongs to mTobblePackID, whose row is absent here; the final 0 is the teaser's row
    // index.
    EXPECT_EQ(Access::specialIds(s), (std::vector<int>{1, 4, 6, 3, 5, -1, 7, 0}));
    // One special row stands before the first level pack. LP_ONE is the one level pack, so both
    // bounds below are its ID, 2.
    EXPECT_EQ(Access::leadingSpecialCount(s), 1);
    EXPECT_EQ(Access::minPackId(s), 2);
    EXPECT_EQ(Access::maxPackId(s), 2);

    const Vector2 frame = Access::specialButtonSize(s);
    // The factors apply to the frame's size, with 325 as the divisor in both axes: the gift tile
    // is 448 / 325 = 1.378 times as wide and 353 / 325 = 1.086 times as high as the frame.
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
    // The badge comes from NewBartleContent being 1 in PlayerData, and it is turned by 20 degrees.
    ASSERT_NE(label(1123), nullptr);
    EXPECT_FLOAT_EQ(label(1123)->getLocalAngle(), -20.0f);
}

TEST_F(WorldSelectTest, AnOpenCalendarPromotionShowsItsPicture) {
    open(pack(1, "CALENDAR_PROMO", 1, 0, 1));
    Screen_WorldSelect& s = enter();
    EXPECT_TRUE(Access::calendarPromoOpen(s));
    EXPECT_EQ(textureName(button(1)->getTexture()), "/Textures/world_calendar_promo_3.png");
    // Both sizes start from the 325 by 300 frame template: 325 * 1.3 = 422.5 wide and 300 * 337 /
    // 300 = 337 high.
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
        // An open tile's group holds three widgets and the banner adds two, so the summer tile has
        // five when a suffix is set, while the other pack stays at three.
        const size_t banners = std::string(suffix).empty() ? 0 : 2;
        EXPECT_EQ(summer->getWidgets().size(), 3 + banners);
        EXPECT_EQ(other->getWidgets().size(), 3u);
        (void)s;
    }
}

// A dated pack past its start date opens on this visit, is written open and is presented.
TEST_F(WorldSelectTest, ADatedPackPastItsStartDateOpensAndIsTheArrival) {
    // LP_DATED's day in 2012 has passed, LP_FUTURE's in 2999 has not, and LP_UNDATED has no date
    // at all, which keeps it locked.
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_DATED", 0, 0, 2, 0, "2012-12-25") +
         pack(3, "LP_FUTURE", 0, 0, 2, 0, "2999-01-01") + pack(4, "LP_UNDATED", 0, 0, 2) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = enter();

    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 2"), 1);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 3"), 0);
    EXPECT_EQ(intColumn("SELECT Unlocked FROM LevelPackInfo WHERE ID = 4"), 0);
    EXPECT_EQ(Access::moveToPack(s), 1);
    EXPECT_EQ(Access::calendarPackId(s), 2);
    EXPECT_NE(Access::calendarSprite(s), nullptr);
    // Hidden because the sprite takes its place until the opening has played.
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
    // One pack gets the opening: the first is shown at once, while the second stays hidden behind
    // its sprite.
    EXPECT_TRUE(button(1)->isVisible());
    EXPECT_FALSE(button(2)->isVisible());
}

// Pieces of a tile take the 100 ids above its row's ID: rows outside 1 to 99 would take the
// back button's or the templates' ids.
TEST_F(WorldSelectTest, RowsOutsideTheTileIdsAreSkippedWithALog) {
    // Row 0 would take id 0 for its button and the template's 101 for its name; row 100 would take
    // 100 + 101 = 201, the star-count template. With 99 as the highest row the name ends at 99 +
    // 101 = 200, just below it.
    open(pack(0, "LP_ZERO", 1, 0, 0) + pack(1, "LP_ONE", 1, 0, 0) + pack(100, "LP_HUNDRED", 1, 0, 0) +
         levels("LP_ZERO", {1}) + levels("LP_ONE", {1}) + levels("LP_HUNDRED", {1}));
    VorlaneTest::LogCapture log;
    PropertyList inputs;
    inputs.setValueForKey("MoveToPack", Property(1));
    Screen_WorldSelect& s = enter(inputs);
    EXPECT_TRUE(log.contains("LP_ZERO"));
    EXPECT_TRUE(log.contains("LP_HUNDRED"));
    EXPECT_EQ(Access::packNames(s), std::vector<std::string>{"LP_ONE"});
    // One tile is left, so the requested index 1 is past the end.
    EXPECT_EQ(Access::moveToPack(s), -1);
    EXPECT_EQ(dynamic_cast<Widget_PushButton*>(widget(0)), button(0));
    // Id 0 is still the layout's back button; 1901 and 2001, checked next, would be the groups of
    // rows 0 and 100.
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
    // The star total does not depend on the tiles, so it is still filled in: 2 of the 3 stars of
    // one level.
    EXPECT_EQ(label(1003)->getText(), "2/3");
}

TEST_F(WorldSelectTest, ALayoutThatDoesNotParseBuildsNothing) {
    // Well-formed XML with the wrong root element, so no widget comes from it.
    dir.write("Data/SN_WorldSelect.xml", "<NotWidgets/>");
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {2}));
    enter();
    EXPECT_EQ(widget(1 + 1901), nullptr);
}

TEST_F(WorldSelectTest, EachStorylineReadsItsOwnLayout) {
    // Storyline 4 has no layout of its own and reads the first one. The files are emptied in each
    // run before one gets the full layout, so finding the set 1005 shows which file was read.
    const char* const layouts[] = {"SN_WorldSelect", "SN_WorldSelect_Bartle", "SN_WorldSelect_Lost",
                                   "SN_WorldSelect_Mystery", "SN_WorldSelect"};
    for (int storyline = 0; storyline <= 4; ++storyline) {
        SCOPED_TRACE(storyline);
        for (const char* name : layouts) {
            dir.write(std::string("Data/") + name + ".xml", "<Widgets/>");
        }
        dir.write(std::string("Data/") + layouts[storyline] + ".xml", kWorldSelectLayout);
        open("");
        GameSettings::currentStoryline = storyline;
        enter();
        EXPECT_NE(widget(1005), nullptr);
    }
}

// The picks pack appears once every mystery level has its star.
TEST_F(WorldSelectTest, ThePicksPackIsRevealedWhenTheMysteryStarsAreIn) {
    // A mystery storyline without levels has none that lacks a star, so the empty list counts as
    // complete.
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
            // This wait is 2.025 s, shorter than the 2.25 s of a star unlock. The tile is fully
            // transparent, picture and name, until its fade begins.
            EXPECT_FLOAT_EQ(Access::animTimer(s), 2.025f);
            EXPECT_EQ(button(2)->getTextureColor(), Color(0, 0, 0, 0));
            EXPECT_EQ(label(2 + 101)->getTextDisplayColor(), Color(0, 0, 0, 0));
        }
    }
}

TEST_F(WorldSelectTest, TheSecondStorylineIsRevealedOnceAboveThirtyStars) {
    for (int stars : {30, 31}) {
        SCOPED_TRACE(stars);
        // Spreads the total over levels: 30 gives ten levels of 3 and one of 0, 31 gives ten of 3
        // and one of 1. Thirty is not enough, since the reveal needs more than 30.
        std::vector<int> earned(stars / 3, 3);
        earned.push_back(stars % 3);
        open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + levels("LP_ONE", earned) +
             playerEvent("BartlePackShown", 0));
        Screen_WorldSelect& s = enter();
        EXPECT_EQ(Access::secondStorylineReveal(s), stars > 30);
        EXPECT_EQ(Access::moveToPack(s), stars > 30 ? 1 : -1);
        EXPECT_EQ(Access::animState(s), stars > 30 ? 4 : 0);
        EXPECT_EQ(intColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'BartlePackShown'"), 1);
        // A second visit to the same database finds BartlePackShown at 1 and does not reveal
        // again. s must not be used after this call.
        Screen_WorldSelect& again = enter();
        EXPECT_FALSE(Access::secondStorylineReveal(again));
    }
}

}  // namespace

namespace {

// The sibling game's demo leaves the sound system behind; the stored switches come back.
TEST_F(WorldSelectTest, ReturningFromTheDemoRestoresTheStoredSoundSwitches) {
    open("INSERT INTO Settings (Name, Value) VALUES ('AudioOn', 0), ('MusicOn', 1);\n");
    // Sound starts on and music off, both opposite to their stored rows, so a screen that left
    // them alone would fail the checks.
    GameSettings::soundOn = true;
    SoundManager::getInstancePtr()->setSoundVolume(1.0f);
    SoundManager::getInstancePtr()->setMusicVolume(0.0f);
    PropertyList inputs;
    // The key's presence is what counts; its value here is 0 and the switches are still restored.
    inputs.setValueForKey("ReturningFromGorbinDemo", Property(0));
    enter(inputs);
    EXPECT_FALSE(GameSettings::soundOn);
    EXPECT_TRUE(GameSettings::musicOn);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::getInstancePtr()->getMusicVolume(), 1.0f);
    // Put back by hand, since resetGameState does not cover soundOn.
    GameSettings::soundOn = true;
}

}  // namespace

namespace {

// Tab-separated rows of a key and its texts. The %d entries serve as number formats, and
// DO_NOT_OPEN is a date format: 2012-12-25 comes out as 25 December 2012.
const char* const kArrivalTexts =
    "PACK_LOCKED_HEADER\tLocked\tLocked\t\n"
    "PACK_LOCKED_BODY\tYou need %d more stars\tStars %d\t\n"
    "NICE_VORUZOD\tNice\tNice\t\n"
    "NICE_VORUZOD_BODY\t%d new levels\t%d\t\n"
    "BARTLE_REVEAL_TITLE\tA new friend\tFriend\t\n"
    "BARTLE_REVEAL_BODY\tPlay his story\tStory\t\n"
    "GIFT_APP\tA gift\tGift\t\n"
    "ARE_YOU_SURE_BASIC\tSure?\tSure?\t\n"
    "DO_NOT_OPEN\tOpens %d %B %Y\tOpens\t\n"
    "LOADING\tLoading\tLoading\t\n";

// The screen animated frame by frame on the real stack: world select comes from the game's
// factory, every other screen is recorded.
class WorldSelectFramesTest : public WorldSelectTest {
protected:
    void SetUp() override {
        WorldSelectTest::SetUp();
        loadTexts(std::string("COMING_SOON\tSoon\tSoon\t\n") + kArrivalTexts);
        // The callback points at this fixture, so TearDown has to remove it again before the
        // fixture is gone.
        mFactory = makeMemberCallback(this, &WorldSelectFramesTest::_worldSelectOnly);
        ScreenManager::addScreenLoader(mFactory, 0);
    }

    void TearDown() override {
        // The screens go first, while the factory, the recorder and the fonts still exist; the
        // base TearDown clears those last two afterwards.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mFactory);
        WorldSelectTest::TearDown();
    }

    // World select on the stack, entered, as the only screen.
    Screen_WorldSelect& place(const PropertyList& inputs = PropertyList()) {
        ScreenManager::pushScreen(Cascadoria::ST_WorldSelect, inputs);
        ScreenManager::commitScreenChanges();
        // A step of zero seconds applies the push without using up any timer, so a test counts its
        // seconds from the very start of the arrival.
        ScreenManager::update(0.0f);
        // What entering opened and sent is dropped, so later checks see the test's own actions.
        flow->opened.clear();
        flow->messages.clear();
        return *static_cast<Screen_WorldSelect*>(ScreenManager::getScreenWithName(Cascadoria::ST_WorldSelect));
    }

    // Frames of the stack, each of dt seconds.
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            ScreenManager::update(dt);
        }
    }

    Screen_WorldSelect& top() const {
        // Looked up on each call, because a storyline switch replaces the screen with another of
        // the same name.
        return *static_cast<Screen_WorldSelect*>(ScreenManager::getScreenWithName(Cascadoria::ST_WorldSelect));
    }

    Widget* widgetOnTop(int id) const { return Access::widget(top(), id); }

    std::vector<unsigned int> openedIds() const {
        std::vector<unsigned int> ids;
        for (const KDRTest::OpenedScreen& screen : flow->opened) {
            ids.push_back(screen.name);
        }
        return ids;
    }

    // A tap at a point of the screen in pixels, over two frames.
    static void tap(Vector2 pixels) {
        // The touch functions take fractions of the screen, not pixels. Down and up get a frame
        // each, so a tap also moves the animations on by 0.04 s.
        const Vector2 fraction = pixels / ScreenCoord::getScreenResolution();
        ScreenManager::touchDown(0, fraction);
        ScreenManager::update(0.02f);
        ScreenManager::touchUp(0, fraction);
        ScreenManager::update(0.02f);
    }

    // The calendar sprite's file: an "Open" of two frames at 4 per second.
    void writeCalendarSprite() {
        // Two frames at 4 per second last 0.5 s and play once. The second image has the offset 3
        // -2, which is where the tile ends up when the opening is over. The page texture is held
        // in a member so that it lives on after this call.
        calendarPage =
            VorlaneTest::makeTestTexture(dir, "Textures/calendar", VorlaneTest::filledImage(32, 16, 200, 40, 40, 255));
        const std::string atlas =
            dir.write("Textures/calendar.imagelist",
                      "<?xml version=\"1.0\"?>\n<ImageList file=\"" + dir.file("Textures/calendar.png") +
                          "\" imgSize=\"32 16\" textureBasePath=\"cal/\">\n"
                          "  <Image name=\"c0.png\" rect=\"0 0 16 16\" offset=\"0 0\"/>\n"
                          "  <Image name=\"c1.png\" rect=\"16 0 16 16\" offset=\"3 -2\"/>\n</ImageList>\n");
        dir.write("Sprites/world_calendar_promo.sprite",
                  "<?xml version=\"1.0\"?>\n<Sprite>\n<Animation name=\"Open\" playbackMode=\"once\" fps=\"4\" "
                  "loopCount=\"0\" textureBasePath=\"cal/\" atlas=\"" +
                      atlas + "\">\n  <Frame name=\"c0.png\"/>\n  <Frame name=\"c1.png\"/>\n</Animation>\n</Sprite>\n");
    }

    bool sent(unsigned int id, const std::vector<std::string>& properties) const {
        for (const KDRTest::SentMessage& message : flow->messages) {
            // The whole property list has to match, so an extra property fails too; the
            // expectations list them in the order of their key names.
            if (message.id == id && message.properties == properties) {
                return true;
            }
        }
        return false;
    }

    SharedPtr<Texture> calendarPage;

private:
    // Only world select from the factory: the screens it opens are recorded, also once they
    // exist.
    void _worldSelectOnly(void* data) {
        if (static_cast<ScreenLoaderParameters*>(data)->screenName == Cascadoria::ST_WorldSelect) {
            mLoader.screenFromName(data);
        }
    }

    Cascadoria::ScreenLoader mLoader;
    CallbackPtr mFactory;
};

TEST_F(WorldSelectFramesTest, APackOpenedByStarsLosesItsLockAfterTheDelay) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 3, 0) + levels("LP_ONE", {3}, 1) + levels("LP_TWO", {0}));
    Screen_WorldSelect& s = place();
    ASSERT_EQ(Access::animState(s), 1);

    // 2.2 of the 2.25 s leave the wait 0.05 s short. The next 0.1 s ends it and starts the turn
    // from its beginning, without carrying over the excess 0.05 s.
    frames(1, 2.2f);
    EXPECT_EQ(Access::animState(s), 1);
    // The delay runs out: the unlock sound, then the lock top turns over 0.5 s.
    frames(1, 0.1f);
    EXPECT_EQ(Access::animState(s), 2);
    frames(1, 0.25f);
    // The top turns by 80 degrees over the 0.5 s: half way it stands at 40, and after 0.45 s at 80
    // * 0.9 = 72.
    EXPECT_NEAR(widgetOnTop(2 + 401)->getRotation(), 40.0f, 0.5f);
    frames(1, 0.2f);
    EXPECT_NEAR(widgetOnTop(2 + 401)->getRotation(), 72.0f, 0.5f);
    EXPECT_FALSE(widgetOnTop(0)->getEnabled());
    // Then the lock fades out over 1 s.
    frames(1, 0.1f);
    EXPECT_EQ(Access::animState(s), 3);
    frames(1, 0.5f);
    auto* lockBody = dynamic_cast<Widget_Label*>(widgetOnTop(2 + 501));
    ASSERT_NE(lockBody, nullptr);
    // Half of the 1 s fade leaves half of the 255 alpha.
    EXPECT_NEAR(lockBody->getBGColorBlend().a, 127.0f, 2.0f);
    EXPECT_TRUE(lockBody->isVisible());
    // The last frame lands the timer exactly on 0, which ends the phase as well.
    frames(1, 0.5f);
    EXPECT_EQ(Access::animState(s), 0);
    for (int id : {2 + 201, 2 + 301, 2 + 401, 2 + 501, 1122}) {
        EXPECT_FALSE(widgetOnTop(id)->isVisible()) << id;
    }
    for (int id : {0, 1004, 1006, 1100, 1101}) {
        EXPECT_TRUE(widgetOnTop(id)->getEnabled()) << id;
    }
    // A star unlock ends without a dialogue, unlike the arrival on a locked pack.
    EXPECT_TRUE(flow->opened.empty());
}

// Arrival on a locked pack: the dialogue with the stars still missing, the localised text
// used as a format only when it asks for one number.
TEST_F(WorldSelectFramesTest, ArrivalOnALockedPackShowsWhatItStillNeeds) {
    // The pack needs 9 stars and 2 are earned, so the number is 7. The text serves as a format
    // when it holds one %d and no other conversion; %s with %n, or two %d, are shown as they
    // stand, because formatting them would read arguments that were never passed. The doubled sign
    // in 100%% is no conversion and prints as one. A pack without levels gets no dialogue.
    const struct {
        const char* body;
        bool withLevels;
        std::vector<std::string> expected;
    } cases[] = {
        {"You need %d more stars", true, {"Body=s:You need 7 more stars", "DialogueType=i:0", "Header=s:Locked"}},
        {"Need %s stars %n", true, {"Body=s:Need %s stars %n", "DialogueType=i:0", "Header=s:Locked"}},
        {"%d of %d", true, {"Body=s:%d of %d", "DialogueType=i:0", "Header=s:Locked"}},
        {"100%% sure: %d", true, {"Body=s:100% sure: 7", "DialogueType=i:0", "Header=s:Locked"}},
        {"You need %d more stars", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        loadTexts(std::string("PACK_LOCKED_HEADER\tLocked\tLocked\t\nPACK_LOCKED_BODY\t") + c.body + "\tx\t\n");
        open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 9, 0) + levels("LP_ONE", {1, 1}) +
             (c.withLevels ? levels("LP_TWO", {0}) : ""));
        PropertyList inputs;
        inputs.setValueForKey("MoveToPack", Property(1));
        Screen_WorldSelect& s = place(inputs);
        ASSERT_EQ(Access::animState(s), 4);
        // The first frame runs out the arrival's wait and queues the dialogue; the short second
        // one pushes it.
        frames(1, 2.3f);
        frames(1, 0.02f);
        if (c.expected.empty()) {
            EXPECT_TRUE(flow->opened.empty());
        } else {
            ASSERT_EQ(flow->opened.size(), 1u);
            EXPECT_EQ(flow->opened[0], (KDRTest::OpenedScreen{12, c.expected}));
        }
        EXPECT_TRUE(widgetOnTop(1004)->getEnabled());
        // Empties the stack so that the next case places a new screen over its own rows.
        ScreenManager::shutdown();
    }
}

TEST_F(WorldSelectFramesTest, TheSecondStorylineRevealShowsItsDialogue) {
    // Eleven levels of 3 make 33 stars, above the 30 that are not yet enough.
    std::vector<int> earned(11, 3);
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + levels("LP_ONE", earned) +
         playerEvent("BartlePackShown", 0));
    place();
    frames(1, 2.1f);
    frames(1, 0.02f);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0],
              (KDRTest::OpenedScreen{12, {"Body=s:Play his story", "DialogueType=i:0", "Header=s:A new friend"}}));
}

// The picks reveal ignores touches until its dialogue; the tile grows in with a cosine ease.
TEST_F(WorldSelectFramesTest, ThePicksRevealFadesThePackInAndThenTakesTouches) {
    // Storyline 3 has no levels here, which counts as having its stars, so the hidden pack is
    // revealed on this visit.
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TOBBLE_PICKS", 1, 0, 0) +
         "UPDATE LevelPackInfo SET Hidden = 1 WHERE ID = 2;\n" + levels("LP_ONE", {1}, 1) +
         levels("LP_TOBBLE_PICKS", {0}, 1));
    Screen_WorldSelect& s = place();
    ASSERT_TRUE(Access::inputBlocked(s));
    // A tap on the second tile, where the pack is about to appear; neither a screen nor a bounce
    // may follow.
    tap(Vector2(640.0f, 340.0f));
    EXPECT_TRUE(flow->opened.empty());
    EXPECT_EQ(Access::jiggleTimer(s), 0.0f);

    // 2.1 s end the 2.025 s wait, 0.6 s the phase after it, and the 0.5 s below reach the middle
    // of the 1 s fade. There the ease is (1 - cos(90 degrees)) / 2 = 0.5, so the scale is 0.75 +
    // 0.25 * 0.5 = 0.875.
    frames(1, 2.1f);
    frames(1, 0.6f);
    ASSERT_EQ(Access::animState(s), 3);
    frames(1, 0.5f);
    auto* tile = dynamic_cast<Widget_PushButton*>(widgetOnTop(2));
    ASSERT_NE(tile, nullptr);
    // Half way, the cosine ease is at half: 0.875.
    EXPECT_NEAR(tile->getLocalScale().x, 0.875f, 0.02f);
    EXPECT_NEAR(tile->getTextureColor().a, 127.0f, 3.0f);
    frames(1, 0.6f);
    frames(1, 0.02f);
    EXPECT_FALSE(Access::inputBlocked(s));
    EXPECT_FLOAT_EQ(tile->getLocalScale().x, 1.0f);
    EXPECT_EQ(tile->getTextureColor(), Color::White);
    ASSERT_EQ(flow->opened.size(), 1u);
    // The 5 in the body is not a count of the pack's levels, as the rows above give it one.
    EXPECT_EQ(flow->opened[0],
              (KDRTest::OpenedScreen{12, {"Body=s:5 new levels", "DialogueType=i:0", "Header=s:Nice"}}));
}

// A dated pack that opened on this visit: its sprite plays "Open" over the hidden tile; at the
// end the tile shows at the sprite's last frame offset and bounces once.
TEST_F(WorldSelectFramesTest, ADatedPackOpensWithItsSpriteThenBounces) {
    writeCalendarSprite();
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_DATED", 0, 0, 2, 0, "2012-12-25") + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = place();
    ASSERT_NE(Access::calendarSprite(s), nullptr);
    ASSERT_EQ(Access::animState(s), 5);
    // A copy of the resting place, taken before the sprite's last offset moves the tile.
    const Vector2 home = widgetOnTop(2)->getWorldPosition();

    // The wait ends in the second of these frames and the opening starts, with the sprite exactly
    // where the hidden tile is.
    frames(1, 2.2f);
    frames(1, 0.1f);
    EXPECT_EQ(Access::calendarPackId(s), 2);
    EXPECT_FALSE(widgetOnTop(2)->isVisible());
    EXPECT_FALSE(widgetOnTop(1004)->getEnabled());
    EXPECT_EQ(Access::calendarSprite(s)->getWorldPosition(), home);
    // Two quarter seconds are the whole 0.5 s of the sprite. Then the sprite goes, the tile is
    // moved by 3 and -2, and the bounce starts with 0.5 s on its timer.
    frames(2, 0.25f);
    EXPECT_EQ(Access::calendarPackId(s), -1);
    EXPECT_EQ(Access::calendarSprite(s), nullptr);
    EXPECT_TRUE(widgetOnTop(2)->isVisible());
    EXPECT_EQ(widgetOnTop(2)->getWorldPosition(), home + Vector2(3.0f, -2.0f));
    EXPECT_FLOAT_EQ(Access::jiggleTimer(s), 0.5f);
    EXPECT_TRUE(widgetOnTop(1004)->getEnabled());
}

// Without its opening animation the dated pack would stay hidden and the buttons disabled.
TEST_F(WorldSelectFramesTest, ADatedPackWhoseSpriteCannotOpenShowsAtOnce) {
    // No sprite file is written in this test, so there is no opening to wait for.
    open(pack(1, "LP_DATED", 0, 0, 2, 0, "2012-12-25"));
    Screen_WorldSelect& s = place();
    VorlaneTest::LogCapture log;
    frames(1, 2.3f);
    EXPECT_TRUE(log.contains("\"Open\""));
    EXPECT_EQ(Access::calendarSprite(s), nullptr);
    EXPECT_TRUE(widgetOnTop(1)->isVisible());
    EXPECT_TRUE(widgetOnTop(1004)->getEnabled());
}

// The bounce follows the curve once it is there, ends at its value at 1, and a second press
// while it runs does not restart it.
TEST_F(WorldSelectFramesTest, APressBouncesTheTileAlongTheCurve) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "MORE_COMING_SOON", 1, 0, 1) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = place();
    const Vector2 base = Access::packButtonSize(s);
    s.handleEvent(2, Widget::WidgetActionRet(), nullptr);
    EXPECT_FLOAT_EQ(Access::jiggleTimer(s), 0.5f);
    frames(1, 0.25f);
    // Curve value 2 at the middle: 15 % wider and 15 % lower.
    EXPECT_NEAR(widgetOnTop(2)->getBaseSize().x, base.x * 1.15f, 0.01f);
    EXPECT_NEAR(widgetOnTop(2)->getBaseSize().y, base.y * 0.85f, 0.01f);
    s.handleEvent(2, Widget::WidgetActionRet(), nullptr);
    EXPECT_FLOAT_EQ(Access::jiggleTimer(s), 0.25f);
    // This overruns the 0.25 s left, and the timer stops at 0 with the curve read at 1. The change
    // is 0.15 * (value - 1), so 1.2 gives 0.15 * 0.2 = 3 %: the tile stays 3 % wider and lower and
    // does not return to its base size.
    frames(1, 0.3f);
    EXPECT_EQ(Access::jiggleTimer(s), 0.0f);
    EXPECT_NEAR(widgetOnTop(2)->getBaseSize().x, base.x * 1.03f, 0.01f);
    EXPECT_NEAR(widgetOnTop(2)->getBaseSize().y, base.y * 0.97f, 0.01f);
}

TEST_F(WorldSelectFramesTest, TheBackKeyLeavesForTheMainMenuOnce) {
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = place();
    s.backKeyPressed();
    // Button 0 takes the same way out as the key; once the first press has started it, neither
    // adds a second screen.
    s.handleEvent(0, Widget::WidgetActionRet(), nullptr);
    s.backKeyPressed();
    flow->settle();
    EXPECT_EQ(openedIds(), std::vector<unsigned int>{Cascadoria::ST_MainMenu});
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>{Cascadoria::ST_MainMenu});
}

TEST_F(WorldSelectFramesTest, NavigationButtonsReplaceTheScreen) {
    const struct {
        int button;
        unsigned int screen;
    } cases[] = {{1004, Cascadoria::ST_Collectibles},
                 {1006, Cascadoria::ST_Achievements},
                 {1100, Cascadoria::ST_Challenges},
                 {1101, Cascadoria::ST_FoodPyramid}};
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {1}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The shutdown at the end of the loop removed the previous screens, so each button is
        // pressed on a new page over the same rows.
        Screen_WorldSelect& s = place();
        s.handleEvent(c.button, Widget::WidgetActionRet(), nullptr);
        flow->settle();
        EXPECT_EQ(flow->stack(), std::vector<unsigned int>{c.screen});
        ScreenManager::shutdown();
    }
}

TEST_F(WorldSelectFramesTest, TheTeasersSwitchStorylines) {
    open(pack(1, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + pack(2, "LP_ONE", 1, 0, 0) +
         pack(11, "LP_TOBBLE", 1, 0, 1, 1) + levels("LP_ONE", {1}) + playerEvent("NewBartleContent", 1));
    GameSettings::currentLevelPackIndex = 0;
    Screen_WorldSelect& s = place();
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(sent(11, {"BartleTeaser=i:1", "Event=s:MiscEvent"}));
    // Following the teaser uses up its new-content mark: the stored event goes back to 0.
    EXPECT_EQ(intColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'NewBartleContent'"), 0);
    EXPECT_EQ(GameSettings::currentStoryline, 1);
    EXPECT_EQ(GameSettings::lastStoryline, 1);
    flow->settle();
    ASSERT_EQ(flow->stack(), std::vector<unsigned int>{Cascadoria::ST_WorldSelect});
    // Row 11 has a tile but no entry among the names: it is the way back to the main storyline,
    // not a pack to play.
    EXPECT_EQ(Access::packNames(top()), std::vector<std::string>{});
    EXPECT_NE(widgetOnTop(11), nullptr);

    flow->messages.clear();
    // s went with the old page, so the new one is fetched through top().
    top().handleEvent(11, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(sent(11, {"Event=s:MiscEvent", "TobbleTeaser=i:1"}));
    EXPECT_EQ(GameSettings::currentStoryline, 0);
    // Going back sets the current storyline to 0 but leaves lastStoryline at 1.
    EXPECT_EQ(GameSettings::lastStoryline, 1);
    EXPECT_EQ(GameSettings::currentLevelIndex, -1);
}

TEST_F(WorldSelectFramesTest, TheOutsideEntriesSendTheirLinks) {
    open(pack(1, "MERCH_CALLOUT", 1, 0, 1) + pack(2, "CALENDAR_PROMO", 1, 0, 1));
    Screen_WorldSelect& s = place();
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(sent(11, {"Event=s:MiscEvent", "MerchPack=i:1"}));
    // URLName is an index, not an address: 0 for the merch entry and 1 for the calendar below.
    EXPECT_TRUE(sent(73, {"URLName=i:0"}));
    s.handleEvent(2, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(sent(73, {"URLName=i:1"}));
    flow->settle();
    EXPECT_TRUE(flow->opened.empty());
}

TEST_F(WorldSelectFramesTest, ALockedCalendarPromotionShowsItsDate) {
    open(pack(1, "CALENDAR_PROMO", 0, 0, 1, 0, "2012-12-25") + pack(2, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = place();
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    EXPECT_FLOAT_EQ(Access::jiggleTimer(s), 0.5f);
    flow->settle();
    ASSERT_EQ(flow->opened.size(), 1u);
    // The day comes from the row's StartDate, put through the DO_NOT_OPEN format.
    EXPECT_EQ(flow->opened[0], (KDRTest::OpenedScreen{22, {"Text=s:Opens 25 December 2012"}}));
}

// The gift dialogue's answers are this screen's; another dialogue's are not.
TEST_F(WorldSelectFramesTest, TheGiftDialogueAndItsAnswers) {
    open(pack(1, "GIFT_APP", 1, 0, 1));
    Screen_WorldSelect& s = place();
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    flow->settle();
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0],
              (KDRTest::OpenedScreen{12, {"Body=s:Sure?", "DialogueType=i:1", "Header=s:A gift", "ID=i:5"}}));
    // The ID 5 given to the dialogue above marks its answers. The recorder hears the broadcast as
    // well, so each list starts with the answer itself, followed by what the screen sent: a yes
    // gives GiftApp 1 and message 30, a no gives GiftApp 0. Dialogue 4 and message 14 return 0 and
    // cause nothing.
    const struct {
        unsigned int answer;
        int id;
        int handled;
        std::vector<KDRTest::SentMessage> sent;
    } cases[] = {
        {12, 5, 1, {{12, {"ID=i:5"}}, {11, {"Event=s:MiscEvent", "GiftApp=i:1"}}, {30, {"URLName=i:2"}}}},
        {13, 5, 1, {{13, {"ID=i:5"}}, {11, {"Event=s:MiscEvent", "GiftApp=i:0"}}}},
        {12, 4, 0, {{12, {"ID=i:4"}}}},
        {14, 5, 0, {{14, {"ID=i:5"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.id);
        flow->messages.clear();
        Message answer(MC_GAME, c.answer);
        answer.mProperties.setValueForKey("ID", Property(c.id));
        EXPECT_EQ(BroadcastManager::getInstancePtr()->messageTx(answer), c.handled);
        EXPECT_EQ(flow->messages, c.sent);
    }
    Message withoutId(MC_GAME, 12);
    EXPECT_EQ(s.messageRx(withoutId), 0);
}

TEST_F(WorldSelectFramesTest, PressingPackTiles) {
    // Three kinds of pack: LP_ONE is open and played, LP_TWO is 50 - 1 = 49 stars short, and
    // LP_EMPTY needs no stars, so it shows open although it has no levels.
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 0, 50, 0) + pack(3, "LP_EMPTY", 0, 0, 0) +
         levels("LP_ONE", {1}) + levels("LP_TWO", {0}) + "UPDATE LevelPackInfo SET HasPlayed = 1 WHERE ID = 1;\n");
    Screen_WorldSelect& s = place();
    // A locked pack does not react.
    s.handleEvent(2, Widget::WidgetActionRet(), nullptr);
    EXPECT_EQ(Access::jiggleTimer(s), 0.0f);
    EXPECT_TRUE(flow->messages.empty());
    // An open pack without levels bounces once, then turns inert.
    s.handleEvent(3, Widget::WidgetActionRet(), nullptr);
    EXPECT_FLOAT_EQ(Access::jiggleTimer(s), 0.5f);
    EXPECT_FALSE(Access::packUnlocked(s)[2]);
    // Longer than the 0.5 s bounce, so a timer of 0 after the next press means that this press did
    // nothing.
    frames(1, 0.6f);
    flow->messages.clear();
    s.handleEvent(3, Widget::WidgetActionRet(), nullptr);
    EXPECT_EQ(Access::jiggleTimer(s), 0.0f);
    EXPECT_TRUE(flow->messages.empty());
    // A pack played before opens the level select, and its album goes to the social service.
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(sent(93, {"LevelPackID=s:album LP_ONE"}));
    EXPECT_EQ(GameSettings::currentLevelPackFacebookName, "album LP_ONE");
    // No music fade starts on the way to the level select, unlike the direct start of a level.
    EXPECT_EQ(Access::musicFadeTimer(s), 0.0f);
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>{Cascadoria::ST_LevelSelect});
}

TEST_F(WorldSelectFramesTest, ANeverPlayedPackStartsItsFirstLevelAndFadesTheMusic) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {0, 0}));
        Screen_WorldSelect& s = place();
        // Set just before the press, which is when the fade is decided: 0.25 s with music on and
        // none with it off.
        GameSettings::musicOn = music;
        s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
        EXPECT_FLOAT_EQ(Access::musicFadeTimer(s), music ? 0.25f : 0.0f);
        frames(1, 0.125f);
        flow->settle();
        ASSERT_FALSE(flow->stack().empty());
        // Without HasPlayed set, the pack skips the level select and goes straight to its level 0.
        EXPECT_NE(flow->stack()[0], Cascadoria::ST_LevelSelect);
        EXPECT_EQ(GameSettings::currentLevelName, "LP_ONE_0");
        ScreenManager::shutdown();
        GameSettings::musicOn = false;
    }
}

TEST_F(WorldSelectFramesTest, ThePlanetsButtonLogsALevelThatIsMissing) {
    open(pack(1, "LP_ONE", 1, 0, 0) + levels("LP_ONE", {1}));
    Screen_WorldSelect& s = place();
    VorlaneTest::LogCapture log;
    // 2001 is the event id of the planets button. The level it asks for is not in the database, so
    // the screen logs the file name and stays.
    s.handleEvent(2001, Widget::WidgetActionRet(), nullptr);
    EXPECT_TRUE(log.contains("/Levels/planets"));
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>{Cascadoria::ST_WorldSelect});
}

// End to end with taps: a pack played before reaches the level select, a never played one
// starts its first level.
TEST_F(WorldSelectFramesTest, TappingAPackTile) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(2, "LP_TWO", 1, 0, 0) + levels("LP_ONE", {3}, 1) + levels("LP_TWO", {0}) +
         "UPDATE LevelPackInfo SET HasPlayed = 1 WHERE ID = 1;\n");
    place();
    // The tile centres follow from the layout: x 320 for the first and 640 for the second, both at
    // y 340. HasPlayed is set for the first row alone, which is what sends the two taps to
    // different screens.
    tap(Vector2(320.0f, 340.0f));
    flow->settle();
    EXPECT_EQ(flow->stack(), std::vector<unsigned int>{Cascadoria::ST_LevelSelect});
    EXPECT_EQ(GameSettings::currentLevelPackName, "LP_ONE");

    ScreenManager::shutdown();
    place();
    tap(Vector2(640.0f, 340.0f));
    flow->settle();
    ASSERT_EQ(flow->stack().size(), 1u);
    EXPECT_NE(flow->stack()[0], Cascadoria::ST_LevelSelect);
    EXPECT_NE(flow->stack()[0], Cascadoria::ST_WorldSelect);
    EXPECT_EQ(GameSettings::currentLevelName, "LP_TWO_0");
}

TEST_F(WorldSelectFramesTest, TheBadgePulsesAndTheBackgroundsSway) {
    open(pack(1, "BARTLE_STORY_TITLE_COMING", 1, 0, 1) + playerEvent("NewBartleContent", 1));
    Screen_WorldSelect& s = place();
    ASSERT_TRUE(Access::newBadgeShown(s));
    frames(1, 0.2f);
    // place steps zero seconds, so the badge's own time is 0.2 s: sin(1.6) is almost 1, which puts
    // the scale next to its largest value of 1.0.
    const float expected = 0.9f + 0.1f * std::sin(8.0f * 0.2f);
    EXPECT_NEAR(widgetOnTop(1123)->getLocalScale().x, expected, 1e-4f);
}

}  // namespace

namespace {

TEST_F(WorldSelectFramesTest, TheBounceWaitsForItsCurve) {
    // SetUp has discarded the curve manager, so with the file gone there is no curve, and the
    // running bounce leaves the size alone.
    std::remove(dir.file("Curves/one_to_one_bounce_fade.xml").c_str());
    open(pack(1, "MORE_COMING_SOON", 1, 0, 1));
    Screen_WorldSelect& s = place();
    s.handleEvent(1, Widget::WidgetActionRet(), nullptr);
    frames(1, 0.25f);
    EXPECT_EQ(widgetOnTop(1)->getBaseSize(), Access::packButtonSize(s));
}

// One tile of 20 pixels in the middle of a 64-pixel screen, drawn into the real context.
class WorldSelectDrawTest : public WorldSelectFramesTest {
protected:
    void SetUp() override {
        WorldSelectFramesTest::SetUp();
        // Replaces the layout written by the base SetUp. The set's centre and the tile are at 32
        // 32; the other pieces are 4 pixels wide and 20 below, outside the tile's half height of
        // 10, so they do not touch the pixel that is read.
        dir.write("Data/SN_WorldSelect.xml",
                  "<Widgets>\n"
                  "  <Widget type=\"WT_SCROLLABLE_SET\" id=\"1005\" pos=\"0 0 32 32\" size=\"0 0 64 64\"/>\n"
                  "  <Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 0 0\" size=\"0 0 20 20\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"101\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"201\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"301\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"401\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"501\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"601\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "  <Widget type=\"WT_LABEL\" id=\"701\" pos=\"0 0 0 20\" size=\"0 0 4 4\" layer=\"2\"/>\n"
                  "</Widgets>\n");
        fetchOESEntryPoints();
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDisable(GL_DEPTH_TEST);
        // Starts the wrapper's record of the GL state afresh after the direct GL calls above.
        GraphicsGL::getState() = GraphicsGL::State();
        GraphicsGL::setViewport(0, 0, 64, 64);
        // One layout unit per framebuffer pixel; the base SetUp had set 1280 by 720.
        ScreenCoord::setScreenResolution(Vector2(64.0f, 64.0f));
        icon = VorlaneTest::makeTestTexture(dir, "Textures/icon_LP_DATED",
                                            VorlaneTest::filledImage(8, 8, 40, 200, 40, 255));
    }

    void TearDown() override {
        icon = SharedPtr<Texture>();
        WorldSelectFramesTest::TearDown();
    }

    static TestSupport::HeadlessGLContext::Pixel drawnAtCentre(Screen_WorldSelect& s, int layer) {
        // White marks a pixel nothing was drawn on, as the sprite is red and the icon green.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        s.draw(layer);
        return TestSupport::HeadlessGLContext::forProcess(1, 64, 64).pixel(32, 31);
    }

    SharedPtr<Texture> icon;
};

// Layer 0 draws nothing; while the dated pack opens its sprite stands in for the tile.
TEST_F(WorldSelectDrawTest, TheOpeningSpriteIsDrawnUntilTheTileShows) {
    writeCalendarSprite();
    open(pack(1, "LP_DATED", 0, 0, 2, 0, "2012-12-25") + levels("LP_DATED", {0}));
    Screen_WorldSelect& s = place();
    const TestSupport::HeadlessGLContext::Pixel white = {255, 255, 255, 255};
    const TestSupport::HeadlessGLContext::Pixel sprite = {200, 40, 40, 255};
    const TestSupport::HeadlessGLContext::Pixel tile = {40, 200, 40, 255};
    // A short frame within the arrival's wait: the sprite is already drawn before its animation
    // begins.
    frames(1, 0.01f);
    EXPECT_EQ(drawnAtCentre(s, 0), white);
    EXPECT_EQ(drawnAtCentre(s, 1), sprite);
    frames(1, 2.3f);
    // 0.6 s outlast the sprite's 0.5 s. The final shift by 3 and -2 still leaves the 20-pixel tile
    // over the centre pixel.
    frames(2, 0.3f);
    ASSERT_EQ(Access::calendarPackId(s), -1);
    EXPECT_EQ(drawnAtCentre(s, 1), tile);
}

}  // namespace

namespace {

// The storyline's music through the TV's media interface: its own group when it lists a
// track, else group 1, else group 0; the main storyline keeps group 0 playing.
TEST_F(WorldSelectTest, EachStorylineStartsItsMusic) {
    // groups are the music groups the sound list offers, and playing is the one started
    // beforehand, -1 for none. Storyline 1 takes 5 and storyline 3 takes 8 when they are listed.
    // In the seventh case storyline 0 leaves group 0 running although group 1 is there. In the
    // last, group 5 is running for storyline 2, which has neither a group of its own nor group 1
    // in the list, so group 0 replaces it.
    const struct {
        int storyline;
        std::vector<int> groups;
        int playing;
        int expected;
    } cases[] = {
        {1, {0, 1, 5}, -1, 5}, {1, {0, 1}, -1, 1},    {1, {0}, -1, 0},   {3, {0, 1, 8}, -1, 8},
        {3, {0, 1}, -1, 1},    {0, {0, 1, 5}, -1, 1}, {0, {0, 1}, 0, 0}, {2, {0, 5}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storyline << " playing " << c.playing);
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        // The old manager is thrown away so that the next getInstancePtr starts with this case's
        // groups alone.
        SoundManager::teardown();
        _setCurrentMusicTrack(nullptr);
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_START);
        std::string groups;
        for (int group : c.groups) {
            const std::string file = "Audio/Music/" + std::to_string(group) + ".wav";
            dir.write(file, TestSupport::toneWavOfSeconds(2.0, 8000));
            groups += "<Group id=\"" + std::to_string(group) + "\"><Track filename=\"/" + file + "\"/></Group>";
        }
        // The list and its tracks have to be on disk before init reads the list.
        dir.write("Audio/sounds.xml", "<SoundList><Music>" + groups + "</Music></SoundList>");
        SoundManager::getInstancePtr()->init("/Audio/sounds.xml", 16000);
        if (c.playing != -1) {
            ASSERT_TRUE(SoundManager::getInstancePtr()->playMusicFromGroup(c.playing, false));
        }
        open("");
        GameSettings::currentStoryline = c.storyline;
        enter();
        EXPECT_EQ(SoundManager::getInstancePtr()->getCurrentMusicGroup(), c.expected);
        // The screen is destroyed while the sound system still exists; the manager goes next and
        // the media interface last.
        screen.reset();
        SoundManager::teardown();
        KORA_MEDIA_Finalize();
    }
}

}  // namespace

namespace {

// The total counts the stars of the storyline on screen only.
TEST_F(WorldSelectTest, TheStarTotalIsTheStorylinesOwn) {
    open(pack(1, "LP_ONE", 1, 0, 0) + pack(11, "LP_BARTLE", 1, 0, 0, 1) + levels("LP_ONE", {3, 2}) +
         levels("LP_BARTLE", {2}));
    // Storyline 1 has the one level of LP_BARTLE, hence 2 of 3; the 5 stars of LP_ONE stay with
    // storyline 0.
    GameSettings::currentStoryline = 1;
    Screen_WorldSelect& s = enter();
    EXPECT_EQ(Access::storyStarCount(s), 2);
    EXPECT_EQ(label(1003)->getText(), "2/3");
}

}  // namespace
