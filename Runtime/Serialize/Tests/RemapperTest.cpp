/*
 * Exercises the two-way mapping between stored objects, given by file index and path ID, and
 * instance IDs. New IDs come from a highest ID that grows in steps of two, either through the maps
 * or, for a chosen file, through a preallocated block whose IDs are computed. The tests run their
 * steps in sequence on one remapper, so most expected numbers depend on the calls before them.
 */
#include "Runtime/Serialize/Remapper.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RemapperTest, StoredObjectsGetEvenIdsInTheOrderTheyAreAskedFor) {
    Remapper remapper;
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID(StoredObjectId(3, 7)));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID(StoredObjectId(0, 1)));
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID(StoredObjectId(3, 7)));
    // A file index of -1 gives the null ID 0, even with a nonzero path ID.
    EXPECT_EQ(0, remapper.GetOrCreateInstanceID(StoredObjectId(-1, 5)));

    StoredObjectId identifier;
    ASSERT_TRUE(remapper.InstanceIDToStoredObjectId(4, identifier));
    EXPECT_EQ(StoredObjectId(0, 1), identifier);
    EXPECT_FALSE(remapper.InstanceIDToStoredObjectId(6, identifier));
    EXPECT_EQ(StoredObjectId(-1, 0), identifier);
}

TEST(RemapperTest, SeparatingTheRangesMovesOnlyALowHighestId) {
    Remapper remapper;
    for (int i = 1; i <= 20; ++i) remapper.GetOrCreateInstanceID(StoredObjectId(0, i));
    EXPECT_EQ(40, remapper.GetHighestID());
    remapper.SeparateInstanceIDRange();
    // Twenty objects reach ID 40, so separating lifts the highest ID to 10000 and the next one is
    // 10002. Below, 5250 objects already reach 10500, and the next is simply 10502.
    EXPECT_EQ(10002, remapper.GetOrCreateInstanceID(StoredObjectId(1, 1)));

    Remapper later;
    for (int i = 1; i <= 5250; ++i) later.GetOrCreateInstanceID(StoredObjectId(0, i));
    later.SeparateInstanceIDRange();
    EXPECT_EQ(10502, later.GetOrCreateInstanceID(StoredObjectId(1, 1)));
}

TEST(RemapperTest, RemovedIdsAreNeverGivenOutAgain) {
    Remapper remapper;
    const InstanceID first = remapper.GetOrCreateInstanceID(StoredObjectId(0, 1));
    remapper.RemoveCompleteID(first);
    EXPECT_FALSE(remapper.IsKnown(first));
    EXPECT_EQ(first + 2, remapper.GetOrCreateInstanceID(StoredObjectId(0, 1)));

    remapper.GetOrCreateInstanceID(StoredObjectId(1, 1));
    remapper.GetOrCreateInstanceID(StoredObjectId(1, -4));
    remapper.GetOrCreateInstanceID(StoredObjectId(2, 1));
    std::set<InstanceID> removed;
    remapper.RemoveCompleteSerializedFileIndex(1, removed);
    // ID 2 was removed and 4 replaced it, so file 1 owns 6 and 8 and file 2 owns 10. After the
    // removal the count goes on at 12.
    EXPECT_EQ((std::set<InstanceID>{6, 8}), removed);
    std::set<InstanceID> left;
    remapper.GetInstanceIDsAtFile(2, left);
    EXPECT_EQ(std::set<InstanceID>{10}, left);
    EXPECT_EQ(12, remapper.GetOrCreateInstanceID(StoredObjectId(1, 1)));
}

TEST(RemapperTest, APreallocatedBlockGivesArithmeticIdsThatNoMapHolds) {
    Remapper remapper;
    remapper.SeparateInstanceIDRange();
    for (int i = 1; i <= 5; ++i) remapper.GetOrCreateInstanceID(StoredObjectId(0, i));
    ASSERT_EQ(10010, remapper.GetHighestID());

    ASSERT_TRUE(remapper.PreallocateIDs(4, 5));
    // The block takes 2 * (5 + 1) IDs because path ID 0 has a slot too: 10010 + 12 = 10022. Slot 0
    // is 10012, so path ID 2 gets 10016.
    EXPECT_EQ(10022, remapper.GetHighestID());
    for (int pathID = 1; pathID <= 5; ++pathID) {
        EXPECT_EQ(10012 + 2 * pathID, remapper.GetOrCreateInstanceID(StoredObjectId(4, pathID)));
    }
    StoredObjectId identifier;
    ASSERT_TRUE(remapper.InstanceIDToStoredObjectId(10016, identifier));
    EXPECT_EQ(StoredObjectId(4, 2), identifier);
    EXPECT_FALSE(remapper.IsKnown(10016));
    // Other files use the maps while the block is active.
    EXPECT_EQ(10024, remapper.GetOrCreateInstanceID(StoredObjectId(1, 1)));

    remapper.ClearPreallocatedIDs();
    EXPECT_FALSE(remapper.InstanceIDToStoredObjectId(10016, identifier));
    EXPECT_EQ(10026, remapper.GetOrCreateInstanceID(StoredObjectId(4, 2)));
}

TEST(RemapperTest, PathIdsOutsideTheBlockFallBackToTheMaps) {
    Remapper remapper;
    ASSERT_TRUE(remapper.PreallocateIDs(1, 3));
    EXPECT_EQ(8, remapper.GetHighestID());
    // 0, negative and past-H path ids would land in other files' ids.
    const int kOutside[] = {0, -1, -100000, 4, std::numeric_limits<int32_t>::min()};
    // The block spans 2 to 8, with path IDs 1 to 3 at 4, 6 and 8, so the maps go on from 10.
    InstanceID expected = 10;
    for (int pathID : kOutside) {
        SCOPED_TRACE(pathID);
        const InstanceID id = remapper.GetOrCreateInstanceID(StoredObjectId(1, pathID));
        EXPECT_EQ(expected, id);
        EXPECT_TRUE(remapper.IsKnown(id));
        StoredObjectId identifier;
        ASSERT_TRUE(remapper.InstanceIDToStoredObjectId(id, identifier));
        EXPECT_EQ(StoredObjectId(1, pathID), identifier);
        expected += 2;
    }
    // The block's first id (path id 0) and odd ids are not in the block.
    StoredObjectId identifier;
    EXPECT_FALSE(remapper.InstanceIDToStoredObjectId(2, identifier));
    EXPECT_FALSE(remapper.InstanceIDToStoredObjectId(5, identifier));
}

TEST(RemapperTest, ABlockThatWouldPassTheLargestIdIsRefused) {
    Remapper remapper;
    // Two IDs per slot would overflow a 32-bit ID here, so the call must fail before it changes
    // the highest ID. The block of 1000 then starts from 0 and ends at 2 * 1001 = 2002.
    EXPECT_FALSE(remapper.PreallocateIDs(0, std::numeric_limits<int32_t>::max()));
    EXPECT_FALSE(remapper.HasPreallocatedBlock());
    EXPECT_EQ(0, remapper.GetHighestID());
    EXPECT_TRUE(remapper.PreallocateIDs(0, 1000));
    EXPECT_EQ(2002, remapper.GetHighestID());
}

}  // namespace
