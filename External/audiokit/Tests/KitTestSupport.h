/*
 * Gives a test a running FMOD system and takes it down again at the end of the scope, clearing the
 * kit's testing state before and after. With the default output, a test creates sounds and
 * channels through the public system pointer and then pulls audio with Left, which also moves
 * playback forward. Results can therefore be counted in frames: two pulled blocks are 512 frames.
 */
#pragma once

#include "audiokit_testing.h"
#include "fmod.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A system on the pulled null output, stereo, 48 kHz, blocks of 256 frames.
class PulledSystem {
public:
    explicit PulledSystem(FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_NOSOUND_NRT, const char* file = nullptr) {
        AudioKitTesting::ClearAll();
        EXPECT_EQ(FMOD_OK, FMOD::System_Create(&system));
        EXPECT_EQ(FMOD_OK, system->setOutput(output));
        if (file != nullptr) {
            EXPECT_EQ(FMOD_OK, system->setOutputFileName(file));
        }
        // The block size has to be set before init, because FMOD does not change it on a running
        // system.
        EXPECT_EQ(FMOD_OK, system->setDSPBufferSize(kBlock, 4));
        EXPECT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    }
    ~PulledSystem() {
        system->release();
        AudioKitTesting::ClearAll();
    }
    PulledSystem(const PulledSystem&) = delete;
    PulledSystem& operator=(const PulledSystem&) = delete;

    // A mono float sound holding the same value in every frame.
    FMOD::Sound* ConstantSound(float value, unsigned int frames, FMOD_MODE loop = FMOD_LOOP_OFF,
                               int frequency = 48000) {
        std::vector<float> data(frames, value);
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        // The length is in bytes: 1000 mono float frames make 4000.
        info.length = static_cast<unsigned int>(data.size() * sizeof(float));
        info.numchannels = 1;
        info.defaultfrequency = frequency;
        info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
        FMOD::Sound* sound = nullptr;
        // The vector dies on return, so this relies on FMOD_OPENMEMORY copying the samples.
        EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(data.data()),
                                               FMOD_OPENMEMORY | FMOD_OPENRAW | loop, &info, &sound));
        return sound;
    }

    // The left channel of the next blocks.
    std::vector<float> Left(int blocks) {
        std::vector<float> mixed(static_cast<size_t>(blocks) * kBlock * 2);
        EXPECT_EQ(FMOD_OK, system->mixBlocks(blocks, mixed.data()));
        std::vector<float> left(static_cast<size_t>(blocks) * kBlock);
        for (size_t i = 0; i < left.size(); ++i) {
            // The mix is interleaved stereo, so even indexes are the left channel.
            left[i] = mixed[2 * i];
        }
        return left;
    }

    uint64_t Clock() {
        unsigned int hi = 0;
        unsigned int lo = 0;
        system->getDSPClock(&hi, &lo);
        // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined.
        return (static_cast<uint64_t>(hi) << 32) | lo;
    }

    static constexpr unsigned int kBlock = 256;
    FMOD::System* system = nullptr;
};
