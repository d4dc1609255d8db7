/*
 * Guards a full reset behind a fixed sequence of button presses and two dialogues. _press checks
 * the sequence and opens the question; the answer arrives in messageRx, which resets the data and
 * raises mShowResetDone. When the page is on top again, regainedTop opens the report, and the
 * answer to that sets the language and starts the exit slide. The dialogues are told apart only by
 * the ID handed to _askDialogue, which has to come back with the answer.
 */
#include "Screens/Screen_SettingsReset.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kLayoutReportMessage = 7;
const unsigned int kResetDatabase = 29;
const unsigned int kReloadLocalisation = 72;
const unsigned int kFirstAnswer = 12;
const unsigned int kThirdAnswer = 14;
const int kConfirmDialogue = 0;
const int kReportDialogue = 1;
const int kClickSounds = 10;
const int kErrorSounds = 11;
const char* const kBounceCurve = "/Curves/one_to_one_bounce_fade.xml";

// Both the message number and the dialogue ID must match, so an answer to one dialogue is not
// taken for the other. A message without an ID matches nothing.
bool answerFor(const Message& message, unsigned int answer, int dialogue) {
    const Property* id = message.mProperties.getValueForKey("ID");
    return message.mID == answer && id && id->asInt() == dialogue;
}

}  // namespace

const int Screen_SettingsReset::RESET_ORDER[4] = {2, 1, 0, 2};

Screen_SettingsReset::Screen_SettingsReset()
    : SettingsScreen(ST_SettingsReset),
      mCurvesLoaded(false),
      mCurveLoadCount(0),
      mShowResetDone(false),
      mReloadFontsOnLeave(false) {}

// The request was given the address of mBounceCurve, so it must not outlive this object.
Screen_SettingsReset::~Screen_SettingsReset() { CurveManager::getManager()->cancelCurveRequests(&mBounceCurve); }

void Screen_SettingsReset::loadPropertyList(const PropertyList& properties) {
    if (const Property* offset = properties.getValueForKey("TileOffset")) {
        mTileOffset = offset->asVector2();
    }
    if (const Property* reverse = properties.getValueForKey("ReverseIntro")) {
        mReverseIntro = reverse->asInt() == 1;
    }
}

void Screen_SettingsReset::enter() {
    _broadcastScreenEnter("Screen_SettingsReset");
    CurveManager::getManager()->getCurve(&mBounceCurve, kBounceCurve,
                                         makeMemberCallback(this, &Screen_SettingsReset::_curveLoadCallback));
    _requestSlideCurve();
    _loadLayout("SettingsReset");
}

void Screen_SettingsReset::_curveLoadCallback(void* parameters) {
    const std::string& name = _loadedCurveName(parameters);
    if (name == kBounceCurve || name == SlideCurveName) {
        // Both curves report to this one callback. Only the second arrival, in whichever order,
        // sets mCurvesLoaded, and no button bounces before that.
        ++mCurveLoadCount;
    }
    if (mCurveLoadCount > 1) {
        mCurvesLoaded = true;
    }
}

void Screen_SettingsReset::_finishedLoadingWidgets(void* parameters) {
    _broadcastGameMessage(kLayoutReportMessage);
    if (!_layoutBuilt(parameters)) {
        return;
    }
    _startBackground();
    _fitInstructions();
    _startEntrySlide(WI_FIRST_TEXT, WI_LAST_BUTTON);
}

void Screen_SettingsReset::_fitInstructions() {
    Widget_Label* first = _getLabel(WI_FIRST_TEXT);
    Widget_Label* second = _getLabel(WI_SECOND_TEXT);
    BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!_hasWidgets("Screen_SettingsReset", {WI_FIRST_TEXT, WI_SECOND_TEXT}) || !first || !second ||
        !font) {
        return;
    }
    const float width = first->getSize().x;
    const float scale = _bodyTextScale(*font);
    for (Widget_Label* label : {first, second}) {
        // Both labels are wrapped to the width of the first. The text is measured at the same
        // scale the label is then given, or the line breaks would not fit.
        label->setText(font->wrapString(label->getText(), scale, width));
        label->setTextScale(scale);
    }
}

void Screen_SettingsReset::_addLeavingKeys(PropertyList& properties) const {
    // The flag starts false and is raised only by the answer to the report, so a plain back press
    // carries no key.
    if (mReloadFontsOnLeave) {
        properties.setValueForKey("ReloadFonts", Property(1));
    }
}

void Screen_SettingsReset::update(float dt, bool) {
    _updatePanelSlide(dt, WI_FIRST_TEXT, WI_LAST_BUTTON);
    _bounceButtons(dt);
    mWidgetManager->update(dt);
}

void Screen_SettingsReset::_bounceButtons(float dt) {
    for (auto& press : mPressTimers) {
        if (press.second >= PressBounceTime) {
            continue;
        }
        // Capping at PressBounceTime makes the last step read the curve exactly at 1, after which
        // the timer is skipped until the next press. The two scales always add up to 2: a curve
        // value of 1.2 gives 1.05 wide and 0.95 high, and 1 gives the normal size.
        press.second = std::min(press.second + dt, PressBounceTime);
        Widget* button = mWidgetManager->getWidget(press.first);
        if (mCurvesLoaded && button) {
            const float c = mBounceCurve->evaluate(press.second / PressBounceTime);
            button->setLocalScale(Vector2(0.75f + 0.25f * c, 0.75f + 0.25f * (2.0f - c)));
        }
    }
}

void Screen_SettingsReset::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    _startExitSlide(ST_SettingsProfile, true);
}

void Screen_SettingsReset::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == WI_BACK) {
        backKeyPressed();
    } else if (widgetId >= WI_FIRST_BUTTON && widgetId <= WI_LAST_BUTTON) {
        _press(widgetId - WI_FIRST_BUTTON);
    }
}

void Screen_SettingsReset::_askDialogue(int type, const char* header, const char* body, int id) {
    // type and id are separate numbers: the question has type 1 and ID 0, the report type 0 and ID
    // 1. The text keys are looked up here, so the dialogue gets its text in the current language.
    PropertyList properties;
    properties.setValueForKey("DialogueType", Property(type));
    properties.setValueForKey("Header", Property(TextManager::getString(header)));
    properties.setValueForKey("Body", Property(TextManager::getString(body)));
    properties.setValueForKey("ID", Property(id));
    ScreenManager::pushScreen(ST_Dialogue, properties);
    ScreenManager::commitScreenChanges();
}

void Screen_SettingsReset::_press(int index) {
    mPressTimers[WI_FIRST_BUTTON + index] = 0.0f;
    SoundManager* sound = SoundManager::getInstancePtr();
    const int pressed = mPressedOrder.size();
    // The count of right presses is the index of the next expected one. It stays within 0 to 3
    // because the fourth press clears the list. The buttons 32, 31, 30, 32 complete it. After 32,
    // 31 a wrong 32 clears the list and does not count as a new first press.
    if (RESET_ORDER[pressed] == index) {
        mPressedOrder.push(index);
        sound->playSoundFromGroup(kClickSounds, 1.0f, 1.0f);
        if (mPressedOrder.size() == 4) {
            mPressedOrder.clear();
            _askDialogue(1, "ARE_YOU_SURE", "CANNOT_BE_UNDONE", kConfirmDialogue);
        }
    } else if (pressed > 0) {
        mPressedOrder.clear();
        sound->playSoundSpecific(kErrorSounds, 1, 1.0f);
    } else {
        // A wrong first press sounds like a right one and teaches nothing.
        sound->playSoundFromGroup(kClickSounds, 1.0f, 1.0f);
    }
}

void Screen_SettingsReset::regainedTop() {
    if (!mShowResetDone) {
        return;
    }
    // Lowered before the report opens, so that coming back from the report does not open it again.
    mShowResetDone = false;
    _askDialogue(0, "RESET", "GAME_IS_RESET", kReportDialogue);
}

int Screen_SettingsReset::messageRx(const Message& message) {
    if (answerFor(message, kFirstAnswer, kConfirmDialogue)) {
        _broadcastGameMessage(kResetDatabase);
        AchievementManager::getInstancePtr()->resetAchievementProgress();
        mShowResetDone = true;
    } else if (answerFor(message, kThirdAnswer, kReportDialogue)) {
        // The language changes before the reload message goes out, so that the texts are reloaded
        // in the new one.
        TextManager::setCurrentLanguage(static_cast<Language>(GameSettings::systemLanguage));
        _broadcastGameMessage(kReloadLocalisation);
        _startExitSlide(ST_SettingsProfile, true);
        mReloadFontsOnLeave = true;
    }
    return 0;
}

}  // namespace Cascadoria
