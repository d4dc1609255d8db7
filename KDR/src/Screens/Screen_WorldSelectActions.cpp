// What the world select screen does when a tile or button is pressed, and the answers of
// the dialogues it opens.
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Message.h"

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

const unsigned int kFadeTransition = 1;
const unsigned int kSlideTransition = 3;
const unsigned int kAnalyticsMessage = 11;
const unsigned int kGiftLinkMessage = 30;
const unsigned int kLinkMessage = 73;
const unsigned int kAlbumMessage = 93;
const unsigned int kAnswerYes = 12;
const unsigned int kAnswerNo = 13;
// Sent as the dialogue's "ID" and compared again in messageRx, so an answer carrying another ID is
// left for other receivers.
const int kGiftDialogue = 5;
const int kBounceSound = 10;

std::string packColumn(int field) { return LevelPackInfoFieldNames[field]; }

// The slide between the two characters' storylines.
PropertyList storylineSlide(bool toSecondStoryline) {
    const float width = ScreenCoord::getScreenResolution().x;
    PropertyList slide;
    slide.setValueForKey(Transition::tk_color, Property(Color::Black));
    slide.setValueForKey(Transition::tk_slideMaskTexture, Property("/Textures/bartle_transition.jpg"));
    // The height follows the width, not the screen's own height: a screen 1000 wide gives a mask
    // of 1000 by 2070.
    slide.setValueForKey(Transition::tk_slideMaskSize, Property(Vector2(1.0f, 2.07f) * width));
    slide.setValueForKey(Transition::tk_fontName, Property("outlined"));
    slide.setValueForKey(Transition::tk_fontColor, Property(Color(34, 124, 158, 255)));
    slide.setValueForKey(Transition::tk_fontText, Property(TextManager::getString("LOADING")));
    slide.setValueForKey(Transition::tk_fontPos, Property(Vector2(0.5f, 0.5f)));
    slide.setValueForKey(Transition::tk_fontScale, Property(toSecondStoryline ? 0.6f : 1.0f));
    if (!toSecondStoryline) {
        // Only the way back to the first storyline names a direction; for the other way the key
        // stays absent.
        slide.setValueForKey(Transition::tk_slideDirection, Property(3));
    }
    return slide;
}

}  // namespace

// The first matching branch wins. The special entries' IDs vary by storyline and are -1 when the
// entry is absent, and a fixed widget also has the id -1, so each of them is tested against -1
// before it is compared.
void Screen_WorldSelect::handleEvent(int id, const Widget::WidgetActionRet&, Widget*) {
    if (id == FW_Back) {
        backKeyPressed();
    } else if (id == FW_Collectibles) {
        _replaceScreenWith(ST_Collectibles);
    } else if (id == FW_Achievements) {
        _replaceScreenWith(ST_Achievements);
    } else if (mBartleTeaserID != -1 && id == mBartleTeaserID) {
        _startJiggle(id);
        _sendMiscEvent("BartleTeaser", 1);
        if (mNewBadgeShown) {
            // The values bind in order: 0 goes to the event's value, and the name picks the row to
            // change. This has to run before the storyline switch, which takes this screen off the
            // stack.
            DatabaseManager::updateEntry(
                PlayerDataFieldNames[PD_Table], isParameter(PlayerDataFieldNames[PD_EventValue]),
                isParameter(PlayerDataFieldNames[PD_EventName]), {Property(0), Property("NewBartleContent")});
        }
        _switchStoryline(true);
    } else if (mTobblePackID != -1 && id == mTobblePackID) {
        _startJiggle(id);
        _sendMiscEvent("TobbleTeaser", 1);
        _switchStoryline(false);
    } else if (mMerchCalloutID != -1 && id == mMerchCalloutID) {
        _startJiggle(id);
        _sendMiscEvent("MerchPack", 1);
        _sendLink(kLinkMessage, 0);
    } else if (id >= mMinPackID && id <= mMaxPackID && _levelPackIndexOfId(id) >= 0) {
        // IDs between the lowest and highest pack can belong to special entries. For those the
        // index is -1 and the chain goes on to the tests below. With packs 3, 4 and 6, ID 6 gives
        // index 2, while ID 5 passes the range test but is not treated as a pack.
        _pressPack(_levelPackIndexOfId(id));
    } else if (mComingSoonID != -1 && id == mComingSoonID) {
        _startJiggle(id);
    } else if (mGorbinPackID != -1 && id == mGorbinPackID) {
        return;
    } else if (mGiftAppID != -1 && id == mGiftAppID) {
        _startJiggle(id);
        PropertyList dialogue;
        dialogue.setValueForKey("ID", Property(kGiftDialogue));
        dialogue.setValueForKey("DialogueType", Property(1));
        dialogue.setValueForKey("Header", Property(TextManager::getString("GIFT_APP")));
        dialogue.setValueForKey("Body", Property(TextManager::getString("ARE_YOU_SURE_BASIC")));
        // Nothing is sent yet; the player's choice comes back later through messageRx.
        ScreenManager::pushScreen(ST_Dialogue, dialogue);
        ScreenManager::commitScreenChanges();
    } else if (mCalendarPromoID != -1 && id == mCalendarPromoID) {
        _pressCalendarPromo(id);
    } else if (id == FW_Challenges) {
        _replaceScreenWith(ST_Challenges);
    } else if (id == FW_Food) {
        _replaceScreenWith(ST_FoodPyramid);
    } else if (id == FW_Planets) {
        GameSettings::goPlayLevel("/Levels/planets", -1, {GameSettings::currentStoryline});
    }
}

int Screen_WorldSelect::messageRx(const Message& message) {
    const Property* answer = message.mProperties.getValueForKey("ID");
    // A message without an "ID" counts as -1, which can't equal the gift dialogue's ID, so it is
    // ignored. The result is 0 for a message not meant for this screen and 1 for one handled here.
    const int answerId = answer ? answer->asInt() : -1;
    if (answerId != kGiftDialogue || (message.mID != kAnswerYes && message.mID != kAnswerNo)) {
        return 0;
    }
    const bool yes = message.mID == kAnswerYes;
    // Both answers are reported, a refusal with the value 0, but only a yes goes on to send the
    // link.
    _sendMiscEvent("GiftApp", yes ? 1 : 0);
    if (yes) {
        _sendLink(kGiftLinkMessage, 2);
    }
    return 1;
}

// A press while the tile still bounces neither restarts it nor sounds again.
void Screen_WorldSelect::_startJiggle(int widgetId) {
    // Exactly zero marks an idle timer, so whatever ends the bounce must set it to 0; any small
    // remainder would block later bounces. Callers get no result and carry on with their action
    // even when the bounce is skipped.
    if (mJiggleTimer != 0.0f) {
        return;
    }
    mJiggleWidgetID = widgetId;
    mJiggleTimer = JIGGLE_LENGTH;
    SoundManager::getInstancePtr()->playSoundFromGroup(kBounceSound, 1.0f, 1.0f);
}

void Screen_WorldSelect::_replaceScreenWith(unsigned int screen) {
    // The whole stack is emptied first, so the new screen has nothing beneath it to return to.
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screen);
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

void Screen_WorldSelect::_switchStoryline(bool toSecondStoryline) {
    // A pack index counts within one storyline's list and would point at a different pack in the
    // other, so the selection is cleared before the switch.
    GameSettings::currentLevelPackName = "";
    GameSettings::currentLevelPackIndex = -1;
    if (toSecondStoryline) {
        GameSettings::currentStoryline = SL_Bartle;
        GameSettings::lastStoryline = SL_Bartle;
    } else {
        GameSettings::currentStoryline = SL_Tobble;
        GameSettings::currentLevelIndex = -1;
    }
    ScreenManager::popAllScreens();
    // The same screen type is pushed again as a new entry. The current storyline must already be
    // set, because the rows are chosen by it.
    ScreenManager::pushScreen(ST_WorldSelect);
    ScreenManager::commitScreenChanges(kSlideTransition, SCROLL_ANIM_TIME, storylineSlide(toSecondStoryline));
}

void Screen_WorldSelect::_pressPack(int packIndex) {
    // This is also false for an index outside the lists, which keeps the lookups below in range.
    if (!_packIsOpen(packIndex)) {
        return;
    }
    const std::string packName = mPackNames[packIndex];
    if (!GameSettings::packContainsLevels(packName)) {
        _startJiggle(mPackIDs[packIndex]);
        // Only this screen's list changes, not the database: the next press on the pack stops at
        // the check above, without a bounce.
        mPackUnlocked[packIndex] = false;
    } else {
        bool played = false;
        GameSettings::goPlayPack(packName, packIndex, played);
        // goPlayPack reports back through played, which stays false unless it sets it. The fade
        // timer then gets half the transition's length, so 1 second would give 0.5.
        if (!played && GameSettings::musicOn) {
            mMusicFadeTimer = DEFAULT_TRANSITION_FADE_LENGTH / 2.0f;
        }
    }
    // This runs for a pack without levels too. If no row matches, the stored album name keeps its
    // earlier value and no message goes out.
    DatabaseIterator album(packColumn(PI_FB_AlbumName), LevelPackInfoTable, isParameter(packColumn(PI_PackName)),
                           {Property(packName)});
    if (!album.next()) {
        return;
    }
    GameSettings::currentLevelPackFacebookName = album.getStringAtIndex(0);
    Message message(MC_GAME, kAlbumMessage);
    message.mProperties.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
    BroadcastManager::getInstancePtr()->messageTx(message);
}

void Screen_WorldSelect::_pressCalendarPromo(int id) {
    // strftime turns the start date into Unix seconds as column 1, and gives null when the date is
    // missing or can't be parsed. The ID and the storyline must both match.
    DatabaseIterator promo(packColumn(PI_Unlocked) + ", strftime('%s', " + packColumn(PI_StartDate) + ")",
                           LevelPackInfoTable,
                           isParameter(packColumn(PI_ID)) + " AND " + isParameter(packColumn(PI_Storyline)),
                           {Property(id), Property(GameSettings::currentStoryline)});
    if (!promo.next()) {
        return;
    }
    _startJiggle(id);
    if (promo.getBoolAtIndex(0)) {
        _sendLink(kLinkMessage, 1);
        return;
    }
    const std::string format = TextManager::getString("DO_NOT_OPEN");
    // The loaded string is the fallback: the alert shows it as it stands when there is no date or
    // the formatting returns 0 or less.
    std::string text = format;
    char buffer[512];
    // Null is tested before the column is read as a number, so a missing date isn't formatted as
    // if it were a real time.
    if (!promo.isNullAtIndex(1) &&
        DateTime::formatUnixTimeString(buffer, sizeof(buffer), format, promo.getLongAtIndex(1)) > 0) {
        text = buffer;
    }
    PropertyList alert;
    alert.setValueForKey("Text", Property(text));
    ScreenManager::pushScreen(ST_FullScreenAlert, alert);
    ScreenManager::commitScreenChanges();
}

void Screen_WorldSelect::_sendMiscEvent(const char* name, int value) {
    Message event(MC_GAME, kAnalyticsMessage);
    // The name becomes a key of its own beside "Event", so a refused gift is sent as Event =
    // MiscEvent and GiftApp = 0.
    event.mProperties.setValueForKey("Event", Property("MiscEvent"));
    event.mProperties.setValueForKey(name, Property(value));
    BroadcastManager::getInstancePtr()->messageTx(event);
}

void Screen_WorldSelect::_sendLink(unsigned int messageId, int urlName) {
    Message link(MC_GAME, messageId);
    // The link is passed as a number, not as text: callers here send 0 for the merchandise entry,
    // 1 for the unlocked calendar entry and 2 for the gift, the last under a different message id.
    link.mProperties.setValueForKey("URLName", Property(urlName));
    BroadcastManager::getInstancePtr()->messageTx(link);
}

}  // namespace Cascadoria
