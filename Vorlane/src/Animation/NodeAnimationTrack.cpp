/*
 * Drives a node's local position, scale and angle from curves. loadCurve or setCurve marks a
 * channel in mChannels and supplies its curves; apply evaluates the marked channels and sets or
 * adds the results on the node. Curves asked for by name come through CurveManager, which is given
 * the address of the member to fill, so a pending request has to be cancelled before that member
 * is reassigned or the track dies.
 */
#include "Animation/NodeAnimationTrack.h"

#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Node.h"

#include "TrackValues.h"

#include <algorithm>
#include <cmath>

namespace Vorlane {

namespace {

float lastTime(const SharedPtr<Curve>& curve) { return curve ? curve->getLastTime() : 0.0f; }

float valueAt(const SharedPtr<Curve>& curve, float time) { return curve ? curve->evaluate(time) : 0.0f; }

// Into (-pi, pi]. A value far outside (or not finite) is brought near first: the stepwise
// normalisation would never end on it.
float normalisedAngle(float angle) {
    // Checked first because NaN fails the comparison below and would reach normalizeAngle_PI.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    // For example, 1000 full turns plus 1 radian becomes about 1 through fmod, while 3 turns go
    // straight on.
    if (std::fabs(angle) > 64.0f * TWO_PI) {
        angle = std::fmod(angle, TWO_PI);
    }
    return normalizeAngle_PI(angle);
}

}  // namespace

NodeAnimationTrack::NodeAnimationTrack()
    : mChannels(0), mTrackLength(0.0f), mAnimation(nullptr), mNode(nullptr), mRequestedCurves(false) {}

NodeAnimationTrack::NodeAnimationTrack(Node* node) : NodeAnimationTrack() { mNode = node; }

NodeAnimationTrack::NodeAnimationTrack(const NodeAnimationTrack& other) : NodeAnimationTrack() { _copyFields(other); }

NodeAnimationTrack& NodeAnimationTrack::operator=(const NodeAnimationTrack& other) {
    if (this != &other) {
        // A curve still on its way would overwrite the one taken over here.
        _cancelAllCurveRequests();
        _copyFields(other);
    }
    return *this;
}

NodeAnimationTrack::~NodeAnimationTrack() { _cancelAllCurveRequests(); }

// Requests are tied to the addresses of the other track's members, so mRequestedCurves is not
// copied.
void NodeAnimationTrack::_copyFields(const NodeAnimationTrack& other) {
    mChannels = other.mChannels;
    mTrackLength = other.mTrackLength;
    mPosX = other.mPosX;
    mPosY = other.mPosY;
    mScaleX = other.mScaleX;
    mScaleY = other.mScaleY;
    mAngle = other.mAngle;
    mAnimation = other.mAnimation;
    mNode = other.mNode;
}

void NodeAnimationTrack::_cancelCurveRequests(SharedPtr<Curve>* target) {
    // A track that never requested a curve does not reach for the manager, not even in its
    // destructor.
    if (mRequestedCurves) {
        CurveManager::getManager()->cancelCurveRequests(target);
    }
}

void NodeAnimationTrack::_cancelAllCurveRequests() {
    _cancelCurveRequests(&mPosX);
    _cancelCurveRequests(&mPosY);
    _cancelCurveRequests(&mScaleX);
    _cancelCurveRequests(&mScaleY);
    _cancelCurveRequests(&mAngle);
    // Cleared last, since the calls above do nothing once it is false.
    mRequestedCurves = false;
}

void NodeAnimationTrack::_requestCurve(SharedPtr<Curve>* target, const std::string& name) {
    // An older request for the same member could otherwise finish later and overwrite the new
    // curve.
    _cancelCurveRequests(target);
    mRequestedCurves = true;
    CurveManager::getManager()->getCurve(target, name,
                                         makeMemberCallback(this, &NodeAnimationTrack::_curveFinishedLoading));
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalPos, const std::string& xName, const std::string& yName) {
    mChannels |= NTC_POSITION;
    _requestCurve(&mPosX, xName);
    _requestCurve(&mPosY, yName);
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalScale, const std::string& xName, const std::string& yName) {
    mChannels |= NTC_SCALE;
    _requestCurve(&mScaleX, xName);
    _requestCurve(&mScaleY, yName);
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalAngle, const std::string& name) {
    mChannels |= NTC_ANGLE;
    _requestCurve(&mAngle, name);
}

void NodeAnimationTrack::setCurve(NodeTrackLocalPos, SharedPtr<Curve> x, SharedPtr<Curve> y) {
    _cancelCurveRequests(&mPosX);
    _cancelCurveRequests(&mPosY);
    mChannels |= NTC_POSITION;
    mPosX = x;
    mPosY = y;
    // The length never shrinks here: with x ending at 1.5 and y at 2 a new track gets 2, but a
    // length of 3 stays 3.
    mTrackLength = std::max(mTrackLength, std::max(lastTime(x), lastTime(y)));
}

void NodeAnimationTrack::setCurve(NodeTrackLocalScale, SharedPtr<Curve> x, SharedPtr<Curve> y) {
    _cancelCurveRequests(&mScaleX);
    _cancelCurveRequests(&mScaleY);
    mChannels |= NTC_SCALE;
    mScaleX = x;
    mScaleY = y;
    mTrackLength = std::max(mTrackLength, std::max(lastTime(x), lastTime(y)));
}

void NodeAnimationTrack::setCurve(NodeTrackLocalAngle, SharedPtr<Curve> angle) {
    _cancelCurveRequests(&mAngle);
    mChannels |= NTC_ANGLE;
    mAngle = angle;
    mTrackLength = std::max(mTrackLength, lastTime(angle));
}

void NodeAnimationTrack::_curveFinishedLoading(void* parameters) {
    const CurveManager::CurveLoadedCallbackParameters& loaded =
        *static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    // Serves all five curves, so the longest one seen sets the length; a null curve counts as 0.
    mTrackLength = std::max(mTrackLength, lastTime(loaded.curve));
    if (mAnimation) {
        mAnimation->notifyTrackLength(mTrackLength);
    }
}

void NodeAnimationTrack::apply(AnimationBlendMode blend, float time, float weight, float scale, bool invert) {
    TrackValues::checkBlendMode(blend);
    if (!mNode) {
        return;
    }
    const float w = weight * scale;
    // ABM_REPLACE sets the value, anything else adds to it: 10 replaced at weight 0.75, then 20
    // added at 0.25, gives 7.5 + 5 = 12.5.
    const bool replace = blend == ABM_REPLACE;
    if (mChannels & NTC_POSITION) {
        const Vector2 position(valueAt(mPosX, time) * w, valueAt(mPosY, time) * w);
        replace ? mNode->setLocalPosition(position) : mNode->applyPositionOffset(position);
    }
    if (mChannels & NTC_SCALE) {
        const Vector2 nodeScale(valueAt(mScaleX, time) * w, valueAt(mScaleY, time) * w);
        replace ? mNode->setLocalScale(nodeScale) : mNode->applyScaleOffset(nodeScale);
    }
    if (mChannels & NTC_ANGLE) {
        // Normalised before weighting, so that a blend takes the short way round: 1.5 pi becomes
        // -0.5 pi and at w = 0.5 gives -0.25 pi, not 0.75 pi. invert mirrors the angle alone;
        // position and scale keep their sign.
        float angle = normalisedAngle(valueAt(mAngle, time));
        if (invert) {
            angle = -angle;
        }
        angle *= w;
        replace ? mNode->setLocalAngle(angle) : mNode->applyAngleOffset(angle);
    }
}

}  // namespace Vorlane
