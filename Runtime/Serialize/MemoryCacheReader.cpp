/*
 * Hands out windows that point straight into the caller's array, so locking copies nothing and the
 * count only tracks whether locks and releases balance.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

MemoryCacheReader::~MemoryCacheReader() { Assert(m_LockCount == 0); }

void MemoryCacheReader::DirectRead(void* data, size_t position, size_t size) {
    if (size == 0) {
        return;
    }
    Assert(position <= m_Bytes.size() && size <= m_Bytes.size() - position);
    std::memcpy(data, m_Bytes.data() + position, size);
}

void MemoryCacheReader::AcquireBlock(size_t block, uint8_t** start, uint8_t** end) {
    // Counted before the range test, so an empty window needs its ReleaseBlock too.
    ++m_LockCount;
    size_t offset = block * kBlockSize;
    // An array of 600 bytes gives block 2 a window of 88 bytes and block 3 none.
    if (offset >= m_Bytes.size()) {
        *start = nullptr;
        *end = nullptr;
        return;
    }
    *start = const_cast<uint8_t*>(m_Bytes.data()) + offset;
    *end = *start + std::min(kBlockSize, m_Bytes.size() - offset);
}

void MemoryCacheReader::ReleaseBlock(size_t block) {
    (void)block;
    --m_LockCount;
}
