#pragma once

#include "GameConstants.h"
#include "ScreenTypes.h"

#include "Text/TextManager.h"
#include "Utilities/PropertyList.h"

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
    // Writes the Value of the named Settings row; a missing row changes nothing.
    static void storeSetting(const char* name, int value);
    // The stored "AudioOn" and "MusicOn" switches (on when missing) made current: soundOn and
    // musicOn and the sound manager's volumes, so that a switch turned off stays off after a
    // restart.
    static void applyStoredAudioSwitches();
    static bool getCloudSyncSetting();  // (false)
    static void setCloudSyncSetting(bool on);
    static bool hasPromptedForCloudSync();  // (false)
    static void setPromptedForCloudSync(bool prompted);
    // -1 not decided, 0 off, 1 on. (-1)
    static int getAllowFacebookPublishing();
    static void setAllowFacebookPublishing(int allow);
    static bool getFacebookLoggedIn();      // (false)
    static int getConsecutiveDaysPlayed();  // (0)
    // The EventValue of a player fact; false when its row is missing.
    static bool readPlayerFact(CascadoriaConstants::PlayerDataEvent event, int& value);
    static void writePlayerFact(CascadoriaConstants::PlayerDataEvent event, int value);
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
    // The level being played.
    static std::string levelShorthand(bool withLevelWord);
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

    // Game flow. The settings live in the player database: loading and saving do nothing.
    static void loadSettings();
    static void saveSettings();
    // Marks an unplayed pack as played and starts its first level; otherwise (or for pack
    // index -1, or a pack unknown to the database) opens the level select.
    static void goPlayPack(const std::string& packName, int packIndex, bool& openedLevelSelect);
    // challengeId -1 plays the level normally. An unknown file is logged and changes nothing.
    static void goPlayLevel(const std::string& levelFile, int challengeId, std::vector<int> storylines);
    // Starts the regular level after the current one when it may be played.
    static bool goNextLevel();
    static void levelStarted();
    // Adds the show's keys to the properties and queues the show; the caller commits.
    static void playCinematic(Vorlane::PropertyList& properties, int showNumber, ScreenTypes nextScreenFailsafe);
    // Queues the main menu; the caller commits.
    static void goMainMenu(bool firstLoad);
    // The caption and pause of the standard fade's transition properties.
    static void setStandardFadeProperties(Vorlane::PropertyList& properties);
    // "ERR" when the challenge is unknown.
    static std::string getChallengeDescription(int challengeId, bool& available);
    static std::string getChallengeResultsDescription(int challengeId, bool& available, Vorlane::PropertyList& values);

    // Stars, level counts and unlocking; every call reads the database anew.
    static int getStarCount();
    static int getStarCount(CascadoriaConstants::StorylineType storyline);
    // With mysteryOnly, only packs that are also of the mystery storyline count.
    static int getStarCount(CascadoriaConstants::StorylineType storyline, bool mysteryOnly);
    static int getBonusLevelStarCount();
    static int getTotalStarCount(CascadoriaConstants::StorylineType storyline);
    static int getTotalLevelCount(CascadoriaConstants::StorylineType storyline, bool mysteryOnly);
    static int getBonusLevelCount();
    static bool packContainsLevels(const std::string& packName);
    // The ducks a level of the pack can hold: three, or one in a mystery pack, whose levels
    // keep at most one. Keyed on the pack's name, not its storyline, as stored progress has
    // always been judged: the moon pack is of the mystery storyline, yet its clocked bonus
    // levels keep several ducks.
    static int getDucksPerLevel(const std::string& packName);
    // Every level of the pack holds all its ducks: stars over that many levels reach
    // getDucksPerLevel each (no levels count as complete). The one rule for the level list,
    // the main menu's ducks, the pack achievements and the picks pack's reveal; the level
    // list's duck total is a count to show, not this decision, and keeps its storyline rule.
    static bool packHoldsEveryDuck(const std::string& packName, int stars, int levels);
    static bool onLastLevelInPack();
    static bool nextLevelUnlockable();
    static bool unlockNextLevel();
    // The first locked story pack of the current storyline that extraStars more would open;
    // packId is written only when there is one.
    static bool canUnlockNextLevelPack(int& packId, int extraStars);
    // Opens every locked pack of the current storyline whose star threshold is reached;
    // packIndex becomes the position of the last one opened, and is written only then.
    static bool unlockNextLevelPack(int& packIndex);
    // Time bonus, ducks, extra drops and their total; times in whole seconds.
    static std::vector<int> calculateScores(int playTime, int parTime, int stars, int extraDrops);

    // Resources: the fluid table's textures, the two game fonts with their icon glyphs, and
    // texture names with the current suffixes ("name_suffix", or the name when none).
    static void loadFluidTextures();
    // The pack's look (the GameplayTextures rows' colour filters, with greyscale when it is
    // on) for every listed picture loaded from now on.
    static void applyGameplayTextures();
    // Builds "normal" and "outlined" for the current language, unless "normal" already has
    // the language's face. Rebuilding deletes every registered font.
    static void reloadGameFonts();
    static std::string appendPromotion(std::string name);
    static std::string appendTheme(std::string name);
    static std::string appendDuckSuffix(std::string name);

    // Languages the game offers, in cycling order.
    static const int mLanguageCount = 11;
    static const Vorlane::Language mLanguageList[mLanguageCount];

    // Level file paths of the level editor's browser, and the position in it while they are
    // played; otherwise the current level's index in its pack (-1 for a secret level).
    static std::vector<std::string> mLevelList;
    static int currentLevelIndex;

    // The current level, or the pack being entered; the screens read them freely.
    static std::string currentLevelName;
    static std::string currentLevelPackName;
    static std::string currentLevelPackFacebookName;
    // -1 for none or a secret level.
    static int currentLevelPackIndex;
    // Negative while the level is played normally.
    static int currentLevelChallengeID;
    static int currentStoryline;
    // The storyline when a pack was last entered.
    static int lastStoryline;
    static bool currentLevelIsBonus;
    static bool currentLevelIsSecret;
    static bool currentLevelIsMyst;
    static bool platinumDuckEngaged;
    static int lastChallengeAttempt;
    static std::string selectedLevelPackName;
    static std::string versionNumberString;

    static std::string promotionSuffix;
    static std::string themeSuffix;
    static std::string duckSuffix;

    static std::string ContentBasePath;
    static std::string UserStoreBasePath;
    static int CurrentDeviceOrientation;
    static bool AllowDeviceRotation;
    static int TargetFramerate;
    static bool musicOn;
    static bool soundOn;
    // The language current when the main menu first loaded.
    static int systemLanguage;
    static bool marketingMode;
    static bool greyscaleMode;
    static int duckLockMode;
    static std::string jumpLevel;
};

}  // namespace Cascadoria
