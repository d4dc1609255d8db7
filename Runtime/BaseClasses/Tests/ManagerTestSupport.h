#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

// A global manager made by the class registry, as loading makes it, and put in its slot
// for the scope.
template <class T>
class ScopedGlobalManager {
public:
    explicit ScopedGlobalManager(int slot) {
        StartObjectModel();
        m_Manager = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(slot, m_Manager);
    }
    ~ScopedGlobalManager() { DeleteObjectNow(m_Manager); }
    ScopedGlobalManager(const ScopedGlobalManager&) = delete;
    ScopedGlobalManager& operator=(const ScopedGlobalManager&) = delete;

    T& operator*() const { return *m_Manager; }
    T* operator->() const { return m_Manager; }
    T* get() const { return m_Manager; }

private:
    T* m_Manager;
};
