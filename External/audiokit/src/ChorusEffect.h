#pragma once

#include "BuiltinEffect.h"

namespace FMOD {

// Three taps of one delay line, each swept by a sine a quarter turn apart. Parameters: 0 dry,
// 1-3 the taps' wet levels, 4 delay (ms), 5 rate (Hz), 6 depth, 7 feedback of the first tap.
class ChorusEffect : public BuiltinEffect {
public:
    ChorusEffect(int sampleRate, int channels);

private:
    void Configure() override;
    void Run(const float* in, float* out, unsigned int frames) override;
    float Tap(size_t channel, float delayFrames) const;

    std::vector<float> m_Line;
    size_t m_LineFrames;
    size_t m_Write = 0;
    double m_Phase = 0.0;
    double m_PhaseStep = 0.0;
    float m_Dry = 0.5f;
    float m_Wet[3] = {0.5f, 0.5f, 0.5f};
    float m_DelayFrames = 1.0f;
    float m_Depth = 0.0f;
    float m_Feedback = 0.0f;
};

}  // namespace FMOD
