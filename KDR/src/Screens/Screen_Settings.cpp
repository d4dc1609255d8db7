/*
 * Runs the settings menu: it loads a widget layout, fills in the button states once the layout is
 * built, and turns each button press into a changed setting or a change of screen. Properties
 * passed by the opener choose the entry slide and the background offset before the widgets are set
 * up. Audio buttons are drawn from the sound manager's volumes and the graphics button from the
 * platform's quality, so a handler changes those first and refreshes the button afterwards.
 * Switching the language replaces the screen with a new instance of itself, which reloads the
 * fonts.
 */
#include "Screens/Screen_Settings.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <cstdio>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Both numbers are sent, in this order, as soon as the layout has finished loading, even if
// building it failed.
const unsigned int kLayoutReportMessage = 7;
const unsigned int kLayoutReportFollowUp = 42;
const unsigned int kGraphicsPercentMessage = 71;
const int kSettingsMusic = 1;
const int kClickSounds = 10;
const unsigned int kFadeTransition = 1;
// The slides cover the widget ids from the first to the last of these, so a new panel button has
// to get an id within this range to move with the others.
const int kFirstPanelWidget = Screen_Settings::WI_MUSIC;
const int kLastPanelWidget = Screen_Settings::WI_DUCK_LOCK;
// U+2708, which the game fonts draw as the globe.
const char* const kGlobe = "\xE2\x9C\x88";

// Commits the screen changes queued before the call; backKeyPressed and _openWithFade both end
// with it.
void commitStandardFade() {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength,
                        Property(CascadoriaConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, CascadoriaConstants::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// Despite the key's name the value is a fraction: _stepGraphicsClass sends 1.0 or 0.75.
void broadcastGraphicsPercent(float percent) {
    Message message(MC_GAME, kGraphicsPercentMessage);
    message.mProperties.setValueForKey("percent", Property(percent));
    BroadcastManager::getInstancePtr()->messageTx(message);
}

}  // namespace

// The entry slide is off by default; an opener that wants it has to pass "SkipIntro" with a value
// other than 1.
Screen_Settings::Screen_Settings() : SettingsScreen(ST_Settings), mSkipIntro(true) {}

// Each key is optional, and a missing one keeps the member's present value. The two intro switches
// are on only for exactly 1, so any other number turns them off.
void Screen_Settings::loadPropertyList(const PropertyList& properties) {
    if (properties.keyExists("ReloadFonts")) {
        GameSettings::reloadGameFonts();
    }
    if (const Property* offset = properties.getValueForKey("TileOffset")) {
        mTileOffset = offset->asVector2();
    }
    if (const Property* reverse = properties.getValueForKey("ReverseIntro")) {
        mReverseIntro = reverse->asInt() == 1;
    }
    if (const Property* skip = properties.getValueForKey("SkipIntro")) {
        mSkipIntro = skip->asInt() == 1;
    }
}

// The widgets are not ready when this returns; their setup waits for _finishedLoadingWidgets. The
// slide curve is requested ahead of the layout because the entry slide starts as soon as the
// layout is built.
void Screen_Settings::enter() {
    _broadcastScreenEnter("Screen_Settings");
    _requestSlideCurve();
    _loadLayout("Settings");
    _playScreenMusic(kSettingsMusic);
}

void Screen_Settings::_finishedLoadingWidgets(void* parameters) {
    _broadcastGameMessage(kLayoutReportMessage);
    _broadcastGameMessage(kLayoutReportFollowUp);
    // Without a built layout no widget may be touched, so neither the slide nor the background
    // starts.
    if (!_layoutBuilt(parameters)) {
        return;
    }
    // Each step below skips a widget the layout lacks; the lack itself is a fault of the layout.
    _hasWidgets("Screen_Settings",
                {WI_BACKGROUND, WI_MUSIC, WI_SOUND, WI_LANGUAGE, WI_TUTORIAL, WI_GRAPHICS, WI_MARKETING, WI_DUCK_LOCK});
    _updateAudioButtons();
    if (Widget* tutorial = mWidgetManager->getWidget(WI_TUTORIAL)) {
        tutorial->setVisible(true);
    }
    // These two are hidden but stay in the panel's id range and keep their cases in handleEvent,
    // so making them visible is enough to use them.
    for (int hidden : {WI_MARKETING, WI_DUCK_LOCK}) {
        if (Widget* widget = mWidgetManager->getWidget(hidden)) {
            widget->setVisible(false);
        }
    }
    if (Widget_PushButton* language = _getPushButton(WI_LANGUAGE)) {
        language->setDisplayText(std::string(kGlobe) + " " + TextManager::getString("LANGUAGE_NAME"));
    }
    // Started after the texts, textures and visibility are set, so the buttons slide in with their
    // final look.
    if (!mSkipIntro) {
        _startEntrySlide(kFirstPanelWidget, kLastPanelWidget);
    }
    _startBackground();
}

// The slide places the panel first, then the widgets are updated for the same frame.
void Screen_Settings::update(float dt, bool) {
    _updatePanelSlide(dt, kFirstPanelWidget, kLastPanelWidget);
    mWidgetManager->update(dt);
}

// Shared by the back key and the back button. The latch lets only the first press through, so a
// second one during the fade does not queue the main menu again.
void Screen_Settings::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    GameSettings::goMainMenu(false);
    commitStandardFade();
}

// Replaces the whole screen stack behind a fade. The profile screen is opened by an exit slide of
// the panel instead.
void Screen_Settings::_openWithFade(unsigned int screenType) {
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screenType);
    commitStandardFade();
}

void Screen_Settings::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    switch (widgetId) {
        case WI_BACK:
            backKeyPressed();
            break;
        case WI_MUSIC:
            _switchMusic();
            break;
        case WI_SOUND:
            _switchSound();
            break;
        case WI_LANGUAGE:
            _switchLanguage();
            break;
        case WI_PROFILE:
            _startExitSlide(ST_SettingsProfile, false);
            break;
        case WI_CREDITS:
            _openWithFade(ST_Credits);
            break;
        case WI_TUTORIAL:
            GameSettings::storeSetting("FirstActivation", 0);
            _openWithFade(ST_Tutorial);
            break;
        case WI_GRAPHICS:
            _stepGraphicsClass();
            break;
        case WI_MARKETING:
            _toggleMarketing();
            break;
        case WI_DUCK_LOCK:
            _stepDuckLock();
            break;
        default:
            break;
    }
}

// Keeps four things in step: the volume, the sound manager's switch, the game's flag and the
// stored setting. Changing only some of them would leave the button, which follows the volume, at
// odds with the rest.
void Screen_Settings::_switchMusic() {
    SoundManager* sound = SoundManager::getInstancePtr();
    // The volume decides, not the stored row: it may have been changed elsewhere.
    if (sound->getMusicVolume() != 0.0f) {
        sound->setMusicVolume(0.0f);
        GameSettings::musicOn = false;
        sound->setMusicOn(false);
        GameSettings::storeSetting("MusicOn", 0);
    } else {
        sound->setMusicVolume(1.0f);
        GameSettings::musicOn = true;
        sound->setMusicOn(true);
        // Music is started only after the volume and the switch are on.
        sound->playMusicFromGroup(kSettingsMusic, false);
        GameSettings::storeSetting("MusicOn", 1);
    }
    _updateAudioButtons();
}

// Works like _switchMusic, with the volume deciding the direction, but switches effects and voices
// together under one stored setting.
void Screen_Settings::_switchSound() {
    SoundManager* sound = SoundManager::getInstancePtr();
    if (sound->getSoundVolume() != 0.0f) {
        sound->setSoundVolume(0.0f);
        GameSettings::soundOn = false;
        // The volume alone silences nothing: the channels have no volume control.
        sound->setSoundsOn(false);
        sound->setVoicesOn(false);
        GameSettings::storeSetting("AudioOn", 0);
    } else {
        sound->setSoundVolume(1.0f);
        GameSettings::soundOn = true;
        sound->setSoundsOn(true);
        sound->setVoicesOn(true);
        // The click is played last, once sound is on again, so the player hears the result at
        // once; switching off stays silent.
        sound->playSoundFromGroup(kClickSounds, 1.0f, 1.0f);
        GameSettings::storeSetting("AudioOn", 1);
    }
    _updateAudioButtons();
}

// Each button gets one picture for both of its textures, so it looks the same pressed or not and
// shows only on or off. Any volume other than 0 counts as on.
void Screen_Settings::_updateAudioButtons() {
    SoundManager* sound = SoundManager::getInstancePtr();
    const char* sfx = sound->getSoundVolume() != 0.0f ? "/Textures/button_sfx_on.png" : "/Textures/button_sfxoff.png";
    const char* music =
        sound->getMusicVolume() != 0.0f ? "/Textures/button_music_on.png" : "/Textures/button_music_off.png";
    _setButtonTextures(WI_SOUND, sfx, sfx);
    _setButtonTextures(WI_MUSIC, music, music);
}

// The language changes before the new screen is queued, so that its fonts and texts are loaded for
// the new language. The tile offset is handed over to keep the background where it was, and
// because "SkipIntro" is not passed, the default keeps the panel from sliding in again. The change
// is committed without a fade.
void Screen_Settings::_switchLanguage() {
    GameSettings::nextLanguage();
    PropertyList properties;
    properties.setValueForKey("ReloadFonts", Property(1));
    properties.setValueForKey("TileOffset", Property(_backgroundTileOffset()));
    ScreenManager::beginScreenChanges(0);
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_Settings, properties);
    ScreenManager::commitScreenChanges();
    Logger::printf("KDR", Logger::DEBUG, "[Screen_Settings] Current Language:%s\n",
                   TextManager::getISOCodeForCurrentLanguage().c_str());
}

// Steps from low to medium to highest and back to low. Any other quality, such as one between
// medium and highest, also goes to low through the default case. Going from medium to highest
// sends no percentage.
void Screen_Settings::_stepGraphicsClass() {
    PlatformManager* platform = PlatformManager::getInstancePtr();
    PlatformManager::PlatformGPUQuality next = PlatformManager::GPU_QUALITY_LOW;
    switch (platform->getGPUQuality()) {
        case PlatformManager::GPU_QUALITY_LOW:
            next = PlatformManager::GPU_QUALITY_MEDIUM;
            broadcastGraphicsPercent(1.0f);
            break;
        case PlatformManager::GPU_QUALITY_MEDIUM:
            next = PlatformManager::GPU_QUALITY_HIGHEST;
            break;
        default:
            broadcastGraphicsPercent(0.75f);
            break;
    }
    // The platform is set as a whole, so the other four values are read and passed back unchanged.
    platform->setPlatform(platform->getPlatformType(), platform->getDisplayType(), platform->getFormFactor(),
                          platform->getCPUQuality(), next);
    // The text is read from the platform's quality, so it has to follow setPlatform.
    _updateGraphicsButtonText();
    GameSettings::loadFluidTextures();
}

// Matches the quality's numeric value against the table: 128 shows the text for "GFX_2". A value
// not in the table leaves the old text in place.
void Screen_Settings::_updateGraphicsButtonText() {
    Widget_PushButton* button = _getPushButton(WI_GRAPHICS);
    if (!button) {
        return;
    }
    const struct {
        int gpuClass;
        const char* text;
    } kTexts[] = {{64, "GFX_1"}, {128, "GFX_2"}, {256, "GFX_3"}, {512, "GFX_4"}, {1024, "GFX_5"}};
    const int current = PlatformManager::getInstancePtr()->getGPUQuality();
    for (const auto& entry : kTexts) {
        if (entry.gpuClass == current) {
            button->setDisplayText(TextManager::getString(entry.text));
        }
    }
}

// The mode flips even if the layout lacks the button; only the textures and the text depend on it.
void Screen_Settings::_toggleMarketing() {
    GameSettings::marketingMode = !GameSettings::marketingMode;
    Widget_PushButton* button = _getPushButton(WI_MARKETING);
    if (!button) {
        return;
    }
    if (GameSettings::marketingMode) {
        _setButtonTextures(WI_MARKETING, "/Textures/button_disabled.png", "/Textures/button_disabled_highlight.png");
        button->setDisplayText("Marketing ON!");
    } else {
        _setButtonTextures(WI_MARKETING, "/Textures/button.png", "/Textures/button_highlight.png");
        button->setDisplayText("Marketing OFF");
    }
}

// Cycles 0, 1, 2 and back to 0. A mode outside that range is neither changed nor shown, which also
// keeps the index within kModes.
void Screen_Settings::_stepDuckLock() {
    static const char* const kModes[] = {"Normal mode", "Regular duck lock", "Platinum duck lock"};
    if (GameSettings::duckLockMode >= 0 && GameSettings::duckLockMode <= 2) {
        GameSettings::duckLockMode = (GameSettings::duckLockMode + 1) % 3;
    }
    Widget_PushButton* button = _getPushButton(WI_DUCK_LOCK);
    if (button && GameSettings::duckLockMode >= 0 && GameSettings::duckLockMode <= 2) {
        button->setDisplayText(kModes[GameSettings::duckLockMode]);
    }
}

}  // namespace Cascadoria
