// The play screen's life on the stack: construction, its properties, entering, being
// covered and uncovered, leaving, and the back key.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Graphics/Textures/TextureSettings.h"
#include "Math/CurveManager.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Message.h"
#include "Utilities/ValueTweaker.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

// Lengths here are in seconds. _getTitleDuration doubles this one to 4 seconds for a long title or
// the first attempt at a challenge.
const float Screen_RodurTest::TITLE_TIME = 2.0f;
const float Screen_RodurTest::TITLE_FADE_LENGTH = 0.15f;
// _getWinTimer chooses between this and the next value by storyline.
const float Screen_RodurTest::TOBBLE_WIN_TIMER = 3.25f;
const float Screen_RodurTest::BARTLE_WIN_TIMER = 4.25f;
const float Screen_RodurTest::WIN_ZOOM_DELAY = 0.5f;
const float Screen_RodurTest::loseTimer = 2.5f;
const float Screen_RodurTest::SCROLL_PROMPT_WAIT = 13.0f;
const float Screen_RodurTest::TOBBLE_COOLOFF_TIME = 2.5f;
const float Screen_RodurTest::POLL_DIRT_TIME = 2.5f;
const float Screen_RodurTest::FIRST_CUT_TIME = 3.0f;
const float Screen_RodurTest::ROCKING_ANIM_LENGTH = 0.5f;
const float Screen_RodurTest::ROCKING_FACTOR = 1.5f;
const float Screen_RodurTest::COLLECTIBLE_ANIM_LENGTH = 1.0f;
const float Screen_RodurTest::CHALLENGE_PROMPT_ANIM_LENGTH = 1.0f;

namespace {

const unsigned int kDisabledMessage = 91;
// Centre and size of the view in world units, used both for the camera and for its home view, so a
// level whose properties give neither still has a view to return to. Together they frame x from 24
// to 40 and y from 36 to 60.
const Vector2 kCameraStartPosition(32.0f, 48.0f);
const Vector2 kCameraStartSize(16.0f, 24.0f);
// Shared by the table below and the loop in enter(), so a new category needs both a new row and a
// higher count.
const int kDuckCategories = 8;

// The HUD duck icons by the world's duck category: empty, filled, lost.
const char* const kHudDuckTextures[kDuckCategories][3] = {
    {"/Textures/ducky_steam_empty_hud.png", "/Textures/ducky_steam_filled.png", "/Textures/hud_skull.png"},
    {"/Textures/ducky_duck_empty_hud.png", "/Textures/ducky_duck_filled.png", "/Textures/hud_skull.png"},
    {"/Textures/NO_TEX.png", "/Textures/NO_TEX.png", "/Textures/NO_TEX.png"},
    {"/Textures/ducky_bartle_empty_hud.png", "/Textures/ducky_bartle_filled.png", "/Textures/hud_skull.png"},
    {"/Textures/NO_TEX.png", "/Textures/NO_TEX.png", "/Textures/NO_TEX.png"},
    {"/Textures/ducky_mega_hud_empty.png", "/Textures/ducky_mega_hud_filled.png", "/Textures/hud_skull.png"},
    {"/Textures/ducky_baby_hud_empty.png", "/Textures/ducky_baby_hud_filled.png", "/Textures/hud_skull.png"},
    {"/Textures/ducky_teleport_hud_empty.png", "/Textures/ducky_teleport_hud_filled.png",
     "/Textures/ducky_hud_skull.png"},
};

SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PlatformPolicy(0), false);
}

}  // namespace

// The camera and its controller are raw pointers that this screen owns until its destructor. They
// are not joined here: loadPropertyList calls initCamera once the camera has its final size and
// position.
Screen_RodurTest::Screen_RodurTest()
    : CDScreen(ST_RodurTest),
      MessageReceiver(MC_GAME),
      mCamera(new Camera(kCameraStartPosition, kCameraStartSize)),
      mCameraController(new CameraController()),
      mCameraHomePos(kCameraStartPosition),
      mCameraHomeSize(kCameraStartSize) {
    // The request keeps the address of the member, so the curve may arrive after the constructor
    // has returned. The destructor cancels whatever is still outstanding.
    CurveManager::getManager()->getCurve(&mBounceFadeCurve, "/Curves/one_to_one_bounce_fade.xml", CallbackPtr());
    mWidgetManager->setMultiTouchEnabled(true);
    {
        DatabaseIterator pack(LevelPackInfoFieldNames[PI_GrayType], LevelPackInfoTable,
                              isParameter(LevelPackInfoFieldNames[PI_PackName]),
                              {Property(GameSettings::currentLevelPackName)});
        // Without a row for the current pack, the greyscale setting keeps the value it already
        // had. The lookup comes first so that the setting is in place when the gameplay textures
        // are applied.
        if (pack.next()) {
            GameSettings::greyscaleMode = pack.getBoolAtIndex(0);
        }
    }
    GameSettings::applyGameplayTextures();
}

Screen_RodurTest::~Screen_RodurTest() {
    // Must come before the members go away, because a curve that arrived later would be written
    // into a destroyed object.
    CurveManager::getManager()->cancelCurveRequests(&mBounceFadeCurve);
    // The world, the tilt prompt sprite and the transition start as null and may still be null
    // here, which delete accepts.
    delete mWorld;
    delete mCamera;
    delete mCameraController;
    delete mTiltPromptSprite;
    delete mTransition;
    ValueTweaker::removeMappingsForOwner(this);
}

// Each key is optional, and a missing one leaves its member at the value it had. The level is
// loaded last, after the camera and the flags are set.
void Screen_RodurTest::loadPropertyList(const PropertyList& properties) {
    if (properties.keyExists("CameraSize")) {
        Vector2 size = properties["CameraSize"].asVector2();
        // Only the height of the given size counts. The width follows from the screen's shape so
        // that the picture is not stretched: a height of 24 at a ratio of 0.75 gives a width of
        // 18.
        size.x = ScreenCoord::getScreenAspectRatio() * size.y;
        mCamera->setSize(size);
        // The home copy is what _focusOnPosition scales its zoom from and returns to, so it has to
        // change together with the camera.
        mCameraHomeSize = size;
    }
    if (properties.keyExists("CameraPos")) {
        const Vector2 position = properties["CameraPos"].asVector2();
        mCamera->setPosition(position);
        mCameraHomePos = position;
    }
    mCameraController->initCamera(mCamera);

    mLevelFile = properties.keyExists("Level") ? properties["Level"].asString() : std::string("/Levels/test.png");
    const std::string metaFile = properties.keyExists("MetaFile") ? properties["MetaFile"].asString() : std::string();
    if (properties.keyExists("CameFromEditor")) {
        mCameFromEditor = true;
    }
    if (properties.keyExists("PlatinumRun")) {
        mPlatinumRun = properties["PlatinumRun"].asInt() != 0;
    }
    if (properties.keyExists("JustWatching")) {
        // Exactly 1 selects mode 0, watching; any other number selects mode 1, the one _playing()
        // tests for.
        mPlayMode = properties["JustWatching"].asInt() == 1 ? 0 : 1;
    }
    if (properties.keyExists("SkipIntro")) {
        mSkipIntro = properties["SkipIntro"].asInt() == 1;
    }
    if (properties.keyExists("PerformanceTest")) {
        mPerformanceTest = properties["PerformanceTest"].asInt() == 1;
    }
    if (properties.keyExists("LevelRequirements")) {
        mLevelRequirements = properties["LevelRequirements"].asString();
    }
    if (properties.keyExists("ChallengeAvailable")) {
        mChallengeAvailable = properties["ChallengeAvailable"].asInt();
    }
    if (properties.keyExists("ChallengeMsytAvailable")) {
        mMysteryChallengeAvailable = properties["ChallengeMsytAvailable"].asInt();
    }
    preloadLevel(false);
    // An empty metaFile is allowed here, since loadLevel then derives the name from the level
    // file.
    loadLevel(mLevelFile, metaFile);
}

// Prepares what lasts for the whole visit: the HUD pictures, the layout, and the counters of a
// first attempt. Retries stay inside the same screen.
void Screen_RodurTest::enter() {
    _broadcastScreenEnter("Screen_RodurTest");
    mScreenTime = 0.0f;
    {
        DatabaseIterator pack(LevelPackInfoFieldNames[PI_DuckTextureSuffix], LevelPackInfoTable,
                              isParameter(LevelPackInfoFieldNames[PI_PackName]),
                              {Property(GameSettings::currentLevelPackName)});
        if (pack.next()) {
            GameSettings::duckSuffix = pack.getStringAtIndex(0);
        }
    }
    // Emptied first so that entering again does not append a second set. Each list ends up with
    // one entry per category, so the category number is the index.
    mHudDuckEmptyTextures.clear();
    mHudDuckFilledTextures.clear();
    mHudDuckDeadTextures.clear();
    for (int category = 0; category < kDuckCategories; ++category) {
        mHudDuckEmptyTextures.push_back(texture(kHudDuckTextures[category][0]));
        mHudDuckFilledTextures.push_back(texture(kHudDuckTextures[category][1]));
        mHudDuckDeadTextures.push_back(texture(kHudDuckTextures[category][2]));
    }
    mEndcapTexture = texture("/Textures/Endcap-01.jpg");
    mLevelEndCapTexture = texture("/Textures/level_end_cap.jpg");
    mEndcapGradientTexture = texture("/Textures/level_endcap_gradient.png");
    mTeleportGlowTexture = texture("/Textures/ducky_teleport_glow.png");
    mTeleportBurstTexture = texture("/Textures/ducky_teleport_burst.png");
    mStarGreenTexture = texture("/Textures/magic_star_green.png");
    mStarYellowTexture = texture("/Textures/magic_star_yellow.png");

    // The slider belongs to a layout, so the old pointer is dropped before a new layout is built.
    // The camera code treats null as having no slider and returns early.
    mZoomSlider = nullptr;
    _buildUI();

    mPhysicsAccumulator = 0.0f;
    mPaused = false;
    mLevelWon = false;
    mEndTimer = 0.0f;
    // Counting starts at 1 because _getTitleDuration looks for exactly that value to recognise the
    // first attempt at a challenge.
    mAttemptNumber = 1;
    {
        DatabaseIterator level(LevelInfoFieldNames[LI_ParTime], LevelInfoTable,
                               isParameter(LevelInfoFieldNames[LI_Name]), {Property(GameSettings::currentLevelName)});
        // With no row for this level, mParTime keeps its earlier value, which is -1 on a new
        // screen.
        if (level.next()) {
            mParTime = level.getFloatAtIndex(0);
        }
    }
    mMusicFadeIn = false;
}

// Quiets the level while another screen lies on top: it pauses play, hides prompts, and stops or
// pauses sound. regainedTop is the counterpart, and works out from the current state what to show
// again instead of from a saved list.
void Screen_RodurTest::beingStacked() {
    CDScreen::beingStacked();
    // A performance test goes on running while covered.
    if (_playing() && !mPerformanceTest) {
        mPaused = true;
    }
    // The widgets can be looked up only after the layout has arrived, and the screen may be
    // covered before that.
    if (mWidgetsLoaded) {
        if (mTitleTimer > 0.0f) {
            for (int id : {7, 8, 17, 18}) {
                _showWidget(id, false);
            }
            if (mTiltPromptSprite) {
                _showWidget(15, false);
                _showWidget(30, false);
                mTiltPromptSprite->setVisible(false);
            }
            // A negative challenge ID means that the level is being played without a challenge.
            if (GameSettings::currentLevelChallengeID >= 0) {
                _showWidget(41, false);
            }
        } else if (mBonusCountdownActive) {
            _showWidget(7, false);
        }
        if (mHintActive) {
            _showWidget(500, false);
            _showWidget(501, false);
        }
    }
    if (mWorld) {
        mWorld->stopSounds();
    }
    SoundManager* sound = SoundManager::getInstancePtr();
    // Music is paused, not stopped, so that regainedTop can find it in the paused state and
    // continue from the same place.
    if (_playing() && sound->isMusicPlaying()) {
        sound->pauseMusic();
    }
    _broadcastDisabled(false);
    if (mMysterySoundInstance) {
        mMysterySoundInstance->pause();
    }
}

void Screen_RodurTest::regainedTop() {
    mPaused = false;
    // Reopens the back key, which backKeyPressed had latched when it opened the menu.
    mBackKeyLatched = false;
    // The title card returns only if it still has time left and the camera is at rest. Otherwise a
    // running bonus countdown gets back just its own widget.
    if (mTitleTimer > 0.0f && !mCameraController->isAnimating()) {
        _showWidget(7, true);
        _showWidget(8, true);
        // beingStacked hides both 17 and 18, but only the one this level uses comes back.
        _showWidget(mTitleExtraWidgetId, true);
        if (mTiltPromptSprite && mBonusCountdownActive) {
            _showWidget(15, true);
            mTiltPromptSprite->setVisible(true);
            if (!GameSettings::promotionSuffix.empty()) {
                _showWidget(30, true);
            }
        }
        // On a challenge, widget 41 takes the place of widget 7, so the one shown a few lines
        // above is hidden again.
        if (GameSettings::currentLevelChallengeID >= 0) {
            _showWidget(7, false);
            _showWidget(41, true);
        }
    } else if (mBonusCountdownActive) {
        _showWidget(7, true);
    }
    SoundManager* sound = SoundManager::getInstancePtr();
    // Music that was stopped or never started is not in the paused state, so it stays silent.
    if (sound->isMusicPaused()) {
        sound->resumeMusic();
    }
    // beingStacked sent the same message with 0; a tilt level needs the 1 again when play resumes.
    if (_onTiltLevel()) {
        _broadcastDisabled(true);
    }
    if (mMysterySoundInstance) {
        mMysterySoundInstance->resume();
    }
}

void Screen_RodurTest::exit() {
    SoundManager* sound = SoundManager::getInstancePtr();
    if (sound->isMusicPlaying()) {
        sound->stopMusic();
    }
    // Volume belongs to the shared sound manager, so it is put back to full here and whatever
    // level this screen used is not carried into the next one.
    if (GameSettings::musicOn) {
        sound->setMusicVolume(1.0f);
    }
    if (_onTiltLevel()) {
        GameSettings::AllowDeviceRotation = true;
    }
    _broadcastDisabled(false);
}

void Screen_RodurTest::backKeyPressed() {
    // The latch lets one press through until regainedTop clears it, so quick repeated presses
    // cannot stack several menus. A running transition also blocks the key, since the level is
    // then being exchanged.
    if (mBackKeyLatched || mTransition) {
        return;
    }
    mWidgetManager->resetFingers();
    mBackKeyLatched = true;
    if (mCameFromEditor) {
        ScreenManager::popScreen();
    } else {
        ScreenManager::pushScreen(ST_MenuOverlay);
    }
    ScreenManager::commitScreenChanges();
}

void Screen_RodurTest::recreateGraphicsContext() {
    if (mWorld) {
        mWorld->recreateGraphicsContext();
    }
}

bool Screen_RodurTest::isPlatinumRun() const {
    // The mystery storyline counts as a platinum run whatever the property said.
    return mPlatinumRun || GameSettings::currentStoryline == SL_Mystery;
}

float Screen_RodurTest::_getTitleDuration() const {
    const bool firstChallengeAttempt = GameSettings::currentLevelChallengeID >= 0 && mAttemptNumber == 1;
    // The || binds tighter than the ?:, so either condition alone gives 4 seconds and neither
    // gives 2.
    return mLongTitle || firstChallengeAttempt ? 2.0f * TITLE_TIME : TITLE_TIME;
}

int Screen_RodurTest::wholeSeconds(float seconds) {
    // Converting a float beyond the range of int is undefined in C++, so the value is limited
    // first. One billion fits a 32-bit int. For example, 12.9 becomes 12, -0.5 becomes 0 and 5.0e9
    // becomes 1000000000.
    const float limit = 1.0e9f;
    return static_cast<int>(std::clamp(seconds, -limit, limit));
}

float Screen_RodurTest::_getWinTimer() {
    // A bonus level inside the Bartle storyline still gets the shorter 3.25 seconds.
    const bool bartleStory = GameSettings::currentStoryline == SL_Bartle && !GameSettings::currentLevelIsBonus;
    return bartleStory ? BARTLE_WIN_TIMER : TOBBLE_WIN_TIMER;
}

void Screen_RodurTest::_showWidget(int id, bool visible) {
    // An ID that the current layout lacks is ignored, so callers may name widgets that exist only
    // in some layouts.
    if (Widget* widget = mWidgetManager->getWidget(id)) {
        widget->setVisible(visible);
    }
}

void Screen_RodurTest::_broadcastDisabled(bool disabled) {
    Message message(MC_GAME, kDisabledMessage);
    // The flag travels as the integer 1 or 0, so a receiver has to read it as a number.
    message.mProperties.setValueForKey("isDisabled", Property(disabled ? 1 : 0));
    BroadcastManager::getInstancePtr()->messageTx(message);
}

}  // namespace Cascadoria
