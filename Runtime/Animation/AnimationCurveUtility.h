#pragma once

#include "Runtime/Animation/AnimationCurve.h"

// Editing operations that the animation clip applies to its curves: key lookup by frame,
// cutting to a frame range, closing a loop, quaternion sign continuity, and moving one
// component between a float curve and a vector or rotation curve.

// Frame of a time at a sample rate.
int FrameOfTime(float time, float rate);

template <class T>
int KeyAtOrBeforeFrame(const AnimationCurve<T>& curve, int frame, float rate);
template <class T>
int KeyAtOrAfterFrame(const AnimationCurve<T>& curve, int frame, float rate);

// The key at time t inside the segment from left to right, with the segment's value and
// derivative there; outside the segment the nearer end value with zero slopes.
template <class T>
Keyframe<T> EvaluateKeyAt(const Keyframe<T>& left, const Keyframe<T>& right, float t);
template <class T>
Keyframe<T> EvaluateKeyAtTime(const AnimationCurve<T>& curve, float t);

// Keeps frames first..last, split at the ends, shifted so that the first frame asked for is
// time 0. False, with the curve emptied, when nothing of it remains.
template <class T>
bool ClipCurveRange(AnimationCurve<T>& curve, int firstFrame, int lastFrame, float rate);
template <class T>
void AddLoopFrame(AnimationCurve<T>& curve, int frames, float rate);
// Smooths a key as if the curve went on from its last key into its first.
template <class T>
void SmoothKeySlopeLooped(AnimationCurve<T>& curve, int index, float bias);

void EnsureLastKeyContinuity(AnimationCurve<Quaternionf>& curve);
void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurve<Quaternionf>& curve);
void EnsureQuaternionContinuityPreserveSlope(AnimationCurve<Quaternionf>& curve);

// Writes a float curve into one component of a vector or rotation curve, adding keys at
// the float curve's times.
template <class T>
void CombineComponentCurve(const AnimationCurve<float>& source, int component, AnimationCurve<T>& target);
// Fills one float curve per component (three for a vector, four for a rotation).
template <class T>
void SplitComponentCurves(const AnimationCurve<T>& source, AnimationCurve<float>* const* outputs);
