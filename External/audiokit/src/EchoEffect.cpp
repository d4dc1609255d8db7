/*
 * Adds decaying repeats to the signal through a circular buffer of interleaved frames. Configure
 * turns the parameters into a delay in frames and three gains, and Run reads that far behind the
 * write position. The buffer and write position carry over between blocks, so repeats continue
 * across block borders.
 */
#include "EchoEffect.h"

namespace FMOD {

namespace {
constexpr float kLongestDelayMs = 5000.0f;
}

EchoEffect::EchoEffect(int sampleRate, int channels)
    : BuiltinEffect({500.0f, 0.5f, 0.0f, 1.0f, 1.0f}, sampleRate, channels),
      m_LineFrames(static_cast<size_t>(kLongestDelayMs * sampleRate / 1000.0f) + 1) {
    m_Line.assign(m_LineFrames * static_cast<size_t>(channels), 0.0f);
}

void EchoEffect::Configure() {
    m_Delay = static_cast<size_t>(Parameter(0, 10.0f, kLongestDelayMs) * m_SampleRate / 1000.0f + 0.5f);
    // A delay of 0 would read the slot about to be written, which holds sound a full line old.
    m_Delay = m_Delay < 1 ? 1 : (m_Delay >= m_LineFrames ? m_LineFrames - 1 : m_Delay);
    m_Decay = Parameter(1, 0.0f, 1.0f);
    m_Dry = Parameter(3, 0.0f, 1.0f);
    m_Wet = Parameter(4, 0.0f, 1.0f);
}

void EchoEffect::Run(const float* in, float* out, unsigned int frames) {
    const size_t channels = static_cast<size_t>(m_Channels);
    for (unsigned int i = 0; i < frames; ++i) {
        // Adding the line length first keeps the unsigned subtraction from wrapping below zero.
        size_t read = (m_Write + m_LineFrames - m_Delay) % m_LineFrames;
        for (size_t c = 0; c < channels; ++c) {
            size_t at = i * channels + c;
            float echo = m_Decay * m_Line[read * channels + c];
            // The scaled echo is stored with the input, so decay 0.5 makes the repeats 0.5, 0.25,
            // 0.125 of the original.
            m_Line[m_Write * channels + c] = in[at] + echo;
            out[at] = m_Dry * in[at] + m_Wet * echo;
        }
        m_Write = (m_Write + 1) % m_LineFrames;
    }
}

}  // namespace FMOD
