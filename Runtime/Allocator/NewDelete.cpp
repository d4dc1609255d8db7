// The player's global operator new and delete: every object allocation goes through the
// memory manager under the label NewDelete. All forms live in this one unit, so that a
// program linking the runtime replaces them together or not at all.
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

// Serves the throwing forms that take an alignment; those without one go through
// AllocateForNewOrAbort instead.
void* AllocateOrAbort(size_t size, int alignment, const char* file) {
    // AllocateMemory answers size 0 with null, which the test below would take for exhaustion and
    // stop the process. A request for 0 bytes therefore becomes one for 4 and gets a real block.
    void* pointer = AllocateMemory(size == 0 ? 4 : size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
    // Code using the throwing forms never checks for null.
    if (!pointer) {
        AbortOnOutOfMemory();
    }
    return pointer;
}

// Never less than kNewAlignment: a request for 8 gives 16, one for 64 stays 64.
int AlignmentOf(std::align_val_t alignment) {
    return static_cast<int>(std::max<size_t>(static_cast<size_t>(alignment), kNewAlignment));
}

// Every delete form ends here with the pointer alone, so an array, sized or aligned delete takes
// the same path as the plain one.
void Release(void* pointer) { FreeForDelete(pointer); }

}  // namespace

// The text travels in the file argument, so an out-of-memory report names the operator in place of
// a source file.
void* operator new(size_t size) { return AllocateForNewOrAbort(size, "Overloaded New"); }
void* operator new[](size_t size) { return AllocateForNewOrAbort(size, "Overloaded New[]"); }

void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateForNew(size, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateForNew(size, "Overloaded New[]"); }

void* operator new(size_t size, std::align_val_t alignment) {
    return AllocateOrAbort(size, AlignmentOf(alignment), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocateOrAbort(size, AlignmentOf(alignment), "Overloaded New[]");
}
// Null goes back to the caller here instead of stopping the process. The options leave bit 0
// clear, so the failure is still reported first.
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateMemory(size, AlignmentOf(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateMemory(size, AlignmentOf(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0);
}

void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
// A nothrow new expression calls this form when the object's constructor throws.
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
// The size is ignored; the block's own header records it.
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { Release(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Release(pointer); }
