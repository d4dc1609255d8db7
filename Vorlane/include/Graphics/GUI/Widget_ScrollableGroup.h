#pragma once

#include "Graphics/GUI/Widget.h"

namespace Vorlane {

class Widget_Group;

// A drag-to-scroll view over one group, whose size is the whole scrolling content. Every
// update places the group at the base position plus the scroll offset. The offset follows a
// dragging finger (past either end at half speed, up to a limit), coasts with momentum
// damped once per update after release, springs back to an end by halving the distance each
// update, and can be jumped (snapTo) or eased (dollyTo) to a member or a relative position:
// -1 the left or top end of the content shown, 0 centred, 1 the right or bottom end. The
// down of a finger is left to the widgets beneath; a moving finger is taken over. The group
// is not owned and is not drawn here.
class Widget_ScrollableGroup : public Widget {
public:
    Widget_ScrollableGroup(int id, Vector2 position, Vector2 size);
    ~Widget_ScrollableGroup() override;

    void init();

    // The limits follow from the group's size; the offset stays as it is.
    void setGroup(Widget_Group* group);
    Widget_Group* getGroup() const { return mGroup; }
    // (1, 0) scrolls across only, (0, 1) down only.
    void setDirectionMask(Vector2 mask) { mDirectionMask = mask; }
    // How far a drag may pull the content past either end.
    void setLimitPixels(int pixels) { mLimitPixels = pixels; }
    void setDamping(float damping) { mDamping = damping; }

    Vector2 getOffset() const { return mOffset; }
    Vector2 getVelocity() const { return mVelocity; }
    Vector2 getMinOffset() const { return mMinOffset; }
    Vector2 getMaxOffset() const { return mMaxOffset; }
    // A dolly runs.
    bool isAnimating() const { return mDollyTimer != -1.0f; }

    // An id that no member of the group has changes nothing (logged).
    void snapTo(int id);
    void snapTo(Vector2 relative);
    void dollyTo(int id, float seconds);
    void dollyFromTo(int fromId, int toId, float seconds);
    void dollyTo(Vector2 relative, float seconds);
    void dollyToFromCurrentPosition(Vector2 relativeDelta, float seconds);
    void dollyFromTo(Vector2 fromRelative, Vector2 toRelative, float seconds);
    Vector2 addOffsetToRelativePosition(const Vector2& relative);

    bool update(float dt, WidgetActionRet& ret) override;
    void draw(SpriteBatch* batch) override;
    // Records the finger to stop coasting, but leaves the down to the widgets beneath.
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    Vector2 _clampInBounds(const Vector2& offset) const;
    Vector2 _relativePositionToOffset(const Vector2& relative) const;
    // False, and `offset` untouched, when there is no group or no member with that id.
    bool _widgetPositionToOffset(int id, Vector2& offset) const;
    void _dollyFromTo(const Vector2& from, const Vector2& to, float seconds);
    void _updateFinger(bool firstTouch);
    void _dropFinger();

    // Not owned; lent by the widget manager while this widget owns the finger.
    FingerInfo* mFinger;
    int mFingerID;
    // Not owned.
    Widget_Group* mGroup;
    Vector2 mGroupSize;
    Vector2 mMaxOffset;
    Vector2 mMinOffset;
    Vector2 mOffset;
    Vector2 mDragDelta;
    Vector2 mBasePosition;
    // Pixels per second.
    Vector2 mVelocity;
    float mDamping;
    Vector2 mDirectionMask;
    // Seconds since the dolly began; -1 when none runs.
    float mDollyTimer;
    float mDollyDuration;
    Vector2 mDollyFrom;
    Vector2 mDollyTo;
    int mLimitPixels;
};

}  // namespace Vorlane
