/*
 * Plays PCM blocks through OpenAL and tells how much sound is still waiting. makeOpenALOutput
 * makes the context current before the object is built, since the AL calls here act on the current
 * context. The deque in Channel mirrors the source's own buffer queue, oldest first. queue() and
 * secondsAhead() begin by taking back played buffers, so the mirror holds what is playing or
 * waiting. Indexes must lie between 0 and the channel count given at construction, less one.
 */
#include "AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace KoraInternal {

namespace {

// One streaming source per channel; each queued block is one buffer.
class OpenALOutput : public AudioOutput {
public:
    // Takes ownership of device and context; the destructor releases both.
    OpenALOutput(ALCdevice* device, ALCcontext* context, int channels)
        : mDevice(device), mContext(context), mChannels(static_cast<size_t>(channels)) {
        for (Channel& channel : mChannels) {
            alGenSources(1, &channel.source);
        }
    }

    ~OpenALOutput() override {
        for (size_t index = 0; index < mChannels.size(); ++index) {
            stop(static_cast<int>(index));
            alDeleteSources(1, &mChannels[index].source);
        }
        // A context has to stop being current before it is destroyed, and the device closes after
        // its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        alcCloseDevice(mDevice);
    }

    const char* name() const override { return "OpenAL"; }

    void queue(int index, const PcmBlock& block) override {
        if (block.samples.empty()) {
            return;
        }
        // Played buffers must go first: starting a stopped source plays from the head of its
        // queue, so old sound would be heard again.
        Channel& channel = _reclaim(index);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // alBufferData copies the samples, so the block need not outlive this call. A channel
        // count other than 2 is taken as mono.
        alBufferData(buffer, block.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, block.samples.data(),
                     static_cast<ALsizei>(block.samples.size() * sizeof(int16_t)), block.rate);
        alSourceQueueBuffers(channel.source, 1, &buffer);
        channel.queued.push_back(Queued{buffer, block.seconds()});
        // While the channel is paused, blocks pile up silently until resume().
        if (!channel.paused && _state(channel) != AL_PLAYING) {
            // A source that ran dry has stopped; new sound starts it again.
            alSourcePlay(channel.source);
        }
    }

    void pause(int index) override {
        Channel& channel = mChannels[static_cast<size_t>(index)];
        // Kept as a flag because pausing a source that is not playing has no effect, yet queue()
        // must still hold back.
        channel.paused = true;
        alSourcePause(channel.source);
    }

    void resume(int index) override {
        Channel& channel = mChannels[static_cast<size_t>(index)];
        channel.paused = false;
        if (!channel.queued.empty()) {
            alSourcePlay(channel.source);
        }
    }

    void stop(int index) override {
        Channel& channel = mChannels[static_cast<size_t>(index)];
        alSourceStop(channel.source);
        // Buffers attached to a source cannot be deleted, so the queue is detached first.
        alSourcei(channel.source, AL_BUFFER, 0);
        for (const Queued& queued : channel.queued) {
            alDeleteBuffers(1, &queued.buffer);
        }
        channel.queued.clear();
        // Stopping also ends a pause, so the next queued block plays at once.
        channel.paused = false;
    }

    double secondsAhead(int index) override {
        Channel& channel = _reclaim(index);
        if (channel.queued.empty()) {
            return 0.0;
        }
        double ahead = 0.0;
        for (const Queued& queued : channel.queued) {
            ahead += queued.seconds;
        }
        ALfloat offset = 0.0f;
        alGetSourcef(channel.source, AL_SEC_OFFSET, &offset);
        // The offset counts from the head of the queue: two blocks of 0.5 seconds with an offset
        // of 0.2 leave 0.8. The floor keeps the result from going negative.
        return std::max(0.0, ahead - static_cast<double>(offset));
    }

private:
    struct Queued {
        ALuint buffer;
        double seconds;
    };

    struct Channel {
        ALuint source = 0;
        std::deque<Queued> queued;
        bool paused = false;
    };

    static ALint _state(const Channel& channel) {
        ALint state = AL_INITIAL;
        alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Takes back the buffers the source has played.
    Channel& _reclaim(int index) {
        Channel& channel = mChannels[static_cast<size_t>(index)];
        ALint processed = 0;
        alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint count = 0; count < processed && !channel.queued.empty(); ++count) {
            ALuint buffer = 0;
            // Unqueueing yields the oldest buffer, which is the front of the mirror, so the two
            // stay in step.
            alSourceUnqueueBuffers(channel.source, 1, &buffer);
            alDeleteBuffers(1, &buffer);
            channel.queued.pop_front();
        }
        return channel;
    }

    ALCdevice* mDevice;
    ALCcontext* mContext;
    std::vector<Channel> mChannels;
};

// Without a sound card OpenAL Soft's probe makes ALSA and OpenAL Soft print their own errors;
// the media layer says in one line that it keeps time without sound.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AudioOutput> makeOpenALOutput(int channels) {
    // The handler and the log level must be set before alcOpenDevice, which starts the probing.
    snd_lib_error_set_handler(ignoreAlsaMessage);
    // A log level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that was created but cannot be made current is destroyed before the device closes.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new OpenALOutput(device, context, channels));
}

}  // namespace KoraInternal
