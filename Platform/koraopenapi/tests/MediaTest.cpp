#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include "OggTone.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::pair<KORA_CHANNEL, KORA_CB_MSG> Event;

std::vector<Event> gEvents;
std::function<void(KORA_CHANNEL, KORA_CB_MSG)> gReaction;

void onMedia(KORA_CHANNEL channel, KORA_CB_MSG message) {
    gEvents.push_back(Event(channel, message));
    if (gReaction) {
        gReaction(channel, message);
    }
}

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned int length(const std::string& text) { return static_cast<unsigned int>(text.size()); }

// Feeds a channel the way the game feeds a looping sound: 4096-byte pieces that wrap.
struct LoopFeeder {
    std::string data;
    size_t offset = 0;

    int feed(KORA_CHANNEL channel) {
        size_t piece = std::min<size_t>(4096, data.size() - offset);
        int status = KORA_MEDIA_PlayBuffer(channel, bytes(data) + offset, static_cast<unsigned int>(piece));
        offset = (offset + piece) % data.size();
        return status;
    }
};

class Media : public ::testing::Test {
protected:
    void SetUp() override {
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
        gEvents.clear();
        gReaction = nullptr;
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(onMedia, &options), KORA_OK);
    }

    void TearDown() override {
        gReaction = nullptr;
        KORA_MEDIA_Finalize();
    }

    // Updates the channels until `done` holds; false when `seconds` ran out first.
    static bool updateUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            KORA_STANDIN_UpdateMedia();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static void updateFor(double seconds) {
        updateUntil([] { return false; }, seconds);
    }

    static std::vector<KORA_CB_MSG> eventsOf(KORA_CHANNEL channel) {
        std::vector<KORA_CB_MSG> messages;
        for (const Event& event : gEvents) {
            if (event.first == channel) {
                messages.push_back(event.second);
            }
        }
        return messages;
    }

    static int count(KORA_CHANNEL channel, KORA_CB_MSG message) {
        int seen = 0;
        for (KORA_CB_MSG each : eventsOf(channel)) {
            seen += each == message ? 1 : 0;
        }
        return seen;
    }

    static std::function<bool()> ended(KORA_CHANNEL channel) {
        return [channel] { return count(channel, KORA_MEDIA_EVENT_END) > 0; };
    }

    TestSupport::TempDir mDir;
};

}  // namespace

TEST_F(Media, PlaysThroughTheOutputTheEnvironmentChooses) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    std::string expected = drivers && std::string(drivers) == "null" ? "OpenAL" : "clock";
    EXPECT_EQ(KORA_STANDIN_MediaOutput(), expected);
    KORA_MEDIA_Finalize();
    EXPECT_STREQ(KORA_STANDIN_MediaOutput(), "none");
    KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
    EXPECT_EQ(KORA_MEDIA_Initialize(onMedia, &options), KORA_OK);
}

TEST_F(Media, RecordsEveryCallAndRefusesWhatItCannotPlay) {
    TestSupport::CapturedOutput errors(2);
    const std::string wav = TestSupport::toneWavOfSeconds(0.05);
    const std::string text = mDir.write("notes.txt", "not a sound");
    struct Case {
        const char* name;
        std::function<int()> call;
        int status;
    } cases[] = {
        {"a WAV", [&] { return KORA_MEDIA_PlayBuffer(3, bytes(wav), length(wav)); }, KORA_OK},
        {"an Ogg Vorbis file",
         [&] {
             std::string ogg = KoraTest::oggTone(0.1);
             return KORA_MEDIA_PlayBuffer(4, bytes(ogg), length(ogg));
         },
         KORA_OK},
        {"the start of a WAV", [&] { return KORA_MEDIA_PlayBuffer(5, bytes(wav), 4096); }, KORA_OK},
        {"channel 8", [&] { return KORA_MEDIA_PlayBuffer(8, bytes(wav), length(wav)); }, KORA_ERROR},
        {"channel -1", [&] { return KORA_MEDIA_Stop(-1); }, KORA_ERROR},
        {"no bytes", [&] { return KORA_MEDIA_PlayBuffer(1, bytes(wav), 0); }, KORA_ERROR},
        {"a null buffer", [&] { return KORA_MEDIA_PlayBuffer(1, nullptr, 10); }, KORA_ERROR},
        {"bytes that are no sound", [&] { return KORA_MEDIA_PlayBuffer(1, bytes(text), 11); }, KORA_ERROR},
        {"a missing file", [&] { return KORA_MEDIA_PlayFile(0, mDir.file("missing.ogg").c_str(), 0); }, KORA_ERROR},
        {"a file that is no sound", [&] { return KORA_MEDIA_PlayFile(0, text.c_str(), 0); }, KORA_ERROR},
        {"a null path", [&] { return KORA_MEDIA_PlayFile(0, nullptr, 0); }, KORA_ERROR},
        {"a sound file", [&] { return KORA_MEDIA_PlayFile(0, mDir.write("tone.wav", wav).c_str(), 0); }, KORA_OK},
        {"pausing a channel that plays", [&] { return KORA_MEDIA_Pause(0); }, KORA_OK},
        {"resuming it", [&] { return KORA_MEDIA_Resume(0); }, KORA_OK},
        {"pausing an idle channel", [&] { return KORA_MEDIA_Pause(7); }, KORA_ERROR},
        {"resuming an idle channel", [&] { return KORA_MEDIA_Resume(7); }, KORA_ERROR},
        {"stopping an idle channel", [&] { return KORA_MEDIA_Stop(7); }, KORA_OK},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(item.call(), item.status) << item.name;
    }
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls[0].arguments, "callback, 1, 5, 0, 20");
    EXPECT_EQ(calls[1].function, "KORA_MEDIA_PlayBuffer");
    EXPECT_EQ(calls[1].arguments, "3, " + std::to_string(wav.size()));
    EXPECT_EQ(calls[3].arguments, "5, 4096");
    EXPECT_EQ(calls[12].arguments, "0, " + mDir.file("tone.wav") + ", 0");
    EXPECT_NE(errors.text().find("cannot be decoded"), std::string::npos);
}

TEST_F(Media, RefusesEveryCallBeforeItIsInitialised) {
    KORA_MEDIA_Finalize();
    const std::string wav = TestSupport::toneWavOfSeconds(0.05);
    EXPECT_EQ(KORA_MEDIA_PlayBuffer(1, bytes(wav), length(wav)), KORA_ERROR);
    EXPECT_EQ(KORA_MEDIA_Stop(1), KORA_ERROR);
    EXPECT_EQ(KORA_MEDIA_Finalize(), KORA_ERROR);
    KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
    EXPECT_EQ(KORA_MEDIA_Initialize(nullptr, &options), KORA_ERROR);
    EXPECT_EQ(KORA_MEDIA_Initialize(onMedia, &options), KORA_OK);
    EXPECT_EQ(KORA_MEDIA_Initialize(onMedia, &options), KORA_ERROR);
}

TEST_F(Media, AOneShotStartsAndEndsOnceAfterItsLength) {
    const std::string wav = TestSupport::toneWavOfSeconds(0.1);
    auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(3, bytes(wav), length(wav)), KORA_OK);
    ASSERT_TRUE(updateUntil(ended(3)));
    // It plays out rather than ending at once; the output mixes in periods of some tens of
    // milliseconds, so the end can be seen a period early.
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_GE(took, 0.05);
    updateFor(0.05);
    std::vector<KORA_CB_MSG> events = eventsOf(3);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), KORA_MEDIA_EVENT_START);
    EXPECT_EQ(events.back(), KORA_MEDIA_EVENT_END);
    EXPECT_EQ(count(3, KORA_MEDIA_EVENT_END), 1);
    EXPECT_EQ(count(3, KORA_MEDIA_EVENT_START), 1);
    // Asked once near its end, and not again since nothing answered.
    EXPECT_LE(count(3, KORA_MEDIA_EVENT_NEED_DATA), 1);
    EXPECT_EQ(gEvents.size(), events.size());
}

TEST_F(Media, APausedChannelHoldsItsPlace) {
    const std::string wav = TestSupport::toneWavOfSeconds(0.05);
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(2, bytes(wav), length(wav)), KORA_OK);
    ASSERT_EQ(KORA_MEDIA_Pause(2), KORA_OK);
    updateFor(0.2);
    EXPECT_EQ(count(2, KORA_MEDIA_EVENT_END), 0);
    ASSERT_EQ(KORA_MEDIA_Resume(2), KORA_OK);
    EXPECT_TRUE(updateUntil(ended(2)));
}

TEST_F(Media, DataHandedOutsideAnAnswerReplacesWhatTheChannelPlays) {
    const std::string longSound = TestSupport::toneWavOfSeconds(3.0);
    const std::string shortSound = TestSupport::toneWavOfSeconds(0.05);
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(1, bytes(longSound), length(longSound)), KORA_OK);
    updateFor(0.02);
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(1, bytes(shortSound), length(shortSound)), KORA_OK);
    EXPECT_TRUE(updateUntil(ended(1)));
    EXPECT_EQ(count(1, KORA_MEDIA_EVENT_START), 2);
}

TEST_F(Media, AnswersContinueTheStreamSoAChunkFedSoundLoops) {
    TestSupport::CapturedOutput errors(2);
    LoopFeeder feeder{TestSupport::toneWavOfLength(5000), 0};
    int fed = 0;
    gReaction = [&](KORA_CHANNEL channel, KORA_CB_MSG message) {
        if (channel == 6 && (message == KORA_MEDIA_EVENT_NEED_DATA || message == KORA_MEDIA_EVENT_END)) {
            EXPECT_EQ(feeder.feed(channel), KORA_OK);
            ++fed;
        }
    };
    ASSERT_EQ(feeder.feed(6), KORA_OK);
    // Three passes of two pieces each, however long the output takes to play them.
    EXPECT_TRUE(updateUntil([&] { return fed >= 6; }, 30.0)) << fed;
    EXPECT_EQ(count(6, KORA_MEDIA_EVENT_START), 1);
    EXPECT_EQ(count(6, KORA_MEDIA_EVENT_ERROR), 0);
    gReaction = nullptr;
    EXPECT_TRUE(updateUntil(ended(6)));
    EXPECT_EQ(errors.text().find("channel 6"), std::string::npos) << errors.text();
}

TEST_F(Media, AnOggFileArrivingInPiecesPlaysWhole) {
    const std::string ogg = KoraTest::oggTone(0.3);
    LoopFeeder feeder{ogg, 0};
    bool more = true;
    gReaction = [&](KORA_CHANNEL channel, KORA_CB_MSG message) {
        if (more && message == KORA_MEDIA_EVENT_NEED_DATA) {
            feeder.feed(channel);
            more = feeder.offset != 0;
        }
    };
    auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(feeder.feed(4), KORA_OK);
    ASSERT_TRUE(updateUntil(ended(4)));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_GE(took, 0.2);  // played out, within an output period
    EXPECT_EQ(count(4, KORA_MEDIA_EVENT_START), 1);
    EXPECT_EQ(count(4, KORA_MEDIA_EVENT_ERROR), 0);
}

TEST_F(Media, AFileLeftUnfinishedPlaysAsFarAsItCame) {
    TestSupport::CapturedOutput errors(2);
    const std::string wav = TestSupport::toneWavOfLength(20000);
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(5, bytes(wav), 4096), KORA_OK);
    ASSERT_TRUE(updateUntil(ended(5)));
    EXPECT_EQ(count(5, KORA_MEDIA_EVENT_NEED_DATA), 1);
    EXPECT_EQ(count(5, KORA_MEDIA_EVENT_START), 1);
    EXPECT_NE(errors.text().find("ended 4096 bytes in"), std::string::npos) << errors.text();
}

TEST_F(Media, AStreamThatBreaksOffReportsItAndARestartSupersedesTheOldEnd) {
    TestSupport::CapturedOutput errors(2);
    // Longer than the second that is decoded ahead, so that the cut is met while playing.
    std::string path = mDir.write("music.wav", TestSupport::toneWavOfSeconds(3.0, 8000));
    std::string replacement = mDir.write("short.wav", TestSupport::toneWavOfSeconds(0.05, 8000));
    gReaction = [&](KORA_CHANNEL channel, KORA_CB_MSG message) {
        if (channel == 0 && message == KORA_MEDIA_EVENT_ERROR) {
            EXPECT_EQ(KORA_MEDIA_PlayFile(0, replacement.c_str(), 0), KORA_OK);
        }
    };
    ASSERT_EQ(KORA_MEDIA_PlayFile(0, path.c_str(), 0), KORA_OK);
    ASSERT_EQ(::truncate(path.c_str(), 2000), 0);
    ASSERT_TRUE(updateUntil(ended(0)));
    updateFor(0.05);
    std::vector<KORA_CB_MSG> expected = {KORA_MEDIA_EVENT_START, KORA_MEDIA_EVENT_ERROR, KORA_MEDIA_EVENT_START,
                                         KORA_MEDIA_EVENT_END};
    EXPECT_EQ(eventsOf(0), expected);
    EXPECT_NE(errors.text().find("broke off"), std::string::npos);
}

TEST_F(Media, StoppingInsideTheEndEventEndsTheChannel) {
    const std::string wav = TestSupport::toneWavOfSeconds(0.03);
    gReaction = [](KORA_CHANNEL channel, KORA_CB_MSG message) {
        if (message == KORA_MEDIA_EVENT_END) {
            EXPECT_EQ(KORA_MEDIA_Stop(channel), KORA_OK);
        }
    };
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(7, bytes(wav), length(wav)), KORA_OK);
    ASSERT_TRUE(updateUntil(ended(7)));
    size_t seen = gEvents.size();
    updateFor(0.05);
    EXPECT_EQ(gEvents.size(), seen);
    EXPECT_EQ(KORA_MEDIA_Pause(7), KORA_ERROR);
}
