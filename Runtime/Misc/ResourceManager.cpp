/*
 * Keeps the assets that can be found by path, and for each asset the list of others to load with
 * it. Lookups go through a multimap, so one path may yield several objects. The dependency list is
 * a vector ordered by instance id: the sort restores that order after a transfer, the insertion
 * keeps it, and the binary search behind preloading relies on it.
 */
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <set>

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

namespace {

bool InstanceIDLess(const ResourceManager::Dependency& entry, InstanceID id) {
    // Compares an entry with a bare id, so the binary search needs no dummy Dependency to search
    // for.
    return entry.object.GetInstanceID() < id;
}

}  // namespace

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void ResourceManager::RegisterClass() {
    RegisterClassOf<ResourceManager>(GlobalGameManager::GetClassIDStatic(), "ResourceManager", false);
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const {
    // A path with no entry gives an empty range, with both iterators equal.
    return m_Container.equal_range(ToLower(path));
}

void ResourceManager::AddResource(const std::string& path, PPtr<Object> object) {
    m_Container.insert(Container::value_type(path, object));
}

void ResourceManager::AddDependencies(PPtr<Object> object, const std::vector<PPtr<Object> >& dependencies) {
    Dependency entry;
    entry.object = object;
    entry.dependencies = dependencies;
    // The upper bound puts a new entry behind those with the same id. FindDependencies takes the
    // first of equals, so the entry recorded first stays the one in force.
    std::vector<Dependency>::iterator position = std::upper_bound(
        m_DependentAssets.begin(), m_DependentAssets.end(), object.GetInstanceID(),
        [](InstanceID id, const Dependency& existing) { return id < existing.object.GetInstanceID(); });
    m_DependentAssets.insert(position, entry);
}

void ResourceManager::SortDependencies() {
    // Stable, so entries with equal ids keep their stored order and the same one is found after
    // every sort.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const Dependency& a, const Dependency& b) {
                         return a.object.GetInstanceID() < b.object.GetInstanceID();
                     });
}

const ResourceManager::Dependency* ResourceManager::FindDependencies(InstanceID id) const {
    std::vector<Dependency>::const_iterator found =
        std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), id, InstanceIDLess);
    // The lower bound is only the first id not below the one sought: among 10 and 30, a search for
    // 20 lands on 30, hence the equality test. The pointer is into the vector and dies when
    // entries are added or sorted.
    return found != m_DependentAssets.end() && found->object.GetInstanceID() == id ? &*found : nullptr;
}

void ResourceManager::PreloadDependencies(InstanceID id) const {
    // Ends cycles: with A needing B and B needing A, A is entered, then B, and the second A is
    // turned away.
    std::set<InstanceID> visited;
    // Walked with a stack of its own: the chains come from data and may be long.
    std::vector<std::pair<const Dependency*, size_t> > pending;
    auto enter = [&](InstanceID entered) {
        if (!visited.insert(entered).second) {
            return;
        }
        const Dependency* entry = FindDependencies(entered);
        if (entry != nullptr) {
            pending.push_back(std::make_pair(entry, size_t(0)));
        }
    };
    enter(id);
    while (!pending.empty()) {
        std::pair<const Dependency*, size_t>& top = pending.back();
        if (top.second >= top.first->dependencies.size()) {
            pending.pop_back();
            continue;
        }
        // The index moves on before enter runs, because enter may grow the stack and leave top
        // dangling. The reference itself lies in the dependency list, not in the stack, so it
        // survives that.
        const PPtr<Object>& reference = top.first->dependencies[top.second++];
        reference.Resolve();
        enter(reference.GetInstanceID());
    }
}

ResourceManager* GetResourceManagerPtr() { return GetGlobalManagerTyped<ResourceManager>(kResourceManager); }

ResourceManager& GetResourceManager() {
    ResourceManager* manager = GetResourceManagerPtr();
    AssertMsg(manager != nullptr, "The resource manager is used before the global managers are loaded");
    return *manager;
}
