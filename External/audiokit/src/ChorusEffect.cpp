/*
 * Mixes the dry signal with three delayed copies whose delays swing around a common centre. All
 * channels share one interleaved ring buffer, write position and sweep phase, which carry over
 * from block to block. For each frame Run reads the taps, stores the input plus feedback from the
 * first tap, then moves on.
 */
#include "ChorusEffect.h"

#include <cmath>

namespace FMOD {

namespace {
constexpr float kLongestDelayMs = 100.0f;
}

ChorusEffect::ChorusEffect(int sampleRate, int channels)
    : BuiltinEffect({0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f, 0.0f}, sampleRate, channels),
      // The deepest sweep reaches twice the longest delay.
      m_LineFrames(static_cast<size_t>(2.0f * kLongestDelayMs * sampleRate / 1000.0f) + 4) {
    m_Line.assign(m_LineFrames * static_cast<size_t>(channels), 0.0f);
}

void ChorusEffect::Configure() {
    m_Dry = Parameter(0, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        m_Wet[i] = Parameter(1 + i, 0.0f, 1.0f);
    }
    m_DelayFrames = Parameter(4, 0.1f, kLongestDelayMs) * m_SampleRate / 1000.0f;
    m_PhaseStep = 2.0 * M_PI * Parameter(5, 0.0f, 20.0f) / m_SampleRate;
    m_Depth = Parameter(6, 0.0f, 1.0f);
    // A whole feedback would ring for ever.
    m_Feedback = Parameter(7, 0.0f, 0.95f);
}

// Reads between two frames by linear interpolation. With m_Write 10, a delay of 20.25 and 9604
// frames in the line, back wraps from -10.25 to 9593.75, giving a quarter of frame 9593 and three
// quarters of frame 9594.
float ChorusEffect::Tap(size_t channel, float delayFrames) const {
    double back = static_cast<double>(m_Write) - delayFrames;
    while (back < 0.0) {
        back += static_cast<double>(m_LineFrames);
    }
    size_t first = static_cast<size_t>(back) % m_LineFrames;
    size_t second = (first + 1) % m_LineFrames;
    float fraction = static_cast<float>(back - std::floor(back));
    size_t channels = static_cast<size_t>(m_Channels);
    return m_Line[first * channels + channel] * (1.0f - fraction) + m_Line[second * channels + channel] * fraction;
}

void ChorusEffect::Run(const float* in, float* out, unsigned int frames) {
    const size_t channels = static_cast<size_t>(m_Channels);
    for (unsigned int i = 0; i < frames; ++i) {
        float delays[3];
        for (int t = 0; t < 3; ++t) {
            // The taps sweep a quarter turn apart. A 40 ms delay at 48000 Hz is 1920 frames, and
            // depth 0.03 moves it between 1862.4 and 1977.6.
            delays[t] = m_DelayFrames * (1.0f + m_Depth * static_cast<float>(std::sin(m_Phase + t * M_PI / 2.0)));
            // Below one frame, Tap would blend in the slot at m_Write, which still holds the
            // oldest sample.
            delays[t] = delays[t] < 1.0f ? 1.0f : delays[t];
        }
        for (size_t c = 0; c < channels; ++c) {
            size_t at = i * channels + c;
            float taps[3] = {Tap(c, delays[0]), Tap(c, delays[1]), Tap(c, delays[2])};
            m_Line[m_Write * channels + c] = in[at] + m_Feedback * taps[0];
            out[at] = m_Dry * in[at] + m_Wet[0] * taps[0] + m_Wet[1] * taps[1] + m_Wet[2] * taps[2];
        }
        m_Write = (m_Write + 1) % m_LineFrames;
        m_Phase = std::fmod(m_Phase + m_PhaseStep, 2.0 * M_PI);
    }
}

}  // namespace FMOD
