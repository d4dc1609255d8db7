// A chain of 100 boxes hung from the world by ball joints, stepped 300 times: once with
// unbreakable joints and once with break limits, which read every joint's force each substep.
#include "External/physicskit/NxPhysics.h"

#include <benchmark/benchmark.h>

namespace {

const int kLinks = 100;
const int kSteps = 300;
const float kStep = 1.0f / 60.0f;

struct KitChain {
    explicit KitChain(bool breakable) {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        scene = sdk->createScene(desc);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.2f, 0.2f, 0.2f);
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
            NxD6JointDesc joint;
            joint.xMotion = joint.yMotion = joint.zMotion = NX_D6JOINT_MOTION_LOCKED;
            joint.actor[0] = link;
            joint.actor[1] = previous;
            joint.localAnchor[0] = NxVec3(-0.25f, 0, 0);
            joint.localAnchor[1] = previous ? NxVec3(0.25f, 0, 0) : NxVec3(0.25f, 60, 0);
            if (breakable) joint.maxForce = joint.maxTorque = 1e9f;
            scene->createJoint(joint);
            previous = link;
        }
    }
    ~KitChain() { sdk->release(); }
    void Step() {
        scene->simulate(kStep);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    NxPhysicsSDK* sdk;
    NxScene* scene;
};

void BM_KitChainSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        KitChain chain(state.range(0) != 0);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) chain.Step();
    }
}
BENCHMARK(BM_KitChainSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
