#pragma once

#include <vector>

class HeightMeshQuery;
class NavCrowd;
class NavQuery;
class TiledNavMesh;
struct HeightmapData;

// The one crowd of the running scene: set up for the scene's mesh, stepped once a frame
// before the scripts' update, released before its mesh is freed.
class NavMeshCrowdManager {
public:
    NavMeshCrowdManager();
    ~NavMeshCrowdManager();
    NavMeshCrowdManager(const NavMeshCrowdManager&) = delete;
    NavMeshCrowdManager& operator=(const NavMeshCrowdManager&) = delete;

    void SetUpForMesh(TiledNavMesh* mesh, const std::vector<HeightmapData>* heightmaps);
    void ReleaseMesh(const TiledNavMesh* mesh);
    void Update();
    // Steps the crowd and hands the results to the agents.
    void Step(float dt);
    void ApplyLayerCost(int layer, float cost);

    NavCrowd* GetCrowd() const { return m_Crowd; }
    NavQuery* GetCrowdQuery() const;
    const TiledNavMesh* GetCrowdMesh() const;

private:
    NavCrowd* m_Crowd;
    void* m_DebugRecord;  // never made in the player
    HeightMeshQuery* m_HeightQuery;
};

// Made and destroyed with the scene settings' class; null outside that span.
NavMeshCrowdManager* GetNavMeshCrowdManagerPtr();
void CreateNavMeshCrowdManager();
void DestroyNavMeshCrowdManager();
