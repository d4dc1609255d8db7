/*
 * Feeds hand-built trees of stored fields to a build settings object and checks the answers it
 * gives afterwards. The two tree builders each fill in one part of the data, and the fixture's
 * Load takes a tree through reading, the consistency check and waking, in that order. The last
 * test goes the other way as well: it writes the loaded object out, reads that into a second
 * instance and compares the two written trees.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Utilities/EngineVersion.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

namespace {

// An empty path list still gives the vector and its Array node, just without children, so the
// field is present but empty rather than absent.
StoredNode StoredLevels(const std::vector<std::string>& paths) {
    StoredNode root("Base", "BuildSettings");
    StoredNode& levels = root.Add("levels", "vector");
    StoredNode& array = levels.Add("Array", "Array");
    for (const std::string& path : paths) {
        array.Add("data", "string").text = path;
    }
    return root;
}

// The map is laid out as an array of pairs, so the input can hold keys out of order and the same
// key twice, which a std::map argument could not express.
StoredNode StoredHashes(const std::vector<std::pair<int, uint32_t> >& hashes) {
    StoredNode root("Base", "BuildSettings");
    StoredNode& array = root.Add("runtimeClassHashes", "map").Add("Array", "Array");
    for (const auto& hash : hashes) {
        StoredNode& pair = array.Add("data", "pair");
        pair.children.push_back(StoredNode::Number("first", "int", hash.first));
        pair.children.push_back(StoredNode::Number("second", "UInt32", hash.second));
    }
    return root;
}

class BuildSettingsTest : public ::testing::Test {
protected:
    BuildSettingsTest() : settings(kBuildSettings) {}

    // Tests that load data go through here so that the getters are asked only after all three
    // steps; an empty level list, for instance, comes out of them as one level.
    void Load(const StoredNode& stored) {
        transfertest::Read(*settings, stored);
        settings->CheckConsistency();
        settings->WakeAfterLoad(0);
    }

    // GoogleTest builds a new fixture object for each test, so values loaded by one test do not
    // reach the next.
    ScopedGlobalManager<BuildSettings> settings;
};

}  // namespace

TEST_F(BuildSettingsTest, NoLevelsYieldOneLevelInMainData) {
    Load(StoredLevels({}));
    EXPECT_EQ(1, settings->GetLevelCount());
    EXPECT_EQ("mainData", settings->GetLevelFileName(0));
    EXPECT_EQ("", settings->GetLevelName(0));
}

TEST_F(BuildSettingsTest, LevelFilesAndSceneNamesFollowTheBuildOrder) {
    // The third path has a dot in a folder name and no extension, so cutting at the last dot of
    // the whole path would break it. The fourth repeats the second to give the name lookup two
    // candidates.
    Load(StoredLevels({"Assets/Scenes/Menu.scene", "Assets/Scenes/Game.scene", "Assets/v1.2/Final",
                       "Assets/Scenes/Game.scene"}));
    EXPECT_EQ(&*settings, &GetBuildSettings());
    EXPECT_EQ(4, settings->GetLevelCount());
    const struct {
        int index;
        const char* file;
        const char* scene;
    } cases[] = {
        {0, "mainData", "Menu"}, {1, "level0", "Game"}, {2, "level1", "Final"}, {3, "level2", "Game"},
        {-1, "", ""},           {4, "", ""},
    };
    // Index 0 is mainData and a later index n is level n-1, so index 3 is level2. An index below 0
    // or past the end gives empty strings.
    for (const auto& c : cases) {
        EXPECT_EQ(c.file, settings->GetLevelFileName(c.index)) << c.index;
        EXPECT_EQ(c.scene, settings->GetLevelName(c.index)) << c.index;
    }
    // Case is ignored and the first of two equal names wins: 1, not 3. The name is compared
    // without its extension.
    EXPECT_EQ(1, settings->FindLevelByName("GAME"));
    EXPECT_EQ(0, settings->FindLevelByName("menu"));
    EXPECT_EQ(-1, settings->FindLevelByName("Game.scene"));
    EXPECT_EQ(-1, settings->FindLevelByName("Credits"));
}

TEST_F(BuildSettingsTest, ClassHashesAreFoundWhateverOrderTheyWereStoredIn) {
    // Class 1 is stored twice and 0x1111 has to win over 0x2222, so putting the pairs in order
    // must not swap equal keys.
    Load(StoredHashes({{114, 0xAAAA}, {1, 0x1111}, {83, 0x8383}, {1, 0x2222}, {4, 0x4444}}));
    const struct {
        int classID;
        uint32_t hash;
    } cases[] = {{1, 0x1111}, {4, 0x4444}, {83, 0x8383}, {114, 0xAAAA}, {0, 0}, {5, 0}, {200, 0}};
    // The IDs 0, 5 and 200 fall before, between and after the stored ones; a miss gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.hash, settings->GetClassHash(c.classID)) << c.classID;
    }
}

TEST_F(BuildSettingsTest, DefaultsAndTheStoredLayout) {
    // Nothing is loaded here, so these are the values a newly constructed object holds.
    EXPECT_TRUE(settings->GetEnableDynamicBatching());
    EXPECT_TRUE(settings->GetIsDebugBuild());
    EXPECT_FALSE(settings->GetLogToSharedFolder());
    EXPECT_EQ("1.6.0", settings->GetVersion());
    EXPECT_EQ(GetNumericVersion("1.6.0"), settings->GetNumericVersion());

    std::vector<std::string> fields = transfertest::FieldNames(transfertest::Write(*settings, "BuildSettings"));
    // An assertion, because the positions below index into the list up to 15.
    ASSERT_EQ(16u, fields.size());
    EXPECT_EQ("levels", fields[0]);
    EXPECT_EQ("enableDynamicBatching", fields[9]);
    EXPECT_EQ("isDebugBuild", fields[10]);
    EXPECT_EQ("logToSharedFolder", fields[11]);
    EXPECT_EQ("m_Version", fields[13]);
    EXPECT_EQ("runtimeClassHashes", fields[15]);
}

TEST_F(BuildSettingsTest, TransferRoundTripsAndKeepsTheTypeTreeShape) {
    StoredNode stored = StoredLevels({"Assets/A.scene", "Assets/B.scene"});
    StoredNode hashes = StoredHashes({{21, 7}, {3, 9}});
    // The hash tree has a root of its own; only its map node is copied over, so that one root
    // carries both parts.
    stored.children.push_back(hashes.children[0]);
    // Both flags are the opposite of their defaults, so a field skipped while reading would show
    // up below.
    stored.children.push_back(StoredNode::Number("enableDynamicBatching", "bool", 0));
    stored.children.push_back(StoredNode::Number("logToSharedFolder", "bool", 1));
    StoredNode& version = stored.Add("m_Version", "string");
    version.text = "3.5.5f2";
    Load(stored);

    StoredNode written = transfertest::Write(*settings, "BuildSettings");
    EXPECT_EQ(2, written.version);
    std::vector<std::string> tree = transfertest::Describe(written);
    EXPECT_EQ("levels vector 0", tree[0]);
    EXPECT_EQ("  Array Array 0", tree[1]);
    EXPECT_EQ("    data string 0", tree[2]);

    // The second instance is a local, so it ends before the fixture's own settings do.
    ScopedGlobalManager<BuildSettings> copy(kBuildSettings);
    transfertest::Read(*copy, written);
    copy->WakeAfterLoad(0);
    EXPECT_EQ(2, copy->GetLevelCount());
    EXPECT_EQ("B", copy->GetLevelName(1));
    EXPECT_FALSE(copy->GetEnableDynamicBatching());
    EXPECT_TRUE(copy->GetLogToSharedFolder());
    EXPECT_EQ("3.5.5f2", copy->GetVersion());
    EXPECT_EQ(GetNumericVersion("3.5.5f2"), copy->GetNumericVersion());
    EXPECT_EQ(9u, copy->GetClassHash(3));
    EXPECT_EQ(7u, copy->GetClassHash(21));
    std::vector<std::string> copyTree = transfertest::Describe(transfertest::Write(*copy, "BuildSettings"));
    // Compares the whole description, where the lines above look at its first three rows only.
    EXPECT_EQ(tree, copyTree);
}
