/*
 * Scrolls a list of strings through a box, one at a time, and reports taps on the box. update()
 * shifts the current line by speed times elapsed time and goes on to the next, wrapping to the
 * first, once the line has left mBorders. mTextPos is an offset from the widget's centre while
 * mBorders is in world coordinates, so the world position must be added before the two are
 * compared. Touch runs beside this: one finger is tracked in mFingerId, and lifting it sets a flag
 * that the next update() turns into an event.
 */
#include "Graphics/GUI/Widget_MovingTextBox.h"

#include "Graphics/SpriteBatch.h"
#include "Text/BitmapFont.h"
#include "Utilities/Logger.h"

#include <cstdio>

namespace Vorlane {

// Speed 0 means that lines added to such a box stay at their starting position.
Widget_MovingTextBox::Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size)
    : Widget_MovingTextBox(id, position, size, SharedPtr<Texture>(), std::string(), MD_LEFT, 0.0f, 0.0f, 0.0f, 0.0f,
                           0.0f) {}

Widget_MovingTextBox::Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size,
                                           SharedPtr<Texture> background, const std::string& fontName,
                                           MovementDirection direction, float paddingLeft, float paddingRight,
                                           float paddingTop, float paddingBottom, float speed)
    : Widget(id, WT_MOVING_TEXT_BOX, position, size, WO_PORTRAIT_UP, 1),
      mBGTexture(background),
      mBGColorBlend(Color::White),
      mBorders(),
      mTextPos(),
      mStrings(),
      mCurrentString(0),
      mTextDisplayColor(Color::Black),
      mPaddingLeft(paddingLeft),
      mPaddingRight(paddingRight),
      mPaddingTop(paddingTop),
      mPaddingBottom(paddingBottom),
      mTextScale(1.0f),
      mMovementDirection(direction),
      mSpeed(speed),
      mFingerId(-1),
      mTouched(false) {
    if (!fontName.empty()) {
        setFont(fontName);
    }
    // Leaves strings, paddings, direction and speed alone, so the constructor arguments survive.
    init();
    _updateBorders();
}

Widget_MovingTextBox::~Widget_MovingTextBox() {}

void Widget_MovingTextBox::init() {
    mBGColorBlend = Color::White;
    mTextDisplayColor = Color::Black;
    mTextScale = 1.0f;
    mTextPos = Vector2();
    mCurrentString = 0;
    mFingerId = -1;
    mTouched = false;
}

// Paddings are lengths in the units of the widget's size, not fractions. mBorders is cached, so it
// has to be rebuilt after a change.
void Widget_MovingTextBox::setPadding(float left, float right, float top, float bottom) {
    mPaddingLeft = left;
    mPaddingRight = right;
    mPaddingTop = top;
    mPaddingBottom = bottom;
    _updateBorders();
}

void Widget_MovingTextBox::setBaseSize(Vector2 size) {
    Widget::setBaseSize(size);
    _updateBorders();
}

void Widget_MovingTextBox::addString(const std::string& text) {
    Vector2 size;
    if (mFont) {
        // Measured once, at the scale in force now, and stored with the line; the start position
        // and the exit test both rely on this size.
        size = mFont->measureString(text, mTextScale);
    } else {
        Logger::printf("Vorlane", Logger::ERROR, "MovingTextBox %s: line \"%s\" added without a font\n",
                       getNameText(), text.c_str());
    }
    // Must be read before the push. Only the first line sets the start position, so adding more
    // does not disturb the line that is already moving.
    const bool wasEmpty = mStrings.empty();
    mStrings.push_back(TextLineInfo(text, size));
    if (wasEmpty) {
        mCurrentString = 0;
        _setTextStartingPos();
    }
}

void Widget_MovingTextBox::advanceToNextString() {
    if (mStrings.empty()) {
        return;
    }
    // With three lines, index 2 wraps to 0, and a single line simply starts over. The check above
    // keeps the modulo from dividing by zero.
    mCurrentString = (mCurrentString + 1) % mStrings.size();
    _setTextStartingPos();
}

// Returns null when there are no strings. The pointer refers to an element of mStrings, so do not
// keep it across addString().
const TextLineInfo* Widget_MovingTextBox::getCurrentString() const {
    return mCurrentString < mStrings.size() ? &mStrings[mCurrentString] : nullptr;
}

void Widget_MovingTextBox::_updateBorders() {
    const Vector2 size = getSize();
    const Vector2 upperLeft = getWorldPosition() - size * 0.5f + Vector2(mPaddingLeft, mPaddingTop);
    // The rectangle holds a corner and a size, not two corners. Centre (100, 50), size 80 by 20
    // and paddings of 5 give corner (65, 45) and size 70 by 10.
    mBorders = Rect(upperLeft, size - Vector2(mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom));
}

void Widget_MovingTextBox::_setTextStartingPos() {
    const TextLineInfo* line = getCurrentString();
    if (!line) {
        return;
    }
    const Vector2 s = getSize();
    const float w = line->size.x;
    const float h = line->size.y;
    switch (mMovementDirection) {
        case MD_LEFT:
            mTextPos = Vector2((s.x + w) * 0.5f, -h * 0.5f);
            break;
        case MD_RIGHT:
            mTextPos = Vector2(-(s.x + w) * 0.5f, -h * 0.5f);
            break;
        case MD_UP:
            mTextPos = Vector2(-w * 0.5f, (s.y + h) * 0.5f);
            break;
        case MD_DOWN:
            mTextPos = Vector2(-w * 0.5f, -(s.y + h) * 0.5f);
            break;
        default:
            break;
    }
}

// Indexes mStrings directly, so the list must not be empty; update() checks that first.
bool Widget_MovingTextBox::_currentLineGone() const {
    const Vector2 p = getWorldPosition();
    const Vector2 half = mStrings[mCurrentString].size * 0.5f;
    switch (mMovementDirection) {
        case MD_LEFT:
            return p.x + mTextPos.x + half.x < mBorders.upper_left.x;
        case MD_RIGHT:
            return p.x + mTextPos.x - half.x > mBorders.upper_left.x + mBorders.size.x;
        case MD_UP:
            return p.y + mTextPos.y + half.y < mBorders.upper_left.y;
        case MD_DOWN:
            return p.y + mTextPos.y - half.y > mBorders.upper_left.y + mBorders.size.y;
        default:
            return false;
    }
}

bool Widget_MovingTextBox::update(float elapsed, WidgetActionRet& ret) {
    if (!mStrings.empty()) {
        const float d = mSpeed * elapsed;
        switch (mMovementDirection) {
            case MD_LEFT:
                mTextPos.x -= d;
                break;
            case MD_RIGHT:
                mTextPos.x += d;
                break;
            case MD_UP:
                mTextPos.y -= d;
                break;
            case MD_DOWN:
                mTextPos.y += d;
                break;
            default:
                break;
        }
        if (_currentLineGone()) {
            // The start position is set afresh, so any distance travelled past the border is not
            // carried over to the next line.
            advanceToNextString();
        }
    }
    // Scrolling is done before this point, so it goes on whether or not a touch is pending.
    if (!mTouched) {
        return false;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "firing touch event\n");
    // Cleared so that one tap yields one event.
    mTouched = false;
    ret.valBool = true;
    return true;
}

void Widget_MovingTextBox::reset() { mFingerId = -1; }

bool Widget_MovingTextBox::acceptNewFingerDown(int fingerId, FingerInfo*) {
    Logger::printf("Vorlane", Logger::DEBUG, "MovinxBox::acceptfinger( %d )  mFingerId[%d]\n", fingerId, mFingerId);
    // While one finger is held, others are refused, so a second finger cannot take over the tap.
    if (mFingerId != -1) {
        return false;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "accepted.\n");
    mFingerId = fingerId;
    return true;
}

// False for the tracked finger, true for any other.
bool Widget_MovingTextBox::releaseFingerMoved(int fingerId, FingerInfo*) { return fingerId != mFingerId; }

bool Widget_MovingTextBox::releaseFingerStayed(int fingerId, FingerInfo*) { return fingerId != mFingerId; }

void Widget_MovingTextBox::releaseFingerUp(int fingerId, FingerInfo*) {
    Logger::printf("Vorlane", Logger::DEBUG, "MovinxBox::releaseFingerUp( %d )  mFingerId[%d]\n", fingerId, mFingerId);
    if (fingerId == mFingerId) {
        Logger::printf("Vorlane", Logger::DEBUG, "setting touched flag!\n");
        // Only lifting the tracked finger counts as a tap. The id is freed at the same time, so
        // the next finger can be accepted.
        mTouched = true;
        mFingerId = -1;
    }
}

bool Widget_MovingTextBox::releaseFingerLeft(int fingerId, FingerInfo*) {
    Logger::printf("Vorlane", Logger::DEBUG, "MovinxBox::releaseFingerLeft( %d )  mFingerId[%d]\n",
                   fingerId, mFingerId);
    if (fingerId != mFingerId) {
        return false;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "released!\n");
    // Frees the finger without setting mTouched, so sliding off the box cancels the tap.
    mFingerId = -1;
    return true;
}

// Like sliding off, losing the finger ends the touch without an event.
void Widget_MovingTextBox::notifyFingerLost(int fingerId, FingerInfo*) {
    if (fingerId == mFingerId) {
        mFingerId = -1;
    }
}

void Widget_MovingTextBox::draw(SpriteBatch* batch) {
    const float angle = _getAngle();
    const Vector2 position = getWorldPosition() + mDrawOffset;
    int textLayer = getLayer();
    if (mBGTexture) {
        // While a finger is held, this grey replaces the normal blend colour as feedback.
        const Color tint = mFingerId != -1 ? Color(128, 128, 128, 255) : mBGColorBlend;
        batch->drawQuad(getLayer(), mBGTexture, position, angle, getSize(), tint, Multiply);
        textLayer = getLayer() + 1;
    }
    const TextLineInfo* line = getCurrentString();
    // The line is null for an empty list; a box without a font still draws its background.
    if (mFont && line) {
        const Color colour = mEnabled ? mTextDisplayColor : Color(0, 0, 0, 96);
        // Clipping to mBorders is what makes lines appear and vanish at the padded edges. With
        // centred justification, x is the middle of the line, as the start position for sideways
        // movement assumes.
        batch->drawStringClipped(textLayer, mFont, line->text, getWorldPosition() + mTextPos, mBorders, angle,
                                 mTextScale, colour, SpriteBatch::Center);
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
