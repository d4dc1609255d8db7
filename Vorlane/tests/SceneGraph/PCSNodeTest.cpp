/*
 * Checks the tree that nodes form through parent, first-child and next-sibling links: adding,
 * removing, copying, searching, counting, printing and deleting. New children go to the front of
 * the list, and the expected orders throughout depend on that. Most nodes live on the stack or in
 * a fixture and are only linked and unlinked, while the deletion test uses heap nodes that record
 * their own end. The static lookups take a start node and visit the tree in pre-order.
 */
#include "SceneGraph/PCSNode.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Vorlane::PCSNode;

namespace {

// Counts destructions so that deletion tests see exactly which nodes went.
class CountedNode : public PCSNode {
public:
    CountedNode(const std::string& name, int group, std::vector<std::string>& deleted)
        : PCSNode(name, group), mDeleted(deleted) {}
    // The base part still exists while this body runs, so getName can be called here.
    ~CountedNode() override { mDeleted.push_back(getName()); }

private:
    // Held by reference, so the list must outlive the nodes that write to it.
    std::vector<std::string>& mDeleted;
};

// Follows the first child and then the sibling links, so the result shows the stored order; a node
// without children gives an empty list.
std::vector<std::string> childNames(const PCSNode& parent) {
    std::vector<std::string> names;
    for (PCSNode* child = parent.getChild(); child; child = child->getSibling()) {
        names.push_back(child->getName());
    }
    return names;
}

// root
//   a (group 1)
//     a1 (group 2)
//     a2 (group 1)
//   b (group 1)
//     b1 (group 2)
class TreeTest : public ::testing::Test {
protected:
    TreeTest()
        : root("root", 0), a("a", 1), a1("a1", 2), a2("a2", 1), b("b", 1), b1("b1", 2) {
        // b is added before a, and a2 before a1, because each new child goes to the front. This
        // yields the order drawn above.
        root.addChild(&b);
        root.addChild(&a);
        a.addChild(&a2);
        a.addChild(&a1);
        b.addChild(&b1);
    }

    // These are members, not heap objects, so tests may detach them but must never pass them to
    // deleteNodeAndChildrenFromTree.
    PCSNode root, a, a1, a2, b, b1;
};

TEST(PCSNodeTest, ChildrenAreListedNewestFirst) {
    PCSNode parent("parent", 0), a("A", 0), b("B", 0), c("C", 0);
    parent.addChild(&a);
    parent.addChild(&b);
    parent.addChild(&c);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(a.getParent(), &parent);
    EXPECT_EQ(c.getSibling(), &b);
}

TEST(PCSNodeTest, RemovingAChildUnlinksItWhereverItIs) {
    struct Case {
        const char* removed;
        std::vector<std::string> left;
    };
    // The list is C, B, A, so the cases remove its head, its middle and its tail, which need
    // different links to be mended.
    const Case cases[] = {{"C", {"B", "A"}}, {"B", {"C", "A"}}, {"A", {"C", "B"}}};
    for (const Case& c : cases) {
        PCSNode parent("parent", 0), a("A", 0), b("B", 0), cNode("C", 0), grandchild("G", 0);
        parent.addChild(&a);
        parent.addChild(&b);
        parent.addChild(&cNode);
        PCSNode* nodes[] = {&a, &b, &cNode};
        PCSNode* removed = *std::find_if(std::begin(nodes), std::end(nodes),
                                         [&c](PCSNode* n) { return n->getName() == c.removed; });
        // Gives the node a child before removal, to show that only its parent and sibling links
        // are cleared.
        removed->addChild(&grandchild);
        EXPECT_EQ(parent.removeChild(removed), removed) << c.removed;
        EXPECT_EQ(childNames(parent), c.left) << c.removed;
        EXPECT_EQ(removed->getParent(), nullptr);
        EXPECT_EQ(removed->getSibling(), nullptr);
        EXPECT_EQ(removed->getChild(), &grandchild) << "the removed node keeps its children";
    }
}

// removeChild returns null unless the node is a child of the one it is called on, and the real
// parent's list stays whole.
TEST(PCSNodeTest, RemovingANodeOfAnotherParentChangesNothing) {
    PCSNode parent("parent", 0), other("other", 0), child("child", 0), sibling("sibling", 0);
    other.addChild(&sibling);
    other.addChild(&child);
    EXPECT_EQ(parent.removeChild(&child), nullptr);
    EXPECT_EQ(child.getParent(), &other);
    EXPECT_EQ(child.getSibling(), &sibling);
    EXPECT_EQ(childNames(other), (std::vector<std::string>{"child", "sibling"}));
}

// The parent's first-child link and the sibling links remain, so after the call a walk down from
// the parent still reaches B and then A, although neither names a parent any more.
TEST(PCSNodeTest, RemoveChildrenClearsOnlyTheParentLinks) {
    PCSNode parent("parent", 0), a("A", 0), b("B", 0);
    parent.addChild(&a);
    parent.addChild(&b);
    parent.removeChildren();
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(b.getParent(), nullptr);
    EXPECT_EQ(parent.getChild(), &b);
    EXPECT_EQ(b.getSibling(), &a);
}

TEST(PCSNodeTest, NamesUpToFortySevenCharactersAreStoredWhole) {
    const std::string longest(47, 'n');
    PCSNode node(longest, 3);
    EXPECT_EQ(node.getName(), longest);
    EXPECT_EQ(node.getGroupID(), 3);
    PCSNode parent("parent", 0);
    parent.addChild(&node);
    EXPECT_EQ(PCSNode::getNodeFromTree(&parent, longest), &node);
    // One character fewer and one more must both miss, so names are compared whole and not by
    // prefix. A name of 48 characters is allowed in a search, while setName stops the program on
    // it.
    EXPECT_EQ(PCSNode::getNodeFromTree(&parent, longest.substr(0, 46)), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(&parent, longest + "n"), nullptr);
}

TEST(PCSNodeDeathTest, ANameOfFortyEightCharactersIsAProgrammingError) {
    PCSNode node("short", 0);
    // A death test runs its statement in a child process, so node keeps its short name here. The
    // pattern is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(node.setName(std::string(48, 'n')), "name.size\\(\\) < 48");
    EXPECT_DEATH(PCSNode(std::string(60, 'n'), 0), "PCSNode");
}

TEST(PCSNodeTest, ACopyIsDetachedUnnamedAndKeepsTheGroup) {
    PCSNode parent("parent", 0), source("source", 7), child("child", 0), older("older", 0);
    parent.addChild(&older);
    parent.addChild(&source);
    source.addChild(&child);

    PCSNode copy(source);
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getGroupID(), 7);
    EXPECT_EQ(copy.getParent(), nullptr);
    EXPECT_EQ(copy.getChild(), nullptr) << "a copy must not share the source's children";
    EXPECT_EQ(copy.getSibling(), nullptr);

    PCSNode target("target", 1);
    parent.addChild(&target);
    // Assignment takes the group only. The target was added last, so its list is target, source,
    // older, and it has to keep its place there as well as its name.
    target = source;
    EXPECT_EQ(target.getName(), "target");
    EXPECT_EQ(target.getGroupID(), 7);
    EXPECT_EQ(target.getParent(), &parent);
    EXPECT_EQ(target.getSibling(), &source);
    EXPECT_EQ(target.getChild(), nullptr);
}

// Pre-order visits root, a, a1, a2, b, b1. Group 2 therefore finds a1 before b1, and group 1 finds
// a before a2 and b. When a name and a group are both given, one node must match both: a2 is in
// group 1, so asking for it in group 2 finds nothing.
TEST_F(TreeTest, SingleLookupsFindTheFirstMatchInPreOrder) {
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, "b1"), &b1);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, "missing"), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, 2), &a1);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, 1), &a);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, "a2", 1), &a2);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, "a2", 2), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(&root, 9), nullptr);
    EXPECT_EQ(PCSNode::getNodeFromTree(nullptr, "a"), nullptr);
}

TEST_F(TreeTest, AWalkFromANodeAlsoCoversItsLaterSiblings) {
    // The walk covers a's subtree, then goes on to its sibling b and finds b1 there.
    EXPECT_EQ(PCSNode::getNodeFromTree(&a, "b1"), &b1);
    EXPECT_EQ(PCSNode::getNodeFromTree(&a1, "a2"), &a2);
    EXPECT_EQ(PCSNode::getNodeFromTree(&a2, "a1"), nullptr) << "earlier siblings are not visited";
}

TEST_F(TreeTest, MultipleLookupsCollectEveryMatchBelowAndBesideEachOther) {
    std::vector<PCSNode*> found;
    PCSNode::getNodesFromTree(&root, 1, found);
    EXPECT_EQ(found, (std::vector<PCSNode*>{&a, &a2, &b}));

    // Starts with one entry already in the list, to show that a search does not clear what the
    // caller passes in.
    found.assign(1, &root);
    PCSNode::getNodesFromTree(&root, 2, found);
    EXPECT_EQ(found, (std::vector<PCSNode*>{&root, &a1, &b1})) << "matches are appended";

    found.clear();
    PCSNode::getNodesFromTree(&root, 42, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(TreeTest, RemoveNodeFromTreeDetachesWithoutDeleting) {
    EXPECT_EQ(PCSNode::removeNodeFromTree(&root, "a2"), &a2);
    EXPECT_EQ(childNames(a), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(a2.getParent(), nullptr);
    // b exists but belongs to group 1, so nothing matches and the tree stays as it is.
    EXPECT_EQ(PCSNode::removeNodeFromTree(&root, "b", 2), nullptr);
    EXPECT_EQ(PCSNode::removeNodeFromTree(&root, "b", 1), &b);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"a"}));
    // A found root has no parent to leave.
    EXPECT_EQ(PCSNode::removeNodeFromTree(&root, "root"), &root);
}

TEST_F(TreeTest, TreeSizeCountsTheSubtreeOnly) {
    EXPECT_EQ(PCSNode::getTreeSize(&root), 6);
    // Counting leaves out the start node's siblings, unlike the lookups: a, a1 and a2 make 3.
    EXPECT_EQ(PCSNode::getTreeSize(&a), 3) << "the sibling b is not counted";
    EXPECT_EQ(PCSNode::getTreeSize(&b1), 1);
}

TEST_F(TreeTest, PrintTreeLogsEachNodeWithItsChildrenBreadthFirst) {
    VorlaneTest::LogCapture log;
    PCSNode::printTree(&root);
    std::string text;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.severity, Vorlane::Logger::INFO);
        // Joins all messages, so the check does not depend on how the output is split into log
        // entries.
        text += entry.message;
    }
    // Nodes come level by level: root, then a and b, then a1, a2 and b1. A node without children
    // still gets its line.
    EXPECT_EQ(text,
              "Node: [root] Children: a, b, \n"
              "Node: [a] Children: a1, a2, \n"
              "Node: [b] Children: b1, \n"
              "Node: [a1] Children: \n"
              "Node: [a2] Children: \n"
              "Node: [b1] Children: \n");
}

// The nodes are on the heap because the function deletes them. The list is declared before
// everything that refers to it, and root stays on the stack because it is never deleted here.
TEST(PCSNodeTest, DeletingANodeTakesItsWholeSubtreeAndNothingElse) {
    std::vector<std::string> deleted;
    PCSNode root("root", 0);
    auto* keep = new CountedNode("keep", 0, deleted);
    auto* gone = new CountedNode("gone", 0, deleted);
    auto* child1 = new CountedNode("child1", 0, deleted);
    auto* child2 = new CountedNode("child2", 0, deleted);
    auto* grandchild = new CountedNode("grandchild", 0, deleted);
    root.addChild(keep);
    root.addChild(gone);
    gone->addChild(child1);
    gone->addChild(child2);
    child1->addChild(grandchild);

    PCSNode::deleteNodeAndChildrenFromTree(gone);
    ASSERT_EQ(deleted.size(), 4u);
    EXPECT_EQ(deleted.back(), "gone") << "the node itself goes last";
    // Children go before their parent. The order of child1 and child2 is left open.
    EXPECT_LT(std::find(deleted.begin(), deleted.end(), "grandchild"),
              std::find(deleted.begin(), deleted.end(), "child1"));
    // This walks the live links, so the deleted node must have been taken out of root's list
    // first.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"keep"}));
    PCSNode::deleteNodeAndChildrenFromTree(keep);
    EXPECT_EQ(deleted.size(), 5u);
    EXPECT_EQ(root.getChild(), nullptr);
}

}  // namespace
