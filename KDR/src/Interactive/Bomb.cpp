/*
 * Runs a fuse from idle through armed and exploded to finished, reporting each step after idle
 * through one callback. Absorbed particles or an outside call light it, and from there the end
 * events of the first sprite's animations move it on. When an animation can't be played, update
 * ends the fuse instead, so a bomb without a sprite still goes off. The object asks for its own
 * removal in the update that reports the finished state.
 */
#include "Interactive/Bomb.h"

#include "GameConstants.h"

#include "SceneGraph/Sprite.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kFlashSound = 60;
const int kExplodeSound = 61;

}  // namespace

Bomb::Bomb(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false),
      mState(BS_Idle),
      mHatchThreshold(NUMBER_RODUR_PARTICLES_FOR_BOMB_HATCH),
      mAbsorbedCount(0),
      mStateChangeCallback(),
      mAbsorbTimer(0.0f),
      mBlastPower(4000.0f),
      mBlastRadius(15.0f),
      mNoAnimation(false) {
    mInteractiveType = IT_Bomb;
}

void Bomb::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* radius = properties.getValueForKey("BlastRadius")) {
        setBlastRadius(radius->asFloat());
    }
    if (const Property* power = properties.getValueForKey("BlastPower")) {
        setBlastPower(power->asFloat());
    }
}

Sprite* Bomb::_firstSprite() const { return mSprites.empty() ? nullptr : mSprites.front().sprite; }

void Bomb::_initFinished() {
    Sprite* first = _firstSprite();
    if (!first) {
        Logger::printf("KDR", Logger::ERROR, "Bomb %s: %s gives no sprite; it explodes unseen, one step after lighting\n",
                       getName().c_str(), mFilename.c_str());
        return;
    }
    first->playAnimation("BOMB_IDLE");
    first->setEventCallback(makeMemberCallback(this, &Bomb::_explosionAnimationFinished));
}

void Bomb::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex, bool& remove) {
    // The timer starts at zero and restarts with each absorbed particle, so at most one particle
    // is taken per BOMB_ABSORB_PERIOD, and none during the first period.
    if (mAbsorbTimer >= BOMB_ABSORB_PERIOD) {
        remove = false;
        if (mState == BS_Idle) {
            ++mAbsorbedCount;
            mAbsorbTimer = 0.0f;
            remove = true;
            // The comparison is strict: a threshold of 0 lights the bomb on the first absorbed
            // particle, a threshold of 2 on the third.
            if (mAbsorbedCount > mHatchThreshold) {
                setToExplode(false);
            }
        }
    }
    _handleCollision(fluids, particle, shapeIndex);
}

// Leaving idle is one-way, so a bomb caught in several blasts is lit and reported once. State and
// mNoAnimation are set before the report, so the callback sees an armed bomb.
void Bomb::setToExplode(bool immediately) {
    if (mState != BS_Idle) {
        return;
    }
    mAbsorbedCount = 0;
    mState = BS_Armed;
    mAbsorbTimer = 0.0f;
    mNoAnimation = !_playOnFirstSprite(immediately ? "BOMB_EXPLODE" : "BOMB_FLASH");
    SoundManager::getInstancePtr()->playSoundFromGroup(immediately ? kExplodeSound : kFlashSound, 1.0f, 1.0f);
    _report(BS_Armed);
}

bool Bomb::_playOnFirstSprite(const char* animation) {
    Sprite* first = _firstSprite();
    if (!first) {
        return false;
    }
    if (first->getCurrentAnimation()) {
        first->getCurrentAnimation()->stop();
    }
    return static_cast<bool>(first->playAnimation(animation));
}

// The end of the flash starts the explosion while the state stays armed; the end of the explosion
// changes the state. If the explosion can't be played after the flash, mNoAnimation hands the
// ending over to update.
void Bomb::_explosionAnimationFinished(void* parameters) {
    const SpriteEventCallbackParameters* event = static_cast<SpriteEventCallbackParameters*>(parameters);
    if (event->eventType != AET_END_REACHED || !event->animation) {
        return;
    }
    const std::string& name = event->animation->getName();
    if (name == "BOMB_FLASH") {
        mNoAnimation = !_playOnFirstSprite("BOMB_EXPLODE");
        SoundManager::getInstancePtr()->playSoundFromGroup(kExplodeSound, 1.0f, 1.0f);
    } else if (name == "BOMB_EXPLODE") {
        mState = BS_Exploded;
        _report(BS_Exploded);
    }
}

void Bomb::update(float dt) {
    InteractiveObject::update(dt);
    mAbsorbTimer += dt;
    // No animation would ever finish: the fuse ends here.
    if (mState == BS_Armed && mNoAnimation) {
        mState = BS_Exploded;
        _report(BS_Exploded);
        // Returning here keeps BS_Exploded in place until the next update, which reports
        // BS_Finished and kills the object.
        return;
    }
    if (mState == BS_Exploded) {
        mState = BS_Finished;
        _report(BS_Finished);
        setKill(true);
    }
}

void Bomb::_report(int state) {
    if (mStateChangeCallback) {
        // The report lives on the stack, so a receiver must copy what it wants to keep. Position,
        // radius and power are read at this moment, so changes made after lighting still count.
        BombCallbackParameters report{this, state, getWorldPosition(), mBlastRadius, mBlastPower};
        mStateChangeCallback->invoke(&report);
    }
}

}  // namespace Cascadoria
