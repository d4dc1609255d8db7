/*
 * Draws a renderer's mesh, alone or in batches with its neighbours in a draw list. Messages from
 * the transform and the mesh only set dirty flags; GetMeshForRendering acts on them at the next
 * draw and chooses between the shared mesh and a private copy with uneven scale baked in.
 * RenderInstanceList cuts its items into consecutive runs, tries a static or dynamic batch for
 * each, and draws one by one whatever was not batched. The renderer owns the scaled copy, while
 * the shared mesh is held as a cached pointer plus a node in that mesh's user list.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/Misc/BuildSettings.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

// Bit 8 of a transform change: the scale moved.
constexpr int kScaleChangedBit = 8;
// Scale kind bit of a transform that scales unevenly.
constexpr int kNonUniformScale = 4;
constexpr int kUniformScale = 2;

// InitializeClass registers these callbacks under MeshRenderer's own class ID, and the unchecked
// casts rely on that.
void OnTransformChangedMessage(Object* receiver, int, MessageData& data) {
    static_cast<MeshRenderer*>(receiver)->OnTransformChanged(static_cast<int>(data.data));
}

void OnDidModifyBoundsMessage(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->SetTransformDirty();
}

void OnDidModifyMeshMessage(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->OnMeshModified();
}

void OnDidDeleteMeshMessage(Object* receiver, int, MessageData&) {
    static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
}

bool MatricesDiffer(const Matrix4x4f& a, const Matrix4x4f& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) >= 1e-5f) return true;
    return false;
}

// A sub-mesh index within the mesh: out-of-range indices draw the last sub-mesh.
int ClampSubMesh(const Mesh& mesh, int index) {
    // Index -1 gives 0, and index 7 of 3 sub-meshes gives 2. A mesh without sub-meshes also gives
    // 0, which is not a valid index there, so callers must check the count first.
    return std::min(std::max(index, 0), std::max(mesh.GetSubMeshCount() - 1, 0));
}

// What the batched draw needs to know of one item.
struct ItemGeometry {
    // Null means there is nothing to draw, and the other pointers must not be used then.
    Mesh* mesh = nullptr;
    const SubMesh* subMesh = nullptr;
    VBO* vbo = nullptr;
    unsigned missing = 0;
    // Static batch key: 0 sends the item to the dynamic path, while equal non-zero keys may share
    // a static batch.
    int key = 0;
};

ItemGeometry DescribeItem(const BatchedDraw& item, unsigned passChannels) {
    ItemGeometry geometry;
    MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(item.renderer);
    if (renderer == nullptr) return geometry;
    geometry.key = renderer->GetStaticBatchIndex();
    // This may rebuild the renderer's scaled copy. The batch functions describe an item more than
    // once, and later calls normally find the dirty flag already cleared.
    geometry.mesh = renderer->GetMeshForRendering();
    if (geometry.mesh == nullptr || geometry.mesh->GetSubMeshCount() == 0) {
        geometry.mesh = nullptr;
        return geometry;
    }
    geometry.subMesh = &geometry.mesh->GetSubMeshFast(ClampSubMesh(*geometry.mesh, item.subsetIndex));
    geometry.vbo = geometry.mesh->GetSharedVBO(passChannels, geometry.missing);
    return geometry;
}

int CountChannels(unsigned mask) { return static_cast<int>(std::bitset<32>(mask).count()); }

// The end of the static batch starting at first; draws it when it holds two or more items.
int DrawStaticRun(const BatchedDraw* items, int first, int count, const ItemGeometry& head, unsigned passChannels,
                  const Lumeloom::VertexChannelBinding& channels, bool& drawn) {
    // Adds up indices with an allowance of 1 for the first item and 3 for each further one: items
    // of 100 and 50 indices count as 101 + 53 = 154 against the limit.
    int total = static_cast<int>(head.subMesh->indexCount) + 1;
    int end = first + 1;
    for (; end < count; ++end) {
        const ItemGeometry next = DescribeItem(items[end], passChannels);
        // The whole run goes out as one draw from one vertex buffer, so any difference in buffer,
        // topology, transform type or missing channels ends it. World matrices are not compared:
        // the draw uses the first item's for all.
        if (next.mesh == nullptr || next.vbo == nullptr || next.key != head.key ||
            next.subMesh->isTriStrip != head.subMesh->isTriStrip || next.vbo != head.vbo ||
            items[end].transformType != items[first].transformType || next.missing != head.missing) {
            break;
        }
        const int grown = total + static_cast<int>(next.subMesh->indexCount) + 3;
        if (grown > MeshRenderer::kStaticBatchIndexLimit) break;
        total = grown;
    }
    // When this is false the returned end still stands, and the caller draws the items up to it
    // one at a time.
    drawn = end - first >= 2 && !head.mesh->GetIndexBuffer().empty();
    if (!drawn) return end;
    GfxDevice& device = *CurrentGraphicsDevice();
    device.StartStaticBatch(channels, head.subMesh->isTriStrip != 0);
    int triangles = 0;
    for (int i = first; i < end; ++i) {
        const ItemGeometry item = DescribeItem(items[i], passChannels);
        device.AddToStaticBatch(item.subMesh->firstVertex, static_cast<int>(item.subMesh->vertexCount),
                                static_cast<int>(item.subMesh->firstByte), item.mesh->GetIndexBuffer().data(),
                                static_cast<int>(item.subMesh->indexCount));
        triangles += static_cast<int>(item.subMesh->triangleCount);
    }
    device.DrawStaticBatch(head.vbo, items[first].worldMatrix, items[first].transformType, triangles, head.missing);
    head.mesh->RecordDeviceUse(0);
    return end;
}

bool FitsDynamicBatch(const SubMesh& subMesh, int channelCount) {
    // The cost grows with vertices times channels: 100 vertices with 3 channels count as 300, so
    // richer passes admit smaller meshes.
    return static_cast<int>(subMesh.vertexCount) * channelCount <= MeshRenderer::kDynamicBatchChannelVertices;
}

int DrawDynamicRun(const BatchedDraw* items, int first, int count, const ItemGeometry& head, unsigned passChannels,
                   const Lumeloom::VertexChannelBinding& channels, bool& drawn) {
    drawn = false;
    const int channelCount = CountChannels(passChannels);
    BuildSettings* settings = GetBuildSettingsPtr();
    const bool enabled = settings != nullptr && settings->GetEnableDynamicBatching();
    // A head that cannot be batched is returned as a run of one with drawn still false, which
    // makes the caller draw it normally.
    if (head.missing != 0 || !enabled || !FitsDynamicBatch(*head.subMesh, channelCount) ||
        static_cast<int>(head.subMesh->indexCount) + 1 > MeshRenderer::kDynamicBatchIndexLimit) {
        return first + 1;
    }
    const unsigned available = head.mesh->GetAvailableChannels();
    int total = static_cast<int>(head.subMesh->indexCount) + 1;
    int vertices = static_cast<int>(head.subMesh->vertexCount);
    int end = first + 1;
    for (; end < count; ++end) {
        const ItemGeometry next = DescribeItem(items[end], passChannels);
        // Vertices are copied here, so unlike a static run the items may come from different
        // vertex buffers. They still need the same channel set, because the batch is opened with a
        // single layout, and an item with a static key ends the run.
        if (next.mesh == nullptr || next.mesh->GetAvailableChannels() != available || next.vbo == nullptr ||
            next.key != 0 || !FitsDynamicBatch(*next.subMesh, channelCount) ||
            items[end].transformType != items[first].transformType ||
            next.subMesh->isTriStrip != head.subMesh->isTriStrip || next.missing != head.missing) {
            break;
        }
        const int grown = total + static_cast<int>(next.subMesh->indexCount) + 3;
        if (grown > MeshRenderer::kDynamicBatchIndexLimit) break;
        total = grown;
        vertices += static_cast<int>(next.subMesh->vertexCount);
    }
    if (end - first < 2) return end;
    drawn = true;
    GfxDevice& device = *CurrentGraphicsDevice();
    device.StartDynamicBatch(channels, available, vertices, total, head.subMesh->isTriStrip != 0);
    int triangles = 0;
    for (int i = first; i < end; ++i) {
        const ItemGeometry item = DescribeItem(items[i], passChannels);
        VertexStreamBuffer streams;
        unsigned missing = 0;
        // The streams are filled with the channels common to the run, the same mask the batch was
        // started with.
        item.mesh->FillVertexStreamBuffer(streams, available, missing);
        const uint16_t* indices = item.mesh->GetSubMeshIndexPointer(ClampSubMesh(*item.mesh, items[i].subsetIndex));
        device.AddToDynamicBatch(items[i].worldMatrix, streams, static_cast<int>(item.subMesh->firstVertex),
                                 static_cast<int>(item.subMesh->vertexCount), indices,
                                 static_cast<int>(item.subMesh->indexCount));
        triangles += static_cast<int>(item.subMesh->triangleCount);
    }
    // The vertices are already in world space: any uniform scale is baked in.
    int transformType = items[first].transformType;
    // Items in a run match in transform type but not in scale factor, so no single factor could
    // describe them. A type of 2 becomes 4, and 3 becomes 5.
    if (transformType & kUniformScale) transformType = (transformType & ~kUniformScale) | kNonUniformScale;
    device.SetNormalScale(1.0f);
    device.DrawDynamicBatch(transformType, triangles);
    return end;
}

}  // namespace

void MeshRenderer::RegisterClass() {
    RegisterClassOf<MeshRenderer>(Renderer::GetClassIDStatic(), "MeshRenderer", false);
}

void MeshRenderer::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidModifyBounds, OnDidModifyBoundsMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidModifyMesh, OnDidModifyMeshMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidDeleteMesh, OnDidDeleteMeshMessage, 0);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererMesh), m_MeshNode(*this) {}

MeshRenderer::~MeshRenderer() {
    DestroyScaledMesh();
    // The node is a member, so it has to leave the mesh's user list before its memory goes away.
    m_MeshNode.Unlink();
}

void MeshRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh) {
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh() {
    Mesh* mesh = m_MeshReference.Resolve();
    // Setting the same mesh again keeps the scaled copy and the list membership as they are.
    if (mesh == m_CachedMesh) return;
    m_CachedMesh = mesh;
    m_ScaledMeshDirty = true;
    m_MeshWasModified = true;
    SetTransformDirty();
    // The node is taken out of the old mesh's list before it joins the new one. With a null mesh
    // it stays unlinked.
    m_MeshNode.Unlink();
    if (mesh != nullptr) mesh->AddUser(m_MeshNode);
}

void MeshRenderer::OnTransformChanged(int changeMask) {
    // The copy has only scale baked in, so moving or rotating does not make it stale: a mask of 10
    // contains bit 8 and sets the flag, a mask of 3 does not.
    if (changeMask & kScaleChangedBit) m_ScaledMeshDirty = true;
    SetTransformDirty();
}

void MeshRenderer::OnMeshModified() {
    m_MeshWasModified = true;
    // Both flags are needed: this one gets GetMeshForRendering past its early return, and
    // m_MeshWasModified forces a new copy even if the scale is unchanged.
    m_ScaledMeshDirty = true;
    SetTransformDirty();
}

void MeshRenderer::DestroyScaledMesh() {
    if (m_ScaledMesh == nullptr) return;
    // The mesh is an engine object and goes through DeleteObjectNow, while the struct around it is
    // plain heap memory. Clearing the pointer afterwards lets this be called repeatedly.
    if (m_ScaledMesh->mesh != nullptr) DeleteObjectNow(m_ScaledMesh->mesh);
    delete m_ScaledMesh;
    m_ScaledMesh = nullptr;
}

Mesh* MeshRenderer::GetMeshForRendering() {
    if (m_CachedMesh == nullptr) return nullptr;
    // With subset indices or without a game object the scale is not examined, and the dirty flag
    // stays set for a later call.
    if (!m_ScaledMeshDirty || !GetSubsetIndices().empty() || GetGameObjectPtr() == nullptr) {
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;
    }
    m_ScaledMeshDirty = false;
    Matrix4x4f rotationAndTranslation, scale;
    float uniformScale = 1.0f;
    const int kind = GetDrawingTransform().GetTRAndScaleMatrices(rotationAndTranslation, scale, uniformScale);
    // Without uneven scale no copy is needed. Dropping it also makes the early return above hand
    // out the shared mesh from now on.
    if ((kind & kNonUniformScale) == 0) {
        DestroyScaledMesh();
        m_MeshWasModified = false;
        return m_CachedMesh;
    }
    bool rebuild = m_MeshWasModified;
    if (m_ScaledMesh == nullptr) {
        m_ScaledMesh = new ScaledMesh();
        m_ScaledMesh->mesh = CreateObjectAtRuntime<Mesh>(4);
        m_ScaledMesh->mesh->SetHideFlags(13);
        // A new copy has no geometry yet, so it must be filled whatever the matrix comparison
        // says.
        rebuild = true;
    }
    // The comparison is with the scale last baked in, not the last one seen, so small steps add
    // up: if one element grows by 0.000004 at a time, the third step passes the 0.00001 tolerance
    // and rebuilds.
    if (rebuild || MatricesDiffer(scale, m_ScaledMesh->scaleMatrix)) {
        m_ScaledMesh->scaleMatrix = scale;
        m_MeshWasModified = false;
        m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    }
    return m_ScaledMesh->mesh;
}

void MeshRenderer::Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) {
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    if (const MaterialPropertyBlock* properties = GetCustomProperties()) device.SetPerDrawProperties(*properties);
    MeshDrawing::DrawMesh(device, channels, *mesh, subsetIndex);
}

void MeshRenderer::UpdateLocalAABB() {
    AABB& bounds = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr) {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // Bounds come from the shared mesh and not the scaled copy, so they are in unscaled local
    // space.
    const Mesh& mesh = *m_CachedMesh;
    // A mesh without sub-meshes has no sub-mesh bounds to read.
    if (GetSubsetIndices().empty() || mesh.GetSubMeshCount() == 0) {
        bounds = mesh.GetBounds();
        return;
    }
    if (GetMaterialCount() == 1) {
        bounds = mesh.GetSubMeshFast(ClampSubMesh(mesh, GetSubsetIndex(0))).localAABB;
        return;
    }
    MinMaxAABB box;
    // Material i draws the sub-mesh named by subset index i, so the box is the union of just those
    // sub-meshes and may be smaller than the whole mesh's bounds.
    for (int i = 0; i < GetMaterialCount(); ++i)
        box.EncapsulateAABB(mesh.GetSubMeshFast(ClampSubMesh(mesh, GetSubsetIndex(i))).localAABB);
    bounds = AABB(box);
}

int MeshRenderer::GetStaticBatchIndex() const {
    // Subset indices mark a renderer as part of a static batch. The mesh's instance ID then serves
    // as the key, so renderers that share a combined mesh get the same one.
    if (GetSubsetIndices().empty() || m_CachedMesh == nullptr) return 0;
    return m_CachedMesh->GetInstanceID();
}

void MeshRenderer::RenderInstanceList(const BatchedDraw* items, int count,
                                      const Lumeloom::VertexChannelBinding& channels) {
    const unsigned passChannels = channels.GetSourceMap();
    GfxDevice& device = *CurrentGraphicsDevice();
    int first = 0;
    while (first < count) {
        // Only neighbours are compared with the head, so items that could be batched must be
        // adjacent in the list.
        const ItemGeometry head = DescribeItem(items[first], passChannels);
        // A head with nothing to draw keeps this end and is skipped below. Both batch functions
        // also return at least first + 1, so the loop moves forward each time.
        int end = first + 1;
        bool drawn = false;
        if (head.mesh != nullptr && head.vbo != nullptr) {
            if (head.key != 0) end = DrawStaticRun(items, first, count, head, passChannels, channels, drawn);
            else end = DrawDynamicRun(items, first, count, head, passChannels, channels, drawn);
        }
        // Runs only when no batch was drawn, and covers the whole range, which may hold several
        // items if a static run had no index data in memory.
        for (int i = first; i < end && !drawn; ++i) {
            const ItemGeometry item = i == first ? head : DescribeItem(items[i], passChannels);
            if (item.mesh == nullptr || item.vbo == nullptr) continue;
            device.SetWorldMatrixAndType(items[i].worldMatrix, items[i].transformType);
            MeshDrawing::DrawMeshRaw(device, *item.vbo, *item.mesh, channels, items[i].subsetIndex, item.missing);
        }
        first = end;
    }
}
