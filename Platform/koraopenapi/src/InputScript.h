#pragma once

#include <string>
#include <vector>

namespace KoraInternal {

// One event of the API, from the event script or from the desktop window.
struct InputEvent {
    enum Kind { Key, Pointer, Wheel, System };

    long frame = 0;
    Kind kind = Key;
    int x = 0;
    int y = 0;
    unsigned int key = 0;
    int condition = 0;
    int value = 0;  // wheel delta, system message type
};

// Event script: one event a line, the frame number first, then one of
//   key <code> <condition>
//   pointer <x> <y> <key> <condition>
//   wheel <delta>
//   system <message type>
// Blank lines and lines starting with '#' are skipped. Lines that do not parse are left out
// and described in `errors` ("line 3: ..."). The events come out ordered by frame, lines of
// one frame in file order.
std::vector<InputEvent> parseInputScript(const std::string& text, std::vector<std::string>& errors);

}  // namespace KoraInternal
