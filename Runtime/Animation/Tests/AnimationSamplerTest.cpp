/*
 * Samples clips onto a chain of three transforms and checks the blended pose and the float and
 * bool fields that are written. Most tests attach clips to an animation component on the root,
 * enable states with chosen weights and layers, sample once and read the target. Clip positions
 * are chosen so that a coordinate shows a state's share of the blend directly. The last test
 * samples a clip without such a component.
 */
#include "Runtime/Animation/AnimationSampler.h"

#include "Runtime/Animation/Tests/AnimatedTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs with the initialisation of the globals, so the target classes are registered once for the
// program and not once per test.
const bool kTargetsRegistered = RegisterAnimatedTargets();

class AnimationSamplerTest : public AnimatedTargetScene {
protected:
    void SetUp() override {
        AnimatedTargetScene::SetUp();
        // Curve paths are relative to the object that is animated: from the root the lowest
        // transform is Child/Grandchild, from the child it is just Grandchild.
        GameObject* top = MakeGameObject("Root");
        animatedObjects.push_back(top->GetInstanceID());
        root = &TransformOf(*top);
        child = &Child(*root, "Child");
        grandchild = &Child(*child, "Grandchild");
    }
    // An animation component on the root with one clip per entry.
    Animation& AnimatedRoot(const std::vector<AnimationClip*>& attached) {
        std::string error;
        Animation& animation =
            *static_cast<Animation*>(AddComponent(root->GetGameObject(), 111, nullptr, &error));
        EXPECT_EQ("", error);
        for (AnimationClip* clip : attached) animation.GetClips().push_back(PPtr<AnimationClip>(clip));
        return animation;
    }
    // A clip that moves the grandchild to the position.
    AnimationClip* Moving(const char* name, const Vector3f& position) {
        AnimationClip* clip = EmptyClip(name);
        AddPosition(*clip, "Child/Grandchild", position);
        return clip;
    }

    Transform* root = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
};

struct WeightCase {
    const char* title;
    float weightA;
    int layerA;
    float weightB;
    int layerB;
    float expectA;
    float expectB;
};

// State A moves the grandchild to x = 1, state B to y = 1: the position reads the weights.
TEST_F(AnimationSamplerTest, LayersAndWeightsShareTheTarget) {
    // A higher layer takes its weight first and leaves the rest to the layer below: 0.25 on top
    // leaves 0.75. States of one layer divide their share, 1 / (1 + 1) each. Whatever applies to
    // the target is scaled to a sum of 1, so a lone 0.5 acts in full.
    const WeightCase cases[] = {
        {"one state at 0.5 alone acts with 1", 0.5f, 0, 0.0f, 0, 1.0f, 0.0f},
        {"layer 1 at 1 over layer 0 at 1", 1.0f, 1, 1.0f, 0, 1.0f, 0.0f},
        {"layer 1 at 0.25 over layer 0 at 1", 0.25f, 1, 1.0f, 0, 0.25f, 0.75f},
        {"two of one layer at 1", 1.0f, 0, 1.0f, 0, 0.5f, 0.5f},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.title);
        Animation& animation = AnimatedRoot({Moving("A", Vector3f(1, 0, 0)), Moving("B", Vector3f(0, 1, 0))});
        Enable(animation, "A", c.weightA, c.layerA);
        // Weight 0 in the table means that B is not enabled at all.
        if (c.weightB > 0.0f) Enable(animation, "B", c.weightB, c.layerB);
        animation.Sample();
        EXPECT_NEAR(c.expectA, grandchild->GetLocalPosition().x, 1e-5f);
        EXPECT_NEAR(c.expectB, grandchild->GetLocalPosition().y, 1e-5f);
        // The next case adds another component to the same root, so this one has to go first or
        // both would animate the grandchild.
        DestroyObjectWithChecks(&animation);
    }
}

TEST_F(AnimationSamplerTest, AStateWithoutTheCurveStillMovesTheReferenceLayer) {
    // In list order: C (layer 2, 0.5), B (layer 1, no curve for the target), A (layer 1, 1).
    AnimationClip* other = EmptyClip("B");
    AddPosition(*other, "Child", Vector3f(5, 5, 5));
    Animation& animation = AnimatedRoot({Moving("C", Vector3f(0, 1, 0)), other, Moving("A", Vector3f(1, 0, 0))});
    Enable(animation, "C", 0.5f, 2);
    Enable(animation, "B", 1.0f, 1);
    Enable(animation, "A", 1.0f, 1);
    animation.Sample();
    // C counts with 0.5 and A with its full 1, so the shares are 1 / 1.5 and 0.5 / 1.5. The change
    // from layer 2 to layer 1 is met at B, which has no curve for this target, so A is not cut
    // down to the 0.5 that C leaves. Without B both would get 0.5.
    EXPECT_NEAR(2.0f / 3.0f, grandchild->GetLocalPosition().x, 1e-5f);
    EXPECT_NEAR(1.0f / 3.0f, grandchild->GetLocalPosition().y, 1e-5f);
}

// q and -q are the same rotation, but adding them up as they are would cancel to zero. The second
// one must be flipped to the side of the first, and the dot product of +1 shows that the sign of
// the first sample is kept.
TEST_F(AnimationSamplerTest, OppositeQuaternionsBlendToTheFirst) {
    const Quaternionf q = NormalizeQuaternion(Quaternionf(0.2f, 0.3f, 0.1f, 0.9f));
    // The greater name samples first.
    AnimationClip* a = EmptyClip("B");
    AddRotation(*a, "Child", q);
    AnimationClip* b = EmptyClip("A");
    AddRotation(*b, "Child", q * -1.0f);
    Animation& animation = AnimatedRoot({a, b});
    Enable(animation, "A", 1.0f);
    Enable(animation, "B", 1.0f);
    animation.Sample();
    const Quaternionf result = child->GetLocalRotation();
    EXPECT_NEAR(1.0f, Dot(result, q), 1e-5f);
}

TEST_F(AnimationSamplerTest, AnAdditiveStateAddsAtMostItsWholeDelta) {
    AnimationClip* clip = EmptyClip("Add");
    clip->GetPositionCurves().push_back(Vector3Curve("Child"));
    AnimationCurve<Vector3f>& curve = clip->GetPositionCurves().back().curve;
    curve.AddKey(Keyframe<Vector3f>(0, Vector3f(1, 0, 0)));
    curve.AddKey(Keyframe<Vector3f>(1, Vector3f(3, 0, 0)));
    child->SetLocalPosition(Vector3f(10, 0, 0));
    Animation& animation = AnimatedRoot({clip});
    // The weight 2 is limited to 1. The delta is the value at time 1 less the first key, 3 - 1 =
    // 2, added to the child's own 10. Unlimited, the result would be 14.
    AnimationState& state = Enable(animation, "Add", 2.0f);
    state.SetBlendMode(AnimationState::kAdditive);
    state.SetTime(1.0f);
    animation.Sample();
    EXPECT_NEAR(12.0f, child->GetLocalPosition().x, 1e-5f);
}

// Top layer state with 0.25 over n states of layer 0 that all hold x at 0.
void ExpectTopLayerQuarter(Animation& animation, Transform& grandchild, bool fits) {
    animation.Sample();
    EXPECT_NEAR(0.25f, grandchild.GetLocalPosition().x, 1e-5f);
    // The rebuild reports whether all active states fit into the cache. The pose above has to come
    // out the same in both cases.
    EXPECT_EQ(fits, animation.RebuildActiveStateCache());
}

TEST_F(AnimationSamplerTest, MoreStatesThanTheCacheHoldsBlendTheSame) {
    // With the top state added these are 32 and 33 active states.
    for (int lower : {31, 32}) {
        SCOPED_TRACE(lower);
        std::vector<AnimationClip*> attached{Moving("Top", Vector3f(1, 0, 0))};
        for (int i = 0; i < lower; ++i) {
            attached.push_back(Moving(("Low" + std::to_string(i)).c_str(), Vector3f(0, 0, 0)));
        }
        Animation& animation = AnimatedRoot(attached);
        Enable(animation, "Top", 0.25f, 1);
        for (int i = 0; i < lower; ++i) Enable(animation, ("Low" + std::to_string(i)).c_str(), 1.0f);
        ExpectTopLayerQuarter(animation, *grandchild, lower + 1 <= Animation::kActiveStateCacheSize);
        DestroyObjectWithChecks(&animation);
    }
}

TEST_F(AnimationSamplerTest, BoolFieldsAreSetOutsideTheDeadZone) {
    AnimatedFields& fields = Add<AnimatedFields>(*child);
    for (float value : {0.0005f, -0.002f}) {
        SCOPED_TRACE(value);
        AnimationClip* clip = EmptyClip("Toggle");
        AddFloat(*clip, "Child", AnimatedFields::GetClassIDStatic(), "m_On", value);
        AddFloat(*clip, "Child", AnimatedFields::GetClassIDStatic(), "m_Speed", 7.0f);
        Animation& animation = AnimatedRoot({clip});
        // Starts the field at the opposite of the expected result, so a sampler that never writes
        // it fails. 0.0005 lies in the dead zone and must turn true into false; -0.002 lies
        // outside and must turn false into true, as the sign doesn't matter.
        fields.on = value < 0.001f && value > -0.001f;
        const int wakes = fields.wakes;
        Enable(animation, "Toggle", 1.0f);
        animation.Sample();
        EXPECT_EQ(value < -0.001f, fields.on);
        EXPECT_FLOAT_EQ(7.0f, fields.speed);
        // Both fields of one component: woken once.
        EXPECT_EQ(wakes + 1, fields.wakes);
        DestroyObjectWithChecks(&animation);
    }
}

TEST_F(AnimationSamplerTest, TwoComponentsAnimatingOneDestroyedTargetBothLetItGo) {
    AnimatedFields& fields = Add<AnimatedFields>(*grandchild);
    AnimationClip* fromRoot = EmptyClip("FromRoot");
    AddFloat(*fromRoot, "Child/Grandchild", AnimatedFields::GetClassIDStatic(), "m_Speed", 3.0f);
    AnimationClip* fromChild = EmptyClip("FromChild");
    AddFloat(*fromChild, "Grandchild", AnimatedFields::GetClassIDStatic(), "m_Speed", 5.0f);
    Animation& first = AnimatedRoot({fromRoot});
    std::string error;
    Animation& second = *static_cast<Animation*>(AddComponent(child->GetGameObject(), 111, nullptr, &error));
    ASSERT_EQ("", error);
    second.GetClips().push_back(PPtr<AnimationClip>(fromChild));
    Enable(first, "FromRoot", 1.0f);
    Enable(second, "FromChild", 1.0f);
    // Sampling both before the target is destroyed lets each component bind to the field, so each
    // has a binding of its own to drop. The second one writes last, which leaves 5.
    first.Sample();
    second.Sample();
    EXPECT_FLOAT_EQ(5.0f, fields.speed);

    DestroyObjectWithChecks(&fields);
    // The address checker catches a write into the destroyed component.
    first.Sample();
    second.Sample();
}

TEST_F(AnimationSamplerTest, SamplingOneClipNeedsNoComponent) {
    AnimatedFields& fields = Add<AnimatedFields>(*grandchild);
    AnimationClip* clip = EmptyClip("Pose");
    clip->GetPositionCurves().push_back(Vector3Curve("Child"));
    AnimationCurve<Vector3f>& curve = clip->GetPositionCurves().back().curve;
    curve.AddKey(Keyframe<Vector3f>(0, Vector3f(0, 0, 0)));
    curve.AddKey(Keyframe<Vector3f>(2, Vector3f(4, 0, 0)));
    AddFloat(*clip, "Child/Grandchild", AnimatedFields::GetClassIDStatic(), "m_Speed", 3.0f);
    const int wakes = fields.wakes;
    // Called with the root object, a clip, a time and a wrap mode, with no state or weight
    // involved. Time 1 is halfway between the keys at 0 and 2, so x is 2. The target is still
    // woken once for its field.
    AnimationSampler::SampleAnimationClip(root->GetGameObject(), *clip, 1.0f, clip->GetWrapMode());
    EXPECT_NEAR(2.0f, child->GetLocalPosition().x, 1e-5f);
    EXPECT_FLOAT_EQ(3.0f, fields.speed);
    EXPECT_EQ(wakes + 1, fields.wakes);
}

}  // namespace
