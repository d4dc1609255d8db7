/*
 * Checks a byte stream that appends stores at its length and reads from a separate position, so
 * values come back in the order stored without a rewind in between. The tests cover how the
 * capacity grows, what a read answers when too few written bytes are left, and a cooked mesh
 * passing through the stream from the kit's cooking to its SDK.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include "External/physicskit/NxPhysics.h"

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
    // 10 + 5000 bytes do not fit into 4096, so twice the store's size is added to the old
    // capacity: 4096 + 2 x 5000 = 14096.
    EXPECT_EQ(stream.GetCapacity(), 4096u + 10000u);
    EXPECT_EQ(stream.GetLength(), 5010u);
}

TEST(MemoryStreamTest, StoringExactlyTheRemainingCapacityStillGrows) {
    MemoryStream stream(64);
    std::vector<NxU8> bytes(64, 1);
    stream.storeBuffer(bytes.data(), 60);
    EXPECT_EQ(stream.GetCapacity(), 64u);
    // 60 + 4 fills the 64 bytes exactly, yet the stream grows: after a store the capacity stays
    // above the length.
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
    // 1 + 2 + 4 + 4 + 8 = 19: the values are packed without padding.
    EXPECT_EQ(stream.GetReadPosition(), 19u);
}

// The buffer holds 4096 bytes after one store, most of them never written: reading them
// would hand back whatever the allocator left there.
TEST(MemoryStreamTest, ReadsPastTheWrittenLengthOrTheCapacityAnswerZeroAndStay) {
    MemoryStream stream;
    stream.storeWord(0x0102);
    // Two of the four bytes are there, but the read is refused as a whole. The position stays at
    // 0, so the word can still be read next.
    EXPECT_EQ(stream.readDword(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_EQ(stream.readWord(), 0x0102);
    EXPECT_EQ(stream.readByte(), 0u);
    EXPECT_EQ(stream.readDouble(), 0.0);
    EXPECT_EQ(stream.GetReadPosition(), 2u);

    NxU8 untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Asks for more than the length and the capacity, and far more than the array holds; a refused
    // read must leave the destination untouched.
    stream.readBuffer(untouched, 5000);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(stream.GetReadPosition(), 2u);

    MemoryStream empty;
    EXPECT_EQ(empty.readFloat(), 0.0f);
    EXPECT_EQ(empty.GetReadPosition(), 0u);
}

}  // namespace

namespace {

// The stream as the cooking uses it: created empty, written by the kit, read back by it.
TEST(MemoryStreamTest, CarriesACookedMeshFromTheCookingToTheSDK) {
    NxSelectPhysicsKit(nullptr);
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
    ASSERT_NE(sdk, nullptr);
    ASSERT_TRUE(NxInitCooking());
    NxVec3 points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    NxU16 indices[6] = {0, 2, 1, 0, 3, 2};
    NxTriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.triangleStrideBytes = 3 * sizeof(NxU16);
    desc.points = points;
    desc.triangles = indices;
    // Must agree with the NxU16 index array and its stride, or the indices would be read at the
    // wrong width.
    desc.flags = NX_MF_16_BIT_INDICES;
    MemoryStream stream(0);
    ASSERT_TRUE(NxCookTriangleMesh(desc, stream));
    // A single growth from 0, so the cooked data is shorter than 4096 bytes.
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 4u);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    // The SDK consumed exactly what the cooking wrote.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetLength());
    sdk->releaseTriangleMesh(*mesh);
    NxCloseCooking();
    sdk->release();
}

}  // namespace
