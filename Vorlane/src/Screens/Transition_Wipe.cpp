/*
 * Moves one screen-sized coloured quad from a start position by way of the middle of the screen to
 * an end position. The setups choose these positions in pixels, update moves the quad along them
 * as the base class's cover schedule advances, and draw paints it where update last left it. A
 * setup has to run before the first update or draw, since the constructor sets neither positions
 * nor size.
 */
#include "Screens/Transition_Wipe.h"

#include "Graphics/ScreenCoord.h"

namespace Vorlane {

namespace {

const int kDirectionCount = 4;
// Screen fractions where the quad comes from and goes to, by direction.
const Vector2 kDirectionStart[kDirectionCount] = {
    Vector2(1.5f, 0.5f), Vector2(-0.5f, 0.5f), Vector2(0.5f, 1.5f), Vector2(0.5f, -0.5f)};
// Paired by index with the starts above: direction 0 begins at x 1.5 and ends at x -0.5, with y
// staying at 0.5.
const Vector2 kDirectionEnd[kDirectionCount] = {
    Vector2(-0.5f, 0.5f), Vector2(1.5f, 0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 1.5f)};

Vector2 toPixels(const Vector2& fractions) { return ScreenCoord(fractions).toScreen(); }

// The direction a key names, or -1 when absent or not a direction.
int readDirection(const PropertyList& properties, const std::string& key) {
    if (!properties.keyExists(key)) {
        return -1;
    }
    int direction = properties[key].asInt();
    return direction >= 0 && direction < kDirectionCount ? direction : -1;
}

}  // namespace

Transition_Wipe::Transition_Wipe() : mQuadAngle(0.0f), mWipeColor(0, 0, 0, 255) {}

void Transition_Wipe::setup(float duration) {
    _resetTiming(duration);
    mQuadAngle = 0.0f;
    mQuadSize = ScreenCoord::getScreenResolution();
    mWipeColor = Color(0, 0, 0, 255);
    mStartPosition = toPixels(Vector2(0.5f, 1.5f));
    mMiddlePosition = toPixels(Vector2(0.5f, 0.5f));
    mEndPosition = toPixels(Vector2(0.5f, -1.5f));
    mCurrentPosition = mStartPosition;
}

void Transition_Wipe::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    // The shared direction is applied first so that the in and out keys can each replace one end
    // of it. With direction 0 and an out direction of 3, the quad starts at (1.5, 0.5) and ends at
    // (0.5, 1.5).
    int direction = readDirection(properties, tk_wipeDirection);
    if (direction >= 0) {
        mStartPosition = toPixels(kDirectionStart[direction]);
        mEndPosition = toPixels(kDirectionEnd[direction]);
    }
    int directionIn = readDirection(properties, tk_wipeDirectionIn);
    if (directionIn >= 0) {
        mStartPosition = toPixels(kDirectionStart[directionIn]);
    }
    int directionOut = readDirection(properties, tk_wipeDirectionOut);
    if (directionOut >= 0) {
        mEndPosition = toPixels(kDirectionEnd[directionOut]);
    }
    // Taken again here because the start may have been replaced above.
    mCurrentPosition = mStartPosition;
    _readFlag(properties, tk_wipeIn, mInFlag);
    _readFlag(properties, tk_wipeOut, mOutFlag);
}

unsigned int Transition_Wipe::update(float elapsedSeconds) {
    CoverStep step = _advanceCoverSchedule(elapsedSeconds);
    _followCoverStep(step, mStartPosition, mMiddlePosition, mEndPosition, mCurrentPosition,
                     [](const Vector2& from, const Vector2& to, float fraction) { return from.slerp(to, fraction); });
    return step.phase;
}

void Transition_Wipe::draw() {
    _startDrawing();
    mSpriteBatch.drawQuadColored(0, mCurrentPosition, mQuadAngle, mQuadSize, mWipeColor);
    _finishDrawing();
}

}  // namespace Vorlane
