/*
 * Answers position, path, ray and wall queries on a tiled navigation mesh by walking from polygon
 * to polygon along the links stored in the tiles. Init must succeed before any search, because it
 * provides the node pools and the open list. A path search is spread over calls: BeginPathSearch,
 * ContinuePathSearch while in progress, then one of the two finishing calls. EdgeSearch,
 * DistanceToWall and CollectPolysAround clear the same large pool and open list, so running one
 * between those calls destroys the path search. SlideAlongSurface and CollectLocalNeighbourhood
 * use the tiny pool, and the ray casts use no nodes.
 */
#include "Runtime/Navigation/NavQuery.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Navigation/SearchNodeHeap.h"
#include "Runtime/Navigation/SearchNodePool.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Navigation/dtHeightQuery.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

const float kFloatMax = FLT_MAX;
const int kMaxTilesPerCell = 32;
const int kMaxNearestCandidates = 128;
// Queue length of the two breadth-first walks on the tiny pool. SlideAlongSurface shifts its queue
// down, so there it bounds the nodes waiting at one time. CollectLocalNeighbourhood does not reuse
// slots, so there it bounds the polygons expanded in one call.
const int kMaxQueue = 48;
const int kTinyPoolNodes = 64;
const int kTinyPoolBuckets = 32;
// Keeps the estimate slightly under the straight distance, so that rounding does not lift it above
// the real remainder where a unit of travel costs 1. A goal 100 units away is estimated at 99.9.
const float kHeuristicScale = 0.999f;

// Returns null when the allocator has no memory, so callers test the result. The object must be
// released with NavDelete and not with a delete expression, because its storage comes from
// NavAllocate.
template <class T, class... Args>
T* NavNew(Args... args) {
    void* memory = NavAllocate(sizeof(T), kNavAllocPermanent);
    return memory ? new (memory) T(args...) : nullptr;
}

// Placement new has no matching delete expression, so the destructor is run by hand before the
// storage goes back to the allocator. Null is accepted, which lets the query's destructor run when
// Init was never called or failed half way.
template <class T>
void NavDelete(T* object) {
    if (!object) return;
    object->~T();
    NavFree(object);
}

// verts needs room for kNavMeshMaxVertsPerPoly points of three floats. The polygon holds indices
// into the tile's vertex array, so index 7 is read from floats 21 to 23.
int GatherPolyVerts(const NavMeshTile* tile, const NavMeshPolygon* poly, float* verts) {
    const int count = poly->vertCount;
    for (int i = 0; i < count; ++i) VecCopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return count;
}

const float* PolyVertex(const NavMeshTile* tile, const NavMeshPolygon* poly, int index) {
    return &tile->verts[poly->verts[index] * 3];
}

// Reverses the parent chain ending at node and writes it from the start on.
int WriteReversedChain(SearchNodePool& pool, SearchNode* node, PolygonRef* path, int maxPath, bool* truncated) {
    // First pass: each node is pointed at the one visited before it, so end, B, start becomes
    // start, B, end without extra storage. Parent index 0 stands for no parent, which is how the
    // null before the first node is stored. This overwrites the parent links in the pool, so the
    // search tree cannot be used for a second path afterwards.
    SearchNode* previous = nullptr;
    // A chain cannot have more nodes than the pool, so the guard ends the loop even if the parents
    // formed a cycle.
    for (int guard = 0; node && guard < pool.GetMaxNodes(); ++guard) {
        SearchNode* next = pool.GetNodeAtIndex(node->GetParent());
        node->SetParent(pool.GetNodeIndex(previous));
        previous = node;
        node = next;
    }
    int count = 0;
    *truncated = false;
    // Second pass: the start comes first, so a short buffer keeps the beginning of the path. Four
    // polygons with maxPath 3 give the first three and set truncated; three polygons fit without
    // it.
    for (node = previous; node; node = pool.GetNodeAtIndex(node->GetParent())) {
        if (count >= maxPath) {
            *truncated = true;
            break;
        }
        path[count++] = node->id;
    }
    return count;
}

bool IsFinite(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A stretch of a polygon edge in steps of 1/255 of its length. The bounds are signed 16-bit values
// because GetWallSegments adds end markers reaching from -1 to 256, outside the byte range of a
// link's bmin and bmax.
struct SegmentInterval {
    PolygonRef ref;
    int16_t tmin;
    int16_t tmax;
};

// Keeps the array sorted along the edge. With 51..204 stored, -1..0 goes to the front because 0 is
// not greater than 51, and 255..256 goes to the end. The tail is moved with memmove since source
// and target overlap. A full array is left unchanged.
void InsertInterval(SegmentInterval* intervals, int& count, int maxCount, int16_t tmin, int16_t tmax, PolygonRef ref) {
    if (count + 1 > maxCount) return;
    int index = 0;
    while (index < count && tmax > intervals[index].tmin) index++;
    if (count - index) std::memmove(intervals + index + 1, intervals + index, sizeof(SegmentInterval) * (count - index));
    intervals[index].ref = ref;
    intervals[index].tmin = tmin;
    intervals[index].tmax = tmax;
    count++;
}

}  // namespace

NavQuery::NavQuery()
    : m_Mesh(nullptr), m_HeightQuery(nullptr), m_Search(), m_TinyNodePool(nullptr), m_NodePool(nullptr),
      m_OpenList(nullptr) {}

// The pools and the open list belong to the query. The mesh and the height query are not released
// here, so they stay the responsibility of whoever provided them.
NavQuery::~NavQuery() {
    NavDelete(m_TinyNodePool);
    NavDelete(m_NodePool);
    NavDelete(m_OpenList);
}

// The new query has neither mesh nor pools until Init succeeds. Null means that the allocator had
// no memory. Release it with Destroy, which runs the destructor before handing the storage back to
// the same allocator.
NavQuery* NavQuery::Create() {
    void* memory = NavAllocate(sizeof(NavQuery), kNavAllocPermanent);
    return memory ? new (memory) NavQuery() : nullptr;
}

void NavQuery::Destroy(NavQuery* query) {
    if (!query) return;
    query->~NavQuery();
    NavFree(query);
}

namespace {

// Keeps a pool or heap that is big enough (emptied), replaces a smaller one.
template <class T, class... Args>
bool Provide(T*& object, int wanted, int have, Args... args) {
    // Clearing is enough when the capacity suffices, so repeated Init calls with the same or a
    // smaller size allocate nothing. A pool that is larger than asked for keeps its size.
    if (object && have >= wanted) {
        object->Clear();
        return true;
    }
    NavDelete(object);
    object = NavNew<T>(args...);
    // A constructor cannot return an error, so a pool or heap that could not set itself up is
    // recognised by IsValid and removed. The pointer is then null, and a later Init tries again
    // from nothing.
    if (object && !object->IsValid()) {
        NavDelete(object);
        object = nullptr;
    }
    return object != nullptr;
}

}  // namespace

// May be called again to change the mesh or the node limit. The mesh is already replaced when
// memory runs out, and one or more of the pools can then be null, so no search may run until a
// later Init succeeds.
NavStatus NavQuery::Init(const TiledNavMesh* mesh, int maxNodes) {
    if (maxNodes <= 0 || maxNodes > 65535) return kNavFailure | kNavInvalidParam;
    m_Mesh = mesh;
    // The saved search keeps a pointer to a node of the large pool. It has to go before that pool
    // is emptied or replaced below.
    ClearPathSearch();
    // Aims at about four nodes for each hash bucket: 2048 nodes start from the quotient 512. With
    // fewer than 4 nodes the quotient is 0, and NavMax still makes sure of one bucket.
    const int hashSize = NavMax(1, static_cast<int>(NextPow2(static_cast<uint32_t>(maxNodes / 4))));
    if (!Provide(m_NodePool, maxNodes, m_NodePool ? m_NodePool->GetMaxNodes() : 0, maxNodes, hashSize) ||
        !Provide(m_TinyNodePool, 1, m_TinyNodePool ? 1 : 0, kTinyPoolNodes, kTinyPoolBuckets) ||
        !Provide(m_OpenList, maxNodes, m_OpenList ? m_OpenList->Capacity() : 0, maxNodes)) {
        return kNavFailure | kNavOutOfMemory;
    }
    return kNavSuccess;
}

// A byte clear works because the search state holds plain values and pointers it does not own,
// such as the filter and the last best node. A member with a constructor or an owned resource
// would break it.
void NavQuery::ClearPathSearch() {
    std::memset(&m_Search, 0, sizeof(m_Search));
}

// ---------------------------------------------------------------------------------------
// Polygons in a box and nearest polygons

int NavQuery::QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax,
                                  const NavQueryFilter* filter, PolygonRef* polys, int maxPolys) const {
    return m_Mesh->QueryPolygonsInTile(tile, qmin, qmax, polys, maxPolys, filter);
}

// halfExtents reach from the centre to the faces of the box, so a centre at 10 with 2 covers 8 to
// 12. A mesh that reports no cell range, or a box that meets no polygon, is a success with a count
// of 0.
NavStatus NavQuery::QueryPolygons(const float* centre, const float* halfExtents, const NavQueryFilter* filter,
                                  PolygonRef* polys, int* polyCount, int maxPolys) const {
    *polyCount = 0;
    float bmin[3], bmax[3];
    VecSub(bmin, centre, halfExtents);
    VecAdd(bmax, centre, halfExtents);
    // A box that cannot be placed on the grid would make the cell walk below unbounded.
    if (!IsFinite(bmin) || !IsFinite(bmax)) return kNavFailure | kNavInvalidParam;
    int cellMin[2], cellMax[2];
    if (!m_Mesh->GetTileCellRange(&cellMin[0], &cellMin[1], &cellMax[0], &cellMax[1])) return kNavSuccess;
    int minx, miny, maxx, maxy;
    m_Mesh->CalcTileLoc(bmin, &minx, &miny);
    m_Mesh->CalcTileLoc(bmax, &maxx, &maxy);
    // Clamping to the range of cells in use keeps a huge box from visiting endless empty cells. A
    // box beside the mesh ends with its minimum above its maximum: cells 5 to 9 against 0 to 3
    // give 5 and 3, and the loops do not run.
    minx = NavMax(minx, cellMin[0]);
    miny = NavMax(miny, cellMin[1]);
    maxx = NavMin(maxx, cellMax[0]);
    maxy = NavMin(maxy, cellMax[1]);
    int count = 0;
    // The counters are wider than the cell indices, so stepping past a last cell at the largest
    // int does not overflow.
    for (int64_t y = miny; y <= maxy; ++y) {
        for (int64_t x = minx; x <= maxx; ++x) {
            const NavMeshTile* tiles[kMaxTilesPerCell];
            const int tileCount = m_Mesh->GetTilesAt(static_cast<int>(x), static_cast<int>(y), tiles, kMaxTilesPerCell);
            for (int i = 0; i < tileCount; ++i) {
                count += QueryPolygonsInTile(tiles[i], bmin, bmax, filter, polys + count, maxPolys - count);
                // Each tile writes behind the results so far and gets the room that is left. The
                // flag is raised as soon as the buffer is full, also when the last polygon just
                // fitted, so it means that there may be more.
                if (count >= maxPolys) {
                    *polyCount = count;
                    return kNavSuccess | kNavBufferTooSmall;
                }
            }
        }
    }
    *polyCount = count;
    return kNavSuccess;
}

// Success with a reference of 0 means that no polygon in the box passed the filter; nearestPoint
// is then not written. The choice is made among the first kMaxNearestCandidates polygons gathered,
// and the too-small flag of the box query is not passed on.
NavStatus NavQuery::FindNearestPoly(const float* centre, const float* halfExtents, const NavQueryFilter* filter,
                                    PolygonRef* nearestRef, float* nearestPoint) const {
    *nearestRef = 0;
    PolygonRef polys[kMaxNearestCandidates];
    int count = 0;
    if (NavStatusFailed(QueryPolygons(centre, halfExtents, filter, polys, &count, kMaxNearestCandidates))) {
        return kNavFailure | kNavInvalidParam;
    }
    *nearestRef = NearestOf(polys, count, centre, nearestPoint);
    return kNavSuccess;
}

// Compares the distance from centre to the closest point of each candidate, height included. The
// strict comparison keeps the earlier candidate on a tie. nearestPoint may be null.
PolygonRef NavQuery::NearestOf(const PolygonRef* polys, int count, const float* centre, float* nearestPoint) const {
    PolygonRef nearest = 0;
    float nearestDistanceSqr = kFloatMax;
    for (int i = 0; i < count; ++i) {
        float closest[3];
        ClosestPointOnPoly(polys[i], centre, closest);
        const float d = VecDistSqr(centre, closest);
        if (d < nearestDistanceSqr) {
            if (nearestPoint) VecCopy(nearestPoint, closest);
            nearestDistanceSqr = d;
            nearest = polys[i];
        }
    }
    return nearest;
}

PolygonRef NavQuery::FindNearestPolyInTile(const NavMeshTile* tile, const float* centre, const float* halfExtents,
                                           const NavQueryFilter* filter, float* nearestPoint) const {
    float bmin[3], bmax[3];
    VecSub(bmin, centre, halfExtents);
    VecAdd(bmax, centre, halfExtents);
    PolygonRef polys[kMaxNearestCandidates];
    const int count = QueryPolygonsInTile(tile, bmin, bmax, filter, polys, kMaxNearestCandidates);
    return NearestOf(polys, count, centre, nearestPoint);
}

// Writes the plain nearest result first and replaces it when the push away from the walls
// succeeds. If the push fails, the caller gets a failing status together with the unpushed polygon
// and point, so the status alone does not say whether a polygon was found. Without a polygon the
// point is set to centre.
NavStatus NavQuery::FindNearestPolyAwayFromWalls(const float* centre, const float* halfExtents,
                                                 const NavQueryFilter* filter, PolygonRef* nearestRef,
                                                 float* nearestPoint) {
    float found[3];
    NavStatus status = FindNearestPoly(centre, halfExtents, filter, nearestRef, found);
    if (!*nearestRef) {
        VecCopy(nearestPoint, centre);
        return status;
    }
    VecCopy(nearestPoint, found);
    // The negated comparison also catches a radius that is not a number, which then ends here like
    // zero or a negative one.
    if (NavStatusFailed(status) || !(filter->GetRadius() > 0.0f)) return status;
    PolygonRef moved = *nearestRef;
    float movedPoint[3];
    status = MoveAwayFromWalls(found, *nearestRef, filter, centre, &moved, movedPoint);
    if (!NavStatusFailed(status)) {
        *nearestRef = moved;
        VecCopy(nearestPoint, movedPoint);
    }
    return status;
}

// Finds the point first, either pos itself or the nearest spot on an edge, and then replaces its y
// with the surface height. If no height is found, y stays that of pos, or the one interpolated
// along the edge. An off-mesh connection has no area, so the nearer of its two end points is the
// answer, the first one on a tie.
NavStatus NavQuery::ClosestPointOnPoly(PolygonRef ref, const float* pos, float* closest) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return kNavFailure | kNavInvalidParam;
    if (poly->GetType() == kNavPolyTypeOffMeshConnection) {
        const float* a = PolyVertex(tile, poly, 0);
        const float* b = PolyVertex(tile, poly, 1);
        VecCopy(closest, VecDistSqr(pos, a) <= VecDistSqr(pos, b) ? a : b);
        return kNavSuccess;
    }
    float verts[kNavMeshMaxVertsPerPoly * 3];
    float distances[kNavMeshMaxVertsPerPoly];
    float ts[kNavMeshMaxVertsPerPoly];
    const int count = GatherPolyVerts(tile, poly, verts);
    if (PointInPolygon(pos, verts, count)) {
        VecCopy(closest, pos);
    } else {
        DistancePtPolyEdgesSqr(pos, verts, count, distances, ts);
        int nearest = 0;
        for (int i = 1; i < count; ++i) {
            if (distances[i] < distances[nearest]) nearest = i;
        }
        // ts tells how far along its edge each nearest point lies, 0 at the first vertex and 1 at
        // the second. The modulo closes the polygon: with 5 vertices, edge 4 runs from vertex 4
        // back to vertex 0.
        VecLerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], ts[nearest]);
    }
    float height;
    // On tiles with a height mesh a failed lookup is followed by a second try on the triangles
    // spanned by the polygon's own corners, so a point that the detailed surface does not cover
    // can still get a height.
    if (!NavStatusFailed(GetPolyHeight(ref, closest, &height))) {
        closest[1] = height;
    } else if ((tile->header->flags & kNavTileFlagHeightMesh) &&
               !NavStatusFailed(PolygonFanHeight(tile, poly, closest, &height))) {
        closest[1] = height;
    }
    return kNavSuccess;
}

// Does no height lookup, unlike ClosestPointOnPoly. A point inside comes back unchanged, and a
// point outside gets the y interpolated along the nearest edge, so y need not lie on the detailed
// surface.
NavStatus NavQuery::ClosestPointOnPolyBoundary(PolygonRef ref, const float* pos, float* closest) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return kNavFailure | kNavInvalidParam;
    float verts[kNavMeshMaxVertsPerPoly * 3];
    float distances[kNavMeshMaxVertsPerPoly];
    float ts[kNavMeshMaxVertsPerPoly];
    const int count = GatherPolyVerts(tile, poly, verts);
    if (DistancePtPolyEdgesSqr(pos, verts, count, distances, ts)) {
        VecCopy(closest, pos);
        return kNavSuccess;
    }
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        if (distances[i] < distances[nearest]) nearest = i;
    }
    VecLerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], ts[nearest]);
    return kNavSuccess;
}

// Gives the opening through which one polygon leads into the other. A link from the first to the
// second must exist, so two valid references still fail when the polygons do not touch. The types
// are written before that test and are valid even then. left and right follow the vertex order of
// the edge, which FindCornerPath depends on.
NavStatus NavQuery::GetPortalPoints(PolygonRef from, PolygonRef to, float* left, float* right, uint8_t* fromType,
                                    uint8_t* toType) const {
    const NavMeshTile* fromTile;
    const NavMeshPolygon* fromPoly;
    const NavMeshTile* toTile;
    const NavMeshPolygon* toPoly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(from, &fromTile, &fromPoly))) return kNavFailure | kNavInvalidParam;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(to, &toTile, &toPoly))) return kNavFailure | kNavInvalidParam;
    if (fromType) *fromType = fromPoly->GetType();
    if (toType) *toType = toPoly->GetType();

    const NavMeshPolygonLink* link = nullptr;
    for (uint32_t i = fromPoly->firstLink; i != kNavNullLink; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (!link) return kNavFailure | kNavInvalidParam;

    if (fromPoly->GetType() == kNavPolyTypeOffMeshConnection) {
        // An off-mesh connection has two vertices, and the low bit of the link's edge selects the
        // one where the path leaves. The opening is a single point, so left and right are equal.
        const float* v = PolyVertex(fromTile, fromPoly, link->edge & 1);
        VecCopy(left, v);
        VecCopy(right, v);
        return kNavSuccess;
    }
    if (toPoly->GetType() == kNavPolyTypeOffMeshConnection) {
        // The link from the landing polygon carries kNavNoEdge and does not tell which end is
        // meant. The connection's own links do, so the one leading back to the from polygon is
        // looked up. Without such a link the call fails.
        for (uint32_t i = toPoly->firstLink; i != kNavNullLink; i = toTile->links[i].next) {
            if (toTile->links[i].ref != from) continue;
            const float* v = PolyVertex(toTile, toPoly, toTile->links[i].edge & 1);
            VecCopy(left, v);
            VecCopy(right, v);
            return kNavSuccess;
        }
        return kNavFailure | kNavInvalidParam;
    }
    const float* v0 = PolyVertex(fromTile, fromPoly, link->edge);
    const float* v1 = PolyVertex(fromTile, fromPoly, (link->edge + 1) % fromPoly->vertCount);
    VecCopy(left, v0);
    VecCopy(right, v1);
    // A link to another tile may cover a part of the edge, stored in steps of 1/255. With bmin 51
    // and bmax 204 the opening runs from 0.2 to 0.8 of the edge. Links inside the tile and links
    // over the full range keep the exact vertices.
    if (link->side != kNavNoSide && !(link->bmin == 0 && link->bmax == 255)) {
        const float scale = 1.0f / 255.0f;
        VecLerp(left, v0, v1, link->bmin * scale);
        VecLerp(right, v0, v1, link->bmax * scale);
    }
    return kNavSuccess;
}

NavStatus NavQuery::GetEdgeMidPoint(PolygonRef from, PolygonRef to, float* mid) const {
    float left[3], right[3];
    const NavStatus status = GetPortalPoints(from, to, left, right, nullptr, nullptr);
    if (NavStatusFailed(status)) return status;
    VecLerp(mid, left, right, 0.5f);
    return kNavSuccess;
}

// ---------------------------------------------------------------------------------------
// Path search

NavStatus NavQuery::BeginPathSearch(PolygonRef startRef, PolygonRef endRef, const float* startPos,
                                    const float* endPos, const NavQueryFilter* filter) {
    ClearPathSearch();
    // Failure is the starting value, so the early return for invalid references leaves a state
    // that ContinuePathSearch hands back and FinishPathSearch rejects.
    m_Search.status = kNavFailure;
    m_Search.startRef = startRef;
    m_Search.endRef = endRef;
    VecCopy(m_Search.startPos, startPos);
    VecCopy(m_Search.endPos, endPos);
    // The filter is kept as a pointer and used again by ContinuePathSearch, so it must live until
    // the search is finished.
    m_Search.filter = filter;
    if (!startRef || !endRef || !m_Mesh->IsValidPolyRef(startRef) || !m_Mesh->IsValidPolyRef(endRef)) {
        return kNavFailure | kNavInvalidParam;
    }
    // The pools stay untouched here. FinishPathSearch recognises equal references and writes the
    // single polygon itself.
    if (startRef == endRef) {
        m_Search.status = kNavSuccess;
        return m_Search.status;
    }
    m_NodePool->Clear();
    m_OpenList->Clear();
    float closest[3];
    // The estimate starts at the point of the polygon closest to the goal and not at startPos.
    // Neighbours are estimated the same way later, which makes the values comparable when
    // lastBestNode is chosen.
    ClosestPointOnPoly(startRef, endPos, closest);
    const float heuristic = VecDist(closest, endPos) * kHeuristicScale;
    SearchNode* start = m_NodePool->GetNode(startRef);
    VecCopy(start->pos, startPos);
    start->cost = 0.0f;
    start->total = heuristic;
    start->parentAndFlags = 0;
    start->SetFlags(kSearchNodeOpen);
    m_OpenList->Push(start);
    m_Search.lastBestNode = start;
    m_Search.lastBestNodeCost = heuristic;
    m_Search.status = kNavInProgress;
    return m_Search.status;
}

// Expands up to maxIterations nodes and may be called again while the status is in progress. The
// pool and the open list hold the state between calls. Both end references are checked again at
// the start, since the mesh can change between calls. iterationsDone may be null, and the two
// early returns do not write it.
NavStatus NavQuery::ContinuePathSearch(int maxIterations, int* iterationsDone) {
    if (!NavStatusInProgress(m_Search.status)) return m_Search.status;
    if (!m_Mesh->IsValidPolyRef(m_Search.startRef) || !m_Mesh->IsValidPolyRef(m_Search.endRef)) {
        m_Search.status = kNavFailure;
        return m_Search.status;
    }
    const NavQueryFilter* filter = m_Search.filter;
    int iterations = 0;
    while (iterations < maxIterations && !m_OpenList->Empty()) {
        SearchNode* best = m_OpenList->Pop();
        best->SetFlags(kSearchNodeClosed);
        iterations++;
        // The search ends when the goal is taken from the open list and not when it is first seen,
        // because until then a cheaper way into it may still turn up.
        if (best->id == m_Search.endRef) {
            m_Search.lastBestNode = best;
            m_Search.status = kNavSuccess | (m_Search.status & kNavStatusDetailMask);
            if (iterationsDone) *iterationsDone = iterations;
            return m_Search.status;
        }
        const NavMeshTile* bestTile;
        const NavMeshPolygon* bestPoly;
        if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(best->id, &bestTile, &bestPoly))) {
            m_Search.status = kNavFailure;
            if (iterationsDone) *iterationsDone = iterations;
            return m_Search.status;
        }
        // The start has parent index 0, so its parentRef stays 0. For other nodes the parent's
        // reference is needed to skip the link leading straight back.
        PolygonRef parentRef = 0;
        if (best->GetParent()) {
            parentRef = m_NodePool->GetNodeAtIndex(best->GetParent())->id;
            const NavMeshTile* parentTile;
            const NavMeshPolygon* parentPoly;
            if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(parentRef, &parentTile, &parentPoly))) {
                m_Search.status = kNavFailure;
                if (iterationsDone) *iterationsDone = iterations;
                return m_Search.status;
            }
        }
        for (uint32_t i = bestPoly->firstLink; i != kNavNullLink; i = bestTile->links[i].next) {
            const PolygonRef neighbourRef = bestTile->links[i].ref;
            if (!neighbourRef || neighbourRef == parentRef) continue;
            const NavMeshTile* neighbourTile;
            const NavMeshPolygon* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!filter->PassFilter(*neighbourPoly)) continue;
            SearchNode* neighbour = m_NodePool->GetNode(neighbourRef);
            // A full pool does not end the search. The neighbour is left out and the flag stays in
            // the status up to the finishing call, which tells the caller that a better path may
            // have been missed.
            if (!neighbour) {
                m_Search.status |= kNavOutOfNodes;
                continue;
            }
            // Flags of 0 mark a node met for the first time. Its position is fixed now, and later
            // visits through other polygons keep it.
            if (neighbour->GetFlags() == 0) {
                float left[3], right[3];
                if (NavStatusFailed(GetPortalPoints(best->id, neighbourRef, left, right, nullptr, nullptr))) {
                    if (iterationsDone) *iterationsDone = iterations;
                    return kNavFailure;
                }
                float d[3], toBest[3];
                VecSub(d, right, left);
                const float lengthSqr = VecDot(d, d);
                // On a portal shorter than 0.01 the division below would be unstable or by zero,
                // so its left end serves as the position.
                if (lengthSqr <= 0.0001f) {
                    VecCopy(neighbour->pos, left);
                } else {
                    VecSub(toBest, best->pos, left);
                    // Crosses the portal at the point nearest to the current position but keeps
                    // off its ends. For a portal from x 0 to 10 and a position at x 12, the
                    // projection is 120 / 100 = 1.2, which is clamped to 0.95 and gives x 9.5.
                    const float t = NavClamp(VecDot(toBest, d) / lengthSqr, 0.05f, 0.95f);
                    VecMad(neighbour->pos, left, d, t);
                }
            }
            float cost = best->cost + filter->GetCost(best->pos, neighbour->pos, bestTile, bestPoly);
            float heuristic;
            // Entering the goal polygon includes the last leg to endPos in the cost, so nothing is
            // left to estimate. Its total is then the full cost of the path and can be compared
            // with other ways in.
            if (neighbourRef == m_Search.endRef) {
                cost += filter->GetCost(neighbour->pos, m_Search.endPos, neighbourTile, neighbourPoly);
                heuristic = 0.0f;
            } else {
                float closest[3];
                ClosestPointOnPoly(neighbourRef, m_Search.endPos, closest);
                heuristic = VecDist(closest, m_Search.endPos) * kHeuristicScale;
            }
            // Remembers the polygon with the smallest estimated rest. FinishPathSearch builds the
            // path to it when the goal is not reached.
            if (heuristic < m_Search.lastBestNodeCost) {
                m_Search.lastBestNodeCost = heuristic;
                m_Search.lastBestNode = neighbour;
            }
            const float total = cost + heuristic;
            const uint32_t flags = neighbour->GetFlags();
            // A known node is taken up again for a strictly lower total only. The same test
            // applies to closed nodes, which then return to the open list, so a polygon can be
            // expanded more than once.
            if ((flags & kSearchNodeOpen) && total >= neighbour->total) continue;
            if ((flags & kSearchNodeClosed) && total >= neighbour->total) continue;
            neighbour->SetParent(m_NodePool->GetNodeIndex(best));
            neighbour->cost = cost;
            neighbour->total = total;
            // A node already in the heap needs its order repaired for the new total. Pushing it
            // instead would put it in twice.
            if (flags & kSearchNodeOpen) {
                neighbour->SetFlags(kSearchNodeOpen);
                m_OpenList->Modify(neighbour);
            } else {
                neighbour->SetFlags(kSearchNodeOpen);
                m_OpenList->Push(neighbour);
            }
        }
    }
    // Running out of open nodes also counts as success. The goal was then not reached, and
    // FinishPathSearch adds the partial flag because lastBestNode is another polygon.
    if (m_OpenList->Empty()) m_Search.status = kNavSuccess | (m_Search.status & kNavStatusDetailMask);
    if (iterationsDone) *iterationsDone = iterations;
    return m_Search.status;
}

int NavQuery::WritePathFrom(SearchNode* endNode, PolygonRef* path, int maxPath, bool* truncated) {
    return WriteReversedChain(*m_NodePool, endNode, path, maxPath, truncated);
}

// Ends the search and resets its state. It may be called while the search is still in progress and
// then gives the path to the polygon that came nearest to the goal, flagged as partial. A maxPath
// that is too small keeps the start of the path.
NavStatus NavQuery::FinishPathSearch(PolygonRef* path, int* pathCount, int maxPath) {
    *pathCount = 0;
    if (NavStatusFailed(m_Search.status)) {
        ClearPathSearch();
        return kNavFailure;
    }
    int count = 0;
    if (m_Search.startRef == m_Search.endRef) {
        if (maxPath > 0) path[count++] = m_Search.startRef;
    } else if (m_Search.lastBestNode) {
        if (m_Search.lastBestNode->id != m_Search.endRef) m_Search.status |= kNavPartialResult;
        bool truncated = false;
        count = WritePathFrom(m_Search.lastBestNode, path, maxPath, &truncated);
        if (truncated) m_Search.status |= kNavBufferTooSmall;
    }
    // The detail bits have to be copied now, because ClearPathSearch sets the status to zero.
    const NavStatus details = m_Search.status & kNavStatusDetailMask;
    ClearPathSearch();
    *pathCount = count;
    return kNavSuccess | details;
}

NavStatus NavQuery::FinishPartialPathSearch(const PolygonRef* existing, int existingSize, PolygonRef* path,
                                            int* pathCount, int maxPath) {
    *pathCount = 0;
    if (existingSize <= 0) return kNavFailure;
    if (NavStatusFailed(m_Search.status)) {
        ClearPathSearch();
        return kNavFailure;
    }
    int count = 0;
    if (m_Search.startRef == m_Search.endRef) {
        if (maxPath > 0) path[count++] = m_Search.startRef;
    } else {
        SearchNode* node = nullptr;
        // Looks for the furthest polygon of the existing path that this search has reached. If the
        // existing path is A, B, C, D and D has no node, the new path leads from the start to C.
        // The call fails when none of them has a node.
        for (int i = existingSize - 1; i >= 0 && !node; --i) node = m_NodePool->FindNode(existing[i]);
        if (!node) return kNavFailure;
        bool truncated = false;
        count = WritePathFrom(node, path, maxPath, &truncated);
        if (truncated) m_Search.status |= kNavBufferTooSmall;
    }
    const NavStatus details = m_Search.status & kNavStatusDetailMask;
    ClearPathSearch();
    *pathCount = count;
    return kNavSuccess | details;
}

namespace {

// Fills the caller's parallel arrays, of which flags and refs may be null. Append does not test
// for room, so count must be below max before the call. AppendApex supports this by returning true
// as soon as the array is full.
struct CornerWriter {
    float* points;
    uint8_t* flags;
    PolygonRef* refs;
    int count;
    int max;

    void Append(const float* pos, uint8_t flag, PolygonRef ref) {
        VecCopy(&points[count * 3], pos);
        if (flags) flags[count] = flag;
        if (refs) refs[count] = ref;
        count++;
    }
    // Appends unless the point equals the last corner, whose flag and reference it then
    // takes; true when the path is done (end reached or no room left).
    bool AppendApex(const float* pos, uint8_t flag, PolygonRef ref) {
        if (count > 0 && VecEqual(&points[(count - 1) * 3], pos)) {
            if (flags) flags[count - 1] = flag;
            if (refs) refs[count - 1] = ref;
            return false;
        }
        Append(pos, flag, ref);
        return flag == kNavCornerEnd || count >= max;
    }
};

// The corner search stores reference 0 for the end point, behind which no further polygon lies, so
// 0 is tested before the type.
uint8_t ApexFlag(PolygonRef ref, uint8_t type) {
    if (ref == 0) return kNavCornerEnd;
    if (type == kNavPolyTypeOffMeshConnection) return kNavCornerOffMeshConnection;
    return 0;
}

}  // namespace

// Pulls a string through the portals of the path. left and right bound the directions open from
// apex, and each portal can narrow them. When one side crosses the other, the point on the other
// side becomes a corner and the new apex. Start and end are first moved onto the first and the
// last polygon. The unnamed integer has no effect.
NavStatus NavQuery::FindCornerPath(const float* startPos, const float* endPos, const PolygonRef* path, int pathSize,
                                   int, float* cornerPoints, uint8_t* cornerFlags, PolygonRef* cornerRefs,
                                   int* cornerCount, int maxCorners) const {
    *cornerCount = 0;
    if (maxCorners <= 0 || !path || pathSize <= 0 || !path[0]) return kNavFailure | kNavInvalidParam;
    float start[3], end[3];
    if (NavStatusFailed(ClosestPointOnPoly(path[0], startPos, start))) return kNavFailure | kNavInvalidParam;
    CornerWriter out = {cornerPoints, cornerFlags, cornerRefs, 0, maxCorners};
    out.Append(start, kNavCornerStart, path[0]);
    if (maxCorners <= 1) {
        *cornerCount = out.count;
        return kNavSuccess | kNavBufferTooSmall;
    }
    if (NavStatusFailed(ClosestPointOnPoly(path[pathSize - 1], endPos, end))) return kNavFailure | kNavInvalidParam;

    // The too-small flag is set when the array is full, even if its last entry is the end point. A
    // caller can tell the two cases apart by the end flag of the last corner.
    auto finish = [&]() {
        *cornerCount = out.count;
        return kNavSuccess | (out.count >= maxCorners ? kNavBufferTooSmall : 0u);
    };
    if (pathSize > 1) {
        float apex[3], left[3], right[3];
        VecCopy(apex, start);
        VecCopy(left, start);
        VecCopy(right, start);
        PolygonRef leftRef = path[0], rightRef = path[0];
        uint8_t leftType = kNavPolyTypeGround, rightType = kNavPolyTypeGround;
        int leftIndex = 0, rightIndex = 0;
        // Each apex move restarts the walk behind it; degenerate portals must not make that endless.
        int64_t steps = 0;
        // A path of 3 polygons allows 3 * 4 * 2 + 8 = 32 steps. When the limit is reached the loop
        // stops, and the end point is still appended below.
        const int64_t maxSteps = int64_t(pathSize) * (pathSize + 1) * 2 + 8;
        for (int i = 0; i < pathSize && ++steps <= maxSteps; ++i) {
            float portalLeft[3], portalRight[3];
            uint8_t toType = kNavPolyTypeGround;
            if (i + 1 < pathSize) {
                uint8_t fromType;
                // The two polygons are no longer linked, so the path is cut here. The last corner
                // becomes the boundary point of the last connected polygon nearest to the end,
                // without the end flag, and the call still succeeds.
                if (NavStatusFailed(
                        GetPortalPoints(path[i], path[i + 1], portalLeft, portalRight, &fromType, &toType))) {
                    float clamped[3];
                    if (NavStatusFailed(ClosestPointOnPolyBoundary(path[i], endPos, clamped))) {
                        return kNavFailure | kNavInvalidParam;
                    }
                    out.Append(clamped, 0, path[i]);
                    *cornerCount = out.count;
                    return kNavSuccess | (out.count >= maxCorners ? kNavBufferTooSmall : 0u);
                }
                float t;
                // The start lies on the first portal, within about 0.001. Seen from there the
                // portal gives no usable pair of directions, so it is passed over.
                if (i == 0 && DistancePtSegSqr2D(apex, portalLeft, portalRight, t) < 1.0000001e-6f) continue;
            } else {
                // Past the last portal the end point acts as a portal of zero width, which draws
                // the funnel together on it.
                VecCopy(portalLeft, end);
                VecCopy(portalRight, end);
            }
            const PolygonRef nextRef = i + 1 < pathSize ? path[i + 1] : 0;

            // Holds when the portal's right end does not widen the funnel. An end that would widen
            // it is ignored, and the tighter bound from an earlier portal stays.
            if (TriArea2D(apex, right, portalRight) <= 0.0f) {
                // The bound may move while the funnel is still closed at the apex, or while the
                // new right end has not passed the left bound. rightIndex notes the portal it came
                // from, so that the walk can restart there.
                if (VecEqual(apex, right) || TriArea2D(apex, left, portalRight) > 0.0f) {
                    VecCopy(right, portalRight);
                    rightRef = nextRef;
                    rightType = toType;
                    rightIndex = i;
                } else {
                    // The right side has crossed the left, so the path has to turn at the left
                    // point. The funnel closes onto it, and the walk goes back to leftIndex. The
                    // loop still increments i, so it resumes with the next portal and looks at
                    // those in between again from the new apex.
                    VecCopy(apex, left);
                    if (out.AppendApex(apex, ApexFlag(leftRef, leftType), leftRef)) return finish();
                    VecCopy(left, apex);
                    VecCopy(right, apex);
                    rightIndex = leftIndex;
                    i = leftIndex;
                    continue;
                }
            }
            // The same test for the left side with the signs reversed. A crossing here makes the
            // right point the corner and restarts behind rightIndex.
            if (TriArea2D(apex, left, portalLeft) >= 0.0f) {
                if (VecEqual(apex, left) || TriArea2D(apex, right, portalLeft) < 0.0f) {
                    VecCopy(left, portalLeft);
                    leftRef = nextRef;
                    leftType = toType;
                    leftIndex = i;
                } else {
                    VecCopy(apex, right);
                    if (out.AppendApex(apex, ApexFlag(rightRef, rightType), rightRef)) return finish();
                    VecCopy(left, apex);
                    VecCopy(right, apex);
                    leftIndex = rightIndex;
                    i = rightIndex;
                    continue;
                }
            }
        }
    }
    // A last corner that equals the end is taken back first, so the end is stored once and carries
    // the end flag and reference 0. When start and end fall on the same spot, a single corner
    // remains.
    if (out.count > 0 && VecEqual(&cornerPoints[(out.count - 1) * 3], end)) out.count--;
    if (out.count < maxCorners) out.Append(end, kNavCornerEnd, 0);
    return finish();
}

// ---------------------------------------------------------------------------------------
// Polygon state and heights

uint32_t NavQuery::GetPolygonFlags(PolygonRef ref) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    // An invalid reference reads as 0xFFFF and not as 0, so a zero result does come from a
    // polygon.
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return 0xFFFF;
    return poly->flags;
}

bool NavQuery::PolygonPassesFilter(PolygonRef ref, const NavQueryFilter* filter) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return false;
    return filter->PassFilter(*poly);
}

// Tells whether the most recent search on the large pool has expanded the polygon. The answer is
// lost when the next search clears the pool. Before Init there is no pool, and the answer is
// false.
bool NavQuery::IsVisited(PolygonRef ref) const {
    const SearchNode* node = m_NodePool ? m_NodePool->FindNode(ref) : nullptr;
    return node && (node->GetFlags() & kSearchNodeClosed);
}

bool NavQuery::GetAgentSize(float* radius, float* height) const {
    // Slot 0 is empty when no tile-set entry names it.
    if (!m_Mesh || m_Mesh->GetMaxTiles() == 0 || !m_Mesh->GetTile(0)->header) return false;
    const NavMeshTileHeader* header = m_Mesh->GetTile(0)->header;
    *radius = header->walkableRadius;
    *height = header->walkableHeight;
    return true;
}

// height may be null when the caller only wants to know from the status whether a height exists.
// For ground polygons the call fails where pos is not over the surface.
NavStatus NavQuery::GetPolyHeight(PolygonRef ref, const float* pos, float* height) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return kNavFailure | kNavInvalidParam;
    if (poly->GetType() == kNavPolyTypeOffMeshConnection) {
        const float* a = PolyVertex(tile, poly, 0);
        const float* b = PolyVertex(tile, poly, 1);
        const float da = VecDist(pos, a);
        const float db = VecDist(pos, b);
        const float sum = da + db;
        // Weighs the two end heights by distance. With heights 0 and 4, da 1 and db 3 the result
        // is 0 + 4 * 1 / 4 = 1. The sum is 0 when both ends coincide with pos, and the division is
        // then avoided.
        const float h = sum > 0.0f ? a[1] + (b[1] - a[1]) * da / sum : a[1];
        if (height) *height = h;
        return kNavSuccess;
    }
    // When a height query is attached it answers for ground polygons, and the detail triangles are
    // not used here.
    if (m_HeightQuery) return m_HeightQuery->GetHeight(ref, pos, height);
    return DetailMeshHeight(ref, pos, height);
}

NavStatus NavQuery::DetailMeshHeight(PolygonRef ref, const float* pos, float* height) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return kNavFailure | kNavInvalidParam;
    if (poly->GetType() != kNavPolyTypeGround) return kNavFailure | kNavInvalidParam;
    // Detail meshes are stored in the order of the polygons, so the polygon's place in its array
    // is also the index of its detail mesh.
    const NavMeshDetailMesh& detail = tile->detailMeshes[poly - tile->polys];
    // On tiles with a height mesh all triangles are tested and the highest hit counts. On other
    // tiles the first hit ends the loop.
    const bool highest = (tile->header->flags & kNavTileFlagHeightMesh) != 0;
    float best = -kFloatMax;
    for (int j = 0; j < detail.triCount; ++j) {
        const NavMeshDetailTriangle& tri = tile->detailTris[detail.triBase + j];
        const float* v[3];
        for (int k = 0; k < 3; ++k) {
            const int index = tri.verts[k];
            // Indices below vertCount mean the polygon's own corners, the rest the extra detail
            // vertices. With 5 corners, index 3 is corner 3, and index 7 is the detail vertex at
            // vertBase + 2.
            v[k] = index < poly->vertCount ? PolyVertex(tile, poly, index)
                                           : &tile->detailVerts[(detail.vertBase + index - poly->vertCount) * 3];
        }
        float h;
        if (!ClosestHeightOnTriangle(pos, v[0], v[1], v[2], h)) continue;
        if (!highest) {
            if (height) *height = h;
            return kNavSuccess;
        }
        best = NavMax(best, h);
    }
    // The start value survived, so no triangle lies over or under pos.
    if (best == -kFloatMax) return kNavFailure | kNavInvalidParam;
    if (height) *height = best;
    return kNavSuccess;
}

// Splits the polygon into triangles that share vertex 0: five corners give 0-1-2, 0-2-3 and 0-3-4.
// Unlike the other height calls it needs a non-null height. An off-mesh connection has too few
// vertices for a triangle and ends in failure.
NavStatus NavQuery::PolygonFanHeight(const NavMeshTile* tile, const NavMeshPolygon* poly, const float* pos,
                                     float* height) const {
    if (!height) return kNavFailure | kNavInvalidParam;
    const float* v0 = PolyVertex(tile, poly, 0);
    for (int i = 1; i + 1 < poly->vertCount; ++i) {
        float h;
        if (ClosestHeightOnTriangle(pos, v0, PolyVertex(tile, poly, i), PolyVertex(tile, poly, i + 1), h)) {
            *height = h;
            return kNavSuccess;
        }
    }
    return kNavFailure;
}

// ---------------------------------------------------------------------------------------
// Surface movement

NavStatus NavQuery::SlideAlongSurface(PolygonRef startRef, const float* startPos, const float* targetPos,
                                      const NavQueryFilter* filter, float* resultPos, PolygonRef* visited,
                                      int* visitedCount, int maxVisited) {
    *visitedCount = 0;
    // Spreads breadth first from the start polygon towards the target. The result is the target
    // itself when a visited polygon contains it, otherwise the nearest point on the visited edges.
    // Its y is that of the target or of the edge and is not fitted to the surface. visited
    // receives the polygons from the start to the one holding the result.
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    SearchNodePool& pool = *m_TinyNodePool;
    pool.Clear();
    SearchNode* startNode = pool.GetNode(startRef);
    startNode->parentAndFlags = 0;
    startNode->cost = 0.0f;
    startNode->total = 0.0f;
    startNode->SetFlags(kSearchNodeClosed);
    SearchNode* queue[kMaxQueue];
    int queued = 1;
    queue[0] = startNode;

    float bestPos[3];
    VecCopy(bestPos, startPos);
    float bestDistance = kFloatMax;
    SearchNode* bestNode = nullptr;
    float searchPos[3];
    // Limits the walk to a circle around the middle of the move. A move from x 0 to 10 searches
    // around 5 with a radius of 5.001. The small addition keeps the radius above zero when start
    // and target are equal.
    VecLerp(searchPos, startPos, targetPos, 0.5f);
    const float searchRadius = VecDist(startPos, targetPos) * 0.5f + 0.001f;
    const float searchRadiusSqr = searchRadius * searchRadius;

    while (queued) {
        SearchNode* current = queue[0];
        queued--;
        // Takes the front entry and closes the gap, which keeps the queue in first-in order and
        // frees a slot at its end.
        std::memmove(queue, queue + 1, sizeof(SearchNode*) * queued);
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(current->id, &tile, &poly);
        float verts[kNavMeshMaxVertsPerPoly * 3];
        const int count = GatherPolyVerts(tile, poly, verts);
        if (PointInPolygon(targetPos, verts, count)) {
            bestNode = current;
            VecCopy(bestPos, targetPos);
            break;
        }
        const TileRef base = m_Mesh->GetTileRef(tile);
        for (int j = 0; j < count; ++j) {
            PolygonRef neighbours[8];
            int neighbourCount = 0;
            const uint16_t nei = poly->neis[j];
            // An edge on the tile border can have several neighbours, found through its links. An
            // inner edge has at most one, stored as index plus 1 so that 0 can stand for a wall.
            // Its reference is built from the tile's base and the index.
            if (nei & kNavExternalLink) {
                for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
                    const NavMeshPolygonLink& link = tile->links[k];
                    if (link.edge != j || !link.ref) continue;
                    const NavMeshTile* neighbourTile;
                    const NavMeshPolygon* neighbourPoly;
                    m_Mesh->GetTileAndPolyByRefUnchecked(link.ref, &neighbourTile, &neighbourPoly);
                    if (filter->PassFilter(*neighbourPoly) && neighbourCount < 8) neighbours[neighbourCount++] = link.ref;
                }
            } else if (nei) {
                const int index = nei - 1;
                if (filter->PassFilter(tile->polys[index])) neighbours[neighbourCount++] = base | static_cast<PolygonRef>(index);
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[((j + 1) % count) * 3];
            float t;
            const float d = DistancePtSegSqr2D(targetPos, vj, vi, t);
            // Edges with and without a neighbour are both measured, so there is a fallback
            // position even if the walk stops before reaching the target's polygon. On a tie the
            // polygon visited first is kept.
            if (d < bestDistance) {
                VecLerp(bestPos, vj, vi, t);
                bestDistance = d;
                bestNode = current;
            }
            for (int k = 0; k < neighbourCount; ++k) {
                SearchNode* node = pool.GetNode(neighbours[k]);
                // Closed means here that the node has been queued once. A node refused below, for
                // its distance or for a full queue, stays unmarked and may still be entered
                // through another edge.
                if (!node || (node->GetFlags() & kSearchNodeClosed)) continue;
                float tt;
                if (DistancePtSegSqr2D(searchPos, vj, vi, tt) > searchRadiusSqr) continue;
                if (queued >= kMaxQueue) continue;
                node->SetParent(pool.GetNodeIndex(current));
                node->SetFlags(node->GetFlags() | kSearchNodeClosed);
                queue[queued++] = node;
            }
        }
    }

    VecCopy(resultPos, bestPos);
    if (!bestNode) return kNavSuccess;
    bool truncated = false;
    *visitedCount = WriteReversedChain(pool, bestNode, visited, maxVisited, &truncated);
    return kNavSuccess | (truncated ? kNavBufferTooSmall : 0u);
}

// Follows the segment from polygon to polygon through the edge where it leaves. t ends as the
// fraction of the segment at the hit, or as kFloatMax when the end point is reached. hitPos, path
// and pathCount may be null, and hitPos is written when a wall stops the ray, not otherwise. A
// path that does not fit sets a flag but does not stop the ray.
NavStatus NavQuery::CastRay(PolygonRef startRef, const float* startPos, const float* endPos,
                            const NavQueryFilter* filter, float* t, float* hitPos, float* hitNormal, PolygonRef* path,
                            int* pathCount, int maxPath) const {
    *t = 0.0f;
    if (pathCount) *pathCount = 0;
    VecSet(hitNormal, 0.0f, 0.0f, 0.0f);
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    PolygonRef current = startRef;
    int count = 0;
    // Links of a sound mesh never lead a straight ray through more polygons than there are.
    int64_t steps = 0;
    const int64_t maxSteps = m_Mesh->GetPolyCountTotal();
    while (current) {
        if (++steps > maxSteps) {
            status = kNavFailure;
            break;
        }
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(current, &tile, &poly);
        float verts[kNavMeshMaxVertsPerPoly * 3];
        const int vertCount = GatherPolyVerts(tile, poly, verts);
        float tmin, tmax;
        int enteringEdge, leavingEdge;
        // The segment does not meet this polygon. The walk stops, and t keeps the fraction reached
        // so far.
        if (!IntersectSegmentPoly2D(startPos, endPos, verts, vertCount, tmin, tmax, enteringEdge, leavingEdge) &&
            leavingEdge != -1) {
            break;
        }
        if (tmax > *t) *t = tmax;
        if (path) {
            if (count < maxPath) path[count++] = current;
            else status |= kNavBufferTooSmall;
        }
        // Without a leaving edge the segment ends inside this polygon, so nothing was hit.
        if (leavingEdge == -1) {
            *t = kFloatMax;
            break;
        }

        PolygonRef next = 0;
        for (uint32_t i = poly->firstLink; i != kNavNullLink && !next; i = tile->links[i].next) {
            const NavMeshPolygonLink& link = tile->links[i];
            if (link.edge != leavingEdge) continue;
            const NavMeshTile* nextTile;
            const NavMeshPolygon* nextPoly;
            m_Mesh->GetTileAndPolyByRefUnchecked(link.ref, &nextTile, &nextPoly);
            if (nextPoly->GetType() == kNavPolyTypeOffMeshConnection || !filter->PassFilter(*nextPoly)) continue;
            // A link inside the tile or over the full edge is open wherever the ray crosses, so
            // the position along the edge need not be worked out.
            if (link.side == kNavNoSide || (link.bmin == 0 && link.bmax == 255)) {
                next = link.ref;
                break;
            }
            int axis = -1;
            // Chooses the axis along which the border edge runs: z for sides 0 and 4, x for sides
            // 2 and 6. Links with another side value are skipped.
            if (link.side == 0 || link.side == 4) axis = 2;
            else if (link.side == 2 || link.side == 6) axis = 0;
            if (axis < 0) continue;
            const float* left = &verts[leavingEdge * 3];
            const float* right = &verts[((leavingEdge + 1) % vertCount) * 3];
            const float scale = 1.0f / 255.0f;
            // Turns the link's range into coordinates on the border. On an edge from z 0 to 10,
            // bmin 51 and bmax 204 open z 2 to 8, so a ray crossing at z 9 does not pass through
            // this link and tries the next one.
            float lo = left[axis] + (right[axis] - left[axis]) * (link.bmin * scale);
            float hi = left[axis] + (right[axis] - left[axis]) * (link.bmax * scale);
            // The edge may run towards smaller coordinates, in which case the range comes out
            // reversed.
            if (lo > hi) {
                const float swap = lo;
                lo = hi;
                hi = swap;
            }
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (at >= lo && at <= hi) next = link.ref;
        }

        if (!next) {
            const float* a = &verts[leavingEdge * 3];
            const float* b = &verts[((leavingEdge + 1) % vertCount) * 3];
            const float dx = b[0] - a[0];
            const float dz = b[2] - a[2];
            // The edge direction turned by a quarter in the ground plane. y is 0, so a sloping
            // edge still gives a level normal.
            VecSet(hitNormal, dz, 0.0f, -dx);
            const float length = VecLength(hitNormal);
            if (length > 0.0f) VecScale(hitNormal, hitNormal, 1.0f / length);
            if (hitPos) {
                VecLerp(hitPos, startPos, endPos, *t);
                const float edgeLengthSqr = dx * dx + dz * dz;
                // Takes the height of the hit from the wall edge and not from the ray: the hit is
                // projected onto the edge, and y is interpolated between its two vertices. An edge
                // without horizontal length uses its first vertex.
                const float along = edgeLengthSqr > 0.0f
                                        ? ((hitPos[0] - a[0]) * dx + (hitPos[2] - a[2]) * dz) / edgeLengthSqr
                                        : 0.0f;
                hitPos[1] = a[1] + (b[1] - a[1]) * along;
            }
            break;
        }
        current = next;
    }
    if (pathCount) *pathCount = count;
    return status;
}

NavStatus NavQuery::CastWideRay(PolygonRef startRef, const float* startPos, const float* endPos,
                                const NavQueryFilter* filter, float radius, float* t, float* hitPos, float* hitNormal,
                                PolygonRef* path, int* pathCount, int maxPath) const {
    if (!(radius > 0.0f)) {
        return CastRay(startRef, startPos, endPos, filter, t, hitPos, hitNormal, path, pathCount, maxPath);
    }
    // The side rays are spaced by the agent radius the first tile was built for.
    if (m_Mesh->GetMaxTiles() == 0 || !m_Mesh->GetTile(0)->header) return kNavFailure;
    float spacing = m_Mesh->GetTile(0)->header->walkableRadius;
    if (!(spacing > 0.0f)) spacing = radius;
    // Works out the number of rays for each side. Radius 1.2 with spacing 0.5 gives 2 full steps
    // and a rest of 0.2, so a third ray is added. The limit of 256 bounds the work for a very
    // large radius.
    int steps = NavTruncate(std::floor(radius / spacing), 0, 256);
    if (steps < 256 && radius - spacing * steps > 0.001f) steps++;

    float dir[3];
    VecSub(dir, endPos, startPos);
    const float len = VecLength(dir);
    if (len > 0.0f) VecScale(dir, dir, 1.0f / len);
    // The ray direction turned by a quarter in the ground plane. A vertical or zero-length ray has
    // no sideways direction; side then stays zero and the offsets have no effect.
    float side[3] = {dir[2], 0.0f, -dir[0]};
    const float sideLength = VecLength(side);
    if (sideLength > 0.0f) VecScale(side, side, 1.0f / sideLength);

    float bestT = kFloatMax;
    float bestPos[3] = {kFloatMax, kFloatMax, kFloatMax};
    float bestNormal[3] = {0.0f, 0.0f, 0.0f};
    for (float sign : {1.0f, -1.0f}) {
        for (int i = 1; i <= steps; ++i) {
            // The outermost ray is pulled in to the radius. With radius 1.2 and spacing 0.5 the
            // offsets are 0.5, 1.0 and 1.2 on each side.
            const float offset = NavMin(spacing * i, radius) * sign;
            float s[3], e[3];
            VecMad(s, startPos, side, offset);
            VecMad(e, endPos, side, offset);
            VecMad(e, e, dir, radius);
            float ti, hit[3], normal[3];
            // The side rays ask for no path. The path given to the caller comes from the central
            // ray alone.
            const NavStatus status = CastRay(startRef, s, e, filter, &ti, hit, normal, nullptr, nullptr, 0);
            if (NavStatusFailed(status)) return status;
            if (ti < 1.0f) ti = len > 0.0f ? (ti * len - radius) / len : 0.0f;
            if (ti < bestT) {
                bestT = ti;
                VecCopy(bestPos, hit);
                VecCopy(bestNormal, normal);
            }
        }
    }
    float centralEnd[3];
    if (bestT < 1.0f) VecLerp(centralEnd, startPos, endPos, NavMax(bestT, 0.0f));
    else VecCopy(centralEnd, endPos);
    // Runs last, so that the central ray ends at the nearest hit of the side rays and path lists
    // the polygons up to there. Without a side hit it goes the whole way, and its own results
    // stand.
    const NavStatus status = CastRay(startRef, startPos, centralEnd, filter, t, hitPos, hitNormal, path, pathCount, maxPath);
    if (bestT < 1.0f) {
        // The side hit overrides the central result. The position lies on the centre line, but its
        // height is taken from the point where the side ray struck.
        if (hitPos) {
            VecCopy(hitPos, centralEnd);
            hitPos[1] = bestPos[1];
        }
        VecCopy(hitNormal, bestNormal);
        *t = bestT;
    }
    return status;
}

NavStatus NavQuery::CastRayWithCost(PolygonRef startRef, const float* startPos, const float* endPos,
                                    const NavQueryFilter* filter, float* t, float* hitNormal, uint32_t* hitFlags,
                                    float* cost) const {
    *t = 0.0f;
    *cost = 0.0f;
    *hitFlags = 0;
    VecSet(hitNormal, 0.0f, 0.0f, 0.0f);
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    const float d[3] = {endPos[0] - startPos[0], 0.0f, endPos[2] - startPos[2]};
    const float len = NavSqrt(d[0] * d[0] + d[2] * d[2]);
    // n is perpendicular to the ray in the ground plane, so the dot product with it tells on which
    // side of the ray a vertex lies. The vertices are made relative to startPos below for this
    // purpose.
    const float n[3] = {-d[2], 0.0f, d[0]};
    const float dd = VecDot2D(d, d);
    PolygonRef current = startRef;
    int64_t steps = 0;
    const int64_t maxSteps = m_Mesh->GetPolyCountTotal();
    while (current) {
        if (++steps > maxSteps) return kNavFailure;
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(current, &tile, &poly);
        // The test comes on entry, so t and the normal still describe the edge just crossed when a
        // polygon is refused. The caller gets the flags of that polygon. If the first polygon is
        // refused, t is 0 and the normal is zero.
        if (!filter->PassFilter(*poly)) {
            *hitFlags = poly->flags;
            break;
        }
        const float t0 = *t;
        float verts[kNavMeshMaxVertsPerPoly * 3];
        const int count = poly->vertCount;
        for (int i = 0; i < count; ++i) VecSub(&verts[i * 3], PolyVertex(tile, poly, i), startPos);
        float exitT = 1.0f;
        float exitLength = len * (1.0f - t0);
        PolygonRef next = 0;
        bool nextKnown = false;
        for (int k = 0; k < count; ++k) {
            // Visits the edges by their second vertex, so k 0 stands for the closing edge, number
            // count - 1.
            const int edge = (k + count - 1) % count;
            const float* p = &verts[edge * 3];
            const float* q = &verts[k * 3];
            const float sp = VecDot2D(p, n);
            const float sq = VecDot2D(q, n);
            // Accepts edges that cross the line of the ray in one direction, which picks the exits
            // and not the entry. For a ray without horizontal length sp and sq are both 0, so no
            // edge is accepted and the division by dd is not reached.
            if (!((sp > 0.0001f && sq <= 0.0f) || (sp >= 0.0f && sq < -0.0001f))) continue;
            // Fraction of the ray at the crossing. For d (4, 0, 0) and an edge from (2, 0, 1) to
            // (2, 0, -1), sp is 4 and sq is -4, which gives (8 * 4 + 8 * 4) / 8 / 16 = 0.5.
            const float s = ((VecDot2D(q, d) * sp) - (VecDot2D(p, d) * sq)) / (sp - sq) / dd;
            // At a corner two edges can give the same fraction. The later one replaces the earlier
            // if that had no neighbour, so the ray goes on where it can.
            if (!(s < exitT || (s == exitT && !nextKnown))) continue;
            exitT = s;
            next = 0;
            for (uint32_t i = poly->firstLink; i != kNavNullLink; i = tile->links[i].next) {
                if (tile->links[i].edge == edge) {
                    next = tile->links[i].ref;
                    break;
                }
            }
            nextKnown = next != 0;
            VecSet(hitNormal, q[2] - p[2], 0.0f, p[0] - q[0]);
            // Length travelled inside this polygon: from the fraction at entry to the fraction at
            // exit. It is multiplied by the cost of the polygon's area after the loop.
            exitLength = len * (s - t0);
        }
        *cost += exitLength * filter->GetAreaCost(poly->GetArea());
        // The end is reached, give or take rounding. The normal set by the exit edge is cleared,
        // since nothing was hit.
        if (exitT > 0.9999f) {
            *t = 1.0f;
            VecSet(hitNormal, 0.0f, 0.0f, 0.0f);
            return kNavSuccess;
        }
        *t = NavMax(exitT, 0.0f);
        current = next;
    }
    const float length = VecLength(hitNormal);
    if (length > 0.0f) VecScale(hitNormal, hitNormal, 1.0f / length);
    return kNavSuccess;
}

// ---------------------------------------------------------------------------------------
// Wall searches

bool NavQuery::GetPolyEdge(PolygonRef ref, int edge, float* start, float* end) const {
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return false;
    // The range test also rejects the -1 that EdgeSearch stores in its start node, which was
    // entered through no edge.
    if (edge < 0 || edge >= poly->vertCount) return false;
    VecCopy(start, PolyVertex(tile, poly, edge));
    VecCopy(end, PolyVertex(tile, poly, (edge + 1) % poly->vertCount));
    return true;
}

// Sweep and nearest-edge searches: nodes ordered by the time (or distance) at which their
// polygon is reached; reference 0 stands for the walls, and the edge through which a node
// was entered rides in its position's x.
NavStatus NavQuery::EdgeSearch(EdgeSearchKind kind, PolygonRef startRef, const float* startPos, const float* endPos,
                               float radius, const NavQueryFilter* filter, uint32_t* hitFlags, float* hitNormal,
                               float* t, float* hitPos) {
    if (!startRef) return kNavFailure;
    // A nearest-edge search reports a plain failure here, while a sweep adds the invalid-parameter
    // detail.
    if (!m_Mesh->IsValidPolyRef(startRef)) return kind == kNearestEdgeSearch ? kNavFailure : kNavFailure | kNavInvalidParam;
    m_NodePool->Clear();
    m_OpenList->Clear();
    NavStatus status = kNavSuccess;
    SearchNode* start = m_NodePool->GetNode(startRef);
    start->parentAndFlags = 0;
    start->cost = 0.0f;
    start->total = 0.0f;
    // No edge leads into the start polygon, so -1 marks that. GetPolyEdge turns it down if the
    // search stops right here.
    start->pos[0] = -1.0f;
    start->SetFlags(kSearchNodeOpen);
    m_OpenList->Push(start);

    SearchNode* stop = nullptr;
    uint32_t stopFlags = 0;
    while (!m_OpenList->Empty()) {
        SearchNode* best = m_OpenList->Pop();
        best->SetFlags(kSearchNodeClosed);
        // Nodes come out in order of time or distance, so the first wall or refused polygon to be
        // popped is the nearest obstacle, and the search can stop.
        if (best->id == 0) {
            stop = best;
            break;
        }
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(best->id, &tile, &poly))) return kNavFailure | kNavInvalidParam;
        if (!filter->PassFilter(*poly)) {
            stop = best;
            stopFlags = poly->flags;
            break;
        }
        const int count = poly->vertCount;
        for (int i = 0; i < count; ++i) {
            const int edge = (i + count - 1) % count;
            const float* a = PolyVertex(tile, poly, edge);
            const float* b = PolyVertex(tile, poly, i);
            PolygonRef neighbourRef = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
                if (tile->links[k].edge == edge) neighbourRef = tile->links[k].ref;
            }
            // Walls share the single node with reference 0. It keeps the smallest value found so
            // far together with the edge and the polygon that gave it.
            const SearchNode* existing = m_NodePool->FindNode(neighbourRef);
            if (existing && (existing->GetFlags() & kSearchNodeClosed)) continue;
            float time;
            if (kind == kSweepSearch) {
                // Positive when startPos lies on the inner side of the edge. A sweep ignores edges
                // seen from behind.
                const float side = (startPos[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (startPos[2] - a[2]);
                if (side < 0.0f) continue;
                // The time is a fraction of the way from startPos to endPos. Edges touched at 1 or
                // later are out of reach of this sweep.
                if (!SweepCircleSegment(a, b, startPos, endPos, radius, time) || !(time >= 0.0f && time < 1.0f)) {
                    continue;
                }
            } else {
                float closest[3];
                VecLerp(closest, a, b, ProjectPtSeg2D(startPos, a, b));
                time = VecDist(startPos, closest);
            }
            SearchNode* node = m_NodePool->GetNode(neighbourRef);
            if (!node) {
                status |= kNavOutOfNodes;
                continue;
            }
            const uint32_t flags = node->GetFlags();
            if (flags & kSearchNodeClosed) continue;
            if ((flags & kSearchNodeOpen) && node->total <= time) continue;
            node->cost = time;
            node->total = time;
            node->SetParent(m_NodePool->GetNodeIndex(best));
            node->pos[0] = static_cast<float>(edge);
            if (flags & kSearchNodeOpen) {
                m_OpenList->Modify(node);
            } else {
                node->SetFlags(kSearchNodeOpen);
                m_OpenList->Push(node);
            }
        }
    }
    // The search ran out of nodes to open without an obstacle. The status is a success, and
    // hitFlags, hitNormal, t and hitPos are not written.
    if (!stop) return status;
    const SearchNode* parent = m_NodePool->GetNodeAtIndex(stop->GetParent());
    float a[3], b[3];
    // The edge belongs to the polygon from which the obstacle was reached. If the start polygon
    // itself was refused by the filter there is no parent, and the call fails.
    if (!parent || !GetPolyEdge(parent->id, static_cast<int>(stop->pos[0]), a, b)) return kNavFailure;
    // The same perpendicular that the side test of the sweep uses, so it points to the inner side
    // of the edge, away from the wall.
    VecSet(hitNormal, b[2] - a[2], 0.0f, a[0] - b[0]);
    const float length = VecLength(hitNormal);
    if (length > 0.0f) VecScale(hitNormal, hitNormal, 1.0f / length);
    if (t) *t = stop->total;
    if (hitPos) VecLerp(hitPos, a, b, ProjectPtSeg2D(startPos, a, b));
    *hitFlags = stop->id == 0 ? 0 : stopFlags;
    return status;
}

// t is set to 1 before the search because EdgeSearch writes it on a hit only. A result of 1
// therefore means that the circle can move the whole way. hitFlags and hitNormal are valid for a
// hit only.
NavStatus NavQuery::SweepCircle(PolygonRef startRef, const float* startPos, const float* endPos, float radius,
                                const NavQueryFilter* filter, uint32_t* hitFlags, float* hitNormal, float* t) {
    *t = 1.0f;
    return EdgeSearch(kSweepSearch, startRef, startPos, endPos, radius, filter, hitFlags, hitNormal, t, nullptr);
}

// Passes pos as both ends and a radius of 0, since this kind of search orders edges by their
// distance from pos alone. hitFlags is 0 for a plain wall, else the flags of the refused polygon.
NavStatus NavQuery::NearestEdge(PolygonRef startRef, const float* pos, const NavQueryFilter* filter,
                                uint32_t* hitFlags, float* hitNormal, float* hitPos) {
    return EdgeSearch(kNearestEdgeSearch, startRef, pos, pos, 0.0f, filter, hitFlags, hitNormal, nullptr, hitPos);
}

// Searches outward from centre in a circle that shrinks to the nearest wall found so far. Without
// a wall in reach the distance is maxRadius, hitPos equals centre and the normal is zero. Running
// out of nodes is flagged but keeps the result.
NavStatus NavQuery::DistanceToWall(PolygonRef startRef, const float* centre, float maxRadius,
                                   const NavQueryFilter* filter, float* distance, float* hitPos, float* hitNormal) {
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    m_NodePool->Clear();
    m_OpenList->Clear();
    SearchNode* start = m_NodePool->GetNode(startRef);
    VecCopy(start->pos, centre);
    start->parentAndFlags = 0;
    start->cost = 0.0f;
    start->total = 0.0f;
    start->SetFlags(kSearchNodeOpen);
    m_OpenList->Push(start);
    float radiusSqr = maxRadius * maxRadius;
    VecCopy(hitPos, centre);
    NavStatus status = kNavSuccess;

    while (!m_OpenList->Empty()) {
        SearchNode* best = m_OpenList->Pop();
        best->SetFlags(kSearchNodeClosed);
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(best->id, &tile, &poly);
        const PolygonRef parentRef = best->GetParent() ? m_NodePool->GetNodeAtIndex(best->GetParent())->id : 0;
        const int count = poly->vertCount;
        for (int j = 0; j < count; ++j) {
            const uint16_t nei = poly->neis[j];
            // An edge counts as a wall unless a neighbour that passes the filter is found. On a
            // border edge the first link with a reference decides.
            bool solid = true;
            if (nei & kNavExternalLink) {
                for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
                    const NavMeshPolygonLink& link = tile->links[k];
                    if (link.edge != j || !link.ref) continue;
                    const NavMeshTile* neighbourTile;
                    const NavMeshPolygon* neighbourPoly;
                    m_Mesh->GetTileAndPolyByRefUnchecked(link.ref, &neighbourTile, &neighbourPoly);
                    solid = !filter->PassFilter(*neighbourPoly);
                    break;
                }
            } else if (nei) {
                solid = !filter->PassFilter(tile->polys[nei - 1]);
            }
            if (!solid) continue;
            const float* vj = PolyVertex(tile, poly, j);
            const float* vi = PolyVertex(tile, poly, (j + 1) % count);
            float t;
            const float d = DistancePtSegSqr2D(centre, vj, vi, t);
            // Shrinks the circle for walls and portals alike, so polygons beyond the best wall are
            // no longer entered.
            if (d > radiusSqr) continue;
            radiusSqr = d;
            VecLerp(hitPos, vj, vi, t);
        }
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
            const NavMeshPolygonLink& link = tile->links[k];
            if (!link.ref || link.ref == parentRef) continue;
            const NavMeshTile* neighbourTile;
            const NavMeshPolygon* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnchecked(link.ref, &neighbourTile, &neighbourPoly);
            if (neighbourPoly->GetType() == kNavPolyTypeOffMeshConnection) continue;
            const float* vj = PolyVertex(tile, poly, link.edge);
            const float* vi = PolyVertex(tile, poly, (link.edge + 1) % count);
            float t;
            if (DistancePtSegSqr2D(centre, vj, vi, t) > radiusSqr) continue;
            if (!filter->PassFilter(*neighbourPoly)) continue;
            SearchNode* node = m_NodePool->GetNode(link.ref);
            if (!node) {
                status |= kNavOutOfNodes;
                continue;
            }
            const uint32_t flags = node->GetFlags();
            if (flags & kSearchNodeClosed) continue;
            // Fixes the node's position in the middle of the portal on the first visit. The
            // distances between these points set the order of expansion, while the result is
            // measured from centre.
            if (flags == 0) GetEdgeMidPoint(best->id, link.ref, node->pos);
            const float total = best->total + VecDist(best->pos, node->pos);
            if ((flags & kSearchNodeOpen) && total >= node->total) continue;
            node->SetParent(m_NodePool->GetNodeIndex(best));
            node->total = total;
            if (flags & kSearchNodeOpen) {
                m_OpenList->Modify(node);
            } else {
                node->SetFlags(kSearchNodeOpen);
                m_OpenList->Push(node);
            }
        }
    }
    // Points from the wall to centre in the ground plane. A length of 0.01 or less is not scaled
    // to 1, so a centre on the wall gives a tiny or zero normal, which MoveAwayFromWalls tests
    // for.
    VecSet(hitNormal, centre[0] - hitPos[0], 0.0f, centre[2] - hitPos[2]);
    const float lengthSqr = VecLengthSqr(hitNormal);
    if (lengthSqr > 0.0001f) VecScale(hitNormal, hitNormal, 1.0f / NavSqrt(lengthSqr));
    *distance = NavSqrt(radiusSqr);
    return status;
}

// Pushes the point off the nearest wall up to three times, and the third push is accepted without
// another distance test. resultPos is overwritten on the way and can hold a half-done position
// after a failure, while resultRef is written on success alone.
NavStatus NavQuery::MoveAwayFromWalls(const float* pos, PolygonRef ref, const NavQueryFilter* filter,
                                      const float* referencePoint, PolygonRef* resultRef, float* resultPos) {
    VecCopy(resultPos, pos);
    const float radius = filter->GetRadius();
    for (int iteration = 0; iteration < 3; ++iteration) {
        float distance, hit[3], normal[3];
        // Looks twice the radius far, so that no wall in reach gives a distance above the radius
        // and ends the loop.
        const NavStatus status = DistanceToWall(ref, resultPos, radius * 2.0f, filter, &distance, hit, normal);
        if (NavStatusFailed(status)) return status;
        if (distance >= radius) break;
        // The point lies on the wall or very near it, and the normal has no useful direction. One
        // is then derived from referencePoint and the hit.
        if (VecLengthSqr(normal) < 0.001f) VecDir2D(normal, referencePoint, hit);
        float target[3];
        // With radius 0.5 a point 0.2 from a wall moves by 0.55 and ends 0.75 away. The extra
        // tenth keeps rounding from leaving it just inside the radius.
        VecMad(target, resultPos, normal, 1.1f * radius);
        PolygonRef path[32];
        int pathCount = 0;
        float t, rayHit[3], rayNormal[3];
        const NavStatus rayStatus =
            CastRay(ref, resultPos, target, filter, &t, rayHit, rayNormal, path, &pathCount, 32);
        // The push must arrive without touching a wall. A cut path is refused as well, because its
        // last entry would not be the polygon that holds the new position.
        if (NavStatusFailed(rayStatus) || NavStatusDetail(rayStatus, kNavBufferTooSmall) || pathCount == 0 ||
            t < 1.0f) {
            return kNavFailure;
        }
        VecCopy(resultPos, target);
        ref = path[pathCount - 1];
    }
    *resultRef = ref;
    return kNavSuccess;
}

// Collects the polygons around centre that do not overlap each other in plan, walking breadth
// first on the tiny pool. The start polygon comes first with parent 0 and is not tested against
// the filter. Off-mesh connections are left out. parents may be null.
NavStatus NavQuery::CollectLocalNeighbourhood(PolygonRef startRef, const float* centre, float radius,
                                              const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents,
                                              int* count, int maxCount) {
    *count = 0;
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    SearchNodePool& pool = *m_TinyNodePool;
    pool.Clear();
    SearchNode* start = pool.GetNode(startRef);
    start->parentAndFlags = 0;
    start->SetFlags(kSearchNodeClosed);
    SearchNode* queue[kMaxQueue];
    int head = 0, tail = 0;
    queue[tail++] = start;
    NavStatus status = kNavSuccess;
    int n = 0;
    if (n < maxCount) {
        refs[n] = startRef;
        if (parents) parents[n] = 0;
        n++;
    } else {
        status |= kNavBufferTooSmall;
    }
    const float radiusSqr = radius * radius;
    float neighbourVerts[kNavMeshMaxVertsPerPoly * 3];
    float resultVerts[kNavMeshMaxVertsPerPoly * 3];

    while (head < tail) {
        SearchNode* current = queue[head++];
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(current->id, &tile, &poly);
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
            const PolygonRef neighbourRef = tile->links[k].ref;
            if (!neighbourRef) continue;
            SearchNode* node = pool.GetNode(neighbourRef);
            if (!node || (node->GetFlags() & kSearchNodeClosed)) continue;
            const NavMeshTile* neighbourTile;
            const NavMeshPolygon* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            if (neighbourPoly->GetType() == kNavPolyTypeOffMeshConnection) continue;
            if (!filter->PassFilter(*neighbourPoly)) continue;
            float left[3], right[3];
            if (NavStatusFailed(GetPortalPoints(current->id, neighbourRef, left, right, nullptr, nullptr))) continue;
            float t;
            if (DistancePtSegSqr2D(centre, left, right, t) > radiusSqr) continue;
            // Marked before the overlap test, so a polygon refused for overlap is not tried again
            // through another neighbour.
            node->SetFlags(node->GetFlags() | kSearchNodeClosed);
            node->SetParent(pool.GetNodeIndex(current));

            const int neighbourCount = GatherPolyVerts(neighbourTile, neighbourPoly, neighbourVerts);
            bool overlap = false;
            for (int r = 0; r < n && !overlap; ++r) {
                bool connected = false;
                // Polygons linked to the current one are exempt from the overlap test. The others
                // are compared by their outlines, which stops the walk from adding a level above
                // or below those already collected.
                for (uint32_t m = poly->firstLink; m != kNavNullLink; m = tile->links[m].next) {
                    if (tile->links[m].ref == refs[r]) {
                        connected = true;
                        break;
                    }
                }
                if (connected) continue;
                const NavMeshTile* resultTile;
                const NavMeshPolygon* resultPoly;
                m_Mesh->GetTileAndPolyByRefUnchecked(refs[r], &resultTile, &resultPoly);
                const int resultCount = GatherPolyVerts(resultTile, resultPoly, resultVerts);
                overlap = OverlapPolyPoly2D(neighbourVerts, neighbourCount, resultVerts, resultCount);
            }
            if (overlap) continue;
            if (n < maxCount) {
                refs[n] = neighbourRef;
                if (parents) parents[n] = current->id;
                n++;
            } else {
                status |= kNavBufferTooSmall;
            }
            // Slots are not reused, so a full queue stops further expansion. The polygon is
            // already in the result by then but is not walked from.
            if (tail < kMaxQueue) queue[tail++] = node;
        }
    }
    *count = n;
    return status;
}

// Works in two modes. Without segmentRefs it returns walls alone; with it, openings are returned
// too, each with the reference behind it, and walls have reference 0. A segment takes six floats,
// its two end points. When the room runs out, the flag is set and the count stays at maxSegments.
NavStatus NavQuery::GetWallSegments(PolygonRef ref, const NavQueryFilter* filter, float* segments,
                                    PolygonRef* segmentRefs, int* segmentCount, int maxSegments) const {
    *segmentCount = 0;
    const NavMeshTile* tile;
    const NavMeshPolygon* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly))) return kNavFailure | kNavInvalidParam;
    const bool storePortals = segmentRefs != nullptr;
    const TileRef base = m_Mesh->GetTileRef(tile);
    NavStatus status = kNavSuccess;
    int n = 0;
    auto append = [&](const float* a, const float* b, float tmin, float tmax, PolygonRef segmentRef) {
        if (n >= maxSegments) {
            status |= kNavBufferTooSmall;
            return;
        }
        VecLerp(&segments[n * 6], a, b, tmin);
        VecLerp(&segments[n * 6 + 3], a, b, tmax);
        if (segmentRefs) segmentRefs[n] = segmentRef;
        n++;
    };
    const int count = poly->vertCount;
    for (int j = 0; j < count; ++j) {
        const float* a = PolyVertex(tile, poly, j);
        const float* b = PolyVertex(tile, poly, (j + 1) % count);
        const uint16_t nei = poly->neis[j];
        if (nei & kNavExternalLink) {
            const int kMaxIntervals = 16;
            SegmentInterval intervals[kMaxIntervals];
            int intervalCount = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
                const NavMeshPolygonLink& link = tile->links[k];
                if (link.edge != j || !link.ref) continue;
                const NavMeshTile* neighbourTile;
                const NavMeshPolygon* neighbourPoly;
                m_Mesh->GetTileAndPolyByRefUnchecked(link.ref, &neighbourTile, &neighbourPoly);
                if (filter->PassFilter(*neighbourPoly)) {
                    InsertInterval(intervals, intervalCount, kMaxIntervals, link.bmin, link.bmax, link.ref);
                }
            }
            // The two markers stand for the ends of the edge, so the loop below also finds gaps
            // before the first link and after the last. They have no length inside the edge and no
            // reference.
            InsertInterval(intervals, intervalCount, kMaxIntervals, -1, 0, 0);
            InsertInterval(intervals, intervalCount, kMaxIntervals, 255, 256, 0);
            const float scale = 1.0f / 255.0f;
            for (int k = 1; k < intervalCount; ++k) {
                if (storePortals && intervals[k].ref) {
                    append(a, b, intervals[k].tmin * scale, intervals[k].tmax * scale, intervals[k].ref);
                }
                // The space between two neighbouring intervals is wall. One link over 51..204
                // leaves 0..51 and 204..255, which are the first and the last fifth of the edge. A
                // link over 0..255 leaves no wall.
                const int wallStart = intervals[k - 1].tmax;
                const int wallEnd = intervals[k].tmin;
                if (wallStart != wallEnd) append(a, b, wallStart * scale, wallEnd * scale, 0);
            }
        } else if (nei) {
            const PolygonRef neighbourRef = base | static_cast<PolygonRef>(nei - 1);
            if (storePortals) append(a, b, 0.0f, 1.0f, neighbourRef);
            else if (!filter->PassFilter(tile->polys[nei - 1])) append(a, b, 0.0f, 1.0f, 0);
        } else {
            append(a, b, 0.0f, 1.0f, 0);
        }
    }
    *segmentCount = n;
    return status;
}

// Expands from the start in order of travelled distance and takes the polygons whose entry portal
// touches the area. The area is the shape if one is given, else the circle. The start is recorded
// without a filter test. parents and costs may be null. A full result sets the flag but does not
// end the search.
NavStatus NavQuery::CollectPolysAround(PolygonRef startRef, const float* centre, float radius, const float* shape,
                                       int shapeCount, const NavQueryFilter* filter, PolygonRef* refs,
                                       PolygonRef* parents, float* costs, int* count, int maxCount) {
    *count = 0;
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef)) return kNavFailure | kNavInvalidParam;
    m_NodePool->Clear();
    m_OpenList->Clear();
    SearchNode* start = m_NodePool->GetNode(startRef);
    VecCopy(start->pos, centre);
    start->parentAndFlags = 0;
    start->cost = 0.0f;
    start->total = 0.0f;
    start->SetFlags(kSearchNodeOpen);
    m_OpenList->Push(start);
    NavStatus status = kNavSuccess;
    int n = 0;
    auto record = [&](PolygonRef ref, PolygonRef parent, float cost) {
        if (n >= maxCount) {
            status |= kNavBufferTooSmall;
            return;
        }
        refs[n] = ref;
        if (parents) parents[n] = parent;
        if (costs) costs[n] = cost;
        n++;
    };
    record(startRef, 0, 0.0f);
    const float radiusSqr = radius * radius;

    while (!m_OpenList->Empty()) {
        SearchNode* best = m_OpenList->Pop();
        best->SetFlags(kSearchNodeClosed);
        const NavMeshTile* tile;
        const NavMeshPolygon* poly;
        m_Mesh->GetTileAndPolyByRefUnchecked(best->id, &tile, &poly);
        const PolygonRef parentRef = best->GetParent() ? m_NodePool->GetNodeAtIndex(best->GetParent())->id : 0;
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next) {
            const PolygonRef neighbourRef = tile->links[k].ref;
            if (!neighbourRef || neighbourRef == parentRef) continue;
            const NavMeshTile* neighbourTile;
            const NavMeshPolygon* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!filter->PassFilter(*neighbourPoly)) continue;
            float left[3], right[3];
            if (NavStatusFailed(GetPortalPoints(best->id, neighbourRef, left, right, nullptr, nullptr))) continue;
            if (shape) {
                float tmin, tmax;
                int entering, leaving;
                // With a shape the portal itself must cross it. The test after this one drops
                // crossings that lie outside the portal's two ends.
                if (!IntersectSegmentPoly2D(left, right, shape, shapeCount, tmin, tmax, entering, leaving)) continue;
                if (tmin > 1.0f || tmax < 0.0f) continue;
            } else {
                float t;
                if (DistancePtSegSqr2D(centre, left, right, t) > radiusSqr) continue;
            }
            SearchNode* node = m_NodePool->GetNode(neighbourRef);
            if (!node) {
                status |= kNavOutOfNodes;
                continue;
            }
            const uint32_t flags = node->GetFlags();
            if (flags & kSearchNodeClosed) continue;
            // The portal's middle is the position used for measuring distances, and it is fixed on
            // the first visit.
            if (flags == 0) VecLerp(node->pos, left, right, 0.5f);
            const float total = best->total + VecDist(best->pos, node->pos);
            if ((flags & kSearchNodeOpen) && total >= node->total) continue;
            node->SetParent(m_NodePool->GetNodeIndex(best));
            node->total = total;
            node->cost = total;
            if (flags & kSearchNodeOpen) {
                m_OpenList->Modify(node);
            } else {
                // Recorded when the polygon is first opened, with the parent and the cost known
                // then. Closed polygons are not opened again, so each one appears once.
                record(neighbourRef, best->id, total);
                node->SetFlags(kSearchNodeOpen);
                m_OpenList->Push(node);
            }
        }
    }
    *count = n;
    return status;
}

NavStatus NavQuery::CollectPolysInCircle(PolygonRef startRef, const float* centre, float radius,
                                         const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents,
                                         float* costs, int* count, int maxCount) {
    return CollectPolysAround(startRef, centre, radius, nullptr, 0, filter, refs, parents, costs, count, maxCount);
}

// Uses the average of the corners as the point from which costs are measured: corners at 0 and 4
// on both axes give a start at 2, 2. The radius of 0 has no effect, because the shape takes the
// place of the circle. Fewer than three corners are refused.
NavStatus NavQuery::CollectPolysInShape(PolygonRef startRef, const float* shape, int shapeCount,
                                        const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents,
                                        float* costs, int* count, int maxCount) {
    *count = 0;
    if (!shape || shapeCount < 3) return kNavFailure | kNavInvalidParam;
    float centroid[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < shapeCount; ++i) VecAdd(centroid, centroid, &shape[i * 3]);
    VecScale(centroid, centroid, 1.0f / static_cast<float>(shapeCount));
    return CollectPolysAround(startRef, centroid, 0.0f, shape, shapeCount, filter, refs, parents, costs, count, maxCount);
}
