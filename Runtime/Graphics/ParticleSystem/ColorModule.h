/*
 * Declares the age tint, which multiplies into colours the caller has already filled in, so it can
 * be chained with other tints on the same buffer.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Tints the drawn colour over the particle's age.
class ColorModule : public ParticleSystemModule {
public:
    ColorModule() : ParticleSystemModule(false) {}
    const char* GetName() const override { return "ColorModule"; }
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(gradient, "gradient");
        transfer.Align();
    }
    // Reads the particles only; the colour stored with them stays as it was.
    void Update(const ParticleArrays& ps, ColorRGBAByte* colors) const;

    MinMaxGradient gradient;
};
