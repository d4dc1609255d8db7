// The patch meshes of the detail database: densities turned into instances per render mode.

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>

namespace {

constexpr int kMaxPatchVertices = 50000;
constexpr int kHideAndDontSave = 13;

// The 8 x 8 ordered-dither matrix transposed, plus 1: rows by x & 7, columns by y & 7.
constexpr int kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22},
};

int DitheredCount(int x, int y, float objects, float density) {
    return static_cast<int>((kDither[x & 7][y & 7] - 0.5f) / 64.0f + objects * density);
}

unsigned ChannelsOf(int renderMode) {
    const unsigned common = kVertexMaskVertex | kVertexMaskNormal | kVertexMaskColor | kVertexMaskUV0 | kVertexMaskUV1;
    return renderMode == kDetailBillboard ? common | kVertexMaskTangent : common;
}

ColorRGBAByte Multiply(const ColorRGBAByte& a, const ColorRGBAByte& b) {
    return ColorRGBAByte(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                         static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}

struct Scratch {
    dynamic_array<Vector3f> positions{kMemTerrainTemp}, normals{kMemTerrainTemp};
    dynamic_array<Vector2f> uv0{kMemTerrainTemp}, uv1{kMemTerrainTemp};
    dynamic_array<ColorRGBAByte> colors{kMemTerrainTemp};
    dynamic_array<Vector4f> tangents{kMemTerrainTemp};
    dynamic_array<uint16_t> indices{kMemTerrainTemp};

    Scratch(int vertexCount, int indexCount, bool withTangents) {
        const size_t v = static_cast<size_t>(vertexCount);
        positions.resize_initialized(v);
        normals.resize_initialized(v);
        uv0.resize_initialized(v);
        uv1.resize_initialized(v);
        colors.resize_initialized(v);
        if (withTangents) tangents.resize_initialized(v);
        indices.resize_initialized(static_cast<size_t>(indexCount));
    }
};

template <class T>
void CopyInto(StrideIterator<T> out, const dynamic_array<T>& values, int count) {
    for (int i = 0; i < count; ++i, ++out) *out = values[static_cast<size_t>(i)];
}

}  // namespace

const DetailPrototype* DetailDatabase::SlotPrototype(const DetailPatch& patch, size_t slot, int renderMode) const {
    const size_t index = patch.layerIndices[slot];
    // A slot left by a longer prototype list names no prototype now.
    if (index >= m_DetailPrototypes.size()) return nullptr;
    const DetailPrototype& prototype = m_DetailPrototypes[index];
    if (prototype.renderMode != renderMode || prototype.vertices.empty()) return nullptr;
    return &prototype;
}

int DetailDatabase::SlotInstanceCount(const DetailPatch& patch, size_t slot, float density) const {
    const int S = m_PatchSamples;
    const uint8_t* densities = patch.numberOfObjects.data() + slot * static_cast<size_t>(S) * S;
    int total = 0;
    for (int ys = 0; ys < S; ++ys) {
        for (int xs = 0; xs < S; ++xs) {
            const uint8_t b = densities[ys * S + xs];
            if (b != 0) total += DitheredCount(xs, ys, b, density);
        }
    }
    return total;
}

void DetailDatabase::ComputeVertexAndIndexCount(const DetailPatch& patch, int renderMode, float density,
                                                int& vertexCount, int& indexCount) const {
    vertexCount = 0;
    indexCount = 0;
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot) {
        const DetailPrototype* prototype = SlotPrototype(patch, slot, renderMode);
        if (!prototype) continue;
        const int v = static_cast<int>(prototype->vertices.size()), t = static_cast<int>(prototype->triangles.size());
        const int n = std::min(SlotInstanceCount(patch, slot, density), (kMaxPatchVertices - vertexCount) / v);
        indexCount += n * t;
        vertexCount += n * v;
    }
}

Mesh* DetailDatabase::BuildMesh(int patchX, int patchY, const Vector3f& terrainSize, int renderMode, float density) {
    int vertexCount = 0, indexCount = 0;
    ComputeVertexAndIndexCount(GetPatch(patchX, patchY), renderMode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0) return nullptr;
    Mesh* mesh = CreateObjectAtRuntime<Mesh>(4);
    mesh->SetHideFlags(kHideAndDontSave);
    GenerateMesh(*mesh, patchX, patchY, terrainSize, renderMode, density, vertexCount, indexCount);
    return mesh;
}

void DetailDatabase::GenerateMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize, int renderMode,
                                  float density, int vertexCount, int indexCount) {
    const DetailPatch& patch = GetPatch(patchX, patchY);
    const int N = m_PatchCount, S = m_PatchSamples;
    const float P = 1.0f / (static_cast<float>(N) * static_cast<float>(S));
    const bool billboard = renderMode == kDetailBillboard;
    const Heightmap* heightmap = m_TerrainData ? &m_TerrainData->GetHeightmap() : nullptr;
    Scratch scratch(vertexCount, indexCount, billboard);
    int written = 0, writtenIndices = 0, counted = 0;
    float largestHalfWidth = 0, largestHeight = 0;

    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot) {
        const DetailPrototype* prototype = SlotPrototype(patch, slot, renderMode);
        if (!prototype) continue;
        const int v = static_cast<int>(prototype->vertices.size()), t = static_cast<int>(prototype->triangles.size());
        // The slot makes no more instances than counting gave it, so the mesh holds at most
        // the counted vertices and indices even where the vertex limit falls inside the slot.
        const int slotLimit = std::min(SlotInstanceCount(patch, slot, density), (kMaxPatchVertices - counted) / v);
        counted += slotLimit * v;
        int slotInstances = 0;
        const uint8_t* densities = patch.numberOfObjects.data() + slot * static_cast<size_t>(S) * S;
        const bool hasNormals = prototype->normals.size() >= static_cast<size_t>(v);
        for (int ys = 0; ys < S; ++ys) {
            for (int xs = 0; xs < S; ++xs) {
                const int b = densities[ys * S + xs];
                if (b == 0) continue;
                m_Random.SetSeed(static_cast<uint32_t>((patchX * N + patchY) * 1013 + (static_cast<int>(slot) * S * S +
                                                                                       ys * S + xs)));
                int count = DitheredCount(xs, ys, static_cast<float>(std::min(b, (kMaxPatchVertices - written) / v)),
                                          density);
                count = std::min(count, slotLimit - slotInstances);
                for (int k = 0; k < count; ++k) {
                    if (written + v > vertexCount || writtenIndices + t > indexCount) break;
                    const float u = static_cast<float>(patchX) / N + xs * P + m_Random.GetValue() * P;
                    const float w = static_cast<float>(patchY) / N + ys * P + m_Random.GetValue() * P;
                    const float height = heightmap ? heightmap->GetInterpolatedHeight(u, w) : 0.0f;
                    const Vector3f position(u * terrainSize.x, height, w * terrainSize.z);
                    const float noise =
                        PerlinNoiseNormalized(position.x * prototype->noiseSpread, position.z * prototype->noiseSpread);
                    const ColorRGBAByte tint = ColorRGBAByte::FromColorRGBAFloat(
                        prototype->dryColor + (prototype->healthyColor - prototype->dryColor) * noise);
                    const Vector3f terrainNormal = heightmap ? heightmap->GetInterpolatedNormal(u, w) : Vector3f(0, 1, 0);
                    const size_t first = static_cast<size_t>(written);
                    for (int i = 0; i < v; ++i) {
                        scratch.uv1[first + i] = Vector2f(u, w);
                        scratch.uv0[first + i] = prototype->uvs[static_cast<size_t>(i)];
                        scratch.colors[first + i] = Multiply(prototype->colors[static_cast<size_t>(i)], tint);
                    }
                    if (billboard) {
                        const float halfWidth = 0.5f * prototype->minWidth +
                                                0.5f * (prototype->maxWidth - prototype->minWidth) * noise;
                        const float grassHeight = prototype->minHeight + (prototype->maxHeight - prototype->minHeight) * noise;
                        largestHalfWidth = std::max(largestHalfWidth, halfWidth);
                        largestHeight = std::max(largestHeight, grassHeight);
                        const Vector4f corners[4] = {Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, grassHeight, 0, 0),
                                                     Vector4f(halfWidth, grassHeight, 0, 0), Vector4f(halfWidth, 0, 0, 0)};
                        for (int i = 0; i < v; ++i) {
                            scratch.positions[first + i] = position;
                            // A grass prototype made from a mesh repeats the quad's corners.
                            scratch.tangents[first + i] = corners[i % 4];
                            scratch.normals[first + i] = terrainNormal;
                        }
                    } else {
                        const Quaternionf rotation =
                            AxisAngleToQuaternion(Vector3f(0, 1, 0), m_Random.GetValue() * 2.0f * 3.14159265f);
                        const float width = prototype->minWidth + (prototype->maxWidth - prototype->minWidth) * noise;
                        const float meshHeight = prototype->minHeight + (prototype->maxHeight - prototype->minHeight) * noise;
                        Matrix4x4f placement;
                        placement.SetTRS(position, rotation, Vector3f(width, meshHeight, width));
                        for (int i = 0; i < v; ++i) {
                            scratch.positions[first + i] = placement.MultiplyPoint3(prototype->vertices[static_cast<size_t>(i)]);
                            if (renderMode == kDetailMeshGrass) {
                                scratch.normals[first + i] = terrainNormal;
                            } else {
                                // A texture prototype drawn as a mesh has no normals of its own.
                                scratch.normals[first + i] =
                                    hasNormals ? rotation * prototype->normals[static_cast<size_t>(i)] : Vector3f(0, 1, 0);
                            }
                        }
                    }
                    for (int i = 0; i < t; ++i) {
                        scratch.indices[static_cast<size_t>(writtenIndices + i)] =
                            static_cast<uint16_t>(written + prototype->triangles[static_cast<size_t>(i)]);
                    }
                    written += v;
                    writtenIndices += t;
                    ++slotInstances;
                }
            }
        }
    }

    const unsigned channels = ChannelsOf(renderMode);
    mesh.Clear(true);
    mesh.ResizeVertices(static_cast<unsigned>(written), channels);
    CopyInto(mesh.GetVertexBegin(), scratch.positions, written);
    CopyInto(mesh.GetNormalIterator(), scratch.normals, written);
    CopyInto(mesh.GetColorIterator(), scratch.colors, written);
    CopyInto(mesh.GetUVIterator(0), scratch.uv0, written);
    CopyInto(mesh.GetUVIterator(1), scratch.uv1, written);
    if (billboard) CopyInto(mesh.GetTangentIterator(), scratch.tangents, written);
    mesh.SetSubMeshIndices(scratch.indices.data(), writtenIndices, 0, kIndices16Bit);
    mesh.SetChannelsDirty(channels, true);
    mesh.RecalculateBounds();
    if (billboard) ExpandGrassBounds(mesh, largestHalfWidth, largestHeight);
}

void ExpandGrassBounds(Mesh& mesh, float halfWidth, float height) {
    AABB bounds = mesh.GetBounds();
    const float reach = std::max(halfWidth, height);
    bounds.m_Center.y += height * 0.5f;
    bounds.m_Extent += Vector3f(reach, height * 0.5f, reach);
    mesh.SetBounds(bounds);
}
