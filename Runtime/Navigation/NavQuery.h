/*
 * Declares the query object that PathRequestQueue drives, with positions passed as float pointers
 * and results written to buffers the caller supplies. An object comes from Create and is made
 * ready by Init. A sliced search runs BeginPathSearch, then ContinuePathSearch while the status is
 * in progress, then FinishPathSearch once it reports success. Its state between those calls sits
 * in the one m_Search record, so an object carries one such search at a time.
 */
#pragma once

#include "Runtime/Navigation/NavMeshTile.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Navigation/NavStatus.h"

#include <cstdint>

class TiledNavMesh;
class SearchNodePool;
class SearchNodeHeap;
class dtHeightQuery;
struct SearchNode;

// Each value is its own bit, so one uint8_t can combine them: 1 | 4 = 5 marks a start that is also
// an off-mesh connection.
enum NavCornerFlags : uint8_t {
    kNavCornerStart = 1,
    kNavCornerEnd = 2,
    kNavCornerOffMeshConnection = 4,
};

// Questions about one navigation mesh: polygons in a box, nearest polygons, portals, a
// sliced A* path search, corner paths, heights, and movement, rays and walls on the surface.
// Nothing is allocated after Init.
class NavQuery {
public:
    static NavQuery* Create();
    // PathRequestQueue::Purge passes null when it holds no query, so null has to be acceptable.
    // The destructor is private, which makes this the way for outside code to end a query.
    static void Destroy(NavQuery* query);

    NavStatus Init(const TiledNavMesh* mesh, int maxNodes);
    const TiledNavMesh* GetMesh() const { return m_Mesh; }
    // Stores the bare pointer without copying, so the height query must stay alive as long as this
    // object may use it; setting another does not delete the earlier one.
    void SetHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtHeightQuery* GetHeightQuery() const { return m_HeightQuery; }

    int QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax,
                            const NavQueryFilter* filter, PolygonRef* polys, int maxPolys) const;
    NavStatus QueryPolygons(const float* centre, const float* halfExtents, const NavQueryFilter* filter,
                            PolygonRef* polys, int* polyCount, int maxPolys) const;
    NavStatus FindNearestPoly(const float* centre, const float* halfExtents, const NavQueryFilter* filter,
                              PolygonRef* nearestRef, float* nearestPoint) const;
    PolygonRef FindNearestPolyInTile(const NavMeshTile* tile, const float* centre, const float* halfExtents,
                                     const NavQueryFilter* filter, float* nearestPoint) const;
    // Not const, unlike FindNearestPoly, so it may call non-const members such as
    // MoveAwayFromWalls but cannot be called through a const NavQuery.
    NavStatus FindNearestPolyAwayFromWalls(const float* centre, const float* halfExtents,
                                           const NavQueryFilter* filter, PolygonRef* nearestRef, float* nearestPoint);
    NavStatus ClosestPointOnPoly(PolygonRef ref, const float* pos, float* closest) const;
    NavStatus ClosestPointOnPolyBoundary(PolygonRef ref, const float* pos, float* closest) const;
    NavStatus GetPortalPoints(PolygonRef from, PolygonRef to, float* left, float* right, uint8_t* fromType,
                              uint8_t* toType) const;
    NavStatus GetEdgeMidPoint(PolygonRef from, PolygonRef to, float* mid) const;

    // PathSearch keeps the positions in its own arrays but the filter as a bare pointer, so the
    // filter must stay alive and unmoved until the search is finished. PathRequestQueue passes the
    // copy inside its slot, or null when the request had none.
    NavStatus BeginPathSearch(PolygonRef startRef, PolygonRef endRef, const float* startPos, const float* endPos,
                              const NavQueryFilter* filter);
    // The caller learns from iterationsDone what was spent: PathRequestQueue::ServeSearch
    // subtracts it from its budget, so 30 iterations out of 100 leave 70 for other slots.
    NavStatus ContinuePathSearch(int maxIterations, int* iterationsDone);
    // Test the result with NavStatusSucceed and not by equality, because detail bits can accompany
    // the outcome: 0x40000040 is success with kNavPartialResult.
    NavStatus FinishPathSearch(PolygonRef* path, int* pathCount, int maxPath);
    NavStatus FinishPartialPathSearch(const PolygonRef* existing, int existingSize, PolygonRef* path, int* pathCount,
                                      int maxPath);
    // The fifth argument is not used; callers pass 0.
    NavStatus FindCornerPath(const float* startPos, const float* endPos, const PolygonRef* path, int pathSize,
                             int unused, float* cornerPoints, uint8_t* cornerFlags, PolygonRef* cornerRefs,
                             int* cornerCount, int maxCorners) const;

    uint32_t GetPolygonFlags(PolygonRef ref) const;
    bool PolygonPassesFilter(PolygonRef ref, const NavQueryFilter* filter) const;
    bool IsVisited(PolygonRef ref) const;
    bool GetAgentSize(float* radius, float* height) const;

    NavStatus GetPolyHeight(PolygonRef ref, const float* pos, float* height) const;
    NavStatus DetailMeshHeight(PolygonRef ref, const float* pos, float* height) const;
    NavStatus PolygonFanHeight(const NavMeshTile* tile, const NavMeshPolygon* poly, const float* pos,
                               float* height) const;

    NavStatus SlideAlongSurface(PolygonRef startRef, const float* startPos, const float* targetPos,
                                const NavQueryFilter* filter, float* resultPos, PolygonRef* visited,
                                int* visitedCount, int maxVisited);
    // The outputs run t, hitPos, hitNormal here, but hitFlags, hitNormal, t in SweepCircle. The
    // float pointers among them share one type, so the compiler does not catch a swapped pair.
    NavStatus CastRay(PolygonRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter,
                      float* t, float* hitPos, float* hitNormal, PolygonRef* path, int* pathCount, int maxPath) const;
    NavStatus CastWideRay(PolygonRef startRef, const float* startPos, const float* endPos,
                          const NavQueryFilter* filter, float radius, float* t, float* hitPos, float* hitNormal,
                          PolygonRef* path, int* pathCount, int maxPath) const;
    NavStatus CastRayWithCost(PolygonRef startRef, const float* startPos, const float* endPos,
                              const NavQueryFilter* filter, float* t, float* hitNormal, uint32_t* hitFlags,
                              float* cost) const;
    NavStatus SweepCircle(PolygonRef startRef, const float* startPos, const float* endPos, float radius,
                          const NavQueryFilter* filter, uint32_t* hitFlags, float* hitNormal, float* t);
    // Here hitNormal comes before hitPos, the reverse of DistanceToWall, and both are float
    // pointers, so check the order when changing one call into the other.
    NavStatus NearestEdge(PolygonRef startRef, const float* pos, const NavQueryFilter* filter, uint32_t* hitFlags,
                          float* hitNormal, float* hitPos);
    NavStatus DistanceToWall(PolygonRef startRef, const float* centre, float maxRadius, const NavQueryFilter* filter,
                             float* distance, float* hitPos, float* hitNormal);
    NavStatus MoveAwayFromWalls(const float* pos, PolygonRef ref, const NavQueryFilter* filter,
                                const float* referencePoint, PolygonRef* resultRef, float* resultPos);
    NavStatus CollectLocalNeighbourhood(PolygonRef startRef, const float* centre, float radius,
                                        const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents,
                                        int* count, int maxCount);
    NavStatus GetWallSegments(PolygonRef ref, const NavQueryFilter* filter, float* segments, PolygonRef* segmentRefs,
                              int* segmentCount, int maxSegments) const;
    NavStatus CollectPolysInCircle(PolygonRef startRef, const float* centre, float radius,
                                   const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents, float* costs,
                                   int* count, int maxCount);
    NavStatus CollectPolysInShape(PolygonRef startRef, const float* shape, int shapeCount,
                                  const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents, float* costs,
                                  int* count, int maxCount);
    bool GetPolyEdge(PolygonRef ref, int edge, float* start, float* end) const;

private:
    NavQuery();
    ~NavQuery();
    // A memberwise copy would leave two objects holding the same node pool, open list and search
    // node pointers.
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    struct PathSearch {
        NavStatus status;
        SearchNode* lastBestNode;
        float lastBestNodeCost;
        PolygonRef startRef;
        PolygonRef endRef;
        float startPos[3];
        float endPos[3];
        const NavQueryFilter* filter;
    };

    enum EdgeSearchKind { kSweepSearch, kNearestEdgeSearch };
    // The parameters are the union of those of SweepCircle, which has no hitPos, and NearestEdge,
    // which has no endPos, radius or t; kind tells the two searches apart.
    NavStatus EdgeSearch(EdgeSearchKind kind, PolygonRef startRef, const float* startPos, const float* endPos,
                         float radius, const NavQueryFilter* filter, uint32_t* hitFlags, float* hitNormal, float* t,
                         float* hitPos);
    // Takes both a circle and a shape, where CollectPolysInCircle has only the circle and
    // CollectPolysInShape only the shape.
    NavStatus CollectPolysAround(PolygonRef startRef, const float* centre, float radius, const float* shape,
                                 int shapeCount, const NavQueryFilter* filter, PolygonRef* refs, PolygonRef* parents,
                                 float* costs, int* count, int maxCount);
    PolygonRef NearestOf(const PolygonRef* polys, int count, const float* centre, float* nearestPoint) const;
    int WritePathFrom(SearchNode* endNode, PolygonRef* path, int maxPath, bool* truncated);
    void ClearPathSearch();

    const TiledNavMesh* m_Mesh;
    const dtHeightQuery* m_HeightQuery;
    PathSearch m_Search;
    SearchNodePool* m_TinyNodePool;
    SearchNodePool* m_NodePool;
    SearchNodeHeap* m_OpenList;
};
