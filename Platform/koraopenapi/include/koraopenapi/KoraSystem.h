#pragma once

#include "koraopenapi/KoraCommon.h"

#include <stddef.h>
#include <stdint.h>

KORA_EXTERN_C_BEGIN

// System message types; 3 asks the application to exit.
typedef unsigned int KORA_MSG_TYPE_T;
#define KORA_MSG_TERMINATE 3u

// Condition of a key or pointer event.
typedef enum {
    KORA_KEY_COND_PRESS = 0,
    KORA_KEY_COND_RELEASE = 1,
    // Keys: held down. Pointer: moved with a button held.
    KORA_KEY_COND_REPEAT = 2,
    // Pointer: a wheel step; the additional record carries its direction.
    KORA_KEY_COND_WHEEL = 4,
    // Pointer: moved.
    KORA_KEY_COND_MOVE = 6
} KORA_KEY_COND_T;

// Key codes the remote sends (Linux input codes).
#define KORA_KEY_ENTER 28u
#define KORA_KEY_UP 103u
#define KORA_KEY_LEFT 105u
#define KORA_KEY_RIGHT 106u
#define KORA_KEY_DOWN 108u
#define KORA_KEY_POINTER_SELECT 272u
#define KORA_KEY_BACK 412u

// Laid out like a Linux input event from byte 8 on; the first 8 bytes are the platform's.
typedef struct {
    uint32_t reserved[2];
    uint16_t type;
    uint16_t code;
    int32_t value;
    uint32_t deviceId;
} KORA_ADDITIONAL_INPUT_INFO_T;

// The kind of input in `type`: 1 a key or button, 2 a relative axis, 3 an absolute axis.
// Type 2 with code 8 is a wheel turn; the sign of value is its direction.
#define KORA_INPUT_TYPE_KEY 1u
#define KORA_INPUT_TYPE_RELATIVE 2u
#define KORA_INPUT_TYPE_ABSOLUTE 3u
#define KORA_INPUT_CODE_WHEEL 8u

typedef int (*KORA_MSG_CALLBACK_T)(KORA_MSG_TYPE_T type, unsigned int param, unsigned char* data,
                                   unsigned short length);
typedef int (*KORA_KEY_CALLBACK_T)(unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info);
typedef int (*KORA_MOUSE_CALLBACK_T)(int x, int y, unsigned int key, KORA_KEY_COND_T condition,
                                     KORA_ADDITIONAL_INPUT_INFO_T* info);

typedef struct {
    KORA_MSG_CALLBACK_T msgCallback;
    KORA_KEY_CALLBACK_T keyCallback;
    KORA_MOUSE_CALLBACK_T mouseCallback;
} KORA_SYSTEM_CALLBACKS_T;

// The player's form of the callback record: a fourth callback that it leaves null.
typedef struct {
    KORA_MSG_CALLBACK_T msgCallback;
    KORA_KEY_CALLBACK_T keyCallback;
    KORA_MOUSE_CALLBACK_T mouseCallback;
    void* unused;
} KORA_SYSTEM_CALLBACKS4_T;

// The native window handed to EGL.
typedef unsigned long KORA_DISPLAY_ID_T;

#define KORA_CURSOR_PATH_SIZE 256

typedef struct {
    char path[KORA_CURSOR_PATH_SIZE];  // NUL-terminated absolute path of a PNG image
    int32_t shape;
    int32_t hotSpotX;
    int32_t hotSpotY;
    int32_t imageCount;
    uint16_t width;
    uint16_t height;
} KORA_CUSTOM_CURSOR_T;

#define KORA_SAVE_DIRECTORY_SIZE 4096
// A three-letter ISO 639-2 code and its NUL.
#define KORA_LANGUAGE_SIZE 4
#define KORA_SYSTEM_INFO_IDENTIFIER_OFFSET 128
#define KORA_SYSTEM_INFO_SIZE 248

// What the set tells about itself. The identifier is NUL-terminated unless it fills its field.
typedef struct {
    char modelName[64];
    char firmwareVersion[64];
    char identifier[KORA_SYSTEM_INFO_SIZE - KORA_SYSTEM_INFO_IDENTIFIER_OFFSET];
} KORA_SYSTEM_INFO_T;

// Sound outputs of the set; 2 is the main speakers.
#define KORA_VOLUME_OUTPUT_COUNT 4
#define KORA_VOLUME_OUTPUT_MAIN 2

// The callbacks are called on the application's loop thread (see KoraStandIn.h).
int KORA_SYSTEM_Initialize(int argc, char** argv, KORA_SYSTEM_CALLBACKS_T* callbacks);
int KORA_SYSTEM_Finalize(void);
int KORA_SYSTEM_GetDisplayId(KORA_DISPLAY_ID_T* id);
int KORA_SYSTEM_SetResolution(unsigned int width, unsigned int height);
int KORA_SYSTEM_SetCustomCursor(KORA_CUSTOM_CURSOR_T* cursor, int enable);
int KORA_SYSTEM_SetCursorShape(int shape, int hotSpotX, int hotSpotY);
int KORA_SYSTEM_SetCursorPosition(uint16_t x, uint16_t y);
// A NUL-terminated folder in a buffer of KORA_SAVE_DIRECTORY_SIZE bytes.
int KORA_SYSTEM_GetSaveDirectory(char* buffer);
// The menu language as a NUL-terminated ISO 639-2 code, in a buffer of KORA_LANGUAGE_SIZE bytes.
int KORA_SYSTEM_GetLanguage(char* buffer);
int KORA_SYSTEM_GetSystemInfo(KORA_SYSTEM_INFO_T* info);
// Non-zero when the set's sound is muted.
int KORA_SYSTEM_GetMute(int* muted);
// Volumes run from 0 to 100.
int KORA_SYSTEM_GetVolume(int output, signed char* volume);
// The mode and flags are recorded and have no effect; `applied` receives the volume set.
int KORA_SYSTEM_SetVolume(int mode, int output, int flags, signed char volume, signed char* applied);

KORA_EXTERN_C_END

#ifdef __cplusplus
// The player's initialisation, with its four-callback record.
int KORA_SYSTEM_Initialize(int argc, char** argv, KORA_SYSTEM_CALLBACKS4_T* callbacks);
// A null record stays what it was before the player's form existed: a refused call.
inline int KORA_SYSTEM_Initialize(int argc, char** argv, decltype(nullptr)) {
    return KORA_SYSTEM_Initialize(argc, argv, static_cast<KORA_SYSTEM_CALLBACKS_T*>(nullptr));
}

static_assert(sizeof(KORA_SYSTEM_INFO_T) == KORA_SYSTEM_INFO_SIZE, "the system information is 248 bytes");
static_assert(offsetof(KORA_SYSTEM_INFO_T, identifier) == KORA_SYSTEM_INFO_IDENTIFIER_OFFSET,
              "identifier at byte 128");
static_assert(sizeof(KORA_CUSTOM_CURSOR_T) == 276, "the cursor record is 276 bytes");
static_assert(offsetof(KORA_ADDITIONAL_INPUT_INFO_T, type) == 8, "input type at byte 8");
static_assert(offsetof(KORA_ADDITIONAL_INPUT_INFO_T, code) == 10, "input code at byte 10");
static_assert(offsetof(KORA_ADDITIONAL_INPUT_INFO_T, value) == 12, "input value at byte 12");
static_assert(offsetof(KORA_ADDITIONAL_INPUT_INFO_T, deviceId) == 16, "device id at byte 16");
#endif
