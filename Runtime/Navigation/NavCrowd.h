/*
 * Declares the crowd and the plain records it works on: agents, off-mesh link crossings and move
 * requests, kept behind raw pointers and addressed by integer index. A caller hands Init a
 * capacity and a mesh, gets an index from AddAgent, and passes that index to the methods that
 * retarget, warp, stop or resume one agent. Update takes the time step for the whole crowd. The
 * private stages declared for it return nothing, so they can pass results on only through shared
 * state such as an agent's corners, neighbours and velocities.
 */
#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/AgentCorridor.h"
#include "Runtime/Navigation/AgentWallCache.h"
#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Navigation/PathRequestQueue.h"
#include "Runtime/Navigation/VelocitySampler.h"

#include <cstdint>

// Forward declarations are enough because these types appear below only behind pointers; types
// held by value, such as the corridor and the path queue, need their full headers.
class NavMeshAgent;
class NavQuery;
class ProximityGrid;
class TiledNavMesh;

// The library's context for logging and timing.
class dtContext {
public:
    explicit dtContext(bool logEnabled = true, bool timersEnabled = true)
        : m_LogEnabled(logEnabled), m_TimersEnabled(timersEnabled) {}
    // Virtual so that deleting a derived context through a dtContext pointer runs the derived
    // destructor.
    virtual ~dtContext() {}

    virtual void ResetLog() {}
    virtual void ResetTimers() {}
    virtual void Progress(int) {}
    virtual void StartTimer(int label);
    virtual void StopTimer(int label);
    // -1 cannot be mistaken for an elapsed time, which is zero or more.
    virtual int GetAccumulatedTime(int) const { return -1; }

    bool GetTimersEnabled() const { return m_TimersEnabled; }

protected:
    bool m_LogEnabled;
    bool m_TimersEnabled;
};

// The engine's context: the crowd's timers cost nothing in the player.
class OrvexContext : public dtContext {
public:
    // Both flags are on, so GetTimersEnabled still returns true; it is the empty overrides below
    // that make the timer calls do no work.
    OrvexContext() : dtContext(true, true) {}
    void StartTimer(int) override {}
    void StopTimer(int) override {}
};

// Each value is its own bit, so flags combine with OR in the 8-bit updateFlags: turns plus
// separation is 1 | 4 = 5. Bits 64 and 128 remain; anything beyond them needs a wider field.
enum NavCrowdUpdateFlags : uint8_t {
    kCrowdAnticipateTurns = 1,
    kCrowdObstacleAvoidance = 2,
    kCrowdSeparation = 4,
    kCrowdOptimizeVisibility = 8,
    kCrowdOptimizeTopology = 16,
    kCrowdAutoTraverseOffMeshLinks = 32,
};

// Exclusive values, not bits, so compare with == and never mask: 3 is the waiting state, not
// moving (1) combined with off-mesh (2).
enum NavCrowdAgentState : uint8_t {
    kCrowdAgentIdle = 0,
    kCrowdAgentMoving = 1,
    kCrowdAgentOffMesh = 2,
    kCrowdAgentWaitingOffMesh = 3,
};

struct NavCrowdAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    uint8_t updateFlags = 0;
    uint8_t avoidanceType = 0;
    // Every bit is set, so the default mask excludes nothing.
    uint32_t walkableMask = 0xFFFFFFFFu;
    // A raw pointer: copying the parameters copies only the address and does not keep the owner
    // alive.
    NavMeshAgent* owner = nullptr;
};

struct NavCrowdNeighbour {
    int index;  // into this update's active list
    float distanceSqr;
};

struct NavCrowdAgent {
    // These size the fixed arrays below, so neighbourCount must stay within 8 and cornerCount
    // within 4.
    enum { kMaxNeighbours = 8, kMaxCorners = 4 };

    AgentCorridor corridor;
    AgentWallCache wallCache;
    NavCrowdAgentParams params;
    NavCrowdNeighbour neighbours[kMaxNeighbours];
    int neighbourCount = 0;
    // The three corner arrays run in parallel: entry i of each describes the same corner, and only
    // the first cornerCount entries carry meaning.
    PolygonRef cornerPolygons[kMaxCorners];
    Vector3f cornerPoints[kMaxCorners];
    uint8_t cornerFlags[kMaxCorners];
    int cornerCount = 0;
    Vector3f position;
    Vector3f displacement;
    Vector3f desiredVelocity;
    Vector3f velocity;
    Vector3f plannedVelocity;
    Vector3f measuredVelocity;
    float reserved = 0.0f;
    float topologyTimer = 0.0f;
    float desiredSpeed = 0.0f;
    uint8_t state = kCrowdAgentIdle;
    uint8_t active = 0;
    uint8_t stop = 0;
    uint8_t braking = 0;
    uint8_t pathPending = 0;
};

struct OffMeshTraversal {
    Vector3f entryPosition;
    Vector3f linkStart;
    Vector3f linkEnd;
    PolygonRef linkRef = 0;
    float elapsed = 0.0f;
    float length = 0.0f;
    uint8_t active = 0;
};

enum MoveRequestState : int32_t {
    kMoveRequestNone = 0,
    kMoveRequestDone = 1,
    kMoveRequestRequesting = 2,
    kMoveRequestWaiting = 3,
    kMoveRequestAdjustOnly = 4,
};

// Unlike the agent record, this one has no member initialisers, so whoever creates a request must
// set the state, handle and counts before they are read.
struct MoveRequest {
    enum { kMaxPath = 32 };
    int32_t state;
    int32_t agentIndex;
    PolygonRef targetRef;
    Vector3f targetPosition;
    uint32_t handle;
    PolygonRef adjustRef;
    Vector3f adjustPosition;
    // Stored inline, so pathCount may not pass 32; a result as long as the crowd's kMaxPathResult
    // of 256 does not fit here whole.
    PolygonRef path[kMaxPath];
    int32_t pathCount;
};

// Every navigation agent of the scene: paths through a request queue, steering along the
// corridors' corners, avoidance, separation, the mesh constraint and off-mesh links.
class NavCrowd {
public:
    enum { kPresetCount = 8, kMaxPathResult = 256, kMaxNeighbourCandidates = 64 };

    NavCrowd();
    ~NavCrowd();
    // A memberwise copy would leave two crowds holding the same raw pointers, so copying is
    // forbidden.
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Init(int capacity, float maxAgentRadius, const TiledNavMesh* mesh, int pathIterationBudget);
    void Purge();

    int AddAgent(const Vector3f& position, const NavCrowdAgentParams& params);
    void RemoveAgent(int index);
    void UpdateAgentParameters(int index, const NavCrowdAgentParams& params);

    const NavCrowdAgent* GetAgent(int index) const;
    NavCrowdAgent* GetAgent(int index);
    const OffMeshTraversal* GetOffMeshTraversal(int index) const;
    int GetAgentCapacity() const { return m_Capacity; }
    const NavQueryFilter& GetAgentFilter(const NavCrowdAgent& agent);
    NavQueryFilter* GetFilter(int index);

    void SetAvoidancePreset(int slot, const AvoidancePreset& preset);
    const AvoidancePreset* GetAvoidancePreset(int slot) const;

    bool RequestMoveTarget(int index, PolygonRef polygon, const Vector3f& position);
    bool AdjustMoveTarget(int index, PolygonRef polygon, const Vector3f& position);
    void ResetMoveTarget(int index);
    void SetAgentPath(int index, const Vector3f& target, const PolygonRef* polygons, int count, bool partial);
    void CompleteOffMeshTraversal(int index);
    void WarpAgent(int index, const Vector3f& position);
    void SetAgentVelocity(int index, const Vector3f& velocity);
    void MoveAgentTo(int index, const Vector3f& point);
    void StopAgent(int index);
    void ResumeAgent(int index);
    void MarkPathStale(int index);
    Vector3f GetSteeringTarget(const NavCrowdAgent& agent) const;

    void Update(float dt, void* debug, dtContext* context);

    NavQuery* GetQuery() const { return m_Query; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    float GetMaxAgentRadius() const { return m_MaxAgentRadius; }
    int GetSampleCount() const { return m_SampleCount; }
    int GetMoveRequestCount() const { return m_MoveRequestCount; }

private:
    bool GrowAgentCapacity(int capacity);
    void FreeArrays();
    // Pointer subtraction counts whole elements, so the address of m_Agents[3] gives 3. The agent
    // must be an element of m_Agents; the address of a copied agent has no valid index.
    int AgentIndex(const NavCrowdAgent* agent) const { return static_cast<int>(agent - m_Agents); }
    MoveRequest* FindRequest(int index);
    MoveRequest* PrepareRequest(int index, PolygonRef polygon);

    void UpdateMoveRequests();
    void UpdateTopologyOptimization(float dt);
    void FindNeighboursAndWalls(int activeCount);
    void FindCorners();
    void CheckPathValidity(NavCrowdAgent& agent);
    void TriggerOffMeshLinks();
    void Steer(float dt);
    void Plan();
    void Integrate(float dt);
    void ResolveCollisions();
    void ConstrainToMesh();
    void TraverseOffMeshLinks(float dt);
    float GetDistanceToGoal(const NavCrowdAgent& agent, float range) const;

    int m_Capacity;
    int m_PathIterationBudget;
    NavCrowdAgent* m_Agents;
    // Holds addresses, not copies, so entries pointing into m_Agents go stale if that array is
    // reallocated.
    NavCrowdAgent** m_ActiveAgents;
    int m_ActiveCount;
    OffMeshTraversal* m_Traversals;
    NavQueryFilter* m_Filters;
    PathRequestQueue m_PathQueue;
    AvoidancePreset m_Presets[kPresetCount];
    VelocitySampler* m_Sampler;
    ProximityGrid* m_Grid;
    PolygonRef* m_PathResult;
    Vector3f m_QueryExtents;
    float m_MaxAgentRadius;
    int m_SampleCount;
    MoveRequest* m_MoveRequests;
    int m_MoveRequestCount;
    NavQuery* m_Query;
};
