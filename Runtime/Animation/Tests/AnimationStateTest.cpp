/*
 * Drives AnimationState objects directly, with no Animation component in between, against a clock
 * that the tests advance by hand. Clips carry events into scripts on one game object, where a
 * recorder writes them to a static log and a second script runs whatever handler the test has
 * installed. A test builds a clip, plays it, advances it and compares the log and the state's
 * time, weight or flags with the expected values. The clock, the log and the handler are shared
 * through the fixture, so a state has to be played at the current time before it is advanced.
 */
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Tests/EventMeddling.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// States over real clips whose events reach the test scripts on one game object: the
// recorder logs "event Fire <data> ...;" for each event, the meddler runs EventMeddling().
class AnimationStateTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        RegisterEventMeddling();
        // Clip edits and clip destruction reach the states that use the clip through this static
        // hook. It outlives a single test, which is why TearDown() sets it back to null.
        AnimationClip::SetUsersCallback(AnimationState::OnClipUsersChanged);
        // The log is a static script field, so entries from an earlier test would otherwise show
        // up in Fired().
        Clear();
        gameObject = Make("Animated");
        // Handlers look at Fired().back() to learn which event is being delivered, so the recorder
        // must have logged the event by the time the meddler runs.
        AddScript(*gameObject, "EventRecord");
        AddScript(*gameObject, "EventMeddler");
    }
    void TearDown() override {
        // Handlers capture locals of the test body by reference, and those are gone by now, so the
        // handler is dropped before anything else is torn down.
        EventMeddling() = nullptr;
        states.clear();
        // Clips are kept by instance ID because a test may already have destroyed one. The lookup
        // then finds nothing, where a stored pointer would dangle.
        for (InstanceID id : clips) {
            if (Object* clip = Object::LookupObjectById(id)) DeleteObjectNow(clip);
        }
        AnimationClip::SetUsersCallback(nullptr);
        ScriptSceneTest::TearDown();
    }
    void Clear() {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(GameMethod("EventLog", "Clear"), nullptr, nullptr, &exception);
    }
    // Fired event names in order, from the recorder's log.
    std::vector<std::string> Fired() {
        // Skips the 11 characters of "event Fire " and takes the text up to the next space, so
        // event data must not contain spaces itself. The result covers everything since the last
        // Clear(), not just the latest advance.
        std::vector<std::string> names;
        std::string log = StaticStringField(GameClass("EventLog"), "calls");
        for (size_t at = log.find("event Fire "); at != std::string::npos; at = log.find("event Fire ", at + 1)) {
            size_t begin = at + 11;
            names.push_back(log.substr(begin, log.find(' ', begin) - begin));
        }
        return names;
    }
    // A clip over [start, end] (one float curve) with events named by their data.
    AnimationClip* Clip(float start, float end, std::initializer_list<std::pair<float, const char*> > events) {
        AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
        clips.push_back(clip->GetInstanceID());
        // The two keys exist to give the clip its range. Equal start and end are allowed and make
        // a clip of zero length.
        AnimationCurve<float> curve;
        curve.AddKey(Keyframe<float>(start, 0));
        curve.AddKey(Keyframe<float>(end, 1));
        clip->SetCurve("", 108, PPtr<MonoScript>(), "m_Intensity", &curve);
        for (const auto& entry : events) {
            AnimationEvent event;
            event.time = entry.first;
            event.functionName = "Fire";
            event.data = entry.second;
            clip->AddEvent(event);
        }
        return clip;
    }
    AnimationState& Play(AnimationClip* clip, int wrapMode) {
        // Held by pointer so that the returned reference stays valid when a later Play() makes the
        // vector grow.
        states.emplace_back(new AnimationState());
        AnimationState& state = *states.back();
        state.Init("state", clip, now, wrapMode, false);
        // Enabling takes the game time as the last update.
        time->SetTime(now);
        state.SetEnabled(true);
        EXPECT_EQ(now, state.GetLastUpdateTime());
        state.SetWeight(1.0f);
        return state;
    }
    // Moves the shared clock on and passes the absolute time, from which the state works out its
    // own step. The result is true in the advance that stops a state, as the kWrapModeOnce test
    // shows.
    bool Advance(AnimationState& state, double dt) {
        now += dt;
        return state.UpdateAnimation(now, Animation());
    }
    // The object's first component, which the mixing test casts to Transform. It serves as the
    // component that UpdateAnimation() is given.
    Component& Animation() { return *gameObject->GetComponentAtIndex(0); }

    GameObject* gameObject = nullptr;
    double now = 0.0;
    std::vector<InstanceID> clips;
    std::vector<std::unique_ptr<AnimationState> > states;
};

}  // namespace

TEST_F(AnimationStateTest, ALoopWrapFiresTheEventsBeforeAndAfterTheEndInOrder) {
    AnimationState& state = Play(Clip(0, 1, {{0.05f, "early"}, {0.95f, "late"}}), kWrapModeLoop);
    state.SetTime(0.9f);
    // 0.9 + 0.2 = 1.1 wraps to 0.1. The walk therefore covers 0.9 to 1, passing "late" at 0.95,
    // and then 0 to 0.1, passing "early" at 0.05. GetTime() keeps the unwrapped 1.1.
    Advance(state, 0.2);
    EXPECT_EQ((std::vector<std::string>{"late", "early"}), Fired());
    EXPECT_NEAR(0.1f, state.GetWrappedTime(), 1e-5f);
    EXPECT_NEAR(1.1, state.GetTime(), 1e-6);
}

TEST_F(AnimationStateTest, PingPongFiresAnEventAtTheTurnOncePerTurn) {
    AnimationState& state = Play(Clip(0, 1, {{1.0f, "turn"}}), kWrapModePingPong);
    std::vector<size_t> counts;
    // After step i the time is (i + 1) * 0.15, so index 5 is 0.9, index 6 is 1.05, index 18 is
    // 2.85 and index 20 is 3.15. Index 19 lands on the turn at 3.0 itself, where rounding decides
    // the side, so it isn't checked.
    for (int step = 0; step < 25; ++step) {
        Advance(state, 0.15);
        counts.push_back(Fired().size());
    }
    // Turns at the end come at 1 and 3 seconds.
    EXPECT_EQ(0u, counts[5]);
    EXPECT_EQ(1u, counts[6]);
    EXPECT_EQ(1u, counts[18]);
    EXPECT_EQ(2u, counts[20]);
    EXPECT_EQ(2u, counts[24]);
}

TEST_F(AnimationStateTest, AHandlerThatReversesTheSpeedJumpsToTheEventAndFiresThePreviousNext) {
    AnimationState& state = Play(Clip(0, 2, {{0.2f, "a"}, {0.5f, "b"}, {0.8f, "c"}}), kWrapModeLoop);
    EventMeddling() = [&] {
        if (Fired().back() == "b") state.SetSpeed(-1);
    };
    // A full step would end at 0.7. The reversal at "b" cuts it short: the time goes back to the
    // event's 0.5 and the remaining 0.2 is dropped.
    Advance(state, 0.7);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Fired());
    EXPECT_NEAR(0.5, state.GetTime(), 1e-6);
    EXPECT_NEAR(0.5f, state.GetWrappedTime(), 1e-6f);
    EventMeddling() = nullptr;
    // Runs backwards from 0.5 to 0.1. "b" lies at the starting point and must not fire a second
    // time, so the next event is "a" at 0.2.
    Advance(state, 0.4);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), Fired());
}

TEST_F(AnimationStateTest, SpeedZeroHoldsTheCursorAndAPositiveSpeedResumesAfterIt) {
    AnimationState& state = Play(Clip(0, 2, {{0.2f, "a"}, {0.5f, "b"}, {0.8f, "c"}}), kWrapModeLoop);
    EventMeddling() = [&] {
        if (Fired().back() == "a") state.SetSpeed(0);
    };
    // The step would pass "a" and "b", but speed zero set at "a" ends the walk there.
    Advance(state, 0.6);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
    EXPECT_EQ(AnimationState::kCursorHeld, state.GetCursorState());
    EventMeddling() = nullptr;
    Advance(state, 0.5);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
    state.SetSpeed(1);
    // Resumes from the event at 0.2 and reaches 0.6, which passes "b" at 0.5. "a" has already been
    // delivered and must not repeat.
    Advance(state, 0.4);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Fired());
}

TEST_F(AnimationStateTest, SetTimeBeyondTheLastEventFiresNothingUntilTheWrap) {
    AnimationState& state = Play(Clip(0, 1, {{0.3f, "a"}, {0.6f, "b"}}), kWrapModeLoop);
    state.SetTime(0.7f);
    // The three advances reach 0.9, then 1.1, which wraps to 0.1 and is still ahead of "a" at 0.3,
    // and then 1.4, which wraps to 0.4 and passes "a" but not "b".
    Advance(state, 0.2);
    EXPECT_TRUE(Fired().empty());
    Advance(state, 0.2);
    EXPECT_TRUE(Fired().empty());
    Advance(state, 0.3);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
}

TEST_F(AnimationStateTest, OnceStopsInTheAdvancePastTheEndAndKeepsItsStoppingTimeForTheLastSample) {
    AnimationState& state = Play(Clip(0, 2, {}), kWrapModeOnce);
    EXPECT_EQ(2.0f, state.GetStopTime());
    EXPECT_FALSE(Advance(state, 1.9));
    EXPECT_TRUE(state.IsEnabled());
    // 1.9 + 0.2 passes the stop time of 2, so this advance stops the state and resets its weight
    // and time to zero.
    EXPECT_TRUE(Advance(state, 0.2));
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0, state.GetTime());
    EXPECT_FALSE(state.IsEnabled());
    // The stopped state is briefly enabled again at its stop time with a tiny non-zero weight, so
    // that the final pose can be sampled. UndoLastSample() has to follow, or the state would stay
    // enabled.
    state.SetupLastSample();
    EXPECT_EQ(2.0f, state.GetWrappedTime());
    EXPECT_EQ(0.0001001f, state.GetWeight());
    EXPECT_TRUE(state.IsEnabled());
    state.UndoLastSample();
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, ShortFadesCompleteAtOnceAndAMillisecondFades) {
    struct Case {
        float length;
        float weightAfterHalfAMillisecond;
    } cases[] = {{0.0005f, 1.0f}, {0.001f, 0.5f}};
    for (const Case& c : cases) {
        AnimationState& state = Play(Clip(0, 2, {}), kWrapModeLoop);
        state.SetWeight(0.0f);
        state.FadeTo(1.0f, c.length, false);
        // Half a millisecond is half of the 0.001 fade, giving a weight of 0.5. The 0.0005 fade
        // counts as immediate and is already at 1.
        Advance(state, 0.0005);
        EXPECT_NEAR(c.weightAfterHalfAMillisecond, state.GetWeight(), 1e-3f) << c.length;
    }
}

TEST_F(AnimationStateTest, NormalizedTimeDividesByTheRangeEnd) {
    AnimationState& state = Play(Clip(0.5f, 2, {}), kWrapModeLoop);
    // The clip runs from 0.5 to 2 and the divisor is the end, 2, not the length, 1.5: 1.0 / 2 =
    // 0.5. Going back, 0.25 * 2 = 0.5, and speed 3 becomes 3 / 2 = 1.5.
    state.SetTime(1.0f);
    EXPECT_EQ(0.5f, state.GetNormalizedTime());
    state.SetNormalizedTime(0.25f);
    EXPECT_EQ(0.5, state.GetTime());
    state.SetSpeed(3);
    EXPECT_EQ(1.5f, state.GetNormalizedSpeed());
}

TEST_F(AnimationStateTest, AnUnknownWrapModeReportsAtEachAdvanceAndLeavesTheTimeUnwrapped) {
    AnimationState& state = Play(Clip(0, 1, {}), 3);
    ReportRecorder reports;
    Advance(state, 0.8);
    Advance(state, 0.8);
    EXPECT_EQ((std::vector<std::string>{"Unknown wrapMode", "Unknown wrapMode"}), reports.messages());
    // 0.8 + 0.8 runs past the clip's end at 1 and is left as it is.
    EXPECT_NEAR(1.6f, state.GetWrappedTime(), 1e-5f);
}

TEST_F(AnimationStateTest, MixingTransformsLimitTheCurvesUsed) {
    AnimationState& state = Play(Clip(0, 1, {}), kWrapModeLoop);
    GameObject* child = Make("Child");
    Transform& root = *static_cast<Transform*>(gameObject->GetComponentAtIndex(0));
    Transform& childTransform = *static_cast<Transform*>(child->GetComponentAtIndex(0));
    childTransform.SetParent(&root);
    EXPECT_TRUE(state.ShouldUseCurve(childTransform));
    // Cleared so that the mask checked below holds just what AddMixingTransform() sets.
    state.ClearDirtyMask();
    state.AddMixingTransform(root, false);
    EXPECT_EQ(AnimationState::kRebindDirty, state.GetDirtyMask());
    EXPECT_TRUE(state.ShouldUseCurve(root));
    EXPECT_FALSE(state.ShouldUseCurve(childTransform));
    // Adding a transform that is already listed doesn't turn its entry recursive. It has to be
    // removed and added again, as the next lines do.
    state.AddMixingTransform(root, true);
    EXPECT_FALSE(state.ShouldUseCurve(childTransform));
    state.RemoveMixingTransform(root);
    state.AddMixingTransform(root, true);
    EXPECT_TRUE(state.ShouldUseCurve(childTransform));

    ReportRecorder reports;
    // The child was used through the recursive entry for the root but was never listed itself, so
    // there is nothing to remove and the call reports.
    state.RemoveMixingTransform(childTransform);
    const std::vector<std::string> expected = {
        "RemoveMixingTransform couldn't find transform 'Child' in a list of mixing transforms. You can only remove "
        "transforms that have been added through AddMixingTransform"};
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(AnimationStateTest, ClipChangesReachTheStatesAndADestroyedClipLeavesThem) {
    AnimationClip* clip = Clip(0, 1, {});
    AnimationState& state = Play(clip, kWrapModeLoop);
    EXPECT_FALSE(state.HasFlag(AnimationState::kHasEvents));
    AnimationEvent event;
    // Lies past the last key at 1, so the clip grows to 3 and the state has to pick up both the
    // new length and the events flag.
    event.time = 3;
    clip->AddEvent(event);
    EXPECT_EQ(3.0f, state.GetLength());
    EXPECT_TRUE(state.HasFlag(AnimationState::kHasEvents));
    DeleteObjectNow(clip);
    EXPECT_EQ(nullptr, state.GetClip());
    // The state keeps the last known length after its clip is gone, but it no longer contributes.
    EXPECT_EQ(3.0f, state.GetLength());
    EXPECT_FALSE(state.IsContributing());
}

TEST_F(AnimationStateTest, AHandlerThatDestroysTheClipEndsTheWalk) {
    AnimationClip* clip = Clip(0, 1, {{0.2f, "a"}, {0.4f, "b"}});
    AnimationState& state = Play(clip, kWrapModeLoop);
    // The events being walked belong to the clip, so after the handler returns the walk must not
    // go on to "b".
    EventMeddling() = [&] { DeleteObjectNow(clip); };
    Advance(state, 0.5);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
    EXPECT_EQ(nullptr, state.GetClip());
}

TEST_F(AnimationStateTest, AClipKeyedAtOneTimeLoopsAndPingPongsWithoutNotANumber) {
    for (int wrapMode : {kWrapModeLoop, kWrapModePingPong}) {
        // The log adds up across wrap modes, and the count at the end of the loop body is for one
        // mode.
        Clear();
        AnimationClip* clip = Clip(0, 0, {{0.0f, "a"}});
        AnimationState& state = Play(clip, wrapMode);
        // Wrapping and normalizing would divide by a length of zero here. The results must be 0,
        // and the event at 0 fires once over the three steps, not once per step.
        for (int step = 0; step < 3; ++step) Advance(state, 0.3);
        EXPECT_EQ(0.0f, state.GetWrappedTime()) << wrapMode;
        EXPECT_EQ(0.0f, state.GetNormalizedTime());
        EXPECT_EQ(0.0f, state.GetNormalizedSpeed());
        EXPECT_FALSE(std::isnan(state.GetWrappedTime()));
        EXPECT_EQ(1u, Fired().size()) << wrapMode;
    }
}
