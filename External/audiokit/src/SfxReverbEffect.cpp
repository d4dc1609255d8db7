#include "SfxReverbEffect.h"

namespace FMOD {

SfxReverbEffect::SfxReverbEffect(int sampleRate, int channels)
    : BuiltinEffect({0.0f, -10000.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f,
                     0.0f, 250.0f},
                    sampleRate, channels),
      m_Network(sampleRate, channels) {}

void SfxReverbEffect::Configure() {
    m_DryGain = ReverbNetwork::Gain(Parameter(0, -10000.0f, 0.0f));
    ReverbNetwork::Settings settings;
    settings.room = GetParameter(1);
    settings.roomHF = GetParameter(2);
    settings.decayTime = GetParameter(3);
    settings.decayHFRatio = GetParameter(4);
    settings.reflections = GetParameter(5);
    settings.reflectionsDelay = GetParameter(6);
    settings.reverb = GetParameter(7);
    settings.reverbDelay = GetParameter(8);
    settings.diffusion = GetParameter(9);
    settings.density = GetParameter(10);
    settings.hfReference = GetParameter(11);
    settings.roomLF = GetParameter(12);
    settings.lfReference = GetParameter(13);
    m_Network.Configure(settings);
}

void SfxReverbEffect::Run(const float* in, float* out, unsigned int frames) {
    size_t count = static_cast<size_t>(frames) * m_Channels;
    for (size_t i = 0; i < count; ++i) {
        out[i] = m_DryGain * in[i];
    }
    m_Network.AddWet(in, out, frames, 1.0f);
}

}  // namespace FMOD
