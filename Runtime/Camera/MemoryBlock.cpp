/*
 * Keeps the records in one aligned heap allocation that is replaced by a larger one when an append
 * doesn't fit, after which earlier pointers into it are invalid.
 */
#include "Runtime/Camera/MemoryBlock.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <cstring>

MemoryBlock::~MemoryBlock() { std::free(m_Data); }

size_t MemoryBlock::Grow(size_t bytes) {
    const size_t offset = m_Size;
    const size_t needed = m_Size + bytes;
    if (needed > m_Capacity) {
        // With capacity 100 and size 90, 20 more bytes need 110 and get 200; a first append of 10
        // gets 20.
        size_t capacity = 2 * m_Capacity;
        if (needed > capacity) capacity = 2 * needed;
        void* data = nullptr;
        if (posix_memalign(&data, 16, capacity) != 0 || data == nullptr) {
            // Out of memory: the records cannot be written anywhere.
            ErrorString("The render loop's memory block could not grow");
            std::abort();
        }
        if (m_Size > 0) std::memcpy(data, m_Data, m_Size);
        std::free(m_Data);
        m_Data = static_cast<uint8_t*>(data);
        m_Capacity = capacity;
    }
    m_Size = needed;
    return offset;
}

void MemoryBlock::Rewind(size_t size) {
    Assert(size <= m_Size);
    m_Size = size;
}
