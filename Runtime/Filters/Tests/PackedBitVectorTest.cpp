/*
 * Checks how integers, floats and quaternions are packed into a few bits per value and read back,
 * including the exact bit layout, the rounding error and odd input. Helpers pack and unpack whole
 * vectors in one call, and the tests compare the stored fields as well as the values that return.
 * Some tests write the stored fields by hand, to see how reading and the consistency check treat
 * data that packing did not produce.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float kPackedInf = std::numeric_limits<float>::infinity();

std::vector<uint32_t> UnpackAll(const PackedBitVectorInt& packed) {
    std::vector<uint32_t> values(packed.m_NumItems);
    packed.UnpackInts(values.data());
    return values;
}

std::vector<float> UnpackAll(const PackedBitVectorFloat& packed) {
    std::vector<float> values(packed.m_NumItems);
    // Reads single values from item 0 on; the count of -1 asks for all of them.
    packed.UnpackFloats(values.data(), 1, sizeof(float), 0, -1);
    return values;
}

PackedBitVectorFloat PackFloats(const std::vector<float>& values, int bitSize, bool adjust = false) {
    PackedBitVectorFloat packed;
    packed.PackFloats(values.data(), 1, sizeof(float), static_cast<int>(values.size()), bitSize, adjust);
    return packed;
}

Quaternionf RoundTrip(const Quaternionf& q, PackedBitVectorQuat* packedOut = nullptr) {
    PackedBitVectorQuat packed;
    packed.PackQuats(&q, 1);
    // Starts with values no unit quaternion can have, so a component that unpacking fails to write
    // is noticed.
    Quaternionf result(9, 9, 9, 9);
    packed.UnpackQuats(&result);
    if (packedOut != nullptr) *packedOut = packed;
    return result;
}

uint32_t Word(const PackedBitVectorQuat& packed) {
    // Joins the bytes lowest first. The top byte is widened to unsigned before the shift, since a
    // byte of 128 or more shifted by 24 does not fit a signed int.
    return packed.m_Data[0] | packed.m_Data[1] << 8 | packed.m_Data[2] << 16 |
           static_cast<uint32_t>(packed.m_Data[3]) << 24;
}

}  // namespace

TEST(PackedBitVectorTest, IntegersTakeTheBitsOfTheLargestAndPackLowBitsFirst) {
    struct Case {
        std::vector<uint32_t> values;
        int bits;
        size_t bytes;
    } cases[] = {
        {{0, 300, 7}, 9, 4},
        {{0, 0, 0}, 0, 0},
        {{1}, 1, 1},
        {{0xFFFFFFFFu, 1}, 32, 8},
        {{1, 2, 3}, 2, 1},
    };
    for (const Case& c : cases) {
        PackedBitVectorInt packed;
        packed.PackInts(c.values.data(), static_cast<int>(c.values.size()));
        EXPECT_EQ(c.values.size(), packed.m_NumItems);
        EXPECT_EQ(c.bits, packed.m_BitSize);
        EXPECT_EQ(c.bytes, packed.m_Data.size());
        EXPECT_EQ(c.values, UnpackAll(packed));
    }
    PackedBitVectorInt packed;
    const uint32_t values[] = {1, 2, 3};
    packed.PackInts(values, 3);
    // Two bits per item from the bottom up: 1 + 8 + 48 gives 57.
    EXPECT_EQ(1 | 2 << 2 | 3 << 4, packed.m_Data[0]);
}

TEST(PackedBitVectorTest, IntegerReadingIgnoresBitsAboveTheBitSize) {
    PackedBitVectorInt packed;
    packed.m_NumItems = 2;
    packed.m_BitSize = 3;
    // Two items of three bits use six of the eight set bits. Each must read as 7, with neither its
    // neighbour's bits nor the two spare ones mixed in.
    packed.m_Data = {0xFF};
    EXPECT_EQ((std::vector<uint32_t>{7, 7}), UnpackAll(packed));
}

TEST(PackedBitVectorTest, ThousandPositionsSpanMinusOneToOneAtTwentyBits) {
    std::vector<float> positions;
    for (int i = 0; i < 3000; ++i) positions.push_back(-1.0f + 2.0f * static_cast<float>(i % 1000) / 999.0f);
    PackedBitVectorFloat packed;
    // A thousand groups of three floats share one start and range. They count as 3000 items, and
    // 3000 times 20 bits is 7500 bytes.
    packed.PackFloats(positions.data(), 3, 3 * sizeof(float), 1000, 20, false);
    EXPECT_EQ(3000u, packed.m_NumItems);
    EXPECT_EQ(-1.0f, packed.m_Start);
    EXPECT_EQ(2.0f, packed.m_Range);
    EXPECT_EQ(20, packed.m_BitSize);
    EXPECT_EQ(7500u, packed.m_Data.size());
    std::vector<float> read = UnpackAll(packed);
    // The tolerance is one step of the code, the range of 2 divided by the highest 20-bit value.
    for (int i = 0; i < 3000; ++i) EXPECT_NEAR(positions[i], read[i], 2.0 / 1048575.0) << i;
}

TEST(PackedBitVectorTest, AdjustedBitSizeGrowsWithTheRange) {
    struct Case {
        float largest;
        // The width follows the base-2 logarithm of the range: a range of 4 adds two bits to 16
        // and 0.25 takes two away. A range of zero has no logarithm and leaves the width as
        // requested.
        int bits;
    } cases[] = {{1.0f, 16}, {4.0f, 18}, {0.25f, 14}, {0.0f, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bits, PackFloats({0.0f, c.largest}, 16, true).m_BitSize) << c.largest;
    }
    // A request for 40 bits is cut to 32, the widest item allowed.
    EXPECT_EQ(32, PackFloats({0.0f, 1.0f}, 40).m_BitSize);
}

TEST(PackedBitVectorTest, EqualFloatsStoreZerosAndReadBackExactly) {
    // With no spread between the values the start alone carries them, so they return without
    // rounding.
    PackedBitVectorFloat packed = PackFloats({0.37f, 0.37f, 0.37f}, 6);
    EXPECT_EQ(0.0f, packed.m_Range);
    for (uint8_t byte : packed.m_Data) EXPECT_EQ(0, byte);
    EXPECT_EQ((std::vector<float>{0.37f, 0.37f, 0.37f}), UnpackAll(packed));
}

TEST(PackedBitVectorTest, InfinitiesAndNotANumberPackWithoutLeavingTheFiniteRange) {
    PackedBitVectorFloat packed = PackFloats({-1.0f, kPackedInf, 3.0f, std::nanf(""), -kPackedInf}, 6);
    // Start and range come from the finite values -1 and 3. Positive infinity then reads as the
    // upper end, while negative infinity and the value that is not a number read as the start.
    EXPECT_EQ(-1.0f, packed.m_Start);
    EXPECT_EQ(4.0f, packed.m_Range);
    std::vector<float> read = UnpackAll(packed);
    EXPECT_EQ(-1.0f, read[0]);
    EXPECT_FLOAT_EQ(3.0f, read[1]);
    EXPECT_FLOAT_EQ(3.0f, read[2]);
    EXPECT_EQ(-1.0f, read[3]);
    EXPECT_EQ(-1.0f, read[4]);

    // With no finite value at all, both start and range become zero.
    PackedBitVectorFloat steps = PackFloats({kPackedInf, kPackedInf}, 6);
    EXPECT_EQ(0.0f, steps.m_Start);
    EXPECT_EQ(0.0f, steps.m_Range);
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), UnpackAll(steps));
}

TEST(PackedBitVectorTest, StoredRangesThatAreNoSpanReadAsTheStart) {
    PackedBitVectorFloat packed = PackFloats({0.0f, 1.0f}, 6);
    for (float range : {0.0f, -2.0f, kPackedInf, std::nanf("")}) {
        // The codes stay as packed and the one for 1.0 is not zero, so reading the start for both
        // items shows that the codes are disregarded for such a range.
        packed.m_Range = range;
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), UnpackAll(packed)) << range;
    }
}

TEST(PackedBitVectorTest, IdentityDropsTheLargestComponentAsHeaderThree) {
    PackedBitVectorQuat packed;
    Quaternionf read = RoundTrip(Quaternionf(0, 0, 0, 1), &packed);
    const uint32_t word = Word(packed);
    // The lowest two header bits give the index of the dropped component, here 3 for w, and the
    // next bit gives its sign. Behind them follow codes of 9, 10 and 10 bits, which fill the
    // 32-bit word.
    EXPECT_EQ(3u, word & 7u);
    EXPECT_EQ(255u, (word >> 3) & 511u);
    EXPECT_EQ(511u, (word >> 12) & 1023u);
    EXPECT_EQ(511u, (word >> 22) & 1023u);
    // Zero has no exact code: 255 of 255.5 decodes to about -0.002. The rebuilt w is therefore
    // slightly below 1 and is compared with a tolerance.
    EXPECT_FLOAT_EQ(static_cast<float>(255 / 255.5 - 1), read.x);
    EXPECT_FLOAT_EQ(static_cast<float>(511 / 511.5 - 1), read.y);
    EXPECT_FLOAT_EQ(static_cast<float>(511 / 511.5 - 1), read.z);
    EXPECT_NEAR(1.0f, read.w, 1e-5f);

    Quaternionf negated = RoundTrip(Quaternionf(0, 0, 0, -1), &packed);
    // A negative dropped component adds 4 to the header, so index 3 becomes 7.
    EXPECT_EQ(7u, Word(packed) & 7u);
    EXPECT_NEAR(-1.0f, negated.w, 1e-5f);
}

TEST(PackedBitVectorTest, TheLargestComponentIsDroppedAndTiesGoToTheLowerIndex) {
    struct Case {
        Quaternionf q;
        uint32_t header;
    } cases[] = {
        {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0},
        {Quaternionf(0.1f, -0.9f, 0.3f, 0.3f), 5},
        {Quaternionf(0.2f, 0.2f, 0.9f, 0.3f), 2},
        {Quaternionf(-0.8f, 0.2f, 0.2f, 0.5f), 4},
    };
    for (const Case& c : cases) {
        // The dropped component is rebuilt from the other three on the basis of unit length, so
        // the input has to be normalised first.
        float length = std::sqrt(c.q.x * c.q.x + c.q.y * c.q.y + c.q.z * c.q.z + c.q.w * c.q.w);
        Quaternionf unit(c.q.x / length, c.q.y / length, c.q.z / length, c.q.w / length);
        PackedBitVectorQuat packed;
        Quaternionf read = RoundTrip(unit, &packed);
        EXPECT_EQ(c.header, Word(packed) & 7u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(unit[i], read[i], 0.005f) << c.header << " " << i;
    }
}

TEST(PackedBitVectorTest, StoredCodesThatAreNoRotationRebuildAZeroComponent) {
    PackedBitVectorQuat packed;
    packed.m_NumItems = 1;
    // Header 0 drops x, and the zero codes read as -1 for the other three. Their squares sum to 3,
    // which leaves 1 - 3 = -2 for x squared, so x has to become 0 instead of the root of a
    // negative number.
    packed.m_Data = {0, 0, 0, 0};
    Quaternionf read;
    packed.UnpackQuats(&read);
    EXPECT_EQ(0.0f, read.x);
    EXPECT_EQ(-1.0f, read.y);
}

TEST(PackedBitVectorTest, ConsistencyNeedsTheBytesOfEveryItemAndAtMostThirtyTwoBits) {
    PackedBitVectorInt ints;
    ints.m_NumItems = 3;
    ints.m_BitSize = 9;
    // Three items of 9 bits need 27 bits, so four bytes are just enough and three are not.
    ints.m_Data.assign(4, 0);
    EXPECT_TRUE(ints.IsConsistent());
    ints.m_Data.pop_back();
    EXPECT_FALSE(ints.IsConsistent());
    ints.m_NumItems = 0;
    ints.m_BitSize = 33;
    // A width over 32 is refused even when there are no items to read.
    EXPECT_FALSE(ints.IsConsistent());

    PackedBitVectorFloat floats = PackFloats({1.0f, 2.0f, 3.0f}, 6);
    EXPECT_TRUE(floats.IsConsistent());
    // Three items of 6 bits were packed into 3 bytes, but five would need 30 bits and so a fourth
    // byte.
    floats.m_NumItems = 5;
    EXPECT_FALSE(floats.IsConsistent());

    PackedBitVectorQuat quats;
    // At four bytes per quaternion this count needs more bytes than 32 bits can express, while the
    // eight bytes present hold exactly two items.
    quats.m_NumItems = 0xFFFFFFFFu;
    quats.m_Data.assign(8, 0);
    EXPECT_FALSE(quats.IsConsistent());
    quats.m_NumItems = 2;
    EXPECT_TRUE(quats.IsConsistent());
}
