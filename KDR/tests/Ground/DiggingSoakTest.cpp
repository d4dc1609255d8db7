#include "../Support/GroundTestAccess.h"

#include "Fluids.h"
#include "World.h"

#include "Graphics/Particles/FluidParticleSet.h"

#include "TestSupport/HeadlessGLContext.h"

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

// One tile of the generated level: dirt with rock seams, algae and coal pockets, tunnels
// and the solid marker.
const char* const kTile[] = {
    "dddddddddddddddd",
    "ddd....ddddrrrdd",
    "dd..aa..dddrhrdd",
    "dd..aa..ddddrddd",
    "ddd....dddd...dd",
    "ddddd.ddddd.c.dd",
    "ddddd.dddd..cc.d",
    "rrrrr.rrrr.....d",
    "ddddd.dddddd.ddd",
    "dd........dd.sss",
    "dd.dddddd.dd.sdd",
    "dd.dxxxxd.ddddd.",
    "dd.dxxxxd....d..",
    "dd.dddddd.dd.d.d",
    "dd........dd...d",
    "dddddddddddddddd",
};
const int kTileSize = 16;

// Several vis blocks, the last ones partial, with open sky above.
std::vector<std::string> generatedLevel(int width, int height, std::mt19937& random) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (int y = 6; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each tile is shifted a little, so that no two blocks look alike.
            const int shift = static_cast<int>(random() % 3);
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = kTile[(y + shift) % kTileSize][(x + y / kTileSize) % kTileSize];
        }
    }
    return rows;
}

// Taps at random places of the level (and a little beside it), a few strokes and refills
// between them, each frame rebuilding the flagged blocks as the world's post-update does,
// with fluid colliding with the changing ground.
TEST(DiggingSoakTest, TenThousandRandomTapsKeepTheGroundConsistent) {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    ASSERT_TRUE(context.valid()) << context.error();

    std::mt19937 random(20);
    std::srand(20);
    const int width = 100;
    const int height = 70;
    std::unique_ptr<World> world(new World(0.8f, 213));
    GroundTestAccess::giveGround(*world, generatedLevel(width, height, random));
    GroundTestAccess::giveBuffers(*world);
    GroundTestAccess::giveDebris(*world, 200);
    Cascadoria::Fluids& fluids = GroundTestAccess::giveFluids(*world);
    world->createPolygonsForGrid({MT_Dirt, MT_Rock, MT_RockHilight, MT_RockShadow});

    const Vector2 origin = GroundTestAccess::cellCentre(*world, 0, 0);
    const Vector2 span = GroundTestAccess::cellCentre(*world, width - 1, height - 1) - origin;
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
            world->handleTouchUp(finger, at);
        }
        GroundTestAccess::processTouches(*world);

        // Dug ground grows back, so that the taps keep meeting ground.
        for (int refill = 0; refill < 3; ++refill) {
            const int x = static_cast<int>(random() % width);
            const int y = static_cast<int>(random() % height);
            GroundTestAccess::plopOntoGrid3x3(*world, (refill % 2) ? MT_Dirt : MT_Rock, x, y);
        }
        for (int drop = 0; drop < 4; ++drop) {
            const Vector2 at = anywhere();
            fluids.addParticle(static_cast<int>(random() % FT_Size), 1.0f, at, at + Vector2(0.0f, 0.3f), 1000.0f,
                               (random() % 4 == 0) ? 1.0f : 0.0f);
        }
        GroundTestAccess::resolveParticleCollisions(*world);
        world->createPolygonsForGrid();
    }

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const World::MaterialInfo& info = GroundTestAccess::info(*world, x, y);
            ASSERT_LE(info.material, MT_Solid) << x << "," << y;
            ASSERT_LT(info.edgeSmoothing, 16) << x << "," << y;
            ASSERT_LT(info.edgeOutline, 16) << x << "," << y;
            ASSERT_LT(info.edgeCollision, 16) << x << "," << y;
            ASSERT_LE(info.collisionStatus, World::CS_Interior) << x << "," << y;
            ASSERT_TRUE(info.closestEdgeIndex >= -1 && info.closestEdgeIndex < width * height) << x << "," << y;
        }
    }
    for (const auto& dot : GroundTestAccess::algaeDots(*world)) {
        EXPECT_EQ(GroundTestAccess::material(*world, dot.first.xDiv, dot.first.yDiv), MT_Algae);
    }
    for (const auto& dot : GroundTestAccess::coalDots(*world)) {
        EXPECT_EQ(GroundTestAccess::material(*world, dot.first.xDiv, dot.first.yDiv), MT_Coal);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
