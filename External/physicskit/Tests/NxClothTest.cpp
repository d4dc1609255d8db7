/*
 * Exercises cloth end to end: cooking a mesh into a byte stream, creating the cloth from it,
 * stepping the scene and checking the particle data that comes back. Grid supplies both the source
 * geometry and the receive buffers, so it has to outlive the cloth's last step. Make ties these
 * together through Cook and registers the results, which TearDown releases before the SDK goes.
 * Tests that release a cloth early take it off that list themselves or never put it there.
 * Expectations are mostly bands around a hand-computed position, distance or volume rather than
 * exact values.
 */
#include "External/physicskit/NxCloth.h"
#include "External/physicskit/Tests/KitTestScene.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A byte stream in memory for the cooked meshes.
class BytesStream : public NxStream {
public:
    NxU8 readByte() const override { return Read<NxU8>(); }
    NxU16 readWord() const override { return Read<NxU16>(); }
    NxU32 readDword() const override { return Read<NxU32>(); }
    NxF32 readFloat() const override { return Read<NxF32>(); }
    NxF64 readDouble() const override { return Read<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        // A read past the end copies nothing and leaves the cursor alone, so Read returns its
        // zero-initialised value; a truncated stream yields zeros instead of an exception.
        if (m_Read + size > bytes.size()) return;
        std::memcpy(buffer, bytes.data() + m_Read, size);
        m_Read += size;
    }
    NxStream& storeByte(NxU8 b) override { return Store(b); }
    NxStream& storeWord(NxU16 w) override { return Store(w); }
    NxStream& storeDword(NxU32 d) override { return Store(d); }
    NxStream& storeFloat(NxF32 f) override { return Store(f); }
    NxStream& storeDouble(NxF64 f) override { return Store(f); }
    NxStream& storeBuffer(const void* buffer, NxU32 size) override {
        bytes.insert(bytes.end(), static_cast<const NxU8*>(buffer), static_cast<const NxU8*>(buffer) + size);
        return *this;
    }
    std::vector<NxU8> bytes;

private:
    template <class T>
    T Read() const {
        T value{};
        readBuffer(&value, sizeof(T));
        return value;
    }
    template <class T>
    NxStream& Store(T value) {
        return storeBuffer(&value, sizeof(T));
    }
    // Mutable because the read methods are const yet must advance the cursor. Writing appends to
    // bytes and leaves the cursor alone, so a stream just filled can be read from the start
    // without rewinding.
    mutable size_t m_Read = 0;
};

// An n x n grid of spacing 0.1 in the x-z plane from origin, with its receive buffers.
struct Grid {
    // capacityFactor enlarges the receive buffers beyond the source mesh: a factor of 2 on an 8 x
    // 8 grid gives 64 points but room for 128, which leaves space for vertices split by tearing.
    Grid(int n, const NxVec3& origin, NxU32 capacityFactor = 1) : n(n) {
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) points.push_back(origin + NxVec3(0.1f * x, 0, 0.1f * z));
        }
        for (int z = 0; z + 1 < n; ++z) {
            for (int x = 0; x + 1 < n; ++x) {
                // Vertices run along x first, so vertex (x, z) is z * n + x. With n = 3 the first
                // cell has a = 0, b = 1, c = 3, d = 4 and yields triangles 0 3 1 and 1 3 4, both
                // facing +y.
                NxU16 a = NxU16(z * n + x), b = NxU16(a + 1), c = NxU16(a + n), d = NxU16(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        positions.resize(points.size() * capacityFactor);
        normals.resize(points.size() * capacityFactor);
        receivedIndices.resize(indices.size() * capacityFactor);
        parents.resize(points.size() * capacityFactor);
    }
    NxClothMeshDesc MeshDesc(bool tearable) const {
        NxClothMeshDesc desc;
        desc.numVertices = NxU32(points.size());
        desc.numTriangles = NxU32(indices.size() / 3);
        desc.pointStrideBytes = sizeof(NxVec3);
        desc.triangleStrideBytes = 3 * sizeof(NxU16);
        desc.points = points.data();
        desc.triangles = indices.data();
        desc.flags = NX_CLOTH_MESH_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
        return desc;
    }
    // Capacities are those fixed in the constructor, so points appended later have to fit the room
    // from capacityFactor. The buffers and counters are handed over as raw pointers: the Grid must
    // stay in place while the cloth can still be stepped.
    void Receive(NxMeshData& data) {
        data.verticesPosBegin = positions.data();
        data.verticesPosByteStride = sizeof(NxVec3);
        data.verticesNormalBegin = normals.data();
        data.verticesNormalByteStride = sizeof(NxVec3);
        data.maxVertices = NxU32(positions.size());
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = receivedIndices.data();
        data.indicesByteStride = sizeof(NxU16);
        data.maxIndices = NxU32(receivedIndices.size());
        data.numIndicesPtr = &indexCount;
        data.parentIndicesBegin = parents.data();
        data.parentIndicesByteStride = sizeof(NxU16);
        data.maxParentIndices = NxU32(parents.size());
        data.numParentIndicesPtr = &parentCount;
        data.flags = NX_MDF_16_BIT_INDICES;
    }
    int n;
    std::vector<NxVec3> points;
    std::vector<NxU16> indices;
    std::vector<NxVec3> positions, normals;
    std::vector<NxU16> receivedIndices, parents;
    NxU32 vertexCount = 0, indexCount = 0, parentCount = 0;
};

class NxClothTest : public KitTestScene {
protected:
    void TearDown() override {
        // Cloths go before the meshes they were made from, and both before the base class releases
        // the SDK. An entry that a test has already released would be released twice here.
        for (NxCloth* cloth : cloths) scene->releaseCloth(*cloth);
        for (NxClothMesh* mesh : meshes) sdk->releaseClothMesh(*mesh);
        KitTestScene::TearDown();
    }
    NxClothMesh* Cook(const NxClothMeshDesc& desc) {
        BytesStream stream;
        if (!NxCookClothMesh(desc, stream)) return nullptr;
        NxClothMesh* mesh = sdk->createClothMesh(stream);
        if (mesh) meshes.push_back(mesh);
        return mesh;
    }
    // Callers have to check for null: if cooking fails, the descriptor gets a null clothMesh,
    // which createCloth refuses.
    NxCloth* Make(Grid& grid, NxU32 flags, bool tearable = false, NxReal tearFactor = 1.5f) {
        NxClothDesc desc;
        desc.clothMesh = Cook(grid.MeshDesc(tearable));
        desc.flags = flags;
        desc.tearFactor = tearFactor;
        desc.thickness = 0.02f;
        grid.Receive(desc.meshData);
        NxCloth* cloth = scene->createCloth(desc);
        if (cloth) cloths.push_back(cloth);
        return cloth;
    }
    std::vector<NxCloth*> cloths;
    std::vector<NxClothMesh*> meshes;
};

TEST_F(NxClothTest, CookingRefusesBadMeshesAndReadingRefusesBadStreams) {
    Grid grid(3, NxVec3());
    NxClothMeshDesc outside = grid.MeshDesc(false);
    std::vector<NxU16> bad = grid.indices;
    // A 3 x 3 grid has vertices 0 to 8, so 9 is the first index out of range.
    bad[4] = 9;
    outside.triangles = bad.data();
    BytesStream refused;
    EXPECT_FALSE(NxCookClothMesh(outside, refused));

    BytesStream cooked;
    ASSERT_TRUE(NxCookClothMesh(grid.MeshDesc(true), cooked));
    struct Case {
        const char* name;
        size_t keep;
        int corrupt;  // byte index to overwrite, or -1
        bool readable;
    } cases[] = {
        {"whole", cooked.bytes.size(), -1, true},
        {"cut in the indices", cooked.bytes.size() - 2, -1, false},
        {"cut in the header", 6, -1, false},
        {"wrong tag", cooked.bytes.size(), 0, false},
    };
    for (const Case& c : cases) {
        BytesStream stream;
        stream.bytes.assign(cooked.bytes.begin(), cooked.bytes.begin() + std::ptrdiff_t(c.keep));
        // Flipping all eight bits guarantees a byte different from the cooked one, whatever its
        // value.
        if (c.corrupt >= 0) stream.bytes[size_t(c.corrupt)] ^= 0xFF;
        NxClothMesh* mesh = sdk->createClothMesh(stream);
        EXPECT_EQ(mesh != nullptr, c.readable) << c.name;
        if (!mesh) continue;
        EXPECT_EQ(mesh->getVertexCount(), 9u);
        EXPECT_EQ(mesh->getTriangleCount(), 8u);
        EXPECT_TRUE(mesh->getFlags() & NX_CLOTH_MESH_TEARABLE);
        sdk->releaseClothMesh(*mesh);
    }
}

TEST_F(NxClothTest, BoundaryValuesAreTakenAndCreationCountsInTheScene) {
    Grid grid(3, NxVec3());
    NxClothDesc desc;
    desc.clothMesh = Cook(grid.MeshDesc(false));
    desc.thickness = 0;
    desc.stretchingStiffness = 0;
    desc.density = 0;
    desc.attachmentTearFactor = 1;
    grid.Receive(desc.meshData);
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    cloths.push_back(cloth);
    EXPECT_EQ(scene->getNbCloths(), 1u);
    EXPECT_EQ(scene->getCloths()[0], cloth);
    cloth->setThickness(0);
    cloth->setStretchingStiffness(0);
    EXPECT_EQ(cloth->getThickness(), 0.0f);
    EXPECT_EQ(cloth->getDensity(), 0.0f);
    // The receive buffers are written by the steps only.
    EXPECT_EQ(grid.vertexCount, 0u);
    Step();
    EXPECT_EQ(grid.vertexCount, 9u);
    EXPECT_EQ(grid.indexCount, 24u);

    // The rest of the descriptor was accepted above, so the missing mesh is the only ground for
    // refusal.
    desc.clothMesh = nullptr;
    EXPECT_EQ(scene->createCloth(desc), nullptr);
}

TEST_F(NxClothTest, AGridAttachedToABoxHangsAndStaysAttached) {
    // The post reaches 0.05 to either side of x = 0, while the next column of particles lies at x
    // = 0.1, so it encloses just the eight particles at x = 0. Their z runs from 0 to 0.7, inside
    // the half extent of 1.
    NxActor* post = Box(NxVec3(0, 0, 0), NxVec3(0.05f, 0.5f, 1), 0);
    Grid grid(8, NxVec3(0, 0, 0));
    NxCloth* cloth = Make(grid, NX_CLF_GRAVITY | NX_CLF_BENDING | NX_CLF_DAMPING);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(post->getShapes()[0], 0);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 8u);  // the row at x = 0
    const std::vector<NxVec3>& start = grid.points;
    Step(120);
    for (int z = 0; z < 8; ++z) {
        const NxVec3& held = grid.positions[size_t(z * 8)];
        EXPECT_NEAR((held - start[size_t(z * 8)]).magnitude(), 0, 1e-4f) << z;
        // The free edge has swung down, the length of the cloth away from the post.
        const NxVec3& free = grid.positions[size_t(z * 8 + 7)];
        EXPECT_LT(free.y, -0.5f) << z;
        // Seven gaps of 0.1 make the rest length 0.7; the tolerance of 0.08 leaves room for
        // stretch, sag and remaining swing.
        EXPECT_NEAR((free - held).magnitude(), 0.7f, 0.08f) << z;
    }
    EXPECT_LT(grid.normals[20].magnitude(), 1.001f);
    EXPECT_GT(grid.normals[20].magnitude(), 0.999f);
}

TEST_F(NxClothTest, StaticAndCollisionOffFlags) {
    // The top of the box is at y = -0.25, so resting particles must stay above -0.3. Free fall for
    // one second would cover about 4.9, far beyond the -0.8 asked of the cloth without collision.
    Box(NxVec3(0.35f, -0.5f, 0.35f), NxVec3(1, 0.25f, 1), 0);
    struct Case {
        const char* name;
        NxU32 flags;
        float lowestAbove;  // the lowest particle's y lies above this
        float lowestBelow;
    } cases[] = {
        {"falls onto the box", NX_CLF_GRAVITY, -0.3f, 0},
        {"collision off falls through", NX_CLF_GRAVITY | NX_CLF_DISABLE_COLLISION, -100, -0.8f},
        {"static stays", NX_CLF_GRAVITY | NX_CLF_STATIC, -1e-6f, 1e-6f},
    };
    for (const Case& c : cases) {
        Grid grid(8, NxVec3(0, 0, 0));
        NxCloth* cloth = Make(grid, c.flags);
        ASSERT_NE(cloth, nullptr);
        Step(60);
        NxReal lowest = NX_MAX_REAL;
        for (NxU32 i = 0; i < 64; ++i) lowest = std::min(lowest, grid.positions[i].y);
        EXPECT_GT(lowest, c.lowestAbove) << c.name;
        EXPECT_LT(lowest, c.lowestBelow) << c.name;
        // Released now so the next case starts with only the box in the scene, then dropped from
        // the list, where Make has put this cloth last.
        scene->releaseCloth(*cloth);
        cloths.pop_back();
    }
}

TEST_F(NxClothTest, APulledTearableClothSplitsVerticesWithinItsBuffers) {
    NxActor* left = Box(NxVec3(0, 0, 0.35f), NxVec3(0.05f, 0.05f, 1), 0);
    Grid grid(8, NxVec3(0, 0, 0), 2);
    // Tearing is asked for twice, in the cooked mesh and in the cloth flags. The gravity flag is
    // left out, so the pull below supplies the load.
    NxCloth* cloth = Make(grid, NX_CLF_TEARABLE, true, 1.3f);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(left->getShapes()[0], 0);
    // A strong pull along +x on the free edge stretches the cloth beyond its tear factor.
    for (int i = 0; i < 30; ++i) {
        cloth->addDirectedForceAtPos(NxVec3(0.7f, 0, 0.35f), NxVec3(400, 0, 0), 0.3f, NX_VELOCITY_CHANGE);
        Step();
    }
    EXPECT_GT(cloth->getNumberOfParticles(), 64u);
    EXPECT_LE(cloth->getNumberOfParticles(), 128u);
    EXPECT_EQ(grid.vertexCount, cloth->getNumberOfParticles());
    EXPECT_EQ(grid.parentCount, grid.vertexCount);
    // A vertex made by a split names an earlier one as its parent, so following parents from a new
    // vertex leads back to one of the original 64.
    for (NxU32 i = 64; i < grid.vertexCount; ++i) EXPECT_LT(grid.parents[i], i);
    for (NxU32 i = 0; i < grid.indexCount; ++i) EXPECT_LT(grid.receivedIndices[i], grid.vertexCount);
}

TEST_F(NxClothTest, SleepingClothsStayAndWakeWithTheirCounter) {
    Grid grid(4, NxVec3(0, 0, 0));
    NxCloth* cloth = Make(grid, NX_CLF_GRAVITY);
    ASSERT_NE(cloth, nullptr);
    cloth->putToSleep();
    EXPECT_TRUE(cloth->isSleeping());
    Step(10);
    // Exact equality holds only if the sleeping cloth isn't moved at all.
    EXPECT_EQ(grid.positions[0].y, 0.0f);
    // The counter of 0.4 seconds outlasts the ten steps that follow, about 0.17 seconds, in which
    // free fall covers roughly 0.14; the check asks for 0.05.
    cloth->wakeUp(0.4f);
    EXPECT_FALSE(cloth->isSleeping());
    Step(10);
    EXPECT_LT(grid.positions[0].y, -0.05f);
}

TEST_F(NxClothTest, ConstraintCoefficientsKeepParticlesNearTheirConstraintPositions) {
    Grid grid(4, NxVec3(0, 0, 0));
    NxCloth* cloth = Make(grid, NX_CLF_GRAVITY | NX_CLF_DISABLE_COLLISION);
    ASSERT_NE(cloth, nullptr);
    std::vector<NxClothConstrainCoefficients> coefficients(16);
    for (NxU32 i = 0; i < 16; ++i) coefficients[i].maxDistance = i < 8 ? 0.0f : 0.05f;
    cloth->setConstrainPositions(grid.points.data(), sizeof(NxVec3));
    cloth->setConstrainCoefficients(coefficients.data(), sizeof(NxClothConstrainCoefficients));
    Step(60);
    for (NxU32 i = 0; i < 16; ++i) {
        NxReal away = (grid.positions[i] - grid.points[i]).magnitude();
        EXPECT_LE(away, coefficients[i].maxDistance + 1e-4f) << i;
    }
    // The upper bound alone would pass for a cloth that never moved, so a particle with some
    // freedom must also have used most of its 0.05.
    EXPECT_GT((grid.positions[15] - grid.points[15]).magnitude(), 0.04f);
}

// A closed box of eight corners and twelve outward-facing triangles.
struct ClosedBox {
    std::vector<NxVec3> points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                  {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // Counter-clockwise seen from outside, which the signed volume sum below relies on to come out
    // positive.
    std::vector<NxU16> indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                  2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    std::vector<NxVec3> positions = std::vector<NxVec3>(8);
    NxU32 vertexCount = 0;
};

TEST_F(NxClothTest, PressureHoldsAClosedClothAtItsMultipleOfTheRestVolume) {
    // Pressure is 2 in both cases, so only the flag separates them. The rest volume is 1, which
    // puts the bands at 1.5 to 2.5 around 2 and 0.9 to 1.1 around 1.
    struct Case {
        const char* name;
        NxU32 flags;
        NxReal pressure;
        NxReal volumeAbove, volumeBelow;
    } cases[] = {
        {"inflated twice", NX_CLF_PRESSURE, 2, 1.5f, 2.5f},
        {"without the flag it keeps its shape", 0, 2, 0.9f, 1.1f},
    };
    for (const Case& c : cases) {
        ClosedBox box;
        NxClothMeshDesc mesh;
        mesh.numVertices = 8;
        mesh.numTriangles = 12;
        mesh.pointStrideBytes = sizeof(NxVec3);
        mesh.triangleStrideBytes = 3 * sizeof(NxU16);
        mesh.points = box.points.data();
        mesh.triangles = box.indices.data();
        mesh.flags = NX_CLOTH_MESH_16_BIT_INDICES;
        NxClothDesc desc;
        desc.clothMesh = Cook(mesh);
        desc.flags = c.flags;
        desc.pressure = c.pressure;
        desc.stretchingStiffness = 0.2f;
        desc.dampingCoefficient = 0.5f;
        desc.meshData.verticesPosBegin = box.positions.data();
        desc.meshData.verticesPosByteStride = sizeof(NxVec3);
        desc.meshData.maxVertices = 8;
        desc.meshData.numVerticesPtr = &box.vertexCount;
        // Made directly and not through Make, so it never enters cloths and needs no removal there
        // after the release.
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr) << c.name;
        Step(120);
        NxReal volume = 0;
        for (size_t t = 0; t < box.indices.size(); t += 3) {
            const NxVec3 &a = box.positions[box.indices[t]], &b = box.positions[box.indices[t + 1]],
                         &d = box.positions[box.indices[t + 2]];
            // Adds the signed volume of the tetrahedron from the origin to the triangle. On a
            // closed surface the parts outside cancel, so the box may drift. At rest triangle 4 5
            // 6 gives 0.5 / 6 = 1/12, and twelve such triangles make 1.
            volume += a.dot(b.cross(d)) / 6;
        }
        EXPECT_GT(volume, c.volumeAbove) << c.name;
        EXPECT_LT(volume, c.volumeBelow) << c.name;
        scene->releaseCloth(*cloth);
    }
}

TEST_F(NxClothTest, SelfCollisionKeepsFoldedLayersApart) {
    // Two layers 0.3 apart of one mesh, the upper falling onto the lower: with self
    // collision they stay about the thickness apart, without it the upper falls through.
    struct Case {
        NxU32 flags;
        bool apart;
    } cases[] = {{NX_CLF_SELFCOLLISION, true}, {0, false}};
    for (const Case& c : cases) {
        Grid upper(4, NxVec3(0, 0.3f, 0));
        // With factor 2 the receive buffers hold 32 points and 108 indices, just what the joined
        // layers need.
        Grid both(4, NxVec3(0, 0, 0), 2);  // the lower layer, then the upper one appended
        both.points.insert(both.points.end(), upper.points.begin(), upper.points.end());
        for (NxU16 index : upper.indices) both.indices.push_back(NxU16(index + 16));
        NxClothDesc desc;
        desc.clothMesh = Cook(both.MeshDesc(false));
        desc.flags = c.flags | NX_CLF_DISABLE_COLLISION;
        desc.selfCollisionThickness = 0.1f;
        both.Receive(desc.meshData);
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        // Only the upper layer moves: the lower one is held on its constraint positions.
        std::vector<NxClothConstrainCoefficients> limits(32);
        for (NxU32 i = 16; i < 32; ++i) limits[i].maxDistance = 10;
        cloth->setConstrainPositions(both.points.data(), sizeof(NxVec3));
        cloth->setConstrainCoefficients(limits.data(), sizeof(NxClothConstrainCoefficients));
        cloth->setExternalAcceleration(NxVec3(0, -5, 0));
        Step(30);
        // Particles 5 and 21 start one above the other, 0.3 apart. The bound of 0.08 sits a little
        // under the self-collision thickness of 0.1, and a negative gap means the upper layer has
        // passed through.
        NxReal gap = both.positions[16 + 5].y - both.positions[5].y;
        EXPECT_EQ(gap > 0.08f, c.apart) << gap;
        scene->releaseCloth(*cloth);
    }
}

}  // namespace

// A square of quads in the XZ plane at height y, facing up.
static NxTriangleMesh* CookFloor(NxPhysicsSDK& sdk, int quads, NxReal size, NxReal y) {
    std::vector<NxVec3> points;
    std::vector<NxU32> indices;
    const NxReal step = size / NxReal(quads);
    for (int z = 0; z <= quads; ++z) {
        for (int x = 0; x <= quads; ++x) points.push_back(NxVec3(-size / 2 + step * x, y, -size / 2 + step * z));
    }
    for (int z = 0; z < quads; ++z) {
        for (int x = 0; x < quads; ++x) {
            // A row has one point more than it has quads. With 8 quads the first cell has a = 0, b
            // = 1, c = 9, d = 10; the order a, c, b makes the triangles face +y.
            NxU32 a = NxU32(z * (quads + 1) + x), b = a + 1, c = a + NxU32(quads + 1), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = NxU32(points.size());
    desc.numTriangles = NxU32(indices.size() / 3);
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.triangleStrideBytes = 3 * sizeof(NxU32);
    desc.points = points.data();
    desc.triangles = indices.data();
    BytesStream stream;
    if (!NxCookTriangleMesh(desc, stream)) return nullptr;
    return sdk.createTriangleMesh(stream);
}

TEST_F(NxClothTest, ADroppedClothRestsOnAMeshAPlaneAndATerrain) {
    ASSERT_TRUE(NxInitCooking(nullptr, &output));
    const NxReal thickness = 0.02f;
    struct Case {
        const char* name;
        NxReal surface;
    } cases[] = {{"plane", 0.0f}, {"mesh", -0.3f}, {"terrain", 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxActor* floor = nullptr;
        if (std::string(c.name) == "terrain") {
            std::vector<NxHeightFieldSample> samples(25);
            // Twenty times the height scale of 0.01 gives the surface height of 0.2 named in the
            // case.
            for (NxHeightFieldSample& sample : samples) sample.height = 20;
            NxHeightFieldDesc field;
            field.nbRows = 5;
            field.nbColumns = 5;
            field.samples = samples.data();
            NxHeightFieldShapeDesc shape;
            shape.heightField = sdk->createHeightField(field);
            ASSERT_NE(shape.heightField, nullptr);
            shape.heightScale = 0.01f;
            floor = Actor(shape, NxVec3(-2, 0, -2), 0);
        } else {
            NxTriangleMeshShapeDesc shape;
            // The plane is a single quad of side 4, the mesh 64 quads of side 0.5, so the cloth
            // meets both large and small triangles.
            shape.meshData = CookFloor(*sdk, c.name == std::string("plane") ? 1 : 8, 4, c.surface);
            ASSERT_NE(shape.meshData, nullptr);
            floor = Actor(shape, NxVec3(0, 0, 0), 0);
        }
        ASSERT_NE(floor, nullptr);
        // The grid is 0.7 wide, so starting at -0.35 centres it on the origin, 0.5 above the
        // surface.
        Grid grid(8, NxVec3(-0.35f, c.surface + 0.5f, -0.35f));
        NxCloth* cloth = Make(grid, NX_CLF_GRAVITY);
        ASSERT_NE(cloth, nullptr);
        Step(180);
        NxReal lowest = NX_MAX_REAL;
        for (NxU32 i = 0; i < 64; ++i) lowest = std::min(lowest, grid.positions[i].y);
        EXPECT_GT(lowest, c.surface - thickness);
        EXPECT_LT(lowest, c.surface + 0.1f);
        scene->releaseCloth(*cloth);
        cloths.pop_back();
        // The floor goes too: the plane at 0 would otherwise catch the next cloth, which starts at
        // 0.2 on its way to the mesh at -0.3.
        scene->releaseActor(*floor);
    }
    NxCloseCooking();
}
