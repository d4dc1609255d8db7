/*
 * Translates hinge settings from degrees into the kit's radian descriptions and back for readings.
 * Create fills a whole description from the fields, while the setters store first and then change
 * a live revolute joint in place. Without a live joint a setter only stores, and the value is used
 * when Create runs.
 */
#include "Runtime/Dynamics/HingeJoint.h"

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

namespace {

NxJointLimitPairDesc ConvertHingeLimits(const JointLimits& limits) {
    NxJointLimitPairDesc pair;
    pair.low.value = JointDegreesToRadians(limits.min);
    pair.low.restitution = limits.minBounce;
    pair.low.hardness = limits.minHardness;
    pair.high.value = JointDegreesToRadians(limits.max);
    pair.high.restitution = limits.maxBounce;
    pair.high.hardness = limits.maxHardness;
    // Keeps low at or below high by swapping whole ends, so bounce and hardness move with their
    // angle. With min 90 and max -30, low becomes about -0.524 and high about 1.571 radians.
    if (pair.low.value > pair.high.value) std::swap(pair.low, pair.high);
    return pair;
}

NxMotorDesc ConvertHingeMotor(const JointMotor& motor) {
    NxMotorDesc kit;
    kit.velTarget = JointDegreesToRadians(motor.targetVelocity);
    kit.maxForce = motor.force;
    // Any nonzero int counts as true.
    kit.freeSpin = motor.freeSpin != 0;
    return kit;
}

NxSpringDesc ConvertHingeSpring(const JointSpring& spring) {
    NxSpringDesc kit;
    kit.spring = spring.spring;
    kit.damper = spring.damper;
    kit.targetValue = JointDegreesToRadians(spring.targetPosition);
    return kit;
}

}  // namespace

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false) {}

void HingeJoint::RegisterClass() { RegisterClassOf<HingeJoint>(Joint::GetClassIDStatic(), "HingeJoint", false); }

void HingeJoint::Create() {
    CreateKitJoint<NxRevoluteJointDesc>([&](NxRevoluteJointDesc& desc) {
        // Limits, motor and spring are filled in even when switched off, so SetUseFlag can later
        // enable one by changing only its flag.
        desc.limit = ConvertHingeLimits(m_Limits);
        desc.motor = ConvertHingeMotor(m_Motor);
        desc.spring = ConvertHingeSpring(m_Spring);
        desc.flags = (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0) | (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0) |
                     (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0);
    });
}

void HingeJoint::SetAxis(const Vector3f& axis) {
    m_Axis = axis;
    ReloadKitJointAxes<NxRevoluteJointDesc>(kAxes);
}

void HingeJoint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ReloadKitJointAxes<NxRevoluteJointDesc>(kAnchors);
}

void HingeJoint::SetUseFlag(bool& field, bool use, NxU32 bit) {
    field = use;
    NxRevoluteJoint* hinge = KitHinge();
    if (!hinge) return;
    // Starts from the current flags so that the other bits survive: clearing the motor bit leaves
    // limit and spring as they were.
    NxU32 flags = hinge->getFlags();
    hinge->setFlags(use ? flags | bit : flags & ~bit);
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    m_Limits = limits;
    NxRevoluteJoint* hinge = KitHinge();
    if (!hinge) return;
    hinge->setLimits(ConvertHingeLimits(m_Limits));
    hinge->setMotor(ConvertHingeMotor(m_Motor));
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    m_Motor = motor;
    if (NxRevoluteJoint* hinge = KitHinge()) hinge->setMotor(ConvertHingeMotor(m_Motor));
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    m_Spring = spring;
    if (NxRevoluteJoint* hinge = KitHinge()) hinge->setSpring(ConvertHingeSpring(m_Spring));
}

float HingeJoint::GetAngle() const {
    NxRevoluteJoint* hinge = KitHinge();
    // A joint resting at angle 0 gives the same result as no joint at all.
    return hinge ? JointRadiansToDegrees(hinge->getAngle()) : 0;
}

float HingeJoint::GetVelocity() const {
    NxRevoluteJoint* hinge = KitHinge();
    return hinge ? JointRadiansToDegrees(hinge->getVelocity()) : 0;
}
