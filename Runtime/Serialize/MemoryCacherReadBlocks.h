#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"

// A block source over memory blocks that belong to the caller and outlive the reader;
// every block holds the block size except the last.
class MemoryCacherReadBlocks : public CacheReaderBase {
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}

    void DirectRead(void* data, size_t position, size_t size) override { ReadFileCache(*this, data, position, size); }
    void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void ReleaseBlock(size_t block) override { (void)block; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    uint8_t* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};
