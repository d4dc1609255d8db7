/*
 * Checks the easing functions and the three lookups that lead to them: by numeric type, by
 * function pointer and by curve name with a direction. One table ties each function to its type id
 * and to two sample values, and the first two tests walk it, so the curve shapes and the id
 * mapping are checked against the same rows. The name lookup has its own table of function pairs.
 * Inputs that match nothing are expected to fall back to the linear tween.
 */
#include "Math/Tweens.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

// One row per easing function. The label goes into the failure trace, since the loops would
// otherwise report the same source line for every row.
struct EasingCase {
    const char* label;
    Tweens::EasingFunction function;
    int type;
    // b = 10, c = 20, d = 2 at t = 0.5 and t = 1.
    float atQuarter;
    // With d = 2, t = 1 is the midpoint, where the in-out and out-in curves all meet at 10 + 20 /
    // 2 = 20.
    float atHalf;
};

// At t = 0.5 the fraction is 0.25, so quadratic in gives 10 + 20 * 0.0625 = 11.25. The combined
// curves run each half at double speed over half the change: cubic in-out gives 10 + 10 * 0.5^3 =
// 11.25. Ids run from 0 to 16 without gaps, and a new function needs a row here to be covered by
// both tests.
const EasingCase kEasings[] = {
    {"linear", Tweens::linearTween, 0, 15.0f, 20.0f},
    {"quadratic in", Tweens::quadraticEaseIn, 1, 11.25f, 15.0f},
    {"quadratic out", Tweens::quadraticEaseOut, 2, 18.75f, 25.0f},
    {"quadratic in-out", Tweens::quadraticEaseInOut, 3, 12.5f, 20.0f},
    {"quadratic out-in", Tweens::quadraticEaseOutIn, 4, 17.5f, 20.0f},
    {"cubic in", Tweens::cubicEaseIn, 5, 10.3125f, 12.5f},
    {"cubic out", Tweens::cubicEaseOut, 6, 21.5625f, 27.5f},
    {"cubic in-out", Tweens::cubicEaseInOut, 7, 11.25f, 20.0f},
    {"cubic out-in", Tweens::cubicEaseOutIn, 8, 18.75f, 20.0f},
    {"quartic in", Tweens::quarticEaseIn, 9, 10.078125f, 11.25f},
    {"quartic out", Tweens::quarticEaseOut, 10, 23.671875f, 28.75f},
    {"quartic in-out", Tweens::quarticEaseInOut, 11, 10.625f, 20.0f},
    {"quartic out-in", Tweens::quarticEaseOutIn, 12, 19.375f, 20.0f},
    {"quintic in", Tweens::quinticEaseIn, 13, 10.019531f, 10.625f},
    {"quintic out", Tweens::quinticEaseOut, 14, 25.253906f, 29.375f},
    {"quintic in-out", Tweens::quinticEaseInOut, 15, 10.3125f, 20.0f},
    {"quintic out-in", Tweens::quinticEaseOutIn, 16, 19.6875f, 20.0f},
};

TEST(TweensTest, EveryFunctionRunsFromBToBPlusCThroughItsOwnShape) {
    for (const EasingCase& c : kEasings) {
        SCOPED_TRACE(c.label);
        // Arguments are time, start value, change and duration, so the end value is 10 + 20 = 30,
        // not 20.
        EXPECT_NEAR(10.0f, c.function(0.0f, 10.0f, 20.0f, 2.0f), 1e-5f);
        EXPECT_NEAR(30.0f, c.function(2.0f, 10.0f, 20.0f, 2.0f), 1e-5f);
        EXPECT_NEAR(c.atQuarter, c.function(0.5f, 10.0f, 20.0f, 2.0f), 1e-4f);
        EXPECT_NEAR(c.atHalf, c.function(1.0f, 10.0f, 20.0f, 2.0f), 1e-4f);
    }
}

TEST(TweensTest, TypeIdsAndFunctionsMapBothWays) {
    for (const EasingCase& c : kEasings) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.function, Tweens::getEasingFunctionForTweenType(c.type));
        EXPECT_EQ(c.type, Tweens::getTweenTypeForEasingFunction(c.function));
    }
    // Just below the id range, just above it, and far outside.
    for (int outside : {-1, 17, 255}) {
        EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForTweenType(outside));
    }
    // An unknown id therefore doesn't survive a round trip: 17 becomes the linear tween, which
    // maps back to 0.
    EXPECT_EQ(0, Tweens::getTweenTypeForEasingFunction(Tweens::getEasingFunctionForTweenType(17)));
    EXPECT_EQ(0, Tweens::getTweenTypeForEasingFunction(nullptr));
}

// The sign of the direction picks between the two functions of a name, and its size has no effect:
// -1 and -7 agree. Zero gives the linear tween even for a known name.
TEST(TweensTest, CurveFileNamesPickAFunctionByDirection) {
    const struct {
        const char* name;
        Tweens::EasingFunction negative;
        Tweens::EasingFunction positive;
    } cases[] = {
        {"quadratic", Tweens::quadraticEaseIn, Tweens::quadraticEaseOut},
        {"cubic", Tweens::cubicEaseIn, Tweens::cubicEaseOut},
        {"quartic", Tweens::quarticEaseIn, Tweens::quarticEaseOut},
        {"quintic", Tweens::quinticEaseIn, Tweens::quinticEaseOut},
        {"dual quadratic", Tweens::quadraticEaseInOut, Tweens::quadraticEaseOutIn},
        {"dual cubic", Tweens::cubicEaseInOut, Tweens::cubicEaseOutIn},
        {"dual quartic", Tweens::quarticEaseInOut, Tweens::quarticEaseOutIn},
        {"dual quintic", Tweens::quinticEaseInOut, Tweens::quinticEaseOutIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.negative, Tweens::getEasingFunctionForString(c.name, -1));
        EXPECT_EQ(c.negative, Tweens::getEasingFunctionForString(c.name, -7));
        EXPECT_EQ(c.positive, Tweens::getEasingFunctionForString(c.name, 3));
        EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForString(c.name, 0));
    }
    // Names must match exactly: a capital letter, a doubled space or an empty string all end in
    // the linear tween, whatever the sign.
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForString("Cubic", -1));
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForString("Cubic", 1));
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForString("dual  cubic", 1));
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForString("", 1));
}

}  // namespace
