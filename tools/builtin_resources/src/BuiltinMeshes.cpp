/*
 * Computes the vertex streams and triangle indices of the primitive meshes from formulas and hands
 * them to a Mesh. MakeMeshGeometry picks the shape's builder, which appends to one shared
 * MeshGeometry, mostly through AddGrid, with AddDisc for a cylinder's ends. Vertices must be added
 * before the triangles that use them, because the winding is chosen from their positions and
 * normals. Tangents come last, as they need the finished triangles and uvs, and FillMesh relies on
 * them being there.
 */
#include "BuiltinResources/BuiltinMeshes.h"

#include "Runtime/Filters/Mesh/LodMesh.h"

#include <cmath>

namespace {

const float kPi = 3.14159265358979f;

// Adds a vertex and answers its index.
uint16_t AddVertex(MeshGeometry& geometry, const Vector3f& position, const Vector3f& normal, const Vector2f& uv) {
    // The three streams grow together, so one index serves them all; tangents are sized later by
    // ComputeTangents. Indices have 16 bits, which is ample for the table's largest mesh, the
    // capsule of detail 16 with 33 x 18 = 594 vertices.
    geometry.positions.push_back(position);
    geometry.normals.push_back(normal);
    geometry.uvs.push_back(uv);
    return static_cast<uint16_t>(geometry.positions.size() - 1);
}

// A triangle wound so that its front faces the way its vertices' normals point.
void AddTriangle(MeshGeometry& geometry, uint16_t a, uint16_t b, uint16_t c) {
    const std::vector<Vector3f>& p = geometry.positions;
    const Vector3f facing = Cross(p[b] - p[a], p[c] - p[a]);
    const Vector3f normal = geometry.normals[a] + geometry.normals[b] + geometry.normals[c];
    // For the one-quad plane, a = (-5, 0, -5), b = (5, 0, -5) and c = (5, 0, 5) give a cross
    // product of (0, -100, 0) against normals pointing up, so b and c are swapped. Builders can
    // thus pass corners in either direction, provided the normals are right.
    if (Dot(facing, normal) < 0.0f) std::swap(b, c);
    geometry.triangles.insert(geometry.triangles.end(), {a, b, c});
}

// The corners go round the quad in order, which makes a-c the shared diagonal. Each half picks its
// own winding.
void AddQuad(MeshGeometry& geometry, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    AddTriangle(geometry, a, b, c);
    AddTriangle(geometry, a, c, d);
}

// A grid of (columns + 1) x (rows + 1) vertices from a surface function of (u, v) in [0, 1].
template <class Surface>
void AddGrid(MeshGeometry& geometry, int columns, int rows, Surface surface) {
    // Indices start after the vertices already present, so several grids can share one geometry,
    // as the cube's six faces do.
    const uint16_t first = static_cast<uint16_t>(geometry.positions.size());
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            // Both u = 0 and u = 1 get a column. On a round surface these lie at the same place
            // but need different uvs, so the seam's vertices are doubled. Columns and rows must be
            // at least 1.
            const float u = static_cast<float>(column) / columns;
            const float v = static_cast<float>(row) / rows;
            Vector3f position, normal;
            surface(u, v, position, normal);
            AddVertex(geometry, position, normal, Vector2f(u, v));
        }
    }
    const int stride = columns + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // With 24 columns the stride is 25: row 1, column 2 has corner 27 in the first grid,
            // and its quad is 27, 28, 53, 52.
            const uint16_t corner = static_cast<uint16_t>(first + row * stride + column);
            AddQuad(geometry, corner, static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(corner + stride + 1),
                    static_cast<uint16_t>(corner + stride));
        }
    }
}

// Starts at +x for u = 0 and reaches +z at u = 0.25. Given a sine as radius and the matching
// cosine as y, it returns a unit vector, which is how the sphere and capsule get their normals.
Vector3f AroundY(float u, float radius, float y) {
    const float angle = u * 2.0f * kPi;
    return Vector3f(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

void AddSphere(MeshGeometry& geometry, int detail) {
    AddGrid(geometry, detail * 2, detail, [](float u, float v, Vector3f& position, Vector3f& normal) {
        // v = 0 is the bottom pole and v = 1 the top, so the texture's v grows upwards.
        const float polar = (1.0f - v) * kPi;
        normal = AroundY(u, std::sin(polar), std::cos(polar));
        position = normal * 0.5f;
    });
}

// Two half spheres half a unit above and below the centre, joined by a band.
void AddCapsule(MeshGeometry& geometry, int detail) {
    // The equator ring is used twice, hence one more row than a sphere. With detail 12, rows 6 and
    // 7 both take sphere row 6, placed at y = -0.5 and y = 0.5, and the quads between them form
    // the band. Detail must be even for that ring to lie on the equator.
    const int half = detail / 2;
    AddGrid(geometry, detail * 2, detail + 1, [half, detail](float u, float v, Vector3f& position, Vector3f& normal) {
        // Recovers the row number from v; rounding is needed because the float product can fall
        // just short of the whole number.
        const int row = static_cast<int>(std::lround(v * (detail + 1)));
        const bool upper = row > half;
        const int sphereRow = upper ? row - 1 : row;
        const float polar = (1.0f - static_cast<float>(sphereRow) / detail) * kPi;
        normal = AroundY(u, std::sin(polar), std::cos(polar));
        position = normal * 0.5f + Vector3f(0.0f, upper ? 0.5f : -0.5f, 0.0f);
    });
    // The uvs run over the whole height.
    const size_t count = geometry.positions.size();
    // Replaces the v from the row number by one from the height: y = -0.5 gives 0.25. It rewrites
    // every vertex, so the capsule must be the only shape in the geometry.
    for (size_t i = 0; i < count; ++i) geometry.uvs[i].y = (geometry.positions[i].y + 1.0f) * 0.5f;
}

void AddDisc(MeshGeometry& geometry, int segments, float y, const Vector3f& normal) {
    // The disc has vertices of its own, because its normals differ from those of the wall it
    // meets. The first rim point is repeated at the end, so the last triangle needs no wrap-around
    // of its index.
    const uint16_t centre = AddVertex(geometry, Vector3f(0.0f, y, 0.0f), normal, Vector2f(0.5f, 0.5f));
    for (int i = 0; i <= segments; ++i) {
        const Vector3f rim = AroundY(static_cast<float>(i) / segments, 0.5f, y);
        AddVertex(geometry, rim, normal, Vector2f(0.5f + rim.x, 0.5f + rim.z));
    }
    for (int i = 0; i < segments; ++i) {
        AddTriangle(geometry, centre, static_cast<uint16_t>(centre + 1 + i), static_cast<uint16_t>(centre + 2 + i));
    }
}

void AddCylinder(MeshGeometry& geometry, int detail) {
    const int segments = detail * 2;
    AddGrid(geometry, segments, 1, [](float u, float v, Vector3f& position, Vector3f& normal) {
        normal = AroundY(u, 1.0f, 0.0f);
        position = AroundY(u, 0.5f, v * 2.0f - 1.0f);
    });
    AddDisc(geometry, segments, 1.0f, Vector3f(0, 1, 0));
    AddDisc(geometry, segments, -1.0f, Vector3f(0, -1, 0));
}

void AddPlane(MeshGeometry& geometry, int detail) {
    AddGrid(geometry, detail, detail, [](float u, float v, Vector3f& position, Vector3f& normal) {
        normal = Vector3f(0, 1, 0);
        position = Vector3f(u * 10.0f - 5.0f, 0.0f, v * 10.0f - 5.0f);
    });
}

void AddCube(MeshGeometry& geometry) {
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const Vector3f normal = axes[axis] * side;
            // `right` flips with the side while `up` does not, so right x up equals the normal on
            // all six faces and no face shows its texture mirrored.
            const Vector3f right = axes[(axis + 1) % 3] * side;
            const Vector3f up = axes[(axis + 2) % 3];
            AddGrid(geometry, 1, 1, [&](float u, float v, Vector3f& position, Vector3f& faceNormal) {
                faceNormal = normal;
                position = normal * 0.5f + right * (u - 0.5f) + up * (v - 0.5f);
            });
        }
    }
}

// Tangents from the uv directions of the triangles around each vertex, made perpendicular
// to the normal; a vertex whose uvs do not vary gets any perpendicular direction.
void ComputeTangents(MeshGeometry& geometry) {
    const size_t count = geometry.positions.size();
    std::vector<Vector3f> alongU(count, Vector3f(0, 0, 0)), alongV(count, Vector3f(0, 0, 0));
    for (size_t i = 0; i + 2 < geometry.triangles.size(); i += 3) {
        const uint16_t* t = &geometry.triangles[i];
        const Vector3f e1 = geometry.positions[t[1]] - geometry.positions[t[0]];
        const Vector3f e2 = geometry.positions[t[2]] - geometry.positions[t[0]];
        const Vector2f d1 = geometry.uvs[t[1]] - geometry.uvs[t[0]];
        const Vector2f d2 = geometry.uvs[t[2]] - geometry.uvs[t[0]];
        // Solves e1 = u * d1.x + v * d1.y and e2 = u * d2.x + v * d2.y for the directions in which
        // the uvs grow. `area` is the determinant; near zero there is no solution, and the
        // triangle adds nothing.
        const float area = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(area) < 1e-12f) continue;
        const Vector3f u = (e1 * d2.y - e2 * d1.y) / area;
        const Vector3f v = (e2 * d1.x - e1 * d2.x) / area;
        for (int k = 0; k < 3; ++k) {
            alongU[t[k]] += u;
            alongV[t[k]] += v;
        }
    }
    geometry.tangents.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector3f& n = geometry.normals[i];
        Vector3f tangent = alongU[i] - n * Dot(n, alongU[i]);
        if (SqrMagnitude(tangent) < 1e-12f) {
            // The helper axis must not be parallel to the normal, or the cross product would
            // vanish: normals close to vertical use x instead of y.
            tangent = Cross(n, std::fabs(n.y) < 0.9f ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0));
        }
        tangent = Normalize(tangent);
        const float handedness = Dot(Cross(n, tangent), alongV[i]) < 0.0f ? -1.0f : 1.0f;
        geometry.tangents[i] = Vector4f(tangent, handedness);
    }
}

}  // namespace

const std::vector<BuiltinMeshEntry>& GetBuiltinMeshEntries() {
    // Detail counts rows from pole to pole or segments along the plane's side; round shapes have
    // twice as many segments around. The cube ignores it.
    static const std::vector<BuiltinMeshEntry> entries = {
        {10200, "Sphere.fbx", "Sphere", kMeshSphere, 12},
        {10202, "Cube.fbx", "Cube", kMeshCube, 1},
        {10203, "Cylinder.fbx", "Cylinder", kMeshCylinder, 10},
        {10204, "Plane.fbx", "Plane", kMeshPlane, 1},
        {10205, "Capsule.fbx", "Capsule", kMeshCapsule, 12},
        {10206, "New-Cylinder.fbx", "Cylinder", kMeshCylinder, 12},
        {10207, "New-Sphere.fbx", "Sphere", kMeshSphere, 16},
        {10208, "New-Capsule.fbx", "Capsule", kMeshCapsule, 16},
        {10209, "New-Plane.fbx", "Plane", kMeshPlane, 10},
    };
    return entries;
}

MeshGeometry MakeMeshGeometry(BuiltinMeshShape shape, int detail) {
    MeshGeometry geometry;
    switch (shape) {
    case kMeshSphere:
        AddSphere(geometry, detail);
        break;
    case kMeshCube:
        AddCube(geometry);
        break;
    case kMeshCylinder:
        AddCylinder(geometry, detail);
        break;
    case kMeshPlane:
        AddPlane(geometry, detail);
        break;
    case kMeshCapsule:
        AddCapsule(geometry, detail);
        break;
    }
    ComputeTangents(geometry);
    return geometry;
}

// Every stream is read with the count of positions, so the geometry must come from
// MakeMeshGeometry, tangents included. The bounds are computed once the vertices are set.
void FillMesh(const MeshGeometry& geometry, Mesh& mesh) {
    const int count = static_cast<int>(geometry.positions.size());
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetTangents(geometry.tangents.data(), count);
    mesh.SetUv(0, geometry.uvs.data(), count);
    mesh.SetSubMeshIndices(geometry.triangles.data(), static_cast<int>(geometry.triangles.size()), 0, kIndices16Bit);
    mesh.RecalculateBounds();
}
