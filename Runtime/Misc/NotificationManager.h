#pragma once

#include "Runtime/BaseClasses/GameManager.h"

#include <map>
#include <vector>

class MessageIdentifier;

// Lets engine code watch single objects for the engine-wide notification messages (those
// whose options have kUseNotificationManager) without the watched object knowing them.
class NotificationManager : public GlobalGameManager {
public:
    // (watched object, the observer's user data, the watched object's instance id)
    typedef void (*Callback)(Object* object, void* userData, InstanceID instanceID);

    // Numbers the notification messages registered so far; make it after all are registered.
    NotificationManager(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 52; }
    static void RegisterClass();

    // A null object files the entry under instance id 0.
    void AddObserver(const MessageIdentifier& message, Callback callback, void* userData, Object* watched);
    // Every entry of the message with that user data, whatever object it watches.
    bool RemoveObserver(const MessageIdentifier& message, void* userData);
    // Calls each observer of the object once, in the order they first registered.
    void PostNotification(const MessageIdentifier& message, Object* object);

    int GetNotificationListCount() const { return static_cast<int>(m_Observers.size()); }

private:
    struct Entry {
        void* userData;
        Callback callback;
    };
    // Equal keys keep their insertion order.
    typedef std::multimap<InstanceID, Entry> ObserverList;

    ObserverList* ListOf(const MessageIdentifier& message);
    static bool IsObserving(const ObserverList& list, InstanceID id, const Entry& entry);

    std::vector<ObserverList> m_Observers;
};

NotificationManager* GetNotificationManagerPtr();
NotificationManager& GetNotificationManager();
