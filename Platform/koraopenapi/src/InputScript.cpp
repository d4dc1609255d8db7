/*
 * Turns the text of an event script into events ordered by frame, and each line it cannot read
 * into a numbered reason. A line is split into words: the frame number, the event's name, then its
 * arguments from words[2] on. Sensor and gamepad lines have parsers of their own, while the other
 * kinds are read by a table of forms. A parser that returns false has set the reason and may have
 * left the event half filled, so the caller drops it.
 */
#include "InputScript.h"

#include "koraopenapi/KoraSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace KoraInternal {

namespace {

// The word is taken whole: a NUL inside it must not end the number early.
bool consumedWhole(const std::string& word, const char* end) { return end == word.c_str() + word.size(); }

// Accepts decimal numbers only and leaves `value` alone on failure. "12x" and "0x10" are refused
// because strtol stops at the x, before the word's end.
bool parseNumber(const std::string& word, long lowest, long highest, long& value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good number look bad.
    errno = 0;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || !consumedWhole(word, end) || parsed < lowest || parsed > highest) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseFloat(const std::string& word, float& value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    float parsed = std::strtof(word.c_str(), &end);
    // strtof also reads "inf" and "nan" as numbers; the finite test keeps them out of the samples.
    if (errno != 0 || !consumedWhole(word, end) || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// valueCount may not exceed 4, the size of InputEvent::words that the values are written to.
struct SensorForm {
    const char* name;
    unsigned int type;
    size_t valueCount;
    bool floats;
};

// Sensor types are the stand-in API's flags: pointer 1, gyro 2, acceleration 4, orientation 8.
const SensorForm kSensorForms[] = {
    {"pointer", 1, 2, false},
    {"gyro", 2, 3, true},
    {"acceleration", 4, 3, true},
    {"orientation", 8, 4, true},
};

// A word as a reason shows it: a NUL would cut the logged line short.
std::string shown(const std::string& word) {
    std::string text;
    for (char c : word) {
        text += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return "'" + text + "'";
}

// Returns false so that a parser can set the reason and fail in one statement.
bool notInRange(const std::string& word, std::string& reason) {
    reason = shown(word) + " is not a number in range";
    return false;
}

// The callbacks take the condition as the API's enumeration; any other number is no event.
bool isCondition(long value) {
    switch (value) {
        case KORA_KEY_COND_PRESS:
        case KORA_KEY_COND_RELEASE:
        case KORA_KEY_COND_REPEAT:
        case KORA_KEY_COND_WHEEL:
        case KORA_KEY_COND_MOVE:
            return true;
        default:
            return false;
    }
}

// sensor <remote> <kind> <values...>
bool parseSensor(const std::vector<std::string>& words, InputEvent& event, std::string& reason) {
    const SensorForm* form = nullptr;
    // The kind is the fourth word, so shorter lines must not be looked into. The exact count can
    // be checked only once the kind is known.
    if (words.size() >= 4) {
        for (const SensorForm& candidate : kSensorForms) {
            if (words[3] == candidate.name) {
                form = &candidate;
            }
        }
    }
    if (!form) {
        reason = "'sensor' takes a remote and one of pointer, gyro, acceleration, orientation";
        return false;
    }
    // Four words come before the values: "60 sensor 0 gyro 0.5 0 1" has 3 + 4 = 7 words.
    if (words.size() != form->valueCount + 4) {
        reason = std::string("'sensor ") + form->name + "' takes " + std::to_string(form->valueCount) + " numbers";
        return false;
    }
    long remote = 0;
    if (!parseNumber(words[2], 0, 1, remote)) {
        return notInRange(words[2], reason);
    }
    for (size_t i = 0; i < form->valueCount; ++i) {
        const std::string& word = words[i + 4];
        if (form->floats) {
            float value = 0.0f;
            if (!parseFloat(word, value)) {
                return notInRange(word, reason);
            }
            // Copies the bits rather than converting the number: 1.0 is stored as 0x3F800000, not
            // as 1.
            std::memcpy(&event.words[i], &value, sizeof(value));
        } else {
            long value = 0;
            if (!parseNumber(word, INT_MIN, INT_MAX, value)) {
                return notInRange(word, reason);
            }
            event.words[i] = static_cast<int32_t>(value);
        }
    }
    event.kind = InputEvent::Sensor;
    event.remote = static_cast<int>(remote);
    event.sensorType = form->type;
    return true;
}

// gamepad button|axis <code> <value>
bool parseGamepad(const std::vector<std::string>& words, InputEvent& event, std::string& reason) {
    // The count is tested first, so that words[2] is read only when it exists.
    if (words.size() != 5 || (words[2] != "button" && words[2] != "axis")) {
        reason = "'gamepad' takes button or axis, a code and a value";
        return false;
    }
    long code = 0;
    long value = 0;
    if (!parseNumber(words[3], 0, UINT16_MAX, code)) {
        return notInRange(words[3], reason);
    }
    if (!parseNumber(words[4], INT_MIN, INT_MAX, value)) {
        return notInRange(words[4], reason);
    }
    event.kind = InputEvent::Gamepad;
    event.gamepadType = words[2] == "button" ? 1u : 3u;
    event.key = static_cast<unsigned int>(code);
    event.value = static_cast<int>(value);
    return true;
}

// argumentCount may not exceed 4, the size of the array parseEvent reads the numbers into.
struct Form {
    const char* name;
    size_t argumentCount;
    InputEvent::Kind kind;
};

const Form kForms[] = {
    {"key", 2, InputEvent::Key},
    {"pointer", 4, InputEvent::Pointer},
    {"wheel", 1, InputEvent::Wheel},
    {"system", 1, InputEvent::System},
};

// Fills the event from the words after the frame number; false with a reason otherwise.
bool parseEvent(const std::vector<std::string>& words, InputEvent& event, std::string& reason) {
    if (words[1] == "sensor") {
        return parseSensor(words, event, reason);
    }
    if (words[1] == "gamepad") {
        return parseGamepad(words, event, reason);
    }
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if (words[1] == candidate.name) {
            form = &candidate;
        }
    }
    if (!form) {
        reason = "unknown event '" + words[1] + "'";
        return false;
    }
    if (words.size() != form->argumentCount + 2) {
        reason = std::string("'") + form->name + "' takes " + std::to_string(form->argumentCount) + " numbers";
        return false;
    }
    long numbers[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < form->argumentCount; ++i) {
        // These two numbers end up in the unsigned `key`, where -1 would turn into a huge code, so
        // they must not be negative. Coordinates, wheel deltas and message types may be.
        bool unsignedKey = (form->kind == InputEvent::Key && i == 0) || (form->kind == InputEvent::Pointer && i == 2);
        long lowest = unsignedKey ? 0 : INT_MIN;
        if (!parseNumber(words[i + 2], lowest, INT_MAX, numbers[i])) {
            return notInRange(words[i + 2], reason);
        }
    }
    // The condition's index among the numbers, with 0 meaning that the form has none; this works
    // because no form puts its condition first. In "10 pointer 5 6 0 4" the index is 3, so the
    // condition is words[5], the 4.
    const size_t conditionAt = form->kind == InputEvent::Key ? 1 : form->kind == InputEvent::Pointer ? 3 : 0;
    if (conditionAt != 0 && !isCondition(numbers[conditionAt])) {
        reason = shown(words[conditionAt + 2]) + " is not a condition (0, 1, 2, 4 or 6)";
        return false;
    }
    event.kind = form->kind;
    switch (form->kind) {
        case InputEvent::Key:
            event.key = static_cast<unsigned int>(numbers[0]);
            event.condition = static_cast<int>(numbers[1]);
            break;
        case InputEvent::Pointer:
            event.x = static_cast<int>(numbers[0]);
            event.y = static_cast<int>(numbers[1]);
            event.key = static_cast<unsigned int>(numbers[2]);
            event.condition = static_cast<int>(numbers[3]);
            break;
        case InputEvent::Wheel:
        case InputEvent::System:
            event.value = static_cast<int>(numbers[0]);
            break;
        // Not reached, as no entry of kForms has these kinds: their lines went to their own
        // parsers above.
        case InputEvent::Sensor:
        case InputEvent::Gamepad:
            break;
    }
    return true;
}

}  // namespace

std::vector<InputEvent> parseInputScript(const std::string& text, std::vector<std::string>& errors) {
    std::vector<InputEvent> events;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counts blank lines and comments too, so the number in an error matches the line in the
        // script.
        ++lineNumber;
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        std::string word;
        // Splitting at white space also drops a carriage return at the line's end, so scripts with
        // either kind of line ending read the same.
        while (wordStream >> word) {
            words.push_back(word);
        }
        // Only a '#' at the start of the first word makes a comment. After an event it counts as
        // one more word, and the line is refused for its number of words.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        // Made anew for each line, so nothing from a refused line reaches the next event.
        InputEvent event;
        std::string reason;
        if (words.size() < 2) {
            reason = "an event needs a frame number and a name";
        } else if (!parseNumber(words[0], 0, LONG_MAX, event.frame)) {
            reason = shown(words[0]) + " is not a frame number";
        } else if (parseEvent(words, event, reason)) {
            events.push_back(event);
            continue;
        }
        errors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    }
    // KORA_STANDIN_BeginFrame stops at the first event that is not yet due, so an early event
    // behind a later one would be held up. The sort must be stable to keep a press before its
    // release when both are in one frame.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace KoraInternal
