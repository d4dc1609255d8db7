/*
 * Builds a tree out of three pointers per node: parent, first child and next sibling. Lookups run
 * pre-order over an explicit stack through one shared search template, while counting and printing
 * go breadth-first over a queue, so a deep tree does not use up the call stack. Removing a node
 * only unlinks it and hands it back with its subtree; deleteNodeAndChildrenFromTree is what frees
 * nodes, which must therefore come from new.
 */
#include "SceneGraph/PCSNode.h"

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <cstring>
#include <deque>

namespace Vorlane {

PCSNode::PCSNode() : PCSNode(std::string(), -1) {}

PCSNode::PCSNode(const std::string& name, int groupID)
    : mParent(nullptr), mChild(nullptr), mSibling(nullptr), mGroupID(groupID), mName() {
    setName(name);
}

// A copy takes over the group ID alone: it starts with no links, since a node can sit in just one
// child list, and with an empty name.
PCSNode::PCSNode(const PCSNode& other)
    : mParent(nullptr), mChild(nullptr), mSibling(nullptr), mGroupID(other.mGroupID), mName() {}

PCSNode& PCSNode::operator=(const PCSNode& other) {
    mGroupID = other.mGroupID;
    return *this;
}

// Children are left alone here; _deleteChain relies on that, as it deletes each node of a subtree
// itself.
PCSNode::~PCSNode() {}

void PCSNode::setName(const std::string& name) {
    // One byte more than the length is copied, for the terminator: 47 characters make 48 bytes.
    VORLANE_ASSERT(name.size() < 48);
    std::memcpy(mName, name.c_str(), name.size() + 1);
}

bool PCSNode::_nameIs(const std::string& name) const {
    return name.size() <= MAX_NAME_LENGTH && std::strcmp(mName, name.c_str()) == 0;
}

// The newest child comes first: adding A, B and C gives the order C, B, A. The child must be
// detached beforehand, because its sibling link is overwritten.
void PCSNode::addChild(PCSNode* child) {
    VORLANE_ASSERT(child);
    child->mSibling = mChild;
    child->mParent = this;
    mChild = child;
}

PCSNode* PCSNode::removeChild(PCSNode* child) {
    if (!child || child->mParent != this) {
        return nullptr;
    }
    if (mChild == child) {
        mChild = child->mSibling;
    } else {
        PCSNode* previous = mChild;
        while (previous && previous->mSibling != child) {
            previous = previous->mSibling;
        }
        if (previous) {
            previous->mSibling = child->mSibling;
        }
    }
    child->mParent = nullptr;
    // Without this reset a walk begun at the removed node would run on into its former siblings.
    child->mSibling = nullptr;
    return child;
}

void PCSNode::removeChildren() {
    for (PCSNode* child = mChild; child; child = child->mSibling) {
        child->mParent = nullptr;
    }
}

void PCSNode::printName() const { Logger::printf("Vorlane", Logger::INFO, "Node: [%s]", mName); }

PCSNode* PCSNode::getNodeFromTree(PCSNode* start, const std::string& name) {
    return _depthFirstNameSearch(start, name);
}

PCSNode* PCSNode::getNodeFromTree(PCSNode* start, const std::string& name, int groupID) {
    return _depthFirstNameSearchWithGroupID(start, name, groupID);
}

PCSNode* PCSNode::getNodeFromTree(PCSNode* start, int groupID) { return _depthFirstGroupIDSearch(start, groupID); }

void PCSNode::getNodesFromTree(PCSNode* start, int groupID, std::vector<PCSNode*>& out) {
    _depthFirstGroupIDSearchMultipleResults(start, groupID, out);
}

namespace {

// A node without a parent is returned as it is, and null passes through, so a failed search yields
// null to the caller.
PCSNode* detachFromParent(PCSNode* node) {
    if (node && node->getParent()) {
        node->getParent()->removeChild(node);
    }
    return node;
}

}  // namespace

PCSNode* PCSNode::removeNodeFromTree(PCSNode* start, const std::string& name) {
    return detachFromParent(getNodeFromTree(start, name));
}

PCSNode* PCSNode::removeNodeFromTree(PCSNode* start, const std::string& name, int groupID) {
    return detachFromParent(getNodeFromTree(start, name, groupID));
}

void PCSNode::deleteNodeAndChildrenFromTree(PCSNode* node) {
    if (!node) {
        return;
    }
    // Unlinked first, so that the parent's list is not left pointing at a freed node.
    detachFromParent(node);
    _deleteChain(node->mChild);
    delete node;
}

void PCSNode::_deleteChain(PCSNode* first) {
    if (!first) {
        return;
    }
    // Collected before anything goes, so that no destructor runs while the walk still needs
    // its node; deleted in reverse, every node after everything below it.
    NodeStack pending(1, first);
    std::vector<PCSNode*> order;
    PCSNode* node = nullptr;
    while (!pending.empty()) {
        _stepDepthFirstIteration(pending, node);
        order.push_back(node);
    }
    // For a node A with child B and a sibling C after it, the collected order is A, B, C, so C is
    // deleted first and A last.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        delete *it;
    }
}

int PCSNode::getTreeSize(PCSNode* node) {
    if (!node) {
        return 0;
    }
    int count = 0;
    // Only child lists are queued, so siblings of the starting node are not counted.
    std::deque<PCSNode*> queue(1, node);
    while (!queue.empty()) {
        PCSNode* current = queue.front();
        queue.pop_front();
        ++count;
        for (PCSNode* child = current->mChild; child; child = child->mSibling) {
            queue.push_back(child);
        }
    }
    return count;
}

void PCSNode::printTree(PCSNode* node) {
    if (!node) {
        return;
    }
    std::deque<PCSNode*> queue(1, node);
    while (!queue.empty()) {
        PCSNode* current = queue.front();
        queue.pop_front();
        current->printName();
        Logger::printf("Vorlane", Logger::INFO, " Children: ");
        for (PCSNode* child = current->mChild; child; child = child->mSibling) {
            Logger::printf("Vorlane", Logger::INFO, "%s, ", child->mName);
            queue.push_back(child);
        }
        Logger::printf("Vorlane", Logger::INFO, "\n");
    }
}

// Siblings are pushed even for the node a walk begins with, so the walk also covers those after it
// and what lies below them; _deleteChain needs this to take in a whole child list. The stack must
// not be empty.
void PCSNode::_stepDepthFirstIteration(NodeStack& stack, PCSNode*& node) {
    node = stack.back();
    stack.pop_back();
    // The child goes on top so that it is visited before the sibling: pre-order.
    if (node->mSibling) {
        stack.push_back(node->mSibling);
    }
    if (node->mChild) {
        stack.push_back(node->mChild);
    }
}

// With all null, the first match in pre-order ends the search. Otherwise matches are appended to
// it, entries already there stay, and the return value is null.
template <typename Match>
PCSNode* PCSNode::_depthFirstSearch(PCSNode* start, Match matches, std::vector<PCSNode*>* all) {
    if (!start) {
        return nullptr;
    }
    NodeStack stack(1, start);
    PCSNode* node = nullptr;
    while (!stack.empty()) {
        _stepDepthFirstIteration(stack, node);
        if (!matches(*node)) {
            continue;
        }
        if (!all) {
            return node;
        }
        // The walk goes on past a match, so that matches below it and beside it are collected.
        all->push_back(node);
    }
    return nullptr;
}

PCSNode* PCSNode::_depthFirstNameSearch(PCSNode* start, const std::string& name) {
    return _depthFirstSearch(start, [&name](const PCSNode& node) { return node._nameIs(name); }, nullptr);
}

PCSNode* PCSNode::_depthFirstNameSearchWithGroupID(PCSNode* start, const std::string& name, int groupID) {
    return _depthFirstSearch(
        start, [&name, groupID](const PCSNode& node) { return node.mGroupID == groupID && node._nameIs(name); },
        nullptr);
}

PCSNode* PCSNode::_depthFirstGroupIDSearch(PCSNode* start, int groupID) {
    return _depthFirstSearch(start, [groupID](const PCSNode& node) { return node.mGroupID == groupID; }, nullptr);
}

void PCSNode::_depthFirstGroupIDSearchMultipleResults(PCSNode* start, int groupID, std::vector<PCSNode*>& out) {
    _depthFirstSearch(start, [groupID](const PCSNode& node) { return node.mGroupID == groupID; }, &out);
}

}  // namespace Vorlane
