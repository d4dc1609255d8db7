#include "World.h"
#include "WorldEffects.h"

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
const int kSteamImage = 25;
const int kMurkySteamImage = 28;
const int kSludgeSprayImage = 30;
const int kBlastImage = 32;

const float kEffectAngle = 180.0f;

Batch& batchOf(void* parameters) { return *static_cast<Batch*>(parameters); }

FluidParticle& particleOf(Fluids& fluids, const ParticleDescription& d) {
    return fluids.getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
}

bool randIsEven() { return std::rand() % 2 == 0; }

// Every live particle of every type within the radius of the centre.
template <class Visit>
void forEachParticleNear(Fluids& fluids, const Vector2& centre, float radius, Visit visit) {
    const float radiusSqr = radius * radius;
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet& set = *fluids.getParticlesForFluid(type);
        for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
            FluidParticle& particle = set.getParticle(i);
            if (particle.alive && (particle.position - centre).lengthSquared() < radiusSqr) {
                visit(ParticleDescription(type, i, 1), particle);
            }
        }
    }
}

// One reaction effect: no starting force, the particle drifts by -drift per step.
int addEffect(ParticleSet& effects, float mass, const Vector2& position, const Vector2& drift, float angle,
              float size, float life, float spin, int image) {
    const Vector2 zero(0.0f, 0.0f);
    int index = -1;
    effects.addParticle(mass, position, position + drift, angle, Vector2(size, size), zero, zero, life, spin, image,
                        index);
    return index;
}

// The recipes. Their numbers are drawn in the order drift, size, life, image, the rest.
void addMurkyBubble(ParticleSet& effects, const Vector2& p, bool sludgeOnEvenDraw) {
    const Vector2 drift(randomRange(-0.1f, 0.1f), randomRange(-0.125f, -0.025f));
    const float s = randomRange(2.0f, 3.0f);
    const float life = randomRange(0.5f, 0.6f);
    const int image = sludgeOnEvenDraw && randIsEven() ? kSludgeBubbleImage : kMurkyBubbleImage;
    addEffect(effects, 1.0f, p, drift, kEffectAngle, s, life, 0.0f, image);
}

// Murky steam and the sludge spray share their numbers.
void addPuff(ParticleSet& effects, const Vector2& p, int image) {
    const Vector2 drift(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
    const float s = randomRange(1.0f, 2.0f);
    const float life = randomRange(0.5f, 0.6f);
    addEffect(effects, 1.0f, p, drift, kEffectAngle, s, life, 0.0f, image);
}

void addMurkyRisingSteam(ParticleSet& effects, const Vector2& p) {
    const Vector2 drift(0.0f, randomRange(-0.275f, -0.25f));
    const float s = randomRange(3.0f, 4.0f);
    const float life = randomRange(1.15f, 1.25f);
    const Vector2 at = p + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
    addEffect(effects, 1.0f, at, drift, kEffectAngle, s, life, 0.0f, kMurkySteamImage);
}

void addSludgeBubble(ParticleSet& effects, const Vector2& p, float size, float life) {
    const float dx = static_cast<float>(std::rand() % 20) * 0.01f - 0.1f;
    const float dy = static_cast<float>(std::rand() % 5 + 1) * -0.025f;
    addEffect(effects, 1.0f, p, Vector2(dx, dy), kEffectAngle, size, life, 0.0f, kSludgeBubbleImage);
}

void addOozeSteam(ParticleSet& effects, const Vector2& p) {
    const Vector2 drift(0.0f, randomRange(-0.25f, -0.15f));
    const float s = randomRange(2.0f, 4.0f);
    const float life = randomRange(0.65f, 0.75f);
    const int image = kSteamImage + std::rand() % 3;
    const Vector2 at = p + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
    const float angle = degToRad(static_cast<float>(std::rand() % 360));
    const float spin = WorldEffects::randomSpin(90, 90);
    addEffect(effects, 1.0f, at, drift, angle, s, life, spin, image);
}

void addBlastSteam(ParticleSet& effects, const Vector2& p) {
    const Vector2 drift(randomRange(-0.15f, 0.15f), randomRange(-0.25f, -0.125f));
    const float s = randomRange(3.0f, 4.0f);
    const float life = randomRange(0.5f, 0.75f);
    const int image = randomRange(kSteamImage, kSteamImage + 2);
    const float spin = WorldEffects::randomSpin(90, 90);
    addEffect(effects, 1.0f, p, drift, kEffectAngle, s, life, spin, image);
}

void addFluidBlast(ParticleSet& effects, const Vector2& p) {
    const float s = static_cast<float>(randomRange(2, 6)) * 0.5f;
    const Vector2 o = Vector2(randomRange(-5.0f, 5.0f), randomRange(-5.0f, 5.0f)) * 0.5f;
    const float angle = WorldEffects::randomAngle();
    const int index = addEffect(effects, 0.1f, p + o, Vector2(0.0f, 0.0f), angle, s, 0.5f, 0.0f, kBlastImage);
    if (index < 0) {
        return;
    }
    effects.setParticleUseGravity(index, false);
    const float e = randomRange(18.0f, 20.0f) * 0.5f;
    effects.setParticleEndSize(index, Vector2(e, e));
    effects.setParticleFadeLength(index, randomRange(0.15f, 0.5f));
}

void addExplosionEffects(ParticleSet& effects, const Vector2& p) {
    for (int n = 0; n < 3; ++n) {
        addMurkyBubble(effects, p, true);
    }
    addPuff(effects, p, kMurkySteamImage);
    for (int n = 0; n < 2; ++n) {
        addBlastSteam(effects, p);
    }
    if (randIsEven()) {
        addMurkyRisingSteam(effects, p);
    }
    for (int n = 0; n < 4; ++n) {
        addFluidBlast(effects, p);
    }
}

}  // namespace

const float World::MIX_PLAY_LENGTH = 0.75f;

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
        auto* behavior = new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(reaction.kind),
                                                       -1, -1, true);
        behavior->setCollisionCallback(makeMemberCallback(this, reaction.callback));
        mFluids->addCollisionBehavior(reaction.first, reaction.second, behavior);
    }
}

void World::_ringMixSound(int fluidType) {
    if (fluidType >= 0 && static_cast<size_t>(fluidType) < mMixSoundTimes.size()) {
        mMixSoundTimes[static_cast<size_t>(fluidType)] = MIX_PLAY_LENGTH;
    }
}

void World::_fluidCollisionCallback_AtoB(void* parameters) {
    for (Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        const ParticleDescription& a = record.first;
        const ParticleDescription& b = record.second;
        // Converted or removed by an earlier record of this batch.
        if (!particleOf(*mFluids, a).alive) {
            continue;
        }
        if (b.mFluidType == FT_Contaminated) {
            mLevelHasLostRodur = true;
            _ringMixSound(FT_Contaminated);
            if (mEffectParticles) {
                for (int n = 0; n < 3; ++n) {
                    addMurkyBubble(*mEffectParticles, record.position, false);
                }
                addPuff(*mEffectParticles, record.position, kMurkySteamImage);
                if (randIsEven()) {
                    addMurkyRisingSteam(*mEffectParticles, record.position);
                }
            }
        }
        const int moved = mFluids->changeParticleToFluidType(b.mFluidType, a);
        if (mCementEnabled && moved != -1 && a.mFluidType == FT_Contaminated && b.mFluidType == FT_Mud) {
            particleOf(*mFluids, ParticleDescription(b.mFluidType, moved, 1)).group = 1;
        }
    }
}

void World::_fluidCollisionCallback_BtoA(void* parameters) {
    for (Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        std::swap(record.first, record.second);
    }
    _fluidCollisionCallback_AtoB(parameters);
}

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
        addSludgeBubble(*mEffectParticles, record.position, bubbleSize, bubbleLife);
        addPuff(*mEffectParticles, record.position, kSludgeSprayImage);
        addOozeSteam(*mEffectParticles, record.position);
    }
}

void World::_fluidCollisionCallbackContaminatedVsLava(void* parameters) {
    Batch& batch = batchOf(parameters);
    if (!batch.records.empty() && mBombCallback) {
        bool objectExploded = false;
        mBombCallback->invoke(&objectExploded);
    }
    const float radius = CONTAMINATED_VS_LAVA_BOMB_RADIUS;
    const float killRadius = radius * CONTAMINATED_VS_LAVA_BOMB_RADIUS_KILL_PERCENT;
    std::vector<int> materials = mDiggableMaterials;
    materials.insert(materials.end(), {MT_Rock, MT_RockHilight, MT_RockShadow});
    for (const Fluids::FluidCollisionRecord& record : batch.records) {
        const Vector2 p = record.position;
        _clearMaterialInCapsule(p, p, radius, materials, true, true, false);
        forEachParticleNear(*mFluids, p, killRadius, [this](const ParticleDescription& d, FluidParticle&) {
            mFluids->removeParticle(d);
        });
        if (mGameState) {
            mGameState->_notifyExplosion(p, nullptr);
        }
        _applyBombForce(p, radius, CONTAMINATED_VS_LAVA_BOMB_POWER);
        if (mEffectParticles) {
            addExplosionEffects(*mEffectParticles, p);
        }
    }
}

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
            b.dryness = lerp(b.dryness, a.dryness, k);
        } else if (b.dryness < a.dryness) {
            a.dryness = lerp(a.dryness, b.dryness, k);
        }
        if (a.group == 1) {
            b.group = 1;
        } else if (b.group == 1) {
            a.group = 1;
        }
    }
}

void World::_fluidCollisionCallbackRodurVsMud(void* parameters) {
    if (mRodurTurnsIntoMud) {
        _fluidCollisionCallbackMoisten(parameters);
        _fluidCollisionCallback_AtoB(parameters);
    } else {
        for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
            particleOf(*mFluids, record.second).dryness = 0.0f;
        }
    }
    _ringMixSound(FT_Mud);
}

void World::_fluidCollisionCallbackMoisten(void* parameters) {
    for (const Fluids::FluidCollisionRecord& record : batchOf(parameters).records) {
        particleOf(*mFluids, record.second).dryness = 0.0f;
    }
}

}  // namespace Cascadoria
