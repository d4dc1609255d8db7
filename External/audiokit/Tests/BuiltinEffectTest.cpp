/*
 * Renders short sounds through the built-in DSPs on the master group and checks the samples,
 * mostly against a rendering without the effect. Each rendering runs on a fresh PulledSystem, so
 * two of them start at the same point and can be subtracted sample by sample. A rendering test
 * plays a sound, attaches the DSP, sets its parameters and only then calls Left, which mixes the
 * blocks and returns the left channel. The 3D reverb test follows the same path with a reverb
 * object in place of the DSP.
 */
#include "KitTestSupport.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 48000;

// A looping mono sine on the master group.
FMOD::Sound* Tone(PulledSystem& kit, float hz, float amplitude = 0.5f) {
    // data ends with this function while the sound plays later, which works because
    // FMOD_OPENMEMORY copies the samples. The caller has to start the sound itself. A whole number
    // of hertz fits the one-second buffer in whole periods and so loops without a seam.
    std::vector<float> data(kRate);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate));
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(data.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, kit.system->createSound(reinterpret_cast<const char*>(data.data()),
                                               FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound));
    return sound;
}

// Skips the first from samples, which must be fewer than the vector holds, or the mean would
// divide by zero. A sine of amplitude 0.5 gives about 0.354.
float Rms(const std::vector<float>& samples, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() - from)));
}

FMOD::DSP* OnMaster(PulledSystem& kit, FMOD_DSP_TYPE type) {
    FMOD::DSP* dsp = nullptr;
    EXPECT_EQ(FMOD_OK, kit.system->createDSPByType(type, &dsp));
    FMOD::ChannelGroup* master = nullptr;
    kit.system->getMasterChannelGroup(&master);
    EXPECT_EQ(FMOD_OK, master->addDSP(dsp, nullptr));
    return dsp;
}

// The RMS of a tone after the first blocks, with and without the DSP of the given type.
float FilteredRatio(FMOD_DSP_TYPE type, float toneHz, float cutoff) {
    float levels[2] = {};
    for (int filtered = 0; filtered < 2; ++filtered) {
        // A new system per pass starts both tones at the same phase, so the ratio reflects the
        // filter alone.
        PulledSystem kit;
        kit.system->playSound(FMOD_CHANNEL_FREE, Tone(kit, toneHz), false, nullptr);
        if (filtered) {
            EXPECT_EQ(FMOD_OK, OnMaster(kit, type)->setParameter(0, cutoff));
        }
        // The first 4 of the 20 blocks are left out, so the filter's settling does not count.
        levels[filtered] = Rms(kit.Left(20), 4 * PulledSystem::kBlock);
    }
    return levels[1] / levels[0];
}

}  // namespace

TEST(BuiltinEffectTest, LowPassAndHighPassKeepTheirSideOfTheCutoff) {
    struct Case {
        FMOD_DSP_TYPE type;
        float toneHz;
        float cutoff;
        float lowest;
        float highest;
    };
    // lowest and highest bound the ratio of filtered to plain level, where 1 means untouched.
    // Tones to be removed lie 10 or 50 times beyond the cutoff, tones to be kept 5 or 10 times
    // inside it.
    const Case cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 5000.0f, 500.0f, 0.0f, 0.05f},
        {FMOD_DSP_TYPE_LOWPASS, 100.0f, 500.0f, 0.9f, 1.2f},
        {FMOD_DSP_TYPE_HIGHPASS, 100.0f, 5000.0f, 0.0f, 0.01f},
        {FMOD_DSP_TYPE_HIGHPASS, 5000.0f, 500.0f, 0.9f, 1.2f},
    };
    for (const Case& c : cases) {
        float ratio = FilteredRatio(c.type, c.toneHz, c.cutoff);
        EXPECT_GE(ratio, c.lowest) << c.type << " " << c.toneHz;
        EXPECT_LE(ratio, c.highest) << c.type << " " << c.toneHz;
    }
}

TEST(BuiltinEffectTest, EchoRepeatsAnImpulseAtItsDelayScaledByTheDecayRatio) {
    PulledSystem kit;
    std::vector<float> impulse(kRate, 0.0f);
    impulse[0] = 1.0f;
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(impulse.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    kit.system->createSound(reinterpret_cast<const char*>(impulse.data()), FMOD_OPENMEMORY | FMOD_OPENRAW, &info,
                            &sound);
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr);
    FMOD::DSP* echo = OnMaster(kit, FMOD_DSP_TYPE_ECHO);
    // Parameter 0 is the delay in milliseconds and parameter 1 the decay ratio. 10 ms at 48000 Hz
    // is 480 samples, so the impulse returns as 0.25 at sample 480 and as 0.25 * 0.25 = 0.0625 at
    // sample 960, with silence at 240 in between.
    echo->setParameter(0, 10.0f);
    echo->setParameter(1, 0.25f);
    std::vector<float> left = kit.Left(4);
    const size_t delay = kRate / 100;
    EXPECT_FLOAT_EQ(1.0f, left[0]);
    EXPECT_NEAR(0.25f, left[delay], 1e-6f);
    EXPECT_NEAR(0.0625f, left[2 * delay], 1e-6f);
    EXPECT_NEAR(0.0f, left[delay / 2], 1e-6f);
}

TEST(BuiltinEffectTest, DistortionChorusAndReverbChangeTheBlockAndBypassLeavesIt) {
    std::vector<float> plain;
    {
        PulledSystem kit;
        kit.system->playSound(FMOD_CHANNEL_FREE, Tone(kit, 440.0f), false, nullptr);
        plain = kit.Left(16);
    }
    const FMOD_DSP_TYPE types[] = {FMOD_DSP_TYPE_DISTORTION, FMOD_DSP_TYPE_CHORUS, FMOD_DSP_TYPE_SFXREVERB,
                                   FMOD_DSP_TYPE_LOWPASS, FMOD_DSP_TYPE_ECHO, FMOD_DSP_TYPE_HIGHPASS};
    for (FMOD_DSP_TYPE type : types) {
        for (int bypassed = 0; bypassed < 2; ++bypassed) {
            PulledSystem kit;
            kit.system->playSound(FMOD_CHANNEL_FREE, Tone(kit, 440.0f), false, nullptr);
            FMOD::DSP* dsp = OnMaster(kit, type);
            if (type == FMOD_DSP_TYPE_SFXREVERB) {
                // The room, reflections and reverb levels, with the same values the 3D reverb test
                // puts into Room, Reflections and Reverb.
                dsp->setParameter(1, -1000.0f);
                dsp->setParameter(5, -2602.0f);
                dsp->setParameter(7, 200.0f);
            }
            if (type == FMOD_DSP_TYPE_LOWPASS) {
                // Below the 440 Hz tone, so that the filter has something to take away.
                dsp->setParameter(0, 200.0f);
            }
            // Within the rendered blocks.
            if (type == FMOD_DSP_TYPE_ECHO) {
                dsp->setParameter(0, 20.0f);
            }
            dsp->setBypass(bypassed != 0);
            std::vector<float> left = kit.Left(16);
            double difference = 0.0;
            for (size_t i = 0; i < left.size(); ++i) {
                difference += std::fabs(left[i] - plain[i]);
            }
            if (bypassed) {
                // A bypassed DSP has to pass the samples on unchanged, so even the smallest
                // deviation fails; an active one must shift them by more than 0.001 on average.
                EXPECT_EQ(0.0, difference) << type;
            } else {
                EXPECT_GT(difference / left.size(), 1e-3) << type;
            }
        }
    }
}

TEST(BuiltinEffectTest, ParametersAreKeptAsGivenAndUnknownTypesRefused) {
    PulledSystem kit;
    FMOD::DSP* chorus = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createDSPByType(FMOD_DSP_TYPE_CHORUS, &chorus));
    EXPECT_EQ(FMOD_OK, chorus->setParameter(1, 2.0f));
    float value = 0.0f;
    EXPECT_EQ(FMOD_OK, chorus->getParameter(1, &value, nullptr, 0));
    EXPECT_EQ(2.0f, value);
    // The chorus has 8 parameters, numbered 0 to 7, so 8 is the first index out of range.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, chorus->setParameter(8, 1.0f));
    int count = 0;
    chorus->getNumParameters(&count);
    EXPECT_EQ(8, count);
    FMOD::DSP* unknown = nullptr;
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, kit.system->createDSPByType(FMOD_DSP_TYPE_PITCHSHIFT, &unknown));
    EXPECT_EQ(nullptr, unknown);
    // FailCall makes the named method answer the given error, here for a type that is otherwise
    // supported, as the echo test shows.
    AudioKitTesting::FailCall("System::createDSPByType", FMOD_ERR_MEMORY);
    EXPECT_EQ(FMOD_ERR_MEMORY, kit.system->createDSPByType(FMOD_DSP_TYPE_ECHO, &unknown));
    EXPECT_EQ(FMOD_OK, chorus->release());
}

TEST(BuiltinEffectTest, AThreeDReverbIsHeardByTheListenersDistance) {
    FMOD_REVERB_PROPERTIES room = {};
    room.Room = -1000;
    room.RoomHF = -100;
    room.DecayTime = 1.49f;
    room.DecayHFRatio = 0.83f;
    room.Reflections = -2602;
    room.ReflectionsDelay = 0.007f;
    room.Reverb = 200;
    room.ReverbDelay = 0.011f;
    room.HFReference = 5000.0f;
    room.LFReference = 250.0f;
    room.Diffusion = 100.0f;
    room.Density = 100.0f;
    struct Case {
        float listenerX;
        bool active;
        bool changed;
    };
    // Minimum distance 10, maximum 15.
    const Case cases[] = {{0.0f, true, true}, {12.0f, true, true}, {20.0f, true, false}, {0.0f, false, false}};
    std::vector<float> plain;
    {
        PulledSystem kit;
        kit.system->playSound(FMOD_CHANNEL_FREE, Tone(kit, 440.0f), false, nullptr);
        plain = kit.Left(16);
    }
    // Holds the deviation with the listener at the centre. The first case fills it and the second
    // is compared with it, so the order of the cases matters.
    double inside = 0.0;
    for (const Case& c : cases) {
        PulledSystem kit;
        kit.system->playSound(FMOD_CHANNEL_FREE, Tone(kit, 440.0f), false, nullptr);
        FMOD::Reverb* reverb = nullptr;
        ASSERT_EQ(FMOD_OK, kit.system->createReverb(&reverb));
        // The reverb is full within 10 of the origin and fades out towards 15: a listener at 12
        // hears it weaker than one at 0, and one at 20 must get exactly the plain samples.
        FMOD_VECTOR origin = {0, 0, 0};
        reverb->set3DAttributes(&origin, 10.0f, 15.0f);
        reverb->setProperties(&room);
        reverb->setActive(c.active);
        FMOD_VECTOR at = {c.listenerX, 0, 0};
        kit.system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr);
        std::vector<float> left = kit.Left(16);
        double difference = 0.0;
        for (size_t i = 0; i < left.size(); ++i) {
            difference += std::fabs(left[i] - plain[i]);
        }
        if (!c.changed) {
            EXPECT_EQ(0.0, difference) << c.listenerX;
        } else if (c.listenerX == 0.0f) {
            inside = difference;
            EXPECT_GT(difference, 0.0);
        } else {
            EXPECT_GT(difference, 0.0);
            EXPECT_LT(difference, inside);
        }
    }
    PulledSystem failing;
    AudioKitTesting::FailCall("System::createReverb", FMOD_ERR_MEMORY);
    FMOD::Reverb* refused = nullptr;
    EXPECT_EQ(FMOD_ERR_MEMORY, failing.system->createReverb(&refused));
    EXPECT_EQ(nullptr, refused);
}
