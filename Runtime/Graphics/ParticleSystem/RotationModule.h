/*
 * Holds and serializes one curve that Update evaluates over the particle's age.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Angular speed over the particle's age.
class RotationModule : public ParticleSystemModule {
public:
    RotationModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "RotationModule"; }
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(curve, "curve");
        transfer.Align();
    }
    // Accumulates over from up to, but not including, to, so a second call on the same particles
    // adds the curve again.
    void Update(ParticleArrays& ps, size_t from, size_t to) const;

    MinMaxCurve curve;
};
