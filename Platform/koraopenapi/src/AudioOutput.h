#pragma once

#include "SoundDecoder.h"

#include <memory>

namespace KoraInternal {

// Where the media channels' decoded sound goes: one queue of sound per channel, played in
// order. The output keeps time, so that the channels know when their sound has been heard.
class AudioOutput {
public:
    virtual ~AudioOutput() {}
    virtual const char* name() const = 0;
    // Appends sound to the channel's queue; a channel that is not paused plays it at once.
    virtual void queue(int channel, const PcmBlock& block) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // Drops the channel's queue; the channel is not paused afterwards.
    virtual void stop(int channel) = 0;
    // Seconds of the channel's queue that have not been played yet.
    virtual double secondsAhead(int channel) = 0;
};

// OpenAL Soft's default device (ALSOFT_DRIVERS chooses it); null when there is none.
std::unique_ptr<AudioOutput> makeOpenALOutput(int channels);
// No device, or the virtual clock: the queues drain with the stand-in's clock, as a device
// would play them.
std::unique_ptr<AudioOutput> makeClockOutput(int channels);

}  // namespace KoraInternal
