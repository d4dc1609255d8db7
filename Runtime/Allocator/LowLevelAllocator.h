#pragma once

#include <cstddef>

// The thin layer over the C library heap under every allocator. Each block carries a
// 16-byte prefix holding its size; the returned address lies 16 bytes in.
class LowLevelAllocator {
public:
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    static void Free(void* pointer);
    // As Malloc, with the whole block zeroed.
    static void* Calloc(size_t count, size_t size);
    static size_t BlockSize(const void* pointer);
};
