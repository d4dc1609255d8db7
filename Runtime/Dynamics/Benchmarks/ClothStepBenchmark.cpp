// The manager's cloth step with one 32 x 32 kit cloth in one pool scene, against four such
// cloths in four pool scenes stepped as four jobs on the job scheduler's workers: with the
// workers free, the ratio of the two stays near 1.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"

#include "External/physicskit/NxCloth.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Points per side: 1024 vertices and 31 x 31 x 2 = 1922 triangles. The highest index, 1023, fits
// the 16-bit indices; a side above 256 would not.
const int kGrid = 32;

// Both benchmarks get here through ClothScenes, so the flag limits the start-up to once per
// process.
void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

// Kit cloths of their own, each in the pool scene the manager answers for it.
struct ClothScenes {
    // The order matters: the class-wide physics state is renewed first, then the time manager and
    // the physics manager are made, and only then can cloth scenes be asked for.
    explicit ClothScenes(int count) {
        StartEngine();
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        time = std::make_unique<ScopedGlobalManager<TimeManager>>(kTimeManager);
        (*time)->SetCaptureFramerate(50);
        (*time)->Update();
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        for (int z = 0; z < kGrid; ++z) {
            for (int x = 0; x < kGrid; ++x) points.push_back(NxVec3(0.05f * x, 0, 0.05f * z));
        }
        for (int z = 0; z + 1 < kGrid; ++z) {
            for (int x = 0; x + 1 < kGrid; ++x) {
                // Corners of one grid cell: the first cell has a = 0, b = 1, c = 32, d = 33,
                // giving triangles 0, 32, 1 and 1, 32, 33.
                NxU16 a = NxU16(z * kGrid + x), b = NxU16(a + 1), c = NxU16(a + kGrid), d = NxU16(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        NxClothMeshDesc mesh;
        mesh.numVertices = NxU32(points.size());
        mesh.numTriangles = NxU32(indices.size() / 3);
        mesh.pointStrideBytes = sizeof(NxVec3);
        mesh.triangleStrideBytes = 3 * sizeof(NxU16);
        // The descriptor only points into the two vectors, so they must not change until the last
        // cloth is cooked.
        mesh.points = points.data();
        mesh.triangles = indices.data();
        mesh.flags = NX_CLOTH_MESH_16_BIT_INDICES;
        for (int i = 0; i < count; ++i) {
            // Each cloth gets a mesh of its own, which the destructor relies on when it releases
            // one mesh per cloth.
            MemoryStream stream;
            NxCookClothMesh(mesh, stream);
            NxClothDesc desc;
            desc.clothMesh = GetPhysicsSDK()->createClothMesh(stream);
            desc.flags = NX_CLF_GRAVITY | NX_CLF_BENDING | NX_CLF_SELFCOLLISION;
            // With a threshold of zero the cloth does not settle into sleep, so late iterations
            // still measure a working step.
            desc.sleepLinearVelocity = 0;
            NxScene* scene = GetClothScene();
            // The scene is kept beside its cloth because the cloth has to be released through the
            // scene that made it.
            cloths.push_back({scene, scene->createCloth(desc)});
        }
    }
    ~ClothScenes() {
        for (auto& entry : cloths) {
            // The mesh pointer is fetched while the cloth still exists; the cloth goes first
            // because it uses the mesh.
            NxClothMesh* mesh = entry.second->getClothMesh();
            entry.first->releaseCloth(*entry.second);
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        }
        manager.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        time.reset();
        SetManagerInContext(kTimeManager, nullptr);
        // Comes last, since the releases above still need the SDK.
        PhysicsManager::CleanupClass();
    }
    std::vector<NxVec3> points;
    std::vector<NxU16> indices;
    std::vector<std::pair<NxScene*, NxCloth*>> cloths;
    std::unique_ptr<ScopedGlobalManager<TimeManager>> time;
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
};

void StepClothScenes(benchmark::State& state, int count) {
    // At least four workers, even on a machine with fewer hardware threads, so four cloth jobs can
    // each have one.
    CreateJobScheduler(int(std::max(4u, std::thread::hardware_concurrency())));
    {
        // The inner block destroys the scenes before the scheduler goes away.
        ClothScenes scenes(count);
        for (auto _ : state) (*scenes.manager)->UpdateClothScenes();
        // Counts cloth steps: 100 iterations with four cloths are 400 items.
        state.SetItemsProcessed(state.iterations() * count);
    }
    DestroyJobScheduler();
}

void BM_OneClothAlone(benchmark::State& state) { StepClothScenes(state, 1); }
BENCHMARK(BM_OneClothAlone)->Unit(benchmark::kMicrosecond);

void BM_FourClothsInFourSceneJobs(benchmark::State& state) { StepClothScenes(state, 4); }
BENCHMARK(BM_FourClothsInFourSceneJobs)->Unit(benchmark::kMicrosecond);

}  // namespace
