#pragma once

#include "fmod.hpp"

#include <memory>
#include <vector>

namespace FMOD {

// The processing of a built-in DSP: parameters kept as given, read through the ranges that
// the effect can work with, and blocks of interleaved floats. Buffers are sized at creation,
// so processing allocates nothing.
class BuiltinEffect {
public:
    BuiltinEffect(std::vector<float> defaults, int sampleRate, int channels)
        : m_Parameters(std::move(defaults)), m_SampleRate(sampleRate), m_Channels(channels) {}
    virtual ~BuiltinEffect() = default;

    int Channels() const { return m_Channels; }
    int ParameterCount() const { return static_cast<int>(m_Parameters.size()); }
    float GetParameter(int index) const { return m_Parameters[static_cast<size_t>(index)]; }
    void SetParameter(int index, float value) {
        m_Parameters[static_cast<size_t>(index)] = value;
        m_Changed = true;
    }
    void Process(const float* in, float* out, unsigned int frames) {
        if (m_Changed) {
            Configure();
            m_Changed = false;
        }
        Run(in, out, frames);
    }

    // Null for a type the kit does not build in.
    static std::unique_ptr<BuiltinEffect> Make(FMOD_DSP_TYPE type, int sampleRate, int channels);

protected:
    virtual void Configure() = 0;
    virtual void Run(const float* in, float* out, unsigned int frames) = 0;
    float Parameter(int index, float low, float high) const;

    std::vector<float> m_Parameters;
    int m_SampleRate;
    int m_Channels;

private:
    bool m_Changed = true;
};

}  // namespace FMOD
