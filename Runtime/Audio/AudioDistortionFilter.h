#pragma once

#include "Runtime/Audio/AudioFilter.h"

// The distortion: a waveshaper driven by its level.
class AudioDistortionFilter : public AudioFilter {
public:
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 170; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value);

private:
    int CollectParameters(Parameter* out) const override;

    float m_DistortionLevel;
};

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}
