#pragma once

#include "Containers/SharedPtr.h"
#include "SceneGraph/AnimationEventType.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <string>
#include <vector>

struct _xmlNode;

namespace Vorlane {

class Animation;
class AnimationCueAnimationTrack;
class AnimationManager;
class NodeAnimationTrack;
class NumericAnimationTrack;
class SceneGraph;
class Skeleton;
class SkeletonActorCueAnimationTrack;
class SpriteAnimationTrack;

enum AnimationPlaybackMode : int32_t { APM_ONCE = 0, APM_LOOP = 1, APM_PINGPONG = 2 };

// Event 4 of a timeline animation: it was stopped.
constexpr AnimationEventType AET_STOPPED = AET_END_REACHED;

// Replace: tracks set their targets; additive: tracks add to them (the incoming side of a
// cross-fade).
enum AnimationBlendMode : int32_t { ABM_REPLACE = 0, ABM_ADDITIVE = 1 };

// What an animation's event callback, and its manager's listeners, receive.
struct AnimationEventCallbackParameters {
    Animation* animation;
    // The marker id for marker events, -1 otherwise.
    int32_t value;
    AnimationEventType type;
};

// A named timeline that drives numeric values, nodes, sprites and other animations through
// its tracks. It owns its tracks; tracks share their curves.
class Animation {
public:
    struct Marker {
        float time;
        int32_t id;
    };

    explicit Animation(const std::string& name, AnimationManager* manager = nullptr);
    // Deep copies of the tracks; the copy has played no loops yet.
    Animation(const Animation& other);
    Animation& operator=(const Animation& other);
    ~Animation();

    // Advances the time, handles the end of the timeline, fires markers and applies the
    // tracks (also when not playing); returns the AnimationEventType bits of this step.
    uint32_t update(float elapsed, float weight, bool invert);
    void applyTracks(float weight, bool invert);

    // Resumes from the current time.
    void play();
    void play(AnimationPlaybackMode mode, float startTime, int loops, AnimationBlendMode blend);
    void stop();
    void pause();
    bool isPlaying() const { return mPlaying; }

    // Each takes ownership of the track.
    void addNumericTrack(NumericAnimationTrack* track);
    void addNodeTrack(NodeAnimationTrack* track);
    void addSpriteTrack(SpriteAnimationTrack* track);
    void addAnimationCueTrack(AnimationCueAnimationTrack* track);
    void addSkeletonActorCueTrack(SkeletonActorCueAnimationTrack* track);

    // Kept ascending by time; equal times keep the order they were added in.
    void addMarker(float time, int32_t id);
    const std::vector<int32_t>& getMarkersFiredThisFrame() const { return mMarkersFiredThisFrame; }

    void notifyTrackLength(float length);

    // Takes over the other's playback state; tracks and markers stay.
    void copyProperties(const Animation& other);

    const std::string& getName() const { return mName; }
    float getLength() const { return mLength; }
    float getTime() const { return mTime; }
    float getTrackTime() const { return mTrackTime; }
    float getSpeed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    float getFPS() const { return mFPS; }
    void setFPS(float fps) { mFPS = fps; }
    bool getForceFPS() const { return mForceFPS; }
    void setForceFPS(bool force) { mForceFPS = force; }
    AnimationBlendMode getBlendMode() const { return mBlendMode; }
    void setBlendMode(AnimationBlendMode mode) { mBlendMode = mode; }
    AnimationPlaybackMode getPlaybackMode() const { return mPlaybackMode; }
    bool isForward() const { return mForward; }
    bool isCrossFadingFrom() const { return mCrossFadingFrom; }
    void setCrossFadingFrom(bool fadingFrom) { mCrossFadingFrom = fadingFrom; }
    int32_t getLoopsPlayed() const { return mLoopsPlayed; }
    int32_t getLoopsLeft() const { return mLoopsLeft; }
    int32_t getLastHitMarker() const { return mLastHitMarker; }
    const std::vector<Marker>& getMarkers() const { return mMarkers; }
    int32_t getMarkerCount() const { return static_cast<int32_t>(mMarkers.size()); }
    AnimationManager* getAnimationManager() const { return mManager; }
    void setAnimationManager(AnimationManager* manager) { mManager = manager; }
    void setEventCallback(SharedPtr<Callback> callback) { mEventCallback = callback; }

    const std::vector<NumericAnimationTrack*>& getNumericTracks() const { return mNumericTracks; }
    const std::vector<NodeAnimationTrack*>& getNodeTracks() const { return mNodeTracks; }
    const std::vector<SpriteAnimationTrack*>& getSpriteTracks() const { return mSpriteTracks; }
    const std::vector<AnimationCueAnimationTrack*>& getAnimationCueTracks() const { return mCueTracks; }
    const std::vector<SkeletonActorCueAnimationTrack*>& getSkeletonActorCueTracks() const {
        return mSkeletonActorCueTracks;
    }

    // Builders from animation XML; the caller owns the result (null when nothing was read).
    // The file form reads the first "Animation" under an "Animations" root.
    static Animation* createAnimationFromXml(const std::string& path, SceneGraph* sceneGraph);
    static Animation* createAnimationFromXmlNode(_xmlNode* element, SceneGraph* sceneGraph);
    // Also reads sprite tracks, for the skeleton's sprites.
    static Animation* createAnimationFromXmlNode(_xmlNode* element, Skeleton* skeleton);

private:
    uint32_t _handleTime();
    uint32_t _finish();
    // One more repetition begins: from the start again, or forward again after a ping-pong.
    uint32_t _beginRepetition();
    void _fire(AnimationEventType type, int32_t value);
    void _rewindEventTracks();
    // Past everything before `time`, so that nothing before a start time fires.
    void _trackEventTracksTo(float time);
    void _copyFields(const Animation& other);
    void _copyTracks(const Animation& other);
    void _deleteTracks();

    std::string mName;
    std::vector<NumericAnimationTrack*> mNumericTracks;
    std::vector<NodeAnimationTrack*> mNodeTracks;
    std::vector<SpriteAnimationTrack*> mSpriteTracks;
    std::vector<AnimationCueAnimationTrack*> mCueTracks;
    std::vector<SkeletonActorCueAnimationTrack*> mSkeletonActorCueTracks;
    std::vector<Marker> mMarkers;
    SharedPtr<Callback> mEventCallback;
    AnimationManager* mManager;
    AnimationBlendMode mBlendMode;
    AnimationPlaybackMode mPlaybackMode;
    float mLength;
    float mTime;
    float mTrackTime;
    float mSpeed;
    float mFPS;
    int32_t mLoopsPlayed;
    int32_t mLoopsLeft;
    int32_t mLastHitMarker;
    std::vector<int32_t> mMarkersFiredThisFrame;
    bool mPlaying;
    bool mForward;
    bool mCrossFadingFrom;
    bool mForceFPS;
};

}  // namespace Vorlane
