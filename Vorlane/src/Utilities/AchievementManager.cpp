#include "Utilities/AchievementManager.h"

#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Message_AchievementUnlocked.h"

#include <algorithm>

namespace Vorlane {

const char* const AchievementManager::AchievementDBFieldNames[9] = {
    "ID",     "Hidden",          "PreEarnedDescription", "EarnedDescription",  "Image",
    "Points", "PercentComplete", "SortingGroup",         "FacebookDescription"};

AchievementManager* AchievementManager::getInstancePtr() {
    static AchievementManager instance;
    return &instance;
}

AchievementManager::AchievementManager() : mDisplayDuration(3.0f) {}

void AchievementManager::loadAchievements(std::string table) {
    // The map points into the list: a load that kept either would leave pointers into
    // storage the list has since moved.
    mAchievements.clear();
    mSortedAchievements.clear();
    mTableName = table;

    DatabaseIterator rows(
        "ID, Hidden, PreEarnedDescription, EarnedDescription, FacebookDescription, Image, Points, PercentComplete",
        table, "", "SortingGroup");
    while (rows.next()) {
        Achievement achievement;
        achievement.mIdentifier = rows.getStringAtIndex(0);
        achievement.mHidden = rows.getBoolAtIndex(1);
        achievement.mPreEarnedDescription = rows.getStringAtIndex(2);
        achievement.mEarnedDescription = rows.getStringAtIndex(3);
        achievement.mFacebookDescription = rows.getStringAtIndex(4);
        achievement.mImage = mImageBasePath + rows.getStringAtIndex(5);
        achievement.mPoints = rows.getIntAtIndex(6);
        achievement.mPercentComplete = rows.getFloatAtIndex(7);
        mSortedAchievements.push_back(achievement);
    }
    // Only now that the list no longer grows do pointers into it stay valid.
    for (Achievement& achievement : mSortedAchievements) {
        mAchievements[achievement.mIdentifier] = &achievement;
    }
}

std::vector<Achievement*> AchievementManager::getAchievementsSortedByCompletion() {
    std::vector<Achievement*> sorted;
    for (Achievement& achievement : mSortedAchievements) {
        sorted.push_back(&achievement);
    }
    std::stable_partition(sorted.begin(), sorted.end(),
                          [](const Achievement* achievement) { return achievement->mPercentComplete > 0.0f; });
    return sorted;
}

void AchievementManager::reportAchievement(std::string, float, bool) {}

void AchievementManager::resetAchievementProgress() {
    for (auto& entry : mAchievements) {
        entry.second->mPercentComplete = 0.0f;
        _setDBPercentComplete(entry.first, 0.0f);
    }
}

void AchievementManager::sendAchievementsToPlatform() {
    for (const auto& entry : mAchievements) {
        if (entry.second->mPercentComplete > 0.0f) {
            BroadcastManager::getInstancePtr()->messageTx(
                Message_AchievementUnlocked(entry.first, entry.second->mPercentComplete));
        }
    }
}

bool AchievementManager::_setDBPercentComplete(std::string identifier, float percent) {
    return DatabaseManager::updateEntry(mTableName, "PercentComplete = ?", "ID = ?",
                                        {Property(percent), Property(identifier)});
}

}  // namespace Vorlane
