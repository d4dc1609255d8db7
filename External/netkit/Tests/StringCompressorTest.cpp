/*
 * Round-trips strings through a BitStream to pin down both ends of the compressor: the encoder
 * shortens text to its limit, while the decoder refuses a count it cannot accept and leaves the
 * caller's string alone.
 */
#include "External/netkit/StringCompressor.h"

#include <gtest/gtest.h>

using NetKit::BitStream;
using NetKit::StringCompressor;

TEST(StringCompressorTest, KeepsStringsUpToTheLimitAndCutsLongerOnes) {
    struct Case {
        size_t length;
        size_t expected;
    };
    const Case cases[] = {{0, 0}, {4095, 4095}, {4096, 4096}, {4097, 4096}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        BitStream stream;
        StringCompressor::EncodeString(text, StringCompressor::kDefaultCharacterLimit, stream);
        // A non-empty start value shows that decoding the zero-length case overwrites the string
        // instead of leaving it.
        std::string read = "unchanged";
        ASSERT_TRUE(StringCompressor::DecodeString(read, StringCompressor::kDefaultCharacterLimit, stream)) << c.length;
        EXPECT_EQ(read, std::string(c.expected, 'x'));
        // Leftover bits would be misread as the start of whatever field follows.
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
}

TEST(StringCompressorTest, Utf8RoundTripsAndIsNeverCutInsideACharacter) {
    const std::string text = "gr\xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC";
    BitStream whole;
    StringCompressor::EncodeString(text, 4096, whole);
    std::string read;
    ASSERT_TRUE(StringCompressor::DecodeString(read, 4096, whole));
    EXPECT_EQ(read, text);

    // A limit of 4 falls inside the second two-byte character: it is left out whole.
    BitStream cut;
    StringCompressor::EncodeString(text, 4, cut);
    // Decoding with the larger limit shows that the shortening happened in the encoder.
    ASSERT_TRUE(StringCompressor::DecodeString(read, 4096, cut));
    EXPECT_EQ(read, "gr\xC3\xBC");
}

TEST(StringCompressorTest, CountsPastTheLimitOrTheBytesLeftDoNotRead) {
    BitStream longer;
    StringCompressor::EncodeString(std::string(100, 'a'), 4096, longer);
    std::string read = "kept";
    EXPECT_FALSE(StringCompressor::DecodeString(read, 99, longer));
    EXPECT_EQ(read, "kept");
    // The refused read consumes nothing, not even the count.
    EXPECT_EQ(longer.GetReadOffset(), 0u);

    BitStream truncated;
    // Claims 50 bytes but supplies five, so the count passes the 4096 limit and only the check
    // against the remaining data can fail.
    truncated.WriteU16(50);
    truncated.WriteBytes("short", 5);
    EXPECT_FALSE(StringCompressor::DecodeString(read, 4096, truncated));
    EXPECT_EQ(read, "kept");
}
