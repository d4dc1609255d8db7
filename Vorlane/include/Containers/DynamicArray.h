/*
 * Keeps its elements in one heap block and moves them with memcpy, both between blocks and to and
 * from a byte buffer. The reading constructor and writeToBuffer share one layout, with the 4-byte
 * count in the machine's own byte order, so what one writes the other can read for the same T.
 * Growth replaces the block through _reallocate, after which references and pointers to elements
 * no longer hold.
 */
#pragma once

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Vorlane {

// Growable array of trivially copyable elements that writes itself into a byte buffer
// (count, then the elements' images) and reads itself back from one.
template <typename T>
class DynamicArray {
    static_assert(std::is_trivially_copyable<T>::value, "DynamicArray moves its elements as bytes");

public:
    DynamicArray() : mSize(0), mCapacity(kDefaultCapacity), mData(_allocate(kDefaultCapacity)) {}

    // Reads the serialised form at buffer + offset and advances the offset past it.
    // bufferLength is the length of the whole buffer; a form that does not fit in it
    // leaves the array empty and the offset where it was.
    DynamicArray(const char* buffer, uint32_t& offset, uint32_t bufferLength)
        : mSize(0), mCapacity(0), mData(nullptr) {
        uint32_t count = 0;
        if (!_readCount(buffer, offset, bufferLength, count)) {
            Logger::printf("Vorlane", Logger::ERROR,
                           "DynamicArray: serialised array at offset %u does not fit in %u bytes",
                           offset, bufferLength);
            mCapacity = kDefaultCapacity;
            mData = _allocate(kDefaultCapacity);
            return;
        }
        mSize = count;
        mCapacity = count;
        mData = _allocate(count);
        offset += 4;
        if (count > 0) {
            std::memcpy(static_cast<void*>(mData), buffer + offset, count * sizeof(T));
        }
        offset += count * static_cast<uint32_t>(sizeof(T));
    }

    // A member-wise copy would share mData, and both destructors would then delete the same block.
    DynamicArray(const DynamicArray&) = delete;
    DynamicArray& operator=(const DynamicArray&) = delete;

    ~DynamicArray() {
        delete[] mData;
        mData = nullptr;
        mSize = 0;
        mCapacity = 0;
    }

    uint32_t size() const { return mSize; }
    uint32_t capacity() const { return mCapacity; }

    T& operator[](uint32_t n) {
        VORLANE_ASSERT(mData);
        VORLANE_ASSERT(n < mSize);
        return mData[n];
    }

    const T& operator[](uint32_t n) const {
        VORLANE_ASSERT(mData);
        VORLANE_ASSERT(n < mSize);
        return mData[n];
    }

    void reserve(uint32_t count) {
        if (mCapacity >= count) {
            return;
        }
        _reallocate(count);
    }

    void push_back(const T& value) {
        if (mCapacity < mSize + 1) {
            // An array read with a count of 0 has no room to double.
            uint32_t grown = mCapacity * 2;
            // From the default of 4 the capacity goes 8, 16, 32; after a read of 1 element it goes
            // from 1 to 4, then 8.
            _reallocate(grown < kDefaultCapacity ? kDefaultCapacity : grown);
        }
        mData[mSize] = value;
        ++mSize;
    }

    void resize(uint32_t count, const T& fill) {
        if (count <= mSize) {
            mSize = count;
            return;
        }
        // Growing takes a block of exactly count elements even when the present one has room: size
        // 5 in capacity 8, resized to 6, ends with capacity 6.
        _reallocate(count);
        for (uint32_t i = mSize; i < count; ++i) {
            mData[i] = fill;
        }
        mSize = count;
    }

    uint32_t getWriteSize() const { return 4 + mSize * static_cast<uint32_t>(sizeof(T)); }

    // The destination needs room for getWriteSize() bytes, which is also the result; three 4-byte
    // elements take 4 + 12 = 16.
    uint32_t writeToBuffer(char* destination) const {
        std::memcpy(destination, &mSize, 4);
        if (mSize > 0) {
            std::memcpy(destination + 4, static_cast<const void*>(mData), mSize * sizeof(T));
        }
        return getWriteSize();
    }

private:
    static const uint32_t kDefaultCapacity = 4;

    static T* _allocate(uint32_t count) {
        T* data = new T[count];
        if (count > 0) {
            // A plain new T[count] may leave trivial elements uninitialised, so the block is
            // cleared here.
            std::memset(static_cast<void*>(data), 0, count * sizeof(T));
        }
        return data;
    }

    static bool _readCount(const char* buffer, uint32_t offset, uint32_t bufferLength, uint32_t& count) {
        // The offset is compared first because bufferLength - offset is unsigned and would wrap
        // for an offset past the end.
        if (!buffer || offset > bufferLength || bufferLength - offset < 4) {
            return false;
        }
        std::memcpy(&count, buffer + offset, 4);
        // Worked out in 64 bits so that a huge count cannot wrap to a small size. With 4-byte
        // elements, offset 8 and length 32, 24 bytes remain: a count of 5 needs exactly 24 and
        // passes, 6 needs 28 and fails.
        uint64_t needed = 4 + static_cast<uint64_t>(count) * sizeof(T);
        return needed <= bufferLength - offset;
    }

    void _reallocate(uint32_t capacity) {
        T* data = _allocate(capacity);
        if (mSize > 0) {
            std::memcpy(static_cast<void*>(data), static_cast<const void*>(mData), mSize * sizeof(T));
        }
        delete[] mData;
        mData = data;
        mCapacity = capacity;
    }

    uint32_t mSize;
    uint32_t mCapacity;
    T* mData;
};

}  // namespace Vorlane
