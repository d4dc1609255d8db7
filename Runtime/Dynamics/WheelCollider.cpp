/*
 * Keeps a wheel's settings in fields and mirrors them into a wheel shape of the physics kit.
 * Create builds the shape from the fields once a body is found on the object or above it; after
 * that a setter stores its value, passes it on to the shape if there is one, and wakes the body.
 * Loading writes the fields directly, so WakeAfterLoad runs them through the setters again.
 * Torques and steering have no fields and go straight to the shape, while ground contact and axle
 * speed are read back from it.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

namespace {

// Floor for the scaled radius and travel, which a y scale of 0 would otherwise bring to 0.
const float kMinimumSize = 1e-5f;
// Keeps 1 / mass finite: the largest inverse mass is 1 / 1e-5 = 100000.
const float kMinimumMass = 1e-5f;
// The kit's sleep interval of 20 steps of 0.02 s, in single precision.
const float kWakeCounter = 0.39999998f;
const float kPi = 3.1415927f;
// The frictionless material the physics manager makes.
const NxMaterialIndex kWheelMaterial = 2;

NxTireFunctionDesc ToTireFunction(const WheelFrictionCurve& curve) {
    NxTireFunctionDesc function;
    function.extremumSlip = curve.extremumSlip;
    function.extremumValue = curve.extremumValue;
    function.asymptoteSlip = curve.asymptoteSlip;
    function.asymptoteValue = curve.asymptoteValue;
    function.stiffnessFactor = curve.stiffnessFactor;
    return function;
}

NxSpringDesc ToSpring(const JointSpring& spring) {
    NxSpringDesc desc;
    desc.spring = spring.spring;
    desc.damper = spring.damper;
    desc.targetValue = spring.targetPosition;
    return desc;
}

JointSpring DefaultSuspension() {
    JointSpring spring;
    spring.spring = 1;
    return spring;
}

}  // namespace

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode),
      m_SuspensionSpring(DefaultSuspension()),
      m_Radius(1),
      m_SuspensionDistance(0.1f),
      m_Mass(1) {}

void WheelCollider::RegisterClass() {
    RegisterClassOf<WheelCollider>(Collider::GetClassIDStatic(), "WheelCollider", false);
}

void WheelCollider::Reset() {
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = DefaultSuspension();
    m_ForwardFriction = m_SidewaysFriction = WheelFrictionCurve();
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1;
}

// A shape that already exists still holds the values from before the load. The setters are handed
// the fields themselves, so they must update the shape even when the new value equals the field.
void WheelCollider::WakeAfterLoad(int mode) {
    if (m_Shape) {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Collider::WakeAfterLoad(mode);
}

// The radius is the y extent of the bounds and the travel a tenth of that: an extent of 0.4 gives
// 0.4 and 0.04. Without bounds the default sizes come back. Spring and mass stay as they are.
void WheelCollider::FitToObjectBounds() {
    AABB bounds;
    if (GetGameObjectPtr() && CalculateLocalAABB(GetGameObject(), bounds)) {
        SetCenter(bounds.m_Center);
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    } else {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(WheelFrictionCurve());
    SetSidewaysFriction(WheelFrictionCurve());
}

// Only the y scale counts, and its sign is dropped: radius 0.5 under a y scale of -2 gives 1.
float WheelCollider::GetScaledRadius() {
    return std::max(std::fabs(m_Radius * GetTransform().GetWorldScaleLossy().y), kMinimumSize);
}

float WheelCollider::GetScaledSuspensionDistance() {
    return std::max(std::fabs(m_SuspensionDistance * GetTransform().GetWorldScaleLossy().y), kMinimumSize);
}

NxWheelShape* WheelCollider::GetWheelShape() const { return m_Shape ? dynamic_cast<NxWheelShape*>(m_Shape) : nullptr; }

// A sleeping body is not simulated, so a new torque or setting would show no effect until
// something else woke it.
void WheelCollider::WakeBody() {
    if (m_Shape) m_Shape->getActor().wakeUp(kWakeCounter);
}

void WheelCollider::Create(Rigidbody* ignoredBody) {
    // The old shape goes first, even if no body is found below, so a failed call does not leave a
    // stale one behind.
    if (m_Shape) ReleaseShape();
    if (!GetTransformPtr()) return;
    NxWheelShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionDistance();
    desc.suspension = ToSpring(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToTireFunction(m_ForwardFriction);
    desc.lateralTireForceFunction = ToTireFunction(m_SidewaysFriction);
    // Loading can put any mass into the field without passing through SetMass, hence the clamp
    // here as well.
    desc.inverseWheelMass = 1 / std::max(m_Mass, kMinimumMass);
    desc.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
    desc.motorTorque = desc.brakeTorque = desc.steerAngle = 0;
    desc.materialIndex = kWheelMaterial;
    SetIsTrigger(false);
    // A wheel is not made as a static shape: without a body it logs the error and builds nothing.
    if (!FindBodyInHierarchy(ignoredBody)) {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", this);
        return;
    }
    FinalizeCreate(desc, false, ignoredBody);
}

void WheelCollider::TransformChanged(int mask) {
    if (!m_Shape) return;
    FollowTransform(mask);
    WakeBody();
}

void WheelCollider::ScaleChanged() {
    NxWheelShape* wheel = GetWheelShape();
    if (!wheel) return;
    wheel->setRadius(GetScaledRadius());
    wheel->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeBody();
}

// A new centre is handled like a move of the transform, since the shape's pose in the body is
// computed from both.
void WheelCollider::SetCenter(const Vector3f& centre) {
    if (centre != m_Center) m_Center = centre;
    if (!m_Shape) return;
    TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius) {
    if (radius != m_Radius) m_Radius = radius;
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setRadius(GetScaledRadius());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance) {
    if (distance != m_SuspensionDistance) m_SuspensionDistance = distance;
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setSuspensionTravel(GetScaledSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
    m_SuspensionSpring = spring;
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setSuspension(ToSpring(spring));
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    m_ForwardFriction = curve;
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setLongitudalTireForceFunction(ToTireFunction(curve));
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    m_SidewaysFriction = curve;
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setLateralTireForceFunction(ToTireFunction(curve));
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass) {
    // The field takes the clamped value, so SetMass(0) reads back as 1e-5.
    m_Mass = std::max(mass, kMinimumMass);
    if (NxWheelShape* wheel = GetWheelShape()) {
        wheel->setInverseWheelMass(1 / m_Mass);
        WakeBody();
    }
}

// With no shape the torque is lost, not kept for a later Create, which starts again from 0.
void WheelCollider::SetMotorTorque(float torque) {
    NxWheelShape* wheel = GetWheelShape();
    if (!wheel) return;
    wheel->setMotorTorque(torque);
    WakeBody();
}

float WheelCollider::GetMotorTorque() const {
    NxWheelShape* wheel = GetWheelShape();
    return wheel ? wheel->getMotorTorque() : 0;
}

void WheelCollider::SetBrakeTorque(float torque) {
    NxWheelShape* wheel = GetWheelShape();
    if (!wheel) return;
    wheel->setBrakeTorque(torque);
    WakeBody();
}

float WheelCollider::GetBrakeTorque() const {
    NxWheelShape* wheel = GetWheelShape();
    return wheel ? wheel->getBrakeTorque() : 0;
}

void WheelCollider::SetSteerAngle(float degrees) {
    NxWheelShape* wheel = GetWheelShape();
    if (!wheel) return;
    // The shape works in radians: 90 / 360 * 2 * pi = 1.5707964. GetSteerAngle undoes this.
    wheel->setSteerAngle(degrees / 360 * 2 * kPi);
    WakeBody();
}

float WheelCollider::GetSteerAngle() const {
    NxWheelShape* wheel = GetWheelShape();
    return wheel ? wheel->getSteerAngle() * 0.5f / kPi * 360 : 0;
}

float WheelCollider::GetRPM() const {
    NxWheelShape* wheel = GetWheelShape();
    if (!wheel) return 0;
    // Radians a second become turns a minute: 12.566 / 6.2832 * 60 = 120.
    return static_cast<float>(static_cast<double>(wheel->getAxleSpeed()) / 6.2831854820251465 * 60);
}

bool WheelCollider::IsGrounded() const {
    NxWheelShape* wheel = GetWheelShape();
    NxWheelContactData contact;
    // getContact returns the touched shape or null; the contact data it fills in is not needed
    // here.
    return wheel && wheel->getContact(contact);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    NxWheelShape* wheel = GetWheelShape();
    NxWheelContactData contact;
    NxShape* ground = wheel ? wheel->getContact(contact) : nullptr;
    // On false, hit is left as the caller passed it, so the result must be checked before reading
    // it.
    if (!ground) return false;
    hit.point = FromNx(contact.contactPoint);
    hit.normal = FromNx(contact.contactNormal);
    hit.forwardDir = FromNx(contact.longitudalDirection);
    hit.sidewaysDir = FromNx(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    // Relies on a shape's userData pointing to its Collider, the same link the trigger reports
    // use.
    hit.collider = static_cast<Collider*>(ground->userData);
    return true;
}
