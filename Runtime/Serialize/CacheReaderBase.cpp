/*
 * Supplies the default address query, which logs an error and returns null, and a block-wise copy
 * that works on a source through its lock interface.
 */
#include "Runtime/Serialize/CacheReaderBase.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

uint8_t* CacheReaderBase::GetAddressOfMemory() {
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadFileCache(CacheReaderBase& source, void* data, size_t position, size_t size) {
    if (size == 0) {
        return;
    }
    size_t blockSize = source.GetCacheSize();
    size_t end = position + size;
    // The last block touched is the one holding byte end - 1, which cannot wrap because size is
    // not 0 here. With 256-byte blocks, 10 bytes at 250 take 6 from block 0 and 4 from block 1.
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block) {
        uint8_t* start = nullptr;
        uint8_t* stop = nullptr;
        source.AcquireBlock(block, &start, &stop);
        size_t blockStart = block * blockSize;
        size_t from = std::max(position, blockStart);
        size_t to = std::min(end, blockStart + static_cast<size_t>(stop - start));
        if (from < to) {
            std::memcpy(static_cast<uint8_t*>(data) + (from - position), start + (from - blockStart), to - from);
        }
        source.ReleaseBlock(block);
    }
}
