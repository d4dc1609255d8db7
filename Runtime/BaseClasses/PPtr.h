#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <cstdint>

// Objects of ids of 0 or below are never in a file; positive ids come from the persistent
// manager.
Object* LoadObjectByInstanceID(InstanceID id);

// Forward to the persistent manager; without one every reference is (0, 0) and id 0.
void InstanceIDToFileIDAndPathID(InstanceID id, int& fileID, int64_t& pathID);
InstanceID FileIDAndPathIDToInstanceID(int fileID, int64_t pathID);

// The live or loadable object of an id, when it is derived from classID; null otherwise. A
// file can point a reference at an object of any class, so the class is checked here.
Object* ResolveInstanceIDAs(InstanceID id, int classID);

// A reference to an object by instance id: it survives the target's unloading and may
// point into a file that is not loaded yet. T types the result and must name its class id.
template <class T>
class PPtr {
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(InstanceID id) : m_InstanceID(id) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID id) { m_InstanceID = id; }

    // Null for id 0, for an object that is neither live nor loadable, and for an object
    // that is not a T.
    T* Resolve() const {
        if (m_InstanceID == 0) {
            return nullptr;
        }
        return static_cast<T*>(ResolveInstanceIDAs(m_InstanceID, T::GetClassIDStatic()));
    }
    T* operator->() const { return Resolve(); }
    operator T*() const { return Resolve(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

private:
    InstanceID m_InstanceID;
};

template <class T>
bool IsPPtrNull(const PPtr<T>& reference) {
    return reference.Resolve() == nullptr;
}

// A one-word reference on the hottest links: either the resolved object or (id | 1), which
// the first use turns into the object, or into 0 when it cannot be had.
template <class T>
class CachedObjectRef {
public:
    CachedObjectRef() : m_Word(0) {}

    // What a reader stores; resolution waits for the first use.
    void SetInstanceID(InstanceID id) { m_Word = id == 0 ? 0 : (static_cast<uintptr_t>(static_cast<uint32_t>(id)) | 1); }
    void SetObject(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }

    InstanceID GetInstanceID() const {
        if (m_Word == 0 || (m_Word & 1)) {
            return static_cast<InstanceID>(static_cast<uint32_t>(m_Word & ~uintptr_t(1)));
        }
        return reinterpret_cast<const T*>(m_Word)->GetInstanceID();
    }
    bool IsResolved() const { return (m_Word & 1) == 0; }

    T* Resolve() {
        if (!(m_Word & 1)) {
            return reinterpret_cast<T*>(m_Word);
        }
        return LoadSlow();
    }

private:
    T* LoadSlow() {
        InstanceID id = static_cast<InstanceID>(static_cast<uint32_t>(m_Word & ~uintptr_t(1)));
        T* object = static_cast<T*>(ResolveInstanceIDAs(id, T::GetClassIDStatic()));
        m_Word = reinterpret_cast<uintptr_t>(object);
        return object;
    }

    uintptr_t m_Word;
};
