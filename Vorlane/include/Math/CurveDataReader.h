#pragma once

#include <cstdint>
#include <string>

namespace Vorlane {

// Reads little-endian fields from a buffer of known length for the curve readers. A read
// that does not fit fails the reader: it and every later read give 0 and the position stays
// put, so that a parser checks failed() once at the end and never reads past the buffer.
class CurveDataReader {
public:
    CurveDataReader(const char* buffer, uint32_t length, uint32_t offset = 0);

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    int32_t readI32();
    float readF32();
    // A field of u32 L and L bytes; the text up to the first zero byte.
    std::string readName();

    // Whether that many bytes remain; fails the reader with the reason when they do not.
    bool require(uint64_t bytes, const char* what);
    // Keeps the first reason given.
    void fail(const std::string& reason);

    bool failed() const { return mFailed; }
    const std::string& failure() const { return mFailure; }
    uint32_t offset() const { return mOffset; }
    uint32_t length() const { return mLength; }
    bool atEnd() const { return mOffset == mLength; }

private:
    // The next `bytes` bytes, or null (and failed) when they do not fit.
    const unsigned char* _take(uint32_t bytes);

    const char* mBuffer;
    uint32_t mLength;
    uint32_t mOffset;
    bool mFailed;
    std::string mFailure;
};

}  // namespace Vorlane
