/*
 * Tests how channel groups scale, pause, stop and filter what plays inside them. Channels feed
 * their group and groups feed their parent up to the master, and the tests read the result as
 * single samples of a constant sound. The DSP test hangs two Doubler callbacks on a group and
 * counts how the mixer calls them.
 */
#include "KitTestSupport.h"

#include <algorithm>

namespace {

// Doubles what it is handed and counts its calls and the largest block.
struct Doubler {
    int calls = 0;
    unsigned int largest = 0;
};

// The counters are reached through the user data of the DSP instance, which MakeDoubler filled.
// The Doubler must outlive the DSP, as just its address is handed over.
FMOD_RESULT DoubleBlock(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int outChannels) {
    void* userData = nullptr;
    reinterpret_cast<FMOD::DSP*>(state->instance)->getUserData(&userData);
    Doubler* doubler = static_cast<Doubler*>(userData);
    ++doubler->calls;
    doubler->largest = std::max(doubler->largest, length);
    for (unsigned int i = 0; i < length * static_cast<unsigned int>(outChannels); ++i) {
        out[i] = in[i] * 2.0f;
    }
    return FMOD_OK;
}

FMOD::DSP* MakeDoubler(FMOD::System* system, Doubler& doubler) {
    FMOD_DSP_DESCRIPTION description = {};
    description.read = DoubleBlock;
    description.userdata = &doubler;
    FMOD::DSP* dsp = nullptr;
    EXPECT_EQ(FMOD_OK, system->createDSP(&description, &dsp));
    return dsp;
}

}  // namespace

TEST(AudioKitChannelGroup, GroupsNestUnderTheMasterAndScaleByTheirVolumes) {
    PulledSystem kit;
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->getMasterChannelGroup(&master));
    FMOD::ChannelGroup* outer = nullptr;
    FMOD::ChannelGroup* inner = nullptr;
    kit.system->createChannelGroup(nullptr, &outer);
    kit.system->createChannelGroup("inner", &inner);
    FMOD::ChannelGroup* parent = nullptr;
    inner->getParentGroup(&parent);
    EXPECT_EQ(master, parent);
    ASSERT_EQ(FMOD_OK, outer->addGroup(inner));
    inner->getParentGroup(&parent);
    EXPECT_EQ(outer, parent);
    // outer already contains inner, so this would close a cycle.
    EXPECT_EQ(FMOD_ERR_DSP_CONNECTION, inner->addGroup(outer));
    FMOD::Sound* sound = kit.ConstantSound(0.8f, 5000);
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    channel->setChannelGroup(inner);
    int count = 0;
    inner->getNumChannels(&count);
    EXPECT_EQ(1, count);
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);
    master->setVolume(0.5f);
    // 0.8 * 0.5 * 0.5 * 0.5 = 0.1, one factor for each group up to the master; after the release
    // below, the master's factor alone leaves 0.4.
    EXPECT_FLOAT_EQ(0.1f, kit.Left(1)[3]);
    // Releasing the inner group moves its channel to the master group.
    ASSERT_EQ(FMOD_OK, inner->release());
    EXPECT_FLOAT_EQ(0.4f, kit.Left(1)[3]);
    outer->setPaused(true);
    channel->setChannelGroup(outer);
    EXPECT_EQ(0.0f, kit.Left(1)[3]);
    ASSERT_EQ(FMOD_OK, outer->stop());
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->setVolume(1.0f));
    // Releasing the master group succeeds but does not remove it: the system still hands out the
    // same one.
    EXPECT_EQ(FMOD_OK, master->release());
    EXPECT_EQ(FMOD_OK, kit.system->getMasterChannelGroup(&parent));
    EXPECT_EQ(master, parent);
    outer->release();
}

TEST(AudioKitChannelGroup, TheChainRunsItsDSPsInOrderOnBlocksOfTheBufferLength) {
    PulledSystem kit;
    FMOD::ChannelGroup* group = nullptr;
    kit.system->createChannelGroup("chain", &group);
    Doubler first;
    Doubler second;
    FMOD::DSP* a = MakeDoubler(kit.system, first);
    FMOD::DSP* b = MakeDoubler(kit.system, second);
    group->addDSP(a, nullptr);
    group->addDSP(b, nullptr);
    FMOD::Sound* sound = kit.ConstantSound(0.1f, 5000);
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    channel->setChannelGroup(group);
    EXPECT_FLOAT_EQ(0.4f, kit.Left(1)[7]);
    b->setBypass(true);
    EXPECT_FLOAT_EQ(0.2f, kit.Left(1)[7]);
    // A bypassed DSP is not called, so the second block adds to the count of first alone.
    EXPECT_EQ(2, first.calls);
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(PulledSystem::kBlock, first.largest);
    // release() also takes the DSP out of the chain. With b still bypassed, the sample is back at
    // 0.1.
    ASSERT_EQ(FMOD_OK, a->release());
    EXPECT_FLOAT_EQ(0.1f, kit.Left(1)[7]);
    EXPECT_EQ(2, first.calls);
    b->release();
    group->release();
}
