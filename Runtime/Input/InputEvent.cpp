/*
 * Manages the lifetime of a GUI event, whose one owned resource is its command name. Construction,
 * assignment and SetCommandString go through DuplicateName, so two events never share a buffer and
 * each destructor can free its own.
 */
#include "Runtime/Input/InputEvent.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <cstring>

namespace {

// Null stays null, and a failed allocation also gives null, so an event can end up without the
// name it was given.
char* DuplicateName(const char* name) {
    if (!name) {
        return nullptr;
    }
    size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(AllocateMemory(size, 16, kMemUtility, 0, __FILE__, __LINE__));
    if (copy) {
        std::memcpy(copy, name, size);
    }
    return copy;
}

void FreeName(char* name) {
    if (name) {
        // The label must match the one DuplicateName allocates with.
        FreeMemory(name, kMemUtility);
    }
}

}  // namespace

// The name must start as null, because assignment, SetCommandString and the destructor all free
// whatever it holds.
InputEvent::InputEvent()
    : type(kIgnore),
      button(0),
      modifiers(0),
      pressure(0.0f),
      clickCount(0),
      character(0),
      keycode(0),
      commandString(nullptr) {}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type),
      mousePosition(other.mousePosition),
      delta(other.delta),
      button(other.button),
      modifiers(other.modifiers),
      pressure(other.pressure),
      clickCount(other.clickCount),
      character(other.character),
      keycode(other.keycode),
      commandString(DuplicateName(other.commandString)) {}

InputEvent& InputEvent::operator=(const InputEvent& other) {
    // The copy is made before the old name is freed: assigning an event to itself must not
    // read the buffer it has just released.
    char* name = DuplicateName(other.commandString);
    FreeName(commandString);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keycode = other.keycode;
    commandString = name;
    return *this;
}

InputEvent::~InputEvent() { FreeName(commandString); }

void InputEvent::SetCommandString(const char* name) {
    // Copied before the old name is freed, since the argument may be this event's own
    // commandString.
    char* copy = DuplicateName(name);
    FreeName(commandString);
    commandString = copy;
}
