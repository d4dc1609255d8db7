/*
 * Lays out the challenges read from the database as a scrolling list of equal sets, each with
 * rows, play buttons, decorations and a bonus level. The layout holds the pieces of one set: they
 * are stored as templates, set 0 uses those widgets themselves, and later sets get copies shifted
 * by a fixed offset. Completing all rows of a set unlocks its bonus level in the level table.
 * Three maps keyed by button, filled while building, tell the event handler what to start.
 * Entering replaces the global storyline, and the back key restores it.
 */
#include "Screens/Screen_Challenges.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Sound/SoundManager.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <cstdio>

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// The id of a copied piece is its base plus a number made from set and row, so each range must be
// wide enough for all sets. Four decorations per set mean that sets 0 to 24 fill 500 to 599; a set
// 25 would run into the play buttons at 600.
enum ChallengeWidget : int {
    CW_Back = 0,
    CW_Background = 10,
    CW_MiningLaser = 11,
    CW_Header = 100,
    CW_Number = 200,
    CW_Row = 300,
    CW_Status = 400,
    CW_Decoration = 500,
    CW_Play = 600,
    CW_Bonus = 700,
    CW_Completed = 1100,
    CW_Badge = 1200,
    CW_LastCounted = 1299,
    CW_Content = 5000,
    CW_Scroller = 5001,
    CW_Top = 10000,
    CW_TopPiece = 10001
};

const int kDecorationsPerSet = 4;
const char* const kBonusPack = "LP_BONUS_BARTLE";

// The piece templates of a set; every one must be in the layout.
const int kTemplateIds[] = {CW_Header,      CW_Number,      CW_Row,         CW_Row + 1,     CW_Row + 2,
                            CW_Play,        CW_Play + 1,    CW_Play + 2,    CW_Completed,   CW_Completed + 1,
                            CW_Completed + 2, CW_Status,    CW_Decoration,  CW_Decoration + 1, CW_Decoration + 2,
                            CW_Decoration + 3, CW_Bonus,    CW_Badge};

// Multiplied with the body text scale in _setWrappedText: a body scale of 0.5 becomes 0.3 in
// Japanese, 0.425 in Russian and 0.35 otherwise.
float rowLanguageFactor() {
    switch (TextManager::getCurrentLanguage()) {
        case JAPANESE:
            return 0.6f;
        case RUSSIAN:
            return 0.85f;
        default:
            return 0.7f;
    }
}

float statusLanguageFactor() { return TextManager::getCurrentLanguage() == RUSSIAN ? 1.0f : 0.7f; }

std::string withValue(const std::string& key, const char* name, const std::string& value) {
    PropertyList values;
    values.setValueForKey(name, Property(value));
    return StringHelper::formatString(TextManager::getString(key), values);
}

std::string levelNameOf(const std::string& file) {
    DatabaseIterator row(LevelInfoFieldNames[LI_Name], LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Filename]),
                         {Property(file)});
    // A level file without a row in the table shows as ERR in the challenge's text and does not
    // stop the list from being built.
    return row.next() ? TextManager::getString(row.getStringAtIndex(0)) : std::string("ERR");
}

const char* starIcon(int stars) {
    switch (stars) {
        case 1:
            return "/Textures/Bartle_Level_Icon_1_Duck.png";
        case 2:
            return "/Textures/Bartle_Level_Icon_2_Ducks.png";
        case 3:
            return "/Textures/Bartle_Level_Icon_3_Ducks.png";
        default:
            return "/Textures/Bartle_Level_Icon_0_Ducks.png";
    }
}

}  // namespace

Screen_Challenges::Screen_Challenges()
    : CDScreen(ST_Challenges),
      MessageReceiver(MC_GAME),
      mPosterTexturePath("/Textures/bartle_challenge_poster_1.png") {
    mWidgetManager->setMultiTouchEnabled(true);
}

void Screen_Challenges::backKeyPressed() {
    // A negative value is not put back. The storyline is restored before leaving, so that whatever
    // follows finds the old one.
    if (mStorylineBefore >= 0) {
        GameSettings::currentStoryline = mStorylineBefore;
    }
    _leaveScreen(4);
}

void Screen_Challenges::enter() {
    _broadcastScreenEnter("Screen_Challenges");
    // Must be read before the next line overwrites it, or the back key would restore this screen's
    // own storyline.
    mStorylineBefore = GameSettings::currentStoryline;
    GameSettings::currentStoryline = GameSettings::currentLevelIsMyst ? SL_Mystery : SL_Bartle;
    _buildUI();
    SoundManager* sound = SoundManager::getInstancePtr();
    const int storylineGroup = GameSettings::currentStoryline == SL_Mystery ? 8 : 5;
    // The storyline's own group is tried first, then group 1; group 0 is the last resort and is
    // played without asking whether it has live tracks.
    if (sound->getLiveTracksInGroup(storylineGroup) != 0) {
        sound->playMusicFromGroup(storylineGroup, false);
    } else if (sound->getLiveTracksInGroup(1) != 0) {
        sound->playMusicFromGroup(1, false);
    } else {
        sound->playMusicFromGroup(0, false);
    }
    _applyStoredMusicSwitch();
}

void Screen_Challenges::_buildUI() {
    WidgetHelper::loadWidgetsXML("/Data/SN_Challenges.xml", mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_Challenges::_finishedLoadingWidgets));
}

// The mystery table has no completion column: its challenges always show as open.
std::vector<Screen_Challenges::Challenge> Screen_Challenges::_readChallenges() const {
    std::vector<Challenge> challenges;
    if (GameSettings::currentLevelIsMyst) {
        // The getters below address columns by position, so this list and their indices must
        // change together. No sort order is given here, and a challenge's set follows from its
        // place in the result.
        DatabaseIterator rows(commaList({MysteryChallengeInfoFieldNames[MC_ID], MysteryChallengeInfoFieldNames[MC_Desc],
                                         MysteryChallengeInfoFieldNames[MC_LevelName]}),
                              MysteryChallengeInfoTable);
        while (rows.next()) {
            challenges.push_back({rows.getIntAtIndex(0), rows.getStringAtIndex(1), rows.getStringAtIndex(2), false});
        }
    } else {
        DatabaseIterator rows(commaList({BartleChallengeInfoFieldNames[BC_ID], BartleChallengeInfoFieldNames[BC_Desc],
                                         BartleChallengeInfoFieldNames[BC_LevelName],
                                         BartleChallengeInfoFieldNames[BC_Completed]}),
                              BartleChallengeInfoTable);
        while (rows.next()) {
            challenges.push_back(
                {rows.getIntAtIndex(0), rows.getStringAtIndex(1), rows.getStringAtIndex(2), rows.getBoolAtIndex(3)});
        }
    }
    Logger::printf("KDR", Logger::DEBUG, "challenge database returned %d rows.\n", static_cast<int>(challenges.size()));
    return challenges;
}

bool Screen_Challenges::_readTemplates() {
    bool complete = _hasWidgets("Screen_Challenges", {CW_Background, CW_Top, CW_TopPiece}) && _getGroup(CW_Content);
    for (int id : kTemplateIds) {
        // The call stands left of the && so that the remaining templates are still checked after
        // one was found missing.
        complete = _hasWidgets("Screen_Challenges", {id}) && complete;
    }
    // _fitScrollArea uses the background as a label, so it is not enough that a widget with this
    // id exists.
    if (!complete || !_getLabel(CW_Background)) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Challenges: no list is built without its templates\n");
        return false;
    }
    for (int id : kTemplateIds) {
        Widget* widget = mWidgetManager->getWidget(id);
        // Copied now because set 0 reuses these very widgets: building it changes the texture of
        // its bonus button and the layer of its completion marks, while later sets must start from
        // the layout's own values.
        Template piece = {widget, widget->getWorldPosition(), widget->getBaseSize(), SharedPtr<Texture>(),
                          widget->getLayer()};
        if (widget->getWidgetType() == WT_LABEL) {
            piece.texture = static_cast<Widget_Label*>(widget)->getBGTexture();
        } else if (widget->getWidgetType() == WT_PUSH_BUTTON) {
            piece.texture = static_cast<Widget_PushButton*>(widget)->getTexture();
        }
        mTemplates[id] = piece;
    }
    const Template& header = mTemplates[CW_Header];
    // The distance from one set to the next. A header at y 100 with a height of 40 gives 50 + 40 =
    // 90, so set 2 is shifted by 180.
    mSetOffset = Vector2(0.0f, header.position.y / 2.0f + header.baseSize.y);
    return true;
}

void Screen_Challenges::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters) || !_readTemplates()) {
        return;
    }
    const std::vector<Challenge> challenges = _readChallenges();
    if (challenges.empty()) {
        return;
    }
    // Integer division leaves out a last set that is not full: with three per set, 8 challenges
    // give 2 sets and the last two are not listed.
    int sets = static_cast<int>(challenges.size()) / ChallengesPerSet;
    if (sets > MaxSets) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Challenges: %d sets of challenges, the list shows the first %d\n",
                       sets, MaxSets);
        sets = MaxSets;
    }
    for (int set = 0; set < sets; ++set) {
        _buildSet(set, challenges);
    }
    _fitScrollArea();
}

void Screen_Challenges::_buildSet(int set, const std::vector<Challenge>& challenges) {
    if (Widget_Label* header = _label(CW_Header, CW_Header + set, set, 3)) {
        if (set % 2 == 1) {
            header->setBGTexture(_texture(mPosterTexturePath));
        }
    }
    if (Widget_Label* number = _label(CW_Number, CW_Number + set, set, 3)) {
        number->setFont("normal");
        number->setTextEdgePaddingPercentSize(0.0f);
        number->setVAlignment(Widget_Label::VA_CENTER);
        number->setHAlignment(Widget_Label::HA_CENTER);
        number->setText(withValue("BARTLE_CHALLENGE_NUMBER", "d", std::to_string(set + 1)));
    }
    bool allComplete = true;
    for (int row = 0; row < ChallengesPerSet; ++row) {
        // The row is built before the && looks at the earlier result; the other way round, one
        // open challenge would keep the rest of the set's rows from being built.
        allComplete = _buildRow(set, row, challenges[static_cast<size_t>(set * ChallengesPerSet + row)]) && allComplete;
    }
    for (int n = 0; n < kDecorationsPerSet; ++n) {
        Widget_Label* decoration = _label(CW_Decoration + n, CW_Decoration + kDecorationsPerSet * set + n, set, 3);
        Widget_Label* from = static_cast<Widget_Label*>(mTemplates[CW_Decoration + n].widget);
        // In set 0 the piece is the template itself and already has its blend. A copy gets only
        // position, size, texture and layer from the template, so the blend is carried over here.
        if (decoration && decoration != from) {
            decoration->setBGColorBlend(from->getBGColorBlend());
        }
    }
    if (Widget_Label* status = _label(CW_Status, CW_Status + set, set, 3)) {
        status->setFont("normal");
        status->setTextEdgePaddingPercentSize(0.0f);
        status->setVAlignment(Widget_Label::VA_CENTER);
        status->setHAlignment(Widget_Label::HA_CENTER);
        _setWrappedText(*status, TextManager::getString(allComplete ? "CHALLENGE_COMPLETE" : "BONUS_LEVEL_LOCKED"),
                        statusLanguageFactor());
    }
    Widget_PushButton* bonus = _button(CW_Bonus, CW_Bonus + set, set, 1);
    Widget_Label* badge = _label(CW_Badge, CW_Badge + set, set, 2);
    if (!bonus || !badge) {
        return;
    }
    const Template& bonusTemplate = mTemplates[CW_Bonus];
    bonus->setTexture(bonusTemplate.texture);
    bonus->setDisplayText(allComplete ? std::to_string(set + 1) : std::string());
    // The padding is a fraction of the template's size: 100 by 80 gives 52.5 by 42.
    bonus->setEdgePadding(Vector2(0.525f, 0.525f) * bonusTemplate.baseSize);
    badge->setText(std::string());
    if (allComplete) {
        _openBonusLevel(set, *bonus, *badge);
    }
}

// False when the challenge is not completed.
bool Screen_Challenges::_buildRow(int set, int row, const Challenge& challenge) {
    // Numbers the rows across all sets. With three per set, row 1 of set 2 is step 7, which gives
    // text 307, play button 607 and mark 1107.
    const int step = ChallengesPerSet * set + row;
    if (Widget_Label* text = _label(CW_Row + row, CW_Row + step, set, 3)) {
        text->setFont("normal");
        text->setTextEdgePaddingPercentSize(0.0f);
        text->setVAlignment(Widget_Label::VA_CENTER);
        text->setHAlignment(Widget_Label::HA_LEFT);
        PropertyList values;
        values.setValueForKey("L", Property(GameSettings::levelShorthand(challenge.levelName, true)));
        values.setValueForKey("N", Property(levelNameOf(challenge.levelName)));
        _setWrappedText(*text,
                        StringHelper::formatString(TextManager::getString("CHALLENGE_TITLE"), values) + "\n" +
                            TextManager::getString(challenge.desc),
                        rowLanguageFactor());
    }
    if (Widget_PushButton* play = _button(CW_Play + row, CW_Play + step, set, 1)) {
        const Template& from = mTemplates[CW_Play + row];
        play->setTexture(from.texture);
        play->setDisplayText(GameSettings::levelShorthand(challenge.levelName, false));
        play->setEdgePadding(Vector2(0.525f, 0.675f) * from.baseSize);
        // A mystery button remembers its level file directly; the others remember the challenge
        // id, which handleEvent needs both to look up the level and to pass on when starting it.
        if (GameSettings::currentLevelIsMyst) {
            mMysteryButtons[play] = challenge.levelName;
        } else {
            mChallengeButtons[play] = challenge.id;
        }
    }
    if (!challenge.completed) {
        // The marks of set 0 are the layout's own widgets and have to be hidden; for a later set
        // it is enough not to create a copy.
        if (set == 0) {
            mTemplates[CW_Completed + row].widget->setVisible(false);
        }
        return false;
    }
    const Template& mark = mTemplates[CW_Completed + row];
    Widget_Label* completed = _label(CW_Completed + row, CW_Completed + step, set, 3);
    if (completed) {
        completed->setText(static_cast<Widget_Label*>(mark.widget)->getText());
        completed->setFont("normal");
        completed->setTextEdgePaddingPercentSize(0.0f);
        completed->setVAlignment(Widget_Label::VA_CENTER);
        completed->setHAlignment(Widget_Label::HA_LEFT);
        // Set after _label, because _place gives a copy the template's plain layer. Using the
        // stored value keeps set 0 and the copies on the same layer.
        completed->setLayer(mark.layer + 1);
    }
    return true;
}

// The bonus levels are taken in the pack's order, one per completed set.
void Screen_Challenges::_openBonusLevel(int set, Widget_PushButton& bonus, Widget_Label& badge) {
    DatabaseIterator rows(commaList({LevelInfoFieldNames[LI_Unlocked], LevelInfoFieldNames[LI_Stars],
                                     LevelInfoFieldNames[LI_Filename]}),
                          LevelInfoTable, isParameter(LevelInfoFieldNames[LI_PackName]), {Property(kBonusPack)});
    int position = 0;
    bool found = false;
    // Compares the position before counting it up: for set 1 the first row gives 0 == 1 and the
    // second 1 == 1. Testing found first matters, since another next() would move off the matching
    // row that is read below.
    while (!found && rows.next()) {
        found = position++ == set;
    }
    int stars = 0;
    if (found) {
        const std::string file = rows.getStringAtIndex(2);
        mBonusButtons[&bonus] = file;
        stars = rows.getIntAtIndex(1);
        // Written only while the level is still locked, so later visits do not repeat the update.
        // The values follow the order of the parameters: the new unlocked value, then the file
        // name.
        if (!rows.getBoolAtIndex(0)) {
            DatabaseManager::updateEntry(LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Unlocked]),
                                         isParameter(LevelInfoFieldNames[LI_Filename]), {Property(1), Property(file)});
        }
    } else {
        // The pack has fewer levels than this set's position asks for. The button is hidden and
        // gets no entry in mBonusButtons, while the badge still changes to open.
        bonus.setVisible(false);
    }
    bonus.setTexture(_texture(starIcon(stars)));
    badge.setBGTexture(_texture("/Textures/bartle_badge_challenge_open.png"));
}

// Relies on _readTemplates having confirmed the group, the background and the two top widgets. It
// runs after the sets are built, so that their pieces are there to be gathered.
void Screen_Challenges::_fitScrollArea() {
    Widget_Group* content = _getGroup(CW_Content);
    const float top = mWidgetManager->getWidget(CW_Top)->getWorldPosition().y;
    const float bottom = _gatherScrolledContent(*content, CW_Background, CW_LastCounted, CW_Background, CW_Background);
    const Vector2 centre = _centreScrolledContent(*content, top, bottom);
    _coverScrolledContent(*_getLabel(CW_Background), centre, top, bottom);
    // The ids of the two top widgets lie beyond CW_LastCounted, the bound passed above, so they
    // are added to the group by hand.
    content->addWidget(mWidgetManager->getWidget(CW_Top));
    content->addWidget(mWidgetManager->getWidget(CW_TopPiece));
    Widget_ScrollableGroup* scroller = _addVerticalScroller(CW_Scroller, *content);
    scroller->snapTo(Vector2(0.0f, -1.0f));
    const int last = GameSettings::lastChallengeAttempt;
    // Ids up to 602, which include the first set's play buttons, and 700, its bonus button, leave
    // the list at the position just set. An id such as 603 or 701 scrolls to that widget, provided
    // this list has it.
    if (last != -1 && last > CW_Play + 2 && last != CW_Bonus && mWidgetManager->getWidget(last)) {
        scroller->snapTo(last);
    }
}

// Set 0 gets the layout's own widget, and id and group go unused; later sets get a new label
// placed by _place. Null when the template is not a label, in which case the callers skip the
// piece.
Widget_Label* Screen_Challenges::_label(int templateId, int id, int set, int group) {
    const Template& from = mTemplates[templateId];
    if (from.widget->getWidgetType() != WT_LABEL) {
        return nullptr;
    }
    if (set == 0) {
        return static_cast<Widget_Label*>(from.widget);
    }
    auto* label = new Widget_Label(id, from.position, from.baseSize, from.texture);
    _place(label, from, set, group);
    return label;
}

Widget_PushButton* Screen_Challenges::_button(int templateId, int id, int set, int group) {
    const Template& from = mTemplates[templateId];
    if (from.widget->getWidgetType() != WT_PUSH_BUTTON) {
        return nullptr;
    }
    auto* source = static_cast<Widget_PushButton*>(from.widget);
    Widget_PushButton* button = source;
    if (set != 0) {
        button = new Widget_PushButton(id, from.position, from.baseSize, from.texture, false, "", "outlined");
        _place(button, from, set, group);
    }
    // Applied to the layout's button and to copies alike, so that set 0 behaves and looks the same
    // as the others.
    button->setReactOnDown(false);
    button->setFont("outlined");
    button->setTextOffset(source->getTextOffset());
    button->setTextHilightOffset(source->getTextHilightOffset());
    button->setTextDisplayColor(source->getTextDisplayColor());
    return button;
}

void Screen_Challenges::_place(Widget* widget, const Template& from, int set, int group) {
    widget->setLocalPosition(from.position + mSetOffset * static_cast<float>(set));
    widget->setLayer(from.layer);
    mWidgetManager->addWidget(widget, group);
}

void Screen_Challenges::_setWrappedText(Widget_Label& label, const std::string& text, float languageFactor) {
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    // Without the font the text is set unwrapped and the label keeps its present scale.
    if (!font) {
        label.setText(text);
        return;
    }
    const float scale = _bodyTextScale(*font) * languageFactor;
    label.setText(font->wrapString(text, scale, label.getSize().x));
    label.setTextScale(scale);
}

void Screen_Challenges::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget* widget) {
    if (widgetId == CW_Back) {
        backKeyPressed();
        return;
    }
    if (widgetId == CW_MiningLaser) {
        GameSettings::goPlayLevel("/Levels/mining_lazer", -1, std::vector<int>());
        AchievementManager::getInstancePtr()->reportAchievement("ACH_MINING_LASER", 100.0f, true);
        return;
    }
    // Buttons are found by their address, not their id. A play button is entered in one of the
    // first two maps and a bonus button in the third, so at most one of the lookups matches.
    auto challenge = mChallengeButtons.find(widget);
    if (challenge != mChallengeButtons.end()) {
        DatabaseIterator row(BartleChallengeInfoFieldNames[BC_LevelName], BartleChallengeInfoTable,
                             isParameter(BartleChallengeInfoFieldNames[BC_ID]), {Property(challenge->second)});
        // If the challenge's row is gone, no level starts. The challenge id goes along as second
        // argument, where the other calls pass -1.
        if (row.next()) {
            GameSettings::goPlayLevel(row.getStringAtIndex(0), challenge->second, {SL_Tobble, SL_Bartle, SL_LostLevels});
        }
    }
    auto mystery = mMysteryButtons.find(widget);
    if (mystery != mMysteryButtons.end()) {
        GameSettings::goPlayLevel(mystery->second, -1, std::vector<int>());
    }
    auto bonus = mBonusButtons.find(widget);
    if (bonus != mBonusButtons.end()) {
        GameSettings::goPlayLevel(bonus->second, -1, std::vector<int>());
    }
    // Also reached for widgets found in none of the maps, but not for the back and mining laser
    // buttons, which return earlier. _fitScrollArea reads the id when the list is next built.
    GameSettings::lastChallengeAttempt = widgetId;
}

}  // namespace Cascadoria
