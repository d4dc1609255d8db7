/*
 * Gives block access to a file on disk while keeping few buffers in memory. Each map entry owns
 * one buffer, whose lock count pins it and whose lastUse stamp orders eviction. A window from
 * AcquireBlock stays valid until the matching ReleaseBlock, after which the buffer may be freed.
 */
#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/File.h"

#include <map>

// A disk file read through a few cached blocks, evicted least recently locked first;
// locked blocks are never evicted.
class FileCacherRead : public CacheReaderBase {
public:
    FileCacherRead(const std::string& path, size_t blockSize, int blockBudget);
    ~FileCacherRead() override;
    // A copy would free the same raw buffers a second time.
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* data, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileLength; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CacheBlock {
        uint8_t* data;
        int lockCount;
        uint32_t lastUse;
    };

    bool FreeSingleCache();
    CacheBlock AllocateCacheBlock();
    void ReadCacheBlock(size_t block, CacheBlock& cache);
    size_t ValidBytesOf(size_t block) const;

    std::map<size_t, CacheBlock> m_Blocks;
    size_t m_BlockSize;
    // Compared with the number of cached blocks, locked ones included; not a hard limit.
    int m_BlockBudget;
    size_t m_FileLength;
    uint32_t m_UseCounter;
    std::string m_Path;
    File m_File;
};
