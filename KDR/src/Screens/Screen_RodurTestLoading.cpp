// The play screen's loading: the HUD layout, the level in its world, the level-wide
// properties, and the final step that starts the level once both halves have arrived.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "Interactive/StarSeed.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/ScreenTrace.h"
#include "Sound/SoundManager.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Text/StringHelper.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Sent by _loadLevelPart2 with an "isDisabled" property of 1 on a tilt level and 0 on others.
const unsigned int kDisabledMessage = 91;
const unsigned int kLevelReadyMessage = 39;
const float kCellSize = 0.8f;
const int kMaxWidthCells = 213;
const int kDuckSlots = 10;
// The duck slots have consecutive widget ids, 600 to 609, so slot k is widget kFirstDuckSlot + k.
// The layout files must keep that numbering.
const int kFirstDuckSlot = 600;
const int kDuckCategories = 8;
// Unlike the other ids used here, these two widgets can be built in code, by _ensureHintWidgets,
// when the manager has none with these ids.
const int kHintHand = 500;
const int kHintText = 501;

SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PlatformPolicy(0), false);
}

// Gives null both for a missing widget and for one of another type, so callers need a single test
// before using label methods. The type check is what makes the static_cast valid.
Widget_Label* labelOf(WidgetManager& widgets, int id) {
    Widget* widget = widgets.getWidget(id);
    return widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
}

// 0 on a 320-pixel-wide screen, 1 from 768 pixels on.
float screenWidthFactor() {
    // A 544-pixel-wide screen gives 224 / 448 = 0.5. The clamp keeps narrower or wider screens
    // from pushing the text scales built on this beyond their end values.
    return clampf((ScreenCoord::getScreenResolution().x - 320.0f) / (768.0f - 320.0f), 0.0f, 1.0f);
}

// The text scale that gives the font "normal" the game's line height; 1 without the font.
float normalTextScale() {
    BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    // Besides a missing font, this catches a line height of zero, which would otherwise be divided
    // by below.
    if (!font || font->getLineHeight() <= 0.0f) {
        return 1.0f;
    }
    return DESIRED_TEXT_LINE_HEIGHT / font->getLineHeight();
}

// Breaks the text to fit `width` at the given scale. Pass the same scale that the label will be
// drawn with, or the breaks will not match its width; without the font the text comes back
// unwrapped.
std::string wrapNormal(const std::string& text, float scale, float width) {
    BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    return font ? font->wrapString(text, scale, width) : text;
}

// Moves only x, to the given fraction of the screen width, and keeps the node's y. A null node is
// accepted, so the result of getWidget can be passed straight in.
void centreHorizontally(Node* node, float fraction) {
    if (node) {
        node->setLocalPosition(
            Vector2(ScreenCoord::toScreen(ScreenCoord(fraction, 0.0f)).x, node->getLocalPosition().y));
    }
}

// True only for the first attempt at level 0 outside the bonus levels. A retry counts as an
// ordinary start, so it gets the title card and not the focus on Tobble.
bool isOpeningLevel(int attemptNumber) {
    return GameSettings::currentLevelIndex == 0 && !GameSettings::currentLevelIsBonus && attemptNumber == 1;
}

// The level music group of this storyline; `live` the number of its tracks.
int levelMusicGroup(SoundManager* sound) {
    int group = 2;
    // Group 4 is chosen only when it has live tracks; otherwise these levels fall back to group 2.
    if ((GameSettings::currentStoryline == SL_Bartle || GameSettings::currentLevelChallengeID >= 0) &&
        sound->getLiveTracksInGroup(4) > 0) {
        group = 4;
    }
    // Tested last so that this level's own group wins over both choices above.
    if (GameSettings::currentLevelName == "LN_MAKE_A_WISH") {
        group = 11;
    }
    return group;
}

}  // namespace

// Picks the HUD layout by storyline, or for a challenge by its mystery flag, and starts reading
// it. The Bartle test comes first, so a mystery challenge within the Bartle storyline still gets
// the Bartle layout. A negative challenge ID means no challenge is being played.
void Screen_RodurTest::_buildUI() {
    const bool challenge = GameSettings::currentLevelChallengeID >= 0;
    std::string layout = "/Data/SN_Game.xml";
    if (GameSettings::currentStoryline == SL_Bartle || (challenge && !GameSettings::currentLevelIsMyst)) {
        layout = "/Data/SN_Game_Bartle.xml";
    } else if (GameSettings::currentStoryline == SL_Mystery || (challenge && GameSettings::currentLevelIsMyst)) {
        layout = "/Data/SN_Game_Mystery.xml";
    }
    WidgetHelper::loadWidgetsXML(layout, mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_RodurTest::_finishedLoadingWidgets));
}

// Remembers where the layout put each duck slot, since _placeDuckSlots and
// _placeDuckSlotsInTwoRows move and scale them for each level. It has to run before either of
// them, or the moved places would be taken as the homes.
void Screen_RodurTest::_recordDuckSlotHomes() {
    mHudDuckHomePositions.clear();
    mHudDuckHomeScales.clear();
    for (int id = kFirstDuckSlot; id < kFirstDuckSlot + kDuckSlots; ++id) {
        Widget* slot = mWidgetManager->getWidget(id);
        // A missing slot still gets an entry, so that index k in both lists stays the home of slot
        // k.
        mHudDuckHomePositions.push_back(slot ? slot->getLocalPosition() : Vector2());
        mHudDuckHomeScales.push_back(slot ? slot->getLocalScale() : Vector2(1.0f, 1.0f));
    }
}

// The layout half of loading. It fills in what depends on the current level, then marks the layout
// as done. Whichever of this method and _loadLevelPart2 finishes second runs _finalLoadStep. A
// layout that failed also counts as done, so the level can still start without a HUD; that is why
// widget lookups elsewhere allow for null.
void Screen_RodurTest::_finishedLoadingWidgets(void* parameters) {
    if (_layoutBuilt(parameters)) {
        _recordDuckSlotHomes();
        if (Widget* catcher = mWidgetManager->getWidget(5)) {
            if (catcher->getWidgetType() == WT_FINGER_CATCHER) {
                static_cast<Widget_FingerCatcher*>(catcher)->setAcceptsEntered(false);
            }
        }
        if (Widget_Label* title = labelOf(*mWidgetManager, 7)) {
            title->setText(TextManager::getString(GameSettings::currentLevelName));
        }
        if (Widget_Label* shortName = labelOf(*mWidgetManager, 8)) {
            shortName->setText(_levelShorthand());
        }
        if (_onTiltLevel()) {
            Widget* title = mWidgetManager->getWidget(7);
            Widget* explanation = mWidgetManager->getWidget(15);
            if (title && explanation) {
                // Mirrors the title against the explanation: with a bottom of 480 and the
                // explanation at y 120, the title goes to y 360.
                const float bottom = ScreenCoord::toScreen(ScreenCoord(0.0f, 1.0f)).y;
                title->setLocalPosition(Vector2(title->getLocalPosition().x,
                                                bottom - explanation->getLocalPosition().y));
            }
            // With a promotion suffix set, title, prompt and explanation all shift by the same
            // 0.175 of the screen height, which keeps their spacing. The prompt sprite exists by
            // now only if the level half came first.
            if (!GameSettings::promotionSuffix.empty()) {
                const Vector2 offset = ScreenCoord::toScreen(ScreenCoord(0.0f, 0.175f));
                if (title) {
                    title->applyPositionOffset(offset);
                }
                if (mTiltPromptSprite) {
                    mTiltPromptSprite->applyPositionOffset(offset);
                }
                if (explanation) {
                    explanation->applyPositionOffset(offset);
                }
            }
            // Keeps the clock's size and text scale as the layout gave them, before play can alter
            // the label.
            if (Widget_Label* clock = labelOf(*mWidgetManager, 11)) {
                mBonusTimerLabelSize = clock->getSize();
                mBonusTimerTextScale = clock->getTextScale();
            }
            Widget_Label* caption = labelOf(*mWidgetManager, 15);
            if (caption && GameSettings::currentStoryline == SL_Bartle) {
                caption->setText(TextManager::getString("TILT_EXPLANATION_BARTLE"));
            }
            // Comes after the Bartle text on purpose: in this pack the caption is replaced even
            // when the storyline is Bartle.
            if (caption && GameSettings::currentLevelPackName == "LP_BONUS_MOON") {
                caption->setText(TextManager::getString("TILT_EXPLANATION_MOONHOUND"));
            }
        }
        // The layout shows the tilt hint; a level that does not tilt hides it here, since the
        // level may have been read before the layout was.
        if (!_onTiltLevel() || !mTiltPromptSprite) {
            _showWidget(15, false);
            _showWidget(30, false);
        }
        Widget* slider = mWidgetManager->getWidget(6);
        mZoomSlider = slider && slider->getWidgetType() == WT_SLIDER ? static_cast<Widget_Slider*>(slider) : nullptr;
        if (mZoomSlider) {
            mZoomSlider->setMaxMove(0.1f);
            // Taken from the untouched layout, so it is the slider's resting place before any zoom
            // input moves it.
            mSliderHomePos = mZoomSlider->getLocalPosition();
        }
        mSliderActive = false;
        _showWidget(40, false);
        Widget_Label* description = labelOf(*mWidgetManager, 41);
        if (description && GameSettings::currentLevelChallengeID >= 0) {
            bool available = true;
            const std::string text =
                GameSettings::getChallengeDescription(GameSettings::currentLevelChallengeID, available);
            // Wraps to 95% of the label's width, so a label 200 wide breaks its lines at 190. On a
            // screen 544 pixels wide the scale is the normal one times 0.875 times 1.5, or 1.3125;
            // the text is wrapped and drawn at that same scale.
            const float width = description->getSize().x * 0.95f;
            const float scale = normalTextScale() * 0.875f * lerp(1.0f, 2.0f, screenWidthFactor());
            description->setText(wrapNormal(text, scale, width));
            description->setTextScale(scale);
        }
    } else {
        Logger::printf("KDR", Logger::ERROR, "The play screen's HUD layout could not be read; playing without it\n");
    }
    // Set on failure as well, since _loadLevelPart2 waits for it before starting the level.
    mWidgetsLoaded = true;
    if (mLevelPartLoaded) {
        _finalLoadStep();
    }
}

// Swallows all focus events of widget 10, so the base class never sees them; every other widget,
// and a null one, goes on to CDScreen.
void Screen_RodurTest::handleFocus(Widget* widget, FocusEvent event) {
    if (widget && widget->getWidgetNameAsInt() == 10) {
        return;
    }
    CDScreen::handleFocus(widget, event);
}

// Resets the state of the previous attempt, builds a new World and starts reading the level into
// it; _loadLevelPart2 continues once the read is done. Any earlier World must be gone and mWorld
// null before the call, as the assert demands.
void Screen_RodurTest::loadLevel(const std::string& levelFile, const std::string& metaFile) {
    VORLANE_ASSERT(mWorld == nullptr);
    // A replay is not reported as a newly started level.
    if (!mReplaying) {
        GameSettings::levelStarted();
    }
    mLevelFile = levelFile;
    ScreenTrace::levelLoaded(levelFile);
    // These flags and counters belong to a single attempt. Any new one that must not carry over
    // into the next level should be reset here too.
    mLevelLost = mLevelWon = mBonusExitRequested = mFocusedOnTobble = false;
    mPlatinumSequenceRunning = mResultsPushed = mWinPending = mWinCuePlayed = false;
    mSkipWinFanfare = mEndedWithoutFinish = false;
    mPlatinumInputAllowed = true;
    mDucksSaved = mDucksLost = mPlatinumDuckStage = 0;
    mEndTimer = mTitleTimer = mIntroFocusTimer = mCollectibleFlyTimer = 0.0f;

    // Callbacks, textures and options are all given to the World before loadLevel below, so they
    // are in place when the read begins.
    mWorld = new World(kCellSize, kMaxWidthCells);
    mWorld->setBombCallback(makeMemberCallback(this, &Screen_RodurTest::_bombCallback));
    mWorld->setCollectibleCallback(makeMemberCallback(this, &Screen_RodurTest::_collectibleCallback));
    for (const char* material : {"/Textures/dirt.jpg", "/Textures/rock.jpg", "/Textures/rock_hilight.jpg",
                                 "/Textures/rock_shadow.jpg"}) {
        mWorld->addMaterialTexture(texture(material));
    }
    for (int n = 1; n <= 3; ++n) {
        mWorld->addAlgaeTexture(texture("/Textures/ALGAE_S4_" + StringHelper::intToStr(n) + ".png"));
    }
    mWorld->setBGTexture(texture("/Textures/bg_tile.jpg"), texture("/Textures/bg_tile_bright.jpg"));
    if (GameSettings::currentStoryline == SL_Mystery) {
        mWorld->setMysteryBGTexture(texture("/Textures/MD_stars_level_tile.jpg"));
    }
    if (!mLevelRequirements.empty()) {
        mWorld->setLevelRequirements(mLevelRequirements);
    }
    if (GameSettings::currentLevelChallengeID >= 0) {
        mWorld->setSkipCollectibles(true);
    }
    // Mode 0 follows the screen's own mPlatinumRun, 1 forces the platinum run off and 2 forces it
    // on. Any other value leaves the World's own setting alone.
    switch (GameSettings::duckLockMode) {
        case 0:
            mWorld->setPlatinumRun(mPlatinumRun);
            break;
        case 1:
            mWorld->setPlatinumRun(false);
            break;
        case 2:
            mWorld->setPlatinumRun(true);
            break;
        default:
            break;
    }
    CallbackPtr done = makeMemberCallback(this, &Screen_RodurTest::_loadLevelPart2);
    // A path of one character or none counts as no metadata file, and the level is then read on
    // its own.
    if (metaFile.size() > 1) {
        mWorld->loadLevel(levelFile, metaFile, done);
    } else {
        mWorld->loadLevel(levelFile, done);
    }
}

// Copies the level-wide switches from the loaded level to the screen and the World. It needs a
// World that has finished reading, and runs after _loadLevelPart2 has handled "BonusLevel".
void Screen_RodurTest::_readLevelProperties() {
    const PropertyList& properties = mWorld->getWorldProperties();
    // Only the value 1 means on; 0, 2 or any other number is off. Callers check keyExists first,
    // so the default for an absent key is decided at each use.
    const auto flag = [&](const char* key) { return properties[key].asInt() == 1; };

    // The two edges have opposite defaults: without its key the top edge is hidden, while the
    // bottom edge is shown.
    mShowTopEdge = properties.keyExists("ShowTopEdge") && flag("ShowTopEdge");
    mShowBottomEdge = !properties.keyExists("ShowBottomEdge") || flag("ShowBottomEdge");
    // For this key and the next two, the World is touched only if the level names them, so its own
    // defaults stand otherwise.
    if (properties.keyExists("RodurTurnsIntoMud")) {
        mWorld->setRodurTurnsIntoMud(flag("RodurTurnsIntoMud"));
    }
    if (properties.keyExists("CementEnabled")) {
        mWorld->setCementEnabled(flag("CementEnabled"));
    }
    if (properties.keyExists("LegacyBalloonAlgaeCollisions")) {
        mWorld->setLegacyBalloonAlgaeCollisions(flag("LegacyBalloonAlgaeCollisions"));
    }
    if (properties.keyExists("MysteryLevel")) {
        mIsMysteryLevel = flag("MysteryLevel");
        // Overwrites what "BonusLevel" set earlier, so a level marked as a mystery level counts as
        // a bonus level too, even without that key.
        mIsBonusLevel = mIsMysteryLevel;
    }
    mHeavyIntro = properties.keyExists("HeavyIntro") && flag("HeavyIntro");
    mHeavyIntroGameSpeed =
        properties.keyExists("HeavyIntroGameSpeed") ? properties["HeavyIntroGameSpeed"].asFloat() : 1.0f;
}

// The level half of loading, called when the World has finished reading. It sets up the tilt
// prompt and countdown, reads the properties, and goes on to _finalLoadStep if the layout is
// already there; otherwise _finishedLoadingWidgets does that later.
void Screen_RodurTest::_loadLevelPart2(void*) {
    // The time of the attempt just ended is added to the total before it is cleared; in the other
    // order it would be lost.
    mTotalPlayTime += mPlayTime;
    mPlayTime = 0.0f;
    mTobble = mWorld->getTobble();
    mLongTitle = false;
    const PropertyList& properties = mWorld->getWorldProperties();
    if (properties.keyExists("BonusLevel")) {
        mIsBonusLevel = properties["BonusLevel"].asInt() == 1;
        // The limit is updated only when the level has a "BonusLevel" key; such a level without
        // "BonusTimer" gets the default time.
        mBonusTimeLimit = properties.keyExists("BonusTimer") ? properties["BonusTimer"].asInt() : DEFAULT_BONUS_TIME;
    }
    // The mystery flag is still the previous level's here; a mystery level is caught below.
    if (_onTiltLevel()) {
        // A prompt left from an earlier tilt level is reused. A new one takes its place from
        // widget 14, or the middle of the screen if that widget is missing or the layout has not
        // arrived.
        if (!mTiltPromptSprite) {
            Widget* anchor = mWidgetManager->getWidget(14);
            const Vector2 position =
                anchor ? anchor->getLocalPosition() : ScreenCoord::toScreen(ScreenCoord(0.5f, 0.5f));
            mTiltPromptSprite = new Sprite("tiltPrompt", position, 0.0f, Vector2(1.0f, 1.0f), 0);
            mTiltPromptSprite->loadFromXML("/Sprites/tilt_prompt.sprite", CallbackPtr());
        }
        mTiltPromptSprite->playAnimation("IDLE");
        // Before the layout has arrived there is nothing to show or hide; _finishedLoadingWidgets
        // then settles these widgets itself.
        if (mWidgetsLoaded) {
            _showWidget(15, true);
            if (!GameSettings::promotionSuffix.empty()) {
                _showWidget(30, true);
            }
        }
        mBonusCountdownActive = true;
        if (!GameSettings::promotionSuffix.empty()) {
            mLongTitle = true;
        }
    } else if (mWidgetsLoaded) {
        _showWidget(15, false);
        _showWidget(30, false);
    }
    Message disabled(MC_GAME, kDisabledMessage);
    disabled.mProperties.setValueForKey("isDisabled", Property(_onTiltLevel() ? 1 : 0));
    BroadcastManager::getInstancePtr()->messageTx(disabled);

    _readLevelProperties();
    // A mystery level has no countdown: left running, it would keep every touch from digging.
    // Its tilt prompt goes too, or the title card would show it; a later tilt level makes anew.
    if (mIsMysteryLevel) {
        mBonusCountdownActive = false;
        delete mTiltPromptSprite;
        // Cleared because other methods take a non-null pointer as the sign that there is a prompt
        // to place, and because a later tilt level creates a new one only when this is null.
        mTiltPromptSprite = nullptr;
        if (mWidgetsLoaded) {
            _showWidget(15, false);
            _showWidget(30, false);
        }
    }
    mLevelPartLoaded = true;
    if (mWidgetsLoaded) {
        _finalLoadStep();
    }
}

// Starts the level, once the HUD and the World are both ready. The order of the helpers matters:
// _placeStartingView decides the slider's visibility and the camera home that _placeBartleCameo
// reads, and the platinum duck type must be known before _startLevelMusic picks a track.
void Screen_RodurTest::_finalLoadStep() {
    SoundManager* sound = SoundManager::getInstancePtr();
    // Has to come before _startLevelMusic, or it would cut off the music started there.
    sound->stopAllSoundChannels();
    mLoadComplete = true;
    mLevelReady = true;
    mGameSpeed = 1.0f;
    GameSettings::AllowDeviceRotation = true;

    _placeTitleCard();
    _placeDuckSlots();
    if (Widget* label = mWidgetManager->getWidget(16)) {
        // Records the place and size of the collectible label as the end point for the
        // collectible's icon.
        mCollectibleIconEndPos = label->getLocalPosition();
        mCollectibleIconEndSize = label->getSize();
    }
    _showWidget(12, false);
    _placeStartingView();
    if (!_playing() && mZoomSlider) {
        mZoomSlider->setVisible(false);
    }
    mHintActive = false;
    _showWidget(kHintHand, false);
    _showWidget(kHintText, false);
    if (isOpeningLevel(mAttemptNumber)) {
        if (mTobble) {
            const bool bartle = GameSettings::currentStoryline == SL_Bartle;
            mTobble->playAnimation(bartle ? "IdleHungry" : "IdleTurnNob", SkeletonActor::ASS_SOUNDS_ON, 0.0f,
                                   APM_ONCE, -1, true);
            // The idle delay is a multiple of the focus zoom's duration: 3.25 times for Bartle,
            // 2.5 times for the others.
            mTobbleIdleDelay = (bartle ? 3.25f : 2.5f) * TOBBLE_FOCUS_ZOOM_DURATION;
        }
        _focusOnTobble(false);
        if (GameSettings::currentLevelPackIndex == 0 && GameSettings::currentStoryline == SL_Tobble) {
            _createDigHint();
        }
    }
    _showWidget(11, false);
    if (!mPaused && mWorld->getPlatinumDuckAvailable()) {
        const std::vector<StarSeed*>& ducks = mWorld->getPlatinumDucks();
        mPlatinumDuckType = ducks.front()->getStarType();
        // Type 2 wins wherever it stands in the list: types 1, 2, 3 give 2, while 3, 1 keep the
        // first one's 3. The result selects the music track of a platinum run.
        for (StarSeed* duck : ducks) {
            if (duck->getStarType() == 2) {
                mPlatinumDuckType = 2;
            }
        }
    }
    if (_playing()) {
        _startLevelMusic(sound);
    }
    if (Widget_Label* collectible = labelOf(*mWidgetManager, 16)) {
        // An ID of -1 means the level has no collectible, and its label stays hidden.
        const bool shown = mWorld->getCollectibleID() != -1;
        if (shown) {
            collectible->setBGColorBlend(Color::White);
            collectible->setTextDisplayColor(Color::White);
        }
        collectible->setVisible(shown);
    }
    _placeBartleCameo();
    if (mShowTopEdge) {
        mWorld->setTopPieceDimensions(true, mWorld->getBounds().max.y);
    } else {
        _setScreenTopInWorld(mWorld->getBounds());
    }
    if (mIsBonusLevel) {
        if (Widget* button = mWidgetManager->getWidget(10)) {
            // Puts the button 100 screen widths to the side, out of view and out of reach, without
            // touching its visibility.
            button->setLocalPosition(ScreenCoord::toScreen(ScreenCoord(100.0f, 0.0f)));
        }
    }
    if (mPerformanceTest) {
        ScreenManager::pushScreen(ST_PerformanceTest);
        ScreenManager::commitScreenChanges();
    }
    // Sent last, so that listeners find the camera, HUD and music already set up.
    Message ready(MC_GAME, kLevelReadyMessage);
    BroadcastManager::getInstancePtr()->messageTx(ready);
}

// Prepares the title widgets but leaves them hidden, with mTitleTimer set to the card's duration.
// The opening level returns early, so its timer keeps the 0 that loadLevel gave it.
void Screen_RodurTest::_placeTitleCard() {
    Widget_Label* shortName = labelOf(*mWidgetManager, 8);
    if (shortName) {
        shortName->setHAlignment(Widget_Label::HA_LEFT);
    }
    mTitleExtraWidgetId = 17;
    // The side of the short name and the extra widget follow Tobble's starting place: x below 0
    // gives right alignment and widget 18, while 0 or more, or no Tobble, gives left alignment and
    // widget 17.
    if (mTobble && mTobble->getPosition().x < 0.0f) {
        if (shortName) {
            shortName->setHAlignment(Widget_Label::HA_RIGHT);
        }
        mTitleExtraWidgetId = 18;
    }
    Widget_Label* title = labelOf(*mWidgetManager, 7);
    if (!title || isOpeningLevel(mAttemptNumber)) {
        return;
    }
    mTitleTimer = _getTitleDuration();
    centreHorizontally(title, 0.5f);
    centreHorizontally(mWidgetManager->getWidget(41), 0.5f);
    for (int id : {7, 8, 17, 18}) {
        _showWidget(id, false);
    }
    // The tilt widgets are hidden along with the card and centred at 0.5. _placeStartingView runs
    // later and moves them to 0.55 on levels taller than the view.
    if (mTiltPromptSprite) {
        if (Widget_Label* caption = labelOf(*mWidgetManager, 15)) {
            caption->setTextDisplayColor(Color::White);
            caption->setBGColorBlend(Color::White);
        }
        if (Widget_Label* promotion = labelOf(*mWidgetManager, 30)) {
            promotion->setBGColorBlend(Color::White);
        }
        _showWidget(15, false);
        _showWidget(30, false);
        mTiltPromptSprite->setVisible(false);
        centreHorizontally(mTiltPromptSprite, 0.5f);
        centreHorizontally(mWidgetManager->getWidget(15), 0.5f);
    }
    title->setText(_levelTitle());
    if (shortName) {
        shortName->setText(_levelShorthand());
    }
}

std::string Screen_RodurTest::_levelShorthand() { return GameSettings::levelShorthand(true); }

// A level name of "NULL" means there is no text to look up, so the title comes from the file name:
// a path ending in cave_2.xml gives cave_2.
std::string Screen_RodurTest::_levelTitle() const {
    if (GameSettings::currentLevelName != "NULL") {
        return TextManager::getString(GameSettings::currentLevelName);
    }
    // Levels played from a list have no name of their own: the file names them.
    const std::vector<std::string>& list = GameSettings::mLevelList;
    const int index = GameSettings::currentLevelIndex;
    // An index outside the list falls back to the file actually loaded, so the list is never read
    // out of range.
    const std::string& file = index >= 0 && index < static_cast<int>(list.size()) ? list[index] : mLevelFile;
    return StringHelper::removeExtension(StringHelper::removePath(file));
}

// Gives the HUD slots to the level's ducks in order of type. With two ducks of type 0, none of
// type 1 and three of type 2, slots 0 and 1 get the first icon and slots 2 to 4 the third. Each
// used slot first returns to its recorded home, undoing what an earlier level did to it.
void Screen_RodurTest::_placeDuckSlots() {
    const int total = mWorld->getNumStars(-1);
    int slot = 0;
    for (int type = 0; type < kDuckCategories; ++type) {
        const int count = mWorld->getNumStars(type);
        for (int k = 0; k < count && slot < total; ++k, ++slot) {
            Widget_Label* label = labelOf(*mWidgetManager, kFirstDuckSlot + slot);
            // Ducks beyond the recorded slots are counted but get no label. Without a layout the
            // home list is empty, so nothing is placed at all.
            if (!label || slot >= static_cast<int>(mHudDuckHomePositions.size())) {
                continue;
            }
            label->setLocalPosition(mHudDuckHomePositions[slot]);
            label->setLocalScale(mHudDuckHomeScales[slot]);
            if (type < static_cast<int>(mHudDuckEmptyTextures.size()) && mHudDuckEmptyTextures[type]) {
                const SharedPtr<Texture>& icon = mHudDuckEmptyTextures[type];
                label->setBGTexture(icon);
                const Vector2 picture = icon->getContentSize();
                const float height = label->getBaseSize().y;
                if (picture.y > 0.0f) {
                    // Keeps the slot's height and fits its width to the picture: a 60 by 80 icon
                    // in a slot 40 high gets a width of 30. The check above avoids dividing by a
                    // picture height of zero.
                    label->setBaseSize(Vector2(height * picture.x / picture.y, height));
                }
            }
        }
    }
    // With more than ten ducks all ten slots show; with fewer, the rest are hidden.
    const int shown = std::min(total, kDuckSlots);
    for (int k = 0; k < kDuckSlots; ++k) {
        _showWidget(kFirstDuckSlot + k, k < shown);
    }
    mCurrentDuckType = 0;
    if (GameSettings::currentStoryline != SL_Mystery || mWorld->getPlatinumDucks().empty()) {
        return;
    }
    // In the mystery storyline the first platinum duck's type decides the arrangement: 1 shows the
    // slots at full scale, 2 uses two rows, and other types keep the homes.
    mCurrentDuckType = mWorld->getPlatinumDucks().front()->getStarType();
    if (mCurrentDuckType == 1) {
        for (int k = 0; k < kDuckSlots; ++k) {
            if (Widget* w = mWidgetManager->getWidget(kFirstDuckSlot + k)) {
                w->setLocalScale(Vector2(1.0f, 1.0f));
            }
        }
    } else if (mCurrentDuckType == 2) {
        _placeDuckSlotsInTwoRows();
    }
}

// Lays the slots out as two rows of five at 0.6 scale, each placed relative to one already placed.
void Screen_RodurTest::_placeDuckSlotsInTwoRows() {
    Widget* slots[kDuckSlots];
    for (int k = 0; k < kDuckSlots; ++k) {
        slots[k] = mWidgetManager->getWidget(kFirstDuckSlot + k);
        if (slots[k]) {
            slots[k]->setLocalScale(Vector2(0.6f, 0.6f));
        }
    }
    if (slots[0]) {
        slots[0]->applyPositionOffset(slots[0]->getSize() * -0.5f);
    }
    for (int k = 1; k < kDuckSlots; ++k) {
        // Slots 1 to 4 follow their left neighbour; slots 5 to 9 take the x of the slot five
        // before, so slot 7 shares a column with slot 2. Going upwards through k ensures that the
        // reference slot is already in its final place. If either slot is missing, this one stays
        // where it was.
        const int from = k < 5 ? k - 1 : k - 5;
        if (!slots[k] || !slots[from]) {
            continue;
        }
        const Vector2 size = slots[from]->getSize();
        const Vector2 step = k < 5 ? Vector2(size.x * 1.1f, 0.0f) : Vector2(0.0f, size.y * 1.1f);
        slots[k]->setLocalPosition(slots[from]->getLocalPosition() + step);
    }
}

// Sets the camera's home size and position, then either fixes the view, pans through the level or
// jumps to the pan's end. Only levels clearly taller than the view get the pan and the zoom
// slider.
void Screen_RodurTest::_placeStartingView() {
    mCameraController->restoreOrig();
    const AABB bounds = mWorld->getBounds();
    const Vector2 worldSize = bounds.getSize();
    if (worldSize.x > mCameraHomeSize.x) {
        // Widens the view to the level while keeping its proportions: a home size of 80 by 60 in a
        // world 100 wide becomes 100 by 75. The camera and its controller must both get the new
        // size, or restoreOrig would go back to the old one.
        mCameraHomeSize = mCameraHomeSize * (worldSize.x / mCameraHomeSize.x);
        mCamera->setSize(mCameraHomeSize);
        mCameraController->setOrigSize(mCameraHomeSize);
        mCameraTopAllowance = Vector2(0.0f, mCameraHomeSize.y - 120.0f * mWorld->getMaterialCellSize().y);
    }
    const Vector2 half = mCameraHomeSize / 2.0f;
    // viewA rests on the world's lower y bound, viewB on its upper one plus the top allowance;
    // both start at the left bound.
    const Vector2 viewA(bounds.min.x + half.x, bounds.min.y + half.y);
    const Vector2 viewB(bounds.min.x + half.x, bounds.max.y - half.y + mCameraTopAllowance.y);
    // A level less than 5 units taller than the view counts as fitting: a height of 64 against a
    // view of 60 gets a fixed camera. Returning here also skips the intro pan and the zoom hint.
    if (worldSize.y - mCameraHomeSize.y < 5.0f) {
        if (mZoomSlider) {
            mZoomSlider->setVisible(false);
        }
        mCameraHomePos = viewA;
        mCamera->setPosition(viewA);
        mCameraController->setOrigPos(viewA);
        return;
    }
    centreHorizontally(mWidgetManager->getWidget(7), 0.5f);
    centreHorizontally(mWidgetManager->getWidget(41), 0.5f);
    if (mTiltPromptSprite) {
        centreHorizontally(mTiltPromptSprite, 0.55f);
        centreHorizontally(mWidgetManager->getWidget(15), 0.55f);
    }
    const PropertyList& properties = mWorld->getWorldProperties();
    const auto flag = [&](const char* key) { return properties.keyExists(key) && properties[key].asInt() == 1; };
    const bool skip = flag("SkipPan") || mSkipIntro;
    const bool reverse = flag("ReversePan");
    const float duration = properties.keyExists("PanDuration") ? properties["PanDuration"].asFloat() : 5.0f;
    const float preWait = properties.keyExists("PanPreWait") ? properties["PanPreWait"].asFloat() : 1.0f;
    const bool firstPlay = mAttemptNumber <= 1;
    const bool deepDig = GameSettings::currentLevelName == "LN_DEEP_DIG" && GameSettings::currentStoryline == SL_Tobble;
    // The pan normally plays on the first attempt only, unless the level or mSkipIntro skips it.
    // The deep dig level pans on every attempt and ignores the skip, though its retries have no
    // wait beforehand.
    if ((firstPlay && !skip) || deepDig) {
        mCameraController->clearQueue();
        Vector2 start(mCameraHomePos.x, viewA.y);
        Vector2 end(mCameraHomePos.x, viewB.y);
        if (reverse) {
            start = viewB;
            end = viewA;
        }
        // The home is set to the pan's end at once, before the camera gets there, so code reading
        // it during the pan already sees the final position.
        mCameraHomePos = end;
        mCameraController->setMovement(start, mCameraHomeSize);
        mCameraController->queueMovement(end, mCameraHomeSize, duration, firstPlay ? preWait : 0.0f, 0.0f, false);
        mIntroCameraMove = true;
        if (deepDig) {
            _armZoomHint();
        } else {
            mZoomHintEnabled = false;
            _showWidget(kHintHand, false);
        }
    } else {
        mZoomHintEnabled = false;
        _showWidget(kHintHand, false);
        // The same end of the level where the pan would have stopped, so play begins at the same
        // height with or without it.
        mCameraHomePos = reverse ? viewA : viewB;
        mCamera->setPosition(mCameraHomePos);
    }
    mSliderActive = true;
    if (mZoomSlider) {
        mZoomSlider->setVisible(true);
    }
    // Comes last because it derives the slider's position from the camera set up above.
    _setSliderFromCamera();
}

void Screen_RodurTest::_armZoomHint() {
    mZoomHintEnabled = true;
    mZoomHintDone = false;
    mZoomHintWait = 0.0f;
    _ensureHintWidgets();
    if (Widget_Label* hand = labelOf(*mWidgetManager, kHintHand)) {
        // The hand is made visible with a fully transparent blend, so showing it here does not
        // make it appear at once.
        hand->setBGColorBlend(Color(0, 0, 0, 0));
        hand->setVisible(true);
    }
    mHintTimer = -0.75f;
}

// The hand and the text box of the hints; kept for the screen's life once made, so a later
// level start reuses them.
void Screen_RodurTest::_ensureHintWidgets() {
    const float scale = normalTextScale() * (1.0f + screenWidthFactor());
    // All hint sizes grow with the screen's width. At 320 pixels s is 28, which makes the hand 28
    // by 28 and the text box 63 by 49, with its lines wrapped at 49 so that they stay inside the
    // box.
    const float s = 0.0875f * ScreenCoord::getScreenResolution().x;
    if (!mWidgetManager->getWidget(kHintHand)) {
        Widget_Label* hand =
            new Widget_Label(kHintHand, Vector2(0.0f, 0.0f), Vector2(s, s), texture("/Textures/tobble_hand.png"));
        mWidgetManager->addWidget(hand, 0);
    }
    if (!mWidgetManager->getWidget(kHintText)) {
        Widget_Label* text = new Widget_Label(kHintText, ScreenCoord::toScreen(ScreenCoord(0.27f, 0.3f)),
                                              Vector2(2.25f * s, 1.75f * s),
                                              texture("/Textures/transparent_black.png"));
        text->setFont("normal");
        text->setPadding(0.0f, 0.0f, 0.0f, 0.0f);
        text->setVAlignment(Widget_Label::VA_CENTER);
        text->setHAlignment(Widget_Label::HA_CENTER);
        text->setTextScale(scale);
        text->setTextDisplayColor(Color(255, 255, 255, 255));
        text->setTextEdgePaddingPercentSize(0.05f);
        text->setText(wrapNormal(TextManager::getString("FIRST_CUT_INSTRUCTION"), scale, 1.75f * s));
        mWidgetManager->addWidget(text, 0);
    }
}

void Screen_RodurTest::_createDigHint() {
    _ensureHintWidgets();
    // The widgets may be left over from an earlier hint and still be showing, so both are hidden
    // before the new hint begins.
    _showWidget(kHintHand, false);
    _showWidget(kHintText, false);
    mHintActive = true;
    mHintClosing = false;
    mHintSecondLine = true;
    mHintTimer = -0.75f;
}

// Chooses the music by the first case that fits: platinum run, tilt level, mystery level, then
// ordinary level. The volume is raised only if the player has music turned on.
void Screen_RodurTest::_startLevelMusic(SoundManager* sound) {
    const auto fullVolume = [&]() {
        if (GameSettings::musicOn) {
            sound->setMusicVolume(1.0f);
        }
    };
    if (isPlatinumRun()) {
        // Duck type 1 plays track 0 of the group, type 2 plays track 1, and any other type plays
        // track 2.
        sound->playSpecificMusicFromGroup(7, mPlatinumDuckType == 1 ? 0 : mPlatinumDuckType == 2 ? 1 : 2);
        fullVolume();
        return;
    }
    if (_onTiltLevel()) {
        if (GameSettings::currentLevelPackName == "LP_BONUS_MOON") {
            sound->playMusicFromGroup(10, false);
        } else {
            sound->playSpecificMusicFromGroup(3, 0);
        }
        fullVolume();
        mBonusTenSecondCue = true;
        // Rotation is locked during tilt play. _finalLoadStep allows it again at each level start,
        // so this must run after that line.
        GameSettings::AllowDeviceRotation = false;
        return;
    }
    if (mIsMysteryLevel) {
        sound->playSoundSpecific(290, 2, 1.0f);
        return;
    }
    const int group = levelMusicGroup(sound);
    if (mAttemptNumber <= 1) {
        // Coming from music that is not level music, the next track of the group simply starts.
        // The choice by level index below applies only when level music is already current.
        if (!_musicGroupIsLevelMusic(sound->getCurrentMusicGroup())) {
            sound->playNextTrackInGroup(group);
            fullVolume();
            return;
        }
        const int live = sound->getLiveTracksInGroup(group);
        // A group without tracks keeps whatever plays now.
        if (live <= 0) {
            return;
        }
        // Spreads the levels over the tracks in turn: with 3 live tracks, level 7 gets track 1. A
        // negative index takes track 0, and the check above keeps the modulo from dividing by
        // zero.
        const int track = GameSettings::currentLevelIndex >= 0 ? GameSettings::currentLevelIndex % live : 0;
        if (track != sound->getCurrentMusicTrack()) {
            sound->playSpecificMusicFromGroup(group, track);
        } else {
            sound->resumeMusic();
        }
        return;
    }
    // On a retry, music that is still playing is left alone, so repeated attempts do not restart
    // the track.
    if (!sound->isMusicPlaying()) {
        sound->playCurrentTrackInGroup(group);
        fullVolume();
    }
}

// Places Bartle below the level, but only where the player can move the view: a hidden or missing
// slider means there is no way to look down there. Bonus levels and the Bartle storyline go
// without him.
void Screen_RodurTest::_placeBartleCameo() {
    const bool sliderShown = mZoomSlider && mZoomSlider->isVisible();
    if (!sliderShown || mIsBonusLevel || GameSettings::currentStoryline == SL_Bartle) {
        // Only drops this screen's pointer. The actor is obtained from the CharacterManager, which
        // is asked for it again when a later level needs him.
        mBartleActor = nullptr;
        return;
    }
    if (mCameFromEditor) {
        mBartleActor = nullptr;
    } else {
        if (!mBartleActor) {
            CharacterManager* characters = CharacterManager::getInstancePtr();
            // An actor already registered under ID 1 is used as it is; the skeleton and animations
            // are loaded only for a newly created one.
            mBartleActor = characters->getSkeletonActorWithID(1);
            if (!mBartleActor) {
                mBartleActor = characters->createSkeletonActorWithID(1);
                mBartleActor->loadSkeletonWithAnimationDescriptions("BARTLE", "/Skeletons/bartleNew.skeleton",
                                                                    "/Animations/BartleNew.xml");
            }
        }
        // Half a view height below the level's lower bound: with that bound at 0 and a view 60
        // high he stands at y -30, outside the lowest normal view.
        const float bottom = mWorld->getBounds().min.y - mCameraHomeSize.y / 2.0f;
        mBartleActor->init(Vector2(mCameraHomePos.x, bottom), "BelowTobble", Vector2(0.12f, 0.12f), false);
    }
    mShowingBottom = false;
    mWasShowingBottom = false;
}

}  // namespace Cascadoria
