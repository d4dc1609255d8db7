#include "LevelFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "IO/FileManager.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Cascadoria::InteractiveObject;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::Spout;
using Cascadoria::World;
using Vorlane::Vector2;

namespace LoadingTest {

namespace {

struct ListedLevel {
    std::string name;
    bool bonus;
};

// The levels of the level list, each once.
std::vector<ListedLevel> listedLevels() {
    std::vector<ListedLevel> levels;
    const char* path = std::getenv("KDR_LEVEL_LIST");
    std::ifstream list(path ? path : "");
    std::string line;
    std::getline(list, line);
    std::set<std::string> seen;
    while (std::getline(list, line)) {
        std::vector<std::string> fields;
        std::stringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t')) {
            fields.push_back(field);
        }
        if (fields.size() < 5 || fields[2].compare(0, 8, "/Levels/") != 0) {
            continue;
        }
        const std::string name = fields[2].substr(8);
        if (seen.insert(name).second) {
            levels.push_back(ListedLevel{name, fields[4] == "1"});
        }
    }
    return levels;
}

bool hasFluid(const World& world) {
    for (int type = 0; type < CascadoriaConstants::FT_Size; ++type) {
        const Vorlane::FluidParticleSet* particles = world.getFluids()->getParticlesForFluid(type);
        for (int i = 0; i <= particles->getHighestLiveIndex(); ++i) {
            if (particles->getParticle(i).alive) {
                return true;
            }
        }
    }
    for (const InteractiveObject* object : LevelLoadingAccess::objects(world)) {
        const Spout* spout = dynamic_cast<const Spout*>(object);
        if (spout && spout->nextFluidInQueue() >= 0) {
            return true;
        }
    }
    return false;
}

bool feedsTheCharacter(const World& world) {
    for (const InteractiveObject* object : LevelLoadingAccess::objects(world)) {
        const Spout* spout = dynamic_cast<const Spout*>(object);
        for (const Spout::SpoutConnection& connection : spout ? spout->getConnectedSpouts()
                                                              : std::vector<Spout::SpoutConnection>()) {
            if (connection.spout->getName() == "TOBBLE_SPOUT") {
                return true;
            }
        }
    }
    return false;
}

class ShippedLevelsTest : public LevelFixture {};

TEST_F(ShippedLevelsTest, EveryListedLevelLoadsWithAGoalWithinReach) {
    const char* content = std::getenv("KDR_STAGED_CONTENT");
    ASSERT_TRUE(content);
    Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
    // The second character's food comes from the player database; a copy spares the build's file.
    TestSupport::TempDir database;
    std::filesystem::copy_file(std::string(content) + "/Data/orig_rodur.db", database.file("rodur.db"));
    ASSERT_TRUE(Vorlane::DatabaseManager::openDatabase(database.file("rodur.db")));
    // A player who has unlocked every food, so that each level draws one of them.
    ASSERT_TRUE(Vorlane::DatabaseManager::updateEntry("FoodInfo", "Unlocked = 1", ""));
    const std::vector<ListedLevel> levels = listedLevels();
    ASSERT_GE(levels.size(), 30u);
    std::set<int> kinds;
    for (const ListedLevel& level : levels) {
        SCOPED_TRACE(level.name);
        const int errorsBefore = log.errorCount();
        std::unique_ptr<World> world = load(level.name);
        EXPECT_EQ(completions(), 1);
        EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 0);
        // Every object file the level names is shipped.
        for (size_t i = static_cast<size_t>(errorsBefore); i < log.entries().size(); ++i) {
            const auto& entry = log.entries()[i];
            EXPECT_NE(entry.severity, Vorlane::Logger::ERROR) << entry.message;
        }
        for (const InteractiveObject* object : LevelLoadingAccess::objects(*world)) {
            EXPECT_FALSE(object->hasLoadFailed()) << object->getFilename();
            EXPECT_GE(object->getShapeCount(), 1) << object->getFilename();
            kinds.insert(object->getInteractiveType());
        }
        EXPECT_TRUE(hasFluid(*world));
        const bool bonus = LevelLoadingAccess::bonus(*world);
        if (level.bonus) {
            EXPECT_TRUE(bonus);
        }
        if (bonus) {
            // Ducks are the only goal of a level without the character.
            EXPECT_EQ(world->getRoomPosition(), Vector2(-1.0f, -1.0f));
            EXPECT_FALSE(LevelLoadingAccess::ducks(*world).empty());
        } else {
            EXPECT_NE(world->getRoomPosition(), Vector2(-1.0f, -1.0f));
            EXPECT_TRUE(feedsTheCharacter(*world));
        }
    }
    // Every kind of level object is met in some shipped level.
    for (int kind : {InteractiveObject::IT_Spout, InteractiveObject::IT_StarSeed, InteractiveObject::IT_Bomb,
                     InteractiveObject::IT_Switch, InteractiveObject::IT_Collectible,
                     InteractiveObject::IT_FluidConverter, InteractiveObject::IT_IcyHot, InteractiveObject::IT_Floater,
                     InteractiveObject::IT_RodurBalloon, InteractiveObject::IT_AlgaeHider, InteractiveObject::IT_Fan,
                     InteractiveObject::IT_YSwitch, InteractiveObject::IT_MysteryCave}) {
        EXPECT_EQ(1u, kinds.count(kind)) << "no shipped level holds an object of interactive type " << kind;
    }
    Vorlane::DatabaseManager::closeDatabase();
}

// One minute of play without a touch: a pool pressed against thin ground keeps all its water.
// "lost_spring" pours without end into a closed rock box under two rows of dirt and two of
// rock; "deep_dig" and "lost_drain" hold full pools in two-cell rock basins.
TEST_F(ShippedLevelsTest, PoolsAgainstThinGroundKeepTheirWaterThroughAMinuteWithoutDigging) {
    const char* content = std::getenv("KDR_STAGED_CONTENT");
    ASSERT_TRUE(content);
    Vorlane::FileManager::getInstancePtr()->addBasePath(content, 0);
    using CascadoriaConstants::FT_Rodur;
    using CascadoriaConstants::PhysicsUpdateRate;
    const struct {
        const char* level;
        bool spring;
    } cases[] = {{"lost_spring", true}, {"deep_dig", false}, {"lost_drain", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::unique_ptr<World> world = load(c.level);
        ASSERT_EQ(completions(), 1);
        const int water = world->getFluids()->getNumLiveParticles(FT_Rodur);
        int waterBeforeLastSeconds = 0;
        for (int step = 1; step <= 3600; ++step) {
            world->preUpdate(PhysicsUpdateRate);
            world->update(PhysicsUpdateRate);
            world->postUpdate(PhysicsUpdateRate);
            if (step == 3000) {
                waterBeforeLastSeconds = world->getFluids()->getNumLiveParticles(FT_Rodur);
            }
        }
        EXPECT_EQ(world->getParticlesLeftLevel(-1), 0);
        EXPECT_FALSE(world->levelHasLostRodur());
        const int now = world->getFluids()->getNumLiveParticles(FT_Rodur);
        if (!c.spring) {
            EXPECT_EQ(now, water);
            continue;
        }
        // The box has filled, and the spring waits for room: the water stays in the box.
        EXPECT_GT(now, 2 * water);
        EXPECT_NEAR(now, waterBeforeLastSeconds, 2);
        const Vorlane::FluidParticleSet& particles = *world->getFluids()->getParticlesForFluid(FT_Rodur);
        for (int i = 0; i <= particles.getHighestLiveIndex(); ++i) {
            if (!particles.getParticle(i).alive) {
                continue;
            }
            const Cascadoria::GridCell cell =
                LevelLoadingAccess::grid(*world).getCellForPos(particles.getParticle(i).position);
            // The box's open cells are columns 8 to 13 and rows 4 to 9; a particle on the open
            // side of a rounded corner stands in the rim's cell.
            EXPECT_TRUE(cell.xDiv >= 7 && cell.xDiv <= 14 && cell.yDiv >= 3 && cell.yDiv <= 10)
                << "water outside the box, in cell " << cell.xDiv << ", " << cell.yDiv;
        }
    }
}

}  // namespace

}  // namespace LoadingTest
