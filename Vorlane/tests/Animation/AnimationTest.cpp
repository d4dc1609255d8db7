/*
 * Plays single Animation objects by hand and checks the time, the events and the driven values
 * that come out. The length comes from notifyTrackLength or from the tracks added, play sets mode,
 * start time and loops, and update then moves the time and returns the AET bits of that step.
 * Events also go one by one to a callback, which EventLog records for comparison. Length, markers
 * and callback are therefore in place before play. The tests share no state, as each builds its
 * own animations.
 */
#include "Animation/Animation.h"

#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SpriteAnimationTrack.h"
#include "SceneGraph/Sprite.h"

#include "AnimationTestSupport.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorlane;
using AnimationTest::EventLog;

namespace {

// One step: the time after it, whether time runs forward, and the events it reports.
struct Step {
    float time;
    bool forward;
    // All bits that update returns, compared as a whole, so 0 means the step reported nothing.
    uint32_t events;
};

// One playback run in which every update moves by the same step. The loops field counts the
// repeats after the first pass: 2 in loop mode gives three passes, and 1 in ping-pong mode gives
// two full trips there and back.
struct PlaybackCase {
    const char* name;
    AnimationPlaybackMode mode;
    int loops;
    float length;
    float step;
    std::vector<Step> steps;
    bool playingAtEnd;
    int loopsPlayedAtEnd;
};

TEST(AnimationTest, PlaybackModesStepThroughTheTimeline) {
    const std::vector<PlaybackCase> cases = {
        {"once past the end in one step", APM_ONCE, 0, 2.0f, 2.5f, {{2.5f, true, AET_FINISHED}}, false, 0},
        {"once reaching exactly the end", APM_ONCE, 0, 1.0f, 0.5f, {{0.5f, true, 0}, {1.0f, true, 0}}, true, 0},
        {"loop twice",
         APM_LOOP,
         2,
         1.0f,
         0.5f,
         {{0.5f, true, 0},
          {1.0f, true, 0},
          {0.5f, true, AET_LOOPED},
          {1.0f, true, 0},
          {0.5f, true, AET_LOOPED},
          {1.0f, true, 0},
          {1.5f, true, AET_FINISHED}},
         false,
         2},
        {"ping-pong once",
         APM_PINGPONG,
         1,
         1.0f,
         0.5f,
         {{0.5f, true, 0},
          {1.0f, true, 0},
          {0.5f, false, 0},
          {0.0f, false, 0},
          {0.5f, true, AET_LOOPED},
          {1.0f, true, 0},
          {0.5f, false, 0},
          {0.0f, false, 0},
          {-0.5f, false, AET_FINISHED}},
         false,
         1},
    };
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Animation animation("walk");
        animation.notifyTrackLength(c.length);
        EventLog log;
        // Set before play, since AET_STARTED has to be the first entry in the log.
        animation.setEventCallback(log.callback());
        animation.play(c.mode, 0.0f, c.loops, ABM_REPLACE);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const uint32_t events = animation.update(c.step, 1.0f, false);
            EXPECT_EQ(c.steps[i].events, events);
            EXPECT_FLOAT_EQ(c.steps[i].time, animation.getTime());
            // No frames are forced here, so the time the tracks see equals the animation's own
            // time.
            EXPECT_FLOAT_EQ(c.steps[i].time, animation.getTrackTime());
            EXPECT_EQ(c.steps[i].forward, animation.isForward());
        }
        EXPECT_EQ(c.playingAtEnd, animation.isPlaying());
        EXPECT_EQ(c.loopsPlayedAtEnd, animation.getLoopsPlayed());
        // Each event is told to the callback once, after the began of play.
        int finished = 0;
        for (const EventLog::Entry& entry : log.entries) {
            finished += entry.type == AET_FINISHED ? 1 : 0;
        }
        // The callback hears of the finish exactly once, and not at all in the run that only lands
        // on its end.
        EXPECT_EQ(c.playingAtEnd ? 0 : 1, finished);
        EXPECT_EQ(AET_STARTED, log.entries.front().type);
    }
}

// A loop count of -1 means no limit, and it stays -1 instead of counting down.
TEST(AnimationTest, EndlessLoopsNeverFinish) {
    Animation animation("idle");
    animation.notifyTrackLength(1.0f);
    animation.play(APM_LOOP, 0.0f, -1, ABM_REPLACE);
    uint32_t seen = 0;
    for (int i = 0; i < 200; ++i) {
        seen |= animation.update(0.5f, 1.0f, false);
    }
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_EQ(0u, seen & AET_FINISHED);
    // The first wrap comes at update 3, as update 2 lands exactly on 1.0. Further wraps follow at
    // 5, 7 and so on up to 199, which makes 99; update 200 lands on 1.0 again.
    EXPECT_EQ(99, animation.getLoopsPlayed());
    EXPECT_EQ(-1, animation.getLoopsLeft());
}

// Markers are kept sorted by time, and equal times keep the order of adding. Added as 9, 7, 8,
// they are stored as 7, 8, 9.
TEST(AnimationTest, MarkersFireOncePastTheirTimeInAddedOrder) {
    Animation animation("wave");
    animation.notifyTrackLength(2.0f);
    animation.addMarker(1.0f, 9);
    animation.addMarker(0.5f, 7);
    animation.addMarker(0.5f, 8);
    ASSERT_EQ(3, animation.getMarkerCount());
    EXPECT_EQ(7, animation.getMarkers()[0].id);
    EXPECT_EQ(8, animation.getMarkers()[1].id);
    EXPECT_EQ(9, animation.getMarkers()[2].id);

    EventLog log;
    animation.setEventCallback(log.callback());
    animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    // Drops the entry made by play, so that the log holds only what the updates report.
    log.entries.clear();

    EXPECT_EQ(0u, animation.update(0.25f, 1.0f, false));
    // Exactly at a marker's time is not past it.
    EXPECT_EQ(0u, animation.update(0.25f, 1.0f, false));
    EXPECT_TRUE(animation.getMarkersFiredThisFrame().empty());
    // The time goes from 0.5 to 0.75 and so passes both markers at 0.5. The returned bits carry
    // AET_MARKER once for the two, while the list and the callback name each marker.
    EXPECT_EQ(static_cast<uint32_t>(AET_MARKER), animation.update(0.25f, 1.0f, false));
    EXPECT_EQ((std::vector<int32_t>{7, 8}), animation.getMarkersFiredThisFrame());
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ(7, log.entries[0].value);
    EXPECT_EQ(8, log.entries[1].value);
    EXPECT_EQ(AET_MARKER, log.entries[1].type);
    // Cleared at every update.
    animation.update(0.0f, 1.0f, false);
    EXPECT_TRUE(animation.getMarkersFiredThisFrame().empty());
}

// A new loop pass makes the markers due again. In ping-pong only the rising half fires them, so a
// marker does not sound twice in one trip.
TEST(AnimationTest, MarkersFireAgainAfterALoopButNotWhilePingPongReturns) {
    Animation loop("loop");
    loop.notifyTrackLength(1.0f);
    loop.addMarker(0.25f, 1);
    loop.play(APM_LOOP, 0.0f, -1, ABM_REPLACE);
    std::vector<uint32_t> loopEvents;
    for (int i = 0; i < 6; ++i) {
        loopEvents.push_back(loop.update(0.4f, 1.0f, false));
    }
    // 0.4 (marker), 0.8, 0.2 (looped), 0.6 (marker), 1.0, 0.4 (looped: the marker of the new pass waits).
    EXPECT_EQ((std::vector<uint32_t>{AET_MARKER, 0, AET_LOOPED, AET_MARKER, 0, AET_LOOPED}), loopEvents);

    Animation pingPong("pingpong");
    pingPong.notifyTrackLength(1.0f);
    pingPong.addMarker(0.25f, 1);
    pingPong.play(APM_PINGPONG, 0.0f, -1, ABM_REPLACE);
    int markers = 0;
    for (int i = 0; i < 8; ++i) {
        // The times run 0.5, 1.0, 0.5, 0.0 and then the same again. The marker at 0.25 is also
        // crossed on each way down, and those crossings must not count.
        markers += (pingPong.update(0.5f, 1.0f, false) & AET_MARKER) ? 1 : 0;
    }
    // Two full back-and-forths: once per rising half.
    EXPECT_EQ(2, markers);
}

// Snapping rounds down to a whole frame: at 10 frames per second 0.37 lies in frame 3, which gives
// 0.3, and at 24 the time 0.51 lies in frame 12, which gives 0.5. Only the track time is snapped.
// The animation's own time keeps the fraction, so steps shorter than a frame still add up.
TEST(AnimationTest, ForcedFramesSnapTheTrackTime) {
    struct Case {
        bool force;
        float fps;
        float time;
        float trackTime;
    };
    const std::vector<Case> cases = {
        {true, 10.0f, 0.37f, 0.3f},
        {true, 4.0f, 1.0f, 1.0f},
        {true, 24.0f, 0.51f, 0.5f},
        {false, 10.0f, 0.37f, 0.37f},
        // No frame rate: nothing to snap to, and no NaN.
        {true, 0.0f, 0.37f, 0.37f},
        {true, -5.0f, 0.37f, 0.37f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + (c.force ? " forced" : ""));
        Animation animation("frames");
        animation.notifyTrackLength(2.0f);
        animation.setFPS(c.fps);
        animation.setForceFPS(c.force);
        // Starts outside the curve's values, so a target that was not written shows up.
        float target = -1.0f;
        // This curve returns its position as its value, so the target tells at which time the
        // track was evaluated.
        animation.addNumericTrack(new NumericAnimationTrack(AnimationTest::linear({{0.0f, 0.0f}, {2.0f, 2.0f}}),
                                                            &target));
        animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
        animation.update(c.time, 1.0f, false);
        EXPECT_FLOAT_EQ(c.time, animation.getTime());
        EXPECT_FLOAT_EQ(c.trackTime, animation.getTrackTime());
        EXPECT_FLOAT_EQ(c.trackTime, target);
    }
}

// Pausing keeps the time and makes updates leave it alone, play without arguments resumes from
// there, and stop goes back to 0.
TEST(AnimationTest, PlayStopAndPauseTellTheCallback) {
    Animation animation("jump");
    animation.notifyTrackLength(1.0f);
    EventLog log;
    animation.setEventCallback(log.callback());
    animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    animation.update(0.5f, 1.0f, false);
    animation.pause();
    animation.update(0.25f, 1.0f, false);
    EXPECT_FLOAT_EQ(0.5f, animation.getTime());
    animation.play();
    animation.update(0.25f, 1.0f, false);
    EXPECT_FLOAT_EQ(0.75f, animation.getTime());
    animation.stop();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(0.0f, animation.getTime());
    // The updates add no entries, because the time does not pass the length of 1.0.
    EXPECT_EQ((std::vector<int32_t>{AET_STARTED, AET_PAUSED, AET_STARTED, AET_STOPPED}), log.types());
    for (const EventLog::Entry& entry : log.entries) {
        EXPECT_EQ(&animation, entry.animation);
        // Events that concern no marker carry -1 where a marker event carries the marker's id.
        EXPECT_EQ(-1, entry.value);
    }
}

// An update applies the tracks even while paused. The value set from outside is overwritten by the
// curve at the held time: 0.5 of the way to 10 is 5.
TEST(AnimationTest, TracksHoldTheirTargetsWhenNotPlaying) {
    Animation animation("hold");
    float value = 0.0f;
    animation.addNumericTrack(new NumericAnimationTrack(AnimationTest::linear({{0.0f, 0.0f}, {1.0f, 10.0f}}), &value));
    animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    animation.update(0.5f, 1.0f, false);
    animation.pause();
    value = 99.0f;
    EXPECT_EQ(0u, animation.update(0.5f, 1.0f, false));
    EXPECT_FLOAT_EQ(5.0f, value);
}

// The length only grows: a shorter track, or a shorter length told by notifyTrackLength, leaves it
// alone. For sprite and cue tracks the time of the last event counts as their end.
TEST(AnimationTest, LengthIsTheLatestEndOfAnyTrack) {
    Animation animation("long");
    float a = 0.0f;
    int b = 0;
    animation.addNumericTrack(new NumericAnimationTrack(AnimationTest::constant(1.0f, 1.5f), &a));
    EXPECT_FLOAT_EQ(1.5f, animation.getLength());
    animation.addNumericTrack(new NumericAnimationTrack(AnimationTest::constant(1.0f, 0.5f), &b));
    EXPECT_FLOAT_EQ(1.5f, animation.getLength());
    SpriteAnimationTrack* sprites = new SpriteAnimationTrack();
    sprites->addSpriteAnimationEvent(2.5f, "blink", false, 0.0f, false);
    animation.addSpriteTrack(sprites);
    EXPECT_FLOAT_EQ(2.5f, animation.getLength());
    AnimationCueAnimationTrack* cues = new AnimationCueAnimationTrack();
    cues->addAnimationEvent(3.0f, "next", APM_ONCE, 0);
    animation.addAnimationCueTrack(cues);
    EXPECT_FLOAT_EQ(3.0f, animation.getLength());
    animation.notifyTrackLength(1.0f);
    EXPECT_FLOAT_EQ(3.0f, animation.getLength());
}

// Starting late marks earlier markers and events as passed without firing them. What lies exactly
// at the start time is still to come, so the events at 0.5 are not skipped.
TEST(AnimationTest, AStartTimeSkipsWhatLiesBeforeIt) {
    Animation animation("late");
    animation.notifyTrackLength(2.0f);
    animation.addMarker(0.25f, 1);
    animation.addMarker(0.75f, 2);
    AnimationCueAnimationTrack* cues = new AnimationCueAnimationTrack();
    cues->addAnimationEvent(0.25f, "early", APM_ONCE, 0);
    cues->addAnimationEvent(0.5f, "exact", APM_ONCE, 0);
    animation.addAnimationCueTrack(cues);
    SpriteAnimationTrack* sprites = new SpriteAnimationTrack();
    sprites->addSpriteAnimationEvent(0.25f, "early", false, 0.0f, false);
    sprites->addSpriteAnimationEvent(0.5f, "exact", false, 0.0f, false);
    animation.addSpriteTrack(sprites);

    animation.play(APM_ONCE, 0.5f, 0, ABM_REPLACE);
    // These are indices of the last entry passed: 0 is the one at 0.25, and -1 means none yet.
    EXPECT_EQ(0, animation.getLastHitMarker());
    EXPECT_EQ(0, cues->getLastEvent());
    EXPECT_EQ(0, sprites->getLastEvent());
    animation.update(0.5f, 1.0f, false);
    // The time is now 1.0. Marker 1 was skipped by the start, so only marker 2 fires.
    EXPECT_EQ((std::vector<int32_t>{2}), animation.getMarkersFiredThisFrame());

    // From 0 everything is rewound.
    animation.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    EXPECT_EQ(-1, animation.getLastHitMarker());
    EXPECT_EQ(-1, cues->getLastEvent());
    EXPECT_EQ(-1, sprites->getLastEvent());
}

// A bad start time costs one logged error but does not stop playback, which begins at 0 as if that
// had been asked for.
TEST(AnimationTest, ANegativeStartTimeIsLoggedAndStartsAtZero) {
    VorlaneTest::LogCapture logs;
    Animation animation("offset");
    animation.notifyTrackLength(1.0f);
    animation.play(APM_ONCE, -0.5f, 0, ABM_REPLACE);
    EXPECT_FLOAT_EQ(0.0f, animation.getTime());
    EXPECT_EQ(1u, logs.errorCount());
    animation.update(0.25f, 1.0f, false);
    EXPECT_TRUE(animation.isPlaying());
}

// The copy constructor takes over the playback state but begins its own count of loops played,
// whereas assignment keeps the count.
TEST(AnimationTest, CopiesAreDeepAndStartWithoutLoops) {
    float target = 0.0f;
    Animation* original = new Animation("copied");
    original->addNumericTrack(new NumericAnimationTrack(AnimationTest::linear({{0.0f, 0.0f}, {1.0f, 4.0f}}), &target));
    original->addMarker(0.5f, 3);
    original->setFPS(12.0f);
    original->play(APM_LOOP, 0.0f, 5, ABM_ADDITIVE);
    // 1.25 passes the length of 1.0 and wraps to 0.25, which uses up one of the five loops.
    original->update(1.25f, 1.0f, false);
    ASSERT_EQ(1, original->getLoopsPlayed());

    Animation copy(*original);
    EXPECT_EQ("copied", copy.getName());
    EXPECT_EQ(0, copy.getLoopsPlayed());
    // What is left is copied as it stands, 5 - 1 = 4, even though the copy's played count restarts
    // at 0.
    EXPECT_EQ(4, copy.getLoopsLeft());
    EXPECT_FLOAT_EQ(0.25f, copy.getTime());
    EXPECT_FLOAT_EQ(12.0f, copy.getFPS());
    EXPECT_EQ(ABM_ADDITIVE, copy.getBlendMode());
    EXPECT_EQ(APM_LOOP, copy.getPlaybackMode());
    EXPECT_TRUE(copy.isPlaying());
    ASSERT_EQ(1u, copy.getNumericTracks().size());
    EXPECT_NE(original->getNumericTracks()[0], copy.getNumericTracks()[0]);
    // A copied track has to point to its new animation; a pointer to the original would dangle
    // after the delete below.
    EXPECT_EQ(&copy, copy.getNumericTracks()[0]->getAnimation());
    EXPECT_EQ(1, copy.getMarkerCount());

    Animation assigned("other");
    assigned = *original;
    EXPECT_EQ(1, assigned.getLoopsPlayed());
    EXPECT_EQ("copied", assigned.getName());

    // The copy must work without the original, so it is updated only after the original and its
    // tracks are gone.
    delete original;
    target = 0.0f;
    copy.setBlendMode(ABM_REPLACE);
    copy.update(0.25f, 1.0f, false);
    // The copy goes on from 0.25 to 0.5, where the curve gives 0.5 * 4 = 2. Target was reset to 0,
    // so this value can only come from the copy's track.
    EXPECT_FLOAT_EQ(2.0f, target);
}

// Time, length, loops, playing state and name come from the source, while the target keeps its own
// markers and track objects.
TEST(AnimationTest, CopyPropertiesTakesThePlaybackStateAndSpriteEventsOfTheSameName) {
    SpriteAnimationTrack* ownTrack = new SpriteAnimationTrack();
    ownTrack->addSpriteAnimationEvent(0.1f, "a", false, 0.0f, false);
    ownTrack->addSpriteAnimationEvent(0.2f, "b", false, 0.0f, false);
    Animation target("walk");
    target.addSpriteTrack(ownTrack);
    target.addMarker(0.5f, 1);

    SpriteAnimationTrack* otherTrack = new SpriteAnimationTrack();
    otherTrack->addSpriteAnimationEvent(0.1f, "a", false, 0.0f, false);
    otherTrack->addSpriteAnimationEvent(0.2f, "b", false, 0.0f, false);
    Animation source("walk");
    source.addSpriteTrack(otherTrack);
    source.notifyTrackLength(3.0f);
    source.play(APM_LOOP, 0.0f, 3, ABM_REPLACE);
    otherTrack->trackTo(0.15f);
    source.update(0.6f, 1.0f, false);

    target.copyProperties(source);
    EXPECT_FLOAT_EQ(0.6f, target.getTime());
    // The source's 3.0 replaces the 0.2 that the target had from its last sprite event.
    EXPECT_FLOAT_EQ(3.0f, target.getLength());
    EXPECT_EQ(3, target.getLoopsLeft());
    EXPECT_TRUE(target.isPlaying());
    EXPECT_EQ(1, target.getMarkerCount());
    // Compared with the source's track instead of a fixed index, as the update above may move that
    // track on from where trackTo left it.
    EXPECT_EQ(otherTrack->getLastEvent(), ownTrack->getLastEvent());

    Animation renamed("run");
    SpriteAnimationTrack* renamedTrack = new SpriteAnimationTrack();
    renamed.addSpriteTrack(renamedTrack);
    renamed.copyProperties(source);
    // The names differ at the time of the call. The name is taken over, but the sprite track stays
    // at -1.
    EXPECT_EQ("walk", renamed.getName());
    EXPECT_EQ(-1, renamedTrack->getLastEvent());
}

}  // namespace
