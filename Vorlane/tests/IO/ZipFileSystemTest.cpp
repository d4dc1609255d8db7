/*
 * Runs real archives through FileManager with an FH_ZipFileSystem handler installed, and checks
 * which handler answers, under which path and with which bytes. A test writes an archive into a
 * temporary folder, hands it to install(), then sends requests whose outcomes collect in
 * reads.results and existence.results. The archive has to be finished, or damaged on purpose,
 * before install(), because constructing the handler already lists its entries. Loose files under
 * a base path show when a request falls through to the file system.
 */
#include "IO/FileManager.h"

#include "FileRequestHelpers.h"
#include "ZipFixtures.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using namespace IOTest;

namespace {

// The order matters: the table in the first test picks expected contents by index, so 2 is
// "Textures/a-HD.png" and 5 the text of 50000 bytes. New entries belong at the end.
std::vector<ZipEntry> packEntries() {
    return {{"Textures/b.png", "plain b"},
            {"assets/Data/c.xml", "<c/>"},
            {"Textures/a-HD.png", "hd a"},
            {"Audio/x.wav", "RIFF wave"},
            {"Audio/x-HD.wav", "never asked for"},
            {"Data/d.txt", compressibleText(50000)}};
}

class ZipFileSystemTest : public FileManagerFixture {
protected:
    // In front of the standard file system, as a packaged build installs it.
    void install(const std::string& archive, int priority = 10) {
        handler.reset(new FileManager::FH_ZipFileSystem(archive, "assets/"));
        // The manager gets a bare pointer while the fixture keeps ownership, so the handler must
        // live until TearDown() has taken it out again.
        manager->addFileHandler(priority, handler.get());
    }

    // The handler goes before the base TearDown() runs. A test that never called install() has a
    // null handler and skips the removal.
    void TearDown() override {
        if (handler) {
            manager->removeFileHandler(handler.get());
        }
        FileManagerFixture::TearDown();
    }

    TestSupport::TempDir dir;
    // Declared after dir, so it is destroyed first, while the archive's folder still exists.
    std::unique_ptr<FileManager::FH_ZipFileSystem> handler;
};

class ZipFileSystemWrittenBy : public ZipFileSystemTest, public ::testing::WithParamInterface<NamedZipWriter> {};

TEST_P(ZipFileSystemWrittenBy, EntriesAreServedUnderTheirTaggedAndPrefixedNames) {
    std::vector<ZipEntry> entries = packEntries();
    install(GetParam().write(dir, "pack.zip", entries));
    const struct {
        const char* request;
        const char* path;
        const char* entry;
        size_t source;
    } cases[] = {
        {"/Data/c.xml", "/Data/c.xml", "assets/Data/c.xml", 1},
        // Sounds are never tagged, although the archive holds a tagged one.
        {"/Audio/x.wav", "/Audio/x.wav", "Audio/x.wav", 3},
        {"/Textures/a.png", "/Textures/a-HD.png", "Textures/a-HD.png", 2},
        {"/Textures/b.png", "/Textures/b.png", "Textures/b.png", 0},
        {"Data/d.txt", "Data/d.txt", "Data/d.txt", 5},
        {"/Textures/a.png", "/Textures/a-HD.png", "Textures/a-HD.png", 2},
    };
    for (const auto& c : cases) {
        reads.results.clear();
        read(c.request, FileManager::PP_TAGGED);
        ASSERT_EQ(1u, reads.results.size()) << c.request;
        const ReadResult& result = reads.results[0];
        EXPECT_EQ("ZIP", result.handlerName) << c.request;
        EXPECT_EQ(c.path, result.path) << c.request;
        // fullPath is the name inside the archive: "/Data/c.xml" reports "assets/Data/c.xml" here,
        // while path stays without the prefix.
        EXPECT_EQ(c.entry, result.fullPath) << c.request;
        EXPECT_TRUE(result.contents == entries[c.source].contents) << c.request;
        EXPECT_EQ(entries[c.source].contents.size(), result.length) << c.request;
    }
    // a.png stands twice in the table, and both reads count under the tagged path, not the
    // requested one.
    EXPECT_EQ(2, manager->getReadCount("/Textures/a-HD.png"));
}

TEST_P(ZipFileSystemWrittenBy, ExistenceQueriesAnswerFromTheIndex) {
    install(GetParam().write(dir, "pack.zip", packEntries()));
    exists("/Textures/a.png", FileManager::PP_TAGGED);
    exists("/Data/c.xml", FileManager::PP_EXACT);
    exists("/Textures/none.png", FileManager::PP_TAGGED);
    ASSERT_EQ(3u, existence.results.size());
    EXPECT_TRUE(existence.results[0].exists);
    EXPECT_EQ("/Textures/a-HD.png", existence.results[0].path);
    EXPECT_EQ("Textures/a-HD.png", existence.results[0].fullPath);
    EXPECT_EQ("ZIP", existence.results[0].handlerName);
    EXPECT_TRUE(existence.results[1].exists);
    EXPECT_EQ("assets/Data/c.xml", existence.results[1].fullPath);
    EXPECT_FALSE(existence.results[2].exists);
    EXPECT_EQ("NOT_FOUND", existence.results[2].handlerName);
}

INSTANTIATE_TEST_SUITE_P(Writers, ZipFileSystemWrittenBy, ::testing::ValuesIn(kZipWriters), writerName);

TEST_F(ZipFileSystemTest, WhatTheArchiveLacksComesFromTheFileSystem) {
    install(zipWithCreator(dir, "pack.zip", packEntries()));
    dir.write("loose/Data/loose.txt", "loose");
    manager->addBasePath(dir.file("loose"), 1);
    read("/Data/loose.txt", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("FILE_SYSTEM", reads.results[0].handlerName);
    EXPECT_EQ("loose", reads.results[0].contents);
}

TEST_F(ZipFileSystemTest, SoundsAreNotTaggedOnALaterHandlerEither) {
    // One past the default priority puts the archive behind the standard handler, which has no
    // copy of the sound. The request reaches the archive second and must still arrive untagged.
    install(zipWithCreator(dir, "pack.zip", packEntries()), FileManager::DEFAULT_HANDLER_PRIORITY + 1);
    read("/Audio/x.wav", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("ZIP", reads.results[0].handlerName);
    EXPECT_EQ("Audio/x.wav", reads.results[0].fullPath);
    EXPECT_EQ("RIFF wave", reads.results[0].contents);
}

TEST_F(ZipFileSystemTest, ADamagedEntryFallsThroughToTheNextHandler) {
    std::vector<ZipEntry> entries = {{"Data/e.txt", noisyBytes(4000)}, {"Data/f.txt", noisyBytes(4000)}};
    std::string archive = zipWithCreator(dir, "pack.zip", entries);
    std::string bytes = TestSupport::readFile(archive);
    for (const char* name : {"Data/e.txt", "Data/f.txt"}) {
        // The central directory is left alone, so both entries stay listed and only reading them
        // fails. XOR with a non-zero mask changes the byte whatever it held, and 100 lies well
        // inside roughly 4000 bytes of data.
        size_t at = entryDataOffset(bytes, name) + 100;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    }
    TestSupport::writeFile(archive, bytes);
    install(archive);
    // Only e.txt has a loose copy to fall back on; f.txt has none and must end as NOT_FOUND,
    // without a buffer and without a counted read.
    dir.write("loose/Data/e.txt", "loose e");
    manager->addBasePath(dir.file("loose"), 1);

    VorlaneTest::LogCapture log;
    read("/Data/e.txt", FileManager::PP_EXACT);
    read("/Data/f.txt", FileManager::PP_EXACT);
    ASSERT_EQ(2u, reads.results.size());
    EXPECT_EQ("FILE_SYSTEM", reads.results[0].handlerName);
    EXPECT_EQ("loose e", reads.results[0].contents);
    EXPECT_EQ("NOT_FOUND", reads.results[1].handlerName);
    EXPECT_FALSE(reads.results[1].hasBuffer);
    EXPECT_TRUE(log.contains("FH_ZipFileSystem: reading 'Data/f.txt'"));
    EXPECT_EQ(0, manager->getReadCount("/Data/f.txt"));
}

TEST_F(ZipFileSystemTest, ATruncatedArchiveServesNothing) {
    std::string archive = zipWithCreator(dir, "pack.zip", packEntries());
    std::string bytes = TestSupport::readFile(archive);
    // A zip is found through the record at its very end, so the first third has local headers but
    // no usable index.
    TestSupport::writeFile(archive, bytes.substr(0, bytes.size() / 3));
    VorlaneTest::LogCapture log;
    install(archive);
    read("/Textures/a.png", FileManager::PP_TAGGED);
    exists("/Textures/a.png", FileManager::PP_TAGGED);
    ASSERT_EQ(1u, reads.results.size());
    EXPECT_EQ("NOT_FOUND", reads.results[0].handlerName);
    ASSERT_EQ(1u, existence.results.size());
    EXPECT_FALSE(existence.results[0].exists);
    EXPECT_GE(log.errorCount(), 1u);
}

TEST_F(ZipFileSystemTest, ConstructionListsTheEntries) {
    std::string archive = zipWithCreator(dir, "pack.zip", {{"b.txt", "b"}, {"a.txt", "a"}});
    // The capture has to start before install(), since the listing is logged during construction.
    VorlaneTest::LogCapture log;
    install(archive);
    std::vector<std::string> lines;
    for (const auto& entry : log.entries()) {
        if (entry.category == "Vorlane IO") {
            lines.push_back(entry.message);
        }
    }
    // The entries were added as b, a and are listed by name, after a heading with their count.
    EXPECT_EQ((std::vector<std::string>{"List of APK (2):", "a.txt", "b.txt"}), lines);
}

}  // namespace
