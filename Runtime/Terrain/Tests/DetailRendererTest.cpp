/*
 * Checks which patch meshes the detail renderer keeps, rebuilds and submits as the camera, the
 * density and the detail data change, and which values reach the shaders. A test typically fills
 * detail layers, makes the renderer, places the camera and runs a frame, then reads the per-mode
 * caches and the draws left in the camera's list. Layer n is drawn in render mode n, because the
 * fixture gives prototype n that mode. A cached patch stays as it was built until a reload or an
 * eviction drops it, so the order of filling, rendering and reloading decides the result.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/Tests/DetailRenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace TerrainRenderTest;

// Looks the name up as a property ID and searches the draw's own block for it. A draw without a
// block and a block without the property both give nullptr; the callers index the result
// unchecked, so ask only for properties the draw must carry.
const float* Property(const IntermediateRenderer& renderer, const char* name) {
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    if (!block) return nullptr;
    const int32_t id = Lumeloom::ShaderPropertyName::Create(name);
    for (const MaterialPropertyBlock::Property& property : block->GetProperties()) {
        if (property.nameID == id) return block->GetValue(property);
    }
    return nullptr;
}

// Turns (x, y) cells into cache keys, sorted so that they compare equal to what Keys reads from
// the cache. The row width is fixed at 8: (5, 4) gives 37. A grid of another width needs its own
// arithmetic.
std::vector<int> Patches(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<int> keys;
    for (auto [x, y] : cells) keys.push_back(x + y * 8);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every patch from columns x0..x1 and rows y0..y1 of the 8 x 8 grid.
std::vector<int> Block(int x0, int x1, int y0, int y1) {
    // Both ranges include their ends: Block(1, 7, 1, 7) gives 49 keys, from 9 to 63.
    std::vector<int> keys;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) keys.push_back(x + y * 8);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

class DetailRendererTest : public DetailRenderFixture {};

// Only layer 0 holds details, yet all three materials must be set up.
TEST_F(DetailRendererTest, MaterialsComeFromTheThreeShadersWithTheCutoffAndTheAtlas) {
    FillAll(0, 1);
    DetailRenderer& renderer = MakeDetails();
    DetailFrame();
    for (int mode = 0; mode < 3; ++mode) {
        Material* material = renderer.GetMaterial(mode);
        EXPECT_EQ(GetScriptMapperPtr()->LookupShader(kDetailShaderNames[mode]), material->GetShader()) << mode;
        // The test shaders declare 0.5 as their default, so 0.375 can only come from the renderer.
        EXPECT_FLOAT_EQ(0.375f, material->GetFloat(Lumeloom::ShaderPropertyName::Create("_Cutoff")));
        EXPECT_EQ(Details().GetAtlasTexture(), material->GetTexture(Lumeloom::ShaderPropertyName::Create("_MainTex")));
        EXPECT_EQ(13, material->GetHideFlags());
    }
    EXPECT_EQ(1u, renderer.GetCacheNodePool().GetChunkCount()) << "cache nodes come from the pool";
}

TEST_F(DetailRendererTest, PatchesAroundTheCameraAreBuiltAndThoseInViewDrawn) {
    FillAll(0, 1);
    FillAll(1, 1);
    DetailRenderer& renderer = MakeDetails();
    // At the centre looking along +x: patch 4 is the centre, the reach 3 patches each way.
    Place(Vector3f(64, 22, 64), Vector3f(128, 22, 64));
    DetailFrame(30);
    EXPECT_EQ(Block(1, 7, 1, 7), Keys(renderer.GetPatchMeshes(kDetailBillboard)));
    EXPECT_EQ(Block(1, 7, 1, 7), Keys(renderer.GetPatchMeshes(kDetailMeshLit)));
    // No patch holds a waving mesh: each is remembered as empty.
    EXPECT_EQ(Block(1, 7, 1, 7), Keys(renderer.GetPatchMeshes(kDetailMeshGrass)));
    for (const auto& [key, entry] : renderer.GetPatchMeshes(kDetailMeshGrass)) {
        EXPECT_TRUE(entry.empty && entry.initialized && entry.mesh == nullptr && !entry.visible) << key;
    }
    // Patches are recovered from the draws themselves, so that the visible flags in the cache can
    // be checked against what was really submitted.
    std::set<int> drawn;
    for (IntermediateRenderer* draw : Draws(kDetailBillboard)) {
        const Matrix4x4f& matrix = draw->GetWorldMatrix();
        EXPECT_EQ(0, matrix.GetPosition().x);
        const AABB bounds = draw->GetMesh()->GetBounds();
        // The terrain stands at the origin, so mesh bounds are world positions and a patch is 16 m
        // wide. A centre at x = 88, z = 72 gives 5 + 4 * 8 = 37.
        const int key = static_cast<int>(bounds.m_Center.x / 16) + static_cast<int>(bounds.m_Center.z / 16) * 8;
        drawn.insert(key);
        // The lightmap index is the 5 that MakeDetails passes to the constructor.
        EXPECT_EQ(5, draw->GetLightmapIndex());
        // The camera at x = 64 looks along +x, so a patch whose far edge lies below 64 is wholly
        // behind it.
        EXPECT_GE(bounds.m_Center.x + bounds.m_Extent.x, 64) << "behind the camera is culled";
        // The distance is measured to the nearest point of the bounds, not to the centre: a patch
        // that only partly lies within 30 m may still be drawn.
        EXPECT_LE(CalculateSqrDistancePointAABB(Vector3f(64, 22, 64), bounds), 30 * 30);
    }
    EXPECT_FALSE(drawn.empty());
    for (const auto& [key, entry] : renderer.GetPatchMeshes(kDetailBillboard)) {
        // Being cached is not being visible: the flag must be set for exactly the patches that
        // were submitted.
        EXPECT_EQ(entry.visible, drawn.count(key) == 1) << key;
        EXPECT_EQ(key, entry.x + entry.y * 8);
    }
    EXPECT_FALSE(Draws(kDetailMeshLit).empty());
}

// All three layers are filled so that each mode has at least one draw whose properties can be
// read.
TEST_F(DetailRendererTest, TheShadersGetCameraVectorsDistanceAndWaving) {
    FillAll(0, 1);
    FillAll(1, 1);
    FillAll(2, 1);
    Details().SetWavingGrassAmount(0.25f);
    Details().SetWavingGrassSpeed(2);
    Details().SetWavingGrassTint(ColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f));
    DetailRenderer& renderer = MakeDetails(Vector3f(0, 0, 0));
    Place(Vector3f(20, 30, 20), Vector3f(60, 0, 60));
    DetailFrame(50);
    // The third wave component by mode: six times the waving amount of 0.25 for grass and waving
    // meshes, and 0 for lit meshes, which must stand still.
    const float waving[3] = {1.5f, 0.0f, 1.5f};
    for (int mode = 0; mode < 3; ++mode) {
        std::vector<IntermediateRenderer*> draws = Draws(mode);
        ASSERT_FALSE(draws.empty()) << mode;
        const IntermediateRenderer& draw = *draws[0];
        // The view distance is passed squared, 50 * 50 = 2500, and its inverse travels in the
        // fourth component of the camera position.
        EXPECT_FLOAT_EQ(2500, Property(draw, "_maxDistanceSqr")[0]);
        const float* position = Property(draw, "_CameraPosition");
        EXPECT_FLOAT_EQ(20, position[0]);
        EXPECT_FLOAT_EQ(30, position[1]);
        EXPECT_FLOAT_EQ(1 / 2500.0f, position[3]);
        const float* wave = Property(draw, "_WaveAndDistance");
        EXPECT_FLOAT_EQ(renderer.GetWaveTime(), wave[0]);
        // The speed of 2 arrives scaled by 0.4.
        EXPECT_FLOAT_EQ(0.8f, wave[1]);
        EXPECT_FLOAT_EQ(waving[mode], wave[2]) << mode;
        EXPECT_FLOAT_EQ(2500, wave[3]);
        EXPECT_FLOAT_EQ(0.3f, Property(draw, "_WavingTint")[2]);
        // Up lies in the screen plane, right is level and both are unit vectors.
        const float* up = Property(draw, "_CameraUp");
        const float* right = Property(draw, "_CameraRight");
        const Vector3f u(up[0], up[1], up[2]), r(right[0], right[1], right[2]);
        // The direction from the camera at (20, 30, 20) to its target at (60, 0, 60).
        const Vector3f forward = Normalize(Vector3f(40, -30, 40));
        EXPECT_NEAR(0, Dot(u, forward), 1e-5f);
        EXPECT_NEAR(1, Magnitude(u), 1e-5f);
        EXPECT_GT(u.y, 0);
        EXPECT_NEAR(0, r.y, 1e-5f);
        EXPECT_NEAR(0, Dot(r, forward), 1e-5f);
        // The camera looks along +x +z: its right points along +x -z.
        EXPECT_GT(r.x, 0);
        EXPECT_LT(r.z, 0);
    }
}

// One renderer serves both cameras from the same caches, so each render drops the patches that
// only the other camera reached.
TEST_F(DetailRendererTest, TwoCamerasLookingApartRebuildAndEvictInTurn) {
    FillAll(0, 1);
    DetailRenderer& renderer = MakeDetails();
    Camera* first = camera;
    Camera* second = &MakeCamera("second");
    const int meshesBefore = CountMeshes();
    // Place moves the fixture's current camera, so the member has to be switched before the call.
    // Render is called directly, without the terrain's own steps.
    auto render = [&](Camera* eye, const Vector3f& at) {
        camera = eye;
        Place(at, at + Vector3f(1, -1, 1));
        details->Render(eye, 10, 0, 1);
    };
    std::vector<InstanceID> seen;
    for (int round = 0; round < 3; ++round) {
        render(first, Vector3f(8, 5, 8));
        EXPECT_EQ(Block(0, 3, 0, 3), Keys(renderer.GetPatchMeshes(0)));
        // The first entry has the lowest key, 0, which is patch (0, 0). Its instance ID tells a
        // rebuilt mesh from a kept one.
        const InstanceID corner = renderer.GetPatchMeshes(0).begin()->second.mesh->GetInstanceID();
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), corner)) << "rebuilt after the other camera";
        seen.push_back(corner);
        render(second, Vector3f(120, 5, 120));
        EXPECT_EQ(Block(6, 7, 6, 7), Keys(renderer.GetPatchMeshes(0)));
        // The second camera reaches 2 x 2 patches with one mesh each, as only layer 0 is filled.
        // The 16 meshes of the first camera must have been destroyed, not just forgotten.
        EXPECT_EQ(meshesBefore + 4, CountMeshes()) << "the first camera's meshes are gone";
    }
    // TearDown empties the list of the current camera only, so the first one is put back and the
    // second one's list is emptied here, while the renderer still lives.
    camera = first;
    second->GetIntermediateRenderers().Delete(0);
}

TEST_F(DetailRendererTest, AnEmptyBuildIsRememberedUntilReloaded) {
    FillPatch(Details(), 4, 4, 0, 1);
    DetailRenderer& renderer = MakeDetails();
    Place(Vector3f(72, 23, 72), Vector3f(90, 20, 90));
    // Density 0 builds nothing: the patch is remembered as empty, not visible, not drawn.
    DetailFrame(5, 0);
    ASSERT_EQ(Patches({{4, 4}}), Keys(renderer.GetPatchMeshes(0)));
    // This reference is good only until the reload below empties the cache; the later checks
    // therefore fetch the entry again.
    const DetailPatchMeshEntry& entry = renderer.GetPatchMeshes(0).begin()->second;
    EXPECT_TRUE(entry.empty && entry.initialized && !entry.visible && entry.mesh == nullptr);
    // The density would now give grass, but the remembered empty entry keeps the patch from being
    // built again.
    DetailFrame(5, 1);
    EXPECT_EQ(nullptr, renderer.GetPatchMeshes(0).begin()->second.mesh) << "not rebuilt";
    EXPECT_TRUE(Draws(0).empty());
    renderer.ReloadAllDetails();
    EXPECT_TRUE(renderer.GetPatchMeshes(0).empty());
    DetailFrame(5, 1);
    EXPECT_NE(nullptr, renderer.GetPatchMeshes(0).begin()->second.mesh);
    EXPECT_EQ(1u, Draws(0).size());
}

// SetLayer notifies the terrain's users, and the hook answers by reloading the dirty patches, so
// the cache already shrinks inside the SetLayer call, before another frame runs.
TEST_F(DetailRendererTest, ASetLayerNotificationReloadsOnlyTheChangedPatchesWithTheNewDensity) {
    FillAll(0, 4);
    DetailRenderer& renderer = MakeDetails();
    GameObject* component = MakeTerrainUser("terrain");
    data->AddUser(component);
    // The hook holds the renderer by reference. TearDown clears it before it destroys the
    // renderer, so no later message can reach a dead one.
    AfterTerrainMessage() = [&] {
        if (TerrainMessages().back() == "terrain 16") renderer.ReloadDirtyDetails();
    };
    Place(Vector3f(64, 22, 64), Vector3f(128, 20, 64));
    DetailFrame(30, 1);
    // Mesh instance IDs by patch key: an equal ID later means that the patch was kept, a different
    // one that it was rebuilt.
    std::map<int, InstanceID> before;
    for (const auto& [key, entry] : renderer.GetPatchMeshes(0)) before[key] = entry.mesh->GetInstanceID();
    const unsigned fullCount = renderer.GetPatchMeshes(0).at(Patches({{5, 4}})[0]).mesh->GetVertexCount();
    // A new density reaches no cached patch.
    DetailFrame(30, 0.5f);
    for (const auto& [key, entry] : renderer.GetPatchMeshes(0)) EXPECT_EQ(before[key], entry.mesh->GetInstanceID()) << key;
    // One sample changed in patch (5, 4); the other patches keep their meshes.
    const int value = 3;
    // A patch has 8 samples a side, so sample (42, 34) is sample (2, 2) inside patch (5, 4).
    Details().SetLayer(5 * 8 + 2, 4 * 8 + 2, 1, 1, 0, &value);
    // 49 patches were cached and one was dropped; the next frame builds it again.
    ASSERT_EQ(Block(1, 7, 1, 7).size() - 1, renderer.GetPatchMeshes(0).size());
    DetailFrame(30, 0.5f);
    for (const auto& [key, entry] : renderer.GetPatchMeshes(0)) {
        if (key == Patches({{5, 4}})[0]) {
            EXPECT_NE(before[key], entry.mesh->GetInstanceID());
            EXPECT_LT(entry.mesh->GetVertexCount(), fullCount) << "built with the new density";
        } else {
            EXPECT_EQ(before[key], entry.mesh->GetInstanceID()) << key;
        }
    }
    data->RemoveUser(component);
}

// A camera off the terrain is brought to the nearest border patch: x = -1000 leaves column 0,
// while z = 64 still spans rows 1 to 7.
TEST_F(DetailRendererTest, ACameraFarOutsideReachesOnlyTheBorderColumn) {
    FillAll(0, 1);
    DetailRenderer& renderer = MakeDetails();
    Place(Vector3f(-1000, 10, 64), Vector3f(0, 10, 64));
    DetailFrame(30);
    EXPECT_EQ(Patches({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}), Keys(renderer.GetPatchMeshes(0)));
    // Patches in reach are built even if none of them is near enough to be drawn.
    EXPECT_TRUE(Draws(0).empty()) << "all beyond the view distance";
    Place(Vector3f(5000, 10, 5000), Vector3f(0, 0, 0));
    DetailFrame(30);
    // Beyond both borders only the corner patch, key 63, remains, and column 0 from the frame
    // before has been evicted.
    EXPECT_EQ(Patches({{7, 7}}), Keys(renderer.GetPatchMeshes(0)));
}

TEST_F(DetailRendererTest, WaveTimeAdvancesOnlyWhileTheWorldPlays) {
    FillAll(0, 1);
    // Playing before the clock starts, as in the player: a clock made while stopped starts
    // with no frame step.
    SetPlayerRunning(true);
    // The clock is installed for this test alone. It is updated once, so the detail frames below
    // share the same delta.
    ScopedGlobalManager<TimeManager> time(kTimeManager);
    time->Update();
    const float delta = time->GetDeltaTime();
    ASSERT_GT(delta, 0);
    Details().SetWavingGrassStrength(2);
    DetailRenderer& renderer = MakeDetails();
    DetailFrame();
    DetailFrame();
    // Two frames, each adding delta * strength * 0.05. With a delta of 0.02 and the strength of 2
    // that is 0.002 a frame, 0.004 in all.
    EXPECT_FLOAT_EQ(2 * delta * 2 * 0.05f, renderer.GetWaveTime());
    SetPlayerRunning(false);
    DetailFrame();
    // The third frame renders with the world stopped and must add nothing, though the delta is
    // still above 0.
    EXPECT_FLOAT_EQ(2 * delta * 2 * 0.05f, renderer.GetWaveTime());
}

// A key depends on the grid width: 9 is patch (1, 1) of the 8 x 8 grid but patch (1, 2) of a 4 x 4
// grid. Entries kept across a resolution change would show the wrong place.
TEST_F(DetailRendererTest, ASmallerGridDropsTheOldPatchesAndDrawsTheNewOnes) {
    FillAll(0, 2);
    DetailRenderer& renderer = MakeDetails();
    GameObject* component = MakeTerrainUser("terrain");
    data->AddUser(component);
    AfterTerrainMessage() = [&] {
        if (TerrainMessages().back() == "terrain 16") renderer.ReloadDirtyDetails();
    };
    Place(Vector3f(120, 10, 120), Vector3f(128, 0, 128));
    DetailFrame(40);
    ASSERT_FALSE(renderer.GetPatchMeshes(0).empty());
    // 4 x 4 patches of 32 m; patch (1, 1) gets grass.
    Details().SetDetailResolution(32, 8);
    FillPatch(Details(), 1, 1, 0, 1);
    // The notification alone must have emptied the cache, as no frame has run since the change.
    EXPECT_TRUE(renderer.GetPatchMeshes(0).empty()) << "keys of the old grid name other patches";
    Place(Vector3f(48, 25, 48), Vector3f(60, 20, 60));
    DetailFrame(20);
    // The new grid has 4 patches a row, so Patches, which counts 8, would give the wrong key here.
    ASSERT_EQ(std::vector<int>{1 + 1 * 4}, Keys(renderer.GetPatchMeshes(0)));
    const Mesh* mesh = renderer.GetPatchMeshes(0).begin()->second.mesh;
    ASSERT_NE(nullptr, mesh);
    const DetailMeshContents grass(*mesh);
    // The second UV set gives the place on the whole terrain: patch (1, 1) spans 32 to 64 m of 128
    // m, which is 0.25 to 0.5 on both axes.
    for (const Vector2f& uv : grass.uv1) {
        EXPECT_GE(uv.x, 0.25f);
        EXPECT_LE(uv.x, 0.5f);
        EXPECT_GE(uv.y, 0.25f);
        EXPECT_LE(uv.y, 0.5f);
    }
    EXPECT_EQ(1u, Draws(0).size());
    data->RemoveUser(component);
}

// Compares the object counts from before the renderer's life with those after it, so the renderer
// is a local in its own scope and not the fixture's.
TEST_F(DetailRendererTest, NothingTheRendererMadeOutlivesIt) {
    FillAll(0, 1);
    FillAll(2, 1);
    // Draws already in the list are removed first, so that they do not count towards the numbers
    // taken next.
    camera->GetIntermediateRenderers().Delete(0);
    const int meshes = CountMeshes(), materials = CountMaterials();
    const size_t chunks = IntermediateRenderer::GetPoolChunkCount();
    {
        DetailRenderer renderer(PPtr<TerrainData>(data), Vector3f(), 0);
        Place(Vector3f(64, 22, 64), Vector3f(100, 20, 80));
        for (int frame = 0; frame < 3; ++frame) {
            // Submitted draws last one frame; without this they would pile up over the three
            // frames.
            camera->GetIntermediateRenderers().Delete(0);
            renderer.Render(camera, 60, 0, 1);
        }
        EXPECT_GT(camera->GetIntermediateRenderers().size(), 0u);
        EXPECT_GT(CountMeshes(), meshes);
        // The draws refer to the renderer's meshes and materials, so they have to go before the
        // renderer does. TearDown keeps the same order.
        camera->GetIntermediateRenderers().Delete(0);
    }
    EXPECT_EQ(meshes, CountMeshes());
    EXPECT_EQ(materials, CountMaterials());
    EXPECT_EQ(chunks, IntermediateRenderer::GetPoolChunkCount());
}

class UnsupportedGrassTest : public DetailRenderFixture {
protected:
    // Set in the constructor because SetUp already asks for the shader texts, and by then the flag
    // must make the billboard text unparsable.
    UnsupportedGrassTest() { billboardSupported = false; }
};

// Unlike an empty patch, grass without a usable shader leaves no cache entries at all, while the
// lit meshes are built and drawn as usual.
TEST_F(UnsupportedGrassTest, AnUnsupportedBillboardShaderSkipsTheGrass) {
    FillAll(0, 1);
    FillAll(1, 1);
    DetailRenderer& renderer = MakeDetails();
    Place(Vector3f(64, 22, 64), Vector3f(128, 22, 64));
    DetailFrame(30);
    EXPECT_TRUE(renderer.GetPatchMeshes(kDetailBillboard).empty());
    EXPECT_TRUE(Draws(kDetailBillboard).empty());
    EXPECT_FALSE(Draws(kDetailMeshLit).empty());
}

}  // namespace

namespace {

using namespace TerrainRenderTest;

class DetailRendererInputTest : public DetailRenderFixture {};

// Two calls without a camera must give a single report, and the patches cached by the ordinary
// frame must be gone afterwards.
TEST_F(DetailRendererInputTest, ANullCameraIsReportedOnceAndDropsTheCaches) {
    FillAll(0, 1);
    DetailRenderer& renderer = MakeDetails();
    DetailFrame();
    ASSERT_FALSE(renderer.GetPatchMeshes(0).empty());
    // Created after the ordinary frame, so the count covers the two calls without a camera.
    ReportRecorder reports;
    renderer.Render(nullptr, 40, 0, 1);
    renderer.Render(nullptr, 40, 0, 1);
    EXPECT_EQ(1u, reports.messages().size());
    EXPECT_TRUE(renderer.GetPatchMeshes(0).empty());
}

}  // namespace
