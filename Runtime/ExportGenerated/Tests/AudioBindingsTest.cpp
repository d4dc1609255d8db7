/*
 * Tests the audio bindings end to end: scripts call them, and the results are checked against the
 * audio manager, the sound kit and the messages reported. AudioBindingTest sets up a stereo test
 * device and a fresh manager for each test, offers helpers that make clips, sources and script
 * calls, and tears everything down in reverse dependency. Mixing happens only on request through
 * mixBlocks, so the tests that listen decide how much sound exists. One separate test checks the
 * order and uniqueness of the binding table itself.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/Tests/AudioTestData.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <audiokit_testing.h>
#include <fmod_errors.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The frames of a 16-bit WAV file as the kit writes it: its rate and its interleaved samples.
struct WavContents {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Expects the plain layout with a 44-byte header and 16-bit samples after it; it does not search
// for chunks.
WavContents ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WavContents wav;
    // A missing or cut-off file gives rate 0 and no samples, which the caller's checks on rate and
    // channels then catch.
    if (bytes.size() < 44) return wav;
    // Puts the lowest byte first, whatever the machine's own byte order: the bytes 0x22 0x56 give
    // 0x5622, which is 22050.
    auto le = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        return value;
    };
    wav.channels = static_cast<int>(le(22, 2));
    wav.rate = static_cast<int>(le(24, 4));
    // The at + 1 test leaves out an odd last byte, which would be half a sample.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        wav.samples.push_back(static_cast<int16_t>(le(at, 2)));
    }
    return wav;
}

// The bindings over an audio manager on a pulled stand-in device: nothing mixes until a test
// asks.
class AudioBindingTest : public BindingTest {
protected:
    // The order matters: leftovers of an earlier test are cleared first, then the device is
    // described, and only then does the manager wake up and find it.
    void SetUp() override {
        BindingTest::SetUp();
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
        manager = std::make_unique<ScopedGlobalManager<AudioManager>>(kAudioManager);
        (*manager)->WakeAfterLoad(0);
    }
    // Clips are deleted while the manager still exists, and the kit is cleared only after the
    // manager is gone.
    void TearDown() override {
        BindingTest::TearDown();
        for (InstanceID id : clips) {
            // Clips are remembered by id and not by pointer, so one that was already destroyed is
            // simply not found.
            if (Object* clip = Object::LookupObjectById(id)) DeleteObjectNow(clip);
        }
        manager.reset();
        AudioKitTesting::ClearAll();
    }

    AudioManager& Manager() { return **manager; }
    FMOD::System& Kit() { return *Manager().GetFMODSystem(); }

    // A clip of 16-bit samples all holding value, as a WAV in memory.
    AudioClip& Clip(int frames, int channels = 1, int frequency = 44100, int16_t value = 16384) {
        // Goes through the WAV loading path, as an imported clip would, and registers the clip for
        // TearDown. A constant value that is not zero makes the start of the sound easy to find in
        // a recording.
        AudioClip* clip = CreateObjectAtRuntime<AudioClip>();
        clip->SetAudioData(AudioClip::WrapInWav(ConstantPcm16(frames, channels, value), channels, frequency, 16), 19,
                           2, AudioClip::kDecompressOnLoad, false);
        EXPECT_TRUE(clip->LoadSound());
        clips.push_back(clip->GetInstanceID());
        return *clip;
    }
    // Clips scripts made go with the test as well.
    MonoObject* AdoptClip(MonoObject* wrapper) {
        if (Object* clip = ScriptingObjectToNative(wrapper)) clips.push_back(clip->GetInstanceID());
        return wrapper;
    }
    // A clip made by the script's AudioClip.Create.
    MonoObject* MadeClip(const char* name, int samples, int channels, int frequency, bool streamed) {
        // Mono takes value arguments by address and references directly. The copy gives the flag
        // the size the managed bool expects.
        MonoBoolean stream = streamed;
        return AdoptClip(Script("MakeClip", {Text(name), &samples, &channels, &frequency, &stream}).result);
    }

    template <class T>
    T& Add(GameObject& gameObject) {
        std::string error;
        Component* component = AddComponent(gameObject, T::GetClassIDStatic(), nullptr, &error);
        EXPECT_EQ("", error);
        return *static_cast<T*>(component);
    }
    template <class T>
    T& Add(const char* name) {
        return Add<T>(*Make(name));
    }
    AudioSource& Source(AudioClip* clip, const char* name = "speaker") {
        AudioSource& source = Add<AudioSource>(name);
        source.SetClip(clip);
        return source;
    }
    static MonoObject* Wrapper(Object& object) { return GetScriptingObject(&object); }
    static MonoString* Text(const char* text) { return mono_string_new(mono_domain_get(), text); }

    // Asks the kit and not the manager, so it shows the rate really in effect.
    int OutputRate() {
        int rate = 0;
        Kit().getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        return rate;
    }
    int IntResult(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Script(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        // A raised call has no result to unbox, so -1 is returned after the failure is recorded
        // and the test can go on.
        return outcome.raised ? -1 : *static_cast<int*>(mono_object_unbox(outcome.result));
    }
    float FloatResult(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = Script(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome.raised ? -1.0f : *static_cast<float*>(mono_object_unbox(outcome.result));
    }
    // Destroys the game object of a component the way a script's Destroy ends it.
    static void DestroyHolder(Component& component) { DestroyObjectWithChecks(&component.GetGameObject()); }

    // Held by pointer so that SetUp can create it after the device is described and TearDown can
    // end it before the kit is cleared.
    std::unique_ptr<ScopedGlobalManager<AudioManager>> manager;
    std::vector<InstanceID> clips;
};

const char* const kFirstAudioName = "OrvexEngine.AudioSettings::get_driverCaps";
const char* const kLastAudioName = "OrvexEngine.AudioReverbFilter::set_lFReference";

}  // namespace

TEST(AudioBindingUnit, BaseClassHoldsTheAudioClassesBetweenLayerMaskAndTheRestEachNameOnce) {
    const BindingUnit& unit = BaseClassBindings();
    // The positions follow from the table: the audio names fill 2 to 176, which makes 175 entries,
    // with LayerMask just before them and Coroutine right after.
    ASSERT_EQ(248, BindingUnitEntryCount(unit));
    EXPECT_STREQ("OrvexEngine.LayerMask::LayerToName", unit.names[1]);
    EXPECT_STREQ(kFirstAudioName, unit.names[2]);
    EXPECT_STREQ(kLastAudioName, unit.names[176]);
    EXPECT_STREQ("OrvexEngine.Coroutine::ReleaseCoroutine", unit.names[177]);
    std::set<std::string> names;
    for (int i = 0; i < 248; ++i) {
        EXPECT_NE(nullptr, unit.functions[i]) << unit.names[i];
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(unit.names[i]).second) << unit.names[i] << " twice";
    }
}

TEST_F(AudioBindingTest, TheOutputRateRestartsTheSoundSystemOnlyWhenItChanges) {
    int rate = OutputRate();
    int inits = AudioKitTesting::SystemInitCount();
    EXPECT_EQ(rate, IntResult("OutputSampleRate"));

    // Setting the rate already in use must not restart the system, as a restart would cut off
    // running sounds.
    Script("SetOutputSampleRate", {&rate});
    EXPECT_EQ(inits, AudioKitTesting::SystemInitCount());

    int lower = 22050;
    Script("SetOutputSampleRate", {&lower});
    EXPECT_EQ(inits + 1, AudioKitTesting::SystemInitCount());
    EXPECT_EQ(22050, IntResult("OutputSampleRate"));

    // A rate the kit refuses is reported; the system still comes back, at the rate it had.
    TypedReports reports;
    int refused = 100;
    Script("SetOutputSampleRate", {&refused});
    EXPECT_TRUE(AnyLineContains(reports.lines(), "0 100Hz is an invalid output samplerate for this platform"));
    // Two restarts in total since the start of the test: one for 22050 and one for the refused
    // rate.
    EXPECT_EQ(inits + 2, AudioKitTesting::SystemInitCount());
    EXPECT_EQ(22050, IntResult("OutputSampleRate"));
    EXPECT_NE(nullptr, Manager().GetMasterGroup());
}

// Play takes its delay in samples at 44100 per second, whatever the output rate is. A delay of
// 44100 is thus one second, which at an output of 22050 must come out as 22050 silent frames.
TEST_F(AudioBindingTest, ADelayInScriptSamplesWaitsTheSameTimeAtTheOutputRate) {
    std::string path = testing::TempDir() + "audio_binding_delay.wav";
    // The output type has to be chosen while the system is down, so it is stopped, redirected into
    // a file and loaded again.
    Manager().StopAudioKit();
    ASSERT_EQ(FMOD_OK, Kit().setOutput(FMOD_OUTPUTTYPE_WAVWRITER_NRT));
    ASSERT_EQ(FMOD_OK, Kit().setOutputFileName(path.c_str()));
    Manager().ReloadAudioKit();
    int rate = 22050;
    Script("SetOutputSampleRate", {&rate});
    ASSERT_EQ(22050, OutputRate());

    // The clip has the output's own rate, so resampling cannot blur where it starts.
    AudioSource& source = Source(&Clip(44100, 1, 22050));
    long long delay = 44100;
    ManagedOutcome played = Script("Play", {Wrapper(source), &delay});
    ASSERT_FALSE(played.raised) << played.Exception();
    Manager().Update();
    // The blocks must reach beyond the 22050 silent frames, or no sound would be found below.
    Kit().mixBlocks(30, nullptr);
    // Stopping ends the recording, so the file is complete before it is read.
    Manager().StopAudioKit();

    WavContents wav = ReadWav(path);
    std::remove(path.c_str());
    ASSERT_EQ(22050, wav.rate);
    ASSERT_EQ(2, wav.channels);
    size_t first = 0;
    while (first < wav.samples.size() && wav.samples[first] == 0) ++first;
    ASSERT_LT(first, wav.samples.size());
    // Samples are interleaved in two channels, so the index is halved to get frames: sample 44100
    // is frame 22050.
    EXPECT_EQ(22050u, first / 2);
}

TEST_F(AudioBindingTest, DSPBufferSizeChangesRestartTheSystemAndAFailureIsReported) {
    EXPECT_EQ("1024x4", ScriptText("DSPBufferSize"));
    int inits = AudioKitTesting::SystemInitCount();
    int length = 512, count = 2;
    Script("SetDSPBufferSize", {&length, &count});
    EXPECT_EQ("512x2", ScriptText("DSPBufferSize"));
    EXPECT_EQ(inits + 1, AudioKitTesting::SystemInitCount());

    TypedReports reports;
    int badLength = 1, badCount = 1;
    // A single buffer of one sample is refused. The system restarts all the same and returns to
    // the last working setting, 512x2, not to the 1024x4 it began with.
    Script("SetDSPBufferSize", {&badLength, &badCount});
    EXPECT_TRUE(AnyLineContains(reports.lines(), "0 DSP ringbuffer of 1 samples (x 1) is invalid for this platform"));
    EXPECT_EQ(inits + 2, AudioKitTesting::SystemInitCount());
    EXPECT_EQ("512x2", ScriptText("DSPBufferSize"));
}

// Reads that fail give 0x0 instead of an exception. The cases probe the edge of the kit's texts:
// 95 still has its own, 96 and 1000 fall back to the general one.
TEST_F(AudioBindingTest, AFailedBufferSizeReadReportsTheKitsTextAndReadsZero) {
    struct Case {
        FMOD_RESULT result;
        const char* text;
    };
    const Case cases[] = {
        {FMOD_ERR_INVALID_HANDLE, FMOD_ErrorString(FMOD_ERR_INVALID_HANDLE)},
        {95, FMOD_ErrorString(95)},
        {96, "Unknown error."},
        {1000, "Unknown error."},
    };
    for (const Case& c : cases) {
        // Set again in every round, right before the read that is meant to fail.
        AudioKitTesting::FailCall("System::getDSPBufferSize", c.result);
        TypedReports reports;
        EXPECT_EQ("0x0", ScriptText("DSPBufferSize")) << c.result;
        EXPECT_TRUE(AnyLineContains(reports.lines(), std::string("0 ") + c.text)) << c.result;
    }
}

TEST_F(AudioBindingTest, SpeakerModeAndDriverCapsComeFromTheManager) {
    // Mode 2 comes from the stereo device of SetUp; the change to mono below is then checked in
    // the manager too.
    EXPECT_EQ(2, IntResult("SpeakerMode"));
    EXPECT_EQ(2, IntResult("DriverCaps"));
    int mono = 1;
    Script("SetSpeakerMode", {&mono});
    EXPECT_EQ(1, IntResult("SpeakerMode"));
    EXPECT_EQ(1, Manager().GetActiveSpeakerMode());
}

TEST_F(AudioBindingTest, PlayOneShotWithoutAClipLooksAtNoSource) {
    AudioSource& source = Source(nullptr);
    AudioClip& clip = Clip(4410);
    // Both wrappers are taken while the objects live; afterwards the source's wrapper stands for a
    // destroyed source.
    MonoObject* wrapper = Wrapper(source);
    MonoObject* clipWrapper = Wrapper(clip);
    DestroyHolder(source);

    // The clip is checked before the source, so a null clip returns quietly even on a dead source.
    // With a clip the source is needed, and the same wrapper raises.
    ManagedOutcome withoutClip = Script("PlayOneShot", {wrapper, nullptr});
    EXPECT_FALSE(withoutClip.raised) << withoutClip.Exception();
    ManagedOutcome withClip = Script("PlayOneShot", {wrapper, clipWrapper});
    EXPECT_EQ("System.NullReferenceException: ", withClip.Exception());
}

TEST_F(AudioBindingTest, PlayOneShotPlaysTheClipOnTheLiveSource) {
    AudioSource& source = Source(nullptr);
    ManagedOutcome outcome = Script("PlayOneShot", {Wrapper(source), Wrapper(Clip(4410))});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(1, source.GetOneShotCount());
}

TEST_F(AudioBindingTest, TheObsoleteVolumePropertiesOnlyReportAndNeedNoSource) {
    // The source is destroyed on purpose: a binding that touched it would raise instead of only
    // reporting.
    AudioSource& source = Source(nullptr);
    MonoObject* wrapper = Wrapper(source);
    DestroyHolder(source);
    struct Case {
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        {"MinVolume", "minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead."},
        {"SetMaxVolume", "maxVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead."},
        {"RolloffFactor", "rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead."},
    };
    for (const Case& c : cases) {
        TypedReports reports;
        ManagedOutcome outcome = Script(c.script, {wrapper});
        EXPECT_FALSE(outcome.raised) << c.script << ": " << outcome.Exception();
        EXPECT_TRUE(AnyLineContains(reports.lines(), std::string("0 ") + c.text)) << c.script;
        // The setter returns nothing, so the check for 0 applies only to the properties that are
        // read.
        if (outcome.result != nullptr) {
            EXPECT_EQ(0.0f, *static_cast<float*>(mono_object_unbox(outcome.result))) << c.script;
        }
    }
}

// Each row writes a property from a script and compares the text read back, which shows both that
// the value arrived and how the engine changed it.
TEST_F(AudioBindingTest, PropertiesReachTheEngineAndComeBackAsItKeepsThem) {
    // Filters sit beside a source.
    GameObject& filtered = *Make("filtered");
    std::map<std::string, Component*> targets = {
        {"source", &Add<AudioSource>(filtered)},
        {"listener", &Add<AudioListener>("listener")},
        {"zone", &Add<AudioReverbZone>("zone")},
    };
    targets["echo"] = &Add<AudioEchoFilter>(filtered);
    targets["chorus"] = &Add<AudioChorusFilter>(filtered);
    targets["lowpass"] = &Add<AudioLowPassFilter>(filtered);
    targets["highpass"] = &Add<AudioHighPassFilter>(filtered);
    targets["distortion"] = &Add<AudioDistortionFilter>(filtered);
    targets["reverb"] = &Add<AudioReverbFilter>(filtered);
    struct Case {
        const char* target;
        const char* property;
        double value;
        const char* read;
    };
    const Case cases[] = {
        // Reverb delays pass as whole numbers; the zone verifies what it stores.
        {"zone", "reflectionsDelay", 0.5, "0"},
        {"zone", "reverbDelay", 0.05, "0"},
        {"zone", "maxDistance", 5, "10"},
        {"zone", "room", -20000, "-10000"},
        {"zone", "decayTime", 2.5, "2.5"},
        // The echo keeps whole milliseconds; below zero there are none.
        {"echo", "delay", 10.7, "10"},
        {"echo", "delay", -3, "0"},
        {"echo", "wetMix", 0.25, "0.25"},
        // Filters keep a script's value as given.
        {"chorus", "wetMix1", 2, "2"},
        {"chorus", "feedback", 0.5, "0.5"},
        {"lowpass", "lowpassResonaceQ", 3, "3"},
        {"lowpass", "cutoffFrequency", 800, "800"},
        {"highpass", "highpassResonaceQ", 2, "2"},
        {"distortion", "distortionLevel", 0.75, "0.75"},
        {"reverb", "roomRolloff", 4, "4"},
        // A kit preset puts its room in place of the filter's own.
        {"reverb", "reverbPreset", 1, "1"},
        {"reverb", "room", -500, "-1000"},
        // The source clamps and converts.
        {"source", "volume", 1.5, "1"},
        {"source", "priority", 300, "255"},
        {"source", "spread", 90, "90"},
        {"source", "spread", 400, "360"},
        {"source", "loop", 1, "True"},
        {"source", "ignoreListenerVolume", 1, "True"},
        {"source", "playOnAwake", 0, "False"},
        {"source", "timeSamples", 300, "300"},
        {"source", "velocityUpdateMode", 1, "1"},
        {"listener", "velocityUpdateMode", 2, "2"},
    };
    // The rows share their components and depend on their order: the reverb's room reads -1000
    // after -500 was written because the row before it chose preset 1.
    for (const Case& c : cases) {
        // A local copy, because the argument list needs the address of a value that is not const.
        double value = c.value;
        std::vector<void*> arguments = {Wrapper(*targets[c.target]), Text(c.property), &value};
        EXPECT_EQ(c.read, ScriptText("SetAndRead", arguments)) << c.target << "." << c.property << " = " << c.value;
    }
}

TEST_F(AudioBindingTest, ADestroyedSourceRaisesNullReferenceWithoutMessage) {
    AudioSource& source = Source(nullptr);
    // The managed wrapper outlives its native source, so the script can still make the calls that
    // must raise.
    MonoObject* wrapper = Wrapper(source);
    DestroyHolder(source);
    EXPECT_EQ("System.NullReferenceException: ", Script("IsPlaying", {wrapper}).Exception());
    EXPECT_EQ("System.NullReferenceException: ", Script("Stop", {wrapper}).Exception());
}

TEST_F(AudioBindingTest, TheClipIsSetAndClearedThroughItsWrapper) {
    AudioSource& source = Source(nullptr);
    AudioClip& clip = Clip(4410);
    MonoObject* wrapper = Wrapper(source);
    Script("SetClip", {wrapper, Wrapper(clip)});
    EXPECT_EQ(&clip, source.GetClip());
    // Compares the wrapper objects themselves: asking for the clip gives the very wrapper it was
    // set with, not a second one.
    EXPECT_EQ(Wrapper(clip), Script("ClipOf", {wrapper}).result);
    Script("SetClip", {wrapper, nullptr});
    EXPECT_EQ(nullptr, source.GetClip());
    EXPECT_EQ(nullptr, Script("ClipOf", {wrapper}).result);
}

TEST_F(AudioBindingTest, PlayStopAndPauseDriveTheSource) {
    AudioSource& source = Source(&Clip(44100));
    MonoObject* wrapper = Wrapper(source);
    // The script's parameter is 64 bits wide, so an int's address would not do.
    long long noDelay = 0;
    Script("Play", {wrapper, &noDelay});
    // The source counts as playing only after the manager has updated.
    Manager().Update();
    EXPECT_TRUE(source.IsPlaying());
    Script("Pause", {wrapper});
    EXPECT_TRUE(source.IsPausedBySource());
    Script("Stop", {wrapper});
    // Stopping gives up the channel altogether, while Pause above only marks the source.
    EXPECT_EQ(nullptr, source.GetMainChannel());
}

TEST_F(AudioBindingTest, AScriptMadeClipDescribesItself) {
    MonoObject* clip = MadeClip("made", 1000, 2, 22050, false);
    ASSERT_NE(nullptr, clip);
    // The sample count is per channel: 1000 / 22050 is 0.045 seconds. Counting both channels
    // together would halve the length to 0.023.
    EXPECT_EQ("made 1000 2 22050 0.045 True", ScriptText("DescribeClip", {clip}));
}

// Bad numbers do not raise and do not give null. The script gets a clip object that stayed empty,
// and each case breaks another rule, the last one with a negative count.
TEST_F(AudioBindingTest, AScriptMadeClipWithoutSamplesChannelsOrFrequencyIsReportedAndStaysEmpty) {
    struct Case {
        int samples, channels, frequency;
    };
    const Case cases[] = {{0, 1, 22050}, {100, 0, 22050}, {100, 1, 0}, {-5, 2, 44100}};
    for (const Case& c : cases) {
        TypedReports reports;
        MonoObject* clip = MadeClip("bad", c.samples, c.channels, c.frequency, false);
        ASSERT_NE(nullptr, clip);
        EXPECT_TRUE(AnyLineContains(reports.lines(), "0 An audio clip needs samples, channels and a frequency above 0"))
            << c.samples;
        // The text starts with a space because the clip did not even take its name, "bad".
        EXPECT_EQ(" 0 0 0 0 True", ScriptText("DescribeClip", {clip})) << c.samples;
        // Nothing to read from, and no frame count made of no channels.
        int length = 4;
        EXPECT_FALSE(Script("ReadInto", {clip, &length}).raised);
    }
}

TEST_F(AudioBindingTest, ClipDataIsWrittenAndReadInFramesOfTheArray) {
    AudioClip& clip = Clip(8, 2);
    // Four values make two frames of a stereo clip, and the offset of 1 also counts frames. The
    // numbers are multiples of a quarter, which 16-bit samples can hold without rounding.
    MonoArray* values = NewManagedArray(mono_get_single_class(), 4);
    const float written[] = {0.5f, -0.25f, 0.75f, 0.0f};
    for (int i = 0; i < 4; ++i) mono_array_set(values, float, i, written[i]);
    int offset = 1;
    EXPECT_EQ("0.5 -0.25 0.75 0", ScriptText("WriteAndRead", {Wrapper(clip), values, &offset}));

    // An array shorter than one frame cannot hold a read.
    TypedReports reports;
    // One value divided by two channels gives no whole frame, so the read is refused with a
    // message.
    int one = 1;
    Script("ReadInto", {Wrapper(clip), &one});
    EXPECT_TRUE(AnyLineContains(reports.lines(), "2 Array can not hold the number of samples (2)"));
}

TEST_F(AudioBindingTest, AStreamedClipRefusesItsData) {
    MonoObject* clip = MadeClip("streamed", 1000, 1, 22050, true);
    ASSERT_NE(nullptr, clip);
    MonoArray* values = NewManagedArray(mono_get_single_class(), 4);
    int offset = 0;
    TypedReports reports;
    // One script call tries both directions, so both messages must appear: the refused write does
    // not keep the read from being tried.
    Script("WriteAndRead", {clip, values, &offset});
    EXPECT_TRUE(AnyLineContains(reports.lines(), "0 Cannot set data on streamed sample"));
    EXPECT_TRUE(AnyLineContains(reports.lines(), "0 Cannot get data from streamed sample"));
}

TEST_F(AudioBindingTest, TheListenersVolumePauseAndDataActOnTheManager) {
    float volume = 0.25f;
    EXPECT_EQ(0.25f, FloatResult("ListenerVolume", {&volume}));
    EXPECT_EQ(0.25f, Manager().GetVolume());
    MonoBoolean pause = 1;
    ManagedOutcome paused = Script("ListenerPause", {&pause});
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(paused.result)));
    EXPECT_TRUE(Manager().GetPause());
    // The pause is lifted again because the second half of the test needs a sounding source.
    pause = 0;
    Script("ListenerPause", {&pause});

    // The kit keeps a group's output from the first request on.
    int count = 64;
    ScriptText("ListenerOutput", {&count});
    AudioSource& source = Source(&Clip(44100));
    source.Play(0);
    // The manager update starts the source and the mixing fills the output; without both, the
    // buffers read below would stay silent.
    Manager().Update();
    Kit().mixBlocks(4, nullptr);
    std::string output = ScriptText("ListenerOutput", {&count});
    // The text begins with the kit's result, where 0 means success. "0 0" would be a successful
    // read of pure silence, so it is ruled out separately.
    EXPECT_EQ("0 ", output.substr(0, 2));
    EXPECT_NE("0 0", output);
    EXPECT_EQ("0 heard", ScriptText("ListenerSpectrum", {&count}));
    // The kit's bands come in powers of two; its result says so.
    int uneven = 100;
    // 100 is not a power of two, so the kit refuses it with an error code, and the script sees no
    // spectrum although the source is playing.
    EXPECT_EQ("37 silent", ScriptText("ListenerSpectrum", {&uneven}));
    EXPECT_NE(-7.0f, FloatResult("SourceOutput", {Wrapper(source), &count}));
}
