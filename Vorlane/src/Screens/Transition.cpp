/*
 * Holds what the display transitions share: timing, colour, caption and the projection they draw
 * with. A transition is set up with a duration and optional properties, then updated until it
 * reports PHASE_DONE. An effect can take its progress from _advanceCoverSchedule, which closes the
 * cover, holds it and opens it again, and can draw between _startDrawing and _finishDrawing. The
 * phases it returns tell the owner when the content behind the cover may change.
 */
#include "Screens/Transition.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

namespace Vorlane {

namespace {

// The projection below shows depths from 0.1 to 1.0 in front of the viewer, so 0.11 lies just
// behind the near plane; a value such as -0.05 would be clipped.
const float kDrawDepth = -0.11f;

}  // namespace

const std::string Transition::tk_color = "color";
const std::string Transition::tk_pauseLength = "pauseLength";
const std::string Transition::tk_fontName = "fontName";
const std::string Transition::tk_fontText = "fontText";
const std::string Transition::tk_fontPos = "fontPosition";
const std::string Transition::tk_fontScale = "fontScale";
const std::string Transition::tk_fontColor = "fontColor";
const std::string Transition::tk_fontJustification = "fontJustification";
const std::string Transition::tk_blockDimensions = "blockDimensions";
const std::string Transition::tk_irisBladeCount = "irisBladeCount";
const std::string Transition::tk_irisTextureName = "irisTextureName";
const std::string Transition::tk_irisMaxAngle = "irisMaxAngle";
const std::string Transition::tk_slideMaskTexture = "slideMaskTexture";
const std::string Transition::tk_slideMaskSize = "slideMaskSize";
const std::string Transition::tk_slideDirection = "slideDirection";
const std::string Transition::tk_wipeDirection = "wipeDirection";
const std::string Transition::tk_wipeDirectionIn = "wipeDirectionIn";
const std::string Transition::tk_wipeDirectionOut = "wipeDirectionOut";
const std::string Transition::tk_highestWidgetIndex = "highestWidgetIndex";
const std::string Transition::tk_numScreensInStack = "numScreensInStack";
const std::string Transition::tk_slideDirectionIn = "startPos";
const std::string Transition::tk_slideDirectionOut = "startPos";
const std::string Transition::tk_slideStagger = "slideStagger";
const std::string Transition::tk_blockIn = "blockIn";
const std::string Transition::tk_fadeIn = "fadeIn";
const std::string Transition::tk_irisIn = "irisIn";
const std::string Transition::tk_slideIn = "slideIn";
const std::string Transition::tk_wipeIn = "wipeIn";
const std::string Transition::tk_widgetSlideIn = "widgetSlideIn";
const std::string Transition::tk_blockOut = "blockOut";
const std::string Transition::tk_fadeOut = "fadeOut";
const std::string Transition::tk_irisOut = "irisOut";
const std::string Transition::tk_slideOut = "slideOut";
const std::string Transition::tk_wipeOut = "wipeOut";
const std::string Transition::tk_widgetSlideOut = "widgetSlideOut";

Transition::Transition()
    : mElapsedTime(0.0f),
      mDuration(0.0f),
      mPauseLength(0.0f),
      mFullCover(false),
      mCovered(false),
      mColor(0, 0, 0, 255),
      mInFlag(true),
      mOutFlag(true),
      mFont(nullptr),
      mFontScale(1.0f),
      mFontJustification(SpriteBatch::Center),
      mFontStartColor(0, 0, 0, 0),
      mFontTargetColor(Color::White),
      mFontColor(0, 0, 0, 0) {}

Transition::~Transition() {}

void Transition::setup(float) {}

// The duration comes first because _resetTiming sets the pause to 0; a setup that calls it after
// the keys were read would lose pauseLength.
void Transition::setup(float duration, const PropertyList& properties) {
    setup(duration);
    _readBaseKeys(properties);
}

// A missing key leaves the present value as it is.
void Transition::_readBaseKeys(const PropertyList& properties) {
    if (properties.keyExists(tk_pauseLength)) {
        mPauseLength = properties[tk_pauseLength].asFloat();
    }
    if (properties.keyExists(tk_color)) {
        mColor = properties[tk_color].asColor();
    }
    _readCaption(properties);
}

// A caption needs both a font name and a text. Without either, the function returns before it
// touches the caption fields. An unknown font leaves mFont null, which _drawFont takes as no
// caption.
void Transition::_readCaption(const PropertyList& properties) {
    if (!properties.keyExists(tk_fontName)) {
        return;
    }
    const std::string& name = properties[tk_fontName].asString();
    if (!properties.keyExists(tk_fontText)) {
        Logger::printf("Vorlane", Logger::ERROR, "Transition - caption in font [%s] without a text; none drawn\n",
                       name.c_str());
        return;
    }
    mFont = FontManager::getInstancePtr()->getFont(name);
    if (!mFont) {
        Logger::printf("Vorlane", Logger::ERROR, "Transition - no font [%s] for the caption; none drawn\n",
                       name.c_str());
    }
    mFontText = properties[tk_fontText].asString();
    mFontPosition = ScreenCoord(0.5f, 0.5f).toScreen();
    if (properties.keyExists(tk_fontPos)) {
        mFontPosition = ScreenCoord(properties[tk_fontPos].asVector2()).toScreen();
    }
    mFontScale = 1.0f;
    if (properties.keyExists(tk_fontScale)) {
        mFontScale = properties[tk_fontScale].asFloat();
    }
    mFontJustification = SpriteBatch::Center;
    if (properties.keyExists(tk_fontJustification)) {
        // Compared in lower case, so Left and LEFT work too; other words keep the text centred.
        std::string justification = StringHelper::toLower(properties[tk_fontJustification].asString());
        if (justification == "left") {
            mFontJustification = SpriteBatch::Left;
        } else if (justification == "right") {
            mFontJustification = SpriteBatch::Right;
        }
    }
    // The caption starts out transparent. mFontColor is the colour drawn, while mFontTargetColor
    // holds the one asked for, white by default.
    mFontStartColor = Color(0, 0, 0, 0);
    mFontTargetColor = Color::White;
    mFontColor = mFontStartColor;
    if (properties.keyExists(tk_fontColor)) {
        mFontTargetColor = properties[tk_fontColor].asColor();
    }
}

// Ends at once without a cover. ScreenManager then drops the transition at its first update and
// applies the waiting screen changes without one.
unsigned int Transition::update(float) { return PHASE_DONE; }

void Transition::draw() {}

void Transition::_resetTiming(float duration) {
    mElapsedTime = 0.0f;
    mPauseLength = 0.0f;
    mFullCover = false;
    mCovered = false;
    mDuration = duration;
}

// With duration 2, pause 0.5 and steps of 0.5 the calls give: advancing at 0.5, full while still
// covering, full and covered, receding at 0.5, then cleared. Both full steps are returned however
// large a time step is, so a long frame cannot skip the cover.
Transition::CoverStep Transition::_advanceCoverSchedule(float elapsedSeconds) {
    mElapsedTime += elapsedSeconds;
    float half = mDuration / 2.0f;
    float t = mElapsedTime;
    // With a duration of 0 this test fails from the start, so the division by half is not reached.
    if (!mCovered && t < half) {
        return CoverStep{COVER_ADVANCING, t / half, PHASE_COVERING};
    }
    if (!mCovered) {
        // Full cover is returned twice: first as still covering, so that a fully covered frame can
        // be drawn, then as PHASE_COVERED, on which the owner changes what lies behind.
        if (mFullCover) {
            mCovered = true;
            return CoverStep{COVER_FULL, 1.0f, PHASE_COVERED};
        }
        mFullCover = true;
        return CoverStep{COVER_FULL, 1.0f, PHASE_COVERING};
    }
    // The pause is measured from the middle of the duration, so the time taken by the two full
    // steps counts towards it.
    if (t < half + mPauseLength) {
        return CoverStep{COVER_HELD, 1.0f, PHASE_UNCOVERING};
    }
    if (t < 2.0f * half + mPauseLength) {
        // Runs from 0 to 1 as the cover opens, so an effect must reverse it to get the part still
        // covered.
        return CoverStep{COVER_RECEDING, (t - mPauseLength - half) / half, PHASE_UNCOVERING};
    }
    return CoverStep{COVER_CLEARED, 1.0f, PHASE_DONE};
}

void Transition::_startDrawing() {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    _loadScreenProjection();
}

void Transition::_loadScreenProjection() {
    Vector2 screen = ScreenCoord::getScreenResolution();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    // Left and top are 0, so positions are in screen units with y growing downwards.
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    // The depth the screens draw at, inside the projection's near and far planes; set here
    // so that the effect shows whatever the last screen left in the model-view matrix.
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, kDrawDepth);
}

// The caption is queued last, after the effect's own drawing, and the flush ends what
// _startDrawing began.
void Transition::_finishDrawing() {
    _drawFont();
    mSpriteBatch.flush();
}

void Transition::_drawFont() {
    if (mFont) {
        mSpriteBatch.drawString(mFont, mFontText, mFontPosition, 0.0f, mFontScale, mFontColor, mFontJustification);
    }
}

// The value 1 sets the flag and other numbers clear it; without the key it keeps its value.
void Transition::_readFlag(const PropertyList& properties, const std::string& key, bool& flag) {
    if (properties.keyExists(key)) {
        flag = properties[key].asInt() == 1;
    }
}

}  // namespace Vorlane
