#include "Runtime/BaseClasses/Component.h"

#include "Runtime/BaseClasses/CleanupManager.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

const int kBehaviourClassID = 8;

}  // namespace

Component::~Component() {
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        notifications->PostNotification(kDestroyedComponentNotification, this);
    }
}

void Component::RegisterClass() { RegisterClassOf<Component>(EditorExtension::GetClassIDStatic(), "Component", false); }

IMPLEMENT_OBJECT_SERIALIZE(Component)

const char* Component::GetName() const {
    GameObject* gameObject = const_cast<Component*>(this)->m_GameObject.Resolve();
    return gameObject ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name) {
    if (GameObject* gameObject = m_GameObject.Resolve()) {
        gameObject->SetName(name);
    }
}

void Component::ClearAfterCopy() {
    Object::SetHideFlags(0);
    m_GameObject.SetObject(nullptr);
}

bool Component::IsActive() {
    GameObject* gameObject = m_GameObject.Resolve();
    return gameObject && gameObject->IsActive();
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* gameObject = m_GameObject.Resolve()) {
        gameObject->SendMessage(message, data);
    }
}

void Component::CheckConsistency() {
    GameObject* gameObject = m_GameObject.Resolve();
    if (gameObject) {
        if (gameObject->GetComponentIndex(this) != -1) {
            return;
        }
        ErrorStringObject(
            FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()),
            gameObject);
        gameObject->AddComponentInternal(this);
        return;
    }
    // Behaviours (scripts among them) may live without a game object.
    if (IsDerivedFrom(kBehaviourClassID)) {
        return;
    }
    GetCleanupManager().MarkForDeletion(this, "GameObject pointer is invalid");
}
