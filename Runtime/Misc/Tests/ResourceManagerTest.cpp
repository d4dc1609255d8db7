/*
 * Checks how ResourceManager finds assets by path, preloads recorded dependencies and survives
 * serialization. Each test fills a global manager with bare instance ids, then compares the ids
 * that come back, or the order in which the fake file source was asked to load them. An id has an
 * object to load only where a test enters it in files.fileObjects; the others stay plain
 * references.
 */
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

namespace {

constexpr int kTexture2D = 28;

// Takes the ids from the references themselves, so they need no object behind them. An empty range
// gives an empty vector.
std::vector<InstanceID> IDsOf(ResourceManager::Range range) {
    std::vector<InstanceID> ids;
    for (ResourceManager::Container::const_iterator it = range.first; it != range.second; ++it) {
        ids.push_back(it->second.GetInstanceID());
    }
    return ids;
}

std::vector<PPtr<Object> > References(std::initializer_list<InstanceID> ids) {
    std::vector<PPtr<Object> > references;
    for (InstanceID id : ids) references.push_back(PPtr<Object>(id));
    return references;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    ResourceManagerTest() : manager(kResourceManager) {}
    ~ResourceManagerTest() override {
        // The load list also holds ids that were asked for but had no object in a file, so each is
        // looked up before it is deleted. This body runs before the members are destroyed, while
        // files can still be read.
        for (InstanceID id : files.loads) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
    }

    FakePersistentSource files;
    ScopedGlobalManager<ResourceManager> manager;
};

}  // namespace

TEST_F(ResourceManagerTest, PathsAreLookedUpInLowerCaseAndEqualKeysKeepTheirOrder) {
    // Keys are stored as given and only the query is lowered. The mixed-case Stone entry therefore
    // cannot be found by path, yet GetAll lists it, and first, because 'T' sorts before 't'.
    manager->AddResource("textures/wood", PPtr<Object>(10));
    manager->AddResource("Textures/Stone", PPtr<Object>(12));
    manager->AddResource("textures/wood", PPtr<Object>(14));
    manager->AddResource("textures/woodgrain", PPtr<Object>(16));

    EXPECT_EQ((std::vector<InstanceID>{10, 14}), IDsOf(manager->GetPathRange("Textures/WOOD")));
    EXPECT_TRUE(IDsOf(manager->GetPathRange("Textures/Stone")).empty());
    EXPECT_TRUE(IDsOf(manager->GetPathRange("textures")).empty());
    EXPECT_EQ((std::vector<InstanceID>{12, 10, 14, 16}), IDsOf(manager->GetAll()));
    EXPECT_TRUE(manager->SkipsReferenceScan());
}

TEST_F(ResourceManagerTest, DependencyChainsWithACycleLoadEachAssetOnce) {
    for (InstanceID id : {2, 4, 6, 8}) files.fileObjects[id] = kTexture2D;
    // 2 needs 4; 4 needs 2 and 6; 8 is recorded but reached by nobody.
    manager->AddDependencies(PPtr<Object>(4), References({2, 6}));
    manager->AddDependencies(PPtr<Object>(8), References({2}));
    manager->AddDependencies(PPtr<Object>(2), References({4}));

    // From 2 the walk loads 4, whose own list then gives 2 and 6. The way back to 2 ends there, so
    // 2 is loaded only because 4 names it.
    manager->PreloadDependencies(2);
    EXPECT_EQ((std::vector<InstanceID>{4, 2, 6}), files.loads);
    manager->PreloadDependencies(2);
    EXPECT_EQ(3u, files.loads.size());
    manager->PreloadDependencies(12345);
    EXPECT_EQ(3u, files.loads.size());
}

TEST_F(ResourceManagerTest, ALongChainDoesNotNeedADeepStack) {
    const int length = 10000;
    for (int i = length; i >= 1; --i) {
        // Link i joins id 2i to 2i + 2, so the walk from 2 asks for 4, 6 and so on up to 20002,
        // which has no entry of its own: 10000 requests.
        manager->AddDependencies(PPtr<Object>(i * 2), References({(i + 1) * 2}));
    }
    manager->PreloadDependencies(2);
    // Nothing is in a file: each link is asked for once and the walk ends.
    EXPECT_EQ(static_cast<size_t>(length), files.loads.size());
}

TEST_F(ResourceManagerTest, TransferRoundTripsSortsDependenciesAndRemapsEveryReference) {
    manager->AddResource("b", PPtr<Object>(20));
    manager->AddResource("a", PPtr<Object>(22));
    manager->AddResource("b", PPtr<Object>(24));
    StoredNode stored = transfertest::Write(*manager, "ResourceManager");
    // Dependencies stored out of order, as data may hold them.
    StoredNode& dependencies = *stored.Find("m_DependentAssets");
    ASSERT_EQ("vector", dependencies.type);
    StoredNode& array = dependencies.children[0];
    for (InstanceID owner : {30, 26}) {
        StoredNode& entry = array.Add("data", "ResourceManager_Dependency");
        entry.children.push_back(StoredNode::Number("m_Object", "PPtr<Object>", owner));
        StoredNode& list = entry.Add("m_Dependencies", "vector").Add("Array", "Array");
        list.children.push_back(StoredNode::Number("data", "PPtr<Object>", owner + 100));
    }
    std::vector<std::string> tree = transfertest::Describe(stored);
    EXPECT_EQ("m_Container map 0", tree[0]);
    EXPECT_EQ("  Array Array 0", tree[1]);
    EXPECT_EQ("    data pair 0", tree[2]);
    EXPECT_EQ("      first string 0", tree[3]);
    EXPECT_EQ("      second PPtr<Object> 0", tree[4]);

    ScopedGlobalManager<ResourceManager> copy(kResourceManager);
    transfertest::Read(*copy, stored);
    EXPECT_EQ((std::vector<InstanceID>{20, 24}), IDsOf(copy->GetPathRange("B")));

    transfertest::RemapTransfer remap;
    remap.remap = {{20, 1020}, {26, 1026}, {130, 1130}};
    copy->Transfer(remap);
    // Container values in key order, then each dependency entry by instance id.
    EXPECT_EQ((std::vector<InstanceID>{22, 20, 24, 26, 126, 30, 130}), remap.visited);
    EXPECT_EQ((std::vector<InstanceID>{1020, 24}), IDsOf(copy->GetPathRange("b")));

    files.fileObjects[1130] = kTexture2D;
    // The remap left the owners as 1026 and 30, no longer ascending, so this also checks that an
    // entry is still found after another owner's id has changed.
    copy->PreloadDependencies(30);
    EXPECT_EQ((std::vector<InstanceID>{1130}), files.loads);
}
