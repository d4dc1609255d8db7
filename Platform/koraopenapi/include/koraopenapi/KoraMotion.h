#pragma once

#include "koraopenapi/KoraCommon.h"

#include <stddef.h>
#include <stdint.h>

KORA_EXTERN_C_BEGIN

// The motion remote's sensors; the flags combine in a registration.
#define KORA_MRCU_SENSOR_POINTER 1u
#define KORA_MRCU_SENSOR_GYRO 2u
#define KORA_MRCU_SENSOR_ACCELERATION 4u
#define KORA_MRCU_SENSOR_ORIENTATION 8u

// One sample, handed to the callback by value: the type is one sensor flag.
typedef struct {
    uint32_t deviceId;
    uint32_t type;
    int32_t words[4];
} KORA_MRCU_SENSOR_DATA_T;

typedef void (*KORA_MRCU_SENSOR_CALLBACK_T)(KORA_MRCU_SENSOR_DATA_T sample);

// Remote 0 or 1: the ids of its pointer and of its sensor.
int KORA_MRCU_GetDeviceID(int remote, uint32_t* pointerId, uint32_t* sensorId);
int KORA_MRCU_RegisterSensorCallback(KORA_MRCU_SENSOR_CALLBACK_T callback, uint32_t sensors);
int KORA_MRCU_UnregisterSensorCallback(void);
// 1 (fastest) to 4.
int KORA_MRCU_SetSensorDataInterval(int interval);
int KORA_MRCU_SetMultiPairingMode(int on);
int KORA_MRCU_SetAutoAlignment(int value);

// A game-pad event, laid out like the remote's input record from byte 8 on.
typedef struct {
    uint32_t reserved[2];
    uint16_t type;
    uint16_t code;
    int32_t value;
    uint32_t deviceId;
} KORA_GAMEPAD_EVENT_T;

#define KORA_GAMEPAD_TYPE_BUTTON 1u
#define KORA_GAMEPAD_TYPE_AXIS 3u

typedef int (*KORA_GAMEPAD_CALLBACK_T)(KORA_GAMEPAD_EVENT_T* event);

int KORA_GAMEPAD_RegisterCallback(KORA_GAMEPAD_CALLBACK_T callback, int option);
int KORA_GAMEPAD_UnregisterCallback(void);

KORA_EXTERN_C_END

#ifdef __cplusplus
static_assert(offsetof(KORA_GAMEPAD_EVENT_T, type) == 8, "game-pad type at byte 8");
static_assert(offsetof(KORA_GAMEPAD_EVENT_T, code) == 10, "game-pad code at byte 10");
static_assert(offsetof(KORA_GAMEPAD_EVENT_T, value) == 12, "game-pad value at byte 12");
#endif
