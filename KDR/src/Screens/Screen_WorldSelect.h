#pragma once

#include "GameConstants.h"
#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/MessageReceiver.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorlane {
class Sprite;
class Widget_Label;
class Widget_PushButton;
class Widget_Group;
}  // namespace Vorlane

namespace Cascadoria {

// The row of level packs (worlds) of the current storyline, one tile per LevelPackInfo row in
// ID order, with the storyline's special entries between them. On arrival it presents one
// tile: a pack just opened by stars, a revealed pack, a dated pack that opened today, or a
// locked pack with its dialogue. A tile's widget id is its row's ID.
class Screen_WorldSelect : public CDScreen, public Vorlane::MessageReceiver {
public:
    static constexpr float SCROLL_ANIM_TIME = 1.5f;
    static constexpr float UNLOCK_TIME = 0.5f;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float JIGGLE_LENGTH = 0.5f;
    static constexpr float CURVE_FACTOR = 0.15f;
    static constexpr int NUM_TOBBLE_PICKS_LEVELS = 5;
    static const Vorlane::Vector2 STAR_TILE_SPEED;
    // A tile's pieces take the 100 ids above its row's ID, so only these IDs make tiles.
    static constexpr int LOWEST_TILE_ID = 1;
    static constexpr int HIGHEST_TILE_ID = 99;

    // Arrival phases.
    enum AnimState : int {
        AS_None = 0,
        AS_LockWait = 1,
        AS_LockTurn = 2,
        AS_LockFade = 3,
        AS_ArrivalDialogue = 4,
        AS_ArrivalQuiet = 5
    };

    Screen_WorldSelect();
    ~Screen_WorldSelect() override;

    void enter() override;
    void exit() override;
    void update(float dt, bool isTop) override;
    void draw(int layer) override;
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void touchDown(int touchId, Vorlane::Vector2 position) override;
    void touchMoved(int touchId, Vorlane::Vector2 position, Vorlane::Vector2 previousPosition) override;
    void touchUp(int touchId, Vorlane::Vector2 position) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& action, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

private:
    friend struct WorldSelectTestAccess;

    // Ids of a tile's pieces above its row's ID. The layout's templates carry the same ids
    // (a tile of ID 0), except that template 201 is the star icon and 301 the stars text.
    enum TilePiece : int {
        TP_Name = 101,
        TP_StarsNeeded = 201,
        TP_StarIcon = 301,
        TP_LockTop = 401,
        TP_LockBody = 501,
        TP_Frame = 601,
        TP_PackIcon = 701,
        TP_Group = 1901
    };

    // Widgets with fixed ids, from the layout or made by the build.
    enum FixedWidget : int {
        FW_Back = 0,
        FW_ButtonTemplate = 1,
        FW_StarTotal = 1003,
        FW_Collectibles = 1004,
        FW_TileSet = 1005,
        FW_Achievements = 1006,
        FW_Challenges = 1100,
        FW_Food = 1101,
        FW_SwayingBackground = 1120,
        FW_SwayingBackgroundBehind = 1121,
        FW_UnlockOverlay = 1122,
        FW_NewBadge = 1123,
        FW_Banner = 1124,
        FW_Slider = 1200,
        FW_StarBackground = 1510,
        FW_Planets = 2001,
        FW_ComingSoonWater = -1
    };

    // The layout templates of one tile's pieces, read once per build.
    struct TileTemplates {
        Vorlane::Widget* button;
        Vorlane::Widget_Label* name;
        Vorlane::Widget_Label* star;
        Vorlane::Widget_Label* starText;
        Vorlane::Widget* lockTop;
        Vorlane::Widget* lockBody;
        Vorlane::Widget_Label* frame;
        Vorlane::Widget* packIcon;
    };

    // One LevelPackInfo row as the build reads it.
    struct TileRow {
        int id;
        int rowIndex;
        std::string packName;
        bool unlocked;
        int packType;
        std::string packIcon;
        Vorlane::Color lockColor;
        std::string nameKey;
        bool comingSoon;
        bool locked;
    };

    // The widgets of one tile made so far.
    struct Tile {
        Vorlane::Widget_Group* group;
        Vorlane::Widget_PushButton* button;
        Vorlane::Widget_Label* name;
        Vorlane::Widget_Label* frame;
    };

    void _buildUI();
    void _finishedLoadingWidgets(void* result) override;
    void _spriteAnimationEventCallback(void* params);
    void _jiggleCurveArrived(void*);

    // enter's steps.
    void _revealPicksPack();
    void _readRows(int starCount);
    void _readRow(int rowIndex, const std::string& packName, int id, int packType, bool unlocked, int starsRequired,
                  long startDate, int starCount, int& runningMin, int& runningMax, int& leadingCount);
    void _openDatedPack(int rowIndex, int id);
    bool _noteSpecialRow(const std::string& packName, int id, int rowIndex);
    void _findCurrentPack();
    void _unlockPacksByStars();
    void _revealSecondStoryline();
    void _startStorylineMusic();

    // _finishedLoadingWidgets' steps.
    bool _readTemplates(TileTemplates& templates);
    void _buildTile(const TileTemplates& templates, const TileRow& row);
    void _addLockPieces(const TileTemplates& templates, const TileRow& row, const Tile& tile);
    void _shapeCalendarPromo(const TileTemplates& templates, const Tile& tile, bool unlocked);
    void _restyleSpecialEntry(const TileTemplates& templates, const TileRow& row, const Tile& tile);
    void _addNewContentBadge(const TileTemplates& templates, const Tile& tile);
    void _addPromotionBanner(const TileTemplates& templates, const TileRow& row, const Tile& tile);
    void _equaliseNameScales();
    void _chooseReveal(int levelPackCount);
    void _finishRevealSetUp();
    void _setStarTotal();

    // update's steps.
    void _updateJiggle(float dt);
    void _runPhaseAction();
    void _runPhaseAnimation();
    void _updateCalendarSprite(float dt);
    void _openCalendarOrEnableNavigation();
    void _showDialogue(const std::string& header, const std::string& body);
    void _finishCalendarOpening();
    void _finishPicksReveal();
    void _setNavigationEnabled(bool enabled);
    void _deleteCalendarSprite();

    // handleEvent's helpers.
    void _startJiggle(int widgetId);
    void _replaceScreenWith(unsigned int screen);
    void _switchStoryline(bool toSecondStoryline);
    void _pressPack(int packIndex);
    void _pressCalendarPromo(int id);
    void _sendMiscEvent(const char* name, int value);
    void _sendLink(unsigned int messageId, int urlName);

    // The storyline's visible rows, as enter and the build both read them.
    static std::string _visibleRowsCondition();
    static Vorlane::DatabaseValues _visibleRowsValues();
    static bool _isTileId(int id) { return id >= LOWEST_TILE_ID && id <= HIGHEST_TILE_ID; }

    // Entries of the per-level-pack lists; false for an index outside them.
    bool _isLevelPackIndex(int index) const;
    // The level-pack index of a row ID; -1 for a row that is not a level pack. Equal to
    // ID - mMinPackID while level-pack IDs are consecutive, and safe when they are not.
    int _levelPackIndexOfId(int id) const;
    bool _packIsOpen(int index) const;
    Vorlane::Widget* _widget(int id) const;
    Vorlane::Widget_Label* _label(int id) const;
    Vorlane::Widget_PushButton* _button(int id) const;

    int mMoveToPack;
    int mLeadingSpecialCount;
    int mAnimPackID;
    bool mPackJustUnlocked;
    bool mInputBlocked;
    float mAnimTimer;
    int mAnimState;
    Vorlane::Color mPackTextColor;
    Vorlane::Color mPackLockColor;
    std::vector<std::string> mPackNames;
    std::vector<bool> mPackUnlocked;
    std::vector<int> mPackStarsNeeded;
    // The ID of every level pack, by level-pack index.
    std::vector<int> mPackIDs;
    std::vector<CascadoriaConstants::PackType> mRowTypes;
    Vorlane::Vector2 mPackButtonSize;
    Vorlane::Vector2 mSpecialButtonSize;
    Vorlane::Vector2 mSubButtonSize;
    float mJiggleTimer;
    Vorlane::SharedPtr<Vorlane::Curve> mJiggleCurve;
    int mJiggleWidgetID;
    float mMusicFadeTimer;
    std::unique_ptr<Vorlane::Sprite> mCalendarSprite;
    int mCalendarPackID;
    bool mPicksRevealed;
    bool mCalendarPromoOpen;
    bool mBartleTeaserReveal;
    int mStoryStarCount;
    bool mNewBadgeShown;
    int mGiftAppID;
    int mComingSoonID;
    int mBartleTeaserID;
    int mMerchCalloutID;
    int mCalendarPromoID;
    int mGorbinPackID;
    int mTobblePackID;
    int mMinPackID;
    int mMaxPackID;
    int mBartleTeaserRow;
    float mTime;
    bool mReturningFromGorbinDemo;
    // The sprite reported the end of its opening; update deletes it once the sprite's own
    // update has returned.
    bool mCalendarOpeningEnded;
    // The jiggle curve is read only once the curve manager has served it.
    bool mJiggleCurveArrived;
};

}  // namespace Cascadoria
