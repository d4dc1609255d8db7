/*
 * Declares the echo component: its settings are read and written by Transfer, limited by
 * CheckConsistency and turned into kit parameters by CollectParameters, which the base calls when
 * it pushes to the DSP.
 */
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// The echo: repeats of the signal one delay apart, each weaker by the decay ratio.
class AudioEchoFilter : public AudioFilter {
public:
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 168; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    unsigned int GetDelay() const { return m_Delay; }
    void SetDelay(unsigned int milliseconds);
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float value);
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value);
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float value);

private:
    int CollectParameters(Parameter* out) const override;

    // In milliseconds, unlike the ratios below; CollectParameters converts it to float for the
    // kit.
    unsigned int m_Delay;
    // Share of the level left after each repeat: at 0.5 the repeats come at 0.5, 0.25 and 0.125 of
    // the signal.
    float m_DecayRatio;
    float m_DryMix;
    float m_WetMix;
};

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    // Wet goes before dry here, the reverse of the field order.
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}
