/*
 * Turns values into bytes by picking, at compile time, one branch of Write per kind of type, and
 * sends them through the cached writer. A record runs its own Transfer template, which calls back
 * into this class for its fields. The cache has to be given a sink with InitWrite before the first
 * field and finished with CompleteWriting after the last.
 */
#pragma once

#include "Runtime/Serialize/BufferedCacheWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <cstdint>

// Writes an object's fields in declaration order, without names or types, in the
// machine's byte order.
class StreamWriteTransfer : public TransferBase {
public:
    explicit StreamWriteTransfer(int options = 0) : TransferBase(options) {}

    BufferedCacheWriter& GetCachedWriter() { return m_Cache; }

    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    void Align() { m_Cache.Align(); }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        Write(data);
    }

    void TransferTypeless(unsigned* byteSize, const char* name, int metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        WriteCount(*byteSize);
    }
    // Writes only the bytes; their count must already have gone out through TransferTypeless.
    void TransferTypelessData(unsigned byteSize, void* data, int metaFlags = 0) {
        (void)metaFlags;
        m_Cache.Write(data, byteSize);
        m_Cache.Align();
    }

private:
    void WriteCount(size_t count) { m_Cache.WriteValue(static_cast<int32_t>(count)); }

    template <class T>
    void Write(const T& data) {
        using namespace serialize;
        if constexpr (kIsBasic<T>) {
            m_Cache.WriteValue(data);
        } else if constexpr (IsString<T>::value || IsByteSequence<T>::value) {
            // Bulk form: the count, all bytes in one write, then alignment. The general sequences
            // below go element by element and end without alignment.
            WriteCount(data.size());
            m_Cache.Write(data.data(), data.size());
            m_Cache.Align();
        } else if constexpr (IsSequence<T>::value || IsAssociative<T>::value) {
            WriteCount(data.size());
            for (const auto& element : data) {
                Write(element);
            }
        } else if constexpr (IsPair<T>::value) {
            Write(data.first);
            Write(data.second);
        } else if constexpr (IsPPtr<T>::value) {
            WriteReference(data.GetInstanceID());
        } else {
            // The record may declare its own version, so the outer one is saved and put back for
            // the fields that follow. The const_cast is needed because the templates also serve
            // readers, which fill the fields.
            int version = EnterRecordVersion();
            const_cast<T&>(data).Transfer(*this);
            LeaveRecordVersion(version);
        }
    }

    void WriteReference(InstanceID id) {
        int fileID = 0;
        int64_t pathID = 0;
        if (NeedsInstanceIDRemapping()) {
            InstanceIDToFileIDAndPathID(id, fileID, pathID);
        } else {
            // Id 1234 is stored as 1234 and 0, so a reference takes two 32-bit numbers with or
            // without remapping.
            fileID = id;
        }
        m_Cache.WriteValue(static_cast<int32_t>(fileID));
        m_Cache.WriteValue(static_cast<int32_t>(pathID));
    }

    BufferedCacheWriter m_Cache;
};
