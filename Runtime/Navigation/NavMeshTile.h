#pragma once

#include <cstdint>

// The records of a navigation tile data block. A block is a header followed by eight
// sections in this order with no padding; it holds no pointers, so it is stored and loaded
// byte for byte.

typedef uint32_t PolygonRef;
typedef uint32_t TileRef;

enum : uint32_t {
    kNavMeshMagic = 0x444E4156u,  // "DNAV"
    kNavMeshVersion = 13,
    kNavMeshSetMagic = 0x4D534554u,  // "MSET"
    kNavMeshSetVersion = 1,
    kNavMeshStateMagic = 0x444E4D53u,  // "DNMS"
    kNavMeshStateVersion = 1,
};

enum : int { kNavMeshMaxVertsPerPoly = 6 };

enum : uint32_t { kNavNullLink = 0xFFFFFFFFu };

enum : uint16_t {
    kNavExternalLink = 0x8000,  // neighbour code of a portal edge; the low byte is the side
};

enum : uint8_t {
    kNavNoSide = 0xFF,         // inside the tile
    kNavSameCellSide = 0xFE,   // to another layer of the same grid cell
    kNavNoEdge = 0xFF,         // link from a landing polygon back into an off-mesh polygon
};

enum NavPolyType : uint8_t {
    kNavPolyTypeGround = 0,
    kNavPolyTypeOffMeshConnection = 1,
};

enum OffMeshLinkStateBits : uint16_t {
    kLinkStateActive = 1,
    kLinkStateOccupied = 2,
    kLinkStateUserIdSet = 4,
    kLinkStateCostOverrideSet = 8,
};

enum : uint32_t { kNavTileFlagHeightMesh = 1 };
enum : int { kNavTileFreeData = 1 };  // tile flags: the mesh owns the data

struct NavMeshTileHeader {
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

struct NavMeshPolygon {
    uint32_t firstLink;
    uint16_t verts[kNavMeshMaxVertsPerPoly];
    uint16_t neis[kNavMeshMaxVertsPerPoly];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t GetArea() const { return areaAndType & 0x3F; }
    uint8_t GetType() const { return areaAndType >> 6; }
    void SetArea(uint8_t area) { areaAndType = static_cast<uint8_t>((areaAndType & 0xC0) | (area & 0x3F)); }
    void SetType(uint8_t type) { areaAndType = static_cast<uint8_t>((areaAndType & 0x3F) | (type << 6)); }
    // An off-mesh polygon keeps its link state and link type in the last two vertex slots.
    uint16_t& LinkState() { return verts[4]; }
    uint16_t LinkState() const { return verts[4]; }
    uint16_t& LinkType() { return verts[5]; }
    uint16_t LinkType() const { return verts[5]; }
};

struct NavMeshPolygonLink {
    PolygonRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct NavMeshDetailMesh {
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct NavMeshDetailTriangle {
    uint16_t verts[3];
    uint16_t edgeFlags;
};

struct NavMeshBoundsNode {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;  // a leaf's polygon, or minus the nodes of an inner node's subtree
};

struct NavMeshOffMeshLink {
    float start[3];
    float end[3];
    float radius;
    float costOverride;
    uint16_t poly;
    uint8_t flags;  // bit 0: bidirectional
    uint8_t side;
    uint32_t userId;
};

enum : uint8_t { kOffMeshLinkBidirectional = 1 };

struct TiledNavMeshParams {
    float origin[3];
    float tileWidth;
    float tileDepth;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct TileSetHeader {
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    TiledNavMeshParams params;
};

struct TileSetEntry {
    TileRef tileRef;
    int32_t dataSize;
};

struct TileStateHeader {
    uint32_t magic;
    int32_t version;
    TileRef tileRef;
};

struct PolygonState {
    uint32_t flags;
    uint8_t area;
    uint8_t padding[3];
};

static_assert(sizeof(NavMeshTileHeader) == 104, "tile header");
static_assert(sizeof(NavMeshPolygon) == 36, "polygon record");
static_assert(sizeof(NavMeshPolygonLink) == 12, "link record");
static_assert(sizeof(NavMeshDetailMesh) == 12, "detail mesh record");
static_assert(sizeof(NavMeshDetailTriangle) == 8, "detail triangle record");
static_assert(sizeof(NavMeshBoundsNode) == 16, "bounds node record");
static_assert(sizeof(NavMeshOffMeshLink) == 40, "off-mesh link record");
static_assert(sizeof(TiledNavMeshParams) == 28, "mesh parameters");
static_assert(sizeof(TileSetHeader) == 40, "tile-set header");
static_assert(sizeof(TileSetEntry) == 8, "tile-set entry");
static_assert(sizeof(TileStateHeader) == 12, "tile state header");
static_assert(sizeof(PolygonState) == 8, "polygon state record");

// Bytes of a block with the header's counts; negative counts give -1.
int64_t NavMeshTileDataSize(const NavMeshTileHeader& header);

// One slot of the mesh: a loaded tile with its sections pointing into its data block.
struct NavMeshTile {
    uint32_t salt;
    uint32_t linksFreeList;
    NavMeshTileHeader* header;
    NavMeshPolygon* polys;
    float* verts;
    NavMeshPolygonLink* links;
    NavMeshDetailMesh* detailMeshes;
    float* detailVerts;
    NavMeshDetailTriangle* detailTris;
    NavMeshBoundsNode* bvTree;
    NavMeshOffMeshLink* offMeshCons;
    unsigned char* data;
    int32_t dataSize;
    int32_t flags;
    NavMeshTile* next;
};
