#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"

#include <string>
#include <vector>

namespace Vorlane {

// A looping frame sequence cut from one texture laid out as a grid of cells. It draws
// nothing itself: its owner draws the current cell of the texture.
class Flipbook {
public:
    struct FlipbookFrame {
        float duration;
        // In texture coordinates: left, top, width, height.
        Rect cell;
    };

    static constexpr float DEFAULT_FRAME_DURATION = 0.1f;

    Flipbook();
    // Read straight from the file system. A file that cannot be used leaves the flipbook
    // without texture and frames, with the reason logged.
    explicit Flipbook(const std::string& path);

    // Steps through the frames, wrapping after the last; does nothing without frames.
    void update(float dt);

    const SharedPtr<Texture>& getTexture() const { return mTexture; }
    const std::vector<FlipbookFrame>& getFrames() const { return mFrames; }
    bool hasFrames() const { return !mFrames.empty(); }
    int getCurrentFrame() const { return mCurrentFrame; }
    // The unit rectangle when there are no frames.
    Rect getCurrentCell() const;
    float getTimeLeft() const { return mTimeLeft; }

private:
    void _load(const std::string& path);

    SharedPtr<Texture> mTexture;
    std::vector<FlipbookFrame> mFrames;
    int mCurrentFrame;
    float mTimeLeft;
    // Sum of the frame durations: a step of a whole cycle changes nothing.
    float mCycleDuration;
};

}  // namespace Vorlane
