#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

#include "Runtime/BaseClasses/PPtr.h"

Object* ScriptingObjectToNativeOfClass(MonoObject* wrapper, int classID) {
    if (wrapper == nullptr) {
        return nullptr;
    }
    Object* object = WrapperCachedPointer(wrapper);
    if (object == nullptr) {
        InstanceID id = GetInstanceIDFromScriptingWrapper(wrapper);
        if (id == 0) {
            return nullptr;
        }
        object = ResolveInstanceIDAs(id, Object::GetClassIDStatic());
    }
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}

void* ScriptingWrapperPointer(MonoObject* wrapper) {
    return wrapper != nullptr ? *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject))
                              : nullptr;
}

void* ScriptingWrapperPointerOrRaise(MonoObject* wrapper) {
    void* pointer = ScriptingWrapperPointer(wrapper);
    if (pointer == nullptr) {
        RaiseNullExceptionObject(wrapper);
    }
    return pointer;
}

void RaiseIfNullArgument(const void* argument) {
    if (argument == nullptr) {
        RaiseNullException("(null)");
    }
}
