/*
 * Compares a full sampling of many animation components with the bare evaluation of the same
 * number of curves. Both benchmarks build the same Scene before timing starts and step the same
 * clock, so the difference lies in what Sample does besides evaluating. Curves find their targets
 * by name, which ties the paths in MakeClip to the child objects made in Scene.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <string>
#include <vector>

// 100 animation components, each with 10 animated children (rotation, position and scale:
// 30 bound curves) and 3 clips playing at once: 9000 curve evaluations a frame, blended and
// written. Against it, the same 9000 curves evaluated alone at the same times; the ratio of
// the two is the cost of blending, writing and notifying on top of evaluation.
namespace {

const int kComponents = 100;
const int kChildren = 10;
const int kClips = 3;
const int kKeys = 8;

// Puts eight keys a quarter second apart, from 0 to 1.75, and gets each value from make(seed + k),
// so the same seed yields the same curve.
template <class T, class Make>
AnimationCurve<T> Curve(int seed, Make make) {
    AnimationCurve<T> curve;
    for (int k = 0; k < kKeys; ++k) curve.AddKey(Keyframe<T>(k * 0.25f, make(seed + k)));
    return curve;
}

AnimationClip* MakeClip(int index) {
    AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
    clip->SetName(("Clip" + std::to_string(index)).c_str());
    for (int c = 0; c < kChildren; ++c) {
        const std::string path = "Child" + std::to_string(c);
        // Spaces the clips 100 apart, so that no two of them share a seed: child 2 of clip 1
        // starts at 102 and its keys use 102 to 109.
        const int seed = index * 100 + c;
        clip->GetRotationCurves().push_back(QuaternionCurve(path));
        // The curve is filled in after the push, through back(), so the entry just added with this
        // path is the one that gets it.
        clip->GetRotationCurves().back().curve = Curve<Quaternionf>(seed, [](int s) {
            // A w of 1 before normalizing rules out a zero quaternion.
            return NormalizeQuaternion(Quaternionf(0.1f * (s % 7), 0.05f * (s % 5), 0.02f * (s % 3), 1.0f));
        });
        clip->GetPositionCurves().push_back(Vector3Curve(path));
        clip->GetPositionCurves().back().curve =
            Curve<Vector3f>(seed, [](int s) { return Vector3f(0.1f * s, 0.2f * (s % 4), 0.0f); });
        clip->GetScaleCurves().push_back(Vector3Curve(path));
        clip->GetScaleCurves().back().curve =
            Curve<Vector3f>(seed, [](int s) { return Vector3f(1.0f + 0.01f * (s % 9), 1.0f, 1.0f); });
    }
    return clip;
}

struct Scene {
    std::vector<AnimationClip*> clips;
    std::vector<GameObject*> roots;
    std::vector<Animation*> animations;
    TimeManager* time = nullptr;

    // Clips are made before the components that play them, and the time manager goes into the
    // context before any state is enabled, because SetEnabled asks for the current time.
    Scene() {
        StartSceneModel();
        time = CreateObjectAtRuntime<TimeManager>(4);
        SetManagerInContext(kTimeManager, time);
        for (int i = 0; i < kClips; ++i) clips.push_back(MakeClip(i));
        for (int a = 0; a < kComponents; ++a) {
            GameObject* root = MakeGameObject("Root");
            for (int c = 0; c < kChildren; ++c) {
                GameObject* child = MakeGameObject(("Child" + std::to_string(c)).c_str());
                TransformOf(*child).SetParent(&TransformOf(*root));
            }
            std::string error;
            Animation* animation = static_cast<Animation*>(AddComponent(*root, 111, nullptr, &error));
            for (AnimationClip* clip : clips) animation->GetClips().push_back(PPtr<AnimationClip>(clip));
            for (int i = 0; i < kClips; ++i) {
                // States are looked up by clip name, so the names given in MakeClip have to differ
                // from each other.
                AnimationState* state = animation->GetState(clips[i]->GetName());
                state->SetEnabled(true);
                // A state starts with weight 0 after Init and would not contribute to the sample.
                state->SetWeight(1.0f);
                // Clips 0 and 2 share layer 0 while clip 1 is in layer 1, so blending has to work
                // both within a layer and across layers.
                state->SetLayer(i % 2);
            }
            roots.push_back(root);
            animations.push_back(animation);
        }
    }
    // Takes down the users first: the roots, then the clips they play. The time manager leaves the
    // context before it is deleted, so the context is not left with a dangling pointer.
    ~Scene() {
        for (GameObject* root : roots) DestroyObjectWithChecks(root);
        for (AnimationClip* clip : clips) DeleteObjectNow(clip);
        SetManagerInContext(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
};

void BM_SampleComponents(benchmark::State& state) {
    Scene scene;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Starts over after two seconds, a quarter second past the last key, so the frames cover
        // every key and a short stretch behind them.
        if (t > 2.0f) t = 0.0f;
        for (Animation* animation : scene.animations) {
            // Sets the times directly instead of advancing the states, which keeps events and
            // fades out of the measurement.
            for (AnimationState* animationState : animation->GetStates()) animationState->SetTime(t);
            animation->Sample();
        }
    }
    // 100 components * 10 children * 3 curve types * 3 clips = 9000, reported so that the time per
    // curve can be worked out.
    state.counters["curves"] = kComponents * kChildren * 3 * kClips;
}
BENCHMARK(BM_SampleComponents)->Unit(benchmark::kMicrosecond);

void BM_EvaluateCurvesAlone(benchmark::State& state) {
    Scene scene;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        if (t > 2.0f) t = 0.0f;
        // The components are not touched here; the loop just repeats the clips' 90 curves 100
        // times to reach the same 9000 evaluations.
        for (int a = 0; a < kComponents; ++a) {
            for (AnimationClip* clip : scene.clips) {
                for (const QuaternionCurve& curve : clip->GetRotationCurves()) {
                    // The result goes nowhere else, so without this the compiler could remove the
                    // evaluation being timed.
                    benchmark::DoNotOptimize(curve.curve.EvaluateClamp(t));
                }
                for (const Vector3Curve& curve : clip->GetPositionCurves()) {
                    benchmark::DoNotOptimize(curve.curve.EvaluateClamp(t));
                }
                for (const Vector3Curve& curve : clip->GetScaleCurves()) {
                    benchmark::DoNotOptimize(curve.curve.EvaluateClamp(t));
                }
            }
        }
    }
    state.counters["curves"] = kComponents * kChildren * 3 * kClips;
}
BENCHMARK(BM_EvaluateCurvesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
