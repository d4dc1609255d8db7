/*
 * Checks what position, direction and motion do to the output of a 3D channel. RolloffSound yields
 * a constant 0.5, so a single frame of the mix, divided by 0.5, gives the gain on each side. The
 * tests place a channel with PlayAt, change its settings and mix a further block, so the order of
 * these calls decides what a result shows. The last test instead reads waveform and spectrum back
 * from the master group.
 */
#include "KitTestSupport.h"

#include <cmath>

namespace {

// Written by FixedRolloff and read by the test, through a global as the callback has no argument
// for user data. A distance of -1 means it was not called.
struct RolloffLog {
    int calls = 0;
    float distance = -1.0f;
};

RolloffLog gRolloff;

float FixedRolloff(FMOD_CHANNEL*, float distance) {
    ++gRolloff.calls;
    gRolloff.distance = distance;
    return 0.3f;
}

// Left and right of frame 10 of the next block.
std::pair<float, float> Frame(PulledSystem& kit) {
    // Samples are interleaved, so frame 10 has its left at 20 and its right at 21. Each call mixes
    // a further block and so shows the settings made since the last one.
    std::vector<float> mixed(PulledSystem::kBlock * 2);
    kit.system->mixBlocks(1, mixed.data());
    return {mixed[20], mixed[21]};
}

FMOD::Sound* RolloffSound(PulledSystem& kit, FMOD_MODE rolloff) {
    std::vector<float> data(48000, 0.5f);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, kit.system->createSound(reinterpret_cast<const char*>(data.data()),
                                               FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL | FMOD_3D | rolloff,
                                               &info, &sound));
    return sound;
}

FMOD::Channel* PlayAt(PulledSystem& kit, FMOD::Sound* sound, FMOD_VECTOR position, float minimum, float maximum) {
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    EXPECT_EQ(FMOD_OK, channel->set3DAttributes(&position, nullptr));
    EXPECT_EQ(FMOD_OK, channel->set3DMinMaxDistance(minimum, maximum));
    return channel;
}

}  // namespace

TEST(AudioKitChannel3D, DistanceAttenuatesByTheRolloffOfTheSound) {
    struct Case {
        FMOD_MODE rolloff;
        FMOD_VECTOR position;
        float minimum;
        float maximum;
        float gain;
    };
    // Rolloff 0 is the inverse one, minimum / distance with the distance held between the limits:
    // 1/4 = 0.25, 1 inside the minimum, 1/100 past the maximum. The linear one is (maximum -
    // distance) / (maximum - minimum): (10 - 6) / (10 - 2) = 0.5, and 0 past the maximum. With
    // equal limits that formula would divide by zero, and full gain is expected.
    const Case cases[] = {
        {0, {0, 0, 4}, 1, 100, 0.25f},
        {0, {0, 0, 0.5f}, 1, 100, 1.0f},
        {0, {0, 0, 500}, 1, 100, 0.01f},
        {FMOD_3D_LINEARROLLOFF, {0, 0, 6}, 2, 10, 0.5f},
        {FMOD_3D_LINEARROLLOFF, {0, 0, 12}, 2, 10, 0.0f},
        {FMOD_3D_LINEARROLLOFF, {0, 0, 5}, 5, 5, 1.0f},
    };
    for (const Case& c : cases) {
        PulledSystem kit;
        FMOD::Channel* channel = PlayAt(kit, RolloffSound(kit, c.rolloff), c.position, c.minimum, c.maximum);
        std::pair<float, float> frame = Frame(kit);
        EXPECT_NEAR(0.5f * c.gain, frame.first, 1e-5f) << c.position.z;
        EXPECT_NEAR(0.5f * c.gain, frame.second, 1e-5f) << c.position.z;
        float audibility = 0;
        channel->getAudibility(&audibility);
        EXPECT_NEAR(c.gain, audibility, 1e-5f);
    }
}

TEST(AudioKitChannel3D, TheCustomRolloffCallbackIsAskedOncePerBlockWithTheDistance) {
    PulledSystem kit;
    gRolloff = RolloffLog();
    kit.system->set3DRolloffCallback(FixedRolloff);
    PlayAt(kit, RolloffSound(kit, FMOD_3D_CUSTOMROLLOFF), {0, 3, 4}, 1, 100);
    EXPECT_NEAR(0.15f, Frame(kit).first, 1e-5f);
    // Mixes two more blocks and drops the samples, which with the one from Frame makes three
    // calls. The distance of (0, 3, 4) is 5.
    kit.system->mixBlocks(2, nullptr);
    EXPECT_EQ(3, gRolloff.calls);
    EXPECT_FLOAT_EQ(5.0f, gRolloff.distance);
}

TEST(AudioKitChannel3D, DirectionPansUnlessPanLevelOrSpreadTakeItBack) {
    PulledSystem kit;
    FMOD::Channel* channel = PlayAt(kit, RolloffSound(kit, 0), {1, 0, 0}, 1, 100);
    std::pair<float, float> right = Frame(kit);
    EXPECT_NEAR(0.0f, right.first, 1e-5f);
    EXPECT_NEAR(0.5f, right.second, 1e-5f);
    channel->set3DSpread(180.0f);
    std::pair<float, float> spread = Frame(kit);
    EXPECT_NEAR(0.25f, spread.first, 1e-5f);
    // At pan level 0 the channel is panned as in 2D, so setPan decides; the spread goes back to 0
    // first so that it has no part in the result.
    channel->set3DSpread(0.0f);
    channel->set3DPanLevel(0.0f);
    channel->setPan(-1.0f);
    std::pair<float, float> flat = Frame(kit);
    EXPECT_NEAR(0.5f, flat.first, 1e-5f);
    EXPECT_NEAR(0.0f, flat.second, 1e-5f);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, channel->set3DPanLevel(2.0f));
}

TEST(AudioKitChannel3D, TheConeQuietensAListenerBehindTheSource) {
    PulledSystem kit;
    // At 0.5 the source is inside the minimum distance, so the cone alone changes the level.
    // Facing away, it leaves the listener outside the 180 degree cone with 0.5 * 0.2 = 0.1; facing
    // the listener, it keeps 0.5.
    FMOD::Channel* channel = PlayAt(kit, RolloffSound(kit, 0), {0, 0, 0.5f}, 1, 100);
    FMOD_VECTOR away = {0, 0, 1};
    channel->set3DConeOrientation(&away);
    channel->set3DConeSettings(90.0f, 180.0f, 0.2f);
    EXPECT_NEAR(0.1f, Frame(kit).first, 1e-5f);
    FMOD_VECTOR toward = {0, 0, -1};
    channel->set3DConeOrientation(&toward);
    EXPECT_NEAR(0.5f, Frame(kit).first, 1e-5f);
}

TEST(AudioKitChannel3D, DopplerSlowsASourceMovingAway) {
    PulledSystem kit;
    FMOD::Channel* channel = PlayAt(kit, RolloffSound(kit, 0), {0, 0, 10}, 1, 100);
    // Moving off at 34 against a speed of sound of 340 gives a pitch of 340 / (340 + 34), about
    // 0.909, so one block uses up about 0.909 blocks of the sound.
    FMOD_VECTOR velocity = {0, 0, 34};
    channel->set3DAttributes(nullptr, &velocity);
    kit.system->mixBlocks(1, nullptr);
    unsigned int position = 0;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_NEAR(PulledSystem::kBlock * 340.0 / 374.0, position, 1.0);
    channel->set3DDopplerLevel(0.0f);
    kit.system->mixBlocks(1, nullptr);
    unsigned int next = 0;
    channel->getPosition(&next, FMOD_TIMEUNIT_PCM);
    EXPECT_NEAR(PulledSystem::kBlock, next - position, 1.0);
}

TEST(AudioKitChannel3D, TwoDChannelsRefuse3DAttributes) {
    PulledSystem kit;
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, kit.ConstantSound(0.5f, 100), false, &channel);
    FMOD_VECTOR position = {1, 0, 0};
    EXPECT_EQ(FMOD_ERR_NEEDS3D, channel->set3DAttributes(&position, nullptr));
    EXPECT_EQ(FMOD_OK, channel->setMode(FMOD_3D));
    EXPECT_EQ(FMOD_OK, channel->set3DAttributes(&position, nullptr));
}

TEST(AudioKitChannelGroupOutput, WaveDataAndSpectrumReadTheGroupsLatestOutput) {
    PulledSystem kit;
    const int bands = 1024;
    // Band 64 of 1024 over 48 kHz: 1500 Hz.
    std::vector<float> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i) {
        sine[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1500.0 * i / 48000.0));
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(sine.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    kit.system->createSound(reinterpret_cast<const char*>(sine.data()), FMOD_OPENMEMORY | FMOD_OPENRAW, &info,
                            &sound);
    FMOD::ChannelGroup* master = nullptr;
    kit.system->getMasterChannelGroup(&master);
    std::vector<float> wave(2 * bands);
    ASSERT_EQ(FMOD_OK, master->getWaveData(wave.data(), 16, 0));
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    std::vector<float> mixed(10 * PulledSystem::kBlock * 2);
    kit.system->mixBlocks(10, mixed.data());
    ASSERT_EQ(FMOD_OK, master->getWaveData(wave.data(), 2 * bands, 1));
    for (int i = 0; i < 2 * bands; ++i) {
        // wave holds the last 2048 frames. They begin 2 * 2 * bands floats before the end of the
        // interleaved mix, and + 1 picks the right channel.
        ASSERT_FLOAT_EQ(mixed[mixed.size() - 2 * 2 * bands + 2 * i + 1], wave[i]) << i;
    }
    std::vector<float> spectrum(bands);
    ASSERT_EQ(FMOD_OK, master->getSpectrum(spectrum.data(), bands, 0, FMOD_DSP_FFT_WINDOW_RECT));
    // 2048 samples hold exactly 64 periods of 1500 Hz, so even with the rectangular window the
    // tone stays in its band, at its amplitude.
    EXPECT_NEAR(0.5f, spectrum[64], 0.01f);
    EXPECT_LT(spectrum[10], 0.01f);
    EXPECT_LT(spectrum[200], 0.01f);
    // 100 is not a power of two, and below, a stereo mix has channels 0 and 1 but no 2.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, master->getSpectrum(spectrum.data(), 100, 0, FMOD_DSP_FFT_WINDOW_RECT));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, master->getWaveData(wave.data(), 16, 2));
    unsigned int memory = 0;
    EXPECT_EQ(FMOD_OK, sound->getMemoryInfo(0xFFFFFFFF, 0, &memory, nullptr));
    EXPECT_GE(memory, 48000u * 4);
}
