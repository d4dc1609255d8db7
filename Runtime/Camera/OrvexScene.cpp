/*
 * Keeps three arrays of node data in step and runs each camera's culling pass over them. Cull
 * gathers candidates from the kit's query or the cull planes, filters them and hands the survivors
 * to the callback, whose answer sets the visibility bit that the notices are worked out from. A
 * handle is a plain array index, so while the nodes are locked additions are refused and removals
 * are put off. Once occlusion is set up, the first nodes match the data's objects one to one.
 * Loading only marks that setup as pending; BeginCameraRender carries it out.
 */
#include "Runtime/Camera/OrvexScene.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Orvex::Scene)

namespace {

// Index lists below this size come from the stack.
constexpr size_t kStackListBytes = 2000;

// A per-pass scratch list of ints, 16-byte aligned: on the stack when small, else from the
// temporary allocator.
class ScratchIndices {
public:
    // Rounds the size up to a multiple of 16. With four-byte ints, 496 indices take 1984 bytes and
    // stay on the stack; 497 round up to 2000, which is not below the limit, and go to the
    // allocator.
    explicit ScratchIndices(size_t count) {
        const size_t bytes = (count * sizeof(int) + 15) & ~static_cast<size_t>(15);
        if (bytes < kStackListBytes) {
            m_Data = reinterpret_cast<int*>(m_Stack);
        } else {
            m_Heap = AllocateMemory(bytes, 16, kMemRendererTemp, 0, __FILE__, __LINE__);
            m_Data = static_cast<int*>(m_Heap);
        }
    }
    ~ScratchIndices() { FreeMemory(m_Heap, kMemRendererTemp); }
    // A copy would point into the other object's stack array or free its heap block a second time.
    ScratchIndices(const ScratchIndices&) = delete;
    ScratchIndices& operator=(const ScratchIndices&) = delete;
    int* data() { return m_Data; }

private:
    alignas(16) unsigned char m_Stack[kStackListBytes];
    void* m_Heap = nullptr;
    int* m_Data = nullptr;
};

bool BoxIntersectsPlanes(const AABB& box, const SceneCullingParameters& parameters) {
    return box.IntersectsPlanes(parameters.planes, parameters.planeCount);
}

bool NodePassesFilters(const SceneNode& node, const AABB& box, const SceneCullingParameters& parameters) {
    if ((parameters.cullingMask & (1u << (static_cast<uint32_t>(node.layer) & 31u))) == 0) return false;
    if (node.renderer == nullptr || node.pendingRemoval != 0) return false;
    // A zero mask skips the level-of-detail test. Otherwise the two masks must share a bit: a node
    // with mask 2 is dropped while its group's mask is 1. Without masks, or with a group index out
    // of range, the node is dropped too.
    if (node.lodMask != 0) {
        if (parameters.lodMasks == nullptr || node.lodGroupIndex < 0 ||
            static_cast<size_t>(node.lodGroupIndex) >= GetLODManager().GetGroupCount()) {
            return false;
        }
        if ((node.lodMask & parameters.lodMasks[node.lodGroupIndex]) == 0) return false;
    }
    return !IsLayerDistanceCulled(node.layer, box, parameters);
}

bool IsAnimationVisible(Animation& animation, const AABB& worldBounds, void* data) {
    const SceneCullingParameters& parameters = *static_cast<const SceneCullingParameters*>(data);
    GameObject* gameObject = animation.GetGameObjectPtr();
    const int layer = gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
    if ((parameters.cullingMask & (1u << (layer & 31))) == 0) return false;
    return IsBoundsVisible(parameters, worldBounds) && !IsLayerDistanceCulled(layer, worldBounds, parameters);
}

void SceneBeginCameraRenderStep() {
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) scene->BeginCameraRender();
}

// The renderers register with the scene in the level-manager slot: while a level change
// destroys the old level's renderers, the old scene is still there.
RendererScene* SceneInSlot() { return Orvex::GetScenePtr(); }

void SceneApplyPendingRemovalsStep() {
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) scene->ApplyPendingRemovals();
}

}  // namespace

bool IsBoundsVisible(const SceneCullingParameters& parameters, const AABB& box) {
    if (parameters.occlusionBuffer != nullptr) {
        return GetOcclusionKit().IsBoxVisible(*parameters.occlusionBuffer, box.GetMin(), box.GetMax());
    }
    return BoxIntersectsPlanes(box, parameters);
}

bool IsLayerDistanceCulled(int layer, const AABB& box, const SceneCullingParameters& parameters) {
    const float distance = parameters.layerFarCullDistances[layer & 31];
    if (parameters.layerCullMode == SceneCullingParameters::kLayerCullPlanar) {
        // Planar mode copies the camera's far plane and replaces its distance term with the
        // layer's entry, so the layer gets its own far plane with the same normal.
        Plane farPlane = parameters.planes[SceneCullingParameters::kFarPlane];
        farPlane.distance = distance;
        return !box.IntersectsPlanes(&farPlane, 1);
    }
    if (parameters.layerCullMode == SceneCullingParameters::kLayerCullSpherical) {
        // Zero means no limit in this mode.
        if (distance == 0.0f) return false;
        // Comparing squares avoids a root: with a limit of 50, a centre 60 away gives 3600 against
        // 2500 and is culled. Only the centre counts, so a large box can be culled while part of
        // it is within the limit.
        return SqrMagnitude(box.GetCenter() - parameters.position) > distance * distance;
    }
    return false;
}

namespace Orvex {

Scene* GetScenePtr() { return GetGlobalManagerTyped<Scene>(kScene); }

void Scene::RegisterClass() { RegisterClassOf<Scene>(LevelGameManager::GetClassIDStatic(), "Scene", false); }

void Scene::InitializeClass() {
    CameraRenderSteps& steps = GetCameraRenderSteps();
    steps.sceneBeginCameraRender = SceneBeginCameraRenderStep;
    steps.sceneApplyPendingRemovals = SceneApplyPendingRemovalsStep;
    steps.cull = CullCameraThroughScene;
    SetRendererSceneSource(SceneInSlot);
}

void Scene::CleanupClass() {
    CameraRenderSteps& steps = GetCameraRenderSteps();
    steps.sceneBeginCameraRender = nullptr;
    steps.sceneApplyPendingRemovals = nullptr;
    steps.cull = nullptr;
    SetRendererSceneSource(nullptr);
}

Scene::Scene(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_PendingRemovals(kMemRenderer),
      m_Nodes(kMemRenderer),
      m_Bounds(kMemRenderer),
      m_Visibility(kMemRenderer),
      m_DirtyBounds(kMemRenderer) {}

Scene::~Scene() {
    m_FrameIntermediateRenderers.Delete(0);
    CleanupOcclusion();
    m_LockCount = 0;
    ApplyPendingRemovals();
    bool hadRenderers = false;
    while (!m_Nodes.empty()) {
        BaseRenderer* renderer = m_Nodes[0].renderer;
        RemoveNodeNow(0, true);
        if (renderer != nullptr) {
            // The renderer outlives the scene here, so it must not keep an index into arrays that
            // are going away.
            renderer->SetSceneHandle(-1);
            hadRenderers = true;
        }
    }
    if (hadRenderers) ErrorString(kDestroyedWithRenderersMessage);
    if (GetRendererScene() == this) SetRendererScene(nullptr);
}

void Scene::WakeAfterLoad(int mode) {
    LevelGameManager::WakeAfterLoad(mode);
    m_OcclusionSetupPending = true;
}

// Refused with -1 while locked, since a push could move the arrays under a loop that holds a
// reference into them.
int Scene::AddRenderer(BaseRenderer* renderer) {
    if (m_LockCount > 0) return -1;
    const AABB& box = renderer->GetCachedTransform();
    return AddRendererNode(renderer, renderer->GetLayer(), box);
}

// The three arrays must grow together, because one handle indexes them all. A null renderer makes
// a placeholder, as InitializeOcclusion needs.
SceneHandle Scene::AddRendererNode(BaseRenderer* renderer, int layer, const AABB& box) {
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(box);
    m_Visibility.push_back(0);
    return static_cast<SceneHandle>(m_Nodes.size()) - 1;
}

BaseRenderer* Scene::RemoveRenderer(int handle) {
    if (!IsValidHandle(handle)) {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    if (m_LockCount > 0) {
        // The flag keeps a second call from queuing the handle twice, and it takes the node out of
        // culling and notices at once.
        if (m_Nodes[handle].pendingRemoval == 0) m_PendingRemovals.push_back(handle);
        m_Nodes[handle].pendingRemoval = 1;
        return renderer;
    }
    if (!m_PendingRemovals.empty()) {
        // Earlier deferred removals move nodes; find this renderer where it is now.
        ApplyPendingRemovals();
        if (!IsValidHandle(handle) || m_Nodes[handle].renderer != renderer) {
            handle = -1;
            for (int i = 0; i < GetNodeCount() && renderer != nullptr; ++i) {
                if (m_Nodes[i].renderer == renderer) handle = i;
            }
            // Not found means that the renderer's own removal was among the deferred ones, so the
            // work is done.
            if (handle == -1) return renderer;
        }
    }
    RemoveNodeNow(handle, false);
    return renderer;
}

// Fills the freed slot with the last node, which changes that node's handle: with four nodes,
// removing 1 moves node 3 to slot 1 and tells its renderer. Passing true for ignoreOcclusionData
// does this even in the static part, for when that part is being taken apart.
void Scene::RemoveNodeNow(int handle, bool ignoreOcclusionData) {
    if (!ignoreOcclusionData && m_OcclusionData != nullptr && handle < GetOcclusionObjectCount()) {
        // Static nodes keep their place in the data's object order.
        SceneNode& node = m_Nodes[handle];
        node.renderer = nullptr;
        node.boundsUpdateQueued = 0;
        node.pendingRemoval = 0;
        m_Visibility[handle] = 0;
        return;
    }
    const int last = GetNodeCount() - 1;
    if (handle != last) {
        // The last node moves even when it is a placeholder: the slot must not keep the
        // removed renderer.
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last] != 0 ? 1 : 0;
        // The queued entry still names the old slot, which is about to vanish, so the bounds
        // update is queued again under the new handle.
        if (m_Nodes[handle].boundsUpdateQueued != 0) m_DirtyBounds.push_back(handle);
        if (m_Nodes[handle].renderer != nullptr) m_Nodes[handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void Scene::QueueBoundsUpdate(int handle) {
    SceneNode& node = m_Nodes[handle];
    if (node.boundsUpdateQueued != 0) return;
    m_DirtyBounds.push_back(handle);
    node.boundsUpdateQueued = 1;
}

void Scene::ApplyPendingRemovals() {
    if (m_PendingRemovals.empty()) return;
    // The order matters: with five nodes and handles 1 and 4 pending, taking 1 first would move
    // node 4 into slot 1, and handle 4 would then be past the end.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // From the highest down, so that no removal moves a node that is still to go.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;) {
        const int handle = m_PendingRemovals[i];
        if (i + 1 < m_PendingRemovals.size() && m_PendingRemovals[i + 1] == handle) continue;
        if (!IsValidHandle(handle) || m_Nodes[handle].pendingRemoval == 0) continue;
        m_Nodes[handle].pendingRemoval = 0;
        RemoveNodeNow(handle, false);
    }
    m_PendingRemovals.clear();
}

void Scene::RecalculateDirtyBounds() {
    for (SceneHandle handle : m_DirtyBounds) {
        // Nodes may have been removed since the entry was queued, so the handle can be past the
        // end, or its slot can hold another node whose flag is clear.
        if (!IsValidHandle(handle)) continue;
        SceneNode& node = m_Nodes[handle];
        if (node.boundsUpdateQueued == 0) continue;
        node.boundsUpdateQueued = 0;
        // A node pending removal may name a renderer that is already gone.
        if (node.renderer == nullptr || node.pendingRemoval != 0) continue;
        m_Bounds[handle] = node.renderer->GetCachedTransform();
    }
    m_DirtyBounds.clear();
}

// The level-of-detail masks must be set before any node is filtered, and the buffer that
// CullOcclusion makes must outlive the animation and intermediate passes, which test boxes against
// it. Both pointers are cleared at the end because they serve this pass alone.
void Scene::Cull(SceneCullingParameters& parameters, SceneCullCallback callback, void* userData,
                 IntermediateRenderers* cameraRenderers) {
    parameters.lodMasks = GetLODManager().ComputeLODMasks(parameters);
    void* bufferMemory = nullptr;
    CullOcclusion(parameters, callback, userData);
    if (parameters.occlusionBuffer != nullptr) bufferMemory = parameters.occlusionBuffer;
    CullAnimations(parameters);
    CullIntermediateRenderers(m_FrameIntermediateRenderers, parameters, callback, userData);
    if (cameraRenderers != nullptr) CullIntermediateRenderers(*cameraRenderers, parameters, callback, userData);
    FreeMemory(bufferMemory, kMemRendererTemp);
    parameters.lodMasks = nullptr;
    parameters.occlusionBuffer = nullptr;
    NotifyBecameVisible();
}

void Scene::CullOcclusion(SceneCullingParameters& parameters, SceneCullCallback callback, void* userData) {
    const int nodeCount = GetNodeCount();
    const int objectCount = GetOcclusionObjectCount();
    const size_t listSize = static_cast<size_t>(std::max(nodeCount, objectCount));
    ScratchIndices candidates(listSize);
    int* list = candidates.data();
    int count = 0;
    RecalculateDirtyBounds();

    if (m_OcclusionQuery == nullptr || !parameters.useOcclusionCulling) {
        for (int i = 0; i < nodeCount; ++i) {
            if (BoxIntersectsPlanes(m_Bounds[i], parameters)) list[count++] = i;
        }
    } else {
        OcclusionKit& kit = Kit();
        ScratchIndices visible(listSize);
        OcclusionIndexList indexList;
        indexList.indices = visible.data();
        indexList.capacity = objectCount;
        OcclusionCamera camera;
        if (parameters.planeCount > SceneCullingParameters::kFrustumPlaneCount) {
            camera.extraPlanes = parameters.planes + SceneCullingParameters::kFrustumPlaneCount;
            camera.extraPlaneCount = parameters.planeCount - SceneCullingParameters::kFrustumPlaneCount;
        }
        camera.worldToClip = parameters.worldToClip;
        camera.position = parameters.position;
        void* bufferMemory = AllocateMemory(kOcclusionBufferStorageSize, 16, kMemRendererTemp, 0, __FILE__, __LINE__);
        OcclusionBuffer* buffer = kit.CreateBuffer(bufferMemory);
        if (buffer == nullptr) {
            FreeMemory(bufferMemory, kMemRendererTemp);
        } else {
            kit.AttachBuffer(*m_OcclusionQuery, buffer);
            parameters.occlusionBuffer = buffer;
        }
        const bool final = kit.QueryVisibility(*m_OcclusionQuery, m_QueryMode, indexList, camera);
        // The query outlives this pass but the buffer does not: Cull frees its memory, so the
        // query must not keep a pointer to it.
        if (buffer != nullptr) kit.AttachBuffer(*m_OcclusionQuery, nullptr);
        const int listed = std::min(indexList.count, objectCount);
        for (int i = 0; i < listed; ++i) {
            const int index = indexList.indices[i];
            // An index past the nodes would name memory the node arrays do not have.
            if (index < 0 || index >= nodeCount) continue;
            // A final list is already culled to the planes, so the box test is spared; any other
            // list still needs it.
            if (final || BoxIntersectsPlanes(m_Bounds[index], parameters)) list[count++] = index;
        }
        // Nodes after the static part are unknown to the occlusion data, so each box is tested on
        // its own, against the buffer if there is one.
        for (int i = objectCount; i < nodeCount; ++i) {
            if (IsBoundsVisible(parameters, m_Bounds[i])) list[count++] = i;
        }
    }

    for (int i = 0; i < count; ++i) {
        const int index = list[i];
        const SceneNode& node = m_Nodes[index];
        if (!NodePassesFilters(node, m_Bounds[index], parameters)) continue;
        if (callback(userData, node, m_Bounds[index])) m_Visibility[index] |= kVisibleNow;
    }
}

void Scene::CullAnimations(SceneCullingParameters& parameters) {
    Animation::CullBounds(IsAnimationVisible, &parameters);
}

void Scene::CullIntermediateRenderers(const IntermediateRenderers& renderers, SceneCullingParameters& parameters,
                                      SceneCullCallback callback, void* userData) {
    for (size_t i = 0; i < renderers.size(); ++i) {
        IntermediateRenderer& renderer = *renderers[i];
        const AABB& box = renderer.GetCullData().worldAABB;
        if (!IsBoundsVisible(parameters, box) || !NodePassesFilters(renderer.GetNode(), box, parameters)) continue;
        // The callback's answer is dropped: these renderers have no visibility byte and so get no
        // notices.
        callback(userData, renderer.GetNode(), box);
    }
}

void Scene::NotifyBecameVisible() {
    // If a notice adds or removes renderers, the lock turns that into a refused or deferred call,
    // so the index and the node reference stay good.
    SetNodesLocked(true);
    for (int i = 0; i < GetNodeCount(); ++i) {
        // Only a byte of exactly 1 qualifies: 3 was also seen in the previous frame, and 5 was
        // already told in an earlier camera's pass.
        if (m_Visibility[i] != kVisibleNow) continue;
        const SceneNode& node = m_Nodes[i];
        if (node.renderer == nullptr || node.pendingRemoval != 0) continue;
        node.renderer->OnBecameVisible();
        m_Visibility[i] |= kBecameVisibleSent;
    }
    SetNodesLocked(false);
}

// Must follow the culling passes it sums up. A newly seen node goes from 1 to 5 with its notice,
// then to 2 here. Seen again, it becomes 3 and returns to 2; unseen, it is still 2 at the next
// call, gets its notice and drops to 0.
void Scene::NotifyBecameInvisible() {
    SetNodesLocked(true);
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (m_Visibility[i] != kVisiblePreviousFrame) continue;
        const SceneNode& node = m_Nodes[i];
        if (node.renderer == nullptr || node.pendingRemoval != 0) continue;
        node.renderer->OnBecameInvisible();
    }
    for (uint8_t& visibility : m_Visibility) visibility = (visibility & kVisibleNow) != 0 ? kVisiblePreviousFrame : 0;
    SetNodesLocked(false);
}

void Scene::ClearVisibility() {
    if (!m_Visibility.empty()) std::memset(m_Visibility.data(), 0, m_Visibility.size());
}

void Scene::BeginCameraRender() {
    if (m_OcclusionSetupPending) {
        m_OcclusionSetupPending = false;
        InitializeOcclusion();
    }
    Animation::EndCullingFrame();
}

int Scene::GetOcclusionObjectCount() const {
    return m_OcclusionData != nullptr ? Kit().GetObjectCount(*m_OcclusionData) : 0;
}

OcclusionKit& Scene::Kit() const { return m_Kit != nullptr ? *m_Kit : GetOcclusionKit(); }

// Keeps the renderers' handles right but not the entries in m_DirtyBounds or m_PendingRemovals, so
// both lists must be empty before a swap.
void Scene::SwapNodes(int a, int b) {
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer != nullptr) m_Nodes[a].renderer->SetSceneHandle(a);
    if (m_Nodes[b].renderer != nullptr) m_Nodes[b].renderer->SetSceneHandle(b);
}

void Scene::ResetPVSNodes() {
    OcclusionKit& kit = Kit();
    if (m_OcclusionQuery != nullptr) kit.DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    delete[] m_QueryStorage;
    m_QueryStorage = nullptr;
    delete[] m_GateState;
    m_GateState = nullptr;
    for (SceneNode& node : m_Nodes) node.pvsIndex = -1;
    // Counting down means that a node moved into slot i has already been checked.
    for (int i = GetNodeCount(); i-- > 0;) {
        if (m_Nodes[i].renderer == nullptr) RemoveNodeNow(i, true);
    }
}

void Scene::InitializeOcclusion() {
    // Both lists hold handles, which the swaps below would make stale. Removals come first because
    // they can queue further bounds updates.
    ApplyPendingRemovals();
    RecalculateDirtyBounds();
    ResetPVSNodes();
    if (m_OcclusionData == nullptr) return;
    OcclusionKit& kit = Kit();
    const int objectCount = kit.GetObjectCount(*m_OcclusionData);
    for (int i = 0; i < objectCount; ++i) {
        const uint32_t userID = kit.GetObjectUserID(*m_OcclusionData, i);
        Object* object = userID < m_PVSObjectsArray.size()
                             ? Object::LookupObjectById(m_PVSObjectsArray[userID].GetInstanceID())
                             : nullptr;
        Renderer* renderer = object != nullptr && object->IsDerivedFrom(Renderer::GetClassIDStatic())
                                 ? static_cast<Renderer*>(object)
                                 : nullptr;
        const int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // Every object gets exactly one node, so that the static part is the data's objects.
        if (IsValidHandle(handle) && m_Nodes[handle].renderer == renderer && m_Nodes[handle].pvsIndex == -1) {
            m_Nodes[handle].pvsIndex = i;
            continue;
        }
        // A renderer that is missing, not registered or already claimed by an earlier object
        // leaves a placeholder, which keeps the data's other objects at their own index.
        const SceneHandle placeholder = AddRendererNode(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        m_Nodes[placeholder].pvsIndex = i;
    }
    // Each swap puts one static node at its final index, so the inner loop ends. For indices 2, 0,
    // 1, swapping slots 0 and 2 gives 1, 0, 2, and swapping slots 0 and 1 gives 0, 1, 2.
    for (int p = 0; p < GetNodeCount(); ++p) {
        while (m_Nodes[p].pvsIndex != -1 && m_Nodes[p].pvsIndex != p) SwapNodes(p, m_Nodes[p].pvsIndex);
    }
    m_QueryStorage = new char[kOcclusionQueryStorageSize];
    m_OcclusionQuery = kit.CreateQuery(m_QueryStorage, *m_OcclusionData);
    const int gateCount = kit.GetGateCount(*m_OcclusionData);
    // Without gates or portals no gate state is made, so SetPortalOpen does nothing and
    // IsPortalOpen answers true.
    if (m_OcclusionQuery == nullptr || gateCount == 0 || m_PVSPortalsArray.empty()) return;
    const size_t words = OcclusionGateStateSize(gateCount) / 4;
    // The bits start at zero, which means closed; the loop below sets the bit of each gate whose
    // portal is found and open.
    m_GateState = new uint32_t[words]();
    kit.SetGateStates(*m_OcclusionQuery, m_GateState);
    for (int k = 0; k < gateCount; ++k) {
        const uint32_t userID = kit.GetGateUserID(*m_OcclusionData, k);
        if (userID < m_PVSObjectsArray.size()) continue;
        // Gate user ids continue after the object ids: with 100 objects, gate id 103 means portal
        // 3.
        const size_t j = userID - m_PVSObjectsArray.size();
        if (j >= m_PVSPortalsArray.size()) continue;
        Object* object = Object::LookupObjectById(m_PVSPortalsArray[j].GetInstanceID());
        if (object == nullptr || !object->IsDerivedFrom(OcclusionPortal::GetClassIDStatic())) continue;
        OcclusionPortal& portal = *static_cast<OcclusionPortal*>(object);
        portal.SetGateIndex(k);
        SetPortalOpen(k, portal.GetOpenState());
    }
}

void Scene::CleanupOcclusion() {
    ResetPVSNodes();
    if (m_OcclusionData != nullptr) Kit().DestroyOcclusionData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

bool Scene::LoadOcclusionData(const uint8_t* bytes, size_t size) {
    // Handles in the pending list must be used up before CleanupOcclusion drops placeholders and
    // so moves nodes.
    ApplyPendingRemovals();
    CleanupOcclusion();
    // Set after the cleanup, which still needs the kit that made the old data.
    m_Kit = &GetOcclusionKit();
    if (bytes != nullptr && size != 0) m_OcclusionData = m_Kit->LoadOcclusionData(bytes, size);
    // Transfer reads the bytes before the object and portal arrays, so setup has to wait. Until it
    // has run there is no query, and Cull uses the planes alone.
    m_OcclusionSetupPending = true;
    return m_OcclusionData != nullptr;
}

void Scene::ReadOcclusionBytes(const std::vector<uint8_t>& bytes) { LoadOcclusionData(bytes.data(), bytes.size()); }

std::vector<uint8_t> Scene::OcclusionBytes() const {
    if (m_OcclusionData == nullptr) return std::vector<uint8_t>();
    const OcclusionKit& kit = Kit();
    const uint8_t* bytes = kit.OcclusionDataBytes(*m_OcclusionData);
    return std::vector<uint8_t>(bytes, bytes + kit.OcclusionDataSize(*m_OcclusionData));
}

void Scene::SetPortalOpen(int gateIndex, bool open) {
    if (m_OcclusionQuery == nullptr || m_GateState == nullptr) return;
    if (gateIndex < 0 || gateIndex >= Kit().GetGateCount(*m_OcclusionData)) {
        ErrorString("Invalid portal index");
        return;
    }
    // One bit per gate, 32 to a word: gate 37 is bit 5 of word 1.
    const uint32_t bit = 1u << (gateIndex % 32);
    if (open) {
        m_GateState[gateIndex / 32] |= bit;
    } else {
        m_GateState[gateIndex / 32] &= ~bit;
    }
}

// Without gate state nothing can be closed, so the answer is open; an unbound portal's index of -1
// also counts as open.
bool Scene::IsPortalOpen(int gateIndex) const {
    if (m_GateState == nullptr || gateIndex < 0) return true;
    return (m_GateState[gateIndex / 32] >> (gateIndex % 32) & 1u) != 0;
}

}  // namespace Orvex
