/*
 * Checks that a managed script can work as an audio filter, by playing a known level through the
 * mixer and measuring what comes out. The fixture brings up the audio manager on a test device,
 * and its helpers attach a script, start a constant sound and pull one block. Script and test
 * share state through static fields of the managed class, which count calls, record the last
 * buffer's shape and request an exception. With a device, a block is mixed when the test pulls it,
 * so call counts are exact; without one, a mixer thread runs by itself and the test has to wait
 * for it.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <audiokit_testing.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

// The test scripts and the audio manager, on a pulled stand-in device or, with no device,
// on the null output's own mixer thread.
class AudioCustomFilterTest : public ScriptSceneTest {
protected:
    explicit AudioCustomFilterTest(int devices = 1) : devices(devices) {}
    void SetUp() override {
        ScriptSceneTest::SetUp();
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(devices, 0, FMOD_SPEAKERMODE_STEREO);
        // Created here rather than in the constructor, so the device setup above is in place
        // before the manager starts.
        manager.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*manager)->WakeAfterLoad(0);
        halver = GameClass("AudioHalver");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_NE(nullptr, halver);
        SetStatic("calls", 0);
        SetStatic("throwNext", false);
    }
    void TearDown() override {
        // Objects go while the manager still exists. Lookup by id skips those a test has already
        // destroyed.
        for (InstanceID id : gameObjects) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        gameObjects.clear();
        manager.reset();
        AudioKitTesting::ClearAll();
        ScriptSceneTest::TearDown();
    }

    AudioManager& Manager() { return **manager; }

    // Mono copies the value from the given address, so T must match the managed field's type and
    // size, as int does for a counter and bool for a flag.
    template <class T>
    void SetStatic(const char* name, T value) {
        MonoClassField* field = mono_class_get_field_from_name(halver, name);
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), halver), field, &value);
    }
    int StaticInt(const char* name) {
        int value = 0;
        MonoClassField* field = mono_class_get_field_from_name(halver, name);
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), halver), field, &value);
        return value;
    }

    // A listener with the halving script on its game object; the listener, enabled after
    // the script, puts the script filter on the master group.
    MonoBehaviour& ScriptOnListener() {
        GameObject& ear = *Make("ear");
        MonoBehaviour* script = AddScript(ear, "AudioHalver");
        // EXPECT, because ASSERT needs a function that returns void and this one returns a
        // reference. That reference lasts only until the script or its game object is destroyed.
        EXPECT_NE(nullptr, script);
        AddComponent(ear, AudioListener::GetClassIDStatic(), nullptr, nullptr);
        return *script;
    }

    // A constant on the master group.
    void PlayConstant(float value) {
        std::vector<float> data(4096, value);
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        // Length is in bytes: 4096 mono floats make 16384. Raw data has no header, so the channel
        // count, rate and format must be given too.
        info.length = static_cast<unsigned int>(data.size() * sizeof(float));
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
        FMOD::Sound* sound = nullptr;
        FMOD::System* system = Manager().GetFMODSystem();
        // FMOD_OPENMEMORY makes FMOD copy the data, so the local vector may go out of scope.
        // Looping keeps the level constant however many blocks a test pulls.
        ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(data.data()),
                                               FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound));
        ASSERT_EQ(FMOD_OK, system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr));
    }

    // The first left sample of the next block.
    float NextBlockLevel() {
        unsigned int length = 0;
        Manager().GetFMODSystem()->getDSPBufferSize(&length, nullptr);
        std::vector<float> mixed(static_cast<size_t>(length) * 2);
        Manager().GetFMODSystem()->mixBlocks(1, mixed.data());
        // The buffer holds two floats per frame, so this index is its midpoint: with 1024 frames,
        // float 1024 of 2048. Each call advances the mix by one block.
        return mixed[static_cast<size_t>(length)];
    }

    int devices;
    std::unique_ptr<ScopedGlobalManager<AudioManager> > manager;
    MonoClass* halver = nullptr;
};

class AudioCustomFilterThreadTest : public AudioCustomFilterTest {
protected:
    AudioCustomFilterThreadTest() : AudioCustomFilterTest(0) {}
};

}  // namespace

TEST_F(AudioCustomFilterTest, TheScriptGetsEveryBlockAndItsArrayBecomesTheOutput) {
    MonoBehaviour& script = ScriptOnListener();
    ASSERT_NE(nullptr, GetScriptFilterDSP(script));
    PlayConstant(0.8f);
    EXPECT_FLOAT_EQ(0.4f, NextBlockLevel());
    unsigned int length = 0;
    Manager().GetFMODSystem()->getDSPBufferSize(&length, nullptr);
    EXPECT_EQ(1, StaticInt("calls"));
    // The length counts samples over both channels, so a 1024-frame block arrives as 2048.
    EXPECT_EQ(static_cast<int>(length) * 2, StaticInt("lastLength"));
    EXPECT_EQ(2, StaticInt("lastChannels"));
}

TEST_F(AudioCustomFilterTest, AnExceptionLeavesTheBlockAndIsLoggedAndTheNextBlockCallsAgain) {
    ScriptOnListener();
    PlayConstant(0.8f);
    SetStatic("throwNext", true);
    {
        ReportRecorder reports;
        // The untouched 0.8 shows that a throwing script doesn't silence or halve the block.
        EXPECT_FLOAT_EQ(0.8f, NextBlockLevel());
        bool logged = false;
        for (const std::string& message : reports.messages()) {
            logged = logged || message.find("the filter failed") != std::string::npos;
        }
        EXPECT_TRUE(logged);
    }
    EXPECT_FLOAT_EQ(0.4f, NextBlockLevel());
    // The call that threw is counted as well.
    EXPECT_EQ(2, StaticInt("calls"));
}

TEST_F(AudioCustomFilterTest, ADisabledScriptIsBypassedAndEnablingItBringsItBack) {
    MonoBehaviour& script = ScriptOnListener();
    PlayConstant(0.8f);
    script.SetEnabled(false);
    EXPECT_FLOAT_EQ(0.8f, NextBlockLevel());
    // Zero calls shows the script is not entered at all, rather than run with its result dropped.
    EXPECT_EQ(0, StaticInt("calls"));
    script.SetEnabled(true);
    EXPECT_FLOAT_EQ(0.4f, NextBlockLevel());
}

TEST_F(AudioCustomFilterTest, AScriptAddedBesideAListenerAtRunTimeIsHeard) {
    GameObject& ear = *Make("ear");
    // The reverse order of ScriptOnListener: here the listener exists, and a block is mixed,
    // before the script arrives.
    AddComponent(ear, AudioListener::GetClassIDStatic(), nullptr, nullptr);
    PlayConstant(0.8f);
    EXPECT_FLOAT_EQ(0.8f, NextBlockLevel());
    MonoBehaviour* script = AddScript(ear, "AudioHalver");
    ASSERT_NE(nullptr, script);
    EXPECT_NE(nullptr, GetScriptFilterDSP(*script));
    EXPECT_FLOAT_EQ(0.4f, NextBlockLevel());
}

TEST_F(AudioCustomFilterTest, AKitThatRefusesTheDSPGetsItsErrorLogged) {
    // Armed after SetUp, so the manager starts normally, and before the script is added, so its
    // filter meets the failure.
    AudioKitTesting::FailCall("System::createDSP", FMOD_ERR_MEMORY);
    ReportRecorder reports;
    MonoBehaviour& script = ScriptOnListener();
    EXPECT_EQ(nullptr, GetScriptFilterDSP(script));
    bool logged = false;
    for (const std::string& message : reports.messages()) {
        logged = logged || message.find("Out of memory.") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    PlayConstant(0.8f);
    EXPECT_FLOAT_EQ(0.8f, NextBlockLevel());
}

TEST_F(AudioCustomFilterTest, ASourceWithoutAClipPlaysItsScriptFiltersOutputInThreeD) {
    GameObject& speaker = *Make("speaker");
    AudioSource* source =
        static_cast<AudioSource*>(AddComponent(speaker, AudioSource::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, source);
    MonoBehaviour* script = AddScript(speaker, "AudioConstant");
    ASSERT_NE(nullptr, script);
    source->Play(0);
    ASSERT_NE(nullptr, source->GetMainChannel());
    FMOD_MODE mode = 0;
    source->GetMainChannel()->getMode(&mode);
    EXPECT_NE(0u, mode & FMOD_3D);
    Manager().Update();
    EXPECT_TRUE(source->IsPlaying());
    // No other sound is started, so the level must come from the script. Only a lower bound is
    // checked, since 3D panning can scale the signal.
    EXPECT_GT(NextBlockLevel(), 0.1f);
    // The filter goes with its behaviour and stops the source that played it.
    DestroyObjectWithChecks(script);
    EXPECT_EQ(nullptr, source->GetMainChannel());
    EXPECT_FLOAT_EQ(0.0f, NextBlockLevel());
}

TEST_F(AudioCustomFilterThreadTest, AFilterReleasedWithItsBehaviourIsCalledNoMore) {
    for (int round = 0; round < 5; ++round) {
        SetStatic("calls", 0);
        MonoBehaviour& script = ScriptOnListener();
        ASSERT_NE(nullptr, GetScriptFilterDSP(script));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The first call comes whenever the mixer thread gets to it, so this polls and gives up
        // after five seconds instead of hanging.
        while (StaticInt("calls") == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(StaticInt("calls"), 0);
        DestroyObjectWithChecks(&script.GetGameObject());
        // Read after the destruction returns, so calls made up to then are allowed. The pause
        // leaves the mixer thread time to run, and a late call would raise the count.
        int calls = StaticInt("calls");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(calls, StaticInt("calls"));
    }
}
