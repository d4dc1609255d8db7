/*
 * Steps one SpriteAnimationTrack over a small sprite by calling apply with chosen track times,
 * then reads the outcome back from the track, the sprite and the sprite's animations. The track
 * keeps the index of the last event it ran, so the calls within a test build on each other and
 * their order matters. Error cases are checked through a log capture that must exist before the
 * call expected to log.
 */
#include "Animation/SpriteAnimationTrack.h"

#include "Animation/Animation.h"
#include "SceneGraph/Sprite.h"

#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>


using namespace Vorlane;

namespace {

// A sprite holding one-frame animations of these names; nothing is drawn, so no texture.
class SpriteTrackTest : public ::testing::Test {
protected:
    SpriteTrackTest() : sprite("hand", Vector2(), 0.0f, Vector2::One, 0) {
        for (const char* name : {"a", "b", "c"}) {
            sprite.addAnimation(SharedPtr<SpriteAnimation>(
                new SpriteAnimation(name, SharedPtr<Texture>(), Vector2(), Vector2(), Vector2::One)));
            // PLAYBACK_ONCE is the known starting mode; the looping test relies on it to tell a
            // mode that was given back from one left at loop.
            sprite.getAnimation(name)->setPlaybackMode(SpriteAnimation::PLAYBACK_ONCE);
        }
    }

    std::string currentName() const {
        return sprite.getCurrentAnimation() ? sprite.getCurrentAnimation()->getName() : "";
    }

    Sprite sprite;
};

TEST_F(SpriteTrackTest, EventsStayOrderedByTimeWithEqualTimesInAddedOrder) {
    SpriteAnimationTrack track(&sprite);
    // The arguments are event time, animation name, loop flag, start offset in seconds and
    // single-frame flag.
    track.addSpriteAnimationEvent(2.0f, "x", false, 0.0f, false);
    track.addSpriteAnimationEvent(1.0f, "y", false, 0.0f, false);
    track.addSpriteAnimationEvent(1.0f, "z", false, 0.0f, false);
    ASSERT_EQ(3u, track.getEvents().size());
    EXPECT_EQ("y", track.getEvents()[0].animationName);
    EXPECT_EQ("z", track.getEvents()[1].animationName);
    EXPECT_EQ("x", track.getEvents()[2].animationName);
    EXPECT_FLOAT_EQ(2.0f, track.getLastEventTime());
    // A track without events answers 0 rather than reading a last element that isn't there.
    EXPECT_FLOAT_EQ(0.0f, SpriteAnimationTrack(&sprite).getLastEventTime());
}

TEST_F(SpriteTrackTest, EveryDueEventRunsInOrderAndTheLastWins) {
    SpriteAnimationTrack track(&sprite);
    track.addSpriteAnimationEvent(0.1f, "a", false, 0.0f, false);
    track.addSpriteAnimationEvent(0.2f, "b", false, 0.0f, false);
    track.addSpriteAnimationEvent(0.5f, "c", false, 0.0f, false);
    track.apply(0.3f);
    // At 0.3 the events at 0.1 and 0.2 are due and the one at 0.5 is not, so the index stops at 1.
    EXPECT_EQ(1, track.getLastEvent());
    EXPECT_EQ("b", currentName());
    EXPECT_EQ(sprite.getAnimation("b").get(), track.getCurrent().get());
    EXPECT_TRUE(sprite.getAnimation("b")->isPlaying());
    // The one it replaced was stopped.
    EXPECT_FALSE(sprite.getAnimation("a")->isPlaying());
    // Applying the same time again finds nothing new due, so the index stays put.
    track.apply(0.3f);
    EXPECT_EQ(1, track.getLastEvent());
    // An event at the track time (within float noise) is due.
    track.apply(0.5f - 0.000005f);
    EXPECT_EQ("c", currentName());
}

TEST_F(SpriteTrackTest, AnAnimationStartsAsFarInAsTheTrackIsPastItsEvent) {
    SpriteAnimationTrack track(&sprite);
    track.addSpriteAnimationEvent(0.2f, "a", false, 0.1f, false);
    track.apply(0.5f);
    // The track is 0.5 - 0.2 = 0.3 past the event, and the event's own offset of 0.1 is added:
    // 0.4.
    EXPECT_FLOAT_EQ(0.4f, sprite.getAnimation("a")->getPlayhead());
}

TEST_F(SpriteTrackTest, LoopingEventsLoopAndGiveTheModeBackWhenReplaced) {
    SpriteAnimationTrack track(&sprite);
    track.addSpriteAnimationEvent(0.1f, "a", true, 0.0f, false);
    track.addSpriteAnimationEvent(0.2f, "b", false, 0.0f, false);
    track.apply(0.15f);
    EXPECT_EQ(SpriteAnimation::PLAYBACK_LOOP, sprite.getAnimation("a")->getPlaybackMode());
    track.apply(0.25f);
    // The event for b, due at 0.2, replaces a, and that is the moment a gets its earlier mode
    // back.
    EXPECT_EQ(SpriteAnimation::PLAYBACK_ONCE, sprite.getAnimation("a")->getPlaybackMode());
    EXPECT_EQ(SpriteAnimation::PLAYBACK_ONCE, sprite.getAnimation("b")->getPlaybackMode());
}

TEST_F(SpriteTrackTest, ASingleFrameEventShowsTheOffsetPaused) {
    SpriteAnimationTrack track(&sprite);
    track.addSpriteAnimationEvent(0.1f, "b", false, 0.3f, true);
    track.apply(0.6f);
    EXPECT_EQ("b", currentName());
    EXPECT_FALSE(sprite.getAnimation("b")->isPlaying());
    // The track is 0.5 past the event, but a single-frame event ignores that: the playhead is 0.3,
    // not 0.8.
    EXPECT_FLOAT_EQ(0.3f, sprite.getAnimation("b")->getPlayhead());
}

TEST_F(SpriteTrackTest, AMissingSingleFrameAnimationIsReportedAndPlaysNothing) {
    Animation animation("gesture");
    SpriteAnimationTrack* track = new SpriteAnimationTrack(&sprite);
    track->addSpriteAnimationEvent(0.1f, "a", false, 0.0f, false);
    track->addSpriteAnimationEvent(0.2f, "nothing", false, 0.0f, false);
    track->addSpriteAnimationEvent(0.3f, "ghost", false, 0.0f, true);
    animation.addSpriteTrack(track);
    VorlaneTest::LogCapture logs;
    TestSupport::CapturedOutput out;
    // Both a and the unknown name are due here. The unknown one still replaces a, which leaves no
    // current animation and a stopped.
    track->apply(0.25f);
    EXPECT_FALSE(track->getCurrent());
    EXPECT_FALSE(sprite.getAnimation("a")->isPlaying());
    track->apply(0.35f);
    EXPECT_TRUE(logs.contains("MISSING SYMBOL ANIMATION: ghost in Sprite 'hand' in Animation 'gesture'\n"));
    // The count covers both apply calls, so the missing ordinary event logged no error and only
    // the single-frame one did.
    EXPECT_EQ(1u, logs.errorCount());
    EXPECT_EQ("", out.text());
    // An event whose animation is missing still counts as run, so it isn't reported again on each
    // later apply.
    EXPECT_EQ(2, track->getLastEvent());
}

TEST_F(SpriteTrackTest, TrackingToATimeCountsTheEventsBeforeItAsRun) {
    SpriteAnimationTrack track(&sprite);
    track.addSpriteAnimationEvent(0.1f, "a", false, 0.0f, false);
    track.addSpriteAnimationEvent(0.2f, "b", false, 0.0f, false);
    track.trackTo(0.2f);
    // The event at exactly 0.2 is not counted, unlike in apply, where an event at the track time
    // is due.
    EXPECT_EQ(0, track.getLastEvent());
    track.trackTo(0.05f);
    // Tracking may go backwards; -1 means that no event has run.
    EXPECT_EQ(-1, track.getLastEvent());
    track.trackTo(5.0f);
    EXPECT_EQ(1, track.getLastEvent());
    track.rewind();
    EXPECT_EQ(-1, track.getLastEvent());
}

TEST(SpriteAnimationTrackTest, WithoutASpriteItLogsOnceAndDoesNothing) {
    VorlaneTest::LogCapture logs;
    SpriteAnimationTrack track(nullptr);
    EXPECT_EQ(1u, logs.errorCount());
    track.addSpriteAnimationEvent(0.1f, "a", false, 0.0f, true);
    track.apply(1.0f);
    // The event at 0.1 is long past, yet without a sprite the index doesn't move and no second
    // error is logged.
    EXPECT_EQ(-1, track.getLastEvent());
    EXPECT_EQ(1u, logs.errorCount());
}

}  // namespace
