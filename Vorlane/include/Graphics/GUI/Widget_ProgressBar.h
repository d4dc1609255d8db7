#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

namespace Vorlane {

// A background with a fill on top whose width follows a value from 0 to 1, growing from the
// left edge of the padded area. Every value change is reported once, in valFloat1.
class Widget_ProgressBar : public Widget {
public:
    enum FillMode : int32_t {
        // The whole fill texture squeezed into the filled part.
        FM_STRETCH = 0,
        // The left part of the texture at its natural scale.
        FM_CLIP = 1,
        // The texture once per repeat step of the value.
        FM_REPEAT = 2,
    };

    Widget_ProgressBar(int id, Vector2 position, Vector2 size);
    // The padding fraction is the total on each axis; the fill stays centred.
    Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                       SharedPtr<Texture> fill, float paddingFraction, FillMode mode);
    // Paddings as fractions of the size, see setPadding.
    Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                       SharedPtr<Texture> fill, float left, float right, float top, float bottom, FillMode mode);
    ~Widget_ProgressBar() override;

    void init();
    void setBGTexture(SharedPtr<Texture> texture);
    void setFillTexture(SharedPtr<Texture> texture);
    // Fractions of the current size (left and right of the width, top and bottom of the
    // height). The value offset keeps the old size until the next updateValue.
    void setPadding(float left, float right, float top, float bottom);
    // Clamped to 0..1; reported on the next update even when unchanged.
    void updateValue(float value);
    float getValue() const { return mValue; }
    void setColor(Color colour) { mColor = colour; }
    void setFillMode(FillMode mode) { mFillMode = mode; }
    // A step of 0 or less draws the fill as clipped.
    void setRepeatStep(float step) { mRepeatStep = step; }

    FillMode getFillMode() const { return mFillMode; }
    float getRepeatStep() const { return mRepeatStep; }
    Vector2 getFillScale() const { return mFillScale; }
    Vector2 getPaddingOffset() const { return mPaddingOffset; }
    Vector2 getValueOffset() const { return mValueOffset; }
    // The fill's texture rectangle for the value and the mode.
    Rect getFillRect() const;

    void draw(SpriteBatch* batch) override;
    bool update(float dt, WidgetActionRet& ret) override;

private:
    SharedPtr<Texture> mBGTexture;
    SharedPtr<Texture> mFillTexture;
    Rect mBGTextureRect;
    Rect mFillTextureRect;
    Vector2 mPaddingOffset;
    Vector2 mValueOffset;
    Vector2 mFillScale;
    float mValue;
    float mRepeatStep;
    FillMode mFillMode;
    bool mValueChanged;
    Color mColor;
};

}  // namespace Vorlane
