/*
 * Declares a fixed-step behaviour that holds its forces as plain public vectors and its place in
 * the manager's list as a member node.
 */
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"

// Pushes its game object's rigid body with the same forces and torques every fixed step.
class ConstantForce : public Behaviour {
public:
    ConstantForce(MemoryLabel label, ObjectCreationMode mode);
    ~ConstantForce() override;

    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 75; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Read afresh in FixedUpdate, so a direct write takes effect on the next step without any
    // setter.
    Vector3f m_Force, m_RelativeForce, m_Torque, m_RelativeTorque;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Force, "m_Force");
        transfer.Transfer(m_RelativeForce, "m_RelativeForce");
        transfer.Transfer(m_Torque, "m_Torque");
        transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
    }

private:
    // Embedded by value and built with this object's pointer; the destructor unlinks it.
    BehaviourListNode m_FixedUpdateNode;
};
