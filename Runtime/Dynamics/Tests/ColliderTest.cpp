/*
 * These tests follow a collider's shape through its life: when it exists, which actor it hangs on
 * and what happens when it cannot be made. A collider looks up the parent chain for a body and
 * puts its shape on that body, or on a static actor where there is none. Being disabled or
 * inactive takes the shape away, and bounds and rays then fall back to fixed answers. Since a
 * change may replace the shape, the tests ask the collider for it again instead of keeping a
 * pointer.
 */
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <limits>

namespace {

class ColliderTest : public PhysicsSceneTest {};
class RecordingColliderTest : public RecordingPhysicsSceneTest {};

// Damaged data whose load-time repair has not run: the walk up for a body ends all the same.
TEST_F(ColliderTest, TheWalkUpForABodyEndsOnAParentChainThatLoops) {
    // The two parents are set with the internal call, one in each direction, so each transform is
    // the other's parent and the chain has no root.
    GameObject& first = MakeObject("first");
    GameObject& second = MakeObject("second");
    BoxCollider& box = Add<BoxCollider>(first);
    TransformOf(first).SetParentInternal(&TransformOf(second));
    TransformOf(second).SetParentInternal(&TransformOf(first));
    // There is no body on either object, so the search must both end and answer null.
    EXPECT_EQ(nullptr, box.FindBodyInHierarchy(nullptr));
    // The loop is opened again so that nothing which walks the parents afterwards, such as
    // destroying the objects, meets it.
    TransformOf(first).SetParentInternal(nullptr);
    TransformOf(second).SetParentInternal(nullptr);
}

TEST_F(ColliderTest, AnInactiveOrDisabledColliderHasNoShapeNoBoundsAndNoHits) {
    // This object is inactive from the start, so its collider never gets a shape. The other
    // collider has one and loses it when disabled; both must look the same from outside.
    GameObject& hidden = MakeObject("hidden", Vector3f(1, 2, 3), nullptr, false);
    BoxCollider& inactive = Add<BoxCollider>(hidden);
    GameObject& shown = MakeObject("shown", Vector3f(4, 5, 6));
    BoxCollider& disabled = Add<BoxCollider>(shown);
    disabled.SetEnabled(false);
    struct Case {
        Collider* collider;
        Vector3f position;
    } cases[] = {{&inactive, Vector3f(1, 2, 3)}, {&disabled, Vector3f(4, 5, 6)}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.collider->GetShape(), nullptr);
        AABB bounds = c.collider->GetBounds();
        // Without a shape the bounds shrink to a point at the object's position instead of the
        // world origin.
        EXPECT_EQ(bounds.m_Center, c.position);
        EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
        RaycastHit hit;
        // The ray starts 5 units in front of the position and runs straight through it, so a shape
        // there would be hit.
        EXPECT_FALSE(c.collider->Raycast(c.position + Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, hit));
    }
    disabled.SetEnabled(true);
    EXPECT_NE(disabled.GetShape(), nullptr);
}

TEST_F(ColliderTest, ABodyAddedToAParentTakesTheChildsShapeAndGivesItBackWhenRemoved) {
    GameObject& parent = MakeObject("parent");
    GameObject& child = MakeObject("child", Vector3f(0, 2, 0), &TransformOf(parent));
    SphereCollider& sphere = Add<SphereCollider>(child);
    ASSERT_NE(sphere.GetShape(), nullptr);
    // With no body above it the shape stands on a static actor, so there is a shape but no
    // attached body.
    EXPECT_EQ(sphere.GetAttachedRigidbody(), nullptr);
    Rigidbody& body = Add<Rigidbody>(parent);
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &body);
    // The shape now sits in the body's frame. The body is at the origin, so the child's offset of
    // 2 becomes the local height.
    EXPECT_NEAR(sphere.GetShape()->getLocalPose().t.y, 2, 1e-5f);
    // Removing the body would take its shapes along. The collider has to make one of its own
    // again, at the same world height of 2.
    DestroyObjectWithChecks(&body);
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(sphere.GetAttachedRigidbody(), nullptr);
    EXPECT_NEAR(sphere.GetBounds().m_Center.y, 2, 1e-5f);
}

TEST_F(ColliderTest, ATriggerIsHiddenFromSceneRaysWhenTriggersAreNotHitUntilItIsNoTriggerAgain) {
    // This setting has to come before the box becomes a trigger, because the visibility to rays is
    // settled when the trigger is made.
    Physics().SetRaycastsHitTriggers(false);
    GameObject& object = MakeObject("zone", Vector3f(0, 0, 5));
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetIsTrigger(true);
    RaycastHit hit;
    // The box lies straight ahead at z = 5 and the mask -1 has all its bits set, so being a
    // trigger is the one thing that can hide it.
    EXPECT_FALSE(Physics().Raycast(Vector3f(), Vector3f(0, 0, 1), 100, hit, -1));
    box.SetIsTrigger(false);
    EXPECT_TRUE(Physics().Raycast(Vector3f(), Vector3f(0, 0, 1), 100, hit, -1));
    EXPECT_EQ(hit.collider, &box);
    // A trigger made while triggers are hit stays visible.
    Physics().SetRaycastsHitTriggers(true);
    box.SetIsTrigger(true);
    EXPECT_TRUE(Physics().Raycast(Vector3f(), Vector3f(0, 0, 1), 100, hit, -1));
}

TEST_F(ColliderTest, TheClosestPointInsideTheBoundsIsThePointItself) {
    GameObject& object = MakeObject("box", Vector3f(10, 0, 0));
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(2, 2, 2));
    // The box reaches from x = 9 to 11 and the point is within it on all axes. It comes back
    // unchanged, not pushed out to the nearest face.
    EXPECT_EQ(box.ClosestPointOnBounds(Vector3f(10.5f, 0.25f, -0.5f)), Vector3f(10.5f, 0.25f, -0.5f));
    Vector3f outside = box.ClosestPointOnBounds(Vector3f(20, 0, 0));
    EXPECT_NEAR(outside.x, 11, 1e-3f);
    box.SetEnabled(false);
    // A disabled collider's bounds are a single point, so the answer is the object's position
    // however far off the question is.
    EXPECT_EQ(box.ClosestPointOnBounds(Vector3f(20, 0, 0)), Vector3f(10, 0, 0));
}

TEST_F(ColliderTest, AnInfiniteRaycastDistanceActsAsTheLargestFloat) {
    GameObject& object = MakeObject("far", Vector3f(0, 0, 4000));
    BoxCollider& box = Add<BoxCollider>(object);
    RaycastHit hit;
    EXPECT_FALSE(box.Raycast(Vector3f(), Vector3f(0, 0, 1), 100, hit));
    // The kit needs a finite length, so infinity is replaced by the largest float. The near face
    // of the one-unit box is at 4000 - 0.5 = 3999.5.
    ASSERT_TRUE(box.Raycast(Vector3f(), Vector3f(0, 0, 1), std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(hit.distance, 3999.5f, 1e-2f);
    EXPECT_EQ(hit.collider, &box);
}

TEST_F(ColliderTest, AStaticActorReportsAtLevelTwoOnlyWithAnOnCollisionStayHandler) {
    struct Case {
        int mask;
        NxActorGroup group;
    } cases[] = {{0, 0}, {Component::kHasCollisionEnterExit, 1}, {Component::kHasCollisionStay, 2}};
    for (const Case& c : cases) {
        // The mask is shared by the listeners and says which handlers the next one claims to have,
        // so it is set before Listen adds one.
        PhysicsListener::Mask() = c.mask;
        GameObject& object = MakeObject("wall");
        BoxCollider& box = Add<BoxCollider>(object);
        // The listener comes after the collider, so the actor's group has to reflect a handler
        // that was not there when the shape was made.
        Listen(object);
        EXPECT_EQ(box.GetShape()->getActor().getGroup(), c.group) << c.mask;
    }
}

TEST_F(ColliderTest, TriggersNeverChangeTheBodysMass) {
    GameObject& object = MakeObject("body");
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetMass(2);
    GameObject& child = MakeObject("sensor", Vector3f(3, 0, 0), &TransformOf(object));
    BoxCollider& sensor = Add<BoxCollider>(child);
    sensor.SetIsTrigger(true);
    // The sensor is large and sits 3 units to the side. If it counted as mass, the centre of mass
    // would leave the origin.
    sensor.SetSize(Vector3f(5, 5, 5));
    EXPECT_FLOAT_EQ(body.GetMass(), 2);
    EXPECT_EQ(body.GetCenterOfMass(), Vector3f(0, 0, 0));
}

TEST_F(ColliderTest, TheMaterialInstanceIsMadeOnceAndNamedAfterItsSource) {
    GameObject& object = MakeObject("box");
    BoxCollider& box = Add<BoxCollider>(object);
    PhysicMaterial* first = box.GetMaterialInstance();
    EXPECT_STREQ(first->GetName(), "Default (Instance)");
    // The box's material is set to its own instance. Asking again must return that object and not
    // an instance of an instance.
    box.SetMaterial(PPtr<PhysicMaterial>(first));
    EXPECT_EQ(box.GetMaterialInstance(), first);
    // The kit shape refers to a material by index, so this shows that the instance is what the
    // shape really uses.
    EXPECT_EQ(box.GetShape()->getMaterial(), first->GetMaterialIndex());

    PhysicMaterial* ice = CreateObjectAtRuntime<PhysicMaterial>();
    ice->SetName("Ice");
    ice->SetDynamicFriction(0.05f);
    box.SetMaterial(PPtr<PhysicMaterial>(ice));
    // The new material belongs to someone else, so it is copied with its values, here the friction
    // of 0.05. Changes to the copy leave the source alone.
    PhysicMaterial* copy = box.GetMaterialInstance();
    EXPECT_NE(copy, ice);
    EXPECT_STREQ(copy->GetName(), "Ice (Instance)");
    EXPECT_FLOAT_EQ(copy->GetDynamicFriction(), 0.05f);
    // The materials were made at run time and are not among the scene's game objects, so the test
    // deletes them itself.
    DeleteObjectNow(first);
    DeleteObjectNow(copy);
    DeleteObjectNow(ice);
}

TEST_F(ColliderTest, ANonFinitePoseOnABodyReportsAndLeavesNoShape) {
    GameObject& parent = MakeObject("parent");
    Add<Rigidbody>(parent);
    GameObject& child = MakeObject("child", Vector3f(), &TransformOf(parent));
    ReportRecorder reports;
    // The bad position is in place before the collider is added, so the first attempt to make a
    // shape already meets it. Being under a body, the shape needs a pose relative to that body,
    // and that pose is infinite.
    TransformOf(child).SetLocalPosition(Vector3f(std::numeric_limits<float>::infinity(), 0, 0));
    BoxCollider& box = Add<BoxCollider>(child);
    EXPECT_EQ(box.GetShape(), nullptr);
    bool reported = false;
    // All messages are searched, since other reports may come before or after the expected one.
    for (const std::string& message : reports.messages()) {
        reported |= message.find("Invalid parameter because it was infinity or nan.") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(ColliderTest, ANonFiniteDimensionIsAnIllegalParameterAndLeavesNoShape) {
    GameObject& object = MakeObject("bad");
    ReportRecorder reports;
    // The collider is made without an object so that its radius can be spoiled before any shape is
    // attempted.
    SphereCollider* sphere = static_cast<SphereCollider*>(Object::CreateByClassID(135, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset fills in the defaults and therefore comes before the bad radius, which it would
    // overwrite.
    sphere->Reset();
    sphere->SetRadius(std::numeric_limits<float>::quiet_NaN());
    // Attaching the component is the step that tries to make the shape. It is refused, and the
    // collider is left without one.
    object.AddComponentInternal(sphere);
    EXPECT_EQ(sphere->GetShape(), nullptr);
    bool reported = false;
    for (const std::string& message : reports.messages()) {
        reported |= message.find("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                                 "menu to fix it.") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(ColliderTest, IgnoreCollisionNeedsBothShapes) {
    GameObject& a = MakeObject("a");
    GameObject& b = MakeObject("b");
    BoxCollider& first = Add<BoxCollider>(a);
    BoxCollider& second = Add<BoxCollider>(b);
    Physics().IgnoreCollision(&first, &second, true);
    EXPECT_EQ(GetPhysicsScene()->getShapePairFlags(*first.GetShape(), *second.GetShape()), NX_IGNORE_PAIR);
    // Disabling the second collider takes its shape away, and the kit keeps pair flags between two
    // shapes, so the next call has nothing to apply to.
    second.SetEnabled(false);
    // The recorder starts after the first, successful call, so the first message it holds comes
    // from the failing one.
    ReportRecorder reports;
    Physics().IgnoreCollision(&first, &second, false);
    // The assertion ends the test here if nothing was reported, before the next line reads the
    // first message.
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_NE(reports.messages()[0].find("Ignore collision failed. Both colliders need to be activated when calling "
                                         "this IgnoreCollision"),
              std::string::npos);
}

}  // namespace
