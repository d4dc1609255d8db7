#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Screens/Transition.h"

namespace Vorlane {

class RenderTexture2D;
class Texture;

// Kind 3: photographs the screen stack into an off-screen texture and pushes that picture
// off the display while a mask (a picture, or a panel of one colour) slides in after it; at
// full cover it photographs the new screens and slides them in while the mask slides out.
// Directions: 0 to the left, 1 to the right, 2 up (the default), 3 down. It keeps its own
// schedule: covered at half the duration, done at the whole; the pause plays no part.
class Transition_Slide : public Transition {
public:
    enum Direction { SLIDE_LEFT = 0, SLIDE_RIGHT = 1, SLIDE_UP = 2, SLIDE_DOWN = 3 };
    // 0 covering, 1 covered has been reported, 2 the new screens are captured.
    enum Stage { STAGE_COVERING = 0, STAGE_COVERED = 1, STAGE_REVEALING = 2 };

    // Makes the capture target (a GL context must be current).
    Transition_Slide();
    ~Transition_Slide() override;

    // Each setup photographs the screens as they are now.
    void setup(float duration) override;
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    // Pixels: the screen size times the display scale.
    int getCaptureWidth() const { return mCaptureWidth; }
    int getCaptureHeight() const { return mCaptureHeight; }
    // The part of the power-of-two texture that holds the picture, as texture coordinates.
    const Vector2& getUsedExtent() const { return mUsedExtent; }
    const SharedPtr<RenderTexture2D>& getCaptureTexture() const { return mCapture; }
    int getDirection() const { return mDirection; }
    int getStage() const { return mStage; }
    bool isCapturing() const { return mCapturing; }

    // Quad centres in pixels, for the half under way.
    const Vector2& getPictureStart() const { return mPictureStart; }
    const Vector2& getPictureEnd() const { return mPictureEnd; }
    const Vector2& getMaskStart() const { return mMaskStart; }
    const Vector2& getMaskEnd() const { return mMaskEnd; }
    // Where draw() puts them now.
    Vector2 getPicturePosition() const;
    Vector2 getMaskPosition() const;

    const SharedPtr<Texture>& getMaskTexture() const { return mMaskTexture; }
    const Vector2& getMaskSize() const { return mMaskSize; }
    const Color& getMaskColor() const { return mMaskColor; }

private:
    void _setupRenderTextureBuffer();
    // Clears the clock and the mask to their defaults.
    void _reset(float duration);
    void _readOwnKeys(const PropertyList& properties);
    // The old picture leaves, the mask arrives; then the screens are captured.
    void _goIntro();
    // The mask leaves, the new picture arrives; then the screens are captured.
    void _goOutro();
    // The leaving one eases from the centre by the travel, the arriving one to the centre
    // from the other side; unchanged for a direction that is none.
    void _placeSlide(Vector2& leavingStart, Vector2& leavingEnd, Vector2& arrivingStart, Vector2& arrivingEnd);
    // How far the picture and the mask travel, signed along the direction; false for a
    // direction that is none.
    bool _travel(Vector2& offset) const;
    void _renderGameScreenToTexture();
    // Through the half under way, 0 to 1.
    float _slideFraction() const;

    SharedPtr<RenderTexture2D> mCapture;
    int mCaptureWidth;
    int mCaptureHeight;
    Vector2 mUsedExtent;
    int mDirection;
    bool mCapturing;
    Vector2 mPictureStart;
    Vector2 mPictureEnd;
    Vector2 mMaskStart;
    Vector2 mMaskEnd;
    SharedPtr<Texture> mMaskTexture;
    Vector2 mMaskSize;
    Color mMaskColor;
    int mStage;
};

}  // namespace Vorlane
