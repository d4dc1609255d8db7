/*
 * Applies four stored vectors to the rigid body of the same game object on each fixed step.
 * AddToManager and RemoveFromManager put the behaviour's list node into the fixed-step manager and
 * take it out again.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BehaviourManager.h"

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

namespace {
// Before the other fixed-step behaviours of order 0.
const int kExecutionOrder = -1;
}

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_FixedUpdateNode(this) {}

// The node lives inside this object, so it must leave its list before the memory goes.
ConstantForce::~ConstantForce() { m_FixedUpdateNode.Unlink(); }

void ConstantForce::RegisterClass() {
    RegisterClassOf<ConstantForce>(Behaviour::GetClassIDStatic(), "ConstantForce", false);
}

void ConstantForce::Reset() {
    Behaviour::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kExecutionOrder); }

void ConstantForce::RemoveFromManager() { GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode); }

void ConstantForce::FixedUpdate() {
    GameObject* gameObject = GetGameObjectPtr();
    // Looked up on every step and not cached, so a body added or removed later is noticed; without
    // one the step does nothing.
    auto* body = gameObject ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(Rigidbody::GetClassIDStatic()))
                            : nullptr;
    if (!body) return;
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}
