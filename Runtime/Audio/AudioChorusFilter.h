/*
 * Declares a chorus filter with eight float settings and the template that serializes them. A new
 * setting has to be added in step to the constructor, Reset, CheckConsistency, Transfer and
 * CollectParameters, since each of them lists the fields by hand.
 */
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// The chorus: three swept taps of a short delay over the dry signal.
class AudioChorusFilter : public AudioFilter {
public:
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 166; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value);
    float GetWetMix1() const { return m_WetMix1; }
    void SetWetMix1(float value);
    float GetWetMix2() const { return m_WetMix2; }
    void SetWetMix2(float value);
    float GetWetMix3() const { return m_WetMix3; }
    void SetWetMix3(float value);
    float GetDelay() const { return m_Delay; }
    void SetDelay(float value);
    float GetRate() const { return m_Rate; }
    void SetRate(float value);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float value);
    float GetFeedBack() const { return m_FeedBack; }
    void SetFeedBack(float value);

private:
    // The caller owns the array, which needs room for eight entries; the result is the number
    // filled in.
    int CollectParameters(Parameter* out) const override;

    // CheckConsistency holds the mixes, depth and feedback to 0 to 1, the delay to 0.1 to 100 and
    // the rate to 0 to 20. A setter can leave a value outside these.
    float m_DryMix;
    float m_WetMix1;
    float m_WetMix2;
    float m_WetMix3;
    float m_Delay;
    float m_Rate;
    float m_Depth;
    float m_FeedBack;
};

// The base class's data comes first. A transfer that finds values by name depends on these
// strings, so renaming one cuts it off from data stored earlier.
template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_FeedBack, "m_FeedBack");
}
