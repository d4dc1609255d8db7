/*
 * Draws a fill over a background, its width in proportion to a value between 0 and 1. Quads are
 * placed by their centre, so updateValue() also works out a shift that holds the left edge still
 * while the fill grows. The fill mode decides how much of the fill texture that width shows. The
 * next update() after a value was set reports it once.
 */
#include "Graphics/GUI/Widget_ProgressBar.h"

#include "TextureRect.h"

#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"

namespace Vorlane {

namespace {

// The part of an axis left after padding; an axis of no size has nothing to pad.
float unpaddedShare(float padding, float size) { return size != 0.0f ? 1.0f - padding / size : 1.0f; }

}  // namespace

Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_PROGRESS_BAR, position, size, WO_PORTRAIT_UP, 1),
      mBGTexture(),
      mFillTexture(),
      mBGTextureRect(),
      mFillTextureRect(),
      mPaddingOffset(),
      mValueOffset(),
      mFillScale(1.0f, 1.0f),
      mValue(0.0f),
      mRepeatStep(0.1f),
      mFillMode(FM_CLIP),
      mValueChanged(false),
      mColor(Color::White) {
    init();
}

Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                                       SharedPtr<Texture> fill, float paddingFraction, FillMode mode)
    : Widget_ProgressBar(id, position, size) {
    mFillMode = mode;
    // The fraction is the total per axis, split evenly between both sides, so no padding offset is
    // needed: 0.1 leaves 0.9. Passing 0.1 for each side to setPadding() leaves 0.8 instead.
    mFillScale = Vector2(1.0f - paddingFraction, 1.0f - paddingFraction);
    setBGTexture(background);
    setFillTexture(fill);
}

Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                                       SharedPtr<Texture> fill, float left, float right, float top, float bottom,
                                       FillMode mode)
    : Widget_ProgressBar(id, position, size) {
    mFillMode = mode;
    setBGTexture(background);
    setFillTexture(fill);
    setPadding(left, right, top, bottom);
    // Comes last because the shift is worked out from the mFillScale that setPadding() has just
    // set. It also marks the value as changed, so the first update() reports 0.
    updateValue(0.0f);
}

Widget_ProgressBar::~Widget_ProgressBar() {}

// Textures, fill mode and fill scale are not reset here.
void Widget_ProgressBar::init() {
    mPaddingOffset = Vector2();
    mValueOffset = Vector2();
    mValue = 0.0f;
    mValueChanged = false;
    mRepeatStep = 0.1f;
    mColor = Color::White;
}

void Widget_ProgressBar::setBGTexture(SharedPtr<Texture> texture) {
    mBGTexture = texture;
    takeTextureRect(texture, mBGTextureRect);
}

void Widget_ProgressBar::setFillTexture(SharedPtr<Texture> texture) {
    mFillTexture = texture;
    takeTextureRect(texture, mFillTextureRect);
}

void Widget_ProgressBar::setPadding(float left, float right, float top, float bottom) {
    const Vector2 s = getSize();
    const float l = left * s.x;
    const float r = right * s.x;
    const float t = top * s.y;
    const float b = bottom * s.y;
    mFillScale = Vector2(unpaddedShare(l + r, s.x), unpaddedShare(t + b, s.y));
    mPaddingOffset = Vector2(l - r, t - b);
}

void Widget_ProgressBar::updateValue(float value) {
    // A value that is no number shows as empty.
    mValue = value == value ? clampf(value, 0.0f, 1.0f) : 0.0f;
    const float fullWidth = getSize().x * mFillScale.x;
    // At full width 200 and value 0.25 the fill is 50 wide and shifts by -75, so its left edge is
    // at -100, the same as for a full bar.
    mValueOffset.x = -(fullWidth - fullWidth * mValue) * 0.5f;
    // Set even when the value is the same as before, so each call leads to a report.
    mValueChanged = true;
}

Rect Widget_ProgressBar::getFillRect() const {
    Rect rect = mFillTextureRect;
    // The rectangle grows with the value: 0.5 at step 0.1 makes it 5 texture widths. A step of
    // zero or less would break the division, so it falls through to clipping.
    if (mFillMode == FM_REPEAT && mRepeatStep > 0.0f) {
        rect.size.x *= mValue / mRepeatStep;
    } else if (mFillMode != FM_STRETCH) {
        // Clipping cuts the texture in step with the quad, so the picture keeps its proportions.
        // Stretching skips this and squeezes the whole picture into the quad.
        rect.size.x *= mValue;
    }
    return rect;
}

bool Widget_ProgressBar::update(float, WidgetActionRet& ret) {
    if (!mValueChanged) {
        return false;
    }
    mValueChanged = false;
    ret.valFloat1 = mValue;
    return true;
}

void Widget_ProgressBar::draw(SpriteBatch* batch) {
    const float angle = _getAngle();
    const Vector2 s = getSize();
    if (mBGTexture) {
        batch->drawQuad(getLayer(), mBGTexture, getWorldPosition() + mDrawOffset, angle, s, mBGTextureRect, mColor,
                        Multiply);
    }
    if (mFillTexture) {
        // The width must use the same value and scale as the shift in updateValue(), or the left
        // edge would wander.
        const Vector2 size(s.x * mValue * mFillScale.x, s.y * mFillScale.y);
        batch->drawQuad(getLayer() + 1, mFillTexture, getWorldPosition() + mValueOffset + mPaddingOffset, angle,
                        size, getFillRect(), mColor, Multiply);
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
