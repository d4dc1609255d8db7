#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// The managed argument record of ParticleEmitter.Emit3, passed by reference.
struct ScriptEmitParticleArguments {
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAFloat color;
    float rotation;
    float angularVelocity;
};
static_assert(sizeof(ScriptEmitParticleArguments) == 56, "the managed record is 14 floats");
