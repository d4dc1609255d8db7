/*
 * Declares a joint component that keeps its limits, axes, drive and targets as members and hands
 * them to the kit on creation or from a setter. The getters return those members, so they report
 * what was stored and not the live joint's present pose.
 */
#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointDrive.h"
#include "Runtime/Dynamics/SoftJointLimit.h"
#include "Runtime/Math/Quaternion.h"

// A ball and socket for limbs: the linear degrees locked, a twist range about the axis and
// two swing cones about the swing axis and the axis across both.
class CharacterJoint : public Joint {
public:
    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 144; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    // Besides filling its three outputs it stores m_JointFrameRotation, so a call changes the
    // joint's state.
    void ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    void SetRotationDrive(const JointDrive& drive);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

    // Carries the swing axis and the four limits between the shared head and the break limits; the
    // rotation drive and both targets are not transferred here.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        TransferHead(transfer, true, true);
        transfer.Transfer(m_SwingAxis, "m_SwingAxis");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
        TransferBreakLimits(transfer);
    }

private:
    // The live kit joint's description with the angular motions limited, changed and loaded.
    template <class Change>
    void UpdateKitJoint(Change change);
    void ConvertTwistLimits(NxD6JointDesc& desc) const;
    void ConvertRotationDrive(NxD6JointDesc& desc) const;
    void ApplyTargetRotation();

    bool m_RotationDriveFlag;
    // Normalized when set; Create starts it at the transform's current rotation.
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    // Written by ComputeJointFrame and read by ApplyTargetRotation; identity until the first
    // computation.
    Quaternionf m_JointFrameRotation;
    // Need not be perpendicular to the twist axis, since ComputeJointFrame straightens a copy.
    Vector3f m_SwingAxis;
    JointDrive m_RotationDrive;
    // In degrees, from -180 to 180 after CheckConsistency; may be greater than the high limit.
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    // In degrees, from 0 to 180 after CheckConsistency.
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};
