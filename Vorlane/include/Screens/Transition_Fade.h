#pragma once

#include "Math/Vector2.h"
#include "Screens/Transition.h"

namespace Vorlane {

// Kind 1: a full-screen quad that blends from transparent to opaque black and back, with its
// caption blending in and out alongside. It always fades to black; "color" does not change it.
class Transition_Fade : public Transition {
public:
    Transition_Fade();

    void setup(float duration) override;
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    const Color& getCurrentColor() const { return mCurrentColor; }

private:
    Vector2 mQuadPosition;
    Vector2 mQuadSize;
    float mQuadAngle;
    Color mFromColor;
    Color mToColor;
    Color mCurrentColor;
};

}  // namespace Vorlane
