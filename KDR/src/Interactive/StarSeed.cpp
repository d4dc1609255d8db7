/*
 * Sets up a duck that fills with particles and reports how it ends, full or lost. The constructor
 * sets defaults and requests curves, textures and the warning sound; curve and sound answers that
 * need handling return through relays, which the destructor disconnects. Level properties
 * overwrite the defaults, and _initFinished then turns them into the starting state, fill level
 * and, for a teleport duck, the first waypoint. The duck ends through _becomeFull, _becomeLost or
 * killMe, which all change mState first, then send a report to the state-change callback and last
 * tell the game-state callback.
 */
#include "Interactive/StarSeed.h"

#include "Graphics/Textures/TextureManager.h"
#include "Math/Curve.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const char* const kBobCurve = "/Curves/test_curve_1.xml";
const char* const kStarScaleCurve = "/Curves/StarScaleCurve.xml";

// Forwards to the duck until the duck is gone, for services that may answer after it.
class DuckRelay : public Callback {
public:
    typedef void (StarSeed::*Method)(void*);
    DuckRelay(StarSeed* duck, Method method) : mDuck(duck), mMethod(method) {}
    void invoke(void* parameters) override {
        // The relay is reference-held and can outlive the duck, so an answer that comes after
        // disconnect() is dropped here instead of calling into a destroyed object.
        if (mDuck) {
            (mDuck->*mMethod)(parameters);
        }
    }
    void disconnect() { mDuck = nullptr; }

private:
    // Not owned; null once the duck's destructor has run.
    StarSeed* mDuck;
    Method mMethod;
};

CallbackPtr makeRelay(StarSeed* duck, DuckRelay::Method method) { return CallbackPtr(new DuckRelay(duck, method)); }

// The cast is unchecked, so pass only pointers made by makeRelay; an empty pointer is skipped.
void disconnectRelay(const CallbackPtr& relay) {
    if (relay) {
        static_cast<DuckRelay*>(relay.get())->disconnect();
    }
}

SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

void logDuck(const StarSeed* duck, Logger::Severity severity, const char* what) {
    Logger::printf("KDR", severity, "Duck '%s' (%s): %s\n", duck->getNameText(), duck->getFilename().c_str(), what);
}

}  // namespace

StarSeed::StarSeed(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false),
      mState(STATE_WAITING),
      mStarType(ST_Normal),
      mCutRadius(static_cast<float>(CascadoriaConstants::RUBBER_DUCKY_CUT_RADIUS)),
      mParticlesToHatch(CascadoriaConstants::NUMBER_RODUR_PARTICLES_FOR_SEED_HATCH),
      mParticlesReceived(0),
      mStateTimer(0.0f),
      mSpinSpeed(0.0f),
      mColor(255, 255, 255, 255),
      mBobPhase(0.0f),
      mIntroPhase(0),
      mTimeStretch(1.0f),
      mIntroTimer(0.0f),
      mShockwaveTimer(0.0f),
      mBodyScale(1.0f, 1.0f),
      mSecondSpriteScale(1.0f, 1.0f),
      mTiltSet(false),
      mTiltAngle(0.0f),
      mAllowedFluid(CascadoriaConstants::FT_Rodur),
      mIgnoreFluid(CascadoriaConstants::FT_Steam),
      mBlastPower(2000.0f),
      mBlastRadius(7.5f),
      mVisible(true),
      mFillDirection(0),
      mFillScroll(0.0f),
      mFillScrollSpeed(1.0f),
      mFillLevel(0.0f),
      mPoofDone(false),
      mTeleportID(0),
      mTeleportWaitTime(4.0f),
      mTeleportTimer(0.0f),
      mTeleportIndex(0),
      mLastCutRadius(0.0f),
      mTeleportMoveTime(0.0f),
      mTeleportMoveEase(ME_Out),
      mBurst(true),
      mCutsRock(false),
      mArrived(false),
      mBurstDone(false),
      mWarningCountdown(1.0f),
      mTrailAccumulator(0.0f),
      mWarningSoundPlayed(false),
      mIsSponge(false),
      mAbsorbedThisStep(false),
      mGlugs(0),
      mMoveSoundPlayed(false) {
    // The relay is kept in a member because the destructor needs it again to disconnect it.
    mCurveLoaded = makeRelay(this, &StarSeed::_curveLoadCallback);
    CurveManager::getManager()->getCurve(&mBobCurve, kBobCurve, mCurveLoaded);
    CurveManager::getManager()->getCurve(&mStarScaleCurve, kStarScaleCurve, CallbackPtr());
    mBobPhase = randomRange(0.0f, 1.0f);
    // Random size and sign keep ducks of one level from turning in step: 0.01 to 0.015 in either
    // direction.
    mSpinSpeed = randomRange(0.01f, 0.015f);
    if (std::rand() % 2 == 0) {
        mSpinSpeed = -mSpinSpeed;
    }
    mInteractiveType = IT_StarSeed;
    mFillTexture = texture("/Textures/ducky_rodur_tile.png");
    mEmptyHudTexture = texture("/Textures/ducky_teleport_empty_hud.png");
    mGreenStarTexture = texture("/Textures/magic_star_green.png");
    mYellowStarTexture = texture("/Textures/magic_star_yellow.png");
    mSoundLoaded = makeRelay(this, &StarSeed::_gotSE);
    SoundManager::getInstancePtr()->newSoundFromGroup(WARNING_SOUND_GROUP, mSoundLoaded, PropertyList());
    mSpawnPosition = getWorldPosition();
}

StarSeed::~StarSeed() {
    // The requests were made with the addresses of these two members, so they must be withdrawn
    // before the members are destroyed.
    CurveManager::getManager()->cancelCurveRequests(&mBobCurve);
    CurveManager::getManager()->cancelCurveRequests(&mStarScaleCurve);
    disconnectRelay(mCurveLoaded);
    disconnectRelay(mSoundLoaded);
}

void StarSeed::_curveLoadCallback(void* parameters) {
    auto* loaded = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    // Tests the pointer as well as the name, since a load can be reported without a curve to set.
    // Cycling lets the bob go on past the curve's last key.
    if (loaded->name == kBobCurve && mBobCurve) {
        mBobCurve->setPostLoop(Curve::CLT_CYCLE);
    }
}

void StarSeed::_gotSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    if (loaded->groupId == WARNING_SOUND_GROUP) {
        mWarningSound = loaded->instance;
    }
}

// A key that is absent leaves its field as it was, so defaults and values from an earlier call
// survive. The teleport values are copied into the duck's own waypoint by _initFinished; changing
// them here afterwards does not alter that waypoint.
void StarSeed::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* p = properties.getValueForKey("AllowedFluid")) {
        mAllowedFluid = CascadoriaConstants::stringToFluidType(p->asString());
    }
    if (const Property* p = properties.getValueForKey("IgnoreFluid")) {
        mIgnoreFluid = CascadoriaConstants::stringToFluidType(p->asString());
    }
    if (const Property* p = properties.getValueForKey("StarType")) {
        mStarType = strToStarType(p->asString());
    }
    if (const Property* p = properties.getValueForKey("CutRadius")) {
        mCutRadius = p->asFloat();
    }
    if (const Property* p = properties.getValueForKey("NumParticlesToHatch")) {
        // Fill shares and pitches divide by it; a duck that needs nothing would be full unfed.
        if (p->asInt() > 0) {
            mParticlesToHatch = p->asInt();
        } else {
            logDuck(this, Logger::ERROR, "NumParticlesToHatch must be above 0; the duck keeps its count");
        }
    }
    if (const Property* p = properties.getValueForKey("FillTexture")) {
        mFillTexture = texture(p->asString());
    }
    if (const Property* p = properties.getValueForKey("FillDirection")) {
        // The case of the text is ignored, and any text other than "down" or "up" keeps the
        // present direction.
        const std::string direction = StringHelper::toLower(p->asString());
        if (direction == "down") {
            mFillDirection = 1;
        } else if (direction == "up") {
            mFillDirection = 0;
        }
    }
    if (const Property* p = properties.getValueForKey("BlastRadius")) {
        mBlastRadius = p->asFloat();
    }
    if (const Property* p = properties.getValueForKey("BlastPower")) {
        mBlastPower = p->asFloat();
    }
    if (const Property* p = properties.getValueForKey("TeleportID")) {
        mTeleportID = p->asInt();
    }
    if (const Property* p = properties.getValueForKey("TeleportWaitTime")) {
        mTeleportWaitTime = p->asFloat();
    }
    if (const Property* p = properties.getValueForKey("IsSponge")) {
        mIsSponge = p->asInt() != 0;
    }
    if (const Property* p = properties.getValueForKey("TeleportMoveTime")) {
        mTeleportMoveTime = p->asFloat();
    }
    if (const Property* p = properties.getValueForKey("CutsRock")) {
        mCutsRock = p->asInt() != 0;
    }
    if (const Property* p = properties.getValueForKey("TeleportMoveEase")) {
        mTeleportMoveEase = strToMoveEase(p->asString());
    }
    if (const Property* p = properties.getValueForKey("Burst")) {
        mBurst = p->asInt() != 0;
    }
}

void StarSeed::_initFinished() {
    if (!_hasSprites()) {
        // The sprite roles are fixed: without all four the duck can neither fill nor show.
        // A warning: the level still loads, and minimal object files give ducks no sprites.
        logDuck(this, Logger::WARN, "the object file gives fewer than four sprites; the duck removes itself");
        // Leaves before any sprite is touched; the steps below use sprites 1 to 3 without a
        // further test.
        setKill(true);
        return;
    }
    _sprite(2)->playAnimation("DUCK_EMPTY");
    _sprite(3)->playAnimation("IDLE");
    // Remembers the scales the object file gave, before anything here animates them.
    mBodyScale = _sprite(2)->getLocalScale();
    mSecondSpriteScale = _sprite(1)->getLocalScale();
    if (isTypePlatinum(mStarType)) {
        mState = STATE_HIDDEN;
    }
    // Starts a little off the empty target: with nothing received getFillTarget gives 1 for down
    // and -1 for up, so the level begins 0.15 nearer to zero than that.
    mFillLevel = mFillDirection == 1 ? 0.85f : -0.85f;
    if (mStarType == ST_Teleport) {
        // Waypoints of the level may already be in: the duck's own place goes first.
        TeleportWaypoint own;
        own.position = getWorldPosition();
        own.waitTime = mTeleportWaitTime;
        own.moveTime = mTeleportMoveTime;
        own.ease = mTeleportMoveEase;
        own.burst = mBurst;
        own.cutsRock = mCutsRock;
        mTeleportWaypoints.insert(mTeleportWaypoints.begin(), own);
        mTeleportTimer += mTeleportWaitTime;
    }
    mBodyPosition = _sprite(2)->getLocalPosition();
    if (mStarType == ST_Teleport) {
        _setTeleportMarkers();
    }
}

void StarSeed::killMe() {
    // A duck already full or lost has reported its end; a late blast must not undo it.
    if (mState == STATE_FULL || mState == STATE_LOST) {
        return;
    }
    // Set before the reports go out, so a listener that calls killMe again from its callback
    // returns at the test above and the loss is reported once.
    mState = STATE_LOST;
    SeedCallbackParameters report = _splashReport(REASON_LOST);
    _send(report);
    _tellGameState(false, true);
    setKill(true);
}

void StarSeed::setTilt(const Vector2& gravity) {
    // The quarter turn makes gravity along negative y the upright case: (0, -1) gives -90 + 90 = 0
    // degrees, while (1, 0) gives 0 + 90 = 90 degrees. The angle is stored in radians.
    mTiltAngle = std::atan2(gravity.y, gravity.x) + HALF_PI;
    mTiltSet = true;
}

void StarSeed::setTimeStretch(float stretch) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negatives; isfinite then refuses infinity.
    if (!(stretch > 0.0f) || !std::isfinite(stretch)) {
        logDuck(this, Logger::ERROR, "a time stretch must be above 0; the duck keeps its own");
        return;
    }
    mTimeStretch = stretch;
}

// The target moves towards zero as particles arrive. With 25 of 100 received the share is 0.25,
// which gives 0.75 for down and -0.75 for up. A full duck must be tested first, because
// _becomeFull has already set the count back to 0 and the share would read as empty.
float StarSeed::getFillTarget() const {
    const bool down = mFillDirection == 1;
    if (mState == STATE_FULL) {
        return down ? 2.0f : -2.0f;
    }
    // The divisor must stay above zero, which setProperties ensures by refusing smaller counts.
    // Both casts are needed for a fraction; integer division would give 0 until the count is
    // reached.
    const float share = static_cast<float>(mParticlesReceived) / static_cast<float>(mParticlesToHatch);
    return down ? 1.0f - share : share - 1.0f;
}

float StarSeed::getAbsorbPeriod() const {
    return mStarType == ST_Mega ? CascadoriaConstants::MEGADUCK_ABSORB_PERIOD
                                : CascadoriaConstants::SEED_ABSORB_PERIOD;
}

int StarSeed::getDuckType() const {
    switch (mStarType) {
        case ST_Mega: return 5;
        case ST_Baby: return 6;
        case ST_Teleport: return 7;
        // Every other star type is told apart by the fluid it accepts.
        default: return mAllowedFluid;
    }
}

// Ignores case. Unknown text silently becomes ST_Normal, so a misspelt type in a level raises no
// error here.
StarSeed::StarType StarSeed::strToStarType(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "mega") {
        return ST_Mega;
    }
    if (lower == "baby") {
        return ST_Baby;
    }
    if (lower == "teleport") {
        return ST_Teleport;
    }
    return ST_Normal;
}

// ---- Reports ------------------------------------------------------------------------------------

StarSeed::SeedCallbackParameters StarSeed::_report(int reason) {
    SeedCallbackParameters report;
    report.seed = this;
    report.reason = reason;
    report.position = getWorldPosition();
    // Both positions start out equal; _makePoof replaces them when it needs two different points.
    report.secondPosition = report.position;
    report.radius = mCutRadius;
    report.power = mBlastPower;
    return report;
}

StarSeed::SeedCallbackParameters StarSeed::_splashReport(int reason) {
    SeedCallbackParameters report = _report(reason);
    // Overrides the cut radius that _report filled in, so full and lost reports carry radius 0
    // together with the splash flag.
    report.radius = 0.0f;
    report.cutsRock = mCutsRock;
    report.splash = true;
    return report;
}

void StarSeed::_send(SeedCallbackParameters& report) {
    if (mStateChangeCallback) {
        // The listener gets a pointer to the caller's local report, valid only during this call;
        // it must copy what it wants to keep.
        mStateChangeCallback->invoke(&report);
    }
}

void StarSeed::_tellGameState(bool succeeded, bool failed) {
    if (!mGameStateCallback) {
        return;
    }
    StarChangeCallbackParameters change;
    change.duck = this;
    change.succeeded = succeeded;
    change.failed = failed;
    mGameStateCallback->invoke(&change);
}

void StarSeed::_makePoof(const Vector2& offset, float scale) {
    SeedCallbackParameters report = _report(REASON_POOF);
    report.position = getWorldPosition() + offset;
    // The second point is the start of the current segment rather than the duck's place.
    report.secondPosition = mSegmentStart;
    report.scale = scale;
    _send(report);
}

// Count, state and timer are settled before the callbacks run, so a listener already sees a full
// duck, and a killMe from inside a callback does nothing.
void StarSeed::_becomeFull() {
    mParticlesReceived = 0;
    mState = STATE_FULL;
    // The swell and fade run from here, also after a sponge's last glug.
    mStateTimer = 0.0f;
    SeedCallbackParameters report = _splashReport(REASON_FULL);
    _send(report);
    _tellGameState(true, false);
    // Only the animation depends on sprites; the reports above go out without them too.
    if (_hasSprites()) {
        _playOn(2, "DUCK_FULL");
    }
}

// Unlike killMe, this restarts the state timer and does not flag the duck for removal. It has no
// guard of its own against a duck that has already ended, so the caller must check the state.
void StarSeed::_becomeLost() {
    mStateTimer = 0.0f;
    mState = STATE_LOST;
    SeedCallbackParameters report = _splashReport(REASON_LOST);
    _send(report);
    _tellGameState(false, true);
}

}  // namespace Cascadoria
