/*
 * Keeps a game object's ordered component list, its active state and its place in the active
 * lists, and passes messages to the components. A list entry pairs a class id with a reference
 * that loads on first use, so code that needs the component goes through GetComponentAtIndex and
 * has to expect null. The functions after the class fill a per-class callback table;
 * InitializeMessageHandlers hands it to the MessageHandler, which SendMessage then asks by class
 * id. CheckConsistency repairs a loaded list so that queries can rely on its stored ids. Changing
 * the list makes the cached message mask stale.
 */
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstring>

namespace {

const char* ClassNameOrUnknown(int classID) {
    const char* name = Object::ClassIDToString(classID);
    // Both a null and an empty name fall back, so the error texts built from this can always print
    // it.
    return name && name[0] ? name : "Unknown";
}

// The cast holds because the search checks the component's own class, not just the stored id. Null
// when no transform is listed or none loads; the search may load components, hence the non-const
// reference.
Transform* TransformOf(GameObject& gameObject) {
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// Filled by the classes' initialize callbacks, consumed by InitializeMessageHandlers.
std::vector<ClassMessageTable>& RegistrationTable() {
    static std::vector<ClassMessageTable> table;
    return table;
}

ClassMessageTable& RegistrationEntry(int classID) {
    std::vector<ClassMessageTable>& table = RegistrationTable();
    // The first registration sizes the table up to the highest registered class derived from
    // Component: if that id is 114, it gets 115 entries. The table is empty again after
    // InitializeMessageHandlers clears it.
    if (table.empty()) {
        int largest = 0;
        for (int id = 0; id < kMaximumClassID; ++id) {
            if (Object::ClassInfoForId(id) && Object::IsClassDerivedFrom(id, Component::GetClassIDStatic())) {
                largest = id;
            }
        }
        table.resize(static_cast<size_t>(largest) + 1);
    }
    // Classes outside the component range may register too. Growing moves the entries, so a
    // reference returned earlier must not be kept across another call.
    if (classID >= static_cast<int>(table.size())) {
        table.resize(static_cast<size_t>(classID) + 1);
    }
    return table[classID];
}

}  // namespace

ActiveGameObjectLists& GetActiveGameObjectLists() {
    // Allocated once and never deleted, so a game object destroyed during static teardown still
    // unlinks from a list that exists.
    static ActiveGameObjectLists* lists = new ActiveGameObjectLists();
    return *lists;
}

// The mask starts at 0, a valid "handles nothing" that suits an empty list, rather than at the
// dirty value. The list node only learns its owner here; UpdateActiveListNode links it later.
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode),
      m_Layer(0),
      m_Tag(0),
      m_IsActive(0),
      m_IsDestroying(false),
      m_SupportedMessages(0),
      m_ActiveGONode(this) {}

// The node is a member, so a list still holding it would be left pointing into freed memory.
GameObject::~GameObject() { UnlinkActiveListNode(); }

void GameObject::RegisterClass() { RegisterClassOf<GameObject>(EditorExtension::GetClassIDStatic(), "GameObject", false); }

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

void GameObject::WakeAfterLoad(int mode) {
    (void)mode;
    // Loading writes the components, tag and active flag directly, past the setters, so the mask
    // and the list membership that depend on them are brought up to date here.
    SetSupportedMessagesDirty();
    UpdateActiveListNode();
}

void GameObject::Reset() {
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name) { m_Name = name ? name : ""; }

void GameObject::ClearAfterCopy() {
    Object::SetHideFlags(0);
    // Only the list is emptied: the components it named are neither detached nor told.
    m_Component.clear();
}

void GameObject::SetHideFlags(int flags) {
    // The mask applies to the object's own flags; the components below receive the value as it was
    // passed.
    Object::SetHideFlags(flags & kHideFlagsMask);
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->SetHideFlags(flags);
        }
    }
}

// A first use loads the component, and what that load checks or wakes may add or remove
// components of this game object and so move the list: the reference is not resolved in
// place, and the result is cached in whatever entries still hold its id afterwards.
Component* GameObject::GetComponentAtIndex(int index) {
    CachedObjectRef<Component>& reference = m_Component[index].second;
    if (reference.IsResolved()) {
        return reference.Resolve();
    }
    const InstanceID id = reference.GetInstanceID();
    Component* component = static_cast<Component*>(ResolveInstanceIDAs(id, Component::GetClassIDStatic()));
    // Entries are matched by id, not by index, because the load may have shifted them. If the
    // entry is gone by now nothing is cached, but the caller still gets the component.
    for (ComponentPair& entry : m_Component) {
        if (!entry.second.IsResolved() && entry.second.GetInstanceID() == id) {
            entry.second.SetObject(component);
        }
    }
    return component;
}

int GameObject::GetComponentIndex(const Component* component) {
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (GetComponentAtIndex(i) == component) {
            return i;
        }
    }
    return -1;
}

// Callers cast what these answer to the class asked for, and a damaged list (repaired only
// by the load check, which may run after another component's) can name another class's
// component under an entry's class id: such an entry is passed over.
Component* GameObject::FindComponentOfExactClass(int classID) {
    for (int i = 0; i < GetComponentCount(); ++i) {
        // The stored id is compared first, so components of other classes are not loaded just to
        // be rejected.
        if (m_Component[i].first == classID) {
            Component* component = GetComponentAtIndex(i);
            if (component && component->GetClassID() == classID) {
                return component;
            }
        }
    }
    return nullptr;
}

// Works like the exact search but accepts subclasses, testing derivation on the stored id and
// again on the loaded component. The first match in list order wins.
Component* GameObject::FindComponentDerivedFrom(int classID) {
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Object::IsClassDerivedFrom(m_Component[i].first, classID)) {
            Component* component = GetComponentAtIndex(i);
            if (component && component->IsDerivedFrom(classID)) {
                return component;
            }
        }
    }
    return nullptr;
}

// Counts by stored ids alone and loads nothing, which is why it can be const. An entry whose
// component would fail to load is still counted, so the result can exceed what the Find methods
// can reach.
int GameObject::CountComponentsDerivedFrom(int classID) const {
    int count = 0;
    for (const ComponentPair& entry : m_Component) {
        count += Object::IsClassDerivedFrom(entry.first, classID) ? 1 : 0;
    }
    return count;
}

void GameObject::AddComponentInternal(Component* component) {
    Assert(component != nullptr);
    ComponentPair entry;
    entry.first = component->GetClassID();
    entry.second.SetObject(component);
    // The entry is listed before anything is called on the component, and the owner is set before
    // the wake, so code run by WakeAfterLoad can already reach the game object and find the
    // component on it.
    m_Component.push_back(entry);
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    // An active object passes the same 8 that Activate does; an inactive one passes 0.
    component->WakeAfterLoad(IsActive() ? 8 : 0);
    MessageData data;
    // The type is Component's id whatever the concrete class is, and the pointer travels as an
    // integer. The new component is already listed, so it gets this message too if its class
    // handles it.
    data.type = Component::GetClassIDStatic();
    data.data = reinterpret_cast<intptr_t>(component);
    SendMessage(kDidAddComponent, data);
    SetSupportedMessagesDirty();
}

void GameObject::RemoveComponentAtIndex(int index) {
    // Fetched before the erase, since afterwards the index names the next entry. The index is not
    // range-checked.
    Component* component = GetComponentAtIndex(index);
    m_Component.erase(m_Component.begin() + index);
    if (component) {
        // The component is only detached, neither deactivated nor deleted; what becomes of it is
        // up to the caller.
        component->SetGameObjectInternal(nullptr);
    }
    SetSupportedMessagesDirty();
}

void GameObject::SetLayer(unsigned layer) {
    // Keeps the shift in GetLayerMask within 32 bits. A layer of 32 is refused: the old layer
    // stays and no message goes out.
    if (layer >= kLayerCount) {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    m_Layer = layer;
    SendMessage(kLayersChanged);
}

void GameObject::SetTag(unsigned tag) {
    // Only the low 16 bits are stored, and zero or non-zero then picks the list, so the relinking
    // has to come after this. The message goes last, when receivers can see both the new tag and
    // the new list.
    m_Tag = static_cast<uint16_t>(tag);
    UpdateActiveListNode();
    SendMessage(kLayersChanged);
}

void GameObject::UpdateActiveListNode() {
    // Unlinking first keeps the node in at most one list and allows repeated calls. An active
    // object is put at the back again even if its list is unchanged, so the order within a list
    // can change.
    UnlinkActiveListNode();
    if (!IsActive()) {
        return;
    }
    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    (m_Tag != 0 ? lists.tagged : lists.untagged).PushBack(m_ActiveGONode);
}

void GameObject::Activate() {
    if (IsActive()) {
        return;
    }
    // An object stored in an asset stays inactive: the refusal comes before the flag or a
    // component is touched.
    if (IsPersistent()) {
        ErrorStringObject(FormatString("GameObjects stored in assets can not be made active! (%s)", GetName()), this);
        return;
    }
    // Set before the components wake, so that they see an active owner when they ask.
    m_IsActive = 1;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->SetGameObjectInternal(this);
            component->WakeAfterLoad(8);
        }
    }
    // Reads the flag again, so an object that a component deactivated while waking is not linked.
    UpdateActiveListNode();
}

void GameObject::Deactivate(int mode) {
    // An inactive object returns here, so its components are not told a second time.
    if (!IsActive()) {
        return;
    }
    // Cleared before the calls, so components already see an inactive owner while they are
    // deactivated. The mode is handed on to them unchanged.
    m_IsActive = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->Deactivate(mode);
        }
    }
    UnlinkActiveListNode();
}

void GameObject::SetActiveFlagsRecursively(bool active) {
    // Without a transform there are no children to reach, and only this object's flag changes.
    if (Transform* transform = TransformOf(*this)) {
        ForEachChildGameObject(*transform, [&](GameObject& child) { child.SetActiveFlagsRecursively(active); });
    }
    m_IsActive = active ? 1 : 0;
}

// Second pass of SetActiveRecursively. It can't use Activate or Deactivate, since the flags
// already hold the new state and their early returns would skip the components.
void GameObject::ApplyActiveStateRecursively(bool active) {
    if (Transform* transform = TransformOf(*this)) {
        ForEachChildGameObject(*transform, [&](GameObject& child) { child.ApplyActiveStateRecursively(active); });
    }
    for (int i = 0; i < GetComponentCount(); ++i) {
        Component* component = GetComponentAtIndex(i);
        if (!component) {
            continue;
        }
        if (active) {
            component->SetGameObjectInternal(this);
            component->WakeAfterLoad(8);
        } else {
            component->Deactivate(kNormalDeactivate);
        }
    }
    // The list is changed only after the components were told, in the same order as in Activate
    // and Deactivate.
    if (active) {
        UpdateActiveListNode();
    } else {
        UnlinkActiveListNode();
    }
}

void GameObject::SetActiveRecursively(bool active) {
    // Flags are set across the whole subtree before a component is called, so a component waking
    // in a child already finds its parents and siblings in their final state. In a single pass,
    // children would wake under parents still marked inactive.
    SetActiveFlagsRecursively(active);
    ApplyActiveStateRecursively(active);
}

void GameObject::BeforeGameObjectDestroy() {
    // Set first, because SetSupportedMessagesDirty then stops recomputing the mask and notifying
    // components while they are being taken down.
    m_IsDestroying = true;
    Deactivate(kWillDestroyGameObjectDeactivate);
    // A separate loop, so every listed component is deactivated before one is prepared for
    // destruction. It also runs for an object that was already inactive, where Deactivate does
    // nothing.
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->BeforeComponentDestroy();
        }
    }
}

void GameObject::DestroyRefused() {
    // Left inactive, as its destroy made it: waking it would enable again what was told it is
    // destroyed. Inactive is a state of its own a script can change.
    m_IsDestroying = false;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->DestroyRefused();
        }
    }
    // While the object is inactive this only marks the mask; the next GetSupportedMessages
    // computes it.
    SetSupportedMessagesDirty();
}

// Computed on demand and cached until marked dirty. The mask is the union of the components'
// masks: 0x1 and 0x4 give 0x5. Computing it may load components.
int GameObject::GetSupportedMessages() {
    if (m_SupportedMessages == kSupportedMessagesDirty) {
        int mask = 0;
        for (int i = 0; i < GetComponentCount(); ++i) {
            if (Component* component = GetComponentAtIndex(i)) {
                mask |= component->GetSupportedMessages();
            }
        }
        m_SupportedMessages = mask;
    }
    return m_SupportedMessages;
}

void GameObject::SetSupportedMessagesDirty() {
    // Saved before it is overwritten, to tell below whether the union really changed. If it goes
    // from 0x1 to 0x5, all loaded components are told; if a removed component's messages are also
    // supported by others, the union stays equal and nobody is.
    int oldMask = m_SupportedMessages;
    m_SupportedMessages = kSupportedMessagesDirty;
    // The mask is left dirty here, so no component is loaded or called for an inactive or dying
    // object.
    if (m_IsDestroying || !IsActive()) {
        return;
    }
    int mask = GetSupportedMessages();
    if (mask == oldMask) {
        return;
    }
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (Component* component = GetComponentAtIndex(i)) {
            component->OnSupportedMessagesChanged(mask);
        }
    }
}

void GameObject::SendMessage(const MessageIdentifier& message, MessageData& data) {
    const MessageHandler& handler = GetMessageHandler();
    // Callbacks may append components: the count is read again every step.
    for (int i = 0; i < GetComponentCount(); ++i) {
        // Copied out, because loading the component below may move the list. Asking the handler by
        // class first avoids loading components that would ignore the message.
        int classID = m_Component[i].first;
        if (!handler.HasMessageCallback(classID, message.messageID)) {
            continue;
        }
        // Until the load check has repaired the list, a stored class id may name another class.
        Component* component = GetComponentAtIndex(i);
        if (component && component->GetClassID() == classID) {
            handler.HandleMessage(component, classID, message.messageID, data);
        }
    }
}

void GameObject::SendMessage(const MessageIdentifier& message) {
    MessageData data;
    SendMessage(message, data);
}

// Delivers nothing and stops at the first taker. A callback for the class is not enough: the
// handler is asked again with the component itself, which lets the answer depend on the instance.
bool GameObject::WillHandleMessage(const MessageIdentifier& message) {
    const MessageHandler& handler = GetMessageHandler();
    for (int i = 0; i < GetComponentCount(); ++i) {
        int classID = m_Component[i].first;
        if (!handler.HasMessageCallback(classID, message.messageID)) {
            continue;
        }
        Component* component = GetComponentAtIndex(i);
        if (component && component->GetClassID() == classID &&
            handler.WillHandleMessage(component, classID, message.messageID)) {
            return true;
        }
    }
    return false;
}

void GameObject::RemoveUnloadableComponents() {
    for (size_t i = 0; i < m_Component.size();) {
        // Asks only whether the id can be found, without loading. The index moves on only when an
        // entry is kept: with the second of three erased, the third slides to index 1 and is
        // checked next.
        if (IsInstanceIDAvailable(m_Component[i].second.GetInstanceID())) {
            ++i;
            continue;
        }
        ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                       ClassNameOrUnknown(m_Component[i].first)),
                          this);
        m_Component.erase(m_Component.begin() + i);
    }
}

namespace {

// A transform taken out of its hierarchy: its father forgets it and its children become roots.
void CutLooseFromHierarchy(Transform& transform) {
    // Must come first: the father's child list is reached through the parent link that the next
    // line clears.
    transform.RemoveFromParent();
    transform.SetParentInternal(nullptr);
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        // A damaged list can name a child that belongs to another father; such a child keeps its
        // parent.
        if (child && child->GetParent() == &transform) {
            child->SetParentInternal(nullptr);
        }
    }
    transform.GetChildrenInternal().clear();
}

// Whether the entry is a transform listed after another one.
bool IsSecondTransform(GameObject& gameObject, size_t index) {
    Component* component = gameObject.GetComponentAtIndex(static_cast<int>(index));
    if (!component->IsDerivedFrom(Transform::GetClassIDStatic())) {
        return false;
    }
    for (size_t j = 0; j < index; ++j) {
        Component* earlier = gameObject.GetComponentAtIndex(static_cast<int>(j));
        if (earlier && earlier->IsDerivedFrom(Transform::GetClassIDStatic())) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Handles one entry per round and advances only when it is kept, since an erase brings the next
// entry to the same index. An entry goes if it doesn't load, repeats an earlier one, is a second
// transform owned by this object, or belongs to another game object.
void GameObject::RepairComponentLinks() {
    for (size_t i = 0; i < m_Component.size();) {
        Component* component = GetComponentAtIndex(static_cast<int>(i));
        if (!component) {
            ErrorStringObject(std::string("Failed to load component (") + ClassNameOrUnknown(m_Component[i].first) +
                                  ")! Removing it!",
                              this);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // Queries trust the stored class id, so it comes from the component, not the file.
        m_Component[i].first = component->GetClassID();
        bool listedBefore = false;
        // This test has to precede the owner tests. In a list of transform, other, same transform,
        // the last entry would otherwise count as a second transform, and cutting it loose would
        // tear the one kept at index 0 out of its hierarchy.
        for (size_t j = 0; j < i; ++j) {
            listedBefore = listedBefore || GetComponentAtIndex(static_cast<int>(j)) == component;
        }
        if (listedBefore) {
            // Kept twice, it would be deactivated and deleted twice.
            ErrorStringObject(std::string("Component (") + component->GetClassName() +
                                  ") is listed twice on the game object. Removing the second entry!",
                              this);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this && IsSecondTransform(*this, i)) {
            // Walks and destruction take the first transform for the only one.
            ErrorStringObject("Component (Transform) is a second Transform on the game object. Removing it!", this);
            CutLooseFromHierarchy(*static_cast<Transform*>(component));
            // The owner is cleared along with the entry, so the component doesn't point to a game
            // object that no longer lists it.
            component->SetGameObjectInternal(nullptr);
            m_Component.erase(m_Component.begin() + i);
        } else if (owner == this) {
            ++i;
        } else if (!owner) {
            // A component without an owner is adopted: the list is believed over the missing back
            // reference.
            component->SetGameObjectInternal(this);
            ErrorStringObject(std::string("Component (") + component->GetClassName() +
                                  ") has a broken GameObject reference. Fixing!",
                              this);
            ++i;
        } else {
            // The component names another game object as its owner. Only this entry goes; that
            // owner link is left as it is.
            ErrorStringObject(std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!",
                              this);
            component->SetHideFlags(13);
            m_Component.erase(m_Component.begin() + i);
        }
    }
}

void GameObject::CheckConsistency() {
    // Loaded data bypasses SetLayer, so its range rule is enforced again here.
    if (m_Layer >= kLayerCount) {
        ErrorStringObject(FormatString("A game object can only be in one layer. The layer needs to be in the range "
                                       "[0...31] (it was %u). Resetting it to 0.",
                                       m_Layer),
                          this);
        m_Layer = 0;
    }
    RemoveUnloadableComponents();
    // Called for the loading alone. Loads can change the list, so they are done before the repair
    // starts to work with indices into it.
    for (int i = 0; i < GetComponentCount(); ++i) {
        GetComponentAtIndex(i);
    }
    RepairComponentLinks();
    // Has to follow the repair, which corrects the stored ids read here and may itself have
    // dropped a transform that belonged to another object.
    bool hasTransform = false;
    for (const ComponentPair& entry : m_Component) {
        hasTransform = hasTransform || entry.first == Transform::GetClassIDStatic();
    }
    if (!hasTransform) {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", this);
        ProduceAndAttachComponent(*this, Transform::GetClassIDStatic(), nullptr, nullptr);
    }
    SetSupportedMessagesDirty();
}

// Goes to this one object by its own class id; for a game object, the components are not visited.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data) {
    GetMessageHandler().HandleMessage(&object, object.GetClassID(), message.messageID, data);
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterClassID) {
    Assert(message.messageID >= 0);
    // Only recorded here. Dispatch does not see it until InitializeMessageHandlers has resolved
    // the table.
    RegistrationEntry(classID).RegisterCallback(message.messageID, callback, parameterClassID);
}

void RegisterMessageForwarder(int classID, MessageCallback forwarder, CanHandleMessageCallback canHandle) {
    RegistrationEntry(classID).SetForwarder(forwarder, canHandle);
}

void InitializeMessageIdentifiers() { GetMessageHandler().Initialize(); }

void InitializeMessageHandlers() {
    std::vector<ClassMessageTable>& table = RegistrationTable();
    // The table must reach the highest concrete class even if that class registered nothing, so
    // that callbacks inherited from its bases have an entry to go to. With 115 entries and a
    // concrete class 200, it grows to 201.
    int largest = 0;
    for (int id = 0; id < kMaximumClassID; ++id) {
        const ClassRecord* record = Object::ClassInfoForId(id);
        if (record && !record->isAbstract) {
            largest = id;
        }
    }
    if (table.size() < static_cast<size_t>(largest) + 1) {
        table.resize(static_cast<size_t>(largest) + 1);
    }
    // Merging comes before resolving, as the handler is built from the table as it stands and
    // would otherwise miss inherited callbacks.
    MessageHandler::MergeBaseClassCallbacks(table);
    GetMessageHandler().ResolveCallbacks(table);
    table.clear();
}

MessageHandler& GetMessageHandler() { return MessageHandler::Get(); }
