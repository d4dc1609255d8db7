/*
 * Drives a draggable handle through a WidgetManager and checks the positions it reports and the
 * pixels it draws. The report tests send finger events to the manager and then call step(), which
 * runs one update and reads the last event the handler recorded. The drawing tests call drawnAt(),
 * which renders a frame and reads one pixel back. The journal is shared with the recorder helpers,
 * so it is emptied before each test.
 */
#include "../BatchFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Manipulator.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using WidgetTest::journal;
using WidgetTest::Lines;
using WidgetTest::RecordingHandler;

namespace {

const float kManipulatorFrameSeconds = 0.03125f;

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

// A red handle on a 64 by 64 screen, drawn by the manager into the real headless context.
class ManipulatorTest : public VorlaneTest::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        journal().clear();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        // Clearing to zero alpha lets a pixel nobody drew, (0, 0, 0, 0), be told from the opaque
        // black of a dragged handle.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch::setDefaultProjectionMatrix();
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        red = makeTexture("red", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
    }

    void TearDown() override {
        // Widgets and texture must go before the base TearDown, because the fixture's members are
        // destroyed only after it has run.
        manager.clearAndDestroyAllWidgets();
        red = SharedPtr<Texture>();
        BatchFixture::TearDown();
    }

    Widget_Manipulator* add(bool fixed) {
        Widget_Manipulator* handle = new Widget_Manipulator(8, Vector2(20, 20), Vector2(16, 16), red, fixed);
        manager.addWidget(handle, 0);
        return handle;
    }

    // Where the handle asked to go on one update; (-1, -1) for no report.
    Vector2 step() {
        handler.events.clear();
        manager.update(kManipulatorFrameSeconds);
        // Only the last event of the update is returned. The marker cannot be mistaken for a
        // report here, as the tests expect positive coordinates only.
        return handler.events.empty() ? Vector2(-1, -1)
                                      : Vector2(handler.events.back().valFloat1, handler.events.back().valFloat2);
    }

    Pixel drawnAt(int x, int y) {
        glClear(GL_COLOR_BUFFER_BIT);
        SpriteBatch batch;
        batch.start(SpriteBatch::OptimalLayered);
        manager.drawAll(batch);
        batch.flush();
        // GL counts rows from the bottom, so screen y 20 is read from row 64 - 1 - 20 = 43.
        return context().pixel(x, kSize - 1 - y);
    }

    // Declared before the manager, which takes its address on construction and is destroyed first.
    RecordingHandler handler;
    WidgetManager manager{&handler, Vector2(kSize, kSize)};
    SharedPtr<Texture> red;
};

TEST_F(ManipulatorTest, AFreeHandleReportsWhereTheDraggingFingerWantsItsCentre) {
    Widget_Manipulator* handle = add(false);
    manager.touchDown(0, Vector2(24, 22));
    EXPECT_EQ(step(), Vector2(20, 20)) << "its own place at the down";
    // A finger held still gives no second report.
    EXPECT_EQ(step(), Vector2(-1, -1));
    manager.touchMoved(0, Vector2(30, 40), Vector2());
    EXPECT_EQ(step(), Vector2(26, 38)) << "the grab offset (4, 2) kept";
    manager.touchMoved(0, Vector2(60, 60), Vector2());
    EXPECT_EQ(step(), Vector2(56, 58)) << "followed outside the handle";
    EXPECT_EQ(handle->getLocalPosition(), Vector2(20, 20)) << "the screen moves it, not the handle";
}

TEST_F(ManipulatorTest, AFixedHandleReportsItsPlaceOnceAndLetsGoAtTheFirstMove) {
    add(true);
    manager.touchDown(0, Vector2(24, 22));
    EXPECT_EQ(step(), Vector2(20, 20));
    manager.touchMoved(0, Vector2(25, 22), Vector2());
    EXPECT_EQ(step(), Vector2(-1, -1));
    EXPECT_EQ(journal(), (Lines{"focus w8 FE_DOWN", "event 8 0", "focus w8 FE_MOVED"}));
}

TEST_F(ManipulatorTest, TheHandleIsDrawnInItsTextureAndBlackWhileDragged) {
    const Pixel kRed = {255, 0, 0, 255};
    const Pixel kBlack = {0, 0, 0, 255};
    const Pixel kClear = {0, 0, 0, 0};
    add(false);
    EXPECT_EQ(drawnAt(20, 20), kRed);
    // The handle covers x 12 to 28, so 13 is just inside and 30 just outside.
    EXPECT_EQ(drawnAt(13, 20), kRed);
    EXPECT_EQ(drawnAt(30, 20), kClear);

    manager.touchDown(0, Vector2(20, 20));
    manager.update(kManipulatorFrameSeconds);
    EXPECT_EQ(drawnAt(20, 20), kBlack);
    manager.touchUp(0, Vector2(20, 20));
    EXPECT_EQ(drawnAt(20, 20), kRed);
}

TEST_F(ManipulatorTest, AHandleWithoutATextureDrawsNothing) {
    manager.addWidget(new Widget_Manipulator(9, Vector2(20, 20), Vector2(16, 16), SharedPtr<Texture>(), false), 0);
    EXPECT_EQ(drawnAt(20, 20), (Pixel{0, 0, 0, 0}));
}

}  // namespace
