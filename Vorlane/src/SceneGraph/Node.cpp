/*
 * Keeps each node's local position, scale and angle next to cached world values that are worked
 * out only when read. A setter stores the local value and raises dirty flags down the subtree; a
 * world getter that finds its flag raised asks its parent's getters first, combines the result
 * with the local value and lowers its own flag. World positions depend on the scale and angle of
 * the ancestors, so a change to either of those also marks the positions below.
 */
#include "SceneGraph/Node.h"

#include "Math/VectorTools.h"

namespace Vorlane {

Node::Node() : Node("defaultNode", -1) {}

// Local and world values start out equal, at identity, so the flags can start lowered.
Node::Node(const std::string& name, int groupID)
    : PCSNode(name, groupID),
      mLocalPosition(0.0f, 0.0f),
      mLocalScale(1.0f, 1.0f),
      mWorldPosition(0.0f, 0.0f),
      mWorldScale(1.0f, 1.0f),
      mLocalAngle(0.0f),
      mWorldAngle(0.0f),
      mWorldPosDirty(false),
      mWorldScaleDirty(false),
      mWorldAngleDirty(false) {}

Node::~Node() {}

void Node::setLocalPosition(const Vector2& position) {
    mLocalPosition = position;
    setWorldPosDirty(true);
}

void Node::setLocalScale(const Vector2& scale) {
    mLocalScale = scale;
    setWorldScaleDirty(true);
    // The node's own position does not depend on its own scale, but the positions below it do, so
    // the marking begins at the children.
    _markChildPositionsDirty();
}

void Node::setLocalAngle(const float& angle) {
    mLocalAngle = angle;
    setWorldAngleDirty(true);
    _markChildPositionsDirty();
}

void Node::applyPositionOffset(const Vector2& offset) {
    mLocalPosition += offset;
    setWorldPosDirty(true);
}

void Node::applyScaleOffset(const Vector2& offset) {
    mLocalScale += offset;
    setWorldScaleDirty(true);
    _markChildPositionsDirty();
}

void Node::applyAngleOffset(const float& offset) {
    mLocalAngle += offset;
    setWorldAngleDirty(true);
    _markChildPositionsDirty();
}

void Node::setWorldPosDirty(bool dirty) { _markSubtree(this, &Node::mWorldPosDirty, dirty); }

void Node::setWorldScaleDirty(bool dirty) { _markSubtree(this, &Node::mWorldScaleDirty, dirty); }

void Node::setWorldAngleDirty(bool dirty) { _markSubtree(this, &Node::mWorldAngleDirty, dirty); }

// The pointer to member lets one walk serve all three flags.
void Node::_markSubtree(PCSNode* top, bool Node::*flag, bool dirty) {
    // Bare PCSNodes in between carry no caches, but the nodes below them do.
    forEachInSubtree(top, [flag, dirty](PCSNode* visited) {
        if (Node* node = dynamic_cast<Node*>(visited)) {
            node->*flag = dirty;
        }
    });
}

void Node::_markChildPositionsDirty() {
    for (PCSNode* child = getChild(); child; child = child->getSibling()) {
        _markSubtree(child, &Node::mWorldPosDirty, true);
    }
}

// Null both for a root and for a node whose direct parent is a bare PCSNode; the getters then take
// the local value as the world value.
const Node* Node::_transformParent() const { return dynamic_cast<const Node*>(getParent()); }

Vector2 Node::getWorldPosition() const {
    if (mWorldPosDirty) {
        const Node* parent = _transformParent();
        if (parent) {
            // The parent's scale stretches the offset before its angle turns it. With the parent
            // at (10, 0), scale 2 on both axes and angle 0, a local (3, 0) lands at (16, 0).
            const Vector2 offset = mLocalPosition * parent->getWorldScale();
            mWorldPosition = parent->getWorldPosition() + VectorTools::rotateVector(offset, parent->getWorldAngle());
        } else {
            mWorldPosition = mLocalPosition;
        }
        mWorldPosDirty = false;
    }
    return mWorldPosition;
}

Vector2 Node::getWorldScale() const {
    if (mWorldScaleDirty) {
        const Node* parent = _transformParent();
        mWorldScale = parent ? parent->getWorldScale() * mLocalScale : mLocalScale;
        mWorldScaleDirty = false;
    }
    return mWorldScale;
}

float Node::getWorldAngle() const {
    if (mWorldAngleDirty) {
        const Node* parent = _transformParent();
        mWorldAngle = parent ? parent->getWorldAngle() + mLocalAngle : mLocalAngle;
        mWorldAngleDirty = false;
    }
    return mWorldAngle;
}

Vector2 Node::transformVector(const Vector2& v) const {
    return VectorTools::rotateVector(v * getWorldScale(), getWorldAngle());
}

Vector2 Node::transformPoint(const Vector2& p) const { return transformVector(p) + getWorldPosition(); }

Vector2 Node::inverseTransformVector(const Vector2& v) const {
    const Vector2 scale = getWorldScale();
    // Stays zero when an axis of the scale is close to zero, where the division would blow up; the
    // result is then the zero vector.
    Vector2 reciprocal(0.0f, 0.0f);
    if (absf(scale.x) > 1e-5f && absf(scale.y) >= 1e-5f) {
        reciprocal = Vector2(1.0f / scale.x, 1.0f / scale.y);
    }
    return VectorTools::rotateVector(v * reciprocal, -getWorldAngle());
}

Vector2 Node::inverseTransformPoint(const Vector2& p) const { return inverseTransformVector(p - getWorldPosition()); }

}  // namespace Vorlane
