/*
 * Keeps the channel table that the sound code shares: a status per channel, an optional chunk
 * buffer with its size and read offset, and a reference to the resource being played. Callers
 * start, pause and stop channels through it, and the media library reports back through
 * _MediaEventCallback, which feeds the next chunk, frees a finished channel or replays music after
 * an error. A buffer size other than zero marks a channel as looping. SoundManager's constructor
 * fills the table, which must happen before a free channel is asked for.
 */
#include "Sound/MediaChannels.h"

#include "Sound/SoundResource.h"

#include <string>

ChannelState _channelStatus[kChannelCount];
KORA_CHANNEL _channels[kChannelCount];
char* _channelSoundBuffer[kChannelCount];
uint32_t _channelSoundBufferSize[kChannelCount];
// Byte position in the channel's buffer where the next chunk starts.
uint32_t offsets[kChannelCount];

namespace {

// The channel's own reference to its sound, so the data outlives the instance that started it. It
// also raises the use count that SoundManager checks before freeing.
Vorlane::SharedPtr<Vorlane::SoundResource> channelSoundResource[kChannelCount];
bool hasCurrentMusicTrack = false;
std::string currentMusicTrackFile;
int musicReplayCount = 0;

bool isChannel(KORA_CHANNEL channel) { return channel >= 0 && channel < kChannelCount; }

void stopAndRelease(KORA_CHANNEL channel) {
    if (KORA_MEDIA_Stop(channel) == 0) {
        _setChannelStatus(channel, CHANNEL_IDLE);
        _clearChannelSoundResource(channel);
    }
}

void restartMusic() {
    if (KORA_MEDIA_Stop(kMusicChannel) != 0) {
        return;
    }
    const char* path = _getCurrentMusicTrack();
    // The count goes back to zero when the library reports a start, so the limit applies to
    // replays in a row that never got going.
    if (musicReplayCount < kMostMusicReplays && path && KORA_MEDIA_PlayFile(kMusicChannel, path, 0) == 0) {
        ++musicReplayCount;
    }
}

}  // namespace

ChannelState _getChannelStatus(KORA_CHANNEL channel) {
    return isChannel(channel) ? _channelStatus[channel] : CHANNEL_NONE;
}

void _setChannelStatus(KORA_CHANNEL channel, ChannelState state) {
    if (!isChannel(channel)) {
        return;
    }
    _channelStatus[channel] = state;
    if (state == CHANNEL_IDLE) {
        // An idle channel holds no sound; dropping the reference here lets SoundManager free the
        // data.
        channelSoundResource[channel].reset();
    }
}

int _changeChannelStatus(KORA_CHANNEL channel, ChannelState state, int (*call)(KORA_CHANNEL)) {
    if (!isChannel(channel)) {
        return -1;
    }
    ChannelState previous = _channelStatus[channel];
    // Set before the call, so an event handled while the call runs already sees the new state. A
    // call that fails puts the previous state back.
    _channelStatus[channel] = state;
    int status = call(channel);
    if (status != 0) {
        _channelStatus[channel] = previous;
    } else if (state == CHANNEL_IDLE) {
        channelSoundResource[channel].reset();
    }
    return status;
}

char* _getChannelSoundBuffer(KORA_CHANNEL channel) { return isChannel(channel) ? _channelSoundBuffer[channel] : nullptr; }

uint32_t _getChannelSoundBufferSize(KORA_CHANNEL channel) {
    return isChannel(channel) ? _channelSoundBufferSize[channel] : 0;
}

void _setChannelSoundBuffer(KORA_CHANNEL channel, char* data, uint32_t size) {
    if (!isChannel(channel)) {
        return;
    }
    _channelSoundBuffer[channel] = data;
    _channelSoundBufferSize[channel] = size;
    offsets[channel] = 0;
}

int _clearChannelSoundResource(KORA_CHANNEL channel) {
    if (!isChannel(channel)) {
        return -1;
    }
    _setChannelSoundBuffer(channel, nullptr, 0);
    return 0;
}

void _holdChannelSoundResource(KORA_CHANNEL channel, const Vorlane::SharedPtr<Vorlane::SoundResource>& resource) {
    if (isChannel(channel)) {
        channelSoundResource[channel] = resource;
    }
}

Vorlane::SharedPtr<Vorlane::SoundResource> _getChannelSoundResource(KORA_CHANNEL channel) {
    return isChannel(channel) ? channelSoundResource[channel] : Vorlane::SharedPtr<Vorlane::SoundResource>();
}

void _setCurrentMusicTrack(const char* path) {
    hasCurrentMusicTrack = path != nullptr;
    currentMusicTrackFile = path ? path : "";
}

// Null means no track is set. Otherwise the pointer refers to the shared string and holds until
// the next _setCurrentMusicTrack.
const char* _getCurrentMusicTrack() { return hasCurrentMusicTrack ? currentMusicTrackFile.c_str() : nullptr; }

KORA_CHANNEL _getFreeChannel() {
    for (int index = kFirstEffectChannel; index < kChannelCount; ++index) {
        // The channel is found but not reserved: it stays idle, and can be found again, until the
        // caller sets its status.
        if (_channelStatus[index] == CHANNEL_IDLE) {
            return _channels[index];
        }
    }
    return -1;
}

int playBufferOnChannel(KORA_CHANNEL channel) {
    if (!isChannel(channel)) {
        return -1;
    }
    uint32_t size = _channelSoundBufferSize[channel];
    uint32_t& offset = offsets[channel];
    if (offset >= size) {
        offset = 0;
    }
    // The last chunk is cut to what remains: 100 bytes in chunks of 40 go out as 40, 40 and 20,
    // then the offset returns to 0. The sum is made in 64 bits because it could wrap in 32.
    uint32_t length = static_cast<uint64_t>(offset) + kSoundChunkSize > size ? size - offset : kSoundChunkSize;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(_channelSoundBuffer[channel]);
    if (KORA_MEDIA_PlayBuffer(channel, data ? data + offset : nullptr, length) != 0) {
        return -1;
    }
    // Advanced after the library has accepted the chunk, so a refused chunk is not skipped.
    offset += length;
    if (offset >= size) {
        offset = 0;
    }
    return 0;
}

void s3eSoundPauseAllChannels() {
    for (int index = kFirstEffectChannel; index < kChannelCount; ++index) {
        if (_channelStatus[index] == CHANNEL_PLAYING) {
            _changeChannelStatus(_channels[index], CHANNEL_PAUSED, KORA_MEDIA_Pause);
        }
    }
}

void s3eSoundResumeAllChannels() {
    for (int index = kFirstEffectChannel; index < kChannelCount; ++index) {
        // A channel paused by its own SoundEffectInstance resumes here too, since the table has
        // one paused state for both.
        if (_channelStatus[index] == CHANNEL_PAUSED) {
            _changeChannelStatus(_channels[index], CHANNEL_PLAYING, KORA_MEDIA_Resume);
        }
    }
}

void s3eSoundStopAllChannels() {
    for (int index = kFirstEffectChannel; index < kChannelCount; ++index) {
        if (_channelStatus[index] == CHANNEL_PLAYING || _channelStatus[index] == CHANNEL_PAUSED) {
            _changeChannelStatus(_channels[index], CHANNEL_IDLE, KORA_MEDIA_Stop);
        }
    }
}

void _MediaEventCallback(KORA_CHANNEL channel, KORA_CB_MSG message) {
    ChannelState state = _getChannelStatus(channel);
    bool looping = _getChannelSoundBufferSize(channel) != 0;
    switch (message) {
        case KORA_MEDIA_EVENT_END:
            // A stop through _changeChannelStatus marks the channel idle first, so an end event
            // that follows it must not start another chunk.
            if (state == CHANNEL_IDLE) {
                return;
            }
            if (looping) {
                playBufferOnChannel(channel);
            } else {
                stopAndRelease(channel);
            }
            return;
        case KORA_MEDIA_EVENT_START:
            if (channel == kMusicChannel) {
                musicReplayCount = 0;
            }
            return;
        case KORA_MEDIA_EVENT_NEED_DATA:
            if (looping && state != CHANNEL_IDLE) {
                playBufferOnChannel(channel);
            }
            return;
        case KORA_MEDIA_EVENT_ERROR:
            if (channel == kMusicChannel) {
                restartMusic();
            }
            return;
        default:
            return;
    }
}
