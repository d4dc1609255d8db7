#include "SerializedTools/SerializedFileWriter.h"

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// string "name", then an array of SInt16, aligned after both.
TypeTree RecordTree() {
    TypeTree root;
    root.m_Type = "Record";
    root.m_Name = "Base";
    TypeTree& number = root.AddChild();
    number.m_Type = "SInt32";
    number.m_Name = "number";
    number.m_ByteSize = 4;
    TypeTree& text = root.AddChild();
    text.m_Type = "string";
    text.m_Name = "name";
    TypeTree& array = text.AddChild();
    array.m_Type = "Array";
    array.m_Name = "Array";
    array.m_IsArray = 1;
    array.m_MetaFlag = kAlignAfter;
    TypeTree& size = array.AddChild();
    size.m_Type = "SInt32";
    size.m_Name = "size";
    size.m_ByteSize = 4;
    TypeTree& character = array.AddChild();
    character.m_Type = "char";
    character.m_Name = "data";
    character.m_ByteSize = 1;
    TypeTree& wide = root.AddChild();
    wide.m_Type = "UInt64";
    wide.m_Name = "wide";
    wide.m_ByteSize = 8;
    return root;
}

TEST(SerializedFileWriterTest, StreamedDataIsSwappedAlongItsTree) {
    // 7, "abc" padded to 4, then a 64-bit value.
    std::vector<uint8_t> data = {7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(SwapStreamedData(RecordTree(), data));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 7, 0, 0, 0, 3, 'a', 'b', 'c', 0, 8, 7, 6, 5, 4, 3, 2, 1}), data);

    std::vector<uint8_t> shortData = {7, 0, 0, 0, 9, 0, 0, 0, 'a'};
    EXPECT_FALSE(SwapStreamedData(RecordTree(), shortData));
}

TEST(SerializedFileWriterTest, PaddingIsDroppedAlongTheTreeInEitherByteOrder) {
    const std::vector<uint8_t> data = {7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> little = data;
    ASSERT_TRUE(DropStreamedPadding(RecordTree(), little, false));
    EXPECT_EQ((std::vector<uint8_t>{7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 1, 2, 3, 4, 5, 6, 7, 8}), little);
    std::vector<uint8_t> big = data;
    ASSERT_TRUE(DropStreamedPadding(RecordTree(), big, true));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 7, 0, 0, 0, 3, 'a', 'b', 'c', 8, 7, 6, 5, 4, 3, 2, 1}), big);

    std::vector<uint8_t> shortData = {7, 0, 0, 0, 9, 0, 0, 0, 'a'};
    EXPECT_FALSE(DropStreamedPadding(RecordTree(), shortData, false));
    EXPECT_EQ(9u, shortData.size());
}

TEST(SerializedFileWriterTest, OlderTreeNodeFormsReadBackInTheirVersion) {
    const TypeTree tree = RecordTree();
    for (int version : {2, 3, 4, 9}) {
        for (bool swap : {false, true}) {
            SCOPED_TRACE(version);
            std::vector<uint8_t> bytes;
            WriteTypeTreeBinary(tree, bytes, swap, version);
            TypeTree read;
            const uint8_t* cursor = bytes.data();
            ASSERT_TRUE(ReadTypeTreeBinary(read, cursor, bytes.data() + bytes.size(), version, swap));
            EXPECT_EQ(bytes.data() + bytes.size(), cursor);
            // Version 3 keeps no meta flags, so the align-after bit is lost there.
            EXPECT_EQ(version != 3, tree.IsEqual(read));
        }
    }
}

TEST(SerializedFileWriterTest, HeaderFieldsAreBigEndianAndPlaceTheMetadata) {
    for (uint32_t version : {6u, 9u}) {
        SerializedFileWriter writer(version, false);
        writer.AddObjectData(1, 49, 0, std::vector<uint8_t>(12, 0xAB));
        const std::vector<uint8_t> bytes = writer.Write();
        uint32_t fields[4];
        std::memcpy(fields, bytes.data(), 16);
        for (uint32_t& field : fields) SwapEndianBytes(field);
        EXPECT_EQ(bytes.size(), fields[1]);
        EXPECT_EQ(version, fields[2]);
        const std::vector<uint8_t> metadata = writer.WriteMetadata();
        if (version == 9) {
            EXPECT_EQ(metadata.size(), fields[0]);
            EXPECT_EQ(0, std::memcmp(&bytes[20], metadata.data(), metadata.size()));
            EXPECT_EQ(0xAB, bytes[fields[3]]);
        } else {
            EXPECT_EQ(metadata.size() + 1, fields[0]);
            EXPECT_EQ(0, bytes[bytes.size() - fields[0]]);
            EXPECT_EQ(0xAB, bytes[20]);
        }
    }
}

}  // namespace
