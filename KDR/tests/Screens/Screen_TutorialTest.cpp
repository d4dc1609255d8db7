/*
 * Checks how the tutorial page is entered and left. Two things steer it: the FromMainMenu
 * property, which decides the visible button and the next screen, and whether another screen lies
 * beneath, in which case leaving just pops. openAlone empties the stack first, while open puts the
 * page above the screen 3 that is already there. Taps and remote presses then act through
 * ScreenManager, and flow records the messages and screens that follow.
 */
#include "Screens/Screen_Tutorial.h"

#include "ScreenLoader.h"
#include "ScreenTypes.h"
#include "Support/PopupScreenFixture.h"

#include "Graphics/GUI/Widget.h"
#include "Screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_Tutorial;
using Cascadoria::ST_Settings;
using Cascadoria::ST_Tutorial;
using Cascadoria::ST_WorldSelect;
using KDRTest::SentMessage;

namespace {

// The tutorial with its widgets in reach.
class TutorialProbe : public Screen_Tutorial {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
};

// The places of buttons 1 and 3 in the layout below, so that a tap there hits them.
const Vector2 kForward(600.0f, 380.0f);
const Vector2 kBack(100.0f, 380.0f);

class TutorialTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        content.write("Data/SN_Tutorial.xml",
                      "<Widgets>"
                      "<Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
                      "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0 0 600 380\" size=\"0 0 100 60\" layer=\"3\"/>"
                      "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" pos=\"0 0 100 380\" size=\"0 0 100 60\" layer=\"3\"/>"
                      "</Widgets>");
        make = [this](unsigned int id) -> GameScreen* {
            return id == ST_Tutorial ? new TutorialProbe() : nullptr;
        };
    }

    // The tutorial as the main menu or the settings open it: on an emptied stack.
    TutorialProbe& openAlone(bool fromMainMenu) {
        // Clears the screen that is there from the start: with one beneath it the page would pop
        // on leaving and push no next screen.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        PropertyList properties;
        // For the way in from the settings the key is left out, not set to 0.
        if (fromMainMenu) {
            properties.setValueForKey("FromMainMenu", Property(1));
        }
        open(ST_Tutorial, properties);
        return top();
    }

    static TutorialProbe& top() { return *static_cast<TutorialProbe*>(ScreenManager::peekTop()); }

    static bool shown(int id) { return top().widget(id)->isVisible(); }
};

TEST_F(TutorialTest, OnlyTheButtonThatFitsTheWayInIsShown) {
    openAlone(true);
    EXPECT_TRUE(shown(Screen_Tutorial::WI_FORWARD));
    EXPECT_FALSE(shown(Screen_Tutorial::WI_BACK));
    openAlone(false);
    EXPECT_FALSE(shown(Screen_Tutorial::WI_FORWARD));
    EXPECT_TRUE(shown(Screen_Tutorial::WI_BACK));
}

TEST_F(TutorialTest, LeavingAloneGoesOnToTheScreenOfTheWayIn) {
    // The last case leaves with the forward tap and then presses back twice before the leave has
    // settled; neither the stack nor the count may change for that.
    const struct {
        const char* name;
        bool fromMainMenu;
        bool tapForward;
        bool tapBack;
        int backKeys;
        std::vector<unsigned int> stack;
    } cases[] = {
        {"forward from the menu", true, true, false, 0, {ST_WorldSelect}},
        {"back key from the menu", true, false, false, 1, {ST_WorldSelect}},
        {"back button from the settings", false, false, true, 0, {ST_Settings}},
        {"back key from the settings", false, false, false, 1, {ST_Settings}},
        {"forward, then back twice", true, true, false, 2, {ST_WorldSelect}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        openAlone(item.fromMainMenu);
        flow.opened.clear();
        if (item.tapForward) {
            tap(kForward);
        }
        if (item.tapBack) {
            tap(kBack);
        }
        for (int press = 0; press < item.backKeys; ++press) {
            // An update after each press lets it take effect before the next one comes.
            ScreenManager::backButtonOnRemotePressed();
            ScreenManager::update(kFrame);
        }
        flow.settle();
        EXPECT_EQ(flow.stack(), item.stack);
        EXPECT_EQ(flow.opened.size(), 1u) << "one leave, one screen pushed";
    }
}

TEST_F(TutorialTest, AboveOtherScreensLeavingOnlyPops) {
    PropertyList properties;
    properties.setValueForKey("FromMainMenu", Property(1));
    open(ST_Tutorial, properties);
    tap(kForward);
    flow.settle();
    // 3 is the screen from before the tutorial; being uncovered again is not an opening, so the
    // list below stays empty.
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3}));
    EXPECT_TRUE(flow.opened.empty());
}

TEST_F(TutorialTest, EnteringAnnouncesTheTextScreenAndItsLayout) {
    flow.messages.clear();
    open(ST_Tutorial, PropertyList());
    // The exact list: 11 with the screen's name first, then 15 and 17, and nothing else.
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{
                                 {11, {"Event=s:ScreenEvent", "ScreenEnter=s:Screen_Tutorial"}}, {15, {}}, {17, {}}}));
}

TEST_F(TutorialTest, TakesMessageSixteenAndTheFirstAnswerOfDialogueTwoWithoutActing) {
    open(ST_Tutorial, PropertyList());
    // Of the answers, 12 with ID 2 is the one taken. The same message for dialogue 1 or without an
    // ID returns 0, so an absent ID must not be read as 2.
    const struct {
        unsigned int id;
        int dialogue;  // -1: no "ID"
        int handled;
    } cases[] = {{16, -1, 1}, {12, 2, 1}, {12, 1, 0}, {12, -1, 0}, {13, 2, 0}, {11, -1, 0}};
    for (const auto& item : cases) {
        Message message(MC_GAME, item.id);
        if (item.dialogue >= 0) {
            message.mProperties.setValueForKey("ID", Property(item.dialogue));
        }
        EXPECT_EQ(top().messageRx(message), item.handled) << "message " << item.id << " ID " << item.dialogue;
    }
    // Handled or not, none of the messages may have moved the stack.
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, ST_Tutorial}));
}

}  // namespace
