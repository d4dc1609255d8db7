/*
 * Builds small serialized files with SerializedFileWriter or WriteAssets, in places damages their
 * bytes, then opens them with SerializedFile and checks the objects, ids and messages that come
 * out. OpenedFile carries that path for files held in memory: it copies the bytes, opens them, and
 * owns the objects read until it is destroyed. A ReportRecorder is created just before the step
 * whose messages matter, so its place decides which reports a test sees. The tolerant reader and
 * StoredAsset::perInstanceLayout are static state shared by the tests, so the fixture sets both
 * before each test and puts them back afterwards.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StoredObjects.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/FileUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Expected when the header is accepted but the metadata behind it is not. A file refused by the
// header checks gives no message at all, so the two kinds of failure can be told apart. Files
// opened from memory go by the name 'MemoryStream' in messages.
const std::string kCorruptedFileMessage = "Failed to read file 'MemoryStream' because it is corrupted.";

// A serialized file opened over bytes that it keeps alive.
struct OpenedFile {
    // Takes a copy, so a temporary such as the result of writer.Write() can be passed directly. A
    // failed open does not throw or assert; callers have to look at valid before they read.
    explicit OpenedFile(const std::vector<uint8_t>& content, int options = 0) {
        bytes.assign(content.data(), content.data() + content.size());
        valid = file.InitializeReadFromSource(new MemoryCacheReader(bytes), ResourceDataSet(), options, 0);
    }
    // The returned object belongs to this struct, so tests must not delete it. The cast is
    // unchecked, which means a file may only be read this way if the object is a StoredAsset or
    // the read gives null.
    StoredAsset* Read(int32_t localID, const TypeTree** storedType = nullptr, bool* changed = nullptr) {
        Object* object = nullptr;
        file.ReadObject(localID, 0, kCreateObjectDefault, true, storedType, changed, &object);
        // Null results are recorded too, so made.back() is the outcome of the latest Read, whether
        // it worked or not.
        made.emplace_back(object);
        return static_cast<StoredAsset*>(object);
    }
    // The body runs before the members are destroyed, so the objects go away while the file and
    // its bytes still exist.
    ~OpenedFile() {
        for (Object* object : made) {
            if (object != nullptr) DeleteObjectNow(object);
        }
    }

    // Declared before file because members are destroyed in reverse order: the bytes must outlive
    // the file that reads them.
    dynamic_array<uint8_t> bytes;
    SerializedFile file;
    bool valid = false;
    std::vector<Object*> made;
};

class SerializedFileTest : public ::testing::Test {
protected:
    // Without a tolerant reader, an object whose stored layout differs, or which has a
    // per-instance layout, causes a report instead of being converted unnoticed. Tests that need
    // conversion install a reader themselves.
    void SetUp() override {
        StartStoredObjects();
        StoredAsset::perInstanceLayout = false;
        SerializedFile::SetTolerantReader(nullptr);
    }
    // Restores the process-wide defaults even after a failed ASSERT, because the test framework
    // still runs TearDown then.
    void TearDown() override {
        StoredAsset::perInstanceLayout = false;
        SerializedFile::SetTolerantReader(SerializedFile::DefaultTolerantReader());
    }
};

// Reads one of the header's big-endian numbers on a little-endian host: the bytes 00 00 01 2C load
// as 0x2C010000 and swap to 0x12C, which is 300. The offset is not checked, so four bytes must
// exist from there on.
uint32_t HeaderField(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return __builtin_bswap32(value);
}

TEST_F(SerializedFileTest, WriterFilesOfEveryVersionAndByteOrderReadBack) {
    // Version 3 trees keep no meta flags, so its objects always take the tolerant reader.
    SerializedFile::SetTolerantReader(SerializedFile::DefaultTolerantReader());
    // Version 1 is left out because the header check refuses it, as the HeaderChecks test below
    // expects.
    const uint32_t kVersions[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t version : kVersions) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(version) + (bigEndian ? " big-endian" : " little-endian"));
            ReportRecorder reports;
            OpenedFile opened(WriteAssets(version, bigEndian, 3));
            ASSERT_TRUE(opened.valid);
            EXPECT_EQ(bigEndian, opened.file.IsSwapped());
            // The build target is stored from version 8 on; older files report -2 instead.
            EXPECT_EQ(version >= 8 ? 23 : -2, opened.file.GetBuildTarget());
            EXPECT_EQ(3, opened.file.GetHighestID());
            for (int id = 1; id <= 3; ++id) {
                const TypeTree* stored = nullptr;
                // Starts as true so that the later check for false proves that ReadObject wrote
                // the value.
                bool changed = true;
                StoredAsset* asset = opened.Read(id, &stored, &changed);
                ASSERT_NE(nullptr, asset);
                EXPECT_EQ(id * 10, asset->number);
                EXPECT_EQ(id * 30, asset->small);
                EXPECT_FALSE(asset->flag);
                EXPECT_EQ("asset " + std::to_string(id), asset->text);
                // Holds a negative number and one above 255, so a wrong byte order or a lost sign
                // shows. For id 2 the expected values are 1, -20 and 300.
                EXPECT_EQ((std::vector<int16_t>{1, static_cast<int16_t>(-id * 10), 300}), asset->values);
                // The division is done in floating point: id 1 gives 2.5, not 2.
                EXPECT_DOUBLE_EQ(id * 10 / 4.0, asset->ratio);
                EXPECT_TRUE(asset->IsPersistent());
                ASSERT_NE(nullptr, stored);
                EXPECT_EQ("StoredAsset", stored->m_Type);
                EXPECT_EQ(version == 3, changed);
            }
            EXPECT_TRUE(reports.messages().empty());
        }
    }
}

// A damaged copy of a good file and whether it still opens.
struct HeaderCase {
    const char* name;
    uint32_t version;
    // Changes the bytes of a finished file in place, and may also change their number.
    std::function<void(std::vector<uint8_t>&)> damage;
    bool opens;
};

// The version 9 header is 20 bytes long, with the metadata size at offset 0, the file size at 4,
// the version at 8, the data offset at 12 and the endianness byte at 16. Before version 9 the
// metadata lies at the end, so its first byte, the endianness, is found by subtracting the
// metadata size from the file size.
TEST_F(SerializedFileTest, HeaderChecksRejectWithoutAMessage) {
    // Several cases miss the limit by exactly one. A metadata size of b.size() - 19 placed after
    // the 20-byte header ends at b.size() + 1, one byte too far. The last case goes the other way:
    // a source may be longer than the file size its header gives.
    const HeaderCase kCases[] = {
        {"19 bytes", 9, [](std::vector<uint8_t>& b) { b.resize(19); }, false},
        {"20 zero bytes", 9, [](std::vector<uint8_t>& b) { b.assign(20, 0); }, false},
        {"metadata size all ones", 9, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 0, 0xFFFFFFFFu); }, false},
        {"version 1", 9, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 8, 1); }, false},
        {"version 10", 9, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 8, 10); }, false},
        {"file size past the source", 9, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 4, b.size() + 1); }, false},
        {"data offset past the file", 9, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 12, b.size() + 1); }, false},
        {"metadata past the file", 9,
         [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 0, static_cast<uint32_t>(b.size() - 19)); }, false},
        {"endianness byte 2", 9, [](std::vector<uint8_t>& b) { b[16] = 2; }, false},
        {"old metadata larger than the file", 6,
         [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 0, static_cast<uint32_t>(b.size() + 1)); }, false},
        {"old metadata size 0", 6, [](std::vector<uint8_t>& b) { PatchBigEndian32(b, 0, 0); }, false},
        {"old endianness byte 2", 6,
         [](std::vector<uint8_t>& b) { b[b.size() - HeaderField(b, 0)] = 2; }, false},
        {"old file shorter than the source", 6, [](std::vector<uint8_t>& b) { b.push_back(0); }, true},
    };
    for (const HeaderCase& item : kCases) {
        SCOPED_TRACE(item.name);
        // Each case starts from a fresh good file, so damage from one case can't carry over into
        // the next.
        std::vector<uint8_t> bytes = WriteAssets(item.version, false, 2);
        item.damage(bytes);
        ReportRecorder reports;
        OpenedFile opened(bytes);
        EXPECT_EQ(item.opens, opened.valid);
        EXPECT_TRUE(reports.messages().empty());
    }
}

// A file without objects has no data to place, so an offset equal to the file size describes an
// empty data area and is valid. One more byte points outside the file.
TEST_F(SerializedFileTest, Version9DataOffsetMayEqualTheFileSizeButNotPassIt) {
    std::vector<uint8_t> bytes = SerializedFileWriter(9, false).Write();
    PatchBigEndian32(bytes, 12, static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(OpenedFile(bytes).valid);
    PatchBigEndian32(bytes, 12, static_cast<uint32_t>(bytes.size() + 1));
    EXPECT_FALSE(OpenedFile(bytes).valid);
}

TEST_F(SerializedFileTest, BuildTargetIsCheckedFromVersion8On) {
    for (uint32_t version : {7u, 8u, 9u}) {
        SCOPED_TRACE(version);
        SerializedFileWriter writer(version, false);
        // Differs from the 23 that WriteAssets files carry, and is a target this platform refuses.
        writer.SetBuildTarget(22);
        ReportRecorder reports;
        OpenedFile opened(writer.Write());
        // Version 7 has no field for the target, so the value given to the writer never reaches
        // the file and nothing can be refused.
        if (version == 7) {
            EXPECT_TRUE(opened.valid);
            EXPECT_TRUE(reports.messages().empty());
            continue;
        }
        EXPECT_FALSE(opened.valid);
        // Two reports are expected in a fixed order: first the specific reason, then the general
        // corruption message. The count is asserted first because the lines below index into the
        // list.
        ASSERT_EQ(2u, reports.messages().size());
        EXPECT_EQ("The file can not be loaded because it was created for another build target that is not compatible "
                  "with this platform.\nPlease make sure to build asset bundles using the build target platform that "
                  "it is used by.\nFile's Build target is: 22\n",
                  reports.messages()[0]);
        EXPECT_EQ(kCorruptedFileMessage, reports.messages()[1]);
    }
}

// A file whose one entry ends `past` bytes after the data end.
std::vector<uint8_t> FileWithEntryEndingAt(uint32_t version, int past) {
    // Works in two passes. The first file is written only to measure where its data ends; the
    // second has the same entries and data, so that measurement holds for it as well.
    SerializedFileWriter writer(version, false);
    SerializedFileWriter::Entry entry;
    entry.localID = 1;
    entry.classID = static_cast<int16_t>(StoredAsset::GetClassIDStatic());
    // A raw entry adds a row to the object table without any data of its own. The data comes from
    // object 2, and the entry's range is laid over it.
    writer.AddRawEntry(entry);
    writer.AddObjectData(2, entry.classID, 0, std::vector<uint8_t>(16, 0));
    std::vector<uint8_t> bytes = writer.Write();
    // The data ends at the file size (version 9) or where the metadata begins.
    const uint32_t dataEnd = version == 9 ? static_cast<uint32_t>(bytes.size()) - HeaderField(bytes, 12)
                                          : static_cast<uint32_t>(bytes.size()) - HeaderField(bytes, 0);
    SerializedFileWriter again(version, false);
    entry.byteStart = 8;
    // The start cancels out, so the entry ends at dataEnd + past. With a dataEnd of 40 and past 1,
    // the size is 33 and the end is 8 + 33 = 41, one byte beyond the data.
    entry.byteSize = dataEnd - 8 + static_cast<uint32_t>(past);
    again.AddRawEntry(entry);
    again.AddObjectData(2, entry.classID, 0, std::vector<uint8_t>(16, 0));
    return again.Write();
}

TEST_F(SerializedFileTest, AnEntryMayEndAtTheDataEndButOneBytePastRejectsTheFile) {
    for (uint32_t version : {6u, 9u}) {
        SCOPED_TRACE(version);
        EXPECT_TRUE(OpenedFile(FileWithEntryEndingAt(version, 0)).valid);
        // Created after the valid file has been opened, so only messages from the rejected one are
        // compared.
        ReportRecorder reports;
        EXPECT_FALSE(OpenedFile(FileWithEntryEndingAt(version, 1)).valid);
        EXPECT_EQ(std::vector<std::string>{kCorruptedFileMessage}, reports.messages());
    }
}

TEST_F(SerializedFileTest, StoredCountsLargerThanTheMetadataRejectTheFile) {
    // The type, object and external counts sit at known places of a file without types.
    SerializedFileWriter writer(9, false);
    // An empty version string takes up just its terminating byte, which keeps the offsets below
    // fixed.
    writer.SetEngineVersion("");
    const std::vector<uint8_t> good = writer.Write();
    // The 20-byte header, one byte for the empty version string and four for the build target put
    // the type count at offset 25. With no types the object count follows at 33, and with no
    // objects the external count at 37.
    const size_t typeCount = 20 + 1 + 4;
    const size_t objectCount = typeCount + 4 + 4;
    const size_t externalCount = objectCount + 4;
    for (size_t offset : {typeCount, objectCount, externalCount}) {
        SCOPED_TRACE(offset);
        std::vector<uint8_t> bytes = good;
        // The largest positive 32-bit value, far more records than the few remaining metadata
        // bytes could hold. It is copied in host order, which fits the little-endian metadata
        // written here.
        const uint32_t huge = 0x7FFFFFFF;
        std::memcpy(&bytes[offset], &huge, 4);
        ReportRecorder reports;
        EXPECT_FALSE(OpenedFile(bytes).valid);
        EXPECT_EQ(std::vector<std::string>{kCorruptedFileMessage}, reports.messages());
    }
    EXPECT_TRUE(OpenedFile(good).valid);
}

TEST_F(SerializedFileTest, MetadataCutShortIsRejected) {
    std::vector<uint8_t> bytes = WriteAssets(9, false, 2);
    const uint32_t metadataSize = HeaderField(bytes, 0);
    // Only the size in the header shrinks; the bytes stay where they are. The cuts of different
    // length end the metadata at different points of its records.
    for (uint32_t cut : {4u, 12u, 30u}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> damaged = bytes;
        PatchBigEndian32(damaged, 0, metadataSize - cut);
        ReportRecorder reports;
        EXPECT_FALSE(OpenedFile(damaged).valid);
        ASSERT_FALSE(reports.messages().empty());
        // Only the last message is fixed, since a more specific one may come before it.
        EXPECT_EQ(kCorruptedFileMessage, reports.messages().back());
    }
}

TEST_F(SerializedFileTest, WideIDsKeepTheirLow32Bits) {
    SerializedFileWriter writer(9, false);
    writer.SetWideIDs(true);
    StoredAsset* asset = MakeStoredAsset(7, "wide");
    // The id is 0x100000005, whose low half is 5. The object is deleted before Write is called, so
    // AddObject has to take its bytes at once; other tests rely on the same order.
    writer.AddObject((int64_t(1) << 32) | 5, *asset, 0, true);
    DeleteObjectNow(asset);
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    EXPECT_TRUE(opened.file.IsAvailable(5));
    ASSERT_NE(nullptr, opened.Read(5));
    EXPECT_EQ("wide", static_cast<StoredAsset*>(opened.made.back())->text);
}

// The table is written as 9, 2, 5, so a lookup that trusts the stored order would miss entries,
// and the highest id is not the last one listed.
TEST_F(SerializedFileTest, ObjectsListedOutOfIdOrderAreAllFound) {
    SerializedFileWriter writer(9, false);
    const int32_t ids[] = {9, 2, 5};
    const char* texts[] = {"nine", "two", "five"};
    for (int i = 0; i < 3; ++i) {
        StoredAsset* asset = MakeStoredAsset(i, texts[i]);
        // The type tree is stored once, with the first object; the others share it through type id
        // 0.
        writer.AddObject(ids[i], *asset, 0, i == 0);
        DeleteObjectNow(asset);
    }
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    EXPECT_EQ(9, opened.file.GetHighestID());
    for (int i = 0; i < 3; ++i) {
        StoredAsset* read = opened.Read(ids[i]);
        ASSERT_NE(nullptr, read) << ids[i];
        EXPECT_EQ(texts[i], read->text);
    }
}

// A damaged table can list one id twice; both read would be two objects for one instance id.
TEST_F(SerializedFileTest, AnIdListedTwiceIsReportedOnceAndReadFromItsFirstEntry) {
    SerializedFileWriter writer(9, false);
    // Five entries for two distinct ids make three repeated ones, the number given in the message.
    // The repeats are not adjacent, and each has its own text to show which entry was read.
    const int32_t ids[] = {4, 2, 4, 2, 4};
    const char* texts[] = {"four", "two", "four again", "two again", "four once more"};
    for (int i = 0; i < 5; ++i) {
        StoredAsset* asset = MakeStoredAsset(i, texts[i]);
        writer.AddObject(ids[i], *asset, 0, i == 0);
        DeleteObjectNow(asset);
    }
    ReportRecorder reports;
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("The file 'MemoryStream' lists an object more than once (3 repeated entries); only the first entry of "
              "each object is read.",
              reports.messages()[0]);
    std::vector<int32_t> listed;
    opened.file.GetAllFileIDs(listed);
    EXPECT_EQ((std::vector<int32_t>{2, 4}), listed);
    StoredAsset* four = opened.Read(4);
    ASSERT_NE(nullptr, four);
    EXPECT_EQ("four", four->text);
    StoredAsset* two = opened.Read(2);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ("two", two->text);
}

TEST_F(SerializedFileTest, TheLaterOfTwoTypeRecordsWithOneIdIsUsed) {
    SerializedFileWriter writer(9, false);
    TypeTree other;
    other.m_Type = "Something";
    other.m_Name = "Base";
    // AddObject below stores a second record for type id 0. If this first one won, the layout
    // would count as changed and the stored type would be "Something".
    writer.AddType(0, other);
    StoredAsset* asset = MakeStoredAsset(3, "later");
    writer.AddObject(1, *asset, 0, true);
    DeleteObjectNow(asset);
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    bool changed = true;
    const TypeTree* stored = nullptr;
    ASSERT_NE(nullptr, opened.Read(1, &stored, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ("StoredAsset", stored->m_Type);
    EXPECT_EQ("later", opened.made.back() ? static_cast<StoredAsset*>(opened.made.back())->text : "");
}

TEST_F(SerializedFileTest, UnavailableAndRemovedEntriesAreNeverRead) {
    SerializedFileWriter writer(9, false);
    StoredAsset* asset = MakeStoredAsset(1, "one");
    writer.AddObject(2, *asset, 0, true);
    writer.AddObject(4, *asset, 0, false);
    writer.AddObject(6, *asset, 0, false);
    DeleteObjectNow(asset);
    std::vector<uint8_t> data(4, 0);
    // The final argument makes this entry unavailable from the start, unlike the entries that are
    // removed after opening.
    writer.AddObjectData(8, static_cast<int16_t>(StoredAsset::GetClassIDStatic()), 0, data, 1);
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);

    EXPECT_FALSE(opened.file.IsAvailable(8));
    EXPECT_EQ(nullptr, opened.Read(8));
    std::vector<int32_t> ids;
    opened.file.GetAllFileIDs(ids);
    EXPECT_EQ((std::vector<int32_t>{2, 4, 6}), ids);

    // Returns false because no object 3 is listed, yet the id still enters the table as a removed
    // entry, as the list checked below shows.
    EXPECT_FALSE(opened.file.MarkObjectRemoved(3));
    EXPECT_TRUE(opened.file.MarkObjectRemoved(4));
    std::vector<int32_t> table;
    for (const ObjectEntry& entry : opened.file.GetObjects()) table.push_back(entry.localID);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 6, 8}), table);
    EXPECT_EQ(nullptr, opened.Read(3));
    EXPECT_EQ(nullptr, opened.Read(4));
    EXPECT_NE(nullptr, opened.Read(6));
    EXPECT_FALSE(opened.file.IsEmpty());
    // The highest id also counts entries that can't be read: 8 is unavailable but still occupies
    // its id.
    EXPECT_EQ(8, opened.file.GetHighestID());
}

TEST_F(SerializedFileTest, AFileWithoutObjectsIsEmptyWithHighestID0) {
    OpenedFile opened(SerializedFileWriter(9, false).Write());
    ASSERT_TRUE(opened.valid);
    EXPECT_TRUE(opened.file.IsEmpty());
    EXPECT_EQ(0, opened.file.GetHighestID());
}

TEST_F(SerializedFileTest, WithoutTypeTreesEveryObjectIsStreamed) {
    OpenedFile opened(WriteAssets(9, true, 2, false));
    ASSERT_TRUE(opened.valid);
    // A non-null marker that is never dereferenced. It proves that ReadObject clears the pointer
    // when the file holds no type trees, rather than leaving it untouched.
    const TypeTree* stored = reinterpret_cast<const TypeTree*>(1);
    bool changed = true;
    StoredAsset* asset = opened.Read(2, &stored, &changed);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(20, asset->number);
    EXPECT_EQ(nullptr, stored);
    EXPECT_FALSE(changed);
}

TEST_F(SerializedFileTest, AnObjectWhoseTypeHasNoStoredTreeIsRejected) {
    SerializedFileWriter writer(9, false);
    StoredAsset* asset = MakeStoredAsset(1, "typed");
    writer.AddObject(1, *asset, 0, true);
    // Refers to type id 5, for which no record is written, while type 0 has one. The file still
    // opens; only reading this object fails.
    writer.AddObject(2, *asset, 5, false);
    DeleteObjectNow(asset);
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    ReportRecorder reports;
    // Asked for at every frame, as a reference read only when drawn is: reported once.
    for (int frame = 0; frame < 300; ++frame) EXPECT_EQ(nullptr, opened.Read(2));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("The object 2 of file 'MemoryStream' has no stored type tree and can not be read.",
              reports.messages()[0]);
    // The failed read leaves the entry unavailable, which goes with the single report for 300
    // attempts. Object 1 is not affected.
    EXPECT_FALSE(opened.file.IsAvailable(2));
    EXPECT_NE(nullptr, opened.Read(1));
}

size_t gTolerantCalls = 0;
size_t gTolerantAnswer = 0;
// Stands in for the tolerant reader and leaves the object unfilled. It returns the end position,
// so an answer of 0 means exactly the expected size was read, and another value gives the number
// of bytes to claim.
size_t RecordTolerantRead(Object&, const TypeTree& storedType, CacheReaderBase&, size_t position, size_t size,
                          int options) {
    ++gTolerantCalls;
    EXPECT_EQ("StoredAsset", storedType.m_Type);
    EXPECT_NE(0, options & kTransferFileIDs);
    return position + (gTolerantAnswer == 0 ? size : gTolerantAnswer);
}

TEST_F(SerializedFileTest, AChangedLayoutOrAPerInstanceLayoutGoesToTheTolerantReader) {
    SerializedFile::SetTolerantReader(RecordTolerantRead);
    StoredAsset* asset = MakeStoredAsset(1, "tolerant");
    SerializedFileWriter changedWriter(9, false);
    TypeTree changedTree;
    BuildTypeTree(*asset, changedTree, 0);
    // Renaming one child is enough to make the stored layout differ from the current one.
    changedTree.m_Children.back().m_Name = "renamed";
    changedWriter.AddType(0, changedTree);
    changedWriter.AddObject(1, *asset, 0, false);
    SerializedFileWriter sameWriter(9, false);
    sameWriter.AddObject(1, *asset, 0, true);
    DeleteObjectNow(asset);

    gTolerantCalls = 0;
    gTolerantAnswer = 0;
    OpenedFile changed(changedWriter.Write());
    bool flag = false;
    // Drops events from creating and deleting the source object, so the single event counted below
    // comes from this read.
    StoredEvents().clear();
    ASSERT_NE(nullptr, changed.Read(1, nullptr, &flag));
    EXPECT_EQ(1u, gTolerantCalls);
    EXPECT_TRUE(flag);
    EXPECT_EQ(1u, StoredEvents().size());
    EXPECT_EQ(0u, StoredEvents()[0].find("reset"));

    // A script-like object always takes the tolerant reader; reading less is silent.
    StoredAsset::perInstanceLayout = true;
    gTolerantAnswer = 4;
    OpenedFile same(sameWriter.Write());
    ReportRecorder reports;
    ASSERT_NE(nullptr, same.Read(1, nullptr, &flag));
    // The counter is not reset between the two reads, so 2 means one further call. The flag stays
    // false because the layout matches; only the per-instance setting sent the object here.
    EXPECT_EQ(2u, gTolerantCalls);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(reports.messages().empty());

    gTolerantAnswer = 1000;
    ASSERT_NE(nullptr, same.Read(1));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ(0u, reports.messages()[0].find("Mismatched serialization in the builtin class 'StoredAsset'. (Read 1000 "
                                              "bytes but expected"));
}

// The fixture has removed the tolerant reader. The object is still returned, but the missing
// reader is reported.
TEST_F(SerializedFileTest, AChangedLayoutWithoutATolerantReaderIsReported) {
    StoredAsset::perInstanceLayout = true;
    OpenedFile opened(WriteAssets(9, false, 1));
    ReportRecorder reports;
    ASSERT_NE(nullptr, opened.Read(1));
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("No reader for the changed layout of class 'StoredAsset' in file 'MemoryStream'.", reports.messages()[0]);
}

TEST_F(SerializedFileTest, ReadingADifferentByteCountIsReported) {
    StoredAsset* asset = MakeStoredAsset(1, "short");
    SerializedFileWriter writer(9, false);
    writer.AddObject(1, *asset, 0, true);
    DeleteObjectNow(asset);
    // The same data with four bytes more in the table than the object reads.
    std::vector<uint8_t> data = writer.GetData();
    const size_t size = data.size();
    // The added zero bytes come after everything the object reads, so its text stays intact and
    // only the byte count differs.
    data.resize(size + 4, 0);
    SerializedFileWriter longer(9, false);
    for (const auto& type : std::vector<int>{0}) {
        TypeTree tree;
        StoredAsset* again = MakeStoredAsset(1, "short");
        BuildTypeTree(*again, tree, 0);
        DeleteObjectNow(again);
        longer.AddType(type, tree);
    }
    longer.AddObjectData(1, static_cast<int16_t>(StoredAsset::GetClassIDStatic()), 0, data);
    OpenedFile opened(longer.Write());
    ReportRecorder reports;
    StoredAsset* read = opened.Read(1);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("short", read->text);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Mismatched serialization in the builtin class 'StoredAsset'. (Read " + std::to_string(size) +
                  " bytes but expected " + std::to_string(size + 4) + " bytes)",
              reports.messages()[0]);
}

TEST_F(SerializedFileTest, TheScriptComponentHasItsOwnMismatchMessage) {
    ReportRecorder reports;
    // The expected size comes before the size read, the reverse of their order in the message: 12
    // expected, 8 read.
    SerializedFile::ReportReadSizeMismatch(114, 12, 8);
    EXPECT_EQ(std::vector<std::string>{"A script behaviour has a different serialization layout when loading. (Read 8 "
                                       "bytes but expected 12 bytes)\nDid you #ifdef ORVEX_EDITOR a section of your "
                                       "serialized properties in any of your scripts?"},
              reports.messages());
}

TEST_F(SerializedFileTest, BuiltinResourcesObjectsGetEveryHideFlag) {
    OpenedFile opened(WriteAssets(9, false, 1), kDefaultResourcesFile);
    StoredAsset* asset = opened.Read(1);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(Object::kHideFlagsMask, asset->GetHideFlags());
    EXPECT_NE(0u, opened.file.GetOptions() & SerializedFile::kFileAlwaysOption);
}

// The class id can't be turned into an object, so the first attempt reports it and marks the entry
// unavailable, and the other 299 stay silent.
TEST_F(SerializedFileTest, AnUnknownClassIsNotProduced) {
    SerializedFileWriter writer(6, false);
    writer.AddObjectData(1, 219, 0, std::vector<uint8_t>(4, 0));
    OpenedFile opened(writer.Write());
    ASSERT_TRUE(opened.valid);
    ReportRecorder reports;
    for (int frame = 0; frame < 300; ++frame) EXPECT_EQ(nullptr, opened.Read(1));
    EXPECT_EQ(std::vector<std::string>{"Could not produce class with ID 219"}, reports.messages());
    EXPECT_FALSE(opened.file.IsAvailable(1));
}

// Version 4 stores the path alone, version 5 adds the guid and type, and version 6 the buffered
// path. Fields a version lacks come back as empty or zero.
TEST_F(SerializedFileTest, ExternalsCarryWhatTheirVersionStores) {
    ExternalFileRef external;
    external.pathName = "library/other.assets";
    external.bufferedPath = "buffered";
    external.type = 3;
    external.guid[0] = 0x01020304;
    external.guid[3] = 0xA0B0C0D0;
    for (uint32_t version : {4u, 5u, 6u, 9u}) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(version);
            SerializedFileWriter writer(version, bigEndian);
            writer.AddExternal(external);
            // Two equal records are written and the second is read, so a wrong length for the
            // first would shift the values checked below.
            writer.AddExternal(external);
            OpenedFile opened(writer.Write());
            ASSERT_TRUE(opened.valid);
            ASSERT_EQ(2u, opened.file.GetExternalCount());
            const ExternalFileRef& read = opened.file.GetExternal(1);
            EXPECT_EQ(external.pathName, read.pathName);
            EXPECT_EQ(version >= 6 ? "buffered" : "", read.bufferedPath);
            EXPECT_EQ(version >= 5 ? 3 : 0, read.type);
            EXPECT_EQ(version >= 5 ? 0xA0B0C0D0u : 0u, read.guid[3]);
        }
    }
}

TEST_F(SerializedFileTest, ADiskFileIsReadFromItsBaseOffset) {
    TestSupport::TempDir folder;
    const std::vector<uint8_t> bytes = WriteAssets(9, false, 2);
    const std::string prefix(100, 'x');
    const std::string path = folder.write("bundle.bin", prefix + BytesAsString(bytes));
    SerializedFile file;
    // The last argument is the base offset, equal to the 100 filler bytes before the serialized
    // file. Positions inside the file count from there.
    ASSERT_TRUE(file.InitializeRead(path, ResourceDataSet(), 7168, 2, 0, 100));
    Object* object = nullptr;
    file.ReadObject(2, 0, kCreateObjectDefault, true, nullptr, nullptr, &object);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("asset 2", static_cast<StoredAsset*>(object)->text);
    DeleteObjectNow(object);

    // A header that would lie past the end of the source.
    SerializedFile pastTheEnd;
    // This offset leaves 10 bytes of the source, fewer than the 20 of a header.
    EXPECT_FALSE(pastTheEnd.InitializeRead(path, ResourceDataSet(), 7168, 2, 0, 100 + bytes.size() - 10));
}

TEST_F(SerializedFileTest, MemoryBlocksAreReadAcrossBlockBounds) {
    SerializedFileWriter writer(9, true);
    StoredAsset* asset = MakeStoredAsset(5, std::string(250000, 'q'));
    writer.AddObject(1, *asset, 0, true);
    DeleteObjectNow(asset);
    const std::vector<uint8_t> bytes = writer.Write();
    std::vector<std::vector<uint8_t> > blocks;
    std::vector<uint8_t*> pointers;
    // Cuts the file into separately allocated blocks of kMemoryBlockSize, with the rest in the
    // last one, so reads can't rely on neighbouring blocks being adjacent in memory.
    for (size_t offset = 0; offset < bytes.size(); offset += SerializedFile::kMemoryBlockSize) {
        blocks.emplace_back(bytes.begin() + offset,
                            bytes.begin() + std::min(bytes.size(), offset + SerializedFile::kMemoryBlockSize));
    }
    for (std::vector<uint8_t>& block : blocks) pointers.push_back(block.data());
    SerializedFile file;
    ASSERT_TRUE(file.InitializeReadFromMemory(pointers.data(), bytes.size(), 0, 0));
    EXPECT_TRUE(file.IsOpenedFromMemory());
    Object* object = nullptr;
    // The fourth argument is false here, where OpenedFile passes true, and that is why the object
    // is not persistent. The blocks must stay alive until this read is done.
    file.ReadObject(1, 0, kCreateObjectDefault, false, nullptr, nullptr, &object);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(250000u, static_cast<StoredAsset*>(object)->text.size());
    EXPECT_EQ(5, static_cast<StoredAsset*>(object)->number);
    EXPECT_FALSE(object->IsPersistent());
    DeleteObjectNow(object);
}

}  // namespace
