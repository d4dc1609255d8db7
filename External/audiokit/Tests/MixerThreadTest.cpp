/*
 * Frees callback data right after stopping or releasing the object that uses it, while the mixer
 * runs in real time. Each round allocates a CallbackTarget, hands its address to FMOD as user
 * data, sleeps a short and varying time, ends the object, reads the call counter and frees the
 * target. One test does this through a channel's roll-off callback, the other through a DSP's read
 * callback. A call that came too late would touch freed memory, which a memory checker can report.
 */
#include "KitTestSupport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// What the callbacks read; freed right after its object is released, so a callback that
// runs afterwards reads freed memory.
struct CallbackTarget {
    // Atomic because callbacks raise it from another thread than the test that reads it.
    std::atomic<int> calls{0};
    float gain = 0.5f;
};

// Length counts frames, not samples: 64 frames in 6 channels are 384 floats. The input is walked
// with the output's channel count, so both must have the same layout.
FMOD_RESULT ScaleBlock(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int outChannels) {
    void* userData = nullptr;
    reinterpret_cast<FMOD::DSP*>(state->instance)->getUserData(&userData);
    CallbackTarget* target = static_cast<CallbackTarget*>(userData);
    ++target->calls;
    for (unsigned int i = 0; i < length * static_cast<unsigned int>(outChannels); ++i) {
        out[i] = in[i] * target->gain;
    }
    return FMOD_OK;
}

// Reads the object a channel's user data points at, as the engine's roll-off reads its source.
float RolloffFromTarget(FMOD_CHANNEL* channel, float) {
    void* userData = nullptr;
    // The channel is already playing before the test calls setUserData, so a callback can find no
    // target yet. It then answers silence and is not counted.
    if (reinterpret_cast<FMOD::Channel*>(channel)->getUserData(&userData) != FMOD_OK || userData == nullptr) {
        return 0.0f;
    }
    CallbackTarget* target = static_cast<CallbackTarget*>(userData);
    ++target->calls;
    return target->gain;
}

}  // namespace

TEST(AudioKitMixerThread, StoppingA3DChannelEndsItsRolloffCallbacksBeforeItsObjectGoes) {
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    // At 96 kHz a block of 64 frames lasts about 0.67 ms, so the mixer wakes often enough to meet
    // the short sleeps below.
    system->setDSPBufferSize(64, 2);
    system->setSoftwareFormat(96000, FMOD_SOUND_FORMAT_PCM16, 0, 6, FMOD_DSP_RESAMPLER_LINEAR);
    ASSERT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    system->set3DRolloffCallback(RolloffFromTarget);
    // 20000 frames last about 0.2 s and the sound loops, so no channel runs out by itself during a
    // round.
    std::vector<float> data(20000, 0.25f);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 96000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(data.data()),
                                           FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL | FMOD_3D |
                                               FMOD_3D_CUSTOMROLLOFF,
                                           &info, &sound));
    int totalCalls = 0;
    for (int round = 0; round < 60; ++round) {
        std::unique_ptr<CallbackTarget> target(new CallbackTarget());
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        channel->setUserData(target.get());
        FMOD_VECTOR position = {0, 0, 2};
        channel->set3DAttributes(&position, nullptr);
        // The sleep steps through 400, 489, 578, 667 and 756 microseconds, so the stop falls at
        // different points of a mixer block.
        std::this_thread::sleep_for(std::chrono::microseconds(400 + 89 * (round % 5)));
        // Once stop returns, no roll-off call may be running or still come. Only then is the
        // counter final and the target free to go, so the order stop, load, reset must stay.
        ASSERT_EQ(FMOD_OK, channel->stop());
        totalCalls += target->calls.load();
        target.reset();
    }
    // A single round may see no callback, but with none in all sixty rounds the test would have
    // proved nothing.
    EXPECT_GT(totalCalls, 0);
    EXPECT_EQ(FMOD_OK, system->release());
}

TEST(AudioKitMixerThread, StoppingChannelsAndReleasingGroupsAndDSPsWhileItMixesIsClean) {
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    system->setDSPBufferSize(64, 2);
    system->setSoftwareFormat(96000, FMOD_SOUND_FORMAT_PCM16, 0, 6, FMOD_DSP_RESAMPLER_LINEAR);
    ASSERT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    std::vector<float> data(20000, 0.25f);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 96000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(data.data()),
                                           FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound));
    int totalCalls = 0;
    for (int round = 0; round < 60; ++round) {
        std::unique_ptr<CallbackTarget> target(new CallbackTarget());
        FMOD::ChannelGroup* group = nullptr;
        ASSERT_EQ(FMOD_OK, system->createChannelGroup("round", &group));
        FMOD_DSP_DESCRIPTION description = {};
        description.read = ScaleBlock;
        // The target is part of the description, so the DSP has it from creation on and ScaleBlock
        // needs no null check.
        description.userdata = target.get();
        FMOD::DSP* dsp = nullptr;
        system->createDSP(&description, &dsp);
        group->addDSP(dsp, nullptr);
        FMOD::Channel* channels[4] = {};
        // The loop variable is a reference to the pointer, so playSound fills the array itself.
        for (FMOD::Channel*& channel : channels) {
            system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
            channel->setChannelGroup(group);
            channel->setVolume(0.5f);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 97 * (round % 7)));
        // The DSP and group are taken down with their channels in mixed states: one stopped, one
        // paused, two still playing.
        channels[0]->stop();
        channels[1]->setPaused(true);
        // Even rounds release the DSP while its group still exists, odd rounds release the group
        // first with the DSP still attached. In both orders the target is freed only after the
        // DSP's release has returned.
        if (round % 2 == 0) {
            ASSERT_EQ(FMOD_OK, dsp->release());
            totalCalls += target->calls.load();
            target.reset();
            group->release();
        } else {
            group->release();
            ASSERT_EQ(FMOD_OK, dsp->release());
            totalCalls += target->calls.load();
            target.reset();
        }
        // The channels outlive their group and are stopped here. The results go unchecked, since
        // channels[0] was stopped before.
        for (FMOD::Channel* channel : channels) {
            channel->stop();
        }
        system->update();
    }
    EXPECT_GT(totalCalls, 0);
    // Closing waits for the mixer; the suspended output mixes nothing meanwhile.
    system->setOutputSuspended(1000);
    system->setOutputSuspended(0);
    // Close and release are called separately, so release must also succeed on a system that is
    // already closed.
    EXPECT_EQ(FMOD_OK, system->close());
    EXPECT_EQ(FMOD_OK, system->release());
}
