/*
 * Drives the manager with a controlled clock and checks which animation components advance in
 * fixed steps, in frames, or not at all after being unlinked.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Tests/AnimationTestScene.h"

#include <gtest/gtest.h>

namespace {

class AnimationManagerTest : public AnimationTestScene {
protected:
    // One frame of the player: the fixed steps that fit, then the frame update.
    void PlayerFrame(double dt) {
        now += dt;
        time->SetTime(now);
        while (time->StepFixedTime()) manager->Update();
        manager->Update();
    }
};

}  // namespace

TEST_F(AnimationManagerTest, PhysicsAnimationAdvancesOncePerFixedStepAndNeverInTheFrame) {
    SetPlayerRunning(true);
    time->SetFixedDeltaTime(0.02f);
    Animation& animation = Animated({Clip("walk", 0, 10, {}, kWrapModeLoop)});
    animation.SetAnimatePhysics(true);
    animation.Play("walk", 0);
    ASSERT_TRUE(animation.IsLinkedInManager());
    EXPECT_FALSE(manager->GetPhysicsStepList().empty());
    EXPECT_TRUE(manager->GetFrameList().empty());
    const AnimationState& state = *animation.GetState("walk");
    // Total samplings after each frame, with steps of 0.02. The clock reads 0, 0.01, 0.025 and
    // 0.095, so the steps at 0, then 0.02, then 0.04, 0.06 and 0.08 come due: 1, 1, 2 and 5. The
    // step at 0 samples without advancing, which leaves the state at 0.08.
    struct Step {
        double dt;
        size_t samplings;
    } steps[] = {{0.0, 1}, {0.01, 1}, {0.015, 2}, {0.07, 5}};
    for (const Step& step : steps) {
        PlayerFrame(step.dt);
        EXPECT_EQ(step.samplings, Samplings().size()) << step.dt;
    }
    EXPECT_NEAR(0.08, state.GetTime(), 1e-5);
}

TEST_F(AnimationManagerTest, AComponentUnlinkedByAnotherHandlerIsNotUpdatedLaterInThePass) {
    Animation& first = Animated({Clip("a", 0, 1, {{0.05f, "a"}}, kWrapModeLoop)}, "First");
    Animation& second = Animated({Clip("b", 0, 1, {}, kWrapModeLoop)}, "Second");
    first.Play("a", 0);
    second.Play("b", 0);
    // The event at 0.05 fires while the first component is updated, before the pass reaches the
    // second.
    EventMeddling() = [&] { second.RemoveFromManager(); };
    Frame(0.1);
    EXPECT_EQ(0.0, second.GetState("b")->GetTime());
    EXPECT_NEAR(0.1, first.GetState("a")->GetTime(), 1e-6);
    EventMeddling() = nullptr;
    second.AddToManager();
    Frame(0.1);
    // The result is 0.2, not 0.1: once linked again, the state also covers the time spent
    // unlinked.
    EXPECT_NEAR(0.2, second.GetState("b")->GetTime(), 1e-6);
}
