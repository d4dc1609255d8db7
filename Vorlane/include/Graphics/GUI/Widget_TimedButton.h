#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

namespace Vorlane {

// A round button that, once tapped, counts its time down and shows what remains as a pie
// around itself. While it counts it reports every update: valBool true on the frame of a
// tap, valInt1 1 while counting (0 in the last report), valFloat1 the seconds left and
// valFloat2 their share of the full time. A tap while counting stops it.
class Widget_TimedButton : public Widget {
public:
    Widget_TimedButton(int id, Vector2 position, Vector2 size);
    Widget_TimedButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> activeTexture,
                       SharedPtr<Texture> inactiveTexture, float maxTime);
    ~Widget_TimedButton() override;

    void init();
    void setActiveTexture(SharedPtr<Texture> texture);
    void setInactiveTexture(SharedPtr<Texture> texture);
    void setMaxTime(float seconds) { mMaxTime = seconds; }
    // At most the full time; time left enables the timer, none disables and stops it.
    void setTimeRemaining(float seconds);
    void setActivated(bool activated) { mActivated = activated; }
    float getTimeRemaining() const { return mTimeRemaining; }
    float getMaxTime() const { return mMaxTime; }
    bool isActivated() const { return mActivated; }
    bool isTimerEnabled() const { return mTimerEnabled; }
    // The share of the full time left; 0 without a full time.
    float getRemainingShare() const;

    void draw(SpriteBatch* batch) override;
    // Enables the timer, not the widget; disabling also stops the countdown.
    void setEnabled(bool enabled) override;
    // Drops a pending tap.
    void reset() override;
    bool update(float elapsed, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;

private:
    SharedPtr<Texture> mActiveTexture;
    SharedPtr<Texture> mInactiveTexture;
    Rect mActiveTextureRect;
    Rect mInactiveTextureRect;
    bool mTimerEnabled;
    bool mActivated;
    float mTimeRemaining;
    float mMaxTime;
    Color mElapsedColor;
    Color mRingColor;
    // 0..15, for the flash while counting.
    int32_t mFlashCounter;
    bool mToggled;
};

}  // namespace Vorlane
