#pragma once

// The two worlds the physics benchmarks compare, each stepped the way the kit steps: one
// substep of 1/60 s.
#include "External/physicskit/NxPhysics.h"

#include <btBulletDynamicsCommon.h>

namespace physicskit_benchmark {

constexpr float kStep = 1.0f / 60.0f;

// A kit scene with gravity and the variable step.
struct KitWorld {
    KitWorld() {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        scene = sdk->createScene(desc);
    }
    ~KitWorld() { sdk->release(); }
    KitWorld(const KitWorld&) = delete;
    KitWorld& operator=(const KitWorld&) = delete;
    void Step() {
        scene->simulate(kStep);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    NxPhysicsSDK* sdk;
    NxScene* scene;
};

// Bullet's own world with gravity, as the kit makes it.
struct BulletWorld {
    BulletWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
    }
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    void Step() { world.stepSimulation(kStep, 0, kStep); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
};

}  // namespace physicskit_benchmark
