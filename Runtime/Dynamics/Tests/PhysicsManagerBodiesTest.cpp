// The manager's write-back, interpolation and zero-length step with real bodies on Bullet.
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

namespace {

class PhysicsManagerBodiesTest : public PhysicsSceneTest {
protected:
    // Without gravity the body keeps its velocity, so its expected position is simply start plus
    // velocity times time. The position is in world space even when a parent is given.
    Rigidbody& Drifter(const char* name, const Vector3f& position, const Vector3f& velocity, int interpolation,
                       Transform* parent = nullptr) {
        GameObject& object = MakeObject(name, position, parent);
        Add<BoxCollider>(object);
        Rigidbody& body = Add<Rigidbody>(object);
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        body.SetInterpolation(interpolation);
        return body;
    }
    // Reads the transform, which is what is shown, and not the simulated pose that
    // Rigidbody::GetPosition gives.
    float X(Rigidbody& body) { return TransformOf(body.GetGameObject()).GetPosition().x; }
};

TEST_F(PhysicsManagerBodiesTest, ParentsAreWrittenBackBeforeTheirNestedBodies) {
    GameObject& parent = MakeObject("parent", Vector3f(0, 0, 0));
    GameObject& child = MakeObject("child", Vector3f(0, 5, 0), &TransformOf(parent));
    // The nested body comes first, so list order alone would write it first.
    Add<BoxCollider>(child);
    Rigidbody& childBody = Add<Rigidbody>(child);
    childBody.SetUseGravity(false);
    Add<BoxCollider>(parent);
    Rigidbody& parentBody = Add<Rigidbody>(parent);
    parentBody.SetUseGravity(false);
    parentBody.SetVelocity(Vector3f(1, 0, 0));
    Steps(10);
    // Ten steps of 0.02 s at speed 1 give 0.2.
    EXPECT_NEAR(TransformOf(parent).GetPosition().x, 0.2f, 1e-3f);
    Vector3f childActor = childBody.GetPosition();
    Vector3f childWorld = TransformOf(child).GetPosition();
    // The child's transform must match its own actor. Were the child written first, the parent's
    // move of 0.02 in the same step would carry it off by that much, far beyond the tolerance.
    EXPECT_NEAR(childWorld.x, childActor.x, 1e-4f);
    EXPECT_NEAR(childWorld.y, childActor.y, 1e-4f);
}

TEST_F(PhysicsManagerBodiesTest, InterpolationLerpsFromThePreviousPoseAndExtrapolationRunsAhead) {
    // The three bodies start 10 apart in y so that they never touch, and differ in nothing but the
    // interpolation mode.
    Rigidbody& lerped = Drifter("lerped", Vector3f(0, 0, 0), Vector3f(1, 0, 0), Rigidbody::kInterpolate);
    Rigidbody& ahead = Drifter("ahead", Vector3f(0, 10, 0), Vector3f(1, 0, 0), Rigidbody::kExtrapolate);
    Rigidbody& plain = Drifter("plain", Vector3f(0, 20, 0), Vector3f(1, 0, 0), Rigidbody::kNoInterpolation);
    Steps(1);
    EXPECT_NEAR(X(lerped), 0.02f, 1e-4f);
    Time().SetTime(0.01);  // half a fixed step past the last one
    Physics().Interpolate();
    // Halfway through the step the interpolated body lies between 0 and 0.02, at 0.01. The
    // extrapolated one runs on from 0.02 by 1 * 0.01 to 0.03, and the plain one stays at the
    // simulated pose.
    EXPECT_NEAR(X(lerped), 0.01f, 1e-4f);
    EXPECT_NEAR(X(ahead), 0.03f, 1e-4f);
    EXPECT_NEAR(X(plain), 0.02f, 1e-4f);
    // A frame without a fixed step still interpolates.
    Time().SetTime(0.015);
    Physics().Interpolate();
    EXPECT_NEAR(X(lerped), 0.015f, 1e-4f);
    // The first fixed step of the next frame starts from the simulated pose.
    Physics().ResetInterpolations();
    EXPECT_NEAR(X(lerped), 0.02f, 1e-4f);
}

TEST_F(PhysicsManagerBodiesTest, ExtrapolationTurnsByTheAngularVelocity) {
    Rigidbody& spinner = Drifter("spinner", Vector3f(), Vector3f(), Rigidbody::kExtrapolate);
    spinner.SetAngularVelocity(Vector3f(0, 2, 0));
    // The limit is raised well above the spin of 2 so that it cannot cut the velocity the expected
    // angle is based on.
    spinner.SetMaxAngularVelocity(100);
    Steps(1);
    Quaternionf simulated = spinner.GetRotation();
    Time().SetTime(0.01);
    Physics().Interpolate();
    // A spin of 2 rad/s over 0.01 s turns by 0.02 rad. The turn is multiplied on the left, so it
    // is about the world's y axis.
    Quaternionf expected = NormalizeQuaternion(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.02f) * simulated);
    Quaternionf shown = TransformOf(spinner.GetGameObject()).GetRotation();
    // A quaternion and its negation are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(Dot(shown, expected)), 1, 1e-5f);
}

TEST_F(PhysicsManagerBodiesTest, ABodyTeleportedBetweenStepsIsLeftAloneUntilAStepRan) {
    Rigidbody& body = Drifter("body", Vector3f(), Vector3f(1, 0, 0), Rigidbody::kInterpolate);
    Steps(1);
    body.SetPosition(Vector3f(5, 0, 0));
    Time().SetTime(0.01);
    Physics().Interpolate();
    // The teleport changed the body, but the transform still shows the 0.02 of the last step:
    // interpolating here would blend from a pose that is no longer valid.
    EXPECT_NEAR(X(body), 0.02f, 1e-4f);
    Steps(1);
    // The step starts from the new place: 5 + 0.02 = 5.02. With the time still at 0.01,
    // interpolation then shows the middle between 5 and 5.02.
    EXPECT_NEAR(X(body), 5.02f, 1e-3f);
    Physics().Interpolate();
    EXPECT_NEAR(X(body), 5.01f, 1e-3f);
}

TEST_F(PhysicsManagerBodiesTest, AKinematicBodyMovedByItsTransformIsSeenByQueriesAfterTheZeroStep) {
    GameObject& object = MakeObject("platform", Vector3f(0, 0, 0));
    Add<BoxCollider>(object);
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetIsKinematic(true);
    Steps(1);
    Time().SetTimeScale(0);
    TransformOf(object).SetPosition(Vector3f(0, 0, 10));
    // With time stopped no fixed step would bring the new transform pose to the queries; the
    // zero-length step does so without advancing the simulation.
    Physics().ZeroTimeStep();
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(Vector3f(0, 5, 10), Vector3f(0, -1, 0), 10, hit, -1));
    // The ray starts at y = 5 and goes down onto the top face of a unit box centred at 0, which
    // lies at 0.5.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // A kinematic body moved by its transform is not written back.
    EXPECT_TRUE(body.GetMovedByTransform());
}

TEST_F(PhysicsManagerBodiesTest, BoxesFallOntoTheGroundAndComeToRest) {
    Ground();
    Rigidbody& first = FallingBox("first", Vector3f(0, 3, 0));
    Rigidbody& second = FallingBox("second", Vector3f(0.2f, 5, 0));
    // 300 steps are 6 seconds, enough to fall and settle. The ground's top is at 0, so the lower
    // box centre rests at 0.5 and the one stacked on it at 1.5.
    Steps(300);
    EXPECT_NEAR(TransformOf(first.GetGameObject()).GetPosition().y, 0.5f, 0.1f);
    EXPECT_NEAR(TransformOf(second.GetGameObject()).GetPosition().y, 1.5f, 0.15f);
}

}  // namespace
