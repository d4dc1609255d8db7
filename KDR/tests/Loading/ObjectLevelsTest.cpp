#include "LevelFixture.h"

#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"
#include "World.h"

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "IO/FileManager.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace LoadingTest;

namespace {

size_t countOfType(const World& world, int type) {
    const auto& objects = LevelLoadingAccess::objects(world);
    return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [type](const InteractiveObject* object) {
        return object->getInteractiveType() == type;
    }));
}

// The shipped levels over the staged content and a copy of the shipped player database.
class ObjectLevelsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        const char* content = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(content);
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
        std::filesystem::copy_file(std::string(content) + "/Data/orig_rodur.db", database.file("rodur.db"));
        ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(database.file("rodur.db")));
        // Every food unlocked, so that each level of the second character draws one.
        ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry("FoodInfo", "Unlocked = 1", ""));
    }
    void TearDown() override {
        Vorlane::DatabaseManager::closeDatabase();
        LevelFixture::TearDown();
    }
    TestSupport::TempDir database;
};

TEST_F(ObjectLevelsTest, TheSecondCharactersChompEatsTheFoodAndIsSilentOnceTheLevelIsGone) {
    std::unique_ptr<World> world = load("bartle_first_bite");
    ASSERT_EQ(countOfType(*world, InteractiveObject::IT_AlgaeHider), 1u);
    Vorlane::SkeletonActor* bartle = world->getTobble();
    ASSERT_TRUE(bartle && bartle->getSkeleton());
    Vorlane::Animation* eating = bartle->getSkeleton()->getAnimationManager()->getAnimation("win_eat");
    ASSERT_TRUE(eating);
    eating->addMarker(0.05f, 0);
    auto chew = [&]() {
        bartle->playAnimation("WinChew", Vorlane::SkeletonActor::ASS_SOUNDS_OFF, 0.0f, Vorlane::APM_ONCE, 1, false);
        for (int i = 0; i < 20; ++i) {
            bartle->update(1.0f / 60.0f);
        }
    };
    chew();
    EXPECT_EQ(countOfType(*world, InteractiveObject::IT_AlgaeHider), 0u);
    world.reset();
    // The actor outlives the level; its chomps must not reach the deleted world.
    chew();
}


// One frame as the play screen drives it: 1.5 fixed steps a frame on average.
int stepFrames(World& world, int wantedSteps) {
    float accumulator = 0.0f;
    int steps = 0;
    const float frameTime = 1.0f / 60.0f;
    while (steps < wantedSteps) {
        accumulator += frameTime * 1.5f;
        world.preUpdate(frameTime);
        while (accumulator >= CascadoriaConstants::PhysicsUpdateRate && steps < wantedSteps) {
            world.update(CascadoriaConstants::PhysicsUpdateRate);
            accumulator -= CascadoriaConstants::PhysicsUpdateRate;
            ++steps;
        }
        world.postUpdate(frameTime);
    }
    return steps;
}

TEST_F(ObjectLevelsTest, EveryLevelWithTheseKindsLoadsAndStepsTwelveHundredTimes) {
    const int kinds[] = {InteractiveObject::IT_Bomb,        InteractiveObject::IT_Switch,
                         InteractiveObject::IT_Collectible, InteractiveObject::IT_IcyHot,
                         InteractiveObject::IT_AlgaeHider,  InteractiveObject::IT_Fan,
                         InteractiveObject::IT_MysteryCave, InteractiveObject::IT_Floater,
                         InteractiveObject::IT_RodurBalloon};
    std::set<int> seen;
    bool dirtyWall = false;
    for (const char* level : {"rock_bottom", "steam_room", "mystery_bonus", "bartle_first_bite", "deep_dig__m",
                              "waterslide"}) {
        SCOPED_TRACE(level);
        std::unique_ptr<World> world = load(level);
        for (const InteractiveObject* object : LevelLoadingAccess::objects(*world)) {
            seen.insert(object->getInteractiveType());
            dirtyWall = dirtyWall || object->getFilename() == "/Objects/dirty_wall.hs";
        }
        EXPECT_EQ(stepFrames(*world, 1200), 1200);
    }
    for (int kind : kinds) {
        EXPECT_EQ(seen.count(kind), 1u) << kind;
    }
    EXPECT_TRUE(dirtyWall);
}

// Water falls on every kind at once: a bomb, a momentary switch with the fan it runs, a
// dirty wall, an icicle over steam, a food patch under contaminated water, a buried item
// and a mystery cave.
std::string everyKindInTheWayMap() {
    const int width = 48;
    std::vector<std::string> rows(30, "rr" + std::string(width - 4, '.') + "rr");
    rows[0] = rows[1] = rows[28] = rows[29] = std::string(width, 'r');
    for (int y = 2; y < 8; ++y) {
        rows[y].replace(2, width - 4, std::string(width - 4, 'w'));
    }
    for (int y = 20; y < 28; ++y) {
        rows[y].replace(2, width - 4, std::string(width - 4, '#'));
    }
    for (int y = 16; y < 19; ++y) {
        rows[y].replace(30, 4, "vvvv");
        rows[y].replace(38, 4, "xxxx");
    }
    const struct {
        int x, y;
        char mark;
    } marks[] = {{5, 14, 'B'}, {10, 14, 'S'}, {14, 12, 'F'}, {20, 14, 'W'}, {32, 12, 'I'}, {40, 19, 'A'}, {24, 23, 'C'},
                 {26, 14, 'M'}};
    for (const auto& m : marks) {
        rows[static_cast<size_t>(m.y)][static_cast<size_t>(m.x)] = m.mark;
    }
    std::string map =
        "level MysteryLevel 0\n"
        "object D drain spout basic_drain\n"
        "object B bomb1 bomb bomb BlastRadius=3\n"
        "object S lever switch switch_momentary ConnectedObject0=fan1\n"
        "object F fan1 fan fan VacuumOn=0\n"
        "object W wall1 dirtywall dirty_wall\n"
        "object I ice icyhot icyhot_cold\n"
        "object A food1 algaehider food_egg AlgaeCount=6\n"
        "object C gem collectible collectible CollectibleID=2\n"
        "object M cave mysterycave mystery_cave_square MaterialType=1\n"
        "map\n";
    rows[26][44] = 'D';
    for (const std::string& row : rows) {
        map += row + "\n";
    }
    return map;
}

TEST_F(ObjectLevelsTest, WaterFallingOnEveryKindStepsTwelveHundredTimesClean) {
    writeLevel("every_kind", everyKindInTheWayMap());
    std::unique_ptr<World> world = load("every_kind");
    ASSERT_EQ(completions(), 1);
    EXPECT_EQ(stepFrames(*world, 1200), 1200);
    // The dirty wall fouled the water and crumbled; the bomb went off.
    EXPECT_EQ(countOfType(*world, InteractiveObject::IT_Bomb), 0u);
}

TEST_F(ObjectLevelsTest, TheShippedPlankAndTheBuriedBalloonStayInTheLevel) {
    std::unique_ptr<World> world = load("waterslide");
    EXPECT_EQ(stepFrames(*world, 1200), 1200);
    // Neither has left the level or burst by stretching on its own.
    ASSERT_EQ(countOfType(*world, InteractiveObject::IT_Floater), 1u);
    EXPECT_EQ(countOfType(*world, InteractiveObject::IT_RodurBalloon), 1u);
    // The plank floats: after the steps it lies in the top third of its pool (rows 4 to 15
    // of a map 60 rows high, centred on 0), not on the pool's floor.
    const float cell = 0.8f;
    const float poolTop = 30.0f * cell - 4.0f * cell;
    const float poolFloor = 30.0f * cell - 16.0f * cell;
    const auto& objects = LevelLoadingAccess::objects(*world);
    const InteractiveObject* plank = *std::find_if(objects.begin(), objects.end(), [](const InteractiveObject* object) {
        return object->getInteractiveType() == InteractiveObject::IT_Floater;
    });
    EXPECT_GT(plank->getWorldPosition().y, poolTop - (poolTop - poolFloor) / 3.0f);
    EXPECT_LT(plank->getWorldPosition().y, poolTop);
}

}  // namespace
