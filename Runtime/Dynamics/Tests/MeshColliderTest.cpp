/*
 * Checks where a mesh collider's cooked mesh comes from, when it is shared or owned, and what
 * makes the shape or the cooking happen again. Collide builds an object and assigns the mesh, and
 * Cooked reads the kit's mesh back from the resulting shape, so comparing pointers shows sharing.
 * One fixture template serves two scene fixtures: on the plain one the tests check mesh counts,
 * geometry and ray casts, on the recording one they count kit calls.
 */
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

namespace {

// A two-triangle square of side 2 in the XZ plane, facing up, with a texture coordinate set.
Mesh* MakeSquare(bool withIndices = true) {
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f positions[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->SetVertices(positions, 4);
    const Vector2f uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetUv(0, uv, 4);
    // Wound to face up: for the first triangle (v3 - v0) x (v2 - v0) = (0, 0, 2) x (2, 0, 2) = (0,
    // 4, 0).
    const uint32_t triangles[] = {0, 3, 2, 0, 2, 1};
    if (withIndices) mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision);
    return mesh;
}

// The cross product of two edges, not normalized: its sign tells which way the winding faces.
NxVec3 FirstTriangleNormal(const NxTriangleMesh& mesh) {
    const NxVec3* v = mesh.getVertices();
    const NxU32* t = mesh.getTriangles();
    return (v[t[1]] - v[t[0]]).cross(v[t[2]] - v[t[0]]);
}

template <class Base>
class MeshColliderFixture : public Base {
protected:
    // Runs before Base's destructor, so the meshes go first. They are kept by instance ID because
    // a test may have deleted one already, in which case the lookup finds nothing and it is
    // skipped.
    ~MeshColliderFixture() override {
        for (InstanceID id : meshes) {
            if (Object* mesh = Object::LookupObjectById(id)) DeleteObjectNow(mesh);
        }
    }
    Mesh& Square(bool withIndices = true) {
        Mesh* mesh = MakeSquare(withIndices);
        meshes.push_back(mesh->GetInstanceID());
        return *mesh;
    }
    MeshCollider& Collide(Mesh& mesh, const char* name = "mesh", const Vector3f& scale = Vector3f(1, 1, 1)) {
        GameObject& object = this->MakeObject(name);
        // Scaled before the mesh is assigned, so that the first shape is already made for this
        // scale and no unscaled one comes before it.
        this->TransformOf(object).SetLocalScale(scale);
        MeshCollider& collider = this->template Add<MeshCollider>(object);
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }
    // Null when there is no shape, and also when the shape is not a triangle mesh, as with a
    // convex collider.
    static NxTriangleMesh* Cooked(MeshCollider& collider) {
        NxTriangleMeshShape* shape = collider.GetShape() ? collider.GetShape()->isTriangleMesh() : nullptr;
        return shape ? &shape->getTriangleMesh() : nullptr;
    }
    std::vector<InstanceID> meshes;
};

class MeshColliderTest : public MeshColliderFixture<PhysicsSceneTest> {};
class RecordingMeshColliderTest : public MeshColliderFixture<RecordingPhysicsSceneTest> {};

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsCookedMeshAndAScaledOneOwnsACopy) {
    Mesh& mesh = Square();
    MeshCollider& first = Collide(mesh, "first");
    MeshCollider& second = Collide(mesh, "second");
    ASSERT_NE(Cooked(first), nullptr);
    EXPECT_TRUE(first.SharesCookedMesh());
    EXPECT_EQ(Cooked(first), Cooked(second));
    EXPECT_EQ(Cooked(first), mesh.GetSharedTriangleMesh());
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 1u);

    // Changing the scale alone replaces the shape. The SDK then holds two meshes, the shared one
    // that the first collider still uses and the scaled copy.
    TransformOf(second.GetGameObject()).SetLocalScale(Vector3f(2, 1, 2));
    EXPECT_FALSE(second.SharesCookedMesh());
    ASSERT_NE(Cooked(second), nullptr);
    EXPECT_NE(Cooked(second), Cooked(first));
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 2u);

    // Disabling frees the copy the second collider owned, but not the shared mesh.
    second.SetEnabled(false);
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 1u);
    EXPECT_EQ(Cooked(first), mesh.GetSharedTriangleMesh());
    RaycastHit hit;
    // The ray falls inside both squares, which lie at the same place, so hitting the first shows
    // that the shared mesh still works after the second's shape has gone.
    EXPECT_TRUE(Physics().Raycast(Vector3f(0.5f, 1, 0.5f), Vector3f(0, -1, 0), 5, hit, -1));
    EXPECT_EQ(hit.collider, &first);
}

TEST_F(MeshColliderTest, AnOddNegativeScaleCooksFlippedTriangles) {
    Mesh& mesh = Square();
    MeshCollider& mirrored = Collide(mesh, "mirrored", Vector3f(-1, 1, 1));
    ASSERT_NE(Cooked(mirrored), nullptr);
    EXPECT_FALSE(mirrored.SharesCookedMesh());
    // Mirroring alone would turn the faces down; the flip keeps them up.
    EXPECT_GT(FirstTriangleNormal(*Cooked(mirrored)).y, 0);
    // The scale is baked into the cooked vertices: the first one's x of -1 times -1 gives 1.
    EXPECT_EQ(Cooked(mirrored)->getVertices()[0].x, 1);
}

TEST_F(MeshColliderTest, AMeshWithoutIndicesOrWithoutAMeshGivesNoShape) {
    Mesh& bare = Square(false);
    MeshCollider& collider = Collide(bare);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // The mesh counts as in use even though it yields no shape.
    EXPECT_EQ(collider.GetMeshInUse(), bare.GetInstanceID());
    collider.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetMeshInUse(), 0);
}

TEST_F(MeshColliderTest, DestroyingTheMeshReleasesTheShapeOfEveryUser) {
    Mesh& mesh = Square();
    MeshCollider& shared = Collide(mesh, "shared");
    MeshCollider& scaled = Collide(mesh, "scaled", Vector3f(3, 3, 3));
    ASSERT_NE(shared.GetShape(), nullptr);
    ASSERT_NE(scaled.GetShape(), nullptr);
    // Both colliders outlive the mesh. The count of 0 below covers the shared mesh as well as the
    // scaled collider's own copy.
    DeleteObjectNow(&mesh);
    EXPECT_EQ(shared.GetShape(), nullptr);
    EXPECT_EQ(scaled.GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 0u);
}

TEST_F(MeshColliderTest, ConvexCollidersUseTheHull) {
    Mesh& mesh = Square();
    MeshCollider& collider = Collide(mesh);
    collider.SetConvex(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getType(), NX_SHAPE_CONVEX);
    // An unscaled convex collider shares the hull held by the mesh, just as a triangle collider
    // shares the cooked triangles.
    EXPECT_EQ(&collider.GetShape()->isConvexMesh()->getConvexMesh(), mesh.GetSharedConvexMesh());
}

TEST_F(MeshColliderTest, ARaysTextureCoordinateComesFromTheHitFace) {
    Mesh& mesh = Square();
    MeshCollider& collider = Collide(mesh);
    RaycastHit hit;
    // At x = 0.5, z = -0.5 the coordinates are u = (0.5 + 1) / 2 = 0.75 and v = (-0.5 + 1) / 2 =
    // 0.25, which the cases below expect from the first set.
    ASSERT_TRUE(Physics().Raycast(Vector3f(0.5f, 1, -0.5f), Vector3f(0, -1, 0), 5, hit, -1));
    ASSERT_EQ(hit.collider, &collider);
    // The square's coordinates run with x and z from 0 to 1.
    struct Case {
        bool setOne;
        int asked;
        // The order matters, as all cases use one mesh and a second set stays once added. The
        // first case asks for set 1 while it is missing and gets set 0's answer.
        Vector2f expected;
    } cases[] = {{false, 1, {0.75f, 0.25f}}, {true, 1, {0.5f, 0.5f}}, {true, 0, {0.75f, 0.25f}}};
    for (const Case& c : cases) {
        if (c.setOne) {
            // The same value at all corners gives (0.5, 0.5) wherever the ray hits, which cannot
            // be mistaken for set 0's (0.75, 0.25).
            const Vector2f flat[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
            mesh.SetUv(1, flat, 4);
        }
        Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentricCoordinate, hit.point,
                                                           hit.faceID, c.asked);
        EXPECT_NEAR(uv.x, c.expected.x, 1e-4f) << c.setOne << c.asked;
        EXPECT_NEAR(uv.y, c.expected.y, 1e-4f) << c.setOne << c.asked;
    }
}

TEST_F(RecordingMeshColliderTest, SettingConvexRecreatesEvenUnchangedAndTheMeshInUseDoesNothing) {
    Mesh& mesh = Square();
    MeshCollider& collider = Collide(mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    size_t actors = RecordedPhysics().Count("NxScene::createActor");
    // The collider is not convex already, so this sets the value it has and still costs a new
    // actor.
    collider.SetConvex(false);
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createActor"), actors + 1);
    collider.SetSmoothSphereCollisions(true);
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createActor"), actors + 2);
    NxTriangleMeshShapeDesc desc;
    collider.GetShape()->isTriangleMesh()->saveToDesc(desc);
    EXPECT_EQ(desc.meshFlags, NxU32(NX_MESH_SMOOTH_SPHERE_COLLISIONS));
    // The mesh is already in use, so the actor count stays as it was.
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createActor"), actors + 2);
}

TEST_F(RecordingMeshColliderTest, RebuildingOnAStaticActorOrABodyDoesNotCookAgain) {
    Mesh& mesh = Square();
    MeshCollider& standing = Collide(mesh, "standing", Vector3f(2, 2, 2));
    GameObject& carried = MakeObject("carried");
    TransformOf(carried).SetLocalScale(Vector3f(2, 2, 2));
    // The body is there before the collider, so the collider's shape goes onto the body's actor
    // instead of a static one.
    Rigidbody& body = Add<Rigidbody>(carried);
    MeshCollider& onBody = Add<MeshCollider>(carried);
    onBody.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_EQ(onBody.GetAttachedRigidbody(), &body);
    NxTriangleMesh* standingMesh = Cooked(standing);
    NxTriangleMesh* carriedMesh = Cooked(onBody);
    ASSERT_NE(standingMesh, nullptr);
    size_t cooks = RecordedPhysics().Count("NxPhysicsSDK::createTriangleMesh");
    size_t actors = RecordedPhysics().Count("NxScene::createActor");
    standing.RebuildShape();
    // The body's new collision mode rebuilds the shapes on it.
    body.SetCollisionDetectionMode(1);
    // One actor more, not two: the standing collider gets a new static actor, while the body keeps
    // its actor and just has its shapes rebuilt.
    EXPECT_EQ(RecordedPhysics().Count("NxScene::createActor"), actors + 1);
    // The scaled copies are kept through the rebuild, with the same pointers and no further
    // createTriangleMesh call.
    EXPECT_EQ(Cooked(standing), standingMesh);
    EXPECT_EQ(Cooked(onBody), carriedMesh);
    EXPECT_EQ(RecordedPhysics().Count("NxPhysicsSDK::createTriangleMesh"), cooks);
}

}  // namespace
