#pragma once

#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

namespace Cascadoria {

// A bomb that fluid arms: the first particle it absorbs lights it, it flashes, plays its
// explosion, reports it and removes itself. The world carries out the blast.
class Bomb : public InteractiveObject {
public:
    enum BombState : int { BS_Idle = 0, BS_Armed = 2, BS_Exploded = 3, BS_Finished = 4 };

    struct BombCallbackParameters {
        Bomb* bomb;
        // 2, 3 or 4.
        int state;
        Vorlane::Vector2 position;
        float blastRadius;
        float blastPower;
    };

    Bomb(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    // Arms an idle bomb; `immediately` skips the flash (chain reactions).
    void setToExplode(bool immediately);
    void setBlastRadius(float radius) { mBlastRadius = radius; }
    void setBlastPower(float power) { mBlastPower = power; }
    float getBlastRadius() const { return mBlastRadius; }
    float getBlastPower() const { return mBlastPower; }
    int getState() const { return mState; }
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    // The first sprite's event handler.
    void _explosionAnimationFinished(void* parameters);

protected:
    void _initFinished() override;

private:
    // Null when the object file gave no sprite.
    Vorlane::Sprite* _firstSprite() const;
    // False when the sprite or its animation is missing.
    bool _playOnFirstSprite(const char* animation);
    void _report(int state);

    int mState;
    int mHatchThreshold;
    int mAbsorbedCount;
    Vorlane::CallbackPtr mStateChangeCallback;
    float mAbsorbTimer;
    float mBlastPower;
    float mBlastRadius;
    // The fuse's animation is missing, so the step ends the fuse.
    bool mNoAnimation;
};

}  // namespace Cascadoria
