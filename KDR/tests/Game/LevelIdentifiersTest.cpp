/*
 * Checks how GameSettings turns a level into a label such as "2-5", finds a level's pack and
 * position in the database, and steps through the level list. The fixture loads a few texts; tests
 * that start from a file name also fill the database from kLevels. Indices count from 0 and labels
 * from 1. The level list tests use no fixture, so they put the static list and index back
 * themselves.
 */
#include "GameSettings.h"

#include "Support/PlayerDatabaseFixture.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;

namespace {

// Storyline 0: three numbered packs around a kind-1 pack, a bonus and a secret pack.
// Storyline 1: two packs and a bonus pack. Storyline 3: a pack and the mystery secret pack.
// "/Levels/shared" is in a pack of storyline 1 and, later by ID, of storyline 3.
const std::string kLevels =
    "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, FB_AlbumName) VALUES"
    " (1, 'LP_ONE', 0, 0, 'One'), (2, 'LP_TWO', 0, 0, 'Two'), (3, 'LP_PROMO', 0, 1, 'Promo'),"
    " (4, 'LP_THREE', 0, 3, 'Three'), (-1, 'LP_BONUS', 0, 0, 'Bonus'), (-2, 'LP_SECRET', 0, 0, 'Secret'),"
    " (11, 'LP_B1', 1, 0, 'B1'), (12, 'LP_B2', 1, 0, 'B2'), (-11, 'LP_BONUS_B', 1, 0, 'BB'),"
    " (31, 'LP_M1', 3, 0, 'M1'), (-31, 'LP_SECRET_MYSTERY', 3, 0, 'MS');"
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName, IsBonus) VALUES"
    " (1, 'LN_A1', '/Levels/a1', 'LP_ONE', 0), (2, 'LN_A2', '/Levels/a2', 'LP_ONE', 0),"
    " (4, 'LN_A_BONUS', '/Levels/a_bonus', 'LP_ONE', 1), (3, 'LN_A3', '/Levels/a3', 'LP_ONE', 0),"
    " (10, 'LN_B1', '/Levels/b1', 'LP_TWO', 0), (11, 'LN_B2', '/Levels/b2', 'LP_TWO', 0),"
    " (12, 'LN_B3', '/Levels/b3', 'LP_TWO', 0), (13, 'LN_B4', '/Levels/b4', 'LP_TWO', 0),"
    " (14, 'LN_B5', '/Levels/b5', 'LP_TWO', 0), (20, 'LN_PROMO', '/Levels/promo', 'LP_PROMO', 0),"
    " (30, 'LN_C1', '/Levels/c1', 'LP_THREE', 0), (40, 'LN_X1', '/Levels/x1', 'LP_BONUS', 1),"
    " (41, 'LN_X2', '/Levels/x2', 'LP_BONUS', 1), (50, 'LN_S1', '/Levels/s1', 'LP_SECRET', 0),"
    " (60, 'LN_K1', '/Levels/k1', 'LP_B1', 0), (61, 'LN_K2', '/Levels/k2', 'LP_B1', 0),"
    " (70, 'LN_SHARED', '/Levels/shared', 'LP_B2', 0), (80, 'LN_KB1', '/Levels/kb1', 'LP_BONUS_B', 1),"
    " (90, 'LN_M0', '/Levels/m0', 'LP_M1', 0), (91, 'LN_SHARED', '/Levels/shared', 'LP_M1', 0),"
    " (95, 'LN_MS1', '/Levels/ms1', 'LP_SECRET_MYSTERY', 0), (99, 'LN_ORPHAN', '/Levels/orphan', 'LP_GONE', 0);";

// Key, English text and Japanese text, separated by tabs. The trailing blanks are deliberate:
// labels must come out with the abbreviations trimmed.
const std::string kIdentifierTexts =
    "BARTLE_LEVEL_ABR\tB  \tB \t\n"
    "BONUS_LEVEL_ABR\tBonus \tBONUS\t\n"
    "LEVEL\tLevel\tLV\t\n";

class LevelIdentifiersTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        loadTexts(kIdentifierTexts);
    }
};

// Both indices go up by one, so pack 1 and level 4 give "2-5". Storyline 1 adds the mark "B",
// while 0, 2 and 3 add none. A bonus level drops the pack number, and a negative index gives an
// empty label even with the level word.
TEST_F(LevelIdentifiersTest, LabelsFromNumbers) {
    const struct {
        Language language;
        int packIndex;
        int levelIndex;
        int storyline;
        bool isBonus;
        bool withLevelWord;
        // Japanese puts a fullwidth tilde (EF BD 9E in UTF-8) where English has a hyphen. Its
        // literals are split after \x9E, because a hex escape would otherwise take the digits that
        // follow as part of itself.
        const char* label;
    } cases[] = {
        {ENGLISH_NTSC, 1, 4, 0, false, false, "2-5"},
        {JAPANESE, 1, 4, 0, false, false, "2\xEF\xBD\x9E" "5"},
        {ENGLISH_NTSC, 0, 0, 2, false, false, "1-1"},
        {ENGLISH_NTSC, 0, 0, 3, false, false, "1-1"},
        // The trimmed mark stands right before the pack number, or with a bonus level
        // before the level number.
        {ENGLISH_NTSC, 1, 4, 1, false, false, "B2-5"},
        {ENGLISH_NTSC, 1, 4, 1, true, false, "Bonus-B5"},
        {ENGLISH_NTSC, 1, 4, 0, true, false, "Bonus-5"},
        {ENGLISH_NTSC, 1, 4, 0, false, true, "Level 2-5"},
        {JAPANESE, 9, 10, 1, false, true, "LV B10\xEF\xBD\x9E" "11"},
        {ENGLISH_NTSC, -1, 4, 0, false, true, ""},
        {ENGLISH_NTSC, 1, -1, 0, true, false, ""},
    };
    for (const auto& c : cases) {
        TextManager::setCurrentLanguage(c.language);
        EXPECT_EQ(c.label,
                  GameSettings::levelShorthand(c.packIndex, c.levelIndex, c.storyline, c.isBonus, c.withLevelWord))
            << c.packIndex << " " << c.levelIndex << " " << c.storyline << " " << c.isBonus;
    }
}

TEST_F(LevelIdentifiersTest, BlankAbbreviationsVanishAndMissingTextsShowAsTheyCome) {
    // Removes the texts SetUp loaded, so that BONUS_LEVEL_ABR is really missing.
    TextManager::clearAll();
    loadTexts("BARTLE_LEVEL_ABR\t   \t\t\n");
    // Storyline 1 would normally give "B2-5"; an abbreviation of blanks trims down to nothing.
    EXPECT_EQ("2-5", GameSettings::levelShorthand(1, 4, 1, false, false));
    // A missing text comes back as its key plus "*S*" and goes into the label as it is.
    EXPECT_EQ("BONUS_LEVEL_ABR*S*-5", GameSettings::levelShorthand(1, 4, 1, true, false));
}

// The file is looked up first and then labelled from its position: b5 is the fifth level by ID in
// the second pack, hence "2-5". A file without a row, or whose pack has no row, gives a bare
// "ERR", even when the level word is asked for.
TEST_F(LevelIdentifiersTest, LabelsFromLevelFiles) {
    open(kLevels);
    const struct {
        const char* file;
        bool withLevelWord;
        const char* label;
    } cases[] = {
        {"/Levels/a1", false, "1-1"},
        {"/Levels/b5", false, "2-5"},
        {"/Levels/b5", true, "Level 2-5"},
        // Ordered by ID, not by the place in the table; a bonus level of a story pack is numbered.
        {"/Levels/a3", false, "1-3"},
        {"/Levels/a_bonus", false, "1-4"},
        // A pack of kind 3 is numbered; one of kind 1 gets the number after the numbered ones.
        {"/Levels/c1", false, "3-1"},
        {"/Levels/promo", false, "4-1"},
        {"/Levels/x2", false, "Bonus-2"},
        {"/Levels/k2", false, "B1-2"},
        {"/Levels/kb1", false, "Bonus-B1"},
        // The first row with the file, by ID.
        {"/Levels/shared", false, "B2-1"},
        {"/Levels/orphan", false, "ERR"},
        {"/Levels/none", true, "ERR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label, GameSettings::levelShorthand(c.file, c.withLevelWord)) << c.file;
    }
}

// The starting values are ones the look-up does not produce (a missing pack number is -1, not -7),
// so a field that was not written can be recognised.
struct LevelInfo {
    std::string packName = "untouched";
    int packIndex = -7;
    std::string albumName = "untouched";
    std::string levelName = "untouched";
    int levelIndex = -7;
    int storyline = -7;
    bool isBonus = false;
    bool isSecret = false;
};

// Passes the fields in the order the function takes its outputs. An empty storyline list searches
// without restriction.
bool lookUp(const std::string& file, LevelInfo& info, const std::vector<int>& storylines) {
    return GameSettings::packAndLevelInfoFromLevelFilename(file, info.packName, info.packIndex, info.albumName,
                                                           info.levelName, info.levelIndex, info.storyline,
                                                           info.isBonus, info.isSecret, storylines);
}

// LP_TWO is the second pack of storyline 0, so its index is 1; its levels have IDs 10 to 14, so ID
// 14 has index 4. The album name comes from FB_AlbumName.
TEST_F(LevelIdentifiersTest, LookUpFillsPackAndLevel) {
    open(kLevels);
    LevelInfo info;
    ASSERT_TRUE(lookUp("/Levels/b5", info, {}));
    EXPECT_EQ("LP_TWO", info.packName);
    EXPECT_EQ(1, info.packIndex);
    EXPECT_EQ("Two", info.albumName);
    EXPECT_EQ("LN_B5", info.levelName);
    EXPECT_EQ(4, info.levelIndex);
    EXPECT_EQ(0, info.storyline);
    EXPECT_FALSE(info.isBonus);
    EXPECT_FALSE(info.isSecret);
}

TEST_F(LevelIdentifiersTest, LookUpCases) {
    open(kLevels);
    const struct {
        const char* file;
        // Restricts the search and sets its order: the shared file is found in LP_M1 with {3, 1}
        // but in LP_B2 with {1, 3}.
        std::vector<int> storylines;
        const char* packName;
        // Counts numbered packs within the storyline. LP_THREE gets 2 and not 3, because the
        // kind-1 pack before it is skipped.
        int packIndex;
        // Position by ID within the pack: a_bonus has ID 4 and gets 3, although its row was
        // inserted ahead of ID 3.
        int levelIndex;
        int storyline;
        bool isBonus;
        bool isSecret;
    } cases[] = {
        {"/Levels/a_bonus", {}, "LP_ONE", 0, 3, 0, true, false},
        {"/Levels/c1", {0}, "LP_THREE", 2, 0, 0, false, false},
        // A pack of kind 1 and bonus and secret packs have no pack number.
        {"/Levels/promo", {}, "LP_PROMO", -1, 0, 0, false, false},
        {"/Levels/x2", {}, "LP_BONUS", -1, 1, 0, true, false},
        {"/Levels/s1", {0}, "LP_SECRET", -1, 0, 0, false, true},
        {"/Levels/ms1", {}, "LP_SECRET_MYSTERY", -1, 0, 3, false, true},
        // The storylines are tried in the order given.
        {"/Levels/b5", {1, 0}, "LP_TWO", 1, 4, 0, false, false},
        {"/Levels/shared", {3, 1}, "LP_M1", 0, 1, 3, false, false},
        {"/Levels/shared", {1, 3}, "LP_B2", 1, 0, 1, false, false},
        {"/Levels/shared", {}, "LP_B2", 1, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that no value from the case before can pass for a result.
        LevelInfo info;
        ASSERT_TRUE(lookUp(c.file, info, c.storylines)) << c.file;
        EXPECT_EQ(c.packName, info.packName) << c.file;
        EXPECT_EQ(c.packIndex, info.packIndex) << c.file;
        EXPECT_EQ(c.levelIndex, info.levelIndex) << c.file;
        EXPECT_EQ(c.storyline, info.storyline) << c.file;
        EXPECT_EQ(c.isBonus, info.isBonus) << c.file;
        EXPECT_EQ(c.isSecret, info.isSecret) << c.file;
    }
}

TEST_F(LevelIdentifiersTest, LookUpFailures) {
    open(kLevels);
    // One object serves all three calls, which works because the first two failures write neither
    // the pack name nor the index.
    LevelInfo info;
    EXPECT_FALSE(lookUp("/Levels/none", info, {}));
    EXPECT_EQ("untouched", info.packName);
    EXPECT_EQ(-7, info.packIndex);

    // The level exists, but in storyline 0, which is not in the list.
    EXPECT_FALSE(lookUp("/Levels/b5", info, {1, 3}));
    EXPECT_EQ("untouched", info.packName);

    // The level names a pack that does not exist: what was written before stays.
    info.isSecret = true;
    // The pack name and the secret flag are written before the pack is searched for, so they
    // change although the look-up fails; the storyline would come from the pack and keeps its -7.
    EXPECT_FALSE(lookUp("/Levels/orphan", info, {}));
    EXPECT_EQ("LP_GONE", info.packName);
    EXPECT_FALSE(info.isSecret);
    EXPECT_EQ(-7, info.storyline);
}

// With no pack at all the look-up fails before it writes the pack name, unlike the orphan level
// above, which gets that far.
TEST_F(LevelIdentifiersTest, WithoutPacksNoLevelIsFound) {
    open("INSERT INTO LevelInfo (Name, Filename, PackName) VALUES ('LN_A1', '/Levels/a1', 'LP_ONE');");
    LevelInfo info;
    EXPECT_FALSE(lookUp("/Levels/a1", info, {}));
    EXPECT_EQ("untouched", info.packName);
    EXPECT_EQ("ERR", GameSettings::levelShorthand("/Levels/a1", false));
}

// The index moves on by one and starts again at 0 when the result lies outside the list: 2 + 1 is
// past three entries, as is 7 + 1, while -1 + 1 is 0 already.
TEST(LevelListTest, TheNextLevelPathWrapsAround) {
    const std::vector<std::string> list{"/Levels/a.png", "/Levels/b.png", "/Levels/c.png"};
    const struct {
        int index;
        const char* path;
        int nextIndex;
    } cases[] = {
        {0, "/Levels/b.png", 1},
        {1, "/Levels/c.png", 2},
        {2, "/Levels/a.png", 0},
        // A secret level leaves -1; a pack level may leave an index past the list.
        {-1, "/Levels/a.png", 0},
        {7, "/Levels/a.png", 0},
    };
    GameSettings::mLevelList = list;
    for (const auto& c : cases) {
        GameSettings::currentLevelIndex = c.index;
        std::string path = "before";
        GameSettings::getNextLevelPath(path);
        EXPECT_EQ(c.path, path) << c.index;
        EXPECT_EQ(c.nextIndex, GameSettings::currentLevelIndex) << c.index;
    }
    // The list and the index are static, so they would otherwise be seen by later tests.
    GameSettings::mLevelList.clear();
    GameSettings::currentLevelIndex = 0;
}

// With nothing to choose from, the call logs one error and changes neither value. The index starts
// at 4 so that a reset to 0 would show.
TEST(LevelListTest, AnEmptyLevelListLeavesPathAndIndexAlone) {
    VorlaneTest::LogCapture log;
    GameSettings::mLevelList.clear();
    GameSettings::currentLevelIndex = 4;
    std::string path = "/Levels/current.png";
    GameSettings::getNextLevelPath(path);
    EXPECT_EQ("/Levels/current.png", path);
    EXPECT_EQ(4, GameSettings::currentLevelIndex);
    EXPECT_EQ(1u, log.errorCount());
    GameSettings::currentLevelIndex = 0;
}

TEST(LevelChallengeTest, NoLevelCarriesAChallenge) {
    // The flags start with opposite values, so setting both to the same value would show in one of
    // them.
    bool flagA = true;
    bool flagB = false;
    EXPECT_EQ(-1, GameSettings::getChallengeForLevel("/Levels/a1", flagA, flagB));
    EXPECT_TRUE(flagA);
    EXPECT_FALSE(flagB);
}

}  // namespace
