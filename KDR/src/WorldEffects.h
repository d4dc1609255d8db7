#pragma once

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/Vector2.h"

#include <cstdlib>

namespace Cascadoria {

// The world's effect particles of the ground: crumbs, chips, puffs and splashes. The order
// of the random draws is part of the behaviour, so each particle is written as one braced
// list, whose elements are evaluated from left to right.
namespace WorldEffects {

struct Debris {
    float mass;
    Vorlane::Vector2 position;
    Vorlane::Vector2 previousPosition;
    float angle;
    Vorlane::Vector2 size;
    float life;
    float spin;
    int frame;
    bool gravity;
};

// x is drawn before y.
inline Vorlane::Vector2 randomOffset(float xLow, float xHigh, float yLow, float yHigh) {
    const float x = Vorlane::randomRange(xLow, xHigh);
    const float y = Vorlane::randomRange(yLow, yHigh);
    return Vorlane::Vector2(x, y);
}

inline Vorlane::Vector2 squareSize(float low, float high) {
    const float side = Vorlane::randomRange(low, high);
    return Vorlane::Vector2(side, side);
}

inline float randomAngle() { return static_cast<float>(std::rand() % 360); }

// base + rand() % range degrees, negated when a further rand() is even.
inline float randomSpin(int base, int range) {
    float spin = Vorlane::degToRad(static_cast<float>(base + std::rand() % range));
    if (std::rand() % 2 == 0) {
        spin = -spin;
    }
    return spin;
}

// A full set refuses the particle. Callers check that the set exists before they draw the
// particle's random values.
inline void add(Vorlane::ParticleSet& set, const Debris& debris) {
    int index = -1;
    if (set.addParticle(debris.mass, debris.position, debris.previousPosition, debris.angle, debris.size,
                         Vorlane::Vector2::Zero, Vorlane::Vector2::Zero, debris.life, debris.spin, debris.frame,
                         index) &&
        !debris.gravity) {
        set.setParticleUseGravity(index, false);
    }
}

}  // namespace WorldEffects

}  // namespace Cascadoria
