/*
 * Turns mesh descriptions into a tagged binary stream, and that stream back into objects holding
 * geometry for Bullet. The writers copy strided user arrays into plain lists; the readers take the
 * fields in the same order and return null at the first value they can't accept. Height fields
 * bypass the stream and fill their sample grid straight from a descriptor or a block of samples.
 */
#include "External/physicskit/Bullet/BulletMeshes.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cstring>

namespace {

const NxU32 kTriangleMeshTag = 0x3154584E;  // "NXT1"
const NxU32 kConvexMeshTag = 0x3143584E;    // "NXC1"
const NxU32 kEndTag = 0x21444E45;           // "END!"
// Far beyond what 16-bit indices reach; keeps a bad count from asking for gigabytes.
const NxU32 kMaxElements = 1u << 20;

// The stride is in bytes, so positions may sit inside larger vertex records. Widening to size_t
// comes before the multiplication, or the product would be limited to 32 bits.
NxVec3 PointAt(const void* points, NxU32 stride, NxU32 index) {
    return *reinterpret_cast<const NxVec3*>(static_cast<const unsigned char*>(points) + size_t(index) * stride);
}

// Only triangles are strided; the three corners of a row are adjacent. With 32-bit indices and a
// stride of 12, corner 1 of triangle 2 lies at byte 2 * 12 + 4 = 28.
NxU32 IndexAt(const void* triangles, NxU32 stride, NxU32 triangle, int corner, bool sixteenBit) {
    const unsigned char* row = static_cast<const unsigned char*>(triangles) + size_t(triangle) * stride;
    return sixteenBit ? reinterpret_cast<const NxU16*>(row)[corner] : reinterpret_cast<const NxU32*>(row)[corner];
}

void WriteVertices(const std::vector<NxVec3>& vertices, NxStream& stream) {
    stream.storeDword(static_cast<NxU32>(vertices.size()));
    for (const NxVec3& v : vertices) stream.storeFloat(v.x).storeFloat(v.y).storeFloat(v.z);
}

bool ReadVertices(const NxStream& stream, std::vector<NxVec3>& vertices) {
    NxU32 count = stream.readDword();
    // The count is checked before the resize, since it comes from the stream and decides how much
    // is allocated.
    if (count == 0 || count > kMaxElements) return false;
    vertices.resize(count);
    for (NxVec3& v : vertices) {
        v.x = stream.readFloat();
        v.y = stream.readFloat();
        v.z = stream.readFloat();
        if (!v.isFinite()) return false;
    }
    return true;
}

}  // namespace

BulletTriangleMesh::BulletTriangleMesh(std::vector<NxVec3> vertices, std::vector<NxU32> triangles)
    : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)) {
    // Bullet keeps these pointers instead of copying the data, so both vectors must stay alive and
    // unresized as long as m_Array is in use. They are taken from the members, after the move.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(m_Triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(NxU32);
    part.m_numVertices = static_cast<int>(m_Vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Vertices.data());
    part.m_vertexStride = sizeof(NxVec3);
    part.m_indexType = PHY_INTEGER;
    // Set explicitly because Bullet's default follows btScalar, which is double in a
    // double-precision build, while NxVec3 data is read here as floats.
    part.m_vertexType = PHY_FLOAT;
    m_Array = std::make_unique<btTriangleIndexVertexArray>();
    m_Array->addIndexedMesh(part, PHY_INTEGER);
}

BulletCCDSkeleton::BulletCCDSkeleton(std::vector<NxVec3> vertices) : m_Vertices(std::move(vertices)) {
    // The bounds start inverted so that the first vertex replaces both ends.
    NxVec3 low(NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL), high(-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL);
    for (const NxVec3& v : m_Vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], v[axis]);
            high[axis] = std::max(high[axis], v[axis]);
        }
    }
    // An octahedron holds a sphere of 1/sqrt(3) of its half size; a box one of its half size.
    NxReal half = std::min({high.x - low.x, high.y - low.y, high.z - low.z}) * 0.5f;
    // The shape isn't known, so the smaller octahedron ratio serves for all. Extents of 2, 4 and 6
    // give a half size of 1 and a radius of 0.577. Without vertices the bounds are still inverted,
    // hence the separate zero.
    m_InnerRadius = m_Vertices.empty() ? 0 : std::max(half * 0.577f, 0.0f);
}

// The sizes are zeroed first, so a refused descriptor leaves an empty field whose lookups return
// default samples.
BulletHeightField::BulletHeightField(const NxHeightFieldDesc& desc) : m_Rows(0), m_Columns(0) { loadFromDesc(desc); }

bool BulletHeightField::loadFromDesc(const NxHeightFieldDesc& desc) {
    // Refusing before any assignment keeps the previous grid intact.
    if (!desc.isValid()) return false;
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Samples.resize(size_t(m_Rows) * m_Columns);
    const unsigned char* bytes = static_cast<const unsigned char*>(desc.samples);
    for (size_t i = 0; i < m_Samples.size(); ++i) {
        std::memcpy(&m_Samples[i], bytes + i * desc.sampleStride, sizeof(NxHeightFieldSample));
    }
    return true;
}

bool BulletHeightField::modifySamples(NxU32 startRow, NxU32 startColumn, NxU32 nbRows, NxU32 nbColumns,
                                      NxU32 rowStride, const void* samples) {
    // Each start is tested before it is subtracted, so the unsigned difference can't wrap, and no
    // sum of start and count is formed that could. With 10 rows and startRow 8, at most 2 rows
    // pass.
    if (samples == nullptr || startRow > m_Rows || nbRows > m_Rows - startRow || startColumn > m_Columns ||
        nbColumns > m_Columns - startColumn || rowStride < nbColumns * sizeof(NxHeightFieldSample)) {
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(samples);
    for (NxU32 row = 0; row < nbRows; ++row) {
        // Rows are copied one by one because the source advances by rowStride bytes and the grid
        // by m_Columns samples.
        std::memcpy(&m_Samples[size_t(startRow + row) * m_Columns + startColumn], bytes + size_t(row) * rowStride,
                    nbColumns * sizeof(NxHeightFieldSample));
    }
    return true;
}

NxReal BulletHeightField::getHeight(NxU32 row, NxU32 column) const { return getSample(row, column).height; }

NxHeightFieldSample BulletHeightField::getSample(NxU32 row, NxU32 column) const {
    if (row >= m_Rows || column >= m_Columns) return NxHeightFieldSample();
    return m_Samples[size_t(row) * m_Columns + column];
}

// Scales the samples into m_Scaled and transposes them, so the row index runs fastest. With 3 rows
// and 4 columns, sample (1, 2) moves from index 6 to index 2 * 3 + 1 = 7. The returned reference
// is to a member that the next call overwrites.
const std::vector<float>& BulletHeightField::ScaledHeights(NxReal heightScale, float& minHeight, float& maxHeight) {
    m_Scaled.resize(m_Samples.size());
    minHeight = NX_MAX_REAL;
    maxHeight = -NX_MAX_REAL;
    for (NxU32 row = 0; row < m_Rows; ++row) {
        for (NxU32 column = 0; column < m_Columns; ++column) {
            float height = m_Samples[size_t(row) * m_Columns + column].height * heightScale;
            m_Scaled[size_t(column) * m_Rows + row] = height;
            // The limits are taken after scaling, so they stay in order even for a negative scale.
            minHeight = std::min(minHeight, height);
            maxHeight = std::max(maxHeight, height);
        }
    }
    return m_Scaled;
}

namespace BulletCooking {

bool WriteTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    // An empty mesh is refused here because ReadTriangleMesh rejects a zero count too. Nothing has
    // been stored yet at this point.
    if (!desc.isValid() || desc.numTriangles == 0) return false;
    bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    bool flip = (desc.flags & NX_MF_FLIPNORMALS) != 0;
    std::vector<NxVec3> vertices(desc.numVertices);
    for (NxU32 i = 0; i < desc.numVertices; ++i) vertices[i] = PointAt(desc.points, desc.pointStrideBytes, i);
    stream.storeDword(kTriangleMeshTag);
    WriteVertices(vertices, stream);
    stream.storeDword(desc.numTriangles);
    for (NxU32 t = 0; t < desc.numTriangles; ++t) {
        NxU32 a = IndexAt(desc.triangles, desc.triangleStrideBytes, t, 0, sixteenBit);
        NxU32 b = IndexAt(desc.triangles, desc.triangleStrideBytes, t, 1, sixteenBit);
        NxU32 c = IndexAt(desc.triangles, desc.triangleStrideBytes, t, 2, sixteenBit);
        // Swapping two corners reverses the winding, (0, 1, 2) becoming (0, 2, 1). The flip is
        // thus baked into the indices and the stream needs no flag for it.
        if (flip) std::swap(b, c);
        stream.storeDword(a).storeDword(b).storeDword(c);
    }
    stream.storeDword(kEndTag);
    return true;
}

// Stores only the corners of the hull, without faces; input points inside it are dropped. The hull
// is computed before the first store, so a failure writes nothing.
bool WriteConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    if (!desc.isValid()) return false;
    std::vector<float> coordinates;
    coordinates.reserve(size_t(desc.numVertices) * 3);
    for (NxU32 i = 0; i < desc.numVertices; ++i) {
        NxVec3 p = PointAt(desc.points, desc.pointStrideBytes, i);
        coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
    }
    btConvexHullComputer hull;
    // The two zeros turn off shrinking, keeping the hull at full size. Fewer than four corners
    // can't enclose a volume, and ReadConvexMesh applies the same minimum.
    if (hull.compute(coordinates.data(), 3 * sizeof(float), static_cast<int>(desc.numVertices), 0, 0) < 0 ||
        hull.vertices.size() < 4) {
        return false;
    }
    std::vector<NxVec3> vertices;
    for (int i = 0; i < hull.vertices.size(); ++i) vertices.push_back(NxVec3(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()));
    stream.storeDword(kConvexMeshTag);
    WriteVertices(vertices, stream);
    stream.storeDword(kEndTag);
    return true;
}

std::unique_ptr<BulletTriangleMesh> ReadTriangleMesh(const NxStream& stream) {
    std::vector<NxVec3> vertices;
    if (stream.readDword() != kTriangleMeshTag || !ReadVertices(stream, vertices)) return nullptr;
    NxU32 triangleCount = stream.readDword();
    if (triangleCount == 0 || triangleCount > kMaxElements) return nullptr;
    std::vector<NxU32> triangles(size_t(triangleCount) * 3);
    for (NxU32& index : triangles) {
        index = stream.readDword();
        // Every index must name a vertex already read, because Bullet follows indices into the
        // vertex array without a bounds check.
        if (index >= vertices.size()) return nullptr;
    }
    // A wrong end tag shows that the fields read so far don't match the layout the writer stores.
    if (stream.readDword() != kEndTag) return nullptr;
    return std::make_unique<BulletTriangleMesh>(std::move(vertices), std::move(triangles));
}

std::unique_ptr<BulletConvexMesh> ReadConvexMesh(const NxStream& stream) {
    std::vector<NxVec3> vertices;
    // The operands also consume the stream from left to right, so their order must match
    // WriteConvexMesh: tag, vertices, end tag.
    if (stream.readDword() != kConvexMeshTag || !ReadVertices(stream, vertices) || vertices.size() < 4 ||
        stream.readDword() != kEndTag) {
        return nullptr;
    }
    return std::make_unique<BulletConvexMesh>(std::move(vertices));
}

}  // namespace BulletCooking
