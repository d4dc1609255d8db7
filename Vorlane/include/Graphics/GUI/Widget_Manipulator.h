#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"

#include <cstdint>

namespace Vorlane {

// A textured handle that reports where a finger drags it: valFloat1/valFloat2 carry where
// its centre should go. It does not move itself; the screen moves it. A fixed handle
// reports its own position once when touched and lets the finger go at the first move.
class Widget_Manipulator : public Widget {
public:
    Widget_Manipulator(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture, bool fixed);
    ~Widget_Manipulator() override;

    void init();

    using Widget::draw;
    void draw(SpriteBatch* batch) override;
    bool update(float dt, WidgetActionRet& ret) override;
    bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
    bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
    bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
    bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
    void releaseFingerUp(int fingerId, FingerInfo* finger) override;
    bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
    void notifyFingerLost(int fingerId, FingerInfo* finger) override;

private:
    // Keeps the finger also outside the handle, unless the handle is fixed.
    bool _follow(FingerInfo* finger);
    void _drop();

    SharedPtr<Texture> mTexture;
    Rect mTextureRect;
    // A position waits to be reported.
    bool mMoved;
    Vector2 mTargetPos;
    // The finger's position minus the handle's centre at the down.
    Vector2 mGrabOffset;
    bool mHighlighted;
    uint8_t mBrightness;
    bool mFixed;
};

}  // namespace Vorlane
