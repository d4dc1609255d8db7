/*
 * Checks how the application's standard folders are built from an application path and a set of
 * source functions. The sources here read globals, so a test can change an answer after SetUp has
 * registered them. Company and product names pass through one of two replacement rules, and the
 * temporary cache looks for a folder under the older rule before it makes one under the current
 * rule.
 */
#include "Runtime/Utilities/StandardFolders.h"

#include "Runtime/Utilities/FileUtilities.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gCompany;
std::string gProduct;
std::string gCacheBase;

std::string Company() { return gCompany; }
std::string Product() { return gProduct; }
std::string CacheBase() { return gCacheBase; }
std::string SaveFolder() { return "/tv/save/5001"; }

class StandardFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCompany = "My Co.";
        gProduct = "Game: Two";
        gCacheBase = mFolder.path();
        StandardFolderSources sources;
        sources.companyName = Company;
        sources.productName = Product;
        sources.temporaryCachePath = CacheBase;
        sources.persistentDataFolder = SaveFolder;
        SetStandardFolderSources(sources);
    }
    void TearDown() override {
        // The sources and the application path outlive the fixture, so they are cleared here; the
        // test of unset sources relies on the path being empty.
        SetStandardFolderSources(StandardFolderSources());
        SetApplicationPath("");
    }

    TestSupport::TempDir mFolder;
};

}  // namespace

TEST_F(StandardFoldersTest, NamesAreMadeSafeForFolders) {
    struct Case {
        const char* name;
        const char* safe;
        const char* compat;
    };
    // The first rule turns each invalid byte into an underscore, so a two-byte letter becomes two.
    // The compat rule instead replaces the byte that follows an invalid one: \"A.B\" becomes
    // \"A._\", and the final dot of \"My Co.\" stays because nothing follows it. Folders already
    // on disk may carry that spelling, so its results must not change.
    const Case cases[] = {
        {"My Co.", "My Co_", "My Co."},
        {"A.B", "A_B", "A._"},
        {"a/b:c", "a_b_c", "a/_:_"},
        {"..x", "__x", ".__"},
        {"Plain Name 2", "Plain Name 2", "Plain Name 2"},
        {"\xC3\xA9t\xC3\xA9", "__t__", "\xC3__\xC3_"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string safe = c.name;
        ReplaceInvalidPathChars(safe);
        EXPECT_EQ(safe, c.safe) << c.name;
        std::string compat = c.name;
        ReplaceInvalidPathCharsCompat(compat);
        EXPECT_EQ(compat, c.compat) << c.name;
    }
}

TEST_F(StandardFoldersTest, CompanyProductFolderUsesEitherRule) {
    // The names are cleaned one by one and then joined, so the slash between them is not replaced.
    EXPECT_EQ(GetCompanyProductFolder(false), "My Co_/Game_ Two");
    EXPECT_EQ(GetCompanyProductFolder(true), "My Co./Game:_Two");
}

TEST_F(StandardFoldersTest, DataFoldersSitBesideTheProgram) {
    SetApplicationPath("/apps/game/OrvexPlayer");
    EXPECT_EQ(GetApplicationPath(), "/apps/game/OrvexPlayer");
    EXPECT_EQ(GetApplicationFolder(), "/apps/game");
    EXPECT_EQ(GetDataPath(), "/apps/game/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), "/apps/game/Data/StreamingAssets");
    // The persistent folder comes straight from its source, with no company or product added.
    EXPECT_EQ(GetPersistentDataPath(), "/tv/save/5001");
}

TEST_F(StandardFoldersTest, TemporaryCacheIsMadeUnderThePlatformCache) {
    std::string expected = mFolder.file("My Co_/Game_ Two");
    EXPECT_EQ(GetApplicationTemporaryCachePath(), expected);
    // Asking for the path also creates both folder levels.
    EXPECT_TRUE(IsDirectory(expected));
}

TEST_F(StandardFoldersTest, TemporaryCachePrefersAnExistingFolderOfTheOlderSpelling) {
    std::string older = mFolder.file("My Co./Game:_Two");
    ASSERT_TRUE(CreateFolderRecursive(older));
    EXPECT_EQ(GetApplicationTemporaryCachePath(), older);
    // Finding the older folder must not leave an empty one of the current spelling beside it.
    EXPECT_FALSE(IsDirectory(mFolder.file("My Co_")));
}

TEST_F(StandardFoldersTest, TemporaryCacheIsEmptyWithoutAPlatformCacheOrWhenItCannotBeMade) {
    gCacheBase = "";
    EXPECT_EQ(GetApplicationTemporaryCachePath(), "");
    // The base is now a regular file, so no folder can be made below it and the answer is empty,
    // not an unusable path.
    gCacheBase = mFolder.write("a file", "x");
    EXPECT_EQ(GetApplicationTemporaryCachePath(), "");
}

TEST_F(StandardFoldersTest, UnsetSourcesAnswerEmptyTexts) {
    SetStandardFolderSources(StandardFolderSources());
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetApplicationTemporaryCachePath(), "");
    EXPECT_EQ(GetCompanyProductFolder(false), "");
    EXPECT_EQ(GetApplicationFolder(), "");
    // With no application folder the data path becomes relative, without a leading slash.
    EXPECT_EQ(GetDataPath(), "Data");
}
