/*
 * Checks how words and attributes in a level's metafile become world state: duck flags and files,
 * teleport links, starting velocity of fluids, and the path of the metafile itself. Most tests
 * write a small text level through the fixture, load it into a World and read the outcome through
 * LevelLoadingAccess. Where a test needs requirements or editor mode, it passes load a callback,
 * because these settings decide what the loader builds.
 */
#include "LevelFixture.h"

#include "ContentTools/PngFile.h"
#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/StarSeed.h"
#include "LevelGen/LevelMap.h"

#include "Graphics/Particles/FluidParticleSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::LevelLoadingAccess;
using Cascadoria::StarSeed;
using Cascadoria::World;
using Vorlane::Vector2;

namespace LoadingTest {

namespace {

class LevelMetafileCasesTest : public LevelFixture {};

TEST_F(LevelMetafileCasesTest, RequirementWordsSetTheDuckFlagsExactly) {
    // Words match by exact case and are split at spaces, a double space included. A comma does not
    // split, so "bartleducks,tobbleducks" is one unknown word and sets no flag.
    const struct {
        const char* words;
        bool bartle;
        bool tobble;
        bool halloween;
    } cases[] = {
        {"bartleducks halloweenducks", true, false, true},
        {"BARTLEDUCKS HalloweenDucks", false, false, false},
        {"tobbleducks  bartleducks", true, true, false},
        {"bartleducks,tobbleducks", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        World world(0.8f, 213);
        std::string words = c.words;
        world.setLevelRequirements(words);
        EXPECT_EQ(LevelLoadingAccess::requiresDucks(world, "bartle"), c.bartle);
        EXPECT_EQ(LevelLoadingAccess::requiresDucks(world, "tobble"), c.tobble);
        EXPECT_EQ(LevelLoadingAccess::requiresDucks(world, "halloween"), c.halloween);
    }
}

TEST_F(LevelMetafileCasesTest, RequiredDucksSwapTheirFiles) {
    writeLevel("swap", "object 0,0 a star star\nobject 1,0 b star star_poison\nmap\n..\n");
    // Without words each duck keeps its own file. The bartle word turns the plain star into the
    // poison one; the other two words together replace both files, the poison one too.
    const struct {
        const char* words;
        const char* first;
        const char* second;
    } cases[] = {
        {"", "/Objects/star.hs", "/Objects/star_poison.hs"},
        {"bartleducks", "/Objects/star_poison.hs", "/Objects/star_poison.hs"},
        {"tobbleducks halloweenducks", "/Objects/star_halloween.hs", "/Objects/star_halloween.hs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        std::unique_ptr<World> world = load("swap", [&c](World& w) {
            std::string words = c.words;
            w.setLevelRequirements(words);
        });
        const auto& ducks = LevelLoadingAccess::ducks(*world);
        ASSERT_EQ(ducks.size(), 2u);
        EXPECT_EQ(ducks[0]->getFilename(), c.first);
        EXPECT_EQ(ducks[1]->getFilename(), c.second);
    }
}

TEST_F(LevelMetafileCasesTest, TeleportEntriesJoinTheirDuckOrPlaceTheBabies) {
    writeObject("star", {});
    // t1 and t2 share TeleportID 7, so t2 adds cell (1,0) to t1's duck instead of making its own.
    // ID 8 stands alone: three entries give two ducks.
    writeLevel("teleport", "object 0,0 t1 star star StarType=teleport TeleportID=7\n"
                           "object 1,0 t2 star star StarType=teleport TeleportID=7 TeleportWaitTime=2\n"
                           "object 2,0 other star star StarType=teleport TeleportID=8\n"
                           "map\n...\n");
    std::unique_ptr<World> world = load("teleport");
    ASSERT_EQ(LevelLoadingAccess::ducks(*world).size(), 2u);
    ASSERT_EQ(LevelLoadingAccess::ducks(*world)[0]->getTeleports().size(), 1u);
    EXPECT_EQ(LevelLoadingAccess::ducks(*world)[0]->getTeleports()[0].position,
              LevelLoadingAccess::grid(*world).getCellPos(Cascadoria::GridCell(1, 0)));
    EXPECT_EQ(LevelLoadingAccess::platinumDucks(*world).size(), 2u);

    // Beside a baby duck, the teleport entry makes no duck; its cell (2,0) becomes the babies'
    // position.
    writeLevel("babies", "object 0,0 baby star star StarType=baby\n"
                         "object 2,0 t star star StarType=teleport TeleportID=1\nmap\n...\n");
    // The new world is fully loaded before the assignment deletes the old one, so both exist for a
    // while.
    world = load("babies");
    EXPECT_EQ(LevelLoadingAccess::ducks(*world).size(), 1u);
    EXPECT_EQ(LevelLoadingAccess::babiesPosition(*world),
              LevelLoadingAccess::grid(*world).getCellPos(Cascadoria::GridCell(2, 0)));

    // The editor keeps every entry as a duck of its own, and no platinum list.
    world = load("teleport", [](World& w) { w.setEditorMode(true); });
    EXPECT_EQ(LevelLoadingAccess::ducks(*world).size(), 3u);
    EXPECT_TRUE(LevelLoadingAccess::platinumDucks(*world).empty());
}

TEST_F(LevelMetafileCasesTest, RegionGivesItsFluidAStartingVelocity) {
    // The steam region covers columns 0 to 2 of six. The water region spans the whole map, yet
    // must leave the steam alone.
    writeLevel("updraft", "region 0,0 2,2 FluidType=steam InitialVelocity=\"0 10\"\n"
                          "region 0,0 5,2 FluidType=water InitialVelocity=\"5 0\"\n"
                          "map\nvvvvvv\nvvvvvv\nvvvvvv\n");
    std::unique_ptr<World> world = load("updraft");
    Vorlane::FluidParticleSet* steam = world->getFluids()->getParticlesForFluid(FT_Steam);
    // The highest index is inclusive, so 5 means six particles.
    ASSERT_EQ(steam->getHighestLiveIndex(), 5);
    for (int i = 0; i <= steam->getHighestLiveIndex(); ++i) {
        const Vorlane::FluidParticle& particle = steam->getParticle(i);
        const bool inside = LevelLoadingAccess::grid(*world).getCellForPos(particle.position).xDiv <= 2;
        SCOPED_TRACE(i);
        // Velocity is held as the distance between the old and new positions over one physics
        // step, so 10 appears as a y difference of 10 * PhysicsUpdateRate.
        EXPECT_FLOAT_EQ((particle.position.y - particle.oldPosition.y) / PhysicsUpdateRate, inside ? 10.0f : 0.0f);
        // A nonzero x difference would mean the water region's "5 0" had reached the steam.
        EXPECT_FLOAT_EQ(particle.position.x - particle.oldPosition.x, 0.0f);
    }
}

TEST_F(LevelMetafileCasesTest, AnImageNameWithoutADotReadsTheMetafileBesideIt) {
    LevelGen::Level level;
    std::string error;
    ASSERT_TRUE(LevelGen::buildLevel("object 0,0 only - -\nmap\n..\n", level, error)) << error;
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(level.image, png));
    // Building the string from iterators keeps the PNG's zero bytes, which a C string would cut
    // off.
    dir.write("Levels/nodot", std::string(png.begin(), png.end()));
    dir.write("Levels/nodot.xml", level.metafile);
    std::unique_ptr<World> world = loadFile("/Levels/nodot");
    EXPECT_EQ(completions(), 1);
    ASSERT_EQ(LevelLoadingAccess::objects(*world).size(), 1u);
    // The name stands only in the metafile, so finding it proves that nodot.xml was read.
    EXPECT_EQ(LevelLoadingAccess::objects(*world)[0]->getName(), "only");
}

}  // namespace

}  // namespace LoadingTest
