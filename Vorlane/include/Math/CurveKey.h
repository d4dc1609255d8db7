#pragma once

#include "Math/Vector2.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Vorlane {

// One key of a curve: six 32-bit words, copied and stored word for word. A Bezier key keeps
// its left handle in the tangent words and its right handle in the last two words (the x as
// the bits of the continuity word).
class CurveKey {
public:
    // Word five holds any 32-bit pattern (a Bezier handle's bits), so the type is fixed.
    enum CurveContinuity : int32_t { CC_SMOOTH = 0, CC_STEP = 1 };

    CurveKey() : CurveKey(0.0f, 0.0f, 0.0f, 0.0f, CC_SMOOTH) {}
    CurveKey(float position, float value) : CurveKey(position, value, 0.0f, 0.0f, CC_SMOOTH) {}
    CurveKey(float position, float value, float tangentIn, float tangentOut)
        : CurveKey(position, value, tangentIn, tangentOut, CC_SMOOTH) {}
    CurveKey(float position, float value, float tangentIn, float tangentOut, CurveContinuity continuity)
        : mPosition(position),
          mValue(value),
          mTangentIn(tangentIn),
          mTangentOut(tangentOut),
          mContinuity(continuity),
          mHandleRightY(0.0f) {}

    float getPosition() const { return mPosition; }
    float getValue() const { return mValue; }
    float getTangentIn() const { return mTangentIn; }
    float getTangentOut() const { return mTangentOut; }
    CurveContinuity getContinuity() const { return mContinuity; }
    void setTangentIn(float tangent) { mTangentIn = tangent; }
    void setTangentOut(float tangent) { mTangentOut = tangent; }

    void setHandleLeft(float x, float y);
    void setHandleRight(float x, float y);
    Vector2 getHandleLeft() const { return Vector2(mTangentIn, mTangentOut); }
    Vector2 getHandleRight() const;
    Vector2 asVector2() const { return Vector2(mPosition, mValue); }

    // "Step" is a step; any other text is smooth.
    static CurveContinuity curveContinuityFromString(const std::string& text);

private:
    float mPosition;
    float mValue;
    float mTangentIn;
    float mTangentOut;
    CurveContinuity mContinuity;
    float mHandleRightY;
};

static_assert(sizeof(CurveKey) == 24, "collections store a key as its six words");
static_assert(std::is_trivially_copyable<CurveKey>::value, "keys are copied word for word");

}  // namespace Vorlane
