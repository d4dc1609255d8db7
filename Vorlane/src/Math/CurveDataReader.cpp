/*
 * Reads little-endian fields from a buffer in memory that it neither copies nor frees. The typed
 * reads go through _take(), which checks the bounds and moves the offset. The first failure
 * sticks: from then on reads return zero or an empty name, so callers may read several fields
 * before asking failed().
 */
#include "Math/CurveDataReader.h"

#include <cstdio>
#include <cstring>

namespace Vorlane {

CurveDataReader::CurveDataReader(const char* buffer, uint32_t length, uint32_t offset)
    : mBuffer(buffer), mLength(buffer ? length : 0), mOffset(offset), mFailed(false) {
    // Clamping keeps mOffset <= mLength, so the subtractions in _take() and require() cannot wrap.
    if (mOffset > mLength) {
        mOffset = mLength;
        fail("start offset lies past the end");
    }
}

const unsigned char* CurveDataReader::_take(uint32_t bytes) {
    if (mFailed) {
        return nullptr;
    }
    // Compared as bytes left, because mOffset + bytes could wrap for a huge length taken from the
    // data.
    if (mLength - mOffset < bytes) {
        char reason[96];
        std::snprintf(reason, sizeof(reason), "%u bytes needed at offset %u of %u", bytes, mOffset, mLength);
        fail(reason);
        return nullptr;
    }
    const unsigned char* field = reinterpret_cast<const unsigned char*>(mBuffer) + mOffset;
    mOffset += bytes;
    return field;
}

uint8_t CurveDataReader::readU8() {
    const unsigned char* p = _take(1);
    return p ? p[0] : 0;
}

uint16_t CurveDataReader::readU16() {
    const unsigned char* p = _take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t CurveDataReader::readU32() {
    const unsigned char* p = _take(4);
    if (!p) {
        return 0;
    }
    // The casts come first, since a byte of 0x80 or more shifted by 24 does not fit in an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t CurveDataReader::readI32() {
    uint32_t bits = readU32();
    int32_t value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

float CurveDataReader::readF32() {
    uint32_t bits = readU32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::string CurveDataReader::readName() {
    uint32_t length = readU32();
    const unsigned char* p = _take(length);
    if (!p) {
        return std::string();
    }
    const char* text = reinterpret_cast<const char*>(p);
    // The offset has already passed the full field: 5 stored bytes holding "run" and two zeros
    // give "run" and still consume 5.
    const void* zero = std::memchr(text, 0, length);
    return std::string(text, zero ? static_cast<const char*>(zero) - text : length);
}

// Checks that the bytes are there without consuming them.
bool CurveDataReader::require(uint64_t bytes, const char* what) {
    if (mFailed) {
        return false;
    }
    if (bytes > mLength - mOffset) {
        char reason[160];
        std::snprintf(reason, sizeof(reason), "%s: %llu bytes needed at offset %u of %u", what,
                      static_cast<unsigned long long>(bytes), mOffset, mLength);
        fail(reason);
        return false;
    }
    return true;
}

// Only the first reason is kept, so errors that follow from it do not hide the cause.
void CurveDataReader::fail(const std::string& reason) {
    if (!mFailed) {
        mFailed = true;
        mFailure = reason;
    }
}

}  // namespace Vorlane
