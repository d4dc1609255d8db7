/*
 * Declares the speed tint, whose Update works in place on a colour array supplied by the caller
 * and leaves the particles themselves unchanged.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxGradient.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"

// Tints the drawn colour by the particle's speed within a range.
class ColorBySpeedModule : public ParticleSystemModule {
public:
    ColorBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    const char* GetName() const override { return "ColorBySpeedModule"; }
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
        transfer.Align();
    }
    // The array must already hold a colour for each particle, since the tint is multiplied into
    // it.
    void Update(const ParticleArrays& ps, ColorRGBAByte* colors) const;

    MinMaxGradient gradient;
    // x is the lower and y the upper speed bound; CheckConsistency moves x, not y, when they meet
    // or cross.
    Vector2f range;
};
