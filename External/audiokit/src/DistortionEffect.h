#pragma once

#include "BuiltinEffect.h"

namespace FMOD {

// A soft waveshaper whose drive grows with parameter 0, the level.
class DistortionEffect : public BuiltinEffect {
public:
    DistortionEffect(int sampleRate, int channels) : BuiltinEffect({0.5f}, sampleRate, channels) {}

private:
    void Configure() override;
    void Run(const float* in, float* out, unsigned int frames) override;

    float m_Drive = 0.0f;
};

}  // namespace FMOD
