/*
 * Checks and records calls for the motion remote, the game pad and the 3D mode, and hands input
 * events to the callbacks a program registered. The KORA_MRCU, KORA_GAMEPAD and KORA_S3D calls go
 * through endsEarly, which settles the status; registration and mode calls change the shared
 * Devices state when it returns false. The two deliver functions read that same state, so an event
 * is dropped unless its callback is registered at that moment.
 */
#include "koraopenapi/KoraMotion.h"
#include "koraopenapi/KoraS3D.h"
#include "StandIn.h"

// The motion remote, the game pad and the 3D mode: recorded and kept, no device behind them.

using namespace KoraInternal;

namespace {

struct Devices {
    // A null callback means nothing is registered.
    KORA_MRCU_SENSOR_CALLBACK_T sensorCallback = nullptr;
    // Bit mask of the wanted sensor types: 5 lets types 1 and 4 through and drops type 2.
    uint32_t sensors = 0;
    KORA_GAMEPAD_CALLBACK_T gamePadCallback = nullptr;
    int s3dMode = 0;
};

Devices& devices() {
    static Devices instance;
    return instance;
}

bool ready(const char* function) {
    if (!standIn().initialized) {
        reportError("%s before KORA_SYSTEM_Initialize", function);
        return false;
    }
    return true;
}

// Records the call; true when it ends here with `status` (forced by a test, or refused).
bool endsEarly(const char* function, const std::string& arguments, bool valid, int& status) {
    // A forced status wins over validation, so the call ends here even when its arguments are
    // good.
    if (journalCall(function, arguments, status)) {
        return true;
    }
    // Arguments are checked first, so ready() reports a missing KORA_SYSTEM_Initialize only for an
    // otherwise valid call.
    status = (valid && ready(function)) ? KORA_OK : KORA_ERROR;
    return status != KORA_OK;
}

}  // namespace

namespace KoraInternal {

void deliverSensorSample(const InputEvent& event) {
    const Devices& state = devices();
    if (!state.sensorCallback || (state.sensors & event.sensorType) == 0) {
        return;
    }
    KORA_MRCU_SENSOR_DATA_T sample = {};
    sample.deviceId = sensorDeviceId(event.remote);
    sample.type = event.sensorType;
    for (int i = 0; i < 4; ++i) {
        sample.words[i] = event.words[i];
    }
    state.sensorCallback(sample);
}

void deliverGamepadEvent(const InputEvent& event) {
    if (!devices().gamePadCallback) {
        return;
    }
    // The record lives in this stack frame, so a callback that needs the values after it returns
    // must copy them.
    KORA_GAMEPAD_EVENT_T record = {};
    record.type = static_cast<uint16_t>(event.gamepadType);
    record.code = static_cast<uint16_t>(event.key);
    record.value = event.value;
    devices().gamePadCallback(&record);
}

}  // namespace KoraInternal

int KORA_MRCU_GetDeviceID(int remote, uint32_t* pointerId, uint32_t* sensorId) {
    int status = KORA_OK;
    // On an early end neither output is written, so callers must look at the status before using
    // the ids.
    bool valid = (remote == 0 || remote == 1) && pointerId && sensorId;
    if (endsEarly("KORA_MRCU_GetDeviceID", formatText("%d", remote), valid, status)) {
        return status;
    }
    *pointerId = pointerDeviceId(remote);
    *sensorId = sensorDeviceId(remote);
    return KORA_OK;
}

int KORA_MRCU_RegisterSensorCallback(KORA_MRCU_SENSOR_CALLBACK_T callback, uint32_t sensors) {
    int status = KORA_OK;
    // Accepts combinations of the four low bits, 1 to 15; 0 and 16 are refused.
    bool valid = callback && sensors != 0 && sensors <= 15;
    if (endsEarly("KORA_MRCU_RegisterSensorCallback", formatText("callback, %u", sensors), valid, status)) {
        return status;
    }
    devices().sensorCallback = callback;
    devices().sensors = sensors;
    return KORA_OK;
}

int KORA_MRCU_UnregisterSensorCallback(void) {
    int status = KORA_OK;
    // Before initialization this ends with KORA_ERROR and leaves the registration in place.
    if (endsEarly("KORA_MRCU_UnregisterSensorCallback", "", true, status)) {
        return status;
    }
    devices().sensorCallback = nullptr;
    devices().sensors = 0;
    return KORA_OK;
}

int KORA_MRCU_SetSensorDataInterval(int interval) {
    int status = KORA_OK;
    // The returned flag can be ignored: endsEarly has filled status either way, and there is no
    // state to change afterwards.
    endsEarly("KORA_MRCU_SetSensorDataInterval", formatText("%d", interval), interval >= 1 && interval <= 4, status);
    return status;
}

int KORA_MRCU_SetMultiPairingMode(int on) {
    int status = KORA_OK;
    endsEarly("KORA_MRCU_SetMultiPairingMode", formatText("%d", on), on == 0 || on == 1, status);
    return status;
}

int KORA_MRCU_SetAutoAlignment(int value) {
    int status = KORA_OK;
    endsEarly("KORA_MRCU_SetAutoAlignment", formatText("%d", value), true, status);
    return status;
}

int KORA_GAMEPAD_RegisterCallback(KORA_GAMEPAD_CALLBACK_T callback, int option) {
    int status = KORA_OK;
    if (endsEarly("KORA_GAMEPAD_RegisterCallback", formatText("callback, %d", option), callback != nullptr, status)) {
        return status;
    }
    devices().gamePadCallback = callback;
    return KORA_OK;
}

int KORA_GAMEPAD_UnregisterCallback(void) {
    int status = KORA_OK;
    if (endsEarly("KORA_GAMEPAD_UnregisterCallback", "", true, status)) {
        return status;
    }
    devices().gamePadCallback = nullptr;
    return KORA_OK;
}

int KORA_S3D_SetAllMode(int mode, int option) {
    int status = KORA_OK;
    // The option goes into the record but is not stored with the mode.
    if (endsEarly("KORA_S3D_SetAllMode", formatText("%d, %d", mode, option), mode == 0 || mode == 1, status)) {
        return status;
    }
    devices().s3dMode = mode;
    return KORA_OK;
}

// Reads the stored mode without recording a call or asking for initialization; 0 until a mode is
// set.
int KORA_STANDIN_S3DMode(void) { return devices().s3dMode; }
