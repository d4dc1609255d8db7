/*
 * Checks a slider from touch to reported value and from value to pixels. A finger position becomes
 * a fraction of the track, which is the slider's length less the handle's; the fraction is kept as
 * it is, while the reported value is cut down to whole steps above the minimum. SliderTest feeds
 * touches to a WidgetManager and reads the report of one update at a time. SliderDrawTest renders
 * a small slider and looks at the pixels where handle and marks should or should not be.
 */
#include "WidgetDrawFixture.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Math/MathHelpers.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorlane;
using WidgetTest::RecordingHandler;

namespace {

const float kSliderFrameSeconds = 0.03125f;
// Lies outside every range used here, so it cannot be mistaken for a value.
const float kNoReport = -1000.0f;

// A slider 200 wide with a (20, 30) handle, so a track of 180, centred at (640, 360).
class SliderTest : public ::testing::Test {
protected:
    // The manager holds the slider from here on. Tests that loop destroy theirs at the end of each
    // round, because the next one has the same id and place.
    Widget_Slider* add(Widget_Slider* slider) {
        manager.addWidget(slider, 0);
        return slider;
    }

    Widget_Slider* addRange(float minSlide, float maxSlide, float step) {
        return add(new Widget_Slider(9, kCentre, Vector2(200, 80), SharedPtr<Texture>(), SharedPtr<Texture>(),
                                     Vector2(20, 30), minSlide, maxSlide, step));
    }

    // The value reported on one update, kNoReport for none.
    float step() {
        // Cleared first, so that the result belongs to this update alone. With several reports the
        // last one counts.
        handler.events.clear();
        manager.update(kSliderFrameSeconds);
        return handler.events.empty() ? kNoReport : handler.events.back().valFloat1;
    }

    const Vector2 kCentre{640, 360};
    RecordingHandler handler;
    WidgetManager manager{&handler, Vector2(1280, 720)};
};

TEST_F(SliderTest, TheValueIsReportedInWholeStepsRoundedTowardZero) {
    struct Case {
        const char* name;
        float minSlide, maxSlide, step;
        float fingerX;  // from the centre
        float fraction;
        float value;
        int stepCount;
    };
    // Steps are counted from the minimum: 0.57 of -4..4 is 4.56, which holds 9 whole halves, so
    // the value is -4 + 4.5 = 0.5. The step count is rounded instead of cut, hence 1000 in the
    // first case beside a value of 0.999.
    const Case cases[] = {
        {"defaults: 1 / 0.001 in single precision is just under 1000 steps", 0, 1, 0.001f, 90, 1, 0.999f, 1000},
        {"0.57 of 0..10 in ones", 0, 10, 1, 12.6f, 0.57f, 5, 10},
        {"0.57 of -4..4 in halves", -4, 4, 0.5f, 12.6f, 0.57f, 0.5f, 16},
        {"step 0 is unstepped", 0, 10, 0, 12.6f, 0.57f, 5.7f, 0},
        {"negative step is unstepped", 0, 10, -1, -45, 0.25f, 2.5f, 0},
        {"empty range", 3, 3, 1, 45, 0.75f, 3, 0},
    };
    for (const Case& c : cases) {
        Widget_Slider* slider = addRange(c.minSlide, c.maxSlide, c.step);
        EXPECT_EQ(slider->getStepCount(), c.stepCount) << c.name;
        manager.touchDown(0, kCentre + Vector2(c.fingerX, 0));
        EXPECT_NEAR(step(), c.value, 1e-4f) << c.name;
        // The fraction stays at the finger, unstepped, even when the value is stepped.
        EXPECT_NEAR(slider->getFraction(), c.fraction, 1e-5f) << c.name;
        EXPECT_NEAR(slider->getValue(), c.value, 1e-4f) << c.name;
        manager.touchUp(0, Vector2());
        manager.removeAndDestroyWidget(slider);
    }
}

TEST_F(SliderTest, SetValueStepsTheValueAndStaysSilent) {
    struct Case {
        float minSlide, maxSlide, step;
        float set;
        float fraction;
    };
    // Unlike a touch, setValue stores the stepped fraction: 5.7 in ones becomes 5, so 0.5. An
    // empty range gives 0, where the division would be 0 / 0.
    const Case cases[] = {
        {0, 10, 1, 5.7f, 0.5f},
        {0, 10, 0.5f, 2.75f, 0.25f},
        {0, 10, 0, 2.75f, 0.275f},
        {-1, 1, 0.5f, 0.5f, 0.75f},
        {3, 3, 1, 3, 0},
    };
    for (const Case& c : cases) {
        Widget_Slider* slider = addRange(c.minSlide, c.maxSlide, c.step);
        slider->setValue(c.set);
        EXPECT_NEAR(slider->getFraction(), c.fraction, 1e-5f) << c.set;
        EXPECT_EQ(step(), kNoReport) << c.set;
        manager.removeAndDestroyWidget(slider);
    }
}

TEST_F(SliderTest, TheFingerIsMeasuredAlongTheTrackInTheOrientation) {
    struct Case {
        const char* name;
        WidgetOrientation orientation;
        Vector2 handleSize;
        Vector2 finger;  // from the centre
        float fraction;
    };
    // Movement across the track does not count. Both reversed orientations mirror the fraction, so
    // 45 of 180 gives 0.5 - 0.25. Without a handle size the track is the full 200, and 50 of it
    // makes 0.25.
    const Case cases[] = {
        {"track 180", WO_PORTRAIT_UP, Vector2(20, 30), Vector2(45, 0), 0.75f},
        {"beyond the right end", WO_PORTRAIT_UP, Vector2(20, 30), Vector2(99, 0), 1},
        {"beyond the left end", WO_PORTRAIT_UP, Vector2(20, 30), Vector2(-99, 50), 0},
        {"upside down", WO_PORTRAIT_DOWN, Vector2(20, 30), Vector2(45, 0), 0.25f},
        {"on its side", WO_LANDSCAPE_UP, Vector2(20, 30), Vector2(0, 45), 0.75f},
        {"on its other side", WO_LANDSCAPE_DOWN, Vector2(20, 30), Vector2(0, 45), 0.25f},
        {"no handle size: the whole width", WO_PORTRAIT_UP, Vector2(), Vector2(50, 0), 0.75f},
    };
    for (const Case& c : cases) {
        Widget_Slider* slider = add(new Widget_Slider(9, kCentre, Vector2(200, 200)));
        slider->setOrientation(c.orientation);
        if (c.handleSize != Vector2()) {
            slider->setHandleSize(c.handleSize);
        }
        manager.touchDown(0, kCentre + c.finger);
        EXPECT_NE(step(), kNoReport) << c.name;
        EXPECT_NEAR(slider->getFraction(), c.fraction, 1e-5f) << c.name;
        manager.touchUp(0, Vector2());
        manager.removeAndDestroyWidget(slider);
    }
}

TEST_F(SliderTest, AHandleAsWideAsTheSliderCannotMove) {
    Widget_Slider* slider = add(new Widget_Slider(9, kCentre, Vector2(200, 40)));
    // The track is 200 - 200 = 0 long, so no fraction can be taken from the finger. It is held all
    // the same, but nothing is reported.
    slider->setHandleSize(Vector2(200, 40));
    manager.touchDown(0, kCentre + Vector2(50, 0));
    EXPECT_EQ(step(), kNoReport);
    EXPECT_EQ(slider->getFraction(), 0.0f);
    EXPECT_TRUE(slider->hasFinger());
}

TEST_F(SliderTest, ATouchOnTheHandleKeepsItsGripAndOneAwayMakesItJump) {
    Widget_Slider* slider = addRange(0, 10, 1);
    slider->setValue(5);
    manager.touchDown(0, kCentre + Vector2(5, 0));
    step();
    EXPECT_NEAR(slider->getFraction(), 0.5f, 1e-5f) << "held 5 pixels right of its centre";
    // The grip of 5 is taken off: (50 - 5) / 180 = 0.25 to the right of the middle.
    manager.touchMoved(0, kCentre + Vector2(50, 0), Vector2());
    step();
    EXPECT_NEAR(slider->getFraction(), 0.75f, 1e-5f) << "the grip is kept";
    manager.touchUp(0, Vector2());

    slider->setValue(5);
    // 21 here and 31 below lie one pixel beyond the handle's full width of 20 and height of 30.
    // The slider is 80 high, so the touch 31 below still falls on it.
    manager.touchDown(0, kCentre + Vector2(-21, 0));
    step();
    EXPECT_NEAR(slider->getFraction(), 0.5f - 21.0f / 180.0f, 1e-5f) << "beyond the handle's width: it jumps";
    manager.touchUp(0, Vector2());

    slider->setValue(5);
    manager.touchDown(0, kCentre + Vector2(10, 31));
    step();
    EXPECT_NEAR(slider->getFraction(), 0.5f + 10.0f / 180.0f, 1e-5f) << "below the handle: it jumps";
}

TEST_F(SliderTest, MaxMoveLimitsEachFingerStep) {
    Widget_Slider* slider = addRange(0, 10, 1);
    slider->setMaxMove(0.1f);
    slider->setValue(2);
    manager.touchDown(0, kCentre + Vector2(90, 0));
    // The finger asks for 1 from the start, but the fraction leaves 0.2 by 0.1 an update and stops
    // at 1, still reporting.
    const float expected[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1};
    for (float fraction : expected) {
        EXPECT_NE(step(), kNoReport);
        EXPECT_NEAR(slider->getFraction(), fraction, 1e-5f) << "a held finger steps on every update";
    }
}

TEST_F(SliderTest, OnlyAFingerThatWentDownOnItHoldsItUntilItIsLiftedOrLost) {
    Widget_Slider* slider = addRange(0, 10, 1);
    manager.touchDown(0, Vector2(100, 100));
    step();
    manager.touchMoved(0, kCentre, Vector2());
    EXPECT_EQ(step(), kNoReport) << "entering does not take it";
    EXPECT_FALSE(slider->hasFinger());
    manager.touchUp(0, Vector2());

    manager.touchDown(1, kCentre);
    EXPECT_FLOAT_EQ(step(), 5);
    // 45 of 180 makes 0.75, so 7.5 in ones, cut to 7.
    manager.touchMoved(1, kCentre + Vector2(45, 300), Vector2());
    EXPECT_FLOAT_EQ(step(), 7) << "followed outside its box";
    EXPECT_TRUE(slider->hasFinger());
    // The finger is given up by the lift itself, with no update in between.
    manager.touchUp(1, Vector2());
    EXPECT_FALSE(slider->hasFinger());
    EXPECT_EQ(step(), kNoReport);

    slider->setEnabled(false);
    manager.touchDown(2, kCentre);
    EXPECT_EQ(step(), kNoReport) << "disabled";
    EXPECT_FALSE(slider->hasFinger());
    manager.touchUp(2, Vector2());

    slider->setEnabled(true);
    manager.touchDown(3, kCentre);
    step();
    // The finger info may be null here; the slider lets go regardless.
    slider->notifyFingerLost(3, nullptr);
    EXPECT_FALSE(slider->hasFinger());
}

const WidgetTest::WidgetDrawFixture::Pixel kSliderRed = {255, 0, 0, 255};
const WidgetTest::WidgetDrawFixture::Pixel kSliderWhite = {255, 255, 255, 255};
const WidgetTest::WidgetDrawFixture::Pixel kSliderBlue = {0, 0, 255, 255};
const WidgetTest::WidgetDrawFixture::Pixel kSliderClear = {0, 0, 0, 0};

// A slider 60 wide with a 4-pixel handle (a track of 56).
class SliderDrawTest : public WidgetTest::WidgetDrawFixture {
protected:
    void SetUp() override {
        // The base comes first, as the textures and the manager used below belong to its set-up.
        WidgetDrawFixture::SetUp();
        red = makeTexture("red", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
        white = makeTexture("white");
        slider = new Widget_Slider(9, Vector2(32, 32), Vector2(60, 10), SharedPtr<Texture>(), red, Vector2(4, 8), 0,
                                   10, 1);
        manager.addWidget(slider, 0);
    }

    void TearDown() override {
        // The slider shares the red texture, so it goes before the pointers kept here, and all of
        // them before the base is torn down.
        manager.clearAndDestroyAllWidgets();
        red = SharedPtr<Texture>();
        white = SharedPtr<Texture>();
        WidgetDrawFixture::TearDown();
    }

    SharedPtr<Texture> red;
    SharedPtr<Texture> white;
    Widget_Slider* slider = nullptr;
};

TEST_F(SliderDrawTest, TheHandleIsDrawnAtTheSteppedValue) {
    // x is 35.92, far from the handle at the left end, so the handle jumps. Drawn at 0.57 it would
    // cover column 35; at the value 5 it is centred on 32 and covers 30 to 33.
    manager.touchDown(0, Vector2(32 + 0.07f * 56, 32));
    manager.update(kSliderFrameSeconds);
    ASSERT_NEAR(slider->getFraction(), 0.57f, 1e-4f);
    draw();
    EXPECT_EQ(at(30, 32), kSliderRed) << "at 0.5: the value 5";
    EXPECT_EQ(at(33, 32), kSliderRed);
    EXPECT_EQ(at(35, 32), kSliderClear) << "not at 0.57";
}

TEST_F(SliderDrawTest, TheHighlightedMarkPulsesInItsColourAndGrows) {
    // Without its texture the handle cannot cover a mark.
    slider->setHandleTexture(SharedPtr<Texture>());
    slider->setStepTexture(white);
    slider->setDrawSteps(true);
    slider->setStepSize(Vector2(4, 4));
    slider->setManualDrawStepCount(4);
    slider->setDrawStepHilightID(2, Color(0, 0, 255, 255));
    Widget::WidgetActionRet ret;
    // The pulse is at its peak after pi / 6 seconds, where the mark is 4 * 1.3 = 5.2 wide and
    // reaches from 29.4 to 34.6, so column 34 is filled.
    slider->update(PI / 6, ret);
    draw();
    // Marks every 14 pixels from 4 to 60.
    EXPECT_EQ(at(4, 32), kSliderWhite);
    EXPECT_EQ(at(18, 32), kSliderWhite);
    EXPECT_EQ(at(20, 32), kSliderClear) << "an ordinary mark is 4 wide";
    EXPECT_EQ(at(32, 32), kSliderBlue);
    EXPECT_EQ(at(34, 32), kSliderBlue) << "the highlighted one is 5.2 wide";
    EXPECT_EQ(at(60, 32), kSliderWhite);

    slider->update(PI / 6, ret);
    draw();
    EXPECT_EQ(at(32, 32), kSliderWhite) << "half a period later it is back to normal";
}

TEST_F(SliderDrawTest, NoStepsToDrawShowsOneMarkAtTheLeftEnd) {
    slider->setHandleTexture(SharedPtr<Texture>());
    slider->setStepTexture(white);
    slider->setLineTexture(white);
    slider->setDrawSteps(true);
    slider->setStepSize(Vector2(4, 4));
    // With 0 steps there is no spacing to divide the track by, so a single mark stands at its left
    // end, x = 4. The line texture is set too, so the clear pixels show that no line is drawn
    // either.
    slider->setManualDrawStepCount(0);
    draw();
    EXPECT_EQ(at(4, 32), kSliderWhite);
    EXPECT_EQ(at(10, 32), kSliderClear);
    EXPECT_EQ(at(32, 32), kSliderClear);
}

}  // namespace
