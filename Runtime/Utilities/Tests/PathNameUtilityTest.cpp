/*
 * Pins the text rules of the path helpers with tables of inputs and expected results: joining,
 * extensions, splitting at the last slash, separators, folder containment and splitting by a
 * character. The functions are checked on strings alone, so none of the paths has to exist. Each
 * failure prints its input, since many cases share one loop.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

}  // namespace

TEST(PathNameUtilityTest, JoinPathPutsOneSlashAtTheSeam) {
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // At most one slash is dropped at the seam: \"a//\" and \"//b\" have four between them and
    // keep three. An empty side returns the other as it is, so \"\" with \"/b\" stays \"/b\".
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},     {"a/", "b", "a/b"},     {"a", "/b", "a/b"},
        {"", "b", "b"},      {"", "/b", "/b"},      {"a", "", "a"},         {"a/", "", "a/"},
        {"", "", ""},        {"a//", "//b", "a///b"}, {"/data/Managed", "x.dll", "/data/Managed/x.dll"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinPath(c.first, c.second), c.expected) << "'" << c.first << "' + '" << c.second << "'";
    }
}

TEST(PathNameUtilityTest, ExtensionsBelongToTheLastComponent) {
    // A dot in a folder name does not count, so \"dir.d/file\" has no extension, while a leading
    // dot does: \".hidden\" gives \"hidden\".
    const TextCase extensions[] = {
        {"dir.d/file", ""}, {"archive.tar.gz", "gz"}, {".hidden", "hidden"}, {"file.", ""}, {"file", ""},
    };
    for (const TextCase& c : extensions) {
        EXPECT_EQ(GetPathExtension(c.input), c.expected) << c.input;
    }
    const TextCase removed[] = {
        {"dir.d/file", "dir.d/file"}, {"dir/file.txt", "dir/file"}, {"archive.tar.gz", "archive.tar"},
        {"/Player.x86", "/Player"},   {"noext", "noext"},
    };
    for (const TextCase& c : removed) {
        EXPECT_EQ(RemovePathExtension(c.input), c.expected) << c.input;
    }
    EXPECT_EQ(AppendExtension("Plugins/libfoo", "so"), "Plugins/libfoo.so");
    // An empty extension adds no dot either.
    EXPECT_EQ(AppendExtension("Plugins/libfoo", ""), "Plugins/libfoo");
}

TEST(PathNameUtilityTest, FolderAndFileNameSplitAtTheLastSlash) {
    // The slash itself is dropped, so \"/file\" gives an empty folder, not \"/\". A trailing slash
    // ends the folder: \"a/b/\" splits into \"a/b\" and an empty name.
    const TextCase folders[] = {{"file", ""}, {"/file", ""}, {"a/b/c", "a/b"}, {"a/b/", "a/b"}};
    for (const TextCase& c : folders) {
        EXPECT_EQ(GetFolderFromPath(c.input), c.expected) << c.input;
    }
    const TextCase names[] = {{"a/b/", ""}, {"a/b/c.txt", "c.txt"}, {"file", "file"}, {"/file", "file"}};
    for (const TextCase& c : names) {
        EXPECT_EQ(GetFileNameFromPath(c.input), c.expected) << c.input;
    }
}

TEST(PathNameUtilityTest, SeparatorsBecomeForwardSlashesInPlace) {
    std::string path = "C:\\Data\\level1";
    ConvertSeparatorsToForward(path);
    EXPECT_EQ(path, "C:/Data/level1");
    // The backslash survives here: this call returns the path unchanged, unlike the conversion
    // above.
    EXPECT_EQ(PlatformFormOfPath("/a\\b"), "/a\\b");
}

TEST(PathNameUtilityTest, IsPathWithinFolderIgnoresCaseAndNeedsASlashAfterTheFolder) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    };
    // After the matching prefix the path must end or go on with a slash, which keeps
    // \"Assets/ImagesX\" out of \"Assets/Images\". A folder given with a trailing slash therefore
    // contains just its own spelling: after \"Assets/Images/\" comes \"x\", not a slash.
    const Case cases[] = {
        {"Assets/Images/x.png", "assets/images", true},
        {"Assets/ImagesX", "Assets/Images", false},
        {"Assets/Images/x.png", "Assets/Images/", false},
        {"Assets/Images/", "Assets/Images/", true},
        {"Assets/Images", "Assets/Images", true},
        {"Assets", "Assets/Images", false},
        {"anything", "", true},
        {"Other/Images/x.png", "Assets/Images", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPathWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
    }
}

TEST(PathNameUtilityTest, SplitStringDropsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Leading, trailing and doubled separators yield no empty strings, so the position of a piece
    // does not tell which field it was.
    const Case cases[] = {
        {"a,,b,", {"a", "b"}}, {",a", {"a"}}, {"", {}}, {",,,", {}}, {"one", {"one"}}, {"a,b,c", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitString(c.text, ','), c.pieces) << c.text;
    }
}
