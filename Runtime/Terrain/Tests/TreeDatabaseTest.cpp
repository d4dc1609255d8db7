#include "Runtime/Terrain/TreeDatabase.h"

#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TreeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        terrain = CreateObjectAtRuntime<TerrainData>();
        user = MakeTerrainUser("user");
        terrain->AddUser(user);
        TerrainMessages().clear();
    }
    void TearDown() override {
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
    EXPECT_EQ(1, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, 1));
    ASSERT_EQ(2u, Trees().GetInstances().size());
    EXPECT_EQ(0, Trees().GetInstances()[0].index);
    EXPECT_EQ(1, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, -1));
    EXPECT_EQ(0.9f, Trees().GetInstances()[0].position.x);
    TerrainMessages().clear();
    EXPECT_EQ(0, Trees().RemoveTrees(Vector2f(0.1f, 0.1f), 0.05f, -1));
    EXPECT_TRUE(TerrainMessages().empty());
}

TEST_F(TreeDatabaseTest, AddedTreesAreClampedIntoTheTerrainAndPlacedOnTheGround) {
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(33);
    heightmap.SetSize(Vector3f(32, 50, 32));
    std::vector<float> flat(33 * 33, 0.4f);
    heightmap.SetHeights(0, 0, 33, 33, flat.data(), false);
    Trees().GetTreePrototypes().resize(1);
    TerrainMessages().clear();
    Trees().AddTree(At(1.5f, -0.25f, 3));
    const TreeInstance& added = Trees().GetInstances().back();
    EXPECT_EQ(1.0f, added.position.x);
    EXPECT_EQ(0.0f, added.position.z);
    EXPECT_NEAR(0.4f, added.position.y, 1e-4f);
    EXPECT_EQ(0, added.index);
    EXPECT_EQ((std::vector<std::string>{"user 2"}), TerrainMessages());
}

TEST_F(TreeDatabaseTest, AddingATreeToAnEmptyTerrainReadsNoSamples) {
    Trees().AddTree(At(0.5f, 0.5f, 0));
    EXPECT_EQ(0.0f, Trees().GetInstances().back().position.y);
    EXPECT_EQ(-1, Trees().GetInstances().back().index);
}

TEST_F(TreeDatabaseTest, ValidationMovesIndicesIntoThePrototypeRange) {
    struct Case {
        int prototypes, index, expected;
    } cases[] = {{3, -2, 0}, {3, 7, 2}, {3, 1, 1}, {0, 4, -1}, {0, -3, -1}};
    for (const Case& c : cases) {
        Trees().GetTreePrototypes().assign(static_cast<size_t>(c.prototypes), TreePrototype());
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
    EXPECT_EQ("only implemented in editor", reports.messages().back());
    DeleteObjectNow(prefab);
}

}  // namespace
