/*
 * Exercises a doubly linked list whose links live inside the items, so the list does not own them
 * and the tests keep them on the stack. End() is a sentinel that stands both after the last node
 * and before the first, which closes the links into a ring. The tests follow order and membership
 * as nodes move, lists swap or merge, and either a node or its list is destroyed first.
 */
#include "Runtime/Utilities/LinkedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item : ListNode {
    explicit Item(int value) : value(value) {}
    int value;
};

std::vector<int> Values(const List& list) {
    std::vector<int> values;
    for (ListNode* node = list.First(); node != list.End(); node = node->GetNext()) {
        values.push_back(static_cast<Item*>(node)->value);
        // Checks the backward links during the forward walk; at the last node this covers the
        // sentinel's link too.
        EXPECT_EQ(node, node->GetNext()->GetPrev());
    }
    return values;
}

}  // namespace

TEST(LinkedList, PushBackAndPushFront) {
    Item a(1), b(2), c(3);
    List list;
    list.PushBack(b);
    list.PushFront(a);
    list.PushBack(c);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Values(list));
    EXPECT_EQ(3u, list.Size());
    // Linking a linked node moves it.
    list.PushBack(a);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), Values(list));
}

TEST(LinkedList, PushFrontOnAnEmptyListEqualsPushBack) {
    Item a(1), b(1);
    List front, back;
    front.PushFront(a);
    back.PushBack(b);
    EXPECT_EQ(Values(front), Values(back));
    EXPECT_EQ(front.First(), front.Last());
    EXPECT_EQ(front.End(), a.GetPrev());
    EXPECT_EQ(front.End(), a.GetNext());
}

TEST(LinkedList, RemovingANodeInNoListChangesNothing) {
    Item lonely(1), a(2);
    EXPECT_FALSE(lonely.RemoveFromList());
    EXPECT_FALSE(lonely.IsInList());

    List list;
    list.PushBack(a);
    // Inserting a node before itself must leave it where it is.
    a.InsertBefore(&a);
    EXPECT_EQ((std::vector<int>{2}), Values(list));
    EXPECT_TRUE(a.RemoveFromList());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(nullptr, a.GetNext());
}

TEST(LinkedList, SwapWithAnEmptyList) {
    Item a(1), b(2), c(3);
    List empty, full;
    full.PushBack(a);
    full.PushBack(b);
    full.PushBack(c);
    empty.Swap(full);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Values(empty));
    // Exchanging the ends of the lists is not enough. The outer nodes must point to the new list's
    // sentinel, or a walk would never meet its End().
    EXPECT_EQ(empty.End(), a.GetPrev());
    EXPECT_EQ(empty.End(), c.GetNext());
    EXPECT_TRUE(full.empty());
    EXPECT_EQ(full.End(), full.First());
    EXPECT_EQ(full.End(), full.Last());

    Item d(4);
    full.PushBack(d);
    full.Swap(empty);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Values(full));
    EXPECT_EQ((std::vector<int>{4}), Values(empty));
}

TEST(LinkedList, MoveAllAppendsInOrderAndEmptiesTheSource) {
    Item a(1), b(2), c(3), d(4);
    List target, source;
    target.PushBack(a);
    source.PushBack(b);
    source.PushBack(c);
    target.MoveAll(source);
    // Adding one more node shows that the target's tail moved along: d has to land behind c.
    target.PushBack(d);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Values(target));
    EXPECT_TRUE(source.empty());
}

TEST(LinkedList, ClearAndDestructionUnlinkEveryNode) {
    Item a(1), b(2);
    {
        List list;
        list.PushBack(a);
        list.PushBack(b);
        list.Clear();
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(a.IsInList());
        // Linked again so that the list's destructor, and not Clear, has to release it.
        list.PushBack(a);
    }
    EXPECT_FALSE(a.IsInList());
    {
        List list;
        Item temporary(3);
        list.PushBack(temporary);
        list.PushBack(b);
    }  // the node goes first and takes itself out
    EXPECT_FALSE(b.IsInList());
}
