/*
 * Checks the byte-swapping reader both ways: big-endian bytes must read as their values, and
 * natively written floats must come out with their bytes reversed while a packed colour keeps its
 * order. SwappedRecord's Transfer fixes the order of fields that the hand-written byte table
 * follows, so a change to one needs the same change in the other. Tests that feed literal bytes
 * expect a little-endian host.
 */
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"

#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SwappedRecord {
    uint8_t byte = 0;
    uint16_t shortValue = 0;
    int number = 0;
    float real = 0.0f;
    double precise = 0.0;
    std::string text;
    std::vector<Vector3f> points;
    ColorRGBAByte packed;
    ColorRGBAFloat color;
    PPtr<Object> reference;

    static const char* GetTypeString() { return "SwappedRecord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(byte, "byte");
        // byte ends at position 1 and this moves on to 4; the align after shortValue moves from 6
        // to 8. The table's zero padding stands for these gaps.
        transfer.Align();
        transfer.Transfer(shortValue, "shortValue");
        transfer.Align();
        transfer.Transfer(number, "number");
        transfer.Transfer(real, "real");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(text, "text");
        transfer.Transfer(points, "points");
        transfer.Transfer(packed, "packed");
        transfer.Transfer(color, "color");
        transfer.Transfer(reference, "reference");
    }
};

// The record as a big-endian writer stores it, byte by byte.
const std::vector<uint8_t> kBigEndianRecord = {
    0x7F, 0, 0, 0,                                   // byte, padding
    0x12, 0x34, 0, 0,                                // shortValue, padding
    0xFF, 0xFF, 0xFF, 0xFE,                          // number -2
    0x3F, 0x80, 0x00, 0x00,                          // real 1.0
    0x40, 0x00, 0, 0, 0, 0, 0, 0,                    // precise 2.0
    0, 0, 0, 3, 'a', 'b', 'c', 0,                    // text, padding
    0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0,     // one point (1, 2,
    0x40, 0x40, 0, 0,                                // 3)
    10, 20, 30, 40,                                  // packed: red, green, blue, alpha
    0x3E, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0x40, 0, 0, 0x3F, 0x80, 0, 0,  // 0.25 0.5 0.75 1
    0, 0, 0, 0x2A, 0, 0, 0, 0,                       // reference 42
};

}  // namespace

TEST(StreamReadSwapTransferTest, BigEndianBytesReadIntoTheirValues) {
    SwappedRecord read;
    dynamic_array<uint8_t> bytes = Bytes(kBigEndianRecord);
    // The end position must be the table's full 76 bytes, so a field that takes too few or too
    // many is caught even if its own value looks right.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadSwapTransfer>(read, bytes));
    EXPECT_EQ(0x7F, read.byte);
    EXPECT_EQ(0x1234, read.shortValue);
    // Without the swap these bytes would read as 0xFEFFFFFF, which is -16777217.
    EXPECT_EQ(-2, read.number);
    EXPECT_EQ(1.0f, read.real);
    EXPECT_EQ(2.0, read.precise);
    EXPECT_EQ("abc", read.text);
    ASSERT_EQ(1u, read.points.size());
    EXPECT_TRUE(read.points[0] == Vector3f(1, 2, 3));
    EXPECT_TRUE(read.packed == ColorRGBAByte(10, 20, 30, 40));
    EXPECT_TRUE(read.color == ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f));
    // A reference takes two words; the ID is the first, 0x2A, and the zero word after it is only
    // consumed.
    EXPECT_EQ(42, read.reference.GetInstanceID());
}

TEST(StreamReadSwapTransferTest, PackedColourKeepsItsBytesWhileAFloatColourIsSwapped) {
    ColorRGBAByte packed(1, 2, 3, 4);
    ColorRGBAByte packedRead;
    // The writer stores native order and the reader assumes the opposite, so multi-byte values
    // arrive reversed.
    ReadFromBytes<StreamReadSwapTransfer>(packedRead, WriteToBytes(packed));
    EXPECT_TRUE(packed == packedRead);

    ColorRGBAFloat color(1.0f, 0.0f, 0.0f, 1.0f);
    ColorRGBAFloat colorRead;
    ReadFromBytes<StreamReadSwapTransfer>(colorRead, WriteToBytes(color));
    uint32_t bits = 0;
    // The bits are compared because 0x3F800000 reversed is 0x0000803F, a denormal float that is
    // awkward to state as a number.
    std::memcpy(&bits, &colorRead.r, 4);
    EXPECT_EQ(0x0000803Fu, bits);  // 1.0's bytes in the other order
}

TEST(StreamReadSwapTransferTest, SwappingReaderTurnsBigEndianBytesIntoOne) {
    float value = 0.0f;
    ReadFromBytes<StreamReadSwapTransfer>(value, Bytes({0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(1.0f, value);
}
