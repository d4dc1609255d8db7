// The main menu: construction, entering, building, the frame update, drawing, the curtain
// and the back key.
#include "Screens/Screen_MainMenu.h"

#include "GameConstants.h"
#include "GameInit.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Message.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

const unsigned int kScreenEventMessage = 11;
const unsigned int kLayoutLoadedMessage = 17;
const unsigned int kLaunchMessage = 21;
const unsigned int kMenuShownMessage = 31;
const unsigned int kLaunchFollowUpMessage = 41;

// The curtain advances by this fixed step on each update call, whatever the frame's dt, which
// keeps the cloth's simulation steps equal.
const float kCurtainStep = 1.0f / 30.0f;
// Thirty steps of 1/30 make one simulated second.
const int kCurtainSettleSteps = 30;
const float kCurtainOpenDuration = 0.5f;
const int kCurtainSound = 120;
const int kMenuMusic = 0;

const int kProgressBarId = 9998;
const int kRadioId = 50;
const int kRadioRockerId = 51;
const int kShowerId = 52;
const int kTitleId = 201;
const int kWishMarkerId = 600;
// The duck for pack row n is widget 1000 + n; _showCompletedDucks and _updateBounces both count
// from here.
const int kFirstDuckId = 1000;
const int kSettingsButtonId = 1;
const int kSideButtonId = 2;
const int kMoreGamesButtonId = 3;
const int kCharacterTouchId = 7;
const int kSideReferenceId = 8;
const int kDebugCheckId = 202;

const char* const kLayoutName = "MainMenu";
const char* const kTitleTexture = "/Textures/kdr_logo.png";
const char* const kCurtainTexture = "/Textures/shower_curtain_01.png";
const char* const kLogoTexture = "/Textures/halvik_mobile.png";
const char* const kBounceCurve = "/Curves/zero_to_one_with_bounce.xml";
const char* const kShineSprite = "/Sprites/shineanimation.sprite";
const char* const kWinterTheme = "WINTER_2011";
const char* const kSettingsGlyph = "\xE2\x9A\x99";
// The publisher's icon in the menu fonts.
const char* const kPublisherGlyph = "\xE2\x92\xBD";

SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// A non-empty stored text replaces the setting; anything else leaves it.
void readSuffix(const char* eventName, std::string& setting) {
    DatabaseIterator row(PlayerDataFieldNames[PD_EventStringValue], PlayerDataFieldNames[PD_Table],
                         isParameter(PlayerDataFieldNames[PD_EventName]), {Property(eventName)});
    if (row.next() && !row.getStringAtIndex(0).empty()) {
        setting = row.getStringAtIndex(0);
    }
}

Vector2 screenPoint(float x, float y) { return ScreenCoord::toScreen(ScreenCoord(x, y)); }

}  // namespace

// The order is part of the old save format: _migrateLanguage reads a stored index as a position in
// this list, so 3 means German. Moving an entry would change the language of players who still
// have an old database.
const Language Screen_MainMenu::mLanguageList[mLanguageListCount] = {
    ENGLISH_NTSC, FRENCH_NTSC, ITALIAN, GERMAN, SPANISH_NTSC, JAPANESE, KOREAN, CHINESE_SIMPLIFIED,
    CHINESE_TRADITIONAL, RUSSIAN,
};

// Builds nothing of the menu itself. loadPropertyList then chooses between loading and running,
// and enter() acts on that choice. mParticles and mTobble stay null until _goEnter, so code that
// can run earlier has to test them.
Screen_MainMenu::Screen_MainMenu()
    : CDScreen(ST_MainMenu),
      MessageReceiver(MC_GAME),
      mLaunchEventsSent(false),
      mFirstLoad(false),
      mTobble(nullptr),
      mNumRazavov(0),
      mParticles(nullptr),
      mNoteTimer(0.0f),
      mRadioBounceTimer(0.0f),
      mShowerBounceTimer(0.0f),
      mBounceCurveLoaded(false),
      mMenuClock(0.0f),
      mAccelCooloff(0.0f),
      mRadioCooloff(0.0f),
      mCurtainProgress(0.0f),
      mCurtainSpeed(0.0f),
      mCurtainDirection(0),
      mCurrentLoadStep(0),
      mLoadProgress(0),
      mLoadProgressTotal(0),
      mTobbleTouchTimer(0.0f),
      mFinishedLoading(false),
      mMenuShownSent(false),
      mSequence(std::max(MELODY_LENGTH, CHEAT_LENGTH)),
      mSequenceMode(0),
      mRecentPresses(10),
      mJumpCountdown(0),
      mJumpLevel(0),
      mButtonShine(new Sprite("ButtonShine", Vector2::Zero, 0.0f, Vector2::One, 0)) {
    mButtonShine->loadFromXML(kShineSprite, CallbackPtr());
    // The shine exists from the start but stays hidden until something shows it.
    mButtonShine->setVisible(false);
    mButtonShine->setEventCallback(makeMemberCallback(this, &Screen_MainMenu::_spriteEventCallback));
}

Screen_MainMenu::~Screen_MainMenu() {
    // The curve manager must not write into this screen once it is gone.
    CurveManager::getManager()->cancelCurveRequests(&mBounceCurve);
    // Still null if _goEnter never ran, which delete accepts. mTobble is not deleted here, because
    // it comes from the CharacterManager.
    delete mParticles;
    delete mButtonShine;
}

// Only the presence of the key counts; its value is not read. Without it the atlases are taken as
// loaded and update() goes straight to the running menu.
void Screen_MainMenu::loadPropertyList(const PropertyList& properties) {
    if (!properties.keyExists("FirstLoad")) {
        mFinishedLoading = true;
        return;
    }
    mFirstLoad = true;
    mFinishedLoading = false;
    mCurrentAtlas = 0;
    mLoadProgress = 0;
    mLoadProgressTotal = mAtlasesToLoadCount;
}

// A first load only queues the work and shows a closed curtain with a progress bar; any later
// entry builds the menu at once and starts the music. loadPropertyList must have run before, since
// it sets mFirstLoad.
void Screen_MainMenu::enter() {
    _broadcastScreenEnter("Screen_MainMenu");
    _readSuffixes();
    if (mFirstLoad) {
        mCurrentLoadStep = 0;
        mLoadingAlpha = 255;
        // The steps are only stored here, and mCurrentLoadStep starts at the first of them.
        // Atlases come before fonts, fluid textures and sounds.
        mLoadSteps.push_back(CallbackPtr(new Callback(&Screen_MainMenu::_loadAtlases)));
        mLoadSteps.push_back(CallbackPtr(new Callback(&Screen_MainMenu::_loadFonts)));
        mLoadSteps.push_back(CallbackPtr(new Callback(&Screen_MainMenu::_loadFluidTextures)));
        mLoadSteps.push_back(CallbackPtr(new Callback(&Screen_MainMenu::_loadSounds)));
        // Noted before _applyStoredLanguage, called from _goEnter, can switch to the player's own
        // choice.
        GameSettings::systemLanguage = TextManager::getCurrentLanguage();
        getVersionNumber();
    } else {
        _goEnter();
        SoundManager::getInstancePtr()->playMusicFromGroup(kMenuMusic, false);
    }
    _countRazavov();
    // Both positions have to be known before _setUpCurtain places the cloth at one of them.
    mCurtainOpenPos = screenPoint(1.2f, -0.1f);
    mCurtainClosedPos = screenPoint(-0.2f, -0.1f);
    _setUpCurtain();
    if (mFirstLoad) {
        // Lets the cloth hang for a simulated second before it is first drawn, so the player does
        // not see it drop into place.
        for (int i = 0; i < kCurtainSettleSteps; ++i) {
            mCurtain.update(kCurtainStep);
        }
        _createProgressBar();
    }
    mLogoTexture = fetchTexture(kLogoTexture);
}

void Screen_MainMenu::_broadcast(unsigned int id, const PropertyList& properties) {
    Message message(MC_GAME, id);
    message.mProperties = properties;
    BroadcastManager::getInstancePtr()->messageTx(message);
}

void Screen_MainMenu::_readSuffixes() {
    readSuffix("PromotionSuffix", GameSettings::promotionSuffix);
    readSuffix("ThemeSuffix", GameSettings::themeSuffix);
}

void Screen_MainMenu::_countRazavov() {
    // Counts the level packs whose storyline and pack type are both 0; the two properties fill the
    // two conditions in order.
    mNumRazavov = DatabaseManager::numResults(
        LevelPackInfoFieldNames[PI_ID], LevelPackInfoTable,
        isParameter(LevelPackInfoFieldNames[PI_Storyline]) + " AND " + isParameter(LevelPackInfoFieldNames[PI_PackType]),
        {Property(0), Property(0)});
    // A negative result is turned into 0, so users of the count need not handle it.
    mNumRazavov = std::max(mNumRazavov, 0);
}

void Screen_MainMenu::_setUpCurtain() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const bool closed = mFirstLoad;
    // At 1.4 screens wide, a closed curtain starting at -0.2 reaches to 1.2 and covers the screen
    // with a margin on both sides. Its height of 1.2 from -0.1 does the same vertically. The open
    // position starts at 1.2, past the right edge.
    mCurtain.init(screen.x * 1.4f, screen.y * 1.2f, 9, 12, closed ? mCurtainClosedPos : mCurtainOpenPos, 1.0f,
                  closed ? 1.0f : 0.1f);
    mCurtain.setTexture(fetchTexture(kCurtainTexture));
    // Progress 1 is closed and 0 is open; direction 0 means at rest. The progress must match the
    // position given to init, or the first movement would jump.
    mCurtainProgress = closed ? 1.0f : 0.0f;
    mCurtainDirection = 0;
}

// Builds the running menu. The language is settled first, because the layout's texts, the title
// picture and the Korean button spacing depend on it.
void Screen_MainMenu::_goEnter() {
    mMenuClock = 0.0f;
    // Must come before _applyStoredLanguage, which reads the row that the migration writes.
    _migrateLanguage();
    _applyStoredLanguage();
    _buildUI();
    // The player's stored switches, not "on": music and sound turned off stay off.
    GameSettings::applyStoredAudioSwitches();
    _placeCharacter();
    _placeSideButtons();
    if (mTobble) {
        mTobble->playAnimationFromGroup("Idle", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
    }
    // Deleting first keeps a second call from leaking the earlier set; on the first call the
    // pointer is null.
    delete mParticles;
    mParticles = new ParticleSet(static_cast<unsigned int>(MAX_PARTICLES));
    mParticleTextures.clear();
    mParticleTextures.push_back(fetchTexture("/Textures/Music_Note-sized.png"));
    mParticleTextures.push_back(fetchTexture("/Textures/Music_Note_2-sized.png"));
    mParticleTextures.push_back(fetchTexture("/Textures/tear_0.png"));
    // The winter theme appends its snowflakes, 00 to 04 and the frost one, after the three common
    // textures, so the indexes of those stay the same.
    if (GameSettings::themeSuffix == kWinterTheme) {
        for (int i = 0; i < 5; ++i) {
            mParticleTextures.push_back(fetchTexture("/Textures/theme_snowflake_0" + StringHelper::intToStr(i) + ".png"));
        }
        mParticleTextures.push_back(fetchTexture("/Textures/frost_snowflake.png"));
    }
    // The manager writes into mBounceCurve later, so this object must outlive the request or
    // cancel it, as the destructor does. Until mBounceCurveLoaded is set, _updateRunning leaves
    // out the bounces.
    CurveManager::getManager()->getCurve(&mBounceCurve, kBounceCurve,
                                         makeMemberCallback(this, &Screen_MainMenu::_curveLoadCallback));
    GameSettings::currentStoryline = SL_Tobble;
    AchievementManager::getInstancePtr()->sendAchievementsToPlatform();
}

// An old database keeps the language as an index into the settings' old list; it moves to
// the player's facts by name.
void Screen_MainMenu::_migrateLanguage() {
    DatabaseIterator row(SettingsFieldNames[SE_Value], SettingsTable, isParameter(SettingsFieldNames[SE_Name]),
                         {Property(PlayerDataEventNames[PE_PreferredLanguage])});
    // No row means there is nothing left to move, which is the normal case once a migration has
    // run.
    if (!row.next()) {
        return;
    }
    const int index = row.getIntAtIndex(0);
    // An index outside the old list names no language, like -1.
    if (index >= 0 && index < mLanguageListCount) {
        const std::string assignments = isParameter(PlayerDataFieldNames[PD_EventStringValue]) + ", " +
                                        isParameter(PlayerDataFieldNames[PD_EventValue]);
        // The properties fill the placeholders in order: the language name, the value 0, then the
        // event name of the condition. The 0 matters, since _applyStoredLanguage reads -1 as no
        // choice made.
        DatabaseManager::updateEntry(PlayerDataFieldNames[PD_Table], assignments,
                                     isParameter(PlayerDataFieldNames[PD_EventName]),
                                     {Property(TextManager::languageToString(mLanguageList[index])), Property(0),
                                      Property(PlayerDataEventNames[PE_PreferredLanguage])});
    } else if (index != -1) {
        Logger::printf("KDR", Logger::ERROR, "Screen_MainMenu: old language index %d names no language; ignored\n",
                       index);
    }
    // The old row goes even when its index was bad, so the migration and its log entry do not come
    // back on the next entry.
    DatabaseManager::deleteEntry(SettingsTable, isParameter(SettingsFieldNames[SE_Name]),
                                 {Property(PlayerDataEventNames[PE_PreferredLanguage])});
}

// Switches the game to the language stored by name. A missing row or a value of -1 leaves the
// current language alone.
void Screen_MainMenu::_applyStoredLanguage() {
    DatabaseIterator row(PlayerDataFieldNames[PD_EventValue] + std::string(", ") +
                             PlayerDataFieldNames[PD_EventStringValue],
                         PlayerDataFieldNames[PD_Table], isParameter(PlayerDataFieldNames[PD_EventName]),
                         {Property(PlayerDataEventNames[PE_PreferredLanguage])});
    if (!row.next() || row.getIntAtIndex(0) == -1) {
        return;
    }
    // Starting from the current language means that a name which stringToLanguage leaves
    // unresolved ends in the early return below, with no reload.
    Language language = TextManager::getCurrentLanguage();
    TextManager::stringToLanguage(row.getStringAtIndex(1), language);
    if (language == TextManager::getCurrentLanguage()) {
        return;
    }
    // Set before the broadcast and the font reload, so that both work with the new language.
    TextManager::setCurrentLanguage(language);
    _broadcast(MSG_RELOAD_LOCALISATION);
    GameSettings::reloadGameFonts();
}

// The actor with ID 0 is kept by the CharacterManager, so its skeleton and animations are loaded
// only when it does not exist yet. Position and scale are set again on each call.
void Screen_MainMenu::_placeCharacter() {
    CharacterManager* characters = CharacterManager::getInstancePtr();
    mTobble = characters->getSkeletonActorWithID(0);
    if (!mTobble) {
        mTobble = characters->createSkeletonActorWithID(0);
        mTobble->loadSkeletonWithAnimationDescriptions("TOBBLE", "/Skeletons/Armature_51.skeleton",
                                                       "/Animations/Tobble.xml");
        mTobble->update(0.0f);
    }
    // The scale follows the screen's diagonal, with 2.5 at 1280 x 720. At 1920 x 1080 the diagonal
    // is 1.5 times as long and the scale becomes 3.75.
    const float scale = 2.5f * ScreenCoord::getScreenResolution().length() / Vector2(1280.0f, 720.0f).length();
    mTobble->init(screenPoint(0.5f, 0.9f), "MainMenu", Vector2(scale, scale), true);
}

// Places two buttons relative to widgets of the layout. Each pair is handled only when both of its
// widgets exist.
void Screen_MainMenu::_placeSideButtons() {
    Widget* settings = mWidgetManager->getWidget(kSettingsButtonId);
    Widget* moreGames = mWidgetManager->getWidget(kMoreGamesButtonId);
    if (settings && moreGames) {
        const Vector2 reference = settings->getLocalPosition();
        // The offset is one and a half times the moved button's own width: with the settings
        // button at x = 100 and a width of 80, this one lands at 220. The other side button uses
        // the same distance to the left.
        moreGames->setLocalPosition(Vector2(reference.x + 1.5f * moreGames->getSize().x, reference.y));
        moreGames->setAllowCustomize(true);
    }
    Widget* reference = mWidgetManager->getWidget(kSideReferenceId);
    Widget* side = mWidgetManager->getWidget(kSideButtonId);
    if (reference && side) {
        const Vector2 position = reference->getLocalPosition();
        side->setLocalPosition(Vector2(position.x - 1.5f * side->getSize().x, position.y));
        side->setAllowCustomize(true);
    }
}

void Screen_MainMenu::_buildUI() { _loadLayout(kLayoutName); }

// Finishes the menu once the layout's widgets exist: title picture, base sizes, duck and wish
// markers, button glyphs. Each widget is tested for null, so a layout without one of them still
// works.
void Screen_MainMenu::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    auto* title = dynamic_cast<Widget_Label*>(mWidgetManager->getWidget(kTitleId));
    if (title) {
        SharedPtr<Texture> texture = fetchTexture(kTitleTexture);
        // The common title is set right away; a localised one is only looked for afterwards,
        // through a callback, so the label is not empty in the meantime.
        title->setBGTexture(texture);
        const Language current = TextManager::getCurrentLanguage();
        // Languages that share the ISO code of language 0 use the common picture and ask for no
        // other file.
        if (texture && TextManager::getISOCodeForLanguage(current) !=
                           TextManager::getISOCodeForLanguage(static_cast<Language>(0))) {
            const std::string file = texture->getFileName();
            const size_t dot = file.rfind('.');
            // The language code goes in front of the extension, so kdr_logo.png becomes
            // kdr_logo-fr.png for the code fr. A name without a dot is used whole, with an empty
            // extension.
            const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
            const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
            PropertyList userData;
            userData.setValueForKey("loc_texture", Property(1));
            FileManager::getInstancePtr()->fileExists(
                stem + "-" + TextManager::getISOCodeForLanguage(current) + extension,
                makeMemberCallback(this, &Screen_MainMenu::_fileExistsCallback), userData, FileManager::PP_TAGGED);
        }
    }
    PropertyList verbose;
    verbose.setValueForKey("verbose", Property(1));
    _broadcast(kLayoutLoadedMessage, verbose);

    if (Widget* radio = mWidgetManager->getWidget(kRadioId)) {
        // _animateRadio computes each frame from these stored values. Working from the radio's
        // current position instead would add the sway up frame by frame and let it drift.
        mRadioBasePos = radio->getLocalPosition();
        mRadioBaseSize = radio->getSize();
    }
    if (Widget* shower = mWidgetManager->getWidget(kShowerId)) {
        mShowerBaseSize = shower->getSize();
    }
    if (Widget* duck = mWidgetManager->getWidget(kFirstDuckId)) {
        // The first duck's size stands for all ducks when _updateBounces stretches them.
        mDuckyBaseSize = duck->getSize();
    }
    _showCompletedDucks();

    const bool korean = TextManager::getCurrentLanguage() == KOREAN;
    const std::pair<int, const char*> glyphs[] = {{kSettingsButtonId, kSettingsGlyph},
                                                  {kMoreGamesButtonId, kPublisherGlyph}};
    for (const auto& glyph : glyphs) {
        auto* button = dynamic_cast<Widget_PushButton*>(mWidgetManager->getWidget(glyph.first));
        if (!button) {
            continue;
        }
        button->setDisplayText(glyph.second);
        if (korean) {
            const Vector2 padding = button->getEdgePadding();
            button->setEdgePadding(Vector2(padding.x * 3.0f, padding.y * 0.25f));
            // Halves the offset and flips its direction: (4, -6) becomes (-2, 3). The highlighted
            // text gets the same offset, so it does not shift against the normal one.
            const Vector2 offset = button->getTextOffset() * -0.5f;
            button->setTextOffset(offset);
            button->setTextHilightOffset(offset);
        }
    }
    _showWishMarker();
}

// Reveals a duck for each pack that packHoldsEveryDuck accepts. It only ever shows ducks and hides
// none, so they have to start out hidden in the layout.
void Screen_MainMenu::_showCompletedDucks() {
    DatabaseIterator packs(LevelPackInfoFieldNames[PI_PackName], LevelPackInfoTable,
                           isParameter(LevelPackInfoFieldNames[PI_PackType]) + " AND " +
                               LevelPackInfoFieldNames[PI_ID] + " >= 0",
                           {Property(0)});
    // The index advances for each pack, also when the loop body continues early, so a skipped pack
    // does not move the later packs onto the wrong duck.
    for (int index = 0; packs.next(); ++index) {
        const std::string pack = packs.getStringAtIndex(0);
        // SQLite's TOTAL gives 0 where SUM would give null. Without a GROUP BY the query returns
        // one row even for a pack with no levels, with 0 stars and a count of 0.
        DatabaseIterator levels(std::string("TOTAL(") + LevelInfoFieldNames[LI_Stars] + "), COUNT(*)", LevelInfoTable,
                                isParameter(LevelInfoFieldNames[LI_PackName]), {Property(pack)});
        if (!levels.next()) {
            continue;
        }
        const int stars = levels.getIntAtIndex(0);
        const int count = levels.getIntAtIndex(1);
        Widget* duck = mWidgetManager->getWidget(kFirstDuckId + index);
        if (duck && GameSettings::packHoldsEveryDuck(pack, stars, count)) {
            duck->setVisible(true);
        }
    }
}

// Shows the marker only between the level's start and end dates, compared as Unix seconds.
void Screen_MainMenu::_showWishMarker() {
    DatabaseIterator wish(std::string("strftime('%s', ") + LevelInfoFieldNames[LI_StartDate] + "), strftime('%s', " +
                              LevelInfoFieldNames[LI_EndDate] + ")",
                          LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Name]), {Property("LN_MAKE_A_WISH")});
    // strftime gives null for a date that is missing or cannot be read. Both ends are needed, so
    // the marker then stays as it is.
    if (!wish.next() || wish.isNullAtIndex(0) || wish.isNullAtIndex(1)) {
        return;
    }
    Widget* marker = mWidgetManager->getWidget(kWishMarkerId);
    if (marker && DateTime::hasDatePassedUnixTime(wish.getLongAtIndex(0)) &&
        !DateTime::hasDatePassedUnixTime(wish.getLongAtIndex(1))) {
        marker->setVisible(true);
    }
}

void Screen_MainMenu::_createProgressBar() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // The bar takes 32 percent of the screen's width, and its height follows from a fixed aspect
    // ratio: 1280 pixels give about 410 x 142.
    const float width = screen.x * 0.32f;
    auto* bar = new Widget_ProgressBar(kProgressBarId, Vector2(screen.x * 0.5f, screen.y * 0.865f),
                                       Vector2(width, width / 2.8764045f),
                                       fetchTexture("/Textures/ui_progress_bar_bg.png"),
                                       fetchTexture("/Textures/ui_progress_bar_fg.png"), 0.0f,
                                       Widget_ProgressBar::FM_STRETCH);
    mWidgetManager->addWidget(bar, 0);
}

unsigned int Screen_MainMenu::getLiveParticleCount() const {
    // There is no particle set before _goEnter has run, and that counts as zero particles.
    return mParticles ? mParticles->getNumLiveParticles() : 0u;
}

// Under another screen everything stands still, the curtain included. On top, either the loading
// or the running menu advances, and the curtain moves in both cases.
void Screen_MainMenu::update(float dt, bool isTop) {
    if (!isTop) {
        return;
    }
    if (!mFinishedLoading) {
        _updateLoading();
    } else {
        _updateRunning(dt);
    }
    _updateCurtain(kCurtainStep);
}

// One frame of the finished menu. The widgets update last, after the radio and the bounces have
// set their sizes and positions.
void Screen_MainMenu::_updateRunning(float dt) {
    // Counts update calls, not seconds: a value of 3 starts the level on the third call. It then
    // rests at 0, so the level starts once.
    if (mJumpCountdown >= 1) {
        --mJumpCountdown;
        if (mJumpCountdown == 0) {
            GameSettings::goPlayLevel(mJumpLevel == 2 ? "/Levels/super_c" : "/Levels/fist_full_of_nothing", -1, {0});
        }
    }
    // Waits until the curtain has stopped, and mMenuShownSent keeps the message to one per screen
    // object.
    if (!mFirstLoad && !mMenuShownSent && !_curtainIsMoving()) {
        _broadcast(kMenuShownMessage);
        mMenuShownSent = true;
    }
    mMenuClock += dt;
    if (mTobble) {
        mTobble->update(dt);
    }
    if (mAccelCooloff > 0.0f) {
        mAccelCooloff -= dt;
    }
    if (mRadioCooloff > 0.0f) {
        mRadioCooloff -= dt;
    }
    if (mParticles) {
        mParticles->updateParticles(dt);
    }
    if (GameSettings::musicOn) {
        _animateRadio(dt);
    }
    // _bounceWidget uses mBounceCurve without a test of its own, so it must not be reached before
    // the curve is there.
    if (mBounceCurveLoaded) {
        _updateBounces(dt);
    }
    // Both messages go out on the first running update, always in this order, and not again for
    // this screen object.
    if (!mLaunchEventsSent) {
        _broadcast(kLaunchMessage);
        _broadcast(kLaunchFollowUpMessage);
        mLaunchEventsSent = true;
    }
    // This timer counts up, and 0 means idle. Whoever starts it must therefore set a value above
    // zero, or it never runs.
    if (mTobbleTouchTimer > 0.0f) {
        mTobbleTouchTimer += dt;
        if (mTobbleTouchTimer >= TOBBLE_COOLOFF_TIME) {
            mTobbleTouchTimer = 0.0f;
        }
    }
    mWidgetManager->update(dt);
}

// Sways the radio around its base position and lets out notes. The caller runs it only while music
// is on, so the radio and the notes stop with it.
void Screen_MainMenu::_animateRadio(float dt) {
    if (Widget* radio = mWidgetManager->getWidget(kRadioId)) {
        const float a = 4.0f * mMenuClock;
        // The sideways cosine takes about 1.57 s for a full sway, and the absolute sine makes two
        // hops in that time. At clock 0 the radio is 5 units to the right and not raised; a
        // quarter sway later it is centred and 5 units higher in the hop.
        radio->setLocalPosition(Vector2(mRadioBasePos.x + 5.0f * std::cos(a), mRadioBasePos.y - 5.0f * std::fabs(std::sin(a))));
        radio->setBaseSize(mRadioBaseSize * (1.0f + 0.025f * std::fabs(std::cos(a))));
        radio->setRotation(10.0f * std::cos(a));
        if (Widget* rocker = mWidgetManager->getWidget(kRadioRockerId)) {
            // The rocker turns against the radio at half its angle and reads a clock six frames
            // back, so it seems to trail behind the movement.
            rocker->setRotation(-5.0f * std::cos(4.0f * (mMenuClock - 6.0f * dt)));
        }
    }
    mNoteTimer += dt;
    if (mNoteTimer > PARTICLE_TIME) {
        mNoteTimer = 0.0f;
        _emitNote();
    }
}

void Screen_MainMenu::_emitNote() {
    if (!mParticles) {
        return;
    }
    const float size = mRadioBaseSize.x / 3.0f;
    const Vector2 start = mRadioBasePos + Vector2(mRadioBaseSize.x / 4.0f, 0.0f);
    // Given as shares of the screen, so the notes travel alike on all resolutions: at 1280 x 720
    // the x part lies between -1.28 and -0.64 pixels and the y part between 0.72 and 1.44.
    const Vector2 low = screenPoint(-0.001f, 0.001f);
    const Vector2 high = screenPoint(-0.0005f, 0.002f);
    const Vector2 velocity(randomRange(low.x, high.x), randomRange(low.y, high.y));
    const float life = randomRange(1.0f, 1.5f);
    // A whole number from -30 to 29.
    const float angle = static_cast<float>(std::rand() % 60 - 30);
    int index = -1;
    mParticles->addParticle(1.0f, start, start + velocity, angle, Vector2(size, size), Vector2::Zero, Vector2::Zero,
                            life, 0.0f, randomRange(0, 1), index);
}

// Sets a widget's size from the bounce curve, with remaining counting down from length to 0. The
// caller passes the resting size, and length must not be zero because it is a divisor.
void Screen_MainMenu::_bounceWidget(int id, const Vector2& baseSize, float remaining, float length) {
    Widget* widget = mWidgetManager->getWidget(id);
    if (!widget) {
        return;
    }
    const float e = mBounceCurve->evaluate((length - remaining) / length);
    // A curve value of 1 gives the resting size, and width and height deviate in opposite
    // directions. For a 100 x 100 widget a value of 1.2 gives 111 x 89, and 0 gives 45 x 155.
    const Vector2 factor(e - 1.0f, 1.0f - e);
    widget->setBaseSize(baseSize + Vector2(baseSize.x * 0.55f * factor.x, baseSize.y * 0.55f * factor.y));
}

void Screen_MainMenu::_updateBounces(float dt) {
    if (mRadioBounceTimer > 0.0f) {
        mRadioBounceTimer = std::max(mRadioBounceTimer - dt, 0.0f);
        if (Widget* radio = mWidgetManager->getWidget(kRadioId)) {
            _bounceWidget(kRadioId, radio->getSize(), mRadioBounceTimer, RADIO_BOUNCE_LENGTH);
        }
    }
    if (mShowerBounceTimer > 0.0f) {
        // Clamping makes the last step read the curve at exactly 1; without it a long frame would
        // read past the end.
        mShowerBounceTimer = std::max(mShowerBounceTimer - dt, 0.0f);
        _bounceWidget(kShowerId, mShowerBaseSize, mShowerBounceTimer, SHOWER_BOUNCE_LENGTH);
    }
    // The iterator is advanced by hand because entries are erased on the way. A timer at or below
    // zero counts as idle and is passed over.
    for (auto entry = mDuckyBounceTimers.begin(); entry != mDuckyBounceTimers.end();) {
        if (entry->second <= 0.0f) {
            ++entry;
            continue;
        }
        entry->second -= dt;
        if (entry->second < 0.0f) {
            // One last call with nothing remaining puts the duck at the curve's end before its
            // entry goes; otherwise it would keep the size of the previous frame.
            _bounceWidget(kFirstDuckId + entry->first, mDuckyBaseSize, 0.0f, DUCKY_BOUNCE_LENGTH);
            entry = mDuckyBounceTimers.erase(entry);
            continue;
        }
        _bounceWidget(kFirstDuckId + entry->first, mDuckyBaseSize, entry->second, DUCKY_BOUNCE_LENGTH);
        ++entry;
    }
}

// Draws the menu from back to front with the curtain over it. While loading, the menu is left out,
// and the bar and logo are drawn in front of the curtain.
void Screen_MainMenu::draw(int pass) {
    if (pass == 0) {
        return;
    }
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _beginScreenDraw();
    if (mFinishedLoading) {
        mWidgetManager->drawLayerRange(mSpriteBatch, -1, 4);
        // Each group is flushed before the next one starts, so the character stays above layers up
        // to 4 and below layers from 5 on.
        mSpriteBatch.flush();
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        if (mTobble) {
            mTobble->draw(&mSpriteBatch, true);
            mTobble->drawProps(&mSpriteBatch);
        }
        mSpriteBatch.flush();
        // Layer 4 is drawn below the character only.
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        mWidgetManager->drawLayerRange(mSpriteBatch, 5, -1);
        mSpriteBatch.flush();
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        if (mParticles) {
            mParticles->drawParticles(mSpriteBatch, mParticleTextures, Color::White, 1);
        }
        mSpriteBatch.flush();
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
    }
    mCurtain.draw(&mSpriteBatch);
    // The curtain must be out before _drawLoading starts a batch of its own.
    mSpriteBatch.flush();
    if (!mFinishedLoading) {
        _drawLoading();
    }
}

void Screen_MainMenu::_drawLoading() {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    mWidgetManager->drawAll(mSpriteBatch);
    if (mLogoTexture) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        const float width = screen.x * 0.43f;
        // All four channels carry the same value, which fades the logo correctly under the
        // premultiplied blending set in draw().
        const Color tint(mLoadingAlpha, mLoadingAlpha, mLoadingAlpha, mLoadingAlpha);
        mSpriteBatch.drawQuad(mLogoTexture, screenPoint(0.5f, 0.48f), 0.0f, Vector2(width, width / 1.8928572f), tint,
                              Multiply);
    }
    mSpriteBatch.flush();
}

// Opens the curtain: it starts from fully closed, even if it was standing elsewhere, and runs
// towards 0. The duration is a divisor and must be above zero. With 0.5 s the speed is 2, so each
// step of 1/30 moves it by about 0.067 and it takes some 15 updates.
void Screen_MainMenu::_curtainExit(float duration) {
    mCurtainProgress = 1.0f;
    mCurtainSpeed = 1.0f / duration;
    mCurtainDirection = -1;
    SoundManager::getInstancePtr()->playSoundFromGroup(kCurtainSound, 1.0f, 1.0f);
}

// The mirror image of _curtainExit: starts fully open and closes towards 1.
void Screen_MainMenu::_curtainEnter(float duration) {
    mCurtainProgress = 0.0f;
    mCurtainSpeed = 1.0f / duration;
    mCurtainDirection = 1;
    SoundManager::getInstancePtr()->playSoundFromGroup(kCurtainSound, 1.0f, 1.0f);
}

void Screen_MainMenu::_updateCurtain(float dt) {
    if (mCurtainDirection != 0) {
        // The clamp makes progress land exactly on 0 or 1, which the test below needs to stop the
        // movement.
        mCurtainProgress = clampf(mCurtainProgress + mCurtainSpeed * dt * mCurtainDirection, 0.0f, 1.0f);
        // Progress blends between the open and closed corners; at 0.5 the left edge is at the
        // middle of the screen. The second value is kept at 0.2 or more even when the curtain is
        // fully open.
        mCurtain.setTopLeftPosition(mCurtainOpenPos + (mCurtainClosedPos - mCurtainOpenPos) * mCurtainProgress,
                                    clampf(mCurtainProgress, 0.2f, 1.0f));
        if (mCurtainProgress <= 0.0f || mCurtainProgress >= 1.0f) {
            mCurtainDirection = 0;
        }
    }
    // Runs at rest too, so the cloth can swing out after the curtain has stopped.
    mCurtain.update(dt);
}

void Screen_MainMenu::handleFocus(Widget* widget, FocusEvent event) {
    if (widget) {
        const int id = widget->getWidgetNameAsInt();
        // Focus events on the character, the debug check and the ducks end here and do not reach
        // CDScreen's handling. A null widget is passed on.
        if (id == kCharacterTouchId || id == kDebugCheckId || _isDuck(id)) {
            return;
        }
    }
    CDScreen::handleFocus(widget, event);
}

// Asks before quitting, but only when the main menu is on top, loading is done and no transition
// is running.
void Screen_MainMenu::backKeyPressed() {
    GameScreen* top = ScreenManager::peekTop();
    if (!top || top->getName() != ST_MainMenu || !mFinishedLoading || ScreenManager::isTransitioning() ||
        mBackKeyLatched) {
        return;
    }
    // Set before the dialogue is pushed, so further presses of the key cannot stack a second
    // question on the first.
    mBackKeyLatched = true;
    PropertyList question;
    question.setValueForKey("ID", Property(7));
    question.setValueForKey("DialogueType", Property(1));
    question.setValueForKey("Header", Property(TextManager::getString("ARE_YOU_SURE_BASIC")));
    question.setValueForKey("Body", Property(TextManager::getString("QUIT_APP")));
    ScreenManager::pushScreen(ST_Dialogue, question);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
