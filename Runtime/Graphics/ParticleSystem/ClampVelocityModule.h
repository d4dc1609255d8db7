/*
 * Declares the speed limiter: its stored settings, the per-range Update and the damping formula
 * that both of its modes share.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

// Limits the speed, as a whole or per axis, letting dampen decide how much of the excess goes.
class ClampVelocityModule : public ParticleSystemModule {
public:
    ClampVelocityModule() : ParticleSystemModule(false), separateAxis(false), dampen(1.0f) {}
    const char* GetName() const override { return "ClampVelocityModule"; }
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        // Alignment follows the bool and precedes the float; for a transfer that works by
        // position, this order is the data format.
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
        transfer.Align();
    }
    void Update(ParticleArrays& ps, size_t from, size_t to) const;

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis;
    float dampen;

private:
    // Keeps the fraction 1 - dampen of the excess. Speed 10 with limit 4 and dampen 0.25 gives 4 +
    // 6 * 0.75 = 8.5; dampen 1 cuts to the limit and dampen 0 changes nothing. The step length
    // plays no part, so the effect builds up per call.
    float Damped(float speed, float limit) const {
        return speed <= limit ? speed : limit + (speed - limit) * (1.0f - dampen);
    }
};
