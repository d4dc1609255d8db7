// Retries and next levels inside the play screen, behind a fade of its own, and leaving the
// pack at its end.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Graphics/GUI/WidgetManager.h"
#include "IO/FileManager.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdio>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The message number _broadcastLevelEvent sends under MC_GAME; the kind of event travels in the
// "EventType" property, so "Retry", "Next" and "Skip" all share this one number.
const unsigned int kLevelEventMessage = 11;
const unsigned int kFadeTransition = 1;
// Cover durations handed to the fade's setup. A quick retry fades visibly, while the other retry
// and a level change without a fade are covered almost at once but still take the same
// covered-then-load path.
const float kQuickReplayCover = 0.25f;
const float kResultsReplayCover = 0.01f;
const float kInstantCover = 0.001f;
const int kSoundtrackBase = 2001;

// Last step of the ways out of this screen: the caller queues its popAllScreens and pushScreen
// first, and this commits them together behind one fade.
void commitWithStandardFade() {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// Shift for the numbers of cinematics and soundtracks, so that each of the two side storylines has
// its own range on top of the same pack indices. Any other storyline counts from the unshifted
// number.
int cinematicOffset() {
    switch (GameSettings::currentStoryline) {
        case SL_Bartle:
            return BARTLE_CINEMATIC_INDEX_OFFSET;
        case SL_Mystery:
            return MYSTERY_CINEMATIC_INDEX_OFFSET;
        default:
            return 0;
    }
}

}  // namespace

// A path has to start with a slash: "/Levels/a.png" passes, while "Levels/a.png", "/../a.png" and
// an empty string are refused. _replayLevelFile and _findNextPackLevel both check here before a
// name from the database reaches loadLevel.
bool Screen_RodurTest::isContentPath(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return false;
    }
    // Names from the database stay inside the data root: no way up, no scheme, no drive.
    return path.find("..") == std::string::npos && path.find(':') == std::string::npos &&
           path.find('\\') == std::string::npos && path.find("//") == std::string::npos;
}

// Reads the current level's state at the moment of the call, so it has to run before that state
// changes. replayLevel clears the found collectible after it, and nextLevel calls it before
// preloadLevel resets the play time and before the next level's name is set. Without a world the
// collectible is reported as -1.
void Screen_RodurTest::_broadcastLevelEvent(const char* eventType, const PropertyList& extra) {
    Message message(MC_GAME, kLevelEventMessage);
    PropertyList& p = message.mProperties;
    p.setValueForKey("Event", Property("LevelEvent"));
    p.setValueForKey("EventType", Property(eventType));
    p.setValueForKey("Level", Property(GameSettings::currentLevelName));
    p.setValueForKey("HasCollectible", Property(mWorld ? mWorld->getCollectibleID() : -1));
    p.setValueForKey("PackIndex", Property(GameSettings::currentLevelPackIndex));
    p.setValueForKey("CurrentCollectible", Property(mFoundCollectibleId));
    p.setValueForKey("BartleCollectible", Property(mCollectibleIsFood ? 1 : 0));
    p.setValueForKey("SessionPlayTime", Property(mTotalPlayTime));
    // The caller's own entries go in after the common ones.
    for (const auto& entry : extra) {
        p.setValueForKey(entry.first, entry.second);
    }
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// Needs a free mTransition. The screen owns the new transition until _advanceReload deletes it at
// the end of the fade. mTransitionCovered is reset here, because a leftover true would swap the
// level before the fade has covered the old one.
void Screen_RodurTest::_startCoveringTransition(float duration) {
    VORLANE_ASSERT(mTransition == nullptr);
    TransitionLoader::TransitionLoaderParameters request = {kFadeTransition, nullptr};
    TransitionLoader::transitionFromNameDefault(&request);
    mTransition = request.result;
    mTransitionCovered = false;
    if (!mTransition) {
        Logger::printf("KDR", Logger::ERROR, "No fade transition for the play screen's reload\n");
        return;
    }
    PropertyList fade;
    GameSettings::setStandardFadeProperties(fade);
    mTransition->setup(duration, fade);
}

// Only prepares the retry. _advanceReload runs the fade, drops the world once the screen is
// covered and loads the file that _replayLevelFile picks; mReplaying tells it to take that path
// rather than the next level's.
void Screen_RodurTest::replayLevel(bool quick) {
    // One reload at a time: a second request while the first is covered would be lost.
    if (mTransition) {
        return;
    }
    mLoadComplete = false;
    _broadcastLevelEvent("Retry", PropertyList());
    _startCoveringTransition(quick ? kQuickReplayCover : kResultsReplayCover);
    mReplaying = true;
    // A tilt level starts over with its countdown, so the clock returns to zero and what the last
    // run left on screen is hidden before the fade.
    if (_onTiltLevel()) {
        mBonusClock = 0.0f;
        mBonusCountdownActive = true;
        _showWidget(7, false);
        _showWidget(11, false);
        if (mTiltPromptSprite) {
            _showWidget(15, false);
            _showWidget(30, false);
            mTiltPromptSprite->setColor(Color(0, 0, 0, 0));
            mTiltPromptSprite->setVisible(false);
        }
        if (GameSettings::currentLevelChallengeID >= 0) {
            _showWidget(41, false);
        }
    }
    // Cleared after the "Retry" event above, which still reports what was found in the abandoned
    // run.
    mFoundCollectibleId = -1;
}

// Picks the file for a retry and falls back to mLevelFile, the level on screen, whenever the
// lookup gives nothing usable. Without a pack name the level list decides, and an index such as -1
// or one past its end takes the fallback.
std::string Screen_RodurTest::_replayLevelFile() const {
    if (GameSettings::currentLevelPackName.empty()) {
        const std::vector<std::string>& list = GameSettings::mLevelList;
        const int index = GameSettings::currentLevelIndex;
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : mLevelFile;
    }
    // The level is found by pack and name together; the two values stand in the same order as the
    // parameters in the condition.
    DatabaseIterator row(LevelInfoFieldNames[LI_Filename], LevelInfoTable,
                         isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " +
                             isParameter(LevelInfoFieldNames[LI_Name]),
                         LevelInfoFieldNames[LI_ID],
                         {Property(GameSettings::currentLevelPackName), Property(GameSettings::currentLevelName)});
    // A missing row gives an empty string and an empty file name gives ".png". Neither starts with
    // a slash, so the path check below catches both.
    const std::string file = row.next() ? row.getStringAtIndex(0) + ".png" : std::string();
    if (!isContentPath(file)) {
        Logger::printf("KDR", Logger::ERROR, "Level %s has no usable file name (%s); replaying %s\n",
                       GameSettings::currentLevelName.c_str(), file.c_str(), mLevelFile.c_str());
        return mLevelFile;
    }
    return file;
}

// Looks up the level after the current one and makes it current. The shared level settings and the
// par time change only once the file name has passed its check, so a false return leaves the
// current level as it was.
bool Screen_RodurTest::_findNextPackLevel(std::string& nextFile) {
    const std::string columns = commaList({LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_Filename],
                                           LevelInfoFieldNames[LI_ParTime], LevelInfoFieldNames[LI_IgnoreInStarCount],
                                           LevelInfoFieldNames[LI_IsBonus]});
    DatabaseIterator rows(columns, LevelInfoTable, isParameter(LevelInfoFieldNames[LI_PackName]),
                          LevelInfoFieldNames[LI_ID], {Property(GameSettings::currentLevelPackName)});
    // The index is a position among the pack's rows, not an ID: from index 3 the loop skips
    // positions 0 to 3 and takes the fifth row. A pack with fewer rows ends the loop and returns
    // false.
    const int wanted = GameSettings::currentLevelIndex + 1;
    for (int position = 0; rows.next(); ++position) {
        if (position != wanted) {
            continue;
        }
        const std::string file = rows.getStringAtIndex(1);
        if (file.empty() || !isContentPath(file + ".png")) {
            break;
        }
        mParTime = rows.getFloatAtIndex(2);
        GameSettings::currentLevelName = rows.getStringAtIndex(0);
        GameSettings::currentLevelIsSecret = rows.getBoolAtIndex(3);
        GameSettings::currentLevelIsBonus = rows.getBoolAtIndex(4);
        GameSettings::currentLevelIndex = wanted;
        nextFile = file + ".png";
        return true;
    }
    Logger::printf("KDR", Logger::ERROR, "Pack %s has no playable level after position %d; leaving the pack\n",
                   GameSettings::currentLevelPackName.c_str(), GameSettings::currentLevelIndex);
    return false;
}

// Saves the finished level, chooses the next one and starts the fade; _advanceReload does the
// loading later. The event is sent first, since preloadLevel(true) can clear the play time and
// collectible it reports.
void Screen_RodurTest::nextLevel(bool fade, bool skip) {
    mLoadComplete = false;
    _broadcastLevelEvent(skip ? "Skip" : "Next", PropertyList());
    // Nothing is loaded after the last level. The flag makes update call _leavePack on a later
    // frame.
    if (GameSettings::onLastLevelInPack()) {
        preloadLevel(true);
        mPackEndPending = true;
        return;
    }
    if (GameSettings::currentLevelName == "NULL") {
        return;
    }
    std::string nextFile;
    // Index -1 has no position in a pack to count from, so the next path comes from the level
    // list, and an empty list ends the pack.
    if (GameSettings::currentLevelIndex == -1) {
        preloadLevel(true);
        if (GameSettings::mLevelList.empty()) {
            mPackEndPending = true;
            return;
        }
        GameSettings::getNextLevelPath(nextFile);
    } else {
        // Opened before preloadLevel so that the statistics it writes and the unlock below fall
        // within one transaction, which lasts until this branch is left.
        DatabaseManager::Transaction save;
        preloadLevel(true);
        // A type 2 duck counts only at exactly 10: 10 is clamped to 1 and unlocks, 4 becomes 0 and
        // unlocks only on a skip. If preloadLevel has already unlocked and turned 10 into 1, this
        // pass makes it 0 and does not unlock again unless the level is skipped.
        if (GameSettings::currentStoryline == SL_Mystery) {
            if (mCurrentDuckType == 2 && mDucksSaved != 10) {
                mDucksSaved = 0;
            }
            mDucksSaved = std::clamp(mDucksSaved, 0, 1);
            if (mDucksSaved == 1 || skip) {
                GameSettings::unlockNextLevel();
            }
        } else {
            GameSettings::unlockNextLevel();
        }
        // Without a next level the screen would stay covered: the pack ends instead.
        if (!_findNextPackLevel(nextFile)) {
            mPackEndPending = true;
            return;
        }
        // These belong to the level being left; _countDownRelaunch takes a value of 0 or more as
        // an offered challenge.
        mChallengeAvailable = -1;
        mMysteryChallengeAvailable = -1;
        _showWidget(40, false);
    }
    // _advanceReload reads these once the screen is covered. The meta file is emptied so that one
    // from an earlier load is not paired with the new level.
    mNextLevelPending = true;
    mNextLevelFile = nextFile;
    mNextMetaFile.clear();
    _startCoveringTransition(fade ? DEFAULT_TRANSITION_FADE_LENGTH : kInstantCover);
    // Unlike a retry, which _advanceReload unpauses once covered, the next level is unpaused here.
    mPaused = false;
    mSliderActive = false;
    _showWidget(7, false);
    _showWidget(11, false);
    if (GameSettings::currentLevelChallengeID >= 0) {
        _showWidget(41, false);
    }
}

// Clears the pending flag first, so that update does not ask again while the file check is still
// unanswered. After the last level this only sends the question, and
// _goToWorldSelectPuppetShowExists changes the screens; otherwise the world select opens directly.
void Screen_RodurTest::_leavePack() {
    mPackEndPending = false;
    mPackEndDelay = 0.0f;
    PropertyList list;
    list.setValueForKey("MoveToPack", Property(GameSettings::currentLevelPackIndex + 1));
    if (GameSettings::onLastLevelInPack()) {
        char path[128];
        // Pack numbers in file names start at 1: index 0 with no storyline offset gives
        // "/PuppetShows/intro_pack_1_end.ps".
        std::snprintf(path, sizeof path, "/PuppetShows/intro_pack_%d_end.ps",
                      GameSettings::currentLevelPackIndex + cinematicOffset() + 1);
        FileManager::getInstancePtr()->fileExists(
            path, makeMemberCallback(this, &Screen_RodurTest::_goToWorldSelectPuppetShowExists), list,
            FileManager::PlatformPolicy(0));
        return;
    }
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_WorldSelect, list);
    commitWithStandardFade();
}

// Finishes what _leavePack began. The user data is the list built there, so "MoveToPack" is passed
// on whether or not the pack has an ending show; with a show, the world select is named as the
// screen to follow it.
void Screen_RodurTest::_goToWorldSelectPuppetShowExists(void* parameters) {
    auto* answer = static_cast<FileManager::FileExistsCallbackParameters*>(parameters);
    ScreenManager::popAllScreens();
    PropertyList list = answer->userData;
    if (answer->exists) {
        list.setValueForKey("PuppetShowFile", Property(answer->path));
        list.setValueForKey("NextScreen", Property(static_cast<int>(ST_WorldSelect)));
        // Index 0 without an offset gives soundtrack 2001, index 2 gives 2003.
        list.setValueForKey("SoundtrackID",
                            Property(GameSettings::currentLevelPackIndex + kSoundtrackBase + cinematicOffset()));
        ScreenManager::pushScreen(ST_PuppetShow, list);
    } else {
        ScreenManager::pushScreen(ST_WorldSelect, list);
    }
    commitWithStandardFade();
}

// Pausing comes first because update calls this only while unpaused, so the exit is not taken
// again on the next frame. The statistics are committed before the screens are popped.
void Screen_RodurTest::_leaveBonusLevel() {
    mPaused = true;
    preloadLevel(true);
    ScreenManager::popAllScreens();
    unsigned int next = ST_Collectibles;
    // The order matters: this level goes to the credits even if it is also secret, and a secret
    // level goes to the main menu in any storyline.
    if (GameSettings::currentLevelName == "LN_SB3") {
        next = ST_Credits;
    } else if (GameSettings::currentLevelIsSecret) {
        next = ST_MainMenu;
    } else if (GameSettings::currentStoryline == SL_Bartle) {
        next = ST_Challenges;
    }
    ScreenManager::pushScreen(next);
    commitWithStandardFade();
}

}  // namespace Cascadoria
