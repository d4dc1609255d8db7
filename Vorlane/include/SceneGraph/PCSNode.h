#pragma once

#include <string>
#include <vector>

namespace Vorlane {

class Node;

// A bare tree node: parent, first child and next sibling, a name and a group id. The links
// own nothing; whoever deletes a node decides what goes with it.
class PCSNode {
public:
    static const size_t MAX_NAME_LENGTH = 47;

    PCSNode();
    PCSNode(const std::string& name, int groupID);
    // A copy starts detached and without a name: linking it (addChild) and naming it is the
    // caller's business, and a copy never shares the source's children.
    PCSNode(const PCSNode& other);
    // The target keeps its name and its place in its own tree.
    PCSNode& operator=(const PCSNode& other);
    virtual ~PCSNode();

    void setName(const std::string& name);
    std::string getName() const { return mName; }
    const char* getNameText() const { return mName; }

    // Children are listed newest first.
    void addChild(PCSNode* child);
    // Null, and nothing changed, when `child` is not a child of this node.
    PCSNode* removeChild(PCSNode* child);
    // Clears the children's parent links only; meant for a node about to be destroyed.
    void removeChildren();

    PCSNode* getParent() const { return mParent; }
    PCSNode* getChild() const { return mChild; }
    PCSNode* getSibling() const { return mSibling; }
    int getGroupID() const { return mGroupID; }
    void setGroupID(int groupID) { mGroupID = groupID; }

    void printName() const;

    // Walks start at `start` and also cover its later siblings, depth first, children before
    // siblings.
    static PCSNode* getNodeFromTree(PCSNode* start, const std::string& name);
    static PCSNode* getNodeFromTree(PCSNode* start, const std::string& name, int groupID);
    static PCSNode* getNodeFromTree(PCSNode* start, int groupID);
    // Appends every match in walk order.
    static void getNodesFromTree(PCSNode* start, int groupID, std::vector<PCSNode*>& out);
    // Pre-order over `top` and everything below it (not its siblings), through the links
    // alone: no stack, so that a walk allocates nothing. `visit` must not relink nodes.
    template <typename Visit>
    static void forEachInSubtree(PCSNode* top, Visit visit);
    template <typename T>
    static void getNodesFromTree(PCSNode* start, int groupID, std::vector<T*>& out);

    // Detaches the found node from its parent and returns it; deletes nothing.
    static PCSNode* removeNodeFromTree(PCSNode* start, const std::string& name);
    static PCSNode* removeNodeFromTree(PCSNode* start, const std::string& name, int groupID);
    // Detaches `node`, then deletes it with everything below it.
    static void deleteNodeAndChildrenFromTree(PCSNode* node);
    // `node` and its descendants; its siblings are not counted.
    static int getTreeSize(PCSNode* node);
    static void printTree(PCSNode* node);

private:
    typedef std::vector<PCSNode*> NodeStack;

    bool _nameIs(const std::string& name) const;

    // The first match, or with `all` every match appended to it (and null returned).
    template <typename Match>
    static PCSNode* _depthFirstSearch(PCSNode* start, Match matches, std::vector<PCSNode*>* all);
    static PCSNode* _depthFirstNameSearch(PCSNode* start, const std::string& name);
    static PCSNode* _depthFirstNameSearchWithGroupID(PCSNode* start, const std::string& name, int groupID);
    static PCSNode* _depthFirstGroupIDSearch(PCSNode* start, int groupID);
    static void _depthFirstGroupIDSearchMultipleResults(PCSNode* start, int groupID, std::vector<PCSNode*>& out);
    static void _stepDepthFirstIteration(NodeStack& stack, PCSNode*& node);
    // Deletes `first`, its later siblings and everything below them, children first.
    static void _deleteChain(PCSNode* first);

    PCSNode* mParent;
    PCSNode* mChild;
    PCSNode* mSibling;
    int mGroupID;
    char mName[MAX_NAME_LENGTH + 1];
};

template <typename Visit>
void PCSNode::forEachInSubtree(PCSNode* top, Visit visit) {
    PCSNode* node = top;
    while (node) {
        visit(node);
        if (node->mChild) {
            node = node->mChild;
            continue;
        }
        while (node != top && !node->mSibling) {
            node = node->mParent;
        }
        node = node == top ? nullptr : node->mSibling;
    }
}

template <typename T>
void PCSNode::getNodesFromTree(PCSNode* start, int groupID, std::vector<T*>& out) {
    std::vector<PCSNode*> found;
    _depthFirstGroupIDSearchMultipleResults(start, groupID, found);
    for (PCSNode* node : found) {
        if (T* typed = dynamic_cast<T*>(node)) {
            out.push_back(typed);
        }
    }
}

}  // namespace Vorlane
