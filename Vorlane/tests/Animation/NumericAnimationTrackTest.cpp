/*
 * Checks how a numeric track turns a curve sample into a write on a float or an int, and how the
 * track relates to the animation that holds it. The first tests call apply directly; the later
 * ones go through an Animation, whose length follows its track's curve even when the curve file is
 * delivered after the track was added. Targets are passed by address, so they must outlive the
 * calls that write them.
 */
#include "Animation/NumericAnimationTrack.h"

#include "Animation/Animation.h"

#include "../Math/CurveManagerFixtures.h"
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace Vorlane;
using AnimationTest::constant;
using AnimationTest::linear;

namespace {

TEST(NumericAnimationTrackTest, AppliesTheWeightedCurveValueToFloatsAndInts) {
    struct Case {
        const char* name;
        AnimationBlendMode blend;
        bool intTarget;
        float curveValue;
        float weight;
        float scale;
        bool invert;
        float start;
        double expected;
    };
    // Expected values are curve x weight x scale, negated when inverted and added to the start in
    // additive mode: "float additive" is 1 + 4 x 0.5 x 2 = 5. For an int target 2.9 counts as 2,
    // so 5 becomes 7. The sum is clamped as well: 2e9 + 1e9 would not fit an int.
    const std::vector<Case> cases = {
        {"float replace", ABM_REPLACE, false, 4.0f, 0.5f, 1.0f, false, 100.0f, 2.0f},
        {"float additive", ABM_ADDITIVE, false, 4.0f, 0.5f, 2.0f, false, 1.0f, 5.0f},
        {"float inverted", ABM_REPLACE, false, 4.0f, 1.0f, 1.0f, true, 0.0f, -4.0f},
        {"int replace truncates toward zero", ABM_REPLACE, true, -2.7f, 1.0f, 1.0f, false, 9.0f, -2.0f},
        {"int additive adds the truncated value", ABM_ADDITIVE, true, 2.9f, 1.0f, 1.0f, false, 5.0f, 7.0f},
        {"int inverted", ABM_REPLACE, true, 3.5f, 1.0f, 1.0f, true, 0.0f, -3.0f},
        {"int beyond range is clamped", ABM_REPLACE, true, 1.0e20f, 1.0f, 1.0f, false, 0.0f,
         static_cast<double>(INT_MAX)},
        {"int below range is clamped", ABM_REPLACE, true, -1.0e20f, 1.0f, 1.0f, false, 0.0f,
         static_cast<double>(INT_MIN)},
        {"int sum beyond range is clamped", ABM_ADDITIVE, true, 1.0e9f, 1.0f, 1.0f, false, 2.0e9f,
         static_cast<double>(INT_MAX)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float floatValue = c.start;
        int intValue = static_cast<int>(c.start);
        NumericAnimationTrack track = c.intTarget ? NumericAnimationTrack(constant(c.curveValue, 1.0f), &intValue)
                                                  : NumericAnimationTrack(constant(c.curveValue, 1.0f), &floatValue);
        track.apply(c.blend, 0.5f, c.weight, c.scale, c.invert);
        if (c.intTarget) {
            // Ints are compared exactly, because INT_MAX has no exact float and a float comparison
            // would accept its neighbours.
            EXPECT_EQ(static_cast<long long>(c.expected), intValue);
        } else {
            EXPECT_FLOAT_EQ(static_cast<float>(c.expected), floatValue);
        }
    }
}

// NaN fails every range comparison and has no defined conversion to int, so it needs its own
// result: 0, not the old 5.
TEST(NumericAnimationTrackTest, ANotANumberCurveGivesZeroToAnInt) {
    int value = 5;
    NumericAnimationTrack track(constant(std::numeric_limits<float>::quiet_NaN(), 1.0f), &value);
    track.apply(ABM_REPLACE, 0.5f, 1.0f, 1.0f, false);
    EXPECT_EQ(0, value);
}

TEST(NumericAnimationTrackTest, WithoutTargetOrCurveNothingIsWritten) {
    NumericAnimationTrack empty;
    // With neither curve nor target, apply must return quietly and the length is 0.
    empty.apply(ABM_REPLACE, 0.5f, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(0.0f, empty.getTrackLength());
    float value = 3.0f;
    NumericAnimationTrack noCurve(SharedPtr<Curve>(), &value);
    noCurve.apply(ABM_REPLACE, 0.5f, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(3.0f, value);
}

TEST(NumericAnimationTrackTest, TheTargetCanBeSwitchedBetweenKinds) {
    float f = 0.0f;
    int i = 0;
    NumericAnimationTrack track(linear({{0.0f, 0.0f}, {2.0f, 8.0f}}), &f);
    EXPECT_FLOAT_EQ(2.0f, track.getTrackLength());
    // Switching the target keeps the curve: at time 1 the line from (0, 0) to (2, 8) gives 4. The
    // float given first is no longer written.
    track.setNumericValue(&i);
    EXPECT_EQ(NumericAnimationTrack::TK_INT, track.getTargetKind());
    track.apply(ABM_REPLACE, 1.0f, 1.0f, 1.0f, false);
    EXPECT_EQ(4, i);
    EXPECT_FLOAT_EQ(0.0f, f);
}

TEST(NumericAnimationTrackTest, ACopyBelongsToNoAnimationAndAnAssignedTrackKeepsItsOwner) {
    float value = 0.0f;
    Animation owner("owner");
    NumericAnimationTrack* owned = new NumericAnimationTrack(constant(1.0f, 1.0f), &value);
    owner.addNumericTrack(owned);
    // Copy construction shares the curve object but not the owner, since no animation has the copy
    // in its list.
    NumericAnimationTrack copy(*owned);
    EXPECT_EQ(nullptr, copy.getAnimation());
    EXPECT_EQ(owned->getCurve().get(), copy.getCurve().get());
    // Its length of 3 differs from the owned track's 1, which shows below that assignment took the
    // curve over while the owner stayed.
    NumericAnimationTrack other(constant(2.0f, 3.0f), &value);
    *owned = other;
    EXPECT_EQ(&owner, owned->getAnimation());
    EXPECT_FLOAT_EQ(3.0f, owned->getTrackLength());
}

class NumericTrackCurveTest : public CurveTest::CurveManagerFixture {};

TEST_F(NumericTrackCurveTest, ALoadedCurveTellsItsAnimationTheLength) {
    writeFile("/Curves/rise.xml", AnimationTest::curveXml({{0.0f, 0.0f}, {1.5f, 3.0f}}));
    float value = 0.0f;
    Animation animation("rise");
    NumericAnimationTrack* track = new NumericAnimationTrack();
    track->setNumericValue(&value);
    animation.addNumericTrack(track);
    // The track already belongs to the animation here, so loading has to pass the new length on to
    // it.
    track->loadCurve("/Curves/rise.xml");
    EXPECT_FLOAT_EQ(1.5f, animation.getLength());
    animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    // Half a second into a rise of 3 over 1.5 seconds gives 3 x 0.5 / 1.5 = 1.
    animation.update(0.5f, 1.0f, false);
    EXPECT_FLOAT_EQ(1.0f, value);
}

TEST_F(NumericTrackCurveTest, ACurveThatArrivesLaterGrowsTheLengthAndAGoneTrackIsForgotten) {
    CurveTest::DeferredHandler slow;
    // With the memory handler out of the way the request goes to the slow one and stays open until
    // deliver is called.
    files->removeFileHandler(&memory);
    files->addFileHandler(Vorlane::FileManager::DEFAULT_HANDLER_PRIORITY, &slow);
    float value = 0.0f;
    Animation animation("late");
    NumericAnimationTrack* track = new NumericAnimationTrack();
    track->setNumericValue(&value);
    track->loadCurve("/Curves/late.xml");
    animation.addNumericTrack(track);
    EXPECT_FLOAT_EQ(0.0f, animation.getLength());
    {
        // This track dies while its request is open. Its destructor has to withdraw the request,
        // or the delivery would reach a destroyed object.
        NumericAnimationTrack gone;
        gone.loadCurve("/Curves/late.xml");
    }
    EXPECT_EQ(1u, curves->getWaitingCurveRequestCount("/Curves/late.xml"));
    slow.deliver(AnimationTest::curveXml({{0.0f, 1.0f}, {2.5f, 1.0f}}));
    EXPECT_FLOAT_EQ(2.5f, animation.getLength());
    // The handler is a local object, so it is unregistered before it goes out of scope.
    files->removeFileHandler(&slow);
}

}  // namespace
