/*
 * Holds state and array helpers shared by graphics bindings: a script pass record and a
 * screen-read flag, one of each per process, and copies of native buffers into new managed arrays,
 * packed or strided.
 */
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"

#include <cstring>

ScriptPassState& CurrentScriptPass() {
    // Built on the first call and returned by reference, so one caller's write is what the next
    // caller reads.
    static ScriptPassState state;
    return state;
}

MonoArray* CreateScriptingArray(const void* source, int count, size_t elementSize, MonoClass* elementClass) {
    if (source == nullptr || count < 0) {
        count = 0;
    }
    MonoArray* array = NewManagedArray(elementClass, count);
    if (array != nullptr && count > 0) {
        std::memcpy(mono_array_addr_with_size(array, static_cast<int>(elementSize), 0), source,
                    static_cast<size_t>(count) * elementSize);
    }
    return array;
}

MonoArray* CreateScriptingArrayStride(const void* source, int count, size_t elementSize, size_t stride,
                                      MonoClass* elementClass) {
    if (source == nullptr || count < 0) {
        count = 0;
    }
    MonoArray* array = NewManagedArray(elementClass, count);
    if (array == nullptr || count == 0) {
        return array;
    }
    char* target = mono_array_addr_with_size(array, static_cast<int>(elementSize), 0);
    const char* from = static_cast<const char*>(source);
    for (int i = 0; i < count; ++i) {
        std::memcpy(target, from, elementSize);
        target += elementSize;
        // Source and target step separately: with 12-byte elements and a stride of 32, reads start
        // at 0, 32, 64 and writes at 0, 12, 24.
        from += stride;
    }
    return array;
}

void* ScriptingArrayData(MonoArray* array, size_t elementSize) {
    return array != nullptr ? mono_array_addr_with_size(array, static_cast<int>(elementSize), 0) : nullptr;
}

namespace {
bool gScreenReadAllowed = true;
}

bool GetScreenReadAllowed() { return gScreenReadAllowed; }
void SetScreenReadAllowed(bool allowed) { gScreenReadAllowed = allowed; }
