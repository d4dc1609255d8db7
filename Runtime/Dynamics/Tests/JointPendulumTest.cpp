// The joint components on the Bullet kit, each holding the pendulum of PendulumReference.h for
// bobs from grams to tonnes, against the same pendulum on Bullet's own hinge.
#include "External/physicskit/Tests/PendulumReference.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include <functional>

namespace {

const float kLimit = 20;

Vector3f ToVector(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }

class JointPendulumTest : public PhysicsSceneTest {
protected:
    // The bob below the anchor, pushed; or raised to the amplitude at rest.
    Rigidbody& Bob(bool raised, const pendulum::Bob& made) {
        GameObject& bob = MakeObject("bob", ToVector(raised ? pendulum::kRaisedBob : pendulum::kBob));
        Add<SphereCollider>(bob).SetRadius(made.radius);
        Rigidbody& body = Add<Rigidbody>(bob);
        body.SetMass(made.mass);
        body.SetAngularDrag(0);
        if (!raised) {
            body.SetVelocity(Vector3f(float(pendulum::kSpeed), 0, 0));
            body.SetAngularVelocity(Vector3f(0, 0, float(pendulum::kSpeed / pendulum::kLength)));
        }
        return body;
    }
    // The anchor in the bob's space.
    static Vector3f Anchor(Rigidbody& bob) { return ToVector(pendulum::kAnchor) - bob.GetPosition(); }
    pendulum::Swing Measure(Rigidbody& bob) {
        return pendulum::Measure([&] {
            Steps(1);
            Vector3f position = bob.GetPosition();
            return btVector3(position.x, position.y, position.z);
        });
    }
    // Bullet keeps its pivot within a per cent of the length over the run.
    static void ExpectPivotHeld(const pendulum::Swing& swing) {
        EXPECT_GT(swing.shortest, pendulum::kLength * 0.99);
        EXPECT_LT(swing.longest, pendulum::kLength * 1.01);
    }
    static SoftJointLimit Limit(float degrees) {
        SoftJointLimit limit;
        limit.limit = degrees;
        return limit;
    }
    // A configurable joint that swings the bob about the axis within +-kLimit, held to the
    // anchor but along the axis, where it moves as given.
    void SwingConfigurable(Rigidbody& bob, const Vector3f& axis, NxD6JointMotion alongAxis) {
        ConfigurableJoint& joint = Add<ConfigurableJoint>(bob.GetGameObject());
        joint.SetAxis(axis);
        joint.SetAnchor(Anchor(bob));
        joint.SetXMotion(alongAxis);
        joint.SetYMotion(NX_D6JOINT_MOTION_LOCKED);
        joint.SetZMotion(NX_D6JOINT_MOTION_LOCKED);
        joint.SetAngularXMotion(NX_D6JOINT_MOTION_LIMITED);
        joint.SetAngularYMotion(NX_D6JOINT_MOTION_LOCKED);
        joint.SetAngularZMotion(NX_D6JOINT_MOTION_LOCKED);
        joint.SetLowAngularXLimit(Limit(-kLimit));
        joint.SetHighAngularXLimit(Limit(kLimit));
    }
};

// Each joint kind limited to +-20 degrees about z, the axis it swings about: stopped within one
// step's turn of the limit, either side (the limit is found reached at the start of a step),
// as Bullet's own hinge stops it.
TEST_F(JointPendulumTest, EveryJointsLimitStopsThePendulumWhereBulletsHingeDoes) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> join;
    };
    const Vector3f z(0, 0, 1);
    const Case cases[] = {
        {"hinge",
         [&](Rigidbody& bob) {
             HingeJoint& hinge = Add<HingeJoint>(bob.GetGameObject());
             hinge.SetAxis(z);
             hinge.SetAnchor(Anchor(bob));
             JointLimits limits;
             limits.min = -kLimit;
             limits.max = kLimit;
             hinge.SetLimits(limits);
             hinge.SetUseLimits(true);
         }},
        {"character",
         [&](Rigidbody& bob) {
             CharacterJoint& joint = Add<CharacterJoint>(bob.GetGameObject());
             joint.SetAxis(z);
             joint.SetAnchor(Anchor(bob));
             joint.SetLowTwistLimit(Limit(-kLimit));
             joint.SetHighTwistLimit(Limit(kLimit));
             joint.SetSwing1Limit(Limit(0));
             joint.SetSwing2Limit(Limit(0));
         }},
        {"configurable", [&](Rigidbody& bob) { SwingConfigurable(bob, z, NX_D6JOINT_MOTION_LOCKED); }},
        // Free to slide along its axis, which is the axis of the swing.
        {"configurable slider", [&](Rigidbody& bob) { SwingConfigurable(bob, z, NX_D6JOINT_MOTION_FREE); }},
    };
    double past = pendulum::OneStepPast(kLimit);
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        pendulum::Swing bullet = pendulum::BulletPendulum(kLimit, false, made).Measure();
        ASSERT_NEAR(bullet.largestAngle, kLimit, past);
        for (const Case& test : cases) {
            SCOPED_TRACE(pendulum::Named(made) + ", " + test.name);
            Rigidbody& bob = Bob(false, made);
            test.join(bob);
            pendulum::Swing swing = Measure(bob);
            EXPECT_NEAR(swing.largestAngle, kLimit, past);
            ExpectPivotHeld(swing);
            DestroyObjectWithChecks(&bob.GetGameObject());
        }
    }
}

// A hinge given its axis, then an anchor off the bob's vertical (or the other way round):
// the bob, let go at 60 degrees, keeps its distance to the anchor and swings with the period
// of Bullet's hinge, and a small one that of physics (a bob of radius 0.1 on 2 adds 0.05 % to a
// point bob's).
TEST_F(JointPendulumTest, AHingeHoldsItsPivotWhicheverOfAnchorAndAxisIsSetFirst) {
    for (const pendulum::Bob& made : pendulum::Bobs()) {
        pendulum::Swing bullet = pendulum::BulletPendulum(0, true, made).Measure();
        for (bool anchorFirst : {false, true}) {
            SCOPED_TRACE(pendulum::Named(made) + (anchorFirst ? ", anchor first" : ", axis first"));
            Rigidbody& bob = Bob(true, made);
            HingeJoint& hinge = Add<HingeJoint>(bob.GetGameObject());
            if (anchorFirst) hinge.SetAnchor(Anchor(bob));
            hinge.SetAxis(Vector3f(0, 0, 1));
            if (!anchorFirst) hinge.SetAnchor(Anchor(bob));
            pendulum::Swing swing = Measure(bob);
            ExpectPivotHeld(swing);
            EXPECT_NEAR(swing.largestAngle, bullet.largestAngle, 0.5);
            EXPECT_NEAR(swing.period, bullet.period, 0.01 * bullet.period);
            if (made.radius == pendulum::kRadius) {
                EXPECT_NEAR(swing.period, pendulum::PhysicsPeriod(), 0.01 * pendulum::PhysicsPeriod());
            }
            DestroyObjectWithChecks(&bob.GetGameObject());
        }
    }
}

}  // namespace
