/*
 * Pins the edge behaviour of scalar helpers: float-to-integer conversion, wrapping, powers of two,
 * finiteness, inverse square roots and normalized quantisation. Tables pair inputs with expected
 * outputs, and the streamed input identifies a failing row.
 */
#include "Runtime/Math/FloatConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatConversionTest, FloorToInt) {
    // Values next to an integer show that flooring is exact: -1.0000001 gives -2 and 0.99999994
    // gives 0. NaN maps to 0, and values beyond the int range saturate.
    const struct {
        float in;
        int out;
    } cases[] = {{1.7f, 1},       {-1.0f, -1},       {-0.5f, -1},     {-1.0000001f, -2},  {0.0f, 0},
                 {-3.0f, -3},     {2.0f, 2},         {kNaN, 0},       {1e20f, INT32_MAX}, {-1e20f, INT32_MIN},
                 {-0.0f, 0},      {-2.9999998f, -3}, {0.99999994f, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.out, FloorToInt(c.in)) << c.in;
}

TEST(FloatConversionTest, TruncateToInt) {
    // The input is a double because 2147483647.5 has no float form; a float would round it to
    // 2147483648. Truncation drops the half and lands on INT32_MAX.
    const struct {
        double in;
        int out;
    } cases[] = {{1.7, 1},         {-1.7, -1},         {kNaN, 0}, {kInfinity, INT32_MAX}, {-kInfinity, INT32_MIN},
                 {1e20, INT32_MAX}, {-1e20, INT32_MIN}, {0.0, 0}, {2147483647.5, INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(c.out, TruncateToInt(c.in)) << c.in;
}

TEST(FloatConversionTest, Repeat) {
    // The result lies from 0 up to but excluding the length: -0.5 wraps to 1.5, and 4.0 over
    // length 2 gives 0.
    EXPECT_FLOAT_EQ(1.5f, Repeat(-0.5f, 2.0f));
    EXPECT_FLOAT_EQ(0.0f, Repeat(4.0f, 2.0f));
    EXPECT_FLOAT_EQ(0.5f, Repeat(2.5f, 1.0f));
}

TEST(FloatConversionTest, PowersOfTwo) {
    // Ties go up in the closest column: 6 is equally far from 4 and 8 and gives 8. Zero has no
    // logarithm and reports -1.
    const struct {
        uint32_t in;
        uint32_t next;
        uint32_t closest;
        int floorLog2;
    } cases[] = {
        {0, 0, 0, -1},  {1, 1, 1, 0},   {3, 4, 4, 1},   {4, 4, 4, 2},
        {5, 8, 4, 2},   {6, 8, 8, 2},   {7, 8, 8, 2},   {0x80000000u, 0x80000000u, 0x80000000u, 31},
        {0x80000001u, 0, 0, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.next, NextPowerOfTwo(c.in)) << c.in;
        EXPECT_EQ(c.closest, ClosestPowerOfTwo(c.in)) << c.in;
        EXPECT_EQ(c.floorLog2, FloorLog2(c.in)) << c.in;
    }
}

TEST(FloatConversionTest, IsFinite) {
    EXPECT_FALSE(IsFinite(kInfinity));
    EXPECT_FALSE(IsFinite(-kInfinity));
    EXPECT_FALSE(IsFinite(kNaN));
    // This is the largest finite float, so the check must not reject extreme magnitudes.
    EXPECT_TRUE(IsFinite(3.40282347e38f));
    EXPECT_TRUE(IsFinite(-3.40282347e38f));
    EXPECT_TRUE(IsFinite(0.0f));
}

TEST(FloatConversionTest, InverseSquareRoots) {
    EXPECT_EQ(0.5f, InvSqrtOrZero(4.0f));
    EXPECT_EQ(0.0f, InvSqrtOrZero(0.0f));
    // Negative zero compares equal to zero, so only the sign bit shows that the sign is kept.
    EXPECT_TRUE(std::signbit(InvSqrtOrZero(-0.0f)));
    EXPECT_EQ(0.5f, InvSqrtDouble(4.0f));
    EXPECT_FLOAT_EQ(1.0f / std::sqrt(3.0f), InvSqrtDouble(3.0f));
}

TEST(FloatConversionTest, NormalizedFloatToByteAndUInt16) {
    // Both widths round to nearest: 0.999 * 255 is 254.7 and gives 255, while 0.999 * 65535 is
    // 65469.5 less a little and gives 65469. NaN becomes 0.
    const struct {
        float in;
        uint8_t byte;
        uint16_t word;
    } cases[] = {{0.5f, 128, 32768}, {1.2f, 255, 65535}, {-3.0f, 0, 0},       {0.998f, 254, 65404},
                 {0.999f, 255, 65469}, {1.0f, 255, 65535}, {0.0f, 0, 0},     {kNaN, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.byte, NormalizedFloatToByte(c.in)) << c.in;
        EXPECT_EQ(c.word, FloatToNormalizedUInt16(c.in)) << c.in;
    }
}

}  // namespace
