#include "AudioOutput.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace KoraInternal {

namespace {

class ClockOutput : public AudioOutput {
public:
    explicit ClockOutput(int channels) : mChannels(static_cast<size_t>(channels)) {}

    const char* name() const override { return "clock"; }

    void queue(int channel, const PcmBlock& block) override { _advance(channel).ahead += block.seconds(); }

    void pause(int channel) override { _advance(channel).paused = true; }

    void resume(int channel) override { _advance(channel).paused = false; }

    void stop(int channel) override { mChannels[static_cast<size_t>(channel)] = Queue(); }

    double secondsAhead(int channel) override { return _advance(channel).ahead; }

private:
    typedef std::chrono::steady_clock Clock;

    struct Queue {
        double ahead = 0.0;
        bool paused = false;
        Clock::time_point mark = Clock::now();
    };

    // Plays what the time since the last look has played.
    Queue& _advance(int channel) {
        Queue& queue = mChannels[static_cast<size_t>(channel)];
        Clock::time_point now = Clock::now();
        if (!queue.paused) {
            double elapsed = std::chrono::duration<double>(now - queue.mark).count();
            queue.ahead = std::max(0.0, queue.ahead - elapsed);
        }
        queue.mark = now;
        return queue;
    }

    std::vector<Queue> mChannels;
};

}  // namespace

std::unique_ptr<AudioOutput> makeClockOutput(int channels) {
    return std::unique_ptr<AudioOutput>(new ClockOutput(channels));
}

}  // namespace KoraInternal
