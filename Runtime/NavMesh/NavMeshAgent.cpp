/*
 * Ties a game object's transform to one slot of the navigation crowd. AddToCrowd takes the slot
 * and keeps its index, and the other methods reach it through Crowd, which checks that it still
 * belongs to this agent. Setters for size, speed and avoidance store a value and send the whole
 * parameter set through UpdateCrowdParameters, which clamps it first. UpdateAfterCrowd stops or
 * resumes the agent, renews its path and writes position and yaw to the transform; in the other
 * direction, OnTransformChanged carries outside changes of the transform into the crowd.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

namespace {

// Stands for "not known". In m_CurrentYaw it means that the yaw must be read from the transform;
// as a remaining distance, that the end of the path is not among the known corners.
const float kInfinity = std::numeric_limits<float>::infinity();
const float kMinimumSize = 0.00001f;
const float kMaximumSpeed = 1e15f;
const float kPi = 3.14159265358979f;

// The message's number holds the change bits that OnTransformChanged tests.
void OnTransformChangedMessage(Object* receiver, int, MessageData& data) {
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(static_cast<int>(data.data));
}

// Below or at the floor, or NaN, the floor.
float AtLeast(float value, float floor) { return value > floor ? value : floor; }

float Distance(const Vector3f& a, const Vector3f& b) { return Magnitude(a - b); }

uint32_t PolygonFlags(const NavQuery& query, PolygonRef ref) { return query.GetPolygonFlags(ref); }

}  // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Destination(kInfinity, kInfinity, kInfinity),
      m_CurrentYaw(kInfinity),
      m_CrowdIndex(-1),
      m_TargetPolygon(-1),
      m_State(kUpdatePosition | kUpdateRotation) {
    Reset();
}

NavMeshAgent::~NavMeshAgent() { RemoveFromCrowd(); }

void NavMeshAgent::RegisterClass() { RegisterClassOf<NavMeshAgent>(Behaviour::GetClassIDStatic(), "NavMeshAgent", false); }

void NavMeshAgent::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
}

void NavMeshAgent::Reset() {
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AutoTraverseOffMeshLink = true;
    m_AutoRepath = true;
}

void NavMeshAgent::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    UpdateCrowdParameters();
}

void NavMeshAgent::CheckConsistency() {
    Behaviour::CheckConsistency();
    // A NaN speed fails the first comparison and becomes 0, as a negative one does; 1e20 becomes
    // 1e15.
    m_Speed = m_Speed > 0.0f ? (m_Speed < kMaximumSpeed ? m_Speed : kMaximumSpeed) : 0.0f;
    m_StoppingDistance = AtLeast(m_StoppingDistance, 0.0f);
    m_Acceleration = AtLeast(m_Acceleration, 0.0f);
    m_AngularSpeed = AtLeast(m_AngularSpeed, 0.0f);
    m_Radius = AtLeast(m_Radius, kMinimumSize);
    m_Height = AtLeast(m_Height, kMinimumSize);
}

void NavMeshAgent::ResetToBounds() {
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && CalculateLocalAABB(*gameObject, bounds)) {
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        SetBaseOffset(c.y + e.y);
        return;
    }
    // Without bounds the agent gets the same size and offset as from Reset.
    SetRadius(0.5f);
    SetHeight(2.0f);
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AddToManager() { AddToCrowd(); }
void NavMeshAgent::RemoveFromManager() { RemoveFromCrowd(); }

Transform* NavMeshAgent::GetTransform() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
                      : nullptr;
}

// The stored index alone proves nothing, since the slot may have been freed or given to another
// agent. It counts only while it is active and its owner, set by MakeCrowdParameters, is this
// object. A result other than null therefore means that GetAgent with m_CrowdIndex gives this
// agent's own slot.
NavCrowd* NavMeshAgent::Crowd() const {
    if (m_CrowdIndex == -1) return nullptr;
    NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr();
    NavCrowd* crowd = manager ? manager->GetCrowd() : nullptr;
    const NavCrowdAgent* agent = crowd ? crowd->GetAgent(m_CrowdIndex) : nullptr;
    return agent && agent->active && agent->params.owner == this ? crowd : nullptr;
}

const NavCrowdAgent* NavMeshAgent::CrowdAgent() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->GetAgent(m_CrowdIndex) : nullptr;
}

// For calls that make sense only inside the crowd: like Crowd, but a null result is also logged
// with the operation's name. Plain getters use Crowd or CrowdAgent and fall back silently.
NavCrowd* NavMeshAgent::CrowdFor(const char* operation) const {
    NavCrowd* crowd = Crowd();
    if (!crowd) {
        ErrorString(std::string("\"") + operation +
                    "\" can only be called on an active agent that has been placed on a NavMesh.");
    }
    return crowd;
}

// The agent's point lies m_BaseOffset below the transform in local space, so the object's scale
// and rotation count. An upright object with offset 1 and a vertical scale of 2 has its agent 2
// units lower.
Vector3f NavMeshAgent::GetAgentPositionFromTransform() {
    Transform* transform = GetTransform();
    if (!transform) return Vector3f(0, 0, 0);
    if (m_BaseOffset == 0.0f) return transform->GetPosition();
    return transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

void NavMeshAgent::SetTransformPosition(const Vector3f& position) {
    Transform* transform = GetTransform();
    if (!transform) return;
    if (m_BaseOffset == 0.0f) {
        transform->SetPosition(position);
        return;
    }
    // TransformPoint minus the position leaves the offset alone as a world vector. Adding it
    // undoes the step in GetAgentPositionFromTransform, so a position written here reads back as
    // the same agent position.
    transform->SetPosition(position + transform->TransformPoint(Vector3f(0.0f, m_BaseOffset, 0.0f)) -
                           transform->GetPosition());
}

NavCrowdAgentParams NavMeshAgent::MakeCrowdParameters() {
    Transform* transform = GetTransform();
    const Vector3f scale = transform ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    NavCrowdAgentParams params;
    // The larger of the two horizontal scales counts: radius 0.5 with scales 2 and 3 gives 1.5. A
    // zero or negative product, as from a mirrored object, is raised to kMinimumSize.
    params.radius = AtLeast(m_Radius * std::max(scale.x, scale.z), kMinimumSize);
    params.height = AtLeast(m_Height * scale.y, kMinimumSize);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    params.updateFlags = kCrowdSeparation | kCrowdOptimizeVisibility | kCrowdOptimizeTopology;
    if (m_ObstacleAvoidanceType != 0) params.updateFlags |= kCrowdObstacleAvoidance;
    if (m_AutoTraverseOffMeshLink) params.updateFlags |= kCrowdAutoTraverseOffMeshLinks;
    params.avoidanceType = static_cast<uint8_t>(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    // Crowd compares this pointer to tell whether a slot is still the agent's own.
    params.owner = this;
    return params;
}

// The fields are clamped even outside the crowd, so values set before the agent joins are already
// in range when AddToCrowd sends them.
void NavMeshAgent::UpdateCrowdParameters() {
    CheckConsistency();
    if (NavCrowd* crowd = Crowd()) crowd->UpdateAgentParameters(m_CrowdIndex, MakeCrowdParameters());
}

void NavMeshAgent::AddToCrowd() {
    // An agent that already has a slot returns here; a second AddAgent would overwrite the index
    // and leave the first slot occupied.
    if (!IsPlayerRunning() || InCrowd()) return;
    NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr();
    NavCrowd* crowd = manager ? manager->GetCrowd() : nullptr;
    if (!crowd || !crowd->GetQuery()) {
        ErrorString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    const int index = crowd->AddAgent(GetAgentPositionFromTransform(), MakeCrowdParameters());
    if (index == -1) {
        ErrorString("Failed to create agent because it is not close enough to the NavMesh");
        return;
    }
    m_CrowdIndex = index;
    const NavCrowdAgent* agent = crowd->GetAgent(index);
    // The agent starts with the polygon it stands on as its target and its own position as
    // destination. A first SetDestination inside that polygon therefore only adjusts the target.
    m_TargetPolygon = static_cast<int32_t>(agent->corridor.GetFirstPolygon());
    m_Destination = agent->corridor.GetPosition();
    NavQueryFilter* filter = crowd->GetFilter(index);
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    // The slot's filter starts with the costs from the layers, or with 1 if there are none.
    // SetLayerCost changes this filter alone, so costs set for one agent are overwritten when it
    // leaves the crowd and joins again.
    for (int area = 0; area < NavQueryFilter::kAreaCount; ++area) {
        filter->SetAreaCost(area, layers ? layers->GetLayerCost(area) : 1.0f);
    }
    m_CurrentYaw = kInfinity;
}

// A repeated call finds no crowd and merely sets both fields to -1 again, so the destructor can
// call it whether or not the agent has already left.
void NavMeshAgent::RemoveFromCrowd() {
    if (NavCrowd* crowd = Crowd()) crowd->RemoveAgent(m_CrowdIndex);
    m_CrowdIndex = -1;
    m_TargetPolygon = -1;
}

// Serves changes made by others, as UpdateTransform mutes the message during its own writes.
// Several bits may be set at once. A rotation from outside only discards the yaw, which
// UpdateRotation then reads afresh.
void NavMeshAgent::OnTransformChanged(int mask) {
    NavCrowd* crowd = Crowd();
    if (!crowd) return;
    if (mask & kPositionChanged) crowd->WarpAgent(m_CrowdIndex, GetAgentPositionFromTransform());
    if (mask & kRotationChanged) m_CurrentYaw = kInfinity;
    if (mask & kScaleChanged) UpdateCrowdParameters();
}

// Snaps the target to the mesh and sends it to the crowd. A target in the current target polygon
// only moves the end point, any other polygon needs a new request. On failure the old destination
// and the stopped flag stay as they were; on success a stopped agent may go again.
bool NavMeshAgent::SetDestination(const Vector3f& target) {
    NavCrowd* crowd = CrowdFor("SetDestination");
    if (!crowd) return false;
    const NavQueryFilter& filter = crowd->GetAgentFilter(*crowd->GetAgent(m_CrowdIndex));
    PolygonRef polygon = 0;
    Vector3f nearest = target;
    const NavStatus status = crowd->GetQuery()->FindNearestPolyAwayFromWalls(
        target.GetPtr(), crowd->GetQueryExtents().GetPtr(), &filter, &polygon, nearest.GetPtr());
    if (NavStatusFailed(status) || !polygon) return false;
    if (m_TargetPolygon == -1 || PolygonRef(m_TargetPolygon) != polygon) {
        if (!crowd->RequestMoveTarget(m_CrowdIndex, polygon, nearest)) return false;
        m_TargetPolygon = static_cast<int32_t>(polygon);
    } else if (!crowd->AdjustMoveTarget(m_CrowdIndex, polygon, nearest)) {
        return false;
    }
    m_Destination = nearest;
    SetBit(kStopped, false);
    return true;
}

// Without a path, or while one is pending, this is the stored destination. Once a path is there
// the corridor's target is used.
Vector3f NavMeshAgent::GetDestination() const {
    const NavCrowdAgent* agent = CrowdAgent();
    if (!agent || !HasPath() || agent->pathPending) return m_Destination;
    return agent->corridor.GetTarget();
}

Vector3f NavMeshAgent::GetPathEndPosition() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent ? agent->corridor.GetTarget() : m_Destination;
}

// The distance is known only when the last corner is the end of the path, or when there are no
// corners and the corridor is a single polygon; otherwise it is infinity. It is measured as a
// straight line from the agent. Outside the crowd the call logs an error and gives infinity too.
float NavMeshAgent::GetRemainingDistance() const {
    if (!CrowdFor("GetRemainingDistance")) return kInfinity;
    const NavCrowdAgent& agent = *CrowdAgent();
    if (agent.cornerCount > 0) {
        const int last = agent.cornerCount - 1;
        return (agent.cornerFlags[last] & kNavCornerEnd) ? Distance(agent.position, agent.cornerPoints[last])
                                                         : kInfinity;
    }
    return agent.corridor.GetPathCount() == 1 ? Distance(agent.position, agent.corridor.GetTarget()) : kInfinity;
}

// After ResetPath the target polygon is -1 and the answer is false, whatever the corridor holds.
// Without corners the corridor must span more than one polygon, since an idle agent still stands
// on one.
bool NavMeshAgent::HasPath() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent && m_TargetPolygon != -1 && (agent->cornerCount > 0 || agent->corridor.GetPathCount() > 1);
}

bool NavMeshAgent::IsPathPending() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent && agent->pathPending;
}

bool NavMeshAgent::IsPathStale() const {
    const NavCrowdAgent* agent = CrowdAgent();
    if (!agent) return false;
    const uint32_t stamp = agent->corridor.GetMeshStamp();
    // Crowd cannot be null here, because CrowdAgent has just found the slot through it.
    const TiledNavMesh* mesh = Crowd()->GetQuery()->GetMesh();
    // A stamp of 0 counts as stale whatever the mesh says. Otherwise the path is stale as soon as
    // the mesh's counter differs from the value in the corridor.
    return stamp == 0 || !mesh || stamp != mesh->GetChangeCounter();
}

PathStatus NavMeshAgent::GetPathStatus() const {
    const NavCrowdAgent* agent = CrowdAgent();
    if (!agent || !agent->corridor.IsValid()) return kPathInvalid;
    return agent->corridor.IsPartial() ? kPathPartial : kPathComplete;
}

bool NavMeshAgent::IsOnOffMeshLink() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent && agent->state == kCrowdAgentOffMesh;
}

Vector3f NavMeshAgent::GetVelocity() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent ? agent->measuredVelocity : Vector3f(0, 0, 0);
}

void NavMeshAgent::SetVelocity(const Vector3f& velocity) {
    if (NavCrowd* crowd = Crowd()) crowd->SetAgentVelocity(m_CrowdIndex, velocity);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const {
    const NavCrowdAgent* agent = CrowdAgent();
    return agent ? agent->plannedVelocity : Vector3f(0, 0, 0);
}

// Adds the same offset as SetTransformPosition, so the result is where the transform would be
// placed, not the agent's own point.
Vector3f NavMeshAgent::GetNextPosition() {
    const NavCrowdAgent* agent = CrowdAgent();
    Transform* transform = GetTransform();
    if (!agent) return transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    if (m_BaseOffset == 0.0f || !transform) return agent->position;
    return agent->position + transform->TransformPoint(Vector3f(0.0f, m_BaseOffset, 0.0f)) - transform->GetPosition();
}

void NavMeshAgent::SetNextPosition(const Vector3f& position) {
    if (NavCrowd* crowd = Crowd()) {
        crowd->MoveAgentTo(m_CrowdIndex, Vector3f(position.x, position.y - m_BaseOffset, position.z));
    }
}

Vector3f NavMeshAgent::GetSteeringTarget() {
    NavCrowd* crowd = Crowd();
    if (!crowd) {
        Transform* transform = GetTransform();
        return transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    }
    return crowd->GetSteeringTarget(*crowd->GetAgent(m_CrowdIndex));
}

void NavMeshAgent::Move(const Vector3f& offset) {
    NavCrowd* crowd = CrowdFor("Move");
    if (!crowd) return;
    crowd->MoveAgentTo(m_CrowdIndex, crowd->GetAgent(m_CrowdIndex)->position + offset);
    // The position is read back from the crowd, which has the last word on where the agent ends
    // up, instead of being worked out from offset.
    if (GetUpdatePosition()) SetTransformPosition(crowd->GetAgent(m_CrowdIndex)->position);
}

// Without stopUpdates only the flag is set, and the next UpdateAfterCrowd stops the agent in the
// crowd. With it the velocity is cleared at once and the transform is no longer written, so other
// code can move the object.
void NavMeshAgent::Stop(bool stopUpdates) {
    if (!CrowdFor("Stop")) return;
    SetBit(kStopped, true);
    if (!stopUpdates) return;
    SetVelocity(Vector3f(0, 0, 0));
    SetUpdatePosition(false);
    SetUpdateRotation(false);
}

// If position updates were off, switching them on warps the agent to the transform, so it goes on
// from where the object stands.
void NavMeshAgent::Resume() {
    if (!CrowdFor("Resume")) return;
    SetBit(kStopped, false);
    if (!GetUpdatePosition()) SetUpdatePosition(true);
    if (!GetUpdateRotation()) SetUpdateRotation(true);
}

// m_Destination is left alone, which lets UpdateAfterCrowd ask for the same point again. With
// m_TargetPolygon at -1 the next SetDestination has to request a path, even to the polygon it had
// before.
void NavMeshAgent::ResetPath() {
    NavCrowd* crowd = CrowdFor("ResetPath");
    if (!crowd) return;
    crowd->ResetMoveTarget(m_CrowdIndex);
    SetBit(kBraking, false);
    SetBit(kStopped, false);
    m_TargetPolygon = -1;
}

// The old path is dropped in any case. A null, empty or invalid path then leaves the agent without
// one and still returns true; false means only that the agent is not in the crowd.
bool NavMeshAgent::SetPath(const NavMeshPath* path) {
    NavCrowd* crowd = Crowd();
    if (!crowd) return false;
    ResetPath();
    if (path && path->GetPolygonCount() > 0 && path->GetStatus() != kPathInvalid) {
        crowd->SetAgentPath(m_CrowdIndex, path->GetTargetPosition(), path->GetPolygonPath(), path->GetPolygonCount(),
                            path->GetStatus() == kPathPartial);
    }
    return true;
}

void NavMeshAgent::CopyPathTo(NavMeshPath* path) const {
    if (!path) return;
    const NavCrowdAgent* agent = CrowdAgent();
    if (!agent) {
        path->SetPolygonCount(0);
        path->SetStatus(kPathInvalid);
        return;
    }
    // The array in path has a fixed size, so a longer corridor is cut to its first kMaxPolygons
    // polygons.
    const int count = std::min(agent->corridor.GetPathCount(), static_cast<int>(NavMeshPath::kMaxPolygons));
    for (int i = 0; i < count; ++i) path->GetPolygonPath()[i] = agent->corridor.GetPath()[i];
    path->SetPolygonCount(count);
    path->SetTargetPosition(agent->corridor.GetTarget());
    path->SetSourcePosition(agent->corridor.GetPosition());
    path->SetStatus(GetPathStatus());
}

float NavMeshAgent::GetLayerCost(int layer) const {
    NavCrowd* crowd = CrowdFor("GetLayerCost");
    if (!crowd) return 0.0f;
    if (layer < 0 || layer >= NavQueryFilter::kAreaCount) {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return crowd->GetFilter(m_CrowdIndex)->GetAreaCost(layer);
}

void NavMeshAgent::SetLayerCost(int layer, float cost) {
    NavCrowd* crowd = CrowdFor("SetLayerCost");
    if (!crowd) return;
    if (layer < 0 || layer >= NavQueryFilter::kAreaCount) {
        ErrorString("Index out of bounds");
        return;
    }
    crowd->GetFilter(m_CrowdIndex)->SetAreaCost(layer, cost);
}

// Looks ahead along the agent's corners for at most maxDistance. True means that something blocks
// the way: an edge of the mesh, or a polygon the narrowed filter refuses. False means that no
// block was found within that distance.
bool NavMeshAgent::SamplePathPosition(uint32_t mask, float maxDistance, NavMeshHit* hit) {
    NavCrowd* crowd = CrowdFor("SamplePathPosition");
    if (!crowd || !hit) return false;
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdIndex);
    const NavQuery& query = *crowd->GetQuery();
    Vector3f p = agent.corridor.GetPosition();
    NavQueryFilter filter = crowd->GetAgentFilter(agent);
    // filter is a local copy, so the agent's own flags stay as they are. Include flags 7 with mask
    // 5 leave 5.
    filter.SetIncludeFlags(filter.GetIncludeFlags() & mask);
    const OffMeshTraversal* traversal = crowd->GetOffMeshTraversal(m_CrowdIndex);
    // The traversal is read only in the off-mesh state, where the agent is on a link instead of
    // the corridor's first polygon.
    const PolygonRef current = agent.state == kCrowdAgentOffMesh ? traversal->linkRef : agent.corridor.GetFirstPolygon();

    if (agent.cornerCount == 0 || maxDistance <= 0.0f) {
        hit->position = agent.position;
        hit->distance = 0.0f;
        hit->mask = PolygonFlags(query, current);
        hit->hit = 0;
        return false;
    }
    // The agent already stands on a polygon outside the mask, so the block is reported at distance
    // 0 without casting a ray.
    if (!query.PolygonPassesFilter(agent.corridor.GetFirstPolygon(), &filter)) {
        hit->position = p;
        hit->distance = 0.0f;
        hit->mask = PolygonFlags(query, current);
        hit->hit = 1;
        return true;
    }
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    const NavMesh* navMesh = settings ? settings->GetNavMesh() : nullptr;
    float travelled = 0.0f;
    for (int i = 0; i < agent.cornerCount; ++i) {
        const Vector3f& corner = agent.cornerPoints[i];
        if (navMesh && navMesh->Raycast(p, corner, hit, filter) && travelled + hit->distance <= maxDistance) {
            // Raycast measures from the start of this segment; the segments already walked are
            // added to give the distance along the path.
            hit->distance += travelled;
            return true;
        }
        const float segment = Distance(p, corner);
        if (travelled + segment > maxDistance) {
            // The limit falls inside this segment. With maxDistance 5, 3 already travelled and a
            // segment of 4, t is 0.5 and the point lies halfway to the corner.
            const float t = (maxDistance - travelled) / segment;
            hit->position = p + (corner - p) * t;
            hit->distance = maxDistance;
            hit->mask = PolygonFlags(query, agent.cornerPolygons[i]);
            hit->hit = 0;
            return false;
        }
        p = corner;
        travelled += segment;
    }
    return false;
}

// The ray starts at the agent's position in the crowd, which differs from the transform's when
// there is a base offset or position updates are off.
bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit* hit) {
    NavCrowd* crowd = CrowdFor("Raycast");
    if (!crowd) return false;
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    const NavMesh* navMesh = settings ? settings->GetNavMesh() : nullptr;
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdIndex);
    return navMesh && navMesh->Raycast(agent.position, target, hit, crowd->GetAgentFilter(agent));
}

bool NavMeshAgent::DistanceToEdge(NavMeshHit* hit) {
    NavCrowd* crowd = CrowdFor("DistanceToEdge");
    if (!crowd) return false;
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    const NavMesh* navMesh = settings ? settings->GetNavMesh() : nullptr;
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdIndex);
    return navMesh && navMesh->FindClosestEdge(agent.position, hit, crowd->GetAgentFilter(agent));
}

// Only path is filled in; the agent keeps its current path until the result is given to SetPath.
// NavMesh::CalculatePath puts the layers' default costs into its copy of the filter, so costs from
// SetLayerCost do not count here when layers exist.
int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPath* path) {
    NavCrowd* crowd = CrowdFor("CalculatePolygonPath");
    if (!crowd) return 0;
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    const NavMesh* navMesh = settings ? settings->GetNavMesh() : nullptr;
    const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdIndex);
    return navMesh ? navMesh->CalculatePath(agent.position, target, crowd->GetAgentFilter(agent), path) : 0;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (NavCrowd* crowd = CrowdFor("CompleteOffMeshLink")) crowd->CompleteOffMeshTraversal(m_CrowdIndex);
}

bool NavMeshAgent::GetCurrentOffMeshLinkData(OffMeshLinkData* data) const {
    if (!data) return false;
    *data = OffMeshLinkData{0, 0, 0, 0, Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    // The record was zeroed before this exit, so after a false result valid reads 0.
    if (!IsOnOffMeshLink()) return false;
    NavCrowd* crowd = Crowd();
    const OffMeshTraversal& traversal = *crowd->GetOffMeshTraversal(m_CrowdIndex);
    const TiledNavMesh* mesh = crowd->GetQuery()->GetMesh();
    uint16_t state = 0, type = 0;
    uint32_t userId = 0;
    mesh->GetOffMeshLinkState(traversal.linkRef, &state);
    mesh->GetOffMeshLinkType(traversal.linkRef, &type);
    // A failed lookup gives instance id 0 rather than whatever the call may have left behind.
    if (NavStatusFailed(mesh->GetOffMeshLinkUserId(traversal.linkRef, &userId))) userId = 0;
    data->valid = 1;
    data->activated = state & kLinkStateActive;
    data->instanceID = static_cast<int32_t>(userId);
    data->linkType = type;
    data->start = traversal.linkStart;
    data->end = traversal.linkEnd;
    return true;
}

void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated) {
    if (!IsOnOffMeshLink()) return;
    NavCrowd* crowd = Crowd();
    const PolygonRef link = crowd->GetOffMeshTraversal(m_CrowdIndex)->linkRef;
    const TiledNavMesh* mesh = crowd->GetQuery()->GetMesh();
    uint16_t state = 0;
    mesh->GetOffMeshLinkState(link, &state);
    // A link without a user id has no component to ask, so it is switched through the settings by
    // its polygon reference. One with an id is switched through its OffMeshLink component, if that
    // can still be found.
    if (!(state & kLinkStateUserIdSet)) {
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) settings->SetOffMeshLinkActivated(link, activated);
        return;
    }
    uint32_t userId = 0;
    mesh->GetOffMeshLinkUserId(link, &userId);
    if (OffMeshLink* component = OffMeshLinkData::GetOffMeshLink(static_cast<InstanceID>(userId))) {
        component->SetActivated(activated);
    }
}

// The order matters: the brake state is worked out first and passed to the crowd, then a broken
// path is renewed, then a finished one is dropped, and the transform is written last from the
// crowd's result.
void NavMeshAgent::UpdateAfterCrowd(float dt) {
    NavCrowd* crowd = Crowd();
    if (!crowd) return;
    const float remaining = GetRemainingDistance();
    // An infinite remaining distance never brakes, so the agent does not slow down before the end
    // of the path is among its corners. With a stopping distance of 0 this is never true, as no
    // distance is below 0.
    const bool braking = remaining < m_StoppingDistance && HasPath();
    SetBit(kBraking, braking);
    if ((m_State & kStopped) || braking) {
        crowd->StopAgent(m_CrowdIndex);
    } else {
        crowd->ResumeAgent(m_CrowdIndex);
    }
    if (m_AutoRepath) {
        const NavCrowdAgent& agent = *crowd->GetAgent(m_CrowdIndex);
        const bool invalid = !agent.corridor.IsValid();
        // The agent has reached the end of a partial path and the mesh has changed since that path
        // was made, so a new search may get farther. On an unchanged mesh nothing is retried.
        const bool staleEnd = !IsOnOffMeshLink() && agent.corridor.IsPartial() && IsPathStale() &&
                              remaining <= agent.params.radius;
        if (invalid || staleEnd) {
            // ResetPath has to come first: it clears m_TargetPolygon, so SetDestination requests a
            // new path instead of adjusting the end of the old one.
            ResetPath();
            SetDestination(m_Destination);
        }
    }
    // The flag is read again because a renewed path above has cleared it. Within the stopping
    // distance the path is dropped, unless a new one is still being computed.
    if ((m_State & kBraking) && !IsPathPending()) ResetPath();
    UpdateTransform(dt);
}

// The agent must be in the crowd, since the result of CrowdAgent is used unchecked;
// UpdateAfterCrowd has made sure of it. Muting matters because OnTransformChanged would otherwise
// warp the agent in answer to each position written here.
void NavMeshAgent::UpdateTransform(float dt) {
    // Our own writes are no news to us.
    MessageHandler& handler = GetMessageHandler();
    handler.SetMessageEnabled(GetClassIDStatic(), kTransformChanged.messageID, false);
    if (GetUpdatePosition()) SetTransformPosition(CrowdAgent()->position);
    if (GetUpdateRotation()) UpdateRotation(dt);
    handler.SetMessageEnabled(GetClassIDStatic(), kTransformChanged.messageID, true);
}

void NavMeshAgent::UpdateRotation(float dt) {
    Transform* transform = GetTransform();
    const NavCrowdAgent* agent = CrowdAgent();
    if (!transform || !agent) return;
    // The constant is the largest finite float, so this catches the infinity that marks an unknown
    // yaw. Without a fresh value infinity would enter the sums below.
    if (m_CurrentYaw > 3.4028235e38f) m_CurrentYaw = QuaternionToEuler(transform->GetRotation()).y;
    const Vector3f& v = agent->velocity;
    const float speedSqr = v.x * v.x + v.z * v.z;
    // Below this speed the direction of travel is too uncertain to follow, and the yaw stays as it
    // is.
    if (speedSqr > 0.001f) {
        const float target = std::atan2(v.x, v.z);
        float diff = target - m_CurrentYaw;
        // Brings the difference into 0 to 2 pi, and the next line into -pi to pi, so the agent
        // turns the shorter way. From yaw 3.0 to -3.0 the difference of -6 becomes 0.283, a small
        // turn onwards instead of nearly a full one back.
        diff -= std::floor(diff / (2.0f * kPi)) * 2.0f * kPi;
        if (diff > kPi) diff -= 2.0f * kPi;
        const float speed = std::sqrt(speedSqr);
        // m_AngularSpeed is in degrees per second: 120 gives 2.094 radians per second, or 0.042 in
        // a step of 0.02 s. Near the goal the second term takes over and eases the turn: 0.1
        // radians left at speed 3 gives 0.4 * 0.02 = 0.008.
        const float step = std::min(m_AngularSpeed / 360.0f * 2.0f * kPi, std::fabs(diff) * (speed + 1.0f)) * dt;
        // Limiting the step to the remaining angle keeps a long dt from turning past the goal.
        m_CurrentYaw += std::copysign(std::min(step, std::fabs(diff)), diff);
    }
    transform->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), m_CurrentYaw));
}

void NavMeshAgent::SetRadius(float value) {
    m_Radius = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetHeight(float value) {
    m_Height = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetSpeed(float value) {
    // A negative speed gets through here, but UpdateCrowdParameters clamps the field at once, so
    // -5 ends up as 0.
    m_Speed = value < -kMaximumSpeed ? -kMaximumSpeed : (value > kMaximumSpeed ? kMaximumSpeed : value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAcceleration(float value) {
    m_Acceleration = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAngularSpeed(float value) {
    m_AngularSpeed = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int value) {
    m_ObstacleAvoidanceType = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool value) {
    m_AutoTraverseOffMeshLink = value;
    UpdateCrowdParameters();
}

// An unchanged mask returns early and so does not mark the path stale. A new one does, because the
// path was found under the old mask.
void NavMeshAgent::SetWalkableMask(uint32_t mask) {
    if (mask == m_WalkableMask) return;
    m_WalkableMask = mask;
    if (NavCrowd* crowd = Crowd()) {
        if (HasPath() || GetPathStatus() == kPathPartial) crowd->MarkPathStale(m_CrowdIndex);
    }
    UpdateCrowdParameters();
}

// The offset is not among the crowd's parameters, so nothing is sent there. The agent stays where
// it is and the object is moved to fit the new offset.
void NavMeshAgent::SetBaseOffset(float value) {
    m_BaseOffset = value;
    if (const NavCrowdAgent* agent = CrowdAgent()) {
        if (GetUpdatePosition()) SetTransformPosition(agent->position);
    }
}

void NavMeshAgent::SetUpdatePosition(bool value) {
    const bool was = GetUpdatePosition();
    SetBit(kUpdatePosition, value);
    // While updates were off the agent may have moved on without the object. The agent is brought
    // to the transform, not the other way round, so the object does not jump.
    if (value && !was) {
        if (NavCrowd* crowd = Crowd()) crowd->WarpAgent(m_CrowdIndex, GetAgentPositionFromTransform());
    }
}

void NavMeshAgent::SetUpdateRotation(bool value) {
    const bool was = GetUpdateRotation();
    SetBit(kUpdateRotation, value);
    // Turning resumes from the object's present yaw, not from the value kept since updates were
    // switched off.
    if (value && !was) {
        Transform* transform = GetTransform();
        if (transform) m_CurrentYaw = QuaternionToEuler(transform->GetRotation()).y;
    }
}
