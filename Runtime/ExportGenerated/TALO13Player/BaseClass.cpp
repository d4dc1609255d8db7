#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace {

// Runs from the wrapper's finalizer, on the collector's thread. A wrapper that never got a
// native coroutine has nothing to hand back.
void Coroutine_ReleaseCoroutine(MonoObject* self) {
    Coroutine** slot = reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
    Coroutine* coroutine = *slot;
    if (coroutine == nullptr) {
        return;
    }
    *slot = nullptr;
    Coroutine::Release(coroutine);
}

void ScriptableObject_ctor(MonoObject* self) { CreateScriptableObject(self); }

MonoObject* ScriptableObject_CreateInstance(MonoString* className) {
    return CreateScriptableObjectByName(ManagedStringToStdString(className));
}

MonoObject* ScriptableObject_CreateInstanceFromType(MonoReflectionType* type) {
    return CreateScriptableObjectFromType(type);
}

void ScriptableObject_INTERNAL_CALL_SetDirty(MonoObject* self) { ScriptingObjectToNativeOrRaise<MonoBehaviour>(self); }

const char* const kNames[] = {
    "OrvexEngine.Coroutine::ReleaseCoroutine",
    "OrvexEngine.ScriptableObject::.ctor",
    "OrvexEngine.ScriptableObject::CreateInstance",
    "OrvexEngine.ScriptableObject::CreateInstanceFromType",
    "OrvexEngine.ScriptableObject::INTERNAL_CALL_SetDirty",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(Coroutine_ReleaseCoroutine),
    ORVEX_BINDING(ScriptableObject_ctor),
    ORVEX_BINDING(ScriptableObject_CreateInstance),
    ORVEX_BINDING(ScriptableObject_CreateInstanceFromType),
    ORVEX_BINDING(ScriptableObject_INTERNAL_CALL_SetDirty),
};

}  // namespace

ORVEX_BINDING_UNIT(BaseClassBindings, "BaseClass", kNames, kFunctions)
