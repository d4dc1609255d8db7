// The physics manager's fixed step with 500 bodies nested five deep (simulation, parent-first
// write-back to the transforms, report dispatch) against the kit's simulate of the same
// 500 boxes alone: the ratio of the two is what the bodies add.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 100 chains of 5 make the 500 bodies; both benchmarks build them from these constants and
// ChainBase, so a change here keeps the two sides alike.
const int kChains = 100;
const int kDepth = 5;
const int kSteps = 60;

// Lays the chains out ten by ten, 2 units apart, from -10 to 8 on both axes: chain 37 starts at
// (4, 1, -4).
Vector3f ChainBase(int chain) { return Vector3f((chain % 10) * 2.0f - 10, 1, (chain / 10) * 2.0f - 10); }

// Either benchmark may run first, so both call this and the flag makes the later calls do nothing.
void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

// Builds an active object with a transform and a box collider, plus a rigidbody if asked for. The
// transform comes first because the parent and position are set on it before the other components
// are added.
GameObject& Box(const Vector3f& position, Transform* parent, bool body) {
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
    auto& transform = *static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
    if (parent) transform.SetParent(parent);
    // Callers pass a world position, even for nested boxes, so it is set once the parent is in
    // place.
    transform.SetPosition(position);
    gameObject->Activate();
    AddComponent(*gameObject, BoxCollider::GetClassIDStatic(), nullptr, nullptr);
    if (body) AddComponent(*gameObject, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
    return *gameObject;
}

struct BodyScene {
    // Renews the physics class state for every scene, so no iteration inherits the SDK of the one
    // before. The managers must exist before the first Box call adds physics components.
    BodyScene() {
        StartEngine();
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        time = std::make_unique<ScopedGlobalManager<TimeManager>>(kTimeManager);
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        GameObject& ground = Box(Vector3f(0, -0.5f, 0), nullptr, false);
        // A height of 1 around a centre at -0.5 puts the top of the ground at 0.
        static_cast<BoxCollider*>(ground.FindComponentDerivedFrom(BoxCollider::GetClassIDStatic()))
            ->SetSize(Vector3f(60, 1, 60));
        roots.push_back(&ground);
        for (int chain = 0; chain < kChains; ++chain) {
            Transform* parent = nullptr;
            for (int level = 0; level < kDepth; ++level) {
                // Boxes of height 1 placed 1.05 apart start with gaps of 0.05, so a chain does not
                // begin in contact with itself.
                Vector3f position = ChainBase(chain) + Vector3f(0, level * 1.05f, 0);
                GameObject& box = Box(position, parent, true);
                // Only the top box of a chain is listed: destroying it takes the nested ones
                // along, and listing those too would destroy them twice.
                if (!parent) roots.push_back(&box);
                parent = static_cast<Transform*>(box.FindComponentOfExactClass(Transform::GetClassIDStatic()));
            }
        }
    }
    ~BodyScene() {
        // The objects go while the managers are still there, as their physics components belong to
        // the manager's scene.
        for (GameObject* root : roots) DestroyObjectWithChecks(root);
        manager.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        time.reset();
        SetManagerInContext(kTimeManager, nullptr);
    }
    std::unique_ptr<ScopedGlobalManager<TimeManager>> time;
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
    std::vector<GameObject*> roots;
};

void BM_ManagerFixedStepNestedBodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that both building and tearing down fall within paused timing; each
        // iteration starts from the same untouched layout.
        auto scene = std::make_unique<BodyScene>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) (*scene->manager)->FixedUpdate();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // One item is one fixed step of the whole scene, not one body, and the kit benchmark counts
    // the same way.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_ManagerFixedStepNestedBodies)->Unit(benchmark::kMillisecond);

void BM_KitSimulateAloneSameBoxes(benchmark::State& state) {
    StartEngine();
    // Clears the manager's class state first, because this benchmark creates an SDK of its own in
    // each iteration.
    PhysicsManager::CleanupClass();
    for (auto _ : state) {
        state.PauseTiming();
        NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        // Far above the 0.02 step used below, so the limit does not cut a step short.
        desc.maxTimestep = 1.0f;
        NxScene* scene = sdk->createScene(desc);
        NxBoxShapeDesc floor;
        // The kit takes half extents: 30, 0.5, 30 is the same ground as the manager side's size of
        // 60, 1, 60.
        floor.dimensions = NxVec3(30, 0.5f, 30);
        NxActorDesc ground;
        ground.shapes.push_back(&floor);
        ground.globalPose.t = NxVec3(0, -0.5f, 0);
        scene->createActor(ground);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
        // One body and one box descriptor serve all 500 actors through pointers, so both must stay
        // alive until the loop ends.
        NxBodyDesc body;
        body.mass = 1;
        for (int chain = 0; chain < kChains; ++chain) {
            for (int level = 0; level < kDepth; ++level) {
                Vector3f p = ChainBase(chain) + Vector3f(0, level * 1.05f, 0);
                NxActorDesc actor;
                actor.shapes.push_back(&box);
                actor.body = &body;
                actor.globalPose.t = NxVec3(p.x, p.y, p.z);
                scene->createActor(actor);
            }
        }
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            scene->simulate(0.02f);
            scene->flushStream();
            // The true makes the call wait for the results, so each step is finished, and its full
            // cost counted, before the next begins.
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
        state.PauseTiming();
        sdk->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_KitSimulateAloneSameBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
