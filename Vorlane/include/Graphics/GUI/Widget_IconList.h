#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"

#include <string>
#include <vector>

namespace Vorlane {

// A vertically scrolling grid of icons with a fixed number of columns, a scroll bar at its
// right and a highlight behind the selected icon. The finger drags the grid with momentum
// and a springy end; a tap (down and up without a move) selects an icon and reports its id
// in valInt1 (valBool true) on the next update. Named icons are loaded the first time they
// scroll into view.
class Widget_IconList : public Widget {
public:
    struct Icon {
        // Empty until loaded for a named icon.
        SharedPtr<Texture> texture;
        // Empty for an icon given as a texture.
        std::string textureName;
        int id;
    };

    // The grid comes later, from setIconListSizes, before any icon is added.
    Widget_IconList(int id, Vector2 position, Vector2 size);
    Widget_IconList(int id, Vector2 position, Vector2 iconSize, int columns, int height, int edgePadding,
                    int iconPadding);
    Widget_IconList(int id, Vector2 position, Vector2 iconSize, int columns, int height, int edgePadding,
                    int iconPadding, SharedPtr<Texture> bgTexture, SharedPtr<Texture> scrollBarTexture,
                    SharedPtr<Texture> iconHilightTexture);
    ~Widget_IconList() override;

    void init();
    // Sizes the widget to the grid. Fewer than one column counts as one.
    void setIconListSizes(Vector2 iconSize, int columns, int height, int edgePadding, int iconPadding);
    void setBGTexture(SharedPtr<Texture> texture);
    void setScrollBarTexture(SharedPtr<Texture> texture);
    void setIconHilightTexture(SharedPtr<Texture> texture);

    void addIcon(SharedPtr<Texture> texture, int id);
    void addIcon(std::string textureName, int id);
    // Offsets, limits and selection stay as they are.
    void clearIcons();
    // Scrolls the first icon with that id into view; reports nothing.
    void selectIconWithID(int id);

    const std::vector<Icon>& getIcons() const { return mIcons; }
    int getColumns() const { return mColumns; }
    int getEdgePadding() const { return mEdgePadding; }
    int getIconPadding() const { return mIconPadding; }
    Vector2 getIconSize() const { return mIconSize; }
    float getScrollOffset() const { return mScrollOffset; }
    float getMinScroll() const { return mMinScroll; }
    // Index of the selected icon, -1 none.
    int getSelectedIcon() const { return mSelectedIcon; }
    bool isScrollingToSelected() const { return mScrollToSelected; }

    void reset() override;
    bool update(float dt, WidgetActionRet& ret) override;
    void draw(SpriteBatch* batch) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    // The grid follows the finger, at half speed past either end.
    void _updateFinger();
    // The icon under a point of the widget's own unrotated frame (centre at 0, y down), -1 none.
    int _iconFromPos(Vector2 local) const;
    // Centre of icon k in the widget's own frame, scrolled.
    Vector2 _iconCentre(int k) const;
    void _updateMinScroll();
    void _scrollTowardSelected(float dt);
    // Loads named icons as they come into view.
    void _drawIcons(SpriteBatch* batch, const Vector2& centre, float angle);
    void _drawScrollBar(SpriteBatch* batch, const Vector2& centre, float angle) const;

    std::vector<Icon> mIcons;
    int mColumns;
    int mEdgePadding;
    // Also how far the highlight sticks out on each side.
    int mIconPadding;
    Vector2 mIconSize;
    float mScrollVelocity;
    float mDamping;
    // 0 shows the first row at the top, mMinScroll the last row at the bottom.
    float mScrollOffset;
    float mDragDelta;
    float mMinScroll;
    // Under the finger's down, -1 none or cancelled by a move.
    int mPressedIcon;
    int mSelectedIcon;
    bool mSelectionPending;
    bool mScrollToSelected;
    SharedPtr<Texture> mBGTexture;
    SharedPtr<Texture> mScrollBarTexture;
    SharedPtr<Texture> mIconHilightTexture;
    Rect mBGTextureRect;
    Rect mScrollBarTextureRect;
    Rect mIconHilightTextureRect;
    FingerInfo* mFinger;
};

}  // namespace Vorlane
