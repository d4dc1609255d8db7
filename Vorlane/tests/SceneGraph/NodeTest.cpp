/*
 * Checks how nodes combine their local position, scale and angle with those of the nodes above
 * them, and how the cached world values are kept up to date. A setter marks world values as dirty
 * down the tree, and a getter computes them again only when they are marked. Several tests
 * therefore read a value first to fill the cache, or clear the flags by hand, before they make the
 * change under test. Inverse transforms and copying are covered at the end.
 */
#include "SceneGraph/DrawableNode.h"
#include "SceneGraph/Node.h"

#include "Math/MathHelpers.h"

#include "VectorExpectations.h"

#include <gtest/gtest.h>

using Vorlane::DrawableNode;
using Vorlane::Node;
using Vorlane::PCSNode;
using Vorlane::Vector2;

namespace {

// Used for angles, where adding float values may leave a small rounding error.
const float kNodeTolerance = 1e-5f;

// A chain of three linked nodes. The links point at the members themselves, and node copies drop
// their tree links, so use a Family where it was built.
struct Family {
    Node grandparent{"grandparent", 0};
    Node parent{"parent", 0};
    Node child{"child", 0};
    Family() {
        grandparent.addChild(&parent);
        parent.addChild(&child);
    }
};

TEST(NodeTest, NewNodesHoldTheIdentity) {
    Node node;
    EXPECT_EQ(node.getName(), "defaultNode");
    // A node made without a group gets -1, while tests that name their nodes pass a group
    // explicitly.
    EXPECT_EQ(node.getGroupID(), -1);
    EXPECT_EQ(node.getLocalScale(), Vector2(1, 1));
    EXPECT_EQ(node.getWorldPosition(), Vector2(0, 0));
    EXPECT_EQ(node.getWorldScale(), Vector2(1, 1));
    EXPECT_EQ(node.getWorldAngle(), 0.0f);
    DrawableNode drawable("drawn", 4);
    EXPECT_EQ(drawable.getLayer(), 0);
    drawable.setLayer(12);
    EXPECT_EQ(drawable.getLayer(), 12);
}

TEST(NodeTest, AChildFollowsARotatedAndScaledParent) {
    Node parent("parent", 0), child("child", 0);
    parent.addChild(&child);
    parent.setLocalPosition(Vector2(10, 0));
    parent.setLocalScale(Vector2(2, 1));
    parent.setLocalAngle(Vorlane::HALF_PI);
    child.setLocalPosition(Vector2(1, 1));
    child.setLocalScale(Vector2(3, 0.5f));
    child.setLocalAngle(0.25f);

    // The offset (1, 1) is stretched to (2, 1) on the parent's axes, then turned a quarter.
    EXPECT_VEC_NEAR(Vector2(9, 2), child.getWorldPosition());
    // Scales multiply per axis, (2 * 3, 1 * 0.5), and angles add up.
    EXPECT_VEC_NEAR(Vector2(6, 0.5f), child.getWorldScale());
    EXPECT_NEAR(Vorlane::HALF_PI + 0.25f, child.getWorldAngle(), kNodeTolerance);
    EXPECT_VEC_NEAR(Vector2(9, 2), parent.transformPoint(Vector2(1, 1)));
}

TEST(NodeTest, ParentChangesReachGrandchildren) {
    Family f;
    f.child.setLocalPosition(Vector2(1, 0));
    f.parent.setLocalPosition(Vector2(0, 1));
    // This read also leaves the caches clean, so each change below has to mark them again to be
    // seen.
    EXPECT_VEC_NEAR(Vector2(1, 1), f.child.getWorldPosition());

    struct Case {
        const char* what;
        void (*change)(Node&);
        Vector2 position;
        Vector2 scale;
        float angle;
    };
    // The changes build on each other, so the order of the rows matters. The child's offset from
    // the grandparent is (1, 1) before scaling. After the first four rows the grandparent is at
    // (6, 1) with scale (3, 2), which gives (9, 3). Half a turn makes that (6 - 3, 1 - 2) = (3,
    // -1), and turning back a quarter gives (6 - 2, 1 + 3) = (4, 4).
    const Case cases[] = {
        {"position", [](Node& n) { n.setLocalPosition(Vector2(5, 0)); }, Vector2(6, 1), Vector2(1, 1), 0.0f},
        {"position offset", [](Node& n) { n.applyPositionOffset(Vector2(1, 1)); }, Vector2(7, 2), Vector2(1, 1), 0.0f},
        {"scale", [](Node& n) { n.setLocalScale(Vector2(2, 2)); }, Vector2(8, 3), Vector2(2, 2), 0.0f},
        {"scale offset", [](Node& n) { n.applyScaleOffset(Vector2(1, 0)); }, Vector2(9, 3), Vector2(3, 2), 0.0f},
        {"angle", [](Node& n) { n.setLocalAngle(Vorlane::PI); }, Vector2(3, -1), Vector2(3, 2), Vorlane::PI},
        {"angle offset", [](Node& n) { n.applyAngleOffset(-Vorlane::HALF_PI); }, Vector2(4, 4), Vector2(3, 2),
         Vorlane::HALF_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(f.grandparent);
        EXPECT_VEC_NEAR(c.position, f.child.getWorldPosition());
        EXPECT_VEC_NEAR(c.scale, f.child.getWorldScale());
        EXPECT_NEAR(c.angle, f.child.getWorldAngle(), kNodeTolerance);
    }
}

TEST(NodeTest, APositionChangeLeavesAnglesClean) {
    Family f;
    f.child.setLocalPosition(Vector2(1, 0));
    // A stale value behind clean flags shows which caches a setter marks.
    f.grandparent.setLocalAngle(Vorlane::HALF_PI);
    // Clears the flag down to the child without computing anything, so the child keeps its old
    // angle of 0 until something marks it again.
    f.grandparent.setWorldAngleDirty(false);
    EXPECT_EQ(0.0f, f.child.getWorldAngle());
    f.grandparent.setLocalPosition(Vector2(3, 0));
    f.grandparent.setLocalScale(Vector2(1, 1));
    EXPECT_EQ(0.0f, f.child.getWorldAngle());
    // An offset of zero changes no value but still marks the angles, so the quarter turn set
    // earlier appears now.
    f.grandparent.applyAngleOffset(0.0f);
    EXPECT_NEAR(Vorlane::HALF_PI, f.child.getWorldAngle(), kNodeTolerance);
    EXPECT_VEC_NEAR(Vector2(3, 1), f.child.getWorldPosition());
}

TEST(NodeTest, AnAngleChangeStalesTheGrandchildPositionAndAngle) {
    Family f;
    f.child.setLocalPosition(Vector2(1, 0));
    // Both reads fill the child's caches, so the later values can only come from the grandparent's
    // setter marking them.
    EXPECT_VEC_NEAR(Vector2(1, 0), f.child.getWorldPosition());
    EXPECT_EQ(0.0f, f.child.getWorldAngle());
    f.grandparent.setLocalAngle(Vorlane::HALF_PI);
    EXPECT_VEC_NEAR(Vector2(0, 1), f.child.getWorldPosition());
    EXPECT_NEAR(Vorlane::HALF_PI, f.child.getWorldAngle(), kNodeTolerance);
}

TEST(NodeTest, LinkingMarksNothing) {
    Node parent("parent", 0), child("child", 0);
    parent.setLocalPosition(Vector2(5, 5));
    parent.addChild(&child);
    // The child was never marked, so it still returns its initial world position. Its own setter
    // then marks it, and the parent's (5, 5) is included.
    EXPECT_EQ(child.getWorldPosition(), Vector2(0, 0));
    child.setLocalPosition(Vector2(1, 0));
    EXPECT_EQ(child.getWorldPosition(), Vector2(6, 5));
}

// PCSNode has tree links but no transform. Marks must pass through it to the nodes below, although
// positions do not combine across it.
TEST(NodeTest, MarkingReachesNodesBelowABareTreeNode) {
    Node top("top", 0), below("below", 0);
    PCSNode bare("bare", 0);
    top.addChild(&bare);
    bare.addChild(&below);
    below.setLocalPosition(Vector2(1, 2));
    // Without a transform above it, the node acts as a root.
    EXPECT_EQ(below.getWorldPosition(), Vector2(1, 2));
    below.setLocalPosition(Vector2(5, 5));
    // Hides the new position behind a clean flag, so the last check passes only if the mark from
    // top gets past the bare node.
    below.setWorldPosDirty(false);
    EXPECT_EQ(below.getWorldPosition(), Vector2(1, 2));
    top.setWorldPosDirty(true);
    EXPECT_EQ(below.getWorldPosition(), Vector2(5, 5));
}

TEST(NodeTest, InverseTransformsUndoTheForwardOnes) {
    Node node("node", 0);
    node.setLocalPosition(Vector2(3, -2));
    node.setLocalScale(Vector2(2, 2));
    node.setLocalAngle(0.7f);
    const Vector2 points[] = {Vector2(0, 0), Vector2(1, 0), Vector2(-4, 2.5f)};
    for (const Vector2& p : points) {
        EXPECT_VEC_NEAR(p, node.inverseTransformPoint(node.transformPoint(p)));
        EXPECT_VEC_NEAR(p, node.inverseTransformVector(node.transformVector(p)));
    }
}

// A scale with no usable inverse gives (0, 0) instead of a division by almost zero. The cases fit
// a limit on the product of both axes: 1e-5 * 1 is refused, while 2 * 1e-5 = 2e-5 below is still
// inverted, giving 4 / 2 = 2 and 3e-5 / 1e-5 = 3.
TEST(NodeTest, ADegenerateScaleInvertsToZero) {
    const Vector2 scales[] = {Vector2(0, 2), Vector2(1e-5f, 1), Vector2(1, 0), Vector2(1, 1e-6f)};
    for (const Vector2& scale : scales) {
        Node node("node", 0);
        node.setLocalScale(scale);
        EXPECT_EQ(node.inverseTransformPoint(Vector2(5, 7)), Vector2(0, 0)) << scale.x << " " << scale.y;
    }
    Node edge("edge", 0);
    edge.setLocalScale(Vector2(2, 1e-5f));
    EXPECT_VEC_NEAR(Vector2(2, 3), edge.inverseTransformVector(Vector2(4, 3e-5f)));
}

TEST(NodeTest, CopiesTakeTheTransformButNotTheNameOrTheTree) {
    Node parent("parent", 0), source("source", 6), child("child", 0);
    parent.addChild(&source);
    source.addChild(&child);
    source.setLocalPosition(Vector2(2, 3));
    source.setLocalAngle(1.0f);
    DrawableNode drawable("drawable", 0);
    drawable.setLayer(5);

    Node copy(source);
    // A copy's name is empty, not the "defaultNode" that a default-constructed node gets.
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getGroupID(), 6);
    EXPECT_EQ(copy.getLocalPosition(), Vector2(2, 3));
    EXPECT_EQ(copy.getLocalAngle(), 1.0f);
    EXPECT_EQ(copy.getChild(), nullptr);
    DrawableNode drawableCopy(drawable);
    EXPECT_EQ(drawableCopy.getLayer(), 5);
}

}  // namespace
