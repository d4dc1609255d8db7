#include "Runtime/Misc/AssetBundle.h"

#include <gtest/gtest.h>

namespace {

AssetInfo Info(int preloadIndex, int preloadSize, InstanceID asset) {
    AssetInfo info;
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    info.asset = PPtr<Object>(asset);
    return info;
}

// A bundle made without the object registry: these tests need no instance id.
struct BundleFixture : testing::Test {
    AssetBundle bundle{kMemBaseObject, kCreateObjectDefault};
};

TEST_F(BundleFixture, LookupsLowerTheNameAndKeepEqualPathsInStoredOrder) {
    bundle.AddAsset("textures/tile", Info(0, 0, 10));
    bundle.AddAsset("textures/tile", Info(0, 0, 11));
    bundle.AddAsset("Textures/Upper", Info(0, 0, 12));
    EXPECT_TRUE(bundle.Contains("Textures/TILE"));
    EXPECT_FALSE(bundle.Contains("Textures/Upper"));
    EXPECT_FALSE(bundle.Contains("missing"));
    AssetBundle::Range range = bundle.GetPathRange("textures/tile");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(range.first->second.asset.GetInstanceID(), 10);
    EXPECT_EQ((++range.first)->second.asset.GetInstanceID(), 11);
}

TEST_F(BundleFixture, PreloadSlicesOutsideTheTableYieldNothing) {
    for (InstanceID id : {1, 2, 3}) {
        bundle.GetPreloadTable().push_back(PPtr<Object>(id));
    }
    struct Case {
        int index;
        int size;
        std::vector<InstanceID> ids;
    };
    const Case cases[] = {
        {1, 2, {2, 3}}, {0, 0, {}}, {2, 2, {}}, {-1, 2, {}}, {1, -1, {}}, {1, 2147483647, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.GetPreloadSlice(Info(c.index, c.size, 0)), c.ids) << c.index << " " << c.size;
    }
}

TEST_F(BundleFixture, ClassesThisPlayerDoesNotListNeverFailTheCheck) {
    bundle.GetClassCompatibility() = {{1, 0x1234}, {142, 0xFFFFFFFF}};
    EXPECT_TRUE(bundle.CheckClassCompatibility());
}

TEST_F(BundleFixture, ScriptCheckSkipsUnloadedScriptsAndFailsOnAChangedHash) {
    AssetBundle::SetScriptHashLookup([](const std::string& className, const std::string&, const std::string&,
                                        uint32_t& hash) {
        hash = 0xAAAA;
        return className != "NotLoaded";
    });
    bundle.GetScriptCompatibility() = {{"NotLoaded", "", "Game.dll", 1}, {"Player", "Game", "Game.dll", 0xAAAA}};
    EXPECT_TRUE(bundle.CheckScriptCompatibility());
    bundle.GetScriptCompatibility().push_back({"Enemy", "", "Game.dll", 0xBBBB});
    EXPECT_FALSE(bundle.CheckScriptCompatibility());
    AssetBundle::SetScriptHashLookup(nullptr);
}

TEST_F(BundleFixture, Version1DataHasEmptyPreloadSlices) {
    bundle.ConvertVersion1({{"b", PPtr<Object>(7)}, {"a", PPtr<Object>(6)}}, PPtr<Object>(6));
    AssetBundle::Range all = bundle.GetAll();
    ASSERT_EQ(std::distance(all.first, all.second), 2);
    EXPECT_EQ(all.first->first, "a");
    EXPECT_EQ(all.first->second.preloadSize, 0);
    EXPECT_EQ(bundle.GetMainAsset().asset.GetInstanceID(), 6);
    EXPECT_EQ(bundle.GetMainAsset().preloadIndex, 0);
}

}  // namespace
