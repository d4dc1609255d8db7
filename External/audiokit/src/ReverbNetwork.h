#pragma once

#include <cstddef>
#include <vector>

namespace FMOD {

// The reverb of the SFX reverb DSP and the 3D reverbs: a pre-delay line with an early tap,
// four damped combs and two all-passes on the channels' mean. Levels in millibels.
class ReverbNetwork {
public:
    struct Settings {
        float room = -10000.0f;
        float roomHF = 0.0f;
        float roomLF = 0.0f;
        float decayTime = 1.0f;
        float decayHFRatio = 0.5f;
        float reflections = -10000.0f;
        float reflectionsDelay = 0.02f;
        float reverb = 0.0f;
        float reverbDelay = 0.04f;
        float diffusion = 100.0f;
        float density = 100.0f;
        float hfReference = 5000.0f;
        float lfReference = 250.0f;
    };

    ReverbNetwork(int sampleRate, int channels);
    void Configure(const Settings& settings);
    // Adds gain times the reverb of in to out (frames x channels, interleaved).
    void AddWet(const float* in, float* out, unsigned int frames, float gain);

    int Channels() const { return m_Channels; }
    static float Gain(float millibels);

private:
    struct Comb {
        std::vector<float> line;
        size_t length = 1;
        size_t at = 0;
        float feedback = 0.0f;
        float damped = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t length = 1;
        size_t at = 0;
    };

    int m_SampleRate;
    int m_Channels;
    std::vector<float> m_PreDelay;
    size_t m_PreDelayAt = 0;
    size_t m_EarlyTap = 1;
    size_t m_LateTap = 1;
    Comb m_Combs[4];
    AllPass m_AllPasses[2];
    float m_RoomGain = 0.0f;
    float m_EarlyGain = 0.0f;
    float m_LateGain = 0.0f;
    float m_HFGain = 1.0f;
    float m_LFGain = 1.0f;
    float m_HFCoefficient = 0.5f;
    float m_LFCoefficient = 0.05f;
    float m_LowState = 0.0f;
    float m_BassState = 0.0f;
    float m_Damping = 0.0f;
    float m_AllPassGain = 0.5f;
};

}  // namespace FMOD
