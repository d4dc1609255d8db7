/*
 * Times the mixing of one block through a chain of six DSPs on the master group. The setup creates
 * a system on the non-realtime null output, plays one looping sine and attaches the DSPs, all
 * before the timed loop, which then pulls one block per iteration.
 */
#include "audiokit_testing.h"
#include "fmod.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One looping voice through the six built-in filters on the master group, each bypassed
// (range 0) or at work (range 1); the two runs compare as a ratio of their times.
void MixThroughSixFilters(benchmark::State& state) {
    const bool active = state.range(0) != 0;
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->init(100, FMOD_INIT_NORMAL, nullptr);
    std::vector<float> data(48000);
    for (size_t i = 0; i < data.size(); ++i) {
        // 440 Hz over 48000 samples at 48000 Hz is 440 whole periods, so the loop point joins
        // without a click.
        data[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(data.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL,
                        &info, &sound);
    system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    FMOD::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    const FMOD_DSP_TYPE types[] = {FMOD_DSP_TYPE_LOWPASS, FMOD_DSP_TYPE_HIGHPASS,   FMOD_DSP_TYPE_ECHO,
                                   FMOD_DSP_TYPE_DISTORTION, FMOD_DSP_TYPE_CHORUS, FMOD_DSP_TYPE_SFXREVERB};
    for (FMOD_DSP_TYPE type : types) {
        FMOD::DSP* dsp = nullptr;
        system->createDSPByType(type, &dsp);
        // Both runs build the same chain and differ in this flag alone, so their ratio shows the
        // work of the filters and not that of having them attached.
        dsp->setBypass(!active);
        master->addDSP(dsp, nullptr);
    }
    unsigned int blockLength = 0;
    system->getDSPBufferSize(&blockLength, nullptr);
    // Interleaved stereo: two floats for each frame of the block.
    std::vector<float> out(blockLength * 2);
    for (auto _ : state) {
        system->mixBlocks(1, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(active ? "filters at work" : "filters bypassed");
    system->release();
}

}  // namespace

BENCHMARK(MixThroughSixFilters)->Arg(0)->Arg(1);
