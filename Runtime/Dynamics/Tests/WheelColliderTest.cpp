/*
 * Builds bodies with wheels in a physics test scene and checks the collider against the kit shape
 * behind it. The small tests read values straight from that shape after a setter, a rescale or a
 * reparent; the last one steps a whole car until it settles, then drives and brakes it. Its three
 * phases share one scene, so each starts from the state the one before it left, and the settling
 * steps must come first for the force and distance checks to hold.
 */
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/Graphics/Tests/ReportLog.h"

#include <algorithm>

namespace {

class WheelColliderTest : public PhysicsSceneTest {
protected:
    WheelCollider& WheelOn(GameObject& object) { return Add<WheelCollider>(object); }
    // The wheel's own object has no body, so the collider has to find the one on the parent.
    WheelCollider& WheelUnder(GameObject& body, const char* name, const Vector3f& position) {
        GameObject& child = MakeObject(name, position, &TransformOf(body));
        return Add<WheelCollider>(child);
    }
    // A 100 kg box of 2 x 0.5 x 4 with four wheels of radius 0.4 and travel 0.3 at its
    // corners, their hubs 0.5 below its middle, standing on the ground.
    Rigidbody& Car(std::vector<WheelCollider*>& wheels) {
        Ground();
        GameObject& car = MakeObject("car", Vector3f(0, 1.1f, 0));
        Add<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 4));
        Rigidbody& body = Add<Rigidbody>(car);
        body.SetMass(100);
        JointSpring spring;
        spring.spring = 5000;
        spring.damper = 600;
        for (float x : {-1.0f, 1.0f}) {
            for (float z : {-1.5f, 1.5f}) {
                // 0.6 is the box's 1.1 less 0.5. With radius 0.4 and travel 0.3 a wheel reaches
                // down to 0.6 - 0.3 - 0.4 = -0.1, below a ground at height 0, so the springs can
                // take the load from the start.
                WheelCollider& wheel = WheelUnder(car, "wheel", Vector3f(x, 0.6f, z));
                wheel.SetRadius(0.4f);
                wheel.SetSuspensionDistance(0.3f);
                wheel.SetSuspensionSpring(spring);
                wheels.push_back(&wheel);
            }
        }
        return body;
    }
    void Drive(int steps) {
        for (int i = 0; i < steps; ++i) Physics().FixedUpdate();
    }
};

TEST_F(WheelColliderTest, WithoutABodyTheWheelReportsAndStaysWithoutShape) {
    ReportLog log;
    GameObject& object = MakeObject("loose");
    WheelCollider& wheel = WheelOn(object);
    // Create gives up before making a shape when no body is found, so the getters answer false or
    // 0 and the torque set below is dropped.
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_FALSE(wheel.IsGrounded());
    EXPECT_EQ(wheel.GetRPM(), 0);
    wheel.SetMotorTorque(10);
    EXPECT_EQ(wheel.GetMotorTorque(), 0);
    const std::vector<std::string>& messages = ReportLog::Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "WheelCollider requires an attached Rigidbody to function."),
              messages.end());
}

TEST_F(WheelColliderTest, TheKitShapeTakesTheWheelsValuesAndTheFrictionlessMaterial) {
    GameObject& car = MakeObject("car");
    Add<Rigidbody>(car);
    WheelCollider& wheel = WheelUnder(car, "wheel", Vector3f(1, 0, 0));
    // Create has to clear this flag on the collider and must not pass it on to the shape.
    wheel.SetIsTrigger(true);
    wheel.Create(nullptr);
    NxWheelShape* shape = wheel.GetWheelShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(wheel.GetIsTrigger());
    EXPECT_FALSE(shape->getFlags() & NX_TRIGGER_ENABLE);
    EXPECT_EQ(shape->getMaterial(), 2);
    EXPECT_EQ(shape->getWheelFlags(), NxU32(NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY));
    EXPECT_EQ(shape->getLateralTireForceFunction().extremumValue, 20000);
    EXPECT_EQ(shape->getSuspension().spring, 1);
    // A mass of 0 is raised to 1e-5, so its inverse is the finite 100000.
    wheel.SetMass(0);
    EXPECT_EQ(wheel.GetMass(), 1e-5f);
    EXPECT_FLOAT_EQ(shape->getInverseWheelMass(), 100000);
    wheel.SetSteerAngle(90);
    EXPECT_NEAR(wheel.GetSteerAngle(), 90, 1e-4f);
    EXPECT_NEAR(shape->getSteerAngle(), 1.5707964f, 1e-6f);
    // One turn a second, 2 pi rad/s, is 60 turns a minute.
    shape->setAxleSpeed(2 * 3.1415927f);
    EXPECT_NEAR(wheel.GetRPM(), 60, 1e-4f);
}

TEST_F(WheelColliderTest, OnlyTheYScaleScalesRadiusAndTravel) {
    GameObject& car = MakeObject("car");
    Add<Rigidbody>(car);
    WheelCollider& wheel = WheelUnder(car, "wheel", Vector3f(1, 0, 0));
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.2f);
    // A y scale of 2 turns 0.5 and 0.2 into 1 and 0.4, x and z change nothing, and a y scale of 0
    // stops at the floor of 1e-5.
    struct Case {
        Vector3f scale;
        float radius, travel;
    } cases[] = {{{1, 2, 1}, 1, 0.4f}, {{3, 1, 1}, 0.5f, 0.2f}, {{1, 1, 5}, 0.5f, 0.2f}, {{1, 0, 1}, 1e-5f, 1e-5f}};
    for (const Case& c : cases) {
        TransformOf(wheel.GetGameObject()).SetLocalScale(c.scale);
        EXPECT_FLOAT_EQ(wheel.GetWheelShape()->getRadius(), c.radius) << c.scale.x << c.scale.y << c.scale.z;
        EXPECT_FLOAT_EQ(wheel.GetWheelShape()->getSuspensionTravel(), c.travel);
    }
}

TEST_F(WheelColliderTest, ReparentingUnderAnotherBodyLeavesTheShapeWhereItWas) {
    GameObject& first = MakeObject("first");
    Rigidbody& firstBody = Add<Rigidbody>(first);
    GameObject& second = MakeObject("second", Vector3f(10, 0, 0));
    Add<Rigidbody>(second);
    WheelCollider& wheel = WheelUnder(first, "wheel", Vector3f(1, 0, 0));
    NxShape* shape = wheel.GetShape();
    TransformOf(wheel.GetGameObject()).SetParent(&TransformOf(second));
    EXPECT_EQ(wheel.GetShape(), shape);
    EXPECT_EQ(&shape->getActor(), firstBody.GetActor());
    // Still the offset from the first body at the origin; a world x of 1 measured from the second
    // body at 10 would be -9.
    EXPECT_NEAR(shape->getLocalPose().t.x, 1, 1e-5f);
}

TEST_F(WheelColliderTest, AFourWheelBodyRestsOnItsSuspensionDrivesAndBrakes) {
    std::vector<WheelCollider*> wheels;
    Rigidbody& body = Car(wheels);
    Transform& car = *body.GetTransformPtr();
    Drive(150);
    for (WheelCollider* wheel : wheels) EXPECT_TRUE(wheel->IsGrounded());
    // Carried by the springs: the box's bottom stays off the ground and the body is still.
    EXPECT_GT(car.GetPosition().y - 0.25f, 0.2f);
    EXPECT_LT(car.GetPosition().y, 1.2f);
    EXPECT_NEAR(body.GetVelocity().y, 0, 0.05f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    // Each wheel carries a quarter of the weight, 981 / 4 = 245.25 N, give or take 60.
    EXPECT_NEAR(hit.force, 100 * 9.81f / 4, 60);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), std::string("ground"));

    float start = car.GetPosition().z;
    // Four wheels of 20 N m over 0.4 m push 100 kg at up to 2 m/s^2.
    for (WheelCollider* wheel : wheels) wheel->SetMotorTorque(20);
    Drive(50);
    // With steps of 0.02 s, 50 of them at 2 m/s^2 from rest cover at most 0.5 * 2 * 1 * 1 = 1 m,
    // which lies inside these bounds.
    EXPECT_GT(car.GetPosition().z - start, 0.5f);
    EXPECT_LT(car.GetPosition().z - start, 1.2f);
    EXPECT_GT(body.GetVelocity().z, 1);
    EXPECT_NEAR(body.GetVelocity().x, 0, 0.05f);
    EXPECT_GT(wheels[0]->GetRPM(), 0);

    for (WheelCollider* wheel : wheels) {
        // The shape holds its motor torque until it is changed, so it is taken off before the
        // brakes are tested.
        wheel->SetMotorTorque(0);
        wheel->SetBrakeTorque(2000);
    }
    Drive(100);
    EXPECT_NEAR(body.GetVelocity().z, 0, 0.05f);
    EXPECT_NEAR(wheels[0]->GetRPM(), 0, 1);
}

}  // namespace
