#include "Runtime/Allocator/MemLabelBuffer.h"

#include "Runtime/Allocator/MemoryManager.h"

void MemLabelBuffer::Release() {
    if (pointer == nullptr) {
        return;
    }
    FreeMemory(pointer, label);
    // Emptied, so that a second release cannot free the block again.
    pointer = nullptr;
}
