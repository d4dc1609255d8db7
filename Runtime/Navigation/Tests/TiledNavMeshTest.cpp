/*
 * Exercises the tiled navigation mesh from outside, using small tiles built in memory.
 * BuildTestTile makes the bytes of a tile. AddCopy puts one into a mesh, while PackTileSet and
 * LoadTileSet carry several through the serialized form. The tests then follow the returned
 * references back to tiles, polygons and links, and compare them with values worked out by hand
 * from the tile geometry. No mesh is shared between tests, so each test can remove tiles or damage
 * bytes freely. The last test checks no mesh and writes the same kinds of blobs to disk as fuzz
 * seeds.
 */
#include "Runtime/Navigation/TiledNavMesh.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Statuses are compared for exact equality, so a refusal for a bad argument must carry both bits,
// and a plain kNavFailure does not match this.
const NavStatus kInvalid = kNavFailure | kNavInvalidParam;

// The whole reference is compared, salt included, so a link to an earlier tile in the same slot
// does not match. The bmin and bmax range is ignored; BorderPortalsCarryTheRangeTheNeighbourCovers
// checks that part.
bool HasLink(const NavMeshTile* tile, int poly, PolygonRef ref, uint8_t edge, uint8_t side) {
    for (const NavMeshPolygonLink& link : LinksOf(tile, poly)) {
        if (link.ref == ref && link.edge == edge && link.side == side) return true;
    }
    return false;
}

int LinksInto(const TiledNavMesh& mesh, const NavMeshTile* tile, const NavMeshTile* target) {
    int count = 0;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        for (const NavMeshPolygonLink& link : LinksOf(tile, i)) {
            // Clearing the polygon bits turns a polygon reference into its tile reference: with 64
            // polygons the low 6 bits are masked off. A reference whose salt is out of date
            // resolves to null, so it is not counted for any live target.
            if (mesh.GetTileByRef(link.ref & ~((1u << mesh.GetPolyBits()) - 1)) == target) count++;
        }
    }
    return count;
}

MeshPtr EmptyMesh(int maxTiles, int maxPolys = 64) {
    MeshPtr mesh(TiledNavMesh::Create());
    // This has to be EXPECT rather than ASSERT, because the fatal macros return without a value
    // and only compile in functions returning void. The slot count equals the tile limit, so every
    // slot can be named by a reference.
    EXPECT_EQ(kNavSuccess, mesh->Init(TestMeshParams(maxTiles, maxPolys), maxTiles));
    return mesh;
}

// Adds a private copy, so the same vector can be added again or to another mesh. A nonzero stored
// reference asks for that slot and salt; 0 lets the mesh pick the slot.
NavStatus AddCopy(TiledNavMesh& mesh, const std::vector<unsigned char>& tile, TileRef* ref = nullptr,
                  TileRef stored = 0) {
    unsigned char* block = CopyToNavBlock(tile);
    const NavStatus status = mesh.AddTile(block, static_cast<int>(tile.size()), kNavTileFreeData, stored, ref);
    // With kNavTileFreeData the mesh owns the block only once the add succeeds. After a refusal it
    // still belongs to this function; freeing it after a success would free it twice.
    if (NavStatusFailed(status)) NavFree(block);
    return status;
}

// Radius, user id and link type keep the defaults of TestOffMeshLink. Coordinates are in world
// space, so an end past the tile's border is meant to land in a neighbour.
TestOffMeshLink Link(float sx, float sy, float sz, float ex, float ey, float ez, bool bidirectional) {
    TestOffMeshLink link;
    link.start[0] = sx;
    link.start[1] = sy;
    link.start[2] = sz;
    link.end[0] = ex;
    link.end[1] = ey;
    link.end[2] = ez;
    link.bidirectional = bidirectional;
    return link;
}

}  // namespace

TEST(TiledNavMesh, TileSetWithoutTilesFindsNothing) {
    const std::vector<unsigned char> blob = PackTileSet(TestMeshParams(4), {});
    NavStatus status = 0;
    MeshPtr mesh = LoadTileSet(blob, &status);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(kNavSuccess, status);
    // The slot count comes from the number of entries in the set, here 0, and not from the 4 tiles
    // the parameters allow. Lookups must therefore cope with having no slot at all.
    EXPECT_EQ(0, mesh->GetMaxTiles());
    EXPECT_EQ(0, mesh->GetLoadedTileCount());
    const NavMeshTile* tile = nullptr;
    const NavMeshPolygon* poly = nullptr;
    for (PolygonRef ref : {0u, 1u, 0x10000u, 0xFFFFFFFFu}) {
        EXPECT_TRUE(NavStatusFailed(mesh->GetTileAndPolyByRef(ref, &tile, &poly))) << ref;
        EXPECT_EQ(nullptr, mesh->GetTileByRef(ref)) << ref;
        EXPECT_FALSE(mesh->IsValidPolyRef(ref)) << ref;
    }
    const NavMeshTile* tiles[4];
    EXPECT_EQ(0, mesh->GetTilesAt(0, 0, tiles, 4));
    EXPECT_EQ(nullptr, mesh->GetTileAt(0, 0, 0));
    EXPECT_EQ(0u, mesh->GetTileRefAt(0, 0, 0));
}

// A reference has 32 bits. Tile and polygon counts each take the bits needed for the next power of
// two, and the salt gets the rest, up to 31. For example 300 polygons round up to 512 and take 9
// bits, leaving 23; one tile and one polygon take none, and 32 is capped to 31.
TEST(TiledNavMesh, ReferenceBitWidths) {
    struct Case {
        int maxTiles, maxPolys;
        uint32_t tileBits, polyBits, saltBits;
        NavStatus status;
    };
    // 4096 tiles and 8192 polygons use 12 + 13 bits, and the 7 left for the salt are too few, so
    // Init refuses them. The widths are still readable after that refusal, which is why they are
    // compared in that case too.
    const Case cases[] = {
        {1, 300, 0, 9, 23, kNavSuccess},
        {4096, 8192, 12, 13, 7, kInvalid},
        {256, 256, 8, 8, 16, kNavSuccess},
        {1, 1, 0, 0, 31, kNavSuccess},
    };
    for (const Case& c : cases) {
        MeshPtr mesh(TiledNavMesh::Create());
        // One slot is requested in each case, so a refusal can only come from the bit widths and
        // not from the slot count.
        EXPECT_EQ(c.status, mesh->Init(TestMeshParams(c.maxTiles, c.maxPolys), 1)) << c.maxTiles;
        EXPECT_EQ(c.tileBits, mesh->GetTileBits()) << c.maxTiles;
        EXPECT_EQ(c.polyBits, mesh->GetPolyBits()) << c.maxTiles;
        EXPECT_EQ(c.saltBits, mesh->GetSaltBits()) << c.maxTiles;
    }
}

TEST(TiledNavMesh, SlotsPastWhatTheTileBitsNameAreRefused) {
    MeshPtr mesh(TiledNavMesh::Create());
    // Two tiles need one bit, which names slots 0 and 1. A third slot could hold a tile that no
    // reference can reach, so Init refuses it.
    EXPECT_EQ(kInvalid, mesh->Init(TestMeshParams(2), 3));
}

TEST(TiledNavMesh, ThreeTilesGetThreeSlotsAndOneHashBucket) {
    const TiledNavMeshParams params = TestMeshParams(4);
    std::vector<TestTileSetEntry> entries;
    for (int i = 0; i < 3; ++i) {
        TestTileSpec spec;
        spec.x = i;
        entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
    }
    MeshPtr mesh = LoadTileSet(PackTileSet(params, entries));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(3, mesh->GetMaxTiles());
    // With a single bucket all three tiles share one chain, so GetTileAt has to compare the
    // coordinates of each tile it meets there.
    EXPECT_EQ(1, mesh->GetHashSize());
    EXPECT_EQ(3, mesh->GetLoadedTileCount());
    for (int i = 0; i < 3; ++i) {
        const NavMeshTile* tile = mesh->GetTileAt(i, 0, 0);
        ASSERT_NE(nullptr, tile);
        // The reference stored with each entry decides its slot, so tile i sits in slot i whatever
        // its position in the world.
        EXPECT_EQ(mesh->GetTile(i), tile);
        EXPECT_EQ(TestTileRef(params, static_cast<uint32_t>(i)), mesh->GetTileRef(tile));
        EXPECT_EQ(tile, mesh->GetTileByRef(mesh->GetTileRef(tile)));
    }
    // The middle tile links to both neighbours across its borders.
    EXPECT_GT(LinksInto(*mesh, mesh->GetTileAt(1, 0, 0), mesh->GetTileAt(0, 0, 0)), 0);
    EXPECT_GT(LinksInto(*mesh, mesh->GetTileAt(1, 0, 0), mesh->GetTileAt(2, 0, 0)), 0);
    // Tiles 0 and 2 have tile 1 between them and share no border.
    EXPECT_EQ(0, LinksInto(*mesh, mesh->GetTileAt(0, 0, 0), mesh->GetTileAt(2, 0, 0)));
    const NavMeshTile* neighbours[4];
    // Side 0 looks towards +x and finds tile 2. Side 2 looks towards +z, where this row has no
    // tile, so the count there is 0.
    ASSERT_EQ(1, mesh->GetNeighbourTilesAt(1, 0, 0, neighbours, 4));
    EXPECT_EQ(mesh->GetTileAt(2, 0, 0), neighbours[0]);
    EXPECT_EQ(0, mesh->GetNeighbourTilesAt(1, 0, 2, neighbours, 4));
}

// The default tile is a 2 by 2 grid of quads. Polygon 0 touches the tile border on edges 0 and 3,
// and with no neighbouring tile these give no link, so just edges 1 and 2 do.
TEST(TiledNavMesh, InternalLinksRunInEdgeOrder) {
    MeshPtr mesh = EmptyMesh(1);
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(TestTileSpec()), &ref));
    const NavMeshTile* tile = mesh->GetTileByRef(ref);
    ASSERT_NE(nullptr, tile);
    // Polygon 0 has polygon 2 across edge 1 (+z) and polygon 1 across edge 2 (+x).
    const std::vector<NavMeshPolygonLink> links = LinksOf(tile, 0);
    ASSERT_EQ(2u, links.size());
    // The polygon bits of a tile reference are zero, so OR-ing in an index gives the reference of
    // that polygon. The tests below build their expected references in the same way.
    EXPECT_EQ(ref | 2, links[0].ref);
    EXPECT_EQ(1, links[0].edge);
    EXPECT_EQ(ref | 1, links[1].ref);
    EXPECT_EQ(2, links[1].edge);
    // A link inside a tile crosses the whole edge, so it has no side and its range stays 0 to 0.
    // Only links across a border carry a side and a range.
    for (const NavMeshPolygonLink& link : links) {
        EXPECT_EQ(kNavNoSide, link.side);
        EXPECT_EQ(0, link.bmin);
        EXPECT_EQ(0, link.bmax);
    }
    // The builder's direction codes became side codes.
    EXPECT_EQ(0x8004, tile->polys[0].neis[0]);
    // The high bit marks an edge on the tile border and the low bits give the side: 0 is +x, 2 is
    // +z, 4 is -x and 6 is -z. Sides that face each other differ by 4.
    EXPECT_EQ(0x8006, tile->polys[0].neis[3]);
    EXPECT_EQ(0x8002, tile->polys[2].neis[1]);
    EXPECT_EQ(0x8000, tile->polys[1].neis[2]);
}

// A range gives the part of the polygon's own edge that the neighbour covers, in steps of 1/255.
// Edge 2 of the left polygon runs from high z to low z, so right polygon 0, on the low half,
// covers the second half of it: 0.5 * 255 = 127.5 is cut to 127, giving 127 to 255. Seen from the
// right, each small edge lies wholly against the left polygon, hence 0 to 255.
TEST(TiledNavMesh, BorderPortalsCarryTheRangeTheNeighbourCovers) {
    // One polygon on the -x tile faces two on the +x tile, wound the other way along the border.
    TestTileSpec left;
    left.quads = 1;
    TestTileSpec right;
    right.x = 1;
    right.quads = 2;
    // Adding a tile has to create links in both directions, from the new tile and from the tiles
    // already there. Running both orders checks that the result does not depend on which tile came
    // first.
    for (bool leftFirst : {true, false}) {
        MeshPtr mesh = EmptyMesh(2);
        TileRef leftRef = 0, rightRef = 0;
        if (leftFirst) {
            ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(left), &leftRef));
        }
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(right), &rightRef));
        if (!leftFirst) {
            ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(left), &leftRef));
        }
        const NavMeshTile* l = mesh->GetTileByRef(leftRef);
        const NavMeshTile* r = mesh->GetTileByRef(rightRef);

        struct Expected {
            const NavMeshTile* tile;
            int poly;
            PolygonRef ref;
            uint8_t edge, side, bmin, bmax;
        };
        const Expected expected[] = {
            {l, 0, rightRef | 0, 2, 0, 127, 255},
            {l, 0, rightRef | 2, 2, 0, 0, 127},
            {r, 0, leftRef | 0, 0, 4, 0, 255},
            {r, 2, leftRef | 0, 0, 4, 0, 255},
        };
        for (const Expected& e : expected) {
            bool found = false;
            for (const NavMeshPolygonLink& link : LinksOf(e.tile, e.poly)) {
                // A polygon can have links to other targets, so those are passed over. The found
                // flag is what makes a missing link fail, since the comparisons below would simply
                // not run.
                if (link.ref != e.ref) continue;
                found = true;
                EXPECT_EQ(e.edge, link.edge);
                EXPECT_EQ(e.side, link.side);
                EXPECT_EQ(e.bmin, link.bmin);
                EXPECT_EQ(e.bmax, link.bmax);
            }
            EXPECT_TRUE(found) << e.poly << " to " << e.ref << (leftFirst ? " left first" : " right first");
        }
        // The table shows that the expected links exist; these totals rule out extra or duplicated
        // ones.
        EXPECT_EQ(2, LinksInto(*mesh, l, r));
        EXPECT_EQ(2, LinksInto(*mesh, r, l));
    }
}

TEST(TiledNavMesh, OffMeshLinkInsideOneTile) {
    for (bool bidirectional : {false, true}) {
        TestTileSpec spec;
        // Quads are 5 units wide, so (2, 2) lies in polygon 0 and (7, 7) in polygon 3. Off-mesh
        // polygons follow the four ground polygons, which gives this connection index 4.
        spec.links.push_back(Link(2, 0, 2, 7, 0, 7, bidirectional));
        MeshPtr mesh = EmptyMesh(1);
        TileRef ref = 0;
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(spec), &ref));
        const NavMeshTile* tile = mesh->GetTileByRef(ref);
        ASSERT_EQ(4, tile->header->offMeshBase);
        ASSERT_EQ(1, tile->header->offMeshConCount);
        const PolygonRef offMesh = ref | 4;
        // The connection polygon links to its start through edge 0 and to its end through edge 1.
        // The ground polygons link back with kNavNoEdge, because a connection is entered from
        // inside the polygon and not across an edge.
        EXPECT_TRUE(HasLink(tile, 4, ref | 0, 0, kNavNoSide));
        EXPECT_TRUE(HasLink(tile, 4, ref | 3, 1, kNavNoSide));
        EXPECT_TRUE(HasLink(tile, 0, offMesh, kNavNoEdge, kNavNoSide));
        // The start polygon can enter the connection in both cases; the landing polygon gets a way
        // back only when it is bidirectional.
        EXPECT_EQ(bidirectional, HasLink(tile, 3, offMesh, kNavNoEdge, kNavNoSide));

        float start[3], end[3];
        // The end points are ordered by the polygon the path comes from. Arriving from polygon 0
        // keeps the stored order, while arriving from polygon 3 swaps it, so start is the near end
        // in both calls.
        ASSERT_EQ(kNavSuccess, mesh->GetOffMeshLinkEndPoints(ref | 0, offMesh, start, end));
        EXPECT_FLOAT_EQ(2.0f, start[0]);
        EXPECT_FLOAT_EQ(7.0f, end[0]);
        ASSERT_EQ(kNavSuccess, mesh->GetOffMeshLinkEndPoints(ref | 3, offMesh, start, end));
        EXPECT_FLOAT_EQ(7.0f, start[0]);
        EXPECT_FLOAT_EQ(2.0f, end[0]);
        // ref | 0 is a ground polygon and so has no connection end points.
        EXPECT_EQ(kNavFailure, mesh->GetOffMeshLinkEndPoints(0, ref | 0, start, end));
    }
}

TEST(TiledNavMesh, OffMeshLinkAcrossABorderAndItsRemoval) {
    for (bool bidirectional : {false, true}) {
        TestTileSpec left;
        left.quads = 1;
        // The left tile spans x from 0 to 10, so the end at 12 lies in the right tile, in its
        // polygon 0. With a single quad on the left, the connection is polygon 1.
        left.links.push_back(Link(8, 0, 3, 12, 0, 3, bidirectional));
        TestTileSpec right;
        right.x = 1;
        MeshPtr mesh = EmptyMesh(2);
        TileRef leftRef = 0, rightRef = 0;
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(left), &leftRef));
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(right), &rightRef));
        const NavMeshTile* l = mesh->GetTileByRef(leftRef);
        const NavMeshTile* r = mesh->GetTileByRef(rightRef);
        // Side 0 records that the end leaves across the +x border. It tells the mesh which
        // neighbour to search for the landing polygon.
        ASSERT_EQ(0, l->offMeshCons[0].side);
        const PolygonRef offMesh = leftRef | 1;
        EXPECT_TRUE(HasLink(l, 1, leftRef | 0, 0, kNavNoSide));
        EXPECT_TRUE(HasLink(l, 0, offMesh, kNavNoEdge, kNavNoSide));
        EXPECT_TRUE(HasLink(l, 1, rightRef | 0, 1, 0));
        // Seen from the right tile the connection lies across -x, so the link back carries the
        // opposite side, 4.
        EXPECT_EQ(bidirectional, HasLink(r, 0, offMesh, kNavNoEdge, 4));
        // The end vertex moved onto the landing polygon.
        EXPECT_FLOAT_EQ(12.0f, l->verts[l->polys[1].verts[1] * 3]);

        // The left tile has five links here: two border links and one into the connection from
        // polygon 0, plus the start and end links of polygon 1. Three of them lead into the right
        // tile, so two must remain after its removal.
        const int before = static_cast<int>(LinksOf(l, 0).size() + LinksOf(l, 1).size());
        // This must be counted before the removal, because afterwards the references into the
        // right tile no longer resolve and the count would be 0.
        const int intoRight = LinksInto(*mesh, l, r);
        ASSERT_EQ(kNavSuccess, mesh->RemoveTile(rightRef, nullptr, nullptr));
        EXPECT_EQ(before - intoRight, static_cast<int>(LinksOf(l, 0).size() + LinksOf(l, 1).size()));
        EXPECT_TRUE(HasLink(l, 1, leftRef | 0, 0, kNavNoSide));
        EXPECT_TRUE(HasLink(l, 0, offMesh, kNavNoEdge, kNavNoSide));
        EXPECT_FALSE(HasLink(l, 1, rightRef | 0, 1, 0));

        // Adding the tile again links it again from the freed link slots.
        TileRef again = 0;
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(right), &again));
        // The new tile has a new reference, so the target must be looked up from again and not
        // from rightRef.
        EXPECT_EQ(intoRight, LinksInto(*mesh, l, mesh->GetTileByRef(again)));
    }
}

TEST(TiledNavMesh, RemovingATileTrimsOnlyTheLinksIntoIt) {
    const TiledNavMeshParams params = TestMeshParams(4);
    std::vector<TestTileSetEntry> entries;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        // Slots fill the grid row by row: slot 1 is at (1, 0), slot 2 at (0, 1) and slot 3 at (1,
        // 1), diagonal to slot 0.
        spec.x = i % 2;
        spec.y = i / 2;
        entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
    }
    MeshPtr mesh = LoadTileSet(PackTileSet(params, entries));
    ASSERT_TRUE(mesh);
    const NavMeshTile* tiles[4];
    for (int i = 0; i < 4; ++i) tiles[i] = mesh->GetTile(i);
    int into[4][4];
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) into[a][b] = LinksInto(*mesh, tiles[a], tiles[b]);
    }
    // Diagonal neighbours have no portals between them.
    EXPECT_EQ(2, into[0][1]);
    EXPECT_EQ(2, into[0][2]);
    EXPECT_EQ(0, into[0][3]);

    // Both outputs start with values RemoveTile would not produce, so the checks below show that
    // it writes them. Null and 0 mean that no block is handed to the caller.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    int size = -1;
    ASSERT_EQ(kNavSuccess, mesh->RemoveTile(mesh->GetTileRef(tiles[3]), &data, &size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, size);
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) EXPECT_EQ(into[a][b], LinksInto(*mesh, tiles[a], tiles[b])) << a << b;
        for (int p = 0; p < tiles[a]->header->polyCount; ++p) {
            for (const NavMeshPolygonLink& link : LinksOf(tiles[a], p)) {
                // The slot number is decoded straight from the link. LinksInto cannot show this,
                // as it resolves references and a leftover link to the removed tile would resolve
                // to null.
                EXPECT_NE(3u, mesh->DecodePolyIdTile(link.ref));
            }
        }
    }
    EXPECT_EQ(nullptr, mesh->GetTileAt(1, 1, 0));
}

// The second tile belongs to the same cell but is moved by 10 units, so its -x border touches the
// +x border of the ground tile. Layers of one cell are linked through matching borders just like
// tiles of adjacent cells.
TEST(TiledNavMesh, LayersOfOneCell) {
    TestTileSpec ground;
    ground.quads = 1;
    TestTileSpec other;
    other.layer = 1;
    other.quads = 1;
    other.shifted = true;
    other.shiftX = 10.0f;
    MeshPtr mesh = EmptyMesh(4);
    TileRef groundRef = 0, otherRef = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(ground), &groundRef));
    // The cell and layer are already taken, so the tile is refused even though the mesh has free
    // slots.
    EXPECT_EQ(kNavFailure, AddCopy(*mesh, BuildTestTile(ground)));
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(other), &otherRef));
    const NavMeshTile* g = mesh->GetTileByRef(groundRef);
    const NavMeshTile* o = mesh->GetTileByRef(otherRef);
    EXPECT_EQ(o, mesh->GetTileAt(0, 0, 1));
    const NavMeshTile* cell[4];
    EXPECT_EQ(2, mesh->GetTilesAt(0, 0, cell, 4));
    // The result is the number written and not the number present: with room for one, two layers
    // still give 1.
    EXPECT_EQ(1, mesh->GetTilesAt(0, 0, cell, 1));
    EXPECT_TRUE(HasLink(g, 0, otherRef | 0, 2, 0));
    EXPECT_TRUE(HasLink(o, 0, groundRef | 0, 0, 4));
    ASSERT_EQ(kNavSuccess, mesh->RemoveTile(otherRef, nullptr, nullptr));
    EXPECT_EQ(0, LinksInto(*mesh, g, o));
}

TEST(TiledNavMesh, OffMeshLinkToAnotherLayerOfTheCell) {
    for (bool bidirectional : {false, true}) {
        TestTileSpec ground;
        ground.links.push_back(Link(2, 0, 2, 7, 5, 7, bidirectional));
        TestTileSpec upper;
        upper.layer = 1;
        // The upper layer lies at the height of the connection's end, so the landing polygon can
        // be found there, directly above polygon 3 of the ground layer.
        upper.height = 5.0f;
        MeshPtr mesh = EmptyMesh(2);
        TileRef groundRef = 0, upperRef = 0;
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(ground), &groundRef));
        const NavMeshTile* g = mesh->GetTileByRef(groundRef);
        const PolygonRef offMesh = groundRef | 4;
        // The end lies above the ground layer: only the start is linked.
        EXPECT_EQ(1u, LinksOf(g, 4).size());
        ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(upper), &upperRef));
        const NavMeshTile* u = mesh->GetTileByRef(upperRef);
        // Both tiles are in one cell, so there is no border direction to store and
        // kNavSameCellSide takes its place.
        EXPECT_TRUE(HasLink(g, 4, upperRef | 3, 1, kNavSameCellSide));
        EXPECT_EQ(bidirectional, HasLink(u, 3, offMesh, kNavNoEdge, kNavSameCellSide));
        ASSERT_EQ(kNavSuccess, mesh->RemoveTile(upperRef, nullptr, nullptr));
        // Only the link to the start is left. The connection itself stays in the ground tile and
        // can be linked again when an upper layer returns.
        EXPECT_EQ(1u, LinksOf(g, 4).size());
    }
}

// The salt is what tells a tile from an earlier one in the same slot. It has changed by the time
// the slot is filled again, so references kept from before the removal stay invalid even if the
// same bytes are loaded.
TEST(TiledNavMesh, SaltMovesOnWhenASlotIsReused) {
    MeshPtr mesh = EmptyMesh(2);
    const std::vector<unsigned char> tile = BuildTestTile(TestTileSpec());
    TileRef first = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, tile, &first));
    EXPECT_TRUE(mesh->IsValidPolyRef(first | 1));
    ASSERT_EQ(kNavSuccess, mesh->RemoveTile(first, nullptr, nullptr));
    const NavMeshTile* t = nullptr;
    const NavMeshPolygon* p = nullptr;
    // The old reference must already fail while the slot is empty, and not just once another tile
    // has moved in.
    EXPECT_EQ(kInvalid, mesh->GetTileAndPolyByRef(first | 1, &t, &p));
    EXPECT_EQ(nullptr, mesh->GetTileByRef(first));
    EXPECT_EQ(kInvalid, mesh->RemoveTile(first, nullptr, nullptr));

    TileRef second = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, tile, &second));
    // The mesh has a second free slot, yet the one just freed is used first. The slot bits are
    // therefore equal, and the salt alone separates the two references.
    EXPECT_EQ(mesh->DecodePolyIdTile(first), mesh->DecodePolyIdTile(second));
    EXPECT_EQ(mesh->DecodePolyIdSalt(first) + 1, mesh->DecodePolyIdSalt(second));
    EXPECT_EQ(kInvalid, mesh->GetTileAndPolyByRef(first | 1, &t, &p));
    EXPECT_EQ(kNavSuccess, mesh->GetTileAndPolyByRef(second | 1, &t, &p));
}

TEST(TiledNavMesh, CheckedLookups) {
    MeshPtr mesh = EmptyMesh(2);
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(TestTileSpec()), &ref));
    const NavMeshTile* t = nullptr;
    const NavMeshPolygon* p = nullptr;
    struct Case {
        PolygonRef ref;
        NavStatus status;
    };
    // With 64 polygons the index takes the low 6 bits, so 1u << 6 is the slot bit and names slot
    // 1, which is empty. A zero reference gives plain kNavFailure, whereas a reference that names
    // nothing valid also gets kNavInvalidParam.
    const Case cases[] = {
        {0, kNavFailure},
        {ref | 3, kNavSuccess},
        {ref | 4, kInvalid},                                   // past polyCount
        {mesh->EncodePolyId(1, 1, 0), kInvalid},               // an empty slot
        {mesh->EncodePolyId(2, 0, 0), kInvalid},               // another salt
        {mesh->EncodePolyId(1, 0, 0) | (1u << 6), kInvalid},  // slot 2 of 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, mesh->GetTileAndPolyByRef(c.ref, &t, &p)) << c.ref;
        EXPECT_EQ(c.status == kNavSuccess, mesh->IsValidPolyRef(c.ref)) << c.ref;
    }
    TestTileSpec other;
    other.x = 1;
    // The stored reference names slot 0, which is occupied. The tile is refused instead of moving
    // to the free slot 1, since it would then have another reference than the one asked for. Its
    // cell is free, so the refusal is not about a duplicate tile.
    EXPECT_EQ(kNavFailure | kNavOutOfMemory, AddCopy(*mesh, BuildTestTile(other), nullptr, ref));
    int x = 0, y = 0;
    // The position is divided by the tile width of 10 and rounded down. -0.05 must become -1,
    // where truncation would put it in tile 0, and 2.5 becomes 2.
    const float pos[3] = {-0.5f, 0.0f, 25.0f};
    mesh->CalcTileLoc(pos, &x, &y);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(2, y);
}

TEST(TiledNavMesh, PolygonFlagsAndArea) {
    MeshPtr mesh = EmptyMesh(1);
    TestTileSpec spec;
    spec.links.push_back(Link(2, 0, 2, 7, 0, 7, false));
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(spec), &ref));
    ASSERT_EQ(kNavSuccess, mesh->SetPolyFlags(ref | 2, 0xA5A5A5A5u));
    // Area and type share one byte, with the area in the low six bits and the type in the top two.
    // 0xFF is therefore stored as area 0x3F, and the polygon must still be an off-mesh connection
    // afterwards.
    ASSERT_EQ(kNavSuccess, mesh->SetPolyArea(ref | 4, 0xFF));
    uint32_t flags = 0;
    uint8_t area = 0;
    EXPECT_EQ(kNavSuccess, mesh->GetPolyFlags(ref | 2, &flags));
    EXPECT_EQ(0xA5A5A5A5u, flags);
    EXPECT_EQ(kNavSuccess, mesh->GetPolyArea(ref | 4, &area));
    EXPECT_EQ(0x3F, area);
    EXPECT_EQ(kNavPolyTypeOffMeshConnection, mesh->GetTileByRef(ref)->polys[4].GetType());
    // Four ground polygons and one connection use the indices 0 to 4, so 5 is the first one out of
    // range.
    EXPECT_EQ(kInvalid, mesh->SetPolyFlags(ref | 5, 1));
}

TEST(TiledNavMesh, OffMeshLinkOperations) {
    TestTileSpec spec;
    TestOffMeshLink link = Link(2, 0, 2, 7, 0, 7, false);
    link.userId = 77;
    link.linkType = 3;
    spec.links.push_back(link);
    MeshPtr mesh = EmptyMesh(1);
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(spec), &ref));
    const PolygonRef offMesh = ref | 4;

    uint16_t state = 0, type = 0;
    ASSERT_EQ(kNavSuccess, mesh->GetOffMeshLinkState(offMesh, &state));
    EXPECT_EQ(kLinkStateActive, state);
    ASSERT_EQ(kNavSuccess, mesh->GetOffMeshLinkType(offMesh, &type));
    EXPECT_EQ(3, type);
    EXPECT_EQ(kNavFailure, mesh->GetOffMeshLinkState(ref | 0, &state));
    EXPECT_EQ(nullptr, mesh->GetOffMeshLinkByRef(ref | 0));
    ASSERT_NE(nullptr, mesh->GetOffMeshLinkByRef(offMesh));
    EXPECT_FLOAT_EQ(1.0f, mesh->GetOffMeshLinkByRef(offMesh)->radius);

    uint32_t userId = 0;
    // The user id built into the tile can be searched for but is not returned here until
    // SetOffMeshLinkUserId has been called on the connection.
    EXPECT_EQ(kNavFailure | kNavValueNotSet, mesh->GetOffMeshLinkUserId(offMesh, &userId));
    // The nonzero start value shows that the search writes its result; a search that finds nothing
    // has to reset it to 0.
    PolygonRef found = 1;
    EXPECT_EQ(kNavSuccess, mesh->FindOffMeshLinkByUserId(77, &found));
    EXPECT_EQ(offMesh, found);
    EXPECT_EQ(kNavFailure, mesh->FindOffMeshLinkByUserId(78, &found));
    EXPECT_EQ(0u, found);
    ASSERT_EQ(kNavSuccess, mesh->SetOffMeshLinkUserId(offMesh, 78));
    EXPECT_EQ(kNavSuccess, mesh->GetOffMeshLinkUserId(offMesh, &userId));
    EXPECT_EQ(78u, userId);

    const uint32_t counter = mesh->GetChangeCounter();
    EXPECT_EQ(1u, counter);
    // A cost of 0 is refused and leaves the change counter alone. A positive cost sets the
    // override, and a negative one removes it and is stored as -1 whatever its size, so -3 reads
    // back as -1. Setting and removing each count as one change.
    EXPECT_EQ(kNavFailure, mesh->SetOffMeshLinkCostOverride(offMesh, 0.0f));
    EXPECT_EQ(counter, mesh->GetChangeCounter());
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkCostOverride(offMesh, 2.5f));
    mesh->GetOffMeshLinkState(offMesh, &state);
    EXPECT_TRUE(state & kLinkStateCostOverrideSet);
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkCostOverride(offMesh, -3.0f));
    mesh->GetOffMeshLinkState(offMesh, &state);
    EXPECT_FALSE(state & kLinkStateCostOverrideSet);
    EXPECT_FLOAT_EQ(-1.0f, mesh->GetOffMeshLinkByRef(offMesh)->costOverride);
    EXPECT_EQ(counter + 2, mesh->GetChangeCounter());

    // The connection is already active, and asking for the state it has is a failure that counts
    // as no change.
    EXPECT_EQ(kNavFailure, mesh->SetOffMeshLinkActivated(offMesh, true));
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkActivated(offMesh, false));
    mesh->GetOffMeshLinkState(offMesh, &state);
    EXPECT_FALSE(state & kLinkStateActive);
    EXPECT_EQ(counter + 3, mesh->GetChangeCounter());
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkOccupied(offMesh, true));
    // Unlike activation, repeating the same occupied state succeeds. Occupation does not move the
    // change counter.
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkOccupied(offMesh, true));
    mesh->GetOffMeshLinkState(offMesh, &state);
    EXPECT_TRUE(state & kLinkStateOccupied);
    EXPECT_EQ(counter + 3, mesh->GetChangeCounter());

    // One more change would wrap the counter to 0. That value is skipped, so the next one is 1.
    mesh->SetChangeCounter(0xFFFFFFFFu);
    EXPECT_EQ(kNavSuccess, mesh->SetOffMeshLinkActivated(offMesh, true));
    EXPECT_EQ(1u, mesh->GetChangeCounter());
}

// Four quads share four edges, and each edge needs a link in both directions, 8 in all. With room
// for 3 the tile still loads, the remaining links are dropped and the free list ends up empty.
TEST(TiledNavMesh, TooFewLinkSlotsStillLoads) {
    TestTileSpec spec;
    const std::vector<unsigned char> full = BuildTestTile(spec);
    MeshPtr mesh = EmptyMesh(1);
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, WithLinkCapacity(full, 3), &ref));
    const NavMeshTile* tile = mesh->GetTileByRef(ref);
    int links = 0;
    for (int i = 0; i < 4; ++i) links += static_cast<int>(LinksOf(tile, i).size());
    EXPECT_EQ(3, links);
    EXPECT_EQ(kNavNullLink, tile->linksFreeList);

    MeshPtr none = EmptyMesh(1);
    ASSERT_EQ(kNavSuccess, AddCopy(*none, WithLinkCapacity(full, 0), &ref));
    EXPECT_EQ(kNavNullLink, none->GetTileByRef(ref)->polys[0].firstLink);
}

TEST(TiledNavMesh, EmptyEntriesAreSkipped) {
    const TiledNavMeshParams params = TestMeshParams(2);
    // The first entry has reference 0 and no data. It still takes up slot 0, so the count below is
    // 2 while only slot 1 has a header.
    const std::vector<unsigned char> blob =
        PackTileSet(params, {{0, {}}, {TestTileRef(params, 1), BuildTestTile(TestTileSpec())}});
    MeshPtr mesh = LoadTileSet(blob);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(2, mesh->GetLoadedTileCount());
    EXPECT_EQ(nullptr, mesh->GetTile(0)->header);
    EXPECT_EQ(mesh->GetTile(1), mesh->GetTileAt(0, 0, 0));
}

TEST(TiledNavMesh, SingleTile) {
    TestTileSpec spec;
    spec.x = 3;
    spec.y = 2;
    const std::vector<unsigned char> tile = BuildTestTile(spec);
    MeshPtr mesh(TiledNavMesh::Create());
    unsigned char* block = CopyToNavBlock(tile);
    // The mesh parameters are derived from the tile itself: the origin is its lower corner, 3 * 10
    // = 30 on x, and maxPolys is its polygon count. The tile is still found under its own
    // coordinates (3, 2) and not under (0, 0).
    ASSERT_EQ(kNavSuccess, mesh->InitSingleTile(block, static_cast<int>(tile.size()), kNavTileFreeData));
    EXPECT_EQ(1, mesh->GetLoadedTileCount());
    EXPECT_EQ(1, mesh->GetMaxTiles());
    EXPECT_FLOAT_EQ(30.0f, mesh->GetParams().origin[0]);
    EXPECT_FLOAT_EQ(10.0f, mesh->GetParams().tileWidth);
    EXPECT_EQ(4, mesh->GetParams().maxPolys);
    EXPECT_NE(nullptr, mesh->GetTileAt(3, 2, 0));
}

TEST(TiledNavMesh, TileStateStoreAndRestore) {
    MeshPtr mesh = EmptyMesh(2);
    TileRef ref = 0;
    ASSERT_EQ(kNavSuccess, AddCopy(*mesh, BuildTestTile(TestTileSpec()), &ref));
    NavMeshTile* tile = const_cast<NavMeshTile*>(mesh->GetTileByRef(ref));
    const int size = mesh->GetTileStateSize(tile);
    // The state begins with three 4-byte fields, magic, version and tile reference, followed by 8
    // bytes for each of the four polygons: 44 bytes.
    EXPECT_EQ(12 + 8 * 4, size);
    EXPECT_EQ(0, mesh->GetTileStateSize(nullptr));
    mesh->SetPolyFlags(ref | 1, 0x1234);
    mesh->SetPolyArea(ref | 1, 9);
    std::vector<unsigned char> state(size);
    EXPECT_EQ(kNavFailure | kNavBufferTooSmall, mesh->StoreTileState(tile, state.data(), size - 1));
    ASSERT_EQ(kNavSuccess, mesh->StoreTileState(tile, state.data(), size));
    EXPECT_EQ(kNavMeshStateMagic, ReadAt<uint32_t>(state, 0));
    EXPECT_EQ(ref, ReadAt<uint32_t>(state, 8));

    // The live values are overwritten first, so the restored ones can only have come from the
    // buffer.
    mesh->SetPolyFlags(ref | 1, 0);
    mesh->SetPolyArea(ref | 1, 2);
    ASSERT_EQ(kNavSuccess, mesh->RestoreTileState(tile, state.data(), size));
    uint32_t flags = 0;
    uint8_t area = 0;
    mesh->GetPolyFlags(ref | 1, &flags);
    mesh->GetPolyArea(ref | 1, &area);
    EXPECT_EQ(0x1234u, flags);
    EXPECT_EQ(9, area);
    // The type shares a byte with the area, so restoring the area must leave the type bits as they
    // were.
    EXPECT_EQ(kNavPolyTypeGround, tile->polys[1].GetType());

    // The size is passed apart from the buffer, so the short case can claim 43 bytes while the
    // vector keeps all 44. The reference case shows that a state goes back only to the tile
    // reference it was taken from.
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
        int size;
        NavStatus status;
    };
    const Case cases[] = {
        {"short", [](std::vector<unsigned char>&) {}, size - 1, kInvalid},
        {"magic", [](std::vector<unsigned char>& s) { s[0] ^= 1; }, size, kNavFailure | kNavWrongMagic},
        {"version", [](std::vector<unsigned char>& s) { s[4] = 2; }, size, kNavFailure | kNavWrongVersion},
        {"reference", [](std::vector<unsigned char>& s) { s[8] ^= 1; }, size, kInvalid},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> copy = state;
        c.change(copy);
        EXPECT_EQ(c.status, mesh->RestoreTileState(tile, copy.data(), c.size)) << c.name;
    }
}

TEST(TiledNavMesh, CorruptTilesAreRefused) {
    TestTileSpec spec;
    spec.detail = true;
    spec.links.push_back(Link(2, 0, 2, 7, 0, 7, true));
    const std::vector<unsigned char> good = BuildTestTile(spec);
    const TileLayout l = LayoutOf(good);
    const NavMeshTileHeader h = HeaderOf(good);
    // The cases below use polygon 4 as the connection and write into the first two tree nodes. If
    // the builder changed its layout, they would damage other bytes, so these checks stop the test
    // first.
    ASSERT_EQ(4, h.offMeshBase);
    ASSERT_GT(h.bvNodeCount, 0);

    // Offsets within a polygon: the vertex indices start at 4 and the neighbours at 16, both as
    // 16-bit values, the vertex count is at 32 and the combined area and type byte at 33.
    const size_t poly0 = l.polys;
    const size_t offMeshPoly = l.polys + 4 * sizeof(NavMeshPolygon);
    typedef std::function<void(std::vector<unsigned char>&)> Change;
    // Returns a change that copies the header out of the bytes, edits it and writes it back. The
    // helpers capture by value because the returned function runs later, in the loop, when their
    // arguments are gone.
    auto header = [](std::function<void(NavMeshTileHeader&)> edit) -> Change {
        return [edit](std::vector<unsigned char>& t) {
            NavMeshTileHeader copy = HeaderOf(t);
            edit(copy);
            WriteAt(t, 0, copy);
        };
    };
    auto byteAt = [](size_t offset, uint8_t value) -> Change {
        return [offset, value](std::vector<unsigned char>& t) { t[offset] = value; };
    };
    auto wordAt = [](size_t offset, uint16_t value) -> Change {
        return [offset, value](std::vector<unsigned char>& t) { WriteAt(t, offset, value); };
    };
    auto intAt = [](size_t offset, int32_t value) -> Change {
        return [offset, value](std::vector<unsigned char>& t) { WriteAt(t, offset, value); };
    };
    // A null change leaves the bytes alone, trim is the number of bytes cut from the end, and
    // maxPolys sets the polygon limit of the mesh.
    struct Case {
        const char* name;
        Change change;
        int trim;
        int maxPolys;
        NavStatus status;
    };
    // Many values sit just past a limit. The tile has 5 polygons, so a mesh limited to 4 has no
    // reference for the last one, and an off-mesh base of 6 is out of range. Three detail records
    // leave one of the four ground polygons without any, and vertCount is the first invalid vertex
    // index. A negative node value is an escape offset that gets negated, and INT32_MIN has no
    // positive counterpart in 32 bits, so it needs a check of its own.
    const Case cases[] = {
        {"magic", byteAt(0, 0), 0, 64, kNavFailure | kNavWrongMagic},
        {"version", header([](NavMeshTileHeader& x) { x.version = 12; }), 0, 64, kNavFailure | kNavWrongVersion},
        {"shorter than a header", nullptr, static_cast<int>(good.size()) - 100, 64, kInvalid},
        {"truncated", nullptr, 4, 64, kInvalid},
        {"negative count", header([](NavMeshTileHeader& x) { x.detailVertCount = -1; }), 0, 64, kInvalid},
        {"count past the block", header([](NavMeshTileHeader& x) { x.vertCount = 0x7FFFFFFF; }), 0, 64, kInvalid},
        {"more polygons than bits", nullptr, 0, 4, kInvalid},
        {"off-mesh base past polygons", header([](NavMeshTileHeader& x) { x.offMeshBase = 6; }), 0, 64, kInvalid},
        {"no detail mesh", header([](NavMeshTileHeader& x) { x.detailMeshCount = 3; }), 0, 64, kInvalid},
        {"seven vertices", byteAt(poly0 + 32, 7), 0, 64, kInvalid},
        {"two vertices on the ground", byteAt(poly0 + 32, 2), 0, 64, kInvalid},
        {"three on an off-mesh polygon", byteAt(offMeshPoly + 32, 3), 0, 64, kInvalid},
        {"vertex index", wordAt(poly0 + 4 + 2, static_cast<uint16_t>(h.vertCount)), 0, 64, kInvalid},
        {"off-mesh vertex index", wordAt(offMeshPoly + 4 + 2, 0xFFFF), 0, 64, kInvalid},
        {"neighbour", wordAt(poly0 + 16 + 2, 6), 0, 64, kInvalid},
        {"ground typed off-mesh", byteAt(poly0 + 33, 0x40), 0, 64, kInvalid},
        {"off-mesh typed ground", byteAt(offMeshPoly + 33, 0x00), 0, 64, kInvalid},
        {"type 3", byteAt(offMeshPoly + 33, 0xC0), 0, 64, kInvalid},
        {"detail vertex range", intAt(l.detailMeshes, 1000), 0, 64, kInvalid},
        {"detail triangle range", intAt(l.detailMeshes + 12 * 3 + 4, h.detailTriCount - 1), 0, 64, kInvalid},
        {"detail triangle index", wordAt(l.detailTris + 4, 200), 0, 64, kInvalid},
        {"leaf names an off-mesh polygon", intAt(l.bvNodes + 16 * 1 + 12, 4), 0, 64, kInvalid},
        {"escape offset", intAt(l.bvNodes + 12, -1000), 0, 64, kInvalid},
        {"escape offset overflow", intAt(l.bvNodes + 12, INT32_MIN), 0, 64, kInvalid},
        {"connection names a ground polygon", wordAt(l.offMeshCons + 32, 1), 0, 64, kInvalid},
        {"connection names no polygon", wordAt(l.offMeshCons + 32, 9), 0, 64, kInvalid},
    };
    {
        // The undamaged tile must load, otherwise the refusals below would prove nothing about the
        // single change in each case.
        MeshPtr mesh = EmptyMesh(1);
        EXPECT_EQ(kNavSuccess, AddCopy(*mesh, good));
    }
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        if (c.change) c.change(bad);
        // The cut comes after the change, because the offsets were computed for the full tile.
        bad.resize(bad.size() - static_cast<size_t>(c.trim));
        MeshPtr mesh = EmptyMesh(1, c.maxPolys);
        EXPECT_EQ(c.status, AddCopy(*mesh, bad)) << c.name;
        // A refused tile must leave nothing behind in the position lookup.
        EXPECT_EQ(nullptr, mesh->GetTileAt(0, 0, 0)) << c.name;
    }
}

TEST(TiledNavMesh, CorruptTileSetsAreRefused) {
    const TiledNavMeshParams params = TestMeshParams(2);
    const std::vector<unsigned char> tile = BuildTestTile(TestTileSpec());
    TestTileSpec right;
    right.x = 1;
    const std::vector<unsigned char> good =
        PackTileSet(params, {{TestTileRef(params, 0), tile}, {TestTileRef(params, 1), BuildTestTile(right)}});
    ASSERT_TRUE(LoadTileSet(good));
    // The set header takes 40 bytes and each entry puts 8 bytes before its tile: the reference,
    // then the size at offset 4.
    const size_t secondEntry = 40 + 8 + tile.size();

    typedef std::function<void(std::vector<unsigned char>&)> Change;
    auto intAt = [](size_t offset, int32_t value) -> Change {
        return [offset, value](std::vector<unsigned char>& b) { WriteAt(b, offset, value); };
    };
    struct Case {
        const char* name;
        Change change;
        size_t trim;
        NavStatus status;
    };
    // The tile count is at offset 8 and the tile limit at 32. A limit of 1 leaves no tile bits, so
    // the second slot cannot be named. Cutting to 39 bytes ends inside the set header, and cutting
    // to secondEntry + 4 ends between reference and size. Giving the second entry the first one's
    // reference asks for an occupied slot, which is reported as out of memory and not as a bad
    // argument.
    const Case cases[] = {
        {"short header", nullptr, good.size() - 39, kInvalid},
        {"magic", intAt(0, 0x4D534555), 0, kNavFailure | kNavWrongMagic},
        {"version", intAt(4, 2), 0, kNavFailure | kNavWrongVersion},
        {"negative tile count", intAt(8, -1), 0, kInvalid},
        {"tile count past the entries", intAt(8, 0x10000000), 0, kInvalid},
        {"one entry too many", intAt(8, 3), 0, kInvalid},
        {"truncated tile", nullptr, 1, kInvalid},
        {"truncated entry", nullptr, good.size() - secondEntry - 4, kInvalid},
        {"negative size", intAt(secondEntry + 4, -8), 0, kInvalid},
        {"size past the end", intAt(secondEntry + 4, 0x7FFFFFFF), 0, kInvalid},
        {"short tile", intAt(secondEntry + 4, 50), 0, kInvalid},
        {"slot in use", intAt(secondEntry, static_cast<int32_t>(TestTileRef(params, 0))), 0,
         kNavFailure | kNavOutOfMemory},
        {"salt 0", intAt(secondEntry, static_cast<int32_t>(TestTileRef(params, 1, 0))), 0, kInvalid},
        {"slots past the tile bits", intAt(40 - 8, 1), 0, kInvalid},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        if (c.change) c.change(bad);
        bad.resize(bad.size() - c.trim);
        NavStatus status = 0;
        // One bad entry fails the whole set: the caller gets no mesh, even where the first tile
        // was valid, and the reason is in the status.
        EXPECT_FALSE(LoadTileSet(bad, &status)) << c.name;
        EXPECT_EQ(c.status, status) << c.name;
    }
}

// Writes the fixtures as seeds of the tile-set fuzz target:
// NAV_FUZZ_SEED_DIR=fuzz/corpus/nav_tile_set orvex_tests_navigation
//   --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST(TiledNavMesh, DISABLED_WriteFuzzSeeds) {
    // The directory must already exist, as fopen creates the file but not the path to it.
    const char* dir = std::getenv("NAV_FUZZ_SEED_DIR");
    ASSERT_NE(nullptr, dir);
    auto write = [dir](const char* name, const std::vector<unsigned char>& blob) {
        FILE* file = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
        // A fatal assertion returns from this lambda only. The test is marked as failed, but the
        // seeds after it are still written.
        ASSERT_NE(nullptr, file);
        std::fwrite(blob.data(), 1, blob.size(), file);
        std::fclose(file);
    };
    const TiledNavMeshParams params = TestMeshParams(4);
    TestTileSpec detailed;
    detailed.detail = true;
    detailed.detailRaise = 0.5f;
    detailed.heightMesh = true;
    detailed.links.push_back(Link(2, 0, 2, 7, 0, 7, true));
    const std::vector<unsigned char> one = PackTileSet(params, {{TestTileRef(params, 0), BuildTestTile(detailed)}});
    write("one_tile", one);

    std::vector<TestTileSetEntry> grid;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        spec.x = i % 2;
        spec.y = i / 2;
        // The quad count alternates so that borders join one polygon to two, and the last tile has
        // no bounds tree, which gives the fuzzer both forms.
        spec.quads = 1 + i % 2;
        spec.boundsTree = i != 3;
        grid.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(spec)});
    }
    write("grid_2x2", PackTileSet(params, grid));

    TestTileSpec left;
    left.quads = 1;
    left.links.push_back(Link(8, 0, 3, 12, 0, 3, true));
    TestTileSpec right;
    right.x = 1;
    write("offmesh_border",
          PackTileSet(params, {{TestTileRef(params, 0), BuildTestTile(left)}, {TestTileRef(params, 1), BuildTestTile(right)}}));

    TestTileSpec ground;
    ground.links.push_back(Link(2, 0, 2, 7, 5, 7, true));
    TestTileSpec upper;
    upper.layer = 1;
    upper.height = 5.0f;
    write("two_layers", PackTileSet(params, {{TestTileRef(params, 0), BuildTestTile(ground)},
                                             {TestTileRef(params, 1), BuildTestTile(upper)}}));
    write("empty_set", PackTileSet(params, {}));
    write("skipped_entry", PackTileSet(params, {{0, {}}, {TestTileRef(params, 1), BuildTestTile(TestTileSpec())}}));

    // The corrupt seeds start from a valid set and differ in one place, so most of the parsing
    // still runs before the damage is met.
    std::vector<unsigned char> truncated(one.begin(), one.end() - 5);
    write("corrupt_truncated", truncated);
    std::vector<unsigned char> count = one;
    // The set claims two tiles while only one entry follows.
    WriteAt<int32_t>(count, 8, 2);
    write("corrupt_tile_count", count);
    // The layout has to come from the same specification as the tile inside one, because the
    // detail mesh, height mesh and connection shift the offsets.
    const TileLayout l = LayoutOf(BuildTestTile(detailed));
    std::vector<unsigned char> index = one;
    // 48 skips the 40-byte set header and the 8-byte entry, and the final 4 reaches the first
    // vertex index of polygon 0.
    WriteAt<uint16_t>(index, 48 + l.polys + 4, 500);
    write("corrupt_vertex_index", index);
    std::vector<unsigned char> escape = one;
    // Offset 12 within a node holds its index, so this gives the first tree node an escape far
    // beyond the end of the tree.
    WriteAt<int32_t>(escape, 48 + l.bvNodes + 12, -100);
    write("corrupt_escape_offset", escape);
}
