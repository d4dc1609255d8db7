#pragma once

#include "Math/Vector2.h"
#include "Screens/Transition.h"

namespace Vorlane {

// Kind 0: a full-screen black quad that eases in from one side to the centre and on out the
// other side. Directions: 0 right to left, 1 left to right, 2 bottom to top, 3 top to bottom;
// without any it enters from below and leaves a screen and a half above.
class Transition_Wipe : public Transition {
public:
    Transition_Wipe();

    void setup(float duration) override;
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    // Pixels.
    const Vector2& getStartPosition() const { return mStartPosition; }
    const Vector2& getMiddlePosition() const { return mMiddlePosition; }
    const Vector2& getEndPosition() const { return mEndPosition; }
    const Vector2& getCurrentPosition() const { return mCurrentPosition; }

private:
    Vector2 mStartPosition;
    Vector2 mMiddlePosition;
    Vector2 mEndPosition;
    Vector2 mCurrentPosition;
    Vector2 mQuadSize;
    float mQuadAngle;
    // Its own, always opaque black.
    Color mWipeColor;
};

}  // namespace Vorlane
