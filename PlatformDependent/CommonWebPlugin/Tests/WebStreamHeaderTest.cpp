/*
 * Checks ParseWebStreamHeader and StoredWebStreamDataSize on containers that WriteWebStream builds
 * in memory, so the writer and the parser are held to one layout. Containers of format versions 1
 * to 3 must parse; the failing cases then cut the bytes short or overwrite a field in place.
 * HeaderSizeField finds the point from which the later fields are addressed, and PutBigEndian
 * writes the new values there.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

#include "WebStreamWriter.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Container(uint32_t formatVersion, bool compressed = false) {
    WebStreamLayout layout;
    layout.compressed = compressed;
    layout.formatVersion = formatVersion;
    // Two counts give a level table of two entries; the field offsets and the bad level counts in
    // the tests rely on that.
    layout.levelFileCounts = {1, 2};
    return WriteWebStream({{"level0", std::vector<uint8_t>(10, 1)}, {"level1", std::vector<uint8_t>(20, 2)}}, layout);
}

int Parse(WebStreamHeader& header, const std::vector<uint8_t>& bytes, size_t count) {
    // The count is capped at the buffer's size; a smaller one stands for a download still under
    // way.
    return ParseWebStreamHeader(header, bytes.data(), bytes.data() + std::min(count, bytes.size()));
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    // Most significant byte first: 3 becomes 00 00 00 03. The four bytes must already exist, as
    // nothing grows here.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Offset of the header-size field: signature, version, two version strings, reserved word.
size_t HeaderSizeField(const std::vector<uint8_t>& bytes) {
    // 9 is the eight-letter signature with its zero byte, the same for both signatures; 4 is the
    // format version.
    size_t at = 9 + 4;
    while (bytes[at] != 0) ++at;
    ++at;
    while (bytes[at] != 0) ++at;
    return at + 1 + 4;
}

}  // namespace

TEST(WebStreamHeader, EachFormatVersionReadsItsFields) {
    for (uint32_t version : {1u, 2u, 3u}) {
        std::vector<uint8_t> bytes = Container(version, true);
        WebStreamHeader header;
        ASSERT_EQ(kWebStreamHeaderParsed, Parse(header, bytes, bytes.size())) << version;
        EXPECT_TRUE(header.parsed);
        EXPECT_TRUE(header.compressed);
        EXPECT_EQ(version, header.formatVersion);
        EXPECT_EQ("3.x.x", header.firstVersion);
        ASSERT_EQ(2u, header.levels.size());
        // Ends are cumulative, so the second level adds just the 20 bytes of level1.
        EXPECT_EQ(header.levels[0].uncompressedEnd + 20, header.levels[1].uncompressedEnd);
        EXPECT_EQ(version >= 2 ? bytes.size() : 0u, header.completeFileSize) << version;
    }
}

// Versions that carry the complete size are refused when it is below the header size;
// version 1 carries none (0) and is read, its stored data being what the last level needs.
TEST(WebStreamHeader, StoredContainerSmallerThanItsHeaderIsRefused) {
    for (uint32_t version : {1u, 2u, 3u}) {
        WebStreamHeader header;
        std::vector<uint8_t> stored = Container(version);
        // This parse has to succeed first: it fills headerSize, from which the too small complete
        // size below is made.
        ASSERT_EQ(kWebStreamHeaderParsed, Parse(header, stored, stored.size())) << version;
        EXPECT_FALSE(header.compressed);
        EXPECT_EQ(int64_t(stored.size() - header.headerSize), StoredWebStreamDataSize(header)) << version;
        if (version == 1) continue;
        // The complete size follows the two entries of the level table.
        PutBigEndian(stored, HeaderSizeField(stored) + 12 + 2 * 8, header.headerSize - 1);
        EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, stored, stored.size())) << version;
    }
}

TEST(WebStreamHeader, ShortOrForeignBytesAndBadCounts) {
    std::vector<uint8_t> bytes = Container(3, true);
    WebStreamHeader header;
    EXPECT_EQ(kWebStreamHeaderNeedsMoreData, Parse(header, bytes, 10));
    // The header size itself can be read here, but only two bytes follow it, so the header is
    // still incomplete.
    EXPECT_EQ(kWebStreamHeaderNeedsMoreData, Parse(header, bytes, HeaderSizeField(bytes) + 6));

    // Twelve bytes without a zero byte are already too long for a signature, so waiting for more
    // is pointless.
    std::vector<uint8_t> html = {'<', 'h', 't', 'm', 'l', '>', '<', 'b', 'o', 'd', 'y', '>'};
    EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, html, html.size()));
    std::vector<uint8_t> other = bytes;
    other[5] = 'w';
    EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, other, other.size()));

    const size_t sizeField = HeaderSizeField(bytes);
    std::vector<uint8_t> firstLevels = bytes;
    PutBigEndian(firstLevels, sizeField + 4, 3);  // levels before first load above the count of 2
    EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, firstLevels, firstLevels.size()));

    std::vector<uint8_t> hugeCount = bytes;
    // The count must be refused against the bytes left in the header, before a table of that
    // length is allocated.
    PutBigEndian(hugeCount, sizeField + 8, 0x7FFFFFFF);
    EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, hugeCount, hugeCount.size()));
    EXPECT_TRUE(header.levels.size() <= 2u);

    std::vector<uint8_t> shortHeader = bytes;
    // The header now ends four bytes after its size field: the levels before first load fit, the
    // level count does not. All bytes are present, so the answer is invalid, not more data.
    PutBigEndian(shortHeader, sizeField, static_cast<uint32_t>(sizeField + 8));
    EXPECT_EQ(kWebStreamHeaderInvalid, Parse(header, shortHeader, shortHeader.size()));
}
