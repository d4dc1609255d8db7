// Game flow: entering packs, starting levels with their intro shows, going on to the next
// level, the main menu, the standard fade and the challenge texts.
#include "GameSettings.h"

#include "PlayerDatabase.h"

#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Text/StringHelper.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <cstdio>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

// goPlayLevel fills the statics about the current level by passing them as outputs to
// packAndLevelInfoFromLevelFilename. The intro show, goNextLevel, the shorthand labels and the
// unlocking code then read them instead of taking arguments, so they depend on a level having been
// resolved first.
std::string GameSettings::currentLevelName;
std::string GameSettings::currentLevelPackName;
std::string GameSettings::currentLevelPackFacebookName;
// Zero-based position among the storyline's numbered packs. It is -1 for a secret level or a pack
// outside that numbering, which keeps the intro show from playing and makes levelShorthand return
// an empty label.
int GameSettings::currentLevelPackIndex = -1;
int GameSettings::currentLevelChallengeID = -1;
int GameSettings::currentStoryline = SL_Tobble;
// The storyline that was current when a pack was last entered; goPlayPack saves it before
// goPlayLevel can overwrite currentStoryline.
int GameSettings::lastStoryline = SL_Tobble;
bool GameSettings::currentLevelIsBonus = false;
bool GameSettings::currentLevelIsSecret = false;
// Chooses where the challenge texts are looked up first: the mystery table when true, otherwise
// the Bartle table. addChallengeKeys sets it only for a level started with a challenge, so
// goPlayLevel has to clear it beforehand.
bool GameSettings::currentLevelIsMyst = false;
bool GameSettings::platinumDuckEngaged = false;
int GameSettings::lastChallengeAttempt = -1;
std::string GameSettings::selectedLevelPackName;
std::string GameSettings::versionNumberString;
std::string GameSettings::promotionSuffix;
std::string GameSettings::themeSuffix;
std::string GameSettings::duckSuffix;
std::string GameSettings::ContentBasePath;
std::string GameSettings::UserStoreBasePath;
int GameSettings::CurrentDeviceOrientation = 2;
bool GameSettings::AllowDeviceRotation = true;
int GameSettings::TargetFramerate = 1;
bool GameSettings::musicOn = true;
bool GameSettings::soundOn = true;
int GameSettings::systemLanguage = 0;
bool GameSettings::marketingMode = false;
bool GameSettings::greyscaleMode = false;
int GameSettings::duckLockMode = 0;
std::string GameSettings::jumpLevel;

namespace {

const unsigned int kLevelEventMessage = 11;
const unsigned int kLevelStartedMessage = 94;
const unsigned int kFadeTransition = 1;
const int kNoChallenge = -1;

const Vector2 kCameraSize(64.0f, 96.0f);
const Vector2 kCameraPosition(0.0f, 0.0f);
const Color kLoadingCaptionColor(34, 124, 158, 255);
const Vector2 kLoadingCaptionPosition(0.5f, 0.9f);
const float kShowTitleDuration = 2.5f;
// Added to the show number to give its soundtrack ID, so show 4 asks for soundtrack 1004.
const int kSoundtrackOffset = 1000;

void commitWithStandardFade() {
    PropertyList fade;
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

void announce(unsigned int id, const PropertyList& values) {
    Message message(MC_GAME, id);
    message.mProperties = values;
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// An unknown pack counts as played, so that entering it opens the level select.
bool packHasBeenPlayed(const std::string& packName) {
    DatabaseIterator pack(LevelPackInfoFieldNames[PI_HasPlayed], LevelPackInfoTable,
                          isParameter(LevelPackInfoFieldNames[PI_PackName]), {Property(packName)});
    return !pack.next() || pack.getBoolAtIndex(0);
}

// The pack's first level by ID; false when it has none.
bool firstLevelOfPack(const std::string& packName, std::string& levelFile) {
    DatabaseIterator level(LevelInfoFieldNames[LI_Filename], LevelInfoTable,
                           isParameter(LevelInfoFieldNames[LI_PackName]), LevelInfoFieldNames[LI_ID],
                           {Property(packName)});
    if (!level.next()) {
        return false;
    }
    levelFile = level.getStringAtIndex(0);
    return true;
}

bool isMysteryChallengeLevel(const std::string& levelFile) {
    DatabaseIterator challenge(MysteryChallengeInfoFieldNames[MC_ID], MysteryChallengeInfoTable,
                               isParameter(MysteryChallengeInfoFieldNames[MC_LevelName]), {Property(levelFile)});
    return challenge.next();
}

// Finds the row by pack and level name, so goPlayLevel must have stored both before
// addChallengeKeys gets here. The values follow the order of the placeholders: the new flag, then
// the pack, then the level.
void unlockCurrentLevel() {
    DatabaseManager::updateEntry(
        LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Unlocked]),
        isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_Name]),
        {Property(1), Property(GameSettings::currentLevelPackName), Property(GameSettings::currentLevelName)});
}

void addChallengeKeys(const std::string& levelFile, int challengeId, PropertyList& properties) {
    if (challengeId < 0) {
        bool flagA = false;
        bool available = false;
        int challenge = GameSettings::getChallengeForLevel(levelFile, flagA, available);
        if (available) {
            properties.setValueForKey("ChallengeAvailable", Property(challenge));
        }
        return;
    }
    // The level's own entry in the mystery table decides this, not the challenge ID. Such a level
    // is unlocked in the database as it starts and gets no LevelRequirements key.
    GameSettings::currentLevelIsMyst = isMysteryChallengeLevel(levelFile);
    if (GameSettings::currentLevelIsMyst) {
        unlockCurrentLevel();
        return;
    }
    DatabaseIterator challenge(BartleChallengeInfoFieldNames[BC_LevelRequirements], BartleChallengeInfoTable,
                               isParameter(BartleChallengeInfoFieldNames[BC_ID]), {Property(challengeId)});
    if (challenge.next()) {
        properties.setValueForKey("LevelRequirements", Property(challenge.getStringAtIndex(0)));
    }
}

// Only a story pack's first level, played normally, opens with the pack's show; the lost
// levels and the mystery storyline have none.
bool introShowPlays() {
    // Example: pack index 2 and level index 0 without a challenge in SL_Tobble play a show. Level
    // index 1, a challenge ID of 0, or a secret level with both indexes at -1 do not.
    return GameSettings::currentLevelChallengeID < 0 && GameSettings::currentLevelIndex == 0 &&
           GameSettings::currentLevelPackIndex >= 0 && GameSettings::currentStoryline != SL_LostLevels &&
           GameSettings::currentStoryline != SL_Mystery;
}

const char* showTitle(int showNumber) {
    switch (showNumber) {
        case 1:
            return "LP_ONE";
        case 5:
            return "LP_FIVE";
        case BARTLE_CINEMATIC_INDEX_OFFSET + 1:
            return "LP_BARTLE_ONE";
        default:
            return nullptr;
    }
}

}  // namespace

void GameSettings::loadSettings() {}

void GameSettings::saveSettings() {}

void GameSettings::setStandardFadeProperties(PropertyList& properties) {
    properties.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    properties.setValueForKey(Transition::tk_fontName, Property("outlined"));
    properties.setValueForKey(Transition::tk_fontColor, Property(kLoadingCaptionColor));
    properties.setValueForKey(Transition::tk_fontText, Property(TextManager::getString("LOADING")));
    properties.setValueForKey(Transition::tk_fontPos, Property(kLoadingCaptionPosition));
    properties.setValueForKey(Transition::tk_fontScale, Property(1.0f));
}

// A pack entered for the first time goes straight to its first level, while one already played, or
// a pack index of -1, opens the level select. openedLevelSelect tells the caller which way was
// taken.
void GameSettings::goPlayPack(const std::string& packName, int packIndex, bool& openedLevelSelect) {
    currentLevelPackName = packName;
    currentLevelPackIndex = packIndex;
    lastStoryline = currentStoryline;
    openedLevelSelect = true;
    if (packIndex != -1 && !packHasBeenPlayed(packName)) {
        // Written before a level is looked for, so the pack counts as played from now on even if
        // it has none. In that case openedLevelSelect keeps its initial true and the level select
        // opens.
        DatabaseManager::updateEntry(LevelPackInfoTable, isParameter(LevelPackInfoFieldNames[PI_HasPlayed]),
                                     isParameter(LevelPackInfoFieldNames[PI_PackName]),
                                     {Property(1), Property(packName)});
        std::string levelFile;
        if (firstLevelOfPack(packName, levelFile)) {
            goPlayLevel(levelFile, kNoChallenge, {currentStoryline});
            openedLevelSelect = false;
        }
    }
    if (openedLevelSelect) {
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_LevelSelect);
        commitWithStandardFade();
    }
}

// Resolves the file to its pack and position, stores the result in the statics, announces the
// level and then replaces the screens. The storylines are tried in order, and an empty list
// searches without regard to storyline. The vector is taken by value, so a caller can pass
// currentStoryline in it although that static is overwritten here.
void GameSettings::goPlayLevel(const std::string& levelFile, int challengeId, std::vector<int> storylines) {
    currentLevelIsMyst = false;
    int storyline = SL_Tobble;
    if (!packAndLevelInfoFromLevelFilename(levelFile, currentLevelPackName, currentLevelPackIndex,
                                           currentLevelPackFacebookName, currentLevelName, currentLevelIndex, storyline,
                                           currentLevelIsBonus, currentLevelIsSecret, storylines)) {
        Logger::printf("KDR", Logger::ERROR, "Level file not found when trying to play: filename %s\n",
                       levelFile.c_str());
        return;
    }
    currentStoryline = storyline;
    currentLevelChallengeID = challengeId;
    // A secret level has no place in the numbering. Both -1 values must be set before
    // introShowPlays runs, or a secret level at index 0 could pass for the opening of a story
    // pack.
    if (currentLevelIsSecret) {
        currentLevelPackIndex = -1;
        currentLevelIndex = -1;
    }
    platinumDuckEngaged = false;

    PropertyList event;
    event.setValueForKey("Event", Property("LevelEvent"));
    event.setValueForKey("Level", Property(levelFile));
    announce(kLevelEventMessage, event);

    PropertyList properties;
    properties.setValueForKey("Level", Property(levelFile + ".png"));
    properties.setValueForKey("CameraSize", Property(kCameraSize));
    properties.setValueForKey("CameraPos", Property(kCameraPosition));
    // Needs the pack and level names resolved above, and must run before the push because it adds
    // to the list that the screen receives.
    addChallengeKeys(levelFile, challengeId, properties);

    ScreenManager::popAllScreens();
    if (introShowPlays()) {
        // Pack indexes start at 0 and show numbers at 1, so pack index 0 gives show 1 and pack
        // index 4 gives show 5. A Bartle pack adds the offset on top, which is the number
        // showTitle expects for it.
        int showNumber = currentLevelPackIndex + 1;
        if (currentStoryline == SL_Bartle) {
            showNumber += BARTLE_CINEMATIC_INDEX_OFFSET;
        }
        playCinematic(properties, showNumber, ST_RodurTest);
    } else {
        ScreenManager::pushScreen(ST_RodurTest, properties);
    }
    commitWithStandardFade();
}

// Looks up the level to start by its place among the pack's non-bonus levels in ascending ID. It
// returns false, leaving the current level as it is, when there is no such row or the level is not
// open.
bool GameSettings::goNextLevel() {
    int wanted = currentLevelIndex + 1;
    if (wanted < 0) {
        return false;
    }
    std::string columns = commaList({LevelInfoFieldNames[LI_Filename], LevelInfoFieldNames[LI_Type],
                                     LevelInfoFieldNames[LI_Available], LevelInfoFieldNames[LI_Unlocked]});
    std::string condition =
        isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_IsBonus]);
    std::string levelFile;
    {
        DatabaseIterator levels(columns, LevelInfoTable, condition, LevelInfoFieldNames[LI_ID],
                                {Property(currentLevelPackName), Property(0)});
        // Skips the rows before the wanted one. With wanted at 3, three calls pass positions 0 to
        // 2 and the call below lands on position 3.
        for (int position = 0; position < wanted; ++position) {
            levels.next();
        }
        if (!levels.next()) {
            return false;
        }
        int type = levels.getIntAtIndex(1);
        // Column 2 is the available flag and column 3 the unlocked flag, as in the column list
        // above. A level of type 2 must be unlocked and one of type 1 available; other types pass
        // without a check.
        if ((type == 2 && !levels.getBoolAtIndex(3)) || (type == 1 && !levels.getBoolAtIndex(2))) {
            return false;
        }
        // Copied out so that it outlives the iterator, whose block ends before goPlayLevel starts
        // queries of its own.
        levelFile = levels.getStringAtIndex(0);
    }
    goPlayLevel(levelFile, kNoChallenge, {currentStoryline});
    return true;
}

void GameSettings::levelStarted() {
    PropertyList values;
    // One-based, so the first level is reported as 1; a secret level, whose index is -1, is
    // reported as 0.
    values.setValueForKey("LevelID", Property(currentLevelIndex + 1));
    values.setValueForKey("LevelPackID", Property(currentLevelPackFacebookName));
    announce(kLevelStartedMessage, values);
}

// Adds the show's keys to the list it is given and pushes the show screen in place of the level
// screen, so the level's own keys travel with it. It does not commit; goPlayLevel does that
// afterwards.
void GameSettings::playCinematic(PropertyList& properties, int showNumber, ScreenTypes nextScreenFailsafe) {
    char file[128];
    std::snprintf(file, sizeof(file), "/PuppetShows/intro_pack_%d.ps", showNumber);
    properties.setValueForKey("PuppetShowFile", Property(file));
    properties.setValueForKey("SoundtrackID", Property(showNumber + kSoundtrackOffset));
    if (const char* title = showTitle(showNumber)) {
        properties.setValueForKey("TitleText", Property(TextManager::getString(title)));
        properties.setValueForKey("TitleDuration", Property(kShowTitleDuration));
    }
    properties.setValueForKey("NextScreen", Property(static_cast<int>(ST_RodurTest)));
    properties.setValueForKey("NextScreenFailsafe", Property(static_cast<int>(nextScreenFailsafe)));
    ScreenManager::pushScreen(ST_PuppetShow, properties);
}

// Pops and pushes the screens but, unlike goPlayLevel, does not commit them here. The FirstLoad
// key is added only for a first load; otherwise the menu gets an empty list.
void GameSettings::goMainMenu(bool firstLoad) {
    ScreenManager::popAllScreens();
    PropertyList properties;
    if (firstLoad) {
        properties.setValueForKey("FirstLoad", Property(1));
    }
    ScreenManager::pushScreen(ST_MainMenu, properties);
}

// For a mystery level the mystery table is asked first; without a row there, the same ID is tried
// in the Bartle table. Only a Bartle row can set available to false.
std::string GameSettings::getChallengeDescription(int challengeId, bool& available) {
    available = true;
    if (currentLevelIsMyst) {
        DatabaseIterator mystery(MysteryChallengeInfoFieldNames[MC_Desc], MysteryChallengeInfoTable,
                                 isParameter(MysteryChallengeInfoFieldNames[MC_ID]), {Property(challengeId)});
        if (mystery.next()) {
            return TextManager::getString(mystery.getStringAtIndex(0));
        }
    }
    std::string columns =
        commaList({BartleChallengeInfoFieldNames[BC_Desc], BartleChallengeInfoFieldNames[BC_Available]});
    DatabaseIterator challenge(columns, BartleChallengeInfoTable, isParameter(BartleChallengeInfoFieldNames[BC_ID]),
                               {Property(challengeId)});
    if (!challenge.next()) {
        return "ERR";
    }
    available = challenge.getBoolAtIndex(1);
    return TextManager::getString(challenge.getStringAtIndex(0));
}

std::string GameSettings::getChallengeResultsDescription(int challengeId, bool& available, PropertyList& values) {
    available = true;
    if (!currentLevelIsMyst) {
        return getChallengeDescription(challengeId, available);
    }
    // The mystery result is one shared template filled from values, so challengeId plays no part
    // on this path.
    return StringHelper::formatString(TextManager::getString("MYSTERY_PREVIEW_LEVEL_RESULTS"), values);
}

}  // namespace Cascadoria
