/*
 * Turns the baked tile-set blob into a run-time mesh with a query object, and answers path, ray,
 * nearest-point and edge searches on them. Waking builds the two, and they exist together or not
 * at all, so the searches test only m_Query. Except for SamplePosition, which takes its own range,
 * a search first snaps its start to the mesh within m_QueryExtents and gives up when no polygon is
 * found. Filters arrive by value, so a search may change its copy.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include "Runtime/NavMesh/NavMeshCrowdManager.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include <cmath>
#include <limits>

IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

namespace {

const int kQueryNodes = 2048;

float Distance(const Vector3f& a, const Vector3f& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_QueryExtents(1.0f, 1.0f, 1.0f), m_MeshData(kMemNavigation) {}

NavMesh::~NavMesh() { DestroyRuntimeMesh(); }

void NavMesh::RegisterClass() { RegisterClassOf<NavMesh>(NamedObject::GetClassIDStatic(), "NavMesh", false); }

void NavMesh::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    CreateRuntimeMesh();
}

// The query goes before the mesh it was initialised with. A rebuild starts here and a failed one
// ends here, so either pointer may still be null.
void NavMesh::DestroyRuntimeMesh() {
    // No agent may keep pointers into the mesh about to be freed.
    if (NavMeshCrowdManager* manager = GetNavMeshCrowdManagerPtr()) manager->ReleaseMesh(m_Mesh);
    NavQuery::Destroy(m_Query);
    m_Query = nullptr;
    TiledNavMesh::Destroy(m_Mesh);
    m_Mesh = nullptr;
}

void NavMesh::CreateRuntimeMesh() {
    DestroyRuntimeMesh();
    // An asset without baked data is no error: it stays without mesh and query, and the searches
    // return false or 0.
    if (m_MeshData.empty()) return;
    m_Mesh = TiledNavMesh::Create();
    bool ok = m_Mesh && !NavStatusFailed(m_Mesh->InitFromTileSet(m_MeshData.data(), m_MeshData.size()));
    if (ok) {
        m_Query = NavQuery::Create();
        ok = m_Query && !NavStatusFailed(m_Query->Init(m_Mesh, kQueryNodes));
    }
    if (!ok) {
        ErrorString("Creating NavMesh failed");
        DestroyRuntimeMesh();
        return;
    }
    // A set of no tiles has no slot 0 to read the agent size from.
    const NavMeshTileHeader* header = m_Mesh->GetMaxTiles() > 0 ? m_Mesh->GetTile(0)->header : nullptr;
    // The box for snapping points has the size of the agent: radius 0.5 and height 2 give (0.5, 2,
    // 0.5). Only slot 0 is asked, and an empty slot gives 1 in each direction.
    m_QueryExtents = header ? Vector3f(header->walkableRadius, header->walkableHeight, header->walkableRadius)
                            : Vector3f(1.0f, 1.0f, 1.0f);
}

int NavMesh::CalculatePath(const Vector3f& source, const Vector3f& target, NavQueryFilter filter,
                           NavMeshPath* path) const {
    if (!m_Query || !path) return 0;
    PolygonRef targetRef = 0, sourceRef = 0;
    Vector3f targetPoint, sourcePoint;
    m_Query->FindNearestPoly(&target.x, &m_QueryExtents.x, &filter, &targetRef, &targetPoint.x);
    // Leaving here, or below for the source, keeps path as it was. A search that fails later marks
    // it kPathInvalid instead.
    if (!targetRef) return 0;
    m_Query->FindNearestPoly(&source.x, &m_QueryExtents.x, &filter, &sourceRef, &sourcePoint.x);
    if (!sourceRef) return 0;

    // Paths through the asset always walk at the layers' default costs.
    if (const NavMeshLayers* layers = GetNavMeshLayersPtr()) {
        for (int area = 0; area < NavQueryFilter::kAreaCount; ++area) filter.SetAreaCost(area, layers->GetLayerCost(area));
    }

    int count = 0;
    NavStatus status = m_Query->BeginPathSearch(sourceRef, targetRef, &sourcePoint.x, &targetPoint.x, &filter);
    if (!NavStatusFailed(status)) status = m_Query->ContinuePathSearch(65535, nullptr);
    if (!NavStatusFailed(status)) {
        status = m_Query->FinishPathSearch(path->GetPolygonPath(), &count, NavMeshPath::kMaxPolygons);
    }
    // The stamp and the two snapped end points are written even if the search failed.
    path->SetStamp(m_Mesh->GetChangeCounter());
    path->SetPolygonCount(count);
    path->SetTargetPosition(targetPoint);
    path->SetSourcePosition(sourcePoint);
    if (NavStatusFailed(status)) {
        path->SetStatus(kPathInvalid);
        return 0;
    }
    // The search may end short of the target: a path whose last polygon is 7 for a target in
    // polygon 9 is partial.
    const bool partial = count >= 1 && path->GetPolygonPath()[count - 1] != targetRef;
    path->SetStatus(partial ? kPathPartial : kPathComplete);
    return count;
}

bool NavMesh::Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit* hit, NavQueryFilter filter) const {
    if (!m_Query || !hit) return false;
    PolygonRef ref = 0;
    Vector3f nearest;
    m_Query->FindNearestPoly(&source.x, &m_QueryExtents.x, &filter, &ref, &nearest.x);
    if (!ref) return false;
    float t = 0.0f;
    Vector3f normal;
    uint32_t flags = 0;
    float cost = 0.0f;
    m_Query->CastRayWithCost(ref, &nearest.x, &target.x, &filter, &t, &normal.x, &flags, &cost);
    // t is the fraction of the way from the snapped start to the target. From x 0 to x 10, t = 0.4
    // puts the hit at x 4; from 1 on, nothing stopped the ray.
    if (t < 1.0f) {
        hit->position = Vector3f(nearest.x + t * (target.x - nearest.x), nearest.y + t * (target.y - nearest.y),
                                 nearest.z + t * (target.z - nearest.z));
        hit->mask = flags;
        hit->hit = 1;
    } else {
        hit->position = target;
        hit->mask = 0;
        hit->hit = 0;
    }
    hit->normal = normal;
    // Measured from the caller's point rather than from the snapped start, so it can differ from
    // the length of the ray.
    hit->distance = Distance(source, hit->position);
    return hit->hit != 0;
}

bool NavMesh::SamplePosition(const Vector3f& source, NavMeshHit* hit, NavQueryFilter filter, float maxDistance) const {
    if (!m_Query || !hit) return false;
    const Vector3f extents(maxDistance, maxDistance, maxDistance);
    PolygonRef ref = 0;
    Vector3f nearest;
    m_Query->FindNearestPoly(&source.x, &extents.x, &filter, &ref, &nearest.x);
    hit->normal = Vector3f(0.0f, 0.0f, 0.0f);
    const float distance = ref ? Distance(source, nearest) : 0.0f;
    // The search volume is a box, whose corners lie farther away than maxDistance. With a limit of
    // 4, a point at offset (3, 0, 3) is 4.24 away and is turned down here.
    if (ref && distance <= maxDistance) {
        hit->position = nearest;
        hit->distance = distance;
        hit->mask = m_Query->GetPolygonFlags(ref);
        hit->hit = 1;
        return true;
    }
    const float inf = std::numeric_limits<float>::infinity();
    hit->position = Vector3f(inf, inf, inf);
    hit->distance = inf;
    hit->mask = 0;
    hit->hit = 0;
    return false;
}

// False covers two cases: with no polygon near the source hit is left unwritten, while a failed
// edge search fills it in with hit->hit at 0.
bool NavMesh::FindClosestEdge(const Vector3f& source, NavMeshHit* hit, NavQueryFilter filter) const {
    if (!m_Query || !hit) return false;
    PolygonRef ref = 0;
    Vector3f nearest;
    m_Query->FindNearestPoly(&source.x, &m_QueryExtents.x, &filter, &ref, &nearest.x);
    if (!ref) return false;
    hit->distance = std::numeric_limits<float>::infinity();
    const NavStatus status = m_Query->NearestEdge(ref, &nearest.x, &filter, &hit->mask, &hit->normal.x, &hit->position.x);
    hit->distance = Distance(source, hit->position);
    hit->hit = NavStatusSucceed(status) ? 1 : 0;
    return hit->hit != 0;
}
