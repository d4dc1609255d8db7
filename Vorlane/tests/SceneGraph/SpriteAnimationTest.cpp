/*
 * Checks SpriteAnimation from reading an Animation element to projecting the frame on show. A test
 * typically builds an animation over the fixture's atlas, starts it with play() and feeds fixed
 * time steps to update(), then compares the returned event, the playhead and the frame. The state
 * carries over from one update to the next, so the expected values hold only in the order written.
 */
#include "SceneGraph/SpriteAnimation.h"

#include "SpriteFixture.h"
#include "VectorExpectations.h"

#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Vorlane::AnimationEventType;
using Vorlane::Color;
using Vorlane::SharedPtr;
using Vorlane::SpriteAnimation;
using Vorlane::Vector2;

namespace {

struct AtlasAnswers {
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &AtlasAnswers::onAtlas); }
    void onAtlas(void* parameters) {
        paths.push_back(static_cast<Vorlane::TextureManager::AtlasLoadedCallbackParameters*>(parameters)->path);
    }
    std::vector<std::string> paths;
};

class SpriteAnimationTest : public SceneGraphTest::SpriteFixture {
protected:
    // Four frames at 8 fps last 0.125 s each and 0.5 s together, the basis of the step tables. The
    // mode is attribute text: ping-pong is spelled "pinpong" or "pingpongs", while "pingpong"
    // gives play-once.
    SharedPtr<SpriteAnimation> fourAtEight(const std::string& mode) {
        SharedPtr<SpriteAnimation> animation = loadAnimation(animationElement("walk", mode, 8.0f, 4));
        EXPECT_EQ(animation->getFrames().size(), 4u);
        return animation;
    }

    // dt goes in; the other three must hold right after that update. An event of 0 means that
    // nothing was reported.
    struct Step {
        float dt;
        float playhead;
        int frame;
        int event;
    };

    // Does not reset the animation between steps, so one wrong playhead tends to upset the steps
    // after it. The frame follows from the playhead: 0.4 s at 8 fps is 3.2, hence frame 3.
    void expectSteps(SpriteAnimation& animation, const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            int marker = -1;
            const int event = animation.update(steps[i].dt, marker);
            EXPECT_EQ(event, steps[i].event) << "step " << i;
            EXPECT_NEAR(animation.getPlayhead(), steps[i].playhead, 1e-5f) << "step " << i;
            EXPECT_EQ(animation.getCurrentFrame(), steps[i].frame) << "step " << i;
        }
    }
};

TEST_F(SpriteAnimationTest, PlaybackModesAreReadWithoutRegardToCase) {
    struct Case {
        const char* text;
        SpriteAnimation::PlaybackMode mode;
    };
    // Case is ignored, but the whole word has to match; other text selects play-once.
    const Case cases[] = {
        {"loop", SpriteAnimation::PLAYBACK_LOOP},       {"LOOPS", SpriteAnimation::PLAYBACK_LOOP},
        {"PinPong", SpriteAnimation::PLAYBACK_PINGPONG}, {"pingpongs", SpriteAnimation::PLAYBACK_PINGPONG},
        {"pingpong", SpriteAnimation::PLAYBACK_ONCE},   {"once", SpriteAnimation::PLAYBACK_ONCE},
        {"", SpriteAnimation::PLAYBACK_ONCE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteAnimation::_parsePlaybackMode(c.text), c.mode) << c.text;
    }
    EXPECT_EQ(loadAnimation(animationElement("a", "PINGPONGS", 8.0f, 2))->getPlaybackMode(),
              SpriteAnimation::PLAYBACK_PINGPONG);
}

TEST_F(SpriteAnimationTest, FramesAreBuiltFromTheAtlas) {
    SceneGraphTest::SpriteEvents events;
    SharedPtr<SpriteAnimation> animation =
        loadAnimation(animationElement("walk", "loop", 8.0f, 4), events.animationLoaded());
    EXPECT_EQ(events.loadedAnimations, std::vector<SpriteAnimation*>{animation.get()});
    EXPECT_EQ(animation->getName(), "walk");
    EXPECT_EQ(animation->getFps(), 8.0f);
    EXPECT_EQ(animation->getLoopCount(), 3);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    ASSERT_TRUE(animation->getTexture());
    EXPECT_EQ(animation->getTexture()->getFileName(), atlasImage);
    EXPECT_FALSE(animation->isPlaying());

    // Picture 2 starts at column 32 of the 64 pixel wide image: 32 / 64 = 0.5 and 16 / 64 = 0.25.
    // The offset comes from the atlas.
    const SpriteAnimation::AnimationFrame& third = animation->getFrames()[2];
    EXPECT_EQ(third.texture->getFileName(), "anim/f2.png");
    EXPECT_VEC_NEAR(Vector2(2, -2), third.offset);
    EXPECT_VEC_NEAR(Vector2(16, 16), third.size);
    EXPECT_EQ(third.angle, 0.0f);
    EXPECT_EQ(third.color, Color::White);
    const Vorlane::Rect rect = third.texture->getTextureRect();
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.5f);
    EXPECT_FLOAT_EQ(rect.size.x, 0.25f);
}

TEST_F(SpriteAnimationTest, FrameAttributesShapeEachFrame) {
    // A Frame takes repeat + 1 slots and other elements are passed over, so f1 fills one slot, f0
    // three, f3 and Other none; 4 slots at 10 fps last 0.4 s.
    const std::string element =
        "<Animation name=\"a\" playbackMode=\"once\" fps=\"10\" loopCount=\"-1\" textureBasePath=\"anim/\" atlas=\"" +
        atlasList +
        "\">\n"
        "  <Frame name=\"f1.png\" offset=\"10 20\" scale=\"2 0.5\" angleDeg=\"90\" angleRad=\"1\"/>\n"
        "  <Frame name=\"f0.png\" repeat=\"2\" angleRad=\"0.25\" color=\"255 128 0\" alphaPercent=\"0.5\"/>\n"
        "  <Frame name=\"f3.png\" repeat=\"-4\"/>\n"
        "  <Other name=\"f4.png\"/>\n"
        "</Animation>\n";
    SharedPtr<SpriteAnimation> animation = loadAnimation(element);
    const std::vector<SpriteAnimation::AnimationFrame>& frames = animation->getFrames();
    ASSERT_EQ(frames.size(), 4u) << "repeat 2 gives three slots, a negative repeat none";
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);

    // The atlas offset of f1 (1, -1) is added to the frame's own.
    EXPECT_VEC_NEAR(Vector2(11, 19), frames[0].offset);
    EXPECT_VEC_NEAR(Vector2(32, 8), frames[0].size);
    EXPECT_NEAR(frames[0].angle, Vorlane::HALF_PI, 1e-6f) << "angleDeg wins over angleRad";
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(frames[i].texture->getFileName(), "anim/f0.png");
        EXPECT_FLOAT_EQ(frames[i].angle, 0.25f);
        // A premultiplied fade: every channel halved.
        EXPECT_EQ(frames[i].color, Color(127, 64, 0, 127));
    }
}

TEST_F(SpriteAnimationTest, PlayOnceRestsOnTheLastFrame) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("once");
    EXPECT_EQ(animation->getPlaybackMode(), SpriteAnimation::PLAYBACK_ONCE);
    animation->play(0.0f);
    // The third step would reach 0.6 and is held at 0.5. That step alone reports the end; the
    // later ones return 0, yet the animation still counts as playing.
    expectSteps(*animation, {{0.2f, 0.2f, 1, 0}, {0.2f, 0.4f, 3, 0}, {0.2f, 0.5f, 3, Vorlane::AET_END_REACHED},
                             {0.2f, 0.5f, 3, 0}, {0.2f, 0.5f, 3, 0}});
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(SpriteAnimationTest, LoopsWrapAround) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("loop");
    animation->play(0.0f);
    // The excess is carried over: 0.4 + 0.2 - 0.5 = 0.1, not 0.
    expectSteps(*animation, {{0.2f, 0.2f, 1, 0}, {0.2f, 0.4f, 3, 0}, {0.2f, 0.1f, 0, Vorlane::AET_LOOPED},
                             {0.2f, 0.3f, 2, 0}});
}

TEST_F(SpriteAnimationTest, PingPongTurnsWithoutShowingTheEndFrameTwice) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("pinpong");
    animation->play(0.0f);
    // A turn reflects the overshoot and skips one more frame of 0.125 s, because the end frame was
    // just shown. At the top 0.6 becomes 0.5 - 0.1 - 0.125 = 0.275; at the bottom 0.075 - 0.2 =
    // -0.125 becomes 0.125 + 0.125 = 0.25.
    expectSteps(*animation, {{0.2f, 0.2f, 1, 0},
                             {0.2f, 0.4f, 3, 0},
                             {0.2f, 0.275f, 2, Vorlane::AET_LOOPED},
                             {0.2f, 0.075f, 0, 0},
                             {0.2f, 0.25f, 2, Vorlane::AET_LOOPED}});
}

TEST_F(SpriteAnimationTest, SpeedScaleAndBackwardsPlay) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("once");
    animation->setPlaybackSpeedScale(0.5f);
    animation->play(0.0f);
    expectSteps(*animation, {{0.2f, 0.1f, 0, 0}, {0.4f, 0.3f, 2, 0}});
    // Played backwards, a play-once animation ends at its start.
    animation->setPlaybackSpeedScale(-2.0f);
    // The change of scale keeps the playhead at 0.3: steps of 0.1 * -2 lead to 0.1 and then to
    // -0.1, which is held at 0.
    expectSteps(*animation, {{0.1f, 0.1f, 0, 0}, {0.1f, 0.0f, 0, Vorlane::AET_END_REACHED}, {0.1f, 0.0f, 0, 0}});
}

TEST_F(SpriteAnimationTest, OnlyPlayingBuiltAnimationsAdvance) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("loop");
    int marker = -1;
    EXPECT_EQ(animation->update(0.2f, marker), 0);
    EXPECT_EQ(animation->getPlayhead(), 0.0f) << "not playing";
    // Without a start time play() goes on from the current playhead.
    animation->play();
    animation->update(0.2f, marker);
    animation->pause();
    animation->update(0.2f, marker);
    EXPECT_FLOAT_EQ(animation->getPlayhead(), 0.2f);
    animation->play();
    animation->update(0.2f, marker);
    EXPECT_FLOAT_EQ(animation->getPlayhead(), 0.4f) << "the playhead survives a pause";

    SpriteAnimation empty;
    EXPECT_EQ(empty.getName(), "NO_NAME");
    empty.play(0.5f);
    EXPECT_EQ(empty.update(1.0f, marker), 0);
    EXPECT_EQ(empty.getFrameSize(), Vector2(0, 0));
    EXPECT_EQ(empty.getCurrentFrameOffset(), Vector2(0, 0));
    EXPECT_EQ(empty.getCurrentFrameColor(), Color::White);
    // Preset so that an unwritten output can be told from a computed one.
    Vector2 centre(-1, -1), size(-1, -1);
    float angle = -1.0f;
    Vorlane::Rect rect(9, 9, 9, 9);
    empty.projectCurrentFrame(Vector2(1, 1), 0.0f, Vector2(1, 1), centre, angle, size, rect, false);
    EXPECT_EQ(centre, Vector2(-1, -1)) << "nothing to project";
}

TEST_F(SpriteAnimationTest, StopRewindsEverything) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("pinpong");
    animation->addMarkerEvent(0.05f, 1);
    animation->play(0.0f, SpriteAnimation::PLAYBACK_PINGPONG, 7);
    EXPECT_EQ(animation->getLoopsLeft(), 7);
    int marker = -1;
    // Playheads 0.2, 0.4 and, after the turn, 0.275: stop() thus finds a direction of -1 and the
    // marker already passed. It must also drop the 7 loops given to play() for the element's own
    // 3.
    for (int i = 0; i < 3; ++i) {
        animation->update(0.2f, marker);
    }
    EXPECT_EQ(animation->getDirection(), -1);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->getDirection(), 1);
    EXPECT_EQ(animation->getPlayhead(), 0.0f);
    EXPECT_EQ(animation->getCurrentFrame(), 0);
    EXPECT_EQ(animation->getLoopsLeft(), 3) << "back to the loop count";
    animation->play();
    marker = -1;
    EXPECT_EQ(animation->update(0.1f, marker), Vorlane::AET_MARKER) << "the marker is due again";
    EXPECT_EQ(marker, 1);
}

TEST_F(SpriteAnimationTest, MarkersPassOneAtATime) {
    SharedPtr<SpriteAnimation> animation = loadAnimation(animationElement("m", "once", 8.0f, 8));
    ASSERT_FLOAT_EQ(animation->getDuration(), 1.0f);
    // Markers may be added out of time order. Of the two at 0.1 the later one, 7, is reported and
    // 6 does not come up at all.
    animation->addMarkerEvent(0.2f, 9);
    animation->addMarkerEvent(0.1f, 6);
    animation->addMarkerEvent(0.1f, 7);
    animation->play(0.0f);
    struct Expected {
        float dt;
        int event;
        int marker;
    };
    // The first step passes 0.1 and 0.2 together, but an update reports a single marker; the one
    // at 0.2 stays due and comes with the next update, at playhead 0.4.
    const Expected steps[] = {{0.3f, Vorlane::AET_MARKER, 7}, {0.1f, Vorlane::AET_MARKER, 9}, {0.1f, 0, -1}};
    for (const Expected& step : steps) {
        int marker = -1;
        EXPECT_EQ(animation->update(step.dt, marker), step.event);
        EXPECT_EQ(marker, step.marker);
    }
    // A marker outranks the end of the animation in the same step.
    animation->addMarkerEvent(0.95f, 4);
    int marker = -1;
    // 0.9 + 0.5 passes the marker at 0.95 and the end at 1.0, and update returns one event only.
    // The markers at 0.1 and 0.2 lie before the start.
    animation->play(0.9f);
    EXPECT_EQ(animation->update(0.5f, marker), Vorlane::AET_MARKER);
    EXPECT_EQ(marker, 4);
    animation->clearMarkerEvents();
    animation->play(0.0f);
    EXPECT_EQ(animation->update(0.5f, marker), 0);
}

TEST_F(SpriteAnimationTest, LoopingRewindsTheMarkers) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("loop");
    animation->addMarkerEvent(0.15f, 2);
    animation->play(0.0f);
    std::vector<int> events;
    for (int i = 0; i < 6; ++i) {
        int marker = -1;
        events.push_back(animation->update(0.2f, marker));
    }
    // Playheads 0.2 (marker), 0.4, 0.1 (wrap), 0.3 (marker), 0.0 (wrap), 0.2 (marker).
    EXPECT_EQ(events, (std::vector<int>{32, 0, 8, 32, 8, 32}));
}

TEST_F(SpriteAnimationTest, PlayingFromAStartTime) {
    SharedPtr<SpriteAnimation> animation = loadAnimation(animationElement("slow", "once", 4.0f, 4));
    struct Case {
        float start;
        int frame;
    };
    // A frame lasts 0.25 s. A start just short of a boundary counts as the next frame: 0.2499 * 4
    // = 0.9996 shows frame 1, but 0.2 * 4 = 0.8 shows frame 0. Starts outside the animation show
    // its first or last frame, while the playhead keeps the given value.
    const Case cases[] = {{0.2499f, 1}, {0.2f, 0}, {0.5f, 2}, {0.7499f, 3}, {5.0f, 3}, {-1.0f, 0}};
    for (const Case& c : cases) {
        animation->play(c.start);
        EXPECT_EQ(animation->getCurrentFrame(), c.frame) << c.start;
        EXPECT_EQ(animation->getPlayhead(), c.start);
    }
    // Markers before the start are not reported.
    animation->addMarkerEvent(0.1f, 1);
    animation->addMarkerEvent(0.6f, 2);
    animation->play(0.5f);
    int marker = -1;
    EXPECT_EQ(animation->update(0.2f, marker), Vorlane::AET_MARKER);
    EXPECT_EQ(marker, 2);
}

TEST_F(SpriteAnimationTest, ATextureAnimationHasOneFrameAndNoDuration) {
    SharedPtr<Vorlane::Texture> texture = Vorlane::TextureManager::getManager()->getTexture(
        writePng("Textures/single.png", 8, 4), Vorlane::CallbackPtr(), Vorlane::FileManager::PP_TAGGED, false);
    // The size passed in wins over the 8 x 4 of the image, and the two vectors before it leave the
    // frame offset at zero.
    SpriteAnimation animation("idle", texture, Vector2(5, 5), Vector2(6, 6), Vector2(30, 20));
    EXPECT_EQ(animation.getName(), "idle");
    EXPECT_EQ(animation.getTexture().get(), texture.get());
    EXPECT_EQ(animation.getFrameSize(), Vector2(30, 20));
    EXPECT_EQ(animation.getCurrentFrameOffset(), Vector2(0, 0));
    EXPECT_EQ(animation.getDuration(), 0.0f);
    EXPECT_EQ(animation.getPlaybackMode(), SpriteAnimation::PLAYBACK_LOOP);
    animation.play();
    // With no duration each update reaches the end, so each one reports a loop.
    for (int i = 0; i < 3; ++i) {
        int marker = -1;
        EXPECT_EQ(animation.update(0.1f, marker), Vorlane::AET_LOOPED);
        EXPECT_EQ(animation.getCurrentFrame(), 0);
    }
}

TEST_F(SpriteAnimationTest, ProjectingTheCurrentFrame) {
    SharedPtr<SpriteAnimation> animation = fourAtEight("once");
    animation->play(0.25f);
    ASSERT_EQ(animation->getCurrentFrame(), 2);
    Vector2 centre, size;
    float angle = 0.0f;
    Vorlane::Rect rect;
    // Frame 2: offset (2, -2), 16 x 16.
    animation->projectCurrentFrame(Vector2(10, 0), Vorlane::HALF_PI, Vector2(2, 3), centre, angle, size, rect, false);
    EXPECT_VEC_NEAR(Vector2(32, 48), size);
    // Scale comes before rotation: (2, -2) * (2, 3) = (4, -6), and a quarter turn, (x, y) to (-y,
    // x), makes it (6, 4). The position is added last. Turning first would give (4, 6).
    EXPECT_VEC_NEAR(Vector2(10 + 6, 4), centre);
    EXPECT_NEAR(angle, Vorlane::HALF_PI, 1e-6f);
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.5f);
    EXPECT_FLOAT_EQ(rect.upper_left.y, 0.0f);
}

TEST_F(SpriteAnimationTest, ScreenSpaceMirrorsTheFrameAngle) {
    const std::string element = "<Animation name=\"a\" playbackMode=\"once\" fps=\"1\" loopCount=\"0\" "
                                "textureBasePath=\"anim/\" atlas=\"" +
                                atlasList + "\"><Frame name=\"f0.png\" angleRad=\"0.3\"/></Animation>";
    SharedPtr<SpriteAnimation> animation = loadAnimation(element);
    Vector2 centre, size;
    float angle = 0.0f;
    Vorlane::Rect rect;
    // In screen space the frame's angle is subtracted, 1.0 - 0.3 = 0.7; otherwise it is added,
    // giving 1.3. No play() is needed to project a frame.
    animation->projectCurrentFrame(Vector2(0, 0), 1.0f, Vector2(1, 1), centre, angle, size, rect, true);
    EXPECT_NEAR(angle, 0.7f, 1e-6f);
    animation->projectCurrentFrame(Vector2(0, 0), 1.0f, Vector2(1, 1), centre, angle, size, rect, false);
    EXPECT_NEAR(angle, 1.3f, 1e-6f);
}

TEST_F(SpriteAnimationTest, BadNumbersAreLoggedAndMended) {
    VorlaneTest::LogCapture log;
    // A rate of 0 would leave frames without a length, so it becomes 1 and two frames last 2 s.
    SharedPtr<SpriteAnimation> still = loadAnimation(animationElement("still", "loop", 0.0f, 2));
    EXPECT_TRUE(log.contains("fps"));
    EXPECT_EQ(still->getFps(), 1.0f);
    EXPECT_FLOAT_EQ(still->getDuration(), 2.0f);

    log.clear();
    const std::string element = "<Animation name=\"a\" playbackMode=\"once\" fps=\"5\" loopCount=\"0\" "
                                "textureBasePath=\"anim/\" atlas=\"" +
                                atlasList +
                                "\"><Frame name=\"f0.png\" repeat=\"2000000000\" alphaPercent=\"7\"/></Animation>";
    SharedPtr<SpriteAnimation> flooded = loadAnimation(element);
    // The repeat is cut to the maximum; the + 1 is the frame itself.
    EXPECT_EQ(flooded->getFrames().size(), static_cast<size_t>(SpriteAnimation::MAX_FRAME_REPEAT) + 1);
    EXPECT_EQ(flooded->getFrames()[0].color, Color::White) << "alpha brought back to 1";
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("alphaPercent"));
}

TEST_F(SpriteAnimationTest, AnAnimationWhoseAtlasNeverComesHasNoFrames) {
    SceneGraphTest::SpriteEvents events;
    VorlaneTest::LogCapture log;
    std::string element = animationElement("lost", "loop", 8.0f, 2);
    // replace needs the path to be found: with npos as its position it throws std::out_of_range.
    element.replace(element.find(atlasList), atlasList.size(), dir.file("missing.imagelist"));
    {
        std::unique_ptr<TestSupport::CapturedOutput> quiet(new TestSupport::CapturedOutput(1));
        SharedPtr<SpriteAnimation> animation = loadAnimation(element, events.animationLoaded());
        quiet.reset();
        EXPECT_FALSE(animation->isBuilt());
        EXPECT_GE(log.errorCount(), 1u);
    }
    // The atlas request outlives the animation. A tagged copy of the list answers every
    // request waiting under the untagged name: the dead animation's answer must find nobody.
    AtlasAnswers answers;
    Vorlane::TextureManager* textures = Vorlane::TextureManager::getManager();
    // Asked for while no list exists, so it waits beside the animation's request. Its answer
    // proves that the waiting requests were served, without which the empty loadedAnimations below
    // would show nothing.
    textures->loadTextureAtlas(dir.file("missing.imagelist"), answers.callback());
    const std::string tagged = write("missing-HD.imagelist", "<ImageList file=\"" + atlasImage +
                                                                 "\" imgSize=\"64 64\" textureBasePath=\"x/\"/>");
    textures->loadTextureAtlas(tagged, Vorlane::CallbackPtr());
    EXPECT_EQ(answers.paths, std::vector<std::string>{dir.file("missing.imagelist")});
    EXPECT_TRUE(events.loadedAnimations.empty());
}

}  // namespace
