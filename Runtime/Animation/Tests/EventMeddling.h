#pragma once

#include "Runtime/Mono/MonoIncludes.h"

#include <functional>

// What the EventMeddler test script's Meddle call runs: set by the test, empty otherwise.
inline std::function<void()>& EventMeddling() {
    static std::function<void()> meddling;
    return meddling;
}

inline void RunEventMeddling() {
    if (EventMeddling()) EventMeddling()();
}

inline void RegisterEventMeddling() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    mono_add_internal_call("EventMeddler::Meddle", reinterpret_cast<const void*>(&RunEventMeddling));
}
