/*
 * Moves the decorative particles and dots along and spawns new ones around coal, icicles, bombs,
 * switches and ducks. World::update calls most of it once per step, first advancing the particle
 * sets and then letting the emitters add to them; the wind ribbons run from postUpdate with the
 * frame time instead. The emitters roll std::rand() per step, so their rates follow the number of
 * steps, not elapsed time. The particle sets may be missing, and the code checks for that before
 * using them.
 */
#include "World.h"

#include "Interactive/Bomb.h"
#include "Interactive/IcyHot.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Math/Curve.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const Vector2 kGravityForce(0.0f, -10.0f);
const Vector2 kZero(0.0f, 0.0f);

const float kAlgaeGrowTime = 0.5f;
const float kAlgaeSwayAmplitude = 0.75f;
const float kCoalGlowTop = 2.5f;
// Slightly below the top, so that a dot which has just turned is already under the limit when it
// starts to fall.
const float kCoalGlowTurn = 2.49f;

// Distance between the previous and the current position at the start, so it acts as travel per
// particle step.
const float kCollectibleBurstSpeed = 0.8f;
const int kCollectibleBurstCount = 10;

bool randIsEven() { return std::rand() % 2 == 0; }

// Degrees from rand(), with a random sign, as radians.
float randomSpin(int base, int range) {
    // The range is exclusive: a base of 90 and a range of 90 give 90 to 179 degrees before the
    // sign is chosen.
    const float degrees = static_cast<float>(base + std::rand() % range);
    return randIsEven() ? -degToRad(degrees) : degToRad(degrees);
}

float randomAngle() { return static_cast<float>(std::rand() % 360); }

// Gives a pull of gravity to every live particle that uses it.
void addGravity(ParticleSet& set, const Vector2& force) {
    for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
        Particle& particle = set.getParticle(i);
        if (particle.alive && particle.useGravity) {
            particle.force += force;
        }
    }
}

// One effect particle of mass 1 without a starting force; -1 when the set refused it.
int addEffect(ParticleSet* set, const Vector2& position, const Vector2& previous, float angle, const Vector2& size,
              float life, float spin, int image) {
    // Stays -1 when there is no set either, so a caller that tests the index for 0 or more may
    // then use the set without a null check.
    int index = -1;
    if (set) {
        set->addParticle(1.0f, position, previous, angle, size, kZero, kZero, life, spin, image, index);
    }
    return index;
}

// The ribbons' sway: a small sine of the remaining life.
float sineWiggle(float life) {
    // Both branches together give 0.035 times the sine: a sine of -0.5 yields -0.0175 radians. One
    // full sway takes about 0.42 units of life.
    const float s = std::sin(15.0f * life);
    return s >= 0.0f ? lerp(0.0f, 0.035f, s) : lerp(0.0f, -0.035f, -s);
}

// Trails move back one place; halfLifeCurl makes a ribbon curl away after half its life.
void updateRibbons(RibbonParticleSet<10>& ribbons, float frameTime, bool halfLifeCurl) {
    ribbons.updateParticles(frameTime);
    if (ribbons.getNumLiveParticles() == 0) {
        return;
    }
    for (int i = 0; i <= ribbons.getHighestLiveIndex(); ++i) {
        RibbonParticle<10>& ribbon = ribbons.getParticle(i);
        if (!ribbon.alive) {
            continue;
        }
        // Runs from the tail forwards so that each place is copied before it is overwritten. A
        // trail A, B, C becomes A, A, B and then, with the new position P, P, A, B. Going the
        // other way would fill the trail with A.
        for (int k = ribbon.getNumOldFramePositions() - 1; k > 0; --k) {
            ribbon.trail[k] = ribbon.trail[k - 1];
        }
        ribbon.trail[0] = ribbon.position;

        // A reference into the ribbon, because the curl below builds on the angle left by the
        // frame before.
        float& wiggle = ribbon.turnAngle;
        const float half = ribbon.totalLife * 0.5f;
        if (!halfLifeCurl || ribbon.life > half) {
            wiggle = sineWiggle(ribbon.life);
        } else {
            // True only in the frame in which the remaining life crosses the half. With a half of
            // 1 and frames of 0.1, a life of 0.95 passes (1.05) and the next, 0.85, does not. The
            // curl is thus picked once and then kept.
            if (ribbon.life + frameTime > half) {
                wiggle = randomRange(0.15f, 0.225f);
                // Mode 0 curls one way, mode 1 goes straight on, since zero stays zero when
                // multiplied, and other modes curl the other way.
                if (ribbon.turnMode == 0) {
                    wiggle = -wiggle;
                } else if (ribbon.turnMode == 1) {
                    wiggle = 0.0f;
                }
            }
            // Grows per frame, not per second: 0.2 becomes 0.235, then about 0.276, which tightens
            // the curl into a spiral.
            wiggle *= 1.175f;
        }
        // Turns the last step by the angle and rebuilds the old position from it, so the next
        // update heads in the new direction at unchanged speed.
        ribbon.oldPosition = ribbon.position - VectorTools::rotateVector(ribbon.position - ribbon.oldPosition, wiggle);
    }
}

}  // namespace

// Only the first set curls away in its second half of life; the second sways to the end.
void World::_updateWindRibbons(float frameTime) {
    if (mFanRibbons) {
        updateRibbons(*mFanRibbons, frameTime, true);
    }
    if (mFanRibbons2) {
        updateRibbons(*mFanRibbons2, frameTime, false);
    }
}

void World::_updateEffectParticleSets(float stepTime) {
    if (mEffectParticles) {
        // Time and gravity are both divided by the stretch: at 2, particles get half the step and
        // a pull of -5. The stretch must not be zero. The other sets ignore it.
        mEffectParticles->updateParticles(stepTime / mTimeStretch);
        // Added after the update, so the pull takes effect in the following step.
        addGravity(*mEffectParticles, kGravityForce / mTimeStretch);
    }
    for (ParticleSet* set : {mSecondaryParticles.get(), mCaveParticles.get()}) {
        if (set) {
            set->updateParticles(stepTime);
            addGravity(*set, kGravityForce);
        }
    }
    if (mGlowParticles) {
        mGlowParticles->updateParticles(stepTime);
    }
}

void World::_updateAlgaeDots(float stepTime) {
    for (auto& entry : mAlgaeDots) {
        AlgaeDot& dot = entry.second;
        // The age has two meanings: elapsed time while the dot grows, and afterwards the phase of
        // the sway. Code that reads or resets it has to know which stage the dot is in.
        if (dot.age < kAlgaeGrowTime) {
            dot.age += stepTime;
            if (mAlgaeGrowCurve) {
                dot.size = dot.baseSize * mAlgaeGrowCurve->evaluate(lerp(0.0f, 1.0f, dot.age / kAlgaeGrowTime));
            }
            continue;
        }
        // The sway speed is a phase per step, whatever the step's length.
        dot.age += dot.swaySpeed;
        if (mAlgaeRockCurve) {
            dot.angle = dot.baseAngle + std::sin(dot.age) * kAlgaeSwayAmplitude;
        }
    }
}

void World::_updateCoalDots(float stepTime) {
    for (auto& entry : mCoalDots) {
        CoalDot& dot = entry.second;
        // Rolled per dot and step, so a dot sheds an ember about once in 400 steps.
        if (std::rand() % 400 == 0) {
            const Vector2 drift(randomRange(-0.015f, 0.015f), -0.025f);
            const float angle = randomAngle();
            const float s = randomRange(0.5f, 0.75f);
            const float life = randomRange(3.0f, 4.0f);
            const float spin = randomSpin(90, 90);
            const int image = randomRange(44, 45);
            const int ember = addEffect(mEffectParticles.get(), dot.position, dot.position + drift, angle,
                                        Vector2(s, s), life, spin, image);
            if (ember >= 0) {
                mEffectParticles->setParticleUseGravity(ember, false);
            }
            // The glow starts at 15 times the ember's size, shrinks to 6 times, and ends 0.25
            // earlier than the ember so that it does not outlast it.
            const int glow = addEffect(mGlowParticles.get(), dot.position, dot.position + drift, randomAngle(),
                                       Vector2(s, s) * 15.0f, life - 0.25f, 0.0f, 0);
            if (glow >= 0) {
                mGlowParticles->setParticleEndSize(glow, Vector2(s, s) * 6.0f);
            }
        }

        if (dot.rising) {
            dot.glowPhase += stepTime;
            if (dot.glowPhase >= kCoalGlowTop) {
                dot.glowPhase = kCoalGlowTurn;
                dot.rising = false;
            }
        } else {
            dot.glowPhase -= stepTime;
            if (dot.glowPhase <= 0.0f) {
                dot.glowPhase = 0.0f;
                dot.rising = true;
            }
        }

        // With no colours the dot keeps its own, with one it takes that. Both cases must leave
        // before the division by colours - 1 and the unsigned colours - 2 below.
        const size_t colours = mCoalColors.size();
        if (colours == 1) {
            dot.color = mCoalColors[0];
        }
        if (colours < 2) {
            continue;
        }
        const float segment = kCoalGlowTop / static_cast<float>(colours - 1);
        // Picks the pair of colours to blend. With three colours a segment is 1.25; a phase of 2.0
        // gives pair 1, a rest of 0.75 and a blend of 0.6 from colour 1 to colour 2. The cap keeps
        // i + 1 inside the list.
        const size_t i = std::min(static_cast<size_t>(dot.glowPhase / segment), colours - 2);
        float f = dot.glowPhase;
        while (f > segment) {
            f -= segment;
        }
        dot.color = mCoalColors[i].lerp(mCoalColors[i + 1], f / segment);
    }
}

void World::_updateCollectibleBurst() {
    if (mCollectibleBurstDelay <= 0 || !mEffectParticles) {
        return;
    }
    // Counts calls, not time: a delay of 3 fires on the third call. The -1 set afterwards means
    // idle, and the count stands still while there is no effect set.
    if (--mCollectibleBurstDelay != 0) {
        return;
    }
    mCollectibleBurstDelay = -1;
    for (int k = 0; k < kCollectibleBurstCount; ++k) {
        // Ten directions 36 degrees apart close a full circle; subtracting the motion from the
        // position makes each particle fly outwards.
        const Vector2 motion = VectorTools::rotateVector(Vector2(kCollectibleBurstSpeed, 0.0f),
                                                         degToRad(36.0f * static_cast<float>(k)));
        addEffect(mEffectParticles.get(), mCollectibleBurstPos, mCollectibleBurstPos - motion, 180.0f,
                  Vector2(2.5f, 2.5f), 0.6f, 0.0f, 30);
    }
}

void World::_addIcyHotEffects() {
    for (IcyHot* icicle : mIcyHots) {
        const Vector2& pos = icicle->getWorldPosition();
        const Vector2 w = icicle->getSpriteWorldSizeAt(0);
        if (mEffectParticles && std::rand() % 50 == 0) {
            // The random factors are shares of the sprite's size, so the spread follows the size
            // of the icicle.
            const Vector2 p = pos + w * Vector2(randomRange(-0.45f, 0.45f), randomRange(-0.35f, 0.25f));
            const float s = randomRange(0.5f, 0.75f);
            const float life = randomRange(6.0f, 8.0f);
            // The previous position lies just above, so the flake sinks slowly; gravity is
            // switched off below to keep it that slow.
            const int flake = addEffect(mEffectParticles.get(), p, p + Vector2(0.0f, 0.01f), 0.0f, Vector2(s, s),
                                        life, 0.0f, 50);
            if (flake >= 0) {
                mEffectParticles->setParticleUseGravity(flake, false);
            }
        }
        if (!mSecondaryParticles) {
            continue;
        }
        if (std::rand() % 300 == 0) {
            const Vector2 p = pos + w * Vector2(randomRange(-0.35f, 0.35f), randomRange(-0.35f, 0.15f));
            const float angle = randomAngle();
            const float s = randomRange(2.5f, 2.75f);
            const float life = randomRange(1.0f, 1.5f);
            const float spin = randomSpin(135, 45);
            const int sparkle = addEffect(mSecondaryParticles.get(), p, p, angle, Vector2(s, s), life, spin, 51);
            if (sparkle >= 0) {
                mSecondaryParticles->setParticleUseGravity(sparkle, false);
            }
        }
        if (std::rand() % 13 == 0) {
            const Vector2 p = pos + w * Vector2(randomRange(-0.35f, 0.35f), randomRange(-0.3f, 0.1f));
            const float s = randomRange(3.0f, 4.5f);
            const float life = randomRange(8.0f, 12.0f);
            const int glow = addEffect(mSecondaryParticles.get(), p, p + Vector2(0.0f, 0.01f), 0.0f, Vector2(s, s),
                                       life, 0.0f, 49);
            if (glow >= 0) {
                mSecondaryParticles->setParticleFadeLength(glow, 3.0f * life);
                mSecondaryParticles->setParticleUseGravity(glow, false);
            }
        }
    }
}

void World::_addBombSmoke() {
    // The pointers are used unchecked, so a bomb must leave this list before it is deleted;
    // detachObject calls _forgetObject for the typed lists.
    for (Bomb* bomb : mBombs) {
        if (!mEffectParticles || std::rand() % 3 != 0) {
            continue;
        }
        const Vector2& p = bomb->getWorldPosition();
        const Vector2 drift(randomRange(-0.25f, 0.25f), -0.35f);
        const float angle = randomAngle();
        const float s = randomRange(3.0f, 4.0f);
        const float life = randomRange(0.5f, 0.6f);
        const float spin = randomSpin(90, 90);
        addEffect(mEffectParticles.get(), p, p + drift, angle, Vector2(s, s), life, spin, 25 + std::rand() % 3);
    }
}

void World::_addSwitchSparks() {
    // Every switch in the list sparks, in about one step of three, whatever its state.
    for (Switch* running : mSwitches) {
        if (!mEffectParticles || std::rand() % 3 != 0) {
            continue;
        }
        const Vector2& p = running->getWorldPosition();
        const Vector2 drift(randomRange(-0.1f, 0.1f), randomRange(-0.1f, 0.1f));
        const float angle = randomAngle();
        const float s = randomRange(0.75f, 1.25f);
        const float life = randomRange(0.75f, 1.25f);
        const float spin = randomSpin(30, 30);
        addEffect(mEffectParticles.get(), p, p + drift, angle, Vector2(s, s), life, spin, 30);
    }
}

void World::_updateSwitchPulses(float stepTime) {
    // Erasing inside the loop would invalidate the iterator in use, so finished entries are noted
    // and erased afterwards.
    std::vector<Switch*> finished;
    for (auto& entry : mSwitchPulses) {
        SwitchAnimInfo& info = entry.second;
        if (info.stepsDone > 2) {
            finished.push_back(entry.first);
            continue;
        }
        info.elapsed += stepTime;
        // Waves are due at 0, 1/3 and 2/3 of elapsed time. An entry starting from zero counts 1,
        // 2, 3 and is dropped on the next call.
        if (info.elapsed < static_cast<float>(info.stepsDone) / 3.0f) {
            continue;
        }
        // Derived from the time, not counted up, so a long step skips waves instead of catching
        // up: 0.5 at once gives 2.
        info.stepsDone = static_cast<int>(info.elapsed * 3.0f) + 1;
        _addSwitchPulse(entry.first->getWorldPosition());
        for (InteractiveObject* connected : entry.first->getConnectedObjects()) {
            if (connected->shouldPulse()) {
                _addSwitchPulse(connected->getWorldPosition());
            }
        }
    }
    for (Switch* done : finished) {
        mSwitchPulses.erase(done);
    }
}

void World::_addSwitchPulse(const Vector2& position) {
    // Ten grid cells wide, growing to thirty. mGrid is used unchecked and must exist while pulses
    // run.
    const float c = 10.0f * mGrid->getDivWidth();
    const int pulse = addEffect(mEffectParticles.get(), position, position, 0.0f, Vector2(c, c), 1.25f, 0.0f, 33);
    if (pulse >= 0) {
        mEffectParticles->setParticleUseGravity(pulse, false);
        mEffectParticles->setParticleEndSize(pulse, Vector2(c, c) * 3.0f);
    }
}

void World::_addPoisonDuckBubbles() {
    for (StarSeed* duck : mPoisonDucks) {
        if (!mEffectParticles || !mGlowParticles || std::rand() % 10 != 0) {
            continue;
        }
        const Vector2& p = duck->getWorldPosition();
        // With gravity off, this small random offset alone sets the bubble's starting motion, so
        // it may wander in any direction.
        const Vector2 drift(randomRange(-0.03f, 0.03f), randomRange(-0.04f, 0.04f));
        const float s = randomRange(0.75f, 1.25f);
        const float life = randomRange(1.5f, 2.5f);
        const int image = randomRange(52, 53);
        const int bubble = addEffect(mEffectParticles.get(), p, p + drift, 0.0f, Vector2(s, s), life, 0.0f, image);
        if (bubble >= 0) {
            mEffectParticles->setParticleUseGravity(bubble, false);
        }
    }
}

}  // namespace Cascadoria
