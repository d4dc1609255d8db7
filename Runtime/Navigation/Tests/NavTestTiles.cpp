/*
 * Builds synthetic navigation mesh tiles in memory, packs them into loadable tile sets and reads
 * them back. BuildTestTile turns a spec into a square grid of quads and hands it to BuildTileData;
 * the resulting bytes can be copied into a navigation allocation, or packed by PackTileSet and
 * loaded with LoadTileSet. The layout helpers work on the same bytes, using counts from the tile
 * header to locate sections, so a section may be resized only if the header is updated with it.
 */
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/TileDataBuilder.h"

#include <cstring>

// Both ends sit at height 0. Fields not assigned here, such as radius and area, keep whatever
// TestOffMeshLink gives them, so callers can change them afterwards.
TestOffMeshLink TestLink(float sx, float sz, float ex, float ez, bool bidirectional) {
    TestOffMeshLink link;
    link.start[0] = sx;
    link.start[1] = 0;
    link.start[2] = sz;
    link.end[0] = ex;
    link.end[1] = 0;
    link.end[2] = ez;
    link.bidirectional = bidirectional;
    return link;
}

// Returns an empty vector if the builder rejects the tile. The quad count must be nonzero and
// should divide kTestTileCells evenly, because the integer step would otherwise stop the grid
// short of the far border.
std::vector<unsigned char> BuildTestTile(const TestTileSpec& spec) {
    const int q = spec.quads;
    const int step = kTestTileCells / q;
    // The bounds start one unit below the surface, so the floor lies this many height cells up. A
    // cell height of 0.25 would give 4.
    const uint16_t yq = static_cast<uint16_t>(1.0f / kTestCellHeight);
    // A shifted tile moves only its x bounds; the tile coordinates stored further down still come
    // from the spec.
    float bmin[3] = {spec.shifted ? spec.shiftX : spec.x * kTestTileWidth, spec.height - 1.0f, spec.y * kTestTileWidth};
    // The top makes room for the raised detail centres and for the slope's full rise across the
    // tile.
    float bmax[3] = {bmin[0] + kTestTileWidth, spec.height + 1.0f + spec.detailRaise + spec.slope * kTestTileWidth,
                     bmin[2] + kTestTileWidth};

    std::vector<uint16_t> verts;
    for (int iz = 0; iz <= q; ++iz) {
        for (int ix = 0; ix <= q; ++ix) {
            verts.push_back(static_cast<uint16_t>(ix * step));
            // Height grows with x only. Adding 0.5 rounds to the nearest cell instead of
            // truncating.
            verts.push_back(static_cast<uint16_t>(yq + spec.slope * ix * step * kTestCellSize / kTestCellHeight + 0.5f));
            verts.push_back(static_cast<uint16_t>(iz * step));
        }
    }
    // Vertices run along x first, with q + 1 per row. With q = 2, vertex (1, 1) is 4, while
    // polygon (1, 1) is 3.
    auto vertex = [q](int ix, int iz) { return static_cast<uint16_t>(iz * (q + 1) + ix); };
    auto polygon = [q](int qx, int qz) { return static_cast<uint16_t>(qz * q + qx); };
    const int nvp = 6;
    std::vector<uint16_t> polys;
    std::vector<uint32_t> flags;
    std::vector<uint8_t> areas;
    std::vector<uint32_t> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<NavMeshDetailTriangle> detailTris;
    for (int qz = 0; qz < q; ++qz) {
        for (int qx = 0; qx < q; ++qx) {
            // Corner order fixes edge numbering: edge 0 faces low x, 1 high z, 2 high x and 3 low
            // z. The neighbour array must follow the same order.
            const uint16_t corners[4] = {vertex(qx, qz), vertex(qx, qz + 1), vertex(qx + 1, qz + 1), vertex(qx + 1, qz)};
            // Portal borders carry their side in the low bits, so high x becomes 0x8002. Without
            // portals those bits are already all set, and OR-ing in a side leaves 0x800F.
            const uint16_t border = spec.portals ? 0x8000 : 0x800F;
            uint16_t neis[4] = {
                qx > 0 ? polygon(qx - 1, qz) : uint16_t(border | 0),
                qz + 1 < q ? polygon(qx, qz + 1) : uint16_t(border | 1),
                qx + 1 < q ? polygon(qx + 1, qz) : uint16_t(border | 2),
                qz > 0 ? polygon(qx, qz - 1) : uint16_t(border | 3),
            };
            for (const std::pair<int, int>& closed : spec.closedBorders) {
                // Closes a border edge of the chosen polygon. The 0x8000 test leaves connections
                // to inner neighbours intact; the edge index must be 0 to 3.
                if (closed.first == polygon(qx, qz) && (neis[closed.second] & 0x8000)) neis[closed.second] = 0x800F;
            }
            // Each polygon takes twelve values: six vertex slots padded with 0xFFFF, then six
            // neighbour slots padded with 0.
            for (int j = 0; j < nvp; ++j) polys.push_back(j < 4 ? corners[j] : 0xFFFF);
            for (int j = 0; j < nvp; ++j) polys.push_back(j < 4 ? neis[j] : 0);
            flags.push_back(1);
            areas.push_back(0);
            for (const std::pair<int, uint8_t>& area : spec.areas) {
                // If a polygon is listed more than once, the last entry wins, as it does for
                // flags.
                if (area.first == polygon(qx, qz)) areas.back() = area.second;
            }
            for (const std::pair<int, uint32_t>& flag : spec.flags) {
                if (flag.first == polygon(qx, qz)) flags.back() = flag.second;
            }
            if (!spec.detail) continue;
            // Each quad owns five detail vertices, its corners and then its centre, so the second
            // quad starts at 5.
            const uint32_t base = static_cast<uint32_t>(detailVerts.size() / 3);
            for (uint16_t corner : corners) {
                const uint16_t* v = &verts[corner * 3];
                // Detail vertices are in world units, unlike the grid vertices, which count cells
                // from the minimum bounds.
                detailVerts.push_back(bmin[0] + v[0] * kTestCellSize);
                detailVerts.push_back(bmin[1] + v[1] * kTestCellHeight);
                detailVerts.push_back(bmin[2] + v[2] * kTestCellSize);
            }
            detailVerts.push_back(bmin[0] + (qx + 0.5f) * step * kTestCellSize);
            detailVerts.push_back(spec.height + spec.detailRaise);
            detailVerts.push_back(bmin[2] + (qz + 0.5f) * step * kTestCellSize);
            const uint32_t triBase = static_cast<uint32_t>(detailTris.size());
            for (uint16_t j = 0; j < 4; ++j) {
                // Fans four triangles around centre vertex 4: (0,1,4), (1,2,4), (2,3,4) and
                // (3,0,4). Indices are local to the quad, not offset by base.
                detailTris.push_back({{j, static_cast<uint16_t>((j + 1) % 4), 4}, 1});
            }
            detailMeshes.insert(detailMeshes.end(), {base, 5, triBase, 4});
        }
    }

    std::vector<float> conVerts;
    std::vector<float> conRadii;
    std::vector<uint32_t> conFlags, conUserIds;
    std::vector<uint16_t> conStates, conTypes;
    std::vector<uint8_t> conAreas, conDirs;
    // These arrays run in parallel, one entry per link, except conVerts, which takes six floats:
    // start, then end.
    for (const TestOffMeshLink& link : spec.links) {
        conVerts.insert(conVerts.end(), link.start, link.start + 3);
        conVerts.insert(conVerts.end(), link.end, link.end + 3);
        conRadii.push_back(link.radius);
        conFlags.push_back(1);
        conStates.push_back(0);
        conTypes.push_back(link.linkType);
        conAreas.push_back(link.area);
        conDirs.push_back(link.bidirectional ? 1 : 0);
        conUserIds.push_back(link.userId);
    }

    // The params only borrow pointers into the local vectors, so they are filled after the last
    // push_back, which could move the storage. Without detail, those fields stay null and zero.
    TileBuildParams params = {};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = q * q;
    params.nvp = nvp;
    if (spec.detail) {
        params.detailMeshes = detailMeshes.data();
        params.detailVerts = detailVerts.data();
        params.detailVertCount = static_cast<int>(detailVerts.size() / 3);
        params.detailTris = detailTris.data();
        params.detailTriCount = static_cast<int>(detailTris.size());
    }
    params.offMeshConVerts = conVerts.data();
    params.offMeshConRad = conRadii.data();
    params.offMeshConFlags = conFlags.data();
    params.offMeshConLinkState = conStates.data();
    params.offMeshConLinkType = conTypes.data();
    params.offMeshConAreas = conAreas.data();
    params.offMeshConDir = conDirs.data();
    params.offMeshConUserId = conUserIds.data();
    params.offMeshConCount = static_cast<int>(spec.links.size());
    params.tileX = spec.x;
    params.tileY = spec.y;
    params.tileLayer = spec.layer;
    VecCopy(params.bmin, bmin);
    VecCopy(params.bmax, bmax);
    params.tileFlags = spec.heightMesh ? uint32_t(kNavTileFlagHeightMesh) : 0u;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = kTestWalkableClimb;
    params.cs = kTestCellSize;
    params.ch = kTestCellHeight;
    params.buildBvTree = spec.boundsTree;

    unsigned char* data = nullptr;
    int size = 0;
    if (!BuildTileData(params, &data, &size)) return {};
    // The bytes are copied out so that the builder's block can be released here and callers need
    // not free anything.
    std::vector<unsigned char> tile(data, data + size);
    NavFree(data);
    return tile;
}

// The caller receives a raw block from the navigation allocator, which NavFree can release; a
// vector's own storage could not be released that way.
unsigned char* CopyToNavBlock(const std::vector<unsigned char>& tile) {
    unsigned char* block = static_cast<unsigned char*>(NavAllocate(tile.size(), kNavAllocPermanent));
    std::memcpy(block, tile.data(), tile.size());
    return block;
}

TiledNavMeshParams TestMeshParams(int maxTiles, int maxPolys) {
    TiledNavMeshParams params = {};
    params.tileWidth = kTestTileWidth;
    params.tileDepth = kTestTileWidth;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

// Writes the set header, then for each entry a small record with its ref and byte size, followed
// directly by the tile bytes without padding.
std::vector<unsigned char> PackTileSet(const TiledNavMeshParams& params, const std::vector<TestTileSetEntry>& entries) {
    TileSetHeader header = {kNavMeshSetMagic, int32_t(kNavMeshSetVersion), static_cast<int32_t>(entries.size()), params};
    std::vector<unsigned char> blob(sizeof(header));
    std::memcpy(blob.data(), &header, sizeof(header));
    for (const TestTileSetEntry& entry : entries) {
        TileSetEntry stored = {entry.ref, static_cast<int32_t>(entry.data.size())};
        const size_t at = blob.size();
        blob.resize(at + sizeof(stored));
        // Tile sizes can leave this offset unaligned, hence memcpy. Indexing after the resize
        // matters because growing may move the buffer.
        std::memcpy(&blob[at], &stored, sizeof(stored));
        blob.insert(blob.end(), entry.data.begin(), entry.data.end());
    }
    return blob;
}

// Packs salt above slot above a zero polygon index. With 4 tiles and 16 polygons the widths are 2
// and 4 bits, so slot 1 with salt 1 gives 64 + 16 = 80. The slot must fit its width or it spills
// into the salt.
TileRef TestTileRef(const TiledNavMeshParams& params, uint32_t slot, uint32_t salt) {
    const uint32_t tileBits = Log2(NextPow2(static_cast<uint32_t>(params.maxTiles)));
    const uint32_t polyBits = Log2(NextPow2(static_cast<uint32_t>(params.maxPolys)));
    return (salt << (tileBits + polyBits)) | (slot << polyBits);
}

NavMeshTileHeader HeaderOf(const std::vector<unsigned char>& tile) { return ReadAt<NavMeshTileHeader>(tile, 0); }

// Each section starts where the previous one ends, so the order here must match the stored order.
// Vertices take 12 bytes, three floats each, and links are sized by capacity rather than by use.
TileLayout LayoutOf(const std::vector<unsigned char>& tile) {
    const NavMeshTileHeader h = HeaderOf(tile);
    TileLayout l;
    l.verts = sizeof(NavMeshTileHeader);
    l.polys = l.verts + 12 * size_t(h.vertCount);
    l.links = l.polys + sizeof(NavMeshPolygon) * size_t(h.polyCount);
    l.detailMeshes = l.links + sizeof(NavMeshPolygonLink) * size_t(h.maxLinkCount);
    l.detailVerts = l.detailMeshes + sizeof(NavMeshDetailMesh) * size_t(h.detailMeshCount);
    l.detailTris = l.detailVerts + 12 * size_t(h.detailVertCount);
    l.bvNodes = l.detailTris + sizeof(NavMeshDetailTriangle) * size_t(h.detailTriCount);
    l.offMeshCons = l.bvNodes + sizeof(NavMeshBoundsNode) * size_t(h.bvNodeCount);
    l.end = l.offMeshCons + sizeof(NavMeshOffMeshLink) * size_t(h.offMeshConCount);
    return l;
}

MeshPtr LoadTileSet(const std::vector<unsigned char>& blob, NavStatus* status) {
    MeshPtr mesh(TiledNavMesh::Create());
    const NavStatus result = mesh->InitFromTileSet(blob.data(), blob.size());
    // Stored before the failure check so the caller can see why a null mesh came back. Passing a
    // null status is allowed.
    if (status) *status = result;
    if (NavStatusFailed(result)) return nullptr;
    return mesh;
}

std::vector<NavMeshPolygonLink> LinksOf(const NavMeshTile* tile, int poly) {
    std::vector<NavMeshPolygonLink> links;
    // Links form a chain of indices into the tile's shared link array. A polygon without links
    // starts at kNavNullLink and yields an empty result.
    for (uint32_t i = tile->polys[poly].firstLink; i != kNavNullLink; i = tile->links[i].next) {
        links.push_back(tile->links[i]);
    }
    return links;
}

// Replaces the link section with zeroed room for maxLinkCount links, discarding the old contents
// and keeping the bytes on either side.
std::vector<unsigned char> WithLinkCapacity(const std::vector<unsigned char>& tile, int maxLinkCount) {
    const TileLayout layout = LayoutOf(tile);
    std::vector<unsigned char> result(tile.begin(), tile.begin() + layout.links);
    result.resize(result.size() + sizeof(NavMeshPolygonLink) * size_t(maxLinkCount));
    result.insert(result.end(), tile.begin() + layout.detailMeshes, tile.end());
    NavMeshTileHeader header = HeaderOf(result);
    // Later sections are located through this count, so LayoutOf gives correct offsets for the
    // result only once the header is written back.
    header.maxLinkCount = maxLinkCount;
    WriteAt(result, 0, header);
    return result;
}
