#pragma once

#include "Runtime/Mono/MonoUtility.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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
    static constexpr size_t kDeadStackBytes = 32 * 1024;
    [[noreturn]] static void RaisePendingException(MonoException* exception) {
#if defined(__SANITIZE_ADDRESS__)
        // The binding's frames below this one were left by a native throw, and their clean-ups
        // marked scopes as ended again; the runtime copies that dead stack when it next
        // leaves managed code and must not read those marks as faults.
        char* frame = static_cast<char*>(__builtin_frame_address(0));
        __asan_unpoison_memory_region(frame - kDeadStackBytes, kDeadStackBytes);
#endif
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
