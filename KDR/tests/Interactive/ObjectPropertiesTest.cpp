/*
 * Feeds string property lists to InteractiveObject::setProperties and reads back the typed members
 * that result. Most cases construct a bare TestObject, apply one list and compare getters or
 * members; a few apply a second list to see what accumulates or is replaced. The motor cases build
 * their lists through withPath, because the motor tables are sized from the number of path points.
 * The last two cases load an object from a written file with init, since removing or keeping a
 * vacuum depends on whether its volume has already been built.
 */
#include "InteractiveFixture.h"
#include "ObjectPropertyList.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Cascadoria::InteractiveObject;
using KDRTest::TestObject;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

using ObjectTest::objectProperties;

// Three points give motor tables of four entries, because a table holds one entry more than the
// path has points.
const char* const kThreePointPath[][2] = {{"PathPos0", "0 0"}, {"PathPos1", "4 0"}, {"PathPos2", "4 4"}};

// The path is written after the entries, so a PathPos0 to PathPos2 passed by a caller would be
// overwritten by these points.
PropertyList withPath(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PropertyList list = objectProperties(entries);
    for (const auto& point : kThreePointPath) {
        list[point[0]] = point[1];
    }
    return list;
}

// Pins the values an object has when no key is present. The later cases rely on them, for example
// on a pulse that is on until NoPulse turns it off.
TEST(ObjectPropertiesTest, AnEmptyListLeavesEveryMemberAtItsInitialValue) {
    TestObject object(Vector2(1.0f, 2.0f));
    object.setProperties(PropertyList());
    EXPECT_FALSE(object.isInteractive());
    EXPECT_FALSE(object.isDraggable());
    EXPECT_TRUE(object.shouldPulse());
    EXPECT_TRUE(object.getFluidsCollide());
    EXPECT_FALSE(object.getPopsBalloons());
    EXPECT_FALSE(object.getClearMaterialGrid());
    EXPECT_EQ(object.getConstraintType(), InteractiveObject::CT_None);
    EXPECT_EQ(object.getVolumeShapeIndex(), -1);
    EXPECT_EQ(object.getPlatinumType(), InteractiveObject::PLATINUM_TYPE_BOTH);
    EXPECT_EQ(object.mGravityScale, 0.0f);
    EXPECT_FALSE(object.mMotorOn);
    // -1 stands for no current motor command; a motor that finds its place on a path has 0 or more
    // here.
    EXPECT_EQ(object.mMotorCommand, -1);
    EXPECT_TRUE(object.mTimers.empty());
    // One entry more than the (empty) path has points.
    EXPECT_EQ(object.mMotorMoveSpeeds, std::vector<float>{1.0f});
    EXPECT_EQ(object.getParentName(), "");
}

// Numbered keys are read from index 0 up to the first one missing, and the entries left over take
// the plain key, or 1 without it. With 2 as the plain value and 3 and 5 at indexes 0 and 1, the
// four entries become 3, 5, 2, 2. A lone index 1 is never reached, so the plain 2 fills the table.
// After a gap at 1 the 5 at index 2 is ignored, and an index 4 has no entry to go to.
TEST(ObjectPropertiesTest, NumberedMotorKeysOverrideThePlainKeyFromIndexZero) {
    const struct {
        const char* name;
        PropertyList list;
        std::vector<float> speeds;
    } cases[] = {
        {"plain and indexed", withPath({{"MotorMoveSpeed", "2"}, {"MotorMoveSpeed0", "3"}, {"MotorMoveSpeed1", "5"}}),
         {3.0f, 5.0f, 2.0f, 2.0f}},
        {"index 1 without 0", withPath({{"MotorMoveSpeed", "2"}, {"MotorMoveSpeed1", "5"}}), {2.0f, 2.0f, 2.0f, 2.0f}},
        {"gap after 0", withPath({{"MotorMoveSpeed0", "3"}, {"MotorMoveSpeed2", "5"}}), {3.0f, 1.0f, 1.0f, 1.0f}},
        {"indexes 0 to 4", withPath({{"MotorMoveSpeed0", "6"}, {"MotorMoveSpeed1", "7"}, {"MotorMoveSpeed2", "8"},
                                     {"MotorMoveSpeed3", "9"}, {"MotorMoveSpeed4", "10"}}),
         {6.0f, 7.0f, 8.0f, 9.0f}},
        {"no motor keys", withPath({}), {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object;
        object.setProperties(c.list);
        EXPECT_EQ(object.mMotorMoveSpeeds, c.speeds);
    }
}

// Eases, waits and turns follow the same numbering rule as the speeds. Ease names are
// case-sensitive here: "Out" matches no name and becomes ME_Linear, not the plain key's ME_Both,
// because index 1 is present and so counts as read.
TEST(ObjectPropertiesTest, TheOtherMotorTablesReadTheirUnitsAndEases) {
    TestObject object;
    object.setProperties(withPath({{"MotorEase", "both"},
                                   {"MotorEase0", "in"},
                                   {"MotorEase1", "Out"},
                                   {"MotorWaitTime1", "0.5"},
                                   {"MotorTurnSpeed", "90"},
                                   {"MotorWaitTurn0", "180"}}));
    EXPECT_EQ(object.mMotorEases,
              (std::vector<InteractiveObject::MoveEase>{InteractiveObject::ME_In, InteractiveObject::ME_Linear,
                                                        InteractiveObject::ME_Both, InteractiveObject::ME_Both}));
    // MotorWaitTime1 has no index 0 before it, so its 0.5 is dropped and the waits stay at 0.
    EXPECT_EQ(object.mMotorWaitTimes, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    // Turns are given in degrees and stored in radians: 90 becomes half of pi in all entries,
    // since only the plain key is given.
    for (float turn : object.mMotorTurnSpeeds) {
        EXPECT_NEAR(turn, 1.5707964f, 1e-6f);
    }
    EXPECT_NEAR(object.mMotorWaitTurns[0], 3.1415927f, 1e-6f);
    EXPECT_EQ(object.mMotorWaitTurns[1], 0.0f);
}

// The object's scale applies in both modes, while its position is added only for offsets. With
// scale 2 and position (10, 10), "3 4" becomes (6, 8) as a global point and (16, 18) as an offset.
// Leaving PathIsGlobal out means the same as "0".
TEST(ObjectPropertiesTest, PathPointsAreScaledOffsetsOrScaledGlobalPositions) {
    const struct {
        const char* global;
        Vector2 point;
    } cases[] = {{"1", Vector2(6.0f, 8.0f)}, {"0", Vector2(16.0f, 18.0f)}, {nullptr, Vector2(16.0f, 18.0f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.global ? c.global : "absent");
        TestObject object(Vector2(10.0f, 10.0f), 0.0f, Vector2(2.0f, 2.0f));
        // PathPos2 is missing, so reading stops there and PathPos3 is dropped. That leaves two
        // points, and with them three motor speeds.
        PropertyList list = objectProperties({{"PathPos0", "3 4"}, {"PathPos1", "3 5"}, {"PathPos3", "9 9"}});
        if (c.global) {
            list["PathIsGlobal"] = c.global;
        }
        object.setProperties(list);
        EXPECT_EQ(object.getConstraintType(), InteractiveObject::CT_Path);
        ASSERT_EQ(object.getPath().size(), 2u);
        KDRTest::expectNear(object.getPath()[0], c.point);
        EXPECT_EQ(object.mMotorMoveSpeeds.size(), 3u);
    }
}

// A timer entry is an on flag followed by a duration. Numbering ends at the first gap, so Timer3
// is ignored here without a Timer2.
TEST(ObjectPropertiesTest, TimerEntriesAccumulateOverTheCalls) {
    TestObject object;
    const PropertyList timers = objectProperties({{"Timer0", "1 2"}, {"Timer1", "0 0.5"}, {"Timer3", "1 9"}});
    object.setProperties(timers);
    ASSERT_EQ(object.mTimers.size(), 2u);
    EXPECT_TRUE(object.mTimers[0].on);
    EXPECT_EQ(object.mTimers[0].duration, 2.0f);
    EXPECT_FALSE(object.mTimers[1].on);
    EXPECT_EQ(object.mTimers[1].duration, 0.5f);
    EXPECT_TRUE(object.isTimerEnabled());
    EXPECT_TRUE(object.pollTimerOnOff());

    // A second call appends instead of replacing: the two earlier entries stay and this Timer0
    // becomes the third, at index 2. Its flag of 0.4 reads as off.
    object.setProperties(objectProperties({{"Timer0", "0.4 3"}}));
    ASSERT_EQ(object.mTimers.size(), 3u);
    EXPECT_FALSE(object.mTimers[2].on);
}

// The two parsers differ in case handling. Platinum types match in any case ("NORMAL" works) and
// fall back to both for unknown or empty text, whereas strToMoveEase takes "in" but turns "In"
// into ME_Linear.
TEST(ObjectPropertiesTest, PlatinumTypesAndEasesByName) {
    const struct {
        const char* text;
        InteractiveObject::PlatinumType type;
    } platinum[] = {{"Platinum", InteractiveObject::PLATINUM_TYPE_PLATINUM},
                    {"NORMAL", InteractiveObject::PLATINUM_TYPE_NORMAL},
                    {"both", InteractiveObject::PLATINUM_TYPE_BOTH},
                    {"gold", InteractiveObject::PLATINUM_TYPE_BOTH},
                    {"", InteractiveObject::PLATINUM_TYPE_BOTH}};
    for (const auto& c : platinum) {
        TestObject object;
        object.setProperties(objectProperties({{"PlatinumType", c.text}}));
        EXPECT_EQ(object.getPlatinumType(), c.type) << c.text;
    }
    EXPECT_EQ(InteractiveObject::platinumTypeToStr(InteractiveObject::PLATINUM_TYPE_NORMAL), "normal");
    EXPECT_EQ(InteractiveObject::platinumTypeToStr(InteractiveObject::PLATINUM_TYPE_PLATINUM), "platinum");
    EXPECT_EQ(InteractiveObject::platinumTypeToStr(static_cast<InteractiveObject::PlatinumType>(7)), "both");
    EXPECT_EQ(InteractiveObject::strToMoveEase("in"), InteractiveObject::ME_In);
    EXPECT_EQ(InteractiveObject::strToMoveEase("out"), InteractiveObject::ME_Out);
    EXPECT_EQ(InteractiveObject::strToMoveEase("both"), InteractiveObject::ME_Both);
    EXPECT_EQ(InteractiveObject::strToMoveEase("In"), InteractiveObject::ME_Linear);
}

// Two readings of a flag are in use. Interactive and Draggable accept any nonzero number, so 2 and
// -1 both switch them on, while IgnoreInEditorObjectSelect needs exactly 1 and treats 2 as off.
TEST(ObjectPropertiesTest, FlagsTestedAgainstZeroOrOnlyOne) {
    TestObject object;
    object.setProperties(objectProperties({{"Interactive", "2"},
                                           {"Draggable", "-1"},
                                           {"NoPulse", "1"},
                                           {"FluidsCollide", "0"},
                                           {"PopsBalloons", "1"},
                                           {"ClearMaterialGrid", "1"},
                                           {"IgnoreInEditorObjectSelect", "2"},
                                           {"Parent", "Platform"}}));
    EXPECT_TRUE(object.isInteractive());
    EXPECT_TRUE(object.isDraggable());
    EXPECT_FALSE(object.shouldPulse());
    EXPECT_FALSE(object.getFluidsCollide());
    EXPECT_TRUE(object.getPopsBalloons());
    EXPECT_TRUE(object.getClearMaterialGrid());
    EXPECT_FALSE(object.getIgnoreInEditorObjectSelect());
    EXPECT_EQ(object.getParentName(), "Platform");
    object.setProperties(objectProperties({{"IgnoreInEditorObjectSelect", "1"}}));
    EXPECT_TRUE(object.getIgnoreInEditorObjectSelect());
}

// The pin offset is scaled by the object and added to its position: (1, 1) times (2, 3) plus (10,
// 10) gives (12, 13). Without limit keys the pin may swing 90 degrees either way.
TEST(ObjectPropertiesTest, APinOffsetPinsTheObjectWithItsLimitsInDegrees) {
    TestObject object(Vector2(10.0f, 10.0f), 0.0f, Vector2(2.0f, 3.0f));
    object.setProperties(objectProperties({{"PinOffset", "1 1"}}));
    EXPECT_EQ(object.getConstraintType(), InteractiveObject::CT_Pin);
    KDRTest::expectNear(object.mPinPoint, Vector2(12.0f, 13.0f));
    EXPECT_NEAR(object.mPinMinAngle, -1.5707964f, 1e-6f);
    EXPECT_NEAR(object.mPinMaxAngle, 1.5707964f, 1e-6f);

    // The limits are converted to radians: -30 becomes about -0.5236 and 45 about 0.7854.
    object.setProperties(objectProperties({{"PinOffset", "0 1"}, {"PinMinAngle", "-30"}, {"PinMaxAngle", "45"}}));
    EXPECT_NEAR(object.mPinMinAngle, -0.5235988f, 1e-6f);
    EXPECT_NEAR(object.mPinMaxAngle, 0.7853982f, 1e-6f);
}

TEST(ObjectPropertiesTest, SwitchBehavioursStartTheMotor) {
    const struct {
        PropertyList list;
        int behavior;
        bool motorOn;
        float multiplier;
        float maxRelativeAngle;
    } cases[] = {
        {objectProperties({{"SwitchBehavior", "ReverseDirection"}}), InteractiveObject::SB_ReverseDirection, true, 1.0f,
         0.0f},
        {objectProperties({{"SwitchBehavior", "Pause"}}), InteractiveObject::SB_Pause, true, 1.0f, 0.0f},
        {objectProperties({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}, {"DegreesPerSecond", "-10"}}),
         InteractiveObject::SB_Gravity, true, -1.0f, -0.5235988f},
        {objectProperties({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}, {"DegreesPerSecond", "10"}}),
         InteractiveObject::SB_Gravity, true, -1.0f, 0.5235988f},
        // No speed to take a sign from: the limit stays as given instead of dividing by zero.
        {objectProperties({{"SwitchBehavior", "Gravity"}, {"MaxRelativeAngle", "30"}}), InteractiveObject::SB_Gravity,
         true, -1.0f, 0.5235988f},
        {objectProperties({{"SwitchBehavior", "pause"}}), InteractiveObject::SB_Plain, false, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list["SwitchBehavior"].asString());
        TestObject object;
        object.setProperties(c.list);
        EXPECT_EQ(object.mSwitchBehavior, c.behavior);
        EXPECT_EQ(object.mMotorOn, c.motorOn);
        EXPECT_EQ(object.mSwitchMultiplier, c.multiplier);
        EXPECT_TRUE(std::isfinite(object.mMaxRelativeAngle));
        EXPECT_NEAR(object.mMaxRelativeAngle, c.maxRelativeAngle, 1e-6f);
    }
}

// At (2, 0) the object sits halfway along the leg from (0, 0) to (4, 0), so the motor starts with
// command 0 and is not waiting.
TEST(ObjectPropertiesTest, AMotorSwitchedOnWithoutARotationFindsItsPlaceOnThePath) {
    TestObject object(Vector2(2.0f, 0.0f));
    object.setProperties(withPath({{"PathIsGlobal", "1"}, {"MotorOn", "1"}}));
    EXPECT_EQ(object.mMotorCommand, 0);
    EXPECT_FALSE(object.mMotorWaiting);

    // Same place and path, but with a rotation speed. The motor then has no path command to find
    // and stays at -1, and the 10 degrees per second are kept in radians.
    TestObject turning(Vector2(2.0f, 0.0f));
    turning.setProperties(withPath({{"PathIsGlobal", "1"}, {"MotorOn", "1"}, {"DegreesPerSecond", "10"}}));
    EXPECT_EQ(turning.mMotorCommand, -1);
    EXPECT_NEAR(turning.mDegreesPerSecond, 0.17453292f, 1e-6f);
}

// Fixture for cases that load an object through init, which needs a written object file and the
// callback of the base's recorder.
class ObjectVacuumPropertiesTest : public KDRTest::InteractiveFixture {};

// The file holds one unit square and asks for a vacuum of force 30. When init is given
// IgnoreVacuum, the volume is not built and the square stays the sole shape. Without it the volume
// is appended as shape 1, behind the square at index 0.
TEST_F(ObjectVacuumPropertiesTest, IgnoreVacuumCancelsARequestOrRemovesABuiltVolume) {
    const std::string path = writeObject("fan", "  <Shapes>\n" + shapeElement(unitSquare()) + "  </Shapes>\n" +
                                                    defaultsElement(objectProperties({{"VacuumForce", "30"}})));
    TestObject cancelled;
    cancelled.init(path, objectProperties({{"IgnoreVacuum", "1"}}), recorder.callback());
    EXPECT_FALSE(cancelled.hasVacuum());
    EXPECT_EQ(cancelled.getVolumeShapeIndex(), -1);
    EXPECT_EQ(cancelled.getShapeCount(), 1);

    TestObject built;
    built.init(path, PropertyList(), recorder.callback());
    ASSERT_TRUE(built.hasVacuum());
    EXPECT_EQ(built.getVolumeShapeIndex(), 1);
    EXPECT_EQ(built.getVacuumForce(), 30.0f);
    // Here the volume already exists, so it has to leave both the local and the global shapes, and
    // the volume index must no longer point at it. The force stays at 30: a VacuumForce given
    // along with IgnoreVacuum is not taken over.
    built.setProperties(objectProperties({{"IgnoreVacuum", "1"}, {"VacuumForce", "50"}}));
    EXPECT_FALSE(built.hasVacuum());
    EXPECT_EQ(built.getShapeCount(), 1);
    EXPECT_EQ(built.getGlobalShapes().size(), 1u);
    EXPECT_EQ(built.getVacuumForce(), 30.0f);

    // Only 1 counts as set.
    TestObject kept;
    kept.init(path, objectProperties({{"IgnoreVacuum", "2"}}), recorder.callback());
    EXPECT_TRUE(kept.hasVacuum());
}

// A reach of 0 would leave a built fan without any extent, so the value is rejected, the earlier 6
// stays and the log names the key.
TEST_F(ObjectVacuumPropertiesTest, ABuiltVacuumKeepsItsReachWhenGivenNone) {
    const std::string path = writeObject("fan", defaultsElement(objectProperties({{"VacuumMaxD", "6"}})));
    TestObject fan;
    fan.init(path, PropertyList(), recorder.callback());
    ASSERT_TRUE(fan.hasVacuum());
    // Created after loading, so the message it finds comes from the setProperties call that
    // follows.
    VorlaneTest::LogCapture log;
    fan.setProperties(objectProperties({{"VacuumMaxD", "0"}}));
    EXPECT_EQ(fan.mVacuumMaxD, 6.0f);
    EXPECT_TRUE(log.contains("VacuumMaxD"));
}

}  // namespace
