/*
 * Checks the list of trees that a terrain keeps: how instances are removed, added and held within
 * the prototype range, and what loading a prototype takes from its prefab. The first fixture
 * connects a terrain to one user object, whose received messages are compared as text, so each
 * test clears them once its own setup is done. The second adds a recording device, parsed shaders
 * and prefabs with meshes, and reads the render data that SetTreePrototypes creates. Its teardown
 * undoes these in a set order, because render data, prefabs, materials and shaders depend on each
 * other.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TreeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        terrain = CreateObjectAtRuntime<TerrainData>();
        user = MakeTerrainUser("user");
        terrain->AddUser(user);
        // Setting up may itself send messages; from here on only those a test causes are seen.
        TerrainMessages().clear();
    }
    void TearDown() override {
        // The terrain goes while the user registered with it still exists.
        DeleteObjectNow(terrain);
        DeleteObjectNow(user);
    }
    TreeDatabase& Trees() { return terrain->GetTreeDatabase(); }
    static TreeInstance At(float x, float z, int index) {
        TreeInstance instance;
        instance.position = Vector3f(x, 0, z);
        instance.index = index;
        return instance;
    }

    TerrainData* terrain = nullptr;
    GameObject* user = nullptr;
};

TEST_F(TreeDatabaseTest, RemovalByKindInsideTheCircle) {
    Trees().GetTreePrototypes().resize(2);
    Trees().GetInstances() = {At(0.5f, 0.5f, 0), At(0.52f, 0.5f, 1), At(0.9f, 0.9f, 0)};
    // The tree of kind 1 is 0.02 from the centre and goes; the one of kind 0 stands on the centre
    // and stays, as the kind does not match.
    EXPECT_EQ(1, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, 1));
    ASSERT_EQ(2u, Trees().GetInstances().size());
    EXPECT_EQ(0, Trees().GetInstances()[0].index);
    // A kind of -1 matches every prototype, so only the tree outside the circle remains.
    EXPECT_EQ(1, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, -1));
    EXPECT_EQ(0.9f, Trees().GetInstances()[0].position.x);
    TerrainMessages().clear();
    // A circle that holds no tree returns 0 and must leave the users undisturbed.
    EXPECT_EQ(0, Trees().RemoveTrees(Vector2f(0.1f, 0.1f), 0.05f, -1));
    EXPECT_TRUE(TerrainMessages().empty());
}

TEST_F(TreeDatabaseTest, AddedTreesAreClampedIntoTheTerrainAndPlacedOnTheGround) {
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(33);
    heightmap.SetSize(Vector3f(32, 50, 32));
    std::vector<float> flat(33 * 33, 0.4f);
    // The array must hold 33 x 33 samples, so the resolution is set first.
    heightmap.SetHeights(0, 0, 33, 33, flat.data(), false);
    Trees().GetTreePrototypes().resize(1);
    TerrainMessages().clear();
    Trees().AddTree(At(1.5f, -0.25f, 3));
    const TreeInstance& added = Trees().GetInstances().back();
    EXPECT_EQ(1.0f, added.position.x);
    EXPECT_EQ(0.0f, added.position.z);
    // The height is stored normalized like x and z: 0.4 stands for 20 m of the 50 m.
    EXPECT_NEAR(0.4f, added.position.y, 1e-4f);
    // Index 3 is moved to the last of the prototypes, and with a single one that is 0.
    EXPECT_EQ(0, added.index);
    EXPECT_EQ((std::vector<std::string>{"user 2"}), TerrainMessages());
}

TEST_F(TreeDatabaseTest, AddingATreeToAnEmptyTerrainReadsNoSamples) {
    Trees().AddTree(At(0.5f, 0.5f, 0));
    EXPECT_EQ(0.0f, Trees().GetInstances().back().position.y);
    // With no prototype to point at, the index becomes -1 whatever was asked for.
    EXPECT_EQ(-1, Trees().GetInstances().back().index);
}

TEST_F(TreeDatabaseTest, ValidationMovesIndicesIntoThePrototypeRange) {
    struct Case {
        int prototypes, index, expected;
    } cases[] = {{3, -2, 0}, {3, 7, 2}, {3, 1, 1}, {0, 4, -1}, {0, -3, -1}};
    for (const Case& c : cases) {
        Trees().GetTreePrototypes().assign(static_cast<size_t>(c.prototypes), TreePrototype());
        // Written straight into the list, because AddTree would already correct the index and
        // leave ValidateTrees nothing to do.
        Trees().GetInstances() = {At(0.5f, 0.5f, c.index)};
        Trees().ValidateTrees();
        EXPECT_EQ(c.expected, Trees().GetInstances()[0].index) << c.prototypes << " " << c.index;
    }
}

TEST_F(TreeDatabaseTest, AShorterPrototypeListMovesInstancesToTheLastAndRefreshes) {
    Trees().GetTreePrototypes().resize(4);
    Trees().GetInstances() = {At(0.5f, 0.5f, 3)};
    ReportRecorder reports;
    Trees().SetTreePrototypes(std::vector<TreePrototype>(2));
    EXPECT_EQ(1, Trees().GetInstances()[0].index);
    // Both prototypes lack a prefab and still get a record each, which keeps the records in step
    // with the prototype indices.
    EXPECT_EQ(2u, Trees().GetRenderData().size());
    EXPECT_EQ((std::vector<std::string>{"user 8"}), TerrainMessages());
    EXPECT_EQ((std::vector<std::string>{"A tree couldn't be loaded because the prefab is missing",
                                        "A tree couldn't be loaded because the prefab is missing"}),
              reports.messages());
}

TEST_F(TreeDatabaseTest, APrefabWithoutAMeshIsLoggedByName) {
    GameObject* prefab = MakeGameObject("Oak");
    TreePrototype prototype;
    prototype.prefab = prefab;
    ReportRecorder reports;
    Trees().SetTreePrototypes({prototype});
    EXPECT_EQ((std::vector<std::string>{
                  "The tree Oak couldn't be instanced because the prefab contains no valid mesh renderer"}),
              reports.messages());
    Trees().RemoveTreePrototype(0);
    // The message about the mesh is still in the list, so only the last entry is compared.
    EXPECT_EQ("only implemented in editor", reports.messages().back());
    DestroyObjectWithChecks(prefab);
}

}  // namespace

namespace {

class TreePrefabTest : public TreeDatabaseTest {
protected:
    void SetUp() override {
        TreeDatabaseTest::SetUp();
        // The device has to be in place before the shaders below are parsed.
        SetGfxDevice(&device);
        assets = std::make_unique<ShaderAssets>();
        billboard = assets->Parsed("Hidden/Billboard", "Shader \"Hidden/Billboard\" { SubShader { Pass { } } }");
        bark = assets->Parsed("Bark", "Shader \"Bark\" { Properties { _Color (\"C\", Color) = (0.5, 0.25, 1, 1) "
                                      "_Cutoff (\"A\", Float) = 0.25 } SubShader { Pass { } } "
                                      "Dependency \"BillboardShader\" = \"Hidden/Billboard\" }");
        plain = assets->Parsed("Plain", "Shader \"Plain\" { SubShader { Pass { } } }");
    }
    void TearDown() override {
        // Emptying the prototypes and refreshing makes the render data let go of the prefabs and
        // materials before they are destroyed.
        Trees().GetTreePrototypes().clear();
        Trees().RefreshPrototypes();
        // Prefabs go with their components, which a refresh would otherwise still reach.
        for (Object* object : objects) DestroyObjectWithChecks(object);
        meshes.reset();
        TreeDatabaseTest::TearDown();
        // The shaders go while the device is still set, and the device is unset before this
        // fixture, which owns it, is destroyed.
        assets.reset();
        SetGfxDevice(nullptr);
    }
    Material* MaterialOf(Shader* shader) {
        Material* material = Material::CreateForShader(shader, 0);
        objects.push_back(material);
        return material;
    }
    GameObject* Prefab(const char* name, const std::vector<Material*>& materials) {
        GameObject* prefab = MakePrefab(name, materials);
        // Prefabs go to the front, so that teardown destroys them before the materials they use,
        // although the materials were made first.
        objects.insert(objects.begin(), prefab);
        return prefab;
    }
    // Replaces the whole prototype list, so the render data afterwards describes this prefab
    // alone.
    void Load(GameObject* prefab) {
        TreePrototype prototype;
        prototype.prefab = prefab;
        prototype.bendFactor = 0.75f;
        Trees().SetTreePrototypes({prototype});
    }

    RecordingGfxDevice device;
    std::unique_ptr<ShaderAssets> assets;
    std::unique_ptr<PrefabMeshes> meshes = std::make_unique<PrefabMeshes>();
    Shader* billboard = nullptr;
    Shader* bark = nullptr;
    Shader* plain = nullptr;
    std::vector<Object*> objects;
};

TEST_F(TreePrefabTest, ATreeMeshGivesItsSizeColoursCutoffAndBillboardShader) {
    // The mesh reaches 2 to the right and 3 forward of the pivot and is 4 high.
    GameObject* prefab = Prefab("Pine", {MaterialOf(bark)});
    meshes->Give(*prefab, {Vector3f(-1, 0, -0.5f), Vector3f(2, 4, 0), Vector3f(0, 1, 3)});
    ReportRecorder reports;
    Load(prefab);
    EXPECT_TRUE(reports.messages().empty());
    const TreePrototypeRenderData& data = *Trees().GetRenderData()[0];
    // The farthest reach from the pivot is 3, forward, and 5.7 is 0.95 of twice that; the extent
    // along x, from -1 to 2, does not decide it.
    EXPECT_FLOAT_EQ(5.7f, data.treeWidth);
    EXPECT_FLOAT_EQ(4, data.treeHeight);
    EXPECT_FLOAT_EQ(4, data.treeVisibleHeight);
    EXPECT_FLOAT_EQ(5.7f / 4, data.treeAspectRatio);
    EXPECT_FLOAT_EQ(0.75f, data.bendFactor);
    // Equals 0.5 over the bark's cutoff of 0.25.
    EXPECT_FLOAT_EQ(2, data.inverseAlphaCutoff[0]);
    EXPECT_FLOAT_EQ(0.25f, data.originalMaterialColors[0].g);
    EXPECT_EQ(bark, data.materials[0]->GetShader());
    // The imposter material takes the shader that the bark names as its BillboardShader
    // dependency.
    EXPECT_EQ(billboard, data.imposterMaterials[0]->GetShader());
    EXPECT_EQ(13, data.materials[0]->GetHideFlags());
}

TEST_F(TreePrefabTest, MissingMaterialsAndShadersWithoutABillboardAreLogged) {
    GameObject* missing = Prefab("Elm", {MaterialOf(bark), nullptr});
    meshes->Give(*missing, {Vector3f(0, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 1)});
    GameObject* bare = Prefab("Ash", {MaterialOf(plain)});
    meshes->Give(*bare, {Vector3f(0, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 1)});
    ReportRecorder reports;
    Load(missing);
    Load(bare);
    EXPECT_EQ((std::vector<std::string>{
                  "The tree Elm couldn't be instanced because one of the materials is missing",
                  "The tree Ash must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not "
                  "work correctly."}),
              reports.messages());
    // Ash was loaded last and replaced Elm, so record 0 is its own.
    const TreePrototypeRenderData& data = *Trees().GetRenderData()[0];
    // Without a billboard dependency the imposter falls back to the tree's own shader, and without
    // a _Cutoff the inverse cutoff is 1.
    EXPECT_EQ(plain, data.imposterMaterials[0]->GetShader());
    EXPECT_EQ(1.0f, data.inverseAlphaCutoff[0]);
}

}  // namespace
