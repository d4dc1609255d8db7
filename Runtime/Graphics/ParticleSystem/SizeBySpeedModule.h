/*
 * Keeps a curve and a speed range, and turns each particle's place in that range into a factor on
 * its size. Loaded ends may touch or cross, so CheckConsistency belongs between Transfer and the
 * first Update.
 */
#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"

// Scales the drawn size by the particle's speed within a range.
class SizeBySpeedModule : public ParticleSystemModule {
public:
    SizeBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    const char* GetName() const override { return "SizeBySpeedModule"; }
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        transfer.Align();
    }
    // Needs ps.count() entries already filled in sizes, because it multiplies them in place.
    void Update(const ParticleArrays& ps, float* sizes) const;

    MinMaxCurve curve;
    Vector2f range;
};
