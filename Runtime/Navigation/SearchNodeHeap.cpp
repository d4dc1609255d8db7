/*
 * Keeps pointers to search nodes in an array where slot i has its children at 2i + 1 and 2i + 2
 * and no child is cheaper than its parent, so the cheapest sits in slot 0. Each placement ends in
 * BubbleUp, and the nodes themselves are not freed here.
 */
#include "Runtime/Navigation/SearchNodeHeap.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/SearchNodePool.h"
#include "Runtime/Utilities/LogAssert.h"

SearchNodeHeap::SearchNodeHeap(int capacity) : m_Heap(nullptr), m_Capacity(capacity), m_Size(0) {
    Assert(capacity > 0);
    m_Heap = static_cast<SearchNode**>(NavAllocate(sizeof(SearchNode*) * (capacity + 1), kNavAllocPermanent));
    if (!m_Heap) m_Capacity = 0;
}

SearchNodeHeap::~SearchNodeHeap() { NavFree(m_Heap); }

void SearchNodeHeap::Push(SearchNode* node) {
    Assert(m_Size < m_Capacity + 1);
    m_Size++;
    BubbleUp(m_Size - 1, node);
}

SearchNode* SearchNodeHeap::Pop() {
    Assert(m_Size > 0);
    SearchNode* result = m_Heap[0];
    m_Size--;
    TrickleDown(0, m_Heap[m_Size]);
    return result;
}

// Finds the node by a linear scan; one that is not in the heap changes nothing.
void SearchNodeHeap::Modify(SearchNode* node) {
    for (int i = 0; i < m_Size; ++i) {
        if (m_Heap[i] == node) {
            BubbleUp(i, node);
            return;
        }
    }
}

void SearchNodeHeap::BubbleUp(int i, SearchNode* node) {
    int parent = (i - 1) / 2;
    while (i > 0 && m_Heap[parent]->total > node->total) {
        m_Heap[i] = m_Heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_Heap[i] = node;
}

// Pulls the cheaper child up all the way to a leaf without looking at node, then lets BubbleUp
// raise node to its place.
void SearchNodeHeap::TrickleDown(int i, SearchNode* node) {
    int child = i * 2 + 1;
    while (child < m_Size) {
        if (child + 1 < m_Size && m_Heap[child]->total > m_Heap[child + 1]->total) child++;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = i * 2 + 1;
    }
    BubbleUp(i, node);
}
