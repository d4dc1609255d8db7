/*
 * Checks what the world does when a balloon is popped, filled or let go by a spout: the sounds it
 * picks, the pieces and sprays it adds, the fluid it returns and whether the game ends. A table
 * test covers the choice of pop sounds by itself, without a world. The other tests list the sounds
 * they need, then make a world, add balloons, and cause an event either through the balloon or by
 * handing the world's handler a prepared report. A sound counts as played once its data has been
 * loaded, so a case that must start silent begins with a fresh sound manager.
 */
#include "../Support/GroundTestAccess.h"
#include "../Support/ObjectEventsTestAccess.h"
#include "../Support/SoundListFixture.h"
#include "../Support/WorldTestAccess.h"

#include "Fluids.h"
#include "GameState.h"
#include "Interactive/Bomb.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Sound/SoundEffectInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using Access = Cascadoria::ObjectEventsTestAccess;
using Vorlane::Vector2;

namespace {

// A spout that lets its balloon go when it is deleted, as a spout going from the level does.
class LettingGoSpout : public Spout {
public:
    explicit LettingGoSpout(const Vector2& at) : Spout(at, 0.0f, Vector2(1.0f, 1.0f), nullptr, ST_OpenSpout) {}
    // Letting go happens in the derived destructor, while the Spout part still exists and can be
    // asked for its balloon. A spout without one does nothing.
    ~LettingGoSpout() override {
        if (RodurBalloon* balloon = getRodurBalloon()) {
            balloon->attachToSpout(nullptr);
        }
    }
};

// Sounds are listed before make(), and balloons are added after it because they need the world and
// its fluid. The world owns the balloons and the fluid; the test keeps plain pointers, valid while
// that world lives.
class BalloonEventsTest : public KDRTest::SoundListFixture {
protected:
    // Three sounds in each pop group, so that the size class picks one of them.
    void listPopSounds() {
        // The index within a group is the size class, 0 to 2. Group 203 is the pop itself, 204 the
        // fluid and 205 the steam.
        for (int group : {203, 204, 205}) {
            for (int i = 0; i < 3; ++i) {
                sound(group);
            }
        }
        // The mud sound has no size classes, so one entry is enough.
        sound(82);
    }
    void make() {
        // A fixed seed makes whatever is drawn from rand repeat from run to run, which the spray
        // test's bounds rely on.
        std::srand(7);
        world.reset(new World(0.8f, 213));
        // 20 rows of 40 characters, all the same, so the ground is uniform.
        GroundTestAccess::giveGround(*world, std::vector<std::string>(20, std::string(40, '.')));
        Access::giveEffectSets(*world);
        fluids = &WorldTestAccess::giveFluids(*world);
    }
    // A square balloon of the world's, named, holding what it is given, reporting to the world.
    RodurBalloon* balloon(const std::string& name, const Vector2& at,
                          const std::vector<std::pair<FluidType, unsigned int>>& contents) {
        RodurBalloon* made = new RodurBalloon(at, 0.0f, Vector2(1.0f, 1.0f));
        // A unit square around the balloon's position; updateShapes follows so that the new shape
        // is taken into account.
        made->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        made->updateShapes();
        made->setName(name);
        made->setWorld(world.get());
        for (const auto& fluid : contents) {
            made->addFluidParticles(fluid.first, 0.0f, fluid.second);
        }
        // Set after filling on purpose: the starting contents are not reported to the world as an
        // intake, so a test sees just the events it causes.
        made->setCallback(Access::balloonCallback(*world));
        WorldTestAccess::addObject(*world, made);
        return made;
    }
    // The requirement names a balloon by the name given to balloon(), as in "nofingerpop:B".
    void require(std::string requirements) { WorldTestAccess::gameState(*world)->setAdditionalRequirements(requirements); }
    // Looks at the sound manager, not at the world, so it also works after the world is deleted.
    // It tells that a sound was asked for at some time since the last SetUp, not how often.
    bool played(int group, int index) { return static_cast<bool>(resource(group, index)); }
    int live(int fluid) { return fluids->getNumLiveParticles(fluid); }

    std::unique_ptr<World> world;
    Fluids* fluids = nullptr;
};

// The pop class follows the stored total: up to 10 is 0, 11 to 25 is 1 and from 26 it is 2. The
// steam class uses the same limits on the steam, the fluid class on stored minus steam, and -1
// means no such sound.
TEST(BalloonPopSoundsTest, TheSizeClassesAndVolumesFollowWhatTheBalloonHeld) {
    struct Case {
        int stored, steam, mud;
        int popClass;
        float popVolume;
        int steamClass, fluidClass;
        float fluidVolume;
        bool mudSound;
        float spread;
    };
    // In the first row 30 stored gives pop class 2, 5 steam gives 0, and the remaining 25 give
    // fluid class 1. In the third, mud stays part of the fluid: 12 gives class 1, where 12 - 3 = 9
    // would give 0. Mud also lowers the pop to 0.25 and the fluid to 0.5. The spread of 2 goes
    // with fluid class 2, or with steam class 2 when there is no other fluid, as for 30 of 30.
    const Case cases[] = {
        {30, 5, 0, 2, 1.0f, 0, 1, 1.0f, false, 1.0f},
        {8, 8, 0, 0, 1.0f, 0, -1, 1.0f, false, 1.0f},
        {12, 0, 3, 1, 0.25f, -1, 1, 0.5f, true, 1.0f},
        {40, 0, 0, 2, 1.0f, -1, 2, 1.0f, false, 2.0f},
        {40, 30, 0, 2, 1.0f, 2, 0, 1.0f, false, 1.0f},
        {40, 12, 0, 2, 1.0f, 1, 2, 1.0f, false, 2.0f},
        {30, 30, 0, 2, 1.0f, 2, -1, 1.0f, false, 2.0f},
        {10, 0, 0, 0, 1.0f, -1, 0, 1.0f, false, 1.0f},
        {11, 0, 0, 1, 1.0f, -1, 1, 1.0f, false, 1.0f},
        {25, 0, 0, 1, 1.0f, -1, 1, 1.0f, false, 1.0f},
        {26, 0, 0, 2, 1.0f, -1, 2, 1.0f, false, 2.0f},
        {0, 0, 0, 0, 1.0f, -1, -1, 1.0f, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.steam) + " " + std::to_string(c.mud));
        const auto sounds = Access::popSounds(c.stored, c.steam, c.mud);
        EXPECT_EQ(sounds.popClass, c.popClass);
        EXPECT_EQ(sounds.popVolume, c.popVolume);
        EXPECT_EQ(sounds.steamClass, c.steamClass);
        EXPECT_EQ(sounds.fluidClass, c.fluidClass);
        // With no fluid sound its volume has no meaning, so the 1.0 in those rows is not compared.
        if (c.fluidClass >= 0) {
            EXPECT_EQ(sounds.fluidVolume, c.fluidVolume);
        }
        EXPECT_EQ(sounds.mudSound, c.mudSound);
        EXPECT_EQ(sounds.spread, c.spread);
    }
}

// 25 rodur and 5 steam are 30 stored, the first row of the table above, here followed through the
// whole pop.
TEST_F(BalloonEventsTest, APopPlaysItsSizeClassesSpreadsTenPiecesAndGivesTheFluidBack) {
    listPopSounds();
    make();
    // Without this requirement a pop by touch would not end the game, and the last two checks
    // would have nothing to show.
    require("nofingerpop:B");
    RodurBalloon* popped = balloon("B", Vector2(2.0f, 3.0f), {{FT_Rodur, 25}, {FT_Steam, 5}});
    popped->doPop(RodurBalloon::RBCR_PoppedByTouch);

    // All three indices are checked in each group, so a pop that played a second size class as
    // well would fail.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(played(203, i), i == 2) << i;
        EXPECT_EQ(played(205, i), i == 0) << i;
        EXPECT_EQ(played(204, i), i == 1) << i;
    }
    EXPECT_FALSE(played(82, 0));
    const Vorlane::ParticleSet& pieces = Access::effects(*world);
    ASSERT_EQ(pieces.getNumLiveParticles(), 10u);
    // The effect set was empty before the pop, so the ten pieces are in its first ten slots.
    for (int i = 0; i < 10; ++i) {
        const Vorlane::Particle& piece = pieces.getParticle(i);
        EXPECT_EQ(piece.position, Vector2(2.0f, 3.0f));
        // The old position lies up to 0.2 away on each axis, so at most 0.2 times the square root
        // of 2, about 0.283. The factor is rounded up slightly to leave room for float error.
        EXPECT_LE((piece.oldPosition - piece.position).length(), 0.2f * 1.4143f);
    }
    EXPECT_EQ(live(FT_Rodur), 25);
    EXPECT_EQ(live(FT_Steam), 5);
    // The fluid has moved from the balloon into the world: 25 and 5 are live there and none is
    // left stored. The balloon is marked for removal but still exists, so it can be read here.
    EXPECT_TRUE(popped->getStoredParticles().empty());
    EXPECT_TRUE(popped->getKill());
    // The game state heard of a pop by the finger.
    EXPECT_TRUE(world->isGameOver());
    EXPECT_EQ(world->getGameOverCase(), 2);
}

TEST_F(BalloonEventsTest, ABalloonIsPoppedAndEmptiedOnceWhateverPopsItAgain) {
    listPopSounds();
    make();
    // Popped by an explosion it would be won; a second report would overwrite the touch.
    require("nofingerpop:B");
    RodurBalloon* popped = balloon("B", Vector2(0.0f, 0.0f), {{FT_Rodur, 12}});
    popped->doPop(RodurBalloon::RBCR_PoppedByTouch);
    popped->doPop(RodurBalloon::RBCR_PoppedByExplosion);
    // The third try goes past doPop and straight to pop, which must also find nothing left to do.
    popped->pop(fluids);
    // Twelve and ten are the figures of a single pop; a repeated one would give 24 live particles
    // or 20 pieces.
    EXPECT_EQ(live(FT_Rodur), 12);
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 10u);
    EXPECT_TRUE(world->isGameOver());
}

TEST_F(BalloonEventsTest, MudQuietensThePopAndAddsItsOwnSoundWhileOnlySteamHasNoFluidSound) {
    listPopSounds();
    make();
    // 12 mud is class 1 for both pop and fluid, hence index 1 in groups 203 and 204, plus the mud
    // sound in 82.
    balloon("M", Vector2(0.0f, 0.0f), {{FT_Mud, 12}})->doPop(RodurBalloon::RBCR_PoppedByStretching);
    EXPECT_TRUE(played(203, 1));
    EXPECT_TRUE(played(204, 1));
    EXPECT_TRUE(played(82, 0));
    EXPECT_EQ(live(FT_Mud), 12);

    // A new sound manager forgets what the first half loaded, so played() starts at false again.
    // Its groups are empty too, which is why the sounds are listed once more and the world is made
    // anew.
    SetUp();
    listPopSounds();
    make();
    // All 8 particles are steam, so 8 - 8 leaves no fluid and group 204 stays silent, while pop
    // and steam are both class 0.
    balloon("S", Vector2(0.0f, 0.0f), {{FT_Steam, 8}})->doPop(RodurBalloon::RBCR_PoppedByOoze);
    EXPECT_TRUE(played(203, 0));
    EXPECT_TRUE(played(205, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(played(204, i)) << i;
    }
    EXPECT_EQ(live(FT_Steam), 8);
}

TEST_F(BalloonEventsTest, ABlastPopsTheBalloonsInItsKillRadiusOnly) {
    make();
    // Far is named so that popping it would end the game, which the last check would then notice.
    require("nopop:Far nodig");
    const Vector2 at(0.0f, 0.0f);
    Bomb* bomb = new Bomb(at, 0.0f, Vector2(1.0f, 1.0f));
    bomb->setBlastRadius(3.0f);
    WorldTestAccess::addObject(*world, bomb);
    // At 2.5 from the blast it is inside the radius of 3, while Far at 4 is outside.
    RodurBalloon* near = balloon("Near", at + Vector2(0.0f, 2.5f), {{FT_Rodur, 6}});
    // Inside the reach that sets off bombs, outside the one that pops.
    RodurBalloon* far = balloon("Far", at + Vector2(4.0f, 0.0f), {{FT_Rodur, 6}});
    // The explosion is reported to the world by hand, so the test depends on neither a fuse nor a
    // world step. The position and radius agree with those given to the bomb.
    Bomb::BombCallbackParameters exploded{bomb, 3, at, 3.0f, 0.0f};
    Access::bomb(*world, &exploded);
    EXPECT_TRUE(near->getKill());
    EXPECT_TRUE(near->getStoredParticles().empty());
    EXPECT_FALSE(far->getKill());
    EXPECT_EQ(far->getStoredParticles().size(), 6u);
    // Six and not twelve: Near's fluid came back and Far still holds its own.
    EXPECT_EQ(live(FT_Rodur), 6);
    EXPECT_FALSE(world->isGameOver());
}

TEST_F(BalloonEventsTest, FillingOnASpoutStretchesWithSteamsOwnSoundAndSwitchesBackForOtherFluid) {
    sound(201);
    sound(202);
    make();
    // Both sounds must exist from the start, otherwise the comparisons of pointers below would be
    // between nulls.
    ASSERT_TRUE(Access::balloonSound(*world));
    ASSERT_TRUE(Access::balloonSound2(*world));
    // Keeps the ordinary sound as it was before any swap, so that the steps can tell it is the
    // same instance that returns.
    const Vorlane::SharedPtr<Vorlane::SoundEffectInstance> first = Access::balloonSound(*world);
    RodurBalloon* filled = balloon("B", Vector2(0.0f, 0.0f), {});
    // Sends the world an intake report without putting fluid in the balloon, so the steps differ
    // in nothing but the reason and the fluid.
    auto intake = [&](int reason, FluidType fluid) {
        RodurBalloon::RodurBalloonCallbackParameters report{
            filled, static_cast<RodurBalloon::RodurBalloonCallbackReason>(reason), {{fluid, 0.0f}}, fluid};
        Access::balloon(*world, &report);
    };
    struct Step {
        int reason;
        FluidType fluid;
        bool steamSound;
        float time;
    };
    // The first step is an intake away from a spout and must leave time and sound alone. Then
    // steam swaps its sound in, a second steam step must not swap it back, mud restores the
    // ordinary one, and steam can swap again.
    const Step steps[] = {
        {RodurBalloon::RBCR_TookInParticles, FT_Steam, false, 0.0f},
        {RodurBalloon::RBCR_TookInParticlesOnSpout, FT_Rodur, false, 0.75f},
        {RodurBalloon::RBCR_TookInParticlesOnSpout, FT_Steam, true, 0.75f},
        {RodurBalloon::RBCR_TookInParticlesOnSpout, FT_Steam, true, 0.75f},
        {RodurBalloon::RBCR_TookInParticlesOnSpout, FT_Mud, false, 0.75f},
        {RodurBalloon::RBCR_TookInParticlesOnSpout, FT_Steam, true, 0.75f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.reason) + " " + std::to_string(step.fluid));
        // Wound back to 0 before each step, so a time of 0.75 must come from this report and not
        // from the one before.
        Access::balloonSoundTime(*world) = 0.0f;
        intake(step.reason, step.fluid);
        EXPECT_EQ(Access::balloonSoundTime(*world), step.time);
        EXPECT_EQ(Access::balloonSound(*world).get() == Access::balloonSound2(*world).get(), step.steamSound);
        EXPECT_EQ(Access::balloonSound(*world).get() == first.get(), !step.steamSound);
        // The flag is expected to be true while the ordinary sound is in place, also before the
        // first steam, and false while steam's sound is used.
        EXPECT_EQ(Access::balloonSoundSwapped(*world), !step.steamSound);
    }
    // A free balloon's intake sprays at no spout.
    EXPECT_EQ(Access::effects(*world).getNumLiveParticles(), 0u);
}

TEST_F(BalloonEventsTest, IntakeOnASpoutSpraysAtTheSpoutNowAndThen) {
    make();
    Spout* spout = new Spout(Vector2(5.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr, Spout::ST_OpenSpout);
    WorldTestAccess::addObject(*world, spout);
    RodurBalloon* filled = balloon("B", Vector2(5.0f, 2.0f), {});
    filled->attachToSpout(spout);
    // Twenty separate intakes of one particle, since the world decides about a spray for each
    // report. One intake of 20 would give it a single chance.
    for (int i = 0; i < 20; ++i) {
        filled->addFluidParticles(FT_Rodur, 0.0f, 1);
    }
    const Vorlane::ParticleSet& sprays = Access::effects(*world);
    // The bounds are strict on both sides: none would mean the spray never happens, 20 that it
    // happens on each intake.
    EXPECT_GT(sprays.getNumLiveParticles(), 0u);
    EXPECT_LT(sprays.getNumLiveParticles(), 20u);
    // Slots are scanned to the end and dead ones skipped, as live particles need not be counted on
    // to fill the first slots. The sprays belong at the spout (5, 5), not at the balloon (5, 2).
    for (int i = 0; i < static_cast<int>(sprays.getNumParticles()); ++i) {
        if (sprays.getParticle(i).alive) {
            EXPECT_EQ(sprays.getParticle(i).position, Vector2(5.0f, 5.0f));
        }
    }
}

TEST_F(BalloonEventsTest, LettingGoOfTheSpoutRingsItsSoundButNotWhileTheWorldIsGoing) {
    sound(200);
    make();
    LettingGoSpout* spout = new LettingGoSpout(Vector2(5.0f, 5.0f));
    WorldTestAccess::addObject(*world, spout);
    RodurBalloon* hanging = balloon("B", Vector2(5.0f, 2.0f), {});
    hanging->attachToSpout(spout);
    // Detaching while the world is running is the case that must ring; it also leaves the spout
    // without a balloon, so its destructor has nothing to let go.
    hanging->attachToSpout(nullptr);
    EXPECT_TRUE(played(200, 0));

    // Group 200 has just been loaded, so the second half needs a fresh sound manager before
    // silence can be checked.
    SetUp();
    sound(200);
    make();
    LettingGoSpout* last = new LettingGoSpout(Vector2(5.0f, 5.0f));
    // Deleted from the back: the spout goes first and lets its balloon go.
    RodurBalloon* second = balloon("B", Vector2(5.0f, 2.0f), {});
    // Added after the balloon so that it is deleted before it. Its destructor then detaches a
    // balloon that still exists, which raises the event in the middle of the world's own
    // destruction.
    WorldTestAccess::addObject(*world, last);
    second->attachToSpout(last);
    world.reset();
    EXPECT_FALSE(played(200, 0));
}

}  // namespace
