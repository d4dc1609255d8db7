#include "Runtime/Dynamics/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(MemoryStreamTest, GrowsBy4096ForSmallStoresAndByTwiceTheSizeForLargeOnes) {
    MemoryStream stream;
    EXPECT_EQ(stream.GetCapacity(), 0u);
    EXPECT_EQ(stream.GetBuffer(), nullptr);

    std::vector<NxU8> bytes(5000, 7);
    stream.storeBuffer(bytes.data(), 10);
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stream.GetBuffer()) % 16, 0u);

    stream.storeBuffer(bytes.data(), 5000);
    EXPECT_EQ(stream.GetCapacity(), 4096u + 10000u);
    EXPECT_EQ(stream.GetLength(), 5010u);
}

TEST(MemoryStreamTest, StoringExactlyTheRemainingCapacityStillGrows) {
    MemoryStream stream(64);
    std::vector<NxU8> bytes(64, 1);
    stream.storeBuffer(bytes.data(), 60);
    EXPECT_EQ(stream.GetCapacity(), 64u);
    stream.storeBuffer(bytes.data(), 4);
    EXPECT_EQ(stream.GetCapacity(), 64u + 4096u);
}

TEST(MemoryStreamTest, TypedValuesReadBackInTheOrderStored) {
    MemoryStream stream;
    stream.storeByte(0xAB).storeWord(0x1234).storeDword(0xDEADBEEF).storeFloat(1.5f).storeDouble(-2.25);
    EXPECT_EQ(stream.readByte(), 0xAB);
    EXPECT_EQ(stream.readWord(), 0x1234);
    EXPECT_EQ(stream.readDword(), 0xDEADBEEFu);
    EXPECT_EQ(stream.readFloat(), 1.5f);
    EXPECT_EQ(stream.readDouble(), -2.25);
    EXPECT_EQ(stream.GetReadPosition(), 19u);
}

// The buffer holds 4096 bytes after one store, most of them never written: reading them
// would hand back whatever the allocator left there.
TEST(MemoryStreamTest, ReadsPastTheWrittenLengthOrTheCapacityAnswerZeroAndStay) {
    MemoryStream stream;
    stream.storeWord(0x0102);
    EXPECT_EQ(stream.readDword(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_EQ(stream.readWord(), 0x0102);
    EXPECT_EQ(stream.readByte(), 0u);
    EXPECT_EQ(stream.readDouble(), 0.0);
    EXPECT_EQ(stream.GetReadPosition(), 2u);

    NxU8 untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    stream.readBuffer(untouched, 5000);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(stream.GetReadPosition(), 2u);

    MemoryStream empty;
    EXPECT_EQ(empty.readFloat(), 0.0f);
    EXPECT_EQ(empty.GetReadPosition(), 0u);
}

}  // namespace
