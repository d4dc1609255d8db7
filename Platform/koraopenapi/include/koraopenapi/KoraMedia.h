#pragma once

#include "koraopenapi/KoraCommon.h"

#include <stdint.h>

KORA_EXTERN_C_BEGIN

// A media channel, 0 to 7.
typedef int KORA_CHANNEL;
#define KORA_MEDIA_CHANNEL_COUNT 8

// Per-channel events delivered to the media callback.
typedef unsigned int KORA_CB_MSG;
#define KORA_MEDIA_EVENT_END 1u
#define KORA_MEDIA_EVENT_START 2u
#define KORA_MEDIA_EVENT_NEED_DATA 3u
#define KORA_MEDIA_EVENT_ERROR 0xF000u

typedef void (*KORA_MEDIA_CALLBACK_T)(KORA_CHANNEL channel, KORA_CB_MSG message);

typedef struct {
    int32_t values[4];
} KORA_MEDIA_OPTION_T;

int KORA_MEDIA_Initialize(KORA_MEDIA_CALLBACK_T callback, KORA_MEDIA_OPTION_T* options);
int KORA_MEDIA_Finalize(void);
int KORA_MEDIA_PlayBuffer(KORA_CHANNEL channel, const unsigned char* data, unsigned int length);
int KORA_MEDIA_PlayFile(KORA_CHANNEL channel, const char* path, int option);
int KORA_MEDIA_Pause(KORA_CHANNEL channel);
int KORA_MEDIA_Resume(KORA_CHANNEL channel);
int KORA_MEDIA_Stop(KORA_CHANNEL channel);

KORA_EXTERN_C_END
