#pragma once

#include "External/physicskit/NxJoint.h"

#include <vector>

// What a test can set on a recording joint: its state, and a break at the next load.
struct RecordingJointKnobs {
    virtual ~RecordingJointKnobs() = default;
    NxJointState state = NX_JS_SIMULATING;
    bool breakOnNextLoad = false;
};

// The knobs of a joint made by the recording kit; null for any other joint.
RecordingJointKnobs* RecordingKnobsOf(NxJoint* joint);

// A joint keeps the description it was made or loaded with; setters write into it.
template <class Interface, class Desc>
class RecordingJointOf : public Interface, public RecordingJointKnobs {
public:
    explicit RecordingJointOf(const Desc& made) : desc(made) { this->userData = made.userData; }
    NxJointType getType() const override { return desc.getType(); }
    NxJointState getState() override { return state; }
    void getActors(NxActor** actor1, NxActor** actor2) override;
    void setBreakable(NxReal maxForce, NxReal maxTorque) override;
    void getBreakable(NxReal& maxForce, NxReal& maxTorque) override;
    void loadFromDesc(const Desc& loaded) override;
    void saveToDesc(Desc& saved) override { saved = desc; }
    // An actor released from the scene: the joint loses it and becomes unbound.
    void ActorReleased(const NxActor& actor);

    Desc desc;
};

class RecordingRevoluteJoint : public RecordingJointOf<NxRevoluteJoint, NxRevoluteJointDesc> {
public:
    using RecordingJointOf::RecordingJointOf;
    void setLimits(const NxJointLimitPairDesc& pair) override;
    bool getLimits(NxJointLimitPairDesc& pair) override;
    void setMotor(const NxMotorDesc& motor) override;
    bool getMotor(NxMotorDesc& motor) override;
    void setSpring(const NxSpringDesc& spring) override;
    bool getSpring(NxSpringDesc& spring) override;
    NxReal getAngle() override { return angle; }
    NxReal getVelocity() override { return velocity; }
    void setFlags(NxU32 flags) override;
    NxU32 getFlags() override { return desc.flags; }

    // What the readers answer.
    NxReal angle = 0, velocity = 0;
};

class RecordingD6Joint : public RecordingJointOf<NxD6Joint, NxD6JointDesc> {
public:
    using RecordingJointOf::RecordingJointOf;
    void setDrivePosition(const NxVec3& position) override;
    void setDriveOrientation(const NxQuat& orientation) override;
    void setDriveLinearVelocity(const NxVec3& velocity) override;
    void setDriveAngularVelocity(const NxVec3& velocity) override;
};

class RecordingDistanceJoint : public RecordingJointOf<NxDistanceJoint, NxDistanceJointDesc> {
public:
    using RecordingJointOf::RecordingJointOf;
};
