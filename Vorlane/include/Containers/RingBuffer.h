#pragma once

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

namespace Vorlane {

// Fixed-capacity history of the most recent values, read by age (0 is the newest).
template <typename T>
class RingBuffer {
public:
    RingBuffer() : mBuffer(new T[5]()), mCapacity(5), mIndex(0), mCount(0) {}

    // A capacity below 1 is refused: the ring keeps one slot.
    explicit RingBuffer(int capacity) : mBuffer(nullptr), mCapacity(0), mIndex(0), mCount(0) {
        if (capacity < 1) {
            _logRefused(capacity);
            capacity = 1;
        }
        mBuffer = new T[capacity]();
        mCapacity = capacity;
    }

    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    ~RingBuffer() { delete[] mBuffer; }

    // Drops every entry. A capacity below 1 is refused and the ring stays as it was.
    void setCapacity(int capacity) {
        if (capacity < 1) {
            _logRefused(capacity);
            return;
        }
        delete[] mBuffer;
        mBuffer = new T[capacity]();
        mCapacity = capacity;
        mIndex = 0;
        mCount = 0;
    }

    void push(const T& value) {
        ++mIndex;
        if (mIndex >= mCapacity) {
            mIndex = 0;
        }
        mBuffer[mIndex] = value;
        if (mCount < mCapacity) {
            ++mCount;
        }
    }

    int size() const { return mCount; }
    int capacity() const { return mCapacity; }

    void clear() {
        mCount = 0;
        mIndex = 0;
    }

    const T& goBack(int a) const {
        VORLANE_ASSERT(a >= 0);
        VORLANE_ASSERT(a < mCount);
        int slot = mIndex - a;
        if (slot < 0) {
            slot += mCapacity;
        }
        return mBuffer[slot];
    }

private:
    static void _logRefused(int capacity) {
        Logger::printf("Vorlane", Logger::ERROR, "RingBuffer: capacity %d refused, must be at least 1",
                       capacity);
    }

    T* mBuffer;
    int mCapacity;
    int mIndex;
    int mCount;
};

}  // namespace Vorlane
