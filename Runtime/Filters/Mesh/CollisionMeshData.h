#pragma once

#include "External/physicskit/NxMeshes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <memory>

class Mesh;
class MemoryStream;

// Cook flags of CookToStream and the CookAndCreate pair.
enum CollisionCookFlags {
    kCookShared = 1,
    kCookTransformPositions = 2,
    kCookTransformPositionsScaled = 4,
    kCookFlipWinding = 8,
};

// m_MeshUsageFlags bits that ask for cooking on the loading thread.
enum MeshUsageFlags { kMeshUsageCookConvex = 2, kMeshUsageCookTriangles = 4 };

// A mesh's physics meshes, shared by every collider that uses the mesh unscaled. Between the
// loading-thread cook and the after-load hook a slot holds the cooked stream instead of the
// mesh; each slot says which it holds.
class CollisionMeshData {
public:
    CollisionMeshData();
    ~CollisionMeshData();
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // Positions, welded 16-bit triangle list and the remap from mesh vertices to welded ones.
    static bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& positions,
                                     dynamic_array<uint16_t>& triangles, dynamic_array<int>& remap);
    static bool CookToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, unsigned cookFlags,
                             MemoryStream& stream);
    // A collider's private meshes; null when cooking or creation fails.
    static NxTriangleMesh* CookAndCreateTriangleMesh(const Mesh& mesh, const Matrix4x4f& matrix, unsigned cookFlags);
    static NxConvexMesh* CookAndCreateConvexMesh(const Mesh& mesh, const Matrix4x4f& matrix, unsigned cookFlags);

    NxTriangleMesh* GetSharedTriangleMesh(const Mesh& mesh);
    NxConvexMesh* GetSharedConvexMesh(const Mesh& mesh);

    // The loading-thread cook for usage flags 2 and 4.
    void CookWhileLoading(const Mesh& mesh, int usageFlags);
    void AwakeFromLoad(int mode);
    void MarkStale();
    bool IsStale() const { return m_Stale != 0; }
    bool HoldsTriangleStream() const { return m_TriangleStream != nullptr; }
    bool HoldsConvexStream() const { return m_ConvexStream != nullptr; }

private:
    bool AnySlotFilled() const;
    void CreateTriangleMeshFromStream();
    void CreateConvexMeshFromStream();

    NxConvexMesh* m_ConvexMesh = nullptr;
    std::unique_ptr<MemoryStream> m_ConvexStream;
    NxTriangleMesh* m_TriangleMesh = nullptr;
    std::unique_ptr<MemoryStream> m_TriangleStream;
    uint8_t m_Stale = 0;
};
