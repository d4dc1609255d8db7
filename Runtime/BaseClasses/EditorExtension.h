#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The common base of game objects, components and named assets; it adds nothing.
class EditorExtension : public Object {
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 18; }
    static void RegisterClass();
};
