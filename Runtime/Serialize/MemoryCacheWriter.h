/*
 * Hands out 256-byte windows into one contiguous array held by reference, and counts the acquires
 * not yet released.
 */
#pragma once

#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// A block sink that grows a byte array the caller keeps alive.
class MemoryCacheWriter : public CacheWriterBase {
public:
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes), m_LockCount(0) {}
    ~MemoryCacheWriter() override;

    bool CompleteWriting(size_t size) override;
    // Growth may move the array, so acquiring a higher block can invalidate the pointers handed
    // out for earlier ones.
    void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Bytes.size(); }

    static constexpr size_t kBlockSize = 256;

private:
    dynamic_array<uint8_t>& m_Bytes;
    int m_LockCount;
};
