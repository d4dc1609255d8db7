/*
 * Checks how player progress travels as text. Database rows are loaded into static maps of the
 * serializer, the maps are written out as "key:value;" entries, and remote texts are merged back
 * into both maps and rows. Small helpers render tables as lines of text, so a test can compare the
 * database before and after a merge. The maps outlive any one database, so they have to be cleared
 * whenever fresh rows are opened, or progress from one case would count as already known in the
 * next.
 */
#include "PlayerDataSerializer.h"

#include "Support/PlayerDatabaseFixture.h"

#include "Utilities/DatabaseIterator.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;

namespace {

typedef std::vector<std::string> Rows;
typedef PlayerDataSerializer Serializer;

// LN_FIRST_DIG is in a pack of storyline 0 and one of storyline 3; LN_LOCKED is not offered by its pack;
// LN_ORPHAN's pack is missing. Collectible -1 is a row that no 32-bit unsigned id names.
const std::string kSerializerRows =
    "INSERT INTO LevelPackInfo (ID, PackName, Storyline, Unlocked, HasPlayed) VALUES"
    " (1, 'LP_ONE', 0, 1, 1), (2, 'LP_TWO', 0, 0, 0), (5, 'LP_FIVE', 0, 1, 0), (11, 'LP_BARTLE', 1, 0, 0),"
    " (31, 'LP_MYSTERY', 3, 1, 0);"
    "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesFinished, BestScore,"
    " CollectibleFound, Available) VALUES"
    " (1, 'LN_FIRST_DIG', '/Levels/first_dig', 'LP_ONE', 3, 1, 2, 1500, -1, 1),"
    " (2, 'LN_GOING_DOWN', '/Levels/going_down', 'LP_ONE', 2, 0, 1, 700, 3, 1),"
    " (3, 'LN_ZERO', '/Levels/zero', 'LP_ONE', 0, 0, 0, 0, -1, 1),"
    " (4, 'LN_LOADING_SCREEN', '/Levels/loading', 'LP_ONE', 0, 0, 0, 0, -1, 1),"
    " (5, 'LN_LOCKED', '/Levels/locked', 'LP_TWO', 0, 0, 0, 0, -1, 0),"
    " (6, 'LN_BITE', '/Levels/bite', 'LP_BARTLE', 1, 0, 5, 200, 4, 1),"
    " (7, 'LN_FIRST_DIG', '/Levels/first_dig__m', 'LP_MYSTERY', 1, 0, 0, 0, -1, 1),"
    " (8, 'LN_ORPHAN', '/Levels/orphan', 'LP_GONE', 1, 0, 0, 0, -1, 1);"
    "INSERT INTO Achievements (ID, PercentComplete) VALUES ('ACH_HALF', 50), ('ACH_NONE', 0), ('ACH_FULL', 100);"
    "INSERT INTO CollectibleInfo (ID, Unlocked, Basename, HasViewed) VALUES"
    " (-1, 0, 'c_minus', 0), (0, 1, 'c0', 0), (1, 0, 'c1', 0), (2, 1, 'c2', 1);"
    "INSERT INTO BartleChallengeInfo (ID, Completed, LevelName) VALUES (0, 1, '/Levels/a'), (1, 0, '/Levels/b');"
    "INSERT INTO FoodInfo (ID, Basename, ObjectName, GroupName, Unlocked, HasViewed) VALUES"
    " (0, 'f0', 'f0', 'G', 0, 0), (1, 'f1', 'f1', 'G', 1, 0);";

// Every column of the rows, "|"-joined, in ID order.
Rows rows(const std::string& columns, const std::string& table, int columnCount,
          const std::string& condition = std::string()) {
    Rows found;
    // The three text arguments go into the statement as they are, so callers pass SQL fragments,
    // not values to be quoted. Every table read here needs an ID column, even when the ID is not
    // among the columns asked for.
    DatabaseIterator cursor("SELECT " + columns + " FROM " + table + (condition.empty() ? "" : " WHERE " + condition) +
                            " ORDER BY ID");
    while (cursor.next()) {
        std::string row;
        for (int i = 0; i < columnCount; ++i) {
            // Indexes start at 0, and the separator goes in front of every value but the first:
            // three columns give "LP_ONE|1|1".
            row += (i ? "|" : "") + cursor.getStringAtIndex(i);
        }
        found.push_back(row);
    }
    return found;
}

// Seven columns, matching the count that levelRows passes; adding one here means raising that
// number and extending each expected level row.
const char* const kLevelColumns = "Name, PackName, Stars, Unlocked, TimesFinished, BestScore, CollectibleFound";

Rows levelRows(const std::string& condition = std::string()) { return rows(kLevelColumns, "LevelInfo", 7, condition); }

Rows packRows() { return rows("PackName, Unlocked, HasPlayed", "LevelPackInfo", 3); }

// Everything the serializer could write.
Rows everything() {
    // Tables are appended in a fixed order, so two snapshots are equal only if no compared value
    // in any of them differs. Pack and file names of the other tables are left out.
    Rows all = levelRows();
    for (const Rows& more :
         {packRows(), rows("ID, PercentComplete", "Achievements", 2),
          rows("ID, Unlocked, HasViewed", "CollectibleInfo", 3), rows("ID, Completed", "BartleChallengeInfo", 2),
          rows("ID, Unlocked, HasViewed", "FoodInfo", 3)}) {
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

// Local loading merges into whatever the maps hold instead of starting afresh, which is why a
// second load reports nothing new. A map left out here would carry its entries into later tests.
void forgetProgress() {
    Serializer::mLevelPackInfo.clear();
    Serializer::mLevelInfo.clear();
    Serializer::mAchievementInfo.clear();
    Serializer::mCollectibleInfo.clear();
    Serializer::mBartleChallengeInfo.clear();
    Serializer::mBartleFoodInfo.clear();
}

// The member order is the argument order of mergeRemoteInfo, and serializeAll fills the members by
// position. A default-constructed value holds six empty texts, which stands for a remote side with
// nothing to say.
struct Texts {
    std::string packs, levels, achievements, collectibles, challenges, foods;
};

Texts serializeAll() {
    return Texts{Serializer::serializeLevelPackInfo(),       Serializer::serializeLevelInfo(),
                 Serializer::serializeAchievementInfo(),     Serializer::serializeCollectibleInfo(),
                 Serializer::serializeBartleChallengeInfo(), Serializer::serializeBartleFoodInfo()};
}

// Taken by value, so a temporary such as Texts() can be passed and the caller's texts stay as they
// were, whatever the merge does with its arguments.
bool mergeAll(Texts texts) {
    return Serializer::mergeRemoteInfo(texts.packs, texts.levels, texts.achievements, texts.collectibles,
                                       texts.challenges, texts.foods);
}

class PlayerDataSerializerTest : public KDRTest::PlayerDatabaseTest {
protected:
    // Opens the rows but does not load them: a test that needs the local progress in the maps
    // calls loadLocal, and one that does not starts with empty maps.
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        forgetProgress();
        open(kSerializerRows);
    }

    void TearDown() override {
        forgetProgress();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    // A fresh database and the local progress loaded from it.
    void loadLocal() {
        // Can be called repeatedly within a test, which lets each case of a table start from the
        // same rows. A failed ASSERT_TRUE leaves this helper only, and the calling test runs on
        // with the failure recorded.
        open(kSerializerRows);
        forgetProgress();
        ASSERT_TRUE(Serializer::initAndMergeLocalInfo());
    }
};

TEST_F(PlayerDataSerializerTest, TheLocalProgressAsText) {
    EXPECT_TRUE(Serializer::initAndMergeLocalInfo());
    // An upper-case letter is a raised flag and a lower-case one a flag not raised. Entries come
    // in key order: "_" sorts after the capitals, so the "_m_" key is last among the levels.
    // LN_LOADING_SCREEN has a row but gets no entry, and LN_ORPHAN, whose pack has no storyline to
    // find, goes without a prefix.
    Texts texts = serializeAll();
    EXPECT_EQ("LP_BARTLE:up;LP_FIVE:Up;LP_MYSTERY:Up;LP_ONE:UP;LP_TWO:up;", texts.packs);
    EXPECT_EQ(
        "LN_BITE:1,u,5,200,4;LN_FIRST_DIG:3,U,2,1500,-1;LN_GOING_DOWN:2,u,1,700,3;LN_LOCKED:0,u,0,0,-1;LN_ORPHAN:1,u,0,"
        "0,-1;"
        "LN_ZERO:0,u,0,0,-1;_m_LN_FIRST_DIG:1,u,0,0,-1;",
        texts.levels);
    // Percentages are scaled to 0 to 255 and cut off: 50 * 255 / 100 is 127.5 and becomes 127.
    EXPECT_EQ("ACH_FULL:255;ACH_HALF:127;ACH_NONE:0;", texts.achievements);
    // IDs are unsigned in the map, so the row with ID -1 appears as 4294967295 and sorts last by
    // number.
    EXPECT_EQ("0:Uv;1:uv;2:UV;4294967295:uv;", texts.collectibles);
    EXPECT_EQ("0:C;1:c;", texts.challenges);
    EXPECT_EQ("0:uv;1:Uv;", texts.foods);

    // Loading again finds nothing new.
    EXPECT_FALSE(Serializer::initAndMergeLocalLevelPackInfo());
    EXPECT_FALSE(Serializer::initAndMergeLocalLevelInfo());
    EXPECT_FALSE(Serializer::initAndMergeLocalAchievementInfo());
    EXPECT_FALSE(Serializer::initAndMergeLocalCollectibleInfo());
    EXPECT_FALSE(Serializer::initAndMergeLocalBartleChallengeInfo());
    EXPECT_FALSE(Serializer::initAndMergeLocalBartleFoodInfo());
}

TEST_F(PlayerDataSerializerTest, NothingToMergeChangesNothing) {
    // Nothing has been loaded at this point, so all six maps are empty although the tables have
    // rows.
    Texts texts = serializeAll();
    EXPECT_EQ("",
              texts.packs + texts.levels + texts.achievements + texts.collectibles + texts.challenges + texts.foods);
    Rows before = everything();
    EXPECT_FALSE(mergeAll(Texts()));
    EXPECT_EQ(before, everything());
}

TEST_F(PlayerDataSerializerTest, TheProgressMergedBackIntoItselfChangesNothing) {
    loadLocal();
    Texts texts = serializeAll();
    Rows before = everything();
    // ACH_HALF is the delicate entry: it travels as 127, which reads back as about 49.8 percent.
    // The comparison has to leave the stored 50 alone instead of writing the rounded value over
    // it.
    EXPECT_FALSE(mergeAll(texts));
    EXPECT_EQ(before, everything());
    EXPECT_EQ(texts.levels, Serializer::serializeLevelInfo());
}

TEST_F(PlayerDataSerializerTest, PackFlagsAreOnlyEverRaised) {
    loadLocal();
    // Each flag is merged by itself: LP_FIVE is unlocked locally and played remotely, and ends up
    // with both. The lower-case letters for LP_ONE take nothing away. LP_NEW has no row, so it
    // shows up in the text below but not in the table.
    EXPECT_TRUE(Serializer::deserializeAndMergeLevelPackInfo("LP_ONE:up;LP_FIVE:uP;LP_TWO:Up;LP_NEW:UP;"));
    EXPECT_EQ((Rows{"LP_ONE|1|1", "LP_TWO|1|0", "LP_FIVE|1|1", "LP_BARTLE|0|0", "LP_MYSTERY|1|0"}), packRows());
    EXPECT_EQ("LP_BARTLE:up;LP_FIVE:UP;LP_MYSTERY:Up;LP_NEW:UP;LP_ONE:UP;LP_TWO:Up;",
              Serializer::serializeLevelPackInfo());
}

TEST_F(PlayerDataSerializerTest, LevelsTakeTheBetterOfEachValue) {
    const struct {
        const char* remote;
        // The expected return value. It tells that the merge learned something, not that a row was
        // written: the LN_LOCKED case with "U" returns true while its row stays as it was.
        bool changed;
        Rows levels;
    } cases[] = {
        // Remote 2 stars against local 3 leave 3; remote 3 against local 2 write 3.
        {"LN_FIRST_DIG:2,u,0,0,-1;",
         false,
         {"LN_FIRST_DIG|LP_ONE|3|1|2|1500|-1", "LN_FIRST_DIG|LP_MYSTERY|1|0|0|0|-1"}},
        {"LN_GOING_DOWN:3,U,0,0,-1;", true, {"LN_GOING_DOWN|LP_ONE|3|1|1|700|3"}},
        // Counts rise; a found collectible stays; a missing one is taken.
        {"LN_GOING_DOWN:0,u,9,650,8;", true, {"LN_GOING_DOWN|LP_ONE|2|0|9|700|3"}},
        {"LN_ZERO:1,u,1,100,6;", true, {"LN_ZERO|LP_ONE|1|0|1|100|6"}},
        // The key without the mystery prefix reaches the rows outside the mystery storyline.
        {"LN_FIRST_DIG:3,U,9,9000,5;",
         true,
         {"LN_FIRST_DIG|LP_ONE|3|1|9|9000|5", "LN_FIRST_DIG|LP_MYSTERY|1|0|0|0|-1"}},
        {"_m_LN_FIRST_DIG:3,U,9,9000,5;",
         true,
         {"LN_FIRST_DIG|LP_ONE|3|1|2|1500|-1", "LN_FIRST_DIG|LP_MYSTERY|3|1|9|9000|5"}},
        {"LN_BITE:2,U,0,0,-1;", true, {"LN_BITE|LP_BARTLE|2|1|5|200|4"}},
        // A level its pack does not offer is not unlocked from elsewhere, nor touched at all.
        {"LN_LOCKED:3,U,1,100,2;", true, {"LN_LOCKED|LP_TWO|0|0|0|0|-1"}},
        {"LN_LOCKED:3,u,1,100,2;", true, {"LN_LOCKED|LP_TWO|3|0|1|100|2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        // Reloading per case is needed because a merge raises values for good; a later case would
        // otherwise be compared with the result of an earlier one.
        loadLocal();
        EXPECT_EQ(c.changed, Serializer::deserializeAndMergeLevelInfo(c.remote));
        // The name is cut from the first expected row, and the query then returns every row of
        // that name. For LN_FIRST_DIG these are two, which shows that the row of the other
        // storyline was left alone.
        std::string name = c.levels[0].substr(0, c.levels[0].find('|'));
        EXPECT_EQ(c.levels, levelRows("Name = '" + name + "'"));
    }
}

TEST_F(PlayerDataSerializerTest, LevelKeysCarryTheMysteryStoryline) {
    // The two masks share no bit (14 is 8 + 4 + 2, the other is 16), so a key selects either the
    // mystery rows or the rest, never both.
    const struct {
        const char* key;
        const char* name;
        int mask;
    } cases[] = {
        {"_m_LN_FIRST_DIG", "LN_FIRST_DIG", 16},
        {"LN_FIRST_DIG", "LN_FIRST_DIG", 14},
        // The prefix alone is a plain name.
        {"_m_", "_m_", 14},
        {"", "", 14},
    };
    for (const auto& c : cases) {
        // Starts at 0, a value that no case expects, so a decode that failed to set the mask would
        // be noticed.
        int mask = 0;
        EXPECT_EQ(c.name, Serializer::decodeLevelAndStorylineBitmaskFromKey(c.key, mask)) << c.key;
        EXPECT_EQ(c.mask, mask) << c.key;
    }
    EXPECT_EQ("_m_LN_X", Serializer::levelAndStorylineToKey("LN_X", 3));
    // Any storyline other than 3 is treated alike, including -1, which getStorylineForPack returns
    // for a pack without a row, and 4.
    for (int storyline : {-1, 0, 1, 2, 4}) {
        EXPECT_EQ("LN_X", Serializer::levelAndStorylineToKey("LN_X", storyline));
        EXPECT_EQ(14, Serializer::storyLineBitmaskFromStoryline(storyline));
    }
    EXPECT_EQ(16, Serializer::storyLineBitmaskFromStoryline(3));
    EXPECT_EQ(3, Serializer::getStorylineForPack("LP_MYSTERY"));
    EXPECT_EQ(-1, Serializer::getStorylineForPack("LP_GONE"));
}

TEST_F(PlayerDataSerializerTest, AchievementsRiseAndAreReported) {
    loadLocal();
    // Both remote values are lower than the local ones on the 0 to 255 scale: 100 against 127 and
    // 3 against 255. So nothing changes, even though 100 looks larger than the 50 in the table.
    EXPECT_FALSE(Serializer::deserializeAndMergeAchievementInfo("ACH_HALF:100;ACH_FULL:3;"));
    EXPECT_EQ((Rows{"ACH_FULL|100.0", "ACH_HALF|50.0", "ACH_NONE|0.0"}),
              rows("ID, PercentComplete", "Achievements", 2));
    // Scaled back, 255 is 100 percent and 51 is 51 * 100 / 255 = 20. ACH_GONE has no row and is
    // kept in the map alone.
    EXPECT_TRUE(Serializer::deserializeAndMergeAchievementInfo("ACH_HALF:255;ACH_NONE:51;ACH_GONE:9;"));
    EXPECT_EQ((Rows{"ACH_FULL|100.0", "ACH_HALF|100.0", "ACH_NONE|20.0"}),
              rows("ID, PercentComplete", "Achievements", 2));
    EXPECT_EQ("ACH_FULL:255;ACH_GONE:9;ACH_HALF:255;ACH_NONE:51;", Serializer::serializeAchievementInfo());
}

TEST_F(PlayerDataSerializerTest, CollectiblesFoodsAndChallengesRaiseTheirFlags) {
    loadLocal();
    // ID 0 is already unlocked and gains the viewed flag, so the two sides add up to 1|1; ID 2 has
    // both flags and keeps them against "uv".
    EXPECT_TRUE(Serializer::deserializeAndMergeCollectibleInfo("1:UV;0:uV;2:uv;"));
    EXPECT_EQ((Rows{"-1|0|0", "0|1|1", "1|1|1", "2|1|1"}), rows("ID, Unlocked, HasViewed", "CollectibleInfo", 3));
    EXPECT_TRUE(Serializer::deserializeAndMergeBartleFoodInfo("0:Uv;1:uV;"));
    EXPECT_EQ((Rows{"0|1|0", "1|1|1"}), rows("ID, Unlocked, HasViewed", "FoodInfo", 3));
    EXPECT_TRUE(Serializer::deserializeAndMergeBartleChallengeInfo("1:C;0:c;"));
    EXPECT_EQ((Rows{"0|1", "1|1"}), rows("ID, Completed", "BartleChallengeInfo", 2));
}

TEST_F(PlayerDataSerializerTest, AllSixTextsAreMergedEvenAfterAChange) {
    loadLocal();
    Texts remote;
    // The first and the last of the six texts carry a change and the four between are empty. If
    // the merges were chained so that the first true result ended the work, the food row would
    // stay at 0|0.
    remote.packs = "LP_TWO:Up;";
    remote.foods = "0:UV;";
    EXPECT_TRUE(mergeAll(remote));
    EXPECT_EQ(Rows{"1|0"}, rows("Unlocked, HasPlayed", "LevelPackInfo", 2, "PackName = 'LP_TWO'"));
    EXPECT_EQ((Rows{"0|1|1", "1|1|0"}), rows("ID, Unlocked, HasViewed", "FoodInfo", 3));
}

// Keys that no local row knows still enter the maps, but a text of made-up keys stops at
// an allowance beyond the table's rows; known keys after them still merge.
TEST_F(PlayerDataSerializerTest, UnknownRemoteKeysAreCappedPerMap) {
    const size_t allowance = 4096;
    Texts remote;
    // The surplus of 900 has to exceed the row count of the largest table, as the limit is rows
    // plus allowance: for the eight level rows that is 4104, and 4996 made-up keys are sent.
    for (size_t i = 0; i < allowance + 900; ++i) {
        const std::string n = std::to_string(i);
        // Numbers from 1000 on keep clear of the IDs in the tables, so these keys count as
        // unknown.
        const std::string id = std::to_string(1000 + i);
        remote.packs += "LP_FAKE_" + n + ":UP;";
        remote.levels += "LN_FAKE_" + n + ":3,U,1,1,-1;";
        remote.achievements += "ACH_FAKE_" + n + ":9;";
        remote.collectibles += id + ":UV;";
        remote.challenges += id + ":C;";
        remote.foods += id + ":UV;";
    }
    // The known keys come last, after the limit has been reached, to show that it holds back
    // unknown keys and not the rest of the text.
    remote.packs += "LP_TWO:UP;";
    remote.levels += "LN_ZERO:2,U,1,1,-1;";
    remote.achievements += "ACH_NONE:255;";
    remote.collectibles += "1:UV;";
    remote.challenges += "1:C;";
    remote.foods += "0:UV;";

    // Has to exist before the merge, since the messages checked below are logged during it.
    VorlaneTest::LogCapture log;
    EXPECT_TRUE(mergeAll(remote));

    const struct {
        const char* table;
        size_t size;
    } maps[] = {
        {"LevelPackInfo", Serializer::mLevelPackInfo.size()},
        {"LevelInfo", Serializer::mLevelInfo.size()},
        {"Achievements", Serializer::mAchievementInfo.size()},
        {"CollectibleInfo", Serializer::mCollectibleInfo.size()},
        {"BartleChallengeInfo", Serializer::mBartleChallengeInfo.size()},
        {"FoodInfo", Serializer::mBartleFoodInfo.size()},
    };
    for (const auto& map : maps) {
        // The maps start empty here, so the rows only set the limit. For the five packs, 5 + 4096
        // made-up keys get in and LP_TWO comes on top, giving 4102.
        EXPECT_EQ(rows("ID", map.table, 1).size() + allowance + 1, map.size) << map.table;
        EXPECT_TRUE(log.contains(std::string("keys unknown to ") + map.table + " were dropped")) << map.table;
    }
    // One message per table, however many keys were dropped; a message per key would run to
    // hundreds.
    EXPECT_EQ(6u, log.errorCount());
    EXPECT_EQ(Rows{"1|1"}, rows("Unlocked, HasPlayed", "LevelPackInfo", 2, "PackName = 'LP_TWO'"));
    EXPECT_EQ(Rows{"2|1"}, rows("Stars, Unlocked", "LevelInfo", 2, "Name = 'LN_ZERO'"));
    EXPECT_EQ(Rows{"100.0"}, rows("PercentComplete", "Achievements", 1, "ID = 'ACH_NONE'"));
    EXPECT_EQ(Rows{"1|1"}, rows("Unlocked, HasViewed", "CollectibleInfo", 2, "ID = 1"));
    EXPECT_EQ(Rows{"1"}, rows("Completed", "BartleChallengeInfo", 1, "ID = 1"));
    EXPECT_EQ(Rows{"1|1"}, rows("Unlocked, HasViewed", "FoodInfo", 2, "ID = 0"));
}

TEST_F(PlayerDataSerializerTest, MalformedEntriesAreSkippedOrReadWithDefaults) {
    loadLocal();
    Rows before = everything();
    // These texts lack a key, a value or a separator, or have one colon too many. LP_ONE is a
    // known pack, so a half-read entry could have reached its row.
    for (const char* text : {"garbage", ";;;", "LP_ONE", "LP_ONE:U:P;", ":", "LP_ONE:;"}) {
        EXPECT_FALSE(Serializer::deserializeAndMergeLevelPackInfo(text)) << text;
    }
    // Too few fields: an empty record, which changes nothing known.
    EXPECT_FALSE(Serializer::deserializeAndMergeLevelInfo("LN_ZERO:3,U,1;LN_GOING_DOWN:;"));
    EXPECT_EQ(before, everything());

    // New keys enter the maps, write nothing and come back out.
    EXPECT_TRUE(Serializer::deserializeAndMergeLevelInfo("LN_NEW:2;"));
    // An empty key is accepted as a key like any other when a value follows it.
    EXPECT_TRUE(Serializer::deserializeAndMergeLevelPackInfo(":UP;"));
    EXPECT_EQ(before, everything());
    // The lone "2" is not taken as stars: with too few fields the whole record falls back to its
    // defaults.
    EXPECT_NE(std::string::npos, Serializer::serializeLevelInfo().find("LN_NEW:0,u,0,0,-1;"));
    // Position 0 is the point of the check. ":UP;" also occurs inside the entry of LP_ONE, but
    // only the empty key, which sorts first, can put it at the very start.
    EXPECT_EQ(0u, Serializer::serializeLevelPackInfo().find(":UP;"));
}

TEST_F(PlayerDataSerializerTest, RemoteNumbersAreNarrowedAndStarsHeldToThree) {
    const struct {
        const char* fields;
        // Numbers are read with C prefixes: "0x3" is 3, "010" is octal 8 and "0x10" is 16. For
        // stars, -1 narrows to 255 and is held to 3, while 256 narrows to 0. For scores,
        // 4294967296 loses its top bit and becomes 0. A collectible of 4294967295 ends up as -1,
        // meaning none was found.
        const char* stored;
    } cases[] = {
        {"2,u,0,0,-1", "2|0|0|0|-1"},
        {"0x3,u,010,0x10,-1", "3|0|8|16|-1"},
        // Stars: above 3 counts as 3, also after narrowing to 8 bits.
        {"7,u,0,0,-1", "3|0|0|0|-1"},
        {"-1,u,0,0,-1", "3|0|0|0|-1"},
        {"256,u,0,0,-1", "0|0|0|0|-1"},
        {"two,u,0,0,-1", "0|0|0|0|-1"},
        // Counts and scores are 32-bit unsigned.
        {"0,u,4294967295,-1,-1", "0|0|4294967295|4294967295|-1"},
        {"0,u,99999999999999999999,4294967296,-1", "0|0|4294967295|0|-1"},
        {"0,u,0,0,4294967295", "0|0|0|0|-1"},
        {"0,u,0,0,2147483647", "0|0|0|0|2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        loadLocal();
        // LN_ZERO starts with zeros and no collectible, so what is stored comes straight from the
        // text. The return value is not checked because some cases raise nothing.
        Serializer::deserializeAndMergeLevelInfo(std::string("LN_ZERO:") + c.fields + ";");
        EXPECT_EQ((Rows{c.stored}), rows("Stars, Unlocked, TimesFinished, BestScore, CollectibleFound", "LevelInfo", 5,
                                         "Name = 'LN_ZERO'"));
    }
}

TEST_F(PlayerDataSerializerTest, HostileTextsStayData) {
    loadLocal();
    Rows before = everything();
    // The quotes belong to the key, which equals no pack name. Pasted into a statement, the same
    // text would form a condition that is true for every row. The result is still true because the
    // map gains a new key.
    EXPECT_TRUE(Serializer::deserializeAndMergeLevelPackInfo("LP_TWO' OR '1'='1:UP;"));
    EXPECT_TRUE(Serializer::deserializeAndMergeLevelInfo("x'; DROP TABLE LevelInfo; --:3,U,9,9,1;"));
    EXPECT_TRUE(Serializer::deserializeAndMergeAchievementInfo("ACH_NONE' OR ID != '':255;"));
    EXPECT_EQ(before, everything());

    // A negative id is a large unsigned one, which names no row, not even the one of -1.
    EXPECT_TRUE(Serializer::deserializeAndMergeCollectibleInfo("-1:UV;"));
    EXPECT_EQ(before, everything());
    EXPECT_NE(std::string::npos, Serializer::serializeCollectibleInfo().find("4294967295:UV;"));

    // Only the number at the start of an id counts.
    EXPECT_TRUE(Serializer::deserializeAndMergeCollectibleInfo("1 OR 1=1:UV;"));
    EXPECT_EQ((Rows{"-1|0|0", "0|1|0", "1|1|1", "2|1|1"}), rows("ID, Unlocked, HasViewed", "CollectibleInfo", 3));
}

}  // namespace
