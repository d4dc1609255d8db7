/*
 * Tests how a text asset stores its text: SetScript filters a text the managed runtime refuses,
 * SetScriptText can be told to keep it, and reading through the serializer bypasses the filter.
 * SetUp has to start the managed runtime, since without one the asset accepts any text as it is
 * and the filtering cases would fail.
 */
#include "Runtime/Mono/TextAsset.h"

#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

using transfertest::StoredNode;

namespace {

class TextAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartManagedRuntimeForTests();
        asset = CreateObjectAtRuntime<TextAsset>();
    }
    void TearDown() override { DeleteObjectNow(asset); }
    TextAsset* asset = nullptr;
};

}  // namespace

TEST_F(TextAssetTest, SetScriptKeepsValidTextAndDropsTheBytesOfInvalidText) {
    struct Case {
        std::string text;
        std::string stored;
    } cases[] = {
        {"plain\ttext\nwith controls\r", "plain\ttext\nwith controls\r"},
        {"caf\xC3\xA9 \xE3\x81\x82", "caf\xC3\xA9 \xE3\x81\x82"},
        {"ab\xFF" "cd", "abcd"},
        {"x\x7F\xFFy\xC3\xA9", "xy"},  // once invalid, 127 and every byte above go
    };
    for (const Case& c : cases) {
        // Success is reported even when bytes were dropped, so only the stored text shows whether
        // it was changed.
        EXPECT_TRUE(asset->SetScript(c.text));
        EXPECT_EQ(c.stored, asset->GetScriptText()) << c.text;
    }
}

TEST_F(TextAssetTest, KeepUnchangedStoresInvalidBytesAsGiven) {
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the escape before them.
    std::string bytes = "ab\xFF\x80" "cd";
    EXPECT_TRUE(asset->SetScriptText(bytes, true));
    EXPECT_EQ(bytes, asset->GetScriptText());
    EXPECT_EQ("", asset->GetScriptClassName());
}

TEST_F(TextAssetTest, StoredTextIsReadBackExactly) {
    StoredNode stored("Base", "TextAsset");
    stored.Add("m_Name", "string", 1).text = "notes";
    // The length is passed because a plain C string would end at the zero byte, after five bytes.
    stored.Add("m_Script", "string", 1).text = std::string("raw \xFF\x00 bytes", 11);
    stored.Add("m_PathName", "string", 1).text = "Assets/notes.bytes";
    transfertest::Read(*asset, stored);
    EXPECT_EQ(std::string("raw \xFF\x00 bytes", 11), asset->GetScriptText());
    EXPECT_EQ("Assets/notes.bytes", asset->GetPathName());
    EXPECT_STREQ("notes", asset->GetName());

    // Pins the field order of the written form, with the base class's name first, and the version
    // of each field.
    StoredNode written = transfertest::Write(*asset, "TextAsset");
    EXPECT_EQ((std::vector<std::string>{"m_Name string 1", "m_Script string 1", "m_PathName string 1"}),
              transfertest::Describe(written));
}
