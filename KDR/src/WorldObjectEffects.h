#pragma once

// Small helpers that the world's object-event handlers share to add effect particles.

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/Vector2.h"

#include <cstdlib>

namespace Cascadoria {
namespace ObjectEffects {

// One effect particle of mass 1 unless given; -1 when the set is missing or full.
inline int add(Vorlane::ParticleSet* set, const Vorlane::Vector2& position, const Vorlane::Vector2& previous,
               float angle, const Vorlane::Vector2& size, float life, float spin, int image, float mass = 1.0f) {
    if (!set) {
        return -1;
    }
    const Vorlane::Vector2 zero(0.0f, 0.0f);
    int index = -1;
    set->addParticle(mass, position, previous, angle, size, zero, zero, life, spin, image, index);
    return index;
}

// Gravity off, shrinking to nothing, no fade, at its full size from the apex on.
inline void starFinish(Vorlane::ParticleSet* set, int index, float apex) {
    if (!set || index < 0) {
        return;
    }
    set->setParticleUseGravity(index, false);
    set->setParticleEndSize(index, Vorlane::Vector2(0.0f, 0.0f));
    set->setParticleFadeLength(index, 0.0f);
    set->setParticleSizeApex(index, apex);
}

// degToRad(rand() % range + base), negated when the next rand() is even.
inline float randomSpin(int range, int base) {
    float spin = Vorlane::degToRad(static_cast<float>(std::rand() % range + base));
    if (std::rand() % 2 == 0) {
        spin = -spin;
    }
    return spin;
}

}  // namespace ObjectEffects
}  // namespace Cascadoria
