#pragma once

#include "SceneGraph/Node.h"

#include <string>
#include <vector>

namespace Vorlane {

// The owner of one tree: a root node named "Root" and lookups that start there. Every node
// under the root goes when the graph goes.
class SceneGraph {
public:
    static const size_t MAX_NAME_LENGTH = 27;

    SceneGraph();
    explicit SceneGraph(const std::string& name);
    // A graph owns its tree, so nothing of it is copied: a copy starts as a new default
    // graph, and assignment leaves the target as it is.
    SceneGraph(const SceneGraph& other);
    SceneGraph& operator=(const SceneGraph& other);
    ~SceneGraph();

    void setName(const std::string& name);
    std::string getName() const { return mName; }

    Node* getRootNode() const { return mRootNode; }

    Node* getNodeByName(const std::string& name) const;
    Node* getNodeByNameAndGroupID(const std::string& name, int groupID) const;
    Node* getFirstNodeWithGroupID(int groupID) const;
    void getNodesWithGroupID(int groupID, std::vector<Node*>& out) const;

private:
    Node* mRootNode;
    char mName[MAX_NAME_LENGTH + 1];
};

}  // namespace Vorlane
