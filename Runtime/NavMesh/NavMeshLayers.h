#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdio>
#include <string>

// Type-tree meta flags of the layer fields: not editable, and hidden.
enum { kNavLayerHiddenField = 0x1, kNavLayerNotEditableField = 0x10 };

// One navigation layer (area): its name, default cost, and which of the two may be edited
// (bit 0 the name, bit 1 the cost).
struct NavMeshLayerData {
    std::string name;
    float cost = 1.0f;
    int editType = 3;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(name, "name", (editType & 1) ? 0 : kNavLayerNotEditableField);
        transfer.Transfer(cost, "cost", (editType & 2) ? 0 : kNavLayerNotEditableField);
        transfer.Transfer(editType, "editType", kNavLayerHiddenField | kNavLayerNotEditableField);
    }
};

// The project's table of the 32 navigation layers with their default costs.
class NavMeshLayers : public GlobalGameManager {
public:
    enum { kLayerCount = 32, kBuiltinLayerCount = 3 };

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 126; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;

    float GetLayerCost(int index) const;
    void SetLayerCost(int index, float cost);
    int GetNavMeshLayerFromName(const std::string& name) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    char name[32];
    for (int i = 0; i < kLayerCount; ++i) {
        if (i < kBuiltinLayerCount) {
            std::snprintf(name, sizeof(name), "Built-in Layer %d", i);
        } else {
            std::snprintf(name, sizeof(name), "User Layer %d", i - kBuiltinLayerCount);
        }
        transfer.Transfer(m_Layers[i], name);
    }
}

// Null before the project settings are loaded.
NavMeshLayers* GetNavMeshLayersPtr();
