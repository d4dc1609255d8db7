/*
 * Declares the high-pass component, whose two settings are read and written by Transfer, limited
 * by CheckConsistency and passed to the kit through CollectParameters.
 */
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// The high-pass filter: what lies above its cutoff passes.
class AudioHighPassFilter : public AudioFilter {
public:
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 165; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // Out-of-range values are stored too: after 30000, GetCutoffFrequency answers 30000 until
    // CheckConsistency brings it to 22000.
    void SetCutoffFrequency(float value);
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float value);

private:
    int CollectParameters(Parameter* out) const override;

    float m_CutoffFrequency;
    float m_HighpassResonanceQ;
};

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer) {
    // The base's data comes first, then the two settings under their stored names.
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}
