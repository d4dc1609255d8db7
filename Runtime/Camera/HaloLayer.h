#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"

// A camera component kept for stored scenes: halos are drawn for every camera whose culling
// mask holds their layer, whether it carries one or not.
class HaloLayer : public Behaviour {
public:
    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 125; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
    }

    void AddToManager() override {}
    void RemoveFromManager() override {}
};
