/*
 * Turns a small widget layout and the rows of the food table into a scrolling pyramid. When the
 * layout has loaded, _finishedLoadingWidgets() checks its templates, reads the foods and builds a
 * row for each group of three, adding copies where the layout has no widget; _fitScrollArea() then
 * puts the result into a scroller. New foods are noted in mUnlockWidgetIDs during the build, and
 * update() reveals them once the scroller is at rest and the curve has loaded. A food's place in
 * the list fixes its button id, its description and its picture path.
 */
#include "Screens/Screen_FoodPyramid.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdlib>

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Ids shared with the layout. Several are the first of a block that is indexed by group: group 4
// has row 105, row decoration 204, name 304, foods 412 to 414 and second label 504. New ids must
// keep out of these blocks.
enum FoodWidget : int {
    FP_Back = 0,
    FP_Background = 10,
    FP_EvenRow = 101,
    FP_OddRow = 102,
    FP_BelowRows = 199,
    FP_RowDecoration = 200,
    FP_HiddenLevel = 299,
    FP_Name = 300,
    FP_Food = 400,
    FP_LastFood = 499,
    FP_SecondLabel = 500,
    FP_Decoration = 600,
    FP_LastCounted = 902,
    FP_Content = 2000,
    FP_Scroller = 2001,
    FP_Top = 2002
};

const char* const kCurveName = "/Curves/one_to_one_bounce_fade.xml";
const int kFoodDialogueId = 9;
const int kRevealSoundGroup = 130;
// Longer than UNLOCK_LENGTH by 0.3125 seconds, which is the pause before the bounce starts.
const float kRevealStart = 1.5625f;
// Newly found foods in the first rows are on screen without scrolling.
const int kFirstScrolledFood = 407;

// The three kinds of scattered decoration: their id blocks and the part of the row's half
// size that they are placed in.
struct DecorationKind {
    int firstId;
    Vector2 from;
    Vector2 to;
};
// The rows draw at most 33 * 3 = 99 decorations, so even if one kind gets them all, its ids stay
// below the next block.
const DecorationKind kDecorationKinds[] = {{600, Vector2(0.0f, 0.0f), Vector2(0.4f, 0.5f)},
                                           {700, Vector2(0.65f, 0.65f), Vector2(0.775f, 0.775f)},
                                           {800, Vector2(0.75f, 0.0f), Vector2(0.815f, 0.75f)}};

}  // namespace

Screen_FoodPyramid::Screen_FoodPyramid()
    : CDScreen(ST_FoodPyramid),
      MessageReceiver(MC_GAME),
      mUnlockTimer(0.0f),
      mUnlockSoundPending(false),
      mCurveLoaded(false),
      mDialogueOpen(false) {
    mWidgetManager->setMultiTouchEnabled(true);
}

// The curve manager was given the address of mUnlockCurve and a callback to this object; a load
// still under way must not reach either after destruction.
Screen_FoodPyramid::~Screen_FoodPyramid() { CurveManager::getManager()->cancelCurveRequests(&mUnlockCurve); }

void Screen_FoodPyramid::enter() {
    _broadcastScreenEnter("Screen_FoodPyramid");
    GameSettings::currentStoryline = SL_Bartle;
    _buildUI();
    SoundManager* sound = SoundManager::getInstancePtr();
    // Group 5 is preferred, then group 1; group 0 is the fallback and is played without a test.
    if (sound->getLiveTracksInGroup(5) != 0) {
        sound->playMusicFromGroup(5, false);
    } else if (sound->getLiveTracksInGroup(1) != 0) {
        sound->playMusicFromGroup(1, false);
    } else {
        sound->playMusicFromGroup(0, false);
    }
    _applyStoredMusicSwitch();
    CurveManager::getManager()->getCurve(&mUnlockCurve, kCurveName,
                                         makeMemberCallback(this, &Screen_FoodPyramid::_curveLoadCallback));
}

void Screen_FoodPyramid::_buildUI() {
    WidgetHelper::loadWidgetsXML("/Data/SN_FoodPyramid.xml", mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_FoodPyramid::_finishedLoadingWidgets));
}

void Screen_FoodPyramid::_curveLoadCallback(void* parameters) {
    auto* loaded = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    if (loaded && loaded->name == kCurveName) {
        mCurveLoaded = true;
    }
}

void Screen_FoodPyramid::update(float dt, bool) {
    mWidgetManager->update(dt);
    // The scroller is looked up each time because it does not exist until _fitScrollArea() has
    // run; its type is tested before the cast.
    Widget* scroller = mWidgetManager->getWidget(FP_Scroller);
    const bool scrolling = scroller && scroller->getWidgetType() == WT_SCROLLABLE_GROUP &&
                           static_cast<Widget_ScrollableGroup*>(scroller)->isAnimating();
    if (mUnlockWidgetIDs.empty() || scrolling) {
        return;
    }
    // Reached only while the scroller is still, so the time taken to scroll to a new food is not
    // taken from its reveal.
    mUnlockTimer -= dt;
    if (mUnlockTimer <= 0.0f) {
        mUnlockWidgetIDs.clear();
        return;
    }
    if (mUnlockTimer >= UNLOCK_LENGTH || !mCurveLoaded || !mUnlockCurve) {
        return;
    }
    // The argument runs from 0 towards 1 as the timer falls from 1.25 to 0; with 0.625 seconds
    // left it is 0.5.
    const float curve = mUnlockCurve->evaluate((UNLOCK_LENGTH - mUnlockTimer) / UNLOCK_LENGTH);
    // The two factors add up to 2, so a button narrows as it gets taller. A curve value of 0 gives
    // 0.65 by 1.35, 1 gives full size and 1.2 gives 1.07 by 0.93.
    const Vector2 scale = Vector2(0.65f, 0.65f) + Vector2(curve, 2.0f - curve) * UNLOCK_FACTOR;
    for (int id : mUnlockWidgetIDs) {
        Widget* food = mWidgetManager->getWidget(id);
        if (!food) {
            continue;
        }
        // The pending sound also marks the first frame of the bounce, when the darkened buttons
        // become enabled.
        if (mUnlockSoundPending) {
            food->setEnabled(true);
        }
        food->setLocalScale(scale);
    }
    // Cleared after the loop and not inside it, or only the first new food would be enabled.
    if (mUnlockSoundPending) {
        mUnlockSoundPending = false;
        SoundManager::getInstancePtr()->playSoundFromGroup(kRevealSoundGroup, 1.0f, 1.0f);
    }
}

void Screen_FoodPyramid::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == FP_Back) {
        backKeyPressed();
    } else if (widgetId >= FP_Food && widgetId <= FP_LastFood) {
        // Set once a dialogue has been pushed and cleared by regainedTop(). Multi-touch is on, so
        // a second press could otherwise push another dialogue.
        if (mDialogueOpen) {
            return;
        }
        // Button 412 is food 12, with the text FOOD_DESCRIPTION_12 and the picture path stored
        // under 12.
        const int food = widgetId - FP_Food;
        PropertyList quotation;
        quotation.setValueForKey("s", Property(TextManager::getString("FOOD_DESCRIPTION_" + std::to_string(food))));
        auto path = mFoodTexturePaths.find(food);
        PropertyList dialogue;
        dialogue.setValueForKey("DialogueType", Property(0));
        dialogue.setValueForKey("Header", Property(TextManager::getString("BARTLE_CULINARY")));
        dialogue.setValueForKey(
            "Body", Property(StringHelper::formatString(TextManager::getString("FOOD_QUOTATION"), quotation)));
        dialogue.setValueForKey("Image", Property(path != mFoodTexturePaths.end() ? path->second : std::string()));
        dialogue.setValueForKey("ID", Property(kFoodDialogueId));
        dialogue.setValueForKey("TextScale", Property(1.4f));
        ScreenManager::pushScreen(ST_Dialogue, dialogue);
        ScreenManager::commitScreenChanges();
        Message event(MC_GAME, 11);
        event.mProperties.setValueForKey("Event", Property("MiscEvent"));
        event.mProperties.setValueForKey("FoodPressed", Property(food));
        BroadcastManager::getInstancePtr()->messageTx(event);
        mDialogueOpen = true;
    } else if (widgetId == FP_HiddenLevel) {
        GameSettings::goPlayLevel("/Levels/S3_TOVIS_LEVEL", -1, std::vector<int>());
    }
}

// Copies the whole table before a row is built, because _addFoodButton() writes to the same table.
// The order of the result decides which foods share a group, and the column order must match the
// indexes read below.
std::vector<Screen_FoodPyramid::Food> Screen_FoodPyramid::_readFoods() const {
    std::vector<Food> foods;
    DatabaseIterator rows(commaList({FoodInfoFieldNames[FI_Basename], FoodInfoFieldNames[FI_GroupName],
                                     FoodInfoFieldNames[FI_Unlocked], FoodInfoFieldNames[FI_HasViewed]}),
                          FoodInfoTable);
    while (rows.next()) {
        foods.push_back({rows.getStringAtIndex(0), rows.getStringAtIndex(1), rows.getBoolAtIndex(2),
                         rows.getBoolAtIndex(3)});
    }
    return foods;
}

void Screen_FoodPyramid::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    // Checked once here, because the row builders and _fitScrollArea() use these widgets without
    // testing for null.
    const bool complete =
        _hasWidgets("Screen_FoodPyramid", {FP_BelowRows, FP_RowDecoration, FP_Top}) && _getLabel(FP_EvenRow) &&
        _getLabel(FP_OddRow) && _getLabel(FP_RowDecoration) && _getLabel(FP_Name) && _getLabel(FP_SecondLabel) &&
        _getPushButton(FP_Food) && _getPushButton(FP_Food + 1) && _getPushButton(FP_Food + 2) &&
        _getLabel(FP_Decoration) && _getLabel(FP_Decoration + 1) && _getLabel(FP_Decoration + 2) &&
        _getLabel(FP_Background) && _getGroup(FP_Content);
    if (!complete) {
        Logger::printf("KDR", Logger::ERROR,
                       "Screen_FoodPyramid: the layout lacks a template (labels 10, 101, 102, 200, 300, 500, 600 to "
                       "602, buttons 400 to 402, group 2000, 199, 2002); no rows are built\n");
        return;
    }
    const Vector2 firstRow = mWidgetManager->getWidget(FP_EvenRow)->getWorldPosition();
    // Measured before the build starts. The disabled colour in particular has to be saved now:
    // button 400 is both the template and the first food's own button, and it turns dark if that
    // food is new.
    const RowTemplates templates = {mWidgetManager->getWidget(FP_OddRow)->getWorldPosition(),
                                    mWidgetManager->getWidget(FP_RowDecoration)->getWorldPosition() - firstRow,
                                    mWidgetManager->getWidget(FP_Name)->getWorldPosition() - firstRow,
                                    _getPushButton(FP_Food)->getDisabledColor()};
    const std::vector<Food> foods = _readFoods();
    // Rounds up: 7 foods make 3 groups, and an empty table makes none.
    size_t groups = (foods.size() + ITEMS_PER_ROW - 1) / ITEMS_PER_ROW;
    if (groups > static_cast<size_t>(MAX_GROUPS)) {
        Logger::printf("KDR", Logger::ERROR, "Screen_FoodPyramid: %zu food groups, the pyramid shows the first %d\n",
                       groups, MAX_GROUPS);
        groups = MAX_GROUPS;
    }
    int highestNewFood = -1;
    int counters[3] = {0, 0, 0};
    for (size_t group = 0; group < groups; ++group) {
        const int n = static_cast<int>(group);
        Widget* row = _rowBackground(n, templates);
        // Lies within the list for every group counted above, so foods[first] exists; with 7 foods
        // the third group starts at 6. That first food names the group.
        const size_t first = group * ITEMS_PER_ROW;
        _addRowLabels(n, *row, templates, foods[first].groupName);
        for (int k = 0; k < ITEMS_PER_ROW; ++k) {
            // A last group of fewer than three foods hides its empty places.
            if (first + static_cast<size_t>(k) < foods.size()) {
                highestNewFood = std::max(highestNewFood, _addFoodButton(n, k, *row, templates, foods[first + k]));
            } else {
                _hideFoodButton(n, k);
            }
        }
        _scatterDecorations(*row, counters);
    }
    _fitScrollArea(highestNewFood);
}

// Returns the layout's own row if it has one, else a copy of row 101 for even groups or 102 for
// odd ones, so that the two backgrounds alternate.
Widget* Screen_FoodPyramid::_rowBackground(int group, const RowTemplates& templates) {
    if (Widget* row = mWidgetManager->getWidget(FP_EvenRow + group)) {
        return row;
    }
    Widget_Label* from = _getLabel(group % 2 == 0 ? FP_EvenRow : FP_OddRow);
    // One unit less than the height, so neighbouring rows overlap by a unit. With a height of 101
    // and the second row at y 300, group 2 is placed at 400 and group 3 at 500.
    const float step = from->getSize().y - 1.0f;
    auto* row = new Widget_Label(FP_EvenRow + group,
                                 Vector2(templates.secondRow.x, templates.secondRow.y + step * (group - 1)),
                                 from->getBaseSize(), from->getBGTexture());
    row->setLayer(from->getLayer());
    mWidgetManager->addWidget(row, 1);
    Widget* below = mWidgetManager->getWidget(FP_BelowRows);
    // An added row pushes this widget down by one step, so that it stays beneath the rows.
    below->setLocalPosition(below->getLocalPosition() + Vector2(0.0f, step));
    return row;
}

void Screen_FoodPyramid::_addRowLabels(int group, Widget& row, const RowTemplates& templates,
                                       const std::string& groupName) {
    const Vector2 rowPosition = row.getWorldPosition();
    if (!mWidgetManager->getWidget(FP_RowDecoration + group)) {
        Widget_Label* from = _getLabel(FP_RowDecoration);
        auto* decoration = new Widget_Label(FP_RowDecoration + group, rowPosition + templates.decorationOffset,
                                            from->getBaseSize(), from->getBGTexture());
        decoration->setLayer(from->getLayer());
        mWidgetManager->addWidget(decoration, 1);
    }
    // Null both when the id is free and when it belongs to a widget that is not a label. The next
    // test tells these apart, and the last one leaves out the text in the second case.
    Widget_Label* name = _getLabel(FP_Name + group);
    if (!mWidgetManager->getWidget(FP_Name + group)) {
        Widget_Label* from = _getLabel(FP_Name);
        const Vector2 position = rowPosition + templates.nameOffset;
        name = new Widget_Label(FP_Name + group, position, from->getBaseSize(), SharedPtr<Texture>(), "", "normal",
                                0.0f, from->getVAlignment(),
                                from->getHAlignment());
        name->setTextDisplayColor(from->getTextDisplayColor());
        name->setLayer(from->getLayer());
        mWidgetManager->addWidget(name, 1);
        // Considered only together with a newly made name, whose position and size it takes; its
        // texture and layer come from label 500.
        if (!mWidgetManager->getWidget(FP_SecondLabel + group)) {
            Widget_Label* second = _getLabel(FP_SecondLabel);
            auto* label = new Widget_Label(FP_SecondLabel + group, position, from->getBaseSize(), second->getBGTexture());
            label->setLayer(second->getLayer());
            mWidgetManager->addWidget(label, 2);
        }
    }
    if (name) {
        name->setText(TextManager::getString(groupName));
    }
}

// Sets up one of three states: a locked food shows its outline and is disabled, a viewed one shows
// its picture, and a new one shows its picture darkened until update() reveals it. Only a new food
// returns its id; the others give -1, which drops out of the caller's maximum.
int Screen_FoodPyramid::_addFoodButton(int group, int index, Widget& row, const RowTemplates& templates,
                                       const Food& food) {
    const int id = FP_Food + ITEMS_PER_ROW * group + index;
    Widget_PushButton* from = _getPushButton(FP_Food);
    Widget_PushButton* button = _getPushButton(id);
    if (!mWidgetManager->getWidget(id)) {
        // Keeps the distance that the first row's button in the same column has from its
        // background, so the columns line up down the pyramid.
        const Vector2 place = row.getWorldPosition() + (mWidgetManager->getWidget(FP_Food + index)->getWorldPosition() -
                                                        mWidgetManager->getWidget(FP_EvenRow)->getWorldPosition());
        button = new Widget_PushButton(id, place, Vector2(1.0f, 1.0f), SharedPtr<Texture>(), from->getReactOnDown());
        mWidgetManager->addWidget(button, 1);
    }
    // The id exists but belongs to another kind of widget.
    if (!button) {
        Logger::printf("KDR", Logger::ERROR, "Screen_FoodPyramid: widget %d is not a button\n", id);
        return -1;
    }
    button->setBaseSize(from->getBaseSize());
    button->setDisabledColor(templates.disabled);
    button->setLayer(from->getLayer());
    if (!food.unlocked) {
        button->setTexture(_texture("/Textures/" + food.basename + "_outline.png"));
        button->setEnabled(false);
        return -1;
    }
    const std::string path = "/Textures/" + food.basename + ".png";
    mFoodTexturePaths[id - FP_Food] = path;
    button->setTexture(_texture(path));
    if (food.hasViewed) {
        return -1;
    }
    // Stored while the screen is being built, so a food is revealed once even if the player leaves
    // before the bounce. The values follow the order of the parameters: the new flag first, then
    // the basename that selects the row.
    DatabaseManager::updateEntry(FoodInfoTable, isParameter(FoodInfoFieldNames[FI_HasViewed]),
                                 isParameter(FoodInfoFieldNames[FI_Basename]), {Property(1), Property(food.basename)});
    mUnlockWidgetIDs.push_back(id);
    button->setEnabled(false);
    button->setDisabledColor(Color(25, 25, 25, 255));
    return id;
}

// A place without a widget needs nothing, since buttons are added only for foods. With 7 foods,
// 407 and 408 are hidden if the layout has them.
void Screen_FoodPyramid::_hideFoodButton(int group, int index) {
    if (Widget* button = mWidgetManager->getWidget(FP_Food + ITEMS_PER_ROW * group + index)) {
        button->setVisible(false);
    }
}

// Places three random decorations on the row. The counters belong to the caller and run on from
// row to row, so an id is not used twice in one build.
void Screen_FoodPyramid::_scatterDecorations(Widget& row, int counters[3]) {
    for (int draw = 0; draw < 3; ++draw) {
        const int roll = std::rand() % 5;
        // Rolls 0 to 2 give kind 0, roll 3 kind 1 and roll 4 kind 2, so the first kind has three
        // chances in five.
        const int kind = roll <= 2 ? 0 : roll - 2;
        const int id = kDecorationKinds[kind].firstId + counters[kind]++;
        Widget* decoration = mWidgetManager->getWidget(id);
        if (!decoration) {
            // The remainder spreads new ids over the three templates: 703 copies label 601 and 704
            // copies 602.
            Widget_Label* from = _getLabel(FP_Decoration + id % 3);
            decoration = new Widget_Label(id, Vector2(0.0f, 0.0f), from->getBaseSize(), from->getBGTexture());
            decoration->setLayer(from->getLayer());
            mWidgetManager->addWidget(decoration, 2);
        }
        // One t serves both axes, so the places of a kind lie on a straight line between its two
        // corners. On a row of 600 by 200, kind 0 with t 0.5 gives the offset (60, 25); the coin
        // tosses below then mirror it into one of four quarters.
        const float t = randomRange(0.0f, 1.0f);
        const Vector2 from = kDecorationKinds[kind].from;
        const Vector2 range = from + (kDecorationKinds[kind].to - from) * t;
        Vector2 offset = row.getSize() / 2.0f * range;
        if (std::rand() % 2 == 0) {
            offset.x = -offset.x;
        }
        if (std::rand() % 2 == 0) {
            offset.y = -offset.y;
        }
        decoration->setLocalPosition(row.getWorldPosition() + offset);
        decoration->setVisible(true);
    }
}

// Must run after the rows are built, since it gathers its content by id range and measures the
// bottom from it.
void Screen_FoodPyramid::_fitScrollArea(int highestNewFood) {
    Widget_Group* content = _getGroup(FP_Content);
    const float top = mWidgetManager->getWidget(FP_Top)->getWorldPosition().y;
    const float bottom = _gatherScrolledContent(*content, FP_Background, FP_LastCounted, FP_Background, FP_Background);
    const Vector2 centre = _centreScrolledContent(*content, top, bottom);
    _coverScrolledContent(*_getLabel(FP_Background), centre, top, bottom);
    content->addWidget(mWidgetManager->getWidget(FP_Top));
    Widget_ScrollableGroup* scroller = _addVerticalScroller(FP_Scroller, *content);
    scroller->snapTo(Vector2(0.0f, -1.0f));
    // The value is a button id, or -1 without new foods, which does not scroll. 407 is 400 + 3 * 2
    // + 1, the middle place of the third row.
    if (highestNewFood >= kFirstScrolledFood) {
        scroller->dollyTo(highestNewFood, 2.0f);
    }
    // Starts the countdown in update(); without new foods the timer and the sound stay untouched.
    if (!mUnlockWidgetIDs.empty()) {
        mUnlockTimer = kRevealStart;
        mUnlockSoundPending = true;
    }
}

}  // namespace Cascadoria
