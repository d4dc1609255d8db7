/*
 * Runs the entrances of the mega, baby and teleport star seeds and moves the teleport seed along
 * its closed path of waypoints. A trigger takes a hidden seed into an intro state and zeroes the
 * state timer; the step functions read both and end the intro by setting STATE_WAITING. On the
 * path one timer counts down through a waypoint's move and then its wait, and when it runs out the
 * index steps on and the per-waypoint flags are reset. Explosions, cuts and stars go out as
 * reports.
 */
#include "Interactive/StarSeed.h"

#include "Math/Curve.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const Color kOpaqueWhite(255, 255, 255, 255);
const Color kClearWhite(255, 255, 255, 0);

Vector2 ease(const Vector2& from, const Vector2& to, float u, InteractiveObject::MoveEase moveEase) {
    switch (moveEase) {
        case InteractiveObject::ME_In: return from.slerpin(to, u);
        case InteractiveObject::ME_Out: return from.slerpout(to, u);
        case InteractiveObject::ME_Both: return from.slerp(to, u);
        default: return from.lerp(to, u);
    }
}

}  // namespace

// ---- Intros --------------------------------------------------------------------------------

void StarSeed::triggerPlatinumIntro() {
    // Only a hidden seed can start, so whichever trigger comes first wins and a repeated call
    // cannot restart a running intro.
    if (mState != STATE_HIDDEN) {
        return;
    }
    switch (mStarType) {
        case ST_Mega: mState = STATE_MEGA_INTRO; break;
        case ST_Baby: mState = STATE_BABY_INTRO; break;
        case ST_Teleport: mState = STATE_TELEPORT_INTRO; break;
        default: return;
    }
    mStateTimer = 0.0f;
}

// Works like triggerPlatinumIntro but leads to the light intro states and plays their sounds at
// once. The pitch argument reaches only the baby's sound 281; the teleport and mega cases ignore
// it.
void StarSeed::triggerPlatinumLightIntro(float pitch) {
    if (mState != STATE_HIDDEN) {
        return;
    }
    SoundManager* sounds = SoundManager::getInstancePtr();
    switch (mStarType) {
        case ST_Baby:
            mState = STATE_BABY_LIGHT_INTRO;
            sounds->playSoundSpecific(281, 1, 0.5f, pitch);
            sounds->playSoundFromGroup(286, 0.5f, 1.5f);
            sounds->playSoundFromGroup(14, 0.2f, 1.0f);
            break;
        case ST_Teleport:
            mState = STATE_TELEPORT_LIGHT_INTRO;
            sounds->playSoundFromGroup(286, 1.0f, 1.0f);
            break;
        case ST_Mega:
            mState = STATE_MEGA_LIGHT_INTRO;
            sounds->playSoundFromGroup(286, 1.0f, 0.5f);
            break;
        default: return;
    }
    mStateTimer = 0.0f;
}

// States without a case return before mPoofDone is set, so a hidden seed can still have its poof
// later. STATE_MEGA_INTRO is left out because _updatePlatinumIntro makes that poof on landing.
void StarSeed::_updateIntroPoof() {
    if (mPoofDone || !isTypePlatinum(mStarType)) {
        return;
    }
    float scale = 0.0f;
    switch (mState) {
        case STATE_MEGA_LIGHT_INTRO: scale = 2.0f; break;
        case STATE_BABY_LIGHT_INTRO:
        case STATE_BABY_INTRO: scale = 0.5f; break;
        case STATE_TELEPORT_LIGHT_INTRO: scale = 1.0f; break;
        default: return;
    }
    _makePoof(Vector2(0.0f, 0.0f), scale);
    mPoofDone = true;
}

void StarSeed::_updatePlatinumIntro() {
    // The state is copied because the code below may switch mState to STATE_WAITING, and the last
    // frame must still be scaled by the rules of the intro that is ending.
    const int state = mState;
    mIntroTimer = INTRO_TIMER_DONE;
    if (state == STATE_MEGA_LIGHT_INTRO && mIntroPhase == 0) {
        mIntroPhase = 1;
        SeedCallbackParameters blast = _report(REASON_EXPLOSION);
        blast.radius = mBlastRadius;
        blast.cutsRock = mCutsRock;
        _send(blast);
    }
    // The share of the intro still to come, falling from 1 to 0. With half of
    // MEGADUCK_ENTRANCE_TIME gone it is 0.5, so the mega duck is half faded in and at twice its
    // normal size.
    float a = 1.0f;
    if (state == STATE_MEGA_INTRO) {
        if (mStateTimer <= MEGADUCK_ENTRANCE_TIME) {
            a = 1.0f - mStateTimer / MEGADUCK_ENTRANCE_TIME;
        } else {
            // Blast, poof and shockwave start together in the one step that leaves the intro.
            // Setting a to exactly 0 ends at full colour and normal size however far the timer
            // overshot.
            SeedCallbackParameters blast = _report(REASON_EXPLOSION);
            blast.radius = mBlastRadius;
            blast.cutsRock = mCutsRock;
            _send(blast);
            _makePoof(Vector2(0.0f, 0.0f), 2.0f);
            mShockwaveTimer = CascadoriaConstants::MEGADUCK_SHOCKWAVE_TIME;
            mState = STATE_WAITING;
            a = 0.0f;
        }
    } else {
        const float duration = mStarType == ST_Mega       ? MEGADUCK_LIGHTINTRO_TIME
                               : mStarType == ST_Teleport ? TELEPORT_LIGHTINTRO_TIME
                                                          : BABYDUCK_ENTRANCE_TIME;
        if (mStateTimer <= duration) {
            a = 1.0f - mStateTimer / duration;
        } else {
            mState = STATE_WAITING;
            a = 0.0f;
        }
    }
    mColor = kOpaqueWhite.lerp(kClearWhite, a);
    if (state == STATE_MEGA_INTRO) {
        // The mega duck drops in from three times its size.
        _setBodyAndFaceScale(mBodyScale.lerp(mBodyScale * 3.0f, a));
    } else {
        // The others grow from nothing.
        _setBodyAndFaceScale(mBodyScale.lerp(Vector2(0.0f, 0.0f), a));
        _sprite(1)->setLocalScale(mSecondSpriteScale.lerp(Vector2(0.0f, 0.0f), a));
    }
    _applyPremultipliedColor();
}

// Phase 0 is the spiral and phase 1 the light intro, with mIntroTimer zeroed between them. It is
// not zeroed at the end, so update can carry it on.
void StarSeed::_updateTeleportSpiralIntro(float s) {
    mIntroTimer += s;
    if (mIntroPhase == 0) {
        if (mIntroTimer > TSI_TOTAL_SPIRAL_TIME) {
            mIntroPhase = 1;
            mIntroTimer = 0.0f;
            SeedCallbackParameters done = _report(REASON_SPIRAL_DONE);
            _send(done);
        }
        return;
    }
    if (mIntroTimer > TSI_TOTAL_LIGHTINTRO_TIME) {
        mState = STATE_WAITING;
        mBobPhase = 0.0f;
        _setSpritePositions(mBodyPosition + Vector2(0.0f, 2.0f * mBobCurve->evaluate(0.0f)));
    }
}

void StarSeed::_updateMegaShockwave(float s) {
    if (mShockwaveTimer <= 0.0f) {
        return;
    }
    mShockwaveTimer -= s;
    if (!mStateChangeCallback) {
        return;
    }
    // A ring of stars that races outward and slows.
    const float k = 1.0f - mShockwaveTimer / CascadoriaConstants::MEGADUCK_SHOCKWAVE_TIME;
    // The cube puts the ring at an eighth of SHOCKWAVE_RADIUS when half the time is gone (0.5 *
    // 0.5 * 0.5 = 0.125) and at the full radius when the timer reaches zero.
    const float distance = SHOCKWAVE_RADIUS * k * k * k;
    for (int i = 0; i < SHOCKWAVE_STARS_PER_STEP; ++i) {
        const float theta = randomRange(0.0f, TWO_PI);
        SeedCallbackParameters star = _report(REASON_SHOCKWAVE_STAR);
        star.position = getWorldPosition() + Vector2(std::cos(theta), std::sin(theta)) * distance;
        star.secondPosition = star.position;
        _send(star);
    }
}

// ---- Teleport path ----------------------------------------------------------------------------

void StarSeed::addTeleport(const Vector2& position, float waitTime, float moveTime, MoveEase moveEase, bool burst,
                           bool cutsRock) {
    TeleportWaypoint waypoint;
    waypoint.position = position;
    waypoint.waitTime = waitTime;
    waypoint.moveTime = moveTime;
    waypoint.ease = moveEase;
    waypoint.burst = burst;
    waypoint.cutsRock = cutsRock;
    mTeleportWaypoints.push_back(waypoint);
}

Vector2 StarSeed::getCurrentTeleportPos() const {
    if (mTeleportWaypoints.empty()) {
        return getWorldPosition();
    }
    return mTeleportWaypoints[mTeleportIndex].position;
}

Vector2 StarSeed::getPreviousTeleportPos() const {
    if (mTeleportWaypoints.empty()) {
        return getWorldPosition();
    }
    const int count = static_cast<int>(mTeleportWaypoints.size());
    // Adding count - 1 instead of subtracting 1 keeps the index from going negative: at index 0 of
    // 3 it gives (0 + 2) % 3 = 2, the last waypoint, since the path is a loop.
    return mTeleportWaypoints[(mTeleportIndex + count - 1) % count].position;
}

StarSeed::TeleportWaypoint StarSeed::getNextTeleport() const {
    if (mTeleportWaypoints.empty()) {
        TeleportWaypoint here;
        here.position = getWorldPosition();
        return here;
    }
    return mTeleportWaypoints[(mTeleportIndex + 1) % mTeleportWaypoints.size()];
}

Vector2 StarSeed::getNextTeleportPos() const { return getNextTeleport().position; }

bool StarSeed::isSmoothTeleporting() const {
    return mStarType == ST_Teleport && !mTeleportWaypoints.empty() &&
           mTeleportWaypoints[mTeleportIndex].moveTime > 0.0f;
}

bool StarSeed::isCuttingRock() const {
    return !mTeleportWaypoints.empty() && mTeleportWaypoints[mTeleportIndex].cutsRock;
}

// The timer holds what is left of the current waypoint's move plus wait, move first. The next
// waypoint decides how the seed leaves: a moveTime of zero or less means a jump, with hole and
// warning; otherwise it glides, with a wind-up if that waypoint bursts.
void StarSeed::_updateTeleportingDuck(float s) {
    if (mTeleportWaypoints.empty()) {
        return;
    }
    // Copies: the reports below may reach code that adds waypoints.
    const TeleportWaypoint cur = mTeleportWaypoints[mTeleportIndex];
    const TeleportWaypoint next = getNextTeleport();
    const bool jumpNext = next.moveTime <= 0.0f;
    mTeleportTimer -= s;
    const float T = mTeleportTimer;
    if (T <= 0.0f && jumpNext) {
        SeedCallbackParameters jump = _report(REASON_JUMP);
        jump.cutsRock = next.cutsRock;
        _send(jump);
        _playOn(2, "appear");
        _playOn(3, "appear");
    } else if (jumpNext) {
        // The hole at the destination opens in growing rings before the jump.
        const float w = minf(TELEPORT_CIRCLE_CLEAR_TIME, cur.waitTime + cur.moveTime);
        // T / w falls from 1 to 0, so the radius grows from 0 to mCutRadius; with a quarter of w
        // left it is three quarters of mCutRadius. When w is zero this test fails and the division
        // is not reached.
        if (T >= 0.0f && T < w) {
            const float r = lerp(mCutRadius, 0.0f, T / w);
            if (r - mLastCutRadius >= TELEPORT_CIRCLE_NEWCLEAR_THRESHOLD) {
                mLastCutRadius = r;
                SeedCallbackParameters hole = _report(mState);
                hole.radius = r;
                hole.cutsRock = next.cutsRock;
                _send(hole);
            }
        }
        Sprite* face = _sprite(3);
        const SharedPtr<SpriteAnimation> vanish = face->getAnimation("disappear");
        const bool vanishing = face->getCurrentAnimation() && face->getCurrentAnimation()->getName() == "disappear";
        // Started when the time left is down to the animation's length, so that it ends about when
        // the jump comes. The vanishing test keeps later steps from restarting it.
        if (vanish && !vanishing && T <= vanish->getDuration()) {
            _playOn(2, "disappear");
            _playOn(3, "disappear");
            _sprite(1)->setVisible(false);
        }
    }
    // The glide must come before the wind-up: during the wait it puts the seed on cur.position,
    // which would wipe out the wind-up's offset.
    if (cur.moveTime > 0.0f) {
        _updateTeleportGlide(s, cur);
    }
    if (jumpNext) {
        _updateTeleportWarning(cur, next);
    } else if (next.burst) {
        _updateTeleportWindUp(s, cur, next);
    }
    if (mTeleportTimer <= 0.0f) {
        if (jumpNext) {
            _makePoof(Vector2(0.0f, 1.5f), 0.5f);
        }
        _advanceTeleport();
    }
}

// Places the seed by the time left, not by adding up steps. With a moveTime of 2 and a waitTime of
// 1, T starts at 3; at T = 2, u is 0.5, and from T = 1 on the clamp holds it at 1.
void StarSeed::_updateTeleportGlide(float s, const TeleportWaypoint& cur) {
    const float T = mTeleportTimer;
    mSegmentStart = getWorldPosition();
    mPreviousPosition = getWorldPosition();
    // The glide takes the first move-time seconds of the waypoint's interval; the wait follows.
    const float u = 1.0f - clampf((T - cur.waitTime) / cur.moveTime, 0.0f, 1.0f);
    const Vector2 previous = getPreviousTeleportPos();
    setLocalPosition(ease(previous, cur.position, u, cur.ease));
    if (T <= cur.waitTime) {
        mBurstDone = true;
    }
    if (!mBurstDone && cur.burst) {
        mBurstDone = true;
        SeedCallbackParameters burst = _report(REASON_BURST);
        burst.cutsRock = cur.cutsRock;
        burst.secondPosition = mSegmentStart;
        burst.angle = std::atan2(cur.position.y - previous.y, cur.position.x - previous.x);
        _send(burst);
    }
    if (T > cur.waitTime) {
        // The fraction below one star is carried into the next step, so the rate holds whatever
        // the step length: 2.5 sends two stars and keeps 0.5.
        mTrailAccumulator += s * TELEPORT_MOVESTARS_PER_SECOND;
        while (mTrailAccumulator >= 1.0f) {
            mTrailAccumulator -= 1.0f;
            SeedCallbackParameters trail = _report(REASON_TRAIL_STAR);
            trail.cutsRock = cur.cutsRock;
            trail.secondPosition = mPreviousPosition;
            _send(trail);
        }
    }
    // mArrived is set only after this report, so the step that reaches the waypoint still sends
    // its last stretch; the wait then sends none.
    if (!mArrived) {
        SeedCallbackParameters cut = _report(REASON_MOVE);
        cut.cutsRock = cur.cutsRock;
        cut.secondPosition = mSegmentStart;
        _send(cut);
    }
    if (u >= 1.0f) {
        mArrived = true;
    }
}

void StarSeed::_updateTeleportWarning(const TeleportWaypoint& cur, const TeleportWaypoint& next) {
    const float T = mTeleportTimer;
    const float w = minf(TELEPORT_WARNING_TIME, cur.waitTime);
    // Without a wait there is no time to warn in, and T / w would run the count away.
    if (!(w > 0.0f) || T >= w) {
        return;
    }
    if (!mWarningSoundPlayed && T < 1.0f) {
        mWarningSoundPlayed = true;
        if (mWarningSound) {
            mWarningSound->play(1.0f);
        }
    }
    // Stars gather at the destination, few at first and ever faster.
    const float rest = 1.0f - T / w;
    // Halfway through, rest is 0.5 and level 0.875, so about an eighth of the stars are out. On
    // the jump step T may be below zero, and the clamp stops that from asking for more than the
    // full count.
    const float level = clampf(1.0f - rest * rest * rest, 0.0f, 1.0f);
    // The slack keeps the rounding of sixty subtractions from adding a star.
    while (level + 1e-4f < mWarningCountdown) {
        SeedCallbackParameters star = _report(REASON_WARNING_STAR);
        star.position = next.position;
        star.secondPosition = next.position;
        star.cutsRock = cur.cutsRock;
        _send(star);
        mWarningCountdown -= 1.0f / static_cast<float>(TELEPORT_WARNING_STARS);
    }
}

void StarSeed::_updateTeleportWindUp(float s, const TeleportWaypoint& cur, const TeleportWaypoint& next) {
    const float T = mTeleportTimer;
    const float w = minf(TELEPORT_SHAKE_TIME, cur.waitTime);
    if (!(w > 0.0f) || T >= w) {
        return;
    }
    if (!mMoveSoundPlayed) {
        mMoveSoundPlayed = true;
        SoundManager::getInstancePtr()->playSoundFromGroup(WINDUP_SOUND_GROUP, 1.0f, 1.0f);
    }
    const float k = clampf(1.0f - T / w, 0.0f, 1.0f);
    // The bob turns into a shake.
    mBobPhase += s * k / 7.5f * TELEPORT_SHAKE_FACTOR;
    // The duck backs away from its direction of travel and springs back just before it leaves.
    const Vector2 back = (next.position - cur.position).normalisedCopy() * -TELEPORT_WINDUP_AMOUNT;
    // With an apex of 0.8, k = 0.4 is halfway through backing away (0.4 / 0.8) and k = 0.9 halfway
    // through the return (0.1 / 0.2). At k = 1 the offset is zero again, where the next glide
    // begins.
    const Vector2 offset = k <= TELEPORT_WINDUP_APEX
                               ? Vector2(0.0f, 0.0f).slerp(back, k / TELEPORT_WINDUP_APEX)
                               : back.slerpin(Vector2(0.0f, 0.0f), (k - TELEPORT_WINDUP_APEX) / (1.0f - TELEPORT_WINDUP_APEX));
    // The offset is added to the waypoint, not to the present position, so it does not pile up
    // from step to step.
    if (mArrived || cur.moveTime <= 0.0f) {
        setLocalPosition(cur.position + offset);
    }
}

// Needs a path with at least one waypoint, which _updateTeleportingDuck checks; an empty one would
// mean a modulo by zero.
void StarSeed::_advanceTeleport() {
    mTeleportIndex = (mTeleportIndex + 1) % static_cast<int>(mTeleportWaypoints.size());
    const TeleportWaypoint& now = mTeleportWaypoints[mTeleportIndex];
    // Adding instead of assigning carries the overshoot along: at -0.01 with an interval of 2 the
    // timer starts at 1.99, so the path keeps its pace.
    mTeleportTimer += now.waitTime + now.moveTime;
    mLastCutRadius = 0.0f;
    if (now.moveTime <= 0.0f) {
        setLocalPosition(now.position);
    }
    mArrived = false;
    mBurstDone = false;
    mWarningSoundPlayed = false;
    mMoveSoundPlayed = false;
    mSegmentStart = getWorldPosition();
    mWarningCountdown = 1.0f;
}

// ---- Animation markers -------------------------------------------------------------------------

void StarSeed::_setTeleportMarkers() {
    // Only the body gets markers and the callback although the face plays the same animations, so
    // each event is handled once. An animation the body lacks is passed over.
    Sprite* body = _sprite(2);
    if (const SharedPtr<SpriteAnimation> appear = body->getAnimation("appear")) {
        appear->addMarkerEvent(0.125f, 0);
    }
    if (const SharedPtr<SpriteAnimation> vanish = body->getAnimation("disappear")) {
        vanish->addMarkerEvent(0.115f, 1);
    }
    body->setEventCallback(makeMemberCallback(this, &StarSeed::_spriteEventCallback));
}

// Finishes what _updateTeleportingDuck starts: the end of "appear" restores the idle animations
// and shows sprite 1 again, marker 0 puffs during "appear", and marker 1 puffs during "disappear"
// and cuts off the warning sound.
void StarSeed::_spriteEventCallback(void* parameters) {
    auto* event = static_cast<SpriteEventCallbackParameters*>(parameters);
    if (event->eventType == AET_END_REACHED && event->animation && event->animation->getName() == "appear") {
        _playOn(2, "DUCK_EMPTY");
        _playOn(3, "IDLE");
        _sprite(1)->setVisible(true);
    } else if (event->eventType == AET_MARKER && event->markerId == 0) {
        _makePoof(Vector2(0.0f, 0.0f), 1.0f);
    } else if (event->eventType == AET_MARKER && event->markerId == 1) {
        _makePoof(Vector2(0.0f, 0.0f), 0.5f);
        SoundManager::getInstancePtr()->playSoundFromGroup(VANISH_SOUND_GROUP, 1.0f, 1.0f);
        if (mWarningSound) {
            mWarningSound->stop();
        }
    }
}

}  // namespace Cascadoria
