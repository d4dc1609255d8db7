#pragma once

#include <cstddef>

// A link of an intrusive doubly linked list: objects derive from it and are put in a
// List without any allocation. Both links are none while the node is in no list.
class ListNode {
public:
    ListNode() : m_Prev(nullptr), m_Next(nullptr) {}
    ~ListNode() { Unlink(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    // Joins the neighbours and empties the node's links; nothing when it is in no list.
    void Unlink();
    // As Unlink; answers whether the node was in a list.
    bool RemoveFromList();
    // Links this node directly before the position, taking it out of any list first.
    void InsertBefore(ListNode* position);
    void InsertAfter(ListNode* position);

    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }

private:
    friend class List;

    ListNode* m_Prev;
    ListNode* m_Next;
};

// A ring through a root node; the root points to itself when the list is empty. The list
// does not own its nodes.
class List {
public:
    List();
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    // The first and last nodes, or End() when the list is empty.
    ListNode* First() const { return m_Root.m_Next; }
    ListNode* Last() const { return m_Root.m_Prev; }
    const ListNode* End() const { return &m_Root; }

    void PushBack(ListNode& node) { node.InsertBefore(&m_Root); }
    void PushFront(ListNode& node) { node.InsertAfter(&m_Root); }
    // Moves every node of the source, in order, to the end of this list.
    void MoveAll(List& source);
    void Swap(List& other);
    size_t Size() const;
    // Empties the links of every node and makes the root point to itself.
    void Clear();

private:
    void RepointAfterSwap(List& other);

    ListNode m_Root;
};
