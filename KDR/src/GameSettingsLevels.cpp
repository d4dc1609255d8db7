// Level identifiers: from a level file to its pack, storyline, numbers and short label.
#include "GameSettings.h"

#include "PlayerDatabase.h"

#include "Text/StringHelper.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// isSecretPack looks for an exact match with these names. goPlayLevel acts on the result by
// setting the pack and level index to -1, so a pack added here loses its numbering and its intro
// show.
const char* const kSecretPackNames[] = {"LP_SECRET", "LP_SECRET_BARTLE", "LP_SECRET_MYSTERY"};
// U+FF5E, the wave dash that Japanese labels use between the numbers.
const char* const kJapaneseSeparator = "\xEF\xBD\x9E";

// Only U+0020 counts as a blank.
std::string withoutTrailingBlanks(const std::string& text) {
    // Only the end is trimmed: "B " becomes "B", while a leading blank stays. Text that is empty
    // or all blanks has no such position and gives an empty string.
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool isSecretPack(const std::string& packName) {
    for (const char* secret : kSecretPackNames) {
        if (packName == secret) {
            return true;
        }
    }
    return false;
}

// The pack's position among the numbered packs of the storyline (PackType other than 1, ID
// 0 or more, ascending ID); without a match, index is the number of those packs.
bool findNumberedPack(int storyline, const std::string& packName, int& index) {
    // Values are bound in the order of the question marks: the storyline, then the excluded pack
    // type. The test on the ID keeps packs with negative IDs out of the numbering.
    std::string condition = isParameter(LevelPackInfoFieldNames[PI_Storyline]) + " AND " +
                            LevelPackInfoFieldNames[PI_PackType] + " != ? AND " + LevelPackInfoFieldNames[PI_ID] +
                            " >= 0";
    DatabaseIterator packs(LevelPackInfoFieldNames[PI_PackName], LevelPackInfoTable, condition,
                           LevelPackInfoFieldNames[PI_ID],
                           {Property(storyline), Property(static_cast<int>(PT_NoLevels))});
    index = 0;
    while (packs.next()) {
        if (packs.getStringAtIndex(0) == packName) {
            return true;
        }
        // With packs of ID 0, 3 and 7, the pack with ID 7 gets index 2, so gaps in the IDs do not
        // matter; an unknown name ends at 3.
        ++index;
    }
    return false;
}

// Storyline and ID of the first pack row of that name; false when there is none.
bool readPack(const std::string& packName, int& storyline, int& id, std::string* albumName) {
    std::string columns = commaList({LevelPackInfoFieldNames[PI_Storyline], LevelPackInfoFieldNames[PI_ID],
                                     LevelPackInfoFieldNames[PI_FB_AlbumName]});
    DatabaseIterator pack(columns, LevelPackInfoTable, isParameter(LevelPackInfoFieldNames[PI_PackName]),
                          LevelPackInfoFieldNames[PI_ID], {Property(packName)});
    if (!pack.next()) {
        return false;
    }
    storyline = pack.getIntAtIndex(0);
    id = pack.getIntAtIndex(1);
    // Null when the caller does not need the album name, as in levelShorthand.
    if (albumName) {
        *albumName = pack.getStringAtIndex(2);
    }
    return true;
}

struct LevelInPack {
    int index;
    std::string name;
    bool isBonus;
};

// The level's position among the pack's levels in ascending ID, bonus levels included;
// index -1 when the pack does not hold the file.
LevelInPack findLevelInPack(const std::string& packName, const std::string& levelFile) {
    std::string columns =
        commaList({LevelInfoFieldNames[LI_Filename], LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_IsBonus]});
    DatabaseIterator levels(columns, LevelInfoTable, isParameter(LevelInfoFieldNames[LI_PackName]),
                            LevelInfoFieldNames[LI_ID], {Property(packName)});
    for (int row = 0; levels.next(); ++row) {
        if (levels.getStringAtIndex(0) == levelFile) {
            return LevelInPack{row, levels.getStringAtIndex(1), levels.getBoolAtIndex(2)};
        }
    }
    return LevelInPack{-1, std::string(), false};
}

// The pack of the first level row with the file, among the pairings of level and pack
// rows; a storyline other than -1 takes only pairings of the level with its own pack of
// that storyline.
bool findPackOfLevel(const std::string& levelFile, int storyline, std::string& packName) {
    std::string tables = commaList({LevelInfoTable, LevelPackInfoTable});
    // The column names are qualified because both tables have a pack name and an ID. Without the
    // storyline part nothing ties the tables together, so each level row is paired with every pack
    // row. That does not alter the answer, as only the first row is read and the pack name comes
    // from the level.
    std::string condition = isParameter(qualified(LevelInfoTable, LevelInfoFieldNames[LI_Filename]));
    DatabaseValues values{Property(levelFile)};
    if (storyline != -1) {
        condition += " AND " + qualified(LevelInfoTable, LevelInfoFieldNames[LI_PackName]) + " = " +
                     qualified(LevelPackInfoTable, LevelPackInfoFieldNames[PI_PackName]) + " AND " +
                     isParameter(qualified(LevelPackInfoTable, LevelPackInfoFieldNames[PI_Storyline]));
        values.push_back(Property(storyline));
    }
    std::string order = qualified(LevelInfoTable, LevelInfoFieldNames[LI_ID]) + ", " +
                        qualified(LevelPackInfoTable, LevelPackInfoFieldNames[PI_ID]);
    DatabaseIterator rows(qualified(LevelInfoTable, LevelInfoFieldNames[LI_PackName]), tables, condition, order,
                          values);
    if (!rows.next()) {
        return false;
    }
    packName = rows.getStringAtIndex(0);
    return true;
}

}  // namespace

// Builds labels such as 2-5 for pack index 1 and level index 4. In the Bartle storyline its mark
// goes before the 2. A bonus level shows the bonus abbreviation in place of the pack number, and
// the mark moves to before the 5. An index of -1 on either side gives an empty label.
std::string GameSettings::levelShorthand(int packIndex, int levelIndex, int storyline, bool isBonus,
                                         bool withLevelWord) {
    if (levelIndex == -1 || packIndex == -1) {
        return std::string();
    }
    std::string packNumber = StringHelper::intToStr(packIndex + 1);
    std::string levelNumber = StringHelper::intToStr(levelIndex + 1);
    std::string separator = TextManager::getCurrentLanguage() == JAPANESE ? kJapaneseSeparator : "-";
    std::string storylineMark =
        storyline == SL_Bartle ? withoutTrailingBlanks(TextManager::getString("BARTLE_LEVEL_ABR")) : std::string();

    std::string head = storylineMark + packNumber;
    std::string tail = levelNumber;
    if (isBonus) {
        head = withoutTrailingBlanks(TextManager::getString("BONUS_LEVEL_ABR"));
        tail = storylineMark + levelNumber;
    }
    if (withLevelWord) {
        head = TextManager::getString("LEVEL") + " " + head;
    }
    return head + separator + tail;
}

std::string GameSettings::levelShorthand(bool withLevelWord) {
    return levelShorthand(currentLevelPackIndex, currentLevelIndex, currentStoryline, currentLevelIsBonus,
                          withLevelWord);
}

// Works from the database and does not touch the current level. The file's first row by ID gives
// the pack, which in turn gives the storyline and both positions. ERR comes back when the level or
// its pack has no row.
std::string GameSettings::levelShorthand(const std::string& levelFile, bool withLevelWord) {
    DatabaseIterator level(LevelInfoFieldNames[LI_PackName], LevelInfoTable,
                           isParameter(LevelInfoFieldNames[LI_Filename]), LevelInfoFieldNames[LI_ID],
                           {Property(levelFile)});
    if (!level.next()) {
        return "ERR";
    }
    std::string packName = level.getStringAtIndex(0);
    int storyline = 0;
    int packID = 0;
    if (!readPack(packName, storyline, packID, nullptr)) {
        return "ERR";
    }
    int packIndex = 0;
    // A pack with a negative ID is never found here, but the call below then treats the level as a
    // bonus level, and such a label leaves the pack number out.
    findNumberedPack(storyline, packName, packIndex);
    int levelIndex = findLevelInPack(packName, levelFile).index;
    return levelShorthand(packIndex, levelIndex, storyline, packID < 0, withLevelWord);
}

// Tries the storylines in the given order and stops at the first that holds the file, so their
// order is a priority. The outputs are written along the way and are meaningful only after a true
// return.
bool GameSettings::packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName,
                                                     int& packIndex, std::string& packAlbumName,
                                                     std::string& levelName, int& levelIndex, int& storyline,
                                                     bool& isBonus, bool& isSecret, std::vector<int> storylines) {
    // A single -1 makes the loop run once without a storyline filter.
    if (storylines.empty()) {
        storylines.push_back(-1);
    }
    for (int searched : storylines) {
        std::string foundPack;
        if (!findPackOfLevel(levelFile, searched, foundPack)) {
            continue;
        }
        packName = foundPack;
        isSecret = isSecretPack(packName);
        int packID = 0;
        if (!readPack(packName, storyline, packID, &packAlbumName)) {
            continue;
        }
        // A miss leaves the number of packs in packIndex, which would look like a position, so it
        // is replaced by -1.
        if (!findNumberedPack(storyline, packName, packIndex)) {
            packIndex = -1;
        }
        LevelInPack level = findLevelInPack(packName, levelFile);
        levelIndex = level.index;
        if (level.index != -1) {
            levelName = level.name;
            isBonus = level.isBonus;
        }
        return true;
    }
    return false;
}

// Steps through mLevelList, whereas goNextLevel reads the database. With an empty list both path
// and the current index stay as they were.
void GameSettings::getNextLevelPath(std::string& path) {
    if (mLevelList.empty()) {
        Logger::printf("KDR", Logger::ERROR, "getNextLevelPath: the level list is empty; staying on level %d\n",
                       currentLevelIndex);
        return;
    }
    int next = currentLevelIndex + 1;
    // The index also serves pack levels, so it may stand outside the list: start again.
    if (next < 0 || next >= static_cast<int>(mLevelList.size())) {
        // Example with three entries: index 0 leads to 1, while index 2 leads to 3, which is past
        // the end and becomes 0.
        next = 0;
    }
    currentLevelIndex = next;
    path = mLevelList[next];
}

int GameSettings::getChallengeForLevel(const std::string&, bool&, bool&) { return -1; }

}  // namespace Cascadoria
