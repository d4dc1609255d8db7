/*
 * Creates two pinned managed float arrays up front and lends them out by rewriting their length,
 * so a loan within the capacity allocates nothing. Loans from the same array share one storage: a
 * second request also changes the length seen through the pointer of the first.
 */
#include "Runtime/Audio/ScriptSampleBuffers.h"

#include "Runtime/Mono/MonoUtility.h"

namespace {

MonoArray* NewPinnedFloatArray(int capacity, uint32_t& handle) {
    // The handle stays as the caller set it here; the null array is what later tells
    // ReleasePinnedArray to leave it alone.
    if (mono_domain_get() == nullptr || capacity <= 0) {
        return nullptr;
    }
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), static_cast<uintptr_t>(capacity));
    handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
    return array;
}

void ReleasePinnedArray(MonoArray* array, uint32_t handle, int capacity) {
    if (array == nullptr) {
        return;
    }
    // The full length goes back while the handle still holds the array, since the collector may
    // reclaim it once the handle is freed.
    SetManagedArrayLength(array, capacity);
    mono_gchandle_free(handle);
}

MonoArray* ShowLength(MonoArray* array, int capacity, int length) {
    if (array == nullptr || length < 0 || length > capacity) {
        return nullptr;
    }
    SetManagedArrayLength(array, length);
    return array;
}

}  // namespace

ScriptSampleBuffers::ScriptSampleBuffers(int readerCapacity, int filterCapacity)
    : m_ReaderCapacity(readerCapacity), m_FilterCapacity(filterCapacity) {
    m_ReaderArray = NewPinnedFloatArray(readerCapacity, m_ReaderHandle);
    m_FilterArray = NewPinnedFloatArray(filterCapacity, m_FilterHandle);
}

ScriptSampleBuffers::~ScriptSampleBuffers() {
    ReleasePinnedArray(m_ReaderArray, m_ReaderHandle, m_ReaderCapacity);
    ReleasePinnedArray(m_FilterArray, m_FilterHandle, m_FilterCapacity);
}

MonoArray* ScriptSampleBuffers::GetReaderBuffer(int length) { return ShowLength(m_ReaderArray, m_ReaderCapacity, length); }

MonoArray* ScriptSampleBuffers::GetFilterBuffer(int length) { return ShowLength(m_FilterArray, m_FilterCapacity, length); }
