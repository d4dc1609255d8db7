/*
 * Deforms meshes by their bones on the CPU and draws the result from a vertex buffer that each
 * renderer owns. Visibility messages keep a shared list of visible renderers, and
 * UpdateAllSkinnedMeshes walks it to prepare and queue one job per renderer. Pass 0 skins cloth
 * renderers into CPU memory and hands the vertices to the cloth; UploadClothSkinning later copies
 * that memory to their buffers. Pass 1 skins the others straight into their buffers. Render draws
 * the buffer and skins on the spot only if no pass has done so. The lists are unsynchronized
 * statics, so they belong to one thread.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Deformation/SkinnedClothLink.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

namespace {

const char* const kBindPoseError = "Number of bind poses doesn't match number of bones in skinned mesh.";
const char* const kNoSkinError = "SkinnedMeshRenderer requires a mesh with skinning information.";
// Scratch arrays of up to this many entries stay on the stack.
constexpr int kStackBones = 31;
constexpr int kStackJobs = 31;
// Bits of the transform type. The first is passed on from the root bone's own kind, the second is
// set here by the number of bones per vertex.
constexpr int kOddNegativeScale = 8;
constexpr int kNonUniformScale = 4;

List& VisibleRenderers() {
    static List list;
    return list;
}

// The renderers whose jobs ran in the last pass 0, for the upload after the cloth step.
std::vector<SkinnedMeshRenderer*>& LastClothBatch() {
    // Holds plain pointers, so a renderer must take itself out when it is destroyed.
    static std::vector<SkinnedMeshRenderer*> batch;
    return batch;
}

int CurrentFrameMarker() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// An array whose size is known only at run time, without a heap allocation for small counts: with
// StackCount 31, 31 entries stay inside the object and 32 are allocated. Entries of plain types
// such as pointers start uninitialized, so write them before reading.
template <class T, int StackCount>
class ScratchArray {
public:
    explicit ScratchArray(int count) : m_Data(count <= StackCount ? m_Stack : new T[size_t(count)]) {}
    ~ScratchArray() {
        if (m_Data != m_Stack) delete[] m_Data;
    }
    // A copy would point into the other object's stack storage or delete its heap block a second
    // time.
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;
    T& operator[](int index) { return m_Data[index]; }

private:
    T m_Stack[StackCount];
    T* m_Data;
};

// A skin the bone list can drive: as many bones as bind poses, and every influence's index
// among them (the kernels read each influence's matrix whatever its weight).
bool BonesFitSkin(Mesh& mesh, int boneCount) {
    // The largest index must be strictly below the count: 8 bones accept indices 0 to 7, and an
    // index of 8 fails because 8 > 8 is false.
    return boneCount == int(mesh.GetBindposes().size()) && boneCount > mesh.GetMaxBoneIndex() &&
           mesh.GetMinBoneIndex() >= 0;
}

// The message callbacks cast without a check. That holds because InitializeClass registers them
// under this class's own ID.
void OnBecameVisibleMessage(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameVisible();
}
void OnBecameInvisibleMessage(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameInvisible();
}
void OnDidModifyMeshMessage(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshModified();
}
void OnDidDeleteMeshMessage(Object* receiver, int, MessageData&) {
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}

}  // namespace

void SkinnedMeshRenderer::RegisterClass() {
    RegisterClassOf<SkinnedMeshRenderer>(Renderer::GetClassIDStatic(), "SkinnedMeshRenderer", false);
}

void SkinnedMeshRenderer::InitializeClass() {
    InstallSkinningJobEntry();
    // Data stored under the field name m_LodMesh is read into m_Mesh.
    SafeBinaryRead::RegisterNameConversion("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterMessageCallback(GetClassIDStatic(), kBecameVisible, OnBecameVisibleMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kBecameInvisible, OnBecameInvisibleMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidModifyMesh, OnDidModifyMeshMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kDidDeleteMesh, OnDidDeleteMeshMessage, 0);
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererSkinnedMesh), m_CPUSkinBuffer(kMemSkinning), m_MeshNode(*this) {
    // The list hands out nodes, and the owner pointer is the way back from a node to its renderer.
    m_VisibleNode.owner = this;
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    // At shutdown the device may be gone before the renderer, and then there is nothing to hand
    // the buffer back to.
    if (m_VBO != nullptr && IsGfxDevice()) CurrentGraphicsDevice()->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_MeshNode.Unlink();
    m_VisibleNode.Unlink();
    // Without this, UploadClothSkinning could follow a pointer to a destroyed renderer.
    std::vector<SkinnedMeshRenderer*>& batch = LastClothBatch();
    batch.erase(std::remove(batch.begin(), batch.end(), this), batch.end());
}

void SkinnedMeshRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    UpdateCachedMesh();
    UpdateVisibleList(IsActiveAndEnabled());
    SetTransformDirty();
}

void SkinnedMeshRenderer::Reset() {
    Renderer::Reset();
    m_UpdateWhenOffscreen = false;
    m_Quality = 0;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SkinnedMeshRenderer::Deactivate(int mode) {
    Renderer::Deactivate(mode);
    UpdateVisibleList(false);
}

bool SkinnedMeshRenderer::IsActiveAndEnabled() const {
    SkinnedMeshRenderer& self = const_cast<SkinnedMeshRenderer&>(*this);
    GameObject* gameObject = self.GetGameObjectPtr();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

void SkinnedMeshRenderer::RefreshSceneRegistration() {
    const bool active = IsActiveAndEnabled();
    if (active && NeedsTransformUpdateEveryFrame()) {
        SetInChangedList(true);
        SetTransformDirty();
    }
    UpdateVisibleList(active);
    Renderer::RefreshSceneRegistration();
}

// A quality of 0 defers to the quality settings, and without settings the answer is 4. A value of
// 3 also becomes 4.
int SkinnedMeshRenderer::GetBonesPerVertex() const {
    int bones = m_Quality;
    if (bones == 0) {
        QualitySettings* settings = GetQualitySettingsPtr();
        bones = settings != nullptr ? settings->GetCurrent().blendWeights : 4;
    }
    // The skin has forms for 1, 2 and 4 bones only; anything else skins with all four.
    return bones == 1 || bones == 2 ? bones : 4;
}

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh) {
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Brings the cached pointer in line with the mesh reference; an unchanged mesh returns early and
// keeps its uploaded buffer. For a new one, m_MeshChanged forces a full upload at the next
// skinning. The node leaves the old mesh's user list before it joins the new one, so it is never
// in both.
void SkinnedMeshRenderer::UpdateCachedMesh() {
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh) return;
    m_CachedMesh = mesh;
    m_MeshChanged = true;
    BoundsChanged();
    SetTransformDirty();
    m_MeshNode.Unlink();
    if (mesh != nullptr) mesh->AddUser(m_MeshNode);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update) {
    m_UpdateWhenOffscreen = update;
    SetInChangedList(IsActiveAndEnabled());
    BoundsChanged();
}

AABB SkinnedMeshRenderer::GetLocalAABB() {
    // With offscreen updates on, the current box is the one in the cull data, and m_AABB is not
    // kept up to date.
    if (m_UpdateWhenOffscreen) return GetCullData().localAABB;
    return m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds) {
    m_AABB = bounds;
    // A box set by the caller must win, and a dirty flag left standing would let
    // UpdateTransformInfo replace it with one computed from the bones.
    m_DirtyAABB = false;
    SetTransformDirty();
}

// Looks for the root in three steps: the assigned root bone, the transform on the renderer's own
// game object, and last an identity transform made on demand. Callers therefore always get a
// usable reference.
Transform& SkinnedMeshRenderer::GetActualRootBone() {
    if (Transform* root = m_RootBone.Resolve()) return *root;
    GameObject* gameObject = GetGameObjectPtr();
    Component* own = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()) : nullptr;
    if (own != nullptr) return *static_cast<Transform*>(own);
    CreateRendererIdentityTransform();
    return *GetRendererIdentityTransform();
}

// A root bone can move without the renderer's own transform changing, so such a renderer cannot
// rely on its own transform's changes. The ID is tested without resolving the reference.
bool SkinnedMeshRenderer::NeedsTransformUpdateEveryFrame() const {
    return m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0;
}

// Links or unlinks the renderer to match its state, and may be called repeatedly. The check before
// PushBack keeps a node from being linked twice.
void SkinnedMeshRenderer::UpdateVisibleList(bool active) {
    if (m_Visible && active && GetEnabled()) {
        if (!m_VisibleNode.IsInList()) VisibleRenderers().PushBack(m_VisibleNode);
    } else {
        m_VisibleNode.Unlink();
    }
}

void SkinnedMeshRenderer::BecameVisible() {
    // Set before UpdateVisibleList, which reads it.
    m_Visible = true;
    if (NeedsTransformUpdateEveryFrame()) SetTransformDirty();
    UpdateVisibleList(IsActiveAndEnabled());
    // Makes Render skin the mesh itself if it is drawn before the next pass reaches it.
    m_NeedsSkinning = true;
    if (m_Cloth != nullptr) m_Cloth->SetRendererVisible(true);
}

void SkinnedMeshRenderer::BecameInvisible() {
    m_Visible = false;
    UpdateVisibleList(IsActiveAndEnabled());
    if (m_Cloth != nullptr) m_Cloth->SetRendererVisible(false);
}

// Merges the bones' boxes, in world space when rootMatrix is null and otherwise in the space that
// matrix leads to. A missing bone counts as identity, but if all are missing the result is false
// and out is left alone. True does not promise a usable box: if no bone has valid bounds, the
// merged box stays empty, so callers also test IsValid.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* rootMatrix, MinMaxAABB& out) {
    Mesh* mesh = m_CachedMesh;
    const int boneCount = int(m_Bones.size());
    if (mesh == nullptr || !BonesFitSkin(*mesh, boneCount)) return false;
    const dynamic_array<MinMaxAABB>& boneBounds = mesh->GetBoneSpaceBounds();
    ScratchArray<Matrix4x4f, kStackBones> matrices(boneCount);
    bool anyBone = false;
    for (int b = 0; b < boneCount; ++b) {
        Transform* bone = m_Bones[size_t(b)].Resolve();
        anyBone = anyBone || bone != nullptr;
        matrices[b] = bone != nullptr ? bone->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        if (rootMatrix != nullptr) matrices[b] = *rootMatrix * matrices[b];
    }
    if (!anyBone) return false;
    MinMaxAABB merged;
    for (int b = 0; b < boneCount && b < int(boneBounds.size()); ++b) {
        if (!boneBounds[size_t(b)].IsValid()) continue;
        AABB box;
        TransformAABB(AABB(boneBounds[size_t(b)]), matrices[b], box);
        merged.EncapsulateAABB(box);
    }
    out = merged;
    return true;
}

void SkinnedMeshRenderer::UpdateTransformInfo() {
    Transform& root = GetActualRootBone();
    Vector3f position;
    Quaternionf rotation;
    const int type = root.GetPositionRotationAndKind(position, rotation);
    TransformInfo& info = m_TransformInfo;
    // Holds position and rotation only. The scale is already in the skinned vertices, because
    // PrepareSkinningJob removes just the root's position and rotation from the bone matrices.
    info.worldMatrix.SetTR(position, rotation);
    // With type 10 and four bones this gives 8 | 4 = 12; with one bone it gives 8.
    info.transformType = (type & kOddNegativeScale) | (GetBonesPerVertex() != 1 ? kNonUniformScale : 0);
    info.invScale = 1.0f;
    Matrix4x4f fromWorld;
    fromWorld.SetTRInverse(position, rotation);

    MinMaxAABB box;
    // The box is found in world space and then brought back into the root's unscaled space. m_AABB
    // is not touched on this path.
    if (m_UpdateWhenOffscreen && CalculateBoneBounds(nullptr, box) && box.IsValid()) {
        info.worldAABB = AABB(box);
        TransformAABB(info.worldAABB, fromWorld, info.localAABB);
        return;
    }
    if (m_DirtyAABB) {
        // Here the full inverse is used, scale included, because m_AABB is kept in the root's own
        // local space. If no box can be computed, a zero box is used and the flag stays set, so
        // the next update tries again.
        const Matrix4x4f rootWorldToLocal = root.GetWorldToLocalMatrix();
        if (CalculateBoneBounds(&rootWorldToLocal, box) && box.IsValid()) {
            m_AABB = AABB(box);
            m_DirtyAABB = false;
        } else {
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
    }
    if (type & (2 | 4)) {
        const Matrix4x4f localToWorld = root.GetLocalToWorldMatrix();
        TransformAABB(m_AABB, localToWorld, info.worldAABB);
        // Position and rotation cancel out and just the scale remains. A root at (5, 0, 0) with
        // scale 2 turns a box centred on the origin with half size 1 into one of half size 2,
        // still at the origin, which matches worldMatrix.
        const Matrix4x4f scaleOnly = fromWorld * localToWorld;
        TransformAABB(m_AABB, scaleOnly, info.localAABB);
    } else {
        info.localAABB = m_AABB;
        TransformAABB(m_AABB, info.worldMatrix, info.worldAABB);
    }
}

// Fills a job from the current bone poses and makes sure the vertex buffer exists and has the
// mesh's layout. On false nothing may be queued, and the bone matrices, if allocated, are already
// released. On true the caller must queue the job. Needs a current graphics device.
bool SkinnedMeshRenderer::PrepareSkinningJob(SkinningJobInfo& job, unsigned channelMask, int flags) {
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetBoneWeights().empty()) return false;
    const int boneCount = int(m_Bones.size());
    if (!BonesFitSkin(*mesh, boneCount)) {
        ErrorStringObject(kBindPoseError, this);
        return false;
    }
    Matrix4x4f rootMatrix;
    Transform& root = GetActualRootBone();
    if (flags & kSkinInClothSpace) {
        // Cloth space drops the root's position but keeps its rotation, so the vertices stay
        // aligned with the world axes. The other branch removes both, to match the matrix set in
        // UpdateTransformInfo.
        rootMatrix.SetTranslate(-root.GetPosition());
    } else {
        Vector3f position;
        Quaternionf rotation;
        root.GetPositionAndRotation(position, rotation);
        rootMatrix.SetTRInverse(position, rotation);
    }

    Matrix4x4f* matrices = job.AllocateBoneMatrices(boneCount);
    const dynamic_array<Matrix4x4f>& bindPoses = mesh->GetBindposes();
    bool anyBone = false;
    for (int b = 0; b < boneCount; ++b) {
        Transform* bone = m_Bones[size_t(b)].Resolve();
        anyBone = anyBone || bone != nullptr;
        const Matrix4x4f boneMatrix = bone != nullptr ? bone->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        // Read from right to left: the bind pose takes a vertex from mesh space to bone space, the
        // bone takes it to the world, and rootMatrix takes it to the space chosen above.
        matrices[b] = rootMatrix * boneMatrix * bindPoses[size_t(b)];
    }
    if (!anyBone) {
        // The job will not be queued, so its matrices have to be released here.
        job.ReleaseScratch();
        return false;
    }
    job.bonesPerVertex = GetBonesPerVertex();
    job.boneCount = boneCount;
    // The layout of the influences depends on the bone count, so this must be asked with the same
    // number that the job carries.
    job.influences = mesh->GetSkinForBoneCount(job.bonesPerVertex);
    job.vertexCount = int(mesh->GetVertexCount());

    GfxDevice& device = *CurrentGraphicsDevice();
    bool newBuffer = false;
    // A buffer not marked for skinning is replaced, not converted.
    if (m_VBO != nullptr && !m_VBO->IsMarkedForSkinning()) {
        device.DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    if (m_VBO == nullptr) {
        m_VBO = device.CreateVBO();
        // A device without vertex buffers skins nothing.
        if (m_VBO == nullptr) {
            job.ReleaseScratch();
            return false;
        }
        m_VBO->SetDynamicMode(1);
        m_VBO->MarkForSkinning();
        newBuffer = true;
    }

    // The buffer takes every channel of the mesh, so that it has the mesh's own layout.
    VertexStreamBuffer streams;
    unsigned missing = 0;
    mesh->FillVertexStreamBuffer(streams, channelMask, missing);
    m_AvailableChannels = mesh->GetAvailableChannels();
    // The whole mesh is uploaded only for a new buffer, a changed mesh or lost contents. Pass 0
    // comes through here as well, which is why UploadClothSkinning later finds a buffer to copy
    // into.
    if (newBuffer || m_MeshChanged || m_VBO->IsVertexBufferMissing()) {
        mesh->UploadToVBO(m_AvailableChannels, missing, *m_VBO);
        m_MeshChanged = false;
    }
    // Channels that were asked for but that the mesh lacks; Render passes them on to the draw.
    // Asking for bits 1011 when 0011 are there leaves 1000.
    m_MissingChannels = channelMask & ~m_AvailableChannels;

    const VertexData& vertexData = mesh->GetVertexData();
    const int stride = int(vertexData.GetChannel(kVertexChannelVertex).stride);
    const bool hasNormals = (m_AvailableChannels & kVertexMaskNormal) != 0;
    const bool hasTangents = (m_AvailableChannels & kVertexMaskTangent) != 0;
    job.source = vertexData.GetDataPtr();
    job.vertexData = &vertexData;
    job.sourceStride = job.destinationStride = stride;
    job.hasNormals = hasNormals;
    job.hasTangents = hasTangents;
    job.normalOffset = 12;
    job.copyOffset = hasNormals ? 24 : 12;
    job.tangentOffset = hasTangents ? int(vertexData.GetChannel(kVertexChannelTangent).offset) : stride;
    // The bytes between the normal and the tangent are copied unchanged; without tangents the
    // range runs to the end of the vertex. A stride of 40 with normals and no tangents gives 40 -
    // 24 = 16, and tangents at offset 24 give 0.
    job.copySize = std::max(job.tangentOffset - job.copyOffset, 0);
    if (flags & kSkinIntoCPUBuffer) {
        // Sized for the complete vertex data, so that the result has the same layout as the vertex
        // buffer and can be copied there in one block.
        m_CPUSkinBuffer.resize_uninitialized(vertexData.GetDataSize());
        job.destination = m_CPUSkinBuffer.data();
    }
    return true;
}

void SkinnedMeshRenderer::QueueSkinningJob(SkinningJobInfo& job, int frameMarker, int flags) {
    if (m_CachedMesh != nullptr) m_CachedMesh->RecordDeviceUse(frameMarker);
    // The device gets no buffer for CPU skinning, since the job's destination already points to
    // m_CPUSkinBuffer.
    CurrentGraphicsDevice()->QueueSkinningJob(job, (flags & kSkinIntoCPUBuffer) ? nullptr : m_VBO);
}

// Skins this one renderer at once, for a draw that no pass has prepared. FinishSkinningJobs is
// called even if preparation failed, because StartSkinningJobs has already opened the batch.
bool SkinnedMeshRenderer::SkinNow(unsigned channelMask) {
    GfxDevice& device = *CurrentGraphicsDevice();
    device.StartSkinningJobs(1);
    SkinningJobInfo job;
    const bool prepared = PrepareSkinningJob(job, channelMask, kSkinForRendering);
    if (prepared) QueueSkinningJob(job, CurrentFrameMarker(), kSkinForRendering);
    device.FinishSkinningJobs();
    return prepared;
}

// Outside play a cloth does not simulate, so its renderer skins for rendering like any other.
int SkinnedMeshRenderer::BelongsToPass() const { return m_Cloth != nullptr && IsPlayerRunning() ? 0 : 1; }

// Runs in two steps: first it prepares the renderers that belong to the pass, then it queues them
// together, so that StartSkinningJobs is given the exact count. A renderer that cannot be prepared
// is left out and does not stop the others. Pass 0 must run before UploadClothSkinning, which
// works from the batch recorded here.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass) {
    const int clothSpace = IsPlayerRunning() ? kSkinInClothSpace : 0;
    const int flags = pass == 1 ? kSkinForRendering : (kSkinIntoCPUBuffer | clothSpace);
    List& visible = VisibleRenderers();
    const int candidates = int(visible.Size());
    // Cleared before the early returns, so that an empty pass leaves no old batch to be uploaded
    // again.
    if (pass == 0) LastClothBatch().clear();
    if (candidates == 0) return;
    ScratchArray<SkinningJobInfo, kStackJobs> jobs(candidates);
    ScratchArray<SkinnedMeshRenderer*, kStackJobs> prepared(candidates);
    int count = 0;
    for (ListNode* node = visible.First(); node != visible.End(); node = node->GetNext()) {
        SkinnedMeshRenderer& renderer = *static_cast<VisibleNode*>(node)->owner;
        if (renderer.BelongsToPass() != pass) continue;
        // A failed preparation does not advance count, so the next renderer gets the same slot and
        // must not inherit leftover values.
        jobs[count] = SkinningJobInfo();
        // The channels of the last skinning: a pass does not add channels to the mesh.
        if (!renderer.PrepareSkinningJob(jobs[count], renderer.m_AvailableChannels, flags)) continue;
        prepared[count++] = &renderer;
    }
    if (count == 0) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    device.StartSkinningJobs(count);
    const int frameMarker = CurrentFrameMarker();
    for (int i = 0; i < count; ++i) prepared[i]->QueueSkinningJob(jobs[i], frameMarker, flags);
    // Has to come before the code below, which hands the skinned vertices to the cloth, and before
    // the job array goes out of scope.
    device.FinishSkinningJobs();
    if (pass != 0) return;
    for (int i = 0; i < count; ++i) {
        SkinnedMeshRenderer& renderer = *prepared[i];
        LastClothBatch().push_back(&renderer);
        if (renderer.m_Cloth == nullptr || renderer.m_CachedMesh == nullptr) continue;
        const uint8_t* base = renderer.m_CPUSkinBuffer.data();
        const int stride = jobs[i].sourceStride;
        // The pointers lead into m_CPUSkinBuffer and hold until it is resized by a later pass or
        // the renderer is destroyed.
        renderer.m_Cloth->SetSkinnedVertices(base, jobs[i].hasNormals ? base + jobs[i].normalOffset : nullptr,
                                             jobs[i].hasTangents ? base + jobs[i].tangentOffset : nullptr, stride);
    }
}

// Copies the CPU buffers as they stand at the time of the call, so changes made to them since pass
// 0 reach the draw. The batch is kept, and a second call would copy the same buffers again.
void SkinnedMeshRenderer::UploadClothSkinning() {
    for (SkinnedMeshRenderer* renderer : LastClothBatch()) {
        if (renderer->m_CPUSkinBuffer.empty() || renderer->m_VBO == nullptr) continue;
        VertexStreamBuffer mapped;
        // A buffer that will not map keeps its last contents.
        if (!renderer->m_VBO->MapVertexStream(mapped)) continue;
        uint8_t* destination = mapped.channels[kShaderChannelVertex];
        if (destination != nullptr) {
            // The smaller size wins, so the copy neither reads past the CPU buffer nor writes past
            // the mapped vertices. With a stride of 40 and 2,000 vertices the mapped side is
            // 80,000 bytes.
            const size_t bytes = std::min(renderer->m_CPUSkinBuffer.size(), size_t(mapped.stride) * size_t(mapped.vertexCount));
            std::memcpy(destination, renderer->m_CPUSkinBuffer.data(), bytes);
        }
        // Reached even when there was no destination, because the mapping itself succeeded and has
        // to be closed.
        renderer->m_VBO->UnmapVertexStream();
    }
}

void SkinnedMeshRenderer::Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) {
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr) return;
    if (mesh->GetBoneWeights().empty()) {
        ErrorStringObject(kNoSkinError, this);
        return;
    }
    // Usually false, since a pass has already cleared m_NeedsSkinning. That holds for pass 0 too,
    // so a cloth's uploaded vertices are not overwritten by skinning here.
    if (m_NeedsSkinning || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferMissing()) {
        // A cloth renderer asks for normals even if the shader does not read them.
        const unsigned mask = channels.GetSourceMap() | (m_Cloth != nullptr ? unsigned(kVertexMaskNormal) : 0u);
        if (!SkinNow(mask)) return;
    }
    GfxDevice& device = *CurrentGraphicsDevice();
    if (const MaterialPropertyBlock* properties = GetCustomProperties()) device.SetPerDrawProperties(*properties);
    MeshDrawing::DrawMeshRaw(device, *m_VBO, *mesh, channels, subsetIndex, m_MissingChannels);
}
