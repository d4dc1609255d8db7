#pragma once

#include "Runtime/BaseClasses/Component.h"

// Marks where light probes were placed; the player keeps nothing of its own for it.
class LightProbeGroup : public Component {
public:
    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 220; }
    static void RegisterClass();
};
