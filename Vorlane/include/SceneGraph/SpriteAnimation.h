#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "SceneGraph/AnimationEventType.h"
#include "Utilities/Callback.h"
#include "Utilities/CreateMap.h"

#include <map>
#include <string>
#include <vector>

struct _xmlNode;

namespace Vorlane {

// A named sequence of frames (texture or atlas regions, each with its own offset, angle,
// size and colour) with a playhead, a playback mode, a speed factor and timed markers.
// Loaded animations build their frames once their atlas is ready.
class SpriteAnimation : public Utilities::noncopyable {
public:
    enum PlaybackMode : int32_t { PLAYBACK_ONCE = 0, PLAYBACK_LOOP = 1, PLAYBACK_PINGPONG = 2 };

    // More copies of one frame than any animation holds: a broken file.
    static const int MAX_FRAME_REPEAT = 10000;

    struct AnimationFrame {
        // Of the frame's centre from the sprite's position, in the sprite's unscaled space.
        Vector2 offset;
        // Before the sprite's world scale.
        Vector2 size;
        float angle;
        Color color;
        SharedPtr<Texture> texture;
    };

    // A frame as read from the file, waiting for the atlas.
    struct FrameImport {
        std::string textureName;
        Vector2 offset;
        // Multiplies the texture's content size.
        Vector2 scale;
        float angle;
        Color color;
    };

    struct AnimationMarker {
        int32_t id;
    };

    struct LoadedCallbackParameters {
        SpriteAnimation* animation;
    };

    SpriteAnimation();
    // One frame of the given size showing the whole texture; `a` and `b` are not used.
    SpriteAnimation(std::string name, SharedPtr<Texture> texture, Vector2 a, Vector2 b, Vector2 size);
    ~SpriteAnimation();

    // Reads an `Animation` element, then asks for its atlas; `loaded` hears (with a
    // LoadedCallbackParameters) once the frames are built.
    void loadFromXML(_xmlNode* animationElement, SharedPtr<Callback> loaded);

    // The event of this step (AET_NONE, AET_END_REACHED, AET_LOOPED or AET_MARKER); a
    // passed marker's id goes into `marker`.
    int update(float dt, int& marker);

    void play();
    void play(float start);
    void play(float start, PlaybackMode mode, int loops);
    void pause();
    void stop();

    // Replaces a marker at exactly that time.
    void addMarkerEvent(float time, int id);
    void clearMarkerEvents();

    // Where and how the current frame lands for a sprite at `position`, `angle` and `scale`;
    // nothing is written without frames.
    void projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale, Vector2& centre,
                             float& outAngle, Vector2& size, Rect& textureRect, bool screenSpace) const;

    const std::string& getName() const { return mName; }
    const SharedPtr<Texture>& getTexture() const { return mTexture; }
    float getDuration() const { return mDuration; }
    PlaybackMode getPlaybackMode() const { return mPlaybackMode; }
    void setPlaybackMode(PlaybackMode mode) { mPlaybackMode = mode; }
    void setPlaybackSpeedScale(float scale) { mSpeedScale = scale; }
    float getPlaybackSpeedScale() const { return mSpeedScale; }
    // Of the current frame; zero without frames.
    Vector2 getFrameSize() const;
    Vector2 getCurrentFrameOffset() const;
    // White without frames.
    Color getCurrentFrameColor() const;

    bool isPlaying() const { return mPlaying; }
    bool isBuilt() const { return !mFrames.empty(); }
    float getPlayhead() const { return mPlayhead; }
    int getCurrentFrame() const { return mCurrentFrame; }
    int getDirection() const { return mDirection; }
    float getFps() const { return mFps; }
    int getLoopCount() const { return mLoopCount; }
    int getLoopsLeft() const { return mLoopsLeft; }
    const std::vector<AnimationFrame>& getFrames() const { return mFrames; }

    // "loop"/"loops" and "pinpong"/"pingpongs" in any case; anything else plays once.
    static PlaybackMode _parsePlaybackMode(const std::string& text);

    // The atlas completion (a TextureManager::AtlasLoadedCallbackParameters).
    void _loadedAtlas(void* parameters);

private:
    class AtlasListener;

    void _readFrame(_xmlNode* frameElement, const std::string& basePath);
    // A frame value (time x fps) truncated into [0, frame count - 1].
    int _clampFrameIndex(float frame) const;

    std::string mName;
    bool mPlaying;
    PlaybackMode mPlaybackMode;
    float mFps;
    std::vector<AnimationFrame> mFrames;
    int mCurrentFrame;
    float mPlayhead;
    int mDirection;
    float mSpeedScale;
    float mDuration;
    int mLoopCount;
    int mLoopsLeft;
    SharedPtr<Texture> mTexture;
    std::map<float, AnimationMarker> mMarkers;
    std::map<float, AnimationMarker>::iterator mNextMarker;
    std::vector<FrameImport> mPendingFrames;
    SharedPtr<Callback> mLoadedListener;
    // What the texture manager holds while the atlas loads; cut loose when the animation goes.
    SharedPtr<AtlasListener> mAtlasListener;
};

}  // namespace Vorlane
