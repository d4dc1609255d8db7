#pragma once

#include "Runtime/Allocator/MemoryLabels.h"

// A block of memory with the label it was allocated under, so that it goes back the same way.
struct MemLabelBuffer {
    void* pointer = nullptr;
    MemoryLabel label = kMemDefault;

    MemLabelBuffer() {}
    MemLabelBuffer(void* memory, MemoryLabel memoryLabel) : pointer(memory), label(memoryLabel) {}

    // Frees the block under its label when there is one; the buffer is empty afterwards.
    void Release();
};
