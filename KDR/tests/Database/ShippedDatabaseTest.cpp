// The shipped player database as the build makes it: every table, column and row that
// the game reads, and content that the screens can reach.
#include "GameConstants.h"
#include "GameSettings.h"

#include "Support/PlayerDatabaseFixture.h"

#include "Text/StringHelper.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace Vorlane;

namespace {

typedef std::vector<std::string> Texts;

class ShippedDatabaseTest : public ::testing::Test {
protected:
    // A copy, so that nothing a test does reaches the build's file.
    static void SetUpTestSuite() {
        std::string shipped = KDRTest::buildPath("KDR_PLAYER_DATABASE");
        copy = new TestSupport::TempDir();
        std::filesystem::copy_file(shipped, copy->file("rodur.db"));
    }

    static void TearDownTestSuite() {
        delete copy;
        copy = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(DatabaseManager::openDatabase(copy->file("rodur.db"))); }
    void TearDown() override { DatabaseManager::closeDatabase(); }

    static Texts columnsOf(const std::string& table) {
        Texts names;
        DatabaseIterator columns("PRAGMA table_info(" + table + ")");
        while (columns.next()) {
            names.push_back(columns.getStringAtIndex(1));
        }
        return names;
    }

    static TestSupport::TempDir* copy;
};

TestSupport::TempDir* ShippedDatabaseTest::copy = nullptr;

Texts asTexts(const char* const* names, int count) { return Texts(names, names + count); }

bool contains(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(ShippedDatabaseTest, EveryTableHasTheColumnsOfItsNameTableInThatOrder) {
    const struct {
        const char* table;
        Texts names;
    } tables[] = {
        {"LevelInfo", asTexts(LevelInfoFieldNames, LI_Count)},
        {"LevelPackInfo", asTexts(LevelPackInfoFieldNames, PI_Count)},
        {"Settings", asTexts(SettingsFieldNames, SE_Count)},
        {"PlayerData", asTexts(PlayerDataFieldNames + 1, PD_Count - 1)},
        {"CollectibleInfo", asTexts(CollectibleFieldNames, CI_Count)},
        {"Achievements", asTexts(AchievementFieldNames, AC_Count)},
        {"BartleChallengeInfo", asTexts(BartleChallengeInfoFieldNames, BC_Count)},
        {"MysteryChallengeInfo", asTexts(MysteryChallengeInfoFieldNames, MC_Count)},
        {"FoodInfo", asTexts(FoodInfoFieldNames, FI_Count)},
        {"HubInfo", asTexts(HubInfoFieldNames, HI_Count)},
    };
    for (const auto& t : tables) {
        EXPECT_EQ(t.names, columnsOf(t.table)) << t.table;
    }
}

TEST_F(ShippedDatabaseTest, EveryColumnThatTheGameReadsExists) {
    const std::map<std::string, Texts> read = {
        {"LevelInfo",
         {"ID", "Name", "Filename", "PackName", "Stars", "Unlocked", "TimesPlayed", "TimesFinished", "ParTime",
          "BestScore", "CollectibleFound", "PlayTime", "TimesRetried", "IgnoreInStarCount", "Type", "StartDate",
          "EndDate", "Available", "IsBonus"}},
        {"LevelPackInfo",
         {"ID", "PackName", "Unlocked", "HasPlayed", "StarsRequired", "TileTexture", "LightingColor",
          "CurtainTexture", "LockColor", "PackType", "Hidden", "StartDate", "Storyline", "DuckTextureSuffix",
          "FB_AlbumName", "GrayType", "HasAlerted", "PackIcon", "EndDate", "DisplayPackName"}},
        {"Settings", {"Name", "Value"}},
        {"PlayerData", {"ID", "EventName", "EventValue", "EventStringValue"}},
        {"CollectibleInfo", {"ID", "Unlocked", "Basename", "HasViewed"}},
        {"Achievements",
         {"ID", "Hidden", "PreEarnedDescription", "EarnedDescription", "Image", "Points", "PercentComplete",
          "SortingGroup", "FacebookDescription"}},
        {"BartleChallengeInfo",
         {"ID", "Available", "Completed", "LevelName", "LevelRequirements", "TimesPlayed", "TimesCompleted", "Desc"}},
        {"MysteryChallengeInfo", {"ID", "LevelName", "Desc"}},
        {"FoodInfo", {"ID", "Basename", "ObjectName", "GroupName", "Unlocked", "HasViewed"}},
        {"HubInfo",
         {"ID", "Storyline", "TitleTexture", "MainTexture", "FrameTexture", "TextColor", "TextLine1", "TextLine2",
          "DuckCharacter", "ItemCharacter", "DuckSQL1", "DuckSQL2", "ItemSQL1", "ItemSQL2", "TextButton",
          "AlertText"}},
    };
    for (const auto& table : read) {
        Texts columns = columnsOf(table.first);
        for (const std::string& column : table.second) {
            EXPECT_TRUE(contains(columns, column)) << table.first << "." << column;
        }
    }
    // The hub reads by position: 19 columns, the title texture at 4 and the alert at 17.
    Texts hub = columnsOf("HubInfo");
    ASSERT_EQ(19u, hub.size());
    EXPECT_EQ("Storyline", hub[1]);
    EXPECT_EQ("TitleTexture", hub[4]);
    EXPECT_EQ("DuckSQL1", hub[12]);
    EXPECT_EQ("AlertText", hub[17]);
}

TEST_F(ShippedDatabaseTest, EverySettingTheGameUsesShipsAndNoOlderLanguageRow) {
    std::map<std::string, int> settings;
    DatabaseIterator rows("SELECT Name, Value FROM Settings");
    while (rows.next()) {
        settings[rows.getStringAtIndex(0)] = rows.getIntAtIndex(1);
    }
    const Texts required = {"MusicOn",         "AudioOn",  "FirstActivation", "CloudSync",
                            "AllowFacebookPublishing", "Graphics", "TargetFramerate", "DatabaseVersion",
                            "RateAppAvailable"};
    for (const std::string& name : required) {
        EXPECT_EQ(1u, settings.count(name)) << name;
    }
    EXPECT_EQ(required.size(), settings.size());
    EXPECT_EQ(1, settings["FirstActivation"]);
    EXPECT_EQ(-1, settings["AllowFacebookPublishing"]);
    EXPECT_EQ(0u, settings.count("PreferredLanguage"));
}

TEST_F(ShippedDatabaseTest, EveryPlayerFactShipsWithItsStartingValue) {
    std::map<std::string, std::string> facts;
    DatabaseIterator rows("SELECT EventName, EventValue, EventStringValue FROM PlayerData");
    while (rows.next()) {
        EXPECT_EQ("", rows.getStringAtIndex(2)) << rows.getStringAtIndex(0);
        facts[rows.getStringAtIndex(0)] = rows.getStringAtIndex(1);
    }
    Texts required = asTexts(PlayerDataEventNames, PE_Count);
    for (const char* name : {"RateMePromptEligible", "RateMePromptNumToPrompt", "PromotionSuffix", "ThemeSuffix",
                             "BartlePackShown"}) {
        required.push_back(name);
    }
    for (const std::string& name : required) {
        EXPECT_EQ(1u, facts.count(name)) << name;
    }
    EXPECT_EQ(required.size(), facts.size());
    EXPECT_EQ("-1", facts["GUID"]);
    EXPECT_EQ("-1", facts["PreferredLanguage"]);
    EXPECT_EQ("0", facts["PoisonRodurLosses"]);
    EXPECT_EQ("0", facts["BartlePackShown"]);
    EXPECT_EQ("0", facts["ConsecutiveDaysPlayed"]);
}

TEST_F(ShippedDatabaseTest, EveryStorylineOffersAnUnlockedStoryPackWithPlayableLevels) {
    for (int storyline = SL_Tobble; storyline <= SL_Mystery; ++storyline) {
        Texts packs = KDRTest::firstColumn(
            "SELECT PackName FROM LevelPackInfo WHERE Storyline = ? AND PackType = 0 AND ID > 0 AND Unlocked = 1"
            " AND Hidden = 0 ORDER BY ID",
            {Property(storyline)});
        ASSERT_FALSE(packs.empty()) << storyline;
        Texts levels = KDRTest::firstColumn("SELECT Unlocked FROM LevelInfo WHERE PackName = ? ORDER BY ID",
                                            {Property(packs[0])});
        EXPECT_LE(3u, levels.size()) << packs[0];
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ("1", levels[0]) << packs[0];
        EXPECT_EQ(1, DatabaseManager::numResults("ID", "HubInfo", "Storyline = ?", {Property(storyline)}));
    }
}

TEST_F(ShippedDatabaseTest, LevelsBelongToKnownPacksWithTheBonusLevelsLast) {
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Filename FROM LevelInfo WHERE PackName NOT IN"
                                            " (SELECT PackName FROM LevelPackInfo)"));
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Name FROM LevelInfo GROUP BY PackName, Name HAVING COUNT(*) > 1"));
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Filename FROM LevelInfo WHERE Filename NOT LIKE '/Levels/_%'"));
    // No ordinary level after a bonus level of the same pack.
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT a.Filename FROM LevelInfo a, LevelInfo b WHERE"
                                            " a.PackName = b.PackName AND a.IsBonus = 0 AND b.IsBonus = 1"
                                            " AND a.ID > b.ID"));
    // A bonus pack holds bonus levels only.
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Filename FROM LevelInfo WHERE IsBonus = 0 AND PackName IN"
                                            " (SELECT PackName FROM LevelPackInfo WHERE ID < 0"
                                            " AND PackName NOT LIKE 'LP_SECRET%')"));
}

TEST_F(ShippedDatabaseTest, TheLevelsThatScreensStartByFileAreFound) {
    const struct {
        const char* file;
        std::vector<int> storylines;
    } started[] = {
        {"/Levels/planets", {0}},
        {"/Levels/mining_lazer", {}},
        {"/Levels/UPS_AND_DOWNS", {}},
        {"/Levels/LN_GOOD_MORNING", {}},
        {"/Levels/waterslide", {}},
        {"/Levels/S3_TOVIS_LEVEL", {}},
        {"/Levels/super_c", {0}},
        {"/Levels/fist_full_of_nothing", {0}},
        {"/Levels/make_a_wish", {}},
        {"/Levels/itll_grow_on_you", {3}},
        {"/Levels/drain_it_first", {3}},
        {"/Levels/dirty_rodur_and_algae", {3}},
        {"/Levels/make_more_dirty_rodur", {3}},
        {"/Levels/rat_in_a_maze", {3}},
        {"/Levels/bunker", {3}},
        {"/Levels/mind_the_gap", {3}},
        {"/Levels/theyve_got_chemistry", {3}},
    };
    for (const auto& s : started) {
        std::string pack, album, name;
        int packIndex = 0, levelIndex = 0, storyline = 0;
        bool isBonus = false, isSecret = false;
        EXPECT_TRUE(GameSettings::packAndLevelInfoFromLevelFilename(s.file, pack, packIndex, album, name, levelIndex,
                                                                   storyline, isBonus, isSecret, s.storylines))
            << s.file;
    }
    // The eight bonus shelves of the collection are the moon pack's levels, in shelf order.
    EXPECT_EQ(8u, KDRTest::firstColumn("SELECT Name FROM LevelInfo WHERE PackName = 'LP_BONUS_MOON'").size());
    DatabaseIterator wish("SELECT strftime('%s', StartDate), strftime('%s', EndDate) FROM LevelInfo"
                          " WHERE Name = 'LN_MAKE_A_WISH'");
    ASSERT_TRUE(wish.next());
    EXPECT_LT(0L, wish.getLongAtIndex(0));
    EXPECT_LT(wish.getLongAtIndex(0), wish.getLongAtIndex(1));
}

TEST_F(ShippedDatabaseTest, ThePacksThatScreensNameExist) {
    for (const char* pack : {"LP_ONE", "LP_TOBBLE_PICKS", "LP_MYSTERY", "LP_BONUS_MOON", "LP_BONUS_BARTLE"}) {
        EXPECT_EQ(1, DatabaseManager::numResults("ID", "LevelPackInfo", "PackName = ?", {Property(pack)})) << pack;
        EXPECT_LT(0, DatabaseManager::numResults("ID", "LevelInfo", "PackName = ?", {Property(pack)})) << pack;
    }
    EXPECT_EQ(Texts{"1"}, KDRTest::firstColumn("SELECT Hidden FROM LevelPackInfo WHERE PackName = 'LP_TOBBLE_PICKS'"));
    for (const char* pack : {"LP_BONUS_MOON", "LP_BONUS_BARTLE"}) {
        EXPECT_EQ(Texts{"1"}, KDRTest::firstColumn("SELECT ID < 0 FROM LevelPackInfo WHERE PackName = ?",
                                                   {Property(pack)}));
    }
}

TEST_F(ShippedDatabaseTest, ChallengesArePlayedOnShippedLevelsInSetsOfThree) {
    int challenges = DatabaseManager::numResults("ID", "BartleChallengeInfo", "");
    EXPECT_LT(0, challenges);
    EXPECT_EQ(0, challenges % 3);
    EXPECT_LE(challenges / 3, DatabaseManager::numResults("ID", "LevelInfo", "PackName = 'LP_BONUS_BARTLE'"));
    for (const char* table : {"BartleChallengeInfo", "MysteryChallengeInfo"}) {
        EXPECT_EQ(Texts{}, KDRTest::firstColumn(std::string("SELECT LevelName FROM ") + table +
                                                " WHERE LevelName NOT IN (SELECT Filename FROM LevelInfo)"))
            << table;
    }
    EXPECT_LT(0, DatabaseManager::numResults("ID", "MysteryChallengeInfo", ""));
}

TEST_F(ShippedDatabaseTest, CollectiblesAndFoodsFillTheirScreens) {
    // The collection shows the collectible with ID k on widget k + 1.
    Texts ids = KDRTest::firstColumn("SELECT ID FROM CollectibleInfo ORDER BY ID");
    EXPECT_LE(10u, ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(StringHelper::intToStr(static_cast<int>(i)), ids[i]);
    }
    Texts foods = KDRTest::firstColumn("SELECT Basename FROM FoodInfo ORDER BY ID");
    EXPECT_FALSE(foods.empty());
    EXPECT_EQ(0u, foods.size() % 3);
    EXPECT_TRUE(contains(foods, "food_drumstick"));
    EXPECT_EQ(0, DatabaseManager::numResults("ID", "CollectibleInfo", "Unlocked != 0 OR HasViewed != 0"));
    EXPECT_EQ(0, DatabaseManager::numResults("ID", "FoodInfo", "Unlocked != 0 OR HasViewed != 0"));
}

TEST_F(ShippedDatabaseTest, HubEntriesRunTheirCountQueries) {
    EXPECT_EQ(1, DatabaseManager::numResults("ID", "HubInfo", "ID = 85"));
    EXPECT_EQ(0, DatabaseManager::numResults("ID", "HubInfo", "ID < 0 OR ID > 100"));
    DatabaseIterator rows("SELECT ID, DuckSQL1, DuckSQL2, ItemSQL1, ItemSQL2 FROM HubInfo");
    while (rows.next()) {
        for (int column = 1; column <= 4; ++column) {
            std::string sql = rows.getStringAtIndex(column);
            if (sql.empty()) {
                continue;
            }
            DatabaseIterator count(sql);
            EXPECT_TRUE(count.next()) << rows.getIntAtIndex(0) << ": " << sql;
        }
    }
}

TEST_F(ShippedDatabaseTest, TheAchievementsThatTheGameReportsShip) {
    Texts ids = KDRTest::firstColumn("SELECT ID FROM Achievements ORDER BY SortingGroup");
    for (const char* id :
         {"ACH_1_COLLECTIBLE", "ACH_10_COLLECTIBLES", "ACH_ALL_COLLECTIBLES", "ACH_10_DAYS", "ACH_CONFIDENCE",
          "ACH_EFFICIENT_CUT", "ACH_EMBARRASS", "ACH_LASTDROP", "ACH_MINING_LASER", "ACH_NO_CONVERTER", "ACH_OCD",
          "ACH_PLANETARIUM", "ACH_POISONWATER", "ACH_QUICKFINISH", "ACH_QUICKFINISH_2", "ACH_SHALLOWBATH",
          "ACH_UNLOCK_A_BONUS_LEVEL", "ACH_VORUZOD_DASH", "ACH_WHO"}) {
        EXPECT_TRUE(contains(ids, id)) << id;
    }
    for (const std::string& pack :
         KDRTest::firstColumn("SELECT PackName FROM LevelPackInfo WHERE ID > 0 AND PackType = 0 AND PackName IN"
                              " (SELECT PackName FROM LevelInfo)")) {
        EXPECT_TRUE(contains(ids, "ACH_" + pack)) << pack;
        EXPECT_TRUE(contains(ids, "ACH_THREESTAR_" + pack)) << pack;
    }
    EXPECT_EQ(0, DatabaseManager::numResults("ID", "Achievements", "PercentComplete != 0"));
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT SortingGroup FROM Achievements GROUP BY SortingGroup"
                                            " HAVING COUNT(*) > 1"));
}

TEST_F(ShippedDatabaseTest, TheLevelsAreThoseOfTheLevelList) {
    std::string list = TestSupport::readFile(KDRTest::buildPath("KDR_LEVEL_LIST"));
    Texts lines = StringHelper::split(list, '\n');
    ASSERT_FALSE(lines.empty());
    Texts heading = StringHelper::split(lines[0], '\t');
    size_t column = std::find(heading.begin(), heading.end(), "Filename") - heading.begin();
    ASSERT_LT(column, heading.size());
    Texts listed;
    for (size_t i = 1; i < lines.size(); ++i) {
        Texts cells = StringHelper::split(lines[i], '\t');
        ASSERT_LT(column, cells.size()) << lines[i];
        listed.push_back(cells[column]);
    }
    EXPECT_EQ(listed, KDRTest::firstColumn("SELECT Filename FROM LevelInfo ORDER BY ID"));
}

TEST_F(ShippedDatabaseTest, AFreshGameHasNoProgressAndNumbersItsFirstLevel) {
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());
    EXPECT_EQ(-1, GameSettings::getGUID());
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ(0, GameSettings::getConsecutiveDaysPlayed());
    for (int storyline = SL_Tobble; storyline <= SL_Mystery; ++storyline) {
        EXPECT_EQ("0_0", GameSettings::getFurthestLevelInStoryline(static_cast<StorylineType>(storyline)));
    }
    EXPECT_EQ("1-1", GameSettings::levelShorthand("/Levels/first_dig", false));
    EXPECT_EQ("1-2", GameSettings::levelShorthand("/Levels/going_down__m", false));
    EXPECT_EQ(0, DatabaseManager::sumColAsInt("Stars + TimesPlayed + TimesFinished + BestScore + PlayTime", "LevelInfo",
                                              ""));
}

}  // namespace

namespace {

// Ducks of a level as its map declares them ("object <mark> <name> star <file>").
int ducksOfLevel(const std::string& filename) {
    std::string map = TestSupport::readFile(KDRTest::buildPath("KDR_LEVEL_MAPS") + filename.substr(7) + ".txt");
    EXPECT_FALSE(map.empty()) << filename;
    int ducks = 0;
    for (const std::string& line : StringHelper::split(map, '\n')) {
        if (line == "map") {
            break;
        }
        Texts words = StringHelper::split(line, ' ');
        if (words.size() >= 4 && words[0] == "object" && words[3] == "star") {
            ++ducks;
        }
    }
    return ducks;
}

// The rows of a level's map after its header.
Texts mapRows(const std::string& filename) {
    Texts rows;
    bool inMap = false;
    for (const std::string& line :
         StringHelper::split(TestSupport::readFile(KDRTest::buildPath("KDR_LEVEL_MAPS") + filename.substr(7) + ".txt"),
                             '\n')) {
        if (inMap) {
            rows.push_back(line);
        }
        inMap = inMap || line == "map";
    }
    return rows;
}

// A level that the second character plays is lost at once without the contaminated water it
// drinks ('x' in its map), and a challenge that asks for more ducks than its level holds is
// lost at once too: either restarts the level by itself before the player can act.
TEST_F(ShippedDatabaseTest, EveryChallengeAndSecondCharacterLevelCanBeWon) {
    DatabaseIterator challenges("SELECT LevelName, LevelRequirements FROM BartleChallengeInfo ORDER BY ID");
    int count = 0;
    while (challenges.next()) {
        ++count;
        const std::string level = challenges.getStringAtIndex(0);
        const std::string requirements = challenges.getStringAtIndex(1);
        SCOPED_TRACE(level + " " + requirements);
        const Texts rows = mapRows(level);
        ASSERT_FALSE(rows.empty());
        bool contaminated = false;
        for (const std::string& row : rows) {
            contaminated = contaminated || row.find('x') != std::string::npos;
        }
        EXPECT_TRUE(contaminated) << "no contaminated water for the second character";
        if (requirements.rfind("ducks:", 0) == 0) {
            EXPECT_LE(std::stoi(requirements.substr(6)), ducksOfLevel(level));
        }
    }
    EXPECT_EQ(count, 3);
}

// The main storyline's packs open one after the other: the stars that the packs before a pack
// can give reach its requirement, a pack's bonus level can open (it wants three stars on every
// other level of the pack) and an opened pack can be played at once.
TEST_F(ShippedDatabaseTest, TheMainStorylinesPacksCanBeOpenedInTurnByTheirStars) {
    Texts packs = KDRTest::firstColumn(
        "SELECT PackName FROM LevelPackInfo WHERE Storyline = 0 AND PackType = 0 AND ID > 0 AND Hidden = 0 ORDER BY ID");
    ASSERT_LE(2u, packs.size());
    int obtainable = 0;
    for (const std::string& pack : packs) {
        const int required = DatabaseManager::sumColAsInt("StarsRequired", "LevelPackInfo", "PackName = ?",
                                                          {Property(pack)});
        EXPECT_LE(required, obtainable) << pack;
        DatabaseIterator levels("SELECT Filename, IsBonus, Unlocked FROM LevelInfo WHERE PackName = ?"
                                " AND IgnoreInStarCount = 0 ORDER BY ID",
                                {Property(pack)});
        bool first = true;
        bool bonusOpens = true;
        int bonusStars = 0;
        while (levels.next()) {
            const std::string file = levels.getStringAtIndex(0);
            const int stars = std::min(ducksOfLevel(file), 3);
            if (first) {
                EXPECT_TRUE(levels.getBoolAtIndex(2)) << file << " ships locked";
                first = false;
            }
            if (levels.getBoolAtIndex(1)) {
                bonusStars += stars;
                continue;
            }
            EXPECT_EQ(3, stars) << file << ": the pack's bonus level stays shut";
            bonusOpens = bonusOpens && stars == 3;
            obtainable += stars;
        }
        if (bonusOpens) {
            obtainable += bonusStars;
        }
    }
}

}  // namespace
