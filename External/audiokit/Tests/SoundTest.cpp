/*
 * Checks what createSound makes of encoded files, damaged data, raw samples, tracker modules and a
 * reader callback. The input is built in code: SineFile has libsndfile encode a tone,
 * SquareWaveModule lays out a module byte by byte, and the rest are small arrays. Most tests then
 * ask the sound for its type, length or samples and pull some blocks from a PulledSystem to check
 * the level that is heard. Where streaming matters, the same input is tried once as a sample and
 * once as a stream.
 */
#include "KitTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A sine of 441 Hz at half scale, written by libsndfile in the given container, read back
// as bytes.
std::string SineFile(int format, int channels, int frequency, int frames) {
    std::string path = testing::TempDir() + "kit_sine_" + std::to_string(format) + ".snd";
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = frequency;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(nullptr, file) << sf_strerror(nullptr);
    // The EXPECT above only records the failure, so this return is what keeps a null handle away
    // from the write.
    if (file == nullptr) {
        return std::string();
    }
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved, and every channel after the first is inverted. A decoder
            // that summed a stereo file into one would get silence instead of a peak of 0.5.
            samples[static_cast<size_t>(i) * channels + c] =
                0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * i / frequency)) * (c == 0 ? 1.0f : -1.0f);
        }
    }
    // This call counts frames, not single samples, so the channel count is left out.
    sf_writef_float(file, samples.data(), frames);
    // Closing completes the header and writes what is still buffered, so it has to come before the
    // file is read back.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// Only the length is given. Channels, rate and sample format must come from the data itself,
// unlike raw sounds, where the caller fills them in.
FMOD::Sound* SoundFromBytes(FMOD::System* system, const std::string& bytes, FMOD_MODE extra = 0) {
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(bytes.size());
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, system->createSound(bytes.data(), FMOD_OPENMEMORY | FMOD_LOOP_OFF | extra, &info, &sound));
    return sound;
}

// The largest distance from zero on either side, or 0 for no samples.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

}  // namespace

// Decoded whole as a sample, or block by block as a stream.
TEST(AudioKitSound, WavOggAndMPEGFromMemoryDecodeWithTheirTypeAndPlay) {
    struct Case {
        int format;
        FMOD_SOUND_TYPE type;
        FMOD_SOUND_FORMAT sampleFormat;
        // True where the container stores plain PCM, so the frame count must survive exactly.
        bool exactLength;
    };
    const Case cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, FMOD_SOUND_TYPE_WAV, FMOD_SOUND_FORMAT_PCM16, true},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, FMOD_SOUND_TYPE_WAV, FMOD_SOUND_FORMAT_PCM8, true},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_FORMAT_PCM16, false},
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, FMOD_SOUND_TYPE_MPEG, FMOD_SOUND_FORMAT_PCM16, false},
    };
    for (const Case& c : cases) {
        // Mode 0 loads the sound as a sample, the other value opens it as a stream; both must
        // report the same properties.
        for (FMOD_MODE streamed : {FMOD_MODE(0), FMOD_MODE(FMOD_CREATESTREAM)}) {
            SCOPED_TRACE(streamed);
            PulledSystem kit;
            std::string bytes = SineFile(c.format, 2, 48000, 24000);
            ASSERT_FALSE(bytes.empty());
            FMOD::Sound* sound = SoundFromBytes(kit.system, bytes, streamed);
            ASSERT_NE(nullptr, sound) << c.format;
            FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
            FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
            int channels = 0;
            sound->getFormat(&type, &format, &channels, nullptr);
            EXPECT_EQ(c.type, type) << c.format;
            EXPECT_EQ(c.sampleFormat, format) << c.format;
            EXPECT_EQ(2, channels);
            float frequency = 0;
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
            EXPECT_EQ(48000.0f, frequency);
            unsigned int frames = 0;
            sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
            if (c.exactLength) {
                EXPECT_EQ(24000u, frames);
            } else {
                // Encoders pad to their frame size.
                EXPECT_GE(frames, 23000u) << c.format;
                EXPECT_LE(frames, 26000u) << c.format;
            }
            FMOD::Channel* channel = nullptr;
            ASSERT_EQ(FMOD_OK, kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
            // 40 blocks are 10240 frames, about 94 periods of the tone, so the peak is surely
            // reached. The tolerance leaves room for 8-bit steps and lossy coding.
            std::vector<float> left = kit.Left(40);
            EXPECT_NEAR(0.5f, Peak(left), 0.06f) << c.format;
        }
    }
}

TEST(AudioKitSound, DataThatNoDecoderReadsIsRefused) {
    PulledSystem kit;
    std::string bytes = SineFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 100);
    // 20 bytes hold the RIFF header and the start of the format chunk, but none of the fields that
    // describe the samples.
    std::string cut = bytes.substr(0, 20);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(cut.size());
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, kit.system->createSound(cut.data(), FMOD_OPENMEMORY, &info, &sound));
    // A refused sound must also leave the caller's pointer null.
    EXPECT_EQ(nullptr, sound);
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, kit.system->createSound("/nonexistent/kit.wav", FMOD_DEFAULT, nullptr, &sound));
}

// libsndfile keeps the Vorbis state of a stream whose headers it gives up on; the leak
// checker at exit sees it if such a stream reaches libsndfile.
TEST(AudioKitSound, OggVorbisWithoutAllItsHeadersIsRefusedAsSampleAndStream) {
    const std::string whole = SineFile(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 4000);
    // The search starts at 4 to skip the mark of the first page, which stands at 0, so it finds
    // where the second page begins.
    const size_t secondPage = whole.find("OggS", 4);
    ASSERT_NE(std::string::npos, secondPage);
    std::string otherSerial = whole;
    // XOR with a non-zero mask always changes the byte, whatever serial number the encoder chose.
    otherSerial[secondPage + 14] ^= 0x5a;  // the serial number of the header page after the first
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The second case keeps 40 bytes of the page: its fixed header of 27 bytes is whole, but the
    // content that follows is cut.
    const Case cases[] = {
        {"identification page only", whole.substr(0, secondPage)},
        {"header page cut short", whole.substr(0, secondPage + 40)},
        {"header page of another stream", otherSerial},
    };
    for (const Case& c : cases) {
        for (FMOD_MODE streamed : {FMOD_MODE(0), FMOD_MODE(FMOD_CREATESTREAM)}) {
            PulledSystem kit;
            FMOD_CREATESOUNDEXINFO info = {};
            info.cbsize = sizeof(info);
            info.length = static_cast<unsigned int>(c.bytes.size());
            FMOD::Sound* sound = nullptr;
            EXPECT_EQ(FMOD_ERR_FORMAT, kit.system->createSound(c.bytes.data(), FMOD_OPENMEMORY | streamed, &info, &sound))
                << c.name << " " << streamed;
            EXPECT_EQ(nullptr, sound) << c.name;
        }
    }
}

TEST(AudioKitSound, LockShowsTheSamplesInTheirFormatWrapsAtTheEndAndUnlockWritesBack) {
    PulledSystem kit;
    // Four stereo frames of two 16-bit samples, 16 bytes in all.
    const int16_t pcm[8] = {100, -100, 200, -200, 300, -300, 400, -400};
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = sizeof(pcm);
    info.numchannels = 2;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createSound(reinterpret_cast<const char*>(pcm), FMOD_OPENMEMORY | FMOD_OPENRAW,
                                               &info, &sound));
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    // A range that ends exactly at the end of the sound does not wrap, so the second part is null
    // and empty.
    ASSERT_EQ(FMOD_OK, sound->lock(0, 16, &first, &second, &firstLength, &secondLength));
    EXPECT_EQ(16u, firstLength);
    EXPECT_EQ(0u, secondLength);
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ(0, std::memcmp(first, pcm, 16));
    sound->unlock(first, second, firstLength, secondLength);

    // 8 bytes from offset 12 run past the end at 16. The first part is bytes 12 to 15, starting
    // with the sample 400, and the second is bytes 0 to 3, starting with 100.
    ASSERT_EQ(FMOD_OK, sound->lock(12, 8, &first, &second, &firstLength, &secondLength));
    EXPECT_EQ(4u, firstLength);
    EXPECT_EQ(4u, secondLength);
    const int16_t* tail = static_cast<const int16_t*>(first);
    const int16_t* head = static_cast<const int16_t*>(second);
    EXPECT_EQ(400, tail[0]);
    EXPECT_EQ(100, head[0]);
    // Written through the wrapped part, this replaces the -100 at sample index 1.
    static_cast<int16_t*>(second)[1] = 12345;
    sound->unlock(first, second, firstLength, secondLength);
    // Locking again from the start shows whether unlock stored the change.
    ASSERT_EQ(FMOD_OK, sound->lock(0, 4, &first, &second, &firstLength, &secondLength));
    EXPECT_EQ(12345, static_cast<const int16_t*>(first)[1]);
    sound->unlock(first, second, firstLength, secondLength);
    // Offset 16 is the length itself, so no byte is left to start from.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, sound->lock(16, 4, &first, &second, &firstLength, &secondLength));
}

namespace {

// Module files store 16-bit numbers high byte first: 428 becomes the bytes 1 and 172. The string
// must already reach to at + 1, since nothing is appended.
void PutBigEndian16(std::string& bytes, size_t at, unsigned int value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// A four-channel module: one looping square-wave sample struck on the first row.
std::string SquareWaveModule() {
    // 1084 bytes of header, one pattern of 64 rows by 4 channels by 4 bytes, and 64 bytes of
    // sample data. Everything not set below stays zero, which leaves the other samples and cells
    // empty.
    std::string bytes(1084 + 1024 + 64, '\0');
    // The first sample's record follows the 20-byte title.
    const size_t sample = 20;
    // Sample lengths are counted in 16-bit words, so 32 stands for the 64 bytes of data at the
    // end.
    PutBigEndian16(bytes, sample + 22, 32);
    bytes[sample + 25] = 64;
    PutBigEndian16(bytes, sample + 26, 0);
    // With a loop start of 0 and a loop length of 32 words, the whole sample repeats and the note
    // keeps sounding.
    PutBigEndian16(bytes, sample + 28, 32);
    // The song is one pattern long.
    bytes[950] = 1;
    bytes[951] = 127;
    // This mark tells a loader that the module has four channels and 31 sample records, which
    // fixes where the pattern starts.
    bytes.replace(1080, 4, "M.K.");
    const unsigned int period = 428;
    // The first cell packs the period's upper bits into its first byte and the lower eight into
    // the second. The sample number 1 goes into the upper half of the third byte.
    bytes[1084] = static_cast<char>(period >> 8);
    bytes[1085] = static_cast<char>(period & 0xFF);
    bytes[1086] = static_cast<char>(1 << 4);
    for (size_t i = 0; i < 64; ++i) {
        // Eight bytes high and eight low make one wave, so the 64 bytes hold four whole waves and
        // loop without a jump.
        bytes[1084 + 1024 + i] = static_cast<char>((i / 8) % 2 == 0 ? 100 : -100);
    }
    return bytes;
}

}  // namespace

TEST(AudioKitSound, TrackerModulesRenderToStereoWithTheirType) {
    for (FMOD_MODE streamed : {FMOD_MODE(0), FMOD_MODE(FMOD_CREATESTREAM)}) {
        SCOPED_TRACE(streamed);
        PulledSystem kit;
        FMOD::Sound* sound = SoundFromBytes(kit.system, SquareWaveModule(), streamed);
        ASSERT_NE(nullptr, sound);
        FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        int channels = 0;
        sound->getFormat(&type, nullptr, &channels, nullptr);
        EXPECT_EQ(FMOD_SOUND_TYPE_MOD, type);
        EXPECT_EQ(2, channels);
        // At 125 beats per minute a tick lasts 2.5 / 125 s, or 20 ms, so 64 rows of 6 ticks come
        // to 7680 ms.
        unsigned int milliseconds = 0;
        sound->getLength(&milliseconds, FMOD_TIMEUNIT_MS);
        // 64 rows of 6 ticks at 125 beats per minute.
        EXPECT_NEAR(7680.0, milliseconds, 100.0);
        FMOD::Channel* channel = nullptr;
        kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        EXPECT_GT(Peak(kit.Left(20)), 0.05f);
        // Sought to the middle, the music plays on from there.
        ASSERT_EQ(FMOD_OK, channel->setPosition(48000 * 4, FMOD_TIMEUNIT_PCM));
        // The only note is struck on the first row, so sound at this point means that the looping
        // sample is still held after the seek.
        EXPECT_GT(Peak(kit.Left(20)), 0.05f);
    }
}

namespace {

// Has no lock: the test looks at it only after createSound has returned, when the whole sound is
// expected to have been read.
struct ReaderLog {
    unsigned int largest = 0;
    unsigned int total = 0;
};

FMOD_RESULT FillWithQuarter(FMOD_SOUND* sound, void* data, unsigned int bytes) {
    void* userData = nullptr;
    reinterpret_cast<FMOD::Sound*>(sound)->getUserData(&userData);
    ReaderLog* log = static_cast<ReaderLog*>(userData);
    log->largest = std::max(log->largest, bytes);
    log->total += bytes;
    float* samples = static_cast<float*>(data);
    // Bytes to floats: a request of 16384 bytes fills 4096 samples.
    for (unsigned int i = 0; i < bytes / 4; ++i) {
        samples[i] = 0.25f;
    }
    return FMOD_OK;
}

}  // namespace

TEST(AudioKitSound, AUserSoundsReaderIsAskedForAtMost16384BytesAtATime) {
    PulledSystem kit;
    ReaderLog log;
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.numchannels = 2;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    // 384000 bytes, which is 23 requests of 16384 and a last one of 7168.
    info.length = 48000 * 2 * 4;
    info.pcmreadcallback = FillWithQuarter;
    info.userdata = &log;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, kit.system->createSound(nullptr, FMOD_OPENUSER | FMOD_LOOP_OFF, &info, &sound));
    EXPECT_EQ(16384u, log.largest);
    // Together with the largest request, the total shows that the sound was read in pieces, with
    // no byte left out or asked for twice.
    EXPECT_EQ(info.length, log.total);
    unsigned int frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(48000u, frames);
    FMOD::Channel* channel = nullptr;
    kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    EXPECT_FLOAT_EQ(0.25f, kit.Left(1)[5]);
}

TEST(AudioKitSound, RawPCMOfEveryFormatDecodesToTheSameLevel) {
    PulledSystem kit;
    // Each array is one little-endian sample at half of full scale: 64 of 128, 0x4000 of 0x8000,
    // and so on, so all four must decode to 0.5.
    const unsigned char pcm8[] = {64};
    const unsigned char pcm16[] = {0x00, 0x40};
    const unsigned char pcm24[] = {0x00, 0x00, 0x40};
    const unsigned char pcm32[] = {0x00, 0x00, 0x00, 0x40};
    struct Case {
        FMOD_SOUND_FORMAT format;
        const unsigned char* data;
        unsigned int bytes;
    };
    const Case cases[] = {{FMOD_SOUND_FORMAT_PCM8, pcm8, 1},
                          {FMOD_SOUND_FORMAT_PCM16, pcm16, 2},
                          {FMOD_SOUND_FORMAT_PCM24, pcm24, 3},
                          {FMOD_SOUND_FORMAT_PCM32, pcm32, 4}};
    for (const Case& c : cases) {
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        // The sound is a single frame long. It fills the pulled block only by looping, so index
        // 100 is heard only if a one-frame loop works.
        info.length = c.bytes;
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = c.format;
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(FMOD_OK, kit.system->createSound(reinterpret_cast<const char*>(c.data),
                                                   FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound));
        sound->setMode(FMOD_LOOP_NORMAL);
        FMOD::Channel* channel = nullptr;
        kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        EXPECT_FLOAT_EQ(0.5f, kit.Left(1)[100]) << c.format;
        sound->release();
    }
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    FMOD::Sound* sound = nullptr;
    // Without FMOD_OPENRAW the format would have to be found in the data, and info gives neither a
    // length nor a format.
    EXPECT_EQ(FMOD_ERR_FORMAT, kit.system->createSound(reinterpret_cast<const char*>(pcm8), FMOD_OPENMEMORY, &info,
                                                       &sound));
}
