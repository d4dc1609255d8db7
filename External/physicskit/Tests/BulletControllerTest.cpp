/*
 * Tests the capsule character controller against real scene geometry: falling, standing still,
 * sliding along a wall, steps, slopes and controllers passing one another. The fixture builds a
 * floor and a controller manager, Make places a capsule and Walk moves it in small steps while
 * gathering the collision flags. Most expected heights come from one sum: half the cap distance
 * 0.7, radius 0.3 and skin 0.08 put the centre of a standing capsule at 1.08.
 */
#include "External/physicskit/NxController.h"
#include "External/physicskit/Tests/KitTestScene.h"

#include <cmath>

namespace {

class ShapeHits : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
        // One entry for each report, so a shape touched by several moves appears several times;
        // the size counts reports, not different shapes.
        shapes.push_back(hit.shape);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
    std::vector<NxShape*> shapes;
};

// A floor whose top is y = 0 and a capsule controller of radius 0.3 and cap distance 1.4
// standing on it (centre 1.0 + skin).
class BulletControllerTest : public KitTestScene {
protected:
    void SetUp() override {
        KitTestScene::SetUp();
        // Centre -0.5 plus half height 0.5 puts the top at y = 0. This has to follow the base
        // SetUp, as the box goes into the scene made there.
        floor = Box(NxVec3(0, -0.5f, 0), NxVec3(20, 0.5f, 20), 0);
        manager = NxCreateControllerManager(nullptr);
    }
    void TearDown() override {
        // Goes before the base TearDown, because the controllers have actors in the scene that is
        // taken down there.
        NxReleaseControllerManager(manager);
        KitTestScene::TearDown();
    }
    NxCapsuleController* Make(const NxVec3& centre, float slopeDegrees = 45) {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3(centre.x, centre.y, centre.z);
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = 0.3f;
        // The limit is a cosine, so a steeper slope has a smaller value: 45 degrees gives about
        // 0.707, a 20 degree slope 0.94 is above it and a 60 degree slope 0.5 below.
        desc.slopeLimit = std::cos(slopeDegrees / 180 * 3.1415927f);
        desc.callback = &hits;
        desc.climbingMode = CLIMB_CONSTRAINED;
        // The cast is right because the description is a capsule's. A null result stays null
        // through it, so the caller's check still works.
        return static_cast<NxCapsuleController*>(manager->createController(scene, desc));
    }
    static NxVec3 Position(NxController& controller) {
        const NxExtendedVec3& p = controller.getPosition();
        return NxVec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    }
    // Walks by step along the direction count times; answers the flags of every move or'ed.
    NxU32 Walk(NxController& controller, const NxVec3& step, int count) {
        NxU32 all = 0;
        for (int i = 0; i < count; ++i) {
            NxU32 flags = 0;
            // A little downward motion is added to each step to press the capsule onto the ground;
            // without it a level walk would not report the floor and would not follow ground that
            // falls away. The mask 0xFFFFFFFF has all group bits set.
            controller.move(step + NxVec3(0, -0.05f, 0), 0xFFFFFFFF, 0, flags);
            all |= flags;
        }
        return all;
    }

    NxActor* floor = nullptr;
    NxControllerManager* manager = nullptr;
    ShapeHits hits;
};

TEST_F(BulletControllerTest, FallingOntoTheFloorStopsWithTheFlagBelow) {
    NxController* controller = Make(NxVec3(0, 1.5f, 0));
    ASSERT_NE(controller, nullptr);
    NxU32 flags = 0;
    // From 1.5 the whole move would end at 0.5, inside the floor; just 0.42 of it can be used
    // before the capsule rests at 1.08.
    controller->move(NxVec3(0, -1, 0), 0xFFFFFFFF, 0, flags);
    EXPECT_EQ(flags, NxU32(NXCC_COLLISION_DOWN));
    // The capsule grown by the skin rests on the floor: 0.7 + 0.38 above it.
    EXPECT_NEAR(Position(*controller).y, 1.08f, 0.01f);
    ASSERT_EQ(hits.shapes.size(), 1u);
    EXPECT_EQ(hits.shapes[0], floor->getShapes()[0]);
}

TEST_F(BulletControllerTest, AZeroMoveLeavesTheControllerWithNoFlags) {
    NxController* controller = Make(NxVec3(0, 1.08f, 0));
    // Starts at a value other than zero, to show that move writes the flags even when there is
    // nothing to do.
    NxU32 flags = 7;
    controller->move(NxVec3(0, 0, 0), 0xFFFFFFFF, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_NEAR(Position(*controller).y, 1.08f, 1e-5f);
}

TEST_F(BulletControllerTest, AWallStopsTheMoveIntoItAndTheControllerSlidesAlong) {
    // A wall whose face is x = 1, the move goes along +x and +z.
    Box(NxVec3(1.5f, 1, 0), NxVec3(0.5f, 1, 10), 0);
    NxController* controller = Make(NxVec3(0, 1.08f, 0));
    // Twenty steps ask for 2.0 along both axes. Along x the wall stops the centre at 1 - 0.38 =
    // 0.62, while z must still get its full 2.0, which shows sliding instead of stopping.
    NxU32 flags = Walk(*controller, NxVec3(0.1f, 0, 0.1f), 20);
    EXPECT_TRUE(flags & NXCC_COLLISION_SIDES);
    EXPECT_TRUE(flags & NXCC_COLLISION_DOWN);
    NxVec3 end = Position(*controller);
    EXPECT_NEAR(end.x, 1 - 0.38f, 0.02f);
    EXPECT_NEAR(end.z, 2.0f, 0.05f);
}

TEST_F(BulletControllerTest, AStepUpToTheOffsetIsClimbedAndAHigherOneIsNot) {
    struct Case {
        float stepHeight;
        bool climbed;
    } cases[] = {{0.25f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        // The box stands on the floor, as centre and half height are the same number, and reaches
        // from x = 1 to x = 3.
        NxActor* step = Box(NxVec3(2, c.stepHeight / 2, 0), NxVec3(1, c.stepHeight / 2, 2), 0);
        NxController* controller = Make(NxVec3(0, 1.08f, 0));
        Walk(*controller, NxVec3(0.05f, 0, 0), 40);
        NxVec3 end = Position(*controller);
        // The walk asks for 2.0 in x. A blocked capsule stays near 0.62 and a climbing one goes
        // well beyond, so 1.2 separates the two cases; the 0.25 step then leaves the centre at
        // 1.33.
        EXPECT_EQ(end.x > 1.2f, c.climbed) << c.stepHeight << " x " << end.x;
        EXPECT_NEAR(end.y, c.climbed ? 1.08f + c.stepHeight : 1.08f, 0.02f) << c.stepHeight;
        // Controller and step are removed at the end of the pass, so that the next case starts
        // with the bare floor.
        manager->releaseController(*controller);
        scene->releaseActor(*step);
    }
}

TEST_F(BulletControllerTest, ASlopeAboveTheLimitIsNotClimbedAndAGentleOneIs) {
    struct Case {
        float slopeDegrees;
        bool climbed;
    } cases[] = {{20, true}, {60, false}};
    for (const Case& c : cases) {
        // A long board tilted about Z, rising along +x from x = 1.
        float angle = c.slopeDegrees / 180 * 3.1415927f;
        NxBoxShapeDesc board;
        board.dimensions = NxVec3(4, 0.1f, 3);
        NxActorDesc desc;
        desc.shapes.push_back(&board);
        // A turn about Z as a quaternion, which takes half the angle.
        NxQuat q(0, 0, std::sin(angle / 2), std::cos(angle / 2));
        desc.globalPose.M = NxMat33::fromQuat(q);
        // Moves the centre half a board length up the slope from (1, -0.1), so the top surface
        // starts about level with the floor and there is no edge to climb. At 20 degrees the
        // centre is near (4.76, 1.27).
        desc.globalPose.t = NxVec3(1 + 4 * std::cos(angle), 4 * std::sin(angle) - 0.1f, 0);
        NxActor* slope = scene->createActor(desc);
        ASSERT_NE(slope, nullptr);
        NxController* controller = Make(NxVec3(0, 1.08f, 0));
        Walk(*controller, NxVec3(0.05f, 0, 0), 60);
        NxVec3 end = Position(*controller);
        // Sixty steps ask for 3.0 in x. On the gentle slope the surface there is about 0.73 high,
        // which lifts the centre to roughly 1.8; a capsule held at the foot stays near 1.08.
        EXPECT_EQ(end.y > 1.5f, c.climbed) << c.slopeDegrees << " y " << end.y;
        manager->releaseController(*controller);
        scene->releaseActor(*slope);
    }
}

TEST_F(BulletControllerTest, TheKinematicActorFollowsOnUpdateAndCollisionCanBeSwitchedOff) {
    NxController* controller = Make(NxVec3(0, 1.08f, 0));
    NxU32 flags;
    controller->move(NxVec3(1, 0, 0), 0xFFFFFFFF, 0, flags);
    // The move changes the controller's own position; its actor is checked after this update and a
    // simulation step.
    manager->updateControllers();
    Step();
    EXPECT_NEAR(controller->getActor()->getGlobalPosition().x, 1, 0.01f);
    EXPECT_TRUE(controller->getActor()->readBodyFlag(NX_BF_KINEMATIC));
    // Another controller walks through one without collision.
    controller->setCollision(false);
    NxController* other = Make(NxVec3(-1, 1.08f, 0));
    // Goes from -1 to 2, straight through the first controller at x = 1. If that one still
    // collided, two radii and skins of 0.38 would stop the move near 0.24.
    other->move(NxVec3(3, 0, 0), 0xFFFFFFFF, 0, flags);
    EXPECT_NEAR(Position(*other).x, 2, 0.01f);
    EXPECT_EQ(manager->getNbControllers(), 2u);
}

}  // namespace
