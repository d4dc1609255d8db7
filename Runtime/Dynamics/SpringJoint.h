/*
 * Declares a joint whose own state is four floats, kept as they were set and converted into the
 * kit's descriptor by two private helpers.
 */
#pragma once

#include "Runtime/Dynamics/Joint.h"

// Keeps the distance between the anchors inside [minimum, maximum] with a spring.
class SpringJoint : public Joint {
public:
    SpringJoint(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 145; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    // Gives back what was set, which may lie above the maximum; the limits are sorted only in the
    // descriptor.
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The joint's shared fields enclose the four of this class, with the break limits last.
        // The strings are the names under which the values are stored, so they have to stay the
        // same for existing data.
        TransferHead(transfer, true, false);
        transfer.Transfer(m_Spring, "m_Spring", 2048);
        transfer.Transfer(m_Damper, "m_Damper", 2048);
        transfer.Transfer(m_MinDistance, "m_MinDistance", 2048);
        transfer.Transfer(m_MaxDistance, "m_MaxDistance", 2048);
        TransferBreakLimits(transfer);
    }

private:
    void ConvertDistances(NxDistanceJointDesc& desc) const;
    void ConvertSpring(NxDistanceJointDesc& desc) const;

    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};
