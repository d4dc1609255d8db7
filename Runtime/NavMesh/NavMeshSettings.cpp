/*
 * Links the scene's mesh asset to the process-wide crowd manager, which is created and destroyed
 * with this class. Waking hands the asset's mesh and heightmaps to the manager, and the link
 * setters write straight to that same mesh.
 */
#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/Navigation/TiledNavMesh.h"

IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

void NavMeshSettings::RegisterClass() {
    RegisterClassOf<NavMeshSettings>(LevelGameManager::GetClassIDStatic(), "NavMeshSettings", false);
}

void NavMeshSettings::InitializeClass() { CreateNavMeshCrowdManager(); }

void NavMeshSettings::CleanupClass() { DestroyNavMeshCrowdManager(); }

void NavMeshSettings::WakeAfterLoad(int mode) {
    LevelGameManager::WakeAfterLoad(mode);
    // Mode 0 during play leaves the crowd as it is; other modes set it up again.
    if (mode == 0 && IsPlayerRunning()) return;
    NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr();
    if (!manager) return;
    NavMesh* navMesh = m_NavMesh.Resolve();
    if (navMesh) {
        manager->SetUpForMesh(navMesh->GetNavMesh(), &navMesh->GetHeightmaps());
    } else {
        // A null mesh is passed on as well, so agents do not stay in a crowd on the former mesh.
        manager->SetUpForMesh(nullptr, nullptr);
    }
}

// The reference is resolved on every call and no mesh pointer is kept, so a change of asset takes
// effect at once.
TiledNavMesh* NavMeshSettings::GetMesh() const {
    const NavMesh* navMesh = m_NavMesh.Resolve();
    return navMesh ? navMesh->GetNavMesh() : nullptr;
}

void NavMeshSettings::SetOffMeshLinkOccupied(PolygonRef ref, bool occupied) {
    if (TiledNavMesh* mesh = GetMesh()) mesh->SetOffMeshLinkOccupied(ref, occupied);
}

void NavMeshSettings::SetOffMeshLinkCostOverride(PolygonRef ref, float cost) {
    if (TiledNavMesh* mesh = GetMesh()) mesh->SetOffMeshLinkCostOverride(ref, cost);
}

void NavMeshSettings::SetOffMeshLinkUserId(PolygonRef ref, uint32_t userId) {
    if (TiledNavMesh* mesh = GetMesh()) mesh->SetOffMeshLinkUserId(ref, userId);
}

void NavMeshSettings::SetOffMeshLinkActivated(PolygonRef ref, bool activated) {
    if (TiledNavMesh* mesh = GetMesh()) mesh->SetOffMeshLinkActivated(ref, activated);
}

NavMeshSettings* GetNavMeshSettingsPtr() { return GetGlobalManagerTyped<NavMeshSettings>(kNavMeshSettings); }
