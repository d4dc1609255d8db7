#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"

// An input manager made by the class factory and placed in its global slot while it lives.
class ScopedInputManager {
public:
    ScopedInputManager() {
        StartObjectModel();
        Object* made = Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemBaseObject,
                                               kCreateObjectDefault);
        m_Manager = static_cast<InputManager*>(made);
        SetManagerInContext(kInputManager, m_Manager);
    }
    ~ScopedInputManager() { DeleteObjectNow(m_Manager); }
    ScopedInputManager(const ScopedInputManager&) = delete;
    ScopedInputManager& operator=(const ScopedInputManager&) = delete;

    InputManager& operator*() { return *m_Manager; }
    InputManager* operator->() { return m_Manager; }

private:
    InputManager* m_Manager;
};
