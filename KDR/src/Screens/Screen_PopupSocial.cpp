// The results popup's achievements and the like control with its talk to the social service.
#include "Screens/Screen_Popup.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/ScreenCoord.h"
#include "Math/AABB.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Text/StringHelper.h"

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// A press on the like button runs through these in order: PM_NetworkCheck, PM_NetworkState,
// PM_Login, PM_LoginState, PM_Like and PM_LikeResult. Each answer arrives in messageRx(), whose
// handler sends the next request or ends the chain.
enum PopupMessage : unsigned int {
    PM_Analytics = 11,
    PM_DialogueYes = 12,
    PM_DialogueNo = 13,
    PM_NetworkCheck = 31,
    PM_NetworkState = 32,
    PM_LoginState = 67,
    PM_Login = 68,
    PM_LikeCountRequest = 95,
    PM_LikeCount = 96,
    PM_Like = 97,
    PM_LikeResult = 98
};

const int kNetworkDialogue = 6;
const int kErrorDialogue = 17;
// This number travels with the dialogue as its "ID" property and is compared in messageRx(), so
// yes and no answers to other dialogues are ignored.
const int kPostPromptDialogue = 20;
const int kNetworkErrorSoundGroup = 15;

// A property that the sender left out reads as absent, never as a value.
bool readInt(const PropertyList& properties, const char* key, int& value) {
    // On a false return the output is left untouched, so callers set it to 0 beforehand.
    const Property* property = properties.getValueForKey(key);
    if (!property) {
        return false;
    }
    value = property->asInt();
    return true;
}

void send(Message& message) { BroadcastManager::getInstancePtr()->messageTx(message); }

}  // namespace

// ---- Achievements -----------------------------------------------------------------------

int Screen_Popup::_report(const std::string& identifier) {
    // The three functions that choose an achievement return an empty name when nothing was earned,
    // and this test turns that into no report.
    if (identifier.empty()) {
        return 0;
    }
    AchievementManager::getInstancePtr()->reportAchievement(identifier, 100.0f, true);
    // The platform layer accepts no report as newly earned.
    return 0;
}

std::string Screen_Popup::_levelPackCompletionAchievement() const {
    if (mChallengeID >= 0) {
        return std::string();
    }
    const std::string& pack = GameSettings::currentLevelPackName;
    // Looks for unfinished levels of the pack that count toward its stars. The pack is complete
    // when the level just played is the single one left, so this must run before its finish is
    // stored; afterwards the level would no longer be in the result.
    DatabaseIterator rows(LevelInfoFieldNames[LI_Name], LevelInfoTable,
                          isParameter(LevelInfoFieldNames[LI_TimesFinished]) + " AND " +
                              isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " +
                              isParameter(LevelInfoFieldNames[LI_IgnoreInStarCount]),
                          {Property(0), Property(pack), Property(0)});
    std::vector<std::string> names;
    // Two names already prove that another level is unfinished, so reading stops there. The size
    // is tested first, and no third row is fetched.
    while (names.size() < 2 && rows.next()) {
        names.push_back(rows.getStringAtIndex(0));
    }
    return names.size() == 1 && names[0] == GameSettings::currentLevelName ? "ACH_" + pack : std::string();
}

std::string Screen_Popup::_threeStarPackAchievement() const {
    if (mChallengeID >= 0) {
        return std::string();
    }
    const std::string& pack = GameSettings::currentLevelPackName;
    DatabaseIterator rows(commaList({LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_Stars]}), LevelInfoTable,
                          isParameter(LevelInfoFieldNames[LI_PackName]), {Property(pack)});
    int levels = 0;
    int others = 0;
    while (rows.next()) {
        ++levels;
        // The stored stars of the current level are left out and mStars is used in their place, so
        // a better result counts before it is saved. With two other levels at 3 stars each and
        // mStars at 3, the sum is 9 for 3 levels.
        if (rows.getStringAtIndex(0) != GameSettings::currentLevelName) {
            others += rows.getIntAtIndex(1);
        }
    }
    return GameSettings::packHoldsEveryDuck(pack, mStars + others, levels) ? "ACH_THREESTAR_" + pack : std::string();
}

std::string Screen_Popup::_collectibleFoundAchievement() const {
    if (mBartleCollectible) {
        return std::string();
    }
    const char* id = CollectibleFieldNames[CI_ID];
    const int total = DatabaseManager::numResults(id, CollectibleInfoTable, "");
    const int found = DatabaseManager::numResults(id, CollectibleInfoTable, isParameter(CollectibleFieldNames[CI_Unlocked]),
                                                  {Property(1)});
    // The counts are compared for equality, so a milestone is reported at exactly 1 or 10 and not
    // at 2 or 11. Unlike the pack check, this one needs the new collectible to be stored as
    // unlocked already.
    if (found == 1) {
        return "ACH_1_COLLECTIBLE";
    }
    if (found == 10) {
        return "ACH_10_COLLECTIBLES";
    }
    return found == total ? "ACH_ALL_COLLECTIBLES" : std::string();
}

int Screen_Popup::_checkLevelPackCompletionAchievement() { return _report(_levelPackCompletionAchievement()); }

int Screen_Popup::_check3StarPackAchievement() { return _report(_threeStarPackAchievement()); }

int Screen_Popup::_checkCollectibleFoundAchievements() { return _report(_collectibleFoundAchievement()); }

// ---- Like control -----------------------------------------------------------------------

void Screen_Popup::_requestLikeCount() const {
    Message request(MC_GAME, PM_LikeCountRequest);
    request.mProperties.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
    // The index counts from 0 and the service's level number from 1, so index 4 is sent as 5.
    // _answerLogin() builds the same pair, which keeps the count and the like on one level.
    request.mProperties.setValueForKey("LevelID", Property(GameSettings::currentLevelIndex + 1));
    send(request);
}

void Screen_Popup::_pressLike() {
    // One like may be under way at a time. The flag is cleared when the network or login step
    // fails or when a result comes back, and until then further presses do nothing.
    if (mLikePending) {
        return;
    }
    Message event(MC_GAME, PM_Analytics);
    event.mProperties.setValueForKey("Event", Property("MiscEvent"));
    event.mProperties.setValueForKey("LikeButton", Property(1));
    event.mProperties.setValueForKey("PackName", Property(GameSettings::currentLevelPackName));
    event.mProperties.setValueForKey("LevelName", Property(GameSettings::currentLevelName));
    send(event);
    // Set before the check goes out, because _answerNetworkState() ignores an answer that finds no
    // like pending, even one that arrives while the message is still being sent.
    mLikePending = true;
    Message check(MC_GAME, PM_NetworkCheck);
    send(check);
    mUserLikes = true;
}

// The header and body are keys looked up through TextManager, not finished text. The id is what
// messageRx() gets back with the player's answer.
void Screen_Popup::_showDialogue(int id, int type, const char* header, const char* body) {
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(type));
    dialogue.setValueForKey("Header", Property(TextManager::getString(header)));
    dialogue.setValueForKey("Body", Property(TextManager::getString(body)));
    dialogue.setValueForKey("ID", Property(id));
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

int Screen_Popup::messageRx(const Message& message) {
    const PropertyList& properties = message.mProperties;
    int id = 0;
    switch (message.mID) {
        case PM_DialogueYes:
            // A yes needs no further work, since _answerLike() stored the permission before it
            // showed the prompt. A no takes the player to the profile settings instead.
            return readInt(properties, "ID", id) && id == kPostPromptDialogue ? 1 : 0;
        case PM_DialogueNo:
            if (!readInt(properties, "ID", id) || id != kPostPromptDialogue) {
                return 0;
            }
            ScreenManager::popAllScreens();
            ScreenManager::pushScreen(ST_SettingsProfile);
            ScreenManager::commitScreenChanges();
            return 1;
        case PM_LikeCount:
            return _answerLikeCount(properties);
        case PM_NetworkState:
            _answerNetworkState(properties);
            return 0;
        case PM_LoginState:
            _answerLogin(properties);
            return 0;
        case PM_LikeResult:
            _answerLike(properties);
            return 0;
        default:
            return 0;
    }
}

int Screen_Popup::_answerLikeCount(const PropertyList& properties) {
    int count = 0;
    int userLikes = 0;
    // An answer without its count says nothing to show.
    if (!readInt(properties, "NumberLikes", count) || !readInt(properties, "UserLikes", userLikes)) {
        Logger::printf("KDR", Logger::WARN, "Screen_Popup: a like count without NumberLikes or UserLikes\n");
        return 0;
    }
    mUserLikes = userLikes == 1;
    // The number includes the player's own like, which the other text already speaks for. Five
    // likes with the player among them are shown as 4; a count of 0 would become -1, and the old
    // number is then kept.
    if (mUserLikes) {
        --count;
    }
    const std::string format = TextManager::getString(mUserLikes ? "FACEBOOK_POST_LIKE" : "FACEBOOK_PRE_LIKE");
    if (count >= 0) {
        mLikeCount = count;
        _updateFacebookLikeLabel(format);
        _wrapLikeText();
    }
    if (mUserLikes) {
        _hideLikeAndEnlargenLikeLabel();
    }
    return 1;
}

void Screen_Popup::_answerNetworkState(const PropertyList& properties) {
    // The answer may belong to a check that something else asked for, so without a pending like it
    // is ignored.
    if (!mLikePending) {
        return;
    }
    int connected = 0;
    if (readInt(properties, "IsConnected", connected) && connected != 0) {
        Message login(MC_GAME, PM_Login);
        send(login);
        // With no other likes known, the label has no useful number, so a fresh count is requested
        // once the like has gone through.
        if (mLikeCount == 0) {
            mRequestLikesAfterLike = true;
        }
        return;
    }
    // A missing "IsConnected" is treated like no connection. Clearing the flag first lets the
    // player press the button again after closing the dialogue.
    mLikePending = false;
    SoundManager::getInstancePtr()->playSoundFromGroup(kNetworkErrorSoundGroup, 1.0f, 1.0f);
    _showDialogue(kNetworkDialogue, 0, "WHOOPS", "ERROR_NETWORK");
}

void Screen_Popup::_answerLogin(const PropertyList& properties) {
    if (!mLikePending) {
        return;
    }
    int loggedIn = 0;
    if (readInt(properties, "isLoggedIn", loggedIn) && loggedIn != 0) {
        Message like(MC_GAME, PM_Like);
        like.mProperties.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
        like.mProperties.setValueForKey("LevelID", Property(GameSettings::currentLevelIndex + 1));
        send(like);
        return;
    }
    mLikePending = false;
    _showDialogue(kErrorDialogue, 0, "WHOOPS", "ERROR_OCCURED");
}

void Screen_Popup::_answerLike(const PropertyList& properties) {
    int successful = 0;
    if (!readInt(properties, "LikeSuccessful", successful)) {
        Logger::printf("KDR", Logger::WARN, "Screen_Popup: a like result without LikeSuccessful\n");
        return;
    }
    mLikePending = false;
    if (mRequestLikesAfterLike) {
        _requestLikeCount();
    } else {
        _hideLikeAndEnlargenLikeLabel();
    }
    mRequestLikesAfterLike = false;
    if (successful != 1) {
        return;
    }
    mLikeSucceeded = true;
    // The prompt appears only while the setting is still -1. It is changed to 1 before the
    // dialogue opens, so the next like doesn't ask again.
    if (GameSettings::getAllowFacebookPublishing() == -1) {
        GameSettings::setAllowFacebookPublishing(1);
        _showDialogue(kPostPromptDialogue, 4, "FB_POST_PROMPT_TITLE", "FB_POST_PROMPT_BODY");
    }
}

// Shortens a count to one decimal and drops a decimal of zero. Numbers below 10000 stay whole:
// 9999 gives "9999", 12345 gives "12.3K", 20000 gives "20K" and 1500000 gives "1.5M".
std::string Screen_Popup::likeCountText(int count) {
    float shown = static_cast<float>(count);
    std::string suffix;
    if (count >= 1000000) {
        shown /= 1000000.0f;
        suffix = "M";
    } else if (count >= 10000) {
        shown /= 1000.0f;
        suffix = "K";
    }
    std::string number = StringHelper::floatToStr(shown, 1);
    const size_t point = number.find('.');
    if (point != std::string::npos && point + 1 < number.size() && number[point + 1] == '0') {
        number.erase(point);
    }
    return number + suffix;
}

void Screen_Popup::_updateFacebookLikeLabel(const std::string& format) {
    _setText(501, fillIn(format, likeCountText(mLikeCount), LABEL_TEXT_LIMIT));
}

void Screen_Popup::_wrapLikeText() {
    Widget_Label* label = _getLabel(501);
    if (!label) {
        return;
    }
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!font) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Popup: no font \"normal\" for the like label\n");
        return;
    }
    float scale = 1.0f;
    // Wraps the text the label holds now into the size it has now, so both must be set before this
    // method is called.
    const std::string wrapped = font->wrapStringInSize(scale, label->getText(), 0.9f * _bodyTextScale(*font),
                                                       label->getSize());
    label->setText(wrapped);
    label->setTextScale(scale);
}

void Screen_Popup::_hideLikeAndEnlargenLikeLabel() {
    Widget* button = _widget(500);
    Widget_Label* label = _getLabel(501);
    if (button && label) {
        // Both boxes are joined so that the label can take over the space of the button. The new
        // centre also goes into vector 12, because the exit slides the label from there and would
        // otherwise make it jump.
        AABB box = button->getAABB();
        box.expandToInclude(label->getAABB());
        if (mEnlargeLikeLabel) {
            label->setLocalPosition(box.getCenter());
            label->setBaseSize(box.getSize());
            mLayoutVectors[12] = box.getCenter();
        }
    }
    if (button) {
        button->setVisible(false);
    }
    _updateFacebookLikeLabel(TextManager::getString("FACEBOOK_POST_LIKE"));
    _wrapLikeText();
}

}  // namespace Cascadoria
