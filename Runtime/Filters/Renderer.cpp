/*
 * Keeps each renderer's registration in the scene in step with its enabled, visible and active
 * state. Joining is deferred: a change puts the renderer's node in a shared list, and
 * RefreshChangedRenderers empties that list, fetching scene handles and filling the scene nodes.
 * Leaving is immediate through RemoveFromScene. A handle of -1 means unregistered, and the node
 * updates check for it before they touch the scene. The rest covers cached transforms and boxes,
 * materials and the sub-mesh table of static batches.
 */
#include "Runtime/Filters/Renderer.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(Renderer)

namespace {

List g_ChangedRenderers;
// Renderers that asked during a refresh to be refreshed by the next one.
List g_NextRefreshRenderers;
Transform* g_IdentityTransform = nullptr;

// Bit 4 of a game object's supported messages: a script wants the will-render callback.
constexpr int kWillRenderMessageBit = 16;

// A single infinite or NaN component is enough to reject the box.
bool IsFiniteBox(const AABB& box) {
    const Vector3f& c = box.GetCenter();
    const Vector3f& e = box.GetExtent();
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(e.x) &&
           std::isfinite(e.y) && std::isfinite(e.z);
}

void OnTransformChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<Renderer*>(receiver)->SetTransformDirty();
}

void OnLayersChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<Renderer*>(receiver)->UpdateSceneLayer();
}

}  // namespace

void Renderer::RegisterClass() {
    // Component has to be known before a class can name it as its base. ProduceNothing stands in
    // for a factory, as Renderer is abstract.
    Object::RegisterBaseClassFirst(Component::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "Renderer",
                          static_cast<int>(sizeof(Renderer)), ProduceNothing, true);
}

void Renderer::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
    RegisterMessageCallback(GetClassIDStatic(), kLayersChanged, OnLayersChangedMessage, 0);
}

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type)
    : Component(label, mode), BaseRenderer(type) {
    m_ChangedNode.owner = this;
}

RendererLODLink& GetRendererLODLink() {
    // Both function pointers are null until the group's unit installs them, which is why callers
    // test them before each call.
    static RendererLODLink link;
    return link;
}

Renderer::~Renderer() {
    // Unlinking keeps a later refresh from reaching a dead owner through the node. The group and
    // the animation are told next, since they refer to this renderer too. No invisible message is
    // sent from here, unlike in RemoveFromScene.
    m_ChangedNode.Unlink();
    if (m_LODGroup != nullptr && GetRendererLODLink().rendererDestroyed) {
        GetRendererLODLink().rendererDestroyed(*m_LODGroup, *this);
    }
    if (m_CullingAnimation != nullptr) m_CullingAnimation->RemoveVisibilityRenderer(*this);
    // A destroyed renderer must not stay in a node (while the scene is locked the node waits
    // for removal and is no longer called).
    RendererScene* scene = GetRendererScene();
    if (m_SceneHandle != -1 && scene != nullptr) scene->RemoveRenderer(m_SceneHandle);
}

GameObject* Renderer::GetGameObjectIfAny() const { return const_cast<Renderer*>(this)->GetGameObjectPtr(); }

void Renderer::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    if ((mode & 1) == 0) SetVisible(m_Visible);
    GameObject* gameObject = GetGameObjectIfAny();
    // A disabled renderer on an active game object is listed as well; the refresh asks
    // ShouldBeInScene and leaves it out.
    SetInChangedList(gameObject != nullptr && gameObject->IsActive());
}

void Renderer::CheckConsistency() {
    Component::CheckConsistency();
    ValidateSubsetIndices();
}

// Takes effect at once instead of waiting for the refresh, and leaving the list stops a pending
// refresh from registering the renderer again.
void Renderer::Deactivate(int) {
    RemoveFromScene();
    SetInChangedList(false);
}

bool Renderer::ShouldBeInScene() const {
    GameObject* gameObject = GetGameObjectIfAny();
    return m_Enabled && m_Visible && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    // Passing the stored value back changes nothing in it but makes SetVisible compare the wanted
    // state with the registration again.
    SetVisible(m_Visible);
}

void Renderer::SetVisible(bool visible) {
    m_Visible = visible;
    const bool should = ShouldBeInScene();
    // A renderer that is listed but not registered yet returns here when it is switched off. It
    // stays in the list, and the refresh then declines to add it.
    if (should == (m_SceneHandle != -1)) return;
    if (should) {
        SetInChangedList(true);
    } else {
        RemoveFromScene();
        SetInChangedList(false);
    }
}

void Renderer::RemoveFromScene() {
    if (m_SceneHandle == -1) return;
    // Read before the removal, while the flag still describes the registered state. The handle is
    // reset before the message goes out, so a handler that gets back into this method returns at
    // its first line.
    const bool wasVisible = m_IsVisibleInScene;
    if (RendererScene* scene = GetRendererScene()) scene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible) OnBecameInvisible();
}

void Renderer::RefreshSceneRegistration() {
    if (!ShouldBeInScene()) {
        RemoveFromScene();
        return;
    }
    RendererScene* scene = GetRendererScene();
    // AddRenderer may answer -1; the renderer then stays unregistered and UpdateSceneNode returns
    // without doing anything.
    if (m_SceneHandle == -1 && scene != nullptr) m_SceneHandle = scene->AddRenderer(this);
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode() {
    RendererScene* scene = GetRendererScene();
    if (m_SceneHandle == -1 || scene == nullptr) return;
    scene->GetBounds(m_SceneHandle) = GetCachedTransform();
    RendererSceneNode& node = scene->GetNode(m_SceneHandle);
    // The bounds were written just now, so the mark is cleared and the next BoundsChanged can
    // queue the node again.
    node.boundsUpdateQueued = 0;
    GameObject* gameObject = GetGameObjectIfAny();
    node.needsWillRender = gameObject != nullptr && (gameObject->GetSupportedMessages() & kWillRenderMessageBit) != 0;
    node.layer = GetLayer();
    // Zeroed first so that a renderer that has left its group keeps no old index or mask.
    node.lodGroupIndex = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr && GetRendererLODLink().indexAndMask) {
        int index = 0;
        uint32_t mask = 0;
        GetRendererLODLink().indexAndMask(*m_LODGroup, *this, index, mask);
        node.lodGroupIndex = index;
        node.lodMask = mask;
    }
}

void Renderer::UpdateSceneLayer() {
    RendererScene* scene = GetRendererScene();
    // Writes the one field directly, so a layer change needs no pass through the changed list.
    if (m_SceneHandle != -1 && scene != nullptr) scene->GetNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::OnSupportedMessagesChanged(int mask) {
    RendererScene* scene = GetRendererScene();
    if (m_SceneHandle != -1 && scene != nullptr) {
        scene->GetNode(m_SceneHandle).needsWillRender = (mask & kWillRenderMessageBit) != 0;
    }
}

void Renderer::SetInChangedList(bool listed) {
    // The node counts as listed in either list, so a renderer waiting for the next refresh is not
    // moved into the current one.
    if (listed == m_ChangedNode.IsInList()) return;
    if (listed) {
        g_ChangedRenderers.PushFront(m_ChangedNode);
    } else {
        m_ChangedNode.Unlink();
    }
}

void Renderer::RefreshChangedRenderers() {
    while (!g_ChangedRenderers.empty()) {
        ChangedNode* node = static_cast<ChangedNode*>(g_ChangedRenderers.First());
        // Unlinked before the call so that the refresh may list the renderer again. Those that ask
        // for the next refresh gather in the second list, which is moved over only after the loop;
        // in the same list they would keep the loop from ending.
        node->Unlink();
        node->owner->RefreshSceneRegistration();
    }
    g_ChangedRenderers.MoveAll(g_NextRefreshRenderers);
}

void Renderer::SetInChangedListForNextRefresh() {
    // One node can be in only one list at a time, so it leaves its present list first.
    m_ChangedNode.Unlink();
    g_NextRefreshRenderers.PushBack(m_ChangedNode);
}

void Renderer::BoundsChanged() {
    // The box is marked stale even without a registration. The queued mark keeps repeated changes
    // from queuing the handle twice: three moves before the scene's update add it once.
    m_BoundsDirty = true;
    RendererScene* scene = GetRendererScene();
    if (m_SceneHandle == -1 || scene == nullptr) return;
    RendererSceneNode& node = scene->GetNode(m_SceneHandle);
    if (node.boundsUpdateQueued == 0) {
        scene->QueueBoundsUpdate(m_SceneHandle);
        node.boundsUpdateQueued = 1;
    }
}

void Renderer::SetTransformDirty() {
    m_TransformDirty = true;
    BoundsChanged();
}

void Renderer::OnBecameVisible() {
    BaseRenderer::OnBecameVisible();
    if (m_CullingAnimation != nullptr) m_CullingAnimation->SetVisible(true);
    if (GameObject* gameObject = GetGameObjectIfAny()) gameObject->SendMessage(kBecameVisible);
}

void Renderer::OnBecameInvisible() {
    BaseRenderer::OnBecameInvisible();
    if (m_CullingAnimation != nullptr) m_CullingAnimation->RecomputeVisibility();
    if (GameObject* gameObject = GetGameObjectIfAny()) gameObject->SendMessage(kBecameInvisible);
}

void Renderer::OnWillRenderObject() {
    if (GameObject* gameObject = GetGameObjectIfAny()) gameObject->SendMessage(kOnWillRenderObject);
}

int Renderer::GetLayer() const {
    GameObject* gameObject = GetGameObjectIfAny();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

// A filled sub-mesh table is what marks a renderer as statically batched; with an empty one the
// game object's own transform is used.
Transform& Renderer::GetDrawingTransform() {
    if (m_SubsetIndices.empty()) {
        GameObject& gameObject = GetGameObject();
        return *static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
    // A static batch's geometry is already in the space of its root.
    Transform* root = m_StaticBatchRoot.Resolve();
    if (root != nullptr) return *root;
    CreateRendererIdentityTransform();
    return *g_IdentityTransform;
}

void Renderer::RefreshCachedTransform() {
    Transform& transform = GetDrawingTransform();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        info.transformType = transform.GetLocalToWorldMatrix(info.worldMatrix);
    }
    if (m_BoundsDirty) UpdateLocalAABB();
    TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
    // The mask 6 lets a type through when bit 2 or bit 4 is set; a type of 1 skips the block.
    if ((info.transformType & 6) != 0) {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        const int bits = transform.GetTRAndScaleMatrices(info.worldMatrix, scale, uniformScale);
        // A uniform scale of 2 gives 0.5; a scale of 0 gives 1, which avoids the division by zero.
        info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        if ((bits & 4) != 0) {
            UpdateLocalAABB();
            AABB scaled;
            TransformAABB(info.localAABB, scale, scaled);
            info.localAABB = scaled;
        }
    }
}

Vector3f Renderer::GetLightProbePosition(const AABB* nodeBox) {
    // The anchor wins over both boxes. A box that is not finite yields the origin, so no NaN
    // reaches the probe lookup.
    if (Transform* anchor = m_LightProbeAnchor.Resolve()) return anchor->GetPosition();
    const AABB& box = nodeBox != nullptr ? *nodeBox : GetCachedTransform();
    return IsFiniteBox(box) ? box.GetCenter() : Vector3f(0, 0, 0);
}

int Renderer::GetSubsetIndex(int index) const {
    // An empty table means that each material draws the sub-mesh of its own index. With the table
    // {4, 5}, index 1 gives 5; the index must lie inside the table.
    return m_SubsetIndices.empty() ? index : static_cast<int>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::SetMaterialCount(int count) {
    if (count < 0 || count == GetMaterialCount()) return;
    m_Materials.resize(static_cast<size_t>(count));
    // A table in use must match the material count, so it follows each resize.
    ValidateSubsetIndices();
    BoundsChanged();
}

void Renderer::ValidateSubsetIndices() {
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size()) return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // Added slots map to their own index: {7, 8} grows to {7, 8, 2, 3} for four materials and
    // shrinks to {7} for one.
    for (size_t i = old; i < m_SubsetIndices.size(); ++i) m_SubsetIndices[i] = static_cast<uint32_t>(i);
    BoundsChanged();
}

void Renderer::SetSubsetIndex(int index, int subsetIndex) {
    // The first remapping fills the table with own indices so the other slots keep their sub-mesh:
    // with three materials, setting index 1 to 5 gives {0, 5, 2}. From then on GetDrawingTransform
    // treats the renderer as batched. The index must be below the material count.
    if (m_SubsetIndices.empty()) {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i) m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    m_SubsetIndices[static_cast<size_t>(index)] = static_cast<uint32_t>(subsetIndex);
    BoundsChanged();
}

Material* Renderer::GetMaterialInstance(int index, bool quiet) {
    // An index past the end counts as having no material. If an instance comes back for it, the
    // list grows to hold it: index 2 with one material gives three slots.
    Material* current = index < GetMaterialCount() ? GetMaterial(index).Resolve() : nullptr;
    Material* instance = Material::GetOrCreateInstance(current, this, quiet);
    if (instance != current) {
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        SetMaterial(PPtr<Material>(instance), index);
    }
    return instance;
}

void CreateRendererIdentityTransform() {
    // Created once on first need and then shared by all renderers that draw without a batch root.
    if (g_IdentityTransform != nullptr) return;
    void* memory = NewWithLabel(sizeof(Transform), kMemBaseObject, __FILE__, __LINE__);
    g_IdentityTransform = new (memory) Transform(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(g_IdentityTransform);
    g_IdentityTransform->SetHideFlags(13);
    g_IdentityTransform->Reset();
}

void DestroyRendererIdentityTransform() {
    if (g_IdentityTransform == nullptr) return;
    DeleteObjectNow(g_IdentityTransform);
    // Cleared so that a later create call builds a new transform instead of returning early.
    g_IdentityTransform = nullptr;
}

Transform* GetRendererIdentityTransform() { return g_IdentityTransform; }
