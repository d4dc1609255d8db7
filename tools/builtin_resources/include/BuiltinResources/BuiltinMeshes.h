#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

// A built-in mesh's vertex streams: one submesh of triangles whose front faces wind
// clockwise seen from outside, tangents along the first uv set's u with the bitangent's
// sign in w.
struct MeshGeometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> triangles;
};

enum BuiltinMeshShape { kMeshSphere, kMeshCube, kMeshCylinder, kMeshPlane, kMeshCapsule };

struct BuiltinMeshEntry {
    int localIdentifier;
    const char* fileName;
    const char* meshName;
    BuiltinMeshShape shape;
    int detail;
};

// The nine meshes of the built-in table: sphere and capsule of radius 0.5, a unit cube, a
// cylinder of radius 0.5 and height 2, and a 10 x 10 plane facing up, all centred.
const std::vector<BuiltinMeshEntry>& GetBuiltinMeshEntries();

MeshGeometry MakeMeshGeometry(BuiltinMeshShape shape, int detail);

// Fills the mesh with the geometry and its bounds.
void FillMesh(const MeshGeometry& geometry, Mesh& mesh);
