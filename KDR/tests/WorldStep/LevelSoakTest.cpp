/*
 * Soaks a World loaded from a generated level to show that digging loses no fluid and that the
 * ground meshes survive a new graphics context. A text map is built into an image and a metafile,
 * written to a temporary folder and loaded through the file manager, so the base path must be
 * registered before loadLevel() runs. From then on frame() drives the world in fixed steps and
 * counts them, and that count ends the digging loop.
 */
#include "../Support/WorldStepTestAccess.h"
#include "../Support/WorldTestAccess.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Math/MathHelpers.h"
#include "Sound/SoundManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "Utilities/Callback.h"
#include "Utilities/PlatformManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::World;
using namespace Vorlane;

namespace {

// A rock box: a pool of water over a bed of dirt, nothing that takes fluid away.
std::string waterOverDirtMap() {
    // The result is 60 columns by 34 rows: 2 rock, 4 empty, 6 water, 20 dirt and 2 rock. The 12
    // rows above the dirt, at 0.8 a row, give the 9.6 used in the soak test, so the two must
    // change together.
    std::string map = "map\n";
    const int width = 60;
    const auto row = [&](char inside) { return "rr" + std::string(width - 4, inside) + "rr\n"; };
    map += std::string(width, 'r') + "\n" + std::string(width, 'r') + "\n";
    for (int y = 0; y < 4; ++y) {
        map += row('.');
    }
    for (int y = 0; y < 6; ++y) {
        map += row('w');
    }
    for (int y = 0; y < 20; ++y) {
        map += row('#');
    }
    map += std::string(width, 'r') + "\n" + std::string(width, 'r') + "\n";
    return map;
}

class LevelSoakTest : public ::testing::Test {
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
        std::srand(1200);
    }
    void TearDown() override {
        // The world goes before the managers, so its destructor still runs while they exist.
        world.reset();
        freshManagers();
    }
    static void freshManagers() {
        // SetUp() calls getInstancePtr() right after these deletes and counts on getting a new
        // instance. The texture manager is kept and just emptied.
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
    }

    void loadLevel(const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/soak.png", std::string(png.begin(), png.end()));
        dir.write("Levels/soak.xml", level.metafile);
        world.reset(new World(0.8f, 213));
        // The flag is checked as soon as loadLevel() returns, so the callback must have run by
        // then; a load that finished later would fail here.
        world->loadLevel("/Levels/soak.png", makeMemberCallback(this, &LevelSoakTest::_loaded));
        ASSERT_TRUE(loaded);
    }
    void _loaded(void*) { loaded = true; }

    int liveFluid() const { return world->getFluids()->getNumLiveParticlesTotal(); }

    // One frame as the play screen drives it: 1.5 fixed steps a frame on average.
    void frame(float frameTime = 1.0f / 60.0f) {
        // A frame of 1/60 s adds 0.025 s. What is left below a full step is carried into the next
        // frame, so the number of steps varies while the step length given to update() does not.
        accumulator += frameTime * 1.5f;
        world->preUpdate(frameTime);
        while (accumulator >= PhysicsUpdateRate) {
            world->update(PhysicsUpdateRate);
            accumulator -= PhysicsUpdateRate;
            ++steps;
        }
        world->postUpdate(frameTime);
    }

    TestSupport::TempDir dir;
    std::unique_ptr<World> world;
    bool loaded = false;
    float accumulator = 0.0f;
    int steps = 0;
};

// Strokes of one finger through the dirt bed, a new one every twelve frames, so that the
// water runs down into the tunnels while the ground is rebuilt under it.
TEST_F(LevelSoakTest, WaterOverDirtKeepsEveryParticleThroughTwelveHundredStepsOfDigging) {
    loadLevel(waterOverDirtMap());
    const int fluid = liveFluid();
    ASSERT_GT(fluid, 0);
    const AABB bounds = world->getBounds();
    Vector2 pointer;
    int frames = 0;
    while (steps < 1200) {
        // Phase 0 presses, 1 to 7 drag, 8 lifts and 9 to 11 leave the finger off. At 1.5 steps a
        // frame, 1200 steps take about 800 frames, or some 66 strokes.
        const int phase = frames % 12;
        if (phase == 0) {
            pointer = Vector2(randomRange(bounds.min.x + 4.0f, bounds.max.x - 4.0f),
                              randomRange(bounds.min.y + 4.0f, bounds.max.y - 14.0f));
            world->handleTouchDown(1, pointer);
        } else if (phase < 8) {
            const Vector2 previous = pointer;
            pointer += Vector2(randomRange(-1.5f, 1.5f), randomRange(-1.5f, 1.0f));
            world->handleTouchMoved(1, pointer, previous);
        } else if (phase == 8) {
            world->handleTouchUp(1, pointer);
        }
        frame();
        ++frames;
    }
    EXPECT_EQ(liveFluid(), fluid);
    EXPECT_FALSE(world->levelHasLostRodur());
    EXPECT_TRUE(world->getHasCutDirt());
    // The water found the tunnels: the dirt bed starts 9.6 below the top.
    float lowest = bounds.max.y;
    // Starting from the top edge makes the last check fail if no live water is found. The highest
    // index is itself a live slot, hence the inclusive bound; dead slots below it are skipped.
    const FluidParticleSet& water = *world->getFluids()->getParticlesForFluid(FT_Rodur);
    for (int i = 0; i <= water.getHighestLiveIndex(); ++i) {
        if (water.getParticle(i).alive) {
            lowest = std::min(lowest, water.getParticle(i).position.y);
        }
    }
    EXPECT_LT(lowest, bounds.max.y - 9.6f - 4.0f);
}

TEST_F(LevelSoakTest, ARecreatedContextGetsNewGroundBuffersWithTheirMeshes) {
    loadLevel(waterOverDirtMap());
    std::map<int, World::VBOData>& fill = Cascadoria::WorldTestAccess::fillBuffers(*world, 0);
    // count() comes first because operator[] would insert an empty entry where the dirt mesh is
    // missing.
    ASSERT_EQ(fill.count(MT_Dirt), 1u);
    const unsigned int before = fill[MT_Dirt].bufferId;
    ASSERT_GT(fill[MT_Dirt].vertexCount, 0);

    world->recreateGraphicsContext();

    EXPECT_NE(fill[MT_Dirt].bufferId, 0u);
    EXPECT_NE(fill[MT_Dirt].bufferId, before);
    EXPECT_GT(fill[MT_Dirt].vertexCount, 0);
    frame();
}

}  // namespace
