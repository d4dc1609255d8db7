// Stars, level counts and unlocking: what the player has earned and what it opens.
#include "GameSettings.h"

#include "PlayerDatabase.h"

#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Text/StringHelper.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The levels whose stars count for a storyline, as a condition with its values.
struct LevelCondition {
    // Question marks in the text and entries in values must match in number and order, so whoever
    // extends one has to extend the other.
    std::string text;
    DatabaseValues values;
};

// The levels of the storyline's packs, promotion tiles (kind 1) left out, that are not
// ignored in star counts. A storyline without such packs has no levels to count.
LevelCondition countedLevels(int storyline, bool mysteryOnly) {
    std::string packCondition = isParameter(LevelPackInfoFieldNames[PI_Storyline]);
    DatabaseValues packValues{Property(storyline)};
    if (mysteryOnly) {
        packCondition += " AND " + isParameter(LevelPackInfoFieldNames[PI_Storyline]);
        packValues.push_back(Property(static_cast<int>(SL_Mystery)));
    }
    std::string columns = commaList({LevelPackInfoFieldNames[PI_PackName], LevelPackInfoFieldNames[PI_PackType]});
    DatabaseIterator packs(columns, LevelPackInfoTable, packCondition, LevelPackInfoFieldNames[PI_ID], packValues);

    LevelCondition levels{isParameter(LevelInfoFieldNames[LI_IgnoreInStarCount]), {Property(0)}};
    std::string placeholders;
    while (packs.next()) {
        if (packs.getIntAtIndex(1) == PT_NoLevels) {
            continue;
        }
        // One mark per pack: three packs give "?, ?, ?" for the IN list, with their names bound in
        // the same order after the value of the star count flag.
        placeholders += placeholders.empty() ? "?" : ", ?";
        levels.values.push_back(Property(packs.getStringAtIndex(0)));
    }
    if (placeholders.empty()) {
        // Makes the condition false for every row, as there are no names to put in an IN list.
        // Without it the flag test alone would also count the levels of other storylines.
        levels.text += " AND 0";
    } else {
        levels.text += std::string(" AND ") + LevelInfoFieldNames[LI_PackName] + " IN (" + placeholders + ")";
    }
    return levels;
}

int countLevels(const LevelCondition& levels) {
    return DatabaseManager::numResults(LevelInfoFieldNames[LI_ID], LevelInfoTable, levels.text, levels.values);
}

int sumStars(const LevelCondition& levels) {
    return DatabaseManager::sumColAsInt(LevelInfoFieldNames[LI_Stars], LevelInfoTable, levels.text, levels.values);
}

// The level after the current one in its pack (bonus levels included), with the defaults
// of a level that is not there.
struct NextLevel {
    int rowCount = 0;
    std::string name;
    int type = 0;
    bool unlocked = false;
    bool available = true;
    bool isBonus = false;
};

NextLevel readNextLevel() {
    std::string columns =
        commaList({LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_Type], LevelInfoFieldNames[LI_Unlocked],
                   LevelInfoFieldNames[LI_Available], LevelInfoFieldNames[LI_IsBonus]});
    DatabaseIterator levels(columns, LevelInfoTable, isParameter(LevelInfoFieldNames[LI_PackName]),
                            LevelInfoFieldNames[LI_ID], {Property(GameSettings::currentLevelPackName)});
    NextLevel next;
    int wanted = GameSettings::currentLevelIndex + 1;
    // Runs to the end even after the wanted row, because the callers need the full row count. With
    // the current index at 4, the row at position 5 is copied; if the pack has only five rows,
    // none is and the defaults remain.
    for (; levels.next(); ++next.rowCount) {
        if (next.rowCount != wanted) {
            continue;
        }
        next.name = levels.getStringAtIndex(0);
        next.type = levels.getIntAtIndex(1);
        next.unlocked = levels.getBoolAtIndex(2);
        next.available = levels.getBoolAtIndex(3);
        next.isBonus = levels.getBoolAtIndex(4);
    }
    return next;
}

// Levels of kind 2 and bonus levels open by other means; a kind 1 level only while available.
bool opensByWinning(const NextLevel& next) {
    return next.type != 2 && !next.isBonus && (next.type != 1 || next.available);
}

struct StoryPack {
    int id;
    std::string name;
    bool unlocked;
    int starsRequired;
    int packType;
};

// Packs of the current storyline with an ID of 0 or more, by ID, that also meet the extra
// condition when there is one.
std::vector<StoryPack> readStoryPacks(const std::string& extraCondition, DatabaseValues values) {
    std::string condition =
        isParameter(LevelPackInfoFieldNames[PI_Storyline]) + " AND " + LevelPackInfoFieldNames[PI_ID] + " >= 0";
    if (!extraCondition.empty()) {
        condition += " AND " + extraCondition;
    }
    // The storyline's placeholder comes first in the condition, so its value must go in front of
    // the caller's.
    values.insert(values.begin(), Property(GameSettings::currentStoryline));
    std::string columns = commaList({LevelPackInfoFieldNames[PI_ID], LevelPackInfoFieldNames[PI_PackName],
                                     LevelPackInfoFieldNames[PI_Unlocked], LevelPackInfoFieldNames[PI_StarsRequired],
                                     LevelPackInfoFieldNames[PI_PackType]});
    DatabaseIterator rows(columns, LevelPackInfoTable, condition, LevelPackInfoFieldNames[PI_ID], values);
    std::vector<StoryPack> packs;
    while (rows.next()) {
        packs.push_back(StoryPack{rows.getIntAtIndex(0), rows.getStringAtIndex(1), rows.getBoolAtIndex(2),
                                  rows.getIntAtIndex(3), rows.getIntAtIndex(4)});
    }
    return packs;
}

}  // namespace

int GameSettings::getStarCount() { return getStarCount(static_cast<StorylineType>(currentStoryline)); }

int GameSettings::getStarCount(StorylineType storyline) { return getStarCount(storyline, false); }

int GameSettings::getStarCount(StorylineType storyline, bool mysteryOnly) {
    return sumStars(countedLevels(storyline, mysteryOnly));
}

int GameSettings::getBonusLevelStarCount() {
    std::string condition =
        isParameter(LevelInfoFieldNames[LI_IgnoreInStarCount]) + " AND " + isParameter(LevelInfoFieldNames[LI_IsBonus]);
    return DatabaseManager::sumColAsInt(LevelInfoFieldNames[LI_Stars], LevelInfoTable, condition,
                                        {Property(0), Property(1)});
}

int GameSettings::getTotalStarCount(StorylineType storyline) {
    // A mystery level holds one mystery duck; other levels three ducks.
    if (storyline == SL_Mystery) {
        return getTotalLevelCount(SL_Mystery, true);
    }
    // Example: 40 counted levels and a bonus level count of 4 give 3 * 40 + 4 = 124.
    return 3 * getTotalLevelCount(storyline, false) + getBonusLevelCount();
}

int GameSettings::getTotalLevelCount(StorylineType storyline, bool mysteryOnly) {
    return countLevels(countedLevels(storyline, mysteryOnly));
}

int GameSettings::getBonusLevelCount() {
    LevelCondition levels = countedLevels(SL_Mystery, false);
    levels.text += " AND " + isParameter(LevelInfoFieldNames[LI_IsBonus]);
    levels.values.push_back(Property(1));
    return countLevels(levels);
}

bool GameSettings::packContainsLevels(const std::string& packName) {
    return DatabaseManager::numResults(LevelInfoFieldNames[LI_ID], LevelInfoTable,
                                       isParameter(LevelInfoFieldNames[LI_PackName]), {Property(packName)}) > 0;
}

int GameSettings::getDucksPerLevel(const std::string& packName) {
    // The pack's name decides, not its storyline: LP_SECRET_MYSTERY contains the marker and so
    // counts one duck per level.
    return StringHelper::stringContains(packName, "_MYSTERY") ? 1 : 3;
}

bool GameSettings::packHoldsEveryDuck(const std::string& packName, int stars, int levels) {
    // A regular pack of 12 levels needs 36 stars and a mystery pack 12. With zero levels the
    // result is true for a star count of 0 or more.
    return stars >= getDucksPerLevel(packName) * levels;
}

bool GameSettings::onLastLevelInPack() {
    std::string condition =
        isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_IsBonus]);
    int regularLevels = DatabaseManager::numResults(LevelInfoFieldNames[LI_ID], LevelInfoTable, condition,
                                                    {Property(currentLevelPackName), Property(0)});
    // Index 9 with ten regular levels gives 10 == 10. The name check matters because a count of 0
    // would also equal an index of -1 plus 1.
    return !currentLevelPackName.empty() && regularLevels == currentLevelIndex + 1;
}

// Also true on the last level: in a pack of ten rows at index 9 no row is copied, 9 is below 10
// and the default values pass opensByWinning. A true result therefore does not prove that another
// level exists.
bool GameSettings::nextLevelUnlockable() {
    NextLevel next = readNextLevel();
    return currentLevelIndex < next.rowCount && (next.unlocked || opensByWinning(next));
}

// Returns false from a bonus level without querying. Otherwise it applies the tests of
// nextLevelUnlockable, except that a next level already unlocked does not count by that alone.
bool GameSettings::unlockNextLevel() {
    if (currentLevelIsBonus) {
        return false;
    }
    NextLevel next = readNextLevel();
    if (currentLevelIndex >= next.rowCount || !opensByWinning(next)) {
        return false;
    }
    // After the last level the name is empty and no row changes.
    DatabaseManager::updateEntry(
        LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Unlocked]),
        isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_Name]),
        {Property(1), Property(currentLevelPackName), Property(next.name)});
    return true;
}

// Only asks, and writes nothing to the database. extraStars lets a caller test a higher total:
// with 20 stars and 5 extra, a pack that needs 24 qualifies. packId receives the ID of the first
// such pack, not a position, and stays as it was when none qualifies.
bool GameSettings::canUnlockNextLevelPack(int& packId, int extraStars) {
    int stars = getStarCount();
    std::vector<StoryPack> packs =
        readStoryPacks(isParameter(LevelPackInfoFieldNames[PI_PackType]), {Property(static_cast<int>(PT_Regular))});
    for (const StoryPack& pack : packs) {
        if (!pack.unlocked && stars + extraStars >= pack.starsRequired) {
            packId = pack.id;
            return true;
        }
    }
    return false;
}

// Opens every pack the stars are enough for, not just one. With 30 stars and locked packs at
// positions 1, 2 and 3 that need 10, 25 and 40, the first two open and packIndex ends at 2, the
// last one opened. When nothing opens, packIndex keeps its value. Unlike canUnlockNextLevelPack,
// this also considers PT_ComingSoon packs.
bool GameSettings::unlockNextLevelPack(int& packIndex) {
    int stars = getStarCount();
    // Every row but a pack without levels takes a position, whether it opens or not.
    std::vector<StoryPack> packs = readStoryPacks(std::string(), {});
    bool unlockedAny = false;
    int position = -1;
    // The rows were read into a vector beforehand, so the updates in this loop do not run while an
    // iterator over the same table is alive.
    for (const StoryPack& pack : packs) {
        bool storyPack = pack.packType == PT_Regular || pack.packType == PT_ComingSoon;
        if (pack.unlocked || !storyPack) {
            ++position;
            continue;
        }
        if (!packContainsLevels(pack.name)) {
            Logger::printf("KDR", Logger::WARN, "Trying to unlock a pack without any levels!\n");
            continue;
        }
        ++position;
        // Tested after the position has advanced, so a pack that still needs more stars keeps its
        // place in the count.
        if (stars < pack.starsRequired) {
            continue;
        }
        // The storyline is part of the condition so that a pack of the same name in another
        // storyline stays locked.
        DatabaseManager::updateEntry(LevelPackInfoTable, isParameter(LevelPackInfoFieldNames[PI_Unlocked]),
                                     isParameter(LevelPackInfoFieldNames[PI_PackName]) + " AND " +
                                         isParameter(LevelPackInfoFieldNames[PI_Storyline]),
                                     {Property(1), Property(pack.name), Property(currentStoryline)});
        unlockedAny = true;
        packIndex = position;
    }
    return unlockedAny;
}

// Returns time bonus, duck points, drop points and total, in that order. Example: play time 50,
// par time 80, 3 stars and 5 extra drops give 300, 300, 50 and 650. A play time over par gives a
// bonus of 0, not a negative one.
std::vector<int> GameSettings::calculateScores(int playTime, int parTime, int stars, int extraDrops) {
    int timeBonus = std::max(parTime - playTime, 0) * 10;
    int ducks = stars * 100;
    int drops = extraDrops * 10;
    return {timeBonus, ducks, drops, timeBonus + ducks + drops};
}

}  // namespace Cascadoria
