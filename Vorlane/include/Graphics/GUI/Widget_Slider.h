#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"

namespace Vorlane {

class Widget_ScrollableSet;

// A handle dragged along the widget's x axis (turned with the widget), over a background
// and optionally a row of step marks joined by a line, one of which can pulse. mValue is
// the handle's place from 0 (left end) to 1 (right end); getValue() maps it into the range
// in whole steps, rounded toward zero, and is what update reports in valFloat1 after a
// finger moved the handle. A linked scrollable set is told of every such move.
class Widget_Slider : public Widget {
public:
    Widget_Slider(int id, Vector2 position, Vector2 size);
    Widget_Slider(int id, Vector2 position, Vector2 size, SharedPtr<Texture> bgTexture,
                  SharedPtr<Texture> handleTexture, Vector2 handleSize, float minSlide, float maxSlide,
                  float stepSlide);
    ~Widget_Slider() override;

    void init();

    void setBGTexture(SharedPtr<Texture> texture) { mBGTexture = texture; }
    void setHandleTexture(SharedPtr<Texture> texture) { mHandleTexture = texture; }
    void setStepTexture(SharedPtr<Texture> texture) { mStepTexture = texture; }
    void setLineTexture(SharedPtr<Texture> texture) { mLineTexture = texture; }
    void setMinSlide(float value) { mMinSlide = value; }
    void setMaxSlide(float value) { mMaxSlide = value; }
    void setStepSlide(float step) { mStepSlide = step; }
    void setHandleAngle(float radians) { mHandleAngle = radians; }
    void setDrawSteps(bool draw) { mDrawSteps = draw; }
    void setStepSize(Vector2 size) { mStepSize = size; }
    // The largest change of the handle's fraction per finger step.
    void setMaxMove(float fraction) { mMaxMove = fraction; }
    void setManualDrawStepCount(int count) { mStepCount = count; }
    void linkScrollSet(Widget_ScrollableSet* set) { mScrollSet = set; }
    // The track becomes the widget's width less the handle's.
    void setHandleSize(Vector2 size);
    void setDrawStepHilightID(int step, Color colour);

    bool hasFinger() const { return mFinger != nullptr; }
    float getValue() const;
    // Silent: nothing is reported for a value set from code.
    void setValue(float value);

    float getMinSlide() const { return mMinSlide; }
    float getMaxSlide() const { return mMaxSlide; }
    float getStepSlide() const { return mStepSlide; }
    int getStepCount() const { return mStepCount; }
    Vector2 getTrackSize() const { return mTrackSize; }
    Vector2 getHandleSize() const { return mHandleSize; }
    float getHandleAngle() const { return mHandleAngle; }
    Vector2 getStepSize() const { return mStepSize; }
    bool getDrawSteps() const { return mDrawSteps; }
    // The handle's place, 0 to 1.
    float getFraction() const { return mValue; }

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
    // The fraction moved to follow the finger, by at most mMaxMove.
    void _setValue();
    // Where along the track a value of the range lies, 0 to 1; 0 for an empty range.
    float _fractionOf(float value) const;
    // From the widget's centre to the handle's at that fraction, turned with the widget.
    Vector2 _handleOffset(float fraction) const;

    FingerInfo* mFinger;
    SharedPtr<Texture> mBGTexture;
    SharedPtr<Texture> mHandleTexture;
    SharedPtr<Texture> mStepTexture;
    SharedPtr<Texture> mLineTexture;
    Vector2 mHandleSize;
    // Only x counts: how far the handle's centre travels from end to end.
    Vector2 mTrackSize;
    Vector2 mStepSize;
    // Finger position minus handle centre at the touch.
    Vector2 mGrabOffset;
    float mMinSlide;
    float mMaxSlide;
    // 0 or less reports the value unstepped.
    float mStepSlide;
    float mValue;
    float mMaxMove;
    bool mValueChanged;
    float mHandleAngle;
    bool mDrawSteps;
    // Intervals between the marks drawn; marks go at 0..mStepCount.
    int mStepCount;
    int mHilightStep;
    Color mHilightColor;
    float mHilightTime;
    Widget_ScrollableSet* mScrollSet;
};

}  // namespace Vorlane
