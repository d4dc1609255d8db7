/*
 * Filters interleaved audio with one recursive second-order section per channel. Configure turns
 * cutoff and resonance into coefficients normalised by a0, and Run applies them to each sample
 * together with the channel's last two inputs and outputs, which persist between blocks and across
 * parameter changes.
 */
#include "BiquadEffect.h"

#include <cmath>

namespace FMOD {

BiquadEffect::BiquadEffect(bool highPass, int sampleRate, int channels)
    : BuiltinEffect({5000.0f, 1.0f}, sampleRate, channels),
      m_HighPass(highPass),
      m_History(static_cast<size_t>(channels)) {}

void BiquadEffect::Configure() {
    // Above the Nyquist limit the coefficients would fold back.
    float cutoff = Parameter(0, 10.0f, 0.49f * static_cast<float>(m_SampleRate));
    float q = Parameter(1, 0.5f, 10.0f);
    double w0 = 2.0 * M_PI * cutoff / m_SampleRate;
    double cosine = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * q);
    double a0 = 1.0 + alpha;
    // With a 12000 Hz cutoff at 48000 Hz and Q 1, cosine is about 0 and a0 is 1.5, so B0, B1 and
    // B2 come to 1/3, 2/3 and 1/3 for low-pass; high-pass makes B1 -2/3.
    double side = m_HighPass ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0;
    m_B0 = static_cast<float>(side / a0);
    m_B1 = static_cast<float>((m_HighPass ? -2.0 * side : 2.0 * side) / a0);
    m_B2 = m_B0;
    m_A1 = static_cast<float>(-2.0 * cosine / a0);
    m_A2 = static_cast<float>((1.0 - alpha) / a0);
}

void BiquadEffect::Run(const float* in, float* out, unsigned int frames) {
    for (int c = 0; c < m_Channels; ++c) {
        History& h = m_History[static_cast<size_t>(c)];
        for (unsigned int i = 0; i < frames; ++i) {
            size_t at = static_cast<size_t>(i) * m_Channels + c;
            float x = in[at];
            float y = m_B0 * x + m_B1 * h.x1 + m_B2 * h.x2 - m_A1 * h.y1 - m_A2 * h.y2;
            // The older sample must move first, or x1 would be overwritten before it is kept.
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            out[at] = y;
        }
    }
}

}  // namespace FMOD
