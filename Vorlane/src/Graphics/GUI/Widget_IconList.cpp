/*
 * Shows icons in a vertically scrolling grid and reports the one tapped. mScrollOffset is about 0
 * at the top and falls to mMinScroll at the end; _updateFinger moves it while a finger is held,
 * and update lets it glide and settle afterwards. A tap starts as mPressedIcon on finger down, is
 * cancelled by movement, becomes pending on finger up and is reported by the next update.
 * _iconCentre and _iconFromPos convert between index and place and have to agree on padding,
 * spacing and scroll.
 */
#include "Graphics/GUI/Widget_IconList.h"

#include "OrientationAngle.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/AABB.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

namespace Vorlane {

namespace {

const Color kShade(0, 0, 0, 153);
const float kScrollBarWidth = 12.0f;
// The background reaches this much further right, under the scroll bar.
const float kScrollBarMargin = 14.0f;

// Without a texture the previous rectangle is kept.
Rect rectOf(const SharedPtr<Texture>& texture, const Rect& otherwise) {
    return texture ? texture->getTextureRect() : otherwise;
}

// Screen-pixel boxes are drawn as quads around their centre.
void drawBox(SpriteBatch* batch, int layer, const SharedPtr<Texture>& texture, const Rect& rect, const Vector2& centre,
             float angle, const Vector2& size, const Color& colour) {
    if (texture) {
        batch->drawQuad(layer, texture, centre, angle, size, rect, colour, Multiply);
    } else {
        batch->drawQuadColored(layer, centre, angle, size, colour);
    }
}

}  // namespace

Widget_IconList::Widget_IconList(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_ICON_LIST, position, size, WO_PORTRAIT_UP, 1),
      mIcons(),
      mColumns(1),
      mEdgePadding(0),
      mIconPadding(0),
      mIconSize(),
      mScrollVelocity(0.0f),
      mDamping(0.9f),
      mScrollOffset(0.0f),
      mDragDelta(0.0f),
      mMinScroll(0.0f),
      mPressedIcon(-1),
      mSelectedIcon(-1),
      mSelectionPending(false),
      mScrollToSelected(false),
      mBGTexture(),
      mScrollBarTexture(),
      mIconHilightTexture(),
      mBGTextureRect(),
      mScrollBarTextureRect(),
      mIconHilightTextureRect(),
      mFinger(nullptr) {
    init();
}

Widget_IconList::Widget_IconList(int id, Vector2 position, Vector2 iconSize, int columns, int height, int edgePadding,
                                 int iconPadding)
    : Widget_IconList(id, position, iconSize, columns, height, edgePadding, iconPadding, SharedPtr<Texture>(),
                      SharedPtr<Texture>(), SharedPtr<Texture>()) {}

Widget_IconList::Widget_IconList(int id, Vector2 position, Vector2 iconSize, int columns, int height, int edgePadding,
                                 int iconPadding, SharedPtr<Texture> bgTexture, SharedPtr<Texture> scrollBarTexture,
                                 SharedPtr<Texture> iconHilightTexture)
    : Widget_IconList(id, position, Vector2()) {
    // The widget is constructed without a size, since the real one follows from the icons and
    // columns.
    setIconListSizes(iconSize, columns, height, edgePadding, iconPadding);
    setBGTexture(bgTexture);
    setScrollBarTexture(scrollBarTexture);
    setIconHilightTexture(iconHilightTexture);
}

Widget_IconList::~Widget_IconList() {}

// Resets scrolling, selection and finger; icons, sizes and textures stay.
void Widget_IconList::init() {
    mScrollVelocity = 0.0f;
    mDamping = 0.9f;
    mScrollOffset = 0.0f;
    mDragDelta = 0.0f;
    mMinScroll = 0.0f;
    mPressedIcon = -1;
    mSelectedIcon = -1;
    mSelectionPending = false;
    mScrollToSelected = false;
    mFinger = nullptr;
}

void Widget_IconList::setIconListSizes(Vector2 iconSize, int columns, int height, int edgePadding, int iconPadding) {
    // At least one column, because rows and columns are found by dividing by this count.
    mColumns = maxi(columns, 1);
    // Padding between icons is counted once less than the columns. Three icons 64 wide with edge
    // padding 10 and icon padding 4 give 192 + 20 + 8 = 220.
    const float width = iconSize.x * mColumns + edgePadding * 2.0f + iconPadding * (mColumns - 1.0f);
    setBaseSize(Vector2(width, static_cast<float>(height)));
    mIconSize = iconSize;
    mEdgePadding = edgePadding;
    mIconPadding = iconPadding;
}

void Widget_IconList::setBGTexture(SharedPtr<Texture> texture) {
    mBGTexture = texture;
    mBGTextureRect = rectOf(texture, mBGTextureRect);
}

void Widget_IconList::setScrollBarTexture(SharedPtr<Texture> texture) {
    mScrollBarTexture = texture;
    mScrollBarTextureRect = rectOf(texture, mScrollBarTextureRect);
}

void Widget_IconList::setIconHilightTexture(SharedPtr<Texture> texture) {
    mIconHilightTexture = texture;
    mIconHilightTextureRect = rectOf(texture, mIconHilightTextureRect);
}

void Widget_IconList::addIcon(SharedPtr<Texture> texture, int id) {
    mIcons.push_back(Icon{texture, std::string(), id});
    _updateMinScroll();
}

// Keeps just the name; _drawIcons fetches the texture when the icon first comes into view.
void Widget_IconList::addIcon(std::string textureName, int id) {
    mIcons.push_back(Icon{SharedPtr<Texture>(), textureName, id});
    _updateMinScroll();
}

// Runs from addIcon, so the list sizes have to be set before the icons are added.
void Widget_IconList::_updateMinScroll() {
    // Rounds up to whole rows: 7 icons in 3 columns give 2.333 + 0.999 and so 3 rows, while 6
    // icons give 2.999 and so 2.
    const int rows = static_cast<int>(static_cast<float>(mIcons.size()) / mColumns + 0.999f);
    const float visible = getSize().y - 2.0f * mEdgePadding;
    const float content = rows * (mIconSize.y + mIconPadding);
    // Zero or negative. Three rows of 64 + 4 are 204 high; with 180 visible the scroll can go down
    // to -24. Content that fits gives 0.
    mMinScroll = content > visible ? visible - content : 0.0f;
}

// Selection, pressed icon and scroll are left as they are, which is why update and
// _scrollTowardSelected check their index against the list.
void Widget_IconList::clearIcons() { mIcons.clear(); }

// The first icon with the id is taken, and an unknown id changes nothing. This just marks the
// goal; update scrolls there over several frames, without reporting a selection.
void Widget_IconList::selectIconWithID(int id) {
    for (size_t k = 0; k < mIcons.size(); ++k) {
        if (mIcons[k].id == id) {
            mSelectedIcon = static_cast<int>(k);
            mScrollToSelected = true;
            return;
        }
    }
}

// Lets go of the finger alone; update then carries on with the last scroll speed.
void Widget_IconList::reset() { mFinger = nullptr; }

// Relative to the widget's centre, before any rotation, with the scroll included. Icon 7 of a list
// with 3 columns is in column 1, row 2.
Vector2 Widget_IconList::_iconCentre(int k) const {
    const float column = static_cast<float>(k % mColumns);
    const float row = static_cast<float>(k / mColumns);
    const Vector2 firstCentre = getSize() * -0.5f + Vector2(mEdgePadding, mEdgePadding) + mIconSize * 0.5f;
    return firstCentre + Vector2(column * (mIconSize.x + mIconPadding), row * (mIconSize.y + mIconPadding) +
                                                                             mScrollOffset);
}

int Widget_IconList::_iconFromPos(Vector2 local) const {
    const Vector2 pitch = mIconSize + Vector2(mIconPadding, mIconPadding);
    if (pitch.x <= 0.0f || pitch.y <= 0.0f) {
        return -1;
    }
    // Measured from the top left corner of the first icon at the present scroll.
    const Vector2 r = local - (getSize() * -0.5f + Vector2(mEdgePadding, mEdgePadding) + Vector2(0, mScrollOffset));
    // In floats first: a point far off the grid must not overflow an int.
    const float k = truncf(r.x / pitch.x) + truncf(r.y / pitch.y) * mColumns;
    // With a spacing of 68 both ways and 3 columns, (75, 150) gives column 1, row 2 and so icon 7.
    // The gap after an icon counts as part of it. A place past the last icon gives -1.
    return k >= 0.0f && k < static_cast<float>(mIcons.size()) ? static_cast<int>(k) : -1;
}

void Widget_IconList::_updateFinger() {
    if (!mFinger) {
        return;
    }
    // The list's own downward direction on the screen. Projecting the finger's movement onto it
    // makes dragging follow the list in each orientation and ignores sideways movement.
    const Vector2 axis = VectorTools::rotateVector(Vector2(0, 1), degToRad(orientationDegrees(mOrientation)));
    mDragDelta = axis.dotProduct(mFinger->curPos - mFinger->lastPos);
    float candidate = mScrollOffset + mDragDelta;
    // Beyond either end, movement further outward counts half, while movement back counts in full.
    // From offset 0 a drag of 20 leads to 10, and a drag of -5 from there leads to 5.
    const bool pastTop = candidate > 0.0f && mScrollOffset < candidate;
    const bool pastBottom = candidate < mMinScroll && mScrollOffset > candidate;
    if (pastTop || pastBottom) {
        candidate = mScrollOffset + mDragDelta * 0.5f;
    }
    mScrollOffset = candidate;
}

bool Widget_IconList::update(float dt, WidgetActionRet& ret) {
    if (mFinger) {
        // A frame of no time leaves the speed as the last real frame measured it.
        if (dt > 0.0f) {
            // Measured while the finger is held, so that the list glides on at this speed once it
            // is let go.
            mScrollVelocity = mDragDelta / dt;
        }
    } else {
        mScrollOffset += mScrollVelocity * dt;
        // Applied once per call whatever dt is: at 0.9 a speed of 100 becomes 90, then 81.
        mScrollVelocity *= mDamping;
        // The top end rests one pixel down.
        const bool pastTop = mScrollOffset > 1.0f;
        if (pastTop || mScrollOffset < mMinScroll) {
            // Goes half the way back per call, and the whole way once the truncated distance is 3
            // or less. Without any speed left, an offset of 21 goes to 11, 6, 3.5 and then 1.
            float d = (pastTop ? 1.0f : mMinScroll) - mScrollOffset;
            if (absf(truncf(d)) > 3.0f) {
                d *= 0.5f;
            }
            mScrollOffset += d;
        }
    }
    if (mSelectionPending) {
        // Cleared before the index is checked, so a tap on an icon that no longer exists is
        // dropped rather than tried again.
        mSelectionPending = false;
        const int pressed = mPressedIcon;
        mPressedIcon = -1;
        // The icons may have been cleared since the tap.
        if (pressed >= 0 && pressed < static_cast<int>(mIcons.size())) {
            ret.valBool = true;
            ret.valInt1 = mIcons[pressed].id;
            mSelectedIcon = pressed;
            return true;
        }
    }
    if (mScrollToSelected) {
        _scrollTowardSelected(dt);
    }
    return false;
}

// Takes one step toward bringing the selected icon into view; update calls it each frame until the
// icon lies wholly inside the padding or a finger comes down.
void Widget_IconList::_scrollTowardSelected(float dt) {
    if (mSelectedIcon < 0 || mSelectedIcon >= static_cast<int>(mIcons.size())) {
        mScrollToSelected = false;
        return;
    }
    const float iconTop = _iconCentre(mSelectedIcon).y - mIconSize.y * 0.5f;
    const float iconBottom = iconTop + mIconSize.y;
    const float innerTop = getSize().y * -0.5f + mEdgePadding;
    const float innerBottom = getSize().y * 0.5f - mEdgePadding;
    if (iconTop >= innerTop && iconBottom <= innerBottom) {
        mScrollToSelected = false;
    } else if (iconTop < innerTop) {
        // Two icon heights per unit of dt: an icon 64 high moves by 12.8 for a dt of 0.1.
        mScrollOffset += 2.0f * mIconSize.y * dt;
    } else {
        mScrollOffset -= 2.0f * mIconSize.y * dt;
    }
}

void Widget_IconList::draw(SpriteBatch* batch) {
    const Vector2 centre = getWorldPosition() + mDrawOffset;
    const float angle = _getAngle();
    const Vector2 size = getSize();
    const float edge = static_cast<float>(mEdgePadding);
    if (mBGTexture) {
        // Shifting the centre by half the margin puts the whole extra width on the right when the
        // list is upright.
        batch->drawQuad(getLayer(), mBGTexture, centre + Vector2(kScrollBarMargin * 0.5f, 0.0f), angle,
                        size + Vector2(2.0f * edge + kScrollBarMargin, 2.0f * edge), mBGTextureRect, Color::White,
                        Multiply);
    } else {
        batch->drawQuadColored(getLayer(), centre, angle, size, kShade);
    }
    _drawIcons(batch, centre, angle);
    _drawScrollBar(batch, centre, angle);
}

void Widget_IconList::_drawIcons(SpriteBatch* batch, const Vector2& centre, float angle) {
    const Vector2 inset(static_cast<float>(mEdgePadding), static_cast<float>(mEdgePadding));
    // Clipping is done on the unrotated layout; each box is turned into place after it has been
    // cut.
    const AABB clip(centre - getSize() * 0.5f + inset, centre + getSize() * 0.5f - inset);
    const Vector2 highlightGrowth(2.0f * mIconPadding, 2.0f * mIconPadding);
    const int layer = getLayer();
    for (size_t k = 0; k < mIcons.size(); ++k) {
        const Vector2 iconCentre = centre + _iconCentre(static_cast<int>(k));
        AABB box(iconCentre - mIconSize * 0.5f, iconCentre + mIconSize * 0.5f);
        // Skipping hidden icons here also keeps their textures from being requested before they
        // are needed.
        if (!box.intersects(clip)) {
            continue;
        }
        Icon& icon = mIcons[k];
        if (!icon.texture) {
            icon.texture =
                TextureManager::getManager()->getTexture(icon.textureName, CallbackPtr(), FileManager::PP_TAGGED, false);
        }
        Rect rect = icon.texture->getTextureRect();
        // The cut part of the picture goes with the cut part of the box, also for an atlas entry.
        if (box.min.y < clip.min.y) {
            // If 16 of a box 64 high lie above the clip, 0.75 is kept: a picture part starting at
            // 0.2 with height 0.4 then starts at 0.3 with height 0.3.
            const float kept = 1.0f - (clip.min.y - box.min.y) / (box.max.y - box.min.y);
            box.min.y = clip.min.y;
            rect.upper_left.y += rect.size.y * (1.0f - kept);
            rect.size.y *= kept;
        }
        if (box.max.y > clip.max.y) {
            // Works on the box and picture as the top cut left them, so an icon taller than the
            // view is cut correctly at both ends.
            const float kept = (clip.max.y - box.min.y) / (box.max.y - box.min.y);
            box.max.y = clip.max.y;
            rect.size.y *= kept;
        }
        // The centre of the cut box, not of the full icon, is turned about the widget's centre.
        const Vector2 placed = centre + VectorTools::rotateVector(box.getCenter() - centre, angle);
        if (static_cast<int>(k) == mSelectedIcon) {
            // One layer below the icon and larger by the icon padding on each side, so it shows as
            // a frame around it.
            drawBox(batch, layer, mIconHilightTexture, mIconHilightTextureRect, placed, angle,
                    box.getSize() + highlightGrowth, Color::Red);
        }
        batch->drawQuad(layer + 1, icon.texture, placed, angle, box.getSize(), rect, Color::White, Multiply);
    }
}

void Widget_IconList::_drawScrollBar(SpriteBatch* batch, const Vector2& centre, float angle) const {
    const Vector2 size = getSize();
    const Vector2 barCentre = centre + Vector2(size.x * 0.5f + kScrollBarWidth * 0.5f, 0.0f);
    // A background texture already reaches under the bar, so the strip is needed just without one.
    if (!mBGTexture) {
        batch->drawQuadColored(getLayer(), barCentre, angle, Vector2(kScrollBarWidth, size.y), kShade);
    }
    const float visible = size.y - 2.0f * mEdgePadding;
    // Also keeps the division below from having a zero divisor.
    if (visible <= 0.0f) {
        return;
    }
    // The handle takes the same share of the bar as the view takes of the content. With 180
    // visible and a minimum scroll of -24 it is 180 / 204 * 180, about 158.8.
    const float handle = visible / (absf(truncf(mMinScroll)) + visible) * visible;
    const float travel = visible - handle;
    // Content that fits has nothing to scroll: the handle fills the bar.
    const float along = mMinScroll != 0.0f ? (mScrollOffset / mMinScroll - 0.5f) * travel : 0.0f;
    // Offset 0 puts the handle at the top end and mMinScroll at the bottom one. The clamp holds it
    // inside the bar while the list is dragged past an end.
    const float y = clampf(along, -travel * 0.5f, travel * 0.5f);
    drawBox(batch, getLayer(), mScrollBarTexture, mScrollBarTextureRect, barCentre + Vector2(0.0f, y), angle,
            Vector2(kScrollBarWidth - 6.0f, truncf(handle)), Color::White);
}

bool Widget_IconList::acceptNewFingerDown(int, FingerInfo* finger) {
    // One finger at a time; a second one is refused.
    if (mFinger) {
        return false;
    }
    mFinger = finger;
    const Vector2 local = VectorTools::rotateVector(finger->curPos - getWorldPosition(),
                                                    -degToRad(orientationDegrees(mOrientation)));
    // Found before _updateFinger can move the scroll, so the icon is the one that was under the
    // finger.
    mPressedIcon = _iconFromPos(local);
    _updateFinger();
    // Touching the list ends a scroll toward the selected icon.
    mScrollToSelected = false;
    return true;
}

bool Widget_IconList::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget_IconList::releaseFingerStayed(int, FingerInfo*) {
    // A resting finger has to refresh mDragDelta too, or update would keep deriving a speed from
    // the last movement.
    _updateFinger();
    return false;
}

bool Widget_IconList::releaseFingerMoved(int, FingerInfo*) {
    // Any reported movement turns the touch into a drag, so lifting the finger no longer selects.
    mPressedIcon = -1;
    _updateFinger();
    return false;
}

void Widget_IconList::releaseFingerUp(int, FingerInfo*) {
    if (mPressedIcon != -1) {
        // The icon is reported from update, as this callback has no result to fill.
        mSelectionPending = true;
    }
    mFinger = nullptr;
}

// Leaving the widget selects nothing, but the list glides on with its last speed.
bool Widget_IconList::releaseFingerLeft(int, FingerInfo*) {
    mFinger = nullptr;
    return true;
}

void Widget_IconList::notifyFingerLost(int, FingerInfo*) { mFinger = nullptr; }

}  // namespace Vorlane
