/*
 * Takes fluid particles in, queues them and pours them out at a set rate, either into the fluid
 * system or straight into a hanging balloon. Fluid reaches the queue through addParticles, while
 * an active pass-through spout hands a colliding particle on to a randomly chosen connected spout.
 * Where a queue threshold is set, living particles are first gathered as candidates, and
 * pickFinalParticles has to run afterwards to draw from them and list those to remove from the
 * world. update drives the timers, the blocked test, the pouring, the valve and the fade, in that
 * order. Pours, passed particles and the mystery are reported through the state change callback.
 */
#include "Interactive/Spout.h"

#include "GameConstants.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/RodurBalloon.h"
#include "World.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// How many of the latest pours are remembered, to push them apart and to judge whether the mouth
// is packed.
const int kRecentParticleCount = 3;
const int kTouchDownSoundGroup = 90;
const int kTouchUpSoundGroup = 91;
const int kMysterySoundGroup = 290;
const int kMysterySoundIndex = 1;
// Far below any delay, so that the mystery report fires once.
const float kMysteryFired = -9999999.0f;
const float kRandDivisor = 2147483648.0f;
// Twice the density the fluid reaches resting in a pool: a mouth this packed is pressed in.
const float kPackedMouthDensity = 2.0f;

// Ignores case. Text that matches none of the names gives a pass-through spout without a message,
// and a Y junction cannot be chosen by text.
Spout::SpoutType spoutTypeFromText(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "openspout") {
        return Spout::ST_OpenSpout;
    }
    if (lower == "touchspout") {
        return Spout::ST_TouchSpout;
    }
    if (lower == "drain") {
        return Spout::ST_Drain;
    }
    return Spout::ST_PassThrough;
}

// Up to `largest` either way; two rolls, the size first and then the side.
float randomSpread(float largest) {
    // Returns before rolling, so a spout without variation uses up no random numbers.
    if (largest == 0.0f) {
        return 0.0f;
    }
    float value = largest * static_cast<float>(std::rand()) / kRandDivisor;
    if (std::rand() % 100 < 50) {
        value = -value;
    }
    return value;
}

// Both empty and solid cells leave the spout open; whatever else lies in a cell blocks it.
bool isBlockingMaterial(int material) {
    return material != CascadoriaConstants::MT_Empty && material != CascadoriaConstants::MT_Solid;
}

}  // namespace

// -1 marks an unset value in three of these fields: a negative dryness keeps the dryness that
// comes with the fluid, a queue threshold of -1 sets no limit, and a valve index of -1 turns no
// sprite.
Spout::Spout(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids, SpoutType type)
    : InteractiveObject(position, angle, scale, true, false),
      mOffsetToMouth(0.0f, 0.0f),
      mOffsetToBlock(0.0f, 0.0f),
      mRecentParticles(kRecentParticleCount),
      mOffsetVariation(0.0f),
      mSpoutType(type),
      mFluids(fluids),
      mExpulsionAngle(0.0f),
      mExpulsionAngleVariation(0.0f),
      mParticleSpeed(1.0f),
      mParticleDryness(-1.0f),
      mSprinklerWidth(0.0f),
      mSprinklerSteps(5),
      mSprinklerStep(0),
      mLegacySprinkler(false),
      mBlockable(false),
      mBlocked(false),
      mParticleQueue(),
      mParticleQueueThreshold(-1),
      mCandidateParticles(),
      mCandidateOverrides(),
      mNotifyCooldown(0.0f),
      mParticlesPerSecond(1),
      mEmitAccumulator(0.0f),
      mStateChangeCallback(),
      mGameStateCallback(),
      mConnectedSpouts(),
      mValveIndex(-1),
      mFluidConverter(nullptr),
      mRodurBalloon(nullptr),
      mSoundTimer(0.0f),
      mInfinite(false),
      mCutHole(true),
      mGoal(false),
      mGoalPreset(),
      mMysterious(false),
      mMysteryCount(0),
      mMysteryTimer(0.0f),
      mRevealed(false),
      mRevealAlpha(0.0f) {
    mInteractiveType = IT_Spout;
}

Spout::~Spout() {
    // A balloon left hanging would hold a freed spout.
    if (mRodurBalloon) {
        mRodurBalloon->forgetSpout(this);
    }
}

// Properties

void Spout::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    // Applied before the fluid further down, because setSpoutType sets mActive and addParticles
    // refuses while that is false.
    if (const Property* type = properties.getValueForKey("SpoutType")) {
        setSpoutType(spoutTypeFromText(type->asString()));
    }
    if (const Property* angle = properties.getValueForKey("ExpulsionAngle")) {
        // Given in degrees and kept in radians: 90 becomes about 1.571.
        mExpulsionAngle = angle->asFloat() * PI_OVER_ONE_EIGHTY;
    }
    if (const Property* variation = properties.getValueForKey("ExpulsionAngleVariation")) {
        mExpulsionAngleVariation = variation->asFloat() * PI_OVER_ONE_EIGHTY;
    }
    if (const Property* speed = properties.getValueForKey("ParticleSpeed")) {
        mParticleSpeed = speed->asFloat();
    }
    if (const Property* mouth = properties.getValueForKey("OffsetToMouth")) {
        mOffsetToMouth = mouth->asVector2();
    }
    if (const Property* block = properties.getValueForKey("OffsetToBlock")) {
        mOffsetToBlock = block->asVector2();
    }
    if (const Property* width = properties.getValueForKey("SprinklerWidth")) {
        mSprinklerWidth = width->asFloat();
    }
    if (const Property* steps = properties.getValueForKey("SprinklerSteps")) {
        mSprinklerSteps = steps->asInt();
    }
    if (const Property* legacy = properties.getValueForKey("LegacySprinkler")) {
        mLegacySprinkler = legacy->asInt() != 0;
    }
    if (const Property* variation = properties.getValueForKey("OffsetVariation")) {
        mOffsetVariation = variation->asFloat();
    }
    if (const Property* noCutHole = properties.getValueForKey("NoCutHole")) {
        mCutHole = noCutHole->asInt() == 0;
    }
    // Read before the fluid, which is queued with this dryness.
    if (const Property* dryness = properties.getValueForKey("ParticleDryness")) {
        mParticleDryness = dryness->asFloat();
    }
    if (const Property* fluid = properties.getValueForKey("FluidType")) {
        const int fluidType = CascadoriaConstants::stringToFluidType(fluid->asString());
        const Property* number = properties.getValueForKey("NumberParticles");
        // A missing count means the same as -1: an endless supply.
        const int count = number ? number->asInt() : -1;
        if (count == -1) {
            setInfiniteParticles(fluidType, true);
        } else {
            const float dryness = mParticleDryness >= 0.0f ? mParticleDryness : 0.0f;
            // The description is marked as not live, so the fluid goes straight into the queue
            // instead of becoming a candidate. The type is passed as the override as well, because
            // addParticles uses the given dryness only together with an override.
            addParticles(ParticleDescription(fluidType, 0, 0), count, YSP_Top, fluidType, dryness);
        }
    }
    if (const Property* threshold = properties.getValueForKey("ParticleQueueThreshold")) {
        mParticleQueueThreshold = threshold->asInt();
    }
    if (const Property* perSecond = properties.getValueForKey("ParticlesPerSecond")) {
        mParticlesPerSecond = perSecond->asInt();
    }
    if (const Property* goal = properties.getValueForKey("Goal")) {
        if (goal->asInt() != 0) {
            mGoal = true;
        }
        if (const Property* preset = properties.getValueForKey("GoalPreset")) {
            mGoalPreset = preset->asString();
            // The second character's goal shows without the first character's part.
            if (mGoalPreset == "Bartle" && mSprites.size() > 1) {
                mSprites[1].sprite->setVisible(false);
            }
        }
    }
    if (const Property* blockable = properties.getValueForKey("Blockable")) {
        mBlockable = blockable->asInt() == 1;
    }
    if (const Property* valve = properties.getValueForKey("ValveIndex")) {
        mValveIndex = valve->asInt();
    }
    if (const Property* mysterious = properties.getValueForKey("IsMysterious")) {
        mMysterious = mysterious->asInt() == 1;
    }
    // Left to the end because the answer depends on the width, the steps and the legacy flag
    // together.
    _reportUnusableSprinkler();
}

// A touch spout starts closed and answers to fingers; the other types start open and ignore them.
void Spout::setSpoutType(SpoutType type) {
    mSpoutType = type;
    mActive = type != ST_TouchSpout;
    mInteractive = type == ST_TouchSpout;
}

void Spout::setSprinklerWidth(float width) {
    mSprinklerWidth = width;
    _reportUnusableSprinkler();
}

void Spout::setSprinklerSteps(int steps) {
    mSprinklerSteps = steps;
    _reportUnusableSprinkler();
}

void Spout::_initFinished() {
    // The first timer decides the starting state. A touch spout is left out, since the finger
    // opens it.
    if (!mTimers.empty() && mSpoutType != ST_TouchSpout) {
        mActive = mTimers.front().on;
    }
    if (mValveIndex != -1 && !_frontSprite(mValveIndex)) {
        Logger::printf("KDR", Logger::ERROR, "Spout %s: valve sprite %d does not exist; no valve turns\n",
                       getName().c_str(), mValveIndex);
    }
}

// Connections and the queue

void Spout::removeConnectedSpout(const InteractiveObject* output) {
    // The pointer is compared and not followed, and every connection to that spout goes, whatever
    // its port.
    mConnectedSpouts.erase(std::remove_if(mConnectedSpouts.begin(), mConnectedSpouts.end(),
                                          [output](const SpoutConnection& connection) {
                                              return connection.spout == output;
                                          }),
                           mConnectedSpouts.end());
}

void Spout::addConnectedSpout(Spout* output, float probability, YSwitchPort port) {
    VORLANE_ASSERT(output);
    // Written as a negated comparison so that NaN is caught along with negative weights; either
    // would spoil the sum in _addParticleToRandomSpout. Weights need not add up to 1.
    if (!(probability >= 0.0f)) {
        Logger::printf("KDR", Logger::ERROR, "Spout %s: connection to %s has weight %g; it is never chosen\n",
                       getName().c_str(), output->getName().c_str(), probability);
        probability = 0.0f;
    }
    mConnectedSpouts.push_back(SpoutConnection{output, probability, port});
    // A connected touch spout pours what it is fed, so its endless supply is switched off and its
    // queue emptied. The fluid type passed here goes unused when the supply is not infinite.
    if (output->getSpoutType() == ST_TouchSpout) {
        output->setInfiniteParticles(CascadoriaConstants::FT_Rodur, false);
    }
}

// An endless supply is a single queue entry that _pour does not remove. Switching either way
// discards what was queued.
void Spout::setInfiniteParticles(int fluidType, bool infinite) {
    mInfinite = infinite;
    mParticleQueue.clear();
    if (infinite) {
        mParticleQueue.push_back(QueuedParticle{fluidType, mParticleDryness >= 0.0f ? mParticleDryness : 0.0f});
    }
}

int Spout::getTouchSpoutFluidType() const { return mSpoutType == ST_TouchSpout ? nextFluidInQueue() : -1; }

int Spout::getInfiniteSpoutFluidType() const {
    return mSpoutType == ST_OpenSpout && mInfinite ? nextFluidInQueue() : -1;
}

// The recent list is filled by pours into the world, so fluid taken by a hanging balloon does not
// count.
bool Spout::hasConvertedLiquid() const { return mFluidConverter && mRecentParticles.size() > 0; }

bool Spout::canConvertToRodur() const {
    return mFluidConverter && mFluidConverter->getFluidType() == CascadoriaConstants::FT_Rodur;
}

// Geometry

Vector2 Spout::getWorldMouthPosition(float distance) const {
    // The distance runs along the line from the spout's position through the mouth. With a mouth
    // 20 units out at scale 1, a distance of 0.4 lies 20.4 from the position and -0.7 lies 19.3
    // from it.
    const Vector2 mouth = VectorTools::rotateVector(mOffsetToMouth * getWorldScale(), getWorldAngle());
    return getWorldPosition() + mouth + mouth.normalisedCopy() * distance;
}

Vector2 Spout::getWorldBlockPosition(float distance) const {
    // The block offset is measured from the mouth, so moving the mouth moves the blocked test with
    // it.
    const Vector2 block =
        VectorTools::rotateVector((mOffsetToMouth + mOffsetToBlock) * getWorldScale(), getWorldAngle());
    return getWorldPosition() + block + block.normalisedCopy() * distance;
}

Sprite* Spout::_frontSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(mSprites.size())) {
        return nullptr;
    }
    return mSprites[static_cast<size_t>(index)].sprite;
}

// One step

void Spout::update(float dt) {
    InteractiveObject::update(dt);
    mNotifyCooldown = maxf(mNotifyCooldown - dt, 0.0f);
    // Only an open spout has its active state follow the timer; for the other types the timer
    // gates the pouring further down and leaves mActive alone.
    if (mSpoutType == ST_OpenSpout && isTimerEnabled()) {
        mActive = pollTimerOnOff();
    }
    mSoundTimer = maxf(mSoundTimer - dt, 0.0f);
    // The clock starts with the first particle offered to the mystery, and the report follows
    // MYSTERY_DELAY later.
    if (mMysteryCount > 0) {
        mMysteryTimer += dt;
        if (mMysteryTimer >= MYSTERY_DELAY) {
            if (mSpoutType != ST_YJunction) {
                _sendStateChange(SCR_MysteryFinished, Vector2(0.0f, 0.0f), 0);
            }
            mMysteryTimer = kMysteryFired;
        }
    }
    // Refreshed before the pour, so that a mouth closed in this step does not pour in it.
    if (mBlockable && (mSpoutType == ST_OpenSpout || mSpoutType == ST_TouchSpout)) {
        _updateBlocked();
    }
    // A touch spout with a finite queue pours without a finger. There the touch governs the
    // intake, since addParticles refuses while mActive is false, so fluid already let in still
    // runs out after release.
    const bool wantsToPour = mActive || (mSpoutType == ST_TouchSpout && !mInfinite);
    if (wantsToPour && !mBlocked && (!isTimerEnabled() || pollTimerOnOff())) {
        _pour(dt);
    }
    _turnValve(dt);
    _fadeIn(dt);
}

void Spout::_updateBlocked() {
    // Cleared first, so a spout without a world counts as open.
    mBlocked = false;
    if (!mWorld) {
        return;
    }
    const Vector2 p = getWorldBlockPosition(0.0f);
    const Vector2 cell = mWorld->getMaterialCellSize();
    // Probes a square of three by three material cells around the block position; the first
    // blocking cell settles it.
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const Vector2 probe = p + Vector2(static_cast<float>(i) * cell.x, static_cast<float>(j) * cell.y);
            if (isBlockingMaterial(mWorld->getMaterialForPosition(probe))) {
                mBlocked = true;
                return;
            }
        }
    }
}

// Turns the rate into whole pours and carries the fraction over. At 30 per second and steps of
// 0.05, the first step adds 1.5 and pours 1, and the next reaches 2.0 and pours 2.
void Spout::_pour(float dt) {
    mEmitAccumulator += static_cast<float>(mParticlesPerSecond) * dt;
    const int due = static_cast<int>(mEmitAccumulator);
    // Taken off before pouring, so pours that cannot happen are forfeited rather than saved up; a
    // spout that had to wait does not burst afterwards.
    mEmitAccumulator -= static_cast<float>(due);
    if (mSpoutType == ST_PassThrough) {
        return;
    }
    for (int poured = 0; poured < due && !mParticleQueue.empty(); ++poured) {
        if (!_pourFront(dt)) {
            // The entry stays at the front of the queue and is tried again when the next pour is
            // due.
            return;
        }
        if (!mInfinite) {
            mParticleQueue.pop_front();
        }
    }
}

// Pours the front entry without removing it; true tells _pour that the entry is used up.
bool Spout::_pourFront(float dt) {
    const Vector2 mouth = VectorTools::rotateVector(mOffsetToMouth * getWorldScale(), getWorldAngle());
    const QueuedParticle& front = mParticleQueue.front();
    int type = front.fluidType;
    float dryness = front.dryness;
    // The type indexes FluidDescriptions further down, so one out of range has to stop here.
    if (!mFluids || type < 0 || type >= CascadoriaConstants::FT_Size) {
        Logger::printf("KDR", Logger::ERROR, "Spout %s: cannot pour fluid type %d\n", getName().c_str(), type);
        return false;
    }
    // Converted at the moment of pouring; the queue keeps the fluid that came in.
    if (mFluidConverter) {
        type = mFluidConverter->getFluidType();
        dryness = mFluidConverter->getFluidDryness();
    }
    // A hanging balloon takes the pour whole: no particle, no spacing and no sound restart.
    if (mRodurBalloon) {
        _sendStateChange(SCR_Particle, getWorldPosition() + mouth, type);
        mRodurBalloon->addFluidParticles(static_cast<CascadoriaConstants::FluidType>(type), dryness, 1);
        return true;
    }

    // The ground keeps what is poured in; a mouth packed tight waits until the fluid has
    // room, or an endless spout in a closed pool would press it together without end.
    if (_mouthIsPacked()) {
        return false;
    }
    const float jitter = randomSpread(mExpulsionAngleVariation);
    const float baseAngle = getWorldAngle() + mExpulsionAngle;
    const Vector2 direction = VectorTools::rotateVector(Vector2(1.0f, 0.0f), baseAngle + jitter);
    // Turned by the base angle without the jitter, so the line along which pours are spread stays
    // square to the spout while their directions vary.
    const Vector2 side = VectorTools::rotateVector(Vector2(1.0f, 0.0f), baseAngle).getPerpendicular();
    float offset = randomSpread(mOffsetVariation);
    // A sprinkler replaces the random offset with its next fixed place.
    if (mSprinklerWidth != 0.0f && _sprinklerUsable()) {
        offset = _sprinklerOffset();
    }
    const Vector2 p = getWorldPosition() + mouth + side * offset;
    // Earlier pours are moved out of the way before the new particle is added at this point.
    _spaceFromRecent(p);

    // The starting speed is expressed through the previous position: at a speed of 50 and a step
    // of 0.02, it lies one unit behind.
    const Vector2 previous = p - direction * (dt * mParticleSpeed);
    // The spout's own dryness, when set, wins over the queued and the converted one.
    if (mParticleDryness >= 0.0f) {
        dryness = mParticleDryness;
    }
    const CascadoriaConstants::FluidDescription& description = CascadoriaConstants::FluidDescriptions[type];
    const int index =
        mFluids->addParticle(type, description.particleMass, p, previous, description.initialTemperature, dryness);
    // No particle was made, so the entry must stay in the queue.
    if (index == -1) {
        return false;
    }
    const bool live = mFluids->getParticlesForFluid(type)->getParticle(index).alive;
    mRecentParticles.push(ParticleDescription(type, index, live ? 1 : 0));
    if (mSpoutType != ST_YJunction) {
        _sendStateChange(SCR_Particle, getWorldPosition() + mouth, type);
    }
    // Restarted after the report, whose soundPlaying therefore speaks of earlier pours: the first
    // pour after a long enough pause reports false.
    mSoundTimer = World::getSpoutPlayLength();
    return true;
}

bool Spout::_mouthIsPacked() const {
    if (mRecentParticles.size() == 0) {
        return false;
    }
    // Judged by the latest pour alone. Once that particle is dead, the mouth counts as free.
    const ParticleDescription& newest = mRecentParticles.goBack(0);
    const FluidParticle& particle =
        mFluids->getParticlesForFluid(newest.mFluidType)->getParticle(newest.mParticleIndex);
    return particle.alive && particle.density > kPackedMouthDensity;
}

// The even spread divides by the steps less one and so needs two; the legacy spread divides by the
// steps and needs one.
bool Spout::_sprinklerUsable() const { return mSprinklerSteps >= (mLegacySprinkler ? 1 : 2); }

void Spout::_reportUnusableSprinkler() const {
    if (mSprinklerWidth != 0.0f && !_sprinklerUsable()) {
        Logger::printf("KDR", Logger::ERROR, "Spout %s: sprinkler of %d steps needs at least %d; it is off\n",
                       getName().c_str(), mSprinklerSteps, mLegacySprinkler ? 1 : 2);
    }
}

// Steps across the width from one side and starts over. A width of 10 in 5 steps gives -5, -2.5,
// 0, 2.5 and 5; the legacy spread gives -5, -3, -1, 1 and 3 and stops short of the far side.
// Callers test _sprinklerUsable first, since too few steps would mean a division by zero.
float Spout::_sprinklerOffset() {
    const int divisor = mLegacySprinkler ? mSprinklerSteps : mSprinklerSteps - 1;
    const float t = static_cast<float>(mSprinklerStep) / static_cast<float>(divisor);
    mSprinklerStep = (mSprinklerStep + 1) % mSprinklerSteps;
    return mSprinklerWidth * (t - 0.5f);
}

// Pushes recent particles away from the spawn point until a pass finds none within H_DISTANCE_SQR,
// or the passes run out.
void Spout::_spaceFromRecent(const Vector2& p) {
    for (int pass = 0; pass < NUM_LOOPS_FIND_SPAWN_POS; ++pass) {
        bool moved = false;
        for (int i = 0; i < mRecentParticles.size(); ++i) {
            const ParticleDescription& recent = mRecentParticles.goBack(i);
            FluidParticle& particle =
                mFluids->getParticlesForFluid(recent.mFluidType)->getParticle(recent.mParticleIndex);
            if (!particle.alive) {
                continue;
            }
            Vector2 v = p - particle.position;
            const float distanceSquared = v.lengthSquared();
            // A particle exactly on the point gives no direction to push in, so it is left where
            // it is.
            if (distanceSquared >= CascadoriaConstants::H_DISTANCE_SQR || distanceSquared == 0.0f) {
                continue;
            }
            const float distance = fastSqrtf(distanceSquared);
            v.fastNormalise();
            // Moves the particle by its own distance and a little more, which roughly doubles the
            // gap: 0.3 becomes 0.601, and 1.203 if it is pushed again.
            Vector2 push = v * -(distance + 0.001f);
            // The push ends at the ground rather than carrying the particle into it.
            Vector2 target = particle.position + push;
            if (mWorld && mWorld->stopMoveAtGround(recent.mFluidType, particle.position, target)) {
                push = target - particle.position;
            }
            particle.position += push;
            // Both positions shift alike, so the push changes the place and not the speed.
            particle.oldPosition += push;
            moved = true;
        }
        if (!moved) {
            return;
        }
    }
}

// Turns the valve half a turn when the spout is active and back when it is not. The turn is
// clamped at its target, so a long step cannot overshoot and make it swing.
void Spout::_turnValve(float dt) {
    Sprite* valve = _frontSprite(mValveIndex);
    if (!valve) {
        return;
    }
    const float target = mActive ? PI : 0.0f;
    float angle = valve->getLocalAngle();
    if (angle < target) {
        angle = minf(angle + VALVE_TURN_RATE * dt, target);
    } else {
        angle = maxf(angle - VALVE_TURN_RATE * dt, target);
    }
    valve->setLocalAngle(angle);
}

// Keeps a mysterious spout invisible until mRevealed is set, then brings it up over FADE_TIME. The
// colour is written in each step, even before the reveal, because an alpha of zero is what hides
// the sprites.
void Spout::_fadeIn(float dt) {
    if (!mMysterious) {
        return;
    }
    if (mRevealed) {
        mRevealAlpha = minf(mRevealAlpha + dt / FADE_TIME, 1.0f);
    }
    const Color colour = Color::White * mRevealAlpha;
    for (const std::vector<SpriteInfo>* list : {&mSprites, &mBackgroundSprites}) {
        for (const SpriteInfo& info : *list) {
            info.sprite->setColor(colour);
        }
    }
}

// Reports

void Spout::_sendStateChange(int reason, const Vector2& position, int fluidType) {
    if (!mStateChangeCallback) {
        return;
    }
    // Built on the stack for this call, so a listener has to copy what it wants to keep.
    SpoutCallbackParameters parameters;
    parameters.spout = this;
    parameters.reason = reason;
    parameters.position = position;
    parameters.fluidType = fluidType;
    parameters.mute = mMute;
    parameters.fluidConverter = mFluidConverter;
    parameters.hasVacuum = hasVacuum();
    parameters.soundPlaying = mSoundTimer > 0.0f;
    mStateChangeCallback->invoke(&parameters);
}

// Touches

void Spout::handleTouchDown(const Vector2&) {
    if (mSpoutType != ST_YJunction) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kTouchDownSoundGroup, 1.0f, 1.0f);
    }
    // Lets addParticles take fluid in, and an endless touch spout pour, for as long as the finger
    // stays down.
    mActive = true;
}

void Spout::handleTouchMoved(const Vector2&, const Vector2&) {}

void Spout::handleTouchUp(const Vector2&) {
    if (mSpoutType != ST_YJunction) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kTouchUpSoundGroup, 1.0f, 1.0f);
    }
    mActive = false;
}

// Particles that enter the spout

void Spout::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex, bool& remove) {
    remove = false;
    // The mystery comes before the type of the spout: Rodur is swallowed and counted whether or
    // not the spout is active. Other fluid goes on to the tests below.
    if (mMysterious && particle.mFluidType == CascadoriaConstants::FT_Rodur) {
        _offerToMystery();
        remove = true;
        return;
    }
    // Contact with the volume shape is left to the ordinary collision; the other shapes are where
    // fluid enters.
    if (mActive && shapeIndex != mVolumeShapeIndex) {
        if (mSpoutType == ST_Drain) {
            remove = true;
            return;
        }
        if (mSpoutType == ST_PassThrough && !mBlocked) {
            // Only an accepted particle leaves the world here. A candidate stays until the
            // receiving spout's pickFinalParticles lists it for removal. The -1 means that the
            // particle keeps its own fluid type.
            remove = _addParticleToRandomSpout(particle, mConnectedSpouts, -1, 0.0f) == AR_Accepted;
            return;
        }
    }
    _handleCollision(fluids, particle, shapeIndex);
}

void Spout::_offerToMystery() {
    // The first particle alone stops the music and plays the sound; later ones just raise the
    // count.
    if (mMysteryCount <= 0) {
        SoundManager* sounds = SoundManager::getInstancePtr();
        sounds->stopMusic();
        sounds->playSoundSpecific(kMysterySoundGroup, kMysterySoundIndex, 1.0f);
    }
    ++mMysteryCount;
}

// A particle that is not live, or whose type or index is out of range, counts as wet with a
// dryness of 0.
float Spout::_currentDryness(const ParticleDescription& particle) const {
    if (!mFluids || !particle.mIsLive || particle.mFluidType < 0 ||
        particle.mFluidType >= CascadoriaConstants::FT_Size) {
        return 0.0f;
    }
    const FluidParticleSet* set = mFluids->getParticlesForFluid(particle.mFluidType);
    if (particle.mParticleIndex < 0 || particle.mParticleIndex >= static_cast<int>(set->getNumParticles())) {
        return 0.0f;
    }
    return set->getParticle(particle.mParticleIndex).dryness;
}

// Answers in three ways: refused, accepted into the queue, or kept as a candidate. With a
// threshold set, a living particle is never queued directly, because several may arrive in one
// step for few places.
int Spout::addParticles(const ParticleDescription& particle, int count, YSwitchPort, int fluidTypeOverride,
                        float drynessOverride) {
    if (!mActive) {
        return AR_Refused;
    }
    if (mParticleQueueThreshold != -1 && particle.mIsLive) {
        // Counts queued particles and not candidates, so more candidates may gather than there is
        // room for; pickFinalParticles sorts that out.
        if (static_cast<int>(mParticleQueue.size()) >= mParticleQueueThreshold) {
            return AR_Refused;
        }
        mCandidateParticles.push_back(particle);
        // Kept parallel to mCandidateParticles: entry i of one belongs to entry i of the other, so
        // additions and removals must touch both.
        mCandidateOverrides.push_back(std::make_pair(fluidTypeOverride, drynessOverride));
        return AR_Candidate;
    }
    const int type = fluidTypeOverride != -1 ? fluidTypeOverride : particle.mFluidType;
    if (type < 0 || type >= CascadoriaConstants::FT_Size) {
        Logger::printf("KDR", Logger::ERROR, "Spout %s: refuses particles of fluid type %d\n", getName().c_str(), type);
        return AR_Refused;
    }
    int accepted = count;
    if (mGameStateCallback) {
        AddParticleCallbackParameters parameters{this, type, count};
        mGameStateCallback->invoke(&parameters);
        // The listener may change the count: zero refuses the particles, and another number
        // replaces the one offered.
        if (parameters.count == 0) {
            return AR_Refused;
        }
        accepted = parameters.count;
    }
    // Fluid fed into an endless spout ends its endless supply. The single entry that stood for it
    // is removed before the new particles are queued.
    if (mInfinite) {
        mInfinite = false;
        mParticleQueue.pop_front();
    }
    const float dryness = fluidTypeOverride != -1 ? drynessOverride : _currentDryness(particle);
    for (int i = 0; i < accepted; ++i) {
        mParticleQueue.push_back(QueuedParticle{type, dryness});
    }
    return AR_Accepted;
}

// Fills the free places of the queue from the candidates and adds those taken to the removals.
// With a threshold of 10, 7 queued and 5 candidates, up to 3 are taken; the rest stay in the
// world.
void Spout::pickFinalParticles(Fluids* fluids, std::vector<ParticleDescription>* removals) {
    if (mParticleQueueThreshold == -1) {
        return;
    }
    VORLANE_ASSERT(fluids && removals);
    int room = mParticleQueueThreshold - static_cast<int>(mParticleQueue.size());
    while (room > 0 && !mCandidateParticles.empty()) {
        // Drawn at random, so the order in which particles collided gives none of them precedence.
        const size_t i = static_cast<size_t>(std::rand() % static_cast<int>(mCandidateParticles.size()));
        const ParticleDescription candidate = mCandidateParticles[i];
        const std::pair<int, float> override = mCandidateOverrides[i];
        mCandidateParticles.erase(mCandidateParticles.begin() + static_cast<std::ptrdiff_t>(i));
        mCandidateOverrides.erase(mCandidateOverrides.begin() + static_cast<std::ptrdiff_t>(i));
        const FluidParticle& particle =
            fluids->getParticlesForFluid(candidate.mFluidType)->getParticle(candidate.mParticleIndex);
        // A candidate whose particle has died since it was offered is passed over without using up
        // a place.
        if (particle.alive != (candidate.mIsLive != 0)) {
            continue;
        }
        // A particle offered twice in one step (through two pipes) is taken once.
        for (size_t j = mCandidateParticles.size(); j-- > 0;) {
            // Walks from the end, so an erased entry does not shift those still to be checked.
            if (mCandidateParticles[j] == candidate) {
                mCandidateParticles.erase(mCandidateParticles.begin() + static_cast<std::ptrdiff_t>(j));
                mCandidateOverrides.erase(mCandidateOverrides.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
        --room;
        // Without an override the dryness is read now from the particle itself, which is still in
        // the world.
        if (override.first != -1) {
            mParticleQueue.push_back(QueuedParticle{override.first, override.second});
        } else {
            mParticleQueue.push_back(QueuedParticle{candidate.mFluidType, particle.dryness});
        }
        removals->push_back(candidate);
    }
    // Leftovers are not carried over; a particle still at the spout has to be offered again.
    mCandidateParticles.clear();
    mCandidateOverrides.clear();
}

// Draws one output by weight, and draws again among the rest when it refuses. With weights 1 and
// 3, a roll of 2.5 passes the first sum of 1 and takes the second output at 4; should that refuse,
// the total falls to 1 and the first is left.
int Spout::_addParticleToRandomSpout(const ParticleDescription& particle,
                                     const std::vector<SpoutConnection>& connections, int fluidTypeOverride,
                                     float drynessOverride) {
    const size_t count = connections.size();
    // Refusing outputs drop out; a mask covers the usual few outputs without allocating.
    uint64_t refusedMask = 0;
    std::vector<bool> refusedMany(count > 64 ? count : 0, false);
    auto refused = [&](size_t i) {
        return count > 64 ? static_cast<bool>(refusedMany[i]) : ((refusedMask >> i) & 1u) != 0;
    };
    auto refuse = [&](size_t i) {
        if (count > 64) {
            refusedMany[i] = true;
        } else {
            refusedMask |= uint64_t(1) << i;
        }
    };

    // Ends because each turn either returns or marks one more output as refused.
    for (;;) {
        float total = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            if (!refused(i)) {
                total += connections[i].probability;
            }
        }
        const float r = randomRange(0.0f, total);
        float running = 0.0f;
        int chosen = -1;
        int lastWeighted = -1;
        for (size_t i = 0; i < count; ++i) {
            if (refused(i)) {
                continue;
            }
            running += connections[i].probability;
            // Without this test, a roll of exactly 0 would pick a leading output of weight zero.
            if (connections[i].probability == 0.0f) {
                continue;
            }
            lastWeighted = static_cast<int>(i);
            if (running >= r) {
                chosen = lastWeighted;
                break;
            }
        }
        // The top roll may land a rounding step above the summed weights.
        if (chosen == -1) {
            chosen = lastWeighted;
        }
        // Each output has refused or has no weight, so the particle stays with the caller.
        if (chosen == -1) {
            return AR_Refused;
        }
        // The converter decides the fluid as it passes through, replacing an override handed in by
        // the caller.
        if (mFluidConverter) {
            fluidTypeOverride = mFluidConverter->getFluidType();
            drynessOverride = mFluidConverter->getFluidDryness();
        }
        const SpoutConnection& connection = connections[static_cast<size_t>(chosen)];
        const int result =
            connection.spout->addParticles(particle, 1, connection.port, fluidTypeOverride, drynessOverride);
        if (result == AR_Refused) {
            refuse(static_cast<size_t>(chosen));
            continue;
        }
        const Vector2 position =
            getWorldPosition() + VectorTools::rotateVector(Vector2(0.0f, -1.0f) * getLocalScale(), getLocalAngle());
        if (result == AR_Accepted) {
            if (mSpoutType != ST_YJunction) {
                _sendStateChange(SCR_Particle, position, -1);
            }
            return AR_Accepted;
        }
        // A candidate may still be turned down and offered again step after step, so these reports
        // are spaced by a cooldown, while accepted particles are reported one by one.
        if (mSpoutType != ST_YJunction && mNotifyCooldown <= 0.0f && mStateChangeCallback) {
            mNotifyCooldown = NOTIFY_COOLDOWN;
            _sendStateChange(SCR_Particle, position, -1);
        }
        return AR_Candidate;
    }
}

}  // namespace Cascadoria
