/*
 * Tests audio sources against a real audio manager and kit, from starting, delaying and pausing
 * playback to roll-off, reading old data, physics velocity and destruction during mixing. A test
 * makes clips and sources through the fixture, calls Play, lets the manager's Update or
 * FixedUpdate pass state to the kit, and mixes blocks by hand where time has to move. Results are
 * then read back from the channels, groups or DSPs. Objects made by the helpers are destroyed by
 * the fixture, so a test that destroys one itself must also take it off the fixture's list.
 */
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Tests/AudioTestData.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <audiokit_testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // The kit's test state is cleared and its devices are set before the manager is created and
    // woken, so that it starts with this setup. The thread fixture further down passes 0 devices.
    explicit AudioSourceTest(int devices = 1) {
        StartSceneModel();
        SetPlayerRunning(false);
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(devices, 0, FMOD_SPEAKERMODE_STEREO);
        manager.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*manager)->WakeAfterLoad(0);
    }
    // Sources go before the clips they may be playing, and both go before the manager. The manager
    // is reset by hand rather than left to member destruction, so that the kit's test state is
    // cleared after it has gone.
    ~AudioSourceTest() override {
        for (GameObject* gameObject : gameObjects) DestroyObjectWithChecks(gameObject);
        for (AudioClip* clip : clips) DeleteObjectNow(clip);
        manager.reset();
        AudioKitTesting::ClearAll();
    }

    AudioManager& Manager() { return **manager; }

    // A mono clip of 16-bit samples all holding value, as a WAV in memory.
    AudioClip* Clip(int frames, bool is3D = true, int16_t value = 16384, int frequency = 44100) {
        AudioClip* clip = CreateObjectAtRuntime<AudioClip>();
        // The default 16384 is half of 16-bit full scale. With constant samples the level does not
        // depend on where in the clip playback stands.
        clip->SetAudioData(AudioClip::WrapInWav(ConstantPcm16(frames, 1, value), 1, frequency, 16), 19, 2,
                           AudioClip::kDecompressOnLoad, is3D);
        // An EXPECT rather than an ASSERT, because ASSERT macros use a plain return and cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(clip->LoadSound());
        clips.push_back(clip);
        return clip;
    }

    AudioSource& Source(AudioClip* clip, const char* name = "speaker", bool active = true) {
        GameObject* gameObject = MakeGameObject(name, active);
        // Registered for the destructor. A test that destroys the object early must remove this
        // entry, or it would be destroyed twice.
        gameObjects.push_back(gameObject);
        AudioSource* source = static_cast<AudioSource*>(
            AddComponent(*gameObject, AudioSource::GetClassIDStatic(), nullptr, nullptr));
        EXPECT_NE(nullptr, source);
        source->SetClip(clip);
        return *source;
    }

    // Loads the source from bytes laid out as the tree describes. The tree's version and fields
    // may be older than the current ones, which is how the upgrade tests feed in old data.
    static void ReadSource(AudioSource& source, TypeTree& tree, const dynamic_array<uint8_t>& bytes) {
        MemoryCacheReader input(bytes);
        SafeBinaryRead reader;
        reader.InitRead(input, 0, bytes.size(), tree);
        source.VirtualRedirectTransfer(reader);
        reader.End();
    }

    // Moves the kit's clock on by whole blocks and discards the output.
    void Mix(int blocks) { Manager().GetFMODSystem()->mixBlocks(blocks, nullptr); }

    std::unique_ptr<ScopedGlobalManager<AudioManager> > manager;
    // Both lists own their entries until the destructor runs. New entries go to the back, and
    // tests rely on that when they pop the last source they made.
    std::vector<GameObject*> gameObjects;
    std::vector<AudioClip*> clips;
};

constexpr int kLowPassFilterID = 169;
constexpr int kSourceRigidbodyID = 54;

// Reads the kit's own flag. This differs from the source's IsPlaying, which is already true while
// a channel waits paused for its scheduled start.
bool ChannelPaused(FMOD::Channel* channel) {
    bool paused = false;
    channel->getPaused(&paused);
    return paused;
}

}  // namespace

TEST_F(AudioSourceTest, PlayWaitsForTheScheduledStartAndASecondPlayUnpausesAtOnce) {
    AudioSource& source = Source(Clip(44100));
    source.Play(0);
    ASSERT_NE(nullptr, source.GetMainChannel());
    // Play only prepares the channel; the manager's next update would release it. The second Play
    // below finds this pending channel, keeps it and unpauses it without waiting.
    EXPECT_TRUE(ChannelPaused(source.GetMainChannel()));
    EXPECT_TRUE(source.IsPlaying());
    FMOD::Channel* first = source.GetMainChannel();
    source.Play(0);
    EXPECT_EQ(first, source.GetMainChannel());
    EXPECT_FALSE(ChannelPaused(first));
    Manager().Update();
    EXPECT_FALSE(ChannelPaused(first));
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceWarnsAndStillPlays) {
    AudioSource& source = Source(Clip(44100));
    source.SetEnabled(false);
    ReportRecorder reports;
    source.Play(0);
    EXPECT_TRUE(AnyLineContains(reports.messages(), "Can not play a disabled audio source"));
    // The disabled source's channel must be let go by the update like that of an enabled one; the
    // warning does not cancel the start.
    Manager().Update();
    ASSERT_NE(nullptr, source.GetMainChannel());
    EXPECT_FALSE(ChannelPaused(source.GetMainChannel()));
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrScriptFilterWarnsWithTheGameObjectsName) {
    // The object's name is chosen to be found again, in brackets, at the end of the expected
    // message.
    AudioSource& source = Source(nullptr, "silent");
    ReportRecorder reports;
    source.Play(0);
    EXPECT_EQ(nullptr, source.GetMainChannel());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(AnyLineContains(reports.messages(),
                         "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                         "audiosource (silent)."));
}

TEST_F(AudioSourceTest, TimeSetBeforePlayStartsAtItsSample) {
    // Three seconds long, so that 2.5 s lies inside the clip: 2.5 * 44100 = sample 110250.
    AudioSource& source = Source(Clip(44100 * 3));
    source.SetTime(2.5f);
    EXPECT_EQ(110250u, source.GetTimeSamples());
    EXPECT_FLOAT_EQ(2.5f, source.GetTime());
    source.Play(0);
    // Nothing has been mixed yet, so the channel must still stand exactly on its starting sample.
    unsigned int position = 0;
    source.GetMainChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(110250u, position);
}

TEST_F(AudioSourceTest, TwoSourcesOfOneFrameStartTheirDelaysAfterOneClockReading) {
    AudioClip* clip = Clip(44100);
    AudioSource& first = Source(clip, "first");
    AudioSource& second = Source(clip, "second");
    // Delays are counted in samples: 1700 - 300 gives the gap of 1400 expected below. Had the
    // clock been read separately for the two sources, the gap could differ.
    first.Play(300);
    second.Play(1700);
    unsigned int clockHi = 0;
    unsigned int clockLo = 0;
    // Read after both Play calls and before the update, with no block mixed by the test in
    // between, so the first start must be this clock plus 300.
    Manager().GetFMODSystem()->getDSPClock(&clockHi, &clockLo);
    Manager().Update();
    unsigned int hi[2] = {0, 0};
    unsigned int lo[2] = {0, 0};
    ASSERT_EQ(FMOD_OK, first.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi[0], &lo[0]));
    ASSERT_EQ(FMOD_OK, second.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi[1], &lo[1]));
    uint64_t start1 = (static_cast<uint64_t>(hi[0]) << 32) | lo[0];
    uint64_t start2 = (static_cast<uint64_t>(hi[1]) << 32) | lo[1];
    EXPECT_EQ(1400u, start2 - start1);
    EXPECT_EQ((static_cast<uint64_t>(clockHi) << 32 | clockLo) + 300, start1);
}

TEST_F(AudioSourceTest, ADelayPastTheClocksEndWaitsInsteadOfStartingAtOnce) {
    AudioClip* clip = Clip(44100);
    AudioSource& source = Source(clip);
    // The clock has run a while, so adding the delay would wrap round.
    ASSERT_EQ(FMOD_OK, Manager().GetFMODSystem()->mixBlocks(2, nullptr));
    // Once the clock is past 10 the sum no longer fits in 64 bits. A wrapped sum would be a small
    // number already in the past, so the start is held at UINT64_MAX instead.
    source.Play(UINT64_MAX - 10);
    Manager().Update();
    unsigned int hi = 0;
    unsigned int lo = 0;
    ASSERT_EQ(FMOD_OK, source.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
    EXPECT_EQ(UINT64_MAX, (static_cast<uint64_t>(hi) << 32) | lo);
}

TEST_F(AudioSourceTest, IgnoreListenerVolumeMovesEveryOneShotUnderTheEngineGroup) {
    AudioClip* clip = Clip(44100);
    AudioSource& source = Source(clip);
    // Two shots at different volumes, so that the check at the end can tell whether the second one
    // kept its own 0.5 through the move.
    source.PlayOneShot(*clip, 1.0f);
    source.PlayOneShot(*clip, 0.5f);
    ASSERT_EQ(2, source.GetOneShotCount());
    FMOD::ChannelGroup* parent = nullptr;
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetMasterGroup(), parent);
    source.SetIgnoreListenerVolume(true);
    // The channels do not change group. They stay in the wet group, and it is that group, like the
    // dry one, which gets the engine group as its new parent.
    for (int i = 0; i < 2; ++i) {
        FMOD::ChannelGroup* group = nullptr;
        source.GetOneShotChannel(i)->getChannelGroup(&group);
        EXPECT_EQ(source.GetWetGroup(), group);
    }
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetEngineGroup(), parent);
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetEngineGroup(), parent);
    float volume = 0.0f;
    source.GetOneShotChannel(1)->getVolume(&volume);
    EXPECT_FLOAT_EQ(0.5f, volume);
}

TEST_F(AudioSourceTest, GlobalPauseKeepsThePlaceOfAPlayingSourceAndResumesOneShots) {
    // The long clip outlasts all the mixing here, while the 64-frame one runs out during the first
    // four blocks. That gives one source to resume and one that must stay finished.
    AudioClip* clip = Clip(44100 * 4);
    AudioClip* shortClip = Clip(64);
    AudioSource& playing = Source(clip, "playing");
    AudioSource& finished = Source(shortClip, "finished");
    playing.Play(0);
    finished.Play(0);
    playing.PlayOneShot(*clip, 1.0f);
    Manager().Update();
    Mix(4);
    // A second update after the mixing lets the manager notice that the short clip has ended.
    Manager().Update();
    EXPECT_FALSE(finished.IsPlaying());
    unsigned int before = playing.GetTimeSamples();
    EXPECT_GT(before, 0u);
    Manager().SetPause(true);
    EXPECT_TRUE(ChannelPaused(playing.GetMainChannel()));
    EXPECT_TRUE(ChannelPaused(playing.GetOneShotChannel(0)));
    // Mixing during the pause proves that the place is really held: the sample position must equal
    // the one taken before.
    Mix(4);
    EXPECT_EQ(before, playing.GetTimeSamples());
    Manager().SetPause(false);
    EXPECT_FALSE(ChannelPaused(playing.GetMainChannel()));
    EXPECT_FALSE(ChannelPaused(playing.GetOneShotChannel(0)));
    EXPECT_EQ(before, playing.GetTimeSamples());
    // Resuming must not start a source that had already ended before the pause, nor give it a
    // channel again.
    EXPECT_FALSE(finished.IsPlaying());
    EXPECT_EQ(nullptr, finished.GetMainChannel());
}

TEST_F(AudioSourceTest, EachSourcePlayingAStreamedClipGetsAKitSoundOfItsOwn) {
    std::string path = testing::TempDir() + "source_stream.wav";
    {
        // The inner block closes the file, and so flushes it, before the clip opens it for
        // streaming.
        std::vector<uint8_t> wav = AudioClip::WrapInWav(ConstantPcm16(44100, 1, 16384), 1, 44100, 16);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    AudioClip* clip = CreateObjectAtRuntime<AudioClip>();
    clips.push_back(clip);
    clip->SetStreamFile(path, 0, 0);
    ASSERT_TRUE(clip->LoadSound());
    ASSERT_TRUE(clip->IsStream());
    // The sources share one clip. A stream has a single read position, so sources playing at the
    // same time need separate kit sounds.
    std::vector<AudioSource*> sources = {&Source(clip, "first"), &Source(clip, "second"), &Source(clip, "third")};
    std::vector<FMOD::Sound*> sounds;
    for (AudioSource* source : sources) {
        source->Play(0);
        FMOD::Sound* sound = nullptr;
        ASSERT_NE(nullptr, source->GetMainChannel());
        source->GetMainChannel()->getCurrentSound(&sound);
        // The new sound is looked up among those of the earlier sources and must not be there.
        EXPECT_EQ(sounds.end(), std::find(sounds.begin(), sounds.end(), sound));
        sounds.push_back(sound);
    }
    Manager().Update();
    Mix(4);
    for (AudioSource* source : sources) {
        EXPECT_TRUE(source->IsPlaying());
        // A position above 0 on all three shows that the streams advance side by side.
        EXPECT_GT(source->GetTimeSamples(), 0u);
    }
    // A stopped source's sound is the next one to play.
    sources[1]->Stop();
    AudioSource& fourth = Source(clip, "fourth");
    fourth.Play(0);
    // The second source was stopped, so its sound, kept at index 1, is free to be handed out
    // again.
    FMOD::Sound* reused = nullptr;
    fourth.GetMainChannel()->getCurrentSound(&reused);
    EXPECT_EQ(sounds[1], reused);
    std::remove(path.c_str());
}

TEST_F(AudioSourceTest, RolloffGainsByMode) {
    struct Case {
        int mode;
        float minDistance;
        float maxDistance;
        float distance;
        float gain;
    };
    // Linear from 0 to 20 at distance 5 gives 1 - 5/20 = 0.75. Logarithmic gives minimum over
    // distance, 1/4 = 0.25, held at 1 closer in, while a minimum of 0 gives silence even at
    // distance 0. The custom rows use the source's default curve at distance over maximum: 5/10
    // gives 0.5, and 50 lies past the last key. Equal linear limits and the unknown mode 7 give
    // full gain.
    const Case cases[] = {
        {AudioSource::kRolloffLinear, 5, 5, 0, 1.0f},
        {AudioSource::kRolloffLinear, 5, 5, 100, 1.0f},
        {AudioSource::kRolloffLinear, 0, 20, 5, 0.75f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 0, 1.0f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 4, 0.25f},
        {AudioSource::kRolloffLogarithmic, 0, 500, 0, 0.0f},
        {AudioSource::kRolloffLogarithmic, 0, 500, 10, 0.0f},
        {AudioSource::kRolloffCustom, 0, 10, 5, 0.5f},
        {AudioSource::kRolloffCustom, 0, 10, 50, 0.0f},
        {7, 0, 10, 5, 1.0f},
    };
    AudioSource& source = Source(nullptr);
    for (const Case& c : cases) {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        EXPECT_NEAR(c.gain, source.GetRolloffAttenuation(c.distance), 1e-5f) << c.mode << " at " << c.distance;
    }
}

TEST_F(AudioSourceTest, TheRenderedGainFollowsTheCustomCurveThroughTheRolloffCallback) {
    AudioSource& source = Source(Clip(44100 * 2));
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    source.SetMaxDistance(20.0f);
    // Curve times are fractions of the maximum distance. The source stands 10 units from the
    // listener with a maximum of 20, so the curve is read at 0.5, exactly on the middle key's
    // 0.25.
    const Keyframe<float> keys[3] = {Keyframe<float>(0, 1), Keyframe<float>(0.5f, 0.25f), Keyframe<float>(1, 0)};
    source.GetRolloffCurve().Assign(keys, keys + 3);
    TransformOf(source.GetGameObject()).SetPosition(Vector3f(10, 0, 0));
    // The listener is placed directly on the manager, so the scene needs no listener component.
    Manager().SetListenerAttributes(Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
    source.Play(0);
    Manager().Update();
    Mix(2);
    float audibility = 0.0f;
    // Audibility is the level the kit itself arrived at, so it shows that the callback was really
    // used and not just that the source can evaluate its curve.
    ASSERT_EQ(FMOD_OK, source.GetMainChannel()->getAudibility(&audibility));
    EXPECT_NEAR(0.25f, audibility, 1e-4f);
}

TEST_F(AudioSourceTest, AOneShotsRolloffIsItsSourcesThroughTheTaggedRecord) {
    AudioClip* clip = Clip(44100);
    AudioSource& source = Source(clip);
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    source.SetMinDistance(0.0f);
    source.SetMaxDistance(40.0f);
    source.PlayOneShot(*clip, 1.0f);
    FMOD::Channel* channel = source.GetOneShotChannel(0);
    // The cast turns the source into the base type that the lookup is compared as; the same object
    // can have a different address as a base.
    EXPECT_EQ(static_cast<AudioSourceEntry*>(&source), AudioSource::GetSourceFromChannel(channel));
    // The callback is called directly with a distance of 10. It must find the source from the
    // one-shot's channel and use its linear roll-off: 1 - 10/40 = 0.75.
    EXPECT_NEAR(0.75f, AudioManager::RolloffCallback(reinterpret_cast<FMOD_CHANNEL*>(channel), 10.0f), 1e-5f);
}

TEST_F(AudioSourceTest, AVersion2SourceRescalesItsCurvesByMaxDistanceOnlyWhenPositive) {
    struct Case {
        double maxDistance;
        float keyTime;
    };
    // A key at 25 with a maximum of 50 becomes 25/50 = 0.5. With a maximum of 0 the division is
    // impossible, so the key keeps its time of 25.
    const Case cases[] = {{50.0, 0.5f}, {0.0, 25.0f}};
    for (const Case& c : cases) {
        AudioSource& source = Source(nullptr, "read");
        TypeTree tree;
        // The tree is built from the current layout and then marked as version 2, so the bytes fit
        // the fields while the reader takes the upgrade path.
        BuildTypeTree(source, tree, 0);
        tree.m_Version = 2;
        dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                           .SetFloat("MaxDistance", c.maxDistance)
                                           .SetCount("rolloffCustomCurve.m_Curve", 2)
                                           .SetFloat("rolloffCustomCurve.m_Curve[0].value", 1.0)
                                           .SetFloat("rolloffCustomCurve.m_Curve[1].time", 25.0)
                                           .SetFloat("rolloffCustomCurve.m_Curve[1].value", 0.5)
                                           .SetCount("panLevelCustomCurve.m_Curve", 1)
                                           .SetCount("spreadCustomCurve.m_Curve", 1)
                                           .Write(tree);
        ReadSource(source, tree, bytes);
        ASSERT_EQ(2, source.GetRolloffCurve().GetKeyCount());
        EXPECT_FLOAT_EQ(c.keyTime, source.GetRolloffCurve().GetKey(1).time) << c.maxDistance;
        // Only the times are rescaled; the value is the same in both cases.
        EXPECT_FLOAT_EQ(0.5f, source.GetRolloffCurve().GetKey(1).value);
    }
}

TEST_F(AudioSourceTest, DataOlderThanVersion2BuildsACustomRolloffOverTheMaximumDistance) {
    // Built by hand from five plain floats. It contains no roll-off curve, so the keys checked
    // below have to be computed by the reader from these fields.
    TypeTree tree = MakeRoot("AudioSource");
    tree.m_Version = 1;
    const char* const fields[] = {"m_Volume", "m_Pitch", "m_MinVolume", "m_MaxVolume", "m_RolloffFactor"};
    for (const char* field : fields) AddNode(tree, field, "float", 4);
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetFloat("m_Volume", 0.8)
                                       .SetFloat("m_Pitch", 1.0)
                                       .SetFloat("m_MinVolume", 0.1)
                                       .SetFloat("m_MaxVolume", 1.0)
                                       .SetFloat("m_RolloffFactor", 1.0)
                                       .Write(tree);
    AudioSource& source = Source(nullptr);
    ReadSource(source, tree, bytes);
    EXPECT_EQ(AudioSource::kRolloffCustom, source.GetRolloffMode());
    const AnimationCurve<float>& curve = source.GetRolloffCurve();
    // 0, then 0.1, 0.2, ... 409.6 below 500, then 500 itself; times over 500.
    ASSERT_EQ(15, curve.GetKeyCount());
    // Distance 0 cannot be divided by, so the first key holds the plain volume.
    EXPECT_FLOAT_EQ(0.8f, curve.GetKey(0).value);
    EXPECT_FLOAT_EQ(0.1f / 500.0f, curve.GetKey(1).time);
    EXPECT_FLOAT_EQ(409.6f / 500.0f, curve.GetKey(13).time);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(14).time);
    // At 500 the formula gives 0.8/500 = 0.0016, which is raised to the stored minimum volume of
    // 0.1.
    EXPECT_FLOAT_EQ(0.1f, curve.GetKey(14).value);
    // f(x) = 0.8 / x: above the range at 0.1, 0.8 / 6.4 at 6.4.
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(1).value);
    // Key 7 is the seventh distance, 0.1 * 64 = 6.4, with a value of 0.125 that lies inside the
    // range and is therefore not clamped.
    EXPECT_NEAR(0.8f / 6.4f, curve.GetKey(7).value, 1e-6f);
}

TEST_F(AudioSourceTest, ResetAndTheConsistencyCheckPutTheDefaultsAndLimitsBack) {
    AudioSource& source = Source(nullptr);
    // Leaves the curve without keys, a state the consistency check must repair with a single key
    // of value 1.
    source.GetPanLevelCurve().Assign(nullptr, nullptr);
    const Keyframe<float> loud(0.0f, 3.0f);
    // A spread key is a fraction of 360 degrees, so 3.0 is out of range and comes back as 1, that
    // is 360 degrees.
    source.GetSpreadCurve().Assign(&loud, &loud + 1);
    source.SetMinDistance(4.0f);
    source.SetMaxDistance(2.0f);
    source.CheckConsistency();
    ASSERT_EQ(1, source.GetPanLevelCurve().GetKeyCount());
    EXPECT_FLOAT_EQ(1.0f, source.GetPanLevel());
    EXPECT_FLOAT_EQ(360.0f, source.GetSpread());
    // The maximum must end up strictly above the minimum, not merely equal to it.
    EXPECT_GT(source.GetMaxDistance(), 4.0f);
    source.SetVolume(0.2f);
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    // Volume and mode are changed just before this, so the values expected below cannot be left
    // over from construction.
    source.Reset();
    EXPECT_FLOAT_EQ(1.0f, source.GetVolume());
    EXPECT_FLOAT_EQ(500.0f, source.GetMaxDistance());
    EXPECT_EQ(128, source.GetPriority());
    EXPECT_EQ(AudioSource::kRolloffLogarithmic, source.GetRolloffMode());
    ASSERT_EQ(2, source.GetRolloffCurve().GetKeyCount());
    EXPECT_FLOAT_EQ(0.0f, source.GetRolloffCurve().GetKey(1).value);
    EXPECT_FLOAT_EQ(0.0f, source.GetSpread());
}

TEST_F(AudioSourceTest, ScriptSettersClampAndReachTheChannel) {
    // Recorded at 22050 Hz, so a pitch of 2 must set the channel to 44100 Hz. A clip at the usual
    // 44100 would not show that the clip's own rate is used.
    AudioSource& source = Source(Clip(44100, true, 100, 22050));
    source.Play(0);
    // Fetched once and kept: the setters below have to act on the channel that is already playing,
    // not on the next one.
    FMOD::Channel* channel = source.GetMainChannel();
    source.SetPitch(2.0f);
    float frequency = 0.0f;
    channel->getFrequency(&frequency);
    EXPECT_FLOAT_EQ(44100.0f, frequency);
    source.SetPriority(900);
    EXPECT_EQ(255, source.GetPriority());
    source.SetPan(-4.0f);
    float pan = 0.0f;
    channel->getPan(&pan);
    EXPECT_FLOAT_EQ(-1.0f, pan);
    source.SetSpread(720.0f);
    EXPECT_FLOAT_EQ(360.0f, source.GetSpread());
    // Bypassing moves the running channel into the dry group.
    source.SetBypassEffects(true);
    FMOD::ChannelGroup* group = nullptr;
    channel->getChannelGroup(&group);
    EXPECT_EQ(source.GetDryGroup(), group);
}

TEST_F(AudioSourceTest, AStillFrameGivesNoVelocity) {
    AudioSource& source = Source(Clip(44100 * 2));
    // Chooses the mode explicitly, so that the frame update, the only one this test runs, handles
    // the source's motion.
    source.SetVelocityUpdateMode(AudioSource::kVelocityDynamic);
    TransformOf(source.GetGameObject()).SetPosition(Vector3f(3, 0, 0));
    source.Play(0);
    Manager().Update();
    FMOD_VECTOR position = {};
    FMOD_VECTOR velocity = {};
    source.GetMainChannel()->get3DAttributes(&position, &velocity);
    EXPECT_FLOAT_EQ(3.0f, position.x);
    // No time manager: the frame has no length, so the move from the origin is no speed.
    EXPECT_FLOAT_EQ(0.0f, velocity.x);
}

TEST_F(AudioSourceTest, ARigidBodyGivesTheVelocityAndAFinishedOneShotIsDroppedByTheUpdate) {
    // Class setup and cleanup enclose the inner block, so the scoped physics manager is gone
    // before its slot is cleared and the class is cleaned up.
    PhysicsManager::InitializeClass();
    {
        ScopedGlobalManager<PhysicsManager> physics(kPhysicsManager);
        physics->Reset();
        AudioClip* clip = Clip(44100 * 2);
        AudioSource& source = Source(clip);
        Rigidbody* body =
            static_cast<Rigidbody*>(AddComponent(source.GetGameObject(), kSourceRigidbodyID, nullptr, nullptr));
        ASSERT_NE(nullptr, body);
        // Gravity would add to the velocity; without it the 7 set below can be compared exactly.
        body->SetUseGravity(false);
        body->SetVelocity(Vector3f(0, 0, 7));
        source.Play(0);
        // Sixteen frames end well inside the two blocks mixed later, while the main clip of two
        // seconds goes on playing.
        source.PlayOneShot(*Clip(16), 1.0f);
        Manager().Update();
        Manager().FixedUpdate();
        // The test did not set this mode. The source settled on it because its object carries a
        // body, which moves in fixed steps.
        EXPECT_EQ(AudioSource::kVelocityFixed, source.GetVelocityUpdateMode());
        FMOD_VECTOR position = {};
        FMOD_VECTOR velocity = {};
        source.GetMainChannel()->get3DAttributes(&position, &velocity);
        EXPECT_FLOAT_EQ(7.0f, velocity.z);
        Mix(2);
        // The ended one-shot is still listed until an update removes it. The main channel must not
        // go with it.
        Manager().FixedUpdate();
        EXPECT_EQ(0, source.GetOneShotCount());
        EXPECT_TRUE(source.IsPlaying());
        // The body goes while the physics does.
        DestroyObjectWithChecks(&source.GetGameObject());
        // The source's object is the last one registered, so popping the back keeps the destructor
        // from destroying it again.
        gameObjects.pop_back();
    }
    SetManagerInContext(kPhysicsManager, nullptr);
    PhysicsManager::CleanupClass();
}

namespace {

// The pitch of the mixed tone in each window of frames, from its zero crossings (both channels summed).
std::vector<double> WindowPitches(const WavSamples& wav, size_t window) {
    // Samples are interleaved left and right. Summing the pairs keeps the crossings and makes the
    // result independent of which side is louder. The loop's bound drops an unpaired last sample.
    std::vector<int> mono;
    for (size_t at = 0; at + 1 < wav.samples.size(); at += 2) mono.push_back(wav.samples[at] + wav.samples[at + 1]);
    // Silence before the tone has no crossings and would make the first window read too low, so
    // counting begins at the first non-zero sample.
    size_t first = 0;
    while (first < mono.size() && mono[first] == 0) ++first;
    std::vector<double> pitches;
    // Only whole windows count, as a partial one would read too low.
    for (size_t start = first; start + window <= mono.size(); start += window) {
        int crossings = 0;
        for (size_t i = start + 1; i < start + window; ++i) {
            // Zero counts as positive, so passing through it, as in -5, 0, 5, is one crossing and
            // not two.
            if ((mono[i - 1] < 0) != (mono[i] < 0)) ++crossings;
        }
        // A cycle has two crossings. At 44100 Hz with a window of 8820 frames, 176 crossings give
        // 88 * 5 = 440 Hz, and one crossing more or less shifts the result by 2.5 Hz.
        pitches.push_back(crossings / 2.0 * wav.rate / static_cast<double>(window));
    }
    return pitches;
}

}  // namespace

// A 441 Hz tone from a source on a body that physics moves at 34 m/s (a tenth of the speed of
// sound) towards and away from the listener at the origin, and one at rest: the written file's
// pitch is the tone's raised or lowered by the doppler ratio.
TEST_F(AudioSourceTest, ASourceOnAMovingRigidBodyIsHeardDopplerShiftedInTheWrittenFile) {
    struct Case {
        const char* name;
        float startZ;
        float velocityZ;
        double pitch;
    };
    // With sound at 340 m/s, approaching at 34 gives 441 * 340/306 = 490 Hz and receding 441 *
    // 340/374 = about 401 Hz. The body travels about 11.3 units in the test, from 20 to 8.7 or
    // from 3 to 14.3, so it does not pass the listener and the shift keeps its direction.
    const Case cases[] = {
        {"at rest", 10.0f, 0.0f, 441.0},
        {"towards", 20.0f, -34.0f, 441.0 * 340.0 / 306.0},
        {"away", 3.0f, 34.0f, 441.0 * 340.0 / 374.0},
    };
    PhysicsManager::InitializeClass();
    {
        ScopedGlobalManager<PhysicsManager> physics(kPhysicsManager);
        physics->Reset();
        physics->SetGravity(Vector3f(0, 0, 0));
        for (const Case& c : cases) {
            std::string path = testing::TempDir() + "doppler_" + std::to_string(&c - cases) + ".wav";
            // The output type and file name are set while the kit is stopped, and the reload
            // starts it with them. Each case therefore writes a file of its own.
            Manager().StopAudioKit();
            ASSERT_EQ(FMOD_OK, Manager().GetFMODSystem()->setOutput(FMOD_OUTPUTTYPE_WAVWRITER_NRT));
            ASSERT_EQ(FMOD_OK, Manager().GetFMODSystem()->setOutputFileName(path.c_str()));
            Manager().ReloadAudioKit();
            ASSERT_NE(nullptr, Manager().GetFMODSystem()) << c.name;
            // Made after the reload, so its sound is loaded into the kit that will play it.
            AudioClip* tone = CreateObjectAtRuntime<AudioClip>();
            clips.push_back(tone);
            tone->SetAudioData(AudioClip::WrapInWav(SinePcm16(44100 * 2, 44100, 441.0, 12000), 1, 44100, 16), 19,
                               2, AudioClip::kDecompressOnLoad, true);
            ASSERT_TRUE(tone->LoadSound()) << c.name;
            AudioSource& source = Source(tone, c.name);
            // Close enough that distance does not soften it, so the crossings stay clean.
            source.SetMinDistance(100.0f);
            TransformOf(source.GetGameObject()).SetPosition(Vector3f(0, 0, c.startZ));
            Rigidbody* body =
                static_cast<Rigidbody*>(AddComponent(source.GetGameObject(), kSourceRigidbodyID, nullptr, nullptr));
            ASSERT_NE(nullptr, body);
            body->SetUseGravity(false);
            body->SetVelocity(Vector3f(0, 0, c.velocityZ));
            source.Play(0);
            // The order carries the motion through: physics moves the body, the manager's fixed
            // update takes over its velocity, the frame update refreshes the channel, and one
            // block is then mixed with that state. Twenty steps of 1/60 s make up the distance
            // checked later.
            for (int block = 0; block < 20; ++block) {
                physics->FixedUpdate();
                Manager().FixedUpdate();
                Manager().Update();
                Mix(1);
            }
            // Read now, because the object is destroyed on the next line.
            float endZ = TransformOf(source.GetGameObject()).GetPosition().z;
            DestroyObjectWithChecks(&source.GetGameObject());
            gameObjects.pop_back();
            // Stopping the kit finishes the written file, so it has to happen before the file is
            // read.
            Manager().StopAudioKit();

            WavSamples wav = ReadWavFile(path);
            std::remove(path.c_str());
            ASSERT_EQ(2, wav.channels) << c.name;
            // The body really travelled: the same direction and about the distance its speed gives.
            EXPECT_NEAR(c.velocityZ * 20.0f / 60.0f, endZ - c.startZ, std::fabs(c.velocityZ) * 0.1f + 0.01f) << c.name;
            std::vector<double> pitches = WindowPitches(wav, static_cast<size_t>(wav.rate / 5));
            // Without this check an empty list would let the loop below pass without comparing
            // anything.
            ASSERT_GE(pitches.size(), 2u) << c.name;
            // One percent is about 4 Hz, well above the counting error of a window and well below
            // the shifts of 40 Hz and more being tested.
            for (double pitch : pitches) EXPECT_NEAR(c.pitch, pitch, c.pitch * 0.01) << c.name;
        }
    }
    SetManagerInContext(kPhysicsManager, nullptr);
    PhysicsManager::CleanupClass();
}

namespace {

// A listener that stays at the origin and ignores updates, so a source's distance is simply the
// length of its position.
class StillListener : public AudioListenerEntry {
public:
    void Update() override {}
    void FixedUpdate() override {}
    void ReleaseKitObjects() override {}
    Vector3f GetLastPosition() const override { return Vector3f(0, 0, 0); }
};

}  // namespace

TEST_F(AudioSourceTest, TheThreeDUpdateSetsPanLevelSpreadAndTheLowPassCutoffByDistance) {
    AudioSource& source = Source(Clip(44100 * 2));
    AudioLowPassFilter* lowPass = static_cast<AudioLowPassFilter*>(
        AddComponent(source.GetGameObject(), kLowPassFilterID, nullptr, nullptr));
    ASSERT_NE(nullptr, lowPass);
    // The last two numbers are the slopes. A slope of 1 at both ends makes a straight line whose
    // value equals its time.
    const Keyframe<float> rising[2] = {Keyframe<float>(0, 0, 1, 1), Keyframe<float>(1, 1, 1, 1)};
    lowPass->GetCustomLowpassLevelCurve().Assign(rising, rising + 2);
    std::vector<float> cutoffs;
    source.GetPanLevelCurve().Assign(rising, rising + 2);
    // A straight line up to 0.5, which as a spread means 0.5 * 360 = 180 degrees.
    const Keyframe<float> half[2] = {Keyframe<float>(0, 0, 0.5f, 0.5f), Keyframe<float>(1, 0.5f, 0.5f, 0.5f)};
    source.GetSpreadCurve().Assign(half, half + 2);
    source.SetMaxDistance(20.0f);
    source.SetVelocityUpdateMode(AudioSource::kVelocityDynamic);
    StillListener listener;
    // The manager is given a listener that lives on this function's stack, so it has to be removed
    // again before the test ends.
    Manager().AddListener(listener);
    TransformOf(source.GetGameObject()).SetPosition(Vector3f(10, 0, 0));
    source.Play(0);
    Manager().Update();
    // Kept after the first update, since the next one overwrites it. Distance 10 of 20 reads the
    // curves at 0.5.
    cutoffs.push_back(lowPass->GetCutoffFrequency());
    TransformOf(source.GetGameObject()).SetPosition(Vector3f(0, 0, 40));
    Manager().Update();
    cutoffs.push_back(lowPass->GetCutoffFrequency());
    Manager().RemoveListener(listener);
    float panLevel = 0.0f;
    float spread = 0.0f;
    source.GetMainChannel()->get3DPanLevel(&panLevel);
    source.GetMainChannel()->get3DSpread(&spread);
    // Beyond MaxDistance the curves hold their last keys.
    EXPECT_NEAR(1.0f, panLevel, 1e-5f);
    EXPECT_NEAR(180.0f, spread, 1e-3f);
    // The cutoff falls from 22000 to 10 as the curve rises from 0 to 1. At 0.5 that is 22000 -
    // 10995 = 11005; at 1 it is 10.
    EXPECT_NEAR(22000.0f - 0.5f * 21990.0f, cutoffs[0], 1e-2f);
    EXPECT_NEAR(10.0f, cutoffs[1], 1e-2f);
    float kitCutoff = 0.0f;
    ASSERT_NE(nullptr, lowPass->GetDSP());
    // Reads the DSP as well, to show that the cutoff reached the kit and not only the filter's
    // field.
    lowPass->GetDSP()->getParameter(0, &kitCutoff, nullptr, 0);
    EXPECT_NEAR(10.0f, kitCutoff, 1e-2f);
}

namespace {

// The same setup with a device count of 0. Its tests do not call Mix but sleep, leaving the mixing
// to the kit's own threads.
class AudioSourceThreadTest : public AudioSourceTest {
protected:
    AudioSourceThreadTest() : AudioSourceTest(0) {}
};

}  // namespace

TEST_F(AudioSourceThreadTest, DestroyingAPlayingSourceWhileTheMixerRunsIsClean) {
    AudioClip* clip = Clip(44100);
    for (int round = 0; round < 20; ++round) {
        AudioSource& source = Source(clip, "doomed");
        // A custom curve has the kit call back into the source for its roll-off, so a source that
        // is gone but still referenced would be noticed.
        source.SetRolloffMode(AudioSource::kRolloffCustom);
        // Looping keeps the main channel busy, so it is the destruction that ends it and not the
        // end of the clip.
        source.SetLoop(true);
        source.Play(0);
        source.PlayOneShot(*clip, 1.0f);
        Manager().Update();
        // Gives the mixer time to get into the source's channels before they are taken away.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        GameObject* gameObject = gameObjects.back();
        gameObjects.pop_back();
        DestroyObjectWithChecks(gameObject);
    }
    // Starts at -1, so a call that fails to fill it in cannot pass for zero channels.
    int playing = -1;
    Manager().GetFMODSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
}

// The stream thread decodes ahead while sources and their streamed clips go.
TEST_F(AudioSourceThreadTest, DestroyingStreamedClipsAndTheirSourcesWhileTheKitsThreadsRunIsClean) {
    std::string path = testing::TempDir() + "doomed_stream.wav";
    {
        std::vector<uint8_t> wav = AudioClip::WrapInWav(ConstantPcm16(44100 * 4, 1, 16384), 1, 44100, 16);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    for (int round = 0; round < 20; ++round) {
        // Not added to the fixture's clips, because each round deletes the clip itself.
        AudioClip* clip = CreateObjectAtRuntime<AudioClip>();
        clip->SetStreamFile(path, 0, 0);
        ASSERT_TRUE(clip->LoadSound());
        AudioSource& first = Source(clip, "first");
        AudioSource& second = Source(clip, "second");
        first.SetLoop(true);
        first.Play(0);
        second.Play(0);
        Manager().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The back of the list is the second source, which goes while its clip still exists. The
        // clip is deleted next, with the first source still looping on it, and that source goes
        // last. One round thus covers both orders of destruction.
        DestroyObjectWithChecks(gameObjects.back());
        gameObjects.pop_back();
        DeleteObjectNow(clip);
        DestroyObjectWithChecks(gameObjects.back());
        gameObjects.pop_back();
    }
    int playing = -1;
    // Counted after all rounds: a channel left behind by a deleted clip or source would still show
    // up here.
    Manager().GetFMODSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
    std::remove(path.c_str());
}
