/*
 * Checks two helpers of the screen shadow blur: its scale follows the window area measured against
 * 640 x 480, and the rotated blur takes 0.8 of that scale.
 */
#include "Runtime/Camera/Shadows.h"

#include <gtest/gtest.h>

TEST(ScreenSpaceShadowsTest, BlurScaleFollowsTheWindowArea) {
    struct Case {
        float width, height;
        bool rotated;
        float scale;
    } cases[] = {
        // 2 x 1.5 = 3 is clamped to 2.
        {1280, 720, false, 8.0f},
        {640, 480, false, 4.0f},
        // Smaller windows never shrink the blur.
        {320, 240, false, 4.0f},
        {1280, 720, true, 6.4f},
        {640, 480, true, 3.2f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.scale, ScreenShadowBlurScale(4.0f, c.width, c.height, c.rotated))
            << c.width << "x" << c.height << (c.rotated ? " rotated" : "");
    }
}

TEST(ScreenSpaceShadowsTest, RotatedBlurNeedsItsShaderAndEnoughFillRate) {
    // An unknown fill rate, given as -1, passes like a fast one; 3999 against 4000 pins the limit.
    EXPECT_TRUE(UseRotatedShadowBlur(true, -1));
    EXPECT_TRUE(UseRotatedShadowBlur(true, 4000));
    EXPECT_FALSE(UseRotatedShadowBlur(true, 3999));
    EXPECT_FALSE(UseRotatedShadowBlur(false, -1));
}
