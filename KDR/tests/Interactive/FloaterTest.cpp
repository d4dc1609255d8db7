/*
 * Checks a soft floater's build, its forces, its contacts with fluid particles, its pose and its
 * loading from an object file. Most tests build a clockwise square from stillBody, switch on the
 * one effect they need, run a single update or a single contact, and compare points with numbers
 * worked out by hand. Contacts add to the submersion, and the next update turns it into lift and
 * clears it. The pose is refreshed by a separate call, so after an update the points can stand
 * away from the global outline. The last two tests go through init to cover the drawing strip.
 */
#include "FloaterFixture.h"
#include "InteractiveFixture.h"

#include "Interactive/Collectible.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/StarSeed.h"

#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using Cascadoria::Floater;
using Cascadoria::ParticleDescription;
using CascadoriaConstants::FT_Rodur;
using KDRTest::FluidBox;
using KDRTest::TestFloater;
using KDRTest::buildFloater;
using KDRTest::clockwiseSquare;
using KDRTest::expectNear;
using KDRTest::placePoint;
using KDRTest::point;
using KDRTest::propertiesOf;
using KDRTest::stillBody;
using KDRTest::withEntries;
using Vorlane::PropertyList;
using Vorlane::Vector2;

namespace {

TEST(FloaterTest, TheBuildRingsTheFirstShapeWithEdgeSpringsAfterTheInternalOnes) {
    // The uneven scale tells the sides apart: edge 0-1 is 2 * 3 = 6 long and edge 1-2 is 2 * 2 =
    // 4.
    TestFloater floater(Vector2(1.0f, 0.0f), 0.0f, Vector2(2.0f, 3.0f));
    EXPECT_EQ(floater.getInteractiveType(), Cascadoria::InteractiveObject::IT_Floater);
    EXPECT_EQ(floater.mGravityScale, 2.0f);
    // The ring does not exist until the build, so nothing may ask for a point before it.
    EXPECT_EQ(floater.getPointParticles(), nullptr);
    // A spring's value lists first point, second point, stiffness and damping, in that order.
    buildFloater(floater, {clockwiseSquare(1.0f)},
                 propertiesOf({{"InternalSpring0", "0 2 500 2"}, {"EdgeSpringK", "700"}, {"EdgeSpringDamping", "3"},
                               {"PointMass", "1.5"}}));

    ASSERT_NE(floater.getPointParticles(), nullptr);
    ASSERT_EQ(floater.getPointParticles()->getNumLiveParticles(), 4u);
    // Each point stands on its corner of the first global shape.
    for (int i = 0; i < 4; ++i) {
        expectNear(point(floater, i).position, floater.getGlobalShapes()[0][static_cast<size_t>(i)]);
        EXPECT_EQ(point(floater, i).mass, 1.5f);
    }
    const struct {
        int first;
        int second;
        float rest;
        float stiffness;
        float damping;
    } expected[] = {
        // The diagonal (-2, -2) scaled by (2, 3).
        {0, 2, std::sqrt(52.0f), 500.0f, 2.0f},
        {0, 1, 6.0f, 700.0f, 3.0f},
        {1, 2, 4.0f, 700.0f, 3.0f},
        {2, 3, 6.0f, 700.0f, 3.0f},
        {3, 0, 4.0f, 700.0f, 3.0f},
    };
    // One internal spring and four edge springs. The internal one comes first because the
    // properties are read before the build adds the edges.
    ASSERT_EQ(floater.mSprings.size(), 5u);
    for (size_t i = 0; i < floater.mSprings.size(); ++i) {
        SCOPED_TRACE(i);
        const Floater::InternalSpring& spring = floater.mSprings[i];
        EXPECT_EQ(spring.firstPoint, expected[i].first);
        EXPECT_EQ(spring.secondPoint, expected[i].second);
        EXPECT_NEAR(spring.restLength, expected[i].rest, 1e-4f);
        EXPECT_NEAR(spring.initialRestLength, expected[i].rest, 1e-4f);
        EXPECT_EQ(spring.stiffness, expected[i].stiffness);
        EXPECT_EQ(spring.damping, expected[i].damping);
    }
    EXPECT_EQ(floater.mGoalPositions.size(), 4u);

    // A new size moves the rest lengths; the first ones stay.
    floater.setLocalScale(Vector2(1.0f, 1.0f));
    // Measures the lengths again at scale (1, 1): the diagonal is (2, 2), so the square root of 8,
    // and an edge is 2. The initial length keeps the value of the build.
    floater._updateSpringDs();
    EXPECT_NEAR(floater.mSprings[0].restLength, std::sqrt(8.0f), 1e-4f);
    EXPECT_NEAR(floater.mSprings[0].initialRestLength, std::sqrt(52.0f), 1e-4f);
    EXPECT_NEAR(floater.mSprings[1].restLength, 2.0f, 1e-4f);
}

TEST(FloaterTest, SpringsReadAgainActAgainAndBadOnesAreLoggedAndSkipped) {
    // Must exist before the build, which is where the first five errors are logged.
    VorlaneTest::LogCapture log;
    TestFloater floater;
    // The numbered family stops at its first gap; a malformed value does not stop it.
    buildFloater(floater, {clockwiseSquare(1.0f)},
                 propertiesOf({{"InternalSpring0", "0 2 5"},
                               {"InternalSpring1", "0 two 5 1"},
                               {"InternalSpring2", "1  3 5 1"},
                               {"InternalSpring3", "0 9 5 1"},
                               {"InternalSpring4", "-1 2 5 1"},
                               {"InternalSpring5", "0 2 5 1.5x"},
                               {"InternalSpring7", "0 2 5 1"}}));
    // Only "1 3" survives, before the four edge springs.
    ASSERT_EQ(floater.mSprings.size(), 5u);
    // Spring 2 passes in spite of its double space. The five errors are the missing damping in 0,
    // the word in 1, point 9 in 3, point -1 in 4 and the trailing letter in 5. Spring 7 is never
    // reached, as there is no 6, and so logs nothing.
    EXPECT_EQ(floater.mSprings[0].firstPoint, 1);
    EXPECT_EQ(floater.mSprings[0].secondPoint, 3);
    EXPECT_EQ(log.errorCount(), 5);
    EXPECT_TRUE(log.contains("InternalSpring0"));
    EXPECT_TRUE(log.contains("leaves the ring of 4 points"));

    // After the build a second reading appends, and its springs are checked at once.
    floater.setProperties(propertiesOf({{"InternalSpring0", "0 2 5 1"}, {"InternalSpring1", "4 0 5 1"}}));
    ASSERT_EQ(floater.mSprings.size(), 6u);
    EXPECT_EQ(floater.mSprings[5].firstPoint, 0);
    // The late spring stands behind the four edge springs, and its rest length is still -1, as no
    // length has been measured for it.
    EXPECT_EQ(floater.mSprings[5].restLength, -1.0f);
    EXPECT_EQ(log.errorCount(), 6);
}

TEST(FloaterTest, StretchedEdgeSpringsPullTheirPointsBack) {
    TestFloater floater;
    // Shape matching stays off, so the edge springs alone can pull.
    buildFloater(floater, {clockwiseSquare(1.0f)}, withEntries(stillBody(), {{"EdgeSpringK", "100"}}));
    // Moves point 2 from (1, 1) up by 0.5. Edge 2-3 grows from 2 to 2.5, and edge 1-2 from 2 to
    // the square root of 4.25, about 2.0616.
    placePoint(floater, 2, Vector2(1.0f, 1.5f));
    floater.update(0.1f);
    // Edge 2-3 is 0.5 long too, edge 1-2 0.0616: forces (0, -50) and (-5.9715, -1.4929),
    // over dt^2 = 0.01 at mass 1.
    expectNear(point(floater, 2).position, Vector2(1.0f - 0.059715f, 1.5f - 0.5f - 0.014929f));
    // The same 50 pulls upward here: 50 * 0.01 = 0.5, from -1 to -0.5.
    expectNear(point(floater, 3).position, Vector2(1.0f, -0.5f));
    expectNear(point(floater, 1).position, Vector2(-1.0f + 0.059715f, 1.0f + 0.014929f));
    // Both edges of point 0 still have their rest length. It stays put although its neighbours 1
    // and 3 move in this step, so the forces must come from the positions at the start of the
    // step.
    expectNear(point(floater, 0).position, Vector2(-1.0f, -1.0f));
}

TEST(FloaterTest, ShapeMatchingPullsPointsToTheRigidOutline) {
    TestFloater floater;
    // The large damping is there to be noticed: if it acted on the velocity given below, the
    // points would miss the expected places.
    buildFloater(floater, {clockwiseSquare(1.0f)},
                 withEntries(stillBody(), {{"ShapeMatchingK", "10"}, {"ShapeMatchingDamping", "50"}}));
    // All four pushed out alike: the pose stays, and each goal is its corner.
    for (int i = 0; i < 4; ++i) {
        // Scaling the corners about the origin leaves their mean and their angle alone, so the
        // goals do not shift with the points.
        placePoint(floater, i, floater.getGlobalShapes()[0][static_cast<size_t>(i)] * 1.5f);
        // The velocity alone does not carry a point either: 3 * 0.1 would show up as a shift of
        // 0.3 in x.
        point(floater, i).velocity = Vector2(3.0f, 0.0f);
    }
    // Point 2 starts at (1.5, 1.5) with its goal at (1, 1), and 0.5 * 10 * 0.01 = 0.05 brings it
    // to (1.45, 1.45).
    floater.update(0.1f);
    // e = half a corner; -e * 10 * 0.01, with no damping whatever its value.
    expectNear(point(floater, 2).position, Vector2(1.5f, 1.5f) - Vector2(0.5f, 0.5f) * 0.1f);
    expectNear(point(floater, 0).position, Vector2(-1.5f, -1.5f) + Vector2(0.5f, 0.5f) * 0.1f);
}

TEST(FloaterTest, LiftGrowsWithSubmersionAboveItsThreshold) {
    // Lift starts only above the threshold, so exactly 1.3 still gives nothing. It is reckoned per
    // unit of mass, which is why PointMass 2 rises by the same 0.56. With its own values the body
    // gets (1 - 0.5) * 10 = 5, over 0.01 a rise of 0.05. Gravity is a plain force: 10 / 2 = 5, a
    // fall of 0.05.
    const struct {
        const char* name;
        PropertyList extra;
        float submersion;
        float rise;
    } cases[] = {
        {"below the threshold", PropertyList(), 1.0f, 0.0f},
        {"at the threshold", PropertyList(), 1.3f, 0.0f},
        // (2 - 1.3) * 80 = 56 per unit of mass, over dt^2 = 0.01.
        {"two contacts under the body", PropertyList(), 2.0f, 0.56f},
        {"heavier points rise alike", propertiesOf({{"PointMass", "2"}}), 2.0f, 0.56f},
        {"own threshold and gain", propertiesOf({{"BuoyancyFactorMin", "0.5"}, {"BuoyancyScalar", "10"}}), 1.0f,
         0.05f},
        // Gravity is a force of 10 x the scale, so lighter points fall faster.
        {"gravity alone", propertiesOf({{"GravityScale", "1"}, {"PointMass", "2"}}), 0.0f, -0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFloater floater;
        PropertyList properties = stillBody();
        // The extras go in after stillBody and so win over it; the gravity case needs that to undo
        // the scale of 0.
        for (const auto& entry : c.extra) {
            properties[entry.first] = entry.second;
        }
        buildFloater(floater, {clockwiseSquare(1.0f)}, properties);
        // Stands in for the contacts of a step, which would otherwise have to be made one by one.
        floater.mSubmersion = c.submersion;
        floater.update(0.1f);
        // The update uses the submersion up, so lift lasts only while new contacts keep coming in
        // each step.
        EXPECT_EQ(floater.mSubmersion, 0.0f);
        for (int i = 0; i < 4; ++i) {
            // The update moves the points but leaves the global outline where it was, so the
            // difference between them is the rise of this one step.
            expectNear(point(floater, i).position - floater.getGlobalShapes()[0][static_cast<size_t>(i)],
                       Vector2(0.0f, c.rise));
        }
    }
}

TEST(FloaterTest, LiftPointsUpWhateverTheGravity) {
    TestFloater floater;
    buildFloater(floater, {clockwiseSquare(1.0f)}, stillBody());
    // Gravity itself is off through its scale of 0. Only a lift tied to the gravity direction
    // could push the points sideways here.
    floater.setGravityDir(Vector2(1.0f, 0.0f));
    floater.mSubmersion = 2.0f;
    floater.update(0.1f);
    expectNear(point(floater, 0).position, Vector2(-1.0f, -1.0f + 0.56f));
}

TEST(FloaterTest, ContactsUnderTheBodyCountFullyAndOthersAThird) {
    // Each particle lies 0.1 inside the nearest edge: the bottom, the right and the top one. Since
    // 1.3 is the default threshold, one contact below and one at the side reach 1.33 and just
    // begin to lift, while three at the sides add up to 0.99 and do not.
    const struct {
        const char* name;
        Vector2 position;
        float submersion;
    } cases[] = {
        {"under", Vector2(0.0f, -0.9f), 1.0f},
        {"side", Vector2(0.9f, 0.0f), 0.33f},
        {"top", Vector2(0.0f, 0.9f), 0.33f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidBox box;
        TestFloater floater;
        buildFloater(floater, {clockwiseSquare(1.0f)}, stillBody());
        const ParticleDescription particle = box.add(FT_Rodur, c.position, c.position, 1.0f);
        // Starts as true so that the check below proves the call wrote false rather than left the
        // flag alone.
        bool remove = true;
        floater.particleHasCollided(&box.fluids, particle, 0, remove);
        EXPECT_FALSE(remove);
        EXPECT_NEAR(floater.mSubmersion, c.submersion, 1e-6f);
    }
}

TEST(FloaterTest, ContactsShareThePushByMassAndMasslessSidesTakeNoImpulse) {
    // Inside at depth 0.2 over the bottom edge 3, a quarter of the way from point 3 to
    // point 0; the normal points down.
    const Vector2 inside(0.5f, -0.8f);
    // Positions show how the depth is shared, old positions show the impulse, since motion is the
    // gap between the two. The edge counts with the mass of both its points, 2 here, so the
    // particle takes 2/3 of the depth and the edge 1/3. The approach of 0.1 is answered by 1.2
    // times itself: against massless points the old position goes from -0.9 to -0.78, which turns
    // 0.1 inward into 0.02 outward. Friction cuts the particle's slide from 0.1 to 0.0667 and
    // drags point 3 along by 0.0333.
    const struct {
        const char* name;
        float particleMass;
        const char* pointMass;
        Vector2 previous;
        Vector2 particleAfter;
        Vector2 particleOldAfter;
        Vector2 point3After;
        Vector2 point0After;
        Vector2 point3OldAfter;
    } cases[] = {
        // The edge moves the whole depth and 0.001, three quarters at point 3, and takes
        // jn = 0.12 / 0.5.
        {"massless particle", 0.0f, "1", Vector2(0.5f, -0.9f), inside, Vector2(0.5f, -0.9f),
         Vector2(1.0f, -1.0f + 0.201f * 0.75f), Vector2(-1.0f, -1.0f + 0.201f * 0.25f), Vector2(1.0f, -1.24f)},
        // The particle moves the whole depth and 0.001 and takes all of jn = 1.2 * 0.1.
        {"massless points", 1.0f, "0", Vector2(0.5f, -0.9f), Vector2(0.5f, -1.001f), Vector2(0.5f, -0.78f),
         Vector2(1.0f, -1.0f), Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f)},
        // Masses 1 against 2: two thirds of the depth for the particle; jn = 0.12 / 1.5.
        {"both with mass", 1.0f, "1", Vector2(0.5f, -0.9f), Vector2(0.5f, -0.8f - 0.2f * 2.0f / 3.0f),
         Vector2(0.5f, -0.82f), Vector2(1.0f, -1.0f + 0.2f / 3.0f * 0.75f),
         Vector2(-1.0f, -1.0f + 0.2f / 3.0f * 0.25f), Vector2(1.0f, -1.08f)},
        // Friction along the edge: jt = 0.1 * 0.5 / 1.5.
        {"sliding in", 1.0f, "1", Vector2(0.4f, -0.9f), Vector2(0.5f, -0.8f - 0.2f * 2.0f / 3.0f),
         Vector2(0.4f + 0.1f / 3.0f, -0.82f), Vector2(1.0f, -1.0f + 0.2f / 3.0f * 0.75f),
         Vector2(-1.0f, -1.0f + 0.2f / 3.0f * 0.25f), Vector2(1.0f - 0.1f / 3.0f, -1.08f)},
        // Already leaving: pushed, no impulse.
        {"leaving", 1.0f, "1", Vector2(0.5f, -0.7f), Vector2(0.5f, -0.8f - 0.2f * 2.0f / 3.0f), Vector2(0.5f, -0.7f),
         Vector2(1.0f, -1.0f + 0.2f / 3.0f * 0.75f), Vector2(-1.0f, -1.0f + 0.2f / 3.0f * 0.25f), Vector2(1.0f, -1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidBox box;
        TestFloater floater;
        // PointMass is read during the build, so each case needs a floater of its own.
        buildFloater(floater, {clockwiseSquare(1.0f)}, withEntries(stillBody(), {{"PointMass", c.pointMass}}));
        const ParticleDescription particle = box.add(FT_Rodur, inside, c.previous, c.particleMass);
        // The index is used below to look the particle up, so the case must stop here if the
        // particle was not added.
        ASSERT_GE(particle.mParticleIndex, 0);
        bool remove = true;
        floater.particleHasCollided(&box.fluids, particle, 0, remove);
        EXPECT_FALSE(remove);
        expectNear(box.particle(particle).position, c.particleAfter);
        expectNear(box.particle(particle).oldPosition, c.particleOldAfter);
        expectNear(point(floater, 3).position, c.point3After);
        expectNear(point(floater, 0).position, c.point0After);
        expectNear(point(floater, 3).oldPosition, c.point3OldAfter);
        // The contact counts in full in each case, whatever the masses, and even when the particle
        // is already leaving.
        EXPECT_NEAR(floater.mSubmersion, 1.0f, 1e-6f);
    }
}

TEST(FloaterTest, AContactOnAnotherShapeGetsThePlainResponse) {
    FluidBox box;
    TestFloater floater;
    // Listed clockwise like the square, so its edge normals point outward as well.
    const std::vector<Vector2> aside = {Vector2(4.0f, -1.0f), Vector2(4.0f, 1.0f), Vector2(6.0f, 1.0f),
                                        Vector2(6.0f, -1.0f)};
    buildFloater(floater, {clockwiseSquare(1.0f), aside}, stillBody());
    // Nearest to the second shape's bottom edge, which is its edge 3 as well.
    const ParticleDescription particle = box.add(FT_Rodur, Vector2(5.5f, -0.8f), Vector2(5.5f, -0.8f), 1.0f);
    bool remove = true;
    // The 1 names the shape that was hit. The edge number alone would not tell this contact from
    // one on the ring's own bottom edge.
    floater.particleHasCollided(&box.fluids, particle, 1, remove);
    EXPECT_FALSE(remove);
    // The rigid answer puts the particle on the edge; the ring is untouched.
    expectNear(box.particle(particle).position, Vector2(5.5f, -1.0f));
    for (int i = 0; i < 4; ++i) {
        expectNear(point(floater, i).position, clockwiseSquare(1.0f)[static_cast<size_t>(i)]);
    }
    // Contacts on the second shape add nothing to the lift.
    EXPECT_EQ(floater.mSubmersion, 0.0f);
}

TEST(FloaterTest, AFloaterFlaggedForRemovalLetsParticlesPass) {
    FluidBox box;
    TestFloater floater;
    buildFloater(floater, {clockwiseSquare(1.0f)}, stillBody());
    floater.setKill(true);
    // The same particle as in the case where both sides have mass; there it is pushed out and the
    // edge gives way, here neither moves.
    const ParticleDescription particle = box.add(FT_Rodur, Vector2(0.5f, -0.8f), Vector2(0.5f, -0.9f), 1.0f);
    bool remove = true;
    floater.particleHasCollided(&box.fluids, particle, 0, remove);
    // Passing does not mean removing: the particle stays in the fluid, and the contact adds no
    // submersion.
    EXPECT_FALSE(remove);
    expectNear(box.particle(particle).position, Vector2(0.5f, -0.8f));
    expectNear(point(floater, 3).position, Vector2(1.0f, -1.0f));
    EXPECT_EQ(floater.mSubmersion, 0.0f);
}

TEST(FloaterTest, ThePoseFollowsThePointsAcrossTheHalfTurn) {
    const struct {
        const char* name;
        float turn;
        // Alternate points turned a little more and a little less.
        float wobble;
        float angle;
    } cases[] = {
        {"a small turn", 0.3f, 0.0f, 0.3f},
        // Just below +pi and just above -pi average to -pi, not to 0.
        {"across the seam", Vorlane::PI, 0.01f, -Vorlane::PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFloater floater;
        buildFloater(floater, {clockwiseSquare(1.0f)}, stillBody());
        const Vector2 offset(3.0f, 2.0f);
        // Their mean is (8 / 4, 4 / 4) = (2, 1), which the pose must take over as the velocity of
        // the whole body.
        const Vector2 velocities[] = {Vector2(1.0f, 0.0f), Vector2(3.0f, 0.0f), Vector2(1.0f, 2.0f),
                                      Vector2(3.0f, 2.0f)};
        for (int i = 0; i < 4; ++i) {
            // Two points get the wobble and two its opposite, so it cancels out of the mean turn.
            const float turn = c.turn + (i % 2 == 0 ? c.wobble : -c.wobble);
            const Vector2 corner = clockwiseSquare(1.0f)[static_cast<size_t>(i)];
            placePoint(floater, i, Vorlane::VectorTools::rotateVector(corner, turn) + offset);
            // Has to follow placePoint, which sets the velocity to zero.
            point(floater, i).velocity = velocities[i];
        }
        // Works from the points back to the body: position, velocity and angle come from them,
        // then the outline, the goals and the bounding box. The square is centred on its origin,
        // so the mean of the points is the offset itself.
        floater.manualUpdateGlobalShape();
        expectNear(floater.getLocalPosition(), offset, 1e-3f);
        expectNear(floater.mVelocity, Vector2(2.0f, 1.0f));
        EXPECT_NEAR(floater.getLocalAngle(), c.angle, 1e-4f);
        // The outline is compared with the point, the goals below with a corner turned by the
        // common angle. With a wobble of 0.01 those two places lie about 0.014 apart.
        expectNear(floater.getGlobalShapes()[0][1], point(floater, 1).position);
        expectNear(floater.mGoalPositions[2],
                   Vorlane::VectorTools::rotateVector(Vector2(1.0f, 1.0f), c.angle) + offset, 1e-3f);
        EXPECT_TRUE(floater.getAABB().contains(point(floater, 3).position));
    }
}

TEST(FloaterTest, ResettingTheShapeStopsThePointsOnTheirCorners) {
    TestFloater floater;
    buildFloater(floater, {clockwiseSquare(1.0f)}, stillBody());
    // Set directly rather than through placePoint, so the old position stays behind at the corner
    // and the point has both displacement and velocity to lose.
    point(floater, 1).position = Vector2(9.0f, 9.0f);
    point(floater, 1).velocity = Vector2(4.0f, 4.0f);
    // Corner 1 goes from (-1, 1) to (1, 1). Point and old position land there together, so the
    // move itself leaves no motion for the next step.
    floater.setPositionForce(Vector2(2.0f, 0.0f));
    expectNear(point(floater, 1).position, Vector2(1.0f, 1.0f));
    expectNear(point(floater, 1).oldPosition, Vector2(1.0f, 1.0f));
    expectNear(point(floater, 1).velocity, Vector2(0.0f, 0.0f));
}

TEST(FloaterTest, WithoutAShapeItIsARigidObject) {
    FluidBox box;
    TestFloater floater;
    // With no shape there are no corners to build a ring from. The empty property list keeps the
    // default gravity scale.
    buildFloater(floater, {}, PropertyList());
    EXPECT_EQ(floater.getPointParticles(), nullptr);
    // Its own gravity scale of 2 moves it as it moves a plain object.
    floater.update(0.1f);
    // One step of gravity: 10 * 2 * 0.01 = 0.2 downward, this time on the object and not on
    // points.
    expectNear(floater.getWorldPosition(), Vector2(0.0f, -0.2f));
}

TEST(FloaterTest, CollectiblesAndDucksOutsideAGlideAreNotCollidedWith) {
    TestFloater floater;
    Cascadoria::Collectible collectible(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    Cascadoria::InteractiveObject plain(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false);
    TestFloater other;
    Cascadoria::StarSeed duck(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    Cascadoria::StarSeed gliding(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f));
    // Turns this one into a teleporting star with a teleport under way. The assertion confirms
    // that it glides, so the check below tests the floater's choice and not the set-up.
    gliding.setProperties(propertiesOf({{"StarType", "teleport"}}));
    gliding.addTeleport(Vector2(0.0f, 0.0f), 1.0f, 2.0f, Cascadoria::InteractiveObject::ME_Linear, false, false);
    ASSERT_TRUE(gliding.isSmoothTeleporting());
    EXPECT_FALSE(floater.shouldCollideWithInteractiveObject(&duck));
    EXPECT_TRUE(floater.shouldCollideWithInteractiveObject(&gliding));
    EXPECT_FALSE(floater.shouldCollideWithInteractiveObject(&collectible));
    EXPECT_TRUE(floater.shouldCollideWithInteractiveObject(&plain));
    EXPECT_TRUE(floater.shouldCollideWithInteractiveObject(&other));
    // Null is answered with a refusal, so callers may pass it.
    EXPECT_FALSE(floater.shouldCollideWithInteractiveObject(nullptr));
}

// The fixture supplies the written object files and the recorder whose callback init reports to.
class FloaterFileTest : public KDRTest::InteractiveFixture {};

// The strip stands before the UVs in this file, so its indices can be checked against the number
// of UVs only once both have been read.
TEST_F(FloaterFileTest, TheObjectFileGivesTheDrawStrip) {
    VorlaneTest::LogCapture log;
    const std::string path = writeObject(
        "floaty", "  <Shapes>\n" + shapeElement(clockwiseSquare(1.0f)) + "  </Shapes>\n" +
                      "  <VertIndices><Vert index=\"0\"/><Vert index=\"4\"/><Vert/><Vert index=\"-2\"/>"
                      "<Vert index=\"1\"/></VertIndices>\n"
                      "  <UVs><UV pos=\"0 0\"/><UV pos=\"1 0\"/><UV pos=\"1 1\"/><UV/><UV pos=\"0 1\"/>"
                      "<UV pos=\"0.5 0.5\"/></UVs>\n");
    TestFloater floater;
    floater.init(path, PropertyList(), recorder.callback());
    // The report has arrived by the time init returns, so the results can be read right away.
    ASSERT_EQ(recorder.reported.size(), 1u);
    // Six elements, of which the one without pos is dropped. The later ones move up, so (0.5, 0.5)
    // has index 4.
    EXPECT_EQ(floater.mUVs.size(), 5u);
    expectNear(floater.mUVs[4], Vector2(0.5f, 0.5f));
    // The entry without an index and the negative one are left out, and the rest keep their order.
    // Index 4 is past the four points but is kept because it has a UV.
    EXPECT_EQ(floater.mVertIndices, (std::vector<uint32_t>{0, 4, 1}));
    // The drawing arrays follow the length of the strip, not the number of points or UVs.
    EXPECT_EQ(floater.mDrawPositions.size(), 3u);
    EXPECT_EQ(floater.mDrawUVs.size(), 3u);
    EXPECT_TRUE(log.contains("a UV without pos"));
    // Two bad strip entries and one bad UV.
    EXPECT_EQ(log.errorCount(), 3);
    ASSERT_NE(floater.getPointParticles(), nullptr);
    EXPECT_EQ(floater.getPointParticles()->getNumLiveParticles(), 4u);
}

TEST_F(FloaterFileTest, AStripNamingAMissingUVIsNotDrawn) {
    VorlaneTest::LogCapture log;
    const std::string path =
        writeObject("bad_strip", "  <Shapes>\n" + shapeElement(clockwiseSquare(1.0f)) + "  </Shapes>\n" +
                                     "  <UVs><UV pos=\"0 0\"/><UV pos=\"1 0\"/></UVs>\n"
                                     "  <VertIndices><Vert index=\"0\"/><Vert index=\"2\"/></VertIndices>\n");
    TestFloater floater;
    floater.init(path, PropertyList(), recorder.callback());
    // Two UVs allow the indices 0 and 1. An index of 2 discards the whole strip, its good entry 0
    // included, whereas a missing or negative index costs only its own entry.
    EXPECT_TRUE(floater.mVertIndices.empty());
    EXPECT_TRUE(floater.mDrawPositions.empty());
    EXPECT_TRUE(log.contains("vertex index 2 has no UV"));
}

}  // namespace
