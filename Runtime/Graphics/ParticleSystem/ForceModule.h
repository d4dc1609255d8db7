/*
 * Declares the force module, with one curve per axis evaluated at the particle's age.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Accelerates particles over their age, in local or world space.
class ForceModule : public ParticleSystemModule {
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false), random(0) {}
    const char* GetName() const override { return "ForceModule"; }
    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
    // Not const, because drawing per-frame random values advances the module's generator.
    void Update(const ParticleModuleContext& context, size_t from, size_t to, float dt);

    MinMaxCurve x, y, z;
    bool inWorldSpace;
    bool randomizePerFrame;
    // Not transferred with the settings and seeded with 0 by the constructor; read only when
    // randomizePerFrame is set.
    Random random;
};
