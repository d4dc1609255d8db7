#include "Runtime/Utilities/MemoryPool.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>

namespace {

// Blocks sit at multiples of the block size, which need not keep a pointer aligned. A block
// on a list is no caller's, so its link is read past the address checker.
void* NextOf(void* block) { return LoadUnalignedUnchecked<void*>(block); }

void SetNext(void* block, void* next) { StoreUnalignedUnchecked(block, next); }

}  // namespace

MemoryPool::MemoryPool(const char*, size_t blockSize, size_t chunkSize, MemoryLabel label)
    : m_BlockSize(blockSize < kMinimumBlockSize ? kMinimumBlockSize : blockSize),
      m_ChunkSize(chunkSize),
      m_BlocksPerChunk(0),
      m_Chunks(label),
      m_FreeList(nullptr),
      m_AllowGrowing(true),
      m_Label(label) {
    // A chunk that holds no block would be taken again on every request.
    if (m_ChunkSize < m_BlockSize) {
        char message[128];
        std::snprintf(message, sizeof(message), "MemoryPool: chunk size %zu below block size %zu, using one block",
                      m_ChunkSize, m_BlockSize);
        ErrorString(message);
        m_ChunkSize = m_BlockSize;
    }
    m_BlocksPerChunk = m_ChunkSize / m_BlockSize;
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void* MemoryPool::Allocate(size_t size) {
    if (size > m_BlockSize) {
        char message[128];
        std::snprintf(message, sizeof(message), "requested larger amount than block size! requested: %zu, blocksize: %zu",
                      size, m_BlockSize);
        ErrorString(message);
        return nullptr;
    }
#if defined(ORVEX_ADDRESS_SANITIZER)
    // No fresh block is left: the released ones go out, longest released first; blocks
    // released from now on wait behind them.
    if (!m_FreeList && m_QuarantineHead) {
        m_FreeList = m_QuarantineHead;
        m_QuarantineHead = nullptr;
        m_QuarantineTail = nullptr;
    }
#endif
    if (!m_FreeList && m_AllowGrowing) {
        AddChunk();
    }
    if (!m_FreeList) {
        return nullptr;
    }
    void* block = m_FreeList;
    m_FreeList = NextOf(block);
    UnpoisonMemory(block, m_BlockSize);
    return block;
}

void MemoryPool::Deallocate(void* block) {
    if (!block) {
        return;
    }
    PoisonMemory(block, m_BlockSize);
#if defined(ORVEX_ADDRESS_SANITIZER)
    if (m_Quarantine) {
        SetNext(block, nullptr);
        if (m_QuarantineTail) {
            SetNext(m_QuarantineTail, block);
        } else {
            m_QuarantineHead = block;
        }
        m_QuarantineTail = block;
        return;
    }
#endif
    SetNext(block, m_FreeList);
    m_FreeList = block;
}

void MemoryPool::AddChunk() {
    char* chunk = static_cast<char*>(AllocateMemory(m_ChunkSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (chunk && !m_Chunks.resize_uninitialized(m_Chunks.size() + 1, true)) {
        FreeMemory(chunk, m_Label);
        chunk = nullptr;
    }
    if (!chunk) {
        ErrorString("out of memory!");
        return;
    }
    m_Chunks.back() = chunk;

    // New blocks go out in ascending address order, before any released earlier.
    for (size_t index = 0; index + 1 < m_BlocksPerChunk; ++index) {
        SetNext(chunk + index * m_BlockSize, chunk + (index + 1) * m_BlockSize);
    }
    SetNext(chunk + (m_BlocksPerChunk - 1) * m_BlockSize, m_FreeList);
    m_FreeList = chunk;
    PoisonMemory(chunk, m_ChunkSize);
}

void MemoryPool::DeallocateAll() {
    for (void* chunk : m_Chunks) {
        FreeMemory(chunk, m_Label);
    }
    m_Chunks.clear_dealloc();
    m_FreeList = nullptr;
#if defined(ORVEX_ADDRESS_SANITIZER)
    m_QuarantineHead = nullptr;
    m_QuarantineTail = nullptr;
#endif
}
