/*
 * Tests cooking, which turns vertex and index arrays into a byte stream, and loading, which makes
 * a mesh from that stream. VectorStream carries the bytes in memory between the two halves, so a
 * test can also shorten them. The fixture starts cooking after the scene is up and closes it
 * before the scene goes. The tests then check cooked meshes by raycasts, by their index order and
 * by a falling body, and check that bad input is refused.
 */
#include "External/physicskit/Tests/KitTestScene.h"

#include <cstring>

namespace {

// A byte stream for the kit's cooking (the engine has its own).
class VectorStream : public NxStream {
public:
    NxU8 readByte() const override { return Read<NxU8>(); }
    NxU16 readWord() const override { return Read<NxU16>(); }
    NxU32 readDword() const override { return Read<NxU32>(); }
    NxF32 readFloat() const override { return Read<NxF32>(); }
    NxF64 readDouble() const override { return Read<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        // A read past the end copies nothing and leaves the position alone. With 2 bytes left
        // readDword gives 0, and a readWord after it still succeeds.
        if (position + size > bytes.size()) return;
        std::memcpy(buffer, bytes.data() + position, size);
        position += size;
    }
    NxStream& storeByte(NxU8 b) override { return storeBuffer(&b, 1); }
    NxStream& storeWord(NxU16 w) override { return storeBuffer(&w, 2); }
    NxStream& storeDword(NxU32 d) override { return storeBuffer(&d, 4); }
    NxStream& storeFloat(NxF32 f) override { return storeBuffer(&f, 4); }
    NxStream& storeDouble(NxF64 f) override { return storeBuffer(&f, 8); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        // Appends without touching the read position, so a stream just written can be read from
        // its start with no rewind. Values go in as raw memory, and the sizes given above must
        // equal those Read uses.
        bytes.insert(bytes.end(), static_cast<const NxU8*>(buffer), static_cast<const NxU8*>(buffer) + size);
        return *this;
    }
    std::vector<NxU8> bytes;
    // Mutable because reading is const in NxStream and still has to advance.
    mutable size_t position = 0;

private:
    template <class T>
    T Read() const {
        // Zeroed first, so a read that fails returns 0 and not an undefined value.
        T value{};
        readBuffer(&value, sizeof(T));
        return value;
    }
};

class BulletCookingTest : public KitTestScene {
protected:
    void SetUp() override {
        KitTestScene::SetUp();
        // Cooking errors go to output, whose list the refusal test counts. The assertion ends the
        // setup on failure, and the test body is then not run.
        ASSERT_TRUE(NxInitCooking(nullptr, &output));
    }
    void TearDown() override {
        NxCloseCooking();
        KitTestScene::TearDown();
    }

    // A 2 x 2 quad in the XZ plane at height 0, two triangles, 16-bit indices.
    NxTriangleMesh* CookQuad(NxU32 flags) {
        NxTriangleMeshDesc desc;
        desc.numVertices = 4;
        desc.numTriangles = 2;
        desc.pointStrideBytes = sizeof(NxVec3);
        // Six bytes a triangle. This stride and the 16-bit flag below must both match the NxU16
        // array, or the indices would be read at the wrong places or widths.
        desc.triangleStrideBytes = 3 * sizeof(NxU16);
        desc.points = quadPoints;
        desc.triangles = quadIndices;
        desc.flags = NX_MF_16_BIT_INDICES | flags;
        VectorStream stream;
        // Null stands for a failure in either half, cooking here or loading below.
        if (!NxCookTriangleMesh(desc, stream)) return nullptr;
        return sdk->createTriangleMesh(stream);
    }

    NxVec3 quadPoints[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles are wound so that their normals point up, towards the rays from above. They
    // share the diagonal from (-1, -1) to (1, 1): the first covers x > z, the second x < z.
    NxU16 quadIndices[6] = {0, 2, 1, 0, 3, 2};
};

TEST_F(BulletCookingTest, RaysOnACookedMeshGiveTheTrianglesFaceIdAndBarycentrics) {
    NxTriangleMesh* mesh = CookQuad(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    NxTriangleMeshShapeDesc shape;
    shape.meshData = mesh;
    NxActor* ground = Actor(shape, NxVec3(0, 1, 0), 0);
    ASSERT_NE(ground, nullptr);
    // The count covers the one shape that uses the mesh.
    EXPECT_EQ(mesh->getReferenceCount(), 1u);

    // Points on either side of the diagonal: 0.5 > -0.2 lies in triangle 0 and -0.5 < 0.6 in
    // triangle 1. The quad is lifted to y = 1, so a ray from y = 5 travels 4.
    struct Case {
        NxReal x, z;
        NxU32 face;
    } cases[] = {{0.5f, -0.2f, 0}, {-0.5f, 0.6f, 1}};
    for (const Case& c : cases) {
        NxRaycastHit hit;
        NxShape* hitShape = scene->raycastClosestShape(NxRay(NxVec3(c.x, 5, c.z), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit);
        ASSERT_EQ(hitShape, ground->getShapes()[0]);
        EXPECT_EQ(hit.faceID, c.face);
        EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
        // The hit point rebuilt from the triangle's corners and (u, v).
        const NxU32* corners = mesh->getTriangles() + 3 * hit.faceID;
        const NxVec3* v = mesh->getVertices();
        // The first corner gets what u and v leave over. For (0.5, -0.2) with corners 0, 2, 1, u =
        // 0.4 and v = 0.35 leave 0.25, and x = -0.25 + 0.4 + 0.35 = 0.5. Height is not compared,
        // as the vertices are in the mesh's space and the actor is raised by 1.
        NxVec3 rebuilt = v[corners[0]] * (1 - hit.u - hit.v) + v[corners[1]] * hit.u + v[corners[2]] * hit.v;
        EXPECT_NEAR(rebuilt.x, c.x, 1e-4f);
        EXPECT_NEAR(rebuilt.z, c.z, 1e-4f);
        EXPECT_GT(hit.u + hit.v, 0.0f);
    }
}

TEST_F(BulletCookingTest, FlippedNormalsSwapTheWindingOfEveryTriangle) {
    NxTriangleMesh* plain = CookQuad(0);
    NxTriangleMesh* flipped = CookQuad(NX_MF_FLIPNORMALS);
    ASSERT_TRUE(plain && flipped);
    // The first corner stays and the other two change places, so (0, 2, 1) becomes (0, 1, 2) and
    // the normal turns round.
    for (NxU32 t = 0; t < 2; ++t) {
        EXPECT_EQ(flipped->getTriangles()[3 * t], plain->getTriangles()[3 * t]);
        EXPECT_EQ(flipped->getTriangles()[3 * t + 1], plain->getTriangles()[3 * t + 2]);
        EXPECT_EQ(flipped->getTriangles()[3 * t + 2], plain->getTriangles()[3 * t + 1]);
    }
}

TEST_F(BulletCookingTest, AConvexHullIsCookedFromPointsAndCarriesABody) {
    // The eight corners of a cube with side 2, and its centre as a point the hull has to drop.
    NxVec3 points[9] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1},
                        {1, -1, 1},   {1, 1, 1},   {-1, 1, 1}, {0, 0, 0}};
    NxConvexMeshDesc desc;
    desc.numVertices = 9;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.points = points;
    // No faces are given, so cooking has to find the hull from the points.
    desc.flags = NX_CF_COMPUTE_CONVEX;
    VectorStream stream;
    ASSERT_TRUE(NxCookConvexMesh(desc, stream));
    NxConvexMesh* hull = sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getVertexCount(), 8u);  // the inner point is not on the hull

    Box(NxVec3(0, -0.5f, 0), NxVec3(10, 0.5f, 10), 0);
    NxConvexShapeDesc shape;
    shape.meshData = hull;
    NxActor* body = Actor(shape, NxVec3(0, 3, 0), 1);
    ASSERT_NE(body, nullptr);
    Step(120);
    // Half the cube's side is 1 and the floor's top is y = 0, so a body at rest has its centre at
    // 1.0, having dropped 2 from the start.
    EXPECT_NEAR(body->getGlobalPosition().y, 1.0f, 0.05f);
    // The actor goes first because its shape still uses the hull.
    scene->releaseActor(*body);
    sdk->releaseConvexMesh(*hull);
    EXPECT_EQ(sdk->getNbConvexMeshes(), 0u);
}

TEST_F(BulletCookingTest, StreamsThatHoldNoCookedMeshAreRefused) {
    VectorStream empty;
    EXPECT_EQ(sdk->createTriangleMesh(empty), nullptr);
    VectorStream cut;
    NxTriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.triangleStrideBytes = 3 * sizeof(NxU16);
    desc.points = quadPoints;
    desc.triangles = quadIndices;
    desc.flags = NX_MF_16_BIT_INDICES;
    ASSERT_TRUE(NxCookTriangleMesh(desc, cut));
    // Takes bytes off the end, so the stream begins like a good one and the loader has to notice
    // that data runs out.
    cut.bytes.resize(cut.bytes.size() - 6);
    EXPECT_EQ(sdk->createTriangleMesh(cut), nullptr);
    EXPECT_EQ(sdk->createConvexMesh(cut), nullptr);
    // One error for each of the three refused loads above. It is counted here, before the failing
    // cook below can add to the list.
    EXPECT_EQ(output.errors.size(), 3u);

    // Index 9 is outside the four vertices, so cooking must refuse the mesh, and it must do so
    // before writing to the stream.
    NxU16 outside[6] = {0, 1, 9, 0, 2, 3};
    desc.triangles = outside;
    VectorStream refused;
    EXPECT_FALSE(NxCookTriangleMesh(desc, refused));
    EXPECT_TRUE(refused.bytes.empty());
}

}  // namespace
