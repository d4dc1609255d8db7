/*
 * Checks a freshly created layer table through its getters and setters, then through the type tree
 * it writes about itself. The fixture makes a new table for each test, so a cost set in one cannot
 * show up in another. The type tree test drives a transfer by hand between entering and leaving
 * the root field, then reads names and edit flags from the nodes that result.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

const TypeTree& Child(const TypeTree& node, size_t index) { return *std::next(node.m_Children.begin(), long(index)); }

class NavMeshLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        layers = CreateObjectAtRuntime<NavMeshLayers>();
    }
    void TearDown() override { DeleteObjectNow(layers); }
    NavMeshLayers* layers = nullptr;
};

}  // namespace

TEST_F(NavMeshLayersTest, AFreshTableHasTheBuiltInLayers) {
    EXPECT_EQ(0, layers->GetNavMeshLayerFromName("Default"));
    EXPECT_EQ(1, layers->GetNavMeshLayerFromName("Not Walkable"));
    EXPECT_EQ(2, layers->GetNavMeshLayerFromName("Jump"));
    EXPECT_FLOAT_EQ(2.0f, layers->GetLayerCost(2));
    EXPECT_FLOAT_EQ(1.0f, layers->GetLayerCost(31));
    // The first unnamed user layer answers to the empty name; names match byte by byte.
    EXPECT_EQ(3, layers->GetNavMeshLayerFromName(""));
    EXPECT_EQ(-1, layers->GetNavMeshLayerFromName("jump"));
    // Read together with the lock cases of the last test: 2 goes with a locked name and an open
    // cost, 0 with both locked, 3 with both open.
    const int editTypes[] = {2, 0, 2, 3, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(editTypes[i], layers->GetLayer(i).editType) << i;
}

TEST_F(NavMeshLayersTest, IndicesOutsideTheTableAreRefused) {
    layers->SetLayerCost(4, 5.0f);
    EXPECT_FLOAT_EQ(5.0f, layers->GetLayerCost(4));
    for (int index : {-1, 32}) {
        ReportRecorder reports;
        EXPECT_EQ(0.0f, layers->GetLayerCost(index));
        layers->SetLayerCost(index, 9.0f);
        ASSERT_EQ(2u, reports.messages().size()) << index;
        EXPECT_EQ("Index out of bounds", reports.messages()[0]);
        EXPECT_EQ("Index out of bounds", reports.messages()[1]);
    }
    // A refused write must not land in some other slot either, as it would if the index were
    // clamped or wrapped.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i) EXPECT_NE(9.0f, layers->GetLayerCost(i));
}

TEST_F(NavMeshLayersTest, TheTypeTreeNamesEveryEntryAndMarksWhatMayNotBeEdited) {
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, layers, sizeof(*layers));
    transfer.EnterField("Base", "NavMeshLayers", layers, 0);
    layers->Transfer(transfer);
    transfer.LeaveField();
    ASSERT_EQ(32u, tree.m_Children.size());
    EXPECT_EQ("Built-in Layer 0", Child(tree, 0).m_Name);
    EXPECT_EQ("Built-in Layer 2", Child(tree, 2).m_Name);
    EXPECT_EQ("User Layer 0", Child(tree, 3).m_Name);
    // User names count from zero after the three built-in entries, so entry 31 is number 31 - 3 =
    // 28.
    EXPECT_EQ("User Layer 28", Child(tree, 31).m_Name);
    struct Case {
        int entry;
        bool nameLocked;
        bool costLocked;
    };
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        const TypeTree& entry = Child(tree, size_t(c.entry));
        EXPECT_EQ("NavMeshLayerData", entry.m_Type);
        ASSERT_EQ(3u, entry.m_Children.size());
        EXPECT_EQ(c.nameLocked, (Child(entry, 0).m_MetaFlag & kNavLayerNotEditableField) != 0) << c.entry;
        EXPECT_EQ(c.costLocked, (Child(entry, 1).m_MetaFlag & kNavLayerNotEditableField) != 0) << c.entry;
        EXPECT_EQ("editType", Child(entry, 2).m_Name);
        // Comparing with both bits demands both; a test for non-zero would pass with one.
        EXPECT_EQ(kNavLayerHiddenField | kNavLayerNotEditableField,
                  Child(entry, 2).m_MetaFlag & (kNavLayerHiddenField | kNavLayerNotEditableField));
    }
}
