#include "Runtime/Navigation/NavAllocator.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace {

// The memory manager reports a failed allocation and stops, so the defaults never hand
// back null.
void* DefaultNavAllocate(size_t size, NavAllocHint) {
    return AllocateMemory(size, 4, kMemNavigation, 0, __FILE__, __LINE__);
}

void DefaultNavFree(void* pointer) { FreeMemory(pointer, kMemNavigation); }

NavAllocateFunction g_Allocate = DefaultNavAllocate;
NavFreeFunction g_Free = DefaultNavFree;

}  // namespace

void SetNavAllocator(NavAllocateFunction allocate, NavFreeFunction free) {
    g_Allocate = allocate ? allocate : DefaultNavAllocate;
    g_Free = free ? free : DefaultNavFree;
}

void* NavAllocate(size_t size, NavAllocHint hint) { return g_Allocate(size, hint); }

void NavFree(void* pointer) {
    if (pointer) g_Free(pointer);
}
