/*
 * Checks how coordinates made of a screen fraction plus a pixel offset turn into pixels, and how
 * the design-to-screen factor is worked out. The resolutions are static and outlast a test, so
 * each test sets the ones it relies on.
 */
#include "Graphics/ScreenCoord.h"

#include <gtest/gtest.h>

using Vorlane::ScreenCoord;
using Vorlane::Vector2;

TEST(ScreenCoord, ConvertsFractionsPlusPixelsOnTheScreen) {
    ScreenCoord::setScreenResolution(Vector2(1280, 720));
    struct Case {
        ScreenCoord coord;
        Vector2 pixels;
    };
    // Each axis is fraction * resolution + offset: 0.5 * 1280 + 10 = 650 and 0.5 * 720 - 4 = 356.
    const Case cases[] = {
        {ScreenCoord(0.5f, 0.5f, 10.0f, -4.0f), Vector2(650, 356)},
        {ScreenCoord(1.0f, 1.0f), Vector2(1280, 720)},
        {ScreenCoord(Vector2(0.25f, 0.0f)), Vector2(320, 0)},
        {ScreenCoord(Vector2(0.0f, 0.5f), Vector2(3.0f, 2.0f)), Vector2(3, 362)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.coord.toScreen(), c.pixels);
        EXPECT_EQ(ScreenCoord::toScreen(c.coord), c.pixels);
    }
}

TEST(ScreenCoord, TheFactorUsesTheScreenResolutionSetBeforeIt) {
    ScreenCoord::setScreenResolution(Vector2(0, 0));
    ScreenCoord::setDesignResolution(Vector2(320, 480));
    EXPECT_EQ(ScreenCoord::getResConvertFactor(), Vector2(0, 0));

    ScreenCoord::setScreenResolution(Vector2(1280, 720));
    // Changing the screen resolution alone leaves the old factor in place. Setting the design
    // resolution computes it anew: 1280 / 320 = 4 and 720 / 480 = 1.5.
    EXPECT_EQ(ScreenCoord::getResConvertFactor(), Vector2(0, 0));
    ScreenCoord::setDesignResolution(Vector2(320, 480));
    EXPECT_EQ(ScreenCoord::getResConvertFactor(), Vector2(4, 1.5f));
    EXPECT_EQ(ScreenCoord::getDesignResolution(), Vector2(320, 480));
    EXPECT_FLOAT_EQ(ScreenCoord::getScreenAspectRatio(), 1280.0f / 720.0f);
    EXPECT_EQ(ScreenCoord::screenSizeFromRealWorldSize(Vector2(3, 7)), Vector2(0, 0));
}
