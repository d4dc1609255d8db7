/*
 * Exercises the Animation component from its clip list to the poses it samples. Attached clips
 * become states, play, fade, blend and queue calls enable those states or line up clones, and
 * Frame() then moves time on and updates them. Samplings() holds the states that took part in the
 * samplings, with their wrapped time and weight, which lets a test see values that are reset again
 * before the frame ends. The culling tests add renderers or bounds and check when a component is
 * linked in the manager, since an unlinked one isn't advanced by the frame.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/Tests/AnimationTestScene.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class AnimationTest : public AnimationTestScene {};

}  // namespace

TEST_F(AnimationTest, StatesAreBuiltFromTheAttachedClipsOnFirstLookup) {
    AnimationClip* walk = Clip("walk", 0, 1, {}, kWrapModeLoop);
    AnimationClip* run = Clip("run", 0, 1);
    Animation& animation = Animated({walk, run, walk});
    // An ID that resolves to no clip. It counts as an attached clip, which makes 4, but gets no
    // state.
    animation.GetClips().push_back(PPtr<AnimationClip>(987654));
    animation.SetWrapMode(kWrapModePingPong);
    // Nothing is built until the first lookup by name, so a count taken before that is 0 even with
    // clips attached.
    EXPECT_EQ(0, animation.GetStateCount());
    EXPECT_EQ(4, animation.GetClipCount());
    AnimationState* state = animation.GetState("walk");
    ASSERT_NE(nullptr, state);
    EXPECT_EQ((std::vector<std::string>{"walk", "run", "walk"}), StateNames(animation));
    // A wrap mode set on the clip wins over the component's. "run" has none of its own and takes
    // ping-pong from the component.
    EXPECT_EQ(kWrapModeLoop, state->GetWrapMode());
    EXPECT_EQ(kWrapModePingPong, animation.GetState("run")->GetWrapMode());
    // "walk" is attached twice and has two states; the lookup by clip answers with the first.
    EXPECT_EQ(animation.GetStates()[0], animation.StateForClip(walk));
}

TEST_F(AnimationTest, PlayOfAMissingNameReportsAndAnswersTrue) {
    Animation& animation = Animated({Clip("walk", 0, 1)});
    ReportRecorder reports;
    // The result is true although nothing starts, so a caller can't use it to learn whether the
    // name exists. The report is what tells.
    EXPECT_TRUE(animation.Play("jump", 0));
    const std::vector<std::string> expected = {
        "The animation state jump could not be played because it couldn't be found!\nPlease attach an animation clip "
        "with the name 'jump' or call this function only for existing animations."};
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(AnimationTest, AQueuedCloneStartsWhenThePlayingStateEnds) {
    Animation& animation = Animated({Clip("walk", 0, 1, {}, kWrapModeOnce)});
    animation.Play("walk", 0);
    // "walk" is already playing, so mode 1 queues a clone instead of restarting it. The clone
    // joins the state list at once, still disabled, and remembers the name of the state it came
    // from.
    animation.Play("walk", 1);
    EXPECT_EQ((std::vector<std::string>{"walk", "walk - Queued Clone"}), StateNames(animation));
    AnimationState& clone = *animation.GetStates()[1];
    EXPECT_TRUE(clone.IsClone());
    EXPECT_EQ("walk", clone.GetSourceName());
    EXPECT_EQ(1u, animation.GetQueue().size());
    Frame(0.5);
    EXPECT_FALSE(clone.IsEnabled());
    // 0.5 + 0.6 = 1.1 passes the end at 1, so "walk" stops and the clone is started within the
    // same update.
    Frame(0.6);
    EXPECT_TRUE(clone.IsEnabled());
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_FALSE(animation.GetState("walk")->IsEnabled());
}

TEST_F(AnimationTest, AQueuedCloneWaitsBehindALoopingStateUntilItStops) {
    Animation& animation = Animated({Clip("loop", 0, 1, {}, kWrapModeLoop), Clip("next", 0, 1)});
    animation.Play("loop", 0);
    AnimationState* clone = animation.CrossFadeQueuedByName("next", 0, 0, 0);
    ASSERT_NE(nullptr, clone);
    // 2.5 seconds cover the one-second loop more than twice. A looping state never reaches an end,
    // so the queue moves on after an explicit Stop().
    for (int i = 0; i < 5; ++i) Frame(0.5);
    EXPECT_FALSE(clone->IsEnabled());
    animation.GetState("loop")->Stop();
    Frame(0.1);
    EXPECT_TRUE(clone->IsEnabled());
}

TEST_F(AnimationTest, CrossFadesOfAMillisecondSwitchAndLongerOnesFade) {
    // A cross-fade of 0.001 or less switches at once, leaving b at weight 1 and a disabled at 0.
    // At 0.0011 b starts from 0 and a keeps playing at 1. The limit isn't the same as in
    // AnimationState::FadeTo(), which still fades over 0.001.
    struct Case {
        float length;
        bool fades;
    } cases[] = {{0.001f, false}, {0.0011f, true}};
    for (const Case& c : cases) {
        Animation& animation = Animated({Clip("a", 0, 1, {}, kWrapModeLoop), Clip("b", 0, 1, {}, kWrapModeLoop)});
        animation.Play("a", 0);
        animation.CrossFade("b", c.length, 0);
        AnimationState& a = *animation.GetState("a");
        AnimationState& b = *animation.GetState("b");
        EXPECT_EQ(c.fades, b.IsFading()) << c.length;
        EXPECT_EQ(c.fades ? 0.0f : 1.0f, b.GetWeight());
        EXPECT_EQ(c.fades, a.IsEnabled());
        EXPECT_EQ(c.fades ? 1.0f : 0.0f, a.GetWeight());
    }
}

TEST_F(AnimationTest, PlayModeZeroKeepsOtherLayersAndFourStopsThemAndTheirQueue) {
    Animation& animation = Animated({Clip("base", 0, 1, {}, kWrapModeLoop), Clip("upper", 0, 1, {}, kWrapModeLoop),
                                     Clip("other", 0, 1, {}, kWrapModeLoop)});
    animation.GetState("upper")->SetLayer(1);
    animation.Play("upper", 0);
    animation.Play("upper", 1);
    // Mode 0 stops states on the layer of "base", which is 0. "upper" on layer 1 keeps playing,
    // and so does its queue entry.
    animation.Play("base", 0);
    EXPECT_TRUE(animation.GetState("upper")->IsEnabled());
    EXPECT_EQ(1u, animation.GetQueue().size());
    // Mode 4 reaches across layers and also empties the queue, so no clone can start later.
    animation.Play("other", 4);
    EXPECT_FALSE(animation.GetState("upper")->IsEnabled());
    EXPECT_FALSE(animation.GetState("base")->IsEnabled());
    EXPECT_TRUE(animation.GetState("other")->IsEnabled());
    EXPECT_TRUE(animation.GetQueue().empty());
    // After an update the clone dropped from the queue is gone from the state list as well.
    Frame(0.1);
    EXPECT_EQ(nullptr, animation.GetState("upper - Queued Clone"));
}

TEST_F(AnimationTest, StatesSampleByLayerThenByTheGreaterName) {
    Animation& animation = Animated({Clip("a", 0, 1, {}, kWrapModeLoop), Clip("c", 0, 1, {}, kWrapModeLoop),
                                     Clip("b", 0, 1, {}, kWrapModeLoop)});
    animation.GetState("a")->SetLayer(2);
    // Blend() leaves the other states running, so all three reach the same sampling; Play() would
    // have stopped those sharing a layer.
    for (const char* name : {"a", "b", "c"}) animation.Blend(name, 1, 0);
    Frame(0.1);
    ASSERT_FALSE(Samplings().empty());
    std::vector<std::string> order;
    for (const SampledState& sampled : Samplings().back()) order.push_back(sampled.name);
    // "a" comes first because layer 2 goes ahead of layer 0. Within layer 0 the greater name
    // leads, so "c" precedes "b".
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), order);
}

TEST_F(AnimationTest, StopByNameStopsTheClonesAndLeavesThemDisabledInTheList) {
    Animation& animation = Animated({Clip("walk", 0, 1, {}, kWrapModeLoop)});
    animation.Play("walk", 0);
    animation.Play("walk", 1);
    // Queues a second clone through the state instead of its name, so both routes into the queue
    // are covered.
    animation.PlayState(*animation.GetState("walk"), 1);
    EXPECT_EQ(2u, animation.GetQueue().size());
    animation.StopByName("walk");
    EXPECT_FALSE(animation.IsPlayingByName("walk"));
    EXPECT_TRUE(animation.GetQueue().empty());
    Frame(0.1);
    // The original and its two clones are all still listed, but disabled. Stopping by name empties
    // the queue without removing the clones, unlike mode 4 above.
    EXPECT_EQ(3, animation.GetStateCount());
    for (const AnimationState* state : animation.GetStates()) EXPECT_FALSE(state->IsEnabled());
}

TEST_F(AnimationTest, AddClipAttachesTheClipItselfOnlyUnderItsOwnNameWithoutRangeOrLoopFrame) {
    AnimationClip* walk = Clip("walk", 0, 2);
    Animation& animation = Animated({});
    // With the clip's own name and no frame range, the clip itself is attached. A different name
    // or a range needs a copy, because the shared clip must keep its name and length.
    animation.AddClip(*walk, "walk");
    EXPECT_EQ(walk, animation.GetClips()[0].Resolve());
    animation.AddClip(*walk, "stroll");
    animation.AddClip(*walk, "start", 0, 30, false);
    ASSERT_EQ(3, animation.GetClipCount());
    for (int i = 1; i < 3; ++i) {
        AnimationClip* copy = animation.GetClips()[i].Resolve();
        ASSERT_NE(nullptr, copy);
        // AddClip() makes these copies, not the fixture, so their IDs are recorded by hand.
        clips.push_back(copy->GetInstanceID());
        EXPECT_NE(walk, copy);
    }
    EXPECT_STREQ("stroll", animation.GetClips()[1].Resolve()->GetName());
    EXPECT_EQ(2.0f, animation.GetClips()[1].Resolve()->GetRange().second);
    // Frames 0 to 30 end at 0.5 seconds, which puts these clips at 60 frames per second. "stroll"
    // was copied without a range and keeps the full 2 seconds.
    EXPECT_EQ(0.5f, animation.GetClips()[2].Resolve()->GetRange().second);
    animation.BuildStateList();
    EXPECT_EQ((std::vector<std::string>{"walk", "stroll", "start"}), StateNames(animation));
    // Reusing a name replaces the clip that had it. The old state goes and the new one is
    // appended, so "stroll" moves behind "start" without another BuildStateList().
    animation.AddClip(*walk, "stroll", 0, 15, true);
    EXPECT_EQ((std::vector<std::string>{"walk", "start", "stroll"}), StateNames(animation));
    clips.push_back(animation.GetClips()[1].GetInstanceID());
}

TEST_F(AnimationTest, VersionTwoDataWithAnimateOnlyIfVisibleLoadsCullingTypeOne) {
    Animation& animation = Animated({});
    TypeTree tree;
    // Starts from the current layout and reshapes it into an older one, which spares the test a
    // stored sample of old data.
    BuildTypeTree(animation, tree, 0);
    tree.m_Version = 2;
    // The older flag; the tolerant reader finds fields by name.
    AddNode(tree, "m_AnimateOnlyIfVisible", "bool", 1, kAlignAfter);
    // AddNode() leaves the new node last, and the splice moves it to the front.
    tree.m_Children.splice(tree.m_Children.begin(), tree.m_Children, std::prev(tree.m_Children.end()));
    // With this field present the data would carry a culling type of its own, and the result would
    // no longer prove that the old flag is converted.
    tree.m_Children.remove_if([](const TypeTree& child) { return child.m_Name == "m_CullingType"; });
    FinishTree(tree);
    dynamic_array<uint8_t> bytes = TypeTreeWriter().Set("m_AnimateOnlyIfVisible", 1).Write(tree);
    MemoryCacheReader source(bytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, bytes.size(), tree);
    animation.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_EQ(1, animation.GetCullingType());
}

TEST_F(AnimationTest, RemoveClipOfAClipWithAQueuedCloneDropsItsQueueEntry) {
    AnimationClip* walk = Clip("walk", 0, 1, {}, kWrapModeLoop);
    Animation& animation = Animated({walk, Clip("run", 0, 1)});
    animation.Play("walk", 0);
    animation.Play("walk", 1);
    // The playing state and its queued clone both use this clip, so both go, together with the
    // queue entry that refers to the clone.
    animation.RemoveClip(*walk);
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_EQ((std::vector<std::string>{"run"}), StateNames(animation));
    // Two more updates run over the shortened lists. A leftover queue entry would be followed here
    // to a state that no longer exists.
    Frame(0.1);
    Frame(0.1);
}

TEST_F(AnimationTest, OnceStopsPastItsEndAndIsSampledOnceMoreAtItsStoppingTime) {
    Animation& animation = Animated({Clip("once", 0, 2, {}, kWrapModeOnce)});
    animation.Play("once", 0);
    Frame(1.9);
    // Cleared so that the count below starts with the frame in which the state stops.
    Samplings().clear();
    // 1.9 + 0.2 = 2.1 passes the end at 2. The state is sampled one last time at exactly 2 with a
    // tiny weight, and by the time Frame() returns it is disabled with time and weight at 0, so
    // the recorded sampling is where those values can be seen.
    Frame(0.2);
    AnimationState& state = *animation.GetState("once");
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0, state.GetTime());
    ASSERT_EQ(1u, Samplings().size());
    ASSERT_EQ(1u, Samplings()[0].size());
    EXPECT_EQ(2.0f, Samplings()[0][0].wrappedTime);
    EXPECT_EQ(0.0001001f, Samplings()[0][0].weight);
    Frame(0.1);
    // No state is enabled any more, so a further frame adds no sampling.
    EXPECT_EQ(1u, Samplings().size());
}

TEST_F(AnimationTest, SyncedLayersShareTheirNormalizedTime) {
    Animation& animation = Animated({Clip("short", 0, 1, {}, kWrapModeLoop), Clip("long", 0, 2, {}, kWrapModeLoop),
                                     Clip("none", 0, 0, {}, kWrapModeLoop)});
    animation.SyncLayer(0);
    for (const char* name : {"short", "long", "none"}) animation.Blend(name, 1, 0);
    Frame(0.01);
    Frame(0.4);
    // Without syncing, both states would run the same number of seconds, for example 0.4 and 0.4,
    // which normalizes to 0.4 and 0.2. Syncing makes the long clip's time twice the short one's.
    const float shortTime = static_cast<float>(animation.GetState("short")->GetTime());
    const float longTime = static_cast<float>(animation.GetState("long")->GetTime());
    EXPECT_NEAR(shortTime, longTime / 2, 1e-4f);
    // The clip of zero length is on the synced layer too and must not bring a division by zero
    // into the shared time.
    EXPECT_FALSE(std::isnan(animation.GetState("none")->GetWrappedTime()));
}

TEST_F(AnimationTest, AHandlerThatRemovesItsClipOrDestroysItsObjectLeavesTheUpdateClean) {
    AnimationClip* walk = Clip("walk", 0, 1, {{0.1f, "a"}, {0.2f, "b"}}, kWrapModeLoop);
    Animation& first = Animated({walk, Clip("run", 0, 1)});
    first.Play("walk", 0);
    // The handler removes the state whose events are being walked. The frame of 0.5 would also
    // pass "b" at 0.2, so its absence from the log shows that the walk ended after "a".
    EventMeddling() = [&] { first.RemoveClip(*walk); };
    Frame(0.5);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
    EXPECT_EQ((std::vector<std::string>{"run"}), StateNames(first));

    // Fired() reads everything logged so far, so the "a" from the first half has to go.
    ClearEventLog();
    Animation& second = Animated({Clip("hop", 0, 1, {{0.1f, "a"}, {0.2f, "b"}}, kWrapModeLoop)}, "Doomed");
    second.Play("hop", 0);
    GameObject* doomed = &second.GetGameObject();
    // This time the component being updated is destroyed along with its object. Neither may be
    // touched after Frame(), so the log is all that is checked.
    EventMeddling() = [&] { DestroyObjectWithChecks(doomed); };
    Frame(0.5);
    EXPECT_EQ((std::vector<std::string>{"a"}), Fired());
}

TEST_F(AnimationTest, SixHundredStatesAdvanceThroughTheHeapStopArray) {
    Animation& animation = Animated({});
    AnimationClip* clip = Clip("once", 0, 0.5f, {}, kWrapModeOnce);
    // None of these names is the clip's own, so every call attaches a separate copy with its own
    // state.
    for (int i = 0; i < 600; ++i) animation.AddClip(*clip, "once " + std::to_string(i));
    for (const PPtr<AnimationClip>& attached : animation.GetClips()) clips.push_back(attached.GetInstanceID());
    animation.BuildStateList();
    ASSERT_EQ(600, animation.GetStateCount());
    for (int i = 0; i < 600; ++i) animation.Blend("once " + std::to_string(i), 1, 0);
    Frame(0.1);
    Samplings().clear();
    // At 1.1 seconds all 600 states are past their end at 0.5 and stop in the same update. Each
    // must still get its last sample, and they share a single sampling.
    Frame(1.0);
    ASSERT_EQ(1u, Samplings().size());
    EXPECT_EQ(600u, Samplings()[0].size());
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, AClipKeyedAtOneTimePlaysWithoutNotANumber) {
    Animation& animation = Animated({Clip("pose", 0.5f, 0.5f, {{0.5f, "a"}}, kWrapModeLoop)});
    animation.Play("pose", 0);
    // The range starts and ends at 0.5, so looping has no length to wrap by. The time must stay at
    // 0.5 in all four frames, the recorded samplings included.
    for (int i = 0; i < 4; ++i) Frame(0.3);
    AnimationState& state = *animation.GetState("pose");
    EXPECT_EQ(0.5f, state.GetWrappedTime());
    EXPECT_FALSE(std::isnan(state.GetNormalizedTime()));
    for (const auto& sampling : Samplings()) {
        for (const SampledState& sampled : sampling) EXPECT_FALSE(std::isnan(sampled.wrappedTime));
    }
}

TEST_F(AnimationTest, LoadingPlaysTheDefaultClipWhileThePlayerRunsAndDeactivationStops) {
    SetPlayerRunning(true);
    AnimationClip* walk = Clip("walk", 0, 1, {}, kWrapModeLoop);
    Animation& animation = Animated({walk});
    EXPECT_FALSE(animation.IsLinkedInManager());
    animation.SetClip(PPtr<AnimationClip>(walk));
    // A wake with 0x2 leaves the default clip alone, while the one with 0x8 starts it and links
    // the component.
    animation.WakeAfterLoad(0x2);
    EXPECT_FALSE(animation.IsPlaying());
    animation.WakeAfterLoad(0x8);
    EXPECT_TRUE(animation.IsPlayingByName("walk"));
    EXPECT_TRUE(animation.IsLinkedInManager());
    // Changing this while linked must move the component from the frame list to the physics list
    // at once; being in both would update it twice.
    animation.SetAnimatePhysics(true);
    EXPECT_TRUE(manager->GetFrameList().empty());
    EXPECT_FALSE(manager->GetPhysicsStepList().empty());

    // An argument of 1 leaves the animation playing and 0 stops it. Stopping doesn't unlink the
    // component.
    animation.Deactivate(1);
    EXPECT_TRUE(animation.IsPlaying());
    animation.Deactivate(0);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(animation.IsLinkedInManager());
}

TEST_F(AnimationTest, ADefaultClipWithoutItsStateIsLoggedAndNotPlayed) {
    Animation& animation = Animated({Clip("walk", 0, 1)});
    animation.SetClip(PPtr<AnimationClip>(Clip("other", 0, 1)));
    ReportRecorder reports;
    // The default clip exists but isn't attached, so it has no state. Unlike Play() with a missing
    // name, this call answers false.
    EXPECT_FALSE(animation.PlayDefaultAnimation(0));
    EXPECT_EQ(std::vector<std::string>{"Default clip could not be found in attached animations list."},
              reports.messages());
}

namespace {

// AddRenderer() casts the created component to Renderer without a check, so the number must belong
// to a class derived from it.
const int kCullingMeshRendererClassID = 23;

// Culling: components on hierarchies with mesh renderers that the tests make visible.
class AnimationCullingTest : public AnimationTestScene {
protected:
    Renderer& AddRenderer(GameObject& gameObject) {
        std::string error;
        Renderer* renderer =
            static_cast<Renderer*>(AddComponent(gameObject, kCullingMeshRendererClassID, nullptr, &error));
        EXPECT_EQ("", error);
        return *renderer;
    }
    GameObject& ChildOf(GameObject& parent, const char* name) {
        GameObject* child = Make(name);
        TransformOf(*child).SetParent(&TransformOf(parent));
        return *child;
    }
    // Takes the part of the scene: gives the renderer a handle and then sends the visibility
    // notice. RemoveFromScene() is the way back.
    static void BecomeVisible(Renderer& renderer) {
        renderer.SetSceneHandle(0);
        renderer.OnBecameVisible();
    }
};

}  // namespace

TEST_F(AnimationCullingTest, SettingLocalBoundsCullsByThem) {
    Animation& animation = Animated({Clip("walk", 0, 1)});
    // Setting bounds also switches the culling type to user bounds and enters the component in the
    // static culling list.
    animation.SetLocalBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    EXPECT_EQ(Animation::kCullingBasedOnUserBounds, animation.GetCullingType());
    EXPECT_EQ(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), animation.GetLocalBounds());
    TransformOf(animation.GetGameObject()).SetLocalPosition(Vector3f(10, 0, 0));
    // The box is given as center and extent. The transform's offset moves the center, 1 + 10 = 11,
    // and the extent stays the same.
    EXPECT_EQ(AABB(Vector3f(11, 2, 3), Vector3f(1, 1, 1)), animation.GetWorldBounds());
    ASSERT_EQ(1u, Animation::CullingList().Size());
    animation.UpdateCullingSettings(Animation::kCullingAlways);
    EXPECT_TRUE(Animation::CullingList().empty());
}

TEST_F(AnimationCullingTest, ClipBoundsWithoutAClipAreTheZeroBoxAtTheTransform) {
    Animation& animation = Animated({});
    animation.GetClips().push_back(PPtr<AnimationClip>(987654));
    TransformOf(animation.GetGameObject()).SetLocalPosition(Vector3f(4, 5, 6));
    // The single attached entry resolves to no clip, so there are no bounds to merge. The result
    // is an empty box at the origin, which the transform carries to (4, 5, 6).
    animation.UpdateCullingSettings(Animation::kCullingBasedOnClipBounds);
    EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), animation.GetLocalBounds());
    EXPECT_EQ(AABB(Vector3f(4, 5, 6), Vector3f(0, 0, 0)), animation.GetWorldBounds());

    AnimationClip* a = Clip("a", 0, 1);
    a->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    AnimationClip* b = Clip("b", 0, 1);
    b->SetBounds(AABB(Vector3f(4, 0, 0), Vector3f(1, 1, 1)));
    animation.GetClips().push_back(PPtr<AnimationClip>(a));
    animation.GetClips().push_back(PPtr<AnimationClip>(b));
    // The clips were pushed straight into the list, so the bounds are recomputed by hand. Along x
    // the boxes cover -1 to 1 and 3 to 5, together -1 to 5, which is center 2 and extent 3.
    animation.RecomputeClipBounds();
    EXPECT_EQ(AABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1)), animation.GetLocalBounds());
}

TEST_F(AnimationCullingTest, TheScenePassShowsAndHidesBoundsCulledComponents) {
    SetPlayerRunning(true);
    Animation& seen = Animated({Clip("walk", 0, 1)}, "Seen");
    Animation& hidden = Animated({Clip("walk", 0, 1)}, "Hidden");
    seen.UpdateCullingSettings(Animation::kCullingBasedOnUserBounds);
    hidden.UpdateCullingSettings(Animation::kCullingBasedOnUserBounds);
    seen.Play("walk", 0);
    hidden.Play("walk", 0);
    // Playing isn't enough to be linked: a component culled by bounds waits until a scene pass has
    // seen it.
    EXPECT_FALSE(seen.IsLinkedInManager());
    // The wanted component travels through the void pointer, so the lambda needs no capture.
    auto visibleIfSeen = [](Animation& animation, const AABB&, void* wanted) { return &animation == wanted; };
    Animation::CullBounds(visibleIfSeen, &seen);
    EXPECT_TRUE(seen.IsLinkedInManager());
    EXPECT_FALSE(hidden.IsLinkedInManager());
    // The first call closes the frame in which "Seen" was found visible, so it stays visible. No
    // CullBounds() runs before the second call, and that frame therefore hides and unlinks it.
    Animation::EndCullingFrame();
    EXPECT_TRUE(seen.IsVisible());
    Animation::EndCullingFrame();
    EXPECT_FALSE(seen.IsVisible());
    EXPECT_FALSE(seen.IsLinkedInManager());
}

TEST_F(AnimationCullingTest, ARendererBecomingVisibleLinksAndAdvancesAtOnce) {
    SetPlayerRunning(true);
    Animation& animation = Animated({Clip("walk", 0, 10)});
    Renderer& renderer = AddRenderer(animation.GetGameObject());
    animation.UpdateCullingSettings(Animation::kCullingBasedOnRenderers);
    animation.Play("walk", 0);
    ASSERT_EQ(1u, animation.GetVisibilityRenderers().size());
    EXPECT_EQ(&animation, renderer.GetCullingAnimation());
    EXPECT_FALSE(animation.IsLinkedInManager());
    // The clock is moved directly instead of through Frame(), so no regular update runs. The
    // sample that follows can come only from the renderer's notice.
    now = 2.0;
    time->SetTime(now);
    Samplings().clear();
    BecomeVisible(renderer);
    EXPECT_TRUE(animation.IsLinkedInManager());
    ASSERT_EQ(1u, Samplings().size());
    // The hidden component catches up on the time it missed: played at 0 and shown at 2, it is
    // sampled at 2, well inside the clip of 10 seconds.
    EXPECT_FLOAT_EQ(2.0f, Samplings()[0][0].wrappedTime);
    // Hidden again: unlinked.
    renderer.RemoveFromScene();
    EXPECT_FALSE(animation.IsLinkedInManager());
    // Culling off while invisible: the next update animates.
    animation.UpdateCullingSettings(Animation::kCullingAlways);
    EXPECT_TRUE(animation.IsLinkedInManager());
    // The link between component and renderer is two-way, so giving up renderer culling has to
    // clear the renderer's side too.
    EXPECT_EQ(nullptr, renderer.GetCullingAnimation());
    Samplings().clear();
    Frame(1.0);
    EXPECT_EQ(1u, Samplings().size());
}

TEST_F(AnimationCullingTest, ANestedRendererOfAnotherComponentTurnsCullingOff) {
    Animation& outer = Animated({Clip("walk", 0, 1)}, "Outer");
    Renderer& outerRenderer = AddRenderer(outer.GetGameObject());
    // The tree is Outer > Middle > Inner > Below, with Side as another child of Outer. Renderers
    // sit on Outer, Side, Inner and Below, and the second Animation sits on Inner.
    GameObject& middle = ChildOf(outer.GetGameObject(), "Middle");
    GameObject& inner = ChildOf(middle, "Inner");
    GameObject& below = ChildOf(inner, "Below");
    GameObject& side = ChildOf(outer.GetGameObject(), "Side");
    Renderer& sideRenderer = AddRenderer(side);
    Renderer& belowRenderer = AddRenderer(below);
    std::string error;
    Animation& innerAnimation = *static_cast<Animation*>(AddComponent(inner, 111, nullptr, &error));
    Renderer& innerRenderer = AddRenderer(inner);
    innerAnimation.GetClips().push_back(PPtr<AnimationClip>(Clip("walk", 0, 1)));
    innerAnimation.BuildStateList();
    // Inner goes first and claims its own renderer and the one on Below, so that Outer later meets
    // renderers that already belong to another component.
    innerAnimation.UpdateCullingSettings(Animation::kCullingBasedOnRenderers);
    ASSERT_EQ(2u, innerAnimation.GetVisibilityRenderers().size());

    outer.BuildStateList();
    ReportRecorder reports;
    // A renderer refers to a single culling Animation. On meeting Inner's renderers, Outer gives
    // up culling altogether, keeps no claim on its own renderer or Side's, and leaves Inner's two
    // claims as they were.
    outer.UpdateCullingSettings(Animation::kCullingBasedOnRenderers);
    EXPECT_EQ(Animation::kCullingAlways, outer.GetCullingType());
    EXPECT_TRUE(outer.GetVisibilityRenderers().empty());
    EXPECT_EQ(nullptr, outerRenderer.GetCullingAnimation());
    EXPECT_EQ(nullptr, sideRenderer.GetCullingAnimation());
    EXPECT_EQ(&innerAnimation, innerRenderer.GetCullingAnimation());
    EXPECT_EQ(&innerAnimation, belowRenderer.GetCullingAnimation());
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Multiple visibility culling animations in the same hierarchy, animation culling for animation "
              "component in Outer will be turned off.",
              reports.messages()[0]);
    // A destroyed renderer leaves the list of the component that culls by it.
    DestroyObjectWithChecks(&belowRenderer);
    EXPECT_EQ(1u, innerAnimation.GetVisibilityRenderers().size());
}
