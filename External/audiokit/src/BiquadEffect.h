#pragma once

#include "BuiltinEffect.h"

namespace FMOD {

// A second-order low-pass or high-pass filter per channel: parameter 0 the cutoff, 1 the
// resonance Q.
class BiquadEffect : public BuiltinEffect {
public:
    BiquadEffect(bool highPass, int sampleRate, int channels);

private:
    void Configure() override;
    void Run(const float* in, float* out, unsigned int frames) override;

    struct History {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    bool m_HighPass;
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    std::vector<History> m_History;
};

}  // namespace FMOD
