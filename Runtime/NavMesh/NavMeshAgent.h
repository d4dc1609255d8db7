/*
 * Declares the component that holds one agent's settings and the index tying it to a slot in the
 * shared crowd. The inline getters answer straight from the members, so they work whether or not
 * the agent has a slot. The crowd manager calls back into it: UpdateAfterCrowd after each crowd
 * step, and RemoveFromCrowd before the crowd is purged. The on/off states share one byte, which
 * SetBit edits.
 */
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>

class NavCrowd;
struct NavCrowdAgent;
struct NavCrowdAgentParams;
class Transform;

// Makes a game object walk on the scene's navigation mesh as one agent of the crowd, and
// moves its transform after each crowd update.
class NavMeshAgent : public Behaviour {
public:
    // Each value is a separate power of two, so the states combine in one byte: 3 means position
    // and rotation updates are both on, with braking and stopped off.
    enum StateBits : uint8_t { kUpdatePosition = 1, kUpdateRotation = 2, kBraking = 4, kStopped = 8 };

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 195; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetToBounds();
    void AddToManager() override;
    void RemoveFromManager() override;

    void AddToCrowd();
    // The crowd manager calls this from inside its loop over the slots, before it purges the
    // crowd, so the remaining slots must stay valid to visit.
    void RemoveFromCrowd();
    // Runs once the whole crowd has been updated, with the same dt that the update got; the
    // manager skips a step whose dt is zero.
    void UpdateAfterCrowd(float dt);
    void OnTransformChanged(int mask);
    // Slots count from 0, so 0 is a valid index and only -1 means that the agent has no slot.
    bool InCrowd() const { return m_CrowdIndex != -1; }
    int GetCrowdIndex() const { return m_CrowdIndex; }

    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    Vector3f GetPathEndPosition() const;
    float GetRemainingDistance() const;
    bool HasPath() const;
    bool IsPathPending() const;
    bool IsPathStale() const;
    PathStatus GetPathStatus() const;
    bool IsOnOffMeshLink() const;
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetNextPosition();
    void SetNextPosition(const Vector3f& position);
    Vector3f GetSteeringTarget();
    void Move(const Vector3f& offset);
    void Stop(bool stopUpdates);
    void Resume();
    void ResetPath();
    bool SetPath(const NavMeshPath* path);
    void CopyPathTo(NavMeshPath* path) const;
    float GetLayerCost(int layer) const;
    void SetLayerCost(int layer, float cost);
    bool SamplePathPosition(uint32_t mask, float maxDistance, NavMeshHit* hit);
    bool Raycast(const Vector3f& target, NavMeshHit* hit);
    bool DistanceToEdge(NavMeshHit* hit);
    int CalculatePolygonPath(const Vector3f& target, NavMeshPath* path);
    void CompleteOffMeshLink();
    bool GetCurrentOffMeshLinkData(OffMeshLinkData* data) const;
    void ActivateCurrentOffMeshLink(bool activated);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float value);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float value);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int value);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float value) { m_StoppingDistance = value; }
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float value);
    bool GetUpdatePosition() const { return (m_State & kUpdatePosition) != 0; }
    void SetUpdatePosition(bool value);
    bool GetUpdateRotation() const { return (m_State & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool value);
    uint8_t GetStateBits() const { return m_State; }

private:
    Transform* GetTransform();
    Vector3f GetAgentPositionFromTransform();
    void SetTransformPosition(const Vector3f& position);
    void UpdateTransform(float dt);
    void UpdateRotation(float dt);
    void UpdateCrowdParameters();
    // The manager gets from a slot back to its component through the owner in these parameters,
    // and passes over a slot whose owner is null.
    NavCrowdAgentParams MakeCrowdParameters();
    // The crowd and this agent's record, or null with the refusal reported for the operation.
    NavCrowd* CrowdFor(const char* operation) const;
    NavCrowd* Crowd() const;
    const NavCrowdAgent* CrowdAgent() const;
    // The operators widen to int, hence the casts back to a byte. Other bits keep their value:
    // from 3, clearing kUpdateRotation gives 3 & ~2 = 1, and setting kStopped gives 3 | 8 = 11.
    void SetBit(uint8_t bit, bool on) { m_State = on ? uint8_t(m_State | bit) : uint8_t(m_State & ~bit); }

    Vector3f m_Destination;
    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_CurrentYaw;
    float m_Acceleration;
    float m_StoppingDistance;
    int32_t m_CrowdIndex;
    int32_t m_TargetPolygon;
    int32_t m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoRepath;
    // Transfer leaves this out, as it does the destination, yaw, crowd index and target polygon:
    // they are runtime state, not saved settings.
    uint8_t m_State;
};

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    // The order of these calls is the layout for a transfer that goes by position, so moving a
    // line would make data already written load into the wrong members.
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The two bools just above can leave the position off a float's boundary; this pads it before
    // m_Height, on reading and writing alike.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}
