#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ClassMessageTable.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Component;
class GameObject;
class MessageHandler;

// Links an active game object into one of the two active lists.
class GameObjectListNode : public ListNode {
public:
    explicit GameObjectListNode(GameObject* owner) : m_Owner(owner) {}
    GameObject* GetOwner() const { return m_Owner; }

private:
    GameObject* m_Owner;
};

// List 0 holds the active tagged game objects, list 1 the active untagged ones.
struct ActiveGameObjectLists {
    List tagged;
    List untagged;
};
ActiveGameObjectLists& GetActiveGameObjectLists();

// A named node of the scene: layer, tag, active flag and the ordered components.
class GameObject : public EditorExtension {
public:
    typedef std::pair<int, CachedObjectRef<Component> > ComponentPair;
    typedef std::vector<ComponentPair, stl_allocator<ComponentPair, kMemBaseObject> > Container;
    typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSTL> > NameString;

    enum { kSupportedMessagesDirty = -1 };
    enum DeactivateOperation {
        kNormalDeactivate = 0,
        kDeprecatedDeactivateToggleForLevelLoad = 1,
        kWillDestroySingleComponentDeactivate = 2,
        kWillDestroyGameObjectDeactivate = 3,
    };

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void ClearAfterCopy() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    void SetHideFlags(int flags) override;
    DECLARE_OBJECT_SERIALIZE()

    static int GetClassIDStatic() { return 1; }
    static void RegisterClass();

    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentAtIndex(int index);
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].first; }
    int GetComponentIndex(const Component* component);
    Component* FindComponentOfExactClass(int classID);
    Component* FindComponentDerivedFrom(int classID);
    int CountComponentsDerivedFrom(int classID) const;
    Container& GetComponentContainer() { return m_Component; }

    // Appends, links and wakes the component and tells the others.
    void AddComponentInternal(Component* component);
    void RemoveComponentAtIndex(int index);

    bool IsActive() const { return m_IsActive != 0; }
    void SetActiveFlag(bool active) { m_IsActive = active ? 1 : 0; }
    unsigned GetLayer() const { return m_Layer; }
    int GetLayerMask() const { return 1 << m_Layer; }
    void SetLayer(unsigned layer);
    unsigned GetTag() const { return m_Tag; }
    void SetTag(unsigned tag);
    bool IsBeingDestroyed() const { return m_IsDestroying; }

    void Activate();
    void Deactivate(int mode);
    void SetActiveRecursively(bool active);
    void UpdateActiveListNode();
    // Being destroyed, deactivated with mode 3 and every component told.
    void BeforeGameObjectDestroy();
    // Its delete was refused and it stays with the components it holds, destroyable again; it
    // stays inactive (see DestroyRefused's source).
    void DestroyRefused();

    bool IsStatic() const { return false; }
    bool IsStaticBatchable() const { return false; }
    void SetIsStatic(bool value) { (void)value; }

    int GetSupportedMessages();
    void SetSupportedMessagesDirty();

    void SendMessage(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);
    bool WillHandleMessage(const MessageIdentifier& message);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr unsigned kLayerCount = 32;
    static constexpr int kComponentMetaFlags = 0x10041;

private:
    void UnlinkActiveListNode() { m_ActiveGONode.Unlink(); }
    // Walk of the transform hierarchy, children's subtrees before the node.
    void SetActiveFlagsRecursively(bool active);
    void ApplyActiveStateRecursively(bool active);
    void RemoveUnloadableComponents();
    void RepairComponentLinks();

    Container m_Component;
    unsigned m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    bool m_IsDestroying;
    int m_SupportedMessages;
    NameString m_Name;
    GameObjectListNode m_ActiveGONode;
};

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(3);
    // A clone's links are built by the copier, never by the data.
    if (!(transfer.GetFlags() & kCloningObject)) {
        transfer.Transfer(m_Component, "m_Component", kComponentMetaFlags);
    }
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

// One message to one object, when its class handles it.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);

// Class-level message registration, run by the classes' initialize callbacks; the handler
// is built from it once every class registered.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterClassID);
void RegisterMessageForwarder(int classID, MessageCallback forwarder, CanHandleMessageCallback canHandle);
void InitializeMessageIdentifiers();
void InitializeMessageHandlers();
MessageHandler& GetMessageHandler();
