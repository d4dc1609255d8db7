/*
 * Stores a mesh as interleaved vertex channels, 16-bit indices cut into sub-meshes, and optional
 * skin weights, and keeps a graphics buffer in step with them. An edit first calls
 * ReleaseLastDeviceUse, then changes the storage, then sets dirty flags through SetChannelsDirty,
 * which also messages the users of the mesh. The flags are consumed later by GetSharedVBO, which
 * uploads just the vertices or indices that changed. Reduced skin streams, bone bounds and bone
 * index ranges are built on first request and emptied when their source changes. Sub-meshes lie
 * back to back in one byte buffer, so resizing one shifts those after it.
 */
#include "Runtime/Filters/Mesh/LodMesh.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Stands in wherever there is nothing to enclose, so callers get finite bounds at the origin.
const AABB kZeroBox(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

// Clamps before scaling, so 2.0 gives 255 and -1.0 gives 0. The added 0.5 turns the truncating
// cast into rounding: 0.5 becomes 127.5, then 128.
uint8_t ColorByte(float c) { return static_cast<uint8_t>(std::min(std::max(c, 0.0f), 1.0f) * 255.0f + 0.5f); }

// Reads tightly packed values and writes them with the stride of the channel. The values must hold
// at least count elements, and T must be the type the channel is stored as, since nothing here
// converts.
template <class T>
void CopyIntoChannel(const VertexData& data, int channel, const T* values, unsigned count) {
    StrideIterator<T> out = data.MakeChannelIterator<T>(channel);
    for (unsigned i = 0; i < count; ++i, ++out) *out = values[i];
}

// A box that no point was added to is not valid and must not leak out as bounds, so it is replaced
// by the zero box.
AABB BoxOf(const MinMaxAABB& box) { return box.IsValid() ? AABB(box) : kZeroBox; }

}  // namespace

void Mesh::RegisterClass() { RegisterClassOf<Mesh>(NamedObject::GetClassIDStatic(), "Mesh", false); }

// Starts with one empty sub-mesh, so index 0 is accepted by SetSubMeshIndices without a prior
// SetSubMeshCount. Clear returns to the same state.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_IndexBuffer(kMemVertexData),
      m_SubMeshes(kMemGeometry),
      m_BindPose(kMemGeometry),
      m_BoneSpaceBounds(kMemGeometry),
      m_Skin(kMemGeometry),
      m_Skin2(kMemGeometry),
      m_Skin1(kMemGeometry),
      m_DrawRanges(kMemGeometry) {
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh() {
    ReleaseLastDeviceUse();
    // Users are told while the vertex and index data still exist; the buffer is deleted after both
    // user lists have been dealt with.
    NotifyUsers(kDidDeleteMesh);
    // Takes the first entry afresh on each pass, because a callback may change the list. Unlinking
    // before the callback makes the loop advance and leaves the node untouched afterwards, so the
    // user may destroy itself in OnMeshDeleted.
    while (!m_IntermediateUsers.empty()) {
        MeshIntermediateUser* user = static_cast<MeshIntermediateUser*>(m_IntermediateUsers.First());
        user->Unlink();
        user->OnMeshDeleted();
    }
    m_Users.Clear();
    if (m_VBO != nullptr && IsGfxDevice()) CurrentGraphicsDevice()->DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

// Resets the bounds and the two settings below; vertices, indices, sub-meshes and skin stay as
// they are.
void Mesh::Reset() {
    NamedObject::Reset();
    m_LocalAABB = kZeroBox;
    m_MeshCompression = 0;
    m_MeshUsageFlags = 0;
}

// Runs after loading and at the end of CopyFrom, when the stored arrays may have been replaced
// wholesale. Caches derived from the old arrays are therefore dropped before anything can read
// them.
void Mesh::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    m_CollisionMesh.AwakeFromLoad(mode);
    EnsureVBO();
    m_BoneSpaceBounds.clear();
    m_Skin2.clear();
    m_Skin1.clear();
    m_MaxBoneIndex = -1;
    m_MinBoneIndex = 0;
    m_BoneIndexRangeKnown = false;
    unsigned missing = 0;
    // Uploads now with the channels the mesh has, instead of at the first draw. The result is
    // ignored: with no indices or no device nothing is uploaded, and a later request tries again.
    GetSharedVBO(m_VertexData.GetChannelMask(), missing);
}

// Creates the buffer at most once. m_VBO stays null where there is no graphics device, so callers
// have to test it after this call.
void Mesh::EnsureVBO() {
    if (m_VBO == nullptr && IsGfxDevice()) m_VBO = CurrentGraphicsDevice()->CreateVBO();
}

// Must run before vertex or index storage is changed, so the device hears which frame last used
// the old contents. Clearing the flag makes repeated calls cheap: SetVertices calls it, and the
// calls inside ResizeVertices and AddChannels then return at once.
void Mesh::ReleaseLastDeviceUse() {
    if (!m_HasLastDeviceUse) return;
    if (IsGfxDevice()) CurrentGraphicsDevice()->NotifyMeshChanged(m_LastDeviceUseFrame);
    m_HasLastDeviceUse = false;
}

// Keeps just the latest marker, which is what ReleaseLastDeviceUse hands to the device on the next
// edit.
void Mesh::RecordDeviceUse(int frameMarker) {
    m_LastDeviceUseFrame = frameMarker;
    m_HasLastDeviceUse = true;
}

void Mesh::NotifyUsers(const MessageIdentifier& message) {
    for (ListNode* node = m_Users.First(); node != m_Users.End();) {
        // The next node is read before the message goes out, so a receiver may remove its own node
        // while handling it.
        ListNode* next = node->GetNext();
        MessageData data;
        SendMessageToObject(static_cast<UserNode*>(node)->GetOwner(), message, data);
        node = next;
    }
}

// Bounds changes reach both kinds of user: m_Users by message, m_IntermediateUsers by direct call.
// As in NotifyUsers, the next node is fetched first so a callback may unlink itself.
void Mesh::NotifyBoundsChanged() {
    NotifyUsers(kDidModifyBounds);
    for (ListNode* node = m_IntermediateUsers.First(); node != m_IntermediateUsers.End();) {
        ListNode* next = node->GetNext();
        static_cast<MeshIntermediateUser*>(node)->OnMeshBoundsChanged();
        node = next;
    }
}

// The channel mask may be 0 when no vertex data changed, as for index or weight edits; users are
// still messaged. The dirty flags add up over several edits until GetSharedVBO clears them, so
// many edits cost one upload.
void Mesh::SetChannelsDirty(unsigned channels, bool indicesChanged) {
    if (channels != 0) m_VerticesDirty = true;
    if (indicesChanged) m_IndicesDirty = true;
    // Collision data depends on positions and indices, and the bone boxes on positions. A change
    // of normals, UVs or colours leaves both intact.
    if ((channels & kVertexMaskVertex) != 0 || indicesChanged) {
        m_CollisionMesh.MarkStale();
        m_BoneSpaceBounds.clear();
    }
    NotifyUsers(kDidModifyMesh);
}

// An empty array is the sign for "not built yet" in the lazy getters, so clearing is enough to
// force a rebuild. The bone index values mean nothing until m_BoneIndexRangeKnown is true again.
void Mesh::DropSkinCaches() {
    m_BoneSpaceBounds.clear();
    m_Skin2.clear();
    m_Skin1.clear();
    m_MaxBoneIndex = -1;
    m_MinBoneIndex = 0;
    m_BoneIndexRangeKnown = false;
}

void Mesh::ClearDerivedCaches() { DropSkinCaches(); }

// Returns the channels that were not there before, or 0 if count and channels already match. It
// neither marks data dirty nor messages users; the callers do that once the contents are written.
unsigned Mesh::ResizeVertices(unsigned count, unsigned channels, const VertexData* layoutTemplate) {
    const unsigned before = m_VertexData.GetChannelMask();
    if (count == m_VertexData.GetVertexCount() && channels == before) return 0;
    ReleaseLastDeviceUse();
    m_VertexData.Resize(count, channels, layoutTemplate);
    // A skinned mesh keeps one influence per vertex, so the skin follows the new count. An empty
    // skin stays empty, which means unskinned.
    if (!m_Skin.empty()) m_Skin.resize_initialized(count, BoneInfluence());
    return m_VertexData.GetChannelMask() & ~before;
}

// Adds channels and keeps the existing ones. It writes no values into the new ones, so the caller
// fills them or calls InitChannelsToDefault. The store is resized, so channel iterators must be
// taken after this call.
void Mesh::AddChannels(unsigned channels) {
    const unsigned current = m_VertexData.GetChannelMask();
    if ((channels & ~current) == 0) return;
    ReleaseLastDeviceUse();
    m_VertexData.Resize(m_VertexData.GetVertexCount(), current | channels);
    NotifyUsers(kDidModifyMesh);
}

// Covers vertices first up to, but not including, first + count. Channels the mesh lacks are
// masked out at the start, so their iterators below are created but not used.
void Mesh::InitChannelsToDefault(unsigned first, unsigned count, unsigned channels) {
    channels &= GetAvailableChannels();
    const bool uv1FromUV0 = m_VertexData.HasChannel(kVertexChannelUV0);
    const StrideIterator<Vector3f> positions = GetVertexBegin(), normals = GetNormalIterator();
    const StrideIterator<ColorRGBAByte> colors = GetColorIterator();
    const StrideIterator<Vector2f> uv0 = GetUVIterator(0), uv1 = GetUVIterator(1);
    const StrideIterator<Vector4f> tangents = GetTangentIterator();
    for (unsigned i = first; i < first + count; ++i) {
        if (channels & kVertexMaskVertex) positions[i] = Vector3f(0, 0, 0);
        if (channels & kVertexMaskNormal) normals[i] = Vector3f(0, 0, 0);
        if (channels & kVertexMaskColor) colors[i] = ColorRGBAByte(255, 255, 255, 255);
        if (channels & kVertexMaskUV0) uv0[i] = Vector2f(0, 0);
        if (channels & kVertexMaskTangent) tangents[i] = Vector4f(0, 0, 0, 0);
        // Comes after the UV0 line so that, when both sets are being reset, UV1 copies the fresh
        // UV0 value. Without a UV0 channel it falls back to zero.
        if (channels & kVertexMaskUV1) uv1[i] = uv1FromUV0 ? uv0[i] : Vector2f(0, 0);
    }
}

// Scans the indices of the whole mesh, across sub-meshes. The buffer is counted in bytes, two to
// an index, hence the halved size.
bool Mesh::AnyIndexAtLeast(unsigned count) const {
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
        if (indices[i] >= count) return true;
    return false;
}

// Sets the vertex count of the mesh, which the other per-vertex setters must then match. A
// rejected call returns before anything is changed.
bool Mesh::SetVertices(const Vector3f* data, int count) {
    const unsigned newCount = static_cast<unsigned>(count);
    if (count < 0 || newCount > kMaxVertexCount) {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", this);
        return false;
    }
    const unsigned oldCount = GetVertexCount();
    // Shrinking must not strand indices. Going from 100 to 50 vertices fails if some index is 50
    // or more, while a highest index of 49 passes.
    if (newCount < oldCount && AnyIndexAtLeast(newCount)) {
        ErrorStringObject(
            "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
            "triangles array.",
            this);
        return false;
    }
    ReleaseLastDeviceUse();
    if (newCount != oldCount) {
        const unsigned others = GetAvailableChannels() & ~unsigned(kVertexMaskVertex);
        ResizeVertices(newCount, GetAvailableChannels() | kVertexMaskVertex);
        // New vertices of the other channels get defaults, also after a clear that kept them.
        if (newCount > oldCount && others != 0) InitChannelsToDefault(oldCount, newCount - oldCount, others);
    }
    // Needed when the count stays the same but the mesh has no position channel yet; otherwise it
    // does nothing.
    AddChannels(kVertexMaskVertex);
    CopyIntoChannel(m_VertexData, kVertexChannelVertex, data, newCount);
    SetChannelsDirty(kVertexMaskVertex, false);
    // Bounds are recomputed here when the count changes. Moving the same number of vertices keeps
    // the old boxes until RecalculateBounds is called.
    if (newCount != oldCount) RecalculateBounds();
    return true;
}

// Shared body of the per-vertex setters. The caller must pair the channel with the right element
// type, since data is untyped and is cast by channel. Null or empty data is no error: the contents
// stay, but the channel is still marked dirty and the result is true.
bool Mesh::SetChannel(int channel, const char* name, const void* data, int count, bool floatColors) {
    ReleaseLastDeviceUse();
    if (data != nullptr && count > 0) {
        if (static_cast<unsigned>(count) != GetVertexCount()) {
            ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as "
                                           "the Mesh.vertices array.",
                                           name),
                              this);
            return false;
        }
        // The channel has to exist before an iterator over it is made. After the check above, n
        // equals count, so the copies stay within the supplied array.
        AddChannels(1u << channel);
        const unsigned n = GetVertexCount();
        switch (channel) {
            case kVertexChannelNormal:
                CopyIntoChannel(m_VertexData, channel, static_cast<const Vector3f*>(data), n);
                break;
            case kVertexChannelTangent:
                CopyIntoChannel(m_VertexData, channel, static_cast<const Vector4f*>(data), n);
                break;
            case kVertexChannelUV0:
            case kVertexChannelUV1:
                CopyIntoChannel(m_VertexData, channel, static_cast<const Vector2f*>(data), n);
                break;
            case kVertexChannelColor:
                // The store holds bytes, so float colours are converted one by one, while byte
                // colours can be copied directly.
                if (floatColors) {
                    const ColorRGBAFloat* colors = static_cast<const ColorRGBAFloat*>(data);
                    StrideIterator<ColorRGBAByte> out = GetColorIterator();
                    for (unsigned i = 0; i < n; ++i, ++out)
                        *out = ColorRGBAByte(ColorByte(colors[i].r), ColorByte(colors[i].g), ColorByte(colors[i].b),
                                             ColorByte(colors[i].a));
                } else {
                    CopyIntoChannel(m_VertexData, channel, static_cast<const ColorRGBAByte*>(data), n);
                }
                break;
            default:
                break;
        }
    }
    SetChannelsDirty(1u << channel, false);
    return true;
}

bool Mesh::SetNormals(const Vector3f* data, int count) { return SetChannel(kVertexChannelNormal, "normals", data, count, false); }

bool Mesh::SetTangents(const Vector4f* data, int count) {
    return SetChannel(kVertexChannelTangent, "tangents", data, count, false);
}

// Set 0 is the first UV set; any other number selects the second.
bool Mesh::SetUv(int set, const Vector2f* data, int count) {
    return SetChannel(set == 0 ? kVertexChannelUV0 : kVertexChannelUV1, set == 0 ? "uv" : "uv2", data, count, false);
}

bool Mesh::SetColors(const ColorRGBAFloat* data, int count) {
    return SetChannel(kVertexChannelColor, "colors", data, count, true);
}

bool Mesh::SetColors32(const ColorRGBAByte* data, int count) {
    return SetChannel(kVertexChannelColor, "colors", data, count, false);
}

// Inverse of the conversion in SetColors: byte 128 reads back as about 0.502, which rounds to 128
// again if set. The output is empty when the mesh has no colour channel.
void Mesh::GetColors(dynamic_array<ColorRGBAFloat>& out) const {
    out.clear();
    if (!m_VertexData.HasChannel(kVertexChannelColor)) return;
    StrideIterator<ColorRGBAByte> in = GetColorIterator();
    for (unsigned i = 0; i < GetVertexCount(); ++i, ++in)
        out.push_back(ColorRGBAFloat(in->r / 255.0f, in->g / 255.0f, in->b / 255.0f, in->a / 255.0f));
}

// Null or empty input removes the skin. The caches are dropped before the size check, which is
// harmless on a rejected call, as m_Skin is kept and they are rebuilt from it on demand.
bool Mesh::SetBoneWeights(const BoneInfluence* data, int count) {
    ReleaseLastDeviceUse();
    DropSkinCaches();
    if (count <= 0 || data == nullptr) {
        m_Skin.clear();
        return true;
    }
    if (static_cast<unsigned>(count) != GetVertexCount()) {
        ErrorStringObject(
            "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
            "array.",
            this);
        return false;
    }
    m_Skin.assign(data, data + count);
    // Weights are not a vertex channel, so no upload is requested; the call serves to message the
    // users.
    SetChannelsDirty(0, false);
    m_BoneSpaceBounds.clear();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* data, int count) {
    if (data == nullptr || count <= 0) {
        m_BindPose.clear();
        return;
    }
    m_BindPose.assign(data, data + count);
}

// firstByte is an offset in bytes, so it is added before the cast. The index is not checked, and
// the pointer lasts only until the index buffer is next resized.
const uint16_t* Mesh::GetSubMeshIndexPointer(int index) const {
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[index].firstByte);
}

unsigned Mesh::GetTotalTriangleCount() const {
    unsigned total = 0;
    for (const SubMesh& subMesh : m_SubMeshes) total += subMesh.triangleCount;
    return total;
}

// Numbers triangles across sub-meshes in order, with strips expanded. The full list is built on
// each call, so loops over many triangles should use GetTriangles once. A negative index turns
// into a huge unsigned value and fails the range test.
bool Mesh::GetTriangle(int index, uint32_t out[3]) const {
    dynamic_array<uint32_t> triangles(kMemGeometryTemp);
    GetTriangles(triangles);
    if (static_cast<unsigned>(index) >= triangles.size() / 3) return false;
    std::copy(triangles.data() + 3 * size_t(index), triangles.data() + 3 * size_t(index) + 3, out);
    return true;
}

// The output must have room for one value per vertex. It is left untouched when the mesh lacks
// that UV set.
void Mesh::ExtractUV(int set, Vector2f* out) const {
    StrideIterator<Vector2f> in = GetUVIterator(set);
    if (in.IsNull()) return;
    for (unsigned i = 0; i < GetVertexCount(); ++i, ++in) out[i] = *in;
}

// Encloses just the vertices the sub-mesh refers to. Indices past the vertex count are skipped, so
// zero-filled indices on a mesh without vertices still give the zero box.
AABB Mesh::BoundsOfIndices(const SubMesh& subMesh) const {
    if (subMesh.indexCount == 0) return kZeroBox;
    MinMaxAABB box;
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + subMesh.firstByte);
    StrideIterator<Vector3f> positions = GetVertexBegin();
    if (positions.IsNull()) return kZeroBox;
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
        if (indices[i] < GetVertexCount()) box.Encapsulate(positions[indices[i]]);
    return BoxOf(box);
}

// Finds the span of vertices a sub-mesh touches: indices 5, 9, 7 give firstVertex 5 and
// vertexCount 5. The early return is required, as an empty range has no smallest element to read.
void Mesh::ComputeSubMeshRange(SubMesh& subMesh) const {
    if (subMesh.indexCount == 0) {
        subMesh.firstVertex = subMesh.vertexCount = 0;
        return;
    }
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + subMesh.firstByte);
    const auto range = std::minmax_element(indices, indices + subMesh.indexCount);
    subMesh.firstVertex = *range.first;
    subMesh.vertexCount = *range.second - *range.first + 1u;
}

// Restores the packing rule: sub-meshes follow each other in order without gaps, two bytes per
// index. Counts of 6 and 3 give offsets 0 and 12.
void Mesh::RecomputeFirstBytes() {
    uint32_t offset = 0;
    for (SubMesh& subMesh : m_SubMeshes) {
        subMesh.firstByte = offset;
        offset += 2 * subMesh.indexCount;
    }
}

// Makes room for, or closes up, one sub-mesh by shifting the bytes behind it. The sub-mesh must
// still carry its old indexCount; the caller then updates it and calls RecomputeFirstBytes.
// Growing the first sub-mesh from 6 to 9 indices moves the tail from byte 12 to 18 and zeroes
// bytes 12 to 17.
void Mesh::ResizeIndexRange(SubMesh& subMesh, uint32_t newByteCount) {
    const size_t end = subMesh.firstByte + 2 * size_t(subMesh.indexCount);
    const size_t oldSize = m_IndexBuffer.size();
    const size_t oldBytes = 2 * size_t(subMesh.indexCount);
    if (newByteCount > oldBytes) {
        const size_t grow = newByteCount - oldBytes;
        // The buffer has to grow before the tail is moved into the new space. Source and
        // destination can overlap, which memmove allows.
        m_IndexBuffer.resize_uninitialized(oldSize + grow);
        std::memmove(m_IndexBuffer.data() + end + grow, m_IndexBuffer.data() + end, oldSize - end);
        std::memset(m_IndexBuffer.data() + end, 0, grow);
    } else if (newByteCount < oldBytes) {
        const size_t shrink = oldBytes - newByteCount;
        // When shrinking, the tail moves first; truncating earlier would cut off the last bytes of
        // the following sub-meshes.
        std::memmove(m_IndexBuffer.data() + end - shrink, m_IndexBuffer.data() + end, oldSize - end);
        m_IndexBuffer.resize_uninitialized(oldSize - shrink);
    }
}

// Replaces the indices of one sub-mesh. The checks come before any change, so a false result
// leaves the mesh as it was. With kIndicesOnlyResize the input is not read: old indices that still
// fit are kept and added ones are 0.
bool Mesh::SetSubMeshIndices(const void* indices, int count, int subMesh, int flags) {
    const bool onlyResize = (flags & kIndicesOnlyResize) != 0;
    const bool strip = (flags & kIndicesTriStrip) != 0;
    const bool narrow = (flags & kIndices16Bit) != 0;
    if (indices == nullptr && count > 0 && !onlyResize) {
        ErrorStringObject("failed setting triangles. triangles is NULL", this);
        return false;
    }
    if (static_cast<unsigned>(subMesh) >= m_SubMeshes.size()) {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    if (count < 0 || (!strip && count % 3 != 0)) {
        ErrorStringObject(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", this);
        return false;
    }
    // kIndices16Bit tells how wide the supplied elements are and must match the array. Storage is
    // 16-bit either way.
    if (!onlyResize) {
        const unsigned vertexCount = GetVertexCount();
        for (int i = 0; i < count; ++i) {
            const uint32_t index = narrow ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
            if (index >= vertexCount) {
                ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                                  this);
                return false;
            }
        }
    }
    ReleaseLastDeviceUse();
    SubMesh& target = m_SubMeshes[subMesh];
    // The order matters: the resize reads the old indexCount, the offsets need the new one, and
    // the output pointer is taken last because the buffer may have moved.
    ResizeIndexRange(target, 2u * static_cast<uint32_t>(count));
    target.indexCount = static_cast<uint32_t>(count);
    target.isTriStrip = strip ? 1 : 0;
    RecomputeFirstBytes();
    uint16_t* out = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + target.firstByte);
    if (!onlyResize) {
        for (int i = 0; i < count; ++i)
            out[i] = narrow ? static_cast<const uint16_t*>(indices)[i]
                            : static_cast<uint16_t>(static_cast<const uint32_t*>(indices)[i]);
    }
    // Runs after the copy, because counting strip triangles reads the stored indices. A list
    // simply has one triangle per three indices.
    target.triangleCount = strip ? uint32_t(CountStripTriangles(out, count)) : uint32_t(count / 3);
    // Spares the scan over the indices by taking the vertex range and box of the whole mesh. The
    // other path measures the sub-mesh and reports changed bounds.
    if (flags & kIndicesSpanWholeMesh) {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    } else {
        ComputeSubMeshRange(target);
        target.localAABB = BoundsOfIndices(target);
        NotifyBoundsChanged();
    }
    if (flags & kIndicesRebuildCollision) m_CollisionMesh.MarkStale();
    SetChannelsDirty(0, true);
    return true;
}

// Dropping sub-meshes also drops their indices, while added ones start empty. A count of 0 leaves
// no sub-mesh at all, so SetSubMeshIndices fails until the count is raised again.
bool Mesh::SetSubMeshCount(int count) {
    if (count < 0) {
        ErrorStringObject(FormatString("Failed setting the sub-mesh count. %d is negative.", count), this);
        return false;
    }
    ReleaseLastDeviceUse();
    const unsigned n = static_cast<unsigned>(count);
    if (n == 0) {
        m_SubMeshes.clear();
        m_IndexBuffer.clear();
    } else if (n < m_SubMeshes.size()) {
        // The kept indices end where the first removed sub-mesh begins. That offset has to be read
        // before the array below is cut.
        m_IndexBuffer.resize_uninitialized(m_SubMeshes[n].firstByte);
        m_SubMeshes.resize_uninitialized(n);
    } else if (n > m_SubMeshes.size()) {
        SubMesh added;
        // An empty sub-mesh placed at the end of the buffer keeps the packing rule, and several
        // added ones can share the offset.
        added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.resize_initialized(n, added);
        RecalculateBounds();
    }
    return true;
}

bool Mesh::IsReadableSubMesh(int subMesh) const {
    if (static_cast<unsigned>(subMesh) < m_SubMeshes.size()) return true;
    ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", this);
    return false;
}

// Appends to the output, which lets GetTriangles join sub-meshes; the public getters clear it
// first. Strips are expanded to separate triangles if asked, otherwise the 16-bit indices are
// widened and copied as stored. The sub-mesh index must already be checked.
void Mesh::AppendSubMeshIndices(int subMesh, bool asTriangles, dynamic_array<uint32_t>& out) const {
    const SubMesh& source = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (source.isTriStrip && asTriangles) {
        AppendStripAsTriangles32(indices, int(source.indexCount), out);
        return;
    }
    const size_t before = out.size();
    out.resize_uninitialized(before + source.indexCount, true);
    std::copy(indices, indices + source.indexCount, out.data() + before);
}

void Mesh::GetSubMeshTriangles(int subMesh, dynamic_array<uint32_t>& out) const {
    out.clear();
    if (IsReadableSubMesh(subMesh)) AppendSubMeshIndices(subMesh, true, out);
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& out) const {
    out.clear();
    for (int s = 0; s < GetSubMeshCount(); ++s) AppendSubMeshIndices(s, true, out);
}

// A sub-mesh stored as a list gives an empty result without an error, whereas a bad index also
// reports one.
void Mesh::GetTriangleStrip(int subMesh, dynamic_array<uint32_t>& out) const {
    out.clear();
    if (IsReadableSubMesh(subMesh) && m_SubMeshes[subMesh].isTriStrip) AppendSubMeshIndices(subMesh, false, out);
}

// Removes vertices, indices and skin and leaves one empty sub-mesh. With keepVertexLayout the
// channels survive at zero vertices, and the next SetVertices fills the others with defaults. Bind
// poses and the mesh box are not touched.
void Mesh::Clear(bool keepVertexLayout) {
    ReleaseLastDeviceUse();
    // Read before the store is emptied: after the swap the mask would no longer name the old
    // channels, and the vertices would not be marked dirty.
    const unsigned channels = GetAvailableChannels();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0) {
        if (keepVertexLayout) {
            m_VertexData.Resize(0, channels);
        } else {
            VertexData empty;
            // The old storage goes with the local object at the end of this scope.
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    DropSkinCaches();
    SetChannelsDirty(channels, true);
}

// The mesh box covers every vertex, including those no triangle uses, while each sub-mesh box
// covers only its indexed vertices.
void Mesh::RecalculateBounds() {
    MinMaxAABB box;
    StrideIterator<Vector3f> positions = GetVertexBegin();
    if (!positions.IsNull())
        for (unsigned i = 0; i < GetVertexCount(); ++i) box.Encapsulate(positions[i]);
    m_LocalAABB = GetVertexCount() != 0 ? BoxOf(box) : kZeroBox;
    for (SubMesh& subMesh : m_SubMeshes) subMesh.localAABB = BoundsOfIndices(subMesh);
    NotifyBoundsChanged();
}

// Sets the box of the whole mesh and leaves the sub-mesh boxes alone. A later RecalculateBounds,
// such as the one after a changed vertex count, overwrites it.
void Mesh::SetBounds(const AABB& bounds) {
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

// Sums the face normals at each vertex, then scales the sums to unit length. Triangles sharing a
// vertex are smoothed together; vertices at the same place with different indices stay separate,
// which keeps hard edges.
void Mesh::RecalculateNormals() {
    const unsigned count = GetVertexCount();
    if (count != 0) {
        // Must precede the iterators below, since adding the channel resizes the store they point
        // into.
        AddChannels(kVertexMaskNormal);
        dynamic_array<uint32_t> triangles(kMemGeometryTemp);
        GetTriangles(triangles);
        StrideIterator<Vector3f> positions = GetVertexBegin();
        StrideIterator<Vector3f> normals = GetNormalIterator();
        for (unsigned i = 0; i < count; ++i) normals[i] = Vector3f(0, 0, 0);
        if (!positions.IsNull()) {
            for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
                const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
                // Unnormalised: twice the area, so larger triangles weigh more.
                const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
                normals[a] += face;
                normals[b] += face;
                normals[c] += face;
            }
        }
        for (unsigned i = 0; i < count; ++i) {
            const float length = Magnitude(normals[i]);
            // A vertex without triangles, or whose faces cancel out, has length 0 and keeps a zero
            // normal; dividing would give NaN.
            if (length > 0.0f) normals[i] = normals[i] * (1.0f / length);
        }
    }
    SetChannelsDirty(kVertexMaskNormal, false);
}

// Turns triangle lists into strips, one sub-mesh at a time. Sub-meshes that are strips already or
// empty are skipped, and one that cannot be converted remains a list.
void Mesh::Optimize() {
    ReleaseLastDeviceUse();
    RecalculateBounds();
    dynamic_array<uint32_t> list(kMemGeometryTemp), strip(kMemGeometryTemp);
    for (int s = 0; s < GetSubMeshCount(); ++s) {
        const SubMesh& subMesh = m_SubMeshes[s];
        if (subMesh.isTriStrip || subMesh.indexCount == 0) continue;
        // Works on a copy, because SetSubMeshIndices rewrites the index buffer. The strip has
        // 32-bit elements, so kIndices16Bit is not passed.
        GetSubMeshTriangles(s, list);
        if (StripifyTriangleList(list.data(), int(list.size()), strip))
            SetSubMeshIndices(strip.data(), int(strip.size()), s, kIndicesTriStrip | kIndicesRebuildCollision);
    }
    SetChannelsDirty(0, true);
}

// Both limits start at 0, so bones 3 to 7 give a smallest of 0 and a largest of 7; the smallest
// drops below 0 only if a negative index is stored. All influences count, whatever their weight.
void Mesh::CacheBoneIndexRange() {
    if (m_BoneIndexRangeKnown) return;
    int largest = 0, smallest = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int32_t bone : influence.boneIndex) {
            largest = std::max(largest, int(bone));
            smallest = std::min(smallest, int(bone));
        }
    m_MaxBoneIndex = largest;
    m_MinBoneIndex = smallest;
    m_BoneIndexRangeKnown = true;
}

int Mesh::GetMaxBoneIndex() {
    CacheBoneIndexRange();
    return m_MaxBoneIndex;
}

int Mesh::GetMinBoneIndex() {
    CacheBoneIndexRange();
    return m_MinBoneIndex;
}

// Returns one entry per skin element in the layout for 4, 2 or 1 bones, and null for other counts
// or an unskinned mesh. The reduced forms are built once and their pointers last until the skin
// caches are dropped.
const void* Mesh::GetSkinForBoneCount(int bones) {
    if (m_Skin.empty()) return nullptr;
    if (bones == 4) return m_Skin.data();
    if (bones == 2) {
        if (m_Skin2.empty()) {
            m_Skin2.resize_uninitialized(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i) {
                const BoneInfluence& in = m_Skin[i];
                // Keeps the first two influences as stored, without sorting, and rescales them to
                // sum to 1. Weights 0.5, 0.3, 0.1, 0.1 have a sum of 0.8 here and become 0.625 and
                // 0.375.
                const float sum = in.weight[0] + in.weight[1];
                // Zero-filled entries (new vertices of a resize) weigh nothing instead of NaN.
                const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
                m_Skin2[i].weight[0] = in.weight[0] * scale;
                m_Skin2[i].weight[1] = in.weight[1] * scale;
                m_Skin2[i].index[0] = in.boneIndex[0];
                m_Skin2[i].index[1] = in.boneIndex[1];
            }
        }
        return m_Skin2.data();
    }
    if (bones == 1) {
        if (m_Skin1.empty()) {
            m_Skin1.resize_uninitialized(m_Skin.size());
            // With a single bone the weight is implied, so just the first index is kept.
            for (size_t i = 0; i < m_Skin.size(); ++i) m_Skin1[i] = m_Skin[i].boneIndex[0];
        }
        return m_Skin1.data();
    }
    return nullptr;
}

// Gives one box per bind pose, in the space of that bone, around the vertices it influences. The
// cache is considered current when its size matches the bind poses, so code that changes positions
// or weights clears it. A bone without vertices keeps its freshly initialised box.
const dynamic_array<MinMaxAABB>& Mesh::GetBoneSpaceBounds() {
    const size_t bones = m_BindPose.size();
    if (m_BoneSpaceBounds.size() != bones) {
        m_BoneSpaceBounds.resize_initialized(bones, MinMaxAABB());
        for (MinMaxAABB& box : m_BoneSpaceBounds) box.Init();
        StrideIterator<Vector3f> positions = GetVertexBegin();
        const size_t vertices = std::min<size_t>(m_Skin.size(), GetVertexCount());
        for (size_t v = 0; v < vertices && !positions.IsNull(); ++v) {
            const BoneInfluence& influence = m_Skin[v];
            for (int k = 0; k < 4; ++k) {
                const int32_t bone = influence.boneIndex[k];
                // Scripts and files may hold any index; only bones with a bind pose count.
                if (influence.weight[k] <= 0.0f || static_cast<uint32_t>(bone) >= bones) continue;
                m_BoneSpaceBounds[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(positions[v]));
            }
        }
    }
    return m_BoneSpaceBounds;
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix) {
    const unsigned count = source.GetVertexCount();
    const unsigned channels = source.GetAvailableChannels();
    ResizeVertices(count, channels, &source.m_VertexData);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale. Doubling x
    // turns the normal direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    auto direction = [&](const Vector3f& v) {
        const Vector3f out = normalMatrix.MultiplyVector3(v);
        const float length = Magnitude(out);
        // Directions that collapse to almost nothing become zero instead of being blown up by a
        // tiny divisor.
        return length > 1e-5f ? out / length : Vector3f(0, 0, 0);
    };
    for (unsigned i = 0; i < count; ++i) {
        if (channels & kVertexMaskVertex) GetVertexBegin()[i] = matrix.MultiplyPoint3(source.GetVertexBegin()[i]);
        if (channels & kVertexMaskNormal) GetNormalIterator()[i] = direction(source.GetNormalIterator()[i]);
        if (channels & kVertexMaskTangent) {
            const Vector4f t = source.GetTangentIterator()[i];
            // The w part is passed through, as it is not a component of the direction.
            GetTangentIterator()[i] = Vector4f(direction(Vector3f(t.x, t.y, t.z)), t.w);
        }
        if (channels & kVertexMaskUV0) GetUVIterator(0)[i] = source.GetUVIterator(0)[i];
        if (channels & kVertexMaskUV1) GetUVIterator(1)[i] = source.GetUVIterator(1)[i];
        if (channels & kVertexMaskColor) GetColorIterator()[i] = source.GetColorIterator()[i];
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    DropSkinCaches();
}

// Copies geometry, skin, bind poses and settings, but not the name or m_Owner, which
// InstantiateForOwner sets itself.
void Mesh::CopyFrom(const Mesh& source) {
    ReleaseLastDeviceUse();
    // Passing the source store as the template gives the same layout, which is what allows the
    // block copy below.
    m_VertexData.Resize(source.GetVertexCount(), source.GetAvailableChannels(), &source.m_VertexData);
    if (source.m_VertexData.GetDataPtr() != nullptr && m_VertexData.GetDataPtr() != nullptr)
        std::memcpy(m_VertexData.GetDataPtr(), source.m_VertexData.GetDataPtr(),
                    std::min(m_VertexData.GetDataSize(), source.m_VertexData.GetDataSize()));
    m_MeshCompression = source.m_MeshCompression;
    m_MeshUsageFlags = source.m_MeshUsageFlags;
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_BindPose = source.m_BindPose;
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    // Must be set before waking, because WakeAfterLoad asks for the shared buffer and would
    // otherwise find the old upload current.
    m_VerticesDirty = m_IndicesDirty = true;
    WakeAfterLoad(4);
}

// Gives an owner its private copy of a mesh. m_Owner marks the copy, so asking again with that
// copy returns it unchanged, while another owner gets a new one. The edit mode error is only a
// report and the call carries on. A null mesh yields an empty one named after the owner.
Mesh* Mesh::InstantiateForOwner(Mesh* mesh, Object& owner) {
    if (!IsPlayerRunning())
        ErrorStringObject(
            "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use "
            "MeshFilter.sharedMesh instead.",
            &owner);
    if (mesh != nullptr && mesh->m_Owner == owner.GetInstanceID()) return mesh;
    Mesh* instance = CreateObjectAtRuntime<Mesh>(4, kMemBaseObject);
    instance->m_Owner = owner.GetInstanceID();
    if (mesh == nullptr) {
        instance->SetName(owner.GetName());
        return instance;
    }
    instance->CopyFrom(*mesh);
    // The suffix is added per copy: "Rock" becomes "Rock Instance", and a copy of that for another
    // owner "Rock Instance Instance".
    instance->SetName((std::string(mesh->GetName()) + " Instance").c_str());
    return instance;
}

// Fills the buffer with pointers straight into the vertex store, so it must be used before the
// mesh changes again. It may alter the mesh: the store can be laid out anew, and wanted colours or
// a second UV set are created with defaults. Other absent channels are reported in
// missingChannels.
void Mesh::FillVertexStreamBuffer(VertexStreamBuffer& buffer, unsigned wantedChannels, unsigned& missingChannels) {
    const unsigned available = GetAvailableChannels();
    // The device reads every channel with one stride: a stored split store is laid out again.
    int usedStreams = 0;
    for (int s = 0; s < kVertexStreamCount; ++s) usedStreams += m_VertexData.GetStream(s).channelMask != 0 ? 1 : 0;
    if (usedStreams > 1) {
        ReleaseLastDeviceUse();
        m_VertexData.Resize(GetVertexCount(), available);
    }
    if ((wantedChannels & kVertexMaskColor) && !(available & kVertexMaskColor)) {
        AddChannels(kVertexMaskColor);
        InitChannelsToDefault(0, GetVertexCount(), kVertexMaskColor);
    }
    // Asks for the mask again, since adding colours may have changed it. The new set copies the
    // first one where there is one.
    if ((wantedChannels & kVertexMaskUV1) && !(GetAvailableChannels() & kVertexMaskUV1)) {
        AddChannels(kVertexMaskUV1);
        InitChannelsToDefault(0, GetVertexCount(), kVertexMaskUV1);
    }
    buffer = VertexStreamBuffer();
    missingChannels = 0;
    // Pointers are taken from here on, after the last step that could resize the store.
    const unsigned present = GetAvailableChannels();
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if (!(wantedChannels & (1u << c))) continue;
        if (!(present & (1u << c))) {
            missingChannels |= 1u << c;
            continue;
        }
        buffer.channels[c] = m_VertexData.GetDataPtr() + m_VertexData.GetChannel(c).offset;
        buffer.stride = static_cast<int>(m_VertexData.GetChannel(c).stride);
    }
    buffer.vertexCount = static_cast<int>(GetVertexCount());
}

// Describes the whole index buffer, across sub-meshes, without copying it. The pointer is null for
// an empty buffer and lasts until the indices change.
IndexBufferData Mesh::GetIndexBufferData() const {
    IndexBufferData indices;
    indices.indices = m_IndexBuffer.empty() ? nullptr : m_IndexBuffer.data();
    indices.count = static_cast<int>(m_IndexBuffer.size() / 2);
    return indices;
}

// Fills a buffer supplied by the caller. The dirty flags are left alone, so the shared buffer
// still gets its own update. On false, missingChannels has not been written.
bool Mesh::UploadToVBO(unsigned wantedChannels, unsigned& missingChannels, VBO& target) {
    if (m_IndexBuffer.empty()) return false;
    VertexStreamBuffer buffer;
    FillVertexStreamBuffer(buffer, wantedChannels, missingChannels);
    target.UpdateVertexData(buffer);
    target.UpdateIndexData(GetIndexBufferData());
    return true;
}

// Returns the buffer owned by the mesh, brought up to date for the required channels, or null
// without indices or device. Null comes with an empty missing mask, so callers must test the
// pointer too.
VBO* Mesh::GetSharedVBO(unsigned requiredChannels, unsigned& missingChannels) {
    missingChannels = 0;
    if (m_IndexBuffer.empty()) return nullptr;
    EnsureVBO();
    if (m_VBO == nullptr) return nullptr;
    // Channels are only ever added to the earlier set, so draws that alternate between two sets do
    // not upload each time. A request for no channels still fetches positions.
    const unsigned wanted = m_UploadedChannels | (requiredChannels != 0 ? requiredChannels : kVertexMaskVertex);
    // A buffer the device lost needs both its vertices and its indices again.
    const bool lost = m_VBO->IsVertexBufferMissing();
    if (!m_VerticesDirty && !m_IndicesDirty && wanted == m_UploadedChannels && !lost) {
        missingChannels = m_MissingChannels & requiredChannels;
        return m_VBO;
    }
    VertexStreamBuffer buffer;
    unsigned missing = 0;
    FillVertexStreamBuffer(buffer, wanted, missing);
    // A wider channel set needs new vertices but not new indices, so the two uploads are decided
    // separately.
    if (m_VerticesDirty || wanted != m_UploadedChannels || lost) m_VBO->UpdateVertexData(buffer);
    if (m_IndicesDirty || lost) m_VBO->UpdateIndexData(GetIndexBufferData());
    // Absent channels are recorded as uploaded too, so asking for them again takes the short path
    // above. Once a setter supplies one, the dirty flag brings it in.
    m_UploadedChannels = wanted;
    m_VerticesDirty = m_IndicesDirty = false;
    m_MissingChannels = missing;
    missingChannels = missing & requiredChannels;
    return m_VBO;
}

// Refreshes the entry on each call, so it reflects the latest sub-mesh data. The reference stays
// valid until the array grows for added sub-meshes, and the index must be in range.
const SubMeshRange& Mesh::GetSubMesh(int index) const {
    if (m_DrawRanges.size() < m_SubMeshes.size()) m_DrawRanges.resize_initialized(m_SubMeshes.size(), SubMeshRange());
    const SubMesh& subMesh = m_SubMeshes[index];
    SubMeshRange& range = m_DrawRanges[index];
    range.firstIndexByte = static_cast<int>(subMesh.firstByte);
    range.indexCount = static_cast<int>(subMesh.indexCount);
    range.topology = subMesh.isTriStrip ? 1 : 0;
    range.triangleCount = static_cast<int>(subMesh.triangleCount);
    range.firstVertex = static_cast<int>(subMesh.firstVertex);
    range.vertexCount = static_cast<int>(subMesh.vertexCount);
    return range;
}

// Narrows the request to the channels the binding reads and leaves upload and caching to
// GetSharedVBO. A null result here, too, comes with a missing mask of 0.
VBO* Mesh::GetVBOForChannels(const VertexChannelBinding& channels, uint32_t& missingChannels) {
    unsigned missing = 0;
    VBO* vbo = GetSharedVBO(channels.GetSourceMap(), missing);
    missingChannels = missing;
    return vbo;
}
