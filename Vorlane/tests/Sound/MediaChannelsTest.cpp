/*
 * Drives the channel table directly and checks it through its getters and the journal of calls to
 * the TV. Tests put channels into a state, then feed them, send media events or pause, resume and
 * stop them together. With the answers forced to succeed or fail, each expectation shows whether
 * the table changes its state only after the TV has agreed. Channel 0 carries the music and
 * channels 1 to 7 the effects, and the two kinds follow different rules.
 */
#include "SoundFixture.h"

#include "Sound/SoundResource.h"

#include <functional>

using namespace SoundTest;

namespace {

// The channel table against the stand-in's journal; its answers are forced, so that only
// the table's own logic is seen.
class MediaChannels : public SoundFixture {
protected:
    // The base has to run first: it clears the forced results, and would wipe these if they were
    // set before it.
    void SetUp() override {
        SoundFixture::SetUp();
        KoraJournal::forceResult("KORA_MEDIA_PlayBuffer", KORA_OK);
        KoraJournal::forceResult("KORA_MEDIA_PlayFile", KORA_OK);
        KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_OK);
        KoraJournal::forceResult("KORA_MEDIA_Pause", KORA_OK);
        KoraJournal::forceResult("KORA_MEDIA_Resume", KORA_OK);
    }

    static std::vector<std::string> functions() { return KoraJournal::functions(); }

    // Larger than the biggest size that a test hands over with it, 10000, so a chunk stays inside
    // the array.
    char data[20000] = {};
};

}  // namespace

TEST_F(MediaChannels, FeedsLoopingDataInChunksThatWrapToTheFirstByte) {
    struct Case {
        uint32_t size;
        std::vector<std::string> feeds;
    } cases[] = {
        {4096, {"2, 4096", "2, 4096", "2, 4096"}},
        {5000, {"2, 4096", "2, 904", "2, 4096"}},
        {10000, {"2, 4096", "2, 4096", "2, 1808", "2, 4096"}},
        {100, {"2, 100", "2, 100"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.size);
        KoraJournal::clear();
        // Setting a buffer also starts again at its first byte. The case of 5000 leaves the offset
        // at 4096, yet the next case must begin with a full chunk.
        _setChannelSoundBuffer(2, data, item.size);
        for (size_t feed = 0; feed < item.feeds.size(); ++feed) {
            EXPECT_EQ(playBufferOnChannel(2), 0);
        }
        EXPECT_EQ(playedBuffers(), item.feeds);
        // The data ends exactly with a chunk here, so the offset must already be back at 0. Left
        // at 4096, the next feed would have nothing to send.
        if (item.size == 4096) {
            EXPECT_EQ(offsets[2], 0u);
        }
    }
}

TEST_F(MediaChannels, ARefusedChunkLeavesTheOffset) {
    _setChannelSoundBuffer(3, data, 5000);
    // Moves the offset to 4096, which leaves 5000 - 4096 = 904 bytes for the next chunk.
    ASSERT_EQ(playBufferOnChannel(3), 0);
    KoraJournal::forceResult("KORA_MEDIA_PlayBuffer", KORA_ERROR);
    EXPECT_EQ(playBufferOnChannel(3), -1);
    // The offset advances only after the TV has accepted a chunk. The refused 904 bytes are
    // therefore offered again, and the journal shows them twice.
    EXPECT_EQ(offsets[3], 4096u);
    KoraJournal::forceResult("KORA_MEDIA_PlayBuffer", KORA_OK);
    EXPECT_EQ(playBufferOnChannel(3), 0);
    EXPECT_EQ(playedBuffers(), (std::vector<std::string>{"3, 4096", "3, 904", "3, 904"}));
}

TEST_F(MediaChannels, HandsOutTheFirstIdleEffectChannel) {
    for (KORA_CHANNEL channel : {1, 2, 3}) {
        _setChannelStatus(channel, CHANNEL_PLAYING);
    }
    EXPECT_EQ(_getFreeChannel(), 4);
    // Paused channels are as taken as playing ones. With 1 to 7 in use the answer is -1 although
    // channel 0 is idle, because the music channel is not handed out to effects.
    for (KORA_CHANNEL channel = 4; channel < 8; ++channel) {
        _setChannelStatus(channel, CHANNEL_PAUSED);
    }
    _setChannelStatus(0, CHANNEL_IDLE);
    EXPECT_EQ(_getFreeChannel(), -1);
}

TEST_F(MediaChannels, TheChannelMinusOneIsNoChannel) {
    // An instance without a channel carries -1, so the table has to accept it as an index: getters
    // give neutral values, setters do nothing, and operations with a result return -1.
    EXPECT_EQ(_getChannelStatus(-1), CHANNEL_NONE);
    EXPECT_EQ(_getChannelSoundBuffer(-1), nullptr);
    EXPECT_EQ(_getChannelSoundBufferSize(-1), 0u);
    _setChannelStatus(-1, CHANNEL_PLAYING);
    _setChannelSoundBuffer(-1, data, 10);
    EXPECT_EQ(_clearChannelSoundResource(-1), -1);
    // A real channel gives 0 even when it holds no resource.
    EXPECT_EQ(_clearChannelSoundResource(5), 0);
    EXPECT_EQ(playBufferOnChannel(-1), -1);
    EXPECT_TRUE(KoraJournal::calls().empty());
}

TEST_F(MediaChannels, TheMediaCallbackFeedsLoopsAndReleasesFinishedChannels) {
    // The size tells the two kinds of sound apart: above zero the channel loops over its buffer,
    // zero marks a one-shot. The message is the raw event number: 1 end, 2 start, 3 need-data,
    // 61440 break-off.
    struct Case {
        const char* name;
        KORA_CHANNEL channel;
        ChannelState state;
        uint32_t size;
        KORA_CB_MSG message;
        // Makes KORA_MEDIA_Stop fail for this case; the channel must then keep its state.
        bool stopRefused;
        std::vector<std::string> calls;
        ChannelState stateAfter;
        uint32_t sizeAfter;
    } cases[] = {
        {"end on an idle channel", 3, CHANNEL_IDLE, 5000, 1, false, {}, CHANNEL_IDLE, 5000},
        {"end on a looping channel", 3, CHANNEL_PLAYING, 5000, 1, false, {"KORA_MEDIA_PlayBuffer"}, CHANNEL_PLAYING,
         5000},
        {"end on a one-shot", 3, CHANNEL_PLAYING, 0, 1, false, {"KORA_MEDIA_Stop"}, CHANNEL_IDLE, 0},
        {"end on a paused one-shot", 3, CHANNEL_PAUSED, 0, 1, false, {"KORA_MEDIA_Stop"}, CHANNEL_IDLE, 0},
        {"end on a one-shot the TV will not stop", 3, CHANNEL_PLAYING, 0, 1, true, {"KORA_MEDIA_Stop"},
         CHANNEL_PLAYING, 0},
        {"end on the music", 0, CHANNEL_PLAYING, 0, 1, false, {"KORA_MEDIA_Stop"}, CHANNEL_IDLE, 0},
        {"need-data on a looping channel", 4, CHANNEL_PLAYING, 5000, 3, false, {"KORA_MEDIA_PlayBuffer"},
         CHANNEL_PLAYING, 5000},
        {"need-data on a one-shot", 4, CHANNEL_PLAYING, 0, 3, false, {}, CHANNEL_PLAYING, 0},
        {"need-data on an idle channel", 4, CHANNEL_IDLE, 5000, 3, false, {}, CHANNEL_IDLE, 5000},
        {"start on an effect channel", 5, CHANNEL_PLAYING, 0, 2, false, {}, CHANNEL_PLAYING, 0},
        {"break-off on an effect channel", 5, CHANNEL_PLAYING, 0, 61440, false, {}, CHANNEL_PLAYING, 0},
        {"break-off before any music", 0, CHANNEL_PLAYING, 0, 61440, false, {"KORA_MEDIA_Stop"}, CHANNEL_PLAYING, 0},
        {"an unknown event", 3, CHANNEL_PLAYING, 0, 7, false, {}, CHANNEL_PLAYING, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        _setChannelStatus(item.channel, item.state);
        _setChannelSoundBuffer(item.channel, data, item.size);
        // Set in both directions, as a refusal forced by one case would otherwise last into the
        // next.
        KoraJournal::forceResult("KORA_MEDIA_Stop", item.stopRefused ? KORA_ERROR : KORA_OK);
        KoraJournal::clear();
        // An end or need-data event feeds a looping channel that plays. An end stops a one-shot,
        // which becomes idle once the stop succeeds; a break-off on channel 0 stops the music but
        // leaves its status, and with no track remembered nothing is played again.
        _MediaEventCallback(item.channel, item.message);
        EXPECT_EQ(functions(), item.calls);
        EXPECT_EQ(_getChannelStatus(item.channel), item.stateAfter);
        EXPECT_EQ(_getChannelSoundBufferSize(item.channel), item.sizeAfter);
        _setChannelStatus(item.channel, CHANNEL_IDLE);
    }
}

TEST_F(MediaChannels, TheMusicIsRestartedAtMostThreeTimesBetweenStarts) {
    // The path has to be remembered first, since a restart plays the file from the table's memory
    // of it.
    _setCurrentMusicTrack("/Audio/Music/theme.ogg");
    // Errors one to three each give a stop and a new start. The fourth finds the three restarts
    // used up and gives the stop alone, so the journal ends with an unpaired KORA_MEDIA_Stop.
    for (int event = 0; event < 4; ++event) {
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    }
    EXPECT_EQ(functions(), (std::vector<std::string>{"KORA_MEDIA_Stop", "KORA_MEDIA_PlayFile", "KORA_MEDIA_Stop",
                                                     "KORA_MEDIA_PlayFile", "KORA_MEDIA_Stop", "KORA_MEDIA_PlayFile",
                                                     "KORA_MEDIA_Stop"}));
    EXPECT_EQ(argumentsOf("KORA_MEDIA_PlayFile")[0], "0, /Audio/Music/theme.ogg, 0");

    // A start on channel 0 allows three more; one on another channel does not.
    _MediaEventCallback(2, KORA_MEDIA_EVENT_START);
    // Still at the limit, so the count of starts stays at 3 after this error.
    _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_PlayFile").size(), 3u);
    _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_START);
    // The start event on the music channel has reset the count, so this error brings the fourth
    // PlayFile.
    _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_PlayFile").size(), 4u);
}

TEST_F(MediaChannels, ARefusedRestartOrStopDoesNotCount) {
    _setCurrentMusicTrack("/Audio/Music/theme.ogg");
    KoraJournal::forceResult("KORA_MEDIA_PlayFile", KORA_ERROR);
    // Three refused restarts would exhaust the limit if the attempts were counted instead of the
    // successes.
    for (int event = 0; event < 3; ++event) {
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    }
    KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_ERROR);
    // With the stop refused as well, this event must not use up a restart either.
    _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_OK);
    KoraJournal::forceResult("KORA_MEDIA_PlayFile", KORA_OK);
    // Forgets the failed attempts in the journal, so that the count below covers the four events
    // that follow. Three successful restarts out of four show that the whole allowance was still
    // there.
    KoraJournal::clear();
    for (int event = 0; event < 4; ++event) {
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    }
    EXPECT_EQ(argumentsOf("KORA_MEDIA_PlayFile").size(), 3u);
}

TEST_F(MediaChannels, PauseResumeAndStopAllLeaveTheMusicAlone) {
    for (KORA_CHANNEL channel = 0; channel < 8; ++channel) {
        _setChannelStatus(channel, CHANNEL_PLAYING);
    }
    // An idle channel in the middle of the range has to be skipped by the pause, and so by the
    // resume and the stop after it.
    _setChannelStatus(5, CHANNEL_IDLE);
    s3eSoundPauseAllChannels();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Pause"), (std::vector<std::string>{"1", "2", "3", "4", "6", "7"}));
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    EXPECT_EQ(_getChannelStatus(7), CHANNEL_PAUSED);
    s3eSoundResumeAllChannels();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Resume").size(), 6u);
    EXPECT_EQ(_getChannelStatus(7), CHANNEL_PLAYING);
    // One paused channel among the playing ones: stopping has to cover both states.
    _setChannelStatus(4, CHANNEL_PAUSED);
    s3eSoundStopAllChannels();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"1", "2", "3", "4", "6", "7"}));
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    // The stopped channels are idle again, and the search starts from the lowest effect channel.
    EXPECT_EQ(_getFreeChannel(), 1);
}

TEST_F(MediaChannels, WhatTheTVRefusesLeavesTheStateAsItWas) {
    struct Case {
        const char* function;
        ChannelState before;
        // The operation on all channels that makes the call named in function. Channel 6 is the
        // one put to use here, so a single refusal decides the outcome.
        std::function<void()> all;
    } cases[] = {
        {"KORA_MEDIA_Pause", CHANNEL_PLAYING, s3eSoundPauseAllChannels},
        {"KORA_MEDIA_Resume", CHANNEL_PAUSED, s3eSoundResumeAllChannels},
        {"KORA_MEDIA_Stop", CHANNEL_PAUSED, s3eSoundStopAllChannels},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.function);
        _setChannelStatus(6, item.before);
        KoraJournal::forceResult(item.function, KORA_ERROR);
        item.all();
        EXPECT_EQ(_getChannelStatus(6), item.before);
        KoraJournal::forceResult(item.function, KORA_OK);
        _setChannelStatus(6, CHANNEL_IDLE);
    }
}

TEST_F(MediaChannels, AChannelHoldsItsResourceUntilItIsIdle) {
    Vorlane::SharedPtr<Vorlane::SoundResource> resource(new Vorlane::SoundResource(new char[8](), 8, true));
    _holdChannelSoundResource(3, resource);
    _setChannelStatus(3, CHANNEL_PLAYING);
    // One reference is the test's own, the other the table's. The channel keeps the bytes alive
    // for as long as the TV may still read them.
    EXPECT_EQ(resource.use_count(), 2);
    // A refused stop keeps the channel playing, and its bytes with it.
    KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_ERROR);
    s3eSoundStopAllChannels();
    EXPECT_EQ(resource.use_count(), 2);
    KoraJournal::forceResult("KORA_MEDIA_Stop", KORA_OK);
    s3eSoundStopAllChannels();
    // Becoming idle drops the table's reference, so the count falls back to the test's own.
    EXPECT_EQ(resource.use_count(), 1);
    EXPECT_EQ(_getChannelSoundResource(3).get(), nullptr);

    _clearChannelSoundResource(4);
    _holdChannelSoundResource(4, resource);
    _setChannelStatus(4, CHANNEL_PLAYING);
    // No looping buffer was set on channel 4, so the end takes the one-shot path: stop, idle,
    // release. The resource must go on this path as it does when everything is stopped.
    _MediaEventCallback(4, KORA_MEDIA_EVENT_END);
    EXPECT_EQ(resource.use_count(), 1);
}
