/*
 * Drives a terrain's heightmap through its stored samples, interpolation, normals, patch errors,
 * colliders, physics height field and patch meshes. SetResolution comes first in nearly all tests,
 * since it lays out the samples and patches; SetSize then gives them world scale. Heights go in as
 * fractions and are stored as whole numbers from 0 to 32766. Physics calls are recorded, so tests
 * can check what was created and released, and when.
 */
#include "Runtime/Graphics/Heightmap.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Terrain/TerrainIndexCache.h"
#include "Runtime/Terrain/TerrainNeighbors.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class HeightmapTest : public ::testing::Test {
protected:
    // The physics recording starts before the terrain exists and ends after it is deleted, because
    // deleting a terrain can release its height field through it.
    void SetUp() override {
        StartTerrainModel();
        physics = std::make_unique<RecordingPhysicsScope>();
        terrain = CreateObjectAtRuntime<TerrainData>();
    }
    void TearDown() override {
        // A test that deletes the terrain itself sets the pointer to null so that it is not
        // deleted twice.
        if (terrain) DeleteObjectNow(terrain);
        physics.reset();
    }
    Heightmap& Map() { return terrain->GetHeightmap(); }
    // Writes a single sample; with delay set, the patch errors are left marked until
    // ComputeDelayedLod runs.
    void Set(int x, int y, float value, bool delay = false) { Map().SetHeights(x, y, 1, 1, &value, delay); }

    std::unique_ptr<RecordingPhysicsScope> physics;
    TerrainData* terrain = nullptr;
};

// Results have the form 16 x 2^n + 1 with n at least 1. They fit r / 17 in whole numbers, raised
// to a power of two and to no less than 2: 50 gives 2 patches and 33 samples, 51 gives 3, hence 4
// patches and 65 samples.
TEST_F(HeightmapTest, AdjustedSizeFitsWholePatchesWithAtLeastOneLevel) {
    struct Case {
        int from, to, size;
    } cases[] = {{0, 50, 33}, {51, 84, 65}, {100, 100, 129}, {500, 500, 513}, {513, 514, 513}, {1000, 1000, 1025}};
    for (const Case& c : cases) {
        for (int r = c.from; r <= c.to; ++r) EXPECT_EQ(c.size, Heightmap::GetAdjustedSize(r)) << r;
    }
}

TEST_F(HeightmapTest, SetResolutionZeroesEveryHeightErrorAndRange) {
    Map().SetResolution(65);
    Set(3, 4, 0.5f);
    // The same resolution is set again on purpose: it must clear the height written in between,
    // not return early.
    Map().SetResolution(65);
    EXPECT_EQ(65, Map().GetWidth());
    EXPECT_EQ(2, Map().GetLevels());
    // 64 cells make 4 x 4 patches of 16 cells, then 2 x 2 and 1 x 1 on the coarser levels. Each of
    // the 21 patches has a minimum and a maximum, hence 42 ranges.
    EXPECT_EQ(16 + 4 + 1, Map().GetTotalPatchCount());
    for (int x = 0; x < 65; ++x) {
        for (int y = 0; y < 65; ++y) ASSERT_EQ(0, Map().GetRawHeight(x, y));
    }
    for (float error : Map().GetPrecomputedErrors()) EXPECT_EQ(0.0f, error);
    EXPECT_EQ(2u * 21, Map().GetMinMaxPatchHeights().size());
    for (float range : Map().GetMinMaxPatchHeights()) EXPECT_EQ(0.0f, range);
}

TEST_F(HeightmapTest, SetHeightsRoundsAndClampsToTheStoredRange) {
    Map().SetResolution(33);
    struct Case {
        float value;
        int stored;
    } cases[] = {{1.0f, 32766}, {1.5f, 32766}, {-0.2f, 0}, {0.5f, 16383}};
    // 0.5 x 32766 is exactly 16383; values beyond either end are held at 0 or 32766.
    for (const Case& c : cases) {
        Set(2, 2, c.value);
        EXPECT_EQ(c.stored, Map().GetRawHeight(2, 2)) << c.value;
    }
}

TEST_F(HeightmapTest, HeightsReadBackRowMajorAlongY) {
    Map().SetResolution(33);
    const float values[6] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.125f};
    // The block is 3 wide and 2 high, so entry j x 3 + i belongs to sample (4 + i, 7 + j). Entry 1
    // lands on (5, 7) as 8192, and entry 4 on (5, 8) as 32766.
    ASSERT_TRUE(Map().SetHeights(4, 7, 3, 2, values, false));
    EXPECT_EQ(FloorToInt(0.25f * 32766 + 0.5f), Map().GetRawHeight(5, 7));
    EXPECT_EQ(32766, Map().GetRawHeight(5, 8));
    float out[6];
    Map().GetHeights(4, 7, 3, 2, out);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(values[i], out[i], 1.0f / 32766) << i;
}

TEST_F(HeightmapTest, RectanglesOutsideTheGridAreRefused) {
    Map().SetResolution(33);
    ReportRecorder reports;
    float values[4] = {1, 1, 1, 1};
    // 32 + 2 = 34 passes the 33 samples of a row. The write is refused as a whole: even (32, 0),
    // which lies inside the grid, stays 0.
    EXPECT_FALSE(Map().SetHeights(32, 0, 2, 2, values, false));
    EXPECT_FALSE(Map().SetHeights(-1, 0, 2, 2, values, false));
    EXPECT_FALSE(Map().SetHeights(0, 0, -2, 2, values, false));
    float out[4] = {7, 7, 7, 7};
    // 31 + 3 = 34 is too far along y, so the output keeps its 7s. This makes the fourth report
    // after the three refused writes.
    Map().GetHeights(0, 31, 2, 3, out);
    EXPECT_EQ(7, out[0]);
    EXPECT_EQ(4u, reports.messages().size());
    EXPECT_EQ(0, Map().GetRawHeight(32, 0));
}

TEST_F(HeightmapTest, InterpolatedHeightAtTheFarCornerReadsTheCornerSample) {
    Map().SetResolution(33);
    Map().SetSize(Vector3f(32, 600, 32));
    Set(32, 32, 0.75f);
    // The normalized position (1, 1) falls on the last sample, with no further one to blend with.
    // 0.75 is stored as 24575, which gives 24575 x 600 / 32766, about 450.01.
    EXPECT_FLOAT_EQ(Map().GetHeight(32, 32), Map().GetInterpolatedHeight(1, 1));
    EXPECT_FLOAT_EQ(Map().GetRawHeight(32, 32) * 600.0f / 32766, Map().GetInterpolatedHeight(1, 1));
}

TEST_F(HeightmapTest, FlatGroundHasAnUpNormalAndNoSteepness) {
    Map().SetResolution(33);
    const Vector3f normal = Map().GetInterpolatedNormal(0.3f, 0.6f);
    EXPECT_FLOAT_EQ(0, normal.x);
    EXPECT_FLOAT_EQ(1, normal.y);
    EXPECT_FLOAT_EQ(0, normal.z);
    EXPECT_FLOAT_EQ(0, Map().GetSteepness(0.3f, 0.6f));
}

TEST_F(HeightmapTest, ASlopeWhoseSobelGradientEqualsFiveIsFortyFiveDegrees) {
    // World heights rise 0.625 a sample along x: gx = 8 x 0.625 = 5, the unnormalized y.
    Map().SetResolution(33);
    // With this height one stored unit is 0.625 world units, and the ramp below stores x itself in
    // column x.
    Map().SetSize(Vector3f(32, 0.625f * 32766, 32));
    std::vector<float> ramp(33 * 33);
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 33; ++x) ramp[y * 33 + x] = x / 32766.0f;
    }
    Map().SetHeights(0, 0, 33, 33, ramp.data(), false);
    // 10 / 32 falls exactly on column 10. The gradient of 5 against an up component of 5 gives a
    // normal of (-5, 5, 0) / sqrt(50), so both parts have size 0.7071.
    EXPECT_NEAR(45.0f, Map().GetSteepness(10.0f / 32, 0.5f), 1e-3f);
    const Vector3f normal = Map().CalculateNormalSobel(10, 16);
    EXPECT_NEAR(-std::sqrt(0.5f), normal.x, 1e-5f);
    EXPECT_NEAR(std::sqrt(0.5f), normal.y, 1e-5f);
}

TEST_F(HeightmapTest, LevelZeroPatchesHaveNoErrorAndARaisedOffGridSampleIsTheCoarseError) {
    Map().SetResolution(65);
    Map().SetSize(Vector3f(64, 100, 64));
    Set(1, 1, 0.5f);
    const float raised = Map().GetHeight(1, 1);
    // Level 0 draws each sample as it is and so has nothing to be wrong about.
    for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) EXPECT_EQ(0.0f, Map().GetPrecomputedError(px, py, 0));
    }
    // Levels 1 and 2 step by 2 and 4 samples and both skip (1, 1). The ground they draw there is
    // at 0, so the error is the full raised height of 50.
    EXPECT_FLOAT_EQ(raised, Map().GetPrecomputedError(0, 0, 1));
    EXPECT_FLOAT_EQ(raised, Map().GetPrecomputedError(0, 0, 2));
    EXPECT_EQ(0.0f, Map().GetPrecomputedError(1, 1, 1));
    // The patch spans heights 0 to 50 and 16 cells of one unit, which puts its centre at 25 and 8.
    const AABB bounds = Map().GetPatchBounds(0, 0, 0);
    EXPECT_FLOAT_EQ(raised / 2, bounds.GetCenter().y);
    EXPECT_FLOAT_EQ(8, bounds.GetCenter().x);
}

TEST_F(HeightmapTest, DelayedHeightsMarkOverlappingPatchesUntilTheDelayedLodRuns) {
    Map().SetResolution(65);
    Set(40, 40, 0.5f, true);
    std::vector<int> marked;
    for (int index = 0; index < Map().GetTotalPatchCount(); ++index) {
        // An infinite error is the mark of a patch whose error has yet to be computed.
        if (std::isinf(Map().GetPrecomputedErrors()[index])) marked.push_back(index);
    }
    EXPECT_FALSE(marked.empty());
    // 40 / 16 = 2 in whole numbers, so the sample is in patch (2, 2) of level 0. Patch (0, 0)
    // there ends at sample 16 and stays unmarked, while the single patch of level 2 covers the
    // whole grid.
    EXPECT_TRUE(std::isinf(Map().GetPrecomputedError(2, 2, 0)));
    EXPECT_TRUE(std::isinf(Map().GetPrecomputedError(0, 0, 2)));
    EXPECT_FALSE(std::isinf(Map().GetPrecomputedError(0, 0, 0)));
    std::vector<int> refreshed;
    Map().ComputeDelayedLod(refreshed);
    // The refreshed patches are reported by index, in ascending order, and match the marked ones
    // exactly.
    EXPECT_EQ(marked, refreshed);
    for (float error : Map().GetPrecomputedErrors()) EXPECT_FALSE(std::isinf(error));
    // (40, 40) lies on both coarser grids: its neighbours are drawn at a half and three quarters of it.
    EXPECT_FLOAT_EQ(0.5f * Map().GetHeight(40, 40), Map().GetPrecomputedError(1, 1, 1));
    EXPECT_FLOAT_EQ(0.75f * Map().GetHeight(40, 40), Map().GetPrecomputedError(0, 0, 2));
}

// SetResolution is not called here, so there are no samples at all: heights answer 0, the normal
// points up, and neither SetSize nor the delayed pass finds a patch to work on.
TEST_F(HeightmapTest, AHeightmapWithoutSamplesAnswersFlatAndDoesNoPatchWork) {
    EXPECT_EQ(0.0f, Map().GetHeight(3, 3));
    EXPECT_EQ(0.0f, Map().GetInterpolatedHeight(0.5f, 0.5f));
    const Vector3f normal = Map().GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_EQ(1.0f, normal.y);
    Map().SetSize(Vector3f(100, 50, 100));
    EXPECT_EQ(0, Map().GetTotalPatchCount());
    std::vector<int> stale;
    Map().ComputeDelayedLod(stale);
    EXPECT_TRUE(stale.empty());
}

// Rebuilding changes the very list being walked. The counts would show a collider met twice or
// skipped, and the final size one that was lost.
TEST_F(HeightmapTest, UpdateCollidersRebuildsEachOnceAlthoughEachRelinksAtTheFront) {
    Map().SetResolution(33);
    std::vector<std::string> log;
    CountingCollider a(Map(), log, "a"), b(Map(), log, "b"), c(Map(), log, "c");
    Map().UpdateColliders();
    EXPECT_EQ(1, a.rebuilds);
    EXPECT_EQ(1, b.rebuilds);
    EXPECT_EQ(1, c.rebuilds);
    EXPECT_EQ(3u, Map().GetColliders().Size());
}

TEST_F(HeightmapTest, TheHeightFieldTakesTheSampleLayoutAndBlocksOfChangedHeights) {
    Map().SetResolution(33);
    Set(5, 9, 0.5f);
    // The field is created from the heights already set, so the sample written before it existed
    // must be in it.
    NxHeightField* field = Map().GetHeightField();
    ASSERT_NE(nullptr, field);
    const std::vector<RecordedCall> created = RecordedPhysics().Named("NxPhysicsSDK::createHeightField");
    ASSERT_EQ(1u, created.size());
    EXPECT_EQ((std::vector<double>{33, 33}), created[0].numbers);
    EXPECT_EQ(16383, field->getSample(5, 9).height);
    EXPECT_EQ(0x80, field->getSample(5, 9).materialIndex0);
    EXPECT_EQ(0, field->getSample(5, 9).materialIndex1);

    const float block[6] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.125f};
    // Now that the field exists, a height change must be written into it as a block. Entry 3 of
    // this 2-wide block is 1.0 and belongs to sample (11, 21).
    Map().SetHeights(10, 20, 2, 3, block, false);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(Map().GetRawHeight(10 + i, 20 + j), field->getSample(10 + i, 20 + j).height) << i << "," << j;
        }
    }
    EXPECT_EQ(32766, field->getSample(11, 21).height);
}

TEST_F(HeightmapTest, CollidersDropTheirShapesBeforeTheHeightFieldIsReleased) {
    Map().SetResolution(33);
    Map().GetHeightField();
    std::vector<std::string> log;
    struct Watching : CountingCollider {
        using CountingCollider::CountingCollider;
        void DropShape() override {
            // Notes how many fields had been released when the shape was dropped. Zero proves the
            // order; the starting value of 99 would remain if this were not called.
            releasedBefore = RecordedPhysics().Count("NxPhysicsSDK::releaseHeightField");
            CountingCollider::DropShape();
        }
        size_t releasedBefore = 99;
    } collider(Map(), log, "c");
    DeleteObjectNow(terrain);
    terrain = nullptr;
    EXPECT_EQ(0u, collider.releasedBefore);
    EXPECT_EQ(1u, RecordedPhysics().Count("NxPhysicsSDK::releaseHeightField"));
    EXPECT_FALSE(collider.IsInList());
}

// Supplies only the neighbours to the left and right; null stands for no terrain on that side.
class LinkedNeighbors : public TerrainNeighbors {
public:
    TerrainData* left = nullptr;
    TerrainData* right = nullptr;
    TerrainData* GetLeftNeighbor() const override { return left; }
    TerrainData* GetRightNeighbor() const override { return right; }
    TerrainData* GetBottomNeighbor() const override { return nullptr; }
    TerrainData* GetTopNeighbor() const override { return nullptr; }
};

TEST_F(HeightmapTest, NormalsOnABorderSharedByTwoNeighbourTerrainsAgree) {
    TerrainData* east = CreateObjectAtRuntime<TerrainData>();
    Map().SetResolution(33);
    east->GetHeightmap().SetResolution(33);
    std::vector<float> west(33 * 33), eastHeights(33 * 33);
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 33; ++x) {
            // One hilly surface over both terrains; column 32 of the west is column 0 of the east.
            auto surface = [](int gx, int gy) { return 0.5f + 0.3f * std::sin(gx * 0.4f) * std::cos(gy * 0.3f); };
            west[y * 33 + x] = surface(x, y);
            eastHeights[y * 33 + x] = surface(x + 32, y);
        }
    }
    Map().SetHeights(0, 0, 33, 33, west.data(), false);
    east->GetHeightmap().SetHeights(0, 0, 33, 33, eastHeights.data(), false);
    LinkedNeighbors westLinks, eastLinks;
    westLinks.right = east;
    eastLinks.left = terrain;
    // The end rows 0 and 32 are left out: their normals would also need terrain below or above,
    // and the links give none.
    for (int y = 1; y < 32; ++y) {
        const Vector3f a = Map().CalculateNormalWithNeighbors(32, y, &westLinks);
        const Vector3f b = east->GetHeightmap().CalculateNormalWithNeighbors(0, y, &eastLinks);
        EXPECT_FLOAT_EQ(a.x, b.x) << y;
        EXPECT_FLOAT_EQ(a.y, b.y) << y;
        EXPECT_FLOAT_EQ(a.z, b.z) << y;
    }
    // The fixture deletes only its own terrain, so this one is deleted here.
    DeleteObjectNow(east);
}

}  // namespace

namespace {

TEST_F(HeightmapTest, APatchMeshTakesItsSamplesTexCoordsBoundsAndTheStripOfItsMask) {
    Map().SetResolution(65);
    Map().SetSize(Vector3f(128, 50, 64));
    Set(34, 2, 1.0f);
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    // Patch (1, 0) of level 1 takes every second sample from (32, 0).
    Map().UpdatePatchMesh(*mesh, 1, 0, 1, nullptr);
    // A patch is 17 x 17 vertices whatever its level. Entry 1 x 17 + 1 is one step along both
    // axes, which at level 1 is sample (32 + 2, 0 + 2).
    ASSERT_EQ(289u, mesh->GetVertexCount());
    const Vector3f corner = mesh->GetVertexBegin()[1 * 17 + 1];
    // 128 units over 64 cells make x two units per sample, so sample 34 is at 68; z has one unit
    // per sample.
    EXPECT_FLOAT_EQ(34 * 2, corner.x);
    EXPECT_FLOAT_EQ(50, corner.y);
    EXPECT_FLOAT_EQ(2, corner.z);
    EXPECT_FLOAT_EQ(34.0f / 64, mesh->GetUVIterator(0)[1 * 17 + 1].x);
    EXPECT_FLOAT_EQ(50, mesh->GetBounds().GetCenter().y + mesh->GetBounds().GetExtent().y);
    Map().UpdatePatchIndices(*mesh, 1, 0, 1, 15);
    // The mesh must have the index count the cache gives for the same mask, 15. Its 16 x 16 cells
    // of two triangles make 512.
    int count = 0;
    TerrainIndexCache::GetIndexStrip(15, count);
    EXPECT_EQ(static_cast<uint32_t>(count), mesh->GetSubMeshFast(0).indexCount);
    EXPECT_EQ(512u, mesh->GetTotalTriangleCount());
    DeleteObjectNow(mesh);
}

}  // namespace
