#include "External/netkit/BitStream.h"

#include <gtest/gtest.h>

#include <vector>

using NetKit::BitStream;

namespace {

std::vector<uint8_t> Bytes(const BitStream& stream) {
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

}  // namespace

TEST(BitStreamTest, IntegersGoMostSignificantByteFirstWithoutAlignment) {
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteU16(0x1234);
    stream.WriteU32(0xA1B2C3D4u);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 49u);
    // One set bit, then 0x1234 and 0xA1B2C3D4 shifted right by one bit.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x89, 0x1A, 0x50, 0xD9, 0x61, 0xEA, 0x00}));

    bool bit = false;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(stream.ReadU16(u16));
    ASSERT_TRUE(stream.ReadU32(u32));
    EXPECT_TRUE(bit);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0xA1B2C3D4u);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStreamTest, RoundTripsEveryKindOfValue) {
    BitStream stream;
    stream.WriteBit(false);
    stream.WriteU64(0x0123456789ABCDEFull);
    stream.WriteFloat(-2.5f);
    stream.WriteU8(0xFE);
    const uint8_t raw[] = {0xDE, 0xAD};
    stream.WriteBits(raw, 12);

    bool bit = true;
    uint64_t u64 = 0;
    float value = 0;
    uint8_t u8 = 0;
    uint8_t bits[2] = {};
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(stream.ReadU64(u64));
    ASSERT_TRUE(stream.ReadFloat(value));
    ASSERT_TRUE(stream.ReadU8(u8));
    ASSERT_TRUE(stream.ReadBits(bits, 12));
    EXPECT_FALSE(bit);
    EXPECT_EQ(u64, 0x0123456789ABCDEFull);
    EXPECT_EQ(value, -2.5f);
    EXPECT_EQ(u8, 0xFE);
    EXPECT_EQ(bits[0], 0xDE);
    EXPECT_EQ(bits[1], 0xA0);
}

TEST(BitStreamTest, ReadsPastTheEndFailAndKeepThePosition) {
    BitStream stream;
    stream.WriteU16(7);
    uint32_t u32 = 99;
    EXPECT_FALSE(stream.ReadU32(u32));
    EXPECT_EQ(u32, 99u);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint64_t u64 = 0;
    EXPECT_FALSE(stream.ReadU64(u64));
    EXPECT_FALSE(stream.IgnoreBits(17));
    uint16_t u16 = 0;
    EXPECT_TRUE(stream.ReadU16(u16));
    bool bit = false;
    EXPECT_FALSE(stream.ReadBit(bit));
}

TEST(BitStreamTest, NBitFieldsWriteLowBytesFirstThenTheRemainingLowBits) {
    struct Case {
        uint32_t value;
        unsigned bits;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0x3FF, 10, {0xFF, 0xC0}},          // byte 0xFF, then bits 1,1 of the next byte
        {0x2A5, 10, {0xA5, 0x80}},          // 0xA5, then the low two bits of 0x02: 1,0
        {0x1234, 14, {0x34, 0x48}},         // 0x34, then six low bits of 0x12: 010010
        {5, 4, {0x50}},                     // no whole byte: 0101
        {0x1ABCDEF1, 29, {0xF1, 0xDE, 0xBC, 0xD0}},
        {0x12345678, 32, {0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        BitStream stream;
        stream.WriteField(c.value, c.bits);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.value;
        EXPECT_EQ(Bytes(stream), c.bytes) << c.value;
        uint32_t read = 0;
        ASSERT_TRUE(stream.ReadField(read, c.bits));
        EXPECT_EQ(read, c.value);
    }
}

TEST(BitStreamTest, WritePositionCanMoveBackAndOverwrite) {
    BitStream stream;
    stream.WriteU32(0xFFFFFFFFu);
    stream.SetWriteOffset(4);
    stream.WriteBit(false);
    stream.WriteBit(false);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 6u);
    EXPECT_EQ(stream.GetData()[0] & 0xFC, 0xF0);
}
