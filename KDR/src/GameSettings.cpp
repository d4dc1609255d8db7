/*
 * Keeps the player's settings and facts in database tables, cycles the language and works out how
 * far the player has got in a storyline. Small file-local helpers read or update one row by name,
 * and the public accessors wrap them with a default and a conversion between bool and int. Nothing
 * read from the database is cached here, so a write shows up in the next read. The audio switches
 * are the exception: they are copied into soundOn and musicOn and pushed to the sound manager when
 * applyStoredAudioSwitches runs. The progress queries number packs and levels by their ID order,
 * not by a stored number.
 */
#include "GameSettings.h"

#include "PlayerDatabase.h"

#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Message.h"

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

// nextLanguage steps through this by index, so the order here is the order the player sees. The
// size is fixed by mLanguageCount: a longer list does not compile, while a shorter one would leave
// zero-valued entries at the end that the cycling still lands on.
const Language GameSettings::mLanguageList[GameSettings::mLanguageCount] = {
    ENGLISH_NTSC, FRENCH_NTSC, ITALIAN,  GERMAN,         DUTCH,   SPANISH_NTSC, JAPANESE, KOREAN, CHINESE_SIMPLIFIED,
    CHINESE_TRADITIONAL, RUSSIAN,
};

std::vector<std::string> GameSettings::mLevelList;
int GameSettings::currentLevelIndex = 0;

namespace {

// Handled by the game's receiver before the broadcast returns.
const unsigned int kReloadLocalisationMessage = 72;

// The Value of the named Settings row; false when there is no such row.
bool readSetting(const char* name, int& value) {
    DatabaseIterator row(SettingsFieldNames[SE_Value], SettingsTable, isParameter(SettingsFieldNames[SE_Name]),
                         {Property(name)});
    // The iterator has to be advanced once before a column can be read. On a missing row the
    // caller's value stays untouched.
    if (!row.next()) {
        return false;
    }
    value = row.getIntAtIndex(0);
    return true;
}

void writeSetting(const char* name, int value) {
    // The values are bound by position: the assigned value comes first, then the name that selects
    // the row.
    DatabaseManager::updateEntry(SettingsTable, isParameter(SettingsFieldNames[SE_Value]),
                                 isParameter(SettingsFieldNames[SE_Name]), {Property(value), Property(name)});
}

// The EventValue of the player fact; false when there is no such row.
bool readFact(PlayerDataEvent event, int& value) {
    DatabaseIterator row(PlayerDataFieldNames[PD_EventValue], PlayerDataFieldNames[PD_Table],
                         isParameter(PlayerDataFieldNames[PD_EventName]), {Property(PlayerDataEventNames[event])});
    if (!row.next()) {
        return false;
    }
    value = row.getIntAtIndex(0);
    return true;
}

void writeFact(PlayerDataEvent event, int value) {
    DatabaseManager::updateEntry(PlayerDataFieldNames[PD_Table], isParameter(PlayerDataFieldNames[PD_EventValue]),
                                 isParameter(PlayerDataFieldNames[PD_EventName]),
                                 {Property(value), Property(PlayerDataEventNames[event])});
}

// A stored 0 is returned as 0; the fallback stands in only for a missing row, not for a zero
// value.
int settingOr(const char* name, int fallback) {
    int value = fallback;
    return readSetting(name, value) ? value : fallback;
}

int factOr(PlayerDataEvent event, int fallback) {
    int value = fallback;
    return readFact(event, value) ? value : fallback;
}

}  // namespace

void GameSettings::storeSetting(const char* name, int value) { writeSetting(name, value); }

void GameSettings::applyStoredAudioSwitches() {
    // Any stored value other than 0 counts as on.
    soundOn = settingOr("AudioOn", 1) != 0;
    musicOn = settingOr("MusicOn", 1) != 0;
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->setSoundVolume(soundOn ? 1.0f : 0.0f);
    sound->setSoundsOn(soundOn);
    // Spoken lines are sound too: the settings have no switch of their own for them.
    sound->setVoicesOn(soundOn);
    sound->setMusicVolume(musicOn ? 1.0f : 0.0f);
    sound->setMusicOn(musicOn);
}

bool GameSettings::getCloudSyncSetting() { return settingOr("CloudSync", 0) != 0; }

void GameSettings::setCloudSyncSetting(bool on) { writeSetting("CloudSync", on ? 1 : 0); }

bool GameSettings::hasPromptedForCloudSync() { return factOr(PE_CloudSyncPrompted, 0) != 0; }

void GameSettings::setPromptedForCloudSync(bool prompted) { writeFact(PE_CloudSyncPrompted, prompted ? 1 : 0); }

int GameSettings::getAllowFacebookPublishing() { return settingOr("AllowFacebookPublishing", -1); }

void GameSettings::setAllowFacebookPublishing(int allow) { writeSetting("AllowFacebookPublishing", allow); }

bool GameSettings::getFacebookLoggedIn() { return factOr(PE_FacebookLoggedIn, 0) != 0; }

int GameSettings::getConsecutiveDaysPlayed() { return factOr(PE_ConsecutiveDaysPlayed, 0); }

bool GameSettings::readPlayerFact(PlayerDataEvent event, int& value) { return readFact(event, value); }

void GameSettings::writePlayerFact(PlayerDataEvent event, int value) { writeFact(event, value); }

int GameSettings::getGUID() { return factOr(PE_GUID, 0); }

void GameSettings::nextLanguage() {
    Language current = TextManager::getCurrentLanguage();
    int next = 0;
    for (int i = 0; i < mLanguageCount; ++i) {
        if (mLanguageList[i] == current) {
            // The modulo wraps the last entry to the first: from RUSSIAN at index 10, (10 + 1) %
            // 11 gives 0, ENGLISH_NTSC.
            next = (i + 1) % mLanguageCount;
            break;
        }
    }
    Language language = mLanguageList[next];
    TextManager::setCurrentLanguage(language);
    // Sent only after the new language is current, because the receiver reloads the texts of
    // whatever language is current at that moment.
    BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, kReloadLocalisationMessage));

    // The choice is kept as text in EventStringValue, with EventValue set to 0. Both assignments
    // come before the row's name in the bound values, so the three must stay in this order.
    std::string assignments = isParameter(PlayerDataFieldNames[PD_EventValue]) + ", " +
                              isParameter(PlayerDataFieldNames[PD_EventStringValue]);
    DatabaseManager::updateEntry(PlayerDataFieldNames[PD_Table], assignments,
                                 isParameter(PlayerDataFieldNames[PD_EventName]),
                                 {Property(0), Property(TextManager::languageToString(language)),
                                  Property(PlayerDataEventNames[PE_PreferredLanguage])});
}

bool GameSettings::languageIsSupported(Language& language) {
    for (int i = 0; i < mLanguageCount; ++i) {
        if (mLanguageList[i] == language) {
            return true;
        }
    }
    return false;
}

std::string GameSettings::getFurthestLevelInStoryline(StorylineType storyline) {
    // The brackets keep the storyline and ID tests applied to both pack types. The placeholders
    // are filled in order: storyline, regular, coming soon.
    std::string condition = isParameter(LevelPackInfoFieldNames[PI_Storyline]) + " AND (" +
                            isParameter(LevelPackInfoFieldNames[PI_PackType]) + " OR " +
                            isParameter(LevelPackInfoFieldNames[PI_PackType]) + ") AND " +
                            LevelPackInfoFieldNames[PI_ID] + " > 0";
    std::string columns = commaList({LevelPackInfoFieldNames[PI_PackName], LevelPackInfoFieldNames[PI_HasPlayed]});
    std::string largestIDFirst = std::string(LevelPackInfoFieldNames[PI_ID]) + " DESC";
    DatabaseIterator packs(columns, LevelPackInfoTable, condition, largestIDFirst,
                           {Property(static_cast<int>(storyline)), Property(static_cast<int>(PT_Regular)),
                            Property(static_cast<int>(PT_ComingSoon))});
    int rowCount = 0;
    int foundRow = 0;
    int levelNumber = 0;
    // The loop runs to the end even after a hit, since the pack number needs the full row count.
    // With IDs 5, 4, 3 and 2, where 5 is unplayed and 4 has its seventh level finished, foundRow
    // is 2 and rowCount 4, so the pack number is 4 - 2 + 1 = 3 and the result "3_7".
    while (packs.next()) {
        ++rowCount;
        if (foundRow != 0 || !packs.getBoolAtIndex(1)) {
            continue;
        }
        int furthest = getFurthestLevelIndexInPack(packs.getStringAtIndex(0));
        // A pack marked as played but without a finished level is passed over, and the search goes
        // on to the next smaller ID.
        if (furthest != 0) {
            foundRow = rowCount;
            levelNumber = furthest;
        }
    }
    // The rows run from the largest ID down, so the pack with the smallest ID is number 1.
    int packNumber = foundRow != 0 ? rowCount - foundRow + 1 : 0;
    return StringHelper::intToStr(packNumber) + "_" + StringHelper::intToStr(levelNumber);
}

// Walks the pack's levels in ID order and remembers the last row with a nonzero finish count. Gaps
// do not matter: counts of 0, 2, 0, 1, 0 give 4, the position of the last finished level and not
// the number of finished ones. An unknown or empty pack yields no rows and so 0.
int GameSettings::getFurthestLevelIndexInPack(std::string packName) {
    DatabaseIterator levels(LevelInfoFieldNames[LI_TimesFinished], LevelInfoTable,
                            isParameter(LevelInfoFieldNames[LI_PackName]), LevelInfoFieldNames[LI_ID],
                            {Property(packName)});
    int row = 0;
    int furthest = 0;
    while (levels.next()) {
        ++row;
        if (levels.getIntAtIndex(0) != 0) {
            furthest = row;
        }
    }
    return furthest;
}

}  // namespace Cascadoria
