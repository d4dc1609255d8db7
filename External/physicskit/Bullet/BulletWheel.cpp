/*
 * Moves ray-cast wheels forward by one substep. StepBulletWheels walks the scene's actors and
 * calls Step on each wheel, which spins the axle by motor and brake, casts a ray down from the
 * shape and turns the hit into a suspension impulse and two tire impulses on the actor's body. The
 * axle speed and the last compression carry over from step to step, so a wheel must be stepped
 * once per substep. The ground shape and contact values are kept for getContact.
 */
#include "External/physicskit/Bullet/BulletWheel.h"

#include "External/physicskit/Bullet/BulletActor.h"
#include "External/physicskit/Bullet/BulletConversions.h"
#include "External/physicskit/Bullet/BulletScene.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast is unchecked: the constructor must be given a description that really is an
// NxWheelShapeDesc.
const NxWheelShapeDesc& WheelDesc(const NxShapeDesc& desc) { return static_cast<const NxWheelShapeDesc&>(desc); }

// A vector too short to give a direction yields NxVec3() instead of a division by nearly zero.
NxVec3 Normalized(const NxVec3& v) {
    NxReal length = v.magnitude();
    return length > 1e-6f ? v * (1 / length) : NxVec3();
}

// The nearest shape along the ray that is not the wheel's own body or a trigger.
class GroundReport : public NxUserRaycastReport {
public:
    GroundReport(const NxActor& own, const NxScene& scene, NxCollisionGroup group)
        : m_Own(own), m_Scene(scene), m_Group(group) {}
    bool onHit(const NxRaycastHit& hit) override {
        NxShape* shape = hit.shape;
        // Rejected hits still answer true, so the query goes on to shapes behind them.
        if (!shape || &shape->getActor() == &m_Own || (shape->getFlags() & NX_TRIGGER_ENABLE) ||
            shape->getFlag(NX_SF_DISABLE_COLLISION) || !m_Scene.getGroupCollisionFlag(m_Group, shape->getGroup())) {
            return true;
        }
        // Keeping the smaller distance makes the result independent of the order in which hits are
        // reported.
        if (!nearest.shape || hit.distance < nearest.distance) nearest = hit;
        return true;
    }
    NxRaycastHit nearest;

private:
    const NxActor& m_Own;
    const NxScene& m_Scene;
    NxCollisionGroup m_Group;
};

// The impulse along the direction that the slip asks for, no larger than the one that
// brings the slip to zero.
NxReal TireImpulse(const NxTireFunctionDesc& function, NxReal slip, NxReal denominator, NxReal timeStep) {
    if (denominator <= 0 || slip == 0) return 0;
    NxReal wanted = std::fabs(function.hermiteEval(slip)) * timeStep;
    NxReal cancelling = std::fabs(slip) / denominator;
    // The cap prevents overshoot: with slip -2 and denominator 0.5 it is 4, so a curve impulse of
    // 6 is cut to 4 and returned as -4, with the sign of the slip.
    return std::copysign(std::min(wanted, cancelling), slip);
}

}  // namespace

BulletWheelShape::BulletWheelShape(BulletActor& actor, const NxShapeDesc& desc, uint32_t serial)
    : BulletShapeOf<NxWheelShape>(actor, desc, serial),
      m_Travel(WheelDesc(desc).suspensionTravel),
      m_Suspension(WheelDesc(desc).suspension),
      m_Longitudal(WheelDesc(desc).longitudalTireForceFunction),
      m_Lateral(WheelDesc(desc).lateralTireForceFunction),
      m_InverseMass(WheelDesc(desc).inverseWheelMass),
      m_Flags(WheelDesc(desc).wheelFlags),
      m_MotorTorque(WheelDesc(desc).motorTorque),
      m_BrakeTorque(WheelDesc(desc).brakeTorque),
      m_SteerAngle(WheelDesc(desc).steerAngle) {
    // Paired with WheelRemoved in the destructor; StepBulletWheels does nothing while the scene's
    // WheelCount is zero.
    m_Core.actor.Scene().WheelAdded();
}

// The scene is reached through the actor, so both must outlive the shape.
BulletWheelShape::~BulletWheelShape() { m_Core.actor.Scene().WheelRemoved(); }

// Step reads the radius afresh, so a new value counts from the next ray on.
void BulletWheelShape::setRadius(NxReal radius) { m_Core.radius = radius; }

// Answers null and leaves contact untouched when the last Step found no ground.
NxShape* BulletWheelShape::getContact(NxWheelContactData& contact) const {
    if (!m_Ground) return nullptr;
    contact = m_Contact;
    return m_Ground;
}

NxShape* BulletWheelShape::FindGround(const NxVec3& origin, const NxVec3& down, NxReal length,
                                      NxRaycastHit& hit) const {
    GroundReport report(m_Core.actor, m_Core.actor.getScene(), m_Core.group);
    m_Core.actor.getScene().raycastAllShapes(NxRay(origin, down), report, NX_ALL_SHAPES, 0xFFFFFFFF, length,
                                             0xFFFFFFFF);
    hit = report.nearest;
    return report.nearest.shape;
}

void BulletWheelShape::SpinFreely(NxReal timeStep) {
    NxReal radius = std::max(m_Core.radius, 1e-5f);
    // The wheel as a hoop: its inertia is mass x radius squared.
    NxReal inverseInertia = m_InverseMass / (radius * radius);
    m_AxleSpeed += timeStep * inverseInertia * m_MotorTorque;
    NxReal braking = timeStep * inverseInertia * std::fabs(m_BrakeTorque);
    // The brake can stop the wheel but not reverse it: with braking 5, a speed of 3 becomes 0 and
    // -8 becomes -3.
    m_AxleSpeed = std::fabs(m_AxleSpeed) <= braking ? 0 : m_AxleSpeed - std::copysign(braking, m_AxleSpeed);
}

void BulletWheelShape::Step(NxReal timeStep) {
    btRigidBody* body = m_Core.actor.Body();
    // Leaving here also keeps a zero timeStep out of the division for the compression speed.
    if (!body || m_Core.actor.IsKinematic() || timeStep <= 0) {
        m_Ground = nullptr;
        return;
    }
    // A sleeping body keeps its axle speed, ground and contact as they were.
    if (!body->isActive()) return;
    SpinFreely(timeStep);

    NxMat34 pose = m_Core.GlobalPose();
    NxVec3 up = Normalized(pose.M * NxVec3(0, 1, 0));
    NxReal radius = m_Core.radius;
    NxRaycastHit hit;
    m_Ground = FindGround(pose.t, up * -1.0f, m_Travel + radius, hit);
    if (!m_Ground) {
        // A later landing then measures its compression speed from a fully extended spring.
        m_LastCompression = 0;
        return;
    }

    // With travel 0.3, radius 0.5 and a hit at 0.6 the compression is 0.2. Ground nearer than the
    // radius counts as full travel.
    NxReal compression = std::clamp(m_Travel + radius - hit.distance, 0.0f, m_Travel);
    NxReal compressionSpeed = (compression - m_LastCompression) / timeStep;
    m_LastCompression = compression;
    // targetValue is a fraction of the travel at which the spring rests. The lower bound of zero
    // keeps a fast rebound from pulling the body towards the ground.
    NxReal force = std::max(0.0f, m_Suspension.spring * (compression - m_Suspension.targetValue * m_Travel) +
                                      m_Suspension.damper * compressionSpeed);
    NxVec3 point = hit.worldImpact;
    NxVec3 normal = Normalized(hit.worldNormal);
    // Bullet takes the point of an impulse relative to the centre of mass, in world axes.
    btVector3 relative = ToBullet(point) - body->getCenterOfMassPosition();
    body->applyImpulse(ToBullet(up * (force * timeStep)), relative);

    // The angle is in radians about the wheel's Y axis: zero heads along local +Z, a positive
    // angle turns towards +X.
    NxVec3 heading = pose.M * NxVec3(std::sin(m_SteerAngle), 0, std::cos(m_SteerAngle));
    NxVec3 longitudal = Normalized(heading - normal * heading.dot(normal));
    NxVec3 lateral = normal.cross(longitudal);
    // Read after the suspension impulse, so both slips include its effect on the body.
    NxVec3 velocity = FromBullet(body->getVelocityInLocalPoint(relative));
    NxReal inverseInertia = m_InverseMass / (std::max(radius, 1e-5f) * std::max(radius, 1e-5f));

    // Rim speed less ground speed: axle speed 20 at radius 0.5 over ground passing at 8 gives slip
    // 2, which drives the body forward.
    NxReal longitudalSlip = m_AxleSpeed * radius - velocity.dot(longitudal);
    // The impulse changes the wheel's spin and the body's motion alike, so both responses add up.
    // With 0.1 from the wheel and 0.3 from the body, slip 2 is cancelled by an impulse of 5.
    NxReal longitudalDenominator =
        radius * radius * inverseInertia + body->computeImpulseDenominator(ToBullet(point), ToBullet(longitudal));
    NxReal longitudalImpulse = TireImpulse(m_Longitudal, longitudalSlip, longitudalDenominator, timeStep);
    body->applyImpulse(ToBullet(longitudal * longitudalImpulse), relative);
    // The reaction on the axle; without it the slip would not close by the amount the denominator
    // assumes.
    m_AxleSpeed -= longitudalImpulse * radius * inverseInertia;

    NxReal lateralSlip = -velocity.dot(lateral);
    // There is no wheel term here, because the axle's spin has no part in sideways motion.
    NxReal lateralDenominator = body->computeImpulseDenominator(ToBullet(point), ToBullet(lateral));
    NxReal lateralImpulse = TireImpulse(m_Lateral, lateralSlip, lateralDenominator, timeStep);
    body->applyImpulse(ToBullet(lateral * lateralImpulse), relative);

    m_Contact.contactPoint = point;
    m_Contact.contactNormal = normal;
    m_Contact.longitudalDirection = longitudal;
    m_Contact.lateralDirection = lateral;
    m_Contact.contactForce = force;
    m_Contact.longitudalSlip = longitudalSlip;
    m_Contact.lateralSlip = lateralSlip;
    m_Contact.longitudalImpulse = longitudalImpulse;
    m_Contact.lateralImpulse = lateralImpulse;
    m_Contact.otherShapeMaterialIndex = m_Ground->getMaterial();
    m_Contact.contactPosition = hit.distance;
}

void StepBulletWheels(BulletScene& scene, NxReal timeStep) {
    if (scene.WheelCount() == 0) return;
    for (NxU32 i = 0; i < scene.getNbActors(); ++i) {
        NxActor& actor = *scene.getActors()[i];
        for (NxU32 s = 0; s < actor.getNbShapes(); ++s) {
            // Wheels share the actor's array with other shapes, so the cast picks them out.
            if (auto* wheel = dynamic_cast<BulletWheelShape*>(actor.getShapes()[s])) wheel->Step(timeStep);
        }
    }
}
