#pragma once

#include "Runtime/Mono/MonoUtility.h"

// The entry of every binding the managed runtime calls. A managed exception raised inside
// the binding travels as a native exception up to here, so every destructor of the binding
// has run before the runtime takes over and unwinds into managed code.
template <auto Function>
struct InternalCallEntry;

template <class Result, class... Arguments, Result (*Function)(Arguments...)>
struct InternalCallEntry<Function> {
    static Result Call(Arguments... arguments) {
        MonoException* raised = nullptr;
        try {
            return Function(arguments...);
        } catch (const ManagedExceptionRaise& raise) {
            raised = raise.exception;
        }
        RaisePendingException(raised);
    }

private:
    [[noreturn]] static void RaisePendingException(MonoException* exception) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        mono_raise_exception(exception);
#pragma GCC diagnostic pop
        __builtin_unreachable();
    }
};

// Registers `Function` under its managed name ("Namespace.Class::Method").
template <auto Function>
void RegisterInternalCall(const char* managedName) {
    mono_add_internal_call(managedName, reinterpret_cast<const void*>(&InternalCallEntry<Function>::Call));
}

// Every scripting binding of the player; the runtime start-up calls it last.
void RegisterAllInternalCalls();

// A module's bindings, registered with the rest, or at once when the runtime already runs.
// Modules above the scripting layer add theirs during class initialisation.
void AddInternalCallRegistration(void (*registration)());
