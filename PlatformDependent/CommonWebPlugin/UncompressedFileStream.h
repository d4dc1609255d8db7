#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"

#include <atomic>

// The stored ("OrvexRaw") container's data kept in memory blocks as it arrives.
class UncompressedFileStream : public FileStream {
public:
    UncompressedFileStream() {}

    // Complete file size minus header size, set by the owner before any data; a size that
    // is negative or above the cap is refused with an error.
    void SetExpectedSize(int64_t size);

    void AddFile(const std::string& name, int32_t start, int32_t end) override;
    void Finish() override {}
    void FeedData(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedMemory; }
    int GetExpectedSize() const override { return m_ExpectedSize; }
    int GetProcessedSize() const override { return m_Received.load(std::memory_order_acquire); }
    bool TryReadDirectory(bool tolerant) override;

    uint8_t** GetBlocks() { return m_Blocks.GetBlocks(); }

protected:
    void SetReceived(int32_t received) { m_Received.store(received, std::memory_order_release); }

private:
    int32_t m_ExpectedSize = 0;
    std::atomic<int32_t> m_Received{0};
    FileStreamBlocks m_Blocks;
};
