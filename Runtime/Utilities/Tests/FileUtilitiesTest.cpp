/*
 * Checks path joining and normalising, whole-file reads and writes, open modes, file types, and
 * the creation, deletion and listing of folders on the real file system. The fixture gives each
 * test its own temporary folder; file() only builds a path inside it, while write() also puts a
 * file there. The current directory that resolves relative paths is state shared between tests, so
 * a test sets it for itself and the fixture resets it afterwards. Table-driven tests stream their
 * inputs into the failure message, which tells the failing row apart.
 */
#include "Runtime/Utilities/FileUtilities.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileUtilitiesTest : public ::testing::Test {
protected:
    // A directory set by one test outlives it, and a value left behind would change how the next
    // test's relative paths resolve.
    void TearDown() override { SetCurrentDirectory(""); }

    TestSupport::TempDir mFolder;
};

}  // namespace

TEST_F(FileUtilitiesTest, RelativePathsJoinTheCurrentDirectory) {
    struct Case {
        const char* current;
        const char* path;
        bool absolute;
        const char* resolved;
    };
    // The separator is added only where it is missing: "/apps/game" and "/apps/game/" both lead to
    // "/apps/game/Data...". An absolute path ignores the directory, and an empty path gives the
    // directory itself without a trailing slash.
    const Case cases[] = {
        {"/apps/game", "Data/mainData", false, "/apps/game/Data/mainData"},
        {"/apps/game/", "/etc/x", true, "/etc/x"},
        {"/apps/game/", "Data", false, "/apps/game/Data"},
        {"/apps/game", "", false, "/apps/game"},
        {"", "Data", false, "Data"},
    };
    for (const Case& c : cases) {
        SetCurrentDirectory(c.current);
        // The directory reads back exactly as it was set, trailing slash included, so the joining
        // step has to cope with both forms.
        EXPECT_EQ(GetCurrentDirectory(), c.current);
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(MakeAbsolutePath(c.path), c.resolved) << c.current << " + " << c.path;
    }
}

// Two spellings of one place normalise alike; links are not followed.
TEST_F(FileUtilitiesTest, NormalizedPathsAreOneSpellingOfAPlace) {
    struct Case {
        const char* current;
        const char* path;
        const char* normal;
    };
    // The second row joins to "/apps/game/Data/./x/../y"; the single dot drops out and x cancels
    // with the two dots after it, leaving "/apps/game/Data/y". In the third, three steps up from a
    // directory two levels deep go one too far, and the surplus step stays at the root. A path
    // that remains relative keeps its leading two dots, as nothing stands before them to cancel.
    const Case cases[] = {
        {"/apps/game", "/home/u/./.orvex//cache/", "/home/u/.orvex/cache"},
        {"/apps/game/", "Data/./x/../y", "/apps/game/Data/y"},
        {"/apps/game", "../../../etc", "/etc"},
        {"/apps/game", "/", "/"},
        {"/apps/game", ".", "/apps/game"},
        {"", "./Data/", "Data"},
        {"", "../Data", "../Data"},
    };
    for (const Case& c : cases) {
        SetCurrentDirectory(c.current);
        EXPECT_EQ(NormalizedAbsolutePath(c.path), c.normal) << c.current << " + " << c.path;
    }
}

TEST_F(FileUtilitiesTest, WholeFileReadsAndWrites) {
    std::string path = mFolder.file("blob.bin");
    const char data[] = "binary\0data";
    // sizeof counts the embedded zero and the final one, so 12 bytes are written. Code that
    // treated the data as a C string would stop after 6.
    ASSERT_TRUE(WriteBufferToFile(data, sizeof(data), path));
    EXPECT_EQ(GetFileLength(path), static_cast<int64_t>(sizeof(data)));

    // Starts with contents to show that a successful read replaces the string and does not append
    // to it.
    std::string text = "previous";
    ASSERT_TRUE(ReadWholeFileToString(text, path));
    EXPECT_EQ(text, std::string(data, sizeof(data)));

    char buffer[sizeof(data)] = {};
    // Asking for fewer bytes than the file holds is allowed and yields its leading part, here 6 of
    // 12.
    ASSERT_TRUE(ReadFileToBuffer(path, buffer, 6));
    EXPECT_EQ(std::string(buffer, 6), "binary");
}

TEST_F(FileUtilitiesTest, AskingForMoreThanTheFileHoldsReadsNothing) {
    std::string path = mFolder.write("four.txt", "abcd");
    char buffer[8];
    // The dashes make a stray write visible: asking for 5 bytes of a 4-byte file must not leave
    // even the 4 available ones in the buffer.
    std::memset(buffer, '-', sizeof(buffer));
    EXPECT_FALSE(ReadFileToBuffer(path, buffer, 5));
    EXPECT_EQ(std::string(buffer, sizeof(buffer)), "--------");
}

// Callers tell an empty file, which is whole, from one they could not open.
TEST_F(FileUtilitiesTest, AnEmptyFileHasLengthZeroAndOneThatCannotBeOpenedHasNone) {
    struct Case {
        std::string path;
        int64_t length;
    };
    // Zero is a real length, so failure needs a value of its own. The same -1 covers a missing
    // file, a folder, and a path that runs through a folder that does not exist.
    const Case cases[] = {
        {mFolder.write("empty.bin", ""), 0},
        {mFolder.write("one.bin", "x"), 1},
        {mFolder.file("missing.bin"), -1},
        {mFolder.path(), -1},
        {mFolder.file("missing/inside.bin"), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileLength(c.path), c.length) << c.path;
    }
}

TEST_F(FileUtilitiesTest, MissingFilesAndFoldersFailSafely) {
    std::string missing = mFolder.file("missing.txt");
    // Holds a known value because a failed read must leave the caller's string as it was.
    std::string text = "untouched";
    char buffer[4];
    EXPECT_EQ(GetFileLength(missing), -1);
    EXPECT_FALSE(ReadWholeFileToString(text, missing));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(ReadFileToBuffer(missing, buffer, 1));
    EXPECT_EQ(OpenFileWithMode(missing, kReadPermission), nullptr);

    // A folder is not a file: no bogus length, no huge allocation.
    EXPECT_EQ(GetFileLength(mFolder.path()), -1);
    EXPECT_FALSE(ReadWholeFileToString(text, mFolder.path()));
    EXPECT_EQ(OpenFileWithMode(mFolder.path(), kReadPermission), nullptr);
}

TEST_F(FileUtilitiesTest, WritingIntoAMissingFolderFailsWithAReport) {
    std::string path = mFolder.file("no/folder/file.txt");
    TestSupport::CapturedOutput output;
    EXPECT_FALSE(WriteBufferToFile("x", 1, path));
    EXPECT_NE(output.text().find("Failed to open file at path: " + path), std::string::npos);
    // The failed write must not have created the parent folder on its way.
    EXPECT_FALSE(IsDirectory(mFolder.file("no")));
}

TEST_F(FileUtilitiesTest, OpenModesMapToStreamModes) {
    std::string path = mFolder.write("modes.txt", "abc");
    // This mode gives a stream that can only be read, which the refused fputc shows.
    FILE* read = OpenFileWithMode(path, 7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::fputc('x', read), EOF);
    std::fclose(read);

    FILE* append = OpenFileWithMode(path, kAppendPermission);
    ASSERT_NE(append, nullptr);
    // Appending keeps "abc" and adds behind it. The stream is closed before the file is read back,
    // since the new byte may still sit in its buffer until then.
    std::fputs("d", append);
    std::fclose(append);
    EXPECT_EQ(TestSupport::readFile(path), "abcd");

    // Read-write mode does not create a missing file. Plain write mode empties an existing one
    // merely by opening it, even if nothing is written.
    EXPECT_EQ(OpenFileWithMode(mFolder.file("new.txt"), kReadWritePermission), nullptr);
    FILE* write = OpenFileWithMode(path, kWritePermission);
    ASSERT_NE(write, nullptr);
    std::fclose(write);
    EXPECT_EQ(TestSupport::readFile(path), "");
}

TEST_F(FileUtilitiesTest, FileTypesFollowSymbolicLinks) {
    std::string file = mFolder.write("file.txt", "x");
    std::string link = mFolder.file("link");
    // The link leads to a folder, so both checks must answer for the target and not for the link
    // itself.
    ASSERT_EQ(symlink(mFolder.path().c_str(), link.c_str()), 0);
    EXPECT_TRUE(IsRegularFile(file));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_TRUE(IsDirectory(link));
    EXPECT_FALSE(IsRegularFile(link));
    EXPECT_FALSE(IsRegularFile(mFolder.file("missing")));
    EXPECT_FALSE(IsDirectory(mFolder.file("missing")));
}

TEST_F(FileUtilitiesTest, CreateFolderMakesOneLevel) {
    std::string file = mFolder.write("taken", "x");
    // An existing folder counts as success, but a file of that name or a missing parent does not.
    EXPECT_TRUE(CreateFolder(mFolder.path()));
    EXPECT_FALSE(CreateFolder(file));
    EXPECT_FALSE(CreateFolder(mFolder.file("a/b")));
    ASSERT_TRUE(CreateFolder(mFolder.file("a")));
    EXPECT_TRUE(IsDirectory(mFolder.file("a")));

    // The process mask can only be read by replacing it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    struct stat status;
    ASSERT_EQ(stat(mFolder.file("a").c_str(), &status), 0);
    // New folders get 0755 less the masked bits: a mask of 022 leaves 0755, and 077 leaves 0700.
    EXPECT_EQ(status.st_mode & 0777, 0755u & ~mask);
}

TEST_F(FileUtilitiesTest, CreateFolderRecursiveMakesTheParentsFirst) {
    EXPECT_TRUE(CreateFolderRecursive(mFolder.file("x/y/z")));
    EXPECT_TRUE(IsDirectory(mFolder.file("x/y/z")));
    EXPECT_TRUE(CreateFolderRecursive(mFolder.file("x/y")));

    mFolder.write("file", "x");
    // A file in the way is a failure both as the last part of the path and as a parent.
    EXPECT_FALSE(CreateFolderRecursive(mFolder.file("file")));
    EXPECT_FALSE(CreateFolderRecursive(mFolder.file("file/below")));
    // A relative name is refused before this test sets a current directory; once it has, the new
    // folders appear beneath that directory.
    EXPECT_FALSE(CreateFolderRecursive("nowhere"));

    SetCurrentDirectory(mFolder.path());
    EXPECT_TRUE(CreateFolderRecursive("relative/folder"));
    EXPECT_TRUE(IsDirectory(mFolder.file("relative/folder")));
}

TEST_F(FileUtilitiesTest, DeleteRecursivelyRemovesLinksWithoutFollowingThem) {
    TestSupport::TempDir outside;
    std::string kept = outside.write("keep.txt", "still here");
    mFolder.write("tree/a.txt", "a");
    mFolder.write("tree/sub/deeper/b.txt", "b");
    std::string link = mFolder.file("tree/sub/outside");
    // The link sits inside the tree but leads out of it. Following it during the deletion would
    // take keep.txt along.
    ASSERT_EQ(symlink(outside.path().c_str(), link.c_str()), 0);

    EXPECT_TRUE(DeleteRecursively(mFolder.file("tree")));
    EXPECT_FALSE(IsDirectory(mFolder.file("tree")));
    EXPECT_EQ(TestSupport::readFile(kept), "still here");

    std::string single = mFolder.write("single.txt", "x");
    EXPECT_TRUE(DeleteRecursively(single));
    EXPECT_FALSE(IsRegularFile(single));
    EXPECT_FALSE(DeleteRecursively(mFolder.file("missing")));
}

TEST_F(FileUtilitiesTest, ListFolderSkipsHiddenAndTemporaryNames) {
    for (const char* name : {".hidden", "CVS", "backup~", "x.TMP", "keep.tmpx", "normal"}) {
        mFolder.write(name, "x");
    }
    mFolder.write("sub/inner.txt", "x");
    std::set<std::string> entries;
    ASSERT_TRUE(ListFolder(mFolder.path(), entries));
    // Entries are full paths, not bare names, and the listing covers one level: sub is there,
    // sub/inner.txt is not.
    std::set<std::string> expected = {mFolder.file("keep.tmpx"), mFolder.file("normal"), mFolder.file("sub")};
    EXPECT_EQ(entries, expected);
    EXPECT_FALSE(ListFolder(mFolder.file("missing"), entries));
}

TEST_F(FileUtilitiesTest, HiddenAndTemporaryNames) {
    struct Case {
        const char* name;
        bool rejected;
    };
    // Case is ignored, and each rule looks at a fixed place in the name. "cvs" must be the whole
    // name, so "cvsroot" passes; ".tmp" must be the ending with its dot, so "tmp" and "a.tmpx"
    // pass; a tilde counts only as the last character.
    const Case cases[] = {
        {"", true},          {".git", true},      {"cvs", true},    {"Cvs", true},   {"cvsroot", false},
        {"notes~", true},    {"a.tmp", true},     {"A.TmP", true},  {".tmp", true},  {"tmp", false},
        {"a.tmpx", false},   {"level1", false},   {"x~y", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHiddenOrTemporaryFileName(c.name, std::strlen(c.name)), c.rejected) << "'" << c.name << "'";
    }
    EXPECT_FALSE(IsFileLocked(mFolder.path()));
}
