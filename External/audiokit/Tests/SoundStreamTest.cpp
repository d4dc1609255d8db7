/*
 * Checks streams, which are decoded ahead block by block while they play. RampStream feeds frames
 * that each have their own value, so order, looping and seeking can be checked to the exact frame.
 * UserStream takes its data from callbacks instead; these find their UserLog through the sound's
 * user data and note what they were asked, for the test to inspect. Most tests pull the mix by
 * hand, and the last one uses the real-time output to release a stream in the middle of a read.
 */
#include "KitTestSupport.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Frame i holds i / 65536: any frame out of place shows in the mix.
std::vector<float> Ramp(unsigned int frames) {
    std::vector<float> ramp(frames);
    for (unsigned int i = 0; i < frames; ++i) {
        // Dividing by a power of two is exact in a float for these counts, so the tests can
        // compare with == instead of a tolerance. Frame 30000 holds 0.457763671875.
        ramp[i] = static_cast<float>(i) / 65536.0f;
    }
    return ramp;
}

FMOD::Sound* RampStream(FMOD::System* system, const std::vector<float>& ramp, FMOD_MODE loop) {
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(ramp.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(ramp.data()),
                                           FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_CREATESTREAM | loop, &info, &sound));
    return sound;
}

// What a script's reader and set-position callbacks were asked, from whichever thread.
struct UserLog {
    // Guards the three vectors, which the callbacks grow while a test may be reading them.
    std::mutex lock;
    std::vector<unsigned int> reads;
    std::vector<unsigned int> positions;
    std::vector<std::thread::id> readers;
    // True for the whole length of a read; atomic so that a test can poll it without taking the
    // lock.
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    // Set before the stream is created and only read afterwards, so it needs no lock.
    int sleepMilliseconds = 0;
};

UserLog* LogOf(FMOD_SOUND* sound) {
    void* user = nullptr;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&user);
    return static_cast<UserLog*>(user);
}

FMOD_RESULT ReadQuarter(FMOD_SOUND* sound, void* data, unsigned int length) {
    UserLog* log = LogOf(sound);
    log->inside = true;
    // The sleep comes while inside is true and the lock is free. It widens the window in which a
    // release meets a running read, without blocking a test that wants the log.
    if (log->sleepMilliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(log->sleepMilliseconds));
    }
    float* samples = static_cast<float*>(data);
    // Length is in bytes: 16384 bytes are 4096 floats, or 2048 stereo frames.
    for (unsigned int i = 0; i < length / 4; ++i) {
        samples[i] = 0.25f;
    }
    {
        std::lock_guard<std::mutex> guard(log->lock);
        log->reads.push_back(length);
        log->readers.push_back(std::this_thread::get_id());
    }
    // Counted before inside goes false, so whoever sees the read as finished also finds it in the
    // counter.
    ++log->calls;
    log->inside = false;
    return FMOD_OK;
}

FMOD_RESULT NotePosition(FMOD_SOUND* sound, int, unsigned int position, FMOD_TIMEUNIT) {
    UserLog* log = LogOf(sound);
    std::lock_guard<std::mutex> guard(log->lock);
    log->positions.push_back(position);
    return FMOD_OK;
}

// A script's stereo float stream of the given length.
FMOD::Sound* UserStream(FMOD::System* system, UserLog& log, unsigned int frames, FMOD_MODE loop) {
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.numchannels = 2;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    // Frames times two channels times four bytes: 48000 frames are 384000 bytes.
    info.length = frames * 2 * 4;
    info.pcmreadcallback = ReadQuarter;
    info.pcmsetposcallback = NotePosition;
    info.userdata = &log;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, system->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM | loop, &info, &sound));
    return sound;
}

}  // namespace

// More frames than the ring holds, so the ring is refilled while it plays.
TEST(AudioKitStream, AStreamPlaysEveryFrameInOrderAndEndsAtItsEnd) {
    PulledSystem kit;
    std::vector<float> ramp = Ramp(40000);
    FMOD::Sound* sound = RampStream(kit.system, ramp, FMOD_LOOP_OFF);
    ASSERT_NE(nullptr, sound);
    unsigned int frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(40000u, frames);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // 160 blocks are 40960 frames, 960 more than the ramp, so the silence after the end is checked
    // too.
    std::vector<float> left = kit.Left(160);
    int wrong = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        float expected = i < ramp.size() ? ramp[i] : 0.0f;
        // Mismatches are counted and checked once, so a shifted stream gives one failure instead
        // of thousands.
        wrong += left[i] == expected ? 0 : 1;
    }
    EXPECT_EQ(0, wrong);
    bool playing = true;
    // A channel that has played to its end is expected to lose its handle, not merely to report
    // that it is not playing.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    sound->release();
}

TEST(AudioKitStream, ALoopingStreamStartsAgainAtItsEnd) {
    PulledSystem kit;
    std::vector<float> ramp = Ramp(1000);
    FMOD::Sound* sound = RampStream(kit.system, ramp, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // 12 blocks are 3072 frames, so the 1000-frame ramp wraps three times. Each wrap falls inside
    // a block: frame 1000 lies in the block from 768 to 1023.
    std::vector<float> left = kit.Left(12);
    int wrong = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        wrong += left[i] == ramp[i % ramp.size()] ? 0 : 1;
    }
    EXPECT_EQ(0, wrong);
    // Turned off, the loop ends the playback at the first end decoded after it.
    channel->setMode(FMOD_LOOP_OFF);
    // 80 blocks are 20480 frames, enough to play out the repeats that were decoded before the loop
    // was turned off.
    kit.Left(80);
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
}

TEST(AudioKitStream, SetPositionPlaysOnFromThatFrame) {
    PulledSystem kit;
    std::vector<float> ramp = Ramp(40000);
    FMOD::Sound* sound = RampStream(kit.system, ramp, FMOD_LOOP_OFF);
    FMOD::Channel* channel = nullptr;
    // Started paused, so that no frame from the beginning is mixed before the seek.
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel));
    ASSERT_EQ(FMOD_OK, channel->setPosition(30000, FMOD_TIMEUNIT_PCM));
    channel->setPaused(false);
    std::vector<float> left = kit.Left(2);
    EXPECT_EQ(ramp[30000], left[0]);
    EXPECT_EQ(ramp[30511], left[511]);
    unsigned int position = 0;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    // 30000 plus the two pulled blocks of 256 frames. The position follows what was mixed, not how
    // far the stream has decoded ahead.
    EXPECT_EQ(30512u, position);
    // Back while it plays: what was decoded ahead is dropped.
    ASSERT_EQ(FMOD_OK, channel->setPosition(5000, FMOD_TIMEUNIT_PCM));
    left = kit.Left(1);
    EXPECT_EQ(ramp[5000], left[0]);
    EXPECT_EQ(ramp[5255], left[255]);
    // One frame beyond the length of 40000.
    EXPECT_EQ(FMOD_ERR_INVALID_POSITION, channel->setPosition(40001, FMOD_TIMEUNIT_PCM));
}

TEST(AudioKitStream, AStreamShowsNoSamplesAndASecondPlaybackTakesItOver) {
    PulledSystem kit;
    std::vector<float> ramp = Ramp(2000);
    FMOD::Sound* sound = RampStream(kit.system, ramp, FMOD_LOOP_OFF);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // A stream does not keep all its samples in memory, so there is nothing to lock.
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, sound->lock(0, 64, &first, &second, &firstLength, &secondLength));
    FMOD::Channel* earlier = nullptr;
    FMOD::Channel* later = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &earlier);
    kit.Left(1);
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &later);
    bool playing = false;
    // The stream can feed only one playback at a time: starting the second ends the first, and the
    // sound begins again at frame 0.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, earlier->isPlaying(&playing));
    EXPECT_EQ(ramp[0], kit.Left(1)[0]);
}

TEST(AudioKitStream, AScriptsReaderIsAskedBlockByBlockOnTheStreamThreadAndHearsEverySeek) {
    PulledSystem kit;
    UserLog log;
    FMOD::Sound* sound = UserStream(kit.system, log, 48000, FMOD_LOOP_OFF);
    ASSERT_NE(nullptr, sound);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    EXPECT_FLOAT_EQ(0.25f, kit.Left(10)[5]);
    ASSERT_EQ(FMOD_OK, channel->setPosition(1000, FMOD_TIMEUNIT_PCM));
    kit.Left(1);
    // The stream thread may still be reading ahead, so the lock is held for all the checks that
    // follow.
    std::lock_guard<std::mutex> guard(log.lock);
    ASSERT_FALSE(log.reads.empty());
    unsigned int total = 0;
    for (size_t i = 0; i < log.reads.size(); ++i) {
        // Each request is a full block of 2048 frames at 8 bytes, because decoding has not come
        // near the end, where a shorter one could occur.
        EXPECT_EQ(16384u, log.reads[i]);
        EXPECT_NE(std::this_thread::get_id(), log.readers[i]);
        total += log.reads[i];
    }
    // Ahead of the mix by a few blocks, not the whole sound.
    EXPECT_LT(total, 48000u * 8);
    ASSERT_GE(log.positions.size(), 2u);
    // The start of playback is reported as a move to 0, and the seek as a move to 1000.
    EXPECT_EQ(0u, log.positions.front());
    EXPECT_EQ(1000u, log.positions.back());
}

TEST(AudioKitStream, ALoopingScriptStreamIsToldItStartsAgain) {
    PulledSystem kit;
    UserLog log;
    FMOD::Sound* sound = UserStream(kit.system, log, 3000, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // 40 blocks are 10240 frames, so the 3000-frame sound passes its end at 3000, 6000 and 9000.
    // Decoding runs ahead and the start may report 0 as well, so the check below asks for at least
    // three.
    std::vector<float> left = kit.Left(40);
    EXPECT_FLOAT_EQ(0.25f, left.back());
    std::lock_guard<std::mutex> guard(log.lock);
    int restarts = 0;
    for (unsigned int position : log.positions) {
        restarts += position == 0 ? 1 : 0;
    }
    EXPECT_GE(restarts, 3);
}

// On the real-time output the mixer thread reads the ring while the stream thread fills it.
TEST(AudioKitStream, ReleasingAStreamWhileItsThreadDecodesWaitsForThatBlock) {
    PulledSystem kit(FMOD_OUTPUTTYPE_NOSOUND);
    UserLog log;
    log.sleepMilliseconds = 20;
    FMOD::Sound* sound = UserStream(kit.system, log, 48000 * 10, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // The time limit makes a stream thread that never reads fail the test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log.inside && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(log.inside.load());
    // Called while the reader is in its 20 ms sleep, so release has to wait for that read to
    // finish before it returns.
    ASSERT_EQ(FMOD_OK, sound->release());
    EXPECT_FALSE(log.inside.load());
    int calls = log.calls;
    // 60 ms is three times the reader's sleep, so a thread that went on decoding would raise the
    // counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(calls, log.calls.load());
}
