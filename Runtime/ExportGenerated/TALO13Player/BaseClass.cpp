#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

int LayerMask_NameToLayer(MonoString* name) { return StringToLayer(ManagedStringToStdString(name)); }

MonoString* LayerMask_LayerToName(int layer) { return NewManagedString(LayerToString(layer)); }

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

// Profiling is not part of this player.
MonoBoolean Profiler_get_supported() { return false; }
MonoBoolean Profiler_get_enabled() { return false; }
void Profiler_set_enabled(MonoBoolean enabled) {
    (void)enabled;
    ErrorString("Profiler is not supported in this build");
}
MonoBoolean Profiler_get_enableBinaryLog() { return false; }
void Profiler_set_enableBinaryLog(MonoBoolean enabled) {
    (void)enabled;
    ErrorString("Profiler is not supported in this build");
}
MonoString* Profiler_get_logFile() { return nullptr; }
void Profiler_set_logFile(MonoString* file) {
    (void)file;
    ErrorString("Profiler is not supported in this build");
}
uint32_t Profiler_get_usedHeapSize() { return 0; }
int Profiler_GetRuntimeMemorySize(MonoObject* object) {
    (void)object;
    return 0;
}
void Profiler_AddFramesFromFile(MonoString* file) { (void)file; }
void Profiler_BeginSample(MonoString* name, MonoObject* targetObject) {
    (void)name;
    (void)targetObject;
}
void Profiler_BeginSampleOnly(MonoString* name) { (void)name; }
void Profiler_EndSample() {}

void Reproduction_CaptureScreenshot() { RaiseOrvexException("This method only works with internal development builds."); }

const char* const kNames[] = {
    "OrvexEngine.LayerMask::NameToLayer",
    "OrvexEngine.LayerMask::LayerToName",
    "OrvexEngine.Coroutine::ReleaseCoroutine",
    "OrvexEngine.ScriptableObject::.ctor",
    "OrvexEngine.ScriptableObject::CreateInstance",
    "OrvexEngine.ScriptableObject::CreateInstanceFromType",
    "OrvexEngine.ScriptableObject::INTERNAL_CALL_SetDirty",
    "OrvexEngine.Profiler::get_supported",
    "OrvexEngine.Profiler::get_enabled",
    "OrvexEngine.Profiler::set_enabled",
    "OrvexEngine.Profiler::get_enableBinaryLog",
    "OrvexEngine.Profiler::set_enableBinaryLog",
    "OrvexEngine.Profiler::get_logFile",
    "OrvexEngine.Profiler::set_logFile",
    "OrvexEngine.Profiler::get_usedHeapSize",
    "OrvexEngine.Profiler::GetRuntimeMemorySize",
    "OrvexEngine.Profiler::AddFramesFromFile",
    "OrvexEngine.Profiler::BeginSample",
    "OrvexEngine.Profiler::BeginSampleOnly",
    "OrvexEngine.Profiler::EndSample",
    "OrvexEngineInternal.Reproduction::CaptureScreenshot",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(LayerMask_NameToLayer),
    ORVEX_BINDING(LayerMask_LayerToName),
    ORVEX_BINDING(Coroutine_ReleaseCoroutine),
    ORVEX_BINDING(ScriptableObject_ctor),
    ORVEX_BINDING(ScriptableObject_CreateInstance),
    ORVEX_BINDING(ScriptableObject_CreateInstanceFromType),
    ORVEX_BINDING(ScriptableObject_INTERNAL_CALL_SetDirty),
    ORVEX_BINDING(Profiler_get_supported),
    ORVEX_BINDING(Profiler_get_enabled),
    ORVEX_BINDING(Profiler_set_enabled),
    ORVEX_BINDING(Profiler_get_enableBinaryLog),
    ORVEX_BINDING(Profiler_set_enableBinaryLog),
    ORVEX_BINDING(Profiler_get_logFile),
    ORVEX_BINDING(Profiler_set_logFile),
    ORVEX_BINDING(Profiler_get_usedHeapSize),
    ORVEX_BINDING(Profiler_GetRuntimeMemorySize),
    ORVEX_BINDING(Profiler_AddFramesFromFile),
    ORVEX_BINDING(Profiler_BeginSample),
    ORVEX_BINDING(Profiler_BeginSampleOnly),
    ORVEX_BINDING(Profiler_EndSample),
    ORVEX_BINDING(Reproduction_CaptureScreenshot),
};

}  // namespace

ORVEX_BINDING_UNIT(BaseClassBindings, "BaseClass", kNames, kFunctions)
