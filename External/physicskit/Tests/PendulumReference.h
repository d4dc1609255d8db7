#pragma once

// A pendulum's swing measured from its bob's path, and the same pendulum built with Bullet's
// own constraints, to hold a joint of ours against. The bob swings in the x-y plane below the
// anchor up to 60 degrees: pushed along +x from below the anchor, or let go at rest at 60
// degrees to +x.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pendulum {

const double kPi = 3.14159265358979;
const btVector3 kAnchor(0, 3, 0);
const btVector3 kBob(0, 1, 0);
const double kLength = 2;
const btScalar kRadius = 0.1f, kMass = 1;
const double kGravity = 9.81;
const double kAmplitude = 60;
const double kStep = 0.02;  // the physics manager's fixed step
const int kSteps = 400;
// The bob's speed at the bottom that takes it up to the amplitude.
const double kSpeed = std::sqrt(2 * kGravity * kLength * (1 - std::cos(kAmplitude * kPi / 180)));
// Where the bob let go at rest starts.
const btVector3 kRaisedBob(btScalar(kLength * std::sin(kAmplitude * kPi / 180)),
                           btScalar(3 - kLength * std::cos(kAmplitude * kPi / 180)), 0);

// The period of a point bob on a rigid length through the amplitude (small-angle period times
// the series of the complete elliptic integral).
inline double PhysicsPeriod() {
    double a = kAmplitude * kPi / 180;
    return 2 * kPi * std::sqrt(kLength / kGravity) * (1 + a * a / 16 + 11 * a * a * a * a / 3072);
}

// How far past a limit the bob may go in the one step in which the limit is found reached:
// its turn rate at that angle, times the step, in degrees.
inline double OneStepPast(double limitDegrees) {
    double rise = std::cos(limitDegrees * kPi / 180) - std::cos(kAmplitude * kPi / 180);
    return std::sqrt(2 * kGravity * rise / kLength) * kStep * 180 / kPi;
}

struct Swing {
    double largestAngle = 0;  // degrees from the vertical below the anchor
    double shortest = 1e9, longest = 0;  // the bob's distance to the anchor
    double period = 0;  // seconds between the crossings of the vertical going +x; 0 with fewer than two
};

// step() advances one step and answers the bob's centre.
template <class Step>
Swing Measure(Step step) {
    Swing swing;
    double previousX = 0, first = -1, last = -1;
    int crossings = 0;
    for (int i = 1; i <= kSteps; ++i) {
        btVector3 offset = step() - kAnchor;
        double distance = offset.length();
        swing.largestAngle = std::max(swing.largestAngle, std::fabs(std::atan2(offset.x(), -offset.y())) * 180 / kPi);
        swing.shortest = std::min(swing.shortest, distance);
        swing.longest = std::max(swing.longest, distance);
        if (previousX < 0 && offset.x() >= 0) {
            double at = (i - 1 + previousX / (previousX - offset.x())) * kStep;
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
        previousX = offset.x();
    }
    if (crossings > 1) swing.period = (last - first) / (crossings - 1);
    return swing;
}

// The bob unturned at the anchor, in the bob's space, whose x axis is axis and y axis normal.
inline btTransform FrameAtAnchor(const btVector3& bob, const btVector3& axis, const btVector3& normal) {
    btVector3 third = axis.cross(normal);
    btMatrix3x3 basis(axis.x(), normal.x(), third.x(), axis.y(), normal.y(), third.y(), axis.z(), normal.z(), third.z());
    return btTransform(basis, kAnchor - bob);
}
// The same frame in the world's space.
inline btTransform WorldFrame(const btTransform& atAnchor, const btVector3& bob) {
    return btTransform(atAnchor.getBasis(), atAnchor.getOrigin() + bob);
}

// What the bob is, and its push along z.
struct Bob {
    btScalar mass = kMass, radius = kRadius, pushZ = 0;
};

// Bobs from grams to tonnes: small ones, whose turning about the pivot outweighs their mass,
// and wrecking balls, whose mass does.
inline std::vector<Bob> Bobs(btScalar pushZ = 0) {
    std::vector<Bob> bobs;
    for (btScalar radius : {kRadius, btScalar(0.3f), btScalar(1)}) {
        for (btScalar mass : {0.01f, 1.0f, 400.0f, 10000.0f}) bobs.push_back({mass, radius, pushZ});
    }
    return bobs;
}

inline std::string Named(const Bob& bob) {
    std::ostringstream name;
    name << bob.mass << " kg, radius " << bob.radius;
    return name.str();
}

// Bullet's own constraint on the bob, the world being Bullet's fixed body.
using Join = std::function<btTypedConstraint*(btRigidBody& bob)>;

// The bob on Bullet's own constraint, in a world of its own whose solver takes iterations; pushed
// from below, or let go from raised. By default the constraint is Bullet's hinge about z, limited
// to +-limit degrees when limit is above 0.
class BulletPendulum {
public:
    explicit BulletPendulum(double limitDegrees = 0, bool raised = false, const Bob& bob = Bob())
        : BulletPendulum(raised, bob, [limitDegrees](btRigidBody& bob) {
              auto* hinge = new btHingeConstraint(bob, kAnchor - bob.getCenterOfMassPosition(), btVector3(0, 0, 1));
              btScalar limit = btScalar(limitDegrees * kPi / 180);
              if (limitDegrees > 0) hinge->setLimit(-limit, limit);
              return hinge;
          }) {}
    BulletPendulum(bool raised, const Bob& bob, const Join& join, int iterations = 10)
        : m_Dispatcher(&m_Configuration),
          m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration),
          m_Shape(bob.radius),
          m_Body(Body(m_Shape, raised ? kRaisedBob : kBob, bob.mass)) {
        m_World.setGravity(btVector3(0, btScalar(-kGravity), 0));
        m_World.getSolverInfo().m_numIterations = iterations;
        m_Body.setActivationState(DISABLE_DEACTIVATION);
        m_World.addRigidBody(&m_Body);
        if (!raised) {
            // The bob turns with the pendulum, as a rigid bob on a hinge does.
            m_Body.setLinearVelocity(btVector3(btScalar(kSpeed), 0, bob.pushZ));
            m_Body.setAngularVelocity(btVector3(0, 0, btScalar(kSpeed / kLength)));
        }
        m_Constraint.reset(join(m_Body));
        m_World.addConstraint(m_Constraint.get(), true);
    }
    ~BulletPendulum() {
        m_World.removeConstraint(m_Constraint.get());
        m_World.removeRigidBody(&m_Body);
    }
    BulletPendulum(const BulletPendulum&) = delete;
    BulletPendulum& operator=(const BulletPendulum&) = delete;

    Swing Measure() {
        return pendulum::Measure([&] {
            m_World.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
            return m_Body.getCenterOfMassPosition();
        });
    }

private:
    static btRigidBody::btRigidBodyConstructionInfo Body(btSphereShape& shape, const btVector3& at, btScalar mass) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        return info;
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btSphereShape m_Shape;
    btRigidBody m_Body;
    std::unique_ptr<btTypedConstraint> m_Constraint;
};

}  // namespace pendulum
