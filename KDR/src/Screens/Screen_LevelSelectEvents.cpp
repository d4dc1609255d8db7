// The level select's reactions: level buttons and the back key, gifts and the chest, the
// share buttons and their answers, and the edit-mode level browser.

#include "Screens/Screen_LevelSelect.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Vorlane;
using namespace CascadoriaConstants;

namespace Cascadoria {

namespace {

// Broadcast messages of category 16.
const unsigned int kFolderListing = 4;
const unsigned int kUsageEvent = 11;
const unsigned int kConnectionRequest = 31;
const unsigned int kConnectionAnswer = 32;
const unsigned int kFirstShareAvailable = 58;
const unsigned int kSecondShareAvailable = 65;
const unsigned int kLoginAnswer = 67;
const unsigned int kLoginRequest = 68;
const unsigned int kSecondSharePost = 70;
const unsigned int kServiceRequest = 117;

// Widget events that open calendar levels on demand.
const int kOpenFirstCalendarLevel = 99999;
// Both events lie far above the widget ids used here, so handleEvent can tell them from a button
// press.
const int kOpenEveryCalendarLevel = 999999;

const int kLockedPressSound = 10;
const int kNetworkErrorSound = 11;
const int kUnwrapSounds = 210;
const int kNetworkErrorDialogueId = 6;
const int kFadeTransition = 1;
const int kBrowserWidgetGroup = 2;
// Entries 0 to 1000 take the widget ids 703 to 1703. handleEvent, _folderListing and
// _layOutBrowser all rely on this one limit.
const int kMaxBrowserEntries = 1001;
const size_t kDateTextSize = 512;
const float kGiftLife = 1.5f;

// The order is default, Bartle, Mystery; firstLevelIcon picks by these positions.
const char* const kFirstLevelIcons[3] = {"/Textures/level_icon_0.png", "/Textures/Bartle_Level_Icon_0_Ducks.png",
                                         "/Textures/MD_level_icon_0.png"};



const char* firstLevelIcon() {
    const int storyline = GameSettings::currentStoryline;
    return storyline == SL_Bartle ? kFirstLevelIcons[1] : storyline == SL_Mystery ? kFirstLevelIcons[2]
                                                                                   : kFirstLevelIcons[0];
}

// A conversion strftime knows, after its "%" (and an E or O modifier).
bool isConversion(const std::string& text, size_t at, size_t& length) {
    // Conversion letters that may follow the "%" directly. The final "%" makes an escaped "%%"
    // count as a conversion, so it passes through unchanged.
    static const char* const kPlain = "aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ%";
    static const char* const kAfterE = "cCxXyY";
    static const char* const kAfterO = "deHImMSuUVwWy";
    // A "%" at the very end of the text has nothing after it and so starts no conversion.
    if (at >= text.size()) {
        return false;
    }
    const char c = text[at];
    if ((c == 'E' || c == 'O') && at + 1 < text.size()) {
        // The length counts the characters after the "%": two for a modifier with its letter, as
        // in "%Ey", and one for a plain conversion such as "%d". The caller reads it only when the
        // result is true.
        length = 2;
        // strchr also finds the terminating zero of the list, so a zero character in the text has
        // to be ruled out separately.
        return std::strchr(c == 'E' ? kAfterE : kAfterO, text[at + 1]) != nullptr && text[at + 1] != '\0';
    }
    length = 1;
    return c != '\0' && std::strchr(kPlain, c) != nullptr;
}

// The localised date text as a strftime format in which a "%" that starts no conversion is
// shown as itself.
std::string dateFormat(const std::string& text) {
    // For example, "50% off until %d" becomes "50%% off until %d": the space after the first "%"
    // is no conversion, while "%d" is copied as it stands.
    std::string format;
    for (size_t at = 0; at < text.size(); ++at) {
        size_t length = 0;
        if (text[at] != '%') {
            format += text[at];
        } else if (isConversion(text, at + 1, length)) {
            format += text.substr(at, length + 1);
            // Skips the conversion's letters; the loop's own increment then steps past the "%".
            // For "%Ey" that is two here and one there.
            at += length;
        } else {
            format += "%%";
        }
    }
    return format;
}

}  // namespace

int Screen_LevelSelect::_intProperty(const Message& message, const char* key, int fallback) {
    const Property* value = message.mProperties.getValueForKey(key);
    return value ? value->asInt() : fallback;
}

// Sends each widget's event to its handler by id. Level buttons are ids 10 to 29, browser entries
// 703 to 1703; an id that matches no branch is ignored.
void Screen_LevelSelect::handleEvent(int widgetId, const Widget::WidgetActionRet& result, Widget*) {
    if (widgetId == W_EditModeIconList) {
        _chooseLevel(result.valInt1);
    } else if (widgetId == W_BackButton) {
        backKeyPressed();
    } else if (widgetId >= FirstLevelButton && widgetId < FirstLevelButton + MaxLevelButtons) {
        _levelButtonPressed(widgetId);
    } else if (widgetId == W_FirstShareButton || widgetId == W_SecondShareButton) {
        _shareButtonPressed(widgetId == W_FirstShareButton);
    } else if (widgetId == W_ServiceRequestButton) {
        _broadcast(kServiceRequest);
    } else if (widgetId >= W_FirstBrowserEntry && widgetId < W_FirstBrowserEntry + kMaxBrowserEntries) {
        const int entry = widgetId - W_FirstBrowserEntry;
        const int folders = static_cast<int>(mFolderEntries.size());
        // Folders come first in the browser and files after them, in the order _layOutBrowser
        // gives out ids. With 3 folders, id 707 is entry 4 and therefore file 1 of the level list.
        if (entry < folders) {
            _openFolder(entry);
        } else {
            _chooseLevel(entry - folders);
        }
    } else if (widgetId == kOpenFirstCalendarLevel || widgetId == kOpenEveryCalendarLevel) {
        _openCalendarLevelsOnDemand(widgetId == kOpenEveryCalendarLevel);
    }
}

// Records the choice without changing screens itself: the index goes into the shared settings and
// mStartLevelPending is left set for the start to happen later.
void Screen_LevelSelect::_chooseLevel(int index) {
    SoundManager* sound = SoundManager::getInstancePtr();
    if (sound->isMusicPlaying()) {
        sound->stopMusic();
    }
    GameSettings::currentLevelIndex = index;
    mStartLevelPending = true;
}

void Screen_LevelSelect::_levelButtonPressed(int widgetId) {
    const int index = widgetId - FirstLevelButton;
    // The index is used on both lists below, and the layout has twenty buttons however few levels
    // the pack holds, so it must lie within both.
    if (index >= static_cast<int>(mLevelUnlocked.size()) || index >= static_cast<int>(mLevelNames.size())) {
        Logger::printf("KDR", Logger::ERROR, "Level select: button %d has no level\n", widgetId);
        return;
    }
    if (mLevelUnlocked[static_cast<size_t>(index)]) {
        _chooseLevel(index);
        return;
    }
    // The names are bound to the "?" marks instead of being pasted into the SQL, so an apostrophe
    // in a level name cannot break the query. strftime('%s') turns the stored date into Unix
    // seconds, which _showCalendarDate takes.
    DatabaseIterator row(_levelColumn(LI_Type) + ", strftime('%s', " + _levelColumn(LI_StartDate) + ")", "LevelInfo",
                         _levelColumn(LI_Name) + " = ? AND " + _levelColumn(LI_PackName) + " = ?",
                         {Property(mLevelNames[static_cast<size_t>(index)]),
                          Property(GameSettings::currentLevelPackName)});
    // A locked calendar level shows its opening date and then goes on to the jiggle below as well;
    // other locked levels get just the jiggle.
    if (row.next() && row.getIntAtIndex(0) == CalendarLevelType) {
        _showCalendarDate(row.getLongAtIndex(1));
    }
    // One timer and one widget id serve all the buttons, so a press during a running jiggle
    // neither restarts it nor moves it to another button, and makes no sound.
    if (mJiggleTimer == 0.0f) {
        mJiggleWidgetId = widgetId;
        mJiggleTimer = JIGGLE_LENGTH;
        SoundManager::getInstancePtr()->playSoundFromGroup(kLockedPressSound, 1.0f, 1.0f);
    }
}

// The localised text doubles as the date format. It goes through dateFormat first so that a stray
// percent sign in a translation is printed as such.
void Screen_LevelSelect::_showCalendarDate(long startDate) {
    const std::string text = TextManager::getString("DO_NOT_OPEN");
    char buffer[kDateTextSize];
    const unsigned int written =
        DateTime::formatUnixTimeString(buffer, static_cast<unsigned int>(kDateTextSize), dateFormat(text), startDate);
    PropertyList alert;
    // A written length of 0 means that no date text was produced; the alert then shows the
    // unformatted text instead of an empty buffer.
    alert.setValueForKey("Text", Property(written > 0 ? std::string(buffer, written) : text));
    ScreenManager::pushScreen(ST_FullScreenAlert, alert);
    ScreenManager::commitScreenChanges();
}

void Screen_LevelSelect::backKeyPressed() {
    // The latch lets the first press through and drops later ones, so a second press during the
    // fade does not queue the screen change again.
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_WorldSelect);
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// Starts the animation of one gift with a burst of particles and a sound.
// _spriteAnimationEventCallback calls it again for the next gift, so the gifts open one after
// another. An index outside the list does nothing.
void Screen_LevelSelect::_playUnlockAnimationForSprite(int index) {
    if (index < 0 || index >= static_cast<int>(mGiftSprites.size())) {
        return;
    }
    Sprite* gift = mGiftSprites[static_cast<size_t>(index)];
    // A gift may have no current animation, for instance if its sprite did not load.
    if (const SharedPtr<SpriteAnimation>& animation = gift->getCurrentAnimation()) {
        animation->play(0.0f);
    }
    Widget* button = getGiftButton(gift);
    // The burst needs the button for its place and the particle set for its pieces. If either is
    // missing, the animation still runs, but without burst or sound.
    if (!button || !mParticles) {
        return;
    }
    const Vector2 origin = button->getWorldPosition() - Vector2(0.0f, mLevelButtonSize.y / 4.0f);
    const float size = mLevelButtonSize.x / 3.0f;
    const int pieces = randomRange(6, 8);
    const int startAngle = randomRange(0, 360);
    const float reach = ScreenCoord(0.01f, 0.0f).toScreen().x;
    for (int piece = 0; piece < pieces; ++piece) {
        // Spreads the pieces evenly round a circle that is turned by a random angle. With 6 pieces
        // and a start angle of 30, they lie at 30, 90, 150, 210, 270 and 330 degrees.
        const float degrees = static_cast<float>(piece) / static_cast<float>(pieces) * 360.0f + startAngle;
        // Odd pieces get half the reach, which gives the burst an inner and an outer ring.
        const float radius = piece % 2 ? reach / 2.0f : reach;
        const Vector2 step = VectorTools::rotateVector(Vector2(radius, 0.0f), degToRad(degrees));
        int particle = -1;
        mParticles->addParticle(1.0f, origin, origin - step, 0.0f, Vector2(size, size), Vector2::Zero, Vector2::Zero,
                                kGiftLife, 0.0f, randomRange(2, 5), particle);
    }
    // A group without sounds has nothing to pick from.
    SoundManager* sound = SoundManager::getInstancePtr();
    const int count = sound->soundCountForGroup(kUnwrapSounds);
    if (count > 0) {
        // The sound follows from the button's number, so the same level keeps the same sound. With
        // 5 sounds in the group, button 17 gives 7 % 5, which is sound 2.
        sound->playSoundSpecific(kUnwrapSounds, (button->getWidgetNameAsInt() - FirstLevelButton) % count, 1.0f);
    }
}

void Screen_LevelSelect::_spriteAnimationEventCallback(void* params) {
    const auto* event = static_cast<SpriteEventCallbackParameters*>(params);
    // Other animation events arrive here too; only the end of an animation moves the chain on.
    if (!event || event->eventType != AET_END_REACHED) {
        return;
    }
    if (mGiftIndex < 0 || mGiftIndex >= static_cast<int>(mGiftSprites.size())) {
        return;
    }
    // The finished gift is taken from mGiftIndex and not from the event, which relies on the gifts
    // playing strictly in turn. mGiftGrowing has one entry per gift, so the check on mGiftSprites
    // covers this access too.
    mGiftGrowing[static_cast<size_t>(mGiftIndex)] = true;
    // After the last gift the index equals the number of gifts, and the range check above then
    // turns away further end events.
    ++mGiftIndex;
    if (mGiftIndex < static_cast<int>(mGiftSprites.size())) {
        _playUnlockAnimationForSprite(mGiftIndex);
    }
}

// Brings out the bonus level's button when the lid's animation reaches marker 0. Without a bonus
// button (a negative id) the chest opens with nothing to slide out.
void Screen_LevelSelect::_treasureSpriteAnimationEventCallback(void* params) {
    const auto* event = static_cast<SpriteEventCallbackParameters*>(params);
    if (!event || !event->sprite || event->sprite->getName() != "treasureLid" || event->eventType != AET_MARKER ||
        event->markerId != 0 || mBonusButtonId < 0) {
        return;
    }
    Widget* button = CDScreen::mWidgetManager->getWidget(mBonusButtonId);
    if (!button) {
        return;
    }
    mSlidingButton = button;
    // Arranges the chest around the button. If the button is on layer 5, the lid goes to 4 and the
    // body to 6, and the particles share layer 5 with the button.
    if (mTreasureLid) {
        mTreasureLid->setLayer(button->getLayer() - 1);
    }
    if (mTreasureBody) {
        mTreasureBody->setLayer(button->getLayer() + 1);
        mParticleLayer = mTreasureBody->getLayer() - 1;
    }
    // The button is moved to the start of the slide before it becomes visible, so it does not
    // flash up at its place in the layout.
    button->setLocalPosition(mBonusSlideFrom);
    button->setVisible(true);
}

// Unlocks the locked calendar levels of the current pack whatever their dates, either all of them
// or just the first, and puts a gift over each one's button.
void Screen_LevelSelect::_openCalendarLevelsOnDemand(bool all) {
    const std::string& pack = GameSettings::currentLevelPackName;
    // In the level list's order, so that row j is button j + 10.
    DatabaseIterator rows(_levelColumn(LI_Name) + ", " + _levelColumn(LI_Unlocked) + ", " + _levelColumn(LI_Type),
                          "LevelInfo", _levelColumn(LI_PackName) + " = ?", _levelColumn(LI_ID), {Property(pack)});
    bool firstGift = true;
    // The row counts skipped levels as well, because it is also the button number. The limit is
    // tested before next(), so no row past the twentieth is fetched.
    for (int row = 0; row < MaxLevelButtons && rows.next(); ++row) {
        if (rows.getBoolAtIndex(1) || rows.getIntAtIndex(2) != CalendarLevelType) {
            continue;
        }
        _setLevelUnlocked(rows.getStringAtIndex(0), true);
        if (row < static_cast<int>(mLevelUnlocked.size())) {
            mLevelUnlocked[static_cast<size_t>(row)] = true;
        }
        Widget_PushButton* button = _asButton(CDScreen::mWidgetManager->getWidget(FirstLevelButton + row));
        if (button) {
            button->setTexture(_texture(firstLevelIcon()));
            button->setDisplayText(StringHelper::intToStr(row + 1));
            Sprite* gift = new Sprite("gift" + StringHelper::intToStr(row), button->getWorldPosition(), 0.0f,
                                      mGiftScale, 0);
            // The three gift pictures repeat along the rows: rows 0, 3 and 6 share the first one.
            gift->loadFromXML(mCalendarLevelIconSprites[row % 3], CallbackPtr());
            if (firstGift) {
                firstGift = false;
                // The sprite's size can be measured only after loading, so the first gift sets the
                // scale and the later ones reuse it. A button 120 wide and a sprite 240 wide give
                // a scale of 0.5 and a start scale of 1.
                mGiftScale = _scaleRatio(button->getSize(), gift->getCurrentSize());
                mGiftStartScale = mGiftScale * 2.0f;
            }
            gift->setLocalScale(mGiftScale);
            gift->setLayer(button->getLayer() + 1);
            button->setLocalScale(Vector2::One);
            // With no base size and no text scale the button takes up no visible space, and the
            // gift stands in its place.
            button->setBaseSize(Vector2::Zero);
            button->setTextScale(0.0f);
            gift->setEventCallback(makeMemberCallback(this, &Screen_LevelSelect::_spriteAnimationEventCallback));
            // The sprite, timer and growing lists share one index and must grow together; the map
            // leads from the gift back to its button for getGiftButton.
            mGiftSprites.push_back(gift);
            mGiftTimers.push_back(0.0f);
            mGiftGrowing.push_back(false);
            mGiftButtons[gift] = button;
        }
        // Levels skipped above do not get this far, so a request for one level opens the first
        // that is locked and of the calendar type, not simply the first row.
        if (!all) {
            break;
        }
    }
    mPlayGiftUnlock = true;
}

void Screen_LevelSelect::_shareButtonPressed(bool tweet) {
    Message usage(MC_GAME, kUsageEvent);
    usage.mProperties.setValueForKey("Event", Property("MiscEvent"));
    usage.mProperties.setValueForKey(tweet ? "VoruzodTweet" : "VoruzodFacebook", Property(1));
    BroadcastManager::getInstancePtr()->messageTx(usage);
    (tweet ? mTweetSharePending : mFacebookSharePending) = true;
    // The pending flag has to be set before the request goes out, because _connectionAnswer uses
    // it to recognise the answer and to know which share was meant.
    _broadcast(kConnectionRequest);
}

// A result of 1 keeps the message from later receivers, and 0 lets it travel on.
int Screen_LevelSelect::messageRx(const Message& message) {
    switch (message.mID) {
        case kConnectionAnswer:
            return _connectionAnswer(message);
        case kFirstShareAvailable:
        case kSecondShareAvailable: {
            const bool first = message.mID == kFirstShareAvailable;
            if (Widget* share = CDScreen::mWidgetManager->getWidget(first ? W_FirstShareButton : W_SecondShareButton)) {
                // An answer without the property counts as not available and hides the button.
                share->setVisible(_intProperty(message, "isAvailable", 0) != 0);
            }
            // The first service's answer goes on to later receivers.
            return first ? 0 : 1;
        }
        case kLoginAnswer:
            return _loginAnswer(message);
        case kFolderListing:
            return _folderListing(message);
        default:
            return 0;
    }
}

// Each answer settles one waiting share, the first branch taking precedence if both are waiting.
// With none waiting, the answer belongs to someone else and is passed on.
int Screen_LevelSelect::_connectionAnswer(const Message& message) {
    const bool connected = _intProperty(message, "IsConnected", 0) != 0;
    if (mFacebookSharePending) {
        mFacebookSharePending = false;
        if (connected) {
            // Set before the request for the same reason as the share flags: _loginAnswer ignores
            // any answer while this is false.
            mLoginPending = true;
            _broadcast(kLoginRequest);
        } else {
            _showNetworkError();
        }
        return 1;
    }
    if (mTweetSharePending) {
        mTweetSharePending = false;
        if (connected) {
            mShareActive = true;
            mShareState = 1;
        } else {
            _showNetworkError();
        }
        return 1;
    }
    return 0;
}

int Screen_LevelSelect::_loginAnswer(const Message& message) {
    if (!mLoginPending) {
        return 0;
    }
    // Cleared whatever the outcome, so a refused login ends the share quietly and a later login
    // made elsewhere does not post anything.
    mLoginPending = false;
    if (_intProperty(message, "isLoggedIn", 0) != 0) {
        Message post(MC_GAME, kSecondSharePost);
        post.mProperties.setValueForKey("message", Property(_packShareText()));
        post.mProperties.setValueForKey("capture_screen", Property(1));
        BroadcastManager::getInstancePtr()->messageTx(post);
    }
    return 1;
}

std::string Screen_LevelSelect::_packShareText() const {
    PropertyList values;
    // The pack's name is itself a text key; its translation fills the placeholder "s" of the share
    // text.
    values.setValueForKey("s", Property(TextManager::getString(GameSettings::currentLevelPackName)));
    return StringHelper::formatString(TextManager::getString("VOR_UZOD_PACK_SHARE"), values);
}

void Screen_LevelSelect::_showNetworkError() {
    SoundManager::getInstancePtr()->playSoundFromGroup(kNetworkErrorSound, 1.0f, 1.0f);
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(0));
    dialogue.setValueForKey("Header", Property(TextManager::getString("WHOOPS")));
    dialogue.setValueForKey("Body", Property(TextManager::getString("ERROR_NETWORK")));
    dialogue.setValueForKey("ID", Property(kNetworkErrorDialogueId));
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

int Screen_LevelSelect::_folderListing(const Message& message) {
    // A listing matters only while browsing, which means without a current pack, and only once per
    // request.
    if (!GameSettings::currentLevelPackName.empty() || !mListingPending) {
        return 0;
    }
    mListingPending = false;
    GameSettings::mLevelList.clear();
    Logger::printf("KDR", Logger::DEBUG, "Screen_LevelSelect::messageRx - got level file list...");
    const int count = _intProperty(message, "count", 0);
    int listed = 0;
    int dropped = 0;
    for (int entry = 0; entry < count; ++entry) {
        const Property* path = message.mProperties.getValueForKey(StringHelper::intToStr(entry));
        // The entries are keyed "0", "1" and so on. A missing key gives an empty name rather than
        // a null access.
        const std::string name = path ? StringHelper::removePath(path->asString()) : std::string();
        if (!_isPlainName(name)) {
            Logger::printf("KDR", Logger::ERROR, "Level select: listing entry %d is not a plain name; skipped\n", entry);
            continue;
        }
        const std::string extension = StringHelper::getExtension(name);
        Logger::printf("KDR", Logger::DEBUG, " --> extension getted: %s\n", extension.c_str());
        // The test for a folder is that the extension equals the whole name, so an entry without
        // an extension is listed as a folder.
        const bool folder = extension == name;
        if (folder) {
            Logger::printf("KDR", Logger::DEBUG, " --> DIRECTORY: %s\n", name.c_str());
            // Leaves out the root folder and the folders already on the current path, so that the
            // browser does not lead back into itself.
            if (name == "Levels" || std::find(mFolders.begin(), mFolders.end(), name) != mFolders.end()) {
                continue;
            }
        }
        // The browser's buttons end where the layout's own ids begin.
        if (listed >= kMaxBrowserEntries) {
            ++dropped;
            continue;
        }
        ++listed;
        if (folder) {
            mFolderEntries.push_back(name);
            continue;
        }
        // Rebuilds the full path from the opened folders: with "A" and "B" open, the file "x.dat"
        // becomes "/Levels/A/B/x.dat".
        std::string file = "/Levels/";
        for (const std::string& step : mFolders) {
            file += step + "/";
        }
        file += name;
        GameSettings::mLevelList.push_back(file);
        Logger::printf("KDR", Logger::DEBUG, " --> %s\n", file.c_str());
    }
    Logger::printf("KDR", Logger::DEBUG, "------- end of list.");
    if (dropped > 0) {
        Logger::printf("KDR", Logger::ERROR, "Level select: %d listing entries past the first %d are not shown\n",
                       dropped, kMaxBrowserEntries);
    }
    _layOutBrowser(static_cast<int>(mFolderEntries.size()), static_cast<int>(GameSettings::mLevelList.size()));
    return 1;
}

void Screen_LevelSelect::_layOutBrowser(int folderCount, int fileCount) {
    Widget* listWidget = _requireWidget(W_BrowserList, "level browser list");
    if (!listWidget || listWidget->getWidgetType() != WT_GROUP) {
        return;
    }
    auto* list = static_cast<Widget_Group*>(listWidget);
    WidgetManager& widgets = *CDScreen::mWidgetManager;
    // Each entry takes 0.075 of the screen height, with a margin of 0.15 at both ends. Twenty
    // entries give an extent of 1.5, so the list reaches from -0.15 to 1.65, with its centre at
    // 0.75 and a height of 1.8.
    const float extent = static_cast<float>(folderCount + fileCount) * 0.075f;
    const Vector2 top = ScreenCoord(0.5f, -0.15f).toScreen();
    const Vector2 bottom = ScreenCoord(0.5f, extent + 0.15f).toScreen();
    list->setLocalPosition((top + bottom) / 2.0f);
    list->setBaseSize(Vector2(list->getBaseSize().x, ScreenCoord(0.0f, extent + 0.3f).toScreen().y));

    const Vector2 buttonSize = ScreenCoord(0.8f, 0.05f).toScreen();
    const SharedPtr<Texture> clear = _texture("clear.png");
    // The entries have no panel of their own: they take the text colour that the layout gives
    // the browser's button, which is chosen to read on the screen's backdrop.
    Color textColour = Color::Black;
    if (Widget_PushButton* browserButton = _asButton(widgets.getWidget(W_TextButton))) {
        textColour = browserButton->getTextDisplayColor();
    }
    auto addEntry = [&](int entry, const std::string& text) {
        auto* button = new Widget_PushButton(W_FirstBrowserEntry + entry,
                                             ScreenCoord(0.5f, static_cast<float>(entry) * 0.075f).toScreen(),
                                             buttonSize, clear, false, text, "normal");
        button->setTextDisplayColor(textColour);
        button->setLayer(5);
        // Entries start hidden and are shown together at the end, once the scroll position is
        // settled.
        button->setVisible(false);
        // Each button goes to the widget manager, which finds it by id, and to the list, which
        // scrolls it.
        widgets.addWidget(button, kBrowserWidgetGroup);
        list->addWidget(button);
        return button;
    };
    for (int folder = 0; folder < folderCount; ++folder) {
        addEntry(folder, mFolderEntries[static_cast<size_t>(folder)])->setTextureColor(Color(173, 212, 243, 255));
    }
    auto* icons = widgets.getWidget(W_EditModeIconList);
    for (int file = 0; file < fileCount; ++file) {
        const std::string& path = GameSettings::mLevelList[static_cast<size_t>(file)];
        // The icon list is optional, and its type is checked because the cast below does not check
        // it.
        if (icons && icons->getWidgetType() == WT_ICON_LIST) {
            static_cast<Widget_IconList*>(icons)->addIcon(path, file);
        }
        addEntry(folderCount + file, StringHelper::removeExtension(StringHelper::removePath(path)));
    }

    auto* scroll = new Widget_ScrollableGroup(W_BrowserScroll, ScreenCoord(0.5f, 0.5f).toScreen(),
                                              ScreenCoord(1.0f, 1.0f).toScreen());
    scroll->setGroup(list);
    scroll->setDirectionMask(Vector2(0.0f, 1.0f));
    widgets.addWidget(scroll, kBrowserWidgetGroup);
    scroll->snapTo(Vector2(0.0f, -1.0f));
    scroll->setVisible(false);
    // Scrolls to the level last chosen, past the folder entries: with 3 folders and level index 4
    // that is id 710. An index of -1 means no choice, and one beyond this folder's files is
    // ignored.
    const int lastPlayed = W_FirstBrowserEntry + folderCount + GameSettings::currentLevelIndex;
    if (GameSettings::currentLevelIndex != -1 && GameSettings::currentLevelIndex < fileCount &&
        widgets.getWidget(lastPlayed)) {
        scroll->snapTo(lastPlayed);
    }

    if (icons) {
        icons->setVisible(false);
    }
    if (Widget_PushButton* iconsButton = _asButton(widgets.getWidget(W_TextButton))) {
        iconsButton->setEnabled(true);
        iconsButton->setDisplayText("ICONS");
    }
    list->setVisible(true);
    scroll->setVisible(true);
    // Walks the whole id range and skips ids without a widget, so it needs no count of the
    // entries.
    for (int id = W_FirstBrowserEntry; id < W_FirstBrowserEntry + kMaxBrowserEntries; ++id) {
        if (Widget* entry = widgets.getWidget(id)) {
            entry->setVisible(true);
        }
    }
}

void Screen_LevelSelect::_openFolder(int entry) {
    // The index belongs to the file list of the folder being left and would point at an unrelated
    // level in the new one.
    GameSettings::currentLevelIndex = -1;
    // The entry is not checked here; handleEvent calls this only for entries below the number of
    // folders.
    mFolders.push_back(mFolderEntries[static_cast<size_t>(entry)]);
    PropertyList properties;
    // The opened path travels to the new screen as "Folder0", "Folder1" and so on, with
    // "FolderSize" as their count.
    for (size_t folder = 0; folder < mFolders.size(); ++folder) {
        properties.setValueForKey("Folder" + StringHelper::intToStr(static_cast<int>(folder)),
                                  Property(mFolders[folder]));
    }
    properties.setValueForKey("FolderSize", Property(static_cast<int>(mFolders.size())));
    Widget* toggle = _requireWidget(W_EditModeToggle, "editor toggle");
    // "EditMode" is passed on only when the toggle is off; when it is on, or missing, the property
    // is left out.
    if (toggle && toggle->getWidgetType() == WT_TOGGLE && !static_cast<Widget_Toggle*>(toggle)->isOn()) {
        properties.setValueForKey("EditMode", Property(1));
    }
    // Opening a folder replaces this screen with a fresh level select, so everything that must
    // survive has to be in the properties by now.
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_LevelSelect, properties);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
