/*
 * Reads its orders from a property list, checks and loads the show file through a callback, runs
 * the show frame by frame and then replaces the whole screen stack. The natural end, a skip and a
 * failed show all meet in one pair of methods that push the next screens, and mEnded makes sure
 * only one of them gets there. A failure during opening only queues its requests, while later
 * exits commit theirs with a fade. The property list is kept and handed on to the screens that
 * follow.
 */
#include "Screens/Screen_PuppetShow.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kShowEventMessage = 11;
const unsigned int kFadeTransition = 1;
const float kLeaveFadeLength = 0.5f;
const float kDefaultTitleDuration = 3.0f;
// Tied to the factor 2 in _updateTitle, which turns half a second into a full fade. A new length
// needs a matching factor there.
const float kTitleFadeLength = 0.5f;
const float kSkipHintLength = 2.0f;
const char* const kOpeningShow = "/PuppetShows/intro_01.ps";

}  // namespace

// The negative hint timer means no tap has been made yet. A title duration of zero keeps the title
// off until a text is supplied.
Screen_PuppetShow::Screen_PuppetShow()
    : CDScreen(ST_PuppetShow),
      mSkipHintTimer(-1.0f),
      mEnded(false),
      mNextScreen(ST_LevelSelect),
      mNextScreenFailsafe(ST_LevelSelect),
      mSoundtrackGroup(-1),
      mTitleDuration(0.0f) {}

Screen_PuppetShow::~Screen_PuppetShow() {}

void Screen_PuppetShow::loadPropertyList(const PropertyList& properties) {
    const bool hasFile = properties.keyExists("PuppetShowFile");
    // Has to be read before the failsafe screen, which falls back to this value when it has no key
    // of its own.
    if (properties.keyExists("NextScreen")) {
        mNextScreen = properties["NextScreen"].asInt();
    }
    mNextScreenFailsafe =
        properties.keyExists("NextScreenFailsafe") ? properties["NextScreenFailsafe"].asInt() : mNextScreen;
    // Stored before any failure can be handled, because _pushFollowingScreens passes this list on
    // and looks in it for IsMystery.
    mProperties = properties;
    if (properties.keyExists("SoundtrackID")) {
        mSoundtrackGroup = properties["SoundtrackID"].asInt();
        SoundManager::getInstancePtr()->newSoundFromGroup(
            mSoundtrackGroup, makeMemberCallback(this, &Screen_PuppetShow::_gotSoundtrack), PropertyList());
    }
    if (properties.keyExists("TitleText")) {
        mTitleText = properties["TitleText"].asString();
        mTitleDuration = properties.keyExists("TitleDuration") ? properties["TitleDuration"].asFloat()
                                                                : kDefaultTitleDuration;
    }
    // The failure is acted on only here, after the target screens and properties are in place.
    if (!hasFile) {
        Logger::printf("KDR", Logger::ERROR, "Screen_PuppetShow: no PuppetShowFile given; going on to screen %d\n",
                       mNextScreenFailsafe);
        _takeFailsafeWhileOpening();
        return;
    }
    FileManager::getInstancePtr()->fileExists(properties["PuppetShowFile"].asString(),
                                              makeMemberCallback(this, &Screen_PuppetShow::_fileExists), properties,
                                              FileManager::PP_TAGGED);
}

void Screen_PuppetShow::_fileExists(void* parameters) {
    const FileManager::FileExistsCallbackParameters& file =
        *static_cast<FileManager::FileExistsCallbackParameters*>(parameters);
    // Loads from the path the file manager reports, not from the one in the properties. A missing
    // file and a file that fails to load end in the same way, and only the log text tells them
    // apart.
    if (file.exists) {
        mShow.init(file.path);
    }
    if (!file.exists || mShow.hasFailed()) {
        Logger::printf("KDR", Logger::ERROR, "Screen_PuppetShow: show %s %s; going on to screen %d\n",
                       file.path.c_str(), file.exists ? "did not load" : "does not exist", mNextScreenFailsafe);
        _takeFailsafeWhileOpening();
    }
}

void Screen_PuppetShow::_takeFailsafeWhileOpening() {
    // Set first so that neither update nor a tap pushes the following screens a second time. No
    // commit is made here, since the screen change already under way takes up the requests.
    mEnded = true;
    ScreenManager::popAllScreens();
    // This screen joins the stack after these requests are queued: one more pop for it.
    ScreenManager::popScreen();
    _pushFollowingScreens(mNextScreenFailsafe);
}

void Screen_PuppetShow::_pushFollowingScreens(int screen) {
    ScreenManager::pushScreen(static_cast<unsigned int>(screen), mProperties);
    // Only the presence of the key counts, not its value. The last push is on top, so the mystery
    // show is seen first, then the popup, then the named screen.
    if (mProperties.keyExists("IsMystery")) {
        ScreenManager::pushScreen(ST_Popup, mProperties);
        ScreenManager::pushScreen(ST_MysteryShow, mProperties);
    }
}

// Keeps one reference for exit to stop and release, and gives another to the show.
void Screen_PuppetShow::_gotSoundtrack(void* parameters) {
    mSoundtrack = static_cast<SoundEffectInstanceLoadedParameters*>(parameters)->instance;
    mShow.setSoundtrack(mSoundtrack);
}

void Screen_PuppetShow::enter() {
    _buildUI();
    mShow.start();
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->stopMusic();
    // The volume is restored only if the player has music on; the music itself is stopped either
    // way.
    if (GameSettings::musicOn) {
        sound->setMusicVolume(1.0f);
    }
}

void Screen_PuppetShow::_buildUI() {
    _loadLayout("PuppetShow");
    if (mTitleDuration <= 0.0f) {
        return;
    }
    if (Widget_Label* title = dynamic_cast<Widget_Label*>(mWidgetManager->getWidget(WI_Title))) {
        title->setText(mTitleText);
        title->setVisible(true);
    }
}

void Screen_PuppetShow::exit() {
    if (!mSoundtrack) {
        return;
    }
    // Both references, this screen's and the show's, are dropped before the group is freed, so
    // neither still holds a sound from it.
    mSoundtrack->stop();
    mSoundtrack.reset();
    mShow.setSoundtrack(SharedPtr<SoundEffectInstance>());
    SoundManager::getInstancePtr()->freeGroup(mSoundtrackGroup, true);
}

void Screen_PuppetShow::beingStacked() { mShow.pause(); }

void Screen_PuppetShow::regainedTop() { mShow.resume(); }

void Screen_PuppetShow::update(float dt, bool) {
    mWidgetManager->update(dt);
    const bool running = mShow.update(dt);
    // The show reports not running on every later frame as well, so mEnded limits the exit to the
    // first. A failed show goes to the failsafe screen and sends no finished event.
    if (!running && !mEnded) {
        mEnded = true;
        if (mShow.hasFailed()) {
            _pushFollowingScreensAfterFade(mNextScreenFailsafe);
        } else {
            _sendShowEvent("CinematicFinished");
            _leave();
        }
    }
    // Runs after the show's update, so the title follows this frame's playback position.
    _updateTitle();
    if (mSkipHintTimer > 0.0f) {
        mSkipHintTimer -= dt;
        if (mSkipHintTimer <= 0.0f) {
            if (Widget* hint = mWidgetManager->getWidget(WI_SkipHint)) {
                hint->setVisible(false);
            }
        }
    }
}

// Timed by the show's own position instead of dt, so the title keeps step with playback. With a
// duration of 3 seconds, shade is 0.5 at 0.25 s, 1 in the middle, 0.4 at 2.8 s, and the label is
// hidden from 3 s on.
void Screen_PuppetShow::_updateTitle() {
    if (mTitleDuration <= 0.0f) {
        return;
    }
    Widget_Label* title = dynamic_cast<Widget_Label*>(mWidgetManager->getWidget(WI_Title));
    if (!title) {
        return;
    }
    const float position = mShow.getPlaybackPosition();
    if (position >= mTitleDuration) {
        title->setVisible(false);
        return;
    }
    float shade = 1.0f;
    if (position < kTitleFadeLength) {
        shade = std::clamp(2.0f * position, 0.0f, 1.0f);
    } else if (position > mTitleDuration - kTitleFadeLength) {
        shade = std::clamp(2.0f * (mTitleDuration - position), 0.0f, 1.0f);
    }
    // Colour and alpha shrink together because draw blends with GL_ONE, which expects colours
    // already multiplied by their alpha.
    title->setTextDisplayColor(Color(shade, shade, shade, shade));
}

// The key names what happened, finished or skipped, and its value is the index of the current
// level pack.
void Screen_PuppetShow::_sendShowEvent(const char* key) {
    Message message(MC_GAME, kShowEventMessage);
    message.mProperties.setValueForKey("Event", Property("MiscEvent"));
    message.mProperties.setValueForKey(key, Property(GameSettings::currentLevelPackIndex));
    BroadcastManager::getInstancePtr()->messageTx(message);
}

void Screen_PuppetShow::_leave() { _pushFollowingScreensAfterFade(mNextScreen); }

// The pops and pushes are only requests until the commit, which carries them out together behind
// one fade.
void Screen_PuppetShow::_pushFollowingScreensAfterFade(int screen) {
    ScreenManager::popAllScreens();
    _pushFollowingScreens(screen);
    PropertyList fade;
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, kLeaveFadeLength, fade);
}

void Screen_PuppetShow::draw(int pass) {
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Everything is drawn in pass 1, the show first so that the title and hint lie over it.
    if (pass != 1) {
        return;
    }
    mShow.draw();
    _drawAllWidgets(pass);
}

void Screen_PuppetShow::handleEvent(int widgetId, const Widget::WidgetActionRet& result, Widget*) {
    if (widgetId == WI_Replay) {
        // The new list holds only the file, so the replayed opening has no title or soundtrack and
        // leads to the level select by default.
        PropertyList opening;
        opening.setValueForKey("PuppetShowFile", Property(kOpeningShow));
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_PuppetShow, opening);
        ScreenManager::commitScreenChanges();
        return;
    }
    if (widgetId != WI_Canvas) {
        return;
    }
    if (result.valInt1 == 2) {
        // The scene follows the finger: world y grows upwards, screen y downwards.
        mShow.moveCamera(Vector2(-result.valFloat1, result.valFloat2));
    } else if (result.valInt1 == 3 && !mEnded) {
        // The first tap only shows the hint and starts a two-second window; a second tap inside it
        // skips. A tap at 1 s opens the window and one at 2.5 s leaves the show.
        if (mSkipHintTimer < 0.0f) {
            mSkipHintTimer = kSkipHintLength;
            if (Widget* hint = mWidgetManager->getWidget(WI_SkipHint)) {
                hint->setVisible(true);
            }
            return;
        }
        mEnded = true;
        _sendShowEvent("CinematicSkipped");
        _leave();
    }
}

// Goes to the level select whatever next screen was asked for, without the stored properties and
// without a skip event. The latch ignores repeated presses, which would queue the same change
// again.
void Screen_PuppetShow::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_LevelSelect);
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength,
                        Property(CascadoriaConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, CascadoriaConstants::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

}  // namespace Cascadoria
