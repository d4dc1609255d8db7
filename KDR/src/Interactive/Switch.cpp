/*
 * Turns a switch on through fluid contact or an outside call and passes the change on to connected
 * objects, animations, sounds and a callback. Changes go through _setState, which ignores a call
 * that changes nothing. A flip switch does not turn itself off; a momentary one counts a timer
 * down in update and turns off at zero, and a contact refills the timer by pressing the nearest
 * button. Buttons are sprite indices paired by position with pressed flags, and update slides the
 * sprites toward what the flags say.
 */
#include "Interactive/Switch.h"

#include "Fluids.h"
#include "GameConstants.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Units per second along the button's line of travel; at the default distances of 4 out and 2 in,
// a full press takes (4 - 2) / 4 = 0.5 seconds.
const float kButtonSpeed = 4.0f;
const float kGearDegreesPerSecond = 90.0f;
const int kButtonPressSound = 100;
const int kButtonReleaseSound = 101;

}  // namespace

Switch::Switch(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false),
      mSwitchType(ST_Flip),
      mOn(false),
      mMomentaryTimer(0.0f),
      mMomentaryTimeout(SWITCH_MOMENTARY_DEFAULT_TIMEOUT),
      mConnectedObjects(),
      mButtons(),
      mButtonPressed(),
      mButtonIn(2.0f),
      mButtonOut(4.0f),
      mSpoutCollisionIndex(-1),
      mStateChangeCallback() {
    mInteractiveType = IT_Switch;
}

void Switch::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* type = properties.getValueForKey("SwitchType")) {
        const std::string lower = StringHelper::toLower(type->asString());
        if (lower == "flip") {
            mSwitchType = ST_Flip;
        } else if (lower == "momentary") {
            mSwitchType = ST_Momentary;
        }
    }
    if (const Property* timeout = properties.getValueForKey("MomentaryTimeout")) {
        mMomentaryTimeout = timeout->asFloat();
    }
    if (const Property* startOn = properties.getValueForKey("StartOn")) {
        // Goes through _setState like any other change, so starting on also signals objects and a
        // callback that are already attached.
        _setState(startOn->asInt() == 1);
    }
    // The buttons must be numbered without a gap: Button0, Button1 and Button3 yield two buttons.
    for (int i = 0;; ++i) {
        const Property* button = properties.getValueForKey("Button" + std::to_string(i));
        if (!button) {
            break;
        }
        mButtons.push_back(button->asInt());
    }
    if (const Property* in = properties.getValueForKey("ButtonIn")) {
        mButtonIn = in->asFloat();
    }
    if (const Property* out = properties.getValueForKey("ButtonOut")) {
        mButtonOut = out->asFloat();
    }
    if (const Property* index = properties.getValueForKey("SpoutCollisionIndex")) {
        mSpoutCollisionIndex = index->asInt();
    }
    // Sized only after the list is complete, because the rest of the code indexes both vectors
    // with the same number.
    mButtonPressed.assign(mButtons.size(), false);
}

// Bad indices are logged but stay in place; the code that uses them checks the range again and
// skips them.
void Switch::_initFinished() {
    for (size_t i = 0; i < mButtons.size(); ++i) {
        if (!_buttonSprite(i)) {
            Logger::printf("KDR", Logger::ERROR, "Switch %s: button sprite %d does not exist (%zu sprites); ignored\n",
                           getName().c_str(), mButtons[i], mSprites.size());
        }
    }
    if (mGearIndex >= 0 && static_cast<size_t>(mGearIndex) >= mSprites.size()) {
        Logger::printf("KDR", Logger::ERROR, "Switch %s: gear sprite %d does not exist (%zu sprites); no gear turns\n",
                       getName().c_str(), mGearIndex, mSprites.size());
    }
    if (mSpoutCollisionIndex >= getShapeCount()) {
        Logger::printf("KDR", Logger::ERROR,
                       "Switch %s: SpoutCollisionIndex %d names no shape (%d shapes); every shape triggers it\n",
                       getName().c_str(), mSpoutCollisionIndex, getShapeCount());
    }
    if (mSprites.empty()) {
        return;
    }
    // One callback is enough: the turning animations are started on all sprites together, and
    // _animationEvent answers for all of them.
    Sprite* first = mSprites.front().sprite;
    first->playAnimation(mOn ? "IDLE_ON" : "IDLE");
    first->setEventCallback(makeMemberCallback(this, &Switch::_animationEvent));
}

void Switch::update(float dt) {
    InteractiveObject::update(dt);
    if (mSwitchType == ST_Momentary && mOn) {
        mMomentaryTimer -= dt;
        if (mMomentaryTimer <= 0.0f) {
            _setState(false);
        }
    }
    if (mOn && mGearIndex >= 0 && static_cast<size_t>(mGearIndex) < mSprites.size()) {
        Sprite* gear = mSprites[static_cast<size_t>(mGearIndex)].sprite;
        gear->setLocalAngle(gear->getLocalAngle() + degToRad(kGearDegreesPerSecond * dt));
    }
    for (size_t i = 0; i < mButtons.size(); ++i) {
        Sprite* button = _buttonSprite(i);
        if (!button) {
            continue;
        }
        // The button moves along the line from the local origin through its position. Pressed at
        // distance 4 with a dt of 0.1, it goes to 3.6. The targets are also the clamp limits, so a
        // long step cannot overshoot; mButtonIn must not exceed mButtonOut.
        Vector2 direction = button->getLocalPosition();
        const float length = direction.normalise();
        const float target = mButtonPressed[i] ? mButtonIn : mButtonOut;
        const float moved =
            clampf(length + kButtonSpeed * dt * static_cast<float>(signf(target - length)), mButtonIn, mButtonOut);
        button->setLocalPosition(direction * moved);
    }
}

bool Switch::_triggers(Fluids* fluids, const ParticleDescription& particle, int shapeIndex) const {
    // Without a usable trigger shape every shape of the switch triggers it.
    if (mSpoutCollisionIndex < 0 || mSpoutCollisionIndex >= getShapeCount()) {
        return true;
    }
    if (shapeIndex == mSpoutCollisionIndex) {
        return true;
    }
    const Vector2& position =
        fluids->getParticlesForFluid(particle.mFluidType)->getParticle(particle.mParticleIndex).position;
    // The contact may be reported for another shape that overlaps the spout shape, so the
    // particle's own position decides.
    return shapeContains(position, mSpoutCollisionIndex);
}

void Switch::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex, bool& remove) {
    remove = false;
    if (!_triggers(fluids, particle, shapeIndex)) {
        _handleCollision(fluids, particle, shapeIndex);
        return;
    }
    if (!mOn) {
        _setState(true);
        if (mSwitchType == ST_Flip) {
            remove = true;
        }
    }
    // Stands outside the mOn test, so contacts on a switch that is already on keep it on.
    if (mSwitchType == ST_Momentary) {
        _triggerMomentary(fluids->getParticlesForFluid(particle.mFluidType)->getParticle(particle.mParticleIndex).position);
    }
    _handleCollision(fluids, particle, shapeIndex);
}

void Switch::triggerMomentary(const Vector2& worldPoint) {
    if (!mOn) {
        _setState(true);
    }
    _triggerMomentary(worldPoint);
}

void Switch::_setState(bool on) {
    if (on == mOn) {
        return;
    }
    // Set before the signals go out, so a listener that asks isOn sees the new state.
    mOn = on;
    _playOnAllSprites(on ? "TURN_ON" : "TURN_OFF");
    for (InteractiveObject* object : mConnectedObjects) {
        object->setMotorOn(on);
    }
    if (!on) {
        for (size_t i = 0; i < mButtonPressed.size(); ++i) {
            if (mButtonPressed[i]) {
                SoundManager::getInstancePtr()->playSoundFromGroup(kButtonReleaseSound, 1.0f, 1.0f);
            }
            mButtonPressed[i] = false;
        }
    }
    _report(on ? 0 : 1);
}

void Switch::_report(int state) {
    if (mStateChangeCallback) {
        // Lives on the stack, so the pointer handed to the callback is good only during the call.
        SwitchCallbackParameters change{this, state};
        mStateChangeCallback->invoke(&change);
    }
}

// Presses the nearest usable button; on a tie the earlier one wins because the comparison is
// strict. Without a usable button the timer is left alone. Buttons pressed earlier stay in until
// the switch turns off.
void Switch::_triggerMomentary(const Vector2& worldPoint) {
    int best = -1;
    float bestDistance = 99999.9f;
    for (size_t i = 0; i < mButtons.size(); ++i) {
        const Sprite* button = _buttonSprite(i);
        if (!button) {
            continue;
        }
        const float distance = (worldPoint - button->getWorldPosition()).length();
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0) {
        return;
    }
    if (!mButtonPressed[static_cast<size_t>(best)]) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kButtonPressSound, 1.0f, 1.0f);
    }
    mButtonPressed[static_cast<size_t>(best)] = true;
    // Refilled, not added to: with a timeout of 3 and 1 left, the timer goes back to 3.
    mMomentaryTimer = mMomentaryTimeout;
}

Sprite* Switch::_buttonSprite(size_t button) const {
    const int index = mButtons[button];
    return index >= 0 && static_cast<size_t>(index) < mSprites.size() ? mSprites[static_cast<size_t>(index)].sprite
                                                                       : nullptr;
}

void Switch::_playOnAllSprites(const char* animation) {
    for (const SpriteInfo& info : mSprites) {
        info.sprite->playAnimation(animation);
    }
}

void Switch::_animationEvent(void* parameters) {
    const SpriteEventCallbackParameters* event = static_cast<SpriteEventCallbackParameters*>(parameters);
    if (event->eventType != AET_END_REACHED || !event->animation) {
        return;
    }
    const std::string& name = event->animation->getName();
    if (name == "TURN_ON" || name == "TURN_OFF") {
        // Chosen by mOn and not by the animation that ended, so the idle fits the state even if
        // the switch changed meanwhile.
        _playOnAllSprites(mOn ? "IDLE_ON" : "IDLE");
    }
}

}  // namespace Cascadoria
