/*
 * Connects managed MonoBehaviour scripts to their native behaviour. Apart from the empty
 * constructor, each function resolves the managed object to the native MonoBehaviour, converts
 * strings and booleans, and passes the work to the behaviour or to the Scripting* invoke
 * functions. The two tables at the end pair managed method names with these functions by position,
 * and the closing macro makes the binding unit from them. Nothing is stored here; coroutines and
 * pending invokes are kept on the native side.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace {

// Raises a managed exception instead of returning when no native behaviour stands behind the
// object, so the callers below use the reference without a check.
MonoBehaviour& Self(MonoObject* self) { return ScriptingObjectToNativeOrRaise<MonoBehaviour>(self); }

// The behaviour binds its instance itself when it makes it.
void MonoBehaviour_ctor(MonoObject* self) { (void)self; }

MonoBoolean MonoBehaviour_get_useGUILayout(MonoObject* self) { return Self(self).GetUseGUILayout(); }

void MonoBehaviour_set_useGUILayout(MonoObject* self, MonoBoolean use) { Self(self).SetUseGUILayout(ManagedBool(use)); }

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine) {
    MonoBehaviour& behaviour = Self(self);
    // Checked after the behaviour, so a dead behaviour is reported first and StartCoroutineAuto is
    // not reached with a null routine.
    RaiseIfNullArgument(routine);
    return behaviour.StartCoroutineAuto(routine);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value) {
    MonoBehaviour& behaviour = Self(self);
    // The converted name is a temporary that lives until the end of this statement: the callee can
    // read the pointer during the call but must not keep it.
    return behaviour.StartCoroutineByName(ManagedStringToStdString(methodName).c_str(), value);
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName) {
    MonoBehaviour& behaviour = Self(self);
    behaviour.StopCoroutine(ManagedStringToStdString(methodName).c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self) { Self(self).StopAllCoroutines(); }

void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time) {
    // Resolving self in its own statement fixes the order. As two arguments of one call, the
    // behaviour check and the string conversion could run in either order.
    MonoBehaviour& behaviour = Self(self);
    // A repeat rate of 0 marks the single call; InvokeRepeating uses the same function with the
    // script's rate. Invoke("Fire", 2) arrives as time 2, rate 0.
    ScriptingInvoke(behaviour, ManagedStringToStdString(methodName).c_str(), time, 0.0f);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate) {
    MonoBehaviour& behaviour = Self(self);
    ScriptingInvoke(behaviour, ManagedStringToStdString(methodName).c_str(), time, repeatRate);
}

void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName) {
    MonoBehaviour& behaviour = Self(self);
    ScriptingCancelInvoke(behaviour, ManagedStringToStdString(methodName).c_str());
}

void MonoBehaviour_Internal_CancelInvokeAll(MonoObject* self) { ScriptingCancelInvokeAll(Self(self)); }

MonoBoolean MonoBehaviour_IsInvoking(MonoObject* self, MonoString* methodName) {
    MonoBehaviour& behaviour = Self(self);
    return ScriptingIsInvoking(behaviour, ManagedStringToStdString(methodName).c_str());
}

MonoBoolean MonoBehaviour_Internal_IsInvokingAll(MonoObject* self) { return ScriptingIsInvokingAll(Self(self)); }

// Must stay in the same order as kFunctions: 13 names for 13 functions, then a null that ends the
// list. A name added on one side only would shift every later pair.
const char* const kNames[] = {
    "OrvexEngine.MonoBehaviour::.ctor",
    "OrvexEngine.MonoBehaviour::get_useGUILayout",
    "OrvexEngine.MonoBehaviour::set_useGUILayout",
    "OrvexEngine.MonoBehaviour::StartCoroutine_Auto",
    "OrvexEngine.MonoBehaviour::StartCoroutine",
    "OrvexEngine.MonoBehaviour::StopCoroutine",
    "OrvexEngine.MonoBehaviour::StopAllCoroutines",
    "OrvexEngine.MonoBehaviour::Invoke",
    "OrvexEngine.MonoBehaviour::InvokeRepeating",
    "OrvexEngine.MonoBehaviour::CancelInvoke",
    "OrvexEngine.MonoBehaviour::Internal_CancelInvokeAll",
    "OrvexEngine.MonoBehaviour::IsInvoking",
    "OrvexEngine.MonoBehaviour::Internal_IsInvokingAll",
    nullptr,
};

// Has no closing null, unlike kNames.
const void* const kFunctions[] = {
    ORVEX_BINDING(MonoBehaviour_ctor),
    ORVEX_BINDING(MonoBehaviour_get_useGUILayout),
    ORVEX_BINDING(MonoBehaviour_set_useGUILayout),
    ORVEX_BINDING(MonoBehaviour_StartCoroutine_Auto),
    ORVEX_BINDING(MonoBehaviour_StartCoroutine),
    ORVEX_BINDING(MonoBehaviour_StopCoroutine),
    ORVEX_BINDING(MonoBehaviour_StopAllCoroutines),
    ORVEX_BINDING(MonoBehaviour_Invoke),
    ORVEX_BINDING(MonoBehaviour_InvokeRepeating),
    ORVEX_BINDING(MonoBehaviour_CancelInvoke),
    ORVEX_BINDING(MonoBehaviour_Internal_CancelInvokeAll),
    ORVEX_BINDING(MonoBehaviour_IsInvoking),
    ORVEX_BINDING(MonoBehaviour_Internal_IsInvokingAll),
};

}  // namespace

ORVEX_BINDING_UNIT(MonoBehaviourBindings, "MonoBehaviour", kNames, kFunctions)
