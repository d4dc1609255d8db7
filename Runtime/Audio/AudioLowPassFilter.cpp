/*
 * Adds to the common filter a cutoff, a resonance and a level curve over distance. Data stored
 * with the curve keyed in plain distance is rescaled on waking, against the source on the same
 * game object. CheckConsistency makes sure the curve has at least one key, and Reset relies on it
 * for that.
 */
#include "Runtime/Audio/AudioLowPassFilter.h"

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/FloatConversion.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode), m_CutoffFrequency(5000.0f), m_LowpassResonanceQ(1.0f), m_NeedToNormalizeCurve(false) {
    m_Type = FMOD_DSP_TYPE_LOWPASS;
}

void AudioLowPassFilter::RegisterClass() {
    RegisterClassOf<AudioLowPassFilter>(AudioFilter::GetClassIDStatic(), "AudioLowPassFilter", false);
}

void AudioLowPassFilter::WakeAfterLoad(int mode) {
    if (m_NeedToNormalizeCurve) {
        GameObject* gameObject = GetGameObjectPtr();
        AudioSource* source = gameObject != nullptr
                                  ? static_cast<AudioSource*>(gameObject->FindComponentDerivedFrom(
                                        AudioSource::GetClassIDStatic()))
                                  : nullptr;
        // Rescaled once: every later wake (an animated cutoff calls one per frame) keeps the
        // curve; a source that reaches nowhere has no scale to give.
        if (source != nullptr) {
            if (source->GetMaxDistance() > 0.0f) {
                // With a reach of 500, a key at distance 250 moves to 0.5; a reach of 0 would
                // divide by zero.
                m_LowpassLevelCustomCurve.ScaleCurveTime(1.0f / source->GetMaxDistance());
            }
            // Cleared only when a source was found, so without one the conversion waits for a
            // later wake.
            m_NeedToNormalizeCurve = false;
        }
    }
    AudioFilter::WakeAfterLoad(mode);
}

void AudioLowPassFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_CutoffFrequency = Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = Clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0) {
        // The single key's level is derived from the clamped cutoff: 5000 gives 1 - 5000 / 22000,
        // about 0.773, and 22000 gives 0.
        m_LowpassLevelCustomCurve.AddKey(Keyframe<float>(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
    }
}

void AudioLowPassFilter::Reset() {
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_NeedToNormalizeCurve = false;
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    // Runs last, as the key it adds to the emptied curve is computed from the cutoff set above.
    CheckConsistency();
}

void AudioLowPassFilter::SetCutoffFrequency(float hz) {
    m_CutoffFrequency = hz;
    UpdateParameters();
}

void AudioLowPassFilter::SetLowpassResonanceQ(float value) {
    m_LowpassResonanceQ = value;
    UpdateParameters();
}

int AudioLowPassFilter::CollectParameters(Parameter* out) const {
    out[0] = Parameter{0, m_CutoffFrequency};
    out[1] = Parameter{1, m_LowpassResonanceQ};
    return 2;
}
