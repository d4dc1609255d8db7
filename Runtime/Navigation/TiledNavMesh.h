#pragma once

#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Navigation/NavStatus.h"

#include <cstddef>
#include <cstdint>

class NavQueryFilter;

// The run-time navigation mesh: a grid of tiles linked into one walkable surface, whose
// polygons are named by salted references.
class TiledNavMesh {
public:
    static TiledNavMesh* Create();
    static void Destroy(TiledNavMesh* mesh);

    NavStatus Init(const TiledNavMeshParams& params, int slotCount);
    // The blob is only read; each tile is copied.
    NavStatus InitFromTileSet(const void* blob, size_t size);
    NavStatus InitSingleTile(unsigned char* data, int size, int flags);

    // The mesh keeps the data pointer; with flags bit 0 it frees the block when the tile goes.
    NavStatus AddTile(unsigned char* data, int size, int flags, TileRef storedRef, TileRef* result);
    NavStatus RemoveTile(TileRef ref, unsigned char** data, int* size);

    const NavMeshTile* GetTileAt(int x, int y, int layer) const;
    int GetTilesAt(int x, int y, const NavMeshTile** tiles, int maxTiles) const;
    int GetNeighbourTilesAt(int x, int y, int side, const NavMeshTile** tiles, int maxTiles) const;
    TileRef GetTileRefAt(int x, int y, int layer) const;
    TileRef GetTileRef(const NavMeshTile* tile) const;
    const NavMeshTile* GetTileByRef(TileRef ref) const;
    int GetMaxTiles() const { return m_SlotCount; }
    int GetHashSize() const { return m_HashSize; }
    const TiledNavMeshParams& GetParams() const { return m_Params; }
    // No range check: callers stay below GetMaxTiles.
    const NavMeshTile* GetTile(int index) const { return &m_Tiles[index]; }
    void CalcTileLoc(const float* pos, int* x, int* y) const;
    int GetLoadedTileCount() const { return m_LoadedTileCount; }
    // The grid cells that tiles have been added to so far; false when none was.
    bool GetTileCellRange(int* minX, int* minY, int* maxX, int* maxY) const;
    // Polygons of all tiles in the mesh: no walk over the mesh visits more of them.
    int64_t GetPolyCountTotal() const { return m_PolyCountTotal; }

    NavStatus GetTileAndPolyByRef(PolygonRef ref, const NavMeshTile** tile, const NavMeshPolygon** poly) const;
    void GetTileAndPolyByRefUnchecked(PolygonRef ref, const NavMeshTile** tile, const NavMeshPolygon** poly) const;
    bool IsValidPolyRef(PolygonRef ref) const;

    PolygonRef EncodePolyId(uint32_t salt, uint32_t slot, uint32_t poly) const {
        return (salt << (m_PolyBits + m_TileBits)) | (slot << m_PolyBits) | poly;
    }
    void DecodePolyId(PolygonRef ref, uint32_t& salt, uint32_t& slot, uint32_t& poly) const;
    uint32_t DecodePolyIdSalt(PolygonRef ref) const;
    uint32_t DecodePolyIdTile(PolygonRef ref) const;
    uint32_t DecodePolyIdPoly(PolygonRef ref) const;
    uint32_t GetSaltBits() const { return m_SaltBits; }
    uint32_t GetTileBits() const { return m_TileBits; }
    uint32_t GetPolyBits() const { return m_PolyBits; }

    NavStatus GetOffMeshLinkEndPoints(PolygonRef previous, PolygonRef offMeshRef, float* start, float* end) const;
    const NavMeshOffMeshLink* GetOffMeshLinkByRef(PolygonRef ref) const;
    NavStatus FindOffMeshLinkByUserId(uint32_t userId, PolygonRef* ref) const;
    NavStatus SetOffMeshLinkUserId(PolygonRef ref, uint32_t userId);
    NavStatus GetOffMeshLinkUserId(PolygonRef ref, uint32_t* userId) const;
    NavStatus SetOffMeshLinkCostOverride(PolygonRef ref, float cost);
    NavStatus GetOffMeshLinkState(PolygonRef ref, uint16_t* state) const;
    NavStatus GetOffMeshLinkType(PolygonRef ref, uint16_t* type) const;
    NavStatus SetOffMeshLinkActivated(PolygonRef ref, bool activated);
    NavStatus SetOffMeshLinkOccupied(PolygonRef ref, bool occupied);
    uint32_t GetChangeCounter() const { return m_ChangeCounter; }
    // Carries the counter over to a mesh that replaces this one.
    void SetChangeCounter(uint32_t counter) { m_ChangeCounter = counter ? counter : 1; }

    NavStatus SetPolyFlags(PolygonRef ref, uint32_t flags);
    NavStatus GetPolyFlags(PolygonRef ref, uint32_t* flags) const;
    NavStatus SetPolyArea(PolygonRef ref, uint8_t area);
    NavStatus GetPolyArea(PolygonRef ref, uint8_t* area) const;

    int GetTileStateSize(const NavMeshTile* tile) const;
    NavStatus StoreTileState(const NavMeshTile* tile, unsigned char* data, int maxDataSize) const;
    NavStatus RestoreTileState(NavMeshTile* tile, const unsigned char* data, int dataSize);

    // Nearest ground polygon of one tile to centre within the box centre +- halfExtents.
    PolygonRef FindNearestPolyInTile(const NavMeshTile* tile, const float* centre, const float* halfExtents,
                                     float* nearest) const;
    // Ground polygons whose bounds overlap the box, only those that pass when a filter is given.
    int QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax, PolygonRef* polys,
                            int maxPolys, const NavQueryFilter* filter = nullptr) const;
    void ClosestPointOnPolyInTile(const NavMeshTile* tile, int polyIndex, const float* pos, float* closest) const;

private:
    TiledNavMesh();
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    NavMeshTile* GetTileMutable(const NavMeshTile* tile) { return const_cast<NavMeshTile*>(tile); }
    NavStatus GetOffMeshPoly(PolygonRef ref, const NavMeshTile** tile, const NavMeshPolygon** poly) const;
    NavStatus GetOffMeshConnection(PolygonRef ref, NavMeshPolygon** poly, NavMeshOffMeshLink** con);
    void BumpChangeCounter();

    void ConnectIntLinks(NavMeshTile* tile);
    void BaseOffMeshLinks(NavMeshTile* tile);
    void ConnectExtLinks(NavMeshTile* tile, NavMeshTile* target, int side);
    void ConnectExtOffMeshLinks(NavMeshTile* tile, NavMeshTile* target, int side);
    void UnconnectExtLinks(NavMeshTile* tile, const NavMeshTile* target);
    int FindConnectingPolys(const float* va, const float* vb, const NavMeshTile* target, int side, PolygonRef* refs,
                            float* areas, int maxCount) const;
    void AddLink(NavMeshTile* tile, int polyIndex, PolygonRef ref, uint8_t edge, uint8_t side, uint8_t bmin,
                 uint8_t bmax);
    int GetTilesAtUnchecked(int x, int y, NavMeshTile** tiles, int maxTiles) const;
    uint32_t HashBucket(int x, int y) const;

    TiledNavMeshParams m_Params;
    float m_Origin[3];
    float m_TileWidth;
    float m_TileDepth;
    int m_SlotCount;
    int m_HashSize;
    int m_HashMask;
    int m_LoadedTileCount;
    NavMeshTile** m_PosLookup;
    NavMeshTile* m_NextFree;
    NavMeshTile* m_Tiles;
    uint32_t m_SaltBits;
    uint32_t m_TileBits;
    uint32_t m_PolyBits;
    uint32_t m_ChangeCounter;
    bool m_HasTiles;
    int m_CellMin[2];
    int m_CellMax[2];
    int64_t m_PolyCountTotal;
};
