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
    state.counters["rendered_seconds_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rate, benchmark::Counter::kIsRate);
    system->release();
}

}  // namespace

BENCHMARK(MixChannels)->Arg(1)->Arg(32);
