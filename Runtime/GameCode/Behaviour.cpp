#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BehaviourManager.h"

void Behaviour::RegisterClass() {
    Object::RegisterBaseClassFirst(Component::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "Behaviour", static_cast<int>(sizeof(Behaviour)),
                          ProduceNothing, true);
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

void Behaviour::InitializeClass() { CreateBehaviourManagers(); }

void Behaviour::CleanupClass() { DestroyBehaviourManagers(); }

void Behaviour::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(int mode) {
    (void)mode;
    UpdateEnabledState(false);
}

void Behaviour::SetEnabled(bool enabled) {
    if ((m_Enabled != 0) == enabled) {
        return;
    }
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active) {
    bool shouldBeAdded = active && m_Enabled != 0;
    if (shouldBeAdded == m_IsAdded) {
        return;
    }
    m_IsAdded = shouldBeAdded;
    if (shouldBeAdded) {
        AddToManager();
    } else {
        RemoveFromManager();
    }
}
