#include "Screens/Screen_ComicStrip.h"

#include "ScreenTypes.h"
#include "Support/ScreenFlow.h"

#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "Screens/ComicStrip.h"
#include "Screens/ScreenManager.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "Platform/OESExtensions.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_ComicStrip;
using KDRTest::FlowRecorder;

namespace {

const float kComicStripFrame = FlowRecorder::kFrame;

// Real comic screens in the recorded game flow; the layout (a finger catcher over the whole
// screen) comes from a fresh folder.
class Screen_ComicStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        const char* staged = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(staged);
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(content.path(), 0);
        FileManager::getInstancePtr()->addBasePath(staged, 1);
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        content.write("Data/SN_ComicStrip.xml",
                      "<?xml version=\"1.0\"?>\n<Widgets>\n"
                      "<Widget type=\"WT_FINGER_CATCHER\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\"/>\n</Widgets>\n");
    }

    void TearDown() override {
        ScreenManager::shutdown();
        ScreenCoord::setScreenResolution(savedResolution);
        TextureManager::getManager()->clearCache();
        delete FileManager::getInstancePtr();
    }

    // The centre of the frame after both passes, over black.
    static TestSupport::HeadlessGLContext::Pixel drawnCentre(Screen_ComicStrip& screen) {
        GraphicsGL::setViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        screen.draw(0);
        screen.draw(1);
        return TestSupport::HeadlessGLContext::forProcess(1, 64, 64).pixel(32, 32);
    }

    // The comic above a recorded screen.
    Screen_ComicStrip* open(bool alone = false) {
        if (!alone) {
            flow.place(Cascadoria::ST_MainMenu);
        }
        ScreenManager::pushScreen(Cascadoria::ST_ComicStrip);
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kComicStripFrame);
        return dynamic_cast<Screen_ComicStrip*>(ScreenManager::getScreenWithName(Cascadoria::ST_ComicStrip));
    }

    // Runs the stack until the comic's clock reaches the time.
    void runTo(float seconds) {
        while (clock + kComicStripFrame <= seconds) {
            ScreenManager::update(kComicStripFrame);
            clock += kComicStripFrame;
        }
    }

    TestSupport::TempDir content;
    KDRTest::ScreenFlow flow{{{Cascadoria::ST_ComicStrip, [] { return new Screen_ComicStrip(); }}}};
    Vector2 savedResolution;
    // The frame that opened the comic counts.
    float clock = kComicStripFrame;
};

// Untouched, the panels take 12, 6, 3, 2, 3, 2, 2 and 4 s, with a fade after panels 0 and 4
// and a wipe after panel 1, whose covered screen brings in the next panel; then the comic
// fades to level select.
TEST_F(Screen_ComicStripTest, UntouchedThePanelsKeepTheirTimesAndTheComicEndsByItself) {
    Screen_ComicStrip* screen = open();
    ASSERT_TRUE(screen);
    const struct {
        float time;
        int panel;
    } checks[] = {{11.5f, 0}, {14.0f, 1}, {18.5f, 1}, {20.0f, 2}, {22.5f, 3}, {25.5f, 4},
                  {28.5f, 5}, {30.8f, 6}, {33.5f, 7}, {35.5f, 7}};
    for (const auto& check : checks) {
        runTo(check.time);
        EXPECT_EQ(screen->getComicStrip().getPanelOnShow(), check.panel) << check.time;
        EXPECT_FALSE(screen->hasEnded()) << check.time;
    }
    // The screen goes once its fade has covered the display: nothing touches it after the end.
    while (!screen->hasEnded() && clock < 40.0f) {
        runTo(clock + kComicStripFrame);
    }
    EXPECT_GT(clock, 35.5f);
    EXPECT_LT(clock, 37.0f);
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{2}));
}

TEST_F(Screen_ComicStripTest, AFingerFadesOnDuringThePanAndEndsTheComicDuringTheFade) {
    Screen_ComicStrip* screen = open();
    ASSERT_TRUE(screen);
    runTo(2.0f);
    screen->touchDown(0, Vector2(640.0f, 360.0f));
    ScreenManager::update(kComicStripFrame);
    EXPECT_TRUE(screen->getComicStrip().getTransition()) << "panel 0's fade starts at once";
    EXPECT_FALSE(screen->hasEnded());
    screen->touchUp(0, Vector2(640.0f, 360.0f));
    ScreenManager::update(kComicStripFrame);
    screen->touchDown(1, Vector2(640.0f, 360.0f));
    ScreenManager::update(kComicStripFrame);
    ASSERT_TRUE(screen->getComicStrip().getTransition());
    EXPECT_TRUE(screen->hasEnded()) << "a finger during the fade ends the comic";
    flow.settle();
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{2}));
}

// Panels 2 and 3 have no transition: a finger cuts to the next one while the camera pans.
TEST_F(Screen_ComicStripTest, EachNewFingerAdvancesOnceAFingerHeldDoesNot) {
    Screen_ComicStrip* screen = open();
    ASSERT_TRUE(screen);
    runTo(20.0f);
    ASSERT_EQ(screen->getComicStrip().getPanelOnShow(), 2);
    screen->touchDown(0, Vector2(100.0f, 100.0f));
    ScreenManager::update(kComicStripFrame);
    EXPECT_EQ(screen->getComicStrip().getPanelOnShow(), 3);
    for (int frame = 0; frame < 10; ++frame) {
        screen->touchMoved(0, Vector2(101.0f, 100.0f), Vector2(100.0f, 100.0f));
        ScreenManager::update(kComicStripFrame);
    }
    EXPECT_EQ(screen->getComicStrip().getPanelOnShow(), 3) << "a finger that stays down advances once";
    screen->touchUp(0, Vector2(101.0f, 100.0f));
    ScreenManager::update(kComicStripFrame);
    screen->touchDown(1, Vector2(900.0f, 500.0f));
    ScreenManager::update(kComicStripFrame);
    EXPECT_EQ(screen->getComicStrip().getPanelOnShow(), 4);
}

// The first, tall picture (sky over ground) is seen from its upper half, then the camera pans
// to its lower half.
TEST_F(Screen_ComicStripTest, ThePanelIsDrawnThroughTheStripsCamera) {
    Screen_ComicStrip* screen = open();
    ASSERT_TRUE(screen);
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;
    EXPECT_EQ(drawnCentre(*screen), (Pixel{120, 190, 240, 255}));
    runTo(10.0f);
    EXPECT_EQ(drawnCentre(*screen), (Pixel{90, 170, 80, 255}));
}

TEST_F(Screen_ComicStripTest, BackReturnsWithoutAFadeOnceAndNeverEmptiesTheStack) {
    for (bool alone : {false, true}) {
        SCOPED_TRACE(alone);
        Screen_ComicStrip* screen = open(alone);
        ASSERT_TRUE(screen);
        flow.opened.clear();
        screen->backKeyPressed();
        screen->backButtonOnRemotePressed();
        ScreenManager::update(kComicStripFrame);
        EXPECT_FALSE(ScreenManager::isTransitioning());
        EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{alone ? 2u : 3u}));
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kComicStripFrame);
    }
}

// The comic is on its second panel when the button is pressed, so the one that opens shows
// that it is new by starting at the first: a freed screen's address may well be reused.
TEST_F(Screen_ComicStripTest, TheRestartButtonOpensTheComicAgainBehindAFade) {
    Screen_ComicStrip* screen = open();
    ASSERT_TRUE(screen);
    runTo(14.0f);
    ASSERT_EQ(screen->getComicStrip().getPanelOnShow(), 1);
    Widget::WidgetActionRet press;
    press.valBool = true;
    screen->handleEvent(Screen_ComicStrip::WI_Restart, press, nullptr);
    EXPECT_TRUE(ScreenManager::isTransitioning());
    flow.settle();
    ASSERT_EQ(flow.stack(), (std::vector<unsigned int>{11}));
    Screen_ComicStrip* again = dynamic_cast<Screen_ComicStrip*>(ScreenManager::peekTop());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getComicStrip().getPanelOnShow(), 0);
}

}  // namespace
