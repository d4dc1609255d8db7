/*
 * Steps a fan by hand and checks its blades, gears, reports and the tubes it pumps. Switching the
 * vacuum only sets a request; the following updates act on it, turning the sprites and calling the
 * change and wind callbacks, whose parameters are collected in changes and winds. A connected
 * drain takes over as the source of those reports, while the blades keep following the fan's own
 * switch. The tests on FanTest share a fan with one gear and one blade, and the others build their
 * own.
 */
#include "KindsFixture.h"

#include "Interactive/Fan.h"
#include "Interactive/Spout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

// Sixty steps to the second, so half a second of running is 30 steps, a number the wind test
// counts on.
const float kFanStep = 1.0f / 60.0f;

class FanTest : public ::testing::Test {
protected:
    // Index 0 names a different sprite in each list: the gear for Gears, the blade for Fans. The 5
    // names no sprite and has to be skipped. Properties, sprites and callbacks are all in place
    // before _initFinished is called.
    void SetUp() override {
        fan.reset(new Built<Fan>(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
        fan->square(0.5f);
        Vorlane::PropertyList properties;
        properties["Gears"] = "0";
        properties["Fans"] = "0 5";
        fan->setProperties(properties);
        gear = fan->sprite(true, Vector2(0.0f, 0.0f));
        blade = fan->sprite(false, Vector2(0.0f, 0.0f), {"On"});
        fan->setStateChangeCallback(changes.callback());
        fan->setParticleCallback(winds.callback());
        fan->_initFinished();
    }

    float bladeSpeed() const { return blade->getCurrentAnimation()->getPlaybackSpeedScale(); }

    std::unique_ptr<Built<Fan>> fan;
    Vorlane::Sprite* gear = nullptr;
    Vorlane::Sprite* blade = nullptr;
    Reports<FanCallbackParameters> changes;
    Reports<FanParticleCallbackParameters> winds;
};

TEST_F(FanTest, BladesWindUpToDoubleSpeedOverTwoSecondsAndDownAgainAndAFanOffAtStartStaysStill) {
    EXPECT_EQ(currentAnimation(blade), "On");
    fan->update(kFanStep);
    // The blade already plays its On animation, so it is the playback speed of zero that keeps it
    // still.
    EXPECT_EQ(bladeSpeed(), 0.0f);
    fan->setVacuumOnOff(true);
    // Pairs of elapsed seconds and expected speed. The speed grows by 1 per second and stops at 2,
    // so 3 s still gives 2.
    const float times[][2] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 2.0f}};
    float elapsed = 0.0f;
    for (const auto& check : times) {
        // The small margin keeps rounding in the summed steps from adding one step too many.
        while (elapsed < check[0] - 1e-4f) {
            fan->update(kFanStep);
            elapsed += kFanStep;
        }
        EXPECT_NEAR(bladeSpeed(), check[1], 0.02f) << elapsed;
    }
    fan->setVacuumOnOff(false);
    run(*fan, 1.0f);
    EXPECT_NEAR(bladeSpeed(), 1.0f, 0.02f);
    // Slowing for 2.5 s in all would take the speed from 2 to -0.5 if it did not stop at zero.
    run(*fan, 1.5f);
    EXPECT_EQ(bladeSpeed(), 0.0f);
}

TEST_F(FanTest, ReportsEachChangeOfItsVacuumAndAsksForWindWhileItRuns) {
    run(*fan, 0.5f);
    // Being off at the start is not a change and is not reported.
    EXPECT_TRUE(changes.seen.empty());
    EXPECT_TRUE(winds.seen.empty());
    fan->setVacuumOnOff(true);
    run(*fan, 0.5f);
    ASSERT_EQ(changes.seen.size(), 1u);
    EXPECT_TRUE(changes.seen[0].on);
    EXPECT_EQ(changes.seen[0].object, fan.get());
    EXPECT_EQ(changes.seen[0].fromDrain, 0);
    // One request per step, the first in the same step that reports the change. After the switch
    // off the total stays at 30.
    EXPECT_EQ(winds.seen.size(), 30u);
    fan->setVacuumOnOff(false);
    run(*fan, 0.5f);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_FALSE(changes.seen[1].on);
    EXPECT_EQ(winds.seen.size(), 30u);
}

TEST_F(FanTest, GearsTurnFrom90To360DegreesASecondWithTheVacuumForce) {
    // Pairs of force and degrees per second. The force is held between 10 and 100 and mapped
    // evenly onto 90 to 360: 55 is halfway, so 90 + 0.5 * 270 = 225.
    const float cases[][2] = {{0.0f, 90.0f}, {10.0f, 90.0f}, {55.0f, 225.0f}, {100.0f, 360.0f}, {500.0f, 360.0f}};
    for (const auto& c : cases) {
        fan->mVacuumForce = c[0];
        fan->setVacuumOnOff(true);
        // This step gets the fan running, so that the measured one turns the gear for its whole
        // length.
        fan->update(kFanStep);
        const float before = gear->getLocalAngle();
        fan->update(0.5f);
        // The angle is in radians, hence the factor to degrees. Half a second at 225 degrees per
        // second is 112.5.
        EXPECT_NEAR((gear->getLocalAngle() - before) * 57.29578f, c[1] * 0.5f, 0.05f) << c[0];
    }
}

TEST_F(FanTest, WithADrainItFollowsTheDrainsVacuumButItsBladesFollowItsOwn) {
    Spout drain(Vector2(5.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr, Spout::ST_Drain);
    fan->connectDrain(&drain);
    fan->setVacuumOnOff(true);
    // The fan's own vacuum is on but the drain's is not: the blades turn, yet no change or wind is
    // reported.
    run(*fan, 0.5f);
    EXPECT_TRUE(changes.seen.empty());
    EXPECT_TRUE(winds.seen.empty());
    EXPECT_GT(bladeSpeed(), 0.0f);
    drain.setVacuumOnOff(true);
    fan->update(kFanStep);
    ASSERT_EQ(changes.seen.size(), 1u);
    // The report names the drain as its object, not the fan.
    EXPECT_EQ(changes.seen[0].object, &drain);
    EXPECT_EQ(changes.seen[0].fromDrain, 1);
    ASSERT_EQ(winds.seen.size(), 1u);
    EXPECT_EQ(winds.seen[0].fromDrain, 1);
}

TEST(FanPumpTest, TubesPulseAQuarterPeriodApartAndKeepTheirRootsOnTheFan) {
    Built<Fan> fan(Vector2(1.0f, 2.0f), 0.3f, Vector2(1.0f, 1.0f));
    Vorlane::PropertyList properties;
    properties["FanType"] = "vacuum";
    fan.setProperties(properties);
    fan._initFinished();
    InteractiveObject first(Vector2(3.0f, 2.0f), 0.5f, Vector2(1.0f, 1.0f), false, false);
    InteractiveObject second(Vector2(1.0f, 4.0f), -0.2f, Vector2(2.0f, 1.0f), false, false);
    Vorlane::PropertyList tube;
    tube["PumpRootPosition"] = "-0.5 0";
    first.setProperties(tube);
    second.setProperties(tube);
    fan.connectPump(&first);
    fan.connectPump(&second);
    // Taken before the first pulse, as the place each root must keep.
    const Vector2 firstRoot = first.transformPoint(Vector2(-0.5f, 0.0f));
    const Vector2 secondRoot = second.transformPoint(Vector2(-0.5f, 0.0f));
    fan.setVacuumOnOff(true);
    // The fan starts running at the end of this step.
    fan.update(kFanStep);
    // Forty steps are about 0.67 s, a little more than one full pulse of 2 pi / 10 = 0.63 s.
    for (int i = 0; i < 40; ++i) {
        fan.update(kFanStep);
        // Read after the update, so the expected values use the same time as the fan. At t = 0.05
        // the first tube has d1 = 0.096 and x scale 1.096; the second has d2 = 0.176 and 2 * 1.176
        // = 2.35.
        const float t = fan.mVacuumTimer;
        const float d1 = std::sin(t * 10.0f) * 0.2f;
        const float d2 = std::sin(t * 10.0f + 1.5707964f) * 0.2f;
        EXPECT_NEAR(first.getLocalScale().x, 1.0f + d1, 1e-4f);
        EXPECT_NEAR(first.getLocalScale().y, 1.0f - d1, 1e-4f);
        EXPECT_NEAR(second.getLocalScale().x, 2.0f * (1.0f + d2), 1e-4f);
        // Scaling alone would move a root that lies off the tube's origin, so the fan must shift
        // the tube to make up for it.
        expectNear(first.transformPoint(Vector2(-0.5f, 0.0f)), firstRoot, 1e-3f);
        expectNear(second.transformPoint(Vector2(-0.5f, 0.0f)), secondRoot, 1e-3f);
        EXPECT_NEAR(first.getLocalAngle(), 0.5f, 1e-4f);
    }
}

TEST(FanSpritesTest, IndicesNamingNoSpriteAreIgnored) {
    Built<Fan> fan(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    Vorlane::PropertyList properties;
    // This fan has no sprites, so every index is out of range, the negative one included.
    properties["Gears"] = "3 -1";
    properties["Fans"] = "2";
    fan.setProperties(properties);
    fan._initFinished();
    fan.setVacuumOnOff(true);
    run(fan, 1.0f);
    EXPECT_TRUE(fan.isFanOn());
}

}  // namespace
