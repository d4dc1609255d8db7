/*
 * Checks the heap that hands out search nodes by lowest total. It holds pointers to nodes owned by
 * the caller, so each test sizes its node vector before pushing and leaves it alone afterwards.
 */
#include "Runtime/Navigation/SearchNodeHeap.h"

#include "Runtime/Navigation/SearchNodePool.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SearchNodeHeap, PopsInOrderOfTotal) {
    const float totals[] = {5, 3, 8, 1, 9, 3, 7, 0.5f};
    std::vector<SearchNode> nodes(8);
    SearchNodeHeap heap(8);
    for (int i = 0; i < 8; ++i) {
        nodes[i].total = totals[i];
        nodes[i].id = static_cast<PolygonRef>(i);
        heap.Push(&nodes[i]);
    }
    EXPECT_EQ(8, heap.Size());
    EXPECT_EQ(&nodes[7], heap.Top());
    float previous = -1.0f;
    while (!heap.Empty()) {
        SearchNode* node = heap.Pop();
        // Less or equal, because the total 3 occurs twice.
        EXPECT_LE(previous, node->total);
        previous = node->total;
    }
}

TEST(SearchNodeHeap, EqualTotalsComeOutInHeapOrder) {
    std::vector<SearchNode> nodes(3);
    SearchNodeHeap heap(3);
    nodes[0].total = 1;
    nodes[1].total = 2;
    // The same total as nodes[1], so only the heap's handling of ties decides which of the two
    // comes out first.
    nodes[2].total = 2;
    for (SearchNode& node : nodes) heap.Push(&node);
    EXPECT_EQ(&nodes[0], heap.Pop());
    // The last node trickles down from the top; the left child wins the tie and moves up.
    EXPECT_EQ(&nodes[1], heap.Pop());
    EXPECT_EQ(&nodes[2], heap.Pop());
}

TEST(SearchNodeHeap, ModifyMovesAFallenNodeUp) {
    std::vector<SearchNode> nodes(5);
    SearchNodeHeap heap(5);
    for (int i = 0; i < 5; ++i) {
        nodes[i].total = static_cast<float>(10 + i);
        heap.Push(&nodes[i]);
    }
    nodes[4].total = 1.0f;
    // The heap cannot notice a total written from outside. Without this call nodes[4] would stay
    // below nodes[0], whose total is 10.
    heap.Modify(&nodes[4]);
    EXPECT_EQ(&nodes[4], heap.Pop());
    EXPECT_EQ(&nodes[0], heap.Pop());
    heap.Clear();
    EXPECT_TRUE(heap.Empty());
}
