/*
 * Checks a DSP that is played like a sound: it runs once for each mixed block, follows its
 * channel's pause and volume, and takes the channel down when released. QuarterSource adds a fixed
 * level to its input and counts its calls in gReads, so the pulled samples and the counter
 * together show how often and on what input it ran.
 */
#include "KitTestSupport.h"

#include <vector>

namespace {

int gReads = 0;

// Writes a quarter into every sample; the input must be silence.
FMOD_RESULT QuarterSource(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int channels) {
    ++gReads;
    for (unsigned int i = 0; i < length * static_cast<unsigned int>(channels); ++i) {
        // Adding to the input rather than overwriting it makes a non-silent input visible: 0.1
        // would come out as 0.35.
        out[i] = in[i] + 0.25f;
    }
    return FMOD_OK;
}

}  // namespace

TEST(PlayDSPTest, ADSPPlayedAsASoundFillsItsChannelOnceABlockAndEndsWithTheDSP) {
    PulledSystem kit;
    FMOD_DSP_DESCRIPTION description = {};
    description.read = QuarterSource;
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createDSP(&description, &dsp));
    FMOD::Channel* channel = nullptr;
    // Started paused, so the first pulled block can show that a paused channel never calls the
    // DSP.
    ASSERT_EQ(FMOD_OK, kit.system->playDSP(FMOD_CHANNEL_FREE, dsp, true, &channel));
    gReads = 0;
    EXPECT_EQ(0.0f, kit.Left(1)[10]);
    EXPECT_EQ(0, gReads);
    channel->setPaused(false);
    channel->setVolume(0.5f);
    // In a chain as well, it still runs only as the channel's sound.
    FMOD::ChannelGroup* master = nullptr;
    kit.system->getMasterChannelGroup(&master);
    master->addDSP(dsp, nullptr);
    std::vector<float> left = kit.Left(2);
    // 0.25 from the DSP times the volume 0.5 gives 0.125. A second run in the master chain would
    // add another 0.25 and show 0.375.
    EXPECT_FLOAT_EQ(0.125f, left[0]);
    EXPECT_FLOAT_EQ(0.125f, left[left.size() - 1]);
    EXPECT_EQ(2, gReads);
    bool playing = false;
    EXPECT_EQ(FMOD_OK, channel->isPlaying(&playing));
    EXPECT_TRUE(playing);
    unsigned int position = 7;
    EXPECT_EQ(FMOD_OK, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, channel->setPosition(10, FMOD_TIMEUNIT_PCM));
    ASSERT_EQ(FMOD_OK, dsp->release());
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    EXPECT_EQ(0.0f, kit.Left(1)[10]);
}
