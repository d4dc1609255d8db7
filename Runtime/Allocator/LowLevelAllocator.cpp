/*
 * Serves blocks from the C library heap with the requested size stored in front of each, so that
 * the size can be read back from the address alone. Malloc and Calloc reject sizes that would
 * overflow, then share Finish to write and poison the prefix. Free and BlockSize step back over
 * that prefix, so they accept only addresses these two returned.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"

#include "Runtime/Allocator/Sanitizers.h"

#include <cstdint>
#include <cstdlib>

namespace {

void* Finish(void* block, size_t size) {
    if (!block) {
        return nullptr;
    }
    // The size has to be stored before the prefix is poisoned.
    StoreUnchecked(static_cast<size_t*>(block), size);
    // The prefix is no caller's: a write there is reported at once.
    PoisonMemory(block, LowLevelAllocator::kPrefixSize);
    return static_cast<char*>(block) + LowLevelAllocator::kPrefixSize;
}

bool TooLarge(size_t size) { return size > SIZE_MAX - LowLevelAllocator::kPrefixSize; }

}  // namespace

void* LowLevelAllocator::Malloc(size_t size) {
    if (TooLarge(size)) {
        return nullptr;
    }
    return Finish(std::malloc(size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* pointer) {
    if (pointer) {
        std::free(static_cast<char*>(pointer) - kPrefixSize);
    }
}

void* LowLevelAllocator::Calloc(size_t count, size_t size) {
    // Dividing detects an overflowing product without computing it; a zero size is let through
    // first, as it cannot be a divisor.
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    size_t total = count * size;
    if (TooLarge(total)) {
        return nullptr;
    }
    return Finish(std::calloc(1, total + kPrefixSize), total);
}

size_t LowLevelAllocator::BlockSize(const void* pointer) {
    return LoadUnchecked(reinterpret_cast<const size_t*>(static_cast<const char*>(pointer) - kPrefixSize));
}
