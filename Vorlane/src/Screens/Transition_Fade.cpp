#include "Screens/Transition_Fade.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"

namespace Vorlane {

namespace {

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
    mFont = nullptr;
}

void Transition_Fade::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    mFromColor = kClear;
    mToColor = kOpaqueBlack;
    _readFlag(properties, tk_fadeIn, mInFlag);
    _readFlag(properties, tk_fadeOut, mOutFlag);
}

unsigned int Transition_Fade::update(float elapsedSeconds) {
    CoverStep step = _advanceCoverSchedule(elapsedSeconds);
    switch (step.stage) {
        case COVER_ADVANCING:
            mCurrentColor = mFromColor.lerp(mToColor, step.fraction);
            mFontColor = mFromColor.lerp(mFontTargetColor, step.fraction);
            break;
        case COVER_FULL:
            mCurrentColor = mToColor;
            mFontColor = mFontTargetColor;
            break;
        case COVER_HELD:
            break;
        case COVER_RECEDING:
            mCurrentColor = mToColor.lerp(mFromColor, step.fraction);
            mFontColor = mFontTargetColor.lerp(mFromColor, step.fraction);
            break;
        case COVER_CLEARED:
            mCurrentColor = mFromColor;
            break;
    }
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
