/*
 * Exercises audio clips against a running audio manager on the kit's test devices. The first
 * fixture feeds clips from sample arrays, encoded files, old serialized data and simulated
 * downloads; the second gives them a managed reader and watches that reader through static fields
 * of the script class. Both bring the manager up before making clips and delete the clips before
 * the manager goes. Expected numbers are mostly derived from frame counts, so it matters whether a
 * call counts frames, floats or bytes. The streaming tests at the end also run code on the kit's
 * own thread, and share state with it under locks.
 */
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <audiokit_testing.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Writes the low byte first, as WAV data needs, whatever the byte order of the host: 16384 is
// 0x4000 and becomes 00 40, and -2 is 0xFFFE and becomes FE FF.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

// A stereo sine at 48 kHz, written by libsndfile in the given container.
std::vector<uint8_t> SineFile(int format, int frames) {
    // The format is part of the name, so the containers do not share a temporary file.
    std::string path = testing::TempDir() + "clip_sine_" + std::to_string(format);
    SF_INFO info = {};
    info.channels = 2;
    info.samplerate = 48000;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        ADD_FAILURE() << sf_strerror(nullptr);
        return {};
    }
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // i / 2 is the frame number, so both channels of a frame get the same value. At 0.05
        // radians a frame and 48000 frames a second the tone is about 382 Hz, with a peak of 0.5.
        samples[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i / 2) * 0.05));
    }
    // This call counts frames, not floats; passing samples.size() would read twice the length of
    // the vector.
    sf_writef_float(file, samples.data(), frames);
    // Closing completes the header and the last encoded data, so it has to come before the file is
    // read back.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        // Leftover kit state is dropped and the device list set before the manager exists, because
        // waking the manager is what brings the kit up on those devices.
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
        // Takes interleaved samples, so ten values make five frames. A failed load is recorded but
        // does not stop the caller, which still gets the clip.
        AudioClip* clip = MakeClip();
        clip->SetAudioData(AudioClip::WrapInWav(Pcm16(samples), 2, 44100, 16), 19, 2, loadType, false);
        EXPECT_TRUE(clip->LoadSound());
        return clip;
    }

    // The framework calls this before the fixture's destructor, so the clips are deleted while the
    // manager they depend on is still alive.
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
    // Filled with 9, a value no sample can have, so a slot that GetData skipped would show.
    std::vector<float> data(8, 9.0f);
    // The count is in frames: 8 floats over 2 channels asks for 4 of the clip's 5 frames, and the
    // last pair (5, 5) stays unread.
    clip->GetData(data.data(), static_cast<int>(data.size()) / clip->GetChannelCount(), 0);
    // Dividing by 32768 makes the range lopsided: -32768 gives exactly -1, while 32767 stays just
    // below 1.
    const float expected[8] = {0.5f, -0.5f, 0.25f, -0.25f, 1 / 32768.0f, -1 / 32768.0f, 32767 / 32768.0f, -1.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(expected[i], data[i]) << i;
    }
}

TEST_F(AudioClipTest, AWrappedReadPlacesTheStartAfterTheFirstPartAndStaysInTheArray) {
    AudioClip* clip = StereoClip({100, 200, 300, 400, 500, 600});
    std::vector<float> data(6, 9.0f);
    // Three frames from frame 2 of a three-frame clip: one frame (500, 600) is left before the
    // end, then the read goes on at frame 0 with (100, 200) and (300, 400). The last float is
    // therefore 400.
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
    // Four frames offered at offset 1 to a clip of two frames. As 16-bit stereo the offer is 16
    // bytes and the clip holds 8, so 8 bytes are reported as discarded.
    clip->SetData(data, 4, 1);
    ASSERT_EQ(1u, reports.messages().size());
    // Two frames fit: one after the offset, and one wrapped to the start.
    EXPECT_EQ("Data too long to fit the audioclip. 8 bytes discarded", reports.messages()[0]);
    std::vector<float> back(4);
    clip->GetData(back.data(), 2, 0);
    // The second input frame wrapped to frame 0, and the first one went to frame 1, which starts
    // at index 2.
    EXPECT_FLOAT_EQ(0.25f, back[0]);
    EXPECT_FLOAT_EQ(0.5f, back[2]);
}

TEST_F(AudioClipTest, StreamedClipsRefuseDataAndGiveEachPlaybackASoundOfItsOwn) {
    std::string path = testing::TempDir() + "clip_stream.wav";
    {
        // The inner scope closes the stream, so the whole file is on disk before the clip opens
        // it.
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
    // A stream has a single read position, so two playbacks sharing one sound would disturb each
    // other. The sounds are compared rather than the channels, because the channels would differ
    // in either case.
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

// Compressed in memory, Ogg Vorbis plays as a stream; the others as samples.
TEST_F(AudioClipTest, WavOggAndMPEGClipsLoadAndPlayAtEachLoadType) {
    struct Case {
        int format;
        int type;
    };
    const Case cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 19},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 13},
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 12},
    };
    for (const Case& c : cases) {
        // 24000 frames at 48 kHz last 0.5 s. The length check below allows 0.05 s either way,
        // since a lossy encoder may pad the signal.
        const std::vector<uint8_t> bytes = SineFile(c.format, 24000);
        // SineFile returns no bytes when libsndfile cannot open the container for writing; the
        // test ends here instead of loading an empty clip.
        ASSERT_FALSE(bytes.empty());
        for (int loadType : {AudioClip::kDecompressOnLoad, AudioClip::kCompressedInMemory}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " load type " << loadType);
            AudioClip* clip = MakeClip();
            // The format is passed as 0, yet the clip reports 2 after loading, so the value
            // checked below comes from the loaded sound.
            clip->SetAudioData(bytes, c.type, 0, loadType, false);
            ASSERT_TRUE(clip->LoadSound());
            EXPECT_EQ(c.type == 13 && loadType == AudioClip::kCompressedInMemory, clip->IsStream());
            EXPECT_EQ(2, clip->GetChannelCount());
            EXPECT_EQ(48000, clip->GetFrequency());
            EXPECT_EQ(2, clip->GetSoundFormat());
            EXPECT_NEAR(0.5f, clip->GetLengthSeconds(), 0.05f);
            FMOD::Channel* channel = clip->CreateChannel();
            ASSERT_NE(nullptr, channel);
            // The channel is unpaused before mixing, and a position above 0 after four blocks
            // shows that the sound was decoded and advanced, not just opened.
            channel->setPaused(false);
            (*manager)->GetFMODSystem()->mixBlocks(4, nullptr);
            unsigned int position = 0;
            EXPECT_EQ(FMOD_OK, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
            EXPECT_GT(position, 0u);
            channel->stop();
        }
    }
}

TEST_F(AudioClipTest, CreationModesFollowTheLoadTypeAndSoundType) {
    AudioClip* clip = MakeClip();
    const FMOD_MODE base = FMOD_3D_CUSTOMROLLOFF | FMOD_LOOP_NORMAL | FMOD_SOFTWARE;
    // A single byte is enough, because nothing is loaded: the mode follows from the settings
    // alone. The last argument chooses between the 3D and 2D flag.
    clip->SetAudioData({1}, 19, 2, AudioClip::kDecompressOnLoad, true);
    EXPECT_EQ(base | FMOD_3D | FMOD_OPENMEMORY, clip->GetCreationMode());
    clip->SetAudioData({1}, 19, 2, AudioClip::kCompressedInMemory, false);
    EXPECT_EQ(base | FMOD_2D | FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE, clip->GetCreationMode());
    // The same load type as in the call before, but type 13 turns the compressed sample into a
    // stream, still read from memory.
    clip->SetAudioData({1}, 13, 2, AudioClip::kCompressedInMemory, false);
    EXPECT_EQ(base | FMOD_2D | FMOD_OPENMEMORY | FMOD_CREATESTREAM, clip->GetCreationMode());
    // With a file as its source the clip loses the open-from-memory flag.
    clip->SetStreamFile("clip.ogg", 10, 20);
    EXPECT_EQ(base | FMOD_2D | FMOD_CREATESTREAM, clip->GetCreationMode());
}

// Each case stores the same four bytes under an old format index and checks the header field by
// field. The version decides the name of the frequency field, and the index decides channels and
// bits: 2 and 4 are mono and stereo at 16 bits, 1 and 3 mono and stereo at 8 bits.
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
        // A 44-byte header and the 4 stored bytes. The size field at offset 4 leaves out the first
        // 8 bytes of the file, hence 40.
        ASSERT_EQ(48u, wav.size()) << c.index;
        EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
        EXPECT_EQ(40, wav[4]);
        EXPECT_EQ(c.channels, wav[22]);
        EXPECT_EQ(22050, wav[24] | (wav[25] << 8));
        int blockAlign = c.channels * c.bits / 8;
        // The byte rate takes three bytes: 22050 * 4 is 88200, or 0x15888, for 16-bit stereo. The
        // sample rate above fits into two.
        EXPECT_EQ(22050 * blockAlign, wav[28] | (wav[29] << 8) | (wav[30] << 16));
        EXPECT_EQ(blockAlign, wav[32]);
        EXPECT_EQ(c.bits, wav[34]);
        EXPECT_EQ(19, clip->GetSoundType());
        EXPECT_EQ(c.bits == 8 ? 1 : 2, clip->GetSoundFormat());
        // Data this old yields a 3D clip when it is mono and a 2D one when it is stereo.
        EXPECT_EQ(c.channels == 1, clip->Is3D());
        // WAV stores 8-bit samples unsigned, so the signed bytes have their top bit flipped: 0x01
        // becomes 0x81 and 0x80 becomes 0x00.
        if (c.bits == 8) {
            EXPECT_EQ(0x81, wav[44]);
            EXPECT_EQ(0x00, wav[47]);
        } else if (c.flags != 0) {
            // The data was stored in the other byte order, so each 16-bit sample is turned round:
            // 01 02 becomes 02 01.
            EXPECT_EQ(0x02, wav[44]);
            EXPECT_EQ(0x01, wav[45]);
        } else {
            EXPECT_EQ(0x01, wav[44]);
        }
        EXPECT_TRUE(clip->LoadSound()) << c.index;
    }
}

TEST_F(AudioClipTest, AVorbisIdentificationHeaderGivesTheChannelCount) {
    // A minimal first Ogg page. Byte 5 holds the page flags, 0x02 marking the start of a stream.
    // With one entry in the segment table the packet begins at 28: type 1, the word "vorbis" up to
    // 34, four version bytes, and the channel count at 39.
    std::vector<uint8_t> page(60, 0);
    std::memcpy(page.data(), "OggS", 4);
    page[5] = 0x02;
    page[28] = 1;
    std::memcpy(&page[29], "vorbis", 6);
    page[39] = 6;
    EXPECT_EQ(6, AudioClip::VorbisChannelCount(page));
    // 0x06 adds the end-of-stream flag. The page is then not taken as an identification header,
    // and the answer is 0 although the channel byte is still there.
    page[5] = 0x06;
    EXPECT_EQ(0, AudioClip::VorbisChannelCount(page));
    page[5] = 0x02;
    // Bytes 0 to 38 remain, so the channel byte is the first one past the end. A short page must
    // answer 0 rather than read it.
    page.resize(39);
    EXPECT_EQ(0, AudioClip::VorbisChannelCount(page));
}

TEST_F(AudioClipTest, LegacyVorbisDataStaysAsItIsAndTakesItsChannelsFromItsHeader) {
    std::vector<uint8_t> page(60, 0);
    std::memcpy(page.data(), "OggS", 4);
    page[5] = 0x02;
    page[28] = 1;
    std::memcpy(&page[29], "vorbis", 6);
    // One channel, which also decides the placement: the clip comes out 3D, as mono PCM of this
    // age does.
    page[39] = 1;
    AudioClip* clip = MakeClip();
    transfertest::StoredNode stored("Base", "AudioClip");
    stored.version = 2;
    stored.children.push_back(transfertest::StoredNode::Number("m_Name", "string", 0));
    stored.children.push_back(transfertest::StoredNode::Number("m_Format", "int", 5));
    stored.children.push_back(transfertest::StoredNode::Number("m_Frequency", "int", 44100));
    stored.children.push_back(transfertest::StoredNode::Number("m_Size", "UInt32", 60));
    stored.children.push_back(transfertest::StoredNode::Number("m_DecompressOnLoad", "bool", 0));
    transfertest::StoredNode& array = stored.Add("audio data", "vector").Add("Array", "Array");
    for (uint8_t byte : page) {
        array.children.push_back(transfertest::StoredNode::Number("data", "UInt8", byte));
    }
    transfertest::Read(*clip, stored, 0);
    // No WAV header is put in front, unlike legacy PCM. LoadSound is not called, since this lone
    // header page holds no audio to decode.
    EXPECT_EQ(page, clip->GetAudioData());
    EXPECT_EQ(1, clip->GetChannelCount());
    EXPECT_TRUE(clip->Is3D());
    EXPECT_EQ(13, clip->GetSoundType());
    EXPECT_EQ(2, clip->GetSoundFormat());
    // Follows from m_DecompressOnLoad being stored as 0.
    EXPECT_EQ(AudioClip::kCompressedInMemory, clip->GetLoadType());
}

TEST_F(AudioClipTest, TheManagersShutdownReleasesTheSoundAndItsRestartMakesItAgain) {
    std::string path = testing::TempDir() + "clip_restart.wav";
    {
        std::vector<uint8_t> wav = AudioClip::WrapInWav(Pcm16({1, 2, 3, 4}), 2, 44100, 16);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    AudioClip* clip = MakeClip();
    // The clip reopens this file when the kit restarts, so the file is removed at the very end and
    // not right after the first load.
    clip->SetStreamFile(path, 0, 0);
    ASSERT_TRUE(clip->LoadSound());
    EXPECT_GT(clip->GetRuntimeMemorySize(), 0);
    (*manager)->SetSpeakerMode(FMOD_SPEAKERMODE_QUAD);
    // Changing the speaker mode restarts the kit, which invalidates every sound made with it. The
    // clip must hold a sound again without another LoadSound; four samples in two channels make
    // the two frames checked next.
    ASSERT_NE(nullptr, clip->GetSound());
    EXPECT_EQ(4u, clip->GetSampleCount() * 2);
    (*manager)->StopAudioKit();
    EXPECT_EQ(nullptr, clip->GetSound());
    std::remove(path.c_str());
}

namespace {

// A download the test feeds: the bytes that arrived so far and the progress it reports.
class FedDownload : public WWW {
public:
    // The extra reference belongs to the test, which gives it up with Release, so the object can
    // be used however the clip treats its own reference.
    explicit FedDownload(const std::string& url) : WWW(false, 0), m_Url(url) { Retain(); }

    void Arrive(const std::vector<uint8_t>& bytes, float progress) {
        // Inserting may move the vector's storage, so it happens under the same lock that a reader
        // takes through LockPartialData while it uses the returned pointer.
        Mutex::AutoLock lock(m_Lock);
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        m_Progress = progress;
    }
    const unsigned char* GetData() override { return m_Bytes.data(); }
    const unsigned char* GetPartialData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() override { return m_Bytes.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { m_Lock.Lock(); }
    void UnlockPartialData() override { m_Lock.Unlock(); }
    void Cancel() override {}
    // Done means a progress of exactly 1, so a test ends a download by passing 1.0f, with or
    // without further bytes.
    bool IsDone() override { return m_Progress == 1.0f; }
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 1.0f; }
    std::string GetError() override { return std::string(); }
    std::string GetUrl() override { return m_Url; }
    bool IsReadyForDataAccess() override { return IsDone(); }
    void WaitUntilDone() override {}
    Kind GetKind() const override { return kCurl; }

private:
    std::string m_Url;
    Mutex m_Lock;
    std::vector<uint8_t> m_Bytes;
    float m_Progress = 0.0f;
};

// Six samples in two channels: three frames, the count expected wherever this data is loaded.
std::vector<uint8_t> StereoWav() { return AudioClip::WrapInWav(Pcm16({100, -100, 200, -200, 300, -300}), 2, 22050, 16); }

}  // namespace

TEST_F(AudioClipTest, ADownloadClipWaitsForTheWholeFileUnlessItPlaysWhileDownloading) {
    FedDownload* whole = new FedDownload("http://example.test/tone.wav");
    // All bytes are there, but the progress says half. A clip that does not play while downloading
    // goes by the progress, so it stays without a sound until the empty arrival below completes
    // the download.
    whole->Arrive(StereoWav(), 0.5f);
    AudioClip* waiting = MakeClip();
    ASSERT_TRUE(waiting->InitFromDownload(whole, false, 0));
    EXPECT_EQ(FMOD_SOUND_TYPE_WAV, waiting->GetSoundType());
    EXPECT_FALSE(waiting->IsReadyToPlay());
    EXPECT_EQ(nullptr, waiting->GetSound());
    whole->Arrive({}, 1.0f);
    EXPECT_TRUE(waiting->IsReadyToPlay());
    ASSERT_NE(nullptr, waiting->GetSound());
    // Download clips count as streams, whole or not.
    EXPECT_TRUE(waiting->IsStream());
    EXPECT_EQ(2, waiting->GetChannelCount());
    EXPECT_EQ(22050, waiting->GetFrequency());
    EXPECT_EQ(3u, waiting->GetSampleCount());

    FedDownload* streamed = new FedDownload("http://example.test/tone.wav");
    AudioClip* playing = MakeClip();
    ASSERT_TRUE(playing->InitFromDownload(streamed, true, 0));
    EXPECT_FALSE(playing->IsReadyToPlay());  // no bytes yet
    // The same bytes at a progress of 0.1 are enough here, because the second argument of
    // InitFromDownload was true.
    streamed->Arrive(StereoWav(), 0.1f);
    EXPECT_TRUE(playing->IsReadyToPlay());
    EXPECT_TRUE(playing->IsStream());
    EXPECT_NE(nullptr, playing->CreateChannel());

    // Each playback while downloading takes a new sound of what has arrived by then.
    const std::vector<uint8_t> longer = AudioClip::WrapInWav(Pcm16(std::vector<int16_t>(2000, 500)), 2, 22050, 16);
    FedDownload* growing = new FedDownload("http://example.test/long.wav");
    // The header and 400 of the 4000 data bytes. At 4 bytes a frame that is 100 of the 1000
    // frames.
    growing->Arrive(std::vector<uint8_t>(longer.begin(), longer.begin() + 44 + 400), 0.1f);
    AudioClip* growingClip = MakeClip();
    ASSERT_TRUE(growingClip->InitFromDownload(growing, true, 0));
    FMOD::Channel* early = growingClip->CreateChannel();
    ASSERT_NE(nullptr, early);
    // Read before more data arrives: the count describes the clip's current sound, and the next
    // CreateChannel replaces that sound.
    unsigned int earlyFrames = growingClip->GetSampleCount();
    growing->Arrive(std::vector<uint8_t>(longer.begin() + 44 + 400, longer.end()), 1.0f);
    FMOD::Channel* late = growingClip->CreateChannel();
    ASSERT_NE(nullptr, late);
    EXPECT_EQ(100u, earlyFrames);
    EXPECT_EQ(1000u, growingClip->GetSampleCount());
    bool isPlaying = false;
    // Making the later sound ended the earlier playback, so its channel handle is no longer valid.
    // Code that keeps a channel of a downloading clip has to expect this.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, early->isPlaying(&isPlaying));
    EXPECT_EQ(FMOD_OK, late->isPlaying(&isPlaying));
    growing->Release();
    // The clips hold their downloads until they go.
    whole->Release();
    streamed->Release();
}

TEST_F(AudioClipTest, TheTypeComesFromTheURLsExtensionInLowerCase) {
    const std::pair<const char*, int> cases[] = {
        {"http://example.test/Music.OGG", 13}, {"http://example.test/a.wav", 19}, {"http://example.test/a.it", 9},
        {"http://example.test/a.xm", 20},      {"http://example.test/a.S3M", 16}, {"http://example.test/a.mod", 11},
        {"http://example.test/a.mp3", 0},      {"http://example.test/noext", 0},  {"http://example.test.org/x", 0}};
    // Upper and lower case give the same type. An mp3 address gives 0 like one without an
    // extension, and in the last case the only dots belong to the host name, so ".org/x" must not
    // be taken for an extension.
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, AudioClip::AudioTypeFromURL(c.first)) << c.first;
    }
    FedDownload* unknown = new FedDownload("http://example.test/noext");
    AudioClip* clip = MakeClip();
    ReportRecorder reports;
    EXPECT_FALSE(clip->InitFromDownload(unknown, false, 0));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Unable to determine the audio type from the URL (http://example.test/noext) . Please specify the type.",
              reports.messages()[0]);
    // A refused download is not kept, so the same clip can be initialised again below.
    EXPECT_EQ(nullptr, clip->GetDownload());
    // A type given by the caller needs no extension.
    EXPECT_TRUE(clip->InitFromDownload(unknown, false, FMOD_SOUND_TYPE_OGGVORBIS));
    EXPECT_EQ(FMOD_SOUND_TYPE_OGGVORBIS, clip->GetSoundType());
    unknown->Release();
}

TEST_F(AudioClipTest, TheFileCallbacksReadWhatArrivedAndEstimateTheWholeSize) {
    FedDownload* download = new FedDownload("http://example.test/tone.wav");
    AudioClip* clip = MakeClip();
    ASSERT_TRUE(clip->InitFromDownload(download, false, 0));
    // The open callback receives the address of the user data, the others the clip itself, hence
    // this separate variable.
    void* userData = clip;
    void* handle = nullptr;
    unsigned int size = 0;
    EXPECT_EQ(FMOD_ERR_NOTREADY, AudioClip::DownloadFileOpen("", 0, &size, &handle, &userData));

    // While the progress is still 0 the estimate is what arrived.
    download->Arrive(std::vector<uint8_t>(100, 7), 0.0f);
    ASSERT_EQ(FMOD_OK, AudioClip::DownloadFileOpen("", 0, &size, &handle, &userData));
    EXPECT_EQ(100u, size);
    EXPECT_EQ(FMOD_OK, AudioClip::DownloadFileClose(handle, clip));
    // The whole size is estimated as bytes arrived over progress: 100 / 0.25 is 400. The file was
    // closed and is opened again because the size is handed out on opening.
    download->Arrive({}, 0.25f);
    ASSERT_EQ(FMOD_OK, AudioClip::DownloadFileOpen("", 0, &size, &handle, &userData));
    EXPECT_EQ(400u, size);

    uint8_t buffer[64] = {};
    unsigned int read = 0;
    EXPECT_EQ(FMOD_OK, AudioClip::DownloadFileRead(handle, buffer, 60, &read, clip));
    EXPECT_EQ(60u, read);
    EXPECT_EQ(7, buffer[59]);
    // After the first 60 bytes 40 of the arrived 100 are left. They are delivered with the
    // end-of-file code, so a caller must look at the count as well as the result.
    EXPECT_EQ(FMOD_ERR_FILE_EOF, AudioClip::DownloadFileRead(handle, buffer, 60, &read, clip));
    EXPECT_EQ(40u, read);
    // Seeking is checked against the estimate of 400, reading against the 100 bytes that arrived.
    // Position 150 can therefore be sought but not yet read, while 401 is refused at once.
    EXPECT_EQ(FMOD_OK, AudioClip::DownloadFileSeek(handle, 150, clip));
    EXPECT_EQ(FMOD_ERR_NOTREADY, AudioClip::DownloadFileRead(handle, buffer, 10, &read, clip));
    EXPECT_EQ(FMOD_ERR_FILE_COULDNOTSEEK, AudioClip::DownloadFileSeek(handle, 401, clip));
    EXPECT_EQ(FMOD_OK, AudioClip::DownloadFileClose(handle, clip));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, AudioClip::DownloadFileClose(nullptr, clip));

    // Without a download there is no file.
    AudioClip* plain = MakeClip();
    void* plainData = plain;
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, AudioClip::DownloadFileOpen("", 0, &size, &handle, &plainData));
    download->Release();
}

TEST_F(AudioClipTest, ClipsFromDataKeepTheirSettingsAndLoad) {
    const std::vector<uint8_t> wav = StereoWav();
    AudioClip* clip = MakeClip();
    ASSERT_TRUE(clip->InitFromData(wav.data(), static_cast<int>(wav.size()), false, false,
                                   AudioClip::kDecompressOnLoad, false, FMOD_SOUND_TYPE_WAV, FMOD_SOUND_FORMAT_PCM16));
    EXPECT_FALSE(clip->Is3D());
    EXPECT_EQ(3u, clip->GetSampleCount());
    // Null data of size 0 is refused and reported through the return value.
    EXPECT_FALSE(clip->InitFromData(nullptr, 0, true, false, AudioClip::kDecompressOnLoad, false, 0, 0));
}

namespace {

// Run when the feeder's reader calls Hooks.Native, on the thread that reads. Set on the test's
// thread while a stream thread may be reading, so it is taken and set under a lock; so is the
// text the reader passes, which the test publishes in a static field (the checker sees no
// ordering in the compiled script's own loads and stores).
std::mutex gReadHookLock;

// A function-local static is built on first use, so the hook does not depend on the order in which
// globals are initialised.
std::function<void(const std::string&)>& ReadHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void SetReadHook(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(gReadHookLock);
    ReadHook() = std::move(hook);
}

// The hook is copied under the lock and called after it is released. It may block or take other
// locks, and holding this one meanwhile would stall SetReadHook on the test's thread.
void ReadHookNative(MonoString* what) {
    std::function<void(const std::string&)> hook;
    std::string action;
    {
        std::lock_guard<std::mutex> lock(gReadHookLock);
        hook = ReadHook();
        action = ConvertManagedString(what);
    }
    if (hook) hook(action);
}

// Reports from any thread: the kit's stream thread among them.
std::mutex gThreadReportsLock;
std::vector<std::string> gThreadReports;
void RecordFromAnyThread(const std::string& message, const std::string&, int) {
    std::lock_guard<std::mutex> guard(gThreadReportsLock);
    gThreadReports.push_back(message);
}

// Script-made clips whose managed object is a ClipFeeder of the test scripts.
class ScriptMadeClipTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
        manager.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*manager)->WakeAfterLoad(0);
        feeder = GameClass("ClipFeeder");
        ASSERT_NE(nullptr, feeder);
        // Starting from known values lets a test compare the number of reads directly. The
        // position starts at -1, so a reported position of 0 can be told from no report.
        SetStatic("reads", 0);
        SetStatic("lastLength", 0);
        SetStatic("lastPosition", -1);
        SetStatic("throwNext", false);
        // The internal call is registered once per process; which code it runs is changed
        // afterwards through SetReadHook.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            mono_add_internal_call("Hooks::Native", reinterpret_cast<const void*>(ReadHookNative));
        }
        SetReadHook(nullptr);
    }
    void TearDown() override {
        // The hook goes first, since a stream may still be reading until its clip is deleted. The
        // clips then go before the manager, and the managed runtime's own teardown comes last.
        SetReadHook(nullptr);
        for (AudioClip* clip : clips) DeleteObjectNow(clip);
        manager.reset();
        AudioKitTesting::ClearAll();
        ScriptSceneTest::TearDown();
    }

    AudioClip* FedClip() {
        AudioClip* clip = CreateObjectAtRuntime<AudioClip>(0);
        clips.push_back(clip);
        // The attached ClipFeeder object supplies the managed read and set-position methods; a
        // clip made without it gets silence.
        AttachScriptingObject(mono_object_new(mono_domain_get(), feeder), clip);
        return clip;
    }
    template <class T>
    void SetStatic(const char* name, T value) {
        MonoClassField* field = mono_class_get_field_from_name(feeder, name);
        // For a value type the runtime copies from the given address as many bytes as the field
        // has, so T must match the field: int for the counters, bool for throwNext.
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), feeder), field, &value);
    }
    int StaticInt(const char* name) {
        int value = 0;
        MonoClassField* field = mono_class_get_field_from_name(feeder, name);
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), feeder), field, &value);
        return value;
    }

    MonoClass* feeder = nullptr;
    std::unique_ptr<ScopedGlobalManager<AudioManager> > manager;
    std::vector<AudioClip*> clips;
};

}  // namespace

TEST_F(ScriptMadeClipTest, TheReaderFillsTheSoundAndItsExceptionLeavesTheBlockUntouched) {
    AudioClip* clip = FedClip();
    SetStatic("throwNext", true);
    ReportRecorder reports;
    // Two reader blocks of 4096 floats: the first one throws.
    ASSERT_TRUE(clip->Init("made", 8192, 1, 22050, false, false));
    ASSERT_NE(nullptr, clip->GetSound());
    EXPECT_STREQ("made", clip->GetName());
    EXPECT_TRUE(clip->IsScriptMade());
    EXPECT_FALSE(clip->IsStream());
    EXPECT_EQ(2, StaticInt("reads"));
    EXPECT_EQ(4096, StaticInt("lastLength"));
    bool logged = false;
    for (const std::string& message : reports.messages()) {
        logged = logged || message.find("the reader failed") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(8192u, clip->GetSampleCount());
    EXPECT_EQ(22050, clip->GetFrequency());
    EXPECT_EQ(5, clip->GetSoundFormat());
    std::vector<float> data(8192, 9.0f);
    clip->GetData(data.data(), 8192, 0);
    // The block whose reader threw reads as 0, the next as the 0.5 the script writes. The 9 in the
    // buffer rules out that GetData left these slots alone.
    EXPECT_FLOAT_EQ(0.0f, data[0]);
    EXPECT_FLOAT_EQ(0.0f, data[4095]);
    EXPECT_FLOAT_EQ(0.5f, data[4096]);
    EXPECT_FLOAT_EQ(0.5f, data[8191]);
}

TEST_F(ScriptMadeClipTest, AStreamedClipIsAStreamAndItsSetPositionCallbackReachesTheScript) {
    AudioClip* clip = FedClip();
    ASSERT_TRUE(clip->Init("streamed", 1000, 2, 44100, true, true));
    ASSERT_NE(nullptr, clip->GetSound());
    EXPECT_TRUE(clip->IsStream());
    EXPECT_NE(0u, clip->GetCreationMode() & FMOD_OPENUSER);
    EXPECT_NE(0u, clip->GetCreationMode() & FMOD_3D);
    ReportRecorder reports;
    std::vector<float> data(4);
    clip->GetData(data.data(), 2, 0);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Cannot get data from streamed sample", reports.messages()[0]);
    // Called directly with the clip's sound, without playing anything, to show that the callback
    // finds the clip from the sound and passes the position on.
    AudioClip::PCMSetPositionCallback(reinterpret_cast<FMOD_SOUND*>(clip->GetSound()), 0, 300, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(300, StaticInt("lastPosition"));
}

// The reader runs on the kit's stream thread, one block of 2048 stereo frames at a time.
TEST_F(ScriptMadeClipTest, AStreamedClipsReaderRunsForEachBlockPlayedAndHearsItsStartAndSeeks) {
    AudioClip* clip = FedClip();
    ASSERT_TRUE(clip->Init("streamed", 44100 * 10, 2, 44100, false, true));
    FMOD::Channel* channel = clip->CreateChannel();
    ASSERT_NE(nullptr, channel);
    channel->setPaused(false);
    FMOD::System* kit = (*manager)->GetFMODSystem();
    kit->mixBlocks(1, nullptr);
    // One block of 2048 frames in two channels is 4096 floats; the length the script sees counts
    // floats, not frames.
    EXPECT_EQ(4096, StaticInt("lastLength"));
    EXPECT_EQ(0, StaticInt("lastPosition"));
    const int early = StaticInt("reads");
    EXPECT_GT(early, 0);
    kit->mixBlocks(40, nullptr);
    const int later = StaticInt("reads");
    EXPECT_GT(later, early);
    // Ahead of what was played by a few blocks, far from the whole clip.
    EXPECT_LT(later, 44100 * 10 / 2048);
    // A seek tells the script the new position and then needs fresh data from there, so both the
    // position and the number of reads must change.
    ASSERT_EQ(FMOD_OK, channel->setPosition(300, FMOD_TIMEUNIT_PCM));
    kit->mixBlocks(1, nullptr);
    EXPECT_EQ(300, StaticInt("lastPosition"));
    EXPECT_GT(StaticInt("reads"), later);
}

TEST_F(ScriptMadeClipTest, AClipWithoutTheManagedMethodsGetsSilence) {
    // No managed object is attached. Init must still succeed, and the samples must be written as
    // 0, not left as they were.
    AudioClip* clip = CreateObjectAtRuntime<AudioClip>(0);
    clips.push_back(clip);
    ASSERT_TRUE(clip->Init("silent", 100, 1, 8000, false, false));
    std::vector<float> data(100, 9.0f);
    clip->GetData(data.data(), 100, 0);
    EXPECT_FLOAT_EQ(0.0f, data[0]);
    EXPECT_FLOAT_EQ(0.0f, data[99]);
}

TEST_F(ScriptMadeClipTest, ARestartedKitAsksTheReaderForTheSoundAgain) {
    AudioClip* clip = FedClip();
    ASSERT_TRUE(clip->Init("made", 100, 1, 8000, false, false));
    EXPECT_EQ(1, StaticInt("reads"));
    (*manager)->RestartAudioKit();
    ASSERT_NE(nullptr, clip->GetSound());
    // The sound's data went away with the old kit, so it can only come from the script again: 100
    // samples fit one call, which makes one read per kit start.
    EXPECT_EQ(2, StaticInt("reads"));
    std::vector<float> data(100, 9.0f);
    clip->GetData(data.data(), 100, 0);
    EXPECT_FLOAT_EQ(0.5f, data[99]);
}

// The kit's stream thread reads ahead every stream it has, whoever plays it: each case arms
// the reader's hook only once its channel is made, waits for the hook to have run, and
// releases its sounds at its end, so that no stream of one case reaches the next one's clip.
TEST_F(ScriptMadeClipTest, AReaderThatMakesOrReleasesSoundsIsRefusedAndNothingWaitsOnItself) {
    for (const char* what : {"create", "release"}) {
        SCOPED_TRACE(what);
        AudioClip* clip = FedClip();
        AudioClip* inner = FedClip();
        ASSERT_TRUE(clip->Init("streamed", 44100 * 10, 2, 44100, false, true));
        FMOD::Channel* channel = clip->CreateChannel();
        ASSERT_NE(nullptr, channel);
        channel->setPaused(false);
        std::mutex ranLock;
        std::condition_variable ranSignal;
        bool ran = false;
        bool inside = false;
        SetReadHook([&](const std::string& action) {
            // Taken on the reading thread before the action, while the reader is known to be
            // running.
            const bool insideReader = AudioClip::IsInsidePCMCallback();
            if (action == "create") {
                // Making a sound from inside a reader has to be refused; the checks below expect
                // no sound and a logged message.
                inner->Init("inner", 1000, 1, 8000, false, true);
            } else {
                clip->ReleaseSounds();
            }
            // Locked after the action and not around it, so the waiting thread wakes only when the
            // action has returned, and the action itself runs without this lock.
            std::lock_guard<std::mutex> guard(ranLock);
            inside = insideReader;
            ran = true;
            ranSignal.notify_all();
        });
        {
            std::lock_guard<std::mutex> guard(gThreadReportsLock);
            gThreadReports.clear();
        }
        SetLogMessageCallback(RecordFromAnyThread, true);
        MonoString* armed = NewManagedString(what);
        {
            std::lock_guard<std::mutex> lock(gReadHookLock);
            // For a reference field the runtime takes the object itself, not the address of a
            // variable, so SetStatic does not fit here. The lock is the one ReadHookNative holds
            // while it converts the text.
            mono_field_static_set_value(mono_class_vtable(mono_domain_get(), feeder),
                                        mono_class_get_field_from_name(feeder, "hookOnRead"), armed);
        }
        // Playing empties the stream's ring, and its refill calls the reader.
        (*manager)->GetFMODSystem()->mixBlocks(4, nullptr);
        {
            // Bounded only so that a reader never called fails the case instead of hanging it.
            std::unique_lock<std::mutex> guard(ranLock);
            ranSignal.wait_for(guard, std::chrono::seconds(60), [&] { return ran; });
        }
        // The hook refers to locals of this loop body, so it is cleared before they go out of
        // scope.
        SetReadHook(nullptr);
        (*manager)->Update();
        SetLogMessageCallback(nullptr);
        {
            std::lock_guard<std::mutex> guard(ranLock);
            EXPECT_TRUE(ran);
            EXPECT_TRUE(inside);
        }
        EXPECT_FALSE(AudioClip::IsInsidePCMCallback());
        if (std::string(what) == "create") {
            EXPECT_EQ(nullptr, inner->GetSound());
            bool logged = false;
            std::lock_guard<std::mutex> guard(gThreadReportsLock);
            // Searched for a part of the text, under the lock, since other threads may report
            // messages of their own.
            for (const std::string& message : gThreadReports) {
                logged = logged || message.find("cannot make its sound inside a PCM reader") != std::string::npos;
            }
            EXPECT_TRUE(logged);
        } else {
            EXPECT_EQ(nullptr, clip->GetSound());
        }
        // The case's streams leave the stream thread before the next case arms its hook.
        clip->ReleaseSounds();
        // The inner clip has no sound in either case if all went well; releasing it too keeps a
        // failed case from leaving a stream behind. The deferred list is emptied last, after both
        // clips have had the chance to add to it.
        inner->ReleaseSounds();
        AudioClip::ReleaseDeferredSounds();
    }
}
