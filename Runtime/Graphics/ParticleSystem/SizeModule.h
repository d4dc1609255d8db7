/*
 * Keeps one curve over particle age and applies it as a factor to sizes the caller supplies.
 * Update does not look at enabled, so leaving out a disabled module is up to the caller.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Scales the drawn size over the particle's age.
class SizeModule : public ParticleSystemModule {
public:
    SizeModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "SizeModule"; }
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(curve, "curve");
        transfer.Align();
    }
    // Multiplies in place, so it can follow another size module on the same array.
    void Update(const ParticleArrays& ps, float* sizes) const;

    MinMaxCurve curve;
};
