// The play screen's widget events, broadcast answers and the world's callbacks.
#include "Screens/Screen_RodurTest.h"

#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Turns input, dialogue answers and world callbacks into actions of the play screen. handleEvent
// sorts widget actions by id, restarts the level and passes touches on to the world in world
// coordinates. messageRx takes the answers to dialogues and matches them by the ID property, which
// _showChallengeDialog sets for its own dialogue. The world's callbacks hand over untyped
// pointers, for a camera shake or for a found collectible, whose icon start values and timers are
// then played out by _updateCollectibleIcon. Player flags in the database separate first-time
// events from later ones in the broadcasts.
const int kPauseButton = 0;
const int kRestartButton = 1;
const int kSecondRestartButton = 100;
const int kFingerCatcher = 5;
const int kCameraSlider = 6;
const int kCharacterButton = 10;
const int kChallengeButton = 40;
const unsigned int kMiscEventMessage = 11;
const unsigned int kDialogueYes = 12;
const unsigned int kDialogueNo = 13;
const int kBonusFailureDialogue = 6;
// Equal in number to kDialogueYes, but compared with the message's ID property and not with its
// mID, so the two do not clash.
const int kChallengeDialogue = 12;
// A cooldown other than zero blocks _tapCharacter, so even this tiny value closes the gate at
// once.
const float kTapCooldownStart = 0.00001f;

void broadcast(const PropertyList& properties) {
    Message message(MC_GAME, kMiscEventMessage);
    message.mProperties = properties;
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// The player-data flag of the event; false without a row. `found` tells whether one exists.
bool playerFlag(int event, bool& found) {
    DatabaseIterator row(PlayerDataFieldNames[PD_EventValue], "PlayerData", isParameter(PlayerDataFieldNames[PD_EventName]),
                         {Property(PlayerDataEventNames[event])});
    found = row.next();
    // The column is read only after next() has produced a row.
    return found && row.getBoolAtIndex(0);
}

// The properties fill the placeholders in order: the value 1, then the event's name. This updates
// a row and does not insert one, so both callers first make sure that the row exists.
void setPlayerFlag(int event) {
    DatabaseManager::updateEntry("PlayerData", isParameter(PlayerDataFieldNames[PD_EventValue]),
                                 isParameter(PlayerDataFieldNames[PD_EventName]),
                                 {Property(1), Property(PlayerDataEventNames[event])});
}

// A picture name from the database names a file in the Textures folder and nothing else.
bool isPlainName(const std::string& name) {
    // Lets "apple_1" through and refuses an empty name, "icons/apple" and "..apple".
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

void Screen_RodurTest::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget) {
    switch (widgetId) {
        case kPauseButton:
            if (ret.valBool) {
                SoundManager::getInstancePtr()->stopAllSoundChannels();
                backKeyPressed();
            }
            break;
        case kRestartButton:
        case kSecondRestartButton:
            // A restart is ignored while a transition exists, and the retry count rises only for
            // accepted taps.
            if (ret.valBool && !mTransition) {
                SoundManager::getInstancePtr()->stopAllSoundChannels();
                mWidgetManager->resetFingers();
                replayLevel(true);
                ++mSessionTimesRetried;
            }
            break;
        case kCharacterButton:
            if (ret.valBool && !mIsMysteryLevel) {
                _tapCharacter();
            }
            break;
        case kChallengeButton:
            if (GameSettings::duckLockMode == 0) {
                _showChallengeDialog();
            }
            break;
        case kFingerCatcher:
            // The type is tested first because the static_cast below does no check of its own.
            if (widget && widget->getWidgetType() == WT_FINGER_CATCHER) {
                _passFingersToWorld(*static_cast<Widget_FingerCatcher*>(widget), ret);
            }
            break;
        case kCameraSlider:
            _followSlider();
            break;
        default:
            break;
    }
}

// valInt1 announces held fingers and valInt2 lifted ones; one call can deliver both kinds.
void Screen_RodurTest::_passFingersToWorld(Widget_FingerCatcher& catcher, const Widget::WidgetActionRet& ret) {
    if (!mWorld) {
        return;
    }
    if (ret.valInt1 >= 1) {
        for (const auto& [fingerId, caught] : catcher.getFingerMap()) {
            // Camera animation blocks touches only while mPlatinumInputAllowed is set; the
            // platinum sequence blocks them by itself.
            const bool cameraBusy = (mCameraController->isAnimating() && mPlatinumInputAllowed) ||
                                    mPlatinumSequenceRunning;
            if (cameraBusy) {
                // A touch cuts a running camera move short where it stands.
                if (!mHintActive && mIntroFocusTimer <= 0.0f && !mFocusedOnTobble) {
                    mCamera->endAnimations(false);
                }
                continue;
            }
            // The countdown holds back presses and drags, while the lifts further down still reach
            // the world. The null test protects the finger's positions read next.
            if (mBonusCountdownActive || !caught.finger) {
                continue;
            }
            // Zero frames held means a new press. A finger held longer sends its last and current
            // positions as a movement.
            if (caught.framesHeld == 0) {
                mWorld->handleTouchDown(fingerId, _screenToWorld(caught.finger->curPos));
            } else {
                mWorld->handleTouchMoved(fingerId, _screenToWorld(caught.finger->lastPos),
                                         _screenToWorld(caught.finger->curPos));
            }
        }
    }
    if (ret.valInt2 >= 1) {
        // Works on a local copy of the ids. All lifts are delivered, with their positions read
        // from the catcher, before the catcher is told that the fingers are handled.
        const std::vector<int> lost = catcher.getLostFingerList();
        for (int id : lost) {
            mWorld->handleTouchUp(id, _screenToWorld(catcher.getLostFingerPosition(id)));
        }
        for (int id : lost) {
            catcher.lostFingerHandled(id);
        }
    }
}

void Screen_RodurTest::_followSlider() {
    // The slider gives way to a running camera animation, so the two never set the camera against
    // each other here.
    if (!mSliderActive || mCameraController->isAnimating() || !mWorld) {
        return;
    }
    _setCameraFromSlider();
    mWorld->setAllowMotionBlur(false);
    _updateTobbleButtonPlacement();
    if (mZoomHintEnabled) {
        _finishZoomHint();
    }
}

void Screen_RodurTest::_tapCharacter() {
    if (mResultsPushed || mLevelLost || mTitleTimer > 0.0f || mIntroFocusTimer > 0.0f || mTapCooldown != 0.0f) {
        return;
    }
    mTapCooldown = kTapCooldownStart;
    if (mTobble) {
        mTobble->playAnimationFromGroup("Touch", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
        // Read after the play call, because the name was chosen from the group and just this one
        // earns the achievement.
        if (mTobble->getCurrentAnimationName() == "TouchPullCurtain") {
            AchievementManager::getInstancePtr()->reportAchievement("ACH_EMBARRASS", 100.0f, true);
        }
    }
    bool found = false;
    int first = -1;
    // playerFlag must run before found is read, which the order of && guarantees. A missing row
    // leaves first at -1, so the tap is reported as an ordinary one.
    if (!playerFlag(PE_TobbleTouched, found) && found) {
        first = GameSettings::currentLevelIndex;
        setPlayerFlag(PE_TobbleTouched);
    }
    PropertyList event;
    event.setValueForKey("Event", Property("MiscEvent"));
    event.setValueForKey("TobblePressOnPack", Property(GameSettings::currentLevelPackIndex));
    // The first tap ever, made on level 7, sends FirstTobblePressEverOnLevel = 7; a later tap
    // there sends TobblePressOnLevel = 7.
    event.setValueForKey(first != -1 ? "FirstTobblePressEverOnLevel" : "TobblePressOnLevel",
                         Property(GameSettings::currentLevelIndex));
    broadcast(event);
}

// Returns 1 for an answer it has dealt with and 0 for one it leaves alone, such as a No to the
// challenge dialogue or a message without an ID.
int Screen_RodurTest::messageRx(const Message& message) {
    if (message.mID != kDialogueYes && message.mID != kDialogueNo) {
        return 0;
    }
    const Property* id = message.mProperties.getValueForKey("ID");
    if (!id) {
        return 0;
    }
    if (message.mID == kDialogueNo) {
        if (id->asInt() != kBonusFailureDialogue) {
            return 0;
        }
        mBonusExitRequested = true;
        return 1;
    }
    if (id->asInt() == kChallengeDialogue) {
        // Nothing is relaunched inside the handler; it just stores the frame count and reports the
        // answer as handled.
        mRelaunchFrames = 5;
        return 1;
    }
    if (id->asInt() != kBonusFailureDialogue) {
        return 0;
    }
    // During a transition the Yes is still consumed with 1, but no second replay starts.
    if (!mTransition) {
        mWidgetManager->resetFingers();
        preloadLevel(true);
        replayLevel(true);
        ++mSessionTimesRetried;
        // Silences the music after the replay call; _updateMusicFadeIn sets the volume again if
        // its fade-in flag is on.
        SoundManager::getInstancePtr()->setMusicVolume(0.0f);
    }
    return 1;
}

void Screen_RodurTest::_bombCallback(void* data) {
    // data points to a bool that tells a large bomb from a small one. While the camera controller
    // is animating, the shake is dropped.
    if (!data || mCameraController->isAnimating()) {
        return;
    }
    const bool large = *static_cast<bool*>(data);
    mCameraController->endMovement(true);
    mCameraController->clearQueue();
    // A small bomb uses half of each large value. Game speed divides the second argument and
    // multiplies the third: at speed 2 a large bomb passes 1.5 and 0.8. The speed must not be zero
    // here.
    const float s = mGameSpeed;
    if (large) {
        mCamera->shake(0.35f, 3.0f / s, 0.4f * s);
    } else {
        mCamera->shake(0.175f, 1.5f / s, 0.2f * s);
    }
}

void Screen_RodurTest::_collectibleCallback(void* data) {
    if (!data) {
        return;
    }
    const auto& found = *static_cast<const World::CollectibleCallbackParameters*>(data);
    mFoundCollectibleId = found.collectibleId;
    // A ghost counts as not new: it leaves mCollectibleSighted alone and gets a grey, half
    // transparent icon below.
    mCollectibleIsNew = !found.ghost;
    mCollectibleIsFood = found.bartleMode;
    if (mCollectibleIsNew) {
        mCollectibleSighted = true;
    }
    Widget* widget = mWidgetManager->getWidget(12);
    auto* icon = widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
    {
        // The inner block ends this query's lifetime before playerFlag opens its own further down.
        // Food and other collectibles have separate tables, so the id has meaning only together
        // with mCollectibleIsFood.
        DatabaseIterator row("Basename", mCollectibleIsFood ? FoodInfoTable : CollectibleInfoTable, "ID = ?",
                             {Property(mFoundCollectibleId)});
        if (row.next() && icon) {
            const std::string basename = row.getStringAtIndex(0);
            // The name becomes part of a file path, so it is checked first. A refused name is
            // logged and the icon's texture is left as it was.
            if (isPlainName(basename)) {
                icon->setBGTexture(TextureManager::getManager()->getTexture(
                    "/Textures/" + basename + ".png", CallbackPtr(), FileManager::PlatformPolicy(0), false));
            } else {
                Logger::printf("KDR", Logger::ERROR, "Collectible %d has an unusable picture name: %s\n",
                               mFoundCollectibleId, basename.c_str());
            }
        }
    }
    const Vector2 position = _worldToScreen(found.position);
    // Flips the sign of the height alone: (40, 60) becomes (40, -60).
    const Vector2 size = mCamera->worldSizeToScreenSize(found.spriteSize) * Vector2(1.0f, -1.0f);
    if (icon) {
        icon->setLocalPosition(position);
        icon->setBaseSize(size);
        icon->setBGColorBlend(found.ghost ? Color(0.5f, 0.5f, 0.5f, 0.5f) : Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    mCollectibleIconStartPos = position;
    mCollectibleIconStartSize = size;
    // Both timers are set now but run one after the other: _updateCollectibleIcon returns early
    // during the half-second bounce, so the flight's time stays untouched until that is over.
    mCollectibleFlyTimer = COLLECTIBLE_ANIM_LENGTH;
    mCollectibleBounceTimer = 0.5f;
    _showWidget(12, true);

    bool rowFound = false;
    const bool sighted = playerFlag(PE_FirstCollectibleSighted, rowFound);
    // Without the flag's row nothing is broadcast, though the icon is already on its way.
    if (!rowFound) {
        return;
    }
    PropertyList event;
    event.setValueForKey("Event", Property("MiscEvent"));
    // With the flag set, a find is reported in full. Before that, a food find sets the flag and is
    // reported as the first, while a find that is not food sends nothing.
    if (sighted) {
        event.setValueForKey("CollectibleCollected", Property(mFoundCollectibleId));
        event.setValueForKey("NewCollectible", Property(mCollectibleIsNew ? 1 : 0));
        event.setValueForKey("BartleCollectible", Property(mCollectibleIsFood ? 1 : 0));
        broadcast(event);
    } else if (mCollectibleIsFood) {
        setPlayerFlag(PE_FirstCollectibleSighted);
        event.setValueForKey("FirstCollectibleCollected", Property(mFoundCollectibleId));
        broadcast(event);
    }
}

void Screen_RodurTest::_showChallengeDialog() {
    PropertyList dialogue;
    bool available = true;
    dialogue.setValueForKey("DialogueType", Property(1));
    // A negative mChallengeAvailable selects the mystery preview with its three pictures; zero and
    // above lead to the plain challenge text.
    if (mChallengeAvailable < 0) {
        const std::string description = GameSettings::getChallengeDescription(mMysteryChallengeAvailable, available);
        dialogue.setValueForKey("Header", Property(TextManager::getString("MYSTERY_PREVIEW_POPUP_HEADING")));
        const char* pictures[3] = {"MYSTERY", "DUCKLING", "MEGA"};
        // The pictures follow the text, so the description is compared with the localised bodies.
        // The mega body gives DUCKLING, MEGA, MYSTERY from left to right; a text that matches
        // neither keeps MYSTERY, DUCKLING, MEGA.
        if (description == TextManager::getString("MYSTERY_PREVIEW_POPUP_BODY")) {
            pictures[0] = "DUCKLING";
            pictures[1] = "MYSTERY";
            pictures[2] = "MEGA";
        } else if (description == TextManager::getString("MEGA_PREVIEW_POPUP_BODY")) {
            pictures[0] = "DUCKLING";
            pictures[1] = "MEGA";
            pictures[2] = "MYSTERY";
        }
        dialogue.setValueForKey("ImageLeft", Property(pictures[0]));
        dialogue.setValueForKey("Image", Property(pictures[1]));
        dialogue.setValueForKey("ImageRight", Property(pictures[2]));
        dialogue.setValueForKey("Body", Property(description));
        dialogue.setValueForKey("NoText", Property(TextManager::getString("MAYBE_LATER")));
        dialogue.setValueForKey("MysteryUI", Property(1));
    } else {
        const std::string description = GameSettings::getChallengeDescription(mChallengeAvailable, available);
        dialogue.setValueForKey("Header", Property(TextManager::getString("CHALLENGE_AVAILABLE")));
        dialogue.setValueForKey("Body", Property(description));
        dialogue.setValueForKey("NoText", Property(TextManager::getString("MAYBE_LATER")));
        dialogue.setValueForKey("BartleUI", Property(1));
    }
    // messageRx recognises the Yes by this value and then sets mRelaunchFrames.
    dialogue.setValueForKey("ID", Property(kChallengeDialogue));
    dialogue.setValueForKey("YesText", Property(TextManager::getString("TRY_NOW")));
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
