#pragma once

#include "Containers/SharedPtr.h"

#include "koraopenapi/KoraMedia.h"

#include <cstdint>

namespace Vorlane {
class SoundResource;
}

// The process-wide table of the TV's eight media channels: channel 0 streams music from a
// file, channels 1 to 7 play sound effects from memory. The table is shared with
// _MediaEventCallback, which the TV calls on the loop thread (the stand-in delivers its
// events inside KORA_STANDIN_UpdateMedia), so it needs no lock.

enum ChannelState {
    CHANNEL_IDLE = 0,
    CHANNEL_PLAYING = 1,
    CHANNEL_PAUSED = 2,
    // Reported for the channel -1; never stored.
    CHANNEL_NONE = 3
};

const unsigned int kSoundChunkSize = 4096;
const KORA_CHANNEL kMusicChannel = 0;
const KORA_CHANNEL kFirstEffectChannel = 1;
const int kChannelCount = KORA_MEDIA_CHANNEL_COUNT;
const int kMostMusicReplays = 3;

extern ChannelState _channelStatus[kChannelCount];
extern KORA_CHANNEL _channels[kChannelCount];
// Data a channel is fed from chunk by chunk; borrowed. A non-zero size marks a looping channel.
extern char* _channelSoundBuffer[kChannelCount];
extern uint32_t _channelSoundBufferSize[kChannelCount];
extern uint32_t offsets[kChannelCount];

ChannelState _getChannelStatus(KORA_CHANNEL channel);
// Storing 0 lets go of the resource the channel holds.
void _setChannelStatus(KORA_CHANNEL channel, ChannelState state);
// Moves the channel to `state` before the platform is asked (`call`), and back when the
// platform refuses; returns the platform's status. Pause, resume and stop go through here.
int _changeChannelStatus(KORA_CHANNEL channel, ChannelState state, int (*call)(KORA_CHANNEL));

char* _getChannelSoundBuffer(KORA_CHANNEL channel);
uint32_t _getChannelSoundBufferSize(KORA_CHANNEL channel);
void _setChannelSoundBuffer(KORA_CHANNEL channel, char* data, uint32_t size);
// Pointer null, size 0, offset 0; the state is left alone. -1 for the channel -1, else 0.
int _clearChannelSoundResource(KORA_CHANNEL channel);

// The resource whose bytes the channel plays, kept alive until the channel is idle, since
// the platform may read them while it plays and the sound manager may free its copy.
void _holdChannelSoundResource(KORA_CHANNEL channel, const Vorlane::SharedPtr<Vorlane::SoundResource>& resource);
Vorlane::SharedPtr<Vorlane::SoundResource> _getChannelSoundResource(KORA_CHANNEL channel);

// A copy of the path is kept; null forgets it.
void _setCurrentMusicTrack(const char* path);
// Null until music has been started.
const char* _getCurrentMusicTrack();

// Entries 1 to 7 in ascending order; -1 when all seven are busy. Channel 0 is never given.
KORA_CHANNEL _getFreeChannel();

// Feeds the channel the next chunk of its data, wrapping to the first byte after the last:
// 0 when the platform took it, -1 when it refused.
int playBufferOnChannel(KORA_CHANNEL channel);

// The effect channels only; channel 0 is the music's.
void s3eSoundPauseAllChannels();
void s3eSoundResumeAllChannels();
void s3eSoundStopAllChannels();

// The TV's media events: 1 a channel played all it was given, 2 a channel's sound began,
// 3 a chunk-fed channel wants its next chunk, 61440 a channel's stream broke off.
void _MediaEventCallback(KORA_CHANNEL channel, KORA_CB_MSG message);
