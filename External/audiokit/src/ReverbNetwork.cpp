#include "ReverbNetwork.h"

#include <algorithm>
#include <cmath>

namespace FMOD {

namespace {

// Mutually prime comb and all-pass lengths at 44.1 kHz.
constexpr int kCombLengths[4] = {1116, 1188, 1277, 1356};
constexpr int kAllPassLengths[2] = {556, 441};
constexpr float kLongestPreDelay = 0.3f + 0.1f;

float Clamp(float value, float low, float high) {
    return std::isfinite(value) ? std::min(std::max(value, low), high) : low;
}

float OnePoleCoefficient(float cutoff, int sampleRate) {
    return 1.0f - std::exp(static_cast<float>(-2.0 * M_PI) * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

float ReverbNetwork::Gain(float millibels) { return std::pow(10.0f, Clamp(millibels, -10000.0f, 2000.0f) / 2000.0f); }

ReverbNetwork::ReverbNetwork(int sampleRate, int channels) : m_SampleRate(sampleRate), m_Channels(channels) {
    float scale = static_cast<float>(sampleRate) / 44100.0f;
    m_PreDelay.assign(static_cast<size_t>(kLongestPreDelay * sampleRate) + 2, 0.0f);
    for (int i = 0; i < 4; ++i) {
        m_Combs[i].line.assign(static_cast<size_t>(kCombLengths[i] * scale) + 1, 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        m_AllPasses[i].line.assign(static_cast<size_t>(kAllPassLengths[i] * scale) + 1, 0.0f);
        m_AllPasses[i].length = m_AllPasses[i].line.size();
    }
    Configure(Settings());
}

void ReverbNetwork::Configure(const Settings& s) {
    m_RoomGain = Gain(Clamp(s.room, -10000.0f, 0.0f));
    m_EarlyGain = Gain(Clamp(s.reflections, -10000.0f, 1000.0f));
    // The four combs add up; a quarter keeps the tail near the input's level.
    m_LateGain = 0.25f * Gain(Clamp(s.reverb, -10000.0f, 2000.0f));
    m_HFGain = Gain(Clamp(s.roomHF, -10000.0f, 0.0f));
    m_LFGain = Gain(Clamp(s.roomLF, -10000.0f, 0.0f));
    m_HFCoefficient = OnePoleCoefficient(Clamp(s.hfReference, 20.0f, 0.45f * m_SampleRate), m_SampleRate);
    m_LFCoefficient = OnePoleCoefficient(Clamp(s.lfReference, 20.0f, 0.45f * m_SampleRate), m_SampleRate);
    float reflectionsDelay = Clamp(s.reflectionsDelay, 0.0f, 0.3f);
    float reverbDelay = Clamp(s.reverbDelay, 0.0f, 0.1f);
    m_EarlyTap = std::max<size_t>(1, static_cast<size_t>(reflectionsDelay * m_SampleRate));
    m_LateTap = std::min(m_PreDelay.size() - 1,
                         std::max<size_t>(1, static_cast<size_t>((reflectionsDelay + reverbDelay) * m_SampleRate)));
    float decayTime = Clamp(s.decayTime, 0.1f, 20.0f);
    // Denser rooms use the whole comb lengths, sparse ones shorter and more distinct echoes.
    float lengthScale = 0.5f + 0.5f * Clamp(s.density, 0.0f, 100.0f) / 100.0f;
    for (Comb& comb : m_Combs) {
        comb.length = std::max<size_t>(1, static_cast<size_t>(comb.line.size() * lengthScale));
        comb.at %= comb.length;
        float seconds = static_cast<float>(comb.length) / m_SampleRate;
        comb.feedback = std::pow(10.0f, -3.0f * seconds / decayTime);
    }
    m_Damping = Clamp(1.0f - Clamp(s.decayHFRatio, 0.1f, 2.0f), 0.0f, 0.9f) * 0.5f;
    m_AllPassGain = 0.3f + 0.4f * Clamp(s.diffusion, 0.0f, 100.0f) / 100.0f;
}

void ReverbNetwork::AddWet(const float* in, float* out, unsigned int frames, float gain) {
    const size_t channels = static_cast<size_t>(m_Channels);
    const size_t preDelayLength = m_PreDelay.size();
    float level = gain * m_RoomGain;
    for (unsigned int i = 0; i < frames; ++i) {
        float mean = 0.0f;
        for (size_t c = 0; c < channels; ++c) {
            mean += in[i * channels + c];
        }
        mean /= static_cast<float>(channels);
        // Shelves at the HF and LF references take the room's high and low levels.
        m_LowState += m_HFCoefficient * (mean - m_LowState);
        float shaped = m_LowState + m_HFGain * (mean - m_LowState);
        m_BassState += m_LFCoefficient * (shaped - m_BassState);
        shaped = (shaped - m_BassState) + m_LFGain * m_BassState;

        m_PreDelay[m_PreDelayAt] = shaped;
        float early = m_PreDelay[(m_PreDelayAt + preDelayLength - m_EarlyTap) % preDelayLength];
        float lateIn = m_PreDelay[(m_PreDelayAt + preDelayLength - m_LateTap) % preDelayLength];
        m_PreDelayAt = (m_PreDelayAt + 1) % preDelayLength;

        float late = 0.0f;
        for (Comb& comb : m_Combs) {
            float delayed = comb.line[comb.at];
            comb.damped = delayed * (1.0f - m_Damping) + comb.damped * m_Damping;
            comb.line[comb.at] = lateIn + comb.damped * comb.feedback;
            comb.at = (comb.at + 1) % comb.length;
            late += delayed;
        }
        for (AllPass& pass : m_AllPasses) {
            float delayed = pass.line[pass.at];
            float written = late + delayed * m_AllPassGain;
            pass.line[pass.at] = written;
            pass.at = (pass.at + 1) % pass.length;
            late = delayed - written * m_AllPassGain;
        }
        float wet = level * (m_EarlyGain * early + m_LateGain * late);
        for (size_t c = 0; c < channels; ++c) {
            out[i * channels + c] += wet;
        }
    }
}

}  // namespace FMOD
