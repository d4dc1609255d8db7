#pragma once

class Animation;
class AnimationClip;
class GameObject;

// Blends the states of an animation component into their bound targets, and samples one
// clip on a game object without any component.
class AnimationSampler {
public:
    // Fast blend over the active-state cache, or the slow blend when more states contribute
    // than the cache holds; then the additive states and one notification per animated
    // top transform.
    static void SampleStates(Animation& animation);
    static void SampleAnimationClip(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
};
