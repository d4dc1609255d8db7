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
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace Vorlane;

namespace {

// Many tests select the offending rows and compare the result with Texts{}, so an empty list means
// a pass and a failure prints the rows that broke the rule.
typedef std::vector<std::string> Texts;

// The tests share one copy of the database, made once for the suite, while SetUp and TearDown open
// and close it around each test. Whatever a test wrote to it would therefore still be there for
// the next one, so tests here should only read.
class ShippedDatabaseTest : public ::testing::Test {
protected:
    // A copy, so that nothing a test does reaches the build's file.
    static void SetUpTestSuite() {
        std::string shipped = KDRTest::buildPath("KDR_PLAYER_DATABASE");
        // A static pointer is needed because this hook runs before a fixture object exists; it
        // also lets TearDownTestSuite decide when the directory goes, after the last TearDown has
        // closed the database.
        copy = new TestSupport::TempDir();
        std::filesystem::copy_file(shipped, copy->file("rodur.db"));
    }

    static void TearDownTestSuite() {
        delete copy;
        copy = nullptr;
    }

    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no query runs on a
    // database that did not open.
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

// Copies the first count entries into strings. The array must hold at least that many, and none of
// them may be null.
Texts asTexts(const char* const* names, int count) { return Texts(names, names + count); }

bool contains(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The lists are compared whole, so a missing, an extra or a moved column fails. This matters for
// code that uses a field's enumeration value as its column index.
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
    // For PlayerData the first entry of the name array is left out: the pointer moves on by one
    // and the count drops by one with it, since the full count would read one entry past the end.
    for (const auto& t : tables) {
        EXPECT_EQ(t.names, columnsOf(t.table)) << t.table;
    }
}

// Here a table may have more columns than are listed and in another order; the names are spelled
// out so that renaming a field in the shared name tables cannot hide a column that has gone.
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
    // A fatal check, since the lines below index up to 17 and would read past the end of a shorter
    // list.
    ASSERT_EQ(19u, hub.size());
    EXPECT_EQ("Storyline", hub[1]);
    EXPECT_EQ("TitleTexture", hub[4]);
    EXPECT_EQ("DuckSQL1", hub[12]);
    EXPECT_EQ("AlertText", hub[17]);
}

// The required names must all be there and the number of distinct names must match, which together
// mean that no other setting ships. A new setting therefore has to be added to the list below as
// well.
TEST_F(ShippedDatabaseTest, EverySettingTheGameUsesShipsAndNoOlderLanguageRow) {
    std::map<std::string, int> settings;
    DatabaseIterator rows("SELECT Name, Value FROM Settings");
    while (rows.next()) {
        // The map holds one value per name, that of the last row read, so the sizes compared below
        // count names and not rows.
        settings[rows.getStringAtIndex(0)] = rows.getIntAtIndex(1);
    }
    const Texts required = {"MusicOn",         "AudioOn",  "FirstActivation", "CloudSync",
                            "AllowFacebookPublishing", "Graphics", "TargetFramerate", "DatabaseVersion",
                            "RateAppAvailable"};
    for (const std::string& name : required) {
        EXPECT_EQ(1u, settings.count(name)) << name;
    }
    EXPECT_EQ(required.size(), settings.size());
    // These reads come after the size check because operator[] would add a missing name with the
    // value 0 and so change the size.
    EXPECT_EQ(1, settings["FirstActivation"]);
    EXPECT_EQ(-1, settings["AllowFacebookPublishing"]);
    // The language is kept among the player facts, where the next test expects it to start at -1.
    EXPECT_EQ(0u, settings.count("PreferredLanguage"));
}

// The same exact match as for the settings: every required name is present and the sizes are
// equal. Values are read as text, hence the quoted numbers below.
TEST_F(ShippedDatabaseTest, EveryPlayerFactShipsWithItsStartingValue) {
    std::map<std::string, std::string> facts;
    DatabaseIterator rows("SELECT EventName, EventValue, EventStringValue FROM PlayerData");
    while (rows.next()) {
        EXPECT_EQ("", rows.getStringAtIndex(2)) << rows.getStringAtIndex(0);
        facts[rows.getStringAtIndex(0)] = rows.getStringAtIndex(1);
    }
    // The names that have an enumeration value come from the shared table; the five added below
    // are facts that are kept under a name alone.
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
    // Relies on the storylines being consecutive enumeration values from SL_Tobble to SL_Mystery,
    // which are also the numbers stored in the Storyline columns.
    for (int storyline = SL_Tobble; storyline <= SL_Mystery; ++storyline) {
        Texts packs = KDRTest::firstColumn(
            "SELECT PackName FROM LevelPackInfo WHERE Storyline = ? AND PackType = 0 AND ID > 0 AND Unlocked = 1"
            " AND Hidden = 0 ORDER BY ID",
            {Property(storyline)});
        // Fatal, because packs[0] is read next. It ends the whole test, so the storylines after
        // the failing one are not looked at.
        ASSERT_FALSE(packs.empty()) << storyline;
        Texts levels = KDRTest::firstColumn("SELECT Unlocked FROM LevelInfo WHERE PackName = ? ORDER BY ID",
                                            {Property(packs[0])});
        EXPECT_LE(3u, levels.size()) << packs[0];
        // The check for three levels above is not fatal, so this one is needed before levels[0].
        // Only the first level by ID has to be unlocked; the rest may ship locked.
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ("1", levels[0]) << packs[0];
        EXPECT_EQ(1, DatabaseManager::numResults("ID", "HubInfo", "Storyline = ?", {Property(storyline)}));
    }
}

TEST_F(ShippedDatabaseTest, LevelsBelongToKnownPacksWithTheBonusLevelsLast) {
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Filename FROM LevelInfo WHERE PackName NOT IN"
                                            " (SELECT PackName FROM LevelPackInfo)"));
    // Grouping by both columns allows two packs to hold a level of the same name, but not one pack
    // to hold it twice.
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT Name FROM LevelInfo GROUP BY PackName, Name HAVING COUNT(*) > 1"));
    // In LIKE an underscore stands for exactly one character, so '/Levels/' with nothing after it
    // is reported too. The prefix matters to readLevelMap, which cuts it off by length.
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
    // What counts is that the lookup succeeds; the pack, name and indexes it fills in are not
    // compared. The variables are declared inside the loop so that each level starts from the same
    // values.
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
    // strftime('%s') gives seconds since 1970, so the two dates can be compared as numbers: the
    // start has to lie after 1970 and before the end.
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
        // The comparison ID < 0 is itself the selected value, 1 when true. Comparing with a list
        // of one "1" also demands that exactly one pack has this name.
        EXPECT_EQ(Texts{"1"}, KDRTest::firstColumn("SELECT ID < 0 FROM LevelPackInfo WHERE PackName = ?",
                                                   {Property(pack)}));
    }
}

TEST_F(ShippedDatabaseTest, ChallengesArePlayedOnShippedLevelsInSetsOfThree) {
    int challenges = DatabaseManager::numResults("ID", "BartleChallengeInfo", "");
    EXPECT_LT(0, challenges);
    EXPECT_EQ(0, challenges % 3);
    // Three challenges share one level's place, so there must be at least a third as many levels
    // as challenges: 3 challenges ask for 1 level, 6 would ask for 2.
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
    // The IDs must run 0, 1, 2 and so on without a gap. With the IDs 0, 1, 3 the third entry is
    // "3" where "2" is expected, and the widget for ID 2 would have nothing to show.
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
        // Columns 1 to 4 are the four queries of the SELECT above; column 0 is the ID, used in the
        // failure message.
        for (int column = 1; column <= 4; ++column) {
            std::string sql = rows.getStringAtIndex(column);
            // A hub entry may leave a query out, so an empty text is no failure.
            if (sql.empty()) {
                continue;
            }
            // The stored text is run just as it stands. Only a first row is asked for, not its
            // value, so a count of 0 passes while a query that names a missing table or column
            // does not.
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
        // The achievement IDs are built from the pack's name: a pack LP_ONE needs ACH_LP_ONE and
        // ACH_THREESTAR_LP_ONE. A new story pack that has levels must therefore bring both rows
        // with it.
        EXPECT_TRUE(contains(ids, "ACH_" + pack)) << pack;
        EXPECT_TRUE(contains(ids, "ACH_THREESTAR_" + pack)) << pack;
    }
    EXPECT_EQ(0, DatabaseManager::numResults("ID", "Achievements", "PercentComplete != 0"));
    // Two achievements in one sorting group would leave their order open when the list is sorted
    // by that column.
    EXPECT_EQ(Texts{}, KDRTest::firstColumn("SELECT SortingGroup FROM Achievements GROUP BY SortingGroup"
                                            " HAVING COUNT(*) > 1"));
}

// The level list is a tab-separated text with a heading line. Its order has to be the order of the
// IDs, so moving a line in the list without rebuilding the database fails here.
TEST_F(ShippedDatabaseTest, TheLevelsAreThoseOfTheLevelList) {
    std::string list = TestSupport::readFile(KDRTest::buildPath("KDR_LEVEL_LIST"));
    Texts lines = StringHelper::split(list, '\n');
    ASSERT_FALSE(lines.empty());
    Texts heading = StringHelper::split(lines[0], '\t');
    // Finds the column by its heading, so other columns may come and go. When the heading is
    // missing, find returns the end and column equals heading.size(), which the next line catches.
    size_t column = std::find(heading.begin(), heading.end(), "Filename") - heading.begin();
    ASSERT_LT(column, heading.size());
    Texts listed;
    for (size_t i = 1; i < lines.size(); ++i) {
        Texts cells = StringHelper::split(lines[i], '\t');
        // A line with too few cells stops the test before its cell is read, and the message shows
        // the line.
        ASSERT_LT(column, cells.size()) << lines[i];
        listed.push_back(cells[column]);
    }
    // No DISTINCT here: a file that stands in several rows has to be listed as many times, in the
    // same places.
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
    // The shorthand is the pack's number and the level's number within it, so these two files must
    // stay the first and second level of the first pack.
    EXPECT_EQ("1-1", GameSettings::levelShorthand("/Levels/first_dig", false));
    EXPECT_EQ("1-2", GameSettings::levelShorthand("/Levels/going_down__m", false));
    // One sum over five columns and every level: counts and scores that are never negative add up
    // to 0 only if each of them is 0.
    EXPECT_EQ(0, DatabaseManager::sumColAsInt("Stars + TimesPlayed + TimesFinished + BestScore + PlayTime", "LevelInfo",
                                              ""));
}

}  // namespace

namespace {

// A level's map as the level maker reads it (tools/levelgen/maps): the objects of its header,
// each with the properties of its line over those of its object file, and its rows.
struct MapObject {
    // The character that shows in the map's rows where the object stands, at the top left of its
    // two by two cells.
    char mark = 0;
    std::string name;
    std::string type;
    std::map<std::string, std::string> properties;

    // The fallback is for a missing key only; a property that is present with an empty value
    // returns the empty text.
    std::string property(const std::string& key, const std::string& fallback = std::string()) const {
        auto found = properties.find(key);
        return found == properties.end() ? fallback : found->second;
    }
};

// Rows run from top to bottom, so a greater y is further down, and they may differ in length.
// FluidReach keeps a reference to this and gives out pointers into objects, so a LevelMap must
// outlive both and must not change meanwhile.
struct LevelMap {
    std::vector<MapObject> objects;
    Texts rows;
};

// Picks the properties out of the object file with a pattern instead of an XML parser, so name and
// value have to stand next to each other in this order. An empty value is kept. The failure for an
// empty file is not fatal: the caller then goes on with no properties.
std::map<std::string, std::string> objectFileProperties(const std::string& file) {
    std::map<std::string, std::string> properties;
    const std::string text = TestSupport::readFile(KDRTest::buildPath("KDR_OBJECT_FILES") + "/" + file + ".hs");
    EXPECT_FALSE(text.empty()) << file;
    const std::regex property("<Property name=\"([^\"]+)\" value=\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), property), end; it != end; ++it) {
        // emplace leaves an existing key alone, so the first of several properties with the same
        // name wins.
        properties.emplace((*it)[1], (*it)[2]);
    }
    return properties;
}

LevelMap readLevelMap(const std::string& filename) {
    LevelMap level;
    bool inMap = false;
    // The first 7 characters are "/Levels", and the slash after them stays: "/Levels/planets"
    // becomes "/planets", which gives the maps directory followed by "/planets.txt".
    const std::string path = KDRTest::buildPath("KDR_LEVEL_MAPS") + filename.substr(7) + ".txt";
    for (const std::string& line : StringHelper::split(TestSupport::readFile(path), '\n')) {
        if (inMap) {
            level.rows.push_back(line);
            continue;
        }
        // The line "map" ends the header. It is not a row itself: it has too few words to be an
        // object and is passed over below, and the rows start with the line after it.
        inMap = line == "map";
        Texts words = StringHelper::split(line, ' ');
        // An object line has the words object, mark, name, type and object file, then any number
        // of key=value words. Lines of another shape are skipped without a failure.
        if (words.size() < 5 || words[0] != "object" || words[1].size() != 1) {
            continue;
        }
        MapObject object;
        object.mark = words[1][0];
        object.name = words[2];
        object.type = words[3];
        for (size_t i = 5; i < words.size(); ++i) {
            // Split at the first equals sign, so a value may contain more of them, but not a
            // space, since the line was split at spaces.
            const size_t equals = words[i].find('=');
            if (equals != std::string::npos) {
                object.properties[words[i].substr(0, equals)] = words[i].substr(equals + 1);
            }
        }
        const std::map<std::string, std::string> fromFile = objectFileProperties(words[4]);
        // insert does not replace keys that are already there, so this must come after the line's
        // own properties. A line with AllowedFluid=steam keeps steam even if the object file says
        // otherwise.
        object.properties.insert(fromFile.begin(), fromFile.end());
        level.objects.push_back(object);
    }
    // Blank rows at the end, such as a last empty line of the file, would count as open cells
    // below the map and let fluid spread underneath it.
    while (!level.rows.empty() && level.rows.back().find_first_not_of(' ') == std::string::npos) {
        level.rows.pop_back();
    }
    EXPECT_FALSE(level.rows.empty()) << filename;
    return level;
}

// Where fluid can go once the player has dug: through empty cells, dirt and the other fluids,
// never through rock, algae, coal or the character's room. A liquid falls, spreads and rises
// again only as high as it started (the pressure of its source), steam the other way round.
// Reaching a pipe pours the fluid out of the pipes it is connected to, a converter pours its
// own fluid and an icicle turns steam into water.
class FluidReach {
public:
    // Keeps a reference to the level, so a temporary must not be passed. The four cells of each
    // object are entered in mObjectsAt once, and pour looks them up for every cell it takes. An
    // object whose mark is in no row is left out and can never be reached.
    explicit FluidReach(const LevelMap& level) : mLevel(level) {
        for (size_t i = 0; i < level.objects.size(); ++i) {
            int x = 0;
            int y = 0;
            if (markCell(level.objects[i], x, y)) {
                for (int dy = 0; dy <= 1; ++dy) {
                    for (int dx = 0; dx <= 1; ++dx) {
                        mObjectsAt[{x + dx, y + dy}].push_back(i);
                    }
                }
            }
        }
    }

    // Fluid from the level's pools and spouts.
    void pourSources() {
        // A letter's position in this string is used as its fluid number, v as 0, w as 1 and so
        // on, so the order must follow the fluid enumeration.
        static const std::string kPoolFluids = "vwmxl";
        for (int y = 0; y < static_cast<int>(mLevel.rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(mLevel.rows[y].size()); ++x) {
                const size_t fluid = kPoolFluids.find(mLevel.rows[y][x]);
                if (fluid != std::string::npos) {
                    // A pool cell's own row is its head, so a liquid in row 5 can get to row 5 and
                    // below but not to row 4.
                    pour(x, y, static_cast<int>(fluid), y);
                }
            }
        }
        for (const MapObject& object : mLevel.objects) {
            const std::string kind = object.property("SpoutType");
            // Other spouts give nothing at the start; they pour when fluid reaches an object that
            // names them as a connected spout.
            if (object.type == "spout" && (kind == "openspout" || kind == "touchspout") &&
                !object.property("FluidType").empty()) {
                pourInto(object, stringToFluidType(object.property("FluidType")));
            }
        }
    }

    // Fluid let out of the object's cells, as high as the object stands.
    void pourInto(const MapObject& object, int fluid) {
        int x = 0;
        int y = 0;
        if (markCell(object, x, y)) {
            for (int dy = 0; dy <= 1; ++dy) {
                for (int dx = 0; dx <= 1; ++dx) {
                    // All four cells get the object's top row as head. For an object in rows 6 and
                    // 7, a liquid can fill both rows and go down from there. Steam may be in row 6
                    // and above, so the pours into row 7 end at once.
                    pour(x + dx, y + dy, fluid, y);
                }
            }
        }
    }

    // One of the object's four cells is enough. The answer covers what has been poured so far, so
    // call pourSources or pourInto first.
    bool reaches(const MapObject& object, int fluid) const {
        int x = 0;
        int y = 0;
        auto cells = mHeads.find(fluid);
        // Uses find and not operator[], which a const method cannot call and which would make an
        // untouched fluid appear in fluids().
        if (cells == mHeads.end() || !markCell(object, x, y)) {
            return false;
        }
        for (int dy = 0; dy <= 1; ++dy) {
            for (int dx = 0; dx <= 1; ++dx) {
                if (cells->second.count({x + dx, y + dy})) {
                    return true;
                }
            }
        }
        return false;
    }

    // The fluids that can be somewhere in the level.
    std::set<int> fluids() const {
        std::set<int> found;
        for (const auto& entry : mHeads) {
            found.insert(entry.first);
        }
        return found;
    }

    // Returns the first object of that name, or null. The pointer leads into the LevelMap and is
    // valid as long as that is.
    const MapObject* named(const std::string& name) const {
        for (const MapObject& object : mLevel.objects) {
            if (object.name == name) {
                return &object;
            }
        }
        return nullptr;
    }

private:
    typedef std::pair<int, int> Cell;

    // Searches from the top row down and from the left, so the first place of the mark counts as
    // the object's top left. Without a hit x is -1 and y is the number of rows, so callers must
    // look at the result before using them.
    bool markCell(const MapObject& object, int& x, int& y) const {
        for (y = 0; y < static_cast<int>(mLevel.rows.size()); ++y) {
            // find returns npos when the mark is not in the row, which becomes -1 as an int and
            // fails the test below.
            x = static_cast<int>(mLevel.rows[y].find(object.mark));
            if (x >= 0) {
                return true;
            }
        }
        return false;
    }

    bool open(int x, int y) const {
        if (y < 0 || y >= static_cast<int>(mLevel.rows.size()) || x < 0) {
            return false;
        }
        const std::string& row = mLevel.rows[y];
        // Cells right of a row's last character count as empty, so trailing spaces need not be
        // written in the map. Object marks and pool letters are open as well; only the characters
        // listed here stop fluid.
        return x >= static_cast<int>(row.size()) || std::string("rhsac@").find(row[x]) == std::string::npos;
    }

    // A flood fill with its own stack instead of recursion for the cells. Head is the row the
    // fluid started from and goes along unchanged: a liquid may be in that row or below it, steam
    // in that row or above it.
    void pour(int x, int y, int fluid, int head) {
        std::vector<std::pair<Cell, int>> todo = {{{x, y}, head}};
        while (!todo.empty()) {
            const Cell cell = todo.back().first;
            const int level = todo.back().second;
            todo.pop_back();
            const bool steam = fluid == FT_Steam;
            if (!open(cell.first, cell.second) || (steam ? cell.second > level : cell.second < level)) {
                continue;
            }
            auto known = mHeads[fluid].find(cell);
            // A cell is taken again only for a better head, a smaller row for a liquid and a
            // greater one for steam. A cell known with head 8 is taken again with head 5, since
            // the fluid can now climb to row 5 from there, but not the other way round. This is
            // also what ends the fill.
            if (known != mHeads[fluid].end() && (steam ? known->second >= level : known->second <= level)) {
                continue;
            }
            // Must be noted before reached is called, because that can pour the same fluid into
            // this very cell again; the nested pour then finds it known and stops.
            mHeads[fluid][cell] = level;
            for (const Cell& next : {Cell(cell.first, cell.second + 1), Cell(cell.first + 1, cell.second),
                                     Cell(cell.first - 1, cell.second), Cell(cell.first, cell.second - 1)}) {
                todo.push_back({next, level});
            }
            auto objects = mObjectsAt.find(cell);
            if (objects != mObjectsAt.end()) {
                // The nested pours that reached can start do not change mObjectsAt, so this loop
                // stays valid.
                for (size_t index : objects->second) {
                    reached(mLevel.objects[index], fluid);
                }
            }
        }
    }

    void reached(const MapObject& object, int fluid) {
        // Each object reacts once to each fluid, or two pipes that name each other would pour into
        // one another for ever. Once is enough even if the fluid comes back with a better head, as
        // what the object lets out starts at the outlet's row and not at the incoming head.
        // Objects are told apart by name, so names must be unique within a level.
        if (!mReached.insert({object.name, fluid}).second) {
            return;
        }
        for (const auto& property : object.properties) {
            // rfind with position 0 tests for a prefix, so numbered properties such as
            // ConnectedSpout0 and ConnectedSpout1 are all followed. A name that belongs to no
            // object of the map is passed over.
            if (property.first.rfind("ConnectedSpout", 0) == 0) {
                if (const MapObject* outlet = named(property.second)) {
                    pourInto(*outlet, fluid);
                }
            }
        }
        if (object.type == "fluidconverter") {
            // Whatever fluid arrived, the converter's own one comes out of its cells. That output
            // reaches the converter in turn, which sets off one more pour that adds nothing new.
            pourInto(object, stringToFluidType(object.property("FluidType")));
        }
        if (object.type == "icyhot" && object.property("TemperatureType") == "cold" && fluid == FT_Steam) {
            pourInto(object, FT_Rodur);
        }
    }

    const LevelMap& mLevel;
    // The indexes into objects by cell; a list, because the cells of neighbouring objects can
    // overlap. Filled by the constructor only.
    std::map<Cell, std::vector<size_t>> mObjectsAt;
    // By fluid, then by cell, the best head with which the fluid got there.
    std::map<int, std::map<Cell, int>> mHeads;
    std::set<std::pair<std::string, int>> mReached;
};

// An object counts as a goal when one of its connected spouts is the character's, whatever the
// object's own type or name is.
bool feedsTheCharacter(const MapObject& object) {
    for (const auto& property : object.properties) {
        if (property.first.rfind("ConnectedSpout", 0) == 0 && property.second == "TOBBLE_SPOUT") {
            return true;
        }
    }
    return false;
}

// The fluid that a goal counts: its converter's when it has one, else what arrives.
bool goalTakes(const FluidReach& reach, const MapObject& goal, int goalFluid) {
    const MapObject* converter = reach.named(goal.property("ConnectedConverter"));
    // With a converter that makes the wanted fluid, any fluid that arrives will do, so all of them
    // are tried. A converter that makes something else is ignored and the goal's fluid has to
    // arrive by itself.
    if (converter && stringToFluidType(converter->property("FluidType")) == goalFluid) {
        for (int fluid = 0; fluid < FT_Size; ++fluid) {
            if (reach.reaches(goal, fluid)) {
                return true;
            }
        }
        return false;
    }
    return reach.reaches(goal, goalFluid);
}

// What keeps a shipped level from being won with every duck, one line per fault.
Texts faultsOf(const std::string& filename) {
    // A named variable, because reach and the pointers in goals and ducks all refer to it until
    // the end.
    const LevelMap level = readLevelMap(filename);
    FluidReach reach(level);
    reach.pourSources();
    std::vector<const MapObject*> goals;
    std::vector<const MapObject*> ducks;
    for (const MapObject& object : level.objects) {
        if (feedsTheCharacter(object)) {
            goals.push_back(&object);
        }
        if (object.type == "star") {
            ducks.push_back(&object);
        }
    }
    Texts faults;
    // One goal that takes the fluid is enough, even if the level has several.
    auto wonThrough = [&goals](const FluidReach& from, int fluid) {
        for (const MapObject* goal : goals) {
            if (goalTakes(from, *goal, fluid)) {
                return true;
            }
        }
        return false;
    };
    if (!goals.empty()) {
        // The first goal decides the fluid for the whole level. A level without a goal skips these
        // checks, and its ducks are only tested for being reached.
        const int goalFluid = goals[0]->property("GoalPreset") == "Bartle" ? FT_Contaminated : FT_Rodur;
        if (!wonThrough(reach, goalFluid)) {
            faults.push_back(reach.fluids().count(goalFluid) ? "no dig leads the goal's fluid to the goal"
                                                             : "the goal's fluid is nowhere in the level");
        }
    }
    for (const MapObject* duck : ducks) {
        const int fluid = stringToFluidType(duck->property("AllowedFluid", "rodur"));
        if (!reach.reaches(*duck, fluid)) {
            faults.push_back(duck->name + ": no dig leads its fluid to it");
            // A duck that is not filled has no fluid to follow further, so it gets one fault and
            // not two.
            continue;
        }
        // The fluid that filled the duck must still be able to go on and win the level.
        FluidReach onwards(level);
        // A second search that starts at the duck alone. pourSources is not called on it, so a
        // goal it reaches is reached by what came from the duck and not by some other pool.
        onwards.pourInto(*duck, fluid);
        if (!goals.empty() && !wonThrough(onwards, fluid)) {
            faults.push_back(duck->name + ": the fluid past it cannot reach the goal");
        }
    }
    return faults;
}

// Counts the header's objects of type star, reading the map anew on each call.
int ducksOfLevel(const std::string& filename) {
    int ducks = 0;
    for (const MapObject& object : readLevelMap(filename).objects) {
        ducks += object.type == "star" ? 1 : 0;
    }
    return ducks;
}

// A level whose goal's fluid cannot be had (the second character's contaminated water over a
// clean pool) is lost on its first step and restarts by itself; a duck that no dig reaches, or
// whose fluid cannot go on from it to the goal, keeps the level from its stars; a level of a
// pack with a bonus level needs the ducks that complete it in its pack (three, one in a mystery
// pack), since the bonus opens once every other level of the pack holds them; a challenge that
// asks for more ducks than its level holds is lost at once.
TEST_F(ShippedDatabaseTest, EveryShippedLevelCanBeWonWithEveryDuck) {
    const Texts levels = KDRTest::firstColumn("SELECT DISTINCT Filename FROM LevelInfo ORDER BY Filename");
    EXPECT_LE(40u, levels.size());
    // The ducks each level needs towards its pack's bonus, the most of any pack it is in.
    std::map<std::string, int> towardsABonus;
    DatabaseIterator bonusPacks(
        "SELECT DISTINCT Filename, PackName FROM LevelInfo a WHERE IsBonus = 0 AND EXISTS"
        " (SELECT 1 FROM LevelInfo b WHERE b.PackName = a.PackName AND b.IsBonus = 1)");
    while (bonusPacks.next()) {
        int& needed = towardsABonus[bonusPacks.getStringAtIndex(0)];
        // The greatest need wins in whichever order the rows come: a level in LP_MYSTERY and in
        // another pack with a bonus level gets 1 and 3, and so 3.
        needed = std::max(needed, bonusPacks.getStringAtIndex(1) == "LP_MYSTERY" ? 1 : 3);
    }
    // These lower limits keep the test from passing on an almost empty result, when the loops
    // below would have little to check.
    EXPECT_LE(10u, towardsABonus.size());
    for (const std::string& level : levels) {
        Texts faults = faultsOf(level);
        const int ducks = ducksOfLevel(level);
        // count comes first so that operator[] does not add an entry for a level that needs
        // nothing.
        if (towardsABonus.count(level) && ducks < towardsABonus[level]) {
            faults.push_back(std::to_string(ducks) + " ducks: its pack's bonus level stays shut");
        }
        EXPECT_EQ(Texts{}, faults) << level;
    }
    DatabaseIterator challenges("SELECT LevelName, LevelRequirements FROM BartleChallengeInfo ORDER BY ID");
    int count = 0;
    while (challenges.next()) {
        ++count;
        const std::string requirements = challenges.getStringAtIndex(1);
        if (requirements.rfind("ducks:", 0) == 0) {
            // Skips the 6 characters of "ducks:", so "ducks:2" asks for a level with at least 2
            // ducks. Other requirements are not examined here.
            EXPECT_LE(std::stoi(requirements.substr(6)), ducksOfLevel(challenges.getStringAtIndex(0))) << requirements;
        }
    }
    EXPECT_EQ(count, 3);
}

// The second character's food is an unlocked food's object (the first level's drumstick
// before any is found): every food row names an object file that makes an algae-covered food.
TEST_F(ShippedDatabaseTest, EveryFoodNamesAnObjectFileOfAFood) {
    const Texts objects = KDRTest::firstColumn("SELECT ObjectName FROM FoodInfo ORDER BY ID");
    EXPECT_TRUE(contains(objects, "food_drumstick"));
    for (const std::string& object : objects) {
        // A file without a Type property gives an empty text here and fails the comparison.
        EXPECT_EQ("algaehider", objectFileProperties(object)["Type"]) << object;
    }
}

// The main storyline's packs open one after the other: the stars that the packs before a pack
// can give reach its requirement, a pack's bonus level can open (it wants three stars on every
// other level of the pack) and an opened pack can be played at once.
TEST_F(ShippedDatabaseTest, TheMainStorylinesPacksCanBeOpenedInTurnByTheirStars) {
    Texts packs = KDRTest::firstColumn(
        "SELECT PackName FROM LevelPackInfo WHERE Storyline = 0 AND PackType = 0 AND ID > 0 AND Hidden = 0 ORDER BY ID");
    ASSERT_LE(2u, packs.size());
    // The stars that the packs handled so far can give. It grows pack by pack, so the packs must
    // come in the order of their IDs.
    int obtainable = 0;
    for (const std::string& pack : packs) {
        const int required = DatabaseManager::sumColAsInt("StarsRequired", "LevelPackInfo", "PackName = ?",
                                                          {Property(pack)});
        // Checked before the pack's own stars are added, so the first pack must ask for 0. If it
        // has 5 ordinary levels with 3 ducks each, the second pack may ask for up to 15, or 18
        // with a bonus level of 3.
        EXPECT_LE(required, obtainable) << pack;
        DatabaseIterator levels("SELECT Filename, IsBonus, Unlocked FROM LevelInfo WHERE PackName = ?"
                                " AND IgnoreInStarCount = 0 ORDER BY ID",
                                {Property(pack)});
        bool first = true;
        bool bonusOpens = true;
        int bonusStars = 0;
        while (levels.next()) {
            const std::string file = levels.getStringAtIndex(0);
            // A level gives at most 3 stars, however many ducks its map holds.
            const int stars = std::min(ducksOfLevel(file), 3);
            if (first) {
                EXPECT_TRUE(levels.getBoolAtIndex(2)) << file << " ships locked";
                first = false;
            }
            if (levels.getBoolAtIndex(1)) {
                // Held back until the whole pack has been read, since these stars can be had only
                // if each ordinary level of the pack gives 3.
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
