/*
 * Collects a stream of unknown length in fixed-size blocks that the writer owns and frees on
 * destruction. AcquireBlock grows the storage and counts a lock, ReleaseBlock only lowers the
 * count, and CompleteWriting records the length and trims the surplus. Blocks therefore stay
 * readable through GetBlocks after their release.
 */
#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/CacheWriterBase.h"

#include <vector>

// A growable in-memory destination of 256-byte blocks, reused by one cloning operation for
// every object it copies.
class BlockMemoryCacheWriter : public CacheWriterBase {
public:
    static constexpr size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;

    bool CompleteWriting(size_t size) override;
    void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    // Zero until the first CompleteWriting; it does not follow writes in progress.
    size_t GetFileLength() const override { return m_Size; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlocks(size_t count);

    size_t m_Size;
    int m_LockCount;
    MemoryLabel m_Label;
    std::vector<uint8_t*, stl_allocator<uint8_t*, kMemFile> > m_Blocks;
};
