#pragma once

#include "Runtime/Serialize/CacheWriterBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A write cursor over a block sink. It always holds the block that contains its
// position, so a write that ends exactly at the window end moves on to the next block.
class BufferedCacheWriter {
public:
    BufferedCacheWriter() {}
    BufferedCacheWriter(const BufferedCacheWriter&) = delete;
    BufferedCacheWriter& operator=(const BufferedCacheWriter&) = delete;
    ~BufferedCacheWriter();

    void InitWrite(CacheWriterBase& destination);
    // Ends writing; the sink's answer.
    bool CompleteWriting();

    template <class T>
    void WriteValue(const T& value) {
        if (m_WindowEnd - m_Cursor > static_cast<ptrdiff_t>(sizeof(T))) {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        } else {
            UpdateWriteCache(&value, sizeof(T));
        }
    }
    // Slow path of a small write (at most one block) that reaches the window end.
    void UpdateWriteCache(const void* data, size_t size);
    void Write(const void* data, size_t size);
    void Align();
    void SetPosition(size_t position);
    size_t GetPosition() const;

private:
    uint8_t* m_Cursor = nullptr;
    uint8_t* m_WindowStart = nullptr;
    uint8_t* m_WindowEnd = nullptr;
    ptrdiff_t m_LockedBlock = -1;
    CacheWriterBase* m_Destination = nullptr;
};
