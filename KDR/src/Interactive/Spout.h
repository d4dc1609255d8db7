#pragma once

#include "Fluids.h"
#include "GameState.h"
#include "Interactive/InteractiveObject.h"

#include "Containers/RingBuffer.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace Vorlane {
class Sprite;
}

namespace Cascadoria {

class FluidConverter;
class RodurBalloon;

// The input of a Y-junction that a connection feeds.
enum YSwitchPort : int { YSP_Top = 0, YSP_Left = 1, YSP_Right = 2 };

// A pipe end in the level: an open spout pours its queue of particles, a touch spout pours
// while held, a drain swallows what enters it, a pass-through pipe hands what enters it to
// one of its outputs at once, and the Y-junction is the base of the Y-switch. Spouts can be
// goals, carry a converter or a balloon, be blocked by ground and hide as mysterious spouts.
class Spout : public InteractiveObject {
public:
    enum SpoutType : int { ST_OpenSpout = 0, ST_TouchSpout = 1, ST_Drain = 2, ST_PassThrough = 3, ST_YJunction = 4 };

    // What addParticles answers.
    enum AddResult : int { AR_Accepted = 0, AR_Candidate = 1, AR_Refused = 2 };

    // Reasons of a state-change report.
    enum SpoutCallbackReason : int { SCR_Particle = 1, SCR_MysteryFinished = 2 };

    static const int NUM_LOOPS_FIND_SPAWN_POS = 3;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float MYSTERY_DELAY = 3.0f;
    static constexpr float NOTIFY_COOLDOWN = 0.1f;
    // Radians per second.
    static constexpr float VALVE_TURN_RATE = 3.1415927f;

    struct QueuedParticle {
        int fluidType;
        float dryness;
    };

    // One output; connections of weight 0 are never chosen.
    struct SpoutConnection {
        Spout* spout;
        float probability;
        YSwitchPort port;
    };

    struct SpoutCallbackParameters {
        Spout* spout = nullptr;
        int reason = SCR_Particle;
        Vorlane::Vector2 position = Vorlane::Vector2(0.0f, 0.0f);
        // -1 when a particle was handed to an output.
        int fluidType = 0;
        bool mute = false;
        FluidConverter* fluidConverter = nullptr;
        bool hasVacuum = false;
        bool soundPlaying = false;
    };

    // What the spout hands its game-state callback before it takes particles.
    typedef GameState::AddParticleParameters AddParticleCallbackParameters;

    Spout(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale, Fluids* fluids, SpoutType type);
    ~Spout() override;

    void setProperties(const Vorlane::PropertyList& properties) override;
    // A blocked spout lets digging win.
    bool isLowTouchPriority() override { return mBlocked; }
    void update(float dt) override;
    void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                             bool& remove) override;
    void handleTouchDown(const Vorlane::Vector2& position) override;
    void handleTouchMoved(const Vorlane::Vector2& position, const Vorlane::Vector2& previous) override;
    void handleTouchUp(const Vorlane::Vector2& position) override;
    bool handleLostTouch() override { return true; }

    // Offers particles; the port matters to Y-junctions only. A fluid type override of -1
    // keeps the particle's type and dryness.
    virtual int addParticles(const ParticleDescription& particle, int count, YSwitchPort port, int fluidTypeOverride,
                             float drynessOverride);
    // After the world's collision pass: queues a random choice of the step's candidates up to
    // the free room and appends them to the removal list.
    void pickFinalParticles(Fluids* fluids, std::vector<ParticleDescription>* removals);

    // A touch spout that is fed by another spout pours only what it receives.
    void addConnectedSpout(Spout* output, float probability, YSwitchPort port);
    const std::vector<SpoutConnection>& getConnectedSpouts() const { return mConnectedSpouts; }
    // Every connection to that output; a spout that leaves the level must not be fed.
    void removeConnectedSpout(const InteractiveObject* output);
    // One never-ending particle of that type, or an empty queue.
    void setInfiniteParticles(int fluidType, bool infinite);

    SpoutType getSpoutType() const { return mSpoutType; }
    // A touch spout is switched on by the player's touch only.
    void setSpoutType(SpoutType type);
    void setParticleQueueThreshold(int threshold) { mParticleQueueThreshold = threshold; }
    void setParticlesCreatedPerSecond(int perSecond) { mParticlesPerSecond = perSecond; }
    // Radians.
    void setExpulsionAngle(float angle) { mExpulsionAngle = angle; }
    void setExpulsionAngleVariation(float variation) { mExpulsionAngleVariation = variation; }
    void setOffsetToMouth(const Vorlane::Vector2& offset) { mOffsetToMouth = offset; }
    void setOffsetToBlock(const Vorlane::Vector2& offset) { mOffsetToBlock = offset; }
    void setOffsetVariation(float variation) { mOffsetVariation = variation; }
    void setSprinklerWidth(float width);
    void setSprinklerSteps(int steps);
    void setParticleSpeed(float speed) { mParticleSpeed = speed; }
    void setFluidConverter(FluidConverter* converter) { mFluidConverter = converter; }
    void setRodurBalloon(RodurBalloon* balloon) { mRodurBalloon = balloon; }
    void setStateChangeCallback(const Vorlane::CallbackPtr& callback) { mStateChangeCallback = callback; }
    void setGameStateCallback(const Vorlane::CallbackPtr& callback) { mGameStateCallback = callback; }
    const Vorlane::CallbackPtr& getGameStateCallback() const { return mGameStateCallback; }

    FluidConverter* getFluidConverter() const { return mFluidConverter; }
    RodurBalloon* getRodurBalloon() const { return mRodurBalloon; }
    bool isInfinite() const { return mInfinite; }
    bool isGoal() const { return mGoal; }
    bool isBlocked() const { return mBlocked; }
    bool isMysterious() const { return mMysterious; }
    std::string getGameStatePreset() const { return mGoalPreset; }
    // The world clears the ground at the mouth once the spout has loaded.
    bool shouldCutHole() const { return mCutHole; }
    int getQueueSize() const { return static_cast<int>(mParticleQueue.size()); }
    const std::deque<QueuedParticle>& getParticleQueue() const { return mParticleQueue; }
    // The fluid type of the first queued particle; -1 when the queue is empty.
    int nextFluidInQueue() const { return mParticleQueue.empty() ? -1 : mParticleQueue.front().fluidType; }
    // The front of the queue of a touch spout; -1 for other kinds or an empty queue.
    int getTouchSpoutFluidType() const;
    // The front of the queue of an infinite open spout; -1 otherwise.
    int getInfiniteSpoutFluidType() const;
    // It has a converter and has poured since.
    bool hasConvertedLiquid() const;
    // Its converter makes water, which a balloon takes.
    bool canConvertToRodur() const;
    const Vorlane::RingBuffer<ParticleDescription>& getRecentParticles() const { return mRecentParticles; }

    void reveal() { mRevealed = true; }
    float getRevealAlpha() const { return mRevealAlpha; }

    // The mouth in the world, moved `distance` further along the mouth offset.
    Vorlane::Vector2 getWorldMouthPosition(float distance) const;
    // The same for the point tested for blocking ground.
    Vorlane::Vector2 getWorldBlockPosition(float distance) const;

protected:
    // Applies the first timer phase to every kind but touch spouts.
    void _initFinished() override;

    // Hands one particle to an eligible output chosen at random by weight, skipping outputs
    // that refuse; 0 taken, 1 held as a candidate, 2 nobody took it.
    int _addParticleToRandomSpout(const ParticleDescription& particle, const std::vector<SpoutConnection>& connections,
                                  int fluidTypeOverride, float drynessOverride);
    void _sendStateChange(int reason, const Vorlane::Vector2& position, int fluidType);
    // The sprite at `index` of the front list, or null when there is none.
    Vorlane::Sprite* _frontSprite(int index) const;

    Vorlane::Vector2 mOffsetToMouth;
    Vorlane::Vector2 mOffsetToBlock;
    // Newest first.
    Vorlane::RingBuffer<ParticleDescription> mRecentParticles;
    float mOffsetVariation;
    SpoutType mSpoutType;
    // Not owned; null for Y-junctions.
    Fluids* mFluids;
    float mExpulsionAngle;
    float mExpulsionAngleVariation;
    float mParticleSpeed;
    // Below 0: each queued particle keeps its own dryness.
    float mParticleDryness;
    float mSprinklerWidth;
    int mSprinklerSteps;
    int mSprinklerStep;
    bool mLegacySprinkler;
    bool mBlockable;
    bool mBlocked;
    std::deque<QueuedParticle> mParticleQueue;
    // -1: no limit and no candidates.
    int mParticleQueueThreshold;
    std::vector<ParticleDescription> mCandidateParticles;
    // Fluid type (-1 keeps the particle's) and dryness, one per candidate.
    std::vector<std::pair<int, float>> mCandidateOverrides;
    float mNotifyCooldown;
    int mParticlesPerSecond;
    float mEmitAccumulator;
    Vorlane::CallbackPtr mStateChangeCallback;
    Vorlane::CallbackPtr mGameStateCallback;
    std::vector<SpoutConnection> mConnectedSpouts;
    int mValveIndex;
    // Not owned.
    FluidConverter* mFluidConverter;
    RodurBalloon* mRodurBalloon;
    float mSoundTimer;
    bool mInfinite;
    bool mCutHole;
    bool mGoal;
    std::string mGoalPreset;
    bool mMysterious;
    int mMysteryCount;
    float mMysteryTimer;
    bool mRevealed;
    float mRevealAlpha;

private:
    void _updateBlocked();
    void _pour(float dt);
    // False when the fluid system had no free particle.
    bool _pourFront(float dt);
    float _sprinklerOffset();
    bool _sprinklerUsable() const;
    // The particle poured last is pressed in among others: no room for the next.
    bool _mouthIsPacked() const;
    void _reportUnusableSprinkler() const;
    // Moves the last poured particles out of the way of a new one at p.
    void _spaceFromRecent(const Vorlane::Vector2& p);
    void _turnValve(float dt);
    void _fadeIn(float dt);
    void _offerToMystery();
    float _currentDryness(const ParticleDescription& particle) const;
};

}  // namespace Cascadoria
