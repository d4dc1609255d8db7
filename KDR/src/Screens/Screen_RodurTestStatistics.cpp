// The play screen's statistics: plays, finishes, retries, stars, best score and play time of
// the level, counted on the screen and written to the player database in one commit, one transaction.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"

#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The stored integers of one row; all 0 when no row was found or the query failed, so that
// a broken read never subtracts from the pending counts. A stored count is taken as at most
// a billion, so that adding to it stays within an int.
const int kLargestCount = 1000000000;

struct StoredRow {
    bool found = false;
    std::vector<int> values;
};

StoredRow readRow(std::initializer_list<const char*> columns, const char* table, const std::string& condition,
                  const DatabaseValues& keys) {
    StoredRow row;
    row.values.assign(columns.size(), 0);
    DatabaseIterator query(commaList(columns), table, condition, keys);
    if (!query.next()) {
        return row;
    }
    row.found = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        row.values[i] = std::clamp(query.getIntAtIndex(static_cast<int>(i)), 0, kLargestCount);
    }
    return row;
}

void appendAssignment(std::string& assignments, DatabaseValues& values, const char* column, int value) {
    if (!assignments.empty()) {
        assignments += ", ";
    }
    assignments += isParameter(column);
    values.push_back(Property(value));
}

}  // namespace

void Screen_RodurTest::preloadLevel(bool commit) {
    if (!commit) {
        ++mAttemptNumber;
        return;
    }
    if (mAttemptNumber == 0) {
        mAttemptNumber = 1;
    }
    // The statistics and the next level's unlock are one save: a kill between them would
    // leave the level finished and the next one locked.
    DatabaseManager::Transaction save;
    if (GameSettings::currentLevelChallengeID >= 0 && !GameSettings::currentLevelIsMyst) {
        const std::string condition = isParameter(BartleChallengeInfoFieldNames[BC_ID]);
        const DatabaseValues key = {Property(GameSettings::currentLevelChallengeID)};
        const StoredRow stored = readRow({BartleChallengeInfoFieldNames[BC_TimesPlayed],
                                          BartleChallengeInfoFieldNames[BC_TimesCompleted]},
                                         BartleChallengeInfoTable, condition, key);
        if (stored.found) {
            std::string assignments;
            DatabaseValues values;
            const int completions = mSessionTimesFinished + stored.values[1];
            appendAssignment(assignments, values, BartleChallengeInfoFieldNames[BC_TimesPlayed],
                             mAttemptNumber + stored.values[0]);
            appendAssignment(assignments, values, BartleChallengeInfoFieldNames[BC_TimesCompleted], completions);
            if (completions > 0) {
                appendAssignment(assignments, values, BartleChallengeInfoFieldNames[BC_Completed], 1);
            }
            values.insert(values.end(), key.begin(), key.end());
            DatabaseManager::updateEntry(BartleChallengeInfoTable, assignments, condition, values);
        }
        // Written once: a second commit on this screen must not add the same plays again.
        mAttemptNumber = 1;
        mSessionTimesFinished = 0;
        return;
    }
    const bool inPack = !GameSettings::currentLevelPackName.empty() && GameSettings::currentLevelPackIndex >= 0;
    if (!inPack && !GameSettings::currentLevelIsBonus && !GameSettings::currentLevelIsSecret) {
        return;
    }
    _commitLevelStatistics();
    if (mSessionTimesFinished > 0 && !GameSettings::currentLevelIsMyst) {
        if (GameSettings::currentStoryline == SL_Mystery) {
            if (mCurrentDuckType == 2 && mDucksSaved != 10) {
                mDucksSaved = 0;
            }
            mDucksSaved = std::clamp(mDucksSaved, 0, 1);
            if (mDucksSaved == 1) {
                GameSettings::unlockNextLevel();
            }
        } else {
            GameSettings::unlockNextLevel();
        }
    }
    mAttemptNumber = 1;
    mSessionTimesFinished = 0;
    mMaxDucksSaved = 0;
    mBestScore = 0;
    mCollectibleSighted = false;
    mCollectibleSightReported = false;
    mFoundCollectibleId = -1;
}

void Screen_RodurTest::_commitLevelStatistics() {
    const std::string condition =
        isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_Name]);
    const DatabaseValues key = {Property(GameSettings::currentLevelPackName),
                                Property(GameSettings::currentLevelName)};
    const StoredRow stored =
        readRow({LevelInfoFieldNames[LI_TimesPlayed], LevelInfoFieldNames[LI_TimesFinished],
                 LevelInfoFieldNames[LI_Stars], LevelInfoFieldNames[LI_BestScore], LevelInfoFieldNames[LI_PlayTime]},
                LevelInfoTable, condition, key);
    std::string assignments;
    DatabaseValues values;
    appendAssignment(assignments, values, LevelInfoFieldNames[LI_TimesPlayed], stored.values[0] + mAttemptNumber);
    appendAssignment(assignments, values, LevelInfoFieldNames[LI_TimesFinished],
                     stored.values[1] + mSessionTimesFinished);
    appendAssignment(assignments, values, LevelInfoFieldNames[LI_TimesRetried], mSessionTimesRetried);
    if (mMaxDucksSaved > stored.values[2]) {
        appendAssignment(assignments, values, LevelInfoFieldNames[LI_Stars], mMaxDucksSaved);
    }
    if (mBestScore > stored.values[3]) {
        appendAssignment(assignments, values, LevelInfoFieldNames[LI_BestScore], mBestScore);
    }
    appendAssignment(assignments, values, LevelInfoFieldNames[LI_PlayTime],
                     wholeSeconds(mTotalPlayTime) + stored.values[4]);
    mTotalPlayTime = 0.0f;
    if (!stored.found) {
        Logger::printf("KDR", Logger::WARN, "No statistics row for level %s of pack %s; nothing written\n",
                       GameSettings::currentLevelName.c_str(), GameSettings::currentLevelPackName.c_str());
        return;
    }
    values.insert(values.end(), key.begin(), key.end());
    DatabaseManager::updateEntry(LevelInfoTable, assignments, condition, values);
}

}  // namespace Cascadoria
