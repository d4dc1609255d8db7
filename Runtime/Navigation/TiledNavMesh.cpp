/*
 * Keeps navigation tiles in a fixed array of slots and links their polygons into one graph that
 * queries can walk. Init sizes the slots and splits a 32-bit reference into salt, slot and polygon
 * index. AddTile checks a tile's data block, uses it in place, hashes it by grid cell and joins it
 * to tiles in its own and the eight surrounding cells; RemoveTile undoes those joins and changes
 * the salt so that old references fail. The reference lookups, off-mesh link accessors and tile
 * state functions all rely on that decoding, so Init has to succeed before tiles are added.
 */
#include "Runtime/Navigation/TiledNavMesh.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cfloat>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Size of the stack buffers that hold the tiles of one cell during linking and unlinking.
// GetTilesAtUnchecked stops storing at this count, so a cell's layers beyond it would not be
// visited.
const int kMaxTilesPerCell = 32;
// Upper limit on the links one border edge gets towards one target tile; FindConnectingPolys drops
// further matches.
const int kMaxConnectingPolys = 4;
const int kMaxNearestCandidates = 128;

// Sides run 0 to 7 around a cell, so half a turn is 4 and the mask wraps it: side 1 gives 5, side
// 6 gives (6 + 4) & 7 = 2.
int OppositeSide(int side) { return (side + 4) & 7; }

// Neighbouring cells wrap instead of overflowing at the ends of the int range.
void NeighbourCell(int x, int y, int side, int& nx, int& ny) {
    // Indexed by side: 0 is +x, 2 is +y, 4 is -x, 6 is -y, and the odd sides are the diagonals
    // between them. An offset of -1 becomes the largest uint32_t, and adding that subtracts one
    // modulo 2^32.
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    nx = static_cast<int>(static_cast<uint32_t>(x) + static_cast<uint32_t>(kDx[side & 7]));
    ny = static_cast<int>(static_cast<uint32_t>(y) + static_cast<uint32_t>(kDy[side & 7]));
}

// The floor comes before the truncation so that negative values go down instead of towards zero:
// -0.5 gives -1, not 0. Without it the cells on both sides of the origin would merge into one.
int FloorToInt(float v) { return NavTruncate(std::floor(v), INT_MIN, INT_MAX); }

// The coordinate that is constant along a border edge of the side.
float BorderCoordinate(const float* v, int side) {
    // Sides 0 and 4 face along x, so x is fixed on their edges; sides 2 and 6 face along z.
    // Diagonal sides have no fixed axis and return 0, which makes the distance test in
    // FindConnectingPolys pass for them.
    if (side == 0 || side == 4) return v[0];
    if (side == 2 || side == 6) return v[2];
    return 0.0f;
}

// The edge as two (u, y) points ordered by u, where u runs along the border.
void CalcSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side) {
    // The border runs along z for sides 0 and 4, and along x for the rest. Ordering by u matters
    // because neighbouring polygons walk a shared border in opposite directions, while
    // OverlapSlabs expects the smaller u first.
    const int u = (side == 0 || side == 4) ? 2 : 0;
    if (va[u] < vb[u]) {
        bmin[0] = va[u];
        bmin[1] = va[1];
        bmax[0] = vb[u];
        bmax[1] = vb[1];
    } else {
        bmin[0] = vb[u];
        bmin[1] = vb[1];
        bmax[0] = va[u];
        bmax[1] = va[1];
    }
}

// Tells whether two border edges, given as (u, height) segments, share a stretch of the border at
// compatible heights. px trims the shared stretch at both ends and py is the height tolerance,
// which is applied doubled.
bool OverlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py) {
    const float minx = NavMax(amin[0] + px, bmin[0] + px);
    const float maxx = NavMin(amax[0] - px, bmax[0] - px);
    // Edges that merely touch do not connect: with a over 0..4, b over 4..8 and px 0.01, minx is
    // 4.01 and maxx 3.99. An edge with no length along u also leaves here, unless px is lost to
    // rounding, before the divisions below would divide by zero.
    if (minx > maxx) return false;
    // Both edges are written as height = slope * u + offset, so that their height gap can be
    // measured at the two ends of the shared stretch.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float dmin = (bk + bd * minx) - (ak + ad * minx);
    const float dmax = (bk + bd * maxx) - (ak + ad * maxx);
    // Gaps of opposite sign mean that the edges cross somewhere in the stretch, so they meet
    // whatever the gaps at the ends are.
    if (dmin * dmax < 0.0f) return true;
    // The gaps are compared squared, which spares taking absolute values. With py 0.4 the
    // threshold is 0.64, so a gap of up to 0.8 at either end is enough.
    const float threshold = (py * 2.0f) * (py * 2.0f);
    return dmin * dmin <= threshold || dmax * dmax <= threshold;
}

// Logs the reason and returns false, so a check can refuse and leave in a single return statement.
bool Refuse(const char* reason) {
    ErrorString(std::string("Navigation tile refused: ") + reason);
    return false;
}

// Typed pointers into one tile's data block. They own nothing and stay valid just as long as the
// block does.
struct TileSections {
    float* verts;
    NavMeshPolygon* polys;
    NavMeshPolygonLink* links;
    NavMeshDetailMesh* detailMeshes;
    float* detailVerts;
    NavMeshDetailTriangle* detailTris;
    NavMeshBoundsNode* bvTree;
    NavMeshOffMeshLink* offMeshCons;
};

// Walks the sections in their stored order, each starting where the previous one ends. The order
// and element sizes have to agree with NavMeshTileDataSize, which TileIsSound compares with the
// block size before calling this.
TileSections LocateSections(unsigned char* data, const NavMeshTileHeader& h) {
    TileSections s;
    unsigned char* p = data + sizeof(NavMeshTileHeader);
    s.verts = reinterpret_cast<float*>(p);
    // A vertex is three 4-byte floats. The size_t conversion keeps the product from being computed
    // in int, where a large count could overflow.
    p += 12 * size_t(h.vertCount);
    s.polys = reinterpret_cast<NavMeshPolygon*>(p);
    p += sizeof(NavMeshPolygon) * size_t(h.polyCount);
    s.links = reinterpret_cast<NavMeshPolygonLink*>(p);
    p += sizeof(NavMeshPolygonLink) * size_t(h.maxLinkCount);
    s.detailMeshes = reinterpret_cast<NavMeshDetailMesh*>(p);
    p += sizeof(NavMeshDetailMesh) * size_t(h.detailMeshCount);
    s.detailVerts = reinterpret_cast<float*>(p);
    p += 12 * size_t(h.detailVertCount);
    s.detailTris = reinterpret_cast<NavMeshDetailTriangle*>(p);
    p += sizeof(NavMeshDetailTriangle) * size_t(h.detailTriCount);
    // A null pointer stands for a tile without a bounds tree; QueryPolygonsInTile tests it to
    // choose between walking the tree and scanning the polygons.
    s.bvTree = h.bvNodeCount ? reinterpret_cast<NavMeshBoundsNode*>(p) : nullptr;
    p += sizeof(NavMeshBoundsNode) * size_t(h.bvNodeCount);
    s.offMeshCons = reinterpret_cast<NavMeshOffMeshLink*>(p);
    return s;
}

// Checks the indices a ground polygon carries: its vertices, internal neighbours and detail mesh.
// The caller must already have established that the sections fit the block and that
// detailMeshCount covers this index.
bool GroundPolygonIsSound(const NavMeshTileHeader& h, const TileSections& s, int index) {
    const NavMeshPolygon& poly = s.polys[index];
    if (poly.vertCount < 3 || poly.vertCount > kNavMeshMaxVertsPerPoly) {
        return Refuse("a ground polygon has fewer than 3 or more than 6 vertices");
    }
    for (int j = 0; j < poly.vertCount; ++j) {
        if (poly.verts[j] >= h.vertCount) return Refuse("a polygon names a vertex past the tile's vertices");
        const uint16_t nei = poly.neis[j];
        // A neighbour code is the polygon index plus one, with 0 for no neighbour. With 10
        // polygons, code 10 names polygon 9 and passes, while code 11 is refused. Codes with the
        // external bit hold a side instead, so the range test does not apply to them.
        if (nei != 0 && !(nei & kNavExternalLink) && nei - 1 >= h.polyCount) {
            return Refuse("a polygon's neighbour code names no polygon");
        }
    }
    const NavMeshDetailMesh& detail = s.detailMeshes[index];
    // The sums are made in 64 bits so that a huge base cannot wrap round to a small number and
    // pass. The triangle loop below depends on this check for its indexing.
    if (int64_t(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        int64_t(detail.triBase) + detail.triCount > h.detailTriCount) {
        return Refuse("a detail mesh runs past the detail vertices or triangles");
    }
    for (int t = 0; t < detail.triCount; ++t) {
        const NavMeshDetailTriangle& tri = s.detailTris[detail.triBase + t];
        for (int k = 0; k < 3; ++k) {
            const int v = tri.verts[k];
            // Detail triangle indices below the polygon's vertex count name the polygon's own
            // corners, and the rest count on from vertBase. With 4 corners and vertBase 10, index
            // 6 names detail vertex 10 + 6 - 4 = 12.
            if (v >= poly.vertCount && int64_t(detail.vertBase) + v - poly.vertCount >= h.detailVertCount) {
                return Refuse("a detail triangle names a vertex past the detail vertices");
            }
        }
    }
    return true;
}

bool OffMeshPolygonIsSound(const NavMeshTileHeader& h, const TileSections& s, int index) {
    const NavMeshPolygon& poly = s.polys[index];
    // Off-mesh polygons and connection records are paired by position: polygon offMeshBase + n
    // belongs to record n. GetOffMeshConnection and FindOffMeshLinkByUserId both use that pairing.
    if (index - h.offMeshBase >= h.offMeshConCount) return Refuse("an off-mesh polygon has no connection record");
    if (poly.vertCount != 2) return Refuse("an off-mesh polygon has other than 2 vertices");
    if (poly.verts[0] >= h.vertCount || poly.verts[1] >= h.vertCount) {
        return Refuse("a polygon names a vertex past the tile's vertices");
    }
    return true;
}

// Everything that linking and the queries index by is checked once, here, so that the
// tile can be used in place afterwards.
bool TileIsSound(unsigned char* data, int size, uint32_t polyBits) {
    const NavMeshTileHeader& h = *reinterpret_cast<const NavMeshTileHeader*>(data);
    const int64_t needed = NavMeshTileDataSize(h);
    // The order of these tests matters: counts and total size come first, because LocateSections
    // and the loops read memory through them.
    if (needed < 0) return Refuse("a section count is negative");
    if (needed > size) return Refuse("the sections run past the end of the block");
    // An index that needs more than polyBits bits would spill into the slot bits of a reference.
    // With 8 bits, 256 polygons fit and 257 are refused.
    if (uint64_t(h.polyCount) > (uint64_t(1) << polyBits)) return Refuse("more polygons than references can name");
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount) return Refuse("the first off-mesh polygon is out of range");
    if (h.detailMeshCount < h.offMeshBase) return Refuse("a ground polygon has no detail mesh");
    const TileSections s = LocateSections(data, h);
    for (int i = 0; i < h.polyCount; ++i) {
        const uint8_t type = s.polys[i].GetType();
        // Polygons are sorted by kind, ground ones before offMeshBase and off-mesh ones from it
        // onwards. Loops elsewhere stop at offMeshBase to visit ground polygons without testing
        // the type.
        if (i < h.offMeshBase) {
            if (type != kNavPolyTypeGround) return Refuse("a polygon's type does not fit its index");
            if (!GroundPolygonIsSound(h, s, i)) return false;
        } else {
            if (type != kNavPolyTypeOffMeshConnection) return Refuse("a polygon's type does not fit its index");
            if (!OffMeshPolygonIsSound(h, s, i)) return false;
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        // A node's i is a polygon index in a leaf, and in an inner node the negated number of
        // nodes to skip to get past its subtree. Widening to 64 bits keeps n - i from overflowing
        // when i is the smallest int.
        const int64_t i = s.bvTree[n].i;
        if (i >= 0 && i >= h.offMeshBase) return Refuse("a bounds-tree leaf names no ground polygon");
        // The skip may land exactly on the end of the section but not past it. With 7 nodes, node
        // 3 may hold -4 (3 + 4 = 7), while -5 is refused.
        if (i < 0 && n - i > h.bvNodeCount) return Refuse("a bounds-tree escape offset leaves the node section");
    }
    for (int c = 0; c < h.offMeshConCount; ++c) {
        const int poly = s.offMeshCons[c].poly;
        if (poly < h.offMeshBase || poly >= h.polyCount) {
            return Refuse("an off-mesh connection names no off-mesh polygon");
        }
    }
    return true;
}

}  // namespace

TiledNavMesh::TiledNavMesh()
    : m_Params(),
      m_Origin{0.0f, 0.0f, 0.0f},
      m_TileWidth(0.0f),
      m_TileDepth(0.0f),
      m_SlotCount(0),
      m_HashSize(0),
      m_HashMask(0),
      m_LoadedTileCount(0),
      m_PosLookup(nullptr),
      m_NextFree(nullptr),
      m_Tiles(nullptr),
      m_SaltBits(0),
      m_TileBits(0),
      m_PolyBits(0),
      m_ChangeCounter(1),
      m_HasTiles(false),
      m_CellMin{0, 0},
      m_CellMax{0, 0},
      m_PolyCountTotal(0) {}

// Frees just the data blocks whose tiles carry kNavTileFreeData; the others still belong to
// whoever added them. RemoveTile clears a slot's flags, so a block it has freed or handed back is
// not freed again here.
TiledNavMesh::~TiledNavMesh() {
    for (int i = 0; i < m_SlotCount; ++i) {
        if (m_Tiles[i].flags & kNavTileFreeData) NavFree(m_Tiles[i].data);
    }
    NavFree(m_PosLookup);
    NavFree(m_Tiles);
}

// Raw memory from the navigation allocator plus placement new, so the object has to be released
// through Destroy and not with delete. Returns null when the allocation fails.
TiledNavMesh* TiledNavMesh::Create() {
    void* memory = NavAllocate(sizeof(TiledNavMesh), kNavAllocPermanent);
    return memory ? new (memory) TiledNavMesh() : nullptr;
}

void TiledNavMesh::Destroy(TiledNavMesh* mesh) {
    if (!mesh) return;
    mesh->~TiledNavMesh();
    NavFree(mesh);
}

// Allocates the slots and the hash table and fixes how references are split. It runs once per
// mesh, as the assert demands. slotCount is the number of tiles that can be loaded at once, while
// params.maxTiles determines how many bits name a slot.
NavStatus TiledNavMesh::Init(const TiledNavMeshParams& params, int slotCount) {
    Assert(m_Tiles == nullptr);
    if (slotCount < 0) return kNavFailure | kNavInvalidParam;
    m_Params = params;
    VecCopy(m_Origin, params.origin);
    m_TileWidth = params.tileWidth;
    m_TileDepth = params.tileDepth;
    m_SlotCount = slotCount;
    // About one bucket for four slots, rounded up to a power of two so that HashBucket can mask
    // instead of divide: 50 slots give 12, then 16 buckets and mask 15. Fewer than 4 slots must
    // still end up with one bucket, whose mask 0 sends all cells to it.
    m_HashSize = static_cast<int>(NextPow2(static_cast<uint32_t>(slotCount / 4)));
    if (m_HashSize == 0) m_HashSize = 1;
    m_HashMask = m_HashSize - 1;

    m_Tiles = static_cast<NavMeshTile*>(NavAllocate(sizeof(NavMeshTile) * size_t(slotCount), kNavAllocPermanent));
    if (!m_Tiles) {
        m_SlotCount = 0;
        return kNavFailure | kNavOutOfMemory;
    }
    m_PosLookup = static_cast<NavMeshTile**>(NavAllocate(sizeof(NavMeshTile*) * size_t(m_HashSize), kNavAllocPermanent));
    if (!m_PosLookup) return kNavFailure | kNavOutOfMemory;
    std::memset(m_Tiles, 0, sizeof(NavMeshTile) * size_t(slotCount));
    std::memset(m_PosLookup, 0, sizeof(NavMeshTile*) * size_t(m_HashSize));
    m_NextFree = nullptr;
    // Running backwards while pushing at the head leaves slot 0 first on the free list, so tiles
    // added without a stored reference fill the slots in ascending order. Salts start at 1 because
    // reference 0 means no tile.
    for (int i = slotCount - 1; i >= 0; --i) {
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }

    // Both limits are rounded up to powers of two and the salt gets the remaining bits. With 100
    // tiles and 4096 polygons, 100 rounds to 128, giving 7 and 12 bits and leaving 32 - 19 = 13
    // for the salt.
    m_TileBits = Log2(NextPow2(static_cast<uint32_t>(params.maxTiles)));
    m_PolyBits = Log2(NextPow2(static_cast<uint32_t>(params.maxPolys)));
    const int saltBits = 32 - static_cast<int>(m_TileBits + m_PolyBits);
    // Capped at 31 because the salt mask is built as 1u << m_SaltBits, and shifting a 32-bit value
    // by 32 is undefined.
    m_SaltBits = static_cast<uint32_t>(NavMin(31, NavMax(saltBits, 0)));
    // Fewer than 10 salt bits are refused: a slot's salt would come round again after few
    // removals, and an old reference could then match a new tile.
    if (saltBits < 10) return kNavFailure | kNavInvalidParam;
    // Slots past what the tile bits can name would hand out references that alias others.
    if (uint64_t(slotCount) > (uint64_t(1) << m_TileBits)) return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// Builds the mesh from a blob holding a header followed by entries, each directly followed by its
// tile data. The blob is only read and may be released afterwards. A set with no tiles succeeds
// without calling Init, which leaves the mesh with no slots.
NavStatus TiledNavMesh::InitFromTileSet(const void* blob, size_t size) {
    if (!blob || size < sizeof(TileSetHeader)) {
        ErrorString("Navigation tile set refused: shorter than its header");
        return kNavFailure | kNavInvalidParam;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(blob);
    TileSetHeader header;
    std::memcpy(&header, bytes, sizeof(header));
    if (header.magic != kNavMeshSetMagic) return kNavFailure | kNavWrongMagic;
    if (header.version != static_cast<int32_t>(kNavMeshSetVersion)) return kNavFailure | kNavWrongVersion;
    if (header.tileCount == 0) {
        m_LoadedTileCount = 0;
        return kNavSuccess;
    }
    size_t offset = sizeof(TileSetHeader);
    // Bounds the tile count by the blob's size before Init allocates that many slots. Dividing the
    // remaining size avoids the overflow that multiplying the count could cause.
    if (header.tileCount < 0 || size_t(header.tileCount) > (size - offset) / sizeof(TileSetEntry)) {
        ErrorString("Navigation tile set refused: more entries than the blob holds");
        return kNavFailure | kNavInvalidParam;
    }
    NavStatus status = Init(header.params, header.tileCount);
    if (NavStatusFailed(status)) return status;

    for (int i = 0; i < header.tileCount; ++i) {
        // The earlier count check ignored the tile data lying between the entries, so the
        // remaining room is tested again here. offset never exceeds size, which keeps the unsigned
        // subtraction from wrapping.
        if (size - offset < sizeof(TileSetEntry)) {
            ErrorString("Navigation tile set refused: an entry runs past the end of the blob");
            return kNavFailure | kNavInvalidParam;
        }
        TileSetEntry entry;
        // Copied out because an entry follows tile data of any length and may not be aligned for
        // direct access.
        std::memcpy(&entry, bytes + offset, sizeof(entry));
        offset += sizeof(entry);
        if (entry.tileRef == 0 || entry.dataSize == 0) continue;
        if (entry.dataSize < 0 || size_t(entry.dataSize) > size - offset) {
            ErrorString("Navigation tile set refused: a tile runs past the end of the blob");
            return kNavFailure | kNavInvalidParam;
        }
        // Tiles are modified and used in place, so each gets its own writable block.
        // kNavTileFreeData then makes the mesh responsible for freeing it.
        unsigned char* data = static_cast<unsigned char*>(NavAllocate(size_t(entry.dataSize), kNavAllocPermanent));
        if (!data) return kNavFailure | kNavOutOfMemory;
        std::memcpy(data, bytes + offset, size_t(entry.dataSize));
        // Passing the stored reference puts the tile back in the same slot with the same salt, so
        // polygon references saved along with the set keep working.
        status = AddTile(data, entry.dataSize, kNavTileFreeData, entry.tileRef, nullptr);
        if (NavStatusFailed(status)) {
            // AddTile takes over the block just when it succeeds; its failures all return before
            // the tile is stored, so the block has to be freed here.
            NavFree(data);
            return status;
        }
        offset += size_t(entry.dataSize);
    }
    m_LoadedTileCount = header.tileCount;
    return kNavSuccess;
}

// Makes a mesh with one slot whose origin and cell size come from the tile's own bounds, so that
// the tile fills one cell. On failure the data still belongs to the caller, whatever the flags
// say.
NavStatus TiledNavMesh::InitSingleTile(unsigned char* data, int size, int flags) {
    if (!data || size < static_cast<int>(sizeof(NavMeshTileHeader))) return kNavFailure | kNavInvalidParam;
    NavMeshTileHeader header;
    std::memcpy(&header, data, sizeof(header));
    TiledNavMeshParams params;
    VecCopy(params.origin, header.bmin);
    params.tileWidth = header.bmax[0] - header.bmin[0];
    params.tileDepth = header.bmax[2] - header.bmin[2];
    params.maxTiles = 1;
    // The polygon bits are fitted to this tile: 300 polygons round up to 512 and take 9 bits, a
    // single slot takes none, and the salt gets 23.
    params.maxPolys = header.polyCount;
    NavStatus status = Init(params, 1);
    if (NavStatusFailed(status)) return status;
    status = AddTile(data, size, flags, 0, nullptr);
    if (NavStatusFailed(status)) return status;
    m_LoadedTileCount = 1;
    return kNavSuccess;
}

// Mixes the cell coordinates in unsigned arithmetic, where overflow wraps and is well defined,
// also for negative cells. Different cells can share a bucket, so lookups compare the coordinates
// in the tile header as well.
uint32_t TiledNavMesh::HashBucket(int x, int y) const {
    const uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u;
    return h & static_cast<uint32_t>(m_HashMask);
}

// Checks the block, claims a slot, then links the tile with its surroundings. A storedRef of 0
// takes the next free slot; otherwise the reference's slot and salt are restored, and the slot has
// to be free. All failures return before anything in the mesh changes, and leave data with the
// caller.
NavStatus TiledNavMesh::AddTile(unsigned char* data, int size, int flags, TileRef storedRef, TileRef* result) {
    if (!data || size < static_cast<int>(sizeof(NavMeshTileHeader))) {
        ErrorString("Navigation tile refused: shorter than its header");
        return kNavFailure | kNavInvalidParam;
    }
    // The sections are read through typed pointers straight into the block, so it has to start on
    // a 4-byte boundary.
    Assert(reinterpret_cast<uintptr_t>(data) % 4 == 0);
    NavMeshTileHeader* header = reinterpret_cast<NavMeshTileHeader*>(data);
    if (header->magic != kNavMeshMagic) return kNavFailure | kNavWrongMagic;
    if (header->version != static_cast<int32_t>(kNavMeshVersion)) return kNavFailure | kNavWrongVersion;
    if (!TileIsSound(data, size, m_PolyBits)) return kNavFailure | kNavInvalidParam;
    // A cell may hold several tiles, but just one per layer. To replace a tile, remove the old one
    // first.
    if (GetTileAt(header->x, header->y, header->layer)) return kNavFailure;

    NavMeshTile* tile = nullptr;
    if (storedRef) {
        const uint32_t slot = DecodePolyIdTile(storedRef);
        const uint32_t salt = DecodePolyIdSalt(storedRef);
        if (slot >= static_cast<uint32_t>(m_SlotCount)) return kNavFailure | kNavOutOfMemory;
        NavMeshTile* previous = nullptr;
        // The free list is singly linked, so finding the wanted slot also has to track its
        // predecessor to unlink it. A slot missing from the list is in use.
        for (NavMeshTile* free = m_NextFree; free; previous = free, free = free->next) {
            if (free != &m_Tiles[slot]) continue;
            tile = free;
            break;
        }
        if (!tile) return kNavFailure | kNavOutOfMemory;
        // Salt 0 with slot 0 would hand out reference 0 for the tile's first polygon.
        if (salt == 0) return kNavFailure | kNavInvalidParam;
        if (previous) previous->next = tile->next;
        else m_NextFree = tile->next;
        tile->salt = salt;
    } else {
        if (!m_NextFree) return kNavFailure | kNavOutOfMemory;
        tile = m_NextFree;
        m_NextFree = tile->next;
    }
    tile->next = nullptr;

    const uint32_t bucket = HashBucket(header->x, header->y);
    // The next field serves two lists: the free list while the slot is empty and the bucket's
    // chain while it is occupied. The slot therefore has to leave the first before it enters the
    // second.
    tile->next = m_PosLookup[bucket];
    m_PosLookup[bucket] = tile;

    const TileSections sections = LocateSections(data, *header);
    tile->verts = sections.verts;
    tile->polys = sections.polys;
    tile->links = sections.links;
    tile->detailMeshes = sections.detailMeshes;
    tile->detailVerts = sections.detailVerts;
    tile->detailTris = sections.detailTris;
    tile->bvTree = sections.bvTree;
    tile->offMeshCons = sections.offMeshCons;

    // Chains the tile's link records into a free list by index: with three records, 0 leads to 1,
    // 1 to 2, and 2 holds kNavNullLink. Whatever the block stored there before is overwritten.
    tile->linksFreeList = header->maxLinkCount > 0 ? 0u : uint32_t(kNavNullLink);
    for (int i = 0; i < header->maxLinkCount; ++i) {
        tile->links[i].next = i + 1 < header->maxLinkCount ? static_cast<uint32_t>(i + 1) : kNavNullLink;
    }

    // The first tile sets both corners of the cell range; starting from the initial zeros would
    // wrongly include cell (0, 0). RemoveTile does not shrink the range.
    if (!m_HasTiles) {
        m_CellMin[0] = m_CellMax[0] = header->x;
        m_CellMin[1] = m_CellMax[1] = header->y;
        m_HasTiles = true;
    }
    m_CellMin[0] = NavMin(m_CellMin[0], header->x);
    m_CellMin[1] = NavMin(m_CellMin[1], header->y);
    m_CellMax[0] = NavMax(m_CellMax[0], header->x);
    m_CellMax[1] = NavMax(m_CellMax[1], header->y);
    m_PolyCountTotal += header->polyCount;

    // The header has to be set before linking starts: the connect functions read it, and cell
    // lookups pass over slots without one.
    tile->header = header;
    tile->data = data;
    tile->dataSize = size;
    tile->flags = flags;

    // This call has to come first because it resets the link list of each polygon in the tile;
    // links added earlier would be lost.
    ConnectIntLinks(tile);
    BaseOffMeshLinks(tile);

    NavMeshTile* neighbours[kMaxTilesPerCell];
    int count = GetTilesAtUnchecked(header->x, header->y, neighbours, kMaxTilesPerCell);
    // Links are one-way records stored in the tile they start from, so each pair of tiles is
    // connected in both directions. Side -1 stands for another layer in the same cell.
    for (int i = 0; i < count; ++i) {
        if (neighbours[i] == tile) continue;
        ConnectExtLinks(tile, neighbours[i], -1);
        ConnectExtLinks(neighbours[i], tile, -1);
        ConnectExtOffMeshLinks(tile, neighbours[i], -1);
        ConnectExtOffMeshLinks(neighbours[i], tile, -1);
    }
    for (int side = 0; side < 8; ++side) {
        int nx, ny;
        NeighbourCell(header->x, header->y, side, nx, ny);
        count = GetTilesAtUnchecked(nx, ny, neighbours, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i) {
            ConnectExtLinks(tile, neighbours[i], side);
            // Seen from the neighbour, this tile lies on the opposite side: a neighbour on side 0
            // (+x) finds this tile on its side 4 (-x).
            ConnectExtLinks(neighbours[i], tile, OppositeSide(side));
            ConnectExtOffMeshLinks(tile, neighbours[i], side);
            ConnectExtOffMeshLinks(neighbours[i], tile, OppositeSide(side));
        }
    }

    if (result) *result = GetTileRef(tile);
    return kNavSuccess;
}

// Takes a tile out of the mesh and returns its slot to the free list. A block the mesh owns is
// freed and reported as null with size 0; otherwise the block and its size go back to the caller.
// Both output pointers may be null.
NavStatus TiledNavMesh::RemoveTile(TileRef ref, unsigned char** data, int* size) {
    if (!ref) return kNavFailure | kNavInvalidParam;
    const uint32_t slot = DecodePolyIdTile(ref);
    const uint32_t salt = DecodePolyIdSalt(ref);
    if (slot >= static_cast<uint32_t>(m_SlotCount)) return kNavFailure | kNavInvalidParam;
    NavMeshTile* tile = &m_Tiles[slot];
    // An empty slot has nothing to unlink.
    if (tile->salt != salt || !tile->header) return kNavFailure | kNavInvalidParam;

    const uint32_t bucket = HashBucket(tile->header->x, tile->header->y);
    NavMeshTile* previous = nullptr;
    // Taken out of its bucket first, the tile is no longer found by the cell lookups below and
    // does not appear among its own neighbours.
    for (NavMeshTile* current = m_PosLookup[bucket]; current; previous = current, current = current->next) {
        if (current != tile) continue;
        if (previous) previous->next = current->next;
        else m_PosLookup[bucket] = current->next;
        break;
    }

    NavMeshTile* neighbours[kMaxTilesPerCell];
    int count = GetTilesAtUnchecked(tile->header->x, tile->header->y, neighbours, kMaxTilesPerCell);
    // Just the neighbours' links towards this tile need trimming. Its own links lie in its data
    // block and are dropped with it.
    for (int i = 0; i < count; ++i) UnconnectExtLinks(neighbours[i], tile);
    for (int side = 0; side < 8; ++side) {
        int nx, ny;
        NeighbourCell(tile->header->x, tile->header->y, side, nx, ny);
        count = GetTilesAtUnchecked(nx, ny, neighbours, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i) UnconnectExtLinks(neighbours[i], tile);
    }

    // This has to precede the free, because the header lies at the start of the data block.
    m_PolyCountTotal -= tile->header->polyCount;
    if (tile->flags & kNavTileFreeData) {
        NavFree(tile->data);
        tile->data = nullptr;
        tile->dataSize = 0;
        if (data) *data = nullptr;
        if (size) *size = 0;
    } else {
        if (data) *data = tile->data;
        if (size) *size = tile->dataSize;
    }

    // A null header marks the slot as empty for the lookups, and flags of 0 stop the destructor
    // from freeing the block.
    tile->header = nullptr;
    tile->flags = 0;
    tile->linksFreeList = 0;
    tile->polys = nullptr;
    tile->verts = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVerts = nullptr;
    tile->detailTris = nullptr;
    tile->bvTree = nullptr;
    tile->offMeshCons = nullptr;
    // The new salt makes references to the removed tile fail. It wraps within the salt bits and
    // skips 0: with 13 bits, 8191 + 1 masks to 0 and becomes 1.
    tile->salt = (tile->salt + 1) & ((1u << m_SaltBits) - 1);
    if (tile->salt == 0) tile->salt = 1;
    tile->next = m_NextFree;
    m_NextFree = tile;
    return kNavSuccess;
}

// Moves one record from the tile's free list to the head of the polygon's list. A polygon's newest
// link therefore comes first. When the records run out, the link is left out without an error.
void TiledNavMesh::AddLink(NavMeshTile* tile, int polyIndex, PolygonRef ref, uint8_t edge, uint8_t side,
                           uint8_t bmin, uint8_t bmax) {
    const uint32_t index = tile->linksFreeList;
    if (index == kNavNullLink) return;
    NavMeshPolygonLink& link = tile->links[index];
    tile->linksFreeList = link.next;
    NavMeshPolygon& poly = tile->polys[polyIndex];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = poly.firstLink;
    poly.firstLink = index;
}

// Links ground polygons to their neighbours inside the same tile and empties the link list of all
// its polygons, off-mesh ones included.
void TiledNavMesh::ConnectIntLinks(NavMeshTile* tile) {
    const TileRef base = GetTileRef(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        NavMeshPolygon& poly = tile->polys[i];
        poly.firstLink = kNavNullLink;
        if (poly.GetType() == kNavPolyTypeOffMeshConnection) continue;
        // Going from the last edge to the first offsets the pushing at the head, so the finished
        // list runs in ascending edge order.
        for (int j = poly.vertCount - 1; j >= 0; --j) {
            const uint16_t nei = poly.neis[j];
            if (nei == 0 || (nei & kNavExternalLink)) continue;
            // The base reference has polygon index 0, so OR-ing in an index gives that polygon's
            // reference. kNavNoSide marks the link as internal, which makes UnconnectExtLinks keep
            // it.
            AddLink(tile, i, base | static_cast<PolygonRef>(nei - 1), static_cast<uint8_t>(j), kNavNoSide, 0, 0);
        }
    }
}

// Ties the tile's off-mesh connections to the ground polygons of the same tile. The start point is
// tried for each connection, but the end point just when con.side is kNavNoSide; other ends are
// left to ConnectExtOffMeshLinks.
void TiledNavMesh::BaseOffMeshLinks(NavMeshTile* tile) {
    const TileRef base = GetTileRef(tile);
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
        const NavMeshOffMeshLink& con = tile->offMeshCons[i];
        NavMeshPolygon& poly = tile->polys[con.poly];
        const float halfExtents[3] = {con.radius, tile->header->walkableClimb, con.radius};
        const int ends = con.side == kNavNoSide ? 2 : 1;
        for (int k = 0; k < ends; ++k) {
            const float* point = k == 0 ? con.start : con.end;
            float nearest[3];
            const PolygonRef landing = FindNearestPolyInTile(tile, point, halfExtents, nearest);
            if (!landing) continue;
            // The search box is square while the radius describes a circle. With radius 1, a point
            // 0.9 off on both axes lies in the box, but its squared distance of 1.62 is over 1 and
            // it is rejected.
            if (VecDist2DSqr(point, nearest) > con.radius * con.radius) continue;
            // Moves the off-mesh polygon's vertex onto the ground point found, in the tile's own
            // data; GetOffMeshLinkEndPoints later reports this position. The con record keeps its
            // original points.
            VecCopy(&tile->verts[poly.verts[k] * 3], nearest);
            // The edge of an off-mesh polygon's link tells which end it belongs to, 0 for the
            // start and 1 for the end. GetOffMeshLinkEndPoints depends on that.
            AddLink(tile, con.poly, landing, static_cast<uint8_t>(k), kNavNoSide, 0, 0);
            // The link from the ground back to the connection is what lets a path enter it. It
            // exists at the start in any case, but at the end just for connections usable both
            // ways.
            if (k == 0 || (con.flags & kOffMeshLinkBidirectional)) {
                AddLink(tile, static_cast<int>(DecodePolyIdPoly(landing)), base | con.poly, kNavNoEdge, kNavNoSide, 0,
                        0);
            }
        }
    }
}

// Collects the target's ground polygons that have a border edge on the given side meeting the edge
// va-vb. areas receives the shared stretch of each match as two coordinates along the border. At
// most maxCount matches are stored, and the return value counts just those.
int TiledNavMesh::FindConnectingPolys(const float* va, const float* vb, const NavMeshTile* target, int side,
                                      PolygonRef* refs, float* areas, int maxCount) const {
    if (!target) return 0;
    float amin[2], amax[2];
    CalcSlabEndPoints(va, vb, amin, amax, side);
    const float apos = BorderCoordinate(va, side);
    const uint16_t code = static_cast<uint16_t>(kNavExternalLink | side);
    const TileRef base = GetTileRef(target);
    int count = 0;
    for (int i = 0; i < target->header->offMeshBase; ++i) {
        const NavMeshPolygon& poly = target->polys[i];
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.neis[j] != code) continue;
            const float* vc = &target->verts[poly.verts[j] * 3];
            const float* vd = &target->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            // Both edges have to lie on the same border line, within 0.01 units, before their
            // extents along it are worth comparing.
            if (NavAbs(apos - BorderCoordinate(vc, side)) > 0.01f) continue;
            float bmin[2], bmax[2];
            CalcSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!OverlapSlabs(amin, amax, bmin, bmax, 0.01f, target->header->walkableClimb)) continue;
            if (count < maxCount) {
                areas[count * 2 + 0] = NavMax(amin[0], bmin[0]);
                areas[count * 2 + 1] = NavMin(amax[0], bmax[0]);
                refs[count] = base | static_cast<PolygonRef>(i);
                count++;
            }
            // One match per polygon is enough; further edges of it on the same side would add a
            // second link to the same neighbour.
            break;
        }
    }
    return count;
}

// Adds links from tile's border edges to the polygons they meet in target, but not the reverse
// links. With side -1 border edges in all directions are tried, otherwise just those facing that
// side.
void TiledNavMesh::ConnectExtLinks(NavMeshTile* tile, NavMeshTile* target, int side) {
    if (!tile || !target) return;
    for (int i = 0; i < tile->header->offMeshBase; ++i) {
        const NavMeshPolygon& poly = tile->polys[i];
        const int vertCount = poly.vertCount;
        for (int j = 0; j < vertCount; ++j) {
            if (!(poly.neis[j] & kNavExternalLink)) continue;
            // In a border edge's neighbour code the low byte holds the side the edge faces.
            const int dir = poly.neis[j] & 0xFF;
            if (side >= 0 && dir != side) continue;
            const float* va = &tile->verts[poly.verts[j] * 3];
            const float* vb = &tile->verts[poly.verts[(j + 1) % vertCount] * 3];
            PolygonRef refs[kMaxConnectingPolys];
            float areas[kMaxConnectingPolys * 2];
            const int found = FindConnectingPolys(va, vb, target, OppositeSide(dir), refs, areas, kMaxConnectingPolys);
            for (int k = 0; k < found; ++k) {
                int c = -1;
                // Picks the axis along the border, matching CalcSlabEndPoints. Diagonal sides have
                // none, so their links keep bmin and bmax at 0.
                if (dir == 0 || dir == 4) c = 2;
                else if (dir == 2 || dir == 6) c = 0;
                uint8_t bmin = 0, bmax = 0;
                if (c >= 0) {
                    // Expresses the shared stretch as fractions of the edge from va to vb. An edge
                    // from 10 down to 0 sharing 2.5..5 gives 0.75 and 0.5, which are swapped
                    // because the edge runs against the axis.
                    float tmin = (areas[k * 2 + 0] - va[c]) / (vb[c] - va[c]);
                    float tmax = (areas[k * 2 + 1] - va[c]) / (vb[c] - va[c]);
                    if (tmin > tmax) {
                        const float swap = tmin;
                        tmin = tmax;
                        tmax = swap;
                    }
                    // Stores the fractions in a byte each, with 255 for the whole edge: 0.5 and
                    // 0.75 become 127 and 191. Clamping first keeps rounding errors from leaving
                    // the byte's range.
                    bmin = static_cast<uint8_t>(NavTruncate(NavClamp(tmin, 0.0f, 1.0f) * 255.0f, 0, 255));
                    bmax = static_cast<uint8_t>(NavTruncate(NavClamp(tmax, 0.0f, 1.0f) * 255.0f, 0, 255));
                }
                AddLink(tile, i, refs[k], static_cast<uint8_t>(j), static_cast<uint8_t>(dir), bmin, bmax);
            }
        }
    }
}

// Links target's off-mesh connections that end in tile. side is where target lies as seen from
// tile, so for side 0 the matching connections leave target through side 4. Their own links carry
// side 4, and the links back from tile carry side 0.
void TiledNavMesh::ConnectExtOffMeshLinks(NavMeshTile* tile, NavMeshTile* target, int side) {
    if (!tile || !target) return;
    // Within one cell the other layer's connections that end inside the cell are linked;
    // their links are marked as crossing to another layer so that removal trims them.
    const uint8_t wanted = side >= 0 ? static_cast<uint8_t>(OppositeSide(side)) : uint8_t(kNavNoSide);
    const uint8_t targetSide = side >= 0 ? static_cast<uint8_t>(OppositeSide(side)) : uint8_t(kNavSameCellSide);
    const uint8_t tileSide = side >= 0 ? static_cast<uint8_t>(side) : uint8_t(kNavSameCellSide);
    const TileRef targetBase = GetTileRef(target);
    for (int i = 0; i < target->header->offMeshConCount; ++i) {
        const NavMeshOffMeshLink& con = target->offMeshCons[i];
        if (con.side != wanted) continue;
        const float halfExtents[3] = {con.radius, target->header->walkableClimb, con.radius};
        float nearest[3];
        const PolygonRef landing = FindNearestPolyInTile(tile, con.end, halfExtents, nearest);
        if (!landing) continue;
        if (VecDist2DSqr(con.end, nearest) > con.radius * con.radius) continue;
        NavMeshPolygon& poly = target->polys[con.poly];
        // The end vertex belongs to target, so it is target's data that moves, although the
        // landing point was found in tile.
        VecCopy(&target->verts[poly.verts[1] * 3], nearest);
        AddLink(target, con.poly, landing, 1, targetSide, 0, 0);
        if (con.flags & kOffMeshLinkBidirectional) {
            AddLink(tile, static_cast<int>(DecodePolyIdPoly(landing)), targetBase | con.poly, kNavNoEdge, tileSide, 0, 0);
        }
    }
}

// Returns tile's links into target to tile's free list. Internal links are kept by their side
// value; this is why links between layers of one cell need a side other than kNavNoSide.
void TiledNavMesh::UnconnectExtLinks(NavMeshTile* tile, const NavMeshTile* target) {
    if (!tile || !target) return;
    const uint32_t targetSlot = static_cast<uint32_t>(target - m_Tiles);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        NavMeshPolygon& poly = tile->polys[i];
        uint32_t previous = kNavNullLink;
        uint32_t j = poly.firstLink;
        while (j != kNavNullLink) {
            NavMeshPolygonLink& link = tile->links[j];
            // Read before the record is recycled, since next is then reused for the free list and
            // would lead the walk out of the polygon's links.
            const uint32_t next = link.next;
            if (link.side != kNavNoSide && DecodePolyIdTile(link.ref) == targetSlot) {
                if (previous == kNavNullLink) poly.firstLink = next;
                else tile->links[previous].next = next;
                link.next = tile->linksFreeList;
                tile->linksFreeList = j;
            } else {
                previous = j;
            }
            j = next;
        }
    }
}

// Gives the range of cells that tiles have ever been added to, which can be wider than the cells
// now in use. The values mean nothing when the result is false.
bool TiledNavMesh::GetTileCellRange(int* minX, int* minY, int* maxX, int* maxY) const {
    *minX = m_CellMin[0];
    *minY = m_CellMin[1];
    *maxX = m_CellMax[0];
    *maxY = m_CellMax[1];
    return m_HasTiles;
}

// Collects references to ground polygons whose bounds overlap the query box. Off-mesh polygons are
// not reported on either path. A null filter accepts all polygons, and matches beyond maxPolys are
// dropped without notice.
int TiledNavMesh::QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax,
                                      PolygonRef* polys, int maxPolys, const NavQueryFilter* filter) const {
    const NavMeshTileHeader& h = *tile->header;
    const TileRef base = GetTileRef(tile);
    int count = 0;
    if (tile->bvTree) {
        const float* tbmin = h.bmin;
        const float* tbmax = h.bmax;
        const float qfac = h.bvQuantFactor;
        uint16_t bmin[3], bmax[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Clamping to the tile's bounds keeps the offset from being negative, which an
            // unsigned 16-bit coordinate could not hold.
            const float lo = NavClamp(qmin[axis], tbmin[axis], tbmax[axis]) - tbmin[axis];
            const float hi = NavClamp(qmax[axis], tbmin[axis], tbmax[axis]) - tbmin[axis];
            // The low end is rounded down to an even number and the high end up to an odd one, so
            // quantizing can widen the box but not lose a polygon. With factor 10, offsets 1.25
            // and 1.55 become 12 and 16 | 1 = 17.
            bmin[axis] = static_cast<uint16_t>(NavTruncate(qfac * lo, 0, 0xFFFF) & 0xFFFE);
            bmax[axis] = static_cast<uint16_t>(NavTruncate(qfac * hi + 1.0f, 0, 0xFFFF) | 1);
        }
        // The node section may be longer than the tree (the builder reserves two nodes a
        // polygon); nodes past the root's subtree are not part of it.
        const NavMeshBoundsNode* node = tile->bvTree;
        const int64_t treeNodes = node->i < 0 ? -int64_t(node->i) : 1;
        const NavMeshBoundsNode* end = tile->bvTree + NavMin<int64_t>(h.bvNodeCount, treeNodes);
        while (node < end) {
            const bool overlap = OverlapQuantBounds(bmin, bmax, node->bmin, node->bmax);
            const bool isLeaf = node->i >= 0;
            if (isLeaf && overlap && count < maxPolys && (!filter || filter->PassFilter(tile->polys[node->i]))) {
                polys[count++] = base | static_cast<PolygonRef>(node->i);
            }
            // Nodes are stored parent first, so the next node is either the first child or the
            // next subtree. An inner node without overlap is skipped with all below it: node 2
            // holding -3 leads to node 5.
            if (overlap || isLeaf) node++;
            else node += -node->i;
        }
        return count;
    }
    // Without a tree, each ground polygon's bounds are worked out from its vertices and compared
    // unquantized.
    for (int i = 0; i < h.offMeshBase; ++i) {
        const NavMeshPolygon& poly = tile->polys[i];
        float bmin[3], bmax[3];
        VecCopy(bmin, &tile->verts[poly.verts[0] * 3]);
        VecCopy(bmax, bmin);
        for (int j = 1; j < poly.vertCount; ++j) {
            VecMin(bmin, &tile->verts[poly.verts[j] * 3]);
            VecMax(bmax, &tile->verts[poly.verts[j] * 3]);
        }
        if (OverlapBounds(qmin, qmax, bmin, bmax) && count < maxPolys && (!filter || filter->PassFilter(poly))) {
            polys[count++] = base | static_cast<PolygonRef>(i);
        }
    }
    return count;
}

// Returns the ground polygon closest to centre among those whose bounds overlap the box, or 0 when
// there are none, in which case nearest is not written. On equal distances the first candidate
// wins. At most kMaxNearestCandidates polygons are compared.
PolygonRef TiledNavMesh::FindNearestPolyInTile(const NavMeshTile* tile, const float* centre, const float* halfExtents,
                                               float* nearest) const {
    float bmin[3], bmax[3];
    VecSub(bmin, centre, halfExtents);
    VecAdd(bmax, centre, halfExtents);
    PolygonRef polys[kMaxNearestCandidates];
    const int count = QueryPolygonsInTile(tile, bmin, bmax, polys, kMaxNearestCandidates);
    PolygonRef best = 0;
    float bestDistanceSqr = FLT_MAX;
    for (int i = 0; i < count; ++i) {
        float closest[3];
        ClosestPointOnPolyInTile(tile, static_cast<int>(DecodePolyIdPoly(polys[i])), centre, closest);
        const float d = VecDistSqr(centre, closest);
        if (d < bestDistanceSqr) {
            if (nearest) VecCopy(nearest, closest);
            bestDistanceSqr = d;
            best = polys[i];
        }
    }
    return best;
}

void TiledNavMesh::ClosestPointOnPolyInTile(const NavMeshTile* tile, int polyIndex, const float* pos,
                                            float* closest) const {
    const NavMeshPolygon& poly = tile->polys[polyIndex];
    const float* v0 = &tile->verts[poly.verts[0] * 3];
    VecCopy(closest, v0);
    float bestDistanceSqr = FLT_MAX;
    // Splits the polygon into a fan of triangles around its first vertex; a quad gives (0, 1, 2)
    // and (0, 2, 3). Heights come from these flat triangles and not from the detail mesh. With
    // fewer than three vertices the result is the first vertex.
    for (int i = 1; i + 1 < poly.vertCount; ++i) {
        float point[3];
        ClosestPtPointTriangle(point, pos, v0, &tile->verts[poly.verts[i] * 3], &tile->verts[poly.verts[i + 1] * 3]);
        const float d = VecDistSqr(pos, point);
        if (d < bestDistanceSqr) {
            VecCopy(closest, point);
            bestDistanceSqr = d;
        }
    }
}

// Gathers the tiles of all layers in a cell. The coordinates are compared because a bucket can
// hold several cells. Tiles past maxTiles are left out and the return value does not reveal it.
int TiledNavMesh::GetTilesAtUnchecked(int x, int y, NavMeshTile** tiles, int maxTiles) const {
    if (!m_PosLookup) return 0;
    int count = 0;
    for (NavMeshTile* tile = m_PosLookup[HashBucket(x, y)]; tile; tile = tile->next) {
        if (tile->header && tile->header->x == x && tile->header->y == y && count < maxTiles) tiles[count++] = tile;
    }
    return count;
}

int TiledNavMesh::GetTilesAt(int x, int y, const NavMeshTile** tiles, int maxTiles) const {
    return GetTilesAtUnchecked(x, y, const_cast<NavMeshTile**>(tiles), maxTiles);
}

int TiledNavMesh::GetNeighbourTilesAt(int x, int y, int side, const NavMeshTile** tiles, int maxTiles) const {
    int nx, ny;
    NeighbourCell(x, y, side, nx, ny);
    return GetTilesAt(nx, ny, tiles, maxTiles);
}

const NavMeshTile* TiledNavMesh::GetTileAt(int x, int y, int layer) const {
    if (!m_PosLookup) return nullptr;
    for (const NavMeshTile* tile = m_PosLookup[HashBucket(x, y)]; tile; tile = tile->next) {
        if (tile->header && tile->header->x == x && tile->header->y == y && tile->header->layer == layer) return tile;
    }
    return nullptr;
}

TileRef TiledNavMesh::GetTileRefAt(int x, int y, int layer) const { return GetTileRef(GetTileAt(x, y, layer)); }

TileRef TiledNavMesh::GetTileRef(const NavMeshTile* tile) const {
    if (!tile) return 0;
    // A tile's reference is that of its polygon 0. The linking code relies on the zero index when
    // it ORs polygon indices into it.
    return EncodePolyId(tile->salt, static_cast<uint32_t>(tile - m_Tiles), 0);
}

// Resolves a reference to a loaded tile. The salt comparison rejects references made before the
// slot was last emptied, and the header test rejects a slot that is empty now.
const NavMeshTile* TiledNavMesh::GetTileByRef(TileRef ref) const {
    if (!ref) return nullptr;
    const uint32_t slot = DecodePolyIdTile(ref);
    if (slot >= static_cast<uint32_t>(m_SlotCount)) return nullptr;
    const NavMeshTile* tile = &m_Tiles[slot];
    if (tile->salt != DecodePolyIdSalt(ref) || !tile->header) return nullptr;
    return tile;
}

// Turns a position into cell coordinates; the cell's y runs along world z. With origin 0 and width
// 16, x = 16 falls in cell 1 and x = -0.5 in cell -1.
void TiledNavMesh::CalcTileLoc(const float* pos, int* x, int* y) const {
    *x = FloorToInt((pos[0] - m_Origin[0]) / m_TileWidth);
    *y = FloorToInt((pos[2] - m_Origin[2]) / m_TileDepth);
}

void TiledNavMesh::DecodePolyId(PolygonRef ref, uint32_t& salt, uint32_t& slot, uint32_t& poly) const {
    salt = DecodePolyIdSalt(ref);
    slot = DecodePolyIdTile(ref);
    poly = DecodePolyIdPoly(ref);
}

// From the top bit down, a reference holds salt, slot and polygon index. With 7 slot and 12
// polygon bits, 1593386 gives salt 3 (shifted by 19), slot 5 (shifted by 12, masked with 127) and
// polygon 42 (masked with 4095).
uint32_t TiledNavMesh::DecodePolyIdSalt(PolygonRef ref) const {
    const uint32_t mask = (1u << m_SaltBits) - 1;
    return (ref >> (m_PolyBits + m_TileBits)) & mask;
}

uint32_t TiledNavMesh::DecodePolyIdTile(PolygonRef ref) const {
    const uint32_t mask = (1u << m_TileBits) - 1;
    return (ref >> m_PolyBits) & mask;
}

uint32_t TiledNavMesh::DecodePolyIdPoly(PolygonRef ref) const {
    const uint32_t mask = (1u << m_PolyBits) - 1;
    return ref & mask;
}

// The checked way from a reference to its polygon: slot range, salt, occupied slot and polygon
// index are tested in turn. The outputs are written just on success. The pointers lead into the
// tile's data and end with the tile.
NavStatus TiledNavMesh::GetTileAndPolyByRef(PolygonRef ref, const NavMeshTile** tile,
                                            const NavMeshPolygon** poly) const {
    if (!ref) return kNavFailure;
    uint32_t salt, slot, index;
    DecodePolyId(ref, salt, slot, index);
    if (slot >= static_cast<uint32_t>(m_SlotCount)) return kNavFailure | kNavInvalidParam;
    const NavMeshTile& found = m_Tiles[slot];
    if (found.salt != salt || !found.header) return kNavFailure | kNavInvalidParam;
    if (index >= static_cast<uint32_t>(found.header->polyCount)) return kNavFailure | kNavInvalidParam;
    *tile = &found;
    *poly = &found.polys[index];
    return kNavSuccess;
}

// For references already known to be valid. Nothing is tested here, so a reference to a removed
// tile would index through null pointers.
void TiledNavMesh::GetTileAndPolyByRefUnchecked(PolygonRef ref, const NavMeshTile** tile,
                                                const NavMeshPolygon** poly) const {
    const NavMeshTile& found = m_Tiles[DecodePolyIdTile(ref)];
    *tile = &found;
    *poly = &found.polys[DecodePolyIdPoly(ref)];
}

bool TiledNavMesh::IsValidPolyRef(PolygonRef ref) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    return !NavStatusFailed(GetTileAndPolyByRef(ref, &tile, &poly));
}

// Like GetTileAndPolyByRef, but fails for ground polygons too. In that case tile and poly have
// already been written, so callers have to go by the status.
NavStatus TiledNavMesh::GetOffMeshPoly(PolygonRef ref, const NavMeshTile** tile, const NavMeshPolygon** poly) const {
    const NavStatus status = GetTileAndPolyByRef(ref, tile, poly);
    if (NavStatusFailed(status)) return status;
    if ((*poly)->GetType() != kNavPolyTypeOffMeshConnection) return kNavFailure;
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshConnection(PolygonRef ref, NavMeshPolygon** poly, NavMeshOffMeshLink** con) {
    const NavMeshTile* tile;
    const NavMeshPolygon* found;
    const NavStatus status = GetOffMeshPoly(ref, &tile, &found);
    if (NavStatusFailed(status)) return status;
    // The connection record is found by position: with offMeshBase 40, polygon 42 uses record 2.
    const int index = static_cast<int>(DecodePolyIdPoly(ref)) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshConCount) return kNavFailure;
    *poly = const_cast<NavMeshPolygon*>(found);
    *con = &GetTileMutable(tile)->offMeshCons[index];
    return kNavSuccess;
}

// Skips 0 when the counter wraps, so the value stays nonzero, as it is from construction. Changing
// a link's cost or activation bumps it; setting occupancy, user id, flags or area does not.
void TiledNavMesh::BumpChangeCounter() {
    m_ChangeCounter++;
    if (m_ChangeCounter == 0) m_ChangeCounter = 1;
}

// Gives the end points in the direction of travel, judged by the polygon the path comes from. The
// defaults run from start to end.
NavStatus TiledNavMesh::GetOffMeshLinkEndPoints(PolygonRef previous, PolygonRef offMeshRef, float* start,
                                                float* end) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetOffMeshPoly(offMeshRef, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    int first = 0, second = 1;
    for (uint32_t i = poly->firstLink; i != kNavNullLink; i = tile->links[i].next) {
        if (tile->links[i].edge != 0) continue;
        // The link with edge 0 leads to the ground at the start. If the path did not come from
        // there, it entered at the end, so the points are swapped.
        if (tile->links[i].ref != previous) {
            first = 1;
            second = 0;
        }
        break;
    }
    VecCopy(start, &tile->verts[poly->verts[first] * 3]);
    VecCopy(end, &tile->verts[poly->verts[second] * 3]);
    return kNavSuccess;
}

const NavMeshOffMeshLink* TiledNavMesh::GetOffMeshLinkByRef(PolygonRef ref) const {
    NavMeshPolygon* poly;
    NavMeshOffMeshLink* con;
    if (NavStatusFailed(const_cast<TiledNavMesh*>(this)->GetOffMeshConnection(ref, &poly, &con))) return nullptr;
    return con;
}

// Scans the loaded tiles in slot order and returns the first connection with this id, so the cost
// grows with the number of connections. On failure ref is set to 0.
NavStatus TiledNavMesh::FindOffMeshLinkByUserId(uint32_t userId, PolygonRef* ref) const {
    for (int i = 0; i < m_SlotCount; ++i) {
        const NavMeshTile& tile = m_Tiles[i];
        if (!tile.header) continue;
        for (int c = 0; c < tile.header->offMeshConCount; ++c) {
            if (tile.offMeshCons[c].userId != userId) continue;
            *ref = EncodePolyId(tile.salt, static_cast<uint32_t>(i),
                                static_cast<uint32_t>(c + tile.header->offMeshBase));
            return kNavSuccess;
        }
    }
    *ref = 0;
    return kNavFailure;
}

NavStatus TiledNavMesh::SetOffMeshLinkUserId(PolygonRef ref, uint32_t userId) {
    NavMeshPolygon* poly;
    NavMeshOffMeshLink* con;
    const NavStatus status = GetOffMeshConnection(ref, &poly, &con);
    if (NavStatusFailed(status)) return status;
    // The bit records that an id was set, so any number, 0 included, can serve as one.
    // GetOffMeshLinkUserId tests the bit and not the value.
    poly->LinkState() |= kLinkStateUserIdSet;
    con->userId = userId;
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshLinkUserId(PolygonRef ref, uint32_t* userId) const {
    NavMeshPolygon* poly;
    NavMeshOffMeshLink* con;
    const NavStatus status = const_cast<TiledNavMesh*>(this)->GetOffMeshConnection(ref, &poly, &con);
    if (NavStatusFailed(status)) return status;
    if (!(poly->LinkState() & kLinkStateUserIdSet)) return kNavFailure | kNavValueNotSet;
    *userId = con->userId;
    return kNavSuccess;
}

// A cost of 0 or more sets the override and a negative one clears it, storing -1 whatever negative
// value was given. Passing the value already stored returns failure and leaves the change counter
// alone, so failure here can simply mean that nothing changed.
NavStatus TiledNavMesh::SetOffMeshLinkCostOverride(PolygonRef ref, float cost) {
    NavMeshPolygon* poly;
    NavMeshOffMeshLink* con;
    const NavStatus status = GetOffMeshConnection(ref, &poly, &con);
    if (NavStatusFailed(status)) return status;
    if (con->costOverride == cost) return kNavFailure;
    if (cost >= 0.0f) {
        poly->LinkState() |= kLinkStateCostOverrideSet;
        con->costOverride = cost;
    } else {
        poly->LinkState() &= static_cast<uint16_t>(~kLinkStateCostOverrideSet);
        con->costOverride = -1.0f;
    }
    BumpChangeCounter();
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshLinkState(PolygonRef ref, uint16_t* state) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetOffMeshPoly(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    *state = poly->LinkState();
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetOffMeshLinkType(PolygonRef ref, uint16_t* type) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetOffMeshPoly(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    *type = poly->LinkType();
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetOffMeshLinkActivated(PolygonRef ref, bool activated) {
    const NavMeshTile* tile;
    const NavMeshPolygon* found;
    const NavStatus status = GetOffMeshPoly(ref, &tile, &found);
    if (NavStatusFailed(status)) return status;
    NavMeshPolygon* poly = const_cast<NavMeshPolygon*>(found);
    // Asking for the state the link is already in returns plain kNavFailure and does not bump the
    // change counter.
    if (((poly->LinkState() & kLinkStateActive) != 0) == activated) return kNavFailure;
    if (activated) poly->LinkState() |= kLinkStateActive;
    else poly->LinkState() &= static_cast<uint16_t>(~kLinkStateActive);
    BumpChangeCounter();
    return kNavSuccess;
}

// Unlike activation, setting the same value again succeeds, and the change counter stays as it is.
NavStatus TiledNavMesh::SetOffMeshLinkOccupied(PolygonRef ref, bool occupied) {
    const NavMeshTile* tile;
    const NavMeshPolygon* found;
    const NavStatus status = GetOffMeshPoly(ref, &tile, &found);
    if (NavStatusFailed(status)) return status;
    NavMeshPolygon* poly = const_cast<NavMeshPolygon*>(found);
    if (occupied) poly->LinkState() |= kLinkStateOccupied;
    else poly->LinkState() &= static_cast<uint16_t>(~kLinkStateOccupied);
    return kNavSuccess;
}

// Replaces the whole flag word in the tile's data, so callers who want to change one bit have to
// read the flags first. Works for ground and off-mesh polygons alike.
NavStatus TiledNavMesh::SetPolyFlags(PolygonRef ref, uint32_t flags) {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetTileAndPolyByRef(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    const_cast<NavMeshPolygon*>(poly)->flags = flags;
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetPolyFlags(PolygonRef ref, uint32_t* flags) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetTileAndPolyByRef(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    *flags = poly->flags;
    return kNavSuccess;
}

NavStatus TiledNavMesh::SetPolyArea(PolygonRef ref, uint8_t area) {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetTileAndPolyByRef(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    const_cast<NavMeshPolygon*>(poly)->SetArea(area);
    return kNavSuccess;
}

NavStatus TiledNavMesh::GetPolyArea(PolygonRef ref, uint8_t* area) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    const NavStatus status = GetTileAndPolyByRef(ref, &tile, &poly);
    if (NavStatusFailed(status)) return status;
    *area = poly->GetArea();
    return kNavSuccess;
}

// Size of a saved state: one header plus one record per polygon, off-mesh ones included. Returns 0
// for a null tile or empty slot, which the store and restore functions treat as an invalid
// argument.
int TiledNavMesh::GetTileStateSize(const NavMeshTile* tile) const {
    if (!tile || !tile->header) return 0;
    return static_cast<int>(sizeof(TileStateHeader) + sizeof(PolygonState) * size_t(tile->header->polyCount));
}

// Saves the flags and area of each polygon in index order. The state, user id and cost override of
// off-mesh links are not part of it. Records go through memcpy, so the buffer needs no particular
// alignment.
NavStatus TiledNavMesh::StoreTileState(const NavMeshTile* tile, unsigned char* data, int maxDataSize) const {
    const int size = GetTileStateSize(tile);
    if (!size) return kNavFailure | kNavInvalidParam;
    if (maxDataSize < size) return kNavFailure | kNavBufferTooSmall;
    const TileStateHeader header = {kNavMeshStateMagic, static_cast<int32_t>(kNavMeshStateVersion), GetTileRef(tile)};
    std::memcpy(data, &header, sizeof(header));
    unsigned char* out = data + sizeof(header);
    for (int i = 0; i < tile->header->polyCount; ++i, out += sizeof(PolygonState)) {
        PolygonState state = {};
        state.flags = tile->polys[i].flags;
        state.area = tile->polys[i].GetArea();
        std::memcpy(out, &state, sizeof(state));
    }
    return kNavSuccess;
}

// Writes a saved state back into the tile. All checks come before the first write, so a refused
// buffer leaves the tile unchanged; a buffer longer than needed is accepted.
NavStatus TiledNavMesh::RestoreTileState(NavMeshTile* tile, const unsigned char* data, int dataSize) {
    const int size = GetTileStateSize(tile);
    if (!size || !data || dataSize < size) return kNavFailure | kNavInvalidParam;
    TileStateHeader header;
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kNavMeshStateMagic) return kNavFailure | kNavWrongMagic;
    if (header.version != static_cast<int32_t>(kNavMeshStateVersion)) return kNavFailure | kNavWrongVersion;
    // The reference includes slot and salt, so the state fits just the tile it was saved from.
    // After a removal the salt has moved on, and the tile has to be added again under its stored
    // reference for the state to match.
    if (header.tileRef != GetTileRef(tile)) return kNavFailure | kNavInvalidParam;
    const unsigned char* in = data + sizeof(header);
    for (int i = 0; i < tile->header->polyCount; ++i, in += sizeof(PolygonState)) {
        PolygonState state;
        std::memcpy(&state, in, sizeof(state));
        tile->polys[i].flags = state.flags;
        tile->polys[i].SetArea(state.area);
    }
    return kNavSuccess;
}
