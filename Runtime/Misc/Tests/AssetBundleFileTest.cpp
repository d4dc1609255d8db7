/*
 * Checks the container parser against bytes made by the test writer: a good container, all its
 * prefixes up to the end of the directory, and copies damaged at known positions. The positions
 * are worked out by hand from the layout, so a change to the writer's layout or to the names in
 * the sample bundle moves them. Parsing has more than two outcomes, and the tests keep data that
 * is merely too short apart from data that is wrong.
 */
#include "Runtime/Misc/AssetBundleFile.h"
#include "Runtime/Misc/Tests/OrvexRawWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<unsigned char> TwoFileBundle() {
    OrvexRawWriter writer;
    writer.files = {{"CustomAssetBundle-1", "first file"}, {"CustomAssetBundle-1.resS", "second"}};
    writer.levelCount = 2;
    return writer.Write();
}

TEST(AssetBundleFile, ParsesHeaderAndDirectoryOfAWrittenContainer) {
    const std::vector<unsigned char> bytes = TwoFileBundle();
    AssetBundleFile::Header header;
    std::vector<AssetBundleDirectoryEntry> entries;
    ASSERT_EQ(AssetBundleFile::ParseContainer(bytes.data(), bytes.size(), header, &entries), AssetBundleFile::kParsed);
    EXPECT_EQ(header.signature, "OrvexRaw");
    EXPECT_EQ(header.levelCount, 2u);
    // 67 in all: the fixed part, two levels of 8 bytes each, and 8 more bytes, the last four of
    // which hold the directory size.
    EXPECT_EQ(header.headerSize, 43u + 16u + 8u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "CustomAssetBundle-1");
    // Reads the bytes back through the entry, which shows that offsets count from the start of the
    // container and not from the end of the header.
    EXPECT_EQ(std::string(bytes.begin() + entries[0].offset, bytes.begin() + entries[0].offset + entries[0].size),
              "first file");
    EXPECT_EQ(std::string(bytes.begin() + entries[1].offset, bytes.begin() + entries[1].offset + entries[1].size),
              "second");
    EXPECT_EQ(AssetBundleFile::CompleteSize(header, entries), bytes.size());
}

TEST(AssetBundleFile, EveryPrefixOfAContainerIsIncompleteNotInvalid) {
    const std::vector<unsigned char> bytes = TwoFileBundle();
    AssetBundleFile::Header header;
    // 132: the 67 bytes of the header, 4 for the entry count, then per entry the name with its
    // terminator (19 + 1 and 24 + 1) and 4 bytes each for offset and size.
    const size_t directoryEnd = 43 + 16 + 8 + 4 + (20 + 8) + (25 + 8);
    for (size_t size = 0; size < directoryEnd; ++size) {
        EXPECT_NE(AssetBundleFile::ParseContainer(bytes.data(), size, header, nullptr), AssetBundleFile::kInvalid)
            << size;
    }
}

// One kind of damage, applied in place to a fresh copy of the sample bundle, so the cases do not
// add up.
struct Corruption {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
};

// Crafted headers: each must be refused, never read outside the data.
TEST(AssetBundleFile, CraftedHeadersAreRefused) {
    // The entry count is at 67 and the first name at 71. That name takes 20 bytes, so its offset
    // field is at 91 and its size field at 95.
    const size_t directoryAt = 43 + 16 + 8;
    const Corruption cases[] = {
        {"header size below its fixed part",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, OrvexRawWriter::kHeaderSizeAt, 20); }},
        {"huge level count",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, OrvexRawWriter::kLevelCountAt, 0xFFFFFFFF); }},
        {"directory larger than the data",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, directoryAt - 4, 0x7FFFFFFF); }},
        {"entry count beyond the directory",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, directoryAt, 1000000); }},
        {"entry offset past the end",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, directoryAt + 4 + 20, 0xFFFFFF00); }},
        {"entry size past the end",
         [](std::vector<unsigned char>& b) { OrvexRawWriter::SetNumber(b, directoryAt + 4 + 24, 0x10000); }},
        {"unterminated version string",
         [](std::vector<unsigned char>& b) {
             // Leaves no terminator from byte 13 to the end of the fixed part, so a string read
             // there would run on.
             for (size_t i = 13; i < 43; ++i) b[i] = 'x';
         }},
    };
    for (const Corruption& corruption : cases) {
        std::vector<unsigned char> bytes = TwoFileBundle();
        corruption.apply(bytes);
        AssetBundleFile::Header header;
        std::vector<AssetBundleDirectoryEntry> entries;
        EXPECT_NE(AssetBundleFile::ParseContainer(bytes.data(), bytes.size(), header, &entries),
                  AssetBundleFile::kParsed)
            << corruption.name;
        // A refused container must not hand out the entries read before the damage was met.
        EXPECT_TRUE(entries.empty()) << corruption.name;
    }
}

// The fixed header parses under another signature, so a caller can name the signature it found;
// only the full parse insists on the expected one.
TEST(AssetBundleFile, OtherSignatureIsNotAContainer) {
    OrvexRawWriter writer;
    writer.signature = "OrvexWeb";
    writer.files = {{"CustomAssetBundle-1", "x"}};
    const std::vector<unsigned char> bytes = writer.Write();
    AssetBundleFile::Header header;
    EXPECT_EQ(AssetBundleFile::ParseFixedHeader(bytes.data(), bytes.size(), header), AssetBundleFile::kParsed);
    EXPECT_EQ(header.signature, "OrvexWeb");
    EXPECT_EQ(AssetBundleFile::ParseContainer(bytes.data(), bytes.size(), header, nullptr), AssetBundleFile::kInvalid);
}

}  // namespace
