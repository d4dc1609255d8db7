/*
 * Drives a complete world through 250 frames of random digging on a generated level and then
 * checks that its ground data still agrees with itself. The map text from soakMap() becomes a
 * level image and metafile in a temporary directory, which the world loads through the file
 * manager like any other level. Every frame queues taps, processes them, refills some ground, adds
 * fluid and rebuilds polygons. Nothing is compared with an expected picture; the final loops only
 * test ranges and cross references. One generator feeds the map and then the taps, so a change to
 * the map's size or draws also changes every tap after it.
 */
#include "../Support/GroundTestAccess.h"

#include "Fluids.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/PlatformManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::GridCell;
using Cascadoria::GroundTestAccess;
using Cascadoria::World;
using Vorlane::Vector2;

namespace {

// One tile of the level: dirt with rock seams, algae and coal pockets, passages, a block of
// the room marker, and pools of the five fluids.
const char* const kTile[] = {
    "################",
    "###wwww####rrr##",
    "##..aa..###rhr##",
    "##..aa..####r###",
    "###....####lll##",
    "#####.#####.c.##",
    "#####.####..cc.#",
    "rrrrr.rrrr.....#",
    "#####.######.###",
    "##mmmmmmmm##.sss",
    "##.######.##.s##",
    "##.#@@@@#.#####.",
    "##.#@@@@#....#..",
    "##.######.##x#v#",
    "##........##xxv#",
    "################",
};
// Both the number of rows in kTile and the length of each row; the modulo indexing in soakMap()
// depends on the two being equal.
const int kTileSize = 16;

// Several vis blocks, the last ones partial, under a few rows of sky, with one drain.
std::string soakMap(int width, int height, std::mt19937& random) {
    // The object line binds the letter D to basic_drain, whose definition the test writes as
    // Objects/basic_drain.hs.
    std::string map = "object D drain spout basic_drain\nmap\n";
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(width), '.');
        // The y test keeps the first four rows empty and draws no random numbers for them.
        for (int x = 0; y >= 4 && x < width; ++x) {
            // Each row of a tile is shifted a little, so that no two blocks look alike.
            const int shift = static_cast<int>(random() % 3);
            // The shift is drawn for each cell and picks a source row up to two lower, while every
            // 16 map rows move the columns by one. With x = 15, y = 20 and shift 2 the cell comes
            // from row 22 % 16 = 6, column 16 % 16 = 0.
            row[static_cast<size_t>(x)] = kTile[(y + shift) % kTileSize][(x + y / kTileSize) % kTileSize];
        }
        // Row 2 lies in the sky, so the drain's letter replaces an empty cell and no ground.
        if (y == 2) {
            row[static_cast<size_t>(width / 2)] = 'D';
        }
        map += row + "\n";
    }
    return map;
}

// Drops the singletons and the cached textures, so that no setting passes from one test to
// another. It relies on getInstancePtr() handing out a new instance after the delete, as the test
// uses it straight afterwards.
void freshManagers() {
    delete Vorlane::FileManager::getInstancePtr();
    delete Vorlane::PlatformManager::getInstancePtr();
    Vorlane::TextureManager::getManager()->clearCache();
}

// Loads a level made by the level generator, then taps at random places of it (and a little
// beside it), with a stroke and some refills and fluid in every frame, each frame rebuilding
// the flagged blocks as the world's post-update does.
TEST(DiggingSoakTest, TenThousandRandomTapsIntoAGeneratedLevelKeepTheGroundConsistent) {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    ASSERT_TRUE(context.valid()) << context.error();
    TestSupport::TempDir dir;
    VorlaneTest::LogCapture log;
    freshManagers();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 1);

    // Two sources need a seed: this generator for the map and the taps, and std::rand for code
    // that draws from the C library.
    std::mt19937 random(20);
    std::srand(20);
    const int width = 100;
    const int height = 70;
    LevelGen::Level level;
    std::string error;
    ASSERT_TRUE(LevelGen::buildLevel(soakMap(width, height, random), level, error)) << error;
    std::vector<unsigned char> png;
    ASSERT_TRUE(ContentTools::encodePng(level.image, png));
    dir.write("Levels/soak.png", std::string(png.begin(), png.end()));
    dir.write("Levels/soak.xml", level.metafile);
    dir.write("Objects/basic_drain.hs",
              "<InteractiveObject>\n  <DefaultProperties>\n    <Property name=\"SpoutType\" value=\"drain\"/>\n"
              "  </DefaultProperties>\n</InteractiveObject>\n");

    {
        // The surrounding block ends the world's life before freshManagers() deletes the managers
        // it was loaded with.
        std::unique_ptr<World> world(new World(0.8f, 213));
        world->loadLevel("/Levels/soak.png", Vorlane::CallbackPtr());
        // The loops at the end index cells by width and height, so a grid of another size has to
        // stop the test here.
        ASSERT_EQ(GroundTestAccess::grid(*world).getNumDivWidth(), width);
        ASSERT_EQ(GroundTestAccess::grid(*world).getNumDivHeight(), height);
        GroundTestAccess::giveDebris(*world, 200);
        Cascadoria::Fluids& fluids = *world->getFluids();

        const Vector2 origin = GroundTestAccess::cellCentre(*world, 0, 0);
        const Vector2 span = GroundTestAccess::cellCentre(*world, width - 1, height - 1) - origin;
        // The range runs 5% past both ends: about 5 cells beyond the 99 cell steps across and 3.5
        // beyond the 69 down. This is how some taps and drops land outside the grid.
        std::uniform_real_distribution<float> unit(-0.05f, 1.05f);
        auto anywhere = [&]() { return origin + Vector2(span.x * unit(random), span.y * unit(random)); };

        const int taps = 10000;
        const int tapsPerFrame = 40;
        for (int tap = 0; tap < taps; tap += tapsPerFrame) {
            GroundTestAccess::clearRedrawFlags(*world);
            for (int finger = 0; finger < tapsPerFrame; ++finger) {
                const Vector2 at = anywhere();
                world->handleTouchDown(finger, at);
                if (finger == 0) {
                    world->handleTouchMoved(finger, at + Vector2(3.0f, -2.0f), at);
                }
                // Each finger is up again before the next goes down, so a tap that digs dirt
                // counts as a stroke of its own and no finger stays owned into the next frame.
                world->handleTouchUp(finger, at);
            }
            GroundTestAccess::processTouches(*world);

            // Dug ground grows back, so that the taps keep meeting ground.
            for (int refill = 0; refill < 8; ++refill) {
                // Border cells can be drawn too, so part of the 3x3 patch may hang over the edge
                // of the grid.
                const int x = static_cast<int>(random() % width);
                const int y = static_cast<int>(random() % height);
                GroundTestAccess::plopOntoGrid3x3(*world, (refill % 2) ? MT_Dirt : MT_Rock, x, y);
            }
            for (int drop = 0; drop < 4; ++drop) {
                const Vector2 at = anywhere();
                fluids.addParticle(static_cast<int>(random() % FT_Size), 1.0f, at, at + Vector2(0.0f, 0.3f),
                                   1000.0f, (random() % 4 == 0) ? 1.0f : 0.0f);
            }
            GroundTestAccess::resolveParticleCollisions(*world);
            world->createPolygonsForGrid();
        }

        // Without this floor of 500 strokes the checks below would also pass on a level that the
        // taps had hardly touched.
        EXPECT_GT(GroundTestAccess::dugStrokes(*world), taps / 20) << "the taps met ground";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const World::MaterialInfo& info = GroundTestAccess::info(*world, x, y);
                ASSERT_LE(info.material, MT_Solid) << x << "," << y;
                ASSERT_LT(info.edgeSmoothing, 16) << x << "," << y;
                ASSERT_LT(info.edgeOutline, 16) << x << "," << y;
                ASSERT_LT(info.edgeCollision, 16) << x << "," << y;
                ASSERT_LE(info.collisionStatus, World::CS_Interior) << x << "," << y;
                // The index is either -1 or one of the 7000 values from 0 to 6999, one per cell of
                // the grid.
                ASSERT_TRUE(info.closestEdgeIndex >= -1 && info.closestEdgeIndex < width * height) << x << "," << y;
            }
        }
        // A dot left behind after its cell was dug or refilled fails here. The check runs one way
        // only: an algae cell without a dot is not reported.
        for (const auto& dot : GroundTestAccess::algaeDots(*world)) {
            EXPECT_EQ(GroundTestAccess::material(*world, dot.first.xDiv, dot.first.yDiv), MT_Algae);
        }
        for (const auto& dot : GroundTestAccess::coalDots(*world)) {
            EXPECT_EQ(GroundTestAccess::material(*world, dot.first.xDiv, dot.first.yDiv), MT_Coal);
        }
        // OpenGL keeps an error flag until it is read, so one query here can still report an error
        // raised in an early frame.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    freshManagers();
}

}  // namespace
