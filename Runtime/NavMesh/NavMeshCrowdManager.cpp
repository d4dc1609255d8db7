/*
 * Runs one crowd on one navigation mesh at a time and passes each step's result to the agents.
 * Setting up a mesh first detaches the agents of the previous one, then initialises the crowd, its
 * height query, the off-mesh links and the avoidance presets. Update feeds the frame time to Step,
 * which advances the crowd and then calls each active slot's owner. Without a crowd or its query,
 * a step does nothing.
 */
#include "Runtime/NavMesh/NavMeshCrowdManager.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

const int kInitialAgentCapacity = 4;
const int kPathIterationBudget = 100;

NavMeshCrowdManager* gCrowdManager = nullptr;

// Null means that the mesh has no slots or that slot 0 is empty; the caller takes its mesh-wide
// settings from this one header.
const NavMeshTileHeader* FirstSlotHeader(const TiledNavMesh& mesh) {
    return mesh.GetMaxTiles() > 0 ? mesh.GetTile(0)->header : nullptr;
}

// Every link starts over activated only: no agent on it, no owner, no cost of its own.
void ResetOffMeshLinks(TiledNavMesh& mesh) {
    for (int i = 0; i < mesh.GetMaxTiles() && i < mesh.GetLoadedTileCount(); ++i) {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (!tile->header) continue;
        for (int k = 0; k < tile->header->offMeshConCount; ++k) {
            // A tile's link polygons sit in one run: with offMeshBase 40 and a count of 3,
            // polygons 40, 41 and 42 are reset.
            tile->polys[tile->header->offMeshBase + k].LinkState() = kLinkStateActive;
        }
    }
}

}  // namespace

NavMeshCrowdManager::NavMeshCrowdManager() : m_Crowd(nullptr), m_DebugRecord(nullptr), m_HeightQuery(nullptr) {}

NavMeshCrowdManager::~NavMeshCrowdManager() {
    // The crowd's query was given a pointer to the height query, so the crowd goes first.
    delete m_Crowd;
    delete m_HeightQuery;
}

NavQuery* NavMeshCrowdManager::GetCrowdQuery() const { return m_Crowd ? m_Crowd->GetQuery() : nullptr; }

const TiledNavMesh* NavMeshCrowdManager::GetCrowdMesh() const {
    const NavQuery* query = GetCrowdQuery();
    return query ? query->GetMesh() : nullptr;
}

void NavMeshCrowdManager::SetUpForMesh(TiledNavMesh* mesh, const std::vector<HeightmapData>* heightmaps) {
    // Whatever mesh the crowd ran on, its agents leave before it is purged or rebuilt:
    // an agent left holding its slot would read a crowd that no longer has it.
    ReleaseMesh(GetCrowdMesh());
    if (!mesh) {
        // ReleaseMesh returns early when the crowd has no mesh, so this purge covers that case.
        if (m_Crowd) m_Crowd->Purge();
        return;
    }
    const NavMeshTileHeader* header = FirstSlotHeader(*mesh);
    if (mesh->GetLoadedTileCount() == 0 || !header) return;

    if (!m_Crowd) m_Crowd = new NavCrowd();
    if (!m_Crowd->Init(kInitialAgentCapacity, 10.0f * header->walkableRadius, mesh, kPathIterationBudget)) {
        ErrorString("Navigation crowd could not be set up for the scene's NavMesh");
        return;
    }
    NavQuery* query = m_Crowd->GetQuery();
    const bool heights = (heightmaps && !heightmaps->empty()) || (header->flags & kNavTileFlagHeightMesh);
    delete m_HeightQuery;
    m_HeightQuery = heights ? new HeightMeshQuery(query, heightmaps) : nullptr;
    // Set even when null, so that the query can't keep a pointer to the height query deleted
    // above.
    query->SetHeightQuery(m_HeightQuery);

    ResetOffMeshLinks(*mesh);

    // Copied by value: preset 0 stays as it is, and presets 1 to 4 differ from it only in the
    // adaptive fields. For i = 2, preset 3 gets 7 divisions, 2 rings and depth 3.
    const AvoidancePreset base = *m_Crowd->GetAvoidancePreset(0);
    const uint8_t adaptive[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        AvoidancePreset preset = base;
        preset.adaptiveDivisions = adaptive[i][0];
        preset.adaptiveRings = adaptive[i][1];
        preset.adaptiveDepth = adaptive[i][2];
        m_Crowd->SetAvoidancePreset(i + 1, preset);
    }
}

void NavMeshCrowdManager::ReleaseMesh(const TiledNavMesh* mesh) {
    // A mesh other than the crowd's own is ignored, so releasing it doesn't disturb the running
    // agents.
    if (!m_Crowd || !mesh || GetCrowdMesh() != mesh) return;
    for (int i = 0; i < m_Crowd->GetAgentCapacity(); ++i) {
        const NavCrowdAgent* agent = m_Crowd->GetAgent(i);
        if (agent->active && agent->params.owner) agent->params.owner->RemoveFromCrowd();
    }
    m_Crowd->Purge();
}

void NavMeshCrowdManager::Update() { Step(GetDeltaTime()); }

void NavMeshCrowdManager::Step(float dt) {
    if (!m_Crowd || !m_Crowd->GetQuery() || dt == 0.0f) return;
    OrvexContext context;
    m_Crowd->Update(dt, m_DebugRecord, &context);
    // A separate pass after the update, so each owner reads a crowd that has finished moving.
    for (int i = 0; i < m_Crowd->GetAgentCapacity(); ++i) {
        const NavCrowdAgent* agent = m_Crowd->GetAgent(i);
        if (agent->active && agent->params.owner) agent->params.owner->UpdateAfterCrowd(dt);
    }
}

void NavMeshCrowdManager::ApplyLayerCost(int layer, float cost) {
    if (!m_Crowd) return;
    for (int i = 0; i < m_Crowd->GetAgentCapacity(); ++i) {
        if (!m_Crowd->GetAgent(i)->active) continue;
        NavQueryFilter* filter = m_Crowd->GetFilter(i);
        // An equal cost is skipped so that the agent's path isn't marked stale for nothing. Free
        // slots are passed over too, so an agent that joins later isn't affected by this call.
        if (filter->GetAreaCost(layer) == cost) continue;
        filter->SetAreaCost(layer, cost);
        m_Crowd->MarkPathStale(i);
    }
}

NavMeshCrowdManager* GetNavMeshCrowdManagerPtr() { return gCrowdManager; }

void CreateNavMeshCrowdManager() {
    if (!gCrowdManager) gCrowdManager = new NavMeshCrowdManager();
}

void DestroyNavMeshCrowdManager() {
    delete gCrowdManager;
    // Cleared so that getters see null and a later create call can build a new manager.
    gCrowdManager = nullptr;
}
