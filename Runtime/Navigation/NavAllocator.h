#pragma once

#include <cstddef>

// Every block of the navigation library comes from these two hooks. The defaults serve
// memory label 48 ("Navigation") of the memory manager.
enum NavAllocHint {
    kNavAllocPermanent = 0,
    kNavAllocTemporary = 1,
};

typedef void* (*NavAllocateFunction)(size_t size, NavAllocHint hint);
typedef void (*NavFreeFunction)(void* pointer);

// A null hook restores that default.
void SetNavAllocator(NavAllocateFunction allocate, NavFreeFunction free);
void* NavAllocate(size_t size, NavAllocHint hint);
void NavFree(void* pointer);
