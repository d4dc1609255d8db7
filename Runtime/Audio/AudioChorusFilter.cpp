/*
 * Keeps the settings of a chorus effect and passes them on as numbered parameters of an FMOD
 * chorus DSP. The constructor chooses the DSP type, a setter stores its value and calls
 * UpdateParameters, and CollectParameters lists the current values for the base class. Ranges are
 * applied in CheckConsistency and not in the setters.
 */
#include "Runtime/Audio/AudioChorusFilter.h"

#include "Runtime/Math/FloatConversion.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode),
      m_DryMix(0.5f),
      m_WetMix1(0.5f),
      m_WetMix2(0.5f),
      m_WetMix3(0.5f),
      m_Delay(40.0f),
      m_Rate(0.8f),
      m_Depth(0.03f),
      m_FeedBack(0.0f) {
    m_Type = FMOD_DSP_TYPE_CHORUS;
}

void AudioChorusFilter::RegisterClass() {
    RegisterClassOf<AudioChorusFilter>(AudioFilter::GetClassIDStatic(), "AudioChorusFilter", false);
}

// Pulls each setting into its range: a delay of 250 becomes 100 and a delay of 0 becomes 0.1,
// since the lower limit there is not zero.
void AudioChorusFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_DryMix = Clamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix1 = Clamp(m_WetMix1, 0.0f, 1.0f);
    m_WetMix2 = Clamp(m_WetMix2, 0.0f, 1.0f);
    m_WetMix3 = Clamp(m_WetMix3, 0.0f, 1.0f);
    m_Delay = Clamp(m_Delay, 0.1f, 100.0f);
    m_Rate = Clamp(m_Rate, 0.0f, 20.0f);
    m_Depth = Clamp(m_Depth, 0.0f, 1.0f);
    m_FeedBack = Clamp(m_FeedBack, 0.0f, 1.0f);
}

// Repeats the constructor's defaults, so a changed default has to be changed in both places.
void AudioChorusFilter::Reset() {
    AudioFilter::Reset();
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
    m_FeedBack = 0.0f;
}

void AudioChorusFilter::SetDryMix(float value) {
    m_DryMix = value;
    UpdateParameters();
}

void AudioChorusFilter::SetWetMix1(float value) {
    m_WetMix1 = value;
    UpdateParameters();
}

void AudioChorusFilter::SetWetMix2(float value) {
    m_WetMix2 = value;
    UpdateParameters();
}

void AudioChorusFilter::SetWetMix3(float value) {
    m_WetMix3 = value;
    UpdateParameters();
}

void AudioChorusFilter::SetDelay(float value) {
    m_Delay = value;
    UpdateParameters();
}

void AudioChorusFilter::SetRate(float value) {
    m_Rate = value;
    UpdateParameters();
}

void AudioChorusFilter::SetDepth(float value) {
    m_Depth = value;
    UpdateParameters();
}

void AudioChorusFilter::SetFeedBack(float value) {
    m_FeedBack = value;
    UpdateParameters();
}

// The first number of each pair is the parameter's index in FMOD's chorus DSP, so the pairs must
// keep FMOD's numbering. The returned count has to match the entries written.
int AudioChorusFilter::CollectParameters(Parameter* out) const {
    out[0] = Parameter{0, m_DryMix};
    out[1] = Parameter{1, m_WetMix1};
    out[2] = Parameter{2, m_WetMix2};
    out[3] = Parameter{3, m_WetMix3};
    out[4] = Parameter{4, m_Delay};
    out[5] = Parameter{5, m_Rate};
    out[6] = Parameter{6, m_Depth};
    out[7] = Parameter{7, m_FeedBack};
    return 8;
}
