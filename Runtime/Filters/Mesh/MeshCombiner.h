#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <string>

class Mesh;
class Object;

// One input of CombineMeshes; inputs without a mesh are skipped.
struct MeshCombineEntry {
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
};

// One input of the static-batching vertex combiner.
struct StaticBatchMeshEntry {
    Mesh* mesh = nullptr;
    Object* renderer = nullptr;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
};

// One input of the static-batching index combiner.
struct StaticBatchSubMeshEntry {
    Mesh* mesh = nullptr;
    int vertexOffset = 0;
    Object* renderer = nullptr;
    int subMeshIndex = 0;
    uint8_t flipWinding = 0;
};

// Builds one mesh from sub-meshes of many, merged into one sub-mesh or one sub-mesh per input.
// On an error the output keeps its geometry.
void CombineMeshes(const dynamic_array<MeshCombineEntry>& inputs, Mesh& output, bool mergeSubMeshes,
                   bool useMatrices);

// The vertices of every input moved into world space; false, with an error and the output
// untouched, when an input has no mesh (the script's vertex offsets would no longer match).
bool CombineMeshVerticesForStaticBatching(const dynamic_array<StaticBatchMeshEntry>& inputs, const std::string& name,
                                          Mesh& output);

// One output sub-mesh per input, its indices moved by the input's vertex offset; an input
// without a mesh or with a bad sub-mesh index gives an empty sub-mesh and an error.
void CombineMeshIndicesForStaticBatching(const dynamic_array<StaticBatchSubMeshEntry>& inputs, bool generateStrips,
                                         Mesh& output);
