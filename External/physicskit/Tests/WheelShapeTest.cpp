/*
 * Checks the tire force curve by itself, then a wheel on an actor in a scene. The second test asks
 * for the wheel's contact before and after one Step.
 */
#include "External/physicskit/NxWheelShape.h"
#include "External/physicskit/Tests/KitTestScene.h"

namespace {

TEST(TireFunctionTest, RisesToTheExtremumFallsToTheAsymptoteAndKeepsTheSlipsSign) {
    NxTireFunctionDesc function;
    function.extremumSlip = 1;
    function.extremumValue = 20000;
    function.asymptoteSlip = 2;
    function.asymptoteValue = 10000;
    function.stiffnessFactor = 0.5f;
    // The stiffness factor 0.5 halves the peak 20000 to 10000 and the asymptote 10000 to 5000;
    // slip 1.5, midway between, gives 7500.
    struct Case {
        float slip, force;
    } cases[] = {{0, 0}, {0.5f, 7500}, {1, 10000}, {1.5f, 7500}, {2, 5000}, {10, 5000}, {-1, -10000}, {-10, -5000}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(function.hermiteEval(c.slip), c.force) << c.slip;
}

class WheelShapeTest : public KitTestScene {};

TEST_F(WheelShapeTest, AWheelAddsNoMassAndFindsTheGroundWithinItsTravel) {
    NxActor* floor = Box(NxVec3(0, -0.5f, 0), NxVec3(10, 0.5f, 10), 0);
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    NxWheelShapeDesc wheel;
    wheel.radius = 0.5f;
    wheel.suspensionTravel = 0.5f;
    wheel.localPose.t = NxVec3(0, -0.5f, 0);
    NxBodyDesc body;
    // With mass 0 and density 1 the mass comes from volume: the box measures 1 by 1 by 1, so mass
    // added by the wheel would show as more than 1.
    body.mass = 0;
    NxActorDesc desc;
    desc.shapes = {&box, &wheel};
    desc.body = &body;
    desc.density = 1;
    desc.globalPose.t = NxVec3(0, 1.2f, 0);
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->getNbShapes(), 2u);
    EXPECT_FLOAT_EQ(actor->getMass(), 1);
    auto* shape = dynamic_cast<NxWheelShape*>(actor->getShapes()[1]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getType(), NX_SHAPE_WHEEL);
    NxWheelContactData contact;
    // Contacts are found by stepping, so there is none yet.
    EXPECT_EQ(shape->getContact(contact), nullptr);
    Step();
    // The hub is about 0.7 above the ground, within the travel plus the radius.
    ASSERT_EQ(shape->getContact(contact), floor->getShapes()[0]);
    EXPECT_NEAR(contact.contactPosition, 0.7f, 0.01f);
    EXPECT_NEAR(contact.contactNormal.y, 1, 1e-4f);
    EXPECT_NEAR(contact.contactPoint.y, 0, 1e-3f);
}

}  // namespace
