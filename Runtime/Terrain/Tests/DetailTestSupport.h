/*
 * Helpers for detail tests: one copies a built mesh into plain vectors for checking, the other
 * fills a whole detail patch with one density.
 */
#pragma once

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Terrain/DetailDatabase.h"

#include <vector>

// Reads of a built detail mesh, vertex by vertex.
struct DetailMeshContents {
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv0, uv1;
    std::vector<ColorRGBAByte> colors;
    std::vector<Vector4f> tangents;
    std::vector<uint32_t> indices;

    // Normals, both UV sets and colours are read unconditionally, so the mesh must have them.
    // Tangents are optional: the vector ends up empty or with one entry per vertex.
    explicit DetailMeshContents(const Mesh& mesh) {
        const unsigned count = mesh.GetVertexCount();
        for (unsigned i = 0; i < count; ++i) {
            positions.push_back(mesh.GetVertexBegin()[i]);
            normals.push_back(mesh.GetNormalIterator()[i]);
            uv0.push_back(mesh.GetUVIterator(0)[i]);
            uv1.push_back(mesh.GetUVIterator(1)[i]);
            colors.push_back(mesh.GetColorIterator()[i]);
            if (mesh.GetAvailableChannels() & kVertexMaskTangent) tangents.push_back(mesh.GetTangentIterator()[i]);
        }
        dynamic_array<uint32_t> triangles;
        mesh.GetTriangles(triangles);
        indices.assign(triangles.begin(), triangles.end());
    }
};

// Writes one density into every sample of patch (px, py) for the layer.
inline void FillPatch(DetailDatabase& details, int px, int py, int layer, int value) {
    // Patch coordinates become sample coordinates: with 8 samples a side, patch (5, 4) covers
    // samples 40 to 47 by 32 to 39.
    const int S = details.GetResolutionPerPatch();
    const std::vector<int> values(static_cast<size_t>(S) * S, value);
    details.SetLayer(px * S, py * S, S, S, layer, values.data());
}
