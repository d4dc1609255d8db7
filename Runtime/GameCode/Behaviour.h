#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>

class Behaviour;

// The node a behaviour hands to one update manager; a subclass embeds one per manager.
class BehaviourListNode : public ListNode {
public:
    explicit BehaviourListNode(Behaviour* owner) : m_Owner(owner) {}
    Behaviour* GetOwner() const { return m_Owner; }

private:
    Behaviour* m_Owner;
};

// A component that can be switched on and off and may be called every frame. It is
// registered with its managers exactly while it is enabled and its game object active.
class Behaviour : public Component {
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_IsAdded(false) {}

    void WakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    int GetClassID() const override { return GetClassIDStatic(); }
    DECLARE_OBJECT_SERIALIZE()

    static int GetClassIDStatic() { return 8; }
    static void RegisterClass();
    // Creates and destroys the four update managers.
    static void InitializeClass();
    static void CleanupClass();

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded; }
    // The one place where the registration changes.
    void UpdateEnabledState(bool active);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Component::Transfer(transfer);
        transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
        transfer.Align();
    }

    static constexpr int kEnabledMetaFlags = 0x101;

private:
    uint8_t m_Enabled;
    bool m_IsAdded;
};
