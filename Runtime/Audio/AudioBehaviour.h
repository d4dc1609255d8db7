#pragma once

#include "Runtime/GameCode/Behaviour.h"

// The common base of the audio components that the audio manager drives.
class AudioBehaviour : public Behaviour {
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 180; }
    static void RegisterClass();
};
