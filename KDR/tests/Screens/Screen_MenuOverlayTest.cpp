/*
 * Pauses levels with the menu overlay on a real screen stack and checks where each button leads. A
 * test first writes the level into GameSettings, because the overlay reads its level from there,
 * then pushes the overlay, either over a loaded play screen or alone. Button presses go straight
 * to the overlay's event handler as widget ids. The outcome is read from three places: the stack
 * of screen ids, GameSettings, and the TimesPlayed and Unlocked columns of LevelInfo. Tables of
 * cases shut the screen manager down after each case, so that no screen is carried into the next.
 */
#include "Screens/Screen_MenuOverlay.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Support/PlayScreenFixture.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cascadoria {

// Lets the tests look up widgets by id in the overlay's own manager. The pointer is dereferenced,
// so the overlay must already have created its widgets.
struct MenuOverlayTestAccess {
    static Vorlane::WidgetManager& widgets(Screen_MenuOverlay& s) { return *s.mWidgetManager; }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::GameSettings;
using Cascadoria::MenuOverlayTestAccess;
using Cascadoria::Screen_MenuOverlay;
using Cascadoria::Screen_RodurTest;
using Vorlane::ScreenManager;
using Vorlane::TextManager;

// Screen ids from the bottom of the stack to the top: {1, 5} is the play screen with the overlay
// above it.
typedef std::vector<unsigned int> Stack;

// Water over dirt, with the character's room fed by a goal pipe, so that the level is
// neither won nor lost while the overlay is tested.
std::string levelMap() {
    std::string map = "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT\nmap\n";
    // Each branch yields exactly 20 characters, so the map is a 20 by 30 rectangle. The border
    // test comes first: rows 0, 1, 28 and 29 are solid, rows 2 to 5 hold the water, rows 10 to 13
    // the room and row 20 the drain.
    for (int row = 0; row < 30; ++row) {
        if (row < 2 || row > 27) {
            map += std::string(20, 'r') + "\n";
        } else if (row >= 10 && row < 14) {
            map += "rr####@@@@@@@@####rr\n";
        } else if (row == 20) {
            map += "rr#######D########rr\n";
        } else {
            map += "rr" + std::string(16, row < 6 ? 'w' : '#') + "rr\n";
        }
    }
    return map;
}

// The level being played, as the game's flow sets it before the play screen opens.
struct PausedLevel {
    // An empty string means a level outside any pack, which setLevel turns into pack index -1.
    const char* pack;
    const char* name;
    int index;
    bool bonus = false;
    bool secret = false;
    // Negative means no challenge. Zero is a real challenge id, so tests for a challenge compare
    // with >= 0.
    int challenge = -1;
    bool mystery = false;
};

// Gives -1 for a level without a row, which keeps it apart from a level that was played zero
// times.
int timesPlayed(const char* pack, const char* name) {
    Vorlane::DatabaseIterator row("SELECT TimesPlayed FROM LevelInfo WHERE PackName = ? AND Name = ?",
                                  {Vorlane::Property(pack), Vorlane::Property(name)});
    return row.next() ? row.getIntAtIndex(0) : -1;
}

class Screen_MenuOverlayTest : public KDRTest::PlayScreenFixture {
protected:
    // The factories let the screen manager build the two real screens when their ids are pushed.
    Screen_MenuOverlayTest()
        : PlayScreenFixture({{Cascadoria::ST_RodurTest, [] { return new Screen_RodurTest(); }},
                             {Cascadoria::ST_MenuOverlay, [] { return new Screen_MenuOverlay(); }}}) {}

    void SetUp() override {
        PlayScreenFixture::SetUp();
        writeLevel("room", levelMap());
    }

    // Writes all the fields of PausedLevel each time, so nothing of them is left from the case
    // before. The storyline and the level list are not among them; tests that depend on those set
    // them separately.
    static void setLevel(const PausedLevel& level) {
        GameSettings::currentLevelPackName = level.pack;
        GameSettings::currentLevelName = level.name;
        GameSettings::currentLevelIndex = level.index;
        // Looks at the first character only: "" gives -1, and a named pack gives 0 whichever pack
        // it is.
        GameSettings::currentLevelPackIndex = *level.pack ? 0 : -1;
        GameSettings::currentLevelIsBonus = level.bonus;
        GameSettings::currentLevelIsSecret = level.secret;
        GameSettings::currentLevelChallengeID = level.challenge;
        GameSettings::currentLevelIsMyst = level.mystery;
    }

    static Screen_MenuOverlay& pushOverlay(const Vorlane::PropertyList& properties = Vorlane::PropertyList()) {
        ScreenManager::pushScreen(Cascadoria::ST_MenuOverlay, properties);
        // The push is committed and one frame is run before the lookup, so callers receive an
        // overlay that has been through an update.
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        auto* overlay = dynamic_cast<Screen_MenuOverlay*>(ScreenManager::getScreenWithName(Cascadoria::ST_MenuOverlay));
        EXPECT_TRUE(overlay);
        return *overlay;
    }

    // The overlay paused over a play screen of the level.
    Screen_MenuOverlay& pauseLevel(const PausedLevel& level) {
        setLevel(level);
        Screen_RodurTest* play = pushPlayScreen(levelProperties("room"));
        EXPECT_TRUE(play && play->finishedLoading());
        return pushOverlay();
    }

    // Calls the handler directly, without going through the widget. A hidden button, or an id that
    // no case lists, can therefore be pressed as well.
    static void press(Screen_MenuOverlay& overlay, int id) {
        overlay.handleEvent(id, Vorlane::Widget::WidgetActionRet(), nullptr);
    }

    static Vorlane::Widget& widget(Screen_MenuOverlay& overlay, int id) {
        Vorlane::Widget* found = MenuOverlayTestAccess::widgets(overlay).getWidget(id);
        EXPECT_TRUE(found) << "widget " << id;
        return *found;
    }
};

TEST_F(Screen_MenuOverlayTest, TheButtonsLeaveForTheirScreensAndCommitThePlays) {
    const struct {
        const char* name;
        PausedLevel level;
        int button;
        // The stack once the flow has settled. Leaving a bonus depends on its pack: the challenge
        // bonus goes to 23, the mystery and collection bonuses to 13, and the lost-levels bonus to
        // 2 like an ordinary level.
        Stack stack;
        bool committed;
    } cases[] = {
        {"resume", {"LP_ONE", "LN_GOING_DOWN", 1}, 0, {1}, false},
        {"leave", {"LP_ONE", "LN_GOING_DOWN", 1}, 1, {2}, true},
        {"main menu", {"LP_ONE", "LN_GOING_DOWN", 1}, 2, {3}, true},
        {"leave a challenge bonus", {"LP_BONUS_BARTLE", "LN_BARTLE_CHALLENGE_BONUS", 0, true}, 1, {23}, true},
        {"leave a mystery bonus", {"LP_MYSTERY", "LN_MYSTERY_BONUS", 3, true}, 1, {13}, true},
        {"leave a collection bonus", {"LP_BONUS_MOON", "LN_BUNKER", 5, true}, 1, {13}, true},
        {"leave a lost-levels bonus", {"LP_LOST_ONE", "LN_LOST_ONE_BONUS", 3, true}, 1, {2}, true},
        // A challenge keeps its own plays elsewhere; its level row is not touched.
        {"leave a challenge", {"LP_BARTLE_ONE", "LN_BARTLE_FIRST_BITE", 0, false, false, 0}, 1, {23}, false},
        {"levels from a challenge", {"LP_BARTLE_ONE", "LN_BARTLE_FIRST_BITE", 0, false, false, 0}, 2, {2}, false},
        {"an unlisted widget", {"LP_ONE", "LN_GOING_DOWN", 1}, 41, {1, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for every case, because several cases play the same level and each committed
        // one raises its count by one.
        const int before = timesPlayed(c.level.pack, c.level.name);
        Screen_MenuOverlay& overlay = pauseLevel(c.level);
        press(overlay, c.button);
        flow.settle();
        EXPECT_EQ(flow.stack(), c.stack);
        EXPECT_EQ(timesPlayed(c.level.pack, c.level.name), before + (c.committed ? 1 : 0));
        // Empties the stack, so that the next expected stack does not include this case's screens.
        ScreenManager::shutdown();
    }
}

TEST_F(Screen_MenuOverlayTest, TheBackKeyResumesOnce) {
    pauseLevel({"LP_ONE", "LN_GOING_DOWN", 1});
    ScreenManager::backButtonOnRemotePressed();
    // The second press comes before any frame has run. It must not take the play screen away after
    // the first has dismissed the overlay.
    ScreenManager::backButtonOnRemotePressed();
    frames(2);
    EXPECT_EQ(flow.stack(), Stack{1});
}

TEST_F(Screen_MenuOverlayTest, SkippingTheLastRegularLevelBeforeALockedBonusGoesToTheLevelList) {
    Screen_MenuOverlay& overlay = pauseLevel({"LP_ONE", "LN_SWITCH_BACK", 5});
    // Read after the pause and before the press: the play is counted by the button, not by opening
    // the overlay.
    const int before = timesPlayed("LP_ONE", "LN_SWITCH_BACK");
    press(overlay, 3);
    // A repeated press must change nothing. One opened screen and a count raised by one, not two,
    // show that only the first was carried out.
    press(overlay, 3);
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{2});
    // Stops the test here on failure, since the next line indexes the list.
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.opened[0].name, 2u);
    EXPECT_EQ(timesPlayed("LP_ONE", "LN_SWITCH_BACK"), before + 1);
}

TEST_F(Screen_MenuOverlayTest, SkippingAPlayableLevelLoadsItInThePlayScreen) {
    // Locks the next level beforehand, so that the check at the end can only pass if the skip
    // unlocked it.
    ASSERT_TRUE(
        Vorlane::DatabaseManager::queryDatabase("UPDATE LevelInfo SET Unlocked = 0 WHERE Name = 'LN_GOING_DOWN'"));
    Screen_MenuOverlay& overlay = pauseLevel({"LP_ONE", "LN_FIRST_DIG", 0});
    const int before = timesPlayed("LP_ONE", "LN_FIRST_DIG");
    press(overlay, 3);
    // One frame is enough for the transition to have begun but not to have ended.
    frames(1);
    // The overlay goes behind the standard fade, the play screen stays for the next level.
    EXPECT_TRUE(ScreenManager::isTransitioning());
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{1});
    // Nothing was opened although the stack is {1}: the play screen already there takes the next
    // level.
    EXPECT_TRUE(flow.opened.empty());
    EXPECT_EQ(timesPlayed("LP_ONE", "LN_FIRST_DIG"), before + 1);
    Vorlane::DatabaseIterator unlocked("SELECT Unlocked FROM LevelInfo WHERE Name = 'LN_GOING_DOWN'");
    ASSERT_TRUE(unlocked.next());
    EXPECT_EQ(unlocked.getIntAtIndex(0), 1);
}

TEST_F(Screen_MenuOverlayTest, SkippingTheLastLevelOfAPackWithoutBonusEndsThePack) {
    Screen_MenuOverlay& overlay = pauseLevel({"LP_TOBBLE_PICKS", "LN_FIST_FULL_OF_NOTHING", 1});
    press(overlay, 3);
    frames(40);
    flow.settle();
    const Stack stack = flow.stack();
    // The size is checked first because the next line reads the first element. Either of the two
    // screens is a valid end of the pack, and the message prints the id that was found.
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_TRUE(stack[0] == Cascadoria::ST_WorldSelect || stack[0] == Cascadoria::ST_PuppetShow) << stack[0];
}

TEST_F(Screen_MenuOverlayTest, TheLanguageButtonRebuildsTheOverlayAloneAfterCommittingThePlays) {
    Screen_MenuOverlay& overlay = pauseLevel({"LP_ONE", "LN_GOING_DOWN", 1});
    const Vorlane::Language before = TextManager::getCurrentLanguage();
    const int plays = timesPlayed("LP_ONE", "LN_GOING_DOWN");
    // With all fonts removed, the lookup of "normal" below can succeed only if fonts were built
    // again after the press.
    Vorlane::FontManager::getInstancePtr()->removeAllFonts();
    // The press replaces the overlay, so the reference is not used after this line.
    press(overlay, 30);
    frames(1);
    // The play screen is gone from beneath the overlay, which is why its play has to be committed
    // before the switch.
    EXPECT_EQ(flow.stack(), Stack{5});
    EXPECT_NE(TextManager::getCurrentLanguage(), before);
    EXPECT_EQ(timesPlayed("LP_ONE", "LN_GOING_DOWN"), plays + 1);
    // The new overlay built the game's fonts for the new language.
    EXPECT_TRUE(Vorlane::FontManager::getInstancePtr()->getFont("normal"));
    EXPECT_TRUE(ScreenManager::getScreenWithName(Cascadoria::ST_MenuOverlay));
}

TEST_F(Screen_MenuOverlayTest, ResumingAfterALanguageSwitchStartsTheLevelAgain) {
    setLevel({"LP_ONE", "LN_GOING_DOWN", 1});
    Vorlane::PropertyList reload;
    // Opens the overlay as it stands after a language switch, alone on the stack with no play
    // screen to return to. Resume must then start the level from the names in GameSettings.
    reload.setValueForKey("ReloadFonts", Vorlane::Property(1));
    Screen_MenuOverlay& overlay = pushOverlay(reload);
    press(overlay, 0);
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{1});
    EXPECT_EQ(GameSettings::currentLevelName, "LN_GOING_DOWN");
    EXPECT_EQ(GameSettings::currentLevelIndex, 1);
    auto* play = dynamic_cast<Screen_RodurTest*>(ScreenManager::getScreenWithName(Cascadoria::ST_RodurTest));
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->finishedLoading());
    ScreenManager::shutdown();

    // A level the database does not know sends the player to the main menu.
    setLevel({"LP_ONE", "LN_NOWHERE", 1});
    press(pushOverlay(reload), 0);
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{3});
}

TEST_F(Screen_MenuOverlayTest, SkippingAfterALanguageSwitchStartsTheNextLevelWhenThereIsOne) {
    Vorlane::PropertyList reload;
    reload.setValueForKey("ReloadFonts", Vorlane::Property(1));
    setLevel({"LP_ONE", "LN_FIRST_DIG", 0});
    // Skipping moves GameSettings from index 0 of the pack to the next level and opens a new play
    // screen for it.
    press(pushOverlay(reload), 3);
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{1});
    EXPECT_EQ(GameSettings::currentLevelName, "LN_GOING_DOWN");
    ScreenManager::shutdown();

    // After the pack's last level nothing starts, and resume still does.
    setLevel({"LP_TOBBLE_PICKS", "LN_FIST_FULL_OF_NOTHING", 1});
    Screen_MenuOverlay& overlay = pushOverlay(reload);
    press(overlay, 3);
    flow.settle();
    // The overlay stays on the stack, so the same reference is still valid for the resume below.
    EXPECT_EQ(flow.stack(), Stack{5});
    press(overlay, 0);
    flow.settle();
    EXPECT_EQ(flow.stack(), Stack{1});
    EXPECT_EQ(GameSettings::currentLevelName, "LN_FIST_FULL_OF_NOTHING");
}

TEST_F(Screen_MenuOverlayTest, TheButtonsCloseUpAroundTheOnesALevelHides) {
    // Slots 0 to 3 are the layout's places of buttons 0 to 3; halves are midpoints.
    const struct {
        const char* name;
        PausedLevel level;
        // In units of the button spacing: with button 0 at x 200 and a spacing of 100, slot 1.5 is
        // x 350. Without button 3 the others move right by half a slot, to 0.5, 1.5 and 2.5; a
        // secret level also hides button 1, and button 0 moves one more slot to 1.5. Hidden
        // buttons have their positions checked too.
        float slots[4];
        bool visible[4];
        // Null leaves the caption of button 1 unchecked.
        const char* leaveCaption;
    } cases[] = {
        {"pack level", {"LP_ONE", "LN_GOING_DOWN", 1}, {0, 1, 2, 3}, {true, true, true, true}, nullptr},
        {"outside a pack", {"", "LN_TEST", 1}, {0.5f, 1.5f, 2.5f, 3}, {true, true, true, false}, nullptr},
        {"secret", {"LP_SECRET", "LN_PLANETS", -1, false, true}, {1.5f, 1.5f, 2.5f, 3}, {true, false, true, false},
         nullptr},
        {"challenge bonus", {"LP_BONUS_BARTLE", "LN_BARTLE_CHALLENGE_BONUS", 0, true}, {0.5f, 1.5f, 2.5f, 3},
         {true, true, true, false}, "CHALLENGES"},
        {"collection bonus", {"LP_BONUS_MOON", "LN_BUNKER", 5, true}, {0.5f, 1.5f, 2.5f, 3}, {true, true, true, false},
         "COLLECTION"},
        {"mystery bonus", {"LP_MYSTERY", "LN_MYSTERY_BONUS", 3, true}, {0.5f, 1.5f, 2.5f, 3},
         {true, true, true, false}, "LEVELS"},
        {"challenge", {"LP_BARTLE_ONE", "LN_BARTLE_FIRST_BITE", 0, false, false, 1}, {1, 2, 3, 3},
         {true, true, true, false}, "CHALLENGES"},
        {"mystery challenge", {"LP_MYSTERY", "LN_FIRST_DIG", 0, false, false, 1, true}, {1, 2, 2, 3},
         {true, false, true, false}, "CHALLENGES"},
    };
    // Filled from the first case alone. That case must stay first, because it shows all four
    // buttons in their layout places and the later ones are measured against it.
    std::vector<float> places;
    float row = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(c.level);
        Screen_MenuOverlay& overlay = pushOverlay();
        if (places.empty()) {
            for (int id = 0; id < 4; ++id) {
                places.push_back(widget(overlay, id).getLocalPosition().x);
            }
            row = widget(overlay, 0).getLocalPosition().y;
        }
        const float spacing = places[1] - places[0];
        ASSERT_GT(spacing, 0.0f);
        for (int id = 0; id < 4; ++id) {
            SCOPED_TRACE(id);
            // The expected place is computed from a spacing in floats, so a small tolerance is
            // allowed here, while the row must stay equal.
            EXPECT_NEAR(widget(overlay, id).getLocalPosition().x, places[0] + c.slots[id] * spacing, 1e-3f);
            EXPECT_FLOAT_EQ(widget(overlay, id).getLocalPosition().y, row);
            EXPECT_EQ(widget(overlay, id).isVisible(), c.visible[id]);
        }
        if (c.leaveCaption) {
            EXPECT_EQ(static_cast<Vorlane::Widget_PushButton&>(widget(overlay, 1)).getDisplayText(),
                      TextManager::getString(c.leaveCaption));
        }
        // Widget 5 belongs to challenges: it shows for ids from 0 up and is hidden for -1.
        EXPECT_EQ(widget(overlay, 5).isVisible(), c.level.challenge >= 0);
        ScreenManager::shutdown();
    }
}

TEST_F(Screen_MenuOverlayTest, TheLayoutFollowsTheStorylineAndTheChallengeKind) {
    // The variants differ by the panel behind the buttons (widget 21).
    const struct {
        int storyline;
        int challenge;
        bool mystery;
        // Storyline 1 takes the bartle panel even in a mystery challenge. Otherwise a challenge
        // decides by its mystery flag, also against storyline 3, and without a challenge storyline
        // 3 takes the mystery panel and 0 and 2 the plain one.
        const char* panel;
    } cases[] = {
        {0, -1, false, "menu_panel.png"},        {2, -1, false, "menu_panel.png"},
        {1, -1, false, "menu_panel_bartle.png"}, {0, 2, false, "menu_panel_bartle.png"},
        {1, 2, true, "menu_panel_bartle.png"},   {0, 2, true, "menu_panel_mystery.png"},
        {3, -1, false, "menu_panel_mystery.png"}, {3, 2, false, "menu_panel_bartle.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " storyline " + std::to_string(c.storyline));
        setLevel({"LP_ONE", "LN_GOING_DOWN", 1, false, false, c.challenge, c.mystery});
        // Set before the overlay is pushed, as the layout is chosen when the overlay is built.
        GameSettings::currentStoryline = c.storyline;
        auto& panel = static_cast<Vorlane::Widget_Label&>(widget(pushOverlay(), 21));
        ASSERT_TRUE(panel.getBGTexture());
        const std::string file = panel.getBGTexture()->getFileName();
        // Compares the file name without its folders. In a path without a slash, rfind gives npos,
        // and adding 1 wraps to 0, which keeps the whole name.
        EXPECT_EQ(file.substr(file.rfind('/') + 1), c.panel);
        ScreenManager::shutdown();
    }
}

TEST_F(Screen_MenuOverlayTest, TheNameLabelShowsTheShortFormBeforeTheLevelsName) {
    setLevel({"LP_ONE", "LN_GOING_DOWN", 1});
    auto& name = static_cast<Vorlane::Widget_Label&>(widget(pushOverlay(), 4));
    EXPECT_EQ(name.getText(), GameSettings::levelShorthand(false) + ": " + TextManager::getString("LN_GOING_DOWN"));
    ScreenManager::shutdown();

    // A level of the editor's list without a name of its own shows its file name alone.
    setLevel({"", "NULL", 0});
    GameSettings::currentLevelPackIndex = -1;
    // Level index 0 selects this entry. The label drops the folders and the extension and has no
    // short form in front: "/Levels/Custom/my_level.png" becomes "my_level".
    GameSettings::mLevelList = {"/Levels/Custom/my_level.png"};
    auto& file = static_cast<Vorlane::Widget_Label&>(widget(pushOverlay(), 4));
    EXPECT_EQ(file.getText(), "my_level");
}

}  // namespace
