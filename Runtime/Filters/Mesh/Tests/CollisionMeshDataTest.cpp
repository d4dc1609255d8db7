/*
 * Checks how a mesh's collision data is extracted, cooked, shared and released, using a recording
 * physics kit that logs the calls made to it. The fixture selects that kit, creates an SDK from it
 * and builds small meshes; the tests then compare the logged numbers, the SDK's mesh counts and
 * the mesh's own stale and stream queries. Later tests follow the load path, where a threaded wake
 * cooks streams and the wake after it may turn them into meshes.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

#include "External/physicskit/NxPhysicsKit.h"
#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class CollisionMeshDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        // The recording kit has to be selected before the SDK is created, or the calls would not
        // be logged. The log is cleared so that counts start at zero for each test.
        NxSelectPhysicsKit(&NxRecordingPhysicsKit());
        RecordedPhysics().Clear();
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION);
        ASSERT_NE(nullptr, sdk);
        ASSERT_TRUE(NxInitCooking());
        SetPhysicsSDK(sdk);
    }
    void TearDown() override {
        // Meshes go first, while the SDK is still set, because they may own shared collision
        // meshes that it has to release.
        for (Object* object : made) DeleteObjectNow(object);
        SetPhysicsSDK(nullptr);
        NxCloseCooking();
        // TearDown also runs when an assertion in SetUp failed, so the SDK may be null here.
        if (sdk != nullptr) sdk->release();
        NxSelectPhysicsKit(nullptr);
    }
    // Registers the mesh in made, so TearDown deletes it unless the test takes it out again.
    Mesh* Make(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& triangles) {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        made.push_back(mesh);
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetSubMeshIndices(triangles.data(), int(triangles.size()), 0, 0);
        return mesh;
    }
    Mesh* Box() {
        std::vector<Vector3f> corners;
        // The bits of the corner number are its x, y and z: corner 5 is (1, 0, 1). The list below
        // makes 12 triangles, two per face.
        for (int i = 0; i < 8; ++i) corners.push_back(Vector3f(i & 1, (i >> 1) & 1, (i >> 2) & 1));
        return Make(corners, {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                              2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
    }
    size_t Created(const char* what) { return RecordedPhysics().Count(what); }

    NxPhysicsSDK* sdk = nullptr;
    std::vector<Object*> made;
};

}  // namespace

TEST_F(CollisionMeshDataTest, OneTriangleCooksAsTwo) {
    Mesh* mesh = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NxTriangleMesh* shared = mesh->GetSharedTriangleMesh();
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(2u, shared->getTriangleCount());
    const std::vector<RecordedCall> cooks = RecordedPhysics().Named("NxCookTriangleMesh");
    ASSERT_EQ(1u, cooks.size());
    // Three vertices and two triangles are cooked although the mesh has a single triangle.
    EXPECT_EQ((std::vector<double>{3, 2, NX_MF_16_BIT_INDICES}), cooks[0].numbers);
}

TEST_F(CollisionMeshDataTest, VerticesAtOnePositionWeldAndStripsBecomeTriangles) {
    Mesh* mesh = Make({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {});
    // Vertices 1 and 3 share a position but not a normal, which shows that welding looks at the
    // position alone.
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    mesh->SetNormals(normals, 5);
    const uint32_t strip[] = {0, 1, 2, 4};
    const uint32_t list[] = {3, 4, 2};
    mesh->SetSubMeshCount(2);
    ASSERT_TRUE(mesh->SetSubMeshIndices(strip, 4, 0, kIndicesTriStrip));
    ASSERT_TRUE(mesh->SetSubMeshIndices(list, 3, 1, 0));
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> triangles;
    dynamic_array<int> remap;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, positions, triangles, remap));
    EXPECT_EQ(4u, positions.size());
    // Vertex 3 maps to 1, and vertex 4 moves down to 3. The strip 0, 1, 2, 4 becomes 0, 1, 2 and
    // 2, 1, 3 after the remap; the list 3, 4, 2 becomes 1, 3, 2.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1, 3}), std::vector<int>(remap.begin(), remap.end()));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 1, 3, 2}),
              std::vector<uint16_t>(triangles.begin(), triangles.end()));

    Mesh* empty = CreateObjectAtRuntime<Mesh>();
    made.push_back(empty);
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*empty, positions, triangles, remap));
    EXPECT_EQ(nullptr, empty->GetSharedTriangleMesh());
}

TEST_F(CollisionMeshDataTest, CookFlagsTransformAndFlip) {
    Mesh* mesh = Box();
    Matrix4x4f move;
    // Row 0, column 3 is the x translation, so the smallest x of the box goes from 0 to 10 when
    // the matrix is applied.
    move.Get(0, 3) = 10.0f;
    NxTriangleMesh* moved = CollisionMeshData::CookAndCreateTriangleMesh(*mesh, move, kCookTransformPositions | kCookFlipWinding);
    ASSERT_NE(nullptr, moved);
    float smallest = 1e9f;
    for (NxU32 i = 0; i < moved->getVertexCount(); ++i) smallest = std::min(smallest, moved->getVertices()[i].x);
    EXPECT_EQ(10.0f, smallest);
    EXPECT_EQ((std::vector<double>{8, 12, NX_MF_16_BIT_INDICES | NX_MF_FLIPNORMALS}),
              RecordedPhysics().Named("NxCookTriangleMesh").back().numbers);
    // The same matrix without the transform flag must leave the positions alone, so the smallest x
    // stays 0.
    NxTriangleMesh* kept = CollisionMeshData::CookAndCreateTriangleMesh(*mesh, move, kCookShared);
    ASSERT_NE(nullptr, kept);
    smallest = 1e9f;
    for (NxU32 i = 0; i < kept->getVertexCount(); ++i) smallest = std::min(smallest, kept->getVertices()[i].x);
    EXPECT_EQ(0.0f, smallest);
    NxConvexMesh* hull = CollisionMeshData::CookAndCreateConvexMesh(*mesh, Matrix4x4f::identity, kCookShared);
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ((std::vector<double>{8, NX_CF_COMPUTE_CONVEX}), RecordedPhysics().Named("NxCookConvexMesh").back().numbers);
    // These meshes were created directly and not through the shared getters, so the test releases
    // them itself.
    sdk->releaseTriangleMesh(*moved);
    sdk->releaseTriangleMesh(*kept);
    sdk->releaseConvexMesh(*hull);
}

TEST_F(CollisionMeshDataTest, AMeshChangedAfterItsSharedMeshWasBuiltIsStale) {
    Mesh* mesh = Box();
    const Vector3f moved[] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    mesh->SetVertices(moved, 8);
    // Nothing shared has been built yet, so a changed vertex does not count as stale.
    EXPECT_FALSE(mesh->IsCollisionDataStale());
    ASSERT_NE(nullptr, mesh->GetSharedTriangleMesh());
    EXPECT_FALSE(mesh->IsCollisionDataStale());
    // The same positions are set again: setting them is enough to make the shared mesh stale,
    // whatever the values.
    mesh->SetVertices(moved, 8);
    EXPECT_TRUE(mesh->IsCollisionDataStale());
}

TEST_F(CollisionMeshDataTest, UsageFlagsSixGiveBothSharedMeshesAfterALoadWithModeBitTwo) {
    Mesh* mesh = Box();
    mesh->SetMeshUsageFlags(kMeshUsageCookConvex | kMeshUsageCookTriangles);
    // The threaded wake runs on another thread and is joined first, so the checks below see its
    // finished streams.
    std::thread loader([&] { mesh->WakeAfterLoadThreaded(); });
    loader.join();
    EXPECT_TRUE(mesh->GetCollisionMeshData().HoldsTriangleStream());
    EXPECT_TRUE(mesh->GetCollisionMeshData().HoldsConvexStream());
    const NxU32 trianglesBefore = sdk->getNbTriangleMeshes(), convexBefore = sdk->getNbConvexMeshes();
    mesh->WakeAfterLoad(2 | 1);
    EXPECT_FALSE(mesh->GetCollisionMeshData().HoldsTriangleStream());
    EXPECT_EQ(trianglesBefore + 1, sdk->getNbTriangleMeshes());
    EXPECT_EQ(convexBefore + 1, sdk->getNbConvexMeshes());
    // Both getters must hand out what the wake built, so the number of cooks may not rise.
    const size_t cooks = Created("NxCookTriangleMesh") + Created("NxCookConvexMesh");
    ASSERT_NE(nullptr, mesh->GetSharedTriangleMesh());
    ASSERT_NE(nullptr, mesh->GetSharedConvexMesh());
    EXPECT_EQ(cooks, Created("NxCookTriangleMesh") + Created("NxCookConvexMesh"));
    EXPECT_FALSE(mesh->IsCollisionDataStale());
}

TEST_F(CollisionMeshDataTest, StreamsLeftByAnAfterLoadWithoutModeBitTwoAreMeshesWhenAskedForAndFreedAsStreams) {
    Mesh* asked = Box();
    asked->SetMeshUsageFlags(kMeshUsageCookTriangles);
    asked->WakeAfterLoadThreaded();
    asked->WakeAfterLoad(0);
    // Without mode bit two the stream stays a stream, and the mesh reports stale until a shared
    // mesh is asked for.
    EXPECT_TRUE(asked->IsCollisionDataStale());
    ASSERT_TRUE(asked->GetCollisionMeshData().HoldsTriangleStream());
    const size_t cooks = Created("NxCookTriangleMesh");
    NxTriangleMesh* shared = asked->GetSharedTriangleMesh();
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(12u, shared->getTriangleCount());
    // The getter builds the mesh from the stored stream without cooking again, and the stream is
    // gone afterwards.
    EXPECT_EQ(cooks, Created("NxCookTriangleMesh"));
    EXPECT_FALSE(asked->GetCollisionMeshData().HoldsTriangleStream());

    // Destroyed while still holding its stream: nothing reaches the SDK as a mesh.
    const NxU32 meshes = sdk->getNbTriangleMeshes();
    // Clearing the log limits the zero counts below to the second mesh.
    RecordedPhysics().Clear();
    Mesh* unasked = Box();
    unasked->SetMeshUsageFlags(kMeshUsageCookTriangles);
    unasked->WakeAfterLoadThreaded();
    unasked->WakeAfterLoad(1);
    // Taken out of made before the delete, or TearDown would delete it a second time.
    made.pop_back();
    DeleteObjectNow(unasked);
    EXPECT_EQ(meshes, sdk->getNbTriangleMeshes());
    EXPECT_EQ(0u, RecordedPhysics().Count("NxPhysicsSDK::createTriangleMesh"));
    EXPECT_EQ(0u, RecordedPhysics().Count("NxPhysicsSDK::releaseTriangleMesh"));
}
