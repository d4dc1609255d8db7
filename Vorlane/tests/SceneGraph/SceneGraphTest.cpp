/*
 * Checks that a scene graph makes its own root node, starts its lookups there, and deletes the
 * nodes hung below it. Tests hand heap nodes to the graph and never delete them themselves. A
 * counter that lives outside the graph shows whether each of them went.
 */
#include "SceneGraph/SceneGraph.h"

#include "SceneGraph/DrawableNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vorlane::DrawableNode;
using Vorlane::Node;
using Vorlane::SceneGraph;

namespace {

// Reports its destruction, so that the graph's clean-up can be seen.
class Tracked : public DrawableNode {
public:
    // The counter is held by reference and must outlive the graph, since the destructor still
    // writes to it.
    Tracked(const std::string& name, int group, int& alive) : DrawableNode(name, group), mAlive(alive) { ++mAlive; }
    ~Tracked() override { --mAlive; }

private:
    int& mAlive;
};

TEST(SceneGraphTest, NamesAndRoot) {
    SceneGraph unnamed;
    EXPECT_EQ(unnamed.getName(), "Scene_Graph");
    ASSERT_NE(unnamed.getRootNode(), nullptr);
    EXPECT_EQ(unnamed.getRootNode()->getName(), "Root");
    EXPECT_EQ(unnamed.getRootNode()->getGroupID(), -1);
    const std::string longest(27, 'g');
    SceneGraph named(longest);
    EXPECT_EQ(named.getName(), longest);
}

TEST(SceneGraphDeathTest, ANameOfTwentyEightCharactersIsAProgrammingError) {
    SceneGraph graph;
    EXPECT_DEATH(graph.setName(std::string(28, 'g')), "name.size\\(\\) < 28");
}

// The last child added comes first, so the walk meets third, nested, second and then first. That
// is why group 2 yields third before first.
TEST(SceneGraphTest, LookupsStartAtTheRoot) {
    int alive = 0;
    SceneGraph graph("widgets");
    // Widgets sit side by side under the root; one of them has a child of the same group.
    auto* first = new Tracked("1", 2, alive);
    auto* second = new Tracked("2", 3, alive);
    auto* third = new Tracked("3", 2, alive);
    auto* nested = new Tracked("4", 2, alive);
    graph.getRootNode()->addChild(first);
    graph.getRootNode()->addChild(second);
    graph.getRootNode()->addChild(third);
    third->addChild(nested);

    EXPECT_EQ(graph.getNodeByName("2"), second);
    EXPECT_EQ(graph.getNodeByName("9"), nullptr);
    EXPECT_EQ(graph.getNodeByNameAndGroupID("1", 2), first);
    EXPECT_EQ(graph.getNodeByNameAndGroupID("1", 3), nullptr);
    EXPECT_EQ(graph.getFirstNodeWithGroupID(2), third);

    std::vector<Node*> group;
    graph.getNodesWithGroupID(2, group);
    EXPECT_EQ(group, (std::vector<Node*>{third, nested, first}));
    group.clear();
    graph.getNodesWithGroupID(7, group);
    EXPECT_TRUE(group.empty());
}

TEST(SceneGraphTest, TheGraphDeletesItsWholeTree) {
    int alive = 0;
    {
        SceneGraph graph;
        auto* parent = new Tracked("parent", 0, alive);
        graph.getRootNode()->addChild(parent);
        graph.getRootNode()->addChild(new Tracked("sibling", 0, alive));
        parent->addChild(new Tracked("child", 0, alive));
        EXPECT_EQ(alive, 3);
        // The copy is destroyed before graph. Had it shared the nodes, they would be deleted
        // twice.
        SceneGraph copy(graph);
        EXPECT_EQ(copy.getRootNode()->getChild(), nullptr) << "a copy owns a tree of its own";
        copy = graph;
        EXPECT_EQ(copy.getRootNode()->getChild(), nullptr);
    }
    // Checked after the inner scope, when both graphs are gone.
    EXPECT_EQ(alive, 0);
}

}  // namespace
