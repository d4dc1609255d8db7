/*
 * Defines how joints are described and the abstract interfaces through which live joints are
 * driven. Each joint kind has a description derived from NxJointDesc, whose constructor fixes the
 * type tag, and an interface derived from NxJoint. A description is filled in, checked with
 * isValid and handed to loadFromDesc; saveToDesc goes the other way. Descriptions hold plain
 * pointers to actors, names and user data and own none of them.
 */
#pragma once

#include "External/physicskit/NxMaterial.h"

class NxActor;
class NxRevoluteJoint;
class NxD6Joint;
class NxDistanceJoint;

enum NxJointType { NX_JOINT_REVOLUTE = 1, NX_JOINT_D6 = 9, NX_JOINT_DISTANCE = 7 };

// Unbound: an actor was released; broken: a limit of force or torque was passed.
enum NxJointState { NX_JS_UNBOUND = 0, NX_JS_SIMULATING = 1, NX_JS_BROKEN = 2 };

// Fixed underlying types: a stored number outside the list stays a value the kit can refuse.
enum NxJointProjectionMode : int { NX_JPM_NONE = 0, NX_JPM_POINT_MINDIST = 1, NX_JPM_LINEAR_MINDIST = 2 };

// The range check in NxD6JointDesc::isValid relies on locked being the lowest value and free the
// highest, so a new motion must fall between them or that check must change too.
enum NxD6JointMotion : int { NX_D6JOINT_MOTION_LOCKED = 0, NX_D6JOINT_MOTION_LIMITED = 1, NX_D6JOINT_MOTION_FREE = 2 };
// Bits for NxJointDriveDesc::driveType: 1 | 2 = 3 asks for both, and 3 is the highest value
// isValid accepts.
enum NxD6JointDriveType { NX_D6JOINT_DRIVE_POSITION = 1, NX_D6JOINT_DRIVE_VELOCITY = 2 };
enum NxD6JointFlag { NX_D6JOINT_SLERP_DRIVE = 1, NX_D6JOINT_GEAR_ENABLED = 2 };
// Bits to be combined: limit and spring together are 1 | 4 = 5.
enum NxRevoluteJointFlag { NX_RJF_LIMIT_ENABLED = 1, NX_RJF_MOTOR_ENABLED = 2, NX_RJF_SPRING_ENABLED = 4 };
enum NxDistanceJointFlag {
    NX_DJF_MAX_DISTANCE_ENABLED = 1,
    NX_DJF_MIN_DISTANCE_ENABLED = 2,
    NX_DJF_SPRING_ENABLED = 4,
};

// The value may be negative. For a revolute joint, restitution and hardness must both lie within
// 0..1.
struct NxJointLimitDesc {
    NxReal value = 0;
    NxReal restitution = 0;
    NxReal hardness = 1;
};

// The low value must not exceed the high one; equal values, as in the default 0 and 0, are valid.
struct NxJointLimitPairDesc {
    NxJointLimitDesc low;
    NxJointLimitDesc high;
};

// The target speed may have either sign and isValid refuses only NaN for it, while maxForce must
// be finite and not negative.
struct NxMotorDesc {
    NxReal velTarget = NX_MAX_REAL;
    NxReal maxForce = 0;
    bool freeSpin = false;
};

// Takes a spring and damping where NxJointLimitDesc takes a hardness. Neither has an upper bound,
// but both must be finite and not negative.
struct NxJointLimitSoftDesc {
    NxReal value = 0;
    NxReal restitution = 0;
    NxReal spring = 0;
    NxReal damping = 0;
};

struct NxJointLimitSoftPairDesc {
    NxJointLimitSoftDesc low;
    NxJointLimitSoftDesc high;
};

struct NxJointDriveDesc {
    NxU32 driveType = 0;  // bits of NxD6JointDriveType
    NxReal spring = 0;
    NxReal damping = 0;
    // Must stay finite to be valid, so an unlimited drive keeps this default instead of using
    // infinity.
    NxReal forceLimit = NX_MAX_REAL;
};

// What every kind shares. A null actor is the world; each body's frame is given in its
// actor's local space (in world space for the world).
struct NxJointDesc {
    // Two nulls count as the same actor, so a fresh description is invalid until at least one
    // dynamic actor is set.
    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {NxVec3(0, 1, 0), NxVec3(0, 1, 0)};
    NxVec3 localAxis[2] = {NxVec3(0, 0, 1), NxVec3(0, 0, 1)};
    NxVec3 localAnchor[2];
    // Both limits must be above zero. Infinity is accepted here, unlike in a drive's force limit.
    NxReal maxForce = NX_MAX_REAL;
    NxReal maxTorque = NX_MAX_REAL;
    void* userData = nullptr;
    // Copying a description copies only this pointer, so the text must outlive every copy that is
    // still read.
    const char* name = nullptr;

    virtual ~NxJointDesc() = default;
    NxJointType getType() const { return m_Type; }
    virtual bool isValid() const;

protected:
    // Construction and copying are protected so that a bare NxJointDesc cannot be made, nor a
    // derived description cut down to its base by a copy. The type tag therefore comes from the
    // derived constructor.
    explicit NxJointDesc(NxJointType type) : m_Type(type) {}
    NxJointDesc(const NxJointDesc&) = default;
    NxJointDesc& operator=(const NxJointDesc&) = default;

private:
    NxJointType m_Type;
};

struct NxRevoluteJointDesc : NxJointDesc {
    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    NxReal projectionDistance = 1.0f;
    NxReal projectionAngle = 0.0872f;
    NxU32 flags = 0;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;

    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    // Replaces the whole object, including the shared part: actors, anchors, name and user data
    // are lost, so call it before filling anything in.
    void setToDefault() { *this = NxRevoluteJointDesc(); }
    bool isValid() const override;
};

struct NxD6JointDesc : NxJointDesc {
    // All six motions start free; a caller locks or limits just those it wants held.
    NxD6JointMotion xMotion = NX_D6JOINT_MOTION_FREE, yMotion = NX_D6JOINT_MOTION_FREE,
                    zMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing1Motion = NX_D6JOINT_MOTION_FREE, swing2Motion = NX_D6JOINT_MOTION_FREE,
                    twistMotion = NX_D6JOINT_MOTION_FREE;
    // One limit covers all three linear axes and its value must not be negative. Twist alone has
    // separate low and high ends.
    NxJointLimitSoftDesc linearLimit;
    NxJointLimitSoftDesc swing1Limit;
    NxJointLimitSoftDesc swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    // Every drive is validated whether or not it is used, so leave unused ones at their defaults.
    NxJointDriveDesc xDrive, yDrive, zDrive;
    NxJointDriveDesc swingDrive, twistDrive, slerpDrive;
    NxVec3 drivePosition;
    NxQuat driveOrientation;
    NxVec3 driveLinearVelocity;
    NxVec3 driveAngularVelocity;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    NxReal projectionDistance = 0.1f;
    NxReal projectionAngle = 0.0872f;
    NxReal gearRatio = 1;
    NxU32 flags = 0;

    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    void setToDefault() { *this = NxD6JointDesc(); }
    bool isValid() const override;
};

struct NxDistanceJointDesc : NxJointDesc {
    NxReal maxDistance = 0;
    NxReal minDistance = 0;
    NxSpringDesc spring;
    NxU32 flags = 0;

    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    void setToDefault() { *this = NxDistanceJointDesc(); }
    bool isValid() const override;
};

class NxJoint {
public:
    virtual ~NxJoint() = default;
    virtual NxJointType getType() const = 0;
    virtual NxJointState getState() = 0;
    virtual void getActors(NxActor** actor1, NxActor** actor2) = 0;
    // Limits of the constraint force and torque; beyond them the joint breaks.
    virtual void setBreakable(NxReal maxForce, NxReal maxTorque) = 0;
    virtual void getBreakable(NxReal& maxForce, NxReal& maxTorque) = 0;
    // Each kind overrides its own query to return itself, which gives a typed interface without a
    // cast. On a D6 joint isD6Joint returns the joint and the other two return null.
    virtual NxRevoluteJoint* isRevoluteJoint() { return nullptr; }
    virtual NxD6Joint* isD6Joint() { return nullptr; }
    virtual NxDistanceJoint* isDistanceJoint() { return nullptr; }

    void* userData = nullptr;
};

class NxRevoluteJoint : public NxJoint {
public:
    virtual void loadFromDesc(const NxRevoluteJointDesc& desc) = 0;
    virtual void saveToDesc(NxRevoluteJointDesc& desc) = 0;
    virtual void setLimits(const NxJointLimitPairDesc& pair) = 0;
    virtual bool getLimits(NxJointLimitPairDesc& pair) = 0;
    virtual void setMotor(const NxMotorDesc& motor) = 0;
    virtual bool getMotor(NxMotorDesc& motor) = 0;
    virtual void setSpring(const NxSpringDesc& spring) = 0;
    virtual bool getSpring(NxSpringDesc& spring) = 0;
    // Radians and radians per second of the second body relative to the first.
    virtual NxReal getAngle() = 0;
    virtual NxReal getVelocity() = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() = 0;
    NxRevoluteJoint* isRevoluteJoint() override { return this; }
};

class NxD6Joint : public NxJoint {
public:
    virtual void loadFromDesc(const NxD6JointDesc& desc) = 0;
    virtual void saveToDesc(NxD6JointDesc& desc) = 0;
    // These setters take the targets one at a time, so a moving target does not need the whole
    // description loaded again.
    virtual void setDrivePosition(const NxVec3& position) = 0;
    virtual void setDriveOrientation(const NxQuat& orientation) = 0;
    virtual void setDriveLinearVelocity(const NxVec3& velocity) = 0;
    virtual void setDriveAngularVelocity(const NxVec3& velocity) = 0;
    NxD6Joint* isD6Joint() override { return this; }
};

class NxDistanceJoint : public NxJoint {
public:
    virtual void loadFromDesc(const NxDistanceJointDesc& desc) = 0;
    virtual void saveToDesc(NxDistanceJointDesc& desc) = 0;
    NxDistanceJoint* isDistanceJoint() override { return this; }
};
