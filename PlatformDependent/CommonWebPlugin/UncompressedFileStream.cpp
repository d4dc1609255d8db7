/*
 * Collects stored container data in memory blocks and exposes it as files. The owner sets the
 * expected size, then feeds pieces; the first piece reserves the blocks. The received count drives
 * everything else: where the next piece goes, which files are complete and how much of the
 * directory can be read.
 */
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>

void UncompressedFileStream::SetExpectedSize(int64_t size) {
    if (size < 0 || static_cast<uint64_t>(size) > FileStreamBlocks::kMaximumSize) {
        SetError("Invalid Orvex Web File (Bad file length).");
        m_ExpectedSize = 0;
        return;
    }
    m_ExpectedSize = static_cast<int32_t>(size);
}

void UncompressedFileStream::AddFile(const std::string& name, int32_t start, int32_t end) {
    // A file whose end has not arrived is not recorded. A recorded entry points at the shared
    // blocks instead of holding its own bytes.
    if (GetProcessedSize() >= end) {
        m_Entries.push_back({name, end, m_Blocks.GetBlocks(), start});
    }
}

void UncompressedFileStream::FeedData(const uint8_t* bytes, size_t length) {
    if (length == 0 || HasError()) {
        return;
    }
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(static_cast<size_t>(m_ExpectedSize))) {
        return;
    }
    const int64_t received = m_Received.load(std::memory_order_relaxed);
    // Summed in 64 bits so that a large piece cannot wrap the 32-bit count.
    const int64_t total = received + static_cast<int64_t>(length);
    if (total > m_ExpectedSize) {
        char text[128];
        std::snprintf(text, sizeof(text), "Processing more than expected, %lld < %d", static_cast<long long>(total),
                      m_ExpectedSize);
        ErrorString(text);
        // Counted all the same, so that the owner's length check fails.
        m_Received.store(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)), std::memory_order_release);
        return;
    }
    if (m_Blocks.Write(static_cast<size_t>(received), bytes, length)) {
        // Stored only after the write: the release pairs with the acquire in GetProcessedSize, so
        // a thread that sees the count also sees the bytes.
        m_Received.store(static_cast<int32_t>(total), std::memory_order_release);
    }
}

bool UncompressedFileStream::TryReadDirectory(bool tolerant) {
    const int32_t produced = GetProcessedSize();
    // The count can exceed the expected size after an overrun, hence the minimum.
    return ReadDirectoryFromFirstBlock(produced > 0 ? m_Blocks.GetBlock(0) : nullptr,
                                       static_cast<size_t>(std::min(produced, m_ExpectedSize)), tolerant);
}
