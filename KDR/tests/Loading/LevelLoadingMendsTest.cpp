/*
 * Loads small levels written as text maps and checks what the finished world holds when an object
 * is left out of the run, its file is missing or broken, or it names something it may not use. The
 * usual order is object files first, then the level, then load, after which the world is read
 * through LevelLoadingAccess and the messages through the log. The completion count and the
 * pending loads matter as much as the objects: a bad object must not keep the level from
 * finishing. Where the question is which files were asked for, a handler that holds nothing back
 * notes the names.
 */
#include "LevelFixture.h"

#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"

#include "IO/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::InteractiveObject;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::World;
using Vorlane::Vector2;

namespace LoadingTest {

namespace {

class LevelLoadingMendsTest : public LevelFixture {
protected:
    // Scans the whole grid, so a test can tell that ground was cut or filled without knowing which
    // cells an object reaches.
    int countMaterial(const World& world, int material) const {
        const Cascadoria::Grid& grid = LevelLoadingAccess::grid(world);
        int count = 0;
        for (int y = 0; y < grid.getNumDivHeight(); ++y) {
            for (int x = 0; x < grid.getNumDivWidth(); ++x) {
                count += LevelLoadingAccess::material(world, x, y) == material ? 1 : 0;
            }
        }
        return count;
    }
};

// Objects that clear ground, fill it, grow algae, flag fluid or join lists when they load.
std::string objectsOfRun(const std::string& platinumType) {
    // The same PlatinumType goes on all five object lines, so they stay or drop out together and
    // the expected counts are five or none.
    const std::string run = " PlatinumType=" + platinumType;
    return "object A icy icyhot icicle ClearMaterialGrid=1 TemperatureType=cold ObjectType=icicle" + run + "\n" +
           "object B food algaehider food AlgaeCount=4" + run + "\n" +
           "object C drain spout basic_drain FluidType=water" + run + "\n" +
           "object D duck star star CutRadius=2" + run + "\n" +
           "object E spring spout spring FluidType=water" + run + "\n" +
           // Rock holds the passage, so that the ground's clean-up at load leaves it as it is; the
           // food's algae lives only beside the one algae cell of the map.
           "map\n"
           "rrrrrrrrrr\n"
           "rA...E.Bar\n"
           "rrCrrrrDrr\n"
           "##########\n"
           "##########\n";
}

TEST_F(LevelLoadingMendsTest, AnObjectOutsideThisRunLeavesNothingBehind) {
    const struct {
        const char* platinumType;
        bool stays;
    } cases[] = {{"normal", true}, {"platinum", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platinumType);
        const std::string name = std::string("run_") + c.platinumType;
        // The five files exist in both cases, so an object missing from the world was left out by
        // its PlatinumType and not by a failed read.
        for (const char* file : {"icicle", "food", "basic_drain", "star", "spring"}) {
            writeObject(file, {});
        }
        writeLevel(name, objectsOfRun(c.platinumType));
        std::unique_ptr<World> world = load(name);
        EXPECT_EQ(completions(), 1);
        EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 0);
        // The map has no @ cell, hence no room and no character spout is added to the five objects
        // written here.
        EXPECT_EQ(LevelLoadingAccess::objects(*world).size(), c.stays ? 5u : 0u);
        EXPECT_EQ(LevelLoadingAccess::ducks(*world).size(), c.stays ? 1u : 0u);
        EXPECT_EQ(LevelLoadingAccess::icyHots(*world), c.stays ? 1u : 0u);
        EXPECT_EQ(LevelLoadingAccess::spoutFluid(*world, FT_Rodur), c.stays);
        EXPECT_EQ(LevelLoadingAccess::algaeDots(*world) != 0, c.stays);
        EXPECT_EQ(countMaterial(*world, MT_Solid) != 0, c.stays);
        // The duck and the drain clear dirt around them only when they take part.
        EXPECT_EQ(countMaterial(*world, MT_Dirt) < 20, c.stays);
    }
}

// A player who has found no food yet is a normal state, not bad data: nothing is logged as
// an error or a warning.
TEST_F(LevelLoadingMendsTest, SecondCharacterWithoutAFoodRowGetsNoFoodQuietlyAndStillCompletes) {
    writeGoalObjects();
    writeObject("broken_pipe_bartle", {"SpoutType=drain"});
    writeLevel("hungry", "object D pipe spout broken_pipe_bartle ConnectedSpout0=TOBBLE_SPOUT Goal=0 GoalPreset=Bartle\n"
                         "map\n.@@.\n..D.\n");
    // The file manager is given the address of this local handler, so it is taken out again as
    // soon as the load is over, before the handler goes out of scope.
    DeferredObjectFiles files(false);
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &files);
    std::unique_ptr<World> world = load("hungry");
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&files);

    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(LevelLoadingAccess::goalPreset(*world), "Bartle");
    EXPECT_TRUE(log.contains("no food found yet"));
    for (const auto& entry : log.entries()) {
        if (entry.message.find("food") != std::string::npos) {
            // Severities are compared by rank: a message about food may be logged, but only below
            // WARN.
            EXPECT_LT(entry.severity, Vorlane::Logger::WARN) << entry.message;
        }
    }
    for (const std::string& name : files.requested()) {
        // An empty food name put into a path would give "/Objects/.hs", or a name that starts with
        // an underscore after the folder. Neither may be asked for.
        EXPECT_EQ(name.find("/Objects/.hs"), std::string::npos) << name;
        EXPECT_EQ(name.find("/Objects/_"), std::string::npos) << name;
    }
    std::vector<std::string> names;
    for (const InteractiveObject* object : LevelLoadingAccess::objects(*world)) {
        names.push_back(object->getName());
    }
    // Only the pipe of the map and the spout that comes with the room are there; a food object
    // would show as a third name.
    EXPECT_EQ(names, (std::vector<std::string>{"pipe", "TOBBLE_SPOUT"}));
    EXPECT_TRUE(LevelLoadingAccess::gameState(*world)->isPreset(Cascadoria::GameState::PRESET_BARTLE));
}

TEST_F(LevelLoadingMendsTest, BrokenAndMissingObjectFilesAreLoggedAndTheLevelStillLoads) {
    writeObject("crate", {});
    // Two ways to fail stand beside the good crate: this file has tags that are never closed, and
    // the file "absent" is not written at all.
    dir.write("Objects/broken.hs", "<InteractiveObject><Shapes>");
    writeLevel("broken", "object 0,0 good - crate\nobject 1,0 bad - broken\nobject 2,0 gone star absent\nmap\n...\n");
    std::unique_ptr<World> world = load("broken");

    EXPECT_EQ(completions(), 1);
    // A failed object has to be counted off like a loaded one, or the pending loads would stay
    // above zero and the level would not complete.
    EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 0);
    EXPECT_TRUE(log.contains("/Objects/broken.hs cannot be loaded"));
    EXPECT_TRUE(log.contains("/Objects/absent.hs cannot be loaded"));
    const auto& objects = LevelLoadingAccess::objects(*world);
    ASSERT_EQ(objects.size(), 3u);
    // The objects whose files failed are flagged for removal; the others are whole.
    const bool failed[] = {false, true, true};
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]->getName());
        EXPECT_EQ(objects[i]->hasLoadFailed(), failed[i]);
        EXPECT_EQ(objects[i]->getKill(), failed[i]);
        // The one shape is the unit square that writeObject puts into a file; a failed object has
        // none.
        EXPECT_EQ(objects[i]->getShapeCount(), failed[i] ? 0 : 1);
    }
}

TEST_F(LevelLoadingMendsTest, AnObjectWhoseFileFailedCutsNoHole) {
    writeObject("star", {"StarType=normal"});
    const std::string ground = "##########\n##########\n####S#####\n##########\n##########\n";
    // Puts an empty cell where the star stands in the other two maps, so that the three levels
    // differ in their object alone.
    writeLevel("plain", "map\n" + std::string(ground).replace(ground.find('S'), 1, "."));
    writeLevel("whole", "object S duck star star\nmap\n" + ground);
    writeLevel("failed", "object S duck star absent\nmap\n" + ground);
    // The baseline comes from a loaded level and not from counting # in the text, so anything the
    // load itself does to the ground is in all three numbers.
    const int untouched = countMaterial(*load("plain"), MT_Dirt);
    EXPECT_LT(countMaterial(*load("whole"), MT_Dirt), untouched);
    EXPECT_EQ(countMaterial(*load("failed"), MT_Dirt), untouched);
}

TEST_F(LevelLoadingMendsTest, AnObjectFileOutsideTheObjectsIsSkippedWithItsConnections) {
    // The path begins with /Objects/ and leads to a metafile that writeLevel has just written, so
    // a test of the prefix alone, or of the file's existence, would let it through.
    writeLevel("climb", "object 0,0 bad spout /Objects/../Levels/climb.xml ConnectedSpout0=good\n"
                        "object 1,0 good spout -\nmap\n..\n");
    DeferredObjectFiles files(false);
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &files);
    std::unique_ptr<World> world = load("climb");
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&files);

    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(log.contains("/Objects/../Levels/climb.xml"));
    for (const std::string& name : files.requested()) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
    // Only "good" is left, and no connection from "bad" remains. Cells are 0.8 apart around the
    // middle of the grid, which puts column 1 of 2 at x = 0.4.
    EXPECT_EQ(dump(*world),
              "grid 2x1\nroom (-1.00, -1.00)\nfluid\nobject good type=1 at (0.40, 0.00) file=\n"
              "goal  preset=ducks feeders ducks=0\nbonus=0 mystery=0 pending=0\n");
}

TEST_F(LevelLoadingMendsTest, AParentLoopIsRefusedAndTheNodeTreeStaysATree) {
    writeObject("crate", {});
    // Links are taken in the order of the objects: a goes on b, then b on a would close the loop
    // and is refused. c names itself and d names nobody, so both end without a parent.
    writeLevel("loop", "object 0,0 a - crate Parent=b\nobject 1,0 b - crate Parent=a\nobject 2,0 c - crate Parent=c\n"
                       "object 3,0 d - crate Parent=nobody\nmap\n....\n");
    std::unique_ptr<World> world = load("loop");
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(log.contains("cannot ride on a"));
    const auto& objects = LevelLoadingAccess::objects(*world);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]->getParent(), objects[1]);
    EXPECT_EQ(objects[1]->getParent(), nullptr);
    EXPECT_EQ(objects[2]->getParent(), nullptr);
    EXPECT_EQ(objects[3]->getParent(), nullptr);
    // Parenting keeps every object where it was.
    const Cascadoria::Grid& grid = LevelLoadingAccess::grid(*world);
    for (int i = 0; i < 4; ++i) {
        const Vector2 expected = grid.getCellPos(Cascadoria::GridCell(i, 0));
        EXPECT_NEAR(objects[static_cast<size_t>(i)]->getWorldPosition().x, expected.x, 1e-5f);
        EXPECT_NEAR(objects[static_cast<size_t>(i)]->getWorldPosition().y, expected.y, 1e-5f);
    }
}

}  // namespace

}  // namespace LoadingTest
