/*
 * Adds a layer number to Node, which is 0 until setLayer() changes it.
 */
#include "SceneGraph/DrawableNode.h"

namespace Vorlane {

DrawableNode::DrawableNode() : Node(), mLayer(0) {}

DrawableNode::DrawableNode(const std::string& name, int groupID) : Node(name, groupID), mLayer(0) {}

DrawableNode::~DrawableNode() {}

void DrawableNode::setLayer(int layer) { mLayer = layer; }

}  // namespace Vorlane
