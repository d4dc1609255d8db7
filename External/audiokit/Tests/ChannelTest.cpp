/*
 * Tests the life of a channel on the pulled output: start and stop on an exact sample, pause,
 * seek, handles that go stale and stealing when channels run out. Blocks are mixed when a test
 * asks for them, so the DSP clock advances by known amounts and sample indexes can be computed
 * beforehand. The sounds are constants, so a jump in level marks a start or an end.
 */
#include "KitTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Answers size() if no sample is above the level, so a channel that was never heard fails the
// comparison instead of passing as index 0.
size_t FirstAbove(const std::vector<float>& samples, float level, size_t from = 0) {
    for (size_t i = from; i < samples.size(); ++i) {
        if (samples[i] > level) {
            return i;
        }
    }
    return samples.size();
}

// Two channels started paused from one clock reading with delays d1 and d2.
void PlayDelayed(PulledSystem& kit, unsigned int d1, unsigned int d2, uint64_t& reading) {
    FMOD::Sound* low = kit.ConstantSound(0.25f, 4000);
    FMOD::Sound* high = kit.ConstantSound(0.5f, 4000);
    FMOD::Channel* first = nullptr;
    FMOD::Channel* second = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, low, true, &first));
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, high, true, &second));
    // The lock keeps the mixer from running between the clock reading and the two unpause calls,
    // so both delays count from the same moment. The channels were started paused so that neither
    // sounds before its delay is set.
    ASSERT_EQ(FMOD_OK, kit.system->lockDSP());
    unsigned int hi = 0;
    unsigned int lo = 0;
    kit.system->getDSPClock(&hi, &lo);
    // The clock is 64 bits wide and comes in two halves.
    reading = (static_cast<uint64_t>(hi) << 32) | lo;
    EXPECT_EQ(FMOD_OK, first->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, hi, lo + d1));
    EXPECT_EQ(FMOD_OK, second->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, hi, lo + d2));
    first->setPaused(false);
    second->setPaused(false);
    ASSERT_EQ(FMOD_OK, kit.system->unlockDSP());
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as written; a file that can't be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(AudioKitChannel, DelaysOnTheClockStartChannelsOnTheExactSample) {
    struct Case {
        unsigned int d1;
        unsigned int d2;
    };
    const Case cases[] = {{0, 1}, {100, 300}, {255, 256}, {700, 1400}};
    for (const Case& c : cases) {
        PulledSystem kit;
        kit.system->mixBlocks(3, nullptr);
        uint64_t reading = 0;
        PlayDelayed(kit, c.d1, c.d2, reading);
        std::vector<float> left = kit.Left(8);
        // left begins at clock 3 * kBlock, so base is the index of the reading. With delays of 100
        // and 300 the level passes 0.2 at base + 100, where 0.25 starts, and 0.6 at base + 300,
        // where it becomes 0.25 + 0.5 = 0.75.
        size_t base = static_cast<size_t>(reading - 3 * PulledSystem::kBlock);
        EXPECT_EQ(base + c.d1, FirstAbove(left, 0.2f) + 0) << c.d1;
        EXPECT_EQ(base + c.d2, FirstAbove(left, 0.6f)) << c.d2;
        EXPECT_FLOAT_EQ(0.75f, left[base + c.d2]);
    }
}

TEST(AudioKitChannel, TheSameCallsRenderTheSameWavBytes) {
    std::string paths[2] = {testing::TempDir() + "kit_a.wav", testing::TempDir() + "kit_b.wav"};
    for (const std::string& path : paths) {
        PulledSystem kit(FMOD_OUTPUTTYPE_WAVWRITER_NRT, path.c_str());
        kit.system->mixBlocks(1, nullptr);
        uint64_t reading = 0;
        PlayDelayed(kit, 37, 611, reading);
        kit.system->mixBlocks(6, nullptr);
        kit.system->close();
    }
    std::string a = ReadFile(paths[0]);
    // A 44-byte header, then 1 + 6 blocks of kBlock frames with 2 channels of 2 bytes.
    EXPECT_EQ(44u + 7 * PulledSystem::kBlock * 2 * 2, a.size());
    EXPECT_EQ(a, ReadFile(paths[1]));
    EXPECT_EQ("RIFF", a.substr(0, 4));
    // Silence up to the first start, then 0.25 in 16-bit.
    size_t first = 44 + (PulledSystem::kBlock + 37) * 4;
    // A frame takes 4 bytes, so these two are the left sample just before the start. At first, the
    // low byte comes before the high one, and 0.25 * 32768 = 8192.
    EXPECT_EQ(0, a[first - 4] | a[first - 3]);
    EXPECT_EQ(8192, static_cast<unsigned char>(a[first]) | (static_cast<unsigned char>(a[first + 1]) << 8));
    std::remove(paths[0].c_str());
    std::remove(paths[1].c_str());
}

TEST(AudioKitChannel, PausedChannelsKeepTheirPlaceAndVolumeScales) {
    PulledSystem kit;
    FMOD::Sound* sound = kit.ConstantSound(0.5f, 10000);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel));
    EXPECT_EQ(0.0f, kit.Left(1)[0]);
    // Starts at 1 so that a call which writes nothing fails the check for 0.
    unsigned int position = 1;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(0u, position);
    channel->setVolume(0.5f);
    channel->setPaused(false);
    EXPECT_FLOAT_EQ(0.25f, kit.Left(1)[10]);
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(PulledSystem::kBlock, position);
    channel->setPaused(true);
    kit.Left(2);
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(PulledSystem::kBlock, position);
    EXPECT_EQ(FMOD_OK, channel->setPosition(9000, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(FMOD_ERR_INVALID_POSITION, channel->setPosition(10001, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(FMOD_ERR_INVALID_FLOAT, channel->setVolume(NAN));
    int marker = 0;
    channel->setUserData(&marker);
    void* userData = nullptr;
    channel->getUserData(&userData);
    EXPECT_EQ(&marker, userData);
}

TEST(AudioKitChannel, AChannelWhoseSoundEndsOrIsStoppedAnswersInvalidHandle) {
    PulledSystem kit;
    FMOD::Sound* sound = kit.ConstantSound(0.5f, 300);
    FMOD::Channel* ending = nullptr;
    FMOD::Channel* stopped = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &ending);
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &stopped);
    EXPECT_EQ(FMOD_OK, stopped->stop());
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, stopped->stop());
    std::vector<float> left = kit.Left(2);
    // 300 samples have the indexes 0 to 299. stopped is gone before the first block, so ending is
    // heard alone at 0.5.
    EXPECT_FLOAT_EQ(0.5f, left[299]);
    EXPECT_EQ(0.0f, left[300]);
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, ending->isPlaying(&playing));
    EXPECT_FALSE(playing);
    // A new playback on the same channel does not revive the old handle.
    FMOD::Channel* next = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &next);
    EXPECT_NE(ending, next);
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, ending->setVolume(1.0f));
    EXPECT_EQ(FMOD_OK, next->setVolume(1.0f));
}

TEST(AudioKitChannel, WhenAllChannelsPlayTheLeastImportantIsStolen) {
    PulledSystem kit;
    FMOD::Sound* sound = kit.ConstantSound(0.0f, 1000, FMOD_LOOP_NORMAL);
    std::vector<FMOD::Channel*> channels(100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channels[i]));
        // A higher number means less important, so channel 42 is the one to go.
        channels[i]->setPriority(i == 42 ? 200 : 100);
    }
    int playing = 0;
    kit.system->getChannelsPlaying(&playing);
    EXPECT_EQ(100, playing);
    FMOD::Channel* stealer = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &stealer));
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channels[42]->setVolume(1.0f));
    EXPECT_EQ(FMOD_OK, channels[41]->setVolume(1.0f));
    // Nothing less important than the sound's own priority (128) is left.
    FMOD::Channel* refused = nullptr;
    // At 0 the stealer can't be stolen either, and the rest are at 100, ahead of 128.
    stealer->setPriority(0);
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &refused));
    EXPECT_EQ(nullptr, refused);
}

TEST(AudioKitChannel, EndDelayStopsOnTheExactSample) {
    PulledSystem kit;
    FMOD::Sound* sound = kit.ConstantSound(0.5f, 5000);
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    // The clock of a new system starts at 0, so 300 is also the index of the first silent sample;
    // the sound itself would last for 5000.
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 300);
    std::vector<float> left = kit.Left(2);
    EXPECT_FLOAT_EQ(0.5f, left[299]);
    EXPECT_EQ(0.0f, left[300]);
}
