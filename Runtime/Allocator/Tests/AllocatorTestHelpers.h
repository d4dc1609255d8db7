#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cstdint>
#include <string>
#include <thread>

namespace AllocatorTest {

// More than any allocator hands out: the request fails without touching the heap.
constexpr size_t kImpossibleSize = SIZE_MAX / 2;

// Gives the calling thread a stack allocator for the scope.
class ScopedThreadAllocator {
public:
    explicit ScopedThreadAllocator(size_t size) { GetMemoryManager().ThreadInitialize(size); }
    ~ScopedThreadAllocator() { GetMemoryManager().ReleaseThreadAllocator(); }
};

// Runs a function on a thread that has never had a stack allocator.
template <class Function>
void RunOnFreshThread(Function function) {
    std::thread thread(function);
    thread.join();
}

inline bool IsMultipleOf(const void* pointer, size_t alignment) {
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

inline std::string AllocatorNameForLabel(MemoryLabel label) { return GetMemoryManager().AllocatorForLabel(label)->Name(); }

inline std::string OwnerName(const void* pointer) {
    BaseAllocator* owner = GetMemoryManager().FindOwningAllocator(pointer);
    return owner ? owner->Name() : "none";
}

inline BaseAllocator* ManagerAllocatorNamed(const std::string& name) {
    MemoryManager& manager = GetMemoryManager();
    for (int index = 0; index < manager.AllocatorCount(); ++index) {
        if (name == manager.GetAllocator(index)->Name()) {
            return manager.GetAllocator(index);
        }
    }
    return nullptr;
}

// The low-level heap with failures on demand and a record of the last request.
struct FlakyLowLevel {
    static inline bool failMalloc = false;
    static inline bool failCalloc = false;
    static inline size_t lastMallocSize = 0;
    static inline int liveBlocks = 0;

    static void* Malloc(size_t size) {
        lastMallocSize = size;
        return failMalloc ? nullptr : Count(LowLevelAllocator::Malloc(size));
    }
    static void* Calloc(size_t count, size_t size) {
        return failCalloc ? nullptr : Count(LowLevelAllocator::Calloc(count, size));
    }
    static void Free(void* pointer) {
        if (pointer) {
            --liveBlocks;
        }
        LowLevelAllocator::Free(pointer);
    }
    static void Reset() {
        failMalloc = false;
        failCalloc = false;
        lastMallocSize = 0;
    }

private:
    static void* Count(void* pointer) {
        if (pointer) {
            ++liveBlocks;
        }
        return pointer;
    }
};

}  // namespace AllocatorTest
