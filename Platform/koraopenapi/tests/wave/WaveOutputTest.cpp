#include "koraopenapi/koraopenapi.h"

#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// OpenAL Soft reads its settings once per process, so this program is the only one that
// sends the stand-in's sound to a wave file.

namespace {

bool gEnded = false;

void onMedia(KORA_CHANNEL channel, KORA_CB_MSG message) {
    if (message == KORA_MEDIA_EVENT_END) {
        gEnded = true;
        KORA_MEDIA_Stop(channel);
    }
}

struct Heard {
    double rms = 0.0;
    double loudSeconds = 0.0;
    double frequency = 0.0;
};

// The first channel of a WAV file: how loud it is, and the pitch of its loud part.
Heard listen(const std::string& path) {
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Heard heard;
    if (!file) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return heard;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t frames = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    long first = -1;
    long last = -1;
    for (long frame = 0; frame < frames; ++frame) {
        float sample = samples[static_cast<size_t>(frame * info.channels)];
        if (std::fabs(sample) > 0.01f) {
            first = first < 0 ? frame : first;
            last = frame;
        }
    }
    if (first < 0) {
        return heard;
    }
    // Over the loud part only: the silence around it lasts as long as the run took.
    double sum = 0.0;
    int crossings = 0;
    for (long frame = first; frame <= last; ++frame) {
        float now = samples[static_cast<size_t>(frame * info.channels)];
        sum += now * now;
        if (frame > first) {
            float before = samples[static_cast<size_t>((frame - 1) * info.channels)];
            crossings += (before < 0.0f) != (now < 0.0f) ? 1 : 0;
        }
    }
    heard.rms = std::sqrt(sum / static_cast<double>(last - first + 1));
    heard.loudSeconds = static_cast<double>(last - first) / info.samplerate;
    heard.frequency = heard.loudSeconds > 0.0 ? crossings / 2.0 / heard.loudSeconds : 0.0;
    return heard;
}

}  // namespace

TEST(WaveOutput, APlayedSoundReachesTheOutputFile) {
    TestSupport::TempDir dir;
    std::string output = dir.file("output.wav");
    std::string settings = dir.write("alsoft.conf", "[wave]\nfile = " + output + "\n");
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", settings.c_str(), 1);

    KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
    ASSERT_EQ(KORA_MEDIA_Initialize(onMedia, &options), KORA_OK);
    ASSERT_STREQ(KORA_STANDIN_MediaOutput(), "OpenAL");
    const std::string tone = TestSupport::toneWavOfSeconds(0.3, 22050, 440.0);
    ASSERT_EQ(KORA_MEDIA_PlayBuffer(1, reinterpret_cast<const unsigned char*>(tone.data()),
                                    static_cast<unsigned int>(tone.size())),
              KORA_OK);
    // The tone is queued whole at once (it is shorter than what the channels decode ahead),
    // so however late these updates come, the device plays it without a gap.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gEnded && std::chrono::steady_clock::now() < deadline) {
        KORA_STANDIN_UpdateMedia();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gEnded);
    // The end is raised once the device has mixed the last buffer; closing the device joins
    // its writer, so everything mixed is in the file.
    ASSERT_EQ(KORA_MEDIA_Finalize(), KORA_OK);

    Heard heard = listen(output);
    EXPECT_GT(heard.rms, 0.02);
    EXPECT_NEAR(heard.loudSeconds, 0.3, 0.05);
    EXPECT_NEAR(heard.frequency, 440.0, 20.0);
}
