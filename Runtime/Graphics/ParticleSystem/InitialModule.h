/*
 * Declares the module that gives particles their start values and applies gravity. Its curves are
 * evaluated at the system's cycle time at birth, not at the particle's age.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Start values of new particles, and gravity for all of them; applied whatever its flag.
class InitialModule : public ParticleSystemModule {
public:
    InitialModule();
    const char* GetName() const override { return "InitialModule"; }
    static const char* GetTypeString() { return "InitialModule"; }
    // Raises the scalar of startLifetime to at least 0.05 and that of startSize to at least 0; the
    // curves themselves are not touched.
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // normalizedTime is the system's time over its cycle length.
    void Start(ParticleArrays& ps, size_t from, const Matrix4x4f& emission, float normalizedTime);
    // Handles the particles in [from, to) and reads gravity, matrix and simulation space from the
    // context.
    void Update(const ParticleModuleContext& context, size_t from, size_t to, float dt) const;
    // A negative stored maximum counts as none.
    size_t GetMaxNumParticles() const { return maxNumParticles > 0 ? static_cast<size_t>(maxNumParticles) : 0; }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    // Factor on the context's gravity: 0 switches it off, a negative value makes particles rise
    // against it.
    float gravityModifier;
    float inheritVelocity;
    // Signed as stored; use GetMaxNumParticles for a count that cannot be negative.
    int maxNumParticles;
    // Advanced once per particle by Start and not transferred with the settings.
    Random random;
};

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Align();
}
