#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The game's loadable-by-name assets: paths to object references, and per asset the other
// assets that have to be loaded with it.
class ResourceManager : public GlobalGameManager {
public:
    typedef std::multimap<std::string, PPtr<Object> > Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    struct Dependency {
        PPtr<Object> object;
        std::vector<PPtr<Object> > dependencies;

        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer) {
            transfer.Transfer(object, "m_Object");
            transfer.Transfer(dependencies, "m_Dependencies");
        }
    };

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 147; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    // The collector marks the manager reached without following its references.
    bool SkipsReferenceScan() const override { return true; }

    // The entries stored under the lower-case form of the path, in stored order.
    Range GetPathRange(const std::string& path) const;
    Range GetAll() const { return Range(m_Container.begin(), m_Container.end()); }
    // Loads, depth first, every asset recorded as a dependency of the object, each once.
    void PreloadDependencies(InstanceID id) const;

    void AddResource(const std::string& path, PPtr<Object> object);
    void AddDependencies(PPtr<Object> object, const std::vector<PPtr<Object> >& dependencies);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    const Dependency* FindDependencies(InstanceID id) const;
    // Binary searches need the entries by instance id.
    void SortDependencies();

    Container m_Container;
    std::vector<Dependency> m_DependentAssets;
};

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // After every kind: reads bring stored order, a remap may change the ids.
    SortDependencies();
}

ResourceManager* GetResourceManagerPtr();
ResourceManager& GetResourceManager();
