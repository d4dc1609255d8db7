/*
 * Decides what happens when two fluids touch. The setup pairs fluid types with a behaviour kind
 * and a callback; the callbacks then receive batches of collision records and convert particles,
 * wet mud, set off explosions and spawn effects. A record names its particles by type and slot
 * index, so a conversion or removal made for one record can affect a later one in the same batch.
 * Mixing sounds are only requested here, by setting timers in mMixSoundTimes, and visual effects
 * are dropped when mEffectParticles is missing.
 */
#include "World.h"

#include "Fluids.h"
#include "GameState.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"

#include <cstdlib>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

typedef Fluids::FluidCollisionCallbackParameters Batch;

const int kMurkyBubbleImage = 23;
const int kSludgeBubbleImage = 24;
// First of three neighbouring images: the users add 0 to 2 and get 25 to 27, which ends just
// before kMurkySteamImage. Moving one number means moving the others.
const int kSteamImage = 25;
const int kMurkySteamImage = 28;
const int kSludgeSprayImage = 30;
const int kBlastImage = 32;

const float kEffectAngle = 180.0f;

// The cast is unchecked, so a handler built on this must only be registered where Fluids passes
// its collision parameters.
Batch& batchOf(void* parameters) { return *static_cast<Batch*>(parameters); }

// Looks up a slot, not a lasting identity, and does not test whether the particle is alive. Once a
// particle has been converted, its old description no longer leads to it.
FluidParticle& particleOf(Fluids& fluids, const ParticleDescription& d) {
    return fluids.getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
}

bool randIsEven() { return std::rand() % 2 == 0; }

float randomSign(float value) { return randIsEven() ? -value : value; }

// Every live particle of every type within the radius of the centre.
template <class Visit>
void forEachParticleNear(Fluids& fluids, const Vector2& centre, float radius, Visit visit) {
    // Squared lengths are compared to spare a square root. The test is strict: with a radius of 2
    // the limit is 4, and a particle exactly 2 away is left out.
    const float radiusSqr = radius * radius;
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet& set = *fluids.getParticlesForFluid(type);
        // The highest live index is read again on each turn, so the visitor may remove the
        // particle it is given, as the bomb handler does.
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& particle = set.getParticle(i);
            if (particle.alive && (particle.position - centre).lengthSquared() < radiusSqr) {
                visit(ParticleDescription(type, i, 1), particle);
            }
        }
    }
}

}  // namespace

const float World::MIX_PLAY_LENGTH = 0.75f;

// Needs mFluids to exist. mRodurTurnsIntoMud is read here once to choose the kind, but again by
// the callback for each batch, so it must have its final value before this runs or the two will
// disagree.
void World::_setupFluidCollisions() {
    VORLANE_ASSERT(mFluids);
    const struct {
        int first;
        int second;
        int kind;
        void (World::*callback)(void*);
    } reactions[] = {
        {FT_Rodur, FT_Contaminated, 1, &World::_fluidCollisionCallback_AtoB},
        {FT_Rodur, FT_Lava, 0, &World::_fluidCollisionCallbackRodurVsLava},
        {FT_Contaminated, FT_Lava, 4, &World::_fluidCollisionCallbackContaminatedVsLava},
        {FT_Mud, FT_Contaminated, 2, &World::_fluidCollisionCallback_BtoA},
        {FT_Mud, FT_Lava, 0, &World::_fluidCollisionCallbackRodurVsLava},
        {FT_Mud, FT_Mud, 0, &World::_fluidCollisionCallbackMudVsMud},
        {FT_Rodur, FT_Mud, mRodurTurnsIntoMud ? 1 : 0, &World::_fluidCollisionCallbackRodurVsMud},
        {FT_Steam, FT_Mud, 0, &World::_fluidCollisionCallbackMoisten},
    };
    for (const auto& reaction : reactions) {
        // Handed to mFluids below; no pointer is kept here. The callback is bound to this world,
        // which must therefore still exist whenever mFluids reports collisions.
        auto* behavior = new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(reaction.kind),
                                                       -1, -1, true);
        behavior->setCollisionCallback(makeMemberCallback(this, reaction.callback));
        mFluids->addCollisionBehavior(reaction.first, reaction.second, behavior);
    }
}

// Sets the timer back to the full length instead of adding to it, so many hits in one step count
// as one. Types outside the table, negative ones included, are ignored.
void World::_ringMixSound(int fluidType) {
    if (fluidType >= 0 && static_cast<size_t>(fluidType) < mMixSoundTimes.size()) {
        mMixSoundTimes[static_cast<size_t>(fluidType)] = MIX_PLAY_LENGTH;
    }
}

bool World::_addEffect(float mass, const Vector2& position, const Vector2& previous, float angle, float size,
                       float life, float spin, int image, int& index) {
    // Set before the early return, so a caller without an effect set reads -1 and not an
    // uninitialised value.
    index = -1;
    if (!mEffectParticles) {
        return false;
    }
    const Vector2 zero(0.0f, 0.0f);
    return mEffectParticles->addParticle(mass, position, previous, angle, Vector2(size, size), zero, zero, life,
                                         spin, image, index);
}

// Turns the first particle of each record into the second one's fluid type. BtoA and RodurVsMud
// reuse it, so a change here also affects contaminated fluid turning to mud and rodur turning to
// mud.
void World::_fluidCollisionCallback_AtoB(void* parameters) {
    for (Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        const ParticleDescription& a = record.first;
        // Only the type of the second particle is used, which is why the check below looks at the
        // first alone.
        const ParticleDescription& b = record.second;
        // Converted or removed by an earlier record of this batch.
        if (!particleOf(*mFluids, a).alive) {
            continue;
        }
        if (b.mFluidType == FT_Contaminated) {
            mLevelHasLostRodur = true;
            _ringMixSound(FT_Contaminated);
            if (mEffectParticles) {
                const Vector2& p = record.position;
                int index;
                for (int n = 0; n < 3; ++n) {
                    // An offset for the previous position, not a velocity. Its y is negative, so
                    // the particle seems to come from below and starts out upwards.
                    const Vector2 d(randomRange(-0.1f, 0.1f), randomRange(-0.125f, -0.025f));
                    const float s = randomRange(2.0f, 3.0f);
                    const float life = randomRange(0.5f, 0.6f);
                    _addEffect(1.0f, p, p + d, kEffectAngle, s, life, 0.0f, kMurkyBubbleImage, index);
                }
                const Vector2 d(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
                const float s = randomRange(1.0f, 2.0f);
                const float life = randomRange(0.5f, 0.6f);
                _addEffect(1.0f, p, p + d, kEffectAngle, s, life, 0.0f, kMurkySteamImage, index);
                if (randIsEven()) {
                    const Vector2 rise(0.0f, randomRange(-0.275f, -0.25f));
                    const float riseSize = randomRange(3.0f, 4.0f);
                    const float riseLife = randomRange(1.15f, 1.25f);
                    const Vector2 at = p + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
                    _addEffect(1.0f, at, at + rise, kEffectAngle, riseSize, riseLife, 0.0f, kMurkySteamImage, index);
                }
            }
        }
        // The particle moves to another fluid's set and gets a new index there, or -1 on failure.
        // From here on it must be reached through that index, not through the record.
        const int moved = mFluids->changeParticleToFluidType(b.mFluidType, a);
        // Only contaminated fluid that became mud starts out in group 1; MudVsMud then passes the
        // group on by contact.
        if (mCementEnabled && moved != -1 && a.mFluidType == FT_Contaminated && b.mFluidType == FT_Mud) {
            particleOf(*mFluids, ParticleDescription(b.mFluidType, moved, 1)).group = 1;
        }
    }
}

// Swaps the two sides in the batch itself, so whoever reads these records afterwards sees them
// reversed.
void World::_fluidCollisionCallback_BtoA(void* parameters) {
    for (Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        std::swap(record.first, record.second);
    }
    _fluidCollisionCallback_AtoB(parameters);
}

// Serves mud against lava as well, so mud touching lava also marks the level as having lost rodur.
// It converts and removes nothing itself.
void World::_fluidCollisionCallbackRodurVsLava(void* parameters) {
    for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        if (record.second.mFluidType != FT_Lava) {
            continue;
        }
        mLevelHasLostRodur = true;
        _ringMixSound(FT_Lava);
        // Drawn whether or not there is a set to take the particles; the drift goes unused,
        // the sludge bubble draws its own.
        randomRange(-0.1f, 0.1f);
        randomRange(-0.125f, -0.025f);
        const float bubbleSize = randomRange(1.0f, 3.0f);
        const float bubbleLife = randomRange(0.5f, 0.6f);
        if (!mEffectParticles) {
            continue;
        }
        const Vector2& p = record.position;
        int index;
        const float dx = static_cast<float>(std::rand() % 20) * 0.01f - 0.1f;
        const float dy = static_cast<float>(std::rand() % 5 + 1) * -0.025f;
        _addEffect(1.0f, p, p + Vector2(dx, dy), kEffectAngle, bubbleSize, bubbleLife, 0.0f, kSludgeBubbleImage,
                   index);

        const Vector2 spray(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
        const float spraySize = randomRange(1.0f, 2.0f);
        const float sprayLife = randomRange(0.5f, 0.6f);
        _addEffect(1.0f, p, p + spray, kEffectAngle, spraySize, sprayLife, 0.0f, kSludgeSprayImage, index);

        const Vector2 rise(0.0f, randomRange(-0.25f, -0.15f));
        const float steamSize = randomRange(2.0f, 4.0f);
        const float steamLife = randomRange(0.65f, 0.75f);
        const int image = kSteamImage + std::rand() % 3;
        const Vector2 at = p + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
        const float angle = degToRad(static_cast<float>(std::rand() % 360));
        const float spin = randomSign(degToRad(static_cast<float>(std::rand() % 90 + 90)));
        _addEffect(1.0f, at, at + rise, angle, steamSize, steamLife, spin, image, index);
    }
}

// Each record is a blast of its own, so two records close together dig, push and notify twice.
void World::_fluidCollisionCallbackContaminatedVsLava(void* parameters) {
    Batch& batch = batchOf(parameters);
    // Invoked once per batch, before the first blast, however many records follow.
    if (!batch.records.empty() && mBombCallback) {
        bool objectExploded = false;
        mBombCallback->invoke(&objectExploded);
    }
    const float radius = CONTAMINATED_VS_LAVA_BOMB_RADIUS;
    const float killRadius = radius * CONTAMINATED_VS_LAVA_BOMB_RADIUS_KILL_PERCENT;
    // A copy, so that rock gives way to this blast without becoming diggable elsewhere.
    std::vector<int> materials = mDiggableMaterials;
    materials.insert(materials.end(), {MT_Rock, MT_RockHilight, MT_RockShadow});
    for (const Fluids::FluidCollisionRecord& record : batch.records) {
        const Vector2 p = record.position;
        // Both ends of the capsule are the same point, which makes the cleared area a circle.
        _clearMaterialInCapsule(p, p, radius, materials, true, true, false);
        // Removal comes before the push, so the force below only reaches particles between the
        // kill radius and the full radius.
        forEachParticleNear(*mFluids, p, killRadius, [this](const ParticleDescription& d, FluidParticle&) {
            mFluids->removeParticle(d);
        });
        if (mGameState) {
            mGameState->_notifyExplosion(p, nullptr);
        }
        _applyBombForce(p, radius, CONTAMINATED_VS_LAVA_BOMB_POWER);
        if (mEffectParticles) {
            _addExplosionEffects(p);
        }
    }
}

void World::_addExplosionEffects(const Vector2& p) {
    int index;
    for (int n = 0; n < 3; ++n) {
        const Vector2 d(randomRange(-0.1f, 0.1f), randomRange(-0.125f, -0.025f));
        const float s = randomRange(2.0f, 3.0f);
        const float life = randomRange(0.5f, 0.6f);
        const int image = randIsEven() ? kSludgeBubbleImage : kMurkyBubbleImage;
        _addEffect(1.0f, p, p + d, kEffectAngle, s, life, 0.0f, image, index);
    }
    {
        const Vector2 d(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
        const float s = randomRange(1.0f, 2.0f);
        const float life = randomRange(0.5f, 0.6f);
        _addEffect(1.0f, p, p + d, kEffectAngle, s, life, 0.0f, kMurkySteamImage, index);
    }
    for (int n = 0; n < 2; ++n) {
        const Vector2 d(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
        const float s = randomRange(3.0f, 4.0f);
        const float life = randomRange(0.5f, 0.75f);
        const int image = randomRange(kSteamImage, kSteamImage + 2);
        const float spin = randomSign(degToRad(static_cast<float>(std::rand() % 90 + 90)));
        _addEffect(1.0f, p, p + d, kEffectAngle, s, life, spin, image, index);
    }
    if (randIsEven()) {
        const Vector2 rise(0.0f, randomRange(-0.275f, -0.25f));
        const float s = randomRange(3.0f, 4.0f);
        const float life = randomRange(1.15f, 1.25f);
        const Vector2 at = p + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
        _addEffect(1.0f, at, at + rise, kEffectAngle, s, life, 0.0f, kMurkySteamImage, index);
    }
    // Blast sprites start at rest, since position and previous position are equal, up to 2.5 off
    // centre on each axis. They grow from a size of at most 3 to between 9 and 10.
    for (int n = 0; n < 4; ++n) {
        const float s = static_cast<float>(randomRange(2, 6)) * 0.5f;
        const Vector2 o = Vector2(randomRange(-5.0f, 5.0f), randomRange(-5.0f, 5.0f)) * 0.5f;
        const float angle = static_cast<float>(std::rand() % 360);
        // Success also proves that mEffectParticles exists and index is valid, which the setters
        // below rely on.
        if (!_addEffect(0.1f, p + o, p + o, angle, s, 0.5f, 0.0f, kBlastImage, index)) {
            continue;
        }
        mEffectParticles->setParticleUseGravity(index, false);
        const float e = randomRange(18.0f, 20.0f) * 0.5f;
        mEffectParticles->setParticleEndSize(index, Vector2(e, e));
        mEffectParticles->setParticleFadeLength(index, randomRange(0.15f, 0.5f));
    }
}

// The push has the same strength at any distance inside the radius, because the direction is
// normalised first. It is added to the present force, so overlapping blasts add up.
void World::_applyBombForce(const Vector2& centre, float radius, float force) {
    if (!mFluids) {
        return;
    }
    forEachParticleNear(*mFluids, centre, radius, [&](const ParticleDescription&, FluidParticle& particle) {
        particle.force += (particle.position - centre).normalisedCopy() * force;
    });
}

void World::_fluidCollisionCallbackMudVsMud(void* parameters) {
    for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        FluidParticle& a = particleOf(*mFluids, record.first);
        FluidParticle& b = particleOf(*mFluids, record.second);
        const float k = FluidDescriptions[record.first.mFluidType].moistureSpreadRate;
        // The wetter particle never dries.
        if (a.dryness < b.dryness) {
            // Moves the drier particle towards the wetter by the share k: with drynesses 0.2 and
            // 0.8 and a k of 0.5, the 0.8 becomes 0.5.
            b.dryness = lerp(b.dryness, a.dryness, k);
        } else if (b.dryness < a.dryness) {
            a.dryness = lerp(a.dryness, b.dryness, k);
        }
        // Group 1 spreads both ways and is not taken back here, so one marked particle can mark a
        // whole connected pool over time.
        if (a.group == 1) {
            b.group = 1;
        } else if (b.group == 1) {
            a.group = 1;
        }
    }
}

// With the flag set, the mud is wetted and the rodur converted; otherwise the rodur stays and only
// the mud's dryness is reset.
void World::_fluidCollisionCallbackRodurVsMud(void* parameters) {
    if (mRodurTurnsIntoMud) {
        _fluidCollisionCallbackMoisten(parameters);
        _fluidCollisionCallback_AtoB(parameters);
    } else {
        for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
            particleOf(*mFluids, record.second).dryness = 0.0f;
        }
    }
    // Needed here because AtoB rings only for contaminated fluid. It runs once per batch, after
    // both branches.
    _ringMixSound(FT_Mud);
}

// Wets the second particle, so mud must stand second in the table rows that lead here, as it does
// for steam and rodur.
void World::_fluidCollisionCallbackMoisten(void* parameters) {
    for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        particleOf(*mFluids, record.second).dryness = 0.0f;
    }
}

}  // namespace Cascadoria
