// A pile of 500 boxes stepped 300 times, and 10,000 rays cast down onto it, through the kit
// and through Bullet directly: the ratio of the two is the kit's overhead.
#include "External/physicskit/Benchmarks/BenchmarkWorlds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace physicskit_benchmark;

const int kBoxes = 500;
const int kSteps = 300;
const int kRays = 10000;

// Ten by ten columns of five boxes, slightly apart so that the pile settles.
btVector3 BoxPosition(int index) {
    // Box 234 is column 34 of layer 2: x = 4 * 1.05 - 5 = -0.8, y = 0.5 + 2.1 = 2.6, z = 3 * 1.05
    // - 5 = -1.85. The lowest centres are at 0.5, half a box above the floor's top at 0.
    int column = index % 100, layer = index / 100;
    return btVector3((column % 10) * 1.05f - 5, 0.5f + layer * 1.05f, (column / 10) * 1.05f - 5);
}

// A grid of 100 by 100 rays, 0.1 apart, from -5 to 4.9 on both axes and well above the pile's top
// of about 5.2. Raising kRays would add rows along z, beyond the pile.
btVector3 RayOrigin(int index) { return btVector3((index % 100) * 0.1f - 5, 20, (index / 100) * 0.1f - 5); }

struct KitPile : KitWorld {
    KitPile() {
        NxBoxShapeDesc floor;
        floor.dimensions = NxVec3(50, 0.5f, 50);
        NxActorDesc ground;
        ground.shapes.push_back(&floor);
        ground.globalPose.t = NxVec3(0, -0.5f, 0);
        scene->createActor(ground);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
        NxBodyDesc body;
        body.mass = 1;
        for (int i = 0; i < kBoxes; ++i) {
            NxActorDesc actor;
            actor.shapes.push_back(&box);
            actor.body = &body;
            btVector3 p = BoxPosition(i);
            actor.globalPose.t = NxVec3(p.x(), p.y(), p.z());
            scene->createActor(actor);
        }
    }
};

struct BulletPile : BulletWorld {
    BulletPile()
        : floorShape(btVector3(50, 0.5f, 50)), boxShape(btVector3(0.5f, 0.5f, 0.5f)) {
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(0, -0.5f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(pose);
        world.addCollisionObject(&floor);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            pose.setOrigin(BoxPosition(i));
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = pose;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    // The world belongs to the base and outlives these members, so the objects leave it before
    // they are destroyed.
    ~BulletPile() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&floor);
    }
    btBoxShape floorShape, boxShape;
    btCollisionObject floor;
    // Declared after the shapes and so destroyed before them: the bodies hold plain pointers to
    // boxShape.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_KitPileSteps(benchmark::State& state) {
    for (auto _ : state) {
        // The pile is built with the clock stopped, and anew for each iteration, since one that
        // has settled would cost less to step.
        state.PauseTiming();
        KitPile pile;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) pile.Step();
    }
}
BENCHMARK(BM_KitPileSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BulletPileSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BulletPile pile;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) pile.Step();
    }
}
BENCHMARK(BM_BulletPileSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KitRaycasts(benchmark::State& state) {
    KitPile pile;
    // After this one step the pile stands still, so each iteration casts the same rays at the same
    // scene.
    pile.Step();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            btVector3 o = RayOrigin(i);
            NxRaycastHit hit;
            hits += pile.scene->raycastClosestShape(NxRay(NxVec3(o.x(), o.y(), o.z()), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit) != nullptr;
        }
    }
    // Keeps the count in use, so that the compiler can't drop the casts.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_KitRaycasts)->Unit(benchmark::kMillisecond);

void BM_BulletRaycasts(benchmark::State& state) {
    BulletPile pile;
    pile.Step();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // Bullet casts a segment, not an endless ray. This one runs from 20 down to -80, past
            // the floor, so a ray that misses the boxes still ends on the floor, as the kit's
            // does.
            btVector3 from = RayOrigin(i), to = from - btVector3(0, 100, 0);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            pile.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BulletRaycasts)->Unit(benchmark::kMillisecond);

}  // namespace
