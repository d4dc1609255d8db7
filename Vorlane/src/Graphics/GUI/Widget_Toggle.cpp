#include "Graphics/GUI/Widget_Toggle.h"

#include "TextureRect.h"

#include "Graphics/SpriteBatch.h"
#include "Math/VectorTools.h"
#include "Text/BitmapFont.h"

namespace Vorlane {

namespace {

// Captions stand this far clear of the toggle's sides.
const float kCaptionGap = 16.0f;

}  // namespace

Widget_Toggle::Widget_Toggle(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_TOGGLE, position, size, WO_PORTRAIT_UP, 1),
      mTextureOn(),
      mTextureOff(),
      mTextureOnRect(),
      mTextureOffRect(),
      mIcon(),
      mIconOffset(),
      mIconRect(),
      mTextOn(),
      mTextOff(),
      mTextScale(1.0f),
      mTextDisplayColor(Color::Black),
      mAlignment(TA_LEFTRIGHT),
      mOn(false),
      mChanged(false) {
    init();
}

Widget_Toggle::Widget_Toggle(int id, Vector2 position, Vector2 size, SharedPtr<Texture> textureOn,
                             SharedPtr<Texture> textureOff, std::string textOn, std::string textOff,
                             const std::string& fontName)
    : Widget_Toggle(id, position, size) {
    mTextOn = textOn;
    mTextOff = textOff;
    setFont(fontName);
    setTextureOn(textureOn);
    setTextureOff(textureOff);
}

Widget_Toggle::~Widget_Toggle() {}

void Widget_Toggle::init() {
    mOn = false;
    mChanged = false;
    mTextScale = 1.0f;
}

void Widget_Toggle::setTextureOn(SharedPtr<Texture> texture) {
    mTextureOn = texture;
    takeTextureRect(texture, mTextureOnRect);
}

void Widget_Toggle::setTextureOff(SharedPtr<Texture> texture) {
    mTextureOff = texture;
    takeTextureRect(texture, mTextureOffRect);
}

void Widget_Toggle::setIcon(SharedPtr<Texture> texture, Vector2 offset) {
    mIcon = texture;
    mIconOffset = offset;
    takeTextureRect(texture, mIconRect);
}

void Widget_Toggle::setOn(bool on, bool notify) {
    mOn = on;
    if (notify) {
        mChanged = true;
    }
}

bool Widget_Toggle::update(float, WidgetActionRet& ret) {
    if (!mChanged) {
        return false;
    }
    mChanged = false;
    ret.valBool = mOn;
    return true;
}

bool Widget_Toggle::acceptNewFingerDown(int, FingerInfo*) {
    if (!mEnabled) {
        return false;
    }
    mOn = !mOn;
    mChanged = true;
    return true;
}

bool Widget_Toggle::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget_Toggle::releaseFingerMoved(int, FingerInfo*) { return false; }

bool Widget_Toggle::releaseFingerStayed(int, FingerInfo*) { return false; }

void Widget_Toggle::releaseFingerUp(int, FingerInfo*) {}

bool Widget_Toggle::releaseFingerLeft(int, FingerInfo*) { return true; }

void Widget_Toggle::notifyFingerLost(int, FingerInfo*) {}

void Widget_Toggle::draw(SpriteBatch* batch) {
    const float angle = _getAngle();
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    const Vector2 size = getSize();
    if (mTextureOn && mTextureOff) {
        batch->drawQuad(getLayer(), mOn ? mTextureOn : mTextureOff, centre, angle, size,
                        mOn ? mTextureOnRect : mTextureOffRect, Color::White, Multiply);
    }
    if (mIcon) {
        const Vector2 position = centre + VectorTools::rotateVector(Vector2(-mIconOffset.x, 0.0f), angle);
        // Mirrored top to bottom.
        batch->drawQuad(getLayer(), mIcon, position, angle, Vector2(size.x, -size.y), mIconRect, Color::White,
                        Multiply);
    }
    if (mFont) {
        _drawCaptions(batch, angle);
    }
    Widget::draw(batch);
}

void Widget_Toggle::_drawCaptions(SpriteBatch* batch, float angle) {
    const Vector2 size = getSize();
    const Vector2 onSize = mFont->measureString(mTextOn, 1.0f) * mTextScale;
    const Vector2 offSize = mFont->measureString(mTextOff, 1.0f) * mTextScale;
    Vector2 onOffset;
    Vector2 offOffset;
    if (mAlignment == TA_LEFTRIGHT) {
        onOffset = Vector2(size.x * 0.5f + kCaptionGap, onSize.y * 0.5f);
        offOffset = Vector2(-size.x * 0.5f - offSize.x - kCaptionGap, offSize.y * 0.5f);
    } else if (mAlignment == TA_RIGHT) {
        onOffset = Vector2(size.x * 0.51f, -size.y * 0.5f);
        offOffset = Vector2(size.x * 0.51f, size.y * 0.5f - offSize.y);
    } else {
        return;
    }
    const Vector2 position = getWorldPosition();
    batch->drawString(getLayer(), mFont, mTextOn, position + onOffset, angle, mTextScale, mTextDisplayColor,
                      SpriteBatch::Left);
    batch->drawString(getLayer(), mFont, mTextOff, position + offOffset, angle, mTextScale, mTextDisplayColor,
                      SpriteBatch::Left);
}

}  // namespace Vorlane
