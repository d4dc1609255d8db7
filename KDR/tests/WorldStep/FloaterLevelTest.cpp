#include "../Support/WorldStepTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/Floater.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/Callback.h"
#include "Utilities/PlatformManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace CascadoriaConstants;
using Cascadoria::Floater;
using Cascadoria::InteractiveObject;
using Cascadoria::World;
using namespace Vorlane;

namespace {

// A plank of eight points, six units by two, braced corner to corner.
const char* const kPlankFile =
    "<?xml version=\"1.0\"?>\n<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
    "      <Point pos=\"-3 0.5\"/><Point pos=\"-2.5 1\"/><Point pos=\"2.5 1\"/><Point pos=\"3 0.5\"/>\n"
    "      <Point pos=\"3 -0.5\"/><Point pos=\"2.5 -1\"/><Point pos=\"-2.5 -1\"/><Point pos=\"-3 -0.5\"/>\n"
    "    </Shape>\n  </Shapes>\n  <DefaultProperties>\n"
    "    <Property name=\"InternalSpring0\" value=\"0 4 400 1\"/>\n"
    "    <Property name=\"InternalSpring1\" value=\"3 7 400 1\"/>\n"
    "  </DefaultProperties>\n</InteractiveObject>\n";

// A balloon of a square ring, one unit across before its fill scale.
const char* const kBalloonFile =
    "<?xml version=\"1.0\"?>\n<InteractiveObject>\n  <Shapes>\n    <Shape>\n"
    "      <Point pos=\"-0.5 -0.5\"/><Point pos=\"-0.5 0.5\"/><Point pos=\"0.5 0.5\"/><Point pos=\"0.5 -0.5\"/>\n"
    "    </Shape>\n  </Shapes>\n  <DefaultProperties>\n"
    "    <Property name=\"InitialParticles\" value=\"rodur 5\"/>\n"
    "  </DefaultProperties>\n</InteractiveObject>\n";

// Corner 3 to corner 7 of the plank.
const float kBrace = 6.0828f;
const float kCell = 0.8f;
// The rock under the pool: 20 rows below the top of a level 22 rows high, centred on 0.
const float kPoolFloor = 8.8f - 20.0f * kCell;

// With the floater defaults the plank sinks: its points weigh 20 each, many times the water
// it displaces, and it gets no lift until two particles are inside it in one step, which a
// pool of one particle in two square units seldom gives. Lighter and lifted by every
// contact, it floats.
const char* const kFloating = "GravityScale=0.5 BuoyancyFactorMin=0 BuoyancyScalar=200";

// A rock box with a pool of water eight rows deep; the plank is dropped just under its
// surface, or high above it.
std::string poolMap(bool dropFromHigh) {
    const int width = 40;
    std::string map = std::string("object P plank floater plank ") + kFloating + "\nmap\n";
    const auto row = [&](const std::string& inside) {
        return "rr" + inside + std::string(static_cast<size_t>(width - 4) - inside.size(), inside.back()) + "rr\n";
    };
    map += std::string(width, 'r') + "\n" + std::string(width, 'r') + "\n";
    for (int y = 0; y < 10; ++y) {
        map += row(dropFromHigh && y == 2 ? std::string(17, '.') + "P." : ".");
    }
    for (int y = 0; y < 8; ++y) {
        map += row(!dropFromHigh && y == 1 ? std::string(17, 'w') + "Pw" : "w");
    }
    map += std::string(width, 'r') + "\n" + std::string(width, 'r') + "\n";
    return map;
}

class FloaterLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
        ASSERT_TRUE(context.valid()) << context.error();
        freshManagers();
        PlatformManager::getInstancePtr()->setPlatform(
            PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD, PlatformManager::FORM_FACTOR_HANDSET,
            PlatformManager::CPU_QUALITY_HIGH, PlatformManager::GPU_QUALITY_MEDIUM);
        FileManager::getInstancePtr()->updatePlatformTags();
        FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        dir.write("Objects/plank.hs", kPlankFile);
        dir.write("Objects/balloon.hs", kBalloonFile);
        std::srand(32);
    }
    void TearDown() override {
        world.reset();
        freshManagers();
    }
    static void freshManagers() {
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    Floater* loadPool(bool dropFromHigh) { return loadLevel(poolMap(dropFromHigh), InteractiveObject::IT_Floater); }

    // The first object of the kind in the loaded level.
    Floater* loadLevel(const std::string& map, int kind) {
        LevelGen::Level level;
        std::string error;
        EXPECT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        EXPECT_TRUE(ContentTools::encodePng(level.image, png));
        // A name of its own per level: the level image is cached by its path.
        const std::string stem = "Levels/level" + std::to_string(++levels);
        dir.write(stem + ".png", std::string(png.begin(), png.end()));
        dir.write(stem + ".xml", level.metafile);
        world.reset(new World(0.8f, 213));
        world->loadLevel("/" + stem + ".png", makeMemberCallback(this, &FloaterLevelTest::_loaded));
        EXPECT_TRUE(loaded);
        for (InteractiveObject* object : Cascadoria::WorldStepTestAccess::objects(*world)) {
            if (object->getInteractiveType() == kind) {
                return static_cast<Floater*>(object);
            }
        }
        return nullptr;
    }
    void _loaded(void*) { loaded = true; }

    // The water's surface: the highest water particle.
    float surface() const {
        const FluidParticleSet& water = *world->getFluids()->getParticlesForFluid(FT_Rodur);
        float top = -1.0e9f;
        for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
            if (water.getParticle(i).alive) {
                top = std::fmax(top, water.getParticle(i).position.y);
            }
        }
        return top;
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world->update(PhysicsUpdateRate);
        }
    }

    TestSupport::TempDir dir;
    std::unique_ptr<World> world;
    bool loaded = false;
    int levels = 0;
};

// In one piece: every point where a number is, and the brace corner to corner neither
// collapsed nor torn.
void expectWhole(Floater& plank) {
    const ParticleSet& points = *plank.getPointParticles();
    for (int i = 0; i < static_cast<int>(points.getNumParticles()); ++i) {
        EXPECT_TRUE(std::isfinite(points.getParticle(i).position.x) && std::isfinite(points.getParticle(i).position.y));
    }
    const float brace = (points.getParticle(3).position - points.getParticle(7).position).length();
    EXPECT_GT(brace, 0.65f * kBrace);
    EXPECT_LT(brace, 1.2f * kBrace);
    EXPECT_FALSE(plank.getKill());
}

// The heights of the plank's lowest and highest points.
struct Heights {
    float lowest = 1.0e9f;
    float highest = -1.0e9f;
};

Heights pointHeights(const Floater& plank) {
    const ParticleSet& points = *plank.getPointParticles();
    Heights heights;
    for (int i = 0; i < static_cast<int>(points.getNumParticles()); ++i) {
        heights.lowest = std::fmin(heights.lowest, points.getParticle(i).position.y);
        heights.highest = std::fmax(heights.highest, points.getParticle(i).position.y);
    }
    return heights;
}

// Placed just under the surface, the plank floats: for five seconds after it has settled
// its top is never more than two cells below the water's surface, its bottom stays well
// off the pool's floor, and it is whole at the end.
TEST_F(FloaterLevelTest, APlankInAPoolIsHeldUpByTheFluid) {
    Floater* plank = loadPool(false);
    ASSERT_NE(plank, nullptr);
    ASSERT_NE(plank->getPointParticles(), nullptr);
    steps(300);
    float furthestBelowSurface = -1.0e9f;
    for (int i = 0; i < 300; ++i) {
        world->update(PhysicsUpdateRate);
        furthestBelowSurface = std::fmax(furthestBelowSurface, surface() - pointHeights(*plank).highest);
    }
    EXPECT_LT(furthestBelowSurface, 2.0f * kCell);
    EXPECT_GT(pointHeights(*plank).lowest, kPoolFloor + 2.0f * kCell);
    expectWhole(*plank);
}

// Dropped from high above, it falls into the pool and the pool catches it. The light plank
// bobs up to two units and more on the waves it makes, so its height is judged by its mean
// over the last five seconds, not at one instant.
TEST_F(FloaterLevelTest, APlankDroppedIntoThePoolIsCaughtByIt) {
    Floater* plank = loadPool(true);
    ASSERT_NE(plank, nullptr);
    const float start = plank->getWorldPosition().y;
    steps(600);
    float sum = 0.0f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        sum += plank->getWorldPosition().y;
        ASSERT_GT(plank->getWorldPosition().y, kPoolFloor) << i;
    }
    EXPECT_LT(sum / 300.0f, start - 4.0f);
    expectWhole(*plank);
}

// A rock box with a rock shelf four rows thick across its middle, its top at y 1.6; the
// plank hangs 1.8 above it, and the floor lies 8 below the shelf.
std::string ledgeMap() {
    const std::string wall = std::string(40, 'r') + "\n";
    const std::string air = "rr" + std::string(36, '.') + "rr\n";
    std::string map = "object P plank floater plank\nmap\n" + wall + wall;
    for (int y = 0; y < 6; ++y) {
        map += y == 2 ? "rr" + std::string(17, '.') + "P" + std::string(18, '.') + "rr\n" : air;
    }
    const std::string shelf = "rr" + std::string(8, '.') + std::string(20, 'r') + std::string(8, '.') + "rr\n";
    map += shelf + shelf + shelf + shelf;
    for (int y = 0; y < 6; ++y) {
        map += air;
    }
    return map + wall + wall;
}

const float kShelfTop = 1.6f;

// It falls 1.8, lands on the shelf and stays on it: no point ever gets a quarter of a cell
// into the rock (the step's own move may take it below the 0.1 it is held above the
// outline), and after twenty seconds it still lies on top, in one piece.
TEST_F(FloaterLevelTest, APlankDroppedOntoALedgeRestsOnIt) {
    Floater* plank = loadLevel(ledgeMap(), InteractiveObject::IT_Floater);
    ASSERT_NE(plank, nullptr);
    ASSERT_NE(plank->getPointParticles(), nullptr);
    ASSERT_GT(pointHeights(*plank).lowest, kShelfTop + 1.5f);
    float deepest = 1.0e9f;
    for (int i = 0; i < 1200; ++i) {
        world->update(PhysicsUpdateRate);
        deepest = std::fmin(deepest, pointHeights(*plank).lowest);
    }
    EXPECT_GT(deepest, kShelfTop - 0.2f);
    EXPECT_NEAR(pointHeights(*plank).lowest, kShelfTop + 0.1f, 0.15f);
    EXPECT_LT(plank->getWorldPosition().y, kShelfTop + 1.5f);
    expectWhole(*plank);
}

// The world's collision pass hands the balloon the ooze it sits in: it pops and the step
// removes it at once; in water it stays.
TEST_F(FloaterLevelTest, ABalloonInOozeIsPoppedAndRemovedByTheStep) {
    for (const char fluid : {'l', 'w'}) {
        SCOPED_TRACE(fluid);
        std::string map = "object B balloon waterballoon balloon\nmap\n";
        map += std::string(20, 'r') + "\n";
        for (int y = 0; y < 6; ++y) {
            map += "r" + std::string(18, y < 2 ? '.' : fluid) + "r\n";
        }
        map[map.find(std::string(10, fluid))] = 'B';
        map += std::string(20, 'r') + "\n";
        Floater* balloon = loadLevel(map, InteractiveObject::IT_RodurBalloon);
        ASSERT_NE(balloon, nullptr);
        EXPECT_FALSE(balloon->getKill());
        std::vector<InteractiveObject*>& objects = Cascadoria::WorldStepTestAccess::objects(*world);
        steps(3);
        EXPECT_EQ(objects.empty(), fluid == 'l');
    }
}

// Dropped onto a bed of coal a balloon pops, and the step removes it; onto rock it rests.
TEST_F(FloaterLevelTest, ABalloonDroppedOntoCoalPops) {
    for (const char bed : {'c', 'r'}) {
        SCOPED_TRACE(bed);
        std::string map = "object B balloon waterballoon balloon\nmap\n" + std::string(20, 'r') + "\n";
        for (int y = 0; y < 8; ++y) {
            map += "r" + std::string(18, y == 7 ? bed : '.') + "r\n";
        }
        map[map.find(std::string(10, '.'))] = 'B';
        map += std::string(20, 'r') + "\n" + std::string(20, 'r') + "\n";
        Floater* balloon = loadLevel(map, InteractiveObject::IT_RodurBalloon);
        ASSERT_NE(balloon, nullptr);
        std::vector<InteractiveObject*>& objects = Cascadoria::WorldStepTestAccess::objects(*world);
        steps(240);
        EXPECT_EQ(objects.empty(), bed == 'c');
    }
}

}  // namespace
