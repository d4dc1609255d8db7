/*
 * Checks the geometry of InteractiveObject: containment, closest points, world-space corners and
 * bounds, normals, rays, overlap and the response to fluid particles. Shapes are added as local
 * corner lists and queried directly or after the object's transform has been changed or refreshed.
 * Winding matters throughout, because edge normals point to the left of the edge's direction:
 * inward for counter-clockwise corners and outward for clockwise ones. The particle case therefore
 * uses its own clockwise square instead of the shared helper.
 */
#include "InteractiveFixture.h"

#include "Fluids.h"
#include "GameConstants.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/AABB.h"
#include "SceneGraph/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Cascadoria::InteractiveObject;
using KDRTest::TestObject;
using Vorlane::Vector2;

namespace {

// Counter-clockwise from the lower left corner, so edge 0 is the bottom, 1 the right, 2 the top
// and 3 the left side. The argument is half the side length.
std::vector<Vector2> square(float half) {
    return {Vector2(-half, -half), Vector2(half, -half), Vector2(half, half), Vector2(-half, half)};
}

// Containment must not depend on the winding, so the same triangle is tried in both directions.
TEST(ObjectShapesTest, PointsInsideAShapeWhicheverWayItWinds) {
    const std::vector<Vector2> triangle = {Vector2(0.0f, 0.0f), Vector2(2.0f, 0.0f), Vector2(0.0f, 2.0f)};
    const std::vector<Vector2> reversed(triangle.rbegin(), triangle.rend());
    for (const auto& corners : {triangle, reversed}) {
        TestObject object;
        object.addShape(corners);
        // Starts at a value that neither outcome produces, so the checks show that contains writes
        // it: the shape's index on a hit, -1 on a miss.
        int shape = 7;
        EXPECT_TRUE(object.contains(Vector2(0.5f, 0.5f), shape));
        EXPECT_EQ(shape, 0);
        EXPECT_FALSE(object.contains(Vector2(2.0f, 2.0f), shape));
        EXPECT_EQ(shape, -1);
        EXPECT_FALSE(object.shapeContains(Vector2(-0.1f, 1.0f), 0));
    }
}

// An empty corner list adds no shape, so the single corner becomes shape 0 and the segment shape
// 1. The point (1, 1) lies on both, yet neither has an area to hold it. Closest-point queries
// still work on one corner: from (1, 3) it is 2 away.
TEST(ObjectShapesTest, ShapesOfOneOrTwoCornersHoldNothingAndEmptyOnesAreRefused) {
    TestObject object;
    object.addShape({});
    EXPECT_EQ(object.getShapeCount(), 0);
    object.addShape({Vector2(1.0f, 1.0f)});
    object.addShape({Vector2(0.0f, 0.0f), Vector2(2.0f, 2.0f)});
    int shape = 0;
    EXPECT_FALSE(object.contains(Vector2(1.0f, 1.0f), shape));
    Vector2 point;
    Vector2 normal;
    EXPECT_NEAR(object.getClosestPointOnShape(Vector2(1.0f, 3.0f), 0, point, normal), 2.0f, 1e-5f);
    EXPECT_EQ(point, Vector2(1.0f, 1.0f));
}

// The parameter t is the position along the edge, clamped to 0 to 1. From (-1, 1) the projection
// would fall at -0.5, so the nearest point is the start corner at distance sqrt(2); from (0.5, -2)
// it is 0.5 of 2, or 0.25.
TEST(ObjectShapesTest, ClosestPointsOnAnEdge) {
    const struct {
        Vector2 p;
        Vector2 point;
        float t;
        float distance;
    } cases[] = {
        {Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f), 0.5f, 1.0f},
        {Vector2(-1.0f, 1.0f), Vector2(0.0f, 0.0f), 0.0f, std::sqrt(2.0f)},
        {Vector2(3.0f, -1.0f), Vector2(2.0f, 0.0f), 1.0f, std::sqrt(2.0f)},
        {Vector2(0.5f, -2.0f), Vector2(0.5f, 0.0f), 0.25f, 2.0f},
    };
    TestObject object;
    const std::vector<Vector2> edge = {Vector2(0.0f, 0.0f), Vector2(2.0f, 0.0f)};
    for (const auto& c : cases) {
        Vector2 point;
        Vector2 normal;
        float t = -1.0f;
        const float distance = object.getClosestPointOnEdge(c.p, edge, 0, point, normal, t);
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.p.x;
        KDRTest::expectNear(point, c.point);
        EXPECT_NEAR(t, c.t, 1e-6f);
        // The normal belongs to the edge, not to the query point: the points below the edge get
        // (0, 1) as well.
        EXPECT_EQ(normal, Vector2(0.0f, 1.0f));
        EXPECT_NEAR(object.getClosestPointOnEdgeSquared(c.p, edge, 0, point, normal, t), c.distance * c.distance,
                    1e-5f);
    }
}

// With no shape to measure, the result is the starting distance of 1000 with point and normal
// zeroed, which overwrites the 9s put in beforehand. A caller can't take the returned point as a
// hit without looking at the distance.
TEST(ObjectShapesTest, ClosestPointOverEveryShapeAndTheSeedsWithoutOne) {
    TestObject empty;
    Vector2 point(9.0f, 9.0f);
    Vector2 normal(9.0f, 9.0f);
    EXPECT_EQ(empty.getClosestPoint(Vector2(1.0f, 1.0f), point, normal), 1000.0f);
    EXPECT_EQ(point, Vector2(0.0f, 0.0f));
    EXPECT_EQ(normal, Vector2(0.0f, 0.0f));

    TestObject object;
    object.addShape(square(1.0f));
    object.addShape({Vector2(5.0f, -1.0f), Vector2(7.0f, -1.0f), Vector2(7.0f, 1.0f), Vector2(5.0f, 1.0f)});
    // The second shape wins: its left side at x = 5 is 0.5 away, the first shape's right side at x
    // = 1 is 3.5 away.
    EXPECT_NEAR(object.getClosestPoint(Vector2(4.5f, 0.0f), point, normal), 0.5f, 1e-5f);
    KDRTest::expectNear(point, Vector2(5.0f, 0.0f));
    int edge = -1;
    float t = -1.0f;
    // Edge 2 is the top side, running from (1, 1) to (-1, 1), so a point above the middle at y =
    // 0.8 is 0.2 from it at t = 0.5.
    EXPECT_NEAR(object.getClosestPointOnShape(Vector2(0.0f, 0.8f), 0, point, normal, edge, t), 0.2f, 1e-5f);
    EXPECT_EQ(edge, 2);
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    // Counter-clockwise corners: the edge normal points inward.
    KDRTest::expectNear(normal, Vector2(0.0f, -1.0f));
}

// Corners are scaled, then turned, then moved. The corner (1, 1) becomes (2, 1), after the quarter
// turn (-1, 2), and at position (10, 5) ends at (9, 7). Scaling after the turn would stretch the
// wrong axis.
TEST(ObjectShapesTest, GlobalShapesFollowTheTransformAndBoundTheBox) {
    TestObject object(Vector2(10.0f, 5.0f), 1.5707964f, Vector2(2.0f, 1.0f));
    object.addShape({Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f)});
    object.updateShapes();
    const std::vector<Vector2>& corners = object.getGlobalShapes()[0];
    KDRTest::expectNear(corners[0], Vector2(10.0f, 5.0f));
    KDRTest::expectNear(corners[1], Vector2(10.0f, 7.0f));
    KDRTest::expectNear(corners[2], Vector2(9.0f, 7.0f));
    KDRTest::expectNear(object.getAABB().min, Vector2(9.0f, 5.0f));
    KDRTest::expectNear(object.getAABB().max, Vector2(10.0f, 7.0f));
    EXPECT_EQ(object.getShapePointCount(0), 3);
    KDRTest::expectNear(object.getShapeGlobalPoint(0, 2), Vector2(9.0f, 7.0f));

    // Moving the object brings the global corners along without a further updateShapes call: the
    // corner (1, 0) now lies at (0, 2).
    object.setPosition(Vector2(0.0f, 0.0f));
    KDRTest::expectNear(object.getShapeGlobalPoint(0, 1), Vector2(0.0f, 2.0f));
}

// The rider is not moved itself. Its parent goes up by 10, and once the rider's global shape is
// recomputed its lower left corner stands at (2.5, 9.5).
TEST(ObjectShapesTest, AnObjectRidingAnotherFollowsItsParentsMoves) {
    TestObject platform(Vector2(0.0f, 0.0f));
    platform.addShape(square(1.0f));
    TestObject rider(Vector2(3.0f, 0.0f));
    rider.addShape(square(0.5f));
    rider.updateShapes();
    platform.addChild(&rider);

    platform.setPosition(Vector2(0.0f, 10.0f));
    rider._updateGlobalShape(false);
    KDRTest::expectNear(rider.getShapeGlobalPoint(0, 0), Vector2(2.5f, 9.5f));
    KDRTest::expectNear(rider.getAABB().max, Vector2(3.5f, 10.5f));
}

// The sprites sit at (5, 4) and (2, 5) in the world. The box takes its least and greatest x and y
// independently, so its corners (2, 4) and (5, 5) coincide with neither sprite.
TEST(ObjectShapesTest, AnObjectWithoutShapesIsBoundedByItsSprites) {
    TestObject object(Vector2(4.0f, 4.0f));
    int shape = 0;
    EXPECT_FALSE(object.contains(Vector2(4.0f, 4.0f), shape));
    EXPECT_EQ(shape, -1);
    object.addSprite(new Vorlane::Sprite("front", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0),
                     Vector2(1.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, "");
    object.addSprite(new Vorlane::Sprite("back", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0),
                     Vector2(-2.0f, 1.0f), 0.0f, Vector2(1.0f, 1.0f), false, "");
    object._updateGlobalShape(true);
    // Sprites that have not loaded have no size: each is a point.
    KDRTest::expectNear(object.getAABB().min, Vector2(2.0f, 4.0f));
    KDRTest::expectNear(object.getAABB().max, Vector2(5.0f, 5.0f));
}

// A corner's normal is the normalised sum of its two edge normals. At the lower left corner these
// are (1, 0) and (0, 1), giving (h, h), which points inward as the edge normals do for this
// winding.
TEST(ObjectShapesTest, CornerNormalsHalveTheTurn) {
    TestObject object;
    object.addShape(square(1.0f));
    const float h = std::sqrt(0.5f);
    KDRTest::expectNear(object.getShapePointNormal(0, 0), Vector2(h, h));
    KDRTest::expectNear(object.getShapePointNormal(0, 2), Vector2(-h, -h));
}

// The ray crosses the square at x = -1 and x = 1, and the nearer crossing, 4 units from the start,
// is reported.
TEST(ObjectShapesTest, ARayMeetsTheNearestEdgeAndPassesTheVacuumVolume) {
    TestObject object;
    object.addShape(square(1.0f));
    float distance = 0.0f;
    Vector2 point;
    ASSERT_TRUE(object.rayIntersect(Vector2(-5.0f, 0.0f), Vector2(5.0f, 0.0f), distance, point));
    EXPECT_NEAR(distance, 4.0f, 1e-5f);
    KDRTest::expectNear(point, Vector2(-1.0f, 0.0f));

    // On a miss the outputs are still written: the full ray length of 10 and the ray's end point.
    EXPECT_FALSE(object.rayIntersect(Vector2(-5.0f, 3.0f), Vector2(5.0f, 3.0f), distance, point));
    EXPECT_NEAR(distance, 10.0f, 1e-5f);
    EXPECT_EQ(point, Vector2(5.0f, 3.0f));

    Vorlane::PropertyList vacuum;
    vacuum["VacuumOn"] = "1";
    object.setProperties(vacuum);
    object._buildVaccuum();
    ASSERT_TRUE(object.hasVacuum());
    // This ray crosses the fan's volume at (5, 0), and contains confirms that the point is inside.
    // A vacuum volume must not count as an obstacle for rays, although it is stored among the
    // shapes.
    EXPECT_FALSE(object.rayIntersect(Vector2(5.0f, -3.0f), Vector2(5.0f, 3.0f), distance, point));
    int shape = -1;
    EXPECT_TRUE(object.contains(Vector2(5.0f, 0.0f), shape));
    EXPECT_TRUE(object.shapeIndexIsVacuumVolume(shape));
}

// Upright, the bar reaches x = 0.25 and the block begins at x = 2. Turned flat it reaches 2.75.
// Its end corners then lie in the block while none of the block's corners lie in the bar, so
// asking from both sides shows that the answer is symmetric.
TEST(ObjectShapesTest, ObjectsOverlapInTheWorldWithTheirTurnsAndScales) {
    TestObject bar(Vector2(0.0f, 0.0f));
    bar.addShape({Vector2(-0.25f, -2.75f), Vector2(0.25f, -2.75f), Vector2(0.25f, 2.75f), Vector2(-0.25f, 2.75f)});
    TestObject block(Vector2(2.5f, 0.0f));
    block.addShape(square(0.5f));
    EXPECT_FALSE(bar.intersects(&block));
    EXPECT_FALSE(block.intersects(&bar));

    // Turned flat, the bar reaches into the block.
    bar.setAngleForce(1.5707964f);
    EXPECT_TRUE(bar.intersects(&block));
    EXPECT_TRUE(block.intersects(&bar));

}

// A particle's motion is its position minus its old position. Both cases are pushed out to the top
// edge at y = 1, but the old position is rewritten only for a particle heading inward; the one
// already heading out keeps (0.5, 0.5).
TEST(ObjectShapesTest, ParticlesInsideArePushedOutAndLoseMostOfTheirInwardSpeed) {
    const Vorlane::AABB bounds(Vector2(-20.0f, -20.0f), Vector2(20.0f, 20.0f));
    Cascadoria::Fluids fluids(10, bounds);
    const auto& water = CascadoriaConstants::FluidDescriptions[CascadoriaConstants::FT_Rodur];
    const struct {
        const char* name;
        Vector2 position;
        Vector2 previous;
        Vector2 oldAfter;
    } cases[] = {
        // Moving down into the top edge at (0.5, -0.5) a step: the reflection is damped to 5 %.
        {"moving in", Vector2(0.5f, 0.8f), Vector2(0.0f, 1.3f), Vector2(0.5f, 1.0f) - Vector2(0.5f, 0.025f)},
        {"moving out", Vector2(0.5f, 0.8f), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f)},
    };
    // Clockwise corners: the edge normals point outward.
    const std::vector<Vector2> clockwise = {Vector2(-1.0f, -1.0f), Vector2(-1.0f, 1.0f), Vector2(1.0f, 1.0f),
                                            Vector2(1.0f, -1.0f)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object;
        object.addShape(clockwise);
        const int index = fluids.addParticle(CascadoriaConstants::FT_Rodur, water.particleMass, c.position,
                                             c.previous, water.initialTemperature, 0.0f);
        ASSERT_GE(index, 0);
        const Cascadoria::ParticleDescription description(CascadoriaConstants::FT_Rodur, index, 1);
        // Starts as true so the check proves that the collision itself clears it: being pushed out
        // doesn't remove the particle.
        bool remove = true;
        object.particleHasCollided(&fluids, description, 0, remove);
        EXPECT_FALSE(remove);
        const Vorlane::FluidParticle& particle =
            fluids.getParticlesForFluid(CascadoriaConstants::FT_Rodur)->getParticle(index);
        KDRTest::expectNear(particle.position, Vector2(0.5f, 1.0f));
        KDRTest::expectNear(particle.oldPosition, c.oldAfter);
        // Takes the particle out again so the next case starts without it.
        fluids.removeParticle(description);
    }
}

// The object has shape 0 with corners 0 to 3, so 1 and 4 are the first indexes out of range. The
// expected text is the name of the offending argument in the message printed on exit.
TEST(ObjectShapesDeathTest, CornerQueriesOutsideTheShapesStopTheProgram) {
    TestObject object;
    object.addShape(square(1.0f));
    EXPECT_DEATH(object.getShapeGlobalPoint(1, 0), "shapeIndex");
    EXPECT_DEATH(object.getShapeGlobalPoint(0, 4), "pointIndex");
    Vector2 point;
    Vector2 normal;
    EXPECT_DEATH(object.getClosestPointOnShape(Vector2(0.0f, 0.0f), 3, point, normal), "shapeIndex");
}

}  // namespace
