/*
 * Checks how a level image and its metafile become a world: ground, room, fluid, objects with
 * their links, flags and character. The usual path writes object files and a text map, loads the
 * level through the fixture, and compares the completion count, the log and the text that dump
 * makes of the world. Two tests skip the files and hand pixels straight to the grid builder. The
 * file, texture and character managers are shared and outlive a world, so loops that load several
 * levels reset the one that would carry something over into the next round.
 */
#include "LevelFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "ContentTools/PngFile.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::InteractiveObject;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::World;
using Vorlane::Color;
using Vorlane::Vector2;

namespace LoadingTest {

namespace {

// A letter in an object line is the map cell the object stands on, and "-" leaves a name, type or
// file unset. The map text also uses w for spawned fluid, @ for the room and # for dirt.
// TOBBLE_SPOUT has no object line of its own: it comes with the room.
const char* const kSampleMap =
    "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT ConnectedSpoutProbability0=0.5\n"
    "object S - star star\n"
    "object P - - crate Parent=drain\n"
    "region 0,0 2,1 FluidType=steam InitialVelocity=\"0 10\"\n"
    "level Theme cave\n"
    "map\n"
    "www....P\n"
    "www..@@.\n"
    "www..@@.\n"
    "###S.D##\n";

// Cells are 0.8 apart around the grid's middle, with y growing upwards. D in column 5, row 3 of
// 8x4 is at ((5 - 3.5) * 0.8, (1.5 - 3) * 0.8) = (1.20, -1.20). The room is the middle of the @
// block, (1.60, 0.00), and the character spout is 4 to the left of it and 8 above. The nine w
// cells give three particles, and the two unnamed objects take the numbers 1 and 2.
const char* const kSampleObjects =
    "grid 8x4\n"
    "room (1.60, 0.00)\n"
    "fluid water=3\n"
    "object drain type=1 at (1.20, -1.20) file=/Objects/basic_drain.hs -> TOBBLE_SPOUT@0.50\n"
    "object 1 type=2 at (-0.40, -1.20) file=/Objects/star.hs\n"
    "object 2 type=0 at (2.80, 1.20) file=/Objects/crate.hs parent=drain\n"
    "object TOBBLE_SPOUT type=1 at (-2.40, 8.00) file=/Objects/tobble_shower_head.hs\n"
    "region 0,0 2,1 FluidType=steam InitialVelocity=0 10\n";

class LevelLoadingTest : public LevelFixture {};

TEST_F(LevelLoadingTest, GeneratedLevelCompletesOnceAndLoadsWhatItsMapSays) {
    writeGoalObjects();
    writeObject("star", {"StarType=normal"});
    writeObject("crate", {});
    writeLevel("sample", kSampleMap);
    std::unique_ptr<World> world = load("sample");

    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(dump(*world), std::string(kSampleObjects) +
                                "goal Tobble preset=tobble feeders drain ducks=1\n"
                                "bonus=0 mystery=0 pending=0\n");
    EXPECT_EQ(LevelLoadingAccess::effectTextures(*world), 60u);
    EXPECT_TRUE(world->levelFilesIntact());
    for (const auto& entry : log.entries()) {
        // Only errors are ruled out here; a warning would pass.
        EXPECT_NE(entry.severity, Vorlane::Logger::ERROR) << entry.message;
    }
}

TEST_F(LevelLoadingTest, ObjectsThatReportLateCompleteTheLoadOnceAtTheLastReport) {
    writeGoalObjects();
    writeLevel("sample", kSampleMap);
    DeferredObjectFiles deferred;
    Vorlane::FileManager::getInstancePtr()->addFileHandler(0, &deferred);
    std::unique_ptr<World> world = load("sample");

    EXPECT_EQ(completions(), 0);
    // Four objects have a file, the three of the map and the shower head of the character spout,
    // and each waits on the first name it asked for.
    EXPECT_EQ(deferred.held(), 4u);
    EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 4);
    // The effect step ran while the objects were still loading.
    EXPECT_EQ(LevelLoadingAccess::effectTextures(*world), 60u);

    // Each name of an object file (its platform variants first) comes back here once.
    for (int round = 0; round < 8 && deferred.held() != 0; ++round) {
        // Releasing a read can make an object ask for its next name, which is held again, so it
        // takes several rounds. The completion must stay away while anything is held, and the
        // limit of 8 rounds keeps a load that never ends from hanging the test.
        EXPECT_EQ(completions(), 0);
        deferred.releaseAll();
    }
    EXPECT_EQ(deferred.held(), 0u);
    EXPECT_EQ(completions(), 1);
    Vorlane::FileManager::getInstancePtr()->removeFileHandler(&deferred);
    // The goals and parents were settled before any object had read its properties.
    std::string objects = kSampleObjects;
    // 13 is the length of " parent=drain". Apart from this link the objects come out as in the
    // immediate load.
    objects.replace(objects.find(" parent=drain"), 13, "");
    EXPECT_EQ(dump(*world), objects +
                                "goal  preset=ducks feeders ducks=1\n"
                                "bonus=0 mystery=0 pending=0\n");
}

TEST_F(LevelLoadingTest, WideImagesAreCutToTheirMiddle) {
    // Columns: rock, shadow, dirt..., coal, highlight; what survives tells the cut.
    const struct {
        int width;
        int first;
        int last;
    } cases[] = {
        {212, MT_Rock, MT_RockHilight}, {213, MT_Rock, MT_RockHilight}, {214, MT_Rock, MT_Coal},
        {215, MT_RockShadow, MT_Coal},  {216, MT_RockShadow, MT_Dirt},
    };
    // The limit is 213 columns. Half of the surplus, rounded down, goes on the left and the rest
    // on the right: 214 loses only the highlight, 215 loses one column on each side, and 216 loses
    // the rock on the left but coal and highlight on the right, which leaves dirt at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string row = "rs" + std::string(static_cast<size_t>(c.width - 4), '#') + "ch";
        const std::string name = "wide" + std::to_string(c.width);
        writeLevel(name, "map\n" + row + "\n" + row + "\n");
        std::unique_ptr<World> world = load(name);
        const int width = c.width < 213 ? c.width : 213;
        ASSERT_EQ(LevelLoadingAccess::grid(*world).getNumDivWidth(), width);
        EXPECT_EQ(LevelLoadingAccess::grid(*world).getNumDivHeight(), 2);
        EXPECT_EQ(LevelLoadingAccess::material(*world, 0, 1), c.first);
        EXPECT_EQ(LevelLoadingAccess::material(*world, width - 1, 1), c.last);
        // Expected to be 1 in every round, so this counts on load starting the count afresh.
        EXPECT_EQ(completions(), 1);
    }
}

TEST_F(LevelLoadingTest, TallImagesKeepTheirFirst512Rows) {
    // A column of rock with one dirt row: 512 rows are read whole, a taller image is cut.
    const struct {
        int rows;
        int kept;
    } cases[] = {{512, 512}, {513, 512}, {2000, 512}};
    // The palette is indexed by material, so these are the colours that the grid builder turns
    // back into rock and dirt.
    const Color rock = LevelEditorPalette[MT_Rock];
    const Color dirt = LevelEditorPalette[MT_Dirt];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        log.clear();
        // The pixels go straight to the grid builder because an image file of more than 512 rows
        // is refused before it gets there, as the next test shows.
        World world(0.8f, 213);
        std::vector<Color> pixels(static_cast<size_t>(c.rows), rock);
        // With one column and a stride of 1, pixel 511 is row 511, the last one kept. Finding the
        // dirt there shows that the surplus is cut from the end and not from both sides as with
        // the width.
        pixels[511] = dirt;
        LevelLoadingAccess::buildFromPixels(world, 1, c.rows, 1, pixels);
        EXPECT_EQ(LevelLoadingAccess::grid(world).getNumDivHeight(), c.kept);
        EXPECT_EQ(LevelLoadingAccess::material(world, 0, 511), MT_Dirt);
        // Compares two truths, so the message must appear for a taller image and must not appear
        // at exactly 512 rows.
        EXPECT_EQ(c.rows > 512, log.contains("rows tall; only its first 512 are read"));
    }
}

TEST_F(LevelLoadingTest, ImagesOver512PixelsASideAreRefusedFromTheirHeader) {
    // Rock everywhere, so a read image shows in its grid; a JPEG header alone states its size.
    const std::string jpeg600x10("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x0B\x08\x00\x0A\x02\x58\x01"
                                 "\x01\x11\x00\xFF\xD9",
                                 23);
    const struct {
        const char* name;
        unsigned int width;  // 0: the JPEG above
        unsigned int height;
        bool refused;
    } cases[] = {
        {"tall", 1, 4096, true},   {"wide", 4096, 1, true},    {"one row over", 2, 513, true},
        {"one column over", 513, 2, true}, {"jpeg", 0, 0, true}, {"tallest kept", 2, 512, false},
        {"widest kept", 512, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (c.width == 0) {
            // A JPEG under a .png name, so its size has to be found from the content and not from
            // the extension. The string was built with an explicit length because the bytes
            // contain zeros, at which a plain C string would end.
            dir.write("Levels/big.png", jpeg600x10);
        } else {
            ContentTools::RgbaImage image(c.width, c.height);
            const Color rock = LevelEditorPalette[MT_Rock];
            for (unsigned int y = 0; y < c.height; ++y) {
                for (unsigned int x = 0; x < c.width; ++x) {
                    image.set(x, y, rock.r, rock.g, rock.b, 255);
                }
            }
            std::vector<unsigned char> png;
            ASSERT_TRUE(ContentTools::encodePng(image, png));
            dir.write("Levels/big.png", std::string(png.begin(), png.end()));
        }
        dir.write("Levels/big.xml", "<Objects/>");
        // Every round writes a different picture under the same name; without this the texture
        // manager could answer with the one from the round before.
        Vorlane::TextureManager::getManager()->clearTexture("/Levels/big.png");
        std::unique_ptr<World> world = load("big");
        EXPECT_EQ(completions(), 1);
        EXPECT_EQ(log.contains("more than 512 a side; the level has no ground"), c.refused);
        // A refused image counts as a damaged level file even though the load completes.
        EXPECT_EQ(world->levelFilesIntact(), !c.refused);
        const Cascadoria::Grid& grid = LevelLoadingAccess::grid(*world);
        if (c.refused) {
            // Never handed to the decoder: no image error, one empty cell.
            EXPECT_FALSE(log.contains("error loading image"));
            EXPECT_EQ(grid.getNumDivWidth(), 1);
            EXPECT_EQ(grid.getNumDivHeight(), 1);
            EXPECT_EQ(LevelLoadingAccess::material(*world, 0, 0), MT_Empty);
        } else {
            // Two limits follow each other: 512 a side decides whether the image is read at all,
            // then the grid keeps at most 213 columns. The image 512 wide is therefore accepted
            // and still cut to 213.
            EXPECT_EQ(grid.getNumDivWidth(), static_cast<int>(std::min(c.width, 213u)));
            EXPECT_EQ(grid.getNumDivHeight(), static_cast<int>(c.height));
            EXPECT_EQ(LevelLoadingAccess::material(*world, 0, static_cast<int>(c.height) - 1), MT_Rock);
        }
    }
}

TEST_F(LevelLoadingTest, SpawnBlockGivesAParticleOnEveryThirdCellAndLeavesTheCellsEmpty) {
    writeLevel("spawn", "map\nwww.\nwww.\nwww#\n");
    std::unique_ptr<World> world = load("spawn");
    Vorlane::FluidParticleSet* water = world->getFluids()->getParticlesForFluid(FT_Rodur);
    // The highest live index is 2, so there are three particles for the nine w cells.
    ASSERT_EQ(water->getHighestLiveIndex(), 2);
    const Cascadoria::Grid& grid = LevelLoadingAccess::grid(*world);
    for (int i = 0; i < 3; ++i) {
        // The particles lie on the diagonal (0,0), (1,1), (2,2), one in each row and column of the
        // block, and are numbered from the top row down.
        const Vector2 expected = grid.getCellPos(Cascadoria::GridCell(i, i));
        EXPECT_FLOAT_EQ(water->getParticle(i).position.x, expected.x);
        EXPECT_FLOAT_EQ(water->getParticle(i).position.y, expected.y);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(LevelLoadingAccess::material(*world, x, i), MT_Empty);
        }
    }
    EXPECT_EQ(LevelLoadingAccess::material(*world, 3, 2), MT_Dirt);
    // (-1, -1) is what the room position reads when the map has no @ cell.
    EXPECT_EQ(world->getRoomPosition(), Vector2(-1.0f, -1.0f));
}

// Lists the materials row by row, so two lists taken from the same world are equal only if no cell
// has changed.
std::vector<int> materials(const World& world) {
    std::vector<int> cells;
    const Cascadoria::Grid& grid = LevelLoadingAccess::grid(world);
    for (int y = 0; y < grid.getNumDivHeight(); ++y) {
        for (int x = 0; x < grid.getNumDivWidth(); ++x) {
            cells.push_back(LevelLoadingAccess::material(world, x, y));
        }
    }
    return cells;
}

TEST_F(LevelLoadingTest, ObjectsOfAnotherMetafileGoIntoTheLoadedGroundAndComeOutWithTheirCuts) {
    writeGoalObjects();
    writeObject("star", {"StarType=normal"});
    writeObject("crate", {});
    // Wide ground, so that a star at its far end cuts cells the first star leaves.
    const std::string objects = "object S - star star\nobject C - - crate\nmap\n";
    writeLevel("sample", objects + "C.............................\n" + std::string(30, '#') + "\n" +
                             "S" + std::string(29, '#') + "\n" + std::string(30, '#') + "\n");
    writeLevel("moved", objects + "C.............................\n" + std::string(30, '#') + "\n" +
                            std::string(29, '#') + "S\n" + std::string(30, '#') + "\n");
    std::unique_ptr<World> world = load("sample");
    const std::string loaded = dump(*world);
    // Taken after the first star has cut its cells, so those cuts are part of the ground that the
    // later clears must bring back.
    const std::vector<int> ground = materials(*world);

    world->clearLevelObjects();
    EXPECT_TRUE(LevelLoadingAccess::objects(*world).empty());
    EXPECT_TRUE(LevelLoadingAccess::ducks(*world).empty());

    // The callback is empty: the files are read at once here, so the test looks at the world
    // directly after the call.
    world->loadLevelObjects("/Levels/moved.xml", Vorlane::CallbackPtr());
    EXPECT_NE(materials(*world), ground);
    EXPECT_EQ(LevelLoadingAccess::ducks(*world).size(), 1u);
    // The effect pictures the level fetched stay for its later objects.
    EXPECT_EQ(LevelLoadingAccess::effectTextures(*world), 60u);

    // Whatever the later objects cut, the ground is back as the first clear found it.
    world->loadLevelObjects("/Levels/sample.xml", Vorlane::CallbackPtr());
    EXPECT_EQ(materials(*world), ground);
    EXPECT_EQ(dump(*world), loaded);
    world->clearLevelObjects();
    EXPECT_EQ(materials(*world), ground);
    EXPECT_TRUE(LevelLoadingAccess::objects(*world).empty());
}

TEST_F(LevelLoadingTest, LastLocationOfAnObjectWins) {
    // A location is either a cell, "3,4", or a world point, "at:1.5,2.5", and a semicolon
    // separates several. Both orders are tried, so neither form can win merely by its kind: a ends
    // at the point and b at the cell.
    writeLevel("places", "object 3,4;at:1.5,2.5 a - -\nobject at:1.5,2.5;3,4 b - -\nmap\n......\n......\n......\n"
                         "......\n......\n");
    std::unique_ptr<World> world = load("places");
    const auto& objects = LevelLoadingAccess::objects(*world);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->getWorldPosition(), Vector2(1.5f, 2.5f));
    EXPECT_EQ(objects[1]->getWorldPosition(), LevelLoadingAccess::grid(*world).getCellPos(Cascadoria::GridCell(3, 4)));
}

TEST_F(LevelLoadingTest, UnnamedObjectsAreNamedByTheCountOfObjectsThatStayed) {
    const struct {
        const char* secondPlatinumType;
        // An unnamed object takes the number of objects already kept. With the second one left
        // out, the third becomes "1" and not "2", so the numbers have no gap.
        std::vector<std::string> names;
    } cases[] = {
        {"normal", {"0", "1", "2"}},
        {"platinum", {"0", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondPlatinumType);
        writeObject("crate", {});
        writeLevel("unnamed", std::string("object 0,0 - - crate\nobject 1,0 - - crate PlatinumType=") +
                                  c.secondPlatinumType + "\nobject 2,0 - - crate\nmap\n...\n");
        std::unique_ptr<World> world = load("unnamed");
        std::vector<std::string> names;
        for (const InteractiveObject* object : LevelLoadingAccess::objects(*world)) {
            names.push_back(object->getName());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(completions(), 1);
        EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 0);
    }
}

TEST_F(LevelLoadingTest, SpoutConnectionsStopAtTheFirstMissingNumber) {
    // Connections are read from 0 upwards until a number is missing. ConnectedSpout2 does not
    // exist, so c under number 3 is not connected, although a spout of that name is in the level.
    writeLevel("gaps", "object 0,0 source spout - ConnectedSpout0=a ConnectedSpout1=b ConnectedSpout3=c "
                       "ConnectedSpoutProbability1=0.25\n"
                       "object 1,0 a spout -\nobject 2,0 b spout -\nobject 3,0 c spout -\nmap\n....\n");
    std::unique_ptr<World> world = load("gaps");
    // A connection without a probability of its own gets 1, as a does; b has the 0.25 given under
    // its number.
    EXPECT_NE(dump(*world).find("object source type=1 at (-1.20, 0.00) file= -> a@1.00 -> b@0.25\n"),
              std::string::npos)
        << dump(*world);
}

TEST_F(LevelLoadingTest, BonusAndMysteryLevelFlags) {
    // Only the value 1 turns a flag on, so BonusLevel 2 does nothing. A mystery level is also a
    // bonus level, and in the third row MysteryLevel 0 wins over the BonusLevel 1 written after
    // it.
    const struct {
        const char* properties;
        bool bonus;
        bool mystery;
    } cases[] = {
        {"level BonusLevel 1\n", true, false},
        {"level BonusLevel 2\n", false, false},
        {"level MysteryLevel 0\nlevel BonusLevel 1\n", false, false},
        {"level MysteryLevel 1\n", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        writeLevel("flags", std::string(c.properties) + "map\n.@.\n");
        std::unique_ptr<World> world = load("flags");
        EXPECT_EQ(LevelLoadingAccess::bonus(*world), c.bonus);
        EXPECT_EQ(LevelLoadingAccess::mystery(*world), c.mystery);
        // A bonus level has no room and no character spout, whatever the image shows.
        const bool roomed = !c.bonus;
        EXPECT_EQ(world->getRoomPosition() != Vector2(-1.0f, -1.0f), roomed);
        // The one object is the character spout that comes with the room; the map itself places
        // none.
        EXPECT_EQ(LevelLoadingAccess::objects(*world).size(), roomed ? 1u : 0u);
        EXPECT_EQ(completions(), 1);
    }
}

TEST_F(LevelLoadingTest, BrokenMetafileRootStillCompletesWithTheRoomOfTheImage) {
    writeLevel("broken", "map\n.@.\n");
    // Replaces the metafile that writeLevel made with well-formed XML whose root is Level instead
    // of Objects. The image stays good, so ground and room can still be read from it.
    dir.write("Levels/broken.xml", "<Level><Object name=\"x\"/></Level>");
    std::unique_ptr<World> world = load("broken");
    EXPECT_EQ(completions(), 1);
    EXPECT_GE(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("broken.xml"));
    EXPECT_FALSE(world->levelFilesIntact());
    // The object x under the wrong root is not loaded. The @ in the middle of three cells puts the
    // room at (0, 0), and the spout follows from it at (-4, 8).
    EXPECT_EQ(dump(*world),
              "grid 3x1\nroom (0.00, 0.00)\nfluid\n"
              "object TOBBLE_SPOUT type=1 at (-4.00, 8.00) file=/Objects/tobble_shower_head.hs\n"
              "goal  preset=ducks feeders ducks=0\nbonus=0 mystery=0 pending=0\n");
}

TEST_F(LevelLoadingTest, MissingOrBrokenFilesAreLoggedAndTheLoadStillCompletes) {
    std::vector<unsigned char> png;
    {
        ContentTools::RgbaImage image(4, 4);
        // Encoded only to be cut in half below, which gives a file that starts as a real PNG and
        // ends too early.
        ASSERT_TRUE(ContentTools::encodePng(image, png));
    }
    const std::string truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const struct {
        const char* name;
        const char* image;  // null: no file
        const char* metafile;
    } cases[] = {
        {"no metafile", "good", nullptr},
        {"garbage metafile", "good", "\x01\x02 not xml <<"},
        {"empty metafile", "good", ""},
        {"no image", nullptr, "<Objects/>"},
        {"garbage image", "garbage", "<Objects/>"},
        {"truncated image", "truncated", "<Objects/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each round, because three rounds share the name "good" and would
        // otherwise find the metafile an earlier one wrote.
        TestSupport::TempDir level;
        Vorlane::FileManager::getInstancePtr()->addBasePath(level.path(), 0);
        const std::string stem = std::string("Levels/") + (c.image ? c.image : "none");
        if (c.image && std::string(c.image) == "good") {
            LevelGen::Level generated;
            std::string error;
            ASSERT_TRUE(LevelGen::buildLevel("map\n#@#\n", generated, error));
            std::vector<unsigned char> bytes;
            ASSERT_TRUE(ContentTools::encodePng(generated.image, bytes));
            level.write(stem + ".png", std::string(bytes.begin(), bytes.end()));
        } else if (c.image && std::string(c.image) == "garbage") {
            level.write(stem + ".png", "this is no picture at all");
        } else if (c.image) {
            level.write(stem + ".png", truncated);
        }
        if (c.metafile) {
            level.write(stem + ".xml", c.metafile);
        }
        // The log keeps the errors of earlier rounds, so this round has to add at least one to the
        // number noted here.
        const int errorsBefore = log.errorCount();
        std::unique_ptr<World> world = loadFile("/" + stem + ".png");
        EXPECT_EQ(completions(), 1);
        EXPECT_GT(log.errorCount(), errorsBefore);
        EXPECT_FALSE(world->levelFilesIntact());
        EXPECT_EQ(LevelLoadingAccess::pendingLoads(*world), 0);
        // Even without a usable image there is a grid of at least one column.
        EXPECT_GE(LevelLoadingAccess::grid(*world).getNumDivWidth(), 1);
        // Dropping the file manager also drops the path to this round's folder, which goes away at
        // the end of the round. The new manager then needs its platform tags and the test's own
        // folder again.
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
    }
}

TEST_F(LevelLoadingTest, MissingPixelsCountAsEmpty) {
    World world(0.8f, 213);
    // Rock: the ground's clean-up at load would widen the passage beside the dirt cell.
    const Color rock = LevelEditorPalette[MT_Rock];
    // Four columns in rows of stride 4, three rows; only five pixels arrive.
    const std::vector<Color> pixels(5, rock);
    // With a stride of 4, a cell's pixel is y * 4 + x. The five pixels 0 to 4 fill row 0 and the
    // cell (0, 1); (1, 1) would be pixel 5, the first one missing, and (3, 2) pixel 11, the last.
    LevelLoadingAccess::buildFromPixels(world, 4, 3, 4, pixels);
    EXPECT_TRUE(log.contains("delivered 5 of its 12 pixels"));
    EXPECT_EQ(LevelLoadingAccess::material(world, 3, 0), MT_Rock);
    EXPECT_EQ(LevelLoadingAccess::material(world, 0, 1), MT_Rock);
    EXPECT_EQ(LevelLoadingAccess::material(world, 1, 1), MT_Empty);
    EXPECT_EQ(LevelLoadingAccess::material(world, 3, 2), MT_Empty);
}

TEST_F(LevelLoadingTest, TheRoomGetsItsLevelsCharacterFromTheCharacterManager) {
    struct Case {
        const char* name;
        const char* header;
        int actor;  // -1: no character
        Vector2 offset;
    };
    const Case cases[] = {
        {"tobble", "object D drain spout basic_drain ConnectedSpout0=TOBBLE_SPOUT\n", 0, TOBBLE_OFFSET},
        {"bartle", "object D pipe spout broken_pipe_bartle ConnectedSpout0=TOBBLE_SPOUT Goal=0 GoalPreset=Bartle\n", 1,
         BARTLE_OFFSET},
        {"bonus", "object D drain spout basic_drain\nlevel BonusLevel 1\n", -1, Vector2()},
    };
    writeGoalObjects();
    writeObject("broken_pipe_bartle", {"SpoutType=drain"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(c.name, std::string(c.header) + "map\n.@@.\n..D.\n");
        std::unique_ptr<World> world = load(c.name);
        Vorlane::CharacterManager* characters = Vorlane::CharacterManager::getInstancePtr();
        // The bonus level has no room, so there is no character to place either.
        if (c.actor < 0) {
            EXPECT_EQ(world->getTobble(), nullptr);
            continue;
        }
        Vorlane::SkeletonActor* actor = world->getTobble();
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor, characters->getSkeletonActorWithID(c.actor));
        // The two characters have the IDs 0 and 1, so 1 - c.actor is the other one, which this
        // level must not have loaded.
        EXPECT_EQ(characters->getSkeletonActorWithID(1 - c.actor), nullptr);
        // Each character stands at its own offset from the room, so the right actor at the other
        // one's offset would fail here.
        const Vector2 expected = world->getRoomPosition() + c.offset;
        EXPECT_NEAR(actor->getPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(actor->getPosition().y, expected.y, 1e-4f);
        EXPECT_FALSE(actor->getCurrentAnimationName().empty());
        // The character manager is shared between rounds. If it kept its actors, the first round's
        // character 0 would still be found in the second round, where only character 1 may exist.
        Vorlane::CharacterManager::destroyInstance();
    }
}

}  // namespace

}  // namespace LoadingTest
