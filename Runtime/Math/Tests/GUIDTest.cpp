/*
 * Checks the text form of a 128-bit identifier held in four 32-bit words, and the generation of
 * new ones. Text is tested by fixed examples, round trips and malformed input. Generation is
 * tested with its normal sources and with device paths that are missing or too short; in those
 * cases the fixed identifier bits must still be set.
 */
#include "Runtime/Math/GUID.h"

#include <gtest/gtest.h>

#include "Runtime/Math/Random.h"
#include "TestSupport/TempDir.h"

namespace {

// Bytes count from the lowest of each word, so index 6 is bits 16 to 23 of data[1].
uint8_t ByteOf(const GUID& guid, int index) {
    return static_cast<uint8_t>(guid.data[index / 4] >> ((index % 4) * 8));
}

// Byte 6 carries 4 in its high half and byte 8 carries binary 10 in its top two bits, the version
// and variant marks of a random UUID. The remaining bits are not constrained.
void ExpectRandomIdentifierBits(const GUID& guid) {
    EXPECT_EQ(0x40, ByteOf(guid, 6) & 0xF0);
    EXPECT_EQ(0x80, ByteOf(guid, 8) & 0xC0);
}

TEST(GUIDTest, TextFormPutsTheLowDigitOfEachWordFirst) {
    GUID guid(0x12345678u, 0x0000000Fu, 0xA0000000u, 0xDEADBEEFu);
    EXPECT_EQ("87654321f00000000000000afeebdaed", GUIDToString(guid));
    EXPECT_EQ(guid, StringToGUID("87654321f00000000000000afeebdaed"));
    EXPECT_EQ("00000000000000000000000000000000", GUIDToString(GUID()));
}

TEST(GUIDTest, RoundTripsThroughItsTextForm) {
    Random random(99);
    for (int i = 0; i < 1000; ++i) {
        GUID guid(random.Get(), random.Get(), random.Get(), random.Get());
        std::string text = GUIDToString(guid);
        EXPECT_EQ(32u, text.size());
        EXPECT_EQ(guid, StringToGUID(text));
    }
}

TEST(GUIDTest, MalformedTextGivesTheZeroGUID) {
    const std::string valid = "0123456789abcdef0123456789abcdef";
    // The base text must parse first; otherwise the rejections below would prove nothing about the
    // single change made to it.
    ASSERT_TRUE(StringToGUID(valid).IsValid());
    // The explicit length 32 keeps the embedded NUL inside the string, so that case fails on its
    // character and not on its length.
    const std::string cases[] = {
        valid.substr(0, 31), valid + "0", "", "0123456789ABCDEF0123456789abcdef",
        "0123456789abcdeg0123456789abcdef", std::string("0123456789abcdef0123456789abcde\0", 32),
        "0123456789abcdef 123456789abcdef",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(StringToGUID(text).IsValid()) << text;
    }
}

TEST(GUIDTest, GeneratedGUIDsCarryTheRandomIdentifierBits) {
    // This starts as the zero GUID, so the first comparison also rules out a zero result.
    GUID previous;
    for (int i = 0; i < 20; ++i) {
        GUID guid;
        GenerateGUID(guid);
        EXPECT_TRUE(guid.IsValid());
        ExpectRandomIdentifierBits(guid);
        EXPECT_NE(previous, guid);
        previous = guid;
    }
}

TEST(GUIDTest, MissingDevicesStillGiveAnIdentifier) {
    TestSupport::TempDir dir;
    std::string missing = dir.file("no-such-device");
    GUID guid;
    GenerateGUIDFromDevices(guid, missing.c_str(), missing.c_str());
    ExpectRandomIdentifierBits(guid);
    EXPECT_TRUE(guid.IsValid());
}

TEST(GUIDTest, AShortDeviceIsReadAsFarAsItGoes) {
    // A device that ends after three bytes: the reads that return nothing give up.
    TestSupport::TempDir dir;
    std::string shortFile = dir.write("short", "abc");
    GUID guid;
    // The second device is null here, so three bytes are the most that the devices can supply for
    // a sixteen-byte identifier.
    GenerateGUIDFromDevices(guid, shortFile.c_str(), nullptr);
    ExpectRandomIdentifierBits(guid);
}

}  // namespace
