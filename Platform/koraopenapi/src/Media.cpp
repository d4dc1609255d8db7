#include "koraopenapi/KoraMedia.h"
#include "koraopenapi/KoraStandIn.h"
#include "AudioOutput.h"
#include "SoundDecoder.h"
#include "SoundFileJoiner.h"
#include "StandIn.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// The media channels: what they are handed is decoded with libsndfile and played through
// OpenAL Soft, or, without an audio device, only timed. Events are raised by
// KORA_STANDIN_UpdateMedia on the loop thread (see KoraMedia.h for their meaning).

using namespace KoraInternal;

namespace {

// Sound decoded ahead of what a channel plays.
const double kSecondsDecodedAhead = 1.0;
// A chunk-fed channel asks for data while it holds less than this.
const double kLowWaterSeconds = 0.2;
// Asks for data that one update may make of one channel.
const int kMostAsksPerUpdate = 64;
const size_t kFramesPerBlock = 4096;

struct Channel {
    enum Mode { Idle, Buffers, File };

    Mode mode = Idle;
    bool paused = false;
    // Changes whenever the channel is stopped or started afresh, so that an update can tell
    // that a callback has done either.
    unsigned long session = 0;
    SoundFileJoiner joiner;
    std::deque<std::unique_ptr<SoundDecoder> > decoders;
    bool startDue = false;
    bool started = false;
    bool breakDue = false;
    bool askedForData = false;
    bool endRaised = false;
};

struct Media {
    bool initialized = false;
    KORA_MEDIA_CALLBACK_T callback = nullptr;
    std::unique_ptr<AudioOutput> output;
    Channel channels[KORA_MEDIA_CHANNEL_COUNT];
    // The channel whose event 1 or 3 is being delivered: data it is handed now continues it.
    int answering = -1;
    // Decoded sound on its way to the output, kept so that playing allocates no samples.
    PcmBlock block;
};

Media& media() {
    static Media instance;
    return instance;
}

bool validChannel(KORA_CHANNEL channel) {
    if (channel < 0 || channel >= KORA_MEDIA_CHANNEL_COUNT) {
        reportError("media channel %d does not exist", channel);
        return false;
    }
    return true;
}

bool ready(const char* function) {
    if (!media().initialized) {
        reportError("%s before KORA_MEDIA_Initialize", function);
        return false;
    }
    return true;
}

void resetChannel(KORA_CHANNEL index) {
    Channel& channel = media().channels[index];
    unsigned long session = channel.session + 1;
    channel = Channel();
    channel.session = session;
    if (media().output) {
        media().output->stop(index);
    }
}

// Decoders for the files the joiner completed; the files libsndfile cannot read are
// reported and counted in `failures`.
void addDecoders(KORA_CHANNEL index, std::vector<std::vector<unsigned char> >& files,
                 std::deque<std::unique_ptr<SoundDecoder> >& decoders, int& failures) {
    for (std::vector<unsigned char>& file : files) {
        std::string error;
        size_t length = file.size();
        std::unique_ptr<SoundDecoder> decoder = SoundDecoder::fromMemory(std::move(file), error);
        if (!decoder) {
            reportError("channel %d: %zu bytes of sound cannot be decoded: %s", index, length, error.c_str());
            ++failures;
            continue;
        }
        decoders.push_back(std::move(decoder));
    }
}

void reportProblems(KORA_CHANNEL index, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        reportError("channel %d: %s", index, problem.c_str());
    }
}

double secondsAhead(KORA_CHANNEL index) {
    Channel& channel = media().channels[index];
    double ahead = media().output->secondsAhead(index);
    for (const auto& decoder : channel.decoders) {
        ahead += decoder->secondsLeft();
    }
    return ahead;
}

// Decodes into the output until it holds enough of the channel's sound.
void topUp(KORA_CHANNEL index) {
    Channel& channel = media().channels[index];
    AudioOutput& output = *media().output;
    PcmBlock& block = media().block;
    while (!channel.decoders.empty() && output.secondsAhead(index) < kSecondsDecodedAhead) {
        SoundDecoder& decoder = *channel.decoders.front();
        if (decoder.read(kFramesPerBlock, block) == 0) {
            if (decoder.brokeOff()) {
                reportError("channel %d: the sound broke off before its end", index);
                channel.breakDue = true;
            }
            channel.decoders.pop_front();
            continue;
        }
        output.queue(index, block);
        if (!channel.started) {
            channel.started = true;
            channel.startDue = true;
        }
    }
}

void deliver(KORA_CHANNEL index, KORA_CB_MSG message) {
    Media& state = media();
    if (!state.callback) {
        return;
    }
    int previous = state.answering;
    if (message == KORA_MEDIA_EVENT_END || message == KORA_MEDIA_EVENT_NEED_DATA) {
        state.answering = index;
    }
    state.callback(index, message);
    state.answering = previous;
}

// Raises the start and break events that decoding made due; false when a callback
// stopped or restarted the channel (or finalised the API) meanwhile.
bool raiseDueEvents(KORA_CHANNEL index, unsigned long session) {
    Channel& channel = media().channels[index];
    auto unchanged = [&]() { return media().initialized && channel.session == session; };
    if (channel.startDue) {
        channel.startDue = false;
        deliver(index, KORA_MEDIA_EVENT_START);
        if (!unchanged()) {
            return false;
        }
    }
    if (channel.breakDue) {
        channel.breakDue = false;
        deliver(index, KORA_MEDIA_EVENT_ERROR);
        if (!unchanged()) {
            return false;
        }
    }
    return true;
}

void finishPartialFile(KORA_CHANNEL index) {
    Channel& channel = media().channels[index];
    std::vector<std::vector<unsigned char> > files(1, channel.joiner.takePartialFile());
    reportError("channel %d: a sound file ended %zu bytes in, before its header's end", index, files[0].size());
    int failures = 0;
    addDecoders(index, files, channel.decoders, failures);
    channel.breakDue = channel.breakDue || failures > 0;
}

bool wantsData(KORA_CHANNEL index) {
    const Channel& channel = media().channels[index];
    if (channel.mode != Channel::Buffers || channel.paused || channel.askedForData) {
        return false;
    }
    return channel.joiner.holdsPartialFile() || secondsAhead(index) < kLowWaterSeconds;
}

bool drained(KORA_CHANNEL index) {
    const Channel& channel = media().channels[index];
    return !channel.paused && !channel.joiner.holdsPartialFile() && channel.decoders.empty() &&
           media().output->secondsAhead(index) <= 0.0;
}

void updateChannel(KORA_CHANNEL index) {
    Channel& channel = media().channels[index];
    if (channel.mode == Channel::Idle) {
        return;
    }
    unsigned long session = channel.session;
    // Asked for the rest of a file and given nothing: it plays as far as it came.
    if (channel.askedForData && channel.joiner.holdsPartialFile()) {
        finishPartialFile(index);
    }
    topUp(index);
    if (!raiseDueEvents(index, session)) {
        return;
    }
    for (int asks = 0; asks < kMostAsksPerUpdate && wantsData(index); ++asks) {
        channel.askedForData = true;
        deliver(index, KORA_MEDIA_EVENT_NEED_DATA);
        if (!media().initialized || channel.session != session) {
            return;
        }
        topUp(index);
        if (!raiseDueEvents(index, session)) {
            return;
        }
    }
    if (!channel.endRaised && drained(index)) {
        channel.endRaised = true;
        deliver(index, KORA_MEDIA_EVENT_END);
    }
}

// Records a call on one channel; true when it ends here with `status` (forced by a test,
// or refused for a channel that does not exist or an API that is not up).
bool endsEarly(const char* function, KORA_CHANNEL channel, int& status) {
    if (journalCall(function, formatText("%d", channel), status)) {
        return true;
    }
    status = (validChannel(channel) && ready(function)) ? KORA_OK : KORA_ERROR;
    return status != KORA_OK;
}

// Data handed outside an answer to the channel's own event starts it afresh. It is
// checked before the channel is touched: data that cannot be played is refused.
int startBuffers(KORA_CHANNEL index, const unsigned char* data, unsigned int length) {
    SoundFileJoiner joiner;
    std::vector<std::vector<unsigned char> > files;
    std::vector<std::string> problems;
    joiner.append(data, length, files, problems);
    reportProblems(index, problems);
    std::deque<std::unique_ptr<SoundDecoder> > decoders;
    int failures = 0;
    addDecoders(index, files, decoders, failures);
    if (failures > 0) {
        return KORA_ERROR;
    }
    resetChannel(index);
    Channel& channel = media().channels[index];
    channel.mode = Channel::Buffers;
    channel.joiner = std::move(joiner);
    channel.decoders = std::move(decoders);
    topUp(index);
    return KORA_OK;
}

void continueBuffers(KORA_CHANNEL index, const unsigned char* data, unsigned int length) {
    Channel& channel = media().channels[index];
    std::vector<std::vector<unsigned char> > files;
    std::vector<std::string> problems;
    channel.joiner.append(data, length, files, problems);
    reportProblems(index, problems);
    int failures = 0;
    addDecoders(index, files, channel.decoders, failures);
    channel.breakDue = channel.breakDue || failures > 0;
    channel.askedForData = false;
    channel.endRaised = false;
}

}  // namespace

int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, KORA_MEDIA_OPTION_T* options) {
    int status = KORA_OK;
    std::string arguments = options ? formatText("callback, %d, %d, %d, %d", options->values[0], options->values[1],
                                                 options->values[2], options->values[3])
                                    : std::string("callback, null");
    if (journalCall("KORA_MEDIA_Initialize", arguments, status)) {
        return status;
    }
    Media& state = media();
    if (!callback || state.initialized) {
        reportError(callback ? "KORA_MEDIA_Initialize called twice" : "KORA_MEDIA_Initialize without a callback");
        return KORA_ERROR;
    }
    // A device plays by the wall clock, which the virtual clock does not follow.
    if (KORA_STANDIN_IsVirtualClock()) {
        state.output = makeClockOutput(KORA_MEDIA_CHANNEL_COUNT);
    } else {
        state.output = makeOpenALOutput(KORA_MEDIA_CHANNEL_COUNT);
    }
    if (!state.output) {
        reportError("no audio device: the media channels keep time without sound");
        state.output = makeClockOutput(KORA_MEDIA_CHANNEL_COUNT);
    }
    for (KORA_CHANNEL index = 0; index < KORA_MEDIA_CHANNEL_COUNT; ++index) {
        resetChannel(index);
    }
    state.callback = callback;
    state.answering = -1;
    state.initialized = true;
    return KORA_OK;
}

int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, int* value) {
    int status = KORA_MEDIA_Initialize(callback, static_cast<KORA_MEDIA_OPTION_T*>(nullptr));
    if (status == KORA_OK && value) {
        *value = 0;
    }
    return status;
}

int KORA_MEDIA_Finalize(void) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_Finalize", "", status)) {
        return status;
    }
    if (!ready("KORA_MEDIA_Finalize")) {
        return KORA_ERROR;
    }
    Media& state = media();
    for (KORA_CHANNEL index = 0; index < KORA_MEDIA_CHANNEL_COUNT; ++index) {
        resetChannel(index);
    }
    // Closing the device finishes what it wrote (the wave-file output's header).
    state.output.reset();
    state.callback = nullptr;
    state.initialized = false;
    return KORA_OK;
}

int KORA_MEDIA_PlayBuffer(KORA_CHANNEL channel, const unsigned char* data, unsigned int length) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_PlayBuffer", formatText("%d, %u", channel, length), status)) {
        return status;
    }
    if (!validChannel(channel) || !ready("KORA_MEDIA_PlayBuffer")) {
        return KORA_ERROR;
    }
    if (!data || length == 0) {
        reportError("channel %d: no sound data to play", channel);
        return KORA_ERROR;
    }
    if (media().answering == channel && media().channels[channel].mode == Channel::Buffers) {
        continueBuffers(channel, data, length);
        return KORA_OK;
    }
    return startBuffers(channel, data, length);
}

int KORA_MEDIA_PlayFile(KORA_CHANNEL channel, const char* path, int option) {
    int status = KORA_OK;
    if (journalCall("KORA_MEDIA_PlayFile", formatText("%d, %s, %d", channel, path ? path : "null", option), status)) {
        return status;
    }
    if (!validChannel(channel) || !ready("KORA_MEDIA_PlayFile")) {
        return KORA_ERROR;
    }
    if (!path) {
        reportError("channel %d: no file to play", channel);
        return KORA_ERROR;
    }
    std::string error;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::fromFile(path, error);
    if (!decoder) {
        reportError("channel %d: %s cannot be played: %s", channel, path, error.c_str());
        return KORA_ERROR;
    }
    resetChannel(channel);
    Channel& state = media().channels[channel];
    state.mode = Channel::File;
    state.decoders.push_back(std::move(decoder));
    topUp(channel);
    return KORA_OK;
}

int KORA_MEDIA_Pause(KORA_CHANNEL channel) {
    int status = KORA_OK;
    if (endsEarly("KORA_MEDIA_Pause", channel, status)) {
        return status;
    }
    Channel& state = media().channels[channel];
    if (state.mode == Channel::Idle) {
        return KORA_ERROR;
    }
    state.paused = true;
    media().output->pause(channel);
    return KORA_OK;
}

int KORA_MEDIA_Resume(KORA_CHANNEL channel) {
    int status = KORA_OK;
    if (endsEarly("KORA_MEDIA_Resume", channel, status)) {
        return status;
    }
    Channel& state = media().channels[channel];
    if (state.mode == Channel::Idle) {
        return KORA_ERROR;
    }
    state.paused = false;
    media().output->resume(channel);
    return KORA_OK;
}

int KORA_MEDIA_Stop(KORA_CHANNEL channel) {
    int status = KORA_OK;
    if (endsEarly("KORA_MEDIA_Stop", channel, status)) {
        return status;
    }
    resetChannel(channel);
    return KORA_OK;
}

void KORA_STANDIN_UpdateMedia(void) {
    for (KORA_CHANNEL index = 0; index < KORA_MEDIA_CHANNEL_COUNT && media().initialized; ++index) {
        updateChannel(index);
    }
}

const char* KORA_STANDIN_MediaOutput(void) { return media().initialized ? media().output->name() : "none"; }
