#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vorlane {

// Any other value names no language.
enum Language : int {
    ENGLISH_NTSC = 0,
    ENGLISH_PAL = 1,
    FRENCH_NTSC = 2,
    FRENCH_PAL = 3,
    ITALIAN = 4,
    GERMAN = 5,
    SPANISH_NTSC = 6,
    SPANISH_PAL = 7,
    AMERICAN = 8,
    JAPANESE = 9,
    KOREAN = 10,
    CHINESE_SIMPLIFIED = 11,
    CHINESE_TRADITIONAL = 12,
    RUSSIAN = 13,
    DUTCH = 14,
    CZECH = 15,
    POLISH = 16,
    PORTUGUESE_BRAZILIAN = 17,
    // One past the last language: a table column whose heading names none.
    NUM_LANGUAGES = 18
};

// Every user-visible text of the game, by text id and language, loaded from tab-separated
// tables; plus subtitles of spoken sound files with their speaker. Loop thread only.
class TextManager {
public:
    struct SubtitleInfo {
        std::string text;
        std::string characterName;
    };

    typedef std::map<std::string, std::string> StringMap;
    typedef std::map<std::string, SubtitleInfo> SubtitleMap;

    static Language getCurrentLanguage() { return mCurrentLanguage; }
    static void setCurrentLanguage(Language language) { mCurrentLanguage = language; }

    // Empty for an empty id, the id followed by "*L*" when the language has no texts, the
    // id followed by "*S*" when the language lacks that id.
    static std::string getString(std::string id, Language language);
    static std::string getString(std::string id);
    static bool stringExists(std::string id, Language language);
    static bool stringExists(std::string id);

    static SubtitleInfo getSubtitle(std::string id, Language language);
    static SubtitleInfo getSubtitle(std::string id);
    static bool subtitleExists(std::string id, Language language);
    static bool subtitleExists(std::string id);

    // Reads the table through the file manager and parses it before returning. Only the
    // listed languages' columns are kept (all of them when the list is empty); a single
    // listed language becomes the current one.
    static void loadScriptFromTSV(std::string path, const std::vector<Language>& languages);
    static void loadSubtitlesFromTSV(std::string path, const std::vector<Language>& languages);
    // File-manager callbacks of the two loads.
    static void loadedScriptFile(void* params);
    static void loadedSubtitleFile(void* params);

    // Both forget the texts; subtitles and the current language stay.
    static void clearAllLanguageStrings();
    static void clearAll();

    static bool containsLanguage(const std::vector<Language>& languages, Language language);
    // Column headings in any case; false and NUM_LANGUAGES when the name is no language.
    static bool stringToLanguage(std::string name, Language& language);
    static std::string languageToString(Language language);
    static std::string getISOCodeForLanguage(Language language);
    static std::string getISOCodeForCurrentLanguage();
    static std::string getISOLanguageCountryCodeForLanguage(Language language);
    static std::string getISOLanguageCountryCodeForCurrentLanguage();
    // A platform's language code ("fr", "es-sp", "zh-hans" ...); anything unknown is English.
    static Language CountryInfoToLanguage(std::string code);

    // Append, in ascending order, the languages that have texts.
    static void getAvailableLanguages(std::vector<Language>& languages);
    static void getAvailableLanguagesAsStrings(std::vector<std::string>& names);
    // Null when the language has no map.
    static StringMap* getLanguageMap(Language language);
    static SubtitleMap* getSubtitleMap(Language language);

private:
    static std::map<Language, StringMap> mDictionary;
    static std::map<Language, SubtitleMap> mSubtitles;
    static Language mCurrentLanguage;
    static std::vector<Language> mLanguagesToLoad;
};

}  // namespace Vorlane
