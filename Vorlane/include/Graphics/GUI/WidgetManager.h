#pragma once

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/SceneGraph.h"

#include <map>
#include <vector>

namespace Vorlane {

class SpriteBatch;

// One screen's widgets and touches. It owns the widget tree and the finger records; touch
// calls only record, and update() decides once per frame which widget owns which finger,
// updates the widgets and reports to the handler: focus changes through handleFocus,
// widget results through handleEvent. Walks over the widgets are depth first, each widget
// before its children; the latest added sibling comes first. A lower group id (the
// priority given to addWidget) is offered a finger earlier. Loop thread only.
//
// The handler may add, remove and destroy widgets and reset the fingers from inside any
// report: a removed widget loses its fingers and is neither updated nor told anything
// further by the pass that was running.
class WidgetManager {
public:
    static constexpr float WIDGET_SNAP_PADDING = 4.0f;
    static constexpr int WIDGET_SNAP_AMOUNT = 12;

    WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize);
    ~WidgetManager();
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    // Takes ownership and puts the widget first among the top-level widgets.
    void addWidget(Widget* widget, int groupId);
    // Unlinks a top-level widget; ownership returns to the caller.
    void removeWidget(Widget* widget);
    // The widget goes with all its descendants.
    void removeAndDestroyWidget(Widget* widget);
    void clearAndDestroyAllWidgets();
    // The first widget with that id in walk order, children of groups included; null when none.
    Widget* getWidget(int id) const;

    void updateLayerCount(int layer);
    // One more than the highest layer of any widget added or re-layered.
    int getLayerCount() const { return mLayerCount; }
    int getHighestWidgetIndex() const { return mHighestWidgetIndex; }
    void setMultiTouchEnabled(bool enabled) { mMultiTouchEnabled = enabled; }
    bool isMultiTouchEnabled() const { return mMultiTouchEnabled; }

    // For a covered or restarted screen, whose held fingers will never see their lift: each
    // owner is told its finger is lost, and every record goes.
    void resetFingers();
    size_t getFingerCount() const { return mFingers.size(); }

    // Positions in screen pixels. The previous position of a move is not used.
    void touchDown(int fingerId, Vector2 position);
    void touchMoved(int fingerId, Vector2 position, Vector2 previousPosition);
    void touchUp(int fingerId, Vector2 position);
    void update(float dt);

    void drawAll(SpriteBatch& batch);
    // -1 leaves that end of the range open.
    void drawLayerRange(SpriteBatch& batch, int firstLayer, int lastLayer);

    // While on, fingers drag widgets instead of working them, and nothing is reported.
    void setCustomizeMode(bool on);
    bool getCustomizeMode() const { return mCustomizeMode; }
    bool isMovingWidget() const;
    void updateCustomize();
    // Where a widget dragged to `position` lands: its edge (or, by its snap type, its
    // centre) pulled onto a near edge of the area, its centre kept inside the area.
    Vector2 _snapWidget(Widget* widget, Vector2 position, AABB area);

    // Every widget's box, visible or not; an empty box without widgets.
    AABB getBoundingArea();
    // Carries every top-level widget: moving, turning or scaling it moves them all.
    Node* getRootNode() const { return mWidgets.getRootNode(); }
    void reloadFonts();

private:
    template <typename Visit>
    void _forEachWidget(Visit visit) const;
    template <typename Visit>
    void _forEachWidgetBreadthFirst(Visit visit) const;
    bool _hasWidgets() const { return mWidgets.getRootNode()->getChild() != nullptr; }

    FingerInfo* _finger(int fingerId) const;
    void _deleteFinger(int fingerId);
    // The visible widgets whose box holds the point, optionally only those of a group id
    // below `belowGroupId`, in walk order or by ascending group id.
    void _collectHits(const Vector2& point, bool limitGroup, int belowGroupId, bool byPriority);
    // The first hit that takes the finger, as a down or as an entry.
    Widget* _offerFinger(int fingerId, FingerInfo* finger, bool asDown, bool byPriority);
    // The lift of a finger: an unowned one is offered as a tap first, when `offerAnyUnowned`
    // or while it is still new; the owner gets the lift; the record goes.
    void _completeFinger(int fingerId, bool offerAnyUnowned);
    void _sendFocus(Widget* widget, FocusEvent event);

    void _updateOwnedFingers();
    // A moved finger taken away by a widget of higher priority; false when nobody takes it.
    bool _stealFinger(int fingerId, FingerInfo* finger);
    void _offerUnownedFingers();
    void _updateWidgets(float dt);
    void _settleMoves();
    void _drawWidget(SpriteBatch& batch, Widget* widget);

    // Takes `top` and its descendants out of the finger records, the grab offsets and the
    // running update walk; the removed widgets are told of their lost fingers when `notify`.
    void _forgetWidgets(PCSNode* top, bool notify);

    SceneGraph mWidgets;
    WidgetManagerEventHandler* mEventHandler;
    std::map<int, FingerInfo*> mFingers;
    bool mCustomizeMode;
    bool mWidgetMoved;
    std::map<Widget*, Vector2> mGrabOffsets;
    Vector2 mScreenSize;
    bool mMultiTouchEnabled;
    int mLayerCount;
    int mHighestWidgetIndex;

    // Reused frame after frame, so that an update allocates nothing after the first ones.
    std::vector<int> mFingerIds;
    std::vector<Widget*> mCandidates;
    // The widgets of the running update walk; a widget removed meanwhile is nulled out.
    std::vector<Widget*> mWalk;
};

}  // namespace Vorlane
