#pragma once

#include "External/physicskit/NxMeshes.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

// The kit's mesh objects, made by the SDK from cooked streams or descriptions. Shapes keep a
// reference count on the mesh they use.
class BulletTriangleMesh : public NxTriangleMesh {
public:
    BulletTriangleMesh(std::vector<NxVec3> vertices, std::vector<NxU32> triangles);
    NxU32 getVertexCount() const override { return static_cast<NxU32>(m_Vertices.size()); }
    NxU32 getTriangleCount() const override { return static_cast<NxU32>(m_Triangles.size() / 3); }
    const NxVec3* getVertices() const override { return m_Vertices.data(); }
    const NxU32* getTriangles() const override { return m_Triangles.data(); }
    NxU32 getReferenceCount() override { return m_References; }

    btTriangleIndexVertexArray& GetIndexVertexArray() { return *m_Array; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::vector<NxVec3> m_Vertices;
    std::vector<NxU32> m_Triangles;
    std::unique_ptr<btTriangleIndexVertexArray> m_Array;
    NxU32 m_References = 0;
};

class BulletConvexMesh : public NxConvexMesh {
public:
    explicit BulletConvexMesh(std::vector<NxVec3> vertices) : m_Vertices(std::move(vertices)) {}
    NxU32 getVertexCount() const override { return static_cast<NxU32>(m_Vertices.size()); }
    const NxVec3* getVertices() const override { return m_Vertices.data(); }
    NxU32 getReferenceCount() override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::vector<NxVec3> m_Vertices;
    NxU32 m_References = 0;
};

// Continuous collision: Bullet sweeps a sphere that fits inside the skeleton.
class BulletCCDSkeleton : public NxCCDSkeleton {
public:
    explicit BulletCCDSkeleton(std::vector<NxVec3> vertices);
    NxU32 getVertexCount() const override { return static_cast<NxU32>(m_Vertices.size()); }
    const NxVec3* getVertices() const override { return m_Vertices.data(); }
    NxU32 getReferenceCount() override { return m_References; }
    NxReal GetInnerRadius() const { return m_InnerRadius; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::vector<NxVec3> m_Vertices;
    NxReal m_InnerRadius = 0;
    NxU32 m_References = 0;
};

class BulletHeightField : public NxHeightField {
public:
    explicit BulletHeightField(const NxHeightFieldDesc& desc);
    NxU32 getNbRows() const override { return m_Rows; }
    NxU32 getNbColumns() const override { return m_Columns; }
    NxReal getHeight(NxU32 row, NxU32 column) const override;
    NxHeightFieldSample getSample(NxU32 row, NxU32 column) const override;
    NxU32 getReferenceCount() override { return m_References; }
    bool loadFromDesc(const NxHeightFieldDesc& desc) override;
    bool modifySamples(NxU32 startRow, NxU32 startColumn, NxU32 nbRows, NxU32 nbColumns, NxU32 rowStride,
                       const void* samples) override;
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

    // Heights scaled by heightScale, column-major as Bullet's grid wants them (X = rows).
    const std::vector<float>& ScaledHeights(NxReal heightScale, float& minHeight, float& maxHeight);

private:
    NxU32 m_Rows, m_Columns;
    std::vector<NxHeightFieldSample> m_Samples;  // row-major
    std::vector<float> m_Scaled;
    NxU32 m_References = 0;
};

// The cooked stream form: a tag, the counts, the data and an end tag, so that a stream cut
// short or written by something else is refused.
namespace BulletCooking {
bool WriteTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
bool WriteConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
std::unique_ptr<BulletTriangleMesh> ReadTriangleMesh(const NxStream& stream);
std::unique_ptr<BulletConvexMesh> ReadConvexMesh(const NxStream& stream);
}  // namespace BulletCooking
