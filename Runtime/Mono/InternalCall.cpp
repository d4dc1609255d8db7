/*
 * Binds the coroutine methods of the managed MonoBehaviour and Coroutine classes to native code
 * and runs the registrations that other modules add. Each behaviour binding first turns the
 * managed `self` into its native object and then forwards to it. Registrations collect in one
 * list, which runs after the bindings here are in place; a flag makes later ones run at once.
 */
#include "Runtime/Mono/InternalCall.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"

#include <algorithm>
#include <vector>

namespace {

MonoBehaviour& BehaviourOf(MonoObject* self) {
    // The lookup goes through the instance ID held by the wrapper, so a wrapper without a matching
    // native object ends in the raise. The dereference below relies on that raise not returning.
    Object* object = self != nullptr ? ResolveInstanceIDAs(GetInstanceIDFromScriptingWrapper(self),
                                                           MonoBehaviour::GetClassIDStatic())
                                     : nullptr;
    if (object == nullptr) {
        RaiseNullExceptionObject(self);
    }
    return *static_cast<MonoBehaviour*>(object);
}

MonoObject* StartCoroutineAuto(MonoObject* self, MonoObject* routine) {
    MonoBehaviour& behaviour = BehaviourOf(self);
    if (routine == nullptr) {
        RaiseNullException("routine is null");
    }
    return behaviour.StartCoroutineAuto(routine);
}

MonoObject* StartCoroutineByName(MonoObject* self, MonoString* name, MonoObject* argument) {
    MonoBehaviour& behaviour = BehaviourOf(self);
    return behaviour.StartCoroutineByName(ConvertManagedString(name).c_str(), argument);
}

void StopCoroutineByName(MonoObject* self, MonoString* name) {
    BehaviourOf(self).StopCoroutine(ConvertManagedString(name).c_str());
}

void StopAllCoroutines(MonoObject* self) { BehaviourOf(self).StopAllCoroutines(); }

// Runs from the wrapper's finalizer, on the collector's thread.
void ReleaseCoroutine(MonoObject* self) {
    // The pointer sits right behind the object header, where WrapCoroutine stored it.
    Coroutine** slot = reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
    Coroutine* coroutine = *slot;
    *slot = nullptr;
    Coroutine::Release(coroutine);
}

typedef void (*InternalCallRegistration)();

std::vector<InternalCallRegistration>& ModuleRegistrations() {
    // A function-local static is built on first use, so registrations made during static
    // initialisation find a live list.
    static std::vector<InternalCallRegistration> registrations;
    return registrations;
}

bool gInternalCallsRegistered = false;

}  // namespace

void AddInternalCallRegistration(void (*registration)()) {
    std::vector<InternalCallRegistration>& registrations = ModuleRegistrations();
    if (std::find(registrations.begin(), registrations.end(), registration) != registrations.end()) {
        return;
    }
    registrations.push_back(registration);
    // The start-up loop has already gone through the list by then and would not reach this entry.
    if (gInternalCallsRegistered) {
        registration();
    }
}

void RegisterAllInternalCalls() {
    RegisterInternalCall<&StartCoroutineAuto>("OrvexEngine.MonoBehaviour::StartCoroutine_Auto");
    RegisterInternalCall<&StartCoroutineByName>("OrvexEngine.MonoBehaviour::StartCoroutine");
    RegisterInternalCall<&StopCoroutineByName>("OrvexEngine.MonoBehaviour::StopCoroutine");
    RegisterInternalCall<&StopAllCoroutines>("OrvexEngine.MonoBehaviour::StopAllCoroutines");
    RegisterInternalCall<&ReleaseCoroutine>("OrvexEngine.Coroutine::ReleaseCoroutine");
    gInternalCallsRegistered = true;
    for (InternalCallRegistration registration : ModuleRegistrations()) {
        registration();
    }
}
