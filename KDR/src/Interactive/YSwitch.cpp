/*
 * Hands each particle that enters a pipe junction straight to a random open output, and moves the
 * toggle and plug sprites to match. setYSwitchPosition changes the branch at once, while the
 * toggle catches up over later update calls. Changing the branch or its ranges clears
 * mCandidatesValid, so the next addParticles rebuilds its list through _openOutputs. A particle
 * that finds no open output starts the plug's wobble, which update plays and reports.
 */
#include "Interactive/YSwitch.h"

#include "Interactive/FluidConverter.h"

#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kFlipSoundGroup = 270;
const int kFlipLeftSound = 0;
const int kFlipRightSound = 1;
const float kLeftAngle = 120.0f * PI_OVER_ONE_EIGHTY;
// Radians per second: 120 degrees is about 2.09 radians, over 0.4 seconds about 5.24.
const float kToggleRate = kLeftAngle / YSwitch::TOGGLE_TIME;
// The plug's reports come from a little inside its rest position.
const float kPlugReportReach = 0.8f;

}  // namespace

int YSwitch::sHandOnDepth = 0;

// With these defaults the top has no outputs, the left branch has output 0 and the right has the
// rest.
YSwitch::YSwitch(const Vector2& position, float angle, const Vector2& scale)
    : Spout(position, angle, scale, nullptr, ST_YJunction),
      mYSwitchPosition(true),
      mFirstLeftSpout(0),
      mFirstRightSpout(1),
      mToggleAnimation(0),
      mToggleSpriteIndex(-1),
      mWindowSpriteIndex(-1),
      mPlugSpriteIndex(-1),
      mTogglePosition(0.0f, 0.0f),
      mToggleAngle(0.0f),
      mPlugPosition(0.0f, 0.0f),
      mPlugAngle(0.0f),
      mPlugWobbleTimer(0.0f),
      mPlugParticleTimer(0.0f),
      mConverterTimer(0.0f),
      mLightDirection(HALF_PI),
      mSwitchedCallback(),
      mCandidates(),
      mCandidatesValid(false),
      mCandidatesFromOutputs(0),
      mReportedBadRanges(false),
      mReportedLoop(false) {
    mFluidConverter = nullptr;
    mInteractiveType = IT_YSwitch;
    mInteractive = true;
}

YSwitch::~YSwitch() {}

// Properties and loading

void YSwitch::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    // Written straight to the field, not through setYSwitchPosition, so loading plays no sound,
    // turns nothing and calls no listener.
    if (const Property* position = properties.getValueForKey("YSwitchPosition")) {
        mYSwitchPosition = position->asInt() != 0;
    }
    if (const Property* left = properties.getValueForKey("FirstLeftSpout")) {
        mFirstLeftSpout = left->asInt();
    }
    if (const Property* right = properties.getValueForKey("FirstRightSpout")) {
        mFirstRightSpout = right->asInt();
    }
    if (const Property* toggle = properties.getValueForKey("ToggleSpriteIndex")) {
        mToggleSpriteIndex = toggle->asInt();
    }
    if (const Property* window = properties.getValueForKey("WindowSpriteIndex")) {
        mWindowSpriteIndex = window->asInt();
    }
    if (const Property* plug = properties.getValueForKey("PlugSpriteIndex")) {
        mPlugSpriteIndex = plug->asInt();
    }
    if (const Property* light = properties.getValueForKey("LightDirection")) {
        mLightDirection = light->asFloat() * PI_OVER_ONE_EIGHTY;
    }
    mCandidatesValid = false;
}

void YSwitch::_initFinished() {
    // -1 means no sprite and passes silently; an index without a sprite is logged here once and
    // becomes -1.
    for (int* index : {&mToggleSpriteIndex, &mWindowSpriteIndex, &mPlugSpriteIndex}) {
        if (*index != -1 && !_frontSprite(*index)) {
            Logger::printf("KDR", Logger::ERROR, "YSwitch %s: sprite %d does not exist; it is left alone\n",
                           getName().c_str(), *index);
            *index = -1;
        }
    }
    if (Sprite* toggle = _frontSprite(mToggleSpriteIndex)) {
        mTogglePosition = toggle->getLocalPosition();
    }
    // The rest pose is kept because each wobble is an offset from it, so offsets cannot add up.
    Sprite* plug = _frontSprite(mPlugSpriteIndex);
    if (plug) {
        mPlugPosition = plug->getLocalPosition();
        mPlugAngle = plug->getLocalAngle();
    }
    if (!mYSwitchPosition) {
        mToggleAngle = kLeftAngle;
    }
    // The window's highlight keeps to the light however the switch is turned.
    if (Sprite* window = _frontSprite(mWindowSpriteIndex)) {
        // Taking off the world angle cancels the switch's own turn: with light at 90 degrees and a
        // switch turned 30, the local angle is -30.
        window->setLocalAngle(mLightDirection - getWorldAngle() - HALF_PI);
    }
    // Flips the current scale, so a second run would undo the mirroring.
    if (plug && differenceBetweenAngles(mLightDirection, mPlugAngle + HALF_PI + getWorldAngle()) < 0.0f) {
        const Vector2 scale = plug->getLocalScale();
        plug->setLocalScale(Vector2(-scale.x, scale.y));
    }
    _placeToggle();
}

// The position

void YSwitch::handleTouchDown(const Vector2&) { setYSwitchPosition(!getYSwitchPosition()); }

void YSwitch::setYSwitchPosition(bool right) {
    if (right == mYSwitchPosition) {
        return;
    }
    mYSwitchPosition = right;
    // Cleared before the callback, so a listener that sends a particle from there already meets
    // the new branch.
    mCandidatesValid = false;
    SoundManager::getInstancePtr()->playSoundSpecific(kFlipSoundGroup, right ? kFlipRightSound : kFlipLeftSound, 1.0f);
    // The turn starts from the present angle, so a flip in mid-turn reverses without a jump.
    mToggleAnimation = right ? 2 : 1;
    if (mSwitchedCallback) {
        YSwitchSwitchedCallbackParameters parameters{this};
        mSwitchedCallback->invoke(&parameters);
    }
}

// Passing particles

const std::vector<Spout::SpoutConnection>& YSwitch::_openOutputs() {
    const size_t outputs = mConnectedSpouts.size();
    // The base class owns the connections and cannot clear the flag, so a changed count also
    // forces a rebuild.
    if (mCandidatesValid && mCandidatesFromOutputs == outputs) {
        return mCandidates;
    }
    const int count = static_cast<int>(outputs);
    const int firstLeft = clampi(mFirstLeftSpout, 0, count);
    // Clamping to firstLeft keeps the ranges from crossing, which the iterators below need. With 3
    // outputs, 1 and 5 become 1 and 3: top 0, left 1 and 2, right empty.
    const int firstRight = clampi(mFirstRightSpout, firstLeft, count);
    // Without outputs even the defaults 0 and 1 would be clamped, hence the test on count.
    if (count > 0 && (firstLeft != mFirstLeftSpout || firstRight != mFirstRightSpout) && !mReportedBadRanges) {
        Logger::printf("KDR", Logger::ERROR,
                       "YSwitch %s: branches from %d and %d reach past its %d outputs; they end at the last\n",
                       getName().c_str(), mFirstLeftSpout, mFirstRightSpout, count);
        mReportedBadRanges = true;
    }
    mCandidates.assign(mConnectedSpouts.begin(), mConnectedSpouts.begin() + firstLeft);
    if (mYSwitchPosition) {
        mCandidates.insert(mCandidates.end(), mConnectedSpouts.begin() + firstRight, mConnectedSpouts.end());
    } else {
        mCandidates.insert(mCandidates.end(), mConnectedSpouts.begin() + firstLeft,
                           mConnectedSpouts.begin() + firstRight);
    }
    mCandidatesValid = true;
    mCandidatesFromOutputs = outputs;
    return mCandidates;
}

int YSwitch::addParticles(const ParticleDescription& particle, int, YSwitchPort port, int fluidTypeOverride,
                          float drynessOverride) {
    if ((port == YSP_Left && mYSwitchPosition) || (port == YSP_Right && !mYSwitchPosition)) {
        return AR_Refused;
    }
    // Sixteen nested hand-ons go through and the next is refused; the counter is shared by all
    // switches.
    if (sHandOnDepth >= MAX_HAND_ON_DEPTH) {
        if (!mReportedLoop) {
            Logger::printf("KDR", Logger::ERROR, "YSwitch %s: particles go round a loop of switches; it refuses them\n",
                           getName().c_str());
            mReportedLoop = true;
        }
        return AR_Refused;
    }
    const std::vector<SpoutConnection>& candidates = _openOutputs();
    if (candidates.empty()) {
        // Restarts only after a wobble has ended, so steady arrivals do not hold it at its start.
        // Adding keeps the overshoot: -0.01 becomes 0.165.
        if (mPlugWobbleTimer <= 0.0f) {
            mPlugWobbleTimer += PLUG_WOBBLE_TIME;
        }
        return AR_Refused;
    }
    if (mFluidConverter) {
        fluidTypeOverride = mFluidConverter->getFluidType();
        drynessOverride = mFluidConverter->getFluidDryness();
    }
    // No return may come between these two steps, or the shared count would stay raised for every
    // switch.
    ++sHandOnDepth;
    const int result = _addParticleToRandomSpout(particle, candidates, fluidTypeOverride, drynessOverride);
    --sHandOnDepth;
    // At most one report per 0.1 seconds of update time, with or without a converter.
    if (result != AR_Refused && mConverterTimer >= CONVERTER_PARTICLE_FREQUENCY) {
        mConverterTimer = 0.0f;
        _sendYSwitchReport(YCR_PassedThrough, getWorldPosition());
    }
    return result;
}

void YSwitch::_sendYSwitchReport(int reason, const Vector2& position) {
    if (!mStateChangeCallback) {
        return;
    }
    YSwitchCallbackParameters parameters;
    parameters.ySwitch = this;
    parameters.reason = reason;
    parameters.position = position;
    parameters.wobble = mPlugWobbleTimer;
    parameters.fluidConverter = mFluidConverter;
    mStateChangeCallback->invoke(&parameters);
}

// One step

void YSwitch::update(float dt) {
    // Goes past Spout to InteractiveObject, so any per-step work of Spout's own is left out.
    InteractiveObject::update(dt);
    _turnToggle(dt);
    if (mConverterTimer <= CONVERTER_PARTICLE_FREQUENCY) {
        mConverterTimer += dt;
    }
    _placeToggle();
    _wobblePlug(dt);
}

void YSwitch::_turnToggle(float dt) {
    if (mToggleAnimation == 1) {
        mToggleAngle += kToggleRate * dt;
        if (mToggleAngle >= kLeftAngle) {
            mToggleAnimation = 0;
        }
    } else if (mToggleAnimation == 2) {
        mToggleAngle -= kToggleRate * dt;
        if (mToggleAngle <= 0.0f) {
            mToggleAnimation = 0;
        }
    }
    // A 0.1 second step turns 30 degrees; the clamp trims whatever the last step overshoots.
    mToggleAngle = clampf(mToggleAngle, 0.0f, kLeftAngle);
}

void YSwitch::_placeToggle() {
    if (Sprite* toggle = _frontSprite(mToggleSpriteIndex)) {
        toggle->setLocalPosition(mTogglePosition);
        toggle->setLocalAngle(mToggleAngle + kLeftAngle);
    }
}

void YSwitch::_wobblePlug(float dt) {
    Sprite* plug = _frontSprite(mPlugSpriteIndex);
    if (!plug) {
        return;
    }
    if (mPlugWobbleTimer <= 0.0f) {
        plug->setLocalPosition(mPlugPosition);
        plug->setLocalAngle(mPlugAngle);
        return;
    }
    // The timer falls from 0.175 to 0, so this is one full sine swing run backwards. At 0.13125, w
    // is -1: the plug is turned 6 degrees past rest and shifted 0.45 back.
    const float w = std::sin(TWO_PI * mPlugWobbleTimer / PLUG_WOBBLE_TIME);
    plug->setLocalAngle(mPlugAngle - PLUG_WOBBLE_ANGLE_AMOUNT * PI_OVER_ONE_EIGHTY * w);
    plug->setLocalPosition(mPlugPosition +
                           VectorTools::rotateVector(Vector2(PLUG_WOBBLE_TRANS_AMOUNT * w, 0.0f), mPlugAngle));
    int reason = YCR_PlugWobbles;
    // The spray timer counts only while the plug wobbles and carries over between wobbles;
    // subtracting keeps the remainder.
    if (mPlugParticleTimer > PLUG_PARTICLE_FREQUENCY) {
        reason = YCR_PlugSprays;
        mPlugParticleTimer -= PLUG_PARTICLE_FREQUENCY;
    }
    _sendYSwitchReport(
        reason, getWorldPosition() + VectorTools::rotateVector(mPlugPosition, getLocalAngle()) * kPlugReportReach);
    // The timers move last, so the report carries the value this pose was drawn with.
    mPlugParticleTimer += dt;
    mPlugWobbleTimer -= dt;
}

// Ports

YSwitchPort YSwitch::strToYSwitchPort(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "left") {
        return YSP_Left;
    }
    if (lower == "right") {
        return YSP_Right;
    }
    return YSP_Top;
}

std::string YSwitch::ySwitchPortToStr(YSwitchPort port) {
    switch (port) {
        case YSP_Left:
            return "left";
        case YSP_Right:
            return "right";
        default:
            return "top";
    }
}

}  // namespace Cascadoria
