#pragma once

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

namespace Cascadoria {

// A hidden item in the ground: a picture (background sprite 1) with a spinning glow
// (background sprite 0). It wiggles while partly dug free, reports once when fully dug
// free, then its picture vanishes, its glow fades in a second and it removes itself. An
// item collected in an earlier game is a ghost, drawn half transparent.
class Collectible : public InteractiveObject {
public:
    enum ExposedState : int { ES_Hidden = 0, ES_PartlyExposed = 1, ES_Exposed = 2 };

    // What the collected callback receives.
    struct CollectedCallbackParameters {
        Collectible* collectible;
    };

    Collectible(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    // A collectible takes touches and does nothing with them: it cannot be dragged.
    void handleTouchDown(const Vorlane::Vector2&) override {}
    void handleTouchMoved(const Vorlane::Vector2&, const Vorlane::Vector2&) override {}
    void handleTouchUp(const Vorlane::Vector2&) override {}
    bool handleLostTouch() override { return true; }

    void turnToGhost();
    // The same state again changes nothing.
    void setExposed(ExposedState state);
    ExposedState getExposedState() const { return mExposedState; }
    bool isGhost() const { return mGhost; }
    // -1 until the level gives one.
    int getCollectibleID() const { return mCollectibleID; }
    bool getBartleMode() const { return mBartleMode; }
    // The picture's world size; (0, 0) without one.
    Vorlane::Vector2 getSpriteWorldSize() const;
    void setCollectedCallback(const Vorlane::CallbackPtr& callback) { mCollectedCallback = callback; }
    bool isFading() const { return mFadeTimer >= 0.0f; }

protected:
    void _initFinished() override;

private:
    // Null when the object file gave fewer background sprites.
    Vorlane::Sprite* _glow() const;
    Vorlane::Sprite* _picture() const;
    // Whether the player's database records the item as collected.
    bool _collectedBefore() const;
    void _fade(float dt);
    void _moveSprites();

    ExposedState mExposedState;
    float mStateTimer;
    Vorlane::Vector2 mRestScale;
    bool mPendingCollect;
    Vorlane::CallbackPtr mCollectedCallback;
    // Negative while not collected.
    float mFadeTimer;
    int mCollectibleID;
    bool mBartleMode;
    float mOpacity;
    bool mFaded;
    bool mGhost;
    // Radians added to the glow every step.
    float mSpinStep;
};

}  // namespace Cascadoria
