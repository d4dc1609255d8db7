/*
 * Feeds XML text to the curve loader and checks the kind of curve, its keys, its loop rules and
 * the errors logged. Two layouts are covered: an XnaContent root, whose curve asset packs its keys
 * into one text and gives a Hermite curve, and a Curve root, whose type attribute picks the class
 * and whose keys are elements. Most tests go through curveFromXml, which parses, builds the curve
 * and frees the document before returning; the last one loads from a path instead. A LogCapture
 * must exist before the load whose messages it is to count.
 */
#include "Math/BezierCurve.h"
#include "Math/HermiteCurve.h"
#include "Math/LinearCurve.h"
#include "Math/TweenedLinearCurve.h"

#include "IO/XML.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;
namespace {

// The curve that a curve file of this text makes, or null.
std::unique_ptr<Curve> curveFromXml(const std::string& xml) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(xml.data(), static_cast<uint32_t>(xml.size()), doc);
    // The caller owns the pointer that loadFromXml returns. The curve has to be built while the
    // document is alive, and since the tree is freed on the next line, it must hold its own copies
    // of whatever it needs later.
    std::unique_ptr<Curve> curve(Curve::loadFromXml(root));
    XML::cleanupDoc(doc);
    return curve;
}

std::string hermiteCurveFile(const std::string& keys, const std::string& loops = "") {
    return "<XnaContent><Asset Type=\"Framework:Curve\">" + loops + "<Keys>" + keys + "</Keys></Asset></XnaContent>";
}

TEST(CurveXmlTest, TheAssetFormMakesAHermiteCurve) {
    VorlaneTest::LogCapture log;
    std::unique_ptr<Curve> curve = curveFromXml(
        "<XnaContent>\n"
        "  <Asset Type=\"Framework:Curve\">\n"
        "    <PreLoop>Oscillate</PreLoop>\n"
        "    <PostLoop>CycleOffset</PostLoop>\n"
        "    <Keys>0 0 0 0 Smooth 1 10 2 3 Step 2 4 0 0 Smooth</Keys>\n"
        "  </Asset>\n"
        "</XnaContent>");
    // The cast gives null both for a failed load and for another kind of curve, so this one check
    // guards the dereferences below.
    ASSERT_TRUE(dynamic_cast<HermiteCurve*>(curve.get()));
    EXPECT_EQ(Curve::CLT_OSCILLATE, curve->getPreLoop());
    EXPECT_EQ(Curve::CLT_CYCLE_OFFSET, curve->getPostLoop());
    ASSERT_EQ(3u, curve->getKeyCount());
    // Five tokens make a key: position, value, in-tangent, out-tangent and continuity. "1 10 2 3
    // Step" uses different numbers so that swapped fields would show.
    const CurveKey& key = curve->getKey(1);
    EXPECT_EQ(1.0f, key.getPosition());
    EXPECT_EQ(10.0f, key.getValue());
    EXPECT_EQ(2.0f, key.getTangentIn());
    EXPECT_EQ(3.0f, key.getTangentOut());
    EXPECT_EQ(CurveKey::CC_STEP, key.getContinuity());
    EXPECT_EQ(CurveKey::CC_SMOOTH, curve->getKey(2).getContinuity());
    EXPECT_EQ(10.0f, curve->evaluate(1.5f)) << "a step key holds its value";
    // The bracketed numbers are the loop types' numeric values, so reordering that enum changes
    // these messages.
    EXPECT_TRUE(log.contains("PreLoop -> got content! [Oscillate] = preLoop[3]"));
    EXPECT_TRUE(log.contains("PostLoop -> got content! [CycleOffset] = postLoop[2]"));
    EXPECT_EQ(0u, log.errorCount());
}

TEST(CurveXmlTest, OnlyTheFirstCurveAssetIsRead) {
    VorlaneTest::LogCapture log;
    std::unique_ptr<Curve> curve = curveFromXml(
        "<XnaContent>"
        "<Asset><Keys>5 5 0 0 Smooth</Keys></Asset>"
        "<Asset Type=\"Framework:Texture\"><Keys>6 6 0 0 Smooth</Keys></Asset>"
        "<Asset Type=\"Framework:Curve\"><Keys>1 1 0 0 Smooth</Keys></Asset>"
        "<Asset Type=\"Framework:Curve\"><Keys>2 2 0 0 Smooth</Keys></Asset>"
        "</XnaContent>");
    ASSERT_TRUE(curve);
    // The assets carry different positions, 5, 6, 1 and 2, so the key found tells which was read.
    // The first two are passed over with an error each, and the search stops at the first curve
    // asset, leaving 2 unread.
    ASSERT_EQ(1u, curve->getKeyCount());
    EXPECT_EQ(1.0f, curve->getKey(0).getPosition());
    EXPECT_TRUE(log.contains("ERROR!  XML parsing error, node does not have 'Type' attribute!"));
    EXPECT_TRUE(log.contains("ERROR!  XML is not Curve asset type!  It is Framework:Texture."));
}

TEST(CurveXmlTest, KeysTextSkipsEmptyTokensAndDropsAnIncompleteKey) {
    // Runs of spaces and line breaks count as one separator and produce no empty fields. "0 0 0 0
    // Smooth 1 2 0" has eight tokens: five make a key, and the three left over are dropped with a
    // single error. Empty text is a valid curve without keys and logs nothing.
    const struct {
        const char* keys;
        uint32_t keyCount;
        size_t errors;
    } cases[] = {
        {"0 0 0 0 Smooth 1 2 0 0 Smooth", 2, 0},
        {"0  0 0 0 Smooth   1 2 0 0 Smooth ", 2, 0},
        {"\n  0 0 0 0 Smooth\n  1 2 0 0 Smooth\n", 2, 0},
        {"0 0 0 0 Smooth 1 2 0", 1, 1},
        {"0 0 0", 0, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        VorlaneTest::LogCapture log;
        std::unique_ptr<Curve> curve = curveFromXml(hermiteCurveFile(c.keys));
        ASSERT_TRUE(curve);
        EXPECT_EQ(c.keyCount, curve->getKeyCount()) << "[" << c.keys << "]";
        EXPECT_EQ(c.errors, log.errorCount()) << "[" << c.keys << "]";
        // Checking the second key's value shows that extra whitespace did not shift the fields,
        // which the key count alone could miss.
        if (c.keyCount == 2) {
            EXPECT_EQ(2.0f, curve->getKey(1).getValue());
        }
    }
}

TEST(CurveXmlTest, CurveRootMakesTheKindItsTypeNames) {
    // Here the loop rules sit in value attributes, not in element text, and an unknown element
    // between them and the keys must not disturb the load.
    const char* linear =
        "<Curve type=\"Linear\"><PreLoop value=\"Linear\"/><PostLoop value=\"Cycle\"/>"
        "<Ignored position=\"7\"/>"
        "<Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" value=\"10\"/></Keys></Curve>";
    std::unique_ptr<Curve> curve = curveFromXml(linear);
    ASSERT_TRUE(dynamic_cast<LinearCurve*>(curve.get()));
    EXPECT_FALSE(dynamic_cast<TweenedLinearCurve*>(curve.get()));
    EXPECT_EQ(Curve::CLT_LINEAR, curve->getPreLoop());
    EXPECT_EQ(Curve::CLT_CYCLE, curve->getPostLoop());
    // The curve spans 1, so Cycle takes 1.25 back to 0.25, a quarter of the way from 0 to 10.
    EXPECT_EQ(2.5f, curve->evaluate(1.25f));
    // Linear extrapolation reads the first key's in-tangent of -10: 0 - (-10) * 1 = 10. A tangent
    // left at zero would give 0.
    EXPECT_EQ(10.0f, curve->evaluate(-1.0f)) << "tangents were computed after the keys";

    // The type matches in any of the cases used here, upper or lower, unlike the loop names.
    // Handles are written as x and y parted by a space.
    std::unique_ptr<Curve> bezier = curveFromXml(
        "<Curve type=\"BEZIER\"><Keys>"
        "<Key position=\"0\" value=\"0\" handle_left=\"-0.3 0\" handle_right=\"0.3 1\"/>"
        "<Key position=\"1\" value=\"1\" handle_left=\"0.7 0\" handle_right=\"1.3 1\"/>"
        "</Keys></Curve>");
    ASSERT_TRUE(dynamic_cast<BezierCurve*>(bezier.get()));
    EXPECT_EQ(Vector2(0.3f, 1.0f), bezier->getKey(0).getHandleRight());
    EXPECT_EQ(Vector2(0.7f, 0.0f), bezier->getKey(1).getHandleLeft());
    EXPECT_NEAR(0.4375f, bezier->evaluate(0.25f), 1e-6f);

    // Without keys there is no span to wrap by, so a Cycle rule must not stop evaluate from
    // returning 0.
    std::unique_ptr<Curve> empty = curveFromXml("<Curve type=\"linear\"><PostLoop value=\"Cycle\"/></Curve>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(0u, empty->getKeyCount());
    EXPECT_EQ(0.0f, empty->evaluate(0.5f));
}

TEST(CurveXmlTest, TweenedKeysEaseWithTheirOwnFunctions) {
    std::unique_ptr<Curve> curve = curveFromXml(
        "<Curve type=\"tweenedlinear\"><PostLoop value=\"Cycle\"/><Keys>"
        "<Key position=\"0\" value=\"0\" tween=\"dual cubic\" tweenValue=\"-1\"/>"
        "<Key position=\"1\" value=\"1\" tween=\"quadratic\" tweenValue=\"0.9\"/>"
        "<Key position=\"3\" value=\"5\" tween=\"quadratic\" tweenValue=\"2.5\"/>"
        "</Keys></Curve>");
    auto* tweened = dynamic_cast<TweenedLinearCurve*>(curve.get());
    ASSERT_TRUE(tweened);
    // The tween name and tweenValue together pick the function: "quadratic" gives ease-out with
    // 2.5, but a plain linear tween with 0.9.
    EXPECT_EQ(Tweens::cubicEaseInOut, tweened->getEasingFunction(0));
    EXPECT_EQ(Tweens::linearTween, tweened->getEasingFunction(1)) << "0.9 truncates to direction 0";
    EXPECT_EQ(Tweens::quadraticEaseOut, tweened->getEasingFunction(2));
    // The arguments are the time since the segment's first key, that key's value, the change in
    // value and the duration.
    EXPECT_NEAR(Tweens::cubicEaseInOut(0.25f, 0.0f, 1.0f, 1.0f), curve->evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(0.5f, curve->evaluate(0.5f), 1e-6f);
    // The key that starts a segment supplies its easing. From key 1, linear, over a duration of 2:
    // 1 + 4 * (2 - 1) / 2 = 3.
    EXPECT_NEAR(3.0f, curve->evaluate(2.0f), 1e-6f);
    EXPECT_NEAR(curve->evaluate(0.25f), curve->evaluate(3.25f), 1e-6f) << "the curve repeats after its last key";
    ASSERT_EQ(3u, tweened->getDurationCount());
    EXPECT_EQ(4.0f, tweened->getDuration(1).valueDelta);
    EXPECT_EQ(2.0f, tweened->getDuration(1).duration);
}

TEST(CurveXmlTest, TweenedKeysWithoutATweenEvaluateLikeALinearCurve) {
    const std::string keys =
        "<Keys><Key position=\"0\" value=\"2\"/><Key position=\"0.5\" value=\"-1\"/>"
        "<Key position=\"0.5\" value=\"9\"/><Key position=\"2\" value=\"3\"/></Keys>";
    VorlaneTest::LogCapture log;
    std::unique_ptr<Curve> tweened = curveFromXml("<Curve type=\"tweenedlinear\">" + keys + "</Curve>");
    std::unique_ptr<Curve> linear = curveFromXml("<Curve type=\"linear\">" + keys + "</Curve>");
    ASSERT_TRUE(tweened && linear);
    EXPECT_EQ(3u, tweened->getKeyCount()) << "the key at a repeated position is dropped";
    // The range runs past both end keys, so the held values are compared as well. A step of 0.125
    // is exact in binary, so x lands precisely on the keys at 0, 0.5 and 2.
    for (float x = -1.0f; x <= 3.0f; x += 0.125f) {
        EXPECT_NEAR(linear->evaluate(x), tweened->evaluate(x), 1e-5f) << x;
    }
    // Both curves refuse the repeated 0.5, one error apiece.
    EXPECT_EQ(2u, log.errorCount());
}

TEST(CurveXmlTest, RootsThatNameNoCurveGiveNone) {
    // An unknown type, a missing type and an unknown root element each end in null with exactly
    // one error.
    for (const char* xml : {"<Curve type=\"spline\"><Keys/></Curve>", "<Curve><Keys/></Curve>", "<Curves/>"}) {
        VorlaneTest::LogCapture log;
        EXPECT_FALSE(curveFromXml(xml)) << xml;
        EXPECT_EQ(1u, log.errorCount()) << xml;
    }
    // The cast selects the overload that takes a node over the one that takes a path. A null node
    // gives a null curve.
    EXPECT_EQ(nullptr, Curve::loadFromXml(static_cast<_xmlNode*>(nullptr)));
}

TEST(CurveXmlTest, LoadsACurveFileFromThePath) {
    TestSupport::TempDir dir;
    std::string path = dir.write("ease.xml", hermiteCurveFile("0 0 0 0 Smooth 1 1 0 0 Smooth"));
    std::unique_ptr<Curve> curve(Curve::loadFromXml(path));
    ASSERT_TRUE(curve);
    // Flat tangents at both keys make the midpoint 3 * 0.25 - 2 * 0.125 = 0.5.
    EXPECT_NEAR(0.5f, curve->evaluate(0.5f), 1e-6f);
    // A path with no file behind it gives null, so callers have to check the result before using
    // it.
    EXPECT_FALSE(Curve::loadFromXml(dir.file("missing.xml")));
}

}  // namespace
