/*
 * Checks the extra rules a level can add to its goals as a string of tokens such as "ducks:2
 * nodig". A test gives the string to level(), reports events through the state's callbacks, and
 * asks for the verdict before and after the goal is filled. Tests with several cases call
 * TearDown, SetUp and ducks.clear() in that order, since level() appends to the duck list. With
 * such rules in force the verdict is not final: a level that reads as won can still be lost by a
 * later event.
 */
#include "GameStateFixture.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace CascadoriaConstants;
using Cascadoria::GameState;
using Cascadoria::InteractiveObject;
using Cascadoria::RodurBalloon;
using Cascadoria::Spout;
using Cascadoria::StarSeed;
using Cascadoria::Switch;
using Cascadoria::WorldTestAccess;
using Vorlane::Vector2;

namespace {

// A main-character level with one goal and three water ducks; the requirements are given
// before anything happens.
class GameStateRequirementsTest : public KDRTest::GameStateFixture {
protected:
    // Adds three ducks to the list each time it is called, so the list has to be emptied before a
    // second call. The requirements are set after init, on a state that already knows its goals
    // and ducks.
    void level(std::string requirements) {
        goal = makeSpout("Goal");
        for (int i = 0; i < 3; ++i) {
            ducks.push_back(makeDuck("rodur"));
        }
        state->init("Tobble", {goal.get()}, pointers(ducks));
        WorldTestAccess::addFluid(*world, FT_Rodur);
        state->setAdditionalRequirements(requirements);
    }

    // Twenty is the amount a goal requires. The step after it is needed because the goals are
    // judged in update and not when the water arrives.
    void fillGoal() {
        pour(goal.get(), FT_Rodur, 20);
        step();
    }

    void explode(bool bomb) {
        // The object tells the two kinds of explosion apart: one with an object counts as a bomb,
        // one without counts as mixing.
        InteractiveObject* object = bomb ? &bombObject : nullptr;
        state->_notifyExplosion(Vector2(1.0f, 2.0f), object);
    }

    void balloon(const std::string& name, RodurBalloon::RodurBalloonCallbackReason reason) {
        // The balloon lives only for this call, so its name is what ties it to the requirement.
        RodurBalloon balloonObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
        balloonObject.setName(name);
        RodurBalloon::RodurBalloonCallbackParameters event{&balloonObject, reason, {}, FT_Rodur};
        state->_notifyBalloonCallback(&event);
    }

    // The verdict as the play screen asks it: won first.
    enum Verdict { Open, Won, Lost };
    // The order of the questions matters: a state that answered yes to both would read as won.
    Verdict verdict() {
        if (state->isGameWon()) {
            return Won;
        }
        return state->isGameOver() ? Lost : Open;
    }

    std::vector<std::unique_ptr<StarSeed>> ducks;
    InteractiveObject bombObject{Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false};
};

// The goal is full and the level reads as won, then one filled duck takes the win back. Fail case
// 2 is the number these tests expect for a broken requirement.
TEST_F(GameStateRequirementsTest, NoDucksRequiredFailsOnAnyFilledDuck) {
    level("ducks:0");
    fillGoal();
    EXPECT_EQ(verdict(), Won);
    report(ducks[0].get(), true, false);
    EXPECT_EQ(verdict(), Lost);
    EXPECT_EQ(state->getFailCase(), 2);
    EXPECT_EQ(world->getGameOverCase(), 2);
}

// Three ducks and two required leave room for one spoiled duck. The second leaves just one that
// can still be filled, so the level is lost without a step and before the goal is full.
TEST_F(GameStateRequirementsTest, TooFewDucksLeftFailAtOnce) {
    level("ducks:2");
    report(ducks[0].get(), false, true);
    EXPECT_EQ(verdict(), Open);
    report(ducks[1].get(), false, true);
    EXPECT_EQ(verdict(), Lost);
    EXPECT_EQ(state->getFailCase(), 2);
}

// The stranger was never passed to init, so the state's duck records stay at 0. The requirement
// keeps its own count, and that count accepts it.
TEST_F(GameStateRequirementsTest, ADuckOutsideTheListStillCountsForTheDuckNumber) {
    level("ducks:1");
    std::unique_ptr<StarSeed> stranger = makeDuck("rodur");
    report(stranger.get(), true, false);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 0);
    fillGoal();
    EXPECT_EQ(verdict(), Won);
}

// Too many explosions lose at once, while too few lose only when the goal is full, since more
// could still come. An "only" token makes the other kind fatal; an "ignore" token leaves it out of
// the count, so bomb, mixing, bomb with ignoremixing makes two.
TEST_F(GameStateRequirementsTest, ExplosionsMustComeToTheNumberOfTheRightKinds) {
    const struct {
        const char* requirements;
        std::vector<bool> bombs;
        int verdictBefore;
        int verdictAfterGoal;
    } cases[] = {
        {"explosions:2", {true, false}, Open, Won},
        {"explosions:2", {true, false, true}, Lost, Lost},
        {"explosions:2", {true}, Open, Lost},
        {"explosions:2 onlybombs", {true, false}, Lost, Lost},
        {"explosions:2 onlybombs", {true, true}, Open, Won},
        {"explosions:1 onlymixing", {true}, Lost, Lost},
        {"explosions:2 ignoremixing", {true, false, true}, Open, Won},
        {"explosions:1 ignorebombs", {true, true, false}, Open, Won},
        {"explosions:0", {}, Open, Won},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requirements);
        TearDown();
        SetUp();
        // The old ducks are dropped only after the world whose state held pointers to them is
        // gone.
        ducks.clear();
        level(c.requirements);
        for (bool bomb : c.bombs) {
            explode(bomb);
        }
        EXPECT_EQ(verdict(), c.verdictBefore);
        fillGoal();
        EXPECT_EQ(verdict(), c.verdictAfterGoal);
    }
}

// Names come as a list with commas, and an object not on the list does no harm. A switch event
// without a switch must be ignored as well.
TEST_F(GameStateRequirementsTest, ANamedSpoutOrSwitchThatActsFailsTheLevelEvenAfterTheGoals) {
    level("nospout:SpoutA,SpoutB noswitch:Lever");
    std::unique_ptr<Spout> other = makeSpout("SpoutC");
    state->_notifySpoutActivity(other.get());
    Switch lever(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    lever.setName("Lever");
    Switch::SwitchCallbackParameters nobody{nullptr, 0};
    state->_switchChangeCallback(&nobody);
    fillGoal();
    EXPECT_EQ(verdict(), Won);

    // The goals were already met, so this shows that the ban still holds after the win.
    std::unique_ptr<Spout> named = makeSpout("SpoutB");
    state->_notifySpoutActivity(named.get());
    EXPECT_EQ(verdict(), Lost);
    EXPECT_EQ(state->getFailCase(), 2);

    TearDown();
    SetUp();
    ducks.clear();
    level("noswitch:Lever");
    Switch::SwitchCallbackParameters released{&lever, 1};
    // No goal is filled in this half, so the loss comes from the switch alone.
    state->_switchChangeCallback(&released);
    EXPECT_EQ(verdict(), Lost);
}

// The rule has two sides: a pop by touch loses at once, and the level cannot be won until the
// balloon has popped in another way. Without a pop it stays open even with a full goal.
TEST_F(GameStateRequirementsTest, ANoFingerPopBalloonMustPopButNotByTouch) {
    const struct {
        const char* name;
        // An int rather than the enum, so that -1 can stand for no event at all.
        int reason;
        int verdictBefore;
        int verdictAfterGoal;
    } cases[] = {
        {"never popped", -1, Open, Open},
        {"popped by touch", RodurBalloon::RBCR_PoppedByTouch, Lost, Lost},
        {"burst in an explosion", RodurBalloon::RBCR_PoppedByExplosion, Open, Won},
        {"over-filled", RodurBalloon::RBCR_PoppedByStretching, Open, Won},
        {"only took in water", RodurBalloon::RBCR_TookInParticles, Open, Open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ducks.clear();
        level("nofingerpop:B");
        if (c.reason >= 0) {
            balloon("B", static_cast<RodurBalloon::RodurBalloonCallbackReason>(c.reason));
        }
        // A balloon that is not listed is popped by touch in each case and must change nothing.
        balloon("Other", RodurBalloon::RBCR_PoppedByTouch);
        EXPECT_EQ(verdict(), c.verdictBefore);
        fillGoal();
        EXPECT_EQ(verdict(), c.verdictAfterGoal);
    }
}

// Alone, nopop does not put the rules in force, so the goals decide and the popped balloon is
// overlooked. Beside nodig it does count, and then a balloon that merely comes off its spout is
// still not a pop.
TEST_F(GameStateRequirementsTest, NoPopActsOnlyBesideARequirement) {
    level("nopop:B");
    balloon("B", RodurBalloon::RBCR_PoppedByCoal);
    fillGoal();
    EXPECT_EQ(verdict(), Won);

    TearDown();
    SetUp();
    ducks.clear();
    level("nopop:B nodig");
    balloon("B", RodurBalloon::RBCR_DetachedFromSpout);
    EXPECT_EQ(verdict(), Open);
    balloon("B", RodurBalloon::RBCR_PoppedByObject);
    EXPECT_EQ(verdict(), Lost);
}

// The goal stays empty and no step is run, so the win comes from the unbroken nodig rule alone.
// One dug stroke then turns it into a loss.
TEST_F(GameStateRequirementsTest, WithoutWaitingForTheGoalsTheRequirementsAloneWin) {
    level("waitforwin:0 nodig");
    EXPECT_EQ(verdict(), Won);
    WorldTestAccess::setDugStrokes(*world, 1);
    EXPECT_EQ(verdict(), Lost);
}

// The wait starts with the full goal, and fillGoal has already run one step of it. After 119 steps
// the 2.0 seconds are not over, after 122 they are. The second half has no filled duck, and that
// loss is held back just as long.
TEST_F(GameStateRequirementsTest, AWinWaitHoldsBothVerdictsUntilItHasPassed) {
    level("winwait:2.0 ducks:1");
    fillGoal();
    report(ducks[0].get(), true, false);
    // Waiting: neither won nor lost by the duck count.
    EXPECT_EQ(verdict(), Open);
    step(118);
    EXPECT_EQ(verdict(), Open);
    step(3);
    EXPECT_EQ(verdict(), Won);

    TearDown();
    SetUp();
    ducks.clear();
    level("winwait:2.0 ducks:1");
    fillGoal();
    step(60);
    EXPECT_EQ(verdict(), Open);
    step(61);
    EXPECT_EQ(verdict(), Lost);
}

TEST_F(GameStateRequirementsTest, TheOtherRulesOfTheLevel) {
    const struct {
        const char* requirements;
        // Lambdas without captures fit this plain function pointer, so each case gets the state
        // and the world as arguments.
        void (*act)(GameState&, Cascadoria::World&);
        int verdictAfterGoal;
    } cases[] = {
        {"yswitchcount:1", [](GameState& s, Cascadoria::World&) { s._ySwitchFlipped(nullptr); }, Won},
        {"yswitchcount:1",
         [](GameState& s, Cascadoria::World&) {
             s._ySwitchFlipped(nullptr);
             s._ySwitchFlipped(nullptr);
         },
         Lost},
        {"noalgaeooze", [](GameState&, Cascadoria::World& w) { WorldTestAccess::setSolidifiedAlgae(w, true); }, Lost},
        {"noalgaeooze", [](GameState&, Cascadoria::World&) {}, Won},
        {"nodig", [](GameState&, Cascadoria::World& w) { WorldTestAccess::setDugStrokes(w, 2); }, Lost},
        // Mud left when the goals are done fails; mud gone wins.
        {"losefluid:mud", [](GameState&, Cascadoria::World& w) { WorldTestAccess::addFluid(w, FT_Mud); }, Lost},
        {"losefluid:mud,lava", [](GameState&, Cascadoria::World&) {}, Won},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requirements);
        TearDown();
        SetUp();
        ducks.clear();
        level(c.requirements);
        // Acts before the goal is filled, so that the verdict is first asked with the event
        // already in place.
        c.act(*state, *world);
        fillGoal();
        EXPECT_EQ(verdict(), c.verdictAfterGoal);
    }
}

// Mud present from the start is no failure while the goal is unfilled, because it could still be
// got rid of. Filling the goal is the moment it is judged.
TEST_F(GameStateRequirementsTest, ALoseFluidLeftOnlyFailsOnceTheGoalsAreDone) {
    level("losefluid:mud");
    WorldTestAccess::addFluid(*world, FT_Mud);
    EXPECT_EQ(verdict(), Open);
    fillGoal();
    EXPECT_EQ(verdict(), Lost);
}

TEST_F(GameStateRequirementsTest, TheRequirementStringIsReadTokenByToken) {
    const struct {
        const char* requirements;
        // Whether the string puts any rule in force. An unknown keyword is passed over without an
        // error, and waitforwin:0 alone does not count as a rule.
        bool governs;
        size_t errors;
    } cases[] = {
        // A keyword that needs a value and has none is dropped.
        {"ducks", false, 1},
        {"ducks:", false, 1},
        {"explosions yswitchcount nospout", false, 3},
        {"nodig", true, 0},
        {"  nodig  ", true, 0},
        {"unknown:3 waitforwin:0", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requirements);
        TearDown();
        SetUp();
        ducks.clear();
        // Has to exist before level() runs, since the string is read there and the errors are
        // logged at that time.
        VorlaneTest::LogCapture log;
        level(c.requirements);
        EXPECT_EQ(log.errorCount(), c.errors);
        // Without requirements the goals decide; with "nodig" and no digging they do too.
        EXPECT_EQ(verdict(), Open);
        fillGoal();
        EXPECT_EQ(verdict(), Won);
        // The dug stroke is a probe: it turns the win into a loss only where nodig was really
        // taken in.
        WorldTestAccess::setDugStrokes(*world, 1);
        EXPECT_EQ(verdict(), c.governs ? Lost : Won);
    }
}

// Were ducks:2 still in force, a full goal without a filled duck would not win. In the second half
// the later onlymixing replaces onlybombs, so a mixing explosion is accepted.
TEST_F(GameStateRequirementsTest, LaterTokensOverwriteEarlierOnes) {
    level("ducks:2 ducks:0");
    fillGoal();
    EXPECT_EQ(verdict(), Won);
    report(ducks[0].get(), true, false);
    EXPECT_EQ(verdict(), Lost);

    TearDown();
    SetUp();
    ducks.clear();
    level("onlybombs onlymixing explosions:1");
    explode(false);
    fillGoal();
    EXPECT_EQ(verdict(), Won);
}

TEST_F(GameStateRequirementsTest, ResetClearsTheCountersButNotTheNamesSeen) {
    level("explosions:1 nospout:A yswitchcount:0");
    explode(true);
    state->_ySwitchFlipped(nullptr);
    EXPECT_EQ(verdict(), Lost);
    // The rules themselves survive the reset. The explosion before it must be forgotten, or the
    // next one would make two against a required one and lose.
    state->reset();
    EXPECT_EQ(state->getFailCase(), 0);
    explode(false);
    fillGoal();
    EXPECT_EQ(verdict(), Won);

    std::unique_ptr<Spout> spout = makeSpout("A");
    state->_notifySpoutActivity(spout.get());
    // The name of a forbidden spout that acted is kept, so this reset does not bring the level
    // back.
    state->reset();
    EXPECT_EQ(verdict(), Lost);
}

}  // namespace
