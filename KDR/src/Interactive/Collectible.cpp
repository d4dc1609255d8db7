/*
 * Shows a buried item as a glow and a picture, both background sprites, and hands it over once it
 * is dug free. setExposed just records the new state and raises a flag; the next update invokes
 * the collected callback and starts the fade, after which the object is killed. An item whose
 * database row is already unlocked is shown at half opacity but can still be collected. Collecting
 * and fading work without sprites, while the idle motion needs both.
 */
#include "Interactive/Collectible.h"

#include "GameConstants.h"
#include "PlayerDatabase.h"

#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The rate is in radians per second of state time, so one swing takes about 0.79 seconds.
const float kWiggleRate = 8.0f;
const float kWiggleDegrees = 2.5f;
const float kPulseShare = 0.1f;
// _fade computes its opacity as one minus the timer, which reaches zero at this length only while
// the length is 1.
const float kFadeLength = 1.0f;

}  // namespace

Collectible::Collectible(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, false, true),
      mExposedState(ES_Hidden),
      mStateTimer(0.0f),
      mRestScale(1.0f, 1.0f),
      mPendingCollect(false),
      mCollectedCallback(),
      mFadeTimer(-1.0f),
      mCollectibleID(-1),
      mBartleMode(false),
      mOpacity(1.0f),
      mFaded(false),
      mGhost(false),
      mSpinStep(randomRange(0.01f, 0.015f)) {
    // Half of the items spin the other way. The step is in radians per update and isn't scaled by
    // dt.
    if (std::rand() % 2 == 0) {
        mSpinStep = -mSpinStep;
    }
    mInteractiveType = IT_Collectible;
}

void Collectible::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    // BartleMode has to be read before the id is looked up, because it selects the table that
    // _collectedBefore queries.
    if (const Property* bartle = properties.getValueForKey("BartleMode")) {
        mBartleMode = bartle->asInt() == 1;
    }
    const Property* id = properties.getValueForKey("CollectibleID");
    if (!id) {
        return;
    }
    mCollectibleID = id->asInt();
    if (_collectedBefore()) {
        turnToGhost();
    }
}

// The id goes to the database as the parsed integer, bound as a parameter.
bool Collectible::_collectedBefore() const {
    const char* table = mBartleMode ? PlayerDatabase::FoodInfoTable : PlayerDatabase::CollectibleInfoTable;
    const char* idColumn = mBartleMode ? FoodInfoFieldNames[FI_ID] : CollectibleFieldNames[CI_ID];
    const char* unlockedColumn = mBartleMode ? FoodInfoFieldNames[FI_Unlocked] : CollectibleFieldNames[CI_Unlocked];
    DatabaseIterator row(unlockedColumn, table, std::string(idColumn) + " = ?", DatabaseValues{Property(mCollectibleID)});
    return row.next() && row.getBoolAtIndex(0);
}

Sprite* Collectible::_glow() const { return mBackgroundSprites.size() > 0 ? mBackgroundSprites[0].sprite : nullptr; }

Sprite* Collectible::_picture() const { return mBackgroundSprites.size() > 1 ? mBackgroundSprites[1].sprite : nullptr; }

void Collectible::turnToGhost() {
    const Color half(0.5f, 0.5f, 0.5f, 0.5f);
    if (Sprite* glow = _glow()) {
        glow->setColor(half);
    }
    if (Sprite* picture = _picture()) {
        picture->setColor(half);
    }
    // The fade multiplies by this value, so a ghost starts fading from half opacity instead of
    // jumping to full. It is set even when there are no sprites to colour.
    mOpacity = 0.5f;
    mGhost = true;
}

// Repeating the current state does nothing, so the timer behind the wiggle and pulse runs on and
// an exposed item isn't queued again.
void Collectible::setExposed(ExposedState state) {
    if (state == mExposedState) {
        return;
    }
    mExposedState = state;
    mStateTimer = 0.0f;
    if (state == ES_Exposed) {
        mPendingCollect = true;
    }
}

Vector2 Collectible::getSpriteWorldSize() const {
    const Sprite* picture = _picture();
    if (!picture) {
        return Vector2(0.0f, 0.0f);
    }
    const Vector2 scale = picture->getWorldScale();
    const Vector2 size = picture->getCurrentSize();
    return Vector2(scale.x * size.x, scale.y * size.y);
}

void Collectible::particleHasCollided(Fluids*, const ParticleDescription&, int, bool& remove) { remove = false; }

void Collectible::_initFinished() {
    if (mBackgroundSprites.size() < 2) {
        Logger::printf("KDR", Logger::ERROR,
                       "Collectible %s: %s gives %zu background sprites of the two it shows; it is collected unseen\n",
                       getName().c_str(), mFilename.c_str(), mBackgroundSprites.size());
        return;
    }
    // The pulse is computed from this stored scale; scaling the current one would add up from
    // update to update.
    mRestScale = _picture()->getLocalScale();
}

void Collectible::update(float dt) {
    InteractiveObject::update(dt);
    mStateTimer += dt;
    // The fade runs before the collection below, so the update that collects leaves the timer at 0
    // and the fade first advances in the next one. A negative timer means not collected yet.
    if (mFadeTimer >= 0.0f && !mFaded) {
        _fade(dt);
    }
    if (mPendingCollect) {
        mPendingCollect = false;
        // An item covered again before this update is not collected, although its flag was raised.
        if (mExposedState == ES_Exposed) {
            if (mCollectedCallback) {
                CollectedCallbackParameters collected{this};
                mCollectedCallback->invoke(&collected);
            }
            mFadeTimer = 0.0f;
        }
    }
    // The motion below uses both sprites without null checks and relies on this return.
    if (mBackgroundSprites.size() < 2) {
        return;
    }
    if (mFadeTimer < 0.0f) {
        _moveSprites();
    }
    Sprite* glow = _glow();
    glow->setLocalAngle(glow->getLocalAngle() + mSpinStep);
}

void Collectible::_fade(float dt) {
    mFadeTimer += dt;
    Sprite* picture = _picture();
    if (picture) {
        picture->setColor(Color(0, 0, 0, 0));
    }
    if (mFadeTimer < kFadeLength) {
        // A ghost 0.25 seconds into the fade gets 0.75 * 0.5 = 0.375 in all four channels.
        const float a = (1.0f - mFadeTimer) * mOpacity;
        if (Sprite* glow = _glow()) {
            glow->setColor(Color(a, a, a, a));
        }
        return;
    }
    mFaded = true;
    setKill(true);
}

void Collectible::_moveSprites() {
    Sprite* picture = _picture();
    switch (mExposedState) {
        case ES_PartlyExposed:
            picture->setLocalAngle(degToRad(std::sin(mStateTimer * kWiggleRate) * kWiggleDegrees));
            break;
        case ES_Exposed: {
            // The clamp cuts off the negative half of the sine: the picture grows to at most 1.1
            // times its rest size, then stays at rest size for half of the cycle.
            const float k = clampf(std::sin(mStateTimer * kWiggleRate) * kPulseShare, 0.0f, 1.0f);
            picture->setLocalAngle(0.0f);
            picture->setLocalPosition(Vector2(0.0f, 0.0f));
            picture->setLocalScale(mRestScale * (1.0f + k));
            break;
        }
        default:
            _glow()->setLocalPosition(Vector2(0.0f, 0.0f));
            picture->setLocalPosition(Vector2(0.0f, 0.0f));
            break;
    }
}

}  // namespace Cascadoria
