#pragma once

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/BufferedCacheReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <cstdint>

// The two streamed readers: fields in declaration order, without names or types, of the
// machine's own byte order or (kSwap) of the other one. Counts and lengths read from the
// stream are checked against the bytes left, so a damaged stream leaves containers empty
// instead of asking for impossible amounts of memory.
template <class Derived, bool kSwap>
class StreamReadTransferBase : public TransferBase {
public:
    explicit StreamReadTransferBase(int options) : TransferBase(options) {}

    BufferedCacheReader& GetCachedReader() { return m_Cache; }

    bool IsReading() const { return true; }
    bool IsWriting() const { return false; }
    void Align() { m_Cache.Align(); }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        Read(data);
    }

    void TransferTypeless(unsigned* byteSize, const char* name, int metaFlags = 0) {
        (void)name;
        (void)metaFlags;
        int32_t count = ReadCount(1);
        *byteSize = static_cast<unsigned>(count);
    }
    // A null destination skips the bytes.
    void TransferTypelessData(unsigned byteSize, void* data, int metaFlags = 0) {
        (void)metaFlags;
        if (byteSize == 0) {
            return;
        }
        if (data == nullptr) {
            m_Cache.Skip(byteSize);
        } else {
            m_Cache.Read(data, byteSize);
        }
        m_Cache.Align();
    }

    // For a field whose data lies in the active resource image: where it lies. False, with
    // nothing read, when no image is active.
    bool GetStreamingInfo(StreamingInfo& info) {
        ResourceData* image = m_Cache.GetActiveResourceImage();
        if (image == nullptr) {
            return false;
        }
        ReadBasic(info.size);
        ReadBasic(info.offset);
        info.path = image->GetPath();
        return true;
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    template <class T>
    void ReadBasic(T& value) {
        if constexpr (std::is_same<T, bool>::value) {
            // Any stored byte other than 0 is true; a bool may hold nothing else.
            uint8_t byte = 0;
            m_Cache.ReadValue(byte);
            value = byte != 0;
        } else {
            m_Cache.ReadValue(value);
            if constexpr (kSwap && sizeof(T) > 1) {
                SwapEndianBytes(value);
            }
        }
    }

    // The stored count, or 0 when it cannot be right.
    int32_t ReadCount(size_t elementSize) {
        int32_t count = 0;
        ReadBasic(count);
        return m_Cache.CheckCount(count, elementSize) ? count : 0;
    }

    template <class T>
    void Read(T& data) {
        using namespace serialize;
        if constexpr (kIsBasic<T>) {
            ReadBasic(data);
        } else if constexpr (IsString<T>::value || IsByteSequence<T>::value) {
            ReadBytes(data);
        } else if constexpr (IsSequence<T>::value || IsAssociative<T>::value) {
            ReadContainer(data);
        } else if constexpr (IsPair<T>::value) {
            Read(data.first);
            Read(data.second);
        } else if constexpr (IsPPtr<T>::value) {
            data.SetInstanceID(ReadReference());
        } else if constexpr (kSwap && std::is_same<T, ColorRGBAByte>::value) {
            // The packed colour's bytes are red, green, blue, alpha in either byte order.
            uint32_t packed = 0;
            m_Cache.ReadValue(packed);
            data.SetUInt32(packed);
        } else {
            int version = EnterRecordVersion();
            data.Transfer(Self());
            LeaveRecordVersion(version);
        }
    }

    template <class T>
    void ReadBytes(T& data) {
        int32_t count = ReadCount(1);
        if (!serialize::ResizeForReading(data, static_cast<size_t>(count))) {
            return;
        }
        if (count != 0) {
            m_Cache.Read(&data[0], static_cast<size_t>(count));
        }
        m_Cache.Align();
    }

    template <class Container>
    void ReadContainer(Container& container) {
        using namespace serialize;
        typedef typename ReadableElement<Container>::Type Element;
        int32_t count = ReadCount(MinimumStoredSize<Element>());
        if constexpr (IsIndexedSequence<Container>::value) {
            if (!ResizeForReading(container, static_cast<size_t>(count))) {
                return;
            }
            if constexpr (!kSwap && std::is_same<Element, Vector3f>::value) {
                if (count != 0) {
                    m_Cache.Read(&container[0], static_cast<size_t>(count) * sizeof(Vector3f));
                }
                return;
            }
            for (Element& element : container) {
                Read(element);
            }
        } else {
            container.clear();
            for (int32_t i = 0; i < count; ++i) {
                Element element;
                Read(element);
                AppendElement(container, std::move(element));
            }
        }
    }

    InstanceID ReadReference() {
        int32_t fileID = 0;
        int32_t pathID = 0;
        ReadBasic(fileID);
        ReadBasic(pathID);
        if (NeedsInstanceIDRemapping()) {
            return FileIDAndPathIDToInstanceID(fileID, pathID);
        }
        return fileID;
    }

protected:
    BufferedCacheReader m_Cache;
};
