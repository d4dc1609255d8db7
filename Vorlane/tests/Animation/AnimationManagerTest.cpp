/*
 * Tests playing, cross-fading, event reports and ownership in AnimationManager. Most animations
 * write one constant into a shared float, so its value shows which of them ran and with what
 * weight. Listeners record the events they hear, and some act on the manager from inside a report.
 * The lifetime tests keep a reference to a track's curve and watch its use count.
 */
#include "Animation/AnimationManager.h"

#include "Animation/NodeAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "SceneGraph/Node.h"

#include "AnimationTestSupport.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Vorlane;
using AnimationTest::EventLog;
using AnimationTest::constant;

namespace {

// A listener that runs a step of its own on every event it hears.
class Reacting {
public:
    typedef std::function<void(const AnimationEventCallbackParameters&)> Action;

    explicit Reacting(Action action = Action()) : mAction(action) {}
    // The callback is bound to this object, which therefore has to live as long as events may be
    // reported to it.
    CallbackPtr callback() { return makeMemberCallback(this, &Reacting::onEvent); }

    void onEvent(void* parameters) {
        const auto& event = *static_cast<AnimationEventCallbackParameters*>(parameters);
        // Recorded before the action runs, so events the action sets off come later in this
        // listener's list.
        heard.push_back(event);
        // The name is copied now because the animation may be freed before the test looks, as the
        // copy made by a fade into itself is.
        names.push_back(event.animation->getName());
        if (mAction) {
            mAction(event);
        }
    }

    std::vector<AnimationEventCallbackParameters> heard;
    std::vector<std::string> names;

private:
    Action mAction;
};

// Each test gets a fresh manager and a target of 0, so a value left in target comes from that
// test's own animations.
class AnimationManagerTest : public ::testing::Test {
protected:
    // An animation of the manager that writes `value` into `target` from 0 to `length`.
    Animation* add(const std::string& name, float value, float length, float* target) {
        // The manager keeps the animation and the animation its track; the tests use the returned
        // pointer without deleting it.
        Animation* animation = manager.createAnimation(name);
        animation->addNumericTrack(new NumericAnimationTrack(constant(value, length), target));
        return animation;
    }

    AnimationManager manager;
    float target = 0.0f;
};

TEST_F(AnimationManagerTest, PlayingStartsTheNamedAnimationAndReportsBegan) {
    Animation* walk = add("walk", 3.0f, 1.0f, &target);
    EventLog log;
    // The key is just an address that identifies the listener; the fixture's own will do.
    manager.registerEventCallback(this, log.callback());
    manager.playAnimation("walk", APM_LOOP, -1);
    EXPECT_EQ(walk, manager.getCurrentAnimation());
    EXPECT_TRUE(manager.isCurrentAnimationPlaying());
    // Its tracks take their start values at once.
    EXPECT_FLOAT_EQ(3.0f, target);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(AET_STARTED, log.entries[0].type);
    EXPECT_EQ(walk, log.entries[0].animation);
}

TEST_F(AnimationManagerTest, CurrentAnimationOperationsReport) {
    add("walk", 1.0f, 1.0f, &target);
    EventLog log;
    manager.registerEventCallback(this, log.callback());
    // With nothing current, all three calls are ignored and report nothing.
    manager.pauseCurrentAnimation();
    manager.stopCurrentAnimation();
    manager.playCurrentAnimation();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(manager.isCurrentAnimationPlaying());

    manager.playAnimation("walk", APM_ONCE, 0);
    manager.pauseCurrentAnimation();
    EXPECT_FALSE(manager.isCurrentAnimationPlaying());
    // Resuming after a pause reports a start again; there is no separate event for it.
    manager.playCurrentAnimation();
    EXPECT_TRUE(manager.isCurrentAnimationPlaying());
    manager.stopCurrentAnimation();
    EXPECT_EQ((std::vector<int32_t>{AET_STARTED, AET_PAUSED, AET_STARTED, AET_STOPPED}), log.types());
}

TEST_F(AnimationManagerTest, UpdatesReportLoopsFinishesAndMarkersButNotBegins) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    walk->addMarker(0.25f, 4);
    walk->addMarker(0.5f, 5);
    // Played before the log is registered, so the start is not among the expected events. The 1
    // allows a single loop.
    manager.playAnimation("walk", APM_LOOP, 1);
    EventLog log;
    manager.registerEventCallback(this, log.callback());
    // The first step goes from 0 to 0.75, past both markers. The second reaches 1.25, which loops
    // to 0.25, and being exactly at marker 4 does not report it.
    manager.update(0.75f);
    manager.update(0.5f);
    // Past both markers and the end in one step: the end is reported first.
    manager.update(0.85f);
    // Events without a marker carry -1 as their value.
    const std::vector<std::pair<int32_t, int32_t> > expected = {{AET_MARKER, 4}, {AET_MARKER, 5}, {AET_LOOPED, -1},
                                                                {AET_FINISHED, -1}, {AET_MARKER, 4}, {AET_MARKER, 5}};
    ASSERT_EQ(expected.size(), log.entries.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, log.entries[i].type) << i;
        EXPECT_EQ(expected[i].second, log.entries[i].value) << i;
        EXPECT_EQ(walk, log.entries[i].animation) << i;
    }
}

TEST_F(AnimationManagerTest, CrossFadeWithoutCurrentIsPlayAnimation) {
    Animation* walk = add("walk", 2.0f, 2.0f, &target);
    EventLog log;
    manager.registerEventCallback(this, log.callback());
    // The first number is the start time, as getTime shows below; the fade length of 0.25 has
    // nothing to fade from here.
    manager.crossFade("walk", 0.5f, 0.25f, APM_ONCE, 0);
    EXPECT_EQ(walk, manager.getCurrentAnimation());
    EXPECT_EQ(nullptr, manager.getFadeSource());
    EXPECT_FLOAT_EQ(0.5f, walk->getTime());
    EXPECT_EQ(ABM_REPLACE, walk->getBlendMode());
    EXPECT_EQ((std::vector<int32_t>{AET_STARTED}), log.types());
}

TEST_F(AnimationManagerTest, ResetPlaybackLeavesNothingCurrentOrFadingAndFreesTheFadesCopy) {
    add("a", 1.0f, 2.0f, &target);
    add("b", 2.0f, 2.0f, &target);
    manager.playAnimation("a", APM_LOOP, 0);
    // Into itself: the manager's own copy is current while the original fades out.
    manager.crossFade("a", 1.0f, APM_LOOP, 0);
    manager.update(0.1f);
    ASSERT_TRUE(manager.isCurrentCopy());
    ASSERT_NE(nullptr, manager.getFadeSource());

    manager.resetPlayback();
    EXPECT_EQ(nullptr, manager.getCurrentAnimation());
    EXPECT_EQ(nullptr, manager.getFadeSource());
    EXPECT_FALSE(manager.isCurrentCopy());
    EXPECT_EQ(0.0f, manager.getFadeElapsed());
    // Cleared so that a write by an animation still running would show.
    target = 0.0f;
    manager.update(0.5f);
    EXPECT_EQ(0.0f, target);
    // As before any play: a cross-fade with nothing current plays at once.
    manager.crossFade("b", 1.0f, APM_ONCE, 0);
    EXPECT_EQ(nullptr, manager.getFadeSource());
    ASSERT_NE(nullptr, manager.getCurrentAnimation());
    EXPECT_EQ("b", manager.getCurrentAnimation()->getName());
    // The start value of "b" is there without an update, and at full weight.
    EXPECT_EQ(2.0f, target);
}

TEST_F(AnimationManagerTest, FadeWeightsMoveTargetsLinearlyAndTheFadeEndsOnTheStepPastIt) {
    add("from", 10.0f, 5.0f, &target);
    Animation* to = add("to", 20.0f, 5.0f, &target);
    manager.playAnimation("from", APM_LOOP, -1);
    manager.crossFade("to", 0.5f, APM_LOOP, -1);
    EXPECT_EQ(ABM_ADDITIVE, to->getBlendMode());
    EXPECT_TRUE(manager.getFadeSource()->isCrossFadingFrom());

    struct Step {
        float target;
        // Whether a fade source is still set after the step.
        bool fading;
    };
    // Weights 0.5 and 1.0; the third step ends the fade without updating either animation.
    const std::vector<Step> steps = {{15.0f, true}, {20.0f, true}, {-1.0f, false}, {20.0f, false}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Neither animation writes -1, so finding it afterwards proves that the step wrote
        // nothing.
        target = -1.0f;
        manager.update(0.25f);
        EXPECT_FLOAT_EQ(steps[i].target, target);
        EXPECT_EQ(steps[i].fading, manager.getFadeSource() != nullptr);
    }
    EXPECT_EQ(to, manager.getCurrentAnimation());
    EXPECT_EQ(ABM_REPLACE, to->getBlendMode());
    // Steps one, two and four moved the animation by 0.25 each; the step that ended the fade did
    // not.
    EXPECT_FLOAT_EQ(0.75f, to->getTime());
}

TEST_F(AnimationManagerTest, AFadeOfNoLengthHoldsTheNewAnimationAtFullWeight) {
    add("from", 10.0f, 5.0f, &target);
    add("to", 20.0f, 5.0f, &target);
    manager.playAnimation("from", APM_LOOP, -1);
    manager.crossFade("to", 0.0f, APM_LOOP, -1);
    // No time has passed, so the fade is not past its length of 0. Its weight must come out as 1,
    // not as 0 divided by 0.
    manager.update(0.0f);
    EXPECT_FLOAT_EQ(20.0f, target);
    EXPECT_NE(nullptr, manager.getFadeSource());
    // Any time above 0 is past the fade, which ends here.
    manager.update(0.1f);
    EXPECT_EQ(nullptr, manager.getFadeSource());
}

TEST_F(AnimationManagerTest, OnlyTheIncomingAnimationReportsFinishedDuringAFade) {
    // One animation is shorter than the step of 0.5 and finishes within it, the other is still
    // running.
    struct Case {
        const char* name;
        float outgoingLength;
        float incomingLength;
        int finishedReports;
    };
    const std::vector<Case> cases = {{"outgoing finishes", 0.2f, 5.0f, 0}, {"incoming finishes", 5.0f, 0.2f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager of its own for each case, so no fade or listener carries over.
        AnimationManager fading;
        float value = 0.0f;
        fading.createAnimation("out")->addNumericTrack(
            new NumericAnimationTrack(constant(1.0f, c.outgoingLength), &value));
        fading.createAnimation("in")->addNumericTrack(
            new NumericAnimationTrack(constant(2.0f, c.incomingLength), &value));
        fading.playAnimation("out", APM_ONCE, 0);
        fading.crossFade("in", 1.0f, APM_ONCE, 0);
        // Registered after both calls, so their start events are not counted.
        EventLog log;
        fading.registerEventCallback(this, log.callback());
        fading.update(0.5f);
        EXPECT_EQ(c.finishedReports, static_cast<int>(log.entries.size()));
    }
}

TEST_F(AnimationManagerTest, CrossFadingIntoItselfPlaysACopyAndLeavesOneAnimation) {
    Animation* walk = add("walk", 1.0f, 4.0f, &target);
    manager.playAnimation("walk", APM_LOOP, -1);
    // Brings the original to 1.0, to tell its time from that of a copy starting at 0.
    manager.update(1.0f);

    manager.crossFade("walk", 0.5f, APM_LOOP, -1);
    EXPECT_TRUE(manager.isCurrentCopy());
    EXPECT_EQ(walk, manager.getFadeSource());
    Animation* copy = manager.getCurrentAnimation();
    EXPECT_NE(walk, copy);
    // The copy has the same name, so only the pointer tells the two apart.
    EXPECT_EQ("walk", copy->getName());
    EXPECT_FLOAT_EQ(0.0f, copy->getTime());
    EXPECT_FLOAT_EQ(1.0f, walk->getTime());

    // A second fade into itself reuses the copy.
    manager.update(0.25f);
    manager.crossFade("walk", 0.5f, APM_LOOP, -1);
    EXPECT_EQ(copy, manager.getCurrentAnimation());
    EXPECT_FLOAT_EQ(0.25f, walk->getTime());

    // Two steps bring the copy to 0.5 and the fade to its full length; the third ends the fade
    // without moving either animation.
    manager.update(0.25f);
    manager.update(0.25f);
    manager.update(0.25f);
    EXPECT_FALSE(manager.isCurrentCopy());
    EXPECT_EQ(walk, manager.getCurrentAnimation());
    EXPECT_EQ(nullptr, manager.getFadeSource());
    // The original took over where its copy got to.
    EXPECT_FLOAT_EQ(0.5f, walk->getTime());
    EXPECT_FALSE(walk->isCrossFadingFrom());
    EXPECT_EQ(ABM_REPLACE, walk->getBlendMode());
    // The copy was never registered under the name, so the original is still the only entry.
    EXPECT_EQ(1u, manager.getAnimations().size());
}

TEST_F(AnimationManagerTest, CopiesGoWhenAnotherAnimationIsPlayedOrFadedToOrTheManagerGoes) {
    add("walk", 1.0f, 4.0f, &target);
    add("run", 2.0f, 4.0f, &target);
    manager.playAnimation("walk", APM_LOOP, -1);
    manager.crossFade("walk", 0.5f, APM_LOOP, -1);
    // The copy is current at this point and has to go when another animation takes its place.
    manager.playAnimation("run", APM_LOOP, -1);
    EXPECT_FALSE(manager.isCurrentCopy());

    manager.playAnimation("walk", APM_LOOP, -1);
    manager.crossFade("walk", 0.5f, APM_LOOP, -1);
    // The copy is replaced by its original as the source of the new fade, so nothing refers to the
    // copy any longer.
    manager.crossFade("run", 0.5f, APM_LOOP, -1);
    EXPECT_FALSE(manager.isCurrentCopy());
    EXPECT_EQ(manager.getAnimation("walk"), manager.getFadeSource());

    // The sanitizers see any copy left behind by a manager destroyed mid-fade.
    AnimationManager other;
    float value = 0.0f;
    other.createAnimation("walk")->addNumericTrack(new NumericAnimationTrack(constant(1.0f, 2.0f), &value));
    other.playAnimation("walk", APM_LOOP, -1);
    other.crossFade("walk", 1.0f, APM_LOOP, -1);
    other.update(0.25f);
    EXPECT_TRUE(other.isCurrentCopy());
}

TEST_F(AnimationManagerTest, ListenersRunInAscendingKeyOrderOncePerKey) {
    // Only the addresses matter. Elements of one array have ascending addresses, which makes the
    // expected order certain, while separate variables could lie either way.
    char keys[3];
    std::vector<int> order;
    Reacting first([&](const AnimationEventCallbackParameters&) { order.push_back(0); });
    Reacting second([&](const AnimationEventCallbackParameters&) { order.push_back(1); });
    Reacting third([&](const AnimationEventCallbackParameters&) { order.push_back(2); });
    manager.registerEventCallback(&keys[2], third.callback());
    manager.registerEventCallback(&keys[0], first.callback());
    manager.registerEventCallback(&keys[1], second.callback());
    // Registering again under a key replaces the earlier callback, so the count stays at 3 and the
    // second listener runs once.
    manager.registerEventCallback(&keys[1], second.callback());
    EXPECT_EQ(3u, manager.getListenerCount());
    add("walk", 1.0f, 1.0f, &target);
    manager.playAnimation("walk", APM_ONCE, 0);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), order);

    manager.unregisterEventCallback(&keys[1]);
    order.clear();
    // Goes past the length of 1.0, so the finish is the one event reported.
    manager.update(2.0f);
    EXPECT_EQ((std::vector<int>{0, 2}), order);
}

TEST_F(AnimationManagerTest, ListenersMayUnregisterOthersWhileAnEventIsReported) {
    char keys[2];
    Reacting later;
    Reacting earlier([&](const AnimationEventCallbackParameters&) {
        // Removes a listener that is still waiting for this very event, then the one now running.
        // The first must not hear the event any more, and the loop over the listeners must survive
        // both removals.
        manager.unregisterEventCallback(&keys[1]);
        manager.unregisterEventCallback(&keys[0]);
    });
    manager.registerEventCallback(&keys[0], earlier.callback());
    manager.registerEventCallback(&keys[1], later.callback());
    add("walk", 1.0f, 1.0f, &target);
    manager.playAnimation("walk", APM_ONCE, 0);
    EXPECT_EQ(1u, earlier.heard.size());
    EXPECT_TRUE(later.heard.empty());
    EXPECT_EQ(0u, manager.getListenerCount());
}

TEST_F(AnimationManagerTest, AListenerThatReplacesTheCurrentAnimationDoesNotBreakTheUpdate) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    walk->addMarker(0.5f, 7);
    // Two markers at one time, so that one report is still to come when the listener changes the
    // current animation.
    walk->addMarker(0.5f, 8);
    add("run", 2.0f, 1.0f, &target);
    char keys[2];
    // Only marker 7 switches, and "run" has no markers, so the switch cannot set itself off again.
    Reacting switcher([&](const AnimationEventCallbackParameters& event) {
        if (event.type == AET_MARKER && event.value == 7) {
            manager.playAnimation("run", APM_LOOP, -1);
        }
    });
    Reacting observer;
    manager.registerEventCallback(&keys[0], switcher.callback());
    manager.registerEventCallback(&keys[1], observer.callback());
    manager.playAnimation("walk", APM_ONCE, 0);
    manager.update(0.75f);
    // Began of walk, began of run from inside the report of marker 7, then both marker ids of
    // the step, each about the animation current at the time.
    ASSERT_EQ(4u, observer.heard.size());
    // The switcher has the lower key and acts first. Its play call reports the start to the
    // observer before the observer's turn for marker 7 comes, hence the start ahead of the marker.
    EXPECT_EQ(AET_STARTED, observer.heard[1].type);
    EXPECT_EQ(AET_MARKER, observer.heard[2].type);
    EXPECT_EQ(7, observer.heard[2].value);
    EXPECT_EQ("run", observer.names[2]);
    EXPECT_EQ(AET_MARKER, observer.heard[3].type);
    // Marker 8 was passed in the same step and is still reported after the switch, though "run"
    // never had it.
    EXPECT_EQ(8, observer.heard[3].value);
    EXPECT_EQ("run", observer.names[3]);
    EXPECT_EQ(manager.getAnimation("run"), manager.getCurrentAnimation());
}

TEST_F(AnimationManagerTest, ListenersMayFadeAndPlayFromInsideTheCopysOwnEvents) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    walk->addMarker(0.25f, 1);
    add("run", 2.0f, 1.0f, &target);
    // The copy of a fade into itself carries the original's event callback; this one reacts to
    // the copy only, and discards it from inside the copy's own update.
    Reacting own([&](const AnimationEventCallbackParameters& event) {
        // The original may pass the same marker while fading out; comparing with the current
        // animation leaves its events alone.
        if (event.type == AET_MARKER && manager.isCurrentCopy() && event.animation == manager.getCurrentAnimation()) {
            manager.playAnimation("run", APM_ONCE, 0);
        }
    });
    walk->setEventCallback(own.callback());
    Reacting fader([&](const AnimationEventCallbackParameters& event) {
        // The fade into itself begins from inside the report of the loop, while the manager is
        // still updating.
        if (event.type == AET_LOOPED) {
            manager.crossFade("walk", 0.5f, APM_LOOP, -1);
        }
    });
    Reacting observer;
    char keys[2];
    manager.registerEventCallback(&keys[0], fader.callback());
    manager.registerEventCallback(&keys[1], observer.callback());
    manager.playAnimation("walk", APM_LOOP, -1);
    // Past the length of 1.0, so "walk" loops and the fader starts the copy.
    manager.update(1.1f);
    EXPECT_TRUE(manager.isCurrentCopy());
    // The copy, started at 0, is at 0.2 and short of the marker at 0.25; the next step of 0.1
    // takes it past.
    manager.update(0.2f);
    EXPECT_TRUE(manager.isCurrentCopy());
    // Only the step that discards the copy is to be looked at.
    observer.heard.clear();
    observer.names.clear();
    manager.update(0.1f);
    EXPECT_FALSE(manager.isCurrentCopy());
    EXPECT_EQ(manager.getAnimation("run"), manager.getCurrentAnimation());
    // The animation's own callback runs before the manager's listeners, so the start of "run" is
    // heard first, then the marker that led to it.
    ASSERT_EQ(2u, observer.heard.size());
    EXPECT_EQ(AET_STARTED, observer.heard[0].type);
    EXPECT_EQ(AET_MARKER, observer.heard[1].type);
    EXPECT_EQ(1, observer.heard[1].value);
    // One more step after the copy has gone: the manager must not reach for it again.
    manager.update(0.1f);
}

TEST_F(AnimationManagerTest, UnregisteredNamesAreLoggedAndIgnored) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    manager.playAnimation("walk", APM_LOOP, -1);
    // The test holds the curve too, so its use count tells whether a track that was given it still
    // exists.
    SharedPtr<Curve> curve = constant(1.0f, 1.0f);
    // Captured only from here, after the valid calls, so the count covers just the refused ones.
    VorlaneTest::LogCapture logs;
    manager.playAnimation("nope", APM_ONCE, 0);
    manager.playAnimation("nope", 0.5f, APM_ONCE, 0);
    manager.crossFade("nope", 0.5f, APM_ONCE, 0);
    manager.crossFade("nope", 0.1f, 0.5f, APM_ONCE, 0);
    manager.addNumericTrackToAnimation("nope", new NumericAnimationTrack(curve, &target));
    manager.addNodeTrackToAnimation("nope", new NodeAnimationTrack());
    // One error for each of the six calls above.
    EXPECT_EQ(6u, logs.errorCount());
    EXPECT_TRUE(logs.contains("nope"));
    EXPECT_EQ(walk, manager.getCurrentAnimation());
    EXPECT_EQ(nullptr, manager.getFadeSource());
    EXPECT_EQ(nullptr, manager.getAnimation("nope"));
    // The refused track went.
    EXPECT_EQ(1, curve.use_count());

    // A known name takes the track, which joins the one that add gave the animation.
    manager.addNumericTrackToAnimation("walk", new NumericAnimationTrack(curve, &target));
    EXPECT_EQ(2u, walk->getNumericTracks().size());
}

TEST_F(AnimationManagerTest, AnUnknownPlaybackModeIsLoggedAndPlaysOnce) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    VorlaneTest::LogCapture logs;
    // The cast forces in a value the manager does not know as a mode; it falls back to APM_ONCE
    // rather than refusing to play.
    manager.playAnimation("walk", static_cast<AnimationPlaybackMode>(7), 0);
    EXPECT_EQ(APM_ONCE, walk->getPlaybackMode());
    EXPECT_EQ(1u, logs.errorCount());
}

// The curve of each animation's track is held by the test too: its count tells whether the
// animation still exists.
TEST_F(AnimationManagerTest, ADisplacedAnimationGoesOnceNeitherCurrentNorFading) {
    SharedPtr<Curve> first = constant(1.0f, 2.0f);
    manager.createAnimation("walk")->addNumericTrack(new NumericAnimationTrack(first, &target));
    manager.playAnimation("walk", APM_LOOP, -1);
    Animation* replacement = manager.createAnimation("walk");
    EXPECT_EQ(replacement, manager.getAnimation("walk"));
    // One reference is the test's, the other the track's: the displaced animation is still current
    // and so still exists.
    EXPECT_EQ(2, first.use_count());
    manager.update(0.5f);
    // The displaced animation goes on writing its value, as the replacement has no track.
    EXPECT_FLOAT_EQ(1.0f, target);

    // Fading out still keeps it.
    manager.crossFade("walk", 0.5f, APM_LOOP, -1);
    EXPECT_EQ(2, first.use_count());
    manager.update(0.25f);
    EXPECT_EQ(2, first.use_count());
    // Brings the fade to 0.75, past its length of 0.5. The displaced animation is then no longer
    // the source, and only the test's reference is left.
    manager.update(0.5f);
    EXPECT_EQ(1, first.use_count());

    // Not in use: at once.
    SharedPtr<Curve> idle = constant(1.0f, 2.0f);
    manager.createAnimation("idle")->addNumericTrack(new NumericAnimationTrack(idle, &target));
    // The first "idle" was never played, so nothing holds it once its name is taken.
    manager.createAnimation("idle");
    EXPECT_EQ(1, idle.use_count());

    // Or with the manager.
    SharedPtr<Curve> held = constant(1.0f, 2.0f);
    {
        AnimationManager other;
        other.createAnimation("walk")->addNumericTrack(new NumericAnimationTrack(held, &target));
        other.playAnimation("walk", APM_LOOP, -1);
        // Displaces the current animation and leaves it to the manager's destructor to free.
        other.createAnimation("walk");
        EXPECT_EQ(2, held.use_count());
    }
    EXPECT_EQ(1, held.use_count());
}

TEST_F(AnimationManagerTest, AnAnimationAddedAgainUnderItsNameStaysRegistered) {
    Animation* walk = add("walk", 1.0f, 1.0f, &target);
    // The entry already under this name is the same animation, so it must not be freed as a
    // displaced one.
    manager.addAnimation(walk);
    EXPECT_EQ(walk, manager.getAnimation("walk"));
    EXPECT_EQ(manager.getAnimations().size(), 1u);
    EXPECT_EQ(&manager, walk->getAnimationManager());
}

TEST_F(AnimationManagerTest, ScreenSpaceMirrorsNodeAngles) {
    Node node("arm", 0);
    Animation* turn = manager.createAnimation("turn");
    NodeAnimationTrack* track = new NodeAnimationTrack(&node);
    // The tag chooses which property of the node the curve drives, here a constant local angle of
    // 0.5.
    track->setCurve(NodeTrackLocalAngle(), constant(0.5f, 1.0f));
    turn->addNodeTrack(track);
    manager.setScreenSpace(true);
    manager.playAnimation("turn", APM_ONCE, 0);
    // Playing applies the start value at once, with the sign turned by screen space.
    EXPECT_FLOAT_EQ(-0.5f, node.getLocalAngle());
    // Changing the setting takes effect on the running animation at its next update.
    manager.setScreenSpace(false);
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(0.5f, node.getLocalAngle());
}

}  // namespace
