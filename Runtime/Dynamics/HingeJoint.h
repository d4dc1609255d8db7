/*
 * Declares the hinge and the two value types that describe its limits and motor. Each of limits,
 * motor and spring has a settings struct and a separate use switch, so settings persist while
 * switched off. The public values are in degrees; the kit joint, reached through KitHinge, works
 * in radians.
 */
#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointSpring.h"

// Angle limits in degrees, each end with its bounce and hardness.
struct JointLimits {
    // Transfer below visits the angles and bounces but not the hardness values, which therefore
    // keep whatever they hold in memory.
    float min = 0, minBounce = 0, minHardness = 0;
    float max = 0, maxBounce = 0, maxHardness = 0;

    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(min, "min", 2048);
        transfer.Transfer(max, "max", 2048);
        transfer.Transfer(minBounce, "minBounce", 2048);
        transfer.Transfer(maxBounce, "maxBounce", 2048);
    }
};

// Target velocity in degrees per second.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    // An int used as a switch: zero is off, anything else on.
    int freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(targetVelocity, "targetVelocity", 2048);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", 256);
    }
};

// One rotating degree about the axis, with limits, a motor and a spring.
class HingeJoint : public Joint {
public:
    HingeJoint(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 59; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    bool GetUseLimits() const { return m_UseLimits; }
    // The three switches share SetUseFlag; each passes its own field by reference with the
    // matching kit bit, and the two must stay paired.
    void SetUseLimits(bool use) { SetUseFlag(m_UseLimits, use, NX_RJF_LIMIT_ENABLED); }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { SetUseFlag(m_UseMotor, use, NX_RJF_MOTOR_ENABLED); }
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use) { SetUseFlag(m_UseSpring, use, NX_RJF_SPRING_ENABLED); }
    const JointLimits& GetLimits() const { return m_Limits; }
    // Replaces the whole struct, so to change one end, copy GetLimits, edit the copy and pass it
    // back.
    void SetLimits(const JointLimits& limits);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    // Degrees and degrees per second; 0 without a kit joint.
    float GetAngle() const;
    float GetVelocity() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        TransferHead(transfer, true, true);
        transfer.Transfer(m_UseSpring, "m_UseSpring");
        // Each one-byte bool is followed by its own Align, so the struct after it starts on an
        // aligned position.
        transfer.Align();
        transfer.Transfer(m_Spring, "m_Spring");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_Limits, "m_Limits");
        TransferBreakLimits(transfer);
    }

private:
    // Null for a missing joint and for one that isn't revolute.
    NxRevoluteJoint* KitHinge() const { return m_Joint ? m_Joint->isRevoluteJoint() : nullptr; }
    void SetUseFlag(bool& field, bool use, NxU32 bit);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    // These three have no initialisers and get false from the constructor, while JointLimits and
    // JointMotor start at zero by themselves.
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};
