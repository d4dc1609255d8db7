#include "Text/TextManager.h"

#include "IO/FileManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>

namespace Vorlane {

std::map<Language, TextManager::StringMap> TextManager::mDictionary;
std::map<Language, TextManager::SubtitleMap> TextManager::mSubtitles;
Language TextManager::mCurrentLanguage = ENGLISH_NTSC;
std::vector<Language> TextManager::mLanguagesToLoad;

namespace {

struct LanguageInfo {
    const char* name;
    const char* isoCode;
    const char* isoLanguageCountryCode;
};

const LanguageInfo kLanguages[NUM_LANGUAGES] = {
    {"ENGLISH_NTSC", "en", "en_US"},
    {"ENGLISH_PAL", "en", "en_US"},
    {"FRENCH_NTSC", "fr", "fr_FR"},
    {"FRENCH_PAL", "fr", "fr_FR"},
    {"ITALIAN", "it", "it_IT"},
    {"GERMAN", "de", "de_DE"},
    {"SPANISH_NTSC", "es", "es_ES"},
    {"SPANISH_PAL", "es", "es_ES"},
    {"AMERICAN", "en", "en_US"},
    {"JAPANESE", "ja", "ja_JP"},
    {"KOREAN", "ko", "ko_KR"},
    {"CHINESE - SIMPLIFIED", "zh-Hans", "zh_CN"},
    {"CHINESE - TRADITIONAL", "zh-Hant", "zh_TW"},
    {"RUSSIAN", "ru", "ru_RU"},
    {"DUTCH", "nl", "nl_NL"},
    {"CZECH", "cs", "cs_CZ"},
    {"POLISH", "pl", "pl_PL"},
    {"PORTUGUESE_BRAZILIAN", "pt", "pt_BR"},
};

const LanguageInfo kUnknownLanguage = {"UNKNOWN LANGUAGE", "en", "en-US"};

struct NamedLanguage {
    const char* name;
    Language language;
};

// Column headings, lower case.
const NamedLanguage kHeadings[] = {
    {"english_ntsc", ENGLISH_NTSC},
    {"english", ENGLISH_NTSC},
    {"text_string", ENGLISH_NTSC},
    {"dialogue", ENGLISH_NTSC},
    {"english_pal", ENGLISH_PAL},
    {"french_ntsc", FRENCH_NTSC},
    {"french", FRENCH_NTSC},
    {"french_pal", FRENCH_PAL},
    {"italian", ITALIAN},
    {"german", GERMAN},
    {"spanish_ntsc", SPANISH_NTSC},
    {"spanish", SPANISH_NTSC},
    {"spanish_pal", SPANISH_PAL},
    {"castilianspanish", SPANISH_PAL},
    {"spanishlatinamerica", SPANISH_PAL},
    {"american", AMERICAN},
    {"japanese", JAPANESE},
    {"korean", KOREAN},
    {"chinesesimple", CHINESE_SIMPLIFIED},
    {"chinese - simplified", CHINESE_SIMPLIFIED},
    {"chinesetraditional", CHINESE_TRADITIONAL},
    {"chinese - traditional", CHINESE_TRADITIONAL},
    {"russian", RUSSIAN},
    {"dutch", DUTCH},
    {"czech", CZECH},
    {"polish", POLISH},
    {"brazilianportuguese", PORTUGUESE_BRAZILIAN},
};

// Platform language codes, lower case.
const NamedLanguage kCountryCodes[] = {
    {"es", SPANISH_NTSC},    {"es-sp", SPANISH_PAL},         {"fr", FRENCH_NTSC},
    {"de", GERMAN},          {"it", ITALIAN},                {"ja", JAPANESE},
    {"ko", KOREAN},          {"zh-hans", CHINESE_SIMPLIFIED}, {"zh-hant", CHINESE_TRADITIONAL},
    {"ru", RUSSIAN},         {"nl", DUTCH},                  {"cs", CZECH},
    {"pl", POLISH},          {"pt", PORTUGUESE_BRAZILIAN},
};

const LanguageInfo& infoFor(Language language) {
    if (language < ENGLISH_NTSC || language >= NUM_LANGUAGES) {
        return kUnknownLanguage;
    }
    return kLanguages[language];
}

template <size_t N>
bool findNamed(const NamedLanguage (&table)[N], const std::string& name, Language& language) {
    for (const NamedLanguage& entry : table) {
        if (name == entry.name) {
            language = entry.language;
            return true;
        }
    }
    return false;
}

std::string withoutLeadingLineBreaks(const std::string& cell) {
    size_t start = cell.find_first_not_of("\r\n");
    return start == std::string::npos ? std::string() : cell.substr(start);
}

// The header line: its cells and where the body starts. False, logged, when the first
// cell is not `keyHeading`: the table is then not read at all.
bool readHeader(const FileManager::ReadFileCallbackParameters& read, const char* keyHeading,
                std::vector<std::string>& cells, size_t& bodyStart) {
    const char* data = read.buffer;
    size_t length = read.length;
    size_t end = 0;
    while (end < length && data[end] != '\n' && data[end] != '\r') {
        ++end;
    }
    bodyStart = end < length ? end + 1 : length;
    std::string header(data, end);
    if (header.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        header.erase(0, 3);
    }
    StringHelper::split(StringHelper::cleanLineEnding(header), '\t', cells);
    if (cells.empty() || cells[0] != keyHeading) {
        Logger::printf("Vorlane", Logger::ERROR, "text table %s does not start with %s; nothing loaded\n",
                       read.path.c_str(), keyHeading);
        return false;
    }
    return true;
}

// Hands every tab-ended cell of the body to onCell(column, cell) with its leading line
// breaks removed; carriage returns are dropped. Logs a table that ends inside a row.
template <typename OnCell>
void walkBody(const FileManager::ReadFileCallbackParameters& read, size_t start, size_t columnCount,
              OnCell onCell) {
    size_t column = 0;
    std::string cell;
    for (size_t i = start; i < read.length; ++i) {
        char byte = read.buffer[i];
        if (byte == '\t') {
            onCell(column, withoutLeadingLineBreaks(cell));
            column = (column + 1) % columnCount;
            cell.clear();
        } else if (byte != '\r') {
            cell += byte;
        }
    }
    if (column != 0 || !withoutLeadingLineBreaks(cell).empty()) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "text table %s ends inside a row (column %d); its unfinished cells are ignored\n",
                       read.path.c_str(), static_cast<int>(column));
    }
}

void logColumns(const std::vector<Language>& columns, size_t first) {
    Logger::printf("Vorlane", Logger::DEBUG, "===PARSED COLUMNS===\n");
    for (size_t i = first; i < columns.size(); ++i) {
        Logger::printf("Vorlane", Logger::DEBUG, "column [%d] is %s\n", static_cast<int>(i),
                       TextManager::languageToString(columns[i]).c_str());
    }
    Logger::printf("Vorlane", Logger::DEBUG, "====================\n");
}

void requestTable(const std::string& path, Callback::Function handler) {
    FileManager::getInstancePtr()->readFile(path, CallbackPtr(new Callback(handler)), PropertyList(),
                                            FileManager::PP_TAGGED);
}

}  // namespace

std::string TextManager::getString(std::string id, Language language) {
    if (id.empty()) {
        return std::string();
    }
    std::map<Language, StringMap>::const_iterator texts = mDictionary.find(language);
    if (texts == mDictionary.end()) {
        return id + "*L*";
    }
    StringMap::const_iterator text = texts->second.find(id);
    if (text == texts->second.end()) {
        return id + "*S*";
    }
    return text->second;
}

std::string TextManager::getString(std::string id) { return getString(id, mCurrentLanguage); }

bool TextManager::stringExists(std::string id, Language language) {
    const StringMap* texts = getLanguageMap(language);
    return !id.empty() && texts && texts->count(id) > 0;
}

bool TextManager::stringExists(std::string id) { return stringExists(id, mCurrentLanguage); }

TextManager::SubtitleInfo TextManager::getSubtitle(std::string id, Language language) {
    if (id.empty()) {
        return SubtitleInfo();
    }
    const SubtitleMap* subtitles = getSubtitleMap(language);
    if (!subtitles) {
        return SubtitleInfo{id + "*L*", "ERR *L*"};
    }
    SubtitleMap::const_iterator subtitle = subtitles->find(id);
    if (subtitle == subtitles->end()) {
        return SubtitleInfo{id + "*S*", "ERR *S*"};
    }
    return subtitle->second;
}

TextManager::SubtitleInfo TextManager::getSubtitle(std::string id) { return getSubtitle(id, mCurrentLanguage); }

bool TextManager::subtitleExists(std::string id, Language language) {
    const SubtitleMap* subtitles = getSubtitleMap(language);
    return !id.empty() && subtitles && subtitles->count(id) > 0;
}

bool TextManager::subtitleExists(std::string id) { return subtitleExists(id, mCurrentLanguage); }

void TextManager::loadScriptFromTSV(std::string path, const std::vector<Language>& languages) {
    mLanguagesToLoad = languages;
    requestTable(path, &TextManager::loadedScriptFile);
}

void TextManager::loadSubtitlesFromTSV(std::string path, const std::vector<Language>& languages) {
    mLanguagesToLoad = languages;
    requestTable(path, &TextManager::loadedSubtitleFile);
}

void TextManager::loadedScriptFile(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    if (!read->buffer) {
        return;
    }
    std::vector<std::string> headings;
    size_t bodyStart = 0;
    if (readHeader(*read, "TEXT_ID", headings, bodyStart)) {
        std::vector<Language> columns(headings.size(), NUM_LANGUAGES);
        for (size_t i = 1; i < headings.size(); ++i) {
            stringToLanguage(headings[i], columns[i]);
        }
        logColumns(columns, 1);
        if (bodyStart < read->length && mLanguagesToLoad.size() == 1) {
            mCurrentLanguage = mLanguagesToLoad[0];
        }
        std::string id;
        walkBody(*read, bodyStart, columns.size(), [&](size_t column, const std::string& cell) {
            if (column == 0) {
                id = cell;
                return;
            }
            Language language = columns[column];
            if (!mLanguagesToLoad.empty() && !containsLanguage(mLanguagesToLoad, language)) {
                return;
            }
            mDictionary[language][id] = cell;
            Logger::printf("Vorlane", Logger::DEBUG, "Inserted \"%s\" into %s at key %s\n", cell.c_str(),
                           languageToString(language).c_str(), id.c_str());
        });
    }
    delete[] read->buffer;
    mLanguagesToLoad.clear();
}

void TextManager::loadedSubtitleFile(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    if (!read->buffer) {
        return;
    }
    std::vector<std::string> headings;
    size_t bodyStart = 0;
    if (readHeader(*read, "SOUND_FILE_REFERENCE", headings, bodyStart)) {
        // The speaker columns carry no language; they are told apart by this flag.
        std::vector<Language> columns(headings.size(), NUM_LANGUAGES);
        std::vector<bool> speaker(headings.size(), false);
        for (size_t i = 1; i < headings.size(); ++i) {
            speaker[i] = StringHelper::toLower(headings[i]) == "character_name";
            if (!speaker[i]) {
                stringToLanguage(headings[i], columns[i]);
            }
        }
        if (std::find(speaker.begin(), speaker.end(), true) == speaker.end()) {
            Logger::printf("Vorlane", Logger::WARN, "subtitle table %s has no character_name column\n",
                           read->path.c_str());
        }
        logColumns(columns, 1);
        if (bodyStart < read->length && mLanguagesToLoad.size() == 1) {
            mCurrentLanguage = mLanguagesToLoad[0];
        }
        std::string key;
        std::string characterName;
        walkBody(*read, bodyStart, columns.size(), [&](size_t column, const std::string& cell) {
            if (column == 0) {
                key = cell;
                return;
            }
            if (speaker[column]) {
                characterName = cell;
                return;
            }
            Language language = columns[column];
            if (!mLanguagesToLoad.empty() && !containsLanguage(mLanguagesToLoad, language)) {
                return;
            }
            mSubtitles[language][key] = SubtitleInfo{cell, characterName};
            Logger::printf("Vorlane", Logger::DEBUG, "Got subtitle for %s ['%s'] spoken by %s\n", key.c_str(),
                           cell.c_str(), characterName.c_str());
        });
    }
    delete[] read->buffer;
    mLanguagesToLoad.clear();
}

void TextManager::clearAllLanguageStrings() { mDictionary.clear(); }

void TextManager::clearAll() { mDictionary.clear(); }

bool TextManager::containsLanguage(const std::vector<Language>& languages, Language language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

bool TextManager::stringToLanguage(std::string name, Language& language) {
    if (findNamed(kHeadings, StringHelper::toLower(name), language)) {
        return true;
    }
    language = NUM_LANGUAGES;
    return false;
}

std::string TextManager::languageToString(Language language) { return infoFor(language).name; }

std::string TextManager::getISOCodeForLanguage(Language language) { return infoFor(language).isoCode; }

std::string TextManager::getISOCodeForCurrentLanguage() { return getISOCodeForLanguage(mCurrentLanguage); }

std::string TextManager::getISOLanguageCountryCodeForLanguage(Language language) {
    return infoFor(language).isoLanguageCountryCode;
}

std::string TextManager::getISOLanguageCountryCodeForCurrentLanguage() {
    return getISOLanguageCountryCodeForLanguage(mCurrentLanguage);
}

Language TextManager::CountryInfoToLanguage(std::string code) {
    Language language = ENGLISH_NTSC;
    findNamed(kCountryCodes, StringHelper::toLower(code), language);
    return language;
}

void TextManager::getAvailableLanguages(std::vector<Language>& languages) {
    for (const auto& entry : mDictionary) {
        languages.push_back(entry.first);
    }
}

void TextManager::getAvailableLanguagesAsStrings(std::vector<std::string>& names) {
    for (const auto& entry : mDictionary) {
        names.push_back(languageToString(entry.first));
    }
}

TextManager::StringMap* TextManager::getLanguageMap(Language language) {
    std::map<Language, StringMap>::iterator found = mDictionary.find(language);
    return found == mDictionary.end() ? nullptr : &found->second;
}

TextManager::SubtitleMap* TextManager::getSubtitleMap(Language language) {
    std::map<Language, SubtitleMap>::iterator found = mSubtitles.find(language);
    return found == mSubtitles.end() ? nullptr : &found->second;
}

}  // namespace Vorlane
