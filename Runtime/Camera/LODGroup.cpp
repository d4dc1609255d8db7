/*
 * Keeps a group's renderers, their scene nodes and the LOD manager's record in step. Changes to
 * levels, size or the enabled state are not patched in: the group is unregistered and registered
 * again, while a moved transform just updates the manager's record. m_LODGroupIndex holds the
 * state: -1 is unregistered, 0 is registered but disabled, and above 0 is a slot in the manager.
 * m_BoundRenderers holds the renderers this group has claimed, and those are the ones Unregister
 * releases.
 */
#include "Runtime/Camera/LODGroup.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

namespace {

void OnTransformChangedMessage(Object* receiver, int, MessageData& data) {
    static_cast<LODGroup*>(receiver)->OnTransformChanged(static_cast<int>(data.data));
}

void LinkIndexAndMask(LODGroup& group, const Renderer& renderer, int& index, uint32_t& mask) {
    group.GetLODGroupIndexAndMask(renderer, index, mask);
}

void LinkRendererDestroyed(LODGroup& group, Renderer& renderer) { group.RemoveFromCachedRenderers(renderer); }

// Null when there is no scene or the renderer is not in it (handle -1); callers then skip the node
// and still keep the binding.
RendererSceneNode* SceneNodeOf(const Renderer& renderer) {
    RendererScene* scene = GetRendererScene();
    if (scene == nullptr || renderer.GetSceneHandle() == -1) return nullptr;
    return &scene->GetNode(renderer.GetSceneHandle());
}

Transform* OwnTransform(LODGroup& group) {
    GameObject* gameObject = group.GetGameObjectPtr();
    Component* transform = gameObject != nullptr ? gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()) : nullptr;
    return static_cast<Transform*>(transform);
}

}  // namespace

void LODGroup::RegisterClass() {
    RegisterClassOf<LODGroup>(Component::GetClassIDStatic(), "LODGroup", false);
}

void LODGroup::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
    // Renderer code reaches groups through these two function pointers.
    GetRendererLODLink().indexAndMask = LinkIndexAndMask;
    GetRendererLODLink().rendererDestroyed = LinkRendererDestroyed;
    GetLODManager();
}

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_BoundRenderers(kMemRenderer) {}

// Bound renderers and the manager's record point at this group, so both must be released before it
// goes.
LODGroup::~LODGroup() {
    if (m_LODGroupIndex != -1) Unregister();
}

void LODGroup::Reset() {
    Component::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_LODs.clear();
    m_Enabled = true;
    m_ScreenRelativeTransitionHeight = 0.0f;
}

void LODGroup::ResetToContext() {
    Component::ResetToContext();
    m_LODs.assign(3, LOD());
    // For a world size of 1 the manager turns these heights into distances of about 1.67, 3.33 and
    // 10.
    m_LODs[0].screenRelativeHeight = 0.6f;
    m_LODs[1].screenRelativeHeight = 0.3f;
    m_LODs[2].screenRelativeHeight = 0.1f;
}

void LODGroup::CheckConsistency() {
    Component::CheckConsistency();
    // Loaded data may list more levels than the manager's eight distances and eight-bit masks can
    // hold.
    if (m_LODs.size() > kMaxLODLevels) m_LODs.resize(kMaxLODLevels);
}

void LODGroup::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    UpdateRegistration(gameObject != nullptr && gameObject->IsActive());
}

void LODGroup::Deactivate(int mode) {
    Component::Deactivate(mode);
    if (m_LODGroupIndex != -1) Unregister();
}

Vector3f LODGroup::GetWorldReferencePoint() {
    Transform* transform = OwnTransform(*this);
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// Scales the size by the largest absolute axis scale, so mirroring does not matter: size 2 under
// scale (-3, 1, 2) gives 6.
float LODGroup::GetWorldSize() {
    Transform* transform = OwnTransform(*this);
    if (transform == nullptr) return m_Size;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return m_Size * std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
}

// Expects an unregistered group. The manager comes first because AddLODGroup sets the index that
// AssignRenderers then copies into the scene nodes.
void LODGroup::Register() {
    if (m_Enabled) {
        GetLODManager().AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    } else {
        // A disabled group still claims its renderers, but under the manager's reserved slot 0,
        // which has no record of its own.
        m_LODGroupIndex = 0;
    }
    AssignRenderers();
}

// Claims each listed renderer that has no group yet and builds its level mask. A renderer listed
// in levels 0 and 2 is claimed with mask 1, then gets bit 4 added, giving 5. One already held by
// another group stays there, and a warning is logged.
void LODGroup::AssignRenderers() {
    for (size_t level = 0; level < m_LODs.size(); ++level) {
        const uint32_t bit = 1u << level;
        for (const LODRenderer& entry : m_LODs[level].renderers) {
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr) continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr) {
                renderer->SetLODGroup(this);
                if (RendererSceneNode* node = SceneNodeOf(*renderer)) {
                    node->lodGroupIndex = m_LODGroupIndex;
                    node->lodMask = bit;
                }
                m_BoundRenderers.push_back(renderer);
            } else if (owner != this) {
                char message[512];
                std::snprintf(message, sizeof(message),
                              "Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                              renderer->GetName(), GetName(), owner->GetName());
                LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, renderer->GetInstanceID());
            } else if (RendererSceneNode* node = SceneNodeOf(*renderer)) {
                node->lodMask |= bit;
            }
        }
    }
}

void LODGroup::Unregister() {
    for (Renderer* renderer : m_BoundRenderers) {
        renderer->SetLODGroup(nullptr);
        if (RendererSceneNode* node = SceneNodeOf(*renderer)) {
            node->lodGroupIndex = 0;
            node->lodMask = 0;
        }
    }
    // Must be emptied before RemoveLODGroup, which calls SetLODGroupIndex(-1) on this group; a
    // filled list would put -1 into the nodes just reset to 0.
    m_BoundRenderers.clear();
    if (m_LODGroupIndex > 0) GetLODManager().RemoveLODGroup(*this);
    m_LODGroupIndex = -1;
}

void LODGroup::RefreshRegistration() {
    // An unregistered group just keeps its new values; the next Register reads them.
    if (m_LODGroupIndex == -1) return;
    Unregister();
    Register();
}

void LODGroup::UpdateRegistration(bool active) {
    // Done even if the group stays active, so that a wake after loading picks up changed levels
    // and renderers.
    if (m_LODGroupIndex != -1) Unregister();
    if (active) Register();
}

// The manager calls this when it assigns, moves or drops a slot, so the index can change because
// some other group was removed.
void LODGroup::SetLODGroupIndex(int index) {
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_BoundRenderers) {
        if (RendererSceneNode* node = SceneNodeOf(*renderer)) node->lodGroupIndex = index;
    }
}

// Rebuilds the mask from the level lists by comparing instance IDs, without needing a scene node.
// A renderer in levels 1 and 2 gets 6; an unlisted one gets 0 along with the group's index.
void LODGroup::GetLODGroupIndexAndMask(const Renderer& renderer, int& index, uint32_t& mask) const {
    index = m_LODGroupIndex;
    mask = 0;
    const InstanceID id = renderer.GetInstanceID();
    for (size_t level = 0; level < m_LODs.size() && level < kMaxLODLevels; ++level) {
        for (const LODRenderer& entry : m_LODs[level].renderers) {
            if (entry.renderer.GetInstanceID() == id) mask |= 1u << level;
        }
    }
}

void LODGroup::RemoveFromCachedRenderers(Renderer& renderer) {
    for (size_t i = 0; i < m_BoundRenderers.size(); ++i) {
        if (m_BoundRenderers[i] != &renderer) continue;
        // The order of the list carries no meaning, so the last entry fills the gap.
        // AssignRenderers adds a renderer just once, so one match is enough.
        m_BoundRenderers[i] = m_BoundRenderers.back();
        m_BoundRenderers.pop_back();
        return;
    }
}

void LODGroup::SetLODs(const std::vector<LOD>& lods) {
    // The manager's record holds eight distances.
    m_LODs.assign(lods.begin(), lods.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(lods.size(), kMaxLODLevels)));
    RefreshRegistration();
}

void LODGroup::SetSize(float size) {
    m_Size = size;
    RefreshRegistration();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point) {
    m_LocalReferencePoint = point;
    RefreshRegistration();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height) {
    m_ScreenRelativeTransitionHeight = height;
    RefreshRegistration();
}

void LODGroup::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    GameObject* gameObject = GetGameObjectPtr();
    // Disabling an active group moves it from its own slot to index 0; on an inactive object it
    // stays unregistered.
    UpdateRegistration(gameObject != nullptr && gameObject->IsActive());
}

void LODGroup::OnTransformChanged(int changeMask) {
    // Indices 0 and -1 have no record of their own to update.
    if (m_LODGroupIndex <= 0) return;
    // Only scale affects the world size, and with it the level distances; other changes just move
    // the reference point.
    if ((changeMask & kScaleChanged) != 0) {
        GetLODManager().UpdateLODGroup(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    } else {
        GetLODManager().SetReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
    }
}
