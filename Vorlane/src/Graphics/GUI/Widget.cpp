/*
 * Implements the state that the widget kinds share: placement, size, orientation, layer, font and
 * a world-space box. Changes of position, base size or orientation pass through _updateAABB, which
 * derives the box from the node's world position and scale; getAABB derives it again, because
 * moving an ancestor calls no setter here. The update, finger and reset hooks are inert defaults
 * with fixed answers, which a kind overrides where it needs behaviour. The type table turns the
 * names used in layouts into WidgetType values.
 */
#include "Graphics/GUI/Widget.h"

#include "Graphics/GUI/WidgetManager.h"
#include "Math/MathHelpers.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"

#include <cstdlib>

namespace Vorlane {

namespace {

const float kDegreesToRadians = 0.017453292f;

float baseAngleDegrees(WidgetOrientation orientation) {
    switch (orientation) {
        case WO_PORTRAIT_DOWN:
            return 180.0f;
        case WO_LANDSCAPE_DOWN:
            return 270.0f;
        case WO_LANDSCAPE_UP:
            return 90.0f;
        default:
            return 0.0f;
    }
}

bool isLandscape(WidgetOrientation orientation) {
    return orientation == WO_LANDSCAPE_DOWN || orientation == WO_LANDSCAPE_UP;
}

}  // namespace

const std::map<std::string, WidgetType> Widget::widgetEnumMap = {
    {"WT_CLASSIC_CONTROLS", WT_CLASSIC_CONTROLS},
    {"WT_PUSH_BUTTON", WT_PUSH_BUTTON},
    {"WT_TIMED_BUTTON", WT_TIMED_BUTTON},
    {"WT_SPINNER", WT_SPINNER},
    {"WT_COLOR_PICKER", WT_COLOR_PICKER},
    {"WT_ICON_LIST", WT_ICON_LIST},
    {"WT_CANVAS", WT_CANVAS},
    {"WT_MANIPULATOR", WT_MANIPULATOR},
    {"WT_TOGGLE", WT_TOGGLE},
    {"WT_SLIDER", WT_SLIDER},
    {"WT_LABEL", WT_LABEL},
    {"WT_PROGRESS_BAR", WT_PROGRESS_BAR},
    {"WT_MOVING_TEXT_BOX", WT_MOVING_TEXT_BOX},
    {"WT_SLIDEWHEEL", WT_SLIDEWHEEL},
    {"WT_SCROLLABLE_SET", WT_SCROLLABLE_SET},
    {"WT_SCROLLABLE_GROUP", WT_SCROLLABLE_GROUP},
    {"WT_GROUP", WT_GROUP},
    {"WT_FINGER_CATCHER", WT_FINGER_CATCHER},
};

Widget::Widget(int id, unsigned int widgetType, Vector2 position, Vector2 baseSize, WidgetOrientation orientation,
               int layer)
    : DrawableNode(_generateWidgetName(id), -1),
      mWidgetType(static_cast<WidgetType>(widgetType)),
      mOrientation(orientation),
      mVisible(true),
      mEnabled(true),
      mBaseSize(baseSize),
      mAABB(),
      mSnapType(0),
      mAllowCustomize(true),
      mCustomizeArea(),
      mWidgetMgr(nullptr),
      mFontName(),
      mFont(nullptr),
      mDrawOffset() {
    // The base class's own setters, so that the box is valid before any kind runs.
    Widget::setLayer(layer);
    Widget::setLocalPosition(position);
    Widget::setLocalScale(Vector2(1.0f, 1.0f));
}

// Goes through the assignment so that a copy, too, has its world values marked stale and its box
// rebuilt. A new member therefore has to be added to operator= to be copied in both cases.
Widget::Widget(const Widget& other) : DrawableNode(other) {
    setName(other.getName());
    *this = other;
}

Widget& Widget::operator=(const Widget& other) {
    if (this == &other) {
        return *this;
    }
    // The node part goes first; the marks set below would otherwise be open to being overwritten
    // by it. The manager pointer is copied as it stands, and nothing here registers the copy with
    // that manager.
    DrawableNode::operator=(other);
    mWidgetType = other.mWidgetType;
    mOrientation = other.mOrientation;
    mVisible = other.mVisible;
    mEnabled = other.mEnabled;
    mBaseSize = other.mBaseSize;
    mAABB = other.mAABB;
    mSnapType = other.mSnapType;
    mAllowCustomize = other.mAllowCustomize;
    mCustomizeArea = other.mCustomizeArea;
    mWidgetMgr = other.mWidgetMgr;
    mFontName = other.mFontName;
    mFont = other.mFont;
    mDrawOffset = other.mDrawOffset;
    // The copied world values belong to the source's place in its tree, not this one's.
    setWorldPosDirty(true);
    setWorldScaleDirty(true);
    setWorldAngleDirty(true);
    // Has to follow the three dirty marks, because the box is computed from the world position and
    // world scale.
    _updateAABB();
    return *this;
}

Widget::~Widget() {}

void Widget::setLocalPosition(const Vector2& position) {
    Node::setLocalPosition(position);
    _updateAABB();
}

void Widget::setLocalScale(const Vector2& scale) {
    Node::setLocalScale(scale);
    _updateAABB();
}

// Unlike the position and scale setters this leaves the box alone, since _updateAABB takes no
// account of rotation.
void Widget::setLocalAngle(const float& radians) { Node::setLocalAngle(radians); }

void Widget::applyPositionOffset(const Vector2& offset) {
    Node::applyPositionOffset(offset);
    _updateAABB();
}

void Widget::applyScaleOffset(const Vector2& offset) { Node::applyScaleOffset(offset); }

void Widget::applyAngleOffset(const float& offset) { Node::applyAngleOffset(offset); }

void Widget::setLayer(int layer) {
    DrawableNode::setLayer(layer);
    // The constructor sets the layer while the manager pointer is still null, so that first layer
    // is stored without being reported.
    if (mWidgetMgr) {
        mWidgetMgr->updateLayerCount(layer);
    }
}

void Widget::draw(SpriteBatch*) {}

void Widget::setBaseSize(Vector2 size) {
    mBaseSize = size;
    _updateAABB();
}

void Widget::setRotation(float degrees) { setLocalAngle(degrees * kDegreesToRadians); }

void Widget::setEnabled(bool enabled) { mEnabled = enabled; }

void Widget::reset() {}

void Widget::setFont(const std::string& name) {
    mFontName = name;
    reloadFont();
}

// Looks the font up again by the remembered name, so it can be repeated whenever the fonts held by
// the manager change.
void Widget::reloadFont() { mFont = FontManager::getInstancePtr()->getFont(mFontName); }

bool Widget::update(float, WidgetActionRet&) { return false; }

bool Widget::acceptNewFingerDown(int, FingerInfo*) { return false; }

bool Widget::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget::releaseFingerMoved(int, FingerInfo*) { return true; }

bool Widget::releaseFingerStayed(int, FingerInfo*) { return true; }

void Widget::releaseFingerUp(int, FingerInfo*) {}

bool Widget::releaseFingerLeft(int, FingerInfo*) { return true; }

void Widget::notifyFingerLost(int, FingerInfo*) {}

void Widget::setOrientation(WidgetOrientation orientation) {
    mOrientation = orientation;
    _updateAABB();
}

// World size: a base size of 100 x 40 under a world scale of 2 gives 200 x 80, so scaled ancestors
// count.
Vector2 Widget::getSize() const { return mBaseSize * getWorldScale(); }

float Widget::getRotation() const { return radToDeg(getWorldAngle()); }

AABB Widget::getAABB() {
    _updateAABB();
    return mAABB;
}

// Stores the offset and then calls the virtual one-argument draw, so a kind overrides only that
// one and reads mDrawOffset. The offset stays set after the call.
void Widget::draw(SpriteBatch* batch, Vector2 offset) {
    mDrawOffset = offset;
    draw(batch);
}

// Names are made from ids, so this reverses _generateWidgetName. A name that does not begin with a
// number gives 0, the same as id 0.
int Widget::getWidgetNameAsInt() const { return static_cast<int>(std::strtol(getNameText(), nullptr, 10)); }

// On an unknown name `out` is left untouched, so callers must test the result before using it.
bool Widget::getWidgetTypeFromString(std::string name, WidgetType& out) {
    auto found = widgetEnumMap.find(name);
    if (found == widgetEnumMap.end()) {
        return false;
    }
    out = found->second;
    return true;
}

// Base angle plus rotation in radians, corrected by at most one turn: WO_LANDSCAPE_DOWN with a
// rotation of 180 gives 450, which becomes 90 degrees. Exactly 360 is left as it is.
float Widget::_getAngle() const {
    float degrees = baseAngleDegrees(mOrientation) + getRotation();
    if (degrees > 360.0f) {
        degrees -= 360.0f;
    } else if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    return degrees * kDegreesToRadians;
}

// The world position is the centre of the box. In the landscape orientations the half extents
// swap: a 200 x 100 widget reaches 50 to each side and 100 up and down.
void Widget::_updateAABB() {
    Vector2 half = getSize() * 0.5f;
    if (isLandscape(mOrientation)) {
        half = Vector2(half.y, half.x);
    }
    const Vector2 centre = getWorldPosition();
    mAABB = AABB(centre - half, centre + half);
}

std::string Widget::_generateWidgetName(int id) { return StringHelper::intToStr(id); }

}  // namespace Vorlane
