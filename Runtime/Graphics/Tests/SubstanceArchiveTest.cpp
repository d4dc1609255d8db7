/*
 * Writes an archive's package bytes to a stream and reads them into a second object, checking the
 * size, the bytes and the memory label of the array.
 */
#include "Runtime/Graphics/SubstanceArchive.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

TEST(SubstanceArchiveTest, PackageBytesRoundTripAlignedToFour) {
    StartObjectModel();
    SubstanceArchive* stored = CreateObjectAtRuntime<SubstanceArchive>();
    const uint8_t package[5] = {1, 2, 3, 4, 0xAB};
    stored->GetPackageData().assign(package, package + 5);
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    // Name (4), count (4), 5 bytes and 3 of alignment.
    EXPECT_EQ(16u, bytes.size());
    SubstanceArchive* read = CreateObjectAtRuntime<SubstanceArchive>();
    // The reader has to use up the padding as well, or whatever followed in a longer stream would
    // start at the wrong offset.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    ASSERT_EQ(5u, read->GetPackageData().size());
    EXPECT_EQ(0xAB, read->GetPackageData()[4]);
    EXPECT_EQ(kMemDynamicArray, read->GetPackageData().label());
    DeleteObjectNow(stored);
    DeleteObjectNow(read);
}
