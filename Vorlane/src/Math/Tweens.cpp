#include "Math/Tweens.h"

namespace Vorlane {

namespace {

const Tweens::EasingFunction kFunctionsByType[Tweens::TYPE_COUNT] = {
    Tweens::linearTween,        Tweens::quadraticEaseIn,  Tweens::quadraticEaseOut, Tweens::quadraticEaseInOut,
    Tweens::quadraticEaseOutIn, Tweens::cubicEaseIn,      Tweens::cubicEaseOut,     Tweens::cubicEaseInOut,
    Tweens::cubicEaseOutIn,     Tweens::quarticEaseIn,    Tweens::quarticEaseOut,   Tweens::quarticEaseInOut,
    Tweens::quarticEaseOutIn,   Tweens::quinticEaseIn,    Tweens::quinticEaseOut,   Tweens::quinticEaseInOut,
    Tweens::quinticEaseOutIn,
};

struct NamedEasing {
    const char* name;
    Tweens::EasingFunction in;
    Tweens::EasingFunction out;
};

const NamedEasing kNamedEasings[] = {
    {"quadratic", Tweens::quadraticEaseIn, Tweens::quadraticEaseOut},
    {"cubic", Tweens::cubicEaseIn, Tweens::cubicEaseOut},
    {"quartic", Tweens::quarticEaseIn, Tweens::quarticEaseOut},
    {"quintic", Tweens::quinticEaseIn, Tweens::quinticEaseOut},
    {"dual quadratic", Tweens::quadraticEaseInOut, Tweens::quadraticEaseOutIn},
    {"dual cubic", Tweens::cubicEaseInOut, Tweens::cubicEaseOutIn},
    {"dual quartic", Tweens::quarticEaseInOut, Tweens::quarticEaseOutIn},
    {"dual quintic", Tweens::quinticEaseInOut, Tweens::quinticEaseOutIn},
};

}  // namespace

float Tweens::linearTween(float t, float b, float c, float d) { return c * t / d + b; }

float Tweens::quadraticEaseIn(float t, float b, float c, float d) {
    float s = t / d;
    return c * s * s + b;
}

float Tweens::quadraticEaseOut(float t, float b, float c, float d) {
    float s = t / d;
    return -c * s * (s - 2.0f) + b;
}

float Tweens::quadraticEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) {
        return c / 2.0f * u * u + b;
    }
    float v = u - 1.0f;
    return -c / 2.0f * (v * (v - 2.0f) - 1.0f) + b;
}

float Tweens::quadraticEaseOutIn(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) {
        return -c / 2.0f * u * (u - 2.0f) + b;
    }
    float v = u - 1.0f;
    return c / 2.0f * (v * v + 1.0f) + b;
}

float Tweens::cubicEaseIn(float t, float b, float c, float d) {
    float s = t / d;
    return c * s * s * s + b;
}

float Tweens::cubicEaseOut(float t, float b, float c, float d) {
    float v = t / d - 1.0f;
    return c * (v * v * v + 1.0f) + b;
}

float Tweens::cubicEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) {
        return c / 2.0f * u * u * u + b;
    }
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + b;
}

float Tweens::cubicEaseOutIn(float t, float b, float c, float d) {
    float v = t / (d / 2.0f) - 1.0f;
    return c / 2.0f * (v * v * v + 1.0f) + b;
}

float Tweens::quarticEaseIn(float t, float b, float c, float d) {
    float s = t / d;
    return c * s * s * s * s + b;
}

float Tweens::quarticEaseOut(float t, float b, float c, float d) {
    float v = t / d - 1.0f;
    return -c * (v * v * v * v - 1.0f) + b;
}

float Tweens::quarticEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) {
        return c / 2.0f * u * u * u * u + b;
    }
    float v = u - 2.0f;
    return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}

float Tweens::quarticEaseOutIn(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    float v = u - 1.0f;
    if (u < 1.0f) {
        return -c / 2.0f * (v * v * v * v - 1.0f) + b;
    }
    return c / 2.0f * (v * v * v * v + 1.0f) + b;
}

float Tweens::quinticEaseIn(float t, float b, float c, float d) {
    float s = t / d;
    return c * s * s * s * s * s + b;
}

float Tweens::quinticEaseOut(float t, float b, float c, float d) {
    float v = t / d - 1.0f;
    return c * (v * v * v * v * v + 1.0f) + b;
}

float Tweens::quinticEaseInOut(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) {
        return c / 2.0f * u * u * u * u * u + b;
    }
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}

float Tweens::quinticEaseOutIn(float t, float b, float c, float d) {
    float v = t / (d / 2.0f) - 1.0f;
    return c / 2.0f * (v * v * v * v * v + 1.0f) + b;
}

Tweens::EasingFunction Tweens::getEasingFunctionForString(const std::string& name, int direction) {
    if (direction == 0) {
        return linearTween;
    }
    for (const NamedEasing& easing : kNamedEasings) {
        if (name == easing.name) {
            return direction < 0 ? easing.in : easing.out;
        }
    }
    return linearTween;
}

Tweens::EasingFunction Tweens::getEasingFunctionForTweenType(int type) {
    if (type < 1 || type >= TYPE_COUNT) {
        return linearTween;
    }
    return kFunctionsByType[type];
}

int Tweens::getTweenTypeForEasingFunction(EasingFunction function) {
    for (int type = 0; type < TYPE_COUNT; ++type) {
        if (kFunctionsByType[type] == function) {
            return type;
        }
    }
    return LINEAR;
}

}  // namespace Vorlane
