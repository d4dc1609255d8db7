#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A read cursor over a byte range of a block source. Small reads that stay inside the
// locked block are an inline compare and copy; only block crossings call the source.
// Reads outside the range report the file as corrupted once and yield zeros from then on.
class BufferedCacheReader {
public:
    BufferedCacheReader() {}
    BufferedCacheReader(const BufferedCacheReader&) = delete;
    BufferedCacheReader& operator=(const BufferedCacheReader&) = delete;
    ~BufferedCacheReader();

    void InitRead(CacheReaderBase& source, size_t position, size_t size);
    // Ends reading and returns the final position.
    size_t End();

    template <class T>
    void ReadValue(T& value) {
        if (m_WindowEnd - m_Cursor >= static_cast<ptrdiff_t>(sizeof(T))) {
            std::memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        } else {
            UpdateReadCache(&value, sizeof(T));
        }
    }
    // Slow path of a small read (at most one block) that crosses the window end.
    void UpdateReadCache(void* destination, size_t size);
    // A byte run of any length; whole blocks bypass the cache.
    void Read(void* destination, size_t size);
    void Skip(size_t size);
    void Align();
    void SetPosition(size_t position);
    size_t GetPosition() const;

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes between the position and the range end.
    size_t GetBytesLeft() const;
    // Whether count elements of at least elementSize stored bytes each can still follow;
    // a negative or impossible count is reported as the corrupted-file error once.
    bool CheckCount(int64_t count, size_t elementSize);

    void SetResourceImages(const ResourceDataSet& images) { m_ResourceImages = images; }
    // Makes one image of the group active for the next data array; -1 clears it.
    void SetActiveResourceImage(int image);
    ResourceData* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    // The bytes at offset inside the active image, or null when there is none or the
    // bytes run past it.
    const uint8_t* FetchResourceData(size_t offset, size_t size);

private:
    void CheckBounds(size_t position, size_t size);
    void ReportOutOfBounds();
    void LockBlock(size_t block);
    void UnlockBlock();

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_WindowStart = nullptr;
    uint8_t* m_WindowEnd = nullptr;
    CacheReaderBase* m_Source = nullptr;
    ptrdiff_t m_LockedBlock = -1;
    size_t m_BlockSize = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
    ResourceData* m_ActiveResourceImage = nullptr;
    ResourceDataSet m_ResourceImages;
};
