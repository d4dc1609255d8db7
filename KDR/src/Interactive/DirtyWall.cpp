/*
 * Collects touching water during collisions and turns it into mud in the next update, while the
 * first touch by water, ooze or contaminated water starts a countdown that ends in removal. One
 * value, mFade, falls from 1 to 0 and drives both the dust and the sprite's colour. Dust leaves
 * through the callback, one call per puff.
 */
#include "Interactive/DirtyWall.h"

#include "GameConstants.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kTouchSound = 302;
// At 0.5 per second mFade needs two seconds to go from 1 to 0.
const float kFadeRate = 0.5f;
const float kDustPerSecond = 150.0f;

}  // namespace

DirtyWall::DirtyWall(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, false, false),
      mFluids(fluids),
      mStateChangeCallback(),
      mTouched(false),
      mFade(1.0f),
      mEmitAccumulator(0.0f),
      mParticleArea(0.0f, 0.0f),
      mRodurToConvert() {}

void DirtyWall::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* area = properties.getValueForKey("ParticleArea")) {
        mParticleArea = area->asVector2();
    }
}

void DirtyWall::_touch() {
    if (!mTouched) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kTouchSound, 1.0f, 1.0f);
    }
    mTouched = true;
}

void DirtyWall::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                    bool& remove) {
    switch (particle.mFluidType) {
        case FT_Rodur:
            _touch();
            // The particle is queued as a copy and stays water until update converts it.
            mRodurToConvert.push_back(particle);
            remove = false;
            break;
        case FT_Lava:
            _touch();
            remove = true;
            break;
        case FT_Contaminated:
            _touch();
            remove = false;
            break;
        default:
            remove = false;
            break;
    }
    _handleCollision(fluids, particle, shapeIndex);
}

void DirtyWall::update(float dt) {
    InteractiveObject::update(dt);
    // Conversion comes before the touched test and the kill below, so water that arrived before
    // the wall's last update still becomes mud.
    _convertWater();
    if (!mTouched) {
        return;
    }
    if (mStateChangeCallback) {
        _emitDust(dt);
    }
    mFade -= dt * kFadeRate;
    if (mFade <= 0.0f) {
        setKill(true);
        return;
    }
    if (!mSprites.empty()) {
        // The sprite keeps full colour until mFade drops below 0.75, half a second after the
        // start; at 0.375 it is at half.
        const float k = clampf(mFade / 0.75f, 0.0f, 1.0f);
        mSprites.front().sprite->setColor(Color(k, k, k, k));
    }
}

// Only particles still live are converted: one removed by something else in this step is
// not brought back as mud.
void DirtyWall::_convertWater() {
    if (mFluids) {
        for (const ParticleDescription& particle : mRodurToConvert) {
            // The queued copy may be out of date, so the live particle is looked up by its index
            // as well.
            if (!particle.mIsLive || !mFluids->getParticlesForFluid(particle.mFluidType)->getParticle(particle.mParticleIndex).alive) {
                continue;
            }
            const int index = mFluids->changeParticleToFluidType(FT_Mud, particle);
            if (index >= 0) {
                mFluids->getParticlesForFluid(FT_Mud)->getParticle(index).dryness = 0.0f;
            }
        }
    }
    // The queue is emptied even without fluids, so it can't grow and no old index is used in a
    // later step.
    mRodurToConvert.clear();
}

void DirtyWall::_emitDust(float dt) {
    const DirtyWallCallbackParameters dust(getWorldPosition(), getWorldAngle(), mParticleArea);
    // This holds until mFade falls below 0.5, which is the first second.
    if (1.0f - mFade <= 0.5f) {
        mEmitAccumulator += slerpin(0.0f, kDustPerSecond, 1.0f - mFade / 0.5f) * dt;
    }
    // Fractions carry over: 2.5 sends two puffs and keeps 0.5 for the next update. Each puff gets
    // its own copy, so a receiver that alters the parameters doesn't affect the next one.
    while (mEmitAccumulator >= 1.0f) {
        mEmitAccumulator -= 1.0f;
        DirtyWallCallbackParameters sent = dust;
        mStateChangeCallback->invoke(&sent);
    }
}

}  // namespace Cascadoria
