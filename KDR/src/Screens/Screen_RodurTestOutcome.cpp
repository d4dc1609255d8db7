// The play screen's outcome: a level lost or won, the end delay with its automatic replay,
// the bonus clock's verdict, and the level end that records progress and shows the results.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/CameraController.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"

#include <algorithm>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

void reportAchievement(const char* id) { AchievementManager::getInstancePtr()->reportAchievement(id, 100.0f, true); }

// One row ties a game-over case of the world to the event that is broadcast and the animation
// group the character plays for it.
struct Loss {
    int gameOverCase;
    const char* event;
    const char* animationGroup;
};

// Cases 1 and 2 must keep their rows, because _detectLoss uses their lookup without a null test.
// Cases 5 and 8 have none, so their lookup gives null.
const Loss kLosses[] = {
    {1, "Loss-NoRodur", "LoseNoMoreFluid"},  {2, "Loss-Challenge", "LoseNoMoreFluid"},
    {3, "Loss-Steam", "LoseSludge"},         {4, "Loss-Rodur", "LoseRodur"},
    {6, "Loss-Contaminated", "LoseContaminatedRodur"}, {7, "Loss-Sludge", "LoseSludge"},
};

// The result points into the constant table, so it stays valid and nobody has to free it. A case
// without a row gives nullptr.
const Loss* lossFor(int gameOverCase) {
    for (const Loss& loss : kLosses) {
        if (loss.gameOverCase == gameOverCase) {
            return &loss;
        }
    }
    return nullptr;
}

bool onLevel(int storyline, int packIndex, int levelIndex) {
    return GameSettings::currentStoryline == storyline && GameSettings::currentLevelPackIndex == packIndex &&
           GameSettings::currentLevelIndex == levelIndex;
}

// The two parameters are bound by position: first the pack name, then the level name. levelKey
// supplies the values in the same order, so the two functions have to change together.
std::string levelCondition() {
    return isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " + isParameter(LevelInfoFieldNames[LI_Name]);
}

// In an update these values go after the new column value, because the condition's parameters
// follow those of the assignment.
DatabaseValues levelKey() {
    return {Property(GameSettings::currentLevelPackName), Property(GameSettings::currentLevelName)};
}

}  // namespace

// Shared answer to a loss: listeners hear of it first, then the character plays the loss animation
// if there is one, the slider is switched off and the camera turns to the character. The caller
// sets mLevelLost, which starts the delay before the replay.
void Screen_RodurTest::_reactToLoss(const char* event, const char* animationGroup) {
    _broadcastLevelEvent(event, PropertyList());
    if (mTobble) {
        mTobble->playAnimationFromGroup(animationGroup, SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
    }
    mSliderActive = false;
    _focusOnTobble(true);
}

// Turns the world's game-over state into one loss. Each branch tests mLevelLost and sets it when
// it accepts the loss, so repeated calls during the end delay do not broadcast or animate again.
// From there _runEndDelay counts up to the replay.
void Screen_RodurTest::_detectLoss() {
    if (mPaused || mReplaying || !_playing() || !mWorld->isGameOver()) {
        return;
    }
    const int gameOverCase = mWorld->getGameOverCase();
    const Loss* loss = lossFor(gameOverCase);
    // A pending win outranks this case and case 2: once mWinPending is set they are ignored and
    // the win runs to its end.
    if (gameOverCase == 1 && !mLevelLost && !mWinPending) {
        mSessionTimesRetried = 0;
        mLevelLost = true;
        _reactToLoss(loss->event, loss->animationGroup);
    }
    // The range also takes in cases 5 and 8, which have no row. For them the retry count is zeroed
    // but the level is not marked as lost.
    if (gameOverCase >= 3 && gameOverCase <= 8 && !mLevelLost) {
        mSessionTimesRetried = 0;
        if (loss) {
            if (gameOverCase == 6) {
                // Counted before mLevelLost is set; that flag then blocks this branch, so one loss
                // adds one to the stored count.
                _countPoisonWaterLoss();
            }
            mLevelLost = true;
            // A timer above zero means an end delay is already running. The loss is still noted,
            // but it does not interrupt that ending with its own animation and camera move.
            if (mEndTimer == 0.0f) {
                _reactToLoss(loss->event, loss->animationGroup);
            }
        }
    }
    if (gameOverCase == 2 && !mLevelLost && !mWinPending) {
        mSessionTimesRetried = 0;
        mLevelLost = true;
        _reactToLoss(loss->event, loss->animationGroup);
    }
}

// Raises the stored count in the database and then reads it back, so the achievement is judged on
// the total kept in PlayerData rather than on this session alone.
void Screen_RodurTest::_countPoisonWaterLoss() {
    const std::string condition = isParameter(PlayerDataFieldNames[PD_EventName]);
    const DatabaseValues key = {Property(PlayerDataEventNames[PE_PoisonRodurLosses])};
    DatabaseManager::incrementValue("PlayerData", PlayerDataFieldNames[PD_EventValue], condition, key);
    DatabaseIterator rows(PlayerDataFieldNames[PD_EventValue], "PlayerData", condition, key);
    while (rows.next()) {
        // Equality reports the achievement at the loss that reaches the number; later losses go
        // past it and report nothing.
        if (rows.getIntAtIndex(0) == POISONWATERLOSSES_ACHIEVEMENT) {
            reportAchievement("ACH_POISONWATER");
        }
    }
}

// Runs the win delay. It begins when the world reports a win or when _judgeBonusClock has set
// mWinPending, and it advances mEndTimer until _runEndDelay sees that the win time has passed and
// sets mLevelWon, which stops this method.
void Screen_RodurTest::_detectWin(float elapsed) {
    if (mPaused || mLevelWon || mTransition || !_playing() || !(mWorld->isGameWon() || mWinPending)) {
        return;
    }
    // Zero marks a delay that has not begun. Moving the timer off zero keeps later calls from
    // celebrating again.
    if (mEndTimer == 0.0f) {
        mEndTimer += elapsed;
        _celebrateWin();
    }
    SoundManager* sound = SoundManager::getInstancePtr();
    if (GameSettings::musicOn) {
        // Music sinks to half volume over the first half second: at 0.25 seconds the volume is
        // 0.75.
        sound->setMusicVolume(lerp(1.0f, 0.5f, mEndTimer / 0.5f));
    }
    // The fade time is put back to zero on each pass, so the fade-in is held at its start while
    // the win delay runs.
    mMusicFadeIn = true;
    mMusicFadeTime = 0.0f;
    mEndTimer += elapsed;
}

// The opening of the win, run from _detectWin as the delay starts. It plays sound and animation,
// reports the achievements that depend on retries and play time, and sets mWinPending, which keeps
// the win going even if the world stops reporting it.
void Screen_RodurTest::_celebrateWin() {
    const bool bartleStory = GameSettings::currentStoryline == SL_Bartle;
    // _judgeBonusClock sets this flag when three stars were filled, and then no fanfare is played
    // here.
    if (!mSkipWinFanfare) {
        const float volume = bartleStory && !GameSettings::currentLevelIsBonus ? 0.5f : 1.0f;
        // -1 stands for no fanfare. Counts that no branch names, such as 4, keep it and stay
        // silent.
        int group = -1;
        if (mDucksSaved <= 1) {
            group = 130;
        } else if (mDucksSaved == 2) {
            group = 131;
        } else if (mDucksSaved == 3 || mDucksSaved == 10) {
            group = 132;
        }
        if (group >= 0) {
            SoundManager::getInstancePtr()->playSoundFromGroup(group, volume, 1.0f);
        }
    }
    // In the Bartle storyline the animation waits for the camera, so _runEndDelay starts it
    // instead.
    if (!bartleStory && mTobble) {
        mTobble->playAnimationFromGroup("Win", SkeletonActor::AnimationSoundState(2), APM_LOOP, 2, true);
    }
    mResultsPushed = true;
    // Only an exact match earns this one, and the count then starts again from zero.
    if (mSessionTimesRetried == RETRY_ACHIEVEMENT_PRESSED_COUNT) {
        reportAchievement("ACH_OCD");
        mSessionTimesRetried = 0;
    }
    if (onLevel(QUICKFINISH_ACHIEVEMENT_STORYLINE, QUICKFINISH_ACHIEVEMENT_LEVEL_PACK_INDEX,
                QUICKFINISH_ACHIEVEMENT_LEVEL_INDEX) &&
        mPlayTime < QUICKFINISH_ACHIEVEMENT_TIME) {
        reportAchievement("ACH_QUICKFINISH");
    }
    if (onLevel(QUICKFINISH_2_ACHIEVEMENT_STORYLINE, QUICKFINISH_2_ACHIEVEMENT_LEVEL_PACK_INDEX,
                QUICKFINISH_2_ACHIEVEMENT_LEVEL_INDEX) &&
        mPlayTime < QUICKFINISH_2_ACHIEVEMENT_TIME) {
        reportAchievement("ACH_QUICKFINISH_2");
    }
    mWinPending = true;
    // A hint is closed only after the title and the intro focus have run out. Its timer is raised
    // to at least 1.5 seconds: 0.4 becomes 1.5, while 2.0 stays.
    if (mHintActive && mTitleTimer <= 0.0f && mIntroFocusTimer <= 0.0f) {
        mHintClosing = true;
        mHintTimer = std::max(mHintTimer, 1.5f);
        mHintFadeTimer = 0.0f;
    }
}

// Carries both endings on the shared mEndTimer. A loss is counted up here and ends in a replay; a
// win is counted up in _detectWin and ends with mLevelWon, which hands over to _endLevel.
void Screen_RodurTest::_runEndDelay(float elapsed) {
    if (!mPaused && mLevelLost && _playing()) {
        mEndTimer += elapsed;
    }
    if (mEndTimer > loseTimer && mLevelLost && !mWinPending) {
        // Timer and flag are cleared before the replay is asked for, so the old delay is over by
        // the time the level restarts.
        mEndTimer = 0.0f;
        mLevelLost = false;
        replayLevel(true);
    } else if (_getWinTimer() < mEndTimer) {
        // From here _endLevel takes over; it also puts mEndTimer back to zero.
        mLevelWon = true;
        mWinPending = false;
    } else if (mEndTimer > WIN_ZOOM_DELAY && !mWinCuePlayed) {
        mSliderActive = false;
        _focusOnTobble(true);
        // Without this flag each later pass of the delay would start the camera move again.
        mWinCuePlayed = true;
    }
    // The second character celebrates once the camera has reached it.
    if (mWinPending && GameSettings::currentStoryline == SL_Bartle && mFocusedOnTobble &&
        !mCameraController->isAnimating()) {
        // Clearing the flag closes this block, so the animation is not restarted on the next pass.
        mFocusedOnTobble = false;
        if (mTobble) {
            mTobble->playAnimationFromGroup("Win", SkeletonActor::AnimationSoundState(2), APM_ONCE, 0, true);
        }
        mWorld->clearBartleAlgaeHider();
    }
}

// Decides how a timed bonus level ends: time up, world won, world over, or nothing yet. Most
// endings go through mWinPending and the usual win delay, even with no star filled; _showLevelEnd
// later tells success from failure by the number filled.
void Screen_RodurTest::_judgeBonusClock() {
    // Time is up one full second after the limit. With a limit of 30, a clock of 30.9 gives 0 and
    // play goes on, while 31.0 gives -1 and ends it.
    const bool timeUp = mBonusTimeLimit - static_cast<int>(std::floor(mBonusClock)) <= -1;
    const int filled = mWorld->getNumStarSuccesses(-1);
    bool decided = true;
    if (timeUp) {
        SoundManager::getInstancePtr()->stopMusic();
        if (filled > 0) {
            mWinPending = true;
        } else {
            // With nothing filled there is nothing to celebrate, so mLevelWon is set directly and
            // the win delay is skipped.
            mEndedWithoutFinish = true;
            mLevelWon = true;
        }
    } else if (mWorld->isGameWon()) {
        if (filled == 3) {
            mSkipWinFanfare = true;
        }
        if (filled == 0) {
            // The flag keeps _recordRegularResults from counting this round as finished.
            mEndedWithoutFinish = true;
        }
        mWinPending = true;
    } else if (mWorld->isGameOver()) {
        if (filled == 0) {
            mEndedWithoutFinish = true;
        }
        mWinPending = true;
        // Starts the delay at 60 percent, so a win time of 5 seconds has 2 left. As the timer is
        // no longer zero, _detectWin also skips the celebration.
        mEndTimer = 0.6f * _getWinTimer();
    } else {
        decided = false;
    }
    if (decided) {
        // The bonus clock and its limit replace play time and par time, so the score is later
        // worked out from them.
        mPlayTime = mBonusClock;
        mParTime = static_cast<float>(mBonusTimeLimit);
    }
}

// Closes a won level once: achievements, then the results, then the screen that shows them. The
// state is cleared last because the recording methods still read it, and clearing mLevelWon stops
// a second run.
void Screen_RodurTest::_endLevel() {
    if (!mLevelWon || !_playing()) {
        return;
    }
    mSessionTimesRetried = 0;
    if (GameSettings::currentStoryline == SL_Tobble) {
        if (onLevel(SL_Tobble, LASTDROP_ACHIEVEMENT_LEVEL_PACK_INDEX, LASTDROP_ACHIEVEMENT_LEVEL_INDEX) &&
            !mWorld->levelHasLostRodur()) {
            reportAchievement("ACH_LASTDROP");
        }
        if (onLevel(SL_Tobble, VORUZOD_DASH_ACHIEVEMENT_LEVEL_PACK_INDEX, VORUZOD_DASH_ACHIEVEMENT_LEVEL_INDEX) &&
            mPlayTime < VORUZOD_DASH_ACHIEVEMENT_TIME && mDucksSaved >= 3) {
            reportAchievement("ACH_VORUZOD_DASH");
        }
        if (onLevel(SL_Tobble, NO_CONVERTER_ACHIEVEMENT_LEVEL_PACK_INDEX, NO_CONVERTER_ACHIEVEMENT_LEVEL_INDEX) &&
            !mWorld->hasConvertedLiquid()) {
            reportAchievement("ACH_NO_CONVERTER");
        }
    }
    PropertyList results;
    // A negative challenge ID marks a regular level.
    if (GameSettings::currentLevelChallengeID < 0) {
        _recordRegularResults(results);
    } else {
        _recordChallengeResults(results);
    }
    _showLevelEnd(results);
    mLevelWon = false;
    mEndTimer = 0.0f;
    // -1 means nothing was found. It can be reset only now, since _recordFoundCollectible needs
    // the ID.
    mFoundCollectibleId = -1;
    // The pause makes _detectLoss and _detectWin return early while the results are up.
    mPaused = true;
    // On a Mystery level the count has been cut to 0 or 1 by now, so that is what is compared.
    mMaxDucksSaved = std::max(mMaxDucksSaved, mDucksSaved);
}

// Sends the raw count out as MysteryStars, then reduces mDucksSaved to 0 or 1. Type 2 needs
// exactly 10: 7 gives 0 and 10 gives 1, while another type with 3 gives 1. Call it once per
// ending, because a second call would turn type 2's 1 into 0.
void Screen_RodurTest::_applyMysteryClamp(PropertyList& results) {
    results.setValueForKey("MysteryStars", Property(mDucksSaved));
    if (mCurrentDuckType == 2 && mDucksSaved != 10) {
        mDucksSaved = 0;
    }
    mDucksSaved = std::clamp(mDucksSaved, 0, 1);
}

// Fills the list for the results popup, stores a better score and a found collectible, and finally
// broadcasts the win. The Mystery clamp has to come first, since the stars, the score and the
// event all use the reduced count.
void Screen_RodurTest::_recordRegularResults(PropertyList& results) {
    const bool mystery = GameSettings::currentStoryline == SL_Mystery;
    int totalMysteryStars = -1;
    if (mystery) {
        _applyMysteryClamp(results);
        totalMysteryStars = GameSettings::getStarCount(SL_Mystery);
    }
    const int extraDrops = mWorld->getExtraDropCount();
    results.setValueForKey("Stars", Property(mDucksSaved));
    results.setValueForKey("PlayTime", Property(mPlayTime));
    results.setValueForKey("ParTime", Property(mParTime));
    results.setValueForKey("Drops", Property(extraDrops));
    const int sounds = SoundManager::getInstancePtr()->soundCountForGroup(121);
    // Picks a sound by level: index 7 with 3 sounds gives 1. The absolute value keeps a negative
    // index from giving a negative result, and the test avoids a division by zero when the group
    // is empty.
    results.setValueForKey("SoundIndex",
                           Property(sounds > 0 ? std::abs(GameSettings::currentLevelIndex) % sounds : 0));

    // A level without a row has no stored score to beat.
    int storedPlayTime = -1;
    int storedBest = 0;
    {
        // Columns are read by position: 0 is stars, 1 play time, 2 best score. The braces end the
        // iterator's life before the updates further down.
        DatabaseIterator row(commaList({LevelInfoFieldNames[LI_Stars], LevelInfoFieldNames[LI_PlayTime],
                                        LevelInfoFieldNames[LI_BestScore]}),
                             LevelInfoTable, levelCondition(), LevelInfoFieldNames[LI_ID], levelKey());
        if (row.next()) {
            storedPlayTime = row.getIntAtIndex(1);
            storedBest = row.getIntAtIndex(2);
            if (row.getIntAtIndex(0) < mDucksSaved) {
                // Only the gain is passed on: 1 star stored and 3 now gives 2. Without a gain the
                // key is left out.
                results.setValueForKey("NewStars", Property(mDucksSaved - row.getIntAtIndex(0)));
            }
        }
    }
    if (mIsBonusLevel) {
        results.setValueForKey("IsBonusLevel", Property(1));
    }
    const std::vector<int> scores = GameSettings::calculateScores(wholeSeconds(mPlayTime), wholeSeconds(mParTime),
                                                                  mDucksSaved, extraDrops);
    // The total is the fourth entry; a shorter list counts as 0.
    const int total = scores.size() > 3 ? scores[3] : 0;
    if (extraDrops == 0 && !mIsBonusLevel && GameSettings::currentStoryline != SL_Bartle) {
        reportAchievement("ACH_SHALLOWBATH");
    }
    // Two bests are kept: mBestScore in this object and storedBest from the database. The row is
    // written only when both are beaten and the level belongs to a pack, that is, the pack index
    // is not -1.
    if (total > mBestScore) {
        mBestScore = total;
        if (GameSettings::currentLevelPackIndex != -1 && storedBest < total) {
            // A first score is stored without being announced as a high score: 0 stored and 900
            // now sets no flag, 800 stored and 900 now does.
            if (storedBest != 0) {
                results.setValueForKey("IsHiScore", Property(1));
            }
            // The new value must stand first, followed by the pack and level names for the
            // condition.
            DatabaseValues values = {Property(total)};
            for (const Property& key : levelKey()) {
                values.push_back(key);
            }
            DatabaseManager::updateEntry(LevelInfoTable, isParameter(LevelInfoFieldNames[LI_BestScore]),
                                         levelCondition(), values);
        }
    }
    if (mFoundCollectibleId != -1) {
        // A find takes precedence over a sighting. A collectible that was merely seen raises its
        // alert once, until mCollectibleSightReported is cleared.
        _recordFoundCollectible(results);
    } else if (mCollectibleSighted && !mCollectibleSightReported) {
        mCollectibleSightReported = true;
        results.setValueForKey("CollectibleAlert", Property(1));
    }
    if (GameSettings::currentLevelIsSecret) {
        results.setValueForKey("AttemptPackUnlock", Property(0));
    }
    if (!mEndedWithoutFinish) {
        ++mSessionTimesFinished;
    }
    if (GameSettings::currentStoryline == SL_Bartle) {
        results.setValueForKey("IsBartle", Property(1));
    }
    if (mystery) {
        results.setValueForKey("IsMystery", Property(1));
        results.setValueForKey("StarType", Property(mCurrentDuckType));
        results.setValueForKey("TotalMysteryStars", Property(totalMysteryStars));
    }
    PropertyList win;
    win.setValueForKey("Time", Property(mPlayTime));
    win.setValueForKey("Stars", Property(mDucksSaved));
    // This is the play time read from the level's row above, or -1 if there was no row.
    win.setValueForKey("TotalTime", Property(storedPlayTime));
    win.setValueForKey("BonusRodur", Property(extraDrops));
    win.setValueForKey("SessionTimesPlayed", Property(mAttemptNumber));
    win.setValueForKey("SessionTimesFinished", Property(mSessionTimesFinished));
    win.setValueForKey("SessionTimesRetried", Property(mSessionTimesRetried));
    _broadcastLevelEvent("Win", win);
}

// Unlocks the item in its own table and then notes its ID in the level's row, so both records have
// to agree. It relies on mFoundCollectibleId still holding the find.
void Screen_RodurTest::_recordFoundCollectible(PropertyList& results) {
    const char* table = mCollectibleIsFood ? FoodInfoTable : CollectibleInfoTable;
    DatabaseManager::updateEntry(table, "Unlocked = ?", "ID = ?", {Property(1), Property(mFoundCollectibleId)});
    results.setValueForKey("CollectibleID", Property(mFoundCollectibleId));
    results.setValueForKey("IsNewCollectible", Property(mCollectibleIsNew ? 1 : 0));
    // Builds a text key rather than the name itself: food with ID 12 gives FOOD_NAME_12.
    results.setValueForKey("CollectibleName", Property(std::string(mCollectibleIsFood ? "FOOD" : "ITEM") + "_NAME_" +
                                                       StringHelper::intToStr(mFoundCollectibleId)));
    results.setValueForKey("BartleCollectible", Property(mCollectibleIsFood ? 1 : 0));
    DatabaseValues values = {Property(mFoundCollectibleId)};
    for (const Property& key : levelKey()) {
        values.push_back(key);
    }
    DatabaseManager::updateEntry(LevelInfoTable, isParameter(LevelInfoFieldNames[LI_CollectibleFound]),
                                 levelCondition(), values);
}

// A challenge fills in the popup's list but writes no score and broadcasts no win from here. The
// finished count goes up without a look at mEndedWithoutFinish.
void Screen_RodurTest::_recordChallengeResults(PropertyList& results) {
    if (GameSettings::currentLevelIsMyst) {
        results.setValueForKey("IsMystery", Property(1));
        if (GameSettings::currentStoryline == SL_Mystery) {
            // The clamp must run before Stars is set, or the popup would get the raw count.
            _applyMysteryClamp(results);
            results.setValueForKey("Stars", Property(mDucksSaved));
            results.setValueForKey("StarType", Property(mCurrentDuckType));
        }
    } else {
        results.setValueForKey("IsBartle", Property(1));
    }
    results.setValueForKey("ChallengeID", Property(GameSettings::currentLevelChallengeID));
    results.setValueForKey("AttemptPackUnlock", Property(0));
    ++mSessionTimesFinished;
}

// Chooses between three endings: a label on this screen for the editor or a requested bonus exit,
// the results popup, or the dialogue for a bonus level with nothing filled.
void Screen_RodurTest::_showLevelEnd(const PropertyList& results) {
    if (mCameFromEditor || mBonusExitRequested) {
        if (Widget* widget = mWidgetManager->getWidget(7)) {
            // The type is checked because the static_cast below does no check of its own.
            if (widget->getWidgetType() == WT_LABEL) {
                auto* title = static_cast<Widget_Label*>(widget);
                title->setTextDisplayColor(Color::White);
                title->setBGColorBlend(Color::White);
                // The shown number is the extra drops plus 20, so 4 drops read as 24/30.
                title->setText("LEVEL WON! (" + StringHelper::intToStr(mWorld->getExtraDropCount() + 20) + "/30)");
            }
            widget->setVisible(true);
        }
        // Leaves before the commit, because no screen was pushed.
        return;
    }
    if (!mIsBonusLevel || mWorld->getNumStarSuccesses(-1) > 0) {
        ScreenManager::pushScreen(ST_Popup, results);
        mWorld->checkOneTimeAchievements();
    } else if (!mTransition) {
        SoundManager::getInstancePtr()->playSoundFromGroup(11, 1.0f, 1.0f);
        PropertyList dialogue;
        dialogue.setValueForKey("DialogueType", Property(1));
        dialogue.setValueForKey("Header", Property(TextManager::getString("BONUS_FAIL_TITLE")));
        dialogue.setValueForKey("Body", Property(TextManager::getString(
                                            GameSettings::currentStoryline == SL_Bartle ? "BONUS_FAIL_BODY_BARTLE"
                                                                                         : "BONUS_FAIL_BODY")));
        dialogue.setValueForKey("ID", Property(6));
        ScreenManager::pushScreen(ST_Dialogue, dialogue);
    }
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
