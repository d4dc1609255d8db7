#pragma once

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioFilter.h"

// The low-pass filter: what lies below its cutoff passes. Beside an audio source its level
// curve drives the cutoff by distance.
class AudioLowPassFilter : public AudioFilter {
public:
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 169; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float hz);
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value);
    AnimationCurve<float>& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }
    bool NeedsCurveConversion() const { return m_NeedToNormalizeCurve; }

private:
    int CollectParameters(Parameter* out) const override;

    AnimationCurve<float> m_LowpassLevelCustomCurve;
    float m_CutoffFrequency;
    float m_LowpassResonanceQ;
    // Stored before version 3: the curve is keyed in distance, not over the source's reach.
    bool m_NeedToNormalizeCurve;
};

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
    if (transfer.IsReading() && transfer.IsVersionAtMost(2)) {
        m_NeedToNormalizeCurve = true;
    }
}
