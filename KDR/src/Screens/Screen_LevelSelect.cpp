/*
 * Sets up the level selection screen for the current pack, turning LevelPackInfo and LevelInfo
 * rows into buttons, badges, gifts, a treasure chest and a duck total. enter() settles the pack
 * and storyline, creates the character, music and particles, and then requests a layout; the rest
 * of the setup waits for _finishedLoadingWidgets. The level list is tied together by row number:
 * row n uses button FirstLevelButton + n and entry n of the name, file and unlocked lists. Pack,
 * pack index and storyline are shared through GameSettings, and an empty pack name leads to a
 * folder listing request instead of level buttons.
 */
#include "Screens/Screen_LevelSelect.h"

#include "Screens/SeaweedStrand.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Graphics/Textures/TextureSettings.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include <cstdio>
#include <cstdlib>

using namespace Vorlane;
using namespace CascadoriaConstants;

namespace Cascadoria {

// Both calendar lists are indexed with row % 3, so entry n of the pictures must match entry n of
// the sprites. Row 4, for example, takes entry 1 from each, and _createGift even combines the
// proportions of the two.
const char* const Screen_LevelSelect::mCalendarLevelIconTextures[3] = {
    "/Textures/calendar_01_0.png", "/Textures/calendar_02_0.png", "/Textures/calendar_03_0.png"};
const char* const Screen_LevelSelect::mCalendarLevelIconSprites[3] = {
    "/Sprites/calendar_01.sprite", "/Sprites/calendar_02.sprite", "/Sprites/calendar_03.sprite"};
const char* const Screen_LevelSelect::mTreasureLidSprite = "/Sprites/ChestLid.sprite";
const char* const Screen_LevelSelect::mTreasureBodySprite = "/Sprites/ChestBody.sprite";

namespace {

const int kCreatedWidgetGroup = 1;

// Broadcast messages of category 16.
const unsigned int kFolderListingRequest = 3;
// Sent by _dressFromPack when the pack is complete; for an incomplete pack the two share buttons
// are hidden instead.
const unsigned int kFirstShareAvailability = 57;
const unsigned int kSecondShareAvailability = 64;

// Sound groups.
const int kChestOpenSound = 400;
const int kGiftSound = 211;

// Music groups.
const int kBartleMusic = 5;
const int kMysteryMusic = 8;
const int kMenuMusic = 1;
const int kFallbackMusic = 0;

const int kChestConfettiCount = 20;
// Position of the marker on the lid's "Open" animation. Reaching it triggers
// _treasureSpriteAnimationEventCallback, so it has to lie within that animation's length.
const float kChestLidReleaseTime = 0.3667f;
const int kSeaweedSegments = 5;
// Anchor ids of each row of strands: the first id and the nine after it.
const int kSeaweedAnchorsPerRow = 10;
const float kSeaweedMass = 4.0f;

const char* const kJiggleCurve = "/Curves/one_to_one_bounce_fade.xml";
const char* const kGiftGrowCurve = "/Curves/zero_to_one_with_bounce.xml";
// Gifts opened in this pack appear without the gift sound.
const char* const kMoonPack = "LP_MOON";
const char* const kEditModeLevelFolder = "/Content/Levels";

// Pictures of an open level's button by ducks won, per storyline.
const char* const kBartleLevelIcons[4] = {
    "/Textures/Bartle_Level_Icon_0_Ducks.png", "/Textures/Bartle_Level_Icon_1_Duck.png",
    "/Textures/Bartle_Level_Icon_2_Ducks.png", "/Textures/Bartle_Level_Icon_3_Ducks.png"};
const char* const kMysteryLevelIcons[4] = {"/Textures/MD_level_icon_0.png", "/Textures/MD_level_icon_1.png",
                                           "/Textures/level_icon_2.png", "/Textures/level_icon_3.png"};
const char* const kLevelIcons[4] = {"/Textures/level_icon_0.png", "/Textures/level_icon_1.png",
                                    "/Textures/level_icon_2.png", "/Textures/level_icon_3.png"};

// The bubble pair is loaded before the confetti, so in mParticleTextures the bubbles hold indices
// 0 and 1 and the four confetti pictures hold 2 to 5. Changing the length of either list shifts
// those indices.
const char* const kBubbleTextures[2] = {"/Textures/Bubble_0.png", "/Textures/Bubble_1.png"};
const char* const kPoisonBubbleTextures[2] = {"/Textures/particles_poison_bubble.png",
                                              "/Textures/particles_poison_outline.png"};
const char* const kConfettiTextures[4] = {
    "/Textures/gift_particle_yellow_01.png", "/Textures/gift_particle_yellow_02.png",
    "/Textures/gift_particle_purple_01.png", "/Textures/gift_particle_purple_02.png"};

// What enter() needs to load one character; position goes through ScreenCoord and is therefore
// resolution independent.
struct CharacterSetup {
    const char* actorName;
    const char* skeleton;
    const char* animations;
    Vector2 position;
};

// Indexed directly with the storyline value, so the order must follow the enumerators: SL_Tobble
// picks the first row and SL_Bartle the second. Other storylines have no character, and enter()
// guards against using them here.
const CharacterSetup kCharacters[2] = {
    {"TOBBLE_LS", "/Skeletons/tobble_level.skeleton", "/Animations/Tobble_Level.xml", Vector2(0.5f, 0.775f)},
    {"BARTLE_LS", "/Skeletons/bartle_level.skeleton", "/Animations/Bartle_Level.xml", Vector2(0.3f, 0.94f)},
};

// Returns a std::string so that callers can build SQL conditions with +, which two plain C strings
// would not allow.
std::string packColumn(LevelPackInfoField field) { return LevelPackInfoFieldNames[field]; }

}  // namespace

Screen_LevelSelect::Screen_LevelSelect()
    : CDScreen(ST_LevelSelect),
      MessageReceiver(MC_GAME),
      mStartLevelPending(false),
      mPlayGiftUnlock(false),
      mCharacter(nullptr),
      mJiggleTimer(0.0f),
      mLevelTextScale(1.0f),
      mJiggleWidgetId(-1),
      mFacebookSharePending(false),
      mTweetSharePending(false),
      mShareActive(false),
      mShareState(0),
      mShareFade(0.0f),
      mParticles(nullptr),
      mMusicFadeTimer(0.0f),
      mTime(0.0f),
      mGiftUnlockDelay(0.0f),
      mGiftIndex(-1),
      mGiftStartScale(1.0f, 1.0f),
      mGiftScale(1.0f, 1.0f),
      mTreasureBody(nullptr),
      mTreasureLid(nullptr),
      mSlidingButton(nullptr),
      mBonusSlideTime(0.0f),
      mBonusButtonId(-1),
      mParticleLayer(1),
      mBonusFadeTimer(0.0f),
      mBonusFadeButtonId(-1),
      mLoginPending(false),
      mListingPending(false),
      mGiftDelayRunning(false) {
    // Both requests are given the address of a member to fill in, which is why the destructor has
    // to cancel them. The empty callback means nobody is told when a curve arrives.
    CurveManager::getManager()->getCurve(&mJiggleCurve, kJiggleCurve, CallbackPtr());
    CurveManager::getManager()->getCurve(&mGiftGrowCurve, kGiftGrowCurve, CallbackPtr());

    // The pack name is bound to the placeholder, not pasted into the SQL, so quotes in a name
    // cannot break the query. With no matching row, greyscaleMode keeps the value it had before
    // this screen.
    DatabaseIterator gray(packColumn(PI_GrayType), "LevelPackInfo", packColumn(PI_PackName) + " = ?",
                          {Property(GameSettings::currentLevelPackName)});
    if (gray.next()) {
        GameSettings::greyscaleMode = gray.getIntAtIndex(0) != 0;
    }
    GameSettings::applyGameplayTextures();
}

Screen_LevelSelect::~Screen_LevelSelect() {
    // The pending requests point at members of this object, so they are withdrawn before those
    // members go away.
    CurveManager::getManager()->cancelCurveRequests(&mJiggleCurve);
    CurveManager::getManager()->cancelCurveRequests(&mGiftGrowCurve);
    delete mCharacter;
    delete mParticles;
    // The screen owns the gift sprites, but mGiftButtons only refers to widgets of the layout.
    // That map is therefore cleared without deleting the buttons it points to.
    for (Sprite* gift : mGiftSprites) {
        delete gift;
    }
    mGiftSprites.clear();
    mGiftButtons.clear();
    // The chest exists only in the lost levels storyline; elsewhere both pointers are still null,
    // and deleting null does nothing.
    delete mTreasureBody;
    delete mTreasureLid;
    for (auto strand = mSeaweedBack.rbegin(); strand != mSeaweedBack.rend(); ++strand) {
        delete *strand;
    }
    for (auto strand = mSeaweedFront.rbegin(); strand != mSeaweedFront.rend(); ++strand) {
        delete *strand;
    }
}

// Reads the folder steps for the listing request: FolderSize = 2 makes it look up "Folder0" and
// "Folder1". Without FolderSize the list stays as it is. The steps must be in place before the
// layout finishes loading, because _sendFolderListingRequest reads them then.
void Screen_LevelSelect::loadPropertyList(const PropertyList& list) {
    const Property* size = list.getValueForKey("FolderSize");
    if (!size) {
        return;
    }
    for (int index = 0; index < size->asInt(); ++index) {
        const std::string key = "Folder" + StringHelper::intToStr(index);
        const Property* folder = list.getValueForKey(key);
        // A step becomes part of a path, so it must be a single folder name without separators or
        // "..". A rejected step is logged and left out while the later ones are still added.
        if (!folder || !_isPlainName(folder->asString())) {
            Logger::printf("KDR", Logger::ERROR, "Level select: folder step %s is missing or not a plain name\n",
                           key.c_str());
            continue;
        }
        mFolders.push_back(folder->asString());
    }
}

void Screen_LevelSelect::enter() {
    // A reference, so trimming the name below changes the shared setting and not a local copy.
    std::string& pack = GameSettings::currentLevelPackName;
    // Coming from a mystery level, the screen returns to the Tobble storyline. The pack name loses
    // its last underscore and what follows it, so "FROG_MYSTERY" becomes "FROG"; a name without
    // "MYSTERY" or without an underscore stays whole.
    if (GameSettings::currentLevelIsMyst) {
        GameSettings::currentStoryline = SL_Tobble;
        const size_t cut = pack.rfind('_');
        if (StringHelper::stringContains(pack, "MYSTERY") && cut != std::string::npos) {
            pack = pack.substr(0, cut);
        }
    }

    const int lockedRows = DatabaseManager::numResults(packColumn(PI_ID), "LevelPackInfo",
                                                       packColumn(PI_Unlocked) + " = 0 AND " +
                                                           packColumn(PI_PackName) + " = ?",
                                                       {Property(pack)});
    if (lockedRows > 0) {
        GameSettings::currentLevelPackIndex = -1;
        pack.clear();
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_WorldSelect);
        ScreenManager::commitScreenChanges();
    }

    const int storyline = GameSettings::currentStoryline;
    if (storyline == SL_Tobble || storyline == SL_Bartle) {
        const CharacterSetup& setup = kCharacters[storyline];
        // Half of the ratio between real and design width. A screen 1536 wide with a design width
        // of 768 gives 2 / 2 = 1. Only the width counts, so the character keeps its proportions on
        // screens of another shape.
        const float scale =
            ScreenCoord::getScreenResolution().x / ScreenCoord::getDesignResolution().x / 2.0f;
        mCharacter = new SkeletonActor();
        mCharacter->loadSkeletonWithAnimationDescriptions(setup.actorName, setup.skeleton, setup.animations);
        mCharacter->init(ScreenCoord(setup.position).toScreen(), "", Vector2(scale, scale), true);
        mCharacter->playAnimationFromGroup("Idle", SkeletonActor::ASS_SOUNDS_ON, APM_LOOP, 2, true);
    }

    mTime = 0.0f;
    _startMusic();

    // Must exist before _buildUI: once the layout is loaded, a bonus level that has just opened
    // emits confetti, and _emitChestConfetti does nothing while mParticles is null.
    mParticles = new ParticleSet(MAX_PARTICLES);
    const char* const* bubbles = storyline == SL_Bartle ? kPoisonBubbleTextures : kBubbleTextures;
    for (int index = 0; index < 2; ++index) {
        mParticleTextures.push_back(_texture(bubbles[index]));
    }
    for (const char* confetti : kConfettiTextures) {
        mParticleTextures.push_back(_texture(confetti));
    }
    _buildUI();
}

// Picks music in two stages. Bartle and Mystery have their own group, which plays if it has live
// tracks; the other storylines get -1 and go straight to the menu music. For those, music that is
// already playing is left alone, so it does not restart on every visit.
void Screen_LevelSelect::_startMusic() {
    SoundManager* sound = SoundManager::getInstancePtr();
    const int storyline = GameSettings::currentStoryline;
    const int storylineGroup = storyline == SL_Bartle ? kBartleMusic : storyline == SL_Mystery ? kMysteryMusic : -1;
    if (storylineGroup >= 0 && sound->getLiveTracksInGroup(storylineGroup) > 0) {
        sound->playMusicFromGroup(storylineGroup, false);
        return;
    }
    // The storyline's own music is missing, or the menus' music carries on when it plays.
    if (storylineGroup >= 0 || !sound->isMusicPlaying()) {
        // The fallback group is used only when the menu group has no live tracks either.
        sound->playMusicFromGroup(sound->getLiveTracksInGroup(kMenuMusic) > 0 ? kMenuMusic : kFallbackMusic, false);
    }
}

// Chooses the layout by storyline value, so the order of kLayouts must follow the enumerators.
// Storylines 1 to 3 pick their own entry and anything else, including negative values, gets the
// first. The screen is not dressed here but in the callback, since the widgets do not exist before
// it.
void Screen_LevelSelect::_buildUI() {
    static const char* const kLayouts[4] = {"/Data/SN_LevelSelect.xml", "/Data/SN_LevelSelect_Bartle.xml",
                                            "/Data/SN_LevelSelect_Lost.xml", "/Data/SN_LevelSelect_Mystery.xml"};
    const int storyline = GameSettings::currentStoryline;
    const char* layout = storyline >= 1 && storyline <= 3 ? kLayouts[storyline] : kLayouts[0];
    WidgetHelper::loadWidgetsXML(layout, CDScreen::mWidgetManager.get(),
                                 makeMemberCallback(this, &Screen_LevelSelect::_finishedLoadingWidgets));
}

// Starts the wait before the gifts unlock. Each arrival of phase 4 sets the delay back to its full
// length.
void Screen_LevelSelect::notifyTransitionPhaseChange(unsigned int phase) {
    if (phase == 4) {
        mGiftUnlockDelay = mCalendarUnlockWaitTime;
        mGiftDelayRunning = true;
    }
}

// Passes the movement to the base class first, then to the seaweed. Back strands get half the
// strength of the front ones, which gives a feeling of depth. Both lists are empty outside the
// lost levels storyline, so the loops then do nothing.
void Screen_LevelSelect::touchMoved(int finger, Vector2 current, Vector2 previous) {
    CDScreen::touchMoved(finger, current, previous);
    for (SeaweedStrand* strand : mSeaweedBack) {
        strand->handleTouchMoved(current, previous, 0.5f);
    }
    for (SeaweedStrand* strand : mSeaweedFront) {
        strand->handleTouchMoved(current, previous, 1.0f);
    }
}

// For widgets the layout is expected to have: logs a missing one with its purpose and returns
// null. Callers must test the result and skip their step, so an incomplete layout loses a detail
// and not the whole screen.
Widget* Screen_LevelSelect::_requireWidget(int id, const char* purpose) const {
    Widget* widget = CDScreen::mWidgetManager->getWidget(id);
    if (!widget) {
        Logger::printf("KDR", Logger::ERROR, "Level select: the layout has no widget %d (%s); that step is skipped\n",
                       id, purpose);
    }
    return widget;
}

Widget_PushButton* Screen_LevelSelect::_requireButton(int id, const char* purpose) const {
    Widget* widget = _requireWidget(id, purpose);
    Widget_PushButton* button = _asButton(widget);
    // Tests widget as well, because _requireWidget has already logged a missing one; this message
    // is kept for a widget of the wrong type.
    if (widget && !button) {
        Logger::printf("KDR", Logger::ERROR, "Level select: widget %d (%s) is not a push button; that step is skipped\n",
                       id, purpose);
    }
    return button;
}

Widget_Label* Screen_LevelSelect::_requireLabel(int id, const char* purpose) const {
    Widget* widget = _requireWidget(id, purpose);
    Widget_Label* label = _asLabel(widget);
    if (widget && !label) {
        Logger::printf("KDR", Logger::ERROR, "Level select: widget %d (%s) is not a label; that step is skipped\n", id,
                       purpose);
    }
    return label;
}

// Silent on purpose of use: it serves widgets that a layout may lack, where _requireWidget would
// log an error.
void Screen_LevelSelect::_hideWidget(int id) const {
    if (Widget* widget = CDScreen::mWidgetManager->getWidget(id)) {
        widget->setVisible(false);
    }
}

// Dresses the loaded layout in an order the steps depend on. Buttons are styled before the level
// list changes some of them, and the chest is created before the list because a bonus level plays
// animations on its sprites. If _layoutBuilt refuses the result, nothing is touched.
void Screen_LevelSelect::_finishedLoadingWidgets(void* result) {
    if (!_layoutBuilt(result)) {
        return;
    }
    _styleLevelButtons();
    if (GameSettings::currentStoryline == SL_LostLevels) {
        _createTreasureChest();
    }
    _loadLevelList();

    const std::string& pack = GameSettings::currentLevelPackName;
    // Index -1 means no pack is selected, so there is no background or completion state to show.
    if (GameSettings::currentLevelPackIndex != -1) {
        _dressFromPack();
    }
    Logger::printf("KDR", Logger::DEBUG, "Level pack %s, %i", pack.c_str(), GameSettings::currentLevelPackIndex);
    // _loadLevelList returns early for an empty pack, before it reaches its own hiding of unused
    // buttons, so all of them are hidden here.
    if (pack.empty()) {
        for (int id = FirstLevelButton; id < FirstLevelButton + MaxLevelButtons; ++id) {
            _hideWidget(id);
        }
    }
    _showDuckTotal();
    _showTitle();

    if (Widget_Label* back = _requireLabel(W_ScrollingTileBack, "scrolling tiles")) {
        // The back layer scrolls twice as fast as the front one, 0.001 against 0.0005, both along
        // x only.
        back->setTileAnimation(Vector2(0.001f, 0.0f));
    }
    if (Widget_Label* front = _requireLabel(W_ScrollingTileFront, "scrolling tiles")) {
        front->setTileAnimation(Vector2(0.0005f, 0.0f));
    }
    // This button is optional, so it is looked up without the logging helper; _asButton turns a
    // missing widget into null.
    if (Widget_PushButton* text = _asButton(CDScreen::mWidgetManager->getWidget(W_TextButton))) {
        text->setDisplayText("TEXT");
    }
    if (Widget_PushButton* share = _requireButton(W_FirstShareButton, "share button")) {
        mShareTextColor = share->getTextDisplayColor();
    }
    if (GameSettings::currentStoryline == SL_LostLevels) {
        _createGiftPicturesAndSeaweed();
    }
}

// Uses the first level button as a template and copies its look to the others, so a layout only
// has to style one. It has to run before _loadLevelList, which can shrink a button to zero size
// under a gift; copying after that could spread the zero size to the whole row of buttons.
void Screen_LevelSelect::_styleLevelButtons() {
    Widget_PushButton* first = _requireButton(FirstLevelButton, "level button template");
    if (!first) {
        return;
    }
    mLevelButtonSize = first->getSize();
    // The text scale is read while a one-digit number is set, the kind of text the button will
    // show, and the text is then cleared so that a locked level stays blank.
    first->setDisplayText("1");
    mLevelTextScale = first->getTextScale();
    first->setDisplayText("");
    mLevelTextColor = first->getTextDisplayColor();
    for (int id = FirstLevelButton + 1; id < FirstLevelButton + MaxLevelButtons; ++id) {
        Widget_PushButton* button = _requireButton(id, "level button");
        if (!button) {
            continue;
        }
        button->setBaseSize(first->getBaseSize());
        button->setLayer(first->getLayer());
        button->setTexture(first->getTexture());
        button->setTextDisplayColor(first->getTextDisplayColor());
        button->setTextOffset(first->getTextOffset());
        button->setTextHilightOffset(first->getTextHilightOffset());
        button->setEdgePadding(first->getEdgePadding());
        button->setFont("outlined");
        button->setReactOnDown(first->getReactOnDown());
    }
}

// Builds the chest from two sprites placed on anchor widgets. Both anchors are needed; with one
// missing, both sprites stay null and the code that plays or uses them skips them.
void Screen_LevelSelect::_createTreasureChest() {
    Widget* bodyAnchor = _requireWidget(W_ChestBodyAnchor, "chest body");
    Widget* lidAnchor = _requireWidget(W_ChestLidAnchor, "chest lid");
    if (!bodyAnchor || !lidAnchor) {
        return;
    }
    mTreasureLid = new Sprite("treasureLid", lidAnchor->getWorldPosition(), 0.0f, Vector2::One, 0);
    mTreasureLid->loadFromXML(mTreasureLidSprite, CallbackPtr());
    mTreasureLid->setEventCallback(makeMemberCallback(this, &Screen_LevelSelect::_treasureSpriteAnimationEventCallback));
    if (SharedPtr<SpriteAnimation> open = mTreasureLid->getAnimation("Open")) {
        open->addMarkerEvent(kChestLidReleaseTime, 0);
    }
    mTreasureBody = new Sprite("treasureFront", bodyAnchor->getWorldPosition(), 0.0f, Vector2::One, 0);
    mTreasureBody->loadFromXML(mTreasureBodySprite, CallbackPtr());
    mTreasureBody->setLayer(bodyAnchor->getLayer());
    mTreasureLid->setLayer(lidAnchor->getLayer());

    // Lid and body share one scale taken from the body, so that they keep fitting together. An
    // anchor 300 wide and a frame 600 wide give 0.5. Without an "Open" animation the width stays
    // 0, and _scaleRatio then returns 1.
    float frameWidth = 0.0f;
    if (SharedPtr<SpriteAnimation> open = mTreasureBody->getAnimation("Open")) {
        frameWidth = open->getFrameSize().x;
    }
    const float k = _scaleRatio(bodyAnchor->getSize().x, frameWidth);
    mTreasureBody->setLocalScale(Vector2(k, k));
    mTreasureLid->setLocalScale(Vector2(k, k));
}

// Applies what depends on the pack as a whole: background, lighting and share buttons. It needs a
// selected pack, which the caller checks.
void Screen_LevelSelect::_dressFromPack() {
    const std::string& pack = GameSettings::currentLevelPackName;
    const DatabaseValues packValue = {Property(pack)};
    const std::string packCondition = packColumn(PI_PackName) + " = ?";
    const std::string levelPackCondition = _levelColumn(LI_PackName) + " = ?";
    const int storyline = GameSettings::currentStoryline;

    // The tile name from the database is put into a texture path, so it is checked first. Lost
    // levels keep the background of their layout. A tile named "pond" gives "/Textures/pond.jpg"
    // and, for Tobble only, "/Textures/pond_lighting.png".
    DatabaseIterator background(packColumn(PI_TileTexture), "LevelPackInfo", packCondition, packValue);
    if (background.next() && storyline != SL_LostLevels &&
        _isPictureName(background.getStringAtIndex(0), "pack tile")) {
        const std::string tile = background.getStringAtIndex(0);
        if (Widget_Label* label = _requireLabel(W_PackBackground, "pack background")) {
            label->setBGTexture(_texture("/Textures/" + tile + ".jpg"));
        }
        if (storyline == SL_Tobble) {
            if (Widget_Label* lighting = _requireLabel(W_LightingOverlay, "lighting overlay")) {
                lighting->setBGTexture(_texture("/Textures/" + tile + "_lighting.png"));
            }
        }
    }

    // One pass gathers both numbers for the completeness test: three levels with 3, 3 and 2 stars
    // give levels = 3 and stars = 8.
    int levels = 0;
    int stars = 0;
    DatabaseIterator completion(_levelColumn(LI_Stars), "LevelInfo", levelPackCondition, packValue);
    while (completion.next()) {
        ++levels;
        stars += completion.getIntAtIndex(0);
    }
    const bool complete = GameSettings::packHoldsEveryDuck(pack, stars, levels);
    if (complete) {
        _broadcast(kFirstShareAvailability);
        _broadcast(kSecondShareAvailability);
    } else {
        _hideWidget(W_FirstShareButton);
        _hideWidget(W_SecondShareButton);
    }
}

// Shows collected ducks against possible ones. A counted level is worth three ducks, or one in the
// Mystery storyline, so 20 counted levels give 60 or 20. Levels flagged to be ignored add nothing
// to the possible number, and an empty pack shows "0/0".
void Screen_LevelSelect::_showDuckTotal() {
    const std::string& pack = GameSettings::currentLevelPackName;
    int collected = 0;
    int possible = 0;
    if (!pack.empty()) {
        const DatabaseValues packValue = {Property(pack)};
        collected = DatabaseManager::sumColAsInt(_levelColumn(LI_Stars), "LevelInfo", _levelColumn(LI_PackName) + " = ?",
                                                 packValue);
        const int counted = DatabaseManager::numResults(
            _levelColumn(LI_ID), "LevelInfo",
            _levelColumn(LI_PackName) + " = ? AND " + _levelColumn(LI_IgnoreInStarCount) + " = 0", packValue);
        possible = (GameSettings::currentStoryline == SL_Mystery ? 1 : 3) * counted;
    }
    Widget_Label* total = _requireLabel(W_DuckTotal, "duck total");
    if (!total) {
        return;
    }
    total->setText(StringHelper::intToStr(collected) + "/" + StringHelper::intToStr(possible));
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET &&
        TextManager::getCurrentLanguage() == JAPANESE) {
        total->setTextScale(2.0f);
    }
}

void Screen_LevelSelect::_showTitle() {
    const std::string& pack = GameSettings::currentLevelPackName;
    // The pack name itself serves as the text key unless the pack has a display name that is not
    // empty.
    std::string key = pack;
    DatabaseIterator title(packColumn(PI_DisplayPackName), "LevelPackInfo", packColumn(PI_PackName) + " = ?",
                           {Property(pack)});
    if (title.next() && !title.getStringAtIndex(0).empty()) {
        key = title.getStringAtIndex(0);
    }
    if (Widget_Label* label = _requireLabel(W_Title, "title")) {
        label->setText(TextManager::getString(key));
    }
}

// Only called for lost levels. The pack name is part of each picture's file name, so a name that
// is not plain drops all three pictures through the loop condition; the seaweed is created either
// way.
void Screen_LevelSelect::_createGiftPicturesAndSeaweed() {
    const std::string& pack = GameSettings::currentLevelPackName;
    const bool named = _isPictureName(pack, "pack of the gift pictures");
    for (int gift = 0; named && gift < 3; ++gift) {
        if (Widget_Label* picture = _requireLabel(W_FirstGiftPicture + gift, "gift picture")) {
            picture->setBGTexture(
                _texture("/Textures/KDR_LL_GIFT_" + StringHelper::intToStr(gift) + "_" + pack + ".png"));
        }
    }
    _createSeaweed(W_FirstBackSeaweed, mSeaweedBack);
    _createSeaweed(W_FirstFrontSeaweed, mSeaweedFront);
}

// Grows one strand on each anchor found among ten consecutive ids. Gaps are allowed and not
// logged, so a layout can have fewer strands. Size and position come from the anchor, and a strand
// gets a texture only if its anchor is a label.
void Screen_LevelSelect::_createSeaweed(int firstAnchor, std::vector<SeaweedStrand*>& strands) {
    for (int id = firstAnchor; id < firstAnchor + kSeaweedAnchorsPerRow; ++id) {
        Widget* anchor = CDScreen::mWidgetManager->getWidget(id);
        if (!anchor) {
            continue;
        }
        SeaweedStrand* strand = new SeaweedStrand();
        const Vector2 size = anchor->getSize();
        strand->init(size.x, size.y, kSeaweedSegments, anchor->getWorldPosition(), kSeaweedMass,
                     degToRad(randomRange(0.0f, 75.0f)));
        if (Widget_Label* label = _asLabel(anchor)) {
            strand->setTexture(label->getBGTexture());
        }
        strands.push_back(strand);
    }
}

// Reads the pack's levels and dresses one button per row. Bonus and calendar handling come first
// because both may change the unlocked state, and the final state decides how the button looks.
void Screen_LevelSelect::_loadLevelList() {
    GameSettings::mLevelList.clear();
    const std::string& pack = GameSettings::currentLevelPackName;
    if (pack.empty()) {
        _sendFolderListingRequest();
        return;
    }
    _hideWidget(W_EditModeIconList);

    // The rows are read by column number below, from 0 for the name to 8 for the bonus flag, so a
    // change to this order must be repeated there. strftime('%s', ...) turns the stored dates into
    // seconds since 1970, which _applyCalendarDates can compare with the clock.
    const std::string columns = _levelColumn(LI_Name) + ", " + _levelColumn(LI_Filename) + ", " +
                                _levelColumn(LI_Stars) + ", " + _levelColumn(LI_Unlocked) + ", " +
                                _levelColumn(LI_CollectibleFound) + ", " + _levelColumn(LI_Type) + ", strftime('%s', " +
                                _levelColumn(LI_StartDate) + "), strftime('%s', " + _levelColumn(LI_EndDate) + "), " +
                                _levelColumn(LI_IsBonus);
    DatabaseIterator rows(columns, "LevelInfo", _levelColumn(LI_PackName) + " = ?",
                          _levelColumn(LI_ID) + " ASC, " + _levelColumn(LI_IsBonus) + " ASC", {Property(pack)});
    int row = 0;
    int dropped = 0;
    bool firstGift = true;
    bool giftSound = false;
    while (rows.next()) {
        // The layouts have buttons for twenty levels only.
        if (row >= MaxLevelButtons) {
            // Surplus rows are counted for the log message and skipped before anything is stored,
            // so the lists never grow past the number of buttons.
            ++dropped;
            continue;
        }
        const std::string name = rows.getStringAtIndex(0);
        mLevelNames.push_back(name);
        mLevelFiles.push_back(rows.getStringAtIndex(1));
        bool unlocked = rows.getBoolAtIndex(3);
        bool giftHere = false;
        if (rows.getBoolAtIndex(8)) {
            _showBonusLevel(row, name, unlocked);
        }
        const int type = rows.getIntAtIndex(5);
        if (type == CalendarLevelType) {
            _applyCalendarDates(row, name, rows.getLongAtIndex(6), rows.getLongAtIndex(7), unlocked, giftHere,
                                giftSound, firstGift);
        }
        // Stored only now, after the bonus and calendar steps, so the list holds the state that
        // applies to this visit and not the one read from the database.
        mLevelUnlocked.push_back(unlocked);
        if (unlocked) {
            _showOpenLevel(row, rows.getIntAtIndex(2), rows.getIntAtIndex(4), giftHere);
        } else if (type == CalendarLevelType) {
            _showLockedCalendarLevel(row);
        }
        ++row;
    }
    if (dropped > 0) {
        Logger::printf("KDR", Logger::ERROR, "Level select: pack %s has %d levels past the first %d; they are not shown\n",
                       pack.c_str(), dropped, MaxLevelButtons);
    }
    // Several gifts can appear in one visit; the flag makes them share a single sound after the
    // loop.
    if (giftSound) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kGiftSound, 1.0f, 1.0f);
    }
    // With 12 levels, row ends at 12 and the buttons from FirstLevelButton + 12 onward are hidden.
    for (int id = FirstLevelButton + row; id < FirstLevelButton + MaxLevelButtons; ++id) {
        _hideWidget(id);
    }
}

// Writes the new state to the database, so a level opened or closed here is found that way on the
// next visit.
void Screen_LevelSelect::_setLevelUnlocked(const std::string& name, bool unlocked) {
    // Level names repeat across packs, so the pack picks the row.
    DatabaseManager::updateEntry("LevelInfo", _levelColumn(LI_Unlocked) + " = ?",
                                 _levelColumn(LI_Name) + " = ? AND " + _levelColumn(LI_PackName) + " = ?",
                                 {Property(unlocked ? 1 : 0), Property(name), Property(GameSettings::currentLevelPackName)});
}

// Prepares the bonus level: moves its button to the marker, notes where it will slide, and opens
// it once the pack's other levels are complete. The change is passed back through unlocked, so the
// caller must store that value after this call.
void Screen_LevelSelect::_showBonusLevel(int row, const std::string& name, bool& unlocked) {
    const int buttonId = FirstLevelButton + row;
    mBonusButtonId = buttonId;
    Widget* button = _requireWidget(buttonId, "bonus level button");
    if (button) {
        if (Widget* marker = _requireWidget(W_BonusMarker, "bonus button marker")) {
            button->setLocalPosition(marker->getLocalPosition());
            button->setLayer(marker->getLayer());
        }
    }
    if (Widget* from = _requireWidget(W_BonusSlideStart, "bonus slide start")) {
        mBonusSlideFrom = from->getLocalPosition();
    }
    if (Widget* to = _requireWidget(W_BonusSlideEnd, "bonus slide end")) {
        mBonusSlideTo = to->getLocalPosition();
    }

    bool justOpened = false;
    if (!unlocked) {
        // The bonus level itself is left out of both sums; its own missing stars would otherwise
        // count against the condition that opens it.
        const std::string others =
            _levelColumn(LI_PackName) + " = ? AND " + _levelColumn(LI_IsBonus) + " = 0";
        const DatabaseValues packValue = {Property(GameSettings::currentLevelPackName)};
        const int count = DatabaseManager::numResults(_levelColumn(LI_ID), "LevelInfo", others, packValue);
        const int stars = DatabaseManager::sumColAsInt(_levelColumn(LI_Stars), "LevelInfo", others, packValue);
        if (GameSettings::packHoldsEveryDuck(GameSettings::currentLevelPackName, stars, count)) {
            justOpened = true;
            unlocked = true;
            _setLevelUnlocked(name, true);
        }
        // Set for a bonus level that was locked on entry, whether or not it has just been opened.
        // One opened on an earlier visit leaves the timer at 0 and the button id at -1.
        mBonusFadeTimer = 1.0f;
        mBonusFadeButtonId = buttonId;
    }
    // Hidden at first in every case; below, only a chest that was open before this visit shows its
    // button straight away.
    if (button) {
        button->setVisible(false);
    }
    if (GameSettings::currentStoryline != SL_LostLevels) {
        return;
    }
    if (justOpened) {
        // Body and lid are played together to stay in step. Either may be null if the chest could
        // not be created.
        for (Sprite* part : {mTreasureBody, mTreasureLid}) {
            if (part) {
                part->playAnimation("Open");
            }
        }
        _emitChestConfetti();
        SoundManager::getInstancePtr()->playSoundFromGroup(kChestOpenSound, 1.0f, 1.0f);
    } else if (unlocked) {
        // The chest was opened earlier, so it shows the opened state without confetti or sound,
        // and the button is placed at the end of the slide instead of travelling there.
        for (Sprite* part : {mTreasureBody, mTreasureLid}) {
            if (part) {
                part->playAnimation("Opened");
            }
        }
        if (button) {
            button->setLocalPosition(mBonusSlideTo);
            button->setVisible(true);
        }
    }
}

// Compares the dates with the current time and reports changes through the reference parameters.
// With a start of 1000 and a time of 1500, a locked level is unlocked, saved and given a gift; an
// open level with an end of 1400 is locked again and saved.
void Screen_LevelSelect::_applyCalendarDates(int row, const std::string& name, long startDate, long endDate,
                                             bool& unlocked, bool& giftHere, bool& giftSound, bool& firstGift) {
    const long now = DateTime::getCurrentUnixLocalTime();
    if (!unlocked && now >= startDate) {
        unlocked = true;
        _setLevelUnlocked(name, true);
        // The gift is created before the caller runs _showOpenLevel, because its scale is measured
        // from the button, and that method then shrinks the button to nothing.
        _createGift(row, firstGift);
        giftHere = true;
        if (GameSettings::currentLevelPackName != kMoonPack) {
            giftSound = true;
        }
    } else if (unlocked && endDate != 0 && now >= endDate) {
        unlocked = false;
        _setLevelUnlocked(name, false);
    }
}

// Fills in an open level's button: number, duck picture, badge and, if needed, the collapsed state
// under a gift. Row numbers start at 0 and shown numbers at 1, so row 0 reads "1".
void Screen_LevelSelect::_showOpenLevel(int row, int stars, int collectibleFound, bool giftHere) {
    Widget_PushButton* button = _requireButton(FirstLevelButton + row, "level button");
    if (!button) {
        return;
    }
    const Language language = TextManager::getCurrentLanguage();
    if (language == CHINESE_SIMPLIFIED || language == CHINESE_TRADITIONAL) {
        // Chinese text gets a vertical padding of 65 percent of the button height, for instance 65
        // on a button 100 high; the horizontal padding stays.
        button->setEdgePadding(Vector2(button->getEdgePadding().x, 0.65f * button->getSize().y));
    }
    button->setDisplayText(StringHelper::intToStr(row + 1));
    // stars is used as an index into four pictures, so a value outside 0 to 3 leaves the
    // template's texture in place instead of reading past the array.
    if (stars >= 0 && stars <= 3) {
        const int storyline = GameSettings::currentStoryline;
        const char* const* icons =
            storyline == SL_Bartle ? kBartleLevelIcons : storyline == SL_Mystery ? kMysteryLevelIcons : kLevelIcons;
        button->setTexture(_texture(icons[stars]));
    }
    // -1 stands for a level without a collectible; other values are ids looked up by _addBadge.
    if (collectibleFound != -1) {
        _addBadge(row, collectibleFound);
    }
    if (giftHere) {
        // The button starts with no size and no visible text, since a gift sprite stands in its
        // place.
        button->setBaseSize(Vector2::Zero);
        button->setTextScale(0.0f);
    }
}

// Adds a picture of the found collectible and a starburst behind it. Bartle levels look the id up
// in FoodInfo, the others in CollectibleInfo. An unknown id or a name that is not plain adds
// nothing.
void Screen_LevelSelect::_addBadge(int row, int collectibleFound) {
    Widget* button = CDScreen::mWidgetManager->getWidget(FirstLevelButton + row);
    Widget* badgeTemplate = _requireWidget(W_BadgeTemplate, "badge template");
    if (!button || !badgeTemplate) {
        return;
    }
    const bool food = GameSettings::currentStoryline == SL_Bartle;
    DatabaseIterator badge(food ? FoodInfoFieldNames[FI_Basename] : CollectibleFieldNames[CI_Basename],
                           food ? "FoodInfo" : "CollectibleInfo",
                           std::string(food ? FoodInfoFieldNames[FI_ID] : CollectibleFieldNames[CI_ID]) + " = ?",
                           {Property(collectibleFound)});
    if (!badge.next() || !_isPictureName(badge.getStringAtIndex(0), "badge")) {
        return;
    }
    // The template's local position serves as an offset from the button: a button at (100, 50) and
    // a template at (20, 10) put the badge at (120, 60).
    const Vector2 position = button->getLocalPosition() + badgeTemplate->getLocalPosition();
    const Vector2 size = badgeTemplate->getSize();
    Widget_Label* picture = new Widget_Label(W_FirstBadge + row, position, size,
                                             _texture("/Textures/" + badge.getStringAtIndex(0) + ".png"));
    picture->setLayer(badgeTemplate->getLayer());
    picture->setRotation(badgeTemplate->getRotation());
    CDScreen::mWidgetManager->addWidget(picture, kCreatedWidgetGroup);

    // Half again as large as the badge and one layer below it, so the rays show around its edge.
    // Its id is remembered in mSpinningWidgetIds.
    Widget_Label* starburst = new Widget_Label(W_FirstStarburst + row, position, size * 1.5f,
                                               _texture("/Textures/Object_Starburst_White.png"));
    starburst->setLayer(picture->getLayer() - 1);
    CDScreen::mWidgetManager->addWidget(starburst, kCreatedWidgetGroup);
    mSpinningWidgetIds.push_back(W_FirstStarburst + row);
}

void Screen_LevelSelect::_showLockedCalendarLevel(int row) {
    Widget_PushButton* button = _requireButton(FirstLevelButton + row, "level button");
    if (!button) {
        return;
    }
    SharedPtr<Texture> picture = _texture(mCalendarLevelIconTextures[row % 3]);
    const Vector2 content = picture->getContentSize();
    const float sx = button->getLocalScale().x;
    // Adjusts the height so that the picture is not distorted. A picture 100 wide and 120 high
    // gives 1.2, so y becomes 1.2 times the x scale.
    button->setLocalScale(Vector2(sx, sx * _scaleRatio(content.y, content.x)));
    button->setTexture(picture);
}

// Puts a gift sprite over the button of a calendar level that has just opened. Sprites, timers and
// growing flags are parallel lists, so an entry must be added to or removed from all three
// together; mGiftButtons links the sprite back to its button.
void Screen_LevelSelect::_createGift(int row, bool& firstGift) {
    Widget* button = _requireWidget(FirstLevelButton + row, "level button under a gift");
    if (!button) {
        return;
    }
    Sprite* gift = new Sprite("gift" + StringHelper::intToStr(row), button->getWorldPosition(), 0.0f, Vector2::One, 0);
    gift->loadFromXML(mCalendarLevelIconSprites[row % 3], CallbackPtr());
    button->setLocalScale(Vector2::One);
    // The first gift decides the scale for all gifts of this visit, which keeps them the same size
    // even though their pictures differ.
    if (firstGift) {
        firstGift = false;
        mGiftScale = _scaleRatio(button->getSize(), gift->getCurrentSize());
        const Vector2 content = _texture(mCalendarLevelIconTextures[row % 3])->getContentSize();
        // Corrects the height by the picture's proportions. A 100 x 100 button and a 200 x 200
        // sprite give 0.5 for both axes; a 100 x 120 picture divides y by 0.833, making it 0.6.
        // The start scale is then twice that, (1.0, 1.2).
        mGiftScale.y = _scaleRatio(mGiftScale.y, _scaleRatio(content.x, content.y));
        mGiftStartScale = mGiftScale * 2.0f;
    }
    gift->setLocalScale(mGiftScale);
    // One layer above the button, so the gift covers it.
    gift->setLayer(button->getLayer() + 1);
    gift->setEventCallback(makeMemberCallback(this, &Screen_LevelSelect::_spriteAnimationEventCallback));
    mGiftSprites.push_back(gift);
    mGiftTimers.push_back(0.0f);
    mGiftGrowing.push_back(false);
    mGiftButtons[gift] = button;
}

// Throws twenty pieces from the chest body. Spread and motion are fractions of the anchor's size
// and so grow with the layout: a width of 200 spreads the pieces from -100 to 100 around the
// body's position.
void Screen_LevelSelect::_emitChestConfetti() {
    Widget* bodyAnchor = _requireWidget(W_ChestBodyAnchor, "chest confetti");
    if (!bodyAnchor || !mTreasureBody || !mParticles) {
        return;
    }
    const Vector2 w = bodyAnchor->getSize();
    const bool tablet = PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET;
    for (int piece = 0; piece < kChestConfettiCount; ++piece) {
        // A single value taken from the screen width is used for both sides, which keeps each
        // piece square.
        const float s = ScreenCoord(randomRange(0.025f, 0.05f), 0.0f).toScreen().x;
        const Vector2 p = mTreasureBody->getWorldPosition() + Vector2(randomRange(-0.5f * w.x, 0.5f * w.x), 0.0f);
        const Vector2 v(w.x * randomRange(-0.006f, 0.006f), w.y * randomRange(0.0075f, 0.015f));
        // Pieces last 1.5 to 3 time units, or 3 to 6 on a tablet.
        float life = randomRange(1.5f, 3.0f);
        if (tablet) {
            life *= 2.0f;
        }
        int index = -1;
        mParticles->addParticle(1.0f, p, p + v, static_cast<float>(std::rand() % 60 - 30), Vector2(s, s),
                                Vector2::Zero, Vector2::Zero, life, 0.0f, randomRange(0, 1), index);
        // index starts at -1 and is filled in by addParticle; while it is still -1 there is no
        // particle whose gravity could be switched off.
        if (index != -1) {
            mParticles->setParticleUseGravity(index, false);
        }
    }
}

// Requests a listing of png files in the edit mode folder. The steps are appended in order, so "a"
// and "b" give "/Content/Levels/a/b".
void Screen_LevelSelect::_sendFolderListingRequest() {
    std::string dir = kEditModeLevelFolder;
    for (const std::string& folder : mFolders) {
        dir += "/" + folder;
    }
    Message request(MC_GAME, kFolderListingRequest);
    request.mProperties.setValueForKey("extension", Property("png"));
    request.mProperties.setValueForKey("dir", Property(dir));
    // Set before the message goes out, so that a reply arriving during the send already finds the
    // request marked as pending.
    mListingPending = true;
    BroadcastManager::getInstancePtr()->messageTx(request);
}

// Returns null for a sprite that is not a known gift, so callers must test the result.
Widget* Screen_LevelSelect::getGiftButton(Sprite* gift) const {
    auto found = mGiftButtons.find(gift);
    return found == mGiftButtons.end() ? nullptr : found->second;
}

// Divides, but returns the neutral factor 1 for a divisor of 0. A picture or animation without a
// size then leaves the scale unchanged instead of producing infinity.
float Screen_LevelSelect::_scaleRatio(float value, float divisor) { return divisor == 0.0f ? 1.0f : value / divisor; }

Vector2 Screen_LevelSelect::_scaleRatio(const Vector2& value, const Vector2& divisor) {
    return Vector2(_scaleRatio(value.x, divisor.x), _scaleRatio(value.y, divisor.y));
}

// Checks a name before it is built into a texture path and logs a refusal; what tells the log
// reader which picture is affected.
bool Screen_LevelSelect::_isPictureName(const std::string& name, const char* what) {
    if (_isPlainName(name)) {
        return true;
    }
    Logger::printf("KDR", Logger::ERROR, "Level select: the %s picture name \"%s\" is not a plain name; not shown\n",
                   what, name.c_str());
    return false;
}

// Accepts a name that can stand as one step of a path: "pond_01" passes, while "a/b", "..", "x..y"
// and an empty name fail. An embedded zero character is refused too, because code that treats the
// path as a C string would stop reading there.
bool Screen_LevelSelect::_isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Screen_LevelSelect::_levelColumn(LevelInfoField field) { return LevelInfoFieldNames[field]; }

void Screen_LevelSelect::_broadcast(unsigned int id) {
    BroadcastManager::getInstancePtr()->messageTx(Message(MC_GAME, id));
}

SharedPtr<Texture> Screen_LevelSelect::_texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// The widget type is checked before the static_cast, which performs no check of its own. Null goes
// in and comes out as null, so lookups can be passed in directly.
Widget_PushButton* Screen_LevelSelect::_asButton(Widget* widget) {
    return widget && widget->getWidgetType() == WT_PUSH_BUTTON ? static_cast<Widget_PushButton*>(widget) : nullptr;
}

Widget_Label* Screen_LevelSelect::_asLabel(Widget* widget) {
    return widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
}

}  // namespace Cascadoria
