#include "InputScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace KoraInternal {

namespace {

bool parseNumber(const std::string& word, long lowest, long highest, long& value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < lowest || parsed > highest) {
        return false;
    }
    value = parsed;
    return true;
}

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
        bool unsignedKey = (form->kind == InputEvent::Key && i == 0) || (form->kind == InputEvent::Pointer && i == 2);
        long lowest = unsignedKey ? 0 : INT_MIN;
        if (!parseNumber(words[i + 2], lowest, INT_MAX, numbers[i])) {
            reason = "'" + words[i + 2] + "' is not a number in range";
            return false;
        }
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
        ++lineNumber;
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        std::string word;
        while (wordStream >> word) {
            words.push_back(word);
        }
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        InputEvent event;
        std::string reason;
        if (words.size() < 2) {
            reason = "an event needs a frame number and a name";
        } else if (!parseNumber(words[0], 0, LONG_MAX, event.frame)) {
            reason = "'" + words[0] + "' is not a frame number";
        } else if (parseEvent(words, event, reason)) {
            events.push_back(event);
            continue;
        }
        errors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace KoraInternal
