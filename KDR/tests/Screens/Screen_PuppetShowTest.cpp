/*
 * Plays small puppet shows on the real screen and checks its title card, skip hint, natural end,
 * failsafe path, camera drag, back key and replay button. The fixture writes a layout and a few
 * shows into a temporary folder; open pushes the screen with chosen properties and runs one frame.
 * The tests then step time by hand and hand widget events straight to handleEvent. What the screen
 * does in answer is read from flow: the messages it sent, the screens it opened and the stack that
 * is left. Since open has already spent a frame, the frame counts start from 1/32 s.
 */
#include "Screens/Screen_PuppetShow.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Support/ScreenFlow.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_PuppetShow;
using KDRTest::FlowRecorder;
using KDRTest::SentMessage;

namespace {

// The frame counts below rest on this being 1/32 s. The fraction is a power of two, so adding
// frames up stays exact and a title can be checked on the very frame it disappears.
const float kPuppetShowFrame = FlowRecorder::kFrame;

// Real puppet-show screens in the recorded game flow; shows and the screen's layout come
// from a fresh folder.
class Screen_PuppetShowTest : public ::testing::Test {
protected:
    // Deleting the file manager first makes getInstancePtr start a new one, without base paths
    // left by an earlier test. Resolution and level pack index belong to the whole process, so
    // their old values are saved here and put back in TearDown. The index 4 is also the number
    // that showEvent expects in the events.
    void SetUp() override {
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(content.path(), 0);
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        savedPackIndex = Cascadoria::GameSettings::currentLevelPackIndex;
        Cascadoria::GameSettings::currentLevelPackIndex = 4;
        // Both labels start hidden, so a test that finds one visible knows that the screen itself
        // has shown it.
        content.write("Data/SN_PuppetShow.xml",
                      "<?xml version=\"1.0\"?>\n<Widgets>\n"
                      "<Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" priority=\"10\"/>\n"
                      "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0.9 0.9\" size=\"0 0 100 50\"/>\n"
                      "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0.5 0.2\" size=\"0 0 400 60\" visible=\"false\"/>\n"
                      "<Widget type=\"WT_LABEL\" id=\"3\" pos=\"0.5 0.9\" size=\"0 0 400 60\" visible=\"false\"/>\n"
                      "</Widgets>\n");
        // The long show has no scene, and the tests run it for up to three seconds without
        // reaching an end. The short one has a single scene of 0.1 s and is over after a few
        // frames. The broken one leaves its tags open, so it is not well-formed XML.
        show("long", "");
        show("short", "<Scene><Duration value=\"0.1\"/></Scene>");
        content.write("PuppetShows/broken.ps", "<PuppetShow><Scene>");
    }

    // The file manager goes too, because its base path points into a folder that disappears with
    // the fixture.
    void TearDown() override {
        Cascadoria::GameSettings::currentLevelPackIndex = savedPackIndex;
        ScreenCoord::setScreenResolution(savedResolution);
        delete FileManager::getInstancePtr();
    }

    void show(const std::string& name, const std::string& body) {
        content.write("PuppetShows/" + name + ".ps", "<?xml version=\"1.0\"?><PuppetShow>" + body + "</PuppetShow>");
    }

    // Pushes the show screen with these keys above a recorded screen and applies the change.
    Screen_PuppetShow* open(const std::vector<std::pair<std::string, Property>>& keys) {
        flow.place(Cascadoria::ST_MainMenu);
        PropertyList list;
        for (const auto& key : keys) {
            list.setValueForKey(key.first, key.second);
        }
        // The push takes effect at the commit, and the update gives the screen its first frame.
        // The pointer returned is null when no puppet-show screen is found afterwards, so the
        // tests that use it assert it first.
        ScreenManager::pushScreen(Cascadoria::ST_PuppetShow, list);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kPuppetShowFrame);
        return dynamic_cast<Screen_PuppetShow*>(ScreenManager::getScreenWithName(Cascadoria::ST_PuppetShow));
    }

    // The kind of touch travels in valInt1: 3 is the tap, and the camera test sends 2 for a drag.
    // No frame runs in here, so two calls in a row are two taps at the same moment of the show.
    static void tap(Screen_PuppetShow& screen) {
        Widget::WidgetActionRet ret;
        ret.valInt1 = 3;
        screen.handleEvent(Screen_PuppetShow::WI_Canvas, ret, nullptr);
    }

    // The recorded properties are lines of key, type letter and value, in the order of their keys.
    // For "CinematicSkipped" the first line is "CinematicSkipped=i:4", and it sorts before
    // "Event".
    static SentMessage showEvent(const char* key) {
        return SentMessage{11, {std::string(key) + "=i:4", "Event=s:MiscEvent"}};
    }

    // Messages with another id are dropped. Comparing the whole list that remains therefore also
    // proves that no event was sent twice.
    std::vector<SentMessage> showEvents() const {
        std::vector<SentMessage> events;
        for (const SentMessage& message : flow.messages) {
            if (message.id == 11) {
                events.push_back(message);
            }
        }
        return events;
    }

    TestSupport::TempDir content;
    // The puppet show is the one screen given a factory here, so it runs for real while the others
    // are only recorded. Declared after content, flow is destroyed before the folder.
    KDRTest::ScreenFlow flow{{{Cascadoria::ST_PuppetShow, [] { return new Screen_PuppetShow(); }}}};
    Vector2 savedResolution;
    int savedPackIndex = 0;
};

TEST_F(Screen_PuppetShowTest, TheTitleFadesInAndOutThenHides) {
    Screen_PuppetShow* screen = open({{"PuppetShowFile", Property("/PuppetShows/long.ps")},
                                      {"TitleText", Property("The First Drops")},
                                      {"TitleDuration", Property(0.625f)}});
    ASSERT_TRUE(screen);
    auto* title = dynamic_cast<Widget_Label*>(screen->getLayoutWidget(Screen_PuppetShow::WI_Title));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "The First Drops");
    EXPECT_TRUE(title->isVisible());
    // The frame that opened the screen ran the clock to 1/32 s. Frames, then the title's
    // shade (0 to 255): in at 0.25 s, already fading out at 0.5 s, hidden at 0.625 s.
    const struct {
        int frames;
        int shade;
        bool visible;
    } steps[] = {{7, 128, true}, {8, 64, true}, {2, 32, true}, {2, 0, false}};
    // The steps add up, so their order matters. Seven frames after open the clock is at 8/32 =
    // 0.25 s, half of a half-second fade, and 255 / 2 gives 128. At 16/32 s only 0.125 s of the
    // title is left, a quarter of the fade, hence 64; at 18/32 s it is 32; at 20/32 = 0.625 s the
    // label is hidden.
    for (const auto& step : steps) {
        for (int frame = 0; frame < step.frames; ++frame) {
            ScreenManager::update(kPuppetShowFrame);
        }
        SCOPED_TRACE(screen->getShow().getPlaybackPosition());
        EXPECT_EQ(title->isVisible(), step.visible);
        if (step.visible) {
            EXPECT_NEAR(title->getTextDisplayColor().r, step.shade, 1);
            EXPECT_NEAR(title->getTextDisplayColor().a, step.shade, 1);
        }
    }
}

TEST_F(Screen_PuppetShowTest, WithoutADurationTheTitleStaysThreeSeconds) {
    Screen_PuppetShow* screen = open({{"PuppetShowFile", Property("/PuppetShows/long.ps")},
                                      {"TitleText", Property("Dinner Time")}});
    ASSERT_TRUE(screen);
    auto* title = dynamic_cast<Widget_Label*>(screen->getLayoutWidget(Screen_PuppetShow::WI_Title));
    // With the frame from open this makes 48/32 = 1.5 s, the middle of the three seconds. The next
    // 47 frames reach 95/32 = 2.97 s, where the title is still up, and one more lands on 3 s.
    for (int frame = 0; frame < 47; ++frame) {
        ScreenManager::update(kPuppetShowFrame);
    }
    EXPECT_EQ(title->getTextDisplayColor().r, 255) << "whole between the fades";
    for (int frame = 0; frame < 47; ++frame) {
        ScreenManager::update(kPuppetShowFrame);
    }
    EXPECT_TRUE(title->isVisible()) << screen->getShow().getPlaybackPosition();
    ScreenManager::update(kPuppetShowFrame);
    EXPECT_FALSE(title->isVisible());
}

TEST_F(Screen_PuppetShowTest, ATapShowsTheHintAndASecondTapWhileItIsUpSkips) {
    Screen_PuppetShow* screen = open({{"PuppetShowFile", Property("/PuppetShows/long.ps")},
                                      {"NextScreen", Property(1)}, {"Level", Property("first")}});
    ASSERT_TRUE(screen);
    Widget* hint = screen->getLayoutWidget(Screen_PuppetShow::WI_SkipHint);
    ASSERT_TRUE(hint);
    tap(*screen);
    EXPECT_TRUE(hint->isVisible());
    // Frames that do not land the timer on exactly 0, where a tap would skip at once.
    for (int frame = 0; frame < 67; ++frame) {
        // 67 frames of 0.03 s are 2.01 s, just past the two seconds of the hint.
        ScreenManager::update(0.03f);
    }
    EXPECT_FALSE(hint->isVisible()) << "the hint goes after two seconds";
    tap(*screen);
    EXPECT_TRUE(hint->isVisible()) << "a tap after the hint has gone shows it again";
    EXPECT_TRUE(showEvents().empty());

    // The hint is up again, so the first of these taps leaves the show and the second arrives
    // while the screen is already on its way out.
    tap(*screen);
    tap(*screen);
    EXPECT_EQ(showEvents(), (std::vector<SentMessage>{showEvent("CinematicSkipped")})) << "taps after leaving do nothing";
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{1}));
    ASSERT_EQ(flow.opened.size(), 1u);
    // The next screen receives the properties this one was opened with, listed by key and not in
    // the order the test gave them.
    EXPECT_EQ(flow.opened[0].properties,
              (std::vector<std::string>{"Level=s:first", "NextScreen=i:1", "PuppetShowFile=s:/PuppetShows/long.ps"}));
}

TEST_F(Screen_PuppetShowTest, ANaturalEndReportsItselfAndGoesToTheNextScreen) {
    const struct {
        bool mystery;
        std::vector<unsigned int> stack;
    } cases[] = {{false, {2}}, {true, {2, 7, 29}}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, Property>> keys = {{"PuppetShowFile", Property("/PuppetShows/short.ps")}};
        if (c.mystery) {
            keys.push_back({"IsMystery", Property(1)});
        }
        ASSERT_TRUE(open(keys));
        // The recorder lives through both cases, so the messages of the first must not count for
        // the second.
        flow.messages.clear();
        // The frame that passes the duration still plays; the one after it ends the show.
        for (int frame = 0; frame < 3; ++frame) {
            // After open and three frames the clock is at 4/32 = 0.125 s, past the 0.1 s of the
            // scene, and still no event may have been sent.
            ScreenManager::update(kPuppetShowFrame);
        }
        EXPECT_TRUE(showEvents().empty());
        ScreenManager::update(kPuppetShowFrame);
        EXPECT_EQ(showEvents(), (std::vector<SentMessage>{showEvent("CinematicFinished")}));
        flow.settle();
        EXPECT_EQ(flow.stack(), c.stack);
        // Clears the stack and runs a frame, so that the next case starts without the screens of
        // this one.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kPuppetShowFrame);
    }
}

// Missing or failing shows go straight to the failsafe screen, which defaults to the next
// screen, in the change that opened the show screen: nothing of it stays on the stack.
TEST_F(Screen_PuppetShowTest, AShowThatCannotPlayTakesTheFailsafeScreen) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, Property>> keys;
        std::vector<unsigned int> stack;
    } cases[] = {
        {"missing file",
         {{"PuppetShowFile", Property("/PuppetShows/none.ps")}, {"NextScreen", Property(1)},
          {"NextScreenFailsafe", Property(4)}},
         {4}},
        {"failsafe defaults to the next screen", {{"PuppetShowFile", Property("/PuppetShows/none.ps")}, {"NextScreen", Property(1)}}, {1}},
        {"no next screen at all", {{"PuppetShowFile", Property("/PuppetShows/none.ps")}}, {2}},
        {"no show file key", {{"NextScreenFailsafe", Property(4)}}, {4}},
        {"broken show", {{"PuppetShowFile", Property("/PuppetShows/broken.ps")}, {"NextScreenFailsafe", Property(4)}}, {4}},
        {"mystery", {{"PuppetShowFile", Property("/PuppetShows/none.ps")}, {"IsMystery", Property(1)}}, {2, 7, 29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture made anew for each case keeps the error count from being met by errors of an
        // earlier one.
        VorlaneTest::LogCapture log;
        flow.messages.clear();
        // The pointer is ignored: the show screen has already given way to the failsafe screen
        // when open returns.
        open(c.keys);
        EXPECT_EQ(flow.stack(), c.stack);
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_TRUE(showEvents().empty());
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kPuppetShowFrame);
    }
}

TEST_F(Screen_PuppetShowTest, BackGoesToLevelSelectOnceAndDragsMoveTheCamera) {
    Screen_PuppetShow* screen = open({{"PuppetShowFile", Property("/PuppetShows/long.ps")}});
    ASSERT_TRUE(screen);
    const Vector2 before = screen->getShow().getCamera().getPosition();
    Widget::WidgetActionRet drag;
    drag.valInt1 = 2;
    drag.valFloat1 = 5.0f;
    drag.valFloat2 = 3.0f;
    // The camera moves against the drag in x and with its value in y: 5 and 3 shift it by -5 and
    // +3.
    screen->handleEvent(Screen_PuppetShow::WI_Canvas, drag, nullptr);
    EXPECT_FLOAT_EQ(screen->getShow().getCamera().getPosition().x, before.x - 5.0f);
    EXPECT_FLOAT_EQ(screen->getShow().getCamera().getPosition().y, before.y + 3.0f);

    // Two ways of going back follow each other without a frame between them. Only the first may
    // count, so a single screen is opened, with no properties.
    screen->backKeyPressed();
    screen->backButtonOnRemotePressed();
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{2}));
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_TRUE(flow.opened[0].properties.empty());
}

TEST_F(Screen_PuppetShowTest, TheReplayButtonOpensTheOpeningShow) {
    Screen_PuppetShow* screen = open({{"PuppetShowFile", Property("/PuppetShows/long.ps")}});
    ASSERT_TRUE(screen);
    // The show has to be in the folder before the press; without it the new screen would take its
    // failsafe path and not play.
    show("intro_01", "");
    Widget::WidgetActionRet press;
    press.valBool = true;
    screen->handleEvent(Screen_PuppetShow::WI_Replay, press, nullptr);
    ScreenManager::update(kPuppetShowFrame);
    // A single 14 on the stack shows that the opening show replaces the running screen and is not
    // laid over it.
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{14}));
    Screen_PuppetShow* opening =
        dynamic_cast<Screen_PuppetShow*>(ScreenManager::getScreenWithName(Cascadoria::ST_PuppetShow));
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->getShow().isPlaying());
}

}  // namespace
