/*
 * Keeps the settings of a six-degree joint in its own fields and passes changes on to the kit
 * joint behind m_Joint. Motions, limits, drives, the rotation drive mode and projection are set
 * through Store, which writes the field and then calls UpdateKitJoint. Drive targets and the two
 * switches bypass Store and have setters of their own. The plain getters read the fields and not
 * the kit joint, so they answer even while m_Joint is null. Transfer visits the fields in a fixed
 * order, between the shared joint head and the break limits.
 */
#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointDrive.h"
#include "Runtime/Dynamics/SoftJointLimit.h"
#include "Runtime/Math/Quaternion.h"

// The kit's six-degree joint almost field for field: a motion per degree, soft limits,
// drives with their targets, projection, and switches for world-space axes and for
// swapping the bodies.
class ConfigurableJoint : public Joint {
public:
    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    // Goes through the static function, so the number for an object and the number for its class
    // can't drift apart.
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 153; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void ComputeJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    // Settings that reload the live kit joint.
    int GetXMotion() const { return m_XMotion; }
    // Each setter of this group runs one kit update of its own, so changing all six motions costs
    // six updates. The int is stored as given, so the caller must pass a valid motion.
    void SetXMotion(int motion) { Store(m_XMotion, motion); }
    int GetYMotion() const { return m_YMotion; }
    void SetYMotion(int motion) { Store(m_YMotion, motion); }
    int GetZMotion() const { return m_ZMotion; }
    void SetZMotion(int motion) { Store(m_ZMotion, motion); }
    int GetAngularXMotion() const { return m_AngularXMotion; }
    void SetAngularXMotion(int motion) { Store(m_AngularXMotion, motion); }
    int GetAngularYMotion() const { return m_AngularYMotion; }
    void SetAngularYMotion(int motion) { Store(m_AngularYMotion, motion); }
    int GetAngularZMotion() const { return m_AngularZMotion; }
    void SetAngularZMotion(int motion) { Store(m_AngularZMotion, motion); }
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    // The limit is replaced as a whole. To change one value, copy what GetLinearLimit returns,
    // edit the copy and pass it back; the getter's const reference can't be edited in place.
    void SetLinearLimit(const SoftJointLimit& limit) { Store(m_LinearLimit, limit); }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    // The low and high ends are set separately, each with its own update. Moving the range from
    // -10..10 to 20..40 low end first therefore passes through 20..10 before the high end follows;
    // setting the high end first passes through -10..40, which stays in order.
    void SetLowAngularXLimit(const SoftJointLimit& limit) { Store(m_LowAngularXLimit, limit); }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { Store(m_HighAngularXLimit, limit); }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    void SetAngularYLimit(const SoftJointLimit& limit) { Store(m_AngularYLimit, limit); }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { Store(m_AngularZLimit, limit); }
    const JointDrive& GetXDrive() const { return m_XDrive; }
    void SetXDrive(const JointDrive& drive) { Store(m_XDrive, drive); }
    const JointDrive& GetYDrive() const { return m_YDrive; }
    void SetYDrive(const JointDrive& drive) { Store(m_YDrive, drive); }
    const JointDrive& GetZDrive() const { return m_ZDrive; }
    void SetZDrive(const JointDrive& drive) { Store(m_ZDrive, drive); }
    const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
    void SetAngularXDrive(const JointDrive& drive) { Store(m_AngularXDrive, drive); }
    const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
    void SetAngularYZDrive(const JointDrive& drive) { Store(m_AngularYZDrive, drive); }
    const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
    void SetSlerpDrive(const JointDrive& drive) { Store(m_SlerpDrive, drive); }
    int GetRotationDriveMode() const { return m_RotationDriveMode; }
    void SetRotationDriveMode(int mode) { Store(m_RotationDriveMode, mode); }
    int GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionMode(int mode) { Store(m_ProjectionMode, mode); }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionDistance(float distance) { Store(m_ProjectionDistance, distance); }
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    void SetProjectionAngle(float angle) { Store(m_ProjectionAngle, angle); }

    // Drive targets, handed to the live kit joint directly.
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(const Vector3f& position);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

    // Switches that rebuild the kit joint from the current poses.
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool inWorldSpace);
    bool GetSwapBodies() const { return m_SwapBodies; }
    void SetSwapBodies(bool swap);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // One body serves every TransferFunction, so the fields are visited in the same order
        // whichever is used. Moving, adding or removing a line here changes that order for all of
        // them.
        TransferHead(transfer, true, true);
        transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
        transfer.Transfer(m_XMotion, "m_XMotion");
        transfer.Transfer(m_YMotion, "m_YMotion");
        transfer.Transfer(m_ZMotion, "m_ZMotion");
        transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
        transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
        transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
        transfer.Transfer(m_LinearLimit, "m_LinearLimit");
        transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
        transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
        transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
        transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
        // From here on the order differs from the member declarations: position and velocity
        // targets come before the linear drives, rotation targets after them. Reordering the
        // members is no reason to reorder these calls.
        transfer.Transfer(m_TargetPosition, "m_TargetPosition");
        transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
        transfer.Transfer(m_XDrive, "m_XDrive");
        transfer.Transfer(m_YDrive, "m_YDrive");
        transfer.Transfer(m_ZDrive, "m_ZDrive");
        transfer.Transfer(m_TargetRotation, "m_TargetRotation");
        transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
        transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
        transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
        transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
        transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
        transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
        transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
        transfer.Transfer(m_SwapBodies, "m_SwapBodies");
        // Align comes once after both bools, not after each, so the two stay next to each other
        // and the break limits start on an aligned position.
        transfer.Align();
        TransferBreakLimits(transfer);
    }

private:
    // Assigns first, because UpdateKitJoint takes no argument and can see the new value only
    // through the field. Nothing is compared with the old value, so storing an equal one runs the
    // update too. T is deduced from both parameters, so field and value must have exactly the same
    // type.
    template <class T>
    void Store(T& field, const T& value) {
        field = value;
        UpdateKitJoint();
    }
    // Const, so it can fill desc but can't alter the joint's own settings.
    void ConvertToDesc(NxD6JointDesc& desc) const;
    void UpdateKitJoint();
    void RecreateKitJoint();
    // New frames from the current poses into the live kit joint, in the swapped slots when swapped.
    void ReloadAxes(int flags);
    // Null both when there is no kit joint and when the kit joint is of another type, so callers
    // need one check for both cases.
    NxD6Joint* KitD6() const { return m_Joint ? m_Joint->isD6Joint() : nullptr; }

    // The ints, floats and bools here have no initialisers. They must get their values from the
    // constructor, Reset or Transfer before anything reads them.
    int m_XMotion, m_YMotion, m_ZMotion;
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    // Angular Y and Z share this one drive although each has its own motion and limit; angular X
    // has its own drive and a pair of limits.
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    int m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    Vector3f m_SecondaryAxis;
};
