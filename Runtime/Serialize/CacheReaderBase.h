#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A byte source seen as equal-sized blocks that are locked into memory one at a time.
class CacheReaderBase {
public:
    virtual ~CacheReaderBase() {}
    // Copies a byte range straight from the source, bypassing the cache.
    virtual void DirectRead(void* data, size_t position, size_t size) = 0;
    // Makes the block resident: its first byte and one past its last valid byte. A block
    // at or past the end of the source yields an empty window.
    virtual void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // Only sources that lie wholly in memory have an address.
    virtual uint8_t* GetAddressOfMemory();
};

// Copies [position, position + size) of the source into data block by block. The range
// must lie inside the source.
void ReadFileCache(CacheReaderBase& source, void* data, size_t position, size_t size);
