/*
 * Turns position-based reads into locks on a source's blocks, holding at most one block at a time.
 * InitRead checks the range and locks the first block, reads move m_Cursor through the window, and
 * End checks the final position and gives the block up. The position is not stored but derived
 * from the cursor and the locked block, so those two must change together. Once m_OutOfBounds is
 * set, SetPosition stops moving and the slow read paths fill their output with zeros until the
 * next InitRead.
 */
#include "Runtime/Serialize/BufferedCacheReader.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

BufferedCacheReader::~BufferedCacheReader() {
    if (m_LockedBlock >= 0) {
        UnlockBlock();
    }
}

void BufferedCacheReader::LockBlock(size_t block) {
    m_Source->AcquireBlock(block, &m_WindowStart, &m_WindowEnd);
    // A null start marks an empty window; clearing the end too keeps the window's length at zero,
    // which sends nonempty reads down the slow path.
    if (m_WindowStart == nullptr) {
        m_WindowEnd = nullptr;
    }
    m_LockedBlock = static_cast<ptrdiff_t>(block);
}

void BufferedCacheReader::UnlockBlock() {
    m_Source->ReleaseBlock(static_cast<size_t>(m_LockedBlock));
    m_LockedBlock = -1;
    m_Cursor = m_WindowStart = m_WindowEnd = nullptr;
}

void BufferedCacheReader::InitRead(CacheReaderBase& source, size_t position, size_t size) {
    Assert(m_LockedBlock < 0);
    m_Source = &source;
    m_BlockSize = source.GetCacheSize();
    m_RangeStart = position;
    m_RangeEnd = position + size;
    m_OutOfBounds = false;
    size_t length = source.GetFileLength();
    // A range past the source would lock blocks that do not exist: refused up front.
    if (position > length || size > length - position) {
        // An empty range with no locked block makes GetPosition answer the start and GetBytesLeft
        // answer 0.
        m_RangeEnd = m_RangeStart;
        ReportOutOfBounds();
        return;
    }
    size_t block = position / m_BlockSize;
    LockBlock(block);
    size_t blockStart = block * m_BlockSize;
    // Cuts the first window at the range end. With 256-byte blocks, position 300 and size 100 lock
    // block 1 at 256, and the window keeps 400 - 256 = 144 bytes.
    if (m_WindowStart != nullptr && m_RangeEnd - blockStart < static_cast<size_t>(m_WindowEnd - m_WindowStart)) {
        m_WindowEnd = m_WindowStart + (m_RangeEnd - blockStart);
    }
    SetPosition(position);
}

size_t BufferedCacheReader::End() {
    size_t position = GetPosition();
    // Reads served from the window compare only with the window, so the range is checked once more
    // here, before unlocking clears the cursor.
    CheckBounds(position, 0);
    if (m_LockedBlock >= 0) {
        UnlockBlock();
    }
    return position;
}

size_t BufferedCacheReader::GetPosition() const {
    if (m_LockedBlock < 0) {
        return m_RangeStart;
    }
    return static_cast<size_t>(m_Cursor - m_WindowStart) + static_cast<size_t>(m_LockedBlock) * m_BlockSize;
}

size_t BufferedCacheReader::GetBytesLeft() const {
    if (m_OutOfBounds || m_LockedBlock < 0) {
        return 0;
    }
    size_t position = GetPosition();
    return position >= m_RangeEnd ? 0 : m_RangeEnd - position;
}

void BufferedCacheReader::ReportOutOfBounds() {
    std::string path = m_Source != nullptr ? m_Source->GetPathName() : std::string();
    ORVEX_REPORT("The file '" + path + "' is corrupted! Remove it and launch orvex again!\n[Position out of bounds!]",
                 kOutOfMemory);
    m_OutOfBounds = true;
}

void BufferedCacheReader::CheckBounds(size_t position, size_t size) {
    if (m_OutOfBounds) {
        return;
    }
    size_t length = m_Source->GetFileLength();
    // Subtracting after the size test avoids a sum that could wrap. A position equal to the end
    // passes with size 0, so a cursor may rest there.
    bool pastSource = size > length || position > length - size;
    bool pastRange = size > m_RangeEnd || position > m_RangeEnd - size;
    if (pastSource || pastRange || position < m_RangeStart) {
        ReportOutOfBounds();
    }
}

bool BufferedCacheReader::CheckCount(int64_t count, size_t elementSize) {
    if (m_OutOfBounds) {
        return false;
    }
    // Even an element that stores nothing may not multiply without bound.
    size_t perElement = std::max<size_t>(elementSize, 1);
    // Dividing the bytes left avoids overflow in count times size: with 100 bytes left and 8-byte
    // elements, 12 passes and 13 is reported.
    if (count < 0 || static_cast<uint64_t>(count) > GetBytesLeft() / perElement) {
        ReportOutOfBounds();
        return false;
    }
    return true;
}

void BufferedCacheReader::SetPosition(size_t position) {
    CheckBounds(position, 0);
    if (m_OutOfBounds) {
        return;
    }
    size_t block = position / m_BlockSize;
    if (static_cast<ptrdiff_t>(block) != m_LockedBlock) {
        UnlockBlock();
        LockBlock(block);
    }
    m_Cursor = m_WindowStart + (position - block * m_BlockSize);
}

void BufferedCacheReader::UpdateReadCache(void* destination, size_t size) {
    if (size == 0) {
        return;
    }
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    CheckBounds(position, size);
    if (m_OutOfBounds) {
        std::memset(destination, 0, size);
        return;
    }
    // A cursor resting at the end of a full block has a position in the next one; this locks that
    // block before anything is copied.
    SetPosition(position);
    size_t available = std::min(size, static_cast<size_t>(std::max<ptrdiff_t>(m_WindowEnd - m_Cursor, 0)));
    if (available != 0) {
        std::memcpy(bytes, m_Cursor, available);
    }
    if (available == size) {
        m_Cursor += size;
        return;
    }
    // With 256-byte blocks, 4 bytes at 254 take 2 from block 0, then position 256 locks block 1
    // for the other 2. One crossing is enough because size is at most one block.
    SetPosition(position + available);
    size_t rest = std::min(size - available, static_cast<size_t>(std::max<ptrdiff_t>(m_WindowEnd - m_Cursor, 0)));
    if (rest != 0) {
        std::memcpy(bytes + available, m_Cursor, rest);
    }
    m_Cursor += rest;
}

void BufferedCacheReader::Read(void* destination, size_t size) {
    if (size == 0) {
        return;
    }
    if (m_WindowEnd - m_Cursor >= static_cast<ptrdiff_t>(size)) {
        std::memcpy(destination, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    CheckBounds(position, size);
    if (m_OutOfBounds) {
        std::memset(destination, 0, size);
        return;
    }
    size_t done = 0;
    // Brings the position to a block boundary. With 256-byte blocks, 600 bytes at 200 split into
    // 56 here, 512 read directly and 32 through the cache.
    if (position % m_BlockSize != 0) {
        done = std::min(size, m_BlockSize - position % m_BlockSize);
        UpdateReadCache(bytes, done);
    }
    size_t whole = std::min(size - done, m_Source->GetFileLength() - (position + done));
    whole -= whole % m_BlockSize;
    if (whole > 0) {
        m_Source->DirectRead(bytes + done, position + done, whole);
        done += whole;
        // DirectRead leaves the cursor alone, so it is moved past the copied bytes here.
        SetPosition(position + done);
    }
    while (done < size) {
        size_t piece = std::min(m_BlockSize, size - done);
        UpdateReadCache(bytes + done, piece);
        done += piece;
    }
}

void BufferedCacheReader::Skip(size_t size) {
    if (m_WindowEnd - m_Cursor >= static_cast<ptrdiff_t>(size)) {
        m_Cursor += size;
        return;
    }
    SetPosition(GetPosition() + size);
}

void BufferedCacheReader::Align() {
    if (m_LockedBlock < 0) {
        return;
    }
    // Fields align within the object's own data: a file stored at an offset inside a larger
    // source (a bundle read in place) need not start on a multiple of four.
    const size_t blockStart = static_cast<size_t>(m_LockedBlock) * m_BlockSize;
    const size_t position = blockStart + static_cast<size_t>(m_Cursor - m_WindowStart);
    // Rounds the distance from the range start: start 10 and position 15 give 5, rounded up to 8,
    // hence 18.
    const size_t aligned = m_RangeStart + ((position - m_RangeStart + 3) & ~size_t(3));
    if (aligned - blockStart <= static_cast<size_t>(m_WindowEnd - m_WindowStart)) {
        m_Cursor = m_WindowStart + (aligned - blockStart);
        return;
    }
    SetPosition(aligned);
}

void BufferedCacheReader::SetActiveResourceImage(int image) {
    m_ActiveResourceImage =
        image >= 0 && image < ResourceDataSet::kCount ? m_ResourceImages.images[image] : nullptr;
}

const uint8_t* BufferedCacheReader::FetchResourceData(size_t offset, size_t size) {
    std::string path = m_Source != nullptr ? m_Source->GetPathName() : std::string();
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr) {
        ErrorString("Resource image for '" + path + "' couldn't be loaded!");
        return nullptr;
    }
    size_t imageSize = m_ActiveResourceImage->GetSize();
    if (offset > imageSize || size > imageSize - offset) {
        ErrorString("Resource image for '" + path + "' is too small for the data asked for");
        return nullptr;
    }
    // The pointer leads into the image itself, so it is usable only while the image's data stays
    // in place.
    return m_ActiveResourceImage->GetData() + offset;
}
