/*
 * Casts rays through a small hand-built level and checks where World::raycast stops them, at the
 * outline of an object or at a filled ground cell. SetUp gives a fresh world its grid and material
 * layer, the tests then fill cells and add blocks, and cast() sends the ray. The outcome lands in
 * the shared result member, which the next cast overwrites, so expectations must directly follow
 * their own cast.
 */
#include "../Support/WorldTestAccess.h"

#include "Interactive/InteractiveObject.h"
#include "World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::Grid;
using Cascadoria::GridCell;
using Cascadoria::InteractiveObject;
using Cascadoria::World;
using Cascadoria::WorldTestAccess;
using Vorlane::Vector2;

namespace {

// Ignores every object it is offered.
void ignoreAll(void* parameters) { static_cast<World::RaycastFilterParameters*>(parameters)->ignore = true; }

// A 10 x 10 level of unit cells whose top-left corner is the origin, rows growing downward;
// the cell (x, y) has its centre at (x + 0.5, -y - 0.5).
class WorldRaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.reset(new World(1.0f, 10));
        WorldTestAccess::setGrid(*world, new Grid(Vector2(0.0f, 0.0f), 10.0f, -10.0f, 10, 10));
        cells = &WorldTestAccess::giveMaterialGrid(*world);
    }

    void setMaterial(int x, int y, int material) {
        cells->getValueForGridCell(GridCell(x, y)).material = static_cast<unsigned char>(material);
    }

    // A unit square around the centre, owned by the world.
    InteractiveObject* addBlock(const Vector2& centre) {
        // The corners below are relative to the centre, so a block at (5, -2.5) spans x from 4.5
        // to 5.5.
        InteractiveObject* block = new InteractiveObject(centre, 0.0f, Vector2(1.0f, 1.0f), true, false);
        block->addShape({Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)});
        block->updateShapes();
        WorldTestAccess::addObject(*world, block);
        return block;
    }

    bool cast(const Vector2& from, const Vector2& to, const Vorlane::CallbackPtr& filter = Vorlane::CallbackPtr(),
              const std::vector<MaterialType>& pass = {}, float minDistance = 0.0f) {
        return world->raycast(from, to, minDistance, filter, pass, result);
    }

    std::unique_ptr<World> world;
    // Points into the world's own material grid, so it is valid only while that world lives.
    Cascadoria::IndexGrid<World::MaterialInfo>* cells = nullptr;
    World::RaycastResults result;
};

TEST_F(WorldRaycastTest, AnObjectInTheWayIsHitAtItsNearEdge) {
    InteractiveObject* block = addBlock(Vector2(5.0f, -2.5f));
    ASSERT_TRUE(cast(Vector2(1.5f, -2.5f), Vector2(8.5f, -2.5f)));
    EXPECT_EQ(result.object, block);
    EXPECT_NEAR(result.position.x, 4.5f, 1e-5f);
    EXPECT_NEAR(result.distance, 3.0f, 1e-5f);

    // Refusing the only block turns the hit into a miss. The result is still written: no object,
    // and the end of the ray as the position.
    EXPECT_FALSE(cast(Vector2(1.5f, -2.5f), Vector2(8.5f, -2.5f),
                      Vorlane::CallbackPtr(new Vorlane::Callback(&ignoreAll))));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.position, Vector2(8.5f, -2.5f));
}

TEST_F(WorldRaycastTest, GroundStopsTheRayAtTheCellCentreUnlessPassedOrTooNear) {
    setMaterial(5, 2, MT_Rock);
    const Vector2 from(1.5f, -2.5f);
    const Vector2 to(8.5f, -2.5f);
    ASSERT_TRUE(cast(from, to));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.material, MT_Rock);
    // The ray enters this cell at x = 5.0, but the reported point is the centre, 5.5 - 1.5 = 4.0
    // from the start.
    EXPECT_EQ(result.position, Vector2(5.5f, -2.5f));
    EXPECT_NEAR(result.distance, 4.0f, 1e-5f);

    setMaterial(5, 2, MT_Algae);
    EXPECT_FALSE(cast(from, to, Vorlane::CallbackPtr(), {MT_Algae}));

    // Cell (5, 2) is emptied so that only (2, 2) can stop the ray. Its centre lies 1.0 from the
    // start: a minimum of 2.0 skips it and a minimum of 1.0 still accepts it, so the limit is
    // inclusive.
    setMaterial(5, 2, MT_Empty);
    setMaterial(2, 2, MT_Dirt);
    EXPECT_FALSE(cast(from, to, Vorlane::CallbackPtr(), {}, 2.0f));
    EXPECT_TRUE(cast(from, to, Vorlane::CallbackPtr(), {}, 1.0f));
    EXPECT_EQ(result.material, MT_Dirt);

    // Start and end in one cell: no cell is looked at.
    EXPECT_FALSE(cast(Vector2(2.2f, -2.5f), Vector2(2.8f, -2.5f)));
}

TEST_F(WorldRaycastTest, GroundBehindAnObjectIsNeverReported) {
    setMaterial(7, 2, MT_Rock);
    InteractiveObject* block = addBlock(Vector2(4.0f, -2.5f));
    ASSERT_TRUE(cast(Vector2(1.5f, -2.5f), Vector2(9.5f, -2.5f)));
    EXPECT_EQ(result.object, block);

    // The rock's centre at x = 2.5 now comes before the block's edge at 3.5, so the ground wins
    // over the object.
    setMaterial(2, 2, MT_Rock);
    ASSERT_TRUE(cast(Vector2(0.5f, -2.5f), Vector2(9.5f, -2.5f)));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.position, Vector2(2.5f, -2.5f));
}

}  // namespace
