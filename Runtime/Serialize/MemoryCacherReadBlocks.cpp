#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>

void MemoryCacherReadBlocks::AcquireBlock(size_t block, uint8_t** start, uint8_t** end) {
    size_t offset = block * m_BlockSize;
    // The block array ends with the source: nothing past it may be touched.
    if (offset >= m_Length) {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_BlockSize, m_Length - offset);
}
