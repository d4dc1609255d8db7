/*
 * Spreads a sequential byte stream over a sink's blocks, holding one writable block between
 * InitWrite and CompleteWriting. Writes that leave room in the window are plain copies; the others
 * go through UpdateWriteCache, which uses SetPosition to release the full block and acquire the
 * next. CompleteWriting turns the cursor into the final size and hands it to the sink.
 */
#include "Runtime/Serialize/BufferedCacheWriter.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

BufferedCacheWriter::~BufferedCacheWriter() {
    if (m_LockedBlock >= 0) {
        m_Destination->ReleaseBlock(static_cast<size_t>(m_LockedBlock));
    }
}

void BufferedCacheWriter::InitWrite(CacheWriterBase& destination) {
    Assert(m_LockedBlock < 0);
    m_Destination = &destination;
    m_LockedBlock = 0;
    m_Destination->AcquireBlock(0, &m_WindowStart, &m_WindowEnd);
    m_Cursor = m_WindowStart;
}

bool BufferedCacheWriter::CompleteWriting() {
    // Taken first, because GetPosition needs the block number that is reset below.
    size_t position = GetPosition();
    if (m_LockedBlock >= 0) {
        m_Destination->ReleaseBlock(static_cast<size_t>(m_LockedBlock));
        m_LockedBlock = -1;
    }
    return m_Destination->CompleteWriting(position);
}

size_t BufferedCacheWriter::GetPosition() const {
    size_t blockSize = m_Destination->GetCacheSize();
    return static_cast<size_t>(m_Cursor - m_WindowStart) + static_cast<size_t>(m_LockedBlock) * blockSize;
}

void BufferedCacheWriter::SetPosition(size_t position) {
    size_t blockSize = m_Destination->GetCacheSize();
    size_t block = position / blockSize;
    if (static_cast<ptrdiff_t>(block) != m_LockedBlock) {
        m_Destination->ReleaseBlock(static_cast<size_t>(m_LockedBlock));
        m_LockedBlock = static_cast<ptrdiff_t>(block);
        m_Destination->AcquireBlock(block, &m_WindowStart, &m_WindowEnd);
    }
    m_Cursor = m_WindowStart + (position - block * blockSize);
}

void BufferedCacheWriter::UpdateWriteCache(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t position = GetPosition();
    size_t fits = std::min(size, static_cast<size_t>(m_WindowEnd - m_Cursor));
    if (fits != 0) {
        std::memcpy(m_Cursor, bytes, fits);
    }
    size_t blockSize = m_Destination->GetCacheSize();
    size_t end = position + size;
    if (end / blockSize == static_cast<size_t>(m_LockedBlock)) {
        m_Cursor += size;
        return;
    }
    // With 256-byte blocks, 4 bytes at 254 end at 258: 2 were copied above, SetPosition puts the
    // cursor at offset 2 of block 1, and the last 2 go in before it. An end at exactly 256
    // acquires block 1 and copies nothing more.
    SetPosition(end);
    size_t blockStart = static_cast<size_t>(m_LockedBlock) * blockSize;
    if (blockStart < end && blockStart > position) {
        std::memcpy(m_WindowStart, bytes + (blockStart - position), end - blockStart);
    }
}

void BufferedCacheWriter::Write(const void* data, size_t size) {
    if (size == 0) {
        return;
    }
    // Strictly greater, so a write that just fills the window takes the slow path and moves on to
    // the next block.
    if (m_WindowEnd - m_Cursor > static_cast<ptrdiff_t>(size)) {
        std::memcpy(m_Cursor, data, size);
        m_Cursor += size;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t blockSize = m_Destination->GetCacheSize();
    size_t done = 0;
    while (done < size) {
        size_t piece = std::min(blockSize, size - done);
        UpdateWriteCache(bytes + done, piece);
        done += piece;
    }
}

void BufferedCacheWriter::Align() {
    static const uint8_t zero = 0;
    // Offset 5 gets 3 zero bytes and offset 8 none. Counting from the window start matches the
    // position in the stream only for block sizes divisible by 4.
    size_t padding = (4 - static_cast<size_t>(m_Cursor - m_WindowStart) % 4) % 4;
    for (size_t i = 0; i < padding; ++i) {
        WriteValue(zero);
    }
}
