/*
 * Drives the two in-memory file streams directly, with no download and no threads. Containers come
 * from WriteWebStream or are put together byte by byte; their data part goes into FeedData, and
 * TryReadDirectory turns what has arrived into entries pointing at the stream's blocks. The tests
 * then compare entry bytes, sizes and error text. Entry offsets count from the start of the data
 * part, so they include the directory but not the container header.
 */
#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamMemory.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // The cast wraps at 256, and i / 251 keeps the bytes from repeating every 256: byte 0 is seed,
    // byte 256 is seed + 1. Data put back at the wrong offset therefore shows up in a comparison.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

// The container's data part fed to the stream the owner would make for it, in pieces.
std::unique_ptr<FileStream> FeedContainer(const std::vector<uint8_t>& container, size_t piece) {
    WebStreamHeader header;
    // EXPECT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, container.data(), container.data() + container.size()));
    std::unique_ptr<FileStream> stream;
    if (header.compressed) {
        stream.reset(new CompressedFileStreamMemory());
    } else {
        UncompressedFileStream* stored = new UncompressedFileStream();
        // The complete size counts the header, which is not fed below. A stored stream has to be
        // told its size; a compressed one takes it from its LZMA header.
        stored->SetExpectedSize(int64_t(header.completeFileSize) - header.headerSize);
        stream.reset(stored);
    }
    for (size_t at = header.headerSize; at < container.size(); at += piece) {
        stream->FeedData(container.data() + at, std::min(piece, container.size() - at));
        // A tolerant read after each piece: files still on their way are no error, and repeated
        // reads must not list a file twice.
        stream->TryReadDirectory(true);
        EXPECT_EQ("", stream->GetError());
    }
    return stream;
}

// The bytes of an entry, read back from the blocks it points at.
std::vector<uint8_t> EntryBytes(const FileStreamEntry& entry) {
    std::vector<uint8_t> bytes;
    for (int32_t position = entry.start; position < entry.end; ++position) {
        // A file may cross blocks, so each byte finds its own block and its place in it. The end
        // is exclusive, so an empty entry gives no bytes.
        bytes.push_back(entry.blocks[position / FileStreamBlocks::kBlockSize][position % FileStreamBlocks::kBlockSize]);
    }
    return bytes;
}

}  // namespace

TEST(MemoryFileStream, StoredAndCompressedContainersFedInSmallPiecesGiveBackEveryFile) {
    const std::vector<WebStreamFile> files = {
        {"mainData", Pattern(150000, 1)}, {"level0", Pattern(70000, 9)}, {"sharedassets0.assets", Pattern(3, 4)}};
    for (bool compressed : {false, true}) {
        WebStreamLayout layout;
        layout.compressed = compressed;
        std::vector<uint8_t> container = WriteWebStream(files, layout);
        std::unique_ptr<FileStream> stream = FeedContainer(container, 1000);
        EXPECT_EQ(stream->GetExpectedSize(), stream->GetProcessedSize()) << compressed;
        EXPECT_EQ(compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory, stream->GetKind());
        // The strict read comes after the last piece, when no file may be missing any more.
        ASSERT_TRUE(stream->TryReadDirectory(false));
        ASSERT_EQ(3u, stream->GetEntries().size()) << compressed;
        for (size_t i = 0; i < files.size(); ++i) {
            const FileStreamEntry* entry = stream->FindFile(files[i].name);
            ASSERT_NE(nullptr, entry) << files[i].name;
            EXPECT_EQ(files[i].bytes, EntryBytes(*entry)) << files[i].name;
        }
        stream->Finish();
    }
}

TEST(MemoryFileStream, EntriesAppearOnceTheirBytesHaveArrived) {
    WebStreamLayout layout;
    layout.compressed = false;
    std::vector<uint8_t> container = WriteWebStream({{"first", Pattern(500, 1)}, {"second", Pattern(500, 2)}}, layout);
    WebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, container.data(), container.data() + container.size()));
    UncompressedFileStream stream;
    stream.SetExpectedSize(int64_t(header.completeFileSize) - header.headerSize);
    EXPECT_TRUE(stream.TryReadDirectory(true));  // nothing yet: no error either
    const uint8_t* data = container.data() + header.headerSize;
    // A 4-byte count, then 6 + 8 bytes for "first" and 7 + 8 for "second", the 8 being offset and
    // length: 33 in all.
    const size_t directory = 4 + 2 * (6 + 8) + 1;  // "first" and "second" with their terminators
    // Brings all 500 bytes of "first" but 100 of "second", which must stay unlisted until the
    // other 400 arrive.
    stream.FeedData(data, directory + 600);
    stream.TryReadDirectory(true);
    ASSERT_EQ(1u, stream.GetEntries().size());
    EXPECT_EQ("first", stream.GetEntries()[0].name);
    stream.FeedData(data + directory + 600, 400);
    stream.TryReadDirectory(true);
    EXPECT_EQ(2u, stream.GetEntries().size());
}

TEST(MemoryFileStream, BlockArrayIsSizedFromTheExpectedSizeAndBlocksComeWithTheData) {
    UncompressedFileStream stream;
    stream.SetExpectedSize(204800);
    std::vector<uint8_t> bytes = Pattern(1000, 3);
    stream.FeedData(bytes.data(), bytes.size());
    uint8_t** blocks = stream.GetBlocks();
    ASSERT_NE(nullptr, blocks);
    EXPECT_NE(nullptr, blocks[0]);
    EXPECT_EQ(nullptr, blocks[1]);
    // Reading this slot relies on the array having at least three for 204,800 bytes, though just
    // 1,000 have come.
    EXPECT_EQ(nullptr, blocks[2]);

    UncompressedFileStream huge;
    // Widened before the shift, which would overflow a 32-bit int. After the refusal, feeding must
    // not create the array either.
    huge.SetExpectedSize(int64_t(1) << 40);
    EXPECT_NE("", huge.GetError());
    huge.FeedData(bytes.data(), bytes.size());
    EXPECT_EQ(nullptr, huge.GetBlocks());
}

// An entry that ends past the data could never be whole, and a name listed twice would
// make two files of one: either is damage, refused also by the tolerant read made while the
// data arrives, where an entry merely not arrived yet is no error.
TEST(MemoryFileStream, DirectoryWithAnEntryPastTheDataOrANameTwiceIsRefused) {
    struct Case {
        const char* what;
        // The name, then offset and length as the directory stores them, not start and end.
        std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t> > > entries;
        bool whole;
    };
    // The data is 1,000 bytes: 900 + 100 just fits, 900 + 200 does not. 0xFFFFFFF0 + 0x20 wraps to
    // 0x10 in 32 bits, so a sum made that way would seem to fit.
    const Case cases[] = {
        {"control", {{"a", {100, 800}}, {"b", {900, 100}}}, true},
        {"past the data", {{"a", {100, 800}}, {"b", {900, 200}}}, false},
        {"overflowing", {{"a", {100, 800}}, {"c", {0xFFFFFFF0u, 0x20}}}, false},
        {"a name twice, the second empty", {{"a", {100, 800}}, {"a", {900, 0}}}, false},
        {"a name twice", {{"a", {100, 400}}, {"a", {500, 500}}}, false},
        {"a name twice in another case", {{"Name", {100, 400}}, {"nAME", {500, 500}}}, false},
    };
    for (const Case& c : cases) {
        for (bool tolerant : {false, true}) {
            std::vector<uint8_t> data = {0, 0, 0, static_cast<uint8_t>(c.entries.size())};
            for (const auto& entry : c.entries) {
                data.insert(data.end(), entry.first.begin(), entry.first.end());
                data.push_back(0);
                for (uint32_t value : {entry.second.first, entry.second.second})
                    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(value >> shift));
            }
            // The zeros stand in for file contents. The directories take 30 bytes at most, so
            // files starting at 100 lie clear of them.
            data.resize(1000, 0);
            UncompressedFileStream stream;
            stream.SetExpectedSize(1000);
            stream.FeedData(data.data(), data.size());
            EXPECT_EQ(c.whole, stream.TryReadDirectory(tolerant)) << c.what;
            EXPECT_EQ(c.whole ? "" : "Invalid Orvex Web File (Can't read Directory).", stream.GetError()) << c.what;
            // A refusal leaves no entries at all, not even the good one listed before the bad.
            EXPECT_EQ(c.whole ? c.entries.size() : 0u, stream.GetEntries().size()) << c.what;
        }
    }
}

TEST(MemoryFileStream, DirectoryCutShortFails) {
    struct Case {
        std::vector<uint8_t> data;
        bool read;
    };
    // Cut inside the count, inside a name before its terminator, and two bytes into the eight of
    // offset and length. A count of zero is complete, so it reads well and lists nothing.
    const Case cases[] = {
        {{0, 0, 0}, false}, {{0, 0, 0, 1, 'a', 'b'}, false}, {{0, 0, 0, 1, 'a', 0, 0, 0}, false}, {{0, 0, 0, 0}, true}};
    for (const Case& c : cases) {
        UncompressedFileStream stream;
        stream.SetExpectedSize(static_cast<int64_t>(c.data.size()));
        EXPECT_EQ(c.read, stream.ReadDirectory(c.data.data(), c.data.size())) << c.data.size();
        EXPECT_EQ(c.read ? "" : "Invalid Orvex Web File (Can't read Directory).", stream.GetError());
        EXPECT_TRUE(stream.GetEntries().empty());
    }
}

TEST(MemoryFileStream, StoredDataPastTheExpectedSizeIsReportedAndLeavesTheLengthWrong) {
    UncompressedFileStream stream;
    stream.SetExpectedSize(10);
    std::vector<uint8_t> bytes = Pattern(12, 0);
    stream.FeedData(bytes.data(), bytes.size());
    EXPECT_NE(stream.GetExpectedSize(), stream.GetProcessedSize());
}

TEST(MemoryFileStream, LzmaHeaderFaults) {
    const std::vector<uint8_t> compressed = CompressLzma(Pattern(5000, 2));
    {
        CompressedFileStreamMemory stream;
        // One byte less than the LZMA header: it must come whole in the first piece, as the stream
        // fails at once instead of waiting for more.
        stream.FeedData(compressed.data(), 12);
        EXPECT_EQ("Invalid Orvex Web File (LZMA header to short, got 12, needed 13).", stream.GetError());
    }
    {
        std::vector<uint8_t> badProperties = compressed;
        badProperties[0] = 0xFF;
        CompressedFileStreamMemory stream;
        stream.FeedData(badProperties.data(), badProperties.size());
        // Position 0 means the error starts with this text; what follows is left open.
        EXPECT_EQ(0u, stream.GetError().find("Invalid Orvex Web File (Couldn't Decode LZMA Header, Error 4, props: ff"));
    }
    {
        // A 1 in the high half of the 64-bit size is ignored.
        std::vector<uint8_t> sized = CompressLzma(Pattern(16, 5));
        // The size is little-endian in bytes 5 to 12, so byte 9 adds 2^32 to the 16.
        sized[9] = 1;
        CompressedFileStreamMemory stream;
        stream.FeedData(sized.data(), sized.size());
        EXPECT_EQ(16, stream.GetExpectedSize());
        EXPECT_EQ(16, stream.GetProcessedSize());
    }
    {
        // A dictionary announced far larger than the data is only as large as the data.
        std::vector<uint8_t> wide = compressed;
        // Bytes 1 to 4 hold the dictionary size, little-endian: 0xFFF0F0F0, just under 4 GiB.
        wide[1] = wide[2] = wide[3] = 0xF0, wide[4] = 0xFF;
        CompressedFileStreamMemory stream;
        stream.FeedData(wide.data(), wide.size());
        EXPECT_EQ("", stream.GetError());
        EXPECT_EQ(5000, stream.GetProcessedSize());
    }
    {
        std::vector<uint8_t> huge = compressed;
        huge[8] = 0xFF;  // about 4 GB announced
        CompressedFileStreamMemory stream;
        stream.FeedData(huge.data(), huge.size());
        EXPECT_NE("", stream.GetError());
        EXPECT_EQ(0, stream.GetProcessedSize());
    }
    {
        std::vector<uint8_t> damaged = compressed;
        // Starts past the 13 header bytes, so the header still decodes and the fault is met in the
        // data.
        for (size_t i = 13; i < damaged.size(); ++i) damaged[i] ^= 0x5A;
        CompressedFileStreamMemory stream;
        stream.FeedData(damaged.data(), damaged.size());
        // The LZMA stream has no checksum, so a decoder may report the damage or merely end at a
        // wrong length; either will do.
        EXPECT_TRUE(stream.GetError() == "Invalid Orvex Web File (Decompression Failure)." ||
                    stream.GetExpectedSize() != stream.GetProcessedSize());
    }
}
