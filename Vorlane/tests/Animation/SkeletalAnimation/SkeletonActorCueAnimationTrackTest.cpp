/*
 * Checks a timeline track that plays and pauses a SkeletonActor's animations at set times. The
 * track keeps its cues in order of time and remembers the index of the last one fired, with -1 for
 * none. A step fires at most one cue, so cues that are due together are spread over the following
 * updates.
 */
#include "Animation/SkeletonActorCueAnimationTrack.h"

#include "Animation/Animation.h"

#include "SkeletonFixture.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

class SkeletonActorCueTest : public SkeletonTest::ActorFixture {
protected:
    // The mode, loops and offset are the same for all cues, so the tests can recognise these
    // values in the armature animation that was started.
    static SkeletonActorCueAnimationTrack::CueAnimationEvent cue(int action, float time, const std::string& name,
                                                                 bool pauseAfter = false) {
        SkeletonActorCueAnimationTrack::CueAnimationEvent event;
        event.action = action;
        event.time = time;
        event.animationName = name;
        event.playbackMode = APM_LOOP;
        event.loops = -1;
        event.playOffset = 0.25f;
        event.pauseAfterPlaying = pauseAfter;
        return event;
    }
};

TEST_F(SkeletonActorCueTest, CuesPlayAndPauseTheActorOnePerStep) {
    std::unique_ptr<SkeletonActor> actor = load(
        "<Animations><Animation name=\"Wave\" armatureName=\"wave\"/><Animation name=\"Bow\" armatureName=\"bow\"/>"
        "</Animations>");
    AnimationManager* manager = actor->getSkeleton()->getAnimationManager();
    Animation timeline("timeline");
    SkeletonActorCueAnimationTrack* cues = new SkeletonActorCueAnimationTrack(actor.get());
    // Added out of order on purpose: Wave at 0.1 has to fire before Bow at 0.2.
    cues->addAnimationEvent(cue(SkeletonActorCueAnimationTrack::ACTION_PLAY, 0.2f, "Bow"));
    cues->addAnimationEvent(cue(SkeletonActorCueAnimationTrack::ACTION_PLAY, 0.1f, "Wave", true));
    cues->addAnimationEvent(cue(SkeletonActorCueAnimationTrack::ACTION_PAUSE, 0.3f, ""));
    timeline.addSkeletonActorCueTrack(cues);
    EXPECT_FLOAT_EQ(0.3f, timeline.getLength());
    timeline.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);

    // This step passes both 0.1 and 0.2, yet only the first cue fires.
    timeline.update(0.25f, 1.0f, false);
    // Wave first, paused after it started, at its offset.
    EXPECT_EQ("wave", current(*actor));
    EXPECT_FALSE(manager->isCurrentAnimationPlaying());
    EXPECT_FLOAT_EQ(0.25f, manager->getCurrentAnimation()->getTime());
    // A step of no length is enough to fire the cue that is still due.
    timeline.update(0.0f, 1.0f, false);
    EXPECT_EQ("bow", current(*actor));
    EXPECT_TRUE(manager->isCurrentAnimationPlaying());
    EXPECT_EQ(APM_LOOP, manager->getCurrentAnimation()->getPlaybackMode());
    // The timeline reaches its end, which is the time of the pause cue at 0.3.
    timeline.update(0.1f, 1.0f, false);
    EXPECT_FALSE(manager->isCurrentAnimationPlaying());

    // From the start again the cues are rewound; a start time leaves them where they are.
    timeline.play(APM_ONCE, 0.05f, 0, ABM_REPLACE);
    EXPECT_EQ(2, cues->getLastEvent());
    timeline.play(APM_ONCE, 0.0f, 0, ABM_REPLACE);
    EXPECT_EQ(-1, cues->getLastEvent());
}

TEST_F(SkeletonActorCueTest, CuesWithoutAnActorOrWithAnUnknownActionAreLogged) {
    VorlaneTest::LogCapture logs;
    SkeletonActorCueAnimationTrack orphan;
    orphan.addAnimationEvent(cue(SkeletonActorCueAnimationTrack::ACTION_PLAY, 0.1f, "Wave"));
    orphan.apply(1.0f);
    // The cue counts as fired even though there was no actor to play it, so it is not tried and
    // logged again on each step.
    EXPECT_EQ(0, orphan.getLastEvent());
    std::unique_ptr<SkeletonActor> actor = load("");
    SkeletonActorCueAnimationTrack odd(actor.get());
    odd.addAnimationEvent(cue(7, 0.1f, "Wave"));
    odd.apply(1.0f);
    // One error comes from the track without an actor and one from the action number 7.
    EXPECT_EQ(2u, logs.errorCount());
}

}  // namespace
