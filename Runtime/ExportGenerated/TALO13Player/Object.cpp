/*
 * Implements native calls that scripts make on engine objects and registers them under their
 * managed names. Each function turns the managed wrapper into its native object, does the work on
 * that, and wraps the result again as a managed object, string or array. Two lookups set the error
 * behaviour: the OrRaise form yields a reference and raises when there is no native object, while
 * the plain form yields a pointer that is tested for null. The tables at the end feed
 * ORVEX_BINDING_UNIT, which publishes the set.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace {

// Passes both wrappers on unresolved, so no lookup here can raise for a null or destroyed operand.
MonoBoolean Object_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs) { return CompareBaseObjects(lhs, rhs); }

MonoObject* Object_Internal_CloneSingle(MonoObject* data) {
    return GetScriptingObject(CloneObject(ScriptingObjectToNativeOrRaise<Object>(data)));
}

// Position and rotation arrive as pointers and are dereferenced unchecked, so both must be
// non-null.
MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, Vector3f* position,
                                                            Quaternionf* rotation) {
    Object& source = ScriptingObjectToNativeOrRaise<Object>(data);
    return GetScriptingObject(InstantiateObject(source, *position, *rotation));
}

// By instance id: a wrapper whose object is gone destroys nothing.
void Object_Destroy(MonoObject* object, float delay) {
    InstanceID id = GetInstanceIDFromScriptingWrapper(object);
    // Id 0 means no object and skips the lookup; null then goes on to ScriptingDestroyObject along
    // with the delay.
    ScriptingDestroyObject(id != 0 ? ResolveInstanceIDAs(id, Object::GetClassIDStatic()) : nullptr, delay);
}

void Object_DestroyImmediate(MonoObject* object, MonoBoolean allowDestroyingAssets) {
    (void)allowDestroyingAssets;
    // A wrapper without a native object is skipped silently here, where the name and hideFlags
    // accessors would raise.
    if (Object* native = ScriptingObjectToNative<Object>(object)) {
        DestroyObjectImmediate(native);
    }
}

void Object_DontDestroyOnLoad(MonoObject* target) {
    if (Object* native = ScriptingObjectToNative<Object>(target)) {
        DontDestroyOnLoad(native);
    }
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type) { return FindAllObjectsOfType(type, kFindSceneObjects); }

MonoArray* Object_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type) {
    return FindAllObjectsOfType(type, kFindAssetsToo);
}

MonoString* Object_get_name(MonoObject* self) {
    return NewManagedString(ScriptingObjectToNativeOrRaise<Object>(self).GetName());
}

void Object_set_name(MonoObject* self, MonoString* name) {
    // The temporary string behind c_str() lives until this statement ends, which covers the whole
    // SetName call.
    ScriptingObjectToNativeOrRaise<Object>(self).SetName(ManagedStringToStdString(name).c_str());
}

int Object_get_hideFlags(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Object>(self).GetHideFlags(); }

void Object_set_hideFlags(MonoObject* self, int flags) { ScriptingObjectToNativeOrRaise<Object>(self).SetHideFlags(flags); }

MonoString* Object_ToString(MonoObject* self) {
    Object* object = ScriptingObjectToNative<Object>(self);
    // Tested before anything else, so printing a destroyed object gives the text "null" instead of
    // raising.
    if (object == nullptr) {
        return NewManagedString("null");
    }
    // Scripts share one native class, so the script's own class name is shown: "Door (Opener)",
    // against "Door (OrvexEngine.Camera)" for a built-in type.
    if (object->GetClassID() == MonoBehaviour::GetClassIDStatic()) {
        return FormatManagedString("%s (%s)", object->GetName(),
                                   static_cast<MonoBehaviour*>(object)->GetScriptClassName().c_str());
    }
    return FormatManagedString("%s (OrvexEngine.%s)", object->GetName(), object->GetClassName());
}

// Entry n here belongs to entry n of kFunctions; the closing null marks the end and has no partner
// there.
const char* const kNames[] = {
    "OrvexEngine.Object::CompareBaseObjects",
    "OrvexEngine.Object::Internal_CloneSingle",
    "OrvexEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
    "OrvexEngine.Object::Destroy",
    "OrvexEngine.Object::DestroyObject",
    "OrvexEngine.Object::DestroyImmediate",
    "OrvexEngine.Object::DontDestroyOnLoad",
    "OrvexEngine.Object::FindObjectsOfType",
    "OrvexEngine.Object::FindSceneObjectsOfType",
    "OrvexEngine.Object::FindObjectsOfTypeIncludingAssets",
    "OrvexEngine.Object::get_name",
    "OrvexEngine.Object::set_name",
    "OrvexEngine.Object::get_hideFlags",
    "OrvexEngine.Object::set_hideFlags",
    "OrvexEngine.Object::ToString",
    nullptr,
};

// Object_Destroy and Object_FindObjectsOfType appear twice because two managed names share each;
// dropping a repeat would shift every later pairing.
const void* const kFunctions[] = {
    ORVEX_BINDING(Object_CompareBaseObjects),
    ORVEX_BINDING(Object_Internal_CloneSingle),
    ORVEX_BINDING(Object_INTERNAL_CALL_Internal_InstantiateSingle),
    ORVEX_BINDING(Object_Destroy),
    ORVEX_BINDING(Object_Destroy),
    ORVEX_BINDING(Object_DestroyImmediate),
    ORVEX_BINDING(Object_DontDestroyOnLoad),
    ORVEX_BINDING(Object_FindObjectsOfType),
    ORVEX_BINDING(Object_FindObjectsOfType),
    ORVEX_BINDING(Object_FindObjectsOfTypeIncludingAssets),
    ORVEX_BINDING(Object_get_name),
    ORVEX_BINDING(Object_set_name),
    ORVEX_BINDING(Object_get_hideFlags),
    ORVEX_BINDING(Object_set_hideFlags),
    ORVEX_BINDING(Object_ToString),
};

}  // namespace

ORVEX_BINDING_UNIT(ObjectBindings, "Object", kNames, kFunctions)
