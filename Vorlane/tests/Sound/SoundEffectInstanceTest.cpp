#include "SoundFixture.h"

#include "Sound/SoundResource.h"

#include <cstring>
#include <fstream>
#include <memory>

using namespace SoundTest;
using Vorlane::SharedPtr;
using Vorlane::SoundEffectInstance;
using Vorlane::SoundResource;

namespace {

// Gives the resource its own copy of the bytes. An empty string becomes a null pointer with length
// 0, which is how the tests build a sound without data.
SharedPtr<SoundResource> resourceOf(const std::string& bytes, bool chunked) {
    char* data = bytes.empty() ? nullptr : new char[bytes.size()];
    if (data) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    return SharedPtr<SoundResource>(new SoundResource(data, static_cast<unsigned int>(bytes.size()), chunked));
}

// Records the sound names in the order they are announced. The callback keeps a pointer to the
// counter, so the counter has to outlive the sounds played with it.
struct SubtitleCounter {
    void onSubtitle(void* parameters) { names.push_back(static_cast<Vorlane::SubtitleCallbackData*>(parameters)->soundName); }
    std::vector<std::string> names;
};

class SoundEffectInstanceTest : public SoundFixture {
protected:
    // A looping instance also gets a chunked resource, so the two flags agree as they do in the
    // tests that build instances by hand.
    SharedPtr<SoundEffectInstance> instance(bool looping = false, const std::string& subtitle = "",
                                            double seconds = 1.0) {
        return SharedPtr<SoundEffectInstance>(new SoundEffectInstance(
            resourceOf(TestSupport::toneWavOfSeconds(seconds), looping), 1.0f, subtitle, looping));
    }

    // The channel's one-shot reached its end: the TV says so and the table releases it.
    static void finish(KORA_CHANNEL channel) { _MediaEventCallback(channel, KORA_MEDIA_EVENT_END); }
};

}  // namespace

TEST_F(SoundEffectInstanceTest, AnEighthEffectStaysSilentAndReportsItIsStopped) {
    std::vector<SharedPtr<SoundEffectInstance> > effects;
    for (int count = 0; count < 8; ++count) {
        effects.push_back(instance());
        effects.back()->play(1.0f);
    }
    // Seven effects fill channels 1 to 7 in order. The eighth gets no channel, makes no call to
    // the TV and leaves the music channel 0 idle.
    for (int index = 0; index < 7; ++index) {
        EXPECT_EQ(effects[index]->getChannel(), index + 1);
        EXPECT_EQ(effects[index]->getState(), SoundEffectInstance::PLAYING);
    }
    EXPECT_EQ(effects[7]->getChannel(), -1);
    EXPECT_EQ(effects[7]->getState(), SoundEffectInstance::STOPPED);
    EXPECT_EQ(playedBuffers().size(), 7u);
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_IDLE);
}

TEST_F(SoundEffectInstanceTest, ALoopingInstanceFeedsItsChannelChunkByChunk) {
    // The events come from the test, not from the TV: its answers are forced.
    KoraJournal::forceResult("KORA_MEDIA_PlayBuffer", KORA_OK);
    SharedPtr<SoundEffectInstance> loop(new SoundEffectInstance(
        resourceOf(TestSupport::toneWavOfLength(5000), true), 0.5f, "", true));
    loop->play(1.0f);
    KORA_CHANNEL channel = loop->getChannel();
    ASSERT_EQ(channel, 1);
    EXPECT_EQ(_getChannelSoundBufferSize(channel), 5000u);
    EXPECT_EQ(_getChannelSoundBuffer(channel), loop->getResource()->getData());
    // The play has sent bytes 0 to 4095. Need-data sends the remaining 904, and the end event
    // wraps to the first byte with another 4096 instead of finishing the sound.
    _MediaEventCallback(channel, KORA_MEDIA_EVENT_NEED_DATA);
    _MediaEventCallback(channel, KORA_MEDIA_EVENT_END);
    EXPECT_EQ(playedBuffers(), (std::vector<std::string>{"1, 4096", "1, 904", "1, 4096"}));
    EXPECT_EQ(loop->getState(), SoundEffectInstance::PLAYING);
}

TEST_F(SoundEffectInstanceTest, PlayingAtVolumeZeroStopsAOneShotButNotALoop) {
    SharedPtr<SoundEffectInstance> once = instance();
    once->play(1.0f);
    // Volume zero on a one-shot that plays stops it and gives up its channel.
    once->play(0.0f);
    EXPECT_EQ(once->getState(), SoundEffectInstance::STOPPED);
    EXPECT_EQ(once->getChannel(), -1);
    SharedPtr<SoundEffectInstance> loop = instance(true);
    // A loop starts even when silent, and so holds its channel.
    loop->play(0.0f);
    EXPECT_EQ(loop->getState(), SoundEffectInstance::PLAYING);
    loop->play(0.0f);
    // One buffer from the one-shot and one from the loop: the second play of the running loop
    // sends nothing.
    EXPECT_EQ(playedBuffers().size(), 2u);
}

TEST_F(SoundEffectInstanceTest, ResumeContinuesAPausedInstanceAndRestartsAnyOther) {
    SubtitleCounter subtitles;
    manager->setSubtitleCallback(Vorlane::makeMemberCallback(&subtitles, &SubtitleCounter::onSubtitle));
    SharedPtr<SoundEffectInstance> voice = instance(false, "hello_vo");
    voice->play(1.0f);
    voice->pause();
    EXPECT_EQ(voice->getState(), SoundEffectInstance::PAUSED);
    // Pausing twice must reach the TV once, as the count of pause calls below shows.
    voice->pause();
    voice->resume();
    EXPECT_EQ(voice->getState(), SoundEffectInstance::PLAYING);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Pause").size(), 1u);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Resume").size(), 1u);
    // Playing already: only the subtitle is announced again.
    voice->resume();
    EXPECT_EQ(playedBuffers().size(), 1u);
    voice->stop();
    // A stopped instance has nothing to pause, so the count stays at 1.
    voice->pause();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Pause").size(), 1u);
    // With nothing to continue, resume plays from the start, which adds the second buffer.
    voice->resume();
    EXPECT_EQ(voice->getState(), SoundEffectInstance::PLAYING);
    EXPECT_EQ(playedBuffers().size(), 2u);
    // One play and three resumes give three announcements, so one of the four is silent.
    EXPECT_EQ(subtitles.names, (std::vector<std::string>{"hello_vo", "hello_vo", "hello_vo"}));
}

TEST_F(SoundEffectInstanceTest, WhatTheTVRefusesLeavesTheChannelAsItWas) {
    SharedPtr<SoundEffectInstance> once = instance();
    once->play(1.0f);
    KoraJournal::forceResult("KORA_MEDIA_Pause", KORA_ERROR);
    once->pause();
    // The state comes from the table, which stays at playing when the TV refuses the pause.
    EXPECT_EQ(once->getState(), SoundEffectInstance::PLAYING);
    KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_ERROR);
    once->stop();
    // The instance lets go of the channel; the table still says it plays.
    EXPECT_EQ(once->getChannel(), -1);
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_PLAYING);
}

TEST_F(SoundEffectInstanceTest, AFinishedInstanceKeepsItsOldChannelAndTakesItBackOnPlay) {
    SharedPtr<SoundEffectInstance> first = instance(false, "", 0.2);
    first->play(1.0f);
    // Ends the sound behind the instance's back: the table sets channel 1 to idle, but the
    // instance still remembers the number 1.
    finish(1);
    EXPECT_EQ(first->getState(), SoundEffectInstance::STOPPED);
    // The channel is idle already, so this makes no second call to the TV and leaves the channel
    // number in place.
    first->stop();
    EXPECT_EQ(first->getChannel(), 1);
    EXPECT_TRUE(argumentsOf("KORA_MEDIA_Stop") == std::vector<std::string>{"1"});

    SharedPtr<SoundEffectInstance> second = instance(false, "", 0.3);
    second->play(1.0f);
    ASSERT_EQ(second->getChannel(), 1);
    // The old instance sees the newcomer's sound.
    EXPECT_EQ(first->getState(), SoundEffectInstance::PLAYING);
    second->pause();
    EXPECT_EQ(first->getState(), SoundEffectInstance::PAUSED);
    // Takes channel 1 back from the paused newcomer with a fresh start, not a resume.
    first->play(1.0f);
    std::vector<std::string> buffers = playedBuffers();
    ASSERT_EQ(buffers.size(), 3u);
    // The tones last 0.2 s and 0.3 s, so the length of the buffer proves that the first instance's
    // bytes were sent.
    EXPECT_EQ(buffers[2], "1, " + std::to_string(first->getResource()->getLength()));
    // Both instances still point at channel 1, so the second reports the sound of the first.
    EXPECT_EQ(second->getState(), SoundEffectInstance::PLAYING);
}

TEST_F(SoundEffectInstanceTest, DestroyingStopsALoopButLetsAOneShotPlayOn) {
    SharedPtr<SoundEffectInstance> loop = instance(true);
    loop->play(1.0f);
    // Paused on purpose: destroying a loop has to stop it in this state too, or the channel would
    // stay taken.
    loop->pause();
    loop.reset();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_IDLE);
    SharedPtr<SoundEffectInstance> once = instance();
    once->play(1.0f);
    once.reset();
    // Still the single stop from the loop. The one-shot's channel goes on playing without its
    // instance.
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop").size(), 1u);
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_PLAYING);
}

TEST_F(SoundEffectInstanceTest, DataTheTVRefusesReleasesTheChannelAtOnce) {
    VorlaneTest::LogCapture log;
    // Both kinds of resource, as one is played whole and the other fed in chunks. Without data,
    // each offers 0 bytes to the TV.
    for (bool chunked : {false, true}) {
        SharedPtr<SoundEffectInstance> empty(new SoundEffectInstance(resourceOf("", chunked), 1.0f, "", chunked));
        empty->play(1.0f);
        EXPECT_EQ(empty->getState(), SoundEffectInstance::STOPPED);
        EXPECT_EQ(empty->getChannel(), -1);
        // The channel must be free at once, since no end event will come for a sound that did not
        // start. The next sound therefore gets channel 1 again.
        EXPECT_EQ(_getChannelStatus(1), CHANNEL_IDLE);
        EXPECT_EQ(_getChannelSoundBufferSize(1), 0u);
    }
    SharedPtr<SoundEffectInstance> noise(new SoundEffectInstance(resourceOf("no sound in here", false), 1.0f, "", false));
    noise->play(1.0f);
    EXPECT_EQ(noise->getState(), SoundEffectInstance::STOPPED);
    // The text is 16 bytes long and is refused for not being a sound. Each of the three refusals
    // is logged once.
    EXPECT_EQ(playedBuffers(), (std::vector<std::string>{"1, 0", "1, 0", "1, 16"}));
    EXPECT_EQ(log.errorCount(), 3u);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(SoundEffectInstanceTest, TheOperationsWithoutAChannelControlDoNothing) {
    // Not played, so it holds no channel while the calls below are made.
    SharedPtr<SoundEffectInstance> once = instance();
    once->setVolume(0.5f);
    once->setPitch(2.0f);
    once->setPosition(Vorlane::Vector2(1.0f, 2.0f));
    once->setPosition(1.0f, 2.0f, 3.0f);
    once->setPlaybackPosition(1.5f);
    once->setPlaybackPosition(10u);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Zero bytes are reported and the caller's buffer keeps its contents.
    EXPECT_EQ(once->getData(0, 4, buffer), 0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(once->getPlaybackPosition(), 0u);
    EXPECT_EQ(once->getDuration(), 0.0f);
    once->saveToWAV(dir.file("saved.wav"), 1, 2);
    EXPECT_FALSE(std::ifstream(dir.file("saved.wav")).good());
    EXPECT_TRUE(KoraJournal::calls().empty());
}
