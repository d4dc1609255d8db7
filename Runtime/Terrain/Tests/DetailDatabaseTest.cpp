/*
 * Exercises the detail database of a terrain on a recording graphics device: how a resolution
 * becomes patches, how densities are written and read, and how prototypes become quads or copied
 * meshes with UVs in a shared atlas. The base fixture owns the terrain and the textures; the
 * derived one adds a shader, materials and prefabs for prototypes made from meshes. Terrain
 * messages and reports are gathered in lists that the tests compare whole, so both content and
 * order count. Teardown follows references: what points at an object goes before the object
 * itself.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Gives a test a terrain with 32 x 32 detail samples in 4 x 4 patches of 8, and three blank
// prototypes, so layers 0 to 2 are valid.
class DetailDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        SetGfxDevice(&device);
        terrain = CreateObjectAtRuntime<TerrainData>();
        Details().SetDetailResolution(32, 8);
        Details().SetDetailPrototypes(std::vector<DetailPrototype>(3));
        // Tests compare the whole message list, so anything sent during the setup above must not
        // be in it.
        TerrainMessages().clear();
    }
    // The terrain goes before the textures its prototypes may refer to. The device is unset last,
    // as it is a member of the fixture and a pointer to it must not outlive the test.
    void TearDown() override {
        DeleteObjectNow(terrain);
        for (Texture2D* texture : textures) DeleteObjectNow(texture);
        SetGfxDevice(nullptr);
    }
    DetailDatabase& Details() { return terrain->GetDetailDatabase(); }
    // Makes a square texture and hands it to the fixture, which deletes it in TearDown; a test
    // must not delete it as well.
    Texture2D* Texture(int side) {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1);
        textures.push_back(texture);
        return texture;
    }

    RecordingGfxDevice device;
    TerrainData* terrain = nullptr;
    std::vector<Texture2D*> textures;
};

TEST_F(DetailDatabaseTest, ResolutionGivesThePatchCountBeforeThePerPatchValueIsClamped) {
    struct Case {
        int resolution, perPatch, patches, samples;
    } cases[] = {{1024, 16, 64, 16}, {100, 3, 33, 8}, {100, 0, 12, 8}, {100, -4, 12, 8}, {5, 8, 0, 8}};
    for (const Case& c : cases) {
        Details().SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(c.patches, Details().GetPatchCount()) << c.resolution << "/" << c.perPatch;
        EXPECT_EQ(c.samples, Details().GetResolutionPerPatch()) << c.resolution << "/" << c.perPatch;
    }
}

TEST_F(DetailDatabaseTest, DensitiesAreClampedStoredAndReadBackAcrossPatches) {
    std::vector<int> values(10 * 3);
    // Runs from -100 to 480 in steps of 20, so both ends of the clamp are met: the first five
    // values become 0, and from i = 18 (260) on they become 255.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i) * 20 - 100;
    // Columns 4 to 13 and rows 6 to 8 cross the patch border at 8 in both directions, so the write
    // and the read are each split over four patches.
    Details().SetLayer(4, 6, 10, 3, 1, values.data());
    std::vector<int> out(values.size(), 0);
    Details().GetLayer(4, 6, 10, 3, 1, out.data());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(std::clamp(values[i], 0, 255), out[i]) << i;
    int supported[3] = {};
    // With a null array the call only returns the count; the second call fills an array of the
    // caller's, which needs room for that many layers.
    EXPECT_EQ(1, Details().GetSupportedLayers(0, 0, 32, 32, nullptr));
    Details().GetSupportedLayers(0, 0, 32, 32, supported);
    EXPECT_EQ(1, supported[0]);
    EXPECT_EQ((std::vector<std::string>{}), TerrainMessages());
}

TEST_F(DetailDatabaseTest, ARectangleThatOnlyTouchesAPatchEdgeAddsNoSlotThere) {
    const std::vector<int> values(8 * 8, 5);
    // The rectangle covers samples 0 to 7 and ends exactly where the next patches begin at 8. An
    // end taken as inclusive would give those neighbours a slot.
    Details().SetLayer(0, 0, 8, 8, 0, values.data());
    EXPECT_FALSE(Details().IsPatchEmpty(0, 0));
    EXPECT_TRUE(Details().IsPatchEmpty(1, 0));
    EXPECT_TRUE(Details().IsPatchEmpty(0, 1));
    EXPECT_TRUE(Details().IsPatchEmpty(1, 1));
}

// A rectangle starting at or past the last sample overlaps no patch: it reads and writes
// nothing, in particular not the sample before the caller's buffer.
TEST_F(DetailDatabaseTest, ARectangleStartingPastTheResolutionTouchesNothing) {
    struct Case {
        int x, y;
    } cases[] = {{32, 0}, {0, 32}, {40, 40}};
    const std::vector<int> full(32 * 32, 7);
    for (const Case& c : cases) {
        // Refilled for every case, so that a stray 9 from the write below shows up as a difference
        // from the 7s.
        Details().SetLayer(0, 0, 32, 32, 0, full.data());
        // One guard element stands before the four that are passed to GetLayer, which catches a
        // write at index -1. Stored densities lie in 0 to 255, so -1 can only be the untouched
        // filler.
        std::vector<int> buffer(1 + 2 * 2, -1);
        const std::vector<int> values(2 * 2, 9);
        Details().SetLayer(c.x, c.y, 2, 2, 0, values.data());
        Details().GetLayer(c.x, c.y, 2, 2, 0, buffer.data() + 1);
        EXPECT_EQ(std::vector<int>(5, -1), buffer) << c.x << " " << c.y;
        std::vector<int> all(32 * 32, 0);
        Details().GetLayer(0, 0, 32, 32, 0, all.data());
        EXPECT_EQ(full, all) << c.x << " " << c.y;
    }
}

TEST_F(DetailDatabaseTest, WritingOnlyZerosAddsAndRemovesTheSlotWithoutADirtyFlag) {
    GameObject* user = MakeTerrainUser("user");
    terrain->AddUser(user);
    bool dirtySeen = false;
    // The dirty flag is read while the message is being delivered, because it is already cleared
    // when SetLayer returns, as the check after the second write shows.
    AfterTerrainMessage() = [&]() { dirtySeen = Details().IsPatchDirty(0, 0); };
    const std::vector<int> zeros(4, 0);
    Details().SetLayer(1, 1, 2, 2, 2, zeros.data());
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    EXPECT_FALSE(dirtySeen);
    const std::vector<int> some(4, 9);
    Details().SetLayer(1, 1, 2, 2, 2, some.data());
    EXPECT_TRUE(dirtySeen);
    EXPECT_FALSE(Details().IsPatchDirty(0, 0));
    // The hook captures the local dirtySeen by reference, so it must be dropped before this test
    // ends.
    AfterTerrainMessage() = nullptr;
    // Both writes send a message, including the one with nothing but zeros that left the patch
    // clean.
    EXPECT_EQ((std::vector<std::string>{"user 16", "user 16"}), TerrainMessages());
    DeleteObjectNow(user);
}

TEST_F(DetailDatabaseTest, OutOfBoundsLayersAndZeroResolutionAreReported) {
    ReportRecorder reports;
    const int value = 3;
    // Three prototypes make 0 to 2 the valid layers, so 3 and -1 are the nearest indices outside
    // on either side.
    Details().SetLayer(0, 0, 1, 1, 3, &value);
    Details().SetLayer(0, 0, 1, 1, -1, &value);
    Details().SetDetailResolution(0, 8);
    Details().SetLayer(0, 0, 1, 1, 0, &value);
    EXPECT_EQ(0, Details().GetSupportedLayers(0, 0, 1, 1, nullptr));
    Details().RemoveDetailPrototype(0);
    EXPECT_EQ((std::vector<std::string>{"Detail index out of bounds in DetailDatabase.SetLayers",
                                        "Detail index out of bounds in DetailDatabase.SetLayers",
                                        "Terrain has zero detail resolution", "Terrain has zero detail resolution",
                                        "only implemented in editor"}),
              reports.messages());
}

TEST_F(DetailDatabaseTest, SupportedLayersSkipASlotWhosePrototypeIsGone) {
    const int value = 4;
    Details().SetLayer(0, 0, 1, 1, 2, &value);
    Details().SetLayer(0, 0, 1, 1, 0, &value);
    Details().SetDetailPrototypes(std::vector<DetailPrototype>(2));
    int supported[2] = {-1, -1};
    // The slot of layer 2 outlives its prototype, yet it is neither counted nor listed: the one
    // remaining layer, 0, must stand in the first element.
    EXPECT_EQ(1, Details().GetSupportedLayers(0, 0, 4, 4, supported));
    EXPECT_EQ(0, supported[0]);
}

TEST_F(DetailDatabaseTest, TexturePrototypesBecomeAtlasQuadsAndAMissingTextureGivesNoGeometry) {
    std::vector<DetailPrototype> prototypes(2);
    // Only the first prototype has a texture. The second keeps its place in the list with empty
    // geometry, so layer indices still match prototype indices.
    prototypes[0].prototypeTexture = Texture(8);
    Details().SetDetailPrototypes(prototypes);
    const DetailPrototype& quad = Details().GetDetailPrototypes()[0];
    ASSERT_EQ(4u, quad.vertices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), quad.triangles);
    EXPECT_EQ(0, quad.colors[0].a);
    EXPECT_EQ(255, quad.colors[1].a);
    const Rectf& rect = Details().GetAtlasRects()[0];
    // The quad's UVs are already mapped into its atlas rectangle: corner 2 lies on the right edge
    // of that rectangle, not at 1.
    EXPECT_FLOAT_EQ(rect.x + rect.width, quad.uvs[2].x);
    EXPECT_TRUE(Details().GetDetailPrototypes()[1].vertices.empty());
    EXPECT_FALSE(Details().ArePrototypesDirty());
    ASSERT_NE(nullptr, Details().GetAtlasTexture());
    EXPECT_NE(0, Details().GetAtlasTexture()->GetInstanceID());
}

// The player's shutdown deletes every object in no set order: an atlas that goes first must
// not be deleted again by its terrain, and the next refresh packs a new one.
TEST_F(DetailDatabaseTest, AnAtlasDeletedBeforeItsTerrainIsNotDeletedAgain) {
    std::vector<DetailPrototype> prototypes(1);
    prototypes[0].prototypeTexture = Texture(8);
    Details().SetDetailPrototypes(prototypes);
    Texture2D* first = Details().GetAtlasTexture();
    ASSERT_NE(nullptr, first);
    // The database is not told of this deletion. GetAtlasTexture has to give null afterwards, not
    // the old pointer.
    DeleteObjectNow(first);
    EXPECT_EQ(nullptr, Details().GetAtlasTexture());
    Details().RefreshPrototypes();
    ASSERT_NE(nullptr, Details().GetAtlasTexture());
    EXPECT_NE(0, Details().GetAtlasTexture()->GetInstanceID());
    // Deleted by hand once more, so that TearDown deletes a terrain whose atlas is already gone.
    DeleteObjectNow(Details().GetAtlasTexture());
}

TEST_F(DetailDatabaseTest, ThePreloadedAtlasGetsItsInstanceIdWithoutPacking) {
    std::vector<DetailPrototype> prototypes(2);
    prototypes[0].prototypeTexture = Texture(8);
    prototypes[1].prototypeTexture = Texture(4);
    DetailDatabase& details = Details();
    details.SetDetailPrototypes({});
    DeleteObjectNow(terrain);
    // The preloaded atlas is tried on a database that has had no prototypes set yet. The new
    // terrain replaces the fixture's pointer, so TearDown deletes this one.
    terrain = CreateObjectAtRuntime<TerrainData>();
    DetailDatabase& fresh = terrain->GetDetailDatabase();
    (void)details;
    // The same two textures in the same order as in the prototypes set below; the rectangles are
    // matched to the prototypes by position.
    fresh.GetPreloadTextureAtlasData() = {PPtr<Texture2D>(textures[0]), PPtr<Texture2D>(textures[1])};
    fresh.BuildPreloadedAtlas();
    Texture2D* atlas = fresh.GetAtlasTexture();
    ASSERT_NE(nullptr, atlas);
    // An atlas built from preload data has no instance id yet. It gets one when the prototypes are
    // set, while the texture object stays the same.
    EXPECT_EQ(0, atlas->GetInstanceID());
    const std::vector<Rectf> rects = fresh.GetAtlasRects();
    fresh.SetDetailPrototypes(prototypes);
    EXPECT_EQ(atlas, fresh.GetAtlasTexture());
    EXPECT_NE(0, atlas->GetInstanceID());
    EXPECT_EQ(13, atlas->GetHideFlags());
    EXPECT_FLOAT_EQ(rects[1].x + rects[1].width, fresh.GetDetailPrototypes()[1].uvs[2].x);
}

TEST_F(DetailDatabaseTest, APreloadedAtlasOfAnotherCountIsPackedAnew) {
    DeleteObjectNow(terrain);
    terrain = CreateObjectAtRuntime<TerrainData>();
    DetailDatabase& fresh = terrain->GetDetailDatabase();
    // One preloaded texture against two prototypes: the rectangles cannot serve both, so the atlas
    // is packed again and ends with two.
    fresh.GetPreloadTextureAtlasData() = {PPtr<Texture2D>(Texture(8))};
    fresh.BuildPreloadedAtlas();
    std::vector<DetailPrototype> prototypes(2);
    prototypes[0].prototypeTexture = Texture(8);
    prototypes[1].prototypeTexture = Texture(8);
    fresh.SetDetailPrototypes(prototypes);
    ASSERT_NE(nullptr, fresh.GetAtlasTexture());
    EXPECT_NE(0, fresh.GetAtlasTexture()->GetInstanceID());
    EXPECT_EQ(2u, fresh.GetAtlasRects().size());
}

}  // namespace

namespace {

// Adds what prototypes made from meshes need: a parsed shader, materials that use it, and prefabs
// with meshes.
class DetailMeshPrototypeTest : public DetailDatabaseTest {
protected:
    void SetUp() override {
        DetailDatabaseTest::SetUp();
        assets = std::make_unique<ShaderAssets>();
        shader = assets->Parsed("Leaf", "Shader \"Leaf\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } "
                                        "SubShader { Pass { } } }");
    }
    // Prototypes are cleared while their prefabs still exist. The shader assets go last, after the
    // materials that were created from the shader.
    void TearDown() override {
        Details().SetDetailPrototypes({});
        // A prefab goes with its components: freeing the game object alone would leave its
        // renderer queued for the next refresh with a freed game object.
        for (Object* object : objects) DestroyObjectWithChecks(object);
        meshes.reset();
        DetailDatabaseTest::TearDown();
        assets.reset();
    }
    Material* Leaf(Texture2D* texture) {
        Material* material = Material::CreateForShader(shader, 0);
        material->SetTexture(Lumeloom::ShaderPropertyName::Create("_MainTex"), texture);
        objects.push_back(material);
        return material;
    }
    // The prefab goes to the front of the list and materials to the back, so TearDown destroys a
    // prefab before the materials its renderer uses.
    DetailPrototype MeshPrototype(GameObject* prefab) {
        objects.insert(objects.begin(), prefab);
        DetailPrototype prototype;
        prototype.prototype = prefab;
        prototype.usePrototypeMesh = 1;
        return prototype;
    }

    std::unique_ptr<ShaderAssets> assets;
    std::unique_ptr<PrefabMeshes> meshes = std::make_unique<PrefabMeshes>();
    Shader* shader = nullptr;
    std::vector<Object*> objects;
};

TEST_F(DetailMeshPrototypeTest, AMeshPrototypeIsCopiedWithUpNormalsWhiteColoursAndAtlasUVs) {
    GameObject* fern = MakePrefab("Fern", {Leaf(Texture(8))});
    meshes->Give(*fern, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    Details().SetDetailPrototypes({MeshPrototype(fern)});
    const DetailPrototype& copied = Details().GetDetailPrototypes()[0];
    ASSERT_EQ(3u, copied.vertices.size());
    EXPECT_FLOAT_EQ(1, copied.vertices[1].x);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), copied.triangles);
    EXPECT_FLOAT_EQ(1, copied.normals[2].y);
    EXPECT_EQ(255, copied.colors[0].a);
    const Rectf& rect = Details().GetAtlasRects()[0];
    // The expected u is halfway across the atlas rectangle, so a coordinate of 0.5 in the
    // prototype's own texture is scaled by the width and moved by x.
    EXPECT_FLOAT_EQ(rect.x + rect.width * 0.5f, copied.uvs[0].x);
}

// A prefab made in the scene queues its renderer for the next refresh; destroyed before that
// refresh, it takes the renderer along, and the refresh (a camera's render runs one) meets no
// renderer of a freed game object.
TEST_F(DetailMeshPrototypeTest, APrefabDestroyedWhileItsRendererIsQueuedTakesTheRendererAlong) {
    GameObject* fern = MakePrefab("Fern", {Leaf(Texture(8))});
    // The id is taken while the prefab is alive, since the renderer can only be looked up by id
    // once it is gone.
    const InstanceID renderer = fern->FindComponentDerivedFrom(Renderer::GetClassIDStatic())->GetInstanceID();
    Details().SetDetailPrototypes({MeshPrototype(fern)});
    Details().SetDetailPrototypes({});
    // MeshPrototype put the prefab at the front; it is taken off the list so that TearDown does
    // not destroy it a second time.
    objects.erase(objects.begin());
    DestroyObjectWithChecks(fern);
    EXPECT_EQ(nullptr, Object::LookupObjectById(renderer));
    Renderer::RefreshChangedRenderers();
}

TEST_F(DetailMeshPrototypeTest, PrefabsWithTwoMaterialsOrWithoutAMeshGiveNoGeometry) {
    GameObject* twoMaterials = MakePrefab("Two", {Leaf(Texture(8)), Leaf(Texture(8))});
    meshes->Give(*twoMaterials, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    GameObject* meshless = MakePrefab("None", {Leaf(Texture(8))});
    DetailPrototype missing;
    missing.usePrototypeMesh = 1;
    ReportRecorder reports;
    // Covers two materials, no mesh, and no prefab at all. None of them may yield geometry, and
    // none may be reported.
    Details().SetDetailPrototypes({MeshPrototype(twoMaterials), MeshPrototype(meshless), missing});
    for (const DetailPrototype& prototype : Details().GetDetailPrototypes()) {
        EXPECT_TRUE(prototype.vertices.empty());
        EXPECT_TRUE(prototype.triangles.empty());
    }
    EXPECT_TRUE(reports.messages().empty());
}

}  // namespace
