/*
 * Fades the screen to black and back with one quad as large as the screen. Each update takes a
 * single step from the cover schedule and applies it to both the quad's colour and the font's, so
 * the two stay in time, and draw paints the quad in the colour reached.
 */
#include "Screens/Transition_Fade.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"

namespace Vorlane {

namespace {

// Both ends are black, so a blend between them changes just the alpha.
const Color kClear(0, 0, 0, 0);
const Color kOpaqueBlack(0, 0, 0, 255);

}  // namespace

Transition_Fade::Transition_Fade()
    : mQuadAngle(0.0f), mFromColor(kClear), mToColor(kOpaqueBlack), mCurrentColor(kClear) {}

void Transition_Fade::setup(float duration) {
    _resetTiming(duration);
    mQuadAngle = 0.0f;
    mQuadSize = ScreenCoord::getScreenResolution();
    mQuadPosition = ScreenCoord(0.5f, 0.5f).toScreen();
    mFromColor = kClear;
    mToColor = kOpaqueBlack;
    mCurrentColor = mFromColor;
    mFontColor = mFromColor;
    // Drops any font set earlier, so a font has to be set after this call.
    mFont = nullptr;
}

void Transition_Fade::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    // Set again after the base has read its keys, so the fade runs from clear to black whatever
    // those did.
    mFromColor = kClear;
    mToColor = kOpaqueBlack;
    _readFlag(properties, tk_fadeIn, mInFlag);
    _readFlag(properties, tk_fadeOut, mOutFlag);
}

unsigned int Transition_Fade::update(float elapsedSeconds) {
    CoverStep step = _advanceCoverSchedule(elapsedSeconds);
    auto blend = [](const Color& from, const Color& to, float fraction) { return from.lerp(to, fraction); };
    _followCoverStep(step, mFromColor, mToColor, mFromColor, mCurrentColor, blend);
    _followCoverStep(step, mFromColor, mFontTargetColor, mFromColor, mFontColor, blend);
    return step.phase;
}

void Transition_Fade::draw() {
    // The quad's colour is premultiplied: black at some alpha darkens what lies below.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _startDrawing();
    mSpriteBatch.drawQuadColored(0, mQuadPosition, mQuadAngle, mQuadSize, mCurrentColor);
    _finishDrawing();
}

}  // namespace Vorlane
