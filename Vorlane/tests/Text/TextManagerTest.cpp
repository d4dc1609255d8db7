/*
 * Checks how tab-separated tables of texts and subtitles are loaded, filtered by language and
 * looked up, and how languages map to names and codes. TextManager keeps its tables and its
 * current language in static state, so the fixture clears the texts and resets the language around
 * each test. A test writes a table into a temporary folder, loads it through the file manager and
 * then queries it by key. Failed lookups return marker texts instead of errors, and many checks
 * rely on telling these markers apart.
 */
#include "Text/TextManager.h"

#include "IO/FileManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

typedef std::vector<Language> Languages;

// Each data cell is closed by a tab, the last one in a row included, because a line feed alone
// does not end a cell. The header row may end without that tab.
const std::string kTable =
    "TEXT_ID\tenglish\tfrench\n"
    "A\tHello\tBonjour\t\n"
    "B\tBye\tAu revoir\t\n";

// Tables are read through the file manager from a fresh folder, as the game reads
// "/Script/CD.txt" below its content folder.
class TextManagerTest : public ::testing::Test {
protected:
    // After the delete, the next getInstancePtr call provides a new file manager, which knows only
    // the base path added here.
    void SetUp() override {
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(dir.path(), 1);
        TextManager::clearAll();
        TextManager::setCurrentLanguage(ENGLISH_NTSC);
    }

    void TearDown() override {
        delete FileManager::getInstancePtr();
        TextManager::clearAll();
        TextManager::setCurrentLanguage(ENGLISH_NTSC);
    }

    // The leading slash is resolved below the base path, so the file just written is the one read.
    // An empty language list asks for every column.
    void load(const std::string& table, const Languages& languages) {
        dir.write("Script/CD.txt", table);
        TextManager::loadScriptFromTSV("/Script/CD.txt", languages);
    }

    TestSupport::TempDir dir;
};

TEST_F(TextManagerTest, ASingleRequestedLanguageIsTheOnlyOneStoredAndBecomesCurrent) {
    load(kTable, {FRENCH_NTSC});
    EXPECT_EQ(FRENCH_NTSC, TextManager::getCurrentLanguage());
    EXPECT_EQ("Bonjour", TextManager::getString("A"));
    EXPECT_EQ("Au revoir", TextManager::getString("B"));
    // The two markers differ in cause: "*S*" means that the language is loaded but lacks the key,
    // "*L*" that the language has no table at all. An empty key gives empty text and no marker.
    EXPECT_EQ("C*S*", TextManager::getString("C"));
    EXPECT_EQ("A*L*", TextManager::getString("A", ENGLISH_NTSC));
    EXPECT_EQ("", TextManager::getString(""));
    EXPECT_EQ(nullptr, TextManager::getLanguageMap(ENGLISH_NTSC));
    EXPECT_TRUE(TextManager::stringExists("A"));
    EXPECT_FALSE(TextManager::stringExists("A", ENGLISH_NTSC));
    EXPECT_FALSE(TextManager::stringExists(""));
}

TEST_F(TextManagerTest, WithoutRequestedLanguagesEveryColumnIsStoredAndTheLanguageStays) {
    // German is not in the table, so the load can neither confirm nor change it, and lookups in
    // the current language give the "*L*" marker until another is chosen.
    TextManager::setCurrentLanguage(GERMAN);
    load(kTable, {});
    EXPECT_EQ(GERMAN, TextManager::getCurrentLanguage());
    EXPECT_EQ("A*L*", TextManager::getString("A"));
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
    EXPECT_EQ("Hello", TextManager::getString("A"));
    EXPECT_EQ("Bye", TextManager::getString("B"));
    EXPECT_EQ("Au revoir", TextManager::getString("B", FRENCH_NTSC));

    Languages available;
    TextManager::getAvailableLanguages(available);
    EXPECT_EQ((Languages{ENGLISH_NTSC, FRENCH_NTSC}), available);
    // The names are appended, so the entry already in the list has to survive.
    std::vector<std::string> names{"kept"};
    TextManager::getAvailableLanguagesAsStrings(names);
    EXPECT_EQ((std::vector<std::string>{"kept", "ENGLISH_NTSC", "FRENCH_NTSC"}), names);
}

TEST_F(TextManagerTest, ByteOrderMarkAndCarriageReturnsParseAsWithout) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string crlf =
        "TEXT_ID\tenglish\tfrench\r\n"
        "A\tHello\tBonjour\t\r\n"
        "B\tBye\tAu revoir\t\r\n";
    // Four spellings of one table: with a byte order mark, with CR LF line ends, with both, and
    // with bare carriage returns.
    const std::string variants[] = {bom + kTable, crlf, bom + crlf,
                                    "TEXT_ID\tenglish\tfrench\rA\tHello\tBonjour\t\rB\tBye\tAu revoir\t\r"};
    load(kTable, {});
    // These are copies, not references, because clearAll in the loop discards the maps they come
    // from.
    const TextManager::StringMap english = *TextManager::getLanguageMap(ENGLISH_NTSC);
    const TextManager::StringMap french = *TextManager::getLanguageMap(FRENCH_NTSC);
    for (const std::string& variant : variants) {
        SCOPED_TRACE(variant);
        // Without clearing first, texts left from the previous variant could hide a failed load.
        TextManager::clearAll();
        VorlaneTest::LogCapture log;
        load(variant, {});
        // Checked with ASSERT so that the test stops before a null map is dereferenced below.
        ASSERT_NE(nullptr, TextManager::getLanguageMap(ENGLISH_NTSC));
        ASSERT_NE(nullptr, TextManager::getLanguageMap(FRENCH_NTSC));
        EXPECT_EQ(english, *TextManager::getLanguageMap(ENGLISH_NTSC));
        EXPECT_EQ(french, *TextManager::getLanguageMap(FRENCH_NTSC));
        EXPECT_EQ(0u, log.errorCount());
    }
}

// Only a tab closes a cell, so a line feed before it belongs to the text. A CR LF pair inside a
// cell is stored as a single line feed. An empty cell is stored as well, which makes its key exist
// with empty text instead of giving a marker.
TEST_F(TextManagerTest, CellsKeepInnerLineFeedsAndMayBeEmpty) {
    load("TEXT_ID\tenglish\n"
         "TWO_LINES\tfirst line\nsecond line\t\n"
         "WINDOWS\tfirst\r\nsecond\t\r\n"
         "EMPTY\t\t\n",
         {ENGLISH_NTSC});
    EXPECT_EQ("first line\nsecond line", TextManager::getString("TWO_LINES"));
    EXPECT_EQ("first\nsecond", TextManager::getString("WINDOWS"));
    EXPECT_EQ("", TextManager::getString("EMPTY"));
    EXPECT_TRUE(TextManager::stringExists("EMPTY"));
}

// A heading that names no language is filed under NUM_LANGUAGES, which works as a real map key
// here. With a language filter the column is skipped, but its cells must still be consumed, or
// "greeting" would end up as the English text.
TEST_F(TextManagerTest, AColumnOfNoLanguageIsKeptOnlyWhenEveryColumnIs) {
    const std::string table =
        "TEXT_ID\tnotes\tenglish\t\n"
        "A\tgreeting\tHello\t\n";
    load(table, {ENGLISH_NTSC});
    EXPECT_EQ(nullptr, TextManager::getLanguageMap(NUM_LANGUAGES));
    EXPECT_EQ("Hello", TextManager::getString("A"));
    TextManager::clearAll();
    load(table, {});
    EXPECT_EQ("greeting", TextManager::getString("A", NUM_LANGUAGES));
    EXPECT_EQ("Hello", TextManager::getString("A", ENGLISH_NTSC));
}

TEST_F(TextManagerTest, AMissingTableLoadsNothing) {
    // Calls the loader directly because the load helper would create the file. The requested
    // language does not become current when nothing could be read.
    TextManager::loadScriptFromTSV("/Script/CD.txt", {FRENCH_NTSC});
    EXPECT_EQ(ENGLISH_NTSC, TextManager::getCurrentLanguage());
    EXPECT_EQ("A*L*", TextManager::getString("A"));
}

// The switch depends on a readable table and a single requested language, not on finding that
// language's column.
TEST_F(TextManagerTest, ARequestedLanguageMissingFromTheTableStillBecomesCurrent) {
    load(kTable, {GERMAN});
    EXPECT_EQ(GERMAN, TextManager::getCurrentLanguage());
    EXPECT_EQ("A*L*", TextManager::getString("A"));
}

TEST_F(TextManagerTest, ATableWithoutItsHeaderIsALoggedFailureThatLoadsNothing) {
    // In turn: an empty file, a header cut short, a missing header row, a wrong first heading, and
    // a byte order mark with nothing after it.
    const std::string tables[] = {"", "TEXT_", "\nA\tHello\t\n", "ID\tenglish\nA\tHello\t\n", "\xEF\xBB\xBF"};
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        VorlaneTest::LogCapture log;
        load(table, {FRENCH_NTSC});
        EXPECT_EQ(1u, log.errorCount());
        // The failed load leaves the current language alone, although French was the only one
        // requested.
        EXPECT_EQ(ENGLISH_NTSC, TextManager::getCurrentLanguage());
        Languages available;
        TextManager::getAvailableLanguages(available);
        EXPECT_TRUE(available.empty());
    }
}

// Both tables stop inside row B. The first ends in the middle of the English cell, the second
// after the tab that closes it, so the French cell is absent in both. French itself is loaded
// through row A, hence the "*S*" marker and not "*L*".
TEST_F(TextManagerTest, ATruncatedTableKeepsItsCompleteCellsAndLogsTheRest) {
    const std::string tables[] = {
        "TEXT_ID\tenglish\tfrench\nA\tHello\tBonjour\t\nB\tBye",
        "TEXT_ID\tenglish\tfrench\nA\tHello\tBonjour\t\nB\tBye\t",
    };
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        TextManager::clearAll();
        VorlaneTest::LogCapture log;
        load(table, {});
        EXPECT_EQ(1u, log.errorCount());
        EXPECT_EQ("Bonjour", TextManager::getString("A", FRENCH_NTSC));
        EXPECT_EQ("B*S*", TextManager::getString("B", FRENCH_NTSC));
    }
    // The second table is still loaded after the loop. Its English cell was closed by a tab and is
    // therefore kept, even though the row is incomplete.
    EXPECT_EQ("Bye", TextManager::getString("B", ENGLISH_NTSC));
}

TEST_F(TextManagerTest, ClearingForgetsTextsOnly) {
    dir.write("subtitles.txt",
              "SOUND_FILE_REFERENCE\tcharacter_name\tenglish\t\n"
              "clear_vo_1\tGorbin\tHi there\t\n");
    TextManager::loadSubtitlesFromTSV("/subtitles.txt", {});
    load(kTable, {FRENCH_NTSC});
    TextManager::clearAllLanguageStrings();
    // The "*L*" marker shows that the language maps themselves are gone, not just their entries.
    EXPECT_EQ("A*L*", TextManager::getString("A"));
    EXPECT_EQ(FRENCH_NTSC, TextManager::getCurrentLanguage());
    EXPECT_TRUE(TextManager::subtitleExists("clear_vo_1", ENGLISH_NTSC));
}

// Subtitles cannot be cleared: each test below uses sound names of its own.
TEST_F(TextManagerTest, SubtitlesCarryTheSpeakerReadLast) {
    dir.write("subtitles.txt",
              "SOUND_FILE_REFERENCE\tCharacter_Name\tenglish\tfrench\n"
              "speak_vo_1\tGorbin\tHi there\tSalut\t\n"
              "speak_vo_2\tMira\tLook out\tAttention\t\n");
    TextManager::loadSubtitlesFromTSV("/subtitles.txt", {});
    // Both parts of a subtitle come from one row: the speaker column precedes the language
    // columns, and its value is attached to the texts read after it. The heading is matched in any
    // case, as its capitals here show.
    TextManager::SubtitleInfo first = TextManager::getSubtitle("speak_vo_1", FRENCH_NTSC);
    EXPECT_EQ("Salut", first.text);
    EXPECT_EQ("Gorbin", first.characterName);
    // Without a language argument the current one is used, which SetUp made English.
    TextManager::SubtitleInfo second = TextManager::getSubtitle("speak_vo_2");
    EXPECT_EQ("Look out", second.text);
    EXPECT_EQ("Mira", second.characterName);

    TextManager::SubtitleInfo missingKey = TextManager::getSubtitle("speak_vo_3");
    // A failed lookup marks both fields. The text repeats the key before the marker, while the
    // speaker gets a fixed "ERR" prefix, so a missing entry stays traceable on screen.
    EXPECT_EQ("speak_vo_3*S*", missingKey.text);
    EXPECT_EQ("ERR *S*", missingKey.characterName);
    TextManager::SubtitleInfo missingLanguage = TextManager::getSubtitle("speak_vo_1", KOREAN);
    EXPECT_EQ("speak_vo_1*L*", missingLanguage.text);
    EXPECT_EQ("ERR *L*", missingLanguage.characterName);
    TextManager::SubtitleInfo empty = TextManager::getSubtitle("");
    EXPECT_EQ("", empty.text);
    EXPECT_EQ("", empty.characterName);
    EXPECT_FALSE(TextManager::subtitleExists(""));
}

// The two problems differ in effect. A wrong first heading rejects the whole table, while a
// missing speaker column is only logged and the texts are stored with an empty speaker.
TEST_F(TextManagerTest, ASubtitleTableWithoutItsHeaderOrSpeakerIsLogged) {
    dir.write("wrong.txt", "TEXT_ID\tcharacter_name\tenglish\nwrong_vo\tX\tY\t\n");
    dir.write("nameless.txt", "SOUND_FILE_REFERENCE\tenglish\nnameless_vo\tHello\t\n");
    VorlaneTest::LogCapture log;
    TextManager::loadSubtitlesFromTSV("/wrong.txt", {});
    // The count is read before the second load, since the same capture goes on collecting.
    EXPECT_EQ(1u, log.errorCount());
    EXPECT_FALSE(TextManager::subtitleExists("wrong_vo"));
    TextManager::loadSubtitlesFromTSV("/nameless.txt", {});
    TextManager::SubtitleInfo nameless = TextManager::getSubtitle("nameless_vo");
    EXPECT_EQ("Hello", nameless.text);
    EXPECT_EQ("", nameless.characterName);
    EXPECT_TRUE(log.contains("has no character_name column"));
}

TEST(LanguageNamesTest, ColumnHeadingsNameLanguagesInAnyCase) {
    struct Case {
        std::string heading;
        Language language;
    };
    // Several headings lead to the same language: "English", "TEXT_STRING" and "dialogue" all
    // select ENGLISH_NTSC.
    const Case cases[] = {
        {"English", ENGLISH_NTSC},
        {"TEXT_STRING", ENGLISH_NTSC},
        {"dialogue", ENGLISH_NTSC},
        {"english_pal", ENGLISH_PAL},
        {"French", FRENCH_NTSC},
        {"spanish", SPANISH_NTSC},
        {"CastilianSpanish", SPANISH_PAL},
        {"spanishlatinamerica", SPANISH_PAL},
        {"Chinese - Simplified", CHINESE_SIMPLIFIED},
        {"chinesetraditional", CHINESE_TRADITIONAL},
        {"brazilianportuguese", PORTUGUESE_BRAZILIAN},
    };
    for (const Case& c : cases) {
        // Starts with a value that only the "english_pal" row expects, so an output left untouched
        // fails every other row.
        Language language = ENGLISH_PAL;
        EXPECT_TRUE(TextManager::stringToLanguage(c.heading, language)) << c.heading;
        EXPECT_EQ(c.language, language) << c.heading;
    }
    Language language = ENGLISH_NTSC;
    EXPECT_FALSE(TextManager::stringToLanguage("klingon", language));
    // An unknown heading returns false and still writes the output, replacing its earlier value
    // with NUM_LANGUAGES. That is the key under which the loader stores such columns.
    EXPECT_EQ(NUM_LANGUAGES, language);
}

// Values outside the list of languages, both at its end and below zero, must give the fallback
// texts and not index past a table.
TEST(LanguageNamesTest, NamesAndCodes) {
    struct Case {
        Language language;
        std::string name;
        std::string iso;
        std::string isoCountry;
    };
    const Case cases[] = {
        {ENGLISH_NTSC, "ENGLISH_NTSC", "en", "en_US"},
        {SPANISH_PAL, "SPANISH_PAL", "es", "es_ES"},
        {CHINESE_SIMPLIFIED, "CHINESE - SIMPLIFIED", "zh-Hans", "zh_CN"},
        {CHINESE_TRADITIONAL, "CHINESE - TRADITIONAL", "zh-Hant", "zh_TW"},
        {PORTUGUESE_BRAZILIAN, "PORTUGUESE_BRAZILIAN", "pt", "pt_BR"},
        {NUM_LANGUAGES, "UNKNOWN LANGUAGE", "en", "en-US"},
        {static_cast<Language>(-1), "UNKNOWN LANGUAGE", "en", "en-US"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, TextManager::languageToString(c.language));
        EXPECT_EQ(c.iso, TextManager::getISOCodeForLanguage(c.language));
        EXPECT_EQ(c.isoCountry, TextManager::getISOLanguageCountryCodeForLanguage(c.language));
    }
    TextManager::setCurrentLanguage(KOREAN);
    EXPECT_EQ("ko", TextManager::getISOCodeForCurrentLanguage());
    EXPECT_EQ("ko_KR", TextManager::getISOLanguageCountryCodeForCurrentLanguage());
    // These tests have no fixture, so the static current language has to be put back by hand.
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
}

TEST(LanguageNamesTest, PlatformCodesMapToLanguages) {
    struct Case {
        std::string code;
        Language language;
    };
    // Codes are compared without regard to case, and an unknown one such as "xx" falls back to
    // ENGLISH_NTSC, so the caller gets a usable language but no sign of failure.
    const Case cases[] = {
        {"es", SPANISH_NTSC}, {"ES-SP", SPANISH_PAL}, {"fr", FRENCH_NTSC},         {"Zh-Hans", CHINESE_SIMPLIFIED},
        {"zh-hant", CHINESE_TRADITIONAL}, {"pt", PORTUGUESE_BRAZILIAN}, {"en", ENGLISH_NTSC}, {"xx", ENGLISH_NTSC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.language, TextManager::CountryInfoToLanguage(c.code)) << c.code;
    }
}

TEST(LanguageNamesTest, ContainsLanguage) {
    EXPECT_TRUE(TextManager::containsLanguage({GERMAN, KOREAN}, KOREAN));
    EXPECT_FALSE(TextManager::containsLanguage({GERMAN}, KOREAN));
    // An empty list contains no language here, although the loaders take an empty list as a
    // request for every column. They must therefore test for emptiness separately.
    EXPECT_FALSE(TextManager::containsLanguage({}, KOREAN));
}

}  // namespace
