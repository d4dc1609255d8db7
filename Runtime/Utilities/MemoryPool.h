#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/Sanitizers.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstddef>

// Hands out blocks of one size from chunks taken from the memory manager; released blocks
// go on a free list (last released, first reused). Chunks return only when the whole
// pool is emptied or destroyed. Not locked: one owner thread at a time.
//
// Under AddressSanitizer no block but those handed out is addressable, and a released block
// waits in a quarantine: fresh blocks go out first, then the longest released, so that a
// read through a dangling block is reported for as long as the pool can wait. The pool
// grows exactly when it would without the quarantine.
class MemoryPool {
public:
    // A free block holds the free-list link, so no block is smaller than a pointer.
    static constexpr size_t kMinimumBlockSize = sizeof(void*);

    MemoryPool(const char* name, size_t blockSize, size_t chunkSize, MemoryLabel label = kMemPoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate() { return Allocate(m_BlockSize); }
    // Null for a request larger than the block size, or when no chunk can be had.
    void* Allocate(size_t size);
    // The block must come from this pool; null is ignored.
    void Deallocate(void* block);
    // Frees every chunk: blocks handed out before are no longer valid.
    void DeallocateAll();

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetChunkSize() const { return m_ChunkSize; }
    size_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

#if defined(ORVEX_ADDRESS_SANITIZER)
    // Released blocks go out again at once, last released first, as without the checker.
    void SetQuarantine(bool quarantine) { m_Quarantine = quarantine; }
#endif

private:
    void AddChunk();

    size_t m_BlockSize;
    size_t m_ChunkSize;
    size_t m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeList;
    bool m_AllowGrowing;
    MemoryLabel m_Label;
#if defined(ORVEX_ADDRESS_SANITIZER)
    // Released blocks, oldest first, linked like the free list.
    void* m_QuarantineHead = nullptr;
    void* m_QuarantineTail = nullptr;
    bool m_Quarantine = true;
#endif
};
