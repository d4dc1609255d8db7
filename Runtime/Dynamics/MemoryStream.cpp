/*
 * A growing byte buffer with separate read and write positions. Typed reads and writes all pass
 * through readBuffer and storeBuffer, which hold the bounds check and the growth. Writes append at
 * m_Length and do not move the read position.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <cstring>

namespace {
const int kStreamAlignment = 16;
}

MemoryStream::MemoryStream(NxU32 capacity) : m_Capacity(capacity) {
    if (capacity > 0) {
        m_Buffer = static_cast<NxU8*>(AllocateMemory(capacity, kStreamAlignment, kMemFile, 0, __FILE__, __LINE__));
    }
}

MemoryStream::~MemoryStream() { FreeMemory(m_Buffer, kMemFile); }

template <class T>
T MemoryStream::ReadValue() const {
    // Starts at zero because a read past the written data copies nothing, so the caller then gets
    // 0.
    T value{};
    readBuffer(&value, sizeof(T));
    return value;
}

NxU8 MemoryStream::readByte() const { return ReadValue<NxU8>(); }
NxU16 MemoryStream::readWord() const { return ReadValue<NxU16>(); }
NxU32 MemoryStream::readDword() const { return ReadValue<NxU32>(); }
NxF32 MemoryStream::readFloat() const { return ReadValue<NxF32>(); }
NxF64 MemoryStream::readDouble() const { return ReadValue<NxF64>(); }

void MemoryStream::readBuffer(void* buffer, NxU32 size) const {
    // The written length never passes the capacity, so this bounds both.
    if (static_cast<uint64_t>(m_ReadPosition) + size > m_Length) return;
    std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
}

NxStream& MemoryStream::storeByte(NxU8 b) { return storeBuffer(&b, sizeof(b)); }
NxStream& MemoryStream::storeWord(NxU16 w) { return storeBuffer(&w, sizeof(w)); }
NxStream& MemoryStream::storeDword(NxU32 d) { return storeBuffer(&d, sizeof(d)); }
NxStream& MemoryStream::storeFloat(NxF32 f) { return storeBuffer(&f, sizeof(f)); }
NxStream& MemoryStream::storeDouble(NxF64 f) { return storeBuffer(&f, sizeof(f)); }

NxStream& MemoryStream::storeBuffer(const void* buffer, NxU32 size) {
    if (static_cast<uint64_t>(m_Length) + size >= m_Capacity) {
        // Growth is at least size, so the new write fits: 4 bytes into an empty stream give 4096,
        // and 5000 bytes add 10000.
        NxU32 growth = size <= 4096 ? 4096 : 2 * size;
        NxU32 capacity = m_Capacity + growth;
        NxU8* grown = static_cast<NxU8*>(AllocateMemory(capacity, kStreamAlignment, kMemFile, 0, __FILE__, __LINE__));
        if (m_Length > 0) std::memcpy(grown, m_Buffer, m_Length);
        // Pointers taken earlier from GetBuffer end here.
        FreeMemory(m_Buffer, kMemFile);
        m_Buffer = grown;
        m_Capacity = capacity;
    }
    if (size > 0) std::memcpy(m_Buffer + m_Length, buffer, size);
    m_Length += size;
    return *this;
}
