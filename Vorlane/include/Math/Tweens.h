#pragma once

#include <string>

namespace Vorlane {

// The easing functions of tweened curves. Each takes (t, b, c, d): time since the start of
// the segment, start value, change of value and duration; it gives b at t = 0 and b + c at
// t = d. Collections store a function as its Type id, curve files as a name and a direction.
class Tweens {
public:
    typedef float (*EasingFunction)(float t, float b, float c, float d);

    enum Type {
        LINEAR = 0,
        QUADRATIC_EASE_IN = 1,
        QUADRATIC_EASE_OUT = 2,
        QUADRATIC_EASE_IN_OUT = 3,
        QUADRATIC_EASE_OUT_IN = 4,
        CUBIC_EASE_IN = 5,
        CUBIC_EASE_OUT = 6,
        CUBIC_EASE_IN_OUT = 7,
        CUBIC_EASE_OUT_IN = 8,
        QUARTIC_EASE_IN = 9,
        QUARTIC_EASE_OUT = 10,
        QUARTIC_EASE_IN_OUT = 11,
        QUARTIC_EASE_OUT_IN = 12,
        QUINTIC_EASE_IN = 13,
        QUINTIC_EASE_OUT = 14,
        QUINTIC_EASE_IN_OUT = 15,
        QUINTIC_EASE_OUT_IN = 16,
        TYPE_COUNT = 17
    };

    static float linearTween(float t, float b, float c, float d);
    static float quadraticEaseIn(float t, float b, float c, float d);
    static float quadraticEaseOut(float t, float b, float c, float d);
    static float quadraticEaseInOut(float t, float b, float c, float d);
    static float quadraticEaseOutIn(float t, float b, float c, float d);
    static float cubicEaseIn(float t, float b, float c, float d);
    static float cubicEaseOut(float t, float b, float c, float d);
    static float cubicEaseInOut(float t, float b, float c, float d);
    static float cubicEaseOutIn(float t, float b, float c, float d);
    static float quarticEaseIn(float t, float b, float c, float d);
    static float quarticEaseOut(float t, float b, float c, float d);
    static float quarticEaseInOut(float t, float b, float c, float d);
    static float quarticEaseOutIn(float t, float b, float c, float d);
    static float quinticEaseIn(float t, float b, float c, float d);
    static float quinticEaseOut(float t, float b, float c, float d);
    static float quinticEaseInOut(float t, float b, float c, float d);
    static float quinticEaseOutIn(float t, float b, float c, float d);

    // "quadratic", "cubic", "quartic", "quintic" ease in (direction < 0) or out (> 0); their
    // "dual " forms ease in-out (< 0) or out-in (> 0). Direction 0 and unknown names are linear.
    static EasingFunction getEasingFunctionForString(const std::string& name, int direction);
    // Ids outside 1..16 give linearTween.
    static EasingFunction getEasingFunctionForTweenType(int type);
    // By pointer identity; a function that is not one of these gives 0.
    static int getTweenTypeForEasingFunction(EasingFunction function);
};

}  // namespace Vorlane
