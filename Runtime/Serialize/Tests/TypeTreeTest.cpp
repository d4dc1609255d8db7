#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kInvalidHeader = "Fatal error while reading file. Header is invalid!";

TypeTree Leaf(const char* name, const char* type, int byteSize, uint32_t metaFlags = 0) {
    TypeTree node;
    node.m_Name = name;
    node.m_Type = type;
    node.m_ByteSize = byteSize;
    node.m_MetaFlag = metaFlags;
    return node;
}

TypeTree Colour() {
    TypeTree root = Leaf("Base", "Thing", 16);
    TypeTree& color = root.AddChild();
    color = Leaf("m_Color", "ColorRGBA", 16, 0x200000);
    const char* channels[] = {"r", "g", "b", "a"};
    for (const char* channel : channels) {
        TypeTree& node = color.AddChild();
        node = Leaf(channel, "float", 4, 1);
        node.m_Index = 3;
    }
    for (TypeTree& child : color.m_Children) child.m_Father = &color;
    color.m_Father = &root;
    return root;
}

// A chain of nodes, each the only child of the one before.
TypeTree Chain(int levels) {
    TypeTree root = Leaf("level", "Record", -1);
    TypeTree* node = &root;
    for (int level = 2; level <= levels; ++level) {
        TypeTree& child = node->AddChild();
        child.m_Name = "level";
        child.m_Type = "Record";
        node = &child;
    }
    return root;
}

bool ReadBack(const std::vector<uint8_t>& bytes, TypeTree& tree, int version = 9, bool swap = false) {
    const uint8_t* cursor = bytes.data();
    return ReadTypeTreeBinary(tree, cursor, bytes.data() + bytes.size(), version, swap);
}

void AppendNumber(std::vector<uint8_t>& bytes, int32_t value) {
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendText(std::vector<uint8_t>& bytes, const char* text) { bytes.insert(bytes.end(), text, text + std::strlen(text) + 1); }

}  // namespace

TEST(TypeTreeTest, BinaryFormRoundTripsInEitherByteOrder) {
    TypeTree tree = Colour();
    for (bool swap : {false, true}) {
        std::vector<uint8_t> bytes;
        WriteTypeTreeBinary(tree, bytes, swap);
        TypeTree read;
        ASSERT_TRUE(ReadBack(bytes, read, 9, swap));
        EXPECT_TRUE(tree.IsEqual(read));
        const TypeTree& channel = read.m_Children.front().m_Children.back();
        EXPECT_EQ(3, channel.m_Index);
        EXPECT_EQ(1u, channel.m_MetaFlag);
        EXPECT_EQ(&read.m_Children.front(), channel.m_Father);
        EXPECT_EQ(-1, channel.m_ByteOffset);
    }
}

TEST(TypeTreeTest, DepthAndChildLimits) {
    const struct {
        const char* what;
        TypeTree tree;
        bool accepted;
    } cases[] = {
        {"50 levels", Chain(50), true},
        {"51 levels", Chain(51), false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        WriteTypeTreeBinary(c.tree, bytes, false);
        ReportRecorder reports;
        TypeTree read;
        EXPECT_EQ(c.accepted, ReadBack(bytes, read)) << c.what;
        EXPECT_EQ(c.accepted ? 0u : 1u, reports.messages().size()) << c.what;
        if (!c.accepted && !reports.messages().empty()) {
            EXPECT_EQ(kInvalidHeader, reports.messages()[0]);
        }
    }
    for (int children : {5000, 5001}) {
        TypeTree wide = Leaf("Base", "Wide", -1);
        for (int i = 0; i < children; ++i) wide.AddChild() = Leaf("x", "float", 4);
        std::vector<uint8_t> bytes;
        WriteTypeTreeBinary(wide, bytes, false);
        ReportRecorder reports;
        TypeTree read;
        EXPECT_EQ(children == 5000, ReadBack(bytes, read)) << children;
    }
}

TEST(TypeTreeTest, NegativeChildCountAndTruncatedTreesAreRefused) {
    std::vector<uint8_t> negative;
    AppendText(negative, "Thing");
    AppendText(negative, "Base");
    for (int32_t value : {4, 0, 0, 1, 0, -1}) AppendNumber(negative, value);
    ReportRecorder reports;
    TypeTree read;
    EXPECT_FALSE(ReadBack(negative, read));

    std::vector<uint8_t> whole;
    WriteTypeTreeBinary(Colour(), whole, false);
    for (size_t length = 0; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        TypeTree partial;
        EXPECT_FALSE(ReadBack(cut, partial)) << length;
    }
}

TEST(TypeTreeTest, OlderFormatsStoreFewerFields) {
    std::vector<uint8_t> version3;
    AppendText(version3, "float");
    AppendText(version3, "x");
    for (int32_t value : {4, 0, 1, 0}) AppendNumber(version3, value);  // size, isArray, version, children
    TypeTree read3;
    ASSERT_TRUE(ReadBack(version3, read3, 3));
    EXPECT_EQ(-1, read3.m_Index);
    EXPECT_EQ(0u, read3.m_MetaFlag);
    EXPECT_EQ(4, read3.m_ByteSize);

    std::vector<uint8_t> version2;
    AppendText(version2, "float");
    AppendText(version2, "x");
    for (int32_t value : {4, 777, 5, 0, 1, 0x4000, 0}) AppendNumber(version2, value);
    TypeTree read2;
    ASSERT_TRUE(ReadBack(version2, read2, 2));
    EXPECT_EQ(5, read2.m_Index);
    EXPECT_EQ(0x4000u, read2.m_MetaFlag);
}

TEST(TypeTreeTest, EqualityIgnoresIndexArrayMarkAndMetaFlagsOtherThanAlignAfter) {
    const struct {
        const char* what;
        void (*change)(TypeTree& leaf);
        bool equal;
    } cases[] = {
        {"index", [](TypeTree& leaf) { leaf.m_Index = 99; }, true},
        {"array mark", [](TypeTree& leaf) { leaf.m_IsArray = 1; }, true},
        {"other meta flag", [](TypeTree& leaf) { leaf.m_MetaFlag |= 0x800; }, true},
        {"align after", [](TypeTree& leaf) { leaf.m_MetaFlag |= kAlignAfter; }, false},
        {"byte size", [](TypeTree& leaf) { leaf.m_ByteSize = 8; }, false},
        {"type", [](TypeTree& leaf) { leaf.m_Type = "int"; }, false},
        {"version", [](TypeTree& leaf) { leaf.m_Version = 2; }, false},
        {"children", [](TypeTree& leaf) { leaf.AddChild(); }, false},
    };
    for (const auto& c : cases) {
        TypeTree changed = Colour();
        c.change(changed.m_Children.front().m_Children.front());
        EXPECT_EQ(c.equal, Colour().IsEqual(changed)) << c.what;
    }
}

TEST(TypeTreeTest, PathLookupFollowsChildNames) {
    TypeTree tree = Colour();
    const TypeTree* color = FindTypeTreeNodeByPath(tree, "m_Color");
    ASSERT_NE(nullptr, color);
    EXPECT_EQ("ColorRGBA", color->m_Type);
    const TypeTree* red = FindTypeTreeNodeByPath(tree, "m_Color.r");
    ASSERT_NE(nullptr, red);
    EXPECT_EQ("r", red->m_Name);
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Color.x"));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Col"));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Color.rr"));
}

TEST(TypeTreeTest, CopiesAreDeepAndPointAtTheirOwnParents) {
    TypeTree original = Colour();
    TypeTree copy = original;
    original.m_Children.front().m_Children.front().m_Name = "changed";
    const TypeTree& color = copy.m_Children.front();
    EXPECT_EQ("r", color.m_Children.front().m_Name);
    EXPECT_EQ(&copy, color.m_Father);
    EXPECT_EQ(&color, color.m_Children.front().m_Father);
}

TEST(TypeTreeTest, TextDumpIndentsChildren) {
    TypeTree x = Leaf("x", "float", 4);
    std::string text;
    x.DumpText(text, 2);
    EXPECT_EQ("\t\tx Type:float ByteSize:4 MetaFlag:0\n", text);
    TypeTree array = Leaf("Array", "Array", -1, 1);
    array.m_IsArray = 1;
    array.AddChild() = Leaf("size", "SInt32", 4);
    text.clear();
    array.DumpText(text, 0);
    EXPECT_EQ("Array Type:Array ByteSize:-1 MetaFlag:1 IsArray\n\tsize Type:SInt32 ByteSize:4 MetaFlag:0\n", text);
}
