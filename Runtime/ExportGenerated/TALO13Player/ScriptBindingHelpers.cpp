/*
 * Translates between managed wrappers and native pointers. Some wrappers resolve through a cached
 * pointer or instance ID; others hold a bare pointer right after the object header, which the
 * async operation helpers write and ScriptingWrapperPointer reads.
 */
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/AsyncOperation.h"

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
        // Resolved as a plain Object because the class test below covers both this path and the
        // cached pointer.
        object = ResolveInstanceIDAs(id, Object::GetClassIDStatic());
    }
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}

void* ScriptingWrapperPointer(MonoObject* wrapper) {
    // The offset assumes that the pointer is the first field of the managed class.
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

MonoObject* GetPointerWrapper(void* object, MonoClass* klass) {
    if (object == nullptr || klass == nullptr) {
        return nullptr;
    }
    return GetOrCreateManagedPeer(static_cast<uint32_t*>(object), klass);
}

void RaiseIfNullArgument(const void* argument) {
    if (argument == nullptr) {
        RaiseNullException("(null)");
    }
}

MonoObject* NewScriptingAsyncOperation(AsyncOperation* operation) {
    return NewScriptingAsyncOperationOfClass(operation, GetScriptingManager().GetCommonClasses().asyncOperation);
}

MonoObject* NewScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass) {
    MonoObject* wrapper = operation != nullptr ? NewManagedObject(klass) : nullptr;
    if (wrapper == nullptr) {
        // The caller's reference passes to this function: it is released if no wrapper could be
        // made, otherwise the wrapper keeps it.
        if (operation != nullptr) {
            operation->Release();
        }
        return nullptr;
    }
    *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + sizeof(MonoObject)) = operation;
    return wrapper;
}
