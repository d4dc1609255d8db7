#pragma once

#include "External/physicskit/NxFoundation.h"

// The cooking's in-memory stream: cooked meshes are written into it and read back from it
// by the SDK's mesh creation. Values keep the machine's byte order.
class MemoryStream : public NxStream {
public:
    explicit MemoryStream(NxU32 capacity = 0);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    NxU8 readByte() const override;
    NxU16 readWord() const override;
    NxU32 readDword() const override;
    NxF32 readFloat() const override;
    NxF64 readDouble() const override;
    // Copies only bytes that were written; a read beyond them leaves the destination
    // untouched and the position where it was.
    void readBuffer(void* buffer, NxU32 size) const override;

    NxStream& storeByte(NxU8 b) override;
    NxStream& storeWord(NxU16 w) override;
    NxStream& storeDword(NxU32 d) override;
    NxStream& storeFloat(NxF32 f) override;
    NxStream& storeDouble(NxF64 f) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;

    NxU32 GetReadPosition() const { return m_ReadPosition; }
    NxU32 GetLength() const { return m_Length; }
    NxU32 GetCapacity() const { return m_Capacity; }
    const NxU8* GetBuffer() const { return m_Buffer; }
    void ResetReadPosition() { m_ReadPosition = 0; }

private:
    template <class T>
    T ReadValue() const;

    mutable NxU32 m_ReadPosition = 0;
    NxU32 m_Length = 0;
    NxU32 m_Capacity = 0;
    NxU8* m_Buffer = nullptr;
};
