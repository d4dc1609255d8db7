#pragma once

#include "Graphics/GUI/Widget.h"

#include <vector>

namespace Vorlane {

class Widget_Group;
class Widget_Slider;

// A horizontal pager over widget groups laid side by side mDistanceBetween apart and slid
// together by one offset: 0 shows page 0 at its home, -i * distance page i. The finger drags
// the pages (at half speed past either end); on release the set flicks one page in the
// direction of the throw unless the drag already changed the page, then settles on the
// current page, springing back from beyond the ends. A linked slider shows where the set
// is and, when dragged, moves it. Owns neither its pages nor its slider.
class Widget_ScrollableSet : public Widget {
public:
    Widget_ScrollableSet(int id, Vector2 position, Vector2 size);
    ~Widget_ScrollableSet() override;

    void init();
    // Places the page at the next home to the right; its own y counts from the set's y. All
    // pages come before linkSlider.
    void addGroup(Widget_Group* group);
    int getGroupCount() const { return mGroupCount; }
    // Only later pages and the paging use the new distance.
    void setDistanceBetween(float distance) { mDistanceBetween = distance; }
    float getDistanceBetween() const { return mDistanceBetween; }
    void setIndex(int index);
    int getCurrentIndex() const { return mCurrentIndex; }
    float getOffset() const { return mOffset; }
    // A pause, an eased slide and a hold; a new finger down is refused until it ends.
    void dollyTo(int page, float duration);
    void dollyFromTo(int fromPage, int toPage, float duration);
    bool isDollying() const { return mDollyTarget != -1; }
    // Gives the slider a step of a hundredth of a page and a mark per page.
    void linkSlider(Widget_Slider* slider);
    // From the linked slider when a finger moved it; others are ignored.
    void sliderMoved(Widget_Slider* slider);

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
    void _updateFinger(bool firstTouch);
    void _updateSlider();
    // Free motion: momentum, the flick after a release, then the springs.
    void _coast(float dt);
    void _updateDolly(float dt);
    void _letGo();
    // The offset of the last page; 0 without pages.
    float _lastOffset() const;
    // Pages between the first and the last, at least 1 so that fractions of the way stay finite.
    float _pageSpan() const;

    FingerInfo* mFinger;
    int mFingerID;
    int mCurrentIndex;
    int mIndexAtTouch;
    int mGroupCount;
    float mOffset;
    float mDragDelta;
    float mDistanceBetween;
    // 0 until the first update after a release: the flick happens there.
    float mReleaseTime;
    float mVelocity;
    float mDamping;
    int mDollyTarget;
    // Starts a quarter of the duration below 0 and advances by dt / duration; the pages slide
    // while it runs from 0 to 1, and the dolly ends at 1.25 times the duration.
    float mDollyTimer;
    float mDollyDuration;
    std::vector<Widget_Group*> mGroups;
    std::vector<int> mGroupPositions;
    Widget_Slider* mSlider;
};

}  // namespace Vorlane
