/*
 * Advances a star seed by one step and decides what a touching fluid particle does to it.
 * Collisions count particles and switch the state, while update turns the state and its timer into
 * scale, colour and position. Sponge seeds work in two halves: a collision sets a flag, and the
 * next update reads it, answers with a glug once the absorb period is over, and clears it. The
 * fades, the pulse and the absorb period share mStateTimer, so zeroing it affects them together.
 */
#include "Interactive/StarSeed.h"

#include "Fluids.h"

#include "Math/Curve.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

const Color kOpaqueWhite(255, 255, 255, 255);
const Color kClearWhite(255, 255, 255, 0);
const Color kClearBlack(0, 0, 0, 0);

}  // namespace

void StarSeed::update(float dt) {
    InteractiveObject::update(dt);
    if (!_hasSprites()) {
        return;
    }
    // The timers below run on stretched time: a stretch of 2 halves their speed. mTimeStretch must
    // not be zero.
    const float s = dt / mTimeStretch;
    mStateTimer += s;
    mBobPhase += s / 7.5f;
    mFillScroll += mFillScrollSpeed * s;
    // Comes before the switch because an intro handler may set STATE_WAITING in this same step,
    // and the poof depends on the intro state.
    _updateIntroPoof();
    mVisible = mState != STATE_HIDDEN;
    switch (mState) {
        case STATE_HIDDEN:
            break;
        case STATE_FULL:
            _updateFading(true);
            break;
        case STATE_LOST:
            _updateFading(false);
            break;
        case STATE_TELEPORT_INTRO:
            _updateTeleportSpiralIntro(s);
            break;
        case STATE_MEGA_LIGHT_INTRO:
        case STATE_MEGA_INTRO:
        case STATE_TELEPORT_LIGHT_INTRO:
        case STATE_BABY_LIGHT_INTRO:
        case STATE_BABY_INTRO:
            _updatePlatinumIntro();
            break;
        default:
            if (mStarType == ST_Teleport) {
                if (mIntroTimer <= TSI_TOTAL_SHOCKWAVE_TIME) {
                    mIntroTimer += s;
                }
                _updateTeleportingDuck(s);
            } else if (mStarType == ST_Mega) {
                _updateMegaShockwave(s);
            }
            _updateNormal();
            _sprite(1)->setLocalScale(mSecondSpriteScale);
            break;
    }
    _updateCommonEnd(s);
}

void StarSeed::_updateFading(bool full) {
    if (full) {
        mIntroTimer = INTRO_TIMER_DONE;
    }
    float a = 1.0f;
    // Needs mStateTimer to count from entry into the fade. Halfway through EXIT_TIME a is 0.5: the
    // full duck is at twice its size, the lost one at half.
    if (mStateTimer <= EXIT_TIME) {
        a = mStateTimer / EXIT_TIME;
    } else {
        setKill(true);
    }
    if (full) {
        // The full duck swells to three times its size while it fades.
        mColor = kOpaqueWhite.lerp(kClearWhite, a);
        _setBodyAndFaceScale(mBodyScale.lerp(mBodyScale * 3.0f, a));
        _applyPremultipliedColor();
        return;
    }
    // The lost duck shrinks and darkens.
    mColor = kOpaqueWhite.lerp(kClearBlack, a);
    _setBodyAndFaceScale(mBodyScale.lerp(Vector2(0.0f, 0.0f), a));
    // Fading toward clear black lowers colour and alpha together, so the result is already
    // premultiplied; _applyPremultipliedColor would darken it twice.
    for (SpriteInfo& info : mSprites) {
        info.sprite->setColor(mColor);
    }
    for (SpriteInfo& info : mBackgroundSprites) {
        info.sprite->setColor(mColor);
    }
}

void StarSeed::_updateNormal() {
    if (mParticlesReceived > 0) {
        // Each absorption resets the state timer, so the pulse restarts with every particle.
        const float k = mStarScaleCurve->evaluate(mStateTimer);
        if (k != 0.0f) {
            _setBodyAndFaceScale(mBodyScale * k);
        }
    }
    _setSpritePositions(mBodyPosition + Vector2(0.0f, 2.0f * mBobCurve->evaluate(mBobPhase)));
}

void StarSeed::_setSpritePositions(const Vector2& position) {
    for (SpriteInfo& info : mSprites) {
        info.sprite->setLocalPosition(position);
    }
    for (SpriteInfo& info : mBackgroundSprites) {
        info.sprite->setLocalPosition(position);
    }
    if (!mBackgroundSprites.empty()) {
        _updateSpriteTransforms();
    }
}

void StarSeed::_updateCommonEnd(float s) {
    _sprite(0)->setLocalAngle(_sprite(0)->getLocalAngle() + mSpinSpeed);
    if (mTiltSet && s > 0.0f) {
        // The difference is taken the short way round: a tilt of 3.0 against an angle of -3.0
        // gives 6.0, which becomes about -0.28. The test of s above also guards the division by s.
        float d = mTiltAngle - getWorldAngle();
        if (d > PI) {
            d -= TWO_PI;
        } else if (d < -PI) {
            d += TWO_PI;
        }
        // A soft spring toward the tilt.
        mAngularVelocity += (d / s - mAngularVelocity) * 0.01f;
    }
    if (mIsSponge) {
        _updateSponge();
    }
    // Must stay after _updateSponge, which reads the flag that collisions have set since the last
    // update.
    mAbsorbedThisStep = false;
}

// Allows one glug per absorb period. A soaked sponge goes on glugging without new particles until
// it has MEGADUCK_MIN_GLUGS, and only then becomes full.
void StarSeed::_updateSponge() {
    const float period = getAbsorbPeriod();
    const bool soaked = mParticlesReceived >= mParticlesToHatch;
    if (soaked && mStateTimer > period && mGlugs >= MEGADUCK_MIN_GLUGS) {
        _becomeFull();
        return;
    }
    if (mStateTimer <= period || mState == STATE_FULL || mState == STATE_LOST) {
        return;
    }
    if (mAbsorbedThisStep || (soaked && mGlugs < MEGADUCK_MIN_GLUGS)) {
        mStateTimer = 0.0f;
        ++mGlugs;
        SeedCallbackParameters report = _splashReport(mState);
        // The pitch climbs with the filling from 0.75 to 1.5; half full gives 1.125.
        report.pitch = 0.75f + 0.75f * static_cast<float>(mParticlesReceived) / static_cast<float>(mParticlesToHatch);
        _send(report);
    }
}

void StarSeed::particleHasCollided(Fluids*, const ParticleDescription& particle, int, bool& remove) {
    // A lost duck takes nothing more, so that it is not lost twice.
    if (mState == STATE_HIDDEN || mState == STATE_FULL || mState == STATE_LOST || mState >= STATE_MEGA_LIGHT_INTRO) {
        return;
    }
    const int fluid = particle.mFluidType;
    if (mIsSponge) {
        if (fluid == mAllowedFluid && mParticlesReceived < mParticlesToHatch) {
            ++mParticlesReceived;
            remove = true;
            mAbsorbedThisStep = true;
        } else if (fluid != mAllowedFluid && fluid != mIgnoreFluid) {
            remove = true;
            mIsSponge = false;
            _becomeLost();
        }
        return;
    }
    // At most one particle per absorb period; the others pass through.
    if (mStateTimer <= getAbsorbPeriod()) {
        return;
    }
    if (fluid == mAllowedFluid && mState == STATE_WAITING) {
        ++mParticlesReceived;
        mStateTimer = 0.0f;
        remove = true;
        // The particle that completes the count sends no splash: with 3 to hatch, the first two
        // report and the third leads to _becomeFull.
        if (mParticlesReceived < mParticlesToHatch) {
            SeedCallbackParameters report = _splashReport(STATE_WAITING);
            _send(report);
        }
    } else if (fluid != mAllowedFluid && fluid != mIgnoreFluid) {
        remove = true;
        _becomeLost();
        mLocalShapes.clear();
        mGlobalShapes.clear();
    }
    if (mParticlesReceived >= mParticlesToHatch) {
        _becomeFull();
        // Touches no more particles.
        mLocalShapes.clear();
        mGlobalShapes.clear();
    }
}

void StarSeed::_setBodyAndFaceScale(const Vector2& scale) {
    _sprite(2)->setLocalScale(scale);
    _sprite(3)->setLocalScale(scale);
}

// Scales the colour by its alpha, so white at alpha 51 comes out at about 51 in each channel.
// Background sprites keep their colour.
void StarSeed::_applyPremultipliedColor() {
    const float alpha = static_cast<float>(mColor.a) / 255.0f;
    const Color tint(static_cast<int>(mColor.r * alpha), static_cast<int>(mColor.g * alpha),
                     static_cast<int>(mColor.b * alpha), static_cast<int>(mColor.a));
    for (SpriteInfo& info : mSprites) {
        info.sprite->setColor(tint);
    }
}

void StarSeed::_playOn(int spriteIndex, const char* animation) {
    Sprite* sprite = _sprite(spriteIndex);
    // A sprite that has no current animation yet goes straight to the new one.
    if (sprite->getCurrentAnimation()) {
        sprite->getCurrentAnimation()->stop();
    }
    sprite->playAnimation(animation);
}

}  // namespace Cascadoria
