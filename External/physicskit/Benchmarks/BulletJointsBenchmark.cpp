// A chain of 100 boxes hung from the world, stepped 300 times, each joint laying out its rows
// about the pivot every substep: ball joints unbreakable (0) and with break limits (1), which read
// every joint's force each substep; hinges (2); six-degree joints that slide along the chain and
// turn within limits (3). Bullet's own ball-joint chain beside them is the unit. The links do
// not collide, so that the figures are the joints' and the bodies' alone.
#include "External/physicskit/Benchmarks/BenchmarkWorlds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace physicskit_benchmark;

const int kLinks = 100;
const int kSteps = 300;
const NxCollisionGroup kLinkGroup = 1;

enum Kind { kBall, kBreakableBall, kHinge, kSlider };

struct KitChain : KitWorld {
    explicit KitChain(Kind kind) {
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.2f, 0.2f, 0.2f);
        box.group = kLinkGroup;
        scene->setGroupCollisionFlag(kLinkGroup, kLinkGroup, false);
        NxBodyDesc body;
        body.mass = 1;
        NxActor* previous = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            NxActorDesc actor;
            actor.shapes.push_back(&box);
            actor.body = &body;
            // Sideways, so that the chain swings down.
            actor.globalPose.t = NxVec3(0.5f * (i + 1), 60, 0);
            NxActor* link = scene->createActor(actor);
            NxD6JointDesc ball;
            ball.xMotion = ball.yMotion = ball.zMotion = NX_D6JOINT_MOTION_LOCKED;
            if (kind == kSlider) {
                ball.xMotion = NX_D6JOINT_MOTION_LIMITED;
                ball.linearLimit.value = 0.05f;
                ball.twistMotion = ball.swing1Motion = ball.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
                ball.twistLimit.low.value = -0.5f;
                ball.twistLimit.high.value = 0.5f;
                ball.swing1Limit.value = ball.swing2Limit.value = 0.5f;
            }
            NxRevoluteJointDesc hinge;
            hinge.localAxis[0] = hinge.localAxis[1] = NxVec3(0, 0, 1);
            hinge.localNormal[0] = hinge.localNormal[1] = NxVec3(1, 0, 0);
            NxJointDesc& joint = kind == kHinge ? static_cast<NxJointDesc&>(hinge) : ball;
            joint.actor[0] = link;
            joint.actor[1] = previous;
            joint.localAnchor[0] = NxVec3(-0.25f, 0, 0);
            joint.localAnchor[1] = previous ? NxVec3(0.25f, 0, 0) : NxVec3(0.25f, 60, 0);
            if (kind == kBreakableBall) joint.maxForce = joint.maxTorque = 1e9f;
            scene->createJoint(joint);
            previous = link;
        }
    }
};

void BM_KitChainSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        KitChain chain(static_cast<Kind>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) chain.Step();
    }
}
BENCHMARK(BM_KitChainSteps)->Arg(kBall)->Arg(kBreakableBall)->Arg(kHinge)->Arg(kSlider)->Unit(benchmark::kMillisecond);

// The ball-joint chain on Bullet's own constraints, with the kit's step: one substep of 1/60 s.
struct BulletChain : BulletWorld {
    BulletChain() : box(btVector3(0.2f, 0.2f, 0.2f)) {
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        btRigidBody* previous = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(0.5f * (i + 1), 60, 0));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* link = bodies.back().get();
            world.addRigidBody(link, btBroadphaseProxy::DefaultFilter, 0);
            btVector3 pivot(-0.25f, 0, 0);
            joints.push_back(previous ? std::make_unique<btPoint2PointConstraint>(*link, *previous, pivot, btVector3(0.25f, 0, 0))
                                      : std::make_unique<btPoint2PointConstraint>(*link, pivot));
            world.addConstraint(joints.back().get(), true);
            previous = link;
        }
    }
    ~BulletChain() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    btBoxShape box;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btPoint2PointConstraint>> joints;
};

void BM_BulletChainSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<BulletChain>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) chain->Step();
        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletChainSteps)->Unit(benchmark::kMillisecond);

}  // namespace
