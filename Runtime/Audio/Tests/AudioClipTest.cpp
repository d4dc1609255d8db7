#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"

#include <audiokit_testing.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
        manager.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*manager)->WakeAfterLoad(0);
    }
    ~AudioClipTest() override {
        manager.reset();
        AudioKitTesting::ClearAll();
    }

    AudioClip* MakeClip() {
        AudioClip* clip = static_cast<AudioClip*>(
            Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        clips.push_back(clip);
        return clip;
    }

    // A 16-bit stereo WAV clip held in memory.
    AudioClip* StereoClip(const std::vector<int16_t>& samples, int loadType = AudioClip::kDecompressOnLoad) {
        AudioClip* clip = MakeClip();
        clip->SetAudioData(AudioClip::WrapInWav(Pcm16(samples), 2, 44100, 16), 19, 2, loadType, false);
        EXPECT_TRUE(clip->LoadSound());
        return clip;
    }

    void TearDown() override {
        for (AudioClip* clip : clips) {
            DeleteObjectNow(clip);
        }
    }

    std::unique_ptr<ScopedGlobalManager<AudioManager> > manager;
    std::vector<AudioClip*> clips;
};

}  // namespace

TEST_F(AudioClipTest, GetDataOfASixteenBitStereoClipReadsFramesOfTheArrayDividedBy32768) {
    AudioClip* clip = StereoClip({16384, -16384, 8192, -8192, 1, -1, 32767, -32768, 5, 5});
    EXPECT_EQ(2, clip->GetChannelCount());
    EXPECT_EQ(16, clip->GetBitsPerSample());
    EXPECT_EQ(44100, clip->GetFrequency());
    EXPECT_EQ(5u, clip->GetSampleCount());
    std::vector<float> data(8, 9.0f);
    clip->GetData(data.data(), static_cast<int>(data.size()) / clip->GetChannelCount(), 0);
    const float expected[8] = {0.5f, -0.5f, 0.25f, -0.25f, 1 / 32768.0f, -1 / 32768.0f, 32767 / 32768.0f, -1.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(expected[i], data[i]) << i;
    }
}

TEST_F(AudioClipTest, AWrappedReadPlacesTheStartAfterTheFirstPartAndStaysInTheArray) {
    AudioClip* clip = StereoClip({100, 200, 300, 400, 500, 600});
    std::vector<float> data(6, 9.0f);
    clip->GetData(data.data(), 3, 2);
    EXPECT_FLOAT_EQ(500 / 32768.0f, data[0]);
    EXPECT_FLOAT_EQ(600 / 32768.0f, data[1]);
    EXPECT_FLOAT_EQ(100 / 32768.0f, data[2]);
    EXPECT_FLOAT_EQ(400 / 32768.0f, data[5]);
}

TEST_F(AudioClipTest, SetDataPastTheEndWarnsWithTheBytesDiscarded) {
    AudioClip* clip = StereoClip({0, 0, 0, 0});
    ReportRecorder reports;
    const float data[8] = {0.5f, -0.5f, 0.25f, -0.25f, 0.1f, 0.1f, 0.1f, 0.1f};
    clip->SetData(data, 4, 1);
    ASSERT_EQ(1u, reports.messages().size());
    // Two frames fit: one after the offset, and one wrapped to the start.
    EXPECT_EQ("Data too long to fit the audioclip. 8 bytes discarded", reports.messages()[0]);
    std::vector<float> back(4);
    clip->GetData(back.data(), 2, 0);
    EXPECT_FLOAT_EQ(0.25f, back[0]);
    EXPECT_FLOAT_EQ(0.5f, back[2]);
}

TEST_F(AudioClipTest, StreamedClipsRefuseDataAndGiveEachPlaybackASoundOfItsOwn) {
    std::string path = testing::TempDir() + "clip_stream.wav";
    {
        std::vector<uint8_t> wav = AudioClip::WrapInWav(Pcm16(std::vector<int16_t>(2000, 1000)), 2, 44100, 16);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    AudioClip* clip = MakeClip();
    clip->SetStreamFile(path, 0, 0);
    ASSERT_TRUE(clip->LoadSound());
    EXPECT_TRUE(clip->IsStream());
    ReportRecorder reports;
    float data[4] = {};
    clip->GetData(data, 2, 0);
    clip->SetData(data, 2, 0);
    EXPECT_EQ((std::vector<std::string>{"Cannot get data from streamed sample", "Cannot set data on streamed sample"}),
              reports.messages());
    FMOD::Channel* first = clip->CreateChannel();
    FMOD::Channel* second = clip->CreateChannel();
    FMOD::Sound* firstSound = nullptr;
    FMOD::Sound* secondSound = nullptr;
    first->getCurrentSound(&firstSound);
    second->getCurrentSound(&secondSound);
    EXPECT_NE(firstSound, secondSound);
    FMOD::Channel* third = clip->CreateChannel();
    FMOD::Sound* thirdSound = nullptr;
    third->getCurrentSound(&thirdSound);
    EXPECT_NE(firstSound, thirdSound);
    EXPECT_NE(secondSound, thirdSound);
    // An ended playback's sound is taken again.
    second->stop();
    FMOD::Channel* fourth = clip->CreateChannel();
    FMOD::Sound* fourthSound = nullptr;
    fourth->getCurrentSound(&fourthSound);
    EXPECT_EQ(secondSound, fourthSound);
    std::remove(path.c_str());
}

TEST_F(AudioClipTest, CreationModesFollowTheLoadTypeAndSoundType) {
    AudioClip* clip = MakeClip();
    const FMOD_MODE base = FMOD_3D_CUSTOMROLLOFF | FMOD_LOOP_NORMAL | FMOD_SOFTWARE;
    clip->SetAudioData({1}, 19, 2, AudioClip::kDecompressOnLoad, true);
    EXPECT_EQ(base | FMOD_3D | FMOD_OPENMEMORY, clip->GetCreationMode());
    clip->SetAudioData({1}, 19, 2, AudioClip::kCompressedInMemory, false);
    EXPECT_EQ(base | FMOD_2D | FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE, clip->GetCreationMode());
    clip->SetAudioData({1}, 13, 2, AudioClip::kCompressedInMemory, false);
    EXPECT_EQ(base | FMOD_2D | FMOD_OPENMEMORY | FMOD_CREATESTREAM, clip->GetCreationMode());
    clip->SetStreamFile("clip.ogg", 10, 20);
    EXPECT_EQ(base | FMOD_2D | FMOD_CREATESTREAM, clip->GetCreationMode());
}

TEST_F(AudioClipTest, LegacyPCMIsWrappedInAWavBehindItsHeaderFromBothByteOrders) {
    struct Case {
        int version;
        int index;
        int flags;
        int channels;
        int bits;
    };
    const Case cases[] = {
        {2, 2, 0, 1, 16},
        {2, 4, kSwapEndianness, 2, 16},
        {1, 1, 0, 1, 8},
        {1, 3, 0, 2, 8},
    };
    for (const Case& c : cases) {
        AudioClip* clip = MakeClip();
        transfertest::StoredNode stored("Base", "AudioClip");
        stored.version = c.version;
        stored.children.push_back(transfertest::StoredNode::Number("m_Name", "string", 0));
        stored.children.push_back(transfertest::StoredNode::Number("m_Format", "int", c.index));
        stored.children.push_back(
            transfertest::StoredNode::Number(c.version == 2 ? "m_Frequency" : "m_Freq", "int", 22050));
        stored.children.push_back(transfertest::StoredNode::Number("m_Size", "UInt32", 4));
        stored.children.push_back(transfertest::StoredNode::Number("m_DecompressOnLoad", "bool", 1));
        transfertest::StoredNode& audio = stored.Add("audio data", "vector");
        transfertest::StoredNode& array = audio.Add("Array", "Array");
        const uint8_t bytes[4] = {0x01, 0x02, 0xFF, 0x80};
        for (uint8_t byte : bytes) {
            array.children.push_back(transfertest::StoredNode::Number("data", "UInt8", byte));
        }
        transfertest::Read(*clip, stored, c.flags);
        const std::vector<uint8_t>& wav = clip->GetAudioData();
        ASSERT_EQ(48u, wav.size()) << c.index;
        EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
        EXPECT_EQ(40, wav[4]);
        EXPECT_EQ(c.channels, wav[22]);
        EXPECT_EQ(22050, wav[24] | (wav[25] << 8));
        int blockAlign = c.channels * c.bits / 8;
        EXPECT_EQ(22050 * blockAlign, wav[28] | (wav[29] << 8) | (wav[30] << 16));
        EXPECT_EQ(blockAlign, wav[32]);
        EXPECT_EQ(c.bits, wav[34]);
        EXPECT_EQ(19, clip->GetSoundType());
        EXPECT_EQ(c.bits == 8 ? 1 : 2, clip->GetSoundFormat());
        EXPECT_EQ(c.channels == 1, clip->Is3D());
        if (c.bits == 8) {
            EXPECT_EQ(0x81, wav[44]);
            EXPECT_EQ(0x00, wav[47]);
        } else if (c.flags != 0) {
            EXPECT_EQ(0x02, wav[44]);
            EXPECT_EQ(0x01, wav[45]);
        } else {
            EXPECT_EQ(0x01, wav[44]);
        }
        EXPECT_TRUE(clip->LoadSound()) << c.index;
    }
}

TEST_F(AudioClipTest, AVorbisIdentificationHeaderGivesTheChannelCount) {
    std::vector<uint8_t> page(60, 0);
    std::memcpy(page.data(), "OggS", 4);
    page[5] = 0x02;
    page[28] = 1;
    std::memcpy(&page[29], "vorbis", 6);
    page[39] = 6;
    EXPECT_EQ(6, AudioClip::VorbisChannelCount(page));
    page[5] = 0x06;
    EXPECT_EQ(0, AudioClip::VorbisChannelCount(page));
    page[5] = 0x02;
    page.resize(39);
    EXPECT_EQ(0, AudioClip::VorbisChannelCount(page));
}

TEST_F(AudioClipTest, TheManagersShutdownReleasesTheSoundAndItsRestartMakesItAgain) {
    std::string path = testing::TempDir() + "clip_restart.wav";
    {
        std::vector<uint8_t> wav = AudioClip::WrapInWav(Pcm16({1, 2, 3, 4}), 2, 44100, 16);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    AudioClip* clip = MakeClip();
    clip->SetStreamFile(path, 0, 0);
    ASSERT_TRUE(clip->LoadSound());
    EXPECT_GT(clip->GetRuntimeMemorySize(), 0);
    (*manager)->SetSpeakerMode(FMOD_SPEAKERMODE_QUAD);
    ASSERT_NE(nullptr, clip->GetSound());
    EXPECT_EQ(4u, clip->GetSampleCount() * 2);
    (*manager)->StopAudioKit();
    EXPECT_EQ(nullptr, clip->GetSound());
    std::remove(path.c_str());
}
