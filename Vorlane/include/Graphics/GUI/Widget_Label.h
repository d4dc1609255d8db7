#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include <string>

namespace Vorlane {

// A text, a background texture or a plain colour block. The text is shrunk to fit the
// label's box less its padding and anchored by a vertical and a horizontal alignment; a
// newline starts a new line. A label takes no finger and reports nothing. Copies share the
// background texture.
class Widget_Label : public Widget {
public:
    enum VAlign : int32_t { VA_TOP = 0, VA_CENTER = 1, VA_BOTTOM = 2 };
    enum HAlign : int32_t { HA_LEFT = 0, HA_CENTER = 1, HA_RIGHT = 2 };

    // The font is "normal", looked up directly (the font name stays empty).
    Widget_Label(int id, const Vector2& position, const Vector2& size);
    Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background);
    // Every padding is the fraction of the size on its axis.
    Widget_Label(int id, const Vector2& position, const Vector2& size, SharedPtr<Texture> background,
                 const std::string& text, const std::string& fontName, float paddingFraction, VAlign vAlign,
                 HAlign hAlign);
    ~Widget_Label() override;

    void init();

    // Refitted from the requested scale. An empty text, or no font, changes only the text.
    void setText(const std::string& text);
    void addText(const std::string& text);
    void clearText();
    const std::string& getText() const { return mText; }
    // The scale each new text is fitted from; anchored, not refitted.
    void setTextScale(float scale);
    float getTextScale() const { return mTextScale; }
    void setTextDisplayColor(Color colour) { mTextDisplayColor = colour; }
    Color getTextDisplayColor() const { return mTextDisplayColor; }
    void setBGColorBlend(const Color& colour) { mBGColorBlend = colour; }
    Color getBGColorBlend() const { return mBGColorBlend; }
    void setBGTexture(SharedPtr<Texture> texture);
    SharedPtr<Texture> getBGTexture() const { return mBGTexture; }

    void setTile(const Vector2& tiles);
    // The vertical count becomes what keeps tiles of that aspect across the label.
    void setTile(const Vector2& tiles, float aspect);
    void setTileOffset(const Vector2& offset) { mBGTextureRect.upper_left = offset; }
    Vector2 getTileOffset() const { return mBGTextureRect.upper_left; }
    // Added to the background's corner on every update.
    void setTileAnimation(const Vector2& shift) { mTileAnimation = shift; }
    Rect getBGTextureRect() const { return mBGTextureRect; }

    // Fractions of the current size, kept as pixels; refitted and anchored.
    void setPadding(float left, float right, float top, float bottom);
    // Fractions of the current size, kept as pixels; nothing is refitted.
    void setTextEdgePaddingPercentSize(float fraction);
    void setTextEdgePaddingPercentSize(float left, float right, float top, float bottom);
    float getTotalPaddingH() const { return mPaddingLeft + mPaddingRight; }
    float getTotalPaddingV() const { return mPaddingTop + mPaddingBottom; }
    void setVAlignment(VAlign align);
    void setHAlignment(HAlign align);
    VAlign getVAlignment() const { return mVAlign; }
    HAlign getHAlignment() const { return mHAlign; }
    // From the label's centre back to where the text is drawn: anchor = centre - this.
    Vector2 getTextTopLeft() const { return mTextTopLeft; }
    Vector2 getTextSize() const { return mTextSize; }

    void setLocalPosition(const Vector2& position) override;
    void draw(SpriteBatch* batch) override;
    void setBaseSize(Vector2 size) override;
    void reloadFont() override;
    bool update(float dt, WidgetActionRet& ret) override;

private:
    void _measureText();
    // Shrinks the scale when the text at scale 1 overflows the padded box.
    void _setTextScale();
    void _setTextTopLeft();
    void _fitAndAnchor();
    void _applyTile();

    Vector2 mTextTopLeft;
    Vector2 mTextSize;
    SharedPtr<Texture> mBGTexture;
    Rect mBGTextureRect;
    Vector2 mTile;
    Vector2 mTileAnimation;
    Color mBGColorBlend;
    Color mTextDisplayColor;
    float mPaddingLeft;
    float mPaddingRight;
    float mPaddingTop;
    float mPaddingBottom;
    float mRequestedTextScale;
    float mTextScale;
    VAlign mVAlign;
    HAlign mHAlign;
    std::string mText;
};

}  // namespace Vorlane
