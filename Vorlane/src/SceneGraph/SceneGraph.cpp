/*
 * Owns a tree of nodes under a root it creates itself, frees the whole tree on destruction and
 * passes lookups on to the PCSNode searches.
 */
#include "SceneGraph/SceneGraph.h"

#include "Utilities/Assert.h"

#include <cstring>

namespace Vorlane {

SceneGraph::SceneGraph() : SceneGraph("Scene_Graph") {}

SceneGraph::SceneGraph(const std::string& name) : mRootNode(new Node("Root", -1)), mName() { setName(name); }

// The copy gets a root of its own and none of the source's nodes, so the two graphs do not delete
// the same node twice.
SceneGraph::SceneGraph(const SceneGraph&) : SceneGraph() {}

SceneGraph& SceneGraph::operator=(const SceneGraph&) { return *this; }

SceneGraph::~SceneGraph() { PCSNode::deleteNodeAndChildrenFromTree(mRootNode); }

void SceneGraph::setName(const std::string& name) {
    VORLANE_ASSERT(name.size() < 28);
    std::memcpy(mName, name.c_str(), name.size() + 1);
}

// Null too when the first match is a bare PCSNode; the search does not go on to a later Node.
Node* SceneGraph::getNodeByName(const std::string& name) const {
    return dynamic_cast<Node*>(PCSNode::getNodeFromTree(mRootNode, name));
}

Node* SceneGraph::getNodeByNameAndGroupID(const std::string& name, int groupID) const {
    return dynamic_cast<Node*>(PCSNode::getNodeFromTree(mRootNode, name, groupID));
}

Node* SceneGraph::getFirstNodeWithGroupID(int groupID) const {
    return dynamic_cast<Node*>(PCSNode::getNodeFromTree(mRootNode, groupID));
}

void SceneGraph::getNodesWithGroupID(int groupID, std::vector<Node*>& out) const {
    PCSNode::getNodesFromTree<Node>(mRootNode, groupID, out);
}

}  // namespace Vorlane
