// The world select screen's life cycle: what enter works out from the player database
// before the tiles are built.
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Math/CurveManager.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Callback.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

const unsigned int kAnalyticsMessage = 11;
const char* const kPicksPack = "LP_TOBBLE_PICKS";
const char* const kMysteryPack = "LP_MYSTERY";
const int kCurrentPackPlayedLevels = 20;
const int kSecondStorylineRevealStars = 30;

std::string packColumn(int field) { return LevelPackInfoFieldNames[field]; }
std::string levelColumn(int field) { return LevelInfoFieldNames[field]; }

// Only these two types get an entry in the mPack lists. Other rows count as tiles but not as
// packs, so a row index and a pack index can differ.
bool isLevelPackType(int packType) { return packType == PT_Regular || packType == PT_ComingSoon; }

// found separates a missing event row from a stored 0, since both return 0.
int playerEventValue(const char* eventName, bool& found) {
    DatabaseIterator row(PlayerDataFieldNames[PD_EventValue], PlayerDataFieldNames[PD_Table],
                         isParameter(PlayerDataFieldNames[PD_EventName]), {Property(eventName)});
    found = row.next();
    return found ? row.getIntAtIndex(0) : 0;
}

void setPlayerEventValue(const char* eventName, int value) {
    DatabaseManager::updateEntry(PlayerDataFieldNames[PD_Table], isParameter(PlayerDataFieldNames[PD_EventValue]),
                                 isParameter(PlayerDataFieldNames[PD_EventName]),
                                 {Property(value), Property(eventName)});
}

}  // namespace

const Vector2 Screen_WorldSelect::STAR_TILE_SPEED(0.0005f, 0.0f);

std::string Screen_WorldSelect::_visibleRowsCondition() {
    // Three placeholders in this order: lowest ID, hidden flag, storyline. Whoever uses this
    // condition must supply the values in the same order, as _visibleRowsValues does; enter passes
    // its own list with one more value for the upper ID.
    return packColumn(PI_ID) + " >= ? AND " + isParameter(packColumn(PI_Hidden)) + " AND " +
           isParameter(packColumn(PI_Storyline));
}

DatabaseValues Screen_WorldSelect::_visibleRowsValues() {
    return {Property(0), Property(0), Property(GameSettings::currentStoryline)};
}

Screen_WorldSelect::Screen_WorldSelect()
    : CDScreen(ST_WorldSelect),
      MessageReceiver(MC_GAME),
      mMoveToPack(-1),
      mLeadingSpecialCount(0),
      mAnimPackID(-1),
      mPackJustUnlocked(false),
      mInputBlocked(false),
      mAnimTimer(-1.0f),
      mAnimState(AS_None),
      mPackTextColor(0, 0, 0, 255),
      mPackLockColor(0, 0, 0, 255),
      mJiggleTimer(0.0f),
      mJiggleWidgetID(-1),
      mMusicFadeTimer(0.0f),
      mCalendarPackID(-1),
      mPicksRevealed(false),
      mCalendarPromoOpen(false),
      mBartleTeaserReveal(false),
      mStoryStarCount(0),
      mNewBadgeShown(false),
      mGiftAppID(-1),
      mComingSoonID(-1),
      mBartleTeaserID(-1),
      mMerchCalloutID(-1),
      mCalendarPromoID(-1),
      mGorbinPackID(-1),
      mTobblePackID(-1),
      mMinPackID(-1),
      mMaxPackID(-1),
      mBartleTeaserRow(-1),
      mTime(0.0f),
      mReturningFromGorbinDemo(false),
      mCalendarOpeningEnded(false),
      mJiggleCurveArrived(false) {
    CurveManager::getManager()->getCurve(&mJiggleCurve, "/Curves/one_to_one_bounce_fade.xml",
                                         makeMemberCallback(this, &Screen_WorldSelect::_jiggleCurveArrived));
    if (GameSettings::currentLevelIsBonus) {
        GameSettings::currentLevelPackName = "";
    }
}

// The request holds the address of mJiggleCurve, so it must end before the member does.
Screen_WorldSelect::~Screen_WorldSelect() { CurveManager::getManager()->cancelCurveRequests(&mJiggleCurve); }

void Screen_WorldSelect::_jiggleCurveArrived(void*) { mJiggleCurveArrived = true; }

void Screen_WorldSelect::loadPropertyList(const PropertyList& properties) {
    if (const Property* moveTo = properties.getValueForKey("MoveToPack")) {
        mMoveToPack = moveTo->asInt();
    }
    mReturningFromGorbinDemo = properties.keyExists("ReturningFromGorbinDemo");
}

void Screen_WorldSelect::exit() {}

// The order of the steps matters. The picks pack is revealed first so that the row query already
// finds it; the rows must be read before the current pack can be searched; and the unlock needs
// both the count of leading special rows and the name of the current pack. The layout is loaded
// once all of that is known. The row lists are only appended to on this path, so it expects them
// to be empty.
void Screen_WorldSelect::enter() {
    _broadcastScreenEnter("Screen_WorldSelect");
    mTime = 0.0f;
    _revealPicksPack();
    _readRows(GameSettings::getStarCount(static_cast<StorylineType>(GameSettings::currentStoryline)));
    if (GameSettings::currentLevelPackIndex == -1) {
        _findCurrentPack();
    }
    _unlockPacksByStars();
    // Counts the same rows that _readRows numbered, since both leave out IDs outside the tile
    // range. With 12 rows a target of 11 stays and 12 becomes -1, which stands for no target.
    int visibleRows = DatabaseManager::numResults(
        packColumn(PI_ID), LevelPackInfoTable, _visibleRowsCondition() + " AND " + packColumn(PI_ID) + " <= ?",
        {Property(LOWEST_TILE_ID), Property(0), Property(GameSettings::currentStoryline), Property(HIGHEST_TILE_ID)});
    if (mMoveToPack < -1 || mMoveToPack >= visibleRows) {
        mMoveToPack = -1;
    }
    // Runs after the range check because it sets the target to a row index already found by
    // _readRows, or to -1 if the teaser row is absent.
    _revealSecondStoryline();
    _buildUI();
    if (mReturningFromGorbinDemo) {
        _restoreSoundAfterDemo();
    }
    _startStorylineMusic();
    GameSettings::lastChallengeAttempt = -1;
    GameSettings::currentLevelIsMyst = false;
}

void Screen_WorldSelect::_buildUI() {
    switch (GameSettings::currentStoryline) {
        case SL_Bartle:
            _loadLayout("WorldSelect_Bartle");
            break;
        case SL_LostLevels:
            _loadLayout("WorldSelect_Lost");
            break;
        case SL_Mystery:
            _loadLayout("WorldSelect_Mystery");
            break;
        default:
            _loadLayout("WorldSelect");
            break;
    }
}

// The picks pack shows up once every mystery level holds its star.
void Screen_WorldSelect::_revealPicksPack() {
    mPicksRevealed = false;
    DatabaseIterator picks(packColumn(PI_Hidden), LevelPackInfoTable, isParameter(packColumn(PI_PackName)),
                           {Property(kPicksPack)});
    // Stops if the pack has no row or is no longer hidden, so the reveal happens once.
    if (!picks.next() || !picks.getBoolAtIndex(0)) {
        return;
    }
    DatabaseIterator mystery(levelColumn(LI_Stars), LevelInfoTable, isParameter(levelColumn(LI_PackName)),
                             {Property(kMysteryPack)});
    int stars = 0;
    int levels = 0;
    while (mystery.next()) {
        stars += mystery.getIntAtIndex(0);
        ++levels;
    }
    if (!GameSettings::packHoldsEveryDuck(kMysteryPack, stars, levels)) {
        return;
    }
    // The flag is stored before the search below, so the pack stays revealed even if it is not
    // found in the current storyline.
    DatabaseManager::updateEntry(LevelPackInfoTable, isParameter(packColumn(PI_Hidden)),
                                 isParameter(packColumn(PI_PackName)), {Property(0), Property(kPicksPack)});
    DatabaseIterator packs(
        packColumn(PI_ID) + ", " + packColumn(PI_PackName), LevelPackInfoTable,
        isParameter(packColumn(PI_PackType)) + " AND " + isParameter(packColumn(PI_Storyline)) + " AND " +
            packColumn(PI_ID) + " >= ?",
        {Property(static_cast<int>(PT_Regular)), Property(GameSettings::currentStoryline), Property(0)});
    int before = 0;
    while (packs.next()) {
        int id = packs.getIntAtIndex(0);
        if (!_isTileId(id)) {
            continue;
        }
        if (packs.getStringAtIndex(1) == kPicksPack) {
            // Still a count of the regular packs before it; _readRows adds the leading special
            // rows to it. With 3 packs before and 2 special rows in front, the target becomes row
            // 5.
            mMoveToPack = before;
            mAnimPackID = id;
            mPicksRevealed = true;
            mInputBlocked = true;
            return;
        }
        ++before;
    }
    // Revealed for another storyline's screen: it appears there without the animation.
}

void Screen_WorldSelect::_readRows(int starCount) {
    // Without a single pack row the minimum stays 100 and the maximum 0. The difference is then
    // negative, and the walk in _findCurrentPack does not start.
    int runningMin = 100;
    int runningMax = 0;
    int leadingCount = 0;
    // The order of these columns fixes the indices 0 to 5 used in the loop below.
    std::string columns = packColumn(PI_PackName) + ", " + packColumn(PI_ID) + ", " + packColumn(PI_PackType) + ", " +
                          packColumn(PI_Unlocked) + ", " + packColumn(PI_StarsRequired) + ", strftime('%s', " +
                          packColumn(PI_StartDate) + ")";
    // Ascending IDs are needed: a special row counts as leading only while no pack with a smaller
    // ID has been read.
    DatabaseIterator rows(columns, LevelPackInfoTable, _visibleRowsCondition(), packColumn(PI_ID) + " ASC",
                          _visibleRowsValues());
    int rowIndex = 0;
    while (rows.next()) {
        int id = rows.getIntAtIndex(1);
        if (!_isTileId(id)) {
            Logger::printf("KDR", Logger::ERROR, "World select: pack row %d (%s) is outside IDs %d-%d; skipped\n", id,
                           rows.getStringAtIndex(0).c_str(), LOWEST_TILE_ID, HIGHEST_TILE_ID);
            continue;
        }
        // A start date that SQLite cannot read never passes.
        long startDate = rows.isNullAtIndex(5) ? -1 : rows.getLongAtIndex(5);
        _readRow(rowIndex, rows.getStringAtIndex(0), id, rows.getIntAtIndex(2), rows.getBoolAtIndex(3),
                 rows.getIntAtIndex(4), startDate, starCount, runningMin, runningMax, leadingCount);
        // Skipped rows do not advance the index, so it numbers only the rows that can have a tile.
        ++rowIndex;
    }
    mMinPackID = runningMin;
    mMaxPackID = runningMax;
    mLeadingSpecialCount = leadingCount;
    // Up to here the target counts packs, and the leading special rows turn it into a row index. A
    // dated pack opened during the loop has already stored a row index, so nothing may be added
    // then.
    if (mMoveToPack != -1 && mCalendarPackID == -1) {
        mMoveToPack += mLeadingSpecialCount;
    }
}

void Screen_WorldSelect::_readRow(int rowIndex, const std::string& packName, int id, int packType, bool unlocked,
                                  int starsRequired, long startDate, int starCount, int& runningMin, int& runningMax,
                                  int& leadingCount) {
    // Recorded for each row, while the lists below grow only for level packs.
    mRowTypes.push_back(static_cast<PackType>(packType));
    if (isLevelPackType(packType)) {
        mPackNames.push_back(packName);
        mPackIDs.push_back(id);
        bool open = unlocked && GameSettings::packContainsLevels(packName);
        // A pack that needs 45 stars is 5 short at 40 and opens at 45, where the difference is 0.
        // A pack stored as unlocked but without levels is judged by its stars alone.
        if (open || starsRequired - starCount < 1) {
            mPackStarsNeeded.push_back(0);
            // The arrival target keeps its stored state, so that its unlock can be animated.
            mPackUnlocked.push_back(rowIndex == mMoveToPack ? open : true);
        } else {
            mPackStarsNeeded.push_back(starsRequired - starCount);
            mPackUnlocked.push_back(false);
        }
    }
    // The stored unlock flag keeps a dated pack from opening again on later visits. A start date
    // of -1 fails the test, so such a pack stays shut.
    if (packType == PT_Dated && !unlocked && startDate >= 0 && DateTime::hasDatePassedUnixTime(startDate)) {
        _openDatedPack(rowIndex, id);
    }
    // A row known by name stays out of the minimum and maximum, even if its type put it in the
    // pack lists above. With special rows 1 and 2 followed by packs 3 to 6, the leading count is
    // 2, the minimum 3 and the maximum 6.
    if (_noteSpecialRow(packName, id, rowIndex)) {
        if (id < runningMin) {
            ++leadingCount;
        }
    } else if (isLevelPackType(packType)) {
        runningMin = id < runningMin ? id : runningMin;
        runningMax = id > runningMax ? id : runningMax;
    }
}

void Screen_WorldSelect::_openDatedPack(int rowIndex, int id) {
    DatabaseManager::updateEntry(LevelPackInfoTable, isParameter(packColumn(PI_Unlocked)),
                                 isParameter(packColumn(PI_ID)), {Property(1), Property(id)});
    mMoveToPack = rowIndex;
    // Only the last dated pack opened plays its opening; an earlier one's sprite goes.
    mCalendarSprite.reset(new Sprite("wcp_0", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0));
    mCalendarSprite->loadFromXML("/Sprites/world_calendar_promo.sprite", CallbackPtr());
    mCalendarSprite->setEventCallback(makeMemberCallback(this, &Screen_WorldSelect::_spriteAnimationEventCallback));
    mCalendarOpeningEnded = false;
    // Besides naming the pack, this tells _readRows that the target is already a row index.
    mCalendarPackID = id;
}

// Returns true for a name it knows, after keeping the ID for later use. If two rows match the same
// member, the later one wins, as with the two coming-soon names.
bool Screen_WorldSelect::_noteSpecialRow(const std::string& packName, int id, int rowIndex) {
    if (packName == "BARTLE_STORY_TITLE_COMING") {
        mBartleTeaserID = id;
        mBartleTeaserRow = rowIndex;
    } else if (packName == "MERCH_CALLOUT") {
        mMerchCalloutID = id;
    } else if (packName == "MORE_COMING_SOON" || packName == "COMING_SOON") {
        mComingSoonID = id;
    } else if (packName == "GIFT_APP") {
        mGiftAppID = id;
    } else if (packName == "CALENDAR_PROMO") {
        mCalendarPromoID = id;
    } else if (packName == "LP_TOBBLE") {
        mTobblePackID = id;
    } else if (packName == "LP_GORBIN") {
        mGorbinPackID = id;
    } else {
        return false;
    }
    return true;
}

// The last open pack in which a level was played, moved on by one past a pack of 20 played
// levels; the walk stops at the first pack that is not open.
void Screen_WorldSelect::_findCurrentPack() {
    const bool mainStoryline = GameSettings::currentStoryline == SL_Tobble;
    // Ends one past the pack to be chosen, which is why 1 is taken off below. An index of 0
    // therefore means that no pack was found, and the current pack is left as it was.
    int index = 0;
    if (mainStoryline && GameSettings::lastStoryline == SL_Bartle) {
        // Coming over from the second storyline skips the walk and selects the first pack.
        index = 1;
    } else {
        bool carry = false;
        // _packIsOpen also checks the list bounds, so mPackNames can be indexed inside the loop.
        while (index <= mMaxPackID - mMinPackID && _packIsOpen(index)) {
            int played = DatabaseManager::numResults(
                levelColumn(LI_ID), LevelInfoTable,
                isParameter(levelColumn(LI_PackName)) + " AND " + levelColumn(LI_TimesPlayed) + " > ?",
                {Property(mPackNames[index]), Property(0)});
            // carry lets the walk pass one unplayed pack after a pack with 20 played levels.
            // Played counts of 20, 20, 0, 0 end at index 3 and select pack 2, the first unplayed
            // one; 20, 7, 0 end at index 2 and select pack 1.
            if (played == 0 && !carry) {
                // If nothing was played on the main storyline, its first pack is selected; on the
                // others no pack is.
                if (mainStoryline && index == 0) {
                    index = 1;
                }
                break;
            }
            carry = played == kCurrentPackPlayedLevels;
            ++index;
        }
    }
    if (index - 1 >= 0 && _isLevelPackIndex(index - 1)) {
        GameSettings::currentLevelPackIndex = index - 1;
        GameSettings::currentLevelPackName = mPackNames[index - 1];
    }
}

void Screen_WorldSelect::_unlockPacksByStars() {
    int index = -1;
    mPackJustUnlocked = GameSettings::unlockNextLevelPack(index);
    if (!mPackJustUnlocked) {
        return;
    }
    // The index counts packs, so the leading special rows are added to reach the row. This
    // replaces a target set earlier in the same visit.
    mMoveToPack = index + mLeadingSpecialCount;
    // The play time belongs to the current pack, which _findCurrentPack may have set just before;
    // the event reports it next to the index of the new pack.
    int playTime =
        DatabaseManager::sumColAsInt(levelColumn(LI_PlayTime), LevelInfoTable, isParameter(levelColumn(LI_PackName)),
                                     {Property(GameSettings::currentLevelPackName)});
    Message event(MC_GAME, kAnalyticsMessage);
    event.mProperties.setValueForKey("Event", Property("PackEvent"));
    event.mProperties.setValueForKey("UnlockPackIndex", Property(index));
    event.mProperties.setValueForKey("PreviousPackPlayTime", Property(playTime));
    BroadcastManager::getInstancePtr()->messageTx(event);
}

// At most once: on the first visit after the event row exists.
void Screen_WorldSelect::_revealSecondStoryline() {
    bool found = false;
    int shown = playerEventValue("BartlePackShown", found);
    if (!found || shown != 0) {
        return;
    }
    // 30 stars are not enough, 31 are.
    if (GameSettings::getStarCount(SL_Tobble) > kSecondStorylineRevealStars) {
        mBartleTeaserReveal = true;
        mMoveToPack = mBartleTeaserRow;
    }
    // Stored whether or not the stars sufficed, so a later visit with more stars no longer gets
    // past the check above.
    setPlayerEventValue("BartlePackShown", 1);
}

void Screen_WorldSelect::_startStorylineMusic() {
    SoundManager* sound = SoundManager::getInstancePtr();
    const int storyline = GameSettings::currentStoryline;
    bool switchMusic = false;
    if (storyline == SL_Bartle || storyline == SL_Mystery) {
        const int group = storyline == SL_Bartle ? 5 : 8;
        // A storyline with its own music group uses it if it has live tracks, and otherwise falls
        // back like the others: to group 1 if that has live tracks, else to group 0.
        if (sound->getLiveTracksInGroup(group) > 0) {
            sound->playMusicFromGroup(group, false);
        } else {
            switchMusic = true;
        }
    } else {
        // Music that already comes from group 0 is left playing.
        switchMusic = sound->getCurrentMusicGroup() != 0;
    }
    if (switchMusic) {
        sound->playMusicFromGroup(sound->getLiveTracksInGroup(1) > 0 ? 1 : 0, false);
    }
}

bool Screen_WorldSelect::_isLevelPackIndex(int index) const {
    // The lists are indexed together, so an index is valid only if it lies inside all three of
    // them.
    return index >= 0 && index < static_cast<int>(mPackUnlocked.size()) &&
           index < static_cast<int>(mPackNames.size()) && index < static_cast<int>(mPackStarsNeeded.size());
}

int Screen_WorldSelect::_levelPackIndexOfId(int id) const {
    for (size_t index = 0; index < mPackIDs.size(); ++index) {
        if (mPackIDs[index] == id) {
            // Tile IDs and pack indices differ, because special rows take IDs too. An ID that
            // belongs to no pack gives -1, which callers must test before indexing.
            return _isLevelPackIndex(static_cast<int>(index)) ? static_cast<int>(index) : -1;
        }
    }
    return -1;
}

// The index check must stand first, as it keeps the list from being read out of range.
bool Screen_WorldSelect::_packIsOpen(int index) const { return _isLevelPackIndex(index) && mPackUnlocked[index]; }

Widget* Screen_WorldSelect::_widget(int id) const { return mWidgetManager->getWidget(id); }

Widget_Label* Screen_WorldSelect::_label(int id) const {
    Widget* widget = _widget(id);
    // The type is checked before the cast because a layout may give this ID to another kind of
    // widget. Callers get null both then and when the widget is absent; _button works the same
    // way.
    return widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
}

Widget_PushButton* Screen_WorldSelect::_button(int id) const {
    Widget* widget = _widget(id);
    return widget && widget->getWidgetType() == WT_PUSH_BUTTON ? static_cast<Widget_PushButton*>(widget) : nullptr;
}

}  // namespace Cascadoria
