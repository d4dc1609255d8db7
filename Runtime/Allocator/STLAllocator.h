#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <cstddef>
#include <cstdint>

// The allocator the engine gives its standard containers and strings: every allocation
// carries the label. Standard containers never check for null, so exhaustion stops the
// process after the report.
template <class T, MemoryLabel label = kMemSTL, int alignment = 16>
class stl_allocator {
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef std::ptrdiff_t difference_type;

    template <class Other>
    struct rebind {
        typedef stl_allocator<Other, label, alignment> other;
    };

    stl_allocator() noexcept {}
    template <class Other>
    stl_allocator(const stl_allocator<Other, label, alignment>&) noexcept {}

    T* allocate(size_t count) {
        if (count == 0) {
            return nullptr;
        }
        size_t bytes = count > SIZE_MAX / sizeof(T) ? SIZE_MAX : count * sizeof(T);
        void* pointer = AllocateMemory(bytes, alignment, label, kAllocateOptionNone, __FILE__, __LINE__);
        if (!pointer) {
            AbortOnOutOfMemory();
        }
        return static_cast<T*>(pointer);
    }
    void deallocate(T* pointer, size_t) noexcept { FreeMemory(pointer, label); }

    template <class Other>
    bool operator==(const stl_allocator<Other, label, alignment>&) const noexcept {
        return true;
    }
    template <class Other>
    bool operator!=(const stl_allocator<Other, label, alignment>&) const noexcept {
        return false;
    }
};
