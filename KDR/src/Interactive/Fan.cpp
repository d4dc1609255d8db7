/*
 * Animates a fan or vacuum and reports when it switches and, while it runs, once per update that
 * it moves particles. Whether it runs is decided by its source: the connected drain if there is
 * one, otherwise the fan itself. update first moves the parts by the known state and then compares
 * that state with the source, so gears and pumps start moving one update after the switch. Gear
 * numbers index the sprites and blade numbers the background sprites; rest poses are stored once
 * at initialisation and pumps are added through connectPump.
 */
#include "Interactive/Fan.h"

#include "GameConstants.h"
#include "Interactive/Spout.h"

#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Reading stops at the first text that isn't an integer: "3 5 x 7" gives 3 and 5, and "3,5" gives
// just 3. Values are appended, so setting the same property twice lengthens the list.
void appendIntegers(const std::string& text, std::vector<int>& out) {
    std::istringstream stream(text);
    int value = 0;
    while (stream >> value) {
        out.push_back(value);
    }
}

}  // namespace

Fan::Fan(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, false),
      mFanOn(false),
      mFanType(FT_Fan),
      mGears(),
      mFans(),
      mStateChangeCallback(),
      mParticleCallback(),
      mDrain(nullptr),
      mPumps(),
      mSpriteRestPositions(),
      mSpriteRestAngles() {
    mInteractiveType = IT_Fan;
}

void Fan::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* gears = properties.getValueForKey("Gears")) {
        appendIntegers(gears->asString(), mGears);
    }
    if (const Property* type = properties.getValueForKey("FanType")) {
        // Case is ignored, and a value other than "vacuum" means a fan.
        mFanType = StringHelper::toLower(type->asString()) == "vacuum" ? FT_Vacuum : FT_Fan;
    }
    if (const Property* fans = properties.getValueForKey("Fans")) {
        appendIntegers(fans->asString(), mFans);
    }
}

void Fan::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex, bool& remove) {
    remove = false;
    _handleCollision(fluids, particle, shapeIndex);
}

// Records the pump's pose as its rest pose, so it must be called while the pump is unscaled by the
// pumping motion. The pointer must not be null and has to stay valid as long as the fan updates.
void Fan::connectPump(InteractiveObject* pump) {
    PumpInfo info;
    info.pump = pump;
    const PropertyList properties = pump->getProperties();
    const Property* root = properties.getValueForKey("PumpRootPosition");
    info.rootInPumpSpace = root ? root->asVector2() : Vector2(0.0f, 0.0f);
    info.restScale = pump->getLocalScale();
    info.angleOffset = pump->getWorldAngle() - getWorldAngle();
    // The same root point is kept in both spaces, so _pumpTubes can pin the pump to the fan there.
    info.rootInFanSpace = inverseTransformPoint(pump->transformPoint(info.rootInPumpSpace));
    mPumps.push_back(info);
}

// Indices come from property text, so a negative or too large one gives null and the callers skip
// it.
Sprite* Fan::_spriteAt(const std::vector<SpriteInfo>& sprites, int index) {
    return index >= 0 && static_cast<size_t>(index) < sprites.size() ? sprites[static_cast<size_t>(index)].sprite
                                                                      : nullptr;
}

void Fan::_logMissingSprites(const std::vector<int>& indices, const std::vector<SpriteInfo>& sprites,
                             const char* what) const {
    for (int index : indices) {
        if (!_spriteAt(sprites, index)) {
            Logger::printf("KDR", Logger::ERROR, "Fan %s: %s sprite %d does not exist (%zu sprites); ignored\n",
                           getName().c_str(), what, index, sprites.size());
        }
    }
}

void Fan::_initFinished() {
    _logMissingSprites(mGears, mSprites, "gear");
    _logMissingSprites(mFans, mBackgroundSprites, "blade");
    // The rest lists run parallel to mSprites; leaving an entry out would shift the poses of the
    // sprites after it.
    for (const SpriteInfo& info : mSprites) {
        mSpriteRestPositions.push_back(info.sprite->getLocalPosition());
        mSpriteRestAngles.push_back(info.sprite->getLocalAngle());
    }
    for (int index : mFans) {
        Sprite* blade = _spriteAt(mBackgroundSprites, index);
        if (!blade) {
            continue;
        }
        // The animation is started and then held at speed zero, so that _windBlades has a current
        // animation whose speed it can set.
        blade->playAnimation("On", 0.01f);
        if (blade->getCurrentAnimation()) {
            blade->getCurrentAnimation()->setPlaybackSpeedScale(0.0f);
        }
    }
    // With the vacuum off, a full timer means the blades have already run down. Starting from 0
    // would show them at full speed and slowing.
    mVacuumTimer = FAN_ACTIVATE_LENGTH;
}

// The cast drops const because the callbacks take a pointer they may modify.
InteractiveObject* Fan::_source() const {
    return mDrain ? static_cast<InteractiveObject*>(mDrain) : const_cast<Fan*>(this);
}

void Fan::update(float dt) {
    InteractiveObject::update(dt);
    if (mFanOn) {
        _turnGears(dt);
        _pumpTubes();
        if (mFanType == FT_Vacuum) {
            _shake();
        }
    }
    if (mFanType == FT_Fan) {
        _windBlades();
    }
    InteractiveObject* source = _source();
    const int fromDrain = mDrain ? 1 : 0;
    if (source->getVacuumOn() != mFanOn) {
        _setState(source->getVacuumOn());
    }
    if (source->getVacuumOn() && mParticleCallback) {
        FanParticleCallbackParameters wind{source, fromDrain};
        mParticleCallback->invoke(&wind);
    }
}

void Fan::_turnGears(float dt) {
    // The speed grows from 90 to 360 degrees per second as the force goes from 10 to 100.
    const float speed = lerp(90.0f, 360.0f, getInterpVal(mVacuumForce, 10.0f, 100.0f));
    for (int index : mGears) {
        if (Sprite* gear = _spriteAt(mSprites, index)) {
            gear->setLocalAngle(gear->getLocalAngle() + degToRad(speed * dt));
        }
    }
}

void Fan::_pumpTubes() {
    const float t = mVacuumTimer;
    for (size_t i = 0; i < mPumps.size(); ++i) {
        const PumpInfo& info = mPumps[i];
        // Neighbouring pumps are a quarter cycle apart. At t = 0 the first has d = 0 and the
        // second d = 0.2, which makes it 1.2 times as wide and 0.8 times as high.
        const float d = std::sin(t * 10.0f + static_cast<float>(i) * HALF_PI) * 0.2f;
        info.pump->setLocalScale(Vector2(info.restScale.x * (1.0f + d), info.restScale.y * (1.0f - d)));
        info.pump->setLocalAngle(getWorldAngle() + info.angleOffset);
        // Scale and angle must be set first, because transformVector uses them to find where the
        // root now lies; subtracting that keeps the root still while the pump stretches.
        info.pump->setLocalPosition(transformPoint(info.rootInFanSpace) - info.pump->transformVector(info.rootInPumpSpace));
    }
}

void Fan::_shake() {
    const float t = mVacuumTimer;
    const float c = std::cos(t * 10.0f);
    const float s = std::sin(t * 20.0f);
    const float wobble = std::sin(t * 8.0f) * 0.075f;
    const Vector2 shake = VectorTools::rotateVector(Vector2(c * 0.1f, 0.0f), s);
    const size_t count = std::min(mSprites.size(), mSpriteRestPositions.size());
    for (size_t j = 0; j < count; ++j) {
        Sprite* sprite = mSprites[j].sprite;
        // Offsets are added to the rest pose and not to the current one, so the sprites don't
        // drift.
        sprite->setLocalPosition(mSpriteRestPositions[j] + shake);
        // Gears share the shaking but keep the angle that _turnGears builds up; resetting it here
        // would stop them from turning.
        const bool gear = std::find(mGears.begin(), mGears.end(), static_cast<int>(j)) != mGears.end();
        if (!gear) {
            sprite->setLocalAngle(mSpriteRestAngles[j] + wobble);
        }
    }
}

void Fan::_windBlades() {
    const float wound = clampf(mVacuumTimer / FAN_ACTIVATE_LENGTH, 0.0f, 1.0f);
    // A quarter into the timer, a fan switched on has r = 0.25 and plays at 0.5, and one switched
    // off has r = 0.75 and plays at 1.5.
    const float r = mVacuumOn ? wound : 1.0f - wound;
    for (int index : mFans) {
        Sprite* blade = _spriteAt(mBackgroundSprites, index);
        if (blade && blade->getCurrentAnimation()) {
            blade->getCurrentAnimation()->setPlaybackSpeedScale(2.0f * r);
        }
    }
}

void Fan::_setState(bool on) {
    // The callback runs before mFanOn changes, so a receiver should take the new state from the
    // parameters.
    if (on != mFanOn && mStateChangeCallback) {
        FanCallbackParameters change{_source(), mDrain ? 1 : 0, on};
        mStateChangeCallback->invoke(&change);
    }
    mFanOn = on;
}

}  // namespace Cascadoria
