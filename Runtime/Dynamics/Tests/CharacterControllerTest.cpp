/*
 * These tests drive a character controller through its public calls and compare three things: the
 * returned collision flags, the object's transform and the kit controller behind it. A move sweeps
 * the kit controller, hands the touched shapes to the object's handlers and then brings the
 * transform and the velocity up to date. Changes to the component reach the kit side either in
 * place or by making a new kit controller, so kit pointers are fetched again after such a change.
 * Where the kit side is gone, moves answer 0 and the transform stays where it was.
 */
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include <cmath>
#include <limits>

namespace {

// A floor whose top is y = 0 and controllers of radius 0.3, height 2 and skin 0.08, whose
// grown capsule rests with its centre at 1.08.
class CharacterControllerTest : public PhysicsSceneTest {
protected:
    // The frame time is pinned at 1/50 s, so displacement turns into velocity by a factor of 50.
    // The update after the setting is what makes the first frame of a test already have that
    // length.
    CharacterControllerTest() {
        Time().SetCaptureFramerate(50);
        Time().Update();
    }
    // The default position is the resting height on the floor: half the height of 2 plus the skin
    // of 0.08 gives 1.08. Callers that start higher leave a gap to fall through.
    CharacterController& Walker(const char* name = "walker", const Vector3f& position = Vector3f(0, 1.08f, 0)) {
        GameObject& object = MakeObject(name, position);
        CharacterController& walker = Add<CharacterController>(object);
        walker.SetRadius(0.3f);
        return walker;
    }
    // Reads the transform, not the kit controller. The two differ by the centre offset, and by a
    // whole move when the result was not written back.
    static Vector3f PositionOf(Component& component) { return TransformOf(component.GetGameObject()).GetPosition(); }
};

TEST_F(CharacterControllerTest, AZeroMoveRefreshesTheFlagsAndGivesNoVelocity) {
    Ground();
    CharacterController& walker = Walker("walker", Vector3f(0, 1.5f, 0));
    // The gap below is 1.5 - 1.08 = 0.42, so a move of -1 is cut short by the floor and the
    // velocity comes out negative.
    EXPECT_EQ(walker.Move(Vector3f(0, -1, 0)), NXCC_COLLISION_DOWN);
    EXPECT_TRUE(walker.IsGrounded());
    EXPECT_LT(walker.GetVelocity().y, 0);
    // The walker still stands on the floor, yet a move of no length touches nothing. Flags and
    // velocity describe the last move alone, so both are overwritten with zero instead of keeping
    // the landing.
    EXPECT_EQ(walker.Move(Vector3f(0, 0, 0)), 0);
    EXPECT_EQ(walker.GetCollisionFlags(), 0);
    EXPECT_EQ(walker.GetVelocity(), Vector3f(0, 0, 0));
}

TEST_F(CharacterControllerTest, AFrameOfNoTimeGivesZeroVelocityNotNaN) {
    CharacterController& walker = Walker();
    Time().SetTimeScale(0);
    // The time scale takes effect at the next update. Without it the frame would still last 0.02 s
    // and the division by a zero frame time would go untested.
    Time().Update();
    ASSERT_EQ(GetDeltaTime(), 0);
    walker.Move(Vector3f(1, 0, 0));
    EXPECT_EQ(walker.GetVelocity(), Vector3f(0, 0, 0));
}

TEST_F(CharacterControllerTest, TheTransformFollowsTheMoveWithTheCentreOnTheController) {
    Ground();
    CharacterController& walker = Walker();
    // The offset lifts the world centre one unit above the transform. With a zero centre, code
    // that mixed up the two positions would still pass.
    walker.SetCenter(Vector3f(0, 1, 0));
    walker.Move(Vector3f(1, 0, 0));
    EXPECT_NEAR(PositionOf(walker).x, 1, 1e-3f);
    EXPECT_NEAR(walker.GetWorldCenter().y, float(walker.GetController()->getDebugPosition().y), 1e-4f);
    // One unit in a frame of 0.02 s is 50 units per second.
    EXPECT_NEAR(walker.GetVelocity().x, 50, 0.1f);
    // The late step puts the centre's world image on the filtered position, as a teleport
    // would not: the fall speed stays.
    walker.GetController()->setPosition(NxExtendedVec3(3, 1.08, 0));
    Physics().LateUpdate();
    EXPECT_NEAR(walker.GetWorldCenter().x, 3, 1e-4f);
    // The controller was put at height 1.08 and the centre offset is 1, so the transform lands at
    // 1.08 - 1 = 0.08.
    EXPECT_NEAR(PositionOf(walker).y, 0.08f, 1e-4f);
}

TEST_F(CharacterControllerTest, TheControllerManagerLivesFromStartUpToCleanUp) {
    EXPECT_NE(GetControllerManager(), nullptr);
    CharacterController& walker = Walker();
    // The manager goes while a controller is alive. The component has to forget its kit controller
    // and shape at that moment, or the calls below would use freed memory.
    PhysicsManager::CleanupClass();
    EXPECT_EQ(GetControllerManager(), nullptr);
    EXPECT_EQ(walker.GetController(), nullptr);
    EXPECT_EQ(walker.GetShape(), nullptr);
    EXPECT_EQ(walker.Move(Vector3f(1, 0, 0)), 0);
    // The manager is shared by the whole process, so it is made again before the test ends.
    // Otherwise what runs next would start without one.
    PhysicsManager::InitializeClass();
    EXPECT_NE(GetControllerManager(), nullptr);
}

TEST_F(CharacterControllerTest, EveryShapeTouchedIsReportedOnceToTheHandlers) {
    Ground();
    GameObject& wall = MakeObject("wall", Vector3f(1.5f, 1, 0));
    // The wall is one unit thick around x = 1.5, so its near face is at x = 1, well within the
    // move of 2.
    Add<BoxCollider>(wall).SetSize(Vector3f(1, 2, 20));
    CharacterController& walker = Walker();
    Listen(walker.GetGameObject());
    // The small downward part is needed for the floor contact. A purely sideways move would not
    // ask for the DOWN flag.
    int flags = walker.Move(Vector3f(2, -0.1f, 0));
    EXPECT_EQ(flags, NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN);
    // One message is for the floor and one for the wall. Their texts are equal, so the order of
    // the two contacts does not matter here.
    EXPECT_EQ(PhysicsMessages(), (std::vector<std::string>{"walker OnControllerColliderHit null",
                                                           "walker OnControllerColliderHit null"}));
    // The walker stops where its radius and skin meet the wall: 0.3 + 0.08 = 0.38 short of x = 1,
    // which is 0.62.
    EXPECT_NEAR(PositionOf(walker).x, 1 - 0.38f, 0.01f);
}

TEST_F(CharacterControllerTest, AHandlerThatDisablesTheControllerDropsTheRestAndLeavesTheTransform) {
    Ground();
    GameObject& wall = MakeObject("wall", Vector3f(1.5f, 1, 0));
    Add<BoxCollider>(wall).SetSize(Vector3f(1, 2, 20));
    CharacterController& walker = Walker();
    Listen(walker.GetGameObject());
    // The hook runs after a message has been delivered, so the controller goes away between the
    // first hit and the second of the same move.
    AfterPhysicsMessage() = [&](Component&, const std::string&) { walker.SetEnabled(false); };
    walker.Move(Vector3f(2, -0.1f, 0));
    EXPECT_EQ(PhysicsMessages().size(), 1u);
    // The comparison is exact on purpose. The kit controller had already moved when the handler
    // ran, but with the controller gone that result must not be written to the transform.
    EXPECT_EQ(PositionOf(walker), Vector3f(0, 1.08f, 0));
    EXPECT_EQ(walker.GetController(), nullptr);
    EXPECT_EQ(walker.GetShape(), nullptr);
    EXPECT_EQ(walker.Move(Vector3f(1, 0, 0)), 0);
}

TEST_F(CharacterControllerTest, NoHitIsQueuedForAnObjectWithoutHandlers) {
    CharacterController& quiet = Walker("quiet");
    CharacterController& heard = Walker("heard", Vector3f(5, 1.08f, 0));
    Listen(heard.GetGameObject());
    // This is a reference to the queue of the shared report object, so its size is seen changing
    // as the hits below come in.
    std::vector<ControllerHitRecord>& queue = ControllerHitReport::Get().Queue();
    // Both controllers get the same handmade hit, so the listener on one of them is the only
    // difference that can decide what is queued.
    for (CharacterController* walker : {&quiet, &heard}) {
        NxControllerShapeHit hit;
        hit.controller = walker->GetController();
        ControllerHitReport::Get().onShapeHit(hit);
    }
    EXPECT_EQ(queue.size(), 1u);
    // The handmade hit stands for no real contact and must not stay in the shared queue for a
    // later delivery.
    queue.clear();
}

TEST_F(CharacterControllerTest, OffALedgeTheGroundSpeedGoesOnWhileTheFallSpeedGrows) {
    GameObject& ledge = MakeObject("ledge", Vector3f(0, -0.5f, 0));
    // The top of the ledge is at y = 0 and its edge at x = 1. At 2 units per second the walker
    // covers 0.04 a frame and leaves the ledge after some dozens of steps; the bound of 2 stops
    // the loop if it never does.
    Add<BoxCollider>(ledge).SetSize(Vector3f(2, 1, 2));
    CharacterController& walker = Walker();
    // A short push down makes the ground contact, so the walker counts as grounded before the
    // first simple move.
    walker.Move(Vector3f(0, -0.01f, 0));
    ASSERT_TRUE(walker.IsGrounded());
    while (walker.SimpleMove(Vector3f(2, 0, 0))) ASSERT_LT(PositionOf(walker).x, 2);
    float lastFall = walker.GetVelocity().y;
    for (int frame = 0; frame < 5; ++frame) {
        // The speed asked for in the air points the other way, so a walker that obeyed it would
        // show -7 in x. The 2 from the last grounded step must stay.
        EXPECT_FALSE(walker.SimpleMove(Vector3f(-7, 0, 0)));
        EXPECT_NEAR(walker.GetVelocity().x, 2, 1e-3f);
        EXPECT_LT(walker.GetVelocity().y, lastFall);
        lastFall = walker.GetVelocity().y;
    }
    EXPECT_LT(walker.GetFallSpeed(), 0);
    // A teleport ends the fall.
    TransformOf(walker.GetGameObject()).SetPosition(Vector3f(0, 1.5f, 0));
    // Setting the transform from outside clears the fall speed and carries the kit controller
    // along. With no centre offset its height is the transform's own 1.5.
    EXPECT_EQ(walker.GetFallSpeed(), 0);
    EXPECT_NEAR(float(walker.GetController()->getDebugPosition().y), 1.5f, 1e-5f);
}

TEST_F(CharacterControllerTest, TheBoundsAreACubeOfTheRadiusTimesTheLargestScale) {
    GameObject& object = MakeObject("tall");
    TransformOf(object).SetLocalScale(Vector3f(1, 3, -2));
    CharacterController& walker = Add<CharacterController>(object);
    walker.SetHeight(10);
    walker.SetRadius(0.5f);
    AABB bounds = walker.GetBounds();
    // The largest scale is 3, so the half size is 0.5 * 3 = 1.5 on each axis. The height of 10
    // plays no part in it.
    EXPECT_EQ(bounds.m_Extent, Vector3f(1.5f, 1.5f, 1.5f));
    float radius, height;
    // The radius takes the larger of the x and z scales by size, so -2 gives 0.5 * 2 = 1. The
    // height scales by y to 30 and loses both round ends, 30 - 2 * 1 = 28, leaving the straight
    // part of the capsule.
    walker.GetScaledRadiusAndHeight(radius, height);
    EXPECT_FLOAT_EQ(radius, 1);
    EXPECT_FLOAT_EQ(height, 28);
    EXPECT_FLOAT_EQ(walker.GetController()->getRadius(), 1);
}

TEST_F(CharacterControllerTest, VersionOneDataLowersASteepSlopeLimitTo45) {
    struct Case {
        int version;
        float stored, loaded;
    } cases[] = {{1, 60, 45}, {1, 30, 30}, {2, 60, 60}};
    for (const Case& c : cases) {
        // A new walker for each case keeps a value loaded earlier from passing for this one's
        // result.
        CharacterController& walker = Walker();
        TypeTree tree = MakeRoot("CharacterController");
        tree.m_Version = c.version;
        // The slope limit is the only field in the tree. The reader matches fields by name, so the
        // data needs no more than the value under test.
        AddNode(tree, "m_SlopeLimit", "float", 4);
        FinishTree(tree);
        dynamic_array<uint8_t> bytes = TypeTreeWriter().SetFloat("m_SlopeLimit", c.stored).Write(tree);
        MemoryCacheReader input(bytes);
        SafeBinaryRead reader;
        reader.InitRead(input, 0, bytes.size(), tree);
        walker.VirtualRedirectTransfer(reader);
        reader.End();
        EXPECT_EQ(walker.GetSlopeLimit(), c.loaded) << c.version << " " << c.stored;
    }
}

TEST_F(CharacterControllerTest, ARefusedControllerLeavesNoShapeAndMovesAnswerZero) {
    CharacterController& walker = Walker();
    ASSERT_NE(walker.GetShape(), nullptr);
    walker.SetRadius(std::numeric_limits<float>::quiet_NaN());
    // The slope limit makes a new kit controller, and that creation picks up the radius that is
    // not a number. The order matters: the bad radius has to be stored first.
    walker.SetSlopeLimit(30);
    EXPECT_EQ(walker.GetController(), nullptr);
    EXPECT_EQ(walker.GetShape(), nullptr);
    EXPECT_EQ(walker.Move(Vector3f(1, 0, 0)), 0);
    EXPECT_EQ(PositionOf(walker), Vector3f(0, 1.08f, 0));
}

TEST_F(CharacterControllerTest, TheShapeCarriesTheComponentAndTheLayerAndFollowsTheCollisionSwitch) {
    GameObject& object = MakeObject("walker", Vector3f(0, 1.08f, 0));
    // The layer is set before the component is added, so the shape has to take it up when it is
    // made.
    object.SetLayer(5);
    CharacterController& walker = Add<CharacterController>(object);
    NxShape* shape = walker.GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->userData, &walker);
    EXPECT_EQ(shape->getGroup(), 5);
    EXPECT_EQ(walker.GetAttachedRigidbody(), nullptr);
    walker.SetDetectCollisions(false);
    EXPECT_TRUE(shape->getFlag(NX_SF_DISABLE_COLLISION));
    // The slope limit makes a new kit controller.
    walker.SetSlopeLimit(30);
    // The kit holds the cosine of the limit, about 0.866 for 30 degrees, where the component holds
    // degrees.
    EXPECT_NEAR(walker.GetController()->getSlopeLimit(), std::cos(30 / 180.0f * 3.1415927f), 1e-5f);
    // The shape is fetched again because the earlier pointer belonged to the replaced controller.
    // The new shape must get the collision switch from the component.
    EXPECT_TRUE(walker.GetShape()->getFlag(NX_SF_DISABLE_COLLISION));
}

}  // namespace
