// The kit's validity rules for joint descriptions.
#include "External/physicskit/NxActor.h"
#include "External/physicskit/NxJoint.h"

namespace {

// Has a twin in NxDescriptions.cpp. The unnamed namespaces keep each copy local to its file, so
// the two do not clash when linked.
bool NonNegative(NxReal value) { return std::isfinite(value) && value >= 0; }
bool Unit(NxReal value) { return NonNegative(value) && value <= 1; }
// Compares the squared length, so a vector must be longer than about 1e-6. Shorter ones have no
// dependable direction.
bool NonZero(const NxVec3& v) { return v.isFinite() && v.dot(v) > 1e-12f; }

// The target may be negative; the stiffness and damping may not.
bool ValidSpring(const NxSpringDesc& spring) {
    return NonNegative(spring.spring) && NonNegative(spring.damper) && std::isfinite(spring.targetValue);
}

bool ValidLimit(const NxJointLimitDesc& limit) {
    return std::isfinite(limit.value) && Unit(limit.restitution) && Unit(limit.hardness);
}

bool ValidSoftLimit(const NxJointLimitSoftDesc& limit) {
    return std::isfinite(limit.value) && Unit(limit.restitution) && NonNegative(limit.spring) &&
           NonNegative(limit.damping);
}

// The type is a bit set, and 3 is position and velocity together. Zero, meaning no drive, is valid
// too.
bool ValidDrive(const NxJointDriveDesc& drive) {
    return drive.driveType <= 3 && NonNegative(drive.spring) && NonNegative(drive.damping) &&
           NonNegative(drive.forceLimit);
}

// The enum has int beneath it, so a stored number can lie below the list as well as above it; both
// ends are tested.
bool ValidMotion(NxD6JointMotion motion) { return motion >= NX_D6JOINT_MOTION_LOCKED && motion <= NX_D6JOINT_MOTION_FREE; }

}  // namespace

// The part common to every kind, called by each derived isValid.
bool NxJointDesc::isValid() const {
    // At least one dynamic body, and two different ones.
    if (actor[0] == actor[1]) return false;
    // The null tests guard the isDynamic calls. A dynamic actor tied to the world passes; a static
    // one tied to the world, or two static ones, fail.
    if (!(actor[0] && actor[0]->isDynamic()) && !(actor[1] && actor[1]->isDynamic())) return false;
    for (int i = 0; i < 2; ++i) {
        if (!NonZero(localAxis[i]) || !NonZero(localNormal[i]) || !localAnchor[i].isFinite()) return false;
    }
    // Infinity passes, so a joint can be given no breaking limit at all.
    return maxForce > 0 && maxTorque > 0 && !std::isnan(maxForce) && !std::isnan(maxTorque);
}

// The motor's target speed may even be infinite, since only NaN is refused; its force must be
// finite.
bool NxRevoluteJointDesc::isValid() const {
    return NxJointDesc::isValid() && projectionMode >= NX_JPM_NONE && projectionMode <= NX_JPM_LINEAR_MINDIST &&
           ValidLimit(limit.low) && ValidLimit(limit.high) &&
           limit.low.value <= limit.high.value && !std::isnan(motor.velTarget) &&
           NonNegative(motor.maxForce) && ValidSpring(spring) && NonNegative(projectionDistance) &&
           NonNegative(projectionAngle);
}

bool NxD6JointDesc::isValid() const {
    for (NxD6JointMotion motion : {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion}) {
        if (!ValidMotion(motion)) return false;
    }
    // Limits are checked even when their motion is free or locked, so a NaN left in an unused one
    // still makes the joint invalid.
    for (const NxJointLimitSoftDesc* limit : {&linearLimit, &swing1Limit, &swing2Limit, &twistLimit.low, &twistLimit.high}) {
        if (!ValidSoftLimit(*limit)) return false;
    }
    for (const NxJointDriveDesc* drive : {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive}) {
        if (!ValidDrive(*drive)) return false;
    }
    // The ordering test on twist comes after both ends are known to be finite. The linear limit is
    // a distance from the centre, so it may not be negative.
    return NxJointDesc::isValid() && projectionMode >= NX_JPM_NONE && projectionMode <= NX_JPM_LINEAR_MINDIST &&
           NonNegative(linearLimit.value) && twistLimit.low.value <= twistLimit.high.value &&
           drivePosition.isFinite() && driveOrientation.isFinite() && driveLinearVelocity.isFinite() &&
           driveAngularVelocity.isFinite() && NonNegative(projectionDistance) && NonNegative(projectionAngle) &&
           std::isfinite(gearRatio);
}

// Both distances and the spring are checked whatever the flags say.
bool NxDistanceJointDesc::isValid() const {
    return NxJointDesc::isValid() && NonNegative(maxDistance) && NonNegative(minDistance) && ValidSpring(spring);
}
