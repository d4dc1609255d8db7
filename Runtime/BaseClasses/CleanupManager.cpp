#include "Runtime/BaseClasses/CleanupManager.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

CleanupManager& GetCleanupManager() {
    static CleanupManager* manager = new CleanupManager();
    return *manager;
}

CleanupManager::~CleanupManager() {
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        notifications->RemoveObserver(kDestroyedComponentNotification, this);
    }
}

void CleanupManager::MarkForDeletion(Component* component, const char* reason) {
    InstanceID id = component ? component->GetInstanceID() : 0;
    for (const Entry& entry : m_Entries) {
        if (entry.component.GetInstanceID() == id) {
            return;
        }
    }
    m_Entries.push_back(Entry{PPtr<Component>(id), reason ? reason : ""});
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        notifications->AddObserver(kDestroyedComponentNotification, ComponentDestroyed, this, component);
    }
}

void CleanupManager::ComponentDestroyed(Object* object, void* userData, InstanceID instanceID) {
    (void)object;
    static_cast<CleanupManager*>(userData)->RemoveEntry(instanceID);
}

void CleanupManager::RemoveEntry(InstanceID instanceID) {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].component.GetInstanceID() == instanceID) {
            m_Entries.erase(m_Entries.begin() + i);
            return;
        }
    }
}

void CleanupManager::Flush() {
    if (NotificationManager* notifications = GetNotificationManagerPtr()) {
        notifications->RemoveObserver(kDestroyedComponentNotification, this);
    }
    std::vector<Entry> kept;
    while (!m_Entries.empty()) {
        Entry entry = m_Entries.front();
        m_Entries.erase(m_Entries.begin());
        Component* component = entry.component.Resolve();
        if (!component) {
            continue;
        }
        LogString(FormatString("%s component deleted: %s", component->GetClassName(), entry.reason.c_str()));
        if (component->GetGameObjectPtr()) {
            DestroyObjectWithChecks(component, false);
            continue;
        }
        // A child kept loaded still names this transform as its father: the transform stays
        // marked, for a later flush to finish.
        if (component->GetClassID() == Transform::GetClassIDStatic() &&
            !DestroyTransformChildren(*static_cast<Transform*>(component))) {
            kept.push_back(entry);
            continue;
        }
        DeleteObjectNow(component);
    }
    for (const Entry& entry : kept) MarkForDeletion(entry.component.Resolve(), entry.reason.c_str());
}
