/*
 * Builds animations from XML, in memory and from files, and checks the tracks, channels and
 * settings that result. The fixture supplies a scene with two named nodes and three curve files,
 * so an element can refer to both by name and path. The loaded animation is then played and
 * updated, and the nodes of the scene show whether each curve reached its channel. Faulty data is
 * expected to be logged and left out, or to give a null animation when nothing usable is found.
 */
#include "Animation/Animation.h"

#include "Animation/NodeAnimationTrack.h"
#include "IO/XML.h"
#include "SceneGraph/SceneGraph.h"

#include "../Math/CurveManagerFixtures.h"
#include "AnimationTestSupport.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;

namespace {

// The scene is a member, so it outlives the animations, which the tests hold in local variables
// and whose tracks point to its nodes.
class AnimationXmlTest : public CurveTest::CurveManagerFixture {
protected:
    // The base class goes first, because writeFile needs the file handling that it sets up. The
    // curves have lengths 1, 2 and 4, so a test can tell which one gave an animation its length.
    void SetUp() override {
        CurveTest::CurveManagerFixture::SetUp();
        arm = new Node("arm", 0);
        leg = new Node("leg", 0);
        scene.getRootNode()->addChild(arm);
        scene.getRootNode()->addChild(leg);
        writeFile("/Curves/x.xml", AnimationTest::curveXml({{0.0f, 1.0f}, {1.0f, 3.0f}}));
        writeFile("/Curves/y.xml", AnimationTest::curveXml({{0.0f, 2.0f}, {2.0f, 2.0f}}));
        writeFile("/Curves/angle.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {4.0f, 2.0f}}));
    }

    // Builds from the text of one "Animation" element.
    std::unique_ptr<Animation> build(const std::string& element) {
        _xmlDoc* doc = nullptr;
        _xmlNode* root = XML::loadDocMemory(element.data(), static_cast<uint32_t>(element.size()), doc);
        // A function that returns a value cannot use ASSERT, so a failed parse is recorded here
        // and the null root is passed on, which gives a null animation.
        EXPECT_TRUE(root) << element;
        std::unique_ptr<Animation> animation(Animation::createAnimationFromXmlNode(root, &scene));
        // The document is freed before the animation is used, so the animation must not keep
        // pointers into it.
        XML::cleanupDoc(doc);
        return animation;
    }

    SceneGraph scene;
    Node* arm = nullptr;
    Node* leg = nullptr;
};

// Elements with another name between the tracks are passed over, and each track gets only the
// channels whose curves it names.
TEST_F(AnimationXmlTest, NodeTracksLoadTheirCurvesForTheNamedNodes) {
    std::unique_ptr<Animation> animation = build(
        "<Animation name=\"wave\" fps=\"12\" forceFPS=\"1\">"
        "<NodeAnimationTrack node=\"arm\" posXRelCurvePath=\"/Curves/x.xml\" posYRelCurvePath=\"/Curves/y.xml\"/>"
        "<Other/>"
        "<NodeAnimationTrack node=\"leg\" angleRelCurvePath=\"/Curves/angle.xml\""
        " scaleXRelCurvePath=\"/Curves/x.xml\" scaleYRelCurvePath=\"/Curves/x.xml\"/>"
        "</Animation>");
    ASSERT_TRUE(animation);
    EXPECT_EQ("wave", animation->getName());
    EXPECT_FLOAT_EQ(12.0f, animation->getFPS());
    EXPECT_TRUE(animation->getForceFPS());
    EXPECT_EQ(nullptr, animation->getAnimationManager());
    ASSERT_EQ(2u, animation->getNodeTracks().size());
    EXPECT_EQ(arm, animation->getNodeTracks()[0]->getNode());
    EXPECT_EQ(static_cast<uint32_t>(NodeAnimationTrack::NTC_POSITION), animation->getNodeTracks()[0]->getChannels());
    EXPECT_EQ(static_cast<uint32_t>(NodeAnimationTrack::NTC_ANGLE | NodeAnimationTrack::NTC_SCALE),
              animation->getNodeTracks()[1]->getChannels());
    // The longest curve decides, here the angle curve of the second track.
    EXPECT_FLOAT_EQ(4.0f, animation->getLength());

    animation->play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    animation->update(0.5f, 1.0f, false);
    // At 0.5 the x curve is halfway from 1 to 3, which gives 2. The angle curve rises 2 in 4
    // seconds, so it gives 0.25.
    EXPECT_FLOAT_EQ(2.0f, arm->getLocalPosition().x);
    EXPECT_FLOAT_EQ(2.0f, arm->getLocalPosition().y);
    EXPECT_FLOAT_EQ(0.25f, leg->getLocalAngle());
    EXPECT_FLOAT_EQ(2.0f, leg->getLocalScale().y);
}

// One faulty part does not spoil the rest: the third track loses its position but keeps its angle.
TEST_F(AnimationXmlTest, DataErrorsAreLoggedAndSkipped) {
    VorlaneTest::LogCapture logs;
    std::unique_ptr<Animation> animation = build(
        "<Animation name=\"broken\" forceFPS=\"1\">"
        "<NodeAnimationTrack node=\"ghost\" angleRelCurvePath=\"/Curves/angle.xml\"/>"
        "<NodeAnimationTrack angleRelCurvePath=\"/Curves/angle.xml\"/>"
        "<NodeAnimationTrack node=\"arm\" posXRelCurvePath=\"/Curves/x.xml\" angleRelCurvePath=\"/Curves/angle.xml\"/>"
        "</Animation>");
    ASSERT_TRUE(animation);
    // Two tracks without their node, and a position with only its x curve.
    EXPECT_EQ(3u, logs.errorCount());
    EXPECT_TRUE(logs.contains("ghost"));
    // Forced frames without a rate are mentioned in the log but are not among the three errors.
    EXPECT_TRUE(logs.contains("forceFPS"));
    ASSERT_EQ(1u, animation->getNodeTracks().size());
    EXPECT_EQ(static_cast<uint32_t>(NodeAnimationTrack::NTC_ANGLE), animation->getNodeTracks()[0]->getChannels());
    // Forced frames without a frame rate leave the time as it is.
    animation->play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    animation->update(0.37f, 1.0f, false);
    EXPECT_FLOAT_EQ(0.37f, animation->getTrackTime());
}

// The root has to be an Animations element. Other children are skipped until the first Animation,
// and later ones are ignored.
TEST_F(AnimationXmlTest, AFileGivesItsFirstAnimation) {
    TestSupport::TempDir dir;
    const std::string path = dir.write(
        "wave.xml",
        "<Animations><Note/><Animation name=\"first\"/><Animation name=\"second\"/></Animations>");
    std::unique_ptr<Animation> animation(Animation::createAnimationFromXml(path, &scene));
    ASSERT_TRUE(animation);
    EXPECT_EQ("first", animation->getName());

    // Capturing starts only now, so the count covers just the failing calls below.
    VorlaneTest::LogCapture logs;
    const std::string wrongRoot = dir.write("wrong.xml", "<Animation name=\"first\"/>");
    EXPECT_EQ(nullptr, Animation::createAnimationFromXml(wrongRoot, &scene));
    const std::string empty = dir.write("empty.xml", "<Animations/>");
    EXPECT_EQ(nullptr, Animation::createAnimationFromXml(empty, &scene));
    EXPECT_EQ(nullptr, Animation::createAnimationFromXml(dir.file("missing.xml"), &scene));
    EXPECT_EQ(nullptr, Animation::createAnimationFromXmlNode(nullptr, &scene));
    // A lower bound, as the test does not fix how many messages each failure logs.
    EXPECT_GE(logs.errorCount(), 3u);
}

}  // namespace
