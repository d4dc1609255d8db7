/*
 * Checks how the game state decides a level from its goals, its ducks and the fluid left in the
 * world, and what it plays while a goal fills. Drops arrive by pour and duck results by report;
 * both change records at once, while the win is declared and leftover fluid judged in step. The
 * world passes on several of the state's numbers, so some tests read them from both sides. Ducks
 * are kept in separate lists for normal and platinum runs, and the world's flag picks the list at
 * the time of each call.
 */
#include "GameStateFixture.h"

#include "GameSettings.h"

#include "Sound/SoundEffectInstance.h"

#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>


using namespace CascadoriaConstants;
using Cascadoria::GameState;
using Cascadoria::GameStateTestAccess;
using Cascadoria::GridCell;
using Cascadoria::Spout;
using Cascadoria::StarSeed;
using Cascadoria::WorldTestAccess;
using Vorlane::SoundEffectInstance;

namespace {

class GameStateTest : public KDRTest::GameStateFixture {};

// A goal needs 20 and holds 30. The overflow is the amount less the 20 required: 19 gives -1, 20
// gives 0 and 29 gives 9. At 30 it stays at 10, and further drops are refused with a count of 0.
TEST_F(GameStateTest, TwentyWaterWinAndTheGoalTakesTenMoreBeforeItRefuses) {
    tobbleLevel();
    const struct {
        int count;
        int taken;
        bool won;
        int overflow;
    } batches[] = {
        {19, 19, false, -1}, {1, 1, true, 0}, {9, 9, true, 9}, {1, 1, true, 10}, {1, 0, true, 10}, {3, 0, true, 10},
    };
    for (const auto& batch : batches) {
        EXPECT_EQ(pour(goal.get(), FT_Rodur, batch.count), batch.taken) << batch.count;
        step();
        EXPECT_EQ(state->isGameWon(), batch.won) << batch.count;
        EXPECT_EQ(state->getGoalOverflow(), batch.overflow) << batch.count;
        // The world has to report the same number as its state, negative values included.
        EXPECT_EQ(world->getExtraDropCount(), batch.overflow) << batch.count;
    }
    EXPECT_TRUE(state->areGoalsFull());
    EXPECT_FALSE(state->isGameOver());
    EXPECT_EQ(state->getFailCase(), 0);
}

// A spoiling fluid sets the fail case only while the goal is short of its 20; once that is reached
// the drop is simply refused. Steam never spoils a goal here. The fail case depends on the fluid:
// 6 for contaminated water, 4 for water in the second character's goal, 7 for mud or ooze.
TEST_F(GameStateTest, WrongFluidSpoilsAGoalThatIsShortOfItsRequiredAmount) {
    const struct {
        const char* name;
        const char* preset;
        int before;
        int fluid;
        // What the callback leaves in count for one offered drop, so 3 and 6 are larger than what
        // was poured.
        int taken;
        int failCase;
        bool lost;
    } cases[] = {
        {"steam is refused without harm", "Tobble", 0, FT_Steam, 0, 0, false},
        {"contaminated water kills", "Tobble", 0, FT_Contaminated, 3, 6, true},
        {"contaminated water after twenty is refused", "Tobble", 20, FT_Contaminated, 0, 0, false},
        {"water kills the second character's goal", "Bartle", 0, FT_Rodur, 6, 4, true},
        {"mud", "Tobble", 5, FT_Mud, 3, 7, true},
        {"ooze", "Tobble", 0, FT_Lava, 3, 7, true},
        {"steam is refused by the second character too", "Bartle", 0, FT_Steam, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Puts the splash sounds on the list, one group for each fluid at 50 plus its number, so
        // the check below can see which one was asked for.
        for (int group = 50; group <= 54; ++group) {
            sound(group);
        }
        goal = makeSpout("Goal");
        state->init(c.preset, {goal.get()}, {});
        // The two characters need opposite fluids: what fills one goal spoils the other.
        const int rightFluid = std::string(c.preset) == "Bartle" ? FT_Contaminated : FT_Rodur;
        // Some of the right fluid must remain in the world, or the step would lose the level with
        // fail case 1 and hide the case under test.
        WorldTestAccess::addFluid(*world, rightFluid);
        if (c.before > 0) {
            ASSERT_EQ(pour(goal.get(), rightFluid, c.before), c.before);
        }

        EXPECT_EQ(pour(goal.get(), c.fluid, 1), c.taken);
        // The fail case is there as soon as the callback returns, before any step has run.
        EXPECT_EQ(state->getFailCase(), c.failCase);
        // The splash of the fluid that spoiled the goal, and no other.
        for (int fluid = 0; fluid < FT_Size; ++fluid) {
            EXPECT_EQ(loaded(50 + fluid), c.lost && fluid == c.fluid) << fluid;
        }
        step();
        EXPECT_EQ(state->isGameOver(), c.lost);
        EXPECT_EQ(world->getGameOverCase(), c.failCase);
    }
}

TEST_F(GameStateTest, EveryGoalMustBeFilledAndAnySpoutMayReportDrops) {
    std::unique_ptr<Spout> first = makeSpout("A");
    std::unique_ptr<Spout> second = makeSpout("B");
    std::unique_ptr<Spout> pipe = makeSpout("Pipe");
    state->init("", {first.get(), second.get()}, {});
    WorldTestAccess::addFluid(*world, FT_Rodur);

    // One full goal is not enough. The first has 5 to spare and the second lacks 20, so the
    // overflow summed over both is -15; with 20 in the second it becomes 5.
    EXPECT_EQ(pour(first.get(), FT_Rodur, 25), 25);
    step();
    EXPECT_FALSE(state->isGameWon());
    EXPECT_EQ(state->getGoalOverflow(), -15);
    // A spout that feeds no goal only adds to the drops.
    EXPECT_EQ(pour(pipe.get(), FT_Contaminated, 4), 4);
    // The 25 drops from before were used up by the step, so the 4 from the pipe are all that is
    // waiting.
    EXPECT_EQ(GameStateTestAccess::pendingDrops(*state), 4);
    // Contaminated water spoils a goal, not a plain spout, so the pipe's drops leave the fail case
    // at 0.
    EXPECT_EQ(state->getFailCase(), 0);
    EXPECT_EQ(pour(second.get(), FT_Rodur, 20), 20);
    step();
    EXPECT_TRUE(state->isGameWon());
    EXPECT_EQ(state->getGoalOverflow(), 5);
    // Full means the upper limit of 30 and not the required 20. With 25 and 20 the level is won,
    // yet both goals could take more.
    EXPECT_FALSE(state->areGoalsFull());
}

// Water may be present, come from a spout, or be made from something else. Each way of making it
// needs both the means and the material, so most cases come in pairs, one with the material and
// one without.
TEST_F(GameStateTest, AWaterLevelIsLostOnceNoWaterIsLeftOrCanBeMade) {
    const struct {
        const char* name;
        void (*setUp)(Cascadoria::World&);
        bool lost;
    } cases[] = {
        {"nothing left", [](Cascadoria::World&) {}, true},
        {"live water", [](Cascadoria::World& w) { WorldTestAccess::addFluid(w, FT_Rodur); }, false},
        {"a spout of water", [](Cascadoria::World& w) { WorldTestAccess::setSpoutFluid(w, FT_Rodur); }, false},
        {"a touch spout of water", [](Cascadoria::World& w) { WorldTestAccess::setTouchSpoutFluid(w, FT_Rodur); },
         false},
        {"a converter with fluid left",
         [](Cascadoria::World& w) {
             // The converter gives water, and the mud is there for it to work on. Without any
             // fluid the next case is lost.
             WorldTestAccess::setConverterFluid(w, FT_Rodur);
             WorldTestAccess::addFluid(w, FT_Mud);
         },
         false},
        {"a converter and nothing to convert",
         [](Cascadoria::World& w) { WorldTestAccess::setConverterFluid(w, FT_Rodur); }, true},
        {"a converter fed by a touch spout",
         [](Cascadoria::World& w) {
             WorldTestAccess::setConverterFluid(w, FT_Rodur);
             // Nothing flows yet, but a touch spout can still supply the converter.
             WorldTestAccess::setTouchSpoutFluid(w, FT_Contaminated);
         },
         false},
        {"icicles and coals with contaminated water",
         [](Cascadoria::World& w) {
             // Contaminated water needs both coals and icicles to become water. The case after
             // this one takes the icicles away and is lost.
             WorldTestAccess::addIcicle(w);
             WorldTestAccess::addCoalDot(w, GridCell(1, 1));
             WorldTestAccess::addFluid(w, FT_Contaminated);
         },
         false},
        {"coals alone do not make water",
         [](Cascadoria::World& w) {
             WorldTestAccess::addCoalDot(w, GridCell(1, 1));
             WorldTestAccess::addFluid(w, FT_Contaminated);
         },
         true},
        {"icicles freeze steam into water",
         [](Cascadoria::World& w) {
             WorldTestAccess::addIcicle(w);
             // Icicles need steam: with lava instead, as in the last case, nothing can become
             // water.
             WorldTestAccess::addFluid(w, FT_Steam);
         },
         false},
        {"icicles without steam",
         [](Cascadoria::World& w) {
             WorldTestAccess::addIcicle(w);
             WorldTestAccess::addFluid(w, FT_Lava);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        goal = makeSpout("Goal");
        state->init("Tobble", {goal.get()}, {});
        c.setUp(*world);
        step();
        EXPECT_EQ(state->isGameOver(), c.lost);
        // Fail case 1 is the number for having no usable fluid left.
        EXPECT_EQ(state->getFailCase(), c.lost ? 1 : 0);
        EXPECT_FALSE(state->isGameWon());
    }
}

// Live water would keep the main character's level open. Here it is the wrong fluid, and the coal
// dot does not turn it into the right one.
TEST_F(GameStateTest, ASecondCharactersLevelIsLostWithOnlyWaterLeftEvenBesideCoals) {
    goal = makeSpout("Goal");
    state->init("Bartle", {goal.get()}, {});
    EXPECT_TRUE(state->isPreset(GameState::PRESET_BARTLE));
    WorldTestAccess::addCoalDot(*world, GridCell(0, 0));
    WorldTestAccess::addFluid(*world, FT_Rodur);
    step();
    EXPECT_TRUE(state->isGameOver());
    EXPECT_EQ(state->getFailCase(), 1);
}

// The level has one full goal and one live water particle, which is taken away after the win.
// Without the early stop, the next step would find no water and set fail case 1.
TEST_F(GameStateTest, OnceDecidedTheStepStopsJudgingButTheWinTimerRuns) {
    tobbleLevel();
    pour(goal.get(), FT_Rodur, 20);
    std::string requirements = "winwait:1.0";
    state->setAdditionalRequirements(requirements);
    step();
    // A winwait alone puts no rule in force, so the win shows at once although the wait has barely
    // begun.
    ASSERT_TRUE(state->isGameWon());
    // The last water went into the goal: no fail case any more.
    world->getFluids()->removeParticle(Cascadoria::ParticleDescription(FT_Rodur, 0, 1));
    step(10);
    EXPECT_FALSE(state->isGameOver());
    EXPECT_EQ(state->getFailCase(), 0);
    // One step decided the win and ten followed, and the timer counted all eleven.
    EXPECT_NEAR(GameStateTestAccess::winTimer(*state), 11 * PhysicsUpdateRate, 1e-5f);
    // The timer stops once past the wait.
    step(100);
    // Had the timer gone on it would stand at 111 steps by now. It has to stop within two steps of
    // passing the 1.0 wait.
    EXPECT_GT(GameStateTestAccess::winTimer(*state), 1.0f);
    EXPECT_LT(GameStateTestAccess::winTimer(*state), 1.0f + 2 * PhysicsUpdateRate);

    // Reset reopens the verdict and keeps the goals.
    state->reset();
    EXPECT_FALSE(state->isGameWon());
    EXPECT_EQ(GameStateTestAccess::winTimer(*state), 0.0f);
    ASSERT_EQ(GameStateTestAccess::goals(*state).size(), 1u);
    // The amount stays at 20 after the reset, so emptying the goals is not part of it.
    EXPECT_EQ(GameStateTestAccess::goals(*state)[0].amount, 20.0f);
}

// Nothing is decided while a duck is still open, which is why two filled ducks alone do not win.
// Once none is open, one filled duck is enough to win. The secondary verdicts are stricter: they
// need all three filled or all three spoiled.
TEST_F(GameStateTest, ADucksOnlyLevelIsDecidedWhenEveryDuckIsDecided) {
    const struct {
        const char* name;
        int filled;
        int spoiled;
        bool won;
        bool lost;
    } cases[] = {
        {"three filled", 3, 0, true, false},
        {"two filled and one spoiled", 2, 1, true, false},
        {"one filled and two spoiled", 1, 2, true, false},
        {"three spoiled", 0, 3, false, true},
        {"two filled", 2, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::unique_ptr<StarSeed>> ducks;
        for (int i = 0; i < 3; ++i) {
            ducks.push_back(makeDuck("rodur"));
        }
        state->init(GameState::PRESET_DUCKS_ONLY, {}, pointers(ducks));
        WorldTestAccess::addFluid(*world, FT_Rodur);
        for (int i = 0; i < c.filled; ++i) {
            report(ducks[i].get(), true, false);
        }
        // Starts where the filled ducks end, so no duck is reported twice.
        for (int i = c.filled; i < c.filled + c.spoiled; ++i) {
            report(ducks[i].get(), false, true);
        }
        step();
        EXPECT_EQ(state->isGameWon(), c.won);
        EXPECT_EQ(state->isGameOver(), c.lost);
        EXPECT_EQ(state->isSecondaryGameWon(), c.filled == 3);
        EXPECT_EQ(state->isSecondaryGameOver(), c.spoiled == 3);
        EXPECT_EQ(world->getNumStarSuccesses(-1), c.filled);
        EXPECT_EQ(world->getNumStarFailures(-1), c.spoiled);
    }
}

// A ducks-only level takes every duck into platinum runs, the normal-run duck too.
TEST_F(GameStateTest, APlatinumRunCountsItsOwnDucksButDecidesOnThreeOfThem) {
    std::vector<std::unique_ptr<StarSeed>> ducks;
    ducks.push_back(makeDuck("rodur", "normal", "normal"));
    for (int i = 0; i < 5; ++i) {
        ducks.push_back(makeDuck("rodur", "baby", "platinum"));
    }
    // The flag has to be set before the reports, because they are recorded in the list of the run
    // in force at that time.
    world->setPlatinumRun(true);
    state->init(GameState::PRESET_DUCKS_ONLY, {}, pointers(ducks));
    WorldTestAccess::addFluid(*world, FT_Rodur);
    // Six ducks take part, but the number needed is capped at three. The count by type is not
    // capped that way in a platinum run.
    EXPECT_EQ(state->getNumSecondaryGoals(), 3);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(-1), 6);
    // The baby ducks count as type 6 and not under their fluid, although they take water. That
    // leaves the normal duck alone under FT_Rodur.
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(6), 5);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(FT_Rodur), 1);

    for (int i = 0; i < 2; ++i) {
        report(ducks[i].get(), true, false);
    }
    step();
    EXPECT_FALSE(state->isGameWon());
    report(ducks[2].get(), true, false);
    step();
    EXPECT_TRUE(state->isGameWon());
    // The first three ducks were filled: the normal one and two babies.
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(6), 2);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 3);

    // The normal run's list has its own records.
    world->setPlatinumRun(false);
    // The normal run has one duck, the normal one. It was filled during the platinum run, so its
    // record here is still empty.
    EXPECT_EQ(state->getNumSecondaryGoals(), 1);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 0);
}

// The presets differ for a duck marked normal: the main character meets it in normal runs alone,
// the second character in platinum runs too.
TEST_F(GameStateTest, TheRunsADuckTakesPartInFollowItsPlatinumTypeAndThePreset) {
    const struct {
        const char* preset;
        const char* platinumType;
        int normalRun;
        int platinumRun;
    } cases[] = {
        {"Tobble", "normal", 1, 0}, {"Tobble", "platinum", 0, 1}, {"Tobble", "both", 1, 1},
        {"Bartle", "normal", 1, 1}, {"Bartle", "platinum", 0, 1}, {"Bartle", "both", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.platinumType);
        std::unique_ptr<StarSeed> duck = makeDuck("rodur", "normal", c.platinumType);
        std::unique_ptr<Spout> spout = makeSpout("Goal");
        // The world is kept for all cases, so init has to replace the lists. If it added to them,
        // the counts would grow from case to case.
        state->init(c.preset, {spout.get()}, {duck.get()});
        world->setPlatinumRun(false);
        EXPECT_EQ(state->getNumSecondaryGoals(), c.normalRun);
        world->setPlatinumRun(true);
        EXPECT_EQ(state->getNumSecondaryGoals(), c.platinumRun);
        world->setPlatinumRun(false);
    }
}

// Fourteen ducks go in: ten for water, three for contaminated water and one mega duck, which
// counts as type 5 instead of its fluid. In a normal run the numbers of goals are capped at 3, in
// a platinum run at 12.
TEST_F(GameStateTest, DuckCountsByTypeAreClampedByTheKindOfRun) {
    std::vector<std::unique_ptr<StarSeed>> ducks;
    for (int i = 0; i < 14; ++i) {
        ducks.push_back(makeDuck(i < 10 ? "rodur" : "contaminatedwater", i == 13 ? "mega" : "normal"));
    }
    state->init("Tobble", {}, pointers(ducks));
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(FT_Rodur), 3);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(FT_Contaminated), 3);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(5), 1);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(-1), 3);
    for (const auto& duck : ducks) {
        report(duck.get(), true, false);
    }
    // Successes are not held to the cap of 3. All fourteen were filled and the total stops at 12,
    // while the ten water ducks are counted in full.
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 12);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(FT_Rodur), 10);
    EXPECT_EQ(state->getNumSecondaryGoalFailures(-1), 0);

    world->setPlatinumRun(true);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(-1), 12);
    EXPECT_EQ(state->getNumSecondaryGoalsOfType(FT_Rodur), 10);
    // The reports were made in the normal run, so the platinum records start at zero.
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 0);
}

// The comparison is exact, down to the capital letter: "bartle" falls through to the main
// character, as does an empty name. PRESET_NONE holds only until init is called.
TEST_F(GameStateTest, AnyNameButBartleSelectsTheMainCharactersPreset) {
    const struct {
        const char* name;
        GameState::StatePreset preset;
    } cases[] = {{"Tobble", GameState::PRESET_TOBBLE},
                 {"Bartle", GameState::PRESET_BARTLE},
                 {"bartle", GameState::PRESET_TOBBLE},
                 {"", GameState::PRESET_TOBBLE},
                 {"Halloween", GameState::PRESET_TOBBLE}};
    EXPECT_TRUE(state->isPreset(GameState::PRESET_NONE));
    for (const auto& c : cases) {
        state->init(c.name, {}, {});
        EXPECT_TRUE(state->isPreset(c.preset)) << c.name;
    }
}

TEST_F(GameStateTest, TheOverflowTruncatesGoalByGoal) {
    // The amounts are 0.5 and 0.7 over. Added first they would make 1.2 and give 1, but each is
    // cut to a whole number before the sum, so the overflow is 0.
    const std::vector<GameState::Goal> goals = {{nullptr, 20.5f, 20.0f, 30.0f, false},
                                                {nullptr, 20.7f, 20.0f, 30.0f, false}};
    GameState direct(world.get(), {FT_Rodur}, goals, {}, {});
    EXPECT_EQ(direct.getGoalOverflow(), 0);
    EXPECT_FALSE(direct.areGoalsFull());
    EXPECT_TRUE(direct.isPreset(GameState::PRESET_NONE));

    const std::vector<GameState::Goal> shortGoals = {{nullptr, 12.5f, 20.0f, 20.0f, false},
                                                 {nullptr, 20.0f, 20.0f, 20.0f, false}};
    GameState shortOfWater(world.get(), {FT_Rodur}, shortGoals, {}, {});
    // The first goal lacks 7.5, which is cut towards zero to -7; rounding down would give -8. The
    // second adds nothing.
    EXPECT_EQ(shortOfWater.getGoalOverflow(), -7);

    GameState empty(world.get());
    // With no goals none can be short, so full is true for an empty list. That alone must not win
    // the level, as the step below shows.
    EXPECT_TRUE(empty.areGoalsFull());
    EXPECT_EQ(empty.getGoalOverflow(), 0);
    // Nothing to judge without goals in a level that has them.
    empty.update(PhysicsUpdateRate);
    EXPECT_FALSE(empty.isGameWon());
    EXPECT_FALSE(empty.isGameOver());
}

// Three drops in one step are enough for the rush, where the next test uses two and gets a single
// drop sound. The sounds have to be listed before tobbleLevel, because init asks for them.
TEST_F(GameStateTest, AGoalFedTooFastRushesAndTheRushPausesAfterAQuarterSecond) {
    startMedia();
    sound(20);
    sound(21);
    tobbleLevel();
    // The pointers are used right away below, so the test has to stop here if init made no sounds.
    ASSERT_TRUE(GameStateTestAccess::rushSound(*state));
    ASSERT_TRUE(GameStateTestAccess::dropSound(*state));
    EXPECT_EQ(GameStateTestAccess::rushSound(*state)->getResource().get(), resource(20).get());
    EXPECT_EQ(GameStateTestAccess::dropSound(*state)->getResource().get(), resource(21).get());

    pour(goal.get(), FT_Rodur, 3);
    step();
    SoundEffectInstance& rush = *GameStateTestAccess::rushSound(*state);
    EXPECT_EQ(rush.getState(), SoundEffectInstance::PLAYING);
    EXPECT_EQ(GameStateTestAccess::pendingDrops(*state), 0);
    // The step that starts the rush also takes its own time off the timer, so one step is already
    // missing.
    EXPECT_NEAR(GameStateTestAccess::rushTimer(*state), GameState::RUSH_TIME - PhysicsUpdateRate, 1e-6f);
    step(13);
    EXPECT_EQ(rush.getState(), SoundEffectInstance::PLAYING);
    // After 14 steps in all the rush still plays, and after 16 the quarter second is over. It is
    // paused and not stopped.
    step(2);
    EXPECT_EQ(rush.getState(), SoundEffectInstance::PAUSED);
}

TEST_F(GameStateTest, AFewDropsPlayAFreshDropSoundThenWaitForTheCoolOff) {
    startMedia();
    sound(20);
    sound(21);
    tobbleLevel();
    const SoundEffectInstance* first = GameStateTestAccess::dropSound(*state).get();

    pour(goal.get(), FT_Rodur, 2);
    step();
    const SoundEffectInstance* played = GameStateTestAccess::dropSound(*state).get();
    // The instance made by init is not the one played: a new one takes its place for the sound.
    EXPECT_NE(played, first);
    EXPECT_EQ(GameStateTestAccess::dropSound(*state)->getState(), SoundEffectInstance::PLAYING);
    // Unlike the rush timer, the cool-off still has its full length after the step that sets it.
    EXPECT_FLOAT_EQ(GameStateTestAccess::dropCooloff(*state), GameState::DROP_COOLOFF_TIME);

    // While the cool-off lasts the drops wait.
    pour(goal.get(), FT_Rodur, 1);
    step();
    // The drop is kept and not thrown away, so it can still be heard once the cool-off is over.
    EXPECT_EQ(GameStateTestAccess::pendingDrops(*state), 1);
    EXPECT_EQ(GameStateTestAccess::dropSound(*state).get(), played);
}

// The ducks-only level comes first, while nothing has been requested yet, so it can show that such
// a level asks for neither sound.
TEST_F(GameStateTest, GoalSoundsAreRequestedOnceAndNotForDucksOnlyLevels) {
    sound(20);
    sound(21);
    state->init(GameState::PRESET_DUCKS_ONLY, {}, {});
    EXPECT_FALSE(loaded(20));
    EXPECT_FALSE(loaded(21));
    EXPECT_FALSE(GameStateTestAccess::dropSound(*state));

    tobbleLevel();
    const SoundEffectInstance* drop = GameStateTestAccess::dropSound(*state).get();
    const SoundEffectInstance* rush = GameStateTestAccess::rushSound(*state).get();
    state->init("Bartle", {goal.get()}, {});
    // A second init keeps the instances it finds, even with another preset, so both pointers stay
    // the same.
    EXPECT_EQ(GameStateTestAccess::dropSound(*state).get(), drop);
    EXPECT_EQ(GameStateTestAccess::rushSound(*state).get(), rush);
}

// This world never gets a fluid system. With one, a level without water would be lost in the first
// step with fail case 1; here the step has to return before it judges anything.
TEST_F(GameStateTest, WithoutAFluidSystemTheStepDoesNothing) {
    Cascadoria::World bare(0.8f, 213);
    GameState noFluids(&bare);
    std::unique_ptr<Spout> spout = makeSpout("Goal");
    noFluids.init("Tobble", {spout.get()}, {});
    noFluids.update(PhysicsUpdateRate);
    EXPECT_FALSE(noFluids.isGameOver());
    EXPECT_EQ(noFluids.getFailCase(), 0);
}

// This constructor writes a listing of the sources of each fluid to the log. Both captures must
// exist before the state is made, since the listing is written during construction.
TEST_F(GameStateTest, TheWorldsTestConstructorLogsWhatEachFluidCanComeFrom) {
    std::unique_ptr<Spout> spout = makeSpout("Goal");
    // Gives the listing a converter entry to show beside the touch spout and the infinite spout.
    WorldTestAccess::setConverterFluid(*world, FT_Mud);
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput standardOutput(1);
    GameState printed(world.get(), GameState::PRESET_TOBBLE, {spout.get()}, {});
    EXPECT_TRUE(log.contains("Fluid type #2 (3 props:)\n 1 -> Converter of type: 1\n 2 -> Touch spout of type: 0\n"
                             " 3 -> Infinite spout of type: 0\n"));
    EXPECT_TRUE(log.contains("Fluid type #4 (3 props:)\n"));
    // The listing belongs in the log alone, so nothing may reach standard output.
    EXPECT_EQ("", standardOutput.text());
    EXPECT_TRUE(printed.isPreset(GameState::PRESET_TOBBLE));
}

}  // namespace
