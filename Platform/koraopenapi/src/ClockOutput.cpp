#include "AudioOutput.h"
#include "StandIn.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace KoraInternal {

namespace {

// The recording's format: what the channels play, mixed, as a device would hear it.
const int kRecordRate = 44100;

class ClockOutput : public AudioOutput {
public:
    explicit ClockOutput(int channels) : mChannels(static_cast<size_t>(channels)) {
        const char* path = std::getenv("KORA_AUDIO_FILE");
        if (path && *path) {
            _openRecording(path);
        }
    }

    ~ClockOutput() override {
        if (mRecording) {
            _mixUntil(clockMicroseconds());
            sf_close(mRecording);
        }
    }

    const char* name() const override { return "clock"; }

    void queue(int channel, const PcmBlock& block) override {
        Queue& queue = _advance(channel);
        queue.ahead += block.seconds();
        if (mRecording) {
            _appendSamples(queue, block);
        }
    }

    void pause(int channel) override { _advance(channel).paused = true; }

    void resume(int channel) override { _advance(channel).paused = false; }

    void stop(int channel) override {
        _advance(channel);
        mChannels[static_cast<size_t>(channel)] = Queue();
    }

    double secondsAhead(int channel) override { return _advance(channel).ahead; }

private:
    struct Queue {
        double ahead = 0.0;
        bool paused = false;
        int64_t mark = clockMicroseconds();
        // Stereo frames at the recording's rate, not yet mixed into it.
        std::deque<int16_t> samples;
    };

    void _openRecording(const std::string& path) {
        SF_INFO info = {};
        info.samplerate = kRecordRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        mRecording = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!mRecording) {
            reportError("KORA_AUDIO_FILE=%s cannot be written (%s); nothing is recorded", path.c_str(),
                        sf_strerror(nullptr));
            return;
        }
        // A run that ends without closing the file still leaves a whole one.
        sf_command(mRecording, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
        mMixMark = clockMicroseconds();
    }

    // Nearest-sample conversion to stereo at the recording's rate: enough to hear whether and
    // when something played.
    static void _appendSamples(Queue& queue, const PcmBlock& block) {
        const size_t frames = block.frames();
        if (frames == 0 || block.rate <= 0) {
            return;
        }
        const size_t out = static_cast<size_t>(static_cast<double>(frames) * kRecordRate / block.rate);
        const size_t stride = static_cast<size_t>(block.channels);
        for (size_t i = 0; i < out; ++i) {
            const size_t source = std::min(frames - 1, i * static_cast<size_t>(block.rate) / kRecordRate);
            const int16_t left = block.samples[source * stride];
            const int16_t right = block.channels > 1 ? block.samples[source * stride + 1] : left;
            queue.samples.push_back(left);
            queue.samples.push_back(right);
        }
    }

    // Writes the mix of the time since the last mix, by the stand-in's clock.
    void _mixUntil(int64_t now) {
        if (!mRecording || now <= mMixMark) {
            return;
        }
        const int64_t frames = (now - mMixMark) * kRecordRate / 1000000;
        if (frames <= 0) {
            return;
        }
        mMixMark += frames * 1000000 / kRecordRate;
        std::vector<int> mix(static_cast<size_t>(frames) * 2, 0);
        for (Queue& queue : mChannels) {
            if (queue.paused) {
                continue;
            }
            const size_t taken = std::min(mix.size(), queue.samples.size());
            for (size_t i = 0; i < taken; ++i) {
                mix[i] += queue.samples[i];
            }
            queue.samples.erase(queue.samples.begin(), queue.samples.begin() + static_cast<long>(taken));
        }
        std::vector<short> out(mix.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            out[i] = static_cast<short>(std::clamp(mix[i], -32768, 32767));
        }
        sf_write_short(mRecording, out.data(), static_cast<sf_count_t>(out.size()));
    }

    // Plays what the time since the last look has played; by the stand-in's clock, so that
    // under the virtual clock sound lasts as many frames on every machine.
    Queue& _advance(int channel) {
        int64_t now = clockMicroseconds();
        _mixUntil(now);
        Queue& queue = mChannels[static_cast<size_t>(channel)];
        if (!queue.paused) {
            // A wall clock set back plays nothing rather than refilling the queue.
            double elapsed = static_cast<double>(std::max<int64_t>(0, now - queue.mark)) / 1000000.0;
            queue.ahead = std::max(0.0, queue.ahead - elapsed);
        }
        queue.mark = now;
        return queue;
    }

    std::vector<Queue> mChannels;
    SNDFILE* mRecording = nullptr;
    int64_t mMixMark = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> makeClockOutput(int channels) {
    return std::unique_ptr<AudioOutput>(new ClockOutput(channels));
}

}  // namespace KoraInternal
