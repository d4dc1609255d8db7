/*
 * Steers a group of agents over the navigation mesh, one step per Update. Agents, filters and
 * traversals lie in parallel arrays under the same index, and move requests wait in a list of
 * their own until the path queue has answered. A step takes finished paths into the corridors,
 * gathers neighbours, walls and corners, derives a desired and then a planned velocity,
 * integrates, pushes overlapping agents apart and puts positions back on the mesh. The stages hand
 * results on through the agents' fields, so their order matters. Init must come before AddAgent,
 * which needs the query it creates.
 */
#include "Runtime/Navigation/NavCrowd.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/ProximityGrid.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

const int kSamplerCircles = 8;
const int kSamplerSegments = 8;
const int kQueuePathSize = 256;
const int kQueueSearchNodes = 4096;
const int kCrowdQueryNodes = 512;
const int kCorridorCapacity = 256;
const float kTopologyInterval = 0.5f;
const int kCollisionIterations = 4;
const int kMaxSlideVisited = 16;

template <class T>
T* AllocateArray(int count) {
    return static_cast<T*>(NavAllocate(sizeof(T) * count, kNavAllocPermanent));
}

// The count must match the number of constructed items, since a destructor runs for each one
// before the block is freed. Arrays of plain pointers and requests go straight to NavFree instead.
template <class T>
void DestroyArray(T* items, int count) {
    if (!items) return;
    for (int i = 0; i < count; ++i) items[i].~T();
    NavFree(items);
}

float Distance2DSqr(const Vector3f& a, const Vector3f& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Vector3f Horizontal(const Vector3f& v) { return Vector3f(v.x, 0.0f, v.z); }

// The height comes from the tile in slot 0 and then applies to the whole crowd. The result is 0
// without a mesh, without tile slots or when that slot holds no header.
float WalkableHeightOfFirstSlot(const TiledNavMesh* mesh) {
    if (!mesh || mesh->GetMaxTiles() == 0 || !mesh->GetTile(0)->header) return 0.0f;
    return mesh->GetTile(0)->header->walkableHeight;
}

// Keeps the nearest candidates in no particular order. A full list gives up its furthest entry if
// the new one is nearer: with squared distances 4, 9 and 1 and a limit of 3, a candidate at 5
// replaces the 9, while one at 10 is dropped.
void AddNeighbour(int index, float distanceSqr, NavCrowdNeighbour* list, int& count, int limit) {
    if (count < limit) {
        list[count].index = index;
        list[count].distanceSqr = distanceSqr;
        ++count;
        return;
    }
    int furthest = -1;
    for (int i = 0; i < count; ++i) {
        if (furthest < 0 || list[i].distanceSqr > list[furthest].distanceSqr) furthest = i;
    }
    if (furthest >= 0 && list[furthest].distanceSqr > distanceSqr) {
        list[furthest].index = index;
        list[furthest].distanceSqr = distanceSqr;
    }
}

}  // namespace

void dtContext::StartTimer(int) {}
void dtContext::StopTimer(int) {}

NavCrowd::NavCrowd()
    : m_Capacity(0),
      m_PathIterationBudget(0),
      m_Agents(nullptr),
      m_ActiveAgents(nullptr),
      m_ActiveCount(0),
      m_Traversals(nullptr),
      m_Filters(nullptr),
      m_Sampler(nullptr),
      m_Grid(nullptr),
      m_PathResult(nullptr),
      m_QueryExtents(0.0f, 0.0f, 0.0f),
      m_MaxAgentRadius(0.0f),
      m_SampleCount(0),
      m_MoveRequests(nullptr),
      m_MoveRequestCount(0),
      m_Query(nullptr) {}

NavCrowd::~NavCrowd() { Purge(); }

// Relies on m_Capacity for the number of destructors to run, so the capacity may be cleared only
// afterwards, as Purge does. Clearing the pointers makes a second call harmless.
void NavCrowd::FreeArrays() {
    DestroyArray(m_Agents, m_Capacity);
    NavFree(m_ActiveAgents);
    DestroyArray(m_Traversals, m_Capacity);
    DestroyArray(m_Filters, m_Capacity);
    NavFree(m_MoveRequests);
    m_Agents = nullptr;
    m_ActiveAgents = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_MoveRequests = nullptr;
}

void NavCrowd::Purge() {
    FreeArrays();
    m_Capacity = 0;
    m_ActiveCount = 0;
    m_MoveRequestCount = 0;
    if (m_Sampler) {
        m_Sampler->~VelocitySampler();
        NavFree(m_Sampler);
        m_Sampler = nullptr;
    }
    if (m_Grid) {
        m_Grid->~ProximityGrid();
        NavFree(m_Grid);
        m_Grid = nullptr;
    }
    NavFree(m_PathResult);
    m_PathResult = nullptr;
    m_PathQueue.Purge();
    NavQuery::Destroy(m_Query);
    m_Query = nullptr;
}

// Starts from an empty crowd, so a second call drops all agents and requests. A failure returns at
// once and leaves what was already built to the next Purge, which copes with members that are
// still null. The search extents are derived from the largest radius: 0.5 gives (1, 0.75, 1).
bool NavCrowd::Init(int capacity, float maxAgentRadius, const TiledNavMesh* mesh, int pathIterationBudget) {
    Purge();
    m_MaxAgentRadius = maxAgentRadius;
    m_PathIterationBudget = pathIterationBudget;
    m_QueryExtents = Vector3f(2.0f * maxAgentRadius, 1.5f * maxAgentRadius, 2.0f * maxAgentRadius);

    void* samplerMemory = NavAllocate(sizeof(VelocitySampler), kNavAllocPermanent);
    if (!samplerMemory) return false;
    m_Sampler = new (samplerMemory) VelocitySampler();
    if (!m_Sampler->Init(kSamplerCircles, kSamplerSegments)) return false;

    for (int i = 0; i < kPresetCount; ++i) m_Presets[i] = AvoidancePreset();

    m_PathResult = AllocateArray<PolygonRef>(kMaxPathResult);
    if (!m_PathResult) return false;
    if (!mesh || !m_PathQueue.Init(kQueuePathSize, kQueueSearchNodes, mesh)) return false;
    m_Query = NavQuery::Create();
    if (!m_Query || NavStatusFailed(m_Query->Init(mesh, kCrowdQueryNodes))) {
        NavQuery::Destroy(m_Query);
        m_Query = nullptr;
        return false;
    }
    m_MoveRequestCount = 0;
    GrowAgentCapacity(capacity);
    return true;
}

// Grows to the given capacity and never shrinks. Agent indices survive, but the arrays move, so
// pointers from GetAgent, GetFilter and GetOffMeshTraversal are invalid after a successful call.
// AddAgent can trigger this.
bool NavCrowd::GrowAgentCapacity(int capacity) {
    if (m_Capacity >= capacity) return false;
    NavCrowdAgent* agents = AllocateArray<NavCrowdAgent>(capacity);
    NavCrowdAgent** active = AllocateArray<NavCrowdAgent*>(capacity);
    OffMeshTraversal* traversals = AllocateArray<OffMeshTraversal>(capacity);
    NavQueryFilter* filters = AllocateArray<NavQueryFilter>(capacity);
    MoveRequest* requests = AllocateArray<MoveRequest>(capacity);
    void* gridMemory = NavAllocate(sizeof(ProximityGrid), kNavAllocPermanent);
    ProximityGrid* grid = gridMemory ? new (gridMemory) ProximityGrid() : nullptr;
    const bool ok = agents && active && traversals && filters && requests && grid &&
                    grid->Init(4 * capacity, 1.1f * m_MaxAgentRadius);
    // Nothing but the grid has been constructed yet, so the new arrays are released as raw memory.
    // The old arrays have not been touched, and the crowd goes on with its former capacity.
    if (!ok) {
        NavFree(agents);
        NavFree(active);
        NavFree(traversals);
        NavFree(filters);
        NavFree(requests);
        if (grid) grid->~ProximityGrid();
        NavFree(gridMemory);
        return false;
    }
    if (m_Grid) {
        m_Grid->~ProximityGrid();
        NavFree(m_Grid);
    }
    m_Grid = grid;

    for (int i = 0; i < capacity; ++i) {
        new (&agents[i]) NavCrowdAgent();
        new (&traversals[i]) OffMeshTraversal();
        new (&filters[i]) NavQueryFilter();
    }
    for (int i = 0; i < m_Capacity; ++i) {
        NavCrowdAgent& from = m_Agents[i];
        NavCrowdAgent& to = agents[i];
        // Swapping hands over ownership of the path array. The old agent is left with the new
        // agent's empty corridor, so destroying the old array does not free a path that is in use.
        to.corridor.Swap(from.corridor);
        to.wallCache = from.wallCache;
        to.params = from.params;
        std::memcpy(to.neighbours, from.neighbours, sizeof(to.neighbours));
        to.neighbourCount = from.neighbourCount;
        std::memcpy(to.cornerPolygons, from.cornerPolygons, sizeof(to.cornerPolygons));
        std::memcpy(to.cornerPoints, from.cornerPoints, sizeof(to.cornerPoints));
        std::memcpy(to.cornerFlags, from.cornerFlags, sizeof(to.cornerFlags));
        to.cornerCount = from.cornerCount;
        to.position = from.position;
        to.displacement = from.displacement;
        to.desiredVelocity = from.desiredVelocity;
        to.velocity = from.velocity;
        to.plannedVelocity = from.plannedVelocity;
        to.measuredVelocity = from.measuredVelocity;
        to.reserved = from.reserved;
        to.topologyTimer = from.topologyTimer;
        to.desiredSpeed = from.desiredSpeed;
        to.state = from.state;
        to.active = from.active;
        to.stop = from.stop;
        to.braking = from.braking;
        to.pathPending = from.pathPending;
        traversals[i] = m_Traversals[i];
        filters[i] = m_Filters[i];
    }
    // Requests refer to agents by index and stay correct after a plain copy. The active list is
    // not copied, because its pointers lead into the old array; Update refills it before any stage
    // reads it.
    if (m_MoveRequestCount) std::memcpy(requests, m_MoveRequests, sizeof(MoveRequest) * m_MoveRequestCount);
    const int oldCapacity = m_Capacity;
    DestroyArray(m_Agents, oldCapacity);
    NavFree(m_ActiveAgents);
    DestroyArray(m_Traversals, oldCapacity);
    DestroyArray(m_Filters, oldCapacity);
    NavFree(m_MoveRequests);
    m_Agents = agents;
    m_ActiveAgents = active;
    m_Traversals = traversals;
    m_Filters = filters;
    m_MoveRequests = requests;
    m_Capacity = capacity;
    return true;
}

NavCrowdAgent* NavCrowd::GetAgent(int index) {
    return index >= 0 && index < m_Capacity ? &m_Agents[index] : nullptr;
}

const NavCrowdAgent* NavCrowd::GetAgent(int index) const {
    return index >= 0 && index < m_Capacity ? &m_Agents[index] : nullptr;
}

const OffMeshTraversal* NavCrowd::GetOffMeshTraversal(int index) const {
    return index >= 0 && index < m_Capacity ? &m_Traversals[index] : nullptr;
}

NavQueryFilter* NavCrowd::GetFilter(int index) {
    return index >= 0 && index < m_Capacity ? &m_Filters[index] : nullptr;
}

// Writes the agent's current mask and reserved radius into the filter of its slot and returns that
// filter by reference. Going through here before a query is what makes changed parameters take
// effect. The agent must be an element of m_Agents, since its index is taken from its address.
const NavQueryFilter& NavCrowd::GetAgentFilter(const NavCrowdAgent& agent) {
    NavQueryFilter& filter = m_Filters[AgentIndex(&agent)];
    filter.SetIncludeFlags(agent.params.walkableMask);
    filter.SetRadius(agent.reserved);
    return filter;
}

void NavCrowd::SetAvoidancePreset(int slot, const AvoidancePreset& preset) {
    if (slot >= 0 && slot < kPresetCount) m_Presets[slot] = preset;
}

const AvoidancePreset* NavCrowd::GetAvoidancePreset(int slot) const {
    return slot >= 0 && slot < kPresetCount ? &m_Presets[slot] : nullptr;
}

// Returns the slot index, or -1 when there is no query, no polygon within the search extents, or
// no memory. The slot is marked active after the last check that can fail, so an unsuccessful call
// leaves it free. The agent starts on the nearest point of the mesh, not on the requested
// position.
int NavCrowd::AddAgent(const Vector3f& position, const NavCrowdAgentParams& params) {
    if (!m_Query || !m_Query->GetMesh()) return -1;
    int slot = -1;
    for (int i = 0; i < m_Capacity; ++i) {
        if (!m_Agents[i].active) {
            slot = i;
            break;
        }
    }
    // With 4 slots in use the capacity becomes 8 and the new agent takes slot 4, the first of the
    // added ones. From a capacity of 0 it grows to 1.
    if (slot < 0) {
        const int oldCapacity = m_Capacity;
        if (!GrowAgentCapacity(NavMax(1, 2 * m_Capacity))) return -1;
        slot = oldCapacity;
    }

    // The slot's own filter cannot serve here, because it is filled from agent.params, which still
    // belong to the slot's former user.
    NavQueryFilter filter(params.walkableMask);
    PolygonRef polygon = 0;
    Vector3f nearest = position;
    m_Query->FindNearestPoly(position.GetPtr(), m_QueryExtents.GetPtr(), &filter, &polygon, nearest.GetPtr());
    if (!polygon) return -1;

    NavCrowdAgent& agent = m_Agents[slot];
    if (!agent.corridor.Init(m_Query->GetMesh(), kCorridorCapacity)) return -1;
    agent.corridor.Reset(polygon, nearest);
    agent.wallCache.Reset();
    agent.params = params;
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    agent.measuredVelocity = agent.desiredVelocity = agent.plannedVelocity = agent.velocity = Vector3f(0, 0, 0);
    agent.displacement = Vector3f(0, 0, 0);
    agent.position = nearest;
    agent.reserved = agent.topologyTimer = agent.desiredSpeed = 0.0f;
    agent.state = kCrowdAgentIdle;
    agent.active = 1;
    agent.stop = agent.braking = agent.pathPending = 0;
    return slot;
}

// Finishing the traversal first releases a link the agent may be holding. The slot and the indices
// of the other agents stay as they are, and a pending request is dropped in the next update
// because the agent is inactive.
void NavCrowd::RemoveAgent(int index) {
    NavCrowdAgent* agent = GetAgent(index);
    if (!agent) return;
    CompleteOffMeshTraversal(index);
    agent->active = 0;
    agent->corridor.Free();
}

void NavCrowd::UpdateAgentParameters(int index, const NavCrowdAgentParams& params) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->params = params;
}

MoveRequest* NavCrowd::FindRequest(int index) {
    for (int i = 0; i < m_MoveRequestCount; ++i) {
        if (m_MoveRequests[i].agentIndex == index) return &m_MoveRequests[i];
    }
    return nullptr;
}

// An agent has at most one request, so an existing one is handed back with its contents and a new
// one starts zeroed. The result is null for a bad index, a null polygon or a full list. The caller
// must fill in agentIndex, or a new request would belong to agent 0.
MoveRequest* NavCrowd::PrepareRequest(int index, PolygonRef polygon) {
    if (!GetAgent(index) || !polygon) return nullptr;
    if (MoveRequest* existing = FindRequest(index)) return existing;
    if (m_MoveRequestCount >= m_Capacity) return nullptr;
    MoveRequest* request = &m_MoveRequests[m_MoveRequestCount++];
    std::memset(static_cast<void*>(request), 0, sizeof(MoveRequest));
    request->state = kMoveRequestNone;
    return request;
}

bool NavCrowd::RequestMoveTarget(int index, PolygonRef polygon, const Vector3f& position) {
    MoveRequest* request = PrepareRequest(index, polygon);
    if (!request) return false;
    request->agentIndex = index;
    request->targetRef = polygon;
    request->targetPosition = position;
    // Clearing the handle detaches the request from an earlier search, so a result for the old
    // target is not picked up. The request's path starts as the target polygon alone and grows
    // when the target is adjusted before the search has ended.
    request->handle = 0;
    request->state = kMoveRequestRequesting;
    request->path[0] = polygon;
    request->pathCount = 1;
    NavCrowdAgent& agent = m_Agents[index];
    // An agent on a link keeps its state, because the crossing has to finish before it can walk
    // again.
    if (agent.state != kCrowdAgentOffMesh) agent.state = kCrowdAgentMoving;
    agent.pathPending = 1;
    return true;
}

bool NavCrowd::AdjustMoveTarget(int index, PolygonRef polygon, const Vector3f& position) {
    // This has to be known before PrepareRequest, which creates a missing request. A request
    // already under way keeps its state and merely gets its target shifted; a new one moves the
    // end of the present corridor without a search.
    const bool existing = GetAgent(index) && FindRequest(index);
    MoveRequest* request = PrepareRequest(index, polygon);
    if (!request) return false;
    if (!existing) {
        request->state = kMoveRequestAdjustOnly;
        request->agentIndex = index;
    }
    request->adjustRef = polygon;
    request->adjustPosition = position;
    NavCrowdAgent& agent = m_Agents[index];
    if (agent.state != kCrowdAgentOffMesh) agent.state = kCrowdAgentMoving;
    agent.pathPending = 1;
    return true;
}

// Stops the agent where it is with a corridor of one polygon. Clearing pathPending also cancels an
// open request: the next UpdateMoveRequests sees the flag and removes it.
void NavCrowd::ResetMoveTarget(int index) {
    NavCrowdAgent* agent = GetAgent(index);
    if (!agent || !agent->active) return;
    agent->cornerCount = 0;
    agent->pathPending = 0;
    agent->corridor.Reset(agent->corridor.GetFirstPolygon(), agent->position);
    agent->state = kCrowdAgentIdle;
    agent->desiredVelocity = Vector3f(0, 0, 0);
    m_Traversals[index].active = 0;
}

// Takes a path that was computed elsewhere and fits it to where the agent stands. An empty path,
// or one that cannot be joined to the agent's polygon, leaves the agent idle with an invalid
// corridor of one polygon.
void NavCrowd::SetAgentPath(int index, const Vector3f& target, const PolygonRef* polygons, int count, bool partial) {
    NavCrowdAgent* agent = GetAgent(index);
    if (!agent || !agent->active || !m_Query) return;
    m_Traversals[index].active = 0;
    agent->cornerCount = 0;
    const PolygonRef current = agent->corridor.GetFirstPolygon();
    if (count <= 0) {
        agent->corridor.Reset(current, agent->position);
        agent->corridor.SetValid(false);
        agent->state = kCrowdAgentIdle;
        return;
    }
    // Polygons before the agent's own are behind it and are skipped: for path A B C and an agent
    // on B, found is 1 and B C is stored. Without a current polygon the list is taken from its
    // start.
    int found = current == 0 ? 0 : -1;
    for (int i = 0; found < 0 && i < count; ++i) {
        if (polygons[i] == current) found = i;
    }
    if (found >= 0) {
        agent->corridor.SetCorridor(target, polygons + found, count - found, partial);
        agent->state = kCrowdAgentMoving;
        return;
    }
    // The agent is not on the path, so the corridor is laid from the path's first polygon and then
    // moved to the agent. The placeholder position differs from the agent's, which keeps
    // MovePosition from returning early. The result counts if the move ends on the agent's own
    // polygon.
    agent->corridor.Reset(polygons[0], Vector3f(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    agent->corridor.SetCorridor(target, polygons, count, partial);
    agent->corridor.MovePosition(agent->position, *m_Query, GetAgentFilter(*agent));
    if (agent->corridor.GetFirstPolygon() == current) {
        agent->state = kCrowdAgentMoving;
        return;
    }
    agent->corridor.Reset(current, agent->position);
    agent->corridor.SetValid(false);
    agent->state = kCrowdAgentIdle;
}

// Puts the agent back to walking from rest and frees the link for others. It runs when a crossing
// reaches its end and when an agent is removed. The query holds the mesh as const, hence the cast
// for changing the link's state.
void NavCrowd::CompleteOffMeshTraversal(int index) {
    NavCrowdAgent* agent = GetAgent(index);
    if (!agent) return;
    OffMeshTraversal& traversal = m_Traversals[index];
    agent->state = kCrowdAgentMoving;
    agent->velocity = Vector3f(0, 0, 0);
    if (m_Query && m_Query->GetMesh() && traversal.linkRef) {
        const_cast<TiledNavMesh*>(m_Query->GetMesh())->SetOffMeshLinkOccupied(traversal.linkRef, false);
    }
    traversal.active = 0;
}

// Writes the position but not the corridor. For a walking agent the next update slides the
// corridor from its old place towards the new one and takes over the point it reaches, so the
// agent may not stay exactly where it was put.
void NavCrowd::WarpAgent(int index, const Vector3f& position) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->position = position;
}

void NavCrowd::SetAgentVelocity(int index, const Vector3f& velocity) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->velocity = velocity;
}

// Slides the corridor to the point at once, so walls limit the move and the agent ends on the
// corridor's position instead of the given one.
void NavCrowd::MoveAgentTo(int index, const Vector3f& point) {
    NavCrowdAgent* agent = GetAgent(index);
    if (!agent || !agent->active || !m_Query) return;
    agent->corridor.MovePosition(point, *m_Query, GetAgentFilter(*agent));
    agent->position = agent->corridor.GetPosition();
}

void NavCrowd::StopAgent(int index) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->stop = 1;
}

void NavCrowd::ResumeAgent(int index) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->stop = 0;
}

void NavCrowd::MarkPathStale(int index) {
    if (NavCrowdAgent* agent = GetAgent(index)) agent->corridor.MarkPathStale();
}

Vector3f NavCrowd::GetSteeringTarget(const NavCrowdAgent& agent) const {
    return agent.cornerCount > 0 ? agent.cornerPoints[0] : agent.corridor.GetTarget();
}

// Gives the straight horizontal distance to the goal, capped at range, so a result equal to range
// means far away or unknown. With range 1, a goal 0.4 away gives 0.4 and one 5 away gives 1. When
// several corners are known and the last is not the end of the path, the goal is still out of
// sight and range is returned.
float NavCrowd::GetDistanceToGoal(const NavCrowdAgent& agent, float range) const {
    Vector3f goal;
    if (agent.cornerCount < 2) {
        goal = agent.corridor.GetTarget();
    } else if (agent.cornerFlags[agent.cornerCount - 1] & kNavCornerEnd) {
        goal = agent.cornerPoints[agent.cornerCount - 1];
    } else {
        return range;
    }
    return NavMin(std::sqrt(Distance2DSqr(agent.position, goal)), range);
}

// Runs the stages in a fixed order. Corners must be found before validity checks and link
// triggers, which read them, and neighbours must be gathered before steering, planning and
// collisions. Wall gathering runs ahead of FindCorners and so looks at the corners of the previous
// step.
void NavCrowd::Update(float dt, void*, dtContext* context) {
    // A zero step would only turn the measured velocities into 0 / 0.
    if (!m_Query || !m_Query->GetMesh() || !(dt > 0.0f)) return;
    const bool timers = context && context->GetTimersEnabled();
    if (timers) context->StartTimer(1);
    m_SampleCount = 0;
    m_ActiveCount = 0;
    for (int i = 0; i < m_Capacity; ++i) {
        if (m_Agents[i].active) m_ActiveAgents[m_ActiveCount++] = &m_Agents[i];
    }

    UpdateMoveRequests();
    UpdateTopologyOptimization(dt);

    m_Grid->Clear();
    for (int i = 0; i < m_ActiveCount; ++i) {
        const NavCrowdAgent& agent = *m_ActiveAgents[i];
        const float r = agent.params.radius;
        // The item id is the index in the active list, not the agent's slot. Neighbour lists store
        // the same ids, so they are meaningful while that list stands, until the next update
        // rebuilds it.
        m_Grid->AddItem(static_cast<uint16_t>(i), agent.position.x - r, agent.position.z - r,
                        agent.position.x + r, agent.position.z + r);
    }
    if (timers) context->StartTimer(2);
    FindNeighboursAndWalls(m_ActiveCount);
    FindCorners();
    for (int i = 0; i < m_ActiveCount; ++i) CheckPathValidity(*m_ActiveAgents[i]);
    TriggerOffMeshLinks();
    if (timers) context->StopTimer(2);
    if (timers) context->StartTimer(3);
    Steer(dt);
    Plan();
    if (timers) context->StopTimer(3);
    if (timers) context->StartTimer(4);
    Integrate(dt);
    ResolveCollisions();
    ConstrainToMesh();
    TraverseOffMeshLinks(dt);
    if (timers) context->StopTimer(4);
    // measuredVelocity held the position before integration.
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        agent.measuredVelocity = (agent.position - agent.measuredVelocity) / dt;
    }
    if (timers) context->StopTimer(1);
}

// Works in three passes: adjust targets and hand new searches to the queue, let the queue work
// within its iteration budget, then collect finished paths. A search submitted in the first pass
// can therefore be answered in the same update if the budget suffices.
void NavCrowd::UpdateMoveRequests() {
    for (int i = 0; i < m_MoveRequestCount; ++i) {
        MoveRequest& request = m_MoveRequests[i];
        NavCrowdAgent& agent = m_Agents[request.agentIndex];
        if (!agent.active || !agent.pathPending) {
            request.state = kMoveRequestNone;
            continue;
        }
        const NavQueryFilter& filter = GetAgentFilter(agent);
        if (request.adjustRef) {
            if (request.state == kMoveRequestAdjustOnly) {
                agent.corridor.MoveTargetPosition(request.adjustPosition, *m_Query, filter);
                request.state = kMoveRequestDone;
            } else {
                // The search keeps its original target polygon. The shift is recorded in the
                // request's own small path, here T U when the target moves from T to U, and is
                // appended once the result arrives.
                PolygonRef visited[kMaxSlideVisited];
                int visitedCount = 0;
                Vector3f result = request.targetPosition;
                m_Query->SlideAlongSurface(request.path[request.pathCount - 1], request.targetPosition.GetPtr(),
                                           request.adjustPosition.GetPtr(), &filter, result.GetPtr(), visited,
                                           &visitedCount, kMaxSlideVisited);
                request.pathCount = MergeCorridorEndMoved(request.path, request.pathCount, MoveRequest::kMaxPath,
                                                          visited, visitedCount);
                request.targetPosition = result;
                request.adjustRef = 0;
            }
        }
        if (request.state == kMoveRequestRequesting) {
            // A queue that takes no request returns 0; the state stays as it is and the next
            // update tries again. Once accepted, the corridor shrinks to the agent's polygon with
            // its own position as target, so the agent brakes there instead of following the old
            // path.
            const PolygonRef first = agent.corridor.GetFirstPolygon();
            request.handle = m_PathQueue.Request(first, request.targetRef, agent.corridor.GetPosition(),
                                                 request.targetPosition, &filter);
            if (request.handle) {
                agent.corridor.SetCorridor(agent.corridor.GetPosition(), &first, 1, false);
                request.state = kMoveRequestWaiting;
            }
        }
    }

    m_PathQueue.Update(m_PathIterationBudget);

    for (int i = 0; i < m_MoveRequestCount;) {
        MoveRequest& request = m_MoveRequests[i];
        NavCrowdAgent& agent = m_Agents[request.agentIndex];
        if (request.state == kMoveRequestWaiting) {
            const NavStatus status = m_PathQueue.GetRequestStatus(request.handle);
            if (NavStatusFailed(status)) {
                request.handle = 0;
                request.state = kMoveRequestNone;
            } else if (NavStatusSucceed(status)) {
                int count = 0;
                const NavStatus copied = m_PathQueue.GetPathResult(request.handle, m_PathResult, &count, kMaxPathResult);
                // Appends the target's movement since the request: a result A B T and a request
                // path T U give A B T U. A result that did not reach T shares nothing with the
                // request path and is left alone.
                if (request.pathCount > 1) {
                    count = MergeCorridorEndMoved(m_PathResult, count, kMaxPathResult, request.path, request.pathCount);
                }
                const PolygonRef* path = agent.corridor.GetPath();
                const int pathCount = agent.corridor.GetPathCount();
                // The agent may have been pushed on while it waited, so the result is joined at
                // the corridor's last polygon, where the search began. If that polygon is no
                // longer there the result is thrown away.
                const bool usable = !NavStatusFailed(copied) && count > 0 && pathCount > 0 &&
                                    m_PathResult[0] == path[pathCount - 1];
                request.state = kMoveRequestNone;
                if (usable) {
                    // Puts the polygons between the agent and the search start in front of the
                    // result. An agent pushed from P to Q has the corridor Q P; a result P A T is
                    // moved up by one and becomes Q P A T. What exceeds kMaxPathResult is cut from
                    // the far end.
                    const int head = pathCount - 1;
                    if (head > 0) {
                        const int kept = NavMin(count, kMaxPathResult - head);
                        std::memmove(m_PathResult + head, m_PathResult, sizeof(PolygonRef) * kept);
                        std::memcpy(m_PathResult, path, sizeof(PolygonRef) * head);
                        count = head + kept;
                    }
                    const bool partial = NavStatusDetail(status, kNavPartialResult);
                    bool ready = true;
                    // The path can end elsewhere than on the requested polygon, either because the
                    // search got only part of the way or because the target was shifted. The
                    // target is then moved to the closest point on the last polygon, so that
                    // corridor and target agree.
                    if (m_PathResult[count - 1] != request.targetRef) {
                        Vector3f closest;
                        ready = m_Query->ClosestPointOnPoly(m_PathResult[count - 1], request.targetPosition.GetPtr(),
                                                            closest.GetPtr()) == kNavSuccess;
                        if (ready) request.targetPosition = closest;
                    }
                    if (ready) {
                        agent.corridor.SetCorridor(request.targetPosition, m_PathResult, count, partial);
                        request.state = kMoveRequestDone;
                    }
                }
            }
        }
        // The last request takes the place of a finished one, and i is not advanced, so the moved
        // request is examined next. Failed and successful requests both clear pathPending.
        if (request.state == kMoveRequestNone || request.state == kMoveRequestDone) {
            agent.pathPending = 0;
            m_MoveRequests[i] = m_MoveRequests[--m_MoveRequestCount];
        } else {
            ++i;
        }
    }
}

// Spends at most one path search per update on the whole crowd, on the agent that has waited
// longest past the interval. The timer starts again even if the search found no better path, so
// one agent cannot hold the turn.
void NavCrowd::UpdateTopologyOptimization(float dt) {
    NavCrowdAgent* best = nullptr;
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state != kCrowdAgentMoving || !(agent.params.updateFlags & kCrowdOptimizeTopology)) continue;
        // OptimizePathTopology needs at least three polygons, so shorter paths do not collect
        // waiting time.
        if (agent.corridor.GetPathCount() <= 2) continue;
        agent.topologyTimer += dt;
        if (agent.topologyTimer >= kTopologyInterval && (!best || agent.topologyTimer > best->topologyTimer)) {
            best = &agent;
        }
    }
    if (!best) return;
    best->corridor.OptimizePathTopology(*m_Query, GetAgentFilter(*best));
    best->topologyTimer = 0.0f;
}

void NavCrowd::FindNeighboursAndWalls(int activeCount) {
    const float height = WalkableHeightOfFirstSlot(m_Query->GetMesh());
    uint16_t candidates[kMaxNeighbourCandidates];
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state == kCrowdAgentOffMesh || !(agent.params.updateFlags & kCrowdObstacleAvoidance)) continue;
        // Faster agents look further ahead. With radius 0.5 and speed 3.5, q is 7: neighbours are
        // sought within 14 units and walls within 7. At rest q falls back to the radius.
        const float q = NavMax(agent.params.radius, 2.0f * Magnitude(agent.velocity));
        const float reach = 2.0f * q;
        const int found = m_Grid->QueryCircle(agent.position.x, agent.position.z, reach, candidates,
                                              kMaxNeighbourCandidates);
        int count = 0;
        // The agent itself is in the grid, so a single hit means that nobody else is near.
        if (found >= 2) {
            const int limit = NavMin(activeCount, static_cast<int>(NavCrowdAgent::kMaxNeighbours));
            for (int k = 0; k < found; ++k) {
                const int other = candidates[k];
                if (other == i) continue;
                const NavCrowdAgent& neighbour = *m_ActiveAgents[other];
                const float distanceSqr = Distance2DSqr(agent.position, neighbour.position);
                const float dy = agent.position.y - neighbour.position.y;
                // The grid works with boxes on the horizontal plane, so its candidates still need
                // the exact distance and a height test, which keeps agents on another floor out of
                // the list.
                if (distanceSqr > reach * reach || dy * dy > height * height) continue;
                AddNeighbour(other, distanceSqr, agent.neighbours, count, limit);
            }
        }
        agent.neighbourCount = count;

        // Walls are not wanted when the goal lies in the agent's own polygon, or when the next
        // corner is the path's end or a link entry; there they could hold the agent off the point
        // it has to reach.
        const bool noPath = agent.corridor.GetPathCount() == 0 ||
                            agent.corridor.GetLastPolygon() == agent.corridor.GetFirstPolygon();
        const bool overLink = agent.cornerCount > 0 && (agent.cornerFlags[0] & (kNavCornerEnd | kNavCornerOffMeshConnection));
        if (noPath || overLink) {
            agent.wallCache.Reset();
        } else if (Distance2DSqr(agent.wallCache.GetCentre(), agent.position) >= (0.25f * q) * (0.25f * q)) {
            // The walls are gathered again after the agent has moved a quarter of q from the last
            // centre, 1.75 units for q = 7. A smaller move reuses the cached segments and saves
            // the mesh queries.
            agent.wallCache.Update(agent.corridor.GetFirstPolygon(), agent.position, q, *m_Query,
                                   GetAgentFilter(agent));
        }
    }
}

void NavCrowd::FindCorners() {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        // Agents waiting at a link keep their corners from earlier steps, and TriggerOffMeshLinks
        // depends on them to find the link.
        if (agent.state != kCrowdAgentMoving) continue;
        const NavQueryFilter& filter = GetAgentFilter(agent);
        agent.cornerCount = agent.corridor.FindCorners(agent.cornerPoints[0].GetPtr(), agent.cornerFlags,
                                                       agent.cornerPolygons, NavCrowdAgent::kMaxCorners, *m_Query,
                                                       filter);
        if (!(agent.params.updateFlags & kCrowdOptimizeVisibility) || agent.cornerCount == 0) continue;
        const int nextIndex = agent.cornerCount > 1 ? 1 : 0;
        const Vector3f next = agent.cornerPoints[nextIndex];
        // A single corner can be tried directly. With more, cutting straight to the second corner
        // must be cheaper than going by way of the first, compared by ray cost rather than length,
        // so that a shortcut does not lead through costly areas.
        bool shortcut = agent.cornerCount == 1;
        if (!shortcut) {
            float t, direct = 0.0f, toFirst = 0.0f, onward = 0.0f;
            float normal[3];
            uint32_t flags;
            const PolygonRef first = agent.corridor.GetFirstPolygon();
            m_Query->CastRayWithCost(first, agent.corridor.GetPosition().GetPtr(), next.GetPtr(), &filter, &t, normal,
                                     &flags, &direct);
            m_Query->CastRayWithCost(first, agent.corridor.GetPosition().GetPtr(), agent.cornerPoints[0].GetPtr(),
                                     &filter, &t, normal, &flags, &toFirst);
            m_Query->CastRayWithCost(agent.cornerPolygons[0], agent.cornerPoints[0].GetPtr(), next.GetPtr(), &filter,
                                     &t, normal, &flags, &onward);
            shortcut = direct < toFirst + onward;
        }
        // The corridor changes here, but the corners found above stay in use for this step; the
        // shorter path shows in the next one. The look-ahead is 30 radii, so 15 units for a radius
        // of 0.5.
        if (shortcut) agent.corridor.OptimizePathVisibility(next, 30.0f * agent.params.radius, *m_Query, filter);
    }
}

// Tests the stretch the agent is about to walk, up to the polygon of the next corner or else the
// second polygon of the path. For path A B C D with the next corner on C, a filtered D does not
// matter yet. The crowd does not plan again here; it records the result in the corridor's valid
// flag.
void NavCrowd::CheckPathValidity(NavCrowdAgent& agent) {
    PolygonRef target;
    if (agent.cornerCount > 0 && agent.cornerPolygons[0] != 0) {
        target = agent.cornerPolygons[0];
    } else {
        const int count = agent.corridor.GetPathCount();
        target = count >= 2 ? agent.corridor.GetPath()[1] : agent.corridor.GetFirstPolygon();
    }
    if (!target) return;
    const NavQueryFilter& filter = GetAgentFilter(agent);
    bool valid = true;
    const PolygonRef* path = agent.corridor.GetPath();
    for (int i = 0; i < agent.corridor.GetPathCount(); ++i) {
        if (!m_Query->PolygonPassesFilter(path[i], &filter)) {
            valid = false;
            break;
        }
        if (path[i] == target) break;
    }
    if (valid != agent.corridor.IsValid()) agent.corridor.SetValid(valid);
}

void NavCrowd::TriggerOffMeshLinks() {
    TiledNavMesh* mesh = const_cast<TiledNavMesh*>(m_Query->GetMesh());
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state == kCrowdAgentOffMesh) continue;
        const int last = agent.cornerCount - 1;
        // A corridor's corner list ends at the first link entry, so testing the last corner is
        // enough. With radius 0.5 an agent begins to wait 1.125 units from the entry, and one that
        // is moved out of that distance goes back to walking.
        const float trigger = 2.25f * agent.params.radius;
        if (last >= 0 && (agent.cornerFlags[last] & kNavCornerOffMeshConnection) &&
            Distance2DSqr(agent.position, agent.cornerPoints[last]) < trigger * trigger) {
            agent.state = kCrowdAgentWaitingOffMesh;
        } else if (agent.state == kCrowdAgentWaitingOffMesh) {
            agent.state = kCrowdAgentMoving;
        }
        if (agent.state != kCrowdAgentWaitingOffMesh) continue;

        const PolygonRef link = agent.cornerPolygons[last];
        uint16_t linkState = 0;
        if (NavStatusFailed(mesh->GetOffMeshLinkState(link, &linkState))) continue;
        // A link carries one agent at a time. Others stay in the waiting state, with a speed of 0,
        // and try again in the next update.
        if (!(linkState & kLinkStateActive) || (linkState & kLinkStateOccupied)) continue;
        const int index = AgentIndex(&agent);
        OffMeshTraversal& traversal = m_Traversals[index];
        PolygonRef refs[2];
        if (!agent.corridor.MoveOverOffMeshLink(link, refs, traversal.linkStart, traversal.linkEnd, *m_Query)) continue;
        mesh->SetOffMeshLinkOccupied(link, true);
        // The corridor already stands at the far end of the link, while the agent's position still
        // has to travel there. The entry point is kept so that TraverseOffMeshLinks can blend from
        // it to the link's start.
        traversal.entryPosition = agent.position;
        traversal.linkRef = link;
        traversal.elapsed = 0.0f;
        traversal.active = 1;
        traversal.length = std::sqrt(Distance2DSqr(traversal.linkStart, traversal.linkEnd));
        agent.state = kCrowdAgentOffMesh;
        agent.cornerCount = 0;
        agent.neighbourCount = 0;
    }
}

// Derives the desired velocity from the corners, the distance to the goal and, if asked for, the
// neighbours. Idle agents and those on a link are skipped and keep the desired velocity they have.
void NavCrowd::Steer(float dt) {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state == kCrowdAgentOffMesh || agent.state == kCrowdAgentIdle) continue;
        agent.braking = 0;
        Vector3f direction(0, 0, 0);
        if (agent.params.updateFlags & kCrowdAnticipateTurns) {
            if (agent.cornerCount > 0) {
                // Aims to the outer side of a turn. With the first corner at (4, 0, 0) and the
                // second at (4, 0, 3) from the agent, dir1 is (0.8, 0, 0.6) and the sum is (2.4,
                // 0, -1.2), away from the bend. With one corner both directions agree and the aim
                // stays on it.
                const Vector3f dir0 = Horizontal(agent.cornerPoints[0] - agent.position);
                Vector3f dir1 = Horizontal(agent.cornerPoints[NavMin(1, agent.cornerCount - 1)] - agent.position);
                const float l0 = Magnitude(dir0);
                const float l1 = Magnitude(dir1);
                if (l1 > 0.001f) dir1 /= l1;
                direction = NormalizeOrZero(dir0 - dir1 * (l0 * 0.5f));
            }
        } else if (agent.state == kCrowdAgentMoving) {
            Vector3f offset(0, 0, 0);
            if (agent.cornerCount > 0) {
                offset = agent.cornerPoints[0] - agent.position;
            } else if (agent.corridor.GetPathCount() > 0) {
                offset = agent.corridor.GetTarget() - agent.position;
            }
            direction = NormalizeOrZero(Horizontal(offset));
        }

        float speed = 0.0f;
        if (!agent.stop && agent.state != kCrowdAgentWaitingOffMesh) {
            const float slow = 2.0f * agent.params.radius;
            speed = agent.params.maxSpeed;
            const float goal = GetDistanceToGoal(agent, slow);
            const float step = Magnitude(agent.velocity) * dt;
            // Stops an agent that would reach or pass its goal in this step. A distance equal to
            // slow is merely the cap, so it does not count as arrival. If one step is longer than
            // the slowing radius, the distance is measured again up to the length of that step,
            // which keeps fast agents from jumping over the goal.
            if ((goal < step + 0.0001f && goal < slow) || (slow < step && GetDistanceToGoal(agent, step) < step)) {
                speed = 0.0f;
                agent.corridor.JumpToTarget();
                agent.position = agent.corridor.GetPosition();
                agent.velocity = Vector3f(0, 0, 0);
                agent.wallCache.Reset();
                agent.braking = 1;
            } else if (goal < slow) {
                // With radius 0.5, slow is 1: at 0.2 units from the goal the speed is 0.6 of the
                // maximum, and from a third of a unit outwards it is still full. Braking makes
                // Integrate take over this velocity without the acceleration limit.
                speed *= NavMin(1.0f, 3.0f * goal / slow);
                agent.wallCache.Reset();
                agent.braking = 1;
            }
        }
        Vector3f velocity = direction * speed;
        agent.desiredSpeed = speed;

        if (agent.params.updateFlags & kCrowdSeparation) {
            const float separation = 2.5f * agent.params.radius;
            Vector3f displacement(0, 0, 0);
            float count = 0.0f;
            for (int k = 0; k < agent.neighbourCount; ++k) {
                const NavCrowdAgent& neighbour = *m_ActiveAgents[agent.neighbours[k].index];
                const Vector3f diff = Horizontal(agent.position - neighbour.position);
                const float s = SqrMagnitude(diff);
                if (s < 0.00001f || s > separation * separation) continue;
                const float dist = std::sqrt(s);
                const float ratio = dist / separation;
                // Dividing by dist turns diff into a direction, so the push has length 0.7 * (1 -
                // ratio * ratio). With radius 0.5 the zone is 1.25 wide; a neighbour at half of it
                // adds 0.525, one at its rim adds nothing. The check above keeps dist away from 0.
                const float weight = 0.7f * (1.0f - ratio * ratio) / dist;
                displacement += diff * weight;
                count += 1.0f;
            }
            if (count > 0.0001f) {
                velocity += displacement / count;
                const float lengthSqr = SqrMagnitude(velocity);
                // Separation may turn the agent but not speed it up. The factor gives a length of
                // speed * speed / length: a speed of 2 and a sum of 2.5 yield 1.6. At speed 0 the
                // push vanishes, so a halted agent stays put.
                if (lengthSqr > speed * speed) velocity *= speed * speed / lengthSqr;
            }
        }
        agent.desiredVelocity = velocity;
    }
}

// Turns the desired velocity into the planned one, which avoids neighbours and walls. Without the
// avoidance flag the desired velocity is taken over unchanged. One sampler serves all agents, so
// it must be emptied before each agent's obstacles are added.
void NavCrowd::Plan() {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state == kCrowdAgentOffMesh) continue;
        if (!(agent.params.updateFlags & kCrowdObstacleAvoidance)) {
            agent.plannedVelocity = agent.desiredVelocity;
            continue;
        }
        m_Sampler->Reset();
        for (int k = 0; k < agent.neighbourCount; ++k) {
            const NavCrowdAgent& neighbour = *m_ActiveAgents[agent.neighbours[k].index];
            m_Sampler->AddCircle(neighbour.position, neighbour.params.radius, neighbour.velocity,
                                 neighbour.desiredVelocity);
        }
        const Vector3f& p = agent.position;
        for (int k = 0; k < agent.wallCache.GetSegmentCount(); ++k) {
            const AgentWallCache::Segment& segment = agent.wallCache.GetSegment(k);
            const Vector3f& s0 = segment.start;
            const Vector3f& s1 = segment.end;
            // The sign tells on which side of the segment the agent stands, and segments seen from
            // behind are skipped. For an agent at the origin, start (-1, 0, 2) and end (1, 0, 2)
            // give 4 and are kept; the same wall with its ends exchanged gives -4.
            if ((s1.x - p.x) * (s0.z - p.z) - (s0.x - p.x) * (s1.z - p.z) < 0.0f) continue;
            m_Sampler->AddSegment(s0, s1, segment.wall);
        }
        // No preset past the eighth: those types sample with preset 0.
        const AvoidancePreset& preset = m_Presets[agent.params.avoidanceType < kPresetCount ? agent.params.avoidanceType : 0];
        const float touch = GetAgentFilter(agent).GetRadius();
        const Vector3f target = GetSteeringTarget(agent);
        // The preset picks the method: a grid size other than 0 selects the uniform grid, 0 the
        // adaptive search. The counts add up over all agents of the step.
        if (preset.gridSize != 0) {
            m_SampleCount += m_Sampler->SampleGrid(p, agent.params.radius, touch, agent.desiredSpeed, agent.velocity,
                                                   agent.desiredVelocity, target, agent.plannedVelocity, preset);
        } else {
            m_SampleCount += m_Sampler->SampleAdaptive(p, agent.params.radius, touch, agent.desiredSpeed,
                                                       agent.velocity, agent.desiredVelocity, target,
                                                       agent.plannedVelocity, preset);
        }
    }
}

// Moves the agents and then brings their velocities closer to the planned ones. The old position
// is parked in measuredVelocity, for agents on a link as well, so that Update can divide the whole
// movement of the step by dt.
void NavCrowd::Integrate(float dt) {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        agent.measuredVelocity = agent.position;
        if (agent.state == kCrowdAgentOffMesh) continue;
        // Braking agents take the desired velocity at once, because a limited change could carry
        // them past the goal.
        if (agent.braking) {
            agent.plannedVelocity = agent.velocity = agent.desiredVelocity;
            agent.position += agent.velocity * dt;
            continue;
        }
        agent.position += agent.velocity * dt;
        Vector3f dv = agent.plannedVelocity - agent.velocity;
        const float limit = dt * agent.params.maxAcceleration;
        const float length = Magnitude(dv);
        // The change of velocity in one step is limited: an acceleration of 8 at 30 steps per
        // second allows about 0.27, so a wanted change of 1 is scaled down to that. The position
        // above was moved with the velocity from before this change.
        if (length > limit && length > 0.0f) dv *= limit / length;
        agent.velocity += dv;
    }
}

// Pushes overlapping agents apart in several small rounds, since freeing one pair can press
// another together. It uses the neighbour lists gathered at the start of the step, so agents that
// were not listed there do not collide.
void NavCrowd::ResolveCollisions() {
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration) {
        for (int i = 0; i < m_ActiveCount; ++i) {
            NavCrowdAgent& agent = *m_ActiveAgents[i];
            if (agent.state == kCrowdAgentOffMesh) continue;
            const int index = AgentIndex(&agent);
            agent.displacement = Vector3f(0, 0, 0);
            float weight = 0.0f;
            for (int k = 0; k < agent.neighbourCount; ++k) {
                const NavCrowdAgent& neighbour = *m_ActiveAgents[agent.neighbours[k].index];
                Vector3f diff = Horizontal(agent.position - neighbour.position);
                const float s = SqrMagnitude(diff);
                const float radii = agent.params.radius + neighbour.params.radius;
                if (s > radii * radii) continue;
                const float dist = std::sqrt(s);
                float penetration;
                // Agents on the same spot have no direction to part in, so they step sideways to
                // their desired velocity. Comparing indices sends the two to opposite sides when
                // they want the same direction: for (1, 0, 0) the higher index goes to positive z,
                // the lower to negative z.
                if (dist < 0.0001f) {
                    const Vector3f& dvel = agent.desiredVelocity;
                    diff = index > AgentIndex(&neighbour) ? Vector3f(-dvel.z, 0.0f, dvel.x)
                                                          : Vector3f(dvel.z, 0.0f, -dvel.x);
                    penetration = 0.01f;
                } else {
                    // Each agent covers 0.35 of the overlap, as diff divided by dist has length 1.
                    // Two agents of radius 0.5 that are 0.8 apart overlap by 0.2 and move 0.07
                    // each. Undershooting keeps the rounds from swinging back and forth.
                    penetration = (1.0f / dist) * ((radii - dist) * 0.5f) * 0.7f;
                }
                agent.displacement += diff * penetration;
                weight += 1.0f;
            }
            if (weight > 0.0001f) agent.displacement /= weight;
        }
        // Positions change after all displacements of the round are known, so the result does not
        // depend on the order of the agents.
        for (int i = 0; i < m_ActiveCount; ++i) {
            NavCrowdAgent& agent = *m_ActiveAgents[i];
            if (agent.state != kCrowdAgentOffMesh) agent.position += agent.displacement;
        }
    }
}

// Integration and collisions move positions freely, even across walls. Sliding the corridor to the
// new position finds the reachable point and updates the path's head, and the agent takes that
// point over. Agents on a link are left out because they are off the surface.
void NavCrowd::ConstrainToMesh() {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        if (agent.state == kCrowdAgentOffMesh) continue;
        agent.corridor.MovePosition(agent.position, *m_Query, GetAgentFilter(agent));
        agent.position = agent.corridor.GetPosition();
    }
}

// Carries agents over their links by blending positions, first from where they entered to the
// link's start, then to its end. Without the automatic flag the traversal stays open until
// CompleteOffMeshTraversal is called.
void NavCrowd::TraverseOffMeshLinks(float dt) {
    for (int i = 0; i < m_ActiveCount; ++i) {
        NavCrowdAgent& agent = *m_ActiveAgents[i];
        const int index = AgentIndex(&agent);
        OffMeshTraversal& traversal = m_Traversals[index];
        if (agent.stop || !traversal.active || !(agent.params.updateFlags & kCrowdAutoTraverseOffMeshLinks)) continue;
        // Despite its name this is a distance, not a time: it grows at twice the maximum speed and
        // is compared with the link's horizontal length. A stopped agent makes no progress on the
        // link.
        traversal.elapsed += agent.params.maxSpeed * 2.0f * dt;
        if (traversal.elapsed > traversal.length) {
            traversal.elapsed = traversal.length;
            CompleteOffMeshTraversal(index);
            continue;
        }
        // The approach takes at most 15 percent of the crossing. For a length of 4 and a radius of
        // 0.5 it is 0.6, the smaller of 1.125 and 0.6. An approach of 0 goes to the other branch,
        // so the division below is not reached with it.
        const float approach = NavMin(2.25f * agent.params.radius, 0.15f * traversal.length);
        if (traversal.elapsed < approach) {
            const float u = NavClamp(traversal.elapsed / approach, 0.0f, 1.0f);
            agent.position = Lerp(traversal.entryPosition, traversal.linkStart, u);
        } else {
            // A link without horizontal length is crossed at once rather than by 0 / 0.
            const float span = traversal.length - approach;
            const float u = span > 0.0f ? NavClamp((traversal.elapsed - approach) / span, 0.0f, 1.0f) : 1.0f;
            agent.position = Lerp(traversal.linkStart, traversal.linkEnd, u);
        }
        agent.velocity = Vector3f(0, 0, 0);
        agent.desiredVelocity = Vector3f(0, 0, 0);
    }
}
