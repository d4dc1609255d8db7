#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"

#include <string>

class AsyncOperation;

// The engine object of the class (or a derived one) behind a wrapper, or null. The cached
// pointer spares the map lookup but gets the same class test as a resolved object, so a
// wrapper of another class never passes as this one.
Object* ScriptingObjectToNativeOfClass(MonoObject* wrapper, int classID);

template <class T>
T* ScriptingObjectToNative(MonoObject* wrapper) {
    return static_cast<T*>(ScriptingObjectToNativeOfClass(wrapper, T::GetClassIDStatic()));
}

// A null, destroyed or never attached object raises NullReferenceException without message.
template <class T>
T& ScriptingObjectToNativeOrRaise(MonoObject* wrapper) {
    T* object = ScriptingObjectToNative<T>(wrapper);
    if (object == nullptr) {
        RaiseNullExceptionObject(wrapper);
    }
    return *object;
}

// The native object held in the first field of a managed class that wraps one.
void* ScriptingWrapperPointer(MonoObject* wrapper);
void* ScriptingWrapperPointerOrRaise(MonoObject* wrapper);
// The one wrapper of a native object whose first field is the handle of it: the live one,
// else a new object of the class pointing at the object; null for a null object.
MonoObject* GetPointerWrapper(void* object, MonoClass* klass);

// A new managed AsyncOperation that holds the caller's reference to the operation and lets
// go of it when collected.
MonoObject* NewScriptingAsyncOperation(AsyncOperation* operation);
// The same with a managed class derived from AsyncOperation.
MonoObject* NewScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass);

// A required managed argument that is no engine object (a type, a routine).
void RaiseIfNullArgument(const void* argument);

inline std::string ManagedStringToStdString(MonoString* text) { return ConvertManagedString(text); }

inline bool ManagedBool(MonoBoolean value) { return value != 0; }
