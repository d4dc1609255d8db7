/*
 * Turns mesh geometry into physics meshes: positions and triangles are copied out, welded, cooked
 * into a memory stream and handed to the physics SDK. A collider can get a private mesh this way,
 * or share one kept in this object's slots. While loading, CookWhileLoading fills a slot with a
 * stream, which AwakeFromLoad or the first shared getter turns into the mesh. A slot that yields
 * no mesh is cooked again on demand.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

#include "External/physicskit/NxCooking.h"
#include "External/physicskit/NxPhysicsSDK.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include <cstring>
#include <unordered_map>

namespace {

// Hashes the raw bits of the coordinates, with a different factor per axis so that their order
// counts. The copies through memcpy read the float bits without breaking the aliasing rules.
struct PositionHash {
    size_t operator()(const Vector3f& v) const {
        uint32_t bits[3];
        std::memcpy(bits, &v.x, 4);
        std::memcpy(bits + 1, &v.y, 4);
        std::memcpy(bits + 2, &v.z, 4);
        return (bits[0] * 73856093u) ^ (bits[1] * 19349663u) ^ (bits[2] * 83492791u);
    }
};

// There is no tolerance: positions that differ in the last bit stay apart. A position with a NaN
// coordinate does not even equal itself, so it is kept as a vertex of its own.
struct PositionEqual {
    bool operator()(const Vector3f& a, const Vector3f& b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Keeps the first vertex of every exactly equal position and rewrites the indices to them.
void WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& triangles, dynamic_array<int>& remap) {
    std::unordered_map<Vector3f, int, PositionHash, PositionEqual> kept;
    kept.reserve(positions.size());
    remap.resize_uninitialized(positions.size());
    size_t keptCount = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        // An equal position already in the map keeps its first index, because emplace does not
        // overwrite. Positions A, B, A, C become A, B, C with remap 0, 1, 0, 2, and the triangle
        // (2, 1, 3) becomes (0, 1, 2).
        auto found = kept.emplace(positions[i], static_cast<int>(keptCount));
        // Compacting in place works because keptCount does not pass i, so no unread position is
        // overwritten.
        if (found.second) positions[keptCount++] = positions[i];
        remap[i] = found.first->second;
    }
    positions.resize_uninitialized(keptCount);
    // A welded index is at most as large as the old one, so it still fits 16 bits. The old index
    // must be below the original vertex count, which is the length of remap.
    for (uint16_t& index : triangles) index = static_cast<uint16_t>(remap[index]);
}

// Works on temporary copies, so the mesh itself keeps its vertices and indices. Returns false when
// the mesh has no positions or the kit's cook fails.
bool CookInto(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, unsigned cookFlags, MemoryStream& stream) {
    dynamic_array<Vector3f> positions(kMemGeometryTemp);
    dynamic_array<uint16_t> triangles(kMemGeometryTemp);
    dynamic_array<int> remap(kMemGeometryTemp);
    if (!CollisionMeshData::ExtractCollisionData(mesh, positions, triangles, remap)) return false;
    // Either flag applies the matrix in the same way; with kCookShared alone it is ignored.
    // Welding has already happened, so it compared positions in mesh space.
    if ((cookFlags & (kCookTransformPositions | kCookTransformPositionsScaled)) != 0) {
        for (Vector3f& position : positions) position = matrix.MultiplyPoint3(position);
    }
    // The kit refuses a mesh of one triangle; the same triangle twice cooks.
    if (triangles.size() == 3) {
        for (int i = 0; i < 3; ++i) triangles.push_back(triangles[i]);
    }
    // A convex mesh is described by its points alone and the kit computes the hull. The triangles
    // and kCookFlipWinding have no effect on this branch.
    if (convex) {
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(positions.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = positions.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(positions.size());
    desc.numTriangles = static_cast<NxU32>(triangles.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = positions.data();
    desc.triangles = triangles.data();
    // Winding is flipped by a flag for the kit; the indices keep their order.
    desc.flags = NxU32(NX_MF_16_BIT_INDICES) | ((cookFlags & kCookFlipWinding) != 0 ? NxU32(NX_MF_FLIPNORMALS) : 0u);
    return NxCookTriangleMesh(desc, stream);
}

// Null on failure leaves the slot empty, so the shared getter cooks the mesh when it is first
// asked for.
std::unique_ptr<MemoryStream> CookShared(const Mesh& mesh, bool convex) {
    std::unique_ptr<MemoryStream> stream(new MemoryStream());
    if (!CookInto(mesh, convex, Matrix4x4f::identity, kCookShared, *stream)) return nullptr;
    return stream;
}

NxTriangleMesh* CreateTriangleMesh(const MemoryStream& stream) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->createTriangleMesh(stream) : nullptr;
}

NxConvexMesh* CreateConvexMesh(const MemoryStream& stream) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->createConvexMesh(stream) : nullptr;
}

}  // namespace

CollisionMeshData::CollisionMeshData() = default;

// The physics meshes belong to the SDK and go back through it, so nothing is released when the SDK
// no longer exists. Waiting streams are freed by their own pointers.
CollisionMeshData::~CollisionMeshData() {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr) return;
    if (m_TriangleMesh != nullptr) sdk->releaseTriangleMesh(*m_TriangleMesh);
    if (m_ConvexMesh != nullptr) sdk->releaseConvexMesh(*m_ConvexMesh);
}

// Returns false before touching the outputs when there are no vertices or no position channel. A
// mesh without submeshes succeeds with an empty triangle list.
bool CollisionMeshData::ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& positions,
                                             dynamic_array<uint16_t>& triangles, dynamic_array<int>& remap) {
    const unsigned vertexCount = mesh.GetVertexCount();
    StrideIterator<Vector3f> source = mesh.GetVertexBegin();
    if (vertexCount == 0 || source.IsNull()) return false;
    positions.resize_uninitialized(vertexCount);
    for (unsigned i = 0; i < vertexCount; ++i, ++source) positions[i] = *source;

    triangles.clear();
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const SubMesh& subMesh = mesh.GetSubMeshFast(s);
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(s);
        // Strips are expanded so that all submeshes end up in one plain triangle list.
        if (subMesh.isTriStrip) {
            AppendStripAsTriangles(indices, static_cast<int>(subMesh.indexCount), triangles);
        } else {
            for (uint32_t i = 0; i < subMesh.indexCount; ++i) triangles.push_back(indices[i]);
        }
    }
    WeldVertices(positions, triangles, remap);
    return true;
}

bool CollisionMeshData::CookToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, unsigned cookFlags,
                                     MemoryStream& stream) {
    return CookInto(mesh, convex, matrix, cookFlags, stream);
}

// The caller owns the result; the shared getters keep theirs in a slot that the destructor
// releases.
NxTriangleMesh* CollisionMeshData::CookAndCreateTriangleMesh(const Mesh& mesh, const Matrix4x4f& matrix,
                                                             unsigned cookFlags) {
    MemoryStream stream;
    return CookInto(mesh, false, matrix, cookFlags, stream) ? CreateTriangleMesh(stream) : nullptr;
}

NxConvexMesh* CollisionMeshData::CookAndCreateConvexMesh(const Mesh& mesh, const Matrix4x4f& matrix,
                                                         unsigned cookFlags) {
    MemoryStream stream;
    return CookInto(mesh, true, matrix, cookFlags, stream) ? CreateConvexMesh(stream) : nullptr;
}

NxTriangleMesh* CollisionMeshData::GetSharedTriangleMesh(const Mesh& mesh) {
    // The waiting stream is used first, which saves a second cook. If it yields no mesh, the next
    // line cooks from the mesh. A failure is not remembered, so the following call tries again.
    if (m_TriangleStream != nullptr) CreateTriangleMeshFromStream();
    if (m_TriangleMesh == nullptr) m_TriangleMesh = CookAndCreateTriangleMesh(mesh, Matrix4x4f::identity, kCookShared);
    return m_TriangleMesh;
}

NxConvexMesh* CollisionMeshData::GetSharedConvexMesh(const Mesh& mesh) {
    if (m_ConvexStream != nullptr) CreateConvexMeshFromStream();
    if (m_ConvexMesh == nullptr) m_ConvexMesh = CookAndCreateConvexMesh(mesh, Matrix4x4f::identity, kCookShared);
    return m_ConvexMesh;
}

// Leaves streams and creates no SDK objects. Usage flags 6 cook both kinds, 4 the triangles alone.
// A slot that already has its mesh is skipped, which keeps a later stream from replacing a mesh
// that still has to be released.
void CollisionMeshData::CookWhileLoading(const Mesh& mesh, int usageFlags) {
    if ((usageFlags & kMeshUsageCookTriangles) != 0 && m_TriangleMesh == nullptr) {
        m_TriangleStream = CookShared(mesh, false);
    }
    if ((usageFlags & kMeshUsageCookConvex) != 0 && m_ConvexMesh == nullptr) {
        m_ConvexStream = CookShared(mesh, true);
    }
}

void CollisionMeshData::AwakeFromLoad(int mode) {
    // Bit 1 of mode suppresses the stale mark and bit 2 asks for the streams to become meshes.
    // Mode 3 therefore creates meshes without marking them, while mode 0 marks filled slots and
    // returns.
    if (AnySlotFilled() && (mode & 1) == 0) m_Stale = 1;
    if ((mode & 2) == 0) return;
    if (m_TriangleStream != nullptr) CreateTriangleMeshFromStream();
    if (m_ConvexStream != nullptr) CreateConvexMeshFromStream();
}

void CollisionMeshData::MarkStale() {
    // With empty slots nothing can be out of date, since a later getter cooks from the current
    // geometry.
    if (AnySlotFilled()) m_Stale = 1;
}

bool CollisionMeshData::AnySlotFilled() const {
    return m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || m_TriangleStream != nullptr ||
           m_ConvexStream != nullptr;
}

void CollisionMeshData::CreateTriangleMeshFromStream() {
    // Creation reads the stream from its start. The stream is dropped afterwards even when no mesh
    // came out, so the slot does not hold both forms.
    m_TriangleStream->ResetReadPosition();
    m_TriangleMesh = CreateTriangleMesh(*m_TriangleStream);
    m_TriangleStream.reset();
}

void CollisionMeshData::CreateConvexMeshFromStream() {
    m_ConvexStream->ResetReadPosition();
    m_ConvexMesh = CreateConvexMesh(*m_ConvexStream);
    m_ConvexStream.reset();
}
