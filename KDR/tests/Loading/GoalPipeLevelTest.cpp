#include "LevelFixture.h"

#include "Grid.h"
#include "Interactive/Spout.h"
#include "World.h"

#include "IO/FileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using Cascadoria::GridCell;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::Spout;
using Cascadoria::World;
using Vorlane::Vector2;

namespace LoadingTest {

namespace {

const float kFrame = 1.0f / 60.0f;

// Dirt throughout; a pool of water in a rock box whose floor has a plug of dirt; far below,
// the goal pipe D in the dirt, handing what reaches it to the character's shower beside the
// room on the right.
const char* const kGoalPipeLevel =
    "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT\n"
    "map\n"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
    "rr############################################rr\n"
    "rr############################################rr\n"
    "rr####rrrrrrrrrrrrrrrrrrrr####################rr\n"
    "rr####rrrrrrrrrrrrrrrrrrrr####################rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####################rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####################rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrwwwwwwwwwwwwwwwwrr####..............##rr\n"
    "rr####rrrrrrr######rrrrrrr####..............##rr\n"
    "rr####rrrrrrr######rrrrrrr####..............##rr\n"
    "rr############################..............##rr\n"
    "rr############################..............##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################....@@@@@@@@..##rr\n"
    "rr############################..............##rr\n"
    "rr############################..............##rr\n"
    "rr############################################rr\n"
    "rr############################################rr\n"
    "rr##############D.############################rr\n"
    "rr##############..############################rr\n"
    "rr############################################rr\n"
    "rr############################################rr\n"
    "rr############################################rr\n"
    "rr############################################rr\n"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n";

// The plug and the pipe's pocket, as cells of the map.
const GridCell kPlug(15, 16);
const GridCell kPipe(16, 32);

class GoalPipeLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The shipped object files of the goal pipe and the shower.
        const char* content = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(content);
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
    }

    void step(World& world, float seconds) {
        for (float t = 0.0f; t < seconds && !world.isGameWon(); t += kFrame) {
            world.preUpdate(kFrame);
            world.update(kFrame);
            world.postUpdate(kFrame);
        }
    }
};

TEST_F(GoalPipeLevelTest, WaterDugFreeIntoTheGoalPipeWinsTheLevel) {
    writeLevel("goal_pipe", kGoalPipeLevel);
    std::unique_ptr<World> world = load("goal_pipe");
    ASSERT_EQ(completions(), 1);
    // The pipe is the goal, so the game state counts what the shower it feeds takes in.
    ASSERT_EQ(LevelLoadingAccess::feeders(*world).size(), 1u);
    Spout* shower = LevelLoadingAccess::feeders(*world)[0];
    EXPECT_EQ(shower->getName(), "TOBBLE_SPOUT");
    EXPECT_TRUE(static_cast<bool>(shower->getGameStateCallback()));

    // The plug holds the water back.
    step(*world, 3.0f);
    EXPECT_FALSE(world->isGameWon());
    EXPECT_FALSE(world->isGameOver());
    EXPECT_EQ(shower->getQueueSize(), 0);

    // One stroke from the plug down to the pipe, a cell at a time.
    const Cascadoria::Grid& grid = LevelLoadingAccess::grid(*world);
    const Vector2 from = grid.getCellPos(kPlug);
    const Vector2 to = grid.getCellPos(kPipe);
    world->handleTouchDown(0, from);
    Vector2 previous = from;
    for (int i = 1; i <= 20; ++i) {
        const Vector2 at = from + (to - from) * (static_cast<float>(i) / 20.0f);
        world->handleTouchMoved(0, at, previous);
        previous = at;
        step(*world, kFrame);
    }
    world->handleTouchUp(0, to);
    step(*world, 20.0f);
    EXPECT_TRUE(world->getHasCutDirt());
    EXPECT_TRUE(world->isGameWon());
    EXPECT_FALSE(world->isGameOver());
}

}  // namespace

}  // namespace LoadingTest
