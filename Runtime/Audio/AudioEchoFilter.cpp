/*
 * Keeps the echo's four settings and hands them to AudioFilter, which sends them to a kit echo DSP
 * when a setter runs or the component wakes.
 */
#include "Runtime/Audio/AudioEchoFilter.h"

#include "Runtime/Math/FloatConversion.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode), m_Delay(500), m_DecayRatio(0.5f), m_DryMix(1.0f), m_WetMix(1.0f) {
    m_Type = FMOD_DSP_TYPE_ECHO;
}

void AudioEchoFilter::RegisterClass() {
    RegisterClassOf<AudioEchoFilter>(AudioFilter::GetClassIDStatic(), "AudioEchoFilter", false);
}

void AudioEchoFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    // Whole milliseconds from 10 to 5000: a stored 0 becomes 10 and 9000 becomes 5000. The setters
    // do not pass through here.
    m_Delay = std::min(std::max(m_Delay, 10u), 5000u);
    m_DecayRatio = Clamp(m_DecayRatio, 0.0f, 1.0f);
    m_DryMix = Clamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix = Clamp(m_WetMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Reset() {
    AudioFilter::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = 1.0f;
    m_WetMix = 1.0f;
}

void AudioEchoFilter::SetDelay(unsigned int milliseconds) {
    m_Delay = milliseconds;
    UpdateParameters();
}

void AudioEchoFilter::SetDecayRatio(float value) {
    m_DecayRatio = value;
    UpdateParameters();
}

void AudioEchoFilter::SetDryMix(float value) {
    m_DryMix = value;
    UpdateParameters();
}

void AudioEchoFilter::SetWetMix(float value) {
    m_WetMix = value;
    UpdateParameters();
}

int AudioEchoFilter::CollectParameters(Parameter* out) const {
    out[0] = Parameter{0, static_cast<float>(m_Delay)};
    out[1] = Parameter{1, m_DecayRatio};
    // Kit indices jump from 1 to 3, so from here on the array slot and the index differ; the kit's
    // index 2 is not sent and keeps its default.
    out[2] = Parameter{3, m_DryMix};
    out[3] = Parameter{4, m_WetMix};
    return 4;
}
