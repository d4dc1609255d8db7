#include "DuckFixture.h"

#include "../Support/WorldTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "GameState.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "LevelGen/LevelMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Cascadoria::World;
using namespace CascadoriaConstants;

namespace {

// Water over a duck in a rock box: it falls onto the duck and pools around it.
std::string waterOverDuckMap(char fluid) {
    const int width = 24;
    const auto row = [&](char inside) { return "rr" + std::string(width - 4, inside) + "rr\n"; };
    const std::string rock = std::string(width, 'r') + "\n";
    std::string map = "object 1 duck1 star duck\nmap\n" + rock + rock + row('.');
    for (int y = 0; y < 8; ++y) {
        map += "rr.." + std::string(18, fluid) + "..rr\n";
    }
    for (int y = 0; y < 4; ++y) {
        map += row('.');
    }
    map += "rr.........1..........rr\n" + row('.') + rock + rock;
    return map;
}

class DuckLevelTest : public KDRTest::DuckFixture {
protected:
    void TearDown() override {
        world.reset();
        KDRTest::DuckFixture::TearDown();
    }

    void loadLevel(const std::string& map) {
        std::srand(31);
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/duck.png", std::string(png.begin(), png.end()));
        dir.write("Levels/duck.xml", level.metafile);
        world.reset(new World(0.8f, 213));
        world->loadLevel("/Levels/duck.png", Vorlane::makeMemberCallback(this, &DuckLevelTest::_loaded));
        ASSERT_TRUE(loaded);
        state = Cascadoria::WorldTestAccess::gameState(*world);
        ASSERT_TRUE(state);
        ASSERT_EQ(state->getNumSecondaryGoals(), 1);
    }
    void _loaded(void*) { loaded = true; }

    int liveFluid() const { return world->getFluids()->getNumLiveParticlesTotal(); }

    // Fixed steps, as the play screen runs them, until the duck has reported or the time is up.
    // They stop at the report: the step's removal of the faded duck is not run here.
    int stepUntilReported(int limit) {
        int steps = 0;
        while (steps < limit && state->getNumSecondaryGoalSuccesses(-1) + state->getNumSecondaryGoalFailures(-1) == 0) {
            world->preUpdate(PhysicsUpdateRate);
            world->update(PhysicsUpdateRate);
            world->postUpdate(PhysicsUpdateRate);
            ++steps;
        }
        return steps;
    }

    std::unique_ptr<World> world;
    Cascadoria::GameState* state = nullptr;
    bool loaded = false;
};

TEST_F(DuckLevelTest, FallingWaterFillsTheDuckWithFiveParticles) {
    duckFile("duck", 4);
    loadLevel(waterOverDuckMap('w'));
    ASSERT_GT(liveFluid(), 20);

    const int steps = stepUntilReported(1200);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 1);
    EXPECT_EQ(state->getNumSecondaryGoalFailures(-1), 0);
    // One particle per absorb period: five periods at least.
    EXPECT_GE(steps, static_cast<int>(5 * 0.35f / PhysicsUpdateRate));
    EXPECT_LT(steps, 1200);
}

TEST_F(DuckLevelTest, FallingMudLosesTheDuckOnItsFirstParticle) {
    duckFile("duck", 4);
    loadLevel(waterOverDuckMap('m'));
    const int steps = stepUntilReported(1200);
    EXPECT_EQ(state->getNumSecondaryGoalFailures(-1), 1);
    EXPECT_EQ(state->getNumSecondaryGoalSuccesses(-1), 0);
    EXPECT_LT(steps, 1200);
}

TEST_F(DuckLevelTest, ALostDuckWithItsSpritesIsRemovedByTheStep) {
    duckFile("duck", 4);
    loadLevel(waterOverDuckMap('m'));
    stepUntilReported(1200);
    ASSERT_EQ(state->getNumSecondaryGoalFailures(-1), 1);
    const size_t before = Cascadoria::WorldTestAccess::objectCount(*world);
    // The faded duck goes with its sprites; the sanitizers see any link left to them.
    for (int step = 0; step < 600 && Cascadoria::WorldTestAccess::objectCount(*world) == before; ++step) {
        world->preUpdate(PhysicsUpdateRate);
        world->update(PhysicsUpdateRate);
        world->postUpdate(PhysicsUpdateRate);
    }
    EXPECT_EQ(Cascadoria::WorldTestAccess::objectCount(*world), before - 1);
}

}  // namespace
