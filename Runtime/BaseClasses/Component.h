#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"

// The base of everything attached to a game object; keeps the link back to it.
class Component : public EditorExtension {
public:
    // Bits of GetSupportedMessages.
    enum SupportedMessages {
        kHasCollisionStay = 1,
        kHasCollisionEnterExit = 2,
        kSupportsTransformChanged = 8,
        kHasOnWillRenderObject = 16,
    };

    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override;

    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void ClearAfterCopy() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    DECLARE_OBJECT_SERIALIZE()

    static int GetClassIDStatic() { return 2; }
    static void RegisterClass();

    virtual int GetSupportedMessages() { return 0; }
    virtual void OnSupportedMessagesChanged(int mask) { (void)mask; }
    virtual void BeforeComponentDestroy() {}
    // A destroy told by BeforeComponentDestroy was refused and the component stays: it may be
    // destroyed again.
    virtual void DestroyRefused() {}
    virtual void Deactivate(int mode) { (void)mode; }

    GameObject* GetGameObjectPtr() { return m_GameObject.Resolve(); }
    GameObject& GetGameObject() { return *m_GameObject.Resolve(); }
    InstanceID GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetObject(gameObject); }
    bool IsActive();

    void SendMessage(const MessageIdentifier& message, MessageData& data);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        if (!(transfer.GetFlags() & kCloningObject)) {
            transfer.Transfer(m_GameObject, "m_GameObject", GameObject::kComponentMetaFlags);
        }
    }

private:
    CachedObjectRef<GameObject> m_GameObject;
};
