// The results popup's inputs and set-up: members, the results music, the render target, the
// character, particles, curtain and the level pack's pictures.
#include "Screens/Screen_Popup.h"

#include "CallbackRelay.h"
#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/TextureSettings.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Screens/ScreenTrace.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"
#include "Text/StringHelper.h"
#include "Utilities/ValueTweaker.h"

#include <cstdio>
#include <cstdlib>

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// Size of each of the two particle sets, ambient and burst, that enter creates.
const int kParticleCount = 50;
const int kResultsMusicGroup = 121;
const int kMysteryMusicGroup = 295;
const float kBurstDamping = 0.07f;

// A missing key counts as false, and any value other than 0 as true.
bool flag(const PropertyList& properties, const char* key) {
    const Property* value = properties.getValueForKey(key);
    return value && value->asInt() != 0;
}

// The fallback lets a caller tell a missing key from a stored 0, as with the -1 used for stars and
// drops.
int integer(const PropertyList& properties, const char* key, int fallback) {
    const Property* value = properties.getValueForKey(key);
    return value ? value->asInt() : fallback;
}

// Levels for which _applyPackTextures borrows the row of LP_ONE and hangs the bonus curtain. The
// moon pack is left out and keeps its own pictures.
bool bonusOrSecretOutsideMoon() {
    return (GameSettings::currentLevelIsBonus || GameSettings::currentLevelIsSecret) &&
           GameSettings::currentLevelPackName != "LP_BONUS_MOON";
}

}  // namespace

const float Screen_Popup::POLE_IN_DURATION = 0.3f;

// The -1 values stand for "not supplied" and survive loadPropertyList when the matching key is
// missing. mSoundArrived is bound to this object, so it has to be disconnected before the popup is
// gone.
Screen_Popup::Screen_Popup()
    : CDScreen(ST_Popup),
      MessageReceiver(MC_GAME),
      mPlayTime(-1.0f),
      mParTime(-1.0f),
      mIsHiScore(false),
      mStars(-1),
      mNewStars(0),
      mDrops(-1),
      mCollectibleID(-1),
      mIsNewCollectible(false),
      mCollectibleAlert(false),
      mBartleCollectible(false),
      mChallengeID(-1),
      mMessageTime(0.0f),
      mMessageIndex(0),
      mFadeLastMessage(false),
      mEnlargeLikeLabel(true),
      mCurtainValues(),
      mCurtainRate(1.0f),
      mCurtainDuration(0.15f),
      mCurtainCount(1),
      mCloseTime(0.0f),
      mExitLeft(false),
      mShownScore(-1),
      mScore(0),
      mLevelPreloaded(false),
      mCharacterKind(0),
      mStage(0),
      mStageTime(0.0f),
      mExiting(false),
      mCurtainOpenStarted(false),
      mLevelReady(false),
      mReplay(false),
      mLevelRequested(true),
      mSpinAngle(0.0f),
      mCharacterActor(nullptr),
      mCharacterColor(0, 0, 0, 0),
      mGlowAlpha(0.0f),
      mShowLikeButton(true),
      mUserLikes(false),
      mRequestLikesAfterLike(false),
      mLikeSucceeded(false),
      mSpotlightTime(0.0f),
      mLightingTint(0, 0, 0, 0),
      mCurvesLoaded(0),
      mAmbientParticles(nullptr),
      mBurstParticles(nullptr),
      mSteamChance(3),
      mGlowChance(8),
      mIsBonusLevel(false),
      mIsMysteryLevel(false),
      mAttemptPackUnlock(true),
      mDrawEnabled(true),
      mUpdateEnabled(true),
      mAchievementEarned(false),
      mLikePending(false),
      mStarType(0),
      mMysteryStars(-1),
      mBonusTextScale(1.0f),
      mTotalMysteryStars(0),
      mHasNewStars(false),
      mStageTimeAtExit(0.0f),
      mTotalTime(0.0f),
      mLikeCount(0),
      mCurtainOnly(false),
      mRestartChallengePending(false),
      mMusicGroup(-1),
      mMusicIndex(0),
      mSoundArrived(CallbackRelay<Screen_Popup>::make(this, &Screen_Popup::_gotSE)) {
    // The tweaker is handed the address of a member, with this popup as the owner; the destructor
    // removes the mapping by that owner before the address becomes invalid.
    ValueTweaker::mapTweakableValue("CURTAIN_DURATION", &mCurtainDuration, this);
    _setupRenderTextureBuffer();
}

// Outstanding requests are cut off before the members go: a sound or curve that finishes loading
// later must not reach a destroyed popup. The curve requests are identified by the addresses of
// the members they would fill.
Screen_Popup::~Screen_Popup() {
    CallbackRelay<Screen_Popup>::disconnect(mSoundArrived);
    ValueTweaker::removeMappingsForOwner(this);
    CurveManager::getManager()->cancelCurveRequests(&mEaseInOutCurve);
    CurveManager::getManager()->cancelCurveRequests(&mEaseOutCurve);
    CurveManager::getManager()->cancelCurveRequests(&mBounceFadeCurve);
    // The popup owns both particle sets. They are null if enter never ran, which delete accepts.
    delete mAmbientParticles;
    delete mBurstParticles;
}

Vector2 Screen_Popup::_screenPoint(float x, float y) { return ScreenCoord(x, y).toScreen(); }

// Must run before enter, which relies on the character kind, the curtain count and the flags set
// here. The character kind becomes 1 for Bartle, 2 for the mystery duck and otherwise stays 0.
void Screen_Popup::loadPropertyList(const PropertyList& properties) {
    const float width = ScreenCoord::getScreenResolution().x;
    // Only the presence of the key matters here, not its value, and IsBartle wins if both keys are
    // given.
    if (properties.keyExists("IsBartle")) {
        mCharacterKind = 1;
        mCurtainDuration = 0.35f;
        mCurtainCount = 1;
        mSpotlightTexture = _texture("/Textures/bartle_spotlight.jpg");
        mSpotlightPos = _screenPoint(0.5f, 0.69f);
        mSpotlightSize = Vector2(width, width);
    } else if (properties.keyExists("IsMystery")) {
        mCharacterKind = 2;
        mCurtainCount = 1;
        mSpotlightTexture = _texture("/Textures/MD_result_spotlight.jpg");
        mSpotlightPos = _screenPoint(0.5f, 0.49f);
        mSpotlightSize = Vector2(0.3f * width, 0.3f * width);
    }
    mSpotlightBasePos = mSpotlightPos;
    mSpotlightBaseSize = mSpotlightSize;

    mChallengeID = integer(properties, "ChallengeID", -1);
    if (const Property* value = properties.getValueForKey("PlayTime")) {
        mPlayTime = value->asFloat();
    }
    if (const Property* value = properties.getValueForKey("ParTime")) {
        mParTime = value->asFloat();
    }
    mStars = integer(properties, "Stars", -1);
    mNewStars = integer(properties, "NewStars", 0);
    mHasNewStars = mNewStars > 0;
    mDrops = integer(properties, "Drops", -1);
    mIsHiScore = flag(properties, "IsHiScore");
    mIsBonusLevel = flag(properties, "IsBonusLevel");
    // Only the exact value 1 counts, unlike flag, which accepts anything but 0.
    mIsMysteryLevel = integer(properties, "IsMysteryLevel", 0) == 1;
    mStarType = integer(properties, "StarType", 0);
    mMysteryStars = integer(properties, "MysteryStars", -1);
    mTotalMysteryStars = integer(properties, "TotalMysteryStars", 0);
    mCollectibleID = integer(properties, "CollectibleID", -1);
    // The details of a collectible are read only when its id came along; otherwise they keep their
    // constructor values.
    if (properties.keyExists("CollectibleID")) {
        mIsNewCollectible = flag(properties, "IsNewCollectible");
        if (const Property* name = properties.getValueForKey("CollectibleName")) {
            // The property holds a text key, so the name is looked up in the current texts before
            // it is kept.
            mCollectibleName = TextManager::getString(name->asString());
        }
        mBartleCollectible = integer(properties, "BartleCollectible", 0) == 1;
    }
    mCollectibleAlert = flag(properties, "CollectibleAlert");
    // Tested for presence first because the default is true: flag alone would turn a missing key
    // into false.
    if (properties.keyExists("AttemptPackUnlock")) {
        mAttemptPackUnlock = flag(properties, "AttemptPackUnlock");
    }
    mCurtainOnly = flag(properties, "CurtainOnly");
    // Comes last because the choice depends on mCharacterKind and mIsBonusLevel, both set above.
    _chooseResultsMusic(properties);
}

// Chooses a group and an index by storyline, then requests the sound; _gotSE starts it when it
// arrives. A group of -1 means no results music. The mystery storyline uses index 0 of its own
// group.
void Screen_Popup::_chooseResultsMusic(const PropertyList& properties) {
    SoundManager* sound = SoundManager::getInstancePtr();
    mMusicGroup = kResultsMusicGroup;
    mMusicIndex = 0;
    const int storyline = GameSettings::currentStoryline;
    if (storyline == SL_Tobble || storyline == SL_LostLevels) {
        const int count = sound->soundCountForGroup(kResultsMusicGroup);
        if (count <= 0) {
            // A sound list without results music: nothing to pick from.
            mMusicGroup = -1;
        } else if (const Property* index = properties.getValueForKey("SoundIndex")) {
            // With 5 sounds, SoundIndex 2 plays sound 2, a bonus level plays sound 4, and
            // SoundIndex 7 or -1 gives a random one from 0 to 4. A secret level is random whatever
            // the index, even if it is also a bonus level. Without the key, the index stays 0.
            mMusicIndex = index->asInt();
            if (mIsBonusLevel) {
                mMusicIndex = count - 1;
            }
            if (mMusicIndex >= count || mMusicIndex < 0 || GameSettings::currentLevelIsSecret) {
                mMusicIndex = std::rand() % count;
            }
        }
    } else if (storyline == SL_Mystery) {
        mMusicGroup = kMysteryMusicGroup;
    } else {
        mMusicGroup = -1;
    }
    if (GameSettings::musicOn && mMusicGroup >= 0 && mCharacterKind != 1) {
        sound->newSoundSpecific(mMusicGroup, mMusicIndex, mSoundArrived, PropertyList());
    }
    // Runs in every case, so the music playing until now ends even when no results music was
    // requested.
    sound->stopMusic();
}

// The instance may be empty, in which case the popup stays silent. It is kept in mMusic so that
// exit can stop it.
void Screen_Popup::_gotSE(void* params) {
    mMusic = static_cast<SoundEffectInstanceLoadedParameters*>(params)->instance;
    if (mMusic) {
        mMusic->play(1.0f);
    }
}

// The target has half the display's pixels in each direction. A 320 by 480 screen at a display
// scale of 2 has 640 by 960 pixels and gets a target of 320 by 480. The resolution is cut to whole
// numbers before scaling, and the halving rounds down.
void Screen_Popup::_setupRenderTextureBuffer() {
    const Vector2 resolution = ScreenCoord::getScreenResolution();
    const float scale = PlatformManager::getInstancePtr()->getDisplayScale();
    const int width = static_cast<int>(static_cast<int>(resolution.x) * scale) / 2;
    const int height = static_cast<int>(static_cast<int>(resolution.y) * scale) / 2;
    if (width <= 0 || height <= 0) {
        Logger::printf("KDR", Logger::ERROR, "Screen_Popup: no render target for a screen of %dx%d\n", width * 2,
                       height * 2);
        // Drops any earlier target too, so mRenderTexture is either of the current size or empty;
        // code using it has to allow for empty.
        mRenderTexture = SharedPtr<RenderTexture2D>();
        return;
    }
    TextureSettings settings(6);
    mRenderTexture = SharedPtr<RenderTexture2D>(new RenderTexture2D(
        static_cast<unsigned int>(width), static_cast<unsigned int>(height), settings, RenderTexture2D::R8G8B8A8));
}

// The old target belongs to the lost context; assigning the new one releases this popup's hold on
// it.
void Screen_Popup::recreateGraphicsContext() { _setupRenderTextureBuffer(); }

// Prepares the show in order: character, particles, widgets, curtains, then the pack's pictures,
// which are put onto the curtains and a widget. The transition starts only after that, and it uses
// the curtain duration that loadPropertyList may have changed.
void Screen_Popup::enter() {
    ScreenTrace::popupShown("results", mStars);
    _broadcastScreenEnter("Screen_Popup");
    mTotalTime = 0.0f;
    _takeCharacter();
    mStage = 0;
    // Frees the sets of an earlier entry, since the pointers are about to be overwritten.
    delete mAmbientParticles;
    delete mBurstParticles;
    mAmbientParticles = new ParticleSet(kParticleCount);
    mBurstParticles = new ParticleSet(kParticleCount);
    mBurstParticles->setParticleDamping(kBurstDamping);
    _loadParticleTextures();
    _buildUI();
    _setupCurtains();
    _applyPackTextures();
    _transitionEnter(mCurtainDuration);
    Logger::printf("KDR", Logger::DEBUG, "INIT SHOWER CURTAIN DONE\n");
    // Set afresh on each entry before the tablet doubling. Without this, a second entry on a
    // tablet would turn 3 into 12 instead of 6.
    mSteamChance = 3;
    mGlowChance = 8;
    if (PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET) {
        mSteamChance *= 2;
        mGlowChance *= 2;
    }
    if (!mCurtainOnly) {
        // Added rather than joined with ||, so all three checks run even when the first one
        // already earned something.
        const int earned =
            _checkLevelPackCompletionAchievement() + _check3StarPackAchievement() + _checkCollectibleFoundAchievements();
        mAchievementEarned = earned != 0;
    }
    if (Screen_RodurTest* play = _playScreen()) {
        // The flag stays set for the life of the popup, so entering again does not ask for the
        // same preload twice.
        if (!mLevelPreloaded) {
            mLevelPreloaded = true;
            play->preloadLevel(true);
        }
    }
}

// Bonus levels and the mystery duck take no actor. The others use the character kind directly as
// the actor id. Kind 0 has to exist already, while Bartle is created and loaded on demand.
// mCharacterActor can therefore be null afterwards.
void Screen_Popup::_takeCharacter() {
    if (mIsBonusLevel || mCharacterKind == 2) {
        return;
    }
    CharacterManager* characters = CharacterManager::getInstancePtr();
    mCharacterActor = characters->getSkeletonActorWithID(mCharacterKind);
    if (!mCharacterActor && mCharacterKind == 1) {
        mCharacterActor = characters->createSkeletonActorWithID(1);
        if (mCharacterActor) {
            mCharacterActor->loadSkeletonWithAnimationDescriptions("BARTLE", "/Skeletons/bartleNew.skeleton",
                                                                   "/Animations/BartleNew.xml");
        }
    }
}

// The position in the list is all that identifies a texture, so the order must be kept: 0 to 2
// steam, 3 to 9 dust clouds, 10 to 15 pebbles with A and B alternating, 16 glow, 17 sparkle, 18
// and 19 the yellow and green stars, 20 the puff. Clearing first keeps these positions right on a
// second entry.
void Screen_Popup::_loadParticleTextures() {
    mParticleTextures.clear();
    for (int k = 1; k <= 3; ++k) {
        mParticleTextures.push_back(_texture("/Textures/PARTICLE_BIG_STEAM_" + StringHelper::intToStr(k) + ".png"));
    }
    for (int k = 1; k <= 7; ++k) {
        mParticleTextures.push_back(_texture("/Textures/particles_dust_cloud_" + StringHelper::intToStr(k) + ".png"));
    }
    for (int k = 1; k <= 3; ++k) {
        mParticleTextures.push_back(_texture("/Textures/particles_dust_pebble_A" + StringHelper::intToStr(k) + ".png"));
        mParticleTextures.push_back(_texture("/Textures/particles_dust_pebble_B" + StringHelper::intToStr(k) + ".png"));
    }
    for (const char* name : {"MD_stage_glow", "MD_stage_sparkle", "magic_star_yellow", "magic_star_green",
                             "magic_puff"}) {
        mParticleTextures.push_back(_texture(std::string("/Textures/") + name + ".png"));
    }
}

// Bartle's popup has no curtain. For the others, curtain 0 travels from beyond the right edge to
// beyond the left edge while its spread grows from 0.2 to 1.0.
void Screen_Popup::_setupCurtains() {
    if (mCharacterKind == 1) {
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const bool mystery = mCharacterKind == 2;
    CurtainValues& values = mCurtainValues[0];
    values.mStartPos = _screenPoint(mystery ? 1.25f : 1.2f, 0.0f);
    values.mEndPos = _screenPoint(-0.2f, 0.0f);
    values.mStartSpread = 0.2f;
    values.mEndSpread = 1.0f;
    // The width of 1.4 screens equals the ordinary travel from 1.2 to -0.2. On a screen of 1000 by
    // 800 the curtain is 1400 wide and 800 high, or 616 high for the mystery show.
    mCurtains[0].init(1.4f * screen.x, mystery ? 0.77f * screen.y : screen.y, 9, 12, values.mStartPos, 1.0f,
                      mystery ? 2.0f : 0.2f);
}

// Takes the curtain and tile names from the pack's database row, then lets special levels replace
// the curtain. Without a pack name there is no row to look up, so a fixed curtain is used and the
// tiles and lighting stay as they are.
void Screen_Popup::_applyPackTextures() {
    const std::string& pack = GameSettings::currentLevelPackName;
    if (pack.empty()) {
        mCurtains[0].setTexture(_texture("/Textures/shower_curtain_01.png"));
        return;
    }
    std::string curtain;
    {
        // The order of the columns fixes the indices read below: 0 is the curtain, 1 the tile.
        // Bonus and secret levels outside the moon pack read the row of LP_ONE, so they get its
        // tiles and lighting.
        DatabaseIterator row(commaList({LevelPackInfoFieldNames[PI_CurtainTexture], LevelPackInfoFieldNames[PI_TileTexture],
                                        LevelPackInfoFieldNames[PI_LightingColor]}),
                             LevelPackInfoTable, isParameter(LevelPackInfoFieldNames[PI_PackName]),
                             {Property(bonusOrSecretOutsideMoon() ? std::string("LP_ONE") : pack)});
        if (row.next()) {
            curtain = row.getStringAtIndex(0);
            mTileTextureName = row.getStringAtIndex(1);
            mLightingColor = Color::White;
            if (mCharacterKind != 1) {
                mLightingTexture = _texture("/Textures/" + mTileTextureName + "_lighting.png");
            }
        }
    }
    // Both overrides must follow the query, or the row would replace them. The mystery curtain
    // comes last and so wins over the bonus one.
    if (bonusOrSecretOutsideMoon()) {
        curtain = "shower_curtain_bonus";
    }
    if (mCharacterKind == 2) {
        curtain = "pattern_magic_curtain";
    }
    if (Widget_Label* tile = _getLabel(23)) {
        // Without a tile name the label keeps the background it already has.
        if (!mTileTextureName.empty()) {
            tile->setBGTexture(_texture("/Textures/" + mTileTextureName + ".jpg"));
        }
    }
    if (mCharacterKind != 1) {
        for (int i = 0; i < mCurtainCount; ++i) {
            mCurtains[i].setTexture(_texture("/Textures/" + curtain + ".png"));
        }
    }
}

// Gives null when the level screen is not there or is of another type, so callers test the result.
Screen_RodurTest* Screen_Popup::_playScreen() const {
    return dynamic_cast<Screen_RodurTest*>(ScreenManager::getScreenWithName(ST_RodurTest));
}

void Screen_Popup::exit() {
    if (mMusic) {
        mMusic->stop();
    }
    if (mCharacterActor) {
        // The actor comes from the CharacterManager and is not deleted by the popup, so a tint
        // left on it would still be there at its next use.
        mCharacterActor->setColor(Color::White);
    }
}

// ---- Widget helpers ---------------------------------------------------------------------

void Screen_Popup::_show(int id, bool visible) const {
    // This and the following helpers quietly do nothing when the layout has no widget with the id,
    // so callers need no checks of their own.
    if (Widget* widget = _widget(id)) {
        widget->setVisible(visible);
    }
}

void Screen_Popup::_place(int id, const Vector2& position) const {
    if (Widget* widget = _widget(id)) {
        widget->setLocalPosition(position);
    }
}

void Screen_Popup::_blend(int id, const Color& colour) const {
    if (Widget_Label* label = _getLabel(id)) {
        label->setBGColorBlend(colour);
    }
}

// Works for labels and push buttons alike: the id is tried as a label first, then as a button.
void Screen_Popup::_textColour(int id, const Color& colour) const {
    if (Widget_Label* label = _getLabel(id)) {
        label->setTextDisplayColor(colour);
    } else if (Widget_PushButton* button = _getPushButton(id)) {
        button->setTextDisplayColor(colour);
    }
}

void Screen_Popup::_setText(int id, const std::string& text) const {
    if (Widget_Label* label = _getLabel(id)) {
        label->setText(text);
    }
}

// A missing widget gives the zero vector, which cannot be told apart from a widget placed at the
// origin.
Vector2 Screen_Popup::_position(int id) const {
    Widget* widget = _widget(id);
    return widget ? widget->getLocalPosition() : Vector2::Zero;
}

// Until the curve has loaded, the position itself serves as a straight ramp: 0.4 gives 0.4, and
// 1.3 is held at 1. A loaded curve receives the position unclamped.
float Screen_Popup::_ease(const SharedPtr<Curve>& curve, float position) const {
    return curve ? curve->evaluate(position) : clampf(position, 0.0f, 1.0f);
}

// Replaces only the first %s, and text without one is kept as it is. The limit counts a
// terminating character, as a C buffer would: "Got %s!" with "12" gives the 7 characters "Got
// 12!", which fit a limit of 8, while a limit of 6 cuts them to "Got 1".
std::string Screen_Popup::fillIn(const std::string& text, const std::string& value, size_t limit) {
    // With a limit of 0, limit - 1 would wrap round to the largest size_t and nothing would be
    // cut.
    VORLANE_ASSERT(limit > 0);
    std::string filled = text;
    const size_t at = filled.find("%s");
    if (at != std::string::npos) {
        filled.replace(at, 2, value);
    }
    if (filled.size() > limit - 1) {
        filled.resize(limit - 1);
    }
    return filled;
}

}  // namespace Cascadoria
