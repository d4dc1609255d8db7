#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

#include <vector>

namespace Vorlane {

// A grid of colour swatches: the columns step through the hues, the rows run from pale
// (top) through the pure hue to dark (bottom), and the last column is a grey ramp from white
// to black. A touch or a slide over the grid selects a swatch; updates report its index
// (row * columns + column, -1 while none is selected) in valInt1 and in valBool whether
// it counts as picked (at once, or only at the lift with fire-on-up).
class Widget_ColorPicker : public Widget {
public:
    // Without a grid until the counts are set.
    Widget_ColorPicker(int id, Vector2 position, Vector2 size);
    Widget_ColorPicker(int id, Vector2 position, Vector2 size, int columnCount, int rowCount, float edgeAmount);
    Widget_ColorPicker(int id, Vector2 position, Vector2 size, int columnCount, int rowCount, float edgeAmount,
                       int edgePadding, SharedPtr<Texture> bgTexture, SharedPtr<Texture> swatchTexture,
                       SharedPtr<Texture> swatchHilightTexture);
    ~Widget_ColorPicker() override;

    void init();
    void setColumnCount(int count);
    void setRowCount(int count);
    void setEdgeAmount(float amount);
    void setEdgePadding(int padding);
    void setFireOnUp(bool fireOnUp) { mFireOnUp = fireOnUp; }
    void setBGTexture(SharedPtr<Texture> texture);
    void setSwatchTexture(SharedPtr<Texture> texture);
    void setSwatchHilightTexture(SharedPtr<Texture> texture);
    void setIcon(SharedPtr<Texture> texture, Vector2 size);
    // Selects the swatch nearest to the colour, or none when every swatch is at least
    // about 31.6 steps away; `fire` reports the selection on the next update.
    void setSelection(const Color& colour, bool fire);

    int getColumnCount() const { return mColumnCount; }
    int getRowCount() const { return mRowCount; }
    Vector2 getSwatchSize() const { return mSwatchSize; }
    int getSelectedRow() const { return mSelectedRow; }
    int getSelectedColumn() const { return mSelectedColumn; }
    // -1 while no swatch is selected.
    int getSelectedIndex() const;
    // Opaque black outside the grid.
    Color getSwatchColor(int row, int column) const;

    void draw(SpriteBatch* batch) override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    bool _hasGrid() const { return mRowCount > 0 && mColumnCount > 0; }
    bool _isSelected() const;
    // Sizes the colour list to the counts and fills it; nothing for counts below 1.
    void _setupColorSwatches();
    void _updateFinger(FingerInfo* finger);

    int mRowCount;
    int mColumnCount;
    // Row-major, always mRowCount * mColumnCount entries (none without a grid).
    std::vector<Color> mSwatchColors;
    int mEdgePadding;
    float mEdgeAmount;
    Vector2 mSwatchSize;
    bool mSelectionChanged;
    int mSelectedColumn;
    int mSelectedRow;
    bool mFireOnUp;
    bool mFired;
    SharedPtr<Texture> mBGTexture;
    SharedPtr<Texture> mSwatchTexture;
    SharedPtr<Texture> mSwatchHilightTexture;
    Rect mBGTextureRect;
    Rect mSwatchTextureRect;
    Rect mSwatchHilightTextureRect;
    SharedPtr<Texture> mIconTexture;
    Vector2 mIconSize;
    Rect mIconTextureRect;
};

}  // namespace Vorlane
