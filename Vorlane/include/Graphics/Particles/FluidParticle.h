#pragma once

#include "Graphics/Particles/BaseParticle.h"

namespace Vorlane {

// A particle of one fluid type. The fluid simulation owns everything after the base: it
// shifts the history once per frame and recomputes the densities every step.
struct FluidParticle : BaseParticle {
    static const int HISTORY_SIZE = 8;

    // Entry 0 is the newest; entries 4 to 7 keep the position the particle was added at.
    Vector2 positionHistory[HISTORY_SIZE];
    float density = 0.0f;
    float nearDensity = 0.0f;
    // Only its sign matters when drawing.
    float heatValue = 0.0f;
    // 0 to 1: how much of the tint colour it takes.
    float dryness = 0.0f;
    // The writers emit only the particles of the group they are asked for.
    int group = 0;
    // The neighbour-grid cell that lists the particle.
    int gridCell = 0;
};

}  // namespace Vorlane
