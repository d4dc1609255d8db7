#pragma once

#include "Screens/CDScreen.h"

#include "GameConstants.h"

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <map>
#include <string>
#include <vector>

namespace Vorlane {
class Message;
class ParticleSet;
class SkeletonActor;
class Sprite;
class Widget;
class Widget_Label;
class Widget_PushButton;
}  // namespace Vorlane

namespace Cascadoria {

class SeaweedStrand;

// Screen 2: the levels of the current pack as up to twenty buttons with their ducks, the
// pack's title and duck total, the storyline's character, bubbles, and in the lost-levels
// storyline a treasure chest, gift pictures and seaweed. Without a current pack it browses
// the level files of the content folder for the level editor.
class Screen_LevelSelect : public CDScreen, public Vorlane::MessageReceiver {
public:
    static constexpr float JIGGLE_LENGTH = 0.5f;
    static constexpr float CURVE_FACTOR = 0.25f;
    static constexpr int MAX_PARTICLES = 50;
    static constexpr float mCalendarSpriteFadeTime = 1.0f;
    static constexpr float mCalendarUnlockWaitTime = 0.25f;
    static constexpr float SCREENSHOT_FADE_TIME = 0.6f;
    static constexpr float BONUS_LEVEL_SLIDE_TIME = 1.0f;
    static const char* const mCalendarLevelIconTextures[3];
    static const char* const mCalendarLevelIconSprites[3];
    static const char* const mTreasureLidSprite;
    static const char* const mTreasureBodySprite;

    // The buttons of the layout: level i of the pack has button i + 10.
    static const int FirstLevelButton = 10;
    static const int MaxLevelButtons = 20;

    Screen_LevelSelect();
    ~Screen_LevelSelect() override;

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList& list) override;
    void touchMoved(int finger, Vorlane::Vector2 current, Vorlane::Vector2 previous) override;
    void notifyTransitionPhaseChange(unsigned int phase) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override;
    int messageRx(const Vorlane::Message& message) override;

    // Read-only views for whoever inspects the screen's state.
    const std::vector<std::string>& getLevelNames() const { return mLevelNames; }
    const std::vector<std::string>& getLevelFiles() const { return mLevelFiles; }
    const std::vector<bool>& getLevelUnlocked() const { return mLevelUnlocked; }
    const std::vector<int>& getSpinningWidgetIds() const { return mSpinningWidgetIds; }
    const std::vector<std::string>& getFolders() const { return mFolders; }
    const std::vector<Vorlane::Sprite*>& getGiftSprites() const { return mGiftSprites; }
    Vorlane::Widget* getGiftButton(Vorlane::Sprite* gift) const;
    const std::vector<SeaweedStrand*>& getSeaweedBack() const { return mSeaweedBack; }
    const std::vector<SeaweedStrand*>& getSeaweedFront() const { return mSeaweedFront; }
    Vorlane::SkeletonActor* getCharacter() const { return mCharacter; }
    Vorlane::Sprite* getTreasureBody() const { return mTreasureBody; }
    Vorlane::Sprite* getTreasureLid() const { return mTreasureLid; }
    Vorlane::ParticleSet* getParticles() const { return mParticles; }
    const std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& getParticleTextures() const { return mParticleTextures; }
    Vorlane::WidgetManager& getWidgets() { return *CDScreen::mWidgetManager; }
    float getGiftUnlockDelay() const { return mGiftUnlockDelay; }
    float getLevelTextScale() const { return mLevelTextScale; }
    Vorlane::Vector2 getLevelButtonSize() const { return mLevelButtonSize; }
    Vorlane::Color getLevelTextColor() const { return mLevelTextColor; }
    Vorlane::Color getShareTextColor() const { return mShareTextColor; }
    Vorlane::Vector2 getGiftScale() const { return mGiftScale; }
    Vorlane::Vector2 getGiftStartScale() const { return mGiftStartScale; }
    int getBonusButtonId() const { return mBonusButtonId; }
    Vorlane::Vector2 getBonusSlideFrom() const { return mBonusSlideFrom; }
    Vorlane::Vector2 getBonusSlideTo() const { return mBonusSlideTo; }
    float getBonusFadeTimer() const { return mBonusFadeTimer; }
    int getBonusFadeButtonId() const { return mBonusFadeButtonId; }
    int getGiftIndex() const { return mGiftIndex; }
    bool isGiftGrowing(size_t gift) const { return gift < mGiftGrowing.size() && mGiftGrowing[gift]; }
    float getJiggleTimer() const { return mJiggleTimer; }
    float getMusicFadeTimer() const { return mMusicFadeTimer; }
    bool isShareActive() const { return mShareActive; }
    int getShareState() const { return mShareState; }
    float getShareFade() const { return mShareFade; }
    Vorlane::Widget* getSlidingButton() const { return mSlidingButton; }
    int getParticleLayer() const { return mParticleLayer; }
    const std::vector<std::string>& getFolderEntries() const { return mFolderEntries; }

private:
    // The LevelInfo Type of a level that opens and closes by its dates.
    static const int CalendarLevelType = 2;

    // Widget ids of the layouts.
    enum LayoutWidget : int {
        W_EditModeIconList = 0,
        W_DuckTotal = 2,
        W_BonusMarker = 30,
        W_PackBackground = 100,
        W_ScrollingTileBack = 102,
        W_ScrollingTileFront = 103,
        W_Title = 110,
        W_FirstShareButton = 200,
        W_SecondShareButton = 201,
        W_BadgeTemplate = 500,
        W_FirstBadge = 501,
        W_FirstStarburst = 600,
        W_TextButton = 700,
        W_FirstGiftPicture = 3010,
        W_ChestBodyAnchor = 3021,
        W_ChestLidAnchor = 3022,
        W_BonusSlideStart = 3023,
        W_BonusSlideEnd = 3024,
        W_FirstBackSeaweed = 3030,
        W_FirstFrontSeaweed = 3040,
        W_LightingOverlay = 4000,
        W_BackButton = 1,
        W_EditModeToggle = 99,
        W_BrowserScroll = 699,
        W_BrowserList = 701,
        W_FirstBrowserEntry = 703,
        W_ServiceRequestButton = 6000,
    };

    void _buildUI();
    void _startMusic();
    void _finishedLoadingWidgets(void* result) override;
    void _loadLevelList();

    // Steps of building the widgets once the layout has loaded.
    void _styleLevelButtons();
    void _createTreasureChest();
    void _dressFromPack();
    void _showDuckTotal();
    void _showTitle();
    void _createGiftPicturesAndSeaweed();
    void _createSeaweed(int firstAnchor, std::vector<SeaweedStrand*>& strands);

    // Steps of the level list.
    void _showBonusLevel(int row, const std::string& name, bool& unlocked);
    void _setLevelUnlocked(const std::string& name, bool unlocked);
    void _applyCalendarDates(int row, const std::string& name, long startDate, long endDate, bool& unlocked,
                             bool& giftHere, bool& giftSound, bool& firstGift);
    void _showOpenLevel(int row, int stars, int collectibleFound, bool giftHere);
    void _addBadge(int row, int collectibleFound);
    void _showLockedCalendarLevel(int row);
    void _createGift(int row, bool& firstGift);
    void _emitChestConfetti();
    void _sendFolderListingRequest();

    // Frame update steps.
    void _startPendingLevel();
    void _updateJiggle(float dt);
    void _updateGifts(float dt);
    void _updateBonusSlide(float dt);
    void _updateShare(float dt);
    void _updateParticles(float dt);
    void _updateBonusFade(float dt);
    void _restartBatch();

    // Buttons, gifts and chest.
    void _levelButtonPressed(int widgetId);
    void _showCalendarDate(long startDate);
    void _openCalendarLevelsOnDemand(bool all);
    void _chooseLevel(int index);
    void _playUnlockAnimationForSprite(int index);
    void _spriteAnimationEventCallback(void* params);
    void _treasureSpriteAnimationEventCallback(void* params);

    // Share buttons and their answers.
    void _shareButtonPressed(bool tweet);
    int _connectionAnswer(const Vorlane::Message& message);
    int _loginAnswer(const Vorlane::Message& message);
    void _showNetworkError();
    std::string _packShareText() const;

    // The edit-mode browser.
    int _folderListing(const Vorlane::Message& message);
    void _layOutBrowser(int folderCount, int fileCount);
    void _openFolder(int entry);

    static Vorlane::SharedPtr<Vorlane::Texture> _texture(const std::string& path);
    static std::string _levelColumn(CascadoriaConstants::LevelInfoField field);
    // A request of category 16 without properties.
    static void _broadcast(unsigned int id);
    // A scale measured against a sprite or texture that did not load (size 0) is 1.
    static float _scaleRatio(float value, float divisor);
    static Vorlane::Vector2 _scaleRatio(const Vorlane::Vector2& value, const Vorlane::Vector2& divisor);
    // Names from outside that may become one step of a path.
    static bool _isPlainName(const std::string& name);
    // Names from the database that become part of a picture's path; others are logged.
    static bool _isPictureName(const std::string& name, const char* what);
    static Vorlane::Widget_PushButton* _asButton(Vorlane::Widget* widget);
    static Vorlane::Widget_Label* _asLabel(Vorlane::Widget* widget);
    // An answer's property, or the fallback when the answer lacks it.
    static int _intProperty(const Vorlane::Message& message, const char* key, int fallback);
    bool _curveArrived(const Vorlane::SharedPtr<Vorlane::Curve>& curve) const;

    // A layout widget the screen needs; a missing one is logged and the caller skips its step.
    Vorlane::Widget* _requireWidget(int id, const char* purpose) const;
    Vorlane::Widget_PushButton* _requireButton(int id, const char* purpose) const;
    Vorlane::Widget_Label* _requireLabel(int id, const char* purpose) const;
    void _hideWidget(int id) const;

    bool mStartLevelPending;
    bool mPlayGiftUnlock;
    std::vector<std::string> mLevelNames;
    std::vector<std::string> mLevelFiles;
    std::vector<bool> mLevelUnlocked;
    std::vector<int> mSpinningWidgetIds;
    Vorlane::SkeletonActor* mCharacter;
    float mJiggleTimer;
    float mLevelTextScale;
    Vorlane::Vector2 mLevelButtonSize;
    Vorlane::SharedPtr<Vorlane::Curve> mJiggleCurve;
    Vorlane::SharedPtr<Vorlane::Curve> mGiftGrowCurve;
    int mJiggleWidgetId;
    std::vector<std::string> mFolders;
    std::vector<std::string> mFolderEntries;
    bool mFacebookSharePending;
    bool mTweetSharePending;
    bool mShareActive;
    int mShareState;
    float mShareFade;
    Vorlane::Color mShareTextColor;
    Vorlane::ParticleSet* mParticles;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>> mParticleTextures;
    float mMusicFadeTimer;
    float mTime;
    std::vector<Vorlane::Sprite*> mGiftSprites;
    std::vector<float> mGiftTimers;
    std::vector<bool> mGiftGrowing;
    std::map<Vorlane::Sprite*, Vorlane::Widget*> mGiftButtons;
    float mGiftUnlockDelay;
    int mGiftIndex;
    Vorlane::Vector2 mGiftStartScale;
    Vorlane::Vector2 mGiftScale;
    Vorlane::Sprite* mTreasureBody;
    Vorlane::Sprite* mTreasureLid;
    Vorlane::Widget* mSlidingButton;
    Vorlane::Vector2 mBonusSlideFrom;
    Vorlane::Vector2 mBonusSlideTo;
    float mBonusSlideTime;
    int mBonusButtonId;
    int mParticleLayer;
    float mBonusFadeTimer;
    int mBonusFadeButtonId;
    Vorlane::Color mLevelTextColor;
    std::vector<SeaweedStrand*> mSeaweedBack;
    std::vector<SeaweedStrand*> mSeaweedFront;
    // The share flow posts only after its own login request; the browser takes only the
    // listing it asked for.
    bool mLoginPending;
    bool mListingPending;
    // The wait before the gifts unwrap runs until it drops below 0, also when a frame lands it
    // exactly on 0.
    bool mGiftDelayRunning;
};

}  // namespace Cascadoria
