/*
 * Registers the manager in the context on construction and builds the table from engine class id
 * to managed class. The rebuild finds classes by name in the loaded assemblies, so it gives
 * results only once those are loaded. Entry 0 is mirrored in a file-level pointer, which is reset
 * together with the table and by the destructor.
 */
#include "Runtime/Mono/ScriptingManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoUtility.h"

#include <cstring>

namespace {

MonoClass* gCachedObjectClass = nullptr;

MonoClass* ManagedClassOfEngineClass(const char* name, MonoClass* engineObject) {
    MonoClass* klass = FindClassInAnyAssembly("OrvexEngine", name);
    if (klass == nullptr) {
        klass = FindClassInAnyAssembly("OrvexEditor", name);
    }
    if (klass == nullptr || engineObject == nullptr) {
        return nullptr;
    }
    // A class that merely shares the name is refused unless it is the engine's Object or derives
    // from it.
    return klass == engineObject || mono_class_is_subclass_of(klass, engineObject, true) ? klass : nullptr;
}

}  // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {
    ClearCommonClasses();
    SetManagerInContext(kMonoManager, this);
}

ScriptingManager::~ScriptingManager() { gCachedObjectClass = nullptr; }

void ScriptingManager::ClearCommonClasses() { std::memset(&m_CommonClasses, 0, sizeof(m_CommonClasses)); }

void ScriptingManager::ClearClassIDTable() {
    m_ClassIDToClass.clear();
    gCachedObjectClass = nullptr;
}

void ScriptingManager::RebuildClassIDToScriptingClass() {
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(Object::GetClassIDStatic(), classIDs, false);
    int largest = 0;
    for (int id : classIDs) {
        largest = id > largest ? id : largest;
    }
    // Ids index the table directly, so its size follows the largest id: ids 0, 1 and 4 would give
    // five slots, with 2 and 3 left null.
    m_ClassIDToClass.assign(largest + 1, nullptr);
    MonoClass* engineObject = FindClassInAnyAssembly("OrvexEngine", "Object");
    for (int id : classIDs) {
        // Classes without a managed class of their own are wrapped as their nearest
        // ancestor that has one.
        for (int candidate = id; candidate >= 0; candidate = Object::GetSuperClassID(candidate)) {
            MonoClass* klass = ManagedClassOfEngineClass(Object::ClassIDToString(candidate), engineObject);
            if (klass != nullptr) {
                m_ClassIDToClass[id] = klass;
                break;
            }
            // Id 0 is tried last and its super class is not asked for.
            if (candidate == 0) {
                break;
            }
        }
    }
    gCachedObjectClass = m_ClassIDToClass.empty() ? nullptr : m_ClassIDToClass[0];
}

ScriptingManager* GetScriptingManagerPtr() { return GetGlobalManagerTyped<ScriptingManager>(kMonoManager); }

ScriptingManager& GetScriptingManager() { return *GetScriptingManagerPtr(); }

MonoClass* GetCachedObjectClass() { return gCachedObjectClass; }
