/*
 * Spreads a run of bytes over fixed-size blocks reached through a pointer array. Reserve must come
 * first, because Write refuses whatever lies beyond the array.
 */
#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <new>

FileStreamBlocks::~FileStreamBlocks() {
    for (uint8_t* block : m_Blocks) delete[] block;
}

bool FileStreamBlocks::Reserve(size_t expectedSize) {
    if (expectedSize > kMaximumSize) {
        ConsolePrintf("Could not allocate decompress buffer blocks array (size %zu)\n", expectedSize);
        return false;
    }
    // 250,000 bytes give 250000 / 102400 + 1 = 3 null pointers.
    m_Blocks.assign(expectedSize / kBlockSize + 1, nullptr);
    return true;
}

bool FileStreamBlocks::Write(size_t position, const uint8_t* bytes, size_t size) {
    // The size is compared with the room left, because position + size could overflow.
    if (position > m_Blocks.size() * kBlockSize || size > m_Blocks.size() * kBlockSize - position) {
        return false;
    }
    while (size > 0) {
        const size_t index = position / kBlockSize;
        const size_t offset = position % kBlockSize;
        if (m_Blocks[index] == nullptr) {
            m_Blocks[index] = new (std::nothrow) uint8_t[kBlockSize];
            if (m_Blocks[index] == nullptr) {
                ConsolePrintf("Could not allocate small decompress buffer block (size %zu)\n", kBlockSize);
                return false;
            }
        }
        // 5,000 bytes written at position 100,000 put 2,400 into block 0 and 2,600 into block 1.
        const size_t piece = std::min(size, kBlockSize - offset);
        std::memcpy(m_Blocks[index] + offset, bytes, piece);
        bytes += piece;
        position += piece;
        size -= piece;
    }
    return true;
}
