/*
 * Pairs a curve with a speed range and serializes both after the enabled flag; Update adds to the
 * rotational speed already there instead of replacing it.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"

// Angular speed by the particle's speed within a range.
class RotationBySpeedModule : public ParticleSystemModule {
public:
    RotationBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    const char* GetName() const override { return "RotationBySpeedModule"; }
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        transfer.Align();
    }
    void Update(ParticleArrays& ps, size_t from, size_t to) const;

    MinMaxCurve curve;
    // Lower speed in x, upper in y; CheckConsistency raises y to x + 0.001 when it is smaller.
    Vector2f range;
};
