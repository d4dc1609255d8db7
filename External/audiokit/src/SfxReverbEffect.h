#pragma once

#include "BuiltinEffect.h"
#include "ReverbNetwork.h"

namespace FMOD {

// The SFX reverb DSP: the dry signal at parameter 0's level plus the reverb network set from
// parameters 1-13.
class SfxReverbEffect : public BuiltinEffect {
public:
    SfxReverbEffect(int sampleRate, int channels);

private:
    void Configure() override;
    void Run(const float* in, float* out, unsigned int frames) override;

    ReverbNetwork m_Network;
    float m_DryGain = 1.0f;
};

}  // namespace FMOD
