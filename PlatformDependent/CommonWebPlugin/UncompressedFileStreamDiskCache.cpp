/*
 * Passes arriving stored data to a cache writer instead of memory blocks. The first non-empty
 * piece must yield the directory and room for the whole data before anything is written; Finish
 * commits the entry only if no error was set.
 */
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStreamDiskCache.h"

#include <algorithm>

void UncompressedFileStreamDiskCache::FeedData(const uint8_t* bytes, size_t length) {
    if (HasError()) {
        return;
    }
    // With 100 bytes expected and 90 received, a piece of 20 is cut to 10.
    const int64_t position = GetProcessedSize();
    // Bytes past the expected size are ignored.
    const size_t count = std::min<size_t>(length, static_cast<size_t>(std::max<int64_t>(0, GetExpectedSize() - position)));
    if (count == 0) {
        return;
    }
    std::string error;
    if (!m_DirectoryRead) {
        if (!ReadOrderedDirectory(bytes, count)) {
            return;
        }
        if (!m_Writer.MakeRoom(static_cast<uint64_t>(GetExpectedSize()), error)) {
            SetError(error);
            return;
        }
        m_DirectoryRead = true;
    }
    if (!m_Writer.WritePiece(m_Entries, position, bytes, count, error)) {
        SetError(error);
        return;
    }
    SetReceived(static_cast<int32_t>(position + static_cast<int64_t>(count)));
}

void UncompressedFileStreamDiskCache::Finish() {
    std::string error;
    if (!HasError() && !m_Writer.Commit(m_Entries, error)) {
        SetError(error);
    }
}
