#pragma once

#include "Runtime/BaseClasses/Component.h"

// A component kept for old scenes: no fields and no behaviour of its own.
class Pipeline : public Component {
public:
    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 17; }
    static void RegisterClass();
};
