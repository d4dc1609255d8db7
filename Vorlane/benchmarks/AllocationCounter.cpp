#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
size_t gAllocations = 0;
}

size_t heapAllocations() { return gAllocations; }

// Every allocation of the program is counted; this file is its own unit so that the
// compiler never pairs these with its built-in new.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
