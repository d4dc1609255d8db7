#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// What every particle kind carries: position-Verlet state and a life in seconds.
// Motion is position minus old position; velocity is only a record of it.
struct BaseParticle {
    Vector2 position;
    Vector2 oldPosition;
    Vector2 velocity;
    // Owners add to it between updates; the update turns it into an acceleration and clears it.
    Vector2 force;
    Vector2 size = Vector2(1.0f, 1.0f);
    float mass = 0.0f;
    // 0 when the mass is 0, so that forces leave such a particle alone.
    float inverseMass = 0.0f;
    // Seconds left; -1 never expires.
    float life = -1.0f;
    bool alive = false;
    // Only read by owners that apply gravity.
    bool useGravity = false;
};

}  // namespace Vorlane
