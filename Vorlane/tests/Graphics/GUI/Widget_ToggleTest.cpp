/*
 * Exercises Widget_Toggle, an on/off switch that flips as soon as a finger goes down and hands its
 * state to the next update. Flip and report are separate steps, so several flips between two
 * updates give one report with the final state. The cases drive the widget directly, then through
 * a WidgetManager whose events land in a RecordingHandler, and finally draw it to check textures,
 * icon and captions by single pixels.
 */
#include "GuiFontFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Toggle.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

const float kToggleFrameSeconds = 0.03125f;

// "on", "off", or "" when nothing was reported.
std::string report(Widget_Toggle& toggle) {
    Widget::WidgetActionRet ret;
    // The update also uses up the pending report, so a second call without a change in between
    // returns "".
    if (!toggle.update(kToggleFrameSeconds, ret)) {
        return "";
    }
    return ret.valBool ? "on" : "off";
}

TEST(ToggleTest, EachFingerDownFlipsItAndTheNextUpdateReportsTheState) {
    Widget_Toggle toggle(1, Vector2(100, 100), Vector2(40, 20));
    FingerInfo finger;
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(toggle.acceptNewFingerDown(0, &finger));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(report(toggle), "on");
    EXPECT_EQ(report(toggle), "");

    // The toggle is on here, so the two downs take it to off and back to on before the update
    // looks at it.
    EXPECT_TRUE(toggle.acceptNewFingerDown(0, &finger));
    EXPECT_TRUE(toggle.acceptNewFingerDown(1, &finger));
    EXPECT_EQ(report(toggle), "on") << "two fingers in one frame flip twice and report once";
    EXPECT_EQ(report(toggle), "");

    EXPECT_FALSE(toggle.acceptNewFingerEntered(2, &finger)) << "sliding on does nothing";
    EXPECT_FALSE(toggle.releaseFingerMoved(0, &finger));
    EXPECT_FALSE(toggle.releaseFingerStayed(0, &finger));
    // Leaving returns true where moving and staying return false, but none of these calls flips
    // the state or leaves a report.
    EXPECT_TRUE(toggle.releaseFingerLeft(0, &finger));
    toggle.releaseFingerUp(0, &finger);
    toggle.notifyFingerLost(0, &finger);
    EXPECT_EQ(report(toggle), "");
    EXPECT_TRUE(toggle.isOn());
}

TEST(ToggleTest, ADisabledToggleIgnoresFingersButCodeMaySetIt) {
    Widget_Toggle toggle(1, Vector2(100, 100), Vector2(40, 20));
    FingerInfo finger;
    toggle.setEnabled(false);
    EXPECT_FALSE(toggle.acceptNewFingerDown(0, &finger));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(report(toggle), "");
    // The second argument decides whether the next update reports the change. The toggle stays
    // disabled to the end of this case, so neither the setting nor the report depends on its being
    // enabled.
    toggle.setOn(true, false);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(report(toggle), "") << "set quietly";
    toggle.setOn(false, true);
    EXPECT_EQ(report(toggle), "off");
    toggle.setOn(true, true);
    EXPECT_EQ(report(toggle), "on");
}

TEST(ToggleTest, ThroughTheManagerATapFlipsItOnceAndSlidingOffDoesNothing) {
    RecordingHandler handler;
    WidgetManager manager(&handler, Vector2(1280, 720));
    // Centred on 100 and 40 wide, it covers x from 80 to 120, so the move to 400 is well off it.
    Widget_Toggle* toggle = new Widget_Toggle(2, Vector2(100, 100), Vector2(40, 20));
    manager.addWidget(toggle, 0);
    manager.touchDown(0, Vector2(100, 100));
    manager.update(kToggleFrameSeconds);
    manager.touchMoved(0, Vector2(400, 100), Vector2(100, 100));
    manager.update(kToggleFrameSeconds);
    // Sliding back on flips nothing, because the toggle refuses entering fingers; only the first
    // down counts, hence the single event below.
    manager.touchMoved(0, Vector2(100, 100), Vector2(400, 100));
    manager.update(kToggleFrameSeconds);
    manager.touchUp(0, Vector2(100, 100));
    manager.update(kToggleFrameSeconds);
    ASSERT_EQ(handler.events.size(), 1u);
    EXPECT_TRUE(handler.events[0].valBool);
    EXPECT_TRUE(toggle->isOn());
    // The manager destroys the toggle allocated above, so the pointer must not be used after this.
    manager.clearAndDestroyAllWidgets();
}

class ToggleDrawTest : public WidgetTest::GuiFontFixture {};

TEST_F(ToggleDrawTest, TheStateTextureIsDrawnOnlyWhenBothAreSet) {
    const Pixel kRed = {255, 0, 0, 255};
    const Pixel kBlue = {0, 0, 255, 255};
    const Pixel kClear = {0, 0, 0, 0};
    Widget_Toggle toggle(1, Vector2(32, 32), Vector2(20, 20), colourTexture("red", 255, 0, 0), SharedPtr<Texture>(), "",
                         "", "");
    toggle.setOn(true, false);
    drawAlone(toggle);
    // The toggle is on and its red texture is there, but the missing off texture keeps both from
    // being drawn.
    EXPECT_EQ(at(32, 32), kClear) << "only one texture";
    toggle.setTextureOff(colourTexture("blue", 0, 0, 255));
    drawAlone(toggle);
    EXPECT_EQ(at(32, 32), kRed);
    toggle.setOn(false, false);
    drawAlone(toggle);
    EXPECT_EQ(at(32, 32), kBlue);
    // 20 wide around 32 covers 22 to 42, so pixel 42 is the first one past the right edge.
    EXPECT_EQ(at(42, 32), kClear);
}

TEST_F(ToggleDrawTest, TheIconSitsItsOffsetLeftOfTheCentre) {
    Widget_Toggle toggle(1, Vector2(32, 32), Vector2(10, 10));
    // The x offset is subtracted, 32 - 15 = 17. The y offset of 99 has no effect: the icon is
    // still found on row 32.
    toggle.setIcon(colourTexture("green", 0, 255, 0), Vector2(15, 99));
    drawAlone(toggle);
    EXPECT_EQ(at(17, 32), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(32, 32), (Pixel{0, 0, 0, 0}));
}

TEST_F(ToggleDrawTest, CaptionsStandBesideTheToggleAsAligned) {
    const Pixel kWhite = {255, 255, 255, 255};
    const Pixel kClear = {0, 0, 0, 0};
    struct Case {
        const char* name;
        Widget_Toggle::TextAlignment alignment;
        int onX, onY, offX, offY;
    };
    // An 8 by 8 toggle at (32, 20) with the captions "a" (a glyph 8 by 12, 1 right of and 2
    // under the pen, which is the caption's top left).
    const Case cases[] = {
        {"on right, off left", Widget_Toggle::TA_LEFTRIGHT, 57, 38, 7, 38},
        {"both right", Widget_Toggle::TA_RIGHT, 41, 25, 41, 10},
    };
    // The toggle is off in each case, yet both captions are expected, so they don't depend on the
    // state. With both on the right they share column 41, the off caption above the toggle's
    // centre row 20 and the on caption below it.
    for (const Case& c : cases) {
        Widget_Toggle toggle(1, Vector2(32, 20), Vector2(8, 8), SharedPtr<Texture>(), SharedPtr<Texture>(), "a", "a",
                             "caption");
        toggle.setTextDisplayColor(Color::White);
        toggle.setAlignment(c.alignment);
        drawAlone(toggle);
        EXPECT_EQ(at(c.onX, c.onY), kWhite) << c.name << ": on caption";
        EXPECT_EQ(at(c.offX, c.offY), kWhite) << c.name << ": off caption";
        // Without textures the body draws nothing, so the captions have to leave the centre clear.
        EXPECT_EQ(at(32, 20), kClear) << c.name;
    }
    Widget_Toggle unaligned(1, Vector2(32, 20), Vector2(8, 8), SharedPtr<Texture>(), SharedPtr<Texture>(), "a", "a",
                            "caption");
    unaligned.setTextDisplayColor(Color::White);
    // A value that matches no alignment the widget handles draws no caption; the points below are
    // where the on caption stood in the two cases above.
    unaligned.setAlignment(static_cast<Widget_Toggle::TextAlignment>(5));
    drawAlone(unaligned);
    EXPECT_EQ(at(57, 38), kClear);
    EXPECT_EQ(at(41, 25), kClear);
}

}  // namespace
