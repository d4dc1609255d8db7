/*
 * Writes zip archives and reads them back, both intact ones and ones whose bytes are changed on
 * purpose. A reader indexes the names when it is constructed; openFile then makes an entry
 * current, and the size and read calls work on that entry. The damage tests find their target
 * through the zip layout and change the file before a reader opens it. Where an archive is read
 * back after a creator wrote it, the creator sits in an inner block so that it is destroyed first.
 */
#include "IO/ZipArchiveCreator.h"
#include "IO/ZipArchiveReader.h"

#include "ZipFixtures.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using namespace IOTest;

namespace {

typedef std::vector<std::string> Names;

// Failures come back as a marker text such as "<read -1>", so a comparison with the expected
// contents fails and shows the cause.
std::string readEntry(ZipArchiveReader& reader, const std::string& name) {
    if (!reader.openFile(name)) {
        return "<not opened>";
    }
    // The read call is given no length, so the buffer must already have the entry's full size. For
    // an empty entry, &buffer[0] is still a valid address.
    std::string buffer(reader.getCurrentFileSize(), '\0');
    int read = reader.readCurrentFile(&buffer[0]);
    if (read != static_cast<int>(buffer.size())) {
        return "<read " + std::to_string(read) + ">";
    }
    return buffer;
}

// The entries cover a name with a folder, a short text, a large text that compresses well, an
// entry without bytes and noise.
std::vector<ZipEntry> sampleEntries() {
    // Not in name order, so that the archive's own order differs from the index's.
    return {{"dir/b.txt", "bravo bravo"},
            {"a.txt", "alpha"},
            {"big.txt", compressibleText(200000)},
            {"empty.txt", ""},
            {"noise.bin", noisyBytes(3000)}};
}

// Flips bits of one byte of the file. Damaged archives give logged failures, never a crash.
void damage(const std::string& path, size_t offset) {
    std::string bytes = TestSupport::readFile(path);
    // An exclusive or with a nonzero value is sure to change the byte. The offset must lie inside
    // the file.
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    TestSupport::writeFile(path, bytes);
}

// The tests of this class run once for each writer in kZipWriters.
class ZipArchiveWrittenBy : public ::testing::TestWithParam<NamedZipWriter> {};

TEST_P(ZipArchiveWrittenBy, EntriesAreIndexedByNameAndReadInAnyOrder) {
    TestSupport::TempDir dir;
    std::vector<ZipEntry> entries = sampleEntries();
    ZipArchiveReader reader(GetParam().write(dir, "sample.zip", entries));
    EXPECT_EQ((Names{"a.txt", "big.txt", "dir/b.txt", "empty.txt", "noise.bin"}), reader.getFilenames());

    // Indexes into entries, not into the sorted names. They jump forward and back and repeat 1, 4
    // and 2, so reading must not depend on the position the previous entry left behind.
    const size_t order[] = {4, 1, 0, 2, 3, 1, 4, 2};
    for (size_t index : order) {
        const ZipEntry& entry = entries[index];
        // Comparing inside EXPECT_TRUE makes a failure print the entry's name and not 200000
        // characters of contents.
        EXPECT_TRUE(readEntry(reader, entry.name) == entry.contents) << entry.name;
        EXPECT_EQ(entry.contents.size(), reader.getCurrentFileSize()) << entry.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ZipArchiveWrittenBy, ::testing::ValuesIn(kZipWriters), writerName);

TEST(ZipArchiveTest, AnUnknownNameLeavesThePreviousEntryCurrent) {
    TestSupport::TempDir dir;
    ZipArchiveReader reader(zipWithCreator(dir, "sample.zip", sampleEntries()));
    ASSERT_TRUE(reader.openFile("dir/b.txt"));
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(reader.openFile("missing.txt"));
    EXPECT_TRUE(log.contains("openFile(missing.txt) ERROR! File not found in archive!\n"));
    // 11 is the length of "bravo bravo": the failed lookup neither closed the open entry nor moved
    // away from it.
    EXPECT_EQ(11u, reader.getCurrentFileSize());
    std::string buffer(11, '\0');
    EXPECT_EQ(11, reader.readCurrentFile(&buffer[0]));
    EXPECT_EQ("bravo bravo", buffer);
}

TEST(ZipArchiveTest, AMissingArchiveGivesAnEmptyReader) {
    TestSupport::TempDir dir;
    VorlaneTest::LogCapture log;
    ZipArchiveReader reader(dir.file("none.zip"));
    EXPECT_TRUE(reader.getFilenames().empty());
    EXPECT_FALSE(reader.openFile("a.txt"));
    EXPECT_EQ(0u, reader.getCurrentFileSize());
    // The count covers the constructor and the failed openFile together.
    EXPECT_EQ(1u, log.errorCount());
}

TEST(ZipArchiveTest, LocatingNeedsAHandleWithACurrentEntry) {
    ZipArchiveReader::FileLocation location = ZipArchiveReader::FileLocation();
    EXPECT_EQ(UNZ_PARAMERROR, wUnzLocateFileImmediate(nullptr, location));

    // A damaged first directory record leaves an open archive without a current entry.
    TestSupport::TempDir dir;
    std::string path = zipWithCreator(dir, "one.zip", {{"a.txt", "alpha"}});
    // This hits the first byte of the record's signature. The end record is left alone, so
    // unzOpen64 below still succeeds.
    damage(path, TestSupport::readFile(path).find("PK\x01\x02"));
    unzFile file = unzOpen64(path.c_str());
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(UNZ_END_OF_LIST_OF_FILE, wUnzLocateFileImmediate(file, location));
    // The raw handle is closed before the reader opens the same file.
    unzClose(file);

    VorlaneTest::LogCapture log;
    ZipArchiveReader reader(path);
    EXPECT_TRUE(reader.getFilenames().empty());
    EXPECT_FALSE(reader.openFile("a.txt"));
    EXPECT_GE(log.errorCount(), 1u);
}

TEST(ZipArchiveTest, TheCreatorReportsEachStepAndSignsTheArchive) {
    TestSupport::TempDir dir;
    std::string source = dir.write("a.txt", "alpha");
    std::string path = dir.file("out.zip");
    {
        VorlaneTest::LogCapture log;
        TestSupport::CapturedOutput out;
        ZipArchiveCreator creator(path);
        EXPECT_TRUE(creator.addFileToZip(source, "x/a.txt"));
        // Zero is the zip library's success code, so each of the three steps has to be logged as
        // having worked.
        for (const char* step : {"openNewFileInZip... ret[0]\n", "WriteInFileInZip... ret[0]\n", "CloseFileInZip... ret[0]\n"}) {
            EXPECT_TRUE(log.contains(step)) << step;
        }
        EXPECT_EQ("", out.text());
    }
    // Looks at the archive through the unzip library directly, because the reader's calls used
    // here do not show the comment or the compression method.
    unzFile file = unzOpen64(path.c_str());
    ASSERT_NE(nullptr, file);
    // Zero-filled and larger than the comment, so the text stays terminated. The 28 expected below
    // is the length of "created by ZipArchiveCreator".
    char comment[64] = {0};
    EXPECT_EQ(28, unzGetGlobalComment(file, comment, sizeof(comment)));
    EXPECT_STREQ("created by ZipArchiveCreator", comment);
    unz_file_info64 info;
    ASSERT_EQ(UNZ_OK, unzGoToFirstFile(file));
    ASSERT_EQ(UNZ_OK, unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(static_cast<uLong>(Z_DEFLATED), info.compression_method);
    unzClose(file);
}

TEST(ZipArchiveTest, AMissingOrUnreadableSourceAddsNothing) {
    TestSupport::TempDir dir;
    std::string path = dir.file("out.zip");
    {
        TestSupport::CapturedOutput out;
        ZipArchiveCreator creator(path);
        EXPECT_FALSE(creator.addFileToZip(dir.file("none.txt"), "none.txt"));
        // The path is a folder: it exists, but it has no bytes to read as a file.
        EXPECT_FALSE(creator.addFileToZip(dir.path(), "folder.txt"));
        EXPECT_EQ("", out.text());
    }
    ZipArchiveReader reader(path);
    // No name is listed, so a failed source has not left an empty entry behind.
    EXPECT_TRUE(reader.getFilenames().empty());
}

TEST(ZipArchiveTest, ACreatorThatCannotCreateItsFileAddsNothing) {
    TestSupport::TempDir dir;
    std::string source = dir.write("a.txt", "alpha");
    VorlaneTest::LogCapture log;
    ZipArchiveCreator creator(dir.file("no/such/folder/out.zip"));
    EXPECT_FALSE(creator.addFileToZip(source, "a.txt"));
    // One error for the constructor and the refused file together.
    EXPECT_EQ(1u, log.errorCount());
}

TEST(ZipArchiveTest, LongNamesAreCutTo255Bytes) {
    TestSupport::TempDir dir;
    // 45 characters over the limit, so the last 45 have to disappear from the stored name.
    std::string longName(300, 'n');
    std::string source = dir.write("a.txt", "alpha");
    std::string path = dir.file("long.zip");
    {
        TestSupport::CapturedOutput quiet;
        ZipArchiveCreator creator(path);
        ASSERT_TRUE(creator.addFileToZip(source, longName));
    }
    ZipArchiveReader reader(path);
    EXPECT_EQ(Names{std::string(255, 'n')}, reader.getFilenames());
    // The entry is found under its cut name, with its contents complete.
    EXPECT_EQ("alpha", readEntry(reader, std::string(255, 'n')));
}

TEST(ZipArchiveTest, TruncatedOrForeignFilesGiveAnEmptyReader) {
    TestSupport::TempDir dir;
    std::string path = zipWithCreator(dir, "sample.zip", sampleEntries());
    std::string bytes = TestSupport::readFile(path);
    // The end record takes 22 bytes plus its comment. With the creator's 28-byte comment that
    // makes 50, so dropping 60 removes it whole and also cuts into the directory before it.
    const std::string cases[] = {bytes.substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() - 60),
                                 std::string("not a zip at all"), std::string()};
    for (const std::string& contents : cases) {
        TestSupport::writeFile(path, contents);
        VorlaneTest::LogCapture log;
        ZipArchiveReader reader(path);
        EXPECT_TRUE(reader.getFilenames().empty()) << contents.size();
        EXPECT_FALSE(reader.openFile("a.txt"));
        EXPECT_GE(log.errorCount(), 1u);
    }
}

TEST(ZipArchiveTest, DamagedDataFailsTheRead) {
    TestSupport::TempDir dir;
    std::vector<ZipEntry> entries = {{"noise.bin", noisyBytes(3000)}, {"text.txt", compressibleText(20000)}};
    // The option "-0" has the zip command store the bytes as they are; without it they are
    // deflated.
    const struct {
        const char* label;
        std::string options;
        const char* entry;
    } cases[] = {
        {"deflated noise", "", "noise.bin"},
        {"deflated text", "", "text.txt"},
        {"stored", "-0", "text.txt"},
    };
    for (const auto& c : cases) {
        std::string path = zipWithCommand(dir, std::string("damaged-") + c.label + ".zip", entries, c.options);
        std::string bytes = TestSupport::readFile(path);
        // 40 bytes into the entry's data, so both headers stay intact and the open below still
        // succeeds.
        damage(path, entryDataOffset(bytes, c.entry) + 40);
        VorlaneTest::LogCapture log;
        ZipArchiveReader reader(path);
        ASSERT_TRUE(reader.openFile(c.entry)) << c.label;
        std::string buffer(reader.getCurrentFileSize(), '\0');
        int read = reader.readCurrentFile(&buffer[0]);
        // Changed deflate data can end in a decoding error, a short read or a wrong checksum, so
        // anything but the full size is accepted.
        EXPECT_TRUE(read < 0 || read != static_cast<int>(buffer.size())) << c.label << " " << read;
        // Stored bytes pass through without a decoder that could stumble over them, so the
        // checksum is what reveals the change, and the exact code can be expected.
        if (c.options == "-0") {
            EXPECT_EQ(UNZ_CRCERROR, read);
            EXPECT_TRUE(log.contains("checksum mismatch"));
        }
        // The other entry is untouched.
        const ZipEntry& other = std::string(c.entry) == "noise.bin" ? entries[1] : entries[0];
        EXPECT_TRUE(readEntry(reader, other.name) == other.contents) << c.label;
    }
}

TEST(ZipArchiveTest, ADamagedLocalHeaderFailsTheOpen) {
    TestSupport::TempDir dir;
    std::string path = zipWithCreator(dir, "sample.zip", {{"a.txt", "alpha"}, {"b.txt", "bravo"}});
    std::string bytes = TestSupport::readFile(path);
    // A local header has 30 fixed bytes followed by the name. With the 5 characters of "b.txt" and
    // no extra field, 35 bytes before the data is the first byte of the header's signature.
    damage(path, entryDataOffset(bytes, "b.txt") - 35);
    VorlaneTest::LogCapture log;
    ZipArchiveReader reader(path);
    // The directory is intact, so the name is found and the failure comes from opening the entry,
    // with a message other than the one for unknown names.
    EXPECT_FALSE(reader.openFile("b.txt"));
    EXPECT_TRUE(log.contains("openFile(b.txt) ERROR! Cannot open the entry"));
    EXPECT_EQ(0u, reader.getCurrentFileSize());
    EXPECT_EQ("alpha", readEntry(reader, "a.txt"));
}

TEST(ZipArchiveTest, ADamagedDirectoryRecordKeepsTheEntriesBeforeIt) {
    TestSupport::TempDir dir;
    std::string path = zipWithCreator(dir, "sample.zip", {{"a.txt", "alpha"}, {"b.txt", "bravo"}, {"c.txt", "c"}});
    std::string bytes = TestSupport::readFile(path);
    size_t first = bytes.find("PK\x01\x02");
    // Starting 4 bytes further on skips the signature just found.
    size_t second = bytes.find("PK\x01\x02", first + 4);
    ASSERT_NE(std::string::npos, second);
    damage(path, second);
    VorlaneTest::LogCapture log;
    ZipArchiveReader reader(path);
    // Indexing stops at the damaged record, so c.txt is missing as well, although its own record
    // is unharmed.
    EXPECT_EQ(Names{"a.txt"}, reader.getFilenames());
    EXPECT_TRUE(log.contains("damaged directory after 1 entries"));
    EXPECT_EQ("alpha", readEntry(reader, "a.txt"));
}

// A directory that claims sizes the entry's bytes cannot hold would have a reader allocate
// gigabytes before the read fails: the entry is refused when it is opened.
TEST(ZipArchiveTest, AnEntryWhoseSizesCannotBeTrueIsRefused) {
    TestSupport::TempDir dir;
    const std::vector<ZipEntry> compressible = {{"a.txt", "alpha"}, {"text.txt", compressibleText(20000)}};
    // 300 KB that deflate cannot shrink: a claimed size inflate could reach is still too big.
    const std::vector<ZipEntry> noisy = {{"a.txt", "alpha"}, {"text.txt", noisyBytes(300000)}};
    // The reason column tells which check has to refuse. 290u << 20 is 304087040 bytes, about 1013
    // times the 300000 noisy ones and so within the roughly 1032 to 1 that deflate can reach: the
    // size itself is too large. 200u << 20 is 209715200 bytes, which passes that limit and is
    // refused for its ratio.
    const struct {
        const char* label;
        std::string options;
        // A reference to one of the two lists above, which outlive the table.
        const std::vector<ZipEntry>& entries;
        uint32_t compressed;    // 0 keeps the entry's own
        uint32_t uncompressed;  // 0: `ratio` times the compressed size
        uint32_t ratio;
        const char* reason;
    } cases[] = {
        {"deflated, 3 GB", "", compressible, 0, 0xC0000000u, 0, "it is too large"},
        {"deflated, 290 MB from 300 KB", "", noisy, 0, 290u << 20, 0, "it is too large"},
        {"deflated, 200 MB", "", compressible, 0, 200u << 20, 0,
         "its size exceeds what its compressed bytes can inflate to"},
        {"deflated, 1001 to 1", "", compressible, 0, 0, 1001,
         "its size exceeds what its compressed bytes can inflate to"},
        {"stored, sizes differ", "-0", compressible, 0, 30000, 0, "it is stored but its sizes differ"},
        {"compressed size past the end", "-0", compressible, 0x7FFFFFFFu, 0x7FFFFFFFu, 0,
         "its compressed size exceeds the archive"},
    };
    for (const auto& c : cases) {
        std::string path = zipWithCommand(dir, std::string("sizes-") + c.label + ".zip", c.entries, c.options);
        std::string bytes = TestSupport::readFile(path);
        // The sizes of text.txt in its directory record (offsets 20 and 24 of the record).
        size_t record = bytes.find(std::string("PK\x01\x02", 4));
        // Directory records follow the order of the entries, so the second one belongs to
        // text.txt.
        record = bytes.find(std::string("PK\x01\x02", 4), record + 4);
        ASSERT_NE(std::string::npos, record) << c.label;
        // Zip stores numbers with the low byte first: 0x7FFFFFFF is written as FF FF FF 7F.
        auto put = [&bytes](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
            }
        };
        if (c.compressed) {
            put(record + 20, c.compressed);
        }
        // Reads the compressed size back, high byte first, whether it was just replaced or is the
        // entry's own. The ratio case needs it: a compressed size of 100 would claim 100 * 1001 =
        // 100100 bytes.
        uint32_t compressed = 0;
        for (int i = 3; i >= 0; --i) {
            compressed = compressed << 8 | static_cast<unsigned char>(bytes[record + 20 + i]);
        }
        put(record + 24, c.uncompressed ? c.uncompressed : compressed * c.ratio);
        ASSERT_TRUE(TestSupport::writeFile(path, bytes));
        VorlaneTest::LogCapture log;
        ZipArchiveReader reader(path);
        // Both names are still listed, because the sizes are judged when an entry is opened and
        // not while the directory is indexed.
        ASSERT_EQ((Names{"a.txt", "text.txt"}), reader.getFilenames()) << c.label;
        EXPECT_FALSE(reader.openFile("text.txt")) << c.label;
        EXPECT_TRUE(log.contains(std::string("openFile(text.txt) ERROR! The entry's sizes cannot be true: ") + c.reason))
            << c.label;
        EXPECT_EQ(0u, reader.getCurrentFileSize()) << c.label;
        // A refused entry does not spoil the reader: the one next to it still opens and reads in
        // full.
        EXPECT_EQ("alpha", readEntry(reader, "a.txt")) << c.label;
    }
}

}  // namespace
