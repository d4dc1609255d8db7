/*
 * Runs the audio manager on a kit whose devices and failing calls the tests choose, and checks
 * start-up, restart, pause, scheduling, settings and callbacks. Small recording classes take the
 * place of sources, listeners and reverb zones and log or count what the manager asks of them.
 * Devices and failures have to be set before the manager starts the kit, which happens in
 * WakeAfterLoad or StartAudioKit. The tests mix blocks themselves instead of waiting for a device,
 * so samples and clock values can be compared exactly.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "TestSupport/CapturedOutput.h"

#include <audiokit_testing.h>
#include <fmod_errors.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in source: a kit channel of a constant sound, and a log of what the manager calls.
class RecordingSource : public AudioSourceEntry {
public:
    void Update() override { calls.push_back("update"); }
    void FixedUpdate() override { calls.push_back("fixed"); }
    // A source without a channel counts as finished. The own flag is checked as well, so a source
    // paused through Pause does not count as playing whatever its channel reports.
    bool IsPlaying() override {
        bool playing = false;
        return channel != nullptr && channel->isPlaying(&playing) == FMOD_OK && playing && !pausedBySource;
    }
    // Needs a channel. The manager pauses only sources that report themselves as playing, and
    // IsPlaying is false without one.
    void Pause() override {
        pausedBySource = true;
        channel->setPaused(true);
    }
    void PlayFromPause() override {
        pausedBySource = false;
        if (channel != nullptr) {
            channel->setPaused(false);
        }
        // Joins the active list again through the global manager, so one has to exist. Adding a
        // source that is already listed does not list it twice.
        GetAudioManager().AddSource(*this);
    }
    // Logged as text, so that a test can compare both the kind and the order of the calls.
    void SetOneShotsPaused(bool paused) override {
        calls.push_back(paused ? "one-shots paused" : "one-shots resumed");
    }
    FMOD::Channel* GetMainChannel() override { return channel; }
    bool IsPausedBySource() const override { return pausedBySource; }
    // A simple curve with easily checked values: distance 3 gives 1 / (1 + 3) = 0.25. It never
    // gives 0, which is the callback's answer when there is no source.
    float GetRolloffAttenuation(float distance) override { return 1.0f / (1.0f + distance); }
    void ReleaseKitObjects() override {}

    FMOD::Channel* channel = nullptr;
    bool pausedBySource = false;
    std::vector<std::string> calls;
};

class RecordingListener : public AudioListenerEntry {
public:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void ReleaseKitObjects() override {}
    // Rises only when the kit was restarted, which is how a test tells a restart from a call that
    // changed nothing.
    void RestoreKitObjects() override { ++restores; }
    int updates = 0;
    int fixedUpdates = 0;
    int restores = 0;
};

class RecordingZone : public AudioReverbZoneEntry {
public:
    void Update() override { ++updates; }
    void ReleaseKitObjects() override {}
    void RestoreKitObjects() override { ++restores; }
    int updates = 0;
    int restores = 0;
};

// Frames in one mixed block. LeftChannel sizes its buffer by it, and the clock tests use it as
// their tolerance.
constexpr unsigned int kBlock = 1024;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioKitTesting::ClearAll();
        // One stereo driver is the default. A test that needs other devices sets them again before
        // it wakes its manager.
        AudioKitTesting::SetDevices(1, FMOD_CAPS_OUTPUT_FORMAT_PCM16, FMOD_SPEAKERMODE_STEREO);
    }
    void TearDown() override { AudioKitTesting::ClearAll(); }

    // A mono float sound of the kit's rate holding value in every frame.
    static FMOD::Sound* ConstantSound(AudioManager& manager, float value) {
        // One second of sound. The vector ends with this function, which is fine because
        // FMOD_OPENMEMORY makes the kit copy the data.
        std::vector<float> data(48000, value);
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        // The length counts bytes, not frames: 48000 * 4 = 192000. With FMOD_OPENRAW there is no
        // header to read, so format, rate and channels have to be given here too.
        info.length = static_cast<unsigned int>(data.size() * sizeof(float));
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
        return manager.CreateFMODSound(reinterpret_cast<const char*>(data.data()), FMOD_OPENMEMORY | FMOD_OPENRAW,
                                       &info);
    }

    static std::vector<float> LeftChannel(AudioManager& manager, int blocks) {
        // Two interleaved floats for each frame, so one block takes 2048 and yields 1024 left
        // samples. This holds for stereo output only. Mixing also moves the kit's clock and the
        // playing channels on, so each call returns the sound that follows the last one.
        std::vector<float> mixed(static_cast<size_t>(blocks) * kBlock * 2);
        EXPECT_EQ(FMOD_OK, manager.GetFMODSystem()->mixBlocks(blocks, mixed.data()));
        std::vector<float> left(mixed.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = mixed[2 * i];
        }
        return left;
    }

    static uint64_t Clock(AudioManager& manager) {
        unsigned int high = 0;
        unsigned int low = 0;
        manager.GetFMODSystem()->getDSPClock(&high, &low);
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
        return (static_cast<uint64_t>(high) << 32) | low;
    }
};

}  // namespace

TEST_F(AudioManagerTest, WithoutDriversTheKitStartsOnTheNoSoundOutputAndRunsSilently) {
    AudioKitTesting::SetDevices(0, 0, FMOD_SPEAKERMODE_STEREO);
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    ReportRecorder reports;
    manager->WakeAfterLoad(0);
    ASSERT_NE(nullptr, manager->GetFMODSystem());
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_UNKNOWN;
    manager->GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND, output);
    // Falling back to silent output is a normal start, not an error, so nothing may be logged.
    EXPECT_TRUE(reports.messages().empty());
    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    ASSERT_NE(nullptr, sound);
    // Sounds still get a channel on the silent output, so callers need no special path for
    // machines without a driver.
    EXPECT_NE(nullptr, manager->PlaySound(sound, false));
    manager->SetVolume(0.5f);
    EXPECT_EQ(0.5f, manager->GetVolume());
    manager->Update();
    manager->FixedUpdate();
    EXPECT_EQ(FMOD_OK, manager->SetPause(true));
    EXPECT_EQ(FMOD_OK, manager->SetPause(false));
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(AudioManagerTest, EachFailingStartUpStepReportsItsMessageAndTextAtItsLine) {
    struct Case {
        const char* call;
        const char* message;
        // The line that the report prints. Three of the steps share the text "FMOD failed to
        // initialize ... ", and only this number tells them apart.
        int line;
        // True only for the speaker mode, whose failure is reported while start-up carries on.
        bool startsAnyway;
    };
    const Case cases[] = {
        {"System_Create", "FMOD failed to initialize ... ", 144, false},
        {"System::getNumDrivers", "FMOD failed to getting number of drivers fails ... ", 376, false},
        {"System::setOutput", "FMOD failed to initialize nosound device... ", 387, false},
        {"System::getDriverCaps", "FMOD failed to get driver capabilities ... ", 404, false},
        {"System::setSpeakerMode", "FMOD failed to set speaker mode ... ", 423, true},
        {"System::init", "FMOD failed to initialize ... ", 504, false},
        {"System::setStreamBufferSize", "FMOD failed to initialize ... ", 190, false},
        {"System::setCallback", "FMOD failed to setup system callbacks ... ", 201, false},
        {"System::set3DRolloffCallback", "FMOD failed to setup channel callbacks ... ", 215, false},
        {"System::getMasterChannelGroup", "FMOD failed to setup channel groups ... ", 226, false},
        {"System::createChannelGroup", "FMOD failed to setup channel groups ... ", 236, false},
    };
    for (const Case& c : cases) {
        // Removes the failure set by the case before, which would otherwise stop this start-up at
        // the wrong step.
        AudioKitTesting::ClearAll();
        // The no-sound step only runs without drivers.
        AudioKitTesting::SetDevices(std::string(c.call) == "System::setOutput" ? 0 : 1, 0, FMOD_SPEAKERMODE_STEREO);
        AudioKitTesting::FailCall(c.call, FMOD_ERR_OUTPUT_DRIVERCALL);
        std::string expected = std::string(c.message) + FMOD_ErrorString(FMOD_ERR_OUTPUT_DRIVERCALL);
        {
            ScopedGlobalManager<AudioManager> manager(kAudioManager);
            ReportRecorder reports;
            std::string printed;
            bool started = false;
            {
                // Failures print into the capture too: nothing is checked inside it.
                TestSupport::CapturedOutput output;
                // Called directly rather than through WakeAfterLoad, because the result is needed.
                started = manager->StartAudioKit();
                printed = output.text();
            }
            EXPECT_EQ(c.startsAnyway, started) << c.call;
            // Exactly one report: the step that fails speaks, and neither its callers nor later
            // steps add another. It has to be an assertion because the next check reads the first
            // message.
            ASSERT_EQ(1u, reports.messages().size()) << c.call;
            EXPECT_EQ(expected, reports.messages()[0]) << c.call;
            EXPECT_NE(std::string::npos,
                      printed.find("Filename: Runtime/Audio/AudioManager Line: " + std::to_string(c.line) + ")"))
                << c.call << ": " << printed;
            // Holds for the speaker mode too: the steps that succeed after it must not wipe out
            // the stored error.
            EXPECT_EQ(FMOD_ErrorString(FMOD_ERR_OUTPUT_DRIVERCALL), manager->GetLastError());
            EXPECT_EQ(FMOD_ERR_OUTPUT_DRIVERCALL, manager->GetLastErrorCode());
            // Volume, update, pause and destruction with whatever the failure left.
            manager->SetVolume(0.25f);
            manager->Update();
            manager->FixedUpdate();
            manager->WakeAfterLoad(0);
            manager->SetPause(true);
            manager->SetPause(false);
        }
    }
}

TEST_F(AudioManagerTest, SpeakerModeIsLoweredToTheDriversExceptMatrixSurround) {
    struct Case {
        int requested;
        FMOD_SPEAKERMODE driver;
        FMOD_SPEAKERMODE given;
    };
    // A request for 5.1 on a stereo driver is lowered to stereo, while quad on a 5.1 driver stays
    // quad, as a mode is never raised. The matrix mode is kept even on stereo and mono drivers.
    const Case cases[] = {
        {FMOD_SPEAKERMODE_5POINT1, FMOD_SPEAKERMODE_STEREO, FMOD_SPEAKERMODE_STEREO},
        {FMOD_SPEAKERMODE_SRS5_1_MATRIX, FMOD_SPEAKERMODE_STEREO, FMOD_SPEAKERMODE_SRS5_1_MATRIX},
        {FMOD_SPEAKERMODE_SRS5_1_MATRIX, FMOD_SPEAKERMODE_MONO, FMOD_SPEAKERMODE_SRS5_1_MATRIX},
        {FMOD_SPEAKERMODE_QUAD, FMOD_SPEAKERMODE_5POINT1, FMOD_SPEAKERMODE_QUAD},
    };
    for (const Case& c : cases) {
        AudioKitTesting::SetDevices(1, 0, c.driver);
        ScopedGlobalManager<AudioManager> manager(kAudioManager);
        transfertest::StoredNode stored = transfertest::Write(*manager, "AudioManager");
        // The request comes in as loaded data: the manager's own state is written out, one number
        // is changed and the result is read back before the kit starts.
        stored.Find("Default Speaker Mode")->number = c.requested;
        transfertest::Read(*manager, stored);
        manager->WakeAfterLoad(0);
        ASSERT_NE(nullptr, manager->GetFMODSystem());
        FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
        manager->GetFMODSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(c.given, mode) << c.requested;
        EXPECT_EQ(c.driver, manager->GetDriverSpeakerMode());
        // Answers with the mode that was asked for, even where the kit runs a lower one. In the
        // first case the kit says stereo and this says 5.1.
        EXPECT_EQ(c.requested, manager->GetActiveSpeakerMode());
    }
}

TEST_F(AudioManagerTest, OnlyAnotherSpeakerModeRestartsTheKitAndRestoresTheRegistries) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    RecordingListener listener;
    RecordingZone zone;
    manager->AddListener(listener);
    manager->AddReverbZone(zone);
    FMOD::ChannelGroup* master = manager->GetMasterGroup();
    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    FMOD::Channel* channel = manager->PlaySound(sound, false);
    // The mode already in use: the master group stays the same, nobody is restored and the channel
    // plays on.
    manager->SetSpeakerMode(FMOD_SPEAKERMODE_STEREO);
    EXPECT_EQ(master, manager->GetMasterGroup());
    EXPECT_EQ(0, listener.restores);
    bool playing = false;
    EXPECT_EQ(FMOD_OK, channel->isPlaying(&playing));

    // The comparison is with the mode last asked for, not with what the kit runs. Quad therefore
    // restarts the kit, although the stereo driver lowers it to stereo again, as the checks below
    // show.
    manager->SetSpeakerMode(FMOD_SPEAKERMODE_QUAD);
    EXPECT_EQ(1, listener.restores);
    EXPECT_EQ(1, zone.restores);
    // Handles from before the restart answer with an error instead of reaching a new channel.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    ASSERT_NE(nullptr, manager->GetMasterGroup());
    ASSERT_NE(nullptr, manager->GetEngineGroup());
    FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
    manager->GetFMODSystem()->getSpeakerMode(&mode);
    EXPECT_EQ(FMOD_SPEAKERMODE_STEREO, mode);
    EXPECT_EQ(FMOD_SPEAKERMODE_QUAD, manager->GetActiveSpeakerMode());
    sound->release();
}

TEST_F(AudioManagerTest, ListenerVolumeBeforeTheSystemExistsHasNoEffect) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->SetVolume(0.25f);
    // Without a master group there is nothing to set, and the value is dropped rather than kept
    // for later: the volume is still 1 and has to be set again after the start.
    EXPECT_EQ(1.0f, manager->GetVolume());
    manager->WakeAfterLoad(0);
    manager->SetVolume(0.25f);
    EXPECT_EQ(0.25f, manager->GetVolume());
    float volume = 0.0f;
    manager->GetMasterGroup()->getVolume(&volume);
    EXPECT_EQ(0.25f, volume);
}

TEST_F(AudioManagerTest, LoadedSettingsReachTheKit) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    transfertest::StoredNode stored = transfertest::Write(*manager, "AudioManager");
    // Pins the names, types and order of the stored fields. Saved settings are found by these
    // exact names, spaces included, so a renamed field would no longer pick up its old value.
    EXPECT_EQ((std::vector<std::string>{"m_Volume float 2048", "Rolloff Scale float 0", "m_SpeedOfSound float 0",
                                        "Doppler Factor float 0", "Default Speaker Mode int 0",
                                        "m_DSPBufferSize int 0"}),
              transfertest::Describe(stored));
    stored.Find("m_Volume")->number = 0.5;
    stored.Find("Rolloff Scale")->number = 2.0;
    stored.Find("Doppler Factor")->number = 0.25;
    // Read before the kit starts, so start-up itself has to hand the values on.
    transfertest::Read(*manager, stored);
    manager->WakeAfterLoad(0);
    EXPECT_EQ(0.5f, manager->GetVolume());
    float doppler = 0;
    float distance = 0;
    float rolloff = 0;
    manager->GetFMODSystem()->get3DSettings(&doppler, &distance, &rolloff);
    EXPECT_EQ(0.25f, doppler);
    // No stored field sets the distance factor, so it keeps the value 1.
    EXPECT_EQ(1.0f, distance);
    EXPECT_EQ(2.0f, rolloff);
}

TEST_F(AudioManagerTest, PauseThenResumeSuspendsAndResumesTheOutputAndTheSources) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    RecordingSource playing;
    // Gets no channel, so it does not count as playing. Pausing must leave it alone but still tell
    // it about its one-shots.
    RecordingSource finished;
    playing.channel = manager->PlaySound(sound, false);
    manager->AddSource(playing);
    manager->AddSource(finished);
    // One block moves the channel off its start, so that the position compared below is not simply
    // zero.
    LeftChannel(*manager, 1);
    unsigned int before = 0;
    playing.channel->getPosition(&before, FMOD_TIMEUNIT_PCM);

    EXPECT_EQ(FMOD_OK, manager->SetPause(true));
    int port = 0;
    manager->GetFMODSystem()->getOutputSuspended(&port);
    EXPECT_EQ(1000, port);
    EXPECT_TRUE(manager->GetPause());
    EXPECT_TRUE(playing.pausedBySource);
    EXPECT_FALSE(finished.pausedBySource);
    // One-shots can outlast the main sound, so every registered source is told, not only those
    // that were paused.
    EXPECT_EQ(std::vector<std::string>{"one-shots paused"}, finished.calls);
    // Two more blocks are asked for during the pause, and the channel must not move at all.
    LeftChannel(*manager, 2);
    unsigned int during = 0;
    playing.channel->getPosition(&during, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(before, during);

    // Emptied so that the comparisons below see only the calls made by resuming.
    playing.calls.clear();
    finished.calls.clear();
    EXPECT_EQ(FMOD_OK, manager->SetPause(false));
    manager->GetFMODSystem()->getOutputSuspended(&port);
    EXPECT_EQ(0, port);
    EXPECT_FALSE(playing.pausedBySource);
    EXPECT_EQ(std::vector<std::string>{"one-shots resumed"}, playing.calls);
    EXPECT_EQ(std::vector<std::string>{"one-shots resumed"}, finished.calls);
    // The very first sample is back at full level: resuming neither fades in nor leaves a gap.
    EXPECT_FLOAT_EQ(0.5f, LeftChannel(*manager, 1)[0]);
    manager->RemoveSource(playing);
    manager->RemoveSource(finished);
    sound->release();
}

// At file scope because the manager is given a plain function for its clock, which cannot carry
// the time with it.
double gOutputSeconds = 0.0;
double OutputSeconds() { return gOutputSeconds; }

// On an output clock the kit leaves the device and each update mixes whole blocks up to that
// clock: frame by frame as much sound as the clock ran, never a block more. Paused, or after
// the clock jumps, nothing is mixed and the time is not caught up afterwards.
TEST_F(AudioManagerTest, OnAnOutputClockEachUpdateMixesUpToTheClock) {
    // Far from zero on purpose: the manager has to count from the clock's reading at its start, or
    // the first update would owe 1000 seconds of sound.
    gOutputSeconds = 1000.0;
    AudioManager::SetOutputClock(OutputSeconds);
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    // The manager keeps the clock it started with.
    AudioManager::SetOutputClock(nullptr);
    ASSERT_NE(nullptr, manager->GetFMODSystem());
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_UNKNOWN;
    manager->GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND_NRT, output);
    // The clock has not moved since the start, so this update has nothing to mix.
    manager->Update();
    EXPECT_EQ(0u, Clock(*manager));
    const uint64_t kRate = 48000;
    const int kFrames = 600;
    for (int frame = 1; frame <= kFrames; ++frame) {
        // Computed from the frame number instead of added up, so that rounding errors do not grow
        // over the 600 frames.
        gOutputSeconds = 1000.0 + frame / 60.0;
        manager->Update();
        // A frame is worth 48000 / 60 = 800 samples. After frame 1 one block gives 1024, which
        // covers 800; after frame 2 two blocks give 2048, which covers 1600. The surplus always
        // stays below one block.
        const uint64_t due = kRate * static_cast<uint64_t>(frame) / 60;
        ASSERT_GE(Clock(*manager), due) << frame;
        ASSERT_LT(Clock(*manager), due + kBlock) << frame;
    }
    const uint64_t ran = Clock(*manager);
    // Two ways to lose time: half a second while paused, and a jump of 30 seconds while running.
    const struct {
        const char* step;
        bool paused;
        double seconds;
    } stalls[] = {{"paused", true, 0.5}, {"clock jumped", false, 30.0}};
    double at = gOutputSeconds;
    for (const auto& stall : stalls) {
        manager->SetPause(stall.paused);
        at += stall.seconds;
        gOutputSeconds = at;
        // This update sees the lost time and has to write it off. If it only skipped mixing, the
        // updates after the stall would make up for it.
        manager->Update();
        manager->SetPause(false);
        EXPECT_EQ(ran, Clock(*manager)) << stall.step;
    }
    for (int frame = 1; frame <= 60; ++frame) {
        gOutputSeconds = at + frame / 60.0;
        manager->Update();
    }
    // One more second of frames adds one second of sound, give or take a block, because the
    // surplus from before the stalls may differ from the one now. The 30.5 lost seconds do not
    // appear.
    EXPECT_GE(Clock(*manager), ran + kRate - kBlock);
    EXPECT_LT(Clock(*manager), ran + kRate + kBlock);
}

TEST_F(AudioManagerTest, ScheduledSourcesStartExactlyTheirDelaysAfterOneClockReading) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    FMOD::Sound* low = ConstantSound(*manager, 0.25f);
    FMOD::Sound* high = ConstantSound(*manager, 0.5f);
    RecordingSource first;
    RecordingSource second;
    // Both channels start paused, so only the committed schedule can set them going.
    first.channel = manager->PlaySound(low, true);
    second.channel = manager->PlaySound(high, true);
    // Past the block that the update mixes itself.
    const unsigned int d1 = 1333;
    const unsigned int d2 = 3049;
    manager->ScheduleSource(first, d1, 0);
    manager->ScheduleSource(second, d2, 0);
    // Moves the clock away from zero before the reading, so that delays counted from the kit's
    // start would give wrong results.
    manager->GetFMODSystem()->mixBlocks(2, nullptr);
    uint64_t reading = Clock(*manager);
    // The update commits both starts under one reading, then mixes one block itself.
    manager->Update();
    // The source is back on the active list before that list is walked, so it gets its update in
    // the same call that commits it.
    EXPECT_EQ(std::vector<std::string>{"update"}, first.calls);
    std::vector<float> left = LeftChannel(*manager, 3);
    // The first sample in left comes one block after the reading, because the update has mixed
    // that block already. The starts are therefore expected at 1333 - 1024 = 309 and 3049 - 1024 =
    // 2025, both inside the 3072 frames mixed here.
    size_t origin = reading + kBlock;
    size_t firstStart = 0;
    while (firstStart < left.size() && left[firstStart] < 0.2f) {
        ++firstStart;
    }
    size_t secondStart = firstStart;
    // The quieter sound alone gives 0.25 and the louder one alone 0.5, so only their sum of 0.75
    // gets past 0.6.
    while (secondStart < left.size() && left[secondStart] < 0.6f) {
        ++secondStart;
    }
    EXPECT_EQ(reading + d1, origin + firstStart);
    EXPECT_EQ(reading + d2, origin + secondStart);
    EXPECT_FLOAT_EQ(0.75f, left[secondStart]);
    manager->RemoveSource(first);
    manager->RemoveSource(second);
}

TEST_F(AudioManagerTest, RegistriesMoveSourcesBetweenListsWithoutDuplicates) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    RecordingSource source;
    RecordingListener listener;
    RecordingZone zone;
    EXPECT_EQ(nullptr, manager->GetFirstListener());
    manager->AddListener(listener);
    // Added twice on purpose, as is the source below; the counts after one update show that each
    // is visited once.
    manager->AddListener(listener);
    EXPECT_EQ(&listener, manager->GetFirstListener());
    manager->AddReverbZone(zone);
    manager->AddSource(source);
    manager->AddSource(source);
    manager->Update();
    manager->FixedUpdate();
    EXPECT_EQ((std::vector<std::string>{"update", "fixed"}), source.calls);
    EXPECT_EQ(1, listener.updates);
    EXPECT_EQ(1, listener.fixedUpdates);
    EXPECT_EQ(1, zone.updates);
    // A scheduled source leaves the active list until the next update commits it.
    manager->ScheduleSource(source, 5, 0);
    // Each list has a node of its own in the entry, which lets the test see where the source is at
    // any moment.
    EXPECT_FALSE(source.m_Node.IsInList());
    EXPECT_TRUE(source.m_ScheduledNode.IsInList());
    EXPECT_EQ(5u, source.m_ScheduledDelay);
    manager->Update();
    EXPECT_TRUE(source.m_Node.IsInList());
    EXPECT_FALSE(source.m_ScheduledNode.IsInList());
    manager->RemoveSource(source);
    manager->RemoveListener(listener);
    manager->RemoveReverbZone(zone);
    EXPECT_FALSE(source.m_Node.IsInList());
    EXPECT_EQ(nullptr, manager->GetFirstListener());
}

TEST_F(AudioManagerTest, KitWrappersKeepTheLastErrorAndAnswerNull) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    const char bytes[4] = {};
    info.length = sizeof(bytes);
    // Four zero bytes are no sound format the kit can recognise, and without FMOD_OPENRAW it has
    // to recognise one.
    EXPECT_EQ(nullptr, manager->CreateFMODSound(bytes, FMOD_OPENMEMORY, &info));
    EXPECT_EQ(FMOD_ERR_FORMAT, manager->GetLastErrorCode());
    EXPECT_EQ(FMOD_ErrorString(FMOD_ERR_FORMAT), manager->GetLastError());
    EXPECT_EQ(nullptr, manager->PlaySound(nullptr, false));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, manager->GetLastErrorCode());
    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    // The sound was created without a loop flag. Masking both flags shows that looping is off and
    // that normal looping is not set beside it.
    EXPECT_EQ(FMOD_LOOP_OFF, mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL));
    manager->SetListenerAttributes(Vector3f(1, 2, 3), Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
    FMOD_VECTOR position = {};
    manager->GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    // The coordinates all differ, so 2 in y also shows that the axes were not swapped on the way.
    EXPECT_EQ(2.0f, position.y);
    sound->release();
}

TEST_F(AudioManagerTest, TheRolloffCallbackAsksTheChannelsSourceAndGivesZeroWithoutOne) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    RecordingSource source;
    FMOD::Channel* channel = manager->PlaySound(sound, true);
    // A channel without user data has no source to ask.
    EXPECT_EQ(0.0f, AudioManager::RolloffCallback(reinterpret_cast<FMOD_CHANNEL*>(channel), 1.0f));
    // The kit stores an untyped pointer, so it has to be cast to the base class first, the type
    // under which the callback takes it out again.
    channel->setUserData(static_cast<AudioSourceEntry*>(&source));
    EXPECT_EQ(0.25f, AudioManager::RolloffCallback(reinterpret_cast<FMOD_CHANNEL*>(channel), 3.0f));
    channel->stop();
    // The handle ended with the stop, so the source can no longer be reached through it and the
    // answer is 0 again.
    EXPECT_EQ(0.0f, AudioManager::RolloffCallback(reinterpret_cast<FMOD_CHANNEL*>(channel), 3.0f));
    sound->release();
}

TEST_F(AudioManagerTest, TheDeviceListCallbackPicksTheFirstDriver) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    // The devices change only after the kit has started, as when someone plugs in a second one.
    AudioKitTesting::SetDevices(2, 0, FMOD_SPEAKERMODE_STEREO);
    FMOD_SYSTEM* system = reinterpret_cast<FMOD_SYSTEM*>(manager->GetFMODSystem());
    EXPECT_EQ(FMOD_OK, AudioManager::SystemCallback(system, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr,
                                                    nullptr));
    int driver = -1;
    manager->GetFMODSystem()->getDriver(&driver);
    EXPECT_EQ(0, driver);
    AudioKitTesting::FailCall("System::getNumDrivers", FMOD_ERR_OUTPUT_ENUMERATION);
    // A failure to count the drivers is handed back to the kit as the callback's result.
    EXPECT_EQ(FMOD_ERR_OUTPUT_ENUMERATION,
              AudioManager::SystemCallback(system, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr));
    // Other kinds of callback are answered with OK without looking at the drivers, whose count was
    // just made to fail.
    EXPECT_EQ(FMOD_OK, AudioManager::SystemCallback(system, FMOD_SYSTEM_CALLBACKTYPE_THREADCREATED, nullptr, nullptr));
}

TEST_F(AudioManagerTest, AFailedRestartLeavesNoGroupsAndEverythingAfterItIsClean) {
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    manager->WakeAfterLoad(0);
    ASSERT_NE(nullptr, manager->GetMasterGroup());
    ReportRecorder reports;
    // Set only after a good first start, so that it is the restart which fails and the groups of
    // the first start have to go.
    AudioKitTesting::FailCall("System::init", FMOD_ERR_OUTPUT_INIT);
    manager->SetSpeakerMode(FMOD_SPEAKERMODE_QUAD);
    // The system object itself remains; only what is built after its initialisation is missing.
    // Code that needs a group must therefore check the group, not the system.
    ASSERT_NE(nullptr, manager->GetFMODSystem());
    EXPECT_EQ(nullptr, manager->GetMasterGroup());
    EXPECT_EQ(nullptr, manager->GetEngineGroup());
    EXPECT_EQ(nullptr, manager->GetScriptSampleBuffers());
    manager->WakeAfterLoad(0);
    manager->SetVolume(0.5f);
    // Without a master group the new volume is dropped, just as before the first start.
    EXPECT_EQ(1.0f, manager->GetVolume());
    manager->Update();
    // The loop below would also pass with no messages at all.
    EXPECT_FALSE(reports.messages().empty());
    for (const std::string& message : reports.messages()) {
        // Every report names the failed initialisation. Any other text would mean that a later
        // call ran into the missing groups.
        EXPECT_EQ(std::string("FMOD failed to initialize ... ") + FMOD_ErrorString(FMOD_ERR_OUTPUT_INIT), message);
    }
}
