#include "Runtime/Utilities/LinkedList.h"

void ListNode::Unlink() {
    if (!IsInList()) {
        return;
    }
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Prev = nullptr;
    m_Next = nullptr;
}

bool ListNode::RemoveFromList() {
    bool wasLinked = IsInList();
    Unlink();
    return wasLinked;
}

void ListNode::InsertBefore(ListNode* position) {
    if (position == this) {
        return;
    }
    Unlink();
    m_Prev = position->m_Prev;
    m_Next = position;
    m_Prev->m_Next = this;
    position->m_Prev = this;
}

void ListNode::InsertAfter(ListNode* position) {
    if (position == this) {
        return;
    }
    InsertBefore(position->m_Next);
}

List::List() {
    m_Root.m_Prev = &m_Root;
    m_Root.m_Next = &m_Root;
}

List::~List() {
    Clear();
    // The root's own links now point to itself; the node destructor must not follow them.
    m_Root.m_Prev = nullptr;
    m_Root.m_Next = nullptr;
}

void List::MoveAll(List& source) {
    if (&source == this || source.empty()) {
        return;
    }
    ListNode* first = source.m_Root.m_Next;
    ListNode* last = source.m_Root.m_Prev;
    source.m_Root.m_Next = &source.m_Root;
    source.m_Root.m_Prev = &source.m_Root;

    first->m_Prev = m_Root.m_Prev;
    m_Root.m_Prev->m_Next = first;
    last->m_Next = &m_Root;
    m_Root.m_Prev = last;
}

void List::Swap(List& other) {
    if (&other == this) {
        return;
    }
    ListNode* prev = m_Root.m_Prev;
    ListNode* next = m_Root.m_Next;
    m_Root.m_Prev = other.m_Root.m_Prev;
    m_Root.m_Next = other.m_Root.m_Next;
    other.m_Root.m_Prev = prev;
    other.m_Root.m_Next = next;
    RepointAfterSwap(other);
    other.RepointAfterSwap(*this);
}

// After the roots exchanged links: a root that points to the other root took an empty
// list and points to itself; otherwise its first and last nodes point back to it.
void List::RepointAfterSwap(List& other) {
    if (m_Root.m_Next == &other.m_Root) {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
        return;
    }
    m_Root.m_Next->m_Prev = &m_Root;
    m_Root.m_Prev->m_Next = &m_Root;
}

size_t List::Size() const {
    size_t count = 0;
    for (const ListNode* node = m_Root.m_Next; node != &m_Root; node = node->m_Next) {
        ++count;
    }
    return count;
}

void List::Clear() {
    ListNode* node = m_Root.m_Next;
    while (node != &m_Root) {
        ListNode* next = node->m_Next;
        node->m_Prev = nullptr;
        node->m_Next = nullptr;
        node = next;
    }
    m_Root.m_Prev = &m_Root;
    m_Root.m_Next = &m_Root;
}
