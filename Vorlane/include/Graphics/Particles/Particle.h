#pragma once

#include "Graphics/Particles/BaseParticle.h"

namespace Vorlane {

// A particle of the plain and ribbon sets: a textured quad whose size and colour change
// over its life.
struct Particle : BaseParticle {
    // Added to the position, turned by the angle, when drawing.
    Vector2 drawOffset;
    Vector2 startSize = Vector2(1.0f, 1.0f);
    Vector2 endSize = Vector2(1.0f, 1.0f);
    // Degrees.
    float angle = 0.0f;
    // The life it was created with; -1 never expires.
    float totalLife = -1.0f;
    // Degrees added to the angle per update, whatever the time step.
    float omega = 0.0f;
    // Seconds at the end of its life over which the colour fades out.
    float fadeLength = 0.1f;
    // Seconds at the start over which the colour fades in; 0 means none.
    float fadeInTime = 0.0f;
    int textureIndex = 0;
    // Age at which it reaches its full size, and after which it heads for its end size.
    float apexStart = 0.0f;
    float apexEnd = 0.0f;
    // Ease-out growth and ease-in shrinking instead of linear.
    bool easeGrowth = false;
    bool easeShrink = false;
};

}  // namespace Vorlane
