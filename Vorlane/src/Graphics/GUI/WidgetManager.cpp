/*
 * Routes touch input to a tree of widgets and updates, draws and lets the user rearrange them.
 * Touch calls mostly just record a finger's state and latest position; update() then lets owners
 * keep or give up their fingers, offers the unowned ones, updates the widgets and finally settles
 * the moves. A touch that ends is completed at once, without waiting for update(). Widgets and the
 * event handler are called in the middle of these steps and may destroy widgets or reset fingers,
 * so finger records are looked up again by id and pointers to dying widgets are cleared. Customize
 * mode replaces the whole update with dragging.
 */
#include "Graphics/GUI/WidgetManager.h"

#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Math/VectorTools.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <cstdlib>
#include <deque>

namespace Vorlane {

namespace {

// Climbs the parent links from node, so the cost is the node's depth. A node counts as inside its
// own subtree, and a null node is inside none.
bool isInSubtree(const PCSNode* node, const PCSNode* top) {
    for (const PCSNode* at = node; at; at = at->getParent()) {
        if (at == top) {
            return true;
        }
    }
    return false;
}

// Lowest group id first; equal ids keep their walk order. By hand, because std::stable_sort
// may take a buffer from the heap on every call.
void sortByPriority(std::vector<Widget*>& widgets) {
    for (size_t i = 1; i < widgets.size(); ++i) {
        Widget* moving = widgets[i];
        size_t j = i;
        // The strict comparison is what keeps equal ids in walk order: group ids 2, 1, 2, 0 become
        // 0, 1, 2, 2 with the two 2s unswapped. Using >= would reverse them.
        while (j > 0 && widgets[j - 1]->getGroupID() > moving->getGroupID()) {
            widgets[j] = widgets[j - 1];
            --j;
        }
        widgets[j] = moving;
    }
}

}  // namespace

WidgetManager::WidgetManager(WidgetManagerEventHandler* handler, const Vector2& screenSize)
    : mWidgets(),
      mEventHandler(handler),
      mFingers(),
      mCustomizeMode(false),
      mWidgetMoved(false),
      mGrabOffsets(),
      mScreenSize(screenSize),
      mMultiTouchEnabled(false),
      mLayerCount(1),
      mHighestWidgetIndex(-1) {}

// Frees the finger records, which the manager allocates itself in touchDown. The event handler is
// not deleted here and stays with whoever supplied it.
WidgetManager::~WidgetManager() {
    for (auto& entry : mFingers) {
        delete entry.second;
    }
}

template <typename Visit>
void WidgetManager::_forEachWidget(Visit visit) const {
    // The root is a plain node, so only the widgets below it are visited.
    PCSNode::forEachInSubtree(mWidgets.getRootNode(), [&visit](PCSNode* node) {
        // Nodes that are not widgets are passed over, but the walk still covers what hangs below
        // them.
        if (Widget* widget = dynamic_cast<Widget*>(node)) {
            visit(widget);
        }
    });
}

// Visits level by level, so a parent comes before its children. The visitor must not delete the
// node it is given, because the node's children are read after the visit.
template <typename Visit>
void WidgetManager::_forEachWidgetBreadthFirst(Visit visit) const {
    std::deque<PCSNode*> queue;
    for (PCSNode* child = mWidgets.getRootNode()->getChild(); child; child = child->getSibling()) {
        queue.push_back(child);
    }
    while (!queue.empty()) {
        PCSNode* node = queue.front();
        queue.pop_front();
        if (Widget* widget = dynamic_cast<Widget*>(node)) {
            visit(widget);
        }
        for (PCSNode* child = node->getChild(); child; child = child->getSibling()) {
            queue.push_back(child);
        }
    }
}

// The widget must not have a parent yet. The layer count and highest index only grow here;
// removing a widget does not lower them.
void WidgetManager::addWidget(Widget* widget, int groupId) {
    VORLANE_ASSERT(widget && !widget->getParent());
    widget->setWidgetMgr(this);
    updateLayerCount(widget->getLayer());
    mWidgets.getRootNode()->addChild(widget);
    // Linking leaves the node caches alone; the widget's world values now come from the root.
    widget->setWorldPosDirty(true);
    widget->setWorldScaleDirty(true);
    widget->setWorldAngleDirty(true);
    widget->setGroupID(groupId);
    mHighestWidgetIndex = maxi(mHighestWidgetIndex, widget->getWidgetNameAsInt());
}

// Unlinks a widget without deleting it, so the caller has it back afterwards. Only direct children
// of the root qualify; null or a nested widget is ignored.
void WidgetManager::removeWidget(Widget* widget) {
    if (!widget || widget->getParent() != mWidgets.getRootNode()) {
        return;
    }
    // Must run while the widget is still linked and its subtree intact, since that is how fingers,
    // offsets and walk entries held by its descendants are found.
    _forgetWidgets(widget, true);
    mWidgets.getRootNode()->removeChild(widget);
}

// Works at any depth, unlike removeWidget. The widgets are about to die, so they are not told
// about the fingers they lose.
void WidgetManager::removeAndDestroyWidget(Widget* widget) {
    if (!widget) {
        return;
    }
    _forgetWidgets(widget, false);
    PCSNode::deleteNodeAndChildrenFromTree(widget);
}

void WidgetManager::clearAndDestroyAllWidgets() {
    PCSNode* root = mWidgets.getRootNode();
    _forgetWidgets(root, false);
    // Fetches the first child afresh each round; the loop ends because each deletion takes that
    // child out of the tree.
    while (PCSNode* first = root->getChild()) {
        PCSNode::deleteNodeAndChildrenFromTree(first);
    }
}

// Widgets are found by name, the decimal text of the id. Gives null when no node has that name or
// the node is not a widget.
Widget* WidgetManager::getWidget(int id) const {
    return dynamic_cast<Widget*>(mWidgets.getNodeByName(StringHelper::intToStr(id)));
}

void WidgetManager::updateLayerCount(int layer) {
    // Layers count from zero, so the count is the highest layer plus one: with a count of 1, layer
    // 3 raises it to 4, and layer 2 then changes nothing.
    if (layer >= mLayerCount) {
        mLayerCount = layer + 1;
    }
}

// Clears the manager's pointers into the subtree at top: finger owners, grab offsets and the
// running update walk. It has to come before any unlinking or deletion. The finger records stay,
// so a finger still on the screen can be offered to another widget later.
void WidgetManager::_forgetWidgets(PCSNode* top, bool notify) {
    for (auto& entry : mFingers) {
        FingerInfo* finger = entry.second;
        if (!finger->widget || !isInSubtree(finger->widget, top)) {
            continue;
        }
        Widget* owner = finger->widget;
        // Cleared before the notice, so the record no longer names this owner while the owner
        // reacts.
        finger->widget = nullptr;
        // A widget that lives on must drop its pointer: the record goes at the lift.
        if (notify) {
            owner->notifyFingerLost(entry.first, finger);
        }
    }
    for (auto it = mGrabOffsets.begin(); it != mGrabOffsets.end();) {
        it = isInSubtree(it->first, top) ? mGrabOffsets.erase(it) : std::next(it);
    }
    for (Widget*& walked : mWalk) {
        if (walked && isInSubtree(walked, top)) {
            // Set to null rather than erased, because _updateWidgets may be walking this vector by
            // index and must not skip or repeat an entry.
            walked = nullptr;
        }
    }
}

// Owners hear through notifyFingerLost, but no focus event goes to the handler. Later moves and
// lifts of these fingers find no record and are only logged.
void WidgetManager::resetFingers() {
    // Taken out first, so that an owner's answer cannot reach a record being freed.
    std::map<int, FingerInfo*> fingers;
    fingers.swap(mFingers);
    mGrabOffsets.clear();
    for (auto& entry : fingers) {
        if (entry.second->widget) {
            entry.second->widget->notifyFingerLost(entry.first, entry.second);
        }
        delete entry.second;
    }
}

FingerInfo* WidgetManager::_finger(int fingerId) const {
    auto found = mFingers.find(fingerId);
    return found == mFingers.end() ? nullptr : found->second;
}

void WidgetManager::_deleteFinger(int fingerId) {
    auto found = mFingers.find(fingerId);
    if (found == mFingers.end()) {
        return;
    }
    delete found->second;
    mFingers.erase(found);
}

void WidgetManager::_sendFocus(Widget* widget, FocusEvent event) {
    if (mEventHandler) {
        mEventHandler->handleFocus(widget, event);
    }
}

// Fills the shared mCandidates list, replacing the previous result. belowGroupId counts only with
// limitGroup set, and is exclusive: a limit of 5 lets through group 4 but not 5.
void WidgetManager::_collectHits(const Vector2& point, bool limitGroup, int belowGroupId, bool byPriority) {
    mCandidates.clear();
    _forEachWidget([&](Widget* widget) {
        if (!widget->isVisible() || (limitGroup && widget->getGroupID() >= belowGroupId)) {
            return;
        }
        if (widget->getAABB().contains(point)) {
            mCandidates.push_back(widget);
        }
    });
    if (byPriority) {
        sortByPriority(mCandidates);
    }
}

// Asks the hit widgets in turn and stops at the first that accepts. It does not record the taker;
// the caller must set finger->widget and send the focus event.
Widget* WidgetManager::_offerFinger(int fingerId, FingerInfo* finger, bool asDown, bool byPriority) {
    _collectHits(finger->curPos, false, 0, byPriority);
    for (Widget* candidate : mCandidates) {
        if (asDown ? candidate->acceptNewFingerDown(fingerId, finger)
                   : candidate->acceptNewFingerEntered(fingerId, finger)) {
            return candidate;
        }
    }
    return nullptr;
}

// Ends a touch; the id must have a record. A tap that begins and ends between two updates is still
// new here, so it is offered as a down first and its taker gets both the down and the up. With
// offerAnyUnowned, an unowned finger past the new state gets that offer too.
void WidgetManager::_completeFinger(int fingerId, bool offerAnyUnowned) {
    FingerInfo* finger = _finger(fingerId);
    if (!finger->widget && (offerAnyUnowned || finger->state == FINGER_NEW) && _hasWidgets()) {
        if (Widget* taker = _offerFinger(fingerId, finger, true, false)) {
            finger->widget = taker;
            finger->state = FINGER_HELD;
            _sendFocus(taker, FE_DOWN);
        }
        // The handler may have dropped the record or the widget.
        finger = _finger(fingerId);
    }
    if (finger && finger->widget) {
        Widget* owner = finger->widget;
        owner->releaseFingerUp(fingerId, finger);
        _sendFocus(owner, FE_UP);
    }
    // Deletes by id, not through the pointer, since the up callbacks may already have dropped the
    // record.
    _deleteFinger(fingerId);
}

void WidgetManager::touchDown(int fingerId, Vector2 position) {
    // With multi-touch off, one recorded finger blocks further downs, even one with the same id,
    // so the duplicate handling below applies only with multi-touch on.
    if (!mMultiTouchEnabled && !mFingers.empty()) {
        return;
    }
    if (_finger(fingerId)) {
        Logger::printf("Vorlane", Logger::DEBUG,
                       "WidgetManager::touchDown WARNING - new finger with same ID [%d] as existing finger!  "
                       "removing old finger!\n",
                       fingerId);
        _completeFinger(fingerId, true);
    }
    FingerInfo* finger = new FingerInfo();
    finger->state = FINGER_NEW;
    finger->curPos = position;
    finger->lastPos = position;
    finger->widget = nullptr;
    mFingers[fingerId] = finger;
}

void WidgetManager::touchMoved(int fingerId, Vector2 position, Vector2) {
    FingerInfo* finger = _finger(fingerId);
    if (!finger) {
        Logger::printf("Vorlane", Logger::DEBUG, "touchMoved ERROR - moved finger not found in map! %d\n", fingerId);
        return;
    }
    // A finger that is still new is first offered as a down, at its latest position.
    if (finger->state != FINGER_NEW) {
        finger->state = FINGER_MOVED;
    }
    // lastPos is left alone, so several moves between updates add up: from x 10 to 14 and then 20,
    // the next update sees a step of 10.
    finger->curPos = position;
}

void WidgetManager::touchUp(int fingerId, Vector2) {
    if (!_finger(fingerId)) {
        Logger::printf("Vorlane", Logger::DEBUG,
                       "touchUp WARNING - removed finger not found in map! [%d]  fingerCount:%d\n", fingerId,
                       static_cast<int>(mFingers.size()));
        return;
    }
    // The lift position passed in is not used; the finger ends at its last recorded position.
    _completeFinger(fingerId, false);
    Logger::printf("Vorlane", Logger::DEBUG, "WidgetManager::touchUp - removed finger, fingerCount:%d\n",
                   static_cast<int>(mFingers.size()));
}

void WidgetManager::update(float dt) {
    if (mCustomizeMode) {
        updateCustomize();
        return;
    }
    // Ids rather than records: a report may free records or add new ones.
    mFingerIds.clear();
    for (auto& entry : mFingers) {
        mFingerIds.push_back(entry.first);
    }
    // The order matters. A moved finger given up in this step is still marked moved, so the next
    // step can offer it to other widgets in the same update. Settling comes last because it erases
    // that mark and the old position.
    _updateOwnedFingers();
    _offerUnownedFingers();
    _updateWidgets(dt);
    _settleMoves();
}

void WidgetManager::_updateOwnedFingers() {
    for (int fingerId : mFingerIds) {
        FingerInfo* finger = _finger(fingerId);
        if (!finger || !finger->widget) {
            continue;
        }
        const bool moved = finger->state == FINGER_MOVED;
        if (!moved && finger->state != FINGER_HELD) {
            continue;
        }
        // A true result means the owner changed and callbacks ran, so the record may be gone and
        // must not be touched again in this round.
        if (moved && _stealFinger(fingerId, finger)) {
            continue;
        }
        Widget* owner = finger->widget;
        const bool inside = owner->getAABB().contains(finger->curPos);
        bool released = false;
        FocusEvent event = FE_LEFT;
        if (inside) {
            released = moved ? owner->releaseFingerMoved(fingerId, finger) : owner->releaseFingerStayed(fingerId, finger);
            event = moved ? FE_MOVED : FE_STAYED;
        } else {
            // An owner that answers false keeps a finger outside its box, and is asked again on
            // each update until it lets go or the finger ends.
            released = owner->releaseFingerLeft(fingerId, finger);
        }
        if (released) {
            // The handler hears only about a release, and the event tells how it came about. The
            // owner is cleared first, so the handler sees the finger as free.
            finger->widget = nullptr;
            _sendFocus(owner, event);
        }
    }
}

// Lets a widget with a lower group id take a moving finger from its owner. With an owner in group
// 5 over widgets in groups 2, 4 and 5, group 2 is asked first, then 4, and the other 5 not at all.
bool WidgetManager::_stealFinger(int fingerId, FingerInfo* finger) {
    Widget* owner = finger->widget;
    _collectHits(finger->curPos, true, owner->getGroupID(), true);
    for (Widget* candidate : mCandidates) {
        if (!candidate->acceptNewFingerEntered(fingerId, finger)) {
            continue;
        }
        // The old owner is told only once a taker has accepted, so a refused offer leaves it
        // undisturbed.
        owner->notifyFingerLost(fingerId, finger);
        finger->widget = candidate;
        _sendFocus(owner, FE_LOST);
        // The handler may have reset the fingers or destroyed the taker meanwhile.
        finger = _finger(fingerId);
        if (finger && finger->widget) {
            _sendFocus(finger->widget, FE_ENTERED);
        }
        return true;
    }
    return false;
}

void WidgetManager::_offerUnownedFingers() {
    for (int fingerId : mFingerIds) {
        FingerInfo* finger = _finger(fingerId);
        if (!finger || finger->widget) {
            continue;
        }
        const bool isNew = finger->state == FINGER_NEW;
        // A held finger that nobody owns is not offered while it rests; it must move first, and is
        // then offered as entering.
        if (!isNew && finger->state != FINGER_MOVED) {
            continue;
        }
        Widget* taker = _offerFinger(fingerId, finger, isNew, true);
        // A down that nobody took is never offered as a down again.
        if (isNew) {
            // State and owner are both written before the focus event, because the handler may
            // free the record.
            finger->state = FINGER_HELD;
        }
        if (taker) {
            finger->widget = taker;
            _sendFocus(taker, isNew ? FE_DOWN : FE_ENTERED);
        }
    }
}

void WidgetManager::_updateWidgets(float dt) {
    mWalk.clear();
    // The walk is copied first so that callbacks may change the tree: widgets added during the
    // pass wait for the next update, and destroyed ones turn into null entries.
    _forEachWidget([this](Widget* widget) { mWalk.push_back(widget); });
    // One record for the whole pass: a widget sees what earlier ones left in fields it
    // does not set itself.
    Widget::WidgetActionRet ret;
    for (size_t i = 0; i < mWalk.size(); ++i) {
        Widget* widget = mWalk[i];
        if (!widget || !widget->isVisible()) {
            continue;
        }
        if (widget->update(dt, ret) && mEventHandler) {
            mEventHandler->handleEvent(widget->getWidgetNameAsInt(), ret, widget);
        }
    }
    mWalk.clear();
}

void WidgetManager::_settleMoves() {
    for (auto& entry : mFingers) {
        FingerInfo* finger = entry.second;
        if (finger->state == FINGER_MOVED) {
            finger->lastPos = finger->curPos;
            finger->state = FINGER_HELD;
        }
    }
}

void WidgetManager::drawAll(SpriteBatch& batch) { drawLayerRange(batch, -1, -1); }

// Both bounds are inclusive and -1 leaves a side open: (2, -1) draws layer 2 and up. Layers only
// filter; the drawing order is the walk order.
void WidgetManager::drawLayerRange(SpriteBatch& batch, int firstLayer, int lastLayer) {
    if (!_hasWidgets()) {
        return;
    }
    _forEachWidget([&](Widget* widget) {
        if (!widget->isVisible()) {
            return;
        }
        const int layer = widget->getLayer();
        if ((firstLayer != -1 && layer < firstLayer) || (lastLayer != -1 && layer > lastLayer)) {
            return;
        }
        _drawWidget(batch, widget);
    });
}

void WidgetManager::_drawWidget(SpriteBatch& batch, Widget* widget) {
    // Widgets jiggle only until the first one is grabbed. Jiggling ones skip the screen test
    // below.
    if (mCustomizeMode && !mWidgetMoved && widget->allowCustomize()) {
        // A bitwise AND on purpose: the jiggle takes one of eight sizes up to a pixel.
        const float radius = static_cast<float>(std::rand() & 100) / 100.0f;
        const float angle = static_cast<float>(std::rand() % 100) / 100.0f * TWO_PI;
        widget->draw(&batch, VectorTools::rotateVector(Vector2(0.0f, radius), angle));
        return;
    }
    const Vector2 centre = widget->getWorldPosition();
    // The world position is the widget's centre, so size (100, 40) at (0, 0) spans -50 to 50 by
    // -20 to 20 and is still drawn, as part of it is on screen.
    const Vector2 half = widget->getSize() * 0.5f;
    if (AABB(centre - half, centre + half).intersects(AABB(Vector2(), mScreenSize))) {
        widget->draw(&batch);
    }
}

// Either switch restarts the jiggle and drops the grab offsets, but fingers keep their owners.
void WidgetManager::setCustomizeMode(bool on) {
    mCustomizeMode = on;
    mGrabOffsets.clear();
    mWidgetMoved = false;
}

bool WidgetManager::isMovingWidget() const {
    if (!mCustomizeMode) {
        return false;
    }
    for (const auto& entry : mFingers) {
        if (entry.second->widget) {
            return true;
        }
    }
    return false;
}

void WidgetManager::updateCustomize() {
    for (auto& entry : mFingers) {
        FingerInfo* finger = entry.second;
        if (finger->state == FINGER_NEW) {
            Widget* grabbed = nullptr;
            _forEachWidget([&](Widget* widget) {
                // The walk cannot stop early, so the check on grabbed makes the first match win.
                if (!grabbed && widget->allowCustomize() && widget->isVisible() &&
                    widget->getAABB().contains(finger->curPos)) {
                    grabbed = widget;
                }
            });
            // Nothing hit: tried again on the next update.
            if (!grabbed) {
                continue;
            }
            finger->widget = grabbed;
            finger->state = FINGER_HELD;
            // Keeps the widget from jumping under the finger: grabbed at (110, 60) with the widget
            // at (100, 50), the offset is (10, 10), and a finger at (150, 80) puts the widget at
            // (140, 70) before snapping.
            mGrabOffsets[grabbed] = finger->curPos - grabbed->getLocalPosition();
            mWidgetMoved = true;
            continue;
        }
        if (finger->state != FINGER_MOVED || !finger->widget) {
            continue;
        }
        auto offset = mGrabOffsets.find(finger->widget);
        // A finger that got its widget before customize mode began has no offset and does not drag
        // it.
        if (offset == mGrabOffsets.end()) {
            continue;
        }
        Widget* dragged = finger->widget;
        AABB area = dragged->getCustomizeArea();
        if (!area.valid) {
            area = AABB(Vector2(), mScreenSize);
        }
        // The state stays moved, so that the widget follows the finger on every update.
        dragged->setLocalPosition(_snapWidget(dragged, finger->curPos - offset->second, area));
        mWidgetMoved = true;
    }
}

Vector2 WidgetManager::_snapWidget(Widget* widget, Vector2 position, AABB area) {
    const bool snapEdge = widget->getSnapType() == 0;
    const Vector2 size = widget->getSize();
    // For snap type 0 the widget's edge stops one padding short of the area's border; for other
    // types the centre snaps onto the border itself.
    const Vector2 margin = snapEdge ? size * 0.5f + Vector2(WIDGET_SNAP_PADDING, WIDGET_SNAP_PADDING) : Vector2();
    auto snapAxis = [](float value, float low, float high) {
        for (float edge : {low, high}) {
            // The cast cuts toward zero, so a gap of 3.9 counts as 3 and the reach is almost a
            // pixel wider than the constant. The low edge is tried first and wins when both are in
            // reach.
            const int distance = static_cast<int>(value - edge);
            if (distance >= -WIDGET_SNAP_AMOUNT && distance <= WIDGET_SNAP_AMOUNT) {
                return edge;
            }
        }
        return value;
    };
    float x = snapAxis(position.x, area.min.x + margin.x, area.max.x - margin.x);
    float y = snapAxis(position.y, area.min.y + margin.y, area.max.y - margin.y);
    // The centre stays inside the area; the margin does not narrow it.
    x = clampf(x, area.min.x, area.max.x);
    y = clampf(y, area.min.y, area.max.y);
    return Vector2(x, y);
}

// Hidden widgets count too. With no widgets the result is a default-built AABB.
AABB WidgetManager::getBoundingArea() {
    AABB area;
    _forEachWidgetBreadthFirst([&area](Widget* widget) { area.expandToInclude(widget->getAABB()); });
    return area;
}

void WidgetManager::reloadFonts() {
    _forEachWidgetBreadthFirst([](Widget* widget) { widget->reloadFont(); });
}

}  // namespace Vorlane
