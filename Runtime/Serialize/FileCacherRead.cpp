/*
 * Serves a file's blocks from a map of heap buffers, loading a block when it is locked but absent
 * and keeping it after release for later locks. AcquireBlock and ReleaseBlock maintain a lock
 * count per block, and FreeSingleCache picks its victim among those with count zero. The budget is
 * soft: when all cached blocks are locked the map grows past it, and later releases shrink it
 * again. DirectRead goes to the file without touching the cache.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

namespace {
const int kCacheBlockAlignment = 16;
}

FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, int blockBudget)
    : m_BlockSize(blockSize), m_BlockBudget(blockBudget), m_FileLength(0), m_UseCounter(0),
      m_Path(MakeAbsolutePath(path)) {
    Assert(blockSize > 0);
    // The :: reaches the free function, which the member of the same name would otherwise hide.
    int64_t length = ::GetFileLength(m_Path);
    m_FileLength = length > 0 ? static_cast<size_t>(length) : 0;
    if (!m_File.Open(m_Path, kReadPermission, kSilentReturnOnOpenFail)) {
        // With length 0 every block has an empty window, so AcquireBlock never reads from the
        // unopened file.
        m_FileLength = 0;
        ErrorString("Could not open file " + m_Path + " for read");
    }
}

FileCacherRead::~FileCacherRead() {
    for (auto& entry : m_Blocks) {
        FreeMemory(entry.second.data, kMemFile);
    }
}

size_t FileCacherRead::ValidBytesOf(size_t block) const {
    size_t offset = block * m_BlockSize;
    // A 1000-byte file in 256-byte blocks has 232 valid bytes in block 3 and none in block 4.
    return offset >= m_FileLength ? 0 : std::min(m_BlockSize, m_FileLength - offset);
}

FileCacherRead::CacheBlock FileCacherRead::AllocateCacheBlock() {
    CacheBlock cache;
    cache.data = static_cast<uint8_t*>(
        AllocateMemory(m_BlockSize, kCacheBlockAlignment, kMemFile, 0, __FILE__, __LINE__));
    if (cache.data == nullptr) {
        AbortOnOutOfMemory();
    }
    cache.lockCount = 0;
    cache.lastUse = 0;
    return cache;
}

void FileCacherRead::ReadCacheBlock(size_t block, CacheBlock& cache) {
    size_t count = ValidBytesOf(block);
    if (count >= 1) {
        m_File.Read(static_cast<int64_t>(block * m_BlockSize), cache.data, count);
    }
}

void FileCacherRead::AcquireBlock(size_t block, uint8_t** start, uint8_t** end) {
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end()) {
        // Room is made before the new block enters the map; evicting after the insertion could
        // pick the new block, whose lock count and lastUse are still 0.
        if (static_cast<int>(m_Blocks.size()) >= m_BlockBudget) {
            FreeSingleCache();
        }
        CacheBlock cache = AllocateCacheBlock();
        ReadCacheBlock(block, cache);
        found = m_Blocks.emplace(block, cache).first;
    }
    ++m_UseCounter;
    found->second.lastUse = m_UseCounter;
    ++found->second.lockCount;
    *start = found->second.data;
    *end = *start + ValidBytesOf(block);
}

void FileCacherRead::ReleaseBlock(size_t block) {
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end()) {
        AssertString("Releasing a block that is not cached");
        return;
    }
    --found->second.lockCount;
    // With a budget of 2 and blocks 0, 1 and 2 locked, releasing 0 frees block 0, the only
    // unlocked one.
    if (found->second.lockCount == 0 && static_cast<int>(m_Blocks.size()) > m_BlockBudget) {
        FreeSingleCache();
    }
}

bool FileCacherRead::FreeSingleCache() {
    auto victim = m_Blocks.end();
    for (auto entry = m_Blocks.begin(); entry != m_Blocks.end(); ++entry) {
        if (entry->second.lockCount != 0) {
            continue;
        }
        if (victim == m_Blocks.end() || entry->second.lastUse < victim->second.lastUse) {
            victim = entry;
        }
    }
    if (victim == m_Blocks.end()) {
        return false;
    }
    FreeMemory(victim->second.data, kMemFile);
    m_Blocks.erase(victim);
    return true;
}

void FileCacherRead::DirectRead(void* data, size_t position, size_t size) {
    if (position > m_FileLength || m_FileLength - position < size) {
        ORVEX_REPORT("m_FileSize - position < size", kOutOfMemory);
    }
    m_File.Read(static_cast<int64_t>(position), data, size);
}
