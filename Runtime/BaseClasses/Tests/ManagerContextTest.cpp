/*
 * Checks the table of global managers: the class ID each slot resolves to, how a slot fills and
 * empties, and the flag for a running player. The fixture starts the object model before each
 * test, because managers are created here by class ID through Object::CreateByClassID.
 */
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ManagerContextTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
};

}  // namespace

TEST_F(ManagerContextTest, SlotsResolveTheirManagersClassIds) {
    // The position in the array is the slot number, so the order matters. Slot 18 expects -1, not
    // a class ID.
    const int expected[kManagerCount] = {129, 13, 78,  11, 94,  116, 30,  5,   71,  98,  55,  141,
                                         52,  47, 147, 149, 155, 126, -1, 29, 104, 127, 157, 196};
    const GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot) {
        EXPECT_EQ(expected[slot], table.classIDs[slot]) << slot;
    }
}

TEST_F(ManagerContextTest, DestroyingAManagerEmptiesItsSlot) {
    Object* tags = Object::CreateByClassID(78, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, tags);
    SetManagerInContext(kTagManager, tags);
    EXPECT_EQ(tags, GetGlobalManager(kTagManager));
    EXPECT_EQ(tags, GetGlobalManagerTyped<GlobalGameManager>(kTagManager));
    EXPECT_STREQ("TagManager", tags->GetName());
    DeleteObjectNow(tags);
    EXPECT_EQ(nullptr, GetGlobalManager(kTagManager));
    // The indices just outside 0 to kManagerCount - 1 must answer null, like an empty slot.
    EXPECT_EQ(nullptr, GetGlobalManager(-1));
    EXPECT_EQ(nullptr, GetGlobalManager(kManagerCount));
}

TEST_F(ManagerContextTest, ManagerBasesAreAbstract) {
    for (int classID : {3, 6, 9}) {
        EXPECT_EQ(nullptr, Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault)) << classID;
    }
    Object* scene = Object::CreateByClassID(29, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_TRUE(scene->IsDerivedFrom(3));
    EXPECT_STREQ("Scene", scene->GetName());
    DeleteObjectNow(scene);
}

TEST_F(ManagerContextTest, ThePlayerRunsFromTheStart) {
    EXPECT_TRUE(IsPlayerRunning());
    SetPlayerRunning(false);
    EXPECT_FALSE(IsPlayerRunning());
    // The flag is not part of the fixture, so it is set back for tests that run later in the
    // process.
    SetPlayerRunning(true);
}
