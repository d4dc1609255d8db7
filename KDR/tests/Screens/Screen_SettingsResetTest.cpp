/*
 * Drives the reset page through its event, message and key handlers and checks what it opens, what
 * it sends and how its widgets move. SetUp writes a layout and texts and installs a factory that
 * builds a ResetProbe; a test opens that probe, feeds it presses or dialogue answers, steps frames
 * and reads flow->opened and flow->messages. Those lists are cleared just before the action under
 * test, so that opening the page does not count. The frame step is 1/32 s, which makes the 0.25 s
 * slide eight frames long.
 */
#include "Screens/Screen_SettingsReset.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Support/SettingsScreenFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Text/TextManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vorlane;
using namespace Cascadoria;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

class ResetProbe : public Screen_SettingsReset {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
};

// Widgets at known pixel places: the back button 10 at x 40, the instructions 20 in a box 300
// wide, and the confirmation buttons 30 to 32, the first at x 200. The slide and wrap tests take
// their expected numbers from here, so moving a widget changes them.
const char* const kResetLayout =
    "<Widgets><Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"10\" pos=\"0 0 40 40\" size=\"0 0 40 40\"/>"
    "<Widget type=\"WT_LABEL\" id=\"20\" pos=\"0 0 384 100\" size=\"0 0 300 60\" font=\"normal\" "
    "textNT=\"Press the buttons in the right order to reset\"/>"
    "<Widget type=\"WT_LABEL\" id=\"21\" pos=\"0 0 384 160\" size=\"0 0 500 60\" font=\"normal\" textNT=\"3 2 1 3\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"30\" pos=\"0 0 200 300\" size=\"0 0 80 80\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"31\" pos=\"0 0 384 300\" size=\"0 0 80 80\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"32\" pos=\"0 0 568 300\" size=\"0 0 80 80\"/>"
    "</Widgets>";

Widget::WidgetActionRet resetButtonPress() {
    Widget::WidgetActionRet ret;
    ret.valBool = true;
    return ret;
}

// Answers reach the page as messages: 12 is yes, 13 no and 14 the acknowledgement of a report. The
// ID names the dialogue being answered, 0 for the confirmation and 1 for the report, so one
// handler can tell them apart.
Message dialogueAnswer(unsigned int id, int dialogue) {
    Message message(MC_GAME, id);
    message.mProperties.setValueForKey("ID", Property(dialogue));
    return message;
}

class SettingsResetTest : public KDRTest::SettingsScreenFixture {
protected:
    void SetUp() override {
        SettingsScreenFixture::SetUp();
        dir.write("Data/SN_SettingsReset.xml", kResetLayout);
        loadTexts("ARE_YOU_SURE\tSure?\tSure?\t\nCANNOT_BE_UNDONE\tNo way back\tNo way back\t\n"
                  "RESET\tReset\tReset\t\nGAME_IS_RESET\tAll gone\tAll gone\t\n");
        // Null for other ids: the dialogue and the profile are not built here, yet flow->opened
        // still lists them.
        make = [](unsigned int id) -> GameScreen* {
            return id == ST_SettingsReset ? new ResetProbe() : nullptr;
        };
    }

    // Eight frames cover the slide, so the panel stands at its laid-out place before a test
    // presses or measures anything.
    ResetProbe& openResting() {
        ResetProbe& screen = openAlone<ResetProbe>(ST_SettingsReset);
        frames(8);
        return screen;
    }

    // Presses confirmation buttons by their index and applies what they queued.
    static void pressAll(ResetProbe& screen, const std::vector<int>& indices) {
        for (int index : indices) {
            screen.handleEvent(Screen_SettingsReset::WI_FIRST_BUTTON + index, resetButtonPress(), nullptr);
        }
        ScreenManager::update(kFrame);
    }
};

TEST_F(SettingsResetTest, FourRightPressesAskForConfirmationAndAWrongOneStartsOver) {
    // Indices count from 0, so 2 1 0 2 is the 3 2 1 3 printed in the layout. collected is the
    // length of the right run so far: in the last case 2 and 1 match, the second 1 sets it back to
    // 0 and the final 2 makes it 1. Completing the order also returns it to 0.
    const struct {
        const char* name;
        std::vector<int> presses;
        int collected;
        bool asks;
    } cases[] = {
        {"the order", {2, 1, 0, 2}, 0, true},
        {"three right", {2, 1, 0}, 3, false},
        {"three right, then wrong", {2, 1, 0, 1}, 0, false},
        {"wrong, then the order", {0, 2, 1, 0, 2}, 0, true},
        {"a wrong first press", {1}, 0, false},
        {"started over after a wrong one", {2, 1, 1, 2}, 1, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        ResetProbe& screen = openResting();
        flow->opened.clear();
        pressAll(screen, item.presses);
        EXPECT_EQ(screen.getPressedCount(), item.collected);
        if (item.asks) {
            ASSERT_EQ(flow->opened.size(), 1u);
            EXPECT_EQ(flow->opened[0], (OpenedScreen{ST_Dialogue, {"Body=s:No way back", "DialogueType=i:1",
                                                                   "Header=s:Sure?", "ID=i:0"}}));
        } else {
            EXPECT_TRUE(flow->opened.empty());
        }
    }
}

// Yes resets and, once the page is on top again, reports it; the report's acknowledgement
// brings the start-up language back and slides back to the profile with its fonts reloaded.
TEST_F(SettingsResetTest, ConfirmingResetsReportsAndGoesBack) {
    ResetProbe& screen = openResting();
    pressAll(screen, {2, 1, 0, 2});
    flow->messages.clear();
    EXPECT_EQ(screen.messageRx(dialogueAnswer(13, 0)), 0) << "no";
    EXPECT_TRUE(flow->messages.empty());
    EXPECT_EQ(screen.messageRx(dialogueAnswer(12, 0)), 0);
    EXPECT_EQ(flow->messages, (std::vector<SentMessage>{{29, {}}}));
    EXPECT_TRUE(screen.showsResetDone());

    flow->opened.clear();
    // The confirmation still lies on top here; without this pop the page would get no turn to push
    // its report.
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(kFrame);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0], (OpenedScreen{ST_Dialogue, {"Body=s:All gone", "DialogueType=i:0",
                                                           "Header=s:Reset", "ID=i:1"}}));
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(kFrame);

    const int systemLanguage = GameSettings::systemLanguage;
    GameSettings::systemLanguage = ITALIAN;
    flow->messages.clear();
    flow->opened.clear();
    // Neither answer fits: the first acknowledges dialogue 2, the second says yes to the report
    // instead of acknowledging it.
    EXPECT_EQ(screen.messageRx(dialogueAnswer(14, 2)), 0);
    EXPECT_EQ(screen.messageRx(dialogueAnswer(12, 1)), 0);
    EXPECT_FALSE(screen.isLeaving()) << "only the report's acknowledgement leaves";
    screen.messageRx(dialogueAnswer(14, 1));
    EXPECT_EQ(TextManager::getCurrentLanguage(), ITALIAN);
    EXPECT_EQ(flow->messages, (std::vector<SentMessage>{{72, {}}}));
    // Eight frames for the slide and one more in which the queued profile is pushed.
    frames(9);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0].name, static_cast<unsigned int>(ST_SettingsProfile));
    const std::vector<std::string>& keys = flow->opened[0].properties;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "ReloadFonts=i:1");
    EXPECT_EQ(keys[1], "ReverseIntro=i:1");
    GameSettings::systemLanguage = systemLanguage;
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
}

TEST_F(SettingsResetTest, EveryPressRestartsItsButtonsBounce) {
    ResetProbe& screen = openResting();
    Widget* button = screen.widget(Screen_SettingsReset::WI_FIRST_BUTTON + 1);
    screen.handleEvent(Screen_SettingsReset::WI_FIRST_BUTTON + 1, resetButtonPress(), nullptr);
    frames(6);
    // 0.1875 s of 0.4 on the linear curve: (0.75 + 0.25 c, 0.75 + 0.25 (2 - c)).
    const float c = 0.1875f / 0.4f;
    EXPECT_NEAR(button->getLocalScale().x, 0.75f + 0.25f * c, 1e-4f);
    EXPECT_NEAR(button->getLocalScale().y, 0.75f + 0.25f * (2.0f - c), 1e-4f);
    // Without a restart the next check would see seven frames, c = 0.547 and x = 0.887, instead of
    // one frame's c = 0.078 and x = 0.770.
    screen.handleEvent(Screen_SettingsReset::WI_FIRST_BUTTON + 1, resetButtonPress(), nullptr);
    frames(1);
    EXPECT_NEAR(button->getLocalScale().x, 0.75f + 0.25f * (0.03125f / 0.4f), 1e-4f);
    // Twenty frames are 0.625 s, past the 0.4 s bounce, whose end at c = 1 gives 1.0 on both axes.
    frames(20);
    EXPECT_NEAR(button->getLocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(button->getLocalScale().y, 1.0f, 1e-4f);
}

TEST_F(SettingsResetTest, ThePanelSlidesInAndTheBackKeyTakesItOutToTheRight) {
    ResetProbe& screen = openAlone<ResetProbe>(ST_SettingsReset);
    const float firstFrame = screen.widget(Screen_SettingsReset::WI_FIRST_BUTTON)->getLocalPosition().x;
    // One frame is an eighth of the slide, so seven eighths of a screen width are still to go.
    EXPECT_NEAR(firstFrame, 200.0f + 0.875f * kWidth, 1e-3f);
    frames(2);
    flow->opened.clear();
    screen.backKeyPressed();
    // The second press comes before any frame and must not queue a second profile.
    screen.backKeyPressed();
    const float atBack = screen.widget(Screen_SettingsReset::WI_FIRST_BUTTON)->getLocalPosition().x;
    frames(8);
    // From wherever the panel was, one screen width to the right.
    EXPECT_NEAR(screen.widget(Screen_SettingsReset::WI_FIRST_BUTTON)->getLocalPosition().x, atBack + kWidth, 1e-3f);
    // The back button is outside the sliding panel, so it keeps its x of 40.
    EXPECT_EQ(screen.widget(Screen_SettingsReset::WI_BACK)->getLocalPosition().x, 40.0f);
    frames(1);
    ASSERT_EQ(flow->opened.size(), 1u);
    EXPECT_EQ(flow->opened[0].name, static_cast<unsigned int>(ST_SettingsProfile));
}

// A page that goes while its bounce curve is missing takes its requests along: a late
// arrival of the curve would write into the gone page.
TEST_F(SettingsResetTest, APageThatGoesLeavesNoCurveRequestWaiting) {
    // With the file gone, the request the page makes on opening stays pending; shutdown then has
    // to take the page down and the request with it.
    std::remove(dir.file("Curves/one_to_one_bounce_fade.xml").c_str());
    openAlone<ResetProbe>(ST_SettingsReset);
    ASSERT_EQ(CurveManager::getManager()->getWaitingCurveRequestCount("/Curves/one_to_one_bounce_fade.xml"), 1u);
    ScreenManager::shutdown();
    ASSERT_EQ(ScreenManager::getScreenCount(), 0u);
    // Without a name the count covers the requests for every curve.
    EXPECT_EQ(CurveManager::getManager()->getWaitingCurveRequestCount(), 0u);
}

TEST_F(SettingsResetTest, TheInstructionsAreWrappedToTheFirstLabelsWidth) {
    ResetProbe& screen = openResting();
    auto* first = static_cast<Widget_Label*>(screen.widget(Screen_SettingsReset::WI_FIRST_TEXT));
    EXPECT_NE(first->getText().find('\n'), std::string::npos);
    EXPECT_GT(first->getTextScale(), 0.0f);
}

}  // namespace
