/*
 * Implements joints that simulate nothing: setters log the call and store the values, and getters
 * read them back. The joints belong to the recording scene, which makes them from a description,
 * destroys them on release and unbinds them when an actor goes away. A joint's state changes only
 * through a load, a released actor or a test setting the knobs.
 */
#include "External/physicskit/Recording/RecordingJoints.h"

#include "External/physicskit/Recording/RecordingPhysicsKit.h"

#include <algorithm>

// Works only inside a member function, as it passes this as the caller. It has to be variadic
// because the preprocessor splits a braced list at its commas; __VA_ARGS__ puts the pieces back
// together.
#define RECORD(...) RecordedPhysics().Add(this, __VA_ARGS__)

namespace {

std::vector<double> Numbers(const NxVec3& v) { return {v.x, v.y, v.z}; }

// Calls visit with the concrete type, for members that NxJoint does not have. A joint of another
// kind is passed over silently, so a new kind needs a branch here as well as a case in
// createJoint.
template <class Visit>
void VisitRecordingJoint(NxJoint& joint, Visit visit) {
    if (auto* revolute = dynamic_cast<RecordingRevoluteJoint*>(&joint)) visit(*revolute);
    else if (auto* d6 = dynamic_cast<RecordingD6Joint*>(&joint)) visit(*d6);
    else if (auto* distance = dynamic_cast<RecordingDistanceJoint*>(&joint)) visit(*distance);
}

}  // namespace

// A cast sideways between two unrelated bases, which needs the run-time type; a null joint gives
// null.
RecordingJointKnobs* RecordingKnobsOf(NxJoint* joint) { return dynamic_cast<RecordingJointKnobs*>(joint); }

template <class Interface, class Desc>
void RecordingJointOf<Interface, Desc>::getActors(NxActor** actor1, NxActor** actor2) {
    // Either pointer may be null when the caller wants only one actor.
    if (actor1) *actor1 = desc.actor[0];
    if (actor2) *actor2 = desc.actor[1];
}

template <class Interface, class Desc>
void RecordingJointOf<Interface, Desc>::setBreakable(NxReal maxForce, NxReal maxTorque) {
    RECORD("NxJoint::setBreakable", {maxForce, maxTorque});
    desc.maxForce = maxForce;
    desc.maxTorque = maxTorque;
}

template <class Interface, class Desc>
void RecordingJointOf<Interface, Desc>::getBreakable(NxReal& maxForce, NxReal& maxTorque) {
    maxForce = desc.maxForce;
    maxTorque = desc.maxTorque;
}

template <class Interface, class Desc>
void RecordingJointOf<Interface, Desc>::loadFromDesc(const Desc& loaded) {
    // Logged before the check, so a refused load still shows in the record.
    RECORD("NxJoint::loadFromDesc", {double(loaded.getType())});
    if (!loaded.isValid()) return;
    desc = loaded;
    this->userData = loaded.userData;
    // The break is used up by one valid load; an invalid one returns earlier and leaves it armed.
    // Once broken, the joint stays broken through later loads, since only an unbound joint goes
    // back to simulating.
    if (breakOnNextLoad) {
        breakOnNextLoad = false;
        state = NX_JS_BROKEN;
    } else if (state == NX_JS_UNBOUND) {
        state = NX_JS_SIMULATING;
    }
}

template <class Interface, class Desc>
void RecordingJointOf<Interface, Desc>::ActorReleased(const NxActor& actor) {
    // A reference to the pointer, so that clearing it changes the description itself. Both slots
    // are looked at, and a broken joint keeps its state.
    for (NxActor*& bound : desc.actor) {
        if (bound != &actor) continue;
        bound = nullptr;
        if (state == NX_JS_SIMULATING) state = NX_JS_UNBOUND;
    }
}

void RecordingRevoluteJoint::setLimits(const NxJointLimitPairDesc& pair) {
    RECORD("NxRevoluteJoint::setLimits", {pair.low.value, pair.low.restitution, pair.low.hardness, pair.high.value,
                                          pair.high.restitution, pair.high.hardness});
    desc.limit = pair;
}
bool RecordingRevoluteJoint::getLimits(NxJointLimitPairDesc& pair) {
    pair = desc.limit;
    // The stored limits are handed out either way; the answer tells only whether the flag is on.
    // setLimits does not touch that flag, so limits can be set and still be answered with false.
    // Motor and spring work the same way.
    return (desc.flags & NX_RJF_LIMIT_ENABLED) != 0;
}
void RecordingRevoluteJoint::setMotor(const NxMotorDesc& motor) {
    RECORD("NxRevoluteJoint::setMotor", {motor.velTarget, motor.maxForce, double(motor.freeSpin)});
    desc.motor = motor;
}
bool RecordingRevoluteJoint::getMotor(NxMotorDesc& motor) {
    motor = desc.motor;
    return (desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
}
void RecordingRevoluteJoint::setSpring(const NxSpringDesc& spring) {
    RECORD("NxRevoluteJoint::setSpring", {spring.spring, spring.damper, spring.targetValue});
    desc.spring = spring;
}
bool RecordingRevoluteJoint::getSpring(NxSpringDesc& spring) {
    spring = desc.spring;
    return (desc.flags & NX_RJF_SPRING_ENABLED) != 0;
}
void RecordingRevoluteJoint::setFlags(NxU32 flags) {
    RECORD("NxRevoluteJoint::setFlags", {double(flags)});
    // Replaces the whole word: a caller who wants to add one flag has to include those already
    // set.
    desc.flags = flags;
}

void RecordingD6Joint::setDrivePosition(const NxVec3& position) {
    RECORD("NxD6Joint::setDrivePosition", Numbers(position));
    desc.drivePosition = position;
}
void RecordingD6Joint::setDriveOrientation(const NxQuat& orientation) {
    // Logged with w last, the order a test has to expect.
    RECORD("NxD6Joint::setDriveOrientation", {orientation.x, orientation.y, orientation.z, orientation.w});
    desc.driveOrientation = orientation;
}
void RecordingD6Joint::setDriveLinearVelocity(const NxVec3& velocity) {
    RECORD("NxD6Joint::setDriveLinearVelocity", Numbers(velocity));
    desc.driveLinearVelocity = velocity;
}
void RecordingD6Joint::setDriveAngularVelocity(const NxVec3& velocity) {
    RECORD("NxD6Joint::setDriveAngularVelocity", Numbers(velocity));
    desc.driveAngularVelocity = velocity;
}

NxJoint* RecordingScene::createJoint(const NxJointDesc& jointDesc) {
    // Comes before both refusals, so the record also holds calls that returned null.
    RECORD("NxScene::createJoint", {double(jointDesc.getType())});
    if (!jointDesc.isValid()) return nullptr;
    switch (jointDesc.getType()) {
        case NX_JOINT_REVOLUTE:
            // The static_cast trusts getType to match the real class of the description. The joint
            // copies it, so the caller's object may go afterwards.
            joints.push_back(std::make_unique<RecordingRevoluteJoint>(static_cast<const NxRevoluteJointDesc&>(jointDesc)));
            break;
        case NX_JOINT_D6:
            joints.push_back(std::make_unique<RecordingD6Joint>(static_cast<const NxD6JointDesc&>(jointDesc)));
            break;
        case NX_JOINT_DISTANCE:
            joints.push_back(std::make_unique<RecordingDistanceJoint>(static_cast<const NxDistanceJointDesc&>(jointDesc)));
            break;
        default:
            // A valid description of another joint type ends here, with nothing added to the list.
            return nullptr;
    }
    // The scene keeps ownership. The address stays good while the vector grows, because only the
    // unique_ptrs move and not the joints.
    return joints.back().get();
}

void RecordingScene::releaseJoint(NxJoint& joint) {
    RECORD("NxScene::releaseJoint");
    auto found = std::find_if(joints.begin(), joints.end(), [&](const auto& owned) { return owned.get() == &joint; });
    // Erasing destroys the joint, so the reference must not be used afterwards. A joint this scene
    // does not own is left alone, though the call was logged.
    if (found != joints.end()) joints.erase(found);
}

void RecordingScene::UnbindJoints(const NxActor& actor) {
    for (auto& joint : joints) {
        // Joints stay in the list after losing an actor; they still need releaseJoint. This step
        // adds nothing to the record.
        VisitRecordingJoint(*joint, [&](auto& recording) { recording.ActorReleased(actor); });
    }
}
