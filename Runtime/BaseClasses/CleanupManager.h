#pragma once

#include "Runtime/BaseClasses/PPtr.h"

#include <string>
#include <vector>

class Component;

// Components found broken after loading, kept until they are flushed or destroyed.
class CleanupManager {
public:
    struct Entry {
        PPtr<Component> component;
        std::string reason;
    };

    ~CleanupManager();

    // A component already marked keeps its one entry.
    void MarkForDeletion(Component* component, const char* reason);
    // Destroys every marked component that is still alive.
    void Flush();

    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    static void ComponentDestroyed(Object* object, void* userData, InstanceID instanceID);
    void RemoveEntry(InstanceID instanceID);

    std::vector<Entry> m_Entries;
};

CleanupManager& GetCleanupManager();
