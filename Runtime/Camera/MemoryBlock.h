#pragma once

#include <cstddef>
#include <cstdint>

// The render loops' growable byte block for per-object records. It may move when it grows,
// so records are kept by offset; growing doubles the capacity, or takes twice the needed
// size when doubling is not enough, and the data stays 16-byte aligned.
class MemoryBlock {
public:
    MemoryBlock() = default;
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Appends bytes (uninitialised) and answers the offset where they start.
    size_t Grow(size_t bytes);
    // Back to an earlier size; the capacity stays.
    void Rewind(size_t size);
    void Clear() { m_Size = 0; }

    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }

    template <class T>
    T* At(size_t offset) {
        return reinterpret_cast<T*>(m_Data + offset);
    }
    template <class T>
    const T* At(size_t offset) const {
        return reinterpret_cast<const T*>(m_Data + offset);
    }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
};
