/*
 * Tests which patches TerrainRenderer draws, how it stitches them, what it submits to the camera
 * and which objects it keeps. Most cases build a terrain of 21 patches, place the camera, run
 * Frame and then read the patch states or the camera's intermediate renderers. The patch states
 * carry the level-of-detail choice: a drawn patch is shown at its own level, a split one through
 * finer patches, and one not drawn beside a drawn patch is covered by a coarser one. Object and
 * memory counts taken before and after show what a frame, a cleanup or a destruction leaves
 * behind.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Terrain/Tests/TerrainRenderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TerrainRenderTest;

class TerrainRendererTest : public TerrainRenderFixture {};

TEST_F(TerrainRendererTest, TheMaximumLevelOfTheHeightmapDrawsOnlyTheRoot) {
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f());
    Place(Vector3f(64, 20, 64), Vector3f(64, 0, 70));
    // The camera stands in the middle of the hills, which would normally split the root; the
    // maximum level forbids it. The root is the last patch in the list.
    Frame(renderer.GetLevels());
    std::vector<const Patch*> drawn = Drawn(renderer);
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ(&renderer.GetPatches().back(), drawn[0]);
    EXPECT_EQ(2, drawn[0]->level);
}

TEST_F(TerrainRendererTest, ACameraInsideAPatchSplitsItUnlessItsErrorIsZero) {
    struct Case {
        const char* name;
        float (*height)(int, int);
        // A negative drawnRootLevel means that the root is expected to be split; only the sign is
        // read.
        int maxLevel, drawnRootLevel;
    } cases[] = {
        // A flat root has error 0: drawn at its own level, whatever the maximum level says.
        {"flat, no maximum", Flat, -1, 2},
        {"flat, maximum above the levels", Flat, 7, 2},
        // Hills under the camera are split down to the camera's level-0 patch.
        {"hills", Hills, -1, -1},
    };
    for (const Case& c : cases) {
        // Frame runs every renderer in the list, so the one from the previous case has to go. Its
        // terrain data stays until TearDown.
        renderers.clear();
        TerrainRenderer& renderer = Renderer(Terrain(c.height), Vector3f());
        Place(Vector3f(40, 20, 40), Vector3f(60, 0, 60));
        Frame(c.maxLevel, 1);
        const Patch& root = renderer.GetPatches().back();
        if (c.drawnRootLevel >= 0) {
            EXPECT_EQ(TerrainRenderer::kDrawn, root.state) << c.name;
            EXPECT_EQ(1u, Drawn(renderer).size()) << c.name;
            continue;
        }
        EXPECT_EQ(TerrainRenderer::kSplit, root.state) << c.name;
        // 40 m is sample 20: level-0 patch (1, 1).
        Patch* under = renderer.FindPatch(1, 1, 0);
        ASSERT_NE(nullptr, under);
        EXPECT_EQ(TerrainRenderer::kDrawn, under->state) << c.name;
    }
}

TEST_F(TerrainRendererTest, LinkedTerrainsStayWithinOneLevelAndStitchTowardCoarserPatches) {
    std::mt19937 random(1234);
    // The four terrains span 0 to 256 m, so the camera may stand up to 40 m outside them. The
    // fixed seed lets the same build repeat a failing round.
    std::uniform_real_distribution<float> ground(-40.0f, 296.0f), up(1.0f, 120.0f), pixels(1.0f, 12.0f);
    for (int round = 0; round < 12; ++round) {
        renderers.clear();
        Grid(random);
        for (int view = 0; view < 4; ++view) {
            Place(Vector3f(ground(random), up(random), ground(random)), Vector3f(ground(random), 0, ground(random)));
            Frame(-1, pixels(random));
            for (auto& renderer : renderers) {
                for (const Patch* patch : Drawn(*renderer)) {
                    ASSERT_NE(nullptr, patch->mesh);
                    for (int d = 0; d < 4; ++d) {
                        // Direction d is also the bit number in meshEdgeMask: -x, +x, +z, -z. This
                        // is not the order of SetNeighbors, which takes +z before +x.
                        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, 1, -1};
                        TerrainRenderer* owner = nullptr;
                        // A step past the border continues in the linked terrain: from x = 3 on
                        // level 0, x + 1 = 4 leads to the next terrain, which owner then names.
                        // Past the outer border of the grid the result is null and the edge stays
                        // unstitched.
                        Patch* neighbor = renderer->FindPatch(patch->x + dx[d], patch->y + dy[d], patch->level, &owner);
                        // A neighbour that is split has finer patches, and those do the stitching
                        // on their side; one that is drawn matches vertex for vertex. Only next to
                        // a coarser area does this patch give up its odd border vertices.
                        const bool stitched = neighbor && neighbor->state == TerrainRenderer::kNotDrawn;
                        EXPECT_EQ(stitched, (patch->meshEdgeMask & (1 << d)) == 0)
                            << "round " << round << " direction " << d;
                        if (!stitched) continue;
                        // The area next to the patch is drawn exactly one level coarser.
                        Patch* parent = owner->FindPatch(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
                        ASSERT_NE(nullptr, parent);
                        EXPECT_EQ(TerrainRenderer::kDrawn, parent->state)
                            << "round " << round << " level " << patch->level << " direction " << d;
                    }
                }
            }
        }
    }
}

TEST_F(TerrainRendererTest, NearPatchesGoOutOncePerPassAndFarOnesOnceWithTheBaseMap) {
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f(10, 0, 10));
    Place(Vector3f(20, 30, 20), Vector3f(100, 0, 100));
    Frame(-1, 2, 60);
    int near = 0, far = 0;
    for (const Patch* patch : Drawn(renderer)) (patch->near ? near : far) += 1;
    // Both kinds must occur, or one half of the counts below would compare zero with zero.
    ASSERT_GT(near, 0);
    ASSERT_GT(far, 0);
    IntermediateRenderers& submitted = camera->GetIntermediateRenderers();
    // Each near patch is submitted for the first and the add pass, each far patch once. Together
    // with the counts by shader name this leaves no room for a submission with another shader.
    ASSERT_EQ(static_cast<size_t>(2 * near + far), submitted.size());
    std::map<std::string, int> byShader;
    for (size_t i = 0; i < submitted.size(); ++i) {
        Material* material = submitted[i]->GetMaterial(0).Resolve();
        ASSERT_NE(nullptr, material);
        byShader[material->GetShader()->GetName()] += 1;
        EXPECT_EQ(3, submitted[i]->GetLightmapIndex());
        EXPECT_TRUE(submitted[i]->m_CastShadows);
    }
    EXPECT_EQ(near, byShader["Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"]);
    EXPECT_EQ(near, byShader["Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"]);
    EXPECT_EQ(far, byShader["Diffuse"]);
}

TEST_F(TerrainRendererTest, AStillCameraKeepsItsMeshesAndNearChangesOnlySwapMaterials) {
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f());
    Place(Vector3f(20, 30, 20), Vector3f(100, 0, 100));
    Frame(-1, 2, 60);
    std::vector<Mesh*> meshes;
    // Patches without a mesh are listed too, so that both vectors line up patch by patch.
    for (const Patch& patch : renderer.GetPatches()) meshes.push_back(patch.mesh);
    const int meshCount = CountMeshes(), materialCount = CountMaterials();
    for (int i = 0; i < 3; ++i) Frame(-1, 2, 60);
    // A wider base-map distance makes every patch near without touching its mesh.
    Frame(-1, 2, 5000);
    std::vector<Mesh*> after;
    for (const Patch& patch : renderer.GetPatches()) after.push_back(patch.mesh);
    // Equal pointers show that no patch changed its mesh; the counts after them would reveal an
    // extra mesh or material that no patch refers to.
    EXPECT_EQ(meshes, after);
    EXPECT_EQ(meshCount, CountMeshes());
    EXPECT_EQ(materialCount, CountMaterials());
    for (const Patch* patch : Drawn(renderer)) EXPECT_TRUE(patch->near);
}

// Blocks held by the memory manager's allocators and the one-frame renderers' pool.
int64_t LiveBlocks() {
    MemoryManager& memory = GetMemoryManager();
    // The chunk count goes into the upper 32 bits and the block count below it, so one comparison
    // notices a change in either: 2 chunks and 500 blocks give 2 * 2^32 + 500.
    int64_t blocks = static_cast<int64_t>(IntermediateRenderer::GetPoolChunkCount()) << 32;
    for (int i = 0; i < memory.AllocatorCount(); ++i) {
        if (BaseAllocator* allocator = memory.GetAllocator(i)) blocks += allocator->LiveBlockCount();
    }
    return blocks;
}

TEST_F(TerrainRendererTest, AfterWarmUpAStillCameraHoldsNoMoreMemoryFrameByFrame) {
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f());
    Place(Vector3f(20, 30, 20), Vector3f(100, 0, 100));
    for (int i = 0; i < 3; ++i) Frame(-1, 2, 60);
    // The baseline and the later readings are both taken with no submission alive; otherwise the
    // frame's own renderers would be counted as growth.
    camera->GetIntermediateRenderers().Delete(0);
    const int64_t warm = LiveBlocks();
    for (int i = 0; i < 5; ++i) {
        Frame(-1, 2, 60);
        camera->GetIntermediateRenderers().Delete(0);
        EXPECT_EQ(warm, LiveBlocks()) << "frame " << i;
    }
    // An unchanged count would mean little if nothing had been drawn.
    EXPECT_FALSE(Drawn(renderer).empty());
}

TEST_F(TerrainRendererTest, SetTerrainDataAloneChangesNothingUntilReloadAll) {
    TerrainData& hills = Terrain(Hills);
    TerrainData& flat = Terrain(Flat);
    TerrainRenderer& renderer = Renderer(hills, Vector3f());
    Place(Vector3f(40, 20, 40), Vector3f(60, 0, 60));
    Frame(-1, 1);
    const size_t hillsDrawn = Drawn(renderer).size();
    ASSERT_GT(hillsDrawn, 1u);
    renderer.SetTerrainData(&flat);
    Frame(-1, 1);
    // The patches still come from the hills, as the new data is only taken up by ReloadAll. After
    // that the flat terrain has no error and its root alone is drawn.
    EXPECT_EQ(hillsDrawn, Drawn(renderer).size());
    renderer.ReloadAll();
    Frame(-1, 1);
    EXPECT_EQ(1u, Drawn(renderer).size());
}

TEST_F(TerrainRendererTest, MissingDataOrCameraDrawsNothingAndReportsOnce) {
    TerrainData& data = Terrain(Hills);
    TerrainRenderer& renderer = Renderer(data, Vector3f());
    Place(Vector3f(40, 20, 40), Vector3f(60, 0, 60));
    Frame();
    ASSERT_GT(CountMeshes(), 0);
    ReportRecorder reports;
    for (int i = 0; i < 3; ++i) {
        // The steps are called directly here, so the submissions of the good frame before must be
        // removed by hand.
        camera->GetIntermediateRenderers().Delete(0);
        renderer.RenderStep1(nullptr, -1, 5, 100);
        renderer.RenderStep2();
        renderer.RenderStep3(camera, 0, false);
    }
    EXPECT_EQ(0u, camera->GetIntermediateRenderers().size());
    EXPECT_TRUE(Drawn(renderer).empty());
    // Three frames without a camera give one report, and the missing data below adds one more,
    // however many frames and reloads follow.
    EXPECT_EQ(1u, reports.messages().size());
    renderer.SetTerrainData(PPtr<TerrainData>());
    for (int i = 0; i < 3; ++i) Frame();
    renderer.ReloadAll();
    renderer.ReloadBounds();
    renderer.ReloadPrecomputedError();
    EXPECT_EQ(0u, camera->GetIntermediateRenderers().size());
    EXPECT_EQ(2u, reports.messages().size());
    // ReloadAll without data keeps the patches as they were: 16 + 4 + 1.
    EXPECT_EQ(21u, renderer.GetPatches().size());
}

TEST_F(TerrainRendererTest, CleanupAndDestructionLeaveNoMeshOrMaterial) {
    // Taken before the renderer exists, so the counts at the end must return to exactly these
    // values.
    const int meshes = CountMeshes(), materials = CountMaterials();
    TerrainRenderer& renderer = Renderer(Terrain(Hills), Vector3f());
    Place(Vector3f(20, 30, 20), Vector3f(100, 0, 100));
    Frame(-1, 2, 60);
    ASSERT_GT(CountMeshes(), meshes);
    ASSERT_GT(CountMaterials(), materials);
    // The submitted renderers still use the meshes and materials that Cleanup destroys, so they go
    // first.
    camera->GetIntermediateRenderers().Delete(0);
    renderer.Cleanup();
    // Cleanup keeps the patch entries and only resets their mesh and states.
    for (const Patch& patch : renderer.GetPatches()) {
        EXPECT_EQ(nullptr, patch.mesh);
        EXPECT_EQ(0, patch.state);
        EXPECT_EQ(0, patch.previousState);
    }
    // Destruction after a Cleanup must cope with the meshes already being gone.
    renderers.clear();
    EXPECT_EQ(meshes, CountMeshes());
    EXPECT_EQ(materials, CountMaterials());
}

}  // namespace
