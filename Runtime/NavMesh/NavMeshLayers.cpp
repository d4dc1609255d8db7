/*
 * Keeps the project's layer costs and passes each accepted change to the crowd, so that agents
 * already walking follow the table. Lookups by index are range checked and report an error, while
 * a lookup by name answers -1 without one.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

NavMeshLayers::NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {
    NavMeshLayers::Reset();
}

void NavMeshLayers::RegisterClass() {
    RegisterClassOf<NavMeshLayers>(GlobalGameManager::GetClassIDStatic(), "NavMeshLayers", false);
}

void NavMeshLayers::Reset() {
    // Entries in use go back to cost 1 and edit type 3 first, so user layers are cleared too.
    for (NavMeshLayerData& layer : m_Layers) layer = NavMeshLayerData();
    m_Layers[0].name = "Default";
    // Edit type 2 sets only bit 1: the cost may be edited, the name may not. The 0 below locks
    // both.
    m_Layers[0].editType = 2;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2.0f;
    m_Layers[2].editType = 2;
}

float NavMeshLayers::GetLayerCost(int index) const {
    if (index < 0 || index >= kLayerCount) {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(int index, float cost) {
    if (index < 0 || index >= kLayerCount) {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    // Without a manager the cost still stays in the table.
    if (NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr()) manager->ApplyLayerCost(index, cost);
}

int NavMeshLayers::GetNavMeshLayerFromName(const std::string& name) const {
    for (int i = 0; i < kLayerCount; ++i) {
        // With duplicate names the lowest index wins.
        if (m_Layers[i].name == name) return i;
    }
    return -1;
}

NavMeshLayers* GetNavMeshLayersPtr() { return GetGlobalManagerTyped<NavMeshLayers>(kNavMeshLayers); }
