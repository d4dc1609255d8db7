/*
 * Turns caught steam back into falling drops. A steam particle that touches the object puts one
 * entry in the mPendingTypes queue, and each update releases queued entries at the object's own
 * rate: a random roll picks the spawn point, recent drops are pushed out of the way, and the new
 * particle goes into mFluids. Spawn points and their roll ranges sit in two lists that grow
 * together, so one index serves both. Sprite 0 carries the pulsing glow and sprite 1 the icicle
 * animations; either may be missing, so they are fetched through _sprite.
 */
#include "Interactive/IcyHot.h"

#include "GameConstants.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Platform/OpenGLES.h"
#include "SceneGraph/Sprite.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kShinePeriod = 10.0f;
// Seconds for one direction of the pulse, so dark to bright and back takes 10.
const float kGlowLength = 5.0f;
const int kSpacingPasses = 3;

}  // namespace

// Starts cold but not as an icicle, so isColdIcicle() stays false until ObjectType says "icicle".
// The fluids pointer may be null: steam is then still queued, but nothing drips.
IcyHot::IcyHot(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids)
    : InteractiveObject(position, angle, scale, false, false),
      mSpawnOffsets(),
      mSpawnRanges(),
      mRecentParticles(),
      mOffsetVariation(0.0f),
      mFluids(fluids),
      mParticleSpeed(1.0f),
      mPendingTypes(),
      mParticlesPerSecond(1),
      mEmitAccumulator(0.0f),
      mTemperatureType(0),
      mObjectType(1),
      mStateChangeCallback(),
      mShineTimer(0.0f),
      mShowGlow(true),
      mGlowPhase(0.0f),
      mGlowRising(true) {
    mInteractiveType = IT_IcyHot;
}

// Keys that are absent leave their fields alone. Spawn points are the exception to plain
// overwriting: they are appended, so a second list continues after the ranges already handed out.
void IcyHot::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* temperature = properties.getValueForKey("TemperatureType")) {
        const std::string lower = StringHelper::toLower(temperature->asString());
        if (lower == "hot") {
            mTemperatureType = 1;
        } else if (lower == "cold") {
            mTemperatureType = 0;
        }
    }
    if (const Property* shape = properties.getValueForKey("ObjectType")) {
        if (StringHelper::toLower(shape->asString()) == "icicle") {
            mObjectType = 0;
        }
    }
    if (const Property* speed = properties.getValueForKey("ParticleSpeed")) {
        setParticleSpeed(speed->asFloat());
    }
    if (const Property* rate = properties.getValueForKey("ParticlesPerSecond")) {
        setParticlesPerSecond(static_cast<float>(rate->asInt()));
    }
    if (const Property* variation = properties.getValueForKey("OffsetVariation")) {
        setOffsetVariation(variation->asFloat());
    }
    // The numbering must have no gaps: with SpawnOffset0 and SpawnOffset2 only the first is read.
    for (int i = 0;; ++i) {
        char key[36];
        std::snprintf(key, sizeof(key), "SpawnOffset%i", i);
        const Property* offset = properties.getValueForKey(key);
        if (!offset) {
            break;
        }
        std::snprintf(key, sizeof(key), "SpawnOffsetProbability%i", i);
        const Property* share = properties.getValueForKey(key);
        // A point without a probability asks for all 100 rolls, which suits a single spawn point.
        addOffsetToMouthWithProbability(offset->asVector2(), share ? share->asFloat() : 1.0f);
    }
    if (const Property* glow = properties.getValueForKey("ShowGlow")) {
        mShowGlow = glow->asInt() != 0;
    }
    // The random starting phase keeps several objects from pulsing in step. Without glow the first
    // sprite is plain white; if it is not there yet, _initFinished sets the same colour.
    if (mShowGlow) {
        mGlowPhase = randomRange(0.0f, kGlowLength);
    } else if (Sprite* first = _sprite(0)) {
        first->setColor(Color(255, 255, 255, 255));
    }
}

// Hands out the rolls 0..99 in the order the points are added. Shares 0.25 and then 0.5 give the
// ranges 0..24 and 25..74, and rolls 75..99 belong to no point.
void IcyHot::addOffsetToMouthWithProbability(const Vector2& offset, float share) {
    // Written so that NaN fails too.
    if (!(share > 0.0f && share <= 1.0f)) {
        const float clamped = share > 1.0f ? 1.0f : 0.01f;
        Logger::printf("KDR", Logger::ERROR, "Icy-hot %s: spawn share %f is outside (0, 1]; %f is used\n",
                       getName().c_str(), share, clamped);
        share = clamped;
    }
    // Truncation means a share below one hundredth, such as 0.005, gets no rolls: high ends up one
    // below low, the point is never chosen, and the next point starts at the same low.
    const int rolls = static_cast<int>(share * 100.0f);
    const int low = mSpawnRanges.empty() ? 0 : mSpawnRanges.back().second + 1;
    int high = low + rolls - 1;
    if (high > 99) {
        Logger::printf("KDR", Logger::ERROR,
                       "Icy-hot %s: spawn shares add up to more than 1; spawn point %zu keeps the rolls up to 99\n",
                       getName().c_str(), mSpawnRanges.size());
        // Once the rolls are used up, low is 100 and this leaves an empty range, so further points
        // are stored but never picked.
        high = 99;
    }
    mSpawnOffsets.push_back(offset);
    mSpawnRanges.push_back(std::make_pair(low, high));
}

// Steam is swallowed and owes one drop; other fluid is left to the base class with remove cleared
// first.
void IcyHot::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                 bool& remove) {
    if (particle.mFluidType != FT_Steam) {
        remove = false;
        InteractiveObject::particleHasCollided(fluids, particle, shapeIndex, remove);
        return;
    }
    mPendingTypes.push_back(FT_Rodur);
    if (mStateChangeCallback && fluids) {
        // The position is read while the particle is still in its slot, before remove is reported
        // to the caller. The parameters live on the stack, so a callback that needs them later
        // must copy them.
        IcyHotCallbackParameters caught{1, fluids->getParticlesForFluid(FT_Steam)
                                               ->getParticle(particle.mParticleIndex)
                                               .position};
        mStateChangeCallback->invoke(&caught);
    }
    remove = true;
}

void IcyHot::_initFinished() {
    if (mSprites.size() < 2) {
        Logger::printf("KDR", Logger::ERROR, "Icy-hot %s: %s gives %zu sprites of the two it draws; the missing are skipped\n",
                       getName().c_str(), mFilename.c_str(), mSprites.size());
    }
    if (!mShowGlow) {
        if (Sprite* first = _sprite(0)) {
            first->setColor(Color(255, 255, 255, 255));
        }
    }
    if (isColdIcicle()) {
        if (Sprite* second = _sprite(1)) {
            second->playAnimation("ICICLE_IDLE");
        }
    }
}

// Gives null instead of reading past the end, which is why callers test the result before using
// it.
Sprite* IcyHot::_sprite(size_t index) const { return index < mSprites.size() ? mSprites[index].sprite : nullptr; }

void IcyHot::update(float dt) {
    InteractiveObject::update(dt);
    mShineTimer += dt;
    if (mShineTimer >= kShinePeriod) {
        // Restarts from zero instead of subtracting the period, so a long frame cannot cause
        // several shines in a row.
        mShineTimer = 0.0f;
        Sprite* second = _sprite(1);
        if (isColdIcicle() && second) {
            second->playAnimation("ICICLE_SHINE");
        }
    }
    if (mShowGlow) {
        _updateGlow(dt);
    }
    _dripPending(dt);
}

// Moves the phase back and forth between 0 and kGlowLength, clamping at each end before turning
// round, so the fraction passed to slerp stays within 0..1.
void IcyHot::_updateGlow(float dt) {
    if (mGlowRising) {
        mGlowPhase += dt;
        if (mGlowPhase >= kGlowLength) {
            mGlowPhase = kGlowLength;
            mGlowRising = false;
        }
    } else {
        mGlowPhase -= dt;
        if (mGlowPhase <= 0.0f) {
            mGlowPhase = 0.0f;
            mGlowRising = true;
        }
    }
    const int v = static_cast<int>(slerp(128.0f, 192.0f, mGlowPhase / kGlowLength));
    if (Sprite* first = _sprite(0)) {
        first->setColor(Color(v, v, v, v));
    }
}

// Converts elapsed time into whole drops and carries the remainder: at 4 per second and dt 0.3 the
// sum is 1.2, so one drop is due and 0.2 is kept. Drops that fall due while the queue is empty are
// not saved up, so a long idle time does not end in a burst.
void IcyHot::_dripPending(float dt) {
    mEmitAccumulator += static_cast<float>(mParticlesPerSecond) * dt;
    const int due = static_cast<int>(mEmitAccumulator);
    mEmitAccumulator -= static_cast<float>(due);
    if (!mFluids) {
        return;
    }
    Vector2 offset(0.0f, 0.0f);
    for (int fallen = 0; fallen < due && !mPendingTypes.empty(); ++fallen) {
        const int type = mPendingTypes.front();
        const int roll = std::rand() % 100;
        // Ranges do not overlap, so the first match is the only one. With no spawn points the
        // offset stays (0, 0) and drops start at the object's own position.
        for (size_t i = 0; i < mSpawnRanges.size(); ++i) {
            if (roll >= mSpawnRanges[i].first && roll <= mSpawnRanges[i].second) {
                offset = mSpawnOffsets[i];
                break;
            }
        }
        const Vector2 position = _dropPosition(offset);
        // Must run before addParticle, so that only older drops are moved.
        _spaceRecentDrops(position, type);
        const FluidDescription& fluid = FluidDescriptions[type];
        // The previous place lies dt x mParticleSpeed towards +y, so the pair of positions
        // describes a step towards -y. With dt 0.1 and speed 2 the gap is 0.2.
        const Vector2 previous = position - Vector2(0.0f, -1.0f) * (dt * mParticleSpeed);
        const int index = mFluids->addParticle(type, fluid.particleMass, position, previous, fluid.initialTemperature,
                                               0.0f);
        if (index >= 0) {
            const bool live = mFluids->getParticlesForFluid(type)->getParticle(index).alive;
            mRecentParticles.push(ParticleDescription(type, index, live ? 1 : 0));
        }
        mPendingTypes.pop_front();
    }
}

// Scales the offset, then rotates it with the object. The random sideways shift is added after the
// rotation, so the spread stays along the world's x axis however the object is turned.
Vector2 IcyHot::_dropPosition(const Vector2& offset) {
    float sideways = 0.0f;
    if (mOffsetVariation != 0.0f) {
        sideways = mOffsetVariation * static_cast<float>(std::rand()) / 2147483648.0f;
        if (std::rand() % 100 < 50) {
            sideways = -sideways;
        }
    }
    const Vector2 scale = getWorldScale();
    const Vector2 local(offset.x * scale.x, offset.y * scale.y);
    return getWorldPosition() + VectorTools::rotateVector(local, getWorldAngle()) + Vector2(1.0f, 0.0f) * sideways;
}

// Needs a non-null mFluids, which _dripPending has checked.
void IcyHot::_spaceRecentDrops(const Vector2& position, int fluidType) {
    const float h = FluidDescriptions[fluidType].kernelRadius;
    for (int pass = 0; pass < kSpacingPasses; ++pass) {
        bool moved = false;
        for (int back = 0; back < mRecentParticles.size(); ++back) {
            const ParticleDescription& recent = mRecentParticles.goBack(back);
            FluidParticle& particle = mFluids->getParticlesForFluid(recent.mFluidType)->getParticle(recent.mParticleIndex);
            // A drop taken out since then has left its slot to nobody or to another particle.
            if (!particle.alive) {
                continue;
            }
            const Vector2 d = position - particle.position;
            // A drop exactly on the place gives no direction to push along.
            if (d.lengthSquared() >= h * h || d.lengthSquared() == 0.0f) {
                continue;
            }
            // Pushes the older drop just past the radius: with h = 1 and a distance of 0.4 the
            // push is 0.601, leaving about 1.001 between them.
            const Vector2 push = d.fastNormalisedCopy() * (h - d.fastLength() + 0.001f);
            particle.position -= push;
            // Shifting the old position by the same amount keeps the step between the two, so the
            // push adds no speed.
            particle.oldPosition -= push;
            moved = true;
        }
        // Usually nothing is close and one pass is enough; once something has moved, the remaining
        // passes run too.
        if (pass == 0 && !moved) {
            return;
        }
    }
}

void IcyHot::draw(SpriteBatch* batch, bool, float) {
    // Sprites already batched must go out before the blend mode changes, or they would be drawn
    // with the new one.
    batch->flush();
    batch->start(SpriteBatch::OptimalLayered);
    // The result is background x (source colour + 1 - source alpha). Colour 0.5 with alpha 0.25
    // brightens the background by 1.25, while equal colour and alpha leave it unchanged.
    GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    if (Sprite* first = _sprite(0)) {
        first->draw(batch);
    }
    batch->flush();
    // Back to premultiplied blending for the second sprite. The batch is left started in this mode
    // when the method returns.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch->start(SpriteBatch::OptimalLayered);
    if (Sprite* second = _sprite(1)) {
        second->draw(batch);
    }
}

}  // namespace Cascadoria
