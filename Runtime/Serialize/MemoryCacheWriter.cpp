/*
 * Grows the caller's byte array as blocks are acquired, then cuts it to the written length on
 * completion.
 */
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

MemoryCacheWriter::~MemoryCacheWriter() { Assert(m_LockCount == 0); }

bool MemoryCacheWriter::CompleteWriting(size_t size) {
    if (!m_Bytes.resize_uninitialized(size)) {
        return false;
    }
    // Shrinking can leave spare capacity, so an owned buffer is replaced by a copy allocated
    // afresh.
    if (m_Bytes.owns_data() && m_Bytes.capacity() != size) {
        dynamic_array<uint8_t> trimmed(m_Bytes.label());
        if (!trimmed.assign(m_Bytes.begin(), m_Bytes.end())) {
            return false;
        }
        m_Bytes.swap(trimmed);
    }
    return true;
}

void MemoryCacheWriter::AcquireBlock(size_t block, uint8_t** start, uint8_t** end) {
    ++m_LockCount;
    // Going back to an earlier block must not shrink the array: with 1024 bytes held, block 1
    // needs 512 and the size stays 1024.
    size_t needed = std::max(m_Bytes.size(), kBlockSize * (block + 1));
    if (!m_Bytes.resize_uninitialized(needed, true)) {
        AbortOnOutOfMemory();
    }
    *start = m_Bytes.data() + kBlockSize * block;
    *end = *start + kBlockSize;
}

void MemoryCacheWriter::ReleaseBlock(size_t block) {
    (void)block;
    --m_LockCount;
}
