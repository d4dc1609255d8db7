#pragma once

#include "GameConstants.h"

#include "Text/TextManager.h"

#include <string>
#include <vector>

namespace Cascadoria {

// The game's process-wide settings and flow: static members only, loop thread only.
// Stored settings and player facts live in the player database and are read anew on
// every call.
class GameSettings {
public:
    GameSettings() = delete;

    // Stored settings and player facts. A missing row reads as the stated default; a
    // setter on a missing row changes nothing.
    static bool getCloudSyncSetting();  // (false)
    static void setCloudSyncSetting(bool on);
    static bool hasPromptedForCloudSync();  // (false)
    static void setPromptedForCloudSync(bool prompted);
    // -1 not decided, 0 off, 1 on. (-1)
    static int getAllowFacebookPublishing();
    static void setAllowFacebookPublishing(int allow);
    static bool getFacebookLoggedIn();      // (false)
    static int getConsecutiveDaysPlayed();  // (0)
    // SQLite's integer reading of the stored identifier. (0)
    static int getGUID();

    // Makes the language after the current one in mLanguageList current (the first when the
    // current one is not offered), has the texts reloaded and stores the choice.
    static void nextLanguage();
    static bool languageIsSupported(Vorlane::Language& language);

    // "<pack number>_<level number>" of the furthest level finished in the storyline's
    // numbered story packs, counted from 1; "0_0" when none.
    static std::string getFurthestLevelInStoryline(CascadoriaConstants::StorylineType storyline);
    // 1-based position of the pack's last finished level; 0 when none.
    static int getFurthestLevelIndexInPack(std::string packName);

    // Level identifiers. Indices are 0-based; the labels show them plus one.
    // Empty when either index is -1.
    static std::string levelShorthand(int packIndex, int levelIndex, int storyline, bool isBonus,
                                      bool withLevelWord);
    // "ERR" when the level or its pack is not in the database.
    static std::string levelShorthand(const std::string& levelFile, bool withLevelWord);
    // Searches the storylines in the given order, any storyline when the list is empty.
    // Out-arguments written before a failing step keep what was written.
    static bool packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName,
                                                  int& packIndex, std::string& packAlbumName, std::string& levelName,
                                                  int& levelIndex, int& storyline, bool& isBonus, bool& isSecret,
                                                  std::vector<int> storylines);
    // Steps currentLevelIndex through mLevelList, wrapping to the first entry. An empty
    // list leaves path and index unchanged.
    static void getNextLevelPath(std::string& path);
    // No level carries a challenge here: -1, flags as the caller set them.
    static int getChallengeForLevel(const std::string& levelFile, bool& flagA, bool& flagB);

    // Languages the game offers, in cycling order.
    static const int mLanguageCount = 11;
    static const Vorlane::Language mLanguageList[mLanguageCount];

    // Level file paths of the level editor's browser, and the position in it while they are
    // played; otherwise the current level's index in its pack.
    static std::vector<std::string> mLevelList;
    static int currentLevelIndex;

    // A StorylineType; 3 makes every level world a platinum run.
    static int currentStoryline;
    // The ground outlines and gameplay textures are drawn grey.
    static bool greyscaleMode;
};

}  // namespace Cascadoria
