/*
 * Steps objects through update with chosen time steps and compares position, angle and velocity
 * with values worked out by hand. A test sets an object up, mostly from properties, feeds it
 * switches, touches or a starting velocity, and calls update until the wanted time has passed.
 * Many steps are binary fractions such as 0.125, which add up without rounding error, so a step
 * count stands for an exact time. Where a motor follows a path, its command is the index of the
 * segment it is on.
 */
#include "InteractiveFixture.h"
#include "ObjectPropertyList.h"

#include "Math/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Cascadoria::InteractiveObject;
using KDRTest::TestObject;
using KDRTest::expectNear;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

const float kPi = 3.1415927f;

using ObjectTest::objectProperties;

float degrees(float radians) { return radians * 57.29578f; }

TEST(ObjectMotionTest, GravityPullsAndDampsUnlessTheMotorRuns) {
    TestObject falling;
    falling.setProperties(objectProperties({{"GravityScale", "1"}}));
    falling.update(0.125f);
    // 10 x dt along the gravity direction, then damped.
    expectNear(falling.getVelocity(), Vector2(0.0f, -1.25f * 0.99f));
    // The position moves with the velocity as it is before damping: 1.25 x 0.125 = 0.15625.
    // Damping first would give 0.99 of that.
    expectNear(falling.getWorldPosition(), Vector2(0.0f, -1.25f * 0.125f));

    TestObject sideways;
    sideways.setProperties(objectProperties({{"GravityScale", "2"}, {"VelDamping", "0.5"}}));
    sideways.setGravityDir(Vector2(1.0f, 0.0f));
    sideways.update(0.5f);
    // 10 x 2 x 0.5 s gives 10 along x, and VelDamping keeps half of it.
    expectNear(sideways.getVelocity(), Vector2(5.0f, 0.0f));

    // A running motor holds the object: it never falls.
    TestObject held;
    held.setProperties(objectProperties({{"GravityScale", "1"}, {"MotorOn", "1"}, {"DegreesPerSecond", "90"}}));
    held.setVelocity(Vector2(3.0f, 3.0f));
    for (int i = 0; i < 4; ++i) {
        held.update(0.125f);
    }
    // The velocity of (3, 3) has no effect while the motor runs. Only the rotation advances: 4
    // steps x 0.125 s x 90 = 45 degrees.
    expectNear(held.getWorldPosition(), Vector2(0.0f, 0.0f));
    EXPECT_NEAR(degrees(held.getLocalAngle()), 45.0f, 1e-3f);
}

TEST(ObjectMotionTest, ADraggedObjectFollowsItsTargetAtNoMoreThanTheDragLimit) {
    const struct {
        const char* name;
        float targetX;
        float expectedSpeed;
    } cases[] = {
        // 100 units in one step would be 6000 per second: the limit 80, of which 0.9.
        {"far", 100.0f, 72.0f},
        // 0.5 units in 1/60 s is 30 per second, below the limit.
        {"near", 0.5f, 27.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object(Vector2(1.0f, 1.0f));
        object.setProperties(objectProperties({{"Draggable", "1"}}));
        // Grabbed two units right of the centre; the first move takes the grab again.
        object.handleTouchDown(Vector2(3.0f, 1.0f));
        EXPECT_TRUE(object.isDragging());
        object.handleTouchMoved(Vector2(3.0f, 1.0f), Vector2(3.0f, 1.0f));
        // The finger holds the object two units off its centre, and that offset is kept: moving
        // the finger by targetX puts the centre's target at 1 + targetX, not under the finger.
        object.handleTouchMoved(Vector2(3.0f + c.targetX, 1.0f), Vector2(3.0f, 1.0f));
        object.update(1.0f / 60.0f);
        // The far case moves 72 / 60 = 1.2 units to 2.2, the near case 27 / 60 = 0.45 to 1.45. As
        // with gravity, the factor 0.99 comes after the move and shows only in the velocity.
        EXPECT_NEAR(object.getWorldPosition().x, 1.0f + c.expectedSpeed / 60.0f, 1e-4f);
        EXPECT_NEAR(object.getVelocity().x, c.expectedSpeed * 0.99f, 1e-3f);
        object.handleTouchUp(Vector2(0.0f, 0.0f));
        EXPECT_FALSE(object.isDragging());
        // Letting go stops the object, so a drag cannot throw it.
        expectNear(object.getVelocity(), Vector2(0.0f, 0.0f));
    }

    // An object that is not draggable ignores the finger.
    TestObject fixed;
    fixed.handleTouchDown(Vector2(0.0f, 0.0f));
    EXPECT_FALSE(fixed.isDragging());
}

TEST(ObjectMotionTest, AClampedPinStopsTheSwing) {
    TestObject object(Vector2(0.0f, -2.0f));
    // Pinned two units above, free to swing 30 degrees either way.
    object.setProperties(objectProperties({{"PinOffset", "0 2"}, {"PinMinAngle", "-30"}, {"PinMaxAngle", "30"}}));
    // Unclamped, one step would carry it 100 x 0.1 = 10 units to the left, far past the limit.
    object.setVelocity(Vector2(-100.0f, 0.0f));
    object.update(0.1f);
    EXPECT_NEAR(degrees(object.mPinAngle), -30.0f, 1e-3f);
    // The pin is at the origin and the radius is 2, so -30 degrees puts the object at (-2 sin 30,
    // -2 cos 30) = (-1, -1.732), still on its circle.
    expectNear(object.getWorldPosition(), Vector2(-1.0f, -1.7320508f), 1e-3f);
    EXPECT_NEAR(degrees(object.getLocalAngle()), -30.0f, 1e-3f);
    expectNear(object.getVelocity(), Vector2(0.0f, 0.0f));
}

TEST(ObjectMotionTest, AClosedPathTakesItsSegmentsInTurnAndLoops) {
    TestObject object;
    object.setProperties(objectProperties({{"PathIsGlobal", "1"},
                                           {"PathPos0", "0 0"},
                                           {"PathPos1", "4 0"},
                                           {"PathPos2", "4 4"},
                                           {"PathIsClosed", "1"},
                                           {"MotorOn", "1"},
                                           {"MotorMoveSpeed", "2"}}));
    // Two seconds per 4-unit segment.
    for (int i = 0; i < 8; ++i) {
        object.update(0.125f);
    }
    expectNear(object.getWorldPosition(), Vector2(2.0f, 0.0f));
    for (int i = 0; i < 8; ++i) {
        object.update(0.125f);
    }
    expectNear(object.getWorldPosition(), Vector2(4.0f, 0.0f));
    // The command moves on in the very step that reaches the corner, so it already names the
    // second segment while the object stands at its start.
    EXPECT_EQ(object.mMotorCommand, 1);
    for (int i = 0; i < 16; ++i) {
        object.update(0.125f);
    }
    EXPECT_EQ(object.mMotorCommand, 2);
    // The closing segment is 4 x sqrt(2) long (23 steps); then the first segment again.
    for (int i = 0; i < 24; ++i) {
        object.update(0.125f);
    }
    // Time left over at the end of a segment is dropped. The closing segment needs about 22.6
    // steps and takes 23; the 24th then covers a full 2 x 0.125 = 0.25. Carrying the remainder
    // over would put the object at about 0.34.
    EXPECT_EQ(object.mMotorCommand, 0);
    expectNear(object.getWorldPosition(), Vector2(0.25f, 0.0f));
}

TEST(ObjectMotionTest, EasesStretchTheMoveAndShapeItsProgress) {
    const struct {
        const char* ease;
        // The plain move takes 4 / 2 = 2 s. "in" and "out" stretch it by pi / 2, "both" by pi.
        float duration;
        // The share of the segment covered at half the duration.
        float halfWay;
    } cases[] = {
        {"none", 2.0f, 0.5f},
        {"in", kPi, 1.0f - std::cos(kPi / 4.0f)},
        {"out", kPi, std::sin(kPi / 4.0f)},
        {"both", 2.0f * kPi, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ease);
        TestObject object;
        object.setProperties(objectProperties({{"PathIsGlobal", "1"},
                                               {"PathPos0", "0 0"},
                                               {"PathPos1", "4 0"},
                                               {"MotorOn", "1"},
                                               {"MotorMoveSpeed", "2"},
                                               {"MotorEase", c.ease}}));
        // The rate is the share of the segment's time that passes per second: 0.5 for the 2 s
        // move.
        EXPECT_NEAR(object.mMotorRate, 1.0f / c.duration, 1e-5f);
        object.update(c.duration * 0.5f);
        // That makes x 2 for "none" and "both", about 1.17 for "in" and about 2.83 for "out".
        EXPECT_NEAR(object.getWorldPosition().x, 4.0f * c.halfWay, 1e-3f);
    }

    // A quarter of the way "both" has covered 0.5 - 0.5 cos(pi / 4).
    TestObject both;
    both.setProperties(objectProperties({{"PathIsGlobal", "1"},
                                         {"PathPos0", "0 0"},
                                         {"PathPos1", "4 0"},
                                         {"MotorOn", "1"},
                                         {"MotorMoveSpeed", "2"},
                                         {"MotorEase", "both"}}));
    both.update(kPi * 0.5f);
    // Half way, "both" cannot be told from "none". Here it has covered about 0.59 units, where an
    // even pace would have covered 1.
    EXPECT_NEAR(both.getWorldPosition().x, 4.0f * (0.5f - 0.5f * std::cos(kPi / 4.0f)), 1e-3f);
}

TEST(ObjectMotionTest, PathMotorsWithoutASegmentDoNothing) {
    const PropertyList cases[] = {
        objectProperties({{"MotorOn", "1"}}),
        objectProperties({{"MotorOn", "1"}, {"PathIsGlobal", "1"}, {"PathPos0", "3 3"}}),
    };
    for (const PropertyList& list : cases) {
        TestObject object(Vector2(3.0f, 3.0f));
        object.setProperties(list);
        object.update(0.5f);
        // -1 means that no segment is chosen; a segment needs two points, and a single one is not
        // enough.
        EXPECT_EQ(object.mMotorCommand, -1);
        expectNear(object.getWorldPosition(), Vector2(3.0f, 3.0f));
    }
}

// Positions of a motor over many steps; the largest step between two of them.
struct Trace {
    std::vector<Vector2> positions;
    // Gives 0 for fewer than two positions, since the loop begins at the second.
    float largestStep() const {
        float largest = 0.0f;
        for (size_t i = 1; i < positions.size(); ++i) {
            largest = Vorlane::maxf(largest, (positions[i] - positions[i - 1]).length());
        }
        return largest;
    }
    // Consecutive steps spent within a hair of p.
    int longestRestAt(const Vector2& p) const {
        int longest = 0;
        int run = 0;
        for (const Vector2& position : positions) {
            // One position away from p ends the run, so separate visits to the same point are not
            // added up.
            run = (position - p).length() < 1e-3f ? run + 1 : 0;
            longest = run > longest ? run : longest;
        }
        return longest;
    }
};

TEST(ObjectMotionTest, APingPongMotorRetracesItsPathWithItsWaits) {
    const struct {
        const char* name;
        const char* midWait;
        const char* farWait;
    } cases[] = {
        {"no waits", "0", "0"},
        {"waits", "0.5", "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object;
        object.setProperties(objectProperties({{"PathIsGlobal", "1"},
                                               {"PathPos0", "0 0"},
                                               {"PathPos1", "4 0"},
                                               {"PathPos2", "4 4"},
                                               {"MotorOn", "1"},
                                               {"MotorPingPong", "1"},
                                               {"MotorMoveSpeed", "4"},
                                               {"MotorWaitTime0", "0"},
                                               {"MotorWaitTime1", c.midWait},
                                               {"MotorWaitTime2", c.farWait}}));
        Trace trace;
        // At 4 x 0.125 = 0.5 units a step, the 8-unit path takes about 16 steps each way. The
        // waits add three times 4 steps to a round trip, about 44 in all, so 80 steps hold a full
        // return in both cases.
        for (int i = 0; i < 80; ++i) {
            object.update(0.125f);
            trace.positions.push_back(object.getWorldPosition());
        }
        // Never faster than the motor's speed: no jump back to a segment's start.
        EXPECT_LE(trace.largestStep(), 4.0f * 0.125f + 1e-4f);
        // It comes back to the start (turning one step short of each end) and leaves it again.
        float nearestToStart = 1000.0f;
        // Begins half way through the trace, so that the first steps away from the start cannot
        // pass for a return.
        for (size_t i = 40; i < trace.positions.size(); ++i) {
            nearestToStart = Vorlane::minf(nearestToStart, trace.positions[i].length());
        }
        EXPECT_LE(nearestToStart, 0.5f + 1e-4f);
        EXPECT_GT(trace.positions.back().length(), 0.0f);
        const bool waits = std::string(c.midWait) != "0";
        // A 0.5 s wait holds the object for four steps at the far point and at the middle one.
        EXPECT_EQ(trace.longestRestAt(Vector2(4.0f, 4.0f)) >= 4, waits);
        // Compared with the flag, not just expected to be true: in the case without waits, a rest
        // of four steps here is an error.
        EXPECT_EQ(trace.longestRestAt(Vector2(4.0f, 0.0f)) >= 4, waits);
        for (const Vector2& p : trace.positions) {
            // On the path: the bottom edge or the right edge.
            const bool onPath = (std::fabs(p.y) < 1e-3f && p.x > -1e-3f && p.x < 4.001f) ||
                                (std::fabs(p.x - 4.0f) < 1e-3f && p.y > -1e-3f && p.y < 4.001f);
            EXPECT_TRUE(onPath) << p.x << " " << p.y;
        }
    }
}

TEST(ObjectMotionTest, AnOpenPathStopsAtItsFarEnd) {
    TestObject object;
    object.setProperties(objectProperties(
        {{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"PathPos1", "2 0"}, {"MotorOn", "1"}, {"MotorMoveSpeed", "4"}}));
    for (int i = 0; i < 12; ++i) {
        object.update(0.125f);
    }
    // The far end is reached after 2 / 4 = 0.5 s, or 4 steps; the other 8 must neither overshoot
    // nor turn back.
    expectNear(object.getWorldPosition(), Vector2(2.0f, 0.0f));
    EXPECT_EQ(object.mMotorCommand, 0);
}

TEST(ObjectMotionTest, ATimerQueueLoopsAndCarriesItsElapsedTime) {
    TestObject object;
    object.addTimeQueueEntry(true, 2.0f);
    object.addTimeQueueEntry(false, 1.0f);
    EXPECT_TRUE(object.isTimerEnabled());
    std::vector<bool> states;
    for (int i = 0; i < 16; ++i) {
        object.update(0.25f);
        states.push_back(object.pollTimerOnOff());
    }
    // After 0.25 s .. 4 s: on to 2 s, off to 3 s, on again from 3 s.
    const std::vector<bool> expected = {true, true, true, true, true, true, true, true,
                                        false, false, false, false, true, true, true, true};
    // At exactly 2 s and 3 s the old state still holds. The 0.25 s past the 2 s mark counts
    // towards the off entry; starting that entry from zero would give five offs in a row, not
    // four.
    EXPECT_EQ(states, expected);

    TestObject none;
    EXPECT_FALSE(none.isTimerEnabled());
    EXPECT_FALSE(none.pollTimerOnOff());
}

TEST(ObjectMotionTest, APauseObjectRunsOnlyWhenEverySwitchIsOff) {
    TestObject object;
    object.setProperties(objectProperties({{"SwitchBehavior", "Pause"}, {"DegreesPerSecond", "90"}}));
    ASSERT_TRUE(object.mMotorOn);
    object.setMotorOn(true);
    // Two switches are now on. The first one off leaves one, so the motor stays stopped; it runs
    // again only when none is left.
    object.setMotorOn(true);
    EXPECT_FALSE(object.mMotorOn);
    object.setMotorOn(false);
    EXPECT_FALSE(object.mMotorOn);
    object.update(0.5f);
    EXPECT_NEAR(object.getLocalAngle(), 0.0f, 1e-6f);
    object.setMotorOn(false);
    EXPECT_TRUE(object.mMotorOn);
    EXPECT_EQ(object.mSwitchMultiplier, 1.0f);
    object.update(0.5f);
    EXPECT_NEAR(degrees(object.getLocalAngle()), 45.0f, 1e-3f);
}

TEST(ObjectMotionTest, SwitchBehavioursSetTheMotorAndItsDirection) {
    TestObject reverse;
    reverse.setProperties(objectProperties({{"SwitchBehavior", "ReverseDirection"}, {"DegreesPerSecond", "90"}}));
    reverse.setMotorOn(true);
    EXPECT_EQ(reverse.mSwitchMultiplier, -1.0f);
    // Half a second at 90 degrees per second, times the multiplier of -1.
    reverse.update(0.5f);
    EXPECT_NEAR(degrees(reverse.getLocalAngle()), -45.0f, 1e-3f);
    reverse.setMotorOn(false);
    EXPECT_EQ(reverse.mSwitchMultiplier, 1.0f);

    // A plain object follows each switch as it comes.
    TestObject plain;
    plain.setMotorOn(true);
    EXPECT_TRUE(plain.mMotorOn);
    plain.setMotorOn(true);
    plain.setMotorOn(false);
    // Switches are counted here too: of the two that are on, one is left, and only the second off
    // stops the motor.
    EXPECT_TRUE(plain.mMotorOn);
    plain.setMotorOn(false);
    EXPECT_FALSE(plain.mMotorOn);
}

TEST(ObjectMotionTest, AGravityRotationRestsAtItsBaseAndTurnsToItsLimitWhileHeld) {
    TestObject object;
    object.setProperties(
        objectProperties({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}, {"DegreesPerSecond", "10"}}));
    for (int i = 0; i < 4; ++i) {
        object.update(0.5f);
    }
    // With no switch on it turns towards its base, where it already is, so two seconds change
    // nothing.
    EXPECT_NEAR(object.getLocalAngle(), 0.0f, 1e-6f);
    object.setMotorOn(true);
    for (int i = 0; i < 8; ++i) {
        object.update(0.5f);
    }
    // Eight steps would turn it 8 x 0.5 x 10 = 40 degrees, but the limit holds it at 30. The way
    // back has the same surplus and must end at the base, not beyond it.
    EXPECT_NEAR(degrees(object.getLocalAngle()), 30.0f, 1e-3f);
    object.setMotorOn(false);
    for (int i = 0; i < 8; ++i) {
        object.update(0.5f);
    }
    EXPECT_NEAR(object.getLocalAngle(), 0.0f, 1e-6f);
}

TEST(ObjectMotionTest, AGravityBehaviourWithoutASpeedStaysStill) {
    TestObject object;
    object.setProperties(
        objectProperties({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}, {"DegreesPerSecond", "0"}}));
    // Dividing by the zero speed would give an infinity or not-a-number, which could then spread
    // into the angle.
    EXPECT_TRUE(std::isfinite(object.mMaxRelativeAngle));
    object.setMotorOn(true);
    object.update(0.5f);
    EXPECT_TRUE(std::isfinite(object.getLocalAngle()));
    EXPECT_EQ(object.getLocalAngle(), 0.0f);
}

}  // namespace
