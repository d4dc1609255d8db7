#pragma once

#include "Animation/Animation.h"
#include "Containers/SharedPtr.h"
#include "Math/Curve.h"

#include <cstdint>
#include <string>

namespace Vorlane {

class Node;

// Tags that pick the channel a curve drives.
struct NodeTrackLocalPos {};
struct NodeTrackLocalScale {};
struct NodeTrackLocalAngle {};

// Moves, scales and turns a node (or a skeleton bone) through its virtual transform setters.
class NodeAnimationTrack {
public:
    enum Channel : uint32_t { NTC_POSITION = 1, NTC_SCALE = 2, NTC_ANGLE = 4 };

    NodeAnimationTrack();
    explicit NodeAnimationTrack(Node* node);
    // Copies every field; curve requests still waiting stay with the original track.
    NodeAnimationTrack(const NodeAnimationTrack& other);
    NodeAnimationTrack& operator=(const NodeAnimationTrack& other);
    ~NodeAnimationTrack();

    // From the curve manager; each sets its channel at once, the length grows as curves arrive.
    void loadCurve(NodeTrackLocalPos, const std::string& xName, const std::string& yName);
    void loadCurve(NodeTrackLocalScale, const std::string& xName, const std::string& yName);
    void loadCurve(NodeTrackLocalAngle, const std::string& name);
    void setCurve(NodeTrackLocalPos, SharedPtr<Curve> x, SharedPtr<Curve> y);
    void setCurve(NodeTrackLocalScale, SharedPtr<Curve> x, SharedPtr<Curve> y);
    void setCurve(NodeTrackLocalAngle, SharedPtr<Curve> angle);

    float getTrackLength() const { return mTrackLength; }
    // Only the angle is mirrored by `invert`. Allocates nothing.
    void apply(AnimationBlendMode blend, float time, float weight, float scale, bool invert);

    void setAnimation(Animation* animation) { mAnimation = animation; }
    Animation* getAnimation() const { return mAnimation; }
    Node* getNode() const { return mNode; }
    uint32_t getChannels() const { return mChannels; }

    // A CurveManager::CurveLoadedCallbackParameters.
    void _curveFinishedLoading(void* parameters);

private:
    void _requestCurve(SharedPtr<Curve>* target, const std::string& name);
    void _growLength(const SharedPtr<Curve>& curve);
    void _copyFields(const NodeAnimationTrack& other);
    void _cancelCurveRequests(SharedPtr<Curve>* target);
    void _cancelAllCurveRequests();

    uint32_t mChannels;
    float mTrackLength;
    SharedPtr<Curve> mPosX;
    SharedPtr<Curve> mPosY;
    SharedPtr<Curve> mScaleX;
    SharedPtr<Curve> mScaleY;
    SharedPtr<Curve> mAngle;
    Animation* mAnimation;
    Node* mNode;
    // The curve manager may still hold requests for the curves: cancelled before the track goes.
    bool mRequestedCurves;
};

}  // namespace Vorlane
