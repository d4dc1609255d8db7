/*
 * Keeps the decompressed output in memory blocks and lists a file once that output reaches the
 * file's end; the directory is parsed out of block 0.
 */
#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamMemory.h"

void CompressedFileStreamMemory::AddFile(const std::string& name, int32_t start, int32_t end) {
    // A file ending at 300 is skipped until 300 bytes are produced; a later parse adds it.
    if (GetProcessedSize() >= end) {
        m_Entries.push_back({name, end, m_Blocks.GetBlocks(), start});
    }
}

void CompressedFileStreamMemory::WriteDecompressed(size_t length) {
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(static_cast<size_t>(GetExpectedSize()))) {
        return;
    }
    m_Blocks.Write(static_cast<size_t>(GetProcessedSize()), GetOutputBuffer(), length);
}

bool CompressedFileStreamMemory::TryReadDirectory(bool tolerant) {
    const int32_t produced = GetProcessedSize();
    return ReadDirectoryFromFirstBlock(produced > 0 ? m_Blocks.GetBlock(0) : nullptr, static_cast<size_t>(produced),
                                       tolerant);
}
