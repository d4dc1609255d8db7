/*
 * Supplies the high-pass filter's type, defaults, limits and two parameters; AudioFilter makes the
 * DSP and sends it what CollectParameters lists.
 */
#include "Runtime/Audio/AudioHighPassFilter.h"

#include "Runtime/Math/FloatConversion.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode),
      m_CutoffFrequency(5000.0f),
      m_HighpassResonanceQ(1.0f) {
    m_Type = FMOD_DSP_TYPE_HIGHPASS;
}

void AudioHighPassFilter::RegisterClass() {
    RegisterClassOf<AudioHighPassFilter>(AudioFilter::GetClassIDStatic(), "AudioHighPassFilter", false);
}

void AudioHighPassFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    // Cutoff in hertz: 5 read from storage becomes 10, and 30000 becomes 22000.
    m_CutoffFrequency = Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = Clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Reset() {
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::SetCutoffFrequency(float value) {
    m_CutoffFrequency = value;
    UpdateParameters();
}

void AudioHighPassFilter::SetHighpassResonanceQ(float value) {
    m_HighpassResonanceQ = value;
    UpdateParameters();
}

int AudioHighPassFilter::CollectParameters(Parameter* out) const {
    // Index 0 is the kit's cutoff and 1 its resonance; the returned count must match the entries
    // filled, since UpdateParameters sends exactly that many.
    out[0] = Parameter{0, m_CutoffFrequency};
    out[1] = Parameter{1, m_HighpassResonanceQ};
    return 2;
}
