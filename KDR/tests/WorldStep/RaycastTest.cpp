/*
 * Casts rays along one row of ground cells and checks what stops them: ground, an object or
 * nothing. A test first places ground with put() and objects through the access class, then calls
 * cast(), which turns cell indices into centres and leaves the outcome in the shared result. What
 * was placed stays in the world, so a second cast in the same test meets it again.
 */
#include "WorldStepFixture.h"

#include "Interactive/InteractiveObject.h"

#include "Utilities/Callback.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::InteractiveObject;
using Cascadoria::World;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Vector2;

namespace {

// A square block the ray can hit.
class RaycastBlock : public InteractiveObject {
public:
    RaycastBlock(const Vector2& centre, float half)
        : InteractiveObject(centre, 0.0f, Vector2(1.0f, 1.0f), true, false) {
        // With half 1 and the centre at the origin the block spans x from -1 to 1, so a ray from
        // the left meets it at x = -1.
        addShape({Vector2(-half, -half), Vector2(half, -half), Vector2(half, half), Vector2(-half, half)});
    }
};

// Rays along the row whose cells' centres lie at y = 0: cell x is centred at -19.6 + 0.8 x.
class RaycastTest : public WorldStepTest::WorldFixture {
public:
    // Public because test bodies are classes derived from this one, and C++ would refuse them
    // &RaycastTest::_skipEverything if it were protected.
    void _skipEverything(void* parameters) { static_cast<World::RaycastFilterParameters*>(parameters)->ignore = true; }

protected:
    static Vector2 centreOf(int x) { return Vector2(-19.6f + 0.8f * static_cast<float>(x), 0.0f); }
    void put(int x, int material) {
        WorldStepTestAccess::cell(*world, x, 12).material = static_cast<unsigned char>(material);
    }
    bool cast(int fromCell, int toCell, float minGroundDistance, std::vector<MaterialType> pass = {},
              Vorlane::CallbackPtr filter = Vorlane::CallbackPtr()) {
        // Cleared so that a hit left by an earlier cast cannot pass for this one's.
        result = World::RaycastResults();
        return world->raycast(centreOf(fromCell), centreOf(toCell), minGroundDistance, filter, pass, result);
    }
    World::RaycastResults result;
};

TEST_F(RaycastTest, TheFirstGroundCellAlongTheRayIsHit) {
    put(10, MT_Dirt);
    put(20, MT_Rock);
    ASSERT_TRUE(cast(0, 40, 0.0f));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.material, MT_Dirt);
    // Ground is reported at the cell's centre, ten cells of 0.8 from the start, hence the distance
    // 8.
    EXPECT_EQ(result.position, centreOf(10));
    EXPECT_NEAR(result.distance, 8.0f, 1e-4f);
}

TEST_F(RaycastTest, GroundNearerThanTheMinimumAndPassedMaterialsLetTheRayThrough) {
    put(10, MT_Dirt);
    put(20, MT_Dirt);
    put(30, MT_Rock);
    // Cells 10, 20 and 30 lie 8, 16 and 24 from the start, so a minimum of 9 skips the first and
    // 16.5 the first two.
    const struct {
        float minimum;
        std::vector<MaterialType> pass;
        int cell;
    } cases[] = {{9.0f, {}, 20}, {16.5f, {}, 30}, {0.0f, {MT_Dirt}, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        ASSERT_TRUE(cast(0, 40, c.minimum, c.pass));
        EXPECT_EQ(result.position, centreOf(c.cell));
    }
    EXPECT_FALSE(cast(0, 40, 0.0f, {MT_Dirt, MT_Rock}));
    // A miss still fills in the position, with the ray's end.
    EXPECT_EQ(result.position, centreOf(40));
}

TEST_F(RaycastTest, ARayEndingInItsStartCellTestsNoGround) {
    put(3, MT_Dirt);
    result = World::RaycastResults();
    std::vector<MaterialType> none;
    // An end 0.3 from the centre is within the half width of 0.4, so the ray stays in cell 3.
    EXPECT_FALSE(world->raycast(centreOf(3), centreOf(3) + Vector2(0.3f, 0.0f), 0.0f, Vorlane::CallbackPtr(), none,
                                result));
}

TEST_F(RaycastTest, TheGroundEndsAtTheObjectHit) {
    auto* block = new RaycastBlock(Vector2(0.0f, 0.0f), 1.0f);
    WorldStepTestAccess::addObject(*world, block);
    put(30, MT_Dirt);

    ASSERT_TRUE(cast(0, 40, 0.0f));
    EXPECT_EQ(result.object, block);
    // An object is hit on its face, 19.6 - 1 = 18.6 from the start; the dirt at x = 4.4 lies
    // behind it.
    EXPECT_NEAR(result.position.x, -1.0f, 1e-4f);
    EXPECT_NEAR(result.distance, 18.6f, 1e-3f);

    // Ground before the object still stops the ray.
    put(5, MT_Rock);
    ASSERT_TRUE(cast(0, 40, 0.0f));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.material, MT_Rock);
}

TEST_F(RaycastTest, AFilteredObjectIsPassed) {
    WorldStepTestAccess::addObject(*world, new RaycastBlock(Vector2(0.0f, 0.0f), 1.0f));
    put(30, MT_Dirt);
    ASSERT_TRUE(cast(0, 40, 0.0f, {}, Vorlane::makeMemberCallback(this, &RaycastTest::_skipEverything)));
    EXPECT_EQ(result.object, nullptr);
    EXPECT_EQ(result.position, centreOf(30));
}

}  // namespace
