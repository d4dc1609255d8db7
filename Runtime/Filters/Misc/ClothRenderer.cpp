/*
 * Draws a simulated cloth by copying the vertex channels a draw needs into one interleaved CPU
 * block and handing that block to a dynamic VBO. Render decides whether the uploaded copy still
 * serves; when the simulation has changed, Fetch brings the mesh data and bounds up to date before
 * Upload rebuilds the buffers. The visibility callbacks tell the cloth when this renderer starts
 * and stops counting as a viewer. Bounds are taken from the same world-space positions that are
 * drawn, so both follow the simulation and not the game object's transform.
 */
#include "Runtime/Filters/Misc/ClothRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Filters/Misc/ClothMeshLink.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

namespace {

constexpr int kClothClassID = 183;
constexpr int kTrianglesTopology = 0;

}  // namespace

void ClothRenderer::RegisterClass() {
    RegisterClassOf<ClothRenderer>(Renderer::GetClassIDStatic(), "ClothRenderer", false);
}

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererCloth), m_Colors(kMemGeometry), m_Vertices(kMemGeometry) {}

ClothRenderer::~ClothRenderer() {
    // The renderer owns the VBO, but the device made it, so the device has to delete it.
    if (m_VBO != nullptr && IsGfxDevice()) CurrentGraphicsDevice()->DeleteVBO(m_VBO);
}

void ClothRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    // A repeated wake keeps the existing VBO. If creation was not possible, the pointer stays
    // null, Render draws nothing, and a later wake tries again.
    if (m_VBO == nullptr && IsGfxDevice()) {
        m_VBO = CurrentGraphicsDevice()->CreateVBO();
        if (m_VBO != nullptr) m_VBO->SetDynamicMode(1);
    }
    // An empty uploaded mask makes the next Render that needs a channel upload it, even if the
    // simulation has not changed.
    m_UploadedChannels = m_MissingChannels = 0;
}

void ClothRenderer::Reset() {
    Renderer::Reset();
    m_PauseWhenNotVisible = true;
}

ClothMeshLink* ClothRenderer::GetCloth() {
    if (m_ClothOverride != nullptr) return m_ClothOverride;
    GameObject* gameObject = GetGameObjectPtr();
    Component* cloth = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(kClothClassID) : nullptr;
    // ClothMeshLink is not a base of Component, so this is a cast across the object's bases. It
    // gives null both for a null component and for one that does not implement the link.
    return dynamic_cast<ClothMeshLink*>(cloth);
}

void ClothRenderer::OnBecameVisible() {
    Renderer::OnBecameVisible();
    if (!m_PauseWhenNotVisible) return;
    ClothMeshLink* cloth = GetCloth();
    // The flag keeps the count balanced: repeated calls report this renderer as visible once,
    // until OnBecameInvisible takes the report back.
    if (cloth == nullptr || m_CountedVisible) return;
    m_CountedVisible = true;
    cloth->SetRendererVisible(true);
}

void ClothRenderer::OnBecameInvisible() {
    Renderer::OnBecameInvisible();
    // This tests the counted flag and not m_PauseWhenNotVisible, so switching the pause off while
    // the cloth is in view still gives back the count taken earlier.
    if (!m_CountedVisible) return;
    m_CountedVisible = false;
    if (ClothMeshLink* cloth = GetCloth()) cloth->SetRendererVisible(false);
}

void ClothRenderer::UpdateClothBounds(ClothMeshLink& cloth) {
    const ClothMeshData& mesh = cloth.GetMeshData();
    if (mesh.vertexCount > 0 && mesh.positions != nullptr) {
        // Starting from the first position keeps the world origin out of the box: x values 5 and 7
        // give 5 to 7, not 0 to 7.
        MinMaxAABB box(mesh.positions[0], mesh.positions[0]);
        for (int v = 1; v < mesh.vertexCount; ++v) box.Encapsulate(mesh.positions[v]);
        m_ClothBounds = AABB(box);
    } else {
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    BoundsChanged();
    // The flag starts true and is not raised again by this class, so it only forces the first
    // fetch; later bounds come from the fetch in Render.
    m_ClothBoundsDirty = false;
}

// The update comes before the bounds, which read the data it brings in. Clearing the change flag
// after the update means that Render does not fetch the same data twice.
void ClothRenderer::Fetch(ClothMeshLink& cloth) {
    cloth.UpdateMeshData();
    cloth.ClearChanged();
    UpdateClothBounds(cloth);
}

void ClothRenderer::RefreshCachedTransform() {
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = Matrix4x4f::identity;
    info.transformType = 0;
    info.invScale = 1.0f;
    ClothMeshLink* cloth = GetCloth();
    // The first fetch must happen before m_ClothBounds is read, or the renderer would report the
    // zero-sized starting box.
    if (m_ClothBoundsDirty && cloth != nullptr) Fetch(*cloth);
    info.worldAABB = m_ClothBounds;
    GameObject* gameObject = GetGameObjectPtr();
    // The bounds begin in world space, so the local box is derived from the world box. Without a
    // Transform there is no matrix to use and the world box stands for both.
    if (gameObject != nullptr && gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()) != nullptr)
        TransformAABB(m_ClothBounds, GetWorldToLocalMatrix(), info.localAABB);
    else
        info.localAABB = m_ClothBounds;
}

// Works in two passes: the first settles the offsets and the stride, the second copies the values.
// A channel that is asked for but has no usable data is noted in m_MissingChannels, which Render
// passes on to the draw.
void ClothRenderer::Upload(ClothMeshLink& cloth, unsigned channels) {
    const ClothMeshData& mesh = cloth.GetMeshData();
    const int count = mesh.vertexCount;
    const void* sources[kVertexChannelCount] = {};
    m_MissingChannels = 0;
    sources[kVertexChannelVertex] = mesh.positions;
    sources[kVertexChannelNormal] = mesh.normals;
    // An optional channel is used only with exactly one entry per vertex. With 100 vertices and 80
    // coordinates the copy loop would read past the array, so the channel counts as missing.
    sources[kVertexChannelUV0] = mesh.uv0Count == count ? mesh.uv0 : nullptr;
    sources[kVertexChannelUV1] = mesh.uv1Count == count ? mesh.uv1 : nullptr;
    sources[kVertexChannelTangent] = mesh.tangentCount == count ? mesh.tangents : nullptr;
    if ((channels & kVertexMaskColor) && mesh.colorCount == count && mesh.colors != nullptr) {
        if (int(m_Colors.size()) != count) {
            m_Colors.resize_uninitialized(size_t(count));
            for (int v = 0; v < count; ++v) m_Colors[size_t(v)] = ColorRGBAByte::FromColorRGBAFloat(mesh.colors[v]);
        }
        sources[kVertexChannelColor] = m_Colors.data();
    }
    // One interleaved block of the needed channels, each at its default size.
    int stride = 0;
    int offsets[kVertexChannelCount] = {};
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if (!(channels & (1u << c))) continue;
        if (sources[c] == nullptr) {
            m_MissingChannels |= 1u << c;
            continue;
        }
        // A missing channel takes no room. If position, normal and UV0 take 12, 12 and 8 bytes,
        // their offsets are 0, 12 and 24 and the stride is 32.
        offsets[c] = stride;
        stride += VertexData::GetChannelByteSize(c);
    }
    // Leaving the bytes uninitialised is fine because the present channels fill the whole stride
    // and the loop below writes each of them for every vertex.
    m_Vertices.resize_uninitialized(size_t(stride) * size_t(count));
    VertexStreamBuffer streams;
    streams.stride = stride;
    streams.vertexCount = count;
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if (!(channels & (1u << c)) || sources[c] == nullptr) continue;
        const int size = VertexData::GetChannelByteSize(c);
        const uint8_t* in = static_cast<const uint8_t*>(sources[c]);
        // The source steps by the channel's own size and the block by the full stride: with a
        // stride of 32 and an offset of 12, vertex 2 lands at byte 76.
        for (int v = 0; v < count; ++v)
            std::memcpy(m_Vertices.data() + size_t(v) * stride + offsets[c], in + size_t(v) * size, size_t(size));
        // These pointers lead into m_Vertices, so it must not be resized before UpdateVertexData
        // has run.
        streams.channels[c] = m_Vertices.data() + offsets[c];
    }
    m_VBO->UpdateVertexData(streams);
    IndexBufferData indices;
    indices.indices = mesh.indices;
    indices.count = mesh.indexCount;
    m_VBO->UpdateIndexData(indices);
    // Stores the requested mask, missing channels included. Otherwise a channel the cloth lacks
    // would look out of date and cause an upload on each draw.
    m_UploadedChannels = channels;
}

void ClothRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    ClothMeshLink* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr) return;
    // An empty mesh with a change pending goes on, because the fetch below may bring its first
    // vertices.
    if (cloth->GetMeshData().vertexCount == 0 && !cloth->HasChanged()) return;
    const unsigned needed = channels.GetSourceMap();
    // The uploaded channels may be a superset of the needed ones: needed 0b0011 against uploaded
    // 0b1011 leaves 0, while needed 0b10011 leaves 0b10000 and forces an upload.
    const bool upToDate = (needed & ~m_UploadedChannels) == 0 && !cloth->HasChanged() && !m_VBO->IsVertexBufferMissing();
    if (!upToDate) {
        // When only a channel or the vertex buffer is lacking, the current simulation data is
        // uploaded again without a fetch.
        if (cloth->HasChanged()) Fetch(*cloth);
        Upload(*cloth, needed);
    }
    GfxDevice& device = *CurrentGraphicsDevice();
    if (const MaterialPropertyBlock* properties = GetCustomProperties()) device.SetPerDrawProperties(*properties);
    const ClothMeshData& mesh = cloth->GetMeshData();
    // Three indices make one triangle, so 300 indices draw 100.
    m_VBO->DrawVBO(channels, 0, mesh.indexCount, kTrianglesTopology, mesh.indexCount / 3, 0, mesh.vertexCount,
                   m_MissingChannels);
}
