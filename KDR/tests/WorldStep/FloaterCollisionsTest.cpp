/*
 * Checks what one collision pass does to floaters that meet ground cells, objects or one another:
 * where their points end up, how they move afterwards and whether they are marked as killed. The
 * helpers put bodies into the world and pass() runs the collisions by hand, so the expected
 * numbers can be worked out on paper. A point's motion is its position minus its oldPosition,
 * which is why many tests set or compare both. Loops over cases call makeWorld first and then
 * build new bodies, so no pointer is carried from one world to the next. The balloon reports
 * belong to the fixture and not to the world.
 */
#include "../Interactive/FloaterFixture.h"
#include "WorldStepFixture.h"

#include "Interactive/Bomb.h"
#include "Interactive/Collectible.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Switch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace CascadoriaConstants;
using Cascadoria::InteractiveObject;
using Cascadoria::RodurBalloon;
using Cascadoria::World;
using Cascadoria::WorldStepTestAccess;
using Vorlane::Vector2;

namespace {

// Must stay well below the smallest distances told apart here: the 0.001 of slack between two
// floaters and the 0.002 of motion left after a bounce off a block.
const float kNear = 1.0e-4f;

// A plain object of a clockwise square, so that its outline normals point outward.
class Block : public InteractiveObject {
public:
    // The square is given around the object's own centre, so a block at (0, -1.3) with half 0.5
    // has its top at y -0.8.
    Block(const Vector2& centre, float half, bool popsBalloons = false)
        : InteractiveObject(centre, 0.0f, Vector2(1.0f, 1.0f), true, false) {
        Vorlane::PropertyList properties;
        // Properties are passed as text, so the flag has to become "1" or "0".
        properties["PopsBalloons"] = popsBalloons ? "1" : "0";
        setProperties(properties);
        addShape(KDRTest::clockwiseSquare(half));
    }
};

// The level is the fixture's empty one: 50 x 25 cells of 0.8 over (-20, -10) to (20, 10).
class FloaterCollisionsTest : public WorldStepTest::WorldFixture {
protected:
    // Points are numbered clockwise from the bottom left: 0 bottom left, 1 top left, 2 top right,
    // 3 bottom right. The tests rely on this when they treat 0 and 3 as the bottom edge. The body
    // is built before it is added, and the world holds it from then on; the returned pointer is
    // for looking at it.
    KDRTest::TestFloater* floater(const Vector2& centre, float half) {
        auto* body = new KDRTest::TestFloater(centre);
        KDRTest::buildFloater(*body, {KDRTest::clockwiseSquare(half)}, KDRTest::stillBody());
        WorldStepTestAccess::addObject(*world, body);
        return body;
    }
    // Like floater(), but with a fixed half size of 0.5 and with its callback tied to reports, so
    // that a test can count how often and why it popped.
    KDRTest::TestBalloon* balloon(const Vector2& centre) {
        auto* body = new KDRTest::TestBalloon(centre, 0.0f, Vector2(1.0f, 1.0f));
        KDRTest::buildFloater(*body, {KDRTest::clockwiseSquare(0.5f)}, KDRTest::stillBody());
        body->setCallback(reports.callback());
        WorldStepTestAccess::addObject(*world, body);
        return body;
    }
    // Hands the object back with its own type, so that a test can go on to call members of Switch
    // or Bomb without a cast.
    template <typename Object>
    Object* place(Object* object) {
        WorldStepTestAccess::addObject(*world, object);
        return object;
    }
    World::MaterialInfo& cell(int x, int y) { return WorldStepTestAccess::cell(*world, x, y); }
    // Runs the collisions alone instead of a whole world->update, so a point that meets nothing
    // keeps its exact place.
    void pass() { WorldStepTestAccess::resolveObjectCollisions(*world); }

    KDRTest::BalloonReports reports;
};

void expectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kNear);
    EXPECT_NEAR(actual.y, expected.y, kNear);
}

// ---- Floaters against the level ----------------------------------------------------------

TEST_F(FloaterCollisionsTest, AFloaterThatLeftTheLevelIsKilledSidewaysOrFromAPlainBonusLevel) {
    // A floater counts as out once its whole box is past the side: at x -25 with half 1 its right
    // side is at -24, beyond the level's -20, while at -20.5 it still reaches to -19.5. Leaving
    // through the bottom kills on a bonus level but not on an ordinary one, and the mystery flag
    // lifts the rule for the bonus level.
    const struct {
        const char* name;
        Vector2 centre;
        bool bonus, mystery, killed;
    } cases[] = {
        {"left", Vector2(-25.0f, 0.0f), false, false, true},
        {"right", Vector2(25.0f, 0.0f), false, false, true},
        {"below", Vector2(0.0f, -15.0f), false, false, false},
        {"above", Vector2(0.0f, 15.0f), false, false, false},
        {"below a bonus level", Vector2(0.0f, -15.0f), true, false, true},
        {"above a mystery bonus level", Vector2(0.0f, 15.0f), true, true, false},
        // Its centre is out, but its box still reaches into the level.
        {"half out", Vector2(-20.5f, 0.0f), false, false, false},
        {"inside a bonus level", Vector2(0.0f, 0.0f), true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld();
        // The flags belong to the world just made, so they have to be set after makeWorld.
        WorldStepTestAccess::setBonusLevel(*world, c.bonus);
        WorldStepTestAccess::setMysteryLevel(*world, c.mystery);
        KDRTest::TestFloater* body = floater(c.centre, 1.0f);
        pass();
        EXPECT_EQ(body->getKill(), c.killed);
    }
}

// Point 0 of a floater is put into cell (25, 15), which spans x 0 to 0.8 and y -2.8 to -2.0;
// the cell above it is (25, 14) and a far cell (40, 20) serves as a closest edge. The floor
// edges run along the whole row, so that their ends lie outside the floater.
void floorEdge(World::MaterialInfo& info, float y) {
    // The edge runs from left to right, which makes its normal point up. Swapping the two ends
    // would turn the ground over and push points down.
    info.collisionStatus = World::CS_Edge;
    info.outlineStart = Vector2(-5.0f, y);
    info.outlineEnd = Vector2(5.0f, y);
}

TEST_F(FloaterCollisionsTest, APointInTheGroundIsPushedOutOrPutBackAsItsCellsSay) {
    // The setups are lambdas without captures, as a plain function pointer requires. They cannot
    // reach the fixture's cell() and go through WorldStepTestAccess with the world they are given.
    typedef void (*Setup)(World&);
    // The point starts at (0.4, -2.3) in each case. A push sets it 0.1 above the edge, so an edge
    // at -2.2 gives -2.1. Motion into the ground is reflected and halved: coming from -2.2 it
    // moved by -0.1, leaves with +0.05, and its old position becomes -2.1 - 0.05 = -2.15. A point
    // coming from -2.4 already moves out by 0.1 and keeps that, giving -2.2.
    const struct {
        const char* name;
        Setup setup;
        Vector2 previous;
        Vector2 position;
        Vector2 previousAfter;
    } cases[] = {
        {"an edge cell bounces it off at half speed",
         [](World& w) { floorEdge(WorldStepTestAccess::cell(w, 25, 15), -2.2f); }, Vector2(0.4f, -2.2f),
         Vector2(0.4f, -2.1f), Vector2(0.4f, -2.15f)},
        {"a point already leaving keeps its motion",
         [](World& w) { floorEdge(WorldStepTestAccess::cell(w, 25, 15), -2.2f); }, Vector2(0.4f, -2.4f),
         Vector2(0.4f, -2.1f), Vector2(0.4f, -2.2f)},
        {"a point clear of the edge is left alone",
         [](World& w) { floorEdge(WorldStepTestAccess::cell(w, 25, 15), -2.5f); }, Vector2(0.4f, -2.2f),
         Vector2(0.4f, -2.3f), Vector2(0.4f, -2.2f)},
        {"buried, coming from free ground: put back at rest",
         [](World& w) { WorldStepTestAccess::cell(w, 25, 15).collisionStatus = World::CS_Interior; },
         Vector2(0.4f, -1.9f), Vector2(0.4f, -1.9f), Vector2(0.4f, -1.9f)},
        {"buried, coming from ground with no edge near: put back and turned round",
         [](World& w) {
             WorldStepTestAccess::cell(w, 25, 15).collisionStatus = World::CS_Interior;
             WorldStepTestAccess::cell(w, 25, 14).collisionStatus = World::CS_Interior;
         },
         Vector2(0.4f, -1.9f), Vector2(0.4f, -1.9f), Vector2(0.4f, -1.5f)},
        {"buried, coming from ground beside an edge: pushed off that edge",
         [](World& w) {
             // Both the cell the point is in and the one it came from are solid here, so neither
             // has an edge to offer and the edge has to be found through closestEdgeIndex.
             WorldStepTestAccess::cell(w, 25, 15).collisionStatus = World::CS_Interior;
             WorldStepTestAccess::cell(w, 25, 14).collisionStatus = World::CS_Interior;
             // Cells are indexed row by row, y * 50 + x, so this names cell (40, 20). The motion
             // from -1.9 to -2.3 is -0.4; reflected and halved it is 0.2, and the old position is
             // -2.1 - 0.2 = -2.3.
             WorldStepTestAccess::cell(w, 25, 14).closestEdgeIndex = 20 * 50 + 40;
             floorEdge(WorldStepTestAccess::cell(w, 40, 20), -2.2f);
         },
         Vector2(0.4f, -1.9f), Vector2(0.4f, -2.1f), Vector2(0.4f, -2.3f)},
        {"buried, coming from an edge cell: pushed off the edge it came through",
         [](World& w) {
             WorldStepTestAccess::cell(w, 25, 15).collisionStatus = World::CS_Interior;
             floorEdge(WorldStepTestAccess::cell(w, 25, 14), -2.2f);
         },
         Vector2(0.4f, -1.9f), Vector2(0.4f, -2.1f), Vector2(0.4f, -2.3f)},
        {"algae is met at its own edge",
         [](World& w) {
             World::MaterialInfo& algae = WorldStepTestAccess::cell(w, 25, 15);
             algae.material = MT_Algae;
             floorEdge(algae, -2.2f);
         },
         Vector2(0.4f, -2.2f), Vector2(0.4f, -2.1f), Vector2(0.4f, -2.15f)},
        // An inner algae cell has no edge of its own: nothing to push along.
        {"algae without an edge lets the point be",
         [](World& w) {
             World::MaterialInfo& algae = WorldStepTestAccess::cell(w, 25, 15);
             algae.material = MT_Algae;
             // Start and end coincide, so the edge has no length and no direction from which a
             // normal could be had.
             algae.outlineStart = algae.outlineEnd = Vector2(0.4f, -2.4f);
         },
         Vector2(0.4f, -2.2f), Vector2(0.4f, -2.3f), Vector2(0.4f, -2.2f)},
        {"the legacy rule gives algae open above an edge on its top",
         [](World& w) {
             w.setLegacyBalloonAlgaeCollisions(true);
             World::MaterialInfo& algae = WorldStepTestAccess::cell(w, 25, 15);
             algae.material = MT_Algae;
             // Open above means an edge along the cell's top at y -2.0, so the point goes to -1.9.
             // Without the legacy rule the cell's stored outline is what counts, as in the two
             // algae cases before.
             algae.edgeOutline = World::DirUp;
         },
         Vector2(0.4f, -2.2f), Vector2(0.4f, -1.9f), Vector2(0.4f, -1.95f)},
        {"a plain floater passes over coal",
         [](World& w) { WorldStepTestAccess::cell(w, 25, 15).material = MT_Coal; }, Vector2(0.4f, -2.2f),
         Vector2(0.4f, -2.3f), Vector2(0.4f, -2.2f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld();
        c.setup(*world);
        // The body sits far above the cells under test and only point 0 is pulled down into them,
        // so no other point can disturb the result.
        KDRTest::TestFloater* body = floater(Vector2(0.0f, 3.0f), 1.0f);
        Vorlane::Particle& p = KDRTest::point(*body, 0);
        p.position = Vector2(0.4f, -2.3f);
        p.oldPosition = c.previous;
        // Positions were written straight into the particles, so the shape and the box have to be
        // brought up to date before the pass looks at them.
        body->manualUpdateGlobalShape();
        pass();
        expectNear(p.position, c.position);
        expectNear(p.oldPosition, c.previousAfter);
        EXPECT_FALSE(body->getKill());
    }
}

TEST_F(FloaterCollisionsTest, TheLegacyAlgaeEdgeIsKeptInTheCell) {
    world->setLegacyBalloonAlgaeCollisions(true);
    World::MaterialInfo& algae = cell(25, 15);
    algae.material = MT_Algae;
    algae.edgeOutline = World::DirRight;
    KDRTest::TestFloater* body = floater(Vector2(3.0f, -2.4f), 1.0f);
    KDRTest::placePoint(*body, 0, Vector2(0.5f, -2.4f));
    pass();
    // Open to the right: an edge across the right side of the cell, facing right.
    expectNear(algae.outlineStart, Vector2(0.8f, -2.2f));
    expectNear(algae.outlineEnd, Vector2(0.8f, -2.6f));
    expectNear(KDRTest::point(*body, 0).position, Vector2(0.9f, -2.4f));
}

TEST_F(FloaterCollisionsTest, AGroundCornerInsideTheOutlinePushesTheNearestSegmentBack) {
    // The corner (0.5, -0.8) lies 0.2 inside the bottom edge, a quarter of the way from
    // point 3 at (1, -1) to point 0 at (-1, -1).
    World::MaterialInfo& ledge = cell(25, 13);
    // Only the start of this edge is inside the floater; its other end at x 5 is far outside and
    // takes no part.
    ledge.collisionStatus = World::CS_Edge;
    ledge.outlineStart = Vector2(0.5f, -0.8f);
    ledge.outlineEnd = Vector2(5.0f, -0.8f);
    KDRTest::TestFloater* body = floater(Vector2(0.0f, 0.0f), 1.0f);
    pass();
    // The nearer end, point 3, takes three quarters of the push.
    expectNear(KDRTest::point(*body, 3).position, Vector2(1.0f, -0.85f));
    expectNear(KDRTest::point(*body, 0).position, Vector2(-1.0f, -0.95f));
    expectNear(KDRTest::point(*body, 1).position, Vector2(-1.0f, 1.0f));
}

// Two of the balloon's points lie on coal, in two different cells, and the pass runs twice; still
// there must be a single report. The plank has a point on coal as well and shows that coal harms
// balloons and not floaters in general.
TEST_F(FloaterCollisionsTest, ABalloonOnCoalPopsOnceWithTheCoalReason) {
    cell(25, 15).material = MT_Coal;
    cell(26, 15).material = MT_Coal;
    KDRTest::TestBalloon* popped = balloon(Vector2(0.8f, -1.9f));
    KDRTest::placePoint(*popped, 0, Vector2(0.4f, -2.3f));
    KDRTest::placePoint(*popped, 3, Vector2(1.2f, -2.3f));
    popped->manualUpdateGlobalShape();
    cell(18, 15).material = MT_Coal;
    KDRTest::TestFloater* plank = floater(Vector2(-5.0f, -1.8f), 1.0f);
    KDRTest::placePoint(*plank, 0, Vector2(-5.4f, -2.3f));
    plank->manualUpdateGlobalShape();
    pass();
    pass();
    EXPECT_EQ(reports.reasons, std::vector<RodurBalloon::RodurBalloonCallbackReason>{RodurBalloon::RBCR_PoppedByCoal});
    // The pass marks the balloon as killed but leaves it in place, so it can still be read here.
    EXPECT_TRUE(popped->getKill());
    EXPECT_FALSE(plank->getKill());
}

// ---- Floaters against objects ------------------------------------------------------------

TEST_F(FloaterCollisionsTest, FloaterPointsInsideAnObjectArePutOnItsOutline) {
    place(new Block(Vector2(0.0f, 0.0f), 1.0f));
    // Its bottom points at y 0.8, 0.2 inside the block's top.
    KDRTest::TestFloater* body = floater(Vector2(0.0f, 1.3f), 0.5f);
    // Gives point 0 a downward motion of 0.1, while point 3 stays at rest for comparison.
    KDRTest::point(*body, 0).oldPosition = Vector2(-0.5f, 0.9f);
    pass();
    // Against an object the points land exactly on the outline, without the 0.1 of clearance that
    // ground cells give.
    expectNear(KDRTest::point(*body, 0).position, Vector2(-0.5f, 1.0f));
    expectNear(KDRTest::point(*body, 3).position, Vector2(0.5f, 1.0f));
    // The reflected motion (0, 0.1) scaled by its own normal part 0.1 and the elasticity 0.2.
    expectNear(KDRTest::point(*body, 0).oldPosition, Vector2(-0.5f, 0.998f));
    // Point 3 had no motion, so its old position moves along with it and the push adds no speed.
    expectNear(KDRTest::point(*body, 3).oldPosition, Vector2(0.5f, 1.0f));
    // The box has to follow the pushed points within the same pass.
    expectNear(body->getAABB().min, Vector2(-0.5f, 1.0f));
}

// No point of the floater is inside the block, so the overlap shows only when the block's corners
// are tested against the floater. With a corner on either side of the middle, both ends of the
// bottom edge rise by the full 0.2 and the top stays where it was.
TEST_F(FloaterCollisionsTest, AnObjectCornerInsideAFloaterPushesTheFacingSegment) {
    // The block's top corners at y -0.8 poke 0.2 into the floater's bottom edge.
    place(new Block(Vector2(0.0f, -1.3f), 0.5f));
    KDRTest::TestFloater* body = floater(Vector2(0.0f, 0.0f), 1.0f);
    pass();
    expectNear(KDRTest::point(*body, 0).position, Vector2(-1.0f, -0.8f));
    expectNear(KDRTest::point(*body, 3).position, Vector2(1.0f, -0.8f));
    expectNear(KDRTest::point(*body, 1).position, Vector2(-1.0f, 1.0f));
}

// The floater's bottom at y 0.8 lies inside the button's top at 1.0 in both runs, so the switch
// type alone decides the outcome.
TEST_F(FloaterCollisionsTest, AFloaterPressingAMomentarySwitchTurnsItOn) {
    const struct {
        const char* type;
        bool on;
    } cases[] = {{"momentary", true}, {"flip", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        makeWorld();
        auto* button = place(new Cascadoria::Switch(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
        Vorlane::PropertyList properties;
        properties["SwitchType"] = c.type;
        button->setProperties(properties);
        button->addShape(KDRTest::clockwiseSquare(1.0f));
        floater(Vector2(0.0f, 1.3f), 0.5f);
        pass();
        EXPECT_EQ(button->isOn(), c.on);
    }
}

TEST_F(FloaterCollisionsTest, AFloaterTouchingABombLightsItsFuse) {
    auto* touched = place(new Cascadoria::Bomb(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
    touched->addShape(KDRTest::clockwiseSquare(1.0f));
    // The second bomb spans x 7 to 9, clear of the floater, and shows that the pass arms a bomb by
    // contact and not just for being in the level.
    auto* apart = place(new Cascadoria::Bomb(Vector2(8.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
    apart->addShape(KDRTest::clockwiseSquare(1.0f));
    floater(Vector2(0.0f, 1.3f), 0.5f);
    pass();
    EXPECT_EQ(touched->getState(), Cascadoria::Bomb::BS_Armed);
    EXPECT_EQ(apart->getState(), Cascadoria::Bomb::BS_Idle);
}

TEST_F(FloaterCollisionsTest, AnObjectThatPopsBalloonsPopsOneOnceAndPushesNothing) {
    place(new Block(Vector2(0.0f, 0.0f), 1.0f, true));
    KDRTest::TestBalloon* popped = balloon(Vector2(0.0f, 1.3f));
    pass();
    pass();
    EXPECT_EQ(reports.reasons,
              std::vector<RodurBalloon::RodurBalloonCallbackReason>{RodurBalloon::RBCR_PoppedByObject});
    EXPECT_TRUE(popped->getKill());
    // The bottom points are still 0.2 deep in the block, as they were placed: popping takes the
    // place of the push.
    expectNear(KDRTest::point(*popped, 0).position, Vector2(-0.5f, 0.8f));

    // A plain floater is only pushed.
    makeWorld();
    place(new Block(Vector2(0.0f, 0.0f), 1.0f, true));
    KDRTest::TestFloater* plank = floater(Vector2(0.0f, 1.3f), 0.5f);
    pass();
    EXPECT_FALSE(plank->getKill());
    expectNear(KDRTest::point(*plank, 0).position, Vector2(-0.5f, 1.0f));
}

// The overlap is the same 0.2 that moves a floater out of a block, yet here the point keeps its
// place.
TEST_F(FloaterCollisionsTest, CollectiblesAreNotMet) {
    auto* coin = place(new Cascadoria::Collectible(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f)));
    coin->addShape(KDRTest::clockwiseSquare(1.0f));
    KDRTest::TestFloater* body = floater(Vector2(0.0f, 1.3f), 0.5f);
    pass();
    expectNear(KDRTest::point(*body, 0).position, Vector2(-0.5f, 0.8f));
}

// ---- Floaters against each other ---------------------------------------------------------

// How far the deepest point of one floater lies inside the other's outline; 0 for none.
float deepestInside(Cascadoria::Floater& points, Cascadoria::Floater& outline) {
    float deepest = 0.0f;
    for (int i = 0; i < static_cast<int>(points.getPointParticles()->getNumParticles()); ++i) {
        const Vector2 p = KDRTest::point(points, i).position;
        int shape = -1;
        Vector2 closest;
        Vector2 normal;
        if (outline.contains(p, shape)) {
            deepest = std::fmax(deepest, outline.getClosestPointOnShape(p, shape, closest, normal));
        }
    }
    return deepest;
}

// Each reaches 0.4 into the other; one pass takes most of that away, a few leave them
// touching at the outline.
TEST_F(FloaterCollisionsTest, TwoOverlappingFloatersAreSeparated) {
    KDRTest::TestFloater* left = floater(Vector2(0.0f, 0.0f), 1.0f);
    // Shifted by 0.5 upward so that one corner of each lies in the other: (1, 1) of the left and
    // (0.6, -0.5) of the right. The way out sideways is 0.4 and the way up or down 0.5, so the
    // sideways one is nearest and the two part along x.
    KDRTest::TestFloater* right = floater(Vector2(1.6f, 0.5f), 1.0f);
    ASSERT_NEAR(deepestInside(*left, *right), 0.4f, kNear);
    ASSERT_NEAR(deepestInside(*right, *left), 0.4f, kNear);
    pass();
    EXPECT_LT(deepestInside(*left, *right), 0.05f);
    EXPECT_LT(deepestInside(*right, *left), 0.05f);
    EXPECT_LT(left->getWorldPosition().x, 0.0f);
    EXPECT_GT(right->getWorldPosition().x, 1.6f);
    pass();
    pass();
    EXPECT_LT(deepestInside(*left, *right), 0.005f);
    EXPECT_LT(deepestInside(*right, *left), 0.005f);
}

TEST_F(FloaterCollisionsTest, AFloaterOnAnImmovableOneTakesTheWholePush) {
    KDRTest::TestFloater* ground = floater(Vector2(0.0f, 0.0f), 1.0f);
    for (int i = 0; i < 4; ++i) {
        // A mass of zero makes a point immovable. It is set on all four, so that no part of the
        // ground can give way.
        KDRTest::point(*ground, i).mass = 0.0f;
    }
    // Its bottom points 0.2 inside the top of the immovable one, falling by 0.1 a step.
    KDRTest::TestFloater* body = floater(Vector2(0.0f, 1.3f), 0.5f);
    for (int i : {0, 3}) {
        KDRTest::point(*body, i).oldPosition = KDRTest::point(*body, i).position + Vector2(0.0f, 0.1f);
    }
    pass();
    for (int i = 0; i < 4; ++i) {
        expectNear(KDRTest::point(*ground, i).position, KDRTest::clockwiseSquare(1.0f)[static_cast<size_t>(i)]);
    }
    // Out by the depth and the slack; the motion turned upward by the elasticity.
    EXPECT_NEAR(KDRTest::point(*body, 0).position.y, 1.001f, kNear);
    EXPECT_NEAR(KDRTest::point(*body, 3).position.y, 1.001f, kNear);
    EXPECT_GT(KDRTest::point(*body, 0).position.y - KDRTest::point(*body, 0).oldPosition.y, 0.0f);
}

}  // namespace
