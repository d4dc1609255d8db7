/*
 * Checks what World does with reports from spouts and Y switches: the sounds it starts or holds,
 * the particles it adds, the level it opens next and the requirements it passes to the game state.
 * Each test makes a small empty world with one drain spout, fills in a report and hands it to the
 * handler through Access. Sound timers are set directly beforehand, so a case can start at any
 * moment of a sound without stepping the world. Sounds started are counted from the platform
 * journal, which has to be cleared before each count.
 */
#include "../Support/FlowRecorder.h"
#include "../Support/GroundTestAccess.h"
#include "../Support/ObjectEventsTestAccess.h"
#include "../Support/SoundListFixture.h"
#include "../Support/WorldTestAccess.h"

#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"
#include "koraopenapi/KoraJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using Access = Cascadoria::ObjectEventsTestAccess;
using Vorlane::Vector2;

namespace {

// The spout is only borrowed from the world, which owns it. Calling make() again replaces both, so
// reports built earlier must not be reused.
class SpoutEventsTest : public KDRTest::SoundListFixture {
protected:
    // The running sounds of the five fluids and the drain sound of water.
    void listSpoutSounds() {
        for (int group = 70; group <= 74; ++group) {
            sound(group);
        }
        sound(81);
    }
    void make() {
        // A fixed seed, so that any choice drawn from rand() comes out the same on each run.
        std::srand(11);
        world.reset(new World(0.8f, 213));
        GroundTestAccess::giveGround(*world, std::vector<std::string>(10, std::string(10, '.')));
        Access::giveEffectSets(*world);
        spout = new Spout(Vector2(1.0f, 2.0f), 0.0f, Vector2(1.0f, 1.0f), nullptr, Spout::ST_Drain);
        // The requirement "nospout:S" refers to the spout by this name.
        spout->setName("S");
        WorldTestAccess::addObject(*world, spout);
    }
    void require(std::string requirements) { WorldTestAccess::gameState(*world)->setAdditionalRequirements(requirements); }
    // Describes one particle taken in at the spout's own position. Tests change single fields of
    // the returned copy to form their cases.
    Spout::SpoutCallbackParameters intake(int fluid) const {
        Spout::SpoutCallbackParameters report;
        report.spout = spout;
        report.reason = Spout::SCR_Particle;
        report.position = Vector2(1.0f, 2.0f);
        report.fluidType = fluid;
        return report;
    }
    // Sounds started on the TV's channels since the journal was last cleared.
    static long plays() {
        const std::vector<std::string> calls = KoraJournal::functions();
        return std::count(calls.begin(), calls.end(), std::string("KORA_MEDIA_PlayBuffer"));
    }
    size_t effects() { return Access::effects(*world).getNumLiveParticles(); }

    std::unique_ptr<World> world;
    Spout* spout = nullptr;
};

// An intake starts the sound only if the time has run down to 0 and the spout is not holding its
// sound already. Either way it sets the time back to 0.5, so a steady flow rings once. A muted
// spout does neither: 0.2 stays 0.2.
TEST_F(SpoutEventsTest, TheDrainSoundRingsOncePerIntakeSpellAndNeverForAMutedSpout) {
    startMedia();
    listSpoutSounds();
    make();
    struct Case {
        const char* name;
        bool mute;
        bool holdSound;
        float timeBefore;
        long plays;
        float timeAfter;
    };
    const Case cases[] = {
        {"first drop", false, false, 0.0f, 1, 0.5f},
        {"within the spell", false, false, 0.2f, 0, 0.5f},
        {"the spout holds its sound", false, true, 0.0f, 0, 0.5f},
        {"muted", true, false, 0.0f, 0, 0.0f},
        {"muted within the spell", true, false, 0.2f, 0, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one world, so the time and the journal are both reset before each
        // report.
        Access::spoutSoundTimes(*world)[FT_Rodur] = c.timeBefore;
        KoraJournal::clear();
        Spout::SpoutCallbackParameters report = intake(FT_Rodur);
        report.mute = c.mute;
        report.soundPlaying = c.holdSound;
        Access::spout(*world, &report);
        EXPECT_EQ(plays(), c.plays);
        EXPECT_EQ(Access::spoutSoundTimes(*world)[FT_Rodur], c.timeAfter);
    }
    // A particle handed on to an output has no fluid of its own to sound.
    KoraJournal::clear();
    Access::spoutSoundTimes(*world)[FT_Rodur] = 0.0f;
    Spout::SpoutCallbackParameters handedOn = intake(-1);
    Access::spout(*world, &handedOn);
    EXPECT_EQ(plays(), 0);
    EXPECT_EQ(Access::spoutSoundTimes(*world)[FT_Rodur], 0.0f);
}

// The first report adds one spray. The second, with a converter, adds another spray and then the
// icon, which makes three in all and puts the icon at index 2.
TEST_F(SpoutEventsTest, AnIntakeSpraysAtTheSpoutShowsItsConverterAndRunsTheVacuumSound) {
    make();
    FluidConverter* converter = new FluidConverter(Vector2(4.0f, 4.0f), 0.0f, Vector2(1.0f, 1.0f));
    WorldTestAccess::addObject(*world, converter);
    Spout::SpoutCallbackParameters report = intake(FT_Rodur);
    Access::spout(*world, &report);
    ASSERT_EQ(effects(), 1u);
    const Vorlane::Particle& spray = Access::effects(*world).getParticle(0);
    EXPECT_EQ(spray.position, Vector2(1.0f, 2.0f));
    EXPECT_EQ(spray.textureIndex, 30);
    // Still 0, because this report has no vacuum; only the cases below set that flag.
    EXPECT_EQ(Access::spoutSwitchSoundTime(*world), 0.0f);

    report.fluidConverter = converter;
    Access::spout(*world, &report);
    ASSERT_EQ(effects(), 3u);
    const Vorlane::Particle& icon = Access::effects(*world).getParticle(2);
    EXPECT_EQ(icon.position, Vector2(4.0f, 4.0f));
    // A converter without fluid of its own shows water.
    EXPECT_GE(icon.textureIndex, 34);
    EXPECT_LE(icon.textureIndex, 35);

    struct Case {
        int fluid;
        bool mute;
        float time;
    };
    // Of the three, only the unmuted water intake sets the time. Steam leaves it at 0 even when it
    // is not muted, and the mute flag silences the mud.
    for (const Case& c : {Case{FT_Rodur, false, 0.25f}, Case{FT_Steam, false, 0.0f}, Case{FT_Mud, true, 0.0f}}) {
        SCOPED_TRACE(c.fluid);
        Access::spoutSwitchSoundTime(*world) = 0.0f;
        Spout::SpoutCallbackParameters vacuum = intake(c.fluid);
        vacuum.hasVacuum = true;
        vacuum.mute = c.mute;
        Access::spout(*world, &vacuum);
        EXPECT_EQ(Access::spoutSwitchSoundTime(*world), c.time);
    }
}

// The requirement ends the game on an intake at this spout, which makes it visible whether the
// game state was told. The same report is sent twice, so only the pending load can explain the
// different results.
TEST_F(SpoutEventsTest, SpoutReportsWhileTheLevelLoadsAreDroppedNoticeAndAll) {
    listSpoutSounds();
    make();
    require("nospout:S");
    Access::setPendingLoads(*world, 1);
    Spout::SpoutCallbackParameters report = intake(FT_Rodur);
    Access::spout(*world, &report);
    EXPECT_EQ(effects(), 0u);
    EXPECT_EQ(Access::spoutSoundTimes(*world)[FT_Rodur], 0.0f);
    EXPECT_FALSE(world->isGameOver());

    Access::setPendingLoads(*world, 0);
    Access::spout(*world, &report);
    EXPECT_EQ(effects(), 1u);
    EXPECT_TRUE(world->isGameOver());
}

// The new level's name is the current one with the mark before its extension, so "/Levels/abc.png"
// opens "/Levels/abc__m.png".
TEST_F(SpoutEventsTest, TheMysterySpoutPlaysTheLevelsMysteryVersionNext) {
    make();
    KDRTest::FlowRecorder flow;
    Access::setLevelName(*world, "/Levels/abc.png");
    // These settings are shared by the whole program. They start with the values that the handler
    // must clear, since flags that were already false would prove nothing.
    GameSettings::currentLevelIsBonus = true;
    GameSettings::currentLevelIsSecret = true;
    GameSettings::currentLevelName = "LN_ABC";
    Spout::SpoutCallbackParameters report;
    report.spout = spout;
    report.reason = Spout::SCR_MysteryFinished;
    Access::spout(*world, &report);
    // The flow has to settle before the opened screens and the stack are read.
    flow.settle();
    const KDRTest::OpenedScreen expected{
        ST_RodurTest, {"CameraPos=v:0 0", "CameraSize=v:64 96", "Level=s:/Levels/abc__m.png"}};
    EXPECT_EQ(flow.opened, std::vector<KDRTest::OpenedScreen>{expected});
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{ST_RodurTest});
    EXPECT_FALSE(GameSettings::currentLevelIsBonus);
    EXPECT_FALSE(GameSettings::currentLevelIsSecret);
    EXPECT_EQ(GameSettings::currentLevelName, "???");
}

TEST_F(SpoutEventsTest, AYSwitchPlugHoldsItsSoundSpraysAndShowsItsConverterButNotWhileLoading) {
    struct Case {
        int reason;
        float wobble;
        float timeBefore;
        float timeAfter;
        size_t effects;
        int pendingLoads;
    };
    const Case cases[] = {
        {1, 0.4f, 0.1f, 0.4f, 1, 0},
        {2, 0.3f, 0.1f, 0.3f, 0, 0},
        {2, 0.3f, 0.6f, 0.6f, 0, 0},
        {0, 0.9f, 0.1f, 0.1f, 1, 0},
        {1, 0.4f, 0.1f, 0.1f, 0, 1},
        {0, 0.9f, 0.1f, 0.1f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reason) + (c.pendingLoads ? " while loading" : ""));
        // A new world for each case, so that the effects counted are those of a single report.
        make();
        FluidConverter* converter = new FluidConverter(Vector2(4.0f, 4.0f), 0.0f, Vector2(1.0f, 1.0f));
        WorldTestAccess::addObject(*world, converter);
        Access::setPendingLoads(*world, c.pendingLoads);
        Access::ySwitchSoundTime(*world) = c.timeBefore;
        YSwitch::YSwitchCallbackParameters report;
        report.reason = c.reason;
        report.position = Vector2(3.0f, 1.0f);
        report.wobble = c.wobble;
        report.fluidConverter = converter;
        Access::ySwitch(*world, &report);
        EXPECT_EQ(Access::ySwitchSoundTime(*world), c.timeAfter);
        ASSERT_EQ(effects(), c.effects);
        if (c.effects > 0) {
            // Reason 1 sprays at the switch and shows no icon although a converter is given;
            // reason 0 shows the icon at the converter.
            EXPECT_EQ(Access::effects(*world).getParticle(0).position,
                      c.reason == 1 ? Vector2(3.0f, 1.0f) : Vector2(4.0f, 4.0f));
        }
    }
}

// A limit of 1 allows a single flip, and the second one ends the game.
TEST_F(SpoutEventsTest, AFlippedYSwitchIsCountedByTheGameState) {
    make();
    require("yswitchcount:1");
    YSwitch::YSwitchSwitchedCallbackParameters flipped{nullptr};
    Access::ySwitched(*world, &flipped);
    EXPECT_FALSE(world->isGameOver());
    Access::ySwitched(*world, &flipped);
    EXPECT_TRUE(world->isGameOver());
    // Without a game state there is nothing to count in, and the report must simply pass. The
    // world is not asked about the game's end after this.
    WorldTestAccess::dropGameState(*world);
    Access::ySwitched(*world, &flipped);
}

}  // namespace
