/*
 * Packs a quantised polygon mesh, its detail mesh and its off-mesh connections into one contiguous
 * tile block. BuildTileData checks the input, counts what each section needs, sizes and allocates
 * the block, then fills the sections in order. The side of each connection end is worked out once
 * and reused by every later pass. A connection is stored only if its start lies in the tile, and
 * its vertices and polygon follow those of the ground mesh. The passes over stored connections
 * skip the same entries and count the rest alike, which keeps vertices, polygon and record
 * matched.
 */
#include "Runtime/Navigation/TileDataBuilder.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace {

// Ends the vertex list of a polygon with fewer than nvp corners, so it can never be a vertex
// index; BuildTileData refuses meshes large enough to need it.
const uint16_t kMeshNullIndex = 0xFFFF;

int PolygonVertexCount(const uint16_t* poly, int nvp) {
    int count = 0;
    while (count < nvp && poly[count] != kMeshNullIndex) count++;
    return count;
}

// Covers the half-open range [imin, imax), which must not be empty because the result starts from
// items[imin].
void CalcExtents(const NavBoundsItem* items, int imin, int imax, uint16_t* bmin, uint16_t* bmax) {
    for (int axis = 0; axis < 3; ++axis) {
        bmin[axis] = items[imin].bmin[axis];
        bmax[axis] = items[imin].bmax[axis];
    }
    for (int i = imin + 1; i < imax; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            bmin[axis] = NavMin(bmin[axis], items[i].bmin[axis]);
            bmax[axis] = NavMax(bmax[axis], items[i].bmax[axis]);
        }
    }
}

// Ties go to the earlier axis, since only a strictly greater extent replaces the choice: 5, 5, 3
// gives 0.
int LongestAxis(int x, int y, int z) {
    int axis = 0;
    int longest = x;
    if (y > longest) {
        axis = 1;
        longest = y;
    }
    if (z > longest) axis = 2;
    return axis;
}

// Writes the tree for [imin, imax) in depth-first order, a parent directly before its subtree. A
// leaf holds a polygon index of 0 or more; an inner node holds minus the size of its subtree, so a
// traversal that misses its box can step over all of it. Three items give five nodes, with -5 in
// node 0, a leaf in node 1, -3 in node 2 and leaves in 3 and 4. The range must not be empty, or
// the recursion would never reach a leaf.
void Subdivide(NavBoundsItem* items, int imin, int imax, int& nodeCount, NavMeshBoundsNode* nodes) {
    const int first = nodeCount;
    NavMeshBoundsNode& node = nodes[nodeCount++];
    if (imax - imin == 1) {
        std::memcpy(node.bmin, items[imin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[imin].bmax, sizeof(node.bmax));
        node.i = items[imin].i;
        return;
    }
    CalcExtents(items, imin, imax, node.bmin, node.bmax);
    const int axis =
        LongestAxis(node.bmax[0] - node.bmin[0], node.bmax[1] - node.bmin[1], node.bmax[2] - node.bmin[2]);
    // Sorting moves the items, so from here on only the field i tells which polygon a box belongs
    // to.
    std::sort(items + imin, items + imax,
              [axis](const NavBoundsItem& a, const NavBoundsItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    // Splitting by count and not by position keeps both halves non-empty for two or more items and
    // the depth logarithmic, even when many boxes coincide.
    const int split = imin + (imax - imin) / 2;
    Subdivide(items, imin, split, nodeCount, nodes);
    Subdivide(items, split, imax, nodeCount, nodes);
    // Has to wait for both calls, since only then does nodeCount include all descendants.
    node.i = -(nodeCount - first);
}

// Indices that the builder itself follows must stay inside the arrays it was given.
bool MeshIsSound(const TileBuildParams& params) {
    for (int i = 0; i < params.polyCount; ++i) {
        const uint16_t* poly = &params.polys[i * 2 * params.nvp];
        const int nv = PolygonVertexCount(poly, params.nvp);
        // At least three corners also keeps the nv - 2 triangles of a fan positive.
        if (nv < 3) return false;
        for (int j = 0; j < nv; ++j) {
            if (poly[j] >= params.vertCount) return false;
            const uint16_t nei = poly[params.nvp + j];
            // With bit 15 set the entry is a border code and not an index, so it is exempt from
            // the range test.
            if (!(nei & 0x8000) && nei >= params.polyCount) return false;
        }
        if (!params.detailMeshes) continue;
        const uint32_t* detail = &params.detailMeshes[i * 4];
        // The first nv detail vertices repeat the polygon's own corners, so a smaller count would
        // make the later unsigned subtraction wrap. The sum is taken in 64 bits because a base of
        // 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits and pass.
        if (detail[1] < uint32_t(nv) || uint64_t(detail[0]) + detail[1] > uint64_t(params.detailVertCount)) return false;
        if (uint64_t(detail[2]) + detail[3] > uint64_t(params.detailTriCount)) return false;
        // Both counts are stored in 16 bits, and for vertices it is the number beyond the corners
        // that has to fit.
        if (detail[1] - nv > 0xFFFF || detail[3] > 0xFFFF) return false;
    }
    if (params.detailMeshes && params.detailTriCount > 0 && !params.detailTris) return false;
    if (params.detailMeshes && params.detailVertCount > 0 && !params.detailVerts) return false;
    // The user ids are left out on purpose: they are optional and read as 0 when absent, as are
    // polygon flags and areas.
    if (params.offMeshConCount > 0 &&
        (!params.offMeshConVerts || !params.offMeshConRad || !params.offMeshConFlags || !params.offMeshConLinkState ||
         !params.offMeshConLinkType || !params.offMeshConAreas || !params.offMeshConDir)) {
        return false;
    }
    return true;
}

// Turns a portal direction into the side numbering of ClassifyOffMeshPoint, where +x is 0, +z is
// 2, -x is 4 and -z is 6. A plain border yields 0, which in a neighbour field means that there is
// none.
uint16_t PortalCode(uint16_t entry) {
    switch (entry & 0xF) {
        case 0: return kNavExternalLink | 4;
        case 1: return kNavExternalLink | 2;
        case 2: return kNavExternalLink | 0;
        case 3: return kNavExternalLink | 6;
        default: return 0;
    }
}

// Computes one box per polygon. Heights are converted from cell heights to cell sizes, so that the
// single factor 1 / cs in the header serves all three axes.
void FillBoundsItems(const TileBuildParams& params, NavBoundsItem* items) {
    for (int i = 0; i < params.polyCount; ++i) {
        NavBoundsItem& item = items[i];
        item.i = i;
        const uint16_t* poly = &params.polys[i * 2 * params.nvp];
        const int nv = PolygonVertexCount(poly, params.nvp);
        const uint16_t* first = &params.verts[poly[0] * 3];
        for (int axis = 0; axis < 3; ++axis) item.bmin[axis] = item.bmax[axis] = first[axis];
        for (int j = 1; j < nv; ++j) {
            const uint16_t* v = &params.verts[poly[j] * 3];
            for (int axis = 0; axis < 3; ++axis) {
                item.bmin[axis] = NavMin(item.bmin[axis], v[axis]);
                item.bmax[axis] = NavMax(item.bmax[axis], v[axis]);
            }
        }
        // Detail vertices may lie above or below the flat polygon, so the height range starts from
        // the corners and is widened by each of them.
        if (params.detailMeshes) {
            float ymin = params.bmin[1] + item.bmin[1] * params.ch;
            float ymax = params.bmin[1] + item.bmax[1] * params.ch;
            const uint32_t base = params.detailMeshes[i * 4 + 0];
            const uint32_t count = params.detailMeshes[i * 4 + 1];
            for (uint32_t k = 0; k < count; ++k) {
                const float y = params.detailVerts[(base + k) * 3 + 1];
                ymin = NavMin(ymin, y);
                ymax = NavMax(ymax, y);
            }
            item.bmin[1] = static_cast<uint16_t>(NavTruncate(std::floor(ymin - params.bmin[1]) / params.cs, 0, 0xFFFF));
            item.bmax[1] = static_cast<uint16_t>(NavTruncate(std::ceil(ymax - params.bmin[1]) / params.cs, 0, 0xFFFF));
        } else {
            // Rounds outwards so the box never loses height: with ch = 0.2 and cs = 0.3, a height
            // of 7 is 4.67 cells, stored as 4 for the minimum and 5 for the maximum.
            item.bmin[1] = static_cast<uint16_t>(NavTruncate(std::floor(item.bmin[1] * params.ch / params.cs), 0, 0xFFFF));
            item.bmax[1] = static_cast<uint16_t>(NavTruncate(std::ceil(item.bmax[1] * params.ch / params.cs), 0, 0xFFFF));
        }
    }
}

}  // namespace

// Sides are numbered in eighths of a turn from +x through +z; height is ignored. The tests are
// half-open: a point on the minimum border is inside, one on the maximum border is outside, so a
// shared border belongs to one tile only. For a tile from 0 to 10, the point x = 10, z = 12 sets
// bits 1 and 2, code 3, and so side 1.
uint8_t ClassifyOffMeshPoint(const float* point, const float* bmin, const float* bmax) {
    const int code = (point[0] >= bmax[0] ? 1 : 0) | (point[2] >= bmax[2] ? 2 : 0) | (point[0] < bmin[0] ? 4 : 0) |
                     (point[2] < bmin[2] ? 8 : 0);
    switch (code) {
        case 1: return 0;
        case 3: return 1;
        case 2: return 2;
        case 6: return 3;
        case 4: return 4;
        case 12: return 5;
        case 8: return 6;
        case 9: return 7;
        default: return kNavNoSide;
    }
}

// Uses 2 x count - 1 nodes and leaves the items reordered.
int BuildBoundsTree(NavBoundsItem* items, int count, NavMeshBoundsNode* nodes) {
    if (count <= 0) return 0;
    int nodeCount = 0;
    Subdivide(items, 0, count, nodeCount, nodes);
    return nodeCount;
}

// The outputs are written only on success; on a refusal or failed allocation they keep their old
// values and whatever was allocated on the way is released.
bool BuildTileData(const TileBuildParams& params, unsigned char** outData, int* outSize) {
    if (params.nvp > kNavMeshMaxVertsPerPoly || params.nvp < 3) return false;
    if (params.vertCount == 0 || params.vertCount >= 0xFFFF) return false;
    if (!params.verts || !params.polys || params.polyCount <= 0) return false;
    if (params.vertCount < 0 || params.detailVertCount < 0 || params.detailTriCount < 0 ||
        params.offMeshConCount < 0) {
        return false;
    }
    if (!MeshIsSound(params)) {
        ErrorString("Navigation tile not built: a polygon or detail mesh names data it was not given");
        return false;
    }

    uint8_t* classes = nullptr;
    int storedConCount = 0;
    int offMeshLinkCount = 0;
    if (params.offMeshConCount > 0) {
        // Two bytes per connection: the side of the start, then the side of the end.
        classes = static_cast<uint8_t*>(NavAllocate(size_t(params.offMeshConCount) * 2, kNavAllocTemporary));
        if (!classes) return false;
        for (int i = 0; i < params.offMeshConCount; ++i) {
            const float* ends = &params.offMeshConVerts[i * 6];
            classes[i * 2 + 0] = ClassifyOffMeshPoint(&ends[0], params.bmin, params.bmax);
            classes[i * 2 + 1] = ClassifyOffMeshPoint(&ends[3], params.bmin, params.bmax);
            // The start alone decides whether this tile stores the connection. An end inside the
            // tile still reserves link room when the start lies elsewhere, as the connection lands
            // here.
            if (classes[i * 2 + 0] == kNavNoSide) {
                storedConCount++;
                offMeshLinkCount++;
            }
            if (classes[i * 2 + 1] == kNavNoSide) offMeshLinkCount++;
        }
    }
    // Polygons and vertices are addressed with 16 bits, and each stored connection adds one
    // polygon and two vertices to the mesh's own.
    if (params.polyCount + storedConCount > 0xFFFF || params.vertCount + storedConCount * 2 > 0xFFFF) {
        NavFree(classes);
        return false;
    }

    const int nvp = params.nvp;
    int edgeCount = 0;
    int portalCount = 0;
    for (int i = 0; i < params.polyCount; ++i) {
        const uint16_t* poly = &params.polys[i * 2 * nvp];
        const int nv = PolygonVertexCount(poly, nvp);
        for (int j = 0; j < nv; ++j) {
            edgeCount++;
            if ((poly[nvp + j] & 0x8000) && (poly[nvp + j] & 0xF) != 0xF) portalCount++;
        }
    }
    // An upper bound: one link per edge, two more per portal edge and two per connection end in
    // the tile. A lone quad with one portal and one connection inside the tile gets 4 + 2 + 4 =
    // 10.
    const int maxLinkCount = edgeCount + portalCount * 2 + offMeshLinkCount * 2;

    int detailVertCount = 0;
    int detailTriCount = 0;
    if (params.detailMeshes) {
        for (int i = 0; i < params.polyCount; ++i) {
            const int nv = PolygonVertexCount(&params.polys[i * 2 * nvp], nvp);
            // Only vertices beyond the corners are stored, as the corners already exist as tile
            // vertices. A quad with 9 detail vertices adds 5.
            detailVertCount += static_cast<int>(params.detailMeshes[i * 4 + 1]) - nv;
        }
        detailTriCount = params.detailTriCount;
    } else {
        for (int i = 0; i < params.polyCount; ++i) {
            detailTriCount += PolygonVertexCount(&params.polys[i * 2 * nvp], nvp) - 2;
        }
    }

    NavMeshTileHeader h = {};
    h.magic = kNavMeshMagic;
    h.version = kNavMeshVersion;
    h.x = params.tileX;
    h.y = params.tileY;
    h.layer = params.tileLayer;
    h.userId = params.userId;
    h.polyCount = params.polyCount + storedConCount;
    h.vertCount = params.vertCount + storedConCount * 2;
    h.maxLinkCount = maxLinkCount;
    h.detailMeshCount = params.polyCount;
    h.detailVertCount = detailVertCount;
    h.detailTriCount = detailTriCount;
    // One node more than the tree fills; the spare stays zero.
    h.bvNodeCount = params.buildBvTree ? params.polyCount * 2 : 0;
    h.offMeshConCount = storedConCount;
    h.offMeshBase = params.polyCount;
    h.flags = params.tileFlags;
    h.walkableHeight = params.walkableHeight;
    h.walkableRadius = params.walkableRadius;
    h.walkableClimb = params.walkableClimb;
    VecCopy(h.bmin, params.bmin);
    VecCopy(h.bmax, params.bmax);
    h.bvQuantFactor = 1.0f / params.cs;

    const int64_t dataSize = NavMeshTileDataSize(h);
    // The size is reported through an int, so the 64-bit total is tested before it is narrowed.
    if (dataSize > 0x7FFFFFFF) {
        NavFree(classes);
        return false;
    }
    unsigned char* data = static_cast<unsigned char*>(NavAllocate(size_t(dataSize), kNavAllocPermanent));
    if (!data) {
        NavFree(classes);
        return false;
    }
    // Whatever the passes below do not write, such as the whole link section, is therefore zero.
    std::memset(data, 0, size_t(dataSize));
    std::memcpy(data, &h, sizeof(h));

    // The order and sizes of the sections must match what NavMeshTileDataSize added up, or the
    // last ones would run past the block.
    unsigned char* p = data + sizeof(NavMeshTileHeader);
    float* verts = reinterpret_cast<float*>(p);
    p += 12 * size_t(h.vertCount);
    NavMeshPolygon* polys = reinterpret_cast<NavMeshPolygon*>(p);
    p += sizeof(NavMeshPolygon) * size_t(h.polyCount);
    // Only room is set aside for links; nothing here fills them.
    p += sizeof(NavMeshPolygonLink) * size_t(h.maxLinkCount);
    NavMeshDetailMesh* detailMeshes = reinterpret_cast<NavMeshDetailMesh*>(p);
    p += sizeof(NavMeshDetailMesh) * size_t(h.detailMeshCount);
    float* detailVerts = reinterpret_cast<float*>(p);
    p += 12 * size_t(h.detailVertCount);
    NavMeshDetailTriangle* detailTris = reinterpret_cast<NavMeshDetailTriangle*>(p);
    p += sizeof(NavMeshDetailTriangle) * size_t(h.detailTriCount);
    NavMeshBoundsNode* nodes = reinterpret_cast<NavMeshBoundsNode*>(p);
    p += sizeof(NavMeshBoundsNode) * size_t(h.bvNodeCount);
    NavMeshOffMeshLink* cons = reinterpret_cast<NavMeshOffMeshLink*>(p);

    for (int i = 0; i < params.vertCount; ++i) {
        const uint16_t* q = &params.verts[i * 3];
        float* v = &verts[i * 3];
        v[0] = params.bmin[0] + q[0] * params.cs;
        v[1] = params.bmin[1] + q[1] * params.ch;
        v[2] = params.bmin[2] + q[2] * params.cs;
    }
    // The counter n advances only for stored connections, so connection n owns vertices vertCount
    // + 2n and the one after. The later loops must skip the same entries.
    for (int i = 0, n = 0; i < params.offMeshConCount; ++i) {
        if (classes[i * 2] != kNavNoSide) continue;
        const float* ends = &params.offMeshConVerts[i * 6];
        VecCopy(&verts[(params.vertCount + n * 2) * 3], &ends[0]);
        VecCopy(&verts[(params.vertCount + n * 2 + 1) * 3], &ends[3]);
        n++;
    }

    for (int i = 0; i < params.polyCount; ++i) {
        const uint16_t* src = &params.polys[i * 2 * nvp];
        NavMeshPolygon& poly = polys[i];
        poly.vertCount = static_cast<uint8_t>(PolygonVertexCount(src, nvp));
        poly.flags = params.polyFlags ? params.polyFlags[i] : 0;
        poly.SetArea(params.polyAreas ? params.polyAreas[i] : 0);
        poly.SetType(kNavPolyTypeGround);
        for (int j = 0; j < poly.vertCount; ++j) {
            poly.verts[j] = src[j];
            const uint16_t entry = src[nvp + j];
            // Inner neighbours are stored plus one because 0 stands for no neighbour: polygon 0
            // becomes 1.
            poly.neis[j] = (entry & 0x8000) ? PortalCode(entry) : static_cast<uint16_t>(entry + 1);
        }
    }
    for (int i = 0, n = 0; i < params.offMeshConCount; ++i) {
        if (classes[i * 2] != kNavNoSide) continue;
        NavMeshPolygon& poly = polys[params.polyCount + n];
        poly.vertCount = 2;
        poly.verts[0] = static_cast<uint16_t>(params.vertCount + n * 2);
        poly.verts[1] = static_cast<uint16_t>(params.vertCount + n * 2 + 1);
        // The active bit is set whatever state the input gives.
        poly.LinkState() = static_cast<uint16_t>(params.offMeshConLinkState[i] | kLinkStateActive);
        poly.LinkType() = params.offMeshConLinkType[i];
        poly.flags = params.offMeshConFlags[i];
        poly.SetArea(params.offMeshConAreas[i]);
        poly.SetType(kNavPolyTypeOffMeshConnection);
        n++;
    }

    if (params.detailMeshes) {
        uint32_t vertBase = 0;
        for (int i = 0; i < params.polyCount; ++i) {
            const uint32_t* src = &params.detailMeshes[i * 4];
            const uint32_t nv = polys[i].vertCount;
            // Cannot wrap, since MeshIsSound refused any detail count below the corner count.
            const uint32_t extra = src[1] - nv;
            NavMeshDetailMesh& detail = detailMeshes[i];
            detail.vertBase = vertBase;
            detail.vertCount = static_cast<uint16_t>(extra);
            // Triangles are copied as one array, so their bases stay valid, whereas vertex bases
            // are renumbered because the corners are dropped. Two quads with 6 and 7 detail
            // vertices get vertex bases 0 and 2.
            detail.triBase = src[2];
            detail.triCount = static_cast<uint16_t>(src[3]);
            if (extra) std::memcpy(&detailVerts[vertBase * 3], &params.detailVerts[(src[0] + nv) * 3], 12 * extra);
            vertBase += extra;
        }
        if (params.detailTriCount) {
            std::memcpy(detailTris, params.detailTris, sizeof(NavMeshDetailTriangle) * size_t(params.detailTriCount));
        }
    } else {
        // Without a detail mesh each polygon becomes a fan around its corner 0: a pentagon gives
        // (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        int triBase = 0;
        for (int i = 0; i < params.polyCount; ++i) {
            const int nv = polys[i].vertCount;
            NavMeshDetailMesh& detail = detailMeshes[i];
            detail.vertBase = 0;
            detail.vertCount = 0;
            detail.triBase = static_cast<uint32_t>(triBase);
            detail.triCount = static_cast<uint16_t>(nv - 2);
            for (int j = 2; j < nv; ++j) {
                NavMeshDetailTriangle& tri = detailTris[triBase++];
                tri.verts[0] = 0;
                tri.verts[1] = static_cast<uint16_t>(j - 1);
                tri.verts[2] = static_cast<uint16_t>(j);
                // Edge (j - 1, j) always lies on the polygon's boundary, the first and last
                // triangles' outer edges too.
                tri.edgeFlags = 1 << 2;
                // Each edge has two bits in the flags. In a pentagon the three triangles get 5, 4
                // and 20; a lone triangle is first and last at once and gets 21.
                if (j == 2) tri.edgeFlags |= 1 << 0;
                if (j == nv - 1) tri.edgeFlags |= 1 << 4;
            }
        }
    }

    if (params.buildBvTree) {
        NavBoundsItem* items =
            static_cast<NavBoundsItem*>(NavAllocate(sizeof(NavBoundsItem) * size_t(params.polyCount), kNavAllocTemporary));
        // The block is already allocated at this point, so it has to be released along with the
        // classes.
        if (!items) {
            NavFree(classes);
            NavFree(data);
            return false;
        }
        FillBoundsItems(params, items);
        BuildBoundsTree(items, params.polyCount, nodes);
        NavFree(items);
    }

    for (int i = 0, n = 0; i < params.offMeshConCount; ++i) {
        if (classes[i * 2] != kNavNoSide) continue;
        NavMeshOffMeshLink& con = cons[n];
        const float* ends = &params.offMeshConVerts[i * 6];
        VecCopy(con.start, &ends[0]);
        VecCopy(con.end, &ends[3]);
        con.radius = params.offMeshConRad[i];
        con.costOverride = 0.0f;
        // Ties the record to the polygon written for the same n above.
        con.poly = static_cast<uint16_t>(params.polyCount + n);
        con.flags = params.offMeshConDir[i] ? kOffMeshLinkBidirectional : 0;
        // The side on which the end leaves the tile, or kNavNoSide when it lies in this tile as
        // well.
        con.side = classes[i * 2 + 1];
        con.userId = params.offMeshConUserId ? params.offMeshConUserId[i] : 0;
        n++;
    }

    NavFree(classes);
    *outData = data;
    *outSize = static_cast<int>(dataSize);
    return true;
}
