#include "KitTestSupport.h"
#include "fmod_errors.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

TEST(AudioKitErrors, EveryCodeHasItsOwnTextAndLargerCodesAreUnknown) {
    std::set<std::string> texts;
    for (int code = 0; code < 96; ++code) {
        texts.insert(FMOD_ErrorString(code));
    }
    // The set drops duplicates, so 96 entries from codes 0 to 95 mean that no two codes share a
    // text.
    EXPECT_EQ(96u, texts.size());
    // The size check alone would still pass if a single code fell through to the fallback text.
    EXPECT_EQ(0u, texts.count("Unknown error."));
    // 96 is the first value past the last code and -1 the nearest one below zero, so both edges of
    // the range are covered.
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(96));
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(-1));
    EXPECT_STREQ("No errors.", FMOD_ErrorString(FMOD_OK));
}

TEST(AudioKitErrors, CodesKeepTheirMeaning) {
    // Plain numbers stand on the left so that renumbering the enum fails here even though code
    // using the names still compiles.
    EXPECT_EQ(20, FMOD_ERR_FILE_COULDNOTSEEK);
    EXPECT_EQ(22, FMOD_ERR_FILE_EOF);
    EXPECT_EQ(36, FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(37, FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(54, FMOD_ERR_NOTREADY);
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, FMOD_Debug_SetLevel(FMOD_DEBUG_LEVEL_NONE));
}

TEST(AudioKitSystem, WithoutDevicesThereAreNoDriversAndNoSoundHasOne) {
    AudioKitTesting::ClearAll();
    AudioKitTesting::SetDevices(0, 0, FMOD_SPEAKERMODE_STEREO);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int drivers = -1;
    EXPECT_EQ(FMOD_OK, system->getNumDrivers(&drivers));
    EXPECT_EQ(0, drivers);
    // With no drivers even index 0 is out of range; after the switch to the silent output the same
    // index is valid.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, system->getDriverCaps(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND));
    EXPECT_EQ(FMOD_OK, system->getNumDrivers(&drivers));
    EXPECT_EQ(1, drivers);
    FMOD_CAPS caps = 99;
    FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
    EXPECT_EQ(FMOD_OK, system->getDriverCaps(0, &caps, nullptr, &mode));
    EXPECT_EQ(FMOD_SPEAKERMODE_STEREO, mode);
    EXPECT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    EXPECT_EQ(FMOD_OK, system->update());
    // The real-time output is fed by the mixer thread, not by the caller.
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, system->mixBlocks(1, nullptr));
    EXPECT_EQ(FMOD_OK, system->release());
    AudioKitTesting::ClearAll();
}

TEST(AudioKitSystem, StandInDevicesReportTheirCapsAndSpeakerMode) {
    AudioKitTesting::ClearAll();
    AudioKitTesting::SetDevices(2, FMOD_CAPS_OUTPUT_MULTICHANNEL, FMOD_SPEAKERMODE_5POINT1);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    int drivers = 0;
    EXPECT_EQ(FMOD_OK, system->getNumDrivers(&drivers));
    EXPECT_EQ(2, drivers);
    FMOD_CAPS caps = 0;
    FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
    // Index 1 is the last of the two devices.
    EXPECT_EQ(FMOD_OK, system->getDriverCaps(1, &caps, nullptr, &mode));
    EXPECT_EQ(FMOD_CAPS_OUTPUT_MULTICHANNEL, caps);
    EXPECT_EQ(FMOD_SPEAKERMODE_5POINT1, mode);
    // Has to come before init; the same setter is refused with FMOD_ERR_INITIALIZED further down.
    EXPECT_EQ(FMOD_OK, system->setSpeakerMode(FMOD_SPEAKERMODE_5POINT1));
    EXPECT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    int outputs = 0;
    int inputs = 0;
    EXPECT_EQ(FMOD_OK, system->getSoftwareFormat(nullptr, nullptr, &outputs, &inputs, nullptr, nullptr));
    // 5.1 means five full-range channels and one low-frequency channel, hence 6 outputs.
    EXPECT_EQ(6, outputs);
    EXPECT_EQ(6, inputs);
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->setSpeakerMode(FMOD_SPEAKERMODE_STEREO));
    EXPECT_EQ(FMOD_OK, system->mixBlocks(2, nullptr));
    system->release();
    AudioKitTesting::ClearAll();
}

TEST(AudioKitSystem, FormatAndBufferSettingsAreCheckedAndOnlyTakenBeforeInit) {
    AudioKitTesting::ClearAll();
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, system->setSoftwareFormat(100, FMOD_SOUND_FORMAT_PCM16, 0, 6,
                                                                   FMOD_DSP_RESAMPLER_LINEAR));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, system->setDSPBufferSize(0, 4));
    EXPECT_EQ(FMOD_OK, system->setSoftwareFormat(22050, FMOD_SOUND_FORMAT_PCM16, 0, 2, FMOD_DSP_RESAMPLER_LINEAR));
    EXPECT_EQ(FMOD_OK, system->setDSPBufferSize(512, 2));
    EXPECT_EQ(FMOD_OK, system->setStreamBufferSize(64000, FMOD_TIMEUNIT_RAWBYTES));
    EXPECT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT));
    // Calls that need an initialized system answer an error before it.
    FMOD::ChannelGroup* group = nullptr;
    EXPECT_EQ(FMOD_ERR_UNINITIALIZED, system->getMasterChannelGroup(&group));
    EXPECT_EQ(FMOD_ERR_UNINITIALIZED, system->createChannelGroup(nullptr, &group));
    // Neither refused call may leave a pointer behind.
    EXPECT_EQ(nullptr, group);
    EXPECT_EQ(FMOD_OK, system->init(100, FMOD_INIT_NORMAL, nullptr));
    int rate = 0;
    unsigned int length = 0;
    int buffers = 0;
    unsigned int stream = 0;
    // Read after init to show that init keeps the chosen values. The results are not checked here,
    // but a failed call would leave the zeros above in place and fail the comparisons.
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    system->getDSPBufferSize(&length, &buffers);
    system->getStreamBufferSize(&stream, nullptr);
    EXPECT_EQ(22050, rate);
    EXPECT_EQ(512u, length);
    EXPECT_EQ(2, buffers);
    EXPECT_EQ(64000u, stream);
    // The values themselves are reasonable, so the answer is about the system already running, not
    // about the parameters.
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->setDSPBufferSize(256, 4));
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCM16, 0, 6,
                                                                 FMOD_DSP_RESAMPLER_LINEAR));
    system->release();
}

TEST(AudioKitSystem, InjectedFailuresAnswerTheirCode) {
    AudioKitTesting::ClearAll();
    AudioKitTesting::FailCall("System_Create", FMOD_ERR_MEMORY);
    // A non-null dummy, never dereferenced: had it started as null, the check that a failed create
    // writes null would prove nothing.
    FMOD::System* system = reinterpret_cast<FMOD::System*>(1);
    EXPECT_EQ(FMOD_ERR_MEMORY, FMOD::System_Create(&system));
    EXPECT_EQ(nullptr, system);
    // An injected fault lasts until cleared, so without this the next System_Create would fail
    // too.
    AudioKitTesting::ClearAll();
    AudioKitTesting::FailCall("System::init", FMOD_ERR_OUTPUT_INIT);
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    EXPECT_EQ(FMOD_ERR_OUTPUT_INIT, system->init(100, FMOD_INIT_NORMAL, nullptr));
    // A failed init leaves the system uninitialized, yet it can still be closed and released.
    EXPECT_EQ(FMOD_ERR_UNINITIALIZED, system->update());
    EXPECT_EQ(FMOD_OK, system->close());
    EXPECT_EQ(FMOD_OK, system->release());
    AudioKitTesting::ClearAll();
}

namespace {

// Global because the callback is a plain function pointer; it outlives a test run, so the test
// resets it before use.
int gDeviceCallbacks = 0;

// Counts only device list changes, so callbacks of other types cannot disturb the total.
FMOD_RESULT CountDeviceChanges(FMOD_SYSTEM*, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*) {
    gDeviceCallbacks += type == FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED ? 1 : 0;
    return FMOD_OK;
}

}  // namespace

TEST(AudioKitSystem, UpdateTellsTheCallbackOnceThatTheDeviceListChanged) {
    PulledSystem kit;
    gDeviceCallbacks = 0;
    ASSERT_EQ(FMOD_OK, kit.system->setCallback(CountDeviceChanges));
    AudioKitTesting::SignalDeviceListChanged();
    kit.system->update();
    // The second update shows that the signal was used up by the first: one signal and two updates
    // give a count of 1.
    kit.system->update();
    EXPECT_EQ(1, gDeviceCallbacks);
}

TEST(AudioKitSystem, UpdateOfAPulledOutputMixesOneBlockOnTheClock) {
    PulledSystem kit;
    EXPECT_EQ(0u, kit.Clock());
    kit.system->update();
    EXPECT_EQ(PulledSystem::kBlock, kit.Clock());
    kit.system->mixBlocks(3, nullptr);
    // One block from update and three from mixBlocks make four.
    EXPECT_EQ(4 * PulledSystem::kBlock, kit.Clock());
}

TEST(AudioKitSystem, ThreeDSettingsAreCheckedAndKept) {
    PulledSystem kit;
    EXPECT_EQ(FMOD_ERR_INVALID_FLOAT, kit.system->set3DSettings(NAN, 1.0f, 1.0f));
    // Three different values, so a mix-up between the settings would show when they are read back.
    EXPECT_EQ(FMOD_OK, kit.system->set3DSettings(0.5f, 1.0f, 2.0f));
    float doppler = 0;
    float distance = 0;
    float rolloff = 0;
    kit.system->get3DSettings(&doppler, &distance, &rolloff);
    EXPECT_EQ(0.5f, doppler);
    EXPECT_EQ(1.0f, distance);
    EXPECT_EQ(2.0f, rolloff);
    FMOD_VECTOR position = {1, 2, 3};
    // Only listener 0 exists here, so index 1 is refused. The call below also shows that null
    // vectors are accepted for the attributes not being set.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, kit.system->set3DListenerAttributes(1, &position, nullptr, nullptr, nullptr));
    EXPECT_EQ(FMOD_OK, kit.system->set3DListenerAttributes(0, &position, nullptr, nullptr, nullptr));
    FMOD_VECTOR read = {};
    kit.system->get3DListenerAttributes(0, &read, nullptr, nullptr, nullptr);
    EXPECT_EQ(3.0f, read.z);
}

// Close ends playbacks, so the channel handle goes stale, while the group, DSP and sound belong to
// the caller and keep working until each is released.
TEST(AudioKitSystem, ObjectsHeldAcrossCloseStayUsableUntilReleased) {
    PulledSystem kit;
    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createChannelGroup("kept", &group));
    FMOD_DSP_DESCRIPTION description = {};
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createDSP(&description, &dsp));
    ASSERT_EQ(FMOD_OK, group->addDSP(dsp, nullptr));
    FMOD::Sound* sound = kit.ConstantSound(0.5f, 100);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    ASSERT_EQ(FMOD_OK, kit.system->close());
    bool playing = true;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    // isPlaying writes false even when it answers an error; the variable starts as true to prove
    // it.
    EXPECT_FALSE(playing);
    EXPECT_EQ(FMOD_OK, dsp->setBypass(true));
    EXPECT_EQ(FMOD_OK, group->setVolume(0.5f));
    char name[16];
    EXPECT_EQ(FMOD_OK, group->getName(name, sizeof(name)));
    EXPECT_STREQ("kept", name);
    // Released without first calling remove, although it was added to the group's chain.
    EXPECT_EQ(FMOD_OK, dsp->release());
    EXPECT_EQ(FMOD_OK, group->release());
    EXPECT_EQ(FMOD_OK, sound->release());
    // The system starts again after a close.
    EXPECT_EQ(FMOD_OK, kit.system->init(100, FMOD_INIT_NORMAL, nullptr));
}

TEST(AudioKitSystem, AWavFileNamedInTheEnvironmentTakesTheMixOfTheSilentOutput) {
    AudioKitTesting::ClearAll();
    const std::string path = testing::TempDir() + "kit_heard.wav";
    // Removes any leftover, so that a file found later was written by this run.
    std::remove(path.c_str());
    ::setenv("AUDIOKIT_WAV_FILE", path.c_str(), 1);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    EXPECT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND));
    EXPECT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
    // Real time: the test waits until the mixer thread has mixed a few blocks.
    unsigned int high = 0;
    unsigned int low = 0;
    // Stops as soon as 4096 samples are mixed; the limit of 30000 waits of at least 1 ms keeps a
    // stalled mixer from hanging the test. The low clock word is enough this close to the start.
    for (int waited = 0; waited < 30000 && low < 4096; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(FMOD_OK, system->getDSPClock(&high, &low));
    }
    EXPECT_GE(low, 4096u);
    // Released before the file is read, since the mixer thread may write for as long as the system
    // runs.
    system->release();
    ::unsetenv("AUDIOKIT_WAV_FILE");
    std::ifstream file(path, std::ios::binary);
    const std::string heard((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A plain PCM WAV header takes 44 bytes, so anything beyond that is sample data.
    ASSERT_GT(heard.size(), 44u);
    EXPECT_EQ("RIFF", heard.substr(0, 4));
    std::remove(path.c_str());
}

// Pulled, the named file holds exactly the blocks the caller mixed, whatever time passed:
// a run on a clock of its own hears as much as that clock played.
TEST(AudioKitSystem, AWavFileNamedInTheEnvironmentTakesThePulledMixBlockForBlock) {
    const std::string path = testing::TempDir() + "kit_heard_pulled.wav";
    std::remove(path.c_str());
    ::setenv("AUDIOKIT_WAV_FILE", path.c_str(), 1);
    {
        // The inner scope destroys the system before the file is opened for checking.
        PulledSystem kit;
        FMOD::Sound* sound = kit.ConstantSound(0.5f, 48000);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        // Time that passes unmixed adds nothing: a real-time output would write blocks here.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kit.system->update();
        ASSERT_EQ(FMOD_OK, kit.system->mixBlocks(2, nullptr));
        sound->release();
    }
    ::unsetenv("AUDIOKIT_WAV_FILE");
    std::ifstream file(path, std::ios::binary);
    const std::string heard((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // One block from update plus two from mixBlocks, in two channels of 16-bit samples: blocks of
    // 1024 frames, for example, would give 3 x 1024 x 2 x 2 = 12288 bytes.
    const size_t dataBytes = 3 * PulledSystem::kBlock * 2 * sizeof(int16_t);
    // An assertion rather than an expectation, because the reads below rely on the file having
    // this size.
    ASSERT_EQ(44 + dataBytes, heard.size());
    uint32_t declared = 0;
    // Byte 40 of the 44-byte header holds the size of the data chunk. It is copied out because the
    // string's bytes need not be aligned for a 32-bit read.
    std::memcpy(&declared, heard.data() + 40, 4);
    EXPECT_EQ(dataBytes, declared);
    int16_t last = 0;
    std::memcpy(&last, heard.data() + heard.size() - 2, 2);
    // A level of 0.5 is about 16384 in 16 bits; the low threshold leaves room for gain changes in
    // the mix but still rules out silence at the end of the last block.
    EXPECT_GT(last, 1000);
    std::remove(path.c_str());
}
