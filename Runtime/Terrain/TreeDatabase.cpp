/*
 * Keeps a terrain's trees within valid ranges and tells the terrain's users when they change.
 * Edits to the instances run through ValidateTrees before Notify(2), so listeners see clamped
 * values. A change of prototypes rebuilds the render records through LoadPrototype and ends in
 * Notify(8).
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Terrain/PrototypeMeshLookup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void LogAbout(const std::string& message, const Object* context) {
    LogDebugMessage(message, 0, ORVEX_SOURCE_UNIT(), __LINE__, kLog, context ? context->GetInstanceID() : 0);
}

}  // namespace

TreeDatabase::TreeDatabase(TerrainData* owner) : m_Owner(owner) {}

void TreeDatabase::Notify(int flags) {
    if (m_Owner) m_Owner->NotifyUsers(flags);
}

// Returns a height as a fraction of the heightmap's vertical scale: 30 on a scale of 120 gives
// 0.25. Without an owner the given y stays; without samples, or with a zero scale that could not
// be divided by, the result is 0.
float TreeDatabase::HeightAt(const Vector3f& position) const {
    if (m_Owner == nullptr) return position.y;
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    if (!heightmap.HasSamples() || heightmap.GetScale().y == 0) return 0.0f;
    return heightmap.GetInterpolatedHeight(position.x, position.z) / heightmap.GetScale().y;
}

void TreeDatabase::AddTree(const TreeInstance& instance) {
    m_TreeInstances.push_back(instance);
    TreeInstance& added = m_TreeInstances.back();
    added.position.y = HeightAt(added.position);
    ValidateTrees();
    Notify(2);
}

// Works in normalized coordinates, with position.y holding z. Index -1 matches any prototype and
// the rim counts as inside: with radius 0.06, a tree off by 0.03 and 0.04 goes, as 0.0025 is at
// most 0.0036. If nothing matches, nobody is notified.
int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex) {
    std::vector<TreeInstance> kept;
    kept.reserve(m_TreeInstances.size());
    for (const TreeInstance& instance : m_TreeInstances) {
        const float dx = instance.position.x - position.x, dz = instance.position.z - position.y;
        const bool kind = prototypeIndex == -1 || prototypeIndex == instance.index;
        if (!(kind && dx * dx + dz * dz <= radius * radius)) kept.push_back(instance);
    }
    const int removed = static_cast<int>(m_TreeInstances.size() - kept.size());
    if (removed == 0) return 0;
    m_TreeInstances.swap(kept);
    ValidateTrees();
    Notify(2);
    return removed;
}

// Takes no list: callers edit the one from GetInstances in place and then call this.
void TreeDatabase::SetTreeInstances() {
    ValidateTrees();
    Notify(2);
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes) {
    m_TreePrototypes = prototypes;
    ValidateTrees();
    RefreshPrototypes();
}

// A record is added even when its prefab fails to load, so that a tree's index picks the matching
// entry in both lists. The old records are destroyed, and pointers to them with them.
void TreeDatabase::RefreshPrototypes() {
    m_RenderData.clear();
    for (const TreePrototype& prototype : m_TreePrototypes) {
        m_RenderData.push_back(std::make_unique<TreePrototypeRenderData>());
        LoadPrototype(*m_RenderData.back(), prototype);
    }
    Notify(8);
}

void TreeDatabase::RecalculateTreePositions() {
    for (TreeInstance& instance : m_TreeInstances) instance.position.y = HeightAt(instance.position);
    ValidateTrees();
    Notify(2);
}

void TreeDatabase::RemoveTreePrototype(int) { ErrorString("only implemented in editor"); }

// With three prototypes, index 7 becomes 2. With none, last is -1 and every index ends at -1,
// which TreeSpace::IsValid rejects; this needs the upper check to come second. Once prototypes
// exist again, -1 becomes 0.
void TreeDatabase::ValidateTrees() {
    const int last = static_cast<int>(m_TreePrototypes.size()) - 1;
    for (TreeInstance& instance : m_TreeInstances) {
        Vector3f& p = instance.position;
        p = Vector3f(std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f), std::clamp(p.z, 0.0f, 1.0f));
        if (instance.index < 0) instance.index = 0;
        if (instance.index > last) instance.index = last;
    }
}

// Each early return leaves the remaining fields as they were constructed, so a record may have a
// prefab, or even a mesh, but no materials.
void TreeDatabase::LoadPrototype(TreePrototypeRenderData& data, const TreePrototype& prototype) {
    GameObject* prefab = prototype.prefab.Resolve();
    data.prefab = prefab;
    if (prefab == nullptr) {
        LogAbout("A tree couldn't be loaded because the prefab is missing", nullptr);
        return;
    }
    const std::string name = prefab->GetName();
    Mesh* mesh = FindPrototypeMesh(*prefab);
    Renderer* renderer = static_cast<Renderer*>(prefab->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
    if (mesh == nullptr || renderer == nullptr) {
        LogAbout("The tree " + name + " couldn't be instanced because the prefab contains no valid mesh renderer", prefab);
        return;
    }
    data.mesh = PPtr<Mesh>(mesh);
    // All materials are checked before any is set up, so a missing one never leaves a partly
    // filled list. An unsuitable shader is only logged and loading goes on.
    const int count = renderer->GetMaterialCount();
    for (int i = 0; i < count; ++i) {
        if (renderer->GetMaterial(i).Resolve() == nullptr) {
            LogAbout("The tree " + name + " couldn't be instanced because one of the materials is missing", prefab);
            return;
        }
    }
    data.ResizeMaterials(count);
    for (int i = 0; i < count; ++i) {
        if (!data.SetupMaterial(i, *renderer->GetMaterial(i).Resolve())) {
            LogAbout("The tree " + name +
                         " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not work "
                         "correctly.",
                     prefab);
        }
    }
    const AABB& bounds = mesh->GetBounds();
    const Vector3f low = bounds.GetCenter() - bounds.GetExtent(), high = bounds.GetCenter() + bounds.GetExtent();
    data.treeHeight = 2 * bounds.GetExtent().y;
    data.treeVisibleHeight = bounds.GetCenter().y + bounds.GetExtent().y;
    // Measured from the pivot, not the box's centre, so an off-centre tree still fits: x from -1
    // to 3 and z from -2 to 2 reach 3 at most, giving 5.7.
    data.treeWidth = 1.9f * std::max({std::fabs(low.x), std::fabs(high.x), std::fabs(low.z), std::fabs(high.z)});
    data.treeAspectRatio = data.treeHeight > 0 ? data.treeWidth / data.treeHeight : 0.0f;
    data.bounds = bounds;
    data.bendFactor = prototype.bendFactor;
}
