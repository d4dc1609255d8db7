/*
 * Keeps one list of observers for each notification message and, when a message is posted for an
 * object, calls the entries filed under that object's instance ID. The constructor writes the
 * index of its list into each message identifier, and ListOf turns that index back into a list for
 * adding, removing and posting. The number of lists is fixed from then on. No lock is taken here,
 * so the callers have to keep these calls from overlapping.
 */
#include "Runtime/Misc/NotificationManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

bool IsNotification(const MessageIdentifier& message) {
    return (message.options & MessageIdentifier::kUseNotificationManager) != 0;
}

}  // namespace

// Works in two passes, because an index is the name's position in the sorted set and is final only
// once all names are in. If "OnB", "OnA" and "OnB" are registered, there are two lists: "OnA" gets
// 0 and both "OnB" identifiers get 1.
NotificationManager::NotificationManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {
    const std::vector<MessageIdentifier*>& messages = MessageIdentifier::GetRegisteredMessages();
    // Byte-wise order; a name registered twice shares one list.
    std::set<std::string> names;
    for (const MessageIdentifier* message : messages) {
        if (IsNotification(*message)) {
            names.insert(message->name);
        }
    }
    m_Observers.resize(names.size());
    for (MessageIdentifier* message : messages) {
        std::set<std::string>::const_iterator found = names.find(message->name);
        if (found != names.end()) {
            message->notificationIndex = static_cast<int>(std::distance(names.begin(), found));
        }
    }
}

void NotificationManager::RegisterClass() {
    RegisterClassOf<NotificationManager>(GlobalGameManager::GetClassIDStatic(), "NotificationManager", false);
}

NotificationManager::ObserverList* NotificationManager::ListOf(const MessageIdentifier& message) {
    int index = message.notificationIndex;
    AssertMsg(IsNotification(message) && index >= 0 && index < GetNotificationListCount(),
              "The message is not a notification message");
    // Repeats the range part of the assertion, so that if execution goes on after it, a bad index
    // gives null instead of an access outside the vector. The callers then do nothing.
    if (index < 0 || index >= GetNotificationListCount()) {
        return nullptr;
    }
    return &m_Observers[index];
}

void NotificationManager::AddObserver(const MessageIdentifier& message, Callback callback, void* userData,
                                      Object* watched) {
    ObserverList* list = ListOf(message);
    if (list == nullptr) {
        return;
    }
    InstanceID id = watched ? watched->GetInstanceID() : 0;
    // Duplicates are kept: filing the same callback and user data twice for one object makes two
    // entries. PostNotification merges them into one call, and RemoveObserver erases both.
    list->insert(ObserverList::value_type(id, Entry{userData, callback}));
}

bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData) {
    ObserverList* list = ListOf(message);
    if (list == nullptr) {
        return false;
    }
    bool removed = false;
    // The list is keyed by the watched object, not by user data, so the whole of it has to be
    // walked. Taking the iterator that erase returns keeps the loop valid after a removal.
    for (ObserverList::iterator it = list->begin(); it != list->end();) {
        if (it->second.userData == userData) {
            it = list->erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

bool NotificationManager::IsObserving(const ObserverList& list, InstanceID id, const Entry& entry) {
    typedef ObserverList::const_iterator Iterator;
    std::pair<Iterator, Iterator> range = list.equal_range(id);
    for (Iterator it = range.first; it != range.second; ++it) {
        if (it->second.userData == entry.userData && it->second.callback == entry.callback) return true;
    }
    return false;
}

// With A, B, A filed under the object, the copy holds A, B. If A's callback removes B, the check
// before the next call no longer finds B and skips it. An entry added by a callback is not in the
// copy and waits for the next post. The list pointer stays good throughout, since callbacks change
// the map's entries and not the vector that holds the map.
void NotificationManager::PostNotification(const MessageIdentifier& message, Object* object) {
    ObserverList* list = ListOf(message);
    if (list == nullptr) {
        return;
    }
    InstanceID id = object ? object->GetInstanceID() : 0;
    // Every observer of the object is told once, however many entries it filed. Copies: a
    // callback may remove entries, its own or another observer's, which is then not called.
    std::vector<Entry> observers;
    typedef ObserverList::const_iterator Iterator;
    std::pair<Iterator, Iterator> range = list->equal_range(id);
    for (Iterator it = range.first; it != range.second; ++it) {
        bool seen = false;
        for (const Entry& observer : observers) {
            seen = seen || (observer.userData == it->second.userData && observer.callback == it->second.callback);
        }
        if (!seen) observers.push_back(it->second);
    }
    for (const Entry& observer : observers) {
        if (IsObserving(*list, id, observer)) observer.callback(object, observer.userData, id);
    }
}

NotificationManager* GetNotificationManagerPtr() {
    return GetGlobalManagerTyped<NotificationManager>(kNotificationManager);
}

// Dereferences the pointer whatever the assertion does, so code that may run before the global
// managers are loaded should use the pointer form and test for null.
NotificationManager& GetNotificationManager() {
    NotificationManager* manager = GetNotificationManagerPtr();
    AssertMsg(manager != nullptr, "The notification manager is used before the global managers are loaded");
    return *manager;
}
