#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>

class TiledNavMesh;

// The scene's navigation: which NavMesh asset it walks on.
class NavMeshSettings : public LevelGameManager {
public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 196; }
    static void RegisterClass();
    // The process-wide crowd manager lives with this class.
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_NavMesh, "m_NavMesh");
    }

    void WakeAfterLoad(int mode) override;

    NavMesh* GetNavMesh() const { return m_NavMesh.Resolve(); }
    void SetNavMesh(NavMesh* navMesh) { m_NavMesh = PPtr<NavMesh>(navMesh); }

    // Off-mesh link state on the asset's mesh; nothing happens without one.
    void SetOffMeshLinkOccupied(PolygonRef ref, bool occupied);
    void SetOffMeshLinkCostOverride(PolygonRef ref, float cost);
    void SetOffMeshLinkUserId(PolygonRef ref, uint32_t userId);
    void SetOffMeshLinkActivated(PolygonRef ref, bool activated);

private:
    TiledNavMesh* GetMesh() const;

    PPtr<NavMesh> m_NavMesh;
};

// Null while no scene is loaded.
NavMeshSettings* GetNavMeshSettingsPtr();
