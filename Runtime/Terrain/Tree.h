#pragma once

#include "Runtime/BaseClasses/Component.h"

// A stand-alone tree: hands the summed wind to its mesh renderer's shader every time the
// renderer is about to draw.
class Tree : public Component {
public:
    Tree(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 193; }
    static void RegisterClass();
    static void InitializeClass();

    int GetSupportedMessages() override { return kHasOnWillRenderObject; }
    void OnWillRenderObject();

    // Tree data is not kept: setting it does nothing and reading gives none.
    void SetTreeData(Object* data) { (void)data; }
    Object* GetTreeData() const { return nullptr; }
};
