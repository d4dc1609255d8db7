/*
 * Tests the cue track, which starts animations in a manager as time passes its events. The first
 * test drives it through a playing director animation, the others call apply, trackTo and rewind
 * directly. getLastEvent is the index of the last event passed, with -1 before the first.
 */
#include "Animation/AnimationCueAnimationTrack.h"

#include "Animation/AnimationManager.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

// An empty name stands for no current animation, so the tests can compare without a null check.
std::string currentName(const AnimationManager& manager) {
    return manager.getCurrentAnimation() ? manager.getCurrentAnimation()->getName() : "";
}

TEST(AnimationCueAnimationTrackTest, StartsOneEventPerStepOncePastIt) {
    AnimationManager actors;
    actors.createAnimation("wave")->notifyTrackLength(5.0f);
    actors.createAnimation("bow")->notifyTrackLength(5.0f);
    Animation director("director");
    AnimationCueAnimationTrack* cues = new AnimationCueAnimationTrack(&actors);
    // Added out of time order: "wave" at 0.1 must still come first, and the length is the latest
    // time, 0.2.
    cues->addAnimationEvent(0.2f, "bow", APM_LOOP, 3);
    cues->addAnimationEvent(0.1f, "wave", APM_ONCE, 0);
    director.addAnimationCueTrack(cues);
    EXPECT_FLOAT_EQ(0.2f, director.getLength());
    director.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);

    // Exactly at an event's time is not past it.
    director.update(0.1f, 1.0f, false);
    EXPECT_EQ("", currentName(actors));
    // Both passed: only the first starts.
    director.update(0.15f, 1.0f, false);
    EXPECT_EQ("wave", currentName(actors));
    EXPECT_EQ(APM_ONCE, actors.getCurrentAnimation()->getPlaybackMode());
    // No time passes, yet the event left over from the last step starts now.
    director.update(0.0f, 1.0f, false);
    EXPECT_EQ("bow", currentName(actors));
    EXPECT_EQ(APM_LOOP, actors.getCurrentAnimation()->getPlaybackMode());
    EXPECT_EQ(3, actors.getCurrentAnimation()->getLoopsLeft());
    EXPECT_EQ(1, cues->getLastEvent());
}

TEST(AnimationCueAnimationTrackTest, CuesWithoutAManagerOrAnimationAreLoggedAndSkipped) {
    VorlaneTest::LogCapture logs;
    AnimationCueAnimationTrack orphan;
    orphan.addAnimationEvent(0.1f, "wave", APM_ONCE, 0);
    // The event counts as passed although nothing could be started, so it is not tried again.
    orphan.apply(1.0f);
    EXPECT_EQ(0, orphan.getLastEvent());
    EXPECT_EQ(1u, logs.errorCount());

    AnimationManager actors;
    AnimationCueAnimationTrack unknown(&actors);
    unknown.addAnimationEvent(0.1f, "ghost", APM_ONCE, 0);
    unknown.apply(1.0f);
    // The capture is still the same, so this is the orphan's error plus one.
    EXPECT_EQ(2u, logs.errorCount());
    EXPECT_TRUE(logs.contains("ghost"));
    EXPECT_EQ(nullptr, actors.getCurrentAnimation());
}

TEST(AnimationCueAnimationTrackTest, TrackToAndRewindMoveTheLastEvent) {
    AnimationCueAnimationTrack cues;
    cues.addAnimationEvent(1.0f, "a", APM_ONCE, 0);
    cues.addAnimationEvent(2.0f, "b", APM_ONCE, 0);
    // Events at equal times keep the order they were added in: "c" lands at index 2.
    cues.addAnimationEvent(2.0f, "c", APM_ONCE, 0);
    EXPECT_FLOAT_EQ(2.0f, cues.getLastEventTime());
    EXPECT_EQ("c", cues.getEvents()[2].animationName);
    // Time 2.0 has not passed the events at 2.0, so only "a" counts; 2.5 passes both, giving index
    // 2.
    cues.trackTo(2.0f);
    EXPECT_EQ(0, cues.getLastEvent());
    cues.trackTo(2.5f);
    EXPECT_EQ(2, cues.getLastEvent());
    cues.rewind();
    EXPECT_EQ(-1, cues.getLastEvent());
}

}  // namespace
