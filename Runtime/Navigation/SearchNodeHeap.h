#pragma once

struct SearchNode;

// Binary min-heap of search nodes keyed on their total cost.
class SearchNodeHeap {
public:
    explicit SearchNodeHeap(int capacity);
    ~SearchNodeHeap();
    SearchNodeHeap(const SearchNodeHeap&) = delete;
    SearchNodeHeap& operator=(const SearchNodeHeap&) = delete;

    bool IsValid() const { return m_Heap != nullptr; }
    void Clear() { m_Size = 0; }
    // Callers push at most capacity nodes (one per pool node).
    void Push(SearchNode* node);
    SearchNode* Pop();
    SearchNode* Top() const { return m_Heap[0]; }
    // The node's total has fallen: move it up.
    void Modify(SearchNode* node);
    bool Empty() const { return m_Size == 0; }
    int Size() const { return m_Size; }
    int Capacity() const { return m_Capacity; }

private:
    void BubbleUp(int i, SearchNode* node);
    void TrickleDown(int i, SearchNode* node);

    SearchNode** m_Heap;
    int m_Capacity;
    int m_Size;
};
