#pragma once

#include "koraopenapi/KoraCommon.h"

#include <stdint.h>

KORA_EXTERN_C_BEGIN

// A media channel, 0 to 7.
typedef int KORA_CHANNEL;
#define KORA_MEDIA_CHANNEL_COUNT 8

// Per-channel events delivered to the media callback.
typedef unsigned int KORA_CB_MSG;
// The channel has played everything it was handed and is silent; it stays taken until
// KORA_MEDIA_Stop, or continues when it is handed more data in answer to this event.
#define KORA_MEDIA_EVENT_END 1u
// The channel's sound has begun: its first decoded sound went to the output. Once after
// each start (KORA_MEDIA_PlayFile, or a buffer that does not answer this channel's event).
#define KORA_MEDIA_EVENT_START 2u
// A channel fed from memory holds less than a fifth of a second of sound still to play,
// or has begun a file whose end has not arrived: data handed in answer continues the
// channel's stream. Asked once until data comes; a file left unfinished then plays as far
// as it came.
#define KORA_MEDIA_EVENT_NEED_DATA 3u
// The channel's sound broke off: a file shrank or became unreadable while it was
// streamed, or data that continued the channel could not be decoded. END follows unless
// the callback stops or restarts the channel.
#define KORA_MEDIA_EVENT_ERROR 0xF000u

typedef void (*KORA_MEDIA_CALLBACK_T)(KORA_CHANNEL channel, KORA_CB_MSG message);

typedef struct {
    int32_t values[4];
} KORA_MEDIA_OPTION_T;

// The options are recorded and have no effect here.
int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, KORA_MEDIA_OPTION_T* options);
int KORA_MEDIA_Finalize(void);
// The bytes of a sound file (WAV, AIFF, Ogg Vorbis, or any other format libsndfile reads
// whole), copied before the call returns. Handed in answer to the channel's own END or
// NEED_DATA event they continue its stream, in which files follow each other and a file may
// arrive in pieces; otherwise they replace what the channel plays. Refused: no bytes, or a
// whole file that cannot be decoded.
int KORA_MEDIA_PlayBuffer(KORA_CHANNEL channel, const unsigned char* data, unsigned int length);
// Streams a file from disk, replacing what the channel plays; refused when the file cannot
// be opened as sound. The option is recorded and has no effect.
int KORA_MEDIA_PlayFile(KORA_CHANNEL channel, const char* path, int option);
// Pause and resume refuse a channel that plays nothing; stopping one is accepted.
int KORA_MEDIA_Pause(KORA_CHANNEL channel);
int KORA_MEDIA_Resume(KORA_CHANNEL channel);
int KORA_MEDIA_Stop(KORA_CHANNEL channel);

KORA_EXTERN_C_END

#ifdef __cplusplus
// The player's initialisation: without options; `value` receives the media handle (0).
int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, int* value);
inline int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, decltype(nullptr)) {
    return KORA_MEDIA_Initialize(callback, static_cast<KORA_MEDIA_OPTION_T*>(nullptr));
}
#endif
