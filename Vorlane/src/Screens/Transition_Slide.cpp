/*
 * Slides a captured picture of the screens away while a mask slides in, then the mask away while a
 * new picture slides in. Setup captures the old screens and starts the first slide. Update keeps
 * its own stages, reports the cover once, and on the following call captures the screens again and
 * starts the second slide. Draw places both quads from the elapsed time and the stage, so those
 * two must agree on which half is running.
 */
#include "Screens/Transition_Slide.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <cstdio>

namespace Vorlane {

namespace {

const Color kClear(0, 0, 0, 0);

}  // namespace

Transition_Slide::Transition_Slide()
    : mCaptureWidth(0),
      mCaptureHeight(0),
      mDirection(SLIDE_UP),
      mCapturing(false),
      mMaskColor(Color::Black),
      mStage(STAGE_COVERING) {
    // The texture is made once and reused by each setup, so constructing this object already needs
    // a working graphics context.
    _setupRenderTextureBuffer();
}

Transition_Slide::~Transition_Slide() {}

void Transition_Slide::_setupRenderTextureBuffer() {
    Vector2 screen = ScreenCoord::getScreenResolution();
    float scale = PlatformManager::getInstancePtr()->getDisplayScale();
    // The texture is sized in device pixels: a 400 by 300 screen at a display scale of 2 gets an
    // 800 by 600 capture.
    mCaptureWidth = static_cast<int>(screen.x * scale);
    mCaptureHeight = static_cast<int>(screen.y * scale);
    // The render texture logs a framebuffer it cannot complete; the slide then shows
    // whatever the texture holds.
    mCapture = RenderTexture2D::createRenderTexture2D(static_cast<unsigned int>(mCaptureWidth > 0 ? mCaptureWidth : 0),
                                                      static_cast<unsigned int>(mCaptureHeight > 0 ? mCaptureHeight : 0),
                                                      RenderTexture2D::R4G4B4A4);
    Rect used = mCapture->getTextureRect();
    mUsedExtent = used.size;
}

// The direction and the mask texture are left as they are, so they carry over from an earlier
// setup unless new keys replace them.
void Transition_Slide::_reset(float duration) {
    mElapsedTime = 0.0f;
    mDuration = duration;
    mStage = STAGE_COVERING;
    mMaskSize = ScreenCoord::getScreenResolution();
    mMaskColor = Color::Black;
    mFontColor = kClear;
}

void Transition_Slide::setup(float duration) {
    _reset(duration);
    _goIntro();
}

void Transition_Slide::setup(float duration, const PropertyList& properties) {
    // The base keys without the base's call of setup(duration): the screens are captured
    // once, after the keys that place the picture and the mask.
    _reset(duration);
    _readBaseKeys(properties);
    _readOwnKeys(properties);
    _goIntro();
}

void Transition_Slide::_readOwnKeys(const PropertyList& properties) {
    if (properties.keyExists(tk_slideMaskTexture)) {
        mMaskTexture = TextureManager::getManager()->getTexture(properties[tk_slideMaskTexture].asString(),
                                                                CallbackPtr(), FileManager::PP_TAGGED, false);
    }
    if (properties.keyExists(tk_slideMaskSize)) {
        mMaskSize = properties[tk_slideMaskSize].asVector2();
    }
    if (properties.keyExists(tk_color)) {
        mMaskColor = properties[tk_color].asColor();
    }
    if (properties.keyExists(tk_slideDirection)) {
        int direction = properties[tk_slideDirection].asInt();
        // Relies on the directions being numbered without gaps from SLIDE_LEFT to SLIDE_DOWN.
        if (direction >= SLIDE_LEFT && direction <= SLIDE_DOWN) {
            mDirection = direction;
        } else {
            Logger::printf("Vorlane", Logger::ERROR,
                           "Transition_Slide - slideDirection [%s] is no direction; sliding in direction %d\n",
                           properties[tk_slideDirection].asString().c_str(), mDirection);
        }
    }
    _readFlag(properties, tk_slideIn, mInFlag);
    _readFlag(properties, tk_slideOut, mOutFlag);
}

// Gives the offset at which the mask, centred there, lies just outside the screen: half the screen
// plus half the mask. On a screen 600 high, a mask 200 high travels 300 + 100 = 400. False means
// the direction is unknown and the offset was not set.
bool Transition_Slide::_travel(Vector2& offset) const {
    Vector2 screen = ScreenCoord::getScreenResolution();
    switch (mDirection) {
        case SLIDE_UP:
        case SLIDE_DOWN: {
            float distance = screen.y * 0.5f + mMaskSize.y * 0.5f;
            offset = Vector2(0.0f, mDirection == SLIDE_UP ? distance : -distance);
            return true;
        }
        case SLIDE_LEFT:
        case SLIDE_RIGHT: {
            float distance = screen.x * 0.5f + mMaskSize.x * 0.5f;
            offset = Vector2(mDirection == SLIDE_LEFT ? distance : -distance, 0.0f);
            return true;
        }
        default:
            return false;
    }
}

// The picture leaves and the mask arrives. The outro passes the same pairs the other way round.
void Transition_Slide::_goIntro() {
    _placeSlide(mPictureStart, mPictureEnd, mMaskStart, mMaskEnd);
    _renderGameScreenToTexture();
}

void Transition_Slide::_goOutro() {
    _placeSlide(mMaskStart, mMaskEnd, mPictureStart, mPictureEnd);
    _renderGameScreenToTexture();
}

// The leaving quad moves from the centre against the offset, and the arriving one comes from the
// opposite side to the centre. With an 800 by 600 screen and mask and SLIDE_UP, the offset is (0,
// 600): one goes from y 300 to -300, the other from 900 to 300. An unknown direction leaves all
// four positions unchanged.
void Transition_Slide::_placeSlide(Vector2& leavingStart, Vector2& leavingEnd, Vector2& arrivingStart,
                                   Vector2& arrivingEnd) {
    Vector2 offset;
    if (!_travel(offset)) {
        return;
    }
    Vector2 centre = ScreenCoord(0.5f, 0.5f).toScreen();
    leavingStart = centre;
    leavingEnd = centre - offset;
    arrivingStart = centre + offset;
    arrivingEnd = centre;
}

void Transition_Slide::_renderGameScreenToTexture() {
    // Must be set before the screens are drawn. Draw returns at once while it is set, so the slide
    // cannot paint itself into the texture it is filling.
    mCapturing = true;
    mCapture->bind();
    mCapture->setViewport();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    ScreenManager::draw(ScreenManager::DrawScreens);
    // Back to the framebuffer, viewport and matrices found at bind().
    mCapture->unbind();
    mCapturing = false;
}

// Moves through the stages one call at a time, however far the clock has jumped. With a duration
// of 1 second and a frame of 5 seconds, three calls return covered, uncovering and done, so the
// caller still gets its moment to change the screens.
unsigned int Transition_Slide::update(float elapsedSeconds) {
    mElapsedTime += elapsedSeconds;
    Logger::printf("Vorlane", Logger::DEBUG, "elapsed: %f  current_time: %f\n", elapsedSeconds, mElapsedTime);
    float half = mDuration / 2.0f;
    float quarter = mDuration / 4.0f;
    float t = mElapsedTime;
    if (t < half) {
        // The font stays clear for the first quarter and fades in during the second. With a
        // duration of 2 seconds, 0.75 gives (0.75 - 0.5) / 0.5 = 0.5.
        if (t > half / 2.0f) {
            mFontColor = kClear.lerp(mFontTargetColor, clampf((t - half / 2.0f) / quarter, 0.0f, 1.0f));
        }
        return PHASE_COVERING;
    }
    if (mStage == STAGE_COVERING) {
        mStage = STAGE_COVERED;
        return PHASE_COVERED;
    }
    if (mStage == STAGE_COVERED) {
        // The screen stack has applied its changes since it was told of the cover.
        mStage = STAGE_REVEALING;
        _goOutro();
        return PHASE_UNCOVERING;
    }
    // Tested after the stages, so the transition cannot end before the second capture was made.
    if (t >= mDuration) {
        return PHASE_DONE;
    }
    // The font fades out during the third quarter and stays clear in the last.
    mFontColor = mFontTargetColor.lerp(kClear, clampf((t - half) / quarter, 0.0f, 1.0f));
    return PHASE_UNCOVERING;
}

// Gives the progress within the current half. With a duration of 2 seconds, 1.5 gives 0.5 once the
// reveal has begun. Before that, a time past the middle is still measured against the first half
// and held at 1, so the mask stays in place until the new capture is ready. Without a duration the
// slide counts as finished, which also avoids dividing by zero.
float Transition_Slide::_slideFraction() const {
    float half = mDuration / 2.0f;
    if (half <= 0.0f) {
        return 1.0f;
    }
    float t = mElapsedTime;
    float fraction = t >= half && mStage == STAGE_REVEALING ? (t - half) / half : t / half;
    // Held at the end of its half: past it the easing would turn back.
    return clampf(fraction, 0.0f, 1.0f);
}

Vector2 Transition_Slide::getPicturePosition() const { return mPictureStart.slerp(mPictureEnd, _slideFraction()); }

Vector2 Transition_Slide::getMaskPosition() const { return mMaskStart.slerp(mMaskEnd, _slideFraction()); }

void Transition_Slide::draw() {
    if (mCapturing) {
        return;
    }
    _loadScreenProjection();
    Vector2 screen = ScreenCoord::getScreenResolution();
    // Samples just the part of the texture that the capture reported as its own.
    QuadHelper::drawQuad(mCapture->getName(), getPicturePosition(), 0.0f, screen, Rect(Vector2(), mUsedExtent),
                         Color::White);
    if (mMaskTexture) {
        // The negative height flips the mask picture vertically; the capture above is drawn with a
        // positive one.
        QuadHelper::drawQuad(mMaskTexture->getName(), getMaskPosition(), 0.0f, Vector2(mMaskSize.x, -mMaskSize.y),
                             mMaskTexture->getTextureRect(), Color::White);
    } else {
        QuadHelper::drawQuadColored(getMaskPosition(), 0.0f, mMaskSize, mMaskColor);
    }
    if (mFont) {
        _startDrawing();
        _finishDrawing();
    }
}

}  // namespace Vorlane
