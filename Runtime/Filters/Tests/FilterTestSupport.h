#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

// The object model with every class's messages and name rules, once per test program.
inline void StartFilterModel() {
    static bool started = false;
    StartObjectModel();
    if (started) return;
    started = true;
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}
