/*
 * Builds partitions of tree cells over a 1000 x 100 x 1000 space and checks how they split, take
 * single trees and are walked. The fixture owns two prototype records and a TreeSpace that refers
 * to them, so a test lists instances at normalized x and z and passes them to CreateTreeCellTree.
 * InjectIntoTreeCell then changes such a partition, and CollectTrees or CollectShadowCasterTrees
 * fills a TreeWalk with what a camera would draw. Billboard meshes stay on the cells between
 * walks, so a second walk starts from the state the first one left.
 */
#include "Runtime/Terrain/TreeCellPartition.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

// Planes far out on every side: everything is in view.
struct OpenView {
    Plane planes[6] = {Plane(1, 0, 0, 1e6f), Plane(-1, 0, 0, 1e6f), Plane(0, 1, 0, 1e6f),
                       Plane(0, -1, 0, 1e6f), Plane(0, 0, 1, 1e6f), Plane(0, 0, -1, 1e6f)};
};

class TreeCellPartitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        // Two prototypes: a 2 m wide, 10 m tall tree standing on its origin, and a small bush.
        for (float height : {10.0f, 2.0f}) {
            records.push_back(std::make_unique<TreePrototypeRenderData>());
            // AABB takes a centre and half sizes: for the height 10, a centre y of 5 and a half
            // height of 5 give y from 0 to 10.
            records.back()->bounds = AABB(Vector3f(0, height / 2, 0), Vector3f(1, height / 2, 1));
            records.back()->treeHeight = height;
            records.back()->treeVisibleHeight = height;
            records.back()->treeWidth = 2;
        }
        // The space refers to the fixture's own list, so the records must stay alive and in order
        // while a partition uses it: an instance's index selects one of them.
        space.renderData = &records;
        space.position = Vector3f(0, 0, 0);
        space.size = Vector3f(1000, 100, 1000);
    }
    // A tree whose colour carries its number, at normalized x and z.
    static TreeInstance Tree(int id, float x, float z, int prototype = 0) {
        TreeInstance tree;
        tree.position = Vector3f(x, 0, z);
        tree.index = prototype;
        // The low 24 bits of the number are spread over red, green and blue: 5000 gives red 136
        // and green 19, which IdOf joins again as 136 + 19 * 256.
        tree.color = ColorRGBAByte(static_cast<uint8_t>(id & 255), static_cast<uint8_t>((id >> 8) & 255),
                                   static_cast<uint8_t>((id >> 16) & 255), 255);
        return tree;
    }
    static int IdOf(const TreeInstance& tree) { return tree.color.r | tree.color.g << 8 | tree.color.b << 16; }
    // Each tree stands in the middle of its slot along x: of 500, the first is at 1 m and the last
    // at 999 m, so trees 2 m wide exactly fill the 1000 m.
    static std::vector<TreeInstance> Row(int count, float z = 0.5f) {
        std::vector<TreeInstance> trees;
        for (int i = 0; i < count; ++i) trees.push_back(Tree(i, (i + 0.5f) / count, z));
        return trees;
    }
    static std::vector<int> Leaves(TreeCell& root) {
        std::vector<int> sizes;
        VisitTreeCells(root, [&](TreeCell& cell) {
            if (cell.IsLeaf()) sizes.push_back(static_cast<int>(cell.instances.size()));
        });
        return sizes;
    }
    std::vector<std::unique_ptr<TreePrototypeRenderData>> records;
    TreeSpace space;
};

// The leaf limit is inclusive: 500 trees stay together and the 501st forces a split.
TEST_F(TreeCellPartitionTest, FiveHundredTreesMakeOneLeafAndOneMoreSplitsAcrossX) {
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(Row(500), space, kTreeCellLeafLimit);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(500u, root->instances.size());
    EXPECT_EQ(std::vector<int>{0}, root->prototypeIndices);
    // Bounds cover the world boxes: x from the first tree's left edge to the last one's right.
    EXPECT_NEAR(1.0f - 1.0f, root->bounds.GetMin().x, 1e-3f);
    EXPECT_NEAR(10.0f, root->bounds.GetMax().y, 1e-4f);

    root = CreateTreeCellTree(Row(501), space, kTreeCellLeafLimit);
    ASSERT_FALSE(root->IsLeaf());
    // The row stretches along x and has a single z, so only x can part it.
    EXPECT_EQ(Vector3f(1, 0, 0), root->planeNormal);
    EXPECT_TRUE(root->instances.empty());
    // Halves through the middle; the positive side holds the larger x.
    EXPECT_EQ(501u, root->first->instances.size() + root->second->instances.size());
    // An odd count has no even halves; 250 and 251 both pass.
    EXPECT_NEAR(250.5f, static_cast<float>(root->first->instances.size()), 0.5f);
    float lowestFirst = 1, highestSecond = 0;
    for (const TreeInstance& tree : root->first->instances) lowestFirst = std::min(lowestFirst, tree.position.x);
    for (const TreeInstance& tree : root->second->instances) highestSecond = std::max(highestSecond, tree.position.x);
    EXPECT_GT(lowestFirst, highestSecond);
}

// No plane can part trees that share one position, so the leaf has to stay whole at more than
// three times the limit instead of splitting on without end.
TEST_F(TreeCellPartitionTest, TreesOnOneSpotNeverSplit) {
    std::vector<TreeInstance> trees(1700, Tree(0, 0.25f, 0.75f, 1));
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees, space, kTreeCellLeafLimit);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(1700u, root->instances.size());
}

TEST_F(TreeCellPartitionTest, AnInjectedLeafTakesTreesUpToAThousand) {
    // Trees on one spot may exceed the split limit, which brings this leaf to one short of the
    // separate cap on injection.
    std::vector<TreeInstance> trees(999, Tree(0, 0.5f, 0.5f));
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees, space, kTreeCellLeafLimit);
    EXPECT_TRUE(InjectIntoTreeCell(*root, Tree(1, 0.5f, 0.5f, 1), space, kTreeCellLeafLimit));
    EXPECT_EQ(1000u, root->instances.size());
    EXPECT_EQ((std::vector<int>{0, 1}), root->prototypeIndices);
    // A refusal leaves the leaf as it was. The caller then has to build the partition anew, as the
    // random test below does.
    EXPECT_FALSE(InjectIntoTreeCell(*root, Tree(2, 0.5f, 0.5f), space, kTreeCellLeafLimit));
    EXPECT_EQ(1000u, root->instances.size());
}

TEST_F(TreeCellPartitionTest, InjectionGrowsTheBoundsOnItsWayAndDropsTheLeafsBillboardMesh) {
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(Row(600), space, kTreeCellLeafLimit);
    // Taken before the injection and read after it, so the tree must join this very leaf, which
    // holds 300 of the 600 trees.
    TreeCell& leaf = *root->first;
    TreeWalk walk;
    EnsureCellBillboardMesh(leaf, walk, space);
    ASSERT_NE(nullptr, leaf.billboardMesh);
    // Far out in z on the positive side of the split.
    EXPECT_TRUE(InjectIntoTreeCell(*root, Tree(900, 0.9f, 0.99f), space, kTreeCellLeafLimit));
    EXPECT_EQ(301u, leaf.instances.size());
    EXPECT_EQ(nullptr, leaf.billboardMesh);
    EXPECT_EQ(0, leaf.meshState);
    // The recorded index order belongs to the dropped mesh; if it stayed, a new mesh could pass
    // for sorted already.
    EXPECT_EQ(-1, leaf.indexOrderSector);
    // The tree stands at z 990 with a half width of 1, hence 991, and the split node above the
    // leaf must grow as well.
    EXPECT_NEAR(991.0f, root->bounds.GetMax().z, 1e-3f);
    EXPECT_NEAR(991.0f, leaf.bounds.GetMax().z, 1e-3f);
}

TEST_F(TreeCellPartitionTest, TreesOfNoPrototypeStayOutOfThePartition) {
    std::vector<TreeInstance> trees = Row(10);
    trees[2].index = -1;  // what validation leaves when there are no prototypes
    trees[5].index = 2;   // beyond the list, as a file may hold
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees, space, kTreeCellLeafLimit);
    EXPECT_EQ(8u, root->instances.size());
    for (const TreeInstance& tree : root->instances) EXPECT_TRUE(tree.index == 0);
    // A tree without a prototype is dropped but still reported as taken, so the caller does not
    // rebuild for it.
    EXPECT_TRUE(InjectIntoTreeCell(*root, Tree(20, 0.5f, 0.5f, -7), space, kTreeCellLeafLimit));
    EXPECT_EQ(8u, root->instances.size());
}

// Every valid tree in exactly one leaf, and one walk lists each at most once among the mesh
// trees, the loose billboards and the cells drawn whole.
TEST_F(TreeCellPartitionTest, EveryTreeSitsInOneLeafAndAWalkListsItAtMostOnce) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 1.0f);
    std::uniform_int_distribution<int> kind(-1, 2);
    std::vector<TreeInstance> trees;
    for (int i = 0; i < 5000; ++i) trees.push_back(Tree(i, at(random), at(random), kind(random)));
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees, space, kTreeCellLeafLimit);
    for (int i = 5000; i < 5600; ++i) {
        TreeInstance tree = Tree(i, at(random), at(random), kind(random));
        // Listed before the injection is tried, so that a rebuild after a refusal already contains
        // this tree.
        trees.push_back(tree);
        if (!InjectIntoTreeCell(*root, tree, space, kTreeCellLeafLimit)) root = CreateTreeCellTree(trees, space, 500);
    }
    std::map<int, int> seen;
    VisitTreeCells(*root, [&](TreeCell& cell) {
        if (!cell.IsLeaf()) {
            EXPECT_TRUE(cell.instances.empty());
        }
        for (const TreeInstance& tree : cell.instances) ++seen[IdOf(tree)];
    });
    int valid = 0;
    for (const TreeInstance& tree : trees) {
        const bool ok = space.IsValid(tree);
        valid += ok;
        // A valid tree must be counted exactly once and an invalid one not at all; asking count
        // first keeps the lookup from adding entries.
        EXPECT_EQ(ok ? 1 : 0, seen.count(IdOf(tree)) ? seen[IdOf(tree)] : 0) << IdOf(tree);
    }

    for (const Vector3f camera : {Vector3f(500, 2, 500), Vector3f(-50, 2, 120), Vector3f(900, 2, 30)}) {
        TreeWalk walk;
        // The limits are squared distances: mesh trees end at 80 m and billboards at 700 m.
        walk.sqrTreeDistance = 700.0f * 700.0f;
        walk.sqrBillboardStart = 60.0f * 60.0f;
        walk.sqrCrossFadeEnd = 80.0f * 80.0f;
        OpenView view;
        CollectTrees(*root, view.planes, walk, space, camera);
        std::map<int, int> listed;
        for (const TreeInstance& tree : walk.meshTrees) ++listed[IdOf(tree)];
        for (const TreeInstance& tree : walk.looseBillboards) ++listed[IdOf(tree)];
        for (TreeCell* cell : walk.billboardCells) {
            EXPECT_NE(nullptr, cell->billboardMesh);
            // Each tree is one quad of four vertices.
            EXPECT_EQ(4 * cell->instances.size(), cell->billboardMesh->GetVertexCount());
            for (const TreeInstance& tree : cell->instances) ++listed[IdOf(tree)];
        }
        EXPECT_FALSE(walk.meshTrees.empty());
        EXPECT_FALSE(walk.billboardCells.empty());
        for (const auto& entry : listed) EXPECT_EQ(1, entry.second) << entry.first;
        // Trees beyond 700 m may be in no list, so the number listed can fall short of the valid
        // ones.
        EXPECT_LE(listed.size(), static_cast<size_t>(valid));
        for (const TreeInstance& tree : walk.meshTrees) EXPECT_LT(tree.temporaryDistance, walk.sqrCrossFadeEnd);
        for (const TreeInstance& tree : walk.looseBillboards) {
            EXPECT_GE(tree.temporaryDistance, walk.sqrCrossFadeEnd);
            EXPECT_LT(tree.temporaryDistance, walk.sqrTreeDistance);
        }
    }
}

TEST_F(TreeCellPartitionTest, TheViewSectorOrdersACellsBillboardsAndSectorFourKeepsTheStoredOrder) {
    // Three trees along x whose stored order is not sorted.
    std::vector<TreeInstance> trees = {Tree(0, 0.2f, 0.5f), Tree(1, 0.1f, 0.5f), Tree(2, 0.3f, 0.5f)};
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(trees, space, kTreeCellLeafLimit);
    OpenView view;
    // Walks the partition with a fresh TreeWalk and reads back the order in which the root's
    // billboard mesh draws its trees. The root is a leaf here, so each call works on the same
    // cell.
    auto drawOrder = [&](const Vector3f& camera, float sqrCrossFadeEnd) {
        TreeWalk walk;
        walk.sqrTreeDistance = 1e8f;
        walk.sqrCrossFadeEnd = sqrCrossFadeEnd;
        CollectTrees(*root, view.planes, walk, space, camera);
        dynamic_array<uint32_t> indices;
        root->billboardMesh->GetSubMeshTriangles(0, indices);
        std::vector<uint32_t> order;
        // A tree has six indices and four vertices, so the first index of each six, divided by
        // four, is the tree's place in the stored list: index 4 means tree 1.
        for (size_t i = 0; i < indices.size(); i += 6) order.push_back(indices[i] / 4);
        return order;
    };
    // Inside the cell's x-z extent (a band that ends before the cell, to draw it whole).
    EXPECT_EQ(4, TreeViewSector(root->bounds, Vector3f(200, 0, 500)));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), drawOrder(Vector3f(200, 0, 500), -1.0f));
    // West of the cell (sector 3): ascending -x, the east tree first.
    EXPECT_EQ(3, TreeViewSector(root->bounds, Vector3f(-100, 0, 500)));
    // The keys -x are -300 for tree 2, -200 for tree 0 and -100 for tree 1, which draws the
    // farthest first.
    EXPECT_EQ((std::vector<uint32_t>{2, 0, 1}), drawOrder(Vector3f(-100, 0, 500), 1.0f));
    EXPECT_EQ(3, root->indexOrderSector);
    // North-east (z beyond max, x beyond max): sector 2, ascending x + z.
    EXPECT_EQ(2, TreeViewSector(root->bounds, Vector3f(900, 0, 900)));
    // The sums x + z are 600 for tree 1, 700 for tree 0 and 800 for tree 2, again far to near.
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), drawOrder(Vector3f(900, 0, 900), 1.0f));
    // The six indices of a tree.
    dynamic_array<uint32_t> indices;
    root->billboardMesh->GetSubMeshTriangles(0, indices);
    // Tree 1 is drawn first after the last walk, so its vertices 4 to 7 lead, as two triangles
    // sharing the edge 5-6.
    EXPECT_EQ((std::vector<uint32_t>{4, 5, 6, 6, 5, 7}), std::vector<uint32_t>(indices.begin(), indices.begin() + 6));
}

TEST_F(TreeCellPartitionTest, ACellBeyondTheTreeDistanceIsSkippedInsideTheFrustum) {
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(Row(20, 0.9f), space, kTreeCellLeafLimit);
    OpenView view;
    TreeWalk walk;
    walk.sqrTreeDistance = 100.0f * 100.0f;  // the row lies 900 m north
    walk.sqrCrossFadeEnd = 50.0f * 50.0f;
    CollectTrees(*root, view.planes, walk, space, Vector3f(500, 0, 0));
    EXPECT_TRUE(walk.meshTrees.empty());
    EXPECT_TRUE(walk.looseBillboards.empty());
    EXPECT_TRUE(walk.billboardCells.empty());
    // A skipped cell must not be given a mesh either.
    EXPECT_EQ(nullptr, root->billboardMesh);
    // Near enough, the same cell is walked.
    CollectTrees(*root, view.planes, walk, space, Vector3f(500, 0, 880));
    EXPECT_FALSE(walk.meshTrees.empty());
}

TEST_F(TreeCellPartitionTest, ShadowCastersAreTheTreesInTheCasterVolumeButOutOfView) {
    std::unique_ptr<TreeCell> root = CreateTreeCellTree(Row(10), space, kTreeCellLeafLimit);
    // The view covers x below 500; the caster volume everything.
    Plane view[6] = {Plane(-1, 0, 0, 500), Plane(1, 0, 0, 1e6f), Plane(0, 1, 0, 1e6f),
                     Plane(0, -1, 0, 1e6f), Plane(0, 0, 1, 1e6f), Plane(0, 0, -1, 1e6f)};
    std::vector<Plane> casters = {Plane(0, 1, 0, 1e6f)};
    TreeWalk walk;
    walk.sqrBillboardStart = 1e7f;
    walk.sqrTreeDistance = 1e7f;
    CollectShadowCasterTrees(*root, casters, view, walk, space, Vector3f(500, 0, 500));
    ASSERT_FALSE(walk.meshTrees.empty());
    // One metre is the half width, so the tree's left edge must lie beyond the view: the tree at
    // 450 m is out, the one at 550 m is in.
    for (const TreeInstance& tree : walk.meshTrees) EXPECT_GT(tree.position.x * 1000 - 1, 500.0f);
    // Beyond the shadow distance nothing casts.
    walk.meshTrees.clear();
    // For shadow casters this limit acts as the shadow distance, here 1 m against a row 1000 m
    // away.
    walk.sqrBillboardStart = 1.0f;
    CollectShadowCasterTrees(*root, casters, view, walk, space, Vector3f(500, 0, -500));
    EXPECT_TRUE(walk.meshTrees.empty());
}

// At four vertices a tree, 16250 trees make 65000 vertices, which 16-bit indices can still
// address.
TEST_F(TreeCellPartitionTest, ABillboardMeshTakesAtMost16250TreesAndLeavesOutTheFarthest) {
    std::vector<TreeInstance> trees;
    for (int i = 0; i < kMaxBillboardTrees + 40; ++i) trees.push_back(Tree(i, 0.5f, 0.5f));
    Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
    std::vector<Rectf> strips = {Rectf(0.1f, 0, 0.3f, 1), Rectf(0.6f, 0, 0.3f, 1)};
    BuildTreeBillboardMesh(*mesh, trees, space, strips, true);
    EXPECT_EQ(65000u, mesh->GetVertexCount());
    dynamic_array<uint32_t> indices;
    mesh->GetSubMeshTriangles(0, indices);
    ASSERT_EQ(6u * kMaxBillboardTrees, indices.size());
    EXPECT_EQ(64999u, *std::max_element(indices.begin(), indices.end()));
    // The first forty (the farthest, as the list is sorted) are the ones left out.
    dynamic_array<ColorRGBAFloat> colors;
    mesh->GetColors(colors);
    // The first vertex belongs to tree 40, whose number sits in red.
    EXPECT_NEAR(40.0f / 255.0f, colors[0].r, 1e-4f);
    // Layout of one tree: uv0 spans the strip and the size, uv1 the width and the height.
    StrideIterator<Vector2f> uv0 = mesh->GetUVIterator(0), uv1 = mesh->GetUVIterator(1);
    // The strip of prototype 0 starts at 0.1 and is 0.3 wide, so the last corner reaches 0.4.
    EXPECT_NEAR(0.1f, uv0[0].x, 1e-6f);
    EXPECT_NEAR(0.4f, uv0[3].x, 1e-6f);
    EXPECT_NEAR(-5.0f, uv0[0].y, 1e-6f);  // s = max(10, 2) = 10
    EXPECT_NEAR(-1.0f, uv1[0].x, 1e-6f);
    EXPECT_NEAR(0.0f, uv1[0].y, 1e-6f);
    EXPECT_NEAR(10.0f, uv1[3].y, 1e-6f);
    EXPECT_NEAR(5.0f, mesh->GetBounds().GetCenter().y, 1e-4f);
    DeleteObjectNow(mesh);
}

}  // namespace
