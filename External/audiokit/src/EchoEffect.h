#pragma once

#include "BuiltinEffect.h"

namespace FMOD {

// A feedback delay line per channel: each repeat comes one delay later, scaled once more by
// the decay ratio. Parameters: 0 delay (ms), 1 decay ratio, 2 unused, 3 dry, 4 wet.
class EchoEffect : public BuiltinEffect {
public:
    EchoEffect(int sampleRate, int channels);

private:
    void Configure() override;
    void Run(const float* in, float* out, unsigned int frames) override;

    std::vector<float> m_Line;
    size_t m_LineFrames;
    size_t m_Write = 0;
    size_t m_Delay = 1;
    float m_Decay = 0.5f;
    float m_Dry = 1.0f;
    float m_Wet = 1.0f;
};

}  // namespace FMOD
