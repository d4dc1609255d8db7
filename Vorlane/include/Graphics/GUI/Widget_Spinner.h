#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"

namespace Vorlane {

// A round knob whose image turns with the angle the finger sweeps around its centre, and
// coasts on after release. While held, every update reports the accumulated angle in
// degrees (valFloat1) and its speed in degrees per second (valFloat2); coasting is silent.
class Widget_Spinner : public Widget {
public:
    Widget_Spinner(int id, Vector2 position, Vector2 size);
    Widget_Spinner(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture);
    ~Widget_Spinner() override;

    void init();
    void setTexture(SharedPtr<Texture> texture);
    float getAngle() const { return mAngle; }
    float getAngularVelocity() const { return mAngularVelocity; }
    void setAngularVelocity(float degreesPerSecond) { mAngularVelocity = degreesPerSecond; }
    FingerInfo* getFinger() const { return mFinger; }

    void draw(SpriteBatch* batch) override;
    void reset() override;
    // A held spinner keeps its speed over an update of no time.
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    bool _take(FingerInfo* finger);
    void _updateFinger();

    Color mHoldColor;
    SharedPtr<Texture> mTexture;
    Rect mTextureRect;
    float mAngularVelocity;
    float mDamping;
    float mAngle;
    float mLastDelta;
    // Not owned; null while no finger holds the spinner.
    FingerInfo* mFinger;
};

}  // namespace Vorlane
