/*
 * Runs a gallery of collectible items on shelves, where finding the three items of a shelf opens
 * that shelf's bonus level. Entering loads the layout, and its callback then dresses items,
 * shelves and titles from the database, sizes the scrolling area and starts the scroll. New finds
 * and newly opened shelves are queued disabled; update waits for the scroller to come to rest,
 * then enables and bounces them together with one sound. Presses are ignored until that reveal is
 * over. After it, an open shelf starts its level, while a locked shelf or an item pushes a
 * dialogue.
 */
#include "Screens/Screen_Collectibles.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include <algorithm>

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The code reaches widgets by arithmetic on these ids, so they must agree with the layout file.
// Item 4 has button 5 and marker 505, shelf 4 has button 104, and titles count up from 300.
enum CollectiblesWidget : int {
    CO_Back = 0,
    CO_ItemTemplate = 1,
    CO_LastItemButton = 59,
    CO_ShelfTemplate = 100,
    CO_LastShelf = 119,
    CO_SkippedFirst = 270,
    CO_FooterTop = 281,
    CO_FooterBottom = 282,
    CO_SkippedLast = 299,
    CO_HiddenWaterslide = 296,
    CO_HiddenGoodMorning = 297,
    CO_HiddenUpsAndDowns = 298,
    CO_Background = 299,
    CO_TitleTemplate = 300,
    CO_LastCounted = 319,
    CO_Content = 400,
    CO_Scroller = 401,
    CO_MarkerOffset = 500,
    CO_BonusStars = 600,
    CO_QuestionMark = 601,
    CO_Top = 2003
};

const int kItemDialogueId = 8;
const int kLastQuestionMarkedItem = 23;
const int kLastTitleLabel = 18;
// The first three shelves, and their nine items, are on screen without scrolling.
const int kLastVisibleItemPosition = 8;
const int kLastVisibleShelf = 2;
const int kLockedSoundGroup = 10;
const int kRevealSoundGroup = 130;
// Start value of the reveal countdown. Whatever it has above UNLOCK_LENGTH is a pause between the
// end of the scrolling and the first bounce.
const float kRevealStart = 1.5625f;
const char* const kBonusPacks[] = {"LP_ONE_MYSTERY", "LP_BONUS_MOON"};

// Takes two bound values, the pack names, so callers list both of them in the place where this
// text stands in their condition. The brackets matter because _dressShelves appends an AND:
// without them AND would bind tighter than OR, and the name test would apply to the second pack
// alone.
std::string bonusPacksCondition() {
    return "(" + isParameter(LevelInfoFieldNames[LI_PackName]) + " OR " +
           isParameter(LevelInfoFieldNames[LI_PackName]) + ")";
}

// Widens as much as it flattens. A curve value of 1 leaves the size alone; 1.2 with a factor of
// 0.5 gives 1.1 times the width and 0.9 times the height.
Vector2 squeezed(Vector2 size, float curve, float factor) {
    const Vector2 change(curve - 1.0f, -(curve - 1.0f));
    return size + size * (change * factor);
}

}  // namespace

// Indexed by shelf number, while a shelf's lock state and stars come from the level rows in the
// order the query returns them. The two orders have to match, or a shelf would start another
// shelf's level.
const char* const Screen_Collectibles::BONUS_LEVEL_PATHS[BONUS_LEVEL_COUNT] = {
    "/Levels/itll_grow_on_you", "/Levels/drain_it_first", "/Levels/dirty_rodur_and_algae",
    "/Levels/make_more_dirty_rodur", "/Levels/rat_in_a_maze", "/Levels/bunker", "/Levels/mind_the_gap",
    "/Levels/theyve_got_chemistry"};

Screen_Collectibles::Screen_Collectibles()
    : CDScreen(ST_Collectibles),
      MessageReceiver(MC_GAME),
      mScrollTargetY(0.0f),
      mScrollTargetID(-1),
      mJiggleTimer(0.0f),
      mJiggleWidgetID(-1),
      mDialogueOpen(false),
      mUnlockTimer(0.0f),
      mUnlockSoundPending(false),
      mAchievementReported(false),
      mJiggleCurveArrived(false) {
    mWidgetManager->setMultiTouchEnabled(true);
    // The curve arrives through a callback, possibly after the screen is already updating; _bounce
    // covers the time until then.
    CurveManager::getManager()->getCurve(&mJiggleCurve, "/Curves/one_to_one_bounce_fade.xml",
                                         makeMemberCallback(this, &Screen_Collectibles::_jiggleCurveArrived));
}

// The pending request holds the address of mJiggleCurve and a callback into this object, so it has
// to be cancelled before either goes away.
Screen_Collectibles::~Screen_Collectibles() { CurveManager::getManager()->cancelCurveRequests(&mJiggleCurve); }

void Screen_Collectibles::enter() {
    _broadcastScreenEnter("Screen_Collectibles");
    _buildUI();
    _playScreenMusic(1);
    _applyStoredMusicSwitch();
}

void Screen_Collectibles::_buildUI() {
    WidgetHelper::loadWidgetsXML("/Data/SN_Collectibles.xml", mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_Collectibles::_finishedLoadingWidgets));
}

// Maps progress from 0 to 1 onto the bounce curve. Without a curve it returns 1, which squeezed
// turns into the unchanged size, so animations run their time without visible movement.
float Screen_Collectibles::_bounce(float progress) const {
    return mJiggleCurveArrived && mJiggleCurve ? mJiggleCurve->evaluate(progress) : 1.0f;
}

// The scroller is added by _startScrolling once the layout has loaded, so this gives null before
// that, and also if the widget of that id is of another type. Callers must test the result.
Widget_ScrollableGroup* Screen_Collectibles::_scroller() const {
    Widget* widget = mWidgetManager->getWidget(CO_Scroller);
    return widget && widget->getWidgetType() == WT_SCROLLABLE_GROUP ? static_cast<Widget_ScrollableGroup*>(widget)
                                                                     : nullptr;
}

void Screen_Collectibles::update(float dt, bool) {
    mWidgetManager->update(dt);
    if (mJiggleTimer > 0.0f) {
        // Clamped to exactly zero because handleEvent compares the timer with 0.0f before it
        // starts another jiggle; a small negative remainder would block all later ones.
        mJiggleTimer = std::max(0.0f, mJiggleTimer - dt);
        const float curve = _bounce((JIGGLE_LENGTH - mJiggleTimer) / JIGGLE_LENGTH);
        if (Widget* shelf = mWidgetManager->getWidget(mJiggleWidgetID)) {
            // Works from the resting size stored by _startScrolling rather than the current size,
            // so that the squeezes of successive frames don't add up.
            shelf->setBaseSize(squeezed(mShelfButtonSize, curve, CURVE_FACTOR));
        }
    }
    Widget_ScrollableGroup* scroller = _scroller();
    // The countdown stands still while the list is scrolling, so the bounce doesn't play before
    // its target has come into view.
    if (mUnlockWidgetIDs.empty() || (scroller && scroller->isAnimating())) {
        return;
    }
    mUnlockTimer -= dt;
    if (mUnlockTimer <= 0.0f) {
        // Emptying the lists ends the reveal: later updates return at the check above, and the
        // timer, now at or below zero, lets handleEvent accept presses again.
        mUnlockWidgetIDs.clear();
        mUnlockWidgetSizes.clear();
        return;
    }
    if (mUnlockTimer >= UNLOCK_LENGTH) {
        return;
    }
    // Progress runs from 0 when the countdown drops below UNLOCK_LENGTH to 1 when it reaches zero.
    const float curve = _bounce((UNLOCK_LENGTH - mUnlockTimer) / UNLOCK_LENGTH);
    for (size_t i = 0; i < mUnlockWidgetIDs.size(); ++i) {
        Widget* widget = mWidgetManager->getWidget(mUnlockWidgetIDs[i]);
        if (!widget) {
            continue;
        }
        // The pending sound also marks the first frame of the reveal. It is cleared after the
        // loop, not inside it, so that all queued widgets are enabled in that frame and the sound
        // plays once for the whole group.
        if (mUnlockSoundPending) {
            widget->setEnabled(true);
        }
        widget->setBaseSize(squeezed(mUnlockWidgetSizes[i], curve, UNLOCK_FACTOR));
    }
    if (mUnlockSoundPending) {
        mUnlockSoundPending = false;
        SoundManager::getInstancePtr()->playSoundFromGroup(kRevealSoundGroup, 1.0f, 1.0f);
    }
}

void Screen_Collectibles::draw(int pass) {
    static const DrawBand kBands[] = {{false, 0, 0, -1, 5}, {false, 0, 0, 6, -1}};
    _drawBands(pass, kBands, 2);
}

void Screen_Collectibles::scrollWheelUp() {
    if (Widget_ScrollableGroup* scroller = _scroller()) {
        scroller->dollyToFromCurrentPosition(Vector2(0.0f, -0.5f), 0.125f);
    }
}

void Screen_Collectibles::scrollWheelDown() {
    if (Widget_ScrollableGroup* scroller = _scroller()) {
        scroller->dollyToFromCurrentPosition(Vector2(0.0f, 0.55f), 0.125f);
    }
}

void Screen_Collectibles::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    // Starting a bonus level from here makes the mystery storyline current, so the way out sets
    // the storyline for the world selection explicitly.
    GameSettings::currentStoryline = SL_Tobble;
    _leaveScreen(ST_WorldSelect);
}

void Screen_Collectibles::_pushDialogue(PropertyList& properties) {
    properties.setValueForKey("DialogueType", Property(0));
    ScreenManager::pushScreen(ST_Dialogue, properties);
    ScreenManager::commitScreenChanges();
    // Keeps handleEvent from stacking a second dialogue on this one when another item or locked
    // shelf is pressed.
    mDialogueOpen = true;
}

void Screen_Collectibles::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    // Covers the scroll and the pause as well as the bounce, and applies to the back button too.
    // The back key calls backKeyPressed directly and is not held up here.
    if (mUnlockTimer > 0.0f) {
        return;
    }
    if (widgetId == CO_Back) {
        backKeyPressed();
    } else if (widgetId >= CO_ShelfTemplate && widgetId <= CO_LastShelf) {
        const size_t shelf = static_cast<size_t>(widgetId - CO_ShelfTemplate);
        // A shelf without a database row has no entry in mShelfUnlocked and counts as locked.
        if (shelf < mShelfUnlocked.size() && mShelfUnlocked[shelf]) {
            // Shelves beyond the known bonus levels have nothing to start.
            if (shelf < BONUS_LEVEL_COUNT) {
                GameSettings::currentStoryline = SL_Mystery;
                GameSettings::goPlayLevel(BONUS_LEVEL_PATHS[shelf], -1, {SL_Mystery});
            }
        } else if (!mDialogueOpen) {
            // A jiggle in progress is left to finish. Switching mJiggleWidgetID halfway would
            // leave the first shelf at its squeezed size, as update resizes just the one widget.
            // The dialogue opens either way.
            if (mJiggleTimer == 0.0f) {
                mJiggleWidgetID = widgetId;
                mJiggleTimer = JIGGLE_LENGTH;
                SoundManager::getInstancePtr()->playSoundFromGroup(kLockedSoundGroup, 1.0f, 1.0f);
            }
            PropertyList dialogue;
            dialogue.setValueForKey("Header", Property(TextManager::getString("THIS_LEVEL_LOCKED")));
            dialogue.setValueForKey("Body", Property(TextManager::getString("FIND_MORE_COLLECTIBLES")));
            _pushDialogue(dialogue);
        }
    } else if (widgetId >= 1 && widgetId <= 60) {
        if (mDialogueOpen) {
            return;
        }
        // Item buttons start at id 1 but items at 0, so button 5 shows ITEM_NAME_4 and
        // ITEM_DESCRIPTION_4 and hides marker 505.
        const int item = widgetId - 1;
        if (Widget* marker = mWidgetManager->getWidget(widgetId + CO_MarkerOffset)) {
            marker->setVisible(false);
        }
        // Filled by _dressItems for each item that has a button; an item not found there gets an
        // empty image path.
        auto path = mItemTexturePaths.find(item);
        PropertyList dialogue;
        dialogue.setValueForKey("Header", Property(TextManager::getString("ITEM_NAME_" + std::to_string(item))));
        dialogue.setValueForKey("Body", Property(TextManager::getString("ITEM_DESCRIPTION_" + std::to_string(item))));
        dialogue.setValueForKey("Image", Property(path != mItemTexturePaths.end() ? path->second : std::string()));
        dialogue.setValueForKey("ID", Property(kItemDialogueId));
        _pushDialogue(dialogue);
        Message event(MC_GAME, 11);
        event.mProperties.setValueForKey("Event", Property("MiscEvent"));
        event.mProperties.setValueForKey("CollectiblePressed", Property(item));
        BroadcastManager::getInstancePtr()->messageTx(event);
    } else if (widgetId == CO_HiddenUpsAndDowns) {
        GameSettings::goPlayLevel("/Levels/UPS_AND_DOWNS", -1, std::vector<int>());
    } else if (widgetId == CO_HiddenGoodMorning) {
        GameSettings::goPlayLevel("/Levels/LN_GOOD_MORNING", -1, std::vector<int>());
    } else if (widgetId == CO_HiddenWaterslide) {
        GameSettings::goPlayLevel("/Levels/waterslide", -1, std::vector<int>());
    }
}

// The tweet service's availability answer is meant for the level select alone.
int Screen_Collectibles::messageRx(const Message& message) { return message.mID == 58 ? 1 : 0; }

// Queues a widget for the reveal and disables it until then, keeping its size as the base for the
// bounce. Widgets that are on screen at the start don't ask for scrolling.
void Screen_Collectibles::_addNewLabel(int widgetID, bool visibleWithoutScroll) {
    Widget* widget = mWidgetManager->getWidget(widgetID);
    if (!widget) {
        return;
    }
    mUnlockWidgetIDs.push_back(widgetID);
    mUnlockWidgetSizes.push_back(widget->getSize());
    widget->setEnabled(false);
    if (visibleWithoutScroll) {
        return;
    }
    const float y = widget->getWorldPosition().y;
    // Y grows downwards, so the lowest new widget becomes the target. With new ones at 1.2, 2.4
    // and 1.8, the list scrolls to the one at 2.4. An id of -1 means no target yet, which lets the
    // first widget in whatever its y.
    if (mScrollTargetID == -1 || y > mScrollTargetY) {
        mScrollTargetID = widgetID;
        mScrollTargetY = y;
    }
}

// The order of the steps counts: shelves need the found flags from the items, the scroll area is
// measured after unused slots have been hidden, and the scroller wraps the finished content.
void Screen_Collectibles::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    // The steps below use these widgets without testing them again, so a layout that lacks one, or
    // has a template of another kind, stops here. Widgets not listed are tested where they are
    // used.
    const bool complete = _hasWidgets("Screen_Collectibles", {CO_FooterTop, CO_FooterBottom, CO_Top}) &&
                          _getPushButton(CO_ItemTemplate) && _getPushButton(CO_ShelfTemplate) &&
                          _getLabel(CO_TitleTemplate) && _getLabel(CO_Background) && _getLabel(CO_BonusStars) &&
                          _getGroup(CO_Content);
    if (!complete) {
        Logger::printf("KDR", Logger::ERROR,
                       "Screen_Collectibles: the layout lacks a template (buttons 1 and 100, labels 299, 300 and "
                       "600, group 400, 281, 282, 2003); no gallery is built\n");
        return;
    }
    const std::vector<bool> found = _dressItems();
    _dressShelves(found);
    _titleShelves();
    _fitScrollArea();
    _startScrolling();
    _showBonusStars();
}

// Returns the found flags by row position, not by item ID. _dressShelves reads them in threes, so
// the two agree as long as the rows come in ID order from 0 without gaps.
std::vector<bool> Screen_Collectibles::_dressItems() {
    Widget_PushButton* item = _getPushButton(CO_ItemTemplate);
    const Vector2 size = item->getBaseSize();
    const int layer = item->getLayer();
    const bool reactOnDown = item->getReactOnDown();
    const Color disabled = item->getDisabledColor();
    std::vector<bool> found;
    DatabaseIterator rows(commaList({CollectibleFieldNames[CI_ID], CollectibleFieldNames[CI_Unlocked],
                                     CollectibleFieldNames[CI_Basename], CollectibleFieldNames[CI_HasViewed]}),
                          CollectibleInfoTable);
    for (int position = 0; rows.next(); ++position) {
        const int id = rows.getIntAtIndex(0);
        const bool unlocked = rows.getBoolAtIndex(1);
        // Recorded before the button is looked up, so an item without a button still holds its
        // position and the flags after it don't shift.
        found.push_back(unlocked);
        Widget_PushButton* button = id >= 0 && id <= HIGHEST_ITEM_ID ? _getPushButton(id + 1) : nullptr;
        if (!button) {
            Logger::printf("KDR", Logger::ERROR, "Screen_Collectibles: no button for the item of ID %d\n", id);
            continue;
        }
        const std::string path = "/Textures/" + rows.getStringAtIndex(2) + ".png";
        button->setTexture(_texture(path));
        // The first row is taken to be the template's own item, which already has these
        // properties.
        if (position != 0) {
            button->setBaseSize(size);
            button->setLayer(layer);
            button->setReactOnDown(reactOnDown);
            button->setDisabledColor(disabled);
        }
        mItemTexturePaths[id] = path;
        if (!unlocked) {
            button->setEnabled(false);
            _addQuestionMark(id);
        } else if (!rows.getBoolAtIndex(3)) {
            _addNewLabel(id + 1, position <= kLastVisibleItemPosition);
            // Marked as viewed as soon as it is queued, so the item isn't revealed again on the
            // next visit.
            DatabaseManager::updateEntry(CollectibleInfoTable, isParameter(CollectibleFieldNames[CI_HasViewed]),
                                         isParameter(CollectibleFieldNames[CI_ID]), {Property(1), Property(id)});
        }
    }
    // Hides the buttons beyond the rows. With 24 rows, buttons 1 to 24 are in use and hiding
    // starts at 25.
    for (int id = static_cast<int>(found.size()) + 1; id <= CO_LastItemButton; ++id) {
        if (Widget* widget = mWidgetManager->getWidget(id)) {
            widget->setVisible(false);
        }
    }
    return found;
}

// Puts a "?" over a locked item, at the button's x but the shelf's y, so the marks of a shelf line
// up. Item 7 belongs to shelf 7 / 3 = 2, button 102. The item's button must exist, which
// _dressItems has checked before calling.
void Screen_Collectibles::_addQuestionMark(int itemId) {
    Widget* shelf = mWidgetManager->getWidget(CO_ShelfTemplate + itemId / ITEMS_PER_SHELF);
    if (itemId > kLastQuestionMarkedItem || !shelf) {
        return;
    }
    Widget* button = mWidgetManager->getWidget(itemId + 1);
    auto* mark = new Widget_Label(CO_QuestionMark,
                                  Vector2(button->getWorldPosition().x, shelf->getWorldPosition().y),
                                  button->getSize(), SharedPtr<Texture>(), "?", "normal", 0.0f,
                                  Widget_Label::VA_CENTER, Widget_Label::HA_CENTER);
    mark->setTextDisplayColor(Color(255, 255, 255, 255));
    mark->setLayer(button->getLayer() + 1);
    // The marks all share one id, so looking that id up can't single out the mark of a particular
    // item.
    mWidgetManager->addWidget(mark, CO_QuestionMark);
    _getGroup(CO_Content)->addWidget(mark);
}

void Screen_Collectibles::_dressShelves(const std::vector<bool>& found) {
    Widget_PushButton* shelfTemplate = _getPushButton(CO_ShelfTemplate);
    const int layer = shelfTemplate->getLayer();
    const Vector2 size = shelfTemplate->getBaseSize();
    const Color textColor = shelfTemplate->getTextDisplayColor();
    const bool reactOnDown = shelfTemplate->getReactOnDown();
    const Vector2 padding = shelfTemplate->getEdgePadding();
    const Vector2 textOffset = shelfTemplate->getTextOffset();
    const Vector2 highlightOffset = shelfTemplate->getTextHilightOffset();
    // Positions past the last row count as not found, so a shelf with fewer than three items in
    // the table stays locked.
    auto isFound = [&found](size_t position) { return position < found.size() && found[position]; };
    DatabaseIterator rows(commaList({LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_Filename],
                                     LevelInfoFieldNames[LI_Stars], LevelInfoFieldNames[LI_Unlocked],
                                     LevelInfoFieldNames[LI_TimesPlayed]}),
                          LevelInfoTable, bonusPacksCondition(), {Property(kBonusPacks[0]), Property(kBonusPacks[1])});
    int shelf = 0;
    // The limit is tested first, so no further row is fetched once the shelves are full.
    for (; shelf < MAX_SHELVES && rows.next(); ++shelf) {
        Widget_PushButton* button = _getPushButton(CO_ShelfTemplate + shelf);
        if (button && shelf != 0) {
            button->setLayer(layer);
            button->setBaseSize(size);
            button->setTextDisplayColor(textColor);
            button->setReactOnDown(reactOnDown);
            button->setEdgePadding(padding);
            button->setTextOffset(textOffset);
            button->setTextHilightOffset(highlightOffset);
        }
        bool unlocked = rows.getBoolAtIndex(3);
        const size_t first = static_cast<size_t>(shelf * ITEMS_PER_SHELF);
        // Shelf 2 needs the items at positions 6, 7 and 8. A shelf already unlocked in the
        // database skips this, so its unlocking is stored, reported and revealed once.
        if (!unlocked && isFound(first) && isFound(first + 1) && isFound(first + 2)) {
            DatabaseManager::updateEntry(
                LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Unlocked]),
                bonusPacksCondition() + " AND " + isParameter(LevelInfoFieldNames[LI_Name]),
                {Property(1), Property(kBonusPacks[0]), Property(kBonusPacks[1]), Property(rows.getStringAtIndex(0))});
            // This system's report has no outcome to wait for: one report a visit is enough.
            if (!mAchievementReported) {
                AchievementManager::getInstancePtr()->reportAchievement("ACH_UNLOCK_A_BONUS_LEVEL", 100.0f, true);
                mAchievementReported = true;
            }
            _addNewLabel(CO_ShelfTemplate + shelf, shelf <= kLastVisibleShelf);
            unlocked = true;
        }
        // Added even when the layout has no button for the shelf, so that the index stays equal to
        // the shelf number handleEvent works out.
        mShelfUnlocked.push_back(unlocked);
        std::string icon = "level_icon_null";
        if (unlocked && button) {
            button->setDisplayText(std::to_string(shelf + 1));
            icon = rows.getIntAtIndex(2) > 0 ? "MD_level_icon_1" : "MD_level_icon_0";
        }
        if (button) {
            button->setTexture(_texture("/Textures/" + icon + ".png"));
        }
    }
    for (int id = CO_ShelfTemplate + shelf; id <= CO_LastShelf - 1; ++id) {
        if (Widget* widget = mWidgetManager->getWidget(id)) {
            widget->setVisible(false);
        }
    }
}

// Writes each pack's name on two neighbouring labels, one per shelf: the first pack on 300 and
// 301, the second on 302 and 303. Negative pack IDs are left out by the query.
void Screen_Collectibles::_titleShelves() {
    Widget_Label* title = _getLabel(CO_TitleTemplate);
    const int layer = title->getLayer();
    const Vector2 size = title->getBaseSize();
    const Color color = title->getTextDisplayColor();
    DatabaseIterator rows(LevelPackInfoFieldNames[PI_PackName], LevelPackInfoTable,
                          isParameter(LevelPackInfoFieldNames[PI_PackType]) + " AND " +
                              isParameter(LevelPackInfoFieldNames[PI_Storyline]) + " AND " +
                              LevelPackInfoFieldNames[PI_ID] + " >= ?",
                          {Property(PT_Regular), Property(SL_Tobble), Property(0)});
    int next = 0;
    while (rows.next()) {
        Widget_Label* labels[SHELVES_PER_PACK] = {_getLabel(CO_TitleTemplate + next),
                                                  _getLabel(CO_TitleTemplate + next + 1)};
        if (!labels[0] || !labels[1]) {
            // The label index doesn't advance here, so once a pair is missing the remaining packs
            // are passed over as well.
            continue;
        }
        for (Widget_Label* label : labels) {
            label->setLayer(layer);
            label->setBaseSize(size);
            label->setTextDisplayColor(color);
            label->setText(TextManager::getString(rows.getStringAtIndex(0)));
        }
        next += SHELVES_PER_PACK;
    }
    for (int l = next; l <= kLastTitleLabel; ++l) {
        // Looking one label ahead lets the last round reach 319, the end of the title slots.
        // Labels in between are hidden twice, which changes nothing.
        for (int id : {CO_TitleTemplate + l, CO_TitleTemplate + l + 1}) {
            if (Widget* widget = mWidgetManager->getWidget(id)) {
                widget->setVisible(false);
            }
        }
    }
}

void Screen_Collectibles::_fitScrollArea() {
    Widget_Group* content = _getGroup(CO_Content);
    const float top = mWidgetManager->getWidget(CO_Top)->getWorldPosition().y;
    // The layout holds more item, shelf and title slots than the database fills; the ones left
    // hidden would let the gallery scroll on into empty backdrop.
    const float bottom =
        _gatherScrolledContent(*content, 1, CO_LastCounted, CO_SkippedFirst, CO_SkippedLast, true);
    const Vector2 centre = _centreScrolledContent(*content, top, bottom);
    _coverScrolledContent(*_getLabel(CO_Background), centre, top, bottom);
    Widget* footerTop = mWidgetManager->getWidget(CO_FooterTop);
    const float footerHeight = footerTop->getSize().y;
    // Both footer pieces hang from the end of the content and use the upper piece's height. With a
    // bottom of 4.0 and a height of 0.3 they sit at 4.15 and 4.2.
    footerTop->setLocalPosition(Vector2(footerTop->getWorldPosition().x, bottom + footerHeight * 0.5f));
    Widget* footerBottom = mWidgetManager->getWidget(CO_FooterBottom);
    footerBottom->setLocalPosition(Vector2(footerBottom->getWorldPosition().x, bottom + footerHeight / 1.5f));
    if (Widget* hidden = mWidgetManager->getWidget(CO_HiddenGoodMorning)) {
        hidden->setLocalPosition(Vector2(hidden->getWorldPosition().x, hidden->getWorldPosition().y + bottom));
    }
    content->addWidget(mWidgetManager->getWidget(CO_Top));
}

void Screen_Collectibles::_startScrolling() {
    Widget_ScrollableGroup* scroller = _addVerticalScroller(CO_Scroller, *_getGroup(CO_Content));
    const std::string& pack = GameSettings::currentLevelPackName;
    const int index = GameSettings::currentLevelIndex;
    // With one of these two packs current, an index from 0 to 18 opens the list at that shelf, so
    // 4 leads to button 104. A negative index leaves the scroller where it is.
    if ((pack != "LP_BONUS" && pack != "LP_BONUS_MOON") || index > 18) {
        scroller->snapTo(Vector2(0.0f, -1.0f));
    } else if (index >= 0 && mWidgetManager->getWidget(CO_ShelfTemplate + index)) {
        scroller->snapTo(CO_ShelfTemplate + index);
    }
    if (mScrollTargetID != -1) {
        // Follows the snap, so the list is seen moving from its opening place to the lowest new
        // widget.
        scroller->dollyTo(mScrollTargetID, 2.0f);
    }
    if (!mUnlockWidgetIDs.empty()) {
        mUnlockTimer = kRevealStart;
        // Set together with the timer: update needs this flag to enable the queued widgets, not
        // just to play the sound.
        mUnlockSoundPending = true;
    }
    // The resting size for the jiggle, read before any press could have squeezed a shelf. The one
    // size serves for all shelves, as _dressShelves gives them the template's.
    mShelfButtonSize = mWidgetManager->getWidget(CO_ShelfTemplate)->getSize();
    scroller->setLimitPixels(static_cast<int>(mWidgetManager->getWidget(CO_FooterTop)->getSize().y));
}

// Shows the totals as a fraction, such as 5/8. They come from GameSettings, not from the rows read
// for the shelves.
void Screen_Collectibles::_showBonusStars() {
    Widget_Label* stars = _getLabel(CO_BonusStars);
    stars->setText(std::to_string(GameSettings::getBonusLevelStarCount()) + "/" +
                   std::to_string(GameSettings::getBonusLevelCount()));
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET &&
        TextManager::getCurrentLanguage() == JAPANESE) {
        stars->setTextScale(2.0f);
    }
}

}  // namespace Cascadoria
