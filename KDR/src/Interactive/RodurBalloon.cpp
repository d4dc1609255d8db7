/*
 * Turns the list of stored fluid particles into the balloon's scale, stretch limit, gravity scale
 * and overlay sprite. Fluid comes in through addFluidParticles and leaves through pop, which lays
 * it out in the fluid system. Popping has two halves: _popWith sets mKill and reports the
 * contents, while pop(Fluids*) is a separate call that releases them. The link to a spout is
 * stored on both sides, so attaching and letting go change both pointers. _initFinished relies on
 * properties already read, since it checks the attach corner and works out the first scale and
 * mass from them.
 */
#include "Interactive/RodurBalloon.h"

#include "Fluids.h"
#include "Interactive/Spout.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/Rect.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Seconds. A touch released sooner than this counts as a tap.
const float kTapTime = 0.5f;
// Seconds after touch down during which the enlarged touch radius still applies.
const float kSlopTime = 0.33f;
// Steam filling this share of the capacity lightens the balloon fully.
const float kSteamShareForLightness = 0.75f;
// Added to the base gravity scale at full lightness. A base of 1.0 at half lightness gives 1.0 -
// 1.25 = -0.25.
const float kSteamLightness = -2.5f;
const float kPopAreaShare = 0.95f;
const float kPopDamping = 0.1f;
const int kPopDampingSteps = 8;
const int kOverlayLayer = 10;
// Spout mouth distances: where the attach point is held, and the neck's middle and end.
const float kHeldOut = 0.4f;
const float kNeckOut = 0.2f;
// Negative, so the point lies behind the mouth, back towards the spout's own position.
const float kNeckIn = -0.7f;
// Share of the way from the balloon's centre to the attach point at which the neck begins.
const float kNeckStart = 0.4f;
const float kNeckHalfWidth = 2.0f;

// A missing key leaves the output untouched, so the value already in the member stays as the
// default. The two readers below work the same way.
void readFloat(const PropertyList& list, const char* key, float& out) {
    if (const Property* value = list.getValueForKey(key)) {
        out = value->asFloat();
    }
}

void readInt(const PropertyList& list, const char* key, int32_t& out) {
    if (const Property* value = list.getValueForKey(key)) {
        out = value->asInt();
    }
}

void readVector2(const PropertyList& list, const char* key, Vector2& out) {
    if (const Property* value = list.getValueForKey(key)) {
        out = value->asVector2();
    }
}

}  // namespace

// Takes a plain int, so a number outside the enum gets an answer too: it falls to the default and
// counts as no pop.
bool RodurBalloon::isPopReason(int reason) {
    switch (reason) {
        case RBCR_PoppedByTouch:
        case RBCR_PoppedByStretching:
        case RBCR_PoppedByOoze:
        case RBCR_PoppedByExplosion:
        case RBCR_PoppedByCoal:
        case RBCR_PoppedByObject: return true;
        default: return false;
    }
}

RodurBalloon::RodurBalloon(const Vector2& position, float angle, const Vector2& scale)
    : Floater(position, angle, scale),
      mStoredParticles(),
      mMinParticles(15),
      mMaxParticles(50),
      mParticleDryness(0.0f),
      mMinScale(2.35f, 2.35f),
      mMaxScale(4.0f, 4.0f),
      mMassAtMinFill(1.0f),
      mMassAtMaxFill(1.0f),
      mAttachedSpout(nullptr),
      mAttachVertIndex(0),
      mMouthSpriteIndex(1),
      mMouthBaseScale(1.0f, 1.0f),
      mMouthSpriteAttachScaleFactor(2.0f),
      mMouthBaseAngle(0.0f),
      mStretchReference(1.0f),
      mStretchPopThresholdMin(0.5f),
      mStretchPopThresholdMax(0.5f),
      mStretchPopThreshold(0.5f),
      mStretchPopVertThreshold(4),
      mBaseGravityScale(mGravityScale),
      mContaminatedSpriteIndex(1),
      mSteamSpriteIndex(2),
      mMudSpriteIndex(4),
      mTouchActive(false),
      mTouchTime(-1.0f),
      mCallback() {
    mInteractiveType = IT_RodurBalloon;
}

RodurBalloon::~RodurBalloon() {
    // Silent: the world that would hear the report may be going away itself.
    _letGoOfSpout(false);
}

// Properties

void RodurBalloon::setProperties(const PropertyList& list) {
    Floater::setProperties(list);
    // Copied after the base class has read the list and before particles are added, because
    // addFluidParticles writes mGravityScale as this base plus the share of steam.
    mBaseGravityScale = mGravityScale;

    // Read ahead of InitialParticles, whose particles are stored with this dryness.
    readFloat(list, "ParticleDryness", mParticleDryness);
    if (const Property* initial = list.getValueForKey("InitialParticles")) {
        _readInitialParticles(initial->asString());
    }
    readInt(list, "MinParticles", mMinParticles);
    readInt(list, "MaxParticles", mMaxParticles);
    readVector2(list, "MinScale", mMinScale);
    readVector2(list, "MaxScale", mMaxScale);
    readInt(list, "AttachVertIndex", mAttachVertIndex);
    readInt(list, "MouthSpriteIndex", mMouthSpriteIndex);
    readFloat(list, "MouthSpriteAttachScaleFactor", mMouthSpriteAttachScaleFactor);
    readFloat(list, "StretchPopThresholdMin", mStretchPopThresholdMin);
    readFloat(list, "StretchPopThresholdMax", mStretchPopThresholdMax);
    // Read into a copy, so that a rejected value leaves the current threshold in force.
    int32_t stretchedPoints = mStretchPopVertThreshold;
    readInt(list, "StretchPopVertThreshold", stretchedPoints);
    if (stretchedPoints < 1) {
        // No stretched point at all would pop the balloon on its first step.
        Logger::printf("KDR", Logger::ERROR, "Balloon %s: StretchPopVertThreshold %d is below 1; %d kept\n",
                       getNameText(), stretchedPoints, mStretchPopVertThreshold);
    } else {
        mStretchPopVertThreshold = stretchedPoints;
    }
    readInt(list, "ContaminatedSpriteIndex", mContaminatedSpriteIndex);
    readInt(list, "SteamSpriteIndex", mSteamSpriteIndex);
    readInt(list, "MudSpriteIndex", mMudSpriteIndex);
}

// Expects pairs of fluid name and count, and replaces what was stored before. "A 20 B 5 C" gives
// five words: 20 of A and 5 of B are added, and C is logged and dropped for want of a count.
void RodurBalloon::_readInitialParticles(const std::string& text) {
    mStoredParticles.clear();
    const std::vector<std::string> tokens = _splitWords(text);
    if (tokens.size() % 2 != 0) {
        Logger::printf("KDR", Logger::ERROR,
                       "Balloon %s: InitialParticles \"%s\" ends without the count of \"%s\"; that fluid is dropped\n",
                       getNameText(), text.c_str(), tokens.back().c_str());
    }
    for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
        const FluidType fluid = stringToFluidType(tokens[i]);
        const int count = StringHelper::strToInt(tokens[i + 1]);
        // Tested before the cast to unsigned, where -1 would turn into a huge count and fill the
        // balloon to its capacity.
        if (count < 0) {
            Logger::printf("KDR", Logger::ERROR, "Balloon %s: InitialParticles count %d of %s is negative; skipped\n",
                           getNameText(), count, tokens[i].c_str());
            continue;
        }
        addFluidParticles(fluid, mParticleDryness, static_cast<unsigned int>(count));
    }
}

// Build

void RodurBalloon::_initFinished() {
    Floater::_initFinished();
    // Settled before _updateScale, which measures the stretch reference from this corner.
    if (!mLocalShapes.empty() && _attachPoint() < 0) {
        Logger::printf("KDR", Logger::ERROR,
                       "Balloon %s (%s): AttachVertIndex %d names no corner of its %u; corner 0 is held instead\n",
                       getNameText(), mFilename.c_str(), mAttachVertIndex,
                       static_cast<unsigned>(mLocalShapes[0].size()));
        mAttachVertIndex = 0;
    }
    _updateScale();
    _updateMass();
    setPosition(getLocalPosition());
    if (Sprite* mouth = _mouthSprite()) {
        // Kept because update overwrites the sprite's scale, and its angle too while a spout holds
        // the balloon. Both are worked out from these base values.
        mMouthBaseScale = mouth->getLocalScale();
        mMouthBaseAngle = mouth->getLocalAngle();
    } else {
        Logger::printf("KDR", Logger::WARN, "Balloon %s (%s): MouthSpriteIndex %d names no sprite; no mouth is shown\n",
                       getNameText(), mFilename.c_str(), mMouthSpriteIndex);
    }
}

Sprite* RodurBalloon::_mouthSprite() const {
    if (mMouthSpriteIndex < 0 || static_cast<size_t>(mMouthSpriteIndex) >= mSprites.size()) {
        return nullptr;
    }
    return mSprites[static_cast<size_t>(mMouthSpriteIndex)].sprite;
}

// The index is checked against the corners of the first local shape, yet update and
// _drawAttachMouth also use it for the ring of points, so both must number their corners alike.
int RodurBalloon::_attachPoint() const {
    if (mLocalShapes.empty() || mAttachVertIndex < 0 ||
        static_cast<size_t>(mAttachVertIndex) >= mLocalShapes[0].size()) {
        return -1;
    }
    return mAttachVertIndex;
}

// Fill

float RodurBalloon::getCapacityInterpVal() const {
    const float count = static_cast<float>(mStoredParticles.size());
    // An empty range is a step at its maximum rather than a division by zero.
    if (mMaxParticles <= mMinParticles) {
        // With both limits at 20, 19 particles give 0 and 20 give 1.
        return count >= static_cast<float>(mMaxParticles) ? 1.0f : 0.0f;
    }
    // With limits of 15 and 50, 29 stored particles give (29 - 15) / 35 = 0.4.
    return getInterpVal(count, static_cast<float>(mMinParticles), static_cast<float>(mMaxParticles));
}

// Brings the size and the stretch limit in line with the fill. The scale is set first, because the
// stretch reference below is measured with it. Without a valid attach point the reference keeps
// its earlier value.
void RodurBalloon::_updateScale() {
    const float fill = getCapacityInterpVal();
    setScale(mMinScale.lerp(mMaxScale, fill));
    _updateSpringDs();
    const int attach = _attachPoint();
    if (attach >= 0) {
        mStretchReference = (mLocalShapes[0][static_cast<size_t>(attach)] * getLocalScale()).length();
    }
    // A share of the stretch reference, not a distance. Limits of 0.8 and 0.4 at half fill give
    // 0.6.
    mStretchPopThreshold = lerp(mStretchPopThresholdMin, mStretchPopThresholdMax, fill);
}

void RodurBalloon::_updateMass() {
    mPointMass = lerp(mMassAtMinFill, mMassAtMaxFill, getCapacityInterpVal());
    if (!mPointParticles) {
        return;
    }
    for (int k = 0; k < static_cast<int>(mPointParticles->getNumParticles()); ++k) {
        Particle& point = mPointParticles->getParticle(k);
        if (point.alive) {
            point.mass = mPointMass;
            // A mass of zero gets an inverse of zero rather than a division by it.
            point.inverseMass = mPointMass != 0.0f ? 1.0f / mPointMass : 0.0f;
        }
    }
}

// Stores at most what still fits and drops the rest. With a capacity of 50 and 45 stored, an offer
// of 10 adds 5, and the report lists those 5.
void RodurBalloon::addFluidParticles(FluidType fluid, float dryness, unsigned int count) {
    // Signed, so that a balloon holding more than its capacity yields a negative room instead of a
    // huge one.
    const int room = mMaxParticles - static_cast<int>(mStoredParticles.size());
    if (room <= 0 || count == 0) {
        return;
    }
    const unsigned int added = std::min(static_cast<unsigned int>(room), count);
    // Lava is not stored but pops the balloon. The pop is reported while the spout is still
    // attached, and the spout is tested afterwards because a listener that calls pop has already
    // detached it.
    if (fluid == FT_Lava) {
        _popWith(RBCR_PoppedByOoze);
        if (mAttachedSpout) {
            _detachFromSpout();
        }
        return;
    }
    const bool heldContaminated = containsFluidType(FT_Contaminated);
    mStoredParticles.insert(mStoredParticles.end(), added, RodurBalloonStoredParticle{fluid, dryness});
    // Contaminated fluid spreads to stored Rodur and mud, and Rodur poured onto contaminated fluid
    // turns as well; steam is left alone. One contaminated particle added to 10 Rodur and 5 steam
    // leaves 11 contaminated and 5 steam.
    if (fluid == FT_Contaminated || (fluid == FT_Rodur && heldContaminated)) {
        for (RodurBalloonStoredParticle& stored : mStoredParticles) {
            if (stored.fluidType == FT_Rodur || stored.fluidType == FT_Mud) {
                stored = RodurBalloonStoredParticle{FT_Contaminated, 0.0f};
            }
        }
    }
    _updateScale();
    // _send tests the callback too; testing here saves building the list for nobody. The list
    // shows the fluid as it came in, so Rodur that has just turned contaminated is still reported
    // as Rodur.
    if (mCallback) {
        const std::vector<RodurBalloonStoredParticle> particles(added, RodurBalloonStoredParticle{fluid, dryness});
        _send(mAttachedSpout ? RBCR_TookInParticlesOnSpout : RBCR_TookInParticles, particles, fluid);
    }
    // A full balloon drops off its spout. This follows the intake report, so the last portion
    // still carries the reason for a balloon on a spout.
    if (static_cast<int>(mStoredParticles.size()) == mMaxParticles && mAttachedSpout) {
        _detachFromSpout();
    }
    const float steam = static_cast<float>(numParticlesOfFluidType(FT_Steam));
    // With a capacity of 50, full lightness takes 37.5 steam particles; 15 give 0.4 and lower the
    // gravity scale by 1.0. The capacity is above zero here, because there was room for a
    // particle.
    const float lightness = clampf(steam / (static_cast<float>(mMaxParticles) * kSteamShareForLightness), 0.0f, 1.0f);
    mGravityScale = mBaseGravityScale + lerp(0.0f, kSteamLightness, lightness);
}

bool RodurBalloon::containsFluidType(int fluidType) const { return numParticlesOfFluidType(fluidType) > 0; }

int RodurBalloon::numParticlesOfFluidType(int fluidType) const {
    return static_cast<int>(std::count_if(mStoredParticles.begin(), mStoredParticles.end(),
                                          [fluidType](const RodurBalloonStoredParticle& particle) {
                                              return particle.fluidType == fluidType;
                                          }));
}

// Pops

void RodurBalloon::_send(RodurBalloonCallbackReason reason, const std::vector<RodurBalloonStoredParticle>& particles,
                         FluidType fluidType) {
    if (!mCallback) {
        return;
    }
    // The particle list is copied into the parameters, so a listener may call pop, which empties
    // mStoredParticles, and still read the report.
    RodurBalloonCallbackParameters parameters{this, reason, particles, fluidType};
    mCallback->invoke(&parameters);
}

void RodurBalloon::_popWith(RodurBalloonCallbackReason reason) {
    // One report per balloon: a second pop in the step it is removed would count it twice.
    if (mKill) {
        return;
    }
    // Set before the report, so that a pop requested by the listener returns at once. The
    // particles stay stored until pop releases them.
    mKill = true;
    _send(reason, mStoredParticles, FT_Rodur);
}

void RodurBalloon::doPop(RodurBalloonCallbackReason reason) { _popWith(reason); }

// Releases the fluid and lets go of the spout, but neither sets mKill nor reports a pop. A second
// call finds the store empty and adds nothing.
void RodurBalloon::pop(Fluids* fluids) {
    VORLANE_ASSERT(fluids);
    const size_t count = mStoredParticles.size();
    if (count > 0) {
        const Vector2 area = mAABB.getSize() * kPopAreaShare;
        // The smallest square grid that holds them all: 10 particles give a side of 4, filled row
        // by row as 4, 4 and 2. The test for a count above zero keeps the side from being zero in
        // the division below.
        const size_t side = static_cast<size_t>(ceilf(sqrtf(static_cast<float>(count))));
        const Vector2 cell = area / static_cast<float>(side);
        const Vector2 origin = getWorldPosition() - cell * (static_cast<float>(side) * 0.5f);
        size_t next = 0;
        for (size_t row = 0; row < side && next < count; ++row) {
            for (size_t column = 0; column < side && next < count; ++column, ++next) {
                const RodurBalloonStoredParticle& stored = mStoredParticles[next];
                const FluidDescription& description = FluidDescriptions[stored.fluidType];
                const Vector2 position =
                    origin + Vector2(static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y);
                // At rest: the released fluid starts still.
                const int index = fluids->addParticle(stored.fluidType, description.particleMass, position, position,
                                                      description.initialTemperature, stored.dryness);
                // A negative index means no particle was made, so there is nothing to damp.
                if (index >= 0) {
                    fluids->addParticleToCustomDampingList(ParticleDescription(stored.fluidType, index, 1),
                                                           kPopDamping, kPopDampingSteps);
                }
            }
        }
    }
    // Emptied before the detach, whose listener then finds a balloon without fluid.
    mStoredParticles.clear();
    if (mAttachedSpout) {
        _detachFromSpout();
    }
}

// Spout

void RodurBalloon::attachToSpout(Spout* spout) {
    // Attaching the same spout again, or null while hanging free, changes nothing and sends no
    // report.
    if (spout == mAttachedSpout) {
        return;
    }
    if (mAttachedSpout) {
        _detachFromSpout();
    }
    if (!spout) {
        return;
    }
    // A spout feeds one balloon: the one hanging there lets go.
    if (RodurBalloon* other = spout->getRodurBalloon()) {
        other->attachToSpout(nullptr);
    }
    mAttachedSpout = spout;
    // Set after the other balloon has let go, because its release writes null to this same
    // pointer.
    spout->setRodurBalloon(this);
    if (Sprite* mouth = _mouthSprite()) {
        mouth->playAnimation("spout");
        // Hidden while attached, since _drawAttachMouth draws the current frame of this sprite
        // stretched along the neck instead.
        mouth->setVisible(false);
    }
}

void RodurBalloon::forgetSpout(Spout* spout) {
    if (spout && spout == mAttachedSpout) {
        _letGoOfSpout(false);
    }
}

void RodurBalloon::_detachFromSpout() { _letGoOfSpout(true); }

// Clears the link on both sides and brings the mouth sprite back. The mouth's scale needs no reset
// here, because update sets it from the base scale in each step.
void RodurBalloon::_letGoOfSpout(bool report) {
    if (!mAttachedSpout) {
        return;
    }
    // Cleared only while the spout still points here, so that another balloon's link is left
    // alone.
    if (mAttachedSpout->getRodurBalloon() == this) {
        mAttachedSpout->setRodurBalloon(nullptr);
    }
    // Sent while mAttachedSpout is still set, so that the listener can ask the balloon which spout
    // it is leaving.
    if (report) {
        _send(RBCR_DetachedFromSpout, std::vector<RodurBalloonStoredParticle>(), FT_Rodur);
    }
    mAttachedSpout = nullptr;
    if (Sprite* mouth = _mouthSprite()) {
        mouth->setVisible(true);
        mouth->playAnimation("bind");
        mouth->setLocalAngle(mMouthBaseAngle);
    }
}

// Step

void RodurBalloon::update(float dt) {
    Floater::update(dt);
    const int attach = _hasPointRing() ? _attachPoint() : -1;
    Vector2 mouthPoint = attach >= 0 ? mPointParticles->getParticle(attach).position : getWorldPosition();
    if (mAttachedSpout) {
        if (attach >= 0) {
            Particle& held = mPointParticles->getParticle(attach);
            // The held corner is pinned after the base class has moved the ring. Both positions
            // are set alike and the velocity is zeroed, so the jump to the mouth leaves no speed
            // behind.
            held.position = mAttachedSpout->getWorldMouthPosition(kHeldOut);
            held.oldPosition = held.position;
            held.velocity = Vector2(0.0f, 0.0f);
        }
        mouthPoint = mAttachedSpout->getWorldMouthPosition(0.0f);
    }

    if (Sprite* mouth = _mouthSprite()) {
        const Vector2 worldScale = getWorldScale();
        // The sprite takes a local position, so the world offset is divided by the scale and
        // turned back by the balloon's angle.
        mouth->setLocalPosition(VectorTools::rotateVector((mouthPoint - getWorldPosition()) / worldScale,
                                                          -getWorldAngle()));
        const float attachScale = mAttachedSpout ? mMouthSpriteAttachScaleFactor : 1.0f;
        // Dividing by the world scale cancels the balloon's growth: at a minimum of 2.35 and a
        // scale of 4.0 the factor is 0.5875, and 0.5875 * 4.0 is 2.35 again. The mouth keeps its
        // size while the body swells.
        mouth->setLocalScale(mMouthBaseScale * attachScale * (mMinScale / worldScale));
        if (mAttachedSpout) {
            // The balloon's own angle is taken off, so the mouth keeps to the spout's direction
            // however the body turns.
            mouth->setLocalAngle(
                normalizeAngle_PI(mAttachedSpout->getWorldAngle() - getWorldAngle() + mMouthBaseAngle + HALF_PI));
        }
    }

    _updateGlobalShape(false);

    // Counts the living points that are too far from their goal positions. With a reference of 8
    // and a threshold of 0.5, a point counts from a distance of 4. A reference of zero is left
    // out, because then even a point exactly at its goal would count.
    if (_hasPointRing() && !mKill && mStretchReference > 0.0f) {
        const float reach = mStretchPopThreshold * mStretchReference;
        int stretched = 0;
        for (int k = 0; k < static_cast<int>(mPointParticles->getNumParticles()); ++k) {
            const Particle& point = mPointParticles->getParticle(k);
            if (point.alive && (point.position - mGoalPositions[static_cast<size_t>(k)]).length() >= reach) {
                ++stretched;
            }
        }
        if (stretched >= mStretchPopVertThreshold) {
            _popWith(RBCR_PoppedByStretching);
        }
    }

    if (mTouchActive) {
        // Advanced by the step time, so a tap is measured in game time rather than on a clock.
        mTouchTime += dt;
    }
}

void RodurBalloon::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                       bool& remove) {
    // The default for the early return: a balloon already popped leaves the particle in the world.
    remove = false;
    if (mKill) {
        return;
    }
    if (particle.mFluidType != FT_Lava) {
        Floater::particleHasCollided(fluids, particle, shapeIndex, remove);
        return;
    }
    _popWith(RBCR_PoppedByOoze);
    // The lava that pops the balloon is used up by it.
    remove = true;
}

// Touch

void RodurBalloon::handleTouchDown(const Vector2&) {
    mTouchActive = true;
    mTouchTime = 0.0f;
}

void RodurBalloon::handleTouchMoved(const Vector2&, const Vector2&) {}

void RodurBalloon::handleTouchUp(const Vector2&) {
    // Only the end of a touch that began on the balloon is a tap.
    if (mTouchActive && mTouchTime < kTapTime) {
        // A tap on a hanging balloon just frees it; popping it by touch takes another tap. A touch
        // held for kTapTime or longer does nothing on release.
        if (mAttachedSpout) {
            _detachFromSpout();
        } else {
            _popWith(RBCR_PoppedByTouch);
        }
    }
    mTouchActive = false;
    mTouchTime = -1.0f;
}

bool RodurBalloon::handleLostTouch() { return false; }

float RodurBalloon::getTouchRadiusSlop() {
    // The wide radius helps a finger catch the balloon and forgives small slips at first; a longer
    // hold has to stay on the balloon itself.
    return (!mTouchActive || mTouchTime < kSlopTime) ? INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS : 0.0f;
}

// Drawing

void RodurBalloon::drawBackground(SpriteBatch* batch, bool debug, float lineWidth) {
    _draw(batch, debug, lineWidth);
    // With nothing stored, the four counts would tie at zero and the contaminated overlay would
    // show.
    if (!mStoredParticles.empty()) {
        const int contaminated = numParticlesOfFluidType(FT_Contaminated);
        const int steam = numParticlesOfFluidType(FT_Steam);
        const int mud = numParticlesOfFluidType(FT_Mud);
        const int rest = static_cast<int>(mStoredParticles.size()) - contaminated - steam - mud;
        const int most = std::max(std::max(contaminated, steam), std::max(mud, rest));
        // Ties go to the earlier test: 10 contaminated and 10 steam show the contaminated overlay.
        // Other fluid shows none, and does so only when it outnumbers each of these three.
        if (contaminated == most) {
            _drawSprite(batch, mContaminatedSpriteIndex, kOverlayLayer);
        } else if (steam == most) {
            _drawSprite(batch, mSteamSpriteIndex, kOverlayLayer);
        } else if (mud == most) {
            _drawSprite(batch, mMudSpriteIndex, kOverlayLayer);
        }
    }
    // A free balloon draws its front here, in the background pass; a hanging one gets its neck
    // from draw instead.
    if (!mAttachedSpout) {
        InteractiveObject::draw(batch, debug, lineWidth);
    }
}

void RodurBalloon::draw(SpriteBatch* batch, bool, float) {
    if (mAttachedSpout) {
        _drawAttachMouth(batch);
    }
}

void RodurBalloon::_drawAttachMouth(SpriteBatch* batch) {
    SharedPtr<SpriteAnimation> animation;
    Rect frame;
    // Without a drawable frame there is no texture to stretch, so no neck is drawn.
    if (!_drawableFrame(_mouthSprite(), animation, frame)) {
        return;
    }

    const int attach = _hasPointRing() ? _attachPoint() : -1;
    const Vector2 body = attach >= 0 ? mPointParticles->getParticle(attach).position : getWorldPosition();
    const Vector2 p0 = getWorldPosition().lerp(body, kNeckStart);
    const Vector2 p1 = mAttachedSpout->getWorldMouthPosition(kNeckOut);
    const Vector2 p2 = mAttachedSpout->getWorldMouthPosition(kNeckIn);
    const Vector2 d1 = (p1 - p0).normalisedCopy();
    const Vector2 d2 = (p2 - p1).normalisedCopy();
    const Vector2 e0 = d1.getPerpendicular() * kNeckHalfWidth;
    // The middle edge leans nine tenths towards the second segment, so the strip enters the spout
    // almost straight and bends before the mouth.
    const Vector2 e1 = (d1 * 0.1f + d2 * 0.9f).normalisedCopy().getPerpendicular() * kNeckHalfWidth;
    const Vector2 e2 = d2.getPerpendicular() * kNeckHalfWidth;
    const std::array<Vector2, 6> positions = {p0 + e0, p0 - e0, p1 + e1, p1 - e1, p2 + e2, p2 - e2};
    // Shares of the frame, in the same left and right pairs as the positions: 0.75 down at the
    // balloon's end and 0 inside the spout.
    const Vector2 corners[6] = {Vector2(0.0f, 0.75f), Vector2(1.0f, 0.75f), Vector2(0.0f, 0.2f),
                                Vector2(1.0f, 0.2f),  Vector2(0.0f, 0.0f),  Vector2(1.0f, 0.0f)};
    std::array<Vector2, 6> texCoords;
    for (size_t i = 0; i < texCoords.size(); ++i) {
        // Moves the shares into the frame's place in the texture: a frame that starts at 100 and
        // is 40 wide maps 1.0 to 140.
        texCoords[i] = frame.upper_left + frame.size * corners[i];
    }
    batch->drawVerts(animation->getTexture(), static_cast<unsigned int>(positions.size()), true, positions.data(),
                     texCoords.data(), nullptr, Multiply);
}

}  // namespace Cascadoria
