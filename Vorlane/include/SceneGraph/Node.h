#pragma once

#include "Math/Vector2.h"
#include "SceneGraph/PCSNode.h"

#include <string>

namespace Vorlane {

// A tree node with a 2D transform relative to its parent. World values are computed when
// asked for and cached, each of position, scale and angle behind its own dirty flag, so
// that a node moved many times in a frame is recomputed once.
class Node : public PCSNode {
public:
    Node();
    Node(const std::string& name, int groupID);
    ~Node() override;

    const Vector2& getLocalPosition() const { return mLocalPosition; }
    const Vector2& getLocalScale() const { return mLocalScale; }
    float getLocalAngle() const { return mLocalAngle; }

    virtual void setLocalPosition(const Vector2& position);
    virtual void setLocalScale(const Vector2& scale);
    virtual void setLocalAngle(const float& angle);
    virtual void applyPositionOffset(const Vector2& offset);
    // Added per component, not multiplied.
    virtual void applyScaleOffset(const Vector2& offset);
    virtual void applyAngleOffset(const float& offset);

    // On this node and every node below it.
    void setWorldPosDirty(bool dirty);
    void setWorldScaleDirty(bool dirty);
    void setWorldAngleDirty(bool dirty);

    Vector2 getWorldPosition() const;
    Vector2 getWorldScale() const;
    float getWorldAngle() const;

    // Scaled by the world scale, then rotated by the world angle (plus the world position).
    Vector2 transformVector(const Vector2& v) const;
    Vector2 transformPoint(const Vector2& p) const;
    // The exact inverse while the world scale is uniform; a degenerate scale gives zero.
    Vector2 inverseTransformVector(const Vector2& v) const;
    Vector2 inverseTransformPoint(const Vector2& p) const;

private:
    // The parent as a node with a transform; null at a root or below a bare PCSNode.
    const Node* _transformParent() const;
    // Sets one cache flag on `top` and every node below it.
    static void _markSubtree(PCSNode* top, bool Node::*flag, bool dirty);
    // Marks the world position of every direct child's subtree.
    void _markChildPositionsDirty();

    Vector2 mLocalPosition;
    Vector2 mLocalScale;
    mutable Vector2 mWorldPosition;
    mutable Vector2 mWorldScale;
    float mLocalAngle;
    mutable float mWorldAngle;
    mutable bool mWorldPosDirty;
    mutable bool mWorldScaleDirty;
    mutable bool mWorldAngleDirty;
};

}  // namespace Vorlane
