#pragma once

#include "Math/Curve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace CurveTest {

// Builds binary collection files field by field, little-endian, the way the format lays them out.
class Bytes {
public:
    Bytes& u8(uint32_t v) {
        mData.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& i32(int32_t v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // u32 L, the name and one zero byte.
    Bytes& name(const std::string& text) {
        u32(static_cast<uint32_t>(text.size() + 1));
        mData += text;
        return u8(0);
    }
    Bytes& raw(const std::string& bytes) {
        mData += bytes;
        return *this;
    }
    // The body a curve writes for these flags.
    Bytes& body(const Vorlane::Curve& curve, uint32_t flags = 0,
                const Vorlane::CompressionRecord& timeRecord = Vorlane::CompressionRecord(),
                const Vorlane::CompressionRecord& valueRecord = Vorlane::CompressionRecord()) {
        std::string out(curve.getWriteSize(flags), '\0');
        uint32_t written = curve.writeToBuffer(&out[0], flags, timeRecord, valueRecord);
        EXPECT_EQ(out.size(), written);
        mData += out;
        return *this;
    }
    // A raw key of six words.
    Bytes& key(float position, float value, float tangentIn = 0, float tangentOut = 0, int32_t continuity = 0,
               float word6 = 0) {
        return f32(position).f32(value).f32(tangentIn).f32(tangentOut).i32(continuity).f32(word6);
    }

    const std::string& str() const { return mData; }
    size_t size() const { return mData.size(); }

private:
    std::string mData;
};

}  // namespace CurveTest
