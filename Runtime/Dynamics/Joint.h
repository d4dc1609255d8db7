#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Vector3.h"

class Transform;

NxScene* GetPhysicsScene();

// Ties the game object's rigid body to a connected body, or to the world when there is
// none, through one kit joint in the main scene. Each kind fills its own description; the
// base keeps the frames, the break limits and the kit joint's life.
class Joint : public Component {
public:
    // Bits of ApplyJointAxes.
    enum { kAxes = 1, kAnchors = 2, kAnchorsAndAxes = 3 };

    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 57; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    void Deactivate(int mode) override;

    virtual void SetAxis(const Vector3f& axis) = 0;
    virtual void SetAnchor(const Vector3f& anchor) = 0;
    // World anchor, axis and normal of the joint frame.
    virtual void ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    virtual void Create() = 0;

    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetConnectedBody(PPtr<Rigidbody> body);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);

    NxJoint* GetKitJoint() const { return m_Joint; }
    void ReleaseKitJoint();
    // The kit broke the joint and releases it itself.
    void DetachKitJoint() { m_Joint = nullptr; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        TransferHead(transfer, true, true);
        TransferBreakLimits(transfer);
    }

protected:
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, bool anchor, bool axis) {
        Component::Transfer(transfer);
        transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 2048);
        if (anchor) transfer.Transfer(m_Anchor, "m_Anchor", 2048);
        if (axis) transfer.Transfer(m_Axis, "m_Axis", 2048);
    }
    template <class TransferFunction>
    void TransferBreakLimits(TransferFunction& transfer) {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    }

    // Break limits, user data and the two actors into the description; the frames when
    // none were set yet. A changed actor releases the kit joint, so that a new one is made.
    // Answers whether the frames were computed now rather than kept from the kit joint.
    bool CompleteKitJointSetup(NxJointDesc& desc, bool swap);
    void ApplyJointAxes(NxJointDesc& desc, int flags);
    // m_Axis, or (1, 0, 0) for a vector too short to give a direction.
    Vector3f UsableAxis() const;
    Transform* GetTransformPtr();
    Rigidbody* GetOwnBody();

    // The kit joint as the interface of the description's kind; null when it is another.
    static NxRevoluteJoint* AsKind(NxJoint* joint, const NxRevoluteJointDesc&) {
        return joint ? joint->isRevoluteJoint() : nullptr;
    }
    static NxD6Joint* AsKind(NxJoint* joint, const NxD6JointDesc&) { return joint ? joint->isD6Joint() : nullptr; }
    static NxDistanceJoint* AsKind(NxJoint* joint, const NxDistanceJointDesc&) {
        return joint ? joint->isDistanceJoint() : nullptr;
    }

    // The kit joint's current description into desc; with onlySimulating, only from a
    // joint in the simulating state.
    template <class Desc>
    void ReadBack(Desc& desc, bool onlySimulating) {
        auto* kind = AsKind(m_Joint, desc);
        if (!kind || (onlySimulating && m_Joint->getState() != NX_JS_SIMULATING)) return;
        kind->saveToDesc(desc);
    }
    template <class Desc>
    void LoadOrCreateKitJoint(const Desc& desc) {
        if (auto* kind = AsKind(m_Joint, desc)) {
            kind->loadFromDesc(desc);
            return;
        }
        NxScene* scene = GetPhysicsScene();
        m_Joint = scene ? scene->createJoint(desc) : nullptr;
    }
    // The pattern every kind's Create follows; fill writes the kind's settings.
    template <class Desc, class Fill>
    void CreateKitJoint(Fill fill) {
        Desc desc;
        ReadBack(desc, true);
        fill(desc);
        CompleteKitJointSetup(desc, false);
        LoadOrCreateKitJoint(desc);
    }
    // A description read back from the live kit joint, changed by change and loaded again;
    // nothing without a kit joint.
    template <class Desc, class Change>
    void ReloadKitJoint(Change change) {
        auto* kind = AsKind(m_Joint, Desc());
        if (!kind) return;
        Desc desc;
        kind->saveToDesc(desc);
        change(desc);
        kind->loadFromDesc(desc);
    }
    // Anchor and axis setters: only an active joint with a kit joint takes the new frames.
    template <class Desc, class Change>
    void ReloadKitJointAxes(int flags, Change change) {
        if (!IsActive() || !m_Joint) return;
        ReloadKitJoint<Desc>([&](Desc& desc) {
            change(desc);
            ApplyJointAxes(desc, flags);
        });
    }
    template <class Desc>
    void ReloadKitJointAxes(int flags) {
        ReloadKitJointAxes<Desc>(flags, [](Desc&) {});
    }

    NxJoint* m_Joint;
    Vector3f m_Anchor;
    Vector3f m_Axis;
    bool m_FramesSet;
    float m_BreakForce;
    float m_BreakTorque;
    PPtr<Rigidbody> m_ConnectedBody;
};

// Degrees to the kit's radians and back, in single precision.
inline float JointDegreesToRadians(float degrees) { return degrees / 360.0f * 2.0f * 3.1415927f; }
inline float JointRadiansToDegrees(float radians) { return radians * 0.5f / 3.1415927f * 360.0f; }
