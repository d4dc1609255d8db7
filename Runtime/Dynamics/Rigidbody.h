#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <vector>

class Rigidbody;
class Transform;

// A body's place in one of the manager's 64 depth buckets.
class RigidbodyListNode : public ListNode {
public:
    explicit RigidbodyListNode(Rigidbody* owner) : m_Owner(owner) {}
    Rigidbody* GetOwner() const { return m_Owner; }
    // The body's transform, kept while the node is linked: the pose write-back after each
    // step reaches it without searching the game object's components.
    Transform* GetTransform() const { return m_Transform; }
    void SetTransform(Transform* transform) { m_Transform = transform; }

private:
    Rigidbody* m_Owner;
    Transform* m_Transform = nullptr;
};

// A body's entry in the manager's interpolation list.
struct RigidbodyInterpolationInfo : public ListNode {
    Vector3f position;
    Quaternionf rotation;
    Rigidbody* body = nullptr;
    // Set by teleports: the transform is left alone until a simulation step ran.
    bool disabled = true;
};

// Puts its game object under simulation through one dynamic kit actor, to which the
// colliders of the object and its children attach their shapes. The serialized fields
// mirror what survives a re-creation of the actor.
class Rigidbody : public Component {
public:
    enum Interpolation { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 54; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    NxActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    // Makes the actor in the main scene (active) or the inactive-bodies scene, carrying
    // the current body state over when one exists.
    void CreateActor(bool active);
    void ReleaseActor(bool recreateColliders);
    // Joints that tie this body (its own and those connected to it) bind its new actor.
    void RebindJoints();
    void UpdateMassDistribution();
    void SyncActorWithTransform();
    void UpdateDepthBucket();
    void UpdateInterpolationNode();
    void TransformChanged(int mask);

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    float GetMass() const;
    void SetMass(float mass);
    bool GetUseGravity() const;
    void SetUseGravity(bool use);
    bool IsKinematic() const;
    void SetIsKinematic(bool kinematic);
    int GetConstraints() const;
    void SetConstraints(int constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& inertia);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;

    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    void SetDensity(float density);

    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int interpolation);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);

    // The nearest point on the shapes' world bounds; squaredDistance gets its distance.
    Vector3f ClosestPointOnBounds(const Vector3f& point, float* squaredDistance = nullptr) const;
    bool SweepTest(const Vector3f& direction, float distance, RaycastHit& hit);
    const std::vector<RaycastHit>& SweepTestAll(const Vector3f& direction, float distance);

    float GetMassField() const { return m_Mass; }
    bool GetMovedByTransform() const { return m_MovedByTransform; }
    RigidbodyListNode& GetDepthNode() { return m_DepthNode; }
    RigidbodyInterpolationInfo* GetInterpolationInfo() { return m_InterpolationInfo; }
    // The skip flag of the interpolation node, when the body has one.
    void DisableInterpolationUntilStep();
    Transform* GetTransformPtr();

private:
    bool IsKinematicActor() const { return m_Actor && m_Actor->readBodyFlag(NX_BF_KINEMATIC); }
    NxBodyDesc BodyDescFromFields() const;

    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int m_Constraints;
    int m_CollisionDetection;

    NxActor* m_Actor;
    bool m_InMainScene;
    bool m_AutomaticMassProperties;
    int m_AppliedCollisionDetection;
    bool m_MovedByTransform;
    RigidbodyInterpolationInfo* m_InterpolationInfo;
    RigidbodyListNode m_DepthNode;
};

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    if (transfer.IsReading() && transfer.IsVersionAtMost(1)) {
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        m_Constraints = freezeRotation ? NX_BF_FROZEN_ROT : 0;
    } else {
        transfer.Transfer(m_Constraints, "m_Constraints");
        m_Constraints &= 0x7E;
    }
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
