/*
 * Moves an interactive object step by step: free motion under gravity, dragging by touch, motors
 * that turn it or carry it along a path, and constraints that hold it to a path or pivot. update()
 * integrates velocity, lets the motor place the object and then applies the constraint, which
 * therefore has the last word on position. The path motor runs a chain of commands, each a move
 * along one segment or a wait at a point. _applyCommand() sets one up, _updateMotor() takes
 * mMotorProgress from 0 to 1, and _goNextMotorCommand() picks the successor. setMotorOn() turns
 * switch events into motor state according to mSwitchBehavior.
 */
#include "Interactive/InteractiveObject.h"

#include "GameConstants.h"

#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"

#include <cfloat>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// A dragged object covers at most this share of the remaining gap in one step, so it closes in on
// the finger without overshooting.
const float kDragFollowShare = 0.9f;
const int kImpactSoundGroup = 111;
const float kGearDegreesPerSecond = 90.0f;
// A command this long (units or degrees) knocks when it reaches the open path's end.
const float kImpactMinTravel = 1.0f;
const float kImpactMinTurnDegrees = 5.0f;
const float kAtEndDistance = 0.01f;
const float kAtEndDegrees = 0.5f;
// Distance moved in one step at which the motor sound's pitch stops rising.
const float kMaxPitchDistance = 0.5f;
// Compared with the fraction along the first segment, not with a distance.
const float kStartOfPath = 0.0001f;

// Maps progress to a share of the move; each curve takes 0 to 0 and 1 to 1. At t = 0.5, ME_In
// gives about 0.29, ME_Out about 0.71, and ME_Both and linear 0.5.
float easeWeight(int ease, float t) {
    switch (ease) {
        case InteractiveObject::ME_In: return 1.0f - cosf(t * HALF_PI);
        case InteractiveObject::ME_Out: return sinf(t * HALF_PI);
        case InteractiveObject::ME_Both: return 0.5f + 0.5f * sinf(t * PI - HALF_PI);
        default: return t;
    }
}

// The pointer is not checked here, so callers test mMotorSound first.
bool isPlaying(const SharedPtr<SoundEffectInstance>& sound) {
    return sound->getState() == SoundEffectInstance::PLAYING;
}

}  // namespace

// One step

void InteractiveObject::update(float dt) {
    mVacuumTimer += dt;
    mWindTime += dt;
    if (mMotorOn) {
        // Cleared on each step so that gravity cannot build up behind a running motor. A drag
        // further down may still set a velocity.
        mVelocity = Vector2(0.0f, 0.0f);
    } else {
        mVelocity += mGravityDir * (mGravityScale * GRAVITY_MAG * dt);
    }
    if (!mTimers.empty()) {
        mTimerElapsed += dt;
        const float duration = mTimers[static_cast<size_t>(mTimerIndex)].duration;
        if (mTimerElapsed > duration) {
            mTimerIndex = (mTimerIndex + 1) % static_cast<int>(mTimers.size());
            // The excess is carried over to keep the cycle's rhythm: with a duration of 1.0 and
            // 1.05 elapsed, the next entry starts at 0.05. One step moves on by one entry at most.
            mTimerElapsed -= duration;
        }
    }
    if (mDraggable && mDragging && dt > 0.0f) {
        // The velocity that would reach the target in this single step, which is why dt must be
        // above zero. A gap of 0.5 with dt 0.02 asks for 25; with a limit of 10 it is cut to 10,
        // and the share makes it 9.
        Vector2 follow = (mDragTarget - getWorldPosition()) / dt;
        if (follow.length() > mMaxDragVelocity) {
            follow = follow.normalisedCopy() * mMaxDragVelocity;
        }
        mVelocity = follow * kDragFollowShare;
    }
    if (mVelocity != Vector2(0.0f, 0.0f)) {
        setLocalPosition(getLocalPosition() + mVelocity * dt);
    }
    if (mAngularVelocity != 0.0f) {
        setLocalAngle(getLocalAngle() + mAngularVelocity * dt);
    }
    _updateMotor(dt);
    // Must follow both the integration and the motor, as each may have moved the object off its
    // path or pivot. The global shape is refreshed after it, from the corrected position.
    _applyConstraints();
    _updateGlobalShape(false);
    _updateVacuum();
    mVelocity *= mVelDamping;
    mAngularVelocity *= mOmegaDamping;
    for (const std::vector<SpriteInfo>* list : {&mSprites, &mBackgroundSprites}) {
        for (const SpriteInfo& info : *list) {
            info.sprite->update(dt);
        }
    }
    const Vector2 position = getWorldPosition();
    if (mMotorSound && !mMute && isPlaying(mMotorSound)) {
        // The pitch follows the distance covered since the last step: 0.2 gives 1.2, and anything
        // from 0.5 up gives 1.5. mLastWorldPos is therefore updated only afterwards.
        mMotorSound->setPitch(1.0f + clampf((position - mLastWorldPos).length(), 0.0f, kMaxPitchDistance));
    }
    mLastWorldPos = position;
    mLastAngle = getLocalAngle();
}

// Dragging

void InteractiveObject::handleTouchDown(const Vector2& position) {
    if (!mDraggable) {
        return;
    }
    mDragging = true;
    mDragMoved = false;
    mGrabOffset = position - getWorldPosition();
    // The target starts at the object's own position, so touching it without moving causes no
    // jump.
    mDragTarget = getWorldPosition();
    mVelocity = Vector2(0.0f, 0.0f);
}

void InteractiveObject::handleTouchMoved(const Vector2& position, const Vector2&) {
    if (!mDraggable || !mDragging) {
        return;
    }
    if (!mDragMoved) {
        // The grab is taken again where the finger first moved.
        handleTouchDown(position);
        // Set after the call, because handleTouchDown() clears it.
        mDragMoved = true;
        return;
    }
    // Keeps the grabbed spot under the finger: an object at (2, 2) grabbed at (3, 2) has offset
    // (1, 0), so a finger at (5, 2) puts the target at (4, 2).
    mDragTarget = position - mGrabOffset;
}

void InteractiveObject::handleTouchUp(const Vector2&) {
    if (!mDraggable) {
        return;
    }
    mDragging = false;
    // Drops the follow velocity, so a released object does not fly on.
    mVelocity = Vector2(0.0f, 0.0f);
}

// Constraints

void InteractiveObject::constrainToPath(const std::vector<Vector2>& points) {
    mConstraintType = CT_Path;
    mPath = points;
    // The motor reads one entry per point and one more.
    const size_t entries = mPath.size() + 1;
    // Three points give four entries. resize() fills only the new ones, so settings made before
    // this call are kept, and the defaults mean speed 1, linear, no wait and no turn.
    mMotorMoveSpeeds.resize(entries, 1.0f);
    mMotorEases.resize(entries, ME_Linear);
    mMotorWaitTimes.resize(entries, 0.0f);
    mMotorTurnSpeeds.resize(entries, 0.0f);
    mMotorWaitTurns.resize(entries, 0.0f);
}

// The position and angle at the time of the call become the zero of the swing, and both limits are
// measured from there. The object has to be in place before this is called.
void InteractiveObject::constrainRotation(const Vector2& pivot, float minAngle, float maxAngle) {
    mConstraintType = CT_Pin;
    mPinPoint = pivot;
    mPinOffset = getWorldPosition() - pivot;
    mPinStartAngle = getLocalAngle();
    mPinAngle = 0.0f;
    mPinMinAngle = minAngle;
    mPinMaxAngle = maxAngle;
}

int InteractiveObject::_pathSegmentCount() const {
    const int points = static_cast<int>(mPath.size());
    if (points == 0) {
        return 0;
    }
    // A closed path has one more segment, from the last point back to the first: four points give
    // 4 segments when closed and 3 when open.
    return mPathIsClosed ? points : points - 1;
}

void InteractiveObject::_applyConstraints() {
    if (mConstraintType == CT_Path && !mPath.empty()) {
        const Vector2 position = getWorldPosition();
        const int segments = _pathSegmentCount();
        // An open path of a single point has no segments, so this start value holds the object at
        // that point.
        Vector2 nearest = mPath[0];
        float best = 1.0e9f;
        Vector2 direction(0.0f, 0.0f);
        bool stop = false;
        for (int i = 0; i < segments; ++i) {
            const Vector2& start = mPath[static_cast<size_t>(i)];
            const Vector2& end = mPath[static_cast<size_t>(i + 1) % mPath.size()];
            float t = 0.0f;
            const Vector2 closest = VectorTools::closestPointOnLineSegment(start, end, position, t);
            const float distance = (position - closest).lengthSquared();
            // The strict comparison leaves a tie at a shared corner with the earlier segment.
            if (distance < best) {
                nearest = closest;
                best = distance;
                if ((i == 0 && t == 0.0f) || (i == segments - 1 && t == 1.0f)) {
                    direction = Vector2(0.0f, 0.0f);
                    stop = true;
                } else {
                    direction = end - start;
                }
            }
        }
        direction.normalise();
        setLocalPosition(nearest);
        // Unless stopped, only the velocity along the segment survives: (3, 4) on a horizontal
        // segment becomes (3, 0).
        mVelocity = stop ? Vector2(0.0f, 0.0f) : direction * mVelocity.dotProduct(direction);
    } else if (mConstraintType == CT_Pin) {
        const Vector2 a = (getWorldPosition() - mPinPoint).normalisedCopy();
        const Vector2 b = mPinOffset.normalisedCopy();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acosf()
        // would return not-a-number. It yields no sign either, so the side is tested separately.
        float angle = acosf(clampf(a.dotProduct(b), -1.0f, 1.0f));
        if (VectorTools::isCCW(a, b)) {
            angle = -angle;
        }
        mPinAngle = clampf(angle, mPinMinAngle, mPinMaxAngle);
        // The arm is rebuilt from the original offset, which keeps its length constant however far
        // the step carried the object from the pivot.
        const Vector2 arm = VectorTools::rotateVector(mPinOffset, mPinAngle);
        setLocalPosition(mPinPoint + arm);
        setLocalAngle(mPinStartAngle + mPinAngle);
        const Vector2 tangent = arm.normalisedCopy().getPerpendicular();
        mVelocity = tangent * mVelocity.dotProduct(tangent);
        // With limits of -0.5 and 0.5, a measured 0.7 is held at 0.5 and the swing stops. Exact
        // comparison works because the clamped value is the limit itself.
        if (mPinAngle == mPinMinAngle || mPinAngle == mPinMaxAngle) {
            mVelocity = Vector2(0.0f, 0.0f);
        }
    }
}

// Motor

void InteractiveObject::_updateMotor(float dt) {
    if (!mMotorOn) {
        return;
    }
    bool moving = false;
    if (mDegreesPerSecond != 0.0f) {
        const float turn = mDegreesPerSecond * mSwitchMultiplier * dt;
        if (mSwitchBehavior != SB_Gravity) {
            setLocalAngle(getLocalAngle() + turn);
            moving = true;
        } else {
            const float angle = getLocalAngle() + turn;
            // Multiplying by the sign makes this positive in the motor's turning direction,
            // whichever way that is. The allowed range is then 0 to the size of mMaxRelativeAngle.
            const float relative =
                normalizeAngle_PI(angle - mBaseAngle) * static_cast<float>(signf(mDegreesPerSecond));
            if (absf(mMaxRelativeAngle) < relative) {
                setLocalAngle(mBaseAngle + mMaxRelativeAngle);
            } else if (relative < 0.0f) {
                // Reached when a released switch has turned the object back to its rest angle. As
                // at the far limit, moving stays false, so the sound pauses.
                setLocalAngle(mBaseAngle);
            } else {
                setLocalAngle(angle);
                moving = true;
            }
        }
    } else {
        if (_pathSegmentCount() == 0) {
            return;
        }
        // No command has been chosen yet, so the motor starts from wherever the object is on the
        // path.
        if (mMotorCommand == -1) {
            _inferMotorPosition();
        }
        // A command of zero length has an infinite rate, and infinity times a zero dt would be
        // not-a-number.
        if (dt > 0.0f) {
            mMotorProgress = clampf(mMotorProgress + mMotorRate * dt, 0.0f, 1.0f);
        }
        const int points = static_cast<int>(mPath.size());
        const int last = mPathIsClosed ? points - 1 : points - 2;
        // The last command depends on direction: an open path of four points ends with command 2
        // going forward and command 0 going back. A finished wait is not an end, since its move is
        // still to come.
        const bool atEnd = mMotorProgress == 1.0f && !mMotorWaiting &&
                           ((mMotorDirection == 1 && mMotorCommand == last) ||
                            (mMotorDirection == -1 && mMotorCommand == 0));
        Vector2 position = getLocalPosition();
        float angle = getLocalAngle();
        bool advance = mMotorProgress == 1.0f;
        if (!atEnd) {
            const float weight = easeWeight(mMotorEase, mMotorProgress);
            position = mMotorStartPos.lerp(mMotorEndPos, weight);
            angle = lerp(mMotorStartAngle, mMotorEndAngle, weight);
        } else if (mMotorPingPong) {
            // Steps one past the end and flips the direction, so that _goNextMotorCommand() comes
            // back over the same segment. Forward from command 2 of four points this gives 3,
            // which it turns into a wait at point 3 or a backward command 2.
            mMotorCommand += mMotorDirection > 0 ? 1 : -1;
            mMotorDirection = mMotorDirection > 0 ? -1 : 1;
            advance = true;
        } else if (mPathIsClosed) {
            // Round again from the start; a backward run takes the far point as its start.
            mMotorCommand = mMotorDirection > 0 ? -1 : last + 1;
        } else {
            // An open path without ping-pong keeps its last command and holds the object at the
            // end.
            advance = false;
            const bool travelled = (mMotorEndPos - mMotorStartPos).length() >= kImpactMinTravel ||
                                   absf(mMotorEndAngle - mMotorStartAngle) >= degToRad(kImpactMinTurnDegrees);
            // True only on the step that closes the gap. The object is put exactly on the end
            // below, so the next step finds no distance left and the knock is not repeated.
            const bool arriving = (position - mMotorEndPos).length() > kAtEndDistance ||
                                  absf(angle - mMotorEndAngle) > degToRad(kAtEndDegrees);
            if (travelled && arriving) {
                SoundManager::getInstancePtr()->playSoundFromGroup(kImpactSoundGroup, 1.0f, 1.0f);
            }
            position = mMotorEndPos;
            angle = mMotorEndAngle;
        }
        setLocalPosition(position);
        setLocalAngle(angle);
        if (advance) {
            _goNextMotorCommand();
        }
        // A path motor counts as moving only if it has a gear, so without one its sound is not
        // started. Waits count as moving.
        moving = mGearIndex >= 0 && !atEnd;
    }
    _turnGearAndSound(moving, dt);
}

void InteractiveObject::_turnGearAndSound(bool moving, float dt) {
    if (moving && mGearIndex >= 0 && static_cast<size_t>(mGearIndex) < mSprites.size()) {
        Sprite* gear = mSprites[static_cast<size_t>(mGearIndex)].sprite;
        gear->setLocalAngle(gear->getLocalAngle() + degToRad(kGearDegreesPerSecond) * dt);
    }
    if (!mMotorSound || mMute) {
        return;
    }
    const int state = mMotorSound->getState();
    if (moving && state != SoundEffectInstance::PLAYING) {
        // A stopped sound has to be started afresh, while a paused one goes on from where it was.
        if (state == SoundEffectInstance::STOPPED) {
            mMotorSound->play(1.0f);
        } else {
            mMotorSound->resume();
        }
    } else if (!moving && state == SoundEffectInstance::PLAYING) {
        mMotorSound->pause();
    }
}

// A wait belongs to a point and comes before the move that leaves it. Going forward, command i
// leaves point i, so the wait and its move share an index; going back, the move after a wait at
// point i is command i - 1.
void InteractiveObject::_goNextMotorCommand() {
    const int points = static_cast<int>(mPath.size());
    const int last = mPathIsClosed ? points - 1 : points - 2;
    int index = mMotorCommand;
    bool wait = false;
    if (mMotorDirection > 0) {
        if (!mMotorWaiting) {
            index = clampi(index + 1, 0, last);
            wait = mMotorWaitTimes[static_cast<size_t>(index)] > 0.0f;
        } else {
            index = clampi(index, 0, last);
        }
    } else if (mMotorWaiting) {
        index = clampi(index - 1, 0, last);
    } else {
        // The backward move ended at point `index` (the far point, one past the last segment,
        // after a ping-pong turn): wait there when it has a wait, then move on towards 0.
        index = clampi(index, 0, last + 1);
        // On a closed path the index can equal the number of points, and the remainder takes it
        // back to point 0.
        wait = mMotorWaitTimes[static_cast<size_t>(index % points)] > 0.0f;
        if (!wait) {
            index = clampi(index - 1, 0, last);
        }
    }
    mMotorWaiting = wait;
    _applyCommand(index, wait);
}

void InteractiveObject::_applyCommand(int index, bool wait) {
    const size_t points = mPath.size();
    mMotorCommand = index;
    const size_t i = static_cast<size_t>(index);
    const Vector2 from = mPath[i % points];
    const Vector2 to = i + 1 < points ? mPath[i + 1] : mPath[0];
    mMotorProgress = 0.0f;
    mMotorStartAngle = getLocalAngle();
    if (wait) {
        const size_t point = i % points;
        mMotorStartPos = from;
        mMotorEndPos = from;
        // mMotorWaitTurns holds the whole turn made during the wait, unlike mMotorTurnSpeeds,
        // which is a rate. Callers ask for a wait only when its time is above zero, so the
        // division below holds.
        mMotorEndAngle = mMotorStartAngle + mMotorWaitTurns[point] * static_cast<float>(mMotorDirection);
        mMotorRate = 1.0f / mMotorWaitTimes[point];
        mMotorEase = ME_Linear;
        return;
    }
    // Segment i joins points i and i + 1; a backward move swaps the two ends.
    mMotorStartPos = mMotorDirection > 0 ? from : to;
    mMotorEndPos = mMotorDirection > 0 ? to : from;
    const float distance = ((mMotorStartPos - mMotorEndPos) / getLocalScale()).length();
    float duration = distance / mMotorMoveSpeeds[i];
    if (mMotorEases[i] == ME_In || mMotorEases[i] == ME_Out) {
        // Eased moves take longer: a distance of 4 at speed 2 lasts 2 seconds linear, about 3.14
        // with ME_In or ME_Out and about 6.28 with ME_Both. For ME_In and ME_Out the top speed
        // then equals the set speed.
        duration *= HALF_PI;
    } else if (mMotorEases[i] == ME_Both) {
        duration *= PI;
    }
    // A point repeated with no speed is passed at once rather than turning into not-a-number.
    if (std::isnan(duration)) {
        duration = 0.0f;
    }
    // A zero duration gives an infinite rate, which completes the command on the next step. A
    // speed of zero gives an infinite duration and a rate of 0, so the motor stays on this
    // command, and the turn is dropped to keep the angle finite.
    mMotorRate = 1.0f / duration;
    mMotorEndAngle = mMotorStartAngle + mMotorTurnSpeeds[i] * static_cast<float>(mMotorDirection) *
                                            (std::isinf(duration) ? 0.0f : duration);
    mMotorEase = mMotorEases[i];
}

void InteractiveObject::_inferMotorPosition() {
    const int segments = _pathSegmentCount();
    if (segments == 0) {
        return;
    }
    mMotorWaiting = false;
    const Vector2 position = getWorldPosition();
    float best = FLT_MAX;
    int index = 0;
    float bestT = 0.0f;
    for (int i = 0; i < segments; ++i) {
        float t = 0.0f;
        const Vector2 closest = VectorTools::closestPointOnLineSegment(
            mPath[static_cast<size_t>(i)], mPath[static_cast<size_t>(i + 1) % mPath.size()], position, t);
        const float distance = (position - closest).lengthSquared();
        if (distance < best) {
            best = distance;
            index = i;
            bestT = t;
        }
    }
    // An object standing at the very start first serves the wait of point 0, as it would when
    // reaching it on a later round.
    if (index == 0 && bestT < kStartOfPath && mMotorWaitTimes[0] > 0.0f) {
        mMotorWaiting = true;
    }
    _applyCommand(index, mMotorWaiting);
    // Set after _applyCommand(), which resets it to 0. A forward linear command found at t = 0.25
    // has a quarter of its time behind it.
    mMotorProgress = bestT;
}

// Switches

void InteractiveObject::setMotorOn(bool on) {
    // Several switches can act on one object. After two have gone on the count is 2; the first to
    // go off leaves 1 and changes no motor state, and the second brings it to 0 and releases.
    mSwitchOnCount += on ? 1 : -1;
    const bool released = !on && mSwitchOnCount <= 0;
    switch (mSwitchBehavior) {
        case SB_ReverseDirection:
            if (on) {
                mSwitchMultiplier = -1.0f;
            } else if (released) {
                mSwitchMultiplier = 1.0f;
            }
            break;
        case SB_Pause:
            if (on) {
                // Works the other way round from a plain switch: on halts the motor, and release
                // starts it again.
                mSwitchMultiplier = 0.0f;
                mMotorOn = false;
            } else if (released) {
                mSwitchMultiplier = 1.0f;
                mMotorOn = true;
            }
            break;
        case SB_Gravity:
            if (on) {
                mSwitchMultiplier = 1.0f;
            } else if (released) {
                // Turns the motor back towards mBaseAngle, where _updateMotor() holds it.
                mSwitchMultiplier = -1.0f;
            }
            break;
        default: break;
    }
    // Another switch still holds the object on.
    if (on || released) {
        const bool wasOn = mMotorOn;
        if (mSwitchBehavior == SB_Plain) {
            mMotorOn = on;
        }
        if (wasOn && !mMotorOn) {
            stopSounds();
        }
        // With gravity the object may have slid along its path while the motor was off, so the
        // command is worked out again. Without gravity the old command simply continues.
        if (!wasOn && mMotorOn && mGravityScale != 0.0f) {
            _inferMotorPosition();
        }
    }
    if (hasVacuum()) {
        setVacuumOnOff(on);
    }
}

// Timers and sounds

void InteractiveObject::addTimeQueueEntry(bool on, float duration) {
    TimerSetting setting;
    setting.on = on;
    setting.duration = duration;
    // Entries run in the order they are added, and update() starts again from the first after the
    // last.
    mTimers.push_back(setting);
}

// False when there are no timers; otherwise the state of the entry update() has reached.
bool InteractiveObject::pollTimerOnOff() const {
    return !mTimers.empty() && mTimers[static_cast<size_t>(mTimerIndex)].on;
}

// Pauses rather than stops, so _turnGearAndSound() can resume the sound when the motor moves
// again.
void InteractiveObject::stopSounds() {
    if (mMotorSound && !mMute && isPlaying(mMotorSound)) {
        mMotorSound->pause();
    }
}

}  // namespace Cascadoria
