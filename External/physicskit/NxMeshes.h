#pragma once

#include "External/physicskit/NxFoundation.h"

enum NxMeshFlags { NX_MF_FLIPNORMALS = 0x1, NX_MF_16_BIT_INDICES = 0x2, NX_MF_HARDWARE_MESH = 0x4 };
enum NxConvexFlags {
    NX_CF_FLIPNORMALS = 0x1,
    NX_CF_16_BIT_INDICES = 0x2,
    NX_CF_COMPUTE_CONVEX = 0x4,
    NX_CF_INFLATE_CONVEX = 0x8,
};

// Vertices and triangles in caller memory.
struct NxSimpleTriangleMesh {
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
    // Counts, strides and pointers agree (and indices lie within the vertices).
    bool isValid() const;
};

struct NxTriangleMeshDesc : NxSimpleTriangleMesh {};

struct NxConvexMeshDesc {
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
    bool isValid() const;
};

class NxTriangleMesh {
public:
    virtual ~NxTriangleMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getTriangleCount() const = 0;
    virtual const NxVec3* getVertices() const = 0;
    // Three indices per triangle.
    virtual const NxU32* getTriangles() const = 0;
    virtual NxU32 getReferenceCount() = 0;
};

class NxConvexMesh {
public:
    virtual ~NxConvexMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual const NxVec3* getVertices() const = 0;
    virtual NxU32 getReferenceCount() = 0;
};

class NxCCDSkeleton {
public:
    virtual ~NxCCDSkeleton() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual const NxVec3* getVertices() const = 0;
    virtual NxU32 getReferenceCount() = 0;
};

// One height sample: a signed 16-bit height, then the two triangles' 7-bit material indices
// (127 marks a hole) with the tessellation flag in the top bit of the first.
struct NxHeightFieldSample {
    int16_t height = 0;
    NxU8 materialIndex0 = 0;
    NxU8 materialIndex1 = 0;
};

// The one sample format: 16-bit height with the two material bytes.
enum NxHeightFieldFormat { NX_HF_S16_TM = 1 };

struct NxHeightFieldDesc {
    NxU32 nbRows = 0;
    NxU32 nbColumns = 0;
    NxU32 format = NX_HF_S16_TM;
    NxU32 sampleStride = sizeof(NxHeightFieldSample);
    const void* samples = nullptr;
    NxReal verticalExtent = 0;
    NxReal thickness = 0;
    NxReal convexEdgeThreshold = 0;
    NxU32 flags = 0;
    bool isValid() const;
};

class NxHeightField {
public:
    virtual ~NxHeightField() = default;
    virtual NxU32 getNbRows() const = 0;
    virtual NxU32 getNbColumns() const = 0;
    // The raw sample height at (row, column).
    virtual NxReal getHeight(NxU32 row, NxU32 column) const = 0;
    // The whole sample at (row, column); a zero sample outside the grid.
    virtual NxHeightFieldSample getSample(NxU32 row, NxU32 column) const = 0;
    virtual NxU32 getReferenceCount() = 0;
    // Takes the description's size and samples; false, unchanged, for an invalid one.
    virtual bool loadFromDesc(const NxHeightFieldDesc& desc) = 0;
    // Replaces a block of samples starting at (startRow, startColumn); rowStride bytes per row
    // of the block. False, unchanged, when the block leaves the grid.
    virtual bool modifySamples(NxU32 startRow, NxU32 startColumn, NxU32 nbRows, NxU32 nbColumns, NxU32 rowStride,
                               const void* samples) = 0;
};
