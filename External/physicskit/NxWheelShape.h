#pragma once

#include "External/physicskit/NxMaterial.h"
#include "External/physicskit/NxShape.h"

// A ray-cast wheel on a body: a ray along the shape's -Y finds the ground within the
// suspension travel plus the radius, the suspension spring pushes the body up, and tire
// forces from the slip at the contact drive, brake and steer it.
enum NxWheelShapeFlags {
    NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 0x1,
    NX_WF_INPUT_LAT_SLIPVELOCITY = 0x2,
    NX_WF_INPUT_LNG_SLIPVELOCITY = 0x4,
    NX_WF_UNSCALED_SPRING_BEHAVIOR = 0x8,
    NX_WF_AXLE_SPEED_OVERRIDE = 0x10,
    NX_WF_EMULATE_LEGACY_WHEEL = 0x20,
    NX_WF_CLAMPED_FRICTION = 0x40,
};

// The tire force against the slip: a rise to the extremum, a fall to the asymptote, flat
// beyond it, all scaled by the stiffness.
struct NxTireFunctionDesc {
    NxReal extremumSlip = 1.0f;
    NxReal extremumValue = 0.02f;
    NxReal asymptoteSlip = 2.0f;
    NxReal asymptoteValue = 0.01f;
    NxReal stiffnessFactor = 1000000.0f;
    void setToDefault() { *this = NxTireFunctionDesc(); }
    bool isValid() const;
    NxReal hermiteEval(NxReal slip) const;
};


class NxWheelShapeDesc : public NxShapeDesc {
public:
    NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) {}
    bool isValid() const override;
    void setToDefault() override;
    NxReal radius = 1;
    NxReal suspensionTravel = 1;
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    NxReal inverseWheelMass = 1;
    NxU32 wheelFlags = 0;
    NxReal motorTorque = 0;
    NxReal brakeTorque = 0;
    NxReal steerAngle = 0;  // radians, about the shape's Y axis
};

struct NxWheelContactData {
    NxVec3 contactPoint;
    NxVec3 contactNormal;
    NxVec3 longitudalDirection;
    NxVec3 lateralDirection;
    NxReal contactForce = 0;
    NxReal longitudalSlip = 0;
    NxReal lateralSlip = 0;
    NxReal longitudalImpulse = 0;
    NxReal lateralImpulse = 0;
    NxMaterialIndex otherShapeMaterialIndex = 0;
    NxReal contactPosition = 0;  // distance from the shape origin along the ray
};

class NxWheelShape : public NxShape {
public:
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    virtual void setSuspensionTravel(NxReal travel) = 0;
    virtual NxReal getSuspensionTravel() const = 0;
    virtual void setSuspension(const NxSpringDesc& spring) = 0;
    virtual NxSpringDesc getSuspension() const = 0;
    virtual void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLongitudalTireForceFunction() const = 0;
    virtual void setLateralTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLateralTireForceFunction() const = 0;
    virtual void setInverseWheelMass(NxReal inverseMass) = 0;
    virtual NxReal getInverseWheelMass() const = 0;
    virtual void setWheelFlags(NxU32 flags) = 0;
    virtual NxU32 getWheelFlags() const = 0;
    virtual void setMotorTorque(NxReal torque) = 0;
    virtual NxReal getMotorTorque() const = 0;
    virtual void setBrakeTorque(NxReal torque) = 0;
    virtual NxReal getBrakeTorque() const = 0;
    virtual void setSteerAngle(NxReal angle) = 0;
    virtual NxReal getSteerAngle() const = 0;
    // Radians per second about the axle.
    virtual void setAxleSpeed(NxReal speed) = 0;
    virtual NxReal getAxleSpeed() const = 0;
    // The ground the last step found, or null off the ground.
    virtual NxShape* getContact(NxWheelContactData& contact) const = 0;
};
