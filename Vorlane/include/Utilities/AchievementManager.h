#pragma once

#include "Utilities/Achievement.h"
#include "Utilities/Callback.h"

#include <map>
#include <string>
#include <vector>

namespace Vorlane {

// The game's achievements as read from a table of the player database: texts, image,
// points, display order and progress. Progress is written to the table by the game's
// rules; the manager reads it at load, resets it, and re-announces it as broadcasts.
class AchievementManager {
public:
    // Column names of the achievements table.
    static const char* const AchievementDBFieldNames[9];

    // Created on first use, destroyed at exit.
    static AchievementManager* getInstancePtr();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    void setImageBasePath(const std::string& path) { mImageBasePath = path; }
    void setAchievementNotificationEvent(CallbackPtr callback) { mNotificationCallback = callback; }
    void setDisplayDuration(float seconds) { mDisplayDuration = seconds; }
    float getDisplayDuration() const { return mDisplayDuration; }

    // Replaces what an earlier load read, in ascending "SortingGroup" order.
    void loadAchievements(std::string table);
    const std::map<std::string, Achievement*>& getAchievements() const { return mAchievements; }
    const std::vector<Achievement>& getSortedAchievements() const { return mSortedAchievements; }
    // Those with progress first, then the others, each group in display order; every
    // achievement once.
    std::vector<Achievement*> getAchievementsSortedByCompletion();

    // No platform achievement service exists here.
    void reportAchievement(std::string identifier, float percent, bool flag);
    // Every achievement to 0, in memory and in the table.
    void resetAchievementProgress();
    // One Message_AchievementUnlocked per achievement with progress, in identifier order.
    void sendAchievementsToPlatform();
    void clearCompletedAchievementsToPublishToFacebook() { mAchievementsToPublish.clear(); }

private:
    AchievementManager();

    bool _setDBPercentComplete(std::string identifier, float percent);

    std::map<std::string, Achievement*> mAchievements;
    std::vector<Achievement> mSortedAchievements;
    std::string mImageBasePath;
    std::string mTableName;
    float mDisplayDuration;
    CallbackPtr mNotificationCallback;
    // Nothing fills it in this program.
    std::vector<Achievement*> mAchievementsToPublish;
};

}  // namespace Vorlane
