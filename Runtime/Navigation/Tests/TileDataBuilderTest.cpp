/*
 * Checks the builder that turns polygon arrays in cell units into one block of tile data. Each
 * test builds a tile and then reads the block directly, taking counts from its header and section
 * offsets from LayoutOf. Two tests also give the block to a mesh, to see that it loads or that its
 * bounds tree answers queries. Expected values are worked out by hand from the small inputs.
 */
#include "Runtime/Navigation/TileDataBuilder.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One triangle of the given vertices, as the smallest mesh the builder takes.
struct TriangleMesh {
    std::vector<uint16_t> verts = {0, 0, 0, 0, 0, 4, 4, 0, 0};
    // The first nvp entries are vertex indices, padded with 0xFFFF; the next nvp describe the
    // edges between them. 0x800F marks a wall and 0x8001 the one portal, on edge 1.
    std::vector<uint16_t> polys = {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0x800F, 0x8001, 0x800F, 0, 0, 0};
    TileBuildParams params = {};

    // params points into this object's own vectors. A copy would still point at the original's,
    // and a vector that is resized needs its pointer set again.
    TriangleMesh() {
        params.verts = verts.data();
        params.vertCount = 3;
        params.polys = polys.data();
        params.polyCount = 1;
        params.nvp = 6;
        params.bmax[0] = params.bmax[1] = params.bmax[2] = 2.0f;
        params.cs = 0.5f;
        params.ch = 0.5f;
    }
};

std::vector<unsigned char> Build(const TileBuildParams& params) {
    unsigned char* data = nullptr;
    int size = 0;
    // A refused build comes back as an empty vector, which is what the tests check for.
    if (!BuildTileData(params, &data, &size)) return {};
    // The bytes are copied so that the builder's block can go back to the navigation allocator at
    // once.
    std::vector<unsigned char> tile(data, data + size);
    NavFree(data);
    return tile;
}

}  // namespace

TEST(TileDataBuilder, RefusedParameters) {
    struct Case {
        int nvp, vertCount;
        bool built;
    };
    const Case cases[] = {{7, 3, false}, {2, 3, false}, {6, 0, false}, {6, 65535, false}, {6, 65534, true}};
    for (const Case& c : cases) {
        TriangleMesh mesh;
        // The three extra values keep the array from being empty at vertCount 0, so that case is
        // refused for its count and not for a null pointer.
        mesh.verts.resize(size_t(c.vertCount) * 3 + 3);
        mesh.params.verts = mesh.verts.data();
        std::vector<uint16_t> polys(size_t(c.nvp > 0 ? c.nvp : 1) * 2, 0xFFFF);
        // For nvp 2 the loop stops after two entries, so that vertices do not run into the edge
        // half, which starts at nvp.
        for (int j = 0; j < 3 && j < c.nvp; ++j) {
            polys[j] = static_cast<uint16_t>(j);
            polys[c.nvp + j] = 0x800F;
        }
        mesh.params.polys = polys.data();
        mesh.params.nvp = c.nvp;
        mesh.params.vertCount = c.vertCount;
        EXPECT_EQ(c.built, !Build(mesh.params).empty()) << c.nvp << " " << c.vertCount;
    }
    TriangleMesh missing;
    missing.params.polys = nullptr;
    EXPECT_TRUE(Build(missing.params).empty());
    TriangleMesh badIndex;
    // With three vertices the highest valid index is 2.
    badIndex.polys[2] = 3;
    EXPECT_TRUE(Build(badIndex.params).empty());
    TriangleMesh badNeighbour;
    // Edge 0 now names polygon 1 as its neighbour, but polygon 0 is the only one.
    badNeighbour.polys[6] = 1;
    EXPECT_TRUE(Build(badNeighbour.params).empty());
}

TEST(TileDataBuilder, TriangleWithoutDetailIsOneFanTriangle) {
    TriangleMesh mesh;
    const std::vector<unsigned char> tile = Build(mesh.params);
    ASSERT_FALSE(tile.empty());
    const NavMeshTileHeader h = HeaderOf(tile);
    const TileLayout l = LayoutOf(tile);
    EXPECT_EQ(kNavMeshMagic, h.magic);
    EXPECT_EQ(13, h.version);
    EXPECT_EQ(l.end, tile.size());
    EXPECT_EQ(1, h.detailTriCount);
    EXPECT_EQ(0, h.detailVertCount);
    // Three edges plus two link slots for the one portal.
    EXPECT_EQ(5, h.maxLinkCount);
    // One over the cell size: 1 / 0.5.
    EXPECT_FLOAT_EQ(2.0f, h.bvQuantFactor);
    const NavMeshDetailTriangle tri = ReadAt<NavMeshDetailTriangle>(tile, l.detailTris);
    EXPECT_EQ(0, tri.verts[0]);
    EXPECT_EQ(1, tri.verts[1]);
    EXPECT_EQ(2, tri.verts[2]);
    // Two bits per edge, set to 1 for an edge on the polygon's outline. All three are: 1 + 4 + 16
    // = 21.
    EXPECT_EQ(21, tri.edgeFlags);
    const NavMeshPolygon poly = ReadAt<NavMeshPolygon>(tile, l.polys);
    EXPECT_EQ(3, poly.vertCount);
    EXPECT_EQ(0, poly.neis[0]);
    // Input direction 1 is stored as side 2 with the high bit kept, while the wall on edge 0
    // became 0.
    EXPECT_EQ(0x8002, poly.neis[1]);
    // Vertex 2 lies at cell 4 along x, and 4 * 0.5 = 2. A stored vertex takes 12 bytes.
    EXPECT_FLOAT_EQ(2.0f, ReadAt<float>(tile, l.verts + 12 * 2));
}

TEST(TileDataBuilder, QuadFanEdgeFlags) {
    TestTileSpec spec;
    spec.quads = 1;
    const std::vector<unsigned char> tile = BuildTestTile(spec);
    const TileLayout l = LayoutOf(tile);
    ASSERT_EQ(2, HeaderOf(tile).detailTriCount);
    // The fan is (0, 1, 2) and (0, 2, 3), and the diagonal they share is not on the outline. It is
    // the third edge of the first triangle, leaving 1 + 4 = 5, and the first edge of the second,
    // leaving 4 + 16 = 20.
    EXPECT_EQ(5, ReadAt<NavMeshDetailTriangle>(tile, l.detailTris).edgeFlags);
    EXPECT_EQ(20, ReadAt<NavMeshDetailTriangle>(tile, l.detailTris + 8).edgeFlags);
}

TEST(TileDataBuilder, BoundsTreeOfTenPolygons) {
    // A strip of ten quads along x.
    std::vector<uint16_t> verts;
    // Vertices come in pairs, 2i at z 0 and 2i + 1 at z 2, so neighbouring quads share a pair.
    for (int i = 0; i <= 10; ++i) verts.insert(verts.end(), {uint16_t(i * 2), 0, 0, uint16_t(i * 2), 0, 2});
    std::vector<uint16_t> polys;
    for (int i = 0; i < 10; ++i) {
        const uint16_t v = static_cast<uint16_t>(i * 2);
        polys.insert(polys.end(), {v, uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2), 0xFFFF, 0xFFFF});
        // In the order of the vertices above, the first edge faces the quad before, the third the
        // quad after, and the other two are walls. The ends of the strip have walls there as well.
        polys.insert(polys.end(), {uint16_t(i > 0 ? i - 1 : 0x800F), 0x800F, uint16_t(i < 9 ? i + 1 : 0x800F), 0x800F,
                                   0, 0});
    }
    TileBuildParams params = {};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyCount = 10;
    params.nvp = 6;
    params.bmax[0] = 10.0f;
    params.bmax[1] = 1.0f;
    params.bmax[2] = 1.0f;
    params.cs = 0.5f;
    params.ch = 0.5f;
    params.buildBvTree = true;
    const std::vector<unsigned char> tile = Build(params);
    ASSERT_FALSE(tile.empty());
    const NavMeshTileHeader h = HeaderOf(tile);
    // Room is reserved for two nodes per polygon, but a binary tree with ten leaves uses only 2 *
    // 10 - 1 = 19.
    ASSERT_EQ(20, h.bvNodeCount);
    const TileLayout l = LayoutOf(tile);
    const NavMeshBoundsNode root = ReadAt<NavMeshBoundsNode>(tile, l.bvNodes);
    // An inner node holds the negated number of nodes in its subtree, here the whole tree, so a
    // search that misses its box can skip that many. Leaves hold a polygon index of 0 or more.
    EXPECT_EQ(-19, root.i);
    EXPECT_EQ(0, root.bmin[0]);
    EXPECT_EQ(20, root.bmax[0]);
    int leaves = 0;
    // Stops before the reserved twentieth node, whose zero would count as an eleventh leaf.
    for (int n = 0; n < 19; ++n) {
        if (ReadAt<NavMeshBoundsNode>(tile, l.bvNodes + 16 * size_t(n)).i >= 0) leaves++;
    }
    EXPECT_EQ(10, leaves);
    const NavMeshBoundsNode unused = ReadAt<NavMeshBoundsNode>(tile, l.bvNodes + 16 * 19);
    EXPECT_EQ(0, unused.i);
    EXPECT_EQ(0, unused.bmax[0]);

    // The tree finds the polygons under a box, widened to even cells.
    MeshPtr mesh(TiledNavMesh::Create());
    // kNavTileFreeData makes the mesh release the block, so it has to come from the navigation
    // allocator and not from the vector.
    unsigned char* block = CopyToNavBlock(tile);
    ASSERT_EQ(kNavSuccess, mesh->InitSingleTile(block, static_cast<int>(tile.size()), kNavTileFreeData));
    const float qmin[3] = {2.2f, 0, 0.2f}, qmax[3] = {3.8f, 0, 0.8f};
    PolygonRef found[16];
    const int count = mesh->QueryPolygonsInTile(mesh->GetTile(0), qmin, qmax, found, 16);
    std::vector<uint32_t> indices;
    for (int i = 0; i < count; ++i) indices.push_back(mesh->DecodePolyIdPoly(found[i]));
    // Results come in the tree's order, which the test does not depend on.
    std::sort(indices.begin(), indices.end());
    // The box lies over quads 2 and 3 only. Its low side, at 4.4 cells, is widened to 4, where
    // quad 1 ends, and its high side, at 7.6, reaches quad 4, which begins at 8. Touching counts,
    // so the result is a set of candidates, not an exact overlap.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4}), indices);
}

// Zero polygons have to give 0 nodes, although 2n - 1 would be -1, and neither null pointer may be
// read.
TEST(TileDataBuilder, BoundsTreeOfNothing) { EXPECT_EQ(0, BuildBoundsTree(nullptr, 0, nullptr)); }

TEST(TileDataBuilder, ClassifiedSides) {
    const float bmin[3] = {0, 0, 0};
    const float bmax[3] = {10, 5, 10};
    struct Case {
        float x, z;
        uint8_t side;
    };
    // Sides are numbered around the tile from +x through +z, with odd numbers for corners and 0xFF
    // for inside. A point exactly on the +x or +z border counts as beyond it: x = 10 gives side 0.
    const Case cases[] = {{5, 5, 0xFF}, {10, 5, 0},  {10, 10, 1}, {5, 12, 2}, {-1, 10, 3},
                          {-1, 5, 4},   {-1, -1, 5}, {5, -1, 6},  {11, -1, 7}};
    for (const Case& c : cases) {
        // The height is far above bmax, which must make no difference.
        const float p[3] = {c.x, 100.0f, c.z};
        EXPECT_EQ(c.side, ClassifyOffMeshPoint(p, bmin, bmax)) << c.x << " " << c.z;
    }
}

TEST(TileDataBuilder, OffMeshConnectionsAreStoredWhereTheyStart) {
    TestTileSpec spec;
    TestOffMeshLink inside;
    inside.start[0] = 2;
    inside.start[1] = 0;
    inside.start[2] = 2;
    inside.end[0] = 4;
    inside.end[1] = 0;
    inside.end[2] = 12;
    inside.radius = 0.75f;
    inside.bidirectional = true;
    inside.userId = 9;
    inside.linkType = 2;
    inside.area = 0x47;
    TestOffMeshLink outside = inside;
    outside.start[0] = -3;
    // The outside link comes first, so the stored connection's index is not its place in this
    // list.
    spec.links = {outside, inside};
    const std::vector<unsigned char> tile = BuildTestTile(spec);
    const NavMeshTileHeader h = HeaderOf(tile);
    const TileLayout l = LayoutOf(tile);
    EXPECT_EQ(1, h.offMeshConCount);
    EXPECT_EQ(5, h.polyCount);
    EXPECT_EQ(9 + 2, h.vertCount);
    // 16 edges, 8 portal edges, and one end inside the tile (outside's end lies beyond +z).
    EXPECT_EQ(16 + 2 * 8 + 2 * 1, h.maxLinkCount);
    const NavMeshOffMeshLink con = ReadAt<NavMeshOffMeshLink>(tile, l.offMeshCons);
    // The end at z 12 lies beyond the tile's +z border at 10.
    EXPECT_EQ(2, con.side);
    // The tile's four ground polygons come first, then one two-vertex polygon per stored link. Its
    // vertices 9 and 10 follow the nine of the 3 x 3 ground grid.
    EXPECT_EQ(4, con.poly);
    EXPECT_EQ(kOffMeshLinkBidirectional, con.flags);
    EXPECT_EQ(9u, con.userId);
    EXPECT_EQ(0.0f, con.costOverride);
    EXPECT_FLOAT_EQ(0.75f, con.radius);
    const NavMeshPolygon poly = ReadAt<NavMeshPolygon>(tile, l.polys + 4 * sizeof(NavMeshPolygon));
    EXPECT_EQ(kNavPolyTypeOffMeshConnection, poly.GetType());
    // The area keeps only its low bits: 0x47 loses 0x40.
    EXPECT_EQ(0x07, poly.GetArea());
    EXPECT_EQ(2, poly.vertCount);
    EXPECT_EQ(9, poly.verts[0]);
    EXPECT_EQ(10, poly.verts[1]);
    EXPECT_EQ(kLinkStateActive, poly.LinkState());
    EXPECT_EQ(2, poly.LinkType());
    EXPECT_FLOAT_EQ(12.0f, ReadAt<float>(tile, l.verts + 12 * 10 + 8));
}

TEST(TileDataBuilder, DetailMeshesAreCopied) {
    TestTileSpec spec;
    spec.detail = true;
    spec.detailRaise = 0.5f;
    spec.heightMesh = true;
    const std::vector<unsigned char> tile = BuildTestTile(spec);
    const NavMeshTileHeader h = HeaderOf(tile);
    const TileLayout l = LayoutOf(tile);
    EXPECT_EQ(kNavTileFlagHeightMesh, h.flags);
    EXPECT_EQ(4, h.detailVertCount);
    EXPECT_EQ(16, h.detailTriCount);
    // With one stored vertex and four triangles per polygon, the third one's data starts at vertex
    // 2 and triangle 8.
    const NavMeshDetailMesh third = ReadAt<NavMeshDetailMesh>(tile, l.detailMeshes + 12 * 2);
    EXPECT_EQ(2u, third.vertBase);
    EXPECT_EQ(1, third.vertCount);
    EXPECT_EQ(8u, third.triBase);
    EXPECT_EQ(4, third.triCount);
    // Only the centre vertex is stored; the corners are the polygon's own.
    EXPECT_FLOAT_EQ(0.5f, ReadAt<float>(tile, l.detailVerts + 12 * 2 + 4));
    // The third polygon is the first of the second row, which spans z 5 to 10.
    EXPECT_FLOAT_EQ(7.5f, ReadAt<float>(tile, l.detailVerts + 12 * 2 + 8));
    // The bounds reach up to the raised centre: ceil(0.5 + 1) / 0.5.
    const NavMeshBoundsNode root = ReadAt<NavMeshBoundsNode>(tile, l.bvNodes);
    // Heights count from the tile's lower bound in steps of 0.5. The ground is 1 unit above that
    // bound, which gives 2.
    EXPECT_EQ(2, root.bmin[1]);
    EXPECT_EQ(4, root.bmax[1]);
    MeshPtr mesh(TiledNavMesh::Create());
    ASSERT_EQ(kNavSuccess, mesh->Init(TestMeshParams(1), 1));
    unsigned char* block = CopyToNavBlock(tile);
    EXPECT_EQ(kNavSuccess, mesh->AddTile(block, static_cast<int>(tile.size()), kNavTileFreeData, 0, nullptr));
}
