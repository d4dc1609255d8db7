#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The 102,400-byte memory blocks that hold a memory stream's data, in the layout serialized
// files read in place. The pointer array is sized from the (capped) expected size; each
// block is allocated only when data first reaches it, so a header that announces more than
// arrives costs nothing.
class FileStreamBlocks {
public:
    static constexpr size_t kBlockSize = 102400;
    // The largest container data accepted: a bigger announced size is refused.
    static constexpr size_t kMaximumSize = size_t(256) << 20;

    FileStreamBlocks() {}
    FileStreamBlocks(const FileStreamBlocks&) = delete;
    FileStreamBlocks& operator=(const FileStreamBlocks&) = delete;
    ~FileStreamBlocks();

    // The pointer array for expectedSize bytes: expected size / block size + 1 entries.
    bool Reserve(size_t expectedSize);
    bool IsReserved() const { return !m_Blocks.empty(); }
    // Copies bytes to [position, position + size); false when they pass the reserved size or
    // a block cannot be had.
    bool Write(size_t position, const uint8_t* bytes, size_t size);

    uint8_t** GetBlocks() { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }
    const uint8_t* GetBlock(size_t index) const { return index < m_Blocks.size() ? m_Blocks[index] : nullptr; }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    std::vector<uint8_t*> m_Blocks;
};
