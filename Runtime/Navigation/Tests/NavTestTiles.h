#pragma once

#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <cstring>
#include <memory>
#include <utility>

#include <cstdint>
#include <vector>

// Tiles for the navigation tests, made with the tile data builder from flat grids of
// square polygons, and a packer that writes them into tile-set blobs.

struct TestOffMeshLink {
    float start[3];
    float end[3];
    float radius = 1.0f;
    bool bidirectional = false;
    uint32_t userId = 0;
    uint16_t linkType = 0;
    uint8_t area = 0;
};

// A link on the ground (height 0) from (sx, sz) to (ex, ez).
TestOffMeshLink TestLink(float sx, float sz, float ex, float ez, bool bidirectional);

struct TestTileSpec {
    int x = 0;
    int y = 0;
    int layer = 0;
    int quads = 2;  // square polygons along each side of the tile
    float height = 0.0f;
    // World x of the tile's -x border; by default the tile's own grid column.
    bool shifted = false;
    float shiftX = 0.0f;
    bool boundsTree = true;
    bool detail = false;  // a raised centre vertex per polygon, four detail triangles each
    float detailRaise = 0.0f;
    bool heightMesh = false;
    bool portals = true;     // border edges are portals toward the neighbouring tiles
    float slope = 0.0f;      // height gained per world unit along x
    std::vector<std::pair<int, int>> closedBorders;  // (polygon, edge) border edges made walls
    std::vector<std::pair<int, uint8_t>> areas;      // (polygon, area); others area 0
    std::vector<std::pair<int, uint32_t>> flags;     // (polygon, flags); others flags 1
    std::vector<TestOffMeshLink> links;
};

const int kTestTileCells = 20;
const float kTestCellSize = 0.5f;
const float kTestCellHeight = 0.25f;
const float kTestTileWidth = kTestTileCells * kTestCellSize;
const float kTestWalkableClimb = 0.5f;

std::vector<unsigned char> BuildTestTile(const TestTileSpec& spec);
// A copy from the navigation allocator, for AddTile with the mesh owning the data.
unsigned char* CopyToNavBlock(const std::vector<unsigned char>& tile);

struct TestTileSetEntry {
    TileRef ref;
    std::vector<unsigned char> data;
};

TiledNavMeshParams TestMeshParams(int maxTiles, int maxPolys = 64);
std::vector<unsigned char> PackTileSet(const TiledNavMeshParams& params, const std::vector<TestTileSetEntry>& entries);

// The stored reference of slot index with salt 1.
TileRef TestTileRef(const TiledNavMeshParams& params, uint32_t slot, uint32_t salt = 1);

// Byte offsets of a block's sections, from its header's counts.
struct TileLayout {
    size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes, offMeshCons, end;
};
TileLayout LayoutOf(const std::vector<unsigned char>& tile);
NavMeshTileHeader HeaderOf(const std::vector<unsigned char>& tile);

template <class T>
T ReadAt(const std::vector<unsigned char>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, &bytes[offset], sizeof(T));
    return value;
}
template <class T>
void WriteAt(std::vector<unsigned char>& bytes, size_t offset, const T& value) {
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

struct MeshDeleter {
    void operator()(TiledNavMesh* mesh) const { TiledNavMesh::Destroy(mesh); }
};
typedef std::unique_ptr<TiledNavMesh, MeshDeleter> MeshPtr;

// A mesh from a tile-set blob; null when it does not load.
MeshPtr LoadTileSet(const std::vector<unsigned char>& blob, NavStatus* status = nullptr);
// The links of one polygon in list order.
std::vector<NavMeshPolygonLink> LinksOf(const NavMeshTile* tile, int poly);
// The block with room for only maxLinkCount links, the other sections moved up.
std::vector<unsigned char> WithLinkCapacity(const std::vector<unsigned char>& tile, int maxLinkCount);
