#include "External/physicskit/Tests/KitTestScene.h"
#include "External/physicskit/Tests/PendulumReference.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

const NxReal kPi = 3.14159265f;

class BreakListener : public NxUserNotify {
public:
    bool onJointBreak(NxReal impulse, NxJoint& joint) override {
        impulses.push_back(impulse);
        broken.push_back(&joint);
        return release;
    }
    void onWake(NxActor**, NxU32) override {}
    void onSleep(NxActor**, NxU32) override {}
    std::vector<NxReal> impulses;
    std::vector<NxJoint*> broken;
    bool release = true;
};

class BulletJointsTest : public KitTestScene {
protected:
    // A frame in world space whose axis is x and normal y, at anchor.
    static void WorldFrame(NxJointDesc& desc, NxActor* body, const NxVec3& anchor) {
        desc.actor[0] = body;
        NxMat34 pose = body->getGlobalPose();
        desc.localAnchor[0] = pose.M.transposed() * (anchor - pose.t);
        desc.localAxis[0] = desc.localAxis[1] = NxVec3(1, 0, 0);
        desc.localNormal[0] = desc.localNormal[1] = NxVec3(0, 1, 0);
        desc.localAnchor[1] = anchor;
    }

    static NxReal AngleAboutX(NxActor* body) {
        NxMat33 m = body->getGlobalOrientation();
        return std::atan2(m.m[2][1], m.m[1][1]);
    }
};

TEST_F(BulletJointsTest, AHingeLimitHoldsAgainstADrivingTorque) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxActor* wheel = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxRevoluteJointDesc desc;
    WorldFrame(desc, wheel, NxVec3(0, 0, 0));
    desc.limit.low.value = -kPi / 6;
    desc.limit.high.value = kPi / 6;
    desc.flags = NX_RJF_LIMIT_ENABLED;
    auto* hinge = static_cast<NxRevoluteJoint*>(scene->createJoint(desc));
    ASSERT_NE(hinge, nullptr);
    for (int i = 0; i < 120; ++i) {
        wheel->addTorque(NxVec3(20, 0, 0));
        Step();
    }
    EXPECT_NEAR(std::fabs(AngleAboutX(wheel)), kPi / 6, 0.05f);
    EXPECT_NEAR(std::fabs(hinge->getAngle()), kPi / 6, 0.05f);
    // The hinge axis is the only free one: the centre stays at the anchor.
    EXPECT_LT(wheel->getGlobalPosition().magnitude(), 0.02f);
}

TEST_F(BulletJointsTest, AHingeMotorTurnsAtItsTargetVelocity) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxActor* wheel = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxRevoluteJointDesc desc;
    WorldFrame(desc, wheel, NxVec3(0, 0, 0));
    desc.motor.velTarget = kPi;
    desc.motor.maxForce = 100;
    desc.flags = NX_RJF_MOTOR_ENABLED;
    auto* hinge = static_cast<NxRevoluteJoint*>(scene->createJoint(desc));
    ASSERT_NE(hinge, nullptr);
    Step(30);
    EXPECT_NEAR(std::fabs(hinge->getVelocity()), kPi, 0.05f);
}

TEST_F(BulletJointsTest, AFixedJointKeepsTwoBodiesTogether) {
    NxActor* lower = Box(NxVec3(0, 5, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxActor* upper = Box(NxVec3(0, 6, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxD6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.actor[0] = lower;
    desc.actor[1] = upper;
    desc.localAnchor[0] = NxVec3(0, 0.5f, 0);
    desc.localAnchor[1] = NxVec3(0, -0.5f, 0);
    ASSERT_NE(scene->createJoint(desc), nullptr);
    for (int i = 0; i < 60; ++i) {
        upper->addForce(NxVec3(30, 0, 0));
        Step();
    }
    // The pair tumbles as one: the offset stays put in the lower body's frame.
    NxVec3 offset = lower->getGlobalOrientation().transposed() * (upper->getGlobalPosition() - lower->getGlobalPosition());
    EXPECT_NEAR(offset.x, 0, 0.02f);
    EXPECT_NEAR(offset.y, 1, 0.02f);
    EXPECT_NEAR(offset.z, 0, 0.02f);
    EXPECT_GT(lower->getGlobalPosition().x, 1);  // pushed, and the pair went together
    NxMat33 relative = lower->getGlobalOrientation().transposed() * upper->getGlobalOrientation();
    EXPECT_NEAR(relative.m[0][0], 1, 1e-3f);
    EXPECT_NEAR(relative.m[1][1], 1, 1e-3f);
}

TEST_F(BulletJointsTest, ASpringJointKeepsItsLengthWithinItsRange) {
    NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), 1);
    NxDistanceJointDesc desc;
    WorldFrame(desc, weight, NxVec3(0, 4.25f, 0));
    desc.localAnchor[1] = NxVec3(0, 5, 0);  // 0.75 apart at the start
    desc.minDistance = 0.2f;
    desc.maxDistance = 0.5f;
    desc.spring.spring = 2000;
    desc.spring.damper = 50;
    desc.flags = NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(120);
    NxVec3 anchor = weight->getGlobalPose() * NxVec3(0, 0.25f, 0);
    NxReal length = (NxVec3(0, 5, 0) - anchor).magnitude();
    EXPECT_LT(length, 0.52f);
    EXPECT_GT(length, 0.45f);  // gravity holds it at the far end
}

// Past its maximum a spring distance stretches as Hooke says, m g / k at rest, whatever
// longest step the scene's timing allows.
TEST_F(BulletJointsTest, ASoftDistanceLimitStretchesByItsSpringWhateverTheScenesLongestStep) {
    const NxReal kSpring = 50, kDamper = 10;
    for (NxReal longestStep : {1.0f / 60.0f, 1.0f}) {
        SCOPED_TRACE(longestStep);
        scene->setTiming(longestStep, 8, NX_TIMESTEP_VARIABLE);
        NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), 1);
        NxDistanceJointDesc desc;
        WorldFrame(desc, weight, NxVec3(0, 4, 0));
        desc.localAnchor[1] = NxVec3(0, 4.5f, 0);
        desc.maxDistance = 0.5f;
        desc.spring.spring = kSpring;
        desc.spring.damper = kDamper;
        desc.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        Step(300);
        EXPECT_NEAR(4.5f - weight->getGlobalPosition().y, 0.5f + 9.81f / kSpring, 0.01f);
        scene->releaseJoint(*joint);
        scene->releaseActor(*weight);
    }
}

TEST_F(BulletJointsTest, AHardDistanceLimitStopsAFall) {
    NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), 1);
    NxDistanceJointDesc desc;
    WorldFrame(desc, weight, NxVec3(0, 4, 0));
    desc.maxDistance = 1;
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(120);
    EXPECT_NEAR(weight->getGlobalPosition().y, 3, 0.02f);
}

TEST_F(BulletJointsTest, AJointLoadedPastItsBreakForceIsReportedWithTheImpulseAndReleased) {
    BreakListener listener;
    scene->setUserNotify(&listener);
    NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), 2);
    NxD6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    WorldFrame(desc, weight, NxVec3(0, 4, 0));
    desc.maxForce = 10;  // the weight pulls with about 19.6
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step();
    ASSERT_EQ(listener.broken.size(), 1u);
    EXPECT_EQ(listener.broken[0], joint);
    // Holding the weight still for one step of 1/60 s takes m g dt.
    EXPECT_NEAR(listener.impulses[0], 2 * 9.81f / 60, 0.02f);
    EXPECT_EQ(scene->getNbJoints(), 0u);
    Step(30);
    EXPECT_LT(weight->getGlobalPosition().y, 3.5f);
}

TEST_F(BulletJointsTest, AJointTheNotifyKeepsStaysBroken) {
    BreakListener listener;
    listener.release = false;
    scene->setUserNotify(&listener);
    NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), 2);
    NxD6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    WorldFrame(desc, weight, NxVec3(0, 4, 0));
    desc.maxForce = 10;
    NxJoint* joint = scene->createJoint(desc);
    Step();
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    // A reload does not mend it.
    static_cast<NxD6Joint*>(joint)->loadFromDesc(desc);
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    scene->releaseJoint(*joint);
    EXPECT_EQ(scene->getNbJoints(), 0u);
}

TEST_F(BulletJointsTest, ReleasingAnActorLeavesItsJointsUnbound) {
    NxActor* a = Box(NxVec3(0, 4, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxActor* b = Box(NxVec3(0, 6, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxDistanceJointDesc desc;
    desc.actor[0] = a;
    desc.actor[1] = b;
    desc.maxDistance = 2;
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED;
    auto* joint = static_cast<NxDistanceJoint*>(scene->createJoint(desc));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
    scene->releaseActor(*b);
    EXPECT_EQ(joint->getState(), NX_JS_UNBOUND);
    NxDistanceJointDesc saved;
    joint->saveToDesc(saved);
    EXPECT_EQ(saved.actor[0], a);
    EXPECT_EQ(saved.actor[1], nullptr);
    Step(10);  // no constraint left on the released body
    EXPECT_LT(a->getGlobalPosition().y, 4);
}

TEST_F(BulletJointsTest, InvalidDescriptionsAreRefused) {
    NxActor* body = Box(NxVec3(0, 4, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxActor* ground = Box(NxVec3(0, -1, 0), NxVec3(5, 0.5f, 5), 0);
    NxDistanceJointDesc negativeSpring;
    negativeSpring.actor[0] = body;
    negativeSpring.spring.spring = -1;
    NxD6JointDesc noBody;
    noBody.actor[0] = ground;
    NxRevoluteJointDesc sameBody;
    sameBody.actor[0] = sameBody.actor[1] = body;
    NxRevoluteJointDesc zeroAxis;
    zeroAxis.actor[0] = body;
    zeroAxis.localAxis[0] = NxVec3(0, 0, 0);
    NxD6JointDesc zeroBreakForce;
    zeroBreakForce.actor[0] = body;
    zeroBreakForce.maxForce = 0;
    for (const NxJointDesc* desc :
         std::vector<const NxJointDesc*>{&negativeSpring, &noBody, &sameBody, &zeroAxis, &zeroBreakForce}) {
        EXPECT_EQ(scene->createJoint(*desc), nullptr);
    }
    EXPECT_EQ(scene->getNbJoints(), 0u);
    EXPECT_EQ(output.errors.size(), 5u);
    // The world as either actor is a valid second body; a static actor is too.
    NxD6JointDesc toStatic;
    toStatic.actor[0] = ground;
    toStatic.actor[1] = body;
    EXPECT_NE(scene->createJoint(toStatic), nullptr);
}

// Values a live setter would make invalid are refused with an error and the old kept: a hinge
// with a spring of 50 and damper of 1 keeps swinging about its target as before, where a spring of
// -200 went to NaN and one of -1000 to growing impulses.
TEST_F(BulletJointsTest, ALiveHingeRefusesInvalidValuesAndKeepsItsOwn) {
    const NxReal kNaN = std::nanf("");
    struct Case {
        const char* name;
        std::function<void(NxRevoluteJoint&)> change;
    };
    const Case cases[] = {
        {"spring -200, damper 1", [](NxRevoluteJoint& j) { j.setSpring(NxSpringDesc{-200, 1, 0}); }},
        {"spring -1000", [](NxRevoluteJoint& j) { j.setSpring(NxSpringDesc{-1000, 0, 0}); }},
        {"damper -1", [](NxRevoluteJoint& j) { j.setSpring(NxSpringDesc{50, -1, 0}); }},
        {"target NaN", [=](NxRevoluteJoint& j) { j.setSpring(NxSpringDesc{50, 1, kNaN}); }},
        {"motor force -1", [](NxRevoluteJoint& j) {
             NxMotorDesc motor;
             motor.maxForce = -1;
             j.setMotor(motor);
         }},
        {"limits crossed", [](NxRevoluteJoint& j) {
             NxJointLimitPairDesc limits;
             limits.low.value = 1;
             limits.high.value = -1;
             j.setLimits(limits);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        output.errors.clear();
        NxActor* bob = Sphere(NxVec3(0, 1, 0), 0.1f, 1);
        NxRevoluteJointDesc desc;
        WorldFrame(desc, bob, NxVec3(0, 1, 0));
        desc.localAxis[0] = desc.localAxis[1] = NxVec3(0, 0, 1);
        desc.spring = NxSpringDesc{50, 1, 0.5f};
        desc.motor.maxForce = 2;
        desc.limit.low.value = -1;
        desc.limit.high.value = 1;
        desc.flags = NX_RJF_SPRING_ENABLED | NX_RJF_LIMIT_ENABLED;
        auto* hinge = static_cast<NxRevoluteJoint*>(scene->createJoint(desc));
        ASSERT_NE(hinge, nullptr);
        test.change(*hinge);
        EXPECT_EQ(output.errors.size(), 1u);
        NxRevoluteJointDesc kept;
        hinge->saveToDesc(kept);
        EXPECT_EQ(kept.spring.spring, 50);
        EXPECT_EQ(kept.spring.damper, 1);
        EXPECT_EQ(kept.spring.targetValue, 0.5f);
        EXPECT_EQ(kept.motor.maxForce, 2);
        EXPECT_EQ(kept.limit.low.value, -1);
        Step(120);
        EXPECT_NEAR(hinge->getAngle(), 0.5f, 0.05f);
        scene->releaseJoint(*hinge);
        scene->releaseActor(*bob);
    }
}

// Every kind of joint holding a bob at rest 2 m below its anchor, or a fixed joint holding it
// 2 m out to the side: it breaks within the first step once its force (the bob's weight) or its
// torque (the weight's about the anchor) passes its limit, whatever the mass, and holds below it.
TEST_F(BulletJointsTest, EveryJointBreaksAtItsLimitWithItsAnchorOffTheCentreOfMass) {
    struct Case {
        const char* name;
        bool sideways, byTorque;
        std::function<NxJointDesc*(NxRevoluteJointDesc&, NxD6JointDesc&, NxDistanceJointDesc&)> kind;
    };
    const NxD6JointMotion kLocked = NX_D6JOINT_MOTION_LOCKED, kLimited = NX_D6JOINT_MOTION_LIMITED;
    const Case cases[] = {
        {"hinge", false, false, [](NxRevoluteJointDesc& hinge, NxD6JointDesc&, NxDistanceJointDesc&) { return &hinge; }},
        {"ball", false, false,
         [=](NxRevoluteJointDesc&, NxD6JointDesc& ball, NxDistanceJointDesc&) {
             ball.xMotion = ball.yMotion = ball.zMotion = kLocked;
             return &ball;
         }},
        {"cone", false, false,
         [=](NxRevoluteJointDesc&, NxD6JointDesc& cone, NxDistanceJointDesc&) {
             cone.xMotion = cone.yMotion = cone.zMotion = kLocked;
             cone.twistMotion = cone.swing1Motion = cone.swing2Motion = kLimited;
             cone.twistLimit.low.value = -0.3f;
             cone.twistLimit.high.value = cone.swing1Limit.value = cone.swing2Limit.value = 0.3f;
             return &cone;
         }},
        {"slider", false, false,
         [=](NxRevoluteJointDesc&, NxD6JointDesc& slider, NxDistanceJointDesc&) {
             slider.yMotion = slider.zMotion = kLocked;  // free along the axis, z
             slider.twistMotion = kLimited;
             slider.twistLimit.low.value = -0.3f;
             slider.twistLimit.high.value = 0.3f;
             return &slider;
         }},
        {"rope", false, false,
         [](NxRevoluteJointDesc&, NxD6JointDesc&, NxDistanceJointDesc& rope) {
             rope.maxDistance = 1.7f;  // tied to the top of the bob
             rope.flags = NX_DJF_MAX_DISTANCE_ENABLED;
             return &rope;
         }},
        {"fixed, by force", true, false,
         [=](NxRevoluteJointDesc&, NxD6JointDesc& fixed, NxDistanceJointDesc&) {
             fixed.xMotion = fixed.yMotion = fixed.zMotion = kLocked;
             fixed.twistMotion = fixed.swing1Motion = fixed.swing2Motion = kLocked;
             return &fixed;
         }},
        {"fixed, by torque", true, true,
         [=](NxRevoluteJointDesc&, NxD6JointDesc& fixed, NxDistanceJointDesc&) {
             fixed.xMotion = fixed.yMotion = fixed.zMotion = kLocked;
             fixed.twistMotion = fixed.swing1Motion = fixed.swing2Motion = kLocked;
             return &fixed;
         }},
    };
    const NxReal kStep = 1.0f / 60;
    BreakListener listener;
    scene->setUserNotify(&listener);
    for (const Case& test : cases) {
        for (NxReal mass : {0.01f, 1.0f, 400.0f, 10000.0f}) {
            for (NxReal share : {0.8f, 1.2f}) {
                SCOPED_TRACE(::testing::Message() << test.name << ", " << mass << " kg, limit " << share << " of the load");
                listener.impulses.clear();
                listener.broken.clear();
                NxVec3 at = test.sideways ? NxVec3(2, 3, 0) : NxVec3(0, 1, 0);
                NxActor* bob = Sphere(at, 0.3f, mass);
                NxRevoluteJointDesc hinge;
                NxD6JointDesc sixDegree;
                NxDistanceJointDesc distance;
                NxJointDesc& desc = *test.kind(hinge, sixDegree, distance);
                desc.actor[0] = bob;
                desc.localAnchor[0] = NxVec3(0, 3, 0) - at;
                desc.localAnchor[1] = NxVec3(0, 3, 0);
                desc.localAxis[0] = desc.localAxis[1] = NxVec3(0, 0, 1);
                desc.localNormal[0] = desc.localNormal[1] = NxVec3(1, 0, 0);
                if (&desc == &distance) distance.localAnchor[0] = NxVec3(0, 0.3f, 0);
                NxReal weight = mass * 9.81f;
                if (test.byTorque) {
                    desc.maxTorque = share * weight * 2;
                } else {
                    desc.maxForce = share * weight;
                }
                NxJoint* joint = scene->createJoint(desc);
                ASSERT_NE(joint, nullptr);
                Step(30, kStep);
                if (share < 1) {
                    EXPECT_EQ(listener.broken.size(), 1u);
                    if (listener.broken.size() != 1) {
                        scene->releaseJoint(*joint);
                        scene->releaseActor(*bob);
                        continue;
                    }
                    EXPECT_EQ(listener.broken[0], joint);
                    // Holding the bob still for one step takes its weight, or its weight's torque, times the step.
                    NxReal load = test.byTorque ? weight * 2 : weight;
                    EXPECT_NEAR(listener.impulses[0], load * kStep, 0.05f * load * kStep);
                    EXPECT_LT(bob->getGlobalPosition().y, at.y - 0.5f);  // let go, and fell
                } else {
                    EXPECT_TRUE(listener.broken.empty());
                    EXPECT_LT((bob->getGlobalPosition() - at).magnitude(), 0.02f);
                    scene->releaseJoint(*joint);
                }
                scene->releaseActor(*bob);
            }
        }
    }
}

// The pendulum of PendulumReference.h on the kit's joints, held against Bullet's own, for bobs
// from grams to tonnes.
class KitPendulumTest : public BulletJointsTest {
protected:
    // turning: the bob turns with the swing, as one held at the anchor rigidly does.
    NxActor* Bob(bool turning, const pendulum::Bob& made = pendulum::Bob()) {
        NxActor* bob = Sphere(NxVec3(0, 1, 0), made.radius, made.mass);
        bob->setLinearVelocity(NxVec3(NxReal(pendulum::kSpeed), 0, made.pushZ));
        if (turning) bob->setAngularVelocity(NxVec3(0, 0, NxReal(pendulum::kSpeed / pendulum::kLength)));
        return bob;
    }
    // A frame at the anchor, the bob still unturned: axis and normal the same in both bodies.
    static void AnchorFrame(NxJointDesc& desc, NxActor* bob, const NxVec3& axis, const NxVec3& normal) {
        desc.actor[0] = bob;
        desc.localAnchor[0] = NxVec3(0, 2, 0);
        desc.localAnchor[1] = NxVec3(0, 3, 0);
        desc.localAxis[0] = desc.localAxis[1] = axis;
        desc.localNormal[0] = desc.localNormal[1] = normal;
    }
    pendulum::Swing Measure(NxActor* bob) {
        return pendulum::Measure([&] {
            Step(1, NxReal(pendulum::kStep));
            NxVec3 position = bob->getGlobalPosition();
            return btVector3(position.x, position.y, position.z);
        });
    }
    // Twist and both swings of a six-degree joint move as given, each within +-limit.
    static void SetAngularMotions(NxD6JointDesc& desc, NxD6JointMotion twist, NxD6JointMotion swing1,
                                  NxD6JointMotion swing2, NxReal limit) {
        desc.twistMotion = twist;
        desc.swing1Motion = swing1;
        desc.swing2Motion = swing2;
        desc.twistLimit.low.value = -limit;
        desc.twistLimit.high.value = limit;
        desc.swing1Limit.value = desc.swing2Limit.value = limit;
    }
    // Bullet keeps its pivot within a per cent of the length over the run.
    static void ExpectPivotHeld(const pendulum::Swing& swing) {
        EXPECT_GT(swing.shortest, pendulum::kLength * 0.99);
        EXPECT_LT(swing.longest, pendulum::kLength * 1.01);
    }
    void Release(NxJoint* joint, NxActor* bob) {
        scene->releaseJoint(*joint);
        scene->releaseActor(*bob);
    }
};

TEST_F(KitPendulumTest, AFreeHingeSwingsAsBulletsOwnHingeAndAsPhysicsSays) {
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        SCOPED_TRACE(pendulum::Named(made));
        NxActor* bob = Bob(true, made);
        NxRevoluteJointDesc desc;
        AnchorFrame(desc, bob, NxVec3(0, 0, 1), NxVec3(1, 0, 0));
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        pendulum::Swing kit = Measure(bob);
        pendulum::Swing bullet = pendulum::BulletPendulum(0, false, made).Measure();
        EXPECT_NEAR(kit.largestAngle, bullet.largestAngle, 0.5);
        ExpectPivotHeld(kit);
        EXPECT_NEAR(kit.period, bullet.period, 0.01 * bullet.period);
        if (made.radius == pendulum::kRadius) {
            // A bob of radius 0.1 on a length of 2 adds 0.05 % to a point bob's period.
            EXPECT_NEAR(kit.largestAngle, pendulum::kAmplitude, 1);
            EXPECT_NEAR(kit.period, pendulum::PhysicsPeriod(), 0.01 * pendulum::PhysicsPeriod());
        }
        Release(joint, bob);
    }
}

// The bob let go at 60 degrees on a hinge whose normal lies anyhow about its axis: the normal
// only sets where the angle is 0, so the pivot holds and the period is Bullet's whatever it is.
TEST_F(KitPendulumTest, AHingeHoldsItsPivotWhateverTheNormalAboutItsAxis) {
    pendulum::Swing bullet = pendulum::BulletPendulum(0, true).Measure();
    for (const NxVec3& normal : {NxVec3(1, 0, 0), NxVec3(0, 1, 0), NxVec3(0.6f, 0.8f, 0), NxVec3(-0.5f, -0.866f, 0)}) {
        SCOPED_TRACE(::testing::Message() << normal.x << " " << normal.y);
        NxActor* bob = Sphere(NxVec3(pendulum::kRaisedBob.x(), pendulum::kRaisedBob.y(), 0), pendulum::kRadius,
                              pendulum::kMass);
        NxRevoluteJointDesc desc;
        desc.actor[0] = bob;
        desc.localAnchor[0] = NxVec3(0, 3, 0) - bob->getGlobalPosition();
        desc.localAnchor[1] = NxVec3(0, 3, 0);
        desc.localAxis[0] = desc.localAxis[1] = NxVec3(0, 0, 1);
        desc.localNormal[0] = desc.localNormal[1] = normal;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        pendulum::Swing kit = Measure(bob);
        ExpectPivotHeld(kit);
        EXPECT_NEAR(kit.largestAngle, bullet.largestAngle, 0.5);
        EXPECT_NEAR(kit.period, bullet.period, 0.01 * bullet.period);
        Release(joint, bob);
    }
}

// Limits of +-20 degrees on the axis the pendulum swings about: the hinge's, and the twist
// and each swing of the six-degree joint that the character and configurable joints use,
// the other angular motions locked. The limit is found reached at the start of a step, so
// either side may stop up to one step's turn short of it or past it.
TEST_F(KitPendulumTest, AnAngularLimitStopsThePendulumWhereBulletsOwnHingeDoes) {
    const NxReal limit = NxReal(20 * pendulum::kPi / 180);
    struct Case {
        const char* name;
        bool hinge;
        NxVec3 axis, normal;  // world axis and normal of the frame
        NxD6JointMotion twist, swing1, swing2;
    };
    const NxD6JointMotion kLocked = NX_D6JOINT_MOTION_LOCKED, kLimited = NX_D6JOINT_MOTION_LIMITED;
    const Case cases[] = {
        {"hinge", true, NxVec3(0, 0, 1), NxVec3(1, 0, 0), kLocked, kLocked, kLocked},
        {"twist", false, NxVec3(0, 0, 1), NxVec3(1, 0, 0), kLimited, kLocked, kLocked},
        {"swing 1", false, NxVec3(1, 0, 0), NxVec3(0, 0, 1), kLocked, kLimited, kLocked},
        {"swing 2", false, NxVec3(1, 0, 0), NxVec3(0, 1, 0), kLocked, kLocked, kLimited},
    };
    double past = pendulum::OneStepPast(20);
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        pendulum::Swing bullet = pendulum::BulletPendulum(20, false, made).Measure();
        ASSERT_NEAR(bullet.largestAngle, 20, past);
        for (const Case& test : cases) {
            SCOPED_TRACE(pendulum::Named(made) + ", " + test.name);
            NxActor* bob = Bob(true, made);
            NxRevoluteJointDesc hinge;
            NxD6JointDesc sixDegree;
            NxJointDesc& desc = test.hinge ? static_cast<NxJointDesc&>(hinge) : sixDegree;
            AnchorFrame(desc, bob, test.axis, test.normal);
            hinge.limit.low.value = -limit;
            hinge.limit.high.value = limit;
            hinge.flags = NX_RJF_LIMIT_ENABLED;
            sixDegree.xMotion = sixDegree.yMotion = sixDegree.zMotion = kLocked;
            SetAngularMotions(sixDegree, test.twist, test.swing1, test.swing2, limit);
            NxJoint* joint = scene->createJoint(desc);
            ASSERT_NE(joint, nullptr);
            pendulum::Swing kit = Measure(bob);
            EXPECT_NEAR(kit.largestAngle, 20, past);
            ExpectPivotHeld(kit);
            Release(joint, bob);
        }
    }
}

// A hinge limited to +-20 degrees on pendulums beyond the 2 m one, pushed from the bottom to
// swing to 60: a thin bob on a long arm, whose turning about the pivot outweighs its mass
// 10^5 times, and a heavy bob on a long arm, whose rows Bullet's solver would take as empty
// below its float epsilon. The limit stops it and the pivot holds.
TEST_F(KitPendulumTest, AnAngularLimitStopsALongPendulum) {
    struct Case {
        NxReal mass, radius, length;
    };
    const Case cases[] = {{1, 0.01f, 2}, {10000, 1, 30}};
    const double kLimit = 20, kStep = 0.02;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.mass << " kg, radius " << test.radius << " on " << test.length << " m");
        const NxVec3 anchor(0, 1 + test.length, 0);
        double speed = std::sqrt(2 * pendulum::kGravity * test.length * (1 - std::cos(60 * pendulum::kPi / 180)));
        NxActor* bob = Sphere(NxVec3(0, 1, 0), test.radius, test.mass);
        bob->setLinearVelocity(NxVec3(NxReal(speed), 0, 0));
        bob->setAngularVelocity(NxVec3(0, 0, NxReal(speed / test.length)));
        NxRevoluteJointDesc desc;
        AnchorFrame(desc, bob, NxVec3(0, 0, 1), NxVec3(1, 0, 0));
        desc.localAnchor[0] = NxVec3(0, test.length, 0);
        desc.localAnchor[1] = anchor;
        desc.limit.low.value = -NxReal(kLimit * pendulum::kPi / 180);
        desc.limit.high.value = NxReal(kLimit * pendulum::kPi / 180);
        desc.flags = NX_RJF_LIMIT_ENABLED;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        double largest = 0, shortest = 1e9, longest = 0;
        for (int i = 0; i < 200; ++i) {
            Step(1, NxReal(kStep));
            NxVec3 offset = bob->getGlobalPosition() - anchor;
            largest = std::max(largest, std::fabs(std::atan2(offset.x, -offset.y)) * 180 / pendulum::kPi);
            shortest = std::min(shortest, double(offset.magnitude()));
            longest = std::max(longest, double(offset.magnitude()));
        }
        double rise = std::cos(kLimit * pendulum::kPi / 180) - std::cos(60 * pendulum::kPi / 180);
        double past = std::sqrt(2 * pendulum::kGravity * rise / test.length) * kStep * 180 / pendulum::kPi;
        EXPECT_NEAR(largest, kLimit, past);
        EXPECT_GT(shortest, test.length * 0.99);
        EXPECT_LT(longest, test.length * 1.01);
        Release(joint, bob);
    }
}

// The six-degree joint with its linear and angular motions locked, limited and free, each beside
// the Bullet constraint that allows the same: a slider along the swing axis (free, or limited
// and pushed against its limit), a ball, a cone and twist, a fixed joint. The frame's axis is z,
// the axis of the swing, and its normal x; for the cone the axis is x, so that the swing is its
// second swing.
TEST_F(KitPendulumTest, EveryMixOfMotionsSwingsAsBulletsOwnConstraint) {
    const NxD6JointMotion kLocked = NX_D6JOINT_MOTION_LOCKED, kLimited = NX_D6JOINT_MOTION_LIMITED,
                          kFree = NX_D6JOINT_MOTION_FREE;
    const btScalar limit = btScalar(20 * pendulum::kPi / 180);
    const btScalar kSlide = 0.1f, kPushZ = 0.5f;
    // Bullet's own ball, cone and fixed joint let a small bob's pivot go at its ten iterations;
    // solved to the end they hold it.
    const int kIterations = 1000;
    const btVector3 kBob = pendulum::kBob, z(0, 0, 1), x(1, 0, 0);
    struct Case {
        const char* name;
        bool cone;  // axis x, normal y; else axis z, normal x
        NxD6JointMotion linear[3], twist, swing1, swing2;
        NxReal pushZ;
        double stop;  // where the swing stops, in degrees; below 0 where it is free
        pendulum::Join bullet;
    };
    auto slider = [&](bool limitedSlide, bool limitedTurn) {
        return [=](btRigidBody& bob) {
            btTransform frame = pendulum::FrameAtAnchor(kBob, z, x);
            auto* joint = new btSliderConstraint(bob, btTypedConstraint::getFixedBody(), frame,
                                                 pendulum::WorldFrame(frame, kBob), true);
            joint->setLowerLinLimit(limitedSlide ? -kSlide : 1);
            joint->setUpperLinLimit(limitedSlide ? kSlide : 0);
            joint->setLowerAngLimit(limitedTurn ? -limit : 1);
            joint->setUpperAngLimit(limitedTurn ? limit : 0);
            return joint;
        };
    };
    const Case cases[] = {
        {"slide free, turn free", false, {kFree, kLocked, kLocked}, kFree, kLocked, kLocked, 0, -1, slider(false, false)},
        {"slide free, turn limited", false, {kFree, kLocked, kLocked}, kLimited, kLocked, kLocked, 0, 20,
         slider(false, true)},
        {"slide limited, turn free", false, {kLimited, kLocked, kLocked}, kFree, kLocked, kLocked, kPushZ, -1,
         slider(true, false)},
        {"slide limited, turn limited", false, {kLimited, kLocked, kLocked}, kLimited, kLocked, kLocked, kPushZ, 20,
         slider(true, true)},
        {"ball", false, {kLocked, kLocked, kLocked}, kFree, kFree, kFree, 0, -1,
         [&](btRigidBody& bob) { return new btPoint2PointConstraint(bob, pendulum::kAnchor - kBob); }},
        {"cone", true, {kLocked, kLocked, kLocked}, kLimited, kLimited, kLimited, 0, 20,
         [&](btRigidBody& bob) {
             btTransform frame = pendulum::FrameAtAnchor(kBob, x, btVector3(0, 1, 0));
             auto* joint = new btConeTwistConstraint(bob, btTypedConstraint::getFixedBody(), frame,
                                                     pendulum::WorldFrame(frame, kBob));
             joint->setLimit(limit, limit, limit);
             return joint;
         }},
        {"fixed", false, {kLocked, kLocked, kLocked}, kLocked, kLocked, kLocked, 0, 0,
         [&](btRigidBody& bob) {
             btTransform frame = pendulum::FrameAtAnchor(kBob, z, x);
             return new btFixedConstraint(bob, btTypedConstraint::getFixedBody(), frame,
                                          pendulum::WorldFrame(frame, kBob));
         }},
    };
    double past = pendulum::OneStepPast(20);
    for (const Case& test : cases) {
        // Bullet's own solver keeps to no unit: one run for each size of bob serves every mass.
        std::map<btScalar, pendulum::Swing> bullets;
        for (const pendulum::Bob& made : pendulum::Bobs(test.pushZ)) {
            SCOPED_TRACE(pendulum::Named(made) + ", " + test.name);
            auto found = bullets.find(made.radius);
            if (found == bullets.end()) {
                pendulum::Swing swing = pendulum::BulletPendulum(false, made, test.bullet, kIterations).Measure();
                found = bullets.emplace(made.radius, swing).first;
            }
            const pendulum::Swing& bullet = found->second;
            NxActor* bob = Bob(true, made);
            NxD6JointDesc desc;
            AnchorFrame(desc, bob, test.cone ? NxVec3(1, 0, 0) : NxVec3(0, 0, 1),
                        test.cone ? NxVec3(0, 1, 0) : NxVec3(1, 0, 0));
            desc.xMotion = test.linear[0];
            desc.yMotion = test.linear[1];
            desc.zMotion = test.linear[2];
            desc.linearLimit.value = kSlide;
            SetAngularMotions(desc, test.twist, test.swing1, test.swing2, limit);
            NxJoint* joint = scene->createJoint(desc);
            ASSERT_NE(joint, nullptr);
            pendulum::Swing kit = Measure(bob);
            EXPECT_NEAR(kit.shortest, bullet.shortest, 0.01 * pendulum::kLength);
            EXPECT_NEAR(kit.longest, bullet.longest, 0.01 * pendulum::kLength);
            if (test.stop < 0) {
                EXPECT_NEAR(kit.largestAngle, bullet.largestAngle, 0.5);
                EXPECT_NEAR(kit.period, bullet.period, 0.01 * bullet.period);
            } else {
                // Bullet's own limits are a little softer, and may go half a degree further.
                EXPECT_NEAR(bullet.largestAngle, test.stop, past + 0.5);
                EXPECT_NEAR(kit.largestAngle, test.stop, past);
            }
            Release(joint, bob);
        }
    }
}

// The angle at which a soft limit at 20 degrees of stiffness k, undamped, has taken up the swing
// that would rise to the amplitude: the bob's energy at the bottom (its turning too) is the
// rise's plus the spring's.
double SoftStop(const pendulum::Bob& bob, double stiffness, double limitDegrees = 20) {
    double length = pendulum::kLength, limit = limitDegrees * pendulum::kPi / 180;
    double inertia = bob.mass * length * length + 0.4 * bob.mass * bob.radius * bob.radius;
    double energy = 0.5 * inertia * std::pow(pendulum::kSpeed / length, 2);
    double low = limit, high = pendulum::kPi;
    for (int i = 0; i < 60; ++i) {
        double angle = (low + high) / 2;
        double stored = bob.mass * pendulum::kGravity * length * (1 - std::cos(angle)) +
                        0.5 * stiffness * std::pow(angle - limit, 2);
        (stored > energy ? high : low) = angle;
    }
    return low * 180 / pendulum::kPi;
}

// A soft limit of +-20 degrees on the twist and on a swing, from as weak as the bob's weight
// about the anchor to as stiff as a hard stop, stiffness scaled with the bob: it gives way as far
// as physics says, within one step's turn (the implicit spring loses a little), whatever the mass.
TEST_F(KitPendulumTest, ASoftAngularLimitGivesWayAsFarAsItsSpringTakesUpTheSwing) {
    const NxReal limit = NxReal(20 * pendulum::kPi / 180);
    struct Axis {
        const char* name;
        NxVec3 axis, normal;
        NxD6JointMotion twist, swing2;
    };
    const NxD6JointMotion kLocked = NX_D6JOINT_MOTION_LOCKED, kLimited = NX_D6JOINT_MOTION_LIMITED;
    const Axis axes[] = {
        {"twist", NxVec3(0, 0, 1), NxVec3(1, 0, 0), kLimited, kLocked},
        {"swing 2", NxVec3(1, 0, 0), NxVec3(0, 1, 0), kLocked, kLimited},
    };
    double past = pendulum::OneStepPast(20);
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        double weight = made.mass * pendulum::kGravity * pendulum::kLength;
        for (const Axis& axis : axes) {
            for (double perWeight : {0.3, 10.0, 100.0, 1e4}) {
                SCOPED_TRACE(pendulum::Named(made) + ", " + axis.name + ", stiffness " + std::to_string(perWeight));
                NxActor* bob = Bob(true, made);
                NxD6JointDesc desc;
                AnchorFrame(desc, bob, axis.axis, axis.normal);
                desc.xMotion = desc.yMotion = desc.zMotion = kLocked;
                desc.twistMotion = axis.twist;
                desc.swing1Motion = kLocked;
                desc.swing2Motion = axis.swing2;
                NxReal stiffness = NxReal(perWeight * weight);
                desc.twistLimit.low.value = -limit;
                desc.twistLimit.high.value = limit;
                desc.swing2Limit.value = limit;
                desc.twistLimit.low.spring = desc.twistLimit.high.spring = desc.swing2Limit.spring = stiffness;
                NxJoint* joint = scene->createJoint(desc);
                ASSERT_NE(joint, nullptr);
                pendulum::Swing kit = Measure(bob);
                EXPECT_NEAR(kit.largestAngle, SoftStop(made, stiffness), past);
                ExpectPivotHeld(kit);
                Release(joint, bob);
            }
        }
    }
}

// A spring about the hinge axis towards the bottom, from as weak as the bob's weight about the
// anchor to a hundred times as stiff, on the hinge and as the six-degree joint's twist drive: the
// swing rises as far as physics says, within the bob's turn over one step at the bottom, and a
// stiff spring's swing, small enough for the small-angle period, keeps it within a per cent.
TEST_F(KitPendulumTest, ASpringAboutTheAxisSwingsThePendulumAsPhysicsSays) {
    double oneStep = pendulum::kSpeed / pendulum::kLength * pendulum::kStep * 180 / pendulum::kPi;
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        double weight = made.mass * pendulum::kGravity * pendulum::kLength;
        double inertia = made.mass * pendulum::kLength * pendulum::kLength + 0.4 * made.mass * made.radius * made.radius;
        for (bool hinge : {true, false}) {
            for (double perWeight : {0.3, 10.0, 100.0}) {
                SCOPED_TRACE(pendulum::Named(made) + (hinge ? ", hinge" : ", twist drive") + ", stiffness " +
                             std::to_string(perWeight));
                NxReal stiffness = NxReal(perWeight * weight);
                NxActor* bob = Bob(true, made);
                NxRevoluteJointDesc revolute;
                revolute.spring.spring = stiffness;
                revolute.flags = NX_RJF_SPRING_ENABLED;
                NxD6JointDesc sixDegree;
                sixDegree.xMotion = sixDegree.yMotion = sixDegree.zMotion = NX_D6JOINT_MOTION_LOCKED;
                sixDegree.swing1Motion = sixDegree.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
                sixDegree.twistDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
                sixDegree.twistDrive.spring = stiffness;
                NxJointDesc& desc = hinge ? static_cast<NxJointDesc&>(revolute) : sixDegree;
                AnchorFrame(desc, bob, NxVec3(0, 0, 1), NxVec3(1, 0, 0));
                NxJoint* joint = scene->createJoint(desc);
                ASSERT_NE(joint, nullptr);
                pendulum::Swing kit = Measure(bob);
                EXPECT_NEAR(kit.largestAngle, SoftStop(made, stiffness, 0), oneStep);
                ExpectPivotHeld(kit);
                if (perWeight >= 10) {
                    double period = 2 * pendulum::kPi * std::sqrt(inertia / (stiffness + weight));
                    EXPECT_NEAR(kit.period, period, 0.01 * period);
                }
                Release(joint, bob);
            }
        }
    }
}

// A 1 kg sphere of radius 0.1 hinged at its centre, let go at rest short of the spring's target:
// with a = step^2 * stiffness / inertia, the bob's turn over a step stays within the start's
// error times the lesser of sqrt(a) and 2 (the rigid end), whatever the stiffness; a drive's
// turn rate changes by no more than its force limit allows; and a target near half a turn pulls
// the short way round when the swing passes it.
TEST_F(BulletJointsTest, ASpringAboutAHingeAtTheCentreStaysBoundedHoweverStiff) {
    const NxReal kInertia = 0.4f * 1 * 0.1f * 0.1f;
    struct Case {
        const char* name;
        bool hinge;  // else the six-degree joint's twist drive
        NxReal spring, target, step, forceLimit;
    };
    const NxReal kRigid = 3.4e38f, kNoLimit = NX_MAX_REAL;
    const Case cases[] = {
        {"hinge, a = 5", true, 50, 0.5f, 0.02f, kNoLimit},
        {"hinge, rigid", true, kRigid, 0.5f, 1.0f / 60, kNoLimit},
        {"drive of 1e4, a = 694", false, 1e4f, 0.5f, 1.0f / 60, kNoLimit},
        {"drive, rigid", false, kRigid, 0.5f, 1.0f / 60, kNoLimit},
        {"drive of 1e4 held to 0.004", false, 1e4f, 0.5f, 1.0f / 60, 0.004f},
        {"hinge, target 170 degrees", true, 0.01f, 170 * kPi / 180, 1.0f / 60, kNoLimit},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NxActor* bob = Sphere(NxVec3(0, 1, 0), 0.1f, 1);
        bob->setMaxAngularVelocity(1e30f);  // so that a swing that grows is seen growing
        bob->setAngularDamping(0);
        NxRevoluteJointDesc revolute;
        revolute.spring.spring = test.spring;
        revolute.spring.targetValue = test.target;
        revolute.flags = NX_RJF_SPRING_ENABLED;
        NxD6JointDesc sixDegree;
        sixDegree.xMotion = sixDegree.yMotion = sixDegree.zMotion = NX_D6JOINT_MOTION_LOCKED;
        sixDegree.swing1Motion = sixDegree.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
        sixDegree.twistDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
        sixDegree.twistDrive.spring = test.spring;
        sixDegree.twistDrive.forceLimit = test.forceLimit;
        sixDegree.driveOrientation = NxQuat(std::sin(test.target / 2), 0, 0, std::cos(test.target / 2));
        NxJointDesc& desc = test.hinge ? static_cast<NxJointDesc&>(revolute) : sixDegree;
        WorldFrame(desc, bob, NxVec3(0, 1, 0));
        desc.localAxis[0] = desc.localAxis[1] = NxVec3(0, 0, 1);
        desc.localNormal[0] = desc.localNormal[1] = NxVec3(1, 0, 0);
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        double a = double(test.step) * test.step * test.spring / kInertia;
        double largestTurn = test.target * std::min(std::sqrt(a), 2.0);
        double largestChange = double(test.forceLimit) / kInertia * test.step;
        double turn = 0, mostTurn = 0, mostChange = 0;
        for (int i = 0; i < 300; ++i) {
            Step(1, test.step);
            double next = bob->getAngularVelocity().z * test.step;
            if (!std::isfinite(next)) next = 1e30;
            mostTurn = std::max(mostTurn, std::fabs(next));
            mostChange = std::max(mostChange, std::fabs(next - turn) / test.step);
            turn = next;
        }
        EXPECT_LE(mostTurn, 1.02 * largestTurn);
        if (test.forceLimit < kNoLimit) {
            EXPECT_LE(mostChange, 1.02 * largestChange);
        }
        EXPECT_LT((bob->getGlobalPosition() - NxVec3(0, 1, 0)).magnitude(), 1e-3f);
        scene->releaseJoint(*joint);
        scene->releaseActor(*bob);
    }
}

// A hinge motor whose torque is half the bob's weight about the anchor turns it from rest at the
// bottom at its target rate until gravity outweighs it past 30 degrees, and the bob swings on
// as far as physics says: the motion of a rigid pendulum with that torque, stepped as the scene
// steps. Bullet's own hinge motor turns the bob about its centre and stalls a small one at 12.5
// degrees.
TEST_F(KitPendulumTest, AWeakHingeMotorLiftsThePendulumAsPhysicsSays) {
    const double kTurnRate = 1;
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        SCOPED_TRACE(pendulum::Named(made));
        double weight = made.mass * pendulum::kGravity * pendulum::kLength;
        double inertia = made.mass * pendulum::kLength * pendulum::kLength + 0.4 * made.mass * made.radius * made.radius;
        double torque = 0.5 * weight;
        NxActor* bob = Sphere(NxVec3(0, 1, 0), made.radius, made.mass);
        NxRevoluteJointDesc desc;
        AnchorFrame(desc, bob, NxVec3(0, 0, 1), NxVec3(1, 0, 0));
        desc.motor.velTarget = NxReal(kTurnRate);
        desc.motor.maxForce = NxReal(torque);
        desc.flags = NX_RJF_MOTOR_ENABLED;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        pendulum::Swing kit = Measure(bob);
        double angle = 0, rate = 0, largest = 0;
        for (int i = 0; i < pendulum::kSteps; ++i) {
            double step = pendulum::kStep, pull = weight * std::sin(angle);
            double wanted = inertia * (kTurnRate - rate) / step + pull;
            rate += (std::max(-torque, std::min(torque, wanted)) - pull) / inertia * step;
            angle += rate * step;
            largest = std::max(largest, std::fabs(angle) * 180 / pendulum::kPi);
        }
        EXPECT_NEAR(kit.largestAngle, largest, 0.5);
        ExpectPivotHeld(kit);
        Release(joint, bob);
    }
}

// A weight hung on a six-degree joint free to slide up and down within a soft linear limit comes
// to rest stretched by its weight over the spring, whatever the mass.
TEST_F(KitPendulumTest, ASoftLinearLimitStretchesByItsSpringWhateverTheMass) {
    for (NxReal mass : {0.01f, 1.0f, 400.0f, 10000.0f}) {
        SCOPED_TRACE(::testing::Message() << mass << " kg");
        NxActor* weight = Box(NxVec3(0, 4, 0), NxVec3(0.25f, 0.25f, 0.25f), mass);
        NxD6JointDesc desc;
        WorldFrame(desc, weight, NxVec3(0, 4, 0));
        desc.localAxis[0] = desc.localAxis[1] = NxVec3(0, 1, 0);
        desc.localNormal[0] = desc.localNormal[1] = NxVec3(1, 0, 0);
        desc.localAnchor[1] = NxVec3(0, 4.5f, 0);
        desc.xMotion = NX_D6JOINT_MOTION_LIMITED;
        desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.linearLimit.value = 0.5f;
        desc.linearLimit.spring = 100 * mass;  // stretched by 0.0981
        desc.linearLimit.damping = 2 * std::sqrt(desc.linearLimit.spring * mass);
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        Step(300);
        EXPECT_NEAR(4.5f - weight->getGlobalPosition().y, 0.5f + 9.81f / 100, 0.01f);
        EXPECT_NEAR(weight->getGlobalPosition().x, 0, 0.01f);
        scene->releaseJoint(*joint);
        scene->releaseActor(*weight);
    }
}

// A spring joint used as a rope: its maximum distance holds the bob on its length, and it swings
// as the bob on Bullet's hinge, which also turns the bob (0.05 % of the period).
TEST_F(KitPendulumTest, ARopeOfMaximumDistanceSwingsAsBulletsHinge) {
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        // A rope leaves the bob's turning free, which only a small bob may neglect.
        if (made.radius != pendulum::kRadius) continue;
        SCOPED_TRACE(pendulum::Named(made));
        NxActor* bob = Bob(false, made);
        NxDistanceJointDesc desc;
        desc.actor[0] = bob;
        desc.localAnchor[1] = NxVec3(0, 3, 0);
        desc.maxDistance = NxReal(pendulum::kLength);
        desc.flags = NX_DJF_MAX_DISTANCE_ENABLED;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        pendulum::Swing kit = Measure(bob);
        pendulum::Swing bullet = pendulum::BulletPendulum(0, false, made).Measure();
        EXPECT_NEAR(kit.largestAngle, bullet.largestAngle, 0.5);
        EXPECT_NEAR(kit.largestAngle, pendulum::kAmplitude, 1);
        EXPECT_LT(kit.longest, pendulum::kLength * 1.01);
        EXPECT_NEAR(kit.period, bullet.period, 0.01 * bullet.period);
        EXPECT_NEAR(kit.period, pendulum::PhysicsPeriod(), 0.01 * pendulum::PhysicsPeriod());
        Release(joint, bob);
    }
}

}  // namespace
