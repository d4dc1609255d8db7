/*
 * Declares a wheel whose tuning values live in serialized fields and whose pose follows the
 * transform plus a centre offset. The inline overrides hand that offset to the base class, so the
 * pose in the body and the world pose are worked out from the same point. The plain getters return
 * the stored, unscaled numbers, while the scaled ones apply the transform's y scale, as the kit
 * shape receives them. Friction curves go in through the setters, and a ground hit comes out of
 * GetGroundHit.
 */
#pragma once

#include "External/physicskit/NxWheelShape.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/JointSpring.h"

// The tire force against the slip: rise to the extremum, fall to the asymptote, scaled by the
// stiffness.
struct WheelFrictionCurve {
    // With these defaults the force peaks at 20000 at slip 1 and has fallen to 10000 at slip 2.
    float extremumSlip = 1;
    float extremumValue = 20000;
    float asymptoteSlip = 2;
    float asymptoteValue = 10000;
    float stiffnessFactor = 1;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(extremumSlip, "extremumSlip", 2048);
        transfer.Transfer(extremumValue, "extremumValue", 2048);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 2048);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 2048);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 2048);
    }
    bool operator==(const WheelFrictionCurve& o) const {
        // The comparison is exact, with no tolerance, so a curve with a NaN in it equals nothing,
        // not even itself.
        return extremumSlip == o.extremumSlip && extremumValue == o.extremumValue && asymptoteSlip == o.asymptoteSlip &&
               asymptoteValue == o.asymptoteValue && stiffnessFactor == o.stiffnessFactor;
    }
};

// What a wheel stands on after the last step.
struct WheelHit {
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    // Taken from the shape the wheel touches; a fresh WheelHit keeps null here when GetGroundHit
    // returns false.
    Collider* collider = nullptr;
};

// A vehicle wheel: a kit wheel shape on the body found on the object or above it. Motor
// torque, brake torque and steering live only in the kit shape and start at 0 with each one.
class WheelCollider : public Collider {
public:
    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void FitToObjectBounds() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 146; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override {
        return ComputeCenteredPoseInBody(own, body, m_Center, out);
    }
    void TransformChanged(int mask) override;
    void ApplyWorldPose() override { ApplyCenteredWorldPose(m_Center); }

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);

    void SetMotorTorque(float torque);
    float GetMotorTorque() const;
    void SetBrakeTorque(float torque);
    float GetBrakeTorque() const;
    // Degrees.
    void SetSteerAngle(float degrees);
    float GetSteerAngle() const;
    float GetRPM() const;
    bool IsGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;

    float GetScaledRadius();
    float GetScaledSuspensionDistance();
    // Null while no shape has been built, for example when no body was found, so callers must
    // check it.
    NxWheelShape* GetWheelShape() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // Goes to Component and not to Collider, and the enabled flag is transferred by hand
        // further down. The torques and the steering angle are absent, so they do not survive a
        // save and load.
        Component::Transfer(transfer);
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Radius, "m_Radius", 2048);
        transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 2048);
        transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 2048);
        transfer.Transfer(m_Mass, "m_Mass", 2048);
        transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
        transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
        transfer.Transfer(EnabledField(), "m_Enabled", 257);
        transfer.Align();
    }

private:
    // Does nothing without a shape; belongs after a change to the shape, so that a sleeping body
    // reacts to it.
    void WakeBody();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    // As set, before the y scale; GetScaledRadius gives the size the shape uses.
    float m_Radius;
    float m_SuspensionDistance;
    // SetMass keeps this at 1e-5 or more, but Transfer stores whatever it reads.
    float m_Mass;
};
