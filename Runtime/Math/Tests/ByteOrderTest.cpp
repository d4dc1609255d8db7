/*
 * Reverses bytes in place, for single values and for raw arrays, and compares the outcome with
 * patterns written out by hand. Integers are checked directly, floating-point values through their
 * bits or a double swap. The array cases begin with fresh copies of one source, because the swap
 * overwrites its input.
 */
#include "Runtime/Math/ByteOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteOrderTest, SwapsEachWidth) {
    uint16_t a = 0x1234;
    SwapEndianBytes16(a);
    EXPECT_EQ(0x3412, a);

    uint32_t b = 0x12345678u;
    SwapEndianBytes32(b);
    EXPECT_EQ(0x78563412u, b);

    uint64_t c = 0x0102030405060708ull;
    SwapEndianBytes64(c);
    EXPECT_EQ(0x0807060504030201ull, c);
}

TEST(ByteOrderTest, FloatsSwapTheirBitsAndBack) {
    float value = 1.0f;  // 0x3F800000
    SwapEndianBytes(value);
    // Copying the bytes into an integer reads the pattern without a conversion: 0x3F800000
    // reversed is 0x0000803F.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    EXPECT_EQ(0x0000803Fu, bits);
    SwapEndianBytes(value);
    EXPECT_EQ(1.0f, value);

    double wide = -2.5;
    SwapEndianBytes(wide);
    SwapEndianBytes(wide);
    EXPECT_EQ(-2.5, wide);
}

TEST(ByteOrderTest, SwapEndianArrayByElementSize) {
    unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    unsigned char shorts[8];
    std::memcpy(shorts, data, 8);
    // The element size comes before the count: 2 and 4 cover the eight bytes as four pairs.
    SwapEndianArray(shorts, 2, 4);
    const unsigned char swappedShorts[8] = {2, 1, 4, 3, 6, 5, 8, 7};
    EXPECT_EQ(0, std::memcmp(swappedShorts, shorts, 8));

    unsigned char words[8];
    std::memcpy(words, data, 8);
    SwapEndianArray(words, 4, 2);
    const unsigned char swappedWords[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(0, std::memcmp(swappedWords, words, 8));

    // Only the first element: the count is honoured.
    unsigned char partial[8];
    std::memcpy(partial, data, 8);
    SwapEndianArray(partial, 4, 1);
    const unsigned char swappedFirst[8] = {4, 3, 2, 1, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(swappedFirst, partial, 8));

    // These element sizes leave the buffer unchanged, even 8.
    for (int size : {1, 3, 8}) {
        unsigned char untouched[8];
        std::memcpy(untouched, data, 8);
        SwapEndianArray(untouched, size, 1);
        EXPECT_EQ(0, std::memcmp(data, untouched, 8)) << size;
    }
}

}  // namespace
