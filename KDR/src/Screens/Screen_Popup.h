#pragma once

#include "Screens/CDScreen.h"
#include "Screens/MysteryShowStage.h"
#include "ShowerCurtain.h"

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <string>
#include <vector>

namespace Vorlane {
class ParticleSet;
class RenderTexture2D;
class SkeletonActor;
class SoundEffectInstance;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

class Screen_RodurTest;

// The level results, shown over the play screen behind a closing curtain: the headline,
// stars, score rows and buttons are revealed in timed stages, then the curtain opens again on
// the replayed or next level, or the popup leaves for another screen. Under the mystery show
// it serves as that show's curtain and stage. Loop thread only.
class Screen_Popup : public CDScreen, public Vorlane::MessageReceiver, public MysteryShowStage {
public:
    struct CurtainValues {
        Vorlane::Vector2 mStartPos;
        Vorlane::Vector2 mEndPos;
        int mDirection;
        float mProgress;
        float mStartSpread;
        float mEndSpread;
    };

    static const float POLE_IN_DURATION;
    // The byte limits of the texts a single value is put into.
    static const size_t MESSAGE_TEXT_LIMIT = 128;
    static const size_t LABEL_TEXT_LIMIT = 512;

    Screen_Popup();
    ~Screen_Popup() override;

    void enter() override;
    void exit() override;
    void recreateGraphicsContext() override;
    void beingStacked() override;
    void regainedTop() override;
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void touchMoved(int, Vorlane::Vector2, Vorlane::Vector2) override {}
    void backKeyPressed() override;
    void accelerometerChanged(float x, float y, float z) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    void goLevelSelect();
    void startExiting() override;
    Vorlane::Vector2 getStageTranslation() const override;

    // The text with its first "%s" replaced by the value, cut to fit limit - 1 bytes: texts
    // from the table are never used as formats, so a stray directive in one stays text.
    static std::string fillIn(const std::string& text, const std::string& value, size_t limit);
    // The like count as shown: one decimal from ten thousand on, with "K" or "M", the
    // decimal dropped when it is 0.
    static std::string likeCountText(int count);
    // The callout of the time left under par; empty when there is none to show.
    static std::string bonusTimeText(float playTime, float parTime);
    // The reveal's star stage: 0.15 s per star, at least one.
    static float starStageDuration(int stars);

private:
    friend struct PopupTestAccess;

    // Set-up.
    void _chooseResultsMusic(const Vorlane::PropertyList& properties);
    void _setupRenderTextureBuffer();
    void _takeCharacter();
    void _loadParticleTextures();
    void _setupCurtains();
    void _applyPackTextures();
    Screen_RodurTest* _playScreen() const;

    // Widgets and texts.
    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _curveLoadCallback(void* parameters);
    void _labelContinueButton();
    void _setupMysteryStars();
    void _correctLayout();
    void _takeRestPositions();
    void _writeTitleAndScores();
    void _addBonusTimeLines();
    void _showCollectible();
    void _showChallengeDescription();
    void _announceUnlockedPack();

    // Curtains, particles and drawing.
    void _transitionEnter(float duration);
    void _transitionExit(float duration);
    void _transitionExitLeft(float duration);
    void _startCurtainMove(float duration, float progress, int direction);
    void _transitionUpdate(float dt);
    bool _transitionIsMoving() const { return mCurtainValues[0].mDirection != 0; }
    void _placeBartlePanels(float progress);
    // One particle of the popup's kind: a random angle and spin, its end size and fade set.
    static void _emit(Vorlane::ParticleSet& set, const Vorlane::Vector2& position, const Vorlane::Vector2& previous,
                      float size, float endSize, float life, float fadeLength, int texture);
    void _addPanelDust();
    void _particleFadeOut();
    void _addMysteryParticles(const Vorlane::Vector2& position, int count);
    void _drawCurtainOnly();
    void _drawResults();
    void _drawIntoRenderTexture();

    // Stages.
    void _updateStage(float dt);
    void _stageCharacterEntry(float dt);
    void _startCharacterAnimation();
    void _stagePanelsAndStars(float dt);
    void _stageScoreRows(float dt);
    void _stageButtons(float dt);
    void _stageCollectible(float dt);
    void _endOfIntro() {}

    // Ambient particles and the mystery finale.
    void _updateAmbientParticles(float dt);
    void _addSteamPuff();
    void _addStageGlow();
    void _updateMysteryFinale(float dt);
    void _convertStar(bool firstFrame);
    void _countMysteryStar(bool firstFrame);
    void _moveSpotlight(float dt);

    // Exit, counter and callouts.
    void _updateCurtainOpening(float dt);
    void _updateScoreCounter();
    void _updateCallouts(float dt);
    void _updateExit(float dt);
    void _fadeResultsOut();
    void _switchLevel();
    void _updateCollectibleRays();
    void _restartChallenge();
    void _startExit(bool replay, bool exitLeft);
    void _leaveTo(unsigned int screen);
    void _gotSE(void* params);

    // Achievements and likes.
    int _checkLevelPackCompletionAchievement();
    int _check3StarPackAchievement();
    int _checkCollectibleFoundAchievements();
    std::string _levelPackCompletionAchievement() const;
    std::string _threeStarPackAchievement() const;
    std::string _collectibleFoundAchievement() const;
    static int _report(const std::string& identifier);
    void _pressLike();
    void _requestLikeCount() const;
    void _showDialogue(int id, int type, const char* header, const char* body);
    void _updateFacebookLikeLabel(const std::string& format);
    void _wrapLikeText();
    void _hideLikeAndEnlargenLikeLabel();
    int _answerLikeCount(const Vorlane::PropertyList& properties);
    void _answerNetworkState(const Vorlane::PropertyList& properties);
    void _answerLogin(const Vorlane::PropertyList& properties);
    void _answerLike(const Vorlane::PropertyList& properties);

    // Widget helpers: a widget that the layout lacks is passed over.
    Vorlane::Widget* _widget(int id) const { return mWidgetManager->getWidget(id); }
    void _show(int id, bool visible) const;
    void _place(int id, const Vorlane::Vector2& position) const;
    void _blend(int id, const Vorlane::Color& colour) const;
    void _textColour(int id, const Vorlane::Color& colour) const;
    void _setText(int id, const std::string& text) const;
    Vorlane::Vector2 _position(int id) const;
    float _ease(const Vorlane::SharedPtr<Vorlane::Curve>& curve, float position) const;
    static Vorlane::Vector2 _screenPoint(float x, float y);

    float mPlayTime;
    float mParTime;
    bool mIsHiScore;
    int mStars;
    int mNewStars;
    int mDrops;
    int mCollectibleID;
    bool mIsNewCollectible;
    std::string mCollectibleName;
    bool mCollectibleAlert;
    bool mBartleCollectible;
    int mChallengeID;
    Vorlane::Color mMessageColor;
    Vorlane::Color mCollectibleTextColor;
    std::vector<std::string> mMessages;
    float mMessageTime;
    int mMessageIndex;
    bool mFadeLastMessage;
    bool mEnlargeLikeLabel;
    ShowerCurtain mCurtains[2];
    CurtainValues mCurtainValues[2];
    float mCurtainRate;
    float mCurtainDuration;
    int mCurtainCount;
    float mCloseTime;
    bool mExitLeft;
    int mShownScore;
    int mScore;
    bool mLevelPreloaded;
    int mCharacterKind;
    int mStage;
    Vorlane::SharedPtr<Vorlane::Curve> mEaseInOutCurve;
    Vorlane::SharedPtr<Vorlane::Curve> mEaseOutCurve;
    Vorlane::SharedPtr<Vorlane::Curve> mBounceFadeCurve;
    float mStageTime;
    bool mExiting;
    bool mCurtainOpenStarted;
    bool mLevelReady;
    bool mReplay;
    bool mLevelRequested;
    float mSpinAngle;
    Vorlane::SkeletonActor* mCharacterActor;
    Vorlane::Color mCharacterColor;
    float mGlowAlpha;
    bool mShowLikeButton;
    bool mUserLikes;
    bool mRequestLikesAfterLike;
    bool mLikeSucceeded;
    Vorlane::SharedPtr<Vorlane::RenderTexture2D> mRenderTexture;
    std::string mTileTextureName;
    Vorlane::SharedPtr<Vorlane::Texture> mLightingTexture;
    Vorlane::Color mLightingColor;
    Vorlane::SharedPtr<Vorlane::Texture> mSpotlightTexture;
    Vorlane::Vector2 mSpotlightPos;
    Vorlane::Vector2 mSpotlightSize;
    float mSpotlightTime;
    Vorlane::Vector2 mSpotlightBasePos;
    Vorlane::Vector2 mSpotlightBaseSize;
    Vorlane::Color mLightingTint;
    Vorlane::Vector2 mLayoutVectors[13];
    int mCurvesLoaded;
    Vorlane::ParticleSet* mAmbientParticles;
    Vorlane::ParticleSet* mBurstParticles;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>> mParticleTextures;
    int mSteamChance;
    int mGlowChance;
    bool mIsBonusLevel;
    bool mIsMysteryLevel;
    bool mAttemptPackUnlock;
    bool mDrawEnabled;
    bool mUpdateEnabled;
    bool mAchievementEarned;
    bool mLikePending;
    int mStarType;
    int mMysteryStars;
    Vorlane::Vector2 mBonusLabelPos;
    Vorlane::Color mBonusTextColor;
    float mBonusTextScale;
    int mTotalMysteryStars;
    bool mHasNewStars;
    float mStageTimeAtExit;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mMusic;
    float mTotalTime;
    int mLikeCount;
    bool mCurtainOnly;
    bool mRestartChallengePending;
    // The results music chosen by the inputs: group -1 for none.
    int mMusicGroup;
    int mMusicIndex;
    // The sound requests' answer, let go of when the popup goes.
    Vorlane::CallbackPtr mSoundArrived;
};

}  // namespace Cascadoria
