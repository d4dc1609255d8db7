#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/SpriteBatch.h"
#include "Math/Color.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct _xmlNode;

namespace Vorlane {
class AnimationManager;
class DrawableNode;
class Transition;
}  // namespace Vorlane

namespace Cascadoria {

// Plays one puppet-show file: sprites and skeletons at parallax depths, seen by the show's
// own camera, with a timeline of camera moves, transitions, animation cues and colour cues
// on the show clock. It knows nothing of screens or input; its owner feeds it frame times.
// A show whose file, skeletons or camera curves fail to load ends at once (hasFailed).
class ParallaxPuppetShow {
public:
    enum ElementType : int { Sprite = 0, Skeleton = 1 };

    struct ShowElement {
        ShowElement() : node(nullptr), animationManager(nullptr), type(Sprite), depth(1.0f), layerBias(0) {}

        // Owned; a Vorlane::Sprite or a Vorlane::Skeleton; null until a skeleton arrives.
        Vorlane::DrawableNode* node;
        // Owned; the element's choreography.
        Vorlane::AnimationManager* animationManager;
        ElementType type;
        float depth;
        int layerBias;
    };

    struct CameraMove {
        CameraMove() : startWidth(-1.0f), endWidth(-1.0f), duration(1.0f) {}

        Vorlane::Vector2 startPos;
        Vorlane::Vector2 endPos;
        // -1 keeps the view size in force when the move fires.
        float startWidth;
        float endWidth;
        float duration;
    };

    struct TransitionData {
        TransitionData() : type(1), duration(0.0f) {}

        unsigned int type;
        float duration;
        Vorlane::PropertyList properties;
    };

    struct AnimationCue {
        std::string element;
        std::string animation;
    };

    struct ColorCue {
        std::string element;
        Vorlane::Color color;
    };

    typedef std::multimap<std::string, ShowElement> ElementMap;

    ParallaxPuppetShow();
    ~ParallaxPuppetShow();
    ParallaxPuppetShow(const ParallaxPuppetShow&) = delete;
    ParallaxPuppetShow& operator=(const ParallaxPuppetShow&) = delete;

    void init(const std::string& path);
    // Starts with the next start of playback.
    void setSoundtrack(Vorlane::SharedPtr<Vorlane::SoundEffectInstance> soundtrack);
    // Now when loaded, else as soon as loading completes.
    void start();
    // False once the show has ended (or failed), and while it waits for start().
    bool update(float dt);
    void draw();
    // The soundtrack only; the clock runs whenever update is called.
    void pause();
    void resume();
    float getPlaybackPosition() const { return mPlaybackPosition; }
    // Ignored while the camera animates.
    void moveCamera(Vorlane::Vector2 offset);

    bool isLoaded() const { return mLoaded; }
    bool isPlaying() const { return mPlaying; }
    // The file, a skeleton or a camera curve did not load; the show has ended.
    bool hasFailed() const { return mFailed; }
    float getDuration() const { return mDuration; }
    const Vorlane::Camera& getCamera() const { return mCamera; }
    const ElementMap& getElements() const { return mElements; }
    // The element declared first under that name, or null.
    const ShowElement* findElement(const std::string& name) const;
    const std::multimap<float, CameraMove>& getCameraMoves() const { return mCameraMoves; }
    const std::multimap<float, TransitionData>& getTransitions() const { return mTransitions; }
    const std::multimap<float, AnimationCue>& getAnimationCues() const { return mAnimationCues; }
    const std::multimap<float, ColorCue>& getColorCues() const { return mColorCues; }
    Vorlane::Transition* getCurrentTransition() const { return mCurrentTransition; }
    bool hasCameraCurves() const { return mCameraAnimations != nullptr; }

    static ElementType _stringToElementType(const std::string& type);
    static unsigned int _stringToTransitionType(const std::string& type);
    static Vorlane::Vector2 _projectPosition(const Vorlane::Vector2& position, const Vorlane::Vector2& cameraPosition,
                                             float depth);

    // File manager and skeleton completions.
    void _gotXmlFile(void* parameters);
    void _skeletonLoaded(void* parameters);

private:
    // One ElementAnimation as read, before it is bound to its element's node.
    struct Choreography {
        struct SpriteEvent {
            float time;
            std::string animation;
            bool loop;
        };
        struct SkeletonEvent {
            float time;
            std::string animation;
            int mode;
            int loops;
        };

        std::string element;
        std::string name;
        std::vector<SpriteEvent> spriteEvents;
        std::vector<SkeletonEvent> skeletonEvents;
        Vorlane::SharedPtr<Vorlane::Curve> moveX;
        Vorlane::SharedPtr<Vorlane::Curve> moveY;
        bool moves;
    };

    struct EntryReader;
    static const EntryReader kEntryReaders[6];

    void _loadFromXml(const std::string& path);
    void _readScene(_xmlNode* section);
    void _readCamera(_xmlNode* entry);
    void _readCameraCurves(_xmlNode* entry);
    void _readElement(_xmlNode* entry);
    void _readSpriteElement(_xmlNode* entry, const std::string& name, ShowElement& element);
    void _readCameraMove(_xmlNode* entry);
    void _readTransition(_xmlNode* entry);
    void _readElementAnimation(_xmlNode* entry);
    bool _readMovement(_xmlNode* entry, Choreography& choreography);
    void _readAnimationCue(_xmlNode* entry);
    void _readColorCue(_xmlNode* entry);
    // Logs the first of the attributes that the entry lacks.
    bool _hasAttributes(_xmlNode* entry, std::initializer_list<const char*> names) const;
    ShowElement* _findElement(const std::string& name);
    void _bindChoreography(const Choreography& choreography, ShowElement& element);
    void _finishLoad();
    void _doneLoading();
    bool _cameraCurvesMissing() const;
    void _fail(const char* what);
    void _startPlayback();
    void _fireCameraMoves(float from, float to);
    void _fireTransitions(float from, float to);
    void _fireAnimationCues(float from, float to);
    void _fireColorCues(float from, float to);
    void _updateElements(float dt);
    void _drawElement(const ShowElement& element);
    void _clearScene();

    bool mLoaded;
    bool mStartRequested;
    float mPlaybackPosition;
    bool mPlaying;
    Vorlane::Camera mCamera;
    Vorlane::CameraController mCameraController;
    Vorlane::AnimationManager* mCameraAnimations;
    Vorlane::Vector2 mCameraCurvePosition;
    float mCameraHeight;
    Vorlane::SpriteBatch mSpriteBatch;
    ElementMap mElements;
    std::multimap<float, CameraMove> mCameraMoves;
    std::multimap<float, TransitionData> mTransitions;
    std::multimap<float, AnimationCue> mAnimationCues;
    std::multimap<float, ColorCue> mColorCues;
    Vorlane::Transition* mCurrentTransition;
    float mDuration;
    int mPendingLoads;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mSoundtrack;

    bool mFailed;
    std::string mPath;
    // Skeleton requests in flight are cancelled with it when the show goes first.
    Vorlane::CallbackPtr mSkeletonCallback;
};

}  // namespace Cascadoria
