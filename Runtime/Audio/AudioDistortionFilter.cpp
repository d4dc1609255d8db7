/*
 * Gives the distortion DSP its type, its single level and that level's default, leaving creation,
 * bypass and the sending of parameters to AudioFilter.
 */
#include "Runtime/Audio/AudioDistortionFilter.h"

#include "Runtime/Math/FloatConversion.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode),
      m_DistortionLevel(0.5f) {
    m_Type = FMOD_DSP_TYPE_DISTORTION;
}

void AudioDistortionFilter::RegisterClass() {
    RegisterClassOf<AudioDistortionFilter>(AudioFilter::GetClassIDStatic(), "AudioDistortionFilter", false);
}

void AudioDistortionFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    // The level is held to 0..1 at this point, not in the setter: 1.5 from a script goes to the
    // DSP as 1.5 until this runs.
    m_DistortionLevel = Clamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Reset() {
    AudioFilter::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::SetDistortionLevel(float value) {
    m_DistortionLevel = value;
    UpdateParameters();
}

int AudioDistortionFilter::CollectParameters(Parameter* out) const {
    out[0] = Parameter{0, m_DistortionLevel};
    return 1;
}
