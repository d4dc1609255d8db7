/*
 * Checks the pool that gives each polygon reference one search node, found again through a hash
 * table. GetNode creates a missing node while there is room, FindNode only looks, and indices
 * start at 1 so that 0 can mean no node.
 */
#include "Runtime/Navigation/SearchNodePool.h"

#include <gtest/gtest.h>

TEST(SearchNodePool, HashOfReferences) {
    EXPECT_EQ(0x4636B9C9u, HashPolygonRef(0));
    EXPECT_EQ(0x62BAF5A0u, HashPolygonRef(1));
    // Shares its low sixteen bits with reference 1 but hashes apart, so the upper bits take part.
    EXPECT_EQ(0x828671A5u, HashPolygonRef(0x10001));
}

TEST(SearchNodePool, NodesAreFoundByReferenceInEveryHashSize) {
    // With one bucket all eight nodes share a chain, so lookups have to compare references.
    for (int hashSize : {1, 4, 64}) {
        SearchNodePool pool(8, hashSize);
        for (PolygonRef id = 100; id < 108; ++id) {
            SearchNode* node = pool.GetNode(id);
            ASSERT_NE(nullptr, node) << hashSize;
            EXPECT_EQ(id, node->id);
            EXPECT_EQ(0u, node->GetParent());
            EXPECT_EQ(0u, node->GetFlags());
            EXPECT_EQ(0.0f, node->cost);
            node->SetFlags(kSearchNodeOpen);
            node->SetParent(id - 99);
        }
        EXPECT_EQ(8, pool.GetNodeCount());
        // Full: a new reference gets nothing, the existing ones are still found.
        EXPECT_EQ(nullptr, pool.GetNode(200));
        for (PolygonRef id = 100; id < 108; ++id) {
            SearchNode* node = pool.FindNode(id);
            ASSERT_NE(nullptr, node);
            // Asking again returns the same node and must not reset it: flags and parent are
            // checked after this call.
            EXPECT_EQ(node, pool.GetNode(id));
            EXPECT_EQ(kSearchNodeOpen, node->GetFlags());
            EXPECT_EQ(id - 99, node->GetParent());
            EXPECT_EQ(node, pool.GetNodeAtIndex(pool.GetNodeIndex(node)));
        }
        EXPECT_EQ(1u, pool.GetNodeIndex(pool.FindNode(100)));
        EXPECT_EQ(0u, pool.GetNodeIndex(nullptr));
        EXPECT_EQ(nullptr, pool.GetNodeAtIndex(0));
        pool.Clear();
        EXPECT_EQ(0, pool.GetNodeCount());
        EXPECT_EQ(nullptr, pool.FindNode(100));
        // Reference 200 was refused while the pool was full; Clear made room.
        EXPECT_NE(nullptr, pool.GetNode(200));
    }
}

TEST(SearchNodePool, ParentAndFlagsShareOneWord) {
    SearchNode node = {};
    // Each setter keeps the other's bits, so the shared word has to start at zero.
    node.SetParent(0x3FFFFFFF);
    node.SetFlags(kSearchNodeClosed);
    EXPECT_EQ(0x3FFFFFFFu, node.GetParent());
    EXPECT_EQ(kSearchNodeClosed, node.GetFlags());
    node.SetParent(5);
    EXPECT_EQ(kSearchNodeClosed, node.GetFlags());
    EXPECT_EQ(5u, node.GetParent());
}
