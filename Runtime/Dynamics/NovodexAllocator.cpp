#include "Runtime/Dynamics/NovodexAllocator.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace {
const int kPhysicsAlignment = 16;
}

// The kit's file and line name its own sources, which mean nothing to the engine's tracking.
void* NovodexAllocator::mallocDEBUG(size_t size, const char*, int) { return malloc(size); }
void* NovodexAllocator::mallocDEBUG(size_t size, const char*, int, const char*, int) { return malloc(size); }
void* NovodexAllocator::malloc(size_t size, int) { return malloc(size); }

void* NovodexAllocator::malloc(size_t size) {
    return AllocateMemory(size, kPhysicsAlignment, kMemPhysics, 0, __FILE__, __LINE__);
}

void* NovodexAllocator::realloc(void* memory, size_t size) {
    return ReallocateMemory(memory, size, kPhysicsAlignment, kMemPhysics, 0, __FILE__, __LINE__);
}

void NovodexAllocator::free(void* memory) { FreeMemory(memory, kMemPhysics); }
