/*
 * Measures how fast the mixer renders many voices, first as plain channels in one group, then as
 * sources with a group each and optional 3D placement and DSP. Both benchmarks finish their setup
 * before the timed loop, pull one block per iteration through mixBlocks and turn the iteration
 * count into a rendering speed. HalfRolloff and LowPass are the callbacks used in the spatial
 * case.
 */
#include "audiokit_testing.h"
#include "fmod.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Channels of a looping mono sound at a rate of its own (so every channel resamples),
// mixed block by block on the pulled null output; the rate counter is rendered seconds of
// sound per second of wall-clock time.
void MixChannels(benchmark::State& state) {
    const int channelCount = static_cast<int>(state.range(0));
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->init(100, FMOD_INIT_NORMAL, nullptr);
    std::vector<float> data(44100);
    for (size_t i = 0; i < data.size(); ++i) {
        // A sawtooth from -0.5 to 0.49 with a period of 100 samples, so 44100 samples hold 441
        // whole periods and the loop has no seam.
        data[i] = static_cast<float>(i % 100) / 100.0f - 0.5f;
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 44100;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(data.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL,
                        &info, &sound);
    FMOD::ChannelGroup* group = nullptr;
    system->createChannelGroup("voices", &group);
    for (int i = 0; i < channelCount; ++i) {
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        channel->setChannelGroup(group);
        // The channels play the same samples in step, so their sum would grow with the count; 32
        // voices at 1/32 peak at 0.5 again, like a single one.
        channel->setVolume(1.0f / channelCount);
    }
    unsigned int blockLength = 0;
    int rate = 0;
    system->getDSPBufferSize(&blockLength, nullptr);
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<float> out(blockLength * 2);
    for (auto _ : state) {
        system->mixBlocks(1, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Frames rendered divided by the rate give seconds of sound: 3000 blocks of 1024 frames at
    // 48000 Hz would be 64 s. kIsRate then divides by the measured time. The cast comes first so
    // that the division is not an integer one.
    state.counters["rendered_seconds_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rate, benchmark::Counter::kIsRate);
    system->release();
}

// Gain 1 at distance 0, 0.5 at 1 and 0.25 at 3; the 1 in the divisor keeps distance 0 from
// dividing by zero.
float HalfRolloff(FMOD_CHANNEL*, float distance) { return 1.0f / (1.0f + distance); }

// One-pole low-pass that moves a fifth of the way to the input on each frame: a steady 1.0 gives
// 0.2, 0.36, 0.488. The state is local and starts from zero with each call, and the bound of 8
// keeps the index inside it.
FMOD_RESULT LowPass(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int channels) {
    float previous[8] = {};
    for (unsigned int frame = 0; frame < length; ++frame) {
        for (int c = 0; c < channels && c < 8; ++c) {
            size_t at = static_cast<size_t>(frame) * channels + c;
            previous[c] += 0.2f * (in[at] - previous[c]);
            out[at] = previous[c];
        }
    }
    return FMOD_OK;
}

// 32 voices, each in a group of its own: 2D (range 0) or 3D with the roll-off callback and
// a filter DSP on its group (range 1), as audio sources with a filter play.
void MixSources(benchmark::State& state) {
    const bool spatial = state.range(0) != 0;
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->init(100, FMOD_INIT_NORMAL, nullptr);
    system->set3DRolloffCallback(HalfRolloff);
    std::vector<float> data(44100);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<float>(i % 100) / 100.0f - 0.5f;
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 44100;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    // FMOD_3D_CUSTOMROLLOFF is what makes a sound use the callback set above; the 2D run leaves it
    // out.
    FMOD_MODE mode = FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL |
                     (spatial ? FMOD_3D | FMOD_3D_CUSTOMROLLOFF : FMOD_2D);
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(data.data()), mode, &info, &sound);
    FMOD_DSP_DESCRIPTION filter = {};
    filter.read = LowPass;
    for (int i = 0; i < 32; ++i) {
        FMOD::ChannelGroup* group = nullptr;
        system->createChannelGroup("source", &group);
        if (spatial) {
            FMOD::DSP* dsp = nullptr;
            system->createDSP(&filter, &dsp);
            group->addDSP(dsp, nullptr);
        }
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        channel->setChannelGroup(group);
        channel->setVolume(1.0f / 32);
        if (spatial) {
            // Spreads the voices over x from -3 to 3 and z from 0 to 31, so voice 10 sits at (0,
            // 0, 10).
            FMOD_VECTOR position = {static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i)};
            FMOD_VECTOR velocity = {0.0f, 0.0f, 1.0f};
            channel->set3DAttributes(&position, &velocity);
        }
    }
    unsigned int blockLength = 0;
    int rate = 0;
    system->getDSPBufferSize(&blockLength, nullptr);
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<float> out(blockLength * 2);
    for (auto _ : state) {
        system->mixBlocks(1, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rendered_seconds_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rate, benchmark::Counter::kIsRate);
    system->release();
}

}  // namespace

BENCHMARK(MixChannels)->Arg(1)->Arg(32);
BENCHMARK(MixSources)->Arg(0)->Arg(1);
