/*
 * Sends touches through a WidgetManager to a single canvas that fills the screen and compares the
 * canvas reports as short strings. A touch call by itself yields no string: step runs one manager
 * update and describes the last event the handler got. Each expected string therefore reflects the
 * touches made since the step before it, and leaving out a step merges touches into one report.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

// A power of two, 1/32, so summed frame times carry no rounding error.
const float kCanvasFrameSeconds = 0.03125f;

// "<event> <x>,<y> #<main finger id>"; a pinch shows its change instead of a position.
std::string describe(const Widget::WidgetActionRet& ret) {
    // Indexed by the event code in valInt1, so the order must match the canvas event values. Other
    // codes print as "?" and do not read past the array.
    static const char* const names[] = {"none", "down", "drag", "tap", "release", "pinch"};
    const std::string name = ret.valInt1 >= 0 && ret.valInt1 <= 5 ? names[ret.valInt1] : "?";
    const std::string id = " #" + std::to_string(ret.valInt2);
    if (ret.valInt1 == Widget_Canvas::CE_PINCH) {
        return name + " " + std::to_string(static_cast<int>(ret.valFloat1)) + id;
    }
    return name + " " + std::to_string(static_cast<int>(ret.valFloat1)) + "," +
           std::to_string(static_cast<int>(ret.valFloat2)) + id;
}

class CanvasTest : public ::testing::Test {
protected:
    // The manager is given the handler's address, so the handler is declared first: it is built
    // before the manager and destroyed after it.
    CanvasTest()
        : manager(&handler, Vector2(1280, 720)), canvas(new Widget_Canvas(4, Vector2(640, 360), Vector2(1280, 720))) {
        manager.setMultiTouchEnabled(true);
        manager.addWidget(canvas, 0);
    }

    // What the canvas reported on one update; "" for nothing.
    std::string step() {
        // Cleared first, so that an event left from an earlier frame cannot pass for this one's.
        handler.events.clear();
        manager.update(kCanvasFrameSeconds);
        return handler.events.empty() ? std::string() : describe(handler.events.back());
    }

    RecordingHandler handler;
    WidgetManager manager;
    Widget_Canvas* canvas;
};

TEST_F(CanvasTest, HowFarTheFingerTravelledDecidesBetweenTapAndRelease) {
    struct Case {
        const char* name;
        float tapDistance;
        Vector2 liftAt;
        int framesHeld;
        const char* lastReport;
    };
    // The hold time is set at the down and never advanced, so a long hold still taps.
    const Case cases[] = {
        {"5 pixels", 10, Vector2(105, 100), 0, "tap 105,100 #3"},
        {"15 pixels", 10, Vector2(115, 100), 0, "release 115,100 #3"},
        {"just under", 10, Vector2(106, 107), 0, "tap 106,107 #3"},
        {"exactly the distance", 10, Vector2(106, 92), 0, "release 106,92 #3"},
        {"15 pixels, wider threshold", 20, Vector2(115, 100), 0, "tap 115,100 #3"},
        {"long hold", 10, Vector2(105, 100), 100, "tap 105,100 #3"},
    };
    // The offset (6, 7) is about 9.22 long and taps, while (6, -8) is exactly 10 and releases, so
    // a tap must stay strictly below the distance. The long hold lasts 100 / 32 = 3.125 seconds,
    // far over the 0.25 set here, and taps too.
    for (const Case& c : cases) {
        canvas->setTapThresholds(0.25f, c.tapDistance);
        manager.touchDown(3, Vector2(100, 100));
        EXPECT_EQ(step(), "down 100,100 #3") << c.name;
        for (int frame = 0; frame < c.framesHeld; ++frame) {
            EXPECT_EQ(step(), "drag 0,0 #3") << c.name;
        }
        // A drag carries an offset and not a position: going from (100, 100) to (115, 100) reads
        // "drag 15,0".
        manager.touchMoved(3, c.liftAt, Vector2());
        EXPECT_EQ(step(), "drag " + std::to_string(static_cast<int>(c.liftAt.x - 100)) + "," +
                              std::to_string(static_cast<int>(c.liftAt.y - 100)) + " #3")
            << c.name;
        // The lift position is deliberately far off: the final report uses the last moved position
        // and ignores this one.
        manager.touchUp(3, Vector2(900, 900));
        EXPECT_EQ(step(), c.lastReport) << c.name;
        EXPECT_EQ(step(), "") << c.name << ": reported once";
    }
}

TEST_F(CanvasTest, TwoFingersPinchEveryFrameAndTheSecondTakesOverWithoutATap) {
    manager.touchDown(0, Vector2(500, 360));
    manager.touchDown(1, Vector2(700, 360));
    // Two downs within one frame give one report, with the newer finger's position but the main
    // finger's id.
    EXPECT_EQ(step(), "down 700,360 #0");
    EXPECT_EQ(step(), "pinch 0 #0");
    // The gap grows from 200 to 260, hence 60. Moving the main finger to 540 then shrinks it to
    // 220, hence -40.
    manager.touchMoved(1, Vector2(760, 360), Vector2());
    EXPECT_EQ(step(), "pinch 60 #0");
    manager.touchMoved(0, Vector2(540, 360), Vector2());
    EXPECT_EQ(step(), "pinch -40 #0");

    manager.touchDown(2, Vector2(640, 100));
    EXPECT_EQ(step(), "pinch 0 #0") << "a third finger is refused";
    EXPECT_EQ(canvas->getFinger(2), nullptr);

    // getFinger takes a slot, not a finger id: once the main finger lifts, the same FingerInfo
    // moves from slot 1 to slot 0.
    FingerInfo* second = canvas->getFinger(1);
    manager.touchUp(0, Vector2(540, 360));
    EXPECT_EQ(canvas->getFinger(0), second);
    EXPECT_EQ(canvas->getFinger(1), nullptr);
    EXPECT_EQ(step(), "drag 0,0 #1") << "no release for the lifted main finger";
}

TEST_F(CanvasTest, LiftingTheSecondFingerJustForgetsIt) {
    manager.touchDown(0, Vector2(500, 360));
    manager.touchDown(1, Vector2(700, 360));
    step();
    manager.touchUp(1, Vector2(700, 360));
    EXPECT_EQ(step(), "drag 0,0 #0");
    // Finger 0 never moved, yet this is no tap: the second down replaced the start point with x =
    // 700, and 200 is over the threshold of 10.
    manager.touchUp(0, Vector2(500, 360));
    EXPECT_EQ(step(), "release 500,360 #0") << "200 pixels from the last down";
}

TEST_F(CanvasTest, AFingerDroppedByTheManagerEndsLikeALift) {
    manager.touchDown(0, Vector2(100, 100));
    step();
    // No touchUp follows, so the canvas must empty its slot and queue the closing tap from the
    // loss alone.
    manager.resetFingers();
    EXPECT_EQ(canvas->getFinger(0), nullptr);
    EXPECT_EQ(step(), "tap 100,100 #0");
}

TEST_F(CanvasTest, DefaultsAndReset) {
    EXPECT_EQ(canvas->getTapDuration(), 0.25f);
    EXPECT_EQ(canvas->getTapDistance(), 10.0f);
    manager.touchDown(0, Vector2(100, 100));
    step();
    EXPECT_NE(canvas->getFinger(0), nullptr);
    canvas->reset();
    EXPECT_EQ(canvas->getFinger(0), nullptr);
    EXPECT_EQ(canvas->getFinger(-1), nullptr);
}

}  // namespace
