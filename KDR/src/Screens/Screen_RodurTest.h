#pragma once

#include "GameConstants.h"
#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/AABB.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <string>
#include <vector>

namespace Vorlane {
class Camera;
class CameraController;
class Curve;
class SkeletonActor;
class SoundEffectInstance;
class SoundManager;
class Sprite;
class SpriteBatch;
class Texture;
class Transition;
class Widget_FingerCatcher;
class Widget_Slider;
}  // namespace Vorlane

namespace Cascadoria {

class World;

// The play screen: one level at a time in its own world, framed by a camera, with the
// heads-up display of its layout. Retries and next levels reload the world inside the same
// screen. Loop thread only.
class Screen_RodurTest : public CDScreen, public Vorlane::MessageReceiver {
public:
    static const float TITLE_TIME;
    static const float TITLE_FADE_LENGTH;
    static const float TOBBLE_WIN_TIMER;
    static const float BARTLE_WIN_TIMER;
    static const float WIN_ZOOM_DELAY;
    static const float loseTimer;
    static const float SCROLL_PROMPT_WAIT;
    static const float TOBBLE_COOLOFF_TIME;
    static const float POLL_DIRT_TIME;
    static const float FIRST_CUT_TIME;
    static const float ROCKING_ANIM_LENGTH;
    static const float ROCKING_FACTOR;
    static const float COLLECTIBLE_ANIM_LENGTH;
    static const float CHALLENGE_PROMPT_ANIM_LENGTH;
    static const int DEFAULT_BONUS_TIME = 10;

    Screen_RodurTest();
    ~Screen_RodurTest() override;

    void enter() override;
    void exit() override;
    void recreateGraphicsContext() override;
    void beingStacked() override;
    void regainedTop() override;
    void update(float elapsedSeconds, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void touchDown(int touchId, Vorlane::Vector2 position) override;
    void touchMoved(int touchId, Vorlane::Vector2 position, Vorlane::Vector2 previous) override;
    void touchUp(int touchId, Vorlane::Vector2 position) override;
    void scrollWheelUp() override;
    void scrollWheelDown() override;
    void backKeyPressed() override;
    void accelerometerChanged(float x, float y, float z) override;

    void handleFocus(Vorlane::Widget* widget, Vorlane::FocusEvent event) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    void setIsDrawPause(bool paused) { mDrawPaused = paused; }
    // The level (first or reloaded) is ready to play.
    bool finishedLoading() const { return mLevelPartLoaded && mLevelReady && mLoadComplete; }
    bool isPlatinumRun() const;

    // A retry of the current level (quick: the HUD, a message or a loss; else the results)
    // and the next level of the pack, both behind the screen's own fade.
    void replayLevel(bool quick);
    void nextLevel(bool fade, bool skip);
    void _goToWorldSelectPuppetShowExists(void* parameters);
    // Seconds cut toward zero; times from a level file or a long session stay within an int.
    static int wholeSeconds(float seconds);
    // A path from the database that stays inside the data root.
    static bool isContentPath(const std::string& path);

    // With false only counts one more play; with true writes the pending statistics.
    void preloadLevel(bool commit);
    // mWorld must be null. A metafile of one character or none is derived from the level file.
    void loadLevel(const std::string& levelFile, const std::string& metaFile);

    // The world's done-callback and the layout's completion; whichever comes second runs
    // _finalLoadStep.
    void _loadLevelPart2(void* unused);
    void _finishedLoadingWidgets(void* parameters) override;
    void _finalLoadStep();
    void _buildUI();

    bool _playing() const { return mPlayMode == 1; }
    float _getTitleDuration() const;
    static float _getWinTimer();

    // Camera (world units, y up) against the screen (pixels, y down).
    Vorlane::Vector2 _worldToScreen(const Vorlane::Vector2& position) const;
    Vorlane::Vector2 _screenToWorld(const Vorlane::Vector2& position) const;
    Vorlane::Vector2 _worldSizeToScreenSize(const Vorlane::Vector2& size) const;
    void _clipCameraToWorld();
    void _setCameraFromSlider();
    void _setSliderFromCamera();
    void _setScreenTopInWorld(Vorlane::AABB worldBounds);
    void _focusOnTobble(bool queued);
    void _focusOnPosition(const Vorlane::Vector2& position, float zoomFactor, float moveTime, float holdTime,
                          bool queued, bool linear);
    void _updateTobbleButtonPlacement();

    void _drawEndcaps();
    void _drawPlatinumDuck(Vorlane::SpriteBatch* batch);

    // The platinum-duck show: one stage further, its clock, and its sounds.
    void _goNextPlatinumDuckPS();
    void _updatePlatinumDuckPS(float elapsed);
    void _grabAndPlayMysteryDuckSound(CascadoriaConstants::SoundIndexes group, int index);
    void _gotMysterySE(void* data);

    void _bombCallback(void* data);
    void _collectibleCallback(void* data);
    void _showChallengeDialog();

private:
    friend struct PlayScreenTestAccess;
    friend struct PlatinumDuckTestAccess;

    // Moves the slider by one wheel step in the given direction (+1 up, -1 down).
    void _stepSliderByWheel(float direction);
    // The player has zoomed: the zoom hint goes away.
    void _finishZoomHint();
    void _passFingersToWorld(Vorlane::Widget_FingerCatcher& catcher, const Vorlane::Widget::WidgetActionRet& ret);
    void _followSlider();
    void _commitLevelStatistics();
    // Steps the world at the fixed rate for one frame.
    void _stepWorld(float elapsed);
    void _moveSliderTowardsHome(float elapsed);
    // The slider range in world y: the world's bottom to its top.
    void _sliderRange(float& bottom, float& top) const;
    void _recordDuckSlotHomes();
    void _readLevelProperties();
    void _showWidget(int id, bool visible);
    void _broadcastDisabled(bool disabled);
    bool _onTiltLevel() const { return mIsBonusLevel && !mIsMysteryLevel; }
    // The frame's steps.
    bool _advanceReload(float elapsed);
    void _leavePack();
    void _leaveBonusLevel();
    void _updateSideCharacter(float elapsed);
    void _startPlatinumDuck();
    // The stage just entered, by the duck kind.
    void _enterMegaDuckStage();
    void _enterBabyDuckStage();
    void _enterTeleportDuckStage();
    // Slow motion on gives the world (and, when asked, the ducks) the heavy intro's speed;
    // off gives both full speed.
    void _setPlatinumSlowMotion(bool on, bool ducksToo);
    // Onto the position over 80 % of the stage; the zoom out first holds there for 10 %.
    void _platinumZoomIn(const Vorlane::Vector2& position, float zoomFactor);
    void _platinumZoomOut(const Vorlane::Vector2& position, float zoomFactor);
    void _lightBabyDucksInTurn();
    void _drawPlatinumGlow(Vorlane::SpriteBatch& batch);
    void _drawFlyingStars(Vorlane::SpriteBatch& batch);
    void _countDownRelaunch();
    void _detectLoss();
    void _reactToLoss(const char* event, const char* animationGroup);
    void _countPoisonWaterLoss();
    void _detectWin(float elapsed);
    void _celebrateWin();
    void _runEndDelay(float elapsed);
    void _judgeBonusClock();
    void _endLevel();
    void _applyMysteryClamp(Vorlane::PropertyList& results);
    void _recordRegularResults(Vorlane::PropertyList& results);
    void _recordFoundCollectible(Vorlane::PropertyList& results);
    void _recordChallengeResults(Vorlane::PropertyList& results);
    void _showLevelEnd(const Vorlane::PropertyList& results);
    void _tapCharacter();
    // HUD animation.
    void _paint(int id, const Vorlane::Color& colour, bool text, bool background);
    float _bounce(float t) const;
    void _updateMusicFadeIn(float elapsed);
    void _updateTitleCard(float elapsed);
    void _updateBonusLevel(float elapsed);
    void _showBonusClock(int remaining, float elapsed);
    void _updateDuckCounters();
    void _setSlotPicture(int id, const std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& textures, int category);
    void _updateCollectibleIcon(float elapsed);
    void _updateIdleAnimation(float elapsed);
    void _updateIntroFocus(float elapsed);
    void _updateDigHint(float elapsed);
    void _updateZoomHint(float elapsed);
    // Replay and next level.
    void _broadcastLevelEvent(const char* eventType, const Vorlane::PropertyList& extra);
    void _startCoveringTransition(float duration);
    std::string _replayLevelFile() const;
    bool _findNextPackLevel(std::string& nextFile);
    static std::string _levelShorthand();
    void _drawLevel();
    void _drawHud();
    // The steps of _finalLoadStep.
    void _placeTitleCard();
    std::string _levelTitle() const;
    void _placeDuckSlots();
    void _placeDuckSlotsInTwoRows();
    void _placeStartingView();
    void _armZoomHint();
    void _ensureHintWidgets();
    void _createDigHint();
    void _startLevelMusic(Vorlane::SoundManager* sound);
    void _placeBartleCameo();

    bool mSuppressMotionBlur = false;
    int mPlayMode = 1;
    float mPhysicsAccumulator = 0.0f;
    float mGameSpeed = 1.0f;
    World* mWorld = nullptr;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>> mHudDuckEmptyTextures;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>> mHudDuckFilledTextures;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>> mHudDuckDeadTextures;
    std::vector<Vorlane::Vector2> mHudDuckHomePositions;
    std::vector<Vorlane::Vector2> mHudDuckHomeScales;
    Vorlane::SharedPtr<Vorlane::Texture> mEndcapTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mLevelEndCapTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mEndcapGradientTexture;
    std::string mLevelFile;
    float mPackEndDelay = 0.0f;
    bool mReplaying = false;
    bool mPackEndPending = false;
    bool mNextLevelPending = false;
    std::string mNextLevelFile;
    std::string mNextMetaFile;
    int mDucksSaved = 0;
    int mDucksLost = 0;
    int mMaxDucksSaved = 0;
    bool mPaused = false;
    bool mLevelWon = false;
    bool mShowTopEdge = true;
    bool mShowBottomEdge = true;
    float mEndTimer = 0.0f;
    bool mCameFromEditor = false;
    bool mPlatinumRun = false;
    bool mLevelLost = false;
    bool mWinPending = false;
    bool mWinCuePlayed = false;
    bool mIntroCameraMove = false;
    Vorlane::Widget_Slider* mZoomSlider = nullptr;
    bool mSliderActive = false;
    Vorlane::Vector2 mSliderHomePos;
    float mTitleTimer = 0.0f;
    float mPlayTime = 0.0f;
    float mParTime = -1.0f;
    int mBestScore = 0;
    int mFoundCollectibleId = -1;
    bool mCollectibleIsNew = false;
    bool mCollectibleSighted = false;
    bool mCollectibleSightReported = false;
    Vorlane::SharedPtr<Vorlane::Curve> mBounceFadeCurve;
    float mCollectibleBounceTimer = -1.0f;
    Vorlane::Vector2 mCollectibleIconStartPos;
    Vorlane::Vector2 mCollectibleIconEndPos;
    Vorlane::Vector2 mCollectibleIconStartSize;
    Vorlane::Vector2 mCollectibleIconEndSize;
    float mCollectibleFlyTimer = -1.0f;
    bool mCollectibleIsFood = false;
    int mAttemptNumber = 0;
    int mSessionTimesFinished = 0;
    int mSessionTimesRetried = 0;
    Vorlane::Camera* mCamera = nullptr;
    Vorlane::CameraController* mCameraController = nullptr;
    Vorlane::SkeletonActor* mTobble = nullptr;
    Vorlane::Transition* mTransition = nullptr;
    bool mTransitionCovered = false;
    bool mLevelPartLoaded = false;
    bool mWidgetsLoaded = false;
    bool mLevelReady = false;
    bool mLoadComplete = true;
    bool mDrawPaused = false;
    bool mIsBonusLevel = false;
    bool mIsMysteryLevel = false;
    bool mHeavyIntro = false;
    float mHeavyIntroGameSpeed = 1.0f;
    bool mBonusExitRequested = false;
    int mBonusTimeLimit = DEFAULT_BONUS_TIME;
    float mBonusClock = 0.0f;
    float mBonusTickTime = 0.0f;
    Vorlane::Vector2 mBonusTimerLabelSize;
    float mBonusTimerTextScale = 1.0f;
    bool mBonusCountdownActive = false;
    bool mBonusTenSecondCue = false;
    Vorlane::Sprite* mTiltPromptSprite = nullptr;
    bool mEndedWithoutFinish = false;
    bool mSkipIntro = false;
    int mTitleExtraWidgetId = 17;
    Vorlane::Vector2 mCameraHomePos;
    Vorlane::Vector2 mCameraHomeSize;
    Vorlane::Vector2 mCameraTopAllowance;
    float mTobbleIdleDelay = 0.0f;
    float mIntroFocusTimer = 0.0f;
    bool mFocusedOnTobble = false;
    bool mLongTitle = false;
    bool mHintActive = false;
    float mHintTimer = -1.0f;
    bool mHintClosing = false;
    float mHintFadeTimer = 0.0f;
    bool mHintSecondLine = false;
    bool mZoomHintEnabled = false;
    // Starts done, so that the wheel leaves the dig hint alone until a level start arms it.
    bool mZoomHintDone = true;
    float mZoomHintWait = 0.0f;
    bool mPerformanceTest = false;
    Vorlane::SkeletonActor* mBartleActor = nullptr;
    Vorlane::AABB mViewBounds;
    bool mMusicFadeIn = false;
    float mMusicFadeTime = -1.0f;
    bool mSkipWinFanfare = false;
    float mTapCooldown = 0.0f;
    float mScreenTime = 0.0f;
    float mTotalPlayTime = 0.0f;
    bool mResultsPushed = false;
    bool mShowingBottom = false;
    bool mWasShowingBottom = false;
    std::string mLevelRequirements;
    int mChallengeAvailable = -1;
    int mMysteryChallengeAvailable = -1;
    int mRelaunchFrames = 0;
    int mCurrentDuckType = 0;
    int mPlatinumDuckStage = 0;
    int mPlatinumDuckType = 0;
    float mPlatinumStageTime = 0.0f;
    float mPlatinumStageLength = 0.0f;
    Vorlane::Vector2 mPlatinumDuckPos;
    Vorlane::SharedPtr<Vorlane::Texture> mTeleportGlowTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mTeleportBurstTexture;
    float mPlatinumSpinTime = 0.0f;
    Vorlane::SharedPtr<Vorlane::Texture> mStarGreenTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mStarYellowTexture;
    bool mPlatinumSequenceRunning = false;
    bool mPlatinumInputAllowed = true;
    bool mMegaIntroShown = false;
    bool mBabyIntroShown = false;
    bool mPlatinumHeavyMode = false;
    bool mTeleportIntroShown = false;
    float mPlatinumDelay = 0.0f;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mMysterySoundInstance;
};

}  // namespace Cascadoria
