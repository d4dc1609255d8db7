/*
 * Holds three curves and a space switch, which Transfer stores and Update turns into velocity for
 * a range of particles. Update works through the module context, which supplies the particle
 * arrays and the space conversion.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Adds a per-step velocity over the particle's age, in local or world space.
class VelocityModule : public ParticleSystemModule {
public:
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false) {}
    const char* GetName() const override { return "VelocityModule"; }
    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        // Follows the trailing bool, so that the next stored data starts on a boundary.
        transfer.Align();
    }
    void Update(const ParticleModuleContext& context, size_t from, size_t to) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace;
};
