/*
 * Draws a button with a caption and optional labels, and turns finger input into pressed and
 * released events. The finger callbacks only record state; update() later hands out one event per
 * call, with valBool true for pressed and false for released. mReactOnDown chooses whether the
 * press counts when the finger lands or when it lifts. mFingerId is the tracked finger, or -1 for
 * none. The caption's scale is cached in mTextScale and worked out again by _resizeFont() when
 * text, padding, scale or font changes.
 */
#include "Graphics/GUI/Widget_PushButton.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/SpriteBatch.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "WidgetTiling.h"

namespace Vorlane {

namespace {

const Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

}  // namespace

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_PUSH_BUTTON, position, size, WO_PORTRAIT_UP, 1),
      mFingerId(-1),
      mTexture(),
      mHilightTexture(),
      mTextureRect(),
      mHilightTextureRect(),
      mTile(1.0f, 1.0f),
      mTileAnimation(),
      mReactOnDown(false),
      mPressedEvent(false),
      mReleasedEvent(false),
      mPressed(false),
      mTextureColor(Color::White),
      mTextOffset(),
      mTextHilightOffset(),
      mEdgePadding(20.0f, 5.0f),
      mTextScale(1.0f),
      mDisplayText(),
      mTextDisplayColor(Color::Black),
      mTextHilightColor(kGrey),
      mDisabledColor(kGrey),
      mDisabledTextColor(kGrey),
      mHilightColor(kGrey),
      mLabels(),
      mLabelGroup(nullptr) {
    // The font manager must exist before a button is built, since its pointer is used without a
    // check.
    mFont = FontManager::getInstancePtr()->getFont("normal");
    init();
}

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                     bool reactOnDown)
    : Widget_PushButton(id, position, size) {
    mTexture = texture;
    mReactOnDown = reactOnDown;
    if (mTexture) {
        mTextureRect = mTexture->getTextureRect();
    }
}

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                     bool reactOnDown, std::string text, const std::string& fontName)
    : Widget_PushButton(id, position, size, texture, reactOnDown) {
    // Drops the default font, so the test below sees only what setFont() provides.
    mFont = nullptr;
    mDisplayText = text;
    setFont(fontName);
    // Must run before _resizeFont(), which reads the edge padding set here. Texture, caption and
    // mReactOnDown are not touched by it.
    init();
    if (mFont) {
        _resizeFont();
    }
}

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                     SharedPtr<Texture> hilightTexture, bool reactOnDown, std::string text,
                                     const std::string& fontName)
    : Widget_PushButton(id, position, size, texture, reactOnDown, text, fontName) {
    mHilightTexture = hilightTexture;
    if (mHilightTexture) {
        mHilightTextureRect = mHilightTexture->getTextureRect();
    }
}

// The copy starts without labels, because the group and its labels belong to the source.
Widget_PushButton::Widget_PushButton(const Widget_PushButton& other) : Widget(other), mLabelGroup(nullptr) {
    _copyOwnFields(other);
}

Widget_PushButton& Widget_PushButton::operator=(const Widget_PushButton& other) {
    // Without this test, self-assignment would delete the button's own label group.
    if (this == &other) {
        return *this;
    }
    Widget::operator=(other);
    // The group carries this button's labels only; the source's stay with the source.
    delete mLabelGroup;
    mLabelGroup = nullptr;
    // Has to be emptied together with the group, since draw() walks these raw pointers.
    mLabels.clear();
    _copyOwnFields(other);
    return *this;
}

Widget_PushButton::~Widget_PushButton() { delete mLabelGroup; }

// Shared by the copy constructor and the assignment, so a new field must be added here to be
// copied by either. The label list and group are left out on purpose of ownership, while touch
// state and pending events are copied.
void Widget_PushButton::_copyOwnFields(const Widget_PushButton& other) {
    mFingerId = other.mFingerId;
    mTexture = other.mTexture;
    mHilightTexture = other.mHilightTexture;
    mTextureRect = other.mTextureRect;
    mHilightTextureRect = other.mHilightTextureRect;
    mTile = other.mTile;
    mTileAnimation = other.mTileAnimation;
    mReactOnDown = other.mReactOnDown;
    mPressedEvent = other.mPressedEvent;
    mReleasedEvent = other.mReleasedEvent;
    mPressed = other.mPressed;
    mTextureColor = other.mTextureColor;
    mTextOffset = other.mTextOffset;
    mTextHilightOffset = other.mTextHilightOffset;
    mEdgePadding = other.mEdgePadding;
    mTextScale = other.mTextScale;
    mDisplayText = other.mDisplayText;
    mTextDisplayColor = other.mTextDisplayColor;
    mTextHilightColor = other.mTextHilightColor;
    mDisabledColor = other.mDisabledColor;
    mDisabledTextColor = other.mDisabledTextColor;
    mHilightColor = other.mHilightColor;
}

void Widget_PushButton::init() {
    mFingerId = -1;
    mPressed = false;
    mPressedEvent = false;
    mReleasedEvent = false;
    mTextDisplayColor = Color::Black;
    mTextHilightColor = kGrey;
    mDisabledColor = kGrey;
    mDisabledTextColor = kGrey;
    mHilightColor = kGrey;
    mEdgePadding = Vector2(20.0f, 5.0f);
    mTextOffset = Vector2();
    mTextHilightOffset = Vector2();
    mTile = Vector2(1.0f, 1.0f);
    mTileAnimation = Vector2();
    mTextureColor = Color::White;
}

void Widget_PushButton::setTexture(SharedPtr<Texture> texture) {
    mTexture = texture;
    _applyTile();
}

void Widget_PushButton::setHilightTexture(SharedPtr<Texture> texture) {
    mHilightTexture = texture;
    _applyTile();
}

// Both textures get the same tiling, so the pattern keeps its layout when the highlight replaces
// the normal texture.
void Widget_PushButton::setTile(Vector2 tiles) {
    mTile = tiles;
    _applyTile();
}

void Widget_PushButton::setTile(Vector2 tiles, float aspect) { setTile(tilesForAspect(tiles, aspect, getSize())); }

// Moves only the corner of each rectangle. A later tile or texture change rebuilds the rectangle
// and so replaces this offset.
void Widget_PushButton::setTileOffset(Vector2 offset) {
    mTextureRect.upper_left = offset;
    mHilightTextureRect.upper_left = offset;
}

void Widget_PushButton::setDisplayText(std::string text) {
    mDisplayText = text;
    _resizeFont();
}

void Widget_PushButton::setEdgePadding(Vector2 padding) {
    mEdgePadding = padding;
    _resizeFont();
}

void Widget_PushButton::addLabel(Widget_Label* label) {
    if (!mLabelGroup) {
        // Created with the first label, at the button's position, so buttons without labels carry
        // no group.
        mLabelGroup = new Widget_Group(-1, getWorldPosition(), Vector2(1.0f, 1.0f));
    }
    // Each label is held twice: here so that draw() can set its colour and offset, and in the
    // group so that it moves and updates with the button.
    mLabels.push_back(label);
    mLabelGroup->addWidget(label);
}

void Widget_PushButton::setLocalPosition(const Vector2& position) {
    // The group is not moved by the base call, so it gets the same position here.
    if (mLabelGroup) {
        mLabelGroup->setLocalPosition(position);
    }
    Widget::setLocalPosition(position);
}

void Widget_PushButton::setLocalScale(const Vector2& scale) {
    Widget::setLocalScale(scale);
    // Follows the base call so that the caption is fitted after the new scale is in place.
    _resizeFont();
}

void Widget_PushButton::applyPositionOffset(const Vector2& offset) {
    if (mLabelGroup) {
        mLabelGroup->applyPositionOffset(offset);
    }
    Widget::applyPositionOffset(offset);
}

Color Widget_PushButton::_captionColor() const {
    // Tested before mPressed because a disabled button still sets mPressed when touched and must
    // keep its disabled look.
    if (!mEnabled) {
        return mDisabledTextColor;
    }
    return mPressed ? mTextHilightColor : mTextDisplayColor;
}

void Widget_PushButton::draw(SpriteBatch* batch) {
    // Without the main texture nothing is drawn, caption included; a highlight texture alone is
    // not enough.
    if (!mTexture) {
        return;
    }
    const float angle = _getAngle();
    const int layer = getLayer();
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    // Without a highlight texture, a pressed button keeps its normal one and shows the press by
    // tint alone.
    const bool hilighted = mHilightTexture && mPressed;
    const Color tint = !mEnabled ? mDisabledColor : (mPressed ? mHilightColor : mTextureColor);
    batch->drawQuad(layer, hilighted ? mHilightTexture : mTexture, centre, angle, getSize(),
                    hilighted ? mHilightTextureRect : mTextureRect, tint, Multiply);

    const Vector2 offset = mPressed ? mTextHilightOffset : mTextOffset;
    const Color captionColour = _captionColor();
    if (mFont && !mDisplayText.empty()) {
        const Vector2 measured = mFont->measureString(mDisplayText, 1.0f);
        // Left justification starts at the given point, so half the scaled size is taken off to
        // centre the caption: 100 by 20 at scale 0.5 starts 25 left of and 5 above the centre.
        batch->drawString(layer + 1, mFont, mDisplayText, centre + offset - measured * mTextScale * 0.5f, angle,
                          mTextScale, captionColour, SpriteBatch::Left);
    }
    for (Widget_Label* label : mLabels) {
        // Offset and colour are overwritten on each draw, so values set directly on a label do not
        // last.
        label->setDrawOffset(offset);
        label->setTextDisplayColor(captionColour);
    }
    Widget::draw(batch);
}

// Events not yet handed out by update() are dropped.
void Widget_PushButton::reset() {
    mFingerId = -1;
    mPressed = false;
    mPressedEvent = false;
    mReleasedEvent = false;
}

void Widget_PushButton::reloadFont() {
    Widget::reloadFont();
    _resizeFont();
}

bool Widget_PushButton::update(float dt, WidgetActionRet& ret) {
    // Pressed goes before released and each takes a call of its own, so a quick tap on a button
    // that reacts on down gives true, then false on the next update. Calls that return an event
    // skip the labels and the tile scrolling.
    if (mPressedEvent) {
        mPressedEvent = false;
        ret.valBool = true;
        return true;
    }
    if (mReleasedEvent) {
        mReleasedEvent = false;
        ret.valBool = false;
        return true;
    }
    if (mLabelGroup) {
        // The result is ignored, so a label cannot make the button report an action.
        mLabelGroup->update(dt, ret);
    }
    if (mTileAnimation != Vector2()) {
        mTextureRect.upper_left += mTileAnimation;
        mHilightTextureRect.upper_left += mTileAnimation;
    }
    return false;
}

bool Widget_PushButton::acceptNewFingerDown(int fingerId, FingerInfo*) {
    mPressed = true;
    // A disabled button takes the finger without queuing an event.
    if (!mEnabled && mFingerId == -1) {
        mFingerId = fingerId;
        return true;
    }
    if (mReactOnDown) {
        mPressedEvent = true;
        // No finger is tracked in this mode, so the later lift does not match mFingerId and
        // reaches the released branch of releaseFingerUp().
        mFingerId = -1;
        return true;
    }
    // When reacting on release, only the first finger is tracked and further ones are refused.
    if (mFingerId == -1) {
        mFingerId = fingerId;
        return true;
    }
    return false;
}

bool Widget_PushButton::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget_PushButton::releaseFingerMoved(int, FingerInfo*) { return false; }

bool Widget_PushButton::releaseFingerStayed(int, FingerInfo*) { return false; }

void Widget_PushButton::releaseFingerUp(int fingerId, FingerInfo*) {
    if (fingerId == mFingerId) {
        if (!mReactOnDown && mEnabled) {
            // The click of a button that reacts on release: the tracked finger was lifted while
            // still on it.
            mPressedEvent = true;
        }
        mFingerId = -1;
    } else if (mReactOnDown) {
        if (mEnabled) {
            mReleasedEvent = true;
        }
        mFingerId = -1;
    }
    mPressed = false;
}

bool Widget_PushButton::releaseFingerLeft(int fingerId, FingerInfo*) {
    if (fingerId == mFingerId) {
        // Forgetting the finger without an event cancels the click when it slides off. A button
        // that reacts on down reports released instead, to match the press already sent.
        mFingerId = -1;
    } else if (mReactOnDown && mEnabled) {
        mReleasedEvent = true;
    }
    mPressed = false;
    return true;
}

// Ends the press without queuing any event.
void Widget_PushButton::notifyFingerLost(int fingerId, FingerInfo*) {
    if (fingerId == mFingerId) {
        mFingerId = -1;
    }
    mPressed = false;
}

void Widget_PushButton::_resizeFont() {
    if (!mFont) {
        return;
    }
    const Vector2 measured = mFont->measureString(mDisplayText, 1.0f);
    // Starting again from 1 lets a shorter caption regain its full size.
    mTextScale = 1.0f;
    // A caption without extent has nothing to fit, and dividing by it would poison the scale.
    if (measured.x <= 0.0f || measured.y <= 0.0f) {
        return;
    }
    const Vector2 size = getSize();
    // The padding is the total per axis, not per side: 200 by 50 with padding (20, 5) leaves 180
    // by 45, which is 10 and 2.5 at each side.
    const Vector2 room = size - mEdgePadding;
    const float across = roomScale(room.x, measured.x);
    const float down = roomScale(room.y, measured.y);
    // The axis with the smaller scale is the tighter one, so fitting it fits the other as well.
    // The scale is written only when that axis overflows, so a small caption stays at 1 and is not
    // enlarged.
    if (across < down) {
        if (measured.x > room.x) {
            mTextScale = across;
        }
    } else if (measured.y > room.y) {
        mTextScale = down;
    }
}

// A missing texture keeps its old rectangle; mTile is applied once a texture is set.
void Widget_PushButton::_applyTile() {
    if (mTexture) {
        mTextureRect = tiledTextureRect(*mTexture, mTile);
    }
    if (mHilightTexture) {
        mHilightTextureRect = tiledTextureRect(*mHilightTexture, mTile);
    }
}

}  // namespace Vorlane
