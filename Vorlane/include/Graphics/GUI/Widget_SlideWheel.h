#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"

namespace Vorlane {

// A wheel seen edge-on that the finger rolls along the widget's turned y axis, with momentum
// after release. Its texture scrolls with the roll, by default in 16 strips whose heights
// follow a sine so that the texture bunches at the ends like the rim of a drum. While held,
// every update reports the accumulated roll in pixels (valFloat1) and its speed
// (valFloat2); coasting is silent.
class Widget_SlideWheel : public Widget {
public:
    static const int StripCount = 16;

    Widget_SlideWheel(int id, Vector2 position, Vector2 size);
    Widget_SlideWheel(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture);
    ~Widget_SlideWheel() override;

    void init();
    void setTexture(SharedPtr<Texture> texture) { mTexture = texture; }
    void setUVWarping(bool warping) { mUVWarping = warping; }
    void setUVScale(Vector2 scale) { mUVScale = scale; }
    void setPadding(float left, float right, float top, float bottom);
    float getPosition() const { return mPosition; }
    float getVelocity() const { return mVelocity; }
    void setVelocity(float pixelsPerSecond) { mVelocity = pixelsPerSecond; }
    FingerInfo* getFinger() const { return mFinger; }
    // The drawn strip i of StripCount (warped) or the one flat quad (i 0): its centre
    // relative to the wheel's padded centre before turning, size and texture rectangle.
    void getStrip(int i, Vector2& centre, Vector2& size, Rect& textureRect) const;

    void draw(SpriteBatch* batch) override;
    void reset() override;
    // A held wheel keeps its speed over an update of no time.
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    void _updateFinger();

    SharedPtr<Texture> mTexture;
    bool mUVWarping;
    float mVelocity;
    float mDamping;
    float mPosition;
    float mLastDelta;
    float mScrollUVFactor;
    Vector2 mUVScale;
    Vector2 mPaddingSize;
    Vector2 mPaddingOffset;
    // Not owned; null while no finger holds the wheel.
    FingerInfo* mFinger;
};

}  // namespace Vorlane
