/*
 * Shows one string, over a textured or flat-coloured background if there is one, and shrinks it
 * when it is too large for the padded box. The text is measured at scale 1, so mTextSize does not
 * depend on mTextScale and the fit can be redone from it. A text change runs measure, fit and
 * anchor in that order, because the fit reads the measured size and the anchor reads the fitted
 * scale. draw() uses these stored results and does no layout of its own.
 */
#include "Graphics/GUI/Widget_Label.h"

#include "Graphics/SpriteBatch.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "WidgetTiling.h"

#include <algorithm>

namespace Vorlane {

namespace {

// Has to agree with the x anchor from _setTextTopLeft(): the anchor is the text's left edge, right
// edge or middle, and the justification tells drawString() which. HA_CENTER falls to the default
// in both places.
SpriteBatch::Justification justificationOf(Widget_Label::HAlign align) {
    switch (align) {
        case Widget_Label::HA_LEFT:
            return SpriteBatch::Left;
        case Widget_Label::HA_RIGHT:
            return SpriteBatch::Right;
        default:
            return SpriteBatch::Center;
    }
}

}  // namespace

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size)
    : Widget_Label(id, position, size, SharedPtr<Texture>()) {}

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background)
    : Widget(id, WT_LABEL, position, size, WO_PORTRAIT_UP, 1),
      mTextTopLeft(),
      mTextSize(),
      mBGTexture(background),
      mBGTextureRect(),
      mTile(1.0f, 1.0f),
      mTileAnimation(),
      mBGColorBlend(Color::White),
      mTextDisplayColor(Color::Black),
      mPaddingLeft(0.0f),
      mPaddingRight(0.0f),
      mPaddingTop(0.0f),
      mPaddingBottom(0.0f),
      mRequestedTextScale(1.0f),
      mTextScale(1.0f),
      mVAlign(VA_CENTER),
      mHAlign(HA_CENTER),
      mText() {
    // The font manager must exist before a label is built, since its pointer is used without a
    // check.
    mFont = FontManager::getInstancePtr()->getFont("normal");
    init();
    if (mBGTexture) {
        mBGTextureRect = mBGTexture->getTextureRect();
    }
}

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                           const std::string& text, const std::string& fontName, float paddingFraction,
                           VAlign vAlign, HAlign hAlign)
    : Widget_Label(id, position, size, background) {
    // Drops the default font fetched by the delegated constructor, so the test further down sees
    // only what setFont() provides.
    mFont = nullptr;
    setTextEdgePaddingPercentSize(paddingFraction);
    mVAlign = vAlign;
    mHAlign = hAlign;
    setFont(fontName);
    // Resets colours, scales and tiling but leaves padding, alignment and font alone, so the
    // values set just above survive.
    init();
    if (!text.empty() && mFont) {
        mText = text;
        _measureText();
        mTextScale = 1.0f;
        _fitAndAnchor();
    }
}

Widget_Label::~Widget_Label() {}

void Widget_Label::init() {
    mBGColorBlend = Color::White;
    mRequestedTextScale = 1.0f;
    mTextScale = 1.0f;
    mTile = Vector2(1.0f, 1.0f);
    mTileAnimation = Vector2();
    mTextDisplayColor = Color::Black;
}

void Widget_Label::setText(const std::string& text) {
    mText = text;
    // The text is stored before this test, so a label without a font still remembers it and
    // reloadFont() can measure it later. An empty text keeps the old measurements, which does no
    // harm because draw() skips empty text.
    if (!mFont || mText.empty()) {
        return;
    }
    _measureText();
    // Restarting from the requested scale lets a short text regain its size after a long one was
    // shrunk; the fit alone would leave the shrunken scale in place.
    mTextScale = mRequestedTextScale;
    _fitAndAnchor();
}

void Widget_Label::addText(const std::string& text) {
    mText += text;
    if (!mFont) {
        return;
    }
    _measureText();
    mTextScale = mRequestedTextScale;
    _fitAndAnchor();
}

void Widget_Label::clearText() {
    mText.clear();
    // mRequestedTextScale is kept, so the next setText() or addText() starts from the caller's
    // scale again.
    mTextScale = 1.0f;
}

void Widget_Label::setTextScale(float scale) {
    mTextScale = scale;
    // Remembered as the starting point for later text changes. The scale is taken as given here,
    // with a new anchor but no fit.
    mRequestedTextScale = scale;
    _setTextTopLeft();
}

void Widget_Label::setBGTexture(SharedPtr<Texture> texture) {
    mBGTexture = texture;
    if (mBGTexture) {
        mBGTextureRect = mBGTexture->getTextureRect();
    }
    _applyTile();
}

void Widget_Label::setTile(const Vector2& tiles) {
    // Stored even without a texture, so a background set later picks the tiling up.
    mTile = tiles;
    _applyTile();
}

void Widget_Label::setTile(const Vector2& tiles, float aspect) { setTile(tilesForAspect(tiles, aspect, getSize())); }

void Widget_Label::setPadding(float left, float right, float top, float bottom) {
    setTextEdgePaddingPercentSize(left, right, top, bottom);
    _fitAndAnchor();
}

void Widget_Label::setTextEdgePaddingPercentSize(float fraction) {
    setTextEdgePaddingPercentSize(fraction, fraction, fraction, fraction);
}

// Turns fractions of the current size into lengths: 0.1 on a 200 by 40 label gives 20 at the sides
// and 4 at top and bottom. Nothing is refitted here; setPadding() does that as well.
void Widget_Label::setTextEdgePaddingPercentSize(float left, float right, float top, float bottom) {
    const Vector2 size = getSize();
    mPaddingLeft = left * size.x;
    mPaddingRight = right * size.x;
    mPaddingTop = top * size.y;
    mPaddingBottom = bottom * size.y;
}

void Widget_Label::setVAlignment(VAlign align) {
    mVAlign = align;
    // The fit does not depend on alignment, so a new anchor is enough.
    _setTextTopLeft();
}

void Widget_Label::setHAlignment(HAlign align) {
    mHAlign = align;
    _setTextTopLeft();
}

void Widget_Label::setLocalPosition(const Vector2& position) {
    Widget::setLocalPosition(position);
    _setTextTopLeft();
}

void Widget_Label::setBaseSize(Vector2 size) {
    // The base class must take the size first, because the fit and the anchor both read getSize().
    Widget::setBaseSize(size);
    _fitAndAnchor();
}

void Widget_Label::reloadFont() {
    Widget::reloadFont();
    if (!mFont) {
        return;
    }
    // The reloaded font may have other metrics, so the old mTextSize cannot be reused.
    _measureText();
    _fitAndAnchor();
}

// Scrolls the background by a fixed step per call, whatever the elapsed time. A label has no
// action to report, so the result is false.
bool Widget_Label::update(float, WidgetActionRet&) {
    if (mTileAnimation != Vector2()) {
        mBGTextureRect.upper_left += mTileAnimation;
    }
    return false;
}

void Widget_Label::draw(SpriteBatch* batch) {
    const float angle = _getAngle();
    const int layer = getLayer();
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    int textLayer = layer;
    if (mBGTexture) {
        batch->drawQuad(layer, mBGTexture, centre, angle, getSize(), mBGTextureRect, mBGColorBlend, Multiply);
        // Text moves up a layer only when something is drawn beneath it.
        textLayer = layer + 1;
    } else if (mBGColorBlend != Color::White) {
        batch->drawQuadColored(layer, centre, angle, getSize(), mBGColorBlend);
        textLayer = layer + 1;
    }
    if (mFont && !mText.empty()) {
        const Color colour = mEnabled ? mTextDisplayColor : Color(0, 0, 0, 96);
        const Vector2& scale = getLocalScale();
        // mTextTopLeft points from the text anchor to the centre, hence the subtraction. The
        // smaller scale axis is used, so a label scaled 2 by 1 draws its text at factor 1 and the
        // glyphs keep their proportions.
        batch->drawString(textLayer, mFont, mText, getWorldPosition() - mTextTopLeft + mDrawOffset, angle,
                          mTextScale * std::min(scale.x, scale.y), colour, justificationOf(mHAlign));
    }
    Widget::draw(batch);
}

// Needs a font; callers check mFont first.
void Widget_Label::_measureText() { mTextSize = mFont->measureString(mText, 1.0f); }

void Widget_Label::_setTextScale() {
    // Nothing to fit for a text without extent; dividing by it would poison the scale.
    if (mTextSize.x <= 0.0f || mTextSize.y <= 0.0f) {
        return;
    }
    const Vector2 size = getSize();
    const float roomX = size.x - getTotalPaddingH();
    const float roomY = size.y - getTotalPaddingV();
    if (mTextSize.x > roomX) {
        mTextScale = roomScale(roomX, mTextSize.x);
    }
    if (mTextSize.y > roomY) {
        // Taking the minimum lets the tighter axis win when both overflow. A text exactly as large
        // as the room does not count as overflowing.
        mTextScale = std::min(mTextScale, roomScale(roomY, mTextSize.y));
    }
}

void Widget_Label::_setTextTopLeft() {
    const Vector2 size = getSize();
    switch (mVAlign) {
        case VA_TOP:
            // With height 40 and top padding 4 this is 16, so the text starts 16 above the centre,
            // 4 below the top edge.
            mTextTopLeft = Vector2(0.0f, size.y * 0.5f - mPaddingTop);
            break;
        case VA_BOTTOM:
            // The text's own scaled height is taken off too, since y marks its top: height 40,
            // padding 4 and text 15 give -1, so the text runs from 1 to 16 below the centre.
            mTextTopLeft = Vector2(0.0f, -(size.y * 0.5f - mPaddingBottom - mTextSize.y * mTextScale));
            break;
        default:
            mTextTopLeft = Vector2(0.0f, mTextSize.y * mTextScale * 0.5f);
            break;
    }
    switch (mHAlign) {
        case HA_LEFT:
            mTextTopLeft.x += size.x * 0.5f - mPaddingLeft;
            break;
        case HA_RIGHT:
            mTextTopLeft.x += -(size.x * 0.5f - mPaddingRight);
            break;
        default:
            // Unequal paddings move the middle by half their difference: 20 left and 0 right put
            // the text 10 to the right.
            mTextTopLeft.x += -(mPaddingLeft - mPaddingRight) * 0.5f;
            break;
    }
}

void Widget_Label::_fitAndAnchor() {
    _setTextScale();
    _setTextTopLeft();
}

void Widget_Label::_applyTile() {
    if (mBGTexture) {
        mBGTextureRect = tiledTextureRect(*mBGTexture, mTile);
    }
}

}  // namespace Vorlane
