#include "Runtime/Audio/ScriptSampleBuffers.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <audiokit_testing.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ScriptSampleBuffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartManagedRuntimeForTests();
        AudioKitTesting::ClearAll();
    }
    void TearDown() override { AudioKitTesting::ClearAll(); }
};

}  // namespace

TEST_F(ScriptSampleBuffersTest, CapacitiesAreTheReaderSizeAndTheBufferLengthTimesTheWiderChannelCount) {
    struct Case {
        FMOD_SPEAKERMODE driverMode;
        int speakerMode;
        int filterCapacity;
    };
    // Default software format: 1024-frame blocks, six input channels.
    const Case cases[] = {
        {FMOD_SPEAKERMODE_STEREO, FMOD_SPEAKERMODE_STEREO, 1024 * 6},
        {FMOD_SPEAKERMODE_7POINT1, FMOD_SPEAKERMODE_7POINT1, 1024 * 8},
    };
    for (const Case& c : cases) {
        AudioKitTesting::SetDevices(1, 0, c.driverMode);
        ScopedGlobalManager<AudioManager> manager(kAudioManager);
        transfertest::StoredNode stored = transfertest::Write(*manager, "AudioManager");
        stored.Find("Default Speaker Mode")->number = c.speakerMode;
        transfertest::Read(*manager, stored);
        manager->WakeAfterLoad(0);
        ScriptSampleBuffers* buffers = manager->GetScriptSampleBuffers();
        ASSERT_NE(nullptr, buffers);
        EXPECT_EQ(4096, buffers->GetReaderCapacity());
        EXPECT_EQ(c.filterCapacity, buffers->GetFilterCapacity());
        MonoArray* filter = buffers->GetFilterBuffer(c.filterCapacity);
        ASSERT_NE(nullptr, filter);
        EXPECT_EQ(c.filterCapacity, ManagedArrayLength(filter));
    }
}

TEST_F(ScriptSampleBuffersTest, AVisibleLengthIsSetInPlaceAndTheFullLengthComesBackOnRelease) {
    std::unique_ptr<ScriptSampleBuffers> buffers(new ScriptSampleBuffers(4096, 512));
    MonoArray* reader = buffers->GetReaderBuffer(4096);
    ASSERT_NE(nullptr, reader);
    uint32_t keep = mono_gchandle_new(reinterpret_cast<MonoObject*>(reader), true);
    EXPECT_EQ(reader, buffers->GetReaderBuffer(100));
    EXPECT_EQ(100, ManagedArrayLength(reader));
    mono_array_set(reader, float, 99, 0.5f);
    EXPECT_EQ(0.5f, mono_array_get(buffers->GetReaderBuffer(4096), float, 99));
    EXPECT_EQ(nullptr, buffers->GetReaderBuffer(4097));
    EXPECT_EQ(nullptr, buffers->GetFilterBuffer(513));
    MonoArray* filter = buffers->GetFilterBuffer(7);
    ASSERT_NE(nullptr, filter);
    EXPECT_NE(reader, filter);
    EXPECT_EQ(7, ManagedArrayLength(filter));
    buffers->GetReaderBuffer(16);
    buffers.reset();
    EXPECT_EQ(4096, ManagedArrayLength(reader));
    mono_gchandle_free(keep);
}

TEST_F(ScriptSampleBuffersTest, StoppingTheKitReleasesTheBuffers) {
    AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
    ScopedGlobalManager<AudioManager> manager(kAudioManager);
    ASSERT_TRUE(manager->StartAudioKit());
    EXPECT_NE(nullptr, manager->GetScriptSampleBuffers());
    manager->StopAudioKit();
    EXPECT_EQ(nullptr, manager->GetScriptSampleBuffers());
}
