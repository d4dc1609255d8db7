/*
 * Checks the stored settings, the language switch and the level progress of GameSettings against a
 * real player database. Most tests pass open() the SQL rows they need, call the static
 * GameSettings functions, and then look either through the matching getter or straight into the
 * tables with KDRTest::firstColumn. The raw look matters for the setters, since a getter alone
 * could not show that a neighbouring row was changed or a new one added. The current language
 * lives in TextManager, outside the database, so the language tests set it themselves before each
 * switch.
 */
#include "GameSettings.h"

#include "Support/PlayerDatabaseFixture.h"

#include "Utilities/DatabaseIterator.h"
#include "Utilities/MessageReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace Vorlane;

namespace {

// The values are picked to tell cases apart: a flag of 2 catches a comparison with 1, a publishing
// value of 0 differs from the -1 given for a missing row, and the identifier is text in a column
// otherwise read as a number.
const std::string kStoredSettingsRows =
    "INSERT INTO Settings (Name, Value) VALUES ('CloudSync', 1), ('AllowFacebookPublishing', 0);"
    "INSERT INTO PlayerData (EventName, EventValue, EventStringValue) VALUES"
    " ('CloudSyncPrompted', 2, ''), ('FacebookLoggedIn', 1, ''), ('ConsecutiveDaysPlayed', 5, ''),"
    " ('GUID', '1234ABCD-0042', ''), ('PreferredLanguage', -1, '');";

// Adds nothing to the base but the suite's name. No database is open until a test calls open(),
// which the test without a database relies on.
class StoredSettingsTest : public KDRTest::PlayerDatabaseTest {};

TEST_F(StoredSettingsTest, GettersReadTheirRowsAndAnyNonZeroFlagIsSet) {
    open(kStoredSettingsRows);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    // The row holds 2, so the getter has to test for non-zero rather than for 1.
    EXPECT_TRUE(GameSettings::hasPromptedForCloudSync());
    EXPECT_EQ(0, GameSettings::getAllowFacebookPublishing());
    EXPECT_TRUE(GameSettings::getFacebookLoggedIn());
    EXPECT_EQ(5, GameSettings::getConsecutiveDaysPlayed());
    // SQLite reads the identifier's leading digits as its integer.
    EXPECT_EQ(1234, GameSettings::getGUID());
}

// The tables exist here but hold no rows. Publishing is the one setting with a third state: -1
// means nothing was stored, while a stored 0 is an answer of no.
TEST_F(StoredSettingsTest, MissingRowsGiveTheDefaults) {
    open("");
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());
    EXPECT_FALSE(GameSettings::getFacebookLoggedIn());
    EXPECT_EQ(0, GameSettings::getConsecutiveDaysPlayed());
    EXPECT_EQ(0, GameSettings::getGUID());
}

// There is no call to open() here on purpose. The getters have to give the same defaults as for a
// missing row instead of failing.
TEST_F(StoredSettingsTest, WithoutADatabaseTheGettersGiveTheDefaults) {
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());
    EXPECT_EQ(0, GameSettings::getGUID());
}

// Starts from full tables so that a setter with too wide a condition would show up in a
// neighbouring row.
TEST_F(StoredSettingsTest, SettersWriteTheirRowAndNothingElse) {
    open(kStoredSettingsRows);
    GameSettings::setCloudSyncSetting(false);
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    // Writing false and then true shows that the setter works in both directions, and it leaves 1
    // in the row for the raw check below.
    GameSettings::setCloudSyncSetting(true);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    GameSettings::setPromptedForCloudSync(false);
    EXPECT_FALSE(GameSettings::hasPromptedForCloudSync());
    GameSettings::setAllowFacebookPublishing(-1);
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());

    // Sorting by name fixes the order: AllowFacebookPublishing comes first with -1, then CloudSync
    // with 1. The exact vector also proves that there are still two rows.
    EXPECT_EQ((std::vector<std::string>{"-1", "1"}), KDRTest::firstColumn("SELECT Value FROM Settings ORDER BY Name"));
    EXPECT_EQ((std::vector<std::string>{"0"}),
              KDRTest::firstColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'CloudSyncPrompted'"));
    // This row was never set in the test, so it must keep the 5 it was opened with.
    EXPECT_EQ((std::vector<std::string>{"5"}),
              KDRTest::firstColumn("SELECT EventValue FROM PlayerData WHERE EventName = 'ConsecutiveDaysPlayed'"));
}

// The setters update and do not insert. A value set before its row exists is therefore lost, and
// the getters go on giving the defaults.
TEST_F(StoredSettingsTest, ASetterOnAMissingRowAddsNone) {
    open("");
    GameSettings::setCloudSyncSetting(true);
    GameSettings::setPromptedForCloudSync(true);
    GameSettings::setAllowFacebookPublishing(1);
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ(-1, GameSettings::getAllowFacebookPublishing());
    // COUNT(*) gives one row even for an empty table, so taking element 0 of the column is valid.
    EXPECT_EQ((std::vector<std::string>{"0", "0"}),
              (std::vector<std::string>{KDRTest::firstColumn("SELECT COUNT(*) FROM Settings")[0],
                                        KDRTest::firstColumn("SELECT COUNT(*) FROM PlayerData")[0]}));
}

// Notes each message of the game's category with the stored language choice at that moment.
class LanguageMessages : public MessageReceiver {
public:
    // Naming the category to the base class is all it takes to receive messages. The tests only
    // have to create the object before they switch the language.
    LanguageMessages() : MessageReceiver(MC_GAME) {}

    // Looks at the database and at TextManager while the message is being delivered, which is the
    // only moment that shows what is done before the announcement and what after it.
    int messageRx(const Message& message) override {
        ids.push_back(message.mID);
        std::vector<std::string> stored = KDRTest::firstColumn(
            "SELECT EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'");
        // The marker keeps a missing row apart from a row whose string is empty; both occur in the
        // tests.
        storedAtMessage.push_back(stored.empty() ? "(no row)" : stored[0]);
        languageAtMessage.push_back(TextManager::getCurrentLanguage());
        return 0;
    }

    // The three vectors grow together, so the same index in each belongs to the same message.
    std::vector<unsigned int> ids;
    std::vector<std::string> storedAtMessage;
    std::vector<Language> languageAtMessage;
};

// Eleven steps form the closed ring from ENGLISH_NTSC round to RUSSIAN and back. The last three
// start from languages outside the ring, and each of them leads to ENGLISH_NTSC.
TEST_F(StoredSettingsTest, NextLanguageCyclesTheOfferedLanguagesAndStartsAgainFromOutsideThem) {
    open(kStoredSettingsRows);
    const struct {
        Language from;
        Language to;
    } steps[] = {
        {ENGLISH_NTSC, FRENCH_NTSC},         {FRENCH_NTSC, ITALIAN},    {ITALIAN, GERMAN},
        {GERMAN, DUTCH},                     {DUTCH, SPANISH_NTSC},     {SPANISH_NTSC, JAPANESE},
        {JAPANESE, KOREAN},                  {KOREAN, CHINESE_SIMPLIFIED}, {CHINESE_SIMPLIFIED, CHINESE_TRADITIONAL},
        {CHINESE_TRADITIONAL, RUSSIAN},      {RUSSIAN, ENGLISH_NTSC},   {POLISH, ENGLISH_NTSC},
        {CZECH, ENGLISH_NTSC},               {ENGLISH_PAL, ENGLISH_NTSC},
    };
    for (const auto& step : steps) {
        // Setting the start for each step keeps the steps independent, so one wrong transition
        // does not spoil those after it.
        TextManager::setCurrentLanguage(step.from);
        GameSettings::nextLanguage();
        EXPECT_EQ(step.to, TextManager::getCurrentLanguage()) << TextManager::languageToString(step.from);
    }
}

// Fixes the order within a switch: the current language changes first, the message goes out next,
// and the row is written last. A receiver may therefore trust TextManager but still finds the old
// value in the database.
TEST_F(StoredSettingsTest, NextLanguageAnnouncesTheSwitchThenStoresTheLanguageByName) {
    open(kStoredSettingsRows);
    LanguageMessages messages;
    TextManager::setCurrentLanguage(GERMAN);
    GameSettings::nextLanguage();

    EXPECT_EQ((std::vector<unsigned int>{72}), messages.ids);
    EXPECT_EQ((std::vector<Language>{DUTCH}), messages.languageAtMessage);
    // The empty string is what the row was opened with, so nothing had been stored when the
    // message arrived.
    EXPECT_EQ((std::vector<std::string>{""}), messages.storedAtMessage);
    DatabaseIterator row("SELECT EventValue, EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'");
    // The iterator has to be moved onto the row before its columns are read, and the assertion
    // stops the test if the row is gone.
    ASSERT_TRUE(row.next());
    // The row started with -1, so storing a language also sets the number to 0.
    EXPECT_EQ(0, row.getIntAtIndex(0));
    EXPECT_EQ("DUTCH", row.getStringAtIndex(1));

    TextManager::setCurrentLanguage(CHINESE_SIMPLIFIED);
    GameSettings::nextLanguage();
    // The stored text is a display name with spaces and a dash, not the spelling of the enum
    // constant. Changing such a name would change what is written to players' databases.
    EXPECT_EQ((std::vector<std::string>{"CHINESE - TRADITIONAL"}),
              KDRTest::firstColumn("SELECT EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'"));
}

// The switch and its message do not depend on the row. Just the storing comes to nothing, and no
// row is added to make up for it.
TEST_F(StoredSettingsTest, WithoutTheLanguageRowTheSwitchStillHappens) {
    open("");
    LanguageMessages messages;
    TextManager::setCurrentLanguage(RUSSIAN);
    GameSettings::nextLanguage();
    EXPECT_EQ(ENGLISH_NTSC, TextManager::getCurrentLanguage());
    EXPECT_EQ(1u, messages.ids.size());
    EXPECT_EQ("0", KDRTest::firstColumn("SELECT COUNT(*) FROM PlayerData")[0]);
}

// Needs no database, so it is a plain test without the fixture.
TEST(LanguageSupportTest, OnlyTheElevenOfferedLanguagesAreSupported) {
    // Runs from one below the first value to NUM_LANGUAGES itself, so values just outside the enum
    // must be refused too.
    for (int value = -1; value <= NUM_LANGUAGES; ++value) {
        Language language = static_cast<Language>(value);
        bool offered = false;
        for (Language entry : {ENGLISH_NTSC, FRENCH_NTSC, ITALIAN, GERMAN, DUTCH, SPANISH_NTSC, JAPANESE, KOREAN,
                               CHINESE_SIMPLIFIED, CHINESE_TRADITIONAL, RUSSIAN}) {
            offered = offered || entry == language;
        }
        EXPECT_EQ(offered, GameSettings::languageIsSupported(language)) << value;
    }
}

// Four story packs of seven levels in the main storyline; tests add the progress.
const std::string kStoryPacks =
    "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, HasPlayed) VALUES"
    " (1, 'P1', 0, 0, 0), (2, 'P2', 0, 0, 0), (3, 'P3', 0, 0, 0), (4, 'P4', 0, 0, 0);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7)"
    " INSERT INTO LevelInfo (ID, Name, Filename, PackName)"
    " SELECT p.ID * 10 + n.i, 'L' || n.i, '/Levels/' || p.PackName || '_' || n.i, p.PackName"
    " FROM LevelPackInfo p, n;";

// The result is the place of the last won level in ID order, counted from 1, and not the number of
// wins. P1 has two wins, at places 1 and 3, and gives 3. A result of 0 means no win.
TEST_F(StoredSettingsTest, TheFurthestLevelOfAPackIsItsLastWonLevel) {
    open(kStoryPacks +
         "UPDATE LevelInfo SET TimesFinished = 1 WHERE PackName = 'P1' AND Name IN ('L1', 'L3');"
         "UPDATE LevelInfo SET TimesFinished = 4 WHERE PackName = 'P2' AND Name = 'L7';"
         // Later IDs come later, whatever the row's place in the file.
         "INSERT INTO LevelInfo (ID, Name, Filename, PackName, TimesFinished) VALUES (5, 'L0', 'f', 'P3', 1);");
    EXPECT_EQ(3, GameSettings::getFurthestLevelIndexInPack("P1"));
    EXPECT_EQ(7, GameSettings::getFurthestLevelIndexInPack("P2"));
    // P3's own levels have IDs 31 to 37. The added level has ID 5, so it sorts before them and is
    // number 1 although it was inserted last.
    EXPECT_EQ(1, GameSettings::getFurthestLevelIndexInPack("P3"));
    EXPECT_EQ(0, GameSettings::getFurthestLevelIndexInPack("P4"));
    // An unknown pack gives the same 0 as a pack without wins, so callers cannot tell the two
    // apart.
    EXPECT_EQ(0, GameSettings::getFurthestLevelIndexInPack("nope"));
}

// The answer has the form pack_level, both counted from 1, with 0_0 for no progress. A pack needs
// both the played mark and a win to count, but unplayed packs still take up a number: with P4
// alone played and won the answer is 4_7.
TEST_F(StoredSettingsTest, TheFurthestLevelInAStorylineIsCountedFromItsFirstStoryPack) {
    const struct {
        const char* progress;
        const char* furthest;
    } cases[] = {
        {"", "0_0"},
        // Played, but nothing won.
        {"UPDATE LevelPackInfo SET HasPlayed = 1;", "0_0"},
        // Won, but the pack was never entered.
        {"UPDATE LevelInfo SET TimesFinished = 1 WHERE PackName = 'P2';", "0_0"},
        {"UPDATE LevelPackInfo SET HasPlayed = 1 WHERE PackName = 'P4';"
         "UPDATE LevelInfo SET TimesFinished = 1 WHERE PackName = 'P4' AND Name = 'L7';",
         "4_7"},
        // The played pack with the largest ID and a win is the furthest.
        {"UPDATE LevelPackInfo SET HasPlayed = 1;"
         "UPDATE LevelInfo SET TimesFinished = 1 WHERE Name = 'L2' AND PackName IN ('P1', 'P2');"
         "UPDATE LevelInfo SET TimesFinished = 1 WHERE Name = 'L5' AND PackName = 'P1';",
         "2_2"},
        // Packs of kind 3 count and take a number; kinds 1 and 2 and IDs of 0 or less do not,
        // nor do other storylines.
        {"UPDATE LevelPackInfo SET HasPlayed = 1, PackType = 3 WHERE PackName = 'P3';"
         "UPDATE LevelInfo SET TimesFinished = 1 WHERE PackName = 'P3' AND Name = 'L1';"
         "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, HasPlayed) VALUES"
         " (5, 'K1', 0, 1, 1), (6, 'K2', 0, 2, 1), (0, 'Z', 0, 0, 1), (-1, 'B', 0, 0, 1), (9, 'O', 1, 0, 1);"
         "INSERT INTO LevelInfo (Name, Filename, PackName, TimesFinished) VALUES"
         " ('L1', 'a', 'K1', 1), ('L1', 'b', 'K2', 1), ('L1', 'c', 'Z', 1), ('L1', 'd', 'B', 1), ('L1', 'e', 'O', 1);",
         "3_1"},
    };
    for (const auto& c : cases) {
        // Opening again has to give a fresh database. If P4's progress from the fourth case were
        // still there, the fifth would answer 4_7 instead of 2_2.
        open(kStoryPacks + c.progress);
        EXPECT_EQ(c.furthest, GameSettings::getFurthestLevelInStoryline(SL_Tobble)) << c.progress;
    }
}

TEST_F(StoredSettingsTest, TheFurthestLevelIsPerStoryline) {
    open(kStoryPacks +
         "INSERT INTO LevelPackInfo (ID, PackName, Storyline, PackType, HasPlayed) VALUES (11, 'B1', 1, 0, 1);"
         "INSERT INTO LevelInfo (Name, Filename, PackName, TimesFinished) VALUES"
         " ('L1', 'x', 'B1', 0), ('L2', 'y', 'B1', 2);");
    // B1 has ID 11 but is the first pack of its storyline, so the pack number is a place in the
    // list and not the ID. Its second level is the one with wins, hence 1_2.
    EXPECT_EQ("1_2", GameSettings::getFurthestLevelInStoryline(SL_Bartle));
    EXPECT_EQ("0_0", GameSettings::getFurthestLevelInStoryline(SL_Tobble));
    // A storyline without any packs gives the same 0_0 as one without progress.
    EXPECT_EQ("0_0", GameSettings::getFurthestLevelInStoryline(SL_Mystery));
}

}  // namespace
