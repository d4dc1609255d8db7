/*
 * Lets code written for block sources read bytes already in memory. The array is held by
 * reference, and windows and GetAddressOfMemory point into its storage, so it must not be resized
 * or destroyed while they are in use.
 */
#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// A block source over a byte array the caller keeps alive.
class MemoryCacheReader : public CacheReaderBase {
public:
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& bytes) : m_Bytes(bytes), m_LockCount(0) {}
    ~MemoryCacheReader() override;

    void DirectRead(void* data, size_t position, size_t size) override;
    void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Bytes.size(); }
    // The interface returns writable pointers, hence the cast; the array itself is const here.
    uint8_t* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Bytes.data()); }

    int GetLockCount() const { return m_LockCount; }

    static constexpr size_t kBlockSize = 256;

private:
    const dynamic_array<uint8_t>& m_Bytes;
    int m_LockCount;
};
