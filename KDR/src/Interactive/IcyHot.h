#pragma once

#include "Fluids.h"
#include "Interactive/InteractiveObject.h"

#include "Containers/RingBuffer.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <deque>
#include <utility>
#include <vector>

namespace Cascadoria {

// A cold or hot object that catches the steam touching it and lets it drip back as water
// from its spawn points, one drop at a time at its own rate. Other fluid bounces off it.
class IcyHot : public InteractiveObject {
public:
    struct IcyHotCallbackParameters {
        // 1: a steam particle was caught.
        int event;
        Vorlane::Vector2 position;
    };

    IcyHot(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids);

    void setProperties(const Vorlane::PropertyList& properties) override;
    void update(float dt) override;
    void draw(Vorlane::SpriteBatch* batch, bool debug, float lineWidth) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;

    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }
    // 0 cold, 1 hot.
    int getTempertureType() const { return mTemperatureType; }
    // 0 an icicle; anything else is not.
    int getObjectType() const { return mObjectType; }
    bool isColdIcicle() const { return mTemperatureType == 0 && mObjectType == 0; }

    void setParticleSpeed(float speed) { mParticleSpeed = speed; }
    void setOffsetVariation(float variation) { mOffsetVariation = variation; }
    void setParticlesPerSecond(float rate) { mParticlesPerSecond = static_cast<int>(rate); }
    // The point takes the next int(share x 100) rolls of 0..99. A share outside (0, 1] or
    // rolls beyond 99 are clamped with a log.
    void addOffsetToMouthWithProbability(const Vorlane::Vector2& offset, float share);

    const std::vector<Vorlane::Vector2>& getSpawnOffsets() const { return mSpawnOffsets; }
    // Inclusive bounds; an empty range has high below low.
    const std::vector<std::pair<int, int>>& getSpawnRanges() const { return mSpawnRanges; }
    size_t getPendingDropCount() const { return mPendingTypes.size(); }

protected:
    void _initFinished() override;

private:
    // The front sprite, or null when the object file gave too few.
    Vorlane::Sprite* _sprite(size_t index) const;
    void _updateGlow(float dt);
    void _dripPending(float dt);
    Vorlane::Vector2 _dropPosition(const Vorlane::Vector2& offset);
    // Moves the last drops about one kernel radius away from the new drop's place.
    void _spaceRecentDrops(const Vorlane::Vector2& position, int fluidType);

    std::vector<Vorlane::Vector2> mSpawnOffsets;
    std::vector<std::pair<int, int>> mSpawnRanges;
    // The last drops, newest first.
    Vorlane::RingBuffer<ParticleDescription> mRecentParticles;
    float mOffsetVariation;
    // Not owned.
    Fluids* mFluids;
    float mParticleSpeed;
    std::deque<int> mPendingTypes;
    int mParticlesPerSecond;
    float mEmitAccumulator;
    int mTemperatureType;
    int mObjectType;
    Vorlane::CallbackPtr mStateChangeCallback;
    float mShineTimer;
    bool mShowGlow;
    // 0 to 5 seconds.
    float mGlowPhase;
    bool mGlowRising;
};

}  // namespace Cascadoria
