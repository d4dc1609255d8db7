// 100 character controllers walking one frame each over a static triangle mesh (a bumpy
// 40 x 40 grid), against 100 plain capsule sweeps of the same lengths on the same mesh: the
// ratio is what the up, side and down passes with their slides cost over one sweep.
#include "External/physicskit/NxController.h"
#include "External/physicskit/NxPhysics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The cooked mesh's bytes between the cooking and the SDK.
class ByteStream : public NxStream {
public:
    // The typed reads and stores all go through readBuffer and storeBuffer as raw bytes in the
    // machine's own order.
    NxU8 readByte() const override { return Read<NxU8>(); }
    NxU16 readWord() const override { return Read<NxU16>(); }
    NxU32 readDword() const override { return Read<NxU32>(); }
    NxF32 readFloat() const override { return Read<NxF32>(); }
    NxF64 readDouble() const override { return Read<NxF64>(); }
    // With fewer bytes left than asked for, copies what remains and leaves the rest of the buffer
    // as it was. With 2 bytes left, a read of 4 copies 2 and puts the cursor at the end.
    void readBuffer(void* buffer, NxU32 size) const override {
        size_t count = std::min<size_t>(size, m_Bytes.size() - m_Read);
        std::memcpy(buffer, m_Bytes.data() + m_Read, count);
        m_Read += count;
    }
    NxStream& storeByte(NxU8 b) override { return Store(b); }
    NxStream& storeWord(NxU16 w) override { return Store(w); }
    NxStream& storeDword(NxU32 d) override { return Store(d); }
    NxStream& storeFloat(NxF32 f) override { return Store(f); }
    NxStream& storeDouble(NxF64 f) override { return Store(f); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        const auto* bytes = static_cast<const NxU8*>(buffer);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

private:
    template <class T>
    T Read() const {
        // Zeroed first, since readBuffer may fill only part of it: past the end of the bytes a
        // read gives zero.
        T value{};
        readBuffer(&value, sizeof(T));
        return value;
    }
    template <class T>
    NxStream& Store(T value) {
        return storeBuffer(&value, sizeof(T));
    }
    std::vector<NxU8> m_Bytes;
    // Mutable, since the read methods are const and still move the cursor. Storing only appends,
    // so one stream can be written and then read from its start.
    mutable size_t m_Read = 0;
};

const int kControllers = 100;
const int kGrid = 40;
const float kRadius = 0.3f, kHeight = 1.4f, kSkin = 0.08f;
const NxVec3 kFrameMove(0.1f, -0.05f, 0.05f);

float GroundHeight(int x, int z) { return 0.1f * std::sin(x * 0.7f) * std::cos(z * 0.5f); }

struct MeshWorld {
    MeshWorld() {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        NxInitCooking();
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        scene = sdk->createScene(desc);
        std::vector<NxVec3> points;
        for (int z = 0; z <= kGrid; ++z) {
            for (int x = 0; x <= kGrid; ++x) points.push_back(NxVec3(x - kGrid * 0.5f, GroundHeight(x, z), z - kGrid * 0.5f));
        }
        std::vector<NxU32> triangles;
        for (int z = 0; z < kGrid; ++z) {
            for (int x = 0; x < kGrid; ++x) {
                // Each row holds kGrid + 1 = 41 points, so cell x = 2, z = 1 has a = 43, b = 44, c
                // = 84, d = 85. Both triangles are wound so that their normals point up by the
                // right-hand rule.
                NxU32 a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        }
        NxTriangleMeshDesc meshDesc;
        meshDesc.numVertices = static_cast<NxU32>(points.size());
        meshDesc.numTriangles = static_cast<NxU32>(triangles.size() / 3);
        meshDesc.pointStrideBytes = sizeof(NxVec3);
        meshDesc.triangleStrideBytes = 3 * sizeof(NxU32);
        meshDesc.points = points.data();
        meshDesc.triangles = triangles.data();
        ByteStream stream;
        // Cooking fills the stream that createTriangleMesh then reads, so the order of the two is
        // fixed. The description only points at the two vectors, which must stay alive and
        // unresized until here.
        NxCookTriangleMesh(meshDesc, stream);
        NxTriangleMeshShapeDesc shape;
        shape.meshData = sdk->createTriangleMesh(stream);
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        scene->createActor(actor);
        manager = NxCreateControllerManager(nullptr);
    }
    ~MeshWorld() {
        NxReleaseControllerManager(manager);
        NxCloseCooking();
        sdk->release();
    }
    static NxVec3 Start(int index) {
        // Ten by ten places 3 apart, from -15 to 12 on both axes, within the mesh's -20 to 20. At
        // 1.2 a capsule with its skin reaches down to 1.2 - 0.7 - 0.3 - 0.08 = 0.12, just above
        // the highest bump of 0.1.
        return NxVec3((index % 10) * 3.0f - 15, 1.2f, (index / 10) * 3.0f - 15);
    }
    NxPhysicsSDK* sdk;
    NxScene* scene;
    NxControllerManager* manager;
};

void ControllersWalkingOverAMesh(benchmark::State& state) {
    MeshWorld world;
    std::vector<NxController*> controllers;
    for (int i = 0; i < kControllers; ++i) {
        NxCapsuleControllerDesc desc;
        NxVec3 start = MeshWorld::Start(i);
        desc.position = NxExtendedVec3(start.x, start.y, start.z);
        desc.radius = kRadius;
        desc.height = kHeight;
        desc.skinWidth = kSkin;
        desc.stepOffset = 0.3f;
        desc.climbingMode = CLIMB_CONSTRAINED;
        controllers.push_back(world.manager->createController(world.scene, desc));
    }
    // Frames 0 to 29 go forward, 30 to 59 back. Thirty moves ask for 3 along x and 1.5 along z, so
    // the outermost start of 12 gets no further than about 15.
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, so that the walkers stay over the mesh.
        NxVec3 move = (frame++ / 30) % 2 ? NxVec3(-kFrameMove.x, kFrameMove.y, -kFrameMove.z) : kFrameMove;
        for (NxController* controller : controllers) {
            NxU32 flags;
            controller->move(move, 0xFFFFFFFF, 0, flags);
        }
        world.manager->updateControllers();
    }
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(ControllersWalkingOverAMesh);

void CapsuleSweepsOverAMesh(benchmark::State& state) {
    MeshWorld world;
    NxSweepQueryHit hits[32];
    for (auto _ : state) {
        for (int i = 0; i < kControllers; ++i) {
            NxVec3 centre = MeshWorld::Start(i);
            // The skin is added to the radius, so that the sweep covers the space a controller
            // keeps clear. Unlike the walkers, the capsules start from the same places in each
            // iteration.
            NxCapsule capsule(centre - NxVec3(0, kHeight / 2, 0), centre + NxVec3(0, kHeight / 2, 0), kRadius + kSkin);
            benchmark::DoNotOptimize(world.scene->linearCapsuleSweep(
                capsule, kFrameMove, NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS, nullptr, 32, hits, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(CapsuleSweepsOverAMesh);

}  // namespace
