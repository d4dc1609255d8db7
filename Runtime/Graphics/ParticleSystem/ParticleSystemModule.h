#pragma once

#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random.h"

#include <cstring>

// What a module reads of its system while it acts on a range of particles.
struct ParticleModuleContext {
    ParticleArrays* particles;
    Matrix4x4f localToWorld;
    bool localSimulation;
    Vector3f gravity;
};

// The base of the fifteen modules of a particle system: an enabled flag, the load clamps
// and the name under which the system serializes the module.
class ParticleSystemModule {
public:
    explicit ParticleSystemModule(bool isEnabled) : enabled(isEnabled) {}
    virtual ~ParticleSystemModule() = default;
    virtual void CheckConsistency() {}
    virtual const char* GetName() const = 0;

    bool enabled;
};

// Normalised age; a particle born without lifetime counts as at its end, so that no curve
// is evaluated at not-a-number.
inline float NormalizedAge(const ParticleArrays& ps, size_t i) {
    const float start = ps.startLifetime[i];
    if (!(start > 0.0f)) return 1.0f;
    return (start - ps.lifetime[i]) / start;
}

// The second and third random factor of a particle, from a generator seeded with the bit
// pattern of its random value.
inline void ParticleRandomPair(const ParticleArrays& ps, size_t i, float& y, float& z) {
    uint32_t seed;
    std::memcpy(&seed, &ps.randomValue[i], sizeof(seed));
    Random random(seed);
    y = random.GetValue();
    z = random.GetValue();
}

inline float SpeedFraction(const ParticleArrays& ps, size_t i, float low, float high) {
    const float s = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
    float q = (s - low) / (high - low);
    return q < 0.0f ? 0.0f : (q > 1.0f ? 1.0f : q);
}

// The matrix without its translation: turns directions and velocities.
inline Matrix4x4f RotationAndScale(const Matrix4x4f& m) {
    Matrix4x4f r = m;
    r[12] = r[13] = r[14] = 0.0f;
    return r;
}

// The transform from a module's space into the simulation space; false when both agree.
bool GetModuleSpaceTransform(bool inWorldSpace, const ParticleModuleContext& context, Matrix4x4f& out);

template <class T>
inline T ClampValue(T value, T low, T high) {
    return value < low ? low : (value > high ? high : value);
}
