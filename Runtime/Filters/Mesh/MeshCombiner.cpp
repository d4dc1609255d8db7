/*
 * Joins the geometry of many meshes into one output mesh, by two routes. CombineMeshes does it in
 * one call: it checks and sizes the inputs, then clears the output and fills vertices, skin and
 * indices in input order, each pass keeping the same running vertex offset so that indices land on
 * their own input's vertices. Static batching takes two calls, the vertex one first because it
 * clears the output, then the index one with vertex offsets supplied by the caller. Indices are
 * stored in 16 bits, so both vertex paths refuse totals above Mesh::kMaxVertexCount before the old
 * geometry is lost.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Stands in for the colours of an input that has none when another input does.
const ColorRGBAByte kWhite(255, 255, 255, 255);

// Only a mesh with both bone weights and bind poses adds its bind poses to the result.
bool ContributesBindposes(const Mesh& mesh) {
    // The sizing pass and CopySkins both ask this question, so the room reserved for bind poses
    // matches the number copied.
    return !mesh.GetBoneWeights().empty() && !mesh.GetBindposes().empty();
}

// The upper 3x3 of a matrix with each column scaled to unit length: directions keep their
// length under a scaling matrix.
Matrix4x4f ColumnNormalized(const Matrix4x4f& matrix) {
    Matrix4x4f out = matrix;
    for (int column = 0; column < 3; ++column) {
        const float length = std::sqrt(matrix.Get(0, column) * matrix.Get(0, column) +
                                       matrix.Get(1, column) * matrix.Get(1, column) +
                                       matrix.Get(2, column) * matrix.Get(2, column));
        // A column of zero length, as from a scale of 0 on that axis, stays as it is instead of
        // dividing by zero. Otherwise (0, 2, 0) becomes (0, 1, 0) and (0, -2, 0) becomes (0, -1,
        // 0), so mirroring survives.
        if (length <= 0.0f) continue;
        for (int row = 0; row < 3; ++row) out.Get(row, column) = matrix.Get(row, column) / length;
    }
    return out;
}

// Writes one input's vertex channels into the output at offset.
void CopyVertices(const MeshCombineEntry& input, Mesh& output, unsigned offset, unsigned channels, bool useMatrices) {
    const Mesh& mesh = *input.mesh;
    const unsigned count = mesh.GetVertexCount();
    // The channels parameter is the union over all inputs, while this is what the one mesh has. A
    // channel in the union but not here is filled with a default, so that its part of the output
    // holds defined values.
    const unsigned available = mesh.GetAvailableChannels();
    const Matrix4x4f directions = ColumnNormalized(input.transform);

    // Positions depend on the iterators and not on the mask: if either side has none, this range
    // stays as ResizeVertices left it.
    const StrideIterator<Vector3f> positionsIn = mesh.GetVertexBegin(), positionsOut = output.GetVertexBegin();
    if (!positionsIn.IsNull() && !positionsOut.IsNull()) {
        for (unsigned i = 0; i < count; ++i)
            positionsOut[offset + i] = useMatrices ? input.transform.MultiplyPoint3(positionsIn[i]) : positionsIn[i];
    }
    if (channels & kVertexMaskNormal) {
        const StrideIterator<Vector3f> in = mesh.GetNormalIterator(), out = output.GetNormalIterator();
        for (unsigned i = 0; i < count; ++i) {
            // The default normal is written as is, even with useMatrices; the input's transform
            // does not turn it.
            if (!(available & kVertexMaskNormal)) out[offset + i] = Vector3f(0, 1, 0);
            else out[offset + i] = useMatrices ? directions.MultiplyVector3(in[i]) : in[i];
        }
    }
    if (channels & kVertexMaskTangent) {
        const StrideIterator<Vector4f> in = mesh.GetTangentIterator(), out = output.GetTangentIterator();
        for (unsigned i = 0; i < count; ++i) {
            if (!(available & kVertexMaskTangent)) {
                out[offset + i] = Vector4f(1, 0, 0, 1);
                continue;
            }
            const Vector4f t = in[i];
            if (!useMatrices) {
                out[offset + i] = t;
                continue;
            }
            // Only x, y and z form a direction. The w component is carried over unchanged.
            const Vector3f d = directions.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            out[offset + i] = Vector4f(d.x, d.y, d.z, t.w);
        }
    }
    for (int set = 0; set < 2; ++set) {
        const unsigned mask = set == 0 ? kVertexMaskUV0 : kVertexMaskUV1;
        if (!(channels & mask)) continue;
        const StrideIterator<Vector2f> in = mesh.GetUVIterator(set), out = output.GetUVIterator(set);
        for (unsigned i = 0; i < count; ++i) out[offset + i] = (available & mask) ? in[i] : Vector2f(0, 0);
    }
    if (channels & kVertexMaskColor) {
        const StrideIterator<ColorRGBAByte> in = mesh.GetColorIterator(), out = output.GetColorIterator();
        for (unsigned i = 0; i < count; ++i) out[offset + i] = (available & kVertexMaskColor) ? in[i] : kWhite;
    }
}

// Bone weights at the input's vertex offset, bone indices moved past the bind poses before it.
void CopySkins(const dynamic_array<MeshCombineEntry>& inputs, Mesh& output) {
    // CombineMeshes must have sized both arrays already: the writes below go by index and do not
    // grow them.
    dynamic_array<BoneInfluence>& weights = output.GetBoneWeightsForChange();
    dynamic_array<Matrix4x4f>& bindposes = output.GetBindposesForChange();
    unsigned offset = 0, bindposeBase = 0;
    for (const MeshCombineEntry& input : inputs) {
        if (input.mesh == nullptr) continue;
        const Mesh& mesh = *input.mesh;
        const dynamic_array<BoneInfluence>& skin = mesh.GetBoneWeights();
        // A skin array shorter than the vertex count leaves the remaining vertices with the
        // default influence; a longer one is cut so that it cannot spill into the next input's
        // range.
        const unsigned count = std::min<unsigned>(mesh.GetVertexCount(), static_cast<unsigned>(skin.size()));
        for (unsigned i = 0; i < count; ++i) {
            BoneInfluence influence = skin[i];
            // If the first input brought 20 bind poses, bone 4 of the second becomes bone 24 of
            // the result.
            for (int k = 0; k < 4; ++k) influence.boneIndex[k] += static_cast<int32_t>(bindposeBase);
            weights[offset + i] = influence;
        }
        if (ContributesBindposes(mesh)) {
            const dynamic_array<Matrix4x4f>& source = mesh.GetBindposes();
            std::copy(source.begin(), source.end(), bindposes.begin() + bindposeBase);
            bindposeBase += static_cast<unsigned>(source.size());
        }
        // Unskinned inputs advance the offset too, because their vertices also take up room in the
        // output. They keep the default influences from the resize.
        offset += mesh.GetVertexCount();
    }
}

// The position counts indices, whereas firstByte counts bytes at two per index: position 12 gives
// firstByte 24. The vertex range covers the input's whole mesh, even where the sub-mesh uses only
// part of it.
void FillSubMesh(SubMesh& subMesh, size_t position, uint32_t count, bool strip, uint32_t triangles, unsigned offset,
                 unsigned vertexCount) {
    subMesh.firstByte = static_cast<uint32_t>(2 * position);
    subMesh.indexCount = count;
    subMesh.isTriStrip = strip ? 1 : 0;
    subMesh.triangleCount = triangles;
    subMesh.firstVertex = offset;
    subMesh.vertexCount = vertexCount;
}

}  // namespace

void CombineMeshes(const dynamic_array<MeshCombineEntry>& inputs, Mesh& output, bool mergeSubMeshes,
                   bool useMatrices) {
    output.ClearDerivedCaches();
    unsigned channels = 0;
    size_t totalVertices = 0, bindposeTotal = 0, stripTotal = 0, listTotal = 0;
    int meshCount = 0;
    bool skinned = false, allStrips = true;
    // This pass only measures and checks. Every error return in this function comes before
    // output.Clear, which is what lets the output keep its geometry on failure.
    for (const MeshCombineEntry& input : inputs) {
        if (input.mesh == nullptr) continue;
        const Mesh& mesh = *input.mesh;
        // The output is cleared before the inputs' vertices are read, so an input that is also the
        // output would lose its data.
        if (&mesh == &output) {
            ErrorString("Output mesh can't be the same as one of the input meshes!");
            return;
        }
        channels |= mesh.GetAvailableChannels();
        totalVertices += mesh.GetVertexCount();
        ++meshCount;
        if (ContributesBindposes(mesh)) {
            skinned = true;
            bindposeTotal += mesh.GetBindposes().size();
        }
        // One triangle list rules out a strip result, so strip sizes no longer matter. The
        // sub-mesh indices of the remaining inputs are then checked by the conversion loop below.
        if (!allStrips) continue;
        if (input.subMeshIndex < 0 || input.subMeshIndex >= mesh.GetSubMeshCount()) {
            ErrorString(FormatString("Submesh index out of range: %d!", input.subMeshIndex));
            return;
        }
        const SubMesh& subMesh = mesh.GetSubMeshFast(input.subMeshIndex);
        if (!subMesh.isTriStrip) {
            allStrips = false;
        } else if (subMesh.indexCount > 0) {
            // Extra indices needed to join this strip to the ones before it; the formula must
            // agree with the write loop below. Strips of 5 and 4 indices take 5 + 3 + 4 = 12,
            // strips of 4 and 4 take 4 + 2 + 4 = 10. Empty strips add nothing.
            const size_t join = stripTotal == 0 ? 0 : (stripTotal % 2 == 1 ? 3 : 2);
            stripTotal += subMesh.indexCount + join;
        }
    }
    // 16-bit indices cannot reach past vertex 65535.
    if (totalVertices > Mesh::kMaxVertexCount) {
        ErrorString(FormatString("Combined mesh would have %d vertices; a mesh holds at most 65535!",
                                 static_cast<int>(totalVertices)));
        return;
    }
    // With strips only, this stays empty and the loop does not run. Otherwise it has one slot per
    // input, null meshes included, so that it can be indexed by input position later.
    std::vector<dynamic_array<uint32_t>> converted(allStrips ? 0 : inputs.size());
    for (size_t i = 0; i < converted.size(); ++i) {
        const MeshCombineEntry& input = inputs[i];
        if (input.mesh == nullptr) continue;
        if (input.subMeshIndex < 0 || input.subMeshIndex >= input.mesh->GetSubMeshCount()) {
            ErrorString("Submesh index out of range!");
            return;
        }
        const SubMesh& subMesh = input.mesh->GetSubMeshFast(input.subMeshIndex);
        if (subMesh.isTriStrip) {
            // A strip mixed with lists has to be expanded into a list. Doing it here gives the
            // exact index count before the output buffer is sized.
            input.mesh->GetSubMeshTriangles(input.subMeshIndex, converted[i]);
            listTotal += converted[i].size();
        } else {
            listTotal += subMesh.indexCount;
        }
    }

    // From here on the old geometry is gone, so no step below may fail.
    output.Clear(true);
    dynamic_array<SubMesh>& subMeshes = output.GetSubMeshesForChange();
    subMeshes.clear();
    // Inputs without a mesh get no sub-mesh, so unmerged output sub-meshes are numbered by the
    // inputs that remain: with the second of three inputs null, the third becomes sub-mesh 1.
    subMeshes.resize_initialized(mergeSubMeshes ? 1 : static_cast<size_t>(meshCount), SubMesh());
    output.ResizeVertices(static_cast<unsigned>(totalVertices), channels);
    const size_t indexTotal = allStrips ? stripTotal : listTotal;
    dynamic_array<uint8_t>& indexBuffer = output.GetIndexBufferForChange();
    // The buffer is measured in bytes, two for each 16-bit index.
    indexBuffer.resize_initialized(indexTotal * 2, 0);
    if (mergeSubMeshes) {
        subMeshes[0].indexCount = static_cast<uint32_t>(indexTotal);
        subMeshes[0].isTriStrip = allStrips ? 1 : 0;
        // For a list the count follows from the size. For a strip it has to wait until the indices
        // are written.
        if (!allStrips) subMeshes[0].triangleCount = static_cast<uint32_t>(indexTotal / 3);
    }
    if (skinned) {
        // One skinned input is enough to give every output vertex an influence, which keeps the
        // weights parallel to the vertices.
        output.GetBoneWeightsForChange().resize_initialized(totalVertices, BoneInfluence());
        output.GetBindposesForChange().resize_initialized(bindposeTotal, Matrix4x4f());
    }

    unsigned offset = 0;
    for (const MeshCombineEntry& input : inputs) {
        if (input.mesh == nullptr) continue;
        CopyVertices(input, output, offset, channels, useMatrices);
        offset += input.mesh->GetVertexCount();
    }
    if (skinned) CopySkins(inputs, output);

    uint16_t* out = reinterpret_cast<uint16_t*>(indexBuffer.data());
    size_t position = 0;
    offset = 0;
    int subMeshIndex = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const MeshCombineEntry& input = inputs[i];
        if (input.mesh == nullptr) continue;
        const Mesh& mesh = *input.mesh;
        const SubMesh& source = mesh.GetSubMeshFast(input.subMeshIndex);
        const uint16_t* sourceIndices = mesh.GetSubMeshIndexPointer(input.subMeshIndex);
        if (allStrips) {
            const uint32_t count = source.indexCount;
            // The first strip that has indices needs no join, and an empty strip must not read
            // sourceIndices[0].
            if (count > 0 && position > 0) {
                const uint16_t first = static_cast<uint16_t>(sourceIndices[0] + offset);
                const bool odd = position % 2 == 1;
                // Repeating the last index and the next first index makes triangles of zero area,
                // which draw nothing. After an odd position the first index goes in a third time,
                // so that each strip starts at an even position and keeps its winding. Strips 0 1
                // 2 and 3 4 5 become 0 1 2 2 3 3 3 4 5, with the second strip starting at position
                // 6.
                out[position] = out[position - 1];
                out[position + 1] = first;
                position += 2;
                if (odd) out[position++] = first;
            }
            // This runs after the join has moved the position, so the joining indices lie between
            // sub-meshes and belong to neither.
            if (!mergeSubMeshes) {
                FillSubMesh(subMeshes[subMeshIndex], position, count, true, CountStripTriangles(sourceIndices, int(count)),
                            offset, mesh.GetVertexCount());
            }
            for (uint32_t j = 0; j < count; ++j) out[position++] = static_cast<uint16_t>(sourceIndices[j] + offset);
        } else {
            const uint32_t count = source.isTriStrip ? static_cast<uint32_t>(converted[i].size()) : source.indexCount;
            if (!mergeSubMeshes) {
                FillSubMesh(subMeshes[subMeshIndex], position, count, false, count / 3, offset, mesh.GetVertexCount());
            }
            for (uint32_t j = 0; j < count; ++j) {
                const uint32_t index = source.isTriStrip ? converted[i][j] : sourceIndices[j];
                out[position++] = static_cast<uint16_t>(index + offset);
            }
        }
        // All vertices of the mesh were copied, not just those of the chosen sub-mesh, so the
        // offset grows by the full count. A mesh listed twice therefore has two copies in the
        // output.
        offset += mesh.GetVertexCount();
        ++subMeshIndex;
    }
    if (mergeSubMeshes) {
        // The count is taken over the finished strip, joins included, so it needs the indices
        // already in place.
        if (allStrips) subMeshes[0].triangleCount = static_cast<uint32_t>(CountStripTriangles(out, int(position)));
        subMeshes[0].vertexCount = static_cast<uint32_t>(totalVertices);
    }
    // The data above went in through iterators and references instead of the mesh's setters, so
    // the caches, channels and bounds are brought up to date here, after the last write.
    output.ClearDerivedCaches();
    output.SetChannelsDirty(output.GetAvailableChannels(), true);
    output.RecalculateBounds();
}

bool CombineMeshVerticesForStaticBatching(const dynamic_array<StaticBatchMeshEntry>& inputs, const std::string& name,
                                          Mesh& output) {
    size_t total = 0;
    bool normals = false, tangents = false, uv0 = false, uv1 = false, colors = false;
    const Vector4f identityTiling(1, 1, 0, 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const StaticBatchMeshEntry& input = inputs[i];
        if (input.mesh == nullptr) {
            ErrorString(FormatString("Static batching input %d has no mesh; no vertices were combined!", int(i)));
            return false;
        }
        const unsigned available = input.mesh->GetAvailableChannels();
        total += input.mesh->GetVertexCount();
        normals |= (available & kVertexMaskNormal) != 0;
        tangents |= (available & kVertexMaskTangent) != 0;
        uv0 |= (available & kVertexMaskUV0) != 0;
        // A tiling other than the identity has to be baked into the second UV set, so it calls for
        // that channel even if no input mesh has one.
        uv1 |= (available & kVertexMaskUV1) != 0 || input.lightmapTilingOffset != identityTiling;
        colors |= (available & kVertexMaskColor) != 0;
    }
    if (total > Mesh::kMaxVertexCount) {
        // The position setter's own message, before the output changes.
        output.SetVertices(nullptr, static_cast<int>(total));
        return false;
    }
    // The result is built in temporaries and the output is cleared only after the last input is
    // read. A channel that no input needs gets an empty array.
    dynamic_array<Vector3f> positions(total, Vector3f()), normalData(normals ? total : 0, Vector3f());
    dynamic_array<Vector4f> tangentData(tangents ? total : 0, Vector4f());
    dynamic_array<Vector2f> uv0Data(uv0 ? total : 0, Vector2f()), uv1Data(uv1 ? total : 0, Vector2f());
    dynamic_array<ColorRGBAByte> colorData(colors ? total : 0, kWhite);
    size_t at = 0;
    for (const StaticBatchMeshEntry& input : inputs) {
        const Mesh& mesh = *input.mesh;
        const unsigned count = mesh.GetVertexCount();
        const unsigned available = mesh.GetAvailableChannels();
        Matrix4x4f normalMatrix;
        if (normals || tangents) {
            Matrix4x4f inverse;
            // Normals go through the inverse transpose to stay perpendicular to a stretched
            // surface: with scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) and is then
            // brought to unit length.
            input.transform.InvertGeneral3D(inverse);
            inverse.CopyTranspose(normalMatrix);
        }
        const StrideIterator<Vector3f> p = mesh.GetVertexBegin(), n = mesh.GetNormalIterator();
        const StrideIterator<Vector4f> t = mesh.GetTangentIterator();
        const StrideIterator<Vector2f> u0 = mesh.GetUVIterator(0), u1 = mesh.GetUVIterator(1);
        const StrideIterator<ColorRGBAByte> c = mesh.GetColorIterator();
        const Vector4f& tiling = input.lightmapTilingOffset;
        const bool hasUV0 = (available & kVertexMaskUV0) != 0, hasUV1 = (available & kVertexMaskUV1) != 0;
        // The index at runs on across inputs, so each mesh's vertices follow the previous one's
        // without gaps, and an input's vertex offset is the sum of the counts before it.
        for (unsigned i = 0; i < count; ++i, ++at) {
            positions[at] = p.IsNull() ? Vector3f(0, 0, 0) : input.transform.MultiplyPoint3(p[i]);
            if (normals) {
                normalData[at] = (available & kVertexMaskNormal) ? NormalizeSafe(normalMatrix.MultiplyVector3(n[i]))
                                                                 : Vector3f(0, 1, 0);
            }
            if (tangents) {
                if (available & kVertexMaskTangent) {
                    const Vector3f d = NormalizeSafe(normalMatrix.MultiplyVector3(Vector3f(t[i].x, t[i].y, t[i].z)));
                    tangentData[at] = Vector4f(d.x, d.y, d.z, t[i].w);
                } else {
                    tangentData[at] = Vector4f(0, 0, 1, 0);
                }
            }
            if (uv0) uv0Data[at] = hasUV0 ? u0[i] : Vector2f(0, 0);
            if (uv1) {
                // A mesh without a second UV set borrows its first. With tiling (0.25, 0.25, 0.5,
                // 0), the source (0.5, 0.5) becomes (0.5 * 0.25 + 0.5, 0.5 * 0.25 + 0) = (0.625,
                // 0.125). With neither set the result is (0, 0) and the tiling is not applied.
                const Vector2f source = hasUV1 ? u1[i] : (hasUV0 ? u0[i] : Vector2f(0, 0));
                if (!hasUV1 && !hasUV0) uv1Data[at] = Vector2f(0, 0);
                else if (tiling == identityTiling) uv1Data[at] = source;
                else uv1Data[at] = Vector2f(source.x * tiling.x + tiling.z, source.y * tiling.y + tiling.w);
            }
            if (colors) colorData[at] = (available & kVertexMaskColor) ? c[i] : kWhite;
        }
    }
    output.Clear(true);
    unsigned mask = kVertexMaskVertex;
    if (normals) mask |= kVertexMaskNormal;
    if (tangents) mask |= kVertexMaskTangent;
    if (uv0) mask |= kVertexMaskUV0;
    if (uv1) mask |= kVertexMaskUV1;
    if (colors) mask |= kVertexMaskColor;
    output.ResizeVertices(static_cast<unsigned>(total), mask);
    output.SetName(name.c_str());
    const int count = static_cast<int>(total);
    output.SetVertices(positions.data(), count);
    if (normals) output.SetNormals(normalData.data(), count);
    if (tangents) output.SetTangents(tangentData.data(), count);
    if (colors) output.SetColors32(colorData.data(), count);
    if (uv0) output.SetUv(0, uv0Data.data(), count);
    if (uv1) output.SetUv(1, uv1Data.data(), count);
    return true;
}

void CombineMeshIndicesForStaticBatching(const dynamic_array<StaticBatchSubMeshEntry>& inputs, bool generateStrips,
                                         Mesh& output) {
    // All three loops share this test, so an input that is reported as bad has no say in the strip
    // choice or the scratch size.
    auto usable = [](const StaticBatchSubMeshEntry& input) {
        return input.mesh != nullptr && input.subMeshIndex >= 0 && input.subMeshIndex < input.mesh->GetSubMeshCount();
    };
    bool strips = generateStrips;
    for (const StaticBatchSubMeshEntry& input : inputs) {
        // The flags below hold for the whole output, so a single usable list input turns every
        // sub-mesh into a list.
        if (usable(input) && !input.mesh->GetSubMeshFast(input.subMeshIndex).isTriStrip) strips = false;
    }
    size_t largest = 0;
    for (const StaticBatchSubMeshEntry& input : inputs) {
        if (!usable(input)) continue;
        const SubMesh& subMesh = input.mesh->GetSubMeshFast(input.subMeshIndex);
        const size_t count = subMesh.indexCount;
        // A strip of n indices expands to at most n - 2 triangles: 5 indices need room for 9.
        // Below 2 the unsigned subtraction would wrap around.
        const size_t needed = subMesh.isTriStrip && !strips ? (count >= 2 ? (count - 2) * 3 : 0) : count;
        largest = std::max(largest, needed);
    }
    // The extra element is for the index repeated when a strip is flipped. It also keeps the array
    // non-empty when no input is usable.
    dynamic_array<uint16_t> scratch(largest + 1, uint16_t(0));
    dynamic_array<uint32_t> source;
    output.SetSubMeshCount(static_cast<int>(inputs.size()));
    const int flags = strips ? (kIndices16Bit | kIndicesTriStrip) : kIndices16Bit;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const StaticBatchSubMeshEntry& input = inputs[i];
        if (!usable(input)) {
            ErrorString(FormatString("Static batching input %d has no mesh or no sub-mesh %d; its sub-mesh stays empty!",
                                     int(i), input.subMeshIndex));
            // The bad input still uses up its slot, so output sub-mesh i keeps matching input i.
            output.SetSubMeshIndices(scratch.data(), 0, static_cast<int>(i), flags);
            continue;
        }
        if (strips) input.mesh->GetTriangleStrip(input.subMeshIndex, source);
        else input.mesh->GetSubMeshTriangles(input.subMeshIndex, source);
        // The scratch buffer was sized from the sub-mesh headers, so the copy is capped in case
        // the mesh delivers more indices.
        const size_t count = std::min(source.size(), largest);
        size_t written = 0;
        const auto moved = [&](uint32_t index) { return static_cast<uint16_t>(index + uint32_t(input.vertexOffset)); };
        // Winding alternates along a strip, so one repeated index at the front shifts every
        // triangle to the opposite winding: 0 1 2 3 becomes 0 0 1 2 3, whose first triangle has no
        // area.
        if (input.flipWinding && strips && count > 0) scratch[written++] = moved(source[0]);
        for (size_t j = 0; j < count; ++j) {
            // Reading a list backwards reverses each triangle, and the triangle order with it: 0 1
            // 2 3 4 5 becomes 5 4 3 2 1 0.
            const size_t from = input.flipWinding && !strips ? count - 1 - j : j;
            scratch[written++] = moved(source[from]);
        }
        output.SetSubMeshIndices(scratch.data(), static_cast<int>(written), static_cast<int>(i), flags);
    }
}
