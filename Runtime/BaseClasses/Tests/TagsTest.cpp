/*
 * Tests the tag and layer names: lookups in both directions, the reports for bad or duplicate
 * names, and the stored form. Load writes a StoredTags to bytes and reads them into the manager;
 * Save goes the other way. StoredTags therefore has to transfer its fields in the manager's order.
 */
#include "Runtime/BaseClasses/Tags.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The stored form of a tag manager: its tag list and its 32 layer names.
struct StoredTags {
    std::vector<std::string> tags;
    std::vector<std::string> layers = std::vector<std::string>(32);

    static const char* GetTypeString() { return "TagManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(tags, "tags");
        // Layers go out one at a time, so no count precedes them. One shared name is enough
        // because the byte stream is matched by order; the manager itself uses names such as
        // "Builtin Layer 7".
        for (std::string& layer : layers) transfer.Transfer(layer, "layer");
    }
};

class TagsTest : public ::testing::Test {
protected:
    TagsTest() : manager(kTagManager) { TagManager::RegisterDefaultTagsAndLayers(); }

    void Load(const StoredTags& stored) {
        StoredTags copy = stored;
        dynamic_array<uint8_t> bytes = WriteToBytes(copy);
        // The read must take exactly the bytes written, so a field that one side lacks shows up
        // here.
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*manager, bytes));
    }
    StoredTags Save() {
        dynamic_array<uint8_t> bytes = WriteToBytes(*manager);
        StoredTags stored;
        EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(stored, bytes));
        return stored;
    }

    ScopedGlobalManager<TagManager> manager;
};

}  // namespace

TEST_F(TagsTest, BuiltinTagsAndLayers) {
    EXPECT_EQ(5, StringToTag("MainCamera"));
    EXPECT_EQ(0, StringToTag("Untagged"));
    EXPECT_EQ(6, StringToTag("Player"));
    EXPECT_EQ("", TagToString(4));
    EXPECT_EQ("GameController", TagToString(7));
    EXPECT_EQ(-1, StringToTag("Nothing"));
    EXPECT_EQ(2, StringToLayer("Ignore Raycast"));
    EXPECT_EQ("Rodur", LayerToString(4));
    EXPECT_EQ("", LayerToString(3));
    EXPECT_EQ(-1, StringToLayer("Nothing"));
}

TEST_F(TagsTest, LayersOutsideTheRangeAreReported) {
    // 32 is the first index past the last layer, 31.
    for (int layer : {32, -1, -1000}) {
        ReportRecorder reports;
        EXPECT_EQ("", LayerToString(layer));
        ASSERT_EQ(1u, reports.messages().size()) << layer;
        EXPECT_EQ("Layer index out of bounds", reports.messages()[0]);
    }
}

TEST_F(TagsTest, UserTagsRoundTripWithOneTrailingEmptyName) {
    StoredTags stored;
    // User tags are numbered from 20000 by position: "Enemy" gets 20000, and the empty entry after
    // it leaves 20001 without a name.
    stored.tags = {"Enemy", ""};
    stored.layers[8] = "Water";
    Load(stored);
    EXPECT_EQ(20000, StringToTag("Enemy"));
    EXPECT_EQ("", TagToString(20001));
    EXPECT_EQ(8, StringToLayer("Water"));

    StoredTags saved = Save();
    EXPECT_EQ((std::vector<std::string>{"Enemy", ""}), saved.tags);
    EXPECT_EQ("Water", saved.layers[8]);
    // Layers 0 and 4 were loaded as empty strings, yet the builtin names survive and are saved.
    EXPECT_EQ("Default", saved.layers[0]);
    EXPECT_EQ("Rodur", saved.layers[4]);
}

TEST_F(TagsTest, AnEmptyListIsStoredAsOneEmptyName) {
    StoredTags saved = Save();
    EXPECT_EQ(std::vector<std::string>{""}, saved.tags);
}

TEST_F(TagsTest, StoredLayerNamesCannotReplaceTheBuiltinOnes) {
    StoredTags stored;
    stored.layers[4] = "Other";
    // "Rodur" already belongs to layer 4. Layer 9 still shows the name, but the lookup by name
    // stays with 4 and the clash is reported. The "Other" stored for layer 4 is dropped without a
    // report.
    stored.layers[9] = "Rodur";
    ReportRecorder reports;
    Load(stored);
    EXPECT_EQ("Rodur", LayerToString(4));
    EXPECT_EQ("Rodur", LayerToString(9));
    EXPECT_EQ(4, StringToLayer("Rodur"));
    EXPECT_EQ(-1, StringToLayer("Other"));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Default GameObject BitMask: Rodur already registered", reports.messages()[0]);
}

TEST_F(TagsTest, DuplicateUserTagKeepsTheFirstId) {
    StoredTags stored;
    // The repeated tag still takes up id 20001, so ids keep following list positions.
    stored.tags = {"Enemy", "Enemy", ""};
    ReportRecorder reports;
    Load(stored);
    EXPECT_EQ(20000, StringToTag("Enemy"));
    EXPECT_EQ("Enemy", TagToString(20001));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Default GameObject Tag: Enemy already registered", reports.messages()[0]);
}

TEST_F(TagsTest, TypeTreeNamesEveryLayerField) {
    TypeTree tree;
    BuildTypeTree(*manager, tree, 0);
    EXPECT_EQ("Base", tree.m_Name);
    EXPECT_EQ("TagManager", tree.m_Type);
    // One node for the tag list and one for each of the 32 layers.
    ASSERT_EQ(33u, tree.m_Children.size());
    const TypeTree* tags = FindTypeTreeNodeByPath(tree, "tags");
    ASSERT_NE(nullptr, tags);
    EXPECT_EQ("vector", tags->m_Type);
    // The kChildAligns bit is masked out so that the comparison covers only the other flags.
    EXPECT_EQ(2048u, tags->m_MetaFlag & ~uint32_t(kChildAligns));
    EXPECT_EQ("string", FindTypeTreeNodeByPath(tree, "tags.Array.data")->m_Type);
    EXPECT_EQ(16u, FindTypeTreeNodeByPath(tree, "Builtin Layer 7")->m_MetaFlag & 0xFFF);
    EXPECT_EQ(0u, FindTypeTreeNodeByPath(tree, "User Layer 8")->m_MetaFlag & 0xFFF);
    EXPECT_NE(nullptr, FindTypeTreeNodeByPath(tree, "User Layer 31"));
}

TEST_F(TagsTest, SwappedReadRestoresTheSameNames) {
    StoredTags stored;
    stored.tags = {"Swapped", ""};
    dynamic_array<uint8_t> bytes = WriteToBytes(stored);
    // The other byte order: every count and length reversed.
    std::vector<uint8_t> swapped = ToVector(bytes);
    // The first word is the tag count and has no text behind it; each later word is a length
    // followed by text padded to four bytes. "Swapped" has 7 letters and takes 4 + (7 + 3) / 4 * 4
    // = 12 bytes, so position runs 0, 4, 16, 20. The length comes from the unswapped bytes, since
    // the copy is already reversed there.
    for (size_t position = 0; position + 4 <= swapped.size();) {
        std::reverse(swapped.begin() + position, swapped.begin() + position + 4);
        int32_t length = 0;
        std::memcpy(&length, bytes.data() + position, 4);
        position += 4 + (position == 0 ? 0 : (static_cast<size_t>(length) + 3) / 4 * 4);
    }
    EXPECT_EQ(swapped.size(), ReadFromBytes<StreamReadSwapTransfer>(*manager, Bytes(swapped)));
    EXPECT_EQ(20000, StringToTag("Swapped"));
}
