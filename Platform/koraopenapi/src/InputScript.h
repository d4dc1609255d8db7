#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KoraInternal {

// One event of the API, from the event script or from the desktop window.
struct InputEvent {
    enum Kind { Key, Pointer, Wheel, System, Sensor, Gamepad };

    long frame = 0;
    Kind kind = Key;
    int x = 0;
    int y = 0;
    unsigned int key = 0;
    int condition = 0;
    int value = 0;  // wheel delta, system message type, game-pad value
    int remote = 0;              // sensor: the motion remote, 0 or 1
    unsigned int sensorType = 0;  // sensor: one KORA_MRCU_SENSOR_* flag
    int32_t words[4] = {0, 0, 0, 0};  // sensor: the sample's words, floats by their bits
    unsigned int gamepadType = 0;      // game pad: KORA_GAMEPAD_TYPE_*; the code is in `key`
};

// Event script: one event a line, the frame number first, then one of
//   key <code> <condition>
//   pointer <x> <y> <key> <condition>
//   wheel <delta>
//   system <message type>
//   sensor <remote> pointer <x> <y>
//   sensor <remote> gyro|acceleration <x> <y> <z>
//   sensor <remote> orientation <q0> <q1> <q2> <q3>
//   gamepad button|axis <code> <value>
// Blank lines and lines starting with '#' are skipped. Lines that do not parse are left out
// and described in `errors` ("line 3: ..."). The events come out ordered by frame, lines of
// one frame in file order.
std::vector<InputEvent> parseInputScript(const std::string& text, std::vector<std::string>& errors);

}  // namespace KoraInternal
