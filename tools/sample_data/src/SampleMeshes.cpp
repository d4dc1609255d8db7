/*
 * Generates the sample meshes in code: a plane, a cube and a sphere. Each maker fills a Geometry
 * with vertices and triangle indices, and MakeMesh turns that into a Mesh. The plane and cube are
 * put together from AddQuad calls, while the sphere writes its grid of vertices and indices
 * directly. All are centred on the origin, and triangles wind clockwise seen from outside.
 */
#include "SampleMeshes.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The first three arrays run in parallel, one entry per vertex, so they must grow together;
// indices holds three entries per triangle.
struct Geometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;

    // The winding does not follow from the normal passed in: right cross up must point against it,
    // or the face is culled from the side it should be seen from. With right +x and up +y, the
    // normal has to be -z.
    void AddQuad(const Vector3f& origin, const Vector3f& right, const Vector3f& up, const Vector3f& normal) {
        const uint32_t first = static_cast<uint32_t>(positions.size());
        const Vector3f corners[] = {origin, origin + right, origin + right + up, origin + up};
        const Vector2f uv[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
        for (int i = 0; i < 4; ++i) {
            positions.push_back(corners[i]);
            normals.push_back(normal);
            uvs.push_back(uv[i]);
        }
        // Clockwise seen from the normal's side, the engine's front face.
        const uint32_t order[] = {0, 2, 1, 0, 3, 2};
        // Indices are local to the quad until shifted: a second quad starts at vertex 4 and adds
        // 4, 6, 5, 4, 7, 6.
        for (uint32_t index : order) indices.push_back(first + index);
    }
};

Mesh* MakeMesh(const char* name, const Geometry& geometry) {
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    mesh->SetName(name);
    // One count serves all three vertex arrays, so normals and uvs must be as long as positions.
    const int count = static_cast<int>(geometry.positions.size());
    mesh->SetVertices(geometry.positions.data(), count);
    mesh->SetNormals(geometry.normals.data(), count);
    mesh->SetUv(0, geometry.uvs.data(), count);
    mesh->SetSubMeshCount(1);
    mesh->SetSubMeshIndices(geometry.indices.data(), static_cast<int>(geometry.indices.size()), 0, 0);
    // The bounds come from the vertices, so this has to follow SetVertices.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// A side of 10 gives corners from -5 to 5 in x and z at height 0. The texture spans the plane once
// whatever its size, and only the top is a front face.
Mesh* MakePlaneMesh(float side) {
    Geometry geometry;
    const float half = side * 0.5f;
    geometry.AddQuad(Vector3f(-half, 0, -half), Vector3f(side, 0, 0), Vector3f(0, 0, side), Vector3f(0, 1, 0));
    return MakeMesh("Plane", geometry);
}

// Faces share no vertices, since each corner needs a different normal per face: 24 vertices and 36
// indices for a cube of side 1.
Mesh* MakeCubeMesh() {
    Geometry geometry;
    const float h = 0.5f;
    geometry.AddQuad(Vector3f(-h, -h, -h), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1));
    geometry.AddQuad(Vector3f(h, -h, h), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    geometry.AddQuad(Vector3f(h, -h, -h), Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    geometry.AddQuad(Vector3f(-h, -h, h), Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(-1, 0, 0));
    geometry.AddQuad(Vector3f(-h, h, -h), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
    geometry.AddQuad(Vector3f(-h, -h, h), Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, -1, 0));
    return MakeMesh("Cube", geometry);
}

// Both counts are divisors and must be above zero; a closed solid needs at least 3 longitudes and
// 2 latitudes. The diameter is 1.
Mesh* MakeSphereMesh(int longitudes, int latitudes) {
    Geometry geometry;
    const float pi = 3.14159265f;
    for (int lat = 0; lat <= latitudes; ++lat) {
        const float theta = pi * static_cast<float>(lat) / static_cast<float>(latitudes);
        // Runs one step past the last longitude: the seam's vertices are stored twice, with u 0
        // and u 1, so that the texture does not run backwards across the final strip.
        for (int lon = 0; lon <= longitudes; ++lon) {
            const float phi = 2.0f * pi * static_cast<float>(lon) / static_cast<float>(longitudes);
            const Vector3f normal(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            geometry.positions.push_back(normal * 0.5f);
            geometry.normals.push_back(normal);
            geometry.uvs.push_back(Vector2f(static_cast<float>(lon) / static_cast<float>(longitudes),
                                            1.0f - static_cast<float>(lat) / static_cast<float>(latitudes)));
        }
    }
    // Vertices per ring, seam copy included. With 8 longitudes a row is 9, so vertex b lies 9
    // after a, directly below it.
    const uint32_t row = static_cast<uint32_t>(longitudes + 1);
    for (uint32_t lat = 0; lat < static_cast<uint32_t>(latitudes); ++lat) {
        for (uint32_t lon = 0; lon < static_cast<uint32_t>(longitudes); ++lon) {
            const uint32_t a = lat * row + lon;
            const uint32_t b = a + row;
            // At the poles a whole ring falls on one point, so one triangle of each quad there has
            // practically no area.
            const uint32_t quad[] = {a, a + 1, b, a + 1, b + 1, b};
            for (uint32_t index : quad) geometry.indices.push_back(index);
        }
    }
    return MakeMesh("Sphere", geometry);
}
