#include "AudioOutput.h"
#include "StandIn.h"

#include <algorithm>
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
    struct Queue {
        double ahead = 0.0;
        bool paused = false;
        int64_t mark = clockMicroseconds();
    };

    // Plays what the time since the last look has played; by the stand-in's clock, so that
    // under the virtual clock sound lasts as many frames on every machine.
    Queue& _advance(int channel) {
        Queue& queue = mChannels[static_cast<size_t>(channel)];
        int64_t now = clockMicroseconds();
        if (!queue.paused) {
            // A wall clock set back plays nothing rather than refilling the queue.
            double elapsed = static_cast<double>(std::max<int64_t>(0, now - queue.mark)) / 1000000.0;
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
