#pragma once

#include "Fluids.h"
#include "Interactive/InteractiveObject.h"

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <vector>

namespace Cascadoria {

// A wall that fouls water: water touching it turns into wet mud. The first touch by water,
// contaminated water or ooze starts its end: it puffs dust for a second while it fades and
// removes itself two seconds after. It absorbs ooze. It keeps the plain object's type.
class DirtyWall : public InteractiveObject {
public:
    // Where the world puts one dust puff.
    struct DirtyWallCallbackParameters {
        Vorlane::Vector2 position;
        // Radians.
        float angle;
        Vorlane::Vector2 particleArea;

        DirtyWallCallbackParameters() : position(0.0f, 0.0f), angle(0.0f), particleArea(0.0f, 0.0f) {}
        DirtyWallCallbackParameters(const Vorlane::Vector2& at, float turn, const Vorlane::Vector2& area)
            : position(at), angle(turn), particleArea(area) {}
    };

    DirtyWall(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }

    bool isTouched() const { return mTouched; }
    float getFade() const { return mFade; }

private:
    void _convertWater();
    void _emitDust(float dt);
    void _touch();

    // Not owned.
    Fluids* mFluids;
    Vorlane::CallbackPtr mStateChangeCallback;
    bool mTouched;
    // 1 to 0 after the first touch.
    float mFade;
    float mEmitAccumulator;
    Vorlane::Vector2 mParticleArea;
    // Water that touched the wall in this step.
    std::vector<ParticleDescription> mRodurToConvert;
};

}  // namespace Cascadoria
