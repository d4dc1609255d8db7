#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "SceneGraph/AnimationEventType.h"
#include "SceneGraph/DrawableNode.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Utilities/Callback.h"

#include <map>
#include <string>
#include <vector>

struct _xmlNode;

namespace Vorlane {

class Sprite;
class SpriteBatch;

// What a sprite's event listener receives.
struct SpriteEventCallbackParameters {
    Sprite* sprite;
    // The sprite's current animation when the event arose.
    SharedPtr<SpriteAnimation> animation;
    AnimationEventType eventType;
    // -1 unless the event is a marker.
    int32_t markerId;
};

// A drawable node that shows one frame of one of its named animations, advances it, tells
// one listener about its events and draws the frame through the sprite batch.
class Sprite : public DrawableNode {
public:
    struct LoadedCallbackParameters {
        Sprite* sprite;
    };

    Sprite(const std::string& name, Vector2 position, float angle, Vector2 scale, int groupID);
    // One current, not playing, one-frame animation of `size` showing the texture.
    Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size, float angle,
           std::string animationName, int groupID);
    Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size, float angle, Vector2 a,
           Vector2 b, std::string animationName, int groupID);
    ~Sprite() override;
    // Loads in flight call back into the sprite: it stays where it is.
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Loads every animation of a sprite description file; `loaded` hears once (with a
    // LoadedCallbackParameters) when the last one is built, or when the request returns
    // for a file that brought none.
    void loadFromXML(const std::string& path, SharedPtr<Callback> loaded);
    void loadAnimationsFromXML(const std::string& path);

    // Replaces an animation of the same name; the only animation becomes current.
    SharedPtr<SpriteAnimation> addAnimation(SharedPtr<SpriteAnimation> animation);
    // The current animation is kept even when it is the one removed.
    void removeAnimation(const std::string& name);
    SharedPtr<SpriteAnimation> getAnimation(const std::string& name) const;
    // Makes it current without playing or rewinding it; empty when not held.
    SharedPtr<SpriteAnimation> setAnimation(const std::string& name);
    const SharedPtr<SpriteAnimation>& getCurrentAnimation() const { return mCurrentAnimation; }

    // Each makes the animation current, plays it and sends AET_STARTED; empty and silent
    // when the sprite has no animation of that name.
    SharedPtr<SpriteAnimation> playAnimation(const std::string& name);
    SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float start);
    SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float start, SpriteAnimation::PlaybackMode mode,
                                             int loops);

    void update(float dt);
    // Queues the current frame on the sprite's layer; nothing while hidden or unbuilt.
    virtual void draw(SpriteBatch* batch);

    // Of the current frame, without the node's scale; zero without a current animation.
    Vector2 getCurrentSize() const;
    // The current frame's offset in world terms (scaled and turned with the node).
    Vector2 getCurrentFrameOffset() const;

    void setColor(Color color) { mColor = color; }
    Color getColor() const { return mColor; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    // Drawn in y-down screen space: frame angles are mirrored.
    void setScreenSpace(bool screenSpace) { mScreenSpace = screenSpace; }
    bool isScreenSpace() const { return mScreenSpace; }
    // Receives SpriteEventCallbackParameters.
    void setEventCallback(SharedPtr<Callback> callback) { mEventListener = callback; }
    int getPendingLoads() const { return mPendingLoads; }
    size_t getAnimationCount() const { return mAnimations.size(); }

    // File manager and animation completions.
    void _animationFileRead(void* parameters);
    void _animationLoaded(void* parameters);

private:
    typedef std::map<std::string, SharedPtr<SpriteAnimation> > AnimationMap;

    void _addTextureAnimation(const SharedPtr<Texture>& texture, Vector2 a, Vector2 b, Vector2 size,
                              const std::string& animationName);
    void _loadAnimation(_xmlNode* animationElement);
    void _finishPendingLoad();
    SharedPtr<SpriteAnimation> _startAnimation(const SharedPtr<SpriteAnimation>& animation);
    void _sendEvent(const SharedPtr<SpriteAnimation>& animation, int eventType, int markerId);

    AnimationMap mAnimations;
    SharedPtr<SpriteAnimation> mCurrentAnimation;
    int mPendingLoads;
    SharedPtr<Callback> mLoadedListener;
    bool mVisible;
    bool mScreenSpace;
    Color mColor;
    SharedPtr<Callback> mEventListener;
    // Animations read from a file and waiting for their atlas: held here until built, so
    // that one whose atlas never comes does not leak.
    std::vector<SharedPtr<SpriteAnimation> > mLoadingAnimations;
};

}  // namespace Vorlane
