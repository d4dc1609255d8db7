/*
 * Checks how a Switch turns on and off and what it reports, by offering it fluid particles or
 * calling it directly. make() gives the switch its properties and sprites and then finishes its
 * loading, and touch() offers it a new particle. The outcome is read from the switch's own state,
 * the animation on its base sprite, the state codes gathered in reports and the motor of a
 * connected Follower. Time passes for the switch when a test steps update().
 */
#include "KindsFixture.h"

#include "Interactive/Switch.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace KDRTest;
using Vorlane::Vector2;

namespace {

// Counts what a connected object hears from its switches.
class Follower : public InteractiveObject {
public:
    Follower() : InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), false, false) {}
    std::vector<bool> signals;
};

class SwitchTest : public InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        sound(100);
        sound(101);
        fluids = makeFluids();
        lever.reset(new Built<Switch>(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
        lever->square(1.0f);
        lever->setStateChangeCallback(reports.callback());
    }

    // Sprite indices are checked in _initFinished(), so the properties and sprites must both be in
    // place before that call. The base is added first and becomes sprite 0, which is why Button0
    // names sprite 1 and Button1 names sprite 2.
    void make(const char* type, int buttons) {
        Vorlane::PropertyList properties;
        properties["SwitchType"] = type;
        for (int i = 0; i < buttons; ++i) {
            properties["Button" + std::to_string(i)] = std::to_string(i + 1);
        }
        lever->setProperties(properties);
        base = lever->sprite(true, Vector2(0.0f, 0.0f), {"IDLE", "IDLE_ON", "TURN_ON", "TURN_OFF"});
        for (int i = 0; i < buttons; ++i) {
            // Button 0 sits at x = 4 and any other at x = -4, so a third button would lie on top
            // of the second.
            const float side = i == 0 ? 1.0f : -1.0f;
            buttonSprites.push_back(lever->sprite(true, Vector2(4.0f * side, 0.0f)));
        }
        lever->_initFinished();
    }

    bool touch(const Vector2& at) { return offer(*lever, *fluids, addFluid(*fluids, FT_Rodur, at)); }
    int played(int group) const { return soundsPlayed(group); }
    int soundsPlayed(int group) const {
        return loaded(group) ? 1 : 0;
    }
    // Keeps the order of the reports: 0 stands for turning on and 1 for turning off, so on, off,
    // on reads {0, 1, 0}.
    std::vector<int> states() const {
        std::vector<int> seen;
        for (const auto& report : reports.seen) {
            seen.push_back(report.state);
        }
        return seen;
    }

    std::unique_ptr<Fluids> fluids;
    std::unique_ptr<Built<Switch>> lever;
    Reports<Switch::SwitchCallbackParameters> reports;
    Vorlane::Sprite* base = nullptr;
    std::vector<Vorlane::Sprite*> buttonSprites;
};

TEST_F(SwitchTest, AFlipSwitchSwallowsOnlyTheParticleThatTurnedItOnAndStaysOn) {
    make("flip", 0);
    Follower follower;
    lever->connectObject(&follower);
    lever->connectObject(&follower);
    EXPECT_EQ(lever->getConnectedObjects().size(), 1u);

    EXPECT_TRUE(touch(Vector2(0.0f, 0.5f)));
    EXPECT_TRUE(lever->isOn());
    EXPECT_TRUE(follower.getMotorOn());
    EXPECT_EQ(currentAnimation(base), "TURN_ON");
    // Once on, the switch lets further particles pass and sends no new report, so states() still
    // holds a single 0 at the end.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(touch(Vector2(0.0f, 0.5f)));
    }
    run(*lever, 5.0f);
    EXPECT_TRUE(lever->isOn());
    EXPECT_EQ(states(), std::vector<int>{0});
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].object, lever.get());
}

TEST_F(SwitchTest, AMomentarySwitchTurnsOffItsTimeoutAfterTheLastPressAndReportsBothChanges) {
    make("momentary", 2);
    // The touch is 1 unit from button 0 and 7 from button 1. Each press restarts the timeout, and
    // thirty steps of 1/60 s at 4 units a second carry the button 2 units, from 4 to 2.
    for (int i = 0; i < 30; ++i) {
        touch(Vector2(3.0f, 0.0f));
        lever->update(1.0f / 60.0f);
    }
    EXPECT_TRUE(lever->isOn());
    EXPECT_TRUE(lever->isButtonPressed(0));
    EXPECT_FALSE(lever->isButtonPressed(1));
    // The pressed button slides in toward 2 at 4 units a second.
    EXPECT_NEAR(buttonSprites[0]->getLocalPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(buttonSprites[1]->getLocalPosition().x, -4.0f, 1e-4f);

    int steps = 0;
    // The cap of 100 steps ends the loop even if the switch never turns off.
    while (lever->isOn() && steps < 100) {
        lever->update(1.0f / 60.0f);
        ++steps;
    }
    // The press's own step counted down once already.
    EXPECT_NEAR(steps + 1, SWITCH_MOMENTARY_DEFAULT_TIMEOUT * 60.0f, 1.0f);
    EXPECT_FALSE(lever->isButtonPressed(0));
    EXPECT_EQ(states(), (std::vector<int>{0, 1}));
    // The step that turned the switch off already moved the button once, so these 14 make 15: 2 +
    // 4 * 15 / 60 = 3.
    for (int i = 0; i < 14; ++i) {
        lever->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(buttonSprites[0]->getLocalPosition().x, 2.0f + 4.0f * 15.0f / 60.0f, 1e-3f);
    // The last unit takes 0.25 s, so half a second also shows that the button stops at its resting
    // place.
    run(*lever, 0.5f);
    EXPECT_NEAR(buttonSprites[0]->getLocalPosition().x, 4.0f, 1e-4f);
}

TEST_F(SwitchTest, SetOnSignalsOnlyRealChanges) {
    make("flip", 0);
    Follower follower;
    lever->connectObject(&follower);
    lever->setOn(true);
    lever->setOn(true);
    // One signal: a single release is enough to let the follower go.
    lever->setOn(false);
    EXPECT_FALSE(follower.getMotorOn());
    lever->setOn(false);
    EXPECT_EQ(states(), (std::vector<int>{0, 1}));

    Vorlane::PropertyList startOn;
    startOn["StartOn"] = "1";
    // StartOn takes effect as the properties are applied: the first call reports a 0, and the
    // second finds the switch already on and reports nothing.
    lever->setProperties(startOn);
    lever->setProperties(startOn);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
}

TEST_F(SwitchTest, AMomentarySwitchWithoutButtonsTurnsOffOnTheStepAfterItsFirstContact) {
    make("momentary", 0);
    Follower follower;
    lever->connectObject(&follower);
    // With no button to press, the contact turns the switch on but leaves the particle alone, and
    // nothing holds the switch on past the next update.
    EXPECT_FALSE(touch(Vector2(0.0f, 0.0f)));
    EXPECT_TRUE(follower.getMotorOn());
    lever->update(1.0f / 60.0f);
    EXPECT_FALSE(lever->isOn());
    EXPECT_FALSE(follower.getMotorOn());
}

TEST_F(SwitchTest, OnlyTheTriggerShapeTurnsTheSwitchAndAnIndexNamingNoShapeLetsEveryShapeTrigger) {
    Vorlane::PropertyList properties;
    properties["SpoutCollisionIndex"] = "1";
    lever->setProperties(properties);
    // The square from SetUp() is shape 0, so this one becomes shape 1, the index the property
    // names.
    lever->addShape({Vector2(5.0f, -1.0f), Vector2(7.0f, -1.0f), Vector2(7.0f, 1.0f), Vector2(5.0f, 1.0f)});
    lever->updateShapes();
    lever->_initFinished();
    EXPECT_FALSE(touch(Vector2(0.0f, 0.0f)));
    EXPECT_FALSE(lever->isOn());
    EXPECT_TRUE(offer(*lever, *fluids, addFluid(*fluids, FT_Rodur, Vector2(6.0f, 0.0f)), 1));
    EXPECT_TRUE(lever->isOn());

    VorlaneTest::LogCapture log;
    Built<Switch> loose(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    loose.square(1.0f);
    properties["SpoutCollisionIndex"] = "4";
    loose.setProperties(properties);
    // A switch with one shape has no shape 4. Loading logs that once and drops the restriction, so
    // the square triggers it after all.
    loose._initFinished();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(offer(loose, *fluids, addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f))));
    EXPECT_TRUE(loose.isOn());
}

TEST_F(SwitchTest, TheNearestButtonIsPressedAndTheFirstOfTwoEquallyNearWins) {
    make("momentary", 2);
    // This point is 5 units from both (4, 0) and (-4, 0), a 3-4-5 triangle on either side, so the
    // lower index decides.
    lever->triggerMomentary(Vector2(0.0f, 3.0f));
    EXPECT_TRUE(lever->isButtonPressed(0));
    EXPECT_FALSE(lever->isButtonPressed(1));
    // Pressing another button while the switch is on moves the press but is no change of state, so
    // no second report follows.
    lever->triggerMomentary(Vector2(-3.0f, 0.0f));
    EXPECT_TRUE(lever->isButtonPressed(1));
    EXPECT_EQ(states(), std::vector<int>{0});
}

TEST_F(SwitchTest, ButtonsNamingNoSpriteAreLoggedAndIgnored) {
    Vorlane::PropertyList properties;
    properties["SwitchType"] = "momentary";
    properties["Button0"] = "7";
    properties["Button1"] = "-1";
    properties["GearIndex"] = "9";
    lever->setProperties(properties);
    lever->sprite(true, Vector2(0.0f, 0.0f));
    // Capturing starts after setProperties(), so the three errors come from _initFinished(): one
    // each for 7, -1 and 9, against a single sprite.
    VorlaneTest::LogCapture log;
    lever->_initFinished();
    EXPECT_EQ(log.errorCount(), 3);
    lever->triggerMomentary(Vector2(0.0f, 0.0f));
    run(*lever, 1.0f);
    EXPECT_FALSE(lever->isOn());
}

TEST_F(SwitchTest, TheTurnAnimationsEndInTheIdleOfTheCurrentState) {
    make("flip", 0);
    EXPECT_EQ(currentAnimation(base), "IDLE");
    lever->setOn(true);
    Vorlane::SpriteEventCallbackParameters ended = animationEnded("TURN_ON");
    lever->_animationEvent(&ended);
    EXPECT_EQ(currentAnimation(base), "IDLE_ON");
    // The end of an animation that is not a turn must leave the running TURN_OFF alone.
    Vorlane::SpriteEventCallbackParameters other = animationEnded("IDLE_ON");
    lever->setOn(false);
    lever->_animationEvent(&other);
    EXPECT_EQ(currentAnimation(base), "TURN_OFF");
}

}  // namespace
