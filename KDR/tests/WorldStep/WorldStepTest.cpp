/*
 * Checks the frame of a world's step: how many fluid steps an update makes, how killed objects are
 * taken out, and what tilt, achievements and level music do. Objects are created with new and
 * handed to the world, which deletes them when they are killed or when it goes itself. Removal
 * comes after the objects' updates and must clear the pointers held elsewhere, by fingers,
 * relatives, effect lists, the game state and connected objects. Tests that try several cases make
 * a fresh world for each, so that no time or count carries over.
 */
#include "WorldStepFixture.h"

#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/Fan.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Math/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Fluids;
using Cascadoria::GameState;
using Cascadoria::GameStateTestAccess;
using Cascadoria::GameSettings;
using Cascadoria::InteractiveObject;
using Cascadoria::World;
using Cascadoria::WorldStepTestAccess;
using Cascadoria::WorldTestAccess;
using Vorlane::Vector2;

namespace {

// An object that counts the updates of all and kills itself when told.
class CountingObject : public InteractiveObject {
public:
    CountingObject(std::vector<CountingObject*>& order, std::vector<CountingObject*>& deleted, bool dies)
        : InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, true),
          mOrder(order),
          mDeleted(deleted),
          mDies(dies) {}
    // Only the address is recorded, for comparison; it must not be followed afterwards.
    ~CountingObject() override { mDeleted.push_back(this); }
    void update(float) override {
        mOrder.push_back(this);
        if (mDies) {
            // Marks the object and no more, so it is still valid for the rest of the step.
            setKill(true);
        }
    }

private:
    std::vector<CountingObject*>& mOrder;
    std::vector<CountingObject*>& mDeleted;
    bool mDies;
};

// A duck whose tilt and gravity direction the tests read.
class TiltDuck : public Cascadoria::StarSeed {
public:
    // The using lines below make inherited members public, so a test can read the tilt without
    // accessors.
    TiltDuck() : StarSeed(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)) {}
    using StarSeed::mGravityDir;
    using StarSeed::mTiltAngle;
    using StarSeed::mTiltSet;
};

// A plain object that is no duck, to show that the gravity direction reaches objects in general
// while the tilt angle belongs to ducks.
class GravityProbe : public InteractiveObject {
public:
    GravityProbe() : InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false) {}
    using InteractiveObject::mGravityDir;
};

class FixedStepTest : public WorldStepTest::WorldFixture {
protected:
    // Each fluid step counts a damping entry of the particle down by one.
    void countFluidSteps() {
        // The particle is there to carry the counter: its entry begins at 1000 frames and loses
        // one per fluid step.
        const Cascadoria::ParticleDescription water = add(FT_Rodur, Vector2(0.0f, 0.0f));
        fluids->addParticleToCustomDampingList(water, 1.0f, 1000);
    }
    // The lookup by at() throws if the entry is gone, so a lost counter cannot be mistaken for a
    // number of steps.
    int fluidSteps() const { return 1000 - fluids->getCustomDampingList().at(0).frames; }
    // The world deletes its objects when the test ends; these outlive it.
    std::vector<CountingObject*> order;
    // TearDown resets the world before the fixture's members go, so destructors that run then
    // still find this vector.
    std::vector<CountingObject*> deleted;
};

TEST_F(FixedStepTest, TheFluidStepsByItsOwnRateWhateverTheGameSpeed) {
    // Each row's fluid steps are the whole part of speed times updates: 0.5 * 7 = 3.5 gives 3, and
    // 3.0 * 2 gives 6. A slow update can make no fluid step, a fast one several.
    const struct {
        float speed;
        int updates;
        int fluidSteps;
    } cases[] = {{1.0f, 1, 1}, {1.0f, 10, 10}, {0.5f, 1, 0}, {0.5f, 2, 1}, {0.5f, 7, 3}, {2.0f, 1, 2}, {3.0f, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.updates << " updates");
        makeWorld();
        countFluidSteps();
        for (int i = 0; i < c.updates; ++i) {
            world->update(c.speed * PhysicsUpdateRate);
        }
        EXPECT_EQ(fluidSteps(), c.fluidSteps);
        // The level's time takes the full scaled time, including the part the fluid has not used
        // yet.
        EXPECT_NEAR(WorldStepTestAccess::levelTime(*world), c.speed * c.updates * PhysicsUpdateRate, 1e-5f);
        // What is left over must be less than one step, or the update stopped too early.
        EXPECT_LT(WorldStepTestAccess::fluidTimeAccumulator(*world), PhysicsUpdateRate);
    }
}

TEST_F(FixedStepTest, KilledObjectsGoAfterEveryObjectStepped) {
    auto* first = new CountingObject(order, deleted, true);
    auto* second = new CountingObject(order, deleted, false);
    auto* third = new CountingObject(order, deleted, true);
    for (CountingObject* object : {first, second, third}) {
        WorldStepTestAccess::addObject(*world, object);
    }
    World::TouchOwner owner;
    owner.ownerKind = 1;
    owner.object = third;
    // Finger 4 holds the third object, which is about to be killed.
    WorldStepTestAccess::touchOwners(*world)[4] = owner;

    world->update(PhysicsUpdateRate);

    // The killed first object does not cut the round short: the two after it still get their
    // update.
    EXPECT_EQ(order, (std::vector<CountingObject*>{first, second, third}));
    // Removed from the last noted to the first.
    EXPECT_EQ(deleted, (std::vector<CountingObject*>{third, first}));
    EXPECT_EQ(WorldStepTestAccess::objects(*world), (std::vector<InteractiveObject*>{second}));
    // The finger that held a removed object now digs.
    const World::TouchOwner& handed = WorldStepTestAccess::touchOwners(*world).at(4);
    EXPECT_EQ(handed.ownerKind, 0);
    EXPECT_EQ(handed.object, nullptr);

    world->update(PhysicsUpdateRate);
    // Three updates in the first step and one in the second: the survivor alone is stepped again.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(FixedStepTest, ARemovedObjectLetsGoOfItsParentAndItsChildren) {
    auto* parent = new CountingObject(order, deleted, true);
    auto* child = new CountingObject(order, deleted, true);
    auto* grandchild = new CountingObject(order, deleted, false);
    // Two links in a row, with the upper two objects going in the same step. Removal runs from the
    // last noted to the first, so the child goes before its parent and must leave the parent's
    // list, or the parent's own removal would meet a deleted child.
    parent->addChild(child);
    child->addChild(grandchild);
    for (CountingObject* object : {parent, child, grandchild}) {
        WorldStepTestAccess::addObject(*world, object);
    }

    world->update(PhysicsUpdateRate);

    EXPECT_EQ(WorldStepTestAccess::objects(*world), (std::vector<InteractiveObject*>{grandchild}));
    // A surviving child is not removed with its parent; it just has no parent any more.
    EXPECT_EQ(grandchild->getParent(), nullptr);
}

// A duck that leaves the level by its own update, without any event taking it out of the lists.
class VanishingDuck : public Cascadoria::StarSeed {
public:
    VanishingDuck() : StarSeed(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)) {}
    // Does not call the base update, so nothing but the kill mark tells the world that the duck is
    // leaving.
    void update(float) override { setKill(true); }
};

// A duck that stays put and only waits.
class WaitingDuck : public Cascadoria::StarSeed {
public:
    WaitingDuck() : StarSeed(Vector2(3.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)) {}
    // Empty, so the duck cannot end its own stay and is there for the checks.
    void update(float) override {}
};

TEST_F(FixedStepTest, ARemovedObjectLeavesEveryListOfTheWorld) {
    // Poisoned ducks bubble only when both sets exist; without them the later steps would not read
    // the list and a stale pointer would go unseen.
    WorldStepTestAccess::giveEffectParticles(*world);
    WorldStepTestAccess::giveGlowParticles(*world);
    auto* duck = new VanishingDuck();
    WorldStepTestAccess::addObject(*world, duck);
    WorldStepTestAccess::poisonDucks(*world).push_back(duck);

    world->update(PhysicsUpdateRate);

    EXPECT_TRUE(WorldStepTestAccess::objects(*world).empty());
    EXPECT_TRUE(WorldStepTestAccess::poisonDucks(*world).empty());
    // The bubbles of later steps would read the deleted duck.
    for (int i = 0; i < 30; ++i) {
        world->update(PhysicsUpdateRate);
    }
}

// A duck that fills and fades, or a goal spout that goes, still counts for the verdict, but
// the game state names it no more.
TEST_F(FixedStepTest, ARemovedDuckOrSpoutLeavesTheGameStateButKeepsItsCount) {
    auto* spout = new Cascadoria::Spout(Vector2(0.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                        Cascadoria::Spout::ST_OpenSpout);
    auto* filled = new VanishingDuck();
    auto* staying = new WaitingDuck();
    // The vector's type is spelled out because the pointers have different types and a bare braced
    // list could not settle on one.
    for (InteractiveObject* object : std::vector<InteractiveObject*>{spout, filled, staying}) {
        WorldStepTestAccess::addObject(*world, object);
    }
    GameState& state = *WorldTestAccess::gameState(*world);
    state.init(GameState::PRESET_TOBBLE, {spout}, {filled, staying});
    // Five units of water credited to the spout, which must outlast the spout itself.
    GameState::AddParticleParameters water{spout, FT_Rodur, 5};
    state._addParticleCallback(&water);
    GameState::StarChangeParameters full{filled, true, false};
    state._starChangeCallback(&full);
    // The spout is killed from outside and the duck by its own update; both go in the coming step.
    spout->setKill(true);

    world->update(PhysicsUpdateRate);

    ASSERT_EQ(WorldStepTestAccess::objects(*world), std::vector<InteractiveObject*>{staying});
    const std::vector<GameState::Goal>& goals = GameStateTestAccess::goals(state);
    // The goal keeps its place in the list and loses just its pointer, so the amount gathered
    // still counts.
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].spout, nullptr);
    EXPECT_EQ(goals[0].amount, 5.0f);
    // Both lists hold both ducks, and removal must clear the pointer in each. The entries stay in
    // place, so index 1 is still the duck that waits.
    for (const auto* ducks : {&GameStateTestAccess::ducks(state), &GameStateTestAccess::platinumDucks(state)}) {
        ASSERT_EQ(ducks->size(), 2u);
        EXPECT_EQ((*ducks)[0].duck, nullptr);
        EXPECT_EQ((*ducks)[1].duck, staying);
    }
    // The report reached the normal run's list only.
    EXPECT_TRUE(GameStateTestAccess::ducks(state)[0].succeeded);
    // Still two goals, one of them met: removing the filled duck changes neither number.
    EXPECT_EQ(state.getNumSecondaryGoals(), 2);
    EXPECT_EQ(state.getNumSecondaryGoalSuccesses(-1), 1);
}

// Objects that stay keep no link to one that goes: a spout's output, a switch's target, a
// fan's drain.
TEST_F(FixedStepTest, ARemovedSpoutLeavesNoLinkBehind) {
    auto* feeder = new Cascadoria::Spout(Vector2(0.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                         Cascadoria::Spout::ST_Drain);
    auto* going = new Cascadoria::Spout(Vector2(3.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                        Cascadoria::Spout::ST_OpenSpout);
    auto* staying = new Cascadoria::Spout(Vector2(6.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), fluids,
                                          Cascadoria::Spout::ST_OpenSpout);
    auto* lever = new Cascadoria::Switch(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    auto* fan = new Cascadoria::Fan(Vector2(3.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    for (InteractiveObject* object : std::vector<InteractiveObject*>{feeder, going, staying, lever, fan}) {
        WorldStepTestAccess::addObject(*world, object);
    }
    // Each link to the going spout has a neighbour to the staying one, where the holder can have
    // more than one, so a removal that emptied the whole list would show.
    feeder->addConnectedSpout(going, 0.5f, Cascadoria::YSP_Top);
    feeder->addConnectedSpout(staying, 0.5f, Cascadoria::YSP_Top);
    lever->connectObject(going);
    lever->connectObject(staying);
    fan->connectDrain(going);
    going->setKill(true);

    world->update(PhysicsUpdateRate);

    ASSERT_EQ(feeder->getConnectedSpouts().size(), 1u);
    EXPECT_EQ(feeder->getConnectedSpouts()[0].spout, staying);
    // Checking the whole set proves both that the dead target is gone and that the live one is
    // kept.
    EXPECT_EQ(lever->getConnectedObjects(), (std::set<InteractiveObject*>{staying}));
    EXPECT_EQ(fan->getDrain(), nullptr);
}

TEST_F(FixedStepTest, PreUpdateClearsTheRebuildFlags) {
    Cascadoria::IndexGrid<int>& flags = WorldStepTestAccess::giveVisRedrawFlags(*world, 3, 2);
    // One flag among the six is raised; the loop then reads the whole grid.
    flags.setValueForIndex(4, 1);
    world->preUpdate(1.0f / 60.0f);
    for (int i = 0; i < flags.getNumCells(); ++i) {
        EXPECT_EQ(flags.getValueForIndex(static_cast<unsigned int>(i)), 0);
    }
}

TEST_F(FixedStepTest, PreUpdateRecordsTheFluidTrails) {
    const Cascadoria::ParticleDescription water = add(FT_Rodur, Vector2(1.0f, 2.0f));
    // Moved by hand after it was added, so the newest history entry can only hold this value if
    // preUpdate wrote it.
    particle(water).position = Vector2(3.0f, 2.0f);
    world->preUpdate(1.0f / 60.0f);
    EXPECT_EQ(particle(water).positionHistory[0], Vector2(3.0f, 2.0f));
}

TEST_F(FixedStepTest, PostUpdateKeepsTheFrameTime) {
    world->postUpdate(0.025f);
    EXPECT_FLOAT_EQ(WorldStepTestAccess::lastFrameTime(*world), 0.025f);
}

TEST_F(FixedStepTest, TiltBecomesTheFluidsGravity) {
    world->setAccelerometer(Vector2(0.6f, -0.8f));
    EXPECT_EQ(fluids->getAccelerometer(), Vector2(0.6f, -0.8f));
}

// Only a plain bonus level turns its ducks and its objects' gravity with the tilt.
TEST_F(FixedStepTest, TiltTurnsDucksAndGravityInAPlainBonusLevelOnly) {
    // Four combinations of the two flags; the mystery flag cancels the turning even when the bonus
    // flag is set.
    const struct {
        bool bonus, mystery, turns;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus << " mystery " << c.mystery);
        makeWorld();
        WorldStepTestAccess::setBonusLevel(*world, c.bonus);
        WorldStepTestAccess::setMysteryLevel(*world, c.mystery);
        auto* duck = new TiltDuck;
        auto* probe = new GravityProbe;
        WorldStepTestAccess::addObject(*world, duck);
        WorldStepTestAccess::addObject(*world, probe);

        // The vector has length 5, so the test can tell a passed-on value from a normalised one:
        // the fluid gets (3, -4) as it is, objects get (0.6, -0.8).
        world->setAccelerometer(Vector2(3.0f, -4.0f));

        EXPECT_EQ(fluids->getAccelerometer(), Vector2(3.0f, -4.0f));
        EXPECT_EQ(duck->mTiltSet, c.turns);
        // Without turning, the direction stays straight down, as it was when the object was made.
        const Vector2 gravity = c.turns ? Vector2(0.6f, -0.8f) : Vector2(0.0f, -1.0f);
        for (const Vector2& direction : {duck->mGravityDir, probe->mGravityDir}) {
            EXPECT_NEAR(direction.x, gravity.x, 1.0e-6f);
            EXPECT_NEAR(direction.y, gravity.y, 1.0e-6f);
        }
        if (c.turns) {
            // The quarter turn makes straight down the zero angle. Here atan2(-4, 3) is about
            // -0.927, so the duck tilts by about 0.644 radians.
            EXPECT_NEAR(duck->mTiltAngle, std::atan2(-4.0f, 3.0f) + Vorlane::HALF_PI, 1.0e-6f);
        }
    }
}

TEST_F(FixedStepTest, ConfidenceIsReportedOnceForOneCutInTheRightLevel) {
    // The report needs storyline 0 or 2, pack 1, level 6 and exactly one stroke. Each row that is
    // refused differs from the first in one value.
    const struct {
        int storyline, pack, level, strokes;
        bool reported;
    } cases[] = {
        {0, 1, 6, 1, true}, {2, 1, 6, 1, true},  {1, 1, 6, 1, false},
        {0, 1, 6, 2, false}, {0, 1, 6, 0, false}, {0, 2, 6, 1, false}, {0, 1, 5, 1, false},
    };
    // These settings are static and outlive the test, so they are kept here and put back at the
    // end.
    const int storyline = GameSettings::currentStoryline;
    const int pack = GameSettings::currentLevelPackIndex;
    const int level = GameSettings::currentLevelIndex;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storyline << " " << c.pack << " " << c.level << " " << c.strokes);
        // A new world starts with no report, so the count below belongs to this row alone.
        makeWorld();
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelPackIndex = c.pack;
        GameSettings::currentLevelIndex = c.level;
        WorldStepTestAccess::setDugStrokes(*world, c.strokes);
        world->checkOneTimeAchievements();
        EXPECT_EQ(WorldStepTestAccess::confidenceReported(*world), c.reported ? 1 : 0);
    }
    GameSettings::currentStoryline = storyline;
    GameSettings::currentLevelPackIndex = pack;
    GameSettings::currentLevelIndex = level;
}

// Gives the sound manager a music list with one track, in group 6, the group a mystery level asks
// for.
class MysteryMusicTest : public FixedStepTest {
protected:
    void SetUp() override {
        FixedStepTest::SetUp();
        startMedia();
        // The track and the list must be on disk before init() reads them.
        dir.write("Audio/Music/mystery.wav", TestSupport::toneWavOfSeconds(2.0, 8000));
        dir.write("Audio/sounds.xml",
                  R"(<SoundList><Music><Group id="6"><Track filename="/Audio/Music/mystery.wav"/></Group></Music>)"
                  "</SoundList>");
        manager->init("/Audio/sounds.xml", 16000);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world->update(PhysicsUpdateRate);
        }
    }
};

TEST_F(MysteryMusicTest, AMysteryLevelAsksForItsMusicAfterSevenAndAHalfSeconds) {
    WorldStepTestAccess::setMysteryLevel(*world, true);
    // The request is due at 7.5 s, which is 450 steps; 445 and 455 leave five steps on each side
    // for rounding.
    steps(445);
    EXPECT_FALSE(manager->isMusicPlaying());
    steps(10);
    EXPECT_TRUE(manager->isMusicPlaying());
    EXPECT_EQ(manager->getCurrentMusicGroup(), 6);
}

TEST_F(MysteryMusicTest, OtherLevelsNeverAsk) {
    // Ten seconds, well past the moment at which a mystery level would have asked.
    steps(600);
    EXPECT_FALSE(manager->isMusicPlaying());
}

}  // namespace
