#pragma once

#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/DrawableNode.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vorlane {

class BitmapFont;
class SpriteBatch;
class WidgetManager;
struct FingerInfo;

// The kinds of widget. The names are also the type words of layout files.
enum WidgetType : int32_t {
    WT_CLASSIC_CONTROLS = 0,
    WT_PUSH_BUTTON = 1,
    WT_TIMED_BUTTON = 2,
    WT_SPINNER = 3,
    WT_COLOR_PICKER = 4,
    WT_ICON_LIST = 5,
    WT_CANVAS = 6,
    WT_MANIPULATOR = 7,
    WT_TOGGLE = 8,
    WT_SLIDER = 9,
    WT_LABEL = 10,
    WT_PROGRESS_BAR = 11,
    WT_MOVING_TEXT_BOX = 12,
    WT_SLIDEWHEEL = 13,
    WT_SCROLLABLE_SET = 14,
    WT_SCROLLABLE_GROUP = 15,
    WT_GROUP = 16,
    WT_FINGER_CATCHER = 17,
};

// Which way up a widget is drawn. The landscape ones swap width and height in its box.
enum WidgetOrientation : int32_t {
    WO_PORTRAIT_DOWN = 0,
    WO_PORTRAIT_UP = 1,
    WO_LANDSCAPE_DOWN = 2,
    WO_LANDSCAPE_UP = 3,
};

// The base of every on-screen control: a drawable node whose position is its centre in
// screen pixels, with a size, an orientation and a screen-space box for hit tests. The
// widget manager offers it fingers, updates it and draws it through the virtual operations
// below; the base versions take no finger, report nothing and draw nothing. A widget owns
// its child widgets through the node tree. Its id is kept only as its node name.
class Widget : public DrawableNode {
public:
    // What a widget reports from update(); each kind says which fields it sets.
    struct WidgetActionRet {
        bool valBool;
        float valFloat1;
        float valFloat2;
        int32_t valInt1;
        int32_t valInt2;

        WidgetActionRet() : valBool(false), valFloat1(0.0f), valFloat2(0.0f), valInt1(0), valInt2(0) {}
    };

    // Type word to kind, exactly the names of WidgetType.
    static const std::map<std::string, WidgetType> widgetEnumMap;

    Widget(int id, unsigned int widgetType, Vector2 position, Vector2 baseSize, WidgetOrientation orientation,
           int layer);
    // A copy is detached from any tree but keeps the source's name, manager and font.
    Widget(const Widget& other);
    // The target keeps its name and its place in its tree (layout prototypes are assigned
    // onto widgets that already carry their ids).
    Widget& operator=(const Widget& other);
    // Leaves the manager alone: widgets leave a manager through its tree.
    ~Widget() override;

    void setLocalPosition(const Vector2& position) override;
    void setLocalScale(const Vector2& scale) override;
    void setLocalAngle(const float& radians) override;
    void applyPositionOffset(const Vector2& offset) override;
    void applyScaleOffset(const Vector2& offset) override;
    void applyAngleOffset(const float& offset) override;
    void setLayer(int layer) override;
    virtual void draw(SpriteBatch* batch);
    virtual void setBaseSize(Vector2 size);
    virtual void setRotation(float degrees);
    virtual void setEnabled(bool enabled);
    virtual void reset();
    virtual void setFont(const std::string& name);
    virtual void reloadFont();
    // True when there is something to report in `ret`.
    virtual bool update(float dt, WidgetActionRet& ret);

    // True takes the finger.
    virtual bool acceptNewFingerDown(int fingerId, FingerInfo* finger);
    virtual bool acceptNewFingerEntered(int fingerId, FingerInfo* finger);
    // Asked of the owner on each update; true lets the finger go.
    virtual bool releaseFingerMoved(int fingerId, FingerInfo* finger);
    virtual bool releaseFingerStayed(int fingerId, FingerInfo* finger);
    virtual void releaseFingerUp(int fingerId, FingerInfo* finger);
    virtual bool releaseFingerLeft(int fingerId, FingerInfo* finger);
    // Another widget took the owner's finger, or the manager dropped it.
    virtual void notifyFingerLost(int fingerId, FingerInfo* finger);

    WidgetType getWidgetType() const { return mWidgetType; }
    WidgetOrientation getOrientation() const { return mOrientation; }
    void setOrientation(WidgetOrientation orientation);
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }
    bool getEnabled() const { return mEnabled; }
    Vector2 getBaseSize() const { return mBaseSize; }
    // The base size times the world scale.
    Vector2 getSize() const;
    // The world angle in degrees.
    float getRotation() const;
    // Recomputed first, so that it is right even after a parent moved.
    AABB getAABB();

    int getSnapType() const { return mSnapType; }
    void setSnapType(int snapType) { mSnapType = snapType; }
    bool allowCustomize() const { return mAllowCustomize; }
    void setAllowCustomize(bool allow) { mAllowCustomize = allow; }
    AABB getCustomizeArea() const { return mCustomizeArea; }
    void setCustomizeArea(const AABB& area) { mCustomizeArea = area; }

    BitmapFont* getFont() const { return mFont; }
    void setWidgetMgr(WidgetManager* manager) { mWidgetMgr = manager; }
    // The offset stays in force for later plain draws.
    void setDrawOffset(Vector2 offset) { mDrawOffset = offset; }
    void draw(SpriteBatch* batch, Vector2 offset);

    std::string getWidgetName() const { return getName(); }
    // The widget id.
    int getWidgetNameAsInt() const;

    // False, and `out` untouched, for a name that is not a kind (the match is exact).
    static bool getWidgetTypeFromString(std::string name, WidgetType& out);

protected:
    // The orientation's base angle plus the rotation, in radians: the angle to draw at.
    float _getAngle() const;
    void _updateAABB();
    static std::string _generateWidgetName(int id);

    WidgetType mWidgetType;
    WidgetOrientation mOrientation;
    bool mVisible;
    bool mEnabled;
    Vector2 mBaseSize;
    AABB mAABB;
    // 0 snaps the widget's edge in customize mode, anything else its centre.
    int mSnapType;
    bool mAllowCustomize;
    // An empty box means the whole screen.
    AABB mCustomizeArea;
    WidgetManager* mWidgetMgr;
    std::string mFontName;
    BitmapFont* mFont;
    // Added by the kinds to every drawing position.
    Vector2 mDrawOffset;
};

}  // namespace Vorlane
