// One scene three ways, taking turns within each iteration: Bullet driven directly, the physics
// kit over Bullet, and the physics manager stepping rigidbodies on game objects. Both layouts use
// the same step, solver iterations, friction and sleeping thresholds on every side, so the
// printed ratios (kit_x, manager_x: time over Bullet's own, with the smallest and largest of
// the iterations' ratios beside them) are the layers' overhead. The counters asleep_* and
// height_mm_* show the end states: the dropped boxes agree; the pile is chaotic, so the last
// bit of a rounding (the manager's bodies get their shapes after they are made, and so another
// broadphase history) sends it another way.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const int kBoxes = 1000;
const int kSteps = 300;
const float kStep = 0.02f;
// The physics manager's default material; the kit's own scene is given it too.
const float kFriction = 0.6f;

struct Placement {
    btVector3 position;
    btQuaternion rotation;
};

// Apart: a 40 x 25 grid, each box on its own and dropped from one of three heights.
Placement DroppedApart(int index) {
    int x = index % 40, z = index / 40;
    return {btVector3(x * 1.5f - 30, 1.0f + (index % 3) * 0.75f, z * 1.5f - 18), btQuaternion::getIdentity()};
}

// A pile: ten by ten columns of ten boxes, each turned a little, so that the columns topple.
Placement TumblingPile(int index) {
    int column = index % 100, layer = index / 100;
    btQuaternion turn(btVector3(0.3f, 1, 0.2f).normalized(), 0.15f * ((index * 7) % 5 - 2));
    return {btVector3((column % 10) * 1.1f - 5, 0.6f + layer * 1.1f, (column / 10) * 1.1f - 5), turn};
}

using Layout = Placement (*)(int);

struct EndState {
    int asleep = 0;
    double meanHeight = 0;
};

void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

// The sleeping thresholds and iterations every side uses: the physics manager's.
struct SharedSettings {
    float sleepLinear;
    float sleepAngular;
    int iterations;
};

struct BulletSide {
    explicit BulletSide(Layout layout, const SharedSettings& settings)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(60, 0.5f, 60)), boxShape(btVector3(0.5f, 0.5f, 0.5f)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = settings.iterations;
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(0, -0.5f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(pose);
        // Bullet multiplies the two frictions; the kit averages equal ones.
        floor.setFriction(std::sqrt(kFriction));
        world.addCollisionObject(&floor);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            Placement p = layout(i);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = btTransform(p.rotation, p.position);
            info.m_friction = std::sqrt(kFriction);
            info.m_linearSleepingThreshold = settings.sleepLinear;
            info.m_angularSleepingThreshold = settings.sleepAngular;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletSide() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&floor);
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    EndState End() const {
        EndState state;
        for (const auto& body : bodies) {
            state.asleep += body->getActivationState() == ISLAND_SLEEPING;
            state.meanHeight += body->getWorldTransform().getOrigin().y();
        }
        state.meanHeight /= kBoxes;
        return state;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape, boxShape;
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The kit's own scene on the manager's SDK, so its parameters are the manager's.
struct KitSide {
    KitSide(Layout layout, const SharedSettings& settings) : sdk(*GetPhysicsSDK()) {
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        desc.maxTimestep = 1.0f;
        scene = sdk.createScene(desc);
        NxMaterial* material = scene->getMaterialFromIndex(0);
        material->setDynamicFriction(kFriction);
        material->setStaticFriction(kFriction);
        NxBoxShapeDesc floor;
        floor.dimensions = NxVec3(60, 0.5f, 60);
        NxActorDesc ground;
        ground.shapes.push_back(&floor);
        ground.globalPose.t = NxVec3(0, -0.5f, 0);
        scene->createActor(ground);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
        NxBodyDesc body;
        body.mass = 1;
        // Bullet's side has no damping, nor has the manager's.
        body.angularDamping = 0;
        body.solverIterationCount = static_cast<NxU32>(settings.iterations);
        for (int i = 0; i < kBoxes; ++i) {
            Placement p = layout(i);
            NxActorDesc actor;
            actor.shapes.push_back(&box);
            actor.body = &body;
            actor.globalPose.t = NxVec3(p.position.x(), p.position.y(), p.position.z());
            actor.globalPose.M = NxMat33::fromQuat(NxQuat(p.rotation.x(), p.rotation.y(), p.rotation.z(), p.rotation.w()));
            actors.push_back(scene->createActor(actor));
        }
    }
    ~KitSide() { sdk.releaseScene(*scene); }
    void Step() {
        scene->simulate(kStep);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    EndState End() const {
        EndState state;
        for (NxActor* actor : actors) {
            state.asleep += actor->isSleeping();
            state.meanHeight += actor->getGlobalPosition().y;
        }
        state.meanHeight /= kBoxes;
        return state;
    }

    NxPhysicsSDK& sdk;
    NxScene* scene;
    std::vector<NxActor*> actors;
};

GameObject& Box(const Placement& p, bool body) {
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
    auto& transform = *static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
    transform.SetPosition(Vector3f(p.position.x(), p.position.y(), p.position.z()));
    transform.SetRotation(Quaternionf(p.rotation.x(), p.rotation.y(), p.rotation.z(), p.rotation.w()));
    gameObject->Activate();
    AddComponent(*gameObject, BoxCollider::GetClassIDStatic(), nullptr, nullptr);
    if (body) {
        AddComponent(*gameObject, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
        // The other sides have no damping.
        static_cast<Rigidbody*>(gameObject->FindComponentOfExactClass(Rigidbody::GetClassIDStatic()))->SetAngularDrag(0);
    }
    return *gameObject;
}

// The manager with its time manager; made first, since its SDK serves the kit side too.
struct Managers {
    Managers() {
        StartEngine();
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        time = std::make_unique<ScopedGlobalManager<TimeManager>>(kTimeManager);
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        (*time)->SetFixedDeltaTime(kStep);
    }
    ~Managers() {
        manager.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        time.reset();
        SetManagerInContext(kTimeManager, nullptr);
    }
    SharedSettings Settings() const {
        return {(*manager)->GetSleepVelocity(), (*manager)->GetSleepAngularVelocity(),
                (*manager)->GetSolverIterationCount()};
    }
    std::unique_ptr<ScopedGlobalManager<TimeManager>> time;
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
};

struct ManagerSide {
    ManagerSide(Layout layout, Managers& managers) : managers(managers) {
        GameObject& ground = Box({btVector3(0, -0.5f, 0), btQuaternion::getIdentity()}, false);
        static_cast<BoxCollider*>(ground.FindComponentDerivedFrom(BoxCollider::GetClassIDStatic()))
            ->SetSize(Vector3f(120, 1, 120));
        objects.push_back(&ground);
        for (int i = 0; i < kBoxes; ++i) objects.push_back(&Box(layout(i), true));
    }
    ~ManagerSide() {
        for (GameObject* object : objects) DestroyObjectWithChecks(object);
        // As the player's level load does: the next iteration's bodies step in a fresh world, as
        // the other sides' do, not in one whose pools and pair cache these left scattered.
        (*managers.manager)->RecreateSceneIfEmpty();
    }
    void Step() { (*managers.manager)->FixedUpdate(); }
    EndState End() const {
        EndState state;
        for (size_t i = 1; i < objects.size(); ++i) {
            auto* body = static_cast<Rigidbody*>(objects[i]->FindComponentOfExactClass(Rigidbody::GetClassIDStatic()));
            state.asleep += body->IsSleeping();
            state.meanHeight += body->GetPosition().y;
        }
        state.meanHeight /= kBoxes;
        return state;
    }
    Managers& managers;
    std::vector<GameObject*> objects;
};

double ThreadMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The thread's own CPU time: another process sharing the core does not count.
template <typename Side>
double TimeSteps(Side& side, int steps) {
    double start = ThreadMilliseconds();
    for (int i = 0; i < steps; ++i) side.Step();
    return ThreadMilliseconds() - start;
}

// The three sides take turns a few steps at a time, the first of each turn rotating: on a
// machine whose speed drifts over seconds, each side sees the same drift.
const int kStepsATurn = 10;

// The smallest and largest of the iterations' ratios: the spread on a shared machine.
struct Spread {
    double low = 0, high = 0;
    void Add(double ratio) {
        low = low == 0 ? ratio : std::min(low, ratio);
        high = std::max(high, ratio);
    }
};

void RunLayout(benchmark::State& state, Layout layout) {
    Managers managers;
    SharedSettings settings = managers.Settings();
    double bullet = 0, kit = 0, manager = 0;
    Spread kitSpread, managerSpread;
    EndState bulletEnd, kitEnd, managerEnd;
    for (auto _ : state) {
        double bulletRun = 0, kitRun = 0, managerRun = 0;
        BulletSide bulletSide(layout, settings);
        KitSide kitSide(layout, settings);
        ManagerSide managerSide(layout, managers);
        for (int turn = 0; turn * kStepsATurn < kSteps; ++turn) {
            for (int k = 0; k < 3; ++k) {
                switch ((turn + k) % 3) {
                    case 0: bulletRun += TimeSteps(bulletSide, kStepsATurn); break;
                    case 1: kitRun += TimeSteps(kitSide, kStepsATurn); break;
                    default: managerRun += TimeSteps(managerSide, kStepsATurn); break;
                }
            }
        }
        bulletEnd = bulletSide.End();
        kitEnd = kitSide.End();
        managerEnd = managerSide.End();
        bullet += bulletRun;
        kit += kitRun;
        manager += managerRun;
        kitSpread.Add(kitRun / bulletRun);
        managerSpread.Add(managerRun / bulletRun);
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["bullet_ms"] = bullet / runs;
    state.counters["kit_ms"] = kit / runs;
    state.counters["manager_ms"] = manager / runs;
    state.counters["kit_x"] = kit / bullet;
    state.counters["kit_x_min"] = kitSpread.low;
    state.counters["kit_x_max"] = kitSpread.high;
    state.counters["manager_x"] = manager / bullet;
    state.counters["manager_x_min"] = managerSpread.low;
    state.counters["manager_x_max"] = managerSpread.high;
    state.counters["asleep_bullet"] = bulletEnd.asleep;
    state.counters["asleep_kit"] = kitEnd.asleep;
    state.counters["asleep_manager"] = managerEnd.asleep;
    state.counters["height_mm_bullet"] = bulletEnd.meanHeight * 1000;
    state.counters["height_mm_kit"] = kitEnd.meanHeight * 1000;
    state.counters["height_mm_manager"] = managerEnd.meanHeight * 1000;
}

void BM_DroppedBoxesAgainstBullet(benchmark::State& state) { RunLayout(state, DroppedApart); }
BENCHMARK(BM_DroppedBoxesAgainstBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TumblingPileAgainstBullet(benchmark::State& state) { RunLayout(state, TumblingPile); }
BENCHMARK(BM_TumblingPileAgainstBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
