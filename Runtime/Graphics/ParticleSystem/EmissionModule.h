#pragma once

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

#include <cstdint>

enum EmissionType {
    kEmissionOverTime = 0,
    kEmissionOverDistance = 1,
};

// Seconds per continuous particle, and the fractional particle carried to the next count.
struct EmissionClock {
    float interval = 0.0f;
    float remainder = 0.0f;
};

struct EmissionCount {
    int count;
    int numContinuous;
};

// The emission settings as a parent copies them for its sub-emitters.
struct EmissionSettings {
    static constexpr int kMaxBursts = 4;

    EmissionSettings();

    // Continuous and burst particles of the interval [t0, t1] of a cycle of the given length.
    EmissionCount CountEmission(EmissionClock& clock, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                float length) const;
    // Only four bursts exist, whatever the stored count says.
    int GetBurstCount() const { return burstCount < kMaxBursts ? burstCount : kMaxBursts; }

    int type;
    MinMaxCurve rate;
    float burstTime[kMaxBursts];
    uint16_t burstParticleCount[kMaxBursts];
    uint8_t burstCount;
};

class EmissionModule : public ParticleSystemModule {
public:
    EmissionModule() : ParticleSystemModule(true) {}
    const char* GetName() const override { return "EmissionModule"; }
    static const char* GetTypeString() { return "EmissionModule"; }
    void CheckConsistency() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EmissionCount CountEmission(EmissionClock& clock, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                float length) const {
        return settings.CountEmission(clock, emitterVelocity, t0, t1, dt, length);
    }

    EmissionSettings settings;
};

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer) {
    static const char* const countNames[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const timeNames[] = {"time0", "time1", "time2", "time3"};
    transfer.Transfer(enabled, "enabled");
    transfer.Transfer(settings.type, "m_Type");
    transfer.Transfer(settings.rate, "rate");
    for (int i = 0; i < EmissionSettings::kMaxBursts; ++i) transfer.Transfer(settings.burstParticleCount[i], countNames[i]);
    for (int i = 0; i < EmissionSettings::kMaxBursts; ++i) transfer.Transfer(settings.burstTime[i], timeNames[i]);
    transfer.Transfer(settings.burstCount, "m_BurstCount");
    transfer.Align();
}
