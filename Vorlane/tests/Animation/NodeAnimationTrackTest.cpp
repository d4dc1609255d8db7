/*
 * Checks how a node track turns its curves into position, scale and angle of a node. The first
 * tests hand curves over directly and call apply with a chosen time, weight, scale and blend mode,
 * then read the node back. The fixture tests load curves by path instead, which also has to set
 * the channels, grow the length of the owning animation and cope with a track that is destroyed
 * while its curves are still on their way.
 */
#include "Animation/NodeAnimationTrack.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Node.h"

#include "../Math/CurveManagerFixtures.h"
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vorlane;
using AnimationTest::constant;
using AnimationTest::linear;

namespace {

// Each channel from its own curve: position (1, 2), scale (3, 4), angle 0.5.
NodeAnimationTrack everyChannel(Node* node) {
    // The curves are constant, so the position at which the track is applied does not affect the
    // result.
    NodeAnimationTrack track(node);
    track.setCurve(NodeTrackLocalPos(), constant(1.0f, 1.0f), constant(2.0f, 1.0f));
    track.setCurve(NodeTrackLocalScale(), constant(3.0f, 1.0f), constant(4.0f, 1.0f));
    track.setCurve(NodeTrackLocalAngle(), constant(0.5f, 1.0f));
    return track;
}

// Replace writes curve value times weight, and additive adds curve value times weight times scale
// to what the node has. In the additive case the factor is 0.5 * 2 = 1, so x becomes 10 + 1 = 11
// and the angle 0.25 + 0.5 = 0.75.
TEST(NodeAnimationTrackTest, ReplaceSetsAndAdditiveAddsEveryChannelByWeightAndScale) {
    struct Case {
        const char* name;
        AnimationBlendMode blend;
        float weight;
        float scale;
        bool invert;
        Vector2 position;
        Vector2 nodeScale;
        float angle;
    };
    // The node starts at (10, 20), scale (1, 1), angle 0.25.
    const std::vector<Case> cases = {
        {"replace", ABM_REPLACE, 1.0f, 1.0f, false, Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f), 0.5f},
        {"replace weighted", ABM_REPLACE, 0.5f, 1.0f, false, Vector2(0.5f, 1.0f), Vector2(1.5f, 2.0f), 0.25f},
        {"additive", ABM_ADDITIVE, 0.5f, 2.0f, false, Vector2(11.0f, 22.0f), Vector2(4.0f, 5.0f), 0.75f},
        // Only the angle is mirrored.
        {"inverted", ABM_REPLACE, 1.0f, 1.0f, true, Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f), -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, since additive results depend on what the node held before.
        Node node("arm", 2);
        node.setLocalPosition(Vector2(10.0f, 20.0f));
        node.setLocalAngle(0.25f);
        NodeAnimationTrack track = everyChannel(&node);
        track.apply(c.blend, 0.5f, c.weight, c.scale, c.invert);
        EXPECT_FLOAT_EQ(c.position.x, node.getLocalPosition().x);
        EXPECT_FLOAT_EQ(c.position.y, node.getLocalPosition().y);
        EXPECT_FLOAT_EQ(c.nodeScale.x, node.getLocalScale().x);
        EXPECT_FLOAT_EQ(c.nodeScale.y, node.getLocalScale().y);
        EXPECT_FLOAT_EQ(c.angle, node.getLocalAngle());
    }
}

// Replace must not reset channels without a curve: position and scale keep the values set here.
TEST(NodeAnimationTrackTest, OnlyTheChannelsGivenAreDriven) {
    Node node("arm", 2);
    node.setLocalPosition(Vector2(5.0f, 6.0f));
    node.setLocalScale(Vector2(7.0f, 8.0f));
    NodeAnimationTrack track(&node);
    track.setCurve(NodeTrackLocalAngle(), linear({{0.0f, 0.0f}, {2.0f, 1.0f}}));
    EXPECT_EQ(static_cast<uint32_t>(NodeAnimationTrack::NTC_ANGLE), track.getChannels());
    EXPECT_FLOAT_EQ(2.0f, track.getTrackLength());
    track.apply(ABM_REPLACE, 1.0f, 1.0f, 1.0f, false);
    // The curve rises from 0 to 1 in 2 seconds, so it gives 0.5 at time 1.
    EXPECT_FLOAT_EQ(0.5f, node.getLocalAngle());
    EXPECT_FLOAT_EQ(5.0f, node.getLocalPosition().x);
    EXPECT_FLOAT_EQ(8.0f, node.getLocalScale().y);
}

// Results lie above -PI and up to PI itself, so 1.5 PI becomes -0.5 PI while PI stays. Infinity
// and NaN count as 0.
TEST(NodeAnimationTrackTest, AnglesAreNormalisedBeforeTheyAreWeighted) {
    struct Case {
        float curveAngle;
        float expected;
    };
    const std::vector<Case> cases = {
        {1.5f * PI, -0.5f * PI},
        {-1.5f * PI, 0.5f * PI},
        {PI, PI},
        // Far out of range, or not finite: no endless normalisation.
        {1.0e30f, std::fmod(1.0e30f, TWO_PI)},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curveAngle);
        Node node("arm", 2);
        NodeAnimationTrack track(&node);
        track.setCurve(NodeTrackLocalAngle(), constant(c.curveAngle, 1.0f));
        track.apply(ABM_REPLACE, 0.5f, 1.0f, 1.0f, false);
        const float angle = node.getLocalAngle();
        // The small margin allows for float rounding at the ends of the range.
        EXPECT_TRUE(angle > -PI - 1e-4f && angle <= PI + 1e-4f) << angle;
        // The expected value is normalised too, because the fmod result for the huge angle can
        // still lie above PI.
        EXPECT_NEAR(normalizeAngle_PI(c.expected), angle, 1e-4f);
    }
}

// A track may have no node; applying it is then harmless even with curves set.
TEST(NodeAnimationTrackTest, WithoutANodeNothingHappens) {
    NodeAnimationTrack track(nullptr);
    track.setCurve(NodeTrackLocalPos(), constant(1.0f, 1.0f), constant(1.0f, 1.0f));
    track.apply(ABM_REPLACE, 0.5f, 1.0f, 1.0f, false);
    EXPECT_EQ(nullptr, track.getNode());
}

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class NodeTrackCurveTest : public CurveTest::CurveManagerFixture {};

TEST_F(NodeTrackCurveTest, LoadedCurvesSetTheirChannelsAndGrowTheLength) {
    writeFile("/Curves/x.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {1.0f, 2.0f}}));
    writeFile("/Curves/y.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {3.0f, 6.0f}}));
    writeFile("/Curves/turn.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {2.0f, 1.0f}}));
    Node node("arm", 2);
    Animation animation("wave");
    NodeAnimationTrack* track = new NodeAnimationTrack(&node);
    // Added before loading, so that curves arriving later can still raise the animation's length.
    animation.addNodeTrack(track);
    track->loadCurve(NodeTrackLocalPos(), "/Curves/x.xml", "/Curves/y.xml");
    track->loadCurve(NodeTrackLocalAngle(), "/Curves/turn.xml");
    EXPECT_EQ(static_cast<uint32_t>(NodeAnimationTrack::NTC_POSITION | NodeAnimationTrack::NTC_ANGLE),
              track->getChannels());
    // The y curve is the longest of the three, with 3 seconds against 1 and 2.
    EXPECT_FLOAT_EQ(3.0f, track->getTrackLength());
    EXPECT_FLOAT_EQ(3.0f, animation.getLength());
    track->apply(ABM_REPLACE, 1.0f, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(2.0f, node.getLocalPosition().x);
    // The y curve rises 2 per second, so at time 1 it gives the same 2 as the shorter x curve at
    // its end.
    EXPECT_FLOAT_EQ(2.0f, node.getLocalPosition().y);
    EXPECT_FLOAT_EQ(0.5f, node.getLocalAngle());
}

// A pending request must be dropped when its track is destroyed, or the delivery would call into a
// dead object.
TEST_F(NodeTrackCurveTest, ATrackThatGoesBeforeItsCurvesArriveIsForgotten) {
    CurveTest::DeferredHandler slow;
    // The memory handler would answer at once. In its place comes one that holds requests back
    // until deliver is called.
    files->removeFileHandler(&memory);
    files->addFileHandler(Vorlane::FileManager::DEFAULT_HANDLER_PRIORITY, &slow);
    Node node("arm", 2);
    {
        NodeAnimationTrack track(&node);
        track.loadCurve(NodeTrackLocalScale(), "/Curves/sx.xml", "/Curves/sy.xml");
        // Copied while the curves are still pending, so the copy's destruction must leave no
        // request behind either.
        NodeAnimationTrack copy(track);
        EXPECT_EQ(track.getChannels(), copy.getChannels());
    }
    EXPECT_EQ(0u, curves->getWaitingCurveRequestCount("/Curves/sx.xml"));
    EXPECT_EQ(0u, curves->getWaitingCurveRequestCount("/Curves/sy.xml"));
    // The data arrives after both tracks are gone, and nothing may be called for them.
    slow.deliver(AnimationTest::curveXml({{0.0f, 1.0f}, {1.0f, 1.0f}}));
    // The handler is a local variable, so it has to be taken out before it goes out of scope and
    // leaves a dangling pointer.
    files->removeFileHandler(&slow);
}

}  // namespace
