/*
 * Closes a ring of square blades over the screen and opens it again. The blades are anchored on a
 * circle through the screen's corners, and a single closure value between 0 and 1 sets the angle
 * and size they all share. Each update derives that value from the cover schedule, and draw works
 * out each blade's place from its anchor and the shared values. The anchors must be rebuilt
 * whenever the blade count changes.
 */
#include "Screens/Transition_Iris.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <cmath>

namespace Vorlane {

namespace {

// Frames longer than this count as this long, so the transition lasts longer at low frame rates:
// at 10 frames a second it takes three times its duration.
const float kLongestFrame = 1.0f / 30.0f;
const float kDefaultMaxAngle = 90.0f;
// More blades than a ring round a screen can show apart: a count from a broken file.
const int kMostBlades = 4096;

}  // namespace

Transition_Iris::Transition_Iris()
    : mBladeCount(DefaultBladeCount),
      mBladeAngle(0.0f),
      mMaxBladeAngle(kDefaultMaxAngle),
      mOpenSizeFactor(1.8f),
      mClosedSizeFactor(1.0f),
      mSizeFactor(1.0f),
      mVertexColors{Color::White, Color::White, Color::White, Color::White},
      mTextureRect(0.0f, 0.0f, 1.0f, 1.0f) {}

// The blade count, texture and largest angle are not reset, so they carry over to a later setup
// that lacks their keys.
void Transition_Iris::setup(float duration) {
    _resetTiming(duration);
    _initBladeAnchors();
}

void Transition_Iris::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    if (properties.keyExists(tk_pauseLength)) {
        mPauseLength = properties[tk_pauseLength].asFloat();
    }
    if (properties.keyExists(tk_irisBladeCount)) {
        int count = properties[tk_irisBladeCount].asInt();
        if (count >= 1 && count <= kMostBlades) {
            mBladeCount = count;
            // The base setup placed anchors for the previous count, and draw goes by the anchors,
            // not by the count.
            _initBladeAnchors();
        } else {
            Logger::printf("Vorlane", Logger::ERROR,
                           "Transition_Iris - irisBladeCount [%s] is no number of blades; keeping %d\n",
                           properties[tk_irisBladeCount].asString().c_str(), mBladeCount);
        }
    }
    if (properties.keyExists(tk_irisTextureName)) {
        mBladeTexture = TextureManager::getManager()->getTexture(properties[tk_irisTextureName].asString(),
                                                                 CallbackPtr(), FileManager::PP_TAGGED, false);
    }
    if (properties.keyExists(tk_irisMaxAngle)) {
        mMaxBladeAngle = properties[tk_irisMaxAngle].asFloat();
    }
    _readFlag(properties, tk_irisIn, mInFlag);
    _readFlag(properties, tk_irisOut, mOutFlag);
}

void Transition_Iris::_initBladeAnchors() {
    mBlades.clear();
    Vector2 centre = ScreenCoord(0.5f, 0.5f).toScreen();
    // Half the screen's diagonal, so the circle passes through the corners: 500 on an 800 by 600
    // screen.
    float radius = (ScreenCoord::getScreenResolution() * 0.5f).length();
    for (int blade = 0; blade < mBladeCount; ++blade) {
        float angle = static_cast<float>(blade) / static_cast<float>(mBladeCount) * TWO_PI;
        Vector2 reach = VectorTools::rotateVector(Vector2(radius, 0.0f), angle);
        // The base angle is in radians and points from the screen centre out to the anchor.
        mBlades.push_back(BladeInfo{centre + reach, std::atan2(reach.y, reach.x)});
    }
}

// Takes 0 for open and 1 for closed. Half closed, with the default angle of 90 degrees, gives 45
// degrees and a size factor of 1.8 - 0.8 * 0.5 = 1.4.
void Transition_Iris::_setClosure(float closed) {
    mBladeAngle = mMaxBladeAngle * closed;
    mSizeFactor = mOpenSizeFactor + (mClosedSizeFactor - mOpenSizeFactor) * closed;
}

unsigned int Transition_Iris::update(float elapsedSeconds) {
    // A long frame (a load, a stall) must not snap the blades shut in one step.
    CoverStep step = _advanceCoverSchedule(clampf(elapsedSeconds, 0.0f, kLongestFrame));
    switch (step.stage) {
        case COVER_ADVANCING: {
            float closed = clampf(step.fraction, 0.0f, 1.0f);
            _setClosure(closed);
            mFontColor = mFontStartColor.lerp(mFontTargetColor, closed);
            break;
        }
        case COVER_FULL:
            // The advancing steps may end just below 1, so full closure is set outright.
            _setClosure(1.0f);
            break;
        case COVER_HELD:
        case COVER_RECEDING: {
            // While the cover is held the step's fraction is ignored: the blades stay shut and the
            // font keeps its full colour.
            float opened = step.stage == COVER_HELD ? 0.0f : clampf(step.fraction, 0.0f, 1.0f);
            _setClosure(1.0f - opened);
            mFontColor = mFontTargetColor.lerp(mFontStartColor, opened);
            break;
        }
        case COVER_CLEARED:
            break;
    }
    return step.phase;
}

// On an 800 by 600 screen the side is 900 when open and 500 when closed. Closed, it equals the
// circle's radius, so an edge laid along the radius reaches from the anchor to the screen centre.
float Transition_Iris::getBladeSide() const { return (ScreenCoord::getScreenResolution() * 0.5f).length() * mSizeFactor; }

float Transition_Iris::getBladeRotation(int blade) const {
    VORLANE_ASSERT(blade >= 0 && blade < static_cast<int>(mBlades.size()));
    // The shared angle is kept in degrees and the base angle in radians, hence the conversion.
    return mBlades[static_cast<size_t>(blade)].baseAngle + degToRad(mBladeAngle);
}

// Half a side along both of the square's own axes, turned with the blade, puts one corner on the
// anchor. The blade therefore swings about that corner.
Vector2 Transition_Iris::getBladeCenter(int blade) const {
    float side = getBladeSide();
    return mBlades[static_cast<size_t>(blade)].anchor +
           VectorTools::rotateVector(Vector2(side * 0.5f, side * 0.5f), getBladeRotation(blade));
}

void Transition_Iris::draw() {
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _startDrawing();
    float side = getBladeSide();
    Vector2 size(side, side);
    for (int blade = 0; blade < static_cast<int>(mBlades.size()); ++blade) {
        float rotation = getBladeRotation(blade);
        Vector2 centre = getBladeCenter(blade);
        if (mBladeTexture) {
            // The extra quarter turn affects just the picture, as a square turned by 90 degrees
            // covers the same area.
            mSpriteBatch.drawQuad(0, mBladeTexture, centre, rotation + HALF_PI, size, mTextureRect, mVertexColors,
                                  Multiply);
        } else {
            // Gives neighbouring blades different greys: blade 0 gets 128, blade 7 gets 240, blade
            // 8 wraps to 0, and the shades repeat after 16 blades.
            int grey = ((blade + 8) * 16) % 256;
            mSpriteBatch.drawQuadColored(0, centre, rotation, size, Color(grey, grey, grey, 255));
        }
    }
    _finishDrawing();
}

}  // namespace Vorlane
