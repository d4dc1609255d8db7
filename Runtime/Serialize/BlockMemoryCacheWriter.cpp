/*
 * Keeps written bytes in separately allocated blocks, so growing moves only the pointer table and
 * the addresses handed out by AcquireBlock stay valid.
 */
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace {

const size_t kReservedBlocks = 256;
const int kBlockAlignment = 16;

}  // namespace

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Size(0), m_LockCount(0), m_Label(label) {
    m_Blocks.reserve(kReservedBlocks);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter() { ResizeBlocks(0); }

void BlockMemoryCacheWriter::ResizeBlocks(size_t count) {
    while (m_Blocks.size() > count) {
        FreeMemory(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    if (m_Blocks.capacity() < count) {
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    }
    while (m_Blocks.size() < count) {
        m_Blocks.push_back(static_cast<uint8_t*>(
            AllocateMemory(kBlockSize, kBlockAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__)));
    }
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size) {
    m_Size = size;
    // The extra block matches a write cursor that stands at the end: 600 bytes keep 3 blocks, and
    // so do 512, because position 512 lies in block 2. Blocks beyond that count are freed.
    ResizeBlocks(size / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::AcquireBlock(size_t block, uint8_t** start, uint8_t** end) {
    // Taking the larger count means that acquiring an earlier block never frees later ones.
    ResizeBlocks(std::max(m_Blocks.size(), block + 1));
    *start = m_Blocks[block];
    *end = m_Blocks[block] + kBlockSize;
    ++m_LockCount;
}

void BlockMemoryCacheWriter::ReleaseBlock(size_t block) {
    (void)block;
    --m_LockCount;
}
