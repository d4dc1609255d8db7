// The main menu's buttons, the dialogue answers it owns, the hidden sequences and the small
// callbacks it registers while it builds itself.
#include "Screens/Screen_MainMenu.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Platform/DeviceShim.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Widget ids from here up belong to the ducks. A press is stored as the id minus this base, so
// duck 1003 becomes 3, while the other widgets come out negative: the radio's 50 gives -950 and
// the shower's 52 gives -948.
const int kFirstDuckId = 1000;
const int kRadioId = 50;
const int kShowerId = 52;
const int kTitleId = 201;
const int kNoteGroup = 190;
const int kWrongSequenceGroup = 11;
const int kWrongSequenceSound = 1;
const int kRadioSoundGroup = 10;
const int kShowerSoundGroup = 21;
// Travels as "ID" in the dialogue's properties; messageRx compares the "ID" of an answer with it
// to tell this offer from the quit question.
const int kHiddenLevelOffer = 3;
const int kQuitQuestion = 7;
const unsigned int kFadeTransition = 1;
const unsigned int kAnswerFirst = 12;
const unsigned int kAnswerSecond = 13;
const unsigned int kAnswerThird = 14;
const unsigned int kDatabaseUpdateSteps = 26;
const float kBurstLife = 0.7f;
const float kPi = 3.14159265f;

// Without a key the value is ignored and nothing is stored for it. announce(11, "Facebook", 1,
// true) sends "Event" = "MiscEvent" and "Facebook" = 1, while announce(10) sends an empty list.
void announce(unsigned int id, const char* key = nullptr, int value = 0, bool miscEvent = false) {
    PropertyList properties;
    if (miscEvent) {
        properties.setValueForKey("Event", Property("MiscEvent"));
    }
    if (key) {
        properties.setValueForKey(key, Property(value));
    }
    Screen_MainMenu::_broadcast(id, properties);
}

// Call this after the pops and pushes of a screen change, because it is the commit that ends them.
void commitWithStandardFade() {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// The remainder folds the ducks onto five sound groups, 190 to 194, so presses 0 and 5 sound the
// same. The press must not give a negative remainder, or the group falls below 190; callers pass
// ducks or presses that matched a sequence step.
void playNote(int press) { SoundManager::getInstancePtr()->playSoundFromGroup(kNoteGroup + press % 5, 1.0f, 1.0f); }

// Unit vector for an angle in degrees: 0 gives (1, 0) and 90 gives (0, 1). Callers multiply it by
// a speed.
Vector2 direction(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return Vector2(std::cos(radians), std::sin(radians));
}

}  // namespace

// Steps are compared with the press modulo 5, so they stay within 0 to 4. The first entry must
// differ from CHEAT's first, since the opening press decides which sequence is followed.
const int Screen_MainMenu::MELODY[MELODY_LENGTH] = {1, 0, 4, 1, 2, 0};
const int Screen_MainMenu::CHEAT[CHEAT_LENGTH] = {3, 0, 2, 5, 1, 4, 3, 5, 0, 2};
// Compared with the raw presses of all widgets. The last entry is widget 202 itself, 202 - 1000 =
// -798, whose press starts the comparison.
const int Screen_MainMenu::DEBUG_ORDER[DEBUG_LENGTH] = {0, 4, 1, 3, 2, 4, 0, 2, 1, -798};

void Screen_MainMenu::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    const int press = widgetId - kFirstDuckId;
    // Recorded before the widget's action runs, because _checkDebugOrder expects the press of
    // widget 202 to be the newest entry already.
    mRecentPresses.push(press);
    Logger::printf("KDR", Logger::DEBUG, "**%i** ", press);
    bool wrongSoundPlayed = false;
    if (_isDuck(widgetId) || widgetId == kRadioId || widgetId == kShowerId) {
        wrongSoundPlayed = _handleSequence(widgetId, press);
    }
    _widgetAction(widgetId, wrongSoundPlayed);
    _printRing(mRecentPresses);
}

// Advances, completes or resets the hidden sequences. mSequence holds the steps matched so far, so
// its size is the index of the next expected step, and mSequenceMode is 0 for none, 1 for MELODY
// or 2 for CHEAT. Ring and mode are reset together; clearing just one would compare the next press
// with the wrong step.
bool Screen_MainMenu::_handleSequence(int widgetId, int press) {
    if (_isDuck(widgetId)) {
        // Restarts the bounce on every press, unlike the radio and shower, whose running bounces
        // are left to finish.
        mDuckyBounceTimers[press] = DUCKY_BOUNCE_LENGTH;
    }
    const int entered = mSequence.size();
    const bool melodyNext = entered < MELODY_LENGTH;
    const bool cheatNext = entered < CHEAT_LENGTH;
    if (mSequenceMode == 0) {
        // The opening press has to equal the step exactly: press 1 starts the melody, but press 6
        // does not, though it could stand for a 1 later on.
        if (melodyNext && MELODY[entered] == press) {
            mSequenceMode = 1;
        } else if (cheatNext && CHEAT[entered] == press) {
            mSequenceMode = 2;
        }
    }
    bool wrongSoundPlayed = false;
    // Once the melody has begun, presses count modulo 5, so duck 5 can serve as a 0. The radio's
    // -950 also leaves 0, whereas the shower's -948 leaves -3 and matches no step.
    if (mSequenceMode == 1 && melodyNext && press % 5 == MELODY[entered]) {
        mSequence.push(press % 5);
        playNote(press);
        if (mSequence.size() >= MELODY_LENGTH) {
            _finishSequence(1, "YOU'RE MY HYPOTHETICAL **MELODY** HERO!! <3");
        }
    } else if (mSequenceMode == 2 && cheatNext && CHEAT[entered] == press) {
        mSequence.push(press);
        playNote(press);
        if (mSequence.size() >= CHEAT_LENGTH) {
            _finishSequence(2, "YOU'RE MY HYPOTHETICAL **CHEAT CODE** HERO!! <3");
        }
    } else {
        // Two or more matched steps make this a broken attempt, which gets the wrong-sequence
        // sound. With fewer, a duck just plays its note, so casual tapping sounds normal.
        if (mSequence.size() >= 2) {
            SoundManager::getInstancePtr()->playSoundSpecific(kWrongSequenceGroup, kWrongSequenceSound, 1.0f);
            wrongSoundPlayed = true;
        } else if (_isDuck(widgetId)) {
            playNote(press);
        }
        mSequence.clear();
        mSequenceMode = 0;
        // A wrong press after a single right one may begin a sequence of its own.
        if (!wrongSoundPlayed) {
            // Example: presses 1, 1, 0. The second 1 misses the expected 0, but is kept here as a
            // new first step, so the 0 then matches. After 1, 0, 1 the wrong sound has played and
            // the last 1 is dropped.
            if (MELODY[0] == press) {
                mSequenceMode = 1;
                mSequence.push(press);
            } else if (CHEAT[0] == press) {
                mSequenceMode = 2;
                mSequence.push(press);
            }
        }
    }
    _printRing(mSequence);
    return wrongSoundPlayed;
}

// Prints the newest entry first, since goBack(0) is the latest push.
void Screen_MainMenu::_printRing(const RingBuffer<int>& ring) {
    std::string text = "Ring buffer: ";
    for (int i = 0; i < ring.size(); ++i) {
        text += std::to_string(ring.goBack(i)) + ", ";
    }
    Logger::printf("KDR", Logger::DEBUG, "%s.\n", text.c_str());
}

// Leaves mJumpLevel set while the offer is open; declining it in messageRx puts the level back to
// 0. Only the melody, level 1, also switches the storyline.
void Screen_MainMenu::_finishSequence(int jumpLevel, const char* hero) {
    mSequence.clear();
    mSequenceMode = 0;
    mJumpLevel = jumpLevel;
    if (jumpLevel == 1) {
        GameSettings::currentStoryline = SL_Tobble;
    }
    _offerHiddenLevel();
    Logger::printf("KDR", Logger::DEBUG, "%s\n", hero);
}

void Screen_MainMenu::_offerHiddenLevel() {
    PropertyList offer;
    offer.setValueForKey("DialogueType", Property(1));
    offer.setValueForKey("Header", Property(TextManager::getString("ONE_STAR_WIN")));
    offer.setValueForKey("Body", Property(TextManager::getString("WANNA_PLAY")));
    offer.setValueForKey("ID", Property(kHiddenLevelOffer));
    ScreenManager::pushScreen(ST_Dialogue, offer);
    ScreenManager::commitScreenChanges();
}

// Ducks have no case here, as their bounce and note are handled in _handleSequence. The flag
// reaches only the radio and shower, to keep their own sound from covering the wrong-sequence one.
void Screen_MainMenu::_widgetAction(int widgetId, bool wrongSoundPlayed) {
    switch (widgetId) {
        case 10:
            backKeyPressed();
            break;
        case 0:
            _play();
            break;
        case 1:
            ScreenManager::popAllScreens();
            ScreenManager::pushScreen(ST_Settings);
            commitWithStandardFade();
            break;
        case 2:
            announce(11, "Facebook", 1, true);
            announce(30, "URLName", 0);
            break;
        case 8:
            announce(11, "Twitter", 1, true);
            announce(30, "URLName", 1);
            break;
        case 3:
            announce(11, "MoreHalvik", 1, true);
            announce(10);
            break;
        case 4:
            announce(1);
            break;
        case 5: {
            PropertyList camera;
            camera.setValueForKey("CameraSize", Property(Vector2(64.0f, 96.0f)));
            camera.setValueForKey("CameraPos", Property(Vector2(0.0f, 0.0f)));
            ScreenManager::pushScreen(ST_AnimationTest, camera);
            commitWithStandardFade();
            break;
        }
        case 6:
            ScreenManager::pushScreen(ST_AchievementsTest, PropertyList());
            commitWithStandardFade();
            break;
        case 7:
            if (mTobble && mTobbleTouchTimer == 0.0f) {
                // A tiny non-zero value marks the touch as under way, so further taps are ignored
                // until the timer is exactly 0 again.
                mTobbleTouchTimer = 0.00001f;
                mTobble->playAnimationFromGroup("Touch", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
            }
            break;
        case kRadioId:
            // With music off the radio neither bounces nor bursts, but its press has already
            // counted towards the sequences.
            if (GameSettings::musicOn) {
                _radioBurst(wrongSoundPlayed);
            }
            break;
        case kShowerId:
            _showerBurst(wrongSoundPlayed);
            break;
        case 100:
            // Widget 100 hides itself along with the other three; ids absent from this menu are
            // skipped.
            for (int id : {100, 99, 5, 6}) {
                if (Widget* widget = mWidgetManager->getWidget(id)) {
                    widget->setVisible(false);
                }
            }
            break;
        case 202:
            _checkDebugOrder();
            break;
        case 600:
            GameSettings::goPlayLevel("/Levels/make_a_wish", -1, {});
            break;
        default:
            break;
    }
}

// A database without the activation row counts as activated: the player goes to the
// world selection rather than to an empty stack.
void Screen_MainMenu::_play() {
    ScreenManager::popAllScreens();
    DatabaseIterator row(SettingsFieldNames[SE_Value], SettingsTable, isParameter(SettingsFieldNames[SE_Name]),
                         {Property("FirstActivation")});
    if (row.next() && row.getBoolAtIndex(0)) {
        // Stores 0 so that the tutorial opens only on the first play. The values follow the order
        // of the placeholders: first the new value, then the name that selects the row.
        DatabaseManager::updateEntry(SettingsTable, isParameter(SettingsFieldNames[SE_Value]),
                                     isParameter(SettingsFieldNames[SE_Name]),
                                     {Property(0), Property("FirstActivation")});
        PropertyList tutorial;
        tutorial.setValueForKey("FromMainMenu", Property(1));
        ScreenManager::pushScreen(ST_Tutorial, tutorial);
    } else {
        ScreenManager::pushScreen(ST_WorldSelect);
    }
    commitWithStandardFade();
}

// A press during a running bounce leaves the timer alone, so quick taps do not jerk the widget
// back to the start, yet each still plays the sound unless the press was wrong.
void Screen_MainMenu::_startBounce(float& timer, float length, int soundGroup, bool wrongSoundPlayed) {
    if (timer <= 0.0f) {
        timer = length;
    }
    if (!wrongSoundPlayed) {
        SoundManager::getInstancePtr()->playSoundFromGroup(soundGroup, 1.0f, 1.0f);
    }
}

// The bounce and sound come first, so they happen even when the radio widget or particle set is
// absent.
void Screen_MainMenu::_radioBurst(bool wrongSoundPlayed) {
    _startBounce(mRadioBounceTimer, RADIO_BOUNCE_LENGTH, kRadioSoundGroup, wrongSoundPlayed);
    Widget* radio = mWidgetManager->getWidget(kRadioId);
    if (!radio || !mParticles) {
        return;
    }
    const Vector2 position = radio->getLocalPosition() + Vector2(0.0f, mRadioBaseSize.y * 0.25f);
    const float baseAngle = static_cast<float>(randomRange(0, 360));
    const float size = mRadioBaseSize.x / 3.0f;
    for (int j = 0; j < 10; ++j) {
        // Ten directions 36 degrees apart, turned by one random angle per burst. Even particles
        // get speed 5 and odd ones 2.5, giving two interleaved rings of five.
        const Vector2 velocity = direction(j * 36.0f + baseAngle) * (j % 2 == 1 ? 2.5f : 5.0f);
        int index = -1;
        mParticles->addParticle(1.0f, position, position - velocity, 0.0f, Vector2(size, size), Vector2::Zero,
                                Vector2::Zero, kBurstLife, 0.0f, randomRange(0, 1), index);
    }
}

void Screen_MainMenu::_showerBurst(bool wrongSoundPlayed) {
    _startBounce(mShowerBounceTimer, SHOWER_BOUNCE_LENGTH, kShowerSoundGroup, wrongSoundPlayed);
    Widget* shower = mWidgetManager->getWidget(kShowerId);
    if (!shower || !mParticles) {
        return;
    }
    const Vector2 position = shower->getLocalPosition() + Vector2(0.0f, mShowerBaseSize.y * 0.25f);
    for (int k = 0; k < 5; ++k) {
        const float speed = randomRange(4.0f, 8.0f) * (k % 2 == 1 ? 0.5f : 1.0f);
        // A narrow fan at 80, 83, 86, 89 and 92 degrees. Odd particles have half the speed, so
        // they range over 2 to 4 instead of 4 to 8.
        const Vector2 velocity = direction(80.0f + 3.0f * k) * speed;
        const float size = mShowerBaseSize.x / randomRange(6.0f, 8.0f);
        int index = -1;
        mParticles->addParticle(1.0f, position, position - velocity, 0.0f, Vector2(size, size), Vector2::Zero,
                                Vector2::Zero, kBurstLife, 0.0f, 2, index);
    }
}

// Looks at just the last ten presses, whichever widgets they came from, so one stray press in
// between spoils the order.
void Screen_MainMenu::_checkDebugOrder() {
    if (mRecentPresses.size() < DEBUG_LENGTH) {
        return;
    }
    bool matches = true;
    for (int i = 0; i < DEBUG_LENGTH; ++i) {
        // Oldest first.
        matches = matches && mRecentPresses.goBack(DEBUG_LENGTH - 1 - i) == DEBUG_ORDER[i];
    }
    // Cleared on a mismatch too, so a failed try needs ten new presses. With fewer than ten the
    // function has returned earlier and the presses are kept.
    mRecentPresses.clear();
    if (matches) {
        announce(19, "verbose", 1);
    }
}

// Returns 1 for a message it takes and 0 for one it ignores or that lacks its property. An answer
// carrying any "ID" is taken, even if no branch acts on it.
int Screen_MainMenu::messageRx(const Message& message) {
    if (message.mID == kDatabaseUpdateSteps) {
        const Property* steps = message.mProperties.getValueForKey("numSteps");
        if (!steps) {
            return 0;
        }
        // A negative count is raised to 0, because -1 means that the number has not arrived yet.
        // The count also lengthens the progress total.
        sDatabaseUpdateSteps = std::max(steps->asInt(), 0);
        mLoadProgressTotal += sDatabaseUpdateSteps;
        return 1;
    }
    if (message.mID != kAnswerFirst && message.mID != kAnswerSecond && message.mID != kAnswerThird) {
        return 0;
    }
    const Property* id = message.mProperties.getValueForKey("ID");
    if (!id) {
        return 0;
    }
    if (message.mID == kAnswerFirst && id->asInt() == kHiddenLevelOffer) {
        // Only starts the countdown; mJumpLevel still holds the level chosen by _finishSequence.
        mJumpCountdown = 3;
    } else if (message.mID == kAnswerFirst && id->asInt() == kQuitQuestion) {
        // Asks the device to quit only if no quit request is pending already.
        if (!s3eDeviceCheckQuitRequest()) {
            s3eDeviceRequestQuit();
        }
    } else if (message.mID == kAnswerSecond && id->asInt() == kHiddenLevelOffer) {
        mJumpLevel = 0;
    } else if (message.mID == kAnswerSecond && id->asInt() == kQuitQuestion) {
        mBackKeyLatched = false;
    }
    return 1;
}

void Screen_MainMenu::_curveLoadCallback(void* parameters) {
    const auto* loaded = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    // The name is checked so that only the bounce curve sets the flag, whichever curve load
    // reports here.
    if (loaded->name == "/Curves/zero_to_one_with_bounce.xml") {
        mBounceCurveLoaded = true;
    }
}

void Screen_MainMenu::_fileExistsCallback(void* parameters) {
    const auto* answer = static_cast<FileManager::FileExistsCallbackParameters*>(parameters);
    if (!answer->exists || !answer->userData.keyExists("loc_texture")) {
        return;
    }
    // The lookup happens when the answer arrives, and the cast gives null if the title is absent
    // or is not a label, in which case no texture is requested.
    if (auto* title = dynamic_cast<Widget_Label*>(mWidgetManager->getWidget(kTitleId))) {
        title->setBGTexture(
            TextureManager::getManager()->getTexture(answer->path, CallbackPtr(), FileManager::PP_TAGGED, false));
    }
}

void Screen_MainMenu::_spriteEventCallback(void*) {}

}  // namespace Cascadoria
