/*
 * Writes each decoded piece to the cache at its offset in the decompressed data, and commits the
 * entry in Finish unless an error was set.
 */
#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamDiskCache.h"

#include <algorithm>

void CompressedFileStreamDiskCache::WriteDecompressed(size_t length) {
    const int64_t position = GetProcessedSize();
    std::string error;
    // Still 0 only for the first piece, whose bytes must yield the directory before WritePiece can
    // use the entries.
    if (position == 0) {
        if (!m_Writer.MakeRoom(static_cast<uint64_t>(GetExpectedSize()), error)) {
            SetError(error);
            return;
        }
        if (!ReadOrderedDirectory(GetOutputBuffer(), length)) {
            return;
        }
    }
    const size_t count = std::min<size_t>(length, static_cast<size_t>(GetExpectedSize() - position));
    if (!m_Writer.WritePiece(m_Entries, position, GetOutputBuffer(), count, error)) {
        SetError(error);
    }
}

void CompressedFileStreamDiskCache::Finish() {
    std::string error;
    if (!HasError() && !m_Writer.Commit(m_Entries, error)) {
        SetError(error);
    }
    CompressedFileStream::Finish();
}
