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

// The vertex budget of one mesh, shared by the slots of a patch in their order. It must stay below
// 65536, because the indices are cast to 16 bits without a check.
constexpr int kMaxPatchVertices = 50000;
constexpr int kHideAndDontSave = 13;

// The 8 x 8 ordered-dither matrix transposed, plus 1: rows by x & 7, columns by y & 7.
constexpr int kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22},
};

// Scales a cell's object count by the density and lets the dither value settle the fraction. The
// offset runs from 0.5/64 to 63.5/64, so the cast rounds up in a share of the cells equal to the
// fraction, while whole products stay as they are. With 3 objects at density 0.5 the product is
// 1.5: cells whose dither value is 33 or more give 2, the others 1.
int DitheredCount(int x, int y, float objects, float density) {
    return static_cast<int>((kDither[x & 7][y & 7] - 0.5f) / 64.0f + objects * density);
}

// Billboards alone carry tangents, because AddGrass stores the corner offsets there. Fill uses
// this mask both to size the vertices and to mark channels dirty, so a channel that Fill copies
// must be listed here.
unsigned ChannelsOf(int renderMode) {
    const unsigned common = kVertexMaskVertex | kVertexMaskNormal | kVertexMaskColor | kVertexMaskUV0 | kVertexMaskUV1;
    return renderMode == kDetailBillboard ? common | kVertexMaskTangent : common;
}

// Treats 255 as one. The products are computed as int and the division drops the remainder: 255
// leaves the other factor unchanged, and 128 times 128 gives 64.
ColorRGBAByte Multiply(const ColorRGBAByte& a, const ColorRGBAByte& b) {
    return ColorRGBAByte(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                         static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}

// The count is passed separately because the arrays are sized for the counted totals and can be
// longer than the part that was written.
template <class T>
void CopyInto(StrideIterator<T> out, const dynamic_array<T>& values, size_t count) {
    for (size_t i = 0; i < count; ++i, ++out) *out = values[i];
}

float Between(float low, float high, float t) { return low + (high - low) * t; }

// The scratch arrays of one patch mesh, filled instance by instance up to the counted totals.
class PatchMeshWriter {
public:
    // The arrays get their full size here and do not grow later, and Add writes by index without a
    // bounds check. Callers must therefore ask Fits before each Add. The tangents stay empty in
    // the mesh modes.
    PatchMeshWriter(int renderMode, int vertexCount, int indexCount)
        : m_RenderMode(renderMode), m_VertexCount(static_cast<size_t>(vertexCount)),
          m_IndexCount(static_cast<size_t>(indexCount)) {
        m_Positions.resize_initialized(m_VertexCount);
        m_Normals.resize_initialized(m_VertexCount);
        m_UV0.resize_initialized(m_VertexCount);
        m_UV1.resize_initialized(m_VertexCount);
        m_Colors.resize_initialized(m_VertexCount);
        if (renderMode == kDetailBillboard) m_Tangents.resize_initialized(m_VertexCount);
        m_Indices.resize_initialized(m_IndexCount);
    }

    int GetWrittenVertices() const { return static_cast<int>(m_Written); }
    bool Fits(const DetailPrototype& prototype) const {
        return m_Written + prototype.vertices.size() <= m_VertexCount &&
               m_WrittenIndices + prototype.triangles.size() <= m_IndexCount;
    }

    // One instance at terrain coordinate (u, w), standing at `position` on ground of `normal`;
    // a mesh instance turns by the generator's next value.
    void Add(const DetailPrototype& prototype, float u, float w, const Vector3f& position, const Vector3f& normal,
             Random& random) {
        // One noise value drives tint, width and height together: 0 gives the dry colour and the
        // minimum sizes, 1 the healthy colour and the maximum ones. It depends on the position
        // alone, so a rebuilt instance looks the same.
        const float noise = PerlinNoiseNormalized(position.x * prototype.noiseSpread, position.z * prototype.noiseSpread);
        const ColorRGBAByte tint = ColorRGBAByte::FromColorRGBAFloat(
            prototype.dryColor + (prototype.healthyColor - prototype.dryColor) * noise);
        const size_t v = prototype.vertices.size();
        for (size_t i = 0; i < v; ++i) {
            m_UV1[m_Written + i] = Vector2f(u, w);
            // The uvs and colors of a prototype are read at each vertex index, so they must be at
            // least as long as its vertices.
            m_UV0[m_Written + i] = prototype.uvs[i];
            m_Colors[m_Written + i] = Multiply(prototype.colors[i], tint);
        }
        if (m_RenderMode == kDetailBillboard) {
            AddGrass(prototype, position, normal, noise);
        } else {
            // This is the third draw for the instance, after the two for u and w; grass takes just
            // those two.
            AddMesh(prototype, position, normal, noise, random.GetValue());
        }
        for (size_t i = 0; i < prototype.triangles.size(); ++i) {
            // A prototype's indices count from its own first vertex, so they are shifted by the
            // vertices written before it: index 2 of the second four-vertex quad becomes 6.
            m_Indices[m_WrittenIndices + i] = static_cast<uint16_t>(m_Written + prototype.triangles[i]);
        }
        // The counters move last, since the loops above and both helpers use them as the base of
        // the current instance.
        m_Written += v;
        m_WrittenIndices += prototype.triangles.size();
    }

    void Fill(Mesh& mesh) const {
        const unsigned channels = ChannelsOf(m_RenderMode);
        mesh.Clear(true);
        mesh.ResizeVertices(static_cast<unsigned>(m_Written), channels);
        CopyInto(mesh.GetVertexBegin(), m_Positions, m_Written);
        CopyInto(mesh.GetNormalIterator(), m_Normals, m_Written);
        CopyInto(mesh.GetColorIterator(), m_Colors, m_Written);
        CopyInto(mesh.GetUVIterator(0), m_UV0, m_Written);
        CopyInto(mesh.GetUVIterator(1), m_UV1, m_Written);
        if (m_RenderMode == kDetailBillboard) CopyInto(mesh.GetTangentIterator(), m_Tangents, m_Written);
        mesh.SetSubMeshIndices(m_Indices.data(), static_cast<int>(m_WrittenIndices), 0, kIndices16Bit);
        mesh.SetChannelsDirty(channels, true);
        mesh.RecalculateBounds();
        // All vertices of a grass quad sit at its base point, so the recalculated bounds lack the
        // quads' width and height until they are expanded here.
        if (m_RenderMode == kDetailBillboard) ExpandGrassBounds(mesh, m_LargestHalfWidth, m_LargestHeight);
    }

private:
    // Places every vertex at the base point and keeps the quad's shape in the tangents as offsets
    // from it. With widths and heights from 1 to 2 and noise 0.5, the half-width is 0.75 and the
    // height 1.5.
    void AddGrass(const DetailPrototype& prototype, const Vector3f& position, const Vector3f& normal, float noise) {
        const float halfWidth = 0.5f * Between(prototype.minWidth, prototype.maxWidth, noise);
        const float height = Between(prototype.minHeight, prototype.maxHeight, noise);
        m_LargestHalfWidth = std::max(m_LargestHalfWidth, halfWidth);
        m_LargestHeight = std::max(m_LargestHeight, height);
        // The corners run bottom left, top left, top right, bottom right. Vertices take them by
        // index, so a prototype's vertices, with their uvs, must follow the same order.
        const Vector4f corners[4] = {Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, height, 0, 0),
                                     Vector4f(halfWidth, height, 0, 0), Vector4f(halfWidth, 0, 0, 0)};
        for (size_t i = 0; i < prototype.vertices.size(); ++i) {
            m_Positions[m_Written + i] = position;
            // A grass prototype made from a mesh repeats the quad's corners.
            m_Tangents[m_Written + i] = corners[i % 4];
            m_Normals[m_Written + i] = normal;
        }
    }
    void AddMesh(const DetailPrototype& prototype, const Vector3f& position, const Vector3f& normal, float noise,
                 float turn) {
        // The turn is a fraction of a full circle about the vertical axis.
        const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), turn * 2.0f * 3.14159265f);
        const float width = Between(prototype.minWidth, prototype.maxWidth, noise);
        Matrix4x4f placement;
        // Width scales both x and z, so an instance keeps its proportions seen from above while
        // its height varies separately.
        placement.SetTRS(position, rotation, Vector3f(width, Between(prototype.minHeight, prototype.maxHeight, noise), width));
        // A texture prototype drawn as a mesh has no normals of its own: it faces up.
        const bool ownNormals = prototype.normals.size() >= prototype.vertices.size();
        for (size_t i = 0; i < prototype.vertices.size(); ++i) {
            m_Positions[m_Written + i] = placement.MultiplyPoint3(prototype.vertices[i]);
            if (m_RenderMode == kDetailMeshGrass) {
                // Mesh grass takes the normal of the ground below it, so it is lit like the
                // terrain instead of by its own faces.
                m_Normals[m_Written + i] = normal;
            } else {
                m_Normals[m_Written + i] = ownNormals ? rotation * prototype.normals[i] : Vector3f(0, 1, 0);
            }
        }
    }

    int m_RenderMode;
    size_t m_VertexCount, m_IndexCount;
    size_t m_Written = 0, m_WrittenIndices = 0;
    // Running maxima over the grass instances, needed for the bounds; they stay zero in the mesh
    // modes.
    float m_LargestHalfWidth = 0, m_LargestHeight = 0;
    dynamic_array<Vector3f> m_Positions{kMemTerrainTemp}, m_Normals{kMemTerrainTemp};
    dynamic_array<Vector2f> m_UV0{kMemTerrainTemp}, m_UV1{kMemTerrainTemp};
    dynamic_array<ColorRGBAByte> m_Colors{kMemTerrainTemp};
    dynamic_array<Vector4f> m_Tangents{kMemTerrainTemp};
    dynamic_array<uint16_t> m_Indices{kMemTerrainTemp};
};

}  // namespace

const DetailPrototype* DetailDatabase::SlotPrototype(const DetailPatch& patch, size_t slot, int renderMode) const {
    const size_t index = patch.layerIndices[slot];
    // A slot left by a longer prototype list names no prototype now.
    if (index >= m_DetailPrototypes.size()) return nullptr;
    const DetailPrototype& prototype = m_DetailPrototypes[index];
    // The check for empty vertices also protects the callers, which divide by the vertex count.
    if (prototype.renderMode != renderMode || prototype.vertices.empty()) return nullptr;
    return &prototype;
}

int DetailDatabase::SlotInstanceCount(const DetailPatch& patch, size_t slot, float density) const {
    const int S = m_PatchSamples;
    // Each slot owns S * S consecutive bytes, row after row along y. With S = 8, slot 2 starts at
    // byte 128.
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

// Each slot gets as many whole instances as the remaining budget allows. If slot 0 uses 48000
// vertices, a following prototype with 4 vertices gets at most 2000 / 4 = 500 instances.
// GenerateMesh repeats this arithmetic, so the two must change together.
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
    // The mode and density must be the ones used for counting, since the counts fix the size of
    // the writer's arrays.
    GenerateMesh(*mesh, patchX, patchY, terrainSize, renderMode, density, vertexCount, indexCount);
    return mesh;
}

void DetailDatabase::GenerateMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize, int renderMode,
                                  float density, int vertexCount, int indexCount) {
    const DetailPatch& patch = GetPatch(patchX, patchY);
    const int N = m_PatchCount, S = m_PatchSamples;
    // The side of one density cell in terrain coordinates, where the whole terrain spans 0 to 1:
    // 16 patches of 8 samples give 1/128.
    const float P = 1.0f / (static_cast<float>(N) * static_cast<float>(S));
    const Heightmap* heightmap = m_TerrainData ? &m_TerrainData->GetHeightmap() : nullptr;
    PatchMeshWriter writer(renderMode, vertexCount, indexCount);
    int counted = 0;
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot) {
        const DetailPrototype* prototype = SlotPrototype(patch, slot, renderMode);
        if (!prototype) continue;
        const int v = static_cast<int>(prototype->vertices.size());
        // The slot makes no more instances than counting gave it, so the mesh holds at most
        // the counted vertices and indices even where the vertex limit falls inside the slot.
        const int slotLimit = std::min(SlotInstanceCount(patch, slot, density), (kMaxPatchVertices - counted) / v);
        counted += slotLimit * v;
        int slotInstances = 0;
        const uint8_t* densities = patch.numberOfObjects.data() + slot * static_cast<size_t>(S) * S;
        for (int ys = 0; ys < S; ++ys) {
            for (int xs = 0; xs < S; ++xs) {
                const int b = densities[ys * S + xs];
                if (b == 0) continue;
                const int sample = static_cast<int>(slot) * S * S + ys * S + xs;
                // Seeding by cell makes the placement repeatable, whatever was built before. The
                // k-th instance of a cell also keeps its draws when the density changes, so more
                // density adds instances without moving the earlier ones. The order of the draws
                // must stay u, w, turn.
                m_Random.SetSeed(static_cast<uint32_t>((patchX * N + patchY) * 1013 + sample));
                // The room left caps the objects before the density thins them, so a mesh near the
                // limit can end below its counted total. With 10 objects, room for 2 and density
                // 0.5, the cell makes 1.
                const int fitting = (kMaxPatchVertices - writer.GetWrittenVertices()) / v;
                const int count = std::min(DitheredCount(xs, ys, static_cast<float>(std::min(b, fitting)), density),
                                           slotLimit - slotInstances);
                // The counts come from the caller, so Fits is the last guard against writing past
                // the arrays.
                for (int k = 0; k < count && writer.Fits(*prototype); ++k, ++slotInstances) {
                    // Patch origin, plus cell origin, plus a random share of the cell. With 16
                    // patches of 8 samples, patch 2 and cell 3 start at 0.125 + 3/128 = 0.1484375.
                    const float u = static_cast<float>(patchX) / N + xs * P + m_Random.GetValue() * P;
                    const float w = static_cast<float>(patchY) / N + ys * P + m_Random.GetValue() * P;
                    const float height = heightmap ? heightmap->GetInterpolatedHeight(u, w) : 0.0f;
                    const Vector3f normal = heightmap ? heightmap->GetInterpolatedNormal(u, w) : Vector3f(0, 1, 0);
                    // Positions are relative to the terrain's corner. The height is used as the
                    // heightmap returns it, while u and w are scaled by the terrain size.
                    writer.Add(*prototype, u, w, Vector3f(u * terrainSize.x, height, w * terrainSize.z), normal,
                               m_Random);
                }
            }
        }
    }
    writer.Fill(mesh);
}

void ExpandGrassBounds(Mesh& mesh, float halfWidth, float height) {
    AABB bounds = mesh.GetBounds();
    // A quad facing a camera above it lies along the ground, so its height can reach sideways as
    // far as its width does. Vertically, base points from 9 to 11 and a height of 2 give bounds
    // from 9 to 13.
    const float reach = std::max(halfWidth, height);
    bounds.m_Center.y += height * 0.5f;
    bounds.m_Extent += Vector3f(reach, height * 0.5f, reach);
    mesh.SetBounds(bounds);
}
