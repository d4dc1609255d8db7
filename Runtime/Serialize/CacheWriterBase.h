#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A byte destination seen as equal-sized blocks that are made writable one at a time.
class CacheWriterBase {
public:
    virtual ~CacheWriterBase() {}
    // Called once when writing ends, with the final size.
    virtual bool CompleteWriting(size_t size) {
        (void)size;
        return true;
    }
    // No destination of the player writes around its blocks.
    virtual bool DirectWrite(const void* data, size_t position, size_t size) {
        (void)data;
        (void)position;
        (void)size;
        return false;
    }
    // Makes the block writable, growing the destination as needed.
    virtual void AcquireBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual uint8_t* GetAddressOfMemory();
};
