#pragma once

#include "External/physicskit/Bullet/BulletShape.h"
#include "External/physicskit/NxWheelShape.h"

class BulletScene;

// The kit's ray-cast wheel: before every substep it looks for the ground along its -Y axis,
// pushes the body by its spring and damper and drives, brakes and steers it by a slip-based
// tire model, with impulses no larger than those that cancel the slip.
class BulletWheelShape : public BulletShapeOf<NxWheelShape> {
public:
    BulletWheelShape(BulletActor& actor, const NxShapeDesc& desc, uint32_t serial);
    ~BulletWheelShape() override;

    void setRadius(NxReal radius) override;
    NxReal getRadius() const override { return m_Core.radius; }
    void setSuspensionTravel(NxReal travel) override { m_Travel = travel; }
    NxReal getSuspensionTravel() const override { return m_Travel; }
    void setSuspension(const NxSpringDesc& spring) override { m_Suspension = spring; }
    NxSpringDesc getSuspension() const override { return m_Suspension; }
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) override { m_Longitudal = function; }
    NxTireFunctionDesc getLongitudalTireForceFunction() const override { return m_Longitudal; }
    void setLateralTireForceFunction(const NxTireFunctionDesc& function) override { m_Lateral = function; }
    NxTireFunctionDesc getLateralTireForceFunction() const override { return m_Lateral; }
    void setInverseWheelMass(NxReal inverseMass) override { m_InverseMass = inverseMass; }
    NxReal getInverseWheelMass() const override { return m_InverseMass; }
    void setWheelFlags(NxU32 flags) override { m_Flags = flags; }
    NxU32 getWheelFlags() const override { return m_Flags; }
    void setMotorTorque(NxReal torque) override { m_MotorTorque = torque; }
    NxReal getMotorTorque() const override { return m_MotorTorque; }
    void setBrakeTorque(NxReal torque) override { m_BrakeTorque = torque; }
    NxReal getBrakeTorque() const override { return m_BrakeTorque; }
    void setSteerAngle(NxReal angle) override { m_SteerAngle = angle; }
    NxReal getSteerAngle() const override { return m_SteerAngle; }
    void setAxleSpeed(NxReal speed) override { m_AxleSpeed = speed; }
    NxReal getAxleSpeed() const override { return m_AxleSpeed; }
    NxShape* getContact(NxWheelContactData& contact) const override;

    void Step(NxReal timeStep);

private:
    NxShape* FindGround(const NxVec3& origin, const NxVec3& down, NxReal length, NxRaycastHit& hit) const;
    void SpinFreely(NxReal timeStep);

    NxReal m_Travel;
    NxSpringDesc m_Suspension;
    NxTireFunctionDesc m_Longitudal, m_Lateral;
    NxReal m_InverseMass;
    NxU32 m_Flags;
    NxReal m_MotorTorque, m_BrakeTorque, m_SteerAngle;
    NxReal m_AxleSpeed = 0;
    NxReal m_LastCompression = 0;
    NxShape* m_Ground = nullptr;
    NxWheelContactData m_Contact;
};

// Every wheel of the scene, before each substep.
void StepBulletWheels(BulletScene& scene, NxReal timeStep);
