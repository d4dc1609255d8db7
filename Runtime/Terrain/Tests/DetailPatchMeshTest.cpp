/*
 * Checks the meshes that the detail database builds for one patch and one render mode: which
 * sample cells get instances, how each instance is placed, sized, coloured and turned, and how the
 * vertex limit cuts a full patch short. A test fills a patch with a density, counts or builds it,
 * and unpacks the mesh's channels to compare them. Expected values are worked out again from the
 * terrain, the noise and the seeded random generator, so the order of the random draws is part of
 * what is tested. The fixture keeps the built meshes and the source objects and frees them in
 * TearDown.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/Tests/DetailTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// A 64 x 20 x 64 m terrain of gentle hills, 4 x 4 detail patches of 8 samples, with a grass
// quad, a lit mesh and a waving mesh as prototypes 0, 1 and 2.
class DetailPatchMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        SetGfxDevice(&device);
        terrain = CreateObjectAtRuntime<TerrainData>();
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(33);
        heightmap.SetSize(Vector3f(64, 20, 64));
        std::vector<float> heights(33 * 33);
        // i % 33 is the column and i / 33, a whole division, the row. The product of sine and
        // cosine stays within -1 to 1, so heights lie between 0.1 and 0.5 and the slope changes
        // from place to place.
        for (int i = 0; i < 33 * 33; ++i) heights[i] = 0.3f + 0.2f * std::sin(i % 33 * 0.3f) * std::cos(i / 33 * 0.2f);
        heightmap.SetHeights(0, 0, 33, 33, heights.data(), false);
        Details().SetDetailResolution(32, 8);
        assets = std::make_unique<ShaderAssets>();
        shader = assets->Parsed("Leaf", "Shader \"Leaf\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } "
                                        "SubShader { Pass { } } }");
        fern = Prefab("Fern", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
        // Both mesh prototypes share one prefab and differ only in render mode, so differences
        // between their meshes come from the mode.
        SetPrototypes({Grass(), MeshPrototype(fern, kDetailMeshLit), MeshPrototype(fern, kDetailMeshGrass)});
    }
    // Prototypes are cleared and the terrain deleted while the prefabs still exist. The shader
    // assets outlive the materials, and the device is unset only when nothing is left to delete.
    void TearDown() override {
        for (Mesh* mesh : built) DeleteObjectNow(mesh);
        Details().SetDetailPrototypes({});
        DeleteObjectNow(terrain);
        // Prefabs go with their renderers, which would otherwise stay queued as changed.
        for (Object* object : objects) DestroyObjectWithChecks(object);
        meshes.reset();
        assets.reset();
        SetGfxDevice(nullptr);
    }
    DetailDatabase& Details() { return terrain->GetDetailDatabase(); }
    Vector3f Size() const { return terrain->GetHeightmap().GetSize(); }

    // Sizes, colours and noise spread keep the defaults of DetailPrototype; tests read them back
    // from the database and do not repeat the numbers.
    DetailPrototype Grass() {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
        objects.push_back(texture);
        DetailPrototype prototype;
        prototype.prototypeTexture = texture;
        prototype.renderMode = kDetailBillboard;
        return prototype;
    }
    GameObject* Prefab(const char* name, const std::vector<Vector3f>& points) {
        Material* material = Material::CreateForShader(shader, 0);
        objects.push_back(material);
        GameObject* prefab = MakePrefab(name, {material});
        // At the front, before the materials pushed to the back, so the prefab is destroyed before
        // the material its renderer uses.
        objects.insert(objects.begin(), prefab);
        Mesh* mesh = meshes->Give(*prefab, points);
        // Normals point sideways on purpose of comparison: an instance that kept its own normal
        // can be told from one that took the terrain's.
        const std::vector<Vector3f> normals(points.size(), Vector3f(1, 0, 0));
        mesh->SetNormals(normals.data(), static_cast<int>(normals.size()));
        return prefab;
    }
    static DetailPrototype MeshPrototype(GameObject* prefab, int mode) {
        DetailPrototype prototype;
        prototype.prototype = prefab;
        prototype.usePrototypeMesh = 1;
        prototype.renderMode = mode;
        return prototype;
    }
    void SetPrototypes(const std::vector<DetailPrototype>& prototypes) {
        Details().SetDetailPrototypes(prototypes);
        // A prototype without geometry would leave the tests comparing empty meshes. The assertion
        // marks the test as failed but returns only from this helper, so the caller carries on.
        for (const DetailPrototype& prototype : Details().GetDetailPrototypes()) ASSERT_FALSE(prototype.vertices.empty());
    }
    std::pair<int, int> Count(int px, int py, int mode, float density) {
        int vertices = 0, indices = 0;
        Details().ComputeVertexAndIndexCount(Details().GetPatch(px, py), mode, density, vertices, indices);
        return {vertices, indices};
    }
    // Gives null when the patch has nothing to draw in this mode. Other meshes belong to the
    // fixture, and the newest is at the back of the list.
    Mesh* Build(int px, int py, int mode, float density) {
        Mesh* mesh = Details().BuildMesh(px, py, Size(), mode, density);
        if (mesh) built.push_back(mesh);
        return mesh;
    }
    // The sample cells that hold an instance, from the instances' terrain coordinates.
    std::set<std::pair<int, int>> Cells(const Mesh& mesh, int verticesPerInstance) {
        const DetailMeshContents contents(mesh);
        std::set<std::pair<int, int>> cells;
        // One vertex per instance is enough, as the second UV set holds the instance's place on
        // the terrain. Times 32 samples it gives the cell: 0.27 * 32 = 8.64 is column 8.
        for (size_t i = 0; i < contents.uv1.size(); i += static_cast<size_t>(verticesPerInstance)) {
            cells.insert({static_cast<int>(contents.uv1[i].x * 32), static_cast<int>(contents.uv1[i].y * 32)});
        }
        return cells;
    }

    RecordingGfxDevice device;
    TerrainData* terrain = nullptr;
    std::unique_ptr<ShaderAssets> assets;
    std::unique_ptr<PrefabMeshes> meshes = std::make_unique<PrefabMeshes>();
    Shader* shader = nullptr;
    GameObject* fern = nullptr;
    std::vector<Object*> objects;
    std::vector<Mesh*> built;
};

// Dither entries by x & 7 (row) and y & 7 (column).
const int kDitherRows[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22},
};

TEST_F(DetailPatchMeshTest, AByteOfOneGivesOneInstancePerCellAtFullDensityAndTheDitherPatternAtHalf) {
    FillPatch(Details(), 1, 2, 0, 1);
    std::set<std::pair<int, int>> every, half;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            every.insert({8 + x, 16 + y});
            // At half density with a byte of 1, the cells whose dither entry is 33 to 64 keep
            // their instance, 32 of 64. Cell (8, 16) has entry 1 and loses it; (8, 17) has entry
            // 49 and keeps it.
            if (kDitherRows[x][y] >= 33) half.insert({8 + x, 16 + y});
        }
    }
    Mesh* full = Build(1, 2, kDetailBillboard, 1);
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(64u * 4, full->GetVertexCount());
    EXPECT_EQ(every, Cells(*full, 4));
    Mesh* halved = Build(1, 2, kDetailBillboard, 0.5f);
    ASSERT_NE(nullptr, halved);
    EXPECT_EQ(32u * 4, halved->GetVertexCount());
    EXPECT_EQ(half, Cells(*halved, 4));
    // Density 0 gives no mesh at all, not an empty one, and the count agrees with it.
    EXPECT_EQ(nullptr, Build(1, 2, kDetailBillboard, 0));
    EXPECT_EQ(std::make_pair(0, 0), Count(1, 2, kDetailBillboard, 0));
    // The other modes have no slot in this patch.
    EXPECT_EQ(nullptr, Build(1, 2, kDetailMeshLit, 1));
}

TEST_F(DetailPatchMeshTest, GrassStandsInsideItsSampleCellOnTheTerrainFacingUpTheSlope) {
    FillPatch(Details(), 3, 1, 0, 3);
    Mesh* mesh = Build(3, 1, kDetailBillboard, 1);
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents grass(*mesh);
    const Heightmap& heightmap = terrain->GetHeightmap();
    // 64 samples with three instances each, and four corners to an instance.
    ASSERT_EQ(64u * 3 * 4, grass.positions.size());
    for (size_t i = 0; i < grass.positions.size(); ++i) {
        const Vector2f uv = grass.uv1[i];
        // Patch (3, 1) of four per side covers 0.75 to 1 in x and 0.25 to 0.5 in y, and no
        // instance may leave it.
        EXPECT_GE(uv.x, 3 / 4.0f);
        EXPECT_LE(uv.x, 4 / 4.0f);
        EXPECT_GE(uv.y, 1 / 4.0f);
        EXPECT_LE(uv.y, 2 / 4.0f);
        // The terrain is 64 m wide and deep, so terrain coordinates times 64 must give the
        // position; the height is then looked up at the same coordinates.
        EXPECT_FLOAT_EQ(uv.x * 64, grass.positions[i].x);
        EXPECT_FLOAT_EQ(uv.y * 64, grass.positions[i].z);
        EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(uv.x, uv.y), grass.positions[i].y);
        const Vector3f normal = heightmap.GetInterpolatedNormal(uv.x, uv.y);
        EXPECT_FLOAT_EQ(normal.y, grass.normals[i].y);
        // All four corners of an instance share its base point.
        EXPECT_EQ(grass.positions[i - i % 4].x, grass.positions[i].x);
    }
}

TEST_F(DetailPatchMeshTest, BillboardCornersColourAndSizeComeFromTheNoise) {
    FillPatch(Details(), 0, 0, 0, 1);
    const DetailPrototype& quad = Details().GetDetailPrototypes()[0];
    Mesh* mesh = Build(0, 0, kDetailBillboard, 1);
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents grass(*mesh);
    ASSERT_EQ(256u, grass.tangents.size());
    for (size_t first = 0; first < grass.positions.size(); first += 4) {
        const Vector3f& at = grass.positions[first];
        // One noise value at the base point drives width, height and tint together. At 0 the grass
        // has the minimum size and the dry colour, at 1 the maximum size and the healthy colour.
        const float noise = PerlinNoiseNormalized(at.x * quad.noiseSpread, at.z * quad.noiseSpread);
        const float halfWidth = 0.5f * quad.minWidth + 0.5f * (quad.maxWidth - quad.minWidth) * noise;
        const float height = quad.minHeight + (quad.maxHeight - quad.minHeight) * noise;
        // Offsets from the base point, in the quad's vertex order: bottom left, top left, top
        // right, bottom right. They are carried in the tangents, since the positions of all four
        // corners are equal.
        const float corners[4][2] = {{-halfWidth, 0}, {-halfWidth, height}, {halfWidth, height}, {halfWidth, 0}};
        const ColorRGBAByte tint =
            ColorRGBAByte::FromColorRGBAFloat(quad.dryColor + (quad.healthyColor - quad.dryColor) * noise);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i][0], grass.tangents[first + i].x, 1e-5f);
            EXPECT_NEAR(corners[i][1], grass.tangents[first + i].y, 1e-5f);
            EXPECT_EQ(0, grass.tangents[first + i].z);
            // Colours are multiplied as bytes and the result is cut, not rounded: 200 * 128 / 255
            // gives 100.
            EXPECT_EQ(quad.colors[i].g * tint.g / 255, grass.colors[first + i].g);
            EXPECT_EQ(quad.colors[i].a * tint.a / 255, grass.colors[first + i].a);
            EXPECT_EQ(quad.uvs[i].x, grass.uv0[first + i].x);
        }
    }
    EXPECT_EQ(256u / 4 * 6, grass.indices.size());
    // Index 6 is the first of the second instance. It must be moved on by the four vertices of the
    // first.
    EXPECT_EQ(4u, grass.indices[6]);
}

TEST_F(DetailPatchMeshTest, EachSampleCellHasItsOwnSeedSoRebuildsAreIdentical) {
    FillPatch(Details(), 2, 3, 1, 2);
    Mesh* first = Build(2, 3, kDetailMeshLit, 1);
    // Another patch built in between leaves the generator elsewhere.
    FillPatch(Details(), 0, 0, 1, 5);
    Build(0, 0, kDetailMeshLit, 1);
    Mesh* second = Build(2, 3, kDetailMeshLit, 1);
    ASSERT_TRUE(first && second);
    const DetailMeshContents a(*first), b(*second);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Compared byte for byte, without a tolerance: a rebuilt patch must be exactly the same, or
    // its details would shift.
    EXPECT_EQ(0, std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vector3f)));
    EXPECT_EQ(0, std::memcmp(a.normals.data(), b.normals.data(), a.normals.size() * sizeof(Vector3f)));
    EXPECT_EQ(a.indices, b.indices);

    // The first instance of the patch: sample (0, 0) of slot 0, seeded with (2 * 4 + 3) * 1013.
    Random random;
    // The 4 is the number of patches per side, so patch (2, 3) has number 11 and the seed is 11 *
    // 1013 = 11143.
    random.SetSeed((2 * 4 + 3) * 1013);
    // The draws must come in this order: offset in x, offset in y, then the angle below. Divided
    // by 32, an offset stays within one sample cell, which here starts at (0.5, 0.75).
    const float u = 2 / 4.0f + random.GetValue() / 32, w = 3 / 4.0f + random.GetValue() / 32;
    EXPECT_FLOAT_EQ(u, a.uv1[0].x);
    EXPECT_FLOAT_EQ(w, a.uv1[0].y);
    // Turned about the vertical axis and scaled: prototype vertex (1, 0, 0) lies at the width.
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), random.GetValue() * 2 * 3.14159265f);
    const DetailPrototype& fernPrototype = Details().GetDetailPrototypes()[1];
    // Prototype vertex 0 is the origin, so scaling and turning leave it at the instance's base
    // point, where the noise is taken.
    const float noise = PerlinNoiseNormalized(a.positions[0].x * fernPrototype.noiseSpread,
                                              a.positions[0].z * fernPrototype.noiseSpread);
    const float width = fernPrototype.minWidth + (fernPrototype.maxWidth - fernPrototype.minWidth) * noise;
    const float height = fernPrototype.minHeight + (fernPrototype.maxHeight - fernPrototype.minHeight) * noise;
    // Width scales the prototype's x and height its y. The turn is about the vertical axis, so it
    // moves the side vertex but not the top one.
    const Vector3f side = turn * Vector3f(width, 0, 0), top = Vector3f(0, height, 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(a.positions[0][axis] + side[axis], a.positions[1][axis], 1e-4f) << axis;
        EXPECT_NEAR(a.positions[0][axis] + top[axis], a.positions[2][axis], 1e-4f) << axis;
        // Lit meshes keep their own normals, turned with them.
        const Vector3f turned = turn * Vector3f(1, 0, 0);
        EXPECT_NEAR(turned[axis], a.normals[1][axis], 1e-5f) << axis;
    }
}

TEST_F(DetailPatchMeshTest, WavingMeshesTakeTheTerrainNormalAndOnlyGrassHasTangents) {
    FillPatch(Details(), 1, 1, 0, 1);
    FillPatch(Details(), 1, 1, 1, 1);
    FillPatch(Details(), 1, 1, 2, 1);
    const struct {
        int mode;
        unsigned vertices;
        bool tangents;
    } cases[] = {{kDetailBillboard, 256, true}, {kDetailMeshLit, 192, false}, {kDetailMeshGrass, 192, false}};
    const unsigned common = kVertexMaskVertex | kVertexMaskNormal | kVertexMaskColor | kVertexMaskUV0 | kVertexMaskUV1;
    for (const auto& c : cases) {
        Mesh* mesh = Build(1, 1, c.mode, 1);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(c.vertices, mesh->GetVertexCount()) << c.mode;
        EXPECT_EQ(c.tangents ? common | kVertexMaskTangent : common, mesh->GetAvailableChannels()) << c.mode;
        EXPECT_EQ(13, mesh->GetHideFlags());
        EXPECT_NE(0, mesh->GetInstanceID());
    }
    // Build appends to the list, so the last mesh is that of the last case, the waving one. Its
    // prefab normals point along x, yet the terrain's are expected.
    const DetailMeshContents waving(*built.back());
    for (size_t i = 0; i < waving.normals.size(); ++i) {
        const Vector3f normal = terrain->GetHeightmap().GetInterpolatedNormal(waving.uv1[i].x, waving.uv1[i].y);
        EXPECT_FLOAT_EQ(normal.y, waving.normals[i].y);
        EXPECT_FLOAT_EQ(normal.x, waving.normals[i].x);
    }
}

TEST_F(DetailPatchMeshTest, GrassBoundsReachHalfTheTallestGrassHigherAndTheLargerReachWider) {
    FillPatch(Details(), 2, 2, 0, 2);
    Mesh* mesh = Build(2, 2, kDetailBillboard, 1);
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents grass(*mesh);
    MinMaxAABB base;
    float halfWidth = 0, height = 0;
    for (size_t i = 0; i < grass.positions.size(); ++i) {
        // Corners share their base point, so this box covers only where the grass stands; the size
        // of the blades is taken from the tangents.
        base.Encapsulate(grass.positions[i]);
        halfWidth = std::max(halfWidth, std::fabs(grass.tangents[i].x));
        height = std::max(height, grass.tangents[i].y);
    }
    const AABB points(base);
    // Sideways the bounds grow by the larger of half width and height, on both sides.
    const float reach = std::max(halfWidth, height);
    const AABB& bounds = mesh->GetBounds();
    // Centre and extent both grow by half the height, so the bottom stays and only the top rises.
    // With base points from 4 to 6 and grass 2 high, the centre moves from 5 to 6, the extent from
    // 1 to 2, and the box spans 4 to 8.
    EXPECT_NEAR(points.m_Center.y + height / 2, bounds.m_Center.y, 1e-4f);
    EXPECT_NEAR(points.m_Center.x, bounds.m_Center.x, 1e-4f);
    EXPECT_NEAR(points.m_Extent.x + reach, bounds.m_Extent.x, 1e-4f);
    EXPECT_NEAR(points.m_Extent.y + height / 2, bounds.m_Extent.y, 1e-4f);
    EXPECT_NEAR(points.m_Extent.z + reach, bounds.m_Extent.z, 1e-4f);
}

TEST_F(DetailPatchMeshTest, CountedAndWrittenTotalsAgreeOnRandomPatchesForEveryMode) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(158);
    std::uniform_int_distribution<int> density(0, 12), layer(0, 2);
    std::uniform_real_distribution<float> scale(0.0f, 1.0f);
    for (int round = 0; round < 6; ++round) {
        // Writes pile up over the rounds, so later patches are fuller and mix several layers. A
        // density of 0 is among the values, so samples are also cleared again.
        for (int i = 0; i < 40; ++i) {
            const int value = density(random), x = static_cast<int>(random() % 32), y = static_cast<int>(random() % 32);
            Details().SetLayer(x, y, 1, 1, layer(random), &value);
        }
        const float detailDensity = round == 0 ? 1.0f : scale(random);
        for (int py = 0; py < 4; ++py) {
            for (int px = 0; px < 4; ++px) {
                for (int mode = 0; mode < 3; ++mode) {
                    const auto [vertices, indices] = Count(px, py, mode, detailDensity);
                    Mesh* mesh = Build(px, py, mode, detailDensity);
                    // A null mesh stands for zero vertices and indices, so the count must be zero
                    // exactly when nothing is built.
                    EXPECT_EQ(vertices, mesh ? static_cast<int>(mesh->GetVertexCount()) : 0) << px << py << mode;
                    EXPECT_EQ(indices, mesh ? static_cast<int>(mesh->GetTotalIndexCount()) : 0) << px << py << mode;
                }
            }
        }
    }
}

// Keeps the base fixture's terrain and prototypes but makes patches so dense that the vertex limit
// is reached.
class DetailPatchLimitTest : public DetailPatchMeshTest {
protected:
    void SetUp() override {
        DetailPatchMeshTest::SetUp();
        // 4 x 4 patches of 64 x 64 samples: a full patch holds a million instances.
        Details().SetDetailResolution(256, 64);
    }
};

TEST_F(DetailPatchLimitTest, AFullPatchStopsAtTheLastWholeInstanceBelow50000Vertices) {
    FillPatch(Details(), 1, 0, 1, 255);
    // The triangle has three vertices, and 50000 / 3 leaves room for 16666 whole instances, which
    // is 49998. It has three indices as well, so both totals are the same.
    EXPECT_EQ(std::make_pair(49998, 49998), Count(1, 0, kDetailMeshLit, 1));
    Mesh* mesh = Build(1, 0, kDetailMeshLit, 1);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(49998u, mesh->GetVertexCount());
    EXPECT_EQ(49998u, mesh->GetTotalIndexCount());
    // The instances fill the first rows of samples in order.
    EXPECT_LT(DetailMeshContents(*mesh).uv1.back().y, 0.25f);
}

TEST_F(DetailPatchLimitTest, AtTheLimitTheWrittenTotalsNeverPassTheCountedOnes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(1, 255);
    const int S = 64;
    std::vector<int> values(static_cast<size_t>(S) * S);
    for (int layer = 0; layer < 3; ++layer) {
        for (int& v : values) v = value(random);
        // Patch (2, 2) starts at sample 128 in both directions. Values begin at 1, so no sample of
        // it is empty.
        Details().SetLayer(S * 2, S * 2, S, S, layer, values.data());
    }
    // Even 0.05 stays over the limit: an average of 128 gives roughly 26000 instances, or about
    // 78000 vertices with three each.
    for (float density : {1.0f, 0.93f, 0.51f, 0.2f, 0.05f}) {
        for (int mode = 0; mode < 3; ++mode) {
            const auto [vertices, indices] = Count(2, 2, mode, density);
            EXPECT_LE(vertices, 50000);
            Mesh* mesh = Build(2, 2, mode, density);
            ASSERT_NE(nullptr, mesh);
            // Where the limit cuts in, the counted totals are an upper bound and need not be met
            // exactly, unlike on the sparse patches above.
            EXPECT_LE(static_cast<int>(mesh->GetVertexCount()), vertices) << density << " " << mode;
            EXPECT_LE(static_cast<int>(mesh->GetTotalIndexCount()), indices) << density << " " << mode;
            EXPECT_GT(mesh->GetVertexCount(), 0u);
        }
    }
}

TEST_F(DetailPatchMeshTest, ASlotWhosePrototypeIsPastTheListIsSkipped) {
    FillPatch(Details(), 0, 1, 2, 4);
    FillPatch(Details(), 0, 1, 1, 1);
    // Counted while prototype 2 still exists, to show later that dropping it leaves the lit
    // layer's total unchanged.
    const std::pair<int, int> litOnly = Count(0, 1, kDetailMeshLit, 1);
    // A shorter list leaves the slot of prototype 2 in the patch.
    SetPrototypes({Grass(), MeshPrototype(fern, kDetailMeshLit)});
    // The patch still holds both slots, so it is counting and building that must pass over the one
    // whose index, 2, is past the end of the list.
    ASSERT_EQ(2u, Details().GetPatch(0, 1).layerIndices.size());
    for (int mode = 0; mode < 3; ++mode) {
        const auto counted = Count(0, 1, mode, 1);
        EXPECT_EQ(mode == kDetailMeshLit ? litOnly : std::make_pair(0, 0), counted) << mode;
        Mesh* mesh = Build(0, 1, mode, 1);
        EXPECT_EQ(counted.first, mesh ? static_cast<int>(mesh->GetVertexCount()) : 0) << mode;
    }
}

TEST_F(DetailPatchMeshTest, GrassMadeFromAMeshRepeatsTheQuadCorners) {
    // Six vertices, more than the four corners of a quad, so the corner offsets have to start
    // over.
    GameObject* tuft = Prefab("Tuft", {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0),
                                       Vector3f(2, 0, 0), Vector3f(2, 1, 0)});
    SetPrototypes({MeshPrototype(tuft, kDetailBillboard)});
    FillPatch(Details(), 3, 3, 0, 1);
    Mesh* mesh = Build(3, 3, kDetailBillboard, 1);
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents grass(*mesh);
    ASSERT_EQ(64u * 6, grass.tangents.size());
    for (size_t first = 0; first < grass.tangents.size(); first += 6) {
        // Corners are given out by vertex index modulo 4: vertex 4 gets the offset of corner 0,
        // and vertex 5 that of corner 1.
        for (size_t i = 4; i < 6; ++i) {
            EXPECT_EQ(grass.tangents[first + i - 4].x, grass.tangents[first + i].x);
            EXPECT_EQ(grass.tangents[first + i - 4].y, grass.tangents[first + i].y);
        }
        // Corner 0 is left of the base point and corner 1 above it, which rules out offsets that
        // agree only because they are all zero.
        EXPECT_LT(grass.tangents[first].x, 0);
        EXPECT_GT(grass.tangents[first + 1].y, 0);
    }
}

TEST_F(DetailPatchMeshTest, ATexturePrototypeDrawnAsALitMeshFacesUp) {
    DetailPrototype quad = Grass();
    quad.renderMode = kDetailMeshLit;
    SetPrototypes({quad});
    FillPatch(Details(), 0, 0, 0, 1);
    Mesh* mesh = Build(0, 0, kDetailMeshLit, 1);
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents lit(*mesh);
    // In lit mode the prototype's own normals are used, and a turn about the vertical axis leaves
    // an upward normal as it is, whatever the slope below.
    for (const Vector3f& normal : lit.normals) EXPECT_EQ(1.0f, normal.y);
}

}  // namespace
