#pragma once

#include "Graphics/Particles/Particle.h"

namespace Vorlane {

// A particle drawn as a band along its last N positions. Its owner records the trail and
// turns its motion; the set only moves it and draws it.
template <int N>
struct RibbonParticle : Particle {
    static_assert(N >= 2, "a ribbon needs two trail points for a direction");

    int trailLength = N;
    // Entry 0 is the newest, entry N - 1 the oldest.
    Vector2 trail[N];
    // Radians the owner turns the motion by each update.
    float turnAngle = 0.0f;
    int turnMode = 1;

    int getNumOldFramePositions() const { return trailLength; }
};

}  // namespace Vorlane
