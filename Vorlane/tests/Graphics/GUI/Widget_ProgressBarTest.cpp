/*
 * Checks how a progress bar stores and reports its value and turns it into the geometry of its
 * fill. The plain tests read the numbers without drawing: updateValue() clamps the value, places
 * the fill and queues one report, which the next update() hands out. The fixture tests then draw
 * the bar and look at pixels, and check the texture rectangle for each fill mode.
 */
#include "GuiFontFixture.h"

#include "Graphics/GUI/Widget_ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorlane;

namespace {

const float kProgressBarFrameSeconds = 0.03125f;

TEST(ProgressBarTest, EveryValueIsClampedAndReportedOnce) {
    Widget_ProgressBar bar(1, Vector2(), Vector2(200, 20));
    Widget::WidgetActionRet ret;
    // The constructor sets a value as well, but that is not reported.
    EXPECT_FALSE(bar.update(kProgressBarFrameSeconds, ret));
    struct Case {
        float given, stored;
    };
    // The repeated 0.25 shows that setting the same value again still reports. NaN compares false
    // with any bound, so it is listed to pin its result to 0.
    const Case cases[] = {{1.5f, 1}, {-2, 0}, {0.25f, 0.25f}, {0.25f, 0.25f}, {NAN, 0}};
    for (const Case& c : cases) {
        bar.updateValue(c.given);
        EXPECT_EQ(bar.getValue(), c.stored) << c.given;
        ASSERT_TRUE(bar.update(kProgressBarFrameSeconds, ret)) << c.given << ": reported even when unchanged";
        EXPECT_EQ(ret.valFloat1, c.stored);
        EXPECT_FALSE(bar.update(kProgressBarFrameSeconds, ret)) << c.given << ": reported once";
    }
}

TEST(ProgressBarTest, ThePartialFillKeepsToTheLeftEdgeOfThePaddedArea) {
    struct Case {
        float paddingFraction, value;
        float fillScale, valueOffset;
    };
    // On a bar 200 wide.
    const Case cases[] = {
        {0.1f, 0.5f, 0.9f, -45}, {0.1f, 1, 0.9f, 0}, {0.1f, 0, 0.9f, -90}, {0, 0.25f, 1, -75},
    };
    // The fill is shifted left by half of what is not filled. With padding 0.1 the full fill is
    // 200 * 0.9 = 180 wide, so value 0.5 gives -180 * 0.5 / 2 = -45 and value 0 gives -90.
    for (const Case& c : cases) {
        Widget_ProgressBar bar(1, Vector2(), Vector2(200, 20), SharedPtr<Texture>(), SharedPtr<Texture>(),
                               c.paddingFraction, Widget_ProgressBar::FM_CLIP);
        bar.updateValue(c.value);
        EXPECT_FLOAT_EQ(bar.getFillScale().x, c.fillScale) << c.paddingFraction << " " << c.value;
        EXPECT_FLOAT_EQ(bar.getFillScale().y, c.fillScale);
        EXPECT_NEAR(bar.getValueOffset().x, c.valueOffset, 1e-4f) << c.paddingFraction << " " << c.value;
    }
}

TEST(ProgressBarTest, PaddingIsAFractionOfTheSizeOnEachSide) {
    Widget_ProgressBar bar(1, Vector2(), Vector2(200, 100), SharedPtr<Texture>(), SharedPtr<Texture>(), 0.1f, 0.0f,
                           0.2f, 0.1f, Widget_ProgressBar::FM_CLIP);
    // The fractions of opposite sides add up: 1 - (0.1 + 0.0) across and 1 - (0.2 + 0.1) down.
    EXPECT_FLOAT_EQ(bar.getFillScale().x, 0.9f);
    EXPECT_FLOAT_EQ(bar.getFillScale().y, 0.7f);
    EXPECT_EQ(bar.getPaddingOffset(), Vector2(20, 10));
    EXPECT_FLOAT_EQ(bar.getValueOffset().x, -90) << "the constructor sets the value 0";

    // Resizing does not move the fill. A caller must set the value again, after which the offset
    // is 100 * 0.9 / 2 = 45 to the left.
    bar.setBaseSize(Vector2(100, 100));
    EXPECT_FLOAT_EQ(bar.getValueOffset().x, -90) << "the old size holds until the next value";
    bar.updateValue(0);
    EXPECT_FLOAT_EQ(bar.getValueOffset().x, -45);
}

TEST(ProgressBarTest, PaddingABarOfNoSizeLeavesTheFillWhole) {
    Widget_ProgressBar bar(1, Vector2(), Vector2(0, 0), SharedPtr<Texture>(), SharedPtr<Texture>(), 0.1f, 0.1f,
                           0.1f, 0.1f, Widget_ProgressBar::FM_CLIP);
    // With no size the padding is ignored, so the scale stays 1 instead of 0.8.
    EXPECT_EQ(bar.getFillScale(), Vector2(1, 1));
    EXPECT_EQ(bar.getPaddingOffset(), Vector2(0, 0));
    EXPECT_EQ(bar.getValueOffset(), Vector2(0, 0));
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share one suite name.
class ProgressBarDrawTest : public WidgetTest::GuiFontFixture {};

TEST_F(ProgressBarDrawTest, TheFillGrowsFromTheLeftEdgeOverTheBackground) {
    const Pixel kBlue = {0, 0, 255, 255};
    const Pixel kRed = {255, 0, 0, 255};
    Widget_ProgressBar bar(1, Vector2(32, 32), Vector2(60, 20), colourTexture("blue", 0, 0, 255),
                           colourTexture("red", 255, 0, 0), 0.0f, Widget_ProgressBar::FM_CLIP);
    struct Case {
        float value;
        int firstBlue;
    };
    // The bar covers x 2 to 61.
    const Case cases[] = {{0, 2}, {0.5f, 32}, {1, 62}};
    for (const Case& c : cases) {
        bar.updateValue(c.value);
        drawAlone(bar);
        // At value 0 there is no red pixel to look for, and at value 1 firstBlue is 62, already
        // past the bar. In between the edge lies at 2 + 60 * value.
        if (c.value > 0) {
            EXPECT_EQ(at(2, 32), kRed) << c.value;
            EXPECT_EQ(at(c.firstBlue - 1, 32), kRed) << c.value;
        }
        if (c.value < 1) {
            EXPECT_EQ(at(c.firstBlue, 32), kBlue) << c.value;
            EXPECT_EQ(at(61, 32), kBlue) << c.value;
        }
        EXPECT_EQ(at(1, 32), (Pixel{0, 0, 0, 0}));
    }
    // The last case left the bar full, so x 40 has the fill over the background. It reads clear
    // only if both are transparent.
    bar.setColor(Color(255, 255, 255, 0));
    drawAlone(bar);
    EXPECT_EQ(at(40, 32), (Pixel{0, 0, 0, 0})) << "the colour tints both quads";
}

TEST_F(ProgressBarDrawTest, TheFillRectangleFollowsTheMode) {
    Widget_ProgressBar bar(1, Vector2(), Vector2(200, 20), SharedPtr<Texture>(), makeTexture("fill"), 0.0f,
                           Widget_ProgressBar::FM_CLIP);
    struct Case {
        Widget_ProgressBar::FillMode mode;
        float step;
        float width;
    };
    // Value 0.35 on a texture of width 1.
    const Case cases[] = {
        {Widget_ProgressBar::FM_STRETCH, 0.1f, 1},   {Widget_ProgressBar::FM_CLIP, 0.1f, 0.35f},
        {Widget_ProgressBar::FM_REPEAT, 0.1f, 3.5f}, {Widget_ProgressBar::FM_REPEAT, 0.05f, 7},
        {Widget_ProgressBar::FM_REPEAT, 0, 0.35f},   {Widget_ProgressBar::FM_REPEAT, -0.1f, 0.35f},
    };
    // Repeating shows value / step copies: 0.35 / 0.1 = 3.5 and 0.35 / 0.05 = 7. A step of zero or
    // less cannot be divided by sensibly, and the width falls back to that of clipping.
    for (const Case& c : cases) {
        bar.setFillMode(c.mode);
        bar.setRepeatStep(c.step);
        bar.updateValue(0.35f);
        EXPECT_NEAR(bar.getFillRect().size.x, c.width, 1e-5f) << c.mode << " step " << c.step;
        EXPECT_EQ(bar.getFillRect().size.y, 1);
    }
}

}  // namespace
