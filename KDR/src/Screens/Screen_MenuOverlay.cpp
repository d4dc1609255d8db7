/*
 * Runs the pause menu: it picks a layout for the kind of level, rearranges the buttons once the
 * layout is loaded, and turns button presses into changes of the screen stack. The level's kind is
 * read from GameSettings throughout, so the settings have to describe the paused level for as long
 * as the menu is open. Actions that drop the play screen first let it write its statistics,
 * because it can no longer be reached after the stack is cleared. The menu has two modes, set by
 * mReloadFonts: over a live play screen, or alone after a language switch, when resuming and
 * skipping start a level afresh.
 */
#include "Screens/Screen_MenuOverlay.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"

#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Widget ids, which have to agree with those in the layout files. The first four also have to stay
// consecutive, since the loops below use id + 1 to find the next button's place.
enum OverlayWidget : int {
    kResume = 0,
    kLeave = 1,
    kMainMenu = 2,
    kSkip = 3,
    kLevelName = 4,
    kChallengeText = 5,
    kLanguage = 30
};

const float kChallengeTextShrink = 0.875f;
const float kMysteryChallengeTextDrop = 1.1f;

// A negative challenge id means that the level is played without a challenge; 0 is a valid
// challenge.
bool inChallenge() { return GameSettings::currentLevelChallengeID >= 0; }

const std::string& packName() { return GameSettings::currentLevelPackName; }

bool isCollectionPack(const std::string& pack) { return pack == "LP_BONUS" || pack == "LP_BONUS_MOON"; }

// Where leaving the level goes: the level list, the collection or the challenge list.
unsigned int leaveDestination() {
    if (!GameSettings::currentLevelIsBonus) {
        return inChallenge() ? ST_Challenges : ST_LevelSelect;
    }
    if (packName() == "LP_BONUS_BARTLE") {
        return ST_Challenges;
    }
    if (packName().find("MYSTERY") != std::string::npos || isCollectionPack(packName())) {
        return ST_Collectibles;
    }
    return ST_LevelSelect;
}

// Where skipping goes when the next level cannot be played.
unsigned int lockedSkipDestination() {
    if (!GameSettings::currentLevelIsBonus) {
        return ST_LevelSelect;
    }
    if (packName() == "LP_BONUS_BARTLE") {
        return ST_Challenges;
    }
    return isCollectionPack(packName()) ? ST_Collectibles : ST_LevelSelect;
}

// The storyline is tested along with the challenge, and the order matters: in the Bartle storyline
// a mystery challenge still gets the Bartle layout, because the first test already succeeds.
const char* layoutFor() {
    const bool challenge = inChallenge();
    if (GameSettings::currentStoryline == SL_Bartle || (challenge && !GameSettings::currentLevelIsMyst)) {
        return "/Data/SN_MenuOverlay_Bartle.xml";
    }
    if (GameSettings::currentStoryline == SL_Mystery || (challenge && GameSettings::currentLevelIsMyst)) {
        return "/Data/SN_MenuOverlay_Mystery.xml";
    }
    return "/Data/SN_MenuOverlay.xml";
}

}  // namespace

// Both flags start false, the state for a menu opened over a running level.
Screen_MenuOverlay::Screen_MenuOverlay() : CDScreen(ST_MenuOverlay), mPendingFadeCommit(false), mReloadFonts(false) {}

Screen_MenuOverlay::~Screen_MenuOverlay() = default;

// Turns on the stand-alone mode. Without the property, or with a value other than 1, the menu
// assumes that a play screen lies beneath it.
void Screen_MenuOverlay::loadPropertyList(const PropertyList& properties) {
    const Property* reload = properties.getValueForKey("ReloadFonts");
    if (reload && reload->asInt() == 1) {
        mReloadFonts = true;
        GameSettings::reloadGameFonts();
    }
}

void Screen_MenuOverlay::enter() {
    _broadcastScreenEnter("Screen_MenuOverlay");
    _buildUI();
}

void Screen_MenuOverlay::_buildUI() {
    WidgetHelper::loadWidgetsXML(layoutFor(), mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_MenuOverlay::_finishedLoadingWidgets));
}

void Screen_MenuOverlay::update(float elapsed, bool) {
    mWidgetManager->update(elapsed);
    // Set by _skipLevel, which only queues its pop. The flag is cleared before the commit, so the
    // fade is started once.
    if (mPendingFadeCommit) {
        mPendingFadeCommit = false;
        _commitWithStandardFade();
    }
}

// Adapts the loaded layout to the level. Ordinary levels keep it as it is; levels without a pack,
// secret, bonus and challenge levels lose the skip button, and the others close the gap. The order
// of the moves matters, because each one reads positions that earlier moves may have changed.
void Screen_MenuOverlay::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::ERROR, "Pause overlay: its layout did not load; only the back key works\n");
        return;
    }
    _setLevelName();
    if (packName().empty()) {
        _hideWidget(kSkip);
        _closeUpHalfway();
        return;
    }
    const bool secret = GameSettings::currentLevelIsSecret;
    const bool bonus = GameSettings::currentLevelIsBonus;
    // An ordinary level of a pack: the buttons stay where the layout put them and skip remains
    // visible.
    if (!bonus && !secret && !inChallenge()) {
        return;
    }
    if (secret) {
        _hideWidget(kLeave);
    } else if (bonus) {
        const char* caption = packName() == "LP_BONUS_BARTLE" ? "CHALLENGES"
                              : isCollectionPack(packName())  ? "COLLECTION"
                                                              : "LEVELS";
        if (Widget_PushButton* leave = _getPushButton(kLeave)) {
            leave->setDisplayText(TextManager::getString(caption));
        }
    } else {
        if (Widget_PushButton* leave = _getPushButton(kLeave)) {
            leave->setDisplayText(TextManager::getString("CHALLENGES"));
        }
        if (Widget_PushButton* levels = _getPushButton(kMainMenu)) {
            levels->setDisplayText(TextManager::getString("LEVELS"));
        }
        _setChallengeText();
    }
    // The skip button goes on every special level: on a secret level the next level by
    // number would be the secret pack's first one.
    _hideWidget(kSkip);
    // Each of the three buttons moves down into the next one's place, the last into that of the
    // hidden skip button. Going upwards through the ids is essential: the next button has not
    // moved yet when its position is read. In the opposite order all three would end up on the
    // skip button's place.
    if (inChallenge()) {
        for (int id = kResume; id < kSkip; ++id) {
            _moveWidget(id, _widgetPosition(id + 1));
        }
    } else {
        _closeUpHalfway();
        // With leave hidden, resume takes its place beside the main menu button. From places 0,
        // 100, 200 and 300, closing up gives 50, 150 and 250, and resume then moves from 50 to
        // 150.
        if (secret) {
            _moveWidget(kResume, _widgetPosition(kLeave));
        }
    }
    // Mystery levels also lose the leave button, and the main menu button moves up into its place.
    // This comes after the moves above, so it uses the final position.
    if (GameSettings::currentLevelIsMyst) {
        _hideWidget(kLeave);
        _moveWidget(kMainMenu, _widgetPosition(kLeave));
    }
}

void Screen_MenuOverlay::_setLevelName() {
    std::string name = TextManager::getString(GameSettings::currentLevelName);
    const int index = GameSettings::currentLevelIndex;
    // A level of the editor's list has no name of its own; its file names it.
    const bool unnamed = GameSettings::currentLevelName == "NULL" || name == "NULL";
    // The index is checked on both sides before the list is read, since the current level need not
    // come from that list. Out of range, the name stays as it was looked up.
    if (unnamed && index >= 0 && index < static_cast<int>(GameSettings::mLevelList.size())) {
        name = StringHelper::removeExtension(StringHelper::removePath(GameSettings::mLevelList[index]));
    }
    std::string shorthand = GameSettings::levelShorthand(false);
    // The separator is added only to a shorthand that exists, so a level without one does not
    // start with a stray colon.
    if (!shorthand.empty()) {
        shorthand += ": ";
    }
    if (Widget_Label* label = _getLabel(kLevelName)) {
        label->setText(shorthand + name);
    }
}

void Screen_MenuOverlay::_setChallengeText() {
    Widget_Label* label = _getLabel(kChallengeText);
    if (!label) {
        return;
    }
    const bool mystery = GameSettings::currentLevelIsMyst;
    bool available = false;
    const std::string text =
        TextManager::getString(mystery ? "MYSTERY_PREVIEW_POPUP_HEADING" : "BARTLE_CHALLENGE") + "\n" +
        GameSettings::getChallengeDescription(GameSettings::currentLevelChallengeID, available);
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!font) {
        Logger::printf("KDR", Logger::ERROR,
                       "Pause overlay: no font \"normal\"; the challenge text is shown unwrapped\n");
        label->setText(text);
    } else {
        const float scale = _bodyTextScale(*font) * kChallengeTextShrink;
        // Wrapping uses the same scale that the label is given below. With different scales the
        // line breaks would not fit the label's width.
        label->setText(font->wrapString(text, scale, label->getSize().x));
        label->setTextScale(scale);
    }
    label->setVisible(true);
    if (mystery) {
        // Moves the label down by a tenth of its own y position, for example from 200 to 220.
        const Vector2 position = label->getLocalPosition();
        label->setLocalPosition(Vector2(position.x, position.y * kMysteryChallengeTextDrop));
    }
}

void Screen_MenuOverlay::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    switch (widgetId) {
        case kResume:
            backKeyPressed();
            SoundManager::getInstancePtr()->setAllPaused(false);
            break;
        case kLeave:
            _leaveLevel();
            break;
        case kMainMenu:
            _goToMainMenu();
            break;
        case kSkip:
            _skipLevel();
            break;
        case kLanguage:
            _switchLanguage();
            break;
        default:
            break;
    }
}

void Screen_MenuOverlay::_leaveLevel() {
    SoundManager::getInstancePtr()->stopAllSoundChannels();
    // Has to come before the stack is cleared, because the statistics are written through the play
    // screen found on that stack.
    _commitLevelStatistics();
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(leaveDestination());
    _commitWithStandardFade();
}

void Screen_MenuOverlay::_goToMainMenu() {
    SoundManager::getInstancePtr()->stopAllSoundChannels();
    // Outside the bonus packs _finishedLoadingWidgets labels this button LEVELS during a
    // challenge, which is why it leads to the level list here and not to the main menu.
    if (inChallenge()) {
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_LevelSelect);
    } else {
        _commitLevelStatistics();
        GameSettings::goMainMenu(false);
    }
    _commitWithStandardFade();
}

// Skips in one of three ways: alone after a language switch it starts the next level anew, over a
// play screen it has that screen load the next level, and if neither is possible it goes to a
// selection screen. The latch is shared with resume, so the two cannot both act.
void Screen_MenuOverlay::_skipLevel() {
    SoundManager::getInstancePtr()->stopAllSoundChannels();
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    if (mReloadFonts) {
        // Nothing to go on to: the latch is let go, so that resume still works.
        if (!GameSettings::goNextLevel()) {
            mBackKeyLatched = false;
        }
        return;
    }
    Screen_RodurTest* play = _playScreen();
    if (!GameSettings::nextLevelUnlockable() || !play) {
        _commitLevelStatistics();
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(lockedSkipDestination());
        _commitWithStandardFade();
        return;
    }
    SoundManager::getInstancePtr()->stopMusic();
    // The next level loads inside the play screen behind its own fade.
    play->nextLevel(true, true);
    // Only queued here; the next update commits it with the fade, after the play screen has been
    // told to go on.
    ScreenManager::popScreen();
    mPendingFadeCommit = true;
}

// Replaces the whole stack with a fresh menu in stand-alone mode, which reloads the fonts for the
// new language. A second switch finds no play screen, so the statistics are not written twice.
void Screen_MenuOverlay::_switchLanguage() {
    GameSettings::nextLanguage();
    // The play screen goes with the stack: what it has counted is written first.
    _commitLevelStatistics();
    ScreenManager::popAllScreens();
    PropertyList properties;
    properties.setValueForKey("ReloadFonts", Property(1));
    ScreenManager::pushScreen(ST_MenuOverlay, properties);
    ScreenManager::commitScreenChanges();
}

void Screen_MenuOverlay::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    // Over a running level, resuming just takes the menu away, without a fade.
    if (!mReloadFonts) {
        ScreenManager::popScreen();
        ScreenManager::commitScreenChanges();
        return;
    }
    // With no play screen left, the level's file is looked up by its name and the level starts
    // from the beginning, with the same challenge and storyline.
    DatabaseIterator level(LevelInfoFieldNames[LI_Filename], PlayerDatabase::LevelInfoTable,
                           PlayerDatabase::isParameter(LevelInfoFieldNames[LI_Name]),
                           {Property(GameSettings::currentLevelName)});
    if (level.next()) {
        GameSettings::goPlayLevel(level.getStringAtIndex(0), GameSettings::currentLevelChallengeID,
                                  {GameSettings::currentStoryline});
        return;
    }
    // goMainMenu only queues: without a commit the overlay would stay, its key latched.
    GameSettings::goMainMenu(false);
    _commitWithStandardFade();
}

// The cast gives null both when no such screen exists and when it has another type, so callers
// need a single null test.
Screen_RodurTest* Screen_MenuOverlay::_playScreen() const {
    if (mReloadFonts) {
        return nullptr;
    }
    return dynamic_cast<Screen_RodurTest*>(ScreenManager::getScreenWithName(ST_RodurTest));
}

void Screen_MenuOverlay::_commitLevelStatistics() const {
    if (Screen_RodurTest* play = _playScreen()) {
        play->preloadLevel(true);
    }
}

void Screen_MenuOverlay::_hideWidget(int id) {
    if (Widget* widget = mWidgetManager->getWidget(id)) {
        widget->setVisible(false);
    }
}

void Screen_MenuOverlay::_moveWidget(int id, const Vector2& position) {
    if (Widget* widget = mWidgetManager->getWidget(id)) {
        widget->setLocalPosition(position);
    }
}

// A missing widget reports the origin, so a caller that averages positions has to check that both
// widgets exist, as _closeUpHalfway does.
Vector2 Screen_MenuOverlay::_widgetPosition(int id) const {
    const Widget* widget = mWidgetManager->getWidget(id);
    return widget ? widget->getLocalPosition() : Vector2::Zero;
}

// Goes upwards so that the next widget's position is still the original one. Places 0, 100, 200
// and 300 give 50, 150 and 250, which keeps the spacing even.
void Screen_MenuOverlay::_closeUpHalfway() {
    for (int id = kResume; id < kSkip; ++id) {
        if (mWidgetManager->getWidget(id) && mWidgetManager->getWidget(id + 1)) {
            _moveWidget(id, (_widgetPosition(id) + _widgetPosition(id + 1)) / 2.0f);
        }
    }
}

}  // namespace Cascadoria
